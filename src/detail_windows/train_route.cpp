/*
 * Edits the current train's route: stops are listed with their own row controls, and stations or
 * track cells are dragged from the overview map into the list. A press on the map starts a drag,
 * hovering the list picks a slot between rows, and the drop posts an insert command if the item is
 * still valid. Changes go out as commands, and the list is refilled from the train's record. The
 * drag state lives in g_trainRoute, the selected and edited stop in g_stopEdit; whoever changes
 * the latter must refresh the button states.
 */
#include "detail_windows/train_route.h"

#include <algorithm>
#include <cstring>

#include "detail_windows/stop_cars.h"
#include "detail_windows/train_row.h"
#include "detail_windows/train_windows_ids.h"
#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/sound.h"
#include "mapview/overview_map.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "railway/train_commands.h"
#include "screens/row_drawing.h"
#include "screens/screen_switch.h"
#include "sim/commands.h"
#include "ui/button.h"
#include "ui/control_commands.h"
#include "ui/control_record.h"
#include "ui/cursor.h"
#include "ui/list_box.h"
#include "ui/map_section.h"
#include "ui/picture.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "ui/zone.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/world.h"
#include "world/world_tables.h"

TrainRouteState g_trainRoute;

namespace {

// The row controls, by row index r (and car entry k: + 100 k).
constexpr uint16_t kRemoveStopBase = 31000, kNextStopBase = 31100, kNextStopStatus = 31300,
                   kStopCarsBase = 31400, kEditCarsBase = 32000, kHighOptionBase = 32600,
                   kRowZoneBase = 32700, kMidOptionZoneBase = 32800, kMidOptionBase = 32900,
                   kFirstRowControl = 31000, kLastRowControl = 32999;
// Entry k of row r has the id base + 100 * k + r, so entry 2 of row 3 in the plain pictures is
// 31400 + 200 + 3 = 31603. The plain and the edited range each have room for six entries before
// the next range begins, and rows must stay below 100.
constexpr uint16_t kCarEntryStep = 100;
constexpr const char* kMisc = "tdmisc.imb";
constexpr const char* kStopCarPictures = "side08_2.imb";
constexpr int16_t kNextStopImage = 2, kOtherStopImage = 3, kRowBackImage = 5, kHighImage = 6, kMidImage = 25;
constexpr int kRemoveText = 422, kNextStopText = 424, kOnMapText = 426, kNotOnMapText = 2313,
              kHighText = 1114, kMidText = 3305, kMapPointText = 3325, kLockedText = 2869;
constexpr int32_t kEscapeKey = 27;
constexpr int32_t kCarriedSize = 16;

Train* currentTrain() {
    return liveTrainById(g_selectedTrainId);
}

Window* detailWindow() {
    return screenWindow(kTrainDetailScreen);
}

// Null when the window or the list is absent, which every user has to expect.
ListBoxControl* stopList() {
    Window* w = detailWindow();
    return w ? dynamic_cast<ListBoxControl*>(w->findControl(kStopList)) : nullptr;
}

RadarSectionControl* routeMap() {
    Window* w = detailWindow();
    return w ? dynamic_cast<RadarSectionControl*>(w->findControl(kTrainRadar)) : nullptr;
}

void playNamed(const char* name) {
    if (const SoundEntry* e = findSoundEntry(name)) playSound(e, 0, 100, -1, 0);
}

void setShown(uint32_t id, bool on) {
    routeEventArgs(on ? CMD_SET_STATE : CMD_CLEAR_STATE, id, kStateShown, 0);
}

void setActive(uint32_t id, bool on) {
    routeEventArgs(on ? CMD_SET_STATE : CMD_CLEAR_STATE, id, kStateActive, 0);
}

// Null for no train, a negative index or one past the end, so a found stop also proves that there
// is a train. The pointer leads into the train's own vector and should not be kept across a change
// of the route.
const TrainRouteStop* stopOf(const Train* train, int32_t index) {
    if (!train || index < 0) return nullptr;
    const std::vector<TrainRouteStop>& stops = trainStops(train);
    return size_t(index) < stops.size() ? &stops[size_t(index)] : nullptr;
}

bool isMapPoint(const TrainRouteStop& stop) {
    return stop.flags & kStopWaypoint;
}
// Bits 6 and 7 of the flags. With flags 144 the shift gives 2. For a map point the insert command
// puts the cell's column in the flags, so callers rule map points out before they read an option.
int32_t highOption(const TrainRouteStop& stop) {
    return stop.flags >> 6 & 3;
}
// Bits 4 and 5 of the flags. With flags 144 the shift gives 9 and the mask leaves 1.
int32_t midOption(const TrainRouteStop& stop) {
    return stop.flags >> 4 & 3;
}

ControlRecord rowRecord(uint16_t id, uint16_t kind, int32_t x, int32_t y, int32_t w, int32_t h,
                        const char* help, ListBoxControl* list) {
    return codeControlRecord(id, kind, x, y, w, h, help, list);
}

void addRowPicture(Window* w, ListBoxControl* list, uint16_t id, int32_t x, int32_t y, const char* set,
                   int32_t image, const char* help, bool pressable) {
    PictureRecord p;
    p.common = rowRecord(id, kPictureControl, x, y, 0, 0, help, list);
    p.common.imageSetName = set;
    // The option is added to those codeControlRecord has set, so the picture keeps its hit test
    // setting.
    if (!pressable) p.common.options |= kOptNoPress;
    p.image = int16_t(image);
    p.drawFlags = 3;
    w->addControl(new PictureControl(&p));
}

void addRowZone(Window* w, ListBoxControl* list, uint16_t id, int32_t x, int32_t y, int32_t width,
                int32_t height, const char* help, uint32_t carried) {
    ZoneRecord z;
    z.common = rowRecord(id, kZoneControl, x, y, width, height, help, list);
    auto* zone = new ZoneControl(&z);
    // The zone over a whole row carries its station's number here, 0 for a map point.
    zone->kindWord = carried;
    w->addControl(zone);
}

// Car pictures of a list of entries laid left to right, each the picture's width - 2 further on.
void addCarPictures(Window* w, ListBoxControl* list, uint16_t base, int32_t row, int32_t x, int32_t y,
                    const TrainRouteStop& stop) {
    // The count is held to the array's size, so a larger one in the record does not read past the
    // entries.
    const int32_t count = std::min<int32_t>(stop.carCount, kMaxCarEntries);
    for (int32_t k = 0; k < count; ++k) {
        const int32_t image = carKindImage(stop.cargo[k]);
        // A kind without a picture leaves no gap, as x does not move. The ids still count by
        // entry, so they stay unique.
        if (image < 0) continue;
        const std::string label = carKindLabel(stop.cargo[k]);
        addRowPicture(w, list, uint16_t(base + kCarEntryStep * k + row), x, y, kStopCarPictures, image,
                      label.c_str(), false);
        x += setImageWidth(kStopCarPictures, image) - 2;
    }
}

// Builds the controls of one visible row: the zone for presses, the option switches, the remove
// button, the cars and the next-stop mark. Map points get neither options nor cars.
void prepareStopRow(ListBoxControl* list, int32_t row, int32_t, int32_t x, int32_t y, int32_t w, int32_t h) {
    Window* win = detailWindow();
    const Train* train = currentTrain();
    const TrainRouteStop* stop = stopOf(train, row);
    // Rows beyond the limit get no controls, because their ids would run into the neighbouring
    // range. The train is used below without a test, since a stop was found.
    if (!win || !stop || row >= kMaxStopRowControls) return;
    const bool station = !isMapPoint(*stop);
    // The zone goes first, so the row's own controls lie above it.
    addRowZone(win, list, uint16_t(kRowZoneBase + row), x, y, w, h, nullptr, station ? stop->station : 0);
    if (station) {
        // The picture only shows the option; the zone below it takes the press and carries the
        // help text.
        addRowPicture(win, list, uint16_t(kMidOptionBase + row), x + 256, y + 4, kMisc,
                      kMidImage + midOption(*stop), nullptr, false);
        addRowZone(win, list, uint16_t(kMidOptionZoneBase + row), x + 256, y + 26, 34, 19,
                   getText(kMidText + midOption(*stop)), 0);
    }
    ButtonRecord b;
    b.common = rowRecord(uint16_t(kRemoveStopBase + row), kButtonControl, x + 336, y + 10, 52, 25,
                         getText(kRemoveText + 1), list);
    b.common.imageSetName = "trndbut.imb";
    b.normalImage = 10;
    b.pressedImage = 11;
    b.caption = getText(kRemoveText);
    win->addControl(new ButtonControl(&b));
    if (station) {
        addRowPicture(win, list, uint16_t(kHighOptionBase + row), x + 296, y + 4, kMisc,
                      kHighImage + highOption(*stop), getText(kHighText + highOption(*stop)), true);
        // The row being edited shows the cars from the edit buffer, which may not have been sent
        // yet, under a separate id range.
        const bool edited = g_stopEdit.editMode && row == g_stopEdit.selectedStop;
        addCarPictures(win, list, edited ? kEditCarsBase : kStopCarsBase, row, x + 100, y + 4,
                       edited ? g_stopEdit.buffer : *stop);
    }
    const bool next = row == train->nextStop;
    addRowPicture(win, list, uint16_t(kNextStopBase + row), x + 4, y + 4, kMisc,
                  next ? kNextStopImage : kOtherStopImage, getText(next ? kNextStopText : kNextStopText + 1),
                  true);
    // At most one row is the next stop, so the status text needs no row number in its id.
    if (next) {
        TextRecord t;
        // The status has the line under the stop's name, up to the row's switches: under the button
        // alone "Not on the map yet" lost its end.
        t.common = rowRecord(kNextStopStatus, kTextControl, x + 4, y + 34, 250, 14, nullptr, list);
        t.text = getText(train->onMap ? kOnMapText : kNotOnMapText);
        win->addControl(new TextControl(&t));
    }
}

void releaseStopRow(ListBoxControl* list, int32_t, int32_t) {
    // The removal covers the whole id range of the list's controls and does not look at the row. A
    // new kind of row control must have an id inside the range, or it would stay in the window.
    if (Window* w = detailWindow()) w->removeControls(kFirstRowControl, kLastRowControl, list);
}

void paintStopRow(const char*, int32_t data, int32_t x, int32_t y, int32_t w, int32_t h, int32_t selected) {
    drawSetImage(kMisc, kRowBackImage, x, y, x, y, w, h);
    // The row data is the stop's index, so it may be past the end if the route has shrunk; such a
    // row gets its background but no name.
    const TrainRouteStop* stop = stopOf(currentTrain(), data);
    if (stop) {
        Drawing d;
        d.text(stopLabel(*stop, data), x + 100, y + 23, w - 100, h - 23, x, y, w, h);
    }
    if (selected) frameOnBackBuffer(x, y, w, h, packColor(31, 31, 0));
}

void onStopSelected(int32_t row, int32_t) {
    // Refilling the list touches its selection too; without this test that would send cars or
    // change the edited stop halfway through.
    if (g_trainRoute.rebuildingStops) return;
    const Train* train = currentTrain();
    const TrainRouteStop* stop = stopOf(train, row);
    ++g_refreshSuspended;
    // The label is a temporary, so the text pointer is good only for the duration of this call.
    routeEventArgs(CMD_SET_TEXT, kStopCaption,
                   reinterpret_cast<uintptr_t>(stop ? stopLabel(*stop, row).c_str() : " "), 0);
    // Moving to another row sends the edited cars first, while selectedStop still names the stop
    // they belong to. Choosing the same row again sends nothing.
    if (g_stopEdit.editMode && g_stopEdit.selectedStop >= 0 && g_stopEdit.selectedStop != row) sendStopCars();
    g_stopEdit.selectedStop = stop ? row : -1;
    if (g_stopEdit.editMode && stop) updateTrainConsistView(isMapPoint(*stop) ? 0 : 1, 1);
    refreshRouteEnableStates();
    if (g_refreshSuspended > 0) --g_refreshSuspended;
    updateScreen();
}

// A press on a row: the first selects it, a second on the selected row opens its car editing.
void pressRow(int32_t row) {
    // The row is checked against the list because the zone's id may outlive the row for a moment.
    ListBoxControl* list = stopList();
    if (!list || row < 0 || row >= list->rowCount()) return;
    if (row != list->selectedRow)
        routeEventArgs(CMD_SELECT, kStopList, uint32_t(row), 0);
    else
        enterStopEditing();
}

// Each slot has two marker controls, at kInsertMarkers + 2 * slot and the one after it. Slots
// outside the pairs are ignored; insertionSlot is bounded by the number of rows, not of markers.
void showMarkers(int32_t slot, bool on) {
    if (slot < 0 || slot >= kInsertMarkerPairs) return;
    setShown(uint32_t(kInsertMarkers + 2 * slot), on);
    setShown(uint32_t(kInsertMarkers + 2 * slot + 1), on);
}

// The cargo box of the hovered station in place of the train row; the row again for anything else.
void showHoveredStation(int32_t station) {
    // A track cell is no station and shows the train row. The last station is remembered in
    // cargoStation, which the box's painter reads, so it is set before the box is shown.
    const bool box = station > 0 && station != kOverviewTrackItem;
    if (box) g_stopEdit.cargoStation = station;
    setShown(kTrainCargoBox, box);
    setShown(kDetailTrainRow, !box);
    routeEventArgs(CMD_REFRESH, box ? kTrainCargoBox : kDetailTrainRow, 0, 0);
    g_updatePending = true;
}

// Starts a drag from a station or from any map cell. The coordinates arrive relative to the map
// control and are turned into screen coordinates for the hit test.
void onRouteMapPress(uint32_t, int32_t x, int32_t y) {
    RadarSectionControl* radar = routeMap();
    if (!radar || !currentTrain()) return;
    const int32_t mx = radar->screenX() + x, my = radar->screenY() + y;
    OverviewHit hit = overviewHitTest(radar, mx, my);
    if (hit.item == 0) {
        // Any other point: the cell under the pointer, checked at the drop.
        const OverviewScale s = OverviewScale::of(radar);
        // Origin and step are fixed-point numbers with 16 fraction bits. With origin 0 and a step
        // of 32768, half a cell for each pixel, 41 pixels from the left give column 20. The
        // product is taken in 64 bits so that it cannot overflow.
        hit = {kOverviewTrackItem, int32_t((s.originX + int64_t(mx - s.left) * s.stepX) >> 16),
               int32_t((s.originY + int64_t(my - s.top) * s.stepY) >> 16)};
    }
    radar->beginCarriedImage(hit.item, kCarriedSize, kCarriedSize, kCarriedSize / 2, kCarriedSize / 2);
    beginRouteDrag(hit.item, hit.cellX, hit.cellY);
}

// Whether the drop hits is judged by the pointer's own position against the list's rectangle, with
// the right and lower edges outside. The slot comes from the last hover.
void onRouteMapDrop(uint32_t) {
    ListBoxControl* list = stopList();
    int32_t x = 0, y = 0;
    getMousePosition(&x, &y);
    const bool over = list && x >= list->screenX() && x < list->screenX() + list->rec.width &&
                      y >= list->screenY() && y < list->screenY() + list->rec.height;
    dropOnStopList(over);
}

void onRouteMapNotify(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    if (g_trainRoute.drag.count > 0) showHoveredStation(overviewHovered().item);
}

void onStopListNotify(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t slot, int32_t lower) {
    // The carried image must come from the map, so that another control's drag across the list
    // does not move the markers.
    if (g_trainRoute.drag.count > 0 && cursorCarriesImage() && carriedControlId() == kTrainRadar)
        hoverStopList(slot, lower);
}

// The list's top row is kept for the redraw after the command, so the list does not jump.
template <typename Command> void sendKeepingTop(const Command& command) {
    // Stored before the command is posted, since the refill that follows it takes the value and
    // then clears it. Commands that keep the number of rows and the scroll position do without.
    if (const ListBoxControl* list = stopList()) g_trainRoute.stopListSavedTop = list->topRow;
    postCommand(command);
}

uint32_t onRowActivated(uint32_t id, const Train* train) {
    const uint16_t trainId = uint16_t(train->id);
    if (id >= kRowZoneBase && id < kRowZoneBase + kMaxStopRowControls) {
        pressRow(int32_t(id - kRowZoneBase));
        return 0;
    }
    if (id >= kNextStopBase && id < kNextStopBase + kMaxStopRowControls) {
        if (stopOf(train, int32_t(id - kNextStopBase)))
            sendKeepingTop(SetNextStopCommand{.train = trainId, .stop = uint8_t(id - kNextStopBase)});
        return 0;
    }
    if (id >= kMidOptionZoneBase && id < kMidOptionZoneBase + kMaxStopRowControls) {
        const TrainRouteStop* stop = stopOf(train, int32_t(id - kMidOptionZoneBase));
        // A map point has no option, but the event still counts as handled.
        if (!stop || isMapPoint(*stop)) return 0;
        playNamed("buttu61m.raw");
        // Steps through four values: 3 goes back to 0.
        postCommand(SetStopOptionMidCommand{.train = trainId,
                                            .stop = uint8_t(id - kMidOptionZoneBase),
                                            .value = uint8_t((midOption(*stop) + 1) % 4)});
        return 0;
    }
    return 1;
}

uint32_t onRowReleased(uint32_t id, const Train* train) {
    const uint16_t trainId = uint16_t(train->id);
    if (id >= kRemoveStopBase && id < kRemoveStopBase + kMaxStopRowControls) {
        if (stopOf(train, int32_t(id - kRemoveStopBase)))
            sendKeepingTop(RemoveStopCommand{.train = trainId, .stop = uint8_t(id - kRemoveStopBase)});
        return 0;
    }
    if (id >= kHighOptionBase && id < kHighOptionBase + kMaxStopRowControls) {
        const TrainRouteStop* stop = stopOf(train, int32_t(id - kHighOptionBase));
        if (!stop || isMapPoint(*stop)) return 0;
        // A locked route is answered with a message and no command is sent.
        if (routeLocked()) {
            showMessageBox(getText(kLockedText), 0);
            return 0;
        }
        playNamed("buttu61m.raw");
        // Steps through three values, 0, 1, 2 and back to 0, though the field has room for four.
        postCommand(SetStopOptionHighCommand{.train = trainId,
                                             .stop = uint8_t(id - kHighOptionBase),
                                             .value = uint8_t((highOption(*stop) + 1) % 3)});
        return 0;
    }
    return 1;
}

// Clears the markers and the slot after a drop or a cancel. Keys, drop targets and the train row
// come back only when no drag is left, so the caller must have lowered the count before.
void finishDrag() {
    for (int32_t s = 0; s < kInsertMarkerPairs; ++s)
        showMarkers(s, false);
    g_trainRoute.drag.slot = -1;
    g_trainRoute.drag.value = -1;
    if (g_trainRoute.drag.count == 0) {
        g_keyBlockFlag = false;
        for (uint32_t id : {uint32_t(kStopList), uint32_t(kTrainRadar)})
            routeEventArgs(CMD_CLEAR_STATE, id, kStateAcceptsDrop, 0);
        // The train row comes back unless the car editing shows its stop's cargo box.
        if (!g_stopEdit.editMode) showHoveredStation(0);
    }
    updateScreen();
}

} // namespace

std::string stopLabel(const TrainRouteStop& stop, int32_t index) {
    // Map points have no name and are numbered from 1: index 2 shows the text followed by 3.
    if (isMapPoint(stop))
        return formatMessage("%1 %2", getText(kMapPointText), std::to_string(index + 1).c_str());
    if (!isLiveRecord(g_stationTable, stop.station)) return " ";
    const Station* s = getStation(stop.station);
    // The name is bounded by its array, since one that fills it has no closing zero.
    return std::string(s->name, strnlen(s->name, sizeof s->name));
}

// Turns a hovered row into the gap before it, or after it for the lower half; without a hovered
// row the old slot stays. The gap below the last row is the limit: with 6 rows and top row 4,
// slots end at 2, so the lower half of page row 1 gives 2 and page row 3 is held at 2.
int32_t insertionSlot(int32_t pageSlot, int32_t lowerHalf, int32_t oldSlot, int32_t rows, int32_t topRow) {
    const int32_t slot = pageSlot >= 0 ? pageSlot + (lowerHalf == 1 ? 1 : 0) : oldSlot;
    return std::clamp(slot, 0, std::max(rows - topRow, 0));
}

// The track item is tested first because its value is a marker, not a station number. Its cell
// must lie on the map and have track; any other value must be a live station that is not deleted.
bool dropItemValid(int32_t value, int32_t cellX, int32_t cellY) {
    if (value == kOverviewTrackItem) {
        if (cellX < 0 || cellY < 0 || cellX >= g_mapWidth || cellY >= g_mapHeight) return false;
        const MapCell* cell = cellAt(cellX, cellY);
        return cell && (cell->content & kCellTrack);
    }
    return value > 0 && isLiveRecord(g_stationTable, uint32_t(value)) &&
           !getStation(uint32_t(value))->deleted;
}

// Refills the list from the train's record and keeps its place. The selected stop is kept by
// index, or the first is taken if none was selected; an index past the new end becomes -1. Without
// reselect the list shows no selection, but g_stopEdit.selectedStop is still set.
void refreshTrainDetailStops(int32_t update, int32_t reselect) {
    ListBoxControl* list = stopList();
    if (!list) return;
    const Train* train = currentTrain();
    const int32_t count = train ? int32_t(trainStops(train).size()) : 0;
    int32_t row = list->selectedRow;
    if (row < 0 && count > 0) row = 0;
    const int32_t top = g_trainRoute.stopListSavedTop >= 0 ? g_trainRoute.stopListSavedTop : list->topRow;
    // Both guards are needed: the flag silences onStopSelected, and the count holds back the row
    // controls until all rows are in.
    g_trainRoute.rebuildingStops = true;
    ++list->rebuildSuppressed;
    list->clear();
    for (int32_t i = 0; i < count; ++i)
        list->addRow(stopLabel(trainStops(train)[size_t(i)], i).c_str(), i, true);
    list->selectedRow = reselect && row < count ? row : -1;
    // Held to the new limit, as the route may have become shorter since the top row was saved.
    list->topRow = std::clamp(top, 0, list->maxTopRow);
    --list->rebuildSuppressed;
    list->rebuildRows();
    list->updateScrollBarState();
    g_trainRoute.rebuildingStops = false;
    g_trainRoute.stopListSavedTop = -1;
    g_stopEdit.selectedStop = row < count ? row : -1;
    list->refresh();
    if (update) updateScreen();
}

// Builds the row controls again without touching the rows, enough when only what they show has
// changed.
void rebuildStopRows() {
    if (ListBoxControl* list = stopList()) {
        list->rebuildRows();
        list->refresh();
    }
}

void installRouteCallbacks() {
    // The cast drops the function's type, so the compiler does not notice a callback whose
    // parameters do not fit the command.
    const auto set = [](uint32_t command, uint32_t id, auto fn) {
        routeEventArgs(command, id, reinterpret_cast<uintptr_t>(fn), 0);
    };
    set(CMD_SET_PAINT_CALLBACK, kStopList, &paintStopRow);
    set(CMD_SET_SELECTION_CALLBACK, kStopList, &onStopSelected);
    set(CMD_SET_PREPARE_CALLBACK, kStopList, &prepareStopRow);
    set(CMD_SET_RELEASE_CALLBACK, kStopList, &releaseStopRow);
    set(CMD_SET_NOTIFY_CALLBACK, kStopList, &onStopListNotify);
    set(CMD_SET_PAINT_CALLBACK, kTrainRadar, &drawOverviewMap);
    set(CMD_SET_HOVER_CALLBACK, kTrainRadar, &overviewHoverAt);
    set(CMD_SET_PRESS_CALLBACK, kTrainRadar, &onRouteMapPress);
    set(CMD_SET_DROP_CALLBACK, kTrainRadar, &onRouteMapDrop);
    set(CMD_SET_NOTIFY_CALLBACK, kTrainRadar, &onRouteMapNotify);
    g_routeMapTrain = uint32_t(std::max(g_selectedTrainId, 0));
}

void hideInsertMarkers() {
    for (int32_t s = 0; s < kInsertMarkerPairs; ++s)
        showMarkers(s, false);
}

// The cell is kept for a track item only; a station needs none. The slot starts at kSlotNotYet, so
// a drop before the list was hovered inserts nothing. Each start raises the count, and a drop or
// cancel must lower it.
void beginRouteDrag(int32_t value, int32_t cellX, int32_t cellY) {
    g_trainRoute.drag.value = value;
    g_trainRoute.drag.cellX = value == kOverviewTrackItem ? cellX : 0;
    g_trainRoute.drag.cellY = value == kOverviewTrackItem ? cellY : 0;
    g_trainRoute.drag.slot = kSlotNotYet;
    // The list tells a hover on entering only when it differs from the last one told, which may be the
    // last drag's: this drag has been told nothing yet.
    if (ListBoxControl* list = stopList()) list->hoverSlot = list->hoverLowerHalf = -1;
    for (uint32_t id : {uint32_t(kStopList), uint32_t(kTrainRadar)})
        routeEventArgs(CMD_SET_STATE, id, kStateAcceptsDrop, 0);
    playNamed("adds261m.raw");
    ++g_trainRoute.drag.count;
    // Keys would reach the controls under a carried stop: they wait until the drag ends.
    g_keyBlockFlag = true;
    showHoveredStation(value);
}

// Does nothing outside a drag. A move within the same slot ends early, so the sound and the redraw
// come once for each new slot. The old markers are hidden before the slot changes.
void hoverStopList(int32_t pageSlot, int32_t lowerHalf) {
    const ListBoxControl* list = stopList();
    if (g_trainRoute.drag.count <= 0 || !list) return;
    const int32_t slot =
        insertionSlot(pageSlot, lowerHalf, g_trainRoute.drag.slot, list->rowCount(), list->topRow);
    if (slot == g_trainRoute.drag.slot) return;
    showMarkers(g_trainRoute.drag.slot, false);
    showMarkers(slot, true);
    g_trainRoute.drag.slot = slot;
    playNamed("adds361m.raw");
    updateScreen();
}

// The count is lowered first, which lets finishDrag see whether this was the last drag. A drop
// that fails a test inserts nothing but still cleans up. A nesting above 0 means the drag is being
// cancelled, so the drop is ignored wherever the pointer is.
void dropOnStopList(bool overList) {
    if (g_trainRoute.drag.count <= 0) return;
    --g_trainRoute.drag.count;
    const Train* train = currentTrain();
    const ListBoxControl* list = stopList();
    const bool hovered = g_trainRoute.drag.slot >= 0 && g_trainRoute.drag.slot != kSlotNotYet;
    if (g_trainRoute.drag.nesting == 0 && overList && hovered && train && list &&
        dropItemValid(g_trainRoute.drag.value, g_trainRoute.drag.cellX, g_trainRoute.drag.cellY)) {
        const int32_t count = int32_t(trainStops(train).size());
        // The slot counts from the top visible row: top row 3 and slot 2 give position 5. The
        // position cannot pass the end, where the stop is appended.
        const int32_t position = std::min(list->topRow + g_trainRoute.drag.slot, count);
        const bool point = g_trainRoute.drag.value == kOverviewTrackItem;
        if (count < kMaxTrainStops)
            sendKeepingTop(InsertStopCommand{.train = uint16_t(train->id),
                                             .position = uint8_t(position),
                                             .station = uint16_t(point ? 0 : g_trainRoute.drag.value),
                                             .flags = uint16_t(point ? g_trainRoute.drag.cellX * 2 + 1 : 0),
                                             .cellY = uint16_t(point ? g_trainRoute.drag.cellY : 0)});
    }
    finishDrag();
}

// Cancels a running drag, and does nothing without one. The raised nesting turns the drop that
// ends the carried image into a cancel.
void endRouteMapDrag() {
    if (g_trainRoute.drag.count <= 0) return;
    ++g_trainRoute.drag.nesting;
    RadarSectionControl* radar = routeMap();
    if (radar && cursorCarriesImage() && carriedControlId() == kTrainRadar)
        radar->endCarriedImage(); // the drop callback runs inside
    else
        dropOnStopList(false);
    --g_trainRoute.drag.nesting;
    // The count is forced to 0 and the cleanup run again, so keys are freed even if the drop
    // callback did not come or more than one drag was counted.
    g_trainRoute.drag.count = 0;
    finishDrag();
}

// Call it after each change of the selected stop or the edit mode; nothing here watches them.
void refreshRouteEnableStates() {
    const bool selected = g_stopEdit.selectedStop >= 0;
    for (uint32_t id : {uint32_t(kPreviousTrain), uint32_t(kNextTrain)})
        setActive(id, true);
    setActive(706, selected);
    setActive(707, selected);
    setActive(kEnterEditButton, selected && !g_stopEdit.editMode);
    setActive(708, !g_stopEdit.editMode);
    // Nothing is given to these to do: they stand disabled.
    for (uint32_t id : {710u, 711u, 713u})
        setActive(id, false);
}

uint32_t routeEditEvent(UiEvent* event) {
    // Escape is tested before the train, so a drag can be ended even if its train has gone.
    if (event->type == EV_KEY_DOWN && int32_t(event->p2) == kEscapeKey && g_trainRoute.drag.count > 0) {
        endRouteMapDrag();
        return 0;
    }
    const Train* train = currentTrain();
    if (!train) return 1;
    if (event->type == EV_CONTROL_ACTIVATED) return onRowActivated(uint32_t(event->p1), train);
    if (event->type == EV_CONTROL_RELEASED) return onRowReleased(uint32_t(event->p1), train);
    return 1;
}

// The parent ties a row control to its list, and releaseStopRow removes by that parent. The
// options are set outright here, so callers add theirs afterwards.
ControlRecord codeControlRecord(uint16_t id, uint16_t kind, int32_t x, int32_t y, int32_t w, int32_t h,
                                const char* help, Control* parent) {
    ControlRecord r = commonRecord(kind, id, 3, x, y, w, h);
    r.options = kOptNoPixelHitTest;
    r.helpText = help;
    r.parent = parent;
    return r;
}

// Clears the state alone. A running drag has to be ended before, since with the count at 0
// endRouteMapDrag returns at once and the keys would stay blocked.
void resetRouteState() {
    g_trainRoute = TrainRouteState{};
}
