/*
 * Edits the list of cars a train is to carry from a stop of its route. Entering edit mode copies
 * the selected stop into a buffer in g_stopEdit and lays out a grid of car buttons; clicks on the
 * buttons and on the pictures of the chosen cars change only that buffer. Leaving edit mode posts
 * the buffer as a command, and the route itself is not written here. Controls are found by id
 * ranges, with the offset in the range giving the button or entry, so the order kept in g_stopEdit
 * must match what was last laid out.
 */
#include "detail_windows/stop_cars.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

#include "detail_windows/station_cargo_box.h"
#include "detail_windows/train_detail.h"
#include "detail_windows/train_route.h"
#include "detail_windows/train_row.h"
#include "detail_windows/train_windows_ids.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/sound.h"
#include "railway/cargo_types.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "railway/train_commands.h"
#include "screens/row_drawing.h"
#include "screens/screen_switch.h"
#include "sim/commands.h"
#include "ui/control_commands.h"
#include "ui/picture.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "ui/zone.h"
#include "world/game_rules.h"
#include "world/message_windows.h"
#include "world/rolling_stock.h"
#include "world/world.h"
#include "world/world_tables.h"

StopEditState g_stopEdit;

namespace {

// Button n is made of picture 801 + n, text 901 + n and zone 35701 + n; entry k of picture 881 + k
// and zone 891 + k. The hover and click code turns an id back into n or k by subtracting the base.
constexpr uint16_t kButtonPictures = 801, kButtonTexts = 901, kButtonZones = 35701;
constexpr uint16_t kEntryPictures = 881, kEntryZones = 891;
constexpr uint16_t kRadioOn = 7, kRadioOff = 6, kToggleOn = 9, kToggleOff = 8;
constexpr const char* kCarPictures = "side10_7.imb";
constexpr int32_t kButtonsLeft = 496, kButtonTextLeft = 500, kCellWidth = 99, kColumns = 5;
constexpr int32_t kEntriesLeft = 502, kEntriesTop = 76, kEntryZoneTop = 112, kEntryZoneHeight = 32;
constexpr int32_t kHighlightOption = 64;
// A car's name stands at the foot of its cell, under the car; the line of the separator between the
// two groups stands above the second, which is laid that much lower so the line covers no car.
constexpr int32_t kNameWidth = 91, kNameHeight = 20, kSeparatorHeight = 16;
constexpr int kLabelText = 138, kRemappedSuffix = 3348, kPanelCaption = 140, kCarsCaptionText = 141,
              kButtonsCaptionText = 142, kSeparatorText = 143, kFullText = 2913, kSecondCabooseText = 2314,
              kSecondDinerText = 2315, kLockedText = 2868, kMapPointText = 3349;
constexpr int32_t kRemappedKind = 42;
// Both are 255 but mean different things: in a cargo slot it marks an empty place, in a command's
// stop field it addresses all stops of the route.
constexpr uint8_t kNoEntry = 255, kEveryStop = 255;

// Uses the id noted when the stop was copied, not the present selection, so the list goes to the
// train it was edited for even if another has been selected since.
Train* editedTrain() {
    return liveTrainById(int32_t(g_stopEdit.trainId));
}

Train* currentTrain() {
    return liveTrainById(g_selectedTrainId);
}

Window* detailWindow() {
    return screenWindow(kTrainDetailScreen);
}

// Gives null for no train, no selection or an index past the end of the route. The result points
// into the train's own stop vector, so do not hold it across a change to the route.
const TrainRouteStop* selectedStop(const Train* train) {
    if (!train || g_stopEdit.selectedStop < 0) return nullptr;
    const std::vector<TrainRouteStop>& stops = trainStops(train);
    return size_t(g_stopEdit.selectedStop) < stops.size() ? &stops[size_t(g_stopEdit.selectedStop)] : nullptr;
}

void playNamed(const char* name) {
    if (const SoundEntry* e = findSoundEntry(name)) playSound(e, 0, 100, -1, 0);
}

void setShown(uint32_t id, bool on) {
    routeEventArgs(on ? CMD_SET_STATE : CMD_CLEAR_STATE, id, kStateShown, 0);
}

// Passes a bare pointer to the characters. Callers hand in temporaries, which live only until this
// call returns.
void setText(uint32_t id, const std::string& text) {
    routeEventArgs(CMD_SET_TEXT, id, reinterpret_cast<uintptr_t>(text.c_str()), 0);
}

ControlRecord codeRecord(uint16_t id, uint16_t kind, int32_t x, int32_t y, int32_t w, int32_t h,
                         const char* help) {
    return codeControlRecord(id, kind, x, y, w, h, help, nullptr);
}

void addPicture(Window* w, uint16_t id, int32_t x, int32_t y, int32_t image) {
    PictureRecord p;
    p.common = codeRecord(id, kPictureControl, x, y, 0, 0, nullptr);
    // The picture takes no press; the zone added with it carries the id that stopCarsEvent answers
    // to.
    p.common.options |= kOptNoPress;
    p.common.imageSetName = kCarPictures;
    p.image = int16_t(image);
    p.drawFlags = 3;
    w->addControl(new PictureControl(&p));
}

void addZone(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
             const std::string& help, ControlPointFn hover) {
    ZoneRecord z;
    z.common = codeRecord(id, kZoneControl, x, y, width, height, help.c_str());
    auto* zone = new ZoneControl(&z);
    zone->hoverCb = hover;
    w->addControl(zone);
}

// Switching off sends the complement of the option bit as a keep mask, so just that bit is dropped
// and the picture's other options stay. A text id of 0 means there is no label to restyle, as with
// the entry pictures.
void highlight(uint16_t picture, uint16_t text, bool on) {
    routeEventArgs(on ? CMD_ADD_OPTIONS : CMD_KEEP_OPTIONS, picture,
                   on ? kHighlightOption : ~uint32_t(kHighlightOption), 0);
    routeEventArgs(CMD_REFRESH, picture, 0, 0);
    if (text) routeEventArgs(CMD_SET_STYLE, text, on ? 1 : 0, 0);
    g_updatePending = true;
}

// Only the id is used, so a highlight stays until another button is hovered. The early return
// avoids redrawing while the pointer moves within one cell.
void hoverButton(uint32_t id, int32_t, int32_t) {
    const int32_t n = int32_t(id) - kButtonZones;
    if (n == g_stopEdit.hoveredButton) return;
    if (g_stopEdit.hoveredButton >= 0)
        highlight(uint16_t(kButtonPictures + g_stopEdit.hoveredButton),
                  uint16_t(kButtonTexts + g_stopEdit.hoveredButton), false);
    g_stopEdit.hoveredButton = n;
    highlight(uint16_t(kButtonPictures + n), uint16_t(kButtonTexts + n), true);
}

void hoverEntry(uint32_t id, int32_t, int32_t) {
    const int32_t k = int32_t(id) - kEntryZones;
    if (k == g_stopEdit.hoveredPicture) return;
    if (g_stopEdit.hoveredPicture >= 0)
        highlight(uint16_t(kEntryPictures + g_stopEdit.hoveredPicture), 0, false);
    // The old highlight must be taken off before this line, since the stored index is the only
    // record of which picture carries it.
    g_stopEdit.hoveredPicture = k;
    highlight(uint16_t(kEntryPictures + k), 0, true);
}

void removeCarButtons() {
    Window* w = detailWindow();
    if (!w) return;
    // This range also covers the entry pictures, whose ids begin at 881. Entries that should
    // remain must be rebuilt after this call, as updateTrainConsistView does when it enters edit
    // mode.
    w->removeControls(801, 899, nullptr);
    w->removeControls(901, 999, nullptr);
    w->removeControls(35701, 35799, nullptr);
}

void removeEntryPictures() {
    if (Window* w = detailWindow()) {
        w->removeControls(kEntryPictures, kEntryPictures + kMaxCarEntries - 1, nullptr);
        w->removeControls(kEntryZones, kEntryZones + kMaxCarEntries - 1, nullptr);
    }
}

void moveTo(uint32_t id, int32_t x, int32_t y) {
    routeEventArgs(CMD_MOVE, id, uintptr_t(x), uintptr_t(y));
}

// Lays the offered kinds out five to a row, the supplied group first. With 12 kinds in the first
// group and 10 in the second there are 3 + 2 = 5 rows, so the top is 191 and the pitch 45. Button
// 13 is then number 1 of the second group: column 1, row 3, at x 496 + 99 = 595 and y 191 + 3 * 45
// + 16 = 342. The separator stands at 191 + 135 = 326.
void layOutCarButtons(uint32_t station) {
    Window* w = detailWindow();
    if (!w) return;
    const CarButtonOrder order = carButtonOrder(station);
    const int32_t first = order.firstGroup, second = int32_t(order.kinds.size()) - first;
    const CarGrid grid = carGridFor(carButtonRows(first, second));
    moveTo(kCarButtonsCaption, kButtonTextLeft, grid.top - 21);
    // Integer division rounds toward zero, so an empty first group gives -1 / 5 + 1 = 1: it still
    // takes one blank row, just as carButtonRows counts it.
    const int32_t firstRows = (first - 1) / kColumns + 1;
    // Kept for stopCarsEvent, which looks up the clicked kind by button number. It must be the
    // same order the zones are made in below.
    g_stopEdit.buttonKinds = order.kinds;
    for (int32_t n = 0; n < int32_t(order.kinds.size()) && n < kCarEntryKinds; ++n) {
        const int32_t kind = order.kinds[size_t(n)];
        const bool inFirst = n < first;
        const int32_t i = inFirst ? n : n - first;
        const int32_t column = i % kColumns, row = i / kColumns + (inFirst ? 0 : firstRows);
        const int32_t y = grid.top + row * grid.pitch + (inFirst ? 0 : kSeparatorHeight);
        const int32_t image = carKindImage(kind);
        // A kind without an image still gets its name and its zone, so it can be chosen all the
        // same. An image is centred in its cell: one 59 pixels wide starts (99 - 59) / 2 = 20
        // pixels in.
        if (image >= 0)
            addPicture(w, uint16_t(kButtonPictures + n),
                       kButtonsLeft + kCellWidth * column +
                           (kCellWidth - setImageWidth(kCarPictures, image)) / 2,
                       y, image);
        TextRecord t;
        const std::string name = getText(cargoNameText(kind));
        t.common = codeRecord(uint16_t(kButtonTexts + n), kTextControl, kButtonTextLeft + kCellWidth * column,
                              y + grid.pitch - kNameHeight, kNameWidth, kNameHeight, nullptr);
        t.common.options |= kOptNoPress;
        t.text = name.c_str();
        auto* label = new TextControl(&t);
        w->addControl(label);
        // A name wider than its cell would lose its end to the ellipsis: the short name is whole.
        if (label->font && Font::textWidth(static_cast<Font*>(label->font), name.c_str()) > kNameWidth)
            setText(t.common.id, getText(cargoShortNameText(kind)));
        std::string help = name;
        if (kind == kRemappedKind) help += getText(kRemappedSuffix);
        addZone(w, uint16_t(kButtonZones + n), kButtonsLeft + kCellWidth * column, y, kCellWidth, grid.pitch,
                help, &hoverButton);
    }
    moveTo(kCarGroupSeparator, kButtonTextLeft, grid.top + firstRows * grid.pitch);
}

// The route controls and the car controls trade places: the bits for visibility and input are
// cleared on one group and set on the other, so the two are not usable together.
void setEditGroups(bool edit) {
    routeEventArgs(edit ? CMD_CLEAR_ENABLE_BITS : CMD_SET_ENABLE_BITS, kRouteGroup,
                   kEnableVisible | kEnableInput, 0);
    routeEventArgs(edit ? CMD_SET_ENABLE_BITS : CMD_CLEAR_ENABLE_BITS, kCarGroup,
                   kEnableVisible | kEnableInput, 0);
}

// The cargo box and the train row take turns; only the one now shown is refreshed.
void showCargoBox(bool box) {
    setShown(kTrainCargoBox, box);
    setShown(kDetailTrainRow, !box);
    routeEventArgs(CMD_REFRESH, box ? kTrainCargoBox : kDetailTrainRow, 0, 0);
}

// A refusal leaves the buffer as it was and just tells the player why. Only a car that was added
// makes the sound and rebuilds the pictures.
void addCar(int32_t kind) {
    switch (addCarEntry(g_stopEdit.buffer, kind)) {
    case AddCarResult::Full:
        showHelpMessage(getText(kFullText), 3, false, false, uint32_t(-1));
        return;
    case AddCarResult::SecondCaboose:
        showMessageBox(getText(kSecondCabooseText), 0);
        return;
    case AddCarResult::SecondDiner:
        showMessageBox(getText(kSecondDinerText), 0);
        return;
    case AddCarResult::Added:
        break;
    }
    playNamed("cargo61m.raw");
    rebuildStopCarPictures();
}

} // namespace

// A kind is offered once its first year has come, unless the scenario forbids it. A kind first
// made in 1850 passes in 1850, as only a later year is refused.
bool carKindOffered(int32_t kind) {
    if (kind < 0 || kind >= kCarEntryKinds) return false;
    int32_t firstYear = 0;
    if (isCargoTypeRow(kind)) {
        firstYear = int32_t(g_cargoTypes[kind].firstYear);
    } else {
        // The two special cars have no cargo row: the first car type carrying them gives the year.
        const auto car = std::find_if(g_carTypes.begin(), g_carTypes.end(),
                                      [kind](const CarType& t) { return t.cargo == kind; });
        if (car == g_carTypes.end()) return false;
        firstYear = car->firstYear;
    }
    if (firstYear > int32_t(g_gameState.date.year) || g_scenario.cargoForbidden[kind]) return false;
    // With merging on, a kind displayed as some other kind gets no button of its own; only those
    // that map to themselves remain.
    return !cargoMergingOn() || remapCargoForDisplay(kind) == kind;
}

// Splits the offered kinds into those the station supplies and the rest, and sorts each part by
// name. Id 0 or a station no longer live supplies nothing, so all kinds fall into the second
// group; so do kinds without a cargo row.
CarButtonOrder carButtonOrder(uint32_t stationId) {
    const Station* station =
        stationId && isLiveRecord(g_stationTable, stationId) ? getStation(stationId) : nullptr;
    std::vector<int32_t> first, second;
    for (int32_t kind = 0; kind < kCarEntryKinds; ++kind) {
        if (!carKindOffered(kind)) continue;
        const bool supplied = kind < kCargoTypeRows && station &&
                              (station->supplied[kind] != 0 || (kind == kRemappedKind && cargoMergingOn()));
        (supplied ? first : second).push_back(kind);
    }
    const auto byName = [](int32_t a, int32_t b) {
        const int c = strcasecmp(getText(cargoNameText(a)), getText(cargoNameText(b)));
        // Equal names fall back on the kind number, so the order is the same each time and button
        // numbers do not shift between layouts.
        return c != 0 ? c < 0 : a < b;
    };
    std::sort(first.begin(), first.end(), byName);
    std::sort(second.begin(), second.end(), byName);
    CarButtonOrder order;
    order.firstGroup = int32_t(first.size());
    order.kinds = first;
    order.kinds.insert(order.kinds.end(), second.begin(), second.end());
    return order;
}

// Adds both groups' rows, each rounded up: 12 and 10 kinds give 11 / 5 + 9 / 5 + 2 = 5. An empty
// group counts as one row, which agrees with the row layOutCarButtons leaves for it.
int32_t carButtonRows(int32_t firstGroup, int32_t secondGroup) {
    return (firstGroup - 1) / kColumns + (secondGroup - 1) / kColumns + 2;
}

// More rows start higher and stand closer, to hold the foot of the grid nearly level. With the 16
// pixels of the separator, 5 rows end at 191 + 225 + 16 = 432 and 8 rows at 161 + 272 + 16 = 449.
// From 9 rows on the pitch stays at 33, so each further row adds to the height.
CarGrid carGridFor(int32_t rows) {
    if (rows < 6) return {191, 45};
    if (rows == 6) return {176, 42};
    if (rows == 7) return {166, 38};
    if (rows == 8) return {161, 34};
    return {157, 33};
}

int32_t carKindImage(int32_t kind) {
    if (kind < 0 || kind >= kCarEntryKinds) return -1;
    const int32_t row = findEngineModel(kind);
    // The row found is used only if it is a car type that really carries this kind and has an
    // image; 0xFFFF marks a type without one. Otherwise the search below decides, and -1 tells
    // callers to draw no picture.
    if (isCarTypeRow(row) && g_carTypes[size_t(row)].cargo == kind &&
        g_carTypes[size_t(row)].imageIndex != 0xFFFF)
        return g_carTypes[size_t(row)].imageIndex;
    // A kind no car of this year carries still shows the first car made for it.
    for (const CarType& t : g_carTypes)
        if (t.cargo == kind && t.imageIndex != 0xFFFF) return t.imageIndex;
    return -1;
}

std::string carKindLabel(int32_t kind) {
    if (kind < 0 || kind >= kCarEntryKinds) return " ";
    std::string label = formatMessage(getText(kLabelText), getText(cargoNameText(kind)));
    for (char& c : label)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // Added after the capitals are made, so the suffix keeps its own case.
    if (kind == kRemappedKind) label += getText(kRemappedSuffix);
    return label;
}

// Inserts a kind and keeps a caboose at the end: a list of 5, 8, caboose given 9 becomes 5, 8, 9,
// caboose. The full check comes first, both because it guarantees the free slot written below and
// because a full list is then reported as full even when the kind is a second caboose.
AddCarResult addCarEntry(TrainRouteStop& stop, int32_t kind) {
    const int32_t count = std::min<int32_t>(stop.carCount, kMaxCarEntries);
    const auto has = [&](int32_t k) {
        return std::find(stop.cargo, stop.cargo + count, k) != stop.cargo + count;
    };
    if (count >= kMaxCarEntries) return AddCarResult::Full;
    if (kind == kCargoCaboose && has(kCargoCaboose)) return AddCarResult::SecondCaboose;
    if (kind == kCargoDining && has(kCargoDining)) return AddCarResult::SecondDiner;
    // The caboose stays last: a new kind takes its place and it moves to the end.
    const auto caboose = std::find(stop.cargo, stop.cargo + count, kCargoCaboose);
    if (caboose != stop.cargo + count) {
        // The ranges overlap and move to the right, so the copy runs from the back; a forward copy
        // would overwrite entries before they were moved.
        std::copy_backward(caboose, stop.cargo + count, stop.cargo + count + 1);
        *caboose = uint8_t(kind);
    } else {
        stop.cargo[count] = uint8_t(kind);
    }
    stop.carCount = uint8_t(count + 1);
    return AddCarResult::Added;
}

// Closes the gap and marks the freed last slot empty: removing entry 1 from 5, 8, 9 leaves 5, 9,
// 255 with a count of 2. An index outside the list is ignored.
void removeCarEntry(TrainRouteStop& stop, int32_t entry) {
    const int32_t count = std::min<int32_t>(stop.carCount, kMaxCarEntries);
    if (entry < 0 || entry >= count) return;
    std::copy(stop.cargo + entry + 1, stop.cargo + count, stop.cargo + entry);
    stop.cargo[count - 1] = kNoEntry;
    stop.carCount = uint8_t(count - 1);
}

// Also serves the revert button, where it reads the stop from the route again and so drops the
// changes made in the buffer. Without a selected stop the buffer keeps its contents.
void copySelectedStopForEditing() {
    const Train* train = currentTrain();
    const TrainRouteStop* stop = selectedStop(train);
    if (!stop) return;
    g_stopEdit.trainId = uint32_t(train->id);
    g_stopEdit.saved = g_stopEdit.buffer = *stop;
    // Limits the count to the slots the buffer has, since later loops and the add and remove steps
    // index by it.
    g_stopEdit.buffer.carCount = uint8_t(std::min<int32_t>(stop->carCount, kMaxCarEntries));
}

void rebuildStopCarPictures() {
    removeEntryPictures();
    routeEventArgs(CMD_CLEAR_STATE, kCarEntriesArea, kStateActive, 0);
    // The pictures have just been removed, so the stored index must go too, or the next hover
    // would address a control that no longer exists.
    g_stopEdit.hoveredPicture = -1;
    Window* w = detailWindow();
    if (w && g_stopEdit.editMode) {
        int32_t x = kEntriesLeft;
        for (int32_t k = 0; k < g_stopEdit.buffer.carCount && k < kMaxCarEntries; ++k) {
            const int32_t kind = g_stopEdit.buffer.cargo[k];
            const int32_t image = carKindImage(kind);
            // A kind without an image is skipped and leaves no gap, since x has not moved. The ids
            // still use k, so a click on a later picture removes the right entry.
            if (image < 0) continue;
            const int32_t width = setImageWidth(kCarPictures, image);
            addPicture(w, uint16_t(kEntryPictures + k), x, kEntriesTop, image);
            addZone(w, uint16_t(kEntryZones + k), x, kEntryZoneTop, width, kEntryZoneHeight,
                    carKindLabel(kind), &hoverEntry);
            x += width;
        }
    }
    rebuildStopRows();
    updateScreen();
}

// Switches between the route view (0) and car editing (1). It does nothing if the mode is already
// the wanted one, unless forced, or if it is called again while still at work. Entering needs a
// selected stop; leaving does not, so the screen can always get out of edit mode.
void updateTrainConsistView(int32_t mode, int32_t force) {
    const bool entering = mode == 1;
    if ((entering == g_stopEdit.editMode && !force) || g_stopEdit.updating) return;
    const Train* train = currentTrain();
    const TrainRouteStop* stop = selectedStop(train);
    if (entering && !stop) return;
    g_stopEdit.updating = true;
    if (g_stopEdit.editMode || force) removeCarButtons();
    // Raised until just before the closing updateScreen. A return added in between would leave the
    // counter raised and the updating flag set, and the latter blocks later calls.
    ++g_refreshSuspended;
    g_stopEdit.hoveredButton = g_stopEdit.hoveredPicture = -1;
    // Leaving edit mode is what sends the list, so a caller must not send it as well. A forced
    // re-entry while editing sends nothing and copies the stop afresh.
    if (g_stopEdit.editMode && !entering && g_stopEdit.selectedStop >= 0) sendStopCars();
    g_stopEdit.editMode = entering;
    invalidateWholeScreen();
    routeEventArgs(CMD_SET_IMAGE, kEditToggle, entering ? kToggleOn : kToggleOff, 0);
    setEditGroups(entering);
    if (entering) {
        copySelectedStopForEditing();
        rebuildStopCarPictures();
        // A waypoint has no station to show cargo for. It leaves the cargo box alone and passes 0
        // to the layout, which puts all kinds in the second group.
        const bool station = !(stop->flags & kStopWaypoint);
        if (station) {
            g_stopEdit.cargoStation = stop->station;
            showCargoBox(true);
        }
        setText(kCarPanelCaption, getText(kPanelCaption));
        setText(kStopCaption, stopLabel(*stop, g_stopEdit.selectedStop));
        setText(kCarsCaption, getText(kCarsCaptionText));
        setText(kCarButtonsCaption, getText(kButtonsCaptionText));
        setText(kCarGroupSeparator, getText(kSeparatorText));
        layOutCarButtons(station ? stop->station : 0);
    } else {
        removeEntryPictures();
        showCargoBox(false);
    }
    // Runs after editMode has its new value and the groups have been switched, for both
    // directions.
    refreshRouteEnableStates();
    rebuildStopRows();
    if (g_refreshSuspended > 0) --g_refreshSuspended;
    g_stopEdit.updating = false;
    updateScreen();
}

// Posts the buffer for one stop, or for the whole route when all stops are chosen; then the
// selected index may lie past the end, though the route must still have a stop. Without a live
// train or a selection nothing is posted.
void sendStopCars() {
    const Train* train = editedTrain();
    if (!train || g_stopEdit.selectedStop < 0) return;
    const size_t stops = trainStops(train).size();
    if (stops == 0 || (!g_stopEdit.allStops && size_t(g_stopEdit.selectedStop) >= stops)) return;
    SetStopCargoCommand c{.train = uint16_t(train->id),
                          .stop = g_stopEdit.allStops ? kEveryStop : uint8_t(g_stopEdit.selectedStop)};
    for (int32_t k = 0; k < kMaxCarEntries; ++k) {
        const uint8_t kind = g_stopEdit.buffer.cargo[k];
        // Fills all slots: those past the count, and kinds out of range, go out as 255. With two
        // cars, slots 0 and 1 carry kinds and the rest are empty, whatever old values remain in
        // the buffer.
        c.cargo[k] = k < g_stopEdit.buffer.carCount && kind < kCarEntryKinds ? kind : kNoEntry;
    }
    postCommand(c);
}

void releaseNewTrain() {
    if (!g_trainDetail.newTrain) return;
    // Flag and id are cleared before the command is posted, so a second call does nothing. If the
    // train has gone in the meantime, the state is still cleared but no command is sent.
    g_trainDetail.newTrain = false;
    const Train* train = liveTrainById(int32_t(g_stopEdit.newTrainId));
    g_stopEdit.newTrainId = 0;
    if (train) postCommand(ReleaseTrainCommand{.train = uint16_t(train->id)});
}

// The two radio images are opposites and are set on each call, which also brings them in line at
// first display; the sound plays only on a real change.
void setAllStops(bool on) {
    if (on != g_stopEdit.allStops) playNamed("radio61m.raw");
    g_stopEdit.allStops = on;
    routeEventArgs(CMD_SET_IMAGE, kStopRadioFirst, on ? kRadioOn : kRadioOff, 0);
    routeEventArgs(CMD_SET_IMAGE, kStopRadioSecond, on ? kRadioOff : kRadioOn, 0);
}

// The checks that may refuse the player stand here and not in updateTrainConsistView, so a direct
// call of that function skips the tests for a locked route and for a waypoint.
void enterStopEditing() {
    const TrainRouteStop* stop = selectedStop(currentTrain());
    if (!stop) return;
    if (routeLocked()) return showMessageBox(getText(kLockedText), 0);
    if (stop->flags & kStopWaypoint) return showMessageBox(getText(kMapPointText), 0);
    updateTrainConsistView(1, 0);
}

// Returns 0 for an event dealt with here and 1 for one the caller may pass on. Grid buttons,
// entries and switches act on activation, the command buttons on release.
uint32_t stopCarsEvent(UiEvent* event) {
    const uint32_t id = uint32_t(event->p1);
    if (event->type == EV_CONTROL_ACTIVATED) {
        // Bounded by the number of kinds last laid out, so the index below stays inside the
        // vector; after resetStopEditing has emptied it, no id matches.
        if (id >= kButtonZones && id < kButtonZones + g_stopEdit.buttonKinds.size()) {
            if (g_stopEdit.editMode) addCar(g_stopEdit.buttonKinds[id - kButtonZones]);
            return 0;
        }
        if (id >= kEntryZones && id < kEntryZones + kMaxCarEntries) {
            removeCarEntry(g_stopEdit.buffer, int32_t(id - kEntryZones));
            playNamed("cargr61m.raw");
            rebuildStopCarPictures();
            return 0;
        }
        switch (id) {
        case kEditToggle:
            if (g_stopEdit.editMode)
                updateTrainConsistView(0, 0);
            else
                enterStopEditing();
            return 0;
        case kStopList:
            enterStopEditing();
            return 0;
        case kStopRadioFirst:
        case kAllStopsLabel:
        case kStopRadioSecond:
        case kThisStopLabel:
            setAllStops(id == kStopRadioFirst || id == kAllStopsLabel);
            rebuildStopRows();
            updateScreen();
            return 0;
        default:
            return 1;
        }
    }
    if (event->type != EV_CONTROL_RELEASED) return 1;
    switch (id) {
    case kClearCars:
        // Only the count is reset. The old kinds stay in their slots, but readers stop at the
        // count, and nothing is sent until the list is confirmed or edit mode is left.
        g_stopEdit.buffer.carCount = 0;
        rebuildStopCarPictures();
        return 0;
    case kRevertCars:
        copySelectedStopForEditing();
        rebuildStopCarPictures();
        return 0;
    case kConfirmCars:
        // Leaving edit mode sends the list; sending it first as well would send it twice.
        if (g_stopEdit.editMode)
            updateTrainConsistView(0, 0);
        else
            sendStopCars();
        return 0;
    case kLeaveEdit:
        // Leaving this way also sends the buffer, exactly as confirming does while editing. To
        // drop changes, the list has to be reverted first.
        updateTrainConsistView(0, 0);
        return 0;
    case kEnterEdit:
    case kEnterEditButton:
        enterStopEditing();
        return 0;
    default:
        return 1;
    }
}

// Ends editing without sending: the mode flag is cleared directly, so changes still in the buffer
// are not posted. The choice between one stop and all stops is left as it was.
void resetStopEditing() {
    removeCarButtons();
    removeEntryPictures();
    g_stopEdit.editMode = false;
    g_stopEdit.selectedStop = -1;
    // The stored id is unsigned, so a negative selection becomes 0 and not a huge number.
    g_stopEdit.trainId = uint32_t(std::max(g_selectedTrainId, 0));
    g_stopEdit.cargoStation = 0;
    g_stopEdit.hoveredButton = g_stopEdit.hoveredPicture = -1;
    g_stopEdit.buttonKinds.clear();
    routeEventArgs(CMD_SET_IMAGE, kEditToggle, kToggleOff, 0);
}

// Puts all fields back to their defaults, the radio choice and the new train's id included, but
// touches no controls; resetStopEditing is the one that clears the window.
void resetStopCarsState() {
    g_stopEdit = StopEditState{};
}
