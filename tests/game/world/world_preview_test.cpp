// The world file's colour preview is drawn from the world itself: the game's save and a save by a
// program with no view (kdx-sim) carry the same picture.
#include "app/game_files.h"
#include "engine/random.h"
#include "engine/stream.h"
#include "game/game_fixture.h"
#include "world/map_grid.h"
#include "world/world_file.h"
#include "world/world_preview.h"

#include <cstring>
#include <vector>

namespace {

constexpr size_t kPreviewAt = 903, kPreviewRow = 117, kPreviewBytes = kPreviewRow * kPreviewRow * 2;

std::vector<uint8_t> savedPreview(const char* name) {
    EXPECT_TRUE(saveWorldFile(name, true));
    const int slot = Stream::open(name, kStreamMemoryRead);
    const uint8_t* data = nullptr;
    int32_t length = 0;
    Stream::buffer(slot, &data, &length);
    std::vector<uint8_t> preview;
    if (size_t(length) >= kPreviewAt + kPreviewBytes)
        preview.assign(data + kPreviewAt, data + kPreviewAt + kPreviewBytes);
    Stream::close(slot);
    return preview;
}

uint16_t pixel(const std::vector<uint8_t>& preview, size_t x, size_t y) {
    const size_t i = (y * kPreviewRow + x) * 2;
    return uint16_t(preview[i] | preview[i + 1] << 8);
}

class WorldPreviewTest : public GameMainTest {};

TEST_F(WorldPreviewTest, AWorldSavedWithoutAViewCarriesTheGamesPreview) {
    startUp();
    ASSERT_TRUE(startScenarioFromMap("KITVALE")) << g_worldFileError;
    ASSERT_NE(g_worldFileHooks.saving, nullptr) << "the game's view takes part in its saves";
    const int32_t seed = getRandomSeed();
    const std::vector<uint8_t> game = savedPreview("\x01game");
    EXPECT_EQ(getRandomSeed(), seed) << "the preview's noise leaves the game stream as it was";
    ASSERT_EQ(game.size(), kPreviewBytes);
    size_t drawn = 0;
    for (size_t y = 0; y < 116; ++y)
        for (size_t x = 0; x < 116; ++x)
            drawn += pixel(game, x, y) != 0;
    EXPECT_GT(drawn, 116u * 116u * 9 / 10) << "the map fills the picture";
    for (size_t i = 0; i < kPreviewRow; ++i) {
        EXPECT_EQ(pixel(game, 116, i), 0) << "the last column is blank";
        EXPECT_EQ(pixel(game, i, 116), 0) << "the last row is blank";
    }

    // kdx-sim: no view, and nothing the view derives from the cells (their lights) ever computed.
    const WorldFileHooks view = g_worldFileHooks;
    g_worldFileHooks = WorldFileHooks{};
    for (int32_t i = 0; i < g_mapWidth * g_mapHeight; ++i)
        g_mapCells[i].light = 0;
    for (int32_t i = 0; i < (g_mapWidth + 1) * (g_mapHeight + 1); ++i)
        g_mapCorners[i].light = 0;
    const std::vector<uint8_t> sim = savedPreview("\x01sim");
    g_worldFileHooks = view;
    EXPECT_TRUE(game == sim) << "the two saves' previews differ";

    // The picture is the one the chooser draws from a world in memory.
    std::vector<uint8_t> drawnNow(kPreviewBytes, 0xAB);
    drawWorldPreview(drawnNow.data(), 116, int32_t(kPreviewRow));
    for (size_t y = 0; y < 116; ++y)
        EXPECT_EQ(
            std::memcmp(drawnNow.data() + y * kPreviewRow * 2, game.data() + y * kPreviewRow * 2, 116 * 2), 0)
            << "row " << y;
}

} // namespace
