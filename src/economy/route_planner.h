// The computer opponents' construction planner: which cities a computer company links, how large a
// station it gives a city, and how far a city lies from the company's network.
#pragma once
#include <cstdint>

// The planners' current company: the company taking its monthly step, 0 outside a step.
extern uint32_t g_plannerCompanyId;

// The distance a city pair is scored by: pairs 12 cells apart or closer are never paired, closer than
// 25 cells count as d / 4 + 15, and pairs that then count 75 or more are skipped. 0 for a skipped pair.
int32_t aiPairDistance(int32_t d);
// wi x wj / d² with d from aiPairDistance; 0 for a skipped pair. Held in 64 bits, as two large
// demands overflow 32, and limited to the i32 range.
int32_t cityPairScore(int32_t wi, int32_t wj, int32_t d);
// A city's weight as a candidate for the next connection by its distance m from the company's
// stations: quartered beyond 60 cells, divided by 16 beyond 90; -1 beyond 120 (never a candidate).
int32_t connectionWeight(int32_t w, int32_t m);
// The value of a candidate: trunc(30 / (max(m, 8) + 13) x w).
int32_t connectionValue(int32_t w, int32_t m);

struct StationSizeChoice {
    int32_t fromCity; // 0, 1 or 2 by the city's size figure
    int32_t chosen;   // raised from it when the buildings near the centre crowd enough
};
// The station size for a city from its size figure and the non-station buildings within 15 cells of
// its centre (houses weigh 2, other buildings 3).
StationSizeChoice aiStationSizeForCity(uint32_t cityId);

// The smallest distance from the point to the stations of the current company's main network; 99999
// when it has none.
int32_t distanceToCompanyStations(int32_t x, int32_t y);

// Links two cities a and b with a station each and the track between them, for the current company;
// in estimate mode changes nothing and gives the cost. 1 on success.
int32_t aiLinkCityPair(uint32_t cityA, uint32_t cityB, int32_t estimate, double* cost);
// Chooses the first pair of cities a computer company links, costs up to three candidates and builds
// the best by score over cost (with estimateOnly: says whether one was found). 1 on success.
int32_t chooseCityPair(int32_t estimateOnly);
// Whether a city pair could be linked by a company not founded yet: chooseCityPair as an estimate with
// no current company; the current company is put back afterwards.
int32_t planWithoutCompany();
// A new computer station's first improvements, by its size and the year; a size-0 station gets none.
void aiBuyStationImprovements(uint32_t stationId);

// The scenario's computer expansion setting, 0 to 2: the station count a company may plan beyond
// (15, 20, 24) and the scale of its spending limit; a stored value beyond 2 counts as 2.
int32_t computerExpansionSetting();
// Joins the track from (x0, y0) to (x1, y1) for the current company (estimate: only its price).
int32_t aiLayTrack(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t estimate, double* cost);
// A station for the city with its line laid to the target cell; two attempts, one per axis.
int32_t aiBuildStationToward(uint32_t cityId, int32_t tx, int32_t ty, int32_t sizeA, int32_t sizeB,
                             int32_t estimate, double* cost);
// Joins the city to the company's track nearest its centre: from a station already near the centre,
// else with a new station; three attempts, each failed spot kept out of the next.
int32_t aiConnectCity(uint32_t cityId, int32_t estimate, double* cost);
// Chooses the next city for the current company's network within its budget and builds the link.
// 1 when a connection was chosen and built.
int32_t planCompanyConnection();
