#include "world/world_hash.h"

#include "world/event_records.h"

#include <cstddef>
#include <cstring>

#include "engine/random.h"
#include "world/map_grid.h"
#include "world/net_session.h"
#include "world/records/economy.h"
#include "world/train_sides.h"
#include "world/world.h"
#include "world/world_tables.h"

namespace {
constexpr uint8_t kLocalDrawBits = 0x01 | 0x20 | 0x80; // byte 6: flat, uniform light, draw nodes
// FNV-1a, 64 bits.
struct Hasher {
    uint64_t value = 14695981039346656037ull;
    void add(const void* data, size_t size) {
        const auto* b = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i)
            value = (value ^ b[i]) * 1099511628211ull;
    }
    // By value: a field of a packed record is often misaligned, and a reference may not bind to it.
    template <typename T> void addValue(T v) { add(&v, sizeof v); }
};

// `skip` bytes from `skipAt` of each record are left out.
void addTable(Hasher& h, const RecordTable* t, size_t skipAt = 0, size_t skip = 0) {
    if (!t) {
        h.addValue(uint32_t{0});
        return;
    }
    h.addValue(t->capacity);
    h.addValue(t->count);
    h.add(t->freeBits.data(), t->freeBits.size());
    // Free slots may hold stale bytes; only records in use count.
    for (uint32_t id = 1; id < t->capacity; ++id)
        if (!t->isFree(id)) {
            const uint8_t* r = t->at(id);
            if (skip == 0 || skipAt + skip > t->recordSize) {
                h.add(r, t->recordSize);
                continue;
            }
            h.add(r, skipAt);
            h.add(r + skipAt + skip, t->recordSize - skipAt - skip);
        }
}
} // namespace

uint64_t computeWorldHash() {
    syncTrainRecords();
    Hasher h;
    // The checksum belongs to the file last written or read, not to the world: a world saved and
    // read back hashes as the one that ran on. So does the preview, a picture the view draws as the file
    // is written (a program without a view writes none).
    ScenarioBlock scenario = g_scenario;
    scenario.checksum = 0;
    std::memset(scenario.preview, 0, sizeof scenario.preview);
    scenario.previewKindCopy = 0;
    // So do the summaries a save writes into the header for the file chooser: the name it is saved as,
    // the version, the seat tallies and status copies, the map size (hashed below from the map itself)
    // and the game-type bytes.
    scenario.version = 0;
    std::memset(scenario.name, 0, sizeof scenario.name);
    std::memset(scenario.playerTallies, 0, sizeof scenario.playerTallies);
    std::memset(scenario.playerStatus, 0, sizeof scenario.playerStatus);
    scenario.mapWidth = scenario.mapHeight = 0;
    scenario.gameTypeA = scenario.gameTypeB = 0;
    scenario.clearedOnSave = 0;
    h.add(&scenario, sizeof scenario);
    // The unread-news flag is this machine's, like the news items themselves. The default stop is the
    // first train's first stop copied in by a load, so like the checksum it belongs to the file read:
    // a game saved in mid-run and read back hashes as the one that ran on.
    GameStateBlock shared = g_gameState;
    shared.unreadNews = 0;
    // The report's company part is each machine's own player's.
    std::memset(&shared.yearEndReport, 0, sizeof shared.yearEndReport);
    std::memset(shared.defaultStop, 0, sizeof shared.defaultStop);
    // A load clears the started-from-map flag: like the default stop, it is the way in, not the world.
    shared.startedFromMap = 0;
    // The tutorial flag is raised by this machine's screens as the tutorial's opening runs here.
    shared.tutorial = 0;
    // Each machine's own pacing: the frames' elapsed times, and the date up to which its screens have
    // shown the months' notices, which moves only while no box is open there.
    shared.lastElapsed = 0;
    shared.totalElapsed = 0;
    shared.walkYear = shared.walkMonth = shared.walkTime = 0;
    shared.walkCounter = 0;
    // So are the engines announced: each machine marks those its own company may buy, and only while
    // no box is open there.
    std::memset(shared.engineAnnounced, 0, sizeof shared.engineAnnounced);
    h.add(&shared, sizeof shared);
    h.addValue(getRandomSeed());
    // With several seats every day change reseeds the stream from the set-up seed: machines that hold
    // different ones part at the first day.
    h.addValue(g_gameSetup.seed);
    h.addValue(g_mapWidth);
    h.addValue(g_mapHeight);
    // What only drawing derives stays out, so a drawn and an undrawn copy of a world hash alike: the
    // lights, the flat, uniform-light and draw-node bits, the special-tile bit and the draw list.
    if (g_mapCells)
        for (size_t i = 0, n = size_t(g_mapWidth) * g_mapHeight; i < n; ++i) {
            uint8_t shared[kSavedCellBytes];
            std::memcpy(shared, &g_mapCells[i], sizeof shared);
            shared[2] &= uint8_t(~kCellSpecialTile);
            shared[6] &= uint8_t(~kLocalDrawBits);
            h.add(shared, sizeof shared);
        }
    if (g_mapCorners)
        for (size_t i = 0, n = size_t(g_mapWidth + 1) * (g_mapHeight + 1); i < n; ++i)
            h.addValue(g_mapCorners[i].height);
    // Open shareholders' ballots and purchase proposals are left out: they are not saved, so a resumed
    // game has none.
    for (const RecordTable* t :
         {g_stationTable, g_trainTable, g_playerTable, g_companyTable, g_trainUnitTable, g_buildingTable,
          g_mapEffectTable, g_cellObjectTable, g_cargoLoadTable, g_trackReservationTable, g_trackPieceTable,
          g_stationLinkTable, g_cityTable, g_buildingGroundCellTable, g_eventTable, g_territoryTable}) {
        // A player's identity word names the machine that saved him, written by every save.
        if (t == g_playerTable)
            addTable(h, t, offsetof(PlayerRecord, identity), sizeof(PlayerRecord::identity));
        else
            addTable(h, t);
    }
    // Each train's stops and path ring in train-id order, as the world file saves them.
    for (uint32_t id = 1; g_trainTable && id < g_trainTable->capacity; ++id) {
        if (g_trainTable->isFree(id)) continue;
        const auto it = g_trainSides.find(uint16_t(id));
        if (it == g_trainSides.end()) continue;
        const TrainSide& side = it->second;
        h.addValue(id);
        h.add(side.stops.data(), side.stops.size() * sizeof(TrainRouteStop));
        const RoutePath& p = side.path;
        if (!p.allocated) continue;
        h.add(p.x.data(), p.x.size() * 2);
        h.add(p.y.data(), p.y.size() * 2);
        h.add(p.backDir.data(), p.backDir.size());
        h.add(p.forwardDir.data(), p.forwardDir.size());
        h.add(p.flags.data(), p.flags.size() * 2);
    }
    if (g_eventTable)
        for (uint16_t id = g_eventTable->firstId(); id; id = g_eventTable->nextId(id)) {
            const EventTexts& t = eventTexts(id);
            for (const std::string* text :
                 {&t.condition, &t.messages[0], &t.messages[1], &t.messages[2], &t.messages[3]})
                h.add(text->c_str(), text->size() + 1);
            h.add(t.ids.data(), 4 * t.ids.size());
            h.add(t.values.data(), 4 * t.values.size());
        }
    return h.value;
}
