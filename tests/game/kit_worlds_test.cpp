// The kit's scenario maps as a new game opens them: each starts from the new-game path with what it
// promises, and every building and car it holds has its pictures in the kit's pack.
#include "app/game_files.h"
#include "datakit/kit_maps.h"
#include "datakit/railway_kit.h"
#include "economy/economy_records.h"
#include "engine/pack_archive.h"
#include "game_fixture.h"
#include "platform/files.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "world/map_grid.h"
#include "world/rolling_stock.h"
#include "world/world_file.h"
#include "world/world_file_services.h"
#include "world/world_tables.h"

#include <set>

namespace {

class KitWorldsTest : public GameMainTest {};

TEST_F(KitWorldsTest, EachMapStartsAGameWithWhatItPromisesAndItsPicturesInThePack) {
    startUp();
    ASSERT_FALSE(kit::kitWorlds().empty());
    for (const kit::KitWorldEntry& world : kit::kitWorlds()) {
        SCOPED_TRACE(world.file);
        ASSERT_TRUE(startScenarioFromMap(world.file)) << g_worldFileError;
        EXPECT_EQ(g_mapWidth, world.side);
        const kit::KitWorldCounts got = kit::countKitWorld();
        const kit::KitWorldCounts& least = world.least;
        EXPECT_GE(got.cities, least.cities);
        EXPECT_GE(got.buildings, least.buildings);
        EXPECT_GE(got.companies, least.companies);
        EXPECT_GE(got.stations, least.stations);
        EXPECT_GE(got.trains, least.trains);
        EXPECT_GE(got.longestTrain, least.longestTrain);
        EXPECT_LE(got.longestTrain, 6);
        EXPECT_GE(got.singleTrack, least.singleTrack);
        EXPECT_GE(got.doubleTrack, least.doubleTrack);
        EXPECT_GE(got.electrified, least.electrified);
        EXPECT_GE(got.bridges, least.bridges);
        // Track crosses a river only on a bridge.
        for (int32_t y = 0; y < g_mapHeight; ++y)
            for (int32_t x = 0; x < g_mapWidth; ++x) {
                const MapCell* cell = cellAt(x, y);
                if (!(cell->tile & kTileRiver) || !cell->trackPiece) continue;
                EXPECT_NE(getTrackPiece(cell->trackPiece)->structureType, 0) << x << "," << y;
                EXPECT_TRUE(cell->content & kCellRaised) << x << "," << y;
            }

        // Every building row and art style, and every car row its trains have or will take on.
        std::set<std::string> sets;
        for (uint32_t id = g_buildingTable->firstId(); id; id = g_buildingTable->nextId(id)) {
            const Building* b = getBuilding(id);
            if (b->deleted) continue;
            for (int r = 0; r < 4; ++r)
                sets.insert(kit::buildingImageSetName(b->typeRow, r, b->kind == 0 ? b->artStyle : 0));
        }
        for (uint32_t id = g_trainUnitTable->firstId(); id; id = g_trainUnitTable->nextId(id))
            for (int r = 0; r < 4; ++r)
                sets.insert(kit::carImageSetName(getTrainCar(id)->carType, r));
        for (uint32_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id))
            for (const TrainRouteStop& stop : trainStops(getTrain(id)))
                for (int k = 0; k < stop.carCount; ++k)
                    if (stop.cargo[k] < kCargoTypeRows)
                        for (int r = 0; r < 4; ++r)
                            sets.insert(kit::carImageSetName(findEngineModel(stop.cargo[k]), r));
        for (const std::string& name : sets)
            EXPECT_TRUE(packItemExists(name)) << name;
    }
}

// Every world the kit writes, map or saved game, is a file of the version the program writes.
TEST_F(KitWorldsTest, EveryKitWorldIsWrittenAsTheCurrentVersion) {
    writeKit();
    int32_t worlds = 0;
    for (const char* folder : {"maps", "games"})
        for (const std::string& name : plat::listFiles(folder, "*.*")) {
            SCOPED_TRACE(name);
            ScenarioBlock header;
            ASSERT_TRUE(readWorldFileHeaderAt(std::string(folder) + "\\" + name, &header, nullptr));
            EXPECT_EQ(+header.version, kWorldFileVersion);
            ++worlds;
        }
    EXPECT_GE(worlds, int32_t(kit::kitWorlds().size()));
}

// Every chairman of the kit's saved games has a name: the set-up screen, the player list and the
// player's screen show it.
TEST_F(KitWorldsTest, EveryKitSavedGamesChairmenHaveNames) {
    startUp();
    int32_t games = 0;
    for (const std::string& name : plat::listFiles("games", "*.GM2")) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(loadGame(name.substr(0, name.size() - 4).c_str(), 0)) << g_worldFileError;
        ASSERT_GT(getPlayerCount(), 0);
        for (int32_t n = 0; n < getPlayerCount(); ++n)
            EXPECT_STRNE(getRosterPlayer(n)->name, "") << "chairman " << n;
        ++games;
    }
    EXPECT_GT(games, 0);
}

} // namespace
