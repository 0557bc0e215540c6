// The terrain demo's drawing, headless: the kit's ground textures in a pack, the generated field in
// a map section, one screen shot per zoom.
#include "datakit/kit.h"
#include "engine/bitmap.h"
#include "engine/tile_raster.h"
#include "support/engine_fixture.h"
#include "support/screenshot.h"
#include "terrain_demo/terrain_scene.h"
#include "ui/map_section.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class TerrainDemo : public EngineTest {
  protected:
    // What the window system and the scene load; the kit's sounds and videos are left out.
    void writeKit(bool withGround) {
        kit::Output out;
        for (const kit::NamedGenerator& g : kit::generators())
            for (const char* name :
                 {"palette sets", "fonts", "control images", "color tables", "demo ground textures"})
                if (!std::strcmp(g.name, name) && (withGround || std::strcmp(name, "demo ground textures")))
                    g.generator(out);
        std::string error;
        ASSERT_TRUE(kit::writeDataFolder(out, root.path, &error)) << error;
    }
    void TearDown() override {
        terrain::closeDemo();
        EngineTest::TearDown();
    }
};

TEST_F(TerrainDemo, OneScreenShotPerZoom) {
    writeKit(true);
    MapSectionControl* section = terrain::openDemo(terrain::kDemoMapSize);
    ASSERT_NE(section, nullptr);
    ASSERT_TRUE(g_backBuffer.pixels);
    std::vector<std::string> shots;
    for (int32_t zoom = terrain::kMaxZoom; zoom >= terrain::kMinZoom; --zoom) {
        terrain::showZoom(section, zoom);
        EXPECT_EQ(section->view.zoom, zoom);
        shots.push_back(screenshotHash());
    }
    // Nearest to farthest; regenerate only when the drawing is meant to change.
    EXPECT_EQ(shots, (std::vector<std::string>{"97a5757c490e7d40", "641ac68763f1dcbb", "baf4c8ae9abbb594",
                                               "401cbd343a92a35d", "cf337fb1576bf5a4", "696d931d6f96160f"}));
}

TEST_F(TerrainDemo, WithoutTheKitsTexturesTheDemoDoesNotOpen) {
    writeKit(false);
    EXPECT_EQ(terrain::openDemo(16), nullptr);
    EXPECT_EQ(g_tileRasterStartCount, 0u);
    EXPECT_EQ(engineStartupCount(), 0);
}

} // namespace
