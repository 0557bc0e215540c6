// The pictures a world's load derives from its cells (blend pieces, borders, rivers, marks, track and
// each cell's draw flags), for every kit map and saved game, against digests pinned from the former
// rebuilds: the maps' from the one that looked up every neighbour's type afresh for each type it blends
// with, the games' from the one that built the borders twice and read each side of a cell twice for its
// track's corners.
#include "app/game_files.h"
#include "sim/commands.h"
#include "world/map_grid.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_file.h"
#include "world/world_tables.h"
#include "mapview/terrain_tiles.h"
#include "mapview/world_file_view.h"
#include "railway/cargo_types.h"
#include "support/engine_fixture.h"
#include "support/kit_folder.h"

#include <cinttypes>
#include <cstdio>
#include <map>
#include <string>

namespace {

// FNV-1a over each cell's derived bytes and its draw list in order.
std::string derivedTerrainDigest() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i, v >>= 8)
            h = (h ^ (v & 0xFF)) * 1099511628211ull;
    };
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x) {
            const MapCell* c = cellAt(x, y);
            mix(c->flags, 1);
            mix(c->content, 1);
            CellDrawNode nodes[64];
            const int32_t n = cellDrawNodes(x, y, nodes, 64);
            mix(uint32_t(n), 1);
            for (int32_t i = 0; i < n; ++i) {
                mix(nodes[i].image, 2);
                mix(nodes[i].rotation, 1);
                mix(uint8_t(nodes[i].lightDelta), 1);
            }
        }
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, h);
    return text;
}

class LoadedTerrainTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetWorldState();
        resetCommandState();
        createCommandQueueTables();
        prepareCargoTypes();
        installWorldFileView(); // as the map view does when the program starts
    }
    void TearDown() override {
        destroyCommandQueueTables();
        resetCommandState();
        resetWorldState();
        EngineTest::TearDown();
    }
};

TEST_F(LoadedTerrainTest, EachKitMapLoadsToThePinnedDerivedTerrain) {
    ASSERT_TRUE(writeKitFolder(root.path));
    const std::map<std::string, std::string> pins = {
        {"KITBENCH", "9961d8221cca2ea4"}, {"KITERA1", "5d21e9d07c8b4e5b"}, {"KITSMALL", "0a7b6dd93accecac"},
        {"KITTOWNS", "660e9a09494124d4"}, {"KITVALE", "c6f5636c29b3d6ad"},
        // The saved games: their track's pieces and corner fillers are derived too.
        {"games\\KITCOAL.GM2", "ae6500ed3e8770ea"}, {"games\\KITRIVALS.GM2", "c15a1355c1c07e3b"},
    };
    for (const auto& [map, digest] : pins) {
        SCOPED_TRACE(map);
        resetCellDrawCache();
        const std::string path = map.find('\\') == std::string::npos ? "maps\\" + map + ".MP2" : map;
        ASSERT_TRUE(loadWorldFile(path.c_str(), false)) << g_worldFileError;
        EXPECT_EQ(derivedTerrainDigest(), digest);
    }
}

} // namespace
