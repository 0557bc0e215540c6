/*
 * Finds the cheapest way between two cells, along existing track for a train (run) or over the
 * ground for a new line (build). findRouteFull checks both ends and the company's rights, fills a
 * RouteSearch and borrows scratch memory; seeding and expanding then queue arrivals through
 * pushRouteNode until one is taken at the goal. reconstructPath walks the predecessors back into a
 * cell list, which build mode checks again before fillRing and priceBuildPath make path slots and
 * prices of it. A search state is a cell plus the direction back to where it was entered from. The
 * order of pushes decides between equal costs.
 */
#include "railway/route_search.h"

#include "railway/railway_records.h"
#include "railway/route_open_list.h"
#include "railway/track_laying.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/sim_math.h"
#include "world/tables/track_shapes.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

RouteObserver g_routeObserver;

namespace {

// Directions run clockwise from 0, towards lower y, with 2 towards higher x; odd ones are
// diagonals. The tests with d & 1, the turns by 1 and the opposite at +4 all rest on this order.
constexpr int8_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int8_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr uint8_t kNoPredecessor = 0xFF;
constexpr int64_t kStartCost = 1; // of the start cell itself, seeded with a given start direction
constexpr int32_t kWaterTerrainType = 18;
constexpr uint8_t kRunRight = 0x01; // CompanyTerritoryBlock access
constexpr uint8_t kBuildRight = 0x02;

int32_t opposite(int32_t d) {
    return (d + 4) & 7;
}

// One cell reached: the best cost and the predecessor's arrival direction per arrival direction.
// Ids are 32-bit, so a search over any map size never wraps.
struct RouteNode {
    // Has a meaning only where the reached bit is set; a new node starts with zeros, which would
    // otherwise look like the best cost possible.
    int64_t cost[8];
    // The predecessor's cell is not stored, since it lies one step away in the arrival direction
    // itself. With a = 6 the walk goes to x - 1 and then takes this value as the arrival direction
    // there.
    uint8_t pred[8];
    uint8_t reached; // bit a: arrival (back) direction a recorded
    uint32_t cell;   // index into the map grid
};

struct PathCell {
    uint16_t x, y;
    uint8_t back, forward;
    uint8_t bridgeKind, waterKind;
};

// The memory of one search, kept between searches so a train's re-route does not clear a grid of
// the whole map each time; only the cells a search touched are cleared after it.
struct RouteScratch {
    std::vector<uint32_t> nodeOf; // per cell: node index + 1, 0 = none
    std::vector<RouteNode> nodes;
    RouteOpenList open;
    std::vector<PathCell> cells;
};

std::vector<std::unique_ptr<RouteScratch>> g_scratchPool;

// Lends scratch memory to one search; a search started inside it borrows another.
class ScratchLease {
  public:
    ScratchLease() {
        if (g_scratchPool.empty()) {
            scratch_ = std::make_unique<RouteScratch>();
        } else {
            scratch_ = std::move(g_scratchPool.back());
            g_scratchPool.pop_back();
        }
        const size_t cells = size_t(g_mapWidth) * size_t(g_mapHeight);
        // With the size unchanged the grid is already all zeros, because the destructor resets
        // each cell the last search touched.
        if (scratch_->nodeOf.size() != cells) scratch_->nodeOf.assign(cells, 0);
        scratch_->open.clear();
        scratch_->cells.clear();
    }
    ~ScratchLease() {
        for (const RouteNode& node : scratch_->nodes)
            scratch_->nodeOf[node.cell] = 0;
        scratch_->nodes.clear();
        g_scratchPool.push_back(std::move(scratch_));
    }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    RouteScratch& operator*() { return *scratch_; }

  private:
    std::unique_ptr<RouteScratch> scratch_;
};

const TrackPiece* pieceOf(const MapCell* cell) {
    return cell && cell->trackPiece ? getTrackPiece(cell->trackPiece) : nullptr;
}

// Water by the terrain type the tile table gives the cell's tile, as the world file reads it.
bool isWaterCell(const MapCell* cell) {
    return cellTerrainType(cell) == kWaterTerrainType;
}

bool isHumanCompany(const CompanyRecord* company) {
    const PlayerRecord* chairman = getPlayerRecord(company->controllingPlayer);
    return chairman && chairman->human;
}

bool isMarkedStationCell(const MapCell* cell) {
    if (!(cell->flags & kCellStation)) return false;
    const CellObject* link = findCellObject(cell, kCellObjectStation);
    const Station* station = link ? getStation(link->id) : nullptr;
    return station && station->passageMark;
}

bool isElectrifiedCell(const MapCell* cell) {
    const TrackPiece* piece = pieceOf(cell);
    return piece && (piece->flags & kTrackElectrified);
}

// Price of leaving a cell in direction d after travelling in prevDir: 2 straight, 3 diagonal,
// tripled on another company's track and tripled again for turning back, so 27 at most (3 x 3 x
// 3). Unowned track and a search without a company carry no surcharge.
int32_t runStepCost(const TrackPiece* piece, uint32_t company, int32_t d, int32_t prevDir) {
    int32_t cost = (d & 1) ? 3 : 2;
    if (company && piece && piece->owner != 0 && piece->owner != company) cost *= 3;
    if (d == opposite(prevDir)) cost *= 3;
    return cost;
}

// One search's context: nothing of it outlives the call.
struct RouteSearch {
    RouteScratch* s = nullptr;
    uint32_t companyId = 0;
    const CompanyRecord* company = nullptr;
    bool territoryCheck = false;
    bool electricOnly = false;
    bool avoidMarked = false;
    bool straightOnly = false;
    int32_t startX = 0, startY = 0, startDir = kAnyDirection;
    int32_t goalX = 0, goalY = 0, goalDir = kAnyDirection;
    int32_t boxX0 = 0, boxY0 = 0, boxX1 = -1, boxY1 = -1;
    int64_t ceiling = kRunCostCeiling;
    uint8_t foundDir = 0;
    bool build = false;
    bool safeMargin = false;
    bool hasGoal = false; // steps into the goal cell are tested strictly
    int32_t bearingCost[8] = {};
    double basePrice = 0, electricPrice = 0;
};

bool hasRunRight(const RouteSearch& r, const MapCell* cell) {
    if (isWaterCell(cell)) return true;
    const uint32_t t = cell->territory;
    return t < std::size(r.company->territories) && (r.company->territories[t].access & kRunRight);
}

[[gnu::noinline]] uint32_t addNode(RouteSearch& r, uint32_t cell) {
    RouteNode node{};
    node.cell = cell;
    r.s->nodes.push_back(node);
    return r.s->nodeOf[cell] = uint32_t(r.s->nodes.size());
}

// Gives the cell's node, made on first use. The reference points into the nodes vector and may
// dangle once another node is added, so take it afresh after any push.
inline RouteNode& nodeAt(RouteSearch& r, int32_t x, int32_t y) {
    const uint32_t cell = uint32_t(y) * uint32_t(g_mapWidth) + uint32_t(x);
    uint32_t id = r.s->nodeOf[cell];
    if (!id) id = addNode(r, cell);
    return r.s->nodes[id - 1];
}

// Records the arrival unless the cell already holds it as cheaply (the first of equal costs stays),
// and queues it.
void pushRouteNode(RouteSearch& r, int32_t x, int32_t y, int32_t backDir, uint8_t predDir, int64_t cost,
                   uint8_t bridge = 0, uint8_t water = 0) {
    // The box test comes first because nodeAt computes a grid index from x and y: a neighbour off
    // the map would fall outside the grid or land in another row.
    if (x < r.boxX0 || x > r.boxX1 || y < r.boxY0 || y > r.boxY1 || cost > r.ceiling) return;
    RouteNode& node = nodeAt(r, x, y);
    const uint8_t bit = uint8_t(1u << backDir);
    if ((node.reached & bit) && node.cost[backDir] <= cost) return;
    node.reached |= bit;
    node.cost[backDir] = cost;
    node.pred[backDir] = predDir;
    // A dearer entry queued earlier for this arrival stays in the list; the searches drop it when
    // it comes up, by comparing costs.
    r.s->open.push(RouteOpenEntry{cost, 0, uint16_t(x), uint16_t(y), uint8_t(backDir), bridge, water});
}

// A given start direction is the side behind the train, so the search begins on the start cell
// itself and expandRun leaves it like any other cell. Without one, each direction of the start's
// track seeds the neighbour on that side, and a start without track seeds nothing.
void seedRun(RouteSearch& r) {
    const TrackPiece* piece = pieceOf(cellAt(r.startX, r.startY));
    if (r.startDir != kAnyDirection) {
        pushRouteNode(r, r.startX, r.startY, r.startDir, kNoPredecessor, kStartCost);
        return;
    }
    if (!piece) return;
    for (int32_t d = 0; d < 8; ++d)
        if (piece->directions & (1u << d))
            pushRouteNode(r, r.startX + kStepX[d], r.startY + kStepY[d], opposite(d), kNoPredecessor,
                          runStepCost(piece, r.companyId, d, d) + 1);
}

// A train standing on a marked station (it may have just marked it) still leaves it: the start is
// only ever avoided as a place to come back to.
bool passesRunFilters(const RouteSearch& r, const RouteOpenEntry& e, const MapCell* cell,
                      const TrackPiece* piece) {
    if (r.electricOnly && !(piece && (piece->flags & kTrackElectrified))) return false;
    if (r.territoryCheck && !hasRunRight(r, cell)) return false;
    const bool start = e.x == r.startX && e.y == r.startY && e.cost == kStartCost;
    return !(r.avoidMarked && !start && isMarkedStationCell(cell));
}

// Offers the directions within 45 degrees of travel, then the way back. Arriving with back
// direction 4 means travelling in 0 and tries 7, 0, 1 and 4 in that order. Each must be among the
// piece's own directions; whether the neighbour holds track is only tested when it is taken from
// the list.
void expandRun(RouteSearch& r, const RouteOpenEntry& e, const TrackPiece* piece) {
    const int32_t a = e.backDir, t = opposite(a);
    auto step = [&](int32_t d) {
        if (piece->directions & (1u << d))
            pushRouteNode(r, e.x + kStepX[d], e.y + kStepY[d], opposite(d), uint8_t(a),
                          e.cost + runStepCost(piece, r.companyId, d, t));
    };
    if (!r.straightOnly) step((t + 7) & 7);
    step(t);
    if (r.straightOnly) return;
    step((t + 1) & 7);
    step(a); // turning back, at three times the price
}

// A wanted goal direction names an axis: with goalDir 2, arrivals with back direction 2 or 6 both
// count.
bool isGoalArrival(const RouteSearch& r, const RouteOpenEntry& e) {
    if (e.x != r.goalX || e.y != r.goalY) return false;
    return r.goalDir == kAnyDirection || e.backDir == r.goalDir || e.backDir == opposite(r.goalDir);
}

bool searchRun(RouteSearch& r) {
    seedRun(r);
    RouteOpenEntry e;
    while (r.s->open.pop(&e)) {
        if (e.cost > nodeAt(r, e.x, e.y).cost[e.backDir]) continue; // bettered since it was queued
        // An arrival counts when it is taken from the list, not when it is queued, so no cheaper
        // one is still waiting. The filters below never see the goal, which is why findRouteFull
        // tests its rights, electrification and mark beforehand.
        if (isGoalArrival(r, e)) {
            r.foundDir = e.backDir;
            return true;
        }
        const MapCell* cell = cellAt(e.x, e.y);
        const TrackPiece* piece = pieceOf(cell);
        if (piece && passesRunFilters(r, e, cell, piece)) expandRun(r, e, piece);
    }
    return false;
}

// Walking back into the start ends the path unless the step crosses the start's own direction at a
// right angle: then the path passed through the start earlier and continues behind it.
bool endsAtStart(const RouteSearch& r, bool startFree, int32_t stepDir) {
    if (startFree || r.startDir == kAnyDirection) return true;
    const int32_t turn = (r.startDir - stepDir) & 7;
    return turn != 2 && turn != 6;
}

// Fills r.s->cells from the start to the goal.
void reconstructPath(RouteSearch& r, bool startFree) {
    std::vector<PathCell>& cells = r.s->cells;
    int32_t x = r.goalX, y = r.goalY, a = r.foundDir;
    int32_t forward = opposite(a); // the goal: straight on
    // A path never holds more cells than the search has arrivals; the bound only guards the walk.
    const size_t limit = r.s->nodes.size() * 8 + 1;
    while (cells.size() < limit) {
        cells.push_back(PathCell{uint16_t(x), uint16_t(y), uint8_t(a), uint8_t(forward), 0, 0});
        const uint8_t pred =
            r.s->nodes[r.s->nodeOf[uint32_t(y) * uint32_t(g_mapWidth) + uint32_t(x)] - 1].pred[a];
        if (pred == kNoPredecessor) {
            if (x == r.startX && y == r.startY) break; // the seeded start itself
            // A seed beside the start: the start is the path's first cell, left towards this one.
            cells.push_back(
                PathCell{uint16_t(r.startX), uint16_t(r.startY), uint8_t(a), uint8_t(opposite(a)), 0, 0});
            break;
        }
        forward = opposite(a);
        x += kStepX[a];
        y += kStepY[a];
        const int32_t stepDir = a;
        a = pred;
        if (x == r.startX && y == r.startY && endsAtStart(r, startFree, stepDir)) {
            cells.push_back(PathCell{uint16_t(x), uint16_t(y), uint8_t(a), uint8_t(forward), 0, 0});
            break;
        }
    }
    std::reverse(cells.begin(), cells.end());
}

void countForObserver(const std::vector<PathCell>& cells) {
    if (!g_routeObserver.company) return;
    g_routeObserver.pathCells = int32_t(cells.size());
    g_routeObserver.foreignCells = 0;
    for (const PathCell& c : cells) {
        const TrackPiece* piece = pieceOf(cellAt(c.x, c.y));
        if (piece && piece->owner != g_routeObserver.company) ++g_routeObserver.foreignCells;
    }
}

// A cell is spared only when it and the cell before it both hold track, so the first cell always
// counts and so does the one where the line rejoins track. For track, track, bare, bare, track,
// track this gives 1 + 0 + 1 + 1 + 1 + 0 = 4.
int32_t countNewTrackCells(const std::vector<PathCell>& cells) {
    int32_t n = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const bool track = cellAt(cells[i].x, cells[i].y)->content & kCellTrack;
        const bool before = i > 0 && (cellAt(cells[i - 1].x, cells[i - 1].y)->content & kCellTrack);
        if (!(track && before)) ++n;
    }
    return n;
}

uint16_t slotFlags(const PathCell& c) {
    return uint16_t((c.bridgeKind & 15) << kPathBridgeShift | (c.waterKind & 3) << kPathWaterShift);
}

// Appends at most min(copyLimit, free slots) slots. Where the path turns back on a cell, the cell takes
// two slots: first driven in to its end (turn bit, forward reversed), then left the way it came.
// RUN only: a new line never turns back. Returns the number of slots written, from *firstSlot on.
int32_t fillRing(RoutePath* ring, const std::vector<PathCell>& cells, size_t first, int32_t copyLimit,
                 bool startFree, bool ringIsNew, bool run, int32_t* outFirstSlot) {
    const int32_t budget = std::min(copyLimit, RoutePath::freeSlots(ring));
    int32_t written = 0, firstSlot = -1;
    for (size_t i = first; i < cells.size() && written < budget; ++i) {
        const PathCell& c = cells[i];
        const int32_t slot = RoutePath::append(ring, c.x, c.y, c.back, c.forward, slotFlags(c));
        if (firstSlot < 0) firstSlot = slot;
        ++written;
        if (!run || ring->count < 2 || i + 1 >= cells.size()) continue;
        // The slot before may stem from an earlier path already in the ring, so a turn on the
        // first appended cell is found too.
        const int32_t before = RoutePath::previousSlot(ring, slot);
        if (ring->x[before] != cells[i + 1].x || ring->y[before] != cells[i + 1].y) continue;
        // A cell entered eastward and left the same way has back 6 and forward 6. Its first slot
        // becomes back 6, forward 2 with the turn bit, its second back 2, forward 6. If the budget
        // ends here, only the first is written.
        ring->flags[slot] |= kPathSlotTurn;
        ring->forwardDir[slot] = uint8_t(opposite(ring->forwardDir[slot]));
        if (written < budget) {
            RoutePath::append(ring, c.x, c.y, uint8_t(opposite(c.back)), c.forward, slotFlags(c));
            ++written;
        }
    }
    *outFirstSlot = firstSlot;
    if (firstSlot < 0) return 0;
    // The head is the slot just written. The early return above matters: with nothing appended,
    // these bits would land on a slot of the earlier path.
    ring->flags[ring->head] |= kPathSlotTurn | kPathSlotBound;
    if (startFree) ring->flags[firstSlot] |= kPathSlotBound;
    if (ringIsNew) {
        ring->backDir[firstSlot] = uint8_t(opposite(ring->forwardDir[firstSlot]));
        ring->flags[firstSlot] |= kPathSlotTurn;
    }
    return written;
}

// ---- BUILD mode: laying new track over the terrain ----

constexpr int32_t kPathCellLimit = 5000; // the most cells a new line and its price list may hold

bool isRiverCell(const MapCell* cell) {
    return cell && (cell->tile & kTileRiver);
}
bool isWaterOrNull(const MapCell* cell) {
    return cell && isWaterCell(cell);
}
bool isTrackCell(const MapCell* cell) {
    return cell && (cell->content & kCellTrack);
}
bool holdsBuilding(const MapCell* cell) {
    return cell && (cell->content & kCellBuilding);
}
bool isRaisedCell(const MapCell* cell) {
    return (cell->content & kCellRaised) || (cell->subtype & kCellRaisedCrossing);
}
// Wraps its argument, so the sides of a diagonal can be written d - 1 and d + 1: for d = 7, bit(8)
// is bit(0).
uint8_t bit(int32_t d) {
    return uint8_t(1u << (d & 7));
}

uint8_t riverDirections(int32_t x, int32_t y) {
    if (!isRiverCell(cellAt(x, y))) return 0;
    uint8_t r = 0;
    for (int32_t d = 0; d < 8; d += 2)
        if (isRiverCell(cellAt(x + kStepX[d], y + kStepY[d]))) r |= bit(d);
    return r;
}

// The part of a bridge a cell would carry when crossed in direction d. Straight: 1 before the
// river, 2 on it. Diagonal: on the river 4 if it runs on towards either side of d, else 7; before
// the river 6 if the river cell ahead runs towards either side of the way back, else 0. Kinds 3
// and 5 come only from nextBridgeKind.
uint8_t bridgeKindAt(int32_t x, int32_t y, int32_t d) {
    const MapCell* next = cellAt(x + kStepX[d], y + kStepY[d]);
    if (!(d & 1)) return isRiverCell(cellAt(x, y)) ? 2 : isRiverCell(next) ? 1 : 0;
    if (isRiverCell(cellAt(x, y))) return (riverDirections(x, y) & (bit(d - 1) | bit(d + 1))) ? 4 : 7;
    if (!next || !isRiverCell(next)) return 0;
    const int32_t back = opposite(d);
    return (riverDirections(x + kStepX[d], y + kStepY[d]) & (bit(back - 1) | bit(back + 1))) ? 6 : 0;
}

// A bridge runs 1-2-3, 4-5 or 6-7; 0, 3, 5 and 7 end it.
uint8_t nextBridgeKind(uint8_t k) {
    // Going east over bank, river, bank gives 1, 2, 3. A river two cells wide would give its
    // second cell kind 3, which riverStepAllowed refuses.
    return (k == 0 || k == 3 || k == 5 || k == 7) ? 0 : uint8_t(k + 1);
}
bool isRiverBridgeKind(uint8_t k) {
    return k == 2 || k == 4 || k == 7;
}

// 1 is the last land before water in direction d, 2 the water itself, 3 the first land after it.
// Water ahead wins over water behind, so a single land cell between two waters is 1.
uint8_t waterKindAt(int32_t x, int32_t y, int32_t d) {
    if (isWaterOrNull(cellAt(x, y))) return 2;
    if (isWaterOrNull(cellAt(x + kStepX[d], y + kStepY[d]))) return 1;
    if (isWaterOrNull(cellAt(x - kStepX[d], y - kStepY[d]))) return 3;
    return 0;
}

uint8_t pieceMask(const TrackPiece* piece, bool ownMaskOnly) {
    if (!piece) return 0;
    return uint8_t(piece->directions | (ownMaskOnly ? 0 : piece->secondMask));
}

bool isOwnPiece(const RouteSearch& r, const TrackPiece* piece) {
    return !r.companyId || piece->owner == 0 || piece->owner == r.companyId;
}

bool hasBuildRights(const RouteSearch& r, const MapCell* cell) {
    const uint32_t t = cell->territory;
    if (t >= std::size(r.company->territories)) return false;
    const uint8_t access = r.company->territories[t].access;
    if (!(access & kBuildRight)) return false;
    return isHumanCompany(r.company) || (access & kRunRight);
}

// A station building of an odd row lets a diagonal pass its corner.
bool sideBuildingBlocksDiagonal(const MapCell* side) {
    if (!holdsBuilding(side)) return false;
    const CellObject* link = findCellObject(side, kCellObjectBuilding);
    const Building* building = link ? getBuilding(link->id) : nullptr;
    if (!building || building->typeRow >= kBuildingTypeRows) return true;
    return !(kBuildingTypes[building->typeRow].kind == 0 && (building->typeRow & 1));
}

// m is the cell's track with the step added. A river cell is crossed only under a river kind of
// bridge and never by track that follows one of the river's own directions. Where the river lies
// on one axis only a straight step passes; the diagonal kinds pass solely at a corner.
bool riverStepAllowed(int32_t x, int32_t y, int32_t d, uint8_t m, uint8_t bridge) {
    if (!isRiverBridgeKind(bridge)) return !isRiverCell(cellAt(x, y));
    const uint8_t r = riverDirections(x, y);
    if (m & r) return false;
    const bool northSouth = r & (bit(0) | bit(4)), eastWest = r & (bit(2) | bit(6));
    if (!northSouth || !eastWest) return !(d & 1);
    if ((r & bit(0) && r & bit(4)) || (r & bit(2) && r & bit(6))) return false;
    // A river corner: only a diagonal that keeps the corner on one side.
    if (!(d & 1)) return false;
    int32_t p = -1, q = -1;
    for (int32_t k = 0; k < 8; k += 2)
        if (r & bit(k)) (p < 0 ? p : q) = k;
    // Doubling puts both ends of the step's axis on one scale with the river's arms p and q.
    // Exactly one end must lie between them, which leaves an arm on each side of the track. Arms 0
    // and 2 with d = 1: a = 2 lies between 0 and 5, b = 11 does not, so the step passes. With d =
    // 3, a = 6 and b = 15 both fall outside and it is refused.
    const int32_t a = 2 * d, b = 2 * opposite(d) + 1;
    const bool first = 2 * p < a && a < 2 * q + 1;
    const bool second = 2 * p < b && b < 2 * q + 1;
    return first != second;
}

// Tests one step from (x, y) in direction d against the track, ground and rights of both cells,
// with only the step's own directions added to their shapes. A missing cell ends it early, so the
// later tests may read both. ownMaskOnly leaves the second mask out; prevDir matters only for a
// diagonal past a building.
bool stepAllowed(const RouteSearch& r, int32_t x, int32_t y, int32_t d, int32_t prevDir, bool strict,
                 bool ownMaskOnly, uint8_t bridge, uint8_t water) {
    d &= 7;
    prevDir &= 7;
    const int32_t nx = x + kStepX[d], ny = y + kStepY[d];
    const MapCell* cell = cellAt(x, y);
    const MapCell* next = cellAt(nx, ny);
    if (!cell || !next) return false;
    if (r.hasGoal && nx == r.goalX && ny == r.goalY) strict = true;
    const int32_t back = opposite(d);
    const uint8_t axis = uint8_t(bit(d) | bit(back));

    const TrackPiece* piece = pieceOf(cell);
    const uint8_t m = uint8_t(pieceMask(piece, ownMaskOnly) | bit(d));
    if (bridge && water && (m & ~axis)) return false;
    if (isRaisedCell(cell) && !(pieceMask(piece, ownMaskOnly) & axis)) return false;
    // A diagonal in a water crossing is refused when either cell beside it holds track; the
    // neighbours are looked at only for cells off the map's edge rows and columns.
    if ((d & 1) && water && x > 0 && y > 0 && x < g_mapWidth - 1 && y < g_mapHeight - 1 &&
        (pieceOf(cellAt(x + kStepX[(d + 7) & 7], y + kStepY[(d + 7) & 7])) ||
         pieceOf(cellAt(x + kStepX[(d + 1) & 7], y + kStepY[(d + 1) & 7]))))
        return false;
    if (!isValidTrackShape(m, strict)) return false;
    if ((cell->subtype & kCellRoad) && (next->subtype & kCellRoad)) return false;
    if (isWaterCell(next) && !water) return false;
    if (holdsBuilding(next)) return false;
    if (r.territoryCheck && !water && !hasBuildRights(r, next)) return false;
    if (!riverStepAllowed(x, y, d, m, bridge)) return false;
    if ((d & 1) && (sideBuildingBlocksDiagonal(cellAt(nx, y)) || sideBuildingBlocksDiagonal(cellAt(x, ny))) &&
        !(piece && (piece->directions & bit(d)) && (piece->directions & bit(prevDir))))
        return false;
    const TrackPiece* nextPiece = pieceOf(next);
    if (isRaisedCell(next) && !(pieceMask(nextPiece, ownMaskOnly) & axis)) return false;
    if (!isValidTrackShape(uint8_t(pieceMask(nextPiece, ownMaskOnly) | bit(back)), strict)) return false;
    // Station cells take no new direction: on either side the step must follow the axis of track
    // that is already there.
    if ((cell->flags & kCellStation) && !(piece && (piece->directions & axis))) return false;
    if ((next->flags & kCellStation) && !(nextPiece && (nextPiece->directions & axis))) return false;
    return true;
}

int64_t saturatingMul(int64_t a, int64_t b) {
    int64_t out;
    if (__builtin_mul_overflow(a, b, &out)) return std::numeric_limits<int64_t>::max();
    return out;
}

int64_t pieceCost(const RouteSearch& r, const TrackPiece* piece, int32_t needed) {
    if (!piece) return 10;
    if (!isOwnPiece(r, piece)) return 30;
    return (piece->directions & bit(needed)) ? 0 : 10;
}

// Straight towards the goal a step costs 20 along own track that already runs on through both
// cells, 40 over bare ground (10 for each cell) and 80 over another company's track (30 each). A
// change of direction adds 15.
int64_t buildStepCost(const RouteSearch& r, int32_t x, int32_t y, int32_t d, int32_t prevDir) {
    const int32_t nx = x + kStepX[d], ny = y + kStepY[d];
    int64_t cost = r.bearingCost[d];
    cost += pieceCost(r, pieceOf(cellAt(x, y)), opposite(d));
    cost += pieceCost(r, pieceOf(cellAt(nx, ny)), d);
    if (d != prevDir) cost += 15;
    if (g_worldOptions.computerPass > 0) {
        const MapCorner* here = cornerAt(x, y);
        const MapCorner* there = cornerAt(nx, ny);
        if (here && there) {
            // Up to 8 units of height difference cost nothing extra. Beyond that the factor is
            // diff squared over 64, which starts near 1: a difference of 16 multiplies the cost by
            // 256 / 64 = 4. The product is capped before the shift, so it cannot overflow.
            const int64_t diff = int64_t(here->height) - there->height;
            if (diff > 8 || diff < -8) cost = saturatingMul(cost, diff * diff) >> 6;
        }
    }
    return cost;
}

// Prices each direction by its angle to the straight line to the goal: half the angle plus 20,
// with angles above 100 stretched first and diagonals multiplied by 1.41. For a goal due east,
// bearing 90, direction 2 costs 20, 1 and 3 cost 59, 0 and 4 cost 65, and 6 costs 200.
void setBearingCosts(RouteSearch& r) {
    const double b = simAtan(double(r.startY - r.goalY) / (double(r.goalX - r.startX) + 0.01)) * 57.3;
    const int32_t bearing = int32_t(r.goalX >= r.startX ? 90 - b : 270 - b);
    for (int32_t d = 0; d < 8; ++d) {
        int32_t t = ((360 + 45 * d - bearing) % 360 + 360) % 360;
        if (t > 180) t = 360 - t;
        if (t >= 151)
            t = 2 * t;
        else if (t > 100)
            t = int32_t(t * 1.5);
        t = t / 2 + 20;
        if (d & 1) t = int32_t(t * 1.41);
        r.bearingCost[d] = t;
    }
}

// Limits a human company to building out from its network. While it has no track it may use any
// cell; later the cell must hold track and, unless free track building is on, have a piece of the
// company's own within two cells each way. findRouteFull asks this of both ends and is content
// when one passes.
bool canUseCell(uint32_t companyId, const CompanyRecord* company, int32_t x, int32_t y) {
    if (!companyId || !company || !isHumanCompany(company)) return true;
    if (freeBuildingOn() && freeBuildingTrackOn()) return true;
    if (company->trackCells == 0) return true;
    const MapCell* cell = cellAt(x, y);
    if (!cell) return true;
    if (!isTrackCell(cell)) return false;
    if (freeBuildingTrackOn()) return true;
    for (int32_t j = -2; j <= 2; ++j)
        for (int32_t i = -2; i <= 2; ++i) {
            const TrackPiece* piece = pieceOf(cellAt(x + i, y + j));
            if (piece && piece->owner == companyId) return true;
        }
    return false;
}

// The search box around start and goal; the safe margin keeps every step three cells off the edge.
void setBuildBox(RouteSearch& r, double distance) {
    // The box reaches 3 to 8 cells beyond the two ends: a distance of 4 gives 5, and 10 or more
    // gives 8.
    const int32_t m = std::min(int32_t(distance / 2 + 3), 8);
    r.safeMargin = std::min(r.startX, r.goalX) >= 7 && std::min(r.startY, r.goalY) >= 7 &&
                   std::max(r.startX, r.goalX) <= g_mapWidth - 8 &&
                   std::max(r.startY, r.goalY) <= g_mapHeight - 8;
    const int32_t lo = r.safeMargin ? 3 : 0;
    const int32_t hiX = r.safeMargin ? g_mapWidth - 4 : g_mapWidth - 1;
    const int32_t hiY = r.safeMargin ? g_mapHeight - 4 : g_mapHeight - 1;
    r.boxX0 = std::max(std::min(r.startX, r.goalX) - m, lo);
    r.boxY0 = std::max(std::min(r.startY, r.goalY) - m, lo);
    r.boxX1 = std::min(std::max(r.startX, r.goalX) + m, hiX);
    r.boxY1 = std::min(std::max(r.startY, r.goalY) + m, hiY);
}

bool legalEitherWay(const RouteSearch& r, int32_t x, int32_t y, int32_t d) {
    return stepAllowed(r, x, y, d, d, false, false, 0, 0) ||
           stepAllowed(r, x, y, opposite(d), opposite(d), false, false, 0, 0);
}

// Queues the cell beyond (x, y). Its kinds assume the line runs straight on through it in d, which
// holds because expandBuild refuses to turn on a cell with either kind set.
void pushBuildStep(RouteSearch& r, int32_t x, int32_t y, int32_t d, uint8_t pred, int64_t cost,
                   uint8_t bridge) {
    const int32_t nx = x + kStepX[d], ny = y + kStepY[d];
    pushRouteNode(r, nx, ny, opposite(d), pred, cost, bridge, waterKindAt(nx, ny, d));
}

void seedBuild(RouteSearch& r) {
    const int32_t x = r.startX, y = r.startY;
    const bool startHasTrack = pieceOf(cellAt(x, y)) != nullptr;
    if (r.startDir == kAnyDirection) {
        for (int32_t d = 0; d < 8; ++d) {
            const uint8_t k = bridgeKindAt(x, y, d), w = waterKindAt(x, y, d);
            // On bare ground a line cannot begin in the middle of a crossing. bridgeKindAt gives
            // 0, 1, 2, 4, 6 or 7, so this refuses 2 and 7, and a start on water.
            if (!startHasTrack && ((k && k != 1 && k != 4 && k != 6) || w == 2)) continue;
            if (!stepAllowed(r, x, y, d, d, true, false, k, w)) continue;
            const int32_t nx = x + kStepX[d], ny = y + kStepY[d];
            pushBuildStep(r, x, y, d, kNoPredecessor, buildStepCost(r, x, y, d, d) + 1,
                          bridgeKindAt(nx, ny, d));
        }
        return;
    }
    // A given start direction is an axis here, tried both ways. These seeds cost a flat 1, so
    // neither side is favoured by its bearing.
    for (const int32_t d : {opposite(r.startDir), r.startDir}) {
        const uint8_t k = bridgeKindAt(x, y, d), w = waterKindAt(x, y, d);
        if (!stepAllowed(r, x, y, d, d, true, false, k, w)) continue;
        pushBuildStep(r, x, y, d, kNoPredecessor, 1, bridgeKindAt(x + kStepX[d], y + kStepY[d], d));
    }
}

void expandBuild(RouteSearch& r, const RouteOpenEntry& e) {
    const int32_t a = e.backDir, t = opposite(a);
    auto turn = [&](int32_t d) {
        if (e.bridgeKind || e.waterKind) return;
        if (!stepAllowed(r, e.x, e.y, d, t, false, false, 0, 0)) return;
        // A turn may not lead onto a cell that would be part of a bridge, so the step onto a
        // bridge has to be a straight one.
        if (bridgeKindAt(e.x + kStepX[d], e.y + kStepY[d], d)) return;
        pushBuildStep(r, e.x, e.y, d, uint8_t(a), e.cost + buildStepCost(r, e.x, e.y, d, t), 0);
    };
    if (!r.straightOnly) turn((t + 7) & 7);
    if (stepAllowed(r, e.x, e.y, t, t, false, false, e.bridgeKind, e.waterKind)) {
        // A bridge once begun runs through its numbered parts; only where none is under way does
        // the ground ahead decide whether one begins.
        const uint8_t bridge =
            e.bridgeKind ? nextBridgeKind(e.bridgeKind) : bridgeKindAt(e.x + kStepX[t], e.y + kStepY[t], t);
        pushBuildStep(r, e.x, e.y, t, uint8_t(a), e.cost + buildStepCost(r, e.x, e.y, t, t), bridge);
    }
    if (r.straightOnly) return;
    turn((t + 1) & 7);
}

bool searchBuild(RouteSearch& r) {
    seedBuild(r);
    RouteOpenEntry e;
    while (r.s->open.pop(&e)) {
        if (e.cost > nodeAt(r, e.x, e.y).cost[e.backDir]) continue; // stale
        if (isGoalArrival(r, e)) {
            // The line must also be able to run straight on out of the goal cell under the strict
            // rules. An arrival that fails is dropped without being expanded, and one from another
            // direction may still succeed.
            if (stepAllowed(r, e.x, e.y, opposite(e.backDir), opposite(e.backDir), true, false, e.bridgeKind,
                            e.waterKind)) {
                r.foundDir = e.backDir;
                return true;
            }
            continue;
        }
        expandBuild(r, e);
    }
    return false;
}

// The new line's bridge and water kinds, recomputed along the path, and its shape and goal checks.
bool checkBuildPath(std::vector<PathCell>& cells) {
    uint8_t bridge = 0;
    std::vector<std::pair<uint32_t, bool>> seen; // cell index, crossing there
    seen.reserve(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        PathCell& c = cells[i];
        const uint8_t next = bridge ? nextBridgeKind(bridge) : 0;
        bridge = next ? next : bridgeKindAt(c.x, c.y, c.forward);
        uint8_t water = waterKindAt(c.x, c.y, c.forward);
        // Land after water ends a crossing only when the line came straight off that water; after
        // a turn it reached this cell from elsewhere.
        if (water == 3 && (i == 0 || cells[i - 1].forward != c.forward)) water = 0;
        c.bridgeKind = bridge;
        c.waterKind = water;
        const uint8_t mask =
            uint8_t(pieceMask(pieceOf(cellAt(c.x, c.y)), false) | bit(c.back) | bit(c.forward));
        if (!isValidTrackShape(mask, false)) return false;
        seen.emplace_back(uint32_t(c.y) * uint32_t(g_mapWidth) + c.x, bridge || water);
    }
    // The stable sort brings visits to one cell together in path order, so the test below sees the
    // earlier visit and refuses to pass again over its bridge or water crossing.
    std::stable_sort(seen.begin(), seen.end(),
                     [](const auto& p, const auto& q) { return p.first < q.first; });
    for (size_t i = 1; i < seen.size(); ++i)
        if (seen[i].first == seen[i - 1].first && seen[i - 1].second) return false;
    PathCell& goal = cells.back();
    const bool goalTrack = isTrackCell(cellAt(goal.x, goal.y));
    if ((goal.bridgeKind == 2 || goal.bridgeKind == 4) && !goalTrack) return false;
    if (goal.bridgeKind == 1 || goal.bridgeKind == 6) goal.bridgeKind = 0;
    if (goal.waterKind == 2 && !goalTrack) return false;
    if (goal.waterKind == 1) goal.waterKind = 0;
    return true;
}

void priceBuildPath(const RouteSearch& r, const RoutePath* ring, int32_t firstSlot, int32_t written,
                    double* outTotal, double* outSecond, uint32_t* outStepPrices) {
    double total = 0, second = 0;
    for (int32_t k = 0; k < written; ++k) {
        const int32_t slot = (firstSlot + k) % ring->capacity;
        const uint16_t flags = ring->flags[slot];
        double price = 0, extra = 0;
        trackCellPrice(r.companyId, ring->x[slot], ring->y[slot],
                       k + 1 < written ? ring->forwardDir[slot] : -1, k > 0 ? ring->backDir[slot] : -1,
                       (flags >> kPathBridgeShift) & 15, (flags >> kPathWaterShift) & 3, r.basePrice,
                       r.electricPrice, &price, &extra);
        total += price;
        second += extra;
        // The list holds unsigned prices, so a negative one is stored as 0 there while the totals
        // keep it.
        if (outStepPrices && k < kPathCellLimit) outStepPrices[k] = uint32_t(std::max(price, 0.0));
    }
    if (outTotal) *outTotal = total;
    if (outSecond) *outSecond = second;
}

bool isDirectionArgument(int32_t d) {
    return d == kAnyDirection || (d >= 0 && d < 8);
}

} // namespace

int32_t routeStepCost(uint32_t company, int32_t x, int32_t y, int32_t d, int32_t prevDir) {
    return runStepCost(pieceOf(cellAt(x, y)), company, d & 7, prevDir & 7);
}

// Returns whether a route was found; false also stands for bad arguments, missing rights, a line
// that is too long or one beyond the track allowance. On false neither the ring nor any output
// pointer has been written. In run mode the start direction is the side behind the train, in build
// mode an axis.
bool findRouteFull(int32_t x0, int32_t y0, int32_t x1, int32_t y1, RoutePath* path, int32_t copyLimit,
                   bool build, bool omitStart, int32_t* outCellCount, int32_t startDir, int32_t goalDir,
                   uint32_t company, double* outTotalPrice, double* outSecondPrice, bool startFree,
                   uint32_t* outStepPrices, bool electricOnly, bool avoidMarkedStations,
                   int32_t* outNewTrackCount) {
    const MapCell* start = cellAt(x0, y0);
    const MapCell* goal = cellAt(x1, y1);
    if (!start || !goal || !isDirectionArgument(startDir) || !isDirectionArgument(goalDir)) return false;
    if (path && !RoutePath::isSound(path)) return false;

    RouteSearch r;
    r.build = build;
    r.companyId = company;
    r.company = company ? getCompanyRecord(company) : nullptr;
    if (!r.company) r.companyId = 0;
    r.startX = x0, r.startY = y0, r.startDir = startDir;
    r.goalX = x1, r.goalY = y1, r.goalDir = goalDir;
    r.hasGoal = true;
    r.straightOnly = build && g_routeStraightOnly;
    if (build) {
        if (isWaterCell(start) || isWaterCell(goal) || holdsBuilding(start) || holdsBuilding(goal))
            return false;
        const double distance = std::sqrt(double(x1 - x0) * (x1 - x0) + double(y1 - y0) * (y1 - y0));
        // Bounds the search by cost: ends 10 cells apart give (10 + 5) x 240 = 3600, and nothing
        // dearer is queued.
        r.ceiling = int64_t((distance + 5) * 240);
        r.territoryCheck = r.company && !r.company->trackRightsEverywhere;
        if (r.territoryCheck && ((!isWaterCell(start) && !hasBuildRights(r, start)) ||
                                 (!isWaterCell(goal) && !hasBuildRights(r, goal))))
            return false;
        if (!canUseCell(r.companyId, r.company, x0, y0) && !canUseCell(r.companyId, r.company, x1, y1))
            return false;
        setBuildBox(r, distance);
        static constexpr int32_t kElectricBase[3] = {8000, 6000, 5000};
        const uint32_t territory = start->territory;
        r.basePrice = double(getEffectFactor(kEffectTrackPrice, r.companyId, 0, territory)) * 2000;
        r.electricPrice = double(getEffectFactor(kEffectElectrification, r.companyId, 0, territory)) *
                          kElectricBase[std::min<int32_t>(g_scenario.trackPriceChoice, 2)];
        setBearingCosts(r);
        if (r.startDir != kAnyDirection && !legalEitherWay(r, x0, y0, r.startDir)) r.startDir = kAnyDirection;
        if (r.goalDir != kAnyDirection && !legalEitherWay(r, x1, y1, r.goalDir)) r.goalDir = kAnyDirection;
    } else {
        r.avoidMarked =
            avoidMarkedStations && g_scenario.specialCargo && (!r.company || isHumanCompany(r.company));
        r.electricOnly = electricOnly;
        if (r.avoidMarked && isMarkedStationCell(goal)) return false;
        if (electricOnly && (!isElectrifiedCell(start) || !isElectrifiedCell(goal))) return false;
        r.territoryCheck = r.company && !r.company->trainRightsEverywhere;
        if (r.territoryCheck && (!hasRunRight(r, start) || !hasRunRight(r, goal))) return false;
        // Every step tests the box, so the whole map needs no margin.
        r.boxX1 = g_mapWidth - 1;
        r.boxY1 = g_mapHeight - 1;
    }
    if (g_routeObserver.company) g_routeObserver.pathCells = g_routeObserver.foreignCells = 0;

    ScratchLease lease;
    r.s = &*lease;
    if (!(build ? searchBuild(r) : searchRun(r))) return false;
    const bool wantsPrices = build && (outTotalPrice || outSecondPrice || outStepPrices);
    if (!path && !wantsPrices && !outCellCount && !outNewTrackCount && !g_routeObserver.company) return true;

    reconstructPath(r, startFree);
    std::vector<PathCell>& cells = r.s->cells;
    if (build) {
        // The new line's cells and prices are listed in blocks of a fixed size: a longer line fails.
        if (cells.size() > size_t(kPathCellLimit) || !checkBuildPath(cells)) return false;
    }
    const int32_t newTrack = countNewTrackCells(cells);
    // The allowance is tested only for callers that ask for the new-track count. A preview raises
    // its own flag and leaves the world's option alone.
    if (build && outNewTrackCount && trackLimitOn() && r.company && newTrack > r.company->trackAllowance) {
        if (g_routePreviewSearch)
            g_routeOverAllowance = true;
        else
            g_worldOptions.trackLimitReached = true;
        return false;
    }
    countForObserver(cells);
    if (outNewTrackCount) *outNewTrackCount = newTrack;
    // The start is left out of the ring and the cell count alone; the new-track count and the
    // observer have already included it.
    const size_t first = omitStart && !cells.empty() ? 1 : 0;
    if (outCellCount) *outCellCount = int32_t(cells.size() - first);
    if (!path && !wantsPrices) return true;

    RoutePath privateRing;
    RoutePath* ring = path ? path : &privateRing;
    const bool ringIsNew = !ring->allocated;
    if (ringIsNew)
        RoutePath::allocate(ring, build ? std::max<int32_t>(int32_t(cells.size()), 1) : kTrainPathSlots);
    int32_t firstSlot = -1;
    const int32_t written = fillRing(ring, cells, first, copyLimit, startFree, ringIsNew, !build, &firstSlot);
    // copyLimit also bounds the pricing: only written slots are priced, and with none the price
    // outputs stay as they were.
    if (build && written > 0)
        priceBuildPath(r, ring, firstSlot, written, outTotalPrice, outSecondPrice, outStepPrices);
    if (!path) freeRouteResult(&privateRing);
    return true;
}

// Asks only whether track joins the two cells, with no company and so no rights or foreign
// surcharge.
bool findRoute(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return findRouteFull(x1, y1, x2, y2, nullptr, 0, false, false, nullptr, kAnyDirection, kAnyDirection, 0,
                         nullptr, nullptr, false, nullptr, false, false, nullptr);
}

bool isTrackStepAllowed(int32_t x, int32_t y, int32_t dir, int32_t prevDir, bool strict, bool ownMaskOnly,
                        int32_t bridgeKind, int32_t waterKind) {
    return isTrackStepAllowedForCompany(0, x, y, dir, prevDir, strict, ownMaskOnly, bridgeKind, waterKind);
}

bool isTrackStepAllowedForCompany(uint32_t company, int32_t x, int32_t y, int32_t dir, int32_t prevDir,
                                  bool strict, bool ownMaskOnly, int32_t bridgeKind, int32_t waterKind) {
    RouteSearch r; // a context of its own: a search running around this test keeps its own
    r.company = company ? getCompanyRecord(company) : nullptr;
    r.companyId = r.company ? company : 0;
    r.territoryCheck = r.company && !r.company->trackRightsEverywhere;
    return stepAllowed(r, x, y, dir, prevDir, strict, ownMaskOnly, uint8_t(bridgeKind & 15),
                       uint8_t(waterKind & 3));
}

int32_t bridgeKind(int32_t x, int32_t y, int32_t dir) {
    return cellAt(x, y) ? bridgeKindAt(x, y, dir & 7) : 0;
}
int32_t waterCrossingKind(int32_t x, int32_t y, int32_t dir) {
    return waterKindAt(x, y, dir & 7);
}
int32_t cellRiverDirections(int32_t x, int32_t y) {
    return riverDirections(x, y);
}
bool canCompanyUseCell(uint32_t company, int32_t x, int32_t y) {
    return canUseCell(company, company ? getCompanyRecord(company) : nullptr, x, y);
}
int32_t routeBuildStepCost(uint32_t company, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x,
                           int32_t y, int32_t d, int32_t prevDir) {
    RouteSearch r;
    r.company = company ? getCompanyRecord(company) : nullptr;
    r.companyId = r.company ? company : 0;
    r.startX = x0, r.startY = y0, r.goalX = x1, r.goalY = y1;
    setBearingCosts(r);
    // A capped cost is far beyond 32 bits even after the shift, so it is clamped to fit the return
    // type.
    return int32_t(std::min<int64_t>(buildStepCost(r, x, y, d & 7, prevDir & 7), INT32_MAX));
}
bool g_routeStraightOnly = false;
bool g_routePreviewSearch = false;
// findRouteFull sets this and never clears it; resetRouteSearchState does.
bool g_routeOverAllowance = false;

void resetRouteSearchState() {
    g_routePreviewSearch = g_routeOverAllowance = false;
    g_scratchPool.clear();
    g_routeObserver = RouteObserver{};
    g_routeStraightOnly = false;
}
