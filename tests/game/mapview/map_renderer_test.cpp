// The map renderer: the walk order, the background around the map, terrain through the rasteriser,
// and golden pictures of a small generated world.
#include "economy/economy_commands.h"
#include "economy/economy_records.h"
#include "engine/color.h"
#include "engine/font.h"
#include "engine/image_set.h"
#include "engine/language.h"
#include "engine/options.h"
#include "engine/palette.h"
#include "engine/pcx.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/tile_raster.h"
#include "engine/timing.h"
#include "map_picture_fixture.h"
#include "mapview/build_panels.h"
#include "mapview/cell_pictures.h"
#include "mapview/dirty_regions.h"
#include "mapview/map_camera.h"
#include "mapview/map_projection.h"
#include "mapview/map_renderer.h"
#include "mapview/map_tools.h"
#include "mapview/mark_drain.h"
#include "mapview/record_pictures.h"
#include "mapview/sprites.h"
#include "mapview/terrain_graphics.h"
#include "mapview/tool_overlay.h"
#include "mapview/track_pictures.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/cargo_types.h"
#include "railway/city.h"
#include "railway/map_effects.h"
#include "railway/railway_commands.h"
#include "railway/railway_records.h"
#include "railway/track_graphics.h"
#include "railway/train.h"
#include "railway/train_commands.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "sim/new_world.h"
#include "sim/world_file_load.h"
#include "support/image_builder.h"
#include "support/kit_folder.h"
#include "support/pack_image.h"
#include "support/temp_dir.h"
#include "ui/screen_update.h"
#include "world/cell_contents.h"
#include "world/tables/track_shapes.h"
#include "world/terrain_heights.h"
#include "world/terrain_tables.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_file.h"
#include "world/world_tables.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <set>
#include <utility>
#include <vector>

namespace {

using Cells = std::vector<std::pair<int32_t, int32_t>>;

Cells walk(int32_t rotation, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    Cells out;
    forEachCellBackToFront(rotation, x0, y0, x1, y1, [&](int32_t x, int32_t y) { out.push_back({x, y}); });
    return out;
}

TEST(MapRendererWalk, ThreeByTwoRectangleInEachRotation) {
    const Cells expected[4] = {
        {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}},
        {{2, 0}, {1, 0}, {2, 1}, {0, 0}, {1, 1}, {0, 1}},
        {{2, 1}, {2, 0}, {1, 1}, {1, 0}, {0, 1}, {0, 0}},
        {{0, 1}, {1, 1}, {0, 0}, {2, 1}, {1, 0}, {2, 0}},
    };
    for (int32_t r = 0; r < 4; ++r)
        EXPECT_EQ(walk(r, 0, 0, 2, 1), expected[r]) << "rotation " << r;
}

// Whatever the rectangle, every cell comes once, back to front on the flat map and left to right
// along each diagonal, by the projection of the cells' top corners.
TEST(MapRendererWalk, EveryCellOnceBackToFrontLeftToRight) {
    const int32_t W = 20, H = 17;
    auto project = [&](int32_t r, int32_t cx, int32_t cy, int32_t* X, int32_t* Y) {
        switch (r) {
        case 0:
            *X = 64 * (cx - cy), *Y = 32 * (cx + cy);
            break;
        case 1:
            *X = 64 * (cx + cy - W), *Y = 32 * (W - cx + cy);
            break;
        case 2:
            *X = 64 * (W - H - cx + cy), *Y = 32 * (W + H - cx - cy);
            break;
        default:
            *X = 64 * (H - cx - cy), *Y = 32 * (H + cx - cy);
            break;
        }
    };
    const int32_t rects[][4] = {{3, 2, 9, 4}, {0, 0, 0, 5}, {5, 1, 12, 1}, {2, 7, 6, 16}};
    for (int32_t r = 0; r < 4; ++r)
        for (const auto& rc : rects) {
            const Cells cells = walk(r, rc[0], rc[1], rc[2], rc[3]);
            std::set<std::pair<int32_t, int32_t>> seen(cells.begin(), cells.end());
            ASSERT_EQ(seen.size(), cells.size());
            ASSERT_EQ(cells.size(), size_t(rc[2] - rc[0] + 1) * size_t(rc[3] - rc[1] + 1));
            int32_t lastX = INT32_MIN, lastY = INT32_MIN;
            for (auto [x, y] : cells) {
                // The cell's middle: the mean of its four corners.
                int32_t sx = 0, sy = 0;
                for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
                    int32_t X, Y;
                    project(r, x + dx, y + dy, &X, &Y);
                    sx += X, sy += Y;
                }
                ASSERT_GE(sy, lastY) << "rotation " << r << " cell " << x << "," << y;
                if (sy == lastY) {
                    ASSERT_GT(sx, lastX) << "rotation " << r << " cell " << x << "," << y;
                }
                lastX = sx, lastY = sy;
            }
        }
}

class MapRendererTest : public MapPictureTest {
  protected:
    // Hills falling to a lake in one corner; the low cells are water.
    static void makeHills(int32_t w, int32_t h) {
        setRandomSeed(1850); // the same ground whatever ran before
        createNewWorld(uint32_t(w), uint32_t(h));
        for (int32_t y = 0; y <= h; ++y)
            for (int32_t x = 0; x <= w; ++x) {
                const int32_t wave = ((x * 7 + y * 3) % 11) - 5;
                setHeight(x, y, int16_t(std::min(x + y, 30) * 4 - 40 + wave * 2));
            }
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (x + y < 8) paintTerrainRect(x, y, 1, 1, kWaterType, 1, 1, 1, 1);
        addDirtyRect(0, 0, w - 1, h - 1);
    }
    static uint16_t pixel(int32_t x, int32_t y) {
        return reinterpret_cast<const uint16_t*>(g_backBuffer.pixels)[size_t(y) * g_backBuffer.width + x];
    }
    static uint64_t hashRect(int32_t left, int32_t top, int32_t w, int32_t h) {
        uint64_t hash = 1469598103934665603ull;
        for (int32_t y = top; y < top + h; ++y)
            for (int32_t x = left; x < left + w; ++x) {
                hash ^= pixel(x, y);
                hash *= 1099511628211ull;
            }
        return hash;
    }
    static void paintAll(uint16_t colour) {
        auto* p = reinterpret_cast<uint16_t*>(g_backBuffer.pixels);
        std::fill(p, p + size_t(g_backBuffer.width) * g_backBuffer.height, colour);
    }
    // The whole map drawn at the section's middle, over a colour no drawing uses (what shows of it
    // was left undrawn).
    static void drawCentred(MapView* view, int32_t rotation, int32_t zoom) {
        view->setRotation(rotation);
        view->setZoom(zoom);
        centre(view);
        paintAll(0x1234);
        drawMapView(view, &g_backBuffer, 0, 0, 0, 0, 9999, 9999);
    }
    // The 512 x 320 section drawn centred in the zooms and every rotation: one hash of them all. The
    // pictures must all differ. KDX_SHOTS=<folder> writes them as <prefix>-z<zoom>-r<rotation>.pcx.
    static uint64_t goldenHash(MapView* view, std::initializer_list<int32_t> zooms, const char* prefix) {
        std::vector<uint64_t> hashes;
        for (int32_t zoom : zooms)
            for (int32_t r = 0; r < 4; ++r) {
                drawCentred(view, r, zoom);
                hashes.push_back(hashRect(0, 0, 512, 320));
                if (const char* folder = std::getenv("KDX_SHOTS")) {
                    const std::string name = std::string(folder) + "/" + prefix + "-z" +
                                             std::to_string(zoom) + "-r" + std::to_string(r) + ".pcx";
                    writePcxScreenshot(name.c_str(), g_backBuffer, true, 0, 0, 512, 320);
                }
            }
        EXPECT_EQ(std::set<uint64_t>(hashes.begin(), hashes.end()).size(), hashes.size());
        uint64_t all = 0;
        for (uint64_t h : hashes)
            all = all * 31 + h;
        return all;
    }
    // The 512 x 320 section drawn again over the unused colour, over the kept ground or in one walk.
    static uint64_t redrawn(MapView* view, bool keepGround) {
        g_keepMapGround = keepGround;
        paintAll(0x1234);
        drawMapView(view, &g_backBuffer, 0, 0, 0, 0, 9999, 9999);
        g_keepMapGround = true;
        return hashRect(0, 0, 512, 320);
    }
    // In every zoom and rotation, the frames that draw, keep and then use the ground equal a frame
    // drawn in one walk.
    static void expectKeptFramesEqualOneWalk(MapView* view) {
        for (int32_t zoom = 2; zoom <= 7; ++zoom)
            for (int32_t r = 0; r < 4; ++r) {
                drawCentred(view, r, zoom);
                const uint64_t walked = redrawn(view, false);
                forgetKeptGround();
                for (const char* frame : {"first", "keeping", "kept"})
                    EXPECT_EQ(redrawn(view, true), walked) << frame << ", zoom " << zoom << " rotation " << r;
            }
    }
    // The view with the map's middle at the section's middle.
    static void centre(MapView* view) {
        const int32_t W = g_mapWidth, H = g_mapHeight;
        int32_t X, Y;
        cellPointToWorldPixel(view, W / 2, H / 2, 0, 0, &X, &Y);
        const int32_t s = 7 - view->zoom;
        view->scrollTo((X >> s) - view->width / 2, (Y >> s) - view->height / 2);
    }
};

// The detail switches of one frame, from the zoom shift, the options words, the view drawn and its
// modes, one case a row. The words' thresholds differ so that each switch shows which it reads.
TEST_F(MapRendererTest, DetailSwitchesFollowTheZoomOptionsViewAndModes) {
    auto word = [](int32_t n, uint32_t v) {
        std::memcpy(reinterpret_cast<uint8_t*>(g_options) + 4 * n, &v, 4);
    };
    const uint32_t thresholds[][2] = {{2, 1}, {3, 1}, {13, 3}, {4, 2},  {14, 1}, {5, 2},  {6, 3},
                                      {7, 2}, {8, 4}, {9, 1},  {11, 3}, {12, 1}, {22, 0}, {30, 0}};
    constexpr uint32_t kMain = 1, kSelection = 2, kPick = 4, kAnimation = 8, kOverviewTrack = 16,
                       kCargoLabels = 32, kMovedJustNow = 64, kMovedLongAgo = 128, kWord30 = 256,
                       kElectric = 512;
    constexpr uint32_t eSmooth = 1, eWater = 2, eDecorations = 4, eBuildings = 8, eTrackDetail = 16,
                       eMoving = 32, eShadows = 64, eLabels = 128, eGrade = 256, eFittings = 512,
                       eDepth = 1024, eCargoLabels = 2048;
    constexpr int32_t F = kTerrainLevelFull, R = kTerrainLevelReduced, L = kTerrainLevelLowest;
    const uint32_t all =
        eSmooth | eWater | eDecorations | eBuildings | eTrackDetail | eMoving | eShadows | eLabels | eDepth;
    struct Case {
        const char* what;
        int32_t shift;
        uint32_t settings;
        int32_t level;
        uint32_t on;
    } cases[] = {
        {"zoom 7", 0, 0, F, all},
        {"zoom 6, electric track", 1, kElectric, F, all | eFittings},
        {"zoom 5", 2, 0, R, eDecorations | eBuildings | eTrackDetail | eMoving | eLabels | eDepth},
        {"zoom 4", 3, 0, R, eBuildings | eMoving | eLabels},
        {"zoom 3", 4, 0, L, eMoving},
        {"zoom 2", 5, 0, L, 0},
        {"zoom 5, electric track: too far for fittings", 2, kElectric, R,
         eDecorations | eBuildings | eTrackDetail | eMoving | eLabels | eDepth},
        {"zoom 2, the overview's track modes", 5, kOverviewTrack, L, eTrackDetail},
        {"zoom 2, word 30", 5, kWord30, L, eGrade},
        {"zoom 2 in the selection view", 5, kSelection, L,
         eDecorations | eBuildings | eTrackDetail | eMoving},
        {"zoom 7 in the selection view", 0, kSelection, F, all & ~eLabels},
        {"zoom 7, cargo labels in the main view", 0, kMain | kCargoLabels, F,
         (all & ~eLabels) | eCargoLabels},
        {"zoom 7, cargo labels in another view", 0, kCargoLabels, F, all},
        {"zoom 7, the main view just moved", 0, kMain | kMovedJustNow | kWord30, R,
         all & ~(eSmooth | eDecorations)},
        {"zoom 7, another view just moved", 0, kMovedJustNow | kWord30, F, all | eGrade},
        {"zoom 7, the main view moved 2 s ago", 0, kMain | kMovedLongAgo | kWord30, F, all | eGrade},
        {"zoom 7, pick mode", 0, kPick, F, all & ~(eShadows | eDecorations | eLabels)},
        {"zoom 7, the animation pass", 0, kAnimation, F, all & ~(eDecorations | eDepth)},
    };
    plat::advanceFakeTime(5000);
    const uint32_t now = getTickMs();
    for (const Case& c : cases) {
        for (const auto& t : thresholds)
            word(int32_t(t[0]), t[1]);
        if (c.settings & kWord30) word(30, 1);
        g_gameState.worldElectricTrack = (c.settings & kElectric) ? 1 : 0;
        g_mapTool.currentTool = (c.settings & kOverviewTrack) ? ToolOverview : ToolSelect;
        g_mapTool.optionA = (c.settings & kOverviewTrack) ? 3 : 0;
        g_overviewDisplay.cargoLabels = c.settings & kCargoLabels;
        g_lastViewMoveTime = (c.settings & kMovedJustNow)   ? now - 1999
                             : (c.settings & kMovedLongAgo) ? now - 2000
                                                            : 0;
        g_animationOnlyMode = c.settings & kAnimation;
        g_mapFrame = MapFrame{};
        g_mapFrame.shift = c.shift;
        g_mapFrame.rotation = 2;
        g_mapFrame.modes.mainView = c.settings & kMain;
        g_mapFrame.modes.selectionView = c.settings & kSelection;
        g_mapFrame.modes.pickMode = c.settings & kPick;
        setMapDetailSwitches();
        const MapDetailSwitches& d = g_mapFrame.detail;
        const uint32_t got = (d.smoothLight ? eSmooth : 0) | (d.waterAnimation ? eWater : 0) |
                             (d.decorations ? eDecorations : 0) | (d.buildings ? eBuildings : 0) |
                             (d.trackDetail ? eTrackDetail : 0) | (d.movingObjects ? eMoving : 0) |
                             (d.shadows ? eShadows : 0) | (d.labels ? eLabels : 0) |
                             (d.gradeLabels ? eGrade : 0) | (d.trackFittings ? eFittings : 0) |
                             (d.depthSort ? eDepth : 0) | (d.cargoLabels ? eCargoLabels : 0);
        EXPECT_EQ(got, c.on) << c.what;
        EXPECT_EQ(d.terrainLevel, c.level) << c.what;
        EXPECT_EQ(d.spritePalette, 11) << c.what;
    }
    g_mapFrame = MapFrame{};
    g_animationOnlyMode = false;
    g_overviewDisplay = OverviewDisplay{};
    g_mapTool = MapToolState{};
    g_lastViewMoveTime = 0;
}

TEST_F(MapRendererTest, TheMapViewDrawsThroughTheSectionHook) {
    EXPECT_EQ(g_mapViewHooks.draw, &drawMapView);
}

TEST_F(MapRendererTest, ASectionOffTheMapIsBlack) {
    makeHills(16, 12);
    MapSectionControl* map = addMap(kMainId, 300, 200);
    for (int32_t r = 0; r < 4; ++r) {
        mapViewOf(map)->setRotation(r);
        mapViewOf(map)->scrollTo(100000, 100000);
        paintAll(0x1234);
        drawMapView(&map->view, &g_backBuffer, 40, 30, 0, 0, 9999, 9999);
        for (int32_t y = 30; y < 230; ++y)
            for (int32_t x = 40; x < 340; ++x)
                ASSERT_EQ(pixel(x, y), 0) << "rotation " << r << " at " << x << "," << y;
        // Nothing outside the section is touched.
        EXPECT_EQ(pixel(39, 30), 0x1234);
        EXPECT_EQ(pixel(40, 230), 0x1234);
    }
}

TEST_F(MapRendererTest, TheMapIsDrawnInsideItsSilhouetteAndBlackAround) {
    loadKitTerrain();
    makeHills(16, 12);
    // The map's rim at the lowest height: the tiles, the earth walls under the front edges and the
    // background around them cover the whole section.
    for (int32_t y = 0; y <= 12; ++y)
        for (int32_t x = 0; x <= 16; ++x)
            if (x == 0 || y == 0 || x == 16 || y == 12) setHeight(x, y, -255);
    addDirtyRect(0, 0, 15, 11);
    MapSectionControl* map = addMap(kMainId, 640, 400);
    for (int32_t r = 0; r < 4; ++r) {
        drawCentred(mapViewOf(map), r, 4);
        // At zoom 4 the whole map fits: the corners of the section lie outside it, the middle inside.
        EXPECT_EQ(pixel(0, 0), 0) << r;
        EXPECT_EQ(pixel(639, 399), 0) << r;
        EXPECT_NE(pixel(320, 200), 0) << r;
        EXPECT_NE(pixel(320, 200), 0x1234) << r;
        int32_t untouched = 0;
        for (int32_t y = 0; y < 400; ++y)
            for (int32_t x = 0; x < 640; ++x)
                untouched += pixel(x, y) == 0x1234;
        EXPECT_EQ(untouched, 0) << "rotation " << r;
    }
}

TEST_F(MapRendererTest, ACellRectangleRedrawsOnlyItsCells) {
    loadKitTerrain();
    makeHills(16, 12);
    MapSectionControl* map = addMap(kMainId, 640, 400);
    MapView* view = mapViewOf(map);
    view->setZoom(5);
    centre(view);
    drawMapView(view, &g_backBuffer, 0, 0, 0, 0, 9999, 9999);
    // The middle of a cell on the screen, through the rotation's corner cache.
    auto middle = [&](int32_t x, int32_t y, int32_t* px, int32_t* py) {
        int32_t X, Y;
        projectCellPoint(view->rotation, cellIndexRotated(x, y, view->rotation), 32, 32, &X, &Y);
        *px = (X >> 2) - view->originX, *py = (Y >> 2) - view->originY;
    };
    int32_t ax, ay, bx, by;
    middle(8, 6, &ax, &ay);
    middle(12, 9, &bx, &by); // away from the back edges, where the background cuts raised ground
    const uint16_t drawnA = pixel(ax, ay);
    reinterpret_cast<uint16_t*>(g_backBuffer.pixels)[size_t(ay) * g_backBuffer.width + ax] = 0x1234;
    reinterpret_cast<uint16_t*>(g_backBuffer.pixels)[size_t(by) * g_backBuffer.width + bx] = 0x1234;
    drawMapView(view, &g_backBuffer, 0, 0, 8, 6, 8, 6);
    EXPECT_EQ(pixel(ax, ay), drawnA);
    EXPECT_EQ(pixel(bx, by), 0x1234);
}

// Where the wall under cell i of a map edge stands on the screen: the middle column of the cell and
// its top (at the corners' height) and bottom (at the wall depth) rows there.
struct WallColumn {
    int32_t x, top, bottom;
};
WallColumn wallColumn(const MapView* view, int32_t edge, int32_t i) {
    const int32_t W = g_mapWidth, H = g_mapHeight;
    const int32_t corners[4][4] = {{i, 0, i + 1, 0}, {W, i, W, i + 1}, {i, H, i + 1, H}, {0, i, 0, i + 1}};
    const int32_t* c = corners[edge];
    const int32_t s = 7 - view->zoom;
    auto at = [&](int32_t k, int32_t height, int32_t* x, int32_t* y) {
        int32_t X, Y;
        projectMapCorner(view->rotation, c[2 * k], c[2 * k + 1], height, &X, &Y);
        *x = (X >> s) - view->originX, *y = (Y >> s) - view->originY;
    };
    int32_t xa, ta, xb, tb, ba, bb;
    at(0, g_mapCorners[size_t(c[1]) * (W + 1) + c[0]].height, &xa, &ta);
    at(1, g_mapCorners[size_t(c[3]) * (W + 1) + c[2]].height, &xb, &tb);
    at(0, kWallDepth, &xa, &ba);
    at(1, kWallDepth, &xb, &bb);
    // Both corners' rows move alike along the column, so the middle's rows are the means.
    return {(xa + xb) / 2, (ta + tb) / 2, (ba + bb) / 2};
}

// In every rotation the walls stand under the two front edges only, the first in the first palette
// of the rotation's pair, the second in the other; the bottom of a wall is the first stratum.
TEST_F(MapRendererTest, TwoWallsPerRotationInTheirPalettes) {
    loadKitTerrain();
    createNewWorld(16, 12); // flat at height 0
    addDirtyRect(0, 0, 15, 11);
    MapSectionControl* map = addMap(kMainId, 640, 400);
    ImageSet* bedrock = g_wallStrataSets[0];
    ASSERT_TRUE(bedrock);
    // The colours the first stratum's pictures take in a palette slot.
    auto colours = [&](int32_t slot) {
        std::set<uint16_t> out;
        for (uint32_t n = 0; n < 2; ++n) {
            ImageRecord* image = ImageSet::image(bedrock, n);
            const Bitmap& piece = frameOf(image, 3, 0)->pieces[0];
            const auto* table =
                static_cast<const uint16_t*>(Palette::colors(*image->paletteSet, uint32_t(slot)));
            for (uint32_t k = 0; k < piece.width * piece.height; ++k)
                out.insert(table[piece.pixels[k]]);
        }
        return out;
    };
    for (int32_t r = 0; r < 4; ++r) {
        drawCentred(mapViewOf(map), r, 4);
        std::set<uint16_t> anyWall;
        for (int32_t slot : {6, 10, 14, 18})
            for (uint16_t c : colours(slot))
                anyWall.insert(c);
        for (int32_t edge = 0; edge < 4; ++edge) {
            const int32_t q = (edge - r + 4) & 3;
            const WallColumn w =
                wallColumn(mapViewOf(map), edge, ((edge & 1) ? g_mapHeight : g_mapWidth) / 2);
            ASSERT_TRUE(w.x >= 0 && w.x < 640 && w.bottom >= 2 && w.bottom < 400) << r << " " << edge;
            const uint16_t foot = pixel(w.x, w.bottom - 2);
            if (q == 1 || q == 2) {
                // The first stratum's rows (16 at this zoom) all in this side's palette, and not all
                // in the other side's (dark shades may coincide).
                const std::set<uint16_t> mine = colours(kWallPalette[r][q - 1]);
                const std::set<uint16_t> other = colours(kWallPalette[r][2 - q]);
                int32_t onlyMine = 0;
                for (int32_t k = 1; k < 15; ++k) {
                    const uint16_t c = pixel(w.x, w.bottom - 1 - k);
                    EXPECT_TRUE(mine.count(c)) << "rotation " << r << " edge " << edge << " row " << k;
                    onlyMine += !other.count(c);
                }
                EXPECT_GT(onlyMine, 0) << "rotation " << r << " edge " << edge;
            } else {
                EXPECT_FALSE(anyWall.count(foot)) << "rotation " << r << " back edge " << edge;
            }
        }
    }
}

// A front edge at the lowest height shows 65 height units of wall: 130 rows at the nearest zoom,
// then the black below the map.
TEST_F(MapRendererTest, ALowestFrontEdgeWalls130PixelsAtZoom7) {
    loadKitTerrain();
    createNewWorld(16, 12);
    for (int32_t y = 0; y <= 12; ++y)
        for (int32_t x = 0; x <= 16; ++x)
            setHeight(x, y, -255);
    addDirtyRect(0, 0, 15, 11);
    MapSectionControl* map = addMap(kMainId, 640, 400);
    MapView* view = mapViewOf(map);
    view->setRotation(0);
    view->setZoom(7);
    ASSERT_EQ(view->rotation, 0);
    for (int32_t edge : {1, 2}) { // the front edges of rotation 0
        int32_t X, Y;
        projectMapCorner(0, edge == 1 ? 16 : 5, edge == 1 ? 5 : 12, -255, &X, &Y);
        view->scrollTo(X - 320, Y - 200);
        const WallColumn w = wallColumn(view, edge, 5);
        paintAll(0x1234);
        drawMapView(view, &g_backBuffer, 0, 0, 0, 0, 9999, 9999);
        ASSERT_TRUE(w.x >= 0 && w.x < 640 && w.top >= 0 && w.bottom + 20 < 400)
            << w.x << " " << w.top << " " << w.bottom << " " << view->originX << " " << view->originY;
        ASSERT_EQ(w.bottom - w.top, 130);
        for (int32_t y = w.top; y < w.bottom; ++y) {
            ASSERT_NE(pixel(w.x, y), 0) << "edge " << edge << " row " << y - w.top;
            ASSERT_NE(pixel(w.x, y), 0x1234) << "edge " << edge << " row " << y - w.top;
        }
        EXPECT_EQ(pixel(w.x, w.bottom), 0) << "edge " << edge;
        EXPECT_EQ(pixel(w.x, w.bottom + 20), 0) << "edge " << edge;
    }
}

// Golden pictures of the small world, in every zoom and rotation. A change here is a change in what
// the player sees: look at the pictures (KDX_SHOTS) before taking new values.
TEST_F(MapRendererTest, GoldenPicturesOfASmallWorld) {
    loadKitTerrain();
    makeHills(24, 20);
    MapSectionControl* map = addMap(kMainId, 512, 320);
    EXPECT_EQ(goldenHash(mapViewOf(map), {2, 3, 4, 5, 6, 7}, "map"), 12208909095629107622u);
}

// The kit's small world as a player would open it, in every zoom and rotation.
TEST_F(MapRendererTest, GoldenPicturesOfTheKitWorld) {
    loadKitTerrain();
    createCommandQueueTables();
    ASSERT_TRUE(loadWorldFile("maps\\KITSMALL.MP2", false));
    EXPECT_EQ(g_mapWidth, 64);
    MapSectionControl* map = addMap(kMainId, 512, 320);
    EXPECT_EQ(goldenHash(mapViewOf(map), {2, 3, 4, 5, 6, 7}, "kit"), 15391496659526977929u);
    destroyCommandQueueTables();
}

// A frame paints every pixel of its section: the background takes what no tile, wall or sprite
// covers, the rightmost corner's own column among them (tiles and walls stop just before it), or the
// picture keeps whatever an earlier frame left there.
TEST_F(MapRendererTest, AFramePaintsEveryPixelOfItsSection) {
    loadKitTerrain();
    createCommandQueueTables();
    ASSERT_TRUE(loadWorldFile("maps\\KITSMALL.MP2", false));
    MapSectionControl* map = addMap(kMainId, 512, 320);
    for (int32_t zoom : {2, 3, 4}) // the zooms that show the map's corners
        for (int32_t r = 0; r < 4; ++r) {
            drawCentred(mapViewOf(map), r, zoom); // over a colour no drawing uses
            int32_t left = 0;
            for (int32_t y = 0; y < 320; ++y)
                for (int32_t x = 0; x < 512; ++x)
                    left += pixel(x, y) == 0x1234;
            EXPECT_EQ(left, 0) << "zoom " << zoom << " rotation " << r;
        }
    destroyCommandQueueTables();
}

// ---- Sprites ----

// A small railway world: gentle ground with trees, a city, an industry, a line of track and a train
// running along it by the clock, as a game moves it.
class MapSpritesTest : public MapRendererTest {
  protected:
    void SetUp() override {
        resetCalendarState();
        resetCommandState();
        MapRendererTest::SetUp();
    }
    void TearDown() override {
        destroyCommandQueueTables();
        resetCalendarState();
        resetCommandState();
        MapRendererTest::TearDown();
    }
    static int32_t rowOf(const char* code) {
        for (int32_t row = 0; row < kBuildingTypeRows; ++row)
            if (std::strcmp(kBuildingTypes[size_t(row)].code, code) == 0) return row;
        return -1;
    }
    // Track along row y from x0 to x1, both ends of each step.
    void layRow(int32_t y, int32_t x0, int32_t x1) {
        for (int32_t x = x0; x < x1; ++x) {
            MapCell::addTrackPiece(cellAt(x, y), uint8_t(1u << 2), 0, false, company, true);
            MapCell::addTrackPiece(cellAt(x + 1, y), uint8_t(1u << 6), 0, false, company, true);
        }
    }
    void makeRailwayWorld() {
        loadKitTerrain();
        setRandomSeed(1850); // the same trees whatever ran before
        createNewWorld(24, 20);
        createCommandQueueTables();
        g_commands.gameStarted = true;
        g_commands.clockStarted = true;
        for (int32_t y = 0; y <= 20; ++y)
            for (int32_t x = 0; x <= 24; ++x)
                setHeight(x, y, int16_t(((x * 5 + y * 3) % 7) + (y < 6 ? (6 - y) * 6 : 0)));
        for (int32_t x = 0; x <= 24; ++x) // the line's cells level
            for (int32_t y = 11; y <= 12; ++y)
                setHeight(x, y, 8);
        seedVegetationRect(0, 0, 23, 8);
        Company c{};
        c.active = 1;
        company = g_companyTable->add(&c);
        getCompany(company)->id = company;
        Company::initTerritoryAccess(getCompany(company));
        for (int32_t x : {2, 21}) {
            Station s{};
            s.owner = company;
            s.x = uint16_t(x);
            s.y = 11;
            getStation(g_stationTable->add(&s))->id = g_stationTable->count;
        }
        layRow(11, 2, 21);
        const uint32_t city = createCityAt(6, 16);
        ASSERT_NE(city, 0u);
        std::strcpy(getCity(city)->name, "Aldwick"); // as the editor names it
        createBuilding(14, 14, rowOf("cmine"), 0, -1, 0, -1);
        createBuilding(5, 3, rowOf("housa"), 0, -1, 0, -1);
        addDirtyRect(0, 0, 23, 19);
        refreshTrackGraphicsRect(0, 0, 23, 19);
        updateCellDecorationFlags(0, 0, 23, 19);
        // Puffs come from an unsynchronised generator: the golden pictures leave them out.
        if (!effects) hideMapEffects();
        train = uint32_t(createTrain(8, company));
        Train* t = getTrain(train);
        ASSERT_TRUE(Train::insertStop(t, 0, nullptr, 0, true, 2, 11));
        ASSERT_TRUE(Train::insertStop(t, 1, nullptr, 0, true, 21, 11));
        ReleaseTrainCommand edit{};
        initGameCommand(&edit, ReleaseTrainCommand::kId, sizeof edit);
        edit.train = uint16_t(train);
        executeGameCommand(&edit);
        for (int32_t h = 0; h < 30 && !onMapCars(); ++h)
            advanceGameClock(60);
        for (int32_t h = 0; h < 3; ++h)
            advanceGameClock(60);
    }
    int32_t onMapCars() const {
        int32_t n = 0;
        for (uint32_t u = getTrain(train)->firstUnit; isLiveRecord(g_trainUnitTable, u);
             u = getTrainCar(u)->behind)
            n += getTrainCar(u)->onMap != 0;
        return n;
    }
    uint32_t company = 0, train = 0;
    bool effects = false;
};

// Golden pictures of the railway world: trees, buildings, the city's name and the train drawn over
// the terrain, in three zooms and every rotation.
TEST_F(MapSpritesTest, GoldenPicturesOfARailwayWorld) {
    makeRailwayWorld();
    ASSERT_GT(onMapCars(), 0);
    MapSectionControl* map = addMap(kMainId, 512, 320);
    EXPECT_EQ(goldenHash(mapViewOf(map), {4, 5, 6}, "rail"), 11365642317082488556u);
}

// The puffs of the running engine are drawn from the map view's effect layer, over their cells, in
// the rotation's sprite palette.
TEST_F(MapSpritesTest, PuffsAreQueuedFromTheEffectLayer) {
    effects = true;
    makeRailwayWorld();
    ASSERT_TRUE(mapEffectsShown());
    ASSERT_GT(mapEffectCount(), 0u);
    MapSectionControl* map = addMap(kMainId, 512, 320);
    mapViewOf(map)->setZoom(6);
    int32_t x0 = 0, y0 = 0, x1 = 9999, y1 = 9999;
    ASSERT_TRUE(openMapFrame(mapViewOf(map), &g_backBuffer, 0, 0, &x0, &y0, &x1, &y1));
    int32_t queued = 0;
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x) {
            const int32_t before = queuedSpriteCount();
            queueMapEffects(x, y);
            for (int32_t i = before; i < queuedSpriteCount(); ++i) {
                const SpriteEntry& e = queuedSprites()[i];
                EXPECT_EQ(+e.objectClass, +kSpriteEffect);
                EXPECT_EQ(+e.depthKey, 2u);
                EXPECT_EQ(+e.palette, +uint8_t(g_mapFrame.detail.spritePalette));
                EXPECT_EQ(+e.cellX, x);
                ++queued;
            }
            if (queuedSpriteCount() > kSpriteListCapacity - 16) flushSpriteList();
        }
    closeMapFrame();
    EXPECT_GT(queued, 0);
}

// Scrolling by moving the picture and drawing the uncovered bands gives the picture a full redraw
// gives, in every direction, zoom and rotation. The band passes by cells beside it unread, except a
// back-facing one while sprites wait, whose flush orders them: the second world's spikes make cells
// back-facing in every rotation among the trees and buildings.
TEST_F(MapSpritesTest, AScrollStepEqualsAFullRedraw) {
    for (const bool spikes : {false, true}) {
        makeRailwayWorld();
        if (spikes) {
            for (const auto& c : {std::pair{4, 4}, {10, 6}, {17, 3}, {20, 16}, {8, 17}, {12, 9}})
                setHeight(c.first, c.second, 170);
            addDirtyRect(0, 0, 23, 19);
            for (int32_t r = 0; r < 4; ++r) {
                rebuildRotationCache(r);
                int32_t backFacing = 0;
                for (int32_t i = 0; i < 24 * 20; ++i)
                    backFacing += rotationCells(r)[i].flags & kCellBackFacing;
                ASSERT_GT(backFacing, 0) << "rotation " << r;
            }
        }
        MapSectionControl* map = addMap(kMainId, 512, 320);
        MapView* view = mapViewOf(map);
        const int32_t steps[][2] = {{16, 0}, {-16, 0}, {0, 16}, {0, -16}, {24, -8}, {-5, 13}};
        for (int32_t zoom : {3, 5, 7})
            for (int32_t r = 0; r < 4; ++r) {
                drawCentred(view, r, zoom);
                for (const auto& step : steps) {
                    scrollMapPicture(view, &g_backBuffer, 0, 0, step[0], step[1]);
                    const uint64_t scrolled = hashRect(0, 0, 512, 320);
                    paintAll(0x1234);
                    drawMapView(view, &g_backBuffer, 0, 0, 0, 0, 9999, 9999);
                    ASSERT_EQ(scrolled, hashRect(0, 0, 512, 320))
                        << "spikes " << spikes << " zoom " << zoom << " rotation " << r << " step " << step[0]
                        << "," << step[1];
                }
            }
        closeWindow(&win);
        resetViewList();
    }
}

// The benchmark world at every zoom and rotation, over its steepest ground: a scroll step drawn as the
// moved picture plus the uncovered bands gives the terrain, the background and the earth walls a
// full redraw gives, pixel for pixel. Sprites are set aside: the list is drawn when it is full and at
// back-facing cells, and a band walks only the cells that can reach it, so where a sprite meets the
// ground of a cell drawn after it may differ between the two (the small world's test keeps them).
TEST_F(MapRendererTest, OnTheBenchmarkWorldAScrollEqualsAFullRedrawInTerrainAndWalls) {
    loadKitTerrain();
    createCommandQueueTables();
    ASSERT_TRUE(loadWorldFile("maps\\KITBENCH.MP2", false));
    ASSERT_EQ(g_mapWidth, 384);
    // The steepest block of 8 x 8 cells.
    int32_t steepX = 0, steepY = 0, steepest = -1;
    for (int32_t by = 8; by + 8 < g_mapHeight - 8; by += 8)
        for (int32_t bx = 8; bx + 8 < g_mapWidth - 8; bx += 8) {
            int32_t low = INT32_MAX, high = INT32_MIN;
            for (int32_t y = by; y <= by + 8; ++y)
                for (int32_t x = bx; x <= bx + 8; ++x)
                    low = std::min<int32_t>(low, cornerAt(x, y)->height),
                    high = std::max<int32_t>(high, cornerAt(x, y)->height);
            if (high - low > steepest) steepest = high - low, steepX = bx + 4, steepY = by + 4;
        }
    // Nothing stands on the map: no decorations, objects, raised track or catenary.
    for (int32_t i = 0; i < g_mapWidth * g_mapHeight; ++i) {
        MapCell& c = g_mapCells[i];
        c.flags &= uint8_t(~kCellDecorated);
        c.objectHead = 0;
        c.content &= uint8_t(~0x80);
        c.subtype &= uint8_t(~0x40);
    }
    g_gameState.worldElectricTrack = 0;
    hideMapEffects();
    constexpr int32_t kW = 320, kH = 200;
    MapSectionControl* map = addMap(kMainId, kW, kH);
    MapView* view = mapViewOf(map);
    // Each step uncovers a band on two sides; the two steps between them uncover all four.
    const int32_t steps[2][2] = {{24, -8}, {-5, 13}};
    for (int32_t zoom = 2; zoom <= 7; ++zoom)
        for (int32_t r = 0; r < 4; ++r) {
            view->setRotation(r);
            view->setZoom(zoom);
            int32_t X, Y;
            cellPointToWorldPixel(view, steepX, steepY, 0, 0, &X, &Y);
            view->scrollTo((X >> (7 - zoom)) - view->width / 2, (Y >> (7 - zoom)) - view->height / 2);
            paintAll(0x1234);
            drawMapView(view, &g_backBuffer, 0, 0, 0, 0, 9999, 9999);
            const int32_t* step = steps[(zoom + r) & 1];
            scrollMapPicture(view, &g_backBuffer, 0, 0, step[0], step[1]);
            const uint64_t scrolled = hashRect(0, 0, kW, kH);
            paintAll(0x1234);
            drawMapView(view, &g_backBuffer, 0, 0, 0, 0, 9999, 9999);
            EXPECT_EQ(scrolled, hashRect(0, 0, kW, kH))
                << "zoom " << zoom << " rotation " << r << " step " << step[0] << "," << step[1];
        }
    destroyCommandQueueTables();
}

// A flat world, a view at zoom 5 over its middle and an open frame: the per-cell passes and the
// list are driven as drawMapView drives them.
class SpriteListTest : public MapRendererTest {
  protected:
    void SetUp() override {
        MapRendererTest::SetUp();
        loadKitTerrain();
        createNewWorld(16, 12);
        addDirtyRect(0, 0, 15, 11);
        map = addMap(kMainId, 512, 320);
        mapViewOf(map)->setZoom(5);
        centre(mapViewOf(map));
    }
    void TearDown() override {
        closeMapFrame();
        g_mapPick = MapPick{};
        hideMapEffects();
        MapRendererTest::TearDown();
    }
    void open() {
        int32_t x0 = 0, y0 = 0, x1 = 9999, y1 = 9999;
        ASSERT_TRUE(openMapFrame(mapViewOf(map), &g_backBuffer, 0, 0, &x0, &y0, &x1, &y1));
    }
    // A tree of the first family (the largest unless said), queued at a screen point.
    void tree(int32_t x, int32_t y, uint32_t id, uint8_t image = 31) {
        queueSprite(kSpriteImage, nullptr, nullptr, 0, image, 0, x, y, 16,
                    familyImageSet(0, map->view.rotation), 0, 8, 6, 0, 0, kSpriteDecoration, id, kNoTint);
    }
    MapSectionControl* map = nullptr;
};

TEST_F(SpriteListTest, TheEntryAfterAFullListDrawsTheFirst2000) {
    paintAll(0x1234);
    open();
    for (int32_t i = 0; i < kSpriteListCapacity; ++i)
        tree(20 + (i % 40) * 12, 60 + (i / 40) * 5, uint32_t(i), 0);
    EXPECT_EQ(queuedSpriteCount(), kSpriteListCapacity);
    EXPECT_EQ(hashRect(0, 0, 512, 320), [] {
        paintAll(0x1234);
        return hashRect(0, 0, 512, 320);
    }()) << "nothing is drawn before the list is full";
    tree(256, 160, 2000);
    EXPECT_EQ(queuedSpriteCount(), 1);
    EXPECT_EQ(+queuedSprites()[0].id, 2000u);
    int32_t drawn = 0;
    for (int32_t y = 0; y < 320; ++y)
        for (int32_t x = 0; x < 512; ++x)
            drawn += pixel(x, y) != 0x1234;
    EXPECT_GT(drawn, 1000);
}

TEST_F(SpriteListTest, PickModeReportsTheLastImageOverTheMarkedPixel) {
    paintAll(0);
    g_mapPick.active = true;
    g_mapPick.x = 256, g_mapPick.y = 150; // inside a tree standing at (256, 160)
    g_mapPick.marker = 0x1234;
    reinterpret_cast<uint16_t*>(g_backBuffer.pixels)[size_t(150) * g_backBuffer.width + 256] = 0x1234;
    open();
    ASSERT_TRUE(g_mapFrame.modes.pickMode);
    tree(256, 160, 7);
    tree(256, 160, 8);
    tree(40, 40, 9); // elsewhere
    flushSpriteList();
    EXPECT_TRUE(g_mapPick.found);
    EXPECT_EQ(g_mapPick.id, 8u);
    EXPECT_EQ(+g_mapPick.objectClass, +kSpriteDecoration);
    EXPECT_EQ(pixel(256, 150), 0x1234) << "the marker is put back";
}

TEST_F(SpriteListTest, TextsAreDrawnOnlyWhileLabelsAreOn) {
    for (int32_t zoom : {5, 2}) { // labels on at zoom 5, off at zoom 2 with the default options
        mapViewOf(map)->setZoom(zoom);
        ASSERT_TRUE(map->view.labelFont);
        paintAll(0x1234);
        open();
        EXPECT_EQ(g_mapFrame.detail.labels, zoom == 5);
        queueSprite(kSpriteText, map->view.labelFont, "LABEL", 4, 0, 0, 256, 160, 16, nullptr, 0, 8, 6, 0, 0,
                    kSpriteLabel, 0, kNoTint);
        flushSpriteList();
        closeMapFrame();
        int32_t drawn = 0;
        for (int32_t y = 0; y < 320; ++y)
            for (int32_t x = 0; x < 512; ++x)
                drawn += pixel(x, y) != 0x1234;
        if (zoom == 5)
            EXPECT_GT(drawn, 0);
        else
            EXPECT_EQ(drawn, 0);
    }
}

TEST_F(SpriteListTest, GradeLabelsTakeTheirColourFromTheGrade) {
    const std::pair<int32_t, uint8_t> cases[] = {{0, 9}, {19, 9}, {20, 10}, {39, 10}, {40, 11}, {120, 11}};
    for (auto [grade, colour] : cases)
        EXPECT_EQ(gradeLabelColour(grade), colour) << grade;
    acquireTrackLabelFont();
    MapCell::addTrackPiece(cellAt(8, 6), 0x44, 0, false, 0, false);
    getTrackPiece(cellAt(8, 6)->trackPiece)->grade = 20;
    open();
    queueGradeLabel(8, 6);
    ASSERT_EQ(queuedSpriteCount(), 1);
    EXPECT_STREQ(queuedSprites()[0].text, "2.0");
    EXPECT_EQ(+queuedSprites()[0].textColour, 10);
    closeMapFrame();
    releaseTrackLabelFont();
}

// Cars of one cell: at most 20, the first 20 of the cell's list, queued back to front.
TEST_F(SpriteListTest, ACellDrawsItsFirst20CarsBackToFront) {
    Train t{};
    const uint32_t train = g_trainTable->add(&t);
    MapCell* cell = cellAt(8, 6);
    std::vector<uint32_t> links;
    for (int32_t i = 0; i < 23; ++i) {
        const uint32_t id = TrainUnit::init(train, 20, -1, 0);
        ASSERT_NE(id, 0u);
        TrainUnit* u = getTrainCar(id);
        u->x = 8, u->y = 6, u->onMap = 1;
        u->posX = (i * 7) % 64, u->posY = (i * 13) % 64, u->heading = uint8_t(i & 7);
        insertCellObject(cell, kCellObjectTrainUnit, id);
    }
    for (uint32_t cur = cell->objectHead; cur; cur = getCellObject(cur)->next)
        links.push_back(+getCellObject(cur)->id);
    ASSERT_EQ(links.size(), 23u);
    open();
    queueCellObjects(8, 6);
    ASSERT_EQ(queuedSpriteCount(), kCarsPerCell);
    std::set<uint32_t> queued;
    for (int32_t i = 0; i < kCarsPerCell; ++i) {
        const SpriteEntry& e = queuedSprites()[i];
        EXPECT_EQ(+e.objectClass, +kSpriteCar);
        queued.insert(+e.id);
        if (i > 0) {
            EXPECT_LE(+e.depthKey, +queuedSprites()[i - 1].depthKey);
        }
    }
    EXPECT_EQ(queued, std::set<uint32_t>(links.begin(), links.begin() + kCarsPerCell));
}

// The reorderings as their rules read, scanning the whole list; the list's own look only at the
// cells within reach and must give the same order.
void plainKeyReorder(std::vector<SpriteEntry>& e) {
    for (int32_t sweep = 0; sweep < 4; ++sweep) {
        bool swapped = false;
        for (size_t i = 0; i < e.size(); ++i) {
            if (e[i].depthKey == 0) continue;
            const bool carsOnly =
                e[i].objectClass == kSpriteFitting || e[i].objectClass == kSpriteRaisedTrack;
            size_t best = SIZE_MAX;
            for (size_t j = i + 1; j < e.size(); ++j) {
                const int32_t d = std::abs(e[j].cellX - e[i].cellX) + std::abs(e[j].cellY - e[i].cellY);
                if (d >= 3 || e[j].depthKey <= e[i].depthKey || (carsOnly && e[j].objectClass != kSpriteCar))
                    continue;
                if (best == SIZE_MAX || e[j].depthKey > e[best].depthKey) best = j;
            }
            if (best == SIZE_MAX) continue;
            std::swap(e[i], e[best]);
            swapped = true;
        }
        if (!swapped) break;
    }
}
void plainBuildingReorder(std::vector<SpriteEntry>& e, int32_t r) {
    for (int32_t sweep = 0; sweep < 4; ++sweep) {
        bool swapped = false;
        for (size_t i = e.size(); i-- > 0;) {
            if (e[i].objectClass != kSpriteBuilding) continue;
            for (size_t j = i; j-- > 0;) {
                const int32_t c = e[j].objectClass;
                const int32_t d = std::abs(e[j].cellX - e[i].cellX) + std::abs(e[j].cellY - e[i].cellY);
                if (d >= 3 || (c != kSpriteBuilding && c != kSpriteCar && c != kSpriteEffect)) continue;
                const int32_t jx = e[j].cellX, jy = e[j].cellY, ix = e[i].cellX, iy = e[i].cellY;
                const bool front = r == 0   ? jx + jy >= ix + iy
                                   : r == 1 ? jy - jx >= iy - ix
                                   : r == 2 ? jx + jy <= ix + iy
                                            : jy - jx <= iy - ix;
                if (!front) continue;
                bool raised = false;
                for (size_t k = j + 1; k < i; ++k)
                    raised |= e[k].objectClass == kSpriteRaisedTrack;
                if (!(c == kSpriteCar && raised)) {
                    std::swap(e[i], e[j]);
                    swapped = true;
                }
                break;
            }
        }
        if (!swapped) break;
    }
}

TEST(SpriteReorder, TheBoundedReorderingsEqualThePlainScans) {
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int32_t round = 0; round < 40; ++round) {
        std::vector<SpriteEntry> list(size_t(50 + next(400)));
        const uint32_t spread = 3 + next(20);
        for (size_t i = 0; i < list.size(); ++i) {
            SpriteEntry& e = list[i];
            e = SpriteEntry{};
            e.id = uint32_t(i);
            e.cellX = uint16_t(next(spread)), e.cellY = uint16_t(next(spread));
            e.objectClass = uint8_t(next(8));
            const uint32_t pick = next(4);
            e.depthKey = pick == 0   ? 0
                         : pick == 1 ? next(5)
                         : pick == 2 ? 0xFEFFFFFFu + next(3)
                                     : next(0xFFFFFFFFu);
        }
        for (int32_t r = 0; r < 4; ++r) {
            std::vector<SpriteEntry> plain = list, fast = list;
            plainKeyReorder(plain);
            reorderSpritesByKey(fast.data(), int32_t(fast.size()));
            for (size_t i = 0; i < list.size(); ++i)
                ASSERT_EQ(+fast[i].id, +plain[i].id) << "keys, round " << round << " at " << i;
            plainBuildingReorder(plain, r);
            reorderBuildingSprites(fast.data(), int32_t(fast.size()), r);
            for (size_t i = 0; i < list.size(); ++i)
                ASSERT_EQ(+fast[i].id, +plain[i].id)
                    << "buildings, round " << round << " rotation " << r << " at " << i;
        }
    }
}

// A tree behind a back-facing wall of ground is drawn when the walk reaches the wall, so the raised
// ground in front paints over it; a tree on the raised ground shows.
TEST_F(SpriteListTest, ABackFacingCellDrawsWhatWasQueuedBeforeIt) {
    for (int32_t y = 6; y <= 12; ++y)
        for (int32_t x = 0; x <= 16; ++x)
            setHeight(x, y, 200);
    addDirtyRect(0, 0, 15, 11);
    auto picture = [&](int32_t treeY) {
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 16; ++x)
                cellAt(x, y)->content &= 0xF0, cellAt(x, y)->subtype &= 0xE0;
        if (treeY >= 0) {
            cellAt(8, treeY)->content = uint8_t((cellAt(8, treeY)->content & 0xF0) | 1);
            cellAt(8, treeY)->subtype = uint8_t((cellAt(8, treeY)->subtype & 0xE0) | 6);
        }
        updateCellDecorationFlags(0, 0, 15, 11);
        if (treeY >= 0) {
            EXPECT_TRUE(cellAt(8, treeY)->flags & kCellDecorated) << "the cell carries trees";
        }
        drawCentred(mapViewOf(map), 0, 5);
        return hashRect(0, 0, 512, 320);
    };
    const uint64_t bare = picture(-1);
    ASSERT_TRUE(rotationCells(0)[size_t(5) * 16 + 8].flags & kCellBackFacing);
    EXPECT_EQ(picture(3), bare) << "the tree behind the wall is painted over";
    EXPECT_NE(picture(9), bare) << "the tree on the raised ground shows";
}

// An effect is drawn in its own phase, whatever the engine's counter; sparks take their tint from
// the phase, as they flare and die, and puffs none.
TEST_F(SpriteListTest, EffectsDrawInTheirPhaseAndSparksTakeItsTint) {
    std::array<int32_t, kMapEffectSets> counts{};
    counts[kExhaustEffectSet] = counts[kSparkEffectSet] = 8;
    showMapEffects(counts);
    g_gameState.minuteCounter = 100000;
    g_animationTick = 1000;
    open();
    std::set<uint32_t> sparkTints;
    for (int32_t phase = 0; phase < 8; ++phase) {
        for (const uint8_t kind : {1, 2}) {
            MapEffect e{};
            e.kind = kind;
            e.imageSet = uint8_t(kind == 2 ? kSparkEffectSet : kExhaustEffectSet);
            e.x = 8, e.y = 6;
            e.startX = e.startY = 31;
            e.rate = 1.0f;
            e.born = 100000 - 2160u * uint32_t(phase);
            ASSERT_NE(addMapEffect(e), 0u);
        }
        queueMapEffects(8, 6);
        ASSERT_EQ(queuedSpriteCount(), 2) << phase;
        for (int32_t i = 0; i < 2; ++i) {
            const SpriteEntry& s = queuedSprites()[i];
            const uint32_t id = s.id, drawState = s.drawState, tint = s.tint; // the entry is packed
            const MapEffect* e = findMapEffect(id);
            ASSERT_TRUE(e);
            EXPECT_EQ(+s.image, phase);
            EXPECT_EQ(drawState, uint32_t(phase)) << "kind " << +e->kind;
            if (e->kind == 2) {
                EXPECT_NE(tint, kNoTint) << phase;
                sparkTints.insert(tint);
            } else {
                EXPECT_EQ(tint, kNoTint) << phase;
            }
        }
        flushSpriteList();
        clearMapEffects();
    }
    EXPECT_GT(sparkTints.size(), 2u) << "the tint follows the phase";
    g_animationTick = 0;
}

// A large station queues one piece for each of its four platform cells that its image set has a
// picture for (at least 2 make it a large station's set); with 1 it is drawn as one image.
TEST_F(MapRendererTest, ALargeStationQueuesThePiecesItsSetHolds) {
    // Sets of 1 to 4 pictures for the large stations of orientations 0 to 3, under the names looked for
    // before the kit's.
    std::vector<PackItem> items;
    for (int32_t n = 1; n <= 4; ++n) {
        std::vector<ImageSource> images;
        for (int32_t i = 0; i < n; ++i)
            images.push_back(singleFrameImage({plainPiece(4, 4, std::vector<uint8_t>(16, 7))}));
        const std::vector<uint8_t> set = encodeImageSet(images);
        std::string name = buildingImageName(15 + n, 0, 1, true);
        name[1] = 'n';
        items.push_back({name, std::string(set.begin(), set.end())});
    }
    const std::string pack = pk2Image(items);
    loadKitTerrain();
    ASSERT_TRUE(plat::writeFile("data\\stations.pk2", pack.data(), pack.size()));
    openPackFile("data\\stations.pk2");
    g_options->option112 = 0; // pictures are not kept: the "bn" sets are looked for first
    createNewWorld(40, 30);
    MapSectionControl* map = addMap(kMainId, 512, 320);
    mapViewOf(map)->setRotation(0);
    mapViewOf(map)->setZoom(5);
    centre(mapViewOf(map));
    uint32_t ids[4];
    for (int32_t n = 1; n <= 4; ++n) {
        ids[n - 1] = createBuilding(6 + 8 * (n - 1), 12, 15 + n, 0, -1, 0, 0);
        ASSERT_NE(ids[n - 1], 0u);
    }
    int32_t x0 = 0, y0 = 0, x1 = 9999, y1 = 9999;
    ASSERT_TRUE(openMapFrame(mapViewOf(map), &g_backBuffer, 0, 0, &x0, &y0, &x1, &y1));
    for (int32_t n = 1; n <= 4; ++n) {
        const Building* b = getBuilding(ids[n - 1]);
        ASSERT_TRUE(buildingImageSet(b, 0));
        ASSERT_EQ(int32_t(buildingImageSet(b, 0)->imageCount), n);
        const int32_t before = queuedSpriteCount();
        queueCellObjects(b->viewCornerX[0], b->viewCornerY[0]);
        std::vector<int32_t> images;
        for (int32_t i = before; i < queuedSpriteCount(); ++i)
            if (queuedSprites()[i].objectClass == kSpriteBuilding) images.push_back(queuedSprites()[i].image);
        std::vector<int32_t> expected;
        for (int32_t k = 0; k < n; ++k)
            expected.push_back(k);
        EXPECT_EQ(images, expected) << n << " pictures";
    }
    closeMapFrame();
}

// Decoration slots are barred only by a neighbour that says so: past the map's edge there is none,
// so an edge cell keeps the slots on that side.
TEST_F(SpriteListTest, OnlyANeighbourCellBarsDecorationSlots) {
    createNewWorld(40, 30);
    paintTerrainRect(0, 0, 40, 30, 1, 0, 1, 0, 1);
    addDirtyRect(0, 0, 39, 29);
    // A cell along each edge (and one inside, beside bare ground) whose one item would take a slot of
    // that side only: left 4, above 1, right 7, below 13.
    struct Side {
        const char* what;
        int32_t x, y, dx, dy, slot, items;
    } sides[] = {
        {"left edge", 0, 2, 0, 1, 4, 1},
        {"top edge", 2, 0, 1, 0, 1, 1},
        {"right edge", 39, 2, 0, 1, 7, 1},
        {"bottom edge", 2, 29, 1, 0, 13, 1},
        {"beside bare ground", 10, 10, 0, 1, 4, 0},
    };
    for (Side& c : sides) {
        auto key = [](int32_t x, int32_t y) {
            return (uint32_t(cellAt(x, y)->tile >> 6) + uint32_t(x) + 1103515245u * uint32_t(y)) & 15;
        };
        while (cellAt(c.x, c.y) && key(c.x, c.y) != uint32_t(c.slot))
            c.x += c.dx, c.y += c.dy;
        MapCell* cell = cellAt(c.x, c.y);
        ASSERT_TRUE(cell) << c.what;
        cell->content = uint8_t((cell->content & 0xF0) | 3);
        cell->subtype = uint8_t(cell->subtype & 0xE0);
    }
    // The inside cell's left neighbour is bare base ground, which takes no decoration.
    paintTerrainRect(sides[4].x - 1, sides[4].y, 1, 1, kBaseGroundType, 0, 1, 0, 1);
    updateCellDecorationFlags(0, 0, 39, 29);
    open();
    for (const Side& c : sides) {
        ASSERT_EQ(cellAt(c.x, c.y)->flags & (kCellDecorated | kCellDecorationEdge),
                  kCellDecorated | kCellDecorationEdge)
            << c.what;
        const int32_t before = queuedSpriteCount();
        queueCellDecoration(c.x, c.y);
        EXPECT_EQ(queuedSpriteCount() - before, c.items) << c.what;
    }
}

// Where a decorated cell's items stand and which pictures they show, worked from the cell's key
// k = (tile word >> 6) + x + 1103515245 y (32 bits), with the tile word 0x1240 (73 after the shift):
//   (3, 2): k = 0x838C9D26, k & 15 = 6;  (4, 2): k = 0x838C9D27, slot 7;
//   (5, 3): k = 0xC552EB95;              (6, 5): k = 0x48DF8870, slot 0.
// Kinds 10 and 12 at (3, 2): (30 + (k & 3), 14 + (k >> 2 & 3)) = (32, 15), (30 + (k >> 4 & 3),
// 46 + (k >> 6 & 3)) = (32, 46); kind 12's pictures k mod 3 = 1 and (k >> 2) mod 3 = 2.
// Kind 11 at (5, 3): ((k & 31) + 16, (k >> 5 & 31) + 16) = (37, 44).
// Kind 3 takes slot k & 15 of our slot table: slot 6 is (40, 24); at (6, 5) slot 0 is barred by the
// left neighbour, so nothing.
// Other kinds: the key is advanced by 1103515245 before each item; the slots run down from k & 15.
// At (3, 2) the advanced keys end in ...3, ...0, ...D, ...2: kind 0 takes k & 7 = 3, 0, 5 in slots
// 6, 5, 4; kind 6 takes k & 3 = 3, 0, 1; kind 4 passes over 3 (above 2) to the next key's 0, then
// 1, 2, and for its fourth item over 3 to 0, in slot 3 (56, 8). Kind 5 at (4, 2) passes over 7 for
// its third item: 4, 1, 3, 0. At (6, 5) with the left side barred (slots 0, 4, 8, 12) kind 0 starts
// at slot 0, passes to 15 (after 0 comes 15) and takes 5, 2, 7 in slots 15, 14, 13.
TEST_F(SpriteListTest, DecorationItemsStandWhereTheCellsKeyPutsThem) {
    struct Item {
        int32_t u, v, image;
        bool operator==(const Item&) const = default;
    };
    struct Case {
        const char* what;
        int32_t x, y, kind, subtype;
        bool leftBarred;
        std::vector<Item> items;
    };
    const Case cases[] = {
        {"kind 10", 3, 2, 10, 0, false, {{32, 15, 0}, {32, 46, 0}}},
        {"kind 12", 3, 2, 12, 0, false, {{32, 15, 1}, {32, 46, 2}}},
        {"kind 11", 5, 3, 11, 7, false, {{37, 44, 7}}},
        {"kind 3", 3, 2, 3, 9, false, {{40, 24, 9}}},
        {"kind 3 in a barred slot", 6, 5, 3, 9, true, {}},
        {"kind 0", 3, 2, 0, 3, false, {{40, 24, 3}, {22, 22, 0}, {6, 24, 5}}},
        {"kind 6", 3, 2, 6, 3, false, {{40, 24, 3}, {22, 22, 0}, {6, 24, 1}}},
        {"kind 4 draws again above 2", 3, 2, 4, 4, false, {{40, 24, 0}, {22, 22, 1}, {6, 24, 2}, {56, 8, 0}}},
        {"kind 5 draws again above 5",
         4,
         2,
         5,
         4,
         false,
         {{56, 24, 4}, {40, 24, 1}, {22, 22, 3}, {6, 24, 0}}},
        {"kind 0 past a barred slot", 6, 5, 0, 3, true, {{56, 56, 5}, {40, 56, 2}, {24, 56, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t y = c.y - 1; y <= c.y + 1; ++y)
            for (int32_t x = c.x - 1; x <= c.x + 1; ++x)
                cellAt(x, y)->flags &= uint8_t(~(kCellDecorationEdge | kCellNoDecoration));
        MapCell* cell = cellAt(c.x, c.y);
        cell->tile = 0x1240;
        cell->content = uint8_t((cell->content & 0xF0) | c.kind);
        cell->subtype = uint8_t((cell->subtype & 0xE0) | c.subtype);
        if (c.leftBarred) {
            cell->flags |= kCellDecorationEdge;
            cellAt(c.x - 1, c.y)->flags |= kCellNoDecoration;
        }
        DecorationItem got[kMaxDecorationItems];
        const int32_t n = cellDecorationItems(c.x, c.y, got);
        std::vector<Item> items;
        for (int32_t i = 0; i < n; ++i)
            items.push_back({got[i].u, got[i].v, got[i].image});
        EXPECT_EQ(items, c.items);
    }
}

// The animation pass redraws the water and nothing else.
TEST_F(MapRendererTest, TheAnimationPassRedrawsOnlyWater) {
    loadKitTerrain();
    makeHills(16, 12);
    MapSectionControl* map = addMap(kMainId, 640, 400);
    drawCentred(mapViewOf(map), 0, 5);
    int32_t water[2], land[2];
    auto middle = [&](int32_t x, int32_t y, int32_t* out) {
        int32_t X, Y;
        projectCellPoint(0, cellIndexRotated(x, y, 0), 32, 32, &X, &Y);
        out[0] = (X >> 2) - map->view.originX, out[1] = (Y >> 2) - map->view.originY;
    };
    middle(2, 2, water); // x + y < 8: painted water
    middle(12, 9, land);
    paintAll(0x1234);
    g_animationOnlyMode = true;
    drawMapView(&map->view, &g_backBuffer, 0, 0, 0, 0, 9999, 9999);
    g_animationOnlyMode = false;
    EXPECT_NE(pixel(water[0], water[1]), 0x1234);
    EXPECT_EQ(pixel(land[0], land[1]), 0x1234);
}

} // namespace

// ---- Flags, track off the ground, fittings and cargo boxes ----

// Options word 22 decides whose trains fly their owner's flag: none, other companies', or all.
TEST_F(MapSpritesTest, TheLastCarOfATrainFliesItsOwnersFlagByWord22) {
    makeRailwayWorld();
    MapSectionControl* map = addMap(kMainId, 512, 320);
    mapViewOf(map)->setZoom(5);
    getCompany(company)->logo = 7;
    struct Case {
        uint32_t word22;
        bool playerOwnsTheTrain;
        int32_t flags;
    };
    const Case cases[] = {{0, false, 0}, {1, false, 1}, {1, true, 0}, {2, true, 1}};
    const int32_t savedCompany = g_currentCompanyId;
    const uint32_t savedWord = g_options->option88;
    for (const Case& c : cases) {
        g_options->option88 = c.word22;
        g_currentCompanyId = c.playerOwnsTheTrain ? int32_t(company) : 0;
        int32_t x0 = 0, y0 = 0, x1 = 9999, y1 = 9999;
        ASSERT_TRUE(openMapFrame(mapViewOf(map), &g_backBuffer, 0, 0, &x0, &y0, &x1, &y1));
        int32_t flags = 0;
        for (int32_t y = 0; y < g_mapHeight; ++y)
            for (int32_t x = 0; x < g_mapWidth; ++x) {
                queueCellObjects(x, y);
                for (int32_t i = 0; i < queuedSpriteCount(); ++i)
                    if (queuedSprites()[i].objectClass == kSpriteLabel &&
                        queuedSprites()[i].kind == kSpriteImage) {
                        EXPECT_EQ(+queuedSprites()[i].image, 7);
                        EXPECT_EQ(+queuedSprites()[i].depthKey, 1u);
                        ++flags;
                    }
                flushSpriteList();
            }
        closeMapFrame();
        EXPECT_EQ(flags, c.flags) << "word 22 = " << c.word22 << ", player's train " << c.playerOwnsTheTrain;
    }
    g_currentCompanyId = savedCompany;
    g_options->option88 = savedWord;
}

// A bridge or raised cell queues its deck (drawn early) and its support (drawn late), along the run
// as the rotation shows it, darker for another company's track.
TEST_F(SpriteListTest, TrackOffTheGroundQueuesADeckAndItsSupport) {
    Company c{};
    c.active = 1;
    const uint32_t owner = g_companyTable->add(&c);
    getCompany(owner)->id = owner;
    for (int32_t x = 7; x <= 9; ++x) // a raised run along x: directions 2 and 6, kind 2 (raised layout)
        MapCell::addTrackPiece(cellAt(x, 6), 0x44, 2, false, owner, false);
    ASSERT_TRUE(cellAt(8, 6)->content & kCellRaised);
    const int32_t savedCompany = g_currentCompanyId;
    for (int32_t r = 0; r < 4; ++r)
        for (bool own : {false, true}) {
            g_currentCompanyId = own ? int32_t(owner) : 0;
            mapViewOf(map)->setRotation(r);
            open();
            queueRaisedTrack(8, 6);
            ASSERT_EQ(queuedSpriteCount(), 2);
            const SpriteEntry& deck = queuedSprites()[0];
            const SpriteEntry& support = queuedSprites()[1];
            const int32_t axis = (2 - 2 * r) & 3;
            EXPECT_EQ(+deck.image, axis) << r;
            EXPECT_EQ(+support.image, 8 + axis) << r;
            EXPECT_EQ(+deck.depthKey, 0xFEFFFFFFu);
            EXPECT_EQ(+support.depthKey, 1u);
            EXPECT_EQ(+deck.objectClass, +kSpriteRaisedTrack);
            EXPECT_EQ(+deck.palette, own ? 16 : 8);
            EXPECT_TRUE(deck.imageSet && deck.imageSet->imageCount >= kDeckImages);
            flushSpriteList();
            closeMapFrame();
        }
    g_currentCompanyId = savedCompany;
}

// Electrified track carries masts close up: one picture for single track, two around the track for
// double; the switch is on only at the two nearest zooms and while some track is electrified.
TEST_F(SpriteListTest, ElectrifiedTrackCarriesFittingsCloseUp) {
    MapCell::addTrackPiece(cellAt(8, 6), 0x44, 0, false, 0, false);
    TrackPiece* piece = getTrackPiece(cellAt(8, 6)->trackPiece);
    piece->flags |= kTrackElectrified;
    const int32_t shape = kTrackShapes[0x44].shape;
    const int32_t savedCount = g_gameState.worldElectricTrack;
    const std::pair<int32_t, bool> zooms[] = {{5, false}, {6, true}, {7, true}};
    for (int32_t count : {0, 1}) {
        g_gameState.worldElectricTrack = count;
        for (auto [zoom, on] : zooms) {
            mapViewOf(map)->setZoom(zoom);
            open();
            EXPECT_EQ(g_mapFrame.detail.trackFittings, on && count > 0) << zoom;
            closeMapFrame();
        }
    }
    mapViewOf(map)->setZoom(7);
    open();
    queueTrackFittings(8, 6);
    ASSERT_EQ(queuedSpriteCount(), 1);
    EXPECT_EQ(+queuedSprites()[0].image, shape);
    EXPECT_EQ(+queuedSprites()[0].objectClass, +kSpriteFitting);
    flushSpriteList();
    piece->flags |= kTrackDouble; // double
    queueTrackFittings(8, 6);
    ASSERT_EQ(queuedSpriteCount(), 2);
    EXPECT_EQ(+queuedSprites()[0].image, 2 * shape + 5);
    EXPECT_EQ(+queuedSprites()[0].depthKey, 0xFEFFFFFFu);
    EXPECT_EQ(+queuedSprites()[1].image, 2 * (shape + 2));
    EXPECT_EQ(+queuedSprites()[1].depthKey, 1u);
    flushSpriteList();
    piece->flags &= uint8_t(~kTrackElectrified);
    queueTrackFittings(8, 6);
    EXPECT_EQ(queuedSpriteCount(), 0) << "plain track has no fittings";
    closeMapFrame();
    g_gameState.worldElectricTrack = savedCount;
}

// Revenue bars: none below 1, one per 10000 rounded at 2500, at most 104.
TEST(CargoBoxBars, CountByRevenue) {
    const std::pair<int64_t, int32_t> cases[] = {{0, 0},     {1, 1},         {12499, 1},     {12500, 2},
                                                 {22500, 3}, {1032500, 104}, {50000000, 104}};
    for (auto [revenue, bars] : cases)
        EXPECT_EQ(cargoBoxBars(revenue), bars) << revenue;
}

// In the station-box mode the main view draws each station's box beside it, and nothing without it.
TEST_F(SpriteListTest, StationBoxesAreDrawnInTheirMode) {
    Station s{};
    s.x = 8, s.y = 6;
    s.revenueSent = 250000;
    getStation(g_stationTable->add(&s))->id = g_stationTable->count;
    auto draw = [&](bool boxes) {
        g_overviewDisplay.stationBoxes = boxes;
        paintAll(0x1234);
        drawMapView(&map->view, &g_backBuffer, 0, 0, 0, 0, 9999, 9999);
        g_overviewDisplay.stationBoxes = false;
        return hashRect(0, 0, 512, 320);
    };
    const uint64_t plain = draw(false);
    EXPECT_NE(draw(true), plain);
    g_stationTable->remove(g_stationTable->count);
    EXPECT_EQ(draw(true), plain) << "no station, no box";
}

// In the cargo-label mode an industry lists what it takes (with its stock) and what it makes, and
// a town's station what the town still wants; the mode turns the other labels off.
TEST_F(MapSpritesTest, CargoLabelsListWhatIndustriesTakeAndMake) {
    makeRailwayWorld();
    {
        TempRoot root;
        const std::string lng = "830 \"Coal\"\n3518 \"Co\"\n";
        ASSERT_TRUE(plat::writeFile("default2.lng", lng.data(), lng.size()));
        loadLanguageTables();
    }
    MapSectionControl* map = addMap(kMainId, 512, 320);
    acquireTrackLabelFont();
    uint32_t mine = 0;
    for (uint32_t id = 1; id < g_buildingTable->capacity; ++id)
        if (isLiveRecord(g_buildingTable, id) && getBuilding(id)->typeRow == rowOf("cmine")) mine = id;
    ASSERT_NE(mine, 0u);
    const Building* b = getBuilding(mine);
    auto labelAt = [&](int32_t zoom) {
        mapViewOf(map)->setZoom(zoom);
        int32_t x0 = 0, y0 = 0, x1 = 9999, y1 = 9999;
        EXPECT_TRUE(openMapFrame(mapViewOf(map), &g_backBuffer, 0, 0, &x0, &y0, &x1, &y1));
        EXPECT_EQ(g_mapFrame.detail.cargoLabels, g_overviewDisplay.cargoLabels);
        if (g_overviewDisplay.cargoLabels) {
            EXPECT_FALSE(g_mapFrame.detail.labels);
        }
        queueCellObjects(b->originX, b->originY);
        std::string text;
        for (int32_t i = 0; i < queuedSpriteCount(); ++i)
            if (queuedSprites()[i].kind == kSpriteText && queuedSprites()[i].id == mine)
                text = queuedSprites()[i].text;
        flushSpriteList();
        closeMapFrame();
        return text;
    };
    g_overviewDisplay.cargoLabels = true;
    EXPECT_EQ(labelAt(5), "{[C10](Coal)}\n") << "a coal mine makes coal, with no factor";
    EXPECT_EQ(labelAt(3), "{[C10](Co)}\n") << "short names far out";
    // The cargo highlighted in the overview's filter is underlined; another highlighted leaves it plain.
    std::fill(std::begin(g_gameState.cargoAvailable), std::end(g_gameState.cargoAvailable), uint8_t(1));
    fillCargoFilter();
    const std::vector<int32_t> offered = offeredCargoFilter();
    const auto coal =
        std::find_if(offered.begin(), offered.end(), [](int32_t c) { return cargoNameText(c) == 830; });
    ASSERT_NE(coal, offered.end());
    const uint32_t coalRow = uint32_t(coal - offered.begin());
    highlightCargo(kCargoToggleBase + coalRow, true);
    EXPECT_EQ(labelAt(5), "{[u1][C10](Coal)}\n");
    highlightCargo(kCargoToggleBase + (coalRow == 0 ? 1 : 0), true);
    EXPECT_EQ(labelAt(5), "{[C10](Coal)}\n");
    highlightCargo(kCargoToggleBase + coalRow, false);
    resetOverviewCargoFilter();
    g_overviewDisplay.cargoLabels = false;
    EXPECT_EQ(labelAt(5), "");
    releaseTrackLabelFont();
}

// The camera's scroll moves a shown, uncovered section's picture at once and draws only what it
// uncovers: the back buffer then equals a whole redraw at the new place.
TEST_F(MapSpritesTest, TheCameraScrollsAnUncoveredSectionByMovingItsPicture) {
    makeRailwayWorld();
    MapSectionControl* map = addMap(kMainId, 512, 320);
    MapView* view = mapViewOf(map);
    // The fast mode after a move would turn detail off by the wall clock: off for a stable picture.
    const uint32_t fastMode = g_options->detailLevels[10];
    g_options->detailLevels[10] = 0;
    drawCentred(view, 1, 5);
    updateScreen(true, true);
    for (const auto& step : {std::pair{16, 0}, std::pair{-8, 12}}) {
        view->scrollBy(step.first, step.second);
        const uint64_t scrolled = hashRect(0, 0, 512, 320);
        paintAll(0x1234);
        drawMapView(view, &g_backBuffer, 0, 0, 0, 0, 9999, 9999);
        EXPECT_EQ(scrolled, hashRect(0, 0, 512, 320)) << step.first << "," << step.second;
    }
    // A control of the section's window over the map moves with the picture: it and the place its
    // pixels moved to are painted again by the next update, and the rest is the moved picture.
    ControlRecord r{};
    r.id = 900, r.x = 100, r.y = 100, r.width = 40, r.height = 20;
    auto* button = new Control(&r);
    win.addControl(button);
    paintAll(0x1234);
    drawMapView(view, &g_backBuffer, 0, 0, 0, 0, 9999, 9999);
    reinterpret_cast<uint16_t*>(g_backBuffer.pixels)[size_t(110) * g_backBuffer.width + 120] =
        0x0F0F; // its look
    view->scrollBy(16, 8);
    std::vector<uint16_t> moved(size_t(512) * 320);
    for (int32_t y = 0; y < 320; ++y)
        for (int32_t x = 0; x < 512; ++x)
            moved[size_t(y) * 512 + size_t(x)] = pixel(x, y);
    EXPECT_EQ(moved[size_t(110 - 8) * 512 + size_t(120 - 16)], 0x0F0F) << "the picture moved at once";
    updateScreen(true, false);
    const uint64_t updated = hashRect(0, 0, 512, 320);
    paintAll(0x1234);
    drawMapView(view, &g_backBuffer, 0, 0, 0, 0, 9999, 9999);
    EXPECT_EQ(updated, hashRect(0, 0, 512, 320)) << "the update painted the control's old and moved places";
    g_options->detailLevels[10] = fastMode;
}

// The map editor marks each city with its marker picture; an open district is named only there.
TEST_F(MapSpritesTest, TheEditorMarksCitiesAndOpenDistrictsShowOnlyThere) {
    makeRailwayWorld();
    MapSectionControl* map = addMap(kMainId, 512, 320);
    mapViewOf(map)->setZoom(5);
    City* city = nullptr;
    for (uint32_t id = 1; id < g_cityTable->capacity && !city; ++id)
        if (isLiveRecord(g_cityTable, id)) city = getCity(id);
    ASSERT_TRUE(city);
    struct Case {
        bool editor;
        uint8_t kind;
        int32_t markers, labels;
    };
    const Case cases[] = {{false, 0, 0, 1}, {true, 0, 1, 1}, {false, 1, 0, 0}, {true, 1, 1, 1}};
    const bool savedEditor = g_mapEditorMode;
    for (const Case& c : cases) {
        g_mapEditorMode = c.editor;
        city->kind = c.kind;
        int32_t x0 = 0, y0 = 0, x1 = 9999, y1 = 9999;
        ASSERT_TRUE(openMapFrame(mapViewOf(map), &g_backBuffer, 0, 0, &x0, &y0, &x1, &y1));
        queueCellObjects(city->x, city->y);
        int32_t markers = 0, labels = 0;
        for (int32_t i = 0; i < queuedSpriteCount(); ++i) {
            const SpriteEntry& e = queuedSprites()[i];
            if (e.id != city->id) continue;
            markers += e.objectClass == kSpriteCityMarker && e.kind == kSpriteImage;
            labels += e.kind == kSpriteText;
        }
        flushSpriteList();
        closeMapFrame();
        EXPECT_EQ(markers, c.markers) << "editor " << c.editor << " kind " << +c.kind;
        EXPECT_EQ(labels, c.labels) << "editor " << c.editor << " kind " << +c.kind;
    }
    g_mapEditorMode = savedEditor;
}

// An 8-bit target takes the walls as palette indices, each from the side's palette of the first
// stratum at the wall's foot.
TEST_F(MapRendererTest, WallsOnAnEightBitTargetTakeTheirPalettesIndices) {
    loadKitTerrain();
    createNewWorld(16, 12);
    addDirtyRect(0, 0, 15, 11);
    MapSectionControl* map = addMap(kMainId, 640, 400);
    drawCentred(mapViewOf(map), 0, 4);
    const WallColumn w = wallColumn(mapViewOf(map), 1, 6); // rotation 0's first front edge
    ASSERT_TRUE(w.x >= 0 && w.x < 640 && w.bottom >= 16 && w.bottom < 400);
    const bool savedPalettized = g_isPalettized;
    const int32_t savedFormat = g_pixelFormat;
    std::vector<uint8_t> savedRgbTo8(g_rgbto8, g_rgbto8 + 32768);
    auto convertStrata = [] {
        for (ImageSet* set : g_wallStrataSets)
            for (uint32_t n = 0; set && n < set->imageCount; ++n)
                if (ImageRecord* image = ImageSet::image(set, n); image && image->paletteSet)
                    refreshPaletteSet(*image->paletteSet);
    };
    g_isPalettized = true;
    g_pixelFormat = 6;
    for (uint32_t k = 0; k < 32768; ++k)
        g_rgbto8[k] = uint8_t(16 + k % 200);
    convertStrata();
    std::set<uint8_t> mine;
    for (uint32_t n = 0; n < 2; ++n) {
        ImageRecord* image = ImageSet::image(g_wallStrataSets[0], n);
        const Bitmap& piece = frameOf(image, 3, 0)->pieces[0];
        const auto* table =
            static_cast<const uint8_t*>(Palette::colors(*image->paletteSet, uint32_t(kWallPalette[0][0])));
        for (uint32_t k = 0; k < piece.width * piece.height; ++k)
            mine.insert(table[piece.pixels[k]]);
    }
    Bitmap target{};
    target.init(Bitmap::kPlain, 640, 400, true);
    std::fill(target.pixels, target.pixels + size_t(640) * 400, uint8_t(3));
    int32_t x0 = 0, y0 = 0, x1 = 9999, y1 = 9999;
    ASSERT_TRUE(openMapFrame(mapViewOf(map), &target, 0, 0, &x0, &y0, &x1, &y1));
    drawMapEdgeWalls();
    closeMapFrame();
    for (int32_t k = 1; k < 15; ++k) {
        const uint8_t index = target.pixels[size_t(w.bottom - 1 - k) * 640 + size_t(w.x)];
        EXPECT_TRUE(mine.count(index)) << "row " << k << " index " << +index;
    }
    EXPECT_EQ(target.pixels[size_t(w.bottom + 4) * 640 + size_t(w.x)], 3) << "nothing below the wall";
    target.freePixels();
    g_isPalettized = savedPalettized;
    g_pixelFormat = savedFormat;
    std::copy(savedRgbTo8.begin(), savedRgbTo8.end(), g_rgbto8);
    convertStrata();
}

// The object pass draws only what moves (cars, effects, raised track) over the picture already
// there: no background, terrain, walls or buildings.
TEST_F(MapSpritesTest, TheObjectPassRedrawsOnlyWhatMoves) {
    makeRailwayWorld();
    MapSectionControl* map = addMap(kMainId, 512, 320);
    auto changed = [&](bool objectPass) {
        drawCentred(mapViewOf(map), 0, 5);
        paintAll(0x1234);
        g_objectPassMode = objectPass;
        drawMapView(&map->view, &g_backBuffer, 0, 0, 0, 0, 9999, 9999);
        g_objectPassMode = false;
        int32_t n = 0;
        for (int32_t y = 0; y < 320; ++y)
            for (int32_t x = 0; x < 512; ++x)
                n += pixel(x, y) != 0x1234;
        return n;
    };
    const int32_t whole = changed(false), moving = changed(true);
    EXPECT_GT(whole, 512 * 320 * 9 / 10);
    EXPECT_GT(moving, 0) << "the train is drawn";
    EXPECT_LT(moving, 512 * 320 / 50) << "and little else";
}

// ---- The kept ground ----

// A frame drawn over the ground kept from the last one, the one that kept it, and a frame drawn in
// one walk keeping nothing give the same picture: in every zoom and rotation, over back-facing
// cells with trees, buildings, a town's name and a train standing before and behind them.
TEST_F(MapSpritesTest, AFrameOverTheKeptGroundEqualsOneDrawnInOneWalk) {
    makeRailwayWorld();
    for (const auto& c : {std::pair{4, 4}, {10, 6}, {17, 3}, {20, 16}, {8, 17}, {12, 9}, {13, 12}})
        setHeight(c.first, c.second, 170);
    addDirtyRect(0, 0, 23, 19);
    MapSectionControl* map = addMap(kMainId, 512, 320);
    MapView* view = mapViewOf(map);
    expectKeptFramesEqualOneWalk(view);
}

// Cars step from cell to cell without marking the map: frames over the kept ground draw a car in
// the cell it enters, which held nothing when the ground was kept, and no longer where it stood.
TEST_F(MapSpritesTest, AFrameOverTheKeptGroundDrawsCarsWhereTheyHaveMovedTo) {
    makeRailwayWorld();
    MapSectionControl* map = addMap(kMainId, 512, 320);
    MapView* view = mapViewOf(map);
    TrainUnit* car = nullptr;
    for (uint32_t u = getTrain(train)->firstUnit; isLiveRecord(g_trainUnitTable, u);
         u = getTrainCar(u)->behind)
        if (getTrainCar(u)->onMap) car = getTrainCar(u);
    ASSERT_NE(car, nullptr);
    for (const auto& [zoom, rotation] : {std::pair{5, 0}, {5, 3}, {4, 1}, {3, 2}}) {
        drawCentred(view, rotation, zoom);
        redrawn(view, true);
        const uint64_t standing = redrawn(view, true); // keeps the ground the next frames use
        const uint64_t marks = g_mapMarkGeneration;
        // A step along the line into a cell that holds nothing, as the train's own step links it.
        const int32_t x = car->x + (car->x < 12 ? 3 : -3), y = car->y;
        ASSERT_EQ(int32_t(cellAt(x, y)->objectHead), 0) << x << "," << y;
        removeCellObject(cellAt(car->x, car->y), kCellObjectTrainUnit, car->id);
        car->x = uint16_t(x);
        ASSERT_NE(insertCellObject(cellAt(x, y), kCellObjectTrainUnit, car->id), 0u);
        ASSERT_EQ(g_mapMarkGeneration, marks) << "the step marked nothing: the ground is still the kept one";
        const uint64_t kept = redrawn(view, true);
        EXPECT_NE(kept, standing) << "the step shows, zoom " << zoom << " rotation " << rotation;
        EXPECT_EQ(kept, redrawn(view, false)) << "zoom " << zoom << " rotation " << rotation;
    }
}

// The same on the benchmark world as it opens, everything on it standing.
TEST_F(MapRendererTest, OnTheBenchmarkWorldAFrameOverTheKeptGroundEqualsOneDrawnInOneWalk) {
    loadKitTerrain();
    createCommandQueueTables();
    ASSERT_TRUE(loadWorldFile("maps\\KITBENCH.MP2", false));
    MapSectionControl* map = addMap(kMainId, 512, 320);
    MapView* view = mapViewOf(map);
    expectKeptFramesEqualOneWalk(view);
    destroyCommandQueueTables();
}

// Each change of what the ground is drawn from shows in the next frame, which equals a frame drawn
// in one walk: track bulldozed through the game's command, ground raised by the terrain brush (its
// heights and lights), a turn, a zoom and the terrain's palettes converted anew.
TEST_F(MapSpritesTest, TheNextFrameAfterAChangeEqualsOneDrawnFromNothing) {
    makeRailwayWorld();
    installMarkDrain(); // as the game's frame drains the world's marks
    MapSectionControl* map = addMap(kMainId, 512, 320);
    MapView* view = mapViewOf(map);
    auto terrainPalettes = [] {
        std::set<PaletteSet*> sets;
        ImageSet* terrain = g_tileRasterState.terrainImages;
        for (uint32_t n = 0; terrain && n < terrain->imageCount; ++n)
            if (const ImageRecord* image = ImageSet::image(terrain, n); image && image->paletteSet)
                sets.insert(image->paletteSet);
        return sets;
    };
    struct Change {
        const char* name;
        std::function<void()> apply;
    } changes[] = {
        {"bulldozed",
         [&] {
             AdjustCompanyCashCommand cash{};
             initGameCommand(&cash, AdjustCompanyCashCommand::kId, sizeof cash);
             cash.company = int8_t(company), cash.amount = 1000000;
             executeGameCommand(&cash);
             BulldozeCommand c{};
             initGameCommand(&c, BulldozeCommand::kId, sizeof c);
             c.company = int8_t(company), c.x = 11, c.y = 11, c.radius = 0;
             executeGameCommand(&c);
             ASSERT_EQ(cellAt(11, 11)->trackPiece, 0) << "the command took the track";
             drawWorldMarks();
         }},
        {"raised", [] { applyTerrainBrush(12, 7, 0, 2, 40); }},
        {"turned", [&] { view->setRotation(1), centre(view); }},
        {"zoomed", [&] { view->setZoom(4), centre(view); }},
        {"recoloured",
         [&] {
             for (PaletteSet* set : terrainPalettes()) {
                 for (uint16_t& c : set->source)
                     c ^= 0x1CE7;
                 convertPaletteSet(*set);
             }
         }},
    };
    view->setZoom(5);
    view->setRotation(0);
    centre(view);
    for (const Change& change : changes) {
        redrawn(view, true);
        redrawn(view, true);
        const uint64_t before = redrawn(view, true); // over the kept ground
        change.apply();
        const uint64_t walked = redrawn(view, false);
        EXPECT_NE(walked, before) << change.name << ": the change is in view";
        for (const char* frame : {"first", "keeping", "kept"})
            EXPECT_EQ(redrawn(view, true), walked) << change.name << ", " << frame << " frame after it";
    }
    for (PaletteSet* set : terrainPalettes()) {
        for (uint16_t& c : set->source)
            c ^= 0x1CE7;
        convertPaletteSet(*set);
    }
    watchViewMarks(false);
    resetViewMarks();
}
