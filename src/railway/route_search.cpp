#include "railway/route_search.h"

#include "core/map_grid.h"
#include "core/world.h"
#include "core/world_tables.h"
#include "railway/route_open_list.h"

#include <algorithm>
#include <memory>
#include <vector>

RouteObserver g_routeObserver;

namespace {

constexpr int8_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int8_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr uint8_t kNoPredecessor = 0xFF;
constexpr int64_t kStartCost = 1; // of the start cell itself, seeded with a given start direction
constexpr int32_t kWaterTerrainType = 18;
constexpr uint8_t kTrackElectrified = 0x10; // TrackPiece flags35
constexpr uint8_t kCellStation = 0x02;      // MapCell flags6
constexpr uint8_t kCellTrack = 0x20;        // MapCell content
constexpr uint8_t kRunRight = 0x01;         // CompanyTerritoryBlock access

int32_t opposite(int32_t d) {
    return (d + 4) & 7;
}

// One cell reached: the best cost and the predecessor's arrival direction per arrival direction.
// Ids are 32-bit, so a search over any map size never wraps.
struct RouteNode {
    int64_t cost[8];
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

// Until the map view's tile table lands, the tile number stands for the terrain type, as it does for
// the world file.
bool isWaterCell(const MapCell* cell) {
    return cellTerrainType(cell) == kWaterTerrainType;
}

bool isHumanCompany(const Company* company) {
    const Player* chairman = getPlayer(company->controllingPlayer);
    return chairman && chairman->human;
}

bool isMarkedStationCell(const MapCell* cell) {
    if (!(cell->flags6 & kCellStation)) return false;
    const CellObject* link = findCellObject(cell, kCellObjectStation);
    const Station* station = link ? getStation(link->id) : nullptr;
    return station && station->passageMark;
}

bool isElectrifiedCell(const MapCell* cell) {
    const TrackPiece* piece = pieceOf(cell);
    return piece && (piece->flags35 & kTrackElectrified);
}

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
    const Company* company = nullptr;
    bool territoryCheck = false;
    bool electricOnly = false;
    bool avoidMarked = false;
    bool straightOnly = false;
    int32_t startX = 0, startY = 0, startDir = kAnyDirection;
    int32_t goalX = 0, goalY = 0, goalDir = kAnyDirection;
    int32_t boxX0 = 0, boxY0 = 0, boxX1 = -1, boxY1 = -1;
    int64_t ceiling = kRunCostCeiling;
    uint8_t foundDir = 0;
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

inline RouteNode& nodeAt(RouteSearch& r, int32_t x, int32_t y) {
    const uint32_t cell = uint32_t(y) * uint32_t(g_mapWidth) + uint32_t(x);
    uint32_t id = r.s->nodeOf[cell];
    if (!id) id = addNode(r, cell);
    return r.s->nodes[id - 1];
}

// Records the arrival unless the cell already holds it as cheaply (the first of equal costs stays),
// and queues it.
void pushRouteNode(RouteSearch& r, int32_t x, int32_t y, int32_t backDir, uint8_t predDir, int64_t cost) {
    if (x < r.boxX0 || x > r.boxX1 || y < r.boxY0 || y > r.boxY1 || cost > r.ceiling) return;
    RouteNode& node = nodeAt(r, x, y);
    const uint8_t bit = uint8_t(1u << backDir);
    if ((node.reached & bit) && node.cost[backDir] <= cost) return;
    node.reached |= bit;
    node.cost[backDir] = cost;
    node.pred[backDir] = predDir;
    r.s->open.push(RouteOpenEntry{cost, 0, uint16_t(x), uint16_t(y), uint8_t(backDir), 0, 0});
}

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
    if (r.electricOnly && !(piece && (piece->flags35 & kTrackElectrified))) return false;
    if (r.territoryCheck && !hasRunRight(r, cell)) return false;
    const bool start = e.x == r.startX && e.y == r.startY && e.cost == kStartCost;
    return !(r.avoidMarked && !start && isMarkedStationCell(cell));
}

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

bool isGoalArrival(const RouteSearch& r, const RouteOpenEntry& e) {
    if (e.x != r.goalX || e.y != r.goalY) return false;
    return r.goalDir == kAnyDirection || e.backDir == r.goalDir || e.backDir == opposite(r.goalDir);
}

bool searchRun(RouteSearch& r) {
    seedRun(r);
    RouteOpenEntry e;
    while (r.s->open.pop(&e)) {
        if (e.cost > nodeAt(r, e.x, e.y).cost[e.backDir]) continue; // bettered since it was queued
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
void fillRing(RoutePath* ring, const std::vector<PathCell>& cells, size_t first, int32_t copyLimit,
              bool startFree, bool ringIsNew) {
    const int32_t budget = std::min(copyLimit, RoutePath::freeSlots(ring));
    int32_t written = 0, firstSlot = -1;
    for (size_t i = first; i < cells.size() && written < budget; ++i) {
        const PathCell& c = cells[i];
        const int32_t slot = RoutePath::append(ring, c.x, c.y, c.back, c.forward, slotFlags(c));
        if (firstSlot < 0) firstSlot = slot;
        ++written;
        if (ring->count < 2 || i + 1 >= cells.size()) continue;
        const int32_t before = RoutePath::previousSlot(ring, slot);
        if (ring->x[before] != cells[i + 1].x || ring->y[before] != cells[i + 1].y) continue;
        ring->flags[slot] |= kPathSlotTurn;
        ring->forwardDir[slot] = uint8_t(opposite(ring->forwardDir[slot]));
        if (written < budget) {
            RoutePath::append(ring, c.x, c.y, uint8_t(opposite(c.back)), c.forward, slotFlags(c));
            ++written;
        }
    }
    if (firstSlot < 0) return;
    ring->flags[ring->head] |= kPathSlotTurn | kPathSlotBound;
    if (startFree) ring->flags[firstSlot] |= kPathSlotBound;
    if (ringIsNew) {
        ring->backDir[firstSlot] = uint8_t(opposite(ring->forwardDir[firstSlot]));
        ring->flags[firstSlot] |= kPathSlotTurn;
    }
}

bool isDirectionArgument(int32_t d) {
    return d == kAnyDirection || (d >= 0 && d < 8);
}

} // namespace

int32_t routeStepCost(uint32_t company, int32_t x, int32_t y, int32_t d, int32_t prevDir) {
    return runStepCost(pieceOf(cellAt(x, y)), company, d & 7, prevDir & 7);
}

bool findRouteFull(int32_t x0, int32_t y0, int32_t x1, int32_t y1, RoutePath* path, int32_t copyLimit,
                   bool build, bool omitStart, int32_t* outCellCount, int32_t startDir, int32_t goalDir,
                   uint32_t company, double*, double*, bool startFree, uint32_t*, bool electricOnly,
                   bool avoidMarkedStations, int32_t* outNewTrackCount) {
    if (build) return false; // laying new track is searched by the track layer's costs, still to come
    const MapCell* start = cellAt(x0, y0);
    const MapCell* goal = cellAt(x1, y1);
    if (!start || !goal || !isDirectionArgument(startDir) || !isDirectionArgument(goalDir)) return false;
    if (path && !RoutePath::isSound(path)) return false;

    RouteSearch r;
    r.companyId = company;
    r.company = company ? getCompany(company) : nullptr;
    if (!r.company) r.companyId = 0;
    r.avoidMarked =
        avoidMarkedStations && g_worldOptions.specialCargoRule && (!r.company || isHumanCompany(r.company));
    r.electricOnly = electricOnly;
    r.startX = x0, r.startY = y0, r.startDir = startDir;
    r.goalX = x1, r.goalY = y1, r.goalDir = goalDir;
    if (r.avoidMarked && isMarkedStationCell(goal)) return false;
    if (electricOnly && (!isElectrifiedCell(start) || !isElectrifiedCell(goal))) return false;
    r.territoryCheck = r.company && !r.company->trainRightsEverywhere;
    if (r.territoryCheck && (!hasRunRight(r, start) || !hasRunRight(r, goal))) return false;
    // Every step tests the box, so the whole map needs no margin.
    r.boxX1 = g_mapWidth - 1;
    r.boxY1 = g_mapHeight - 1;
    if (g_routeObserver.company) g_routeObserver.pathCells = g_routeObserver.foreignCells = 0;

    ScratchLease lease;
    r.s = &*lease;
    if (!searchRun(r)) return false;
    if (!path && !outCellCount && !outNewTrackCount && !g_routeObserver.company) return true;

    reconstructPath(r, startFree);
    const std::vector<PathCell>& cells = r.s->cells;
    countForObserver(cells);
    if (outNewTrackCount) *outNewTrackCount = countNewTrackCells(cells);
    const size_t first = omitStart && !cells.empty() ? 1 : 0;
    if (outCellCount) *outCellCount = int32_t(cells.size() - first);
    if (!path) return true;
    const bool ringIsNew = !path->allocated;
    if (ringIsNew) RoutePath::allocate(path, kTrainPathSlots);
    fillRing(path, cells, first, copyLimit, startFree, ringIsNew);
    return true;
}

bool findRoute(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return findRouteFull(x1, y1, x2, y2, nullptr, 0, false, false, nullptr, kAnyDirection, kAnyDirection, 0,
                         nullptr, nullptr, false, nullptr, false, false, nullptr);
}

void resetRouteSearchState() {
    g_scratchPool.clear();
    g_routeObserver = RouteObserver{};
}
