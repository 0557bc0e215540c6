#include "world/map_grid.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "world/tables/fixed_tables.h"
#include "world/track_options.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_layer_hooks.h"
#include "world/world_tables.h"

int32_t g_mapWidth;
int32_t g_mapHeight;
MapCell* g_mapCells;
MapCorner* g_mapCorners;
// The railway sets and resets these (track_laying.cpp, bulldozing.cpp); the cells' track code reads
// and adds to them.
TrackOptions g_trackOptions = kStandingTrackOptions;
int32_t g_bulldozeTotal;

MapCorner* cornerAt(int32_t x, int32_t y) {
    if (!g_mapCorners || x < 0 || y < 0 || x > g_mapWidth || y > g_mapHeight) return nullptr;
    return g_mapCorners + (static_cast<int64_t>(y) * (g_mapWidth + 1) + x);
}

namespace {

// Lists loaded from a file may hold a cycle or a dead link; no walk takes more steps than there are
// slots, and a dead link ends the list.
uint32_t walkLimit() {
    return g_cellObjectTable ? g_cellObjectTable->capacity : 0;
}

CellObject* liveLink(uint32_t id) {
    return isLiveRecord(g_cellObjectTable, id) ? getCellObject(id) : nullptr;
}

// The id of the first link of the list from `head` (a cell's) that `match` takes, 0 when none; `prev`,
// when given, gets the link before it (0 at the head). The table need not be the world's yet (a load's
// staged one).
template <typename Match>
uint32_t findLink(const RecordTable* objects, uint32_t head, Match match, uint32_t* prev = nullptr) {
    uint32_t before = 0;
    for (uint32_t cur = head, steps = objects ? objects->capacity : 0; cur != 0 && steps-- > 0;) {
        if (!isLiveRecord(objects, cur)) return 0;
        const CellObject& link = *reinterpret_cast<const CellObject*>(objects->at(cur));
        if (match(cur, link)) {
            if (prev) *prev = before;
            return cur;
        }
        before = cur;
        cur = link.next;
    }
    return 0;
}

auto ofKind(uint8_t kind) {
    return [kind](uint32_t, const CellObject& link) { return link.kind == kind; };
}

// Unlinks the first link that matches, frees it and returns true.
template <typename Match> bool unlinkFirst(MapCell* cell, Match match) {
    uint32_t prev = 0;
    const uint32_t cur = findLink(g_cellObjectTable, cell->objectHead, match, &prev);
    if (!cur) return false;
    const uint16_t next = getCellObject(cur)->next;
    if (prev)
        getCellObject(prev)->next = next;
    else
        cell->objectHead = next;
    g_cellObjectTable->remove(cur);
    refreshBuildingFlag(cell);
    return true;
}

CompanyRecord* liveCompany(uint32_t id) {
    return isLiveRecord(g_companyTable, id) ? getCompanyRecord(id) : nullptr;
}

// Moves every track tally of a piece's owner, its territory and the world by the given amounts.
void adjustTallies(uint32_t owner, uint8_t territory, int pieces, int single, int dbl, int electric) {
    if (CompanyRecord* company = liveCompany(owner)) {
        company->trackCells += pieces;
        company->singleTrackCells += single;
        company->doubleTrackCells += dbl;
        company->electricTrackCells += electric;
        if (territory < 32) company->territories[territory].trackCells += pieces;
        markRecord(RecordKind::CompanyFigures, owner);
    }
    if (isLiveRecord(g_territoryTable, territory)) getTerritoryRecord(territory)->trackPieces += pieces;
    g_gameState.worldTrackCells += pieces;
    g_gameState.worldSingleTrack += single;
    g_gameState.worldDoubleTrack += dbl;
    g_gameState.worldElectricTrack += electric;
}

TrackPiece* pieceOf(const MapCell* cell) {
    return isLiveRecord(g_trackPieceTable, cell->trackPiece) ? getTrackPiece(cell->trackPiece) : nullptr;
}

bool isStructureKind(int32_t kind) {
    return kind == 2 || kind == 4 || kind == 7;
}

void setBit(uint8_t& byte, uint8_t bit, bool on) {
    byte = on ? (byte | bit) : (byte & ~bit);
}

uint16_t addPiece(const TrackPiece& piece) {
    if (!g_trackPieceTable) return 0;
    return static_cast<uint16_t>(g_trackPieceTable->add(&piece));
}

void dropPiece(MapCell* cell) {
    deleteTrackPiece(cell->trackPiece);
    cell->trackPiece = 0;
    cell->content &= ~kCellRaised;
    cell->subtype &= ~kCellRaisedCrossing;
}

} // namespace

void refreshBuildingFlag(MapCell* cell) {
    setBit(cell->content, 0x10, findCellObject(cell, kCellObjectBuilding) != nullptr);
}

CellObject* findCellObject(const MapCell* cell, uint8_t kind) {
    return getCellObject(findLink(g_cellObjectTable, cell->objectHead, ofKind(kind)));
}

bool hasCellObject(const MapCell* cell, uint8_t kind, uint32_t id) {
    return findLink(g_cellObjectTable, cell->objectHead, [&](uint32_t, const CellObject& link) {
               return link.kind == kind && link.id == id;
           }) != 0;
}

uint32_t insertCellObject(MapCell* cell, uint8_t kind, uint32_t id) {
    if (!g_cellObjectTable) return 0;
    CellObject fresh{kind, id, 0};
    // Adding may move the table's storage, so the list is walked afterwards.
    uint32_t newId = g_cellObjectTable->add(&fresh);
    if (newId == 0) return 0;
    uint32_t prev = 0, cur = cell->objectHead, steps = walkLimit();
    while (cur != 0 && steps-- > 0) {
        CellObject* link = liveLink(cur);
        if (!link || link->kind < kind) break;
        prev = cur;
        cur = link->next;
    }
    getCellObject(newId)->next = static_cast<uint16_t>(cur);
    if (prev)
        getCellObject(prev)->next = static_cast<uint16_t>(newId);
    else
        cell->objectHead = static_cast<uint16_t>(newId);
    if (kind == kCellObjectBuilding) cell->content |= kCellBuilding;
    return newId;
}

void removeCellObject(MapCell* cell, uint8_t kind, uint32_t id) {
    unlinkFirst(cell, [&](uint32_t, const CellObject& link) { return link.kind == kind && link.id == id; });
}

void removeCellObjectById(MapCell* cell, uint32_t linkId) {
    unlinkFirst(cell, [&](uint32_t cur, const CellObject&) { return cur == linkId; });
}

void removeCellObjectEverywhere(uint8_t kind, uint32_t id) {
    if (g_worldTearingDown) return; // the grid and every cell object go as a whole
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x)
            removeCellObject(cellAt(x, y), kind, id);
}

void removeCellObjectsOfKind(MapCell* cell, uint8_t kind) {
    for (;;) {
        CellObject* link = findCellObject(cell, kind);
        if (!link) break;
        uint32_t id = link->id;
        removeCellObject(cell, kind, id);
        if (id != 0) removeCellObjectEverywhere(kind, id);
    }
    refreshBuildingFlag(cell);
}

// The cell's draw list belongs to the map view; until it keeps one no cell holds draw kinds 4 or 5.
bool MapCell::isBlocked(const MapCell* cell) {
    return (cell->content & kCellRaised) || (cell->subtype & kCellRaisedCrossing);
}

bool MapCell::isTrackReserved(const MapCell* cell) {
    const TrackPiece* piece = pieceOf(cell);
    return piece && piece->reservations != 0;
}

int32_t MapCell::contentSubtype(const MapCell* cell) {
    switch (cell->content & kCellKindMask) {
    case 0:
        return 0;
    case 1:
    case 2:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
        return cell->subtype & kCellSubtypeMask;
    default:
        return 1;
    }
}

int32_t MapCell::mustTrainWait(MapCell* cell, uint32_t trainId, int32_t a, int32_t b, bool testOnly) {
    const TrackPiece* piece = pieceOf(cell);
    const int32_t lane = piece && (piece->flags & kTrackDouble) ? kDoubleTrackLane[a & 7] : 0;
    return testRightOfWay(cell, lane, trainId, a, b, testOnly);
}

int32_t MapCell::testRightOfWay(MapCell* cell, int32_t, uint32_t trainId, int32_t a, int32_t b,
                                bool testOnly) {
    TrackPiece* piece = pieceOf(cell);
    if (!piece) return 0;
    const TrainRecord* entering = isLiveRecord(g_trainTable, trainId) ? getTrainRecord(trainId) : nullptr;
    const int32_t r = entering ? entering->priority : 0;
    const bool isDouble = piece->flags & kTrackDouble;
    for (int s = 0; s < (isDouble ? 2 : 1); ++s) {
        uint32_t occupantId = piece->slotTrain[s];
        if (occupantId == 0 || occupantId == trainId) continue;
        // A stale id left in a slot blocks nobody.
        if (!isLiveRecord(g_trainTable, occupantId)) continue;
        if (isDouble) {
            int32_t d = piece->slotDirection[s];
            int32_t t = ((d - b) % 8 + 8) % 8;
            if (t != 0 && t != 1 && t != 7) {
                uint8_t own = static_cast<uint8_t>((1u << (a & 7)) | (1u << (b & 7)));
                if ((piece->directions & ~own) == 0) continue;
                int32_t e = 2 * piece->slotEntry[s], f = 2 * d + 1, g = 2 * a, k = 2 * b + 1;
                int32_t lo = e < f ? e : f, hi = e < f ? f : e;
                bool gInside = lo < g && g < hi, kInside = lo < k && k < hi;
                if (gInside == kInside) continue;
            }
        }
        TrainRecord* occupant = getTrainRecord(occupantId);
        if (r - 1 < 1 || occupant->priority > r - 1) return 1;
        if (const auto setState = g_worldLayerHooks.setTrainState; !testOnly && setState)
            setState(occupant, 1, 1, 1);
    }
    return 0;
}

void MapCell::setTrackFlag(MapCell* cell, int32_t) {
    TrackPiece* piece = pieceOf(cell);
    if (!piece || (piece->flags & kTrackDouble)) return;
    if ((cell->subtype & kCellRaisedCrossing) || ((cell->content & kCellRaised) && piece->structureType == 1))
        return;
    if (CompanyRecord* company = liveCompany(piece->owner)) {
        company->doubleTrackCells += 1;
        company->singleTrackCells -= 1;
        markRecord(RecordKind::CompanyFigures, company->id);
    }
    g_gameState.worldDoubleTrack += 1;
    g_gameState.worldSingleTrack -= 1;
    piece->flags |= kTrackDouble;
}

void MapCell::setTrackMask(MapCell* cell, uint8_t bits, uint32_t owner, bool count) {
    TrackPiece* piece = pieceOf(cell);
    g_gameState.validateRoutes = 1; // waypoints may have lost their track
    if (bits != 0) {
        if (!piece) {
            addTrackPiece(cell, bits, 0, false, owner, count);
        } else {
            piece->directions = bits;
            cell->content |= kCellTrack;
        }
        return;
    }
    if (!piece) return;
    if (count && piece->owner != 0) {
        const bool dbl = piece->flags & kTrackDouble;
        adjustTallies(piece->owner, cell->territory, -1, dbl ? 0 : -1, dbl ? -1 : 0,
                      (piece->flags & kTrackElectrified) ? -1 : 0);
    }
    const int32_t cost = piece->costUnits * 8;
    if (piece->secondMask) {
        piece->directions = 0;
        if (!(piece->waterFlags & (kTrackPreviewWater | kTrackWater))) cell->subtype &= ~kCellRaisedCrossing;
        if (piece->structureType && !(piece->flags & kTrackFromSecondMask)) {
            piece->structureType = 0;
            cell->content &= ~kCellRaised;
        }
    } else {
        dropPiece(cell);
    }
    g_bulldozeTotal += cost;
    cell->content &= ~kCellTrack;
}

void MapCell::addTrackBits(MapCell* cell, uint8_t bits) {
    TrackPiece* piece = pieceOf(cell);
    if (bits != 0) {
        if (!piece) {
            setTrackRecord(cell, bits, 0, false);
        } else {
            piece->secondMask |= bits;
            cell->flags |= kCellPreviewTrack;
        }
        return;
    }
    if (piece && piece->directions == 0) {
        dropPiece(cell);
    } else if (piece) {
        if (!(piece->waterFlags & kTrackWater)) cell->subtype &= ~kCellRaisedCrossing;
        piece->waterFlags &= ~kTrackPreviewWater;
        piece->secondMask = 0;
        if (piece->structureType && (piece->flags & kTrackFromSecondMask)) {
            piece->structureType = 0;
            cell->content &= ~kCellRaised;
        }
    }
    cell->flags &= ~kCellPreviewTrack;
}

void MapCell::addTrackPiece(MapCell* cell, uint8_t bits, int32_t kind, bool extra, uint32_t owner,
                            bool count) {
    const bool electrify = g_trackOptions.electrify != 0;
    TrackPiece* piece = pieceOf(cell);
    if (!piece) {
        TrackPiece fresh{};
        fresh.directions = bits;
        fresh.owner = static_cast<uint8_t>(owner);
        setBit(fresh.waterFlags, kTrackWater, extra);
        setBit(fresh.flags, kTrackElectrified, electrify);
        if (kind != 0) {
            fresh.structureType = g_trackOptions.bridgeType;
            if (fresh.structureType == 1) fresh.flags &= ~kTrackDouble;
            setBit(fresh.flags, kTrackRaisedLayout, isStructureKind(kind));
            cell->content |= kCellRaised;
        }
        uint16_t id = addPiece(fresh);
        if (id == 0) return;
        // Counted only once the piece exists, and only for an owner, as the removal uncounts them.
        if (count && owner != 0) adjustTallies(owner, cell->territory, 1, 1, 0, electrify ? 1 : 0);
        cell->trackPiece = id;
        cell->content |= kCellTrack;
        return;
    }
    piece->directions |= bits;
    if (electrify && !(piece->flags & kTrackElectrified)) {
        piece->flags |= kTrackElectrified;
        if (count && piece->owner != 0) adjustTallies(piece->owner, 0xFF, 0, 0, 0, 1);
    }
    if (kind != 0) {
        piece->structureType = g_trackOptions.bridgeType;
        if (piece->structureType == 1) piece->flags &= ~kTrackDouble;
        piece->flags &= ~kTrackFromSecondMask;
        setBit(piece->flags, kTrackRaisedLayout, isStructureKind(kind));
        cell->content |= kCellRaised;
    }
    setBit(piece->waterFlags, kTrackWater, extra);
    cell->content |= kCellTrack;
}

void MapCell::setTrackRecord(MapCell* cell, uint8_t bits, int32_t kind, bool extra) {
    TrackPiece* piece = pieceOf(cell);
    if (!piece) {
        TrackPiece fresh{};
        fresh.secondMask = bits;
        setBit(fresh.waterFlags, kTrackPreviewWater, extra);
        if (kind != 0) {
            fresh.structureType = g_trackOptions.bridgeType;
            if (fresh.structureType == 1) fresh.flags &= ~kTrackDouble;
            fresh.flags |= kTrackFromSecondMask;
            setBit(fresh.flags, kTrackRaisedLayout, isStructureKind(kind));
            cell->content |= kCellRaised;
        }
        uint16_t id = addPiece(fresh);
        if (id == 0) return;
        cell->trackPiece = id;
        cell->flags |= kCellPreviewTrack;
        return;
    }
    piece->secondMask |= bits;
    if (kind != 0 && !(cell->content & kCellRaised)) {
        piece->structureType = g_trackOptions.bridgeType;
        // The preview path clears the preview-double bit where the laying path clears double track.
        if (piece->structureType == 1) piece->flags &= ~kTrackPreviewDouble;
        piece->flags |= kTrackFromSecondMask;
        setBit(piece->flags, kTrackRaisedLayout, isStructureKind(kind));
        cell->content |= kCellRaised;
    }
    setBit(piece->waterFlags, kTrackPreviewWater, extra);
    cell->flags |= kCellPreviewTrack;
}

bool clipRectToMap(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, g_mapWidth - 1);
    y1 = std::min(y1, g_mapHeight - 1);
    return x0 <= x1 && y0 <= y1;
}

namespace {
// Per tile number: bit 0 a type that never carries decoration, bit 1 base ground (bare unless its
// content is kind 4). The tables never change, so a whole-map pass reads one byte per cell.
enum : uint8_t { kBareTile = 1, kBaseGroundTile = 2 };
const uint8_t* bareTileBits() {
    static const auto bits = [] {
        const TerrainTables& tables = terrainTables();
        constexpr uint32_t kBareTypes = 1u << kWaterType | 1u << 9 | 1u << 10 | 1u << 11;
        std::array<uint8_t, 1024> b{};
        for (int32_t tile = 0; tile < 1024; ++tile) {
            const int32_t type = tileTerrainType(tables, tile);
            b[size_t(tile)] =
                uint8_t(((kBareTypes >> type) & 1) | (type == kBaseGroundType ? kBaseGroundTile : 0));
        }
        return b;
    }();
    return bits.data();
}
} // namespace

namespace {
// A cell's first eight bytes as one word (tile, content, subtype, object list, flags, the track piece's
// low byte): the decoration pass reads and writes them so, from the grid or straight from a file.
constexpr int kContentShift = 16, kSubtypeShift = 24, kObjectShift = 32, kFlagsShift = 48,
              kTrackLowShift = 56;
static_assert(std::endian::native == std::endian::little);
static_assert(offsetof(MapCell, content) * 8 == kContentShift &&
              offsetof(MapCell, subtype) * 8 == kSubtypeShift &&
              offsetof(MapCell, objectHead) * 8 == kObjectShift &&
              offsetof(MapCell, flags) * 8 == kFlagsShift &&
              offsetof(MapCell, trackPiece) * 8 == kTrackLowShift);

// What a cell's decoration bits are, by its tile's two bits, content kind, a cleared subtype and track or
// river: the bits of its word it keeps (a kind whose subtype is gone is cleared) and the flags it gets
// without a building, and whether a building in its object list takes the decoration away. One look-up
// a cell, no branch on its terrain.
struct DecorationStep {
    uint64_t keep, set;
    bool buildingMatters;
};
const DecorationStep* decorationSteps() {
    static const auto steps = [] {
        // Content kinds 1, 2 and 4-9 are cleared with their subtype.
        constexpr uint32_t kKindsWithSubtype = 0x3F6;
        constexpr uint64_t kDecorationFlags = uint64_t(kCellNoDecoration | kCellDecorated) << kFlagsShift;
        std::array<DecorationStep, 256> table{};
        for (uint32_t key = 0; key < 256; ++key) {
            const uint32_t bits = key & 3, kind = (key >> 2) & 15;
            const bool noSubtype = key & 64, trackOrRiver = key & 128;
            const bool none = (bits & kBareTile) || ((bits & kBaseGroundTile) && kind != 4) || trackOrRiver;
            const bool drop = ((kKindsWithSubtype >> kind) & 1) && noSubtype;
            const bool has = !none && kind != 0 && !drop;
            const uint64_t dropped = drop ? uint64_t(kCellKindMask) << kContentShift : 0;
            const uint8_t flags = none ? kCellNoDecoration : has ? kCellDecorated : 0;
            table[key] = {~(kDecorationFlags | dropped), uint64_t(flags) << kFlagsShift, !none && kind < 10};
        }
        return table;
    }();
    return steps.data();
}

// A cell's word with its decoration bits set; `high` is the byte after it (the track piece's high byte).
struct CellDecoration {
    const uint8_t* tileBits = bareTileBits();
    const DecorationStep* steps = decorationSteps();
    const RecordTable* objects;
    uint64_t operator()(uint64_t word, uint8_t high) const {
        const uint32_t tile = uint32_t(word) & 0xFFFF;
        const uint32_t key = tileBits[tile >> 6] |
                             (uint32_t(word >> (kContentShift - 2)) & kCellKindMask << 2) |
                             uint32_t((uint32_t(word >> kSubtypeShift) & kCellSubtypeMask) == 0) << 6 |
                             uint32_t(((word >> kTrackLowShift) | high | (tile & kTileRiver)) != 0) << 7;
        const DecorationStep& step = steps[key];
        const uint32_t head = uint32_t(word >> kObjectShift) & 0xFFFF;
        const bool building =
            step.buildingMatters && head != 0 && findLink(objects, head, ofKind(kCellObjectBuilding));
        if (building) [[unlikely]]
            return (word & step.keep) | uint64_t(kCellNoDecoration) << kFlagsShift;
        return (word & step.keep) | step.set;
    }
};

void setRowDecoration(int32_t y, int32_t x0, int32_t x1, const RecordTable* objects) {
    // Locals throughout: every byte written to a cell might alias a global, so none is read in the loop.
    const CellDecoration decoration{.objects = objects};
    uint8_t* const row = reinterpret_cast<uint8_t*>(g_mapCells + int64_t(y) * g_mapWidth);
    for (int32_t x = x0; x <= x1; ++x) {
        uint8_t* const c = row + size_t(x) * sizeof(MapCell);
        uint64_t word;
        std::memcpy(&word, c, 8);
        word = decoration(word, c[8]);
        std::memcpy(c, &word, 8);
    }
}
} // namespace

void fillRowFromSavedCells(int32_t y, const uint8_t* from, uint8_t keptFlags, const RecordTable* decorateWith,
                           uint8_t* flagsOut) {
    static_assert(kSavedCellBytes == 10 && sizeof(MapCell) == 15);
    const int32_t w = g_mapWidth;
    uint8_t* out = reinterpret_cast<uint8_t*>(g_mapCells + int64_t(y) * w);
    const uint64_t kept = ~(uint64_t(uint8_t(~keptFlags)) << kFlagsShift);
    const CellDecoration decoration{.objects = decorateWith};
    // Each cell is read as two words and written as two: the second carries the saved bytes 8 and 9 and
    // the run-time ones, 0, and reaches one byte into the next cell, written after it. The grid's last
    // cell is written short.
    auto cell = [&](int32_t x, size_t secondBytes) {
        uint64_t word, tail = 0;
        std::memcpy(&word, from, 8);
        std::memcpy(&tail, from + 8, 2);
        word &= kept;
        if (decorateWith) {
            word = decoration(word, uint8_t(tail));
            flagsOut[x] = uint8_t(word >> kFlagsShift);
        }
        std::memcpy(out, &word, 8);
        std::memcpy(out + 8, &tail, secondBytes);
        from += kSavedCellBytes, out += sizeof(MapCell);
    };
    const bool lastRow = y == g_mapHeight - 1;
    const int32_t whole = lastRow ? w - 1 : w;
    for (int32_t x = 0; x < whole; ++x)
        cell(x, 8);
    if (lastRow && w > 0) cell(w - 1, sizeof(MapCell) - 8);
}

void setRowDecorationEdges(int32_t y, int32_t x0, int32_t x1, const uint8_t* above, const uint8_t* here,
                           const uint8_t* below) {
    using Bytes = uint8_t __attribute__((vector_size(kDecorationFlagsBlock)));
    auto at = [](const uint8_t* p) {
        Bytes v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    constexpr uint8_t kNone = kCellNoDecoration, kDecorated = kCellDecorated, kEdge = kCellDecorationEdge;
    // The map's outer ring and its second row are edges throughout; the columns past the map's sides read
    // as cells without decoration, so its first and last cells are edges too.
    const bool rowEdge = y <= 1 || y == g_mapHeight - 1;
    MapCell* const row = g_mapCells + int64_t(y) * g_mapWidth + x0;
    const int32_t n = x1 - x0 + 1;
    for (int32_t i = 0; i < n; i += int32_t(kDecorationFlagsBlock)) {
        const Bytes own = at(here + i);
        Bytes around = at(here + i - 1) | at(here + i + 1);
        if (!rowEdge) around |= at(above + i) | at(below + i);
        const Bytes edge = rowEdge ? Bytes{} + kEdge : Bytes((around & kNone) != 0) & kEdge;
        const Bytes wrong = ((own & kEdge) ^ edge) & Bytes((own & kDecorated) != 0);
        uint64_t halves[kDecorationFlagsBlock / 8];
        std::memcpy(halves, &wrong, sizeof halves);
        uint64_t any = 0;
        for (const uint64_t half : halves)
            any |= half;
        if (any == 0) continue;
        // Lanes past x1 may be cells beyond the box: only the box's are written.
        for (int32_t k = 0; k < int32_t(kDecorationFlagsBlock) && i + k < n; ++k)
            row[i + k].flags ^= wrong[k];
    }
}

void updateCellDecorationFlags(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (g_worldTearingDown) return; // the grid goes as a whole: its buildings' demolitions need no bits
    if (!clipRectToMap(x0, y0, x1, y1)) return;
    for (int32_t y = y0; y <= y1; ++y)
        setRowDecoration(y, x0, x1, g_cellObjectTable);
    // The edges read the rows on both sides of each row, with their new bits, and the cells beside the
    // box: the flags of three rows from x0 - 1 to x1 + 1, a cell off the map as one without decoration.
    DecorationFlagRows flagsOf(x1 - x0 + 1);
    auto gather = [&](int32_t y) {
        if (uint8_t* const out = flagsOf(y))
            for (int32_t x = std::max(x0 - 1, 0); x <= std::min(x1 + 1, g_mapWidth - 1); ++x)
                out[x - x0] = g_mapCells[int64_t(y) * g_mapWidth + x].flags;
    };
    gather(y0 - 1);
    gather(y0);
    for (int32_t y = y0; y <= y1; ++y) {
        gather(y + 1);
        setRowDecorationEdges(y, x0, x1, flagsOf(y - 1), flagsOf(y), flagsOf(y + 1));
    }
}
