/*
 * Builds a byte-per-cell tint for the map from the current tool, the hovered cell, the selection
 * and the display switches, and keeps the set of buildings marked as inside a catchment.
 * computeToolOverlay drives it all: it sizes and zeroes the buffer, tints a station's catchment or
 * a city, writes the tool's own shape over that, then adds the territory and ownership tints on
 * top. The marks are settled near the end, once it is known which catchment was shown last. The
 * accessors only read this shared state, so they reflect the last rebuild and not later changes to
 * the tool.
 */
#include "mapview/tool_overlay.h"

#include "engine/geometry.h"
#include "engine/options.h"
#include "mapview/map_view.h"
#include "mapview/view_list.h"
#include "railway/building.h"
#include "railway/catchment.h"
#include "railway/railway_calls.h"
#include "railway/railway_records.h"
#include "railway/terrain_fill.h"
#include "sim/calendar.h"
#include "ui/control.h"
#include "ui/screen_update.h"
#include "world/map_grid.h"
#include "world/tables/fixed_tables.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

MapToolState g_mapTool;
int32_t g_highlightedCity;
int32_t g_highlightedStation;

namespace {

std::vector<uint8_t> g_overlay; // empty while released
int32_t g_overlayWidth = 0, g_overlayHeight = 0;
std::unordered_set<uint16_t> g_highlighted; // buildings inside the catchment shown
// Kept apart from the set because a catchment can be shown with no buildings inside it.
bool g_highlightShown = false;

constexpr uint8_t kCatchmentHighlight = 34;
// No entry may be 0 here: the brush shading in computeToolOverlay divides by this radius. The
// other three tables start at 0, which covers just the hovered cell.
constexpr int32_t kBrushRadius[5] = {1, 2, 5, 11, 20};
constexpr int32_t kTreeRadius[5] = {0, 2, 5, 11, 20};
constexpr int32_t kClearingRadius[5] = {0, 2, 5, 11, 20};
constexpr int32_t kPaintRadius[5] = {0, 1, 3, 7, 20};

// Sizes outside 0..4 take the nearest end of the table.
int32_t fromTable(const int32_t (&table)[5], int32_t size) {
    return table[std::clamp(size, 0, 4)];
}

// One inclusive box around everything added: (2, 2) and (9, 5) give 2..9 by 2..5, cells in between
// included. `set` tells an empty box from a real one, as coordinates may be negative.
struct CellRect {
    int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool set = false;
    void add(int32_t ax0, int32_t ay0, int32_t ax1, int32_t ay1) {
        if (!set) {
            *this = {ax0, ay0, ax1, ay1, true};
            return;
        }
        x0 = std::min(x0, ax0), y0 = std::min(y0, ay0), x1 = std::max(x1, ax1), y1 = std::max(y1, ay1);
    }
};

void redrawCells(const CellRect& r) {
    if (r.set) redrawControlsOfType(kMapSectionControl, r.x0, r.y0, r.x1, r.y1);
}

// Unchecked: the buffer must be allocated and the cell on the map. With a width of 256, cell (3,
// 2) is byte 515.
uint8_t& at(int32_t x, int32_t y) {
    return g_overlay[size_t(y) * g_overlayWidth + x];
}
// Adds to what is already there and stops at 255; the sum is formed as an int, so it cannot wrap
// round to a dark value first.
void raise(int32_t x, int32_t y, int32_t amount) {
    at(x, y) = uint8_t(std::min(at(x, y) + amount, 255));
}

// Every map cell within the truncated distance r of (cx, cy).
template <typename Visit> void forCellsWithin(int32_t cx, int32_t cy, int32_t r, Visit visit) {
    // The square around the centre is clipped to the map first, so visitors may write through at()
    // unchecked.
    for (int32_t y = std::max(cy - r, 0); y <= std::min(cy + r, g_mapHeight - 1); ++y)
        for (int32_t x = std::max(cx - r, 0); x <= std::min(cx + r, g_mapWidth - 1); ++x)
            if (const int32_t d = distanceInt(x, y, cx, cy); d <= r) visit(x, y, d);
}

void release(bool redraw) {
    if (g_overlay.empty()) return;
    if (redraw) {
        // The tinted cells must be collected before the buffer goes, since nothing else remembers
        // where they were.
        CellRect tinted;
        for (int32_t y = 0; y < g_overlayHeight; ++y)
            for (int32_t x = 0; x < g_overlayWidth; ++x)
                if (at(x, y)) tinted.add(x, y, x, y);
        redrawCells(tinted);
    }
    g_overlay.clear();
    g_overlay.shrink_to_fit();
    // Zero sizes make the next rebuild see a mismatch with the map and allocate again.
    g_overlayWidth = g_overlayHeight = 0;
}

// The map sides a building's picture reaches past in the main view's rotation: the two back sides.
void widenTowardTheBack(CellRect& r, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // Rotation 0 widens west and north, 1 east and north, 2 east and south, 3 west and south;
    // without a view 0 is assumed. In rotation 1 a box 10..12 by 20..21 becomes 10..14 by 18..21.
    const int32_t rotation = g_firstView ? g_firstView->rotation & 3 : 0;
    const bool west = rotation == 0 || rotation == 3, north = rotation == 0 || rotation == 1;
    r.add(west ? x0 - 2 : x0, north ? y0 - 2 : y0, west ? x1 : x1 + 2, north ? y1 : y1 + 2);
}

// The catchment of station building b around the point (cx, cy) tinted; false when b has none.
bool tintCatchment(const Building* b, int32_t cx, int32_t cy) {
    if (!b || b->kind != 0 || b->typeRow >= kBuildingTypeRows) return false;
    const BuildingType& type = kBuildingTypes[b->typeRow];
    for (int32_t j = 0; j < 10; ++j)
        for (int32_t i = 0; i < 10; ++i) {
            // The anchor is the corner with the highest coordinates, so the mask runs back from
            // it: with the anchor at (50, 40), mask (2, 1) is cell (48, 39). Cells off the map are
            // skipped.
            const int32_t x = b->anchorX - i, y = b->anchorY - j;
            if ((type.mask(i, j) & kFootPlatform) && cellAt(x, y)) at(x, y) = 3;
        }
    // Written after the platform cells, so the value 3 remains only on those outside the radius.
    forCellsWithin(cx, cy, catchmentRadius(type.stationSize),
                   [](int32_t x, int32_t y, int32_t) { at(x, y) = 7; });
    return true;
}

// The buildings inside station building b's catchment marked, the others unmarked; only those whose
// mark changes are redrawn.
void markBuildingsInside(const Building* b) {
    // With 4 and 7 marked before and 7 and 9 inside now, only 4 and 9 enter the redraw box.
    // Building b itself is not marked.
    CellRect changed;
    std::unordered_set<uint16_t> inside;
    for (uint32_t id = g_buildingTable->firstId(); id; id = g_buildingTable->nextId(id)) {
        const Building* other = getBuilding(id);
        if (other == b || other->deleted || !catchmentDistance(other, b, nullptr)) continue;
        inside.insert(uint16_t(id));
        if (!g_highlighted.count(uint16_t(id)))
            widenTowardTheBack(changed, other->box[0], other->box[1], other->box[2], other->box[3]);
    }
    // A marked building may have been removed since the last rebuild, so its record is read only
    // while it is live.
    for (const uint16_t id : g_highlighted)
        if (!inside.count(id) && isLiveRecord(g_buildingTable, id)) {
            const Building* gone = getBuilding(id);
            widenTowardTheBack(changed, gone->box[0], gone->box[1], gone->box[2], gone->box[3]);
        }
    g_highlighted = std::move(inside);
    g_highlightShown = true;
    redrawCells(changed);
}

// Returns 0 unless both the station and its building are live records, so a stale selection counts
// as none.
uint32_t stationBuildingOf(int32_t stationId) {
    if (!isLiveRecord(g_stationTable, uint32_t(stationId))) return 0;
    const uint32_t building = getStation(uint32_t(stationId))->building;
    return isLiveRecord(g_buildingTable, building) ? building : 0;
}

// The track usage of a piece as an intensity: this and last year's traffic scaled to a year.
int32_t trackUsage(const TrackPiece& piece) {
    // At the start of the year traffic counts at 0.01 each, so 1000 gives 10; 483840 minutes later
    // it counts at 0.005 and gives 5. The upper limit is tested before the conversion, as a double
    // too large for an int32_t has no defined result.
    const uint32_t yearStart = gameDateToMinutes(g_gameState.date.year, 1, 1, 0, 0);
    const double sinceYearStart = double(g_gameState.minuteCounter) - double(yearStart);
    const double traffic = double(piece.traffic[0]) + double(piece.traffic[1]);
    const double value = traffic * 967680.0 / (sinceYearStart + 483840.0) * 0.005;
    return value >= 31.0 ? 31 : std::max(0, int32_t(value));
}

bool overviewTrackUsage() {
    return g_mapTool.currentTool == ToolOverview && g_mapTool.optionA == 3;
}
uint32_t ownershipDisplay() {
    return g_options ? g_options->highlightObjectSquares : 0;
}

} // namespace

int32_t brushRadius(int32_t size) {
    return fromTable(kBrushRadius, size);
}
int32_t treeRadius(int32_t size) {
    return fromTable(kTreeRadius, size);
}
int32_t clearingRadius(int32_t size) {
    return fromTable(kClearingRadius, size);
}
int32_t paintRadius(int32_t size) {
    return fromTable(kPaintRadius, size);
}

// The pointer holds only until the next release or resize of the buffer, so fetch it again after a
// rebuild.
const uint8_t* toolOverlay() {
    return g_overlay.empty() ? nullptr : g_overlay.data();
}

size_t toolOverlayBytes() {
    return g_overlay.size();
}

int32_t toolOverlayAt(int32_t x, int32_t y) {
    // Checked against the buffer's own size, not the map's, which may differ until the next
    // rebuild.
    if (g_overlay.empty() || x < 0 || y < 0 || x >= g_overlayWidth || y >= g_overlayHeight) return 0;
    return at(x, y);
}

uint8_t catchmentHighlight(uint32_t buildingId) {
    // The range test comes first because the cast would fold larger ids onto small ones: 65537
    // would look up building 1.
    return buildingId <= 0xFFFF && g_highlighted.count(uint16_t(buildingId)) ? kCatchmentHighlight : 0;
}

void clearCatchmentHighlights() {
    // Makes repeated calls cheap: computeToolOverlay comes here on every rebuild that shows no
    // catchment.
    if (!g_highlightShown) return;
    g_highlightShown = false;
    CellRect around;
    for (const uint16_t id : g_highlighted)
        if (g_buildingTable && isLiveRecord(g_buildingTable, id)) {
            const Building* b = getBuilding(id);
            around.add(b->anchorX - 7, b->anchorY - 7, b->anchorX + 7, b->anchorY + 7);
        }
    g_highlighted.clear();
    redrawCells(around);
}

// Nothing is looked up or redrawn, unlike clearCatchmentHighlights: the ids belong to the old
// world and could name other records in the new one.
void resetToolOverlayState() {
    g_overlay.clear();
    g_overlayWidth = g_overlayHeight = 0;
    g_highlighted.clear();
    g_highlightShown = false;
    g_highlightedCity = 0;
    g_highlightedStation = 0;
    g_mapTool.hoverX = g_mapTool.hoverY = -1;
    g_mapTool.previewBuilding = 0;
    g_mapTool.hoverShown = false;
}

void computeToolOverlay(int32_t clear) {
    const MapToolState& tool = g_mapTool;
    const bool hover = tool.hoverX >= 0 && tool.hoverY >= 0;
    // The select tool's hover needs no tint, while the territory tool and the track usage overview
    // show theirs even with no hovered cell.
    const bool needed = !clear && g_mapCells &&
                        (ownershipDisplay() != 0 || (tool.currentTool != ToolSelect && hover) ||
                         tool.currentTool == ToolTerritory || g_selectedStationId > 0 ||
                         g_highlightedStation > 0 || g_highlightedCity > 0 || overviewTrackUsage());
    if (!needed) {
        // Only an explicit clear redraws the cells that were tinted.
        release(clear != 0);
        clearCatchmentHighlights();
        return;
    }
    if (g_overlayWidth != g_mapWidth || g_overlayHeight != g_mapHeight) {
        g_overlay.assign(size_t(g_mapWidth) * size_t(g_mapHeight), 0);
        g_overlayWidth = g_mapWidth, g_overlayHeight = g_mapHeight;
    }
    // The catchment shown is worked out again (only the buildings whose mark changes are redrawn);
    // when none is shown any more, its marks go.
    std::fill(g_overlay.begin(), g_overlay.end(), 0);
    // Both the selected station's catchment and the ghost's are tinted; the buildings marked are those
    // of the last one shown, the ghost's while there is one.
    const Building* marked = nullptr;
    // A highlighted station without a live building does not hide the selected one.
    const int32_t shownStation =
        stationBuildingOf(g_highlightedStation) ? g_highlightedStation : g_selectedStationId;
    const uint32_t selectedBuilding = stationBuildingOf(shownStation);
    if (selectedBuilding) {
        const Station* s = getStation(uint32_t(shownStation));
        if (tintCatchment(getBuilding(selectedBuilding), int32_t(s->x), int32_t(s->y)))
            marked = getBuilding(selectedBuilding);
    } else if (g_highlightedCity > 0 && isLiveRecord(g_cityTable, uint32_t(g_highlightedCity))) {
        const City* city = getCity(uint32_t(g_highlightedCity));
        for (int32_t y = std::max<int32_t>(city->box[1], 0);
             y <= std::min<int32_t>(city->box[3], g_mapHeight - 1); ++y)
            for (int32_t x = std::max<int32_t>(city->box[0], 0);
                 x <= std::min<int32_t>(city->box[2], g_mapWidth - 1); ++x)
                if (nearestCityContaining(x, y) == uint32_t(g_highlightedCity)) raise(x, y, 5);
        redrawAllMapSections();
    }

    // Without a hover hx and hy are -1, but then the tool is the overview, whose case does not use
    // them.
    if (hover || overviewTrackUsage()) {
        const int32_t hx = tool.hoverX, hy = tool.hoverY;
        auto setWithin = [&](int32_t r, uint8_t value) {
            forCellsWithin(hx, hy, r, [value](int32_t x, int32_t y, int32_t) { at(x, y) = value; });
        };
        switch (tool.currentTool) {
        case ToolHeightDrag:
        case ToolSmoothBrush:
        case ToolLevelBrush: {
            const int32_t r = brushRadius(tool.optionA);
            // Fades from 10 at the centre to 2 at the rim: with r = 5, a cell at distance 3 gets
            // 10 - 24 / 5 = 6.
            forCellsWithin(hx, hy, r,
                           [r](int32_t x, int32_t y, int32_t d) { at(x, y) = uint8_t(10 - 8 * d / r); });
            break;
        }
        case ToolPlantTrees:
        case ToolCutTrees:
            setWithin(treeRadius(tool.optionA), 7);
            break;
        case ToolBulldoze:
        case ToolPlatformMark:
            setWithin(clearingRadius(tool.optionA), 7);
            break;
        case ToolPaintTerrain:
        case ToolPaintMix:
        case ToolTerritory: {
            const int32_t r = paintRadius(tool.optionA);
            // A full square, with no distance test: radius 1 tints 3 x 3 cells.
            for (int32_t y = std::max(hy - r, 0); y <= std::min(hy + r, g_mapHeight - 1); ++y)
                for (int32_t x = std::max(hx - r, 0); x <= std::min(hx + r, g_mapWidth - 1); ++x)
                    at(x, y) = 7;
            break;
        }
        case ToolCity:
            if (cellAt(hx, hy)) at(hx, hy) = 7;
            break;
        case ToolPlaceBuilding:
        case ToolStation:
            // The ghost's catchment is centred on its entrance, a placed station's on the
            // station's own point. The ghost takes over the marks, but the earlier tint stays.
            if (const Building* ghost = ghostBuilding(tool.previewBuilding))
                if (tintCatchment(ghost, ghost->entranceX, ghost->entranceY)) marked = ghost;
            break;
        case ToolFloodFill:
            floodFillTerrain(hx, hy, tool.optionB, tool.optionA, true, kStartCellLevel, g_overlay.data());
            break;
        case ToolFillMatching:
            fillMatchingCells(hx, hy, tool.optionB, tool.optionA, true, g_overlay.data());
            break;
        case ToolOverview:
            if (tool.optionA == 3)
                for (int32_t y = 0; y < g_mapHeight; ++y)
                    for (int32_t x = 0; x < g_mapWidth; ++x) {
                        const MapCell* c = cellAt(x, y);
                        // Assigned, not raised, so a piece with usage 0 also wipes a catchment
                        // tint on its cell.
                        if (isLiveRecord(g_trackPieceTable, c->trackPiece))
                            at(x, y) = uint8_t(trackUsage(*getTrackPiece(c->trackPiece)));
                    }
            break;
        default:
            break;
        }
    }
    if (tool.currentTool == ToolTerritory) {
        // The option counts from 0 and the cells from 1. Raising adds to the brush square above,
        // so land under the brush that already belongs to the territory shows 14.
        const int32_t territory = tool.optionB + 1;
        for (int32_t y = 0; y < g_mapHeight; ++y)
            for (int32_t x = 0; x < g_mapWidth; ++x) {
                const MapCell* c = cellAt(x, y);
                if (c->territory == territory && cellTerrainType(c) != kWaterTerrainKind) raise(x, y, 7);
            }
    }
    if (marked)
        markBuildingsInside(marked);
    else
        clearCatchmentHighlights();
    // Comes last so that it adds to every other tint. The two tests are independent: a cell with
    // both a building and a raised structure gains 5 + 15 = 20.
    if (ownershipDisplay() != 0)
        for (int32_t y = 0; y < g_mapHeight; ++y)
            for (int32_t x = 0; x < g_mapWidth; ++x) {
                const MapCell* c = cellAt(x, y);
                if (c->content & kCellBuilding) raise(x, y, 5);
                if (c->content & kCellRaised) {
                    const bool structure = isLiveRecord(g_trackPieceTable, c->trackPiece) &&
                                           (getTrackPiece(c->trackPiece)->flags & kTrackRaisedLayout);
                    raise(x, y, structure ? 15 : 5);
                }
            }
}
