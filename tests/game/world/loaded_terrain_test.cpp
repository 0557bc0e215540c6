// The pictures a world's load derives from its cells (blend pieces, borders, rivers, marks, track and
// each cell's draw flags), for every kit map and saved game, against the rectangles' rebuilds and
// against digests pinned from the former rebuilds: the maps' from the one that looked up every
// neighbour's type afresh for each type it blends with, the games' from the one that built the borders
// twice and read each side of a cell twice for its track's corners.
#include "engine/stream.h"
#include "mapview/cell_pictures.h"
#include "mapview/track_pictures.h"
#include "railway/cargo_types.h"
#include "sim/commands.h"
#include "sim/world_file_load.h"
#include "sim/world_reset.h"
#include "support/engine_fixture.h"
#include "support/kit_folder.h"
#include "world/map_grid.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_file.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

// The decoration bits are the world's, whatever a file says of them: a file whose bits are scrambled
// loads to the bits the whole map's rebuild gives the same cells (a cell without decoration keeps its
// edge bit, as the rebuild leaves it).
void expectDecorationRebuiltFromAScrambledFile() {
    constexpr uint8_t kDecorationBits = kCellNoDecoration | kCellDecorated | kCellDecorationEdge;
    const size_t cells = size_t(g_mapWidth) * size_t(g_mapHeight);
    for (size_t i = 0; i < cells; ++i)
        g_mapCells[i].flags ^= uint8_t(kCellDecorationEdge | (i % 3 == 0 ? kCellDecorated : 0) |
                                       (i % 5 == 0 ? kCellNoDecoration : 0));
    ASSERT_TRUE(saveWorldFile("scrambled", true));
    updateCellDecorationFlags(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    std::vector<uint8_t> flags(cells), content(cells);
    size_t decorated = 0, edges = 0;
    for (size_t i = 0; i < cells; ++i) {
        flags[i] = g_mapCells[i].flags & kDecorationBits, content[i] = g_mapCells[i].content & kCellKindMask;
        decorated += (flags[i] & kCellDecorated) != 0, edges += (flags[i] & kCellDecorationEdge) != 0;
    }
    ASSERT_GT(decorated, cells / 100) << "too few decorated cells to show the rule";
    ASSERT_TRUE(loadWorldFile("scrambled", true)) << g_worldFileError;
    size_t wrong = 0;
    for (size_t i = 0; i < cells; ++i)
        wrong += (g_mapCells[i].flags & kDecorationBits) != flags[i] ||
                 (g_mapCells[i].content & kCellKindMask) != content[i];
    EXPECT_EQ(wrong, 0u) << "of " << cells << " cells, " << decorated << " decorated, " << edges
                         << " with edges";
    Stream::discard(Stream::open("scrambled", kStreamMemoryRead));
}

class LoadedTerrainTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetWorldState();
        resetCommandState();
        createCommandQueueTables();
        prepareCargoTypes();
    }
    void TearDown() override {
        destroyCommandQueueTables();
        resetCommandState();
        resetWorldState();
        EngineTest::TearDown();
    }
};

// Every map and saved game the kit writes, as the names a load takes.
std::vector<std::string> kitWorldFiles(const std::filesystem::path& root) {
    std::vector<std::string> files;
    for (const char* folder : {"maps", "games"})
        for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
            const std::string name = entry.path().filename().string();
            const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
            if (ext == ".MP2" || ext == ".GM2") files.push_back(std::string(folder) + "\\" + name);
        }
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(LoadedTerrainTest, EachKitMapLoadsToThePinnedDerivedTerrain) {
    ASSERT_TRUE(writeKitFolder(root.path));
    const std::map<std::string, std::string> pins = {
        {"maps\\KITBENCH.MP2", "9961d8221cca2ea4"},
        {"maps\\KITERA1.MP2", "5d21e9d07c8b4e5b"},
        {"maps\\KITSMALL.MP2", "0a7b6dd93accecac"},
        {"maps\\KITTOWNS.MP2", "660e9a09494124d4"},
        {"maps\\KITVALE.MP2", "c6f5636c29b3d6ad"},
        // The saved games: their track's pieces and corner fillers are derived too.
        {"games\\KITCOAL.GM2", "ae6500ed3e8770ea"},
        {"games\\KITRIVALS.GM2", "c15a1355c1c07e3b"},
        // The campaign maps and the kit's other worlds.
        {"maps\\#01B&o~1.MP2", "2d7f6c2daf199ccc"},
        {"maps\\#08ORI~1.MP2", "2cd06d5da2dbeaf7"},
        {"maps\\#18CAP~1.MP2", "65d9ca08108093e6"},
        {"maps\\#E01CAMP.MP2", "1d357d2b5e966f57"},
        {"maps\\#E02CAMP.MP2", "322580168e90efdc"},
        {"maps\\#E03CAMP.MP2", "185e2bd77ab42bfa"},
        {"maps\\#E04CAMP.MP2", "f5c31a5ae55bf871"},
        {"maps\\#E05CAMP.MP2", "02223fe4197540a6"},
        {"maps\\#E06CAMP.MP2", "65ea3ab1641aac69"},
        {"maps\\#E07CAMP.MP2", "29cab0672a325655"},
        {"maps\\#E08CAMP.MP2", "e41f4606fb548c77"},
        {"maps\\#E09CAMP.MP2", "8ee5955d7a34930f"},
        {"maps\\#E10CAMP.MP2", "e8f622cdb1c87c35"},
        {"maps\\#E11CAMP.MP2", "e75ff84ed39e5a64"},
        {"maps\\#E12CAMP.MP2", "13da74f377d3878c"},
        {"maps\\#E13CAMP.MP2", "3a7718d11ca45eb8"},
        {"maps\\#E14CAMP.MP2", "d7b47cd4758c8025"},
        {"maps\\#E15CAMP.MP2", "3ecb64b8491335cf"},
        {"maps\\#E16CAMP.MP2", "129f539fea312c85"},
        {"maps\\#E17CAMP.MP2", "9836abd6e1f2e214"},
        {"maps\\#E18CAMP.MP2", "2e0c80c9f96245eb"},
        {"maps\\KITBRAES.MP2", "976ed8980dc3c442"},
        {"maps\\KITCOMMON.MP2", "9b8dc50eb69e2475"},
        {"maps\\KITCOURSE.MP2", "3fd5e31e74c3bb34"},
        {"maps\\KITDELTA.MP2", "d04fd319dd27753a"},
        {"maps\\KITEVENT.MP2", "f0b25c1e6f9a8783"},
        {"maps\\KITPLAY.MP2", "5c2a573b95d440b2"},
        {"maps\\KITRIVALS.MP2", "c15a1355c1c07e3b"},
        {"maps\\KITTERR.MP2", "544c52ac6b60f022"},
        {"maps\\KITTEXT.MP2", "f050893f605816e3"},
    };
    for (const std::string& path : kitWorldFiles(root.path)) {
        SCOPED_TRACE(path);
        resetCellDrawCache();
        ASSERT_TRUE(loadWorldFile(path.c_str(), false)) << g_worldFileError;
        buildLoadedCellPictures(); // as a view showing the world does after the load
        const auto pin = pins.find(path);
        const std::string loaded = derivedTerrainDigest();
        if (pin == pins.end())
            ADD_FAILURE() << "unpinned, derives " << loaded;
        else
            EXPECT_EQ(loaded, pin->second);
        // The load's one pass over the map derives what the rectangles' rebuilds, run one after another
        // over the whole map, derive from empty lists.
        resetCellDrawCache();
        for (int32_t i = 0; i < g_mapWidth * g_mapHeight; ++i)
            g_mapCells[i].drawList = 0;
        refreshTrackGraphicsRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
        rebuildRiverPieces(0, 0, g_mapWidth - 1, g_mapHeight - 1);
        rebuildCellMarkPieces(0, 0, g_mapWidth - 1, g_mapHeight - 1);
        refreshTerrainRect(0, 0, g_mapWidth, g_mapHeight);
        EXPECT_EQ(derivedTerrainDigest(), loaded);
        if (path == "maps\\KITBENCH.MP2" || path == "maps\\KITVALE.MP2")
            expectDecorationRebuiltFromAScrambledFile();
    }
}

} // namespace
