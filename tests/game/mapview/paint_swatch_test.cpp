// The paint panel's swatches on the program's own path: KITBENCH started from the set-up screen, the
// editor turned on from the menu, the paint tool's panel open.
#include "game/screens/main_screen_fixture.h"
#include "mapview/build_panels.h"
#include "mapview/editor_frame.h"
#include "mapview/map_tools.h"
#include "ui/control.h"
#include "ui/window.h"

namespace {

class PaintSwatchTest : public MainScreenTest {};

// Only the caption under a swatch used to take a press; the picture is what a player aims at.
TEST_F(PaintSwatchTest, APressOnASwatchPictureChoosesItsTerrain) {
    openKitMap();
    ASSERT_TRUE(toggleMapEditorFromMenu());
    selectMapTool(ToolPaintTerrain, false, -1, 0, -1, -1);
    ASSERT_EQ(g_mapTool.optionB, 0);
    Window* panel = buildPanelWindow();
    ASSERT_NE(panel, nullptr);
    Control* swatch = panel->findControl(2415);
    ASSERT_NE(swatch, nullptr);
    click(swatch->screenX() + swatch->rec.width / 2, swatch->screenY() + swatch->rec.height / 2);
    EXPECT_EQ(g_mapTool.currentTool, ToolPaintTerrain);
    EXPECT_EQ(g_mapTool.optionB, 18);
    EXPECT_TRUE(panel->findControl(2418 + 15)->state & kStateShown) << "its marker is lit";
    EXPECT_FALSE(panel->findControl(2418)->state & kStateShown);
}

} // namespace
