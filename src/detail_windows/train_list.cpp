/*
 * Fills a list with the trains of the player's company, each row carrying its train's id as data,
 * and lets the player delete a train, replace its engine or open its detail screen. The list box
 * calls back to build, paint and remove the row controls, and a selection moves g_selectedTrainId,
 * which the detail screen then reads. The callbacks must be in place before the rows are filled.
 * Trains are looked up anew from the row data at each use, so a train that has gone gives null.
 */
#include "detail_windows/train_list.h"

#include <algorithm>

#include "detail_windows/train_buy.h"
#include "detail_windows/train_row.h"
#include "detail_windows/train_windows_ids.h"
#include "economy/economy_records.h"
#include "engine/language.h"
#include "railway/railway_records.h"
#include "railway/train_commands.h"
#include "screens/screen_switch.h"
#include "sim/commands.h"
#include "ui/control_commands.h"
#include "ui/list_box.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/message_windows.h"
#include "world/world.h"
#include "world/world_tables.h"

namespace {

constexpr int kNoTrainText = 349;
constexpr int32_t kFirstBackgroundFrame = 2;

Company* playersCompany() {
    return g_currentCompanyId > 0 && isLiveRecord(g_companyTable, uint32_t(g_currentCompanyId))
               ? getCompany(uint32_t(g_currentCompanyId))
               : nullptr;
}

// Null when the screen has no window or the control is not a list box; each user tests for it.
ListBoxControl* rowList() {
    Window* w = screenWindow(kTrainListScreen);
    return w ? dynamic_cast<ListBoxControl*>(w->findControl(kTrainRows)) : nullptr;
}

// The distance from the base is the row: base + 3 is row 3. The caller has checked that the id is
// not below the base, so only the upper end is tested here. Null means no such row or no such
// train.
Train* rowTrain(uint32_t id, uint32_t base) {
    const ListBoxControl* list = rowList();
    const int32_t row = int32_t(id - base);
    return list && row < list->rowCount() ? liveTrainById(list->rowData(row)) : nullptr;
}

void paintRow(const char*, int32_t data, int32_t x, int32_t y, int32_t w, int32_t h, int32_t) {
    drawTrainRow(x, y, w, h, liveTrainById(data));
}
void rowShown(ListBoxControl*, int32_t row, int32_t data, int32_t x, int32_t y, int32_t w, int32_t h) {
    buildTrainRow(kTrainRows, liveTrainById(data), row, x, y, w, h);
}
void rowGone(ListBoxControl*, int32_t row, int32_t) {
    removeTrainRow(kTrainRows, row);
}
// A callback without a row leaves the current train as it was, so losing the list's selection does
// not lose the train.
void rowChosen(int32_t row, int32_t data) {
    if (row >= 0) g_selectedTrainId = std::max(data, 0);
}
// The backgrounds follow the rows, not the places on the screen. With top row 5 the four places
// get frames 3, 4, 5 and 2, so row 6 keeps frame 4 when the list scrolls by one and its place
// changes.
void topRowChanged(int32_t top, int32_t) {
    for (int32_t i = 0; i < 4; ++i)
        routeEventArgs(CMD_SET_IMAGE, uint32_t(kFirstRowBackground + i),
                       uintptr_t(kFirstBackgroundFrame + (top + i) % 4), 0);
}

void fillRows() {
    ListBoxControl* list = rowList();
    if (!list) return;
    routeEventArgs(CMD_CLEAR_ROWS, kTrainRows, 0, 0);
    const Company* c = playersCompany();
    // Without a train table or a company the walk starts at 0, which also marks the end, so the
    // list stays empty and the missing table is not touched.
    for (uint32_t id = g_trainTable && c ? g_trainTable->firstId() : 0; id != 0;
         id = g_trainTable->nextId(id))
        if (getTrain(id)->owner == int32_t(c->id))
            routeEventArgs(CMD_ADD_ROW, kTrainRows, reinterpret_cast<uintptr_t>(""), uintptr_t(id));
    // The selection is put back by train id, not by row, since rows shift when trains come and go.
    if (list->rowCount() > 0 && g_selectedTrainId >= 1) {
        routeEventArgs(CMD_SELECT_BY_DATA, kTrainRows, uintptr_t(g_selectedTrainId), 0);
        routeEventArgs(CMD_SHOW_SELECTION, kTrainRows, 0, 0);
    }
}

// The row is looked up again at the press. Nothing is removed from the list here; the command is
// posted and the rows change with a later refill.
void deleteRowTrain(uint32_t id) {
    if (Train* train = rowTrain(id, kRowDeleteBase); train && checkTrainAction(train, true))
        postCommand(DeleteTrainCommand{.train = uint16_t(train->id)});
}

void replaceRowEngine(uint32_t id) {
    if (Train* train = rowTrain(id, kRowReplaceBase); train && checkTrainAction(train, false)) {
        drawEnginePicture(train, 0);
        updateScreen();
    }
}

// Keeps the current train if it is live and the company's own, else takes the one nextTrain gives
// from id 0. The message appears when the company has no train or there is no company.
void openCurrentTrain() {
    const Company* c = playersCompany();
    int32_t id = g_selectedTrainId;
    const Train* train = liveTrainById(id);
    if (!train || !c || train->owner != int32_t(c->id)) id = c ? Company::nextTrain(c, 0) : 0;
    if (id <= 0) return showMessageBox(getText(kNoTrainText), 0);
    g_selectedTrainId = id;
    setScreenMode(kTrainDetailScreen, 1);
}

uint32_t onReleased(uint32_t id) {
    // The called function returns nothing; the comma makes 0, for handled, the result.
    if (id >= kRowDeleteBase && id < kRowDeleteBase + kRowIdSpan) return deleteRowTrain(id), 0;
    if (id >= kRowReplaceBase && id < kRowReplaceBase + kRowIdSpan) return replaceRowEngine(id), 0;
    switch (id) {
    case kYearTowardsNow:
        scrollTrainStatistics(-1, false);
        return 0;
    case kYearFurtherBack:
        scrollTrainStatistics(1, false);
        return 0;
    case kTrainListBack:
        setScreenMode(kMainMapScreen, 1);
        return 0;
    case kToTrainDetail:
        openCurrentTrain();
        return 0;
    case kToStationList:
        setScreenMode(kStationListScreen, 1);
        return 0;
    case kToCompanyList:
        setScreenMode(kCompanyListScreen, 1);
        return 0;
    case kToPlayerList:
        setScreenMode(kPlayerListScreen, 1);
        return 0;
    default:
        return 1;
    }
}

uint32_t onActivated(uint32_t id) {
    switch (id) {
    // The detail screen opens on g_selectedTrainId, so this relies on rowChosen having stored the
    // row's train.
    case kTrainRows:
        setScreenMode(kTrainDetailScreen, 1);
        return 0;
    default:
        return 1;
    }
}

} // namespace

void openTrainListWindow() {
    ListBoxControl* list = rowList();
    if (!list) return;
    ++g_refreshSuspended;
    invalidateWholeScreen();
    g_trainRow.statsYearOffset = 0;
    list->paintRowCb = paintRow;
    list->prepareCb = rowShown;
    list->releaseCb = rowGone;
    list->selectionCb = rowChosen;
    list->topRowCb = topRowChanged;
    fillRows();
    // Called by hand so that the backgrounds fit the top row even when filling did not move it.
    topRowChanged(list->topRow, 0);
    if (g_refreshSuspended > 0) --g_refreshSuspended;
}

uint32_t trainListWindowHandler(UiEvent* event) {
    if (event->type == EV_CONTROL_RELEASED) return onReleased(uint32_t(event->p1));
    if (event->type == EV_CONTROL_ACTIVATED) return onActivated(uint32_t(event->p1));
    return 1;
}

// A rebuild keeps the scroll position: the top row is read before the refill, which clears the
// rows and may scroll to the selection, and is put back afterwards.
void refreshTrainListWindow(int32_t update, int32_t rebuild) {
    if (g_screenMode != kTrainListScreen || !rowList()) return;
    invalidateWholeScreen();
    if (rebuild) {
        const int32_t top = rowList()->topRow;
        fillRows();
        rowList()->scrollTo(top, false);
    }
    if (update) updateScreen();
}
