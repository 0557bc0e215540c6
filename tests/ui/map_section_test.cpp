/*
 * Checks the map section, a window onto a game map, and the radar section, which shows the map
 * small and can move the main view. The map code itself is replaced by logging functions put into
 * g_mapViewHooks, so the tests see which calls a section makes and with what numbers. Expected
 * values follow from the section's rectangle and the map size, 256 x 128 cells unless a test
 * changes it. The hooks, the log and the update flags are global, so the fixture sets the hooks
 * and the log afresh for each test.
 */
#include "ui/map_section.h"
#include "ui/ui_fixture.h"

#include "engine/ui_settings.h"
#include "ui/win_layout.h"

#include <memory>

#include <array>
#include <tuple>

namespace {

// A map view code that records every call the sections make.
struct ViewLog {
    // The logging functions store 0 in the first place, so the tests read the two distances or
    // coordinates from [1] and [2].
    std::vector<std::array<int32_t, 3>> scrollBy, scrollTo; // view id, a, b
    std::vector<std::array<int32_t, 4>> cellToScreen;       // cell x, y, sub x, y
    std::vector<std::array<int32_t, 6>> draws;              // screen x, y, left, top, right, bottom
    int registers = 0, unregisters = 0, frames = 0;
    // The size logMapSize reports. It is wider than high on purpose of the radar tests, which need
    // an axis that does not fill the radar.
    int32_t mapW = 256, mapH = 128;
};
// Global because the hooks are plain functions and have no other place to write to.
ViewLog g_log;

void logScrollBy(MapViewRecord*, int32_t dx, int32_t dy) {
    g_log.scrollBy.push_back({0, dx, dy});
}
void logScrollTo(MapViewRecord*, int32_t x, int32_t y) {
    g_log.scrollTo.push_back({0, x, y});
}
// Marks the record as attached besides counting, so that the view's own state agrees with the
// counters.
void logRegister(MapViewRecord* v) {
    ++g_log.registers;
    v->attached = 1;
}
void logUnregister(MapViewRecord* v) {
    ++g_log.unregisters;
    v->attached = 0;
}
// A plain projection: 128 unzoomed pixels per cell.
void logCellToScreen(MapViewRecord*, int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t* ox,
                     int32_t* oy) {
    // The input is logged before it is projected. Sub-cell 32 adds 64 pixels, half of a 128-pixel
    // cell, so it stands for the middle of a cell.
    g_log.cellToScreen.push_back({cx, cy, sx, sy});
    *ox = cx * 128 + sx * 2;
    *oy = cy * 128 + sy * 2;
}
void logDraw(MapViewRecord*, Bitmap*, int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b) {
    g_log.draws.push_back({x, y, l, t, r, b});
    // Reports the same 20 x 20 area whatever clip was asked for, placed 10 right and 20 down from
    // the section's corner. A test can then tell the area the map reported from the area that was
    // requested.
    growDrawRect(x + 10, y + 20, x + 30, y + 40);
}
void logMapSize(int32_t* w, int32_t* h) {
    *w = g_log.mapW;
    *h = g_log.mapH;
}
void logFrame(int32_t) {
    ++g_log.frames;
}

// Leaves typeBit and the options at their defaults. The layout test gives the kind in the entry
// instead.
ControlRecord sectionRecord(uint16_t id, int16_t x, int16_t y, int16_t w, int16_t h) {
    ControlRecord r;
    r.id = id;
    r.x = x;
    r.y = y;
    r.width = w;
    r.height = h;
    return r;
}

class MapSections : public UiTest {
  protected:
    Window win;
    void SetUp() override {
        UiTest::SetUp();
        // Clears the hooks before the logging ones go in. No screenToCell is set here; the view
        // frame test brings its own.
        resetMapSectionHooks();
        // A new ViewLog also puts the map size back to 256 x 128 after a test that changed it.
        g_log = ViewLog{};
        g_mapViewHooks.scrollBy = logScrollBy;
        g_mapViewHooks.scrollTo = logScrollTo;
        g_mapViewHooks.registerView = logRegister;
        g_mapViewHooks.unregisterView = logUnregister;
        g_mapViewHooks.cellToScreen = logCellToScreen;
        g_mapViewHooks.draw = logDraw;
        g_mapViewHooks.mapSize = logMapSize;
        g_screenHooks.pumpGameFrame = logFrame;
        place(win, 0, 0, 1024, 768);
    }
    void TearDown() override {
        // The hooks are global and would otherwise still point at these loggers when another test
        // starts.
        resetMapSectionHooks();
        UiTest::TearDown();
    }
    MapSectionControl* addMap(uint16_t id, int16_t x, int16_t y, int16_t w, int16_t h) {
        ControlRecord r = sectionRecord(id, x, y, w, h);
        auto* c = new MapSectionControl(&r);
        win.addControl(c);
        return c;
    }
    RadarSectionControl* addRadar(uint16_t id, int16_t x, int16_t y, int16_t w, int16_t h) {
        ControlRecord r = sectionRecord(id, x, y, w, h);
        auto* c = new RadarSectionControl(&r);
        win.addControl(c);
        return c;
    }
};

// Directions run clockwise from 0 (up) to 7 (up and left). A step is 100 pixels, with the vertical
// part cut to 50 on the four diagonals.
TEST_F(MapSections, MapScrollStepMovesHalfAsFarDownOnDiagonals) {
    MapSectionControl* map = addMap(253, 0, 0, 400, 300);
    const std::array<std::array<int32_t, 2>, 8> expected = {
        {{0, -100}, {100, -50}, {100, 0}, {100, 50}, {0, 100}, {-100, 50}, {-100, 0}, {-100, -50}}};
    for (int32_t d = 0; d < 8; ++d) {
        // Cleared on each pass, so each of the eight steps has to raise both flags itself.
        g_updatePending = g_updateThroughFrame = false;
        EXPECT_EQ(map->stepScroll(1, d, 1), 1);
        ASSERT_EQ(g_log.scrollBy.size(), size_t(d + 1));
        EXPECT_EQ(g_log.scrollBy.back()[1], expected[size_t(d)][0]) << d;
        EXPECT_EQ(g_log.scrollBy.back()[2], expected[size_t(d)][1]) << d;
        EXPECT_TRUE(g_updatePending && g_updateThroughFrame);
    }
    // Other kinds answer kind - 1 and scroll nothing; a direction off the table is refused.
    EXPECT_EQ(map->stepScroll(2, 1, 1), 1);
    EXPECT_EQ(map->stepScroll(0, 1, 1), -1);
    EXPECT_EQ(map->stepScroll(1, 8, 1), 0);
    EXPECT_EQ(g_log.scrollBy.size(), 8u);
    // Zones and keys reach the step through the control's own slot.
    static_cast<Control*>(map)->scrollStep(1, 6, 4);
    ASSERT_EQ(g_log.scrollBy.size(), 9u);
    EXPECT_EQ(g_log.scrollBy.back()[1], -100);
}

// A scroll inside a dialog is drawn by the modal loop's next pass: the map's through a game
// frame, the radar's by a bare update.
TEST_F(MapSections, ModalLoopDrawsAScrolledViewOnItsNextPass) {
    // Static so that the lambdas below, which become plain function pointers, can reach them. They
    // keep their values between passes and are therefore reset inside the loop.
    static int gameFrames;
    static Control* scrolled;
    static std::vector<int> framesSeen;
    MapSectionControl* map = addMap(253, 0, 0, 400, 300);
    RadarSectionControl* radar = addRadar(700, 500, 0, 128, 128);
    // A span of 64 cells on a 256-cell map leaves the radar room to scroll. With the whole map
    // shown it would refuse to move.
    radar->spanX = radar->spanY = 64;
    g_screenHooks.runGameFrame = [] {
        ++gameFrames;
        updateScreen(true, false);
    };
    // The key press makes the scroll. The next event to arrive notes how many game frames have run
    // by then and is turned into EV_END_MODAL, which ends the loop.
    auto scrollThenEnd = [](UiEvent* ev) -> uint32_t {
        if (ev->type == EV_KEY_DOWN) {
            scrolled->scrollStep(1, 3, 6);
            return 1;
        }
        framesSeen.push_back(gameFrames);
        ev->type = EV_END_MODAL;
        return 0;
    };
    for (Control* c : {static_cast<Control*>(map), static_cast<Control*>(radar)}) {
        gameFrames = 0;
        framesSeen.clear();
        scrolled = c;
        // Queued before the modal loop starts, as the loop takes its first event from this queue.
        pushInputEvent(makeEvent(EV_KEY_DOWN));
        runModalWindow(nullptr, scrollThenEnd, 0, 0, false, 0);
        EXPECT_EQ(framesSeen, (std::vector<int>{c == map ? 1 : 0}));
        EXPECT_FALSE(g_updatePending);
        EXPECT_FALSE(g_updateThroughFrame);
    }
    // Only the map section goes through the scrollBy hook. The radar moves its own origin by 20 x
    // 64 / 256 = 5 cells.
    EXPECT_EQ(g_log.scrollBy.size(), 1u);
    EXPECT_EQ(radar->originX, 5.0f);
    // The hook is global, so the lambda is taken out again before other tests run.
    g_screenHooks.runGameFrame = nullptr;
}

TEST_F(MapSections, WithoutHooksNothingScrollsOrDraws) {
    // Undoes the hooks SetUp installed, leaving the sections with none to call.
    resetMapSectionHooks();
    MapSectionControl* map = addMap(253, 0, 0, 400, 300);
    // The step is accepted with 1 even though no hook is there to carry it out.
    EXPECT_EQ(map->stepScroll(1, 2, 1), 1);
    map->paint();
    map->redraw(0, 0, 10, 10);
    EXPECT_TRUE(g_log.scrollBy.empty());
    EXPECT_TRUE(g_log.draws.empty());
    RadarSectionControl* radar = addRadar(700, 0, 0, 128, 128);
    EXPECT_EQ(radar->xStep, 0u); // a 0-sized map divides by nothing
    EXPECT_EQ(radar->cellsPerPixelX, 0u);
    EXPECT_EQ(radar->stepScroll(1, 2, 3), 0);
}

TEST_F(MapSections, ViewRecordRegistrationAndMainSectionCache) {
    MapSectionControl* map = addMap(253, 10, 20, 400, 300);
    EXPECT_EQ(map->view.zoom, 5);
    EXPECT_EQ(map->view.rotation, 1);
    EXPECT_EQ(map->view.width, 0); // only layout sections know their size
    // Making and adding the control registers nothing. The first paint does it, and the second
    // finds the view already attached.
    EXPECT_EQ(g_log.registers, 0);
    map->paint();
    map->paint();
    EXPECT_EQ(g_log.registers, 1);
    ASSERT_EQ(g_log.draws.size(), 2u);
    // A paint passes the section's corner on the screen and a clip from 0 to 9999, wider than the
    // section itself.
    EXPECT_EQ(g_log.draws[0], (std::array<int32_t, 6>{10, 20, 0, 0, 9999, 9999}));

    // Hidden with option 0x04 the view is let go, and the next paint takes it back.
    map->rec.options |= kOptUnregisterWhenHidden;
    // Changing the bit does nothing alone; onStateChanged is what makes the section look at it.
    // The cast is there because ~ widens the value to int.
    map->state &= uint16_t(~kStateShown);
    map->onStateChanged();
    EXPECT_EQ(g_log.unregisters, 1);
    map->state |= kStateShown;
    map->paint();
    EXPECT_EQ(g_log.registers, 2);

    g_mainViewId = 253;
    // The record found is the one inside the control, so a pointer to it must not be kept past the
    // control's removal.
    EXPECT_EQ(findMainMapViewRecord(), &map->view);
    win.removeControl(map);
    EXPECT_EQ(findMainMapSection(), nullptr);
    // The second count comes from removing the control, since the paint above had attached the
    // view again.
    EXPECT_EQ(g_log.unregisters, 2);
}

TEST_F(MapSections, RedrawAddsWhatTheMapDrewToTheDirtyList) {
    MapSectionControl* map = addMap(253, 100, 50, 400, 300);
    clearDirtyRects();
    map->redraw(5, 6, 70, 80);
    ASSERT_EQ(g_log.draws.size(), 1u);
    // The clip is relative to the section and reaches the map unchanged, while the corner is in
    // screen coordinates.
    EXPECT_EQ(g_log.draws[0], (std::array<int32_t, 6>{100, 50, 5, 6, 70, 80}));
    EXPECT_EQ(g_log.registers, 1);
    EXPECT_FALSE(g_mapRedrawInProgress);
    ASSERT_EQ(dirtyRects().size(), 1u);
    // This is the area logDraw reported, 100 + 10 to 100 + 30 across and 50 + 20 to 50 + 40 down,
    // not the clip that was asked for.
    EXPECT_EQ(dirtyRects()[0], (ScreenRect{110, 70, 130, 90}));

    // The whole section with no special mode is a plain refresh, not a map draw.
    clearDirtyRects();
    map->redraw(-1, -1, -1, -1);
    EXPECT_EQ(g_log.draws.size(), 1u);
    ASSERT_EQ(dirtyRects().size(), 1u);
    // Right and bottom are included: 100 + 400 - 1 = 499 and 50 + 300 - 1 = 349.
    EXPECT_EQ(dirtyRects()[0], (ScreenRect{100, 50, 499, 349}));

    // Sections already wholly dirty are left to the update.
    map->redraw(5, 6, 70, 80);
    EXPECT_EQ(g_log.draws.size(), 1u);

    installSectionKinds();
    // Without this the section would still be wholly dirty from the refresh above, and the redraw
    // would pass it over.
    clearDirtyRects();
    redrawAllMapSections();
    EXPECT_EQ(g_log.draws.size(), 2u);
}

TEST_F(MapSections, ShadedSectionIsRemappedOutsideARedraw) {
    // Turns each of the 65536 possible 16-bit pixels into 7. It is static because g_mapShadeTable
    // keeps pointing at it after the test ends.
    static std::vector<uint16_t> table(65536, 7);
    g_mapShadeTable = table.data();
    MapSectionControl* map = addMap(253, 0, 0, 4, 4);
    map->rec.options |= kOptShadeSection;
    map->paint();
    EXPECT_EQ(backBufferPixel(0, 0), 7u);
    EXPECT_EQ(backBufferPixel(3, 3), 7u);
    // The section is 4 x 4, so (3, 3) is its last pixel and (4, 4) must stay untouched.
    EXPECT_EQ(backBufferPixel(4, 4), 0u);
    // Put back to 0 so that a second remap would show as a 7.
    setBackBufferPixel(0, 0, 0);
    g_mapRedrawInProgress = true;
    map->paint();
    g_mapRedrawInProgress = false;
    EXPECT_EQ(backBufferPixel(0, 0), 0u);
}

TEST_F(MapSections, RadarScaleCentresANonSquareMap) {
    RadarSectionControl* radar = addRadar(700, 0, 0, 128, 128);
    // Both spans take the longer side of the map, 256, which keeps the cells square. The 128 rows
    // are centred in it, so the origin is (128 - 256) / 2 = -64.
    EXPECT_EQ(radar->spanX, 256.0f);
    EXPECT_EQ(radar->spanY, 256.0f);
    EXPECT_EQ(radar->originX, 0.0f);
    EXPECT_EQ(radar->originY, -64.0f);
    // Steps are 16.16 fixed point: 128 pixels over 256 cells is 0.5, or 32768. The inverse is 2
    // cells per pixel, 2 << 16.
    EXPECT_EQ(radar->xStep, 32768u);
    EXPECT_EQ(radar->yStep, 32768u);
    EXPECT_EQ(radar->cellsPerPixelX, 2u << 16);

    // Event 155 follows a change of the map size.
    g_log.mapW = g_log.mapH = 64;
    UiEvent ev = makeEvent(155);
    radar->handleEvent(&ev);
    EXPECT_EQ(radar->originY, 0.0f);
    // 128 pixels over 64 cells is now 2 pixels per cell, and a square map needs no centring
    // offset.
    EXPECT_EQ(radar->xStep, 2u << 16);
}

TEST_F(MapSections, RadarScrollStepCutsTheCountAndKeepsInsideTheMap) {
    g_log.mapW = g_log.mapH = 256;
    RadarSectionControl* radar = addRadar(700, 0, 0, 128, 128);
    radar->spanX = radar->spanY = 128; // a radar showing half the map
    // Count 9 is cut to 6: 20 x span / map = 10 cells.
    EXPECT_EQ(radar->stepScroll(1, 3, 9), 1);
    EXPECT_EQ(radar->originX, 10.0f);
    EXPECT_EQ(radar->originY, 10.0f);
    // The radar asks for a bare update, where a map section also asks for it to go through a game
    // frame.
    EXPECT_TRUE(g_updatePending);
    EXPECT_FALSE(g_updateThroughFrame);
    EXPECT_EQ(radar->stepScroll(1, 7, 3), 1); // 10 x 128 / 256 = 5 cells back
    EXPECT_EQ(radar->originX, 5.0f);
    // The step would be 10 cells but only 5 are left, so the origin stops at 0.
    EXPECT_EQ(radar->stepScroll(1, 7, 6), 1); // stops at the map's edge
    EXPECT_EQ(radar->originX, 0.0f);
    // The two steps in direction 7 have brought originY from 10 back to 0 as well, so going up has
    // no room.
    EXPECT_EQ(radar->stepScroll(1, 0, 6), 0); // nothing left to move
    // Kind 2 answers kind - 1 without moving, as the map section does.
    EXPECT_EQ(radar->stepScroll(2, 0, 6), 1);
    EXPECT_EQ(radar->originY, 0.0f);
}

TEST_F(MapSections, RadarScrollKeepsTheCentringOfAWholeAxis) {
    RadarSectionControl* radar = addRadar(700, 0, 0, 128, 128); // 256 x 128 map, whole map shown
    // The span equals the map's width, so there is no room across. The origin of -64 must survive
    // too; forcing it up to 0 would lose the centring.
    EXPECT_EQ(radar->stepScroll(1, 2, 6), 0);
    EXPECT_EQ(radar->originX, 0.0f);
    EXPECT_EQ(radar->originY, -64.0f);
}

TEST_F(MapSections, RadarClickAndDragMoveTheMainView) {
    MapSectionControl* map = addMap(253, 0, 200, 400, 300);
    // addMap leaves the view's size at 0, and centring on a point needs half of it, 200 and 150.
    map->view.width = 400;
    map->view.height = 300;
    g_mainViewId = 253;
    RadarSectionControl* radar = addRadar(700, 500, 0, 128, 128);
    // The whole drag is queued beforehand, because the radar reads the queue itself inside
    // handleEvent until the button is released.
    pushInputEvent(makeEvent(EV_MOUSE_MOVE, 600, 60));
    pushInputEvent(makeEvent(EV_KEY_DOWN));            // dropped
    pushInputEvent(makeEvent(EV_MOUSE_MOVE, 900, -5)); // clamped to the radar
    pushInputEvent(makeEvent(EV_LEFT_UP, 900, -5));
    pushInputEvent(makeEvent(EV_MOUSE_MOVE, 510, 10)); // after the drag
    UiEvent ev = makeEvent(EV_LEFT_DOWN, 520, 40);
    EXPECT_EQ(radar->handleEvent(&ev), 1u);
    EXPECT_EQ(ev.type, EV_CONTROL_ACTIVATED);
    EXPECT_EQ(ev.p1, 700u);

    // fx = 0.5: pixel (20, 40) is cell (40, 80 - 128) under origin (0, -64).
    using Cell = std::array<int32_t, 4>;
    ASSERT_EQ(g_log.cellToScreen.size(), 3u);
    EXPECT_EQ(g_log.cellToScreen[0], (Cell{40, 16, 32, 32}));
    // (600, 60) is radar pixel (100, 60), so cell 200 across and 120 - 64 = 56 down.
    EXPECT_EQ(g_log.cellToScreen[1], (Cell{200, 56, 32, 32}));
    // (900, -5) is held to pixel (127, 0), which is cell 254 across and 0 - 64 = -64 down.
    EXPECT_EQ(g_log.cellToScreen[2], (Cell{254, -64, 32, 32}));
    // Zoom 5 shifts by 2 and the view is centred on the point.
    ASSERT_EQ(g_log.scrollTo.size(), 3u);
    // Worked through, this is 5184 / 4 - 200 = 1096 across, and the line below gives 2112 / 4 -
    // 150 = 378 down.
    EXPECT_EQ(g_log.scrollTo[0][1], (40 * 128 + 64) / 4 - 200);
    EXPECT_EQ(g_log.scrollTo[0][2], (16 * 128 + 64) / 4 - 150);
    // One frame for the press and one for each of the two moves, so the main view follows during
    // the drag.
    EXPECT_EQ(g_log.frames, 3);
    // Only the move queued after the release is left. The key press was taken out during the drag
    // and is gone.
    EXPECT_EQ(inputEventCount(), 1);
}

TEST_F(MapSections, RadarPressCallbackAndTheNoDragRadar) {
    MapSectionControl* map = addMap(253, 0, 200, 400, 300);
    (void)map;
    g_mainViewId = 253;
    RadarSectionControl* quiet = addRadar(kNoDragRadarId, 500, 0, 128, 128);
    UiEvent ev = makeEvent(EV_LEFT_DOWN, 520, 40);
    EXPECT_EQ(quiet->handleEvent(&ev), 1u);
    EXPECT_EQ(ev.type, EV_CONTROL_ACTIVATED);
    // A main view exists here, yet the press only reports the activation and scrolls nothing.
    EXPECT_TRUE(g_log.scrollTo.empty());

    static std::vector<std::array<int32_t, 3>> presses;
    presses.clear();
    RadarSectionControl* radar = addRadar(700, 700, 0, 128, 128);
    radar->pressCb = [](uint32_t id, int32_t x, int32_t y) { presses.push_back({int32_t(id), x, y}); };
    ev = makeEvent(EV_LEFT_DOWN, 710, 30);
    EXPECT_EQ(radar->handleEvent(&ev), 0u);
    ASSERT_EQ(presses.size(), 1u);
    // The position is relative to the radar: 710 - 700 = 10 and 30 - 0 = 30. With a callback set
    // the press is used up, answers 0 and leaves the main view alone.
    EXPECT_EQ(presses[0], (std::array<int32_t, 3>{700, 10, 30}));
    EXPECT_TRUE(g_log.scrollTo.empty());

    // A press outside the radar is not its business.
    ev = makeEvent(EV_LEFT_DOWN, 10, 10);
    radar->handleEvent(&ev);
    EXPECT_EQ(ev.type, EV_LEFT_DOWN);
}

TEST_F(MapSections, RadarDrawRoutineAndHoverReports) {
    static std::vector<std::array<int32_t, 9>> draws;
    static std::vector<std::array<int32_t, 7>> notes;
    draws.clear();
    notes.clear();
    RadarSectionControl* radar = addRadar(700, 500, 10, 128, 64);
    ControlDrawFn fn = [](uint32_t id, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f,
                          int32_t g, int32_t h) {
        draws.push_back({int32_t(id), a, b, c, d, e, f, g, h});
    };
    // Event 128 installs the draw routine, whose address travels as an integer after the control's
    // id.
    UiEvent ev = makeEvent(128, 0, 0, 700, reinterpret_cast<uintptr_t>(fn));
    radar->handleEvent(&ev);
    radar->paint();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0], (std::array<int32_t, 9>{700, -1, 0, -1, 500, 10, 128, 64, 0}));
    // In this mode a paint must not call the routine, so the count stays at 1.
    g_boundsOnlyMode = true;
    radar->paint();
    g_boundsOnlyMode = false;
    EXPECT_EQ(draws.size(), 1u);

    radar->notifyCb = [](uint32_t id, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
        notes.push_back({int32_t(id), a, b, c, d, e, f});
    };
    radar->onMouseEnter(510, 20, true, true);
    radar->onMouseEnter(511, 21, true, true); // nothing changed: no second report
    ASSERT_EQ(notes.size(), 1u);
    // The position is relative to the radar, 510 - 500 and 20 - 10. Moving one pixel further does
    // not count as a change.
    EXPECT_EQ(notes[0], (std::array<int32_t, 7>{700, 0, 1, 10, 10, -1, -1}));
    EXPECT_EQ(g_hoveredControl, radar);
}

TEST_F(MapSections, ViewFrameMapsTheMainViewCornersOntoTheRadar) {
    MapSectionControl* map = addMap(253, 0, 200, 400, 300);
    map->view.width = 400;
    map->view.height = 300;
    g_mainViewId = 253;
    // One cell per 4 view pixels across and down.
    g_mapViewHooks.screenToCell = [](MapViewRecord*, int32_t x, int32_t y, int32_t* cx, int32_t* cy) {
        *cx = x / 4;
        *cy = y / 4;
        return true;
    };
    RadarSectionControl* radar = addRadar(700, 500, 10, 128, 128); // half a pixel per cell
    int32_t xs[4], ys[4];
    ASSERT_TRUE(radar->viewFrame(xs, ys));
    EXPECT_EQ((std::array<int32_t, 4>{xs[0], xs[1], xs[2], xs[3]}),
              (std::array<int32_t, 4>{500, 550, 550, 500}));
    // The radar's origin is -64 down, so cell 0 lies at 10 + 64 / 2 = 42. The lower edge is cell
    // 300 / 4 = 75, at 10 + 139 / 2 = 79.5, cut to 79. Corners run from the top left clockwise.
    EXPECT_EQ((std::array<int32_t, 4>{ys[0], ys[1], ys[2], ys[3]}), (std::array<int32_t, 4>{42, 42, 79, 79}));
    clearDirtyRects();
    radar->redrawViewFrame();
    ASSERT_EQ(dirtyRects().size(), 1u);
    EXPECT_EQ(dirtyRects()[0], (ScreenRect{500, 42, 550, 79}));
    // A view reaching past the map's edge keeps its frame: the corners off the map are placed all the same.
    g_mapViewHooks.screenToCell = [](MapViewRecord*, int32_t x, int32_t y, int32_t* cx, int32_t* cy) {
        *cx = x / 4 - 50;
        *cy = y / 4;
        // The answer is false for the two left corners, whose cell is -50. They still land at 500
        // - 25 = 475, left of the radar, and the frame is kept.
        return *cx >= 0;
    };
    ASSERT_TRUE(radar->viewFrame(xs, ys));
    EXPECT_EQ((std::array<int32_t, 4>{xs[0], xs[1], xs[2], xs[3]}),
              (std::array<int32_t, 4>{475, 525, 525, 475}));
}

TEST_F(MapSections, LayoutEntriesMakeBothKinds) {
    installSectionKinds();
    WinControlEntry map;
    map.typeBit = kMapSectionControl;
    map.common = sectionRecord(253, 0, 0, 320, 200);
    // These controls never join a window, so the test owns them and deletes them itself.
    std::unique_ptr<Control> a(createControlFromEntry(map));
    auto* section = dynamic_cast<MapSectionControl*>(a.get());
    ASSERT_NE(section, nullptr);
    // A section made from a layout entry takes its view size from the entry and registers at once,
    // where one made by addMap has size 0 and waits for a paint.
    EXPECT_EQ(section->view.width, 320);
    EXPECT_EQ(section->view.height, 200);
    EXPECT_EQ(g_log.registers, 1);

    WinControlEntry radar;
    radar.typeBit = kRadarSectionControl;
    radar.common = sectionRecord(700, 0, 0, 128, 128);
    // The filler bytes must not disturb the scale, which comes out at 32768 from the 128-pixel
    // size and the 256-cell map.
    radar.record.assign(69, 0xEE);
    std::unique_ptr<Control> b(createControlFromEntry(radar));
    auto* r = dynamic_cast<RadarSectionControl*>(b.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->rec.typeBit, kRadarSectionControl);
    EXPECT_EQ(r->xStep, 32768u);
}

} // namespace
