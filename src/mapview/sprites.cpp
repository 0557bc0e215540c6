/*
 * Collects the map's pictures and words into one list per frame, puts them in back-to-front order
 * and paints them. Between beginSpriteFrame and endSpriteFrame the per-cell passes look up a
 * cell's records, turn positions into target pixels through g_mapFrame and append entries with
 * queueSprite. flushSpriteList reorders the entries, draws shadows, pictures and then text, and
 * notes which picture covered the pick pixel. Ending a frame only discards what is queued, so the
 * flush must come first. Sets found by namedSet and effectSet stay held across frames. The station
 * cargo boxes bypass the list and are painted straight onto the target.
 */
#include "mapview/sprites.h"

#include "economy/economy_records.h"
#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/image_set.h"
#include "engine/language.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "mapview/build_panels.h"
#include "mapview/cell_pictures.h"
#include "mapview/dirty_regions.h"
#include "mapview/map_camera.h"
#include "mapview/map_renderer.h"
#include "mapview/map_tools.h"
#include "mapview/map_view.h"
#include "mapview/record_pictures.h"
#include "mapview/terrain_colours.h"
#include "mapview/tool_overlay.h"
#include "mapview/view_list.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/cargo_types.h"
#include "railway/map_effects.h"
#include "railway/railway_records.h"
#include "railway/station.h"
#include "railway/track_laying.h"
#include "world/map_grid.h"
#include "world/production_table.h"
#include "world/rolling_stock.h"
#include "world/tables/track_shapes.h"
#include "world/terrain_heights.h"
#include "world/terrain_tables.h"
#include "world/world.h"
#include "world/world_tables.h"
#include <cmath>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

// Request and answer of a pick. Whoever asks sets active, the pixel and the marker value, and
// flushSpriteList fills in found, objectClass and id. Nothing here clears found, so it has to be
// reset before the next request.
MapPick g_mapPick;

namespace {

// Null outside a frame and when the allocation failed; only the first g_count entries are in use.
std::unique_ptr<SpriteEntry[]> g_list;
int32_t g_count = 0;

// Entries by cell, so each reordering looks only at the cells within reach of an entry instead of
// the whole list. Positions are patched as entries change places.
class CellBuckets {
  public:
    // Sorting by key makes the slots of one cell a contiguous run, which a binary search can find.
    CellBuckets(const SpriteEntry* entries, int32_t count) {
        order_.reserve(size_t(count));
        for (int32_t i = 0; i < count; ++i)
            order_.push_back({key(entries[i].cellX, entries[i].cellY), i});
        std::sort(order_.begin(), order_.end());
    }
    // Calls fn(position) for every entry of the cells within Manhattan distance 2 of (x, y).
    template <typename Fn> void forNear(int32_t x, int32_t y, Fn&& fn) const {
        // The column range narrows as the row moves away from the centre: rows of 1, 3, 5, 3 and 1
        // cells, 13 in all.
        for (int32_t dy = -2; dy <= 2; ++dy)
            for (int32_t dx = -2 + std::abs(dy); dx <= 2 - std::abs(dy); ++dx) {
                const int32_t cx = x + dx, cy = y + dy;
                // Both coordinates must fit 16 bits, or key() would mix one into the other's half
                // and find a foreign cell.
                if (cx < 0 || cy < 0 || cx > 0xFFFF || cy > 0xFFFF) continue;
                const uint32_t k = key(cx, cy);
                // INT32_MIN sorts before every real position, so the search lands on the first
                // slot of the cell.
                auto it = std::lower_bound(order_.begin(), order_.end(), Slot{k, INT32_MIN});
                for (; it != order_.end() && it->key == k; ++it)
                    fn(it->position);
            }
    }
    // Entries at positions a and b changed places.
    void swapped(const SpriteEntry* entries, int32_t a, int32_t b) {
        // entries[a] now holds what was at b, and the other way round.
        patch(key(entries[a].cellX, entries[a].cellY), b, a);
        // When both entries lie on the same cell, the first patch leaves two slots reading a, and
        // this one turns one of them into b. The run again holds exactly a and b.
        patch(key(entries[b].cellX, entries[b].cellY), a, b);
    }

  private:
    struct Slot {
        uint32_t key;
        int32_t position;
        bool operator<(const Slot& o) const { return key != o.key ? key < o.key : position < o.position; }
    };
    // Row in the high half, column in the low: cell (3, 2) gives 0x00020003.
    static uint32_t key(int32_t x, int32_t y) { return (uint32_t(y) << 16) | uint32_t(x); }
    // Only the position changes, never the key, so the runs stay findable. Positions inside a run
    // may end up out of order, which is why callers must not rely on the order in which forNear
    // visits them.
    void patch(uint32_t k, int32_t from, int32_t to) {
        auto it = std::lower_bound(order_.begin(), order_.end(), Slot{k, INT32_MIN});
        for (; it != order_.end() && it->key == k; ++it)
            if (it->position == from) {
                it->position = to;
                return;
            }
    }
    std::vector<Slot> order_;
};

// Compares the depth of two cells for a view rotation: x + y or y - x, growing or falling towards
// the viewer. Equal depth counts as in front, so a car on a building's own cell qualifies. In
// rotation 0, cell (5, 4) is in front of (4, 4) because 9 >= 8.
bool inFrontOf(const SpriteEntry& j, const SpriteEntry& i, int32_t rotation) {
    const int32_t jx = j.cellX, jy = j.cellY, ix = i.cellX, iy = i.cellY;
    switch (rotation & 3) {
    case 0:
        return jx + jy >= ix + iy;
    case 1:
        return jy - jx >= iy - ix;
    case 2:
        return jx + jy <= ix + iy;
    default:
        return jy - jx <= iy - ix;
    }
}

// The texts are strdup copies owned by the list. Clearing the pointer lets the same entries pass
// through here twice without a double free.
void freeTexts(SpriteEntry* entries, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (entries[i].text) {
            std::free(entries[i].text);
            entries[i].text = nullptr;
        }
}

// Rows are taken as width pixels apart, with one byte or two per pixel. There is no bounds check,
// so callers test the point first.
uint32_t readPixel(const Bitmap* target, int32_t x, int32_t y) {
    const size_t at = size_t(y) * target->width + size_t(x);
    return target->isEightBit() ? target->pixels[at] : reinterpret_cast<const uint16_t*>(target->pixels)[at];
}
void writePixel(Bitmap* target, int32_t x, int32_t y, uint32_t value) {
    const size_t at = size_t(y) * target->width + size_t(x);
    if (target->isEightBit())
        target->pixels[at] = uint8_t(value);
    else
        reinterpret_cast<uint16_t*>(target->pixels)[at] = uint16_t(value);
}

// ---- Points on the screen ----

// Target pixel of a full-scale point.
void toScreen(int32_t X, int32_t Y, int32_t* sx, int32_t* sy) {
    // Full-scale coordinates are halved once per shift step before the offset is added: X = 640 at
    // shift 2 with offsetX 10 gives 170.
    const MapFrame& f = g_mapFrame;
    *sx = (X >> f.shift) + f.offsetX;
    *sy = (Y >> f.shift) + f.offsetY;
}
// Full-scale corner 0 (the top of the drawn tile) of a cell.
void cornerZero(int32_t x, int32_t y, int32_t* X, int32_t* Y) {
    const MapFrame& f = g_mapFrame;
    // The vertices are stored in rotated order, so the map cell has to go through cellIndexRotated
    // first.
    const RotationVertex& v = f.vertices[cellIndexRotated(x, y, f.rotation)];
    *X = v.x, *Y = v.y;
}
void cellPoint(int32_t x, int32_t y, int32_t u, int32_t v, int32_t* X, int32_t* Y) {
    cellPointOnMap(g_mapFrame.rotation, x, y, u, v, X, Y);
}

// Returns the set only if it can supply that picture, so one null test covers both a set that is
// not there and an index past its end.
ImageSet* usableSet(ImageSet* set, int32_t image) {
    return set && image >= 0 && image < set->imageCount ? set : nullptr;
}

// ---- Map effects ----

// The effect image sets by image-set number, loaded on first use and held until the map view's
// pictures are released.
ImageSet* g_effectSets[kMapEffectSets] = {};
bool g_effectSetTried[kMapEffectSets] = {};

// The tried flag is set before the lookup, so a set the pack lacks costs one search and then stays
// null. releaseSpriteImages clears the flag again.
ImageSet* effectSet(int32_t number) {
    if (number < 0 || number >= kMapEffectSets) return nullptr;
    if (!g_effectSetTried[number]) {
        g_effectSetTried[number] = true;
        const char* name = mapEffectSetName(number);
        if (name && packItemExists(name)) g_effectSets[number] = loadImageSet(name);
    }
    return g_effectSets[number];
}

// Sparks flare white-yellow and cool through orange to a dull red as they run through their pictures;
// the tint is taken by the effect's phase, its last colour holding past the table.
constexpr uint8_t kSparkTint[8][3] = {{31, 31, 24}, {31, 30, 16}, {31, 27, 8}, {31, 22, 4},
                                      {31, 16, 2},  {28, 11, 0},  {24, 6, 0},  {18, 3, 0}};
// Only effects of kind 2 are tinted. Frames past 7 keep the last row of the table.
uint32_t effectTint(const MapEffect& e) {
    if (e.kind != 2) return kNoTint;
    const uint8_t* c = kSparkTint[std::min<int32_t>(e.frame, 7)];
    return packColor(c[0], c[1], c[2]);
}

void queueCellEffects(int32_t x, int32_t y) {
    const MapFrame& f = g_mapFrame;
    for (uint32_t id : mapEffectsOnCell(x, y)) {
        const MapEffect* e = findMapEffect(id);
        if (!e) continue;
        ImageSet* set = usableSet(effectSet(e->imageSet), e->frame);
        if (!set) continue;
        int32_t X, Y, sx, sy;
        // Sub-cell positions run from 0 to 63, so larger values are held at the cell's edge.
        cellPoint(x, y, std::min<int32_t>(e->drawX, 63), std::min<int32_t>(e->drawY, 63), &X, &Y);
        // Height lifts the picture by half its value before zooming: drawZ 20 raises it 10
        // full-scale pixels.
        toScreen(X, Y - e->drawZ / 2, &sx, &sy);
        // An effect animates in its own phase, not with the engine's counter.
        queueSprite(kSpriteImage, nullptr, nullptr, 0, e->frame, e->frame, sx, sy,
                    uint8_t(f.detail.spritePalette), set, 0, x, y, 2, 0, kSpriteEffect, id, effectTint(*e));
    }
}

// The map's own sprite sets, loaded on first use and held until the map view's pictures are released.
struct NamedSet {
    std::string name;
    ImageSet* set = nullptr;
};
std::vector<NamedSet> g_namedSets;

// A linear search by name. A name the pack lacks is remembered with a null set, so it is not
// looked up on every frame. The returned pointer is unaffected when the vector grows, since only
// the holders move.
ImageSet* namedSet(const char* name) {
    for (const NamedSet& n : g_namedSets)
        if (n.name == name) return n.set;
    NamedSet n{name, nullptr};
    if (packItemExists(name)) n.set = loadImageSet(name);
    g_namedSets.push_back(n);
    return n.set;
}

// Track direction steps, clockwise from north.
constexpr int32_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

bool raisedCell(const MapCell* cell) {
    return cell && ((cell->content & kCellRaised) || (cell->subtype & kCellRaisedCrossing));
}

// Null unless the cell names a piece, the table exists and the record is live, so callers need
// only this one test.
const TrackPiece* livePiece(const MapCell* cell) {
    return cell && cell->trackPiece && g_trackPieceTable && isLiveRecord(g_trackPieceTable, cell->trackPiece)
               ? getTrackPiece(cell->trackPiece)
               : nullptr;
}

// ---- Ownership flags ----

// The flag of company `owner` at full-scale point (X, Y) of the flagged object, unless word 22 of
// the options hides the player's own company.
void queueFlag(uint32_t owner, int32_t X, int32_t Y, int32_t cellX, int32_t cellY, uint32_t id) {
    const MapFrame& f = g_mapFrame;
    if (owner == 0 || f.detail.ownershipFlags == 0 || !g_companyTable || !isLiveRecord(g_companyTable, owner))
        return;
    // With the setting at 1 the current company's own flags are left out; other nonzero values let
    // every owner through.
    if (f.detail.ownershipFlags == 1 && int32_t(owner) == g_currentCompanyId) return;
    const int32_t logo = getCompany(owner)->logo;
    ImageSet* set = usableSet(namedSet(kFlagSetName), logo);
    if (!set) return;
    int32_t sx, sy;
    toScreen(X - 19, Y, &sx, &sy);
    // Depth key 1 is the smallest that takes part in the reordering, so a flag moves behind any
    // keyed neighbour in the list and is painted over it. The logo number doubles as the picture
    // index.
    queueSprite(kSpriteImage, nullptr, nullptr, 0, uint8_t(logo), g_animationTick, sx, sy, 16, set, 0, cellX,
                cellY, 1, 0, kSpriteLabel, id, kNoTint);
}

// ---- Buildings ----

constexpr uint8_t kPreviewPalette[8] = {16, 33, 34, 32, 1, 2, 5, 11};
// Steps along a large station's platform, by rotation and orientation.
constexpr int8_t kPlatformStep[4][4][2] = {
    {{-1, 0}, {0, -1}, {-1, 0}, {0, -1}},
    {{1, 0}, {0, -1}, {1, 0}, {0, -1}},
    {{1, 0}, {0, 1}, {1, 0}, {0, 1}},
    {{-1, 0}, {0, 1}, {-1, 0}, {0, 1}},
};
constexpr int32_t kLargeStationFirst = 16, kLargeStationLast = 23;

// Image of a building row in its set: the rows sharing a code are the orientations of one set.
int32_t buildingImage(int32_t row) {
    // Counts the rows directly before this one with the same code. If rows 10, 11 and 12 share a
    // code, row 12 uses picture 2. It relies on such rows being adjacent in the table. Kind 0
    // always uses picture 0.
    if (!isBuildingTypeRow(row) || kBuildingTypes[size_t(row)].kind == 0) return 0;
    int32_t n = 0;
    for (int32_t other = row - 1; other >= 0 && std::strncmp(kBuildingTypes[size_t(other)].code,
                                                             kBuildingTypes[size_t(row)].code, 6) == 0;
         --other)
        ++n;
    return n;
}

void queueBuilding(const Building* b, int32_t x, int32_t y, uint32_t id) {
    const MapFrame& f = g_mapFrame;
    if (!isBuildingTypeRow(b->typeRow)) return;
    ImageSet* set = buildingImageSet(b, f.rotation);
    if (!set) return;
    // The catchment highlight is the tool overlay's, kept by building id (ghosts have none).
    const uint8_t highlight = id != 0 ? catchmentHighlight(id) : 0;
    const uint8_t palette = highlight != 0 ? highlight : kPreviewPalette[std::min<uint32_t>(b->preview, 7)];
    // The position shifts the animation phase, so equal buildings on neighbouring cells are not in
    // step. Cell (3, 2) runs 8 * (3 + 8) = 88 ticks ahead of cell (0, 0).
    const uint32_t state = g_animationTick + 8u * uint32_t(x + 4 * y);
    int32_t X, Y, sx, sy;
    cornerZero(x, y, &X, &Y);
    toScreen(X, Y + 32, &sx, &sy);
    const int32_t row = b->typeRow;
    if (row >= kLargeStationFirst && row <= kLargeStationLast && set->imageCount >= 2) {
        // Two consecutive rows share an orientation: 16 and 17 give 0, 22 and 23 give 3.
        const int32_t orientation = (row - kLargeStationFirst) / 2;
        // All pieces are drawn at the same screen point, but each is filed under its own cell, so
        // depth sorting can place a car between them. For row 18 in rotation 0 the step is (0,
        // -1), and the pieces belong to y, y - 1, y - 2 and y - 3.
        const int8_t* step = kPlatformStep[f.rotation][orientation];
        // A piece without a picture in the set is left out.
        for (int32_t k = 0; k < std::min<int32_t>(4, int32_t(set->imageCount)); ++k)
            queueSprite(kSpriteImage, nullptr, nullptr, 0, uint8_t(k), state, sx, sy, palette, set, 1,
                        x + k * step[0], y + k * step[1], 0, 0, kSpriteBuilding, id, kNoTint);
        return;
    }
    const int32_t image = buildingImage(row);
    if (!usableSet(set, image)) return;
    queueSprite(kSpriteImage, nullptr, nullptr, 0, uint8_t(image), state, sx, sy, palette, set, 1, x, y, 0, 0,
                kSpriteBuilding, id, kNoTint);
}

// The flag over an owned building: another company's, or every company's with word 22 at 2.
void queueBuildingFlag(const Building* b, int32_t x, int32_t y) {
    const MapFrame& f = g_mapFrame;
    if (b->owner == 0 || f.detail.ownershipFlags == 0 || !isBuildingTypeRow(b->typeRow)) return;
    if (f.detail.ownershipFlags != 2 && int32_t(b->owner) == g_currentCompanyId) return;
    int32_t X, Y;
    cornerZero(x, y, &X, &Y);
    // The building's drawHeight is added to the lift, so the flag clears tall buildings too.
    queueFlag(b->owner, X, Y - 69 - int32_t(kBuildingTypes[size_t(b->typeRow)].drawHeight), x, y, b->id);
}

// ---- Train cars ----

// How far a car's picture sits below its track point, by its heading on the screen (full-scale).
constexpr int32_t kCarLowering[8] = {0, 3, 4, 5, 0, 3, 4, 5};

struct CarOnCell {
    const TrainUnit* unit;
    uint32_t key;
};

void queueCar(const TrainUnit* u, uint32_t key, int32_t x, int32_t y) {
    const MapFrame& f = g_mapFrame;
    // Each view rotation turns the map by two of the eight headings. Heading 3 in rotation 1
    // becomes screen heading 1, and the sets start one heading earlier, so picture 2 is taken.
    const int32_t screenHeading = (int32_t(u->heading) - 2 * f.rotation) & 7;
    const int32_t image = (screenHeading + 1) & 7;
    ImageSet* set = usableSet(carImageSet(u->carType, f.rotation), image);
    if (!set) return;
    int32_t X, Y, sx, sy;
    carPicturePoint(u, x, y, f.rotation, f.shift, &X, &Y);
    toScreen(X, Y, &sx, &sy);
    // The key comes from carDepthKey by way of queueCellObjects and places the car between the
    // near and far parts of raised or double track.
    queueSprite(kSpriteImage, nullptr, nullptr, 0, uint8_t(image), u->frame, sx, sy, 16, set, 1, x, y, key, 0,
                kSpriteCar, u->id, kNoTint);
}

// ---- Cities ----

// The city's marker byte (its kind): open districts (1) show only in the map editor, and an
// ordinary city (0) standing on water shows nothing.
void queueCityLabel(const City* city, int32_t x, int32_t y) {
    const MapFrame& f = g_mapFrame;
    if (city->kind == 1 && !g_mapEditorMode) return;
    const MapCell* cell = cellAt(x, y);
    if (city->kind == 0 && cell && cellTerrainType(cell) == kWaterType) return;
    int32_t X, Y, sx, sy;
    cornerZero(x, y, &X, &Y);
    if (g_mapEditorMode)
        if (ImageSet* set = usableSet(namedSet(cityMarkerSetName(f.rotation)),
                                      std::min<int32_t>(city->kind, kCityMarkerImages - 1))) {
            toScreen(X, Y, &sx, &sy);
            queueSprite(kSpriteImage, nullptr, nullptr, 0,
                        uint8_t(std::min<int32_t>(city->kind, kCityMarkerImages - 1)), g_animationTick, sx,
                        sy, 16, set, 0, x, y, 0, 0, kSpriteCityMarker, city->id, kNoTint);
        }
    if (!f.view || !f.view->labelFont) return;
    toScreen(X, Y - 20, &sx, &sy);
    // The record's name may fill its field without a terminator; the extra zeroed byte supplies
    // one.
    char name[sizeof city->name + 1] = {};
    std::memcpy(name, city->name, sizeof city->name);
    // The city the station tool is placing for, or the selected station's, stands out.
    bool chosen = g_mapTool.currentTool == ToolStation && g_highlightedCity == int32_t(city->id);
    if (g_selectedStationId > 0 && g_stationTable &&
        isLiveRecord(g_stationTable, uint32_t(g_selectedStationId)))
        chosen = chosen || getStation(uint32_t(g_selectedStationId))->city == city->id;
    queueSprite(kSpriteText, f.view->labelFont, name, chosen ? 6 : 4, 0, g_animationTick, sx, sy, 16, nullptr,
                0, x, y, 0, 0, kSpriteLabel, city->id, kNoTint);
}

// ---- Decorations ----

// Sixteen sub-cell slots spread over the cell (map-relative, so they turn with the map), and the
// slots each side bars when its neighbour carries nothing: bit s of the mask bars slot s.
constexpr int8_t kDecorationSlots[16][2] = {
    {8, 8},  {24, 6},  {40, 8},  {56, 8},  {6, 24}, {22, 22}, {40, 24}, {56, 24},
    {8, 40}, {24, 40}, {42, 40}, {56, 42}, {8, 56}, {24, 56}, {40, 56}, {56, 56},
};
constexpr uint16_t kSideBars[4] = {
    0x1111, // left (x - 1): the slots of the first column
    0x000F, // above (y - 1): the first row
    0x8888, // right (x + 1): the last column
    0xF000, // below (y + 1): the last row
};
// Kind 13 (town yards): one item at a point by subtype.
constexpr int8_t kYardPoints[4][2] = {{20, 20}, {44, 20}, {44, 44}, {20, 44}};

// Moves the palette away from the neutral 16 by a fraction of the light's own distance from 16,
// the fraction depending on the rotation. Light 28 gives 16 + 12 / 3 = 20 in rotation 0 and 16 +
// 12 / 6 = 18 in rotation 2.
int8_t objectPalette(int32_t light, int32_t rotation) {
    static constexpr int32_t kDivisor[4] = {3, 4, 6, 5};
    return int8_t(std::clamp(16 + (light - 16) / kDivisor[rotation & 3], 0, 31));
}

// ---- Cargo labels (the overview tool's cargo-label mode) ----

std::string cargoLabelName(int32_t cargo, bool shortForm) {
    const char* name = getText(shortForm ? cargoShortNameText(cargo) : cargoNameText(cargo));
    return name ? name : "";
}

// The cargo highlighted in the overview's filter stands out underlined wherever a label lists it.
const char* cargoLineOpening(int32_t cargo) {
    // Leaves a brace open that the line's "}\n" has to close.
    return (overviewCargoFlags(cargo) & 2) ? "{[u1]" : "{";
}

void appendCargoLine(std::string& text, int32_t cargo, bool shortForm, const char* extra) {
    char line[160];
    std::snprintf(line, sizeof line, "%s%s%s%s}\n", cargoLineOpening(cargo), "[C10]",
                  cargoLabelName(cargo, shortForm).c_str(), extra);
    text += line;
}

void queueCargoLabel(const std::string& text, int32_t x, int32_t y, uint32_t id) {
    const MapFrame& f = g_mapFrame;
    if (text.empty() || !f.view || !f.view->trackLabelFont) return;
    int32_t X, Y, sx, sy;
    cornerZero(x, y, &X, &Y);
    toScreen(X, Y, &sx, &sy);
    queueSprite(kSpriteText, f.view->trackLabelFont, text.c_str(), 0, 0, g_animationTick, sx, sy, 16, nullptr,
                0, x, y, 0, 0, kSpriteLabel, id, kNoTint);
}

// What an industry takes (with its stock) and makes this year, one line a cargo.
void queueIndustryLabel(const Building* b, int32_t x, int32_t y) {
    if (b->kind == 0) return;
    // Views zoomed out below 4 get the short cargo names.
    const bool shortForm = g_mapFrame.view && g_mapFrame.view->zoom < 4;
    const ProductionEntry& entry = productionEntry(b->kind);
    std::string text;
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t cargo = entry.accepted[i];
        if (!isCargoTypeRow(cargo)) continue;
        char stock[32] = "";
        // Less than one whole unit in stock shows no amount.
        if (b->inputStock[i] >= 1.0f) std::snprintf(stock, sizeof stock, " (%d) ", int32_t(b->inputStock[i]));
        appendCargoLine(text, cargo, shortForm, stock);
    }
    const int32_t year = g_gameState.date.year;
    int32_t previous = -1;
    for (const ProductionSlot& slot : entry.slots) {
        if (!isProductionSlotActive(slot, year) || !isCargoTypeRow(slot.outputCargo)) continue;
        // Drops only a repeat that directly follows among the slots that passed the tests above,
        // so outputs A, A, B, A are listed as A, B, A.
        if (slot.outputCargo == previous) continue;
        previous = slot.outputCargo;
        // A converter turns each delivery into so many units; a raw producer has no factor.
        char made[64];
        if (!slot.raw && slot.rate > 0.0f) {
            if (slot.rate <= 0.9f)
                std::snprintf(made, sizeof made, " x %.1f", double(slot.rate));
            else
                std::snprintf(made, sizeof made, " x %d", int32_t(slot.rate));
            appendCargoLine(text, slot.outputCargo, shortForm, made);
        } else {
            std::snprintf(made, sizeof made, "(%s)", cargoLabelName(slot.outputCargo, shortForm).c_str());
            char line[160];
            std::snprintf(line, sizeof line, "%s%s%s%s}\n", cargoLineOpening(slot.outputCargo), "[C10]", made,
                          "");
            text += line;
        }
    }
    queueCargoLabel(text, x, y, b->id);
}

// What the station's town still wants this year, when it has a town at all.
void queueStationDemandLabel(const Station* st, int32_t x, int32_t y) {
    if (!st->townDemandSmall && !st->townDemandLarge) return;
    const bool shortForm = g_mapFrame.view && g_mapFrame.view->zoom < 4;
    const int32_t year = g_gameState.date.year;
    std::string text;
    // A cargo is listed up to and including its last year for small towns; a station with the
    // large-town flag also lists it up to its large-town year.
    for (int32_t c = 0; c < kCargoTypeRows; ++c) {
        if (!isCargoInUse(c)) continue;
        const CargoType& t = g_cargoTypes[c];
        if (year <= t.lastYearSmallTown || (st->townDemandLarge && year <= t.lastYearLargeTown))
            appendCargoLine(text, c, shortForm, "");
    }
    queueCargoLabel(text, x, y, st->id);
}

} // namespace

// Turns a sub-cell position into a full-scale point. A cell flagged as a raised crossing takes the
// height of its raised track; other cells, and cells off the map, take the ground.
void cellPointOnMap(int32_t rotation, int32_t x, int32_t y, int32_t u, int32_t v, int32_t* X, int32_t* Y) {
    const MapCell* cell = cellAt(x, y);
    if (cell && (cell->subtype & kCellRaisedCrossing))
        raisedTrackPoint(rotation, x, y, u, v, true, X, Y);
    else
        cellPointForRotation(rotation, cellIndexRotated(x, y, rotation), u, v, X, Y);
}

// The full-scale point at which a car is drawn: its track point, lowered by up to 5 according to
// the screen heading, plus one more at shift 1. The sub-cell position is clamped to 0..63 first.
void carPicturePoint(const TrainUnit* u, int32_t x, int32_t y, int32_t rotation, int32_t shift, int32_t* X,
                     int32_t* Y) {
    const int32_t screenHeading = (int32_t(u->heading) - 2 * rotation) & 7;
    cellPointOnMap(rotation, x, y, std::clamp(int32_t(u->posX), 0, 63), std::clamp(int32_t(u->posY), 0, 63),
                   X, Y);
    *Y += kCarLowering[screenHeading] + (shift == 1 ? 1 : 0);
}

// ---- The list ----

void beginSpriteFrame() {
    // Drops a list left over from a frame that was not ended, together with its texts.
    endSpriteFrame();
    // A failed allocation leaves the list null. queueSprite then ignores its calls, and
    // spriteListAllocated lets the caller find out.
    g_list.reset(new (std::nothrow) SpriteEntry[kSpriteListCapacity]);
    g_count = 0;
}

void endSpriteFrame() {
    if (g_list) freeTexts(g_list.get(), g_count);
    g_list.reset();
    g_count = 0;
}

bool spriteListAllocated() {
    return g_list != nullptr;
}
int32_t queuedSpriteCount() {
    return g_count;
}
const SpriteEntry* queuedSprites() {
    return g_list.get();
}

// Appends one entry, copying the text but keeping font and image set as plain pointers, so both
// must stay loaded until the flush. Depth key 0 leaves the entry out of the reordering by key. An
// x or y outside the 16-bit range is held at its limit instead of wrapping round to the other side
// of the screen.
void queueSprite(uint8_t kind, Font* font, const char* text, uint8_t textColour, uint8_t image,
                 uint32_t drawState, int32_t x, int32_t y, uint8_t palette, ImageSet* imageSet,
                 uint8_t shadow, int32_t cellX, int32_t cellY, uint32_t depthKey, uint8_t mode,
                 uint8_t objectClass, uint32_t id, uint32_t tint) {
    if (!g_list) return;
    // A full list is painted at once and started again. Entries on either side of such a flush are
    // not sorted against each other.
    if (g_count >= kSpriteListCapacity) flushSpriteList();
    SpriteEntry& e = g_list[size_t(g_count)];
    e = SpriteEntry{};
    e.x = int16_t(std::clamp(x, -32768, 32767));
    e.y = int16_t(std::clamp(y, -32768, 32767));
    e.kind = kind;
    e.text = text ? strdup(text) : nullptr;
    e.font = font;
    e.textColour = textColour;
    e.shadow = shadow;
    e.imageSet = imageSet;
    e.image = image;
    e.drawState = drawState;
    e.palette = palette;
    e.cellX = uint16_t(cellX);
    e.cellY = uint16_t(cellY);
    e.depthKey = depthKey;
    e.mode = mode;
    e.objectClass = objectClass;
    e.id = id;
    e.tint = tint;
    ++g_count;
}

// Moves entries with larger keys towards the front of the list, so they are painted earlier. Each
// entry trades places with the largest-keyed later one within two cells. Queued as far deck
// (0xFEFFFFFF), near deck (1), car (500), the near deck swaps with the car, and the car is painted
// between the two.
void reorderSpritesByKey(SpriteEntry* entries, int32_t count) {
    CellBuckets buckets(entries, count);
    // One swap can put another pair out of order, so the pass repeats until nothing moves. Four
    // sweeps bound the cost, and an order still unsettled by then is accepted.
    for (int32_t sweep = 0; sweep < 4; ++sweep) {
        bool swapped = false;
        for (int32_t i = 0; i < count; ++i) {
            const SpriteEntry& a = entries[i];
            // Entries without a key keep their place: they are skipped here, and as candidates
            // they fail the comparison below.
            if (a.depthKey == 0) continue;
            // Fittings and raised track give way only to cars, which keeps them from changing
            // order among themselves and with flags or effects.
            const bool carsOnly = a.objectClass == kSpriteFitting || a.objectClass == kSpriteRaisedTrack;
            int32_t best = -1;
            buckets.forNear(a.cellX, a.cellY, [&](int32_t j) {
                if (j <= i) return;
                const SpriteEntry& b = entries[j];
                if (b.depthKey <= a.depthKey || (carsOnly && b.objectClass != kSpriteCar)) return;
                // Among equal keys the earliest in the list wins. The comparison is needed because
                // the cells are visited in map order, not in list order.
                if (best < 0 || b.depthKey > entries[best].depthKey ||
                    (b.depthKey == entries[best].depthKey && j < best))
                    best = j;
            });
            if (best < 0) continue;
            std::swap(entries[i], entries[best]);
            // The buckets hold list positions, so they must be told of every swap before the next
            // search.
            buckets.swapped(entries, i, best);
            swapped = true;
        }
        if (!swapped) break;
    }
}

// Corrects buildings painted over something that stands in front of them. Each building swaps with
// the nearest earlier building, car or effect within two cells that inFrontOf places before it,
// and so is painted sooner. It runs after the sort by key and may undo part of that order.
void reorderBuildingSprites(SpriteEntry* entries, int32_t count, int32_t rotation) {
    CellBuckets buckets(entries, count);
    // Raised track never moves here, so where it lies is counted once.
    std::vector<int32_t> raisedBefore(size_t(count) + 1, 0);
    for (int32_t i = 0; i < count; ++i)
        raisedBefore[size_t(i) + 1] =
            raisedBefore[size_t(i)] + (entries[i].objectClass == kSpriteRaisedTrack);
    for (int32_t sweep = 0; sweep < 4; ++sweep) {
        bool swapped = false;
        for (int32_t i = count - 1; i >= 0; --i) {
            const SpriteEntry& a = entries[i];
            if (a.objectClass != kSpriteBuilding) continue;
            int32_t nearest = -1;
            buckets.forNear(a.cellX, a.cellY, [&](int32_t j) {
                // Keeps the greatest position below i, whatever order the bucket gives.
                if (j >= i || j <= nearest) return;
                const SpriteEntry& b = entries[j];
                if (b.objectClass != kSpriteBuilding && b.objectClass != kSpriteCar &&
                    b.objectClass != kSpriteEffect)
                    return;
                if (inFrontOf(b, a, rotation)) nearest = j;
            });
            if (nearest < 0) continue;
            // The difference counts the raised track strictly between the two entries. Swapping
            // would carry the car past it and paint the car over a deck it was meant to lie under,
            // so the building stays put for this sweep.
            if (entries[nearest].objectClass == kSpriteCar &&
                raisedBefore[size_t(i)] - raisedBefore[size_t(nearest) + 1] > 0)
                continue;
            std::swap(entries[i], entries[nearest]);
            buckets.swapped(entries, i, nearest);
            swapped = true;
        }
        if (!swapped) break;
    }
}

void flushSpriteList() {
    if (!g_list || g_count == 0) return;
    MapFrame& f = g_mapFrame;
    SpriteEntry* list = g_list.get();
    const int32_t count = g_count;
    g_count = 0; // anything queued while drawing starts a new list
    // Without a target nothing is drawn, but the texts below are still freed.
    if (f.target) {
        if (f.detail.depthSort) {
            // The order of the two passes matters: the building pass works on the positions the
            // sort by key leaves behind.
            reorderSpritesByKey(list, count);
            reorderBuildingSprites(list, count, f.rotation);
        }
        // Each entry is drawn with the tick set to the drawState it was queued with, which gives
        // buildings and effects their own phases. The real counter has to be put back afterwards.
        const uint32_t savedTick = g_animationTick;
        auto draw = [&](const SpriteEntry& e, uint32_t mode) {
            const ImageRecord* image = ImageSet::image(e.imageSet, e.image);
            drawImage(image, f.target, e.x, e.y, true, f.clipLeft, f.clipTop, f.clipRight, f.clipBottom,
                      e.palette, uint32_t(f.shift), mode, e.tint);
        };
        // Shadows go down in a pass of their own before any picture, so that no shadow falls on a
        // sprite already painted.
        if (f.detail.shadows)
            for (int32_t i = 0; i < count; ++i)
                if (list[i].kind == kSpriteImage && list[i].shadow && list[i].imageSet) {
                    g_animationTick = list[i].drawState;
                    draw(list[i], 2);
                }
        // The pixel is read and written unchecked below, so it must lie inside the target.
        const bool pick = g_mapPick.active && g_mapPick.x >= 0 && g_mapPick.y >= 0 &&
                          g_mapPick.x < int32_t(f.target->width) && g_mapPick.y < int32_t(f.target->height);
        for (int32_t i = 0; i < count; ++i) {
            const SpriteEntry& e = list[i];
            if (e.kind != kSpriteImage || !e.imageSet) continue;
            g_animationTick = e.drawState;
            draw(e, uint32_t(e.mode) | 1u);
            // A pixel that no longer holds the marker was covered by this picture. Writing the
            // marker back lets the next picture be detected as well, so the last hit stands, which
            // is the frontmost one. Text is drawn later and cannot be picked.
            if (pick && readPixel(f.target, g_mapPick.x, g_mapPick.y) != g_mapPick.marker) {
                g_mapPick.found = true;
                g_mapPick.objectClass = e.objectClass;
                g_mapPick.id = e.id;
                writePixel(f.target, g_mapPick.x, g_mapPick.y, g_mapPick.marker);
            }
        }
        g_animationTick = savedTick;
        // Either setting lets through every queued text, whichever pass queued it. Text comes
        // after all pictures and so lies on top.
        if (f.detail.labels || f.detail.cargoLabels)
            for (int32_t i = 0; i < count; ++i) {
                const SpriteEntry& e = list[i];
                if (e.kind != kSpriteText || !e.text || !e.font) continue;
                // The 400 by 100 box is centred on x and on a line one font height above y.
                Font::drawText(e.font, f.target, e.text, e.x - 200, e.y - e.font->height - 50, 400, 100,
                               e.textColour, 0, 0, true, f.clipLeft, f.clipTop, f.clipRight, f.clipBottom, 0);
            }
    }
    freeTexts(list, count);
    // Entries queued while the list was drawn were written over the old ones from the start; none are.
}

// ---- Per-cell passes ----

uint8_t gradeLabelColour(int32_t gradeTenths) {
    // The grade is in tenths: 19 gives colour 9, 20 to 39 give 10, and 40 upwards gives 11.
    return gradeTenths < 20 ? 9 : gradeTenths < 40 ? 10 : 11;
}

// Builds a key that falls as a car comes nearer the viewer, because larger keys are painted first.
// In rotation 0, cell (10, 20) with position (31, 31) gives p = 671 and q = 1311, so low is 131071
// - 1982 = 129089. A car 10 units nearer gets 129079 and is painted after it.
uint32_t carDepthKey(int32_t rotation, int32_t x, int32_t y, int32_t sx, int32_t sy, uint32_t train,
                     int32_t heading) {
    const uint32_t p = uint32_t(64 * x + sx), q = uint32_t(64 * y + sy);
    uint32_t low;
    switch (rotation & 3) {
    case 0:
        low = 0x1FFFFu - p - q;
        break;
    case 1:
        low = 0x1FFFFu + p - q;
        break;
    case 2:
        low = 0x1FFFFu + p + q;
        break;
    default:
        low = 0x1FFFFu + q - p;
        break;
    }
    // Bits 16-23 tell trains apart; bits 29-30 carry the car's heading class on the screen.
    const uint32_t headingClass = uint32_t(((heading - 2 * rotation) & 7) >> 1);
    return low + ((train & 0xFFu) << 16) + (headingClass << 29);
}

// Queues what the cell's object chain holds. Buildings, cities and labels are queued as they are
// met, while cars are gathered first and queued in depth order at the end.
void queueCellObjects(int32_t x, int32_t y) {
    const MapFrame& f = g_mapFrame;
    MapCell* cell = cellAt(x, y);
    if (!cell || !g_cellObjectTable) return;
    CarOnCell cars[kCarsPerCell];
    int32_t carCount = 0;
    const bool moving = f.detail.movingObjects && !g_animationOnlyMode;
    // The step limit ends the walk even if the chain loops back on itself, and a dead link ends it
    // too.
    uint32_t cur = cell->objectHead, steps = g_cellObjectTable->capacity;
    while (cur != 0 && steps-- > 0 && isLiveRecord(g_cellObjectTable, cur)) {
        const CellObject* link = getCellObject(cur);
        // Taken before the switch, whose cases leave early with break and go on to the next link.
        cur = link->next;
        switch (link->kind) {
        case kCellObjectTrainUnit: {
            // Cars beyond the array's size are left out of the picture.
            if (!moving || carCount >= kCarsPerCell || !isLiveRecord(g_trainUnitTable, link->id)) break;
            const TrainUnit* u = getTrainCar(link->id);
            if (!u->onMap || !isCarTypeRow(u->carType)) break;
            uint32_t key = carDepthKey(f.rotation, x, y, std::clamp(int32_t(u->posX), 0, 63),
                                       std::clamp(int32_t(u->posY), 0, 63), u->train, u->heading);
            if (isLiveRecord(g_trainTable, u->train)) {
                const Train* t = getTrain(u->train);
                if (t->firstUnit != u->id && isLiveRecord(g_trainUnitTable, t->firstUnit)) {
                    const TrainUnit* lead = getTrainCar(t->firstUnit);
                    // A car at the same sub-cell point as its train's first unit would otherwise
                    // tie with it in position. The smaller key has it painted after the first
                    // unit.
                    if (lead->posX == u->posX && lead->posY == u->posY) key -= 256;
                }
            }
            cars[carCount++] = {u, key};
            // The last unit of an owned train carries its owner's flag, close up only.
            if (f.shift < 3 && u->behind == 0 && isLiveRecord(g_trainTable, u->train)) {
                int32_t X, Y;
                cellPoint(x, y, std::clamp(int32_t(u->posX), 0, 63), std::clamp(int32_t(u->posY), 0, 63), &X,
                          &Y);
                const int32_t owner = getTrain(u->train)->owner;
                if (owner > 0) queueFlag(uint32_t(owner), X, Y - 69, x, y, u->id);
            }
            break;
        }
        case kCellObjectBuilding: {
            // The object pass leaves out buildings, station labels and cities but still queues
            // cars.
            if (f.modes.objectPass || !(f.detail.buildings || f.detail.cargoLabels)) break;
            if (!isLiveRecord(g_buildingTable, link->id)) break;
            const Building* b = getBuilding(link->id);
            // The label belongs to the origin cell and the picture to the corner cell for the
            // current rotation. Testing for one particular cell keeps each from being queued again
            // at another cell that links the same building.
            if (f.detail.cargoLabels && b->originX == x && b->originY == y) queueIndustryLabel(b, x, y);
            if (!f.detail.buildings) break;
            if (b->viewCornerX[f.rotation] == x && b->viewCornerY[f.rotation] == y) {
                queueBuilding(b, x, y, b->id);
                queueBuildingFlag(b, x, y);
            }
            break;
        }
        case kCellObjectStation: {
            if (f.modes.objectPass || !f.detail.cargoLabels || !isLiveRecord(g_stationTable, link->id)) break;
            const Station* st = getStation(link->id);
            if (int32_t(st->x) == x && int32_t(st->y) == y) queueStationDemandLabel(st, x, y);
            break;
        }
        case kCellObjectCity: {
            if (f.modes.objectPass || !isLiveRecord(g_cityTable, link->id)) break;
            queueCityLabel(getCity(link->id), x, y);
            break;
        }
        default:
            break;
        }
    }
    // The cell's cars back to front: each time the one with the largest key, a later one winning a tie.
    bool taken[kCarsPerCell] = {};
    for (int32_t round = 0; round < carCount; ++round) {
        int32_t best = -1;
        for (int32_t i = 0; i < carCount; ++i)
            if (!taken[i] && (best < 0 || cars[i].key >= cars[best].key)) best = i;
        taken[best] = true;
        queueCar(cars[best].unit, cars[best].key, x, y);
    }
}

void queueMapEffects(int32_t x, int32_t y) {
    if (g_animationOnlyMode || !g_mapFrame.detail.movingObjects || mapEffectCount() == 0) return;
    queueCellEffects(x, y);
}

// Gives up both kinds of held set and forgets the failed lookups, so the next use searches the
// pack again. Queued entries point into these sets, so the list must be flushed or ended first.
void releaseSpriteImages() {
    for (NamedSet& n : g_namedSets)
        if (n.set) releaseResource(n.set);
    g_namedSets.clear();
    for (int32_t n = 0; n < kMapEffectSets; ++n) {
        if (g_effectSets[n]) releaseResource(g_effectSets[n]);
        g_effectSets[n] = nullptr;
        g_effectSetTried[n] = false;
    }
}

void queueGhostBuildings(int32_t x, int32_t y) {
    const MapFrame& f = g_mapFrame;
    if (f.modes.objectPass || !f.detail.buildings || ghostBuildingCount() == 0) return;
    for (uint32_t id : ghostBuildingIds()) {
        const Building* b = ghostBuilding(id);
        // Id 0 marks the picture as no real building: it gets no catchment highlight, and a pick
        // on it reports 0.
        if (b && b->viewCornerX[f.rotation] == x && b->viewCornerY[f.rotation] == y)
            queueBuilding(b, x, y, 0);
    }
}

void queueGradeLabel(int32_t x, int32_t y) {
    const MapFrame& f = g_mapFrame;
    const MapCell* cell = cellAt(x, y);
    if (!cell || !cell->trackPiece || !f.view || !f.view->trackLabelFont) return;
    const TrackPiece* piece = getTrackPiece(cell->trackPiece);
    if (!piece) return;
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", piece->grade / 10.0);
    int32_t X, Y, sx, sy;
    cornerZero(x, y, &X, &Y);
    toScreen(X, Y - 10, &sx, &sy);
    queueSprite(kSpriteText, f.view->trackLabelFont, text, gradeLabelColour(piece->grade), 0, g_animationTick,
                sx, sy, 16, nullptr, 0, x, y, 0, 0, kSpriteLabel, 0, kNoTint);
}

void queueTrackPreviewLabel(int32_t x, int32_t y) {
    const MapFrame& f = g_mapFrame;
    const TrackPreviewCell* c = previewCellAt(x, y);
    if (!c || !f.view || !f.view->trackLabelFont) return;
    // The grade the preview's track would have through the cell: between its two directions, or
    // from its one direction across the cell.
    int32_t ends[2] = {-1, -1}, n = 0;
    // Takes the two lowest directions set in the mask; further bits are ignored.
    for (int32_t d = 0; d < 8 && n < 2; ++d)
        if (c->mask & (1u << d)) ends[n++] = d;
    // Directions are numbered round the compass, so the opposite one is four on: 6 leads to (6 +
    // 4) & 7 = 2.
    if (n == 1) ends[1] = (ends[0] + 4) & 7;
    // The slope becomes tenths, cut off rather than rounded, and is held at 120 before the cast:
    // 0.0255 gives 25, shown as 2.5 in the second colour.
    const int32_t grade =
        n == 0
            ? 0
            : int32_t(std::min(120.0, std::trunc(std::abs(trackGradeInCell(x, y, ends[0], ends[1])) * 1000)));
    static constexpr const char* kColour[3] = {"[C9]", "[C10]", "[C11]"};
    std::string cost;
    if (!g_sandboxMode) formatMoney(cost, 0, double(c->priceShare) * 8.0, 20);
    const char* mark = c->parity ? getText(1) : "   ";
    char text[96];
    // gradeLabelColour returns 9 to 11, so subtracting 9 gives the index into the colour codes.
    std::snprintf(text, sizeof text, "%s%s%s%.1f", cost.c_str(), mark ? mark : "",
                  kColour[gradeLabelColour(grade) - 9], grade / 10.0);
    int32_t X, Y, sx, sy;
    cornerZero(x, y, &X, &Y);
    toScreen(X, Y + 32, &sx, &sy);
    queueSprite(kSpriteText, f.view->trackLabelFont, text, 0, 0, g_animationTick, sx, sy, 16, nullptr, 0, x,
                y, 0, 0, kSpriteLabel, 0, kNoTint);
}

// Works out a cell's decoration from its coordinates, tile and content alone, so each call gives
// the same items without anything being stored. It fills items in map-relative sub-cell positions
// and returns their number; cells off the map give 0.
int32_t cellDecorationItems(int32_t x, int32_t y, DecorationItem items[kMaxDecorationItems]) {
    const MapCell* cell = cellAt(x, y);
    if (!cell) return 0;
    const int32_t kind = cell->content & kCellKindMask, subtype = cell->subtype & kCellSubtypeMask;
    // The sum wraps in 32 bits, which is harmless, since only its bits are used as a repeatable
    // scatter.
    uint32_t k = uint32_t(cell->tile >> 6) + uint32_t(x) + 1103515245u * uint32_t(y);
    uint16_t barred = 0;
    // Neighbours are read only for cells carrying the edge flag. A neighbour off the map bars
    // nothing.
    if (cell->flags & kCellDecorationEdge) {
        static constexpr int8_t kSide[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
        for (int32_t s = 0; s < 4; ++s) {
            const MapCell* n = cellAt(x + kSide[s][0], y + kSide[s][1]);
            if (n && (n->flags & kCellNoDecoration)) barred |= kSideBars[s];
        }
    }
    int32_t n = 0;
    auto add = [&](int32_t u, int32_t v, int32_t image) {
        // Items beyond the array's size are dropped silently.
        if (n < kMaxDecorationItems) items[n++] = {u, v, image};
    };
    switch (kind) {
    case 10:
    case 12:
        // Two items, one in the upper and one in the lower half of the cell, each shifted by up to
        // 3. With k = 102 they stand at (32, 15) and (32, 47), and kind 12 gives them pictures 0
        // and 1.
        add(30 + int32_t(k & 3), 14 + int32_t((k >> 2) & 3), kind == 10 ? 0 : int32_t(k % 3));
        add(30 + int32_t((k >> 4) & 3), 46 + int32_t((k >> 6) & 3), kind == 10 ? 0 : int32_t((k >> 2) % 3));
        break;
    case 11:
        // One item somewhere in the middle, each coordinate from 16 to 47, with the subtype
        // choosing the picture.
        add(int32_t(k & 31) + 16, int32_t((k >> 5) & 31) + 16, subtype);
        break;
    case 13:
        if (!(barred & (1u << (k & 15))))
            add(kYardPoints[subtype & 3][0], kYardPoints[subtype & 3][1], subtype);
        break;
    case 3:
        if (!(barred & (1u << (k & 15))))
            add(kDecorationSlots[k & 15][0], kDecorationSlots[k & 15][1], subtype);
        break;
    default: {
        int32_t slot = int32_t(k & 15);
        // For these kinds the subtype is the number of items, not a picture.
        for (int32_t item = 0; item < subtype; ++item) {
            k += 1103515245u;
            // Variants beyond a family's range are drawn again with the key advanced once more.
            int32_t variant;
            if (kind == 0 || kind == 1 || kind == 2 || kind == 8)
                variant = int32_t(k & 7);
            else if (kind == 6 || kind == 7)
                variant = int32_t(k & 3);
            else if (kind == 5 || kind == 9) {
                // Gives 0 to 5. The added constant is 5 modulo 8, so 6 becomes 3 and 7 becomes 4,
                // and one more step is enough.
                while ((k & 7) > 5)
                    k += 1103515245u;
                variant = int32_t(k & 7);
            } else {
                // Gives 0 to 2. The constant is 1 modulo 4, so 3 becomes 0.
                while ((k & 3) > 2)
                    k += 1103515245u;
                variant = int32_t(k & 3);
            }
            // The slots run downwards; barred ones are passed over.
            int32_t tries = 16;
            // Adding 15 modulo 16 steps down by one, and 0 wraps to 15. With the first column
            // barred, an item in slot 5 is followed by one in slot 3, since 4 is passed over. All
            // four sides together bar 0xF99F, which leaves slots 5, 6, 9 and 10 free, so the
            // search finds a place.
            while (tries-- > 0 && (barred & (1u << slot)))
                slot = (slot + 15) & 15;
            if (tries < 0) break;
            add(kDecorationSlots[slot][0], kDecorationSlots[slot][1], variant);
            slot = (slot + 15) & 15;
        }
        break;
    }
    }
    return n;
}

void queueCellDecoration(int32_t x, int32_t y) {
    const MapFrame& f = g_mapFrame;
    const MapCell* cell = cellAt(x, y);
    if (!cell) return;
    const int32_t family = contentKindFamily(cell->content & kCellKindMask);
    // A negative family means this content has no decoration pictures.
    if (family < 0) return;
    ImageSet* set = familyImageSet(family, f.rotation);
    if (!set || set->imageCount == 0) return;
    const uint8_t palette = uint8_t(objectPalette(cell->light, f.rotation));
    struct Item {
        int32_t u, v, image, sx, sy;
    };
    Item items[kMaxDecorationItems];
    DecorationItem wanted[kMaxDecorationItems];
    const int32_t count = cellDecorationItems(x, y, wanted);
    int32_t n = 0;
    // Pictures the loaded set lacks are dropped before anything is placed.
    for (int32_t i = 0; i < count; ++i)
        if (wanted[i].image >= 0 && wanted[i].image < set->imageCount)
            items[n++] = {wanted[i].u, wanted[i].v, wanted[i].image, 0, 0};
    for (int32_t i = 0; i < n; ++i) {
        int32_t X, Y;
        cellPointForRotation(f.rotation, cellIndexRotated(x, y, f.rotation), items[i].u, items[i].v, &X, &Y);
        toScreen(X, Y, &items[i].sx, &items[i].sy);
    }
    // Back to front on the screen.
    for (bool again = true; again;) {
        again = false;
        // Swapping only on a strictly greater y keeps items of equal height in their original
        // order. The entries are queued with key 0, so this order also survives the sort by key.
        for (int32_t i = 0; i + 1 < n; ++i)
            if (items[i].sy > items[i + 1].sy) {
                std::swap(items[i], items[i + 1]);
                again = true;
            }
    }
    for (int32_t i = 0; i < n; ++i)
        queueSprite(kSpriteImage, nullptr, nullptr, 0, uint8_t(items[i].image), g_animationTick, items[i].sx,
                    items[i].sy, palette, set, 1, x, y, 0, 0, kSpriteDecoration, 0, kNoTint);
}

// ---- Track off the ground and its fittings ----

const char* fittingSetName(bool doubleTrack, int32_t rotation) {
    static constexpr const char* kNames[2][4] = {{"fits1.imb", "fits2.imb", "fits3.imb", "fits4.imb"},
                                                 {"fitd1.imb", "fitd2.imb", "fitd3.imb", "fitd4.imb"}};
    return kNames[doubleTrack ? 1 : 0][rotation & 3];
}

const char* cityMarkerSetName(int32_t rotation) {
    static constexpr const char* kNames[4] = {"citymk1.imb", "citymk2.imb", "citymk3.imb", "citymk4.imb"};
    return kNames[rotation & 3];
}

// Queues a raised cell's track as two pictures with cars between them: the deck with a key above
// any car's, and a second part with key 1 that is painted after the cars.
void queueRaisedTrack(int32_t x, int32_t y) {
    const MapFrame& f = g_mapFrame;
    const MapCell* cell = cellAt(x, y);
    const TrackPiece* p = livePiece(cell);
    if (!p) return;
    const uint8_t mask = p->directions | p->secondMask;
    if (mask == 0) return;
    // The deck lies along the first direction in which the run goes on off the ground; a lone cell
    // along its first direction.
    int32_t along = -1;
    for (int32_t d = 0; d < 8; ++d) {
        if (!(mask & (1u << d))) continue;
        if (along < 0) along = d;
        // The first direction with a raised neighbour replaces the provisional one and ends the
        // search.
        if (raisedCell(cellAt(x + kStepX[d], y + kStepY[d]))) {
            along = d;
            break;
        }
    }
    // Opposite directions share a picture, hence the mask of 3 instead of 7: in rotation 0 both 2
    // and 6 give axis 2.
    const int32_t axis = (along - 2 * f.rotation) & 3;
    ImageSet* set = namedSet(kDeckSetNames[(p->flags & kTrackRaisedLayout) ? 1 : 0]);
    // Requiring the full number of pictures here makes the indexes below valid without separate
    // tests.
    if (!set || set->imageCount < kDeckImages) return;
    // Single track uses pictures 0 to 3 and double track 4 to 7; the near parts follow at 8 to 11.
    const int32_t deck = axis + ((p->flags & kTrackDouble) ? 4 : 0);
    // Another company's track on a track cell is drawn darker.
    const uint8_t palette =
        (int32_t(p->owner) != g_currentCompanyId && (cell->content & kCellTrack)) ? 8 : 16;
    int32_t X, Y, sx, sy;
    cellPoint(x, y, 31, 31, &X, &Y);
    toScreen(X, Y, &sx, &sy);
    queueSprite(kSpriteImage, nullptr, nullptr, 0, uint8_t(deck), g_animationTick, sx, sy, palette, set, 0, x,
                y, 0xFEFFFFFFu, 0, kSpriteRaisedTrack, cell->trackPiece, kNoTint);
    queueSprite(kSpriteImage, nullptr, nullptr, 0, uint8_t(8 + axis), g_animationTick, sx, sy, palette, set,
                0, x, y, 1, 0, kSpriteRaisedTrack, cell->trackPiece, kNoTint);
}

void queueTrackFittings(int32_t x, int32_t y) {
    const MapFrame& f = g_mapFrame;
    const MapCell* cell = cellAt(x, y);
    const TrackPiece* p = livePiece(cell);
    // Electrified track carries its masts whether or not the fittings bit was set with it.
    if (!p || !(p->flags & (kTrackFittings | kTrackElectrified))) return;
    // The second mask counts only when the piece has no directions of its own.
    const uint8_t mask = p->directions ? p->directions : p->secondMask;
    const TrackShapeRow& row = kTrackShapes[mask];
    // Some masks have no shape, and they have no fittings either.
    if (mask == 0 || row.directionCount == kNoTrackShape) return;
    const int32_t shape = row.shape;
    int32_t X, Y, sx, sy;
    cellPoint(x, y, 31, 31, &X, &Y);
    toScreen(X, Y, &sx, &sy);
    // Each double flag counts only together with the mask it belongs to.
    const bool twin =
        ((p->flags & kTrackDouble) && p->directions) || ((p->flags & kTrackPreviewDouble) && p->secondMask);
    if (!twin) {
        // Single track has one picture with key 0, which stays where it was queued.
        if (ImageSet* set = usableSet(namedSet(fittingSetName(false, f.rotation)), shape))
            queueSprite(kSpriteImage, nullptr, nullptr, 0, uint8_t(shape), g_animationTick, sx, sy, 16, set,
                        0, x, y, 0, 0, kSpriteFitting, cell->trackPiece, kNoTint);
        return;
    }
    // This is the higher of the two picture numbers used, so the one test covers both.
    ImageSet* set = usableSet(namedSet(fittingSetName(true, f.rotation)), 2 * shape + 5);
    if (!set) return;
    // The far half goes before the cars and the near half after them: shape 3 uses picture 11
    // behind and picture 10 in front.
    queueSprite(kSpriteImage, nullptr, nullptr, 0, uint8_t(2 * shape + 5), g_animationTick, sx, sy, 16, set,
                0, x, y, 0xFEFFFFFFu, 0, kSpriteFitting, cell->trackPiece, kNoTint);
    queueSprite(kSpriteImage, nullptr, nullptr, 0, uint8_t(2 * (shape + 2)), g_animationTick, sx, sy, 16, set,
                0, x, y, 1, 0, kSpriteFitting, cell->trackPiece, kNoTint);
}

// ---- Station cargo boxes ----

int32_t cargoBoxBars(int64_t revenue) {
    if (revenue < 1) return 0;
    // Any positive revenue shows one bar, as the division truncates towards zero. The second bar
    // starts at 12500, where (12500 - 2500) / 10000 + 1 = 2, and the count stops at 104.
    return int32_t(std::min<int64_t>((revenue - 2500) / 10000 + 1, 104));
}

// Paints a box for each live station in the main view: a frame, up to seven waiting cargoes and
// two columns of revenue bars. It draws directly on the target, so it has to run after the sprites
// are flushed if the boxes are to lie over them.
void drawStationCargoBoxes() {
    constexpr int32_t kBoxInk = 3; // near black on the box's light ground
    // The boxes keep their size at every zoom, so their words keep the smallest face, the only one in
    // which a cargo's name and a two-digit amount share the 40-pixel column.
    constexpr int kBoxFont = 1;
    constexpr int32_t kNameColumn = 40;
    MapFrame& f = g_mapFrame;
    if (!f.target || !f.modes.mainView || !g_stationTable) return;
    Font* font = loadFont(kBoxFont);
    const ImageRecord* frame = ImageSet::image(namedSet(kCargoBoxFrameSet), 0);
    const ImageRecord* back = ImageSet::image(namedSet(kCargoBoxBackSet), 0);
    // The box's distance from its station shrinks with the zoom: 100 pixels at shift 0, 25 at
    // shift 2, and 6 from shift 4 on.
    const int32_t reach = 100 >> std::min(f.shift, 4);
    // The frame's clip edges are inclusive, hence the + 1. The line and rectangle calls take a
    // size, the image and text calls the edges.
    const int32_t clipW = f.clipRight - f.clipLeft + 1, clipH = f.clipBottom - f.clipTop + 1;
    const uint32_t ink = g_terrainColours.black;
    for (uint32_t id = 1; id < g_stationTable->capacity; ++id) {
        if (!isLiveRecord(g_stationTable, id)) continue;
        const Station* st = getStation(id);
        int32_t cx = st->x, cy = st->y;
        // The station's live building supplies the anchor cell; otherwise the station's own cell
        // serves.
        if (g_buildingTable && isLiveRecord(g_buildingTable, st->building)) {
            const Building* b = getBuilding(st->building);
            cx = b->anchorX, cy = b->anchorY;
        }
        if (cx < 0 || cy < 0 || cx >= g_mapWidth || cy >= g_mapHeight) continue;
        int32_t X, Y, ax, ay;
        cellPointForRotation(f.rotation, cellIndexRotated(cx, cy, f.rotation), 31, 31, &X, &Y);
        toScreen(X, Y, &ax, &ay);
        const int32_t bx = ax + reach, by = ay + reach;
        // The box with its tab and the line back to the station.
        if (bx - 24 > f.clipRight || by > f.clipBottom || bx + 126 < f.clipLeft || by + 77 < f.clipTop)
            continue;
        drawAntialiasedLine(f.target, ax, ay, bx, by, ink, true, f.clipLeft, f.clipTop, clipW, clipH, false);
        fillRect(f.target, ax - 2, ay - 2, 5, 5, ink, true, f.clipLeft, f.clipTop, clipW, clipH);
        // The background is tiled, and the clip is narrowed to the box's inside so that the last
        // tiles do not spill over the frame.
        if (back)
            for (int32_t ty = 3; ty < 73; ty += kCargoBoxTile)
                for (int32_t tx = 3; tx < 123; tx += kCargoBoxTile)
                    drawImage(back, f.target, bx + tx, by + ty, true, std::max(f.clipLeft, bx + 3),
                              std::max(f.clipTop, by + 3), std::min(f.clipRight, bx + 122),
                              std::min(f.clipBottom, by + 72), 16, 0, 1, kNoTint);
        if (frame)
            drawImage(frame, f.target, bx - 24, by, true, f.clipLeft, f.clipTop, f.clipRight, f.clipBottom,
                      16, 0, 1, kNoTint);
        // Without the font, the line and frame are still drawn, but no words or bars.
        if (!font) continue;
        // Seven lines, 10 pixels apart, are the most that are listed.
        const int32_t lines = std::min(Station::countSuppliedCargoTypes(st, false), 7);
        for (int32_t n = 0; n < lines; ++n) {
            const int32_t cargo = Station::nthSuppliedCargoType(st, n);
            if (cargo < 0 || cargo >= 44) continue;
            const int32_t amount = st->waiting[cargo];
            char text[128];
            // A name too long even so takes its short form, whole, rather than losing its end.
            const char* name = getText(cargoNameText(cargo));
            // Measured with a two-digit amount attached, so the test does not depend on how much
            // is waiting at the moment.
            if (Font::textWidth(font, (std::string(name ? name : "") + " 99").c_str()) > kNameColumn)
                name = getText(cargoShortNameText(cargo));
            std::snprintf(text, sizeof text, "%s{[HJR][N1]%s%d}", name ? name : "", amount < 10 ? " " : "",
                          amount);
            Font::drawText(font, f.target, text, bx + 7, by + 7 + 10 * n, kNameColumn, 12, kBoxInk, 2, 1,
                           true, f.clipLeft, f.clipTop, f.clipRight, f.clipBottom, 0);
        }
        // Revenue sent and received as columns of bars, 8 to a row, rising from 67 pixels down.
        const int64_t revenue[2] = {st->revenueSent, st->revenueReceived};
        const int32_t columnX[2] = {55, 89};
        const uint32_t barColour[2] = {g_terrainColours.darkRed, g_terrainColours.green};
        for (int32_t c = 0; c < 2; ++c) {
            if (const char* heading = getText(96 + c))
                Font::drawText(font, f.target, heading, bx + columnX[c], by + 4, 34, 12, kBoxInk, 2, 1, true,
                               f.clipLeft, f.clipTop, f.clipRight, f.clipBottom, 0);
            const int32_t bars = cargoBoxBars(revenue[c]);
            for (int32_t k = 0; k < bars; ++k) {
                // Bars fill a row from left to right and then go one row up: k = 9 stands 4 pixels
                // to the right and 4 up from the first. At 104 bars there are 13 rows, the top one
                // at by + 19, below the heading.
                const int32_t x = bx + columnX[c] + 4 * (k % 8), y = by + 67 - 4 * (k / 8);
                const int32_t cut = k == bars - 1 ? int32_t((revenue[c] % 10000) / 1000) : 0;
                const int32_t h = std::max(0, 3 - cut);
                if (h > 0)
                    fillRect(f.target, x, y - h + 1, 3, h, barColour[c], true, f.clipLeft, f.clipTop, clipW,
                             clipH);
            }
        }
    }
    // Balances the loadFont at the top; a font that did not load has nothing to release.
    if (font) releaseResource(font);
}
