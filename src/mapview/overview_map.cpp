/*
 * Draws the small radar maps into the back buffer and finds what the pointer is over on them.
 * drawOverviewMap looks up the radar control, takes its scale as 16.16 fixed point, works out a
 * clip box and paints in layers: terrain, then track, then either cities and view frame or
 * stations, label and trains. Hovering runs apart from drawing: overviewHover stores the hit and
 * marks screen areas dirty, and the next marker drawing reads that hit. The label is placed clear
 * of the station boxes gathered in the same pass, so stations have to be drawn before it.
 */
#include "mapview/overview_map.h"

#include "economy/economy_records.h"
#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/font.h"
#include "engine/image_set.h"
#include "engine/resource_cache.h"
#include "mapview/map_view.h"
#include "mapview/terrain_colours.h"
#include "railway/map_effects.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "ui/map_section.h"
#include "ui/screen_update.h"
#include "ui/window_manager.h"
#include "world/map_grid.h"
#include "world/terrain_tables.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

OverviewSwitches g_overviewSwitches;
uint32_t g_routeMapTrain = 0;

namespace {

// Its low five bits are 7, so each pixel moves 7 places on among the 32 noise entries: 0, 7, 14,
// 21, 28, 3 and so on. As 7 is odd, all 32 are used before the pattern repeats.
constexpr uint32_t kNoiseStep = 5719271u;
// Measured in screen pixels, unlike the track search, which measures in cells. A station exactly
// 20 pixels away still counts.
constexpr int32_t kStationHitPixels = 20;
constexpr int32_t kLabelWidth = 130, kLabelHeight = 14;
constexpr int32_t kSymbolHalf = 4; // a symbol's box reaches this far round its cell's pixel

struct HoverState {
    // Item 0 means nothing is hovered; otherwise it is a station id or kOverviewTrackItem, with
    // its cell.
    OverviewHit item{0, -1, -1};
    // Written by the marker drawing, so it lags behind the item until the next draw. A right edge
    // below the left one stands for no label.
    OverviewBox label{0, 0, -1, -1};
};
HoverState g_hover;
ImageSet* g_symbols = nullptr;
// The stations' boxes of the current marker drawing, which the label must not cover. Cleared at
// the start of each such pass.
std::vector<OverviewBox> g_symbolBoxes;

ImageSet* symbols() {
    // Loaded on first use and kept until releaseOverviewSymbols. After a failed load the pointer
    // stays null, so the next call tries again.
    if (!g_symbols) g_symbols = loadImageSet("statnsym.imb");
    return g_symbols;
}

bool overlaps(const OverviewBox& a, const OverviewBox& b) {
    // Edges belong to the boxes: 0..4 and 4..8 overlap, 0..4 and 5..8 do not.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool inside(const OverviewBox& inner, const OverviewBox& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

void putPixel(Bitmap* target, int32_t x, int32_t y, uint32_t colour) {
    // Pixels outside the bitmap are dropped. The signs are tested first, so the casts to unsigned
    // compare real positions.
    if (x < 0 || y < 0 || uint32_t(x) >= target->width || uint32_t(y) >= target->height) return;
    // The colour is a palette index on an eight-bit target and a 16-bit colour otherwise. Rows lie
    // width pixels apart in both cases.
    if (target->isEightBit())
        target->pixels[size_t(y) * target->width + size_t(x)] = uint8_t(colour);
    else
        reinterpret_cast<uint16_t*>(target->pixels)[size_t(y) * target->width + size_t(x)] = uint16_t(colour);
}

void fillBlock(Bitmap* target, const OverviewBox& box, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
               uint32_t colour) {
    // Both corners are included, so equal y values draw a line one pixel high. A block outside the
    // box ends up with crossed corners and the loops do not run.
    x0 = std::max(x0, box.left), y0 = std::max(y0, box.top);
    x1 = std::min(x1, box.right), y1 = std::min(y1, box.bottom);
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            putPixel(target, x, y, colour);
}

// The box a radar draws into: the control's box, cut by the drawing clip while it is on.
OverviewBox clipBoxOf(const OverviewScale& s) {
    // Right and bottom are the last pixels inside: left 10 and width 100 give right 109.
    OverviewBox b{s.left, s.top, s.left + s.width - 1, s.top + s.height - 1};
    if (g_clipToDrawRect) {
        b.left = std::max(b.left, g_drawRect.left);
        b.top = std::max(b.top, g_drawRect.top);
        b.right = std::min(b.right, g_drawRect.right);
        b.bottom = std::min(b.bottom, g_drawRect.bottom);
    }
    // Cut to the back buffer as well, since the terrain rows are written without a test for each
    // pixel. A control wholly outside leaves right below left, which drawOverviewMap checks for.
    b.right = std::min(b.right, int32_t(g_backBuffer.width) - 1);
    b.bottom = std::min(b.bottom, int32_t(g_backBuffer.height) - 1);
    b.left = std::max(b.left, 0), b.top = std::max(b.top, 0);
    return b;
}

void drawSymbol(Bitmap* target, const OverviewBox& box, int32_t n, int32_t x, int32_t y) {
    ImageSet* set = symbols();
    // Without the image set, or with a number outside it, nothing is drawn. That keeps the image
    // lookup within the set.
    if (!set || n < 0 || n >= set->imageCount) return;
    drawImage(ImageSet::image(set, uint32_t(n)), target, x - kSymbolHalf, y - kSymbolHalf, true, box.left,
              box.top, box.right, box.bottom, 16, 0, 1, kNoTint);
}

OverviewBox symbolBox(int32_t x, int32_t y) {
    // A box of 9 by 9 pixels: x = 50 gives 46..54.
    return {x - kSymbolHalf, y - kSymbolHalf, x + kSymbolHalf, y + kSymbolHalf};
}

// Up to twelve places next to the symbol, nearest first; the first inside the box and clear of every
// symbol wins, else the last one tried.
OverviewBox placeLabel(const OverviewBox& symbol, const OverviewBox& box) {
    const int32_t cx = (symbol.left + symbol.right) / 2, cy = (symbol.top + symbol.bottom) / 2;
    OverviewBox place{};
    for (int32_t i = 0; i < 12; ++i) {
        // Four sides are tried at gap 2, then at 18, then at 34. For a symbol at (100, 100) the
        // first place is below it: x 35..164, y 106..119.
        const int32_t ring = i / 4, side = i % 4, gap = 2 + ring * (kLabelHeight + 2);
        int32_t x = 0, y = 0;
        switch (side) {
        case 0: // below
            x = cx - kLabelWidth / 2, y = symbol.bottom + gap;
            break;
        case 1: // above
            x = cx - kLabelWidth / 2, y = symbol.top - gap - kLabelHeight;
            break;
        case 2: // right
            x = symbol.right + gap, y = cy - kLabelHeight / 2;
            break;
        default: // left
            x = symbol.left - gap - kLabelWidth, y = cy - kLabelHeight / 2;
            break;
        }
        place = {x, y, x + kLabelWidth - 1, y + kLabelHeight - 1};
        // Skipped as a result, but still kept in place as the possible fallback.
        if (!inside(place, box)) continue;
        bool clear = true;
        for (const OverviewBox& other : g_symbolBoxes)
            if (overlaps(place, other)) {
                clear = false;
                break;
            }
        if (clear) return place;
    }
    // No place was free, so this is the third ring's left side. It may cover symbols or reach past
    // the box, where the drawing cuts it off.
    return place;
}

void drawOverviewLabel(Bitmap* target, const OverviewBox& box, const OverviewBox& label, const char* text) {
    // The background is filled even when the font cannot be loaded; then the label is a plain
    // black box.
    fillBlock(target, box, label.left, label.top, label.right, label.bottom, packColor(0, 0, 0));
    if (Font* font = loadFont(1)) {
        Font::drawText(font, target, text, label.left + 2, label.top, kLabelWidth - 4, kLabelHeight, 0, 2, 0,
                       true, box.left, box.top, box.right, box.bottom, 0);
        // The font is loaded and given back on each call, so every successful loadFont needs this
        // release.
        releaseResource(font);
    }
}

int32_t distanceBetween(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    const double dx = double(ax - bx), dy = double(ay - by);
    // Cuts off the fraction: the distance from (0, 0) to (1, 1) is 1.
    return int32_t(std::sqrt(dx * dx + dy * dy));
}

// One row of the terrain image: a pixel takes the noise entry (k & 31) of its cell's type and light,
// whose start in the table `bases` holds for every cell the row crosses from `firstCell` on.
struct TerrainRow {
    const uint32_t* bases;
    int32_t firstCell, left, right;
    // Cell positions with 16 fraction bits: 98304 is one and a half cells.
    int64_t fx, stepX;
    uint32_t k;
    bool checkX;
    int64_t mapW;
};
template <typename Pixel, typename Entry>
void terrainRow(Pixel* line, const uint8_t* table, const TerrainRow& r, Pixel border) {
    // Pixel is the target's pixel type and Entry the noise table's; a 16-bit entry written to an
    // eight-bit pixel keeps its low byte. With checkX off the caller vouches that the whole row
    // lies on the map.
    int64_t fx = r.fx;
    uint32_t k = r.k;
    for (int32_t x = r.left; x <= r.right; ++x, fx += r.stepX, k += kNoiseStep) {
        // Guards the index below: bases holds on-map cells, so a pixel off the map would read
        // outside it.
        if (r.checkX && (fx < 0 || fx >= r.mapW)) {
            line[x] = border;
            continue;
        }
        Entry entry;
        // The cell is the whole part of fx. Its base selects a run of 32 entries for type and
        // light, and the low bits of k select one of them.
        std::memcpy(&entry,
                    table + size_t(r.bases[int32_t(fx >> 16) - r.firstCell] + (k & 31)) * sizeof entry,
                    sizeof entry);
        line[x] = Pixel(entry);
    }
}

} // namespace

OverviewScale OverviewScale::of(const RadarSectionControl* radar) {
    OverviewScale s{};
    s.left = radar->screenX();
    s.top = radar->screenY();
    s.width = radar->rec.width;
    s.height = radar->rec.height;
    // Rounded down, not toward zero, so origins left of or above the map move the right way: -0.5
    // becomes -32768.
    s.originX = int64_t(std::floor(double(radar->originX) * 65536.0));
    s.originY = int64_t(std::floor(double(radar->originY) * 65536.0));
    // The two scales run in opposite directions: sx and sy are pixels per cell, stepX and stepY
    // cells per pixel.
    s.sx = radar->xStep;
    s.sy = radar->yStep;
    s.stepX = radar->cellsPerPixelX;
    s.stepY = radar->cellsPerPixelY;
    return s;
}

void buildOverviewMapImage(Bitmap* target, const OverviewBox& box, const OverviewScale& s) {
    if (!target->pixels || box.right < box.left || box.bottom < box.top) return;
    const bool eight = target->isEightBit();
    const uint32_t border = eight ? g_blackIndex : 0;
    // Map limits in the same fixed point as the pixel positions. The 64 bits leave room for a
    // pixel offset multiplied by a step.
    const int64_t mapW = int64_t(g_mapWidth) << 16, mapH = int64_t(g_mapHeight) << 16;
    // Only a box reaching past the map tests every pixel.
    const int64_t fx0 = s.originX + int64_t(box.left - s.left) * s.stepX;
    const int64_t fx1 = s.originX + int64_t(box.right - s.left) * s.stepX;
    // Positions rise evenly from left to right, so testing both ends covers the whole row.
    const bool checkX = fx0 < 0 || fx1 >= mapW;
    // The cells a row crosses, and for each where its type and light begin in the noise table.
    const int32_t firstCell = int32_t(std::max<int64_t>(fx0, 0) >> 16);
    // Clamped to the map. If the box lies wholly beside the map, this falls below firstCell, bases
    // stays empty and checkX turns every pixel into border.
    const int32_t lastCell = int32_t(std::min<int64_t>(fx1, mapW - 1) >> 16);
    std::vector<uint32_t> bases(size_t(std::max(lastCell - firstCell + 1, 0)));
    int32_t entryBytes = 0;
    const uint8_t* table = terrainNoiseTable(&entryBytes);
    const TerrainTables& terrain = terrainTables();
    for (int32_t row = box.top; row <= box.bottom; ++row) {
        const int64_t fy = s.originY + int64_t(row - s.top) * s.stepY;
        uint8_t* line8 = target->pixels + size_t(row) * target->width;
        uint16_t* line16 = reinterpret_cast<uint16_t*>(target->pixels) + size_t(row) * target->width;
        if (fy < 0 || fy >= mapH || !table) {
            // Off the map the border; on it, without a noise table, colour 0.
            const uint32_t fill = fy < 0 || fy >= mapH ? border : 0;
            int64_t fx = fx0;
            for (int32_t x = box.left; x <= box.right; ++x, fx += s.stepX) {
                const uint32_t colour = checkX && (fx < 0 || fx >= mapW) ? border : fill;
                eight ? void(line8[x] = uint8_t(colour)) : void(line16[x] = uint16_t(colour));
            }
            continue;
        }
        const int32_t cy = int32_t(fy >> 16);
        const MapCell* cells = g_mapCells + size_t(cy) * size_t(g_mapWidth);
        // Corner rows are one longer than cell rows, hence the different stride. A cell takes its
        // light from the corner with its own x and y.
        const MapCorner* corners = g_mapCorners + size_t(cy) * size_t(g_mapWidth + 1);
        for (int32_t cx = firstCell; cx <= lastCell; ++cx) {
            // The tile number sits above the low six bits. Numbers beyond the tile table count as
            // base ground.
            const int32_t tile = cells[cx].tile >> 6;
            const int32_t type = tile < terrain.tileCount ? terrain.tileType[tile] : kBaseGroundType;
            // Capped, because a higher light would run into the entries of the next ground type.
            const int32_t light = std::min<int32_t>(corners[cx].light, kLightLevels - 1);
            // Entries are ordered by type, then light, then 32 noise values. Type 0 with light 3
            // starts at entry 96.
            bases[size_t(cx - firstCell)] = uint32_t(type * kLightLevels + light) * 32;
        }
        // Adding box.left times the step ties the noise to the screen column, not to the clip box,
        // so a partial redraw matches the pixels around it. The divisor is kept at 1 or more for
        // rows from 713 down.
        const uint32_t k = (uint32_t(row) * kNoiseStep) % uint32_t(std::max(713 - row, 1)) +
                           uint32_t(box.left) * kNoiseStep + 2173u;
        const TerrainRow r{bases.data(), firstCell, box.left, box.right, fx0, s.stepX, k, checkX, mapW};
        // Picks one of four versions of the row loop, so neither the pixel size nor the entry size
        // is tested for each pixel.
        if (eight)
            entryBytes == 2 ? terrainRow<uint8_t, uint16_t>(line8, table, r, uint8_t(border))
                            : terrainRow<uint8_t, uint8_t>(line8, table, r, uint8_t(border));
        else
            entryBytes == 2 ? terrainRow<uint16_t, uint16_t>(line16, table, r, uint16_t(border))
                            : terrainRow<uint16_t, uint8_t>(line16, table, r, uint16_t(border));
    }
}

void drawOverviewTrack(Bitmap* target, const OverviewBox& box, const OverviewScale& s, bool objectFlag) {
    // The cells drawn run from 1 to size - 2, leaving out the outermost ring, so a map under 3
    // cells either way has none.
    if (!target->pixels || g_mapWidth < 3 || g_mapHeight < 3 || s.sx == 0 || s.sy == 0) return;
    const int32_t x0 =
        std::max<int32_t>(1, int32_t((s.originX + int64_t(box.left - s.left) * s.stepX) >> 16) - 2);
    // The visible range is widened by two cells on each side, so rounding drops no cell at the
    // border; fillBlock cuts off the excess.
    const int32_t x1 = std::min<int32_t>(
        g_mapWidth - 2, int32_t((s.originX + int64_t(box.right - s.left) * s.stepX) >> 16) + 2);
    const int32_t y0 =
        std::max<int32_t>(1, int32_t((s.originY + int64_t(box.top - s.top) * s.stepY) >> 16) - 2);
    const int32_t y1 = std::min<int32_t>(
        g_mapHeight - 2, int32_t((s.originY + int64_t(box.bottom - s.top) * s.stepY) >> 16) + 2);
    // At one pixel per cell or less, with equal scales, a cell is a single pixel. Otherwise it
    // fills the space up to the next cell.
    const bool onePixel = s.sx <= 65536 && s.sx == s.sy;
    const Company* own = getCurrentCompany();
    const uint32_t ownId = own ? own->id : 0;
    const uint32_t black = packColor(0, 0, 0), red = packColor(31, 0, 0), darkRed = packColor(16, 0, 0),
                   pink = packColor(31, 16, 16), river = packColor(4, 10, 12), road = packColor(9, 9, 10),
                   effect = packColor(19, 23, 15);
    for (int32_t cy = y0; cy <= y1; ++cy) {
        // If a row starts at pixel 30 and the next at 33, the block covers 30..32. The max keeps
        // at least one pixel when two rows fall on the same one.
        const int32_t py0 = s.pixelY(cy), py1 = onePixel ? py0 : std::max(py0, s.pixelY(cy + 1) - 1);
        const MapCell* rowCells = g_mapCells + size_t(cy) * size_t(g_mapWidth);
        for (int32_t cx = x0; cx <= x1; ++cx) {
            const MapCell* cell = &rowCells[cx];
            uint32_t colour = 0;
            bool paint = false;
            // Track wins over everything else on the cell. A cell with the track bit but no piece
            // record falls through to the other cases.
            if (const TrackPiece* piece =
                    (cell->content & kCellTrack) ? getTrackPiece(cell->trackPiece) : nullptr) {
                const bool mine = piece->owner == ownId;
                // The mark comes before electrification and ownership when its switch is on.
                // Otherwise own track is black, or dark red when electrified, and that of others
                // red, or pink when electrified.
                if (g_overviewSwitches.markedTrack && (piece->flags & kTrackMarked))
                    colour = pink;
                else if (piece->flags & kTrackElectrified)
                    colour = mine ? darkRed : pink;
                else
                    colour = mine ? black : red;
                paint = true;
            } else if (objectFlag) {
                // With objectFlag set, rivers and roads are left out altogether, even on cells
                // without an effect.
                if (!mapEffectsOnCell(cx, cy).empty()) colour = effect, paint = true;
            } else if (cell->tile & kTileRiver) {
                colour = river, paint = true;
            } else if (cell->subtype & kCellRoad) {
                colour = road, paint = true;
            }
            if (!paint) continue;
            const int32_t px0 = s.pixelX(cx), px1 = onePixel ? px0 : std::max(px0, s.pixelX(cx + 1) - 1);
            fillBlock(target, box, px0, py0, px1, py1, colour);
        }
    }
}

void drawOverviewCities(Bitmap* target, const OverviewBox& box, const OverviewScale& s) {
    const uint32_t grey = packColor(26, 26, 26);
    // One pixel wider than the box, so a cross centred just outside still shows its inner arm;
    // fillBlock cuts off the rest.
    const OverviewBox wide{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
    for (int32_t n = 0; City* city = getNthCity(n); ++n) {
        const MapCell* centre = cellAt(city->x, city->y);
        // Leaves out cities whose centre cell is off the map or water.
        if (!centre || cellTerrainType(centre) == kWaterTerrainKind) continue;
        const int32_t x = s.pixelX(city->x), y = s.pixelY(city->y);
        if (x < wide.left || x > wide.right || y < wide.top || y > wide.bottom) continue;
        fillBlock(target, box, x - 2, y, x + 2, y, grey);
        fillBlock(target, box, x, y - 2, x, y + 2, grey);
    }
}

void drawOverviewViewFrame(Bitmap* target, const OverviewBox& box, RadarSectionControl* radar) {
    MapView* view = findMainMapView();
    int32_t xs[4], ys[4];
    // Without a main view, or when the radar gives no frame, the corner arrays are not used.
    if (!view || !radar->viewFrame(xs, ys)) return;
    const uint32_t white = packColor(31, 31, 31);
    const int32_t cw = box.right - box.left + 1, ch = box.bottom - box.top + 1;
    for (int32_t i = 0; i < 4; ++i) {
        // Wraps from corner 3 to corner 0, which closes the frame.
        const int32_t j = (i + 1) & 3;
        drawAntialiasedLine(target, xs[i], ys[i], xs[j], ys[j], white, true, box.left, box.top, cw, ch, true);
    }
    // The view's front (its lower screen edge) drawn twice more, shifted outward on the radar.
    static constexpr int32_t kShiftX[4] = {-1, 1, 1, -1}, kShiftY[4] = {-1, -1, 1, 1};
    // The edge between corners 2 and 3 is moved by the rotation's direction: for rotation 0 by
    // (-1, -1), then by (-2, -2), which makes that side thicker.
    const int32_t r = view->rotation & 3;
    for (int32_t k = 1; k <= 2; ++k)
        drawAntialiasedLine(target, xs[2] + k * kShiftX[r], ys[2] + k * kShiftY[r], xs[3] + k * kShiftX[r],
                            ys[3] + k * kShiftY[r], white, true, box.left, box.top, cw, ch, true);
}

void drawOverviewMarkers(Bitmap* target, const OverviewBox& box, const OverviewScale& s, uint32_t trainId,
                         bool drawTrains, uint32_t highlightTrain) {
    // Emptied even when no label follows, as the boxes belong to the pass that drew them.
    g_symbolBoxes.clear();
    Train* train = trainId ? getTrain(trainId) : nullptr;
    // Null without a train; the waypoints and stop numbers are then left out, while the stations
    // are still drawn.
    const std::vector<TrainRouteStop>* stops = train ? &trainStops(train) : nullptr;
    const Company* own = getCurrentCompany();
    const uint32_t ownId = own ? own->id : 0;
    // Waypoints, last first, numbered by their place among the waypoints.
    if (stops) {
        int32_t count = 0;
        for (const TrainRouteStop& stop : *stops)
            if (stop.flags & kStopWaypoint) ++count;
        // Counting down puts earlier waypoints on top of later ones. Three waypoints draw symbols
        // 69, 68 and 67; from the tenth on they share 76.
        int32_t n = count;
        for (auto it = stops->rbegin(); it != stops->rend(); ++it) {
            if (!(it->flags & kStopWaypoint)) continue;
            --n;
            drawSymbol(target, box, 67 + std::min(n, 9), s.pixelX(it->x), s.pixelY(it->y));
        }
    }
    // Stations in table order.
    for (int32_t n = 0; Station* station = getNthStation(n); ++n) {
        if (station->deleted) continue;
        const int32_t x = s.pixelX(int32_t(station->x)), y = s.pixelY(int32_t(station->y));
        g_symbolBoxes.push_back(symbolBox(x, y));
        // Symbols come in blocks of eleven, one plain and ten with a stop number: own stations
        // start at 0, others at 22, marked ones at 44, and hovering adds 11. Another company's
        // hovered station that is the third stop gets 22 + 11 + 3 = 36.
        int32_t symbol = station->owner == ownId ? 0 : 22;
        if (g_overviewSwitches.markedStations && (station->improvements & 0x80000000u)) symbol = 44;
        if (g_hover.item.item == int32_t(station->id)) symbol += 11;
        if (stops)
            for (int32_t i = int32_t(stops->size()) - 1; i >= 0; --i)
                if (!((*stops)[size_t(i)].flags & kStopWaypoint) &&
                    (*stops)[size_t(i)].station == station->id) {
                    // The number is the place in the whole route, waypoints included, and stops
                    // after the tenth share the last symbol. The search runs backward, so a
                    // station visited twice shows its later stop.
                    symbol += 1 + std::min(i, 9);
                    break;
                }
        drawSymbol(target, box, symbol, x, y);
    }
    // The hovered station's or track cell's label.
    g_hover.label = {0, 0, -1, -1};
    if (g_hover.item.item != 0) {
        const int32_t x = s.pixelX(g_hover.item.cellX), y = s.pixelY(g_hover.item.cellY);
        const char* text = "";
        // A track cell gets its own symbol. Its text stays empty, so a label place is worked out
        // but nothing is drawn there.
        if (g_hover.item.item == kOverviewTrackItem) {
            drawSymbol(target, box, 77, x, y);
        } else if (Station* station = getStation(uint32_t(g_hover.item.item))) {
            text = station->name;
        }
        g_hover.label = placeLabel(symbolBox(x, y), box);
        if (*text) drawOverviewLabel(target, box, g_hover.label, text);
    }
    if (!drawTrains) return;
    for (int32_t n = 0; Train* t = getNthTrain(n); ++n) {
        // The highlighted train is left for the end, so that no other train covers it.
        if (t->deleted || uint32_t(t->id) == highlightTrain) continue;
        if (!g_overviewSwitches.allTrains && uint32_t(t->owner) != ownId) continue;
        const TrainUnit* engine = getTrainCar(t->firstUnit);
        // A train without an engine record, or whose engine is not on the map, has no position to
        // draw.
        if (!engine || !engine->onMap) continue;
        // The heading picks one of eight pictures from 17 on: heading 2 asks for 19. The
        // highlighted train uses the eight from 9 on.
        drawSymbol(target, box, overviewTrainPicture(17 + (engine->heading & 7)), s.pixelX(engine->x),
                   s.pixelY(engine->y));
    }
    if (Train* t = highlightTrain ? getTrain(highlightTrain) : nullptr) {
        const TrainUnit* engine = getTrainCar(t->firstUnit);
        if (engine && engine->onMap)
            drawSymbol(target, box, overviewTrainPicture(9 + (engine->heading & 7)), s.pixelX(engine->x),
                       s.pixelY(engine->y));
    }
}

void drawOverviewMap(uint32_t controlId, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                     int32_t) {
    auto* radar = dynamic_cast<RadarSectionControl*>(findControlInAnyWindow(uint16_t(controlId)));
    // The cast gives null both for a missing control and for one that is not a radar.
    if (!radar || !g_backBuffer.pixels || !g_mapCells) return;
    const OverviewScale s = OverviewScale::of(radar);
    const OverviewBox box = clipBoxOf(s);
    if (box.right < box.left || box.bottom < box.top) return;
    buildOverviewMapImage(&g_backBuffer, box, s);
    // Map effects replace rivers and roads on the route map while marked track is switched on.
    drawOverviewTrack(&g_backBuffer, box, s, controlId == kRouteMapRadarId && g_overviewSwitches.markedTrack);
    // The main overview and the route map get their own top layers; a radar with another id shows
    // terrain and track alone.
    if (controlId == kMainOverviewMap) {
        drawOverviewCities(&g_backBuffer, box, s);
        drawOverviewViewFrame(&g_backBuffer, box, radar);
    } else if (controlId == kRouteMapRadarId) {
        drawOverviewMarkers(&g_backBuffer, box, s, g_routeMapTrain, true, g_routeMapTrain);
    }
}

void overviewHoverAt(uint32_t controlId, int32_t x, int32_t y) {
    auto* radar = dynamic_cast<RadarSectionControl*>(findControlInAnyWindow(uint16_t(controlId)));
    // Turns a position relative to the control into the screen position the hit test works with.
    if (radar) overviewHover(radar, radar->screenX() + x, radar->screenY() + y);
}

OverviewHit overviewHitTest(RadarSectionControl* radar, int32_t mouseX, int32_t mouseY) {
    const OverviewScale s = OverviewScale::of(radar);
    // On the route map a station in reach wins over track, even when the track is nearer to the
    // pointer.
    if (radar->rec.id == kRouteMapRadarId) {
        // Station markers are drawn here: the nearest station within reach of the pointer.
        int32_t best = kStationHitPixels + 1;
        OverviewHit hit{0, -1, -1};
        for (int32_t n = 0; Station* station = getNthStation(n); ++n) {
            if (station->deleted) continue;
            const int32_t d =
                distanceBetween(s.pixelX(int32_t(station->x)), s.pixelY(int32_t(station->y)), mouseX, mouseY);
            // The strict comparison keeps the earlier station in table order when two are equally
            // near.
            if (d < best) best = d, hit = {int32_t(station->id), int32_t(station->x), int32_t(station->y)};
        }
        if (hit.item != 0) return hit;
    }
    // The scale is tested here because the reach below divides by it.
    if (s.sx == 0 || s.sy == 0 || !g_mapCells) return {0, -1, -1};
    const int32_t px = int32_t((s.originX + int64_t(mouseX - s.left) * s.stepX) >> 16);
    const int32_t py = int32_t((s.originY + int64_t(mouseY - s.top) * s.stepY) >> 16);
    // Sixteen pixels expressed in cells: at two pixels per cell the reach is 8. Above sixteen
    // pixels per cell it is 0, and just the pointed cell is tested.
    const int32_t reach = int32_t(16.0 * 65536.0 / double(s.sx));
    int32_t best = 999;
    OverviewHit hit{0, -1, -1};
    for (int32_t y = py - reach; y <= py + reach; ++y)
        for (int32_t x = px - reach; x <= px + reach; ++x) {
            const MapCell* cell = cellAt(x, y);
            if (!cell || !(cell->content & kCellTrack) || cell->trackPiece == 0) continue;
            const int32_t d = distanceBetween(x, y, px, py);
            // The loops cover a square and this cuts it to a circle. Of equally near cells the
            // first one scanned wins, upper rows before lower ones.
            if (d <= reach && d < best) best = d, hit = {kOverviewTrackItem, x, y};
        }
    return hit;
}

void overviewHover(RadarSectionControl* radar, int32_t mouseX, int32_t mouseY) {
    const OverviewHit hit = overviewHitTest(radar, mouseX, mouseY);
    const OverviewHit old = g_hover.item;
    // The cell is compared too, because all track cells share one item number.
    if (hit.item != old.item || hit.cellX != old.cellX || hit.cellY != old.cellY) {
        const OverviewScale s = OverviewScale::of(radar);
        const int32_t l = s.left, t = s.top, r = s.left + s.width - 1, b = s.top + s.height - 1;
        // The old place must be redrawn to remove its label and the new one to show it. Both areas
        // are cut to the radar's own box.
        for (const OverviewHit& h : {old, hit}) {
            if (h.item == 0) continue;
            const int32_t x = s.pixelX(h.cellX), y = s.pixelY(h.cellY);
            const int32_t x0 = std::max(l, x - 140), x1 = std::min(r, x + 140);
            const int32_t y0 = std::max(t, y - 60), y1 = std::min(b, y + 60);
            if (x0 <= x1 && y0 <= y1) addScreenDirtyRect(x0, y0, x1, y1, false);
        }
        g_hover.item = hit;
    }
    // The control uses -1 for nothing hovered, where the stored hit uses 0.
    radar->hoveredItem = hit.item != 0 ? hit.item : -1;
}

OverviewHit overviewHovered() {
    return g_hover.item;
}

OverviewBox overviewLabelBox() {
    return g_hover.label;
}

void releaseOverviewSymbols() {
    if (g_symbols) releaseResource(g_symbols);
    // Set to null so that the next symbol drawn loads the set again and a second release does
    // nothing.
    g_symbols = nullptr;
}

void resetOverviewMap() {
    g_hover = HoverState{};
    g_symbolBoxes.clear();
    // Gives the loaded images back as well as clearing the state, so nothing stays held after a
    // reset.
    releaseOverviewSymbols();
    g_overviewSwitches = OverviewSwitches{};
    g_routeMapTrain = 0;
}
