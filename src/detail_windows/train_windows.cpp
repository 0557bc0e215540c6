/*
 * Plugs the train windows into the screen switch, message window and world screen hook tables, and
 * turns changed train records into screen refreshes. Code outside these windows calls through the
 * hooks, so installTrainWindowHooks must run before they can answer, and removeTrainWindowHooks
 * empties the same entries again. Most of the hook functions look at or redraw the detail screen,
 * with g_screenMode and g_selectedTrainId deciding whether a given train is the one on view. State
 * is reset separately from the hooks, so either can be done without the other.
 */
#include "detail_windows/train_windows.h"

#include "detail_windows/stop_cars.h"
#include "detail_windows/train_buy.h"
#include "detail_windows/train_detail.h"
#include "detail_windows/train_list.h"
#include "detail_windows/train_route.h"
#include "detail_windows/train_row.h"
#include "detail_windows/train_windows_ids.h"
#include "engine/sound.h"
#include "railway/railway_records.h"
#include "railway/train_commands.h"
#include "screens/screen_switch.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/screen_update.h"
#include "ui/window_manager.h"
#include "world/message_windows.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

// Only collects flags in the loop and refreshes after it, so many marks in one frame cost at most
// one refresh of each kind. Marks of other record kinds are skipped.
void refreshMarkedTrains(const std::vector<RecordMark>& marks) {
    bool detail = false, detailRow = false, list = false;
    for (const RecordMark& mark : marks) {
        if (mark.kind != RecordKind::Train && mark.kind != RecordKind::TrainRunSetting &&
            mark.kind != RecordKind::TrainFigures)
            continue;
        const bool detailScreen = g_screenMode == kTrainDetailScreen;
        const bool shown = detailScreen && uint32_t(g_selectedTrainId) == mark.id;
        // Null for a removed record, so the owner test below is asked only about a live train.
        const Train* train = isLiveRecord(g_trainTable, mark.id) ? getTrain(mark.id) : nullptr;
        if (mark.kind == RecordKind::Train) {
            // A removed train takes the selection with it: the detail screen left with no live train
            // showed it, and moves on to the company's next one. Its owner is gone too: the list is
            // rebuilt as it may have shown it.
            detail = detail || shown || (detailScreen && !train && !liveTrainById(g_selectedTrainId));
            list = list || !train || isLocalPlayersTrain(train);
        } else if (mark.kind == RecordKind::TrainRunSetting) {
            // A run setting matters to the detail screen alone; the list is not rebuilt for it.
            detailRow = detailRow || shown;
        } else {
            list = list || (train && isLocalPlayersTrain(train));
        }
    }
    if (detail) refreshTrainDetailWindow(0);
    // The run setting applied: the row and the gauges show the new value (the slider's own redraw came
    // before the command ran).
    if (detailRow) {
        routeEventArgs(CMD_REFRESH, kDetailTrainRow, 0, 0);
        refreshTrainGauges();
    }
    if (list) refreshTrainListWindow(0, 1);
}

// Each entry set here needs its counterpart in removeTrainWindowHooks, or the tables keep pointing
// at these functions after removal.
void installTrainWindowHooks() {
    g_screenRoutines[kTrainDetailScreen] = {trainDetailWindowHandler, openTrainDetailWindow,
                                            closeTrainDetailLists, flushTrainDetailEdits};
    g_screenRoutines[kTrainListScreen] = {trainListWindowHandler, openTrainListWindow, nullptr, nullptr};
    // The hook's type knows only TrainRecord; the downcast relies on the record handed in being a
    // Train.
    g_messageWindowHooks.drawEnginePicture = [](TrainRecord* train, uint32_t routeSource) {
        return drawEnginePicture(static_cast<Train*>(train), routeSource);
    };
    g_worldScreenHooks.showNewTrain = showNewTrainInDetail;
    // With the last stop gone the consist view is first updated with 0, 0; then the stop list is
    // refreshed, and the consist view follows the current edit mode before the window itself is
    // refreshed.
    g_worldScreenHooks.trainRouteChanged = [](bool lastStopGone) {
        if (lastStopGone) updateTrainConsistView(0, 0);
        refreshTrainDetailStops(0, 1);
        updateTrainConsistView(g_stopEdit.editMode ? 1 : 0, 1);
        refreshTrainDetailWindow(1);
    };
    // Both tests are needed: the selected id by itself does not tell that the detail screen is up.
    g_worldScreenHooks.showsTrainInDetail = [](uint32_t trainId) {
        return g_screenMode == kTrainDetailScreen && uint32_t(g_selectedTrainId) == trainId;
    };
    g_worldScreenHooks.stopInserted = [] {
        // The sound is optional: when no entry has this name the refresh goes on silently.
        if (const SoundEntry* entry = findSoundEntry("adds161m.raw")) playSound(entry, 0, 100, -1, 0);
        refreshTrainDetailStops(0, 1);
        for (uint32_t id = kInsertMarkers; id < kInsertMarkers + 10u; ++id)
            routeEventArgs(CMD_CLEAR_STATE, id, kStateShown, 0);
        updateScreen();
    };
}

// Assigning an empty value clears all the routines of a screen mode at once.
void removeTrainWindowHooks() {
    g_screenRoutines[kTrainDetailScreen] = {};
    g_screenRoutines[kTrainListScreen] = {};
    g_messageWindowHooks.drawEnginePicture = nullptr;
    g_worldScreenHooks.showNewTrain = nullptr;
    g_worldScreenHooks.trainRouteChanged = nullptr;
    g_worldScreenHooks.showsTrainInDetail = nullptr;
    g_worldScreenHooks.stopInserted = nullptr;
}

void resetTrainWindowsState() {
    resetTrainBuyState();
    resetTrainDetailState();
    resetTrainRowState();
    resetRouteState();
    resetStopCarsState();
}
