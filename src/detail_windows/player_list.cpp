/*
 * Lists the roster in a list box, one row per player with portrait, money and largest holdings.
 * Each row carries the player's id as its data: painting looks the player up by it, and selecting
 * a row writes it to g_shownPlayerId, which the detail screen then shows. Scrolling also turns
 * four roller pictures to match the top row.
 */
#include "detail_windows/player_list.h"

#include "economy/economy_records.h"
#include "economy/players.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/resource_cache.h"
#include "screens/popup_text.h"
#include "screens/row_drawing.h"
#include "screens/screen_switch.h"
#include "ui/control_commands.h"
#include "ui/list_box.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "world/records/economy.h"
#include "world/world_tables.h"

#include <algorithm>

namespace {

constexpr const char* kPortraits = "port_56.imb";
constexpr int32_t kPortraitColumn = 100;

Window* listWindow() {
    return screenWindow(kPlayerListScreen);
}

const Player* rowPlayer(int32_t id) {
    return id > 0 && isLiveRecord(g_playerTable, uint32_t(id)) ? getPlayer(uint32_t(id)) : nullptr;
}

// "[C6]" before a negative amount, "[C0]" otherwise.
std::string markedMoney(double value) {
    std::string s;
    formatMoney(s, 1, value, 40);
    return std::string(value < 0.0 ? "[C6]" : "[C0]") + s;
}

// Each line ends with its own newline, so callers build a block by joining lines.
std::string moneyLine(int32_t label, double value) {
    return std::string("{[HJL]") + popup_text::label(getText(label)) + ":}{[HJR]" + markedMoney(value) +
           "}\n";
}

void rollersScrolled(int32_t top, int32_t) {
    turnPlayerListRollers(top);
}

} // namespace

// Ranks count from 1, the largest holding first, up to kPlayerListHoldings. A slot without a
// company adds no line, so the result can be shorter than the count. The share is passed as a
// fraction: 250 of 1,000 shares go in as 0.25.
std::vector<std::string> playerListHoldingLines(int32_t playerId) {
    std::vector<std::string> lines;
    const Player* p = rowPlayer(playerId);
    if (!p) return lines;
    const int32_t count = std::min(kPlayerListHoldings, Player::holdingCount(p, 1));
    for (int32_t n = 1; n <= count; ++n) {
        const int32_t slot = Player::nthLargestHolding(p, n, 1);
        const Company* c = companyInSlot(slot);
        if (!c) continue;
        std::string share;
        formatNumber(share, 4,
                     c->sharesOutstanding ? double(p->holdings[slot]) / double(c->sharesOutstanding) : 0.0,
                     16, true);
        lines.push_back(std::string("{[HJL]") + c->name + "}{[HJR]" + share + "}");
    }
    return lines;
}

void openPlayerListScreen() {
    Window* w = listWindow();
    if (!w) return;
    ++g_refreshSuspended;
    invalidateWholeScreen();
    // The list's selection callback writes g_shownPlayerId, so the id is kept aside while the rows
    // are rebuilt and put back before the matching row is selected.
    const int32_t shown = g_shownPlayerId;
    if (auto* list = dynamic_cast<ListBoxControl*>(w->findControl(kPlayerListRows))) {
        list->paintRowCb = drawPlayerListRow;
        list->selectionCb = [](int32_t, int32_t data) { choosePlayerListRow(data); };
        list->topRowCb = rollersScrolled;
        list->clear();
        for (int32_t n = 0; const Player* p = getRosterPlayer(n); ++n)
            list->addRow("", int32_t(p->id), false);
        g_shownPlayerId = shown;
        if (!list->rowDataWords.empty() && shown > 0) {
            // A player who is not in the roster has no row; the id then stays as it was and
            // nothing is selected.
            const int32_t row = list->findRow(shown);
            if (row >= 0) {
                list->select(row, false);
                list->scrollTo(row, false);
            }
        }
        turnPlayerListRollers(list->topRow);
    }
    if (g_refreshSuspended > 0) --g_refreshSuspended;
}

void drawPlayerListRow(const char*, int32_t playerId, int32_t x, int32_t y, int32_t w, int32_t h, int32_t) {
    const Player* p = rowPlayer(playerId);
    if (!p) return;
    const int32_t pw = setImageWidth(kPortraits, p->portrait);
    int32_t ph = 0;
    // The set is loaded only to measure the picture's height and released at once. The picture is
    // then centred in the 100-pixel column: one 56 wide starts at x + (100 - 56) / 2 = x + 22.
    if (ImageSet* set = loadImageSet(kPortraits)) {
        if (p->portrait < set->imageCount) ph = frameHeight(ImageSet::image(set, p->portrait), 0);
        releaseResource(set);
    }
    drawSetImage(kPortraits, p->portrait, x + (kPortraitColumn - pw) / 2, y + (h - ph) / 2, x, y, w, h);
    const Drawing d;
    d.text(p->name, x + 60, y + 5, w - 70, 12, x, y, w, h);
    std::string money = std::string(getText(38)) + getText(2) + moneyLine(31, p->cash) +
                        moneyLine(41, Player::portfolioValue(p, 1));
    if (allowMarginBuying()) money += "\n" + moneyLine(2261, p->cash + Player::marginCollateral(p));
    d.text(money, x + 155, y + 35, 268, h - 35, x, y, w, h);
    // The heading, then one 13-pixel line per holding from y + 61.
    d.text(std::string(getText(40)) + getText(2), x + 540, y + 35, 260, 26, x, y, w, h);
    int32_t line = y + 61;
    for (const std::string& holding : playerListHoldingLines(playerId)) {
        d.text(holding, x + 540, line, 260, 13, x, y, w, h);
        line += 13;
    }
}

// Negative row data becomes 0, the id that rowPlayer and the detail screen treat as no player.
void choosePlayerListRow(int32_t rowData) {
    g_shownPlayerId = rowData < 0 ? 0 : rowData;
}

// Each roller shows one of images 2 to 5, one step on from the roller before it. At position 5
// they show 3, 4, 5 and 2; at 6 they show 4, 5, 2 and 3. The position must not be negative,
// because % keeps the sign and the image number would fall below 2.
void turnPlayerListRollers(int32_t position) {
    Window* w = listWindow();
    if (!w) return;
    for (int32_t k = 0; k < 4; ++k)
        w->sendEvent(CMD_SET_IMAGE, uint32_t(kPlayerListFirstRoller + k), uint32_t(2 + (position + k) % 4),
                     0);
}

// Activating a row needs no id from the event, since the selection callback has already stored the
// player. The result is 1 except after the switch to the main map.
uint32_t playerListScreenHandler(UiEvent* e) {
    if (e->type == EV_CONTROL_ACTIVATED) {
        switch (e->p1) {
        case kPlayerListRows:
            setScreenMode(kPlayerDetailScreen);
            return 1;
        default:
            return 1;
        }
    }
    if (e->type == EV_CONTROL_RELEASED) {
        switch (e->p1) {
        case kPlayerListMainMap:
            setScreenMode(kMainMapScreen);
            return 0;
        case kPlayerListDetail:
            setScreenMode(kPlayerDetailScreen);
            return 1;
        case kPlayerListStations:
            setScreenMode(kStationListScreen);
            return 1;
        case kPlayerListTrains:
            setScreenMode(kTrainListScreen);
            return 1;
        case kPlayerListCompanies:
            setScreenMode(kCompanyListScreen);
            return 1;
        default:
            return 1;
        }
    }
    return 1;
}
