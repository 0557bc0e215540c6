/*
 * Turns pointer presses, moves and the release into previewed and then laid track. A press stores
 * the start cell and direction in g_trackDrag, a move works out an end cell and runs the laying
 * operation as a preview, and the release posts a command from the stored start to the stored end.
 * An endX of -1 means there is nothing to lay. Previews run at once on this machine, while laying
 * goes through postCommand.
 */
#include "mapview/track_tool.h"

#include "economy/company_books.h"
#include "economy/economy_records.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/sound.h"
#include "mapview/cell_region.h"
#include "mapview/map_camera.h"
#include "mapview/map_tools.h"
#include "mapview/track_pictures.h"
#include "railway/railway_commands.h"
#include "railway/railway_records.h"
#include "railway/route_search.h"
#include "sim/commands.h"
#include "ui/map_section.h"
#include "ui/screen_update.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/terrain_heights.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <string>

TrackDrag g_trackDrag;

namespace {

// Direction 0 is (0, -1), odd numbers are diagonals, and (d + 4) & 7 is the reverse of d.
constexpr int32_t kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr uint8_t kBuildRight = 0x02;
constexpr int32_t kTextPrice = 154, kTextAllowance = 3322, kTextDragA = 1, kTextDragB = 225;
constexpr int32_t kTextClosedTerritory = 2266, kTextNoCell = 2267, kTextNoCellFreeBuilding = 2268;
constexpr int32_t kTextOverAllowance = 3320, kTextNoPath = 532, kTextShortOfMoney = 396;
constexpr uint32_t kHelpOwner = 0x54524B4C; // this tool's help line messages

// Outlives the call that sets it, because trackToolMessage hands out a pointer into it; that
// pointer holds only until the text changes.
std::string g_toolMessage;

// Layers 6 and 7 draw the preview store.
bool previewForDrawing(int32_t x, int32_t y, uint8_t* mask, bool* isDouble) {
    const TrackPreviewCell* c = previewCellAt(x, y);
    *mask = c ? c->mask : 0;
    *isDouble = c && c->previewDouble;
    return c != nullptr;
}

void showToolMessage(const std::string& text, int32_t priority) {
    g_toolMessage = text;
    showHelpMessage(text.c_str(), priority, false, false, kHelpOwner);
}

std::string money(double value) {
    std::string s;
    formatMoney(s, 2, value, 40);
    return s;
}

// The allowance shown is what would remain after laying: 20 allowed and 6 new pieces read as 14.
void previewPriceText(const CompanyRecord* company, double price, int32_t newTrack) {
    std::string text = std::string(getText(kTextPrice)) + " " + money(price);
    if (trackLimitOn() && company)
        text += "   (" + std::string(getText(kTextAllowance)) + ":  " +
                std::to_string(company->trackAllowance - newTrack) + ")";
    if (g_trackDrag.active) text += std::string(getText(kTextDragA)) + getText(kTextDragB);
    showToolMessage(text, 2);
}

} // namespace

void installTrackPreviewDrawing() {
    g_trackPreviewAt = previewForDrawing;
    g_trackLayingHooks.showPreviewPrice = previewPriceText;
}

bool requestBuildTrack(uint32_t company, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t startDir,
                       int32_t endDir, bool preview, bool single, bool electrify, int32_t bridgeType,
                       bool straightOnly) {
    if (preview) {
        // The straight-only wish travels in a global, so it is set for this one call and cleared
        // before returning; left on, it would carry over into later searches.
        g_routeStraightOnly = straightOnly;
        const bool ok =
            layTrackPath(company, x0, y0, x1, y1, startDir, endDir, true, single, electrify, bridgeType);
        g_routeStraightOnly = false;
        return ok;
    }
    LayTrackCommand c{};
    // The acting company takes precedence; the parameter counts only when there is none.
    const Company* acting = getCurrentCompany();
    c.company = int8_t(acting ? acting->id : company);
    c.x0 = int16_t(x0), c.y0 = int16_t(y0);
    // A negative x1 means no end cell, and y1 is then forced to -1 as well.
    c.x1 = int16_t(x1 < 0 ? -1 : x1), c.y1 = int16_t(x1 < 0 ? -1 : y1);
    c.startDir = int16_t(startDir >= 0 && startDir < 8 ? startDir : -1);
    c.endDir = int16_t(endDir >= 0 && endDir < 8 ? endDir : -1);
    // Bit 1 is single, bit 2 electrify, bits 3 to 5 the bridge type and bit 6 straight only.
    // Single track with bridge 1 and straight only packs to 0x02 + 0x08 + 0x40 = 0x4A.
    c.flags = uint8_t((single ? 0x02 : 0) | (electrify ? 0x04 : 0) | ((bridgeType & 7) << 3) |
                      (straightOnly ? 0x40 : 0));
    postCommand(c);
    return true;
}

// Tries the pointed direction first, then the untried one whose number lies closest, the lower
// number winning a tie: from 3 it goes on with 2, 4, 1, 5. If all eight are refused the pointed
// one is returned, so callers get a value from 0 to 7 either way.
int32_t chooseTrackDirection(uint32_t company, MapView* view, int32_t x, int32_t y, int32_t px, int32_t py) {
    // Scales view pixels up to zoom 7: at zoom 5 the shift is 2, so pixel 100 becomes 400.
    const int32_t shift = std::clamp(7 - view->zoom, 0, 5);
    const int32_t sector =
        cellRegionAt(view, x, y, (view->originX + px) << shift, (view->originY + py) << shift);
    // Sectors are counted on screen; each quarter turn of the view moves the map's directions on by two.
    const int32_t pointed = (sector + 2 * (view->rotation & 3)) & 7;
    bool tried[8] = {};
    int32_t d = pointed;
    for (int32_t attempt = 0; attempt < 8; ++attempt) {
        tried[d] = true;
        if (isTrackStepAllowedForCompany(company, x, y, d, (d + 4) & 7, true, true, 0, 0)) return d;
        int32_t best = -1;
        for (int32_t k = 0; k < 8; ++k)
            if (!tried[k] && (best < 0 || std::abs(k - pointed) < std::abs(best - pointed))) best = k;
        if (best < 0) break;
        d = best;
    }
    return pointed;
}

// --- the track tool ---

namespace {

constexpr int32_t kOffsets[4][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}};

// The fixed step of D >= 2: the table entry for the option and the view's turn, each axis turned back
// where it would leave the map, and once more over a river.
void fixedStepEnd(const MapView* view, int32_t d, int32_t sx, int32_t sy, int32_t extra, int32_t* ex,
                  int32_t* ey) {
    const int32_t r = view ? view->rotation : 0;
    // An odd rotation moves the index on by two, which swaps the two diagonals or the two straight
    // steps. Option 2 gives entry 0 (-1, -1) unturned and entry 2 (1, -1) after a quarter turn.
    const int32_t* o = kOffsets[(d + 2 * ((r & 1) + 1)) & 3];
    int32_t dx = o[0], dy = o[1];
    // Each axis is tested alone from the start cell, so in the corner (0, 0) the step (-1, -1)
    // becomes (1, 1).
    if (!cellAt(sx + dx, sy)) dx = -dx;
    if (!cellAt(sx, sy + dy)) dy = -dy;
    int32_t x = sx + dx * (1 + extra), y = sy + dy * (1 + extra);
    if (const MapCell* c = cellAt(x, y); c && (c->tile & kTileRiver)) x += dx, y += dy;
    *ex = x, *ey = y;
}

uint32_t toolCompany() {
    const Company* c = getCurrentCompany();
    return c ? c->id : 0;
}

// The preview of a drag step with the one retry of a fixed offset, and the help line on failure.
void previewStep(const MapView* view, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool straight) {
    const uint32_t company = toolCompany();
    const TrackOptions& o = g_trackToolOptions;
    bool ok = requestBuildTrack(company, x0, y0, x1, y1, -1, -1, true, o.single, o.electrify, o.bridgeType,
                                straight);
    // A refused fixed step is tried once more at double length, since extra = 1 doubles the
    // offset.
    if (!ok && g_trackDrag.optionD >= 2) {
        fixedStepEnd(view, g_trackDrag.optionD, x0, y0, 1, &x1, &y1);
        ok = requestBuildTrack(company, x0, y0, x1, y1, -1, -1, true, o.single, o.electrify, o.bridgeType,
                               straight);
    }
    // Stored even after a failure, and after a retry it is the longer end; confirmLayTrack
    // therefore also checks that a preview is shown.
    g_trackDrag.endX = x1, g_trackDrag.endY = y1;
    if (ok) return;
    const MapCell* start = cellAt(x0, y0);
    const Company* c = getCompany(company);
    // Reasons are tested from the most specific to the most general, and only the start cell's
    // territory is looked at. The size test must come before the territory number is used as an
    // index.
    if (start && c && !c->trackRightsEverywhere && start->territory < std::size(c->territories) &&
        !(c->territories[start->territory].access & kBuildRight)) {
        const Territory* t = getTerritory(start->territory);
        showToolMessage(std::string(getText(kTextClosedTerritory)) + " " + (t ? t->name : ""), 2);
    } else if (!canCompanyUseCell(company, x0, y0) && !canCompanyUseCell(company, x1, y1)) {
        showToolMessage(getText(freeBuildingOn() ? kTextNoCellFreeBuilding : kTextNoCell), 2);
    } else {
        showToolMessage(getText(trackPreview().overAllowance ? kTextOverAllowance : kTextNoPath), 2);
    }
}

} // namespace

void snapTrackEnd(int32_t startX, int32_t startY, int32_t* endX, int32_t* endY) {
    const int32_t dx = *endX - startX, dy = *endY - startY;
    // Degrees away from the y axis, with 57.3 degrees to the radian. A dy of 0 would divide by
    // zero, so it counts as 0 and the comparison of lengths below keeps the row.
    const double angle = dy == 0 ? 0 : std::atan(double(std::abs(dx)) / double(std::abs(dy))) * 57.3;
    if (angle <= 22.5 || angle >= 67.5) {
        if (std::abs(dx) > std::abs(dy))
            *endY = startY;
        else
            *endX = startX;
        return;
    }
    // The shorter leg sets the length, so the end never passes the pointer's cell. An offset of
    // (5, 3) is 59 degrees and becomes (3, 3); (5, 1) is 79 degrees and becomes (5, 0).
    const int32_t m = std::min(std::abs(dx), std::abs(dy));
    *endX = startX + (dx < 0 ? -m : m);
    *endY = startY + (dy < 0 ? -m : m);
}

void trackToolPress(MapView* view, int32_t px, int32_t py) {
    int32_t x = 0, y = 0;
    if (!screenToCell(view, px, py, &x, &y, true)) return;
    g_trackDrag.active = true;
    g_trackDrag.startX = x, g_trackDrag.startY = y;
    g_trackDrag.endX = -1;
    g_trackDrag.startDir = chooseTrackDirection(toolCompany(), view, x, y, px, py);
    // Far enough away to pass the distance threshold in trackToolMove, so the press itself shows a
    // preview.
    g_trackDrag.lastPx = g_trackDrag.lastPy = -100;
    trackToolMove(view, px, py, true);
}

void trackToolMove(MapView* view, int32_t px, int32_t py, bool) {
    const int32_t d = g_trackDrag.optionD;
    // The pointer must travel more than this many pixels, both axes added: 12 at zoom 7, 6 at zoom
    // 6, 3 at zoom 5 and the minimum of 2 below that. Fixed steps shorten 12 to 7.
    int32_t t = 12 >> std::clamp(7 - view->zoom, 0, 31);
    if (d >= 2) t = int32_t(t * 0.6);
    t = std::max(t, 2);
    if (std::abs(px - g_trackDrag.lastPx) + std::abs(py - g_trackDrag.lastPy) <= t) return;
    // Updated only past the threshold, so several small moves add up instead of being lost.
    g_trackDrag.lastPx = px, g_trackDrag.lastPy = py;
    int32_t x = 0, y = 0;
    const bool onMap = screenToCell(view, px, py, &x, &y, true) != 0;
    // With no drag under way, the cell under the pointer becomes the start and a single step in
    // the pointed direction is previewed.
    if (!g_trackDrag.active) {
        if (!onMap) return;
        const int32_t dir = chooseTrackDirection(toolCompany(), view, x, y, px, py);
        if (trackPreview().shown && g_trackDrag.startX == x && g_trackDrag.startY == y &&
            g_trackDrag.startDir == dir)
            return;
        g_trackDrag.startX = x, g_trackDrag.startY = y, g_trackDrag.startDir = dir;
        int32_t ex = x + kDx[dir], ey = y + kDy[dir];
        if (d >= 2) fixedStepEnd(view, d, x, y, 0, &ex, &ey);
        g_trackDrag.straight = d >= 2;
        previewStep(view, x, y, ex, ey, d >= 2);
        return;
    }
    if (!onMap) {
        clearTrackPreview(true);
        // A release outside the map then lays nothing, yet the drag goes on if the pointer
        // returns.
        g_trackDrag.endX = -1;
        return;
    }
    const int32_t dir = chooseTrackDirection(toolCompany(), view, x, y, px, py);
    int32_t ex = x, ey = y;
    if (d == 1) snapTrackEnd(g_trackDrag.startX, g_trackDrag.startY, &ex, &ey);
    if (d >= 2) fixedStepEnd(view, d, g_trackDrag.startX, g_trackDrag.startY, 0, &ex, &ey);
    if (trackPreview().shown && ex == g_trackDrag.endX && ey == g_trackDrag.endY && dir == g_trackDrag.endDir)
        return;
    g_trackDrag.endDir = dir;
    // An end on the start cell would be no path, so a click without a drag gives one step in the
    // pressed direction: (10, 10) with direction 2 ends at (11, 10).
    if (ex == g_trackDrag.startX && ey == g_trackDrag.startY)
        ex += kDx[g_trackDrag.startDir], ey += kDy[g_trackDrag.startDir];
    g_trackDrag.straight = d >= 1;
    previewStep(view, g_trackDrag.startX, g_trackDrag.startY, ex, ey, d >= 1);
}

void confirmLayTrack() {
    const bool wasActive = g_trackDrag.active;
    // Cleared before the checks so that the drag ends whichever way this returns.
    g_trackDrag.active = false;
    if (!wasActive || g_trackDrag.endX < 0 || !trackPreview().shown) return;
    const Company* c = getCurrentCompany();
    // A price equal to the cash still passes; the map editor and a game without an acting company
    // skip the check.
    if (!g_mapEditorMode && c && trackPreview().price > Company::balanceItem(c, kCashItem)) {
        g_toolMessage = getText(kTextShortOfMoney);
        showMessageBox(g_toolMessage.c_str(), 0);
        clearTrackPreview(true);
        return;
    }
    if (const SoundEntry* e = findSoundEntry("laytr61m.raw")) {
        stopSound(e);
        playSound(e, 0, 100, -1, 0);
    }
    const TrackOptions& o = g_trackToolOptions;
    clearTrackPreview(true);
    // Passes the straight flag of the last preview, so the path is laid under the same restriction
    // as it was shown.
    requestBuildTrack(c ? c->id : 0, g_trackDrag.startX, g_trackDrag.startY, g_trackDrag.endX,
                      g_trackDrag.endY, -1, -1, false, o.single, o.electrify, o.bridgeType,
                      g_trackDrag.straight);
}

const char* trackToolMessage() {
    return g_toolMessage.c_str();
}

void resetTrackToolState() {
    // Replaces the whole struct, so the panel's option D falls back to 0 too.
    g_trackDrag = TrackDrag{};
    g_toolMessage.clear();
}
