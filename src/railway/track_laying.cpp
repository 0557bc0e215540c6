/*
 * Turns a request for track between two cells into a stored preview or into laid, paid track.
 * layTrackPath puts the request's options into g_trackOptions, takes a path with a price per step
 * from the route search, shapes the terrain along it under the height journal and then walks its
 * cells. A preview gathers those cells in g_preview, with g_previewIndex to find them by position,
 * and gives the heights back. A laying run writes track pieces, keeps the heights, charges the
 * company and then refreshes stations and train routes. trackCellPrice reads the same
 * g_trackOptions, so the options must be in place before a cell is priced.
 */
#include "railway/track_laying.h"

#include "railway/railway_economy_hooks.h"
#include "railway/railway_records.h"
#include "railway/railway_view.h"
#include "railway/route_search.h"
#include "railway/track_graphics.h"
#include "railway/train.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/terrain_heights.h"
#include "world/terrain_tables.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

TrackLayingHooks g_trackLayingHooks;

namespace {

// Steps by direction number: 0 points to y - 1 and the numbers run on through x + 1. Odd numbers
// are diagonals, and the opposite of d is (d + 4) & 7, so 1 (+1, -1) faces 5 (-1, +1).
constexpr int32_t kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// Row is the structure type; column 0 is the price with double track, column 1 with single track.
constexpr double kBridgePrice[kBridgeTypes][2] = {
    {0, 0}, {90000, 60000}, {300000, 200000}, {225000, 150000}, {150000, 100000}};
constexpr double kCostLevel[5] = {0.8, 0.9, 1.0, 1.1, 1.2};
// Entries in the per-step price list of one path; steps past the last entry read that entry.
constexpr int32_t kPathCells = 5000;

TrackPreview g_preview;
std::unordered_map<uint32_t, size_t> g_previewIndex; // cell -> its entry in g_preview.cells

// Row-major key, unique only while x lies in 0..g_mapWidth - 1. On a map 100 wide, (100, 2) would
// give 300, the key of (0, 3), so a lookup has to check the range first.
uint32_t cellKey(int32_t x, int32_t y) {
    return uint32_t(y) * uint32_t(g_mapWidth) + uint32_t(x);
}

// The index holds positions in g_preview.cells, so it must be rebuilt whenever that vector is
// replaced. If a cell occurs twice in the path, the later entry is the one found.
void indexPreview() {
    g_previewIndex.clear();
    for (size_t i = 0; i < g_preview.cells.size(); ++i)
        g_previewIndex[cellKey(g_preview.cells[i].x, g_preview.cells[i].y)] = i;
}

bool isTrackCell(const MapCell* cell) {
    return cell && (cell->content & kCellTrack) && cell->trackPiece != 0;
}
TrackPiece* pieceAt(const MapCell* cell) {
    return cell && cell->trackPiece ? getTrackPiece(cell->trackPiece) : nullptr;
}
bool raisedTrackCell(const MapCell* cell) {
    return cell && (cell->content & kCellRaised);
}

// A box is min x, min y, max x, max y. The empty box 9999, 9999, -1, -1 takes the first rectangle
// grown into it as it stands, and max x < min x is the test for empty.
void growBox(int32_t* box, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    box[0] = std::min(box[0], x0), box[1] = std::min(box[1], y0);
    box[2] = std::max(box[2], x1), box[3] = std::max(box[3], y1);
}

// The whole path, start first, read out of the search's ring.
struct PathStep {
    int32_t x, y, back, forward, bridgeKind, waterKind;
};
std::vector<PathStep> readPath(const RoutePath& ring) {
    std::vector<PathStep> steps;
    steps.reserve(size_t(ring.count));
    for (int32_t k = 0; k < ring.count; ++k) {
        // head is the slot of the last step, and adding the capacity keeps the dividend from going
        // negative. With capacity 10, head 2 and count 5 the slots read are 8, 9, 0, 1, 2.
        const int32_t slot = (ring.head - ring.count + 1 + k + ring.capacity) % ring.capacity;
        const uint16_t flags = ring.flags[size_t(slot)];
        steps.push_back({ring.x[size_t(slot)], ring.y[size_t(slot)], ring.backDir[size_t(slot)],
                         ring.forwardDir[size_t(slot)], (flags >> kPathBridgeShift) & 15,
                         (flags >> kPathWaterShift) & 3});
    }
    return steps;
}

// Earthworks along the path: three shaping passes, then the joints at the ends of bridges and
// water crossings.
void shapeTerrain(const std::vector<PathStep>& path) {
    const int32_t n = int32_t(path.size());
    // trackStepAllowed is called for its effect on the heights, and its answer is dropped. The
    // last cell is left out because no step leads on from it. The first pass differs from the
    // other two in its last argument.
    for (int32_t pass = 0; pass < 3; ++pass)
        for (int32_t i = 0; i + 1 < n; ++i)
            trackStepAllowed(path[size_t(i)].x, path[size_t(i)].y, path[size_t(i)].forward, 0,
                             pass == 0 ? 1 : 0);
    for (int32_t i = 1; i + 1 < n; ++i) {
        const PathStep& c = path[size_t(i)];
        const bool bridge = c.bridgeKind == 1 || c.bridgeKind == 4 || c.bridgeKind == 6;
        if (!bridge && c.waterKind != 1) continue;
        int32_t far = -1;
        if (!bridge) {
            // A water crossing is joined from its cell of kind 1 to the next cell of kind 3
            // further along the path; without one there is nothing to level.
            for (int32_t j = i + 1; j < n && far < 0; ++j)
                if (path[size_t(j)].waterKind == 3) far = j;
            if (far < 0) continue;
        } else {
            // After a diagonal step into the bridge cell the joint is levelled at the cell itself,
            // after a straight step at the next one.
            far = (path[size_t(i - 1)].forward & 1) ? i : i + 1;
            if (far >= n || path[size_t(far)].bridgeKind == 0) break;
        }
        levelStepJoint(c.x, c.y, c.forward, path[size_t(far)].x, path[size_t(far)].y);
    }
}

// Adds to the share, despite the name. The sum is clamped before the cast because converting a
// double outside the range of uint32_t is undefined.
void setShare(uint32_t* share, double add) {
    *share = uint32_t(std::clamp<double>(double(*share) + add, 0, 4294967295.0));
}
// costUnits counts in eighths of the price like the preview's shares, and it has 16 bits: it stays
// at 65535, which stands for 524,280 of money, instead of wrapping round.
void addInvested(TrackPiece* piece, double add) {
    piece->costUnits = uint16_t(std::clamp<double>(double(piece->costUnits) + add, 0, 65535));
}

// The preview's price line belongs to the track tool; unset, a preview shows none.
void previewPriceText(const CompanyRecord* company, double price, int32_t newTrack) {
    if (g_trackLayingHooks.showPreviewPrice) g_trackLayingHooks.showPreviewPrice(company, price, newTrack);
}

void redrawBox(const int32_t* box, bool preview) {
    // An empty box draws nothing. Otherwise one cell more is taken on each side, since the joins
    // of neighbouring cells can change with the track.
    if (box[2] < box[0]) return;
    trackChanged(box[0] - 1, box[1] - 1, box[2] + 1, box[3] + 1, preview);
    markCells(box[0] - 1, box[1] - 1, box[2] + 1, box[3] + 1);
}

// A train taken off the map while track under it turns double, and where its engine stood.
struct LiftedTrain {
    uint32_t id;
    int32_t x, y, slot; // slot -1: the engine was not on the map
};

// Every train that reserves the piece leaves the map, stopped, as an engine change takes it off: its
// reservations go, so the piece can take its second pair, and its halt reason waits to come back.
void liftReservingTrains(const TrackPiece* piece, std::vector<LiftedTrain>* lifted) {
    // The ids are gathered before any train is touched, because taking a train off the map
    // releases reservations and would change the list being walked. A train can hold several
    // reservations on the piece but is lifted once, and the count of 4096 ends a chain that loops.
    std::vector<uint32_t> ids;
    for (uint32_t r = piece->reservations, n = 0; r && n < 4096; ++n) {
        const TrackReservation* res = getTrackReservation(r);
        if (!res) break;
        const uint32_t train = res->train;
        if (std::find(ids.begin(), ids.end(), train) == ids.end()) ids.push_back(train);
        r = res->next;
    }
    for (const uint32_t id : ids) {
        Train* train = liveTrain(id);
        if (!train || !train->onMap) continue;
        const TrainUnit* lead = leadUnit(train);
        const bool placed = lead && lead->onMap && lead->slot >= 0;
        lifted->push_back({id, placed ? int32_t(lead->x) : -1, placed ? int32_t(lead->y) : -1,
                           placed ? int32_t(lead->slot) : -1});
        // setState overwrites haltReason and zeroes pendingHaltReason, so the old reason is read
        // before it and stored after the train is off the map. A later setState with reason 0 then
        // brings it back, unless it is 0 or 1.
        const uint8_t reasonBefore = train->haltReason;
        Train::setState(train, 1, 1, kHaltBlocked);
        Train::removeFromMap(train);
        train->pendingHaltReason = reasonBefore;
    }
}

// Each lifted train back where its engine stood (its ring slot and cell), the rest of the consist
// behind it; the engine takes the lane of the now double piece. A unit that finds no room stays off
// until its train moves, as after any placement.
void putBackTrains(const std::vector<LiftedTrain>& lifted) {
    for (const LiftedTrain& l : lifted) {
        Train* train = liveTrain(l.id);
        TrainUnit* lead = train ? leadUnit(train) : nullptr;
        // A slot means something only in a ring that is still allocated and large enough; a train
        // without one, or whose engine was not on the map, is left off.
        if (!lead || l.slot < 0 || !trainPath(train).allocated || l.slot >= trainPath(train).capacity)
            continue;
        lead->slot = int16_t(l.slot);
        TrainCar::advance(lead, l.x, l.y, l.slot);
        // The train is looked up again because placing the engine may have changed it; the cars
        // follow only if it is now on the map.
        train = liveTrain(l.id);
        if (!train || !train->onMap) continue;
        uint32_t u = leadUnit(train)->behind;
        for (uint32_t n = 0; isLiveRecord(g_trainUnitTable, u) && n <= g_trainUnitTable->count; ++n) {
            TrainUnit* unit = getTrainCar(u);
            if (!unit->onMap) TrainCar::advance(unit, -1, -1, -1);
            u = getTrainCar(u)->behind;
        }
    }
}

} // namespace

const TrackPreview& trackPreview() {
    return g_preview;
}

// Returns a pointer into g_preview.cells, good only until the preview is next cleared or replaced.
const TrackPreviewCell* previewCellAt(int32_t x, int32_t y) {
    if (!g_preview.shown || x < 0 || y < 0 || x >= g_mapWidth || y >= g_mapHeight) return nullptr;
    const auto it = g_previewIndex.find(cellKey(x, y));
    return it == g_previewIndex.end() ? nullptr : &g_preview.cells[it->second];
}

double companyTrackBasePrice(uint32_t companyId, uint32_t territory) {
    return double(getEffectFactor(kEffectTrackPrice, companyId, 0, territory)) * 2000;
}

double companyElectricPrice(uint32_t companyId, uint32_t territory) {
    static constexpr int32_t kElectricBase[3] = {8000, 6000, 5000};
    return double(getEffectFactor(kEffectElectrification, companyId, 0, territory)) *
           kElectricBase[std::min<int32_t>(g_scenario.trackPriceChoice, 2)];
}

// Prices one cell under g_trackOptions. outPrice is the charge, scaled by terrain and cost level
// at the end; outSecond is a separate amount for work on track already there and is not scaled.
// Both are 0 off the map. Water crossings and other companies' bridges return early, and bridge
// kinds 2, 4 and 7 are priced by structure instead of by direction.
void trackCellPrice(uint32_t companyId, int32_t x, int32_t y, int32_t forwardDir, int32_t backDir,
                    int32_t bridgeKind, int32_t waterKind, double basePrice, double electricPrice,
                    double* outPrice, double* outSecond) {
    *outPrice = *outSecond = 0;
    const MapCell* cell = cellAt(x, y);
    if (!cell) return;
    const uint32_t territory = cell->territory;
    const double factor14 = double(getEffectFactor(kEffectBridgesAndWater, companyId, 0, territory));
    TrackPiece* piece = isTrackCell(cell) ? pieceAt(cell) : nullptr;
    const bool raised = raisedTrackCell(cell);
    const bool pieceDouble = piece && (piece->flags & kTrackDouble);
    bool single = g_trackOptions.single != 0;
    // Track already on a raised cell that the path does not treat as a bridge keeps its own single
    // or double state, so it is not priced as an upgrade.
    if (raised && bridgeKind == 0) single = pieceDouble;
    const int32_t type = std::clamp<int32_t>(g_trackOptions.bridgeType, 0, kBridgeTypes - 1);
    double price = 0, second = 0;
    // A water crossing has a flat price that skips terrain and cost level, and costs nothing where
    // the crossing already stands.
    if (waterKind != 0) {
        *outPrice = (cell->subtype & kCellRaisedCrossing) ? 0 : factor14 * 120000;
        return;
    }
    if (bridgeKind == 2 || bridgeKind == 4 || bridgeKind == 7) {
        // Structure type 1 is priced as single even when double track is asked for.
        if (type == 1 && !single) single = true;
        if (raised && piece) {
            // Another company's bridge costs nothing here, and layTrackPath leaves such a cell
            // unchanged. On the company's own bridge, the same type with enough tracks is free as
            // well.
            if (piece->owner != companyId) return;
            if (piece->structureType == type && (pieceDouble || single)) return;
            const int32_t own = std::clamp<int32_t>(piece->structureType, 0, kBridgeTypes - 1);
            // The second amount is the price of the structure being replaced, at its own type and
            // number of tracks.
            second = factor14 * kBridgePrice[own][pieceDouble ? 0 : 1];
        }
        price = factor14 * kBridgePrice[type][single ? 1 : 0];
    } else {
        // Kinds 1, 3, 5 and 6 pay no base price for track, but electrification and the subtype
        // surcharge below still apply to them.
        const double b =
            (bridgeKind == 1 || bridgeKind == 3 || bridgeKind == 5 || bridgeKind == 6) ? 0 : basePrice;
        const double e0 = electricPrice;
        // One direction of the piece: B when single (or B for an existing single one, half of it the
        // second price), 1.5 B new double track, x 1.4 diagonally; whether it was there already.
        auto part = [&](int32_t dir) {
            const bool has = piece && (piece->directions & (1u << (dir & 7)));
            const bool paid = pieceDouble || single;
            // With B = 2000, a new single straight direction costs 2000 and a new double one 3000.
            // Doubling an existing single one costs 2000, with 1000 as second amount. A diagonal
            // multiplies each by 1.4, so 2000 becomes 2800.
            double p = has ? (paid ? 0 : b) : (single ? b : 1.5 * b);
            double s = has && !paid ? b / 2 : 0;
            if (dir & 1) p *= 1.4, s *= 1.4;
            price += p, second += s;
            return has;
        };
        if (forwardDir >= 0) {
            const bool has = part(forwardDir);
            // Charged along with the forward direction alone, so a cell with two directions pays
            // for its wire once. With E = 8000 on single track, a new direction adds 8000, while
            // an existing one adds 10400, of which 2400 also goes into the second amount.
            if (g_trackOptions.electrify && !(piece && (piece->flags & kTrackElectrified))) {
                const double e = (!single || pieceDouble) ? 1.5 * e0 : e0;
                if (has)
                    price += 1.3 * e, second += 0.3 * e;
                else
                    price += e;
            }
        }
        if (backDir >= 0) part(backDir);
        // Ground without track costs 1000 more for each step of its subtype value.
        if (!isTrackCell(cell)) price += double(cell->subtype & kCellSubtypeMask) * 1000;
    }
    const float terrain =
        terrainTables().types[std::clamp(cellTerrainType(cell), 0, kTerrainTypes - 1)].costFactor;
    // Fractions are dropped after each factor, so the order of the two lines is part of the price.
    price = std::trunc(price * double(terrain));
    price = std::trunc(price * kCostLevel[costLevel()]);
    *outPrice = price;
    *outSecond = second;
}

int32_t trackCellPriceWith(int32_t x, int32_t y, uint8_t bits, uint32_t companyId) {
    const MapCell* cell = cellAt(x, y);
    if (!cell || bits == 0) return 0;
    int32_t forward = -1, back = -1;
    // The lowest set bit becomes forward and each later one overwrites back, so of three bits the
    // middle one is not priced: 0x15 gives forward 0 and back 4.
    for (int32_t d = 0; d < 8; ++d)
        if (bits & (1u << d)) (forward < 0 ? forward : back) = d;
    // The pricing reads the global options, so single track is forced for this one call and the
    // old options are put back. The electrify option stays as it was.
    const TrackOptions saved = g_trackOptions;
    g_trackOptions.single = 1;
    double price = 0, second = 0;
    trackCellPrice(companyId, x, y, forward, back, 0, 0, companyTrackBasePrice(companyId, cell->territory),
                   companyElectricPrice(companyId, cell->territory), &price, &second);
    g_trackOptions = saved;
    return int32_t(std::clamp<double>(price, INT32_MIN, INT32_MAX));
}

void clearTrackPreview(bool redraw) {
    if (!g_preview.shown) return;
    g_preview.shown = false;
    // The box is copied because it is still needed for the redraw after the store is emptied.
    // shown is already false by then, so previewCellAt finds nothing while the cells are drawn
    // again.
    int32_t box[4] = {g_preview.box[0], g_preview.box[1], g_preview.box[2], g_preview.box[3]};
    g_preview.cells.clear();
    g_previewIndex.clear();
    // The preview's layers are dropped whether or not the caller redraws the rest.
    trackChanged(box[0], box[1], box[2], box[3], true);
    if (redraw) redrawBox(box, true);
    g_preview.box[0] = g_preview.box[1] = 9999;
    g_preview.box[2] = g_preview.box[3] = -1;
}

// Clears the old preview, searches, shapes the terrain, walks the cells, prices the earthworks and
// then either stores the preview or books the laying. A missing start or end cell, or a failed
// search, returns false before any height or cell is changed; the old preview is gone even then.
bool layTrackPath(uint32_t company, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t startDir,
                  int32_t endDir, bool preview, bool single, bool electrify, int32_t bridgeType) {
    const TrackOptions saved = g_trackOptions;
    g_trackOptions.single = single ? 1 : 0;
    g_trackOptions.electrify = electrify ? 1 : 0;
    g_trackOptions.bridgeType = uint8_t(std::clamp<int32_t>(bridgeType, 0, kBridgeTypes - 1));
    // The destructor puts the previous options back on every return, early ones included.
    struct Restore {
        TrackOptions options;
        ~Restore() { g_trackOptions = options; }
    } restore{saved};

    int32_t oldBox[4] = {9999, 9999, -1, -1};
    // When one preview replaces another, the old box is remembered and its full redraw put off, so
    // that old and new area are redrawn together at the end.
    if (g_preview.shown && preview) std::copy(g_preview.box, g_preview.box + 4, oldBox);
    clearTrackPreview(!preview || !g_preview.shown);
    g_preview.overAllowance = false;

    if (!cellAt(x0, y0)) return false;
    // Without an end cell, or with the end on the start, the path is one step in startDir, which
    // must then be 0..7. From (10, 10) direction 3 leads to (11, 11).
    if (x1 < 0 || (x1 == x0 && y1 == y0)) {
        if (startDir < 0 || startDir > 7) return false;
        x1 = x0 + kDx[startDir], y1 = y0 + kDy[startDir];
    }
    if (!cellAt(x1, y1)) return false;

    RoutePath ring;
    double total = 0, second = 0;
    std::vector<uint32_t> stepPrices(kPathCells, 0);
    int32_t newTrack = 0, cellCount = 0;
    // These globals are arguments and result of the search. They are cleared right after it, once
    // the allowance result has been read, so they do not reach the next search.
    g_routePreviewSearch = preview;
    g_routeOverAllowance = false;
    // The start direction is handed over reversed, as the side the path comes in from: startDir 2
    // becomes 6. The end direction goes in unchanged.
    const bool found = findRouteFull(x0, y0, x1, y1, &ring, 9999, true, false, &cellCount,
                                     startDir >= 0 && startDir < 8 ? (startDir + 4) & 7 : kAnyDirection,
                                     endDir >= 0 && endDir < 8 ? endDir : kAnyDirection, company, &total,
                                     &second, false, stepPrices.data(), false, false, &newTrack);
    g_preview.overAllowance = preview && g_routeOverAllowance;
    g_routePreviewSearch = false;
    g_routeOverAllowance = false;
    if (!found || ring.count == 0) {
        // The old preview was cleared without a full redraw, so its area has to be redrawn here
        // before giving up.
        if (oldBox[2] >= oldBox[0]) redrawBox(oldBox, true);
        freeRouteResult(&ring);
        return false;
    }
    const std::vector<PathStep> path = readPath(ring);
    freeRouteResult(&ring);
    const int32_t n = int32_t(path.size());

    // The journal must be open before the first corner moves: the earthworks price compares its
    // old heights with the new ones, and a preview is undone from it.
    beginHeightUndo();
    shapeTerrain(path);

    int32_t box[4] = {9999, 9999, -1, -1};
    for (const PathStep& c : path)
        growBox(box, c.x, c.y, c.x, c.y);
    std::vector<LiftedTrain> lifted;
    std::vector<TrackPreviewCell> cells;
    for (int32_t i = 0; i < n; ++i) {
        const PathStep& c = path[size_t(i)];
        MapCell* cell = cellAt(c.x, c.y);
        // One bit for each side the path uses, so the first and last cell get a single bit. A cell
        // with back 6 and forward 2 gets 0x44.
        uint8_t mask = 0;
        if (i > 0) mask |= uint8_t(1u << (c.back & 7));
        if (i + 1 < n) mask |= uint8_t(1u << (c.forward & 7));
        TrackPiece* piece = pieceAt(cell);
        const bool plain = c.waterKind == 0 && c.bridgeKind == 0 && !raisedTrackCell(cell);
        if (c.bridgeKind != 0 && piece && raisedTrackCell(cell) && piece->owner != company) {
            if (!preview) piece->flags &= uint8_t(~kTrackPreviewDouble);
            continue;
        }
        if (preview) {
            TrackPreviewCell p{};
            p.x = int16_t(c.x), p.y = int16_t(c.y);
            p.mask = mask;
            p.bridgeKind = uint8_t(c.bridgeKind), p.waterKind = uint8_t(c.waterKind);
            p.previewDouble = !single && (plain || (c.bridgeKind != 0 && g_trackOptions.bridgeType != 1));
            p.priceShare = stepPrices[size_t(std::min(i, kPathCells - 1))] / 8;
            const int32_t dir = i + 1 < n ? c.forward : c.back;
            // Directions 1 and 5 lie on one diagonal and 3 and 7 on the other, and bit 1 of the
            // number tells them apart. A straight direction gives false.
            p.parity = (dir & 1) && ((dir >> 1) & 1) == viewDiagonalParity();
            cells.push_back(p);
            continue;
        }
        MapCell::addTrackPiece(cell, mask, c.bridgeKind, c.waterKind != 0, company, true);
        piece = pieceAt(cell);
        if (!piece) continue;
        if (!single && plain && !(piece->flags & kTrackDouble)) {
            // Trains holding the piece must let go of it before it turns double. The piece is
            // fetched again afterwards, since lifting them changes shared records.
            liftReservingTrains(piece, &lifted);
            piece = pieceAt(cell);
            if (!piece) continue;
            piece->flags |= kTrackDouble;
        }
        // An end of the path lacks one side, so the opposite of its other side stands in and the
        // grade is measured straight across the cell.
        const int32_t entry = i > 0 ? c.back : (c.forward + 4) & 7;
        const int32_t exit = i + 1 < n ? c.forward : (c.back + 4) & 7;
        // Stored in thousandths without its sign, cut down and capped at 120: a slope of 0.0255
        // becomes 25.
        piece->grade =
            uint8_t(std::min(120.0, std::trunc(std::abs(trackGradeInCell(c.x, c.y, entry, exit)) * 1000)));
        addInvested(piece, double(stepPrices[size_t(std::min(i, kPathCells - 1))]) / 8);
    }

    // Earthworks: every corner the shaping moved, but not the outermost ring when the path reaches it.
    const CompanyRecord* owner = getCompanyRecord(company);
    const uint32_t territory = cellAt(x0, y0)->territory;
    const double unit = double(getEffectFactor(kEffectEarthworks, company, 0, territory)) * 600;
    const bool touchesRing =
        box[0] == 0 || box[1] == 0 || box[2] == g_mapWidth - 1 || box[3] == g_mapHeight - 1;
    const HeightJournal& journal = heightJournal();
    double change = 0;
    // A map of W cells across has W + 1 corners in a row. With W = 100, corner index 205 is vx 3,
    // vy 2.
    const int32_t row = g_mapWidth + 1;
    for (size_t k = 0; k < journal.corners.size(); ++k) {
        const int32_t index = int32_t(journal.corners[k]);
        const int32_t vx = index % row, vy = index / row;
        const int32_t diff = std::abs(int32_t(g_mapCorners[size_t(index)].height) - journal.oldHeights[k]);
        // A corner that the shaping moved and then brought back to its old height costs nothing.
        if (diff == 0) continue;
        if (touchesRing && (vx == 0 || vy == 0 || vx == g_mapWidth || vy == g_mapHeight)) continue;
        change += diff;
        // The price is shared by the up to four cells round the corner that carry the path.
        int32_t around[4][2], carriers = 0;
        // Corner (vx, vy) touches the cells from (vx - 1, vy - 1) to (vx, vy).
        for (int32_t dy = -1; dy <= 0; ++dy)
            for (int32_t dx = -1; dx <= 0; ++dx) {
                const int32_t cx = vx + dx, cy = vy + dy;
                const bool carries =
                    preview ? std::any_of(cells.begin(), cells.end(),
                                          [&](const TrackPreviewCell& p) { return p.x == cx && p.y == cy; })
                            : isTrackCell(cellAt(cx, cy));
                if (carries) around[carriers][0] = cx, around[carriers][1] = cy, ++carriers;
            }
        for (int32_t j = 0; j < carriers; ++j) {
            // With a unit price of 600, a corner moved by 2 and three carriers, each gets 600 * 2
            // / 3 / 8 = 50 eighths. A corner without carriers still counts in the price but is not
            // shared out.
            const double share = unit * diff / carriers / 8;
            if (preview) {
                for (TrackPreviewCell& p : cells)
                    if (p.x == around[j][0] && p.y == around[j][1]) setShare(&p.priceShare, share);
            } else if (TrackPiece* piece = pieceAt(cellAt(around[j][0], around[j][1]))) {
                addInvested(piece, share);
            }
        }
    }
    const double price = total + unit * change;

    if (preview) {
        // Only now may the heights go back, as the grades and the earthworks have been read from
        // the shaped terrain. Laying keeps them and just drops the journal.
        undoHeightChanges();
        markCells(box[0] - 1, box[1] - 1, box[2] + 1, box[3] + 1);
    } else {
        discardHeightUndo();
    }
    if (preview && g_worldOptions.computerPass == 0) previewPriceText(owner, price, newTrack);

    if (preview) {
        // The cells are moved in before the index is built over them, and shown is set last so
        // that lookups meet a complete store.
        g_preview.cells = std::move(cells);
        indexPreview();
        g_preview.shown = true;
        std::copy(box, box + 4, g_preview.box);
        g_preview.newTrack = newTrack;
    }
    g_preview.price = price;
    int32_t redraw[4] = {box[0], box[1], box[2], box[3]};
    if (oldBox[2] >= oldBox[0]) growBox(redraw, oldBox[0], oldBox[1], oldBox[2], oldBox[3]);
    redrawBox(redraw, preview);

    if (!preview) {
        CompanyRecord* payer = getCompanyRecord(company);
        // A path that cost nothing books nothing and leaves the allowance and both boxes as they
        // were.
        if (payer && (price != 0 || second != 0)) {
            companyMoveCash(payer, kTrackItem, price);
            payer->trackAllowance -= newTrack;
            // The company's track box grows by its own track in the 41 x 41 square round the start.
            int32_t nb[4];
            std::memcpy(nb, payer->networkBox, sizeof nb);
            for (int32_t y = y0 - 20; y <= y0 + 20; ++y)
                for (int32_t x = x0 - 20; x <= x0 + 20; ++x) {
                    const MapCell* cell = cellAt(x, y);
                    const TrackPiece* piece = isTrackCell(cell) ? pieceAt(cell) : nullptr;
                    if (!piece || piece->owner != company) continue;
                    // An empty network box starts at the first cell found; growing it from its
                    // stored values could take in ground without track.
                    if (nb[2] < nb[0])
                        nb[0] = nb[2] = x, nb[1] = nb[3] = y;
                    else
                        growBox(nb, x, y, x, y);
                }
            std::memcpy(payer->networkBox, nb, sizeof nb);
            // The world's used-area box takes the whole square, as far as it lies on the map.
            uint32_t low[2];
            int32_t high[2];
            std::memcpy(low, g_gameState.boxMin, sizeof low);
            std::memcpy(high, g_gameState.boxMax, sizeof high);
            // The bounds are unsigned, so the corner is raised to 0 before the cast: x0 = 5 would
            // otherwise give -15, a huge number that min would ignore.
            low[0] = std::min(low[0], uint32_t(std::max(x0 - 20, 0)));
            low[1] = std::min(low[1], uint32_t(std::max(y0 - 20, 0)));
            high[0] = std::max(high[0], std::min(x0 + 20, g_mapWidth - 1));
            high[1] = std::max(high[1], std::min(y0 + 20, g_mapHeight - 1));
            std::memcpy(g_gameState.boxMin, low, sizeof low);
            std::memcpy(g_gameState.boxMax, high, sizeof high);
        }
        // Trains return once the whole path is laid, so they are on the map when the routes are
        // checked. validateAllTrainRoutes then cuts the paths back and the reroute mark asks for a
        // new search.
        putBackTrains(lifted);
        renumberOrFlagStationGroups();
        validateAllTrainRoutes();
        markAllTrainsForReroute();
    }
    return true;
}

// 0xFFFF stands for no end cell or no direction. In flags, 0x02 is single, 0x04 electrify, bits 3
// to 5 the bridge type and 0x40 straight only; 0x01 and 0x80 must be clear. So 0x1A means single
// track with bridge type 3.
bool layTrackCommandValid(const LayTrackCommand& c) {
    if (!isLiveRecord(g_companyTable, uint8_t(c.company))) return false;
    if (!cellAt(c.x0, c.y0)) return false;
    const bool noEnd = uint16_t(c.x1) == 0xFFFF;
    if (!noEnd && !cellAt(c.x1, c.y1)) return false;
    for (int16_t d : {c.startDir, c.endDir})
        if (uint16_t(d) != 0xFFFF && (d < 0 || d > 7)) return false;
    if (((c.flags >> 3) & 7) >= kBridgeTypes) return false;
    return (c.flags & 0x81) == 0;
}

void runLayTrackCommand(const LayTrackCommand& c) {
    // Peers are checked when they send; the same checks keep a bad record from our own queue out.
    if (!layTrackCommandValid(c)) return;
    const bool noEnd = uint16_t(c.x1) == 0xFFFF;
    // A global switch for the search, set for this command alone and cleared afterwards so that
    // later searches may bend again.
    g_routeStraightOnly = (c.flags & 0x40) != 0;
    layTrackPath(uint8_t(c.company), c.x0, c.y0, noEnd ? -1 : c.x1, noEnd ? -1 : c.y1,
                 uint16_t(c.startDir) == 0xFFFF ? -1 : c.startDir,
                 uint16_t(c.endDir) == 0xFFFF ? -1 : c.endDir, false, (c.flags & 0x02) != 0,
                 (c.flags & 0x04) != 0, (c.flags >> 3) & 7);
    g_routeStraightOnly = false;
    // The surroundings of both ends are marked whether or not a path was laid, since the result of
    // layTrackPath is not looked at.
    const int32_t x1 = noEnd ? c.x0 : c.x1, y1 = noEnd ? c.y0 : c.y1;
    markCells(std::min<int32_t>(c.x0, x1) - 3, std::min<int32_t>(c.y0, y1) - 3,
              std::max<int32_t>(c.x0, x1) + 3, std::max<int32_t>(c.y0, y1) + 3);
}

// Drops the preview without redrawing anything and leaves g_trackLayingHooks as they are.
void resetTrackLayingState() {
    g_trackOptions = kStandingTrackOptions;
    g_preview = TrackPreview{};
    g_previewIndex.clear();
}
