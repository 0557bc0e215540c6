#include "app/game_files.h"
#include "app/game_main.h"
#include "economy/condition_language.h"
#include "economy/economy_records.h"
#include "economy/event_effects.h"
#include "engine/checksum.h"
#include "engine/hooks.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/stream.h"
#include "game/world_fixture.h"
#include "mapview/cell_pictures.h"
#include "mapview/map_camera.h"
#include "mapview/track_pictures.h"
#include "mapview/world_file_view.h"
#include "platform/files.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/cargo_load.h"
#include "railway/railway_records.h"
#include "railway/track_graphics.h"
#include "railway/train.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "sim/world_file_load.h"
#include "sim/world_reset.h"
#include "support/temp_dir.h"
#include "ui/map_section_hooks.h"
#include "world/cell_contents.h"
#include "world/event_records.h"
#include "world/game_dates.h"
#include "world/game_rules.h"
#include "world/message_windows.h"
#include "world/messages.h"
#include "world/tables/fixed_tables.h"
#include "world/terrain_tables.h"
#include "world/world_file.h"
#include "world/world_file_services.h"
#include "world/world_hash.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// Header offsets as the file format fixes them.
constexpr size_t kHeaderWorldName = 4;
constexpr size_t kHeaderPlayerTallies = 336;
constexpr size_t kHeaderMapWidth = 561;
constexpr size_t kHeaderMapHeight = 563;
constexpr size_t kHeaderWorldNameCopy = 571;
constexpr size_t kHeaderPreview = 903;
constexpr size_t kHeaderChecksum = 34551;
constexpr size_t kHeaderPreviewKindCopy = 34555;
constexpr size_t kHeaderPreviewKind = 34556;
constexpr size_t kHeaderGameTypeA = 35191;
constexpr size_t kHeaderGameTypeB = 35192;
constexpr size_t kWorldFileSetupOffset = 50376;

std::vector<uint8_t> memoryFile(const char* name) {
    int s = Stream::open(name, kStreamMemoryRead);
    const uint8_t* data = nullptr;
    int32_t len = 0;
    Stream::buffer(s, &data, &len);
    std::vector<uint8_t> bytes(data, data + len);
    Stream::close(s);
    return bytes;
}

void putMemoryFile(const char* name, const std::vector<uint8_t>& bytes) {
    int s = Stream::open(name, kStreamMemoryWrite, 0);
    Stream::write(s, bytes.data(), int32_t(bytes.size()));
    Stream::close(s);
}

uint32_t u32At(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

} // namespace

class WorldFileTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        resetWorldFileState();
        buildSmallWorld();
    }
    void TearDown() override {
        g_netHooks.sessionMinimumVersion = nullptr;
        resetWorldFileState();
        shutdownStreamTable();
        WorldTest::TearDown();
    }

    // A world with something in every kind of block the file holds.
    void buildSmallWorld() {
        std::snprintf(g_scenario.name, sizeof g_scenario.name, "Test world");
        g_gameState.date.year = 1850;
        g_gameSetup.seed = 1234;
        for (int32_t y = 0; y < g_mapHeight; ++y)
            for (int32_t x = 0; x < g_mapWidth; ++x) {
                cellAt(x, y)->tile = uint16_t(((x + y) % 5) << 6 | (x & 7));
                cellAt(x, y)->territory = 1;
            }
        for (int32_t i = 0; i < (g_mapWidth + 1) * (g_mapHeight + 1); ++i)
            g_mapCorners[i].height = int16_t(i % 40 - 10);
        player = addPlayer();
        getPlayer(player)->human = 1;
        addRosterPlayer(player);
        company = addCompany(player);
        addRosterCompany(company);
        std::memset(reinterpret_cast<uint8_t*>(getCompany(company)) + 900, 0x5A, 400);
        territory = addTerritory();
        station = addStation(company, 3, 4);
        std::snprintf(getStation(station)->name, sizeof getStation(station)->name, "Halt");
        insertCellObject(cellAt(3, 4), 4, station);
        train = addTrain(2);
        Train* t = getTrain(train);
        t->id = int32_t(train);
        t->nextStop = 0;
        TrainSide& side = trainSide(t);
        side.stops.resize(2);
        uint8_t* bytes = reinterpret_cast<uint8_t*>(side.stops.data());
        for (int i = 0; i < 28; ++i)
            bytes[i] = uint8_t(i + 1);
        for (TrainRouteStop& stop : side.stops)
            stop.station = uint16_t(station);
        RoutePath& ring = side.path;
        RoutePath::allocate(&ring, kTrainPathSlots);
        for (int i = 0; i < kTrainPathSlots; ++i) {
            ring.x[size_t(i)] = uint16_t(1 + i);
            ring.y[size_t(i)] = uint16_t(4 + i);
            ring.backDir[size_t(i)] = uint8_t(i & 7);
            ring.forwardDir[size_t(i)] = uint8_t((i + 3) & 7);
            ring.flags[size_t(i)] = uint16_t(300 + i);
        }
        ring.head = 2;
        ring.count = 3;
        g_localPlayerId = int32_t(player);
        g_currentCompanyId = int32_t(company);
    }

    std::vector<uint8_t> saveToMemory(const char* name) {
        EXPECT_TRUE(saveWorldFile(name, true));
        return memoryFile(name);
    }

    uint32_t player = 0, company = 0, territory = 0, station = 0, train = 0;
};

// A save writes summaries into the header (name, version, seat tallies, map size, game type) and each
// human's identity word; none of them is the world, so the world hash is the same after it.
TEST_F(WorldFileTest, SavingLeavesTheWorldHashAlone) {
    g_scenario.version = 0;
    g_gameSetup.gameType = 3;
    getPlayer(player)->identity = 77;
    const uint64_t before = computeWorldHash();
    ASSERT_TRUE(saveGame("Saved under a new name", true));
    EXPECT_STREQ(g_scenario.name, "Saved under a new name");
    EXPECT_EQ(+g_scenario.gameTypeA, 1);
    EXPECT_NE(getPlayer(player)->identity, 77u);
    EXPECT_EQ(computeWorldHash(), before);
}

// The load puts a world into its loaded form (station flags of cells, territories from cells, the
// reset header records); a loaded world then saves back byte for byte.
TEST_F(WorldFileTest, SaveLoadSaveIsByteIdentical) {
    saveToMemory("built");
    ASSERT_TRUE(loadWorldFile("built", true));
    const std::vector<uint8_t> first = saveToMemory("snap");
    ASSERT_EQ(u32At(first, 0), kWorldFileVersion);
    resetWorldState();
    resetWorldFileState();
    ASSERT_TRUE(loadWorldFile("snap", true)) << g_worldFileError;
    EXPECT_EQ(g_mapWidth, 16);
    EXPECT_EQ(g_mapHeight, 12);
    EXPECT_STREQ(getStation(station)->name, "Halt");
    EXPECT_EQ(g_localPlayerId, int32_t(player));
    EXPECT_EQ(trainPath(getTrain(train)).flags[2], 302);
    EXPECT_EQ(trainStops(getTrain(train))[1].station, station);
    EXPECT_TRUE(cellAt(3, 4)->flags & kCellStation); // a station stands there
    const std::vector<uint8_t> second = saveToMemory("snap2");
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        if (first[i] != second[i]) ADD_FAILURE() << "differs at " << i;
}

// The file carries the random stream, so a saved world draws on as the unbroken run would; a file
// written without it keeps the running stream. In memory the two fields stay 0 (the hash reads them).
TEST_F(WorldFileTest, ASavedWorldGoesOnWithItsRandomStream) {
    saveToMemory("built"); // a world made in memory is first put into its loaded form
    ASSERT_TRUE(loadWorldFile("built", true));
    setRandomSeed(4321);
    std::vector<uint8_t> file = saveToMemory("snap");
    const int32_t a = randomRange(0, 30000), b = randomRange(0, 30000);
    const uint64_t hash = computeWorldHash();
    setRandomSeed(99);
    ASSERT_TRUE(loadWorldFile("snap", true)) << g_worldFileError;
    EXPECT_EQ(+g_gameState.seedSaved, 0);
    EXPECT_EQ(int32_t{g_gameState.randomSeed}, 0);
    EXPECT_EQ(randomRange(0, 30000), a);
    EXPECT_EQ(randomRange(0, 30000), b);
    EXPECT_EQ(computeWorldHash(), hash) << "the checksum read with the file is not part of the world";

    const size_t seedSaved = sizeof(ScenarioBlock) + sizeof(GameOptionsBlock) + sizeof(WorldViewBlock) +
                             offsetof(GameStateBlock, seedSaved);
    ASSERT_EQ(file[seedSaved], 1);
    file[seedSaved] = 0;
    putMemoryFile("old", file);
    setRandomSeed(99);
    const int32_t fromRunning = randomRange(0, 30000);
    setRandomSeed(99);
    ASSERT_TRUE(loadWorldFile("old", true)) << g_worldFileError;
    EXPECT_EQ(randomRange(0, 30000), fromRunning);
}

// The set-up seed reseeds the stream each day in a network game, so it is part of the world: a world
// that differs in it alone hashes apart, and a saved game brings it back.
TEST_F(WorldFileTest, TheSetUpSeedIsHashedAndTravelsWithTheSavedGame) {
    saveToMemory("built");
    ASSERT_TRUE(loadWorldFile("built", true));
    const uint64_t hash = computeWorldHash();
    g_gameSetup.seed = 4321;
    EXPECT_NE(computeWorldHash(), hash);
    g_gameSetup.seed = 1234;
    EXPECT_EQ(computeWorldHash(), hash);
    const std::vector<uint8_t> file = saveToMemory("snap");
    EXPECT_EQ(u32At(file, kWorldFileSetupOffset + offsetof(GameSetupRecord, seed)), 1234u);
    g_gameSetup.seed = 999;
    ASSERT_TRUE(loadWorldFile("snap", true)) << g_worldFileError;
    EXPECT_EQ(uint32_t{g_gameSetup.seed}, 1234u);
    EXPECT_EQ(computeWorldHash(), hash);
}

TEST_F(WorldFileTest, RunTimeBytesAreClearedOnLoad) {
    cellAt(1, 1)->drawList = 77;
    cellAt(1, 1)->light = 5;
    g_mapCorners[3].light = 9;
    saveToMemory("snap");
    ASSERT_TRUE(loadWorldFile("snap", true));
    // The stale head is gone: the cell's list is the one the load rebuilt.
    const uint32_t head = cellAt(1, 1)->drawList;
    EXPECT_TRUE(head == 0 || cellDrawNode(head) != nullptr);
    EXPECT_NE(head, 77u);
    EXPECT_EQ(cellAt(1, 1)->light, 0);
    EXPECT_EQ(g_mapCorners[3].light, 0);
}

// The map: each cell's saved bytes, then each corner's height, with none of the run-time bytes beside
// them. The map's 192 cells and 221 corners take the save's last-cell and odd-corner steps too.
TEST_F(WorldFileTest, TheMapIsWrittenCellByCellThenCornerByCorner) {
    const size_t cells = size_t(g_mapWidth) * size_t(g_mapHeight);
    const size_t corners = size_t(g_mapWidth + 1) * size_t(g_mapHeight + 1);
    for (size_t i = 0; i < cells; ++i)
        g_mapCells[i].light = 0x77;
    for (size_t i = 0; i < corners; ++i)
        g_mapCorners[i].light = 0x55;
    const std::vector<uint8_t> file = saveToMemory("snap");
    size_t at = kWorldFileCellsOffset;
    ASSERT_GE(file.size(), at + cells * kWorldFileCellBytes + corners * 2);
    for (size_t i = 0; i < cells; ++i, at += kWorldFileCellBytes)
        if (std::memcmp(file.data() + at, &g_mapCells[i], kWorldFileCellBytes) != 0)
            ADD_FAILURE() << "cell " << i;
    for (size_t i = 0; i < corners; ++i, at += 2) {
        int16_t height;
        std::memcpy(&height, file.data() + at, 2);
        if (height != g_mapCorners[i].height) ADD_FAILURE() << "corner " << i;
    }
}

TEST_F(WorldFileTest, ChecksumCoversTheFileWithItsFieldZero) {
    std::vector<uint8_t> file = saveToMemory("snap");
    const uint32_t stored = u32At(file, kHeaderChecksum);
    std::memset(file.data() + kHeaderChecksum, 0, 4);
    EXPECT_EQ(stored, checksum(file.data(), file.size()));
    EXPECT_NE(stored, 0u);
}

TEST_F(WorldFileTest, HeaderGetsTalliesSizeAndPreview) {
    reinterpret_cast<uint8_t*>(&g_scenario)[kHeaderPreviewKind] = 1;
    const std::vector<uint8_t> file = saveToMemory("snap");
    EXPECT_EQ(u32At(file, kHeaderPlayerTallies), 1u);
    EXPECT_EQ(u32At(file, kHeaderPlayerTallies + 12), 1u); // one human
    EXPECT_EQ(u32At(file, kHeaderPlayerTallies + 20), 0u); // count - 1
    EXPECT_EQ(file[kHeaderMapWidth], 16);
    EXPECT_EQ(file[kHeaderMapHeight], 12);
    EXPECT_EQ(file[kHeaderPreviewKindCopy], 1);
    EXPECT_EQ(file[kHeaderGameTypeA] + file[kHeaderGameTypeB], 0);
    for (uint8_t type : {3, 4}) {
        g_gameSetup.gameType = type;
        const std::vector<uint8_t> typed = saveToMemory("typed");
        EXPECT_EQ(typed[kHeaderGameTypeA], type == 3);
        EXPECT_EQ(typed[kHeaderGameTypeB], type == 4);
    }
    // 16 x 12 scaled to 170 wide, centred vertically: the top rows are empty, the border is 1.
    const uint8_t* preview = file.data() + kHeaderPreview;
    EXPECT_EQ(preview[0], 0);
    EXPECT_EQ(preview[85 * 170 + 0], 1);
    EXPECT_EQ(preview[85 * 170 + 169], 1);
}

TEST_F(WorldFileTest, GamesGoToTheirFolderAndOldNamesAreFound) {
    TempRoot root;
    ASSERT_TRUE(saveGame("First", false));
    EXPECT_TRUE(plat::fileExists("games\\First.GM2"));
    EXPECT_STREQ(g_scenario.name, "First");
    const auto bytes = plat::readWholeFile("games\\First.GM2");
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(plat::writeFile("games\\Old.GAM", bytes->data(), bytes->size()));
    resetWorldState();
    EXPECT_TRUE(loadGame("Old", 0));
    EXPECT_EQ(g_mapWidth, 16);
    EXPECT_TRUE(g_commands.clockStarted); // a loaded game runs at once
    EXPECT_FALSE(loadGame("Old", 1));
    EXPECT_FALSE(loadGame("Missing", 0));

    ASSERT_TRUE(saveMap("Island"));
    ASSERT_TRUE(plat::writeFile("maps\\Lake.MAP", bytes->data(), bytes->size()));
    EXPECT_TRUE(loadMapForEdit("Island"));
    EXPECT_TRUE(loadMapForEdit("Lake"));
}

static NetPlayerRow netRow(uint32_t id, uint32_t identity) {
    NetPlayerRow row{};
    row.playerId = id;
    row.identity = identity;
    return row;
}

// A network game is saved with each human's machine and seated by it again: first on the
// machine he was saved with, then on any free one, and a human left over plays as the computer.
TEST_F(WorldFileTest, NetworkGamesSeatPlayersByTheirMachines) {
    TempRoot root;
    const uint32_t second = addPlayer(), third = addPlayer(), computer = addPlayer();
    for (uint32_t id : {second, third, computer})
        addRosterPlayer(id);
    getPlayer(second)->human = getPlayer(third)->human = 1;
    getPlayer(player)->netPlayerId = 12;
    getPlayer(second)->netPlayerId = 11;
    getPlayer(third)->netPlayerId = 99; // no row: this machine's identity
    getPlayer(computer)->identity = 5;
    g_netPlayerCount = 2;
    g_netPlayerRows = {netRow(11, 0xA), netRow(12, 0xB)};
    ASSERT_TRUE(saveGame("Net", false));
    EXPECT_EQ(uint32_t(getPlayer(player)->identity), 0xBu);
    EXPECT_EQ(uint32_t(getPlayer(second)->identity), 0xAu);
    EXPECT_EQ(uint32_t(getPlayer(third)->identity), g_engineSettings ? g_engineSettings->machineId : 0u);
    EXPECT_EQ(uint32_t(getPlayer(computer)->identity), 0u);

    // The new session: the first player's machine is back, the second's is not.
    g_netPlayerRows = {netRow(21, 0xD), netRow(22, 0xB)};
    g_ownNetPlayerId = 22;
    ASSERT_TRUE(loadGame("Net", 0));
    EXPECT_EQ(uint32_t(getPlayer(player)->netPlayerId), 22u);
    EXPECT_EQ(uint32_t(getPlayer(second)->netPlayerId), 21u);
    EXPECT_EQ(uint32_t(getPlayer(third)->human), 0u);
    EXPECT_EQ(g_localPlayerId, int32_t(player));
    g_netPlayerRows.clear();
    g_netPlayerCount = 0;
    g_ownNetPlayerId = 0;
}

// In the editor a map keeps the tallies counted from the players' status bytes.
TEST_F(WorldFileTest, EditorMapsKeepThePlayerTallies) {
    TempRoot root;
    const uint8_t flags[4][3] = {{0, 0, 0}, {0, 1, 1}, {1, 1, 0}, {0, 0, 1}};
    getPlayer(player)->profile = 7;
    for (int n = 0; n < 4; ++n) {
        const uint32_t id = n == 0 ? player : addPlayer();
        if (n) addRosterPlayer(id);
        std::memcpy(getPlayer(id)->editorFlags, flags[n], 3);
    }
    g_mapEditorMode = true;
    ASSERT_TRUE(saveMap("Tallies"));
    const auto file = plat::readWholeFile("maps\\Tallies.MP2");
    ASSERT_TRUE(file);
    const uint32_t expected[6] = {3, 4, 2, 2, 1, 2};
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ(u32At(*file, kHeaderPlayerTallies + size_t(t) * 4), expected[t]) << "tally " << t;
    EXPECT_EQ((*file)[360], 7);     // status byte 1 of the first player
    EXPECT_EQ((*file)[360 + 7], 1); // status byte 3 of the second
}

// A new game starts from a map with the options and set-up the player chose.
TEST_F(WorldFileTest, ScenariosStartFromMaps) {
    TempRoot root;
    ASSERT_TRUE(saveMap("Plains"));
    g_gameSetup.difficulty = 1 << 6 | 2;
    g_gameSetup.gameType = 2;
    g_gameOptions.first = 77;
    g_gameState.speed = 0;
    ASSERT_TRUE(startScenarioFromMap("Plains"));
    EXPECT_EQ(g_gameSetup.gameType, 2);
    EXPECT_EQ(uint32_t(g_gameOptions.first), 77u);
    EXPECT_TRUE(g_sandboxMode);
    EXPECT_STREQ(g_scenario.mapName, "Plains");
    EXPECT_TRUE(g_worldStarted);
    EXPECT_GE(uint32_t(g_gameState.speed), 3u);
    EXPECT_FALSE(g_commands.newMapStart);
    EXPECT_FALSE(startScenarioFromMap("Missing"));
    EXPECT_FALSE(g_commands.newMapStart);

    startRandomMap(20, 10, false);
    EXPECT_EQ(g_mapWidth, 20);
    EXPECT_EQ(recordCount(g_territoryTable), 1);
}

TEST_F(WorldFileTest, AGameMissingHereIsReadFromTheBaseGamesFolder) {
    TempRoot root;
    ASSERT_TRUE(saveGame("Away", false));
    const auto bytes = plat::readWholeFile("games\\Away.GM2");
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(plat::makeDir("base") && plat::makeDir("base\\games"));
    ASSERT_TRUE(plat::writeFile("base\\games\\Far.GM2", bytes->data(), bytes->size()));
    g_secondDataFolder = "base";
    g_secondDataFound = 0;
    EXPECT_FALSE(loadGame("Far", 0));
    g_secondDataFound = 1;
    EXPECT_TRUE(loadGame("Far", 0));
    g_secondDataFolder.clear();
    g_secondDataFound = 0;
}

// A refused file leaves the world as it was.
TEST_F(WorldFileTest, DamagedFilesAreRefused) {
    const std::vector<uint8_t> good = saveToMemory("snap");
    const size_t firstTable = kWorldFileCellsOffset + 16 * 12 * 10 + 17 * 13 * 2;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"in the header", [](auto& b) { b.resize(1000); }},
        {"in the cells", [](auto& b) { b.resize(kWorldFileCellsOffset + 15); }},
        {"last byte missing", [](auto& b) { b.pop_back(); }},
        {"version too old", [](auto& b) { b[0] = 9011 & 0xFF, b[1] = 9011 >> 8; }},
        {"version too new",
         [](auto& b) {
             b[0] = (kNewestReadableVersion + 1) & 0xFF, b[1] = (kNewestReadableVersion + 1) >> 8;
         }},
        {"huge map", [](auto& b) { b[35348 + 28 + 2] = 0x7F; }},
        {"table capacity", [&](auto& b) { b[firstTable + 3] = 0x40; }},
        {"table record size", [&](auto& b) { b[firstTable + 4] = 8; }},
        {"dead cell object", [](auto& b) { b[kWorldFileCellsOffset + 4] = 0xEE; }},
        {"dead cell object in a later cell", [](auto& b) { b[kWorldFileCellsOffset + 6 * 10 + 5] = 0xEE; }},
        {"dead track piece in the last cell",
         [](auto& b) { b[kWorldFileCellsOffset + 191 * 10 + 8] = 0xEE; }},
        {"an event", [](auto& b) { b[b.size() - 4] = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        putMemoryFile("bad", bad);
        EXPECT_FALSE(loadWorldFile("bad", true));
        EXPECT_FALSE(g_worldFileError.empty());
        EXPECT_EQ(g_mapWidth, 16);
        EXPECT_STREQ(getStation(station)->name, "Halt");
        EXPECT_EQ(trainStops(getTrain(train)).size(), 2u);
    }
}

// Events travel with the world: fixed parts, conditions, tokens and messages, byte for byte.
TEST_F(WorldFileTest, EventsTravelWithTheWorld) {
    const char* conditions[] = {"GameYear >= 1900", ""};
    for (const char* condition : conditions) {
        EventRecord e;
        EventTexts t;
        EventRecord::init(&e, &t);
        t.condition = condition;
        t.messages[0] = "News!";
        e.effects1[10] = -5;
        const uint16_t id = g_eventTable->add(&e);
        ASSERT_NE(id, 0);
        eventTexts(id) = t;
    }
    saveToMemory("built"); // a loaded world saves back byte for byte
    ASSERT_TRUE(loadWorldFile("built", true)) << g_worldFileError;
    const std::vector<uint8_t> first = saveToMemory("events");
    resetWorldState();
    resetWorldFileState();
    clearEventTexts();
    ASSERT_TRUE(loadWorldFile("events", true)) << g_worldFileError;
    ASSERT_EQ(recordCount(g_eventTable), 2);
    const uint16_t id = g_eventTable->firstId();
    EXPECT_EQ(eventTexts(id).condition, "GameYear >= 1900");
    EXPECT_EQ(eventTexts(id).messages[0], "News!");
    EXPECT_EQ(getEvent(id)->effects1[10], -5);
    const uint64_t loaded = computeWorldHash();
    eventTexts(id).messages[0] = "Changed";
    EXPECT_NE(computeWorldHash(), loaded); // the heap parts are shared state too
    eventTexts(id).messages[0] = "News!";
    EXPECT_EQ(computeWorldHash(), loaded);
    EXPECT_EQ(saveToMemory("events2"), first);

    // A cut or overstated event block refuses the file and leaves the world.
    std::vector<uint8_t> cut = first;
    cut.resize(cut.size() - 3);
    putMemoryFile("bad", cut);
    EXPECT_FALSE(loadWorldFile("bad", true));
    EXPECT_EQ(recordCount(g_eventTable), 2);
    EXPECT_EQ(eventTexts(id).messages[0], "News!");
}

// A deleted event takes its texts with it: the next event given its id starts empty.
TEST_F(WorldFileTest, ADeletedEventsTextsGoWithIt) {
    EventRecord e;
    EventTexts t;
    EventRecord::init(&e, &t);
    const uint16_t id = g_eventTable->add(&e);
    ASSERT_NE(id, 0);
    eventTexts(id).messages[0] = "Old news";
    deleteEvent(id);
    EXPECT_FALSE(isLiveRecord(g_eventTable, id));
    EXPECT_TRUE(eventTexts(id).messages[0].empty()); // what an event later given this id would find
}

// A map is saved as its scenario starts.
TEST_F(WorldFileTest, MapsAreSavedAtTheirStartDate) {
    TempRoot root;
    g_gameState.startDate = GameDate{1840, 3, 2, 6, 30};
    g_gameState.date = GameDate{1871, 9, 14, 11, 5};
    ASSERT_TRUE(saveMap("Start"));
    EXPECT_EQ(g_gameState.date.year, 1840);
    EXPECT_EQ(g_gameState.date.month, 3);
    EXPECT_EQ(g_gameState.date.hour, 6);
    ASSERT_TRUE(loadMapForEdit("Start"));
    EXPECT_EQ(g_gameState.date.year, 1840);
    EXPECT_EQ(g_gameState.date.minute, 30);
}

// A map made in the editor walks its months from 1830 on; set to start in 1845 and saved, it holds a
// walked date fifteen years before its start. Neither a scenario started from it nor the editor's load
// of it walks those years: no year-end report for them, and the walk goes on from the start.
TEST_F(WorldFileTest, AMapWalkedBeforeItsStartYearShowsNoOldYears) {
    TempRoot root;
    std::vector<std::string> log;
    g_serviceCallLog = &log;
    const GameDate made{1830, 1, 1, 1, 1};
    setGameDate(made, 61);
    processPendingEvents();
    ASSERT_EQ(+g_gameState.walkYear, 1830);
    g_scenario.startYear = 1845;
    g_gameState.startDate = GameDate{1845, 1, 1, 1, 1};
    ASSERT_TRUE(saveMap("Early"));
    struct Case {
        const char* what;
        bool editor;
        std::function<bool()> open;
    };
    const Case cases[] = {{"started", false, [] { return startScenarioFromMap("Early"); }},
                          {"edited", true, [] { return loadMapForEdit("Early"); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_mapEditorMode = c.editor;
        log.clear();
        ASSERT_TRUE(c.open());
        processPendingEvents();
        EXPECT_EQ(std::count(log.begin(), log.end(), "showYearEndReport "), 0);
        EXPECT_EQ(+g_gameState.walkYear, 1845);
        EXPECT_EQ(+g_gameState.walkMonth, 1);
    }
    g_mapEditorMode = false;
    g_serviceCallLog = nullptr;
}

// A map made in the editor in 1834 and set to start in 1862: the editor's clock passed no June of the
// 28 years between, so the map holds those years' engines unannounced. Its first year of play shows no
// box for an engine the company could buy at the start; the engine of 1862 still gets its box in June.
TEST_F(WorldFileTest, AMapStartedYearsAfterItsDateAnnouncesOnlyLaterEngines) {
    TempRoot root;
    static std::vector<int32_t> shownCars;
    shownCars.clear();
    g_messageWindowHooks.showCarTypeInfo = [](int32_t, int32_t, int32_t car, bool, const char*) {
        shownCars.push_back(car);
    };
    setGameDate(GameDate{1834, 1, 1, 1, 1}, 61);
    processPendingEvents();
    g_scenario.startYear = 1862;
    g_gameState.startDate = GameDate{1862, 1, 1, 1, 1};
    ASSERT_TRUE(saveMap("Aged"));
    createCommandQueueTables();
    ASSERT_TRUE(startScenarioFromMap("Aged"));
    ASSERT_EQ(g_gameState.date.year, 1862);
    const auto available = [] {
        std::vector<int32_t> types;
        for (int32_t t = 0; t < kEngineTypes; ++t)
            if (isEngineTypeAvailable(t, uint32_t(g_currentCompanyId))) types.push_back(t);
        return types;
    };
    const std::vector<int32_t> atStart = available();
    ASSERT_GT(atStart.size(), 3u) << "engines of the years between";
    while (g_gameState.date.year == 1862) {
        advanceGameClock(kMinutesPerDay);
        processPendingEvents();
    }
    std::vector<int32_t> laterCars;
    for (int32_t t : available())
        if (std::find(atStart.begin(), atStart.end(), t) == atStart.end())
            laterCars.push_back(g_engineTypes[t].engineCarRow);
    ASSERT_FALSE(laterCars.empty()) << "an engine of 1862";
    EXPECT_EQ(shownCars, laterCars);
    g_messageWindowHooks.showCarTypeInfo = nullptr;
    destroyCommandQueueTables();
}

// The first engine arrives later when a peer of an older program shares the game.
TEST_F(WorldFileTest, FirstEngineYearFollowsTheSessionVersion) {
    saveToMemory("snap");
    const CarType& car = g_carTypes[g_engineTypes[0].engineCarRow];
    ASSERT_TRUE(loadWorldFile("snap", true));
    EXPECT_EQ(car.firstYear, 1955);
    g_netHooks.sessionMinimumVersion = [] { return int32_t(9010); };
    ASSERT_TRUE(loadWorldFile("snap", true));
    EXPECT_EQ(car.firstYear, 1973);
    EXPECT_EQ(+g_engineTypes[0].firstYear, 1973);
}

// Older files are made from a current one by undoing each conversion the reader applies.
namespace {

constexpr uint16_t kRowStartsB[] = {0,   31,  57,  83,  124, 162, 203, 244, 283,
                                    308, 343, 378, 413, 441, 465, 489, 513};
// Files below 9026 number their tiles by table B (or A, below).
uint16_t tileAsTableB(uint16_t tile) {
    const int32_t type = cellTerrainType(tile);
    const uint16_t number = type < 17 ? kRowStartsB[type] : 537;
    return uint16_t(number << 6 | (tile & 63));
}

struct Cursor {
    const std::vector<uint8_t>& in;
    size_t at = 0;
    std::vector<uint8_t> take(size_t n) {
        std::vector<uint8_t> out(in.begin() + long(at), in.begin() + long(at + n));
        at += n;
        return out;
    }
};

void append(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}
void copyBytes(std::vector<uint8_t>& to, size_t toAt, const std::vector<uint8_t>& from, size_t fromAt,
               size_t n) {
    std::memcpy(to.data() + toAt, from.data() + fromAt, n);
}

std::vector<uint8_t> olderRecord(int table, const std::vector<uint8_t>& r, uint32_t version) {
    std::vector<uint8_t> old;
    switch (table) {
    case 1: // stations below 9022 keep their head and their last 15 bytes
        if (version >= 9022) return r;
        old.assign(923, 0);
        copyBytes(old, 0, r, 0, 97);
        copyBytes(old, 897, r, 1197, 15);
        return old;
    case 2: // players below 9025
        if (version >= 9025) return r;
        old.assign(1244, 0);
        copyBytes(old, 0, r, 0, 1165);
        copyBytes(old, 1165, r, 1319, 4);
        copyBytes(old, 1169, r, 1323, 1241 - 1169);
        copyBytes(old, 1241, r, 1395, 3);
        return old;
    case 3: // companies below 9025
        if (version >= 9025) return r;
        old.assign(19948, 0);
        copyBytes(old, 0, r, 0, 976);
        copyBytes(old, 976, r, 1130, 19948 - 976);
        if (version < 9022) {
            // Territory entries of 73 bytes, each keeping its first 5.
            std::vector<uint8_t> older(6508, 0);
            copyBytes(older, 0, old, 0, 991);
            for (size_t i = 0; i < 32; ++i)
                copyBytes(older, 991 + i * 73, old, 991 + i * 493, 5);
            copyBytes(older, 3327, old, 16767, 6508 - 3327);
            return older;
        }
        return old;
    case 8:
        return version < 9028 ? std::vector<uint8_t>(r.begin(), r.begin() + 17) : r;
    case 11:
        return version < 9030 ? std::vector<uint8_t>(r.begin(), r.begin() + 323) : r;
    case 12:
        return version < 9025 ? std::vector<uint8_t>(r.begin(), r.begin() + 150) : r;
    case 13:
        return version < 9025 ? std::vector<uint8_t>(r.begin(), r.begin() + 634) : r;
    default:
        return r;
    }
}

// The game state's own fields that files below 9032 keep where the year-end report now lies.
struct MovedField {
    size_t old, now, size;
};
const MovedField kMovedFields[] = {
    {1434, offsetof(GameStateBlock, engineAvailable), 66},
    {1500, offsetof(GameStateBlock, kindArrived), 53},
    {1553, offsetof(GameStateBlock, engineAnnounced), 66},
    {1619, offsetof(GameStateBlock, eraFlags), 5},
    {1624, offsetof(GameStateBlock, validateRoutes), 8},
    {1632, offsetof(GameStateBlock, routeBufferCount), 169},
    {1801, offsetof(GameStateBlock, seedSaved), 5},
    {1806, offsetof(GameStateBlock, newTrainName), 31},
};

std::vector<uint8_t> olderGameState(const std::vector<uint8_t>& gs, uint32_t version) {
    std::vector<uint8_t> l = gs;
    if (version < 9032) {
        // Our own fields lay where the year-end report lies now.
        std::fill(l.begin() + 1434, l.begin() + 14365, uint8_t{0});
        for (const MovedField& m : kMovedFields) {
            copyBytes(l, m.old, gs, m.now, m.size);
            std::fill(l.begin() + long(m.now), l.begin() + long(m.now + m.size), uint8_t{0});
        }
    }
    const std::vector<uint8_t> moved = l;
    if (version < 9031) copyBytes(l, 174, moved, 222, 14852 - 174);
    if (version >= 9025) return l;
    std::vector<uint8_t> old(14795, 0);
    copyBytes(old, 0, l, 0, 273);
    copyBytes(old, 273, l, 288, 1217 - 273);
    copyBytes(old, 1217, l, 1386, 14795 - 1217);
    if (version >= 9023) return old;
    std::vector<uint8_t> oldest(10696, 0);
    copyBytes(oldest, 0, old, 0, 221);
    copyBytes(oldest, 223, old, 235, 430 - 223);
    copyBytes(oldest, 442, old, 442, 462 - 442);
    copyBytes(oldest, 462, old, 486, 10560 - 462);
    copyBytes(oldest, 10584, old, 10584, 10696 - 10584);
    return oldest;
}

// Files below 9021 number their tiles by table A; the fixture uses the row starts of table B.
constexpr uint16_t kRowStartsA[] = {0, 27, 49, 71, 108, 142, 179, 216, 251, 272, 303, 334, 365, 389};
uint16_t tileAsTableA(uint16_t tile) {
    const uint16_t number = tile >> 6;
    int32_t type = 0;
    for (int32_t t = 0; t < 17; ++t)
        if (kRowStartsB[t] == number) type = t;
    if (number == 537) type = 13; // water
    return uint16_t(kRowStartsA[type] << 6 | (tile & 63));
}

// A current file of the fixture world written as `version` (9012 to 9032) would have been.
std::vector<uint8_t> olderFile(const std::vector<uint8_t>& file, uint32_t version, uint32_t stops,
                               uint32_t pathLength) {
    Cursor c{file};
    std::vector<uint8_t> header = c.take(35214);
    std::memcpy(header.data(), &version, 4);
    if (version < 9025) {
        std::vector<uint8_t> old(header.begin(), header.begin() + 34707);
        copyBytes(old, 34197, header, 34707, 38 * 9);
        header = old;
    }
    std::vector<uint8_t> out = header;
    const std::vector<uint8_t> options = c.take(134);
    if (version >= 9013) append(out, options);
    std::vector<uint8_t> view = c.take(64);
    append(out, view);
    append(out, olderGameState(c.take(14964), version));
    append(out, c.take(182));
    uint32_t w, h;
    std::memcpy(&w, view.data() + 28, 4);
    std::memcpy(&h, view.data() + 32, 4);
    std::vector<uint8_t> cells = c.take(size_t(w) * h * 10);
    for (size_t i = 0; i < cells.size() && version < 9026; i += 10) {
        uint16_t tile;
        std::memcpy(&tile, cells.data() + i, 2);
        tile = tileAsTableB(tile);
        if (version < 9021) tile = tileAsTableA(tile);
        std::memcpy(cells.data() + i, &tile, 2);
    }
    append(out, cells);
    append(out, c.take(size_t(w + 1) * (h + 1) * 2));
    for (int table = 0; table < 15; ++table) {
        std::vector<uint8_t> head = c.take(36);
        uint32_t cap, size, ordered, count;
        std::memcpy(&cap, head.data(), 4);
        std::memcpy(&size, head.data() + 4, 4);
        std::memcpy(&ordered, head.data() + 8, 4);
        std::memcpy(&count, head.data() + 24, 4);
        std::vector<uint8_t> body = c.take((cap + 8) / 8);
        uint32_t newSize = size;
        for (uint32_t n = 0; n < count; ++n) {
            std::vector<uint8_t> r = olderRecord(table, c.take(size), version);
            newSize = uint32_t(r.size());
            append(body, r);
        }
        if (count == 0) newSize = uint32_t(olderRecord(table, std::vector<uint8_t>(size), version).size());
        std::memcpy(head.data() + 4, &newSize, 4);
        if (ordered) append(body, c.take(size_t(cap) * 4));
        append(out, head);
        append(out, body);
    }
    for (uint32_t n = 0; n < stops; ++n) {
        std::vector<uint8_t> stop = c.take(14);
        stop.resize(version > 9030 ? 14 : 10);
        for (size_t k = 4; k < 10 && version < 9021; ++k)
            if (stop[k] == 44 || stop[k] == 45) stop[k] = uint8_t(stop[k] - 12);
        append(out, stop);
    }
    append(out, c.take(size_t(pathLength) * 6));
    std::vector<uint8_t> last = c.take(size_t(pathLength) * 2);
    if (version > 9031)
        append(out, last);
    else
        out.insert(out.end(), pathLength, 0);
    const std::vector<uint8_t> countBytes = c.take(4);
    append(out, countBytes);
    uint32_t events;
    std::memcpy(&events, countBytes.data(), 4);
    for (uint32_t n = 0; n < events; ++n) {
        // Below 9025 the effect sets held 273 entries, the later settings following them at once.
        const std::vector<uint8_t> fixed = c.take(866);
        std::vector<uint8_t> old(fixed.begin(), fixed.begin() + 100);
        old.insert(old.end(), fixed.begin() + 100, fixed.begin() + 373);
        old.insert(old.end(), fixed.begin() + 450, fixed.begin() + 723);
        old.insert(old.end(), fixed.begin() + 800, fixed.end());
        append(out, version < 9025 ? old : fixed);
        uint32_t tokens;
        std::memcpy(&tokens, fixed.data() + 4, 4);
        auto text = [&] {
            const std::vector<uint8_t> length = c.take(4);
            uint32_t l;
            std::memcpy(&l, length.data(), 4);
            append(out, length);
            append(out, c.take(l));
        };
        text();
        append(out, c.take(size_t(tokens) * 8));
        for (int m = 0; m < 4; ++m)
            text();
    }
    return out;
}

// KDX_WORLD_CORPUS=<folder> keeps the files as the fuzz target's seeds.
void writeSeed(const std::vector<uint8_t>& file, uint32_t version, const char* prefix = "v") {
    const char* dir = std::getenv("KDX_WORLD_CORPUS");
    if (!dir) return;
    const std::string path = std::string(dir) + "/" + prefix + std::to_string(version) + ".wld";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(file.data(), 1, file.size(), f);
        std::fclose(f);
    }
}

} // namespace

class OlderWorldFileTest : public WorldFileTest {
  protected:
    // Makes the loaded world one whose older-version image converts back to it exactly: the
    // bytes the conversions clear or duplicate already hold what the reader puts there.
    void makeConvertible() {
        // Types without alternative tiles, so the repaint of older files keeps each first plain tile.
        constexpr int32_t kTypes[4] = {0, 9, 10, 11};
        for (int32_t y = 0; y < g_mapHeight; ++y)
            for (int32_t x = 0; x < g_mapWidth; ++x)
                cellAt(x, y)->tile = uint16_t(firstPlainTile(kTypes[(x + y) % 4]) << 6 | (x & 7));
        uint8_t* hd = reinterpret_cast<uint8_t*>(&g_scenario);
        std::memcpy(hd + 34197, hd + 34707, 38 * 9);
        for (int row = 38; row < 53; ++row) {
            uint8_t* r = hd + 34707 + row * 9;
            r[0] = 1;
            uint32_t a = 100, b = 2;
            std::memcpy(r + 1, &a, 4);
            std::memcpy(r + 5, &b, 4);
        }
        std::memset(hd + 35193, 0, 35214 - 35193);
        std::memset(hd + 34543, 0, 3);
        // The kinds closed above make nothing, as a load recounts.
        rebuildAvailableCargoKinds();
        Train* t = getTrain(train);
        t->departed = 1;
        t->spare246 = 0;
        std::memset(t->lifetimeStatistics, 0, sizeof t->lifetimeStatistics);
        t->waitFactor = 0.0f;
        std::memset(t->reserved331, 0, sizeof t->reserved331);
        TrainSide& side = trainSide(t);
        for (TrainRouteStop& stop : side.stops) {
            stop.flags &= uint8_t(~kStopWaypoint);
            stop.x = stop.y = 0;
        }
        side.path.flags.assign(size_t(kTrainPathSlots), 0);
        side.path.count = 0; // an empty ring: revalidating the older files' routes leaves it as it is
        uint8_t* gs = reinterpret_cast<uint8_t*>(&g_gameState);
        std::memcpy(gs + 14886, side.stops.data(), 14);
        gs[14889] &= ~0x08;
        std::memset(gs + 174, 0, 222 + 4 - 174);
        // Our own economy fields as a new world starts them, which files hold as zeros.
        g_gameState.interestLevel = kStartingInterestLevel;
        g_gameState.baseRate = kStartingBaseRate;
        g_gameState.economyYear = g_gameState.date.year;
        g_gameState.economyMonth = g_gameState.date.month;
        std::memcpy(gs + 14900, gs + 14896, 4);
        std::memset(gs + 14904, 0, sizeof g_gameState - 14904); // every manager may be hired
        std::memset(gs + 321, 0, 15);
        std::memset(gs + 1280, 0, 154);
        std::memset(reinterpret_cast<uint8_t*>(getCompany(company)) + 976, 0, 154);
        // Below 9023 and older.
        cellAt(0, 0)->tile = uint16_t(firstPlainTile(kWaterType) << 6);
        std::memset(hd + 565, 1, 4);
        std::memcpy(hd + kHeaderWorldNameCopy, hd + kHeaderWorldName, 31);
        uint8_t* st = reinterpret_cast<uint8_t*>(getStation(station));
        std::memset(st + 97, 0, 1197 - 97);
        std::memset(st + 1212, 0, 1223 - 1212);
        for (int i = 0; i < 11; ++i)
            st[1201 + i] = uint8_t(i + 40);
        Company* co = getCompany(company);
        for (CompanyTerritoryBlock& block : co->territories)
            std::memset(reinterpret_cast<uint8_t*>(&block) + 5, 0, sizeof block - 5);
        co->territories[31].access = 3;
        co->territories[31].trackCells = 777;
        co->foundingTime = 123456;
        // What a load derives from the cells is already current.
        refreshTrackGraphicsRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
        rebuildCellsInRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
        refreshTerrainRect(0, 0, g_mapWidth, g_mapHeight);
    }
};

TEST_F(OlderWorldFileTest, OlderVersionsLoadToTheSameWorld) {
    saveToMemory("built");
    ASSERT_TRUE(loadWorldFile("built", true));
    makeConvertible();
    const std::vector<uint8_t> current = saveToMemory("current");
    writeSeed(current, kWorldFileVersion);
    const int32_t candidates[2] = {getCompany(company)->managerCandidates[0],
                                   getCompany(company)->managerCandidates[1]};
    for (uint32_t version : {9012u, 9013u, 9016u, 9019u, 9020u, 9021u, 9022u, 9023u, 9024u, 9025u, 9026u,
                             9029u, 9030u, 9031u, 9032u}) {
        SCOPED_TRACE(version);
        // Below 9023 the game state loses bytes on the way; it is checked on its own below.
        const size_t gameState = 35412, gameStateEnd = version < 9023 ? 50376 : gameState;
        const std::vector<uint8_t> old = olderFile(current, version, 2, 32);
        EXPECT_EQ(u32At(old, 0), version);
        putMemoryFile("old", old);
        writeSeed(old, version);
        ASSERT_TRUE(loadWorldFile("old", true)) << g_worldFileError;
        if (version < 9014) { // such worlds draw their manager candidates anew
            getCompany(company)->managerCandidates[0] = candidates[0];
            getCompany(company)->managerCandidates[1] = candidates[1];
        }
        std::vector<uint8_t> again = saveToMemory("again");
        ASSERT_EQ(again.size(), current.size());
        for (size_t i = 0; i < again.size(); ++i)
            if (again[i] != current[i] && (i < kHeaderChecksum || i >= kHeaderChecksum + 4) &&
                (i < gameState || i >= gameStateEnd)) {
                ADD_FAILURE() << "differs first at " << i;
                break;
            }
    }
}

// The header of an older file read by name is widened as a load widens it: byte for byte the header of
// the current file the older one was made from, its options block too.
// Our own game-state fields keep their values through a file, at their places today (the report's
// bytes taken by a built report) and from a file below 9032 that kept them where the report now lies.
TEST_F(OlderWorldFileTest, OwnFieldsBesideTheYearEndReportKeepTheirValues) {
    saveToMemory("built");
    ASSERT_TRUE(loadWorldFile("built", true));
    makeConvertible();
    uint8_t* gs = reinterpret_cast<uint8_t*>(&g_gameState);
    // The seed's two fields belong to the file alone; every other byte gets a value of its own.
    const size_t seedFirst = offsetof(GameStateBlock, seedSaved), seedEnd = seedFirst + 5;
    uint8_t value = 1;
    for (const MovedField& m : kMovedFields)
        for (size_t at = m.now; at < m.now + m.size; ++at)
            if (at < seedFirst || at >= seedEnd) gs[at] = value++;
    const GameStateBlock kept = g_gameState;
    setRandomSeed(8642);
    for (uint32_t version : {9031u, kWorldFileVersion}) {
        SCOPED_TRACE(version);
        g_gameState.yearEndReport.valid = 1;
        g_gameState.yearEndReport.eventText[0] = 'X';
        const std::vector<uint8_t> current = saveToMemory("current");
        const int32_t draw = randomRange(0, 30000);
        putMemoryFile("file", version == kWorldFileVersion ? current : olderFile(current, version, 2, 32));
        setRandomSeed(1);
        ASSERT_TRUE(loadWorldFile("file", true)) << g_worldFileError;
        EXPECT_EQ(randomRange(0, 30000), draw) << "the saved seed";
        setRandomSeed(8642);
        const uint8_t* loaded = reinterpret_cast<const uint8_t*>(&g_gameState);
        for (const MovedField& m : kMovedFields)
            if (m.now != offsetof(GameStateBlock, seedSaved)) {
                EXPECT_EQ(
                    std::memcmp(loaded + m.now, reinterpret_cast<const uint8_t*>(&kept) + m.now, m.size), 0)
                    << m.old;
            }
        EXPECT_EQ(+g_gameState.yearEndReport.valid, version == kWorldFileVersion ? 1u : 0u);
    }
}

TEST_F(OlderWorldFileTest, AnOlderHeaderReadByNameIsWidenedAsALoadWidensIt) {
    saveToMemory("built");
    ASSERT_TRUE(loadWorldFile("built", true));
    makeConvertible();
    const std::vector<uint8_t> current = saveToMemory("current");
    TempRoot folder;
    ASSERT_TRUE(plat::makeDir("games"));
    const std::vector<uint8_t> old = olderFile(current, 9024, 2, 32);
    ASSERT_TRUE(plat::writeFile("games\\OLD.GM2", old.data(), old.size()));
    ScenarioBlock header;
    GameOptionsBlock options;
    ASSERT_TRUE(readGameFileHeader("OLD.GM2", &header, &options));
    EXPECT_EQ(+header.version, 9024u);
    const uint8_t* h = reinterpret_cast<const uint8_t*>(&header);
    for (size_t i = 4; i < sizeof header; ++i)
        if (h[i] != current[i] && (i < kHeaderChecksum || i >= kHeaderChecksum + 4)) {
            ADD_FAILURE() << "differs first at " << i;
            break;
        }
    EXPECT_EQ(std::memcmp(&options, current.data() + sizeof header, sizeof options), 0);
}

TEST_F(OlderWorldFileTest, OlderCompaniesAndCargoGetZerosInTheirNewBytes) {
    std::memset(reinterpret_cast<uint8_t*>(getCompany(company)) + 900, 0x5A, 400);
    const std::vector<uint8_t> current = saveToMemory("current");
    putMemoryFile("old", olderFile(current, 9024, 2, 32));
    ASSERT_TRUE(loadWorldFile("old", true)) << g_worldFileError;
    const uint8_t* c = reinterpret_cast<const uint8_t*>(getCompany(company));
    EXPECT_EQ(c[975], 0x5A);
    EXPECT_EQ(c[976], 0);
    EXPECT_EQ(c[1129], 0);
    EXPECT_EQ(c[1130], 0x5A);
    EXPECT_EQ(getTrain(train)->departed, 1);
    EXPECT_EQ(getTrain(train)->spare246, 0);
}

// A world of 9024 brings its events in the older layout: the sets' new entries are zero and each event
// shows its message once per evaluation.
TEST_F(OlderWorldFileTest, OlderEventsWidenAndShowTheirMessageOnce) {
    EventRecord e;
    EventTexts t;
    EventRecord::init(&e, &t);
    e.effects1[272] = 9;
    e.effects1[300] = 5; // a 9024 file has no room for it
    e.effects2[0] = -3;
    e.messageOncePerEvaluation = 0;
    e.trigger = 3;
    t.condition = "GameYear > 1800";
    std::string message;
    ASSERT_TRUE(tokenizeCondition(t.condition, t.ids, t.values, message));
    e.tokenCount = uint32_t(t.ids.size());
    t.messages[1] = "Second";
    const uint16_t id = g_eventTable->add(&e);
    eventTexts(id) = t;
    const std::vector<uint8_t> current = saveToMemory("current");
    const std::vector<uint8_t> old = olderFile(current, 9024, 2, 32);
    writeSeed(current, kWorldFileVersion, "events");
    writeSeed(old, 9024, "events");
    putMemoryFile("old", old);
    ASSERT_TRUE(loadWorldFile("old", true)) << g_worldFileError;
    ASSERT_EQ(recordCount(g_eventTable), 1);
    const uint16_t loaded = g_eventTable->firstId();
    const EventRecord* back = getEvent(loaded);
    EXPECT_EQ(back->effects1[272], 9);
    EXPECT_EQ(back->effects1[300], 0);
    EXPECT_EQ(back->effects2[0], -3);
    EXPECT_EQ(uint32_t(back->trigger), 3u);
    EXPECT_EQ(uint32_t(back->messageOncePerEvaluation), 1u);
    EXPECT_EQ(eventTexts(loaded).condition, "GameYear > 1800");
    EXPECT_EQ(eventTexts(loaded).ids, t.ids);
    EXPECT_EQ(eventTexts(loaded).messages[1], "Second");
}

// Bytes of a 10696-byte game state and where they end after the three conversions.
TEST_F(OlderWorldFileTest, OldestGameStateMovesToItsCurrentPlaces) {
    const std::vector<uint8_t> current = saveToMemory("current");
    std::vector<uint8_t> old = olderFile(current, 9022, 2, 32);
    const size_t gameState = 34707 + 134 + 64;
    const struct {
        size_t from;
        uint8_t mark;
        size_t to[2];
    } moves[] = {{300, 0xC1, {375, 0}},     {428, 0xC2, {503, 0}},     {5000, 0xC3, {5241, 0}},
                 {10100, 0xC4, {10341, 0}}, {10600, 0xC5, {10817, 0}}, {10690, 0xC6, {10907, 0}}};
    for (const auto& m : moves)
        old[gameState + m.from] = m.mark;
    putMemoryFile("old", old);
    ASSERT_TRUE(loadWorldFile("old", true)) << g_worldFileError;
    const uint8_t* gs = reinterpret_cast<const uint8_t*>(&g_gameState);
    for (const auto& m : moves)
        for (size_t to : m.to) {
            // What lands where the year-end report now lies reads as a report never built.
            const bool inReport = to >= offsetof(GameStateBlock, yearEndReport) &&
                                  to < offsetof(GameStateBlock, yearlyCounters);
            if (to) {
                EXPECT_EQ(gs[to], inReport ? 0 : m.mark) << "old byte " << m.from << " to " << to;
            }
        }
}

// Below 9014 every roster company picks two manager candidates afresh; below 9018 the map name
// comes from the map view.
TEST_F(OlderWorldFileTest, OlderWorldsPickManagersAndTakeTheViewedMapName) {
    addRosterCompany(addCompany(player));
    std::snprintf(g_scenario.mapName, sizeof g_scenario.mapName, "Saved");
    const std::vector<uint8_t> current = saveToMemory("current");
    std::snprintf(g_viewMapName, sizeof g_viewMapName, "Viewed");
    const struct {
        uint32_t version;
        bool picks;
        const char* mapName;
    } cases[] = {{9012, true, "Viewed"},
                 {9013, true, "Viewed"},
                 {9014, false, "Viewed"},
                 {9017, false, "Viewed"},
                 {9018, false, "Saved"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        putMemoryFile("old", olderFile(current, c.version, 2, 32));
        ASSERT_TRUE(loadWorldFile("old", true)) << g_worldFileError;
        // The saved companies hold candidates 0 and 0; an older world's get two different ones.
        for (int32_t n = 0; n < getCompanyCount(); ++n) {
            const Company* co = getRosterCompany(n);
            const int32_t a = co->managerCandidates[0], b = co->managerCandidates[1];
            EXPECT_EQ(a != b, c.picks) << a << " " << b;
            if (c.picks) {
                EXPECT_TRUE(a >= 0 && a < 40 && b >= 0 && b < 40) << a << " " << b;
            }
        }
        EXPECT_STREQ(g_scenario.mapName, c.mapName);
    }
}

// Worlds of older versions get what later versions keep up to date: the value of station
// buildings and the art style 4 folded into 3.
TEST_F(OlderWorldFileTest, OlderWorldsAreFixedUp) {
    Building b{};
    b.station = uint16_t(station);
    b.value = 7;
    const uint32_t building = add(g_buildingTable, b);
    reinterpret_cast<uint8_t*>(getBuilding(building))[82] = 4;
    const uint32_t city = add(g_cityTable, City{});
    reinterpret_cast<uint8_t*>(getCity(city))[17] = 4;
    Station* st = getStation(station);
    st->building = building;
    st->size = 1;
    st->improvements = 1u << 3 | 1u << 5 | 1u << 1; // bits below 3 are the sizes, not priced
    const std::vector<uint8_t> current = saveToMemory("current");
    const struct {
        uint32_t version, value;
        uint8_t style;
    } cases[] = {{9014, 100000 + 80000 + 50000, 3}, {9015, 7, 3}, {9016, 7, 4}, {kWorldFileVersion, 7, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        putMemoryFile("old", c.version == kWorldFileVersion ? current : olderFile(current, c.version, 2, 32));
        ASSERT_TRUE(loadWorldFile("old", true)) << g_worldFileError;
        EXPECT_EQ(getBuilding(building)->value, c.value);
        EXPECT_EQ(reinterpret_cast<uint8_t*>(getBuilding(building))[82], c.style);
        EXPECT_EQ(reinterpret_cast<uint8_t*>(getCity(city))[17], c.style);
    }
}

// A file is written as 9032 and holds the cargo settings where a 9032 file holds them (second cargo at
// byte 6, the factor a float at 2). The managers' flags lie in bytes of our own, 0 for "may be hired"
// as any 9032 file holds there; our own earlier 9033 files kept them the other way round and convert.
TEST_F(OlderWorldFileTest, FilesAre9032AndOurOwn9033FilesLoadToTheSameWorld) {
    saveToMemory("built");
    ASSERT_TRUE(loadWorldFile("built", true));
    g_scenario.cargoSlots[1].secondCargo = 9;
    g_scenario.cargoSlots[1].factor = 3.5f;
    g_gameState.managerWithheld[3] = 1;
    g_gameState.managerWithheld[39] = 1;
    g_gameState.interestLevel = 3;
    g_gameState.baseRate = 0.06f;
    g_gameState.worldGrowthFactor = 1.25f;
    const std::vector<uint8_t> current = saveToMemory("current");
    ASSERT_EQ(u32At(current, 0), 9032u);
    constexpr size_t kSlot1 = 34567 + 32;
    EXPECT_EQ(current[kSlot1 + 6], 9);
    float factor;
    std::memcpy(&factor, current.data() + kSlot1 + 2, 4);
    EXPECT_FLOAT_EQ(factor, 3.5f);
    constexpr size_t kManagers = 35412 + 14924;
    std::vector<uint8_t> own = current;
    own[0] = kOwnLayoutVersion & 0xFF;
    own[1] = kOwnLayoutVersion >> 8;
    for (size_t m = 0; m < 40; ++m)
        own[kManagers + m] = current[kManagers + m] ? 0 : 1;
    // and held our own economy fields as they stand in memory.
    GameStateBlock plain = g_gameState;
    std::memcpy(own.data() + 35412 + offsetof(GameStateBlock, interestLevel),
                reinterpret_cast<const uint8_t*>(&plain) + offsetof(GameStateBlock, interestLevel),
                offsetof(GameStateBlock, economyMonth) + 1 - offsetof(GameStateBlock, interestLevel));
    std::memcpy(own.data() + 35412 + offsetof(GameStateBlock, worldGrowthFactor), &plain.worldGrowthFactor,
                4);
    for (const auto& [name, file] : {std::pair{"9032", current}, std::pair{"our own 9033", own}}) {
        SCOPED_TRACE(name);
        g_gameState.managerWithheld[3] = 0;
        putMemoryFile("file", file);
        ASSERT_TRUE(loadWorldFile("file", true)) << g_worldFileError;
        EXPECT_EQ(+g_gameState.managerWithheld[3], 1);
        EXPECT_EQ(+g_gameState.managerWithheld[39], 1);
        EXPECT_EQ(+g_gameState.managerWithheld[4], 0);
        EXPECT_EQ(+g_scenario.cargoSlots[1].secondCargo, 9);
        EXPECT_FLOAT_EQ(g_scenario.cargoSlots[1].factor, 3.5f);
        EXPECT_EQ(+g_gameState.interestLevel, 3);
        EXPECT_EQ(float(g_gameState.baseRate), 0.06f);
        EXPECT_EQ(float(g_gameState.worldGrowthFactor), 1.25f);
        const std::vector<uint8_t> again = saveToMemory("again");
        ASSERT_EQ(again.size(), current.size());
        EXPECT_EQ(u32At(again, 0), 9032u);
        for (size_t i = 0; i < again.size(); ++i)
            if (again[i] != current[i] && (i < kHeaderChecksum || i >= kHeaderChecksum + 4)) {
                ADD_FAILURE() << "differs first at " << i;
                break;
            }
    }
}

// Our own economy fields keep their values through a file, and a file that leaves their bytes zero (as
// a 9032 file of another writer does) loads them as a new world starts them: level 2, base rate 0.08,
// growth 1.0, the economy last stepped on the world's date.
TEST_F(OlderWorldFileTest, OwnEconomyFieldsAFileLeavesZeroLoadAsANewWorldStartsThem) {
    constexpr size_t kState = 35412;
    const size_t fields[][2] = {{offsetof(GameStateBlock, interestLevel), 4},
                                {offsetof(GameStateBlock, baseRate), 4},
                                {offsetof(GameStateBlock, economyYear), 3},
                                {offsetof(GameStateBlock, worldGrowthFactor), 4}};
    auto allZero = [&](const std::vector<uint8_t>& file) {
        for (const auto& f : fields)
            for (size_t i = 0; i < f[1]; ++i)
                if (file[kState + f[0] + i]) return false;
        return true;
    };
    struct Economy {
        int32_t level;
        float rate, growth;
        uint16_t year;
        uint8_t month;
    };
    GameStateBlock& gs = g_gameState;
    auto set = [&](const Economy& e) {
        gs.interestLevel = e.level;
        gs.baseRate = e.rate;
        gs.worldGrowthFactor = e.growth;
        gs.economyYear = e.year;
        gs.economyMonth = e.month;
    };
    auto loadsAs = [&](const std::vector<uint8_t>& file, const Economy& e) {
        putMemoryFile("file", file);
        ASSERT_TRUE(loadWorldFile("file", true)) << g_worldFileError;
        EXPECT_EQ(+gs.interestLevel, e.level);
        EXPECT_EQ(float(gs.baseRate), e.rate);
        EXPECT_EQ(float(gs.worldGrowthFactor), e.growth);
        EXPECT_EQ(+gs.economyYear, e.year);
        EXPECT_EQ(+gs.economyMonth, e.month);
    };
    gs.date = GameDate{1850, 3, 5, 0, 0};
    const Economy fresh{2, 0.08f, 1.0f, 1850, 3}, moved{4, 0.05f, 1.5f, 1849, 11};
    set(fresh);
    EXPECT_TRUE(allZero(saveToMemory("new"))) << "a new world's values are held as zeros";

    set(moved);
    std::vector<uint8_t> file = saveToMemory("moved");
    EXPECT_FALSE(allZero(file));
    loadsAs(file, moved);

    for (const auto& f : fields)
        std::memset(file.data() + kState + f[0], 0, f[1]);
    loadsAs(file, fresh);
}

// Placed stations, buildings, their links and loads come back whole; a file whose railway records
// name missing or disagreeing records, or run in a cycle, is refused and the world in memory kept.
TEST_F(WorldFileTest, RailwayRecordsRoundTripAndBrokenOnesAreRefused) {
    int32_t mineRow = -1;
    for (int32_t r = 0; r < kBuildingTypeRows && mineRow < 0; ++r)
        if (std::strcmp(kBuildingTypes[r].code, "cmine") == 0) mineRow = r;
    const uint32_t mine = createBuilding(11, 6, mineRow, 0, -1, 0, -1);
    const uint32_t depot = createBuilding(5, 6, stationTypeRow(2, 0), 0, int32_t(company), 0, 2);
    ASSERT_NE(mine, 0u);
    ASSERT_NE(depot, 0u);
    const uint32_t placed = getBuilding(depot)->station;
    ASSERT_EQ(+getBuilding(mine)->linkCount, 1);
    const uint32_t load = addCargoLoadAtBuilding(mine, 18);
    ASSERT_NE(load, 0u);
    const std::vector<uint8_t> good = saveToMemory("good");
    if (const char* dir = std::getenv("KDX_WORLD_CORPUS")) {
        if (FILE* f = std::fopen((std::string(dir) + "/railway.wld").c_str(), "wb")) {
            std::fwrite(good.data(), 1, good.size(), f);
            std::fclose(f);
        }
    }
    ASSERT_TRUE(loadWorldFile("good", true)) << g_worldFileError;
    EXPECT_EQ(+getStation(placed)->linkCount, 2) << "the mine and its own building";
    EXPECT_EQ(+getBuilding(mine)->loadList, load);
    EXPECT_EQ(+getBuilding(depot)->artStyle, 2);

    const struct {
        const char* reason;
        std::function<void()> breakIt;
    } cases[] = {
        {"unknown type", [&] { getBuilding(mine)->typeRow = kBuildingTypeRows; }},
        {"unknown territory", [&] { getBuilding(mine)->territory = 40; }},
        {"name each other", [&] { getStation(placed)->building = mine; }},
        {"station's lists",
         [&] {
             const uint32_t head = getStation(placed)->linkHead;
             getStationLink(head)->nextOfStation = head;
         }},
        {"unknown cargo", [&] { getCargoLoad(load)->cargo = 44; }},
        {"building's lists", [&] { getBuilding(mine)->loadList = 999; }},
        {"territory id", [&] { getTerritory(g_territoryTable->firstId())->parent = 40; }},
        {"territory id", [&] { getTerritory(g_territoryTable->firstId())->id = 7; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        ASSERT_TRUE(loadWorldFile("good", true));
        c.breakIt();
        saveToMemory("broken");
        ASSERT_TRUE(loadWorldFile("good", true));
        EXPECT_FALSE(loadWorldFile("broken", true));
        EXPECT_NE(g_worldFileError.find(c.reason), std::string::npos) << g_worldFileError;
        EXPECT_EQ(+getBuilding(mine)->loadList, load) << "the world in memory stays";
    }
}

// What is drawn over the tiles is not saved: the view's step after a load rebuilds every layer from the
// cells and the track.
TEST_F(WorldFileTest, ALoadRebuildsEveryLayerOfTheCellDrawLists) {
    installWorldFileView(); // as the map view does when the program starts
    paintTerrainRect(0, 0, g_mapWidth, g_mapHeight, 4, 1, 1, 0, 0);
    paintTerrainRect(2, 2, 1, 1, kWaterType, 1, 1, 0, 0);
    for (int32_t x = 6; x <= 8; ++x)
        setCellRiver(x, 6, 1, 1);
    setCellMark(3, 9, 1);
    setCellMark(4, 9, 1);
    MapCell::addTrackPiece(cellAt(10, 3), 0x11, 0, false, company, false);
    seedVegetationRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    saveToMemory("drawn");
    resetCellDrawCache();
    for (int32_t i = 0; i < g_mapWidth * g_mapHeight; ++i)
        g_mapCells[i].drawList = 0;
    ASSERT_TRUE(loadWorldFile("drawn", true));
    auto hasLayer = [](int32_t x, int32_t y, int32_t layer) {
        CellDrawNode buf[16];
        const int32_t n = cellDrawNodes(x, y, buf, 16);
        for (int32_t i = 0; i < n; ++i)
            if (nodeLayer(buf[i]) == layer) return true;
        return false;
    };
    EXPECT_TRUE(hasLayer(2, 2, kBlendLayer));
    EXPECT_TRUE(hasLayer(7, 6, kRiverLayer));
    EXPECT_TRUE(hasLayer(3, 9, kCellMarkLayer));
    EXPECT_TRUE(hasLayer(10, 3, kTrackLayer));
    EXPECT_EQ(cellTerrainType(cellAt(5, 5)->tile), 4);
}
