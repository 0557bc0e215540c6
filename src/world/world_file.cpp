/*
 * Turns the running world into one byte stream and reads such a stream back. Saving fills the
 * header, writes the blocks, map, record tables, train arrays and events in a fixed order, then
 * patches a checksum into the finished buffer. Loading opens a slot, reads the parts in that same
 * order into a StagedWorld, converts older layouts and checks links between records, leaving the
 * live world's tables and map as they were. A failed step leaves its reason in g_worldFileError.
 * After a load, the view selection and the network seats are set by functions of their own.
 */
#include "world/world_file.h"
#include "world/world_file_parts.h"

#include "engine/cd_music.h"
#include "engine/checksum.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/stream.h"
#include "platform/files.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/net_session.h"
#include "world/tables/fixed_tables.h"
#include "world/terrain_tables.h"
#include "world/train_sides.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_file_services.h"
#include "world/world_layer_hooks.h"
#include "world/world_preview.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

WorldViewBlock g_worldView{};
char g_viewMapName[31];
std::string g_worldFileError;
WorldFileHooks g_worldFileHooks;

namespace worldfile {

// The order is part of the file format: the save writes the tables in this order and the loader
// fills StagedWorld's tables by the same index, which constants such as kTrains then pick from.
// Moving a row makes existing files unreadable. The numbers go to storedRecordSize, which gives
// the record size a file of a given version holds.
const SavedTable kSavedTables[kSavedTableCount] = {
    {&g_cellObjectTable, 0, 0, 0, 0},         {&g_stationTable, 923, 9022, 0, 0},
    {&g_playerTable, 1244, 9025, 0, 0},       {&g_companyTable, 19948, 9025, 6508, 9022},
    {&g_trainUnitTable, 0, 0, 0, 0},          {&g_buildingTable, 0, 0, 0, 0},
    {&g_mapEffectTable, 0, 0, 0, 0},          {&g_stationLinkTable, 0, 0, 0, 0},
    {&g_cargoLoadTable, 17, 9028, 0, 0},      {&g_trackReservationTable, 0, 0, 0, 0},
    {&g_trackPieceTable, 0, 0, 0, 0},         {&g_trainTable, 323, 9030, 0, 0},
    {&g_cityTable, 150, 9025, 0, 0},          {&g_territoryTable, 634, 9025, 0, 0},
    {&g_buildingGroundCellTable, 0, 0, 0, 0},
};

} // namespace worldfile

using namespace worldfile;

namespace {

// A long save lets the program answer its window between the parts it writes.
void idle() {
    if (g_engineHooks.idle) g_engineHooks.idle();
}

// The indexed picture takes one byte a pixel, 170 x 170 = 28900 bytes; the colour picture takes
// 117 x 117 x 2 = 27378 bytes of the same header field.
constexpr int kPreviewSide = 170;
// The mini-map draws 116 x 116 pixels; the header's picture has rows of 117, its last row and column
// left blank.
constexpr int kColourPreviewSide = 116;
constexpr int kColourPreviewRow = 117;

// The cells the map draws an outline piece on: a coast (a water cell beside ground that blends into
// water) or a territory border (a land cell beside land of a higher top-level territory). Read from the
// world, so every program, with a map view or none, marks the same cells.
class OutlineCells {
  public:
    // Looks up all 256 values a cell's territory byte can hold once, so at() can index without
    // testing the table for each neighbour. Ids without a live record, or a world without a
    // territory table, count as not top-level.
    OutlineCells() {
        for (uint32_t id = 0; id < 256; ++id)
            topLevel_[id] =
                g_territoryTable && isLiveRecord(g_territoryTable, id) && getTerritoryRecord(id)->topLevel;
    }
    // Looks at the eight neighbours, leaving out those off the map, and stops at the first match.
    // Each line is marked on one side only: a coast on its water cell, a border on the cell with
    // the lower territory number. Between territories 3 and 5 the cell of 3 is marked, provided 5
    // is top-level.
    bool at(int32_t x, int32_t y) const {
        const MapCell& c = cell(x, y);
        const int32_t type = cellTerrainType(c.tile);
        for (int d = 0; d < 8; ++d) {
            const int32_t nx = x + kDirX[d], ny = y + kDirY[d];
            if (nx < 0 || ny < 0 || nx >= g_mapWidth || ny >= g_mapHeight) continue;
            const MapCell& n = cell(nx, ny);
            const int32_t nType = cellTerrainType(n.tile);
            if (type == kWaterType) {
                if (nType != kWaterType && tables_.types[nType].blendBase[kWaterType] != 0) return true;
            } else if (nType != kWaterType && n.territory > c.territory && topLevel_[n.territory]) {
                return true;
            }
        }
        return false;
    }

  private:
    static constexpr int32_t kDirX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int32_t kDirY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    static const MapCell& cell(int32_t x, int32_t y) {
        return g_mapCells[size_t(y) * size_t(g_mapWidth) + x];
    }
    const TerrainTables& tables_ = terrainTables();
    bool topLevel_[256];
};

// Fills the header's picture in one of two formats. Kind 0 is a colour picture of two bytes a
// pixel, drawn by the hook if one is set and by drawWorldPreview otherwise. Every other kind is a
// picture of codes 0 to 3, worked out here from the cells.
void writePreview() {
    const uint8_t kind = g_scenario.previewKind;
    g_scenario.previewKindCopy = kind != 0;
    if (kind == 0) {
        std::memset(g_scenario.preview, 0, kColourPreviewRow * kColourPreviewRow * 2);
        (g_worldFileHooks.drawPreview ? g_worldFileHooks.drawPreview : drawWorldPreview)(
            g_scenario.preview, kColourPreviewSide, kColourPreviewRow);
        return;
    }
    uint8_t* out = g_scenario.preview;
    std::memset(out, 0, kPreviewSide * kPreviewSide);
    const int32_t w = g_mapWidth, ht = g_mapHeight;
    if (w <= 0 || ht <= 0 || !g_mapCells) return;
    // Pixels per cell in 16.16 fixed point, set by the longer side so the whole map fits. A 200 x
    // 100 map gives 55705; its width comes to 169 pixels and its height to 84, so offX is 0 and
    // offY is 43.
    const int64_t step = int64_t(kPreviewSide) * 65536 / std::max(w, ht);
    const int32_t offX = (kPreviewSide - int32_t(step * w >> 16)) / 2;
    const int32_t offY = (kPreviewSide - int32_t(step * ht >> 16)) / 2;
    const OutlineCells outline;
    for (int32_t py = 0; py < kPreviewSide; ++py)
        for (int32_t px = 0; px < kPreviewSide; ++px) {
            // Goes from pixel back to cell, so no pixel inside the map is left unfilled. On the
            // 200 x 100 map, row 43 is cell row 0 and row 127 is cell row 98.
            const int32_t x = int32_t((int64_t(px - offX) << 16) / step);
            const int32_t y = int32_t((int64_t(py - offY) << 16) / step);
            // The offsets are tested as well as the cell, because division rounds toward zero: on
            // a map of under 170 cells a side, a pixel just before the offset would otherwise come
            // out as cell 0.
            if (px < offX || py < offY || x >= w || y >= ht) continue;
            const MapCell& c = g_mapCells[size_t(y) * w + x];
            const bool water = cellTerrainClass(c) == kWaterType;
            // A checkerboard: cells with an even x + y get 2 for water or 3 for land, the others
            // 0. The map's edge and the outline cells then override this with 1.
            uint8_t v = ((x + y) % 2 == 0) ? (water ? 2 : 3) : 0;
            if (x == 0 || y == 0 || x == w - 1 || y == ht - 1 || outline.at(x, y)) v = 1;
            out[size_t(py) * kPreviewSide + px] = v;
        }
}

// The machine a human player is saved with, so a reloaded network game seats him there again.
uint32_t identityOfHuman(const PlayerRecord& p) {
    // With two or more seats the identity comes from the player's network row. A player without a
    // row, or a game with fewer seats, gets this machine's id, or 0 when no settings are loaded.
    // The first pass of seatLoadedPlayers compares against this value.
    if (getSeatCount() >= 2)
        if (const NetPlayerRow* row = findNetPlayerById(p.netPlayerId)) return row->identity;
    return g_engineSettings ? g_engineSettings->machineId : 0;
}

// Brings the header in line with the live world just before it is written. It also changes the
// player records: humans get a fresh identity and computer players get 0, so it has to run before
// the player table is saved.
void fillHeaderForSave() {
    g_scenario.version = kWorldFileVersion;
    int32_t humans = 0, computers = 0;
    const int32_t players = getPlayerCount();
    for (int32_t n = 0; n < players; ++n) {
        PlayerRecord* p = getRosterPlayerRecord(n);
        if (!p) continue;
        if (p->human) {
            ++humans;
            p->identity = identityOfHuman(*p);
        } else {
            ++computers;
            p->identity = 0;
        }
    }
    // In the map editor the tallies already in the header are kept. Elsewhere they are counted
    // anew: one human and two computer players give 3, 3, 1, 1, 2, 2.
    if (!g_mapEditorMode) {
        const uint32_t tallies[6] = {uint32_t(players), uint32_t(players),   1,
                                     uint32_t(humans),  uint32_t(computers), uint32_t(players - 1)};
        std::memcpy(g_scenario.playerTallies, tallies, sizeof tallies);
    }
    g_scenario.gameTypeA = g_gameSetup.gameType == 3;
    g_scenario.gameTypeB = g_gameSetup.gameType == 4;
    g_scenario.mapWidth = uint16_t(g_mapWidth);
    g_scenario.mapHeight = uint16_t(g_mapHeight);
    g_scenario.clearedOnSave = 0;
}

// Writes each train's stops and then its path ring, in the train table's own order, with no ids or
// lengths between them. The loader takes the lengths from the saved train records, so a record's
// stop count and path length must agree with what is written here.
void writeTrainArrays(int slot) {
    if (!g_trainTable) return;
    for (uint16_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id)) {
        auto it = g_trainSides.find(id);
        if (it == g_trainSides.end()) continue;
        const std::vector<TrainRouteStop>& stops = it->second.stops;
        if (!stops.empty()) Stream::write(slot, stops.data(), int32_t(stops.size() * sizeof(TrainRouteStop)));
        const RoutePath& p = it->second.path;
        // Each slot takes 2 + 2 + 1 + 1 + 2 = 8 bytes across the five arrays, so a ring of 32
        // slots adds 256 bytes. The loader refuses any other ring size.
        if (p.allocated && p.capacity > 0) {
            const int32_t m = p.capacity;
            Stream::write(slot, p.x.data(), m * 2);
            Stream::write(slot, p.y.data(), m * 2);
            Stream::write(slot, p.backDir.data(), m);
            Stream::write(slot, p.forwardDir.data(), m);
            Stream::write(slot, p.flags.data(), m * 2);
        }
    }
}

// Records and logs the reason, and returns false so that a check can refuse the file in a single
// return statement.
bool fail(const char* reason) {
    g_worldFileError = reason;
    logMessage(std::string("World file refused: ") + reason);
    return false;
}

// Succeeds only if all n bytes arrive; a short read is a failure. Zero bytes succeed without
// touching the stream, and sizes beyond int32_t are refused because the stream counts in that
// type.
bool readExact(int slot, void* dst, size_t n) {
    return n == 0 || (n <= INT32_MAX && Stream::read(slot, dst, int32_t(n)) == int32_t(n));
}

// The version has already been taken from the stream by readWorld, so it is put back into the
// header and reading goes on just behind it.
bool readHeader(int slot, StagedWorld& s) {
    s.header.version = s.version;
    uint8_t* afterVersion = reinterpret_cast<uint8_t*>(&s.header) + sizeof s.header.version;
    if (!readExact(slot, afterVersion, storedHeaderBytes(s.version))) return false;
    // Headers before 9025 are shorter on disk and lie in the old layout until converted, so no
    // other field may be used before this.
    if (s.version < 9025) convertOldHeader(s.header);
    return true;
}

// The block had three sizes over time, so the version decides how many bytes to take: a file of
// 9024, for instance, takes the middle size. Taking a wrong amount would shift everything read
// after it.
bool readGameState(int slot, StagedWorld& s) {
    const size_t stored = s.version < 9023   ? kGameStateOld
                          : s.version < 9025 ? kGameStateMiddle
                                             : kGameStateSize;
    s.gameState.assign(stored, 0);
    if (!readExact(slot, s.gameState.data(), stored)) return false;
    convertGameState(s.gameState, s.version);
    return true;
}

bool readCells(int slot, StagedWorld& s, uint32_t w, uint32_t h) {
    s.cellCount = size_t(w) * h;
    // Corners outnumber cells by one in each direction: a 3 x 2 map has 6 cells of 10 bytes and 4
    // x 3 corners of 2 bytes, 60 + 24 = 84 bytes in all.
    const size_t cellBytes = s.cellCount * kWorldFileCellBytes, cornerBytes = size_t(w + 1) * (h + 1) * 2;
    // A buffered stream lends its bytes: the map is checked and committed without a staging copy.
    StreamSlot& st = g_streamSlots[slot];
    // The lent pointers lead into the slot's own buffer, so the slot has to stay open and its
    // buffer unmoved for as long as the staged cells are in use. A slot in file mode has its bytes
    // read into mapBytes instead.
    if (st.mode != kStreamFileRead) {
        if (cellBytes + cornerBytes > size_t(std::max(0, st.length - st.position))) return false;
        s.cells = st.buffer.data() + st.position;
        s.corners = s.cells + cellBytes;
        st.position += int32_t(cellBytes + cornerBytes);
        return true;
    }
    s.mapBytes.resize(cellBytes + cornerBytes);
    s.cells = s.mapBytes.data();
    s.corners = s.cells + cellBytes;
    return readExact(slot, s.mapBytes.data(), s.mapBytes.size());
}

// Id 0 means no record and passes. The capacity is tested before isFree so that an id from the
// file cannot index past the table.
bool liveIn(const RecordTable& t, uint32_t id) {
    return id == 0 || (id < t.capacity && !t.isFree(id));
}

// Loads the table images in the order of kSavedTables into staged tables set up like the live
// ones, which must therefore exist already. Records are converted in place after loading, so the
// checks that follow see the current layout alone.
bool readTables(int slot, StagedWorld& s) {
    for (int i = 0; i < kSavedTableCount; ++i) {
        const RecordTable& ours = **kSavedTables[i].table;
        RecordTable& t = s.tables[i];
        t.init(ours.recordSize, 1, ours.growthStep, ours.kindId, ours.hasOrderList, ours.reuseLowest);
        const uint32_t stored = storedRecordSize(kSavedTables[i], s.version);
        if (!t.load(slot, stored)) return fail("a record table image is damaged");
        // Compared after the load, because the image brings its own kind and order-list flag; a
        // mismatch means the stream is not at the table expected here.
        if (t.kindId != ours.kindId || bool(t.hasOrderList) != bool(ours.hasOrderList))
            return fail("a record table image is of the wrong kind");
        // Equal sizes mean the version stored this record as it is now, so conversion is needed
        // only where the sizes differ.
        if (stored != ours.recordSize)
            for (uint32_t id = 1; id < t.capacity; ++id)
                if (!t.isFree(id)) convertRecord(i, t.at(id), t.recordSize, s.version);
    }
    return true;
}

// Counterpart of writeTrainArrays. It walks the staged train table in order and takes each array's
// length from the train's record, so the tables must be loaded and converted first. Both lengths
// are checked before they are used to allocate or read.
bool readTrainArrays(int slot, StagedWorld& s) {
    RecordTable& trains = s.tables[kTrains];
    for (uint16_t id = trains.firstId(); id; id = trains.nextId(id)) {
        uint8_t* t = trains.at(id);
        const uint32_t n = t[kTrainStopCount];
        const int32_t size = int32_t(getU32(t + kTrainPathLength));
        const bool hasPath = getU32(t + kTrainPathFlag) != 0 && size > 0;
        // A train's ring has 32 slots; anything else is not one of our trains.
        if (hasPath && size != kTrainPathSlots) return fail("a train's path ring is damaged");
        if (n > uint32_t(kMaxTrainStops)) return fail("a train holds too many stops");
        const uint32_t m = hasPath ? uint32_t(size) : 0;
        TrainRouteArrays a;
        if (n > 0) {
            a.stops.assign(size_t(n) * kRouteStopBytes, 0);
            // Stops are stored whole from 9031 on. Older files hold 10 bytes for each, and the
            // rest of the stop keeps the zeros it was assigned.
            if (s.version > 9030) {
                if (!readExact(slot, a.stops.data(), a.stops.size())) return fail("the file is too short");
            } else {
                for (uint32_t k = 0; k < n; ++k) {
                    uint8_t* stop = a.stops.data() + size_t(k) * kRouteStopBytes;
                    if (!readExact(slot, stop, 10)) return fail("the file is too short");
                    // This flag bit is dropped from stops of older files, whatever they hold
                    // there.
                    stop[3] &= ~0x08;
                    // Before 9021 these six bytes used 32 and 33 for what is now 44 and 45, so a
                    // stored 33 becomes 45. The version test sits in the loop condition, so files
                    // of 9021 and later skip the loop.
                    for (int c = 4; c < 10 && s.version < 9021; ++c) {
                        if (stop[c] == 32)
                            stop[c] = 44;
                        else if (stop[c] == 33)
                            stop[c] = 45;
                    }
                }
            }
        }
        // The saved value is discarded for every train, with or without stops, so a loaded train
        // starts with 0 here.
        putU32(t + kTrainCachedValue, 0);
        if (m > 0) {
            a.path0.resize(m), a.path1.resize(m), a.path2.resize(m), a.path3.resize(m), a.path4.assign(m, 0);
            bool ok = readExact(slot, a.path0.data(), m * 2) && readExact(slot, a.path1.data(), m * 2) &&
                      readExact(slot, a.path2.data(), m) && readExact(slot, a.path3.data(), m);
            // From 9032 on the fifth array holds two bytes a slot. For older files path4 stays
            // zero, but their bytes must still be consumed or the next train would be read from
            // the wrong place.
            if (s.version > 9031) {
                ok = ok && readExact(slot, a.path4.data(), m * 2);
            } else {
                // The older fifth array held bytes: read past them and let the route be revalidated.
                std::vector<uint8_t> skipped(m);
                ok = ok && readExact(slot, skipped.data(), m);
                s.routesToValidate.push_back(id);
            }
            if (!ok) return fail("the file is too short");
        }
        // Trains with neither stops nor a ring get no entry, so users of routes have to look an id
        // up instead of assuming it is there.
        if (!a.stops.empty() || !a.path0.empty()) s.routes[id] = std::move(a);
    }
    return true;
}

// A ring slot is 0 to 31, and -1 stands for none.
bool sideOk(int32_t slot) {
    return slot >= -1 && slot < kTrainPathSlots;
}

// Trains and their units, stops, rings and reservations, as the movement code follows them.
bool checkTrains(StagedWorld& s) {
    const RecordTable& trains = s.tables[kTrains];
    const RecordTable& units = s.tables[kTrainUnits];
    const RecordTable& stations = s.tables[kStations];
    const RecordTable& reservations = s.tables[kTrackReservations];
    const RecordTable& pieces = s.tables[kTrackPieces];
    // One mark for each unit, set when a train's chain reaches it. It catches a unit claimed
    // twice, by two trains or by a chain that loops, and afterwards any live unit that no train
    // reached.
    std::vector<uint8_t> owned(units.capacity, 0);
    for (uint16_t id = trains.firstId(); id; id = trains.nextId(id)) {
        const TrainRecord* t = reinterpret_cast<const TrainRecord*>(trains.at(id));
        // The next stop is -1 or an index into the stops: a train with 3 stops may hold -1 to 2,
        // one without stops only -1.
        if (t->nextStop < -1 || t->nextStop >= int32_t(t->stopCount) ||
            (t->stopCount == 0 && t->nextStop != -1))
            return fail("a train's next stop is out of range");
        // Head and tail are either both set or both -1; half a span is refused.
        if (!sideOk(t->pathHead) || !sideOk(t->pathTail) || (t->pathHead < 0) != (t->pathTail < 0))
            return fail("a train's reserved span is out of range");
        // The position and step count are checked only while the path is marked valid. A path
        // without a position must have no steps left.
        if (t->pathValid && (!sideOk(t->pathPosition) || t->pathSteps < 0 || t->pathSteps > kTrainPathSlots ||
                             (t->pathPosition < 0 && t->pathSteps != 0)))
            return fail("a train's path ring is damaged");
        auto it = s.routes.find(id);
        if (it != s.routes.end())
            for (size_t k = 0; k + kRouteStopBytes <= it->second.stops.size(); k += kRouteStopBytes) {
                TrainRouteStop stop;
                std::memcpy(&stop, it->second.stops.data() + k, sizeof stop);
                // A waypoint stop is not tied to a station, so its station field is not checked.
                // For the others, station 0 passes as none.
                if (!(stop.flags & kStopWaypoint) && !liveIn(stations, stop.station))
                    return fail("a train's stop names a missing station");
            }
        // The chain from the first unit reaches the last, each unit naming the one ahead and this train.
        if ((t->firstUnit == 0) != (t->lastUnit == 0)) return fail("a train's units are broken");
        // ahead carries the unit just visited, so each unit's forward link is compared with the
        // way the walk came; the first unit must have 0 there.
        uint32_t ahead = 0, n = 0;
        for (uint32_t u = t->firstUnit; u; ++n) {
            if (u >= units.capacity || units.isFree(u) || owned[u] || n > units.count)
                return fail("a train's units are broken");
            owned[u] = 1;
            const TrainUnitRecord* unit = reinterpret_cast<const TrainUnitRecord*>(units.at(u));
            if (unit->ahead != ahead || unit->train != id || !isCarTypeRow(unit->carType) ||
                !sideOk(unit->slot))
                return fail("a train's units are broken");
            // The walk ends at the first unit with nothing behind it, and that has to be the one
            // the train calls its last.
            if (unit->behind == 0 && u != t->lastUnit) return fail("a train's units are broken");
            ahead = u;
            u = unit->behind;
        }
    }
    for (uint32_t u = 1; u < units.capacity; ++u)
        if (!units.isFree(u) && !owned[u]) return fail("a train unit belongs to no train");
    for (uint32_t id = 1; id < pieces.capacity; ++id) {
        if (pieces.isFree(id)) continue;
        const TrackPiece* piece = reinterpret_cast<const TrackPiece*>(pieces.at(id));
        uint32_t n = 0;
        // Counting the steps ends a list that loops back on itself: with a count of 4, the sixth
        // step is refused. Each reservation must be live, and the train it names must be live or
        // 0.
        for (uint32_t r = piece->reservations; r; ++n) {
            if (!liveIn(reservations, r) || n > reservations.count)
                return fail("a reservation list is broken");
            const TrackReservation* res = reinterpret_cast<const TrackReservation*>(reservations.at(r));
            if (!liveIn(trains, res->train)) return fail("a reservation list is broken");
            r = res->next;
        }
    }
    return true;
}

// Links and ids that later code follows without checking.
bool checkReferences(StagedWorld& s) {
    // Runs last in readWorld because it needs the cells and all tables in place. Besides checking
    // links it writes to the staged data, ending the text fields, so the order matters to whoever
    // reads those names.
    const RecordTable& objects = s.tables[kCellObjects];
    const RecordTable& pieces = s.tables[kTrackPieces];
    // Most cells name neither: bytes 2-9 are read as one word, whose bytes 2-3 (4-5 of the cell) are its
    // object list and 5-6 (7-8) its track piece.
    static_assert(std::endian::native == std::endian::little);
    constexpr uint64_t kNamed = 0x00FFFF00FFFF0000ull;
    auto named = [&, cells = s.cells](size_t i) {
        // The 8 bytes start at byte 2 of a 10-byte cell, so the read ends exactly with the cell
        // and even the map's last one stays inside the buffer.
        uint64_t word;
        std::memcpy(&word, cells + i * kWorldFileCellBytes + 2, 8);
        return word & kNamed;
    };
    // Four cells a step: a step whose four name nothing, as most do, is passed at once.
    for (size_t i = 0; i < s.cellCount; i += 4) {
        // The final step may hold fewer than four cells, and these are checked one by one: 10
        // cells go as 4, 4 and 2.
        const size_t n = std::min<size_t>(4, s.cellCount - i);
        if (n == 4 && (named(i) | named(i + 1) | named(i + 2) | named(i + 3)) == 0) continue;
        for (size_t k = i; k < i + n; ++k)
            if (const uint64_t word = named(k)) {
                const uint16_t object = uint16_t(word >> 16), piece = uint16_t(word >> 40);
                if (!liveIn(objects, object) || !liveIn(pieces, piece))
                    return fail("a map cell names a missing record");
            }
    }
    for (uint32_t id = 1; id < objects.capacity; ++id)
        if (!objects.isFree(id) &&
            !liveIn(objects, reinterpret_cast<const CellObject*>(objects.at(id))->next))
            return fail("a cell object list is broken");
    // Texts are forced to end inside their fields.
    s.header.name[sizeof s.header.name - 1] = 0;
    s.header.mapName[sizeof s.header.mapName - 1] = 0;
    RecordTable& stations = s.tables[kStations];
    for (uint32_t id = 1; id < stations.capacity; ++id)
        if (!stations.isFree(id)) reinterpret_cast<StationRecord*>(stations.at(id))->name[30] = 0;
    // The hook returns the text of its complaint, or null when the records pass. Without a hook
    // these tables get no further check here.
    if (const auto check = g_worldLayerHooks.checkSavedRailwayRecords)
        if (const char* reason = check(stations, s.tables[kBuildings], s.tables[kStationLinks],
                                       s.tables[kCargoLoads], s.tables[kGroundCells]))
            return fail(reason);
    // A cell's territory byte and the companies' 32 rights blocks can name no territory past 31.
    RecordTable& territories = s.tables[kTerritories];
    // A territory's record must carry the number of its own place in the table, and both this and
    // its parent must stay below kMaxTerritories.
    for (uint32_t id = 1; id < territories.capacity; ++id) {
        if (territories.isFree(id)) continue;
        TerritoryRecord* t = reinterpret_cast<TerritoryRecord*>(territories.at(id));
        if (id >= uint32_t(kMaxTerritories) || t->id != id || t->parent >= kMaxTerritories)
            return fail("a territory id is out of range");
        t->name[30] = 0;
    }
    return true;
}

// The scenario events: each record checked as it is read; the count must fit what is left.
bool readEvents(int slot, StagedWorld& s, uint32_t count) {
    const bool current = s.version >= kEventLayoutVersion;
    const uint64_t smallest = (current ? kEventFixedBytes : kEventFixedBytesOld) + 5 * 5;
    const StreamSlot& st = g_streamSlots[slot];
    // Done before the reserve, so a damaged count cannot ask for a huge allocation. The product is
    // taken in 64 bits and compared with the bytes left in the stream.
    if (count > 65535 || count * smallest > uint64_t(std::max(0, st.length - st.position)))
        return fail("the event block is too short");
    s.events.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        ScenarioEventRecord e;
        EventTexts t;
        ScenarioEventRecord::init(&e, &t);
        if (!ScenarioEventRecord::read(&e, &t, slot, s.version)) return fail("a scenario event is damaged");
        // Files from before the current event layout get this flag switched on for every event.
        if (!current) e.messageOncePerEvaluation = 1;
        s.events.emplace_back(e, std::move(t));
    }
    return true;
}

// Reads the parts in exactly the order saveWorldFile writes them. Helpers that call fail
// themselves are passed on with a plain return false, so their more precise reason is not
// overwritten; the others get their reason here.
bool readWorld(int slot, StagedWorld& s) {
    if (!readExact(slot, &s.version, 4)) return fail("the file is too short");
    if (s.version < kOldestWorldFileVersion || s.version > kNewestReadableVersion)
        return fail("unknown world file version");
    if (!readHeader(slot, s)) return fail("the file is too short");
    // The options block is in the stream only from 9013 on; older files go straight on to the
    // view.
    s.hasOptions = s.version >= 9013;
    if (s.hasOptions && !readExact(slot, &s.options, sizeof s.options)) return fail("the file is too short");
    if (!readExact(slot, &s.view, sizeof s.view)) return fail("the file is too short");
    // The limits also keep later arithmetic in range: at 4096 x 4096 the cells and corners take
    // 201342978 bytes, which still fits the int32_t stream positions.
    if (s.view.mapWidth == 0 || s.view.mapHeight == 0 || s.view.mapWidth > kMaxMapSide ||
        s.view.mapHeight > kMaxMapSide)
        return fail("the map size is out of range");
    if (!readGameState(slot, s)) return fail("the file is too short");
    if (!readExact(slot, &s.setup, sizeof s.setup)) return fail("the file is too short");
    // The cells need the whole size read; check it fits what is left before allocating.
    const uint64_t mapBytes = uint64_t(s.view.mapWidth) * s.view.mapHeight * kWorldFileCellBytes +
                              uint64_t(s.view.mapWidth + 1) * (s.view.mapHeight + 1) * 2;
    const StreamSlot& st = g_streamSlots[slot];
    if (mapBytes > uint64_t(std::max(0, st.length - st.position))) return fail("the file is too short");
    if (!readCells(slot, s, s.view.mapWidth, s.view.mapHeight)) return fail("the file is too short");
    if (!readTables(slot, s)) return false;
    // The train arrays come before checkTrains, which compares the stop and ring data with the
    // records.
    if (!readTrainArrays(slot, s) || !checkTrains(s)) return false;
    uint32_t events = 0;
    if (!readExact(slot, &events, 4)) return fail("the file is too short");
    if (!readEvents(slot, s, events)) return false;
    return checkReferences(s);
}

} // namespace

// Gives the same relative path inside the second data folder, or an empty string when there is
// none, which openWorldFileToLoad takes as nothing more to try.
std::string alternateWorldPath(const std::string& path) {
    if (!g_secondDataFound) return {};
    return formatMessage("%1\\%2", g_secondDataFolder.c_str(), path.c_str());
}

// Counts the header without its leading four version bytes, which are read first to learn which
// size applies.
size_t storedHeaderBytes(uint32_t version) {
    return (version < 9025 ? kHeaderSizeOld : sizeof(ScenarioBlock)) - sizeof(uint32_t);
}

// Sets just the map size and the selection; every other field of the block, the camera among them,
// is left as it is.
void captureView(WorldViewBlock& view) {
    view.mapWidth = uint32_t(g_mapWidth);
    view.mapHeight = uint32_t(g_mapHeight);
    view.localPlayer = uint32_t(g_localPlayerId);
    view.currentCompany = uint32_t(g_currentCompanyId);
}

// The order matters: the player's own company is chosen first, and the saved company replaces it
// only if it is still live. A saved player who no longer exists leaves the local player at 0. The
// player and company tables must hold the loaded world by then.
void restoreViewSelection(const WorldViewBlock& view) {
    g_localPlayerId = isLiveRecord(g_playerTable, view.localPlayer) ? int32_t(view.localPlayer) : 0;
    g_currentCompanyId = 0;
    selectCompanyView(view.localPlayer);
    // A view saved without a live company keeps the company of its player.
    if (isLiveRecord(g_companyTable, view.currentCompany)) setCurrentCompany(view.currentCompany);
}

namespace {

// The cells' saved bytes, each cell read and written as one 16-byte block: the block's last six bytes
// spill into the next cell's place and are written over by it. The last cell, whose block would run
// past the span, is copied alone.
void writeSavedCells(uint8_t* out, int32_t cells) {
    // The first 10 of a cell's 15 bytes are saved. Cells must go in rising order, since each one
    // covers the spill of the one before. With 3 cells the blocks start at 0 and 10 and reach byte
    // 25, and the last cell fills 20 to 29, so nothing is written past the 30 bytes.
    static_assert(kWorldFileCellBytes == 10 && sizeof(MapCell) == 15);
    if (cells <= 0) return;
    const uint8_t* from = reinterpret_cast<const uint8_t*>(g_mapCells);
    for (int32_t i = 0; i < cells - 1; ++i) {
        uint8_t block[16];
        std::memcpy(block, from + size_t(i) * sizeof(MapCell), 16);
        std::memcpy(out + size_t(i) * kWorldFileCellBytes, block, 16);
    }
    std::memcpy(out + size_t(cells - 1) * kWorldFileCellBytes, &g_mapCells[cells - 1], kWorldFileCellBytes);
}

// The corners' heights four at a time: four 3-byte corners read as a word and a half, their heights
// written as one word.
void writeSavedHeights(uint8_t* out, int32_t corners) {
    // The heights lie at bytes 0, 3, 6 and 9 of each 12-byte group. The first three come from the
    // 8-byte word at shifts 0, 24 and 48, the fourth from the 4-byte rest at shift 8. A different
    // corner layout or byte order would need other shifts, hence the asserts.
    static_assert(sizeof(MapCorner) == 3 && offsetof(MapCorner, height) == 0);
    static_assert(std::endian::native == std::endian::little);
    const uint8_t* from = reinterpret_cast<const uint8_t*>(g_mapCorners);
    int32_t i = 0;
    for (; i + 4 <= corners; i += 4) {
        uint64_t first;
        uint32_t rest;
        std::memcpy(&first, from + size_t(i) * 3, 8);
        std::memcpy(&rest, from + size_t(i) * 3 + 8, 4);
        const uint64_t heights = (first & 0xFFFF) | (first >> 24 & 0xFFFF) << 16 |
                                 (first >> 48 & 0xFFFF) << 32 | uint64_t(rest >> 8 & 0xFFFF) << 48;
        std::memcpy(out + size_t(i) * 2, &heights, 8);
    }
    // The up to three corners left over are copied singly: 6 corners go as one group of four and
    // then two.
    for (; i < corners; ++i)
        std::memcpy(out + size_t(i) * 2, &g_mapCorners[i].height, 2);
}

} // namespace

// Builds the whole world in a memory stream and then either keeps it there under its name or
// writes it to disk. The view is held from start to end, so each path through here must reach
// releaseView. Returns false with g_worldFileError set when the save fails.
bool saveWorldFile(const char* name, bool inMemory) {
    holdView();
    fillHeaderForSave();
    // Without a view the block keeps the camera it was loaded with.
    if (g_worldFileHooks.saving) g_worldFileHooks.saving(g_worldView, inMemory);
    // Comes after the hook, so the saved size and selection are the world's own whatever the hook
    // put in the block.
    captureView(g_worldView);
    // The sum is taken over the finished buffer while this field holds 0, so anything that
    // recomputes it must clear the field first.
    g_scenario.checksum = 0;
    idle();
    writePreview();
    idle();

    // Files are built as a named in-memory file and written whole through a temporary name, so a
    // failed write keeps the old file and is reported instead of stopping the game.
    const std::string memName = inMemory ? std::string(name) : std::string("\x01save:") + name;
    // Sized by the last save, so a world saved again fills its buffer without growing it.
    static int32_t lastSaveBytes = 2000000;
    const int slot = Stream::open(memName.c_str(), kStreamMemoryWrite, lastSaveBytes);
    bool ok = slot >= 0;
    std::string why;
    if (ok) {
        Stream::write(slot, &g_scenario, sizeof g_scenario);
        Stream::write(slot, &g_gameOptions, sizeof g_gameOptions);
        Stream::write(slot, &g_worldView, sizeof g_worldView);
        // The file carries the stream's seed, so a world saved and run on draws what the unbroken run
        // would have drawn.
        GameStateBlock state = g_gameState;
        state.seedSaved = 1;
        state.randomSeed = getRandomSeed();
        // Works on the local copy, like the seed above, so the running game's block stays
        // unchanged by a save.
        storeOwnFieldSenses(state);
        Stream::write(slot, &state, sizeof state);
        Stream::write(slot, &g_gameSetup, sizeof g_gameSetup);
        idle();
        // A span the stream cannot give fails the save: a file without its map would read as damaged.
        const int32_t cells = g_mapWidth * g_mapHeight;
        // After a failed span the remaining parts are still written, but ok stays false and the
        // buffer is thrown away below.
        if (uint8_t* out = Stream::writeSpan(slot, cells * int32_t(kWorldFileCellBytes)))
            writeSavedCells(out, cells);
        else
            ok = false;
        idle();
        const int32_t corners = (g_mapWidth + 1) * (g_mapHeight + 1);
        if (uint8_t* out = Stream::writeSpan(slot, corners * 2))
            writeSavedHeights(out, corners);
        else
            ok = false;
        idle();
        // Has to come before the tables are written, as the loader relies on the saved train
        // records to measure the arrays that follow.
        syncTrainRecords();
        for (const SavedTable& t : kSavedTables)
            (*t.table)->save(slot);
        writeTrainArrays(slot);
        // The count goes first because the loader needs it before it can read or bound the events.
        const uint32_t events = uint32_t(recordCount(g_eventTable));
        Stream::write(slot, &events, 4);
        for (uint16_t id = g_eventTable->firstId(); id; id = g_eventTable->nextId(id))
            ScenarioEventRecord::write(getScenarioEventRecord(id), &eventTexts(id), slot);

        StreamSlot& st = g_streamSlots[slot];
        const uint32_t sum = checksum(st.buffer.data(), size_t(st.length));
        // The header was the first thing written, so the field's offset within the block is also
        // its offset in the buffer.
        putU32(st.buffer.data() + offsetof(ScenarioBlock, checksum), sum);
        g_scenario.checksum = sum;
        // Only ever a starting size, and never below 2000000 bytes, so a small world does not
        // shrink it for a larger one.
        lastSaveBytes = std::max(st.length, 2000000);
        if (!ok) {
            why = "the map did not fit in memory";
            Stream::discard(slot);
        } else if (inMemory) {
            Stream::close(slot);
        } else {
            // The buffer belongs to the slot, so the slot is discarded only after the file has
            // been written from it.
            ok = plat::writeFileAtomic(name, st.buffer.data(), size_t(st.length), &why);
            Stream::discard(slot);
        }
    }
    releaseView();
    // Runs after failed saves too and is not told the outcome; that is found in the return value
    // and g_worldFileError.
    if (g_worldFileHooks.saved) g_worldFileHooks.saved(inMemory);
    // A success clears the old message. A failure gives the name and, if known, the reason; a
    // stream that could not be opened leaves the name alone.
    g_worldFileError = ok ? std::string() : std::string(name) + (why.empty() ? "" : ": " + why);
    if (!ok) logMessage("World file not written: " + g_worldFileError);
    return ok;
}

// Returns an open slot, or -1 with the reason recorded. The leaving hook runs before the file is
// looked for, so it has already run even when the load then fails. On success the caller owns the
// slot.
int worldfile::openWorldFileToLoad(const char* name, bool inMemory) {
    g_worldFileError.clear();
    if (g_worldFileHooks.leaving) g_worldFileHooks.leaving();
    int slot = -1;
    if (inMemory) {
        slot = Stream::open(name, kStreamMemoryRead);
    } else {
        std::string path = name;
        // The path as given wins; the second data folder is tried only when nothing is found
        // there.
        if (!plat::fileExists(path)) {
            const std::string inBase = alternateWorldPath(path);
            if (!inBase.empty() && plat::fileExists(inBase)) path = inBase;
        }
        if (!plat::fileExists(path)) return fail("the file does not exist"), -1;
        slot = Stream::open(path.c_str(), kStreamWholeFile, 200000, false);
    }
    if (slot < 0) return fail("the file cannot be opened"), -1;
    return slot;
}

// Does not close the slot on either outcome. The staged cells may point into its buffer, so the
// caller has to finish with them before closing it.
bool worldfile::readWorldFile(int slot, StagedWorld& staged) {
    return readWorld(slot, staged);
}

// Gives the saved human players to the machines now in the session, in three passes: first by
// matching identity, then any free seat, and last those still unseated lose their human flag. With
// identities 7 and 9 saved and machines 9 and 5 present, 9 is seated first and 7 then gets machine
// 5. With no net players every human loses the flag, so it suits network games alone.
void seatLoadedPlayers() {
    // Network ids saved with the game belong to the session that saved it.
    for (int32_t n = 0; n < getPlayerCount(); ++n)
        if (PlayerRecord* p = getRosterPlayerRecord(n); p && p->human) p->netPlayerId = 0;
    const int32_t netCount = getNetPlayerCount();
    std::vector<bool> taken(size_t(std::max(0, netCount)), false);
    const uint32_t own = getOwnNetPlayerId();
    // Marks the seat as used so no second player gets it. When the seat is this machine's own, the
    // local player and the company view move to that player as well.
    auto seat = [&](PlayerRecord* p, int32_t k, const NetPlayerRow& row) {
        taken[size_t(k)] = true;
        p->netPlayerId = row.playerId;
        if (row.playerId == own) {
            g_localPlayerId = int32_t(p->id);
            selectCompanyView(p->id);
        }
    };
    for (int pass = 0; pass < 3; ++pass)
        for (int32_t n = 0; n < getPlayerCount(); ++n) {
            PlayerRecord* p = getRosterPlayerRecord(n);
            // An id of 0 means not yet seated, which holds only because the loop at the top
            // cleared the saved ids.
            if (!p || !p->human || p->netPlayerId) continue;
            if (pass == 2) {
                p->human = 0;
                continue;
            }
            for (int32_t k = 0; k < netCount; ++k) {
                // Network rows are numbered from 1 while taken counts from 0, hence the k + 1. A
                // missing row is passed over like a taken one.
                const NetPlayerRow* row = getNetPlayerByIndex(k + 1);
                if (taken[size_t(k)] || !row || (pass == 0 && row->identity != p->identity)) continue;
                seat(p, k, *row);
                break;
            }
        }
}

// Drops what the last loaded or saved world left here, so its camera, train side data and error
// text do not carry over into the next one.
void resetWorldFileState() {
    g_worldView = WorldViewBlock{};
    clearTrainSides();
    g_worldFileError.clear();
}
