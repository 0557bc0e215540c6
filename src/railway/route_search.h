// The cell-by-cell route search: lowest cost first over (cell, arrival direction), so one cell can be
// held at eight costs at once. RUN mode follows the track already laid (trains, station groups);
// BUILD mode lays a new line over the terrain: costs favour the goal's bearing, straight lines, own
// track and level ground, and rivers and water are crossed only straight on bridges and causeways.
//
// Every search keeps its whole state in its own context, so a search started from inside another
// (a planner, a placement test) cannot disturb the one running.
#pragma once
#include <cstdint>

#include "railway/railway_calls.h" // findRoute
#include "world/route_path.h"

constexpr int32_t kAnyDirection = -1;
constexpr int64_t kRunCostCeiling = 999999999;

// The counters the computer opponents read after a search: set company to watch a search's path.
struct RouteObserver {
    uint32_t company = 0;     // 0 = no observer
    int32_t pathCells = 0;    // cells of the last path found
    int32_t foreignCells = 0; // of them, cells with track of another company
};
extern RouteObserver g_routeObserver;

// The whole call. path: the ring to append to (null: none is kept); copyLimit: the most path cells
// appended; startDir/goalDir: back directions at start and goal, kAnyDirection for any; omitStart:
// the start cell stays out of the path (the ring already ends there); startFree: the path may leave
// the start whatever its direction, and its first slot is marked; company: 0 = none. The price
// outputs belong to BUILD and stay untouched in RUN.
bool findRouteFull(int32_t x0, int32_t y0, int32_t x1, int32_t y1, RoutePath* path, int32_t copyLimit,
                   bool build, bool omitStart, int32_t* outCellCount, int32_t startDir, int32_t goalDir,
                   uint32_t company, double* outTotalPrice, double* outSecondPrice, bool startFree,
                   uint32_t* outStepPrices, bool electricOnly, bool avoidMarkedStations,
                   int32_t* outNewTrackCount);

// What one RUN step from the cell costs: 2 straight, 3 diagonal, 6 and 9 on another company's track
// when a company searches, three times that for turning back (d opposite prevDir, the travel
// direction by which the cell was entered).
int32_t routeStepCost(uint32_t company, int32_t x, int32_t y, int32_t d, int32_t prevDir);

// Step legality of laying track from (x, y) in direction dir, the cell entered by travelling prevDir:
// shapes (the strict table when strict, and for a step into a search's goal), raised track, water and
// river crossings by their kinds, buildings, stations and, for a company, its build rights. The
// company form gives the test its own context, so it may run inside a running search.
bool isTrackStepAllowed(int32_t x, int32_t y, int32_t dir, int32_t prevDir, bool strict, bool ownMaskOnly,
                        int32_t bridgeKind, int32_t waterKind);
bool isTrackStepAllowedForCompany(uint32_t company, int32_t x, int32_t y, int32_t dir, int32_t prevDir,
                                  bool strict, bool ownMaskOnly, int32_t bridgeKind, int32_t waterKind);
// The bridge a step in direction dir starts or continues: 1-2-3 straight over a river cell, 4-5 and
// 6-7 diagonally past a river corner; 0 for none.
int32_t bridgeKind(int32_t x, int32_t y, int32_t dir);
// 2 on water, 1 stepping onto it, 3 just off it, else 0.
int32_t waterCrossingKind(int32_t x, int32_t y, int32_t dir);
// Bits 0, 2, 4, 6: the river neighbours north, east, south, west of a river cell; 0 elsewhere.
int32_t cellRiverDirections(int32_t x, int32_t y);
// Whether a company may start or end a new line on the cell (near its own track, unless it has none).
bool canCompanyUseCell(uint32_t company, int32_t x, int32_t y);
// What one BUILD step costs in a search from (x0, y0) to (x1, y1).
int32_t routeBuildStepCost(uint32_t company, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x,
                           int32_t y, int32_t d, int32_t prevDir);
// Set by the track layer for one call: new lines only run straight on.
extern bool g_routeStraightOnly;
// Set by the track layer for a preview: a line over the company's track allowance only raises
// g_routeOverAllowance (this machine's answer), never the world's track-limit flag.
extern bool g_routePreviewSearch;
extern bool g_routeOverAllowance;

// Frees the scratch memory kept between searches.
void resetRouteSearchState();
