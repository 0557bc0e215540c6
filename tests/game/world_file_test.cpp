/*
 * Saves a small world, loads it back and compares bytes, header fields and the answers to damaged
 * files. Each test starts from the same 16 by 12 world, built in the global tables during SetUp.
 * Most files are streams in memory: memoryFile copies one out, a test may alter the bytes, and
 * putMemoryFile stores them under a name that the loader can open. The test of games and maps
 * writes real files instead, under a temporary root.
 */
#include "core/world_file.h"
#include "engine/checksum.h"
#include "engine/stream.h"
#include "platform/files.h"
#include "support/temp_dir.h"
#include "world_fixture.h"

#include <cstring>
#include <functional>

namespace {

// Stream::buffer gives a pointer into the stream's own data, so the bytes are copied before the
// stream is closed.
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

// Copies the four bytes because an offset in the file need not be aligned for a 32-bit read. The
// caller must keep at + 4 within the vector.
uint32_t u32At(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

} // namespace

class WorldFileTest : public WorldTest {
  protected:
    void SetUp() override {
        // The base comes first, since the map and tables must exist before buildSmallWorld writes
        // to them.
        WorldTest::SetUp();
        resetWorldFileState();
        buildSmallWorld();
    }
    void TearDown() override {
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
                // Neighbouring cells get different tiles, so a shifted cell shows up. Cell 3, 4
                // gets 7 % 5 = 2, shifted to 128, with 3 in the low bits: 131.
                cellAt(x, y)->tile = uint16_t(((x + y) % 5) << 6 | (x & 7));
                cellAt(x, y)->territory = 1;
            }
        // Corners number one more than cells each way, 17 x 13 = 221 here. Their heights run from
        // -10 to 29, so the sign is tested too.
        for (int32_t i = 0; i < (g_mapWidth + 1) * (g_mapHeight + 1); ++i)
            g_mapCorners[i].height = int16_t(i % 40 - 10);
        player = addPlayer();
        getPlayer(player)->human = 1;
        addRosterPlayer(player);
        company = addCompany(player);
        addRosterCompany(company);
        // Bytes 900 to 1299 of the company are made non-zero, so a stretch of the record that is
        // dropped or moved shows in the saved bytes.
        std::memset(reinterpret_cast<uint8_t*>(getCompany(company)) + 900, 0x5A, 400);
        territory = addTerritory();
        station = addStation(company, 3, 4);
        std::snprintf(getStation(station)->name, sizeof getStation(station)->name, "Halt");
        // The cell must be the one the station was added at; a later test looks for the station
        // flag there after a load.
        insertCellObject(cellAt(3, 4), 4, station);
        train = addTrain(2);
        uint8_t* t = reinterpret_cast<uint8_t*>(getTrain(train));
        t[kTrainStopCount] = 2;
        t[kTrainPathFlag] = 1;
        t[kTrainPathLength] = 3;
        // The stops and paths live outside the train record, keyed by the low 16 bits of its id.
        // The record's own bytes hold the counts, so the path length of 3 set above must match the
        // three entries in each path.
        TrainRouteArrays& a = g_trainRouteArrays[uint16_t(train)];
        for (int i = 0; i < 28; ++i)
            a.stops.push_back(uint8_t(i + 1));
        a.path0 = {1, 2, 3};
        a.path1 = {4, 5, 6};
        a.path2 = {7, 8, 9};
        a.path3 = {10, 11, 12};
        // These values do not fit in a byte, so path4 saved too narrow would not come back as 302.
        a.path4 = {300, 301, 302};
        g_localPlayerId = int32_t(player);
        g_currentCompanyId = int32_t(company);
    }

    std::vector<uint8_t> saveToMemory(const char* name) {
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(saveWorldFile(name, true));
        return memoryFile(name);
    }

    // Ids rather than pointers, so the records can be looked up again after a load has replaced
    // the world.
    uint32_t player = 0, company = 0, territory = 0, station = 0, train = 0;
};

// The load puts a world into its loaded form (station flags of cells, territories from cells, the
// reset header records); a loaded world then saves back byte for byte.
TEST_F(WorldFileTest, SaveLoadSaveIsByteIdentical) {
    saveToMemory("built");
    ASSERT_TRUE(loadWorldFile("built", true));
    // The comparison starts from this save of the loaded world, not from "built", which was
    // written before the load had derived anything.
    const std::vector<uint8_t> first = saveToMemory("snap");
    ASSERT_EQ(u32At(first, 0), kWorldFileVersion);
    resetWorldState();
    resetWorldFileState();
    ASSERT_TRUE(loadWorldFile("snap", true)) << g_worldFileError;
    EXPECT_EQ(g_mapWidth, 16);
    EXPECT_EQ(g_mapHeight, 12);
    EXPECT_STREQ(getStation(station)->name, "Halt");
    EXPECT_EQ(g_localPlayerId, int32_t(player));
    EXPECT_EQ(g_trainRouteArrays[uint16_t(train)].path4[2], 302);
    EXPECT_TRUE(cellAt(3, 4)->flags6 & 0x02); // a station stands there
    const std::vector<uint8_t> second = saveToMemory("snap2");
    // Equal sizes are required first, which keeps the index below valid in both files. The loop
    // then reports each differing offset instead of stopping at the first.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        if (first[i] != second[i]) ADD_FAILURE() << "differs at " << i;
}

TEST_F(WorldFileTest, RunTimeBytesAreClearedOnLoad) {
    cellAt(1, 1)->drawList = 77;
    cellAt(1, 1)->runtime14 = 5;
    g_mapCorners[3].runtime2 = 9;
    saveToMemory("snap");
    ASSERT_TRUE(loadWorldFile("snap", true));
    EXPECT_EQ(uint32_t(cellAt(1, 1)->drawList), 0u);
    EXPECT_EQ(cellAt(1, 1)->runtime14, 0);
    EXPECT_EQ(g_mapCorners[3].runtime2, 0);
}

TEST_F(WorldFileTest, ChecksumCoversTheFileWithItsFieldZero) {
    std::vector<uint8_t> file = saveToMemory("snap");
    const uint32_t stored = u32At(file, kHeaderChecksum);
    // The sum cannot include itself, so it is taken with its four bytes at zero; a reader must
    // blank them in the same way before comparing.
    std::memset(file.data() + kHeaderChecksum, 0, 4);
    EXPECT_EQ(stored, checksum(file.data(), file.size()));
    EXPECT_NE(stored, 0u);
}

TEST_F(WorldFileTest, HeaderGetsTalliesSizeAndPreview) {
    // The header offsets index the bytes of g_scenario as well as those of the file.
    reinterpret_cast<uint8_t*>(&g_scenario)[kHeaderPreviewKind] = 1;
    const std::vector<uint8_t> file = saveToMemory("snap");
    EXPECT_EQ(u32At(file, kHeaderPlayerTallies), 1u);
    EXPECT_EQ(u32At(file, kHeaderPlayerTallies + 12), 1u); // one human
    EXPECT_EQ(u32At(file, kHeaderPlayerTallies + 20), 0u); // count - 1
    EXPECT_EQ(file[kHeaderMapWidth], 16);
    EXPECT_EQ(file[kHeaderMapHeight], 12);
    EXPECT_EQ(file[kHeaderPreviewKindCopy], 1);
    // 16 x 12 scaled to 170 wide, centred vertically: the top rows are empty, the border is 1.
    const uint8_t* preview = file.data() + kHeaderPreview;
    EXPECT_EQ(preview[0], 0);
    // At 170 / 16 the 12 rows of cells come to about 127 picture rows. Row 85 crosses the map, and
    // its first and last columns are the border.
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
    // The same bytes under the older extension: loadGame finds them with 0 as its second argument
    // and not with 1.
    ASSERT_TRUE(plat::writeFile("games\\Old.GAM", bytes->data(), bytes->size()));
    resetWorldState();
    EXPECT_TRUE(loadGame("Old", 0));
    EXPECT_EQ(g_mapWidth, 16);
    EXPECT_FALSE(loadGame("Old", 1));
    EXPECT_FALSE(loadGame("Missing", 0));

    ASSERT_TRUE(saveMap("Island"));
    // A saved game's bytes serve as a map here, since both kinds of file share one format.
    ASSERT_TRUE(plat::writeFile("maps\\Lake.MAP", bytes->data(), bytes->size()));
    EXPECT_TRUE(loadMapForEdit("Island"));
    EXPECT_TRUE(loadMapForEdit("Lake"));
}

// A refused file leaves the world as it was.
TEST_F(WorldFileTest, DamagedFilesAreRefused) {
    const std::vector<uint8_t> good = saveToMemory("snap");
    // The first table follows the cells, 16 x 12 x 10 = 1920 bytes, and the corners, 17 x 13 x 2 =
    // 442. A change to the fixture's map size must be carried over here.
    const size_t firstTable = kWorldFileCellsOffset + 16 * 12 * 10 + 17 * 13 * 2;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Each entry spoils one thing. The cut in the cells falls halfway through the second 10-byte
    // cell, and the versions are written low byte first: 9011 becomes 0x33, 0x23.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"in the header", [](auto& b) { b.resize(1000); }},
        {"in the cells", [](auto& b) { b.resize(kWorldFileCellsOffset + 15); }},
        {"last byte missing", [](auto& b) { b.pop_back(); }},
        {"version too old", [](auto& b) { b[0] = 9011 & 0xFF, b[1] = 9011 >> 8; }},
        {"version too new", [](auto& b) { b[0] = 9033 & 0xFF, b[1] = 9033 >> 8; }},
        {"huge map", [](auto& b) { b[35348 + 28 + 2] = 0x7F; }},
        {"table capacity", [&](auto& b) { b[firstTable + 3] = 0x40; }},
        {"table record size", [&](auto& b) { b[firstTable + 4] = 8; }},
        {"dead cell object", [](auto& b) { b[kWorldFileCellsOffset + 4] = 0xEE; }},
        {"an event", [](auto& b) { b[b.size() - 4] = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so the damages do not add up.
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        putMemoryFile("bad", bad);
        EXPECT_FALSE(loadWorldFile("bad", true));
        EXPECT_FALSE(g_worldFileError.empty());
        // The world in memory must survive each refusal, its single train's route arrays included.
        // The cases share that world, so harm done by one would also show in those after it.
        EXPECT_EQ(g_mapWidth, 16);
        EXPECT_STREQ(getStation(station)->name, "Halt");
        EXPECT_EQ(g_trainRouteArrays.size(), 1u);
    }
}
