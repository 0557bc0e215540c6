// The map renderer: the walk order, the background around the map, terrain through the rasteriser,
// and golden pictures of a small generated world.
#include "engine/font.h"
#include "engine/image_set.h"
#include "engine/palette.h"
#include "mapview/map_projection.h"
#include "engine/options.h"
#include "engine/pixel_format.h"
#include "engine/tile_raster.h"
#include "mapview/map_renderer.h"
#include "mapview/terrain_graphics.h"
#include "mapview/terrain_tables.h"
#include "mapview/terrain_tiles.h"
#include "map_picture_fixture.h"
#include "support/kit_folder.h"
#include "engine/pcx.h"

#include <cstdlib>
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
        case 0: *X = 64 * (cx - cy), *Y = 32 * (cx + cy); break;
        case 1: *X = 64 * (cx + cy - W), *Y = 32 * (W - cx + cy); break;
        case 2: *X = 64 * (W - H - cx + cy), *Y = 32 * (W + H - cx - cy); break;
        default: *X = 64 * (H - cx - cy), *Y = 32 * (H + cx - cy); break;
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
    // The view with the map's middle at the section's middle.
    static void centre(MapView* view) {
        const int32_t W = g_mapWidth, H = g_mapHeight;
        int32_t X, Y;
        cellPointToWorldPixel(view, W / 2, H / 2, 0, 0, &X, &Y);
        const int32_t s = 7 - view->zoom;
        view->scrollTo((X >> s) - view->width / 2, (Y >> s) - view->height / 2);
    }
};

TEST_F(MapRendererTest, TheMapViewDrawsThroughTheSectionHook) {
    EXPECT_EQ(g_mapViewHooks.draw, &drawMapView);
}

TEST_F(MapRendererTest, ASectionOffTheMapIsBlack) {
    makeHills(16, 12);
    MapSectionControl* map = addMap(kMainId, 300, 200);
    for (int32_t r = 0; r < 4; ++r) {
        map->view.setRotation(r);
        map->view.scrollTo(100000, 100000);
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
        drawCentred(&map->view, r, 4);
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
    MapView* view = &map->view;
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
            const auto* table = static_cast<const uint16_t*>(Palette::colors(*image->paletteSet, uint32_t(slot)));
            for (uint32_t k = 0; k < piece.width * piece.height; ++k)
                out.insert(table[piece.pixels[k]]);
        }
        return out;
    };
    for (int32_t r = 0; r < 4; ++r) {
        drawCentred(&map->view, r, 4);
        std::set<uint16_t> anyWall;
        for (int32_t slot : {6, 10, 14, 18})
            for (uint16_t c : colours(slot))
                anyWall.insert(c);
        for (int32_t edge = 0; edge < 4; ++edge) {
            const int32_t q = (edge - r + 4) & 3;
            const WallColumn w = wallColumn(&map->view, edge, ((edge & 1) ? g_mapHeight : g_mapWidth) / 2);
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
    MapView* view = &map->view;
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
    std::vector<uint64_t> hashes;
    for (int32_t zoom = kMinZoom; zoom <= kMaxZoom; ++zoom)
        for (int32_t r = 0; r < 4; ++r) {
            drawCentred(&map->view, r, zoom);
            hashes.push_back(hashRect(0, 0, 512, 320));
            if (const char* folder = std::getenv("KDX_SHOTS")) {
                const std::string name = std::string(folder) + "/map-z" + std::to_string(zoom) + "-r" +
                                         std::to_string(r) + ".pcx";
                writePcxScreenshot(name.c_str(), g_backBuffer, true, 0, 0, 512, 320);
            }
        }
    uint64_t all = 0;
    for (uint64_t h : hashes)
        all = all * 31 + h;
    // Different pictures in every zoom and rotation.
    EXPECT_EQ(std::set<uint64_t>(hashes.begin(), hashes.end()).size(), hashes.size());
    EXPECT_EQ(all, 6193061648718001459u);
}

} // namespace
