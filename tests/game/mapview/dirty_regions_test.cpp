#include "mapview_fixture.h"

#include "engine/options.h"
#include "mapview/cell_pictures.h"
#include "mapview/map_projection.h"
#include "mapview/mark_drain.h"
#include "sim/new_world.h"
#include "world/world_hash.h"

#include <cstring>

class DirtyRegionsTest : public MapViewTest {
  protected:
    void SetUp() override {
        MapViewTest::SetUp();
        createNewWorld(16, 12);
    }
    static void setAllLights(uint8_t light) {
        for (int32_t i = 0; i < g_mapWidth * g_mapHeight; ++i)
            g_mapCells[i].light = light;
    }
};

TEST_F(DirtyRegionsTest, ClippingDropsOffMapAndInvertedRectangles) {
    const struct {
        int32_t in[4];
        bool onMap;
        int32_t out[4];
    } cases[] = {
        {{-5, -5, -1, 3}, false, {}},
        {{-5, 2, 3, 3}, true, {0, 2, 3, 3}},
        {{14, 10, 99, 99}, true, {14, 10, 15, 11}},
        {{5, 5, 4, 6}, false, {}},
        {{16, 0, 20, 3}, false, {}},
    };
    for (const auto& c : cases) {
        int32_t r[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
        EXPECT_EQ(clipRectToMap(r[0], r[1], r[2], r[3]), c.onMap) << c.in[0] << "," << c.in[1];
        if (c.onMap) {
            EXPECT_EQ(std::memcmp(r, c.out, sizeof r), 0) << c.in[0] << "," << c.in[1];
        }
    }
    // An inverted box reaches nothing at the flush.
    flushDirtyRegion();
    setAllLights(99);
    addPendingDirtyRect(6, 6, 4, 4);
    flushDirtyRegion();
    EXPECT_EQ(+cellAt(5, 5)->light, 99);
}

TEST_F(DirtyRegionsTest, AFlatCellLights16AndUniform) {
    flushDirtyRegion();
    EXPECT_EQ(+cellAt(7, 7)->light, 16);
    EXPECT_TRUE(cellAt(7, 7)->flags & kCellUniformLight);
    EXPECT_TRUE(cellAt(7, 7)->flags & kCellFlat);
    EXPECT_EQ(+cornerAt(8, 8)->light, 16);
    // Ground rising toward +x is darker; the cell beside the slope loses its uniform light.
    setHeight(9, 7, 40);
    setHeight(9, 8, 40);
    addDirtyRect(7, 6, 9, 9);
    flushDirtyRegion();
    EXPECT_LT(+cellAt(8, 7)->light, 16);
    EXPECT_FALSE(cellAt(8, 7)->flags & kCellFlat);
    EXPECT_FALSE(cellAt(7, 7)->flags & kCellUniformLight);
}

// A cell's light from its four corner heights, worked by hand from the slope formula: rising toward
// +x darkens three times as much as toward +y, the slopes halve with an arithmetic shift (odd
// negative sums round down), a slope past the vertical folds back, and one falling away is limited.
TEST_F(DirtyRegionsTest, SlopedCellsTakeTheirWorkedLight) {
    const struct {
        int16_t h00, h10, h11, h01;
        int32_t light;
    } cases[] = {
        {0, 0, 0, 0, 16},   {0, 1, 1, 0, 15},    {0, 2, 2, 0, 14},   {0, 4, 4, 0, 12},     {0, 8, 8, 0, 8},
        {0, 40, 40, 0, 4},  {0, 200, 200, 0, 7}, {40, 0, 0, 40, 27}, {200, 0, 0, 200, 27}, {0, 0, 40, 40, 12},
        {40, 40, 0, 0, 19}, {0, 10, 20, 10, 4},  {0, 3, 0, 0, 15},   {0, -3, 0, 0, 17},    {0, -1, 0, 0, 16},
    };
    for (const auto& c : cases) {
        setHeight(8, 7, c.h00), setHeight(9, 7, c.h10), setHeight(9, 8, c.h11), setHeight(8, 8, c.h01);
        addDirtyRect(8, 7, 8, 7);
        flushDirtyRegion();
        EXPECT_EQ(+cellAt(8, 7)->light, c.light) << c.h00 << " " << c.h10 << " " << c.h11 << " " << c.h01;
    }
}

TEST_F(DirtyRegionsTest, OneDirtyCellIsRelitAloneAndEachRotationRebuildsLazily) {
    MapView& a = *mapViewOf(addMap(300, 400, 300));
    flushDirtyRegion();
    for (int32_t r = 0; r < 4; ++r)
        rebuildRotationCache(r);
    classifyViewCells(&a);
    setAllLights(99);
    a.rotation = 2;

    addDirtyRect(5, 4, 5, 4);
    for (int32_t r = 0; r < 4; ++r) {
        EXPECT_TRUE(g_rotationBox[r].set);
        EXPECT_EQ(g_rotationBox[r].x0, 5);
        EXPECT_EQ(g_rotationBox[r].y1, 4);
    }
    EXPECT_EQ(a.reclassify, 1);
    EXPECT_EQ(a.dirtyRect[0], 5);
    flushDirtyRegion();
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x)
            EXPECT_EQ(+cellAt(x, y)->light, x == 5 && y == 4 ? 16 : 99) << x << "," << y;

    // The view's rotation is rebuilt when it is classified; the others wait for their own views.
    classifyViewCells(&a);
    EXPECT_FALSE(g_rotationBox[2].set);
    EXPECT_TRUE(g_rotationBox[0].set && g_rotationBox[1].set && g_rotationBox[3].set);
    EXPECT_EQ(a.reclassify, 0);
}

// Each flush of heights resets every edge's lowest height to 999999 and works out again only the edges
// its box reaches.
TEST_F(DirtyRegionsTest, AnEdgesLowestHeightIsRecomputedOnlyWhenTouched) {
    flushDirtyRegion();
    EXPECT_EQ(g_edgeLowestHeight[0], 0);
    setHeight(4, 0, -30);  // edge 0, the row y = 0
    setHeight(16, 5, -40); // edge 1, the column x = W
    addDirtyRect(3, 3, 5, 5);
    flushDirtyRegion();
    EXPECT_EQ(g_edgeLowestHeight[0], 999999);
    EXPECT_EQ(g_edgeLowestHeight[1], 999999);
    addDirtyRect(3, 0, 5, 1);
    flushDirtyRegion();
    EXPECT_EQ(g_edgeLowestHeight[0], -30);
    EXPECT_EQ(g_edgeLowestHeight[1], 999999);
    // Rotation 0 draws its back edge 0 at the lowest height and its front edge 1 down to -255;
    // rotation 1 draws edge 1 at its lowest height, still the one from before the untouched change.
    int32_t x, y;
    projectMapCorner(0, 0, 0, -30, &x, &y);
    EXPECT_EQ(g_edgeSegment[0][0][1], y);
    EXPECT_EQ(g_edgeSegment[0][1][1], 32 * 16 + 2 * 255);
    EXPECT_EQ(g_edgeSegment[1][1][1], 0);
}

TEST_F(DirtyRegionsTest, ACellSeenFromBehindIsBackFacingInThatRotationOnly) {
    setHeight(6, 6, 100); // corner (x+1, y+1) of cell (5, 5) far above corner (x, y)
    addDirtyRect(0, 0, 15, 11);
    flushDirtyRegion();
    for (int32_t r = 0; r < 4; ++r) {
        rebuildRotationCache(r);
        const RotationCellEntry& e = rotationCells(r)[5 * 16 + 5];
        EXPECT_EQ(e.flags & kCellBackFacing, r == 0 ? kCellBackFacing : 0) << r;
        EXPECT_FALSE(rotationCells(r)[2 * 16 + 2].flags & kCellBackFacing);
        EXPECT_TRUE(rotationCells(r)[2 * 16 + 2].flags & kCellRegular);
    }
}

TEST_F(DirtyRegionsTest, AScrollMarksTheCellsOutOfSight) {
    createNewWorld(64, 64);
    MapView& v = *mapViewOf(addMap(300, 200, 150));
    v.rotation = 0;
    v.zoom = 5;
    bringUpToDate(&v);
    v.scrollTo(0, 300);
    bringUpToDate(&v);
    auto flag = [&](int32_t x, int32_t y) { return v.cellFlags[size_t(y) * 64 + x]; };
    int32_t cx, cy;
    ASSERT_EQ(screenToCellFlat(&v, 100, 75, &cx, &cy), 1);
    EXPECT_EQ(flag(cx, cy), kViewCellInside);
    EXPECT_EQ(flag(0, 0), kViewCellHidden);
    EXPECT_EQ(flag(63, 63), kViewCellHidden);
    const int32_t* b = v.drawnCellBounds;
    EXPECT_TRUE(b[0] <= cx && cx <= b[2] && b[1] <= cy && cy <= b[3]);
    EXPECT_GT(b[0], 0);
    EXPECT_LT(b[2], 63);

    // A view that shows no cell has empty bounds.
    v.scrollTo(100000, 100000);
    bringUpToDate(&v);
    EXPECT_GT(b[0], b[2]);
}

TEST_F(DirtyRegionsTest, FlatCellsShareTheirTextureAxesAndStayWithinRange) {
    flushDirtyRegion();
    rebuildRotationCache(1);
    const RotationCellEntry& flat = rotationCells(1)[3 * 16 + 3];
    for (int16_t value : flat.axes)
        EXPECT_NE(std::abs(value), 512);
    EXPECT_EQ(std::memcmp(flat.axes, rotationCells(1)[7 * 16 + 9].axes, sizeof flat.axes), 0);
}

// A planar cell is one texture laid flat over it, so both triangles carry one axis: 1024 times the
// texel change per full-scale pixel across the screen, solved here from the cell's corners 0, 1, 3
// and their texels. A half measured elsewhere shows its ground turned and at another rate, and a
// decal's run stops short of the cell's edge. Flat and sloped cells, every orientation and rotation.
TEST_F(DirtyRegionsTest, BothHalvesOfAPlanarCellCarryTheTexturesAxis) {
    setHeight(9, 3, 40);
    setHeight(9, 4, 40); // cells (8, 3) and (9, 3) slope evenly across x
    setHeight(6, 8, 16);
    setHeight(5, 9, 24);
    setHeight(6, 9, 40); // cell (5, 8) slopes across both
    const int32_t planar[][2] = {{3, 3}, {8, 3}, {9, 3}, {5, 8}};
    // Corner k of a cell in orientation o is pinned to the texture's corner k + o.
    const int32_t texel[4][2] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
    for (int32_t o = 0; o < 4; ++o) {
        for (const auto& c : planar)
            cellAt(c[0], c[1])->tile = uint16_t((cellAt(c[0], c[1])->tile & ~0x30) | (o << 4));
        addDirtyRect(0, 0, 15, 11);
        flushDirtyRegion();
        for (int32_t r = 0; r < 4; ++r) {
            rebuildRotationCache(r);
            const int32_t to = (o + r) & 3; // the texture turns with the view
            for (const auto& c : planar) {
                SCOPED_TRACE("cell " + std::to_string(c[0]) + "," + std::to_string(c[1]) + " orientation " +
                             std::to_string(o) + " rotation " + std::to_string(r));
                double px[4], py[4];
                for (int32_t k = 0; k < 4; ++k) {
                    int32_t cx, cy, x, y;
                    cellCornerForRotation(r, c[0], c[1], k, &cx, &cy);
                    projectCornerPoint(r, c[0], c[1], cornerAt(cx, cy)->height, k, &x, &y);
                    px[k] = x, py[k] = y;
                }
                const double e1x = px[1] - px[0], e1y = py[1] - py[0], e3x = px[3] - px[0],
                             e3y = py[3] - py[0];
                const double det = e1x * e3y - e3x * e1y;
                double expected[2];
                for (int32_t i = 0; i < 2; ++i) {
                    const double t1 = texel[(1 + to) & 3][i] - texel[to][i];
                    const double t3 = texel[(3 + to) & 3][i] - texel[to][i];
                    expected[i] = 1024 * (t1 * e3y - t3 * e1y) / det;
                }
                const int16_t* axes = rotationCells(r)[c[1] * 16 + c[0]].axes;
                EXPECT_NEAR(axes[1], expected[0], 1);
                EXPECT_NEAR(axes[0], expected[0], 1);
                EXPECT_NEAR(axes[3], expected[1], 1);
                EXPECT_NEAR(axes[2], expected[1], 1);
            }
        }
    }
    // Flat, all four values are half a texel a pixel, kept below 512 by the flat-cell rule.
    for (int16_t value : rotationCells(2)[3 * 16 + 3].axes)
        EXPECT_EQ(std::abs(value), 511);
}

// Only what drawing derives changes when a copy of the world is drawn: the world hash leaves it out.
TEST_F(DirtyRegionsTest, ADrawnAndAnUndrawnWorldHashAlike) {
    setHeight(3, 3, 50);
    cellAt(4, 4)->flags |= kCellDecorated; // a decoration flag is shared
    const uint64_t undrawn = computeWorldHash();
    addDirtyRect(0, 0, 15, 11);
    flushDirtyRegion();
    cellAt(2, 2)->flags |= kCellHasDrawNodes;
    cellAt(2, 2)->content |= kCellSpecialTile;
    EXPECT_EQ(computeWorldHash(), undrawn);
    cellAt(4, 4)->flags &= uint8_t(~kCellDecorated);
    EXPECT_NE(computeWorldHash(), undrawn);
}

TEST_F(DirtyRegionsTest, AChangedWorldIsRedrawnWhole) {
    MapView& v = *mapViewOf(addMap(300, 400, 300));
    bringUpToDate(&v);
    v.fullRedraw = 0;
    ASSERT_EQ(v.reclassify, 0);
    g_mapViewHooks.draw = nullptr; // a drawn frame would use the marks up at once
    refreshAfterWorldChange();
    EXPECT_EQ(v.fullRedraw, 0) << "the world marks; the view draws at the frame";
    drawWorldMarks();
    EXPECT_EQ(v.fullRedraw, 1);
    EXPECT_EQ(v.reclassify, 1);
    EXPECT_TRUE(g_heightBox.set && g_lightBox.set);
    EXPECT_EQ(g_lightBox.x1, 15);
}

// The classification walks the vertex cache a run at a time and passes by the cells beyond the
// view's sides without reading them; every flag must still be the one the per-cell rule gives, taken
// here from the projection itself, over rough ground, in every rotation and zoom and at views that
// reach off the map.
TEST_F(DirtyRegionsTest, EveryCellIsClassifiedByTheCellRule) {
    createNewWorld(40, 30);
    uint32_t seed = 12345;
    for (int32_t cy = 0; cy <= 30; ++cy)
        for (int32_t cx = 0; cx <= 40; ++cx) {
            seed = seed * 1103515245u + 12345u;
            setHeight(cx, cy, int16_t(int32_t(seed >> 16) % 300 - 100));
        }
    addDirtyRect(0, 0, 39, 29);
    MapView& v = *mapViewOf(addMap(300, 260, 180));
    auto expected = [&](int32_t x, int32_t y) -> uint8_t {
        const int32_t s = 7 - v.zoom;
        int32_t X[4], Y[4];
        for (int32_t k = 0; k < 4; ++k) {
            int32_t cx, cy;
            cellCornerForRotation(v.rotation, x, y, k, &cx, &cy);
            projectMapCorner(v.rotation, cx, cy, cornerAt(cx, cy)->height, &X[k], &Y[k]);
            X[k] >>= s, Y[k] >>= s;
        }
        const int32_t left = X[3], right = X[1], top = std::min({Y[0], Y[1], Y[3]});
        const int32_t bottom = std::max({Y[1], Y[2], Y[3]});
        const int32_t vl = v.originX, vt = v.originY, vr = vl + v.width - 1, vb = vt + v.height - 1;
        if (right < vl - (290 >> s) || left > vr + (290 >> s) || top > vb + (360 >> s) ||
            bottom < vt - ((v.rotation == 2 ? 60 : 4) >> s))
            return kViewCellHidden;
        if (left >= vl && right <= vr && top >= vt && bottom <= vb) return kViewCellInside;
        if (right < vl || left > vr || bottom < vt || top > vb) return kViewCellObjectsOnly;
        return kViewCellClipped;
    };
    int32_t checked = 0, drawable = 0;
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t zoom = 2; zoom <= 7; ++zoom) {
            v.setRotation(r);
            v.setZoom(zoom);
            int32_t mx, my; // the map's middle on the screen at this zoom
            projectMapCorner(r, 20, 15, 0, &mx, &my);
            mx >>= 7 - zoom, my >>= 7 - zoom;
            const int32_t origins[][2] = {
                {mx - 130, my - 90}, {mx - 400, my - 300}, {mx + 90, my - 20}, {mx, my + 200}};
            for (const auto& o : origins) {
                v.scrollTo(o[0], o[1]);
                bringUpToDate(&v);
                int32_t seen[4];
                screenRectToCellRect(&v, v.originX, v.originY, v.originX + v.width - 1,
                                     v.originY + v.height - 1, seen);
                for (int32_t y = 0; y < 30; ++y)
                    for (int32_t x = 0; x < 40; ++x) {
                        const bool inSeen = x >= seen[0] && x <= seen[2] && y >= seen[1] && y <= seen[3];
                        const uint8_t want = inSeen ? expected(x, y) : uint8_t(kViewCellHidden);
                        ASSERT_EQ(+v.cellFlags[size_t(y) * 40 + x], +want)
                            << "cell " << x << "," << y << " rotation " << r << " zoom " << zoom << " origin "
                            << o[0];
                        ++checked, drawable += (want & kViewCellDrawable) != 0;
                    }
                // A changed cell alone is classified again by the same rule.
                v.addDirtyRect(11, 7, 17, 9);
                std::memset(v.cellFlags, 0, 40 * 30);
                classifyViewCells(&v);
                for (int32_t y = 7; y <= 9; ++y)
                    for (int32_t x = 11; x <= 17; ++x)
                        ASSERT_EQ(+v.cellFlags[size_t(y) * 40 + x], +expected(x, y))
                            << x << "," << y << " r " << r;
            }
        }
    EXPECT_GT(drawable, checked / 10); // the views did see the map
    EXPECT_LT(drawable, checked);
}
