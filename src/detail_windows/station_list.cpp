/*
 * Lists the stations of the player's company, each row drawn as a cargo box, and hands the chosen
 * one to the station screen through g_selectedStationId. openStationListWindow sets the callbacks,
 * collects the ids, fits the row height to the tallest box, then adds the rows, selects the
 * current station and lines up the backgrounds. Choosing a row stores its id; openDetail checks
 * the owner before it switches screens. g_stationList keeps the row layout because the scroll
 * callback picks its frames by it.
 */
#include "detail_windows/station_list.h"

#include "detail_windows/station_cargo_box.h"
#include "detail_windows/station_detail.h"
#include "detail_windows/station_screens_ids.h"
#include "economy/economy_records.h"
#include "engine/language.h"
#include "railway/railway_records.h"
#include "screens/screen_switch.h"
#include "ui/control_commands.h"
#include "ui/list_box.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "world/message_windows.h"
#include "world/records/economy.h"
#include "world/records/railway.h"
#include "world/world_tables.h"

#include <algorithm>

namespace {

constexpr int kNoStationText = 348;
// Each layout has four frames in a row: 2 to 5 behind normal rows, 7 to 10 behind the tall one.
constexpr int32_t kRowBackgrounds = 4, kFirstRowFrame = 2, kFirstTallRowFrame = 7;
constexpr int32_t kRowGap = 2, kRowsHeight = kStationRowsShown * kStationRowHeight;

struct StationListState {
    // Whether the list shows one tall row over its whole height, for a station whose kinds need more
    // than a row of the layout.
    bool tallRows = false;
};
StationListState g_stationList;

Window* listWindow() {
    return screenWindow(kStationListScreen);
}

void rowChosen(int32_t, int32_t data) {
    setCurrentStation(data);
}

// Each of the four row backgrounds follows its row, so the colours scroll with the rows.
void rowsScrolled(int32_t topRow, int32_t) {
    Window* w = listWindow();
    if (!w) return;
    // With topRow 3 in the normal layout the four backgrounds take frames 5, 2, 3 and 4, so row 3
    // keeps frame 5 wherever it scrolls.
    const int32_t first = g_stationList.tallRows ? kFirstTallRowFrame : kFirstRowFrame;
    for (int32_t i = 0; i < kRowBackgrounds; ++i)
        w->sendEvent(CMD_SET_IMAGE, uint32_t(kStationFirstRowBackground + i),
                     uintptr_t(first + (topRow + i) % kRowBackgrounds), 0);
}

// Every row takes the height of the tallest station's box, so no station loses a kind or a bar: two
// rows of the layout while each fits, else one row over the list's whole height. The backgrounds
// follow: the first stands behind the one row, the others wait below the screen's edge.
void fitRowsToTallestBox(ListBoxControl* list, const std::vector<int32_t>& rows) {
    // Stays 0 for an empty list, which therefore gets the normal layout.
    int32_t tallest = 0;
    for (int32_t id : rows)
        tallest = std::max(tallest, cargoBoxRowHeight(id, list->cfg.rowWidth));
    // The gap belongs to the row's height, so a box must fit into two pixels less; one of exactly
    // that height still fits.
    g_stationList.tallRows = tallest > kStationRowHeight - kRowGap;
    list->cfg.visibleRows = g_stationList.tallRows ? 1 : kStationRowsShown;
    list->cfg.rowHeight = (g_stationList.tallRows ? kRowsHeight : kStationRowHeight) - kRowGap;
    Window* w = listWindow();
    for (int32_t i = 0; i < kRowBackgrounds; ++i)
        if (Control* c = w->findControl(uint32_t(kStationFirstRowBackground + i))) {
            const bool shown = i < list->cfg.visibleRows;
            c->rec.y = int16_t(shown ? kStationRowsTop + i * kStationRowHeight : 768);
            c->rec.height = int16_t(list->cfg.rowHeight);
        }
}

// Without a player company nothing counts as owned, so a station whose owner is 0 does not match.
bool ownStation(int32_t id) {
    const uint32_t company = playerCompanyId();
    if (id <= 0 || !company || !g_stationTable || !isLiveRecord(g_stationTable, uint32_t(id))) return false;
    const Station* s = getStation(uint32_t(id));
    return !s->deleted && s->owner == company;
}

// If the selected station is not the player's, orNext allows falling back to one that nextStation
// gives from 0; that one is checked in the same way. Otherwise a message appears and the list
// stays up.
void openDetail(bool orNext) {
    if (!ownStation(g_selectedStationId)) {
        const uint32_t company = playerCompanyId();
        const int32_t next = orNext && company ? Company::nextStation(getCompany(company), 0) : 0;
        if (next <= 0 || !ownStation(next)) {
            showMessageBox(getText(kNoStationText), 0);
            return;
        }
        g_selectedStationId = next;
    }
    setScreenMode(kStationDetailScreen, 1);
}

} // namespace

// Rows come in the table's order, the same order in which the station screen's previous and next
// buttons walk.
std::vector<int32_t> stationListRows(uint32_t company) {
    std::vector<int32_t> rows;
    if (!company || !g_stationTable) return rows;
    for (uint32_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id)) {
        const Station* s = getStation(id);
        if (!s->deleted && s->owner == company) rows.push_back(int32_t(id));
    }
    return rows;
}

// Negative ids are stored as 0, meaning no station.
void setCurrentStation(int32_t id) {
    g_selectedStationId = id < 0 ? 0 : id;
}

void openStationListWindow() {
    Window* w = listWindow();
    if (!w) return;
    ++g_refreshSuspended;
    invalidateWholeScreen();
    if (auto* list = dynamic_cast<ListBoxControl*>(w->findControl(kStationListRows))) {
        list->paintRowCb = drawStationCargoBoxRow;
        list->selectionCb = rowChosen;
        list->topRowCb = rowsScrolled;
        list->clear();
        const std::vector<int32_t> rows = stationListRows(playerCompanyId());
        // Needs all the ids, as one tall box changes the layout for every row, and comes before
        // selecting and scrolling, which work on the fitted list.
        fitRowsToTallestBox(list, rows);
        for (int32_t id : rows)
            list->addRow("", id, false);
        if (!rows.empty() && g_selectedStationId >= 1) {
            // The selected station may belong to another company or be gone; then no row matches
            // and the list keeps its position.
            const int32_t row = list->findRow(g_selectedStationId);
            if (row >= 0) {
                list->select(row, false);
                list->scrollTo(row, false);
            }
        }
        // Called by hand because the layout may have changed without any scrolling, and the
        // backgrounds would keep the other layout's frames.
        rowsScrolled(list->topRow, 0);
    }
    if (g_refreshSuspended > 0) --g_refreshSuspended;
}

uint32_t stationListWindowHandler(UiEvent* ev) {
    if (ev->type == EV_CONTROL_ACTIVATED) {
        switch (ev->p1) {
        case kStationListRows:
            // Activating the list may fall back to another station; the detail button below
            // insists on the selected one.
            openDetail(true);
            return 0;
        default:
            return 1;
        }
    }
    if (ev->type == EV_CONTROL_RELEASED) {
        switch (ev->p1) {
        case kStationListMain:
            setScreenMode(kMainMapScreen, 1);
            return 0;
        case kStationListDetail:
            openDetail(false);
            return 0;
        case kStationListTrains:
            setScreenMode(kTrainListScreen, 1);
            return 0;
        case kStationListCompanies:
            setScreenMode(kCompanyListScreen, 1);
            return 0;
        case kStationListPlayers:
            setScreenMode(kPlayerListScreen, 1);
            return 0;
        default:
            return 1;
        }
    }
    return 1;
}

void resetStationListState() {
    g_stationList = StationListState{};
}
