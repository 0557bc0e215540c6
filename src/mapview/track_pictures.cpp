#include "mapview/track_pictures.h"

#include "mapview/cell_pictures.h"
#include "railway/railway_records.h"
#include "railway/station.h"
#include "world/map_grid.h"
#include "world/records/railway.h"
#include "world/terrain_tables.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>

int32_t g_highlightedTrackCompany = 0;

namespace {

const TrackPiece* pieceAt(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= g_mapWidth || y >= g_mapHeight) return nullptr;
    const MapCell& c = g_mapCells[int64_t(y) * g_mapWidth + x];
    return c.trackPiece && g_trackPieceTable && isLiveRecord(g_trackPieceTable, c.trackPiece)
               ? getTrackPiece(c.trackPiece)
               : nullptr;
}

uint8_t maskOf(const TrackPiece* p, bool preview) {
    return p ? (preview ? p->secondMask : p->directions) : 0;
}

// A cell's mask as drawn: laid track, or the preview from the preview store when it has one.
uint8_t maskAt(int32_t x, int32_t y, bool preview, bool* isDouble = nullptr) {
    const TrackPiece* p = pieceAt(x, y);
    if (preview && g_trackPreviewAt) {
        uint8_t mask = 0;
        bool twin = false;
        g_trackPreviewAt(x, y, &mask, &twin);
        if (isDouble) *isDouble = twin;
        return mask;
    }
    if (isDouble)
        *isDouble = p && (preview ? (p->flags & kTrackPreviewDouble) != 0 : (p->flags & kTrackDouble) != 0);
    return maskOf(p, preview);
}

// Corner k of a cell (0 north-east, 1 south-east, 2 south-west, 3 north-west) is crossed when the
// two orthogonal neighbours that share it are joined by a diagonal.
int32_t crossedCorners(int32_t x, int32_t y, bool preview) {
    // For corner k: the neighbours a, b and the direction from a to b.
    // b of corner k is a of corner k + 1: each of the four sides is read once.
    static constexpr int32_t kA[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    static constexpr int32_t kDirAB[4] = {3, 5, 7, 1};
    uint8_t side[4];
    for (int k = 0; k < 4; ++k)
        side[k] = maskAt(x + kA[k][0], y + kA[k][1], preview);
    int32_t mask = 0;
    for (int k = 0; k < 4; ++k) {
        const uint8_t a = side[k], b = side[(k + 1) & 3];
        if (a & (1u << kDirAB[k]) || b & (1u << ((kDirAB[k] + 4) & 7))) mask |= 1 << k;
    }
    return mask;
}

// A station next to the cell (any of the eight neighbours) that trains have marked.
bool besideMarkedStation(int32_t x, int32_t y) {
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
            if ((dx == 0 && dy == 0) || x + dx < 0 || y + dy < 0 || x + dx >= g_mapWidth ||
                y + dy >= g_mapHeight)
                continue;
            for (const Station* st : {stationAtCell(x + dx, y + dy), stationOfCellObject(x + dx, y + dy)})
                if (st && st->passageMark) return true;
        }
    return false;
}

int32_t tintOf(const TrackPiece* p, int32_t x, int32_t y) {
    int32_t tint;
    if (g_highlightedTrackCompany)
        tint = p->owner == g_highlightedTrackCompany ? 16 : -16;
    else
        tint = int32_t(p->owner) != g_currentCompanyId ? -8 : 0;
    // The scenario's rules darken marked track, and track beside a marked station.
    if (trackRuleOn() && (p->flags & kTrackMarked)) tint -= 8;
    if (g_scenario.specialCargo && besideMarkedStation(x, y)) tint -= 8;
    return tint;
}

CellDrawNode node(int32_t layer, int32_t set, int32_t image, int32_t tint) {
    CellDrawNode n{};
    n.image = drawNodeImageWord(layer, set, image);
    n.lightDelta = int8_t(tint);
    return n;
}

} // namespace

bool (*g_trackPreviewAt)(int32_t x, int32_t y, uint8_t* mask, bool* isDouble) = nullptr;

namespace {
// The nodes of one cell, added to a list holding none of its track layers; true when it got any.
bool addTrackNodes(int32_t x, int32_t y, bool previewMode, bool& allDrawn) {
    const int32_t single = previewMode ? kPreviewTrackLayer : kTrackLayer;
    const int32_t twin = previewMode ? kPreviewDoubleLayer : kDoubleTrackLayer;
    const MapCell& c = g_mapCells[int64_t(y) * g_mapWidth + x];
    const TrackPiece* p = pieceAt(x, y);
    bool isDouble = false;
    const uint8_t mask = maskAt(x, y, previewMode, &isDouble);
    const int32_t layer = isDouble ? twin : single;
    const int32_t tint = p ? tintOf(p, x, y) : 0;
    bool added = false;
    if (mask) {
        const int32_t image = trackImageForMask(mask, isDouble);
        if (image < 0)
            allDrawn = false;
        else
            addCellDrawNode(x, y, node(layer, kTrackSet, image, tint));
        if (!previewMode) {
            if (p->flags & kTrackElectrified)
                addCellDrawNode(x, y, node(layer, kTrackDecorationSet, kTrackFittingImage, tint));
            if (c.tile & kTileRiver)
                addCellDrawNode(x, y, node(layer, kTrackDecorationSet, kRiverCrossingImage, tint));
            if (c.flags & kCellStation)
                addCellDrawNode(x, y, node(layer, kTrackDecorationSet, kStationCellImage, tint));
            if (p->structureType >= 1 && p->structureType <= 5)
                addCellDrawNode(x, y,
                                node(layer, kTrackDecorationSet, kBridgeImageBase + p->structureType, tint));
        }
        added = true;
    }
    if (const int32_t corners = crossedCorners(x, y, previewMode)) {
        addCellDrawNode(x, y, node(single, kTrackSet, cornerFillerImage(corners), 0));
        added = true;
    }
    return added;
}

// The nodes alone; `changed` gets the box of the cells whose nodes changed.
bool rebuildTrackNodes(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool previewMode,
                       int32_t changedBox[4]) {
    changedBox[0] = changedBox[1] = 0, changedBox[2] = changedBox[3] = -1;
    if (!clipRectToMap(x0, y0, x1, y1)) return true;
    const int32_t single = previewMode ? kPreviewTrackLayer : kTrackLayer;
    const int32_t twin = previewMode ? kPreviewDoubleLayer : kDoubleTrackLayer;
    bool allDrawn = true;
    int32_t bx0 = x1 + 1, by0 = y1 + 1, bx1 = x0 - 1, by1 = y0 - 1;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            bool changed = clearCellDrawCache(x, y, single, false);
            changed = clearCellDrawCache(x, y, twin, false) || changed;
            changed = addTrackNodes(x, y, previewMode, allDrawn) || changed;
            if (changed) {
                bx0 = std::min(bx0, x), by0 = std::min(by0, y);
                bx1 = std::max(bx1, x), by1 = std::max(by1, y);
            }
        }
    if (bx0 <= bx1) changedBox[0] = bx0, changedBox[1] = by0, changedBox[2] = bx1, changedBox[3] = by1;
    return allDrawn;
}
} // namespace

bool addLaidTrackNodes(int32_t x, int32_t y) {
    bool allDrawn = true;
    return addTrackNodes(x, y, false, allDrawn);
}

bool refreshTrackGraphicsRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool previewMode) {
    int32_t b[4];
    const bool allDrawn = rebuildTrackNodes(x0, y0, x1, y1, previewMode, b);
    if (b[0] <= b[2]) markMapSections(b[0] - 1, b[1] - 1, b[2] + 1, b[3] + 1);
    return allDrawn;
}

void refreshTrackGraphicsWholeMap() {
    if (g_mapWidth > 0 && g_mapHeight > 0) refreshTrackGraphicsRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
}
