/*
 * Puts the game map into windows in two ways: a section that embeds its own camera record and has
 * the map view hooks draw it, and a radar whose presses and drags move the main camera. Both reach
 * the map only through the hook wrappers. The radar works in cells: computeScale derives its
 * origin, span and 16.16 scales from the control and map sizes, so it has to run again when either
 * changes. Painting passes the work to callbacks, while scrolling and dragging change the origin
 * or the camera and leave the drawing to the next update.
 */
#include "ui/map_section.h"

#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/input_queue.h"
#include "engine/main_window.h"
#include "engine/ui_settings.h"
#include "ui/control_commands.h"
#include "ui/cursor.h"
#include "ui/screen_update.h"
#include "ui/win_layout.h"
#include "ui/window_manager.h"

#include <algorithm>
#include <climits>

// Y grows downwards, so up is -1. The odd entries are the diagonals, which
// MapSectionControl::stepScroll relies on: 3 is (1, 1), down and to the right.
const int32_t kScrollDirX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
const int32_t kScrollDirY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

namespace {
bool specialDrawingMode() {
    return g_boundsOnlyMode || g_animationOnlyMode;
}
bool validDirection(int32_t d) {
    return d >= 0 && d < 8;
}
} // namespace

// --- map section ---

MapSectionControl::MapSectionControl() {
    initView();
}

MapSectionControl::MapSectionControl(const ControlRecord* record) : Control(record) {
    rec.typeBit = kMapSectionControl;
    initView();
}

// Replaces the whole record, so a size or registration made earlier would be lost. Only the
// constructors call it, before the view is registered.
void MapSectionControl::initView() {
    view = MapViewRecord{};
    view.zoom = kDefaultZoom;
    view.rotation = kDefaultRotation;
}

// The camera record lives inside the control, so the map view has to let go of it before the
// memory does.
MapSectionControl::~MapSectionControl() {
    forgetMainMapSection(this);
    unregisterMapView(&view);
}

// Called before each draw, so a view unregistered while hidden is taken up again once its attached
// flag is clear.
void MapSectionControl::ensureRegistered() {
    if (!view.attached) registerMapView(&view);
}

void MapSectionControl::paint() {
    if (!isShown()) return;
    ensureRegistered();
    const int32_t sx = screenX(), sy = screenY();
    if (g_mapViewHooks.draw) g_mapViewHooks.draw(&view, &g_backBuffer, sx, sy, 0, 0, 9999, 9999);
    // The far corner is the last pixel inside the section: 200 pixels wide at x 10 ends at 209.
    if (!g_mapRedrawInProgress && (rec.options & kOptShadeSection) && g_mapShadeTable)
        remapRect(&g_backBuffer, g_mapShadeTable, sx, sy, sx + rec.width - 1, sy + rec.height - 1);
}

// Draws at once and marks the result dirty instead of waiting for the repaint. Nothing is done if
// the dirty list already covers the section, since the repaint will draw it anyway.
void MapSectionControl::redraw(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (!isShown() || isWhollyInDirtyList()) return;
    // Drawn straight onto the back buffer, the map would cover a window standing over it (a modal box
    // opened on the map), and the screen shot, which copies the back buffer, would show the map there:
    // such a section is drawn by the repaint, which paints the windows above after it.
    if ((left == -1 || isOverlappedByWindowAbove()) && !specialDrawingMode()) {
        refresh();
        return;
    }
    ensureRegistered();
    g_mapRedrawInProgress = true;
    resetClipRect();
    // A left of -1 gets this far only in a special drawing mode; the other three arguments are
    // then ignored.
    if (left == -1) left = 0, top = 0, right = 9999, bottom = 9999;
    if (g_mapViewHooks.draw)
        g_mapViewHooks.draw(&view, &g_backBuffer, screenX(), screenY(), left, top, right, bottom);
    // An empty rectangle, with right below left or bottom below top, marks nothing.
    if (g_drawRect.right >= g_drawRect.left && g_drawRect.bottom >= g_drawRect.top)
        addScreenDirtyRect(g_drawRect.left, g_drawRect.top, g_drawRect.right, g_drawRect.bottom, false);
    g_mapRedrawInProgress = false;
}

void MapSectionControl::onStateChanged() {
    if (!isShown() && (rec.options & kOptUnregisterWhenHidden)) unregisterMapView(&view);
    Control::onStateChanged();
}

void MapSectionControl::scrollStep(int32_t kind, int32_t direction, int32_t repeatCount) {
    stepScroll(kind, direction, repeatCount);
}

// The repeat count is ignored, so each step has the same length. An invalid direction gives 0 and
// requests no update; otherwise the answer is 1 without checking whether the view really moved.
int32_t MapSectionControl::stepScroll(int32_t kind, int32_t direction, int32_t) {
    if (kind != 1) return kind - 1;
    if (!validDirection(direction)) return 0;
    // The map is drawn at half height, so diagonals move half as far down as across.
    const int32_t dx = 100 * kScrollDirX[direction];
    // Direction 3 gives (100, 50), direction 4 gives (0, 100).
    const int32_t dy = (direction % 2 ? 50 : 100) * kScrollDirY[direction];
    scrollMapViewBy(&view, dx, dy);
    // The moved view is drawn at the end of the event, by a game frame (the modal loop reads both).
    g_updatePending = g_updateThroughFrame = true;
    return 1;
}

MapViewRecord* findMainMapViewRecord() {
    auto* section = dynamic_cast<MapSectionControl*>(findMainMapSection());
    return section ? &section->view : nullptr;
}

// --- radar section ---

RadarSectionControl::RadarSectionControl(const ControlRecord* record, const uint8_t*) : Control(record) {
    rec.typeBit = kRadarSectionControl;
    computeScale();
}

// Example: a map of 100 x 60 cells on a 200 x 200 radar gives m = 100, origin (0, -20), steps of
// 131072 (2 pixels per cell) and 32768 cells per pixel (one half). An empty map or control gives
// scales of 0 instead of a division by zero. Any scrolled origin is reset.
void RadarSectionControl::computeScale() {
    int32_t mapW, mapH;
    mapSizeInCells(&mapW, &mapH);
    // 64 bits wide, because a size times 65536 overflows 32 bits from 32768 upwards.
    const int64_t m = std::max(mapW, mapH);
    const int64_t w = std::max<int32_t>(rec.width, 0), h = std::max<int32_t>(rec.height, 0);
    spanX = spanY = float(m);
    // A non-square map is centred on the square radar.
    originX = float((mapW - m) / 2);
    originY = float((mapH - m) / 2);
    xStep = m ? uint32_t(w * 65536 / m) : 0;
    yStep = m ? uint32_t(h * 65536 / m) : 0;
    cellsPerPixelX = w ? uint32_t((m << 16) / w) : 0;
    cellsPerPixelY = h ? uint32_t((m << 16) / h) : 0;
    refresh();
}

void RadarSectionControl::scrollStep(int32_t kind, int32_t direction, int32_t repeatCount) {
    stepScroll(kind, direction, repeatCount);
}

namespace {
// An axis whose span covers the whole map has nothing to scroll, and keeps its centring.
float clampOrigin(float proposed, float current, float span, int32_t mapSize) {
    // This test also keeps std::clamp valid, which needs its upper bound not to be below the
    // lower. A span of 40 on 100 cells limits the origin to 0..60; a span of 100 on 60 cells keeps
    // the centred -20.
    if (span >= float(mapSize)) return current;
    return std::clamp(proposed, 0.0f, float(mapSize) - span);
}
} // namespace

int32_t RadarSectionControl::stepScroll(int32_t kind, int32_t direction, int32_t repeatCount) {
    if (kind != 1) return kind - 1;
    int32_t mapW, mapH;
    mapSizeInCells(&mapW, &mapH);
    if (!validDirection(direction) || mapW <= 0 || mapH <= 0) return 0;
    // Counts of 1, 3 and 6 give d = 3, 10 and 20, and larger ones stay at 20. The step is then
    // scaled by span over map size, so a span of half the map moves 10 cells at most.
    const int32_t s = std::clamp(repeatCount, 0, 6);
    const int32_t d = s * 20 / 6;
    const float nx =
        clampOrigin(float(kScrollDirX[direction] * d) * spanX / float(mapW) + originX, originX, spanX, mapW);
    const float ny =
        clampOrigin(float(kScrollDirY[direction] * d) * spanY / float(mapH) + originY, originY, spanY, mapH);
    if (nx == originX && ny == originY) return 0;
    originX = nx;
    originY = ny;
    refresh();
    if (isShown()) g_updatePending = true;
    return 1;
}

void RadarSectionControl::paint() {
    if (specialDrawingMode()) return;
    const int32_t sx = screenX(), sy = screenY();
    // The control's own callback takes precedence over the shared hook.
    if (ControlDrawFn draw = radarDraw ? radarDraw : g_mapViewHooks.drawRadar)
        draw(rec.id, -1, 0, -1, sx, sy, rec.width, rec.height, 0);
    if (g_uiSettings && (g_uiSettings->controlOutlineMask & kRadarSectionControl) && rec.width > 0 &&
        rec.height > 0)
        frameOnBackBuffer(sx, sy, rec.width, rec.height, packColor(31, 31, 0));
}

uint32_t RadarSectionControl::handleEvent(UiEvent* ev) {
    switch (ev->type) {
    case EV_LEFT_DOWN:
        if (!(acceptsPress() && hitTest(ev->x, ev->y, true))) break;
        // A press callback takes over the press completely: no drag and no activation follow.
        if (pressCb) {
            pressCb(rec.id, ev->x - screenX(), ev->y - screenY());
            return 0;
        }
        // The drag runs its own event loop, so the activation below is reported only after it has
        // ended. The event is then rewritten in place for the caller.
        if (rec.id != kNoDragRadarId) drag(ev->x, ev->y);
        ev->type = EV_CONTROL_ACTIVATED;
        ev->p1 = rec.id;
        ev->target = this;
        return 1;
    case EV_LEFT_UP:
        // Done before the hit test, so an image carried from this radar is also ended when the
        // button is released elsewhere.
        if (cursorCarriesImage() && carriedControlId() == rec.id) endCarriedImage();
        if (acceptsPress() && hitTest(ev->x, ev->y, true)) return 1;
        break;
    case CMD_SET_PAINT_CALLBACK:
        if (ev->p1 == rec.id) radarDraw = reinterpret_cast<ControlDrawFn>(ev->p2);
        break;
    // Unlike the paint callback command, this one carries no id check: each radar that receives it
    // rescales.
    case CMD_RESCALE_RADAR:
        computeScale();
        break;
    default:
        break;
    }
    return Control::handleEvent(ev);
}

void RadarSectionControl::onMouseEnter(int32_t x, int32_t y, bool moving, bool notify) {
    hoveredItem = -1;
    const int32_t rx = x - screenX(), ry = y - screenY();
    if (ControlPointFn hover = hoverCb ? hoverCb : g_mapViewHooks.hoverRadar; moving && hover)
        hover(rec.id, rx, ry);
    if (notify && notifyCb) {
        // The notify callback runs when the pointer arrives from another control or the item
        // changes, not on each move within the radar.
        const bool already = g_hoveredControl == this;
        if (!already || reportedItem != hoveredItem) notifyCb(rec.id, already, 1, rx, ry, hoveredItem, -1);
    }
    reportedItem = hoveredItem;
    // Both flags are false because the callbacks have been dealt with above.
    Control::onMouseEnter(x, y, false, false);
}

// Clamping keeps a drag beyond the radar at its nearest edge. The cell is the origin plus pixels
// over scale: with 2 pixels per cell and originY -20, py 100 gives (-40 + 100) / 2 = 30.
void RadarSectionControl::dragStep(MapViewRecord* view, int32_t x, int32_t y, float fx, float fy) {
    const int32_t px = std::clamp(x - screenX(), 0, std::max(rec.width - 1, 0));
    const int32_t py = std::clamp(y - screenY(), 0, std::max(rec.height - 1, 0));
    const int32_t cellX = int32_t(float(int32_t(originX * fx + float(px))) / fx);
    const int32_t cellY = int32_t(float(int32_t(originY * fy + float(py))) / fy);
    int32_t sx = 0, sy = 0;
    if (mapCellToScreen(view, cellX, cellY, 32, 32, &sx, &sy)) {
        // Scales the position to the zoom, then subtracts half the view to centre the cell: at
        // zoom 5, sx 4000 becomes 1000, and a view 640 wide scrolls to 680. The clamp keeps the
        // shift count valid for 32 bits.
        const int32_t shift = std::clamp(7 - view->zoom, 0, 31);
        scrollMapViewTo(view, (sx >> shift) - view->width / 2, (sy >> shift) - view->height / 2);
    }
    // Runs even when the cell could not be converted, so frames continue during the drag.
    pumpGameFrameThroughHook(0);
}

// The view pointer is fetched once and kept across the game frames, so the main map section must
// outlive the drag.
void RadarSectionControl::drag(int32_t x, int32_t y) {
    MapViewRecord* view = findMainMapViewRecord();
    int32_t mapW, mapH;
    mapSizeInCells(&mapW, &mapH);
    const int32_t m = std::max(mapW, mapH);
    if (!view || m <= 0 || rec.width <= 0 || rec.height <= 0) return;
    const float fx = float(rec.width) / float(m), fy = float(rec.height) / float(m);
    // The press itself counts as a step, so a click without movement also moves the view.
    dragStep(view, x, y, fx, fy);
    UiEvent ev{};
    while (waitForDragEvent(&ev))
        if (ev.type == EV_MOUSE_MOVE) dragStep(view, ev.x, ev.y, fx, fy);
}

// Corners go clockwise from the top left. On false the arrays may already be partly filled.
bool RadarSectionControl::viewFrame(int32_t xs[4], int32_t ys[4]) {
    MapViewRecord* view = findMainMapViewRecord();
    if (!view) return false;
    const int32_t w = view->width, h = view->height;
    const int32_t cornersX[4] = {0, w, w, 0}, cornersY[4] = {0, 0, h, h};
    for (int i = 0; i < 4; ++i) {
        // A corner beyond the map's edge still has its cell on the map's plane: the frame reaches off
        // the map there and the drawing clips it. Only a corner given no cell at all has no frame.
        int32_t cx = INT32_MIN, cy = INT32_MIN;
        mapScreenToCell(view, cornersX[i], cornersY[i], &cx, &cy);
        if (cx == INT32_MIN || cy == INT32_MIN) return false;
        // Cell 30 with origin -20 and a step of 131072 lies 50 * 2 = 100 pixels from the radar's
        // edge.
        xs[i] = screenX() + int32_t(int64_t((float(cx) - originX) * float(xStep)) >> 16);
        ys[i] = screenY() + int32_t(int64_t((float(cy) - originY) * float(yStep)) >> 16);
    }
    return true;
}

// Only marks the bounding box of the four corners dirty; the frame itself is not drawn here.
void RadarSectionControl::redrawViewFrame() {
    int32_t xs[4], ys[4];
    if (!viewFrame(xs, ys)) return;
    addScreenDirtyRect(*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
                       *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4), false);
}

// --- layout factories ---

Control* createMapSectionFromEntry(const WinControlEntry& e) {
    auto* c = new MapSectionControl();
    c->initFromRecord(&e.common);
    c->rec.typeBit = kMapSectionControl;
    // The size is known only after initFromRecord, and is copied before registering so that the
    // map view receives a record with its size set.
    c->view.width = c->rec.width;
    c->view.height = c->rec.height;
    registerMapView(&c->view);
    return c;
}

Control* createRadarSectionFromEntry(const WinControlEntry& e) {
    // The 16 bytes after the common record are read with it and not used.
    auto* c = new RadarSectionControl();
    c->initFromRecord(&e.common);
    c->rec.typeBit = kRadarSectionControl;
    // Needs the width and height that initFromRecord has just filled in.
    c->computeScale();
    return c;
}

namespace {
void redrawMapSection(Control* section, int32_t a, int32_t b, int32_t c, int32_t d) {
    // Controls of another kind, and null, are ignored.
    if (auto* map = dynamic_cast<MapSectionControl*>(section)) map->redraw(a, b, c, d);
}
} // namespace

void installSectionKinds() {
    g_controlFactories[controlKindIndex(kMapSectionControl)] = createMapSectionFromEntry;
    g_controlFactories[controlKindIndex(kRadarSectionControl)] = createRadarSectionFromEntry;
    g_mapSectionRedraw = redrawMapSection;
}
