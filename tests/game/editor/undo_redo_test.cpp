// The map editor's undo and redo on the program's own path: KITBENCH started from the set-up screen and
// map-editor mode turned on from the menu; the snapshots are real saved games in the kit's folder.
#include "editor/undo_redo.h"
#include "engine/language.h"
#include "game/screens/main_screen_fixture.h"
#include "mapview/editor_frame.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_camera.h"
#include "mapview/map_tools.h"
#include "mapview/tool_overlay.h"
#include "platform/files.h"
#include "platform/window.h"
#include "ui/button.h"
#include "ui/map_section.h"
#include "ui/window_manager.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/terrain_heights.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_shown;

class UndoRedoTest : public MainScreenTest {
  protected:
    MessageWindowHooks savedBoxes{};

    void SetUp() override {
        MainScreenTest::SetUp();
        openKitMap();
        ASSERT_TRUE(toggleMapEditorFromMenu());
        ASSERT_TRUE(g_mapEditorMode);
        savedBoxes = g_messageWindowHooks;
        g_shown.clear();
        g_messageWindowHooks.showMessageBox = [](const char* text, uint32_t) { g_shown.push_back(text); };
    }
    void TearDown() override {
        g_messageWindowHooks = savedBoxes;
        MainScreenTest::TearDown();
    }
    static std::vector<std::string> shown() {
        std::vector<std::string> out;
        out.swap(g_shown);
        return out;
    }
    static std::string text(int32_t n) { return getText(n); }
    static int32_t corner() { return cellCornerHeight(5, 5, 0); }
};

TEST_F(UndoRedoTest, StateTableOfTheThreeActions) {
    // Both snapshot files are made by the actions themselves; each row then starts from its flags.
    saveUndoPoint();
    editorUndo();
    ASSERT_TRUE(plat::fileExists("games\\Undo.GM2"));
    ASSERT_TRUE(plat::fileExists("games\\Redo.GM2"));
    enum Action { Save, Undo, Redo };
    struct Row {
        uint32_t undo, redo;
        Action action;
        uint32_t undoAfter, redoAfter;
        int32_t message; // 0 none
    };
    const Row rows[] = {
        {0, 0, Save, 1, 0, 0},   {1, 0, Save, 1, 0, 0},   {0, 1, Save, 1, 0, 0},   {1, 1, Save, 1, 0, 0},
        {0, 0, Undo, 0, 1, 369}, {1, 0, Undo, 0, 1, 0},   {0, 1, Undo, 0, 1, 369}, {1, 1, Undo, 0, 1, 0},
        {0, 0, Redo, 0, 0, 368}, {1, 0, Redo, 1, 0, 368}, {0, 1, Redo, 0, 0, 0},   {1, 1, Redo, 1, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.undo << r.redo << " action " << int(r.action));
        // Each row needs its snapshots on disk: Redo is written again by an undo, so refresh it.
        g_undoRedo.undoAvailable = 1;
        g_undoRedo.redoAvailable = 0;
        editorUndo();
        g_undoRedo.undoAvailable = r.undo;
        g_undoRedo.redoAvailable = r.redo;
        shown();
        if (r.action == Save) saveUndoPoint();
        if (r.action == Undo) editorUndo();
        if (r.action == Redo) editorRedo();
        EXPECT_EQ(g_undoRedo.undoAvailable, r.undoAfter);
        EXPECT_EQ(g_undoRedo.redoAvailable, r.redoAfter);
        EXPECT_EQ(shown(),
                  r.message ? std::vector<std::string>{text(r.message)} : std::vector<std::string>{});
        EXPECT_TRUE(g_mapEditorMode);
    }
}

TEST_F(UndoRedoTest, ATerrainChangeIsUndoneAndRedoneByTheToolbarButton) {
    const int32_t before = corner();
    saveUndoPoint();
    setVertexHeight(5, 5, 0, before + 40, 1);
    ASSERT_EQ(corner(), before + 40);
    auto* button = dynamic_cast<ButtonControl*>(findControlInAnyWindow(kUndoButton));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->normalImage, 28);

    click(984, 151);
    EXPECT_EQ(corner(), before);
    EXPECT_EQ(g_undoRedo.undoAvailable, 0u);
    EXPECT_EQ(g_undoRedo.redoAvailable, 1u);
    button = dynamic_cast<ButtonControl*>(findControlInAnyWindow(kUndoButton));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->normalImage, 40);
    EXPECT_EQ(button->pressedImage, 41);

    click(984, 151);
    EXPECT_EQ(corner(), before + 40);
    EXPECT_EQ(g_undoRedo.redoAvailable, 0u);
    EXPECT_TRUE(shown().empty());
}

// The snapshots are saved games named "Undo" and "Redo", and a saved game holds its file's name.
TEST_F(UndoRedoTest, TheScenarioNameSurvivesAnUndoPointAnUndoAndARedo) {
    std::snprintf(g_scenario.name, sizeof g_scenario.name, "%s", "Valley");
    saveUndoPoint();
    EXPECT_STREQ(g_scenario.name, "Valley");
    EXPECT_EQ(g_undoRedo.undoAvailable, 1u);
    editorUndo();
    EXPECT_EQ(g_undoRedo.redoAvailable, 1u);
    EXPECT_STREQ(g_scenario.name, "Valley");
    editorRedo();
    EXPECT_EQ(g_undoRedo.redoAvailable, 0u);
    EXPECT_STREQ(g_scenario.name, "Valley");
}

TEST_F(UndoRedoTest, AChangeAfterAnUndoDropsTheRedo) {
    saveUndoPoint();
    editorUndo();
    ASSERT_EQ(g_undoRedo.redoAvailable, 1u);
    saveUndoPoint();
    shown();
    editorRedo();
    EXPECT_EQ(shown(), std::vector<std::string>{text(368)});
}

TEST_F(UndoRedoTest, WithTheOptionOffChangesLeaveTheFlagsAlone) {
    saveUndoPoint();
    editorUndo();
    g_undoRedo.undoAvailable = 1; // both held, as after an undo whose load failed
    g_options->editorUndo = 0;
    saveUndoPoint();
    EXPECT_EQ(g_undoRedo.undoAvailable, 1u);
    EXPECT_EQ(g_undoRedo.redoAvailable, 1u);
    // Switching the option off afterwards drops both; on again takes a fresh undo point.
    setEditorUndoOption();
    EXPECT_EQ(g_undoRedo.undoAvailable, 0u);
    EXPECT_EQ(g_undoRedo.redoAvailable, 0u);
    g_options->editorUndo = 1;
    setEditorUndoOption();
    EXPECT_EQ(g_undoRedo.undoAvailable, 1u);
}

TEST_F(UndoRedoTest, AToolWritesAnUndoPointOnlyInMapEditorMode) {
    ASSERT_TRUE(toggleMapEditorFromMenu());
    ASSERT_FALSE(g_mapEditorMode);
    selectMapTool(ToolPaintTerrain, true, -1, -1, -1, -1);
    EXPECT_FALSE(plat::fileExists("games\\Undo.GM2"));
    ASSERT_TRUE(toggleMapEditorFromMenu());
    selectMapTool(ToolSelect, true, -1, -1, -1, -1);
    EXPECT_FALSE(plat::fileExists("games\\Undo.GM2"));
    selectMapTool(ToolPaintTerrain, true, -1, -1, -1, -1);
    EXPECT_TRUE(plat::fileExists("games\\Undo.GM2"));
    EXPECT_EQ(g_undoRedo.undoAvailable, 1u);
}

// The heights tool as the program receives a drag: the press, the moves with the button held and the
// release come through the input queue into the map section, whose press runs the drag loop; each
// move up raises the cell under the press (not wherever the pointer is when the press is handled, here
// nowhere near) by the brush, and the toolbar's undo takes all of it back.
TEST_F(UndoRedoTest, AHeightDragThroughTheInputQueueRaisesThePressedCell) {
    auto heights = [] {
        std::vector<int32_t> out;
        for (int32_t y = 0; y <= g_mapHeight; ++y)
            for (int32_t x = 0; x <= g_mapWidth; ++x)
                out.push_back(cornerAt(x, y)->height);
        return out;
    };
    const std::vector<int32_t> before = heights();
    click(36, 58); // the heights tool
    ASSERT_EQ(g_mapTool.currentTool, ToolHeightDrag);
    Control* section = findMainMapSection();
    ASSERT_NE(section, nullptr);
    int32_t cx = -1, cy = -1;
    ASSERT_TRUE(screenToCell(findMainMapView(), 400 - section->rec.x, 250 - section->rec.y, &cx, &cy, true));
    const int32_t zoom = mainViewZoom(), radius = brushRadius(g_mapTool.optionA);
    plat::postMessage({plat::WM_MOUSEMOVE, 0, plat::packPoint(400, 250), -1});
    plat::postMessage({plat::WM_LBUTTONDOWN, 1, plat::packPoint(400, 250), -1});
    plat::postMessage({plat::WM_MOUSEMOVE, 1, plat::packPoint(400, 230), -1});
    plat::postMessage({plat::WM_MOUSEMOVE, 1, plat::packPoint(400, 200), -1});
    plat::postMessage({plat::WM_LBUTTONUP, 0, plat::packPoint(400, 200), -1});
    pass();
    const std::vector<int32_t> dragged = heights();
    ASSERT_NE(dragged, before);

    click(984, 151);
    ASSERT_EQ(heights(), before);
    // The same by the brush alone: the two moves, queued together, count as the last of them, 50 rows up.
    terrainBrushAdd(cx, cy, radius, (50 << (7 - zoom)) / 2);
    EXPECT_EQ(heights(), dragged);
    EXPECT_EQ(inputEventCount(), 0);
}

} // namespace
