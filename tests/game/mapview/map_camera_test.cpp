/*
 * Checks how a map view's rotation, zoom and origin change together, and how screen points are
 * turned back into cells. The shared fixture makes the views on a new world of 40 x 24 cells, and
 * the tests move them through their methods or by writing their fields directly. Flat picks ignore
 * heights, while terrain picks follow the corner heights through derived caches, so changed
 * heights are marked dirty and the caches renewed before such a pick. The last terrain pick is
 * remembered between calls and has to be forgotten before changed ground shows in it.
 */
#include "mapview_fixture.h"

#include "engine/display.h"
#include "engine/timing.h"
#include "mapview/cell_pictures.h"
#include "platform/clock.h"
#include "sim/new_world.h"
#include "world/world_tables.h"

#include <tuple>

namespace {

// Defaulted equality compares all four values, so one check catches a change of zoom, origin or
// rotation.
struct Origin {
    int32_t zoom, x, y, rotation;
    bool operator==(const Origin&) const = default;
};
Origin originOf(const MapView& v) {
    return {v.zoom, v.originX, v.originY, v.rotation};
}

} // namespace

class MapCameraTest : public MapViewTest {
  protected:
    void SetUp() override {
        MapViewTest::SetUp();
        createNewWorld(40, 24);
    }
};

TEST_F(MapCameraTest, TurnsTakeQuarterTurnsModFourAndATurnToTheSameRotationDoesNothing) {
    MapView& a = *mapViewOf(addMap(300, 400, 300));
    MapView& b = *mapViewOf(addMap(301, 400, 300));
    a.scrollTo(-120, 80);
    b.scrollTo(-120, 80);
    a.rotateBy(-1);
    // From rotation 1 the first view steps back to 0 while this one goes through 2 and 3 to 0. The
    // origins must agree too, although the paths differ.
    for (int i = 0; i < 3; ++i)
        b.rotateBy(1);
    EXPECT_EQ(originOf(a), originOf(b));
    EXPECT_EQ(a.rotation, 0); // created in rotation 1

    // Four quarter turns bring the view back where it was.
    const Origin before = originOf(a);
    a.rotateBy(1);
    EXPECT_NE(originOf(a), before);
    for (int i = 0; i < 3; ++i)
        a.rotateBy(1);
    EXPECT_EQ(originOf(a), before);

    // Cleared first so that a turn which did any work would show: neither the same rotation nor
    // four quarter turns may set it.
    a.reclassify = 0;
    a.setRotation(a.rotation);
    a.rotateBy(4);
    EXPECT_EQ(originOf(a), before);
    EXPECT_EQ(a.reclassify, 0);
}

TEST_F(MapCameraTest, ZoomStaysInTwoToSevenAndZoomingInDoublesTheMiddlesDistance) {
    MapView& v = *mapViewOf(addMap(300, 400, 300));
    v.scrollTo(-50, 60);
    const Origin before = originOf(v);
    // Zooms out of range are ignored, not clamped: clamping 8 to 7 would move the view from zoom 5
    // and fail the comparison below.
    for (int32_t z : {8, 1, 0, -5, 1000})
        v.setZoom(z);
    v.zoomBy(3); // 5 + 3 = 8
    EXPECT_EQ(originOf(v), before);

    const int32_t r = v.rotation;
    // The distances run from the map's own left and top bounds at this zoom to the view's middle,
    // because those bounds change with the zoom as well.
    const int32_t distance5 = v.originX + v.width / 2 - g_mapPixelBounds[5].left[r];
    const int32_t down5 = v.originY + v.height / 2 - g_mapPixelBounds[5].top;
    v.zoomBy(1);
    EXPECT_EQ(v.zoom, 6);
    EXPECT_EQ(v.originX + v.width / 2 - g_mapPixelBounds[6].left[r], 2 * distance5);
    EXPECT_EQ(v.originY + v.height / 2 - g_mapPixelBounds[6].top, 2 * down5);
    v.zoomBy(-1);
    EXPECT_EQ(originOf(v), before);
}

// The main view of 508 rows on a display 1024 wide turns about row 243; other views about their middle.
TEST_F(MapCameraTest, TheMainViewTurnsAboutRow243) {
    g_displaySizeTable[currentDisplayMode()].width = 1024;
    MapView& main = *mapViewOf(addMap(kMainId, 1024, 508));
    MapView& other = *mapViewOf(addMap(300, 1024, 508));
    ASSERT_EQ(findMainMapView(), &main);
    for (MapView* v : {&main, &other}) {
        v->setZoom(6);
        v->scrollTo(-700, 300);
    }
    // The middle of 508 rows is 254, so the main view's pivot lies 11 rows above it.
    const struct {
        MapView* view;
        int32_t row;
    } cases[] = {{&main, 243}, {&other, 254}};
    for (const auto& c : cases)
        for (int turn = 1; turn <= 3; ++turn) {
            SCOPED_TRACE(turn);
            int32_t x0, y0, x1, y1;
            screenToCellFlat(c.view, 512, c.row, &x0, &y0);
            // The turns add up: from rotation 1, steps of 1, 2 and 3 lead to rotations 2, 0 and 3.
            c.view->rotateBy(turn);
            screenToCellFlat(c.view, 512, c.row, &x1, &y1);
            EXPECT_LE(std::abs(x1 - x0) + std::abs(y1 - y0), 1) << "row " << c.row;
        }
}

TEST_F(MapCameraTest, OnlyTheMainViewSetsTheMoveTimes) {
    getTickMs();
    // With the clock away from 0, a written move time can be told from the untouched 0.
    plat::advanceFakeTime(5000);
    MapView& other = *mapViewOf(addMap(300, 400, 300));
    other.scrollBy(10, 10);
    EXPECT_EQ(g_lastViewMoveTime, 0u);
    MapView& main = *mapViewOf(addMap(kMainId, 400, 300));
    main.scrollBy(10, 0);
    EXPECT_EQ(g_lastViewMoveTime, getTickMs());
    EXPECT_EQ(g_nextAmbientUpdateTime, getTickMs() + 400);
    EXPECT_EQ(main.originX, 10);
}

TEST_F(MapCameraTest, FlatPicksRoundTripOverRotationsAndZooms) {
    MapView& v = *mapViewOf(addMap(300, 640, 480));
    const int32_t cells[][2] = {{0, 0}, {39, 0}, {0, 23}, {39, 23}, {17, 9}};
    for (int32_t rotation = 0; rotation < 4; ++rotation)
        // At zoom 2 a cell is 4 x 2 pixels, too coarse for the middle of every cell to come back.
        for (int32_t zoom = 3; zoom <= 7; ++zoom) {
            v.rotation = rotation;
            v.zoom = zoom;
            for (const auto& cell : cells) {
                SCOPED_TRACE(testing::Message()
                             << "r " << rotation << " z " << zoom << " cell " << cell[0] << "," << cell[1]);
                int32_t wx, wy;
                cellPointToWorldPixel(&v, cell[0], cell[1], 32, 32, &wx, &wy);
                // World pixels are those of zoom 7, and each zoom step down halves them: zoom 3
                // shifts by 4, a sixteenth. Taking off 100 and 50 puts the cell's middle at the
                // screen point picked below.
                v.originX = (wx >> (7 - zoom)) - 100;
                v.originY = (wy >> (7 - zoom)) - 50;
                int32_t cx, cy;
                EXPECT_EQ(screenToCellFlat(&v, 100, 50, &cx, &cy), 1);
                EXPECT_EQ(cx, cell[0]);
                EXPECT_EQ(cy, cell[1]);
            }
        }
}

TEST_F(MapCameraTest, APointLeftOfTheMapIsAMissWithANegativeCell) {
    MapView& v = *mapViewOf(addMap(300, 640, 480));
    v.rotation = 0;
    v.zoom = 5;
    v.originX = -2000;
    v.originY = 200;
    int32_t cx = 0, cy = 0;
    // A miss still writes the cell. The origin is world pixel (-8000, 800), so x - y = -8000 / 64
    // = -125 and x + y = 800 / 32 = 25, which gives x = -50.
    EXPECT_EQ(screenToCellFlat(&v, 0, 0, &cx, &cy), 0);
    EXPECT_LT(cx, 0);
}

TEST_F(MapCameraTest, TerrainPicksFindRaisedCellsAndKeepTheirLastAnswer) {
    // Corners 8 to 12 make a level plateau of cells 8 to 11, so the four corners of cell (10, 10)
    // stand at 200.
    for (int32_t cy = 8; cy <= 12; ++cy)
        for (int32_t cx = 8; cx <= 12; ++cx)
            setHeight(cx, cy, 200);
    MapView& v = *mapViewOf(addMap(300, 1024, 768));
    for (int32_t rotation = 0; rotation < 4; ++rotation) {
        v.rotation = rotation;
        v.zoom = 5;
        int32_t wx, wy;
        cellPointToWorldPixel(&v, 10, 10, 32, 32, &wx, &wy);
        v.originX = (wx >> 2) - 512;
        v.originY = (wy >> 2) - 384;
        // The heights and the view's fields were changed directly, so both the view's region and
        // the world's are marked before the update.
        v.addDirtyRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
        addDirtyRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
        bringUpToDate(&v);
        // At zoom 5 the plateau stands 200 x 2 >> 2 = 100 pixels higher than the flat map.
        const int32_t lift = 200 * 2 >> 2;
        int32_t cx, cy;
        ASSERT_EQ(screenToCellOnTerrain(&v, 512, 384 - lift, &cx, &cy), 1) << rotation;
        EXPECT_EQ(cx, 10);
        EXPECT_EQ(cy, 10);
        int32_t fx, fy;
        // Taken as flat ground, 100 rows at 16 rows a cell is 6.25 cells further back on both axes
        // in rotation 0, so the flat pick lands on (4, 4).
        screenToCellFlat(&v, 512, 384 - lift, &fx, &fy);
        EXPECT_FALSE(fx == 10 && fy == 10);
    }
    // The remembered answer outlives a change of the terrain under it.
    int32_t first[2], again[2];
    ASSERT_EQ(screenToCellOnTerrain(&v, 512, 384, &first[0], &first[1]), 1);
    for (int32_t i = 0; i < (g_mapWidth + 1) * (g_mapHeight + 1); ++i)
        g_mapCorners[i].height = 400;
    addDirtyRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    bringUpToDate(&v);
    screenToCellOnTerrain(&v, 512, 384, &again[0], &again[1]);
    EXPECT_EQ(first[0], again[0]);
    EXPECT_EQ(first[1], again[1]);
    // Until this call the same point keeps returning the remembered cell. Ground at 400 is drawn
    // 200 pixels higher at zoom 5, so a fresh pick gives another answer.
    forgetTerrainPick();
    screenToCellOnTerrain(&v, 512, 384, &again[0], &again[1]);
    EXPECT_NE(std::tie(first[0], first[1]), std::tie(again[0], again[1]));
}

TEST_F(MapCameraTest, TheSectionHooksReachTheCamera) {
    MapSectionControl* section = addMap(300, 400, 300);
    EXPECT_EQ(section->view.attached, 1);
    EXPECT_EQ(g_firstView, mapViewOf(section));
    scrollMapViewBy(&section->view, 30, -20);
    EXPECT_EQ(section->view.originX, 30);
    EXPECT_EQ(section->view.originY, -20);
    int32_t sx, sy;
    ASSERT_TRUE(mapCellToScreen(&section->view, 3, 4, 32, 32, &sx, &sy));
    int32_t cx, cy;
    // The point came back in zoom 7 pixels without the view's origin taken off, so a shift by 2
    // and an offset of 10 bring the cell's middle to (10, 10).
    mapViewOf(section)->scrollTo((sx >> 2) - 10, (sy >> 2) - 10);
    EXPECT_TRUE(mapScreenToCell(&section->view, 10, 10, &cx, &cy));
    EXPECT_EQ(cx, 3);
    EXPECT_EQ(cy, 4);
    // A left side greater than the right marks the box as empty: the first call replaces it, and
    // the second widens it to cover both rectangles.
    int32_t box[4] = {1, 0, 0, 0};
    g_mapViewHooks.box(5, 6, 7, 8, box);
    g_mapViewHooks.box(2, 9, 3, 10, box);
    EXPECT_EQ((std::array<int32_t, 4>{box[0], box[1], box[2], box[3]}),
              (std::array<int32_t, 4>{2, 6, 7, 10}));
    unregisterMapView(&section->view);
    EXPECT_EQ(section->view.attached, 0);
    EXPECT_EQ(section->view.cellFlags, nullptr);
    EXPECT_EQ(g_firstView, nullptr);
}

// Corners far from the origin overflow 16 bits; the caches hold them whole.
TEST_F(MapCameraTest, FarCornersKeepTheirPlaceOnWideMaps) {
    createNewWorld(600, 2);
    MapView& v = *mapViewOf(addMap(300, 400, 300));
    v.rotation = 0;
    v.zoom = 7;
    // The view is classified by hand below, so the pending region is flushed and the rotation's
    // cache rebuilt first.
    flushDirtyRegion();
    rebuildRotationCache(0);
    const RotationVertex& far = rotationVertices(0)[cellIndexRotated(599, 0, 0) + 1]; // corner (600, 0)
    // 64 x 600 = 38400, above the 32767 a signed 16-bit value can hold.
    EXPECT_EQ(far.x, 64 * 600);
    EXPECT_EQ(far.y, 32 * 600);
    int32_t wx, wy;
    cellPointToWorldPixel(&v, 599, 0, 32, 32, &wx, &wy);
    v.scrollTo(wx - 200, wy - 150);
    v.addDirtyRect(0, 0, 599, 1);
    classifyViewCells(&v);
    int32_t cx, cy;
    ASSERT_EQ(screenToCellOnTerrain(&v, 200, 150, &cx, &cy), 1);
    EXPECT_EQ(cx, 599);
    EXPECT_EQ(cy, 0);
}

// A raised run is followed toward the viewer and takes its height from the cell it reaches.
TEST_F(MapCameraTest, ARaisedRunTakesTheHeightOfTheCellItReaches) {
    TrackPiece toViewer{};
    toViewer.directions = 1 << 3; // (+1, +1), toward the viewer in rotation 0
    cellAt(5, 5)->trackPiece = uint16_t(g_trackPieceTable->add(&toViewer));
    TrackPiece end{};
    // Bit 7 points back along (-1, -1), so the two pieces meet across the shared corner (6, 6).
    end.directions = 1 << 7;
    cellAt(6, 6)->trackPiece = uint16_t(g_trackPieceTable->add(&end));
    // Corner (7, 7) belongs to cell (6, 6) but not to (5, 5), so a higher point can come only from
    // the cell reached. Its 40 units are 80 pixels at zoom 7, above the 60 asked for below.
    setHeight(7, 7, 40);
    addDirtyRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    flushDirtyRegion();
    rebuildRotationCache(0);
    int32_t plainX, plainY, raisedX, raisedY;
    raisedTrackPoint(0, 5, 5, 0, 0, false, &plainX, &plainY);
    // The flag goes on the cell the run reaches, not on the one whose point is asked for.
    cellAt(6, 6)->subtype |= kCellRaisedCrossing;
    raisedTrackPoint(0, 5, 5, 0, 0, false, &raisedX, &raisedY);
    EXPECT_EQ(raisedX, plainX);
    EXPECT_LT(raisedY, plainY - 60);
    // Rotation 2 looks the other way: the run leads away from the viewer and is not followed.
    rebuildRotationCache(2);
    raisedTrackPoint(2, 5, 5, 0, 0, false, &raisedX, &raisedY);
    cellAt(6, 6)->subtype &= uint8_t(~0x40);
    raisedTrackPoint(2, 5, 5, 0, 0, false, &plainX, &plainY);
    EXPECT_EQ(raisedY, plainY);
}

// A view classified on a larger map reads nothing beyond a smaller new one before it is drawn again.
TEST_F(MapCameraTest, ANewSmallerWorldLeavesNoPickBeyondTheMap) {
    MapView& v = *mapViewOf(addMap(300, 1024, 768));
    v.setZoom(3);
    bringUpToDate(&v);
    // Columns from 30 on must have been drawn, or the view would hold nothing beyond the new map's
    // last column, 7.
    ASSERT_GE(v.drawnCellBounds[2], 30);
    createNewWorld(8, 6);
    flushDirtyRegion();
    rebuildRotationCache(v.rotation); // as another view in this rotation would draw it
    int32_t cx, cy;
    // The answers are not checked: the loop is there for the reads, made while the view's bounds
    // still come from the larger map.
    for (int32_t px = 0; px < 1024; px += 64)
        screenToCellOnTerrain(&v, px, 384, &cx, &cy);
    bringUpToDate(&v);
    EXPECT_LE(v.drawnCellBounds[2], 7);
}
