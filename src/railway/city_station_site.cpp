/*
 * Picks a cell, orientation and size for a company's station near a city, given a direction d. It
 * walks a small box round the city once per allowed size, drops cells that are taken or that
 * canPlaceStationAt refuses, and scores the rest by nearness and by how far track could run on
 * opposite to d. The outputs are written only when a candidate was found.
 */
#include "railway/city_station_site.h"

#include "engine/random.h"
#include "railway/building_types.h"
#include "railway/railway_records.h"
#include "railway/route_search.h"
#include "world/map_grid.h"
#include "world/records/railway.h"
#include "world/world.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Direction 0 is y - 1, 2 is x + 1 and odd entries are diagonals, so (d + 4) & 7 is the opposite
// way.
constexpr int8_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int8_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int32_t kEdgeGap = 4;

bool isFreeGround(const MapCell* cell) {
    return !cell->trackPiece && !(cell->content & (kCellBuilding | kCellTrack)) &&
           !(cell->tile & kTileRiver) && !(cell->subtype & kCellRoad);
}

// The first of the six cells behind the site where the line cannot go on, or 0 when it can.
int32_t firstBlockedStep(uint32_t companyId, int32_t x, int32_t y, int32_t back) {
    // The first test is for the step out of the site itself; x and y move on only after a step is
    // allowed.
    for (int32_t k = 1; k <= 6; ++k) {
        if (!isTrackStepAllowedForCompany(companyId, x, y, back, back, false, false, 0, 0)) return k;
        x += kStepX[back];
        y += kStepY[back];
    }
    return 0;
}
} // namespace

bool City::findStationSite(const City* city, uint32_t companyId, int32_t d, int32_t smallestSize,
                           int32_t largestSize, int32_t* outX, int32_t* outY, int32_t* outOrientation,
                           int32_t* outSize) {
    if (!city || d < 0 || d > 7) return false;
    smallestSize = std::max(smallestSize, 0);
    largestSize = std::min(largestSize, 2);
    const int32_t back = (d + 4) & 7;
    const int32_t random = hashedRandomRange(g_gameState.minuteCounter, 0, 7);
    const int32_t x0 = std::max(city->x - 3, kEdgeGap), x1 = std::min(city->x + 3, g_mapWidth - 1 - kEdgeGap);
    const int32_t y0 = std::max(city->y - 3, kEdgeGap),
                  y1 = std::min(city->y + 3, g_mapHeight - 1 - kEdgeGap);
    int32_t best = 0, bestX = 0, bestY = 0, bestOrientation = 0, bestSize = 0;
    // Larger sizes come first and a later candidate must score strictly more, so on a tie the
    // larger station wins.
    for (int32_t size = largestSize; size >= smallestSize; --size)
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) {
                const int32_t distance = std::abs(x - city->x) + std::abs(y - city->y);
                if (distance > 4 || !isFreeGround(cellAt(x, y))) continue;
                int32_t orientation = (d + 2) & 7;
                if (!canPlaceStationAt(x, y, size, companyId, orientation, d)) {
                    orientation = (d + 6) & 7;
                    if (!canPlaceStationAt(x, y, size, companyId, orientation, d)) continue;
                }
                int32_t score = 50 - 3 * distance + random;
                // A line blocked at once (k = 1) costs 9 points, one blocked at the sixth step
                // only 4.
                if (const int32_t k = firstBlockedStep(companyId, x, y, back)) score += k - 10;
                if (score > best) {
                    best = score;
                    bestX = x, bestY = y, bestOrientation = orientation, bestSize = size;
                }
            }
    // The lowest score a candidate can get is 50 - 12 - 9 = 29, so 0 means there was none.
    if (best <= 0) return false;
    *outX = bestX;
    *outY = bestY;
    *outOrientation = bestOrientation;
    *outSize = bestSize;
    return true;
}
