/*
 * Runs the screen of the one train named by g_selectedTrainId: it dresses the cab for the engine
 * kind, fills the gauges from the train's record and turns presses into posted commands or changes
 * of screen. Events go to the route and car editing first, and what they leave comes to the
 * handlers here. Nothing here writes the train's record; commands carry the changes and the
 * refresh functions read the record again. Pending edits are flushed before another train becomes
 * current, because they belong to the one still selected.
 */
#include "detail_windows/train_detail.h"
#include "detail_windows/station_cargo_box.h"
#include "detail_windows/stop_cars.h"
#include "detail_windows/train_route.h"
#include "economy/economy_records.h"

#include <algorithm>
#include <cmath>

#include "detail_windows/train_buy.h"
#include "detail_windows/train_row.h"
#include "detail_windows/train_windows_ids.h"
#include "engine/language.h"
#include "engine/sound.h"
#include "engine/timing.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "railway/train_commands.h"
#include "screens/message_box.h"
#include "screens/row_drawing.h"
#include "screens/screen_switch.h"
#include "sim/commands.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/cursor.h"
#include "ui/picture.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/message_windows.h"
#include "world/rolling_stock.h"
#include "world/world.h"
#include "world/world_tables.h"

TrainDetailState g_trainDetail;

namespace {

// The row index is the engine kind, and the pictures and sounds follow the member order of
// EngineKindLook: oil before sand. The last four numbers are the slider's x, y, width and height.
// Steam has an upright slider, 50 wide and 158 high; the other two lie flat, which is why
// runSettingAt measures them along x.
constexpr EngineKindLook kLooks[3] = {
    {"trdtl61m.raw", "td_steam.imb", "tds_oil.imb", "tds_sand.imb", "tds_thro.imb", "tds_thdi.imb", 445, 7,
     50, 158},
    {"trdtd61m.raw", "td_diese.imb", "tdd_oil.imb", "tdd_sand.imb", "tdd_thro.imb", "tdd_thdi.imb", 92, 224,
     195, 56},
    {"trdte61m.raw", "td_elect.imb", "tde_oil.imb", "tde_sand.imb", "tde_thro.imb", "tde_thdi.imb", 85, 210,
     194, 69},
};
constexpr int32_t kLoopVolume = 50;
constexpr uint32_t kRowRebuildMs = 2000;
constexpr int kNoStationText = 348, kNoCompanyText = 336;
constexpr int32_t kDetailHint = 9;
constexpr uint32_t kEnableBoth = kEnableVisible | kEnableInput;

// The sign is tested before the cast, since a negative id would turn into a huge unsigned one.
// Callers must expect null when no live company is set.
Company* playersCompany() {
    return g_currentCompanyId > 0 && isLiveRecord(g_companyTable, uint32_t(g_currentCompanyId))
               ? getCompany(uint32_t(g_currentCompanyId))
               : nullptr;
}

Train* currentTrain() {
    return liveTrainById(g_selectedTrainId);
}

// A missing train or engine type counts as steam, and kinds above 2 count as electric, so that the
// result can index kLooks, which has three rows.
int32_t engineKindOf(const Train* train) {
    const int32_t engine = train ? trainEngineType(train) : -1;
    return engine >= 0 ? std::min<int32_t>(g_engineTypes[size_t(engine)].powerKind, 2) : 0;
}

// Null while the screen's window does not exist, so callers test the result before they touch the
// record.
Control* control(uint32_t id) {
    Window* w = screenWindow(kTrainDetailScreen);
    return w ? w->findControl(id) : nullptr;
}

void setState(uint32_t id, uint16_t bits, bool on) {
    routeEventArgs(on ? CMD_SET_STATE : CMD_CLEAR_STATE, id, bits, 0);
}
void setImageSet(uint32_t id, const char* set) {
    routeEventArgs(CMD_SET_IMAGE_SET, id, reinterpret_cast<uintptr_t>(set), 0);
}

// Pointers are compared, not the text. While the stored pointer is still this kind's entry the
// sound is left running, so stepping between two trains of one kind does not restart the loop.
// Otherwise the old loop is stopped before the new name is stored. The kind must be 0 to 2, as the
// table is indexed directly.
void playLoopFor(int32_t kind) {
    const char* sound = kLooks[kind].loopSound;
    if (g_screenSwitch.trainScreenLoopSound == sound) return;
    if (const SoundEntry* e = g_screenSwitch.trainScreenLoopSound
                                  ? findSoundEntry(g_screenSwitch.trainScreenLoopSound)
                                  : nullptr)
        stopSound(e);
    g_screenSwitch.trainScreenLoopSound = sound;
    if (const SoundEntry* e = findSoundEntry(sound)) playSound(e, 1, uint8_t(kLoopVolume), -1, 0);
}

// Gives the cab, lights, gauges and slider the look of one kind, 0 to 2. It leaves the gauges at
// their first picture; refreshTrainGauges has to run afterwards to show the train's levels.
void dressForKind(int32_t kind) {
    const EngineKindLook& look = kLooks[kind];
    playLoopFor(kind);
    for (uint32_t i = 0; i < 3; ++i) {
        setImageSet(kFirstCab + i, look.cabs);
        setState(kFirstKindLight + i, kStateActive, int32_t(i) == kind);
    }
    // The third gauge belongs to steam alone and is hidden for the other kinds.
    setState(kThirdGauge, kStateShown, kind == 0);
    const std::pair<uint32_t, const char*> gauges[] = {{kSandGauge, look.sandGauge},
                                                       {kOilGauge, look.oilGauge},
                                                       {kThrottleGauge, look.throttleGauge},
                                                       {kThrottleDial, look.throttleDial}};
    for (const auto& [id, set] : gauges) {
        // The picture goes back to 0 before the set is changed, so a frame number from the old set
        // is not carried into one that may have fewer pictures.
        routeEventArgs(CMD_SET_IMAGE, id, 0, 0);
        setImageSet(id, set);
    }
    setState(kThrottleDial, kStateShown, true);
    // The slider takes its place from the same numbers runSettingAt calculates with. If one were
    // changed without the other, a press would give a percent that does not match the picture.
    if (Control* slider = control(kRunSlider)) {
        slider->rec.x = look.sliderX;
        slider->rec.y = look.sliderY;
        slider->rec.width = look.sliderW;
        slider->rec.height = look.sliderH;
    }
    setState(kRunSlider, kStateShown | kStateActive, runSettingAllowed());
}

void paintTrainRow(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h, int32_t) {
    drawTrainRow(x, y, w, h, currentTrain());
}

void paintCargoBox(uint32_t id, int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h,
                   int32_t flags) {
    // The route and car editing choose the station (a hovered one, the edited stop's); else the selection.
    const int32_t station = g_stopEdit.cargoStation > 0 ? g_stopEdit.cargoStation : g_selectedStationId;
    g_cargoBox.trainScreenCargoStation = station > 0 ? station : -1;
    drawStationCargoBox(id, a, b, c, x, y, w, h, flags);
}

void buildDetailRow() {
    buildTrainRow(kDetailTrainRow, currentTrain(), 0, kDetailRowX, kDetailRowY, kDetailRowW, kDetailRowH);
}

// The row is taken down and built anew at most once in two seconds. The unsigned difference stays
// right when the tick counter wraps round: from 4294967000 to 1000 it gives 1296, so the row
// waits.
void rebuildRowWhenDue() {
    const uint32_t now = getTickMs();
    if (now - g_trainDetail.rowRebuildTime < kRowRebuildMs) return;
    removeTrainRow(kDetailTrainRow, 0);
    buildDetailRow();
    routeEventArgs(CMD_REFRESH, kDetailTrainRow, 0, 0);
    g_trainDetail.rowRebuildTime = now;
}

void redrawParts() {
    scrollTrainStatistics(0, true);
    refreshTrainGauges();
}

// The percent lies between 0 and 100 and so fits the command's byte. This runs for the press and
// again for each move with the button held, so one drag can post many commands.
void sendRunSetting(int32_t x, int32_t y) {
    const Train* train = currentTrain();
    if (!train) return;
    const int32_t percent = runSettingAt(engineKindOf(train), x, y);
    postCommand(SetRunSettingGateCommand{.train = uint16_t(train->id), .value = uint8_t(percent)});
    refreshTrainGauges();
}

// Keeps the selected station when it is live, not deleted and owned by the player's company;
// otherwise it takes the one nextStation gives from id 0. The live test stands before getStation,
// so the id is known to be valid when the record is read.
void openStationDetail() {
    const Company* c = playersCompany();
    int32_t station = g_selectedStationId;
    const bool own = station > 0 && isLiveRecord(g_stationTable, uint32_t(station)) &&
                     !getStation(uint32_t(station))->deleted && c &&
                     getStation(uint32_t(station))->owner == c->id;
    if (!own) station = c ? Company::nextStation(c, 0) : 0;
    if (station <= 0) return showMessageBox(getText(kNoStationText), 0);
    g_selectedStationId = station;
    setScreenMode(kStationDetailScreen, 1);
}

// The company shown last is kept while it is active; otherwise the first of the roster is taken.
// The choice is stored before the screen changes, so that the new screen can find it.
void openCompanyDetail() {
    int32_t company = g_shownCompanyId;
    const bool active = company > 0 && isLiveRecord(g_companyTable, uint32_t(company)) &&
                        getCompany(uint32_t(company))->active;
    if (!active) {
        const Company* first = getCompanyCount() > 0 ? getRosterCompany(0) : nullptr;
        company = first ? int32_t(first->id) : 0;
    }
    if (company <= 0) return showMessageBox(getText(kNoCompanyText), 0);
    g_shownCompanyId = company;
    setScreenMode(kCompanyDetailScreen, 1);
}

// The neighbour is asked for before anything is flushed, so a company with no other train keeps
// its editing open. When there is one, the edits go out while the old train is still current.
void stepTrain(bool forwards) {
    const Company* c = playersCompany();
    const Train* train = currentTrain();
    if (!c || !train) return;
    const int32_t id =
        forwards ? Company::nextTrain(c, uint32_t(train->id)) : Company::prevTrain(c, uint32_t(train->id));
    if (id <= 0 || id == train->id) return;
    flushTrainDetailEdits();
    setTrainDetailTrain(id, 0);
}

uint32_t onActivated(UiEvent* event) {
    switch (event->p1) {
    case kRunSlider:
        // The press's own point: the pointer may have moved on by the time the event is handled.
        sendRunSetting(event->x, event->y);
        return 0;
    default:
        return 1;
    }
}

// Returns 0 for a release handled here and 1 for one left to others. Delete and replace ids carry
// a row number above their base and are matched as ranges; whatever the number, they act on the
// current train.
uint32_t onReleased(UiEvent* event) {
    const uint32_t id = uint32_t(event->p1);
    Train* train = currentTrain();
    if (id >= kRowDeleteBase && id < kRowDeleteBase + kRowIdSpan) {
        if (train && checkTrainAction(train, true))
            postCommand(DeleteTrainCommand{.train = uint16_t(train->id)});
        return 0;
    }
    if (id >= kRowReplaceBase && id < kRowReplaceBase + kRowIdSpan) {
        if (train && checkTrainAction(train, false)) drawEnginePicture(train, 0);
        return 0;
    }
    switch (id) {
    case kToStationDetail:
        openStationDetail();
        return 0;
    case kToCompanyDetail:
        openCompanyDetail();
        return 0;
    case kToPlayerDetail:
        setScreenMode(kPlayerDetailScreen, 1);
        return 0;
    case kPreviousTrain:
        stepTrain(false);
        return 0;
    case kNextTrain:
        stepTrain(true);
        return 0;
    case kTrainDetailBack:
        setScreenMode(kMainMapScreen, 1);
        return 0;
    case kToTrainList:
        flushTrainDetailEdits();
        setScreenMode(kTrainListScreen, 1);
        return 0;
    case kYearTowardsNow:
        scrollTrainStatistics(-1, false);
        return 0;
    case kYearFurtherBack:
        scrollTrainStatistics(1, false);
        return 0;
    default:
        return 1;
    }
}

// The editors see each event first and the second is asked only if the first leaves it; a 0 from
// either ends the matter. An id handled there never reaches the switch below.
uint32_t dispatch(UiEvent* event) {
    if (routeEditEvent(event) == 0 || stopCarsEvent(event) == 0) return 0;
    switch (event->type) {
    case EV_CONTROL_ACTIVATED:
        return onActivated(event);
    case EV_CONTROL_RELEASED:
        return onReleased(event);
    case EV_MOUSE_MOVE:
        // Moves count only while the slider itself is pressed, so passing over it changes nothing.
        if (event->target && event->target->rec.id == kRunSlider && (event->target->state & kStatePressed)) {
            sendRunSetting(event->x, event->y);
            return 0;
        }
        return 1;
    case EV_NULL:
        showHintOnce(kDetailHint);
        return 1;
    default:
        return 1;
    }
}

} // namespace

// Unlike the helpers above, this takes any number: a negative kind gives the steam look, one above
// 2 the electric look.
const EngineKindLook& engineKindLook(int32_t kind) {
    return kLooks[std::clamp(kind, 0, 2)];
}

// Steam counts upwards from the slider's lower end, the others from the left end. For steam y 7
// gives 100, y 86 gives 100 - 79 * 100 / 158 = 50, and y 165 gives 0. For diesel x 141 gives 49 *
// 100 / 195, rounded to 25. Points beyond the ends are held at 0 or 100.
int32_t runSettingAt(int32_t kind, int32_t x, int32_t y) {
    const EngineKindLook& g = engineKindLook(kind);
    const double percent = kind == 0 ? 100.0 - double(y - g.sliderY) * 100.0 / g.sliderH
                                     : double(x - g.sliderX) * 100.0 / g.sliderW;
    return int32_t(std::lround(std::clamp(percent, 0.0, 100.0)));
}

// Fills the whole screen for the current train, and is also run again when the train changes. The
// early return stands before the suspend count is raised, so the count stays balanced.
void openTrainDetailWindow() {
    if (!screenWindow(kTrainDetailScreen)) return;
    ++g_refreshSuspended;
    invalidateWholeScreen();
    g_trainRow.statsYearOffset = 0;
    setState(kDetailTrainRow, kStateShown, true);
    setState(kTrainCargoBox, kStateShown, false);
    routeEventArgs(CMD_SET_ENABLE_BITS, kRouteGroup, kEnableBoth, 0);
    routeEventArgs(CMD_CLEAR_ENABLE_BITS, kCarGroup, kEnableBoth, 0);
    const Train* train = currentTrain();
    if (train) dressForKind(engineKindOf(train));
    buildDetailRow();
    routeEventArgs(CMD_SET_PAINT_CALLBACK, kDetailTrainRow, reinterpret_cast<uintptr_t>(&paintTrainRow), 0);
    routeEventArgs(CMD_SET_PAINT_CALLBACK, kTrainCargoBox, reinterpret_cast<uintptr_t>(&paintCargoBox), 0);
    g_trainDetail.rowRebuildTime = getTickMs();
    resetStopEditing();
    installRouteCallbacks();
    if (!train)
        for (uint32_t id : {706u, 707u, 708u, 710u, 711u, 712u, 713u, 714u, 715u, 716u})
            setState(id, kStateActive, false);
    setAllStops(false);
    refreshTrainDetailStops(0, 0);
    hideInsertMarkers();
    // Must follow the refill of the stops, because the button states are taken from
    // g_stopEdit.selectedStop, which the refill sets.
    refreshRouteEnableStates();
    redrawParts();
    if (g_refreshSuspended > 0) --g_refreshSuspended;
}

// The row is checked for its rebuild after events nobody handled, so a handled press does not also
// pay for it. A rebuild time of 0 asks for the check whatever the result was.
uint32_t trainDetailWindowHandler(UiEvent* event) {
    const uint32_t result = dispatch(event);
    if (result == 1 || g_trainDetail.rowRebuildTime == 0) rebuildRowWhenDue();
    return result;
}

// The order matters: edits are flushed and the old row removed while the old id is still current.
// Force repeats the work for the same id, needed when the id stays 0 or the train was just bought.
// A negative id is stored as 0, which stands for no train. If another screen is shown, only the
// selection and the window's contents are brought up to date.
void setTrainDetailTrain(int32_t trainId, int32_t force) {
    if (trainId == g_selectedTrainId && !force) return;
    flushTrainDetailEdits();
    removeTrainRow(kDetailTrainRow, 0);
    g_selectedTrainId = std::max(trainId, 0);
    openTrainDetailWindow();
    if (g_screenMode != kTrainDetailScreen) return;
    invalidateWholeScreen();
    if (const Train* train = currentTrain(); !train || trainStops(train).empty())
        updateTrainConsistView(0, 0);
    refreshTrainDetailStops(0, 1);
    redrawParts();
    updateScreen();
}

// The edited stop's cars and a new train's release go out before the train or the screen changes.
void flushTrainDetailEdits() {
    // Ending the drag this way cancels it, so no stop is inserted on the way out.
    endRouteMapDrag();
    if (g_stopEdit.editMode) sendStopCars();
    // Sent: the list goes out once; the screen's next fill lays the panel out anew.
    g_stopEdit.editMode = false;
    // The release is posted after the stop's cars. Calling the flush twice sends the cars once,
    // since the edit mode is already off the second time.
    releaseNewTrain();
}

// Takes down what the screen built without sending anything; cars still being edited have to be
// flushed beforehand.
void closeTrainDetailLists() {
    endRouteMapDrag();
    removeTrainRow(kDetailTrainRow, 0);
}

// Does nothing while another screen is shown. With the train gone, the forced change redraws and
// updates the screen by itself, so the update argument plays no part there.
void refreshTrainDetailWindow(int32_t update) {
    if (g_screenMode != kTrainDetailScreen) return;
    // The train shown is gone: the company's next one takes its place.
    if (!currentTrain()) {
        const Company* c = playersCompany();
        return setTrainDetailTrain(c ? Company::nextTrain(c, 0) : 0, 1);
    }
    invalidateWholeScreen();
    if (trainStops(currentTrain()).empty()) updateTrainConsistView(0, 0);
    refreshTrainDetailStops(0, 1);
    redrawParts();
    if (update) updateScreen();
}

// Sets each gauge to the picture for its level. The two arrays run in step, and the throttle's
// value drives both the gauge and the dial. A gauge without a picture set is skipped.
void refreshTrainGauges() {
    const Train* train = currentTrain();
    if (!train || !screenWindow(kTrainDetailScreen)) return;
    // The levels are copied out of the packed record before use.
    const float levels[5] = {train->supply[0], train->supply[1], train->supply[2], train->throttle,
                             train->throttle};
    const uint32_t ids[5] = {kSandGauge, kOilGauge, kThirdGauge, kThrottleGauge, kThrottleDial};
    for (int32_t i = 0; i < 5; ++i) {
        const uint32_t id = ids[i];
        const float value = levels[i];
        const Control* c = control(id);
        const int32_t frames = c && c->imageSetName ? setImageCount(c->imageSetName->c_str()) : 0;
        if (frames <= 0) continue;
        // A level in percent becomes a frame number. With 20 pictures, 50 gives frame 10, while
        // 100 would give 20 and is held at 19, the last one.
        const int32_t frame = std::clamp(int32_t(double(value) * 0.01 * frames), 0, frames - 1);
        routeEventArgs(CMD_SET_IMAGE, id, uintptr_t(frame), 0);
    }
    updateScreen();
}

// The new-train flag and id are set only after the train change, because the change flushes and
// releases any earlier new train. Set sooner, they would let this train be released before its
// stops were edited. The screen is switched last, when its state is complete.
void showNewTrainInDetail(uint32_t trainId, int32_t engineKind) {
    g_trainBuy.lastBoughtEngineKind = engineKind;
    // A train bought before and still unreleased goes out with the change; this one waits for its own.
    setTrainDetailTrain(int32_t(trainId), 1);
    g_trainDetail.newTrain = true;
    g_stopEdit.newTrainId = trainId;
    setScreenMode(kTrainDetailScreen, 1);
}

// With the rebuild time back at 0, the next event makes the handler look at the row again.
void resetTrainDetailState() {
    g_trainDetail = TrainDetailState{};
}
