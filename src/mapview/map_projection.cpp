#include "mapview/map_projection.h"

#include "mapview/cell_pictures.h"
#include "mapview/dirty_regions.h"
#include "world/map_grid.h"
#include "world/sim_math.h"
#include "world/terrain_heights.h"

#include <algorithm>

namespace {

// Corner offsets from a cell's map position, numbered round the cell from (x, y).
constexpr int32_t kCornerDX[4] = {0, 1, 1, 0};
constexpr int32_t kCornerDY[4] = {0, 0, 1, 1};

// Texture corners (u, v) of a cell's corners 0..3 by texture orientation: the points the rasteriser
// pins the texture to, so both triangles take theirs from this one table.
constexpr int32_t kCornerTexels[4][4][2] = {
    {{0, 0}, {64, 0}, {64, 64}, {0, 64}},
    {{64, 0}, {64, 64}, {0, 64}, {0, 0}},
    {{64, 64}, {0, 64}, {0, 0}, {64, 0}},
    {{0, 64}, {0, 0}, {64, 0}, {64, 64}},
};

// The texture's u axis on the screen for one triangle: the texture point on edge a-c at b's screen
// height, and b's offset from it, scaled by 16. cos(atan2(dv, du)) x 16 |(du, dv)| is exactly 16 du,
// so the values come from the offset itself and no library trigonometry enters the picture.
// a-c is the diagonal both triangles share, so a planar cell's two halves measure one axis.
void triangleAxis(const RotationVertex& a, const RotationVertex& b, const RotationVertex& c,
                  const int32_t* ta, const int32_t* tb, const int32_t* tc, double sign, int16_t* cosValue,
                  int16_t* sinValue) {
    const int32_t denominator = c.y - a.y;
    const double t = denominator == 0 ? 1.0 : double(b.y - a.y) / double(denominator);
    const double u = ta[0] + t * (tc[0] - ta[0]);
    const double v = ta[1] + t * (tc[1] - ta[1]);
    const double du = sign * (tb[0] - u), dv = sign * (tb[1] - v);
    auto limit = [](double value) { return int16_t(std::clamp(saturatingToInt32(value), -32767, 32767)); };
    *cosValue = limit(16.0 * du);
    *sinValue = limit(16.0 * dv);
}

// The values of flat cells by orientation, filled by the first flat cell of each and kept.
struct FlatAxes {
    bool known = false;
    int16_t axes[4] = {};
};
FlatAxes g_flatAxes[4];

} // namespace

void cellCornerForRotation(int32_t rotation, int32_t x, int32_t y, int32_t corner, int32_t* cx, int32_t* cy) {
    const int32_t k = (corner + rotation) & 3;
    *cx = x + kCornerDX[k];
    *cy = y + kCornerDY[k];
}

void projectMapCorner(int32_t rotation, int32_t cx, int32_t cy, int32_t height, int32_t* x, int32_t* y) {
    const int32_t w = g_mapWidth, h = g_mapHeight;
    switch (rotation & 3) {
    case 0:
        *x = 64 * (cx - cy);
        *y = 32 * (cx + cy) - 2 * height;
        break;
    case 1:
        *x = 64 * (cx + cy - w);
        *y = 32 * (w - cx + cy) - 2 * height;
        break;
    case 2:
        *x = 64 * (w - h - cx + cy);
        *y = 32 * (w + h - cx - cy) - 2 * height;
        break;
    default:
        *x = 64 * (h - cx - cy);
        *y = 32 * (h + cx - cy) - 2 * height;
        break;
    }
}

void projectCornerPoint(int32_t rotation, int32_t x, int32_t y, int32_t height, int32_t corner, int32_t* outX,
                        int32_t* outY) {
    int32_t cx, cy;
    cellCornerForRotation(rotation, x, y, corner, &cx, &cy);
    projectMapCorner(rotation, cx, cy, height, outX, outY);
}

void computeCellLight(int32_t x, int32_t y) {
    if (MapCell* cell = cellAt(x, y)) cell->light = uint8_t(cellLightFromHeights(x, y));
}

void computeCornerLight(int32_t x, int32_t y) {
    MapCell* cell = cellAt(x, y);
    if (!cell) return;
    const int32_t w = g_mapWidth, h = g_mapHeight;
    const bool inner = x >= 1 && x < w - 1 && y >= 1 && y < h - 1;
    bool uniform = true;
    for (int k = 0; k < 4; ++k) {
        const int32_t cx = x + kCornerDX[k], cy = y + kCornerDY[k];
        int32_t sum = 0, count = 0;
        for (int32_t dy = -1; dy <= 0; ++dy)
            for (int32_t dx = -1; dx <= 0; ++dx)
                if (const MapCell* around = cellAt(cx + dx, cy + dy)) {
                    sum += around->light;
                    ++count;
                }
        const int32_t light = inner ? sum >> 2 : (count ? sum / count : 0);
        if (MapCorner* corner = cornerAt(cx, cy)) corner->light = uint8_t(light);
        uniform = uniform && light == cell->light;
    }
    cell->flags =
        uniform ? uint8_t(cell->flags | kCellUniformLight) : uint8_t(cell->flags & ~kCellUniformLight);
}

void computeTileTextureAxes(int32_t x, int32_t y, int32_t rotation) {
    const MapCell* cell = cellAt(x, y);
    RotationVertex* vertices = rotationVertices(rotation);
    RotationCellEntry* cells = rotationCells(rotation);
    if (!cell || !vertices || !cells) return;
    RotationCellEntry& entry = cells[size_t(y) * g_mapWidth + x];
    const int32_t o = (((cell->tile >> 4) & 3) + rotation) & 3;
    const bool flat = cell->flags & kCellFlat;
    if (flat && g_flatAxes[o].known) {
        std::copy(g_flatAxes[o].axes, g_flatAxes[o].axes + 4, entry.axes);
        return;
    }
    const int32_t row = ((rotation & 1) ? g_mapHeight : g_mapWidth) + 1;
    const int32_t at = cellIndexRotated(x, y, rotation);
    const RotationVertex& p0 = vertices[at];
    const RotationVertex& p1 = vertices[at + 1];
    const RotationVertex& p2 = vertices[at + row + 1];
    const RotationVertex& p3 = vertices[at + row];
    const int32_t(&tex)[4][2] = kCornerTexels[o];
    triangleAxis(p0, p1, p2, tex[0], tex[1], tex[2], 1.0, &entry.axes[1], &entry.axes[3]);
    // The second triangle's tip is corner 3; its spans run from the diagonal leftwards, hence the sign.
    triangleAxis(p0, p3, p2, tex[0], tex[3], tex[2], -1.0, &entry.axes[0], &entry.axes[2]);
    if (!flat) return;
    for (int16_t& value : entry.axes) {
        if (value == -512) value = -511;
        if (value == 512) value = 511;
    }
    g_flatAxes[o].known = true;
    std::copy(entry.axes, entry.axes + 4, g_flatAxes[o].axes);
}
