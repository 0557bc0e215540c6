/*
 * Picks cities for a computer company to serve, prices the lines and stations that would reach
 * them, and builds the best buy. chooseCityPair starts a network by linking two cities, while
 * planCompanyConnection extends one from its nearest track. Both rank cities by demand and
 * distance, run a linking function in estimate mode, then call it again to build the candidate
 * with the best return for its cost. The planners read the company from g_plannerCompanyId, so it
 * has to be set before they are called. Station sites are found first, their cells are marked as
 * occupied during the route search, and the stations go up after the track.
 */
#include "economy/route_planner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <vector>

#include "economy/company_books.h"
#include "economy/economy_records.h"
#include "economy/station_improvements.h"
#include "economy/year_end.h"
#include "engine/format.h"
#include "engine/geometry.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/random.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/city.h"
#include "railway/city_station_site.h"
#include "railway/railway_records.h"
#include "railway/route_search.h"
#include "railway/track_laying.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/messages.h"
#include "world/route_path.h"
#include "world/tables/fixed_tables.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_tables.h"

uint32_t g_plannerCompanyId = 0;

// A distance of 13 counts as 18 and 24 counts as 21, while 25 to 74 count as they are. Very short
// pairs are therefore not favoured by the division in cityPairScore.
int32_t aiPairDistance(int32_t d) {
    if (d <= 12) return 0;
    if (d < 25) d = d / 4 + 15;
    return d >= 75 ? 0 : d;
}

// Weights 100 and 200 at distance 40 give 20000 / 1600 = 12. The early return also keeps the
// division away from zero. The division drops fractions, so a weak pair can score 0 just like a
// skipped one.
int32_t cityPairScore(int32_t wi, int32_t wj, int32_t d) {
    const int32_t counted = aiPairDistance(d);
    if (counted == 0) return 0;
    const int64_t score = int64_t(wi) * wj / (int64_t(counted) * counted);
    return static_cast<int32_t>(std::clamp<int64_t>(score, INT32_MIN, INT32_MAX));
}

// The two cuts add up: a weight of 1600 becomes 400 at 61 cells and 100 at 91. The -1 is kept
// apart from a weight that has merely shrunk to 0.
int32_t connectionWeight(int32_t w, int32_t m) {
    if (m > 120) return -1;
    if (m > 60) w /= 4;
    if (m > 90) w /= 4;
    return w;
}

// At 17 cells the factor is 30 / 30, so the value equals the weight; at 8 cells or nearer it
// levels off at 30 / 21. The clamp comes before the cast because converting an out-of-range double
// to an integer is undefined.
int32_t connectionValue(int32_t w, int32_t m) {
    const double v = 30.0 / (std::max(m, 8) + 13) * w;
    return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

StationSizeChoice aiStationSizeForCity(uint32_t cityId) {
    const City* city = getCity(cityId);
    if (!city) return {0, 0};
    // The counts are nested: a building within 2 cells is also in count4 and count8. Their
    // differences therefore measure the rings between them.
    int32_t count8 = 0, count4 = 0, count2 = 0;
    for (uint32_t id = g_buildingTable->firstId(); id; id = g_buildingTable->nextId(id)) {
        const Building* b = getBuilding(id);
        if (!b || b->kind == 0) continue;
        // The sum of the axis gaps discards distant buildings before distanceInt is called.
        if (std::abs(b->anchorX - city->x) + std::abs(b->anchorY - city->y) >= 15) continue;
        const int32_t weight = b->kind == 18 ? 2 : 3;
        const int32_t d = distanceInt(b->anchorX, b->anchorY, city->x, city->y);
        if (d < 8) count8 += weight;
        if (d < 4) count4 += weight;
        if (d < 2) count2 += weight;
    }
    const int32_t fromCity = city->size == 0 ? 0 : city->size <= 3 ? 1 : 2;
    int32_t chosen = fromCity;
    // Size 0 rises to 1 when the ring from 2 to 3 cells weighs at least 4, which two houses reach.
    // The next test sees the raised value, so a size-0 city can go on to 2 if the ring from 4 to 7
    // cells weighs at least 7.
    if (chosen == 0 && count4 >= count2 + 4) chosen = 1;
    if (chosen == 1 && count8 >= count4 + 7) chosen = 2;
    return {fromCity, chosen};
}

int32_t distanceToCompanyStations(int32_t x, int32_t y) {
    const Company* company = getCompany(g_plannerCompanyId);
    // The 99999 also works as a refusal: connectionWeight turns it into -1, so a company with no
    // station in its main group gets no candidate city.
    int32_t best = 99999;
    if (!company) return best;
    for (uint32_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id)) {
        const Station* s = getStation(id);
        if (!s || s->deleted || s->owner != company->id || s->group != company->mainGroup) continue;
        best = std::min(best, distanceInt(x, y, int32_t(s->x), int32_t(s->y)));
    }
    return best;
}

namespace {
// Steps for the eight directions: 0 goes toward smaller y, 2 toward larger x, 4 toward larger y, 6
// toward smaller x. The opposite of d is (d + 4) & 7.
constexpr int8_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int8_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr uint8_t kHoldsBuilding = 0x10;

// The temporary holds-a-building marks that keep a route search off planned station footprints; every
// mark is given back when the guard goes, on every way out.
class FootprintMarks {
  public:
    FootprintMarks() = default;
    // A copy would give the same marks back twice, so copying is ruled out.
    FootprintMarks(const FootprintMarks&) = delete;
    FootprintMarks& operator=(const FootprintMarks&) = delete;
    ~FootprintMarks() {
        // Restoring runs backwards because a cell may have been marked twice. Its second entry
        // saved the bit as already set, and only the first entry holds the true state, so that one
        // must be written last. Other bits of content keep whatever was written to them while the
        // guard lived.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            if (MapCell* cell = cellAt(it->x, it->y))
                cell->content = uint8_t((cell->content & ~kHoldsBuilding) | it->bit);
    }
    void mark(int32_t x, int32_t y) {
        MapCell* cell = cellAt(x, y);
        if (!cell) return;
        // The old bit has to be saved before it is set. Cells off the map are passed over, so
        // callers need no bounds test.
        saved_.push_back({x, y, uint8_t(cell->content & kHoldsBuilding)});
        cell->content |= kHoldsBuilding;
    }
    // The station's footprint with its entrance on (ex, ey).
    void markStation(int32_t size, int32_t orientation, int32_t ex, int32_t ey) {
        const int32_t row = stationTypeRow(size, orientation);
        if (!isBuildingTypeRow(row)) return;
        const BuildingType& type = kBuildingTypes[row];
        int32_t ax = 0, ay = 0;
        if (!stationAnchor(size, orientation, ex, ey, &ax, &ay)) return;
        // The mask is laid out from the anchor toward smaller x and y, so cell (i, j) lies at (ax
        // - i, ay - j).
        for (int32_t j = 0; j < 10; ++j)
            for (int32_t i = 0; i < 10; ++i)
                if (type.mask(i, j) & kFootInsideMap) mark(ax - i, ay - j);
    }

    // Footprint cell (0, 0) of a station row whose entrance lies on (ex, ey).
    static bool stationAnchor(int32_t size, int32_t orientation, int32_t ex, int32_t ey, int32_t* ax,
                              int32_t* ay) {
        // Finds where the entrance falls with the origin at (0, 0), then shifts the anchor by the
        // same amount that brings the entrance to (ex, ey). With an entrance at (2, 0), an anchor
        // at (1, 1) and a target of (50, 40), the anchor becomes (49, 41).
        int32_t x = 0, y = 0;
        if (!buildingEntranceCell(orientation, size, 0, 0, &x, &y)) return false;
        const int32_t row = stationTypeRow(size, orientation);
        // With the origin at (0, 0) the anchor is (width / 2, depth / 2).
        *ax = ex + buildingTypeAnchorX(row, 0) - x;
        *ay = ey + buildingTypeAnchorY(row, 0) - y;
        return true;
    }

  private:
    struct Saved {
        int32_t x, y;
        uint8_t bit;
    };
    std::vector<Saved> saved_;
};

// x and y are the entrance cell, not the anchor or origin. direction is the heading asked for when
// the site was sought, whereas orientation is what the site search returned.
struct StationSite {
    int32_t x = 0, y = 0, orientation = 0, size = 0, direction = 0;
};

// The city is handed on without a null test, so callers must check it first.
bool findSite(uint32_t cityId, uint32_t company, int32_t d, StationSite* site) {
    const StationSizeChoice sizes = aiStationSizeForCity(cityId);
    site->direction = d;
    return City::findStationSite(getCity(cityId), company, d, sizes.fromCity, sizes.chosen, &site->x,
                                 &site->y, &site->orientation, &site->size);
}

void markSite(FootprintMarks& marks, const StationSite& s, bool estimate) {
    marks.markStation(s.size, s.orientation, s.x, s.y);
    // The opposite orientation is marked on the same entrance too, which keeps the route off the
    // ground on both sides of it.
    marks.markStation(s.size, (s.orientation + 4) & 7, s.x, s.y);
    // The cell the entrance faces.
    if (estimate) marks.mark(s.x + kStepX[s.orientation], s.y + kStepY[s.orientation]);
}

// A size and orientation with no building type add nothing to the estimate.
double stationPrice(const StationSite& s) {
    const int32_t row = stationTypeRow(s.size, s.orientation);
    return isBuildingTypeRow(row) ? double(kBuildingTypes[row].basePrice) : 0.0;
}

// The BUILD search the track layer runs, without laying anything: the price of the route.
bool estimateRoute(uint32_t company, int32_t x0, int32_t y0, int32_t startDir, int32_t x1, int32_t y1,
                   int32_t endDir, double* price) {
    const Company* c = getCompany(company);
    RoutePath ring;
    double total = 0, second = 0;
    int32_t cells = 0, newTrack = 0;
    // The start direction is turned round for the search and the end direction is not: a start of
    // 2 is passed as 6, an end of 2 stays 2. Values outside 0 to 7 leave that end free.
    const bool found = findRouteFull(x0, y0, x1, y1, &ring, 9999, true, false, &cells,
                                     startDir >= 0 && startDir < 8 ? (startDir + 4) & 7 : kAnyDirection,
                                     endDir >= 0 && endDir < 8 ? endDir : kAnyDirection, company, &total,
                                     &second, false, nullptr, c && c->electricPlanning, false, &newTrack);
    // The path is released before the result is tested, so both ways out free it. The price is
    // written only when a route was found.
    freeRouteResult(&ring);
    if (!found) return false;
    *price = total;
    return true;
}

bool buildStation(uint32_t company, const StationSite& s) {
    const int32_t row = stationTypeRow(s.size, s.orientation);
    int32_t ax = 0, ay = 0;
    // The site gives the entrance cell but createBuilding wants the origin, so the position goes
    // from entrance to anchor to origin.
    if (!FootprintMarks::stationAnchor(s.size, s.orientation, s.x, s.y, &ax, &ay)) return false;
    const uint32_t id = createBuilding(buildingTypeOriginX(row, ax), buildingTypeOriginY(row, ay), row, 0,
                                       int32_t(company), 0, -1);
    if (!id) return false;
    if (const uint32_t station = getBuilding(id)->station) aiBuyStationImprovements(station);
    return true;
}
} // namespace

void aiBuyStationImprovements(uint32_t stationId) {
    const Station* station = getStation(stationId);
    if (!station || station->deleted) return;
    const int32_t size = station->size;
    if (size != 1 && size != 2) return;
    constexpr uint32_t rests = 1u << 5, restl = 1u << 6, saloon = 1u << 7, post = 1u << 8, sand = 1u << 10,
                       water = 1u << 11, roundhouse = 1u << 21;
    const uint32_t had = station->improvements;
    // The wanted set is gathered in have and compared with had at the end, so only missing
    // improvements are applied and a station that lacks nothing causes no call.
    uint32_t have = had;
    if (g_gameState.date.year < 1930) have |= water;
    have |= post | sand;
    if (size == 2) have |= roundhouse;
    if (!(have & saloon) && isStructureTypeAvailable(7)) have |= saloon;
    // restl must be tried before rests, since rests is added only while neither is present. One
    // call therefore adds at most one of the two.
    if (size == 2 && !(have & restl) && isStructureTypeAvailable(6)) have |= restl;
    if (!(have & (rests | restl)) && isStructureTypeAvailable(5)) have |= rests;
    if (have != had) applyStationImprovements(stationId, have & ~had);
}

int32_t aiLinkCityPair(uint32_t cityA, uint32_t cityB, int32_t estimate, double* cost) {
    const City* a = getCity(cityA);
    const City* b = getCity(cityB);
    const uint32_t company = g_plannerCompanyId;
    if (!a || !b) return 0;
    // The second city is searched in the opposite direction, so the two stations' lines head
    // toward each other.
    const int32_t d = cityDirectionToward(a, b);
    StationSite sa, sb;
    if (!findSite(cityA, company, d, &sa)) return 0;
    if (!findSite(cityB, company, (d + 4) & 7, &sb)) return 0;
    const double dx = sa.x - sb.x, dy = sa.y - sb.y;
    // 64 is 8 cells squared. Entrances 5 and 6 cells apart on the axes give 61 and are refused,
    // while 8 and 0 give 64 and pass.
    if (dx * dx + dy * dy < 64.0) return 0;

    bool ok;
    {
        // The guard lives only for this block. The stations are built after it closes, when their
        // cells show their real state again.
        FootprintMarks marks;
        markSite(marks, sa, estimate != 0);
        markSite(marks, sb, estimate != 0);
        if (estimate) {
            double price = 0;
            ok = estimateRoute(company, sa.x, sa.y, sa.direction, sb.x, sb.y, sb.direction, &price);
            // The full price covers the track and both stations; cost stays untouched when no
            // route is found.
            if (ok && cost) *cost = price + stationPrice(sa) + stationPrice(sb);
        } else {
            const Company* c = getCompany(company);
            ok = layTrackPath(company, sa.x, sa.y, sb.x, sb.y, sa.direction, sb.direction, false, false,
                              c && c->electricPlanning, getEraForYear());
        }
    }
    if (!ok) return 0;
    if (estimate) return 1;
    buildStation(company, sa);
    buildStation(company, sb);
    return 1;
}

int32_t chooseCityPair(int32_t estimateOnly) {
    const uint32_t companyId = g_plannerCompanyId;
    // In sessions of this version or later, a company short of cash and with a low computerFactor
    // does not plan a first link. With no company the test is passed over.
    if (const Company* c = getCompany(companyId))
        if (getSessionMinimumVersion() >= 9011 && c->balance[kCashItem] < 350000.0 &&
            c->computerFactor < 0.7f)
            return 0;

    struct Candidate {
        uint32_t a, b;
        int32_t score;
        double cost;
    };
    std::vector<uint32_t> ids;
    std::vector<int32_t> weight;
    // The list stops at 128 cities, which bounds the pair search below.
    for (uint32_t id = g_cityTable->firstId(); id && ids.size() < 128; id = g_cityTable->nextId(id)) {
        const City* city = getCity(id);
        int32_t w = 0;
        // Cities that already have a station nearby, or are of another kind, stay in the list with
        // weight 0, which pairScore turns down.
        if (city->kind == 0 && City::countNearbyStations(city) == 0) {
            // The shift drops the low ten bits before the random factor is applied: a demand of
            // 102400 becomes 100, then lands between 70 and 130. A demand under 1024 counts as
            // nothing.
            const double v = randomRange(70, 130) * 0.01 * (City::demandForCompany(city, companyId) >> 10);
            w = static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
        }
        ids.push_back(id);
        weight.push_back(w);
    }
    const size_t n = ids.size();
    std::vector<char> excluded(n, 0);
    auto pairScore = [&](size_t i, size_t j) {
        if (weight[i] <= 0 || weight[j] <= 0) return 0;
        const City* ci = getCity(ids[i]);
        const City* cj = getCity(ids[j]);
        if (std::abs(ci->x - cj->x) + std::abs(ci->y - cj->y) >= 100) return 0;
        return cityPairScore(weight[i], weight[j], distanceInt(ci->x, ci->y, cj->x, cj->y));
    };

    std::vector<Candidate> passed;
    // Declared outside fillSlots so that refills go on counting: the whole call makes at most 20
    // estimates. The excluded cities carry over in the same way.
    int32_t slot = 0;
    // False when the pairs run out before the slots do: the planner then ends with nothing built, even
    // with candidates in hand.
    auto fillSlots = [&] {
        for (; slot < 20 && passed.size() < 3; ++slot) {
            int32_t best = 0;
            size_t bi = 0, bj = 0;
            for (size_t i = 0; i < n; ++i) {
                if (excluded[i]) continue;
                for (size_t j = i + 1; j < n; ++j) {
                    if (excluded[j]) continue;
                    const int32_t s = pairScore(i, j);
                    // Only a strictly higher score replaces the best, so the first of two equal
                    // pairs wins.
                    if (s > best) best = s, bi = i, bj = j;
                }
            }
            if (best <= 0) return false;
            double cost = 0;
            if (aiLinkCityPair(ids[bi], ids[bj], 1, &cost)) passed.push_back({ids[bi], ids[bj], best, cost});
            // One city of the pair is dropped at random whether or not the estimate passed. The
            // same pair cannot come up again, yet the other city may still be matched with a
            // third.
            excluded[randomRange(1, 10) < 5 ? bi : bj] = 1;
        }
        return true;
    };

    if (!fillSlots()) return 0;
    bool attempted = false;
    // The first real attempt, linked or not (unless the pairs run out after it), marks the company's
    // first plan as done; a company with a chairman takes the name of its first linked pair then and
    // says so. Later links are announced.
    auto attemptDone = [&](int32_t result, const Candidate* linked = nullptr) {
        Company* c = getCompany(companyId);
        if (!attempted || !c) return result;
        if (!c->firstPlanDone) {
            c->firstPlanDone = 1;
            if (isLiveRecord(g_playerTable, c->controllingPlayer)) {
                const Player* chairman = getPlayer(c->controllingPlayer);
                if (linked) {
                    std::string name;
                    makeNameFromTwoCities(name, linked->a, linked->b);
                    // snprintf cuts a long name to the size of the field and always ends it with a
                    // null.
                    if (!name.empty()) std::snprintf(c->name, sizeof c->name, "%s", name.c_str());
                    markRecord(RecordKind::CompanyFigures, c->id);
                }
                // Formatted after the renaming, so the message carries the new name.
                const std::string message = formatMessage(getText(166), chairman->name, c->name);
                postTimedMessage(message.c_str(), 3, 0, 0, c->id);
            }
        } else if (linked) {
            const std::string message =
                formatMessage(getText(240), c->name, getCity(linked->a)->name, getCity(linked->b)->name);
            postTimedMessage(message.c_str(), 1, 0, 0, c->id);
        }
        return result;
    };
    // Tries to build the best candidate and, on failure, removes it and refills the list. It must
    // end, because each failed round uses up a candidate and the slots are limited.
    for (;;) {
        double bestRatio = 0;
        size_t chosen = passed.size();
        for (size_t k = 0; k < passed.size(); ++k) {
            // Score 10 at cost 200000 beats score 12 at cost 400000. The floor of 1 avoids
            // dividing by a zero cost.
            const double ratio = passed[k].score / std::max(passed[k].cost, 1.0);
            if (ratio > bestRatio) bestRatio = ratio, chosen = k;
        }
        if (chosen == passed.size()) return attemptDone(0);
        if (estimateOnly) return 1;
        // Taken as a copy because erase moves the elements of passed.
        const Candidate pick = passed[chosen];
        attempted = true;
        if (aiLinkCityPair(pick.a, pick.b, 0, nullptr)) return attemptDone(1, &pick);
        passed.erase(passed.begin() + std::ptrdiff_t(chosen));
        if (!fillSlots()) return 0;
    }
}

int32_t planWithoutCompany() {
    const uint32_t current = g_plannerCompanyId;
    // chooseCityPair and its helpers read this global throughout, so it is swapped around the
    // whole call and must be put back before returning.
    g_plannerCompanyId = 0;
    const int32_t found = chooseCityPair(1);
    g_plannerCompanyId = current;
    return found;
}

namespace {
// Null when there is no chairman or the profile number is outside the table; planCompanyConnection
// then leaves its figures unscaled.
const ChairmanProfile* chairmanProfileOf(const Company* company) {
    const Player* chairman = company->controllingPlayer ? getPlayer(company->controllingPlayer) : nullptr;
    if (!chairman || chairman->profile < 0 || chairman->profile >= kChairmanProfileRows) return nullptr;
    return &kChairmanProfiles[chairman->profile];
}

int32_t truncToInt(double v) {
    return static_cast<int32_t>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

void postCompanyText(int32_t text, const Company* company, const char* second) {
    const std::string message = formatMessage(getText(text), company->name, second);
    postTimedMessage(message.c_str(), 1, 0, 0, company->id);
}
} // namespace

int32_t computerExpansionSetting() {
    // Only the upper end is limited here; planCompanyConnection clamps the lower end before using
    // the value as an index.
    return std::min<int32_t>(g_scenario.computerExpansionSetting, 2);
}

int32_t aiLayTrack(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t estimate, double* cost) {
    const uint32_t company = g_plannerCompanyId;
    const Company* c = getCompany(company);
    if (estimate) {
        double price = 0;
        if (!estimateRoute(company, x0, y0, kAnyDirection, x1, y1, kAnyDirection, &price)) return 0;
        logMessage("Cost", x0, y0, x1, y1, truncToInt(price));
        if (cost) *cost = price;
        return 1;
    }
    // The era comes down to two values here, 1 before era 3 and 3 from then on, while the other
    // builders pass it unchanged.
    return layTrackPath(company, x0, y0, x1, y1, -1, -1, false, false, c && c->electricPlanning,
                        getEraForYear() < 3 ? 1 : 3)
               ? 1
               : 0;
}

int32_t aiBuildStationToward(uint32_t cityId, int32_t tx, int32_t ty, int32_t sizeA, int32_t sizeB,
                             int32_t estimate, double* cost) {
    const City* city = getCity(cityId);
    const uint32_t company = g_plannerCompanyId;
    const Company* c = getCompany(company);
    if (!city || !c) return 0;
    const int32_t dx = city->x - tx, dy = city->y - ty;
    const int32_t alongY = city->y < ty ? 4 : 0, alongX = city->x < tx ? 2 : 6;
    // The axis with the larger gap is tried first. For a city at (10, 10) and a target at (30, 15)
    // the gaps are 20 and 5, so direction 2 comes first and 4 second. Equal gaps start along x.
    const int32_t tries[2] = {std::abs(dx) < std::abs(dy) ? alongY : alongX,
                              std::abs(dx) < std::abs(dy) ? alongX : alongY};
    for (const int32_t d : tries) {
        StationSite site;
        site.direction = d;
        if (!City::findStationSite(city, company, d, sizeA, sizeB, &site.x, &site.y, &site.orientation,
                                   &site.size))
            continue;
        bool ok;
        {
            FootprintMarks marks;
            markSite(marks, site, estimate != 0);
            if (estimate) {
                double price = 0;
                // The target end is left free because the line may meet it from any side.
                ok = estimateRoute(company, site.x, site.y, d, tx, ty, kAnyDirection, &price);
                if (ok) {
                    price += stationPrice(site);
                    logMessage("Cost2", site.x, site.y, tx, ty, truncToInt(price));
                    if (cost) *cost = price;
                }
            } else {
                ok = layTrackPath(company, site.x, site.y, tx, ty, d, -1, false, false, c->electricPlanning,
                                  getEraForYear());
            }
        }
        // Reached when no route was found, which sends the search on to the other axis. A site
        // that could not be found does the same.
        if (!ok) continue;
        if (!estimate) {
            buildStation(company, site);
            postCompanyText(239, getCompany(company), getCity(cityId)->name);
        }
        return 1;
    }
    return 0;
}

int32_t aiConnectCity(uint32_t cityId, int32_t estimate, double* cost) {
    const City* city = getCity(cityId);
    const Company* company = getCompany(g_plannerCompanyId);
    if (!city || !company) return 0;
    const StationSizeChoice sizes = aiStationSizeForCity(cityId);
    const int32_t cx = city->x, cy = city->y;
    struct Box {
        int32_t x0, y0, x1, y1;
    };
    std::vector<Box> excluded;
    for (int32_t attempt = 0; attempt < 3; ++attempt) {
        const int32_t box[4] = {company->networkBox[0], company->networkBox[1], company->networkBox[2],
                                company->networkBox[3]};
        // The network box is cut to the map. If nothing is left of it the scan finds no track and
        // the function returns 0.
        const int32_t x0 = std::max(box[0], 0), y0 = std::max(box[1], 0);
        const int32_t x1 = std::min(box[2], int32_t(g_mapWidth) - 1);
        const int32_t y1 = std::min(box[3], int32_t(g_mapHeight) - 1);
        int64_t best = INT64_MAX;
        int32_t bx = -1, by = -1;
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) {
                const MapCell* cell = cellAt(x, y);
                if (!cell || !cell->trackPiece) continue;
                const TrackPiece* piece = getTrackPiece(cell->trackPiece);
                if (!piece || piece->owner != company->id) continue;
                bool skip = false;
                for (const Box& b : excluded)
                    if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) skip = true;
                if (skip) continue;
                int64_t d2 = int64_t(x - cx) * (x - cx) + int64_t(y - cy) * (y - cy);
                // Station cells get a sixteenth off the squared distance. A station 16 cells away
                // counts 240 instead of 256: it beats plain track at 16 cells but loses to track
                // at 15, which counts 225.
                if (cell->flags & kCellStation) d2 -= d2 / 16;
                if (d2 < best) best = d2, bx = x, by = y;
            }
        if (bx < 0) return 0;
        int32_t ok = 0;
        // A city with a station nearby needs only track from it; otherwise a station is built
        // along with the line.
        if (City::countNearbyStations(city) > 0) {
            const Station* s = getStation(City::nthNearbyStation(city, 1));
            ok = s ? aiLayTrack(int32_t(s->x), int32_t(s->y), bx, by, estimate, cost) : 0;
        } else {
            ok = aiBuildStationToward(cityId, bx, by, sizes.fromCity, sizes.fromCity, estimate, cost);
        }
        if (ok) return 1;
        // Blocks 5 cells on every side of the failed spot, so the next attempt aims at a different
        // part of the network rather than the neighbouring cell.
        excluded.push_back({std::max(bx - 5, 0), std::max(by - 5, 0),
                            std::min(bx + 5, int32_t(g_mapWidth) - 1),
                            std::min(by + 5, int32_t(g_mapHeight) - 1)});
    }
    return 0;
}

int32_t planCompanyConnection() {
    Company* company = getCompany(g_plannerCompanyId);
    if (!company) return 0;
    const ChairmanProfile* profile = chairmanProfileOf(company);
    double budget = std::trunc(company->balance[kCashItem]);
    // Trait 100 leaves the cash as it is, and trait 0 cuts it to two thirds: 600000 becomes
    // 400000, which still just passes the test below.
    if (profile) budget = std::trunc((profile->traits[4] + 200.0) * budget / 300.0);
    if (budget < 400000.0) return 0;
    const int32_t setting = std::clamp(computerExpansionSetting(), 0, 2);
    constexpr uint32_t kStationCaps[3] = {15, 20, 24};
    // The comparison is strict, so a company holding exactly the cap may still plan one more link.
    if (company->stationCount > kStationCaps[setting]) return 0;

    struct Slot {
        uint32_t city = 0;
        int32_t weight = 0;
        double cost = 0;
        bool passed = false;
    };
    Slot slots[10];
    int32_t passed = 0;
    // Up to ten cities are looked at, stopping once two have passed the cost test.
    for (int32_t k = 0; k < 10 && passed < 2; ++k) {
        Slot& slot = slots[k];
        int32_t bestValue = 0;
        for (uint32_t id = g_cityTable->firstId(); id; id = g_cityTable->nextId(id)) {
            const City* city = getCity(id);
            if (city->kind != 0) continue;
            bool taken = false;
            // Cities taken by earlier slots are left out even if they failed, so no city is costed
            // twice.
            for (int32_t e = 0; e < k; ++e)
                taken = taken || slots[e].city == id;
            if (taken) continue;
            // The random factor is drawn afresh for each slot, so a city's weight can differ from
            // one slot to the next.
            const int32_t w =
                truncToInt(randomRange(80, 120) * 0.01 * City::demandForCompany(city, company->id));
            const int32_t m = distanceToCompanyStations(city->x, city->y);
            const int32_t weight = connectionWeight(w, m);
            if (weight < 0) continue;
            const int32_t value = connectionValue(weight, m);
            // bestValue picks the city and sets its limit, but the slot keeps the weight for the
            // final comparison.
            if (value > bestValue) bestValue = value, slot.city = id, slot.weight = weight;
        }
        if (!slot.city) continue;
        // The limit grows with budget and value and shrinks as stations are added. Budget 1000000
        // and value 1000000 give about 1200000, and 7 stations halve that to about 600000.
        double limit = std::trunc(std::trunc((budget + 2000000.0) * bestValue * 0.0000004) * 7.0 /
                                  (double(company->stationCount) + 7.0));
        if (profile) limit = std::trunc((profile->traits[5] + 900.0) * limit * 0.001);
        if (setting == 1) limit = std::trunc(limit * 1.12);
        if (setting == 2) limit = std::trunc(limit * 1.25);
        if (limit <= 300000.0) continue;
        double cost = 0;
        // The budget must cover the cost with 15 percent on top and leave 150000: a link costing
        // 400000 needs 610000. The cost must also stay within the limit.
        if (aiConnectCity(slot.city, 1, &cost) && budget >= 150000.0 + 1.15 * cost && cost <= limit) {
            slot.passed = true;
            slot.cost = cost;
            ++passed;
        }
    }
    double bestRatio = 0;
    const Slot* chosen = nullptr;
    for (const Slot& slot : slots) {
        if (!slot.passed) continue;
        // Weight over cost decides here, so a cheap link can beat a city of higher value.
        const double ratio = slot.weight / std::max(slot.cost, 1.0);
        if (ratio > bestRatio) bestRatio = ratio, chosen = &slot;
    }
    if (!chosen) {
        company->spareCash = 1;
        return 0;
    }
    double cost = 0;
    aiConnectCity(chosen->city, 0, &cost);
    company = getCompany(g_plannerCompanyId);
    // budget is still the figure worked out before the build; the cost of the link has not been
    // taken off it.
    if (budget > 1000000.0) company->spareCash = 1;
    return 1;
}
