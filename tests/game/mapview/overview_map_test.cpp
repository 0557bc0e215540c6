// The overview mini-map: terrain noise fixed to screen pixels, the border off the map, track by
// owner, the track hover's reach, the hovered station's label placement and the symbols' pictures.
#include "mapview_fixture.h"

#include "economy/economy_records.h"
#include "engine/color.h"
#include "engine/image_set.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "mapview/main_window_ids.h"
#include "mapview/overview_map.h"
#include "mapview/terrain_colours.h"
#include "railway/railway_records.h"
#include "screens/screen_switch.h"
#include "sim/new_world.h"
#include "support/kit_folder.h"
#include "world/world_tables.h"

#include <cstring>
#include <set>

namespace {

class OverviewMapTest : public MapViewTest {
  protected:
    uint32_t own = 0, rival = 0;
    void SetUp() override {
        MapViewTest::SetUp();
        ASSERT_TRUE(writeKitFolder(root.path));
        openPackArchives();
        refreshTerrainColourTables();
        createNewWorld(40, 24);
        // The new world shows the kit's main window; these tests draw on a radar and a view of their own.
        closeScreenWindows();
        for (uint32_t* id : {&own, &rival}) {
            Company c{};
            c.active = 1;
            *id = g_companyTable->add(&c);
            getCompany(*id)->id = *id;
        }
        g_currentCompanyId = own;
    }
    // A radar of side x side pixels at (left, top): 40 cells across, the 24 rows centred.
    RadarSectionControl* radar(uint16_t id, int16_t left, int16_t top, int16_t side) {
        ControlRecord r{};
        r.id = id;
        r.x = left, r.y = top, r.width = side, r.height = side;
        auto* c = new RadarSectionControl(&r);
        win.addControl(c);
        c->computeScale();
        return c;
    }
    static uint32_t pixel(int32_t x, int32_t y) { return backBufferPixel(x, y); }
    static void lay(int32_t x, int32_t y, uint32_t owner, bool electric = false) {
        MapCell::addTrackPiece(cellAt(x, y), 0x11, 0, false, owner, false);
        if (electric) getTrackPiece(cellAt(x, y)->trackPiece)->flags |= kTrackElectrified;
    }
};

TEST_F(OverviewMapTest, OffTheMapIsBorderAndEachScreenPixelKeepsItsShadeWhateverTheClip) {
    RadarSectionControl* r = radar(kMainOverviewMap, 100, 100, 80);
    std::fill(g_backBuffer.pixels, g_backBuffer.pixels + g_backBuffer.stride() * g_backBuffer.height, 0x77);
    drawOverviewMap(kMainOverviewMap, -1, 0, -1, 0, 0, 0, 0, 0);
    // 2 pixels a cell; the map's 24 rows fill radar rows 16 to 63.
    EXPECT_EQ(pixel(140, 100), 0u);
    EXPECT_EQ(pixel(140, 115), 0u);
    EXPECT_EQ(pixel(140, 179), 0u);
    std::vector<uint32_t> whole;
    for (int32_t x = 100; x < 180; ++x)
        whole.push_back(pixel(x, 130));
    EXPECT_GT(std::set<uint32_t>(whole.begin(), whole.end()).size(), 4u) << "the noise varies along a row";
    // Redrawn through a clip that starts elsewhere, the same screen pixels take the same shades.
    std::fill(g_backBuffer.pixels, g_backBuffer.pixels + g_backBuffer.stride() * g_backBuffer.height, 0x77);
    const OverviewScale s = OverviewScale::of(r);
    buildOverviewMapImage(&g_backBuffer, {137, 125, 171, 140}, s);
    for (int32_t x = 137; x <= 171; ++x)
        EXPECT_EQ(pixel(x, 130), whole[size_t(x - 100)]) << x;
    EXPECT_EQ(pixel(136, 130), 0x7777u) << "outside the clip nothing changes";
}

// The main view's outline on the overview: its four edges between the corners of the view's frame,
// and its front (the edge between the third and fourth corners) drawn twice more, one and two pixels
// out toward the side the rotation names.
TEST_F(OverviewMapTest, TheViewFrameOutlinesTheMainViewAndMarksItsFront) {
    RadarSectionControl* r = radar(kMainOverviewMap, 100, 100, 160); // 4 pixels a cell
    MapView* view = mapViewOf(addMap(kMainId, 200, 120));
    const int32_t out[4][2] = {
        {-1, -1}, {1, -1}, {1, 1}, {-1, 1}}; // up-left, right-up, down-right, left-down
    for (int32_t rotation = 0; rotation < 4; ++rotation) {
        view->setZoom(6);
        view->setRotation(rotation);
        int32_t X, Y;
        cellPointToWorldPixel(view, 20, 12, 0, 0, &X, &Y);
        view->scrollTo((X >> 1) - view->width / 2, (Y >> 1) - view->height / 2); // zoom 6: full scale / 2
        int32_t xs[4], ys[4];
        ASSERT_TRUE(r->viewFrame(xs, ys));
        // The overview without the outline, then with it: what changed is the outline.
        const OverviewScale s = OverviewScale::of(r);
        const OverviewBox box{100, 100, 259, 259};
        buildOverviewMapImage(&g_backBuffer, box, s);
        drawOverviewTrack(&g_backBuffer, box, s, false);
        std::vector<uint32_t> before;
        for (int32_t y = 100; y < 260; ++y)
            for (int32_t x = 100; x < 260; ++x)
                before.push_back(pixel(x, y));
        drawOverviewMap(kMainOverviewMap, -1, 0, -1, 0, 0, 0, 0, 0);
        auto changed = [&](int32_t x, int32_t y) {
            return pixel(x, y) != before[size_t(y - 100) * 160 + (x - 100)];
        };
        for (int32_t i = 0; i < 4; ++i) {
            const int32_t j = (i + 1) & 3;
            EXPECT_TRUE(changed((xs[i] + xs[j]) / 2, (ys[i] + ys[j]) / 2))
                << "rotation " << rotation << " edge " << i;
        }
        const int32_t fx = (xs[2] + xs[3]) / 2, fy = (ys[2] + ys[3]) / 2;
        const int32_t bx = (xs[0] + xs[1]) / 2, by = (ys[0] + ys[1]) / 2;
        const int32_t ox = out[rotation][0], oy = out[rotation][1];
        for (int32_t k = 1; k <= 2; ++k)
            EXPECT_TRUE(changed(fx + k * ox, fy + k * oy))
                << "rotation " << rotation << ": the front, " << k << " out";
        EXPECT_FALSE(changed(bx + 2 * ox, by + 2 * oy)) << "rotation " << rotation << ": the back stays thin";
        EXPECT_FALSE(changed(bx - 2 * ox, by - 2 * oy)) << "rotation " << rotation << ": the back stays thin";
    }
}

TEST_F(OverviewMapTest, TrackTakesItsOwnersColour) {
    radar(kMainOverviewMap, 100, 100, 80);
    lay(5, 5, own);
    lay(6, 5, rival);
    lay(7, 5, own, true);
    lay(8, 5, rival, true);
    drawOverviewMap(kMainOverviewMap, -1, 0, -1, 0, 0, 0, 0, 0);
    const int32_t y = 100 + 16 + 5 * 2;
    struct Case {
        int32_t cell;
        uint32_t colour;
    } cases[] = {{5, packColor(0, 0, 0)},
                 {6, packColor(31, 0, 0)},
                 {7, packColor(16, 0, 0)},
                 {8, packColor(31, 16, 16)}};
    for (const Case& c : cases)
        for (int32_t dx : {0, 1})
            for (int32_t dy : {0, 1})
                EXPECT_EQ(pixel(100 + c.cell * 2 + dx, y + dy), c.colour) << c.cell;
}

TEST_F(OverviewMapTest, ATrackCellIsHoveredOnlyWithinSixteenOverTheScale) {
    RadarSectionControl* r = radar(kMainOverviewMap, 100, 100, 80); // 2 pixels a cell: reach 8 cells
    lay(10, 12, own);
    const int32_t y = 100 + 16 + 12 * 2;
    OverviewHit hit = overviewHitTest(r, 100 + 18 * 2, y);
    EXPECT_EQ(hit.item, kOverviewTrackItem);
    EXPECT_EQ(hit.cellX, 10);
    EXPECT_EQ(hit.cellY, 12);
    EXPECT_EQ(overviewHitTest(r, 100 + 19 * 2, y).item, 0);
    overviewHover(r, 100 + 12 * 2, y);
    EXPECT_EQ(r->hoveredItem, kOverviewTrackItem);
    overviewHover(r, 100 + 30 * 2, y);
    EXPECT_EQ(r->hoveredItem, -1);
}

TEST_F(OverviewMapTest, AHoveredStationsLabelMovesOffAnotherSymbol) {
    RadarSectionControl* r = radar(kRouteMapRadarId, 100, 100, 400); // 10 pixels a cell
    auto station = [&](int32_t x, int32_t y) {
        Station s{};
        s.owner = own;
        s.x = uint32_t(x), s.y = uint32_t(y);
        std::strcpy(s.name, "Elm Junction");
        const uint32_t id = g_stationTable->add(&s);
        getStation(id)->id = id;
        return id;
    };
    const uint32_t a = station(20, 10);
    const OverviewScale s = OverviewScale::of(r);
    const int32_t ax = s.pixelX(20), ay = s.pixelY(10);
    overviewHover(r, ax, ay);
    ASSERT_EQ(overviewHovered().item, int32_t(a));
    drawOverviewMap(kRouteMapRadarId, -1, 0, -1, 0, 0, 0, 0, 0);
    const OverviewBox alone = overviewLabelBox();
    EXPECT_GT(alone.top, ay) << "first choice: below the symbol";
    // A second station right under the first takes that place: the label moves on.
    station(20, 11);
    drawOverviewMap(kRouteMapRadarId, -1, 0, -1, 0, 0, 0, 0, 0);
    const OverviewBox moved = overviewLabelBox();
    EXPECT_LT(moved.bottom, ay) << "next choice: above";
    const int32_t bx = s.pixelX(20), by = s.pixelY(11);
    EXPECT_FALSE(moved.left <= bx + 4 && bx - 4 <= moved.right && moved.top <= by + 4 &&
                 by - 4 <= moved.bottom);
}

// A rival's station, an own station hovered as a train's tenth stop, and the window's train and the
// other trains at each heading are told apart on the route map: no two draw the same picture.
TEST_F(OverviewMapTest, StationsAndTrainsDrawApart) {
    ImageSet* set = loadImageSet("statnsym.imb");
    ASSERT_NE(set, nullptr);
    std::vector<int32_t> pictures = {22, 0 + 11 + 1 + 9};
    for (int32_t heading = 0; heading < 8; ++heading)
        pictures.push_back(overviewTrainPicture(9 + heading));
    std::vector<std::vector<uint32_t>> drawn;
    for (int32_t n : pictures) {
        ASSERT_LT(n, set->imageCount);
        std::fill(g_backBuffer.pixels, g_backBuffer.pixels + g_backBuffer.stride() * g_backBuffer.height, 0);
        drawImage(ImageSet::image(set, uint32_t(n)), &g_backBuffer, 10, 10, false, 0, 0, 0, 0, 16, 0, 1,
                  kNoTint);
        std::vector<uint32_t> block;
        for (int32_t y = 10; y < 19; ++y)
            for (int32_t x = 10; x < 19; ++x)
                block.push_back(pixel(x, y));
        drawn.push_back(block);
    }
    releaseResource(set);
    for (size_t a = 0; a < drawn.size(); ++a)
        for (size_t b = a + 1; b < drawn.size(); ++b)
            EXPECT_NE(drawn[a], drawn[b]) << "symbols " << pictures[a] << " and " << pictures[b];
}

} // namespace
