/*
 * Fills and draws the list of companies and answers the screen's buttons. Opening the screen hooks
 * callbacks to the list box and adds a row per roster company that carries the company's id; the
 * draw callback turns the id back into a record and prints the strings companyListColumns builds.
 * g_shownCompanyId ties the parts together: selecting a row writes it, reopening the screen
 * restores the selection from it, and the detail button checks it before changing screen.
 * installCompanyListRoutines registers the handler and the opener, so it has to run before the
 * screen is used.
 */
#include "detail_windows/company_list.h"

#include "economy/company_books.h"
#include "economy/economy_records.h"
#include "engine/format.h"
#include "engine/image_set.h"
#include "engine/language.h"
#include "engine/resource_cache.h"
#include "screens/message_box.h"
#include "screens/row_drawing.h"
#include "screens/screen_switch.h"
#include "ui/control_commands.h"
#include "ui/list_box.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <cmath>

namespace {

constexpr const char* kLogos = "clogo_56.imb";
constexpr int32_t kLogoColumn = 115, kYears = 5;
constexpr int32_t kNoCompanyText = 336;
constexpr uint32_t kRemoveCompanyRowCommand = 148;
// The list's balance labels: items 5 and 7 read apart from the book's captions.
constexpr int32_t kBalanceLabels[kBalanceItems] = {974, 975, 976, 977, 978, 190, 979, 2891};

Window* listWindow() {
    return screenWindow(kCompanyListScreen);
}

// Gives null for zero, negative ids and records no longer live, so callers test one pointer. The
// sign is tested before the cast, which would turn -1 into 4294967295.
const Company* liveCompany(int32_t id) {
    return id > 0 && isLiveRecord(g_companyTable, uint32_t(id)) ? getCompany(uint32_t(id)) : nullptr;
}

// The tag depends on the value as passed in, not on the formatted text: -250 gets [C6], zero and
// above get [C0].
std::string marked(double value) {
    std::string s;
    formatMoney(s, 1, value, 40);
    return std::string(value < 0.0 ? "[C6]" : "[C0]") + s;
}

std::string balanceLine(int32_t item, double value) {
    return std::string("{[HJL]") + getText(kBalanceLabels[item]) + ":}{[HJR]" + marked(value) + "}\n";
}

// A column's heading on a line of its own, whether or not the language's text ends its line.
std::string heading(int32_t text) {
    std::string s = getText(text);
    if (s.empty() || s.back() != '\n') s += "\n";
    return s;
}

void listScrolled(int32_t top, int32_t) {
    setCompanyListDecorFrames(top);
}

} // namespace

// A company that is not live gives five empty strings. The years run back from the game's year:
// 1850 lists 1850 down to 1846.
CompanyListColumns companyListColumns(int32_t companyId) {
    CompanyListColumns out;
    const Company* c = liveCompany(companyId);
    if (!c) return out;
    const int32_t year = int32_t(g_gameState.date.year);
    // Text 1 stands where the figure columns have their heading, and again after each year.
    out.years = getText(1);
    out.revenue = std::string(getText(33)) + "\n";
    out.netIncome = heading(37);
    for (int32_t i = 0; i < kYears; ++i) {
        const uint32_t y = uint32_t(year - i);
        std::string shown;
        out.years += formatNumber(shown, 7, double(y), 20, false) + getText(1);
        out.revenue += "{[HJR]" + marked(std::round(Company::ledgerLineForYear(c, y, kRevenueCode))) + "}\n";
        out.netIncome += "{[HJR]" + marked(Company::ledgerLineForYear(c, y, kNetIncomeCode)) + "}\n";
    }
    out.assets = heading(38);
    for (int32_t item = 0; item <= 5; ++item)
        out.assets += balanceLine(item, Company::balanceItemForYear(c, uint32_t(year), item));
    // Items from 6 on are negated for display: a stored -500 prints as 500 and takes the [C0] tag.
    out.liabilities = heading(39);
    for (int32_t item = 6; item < kBalanceItems; ++item)
        out.liabilities += balanceLine(item, -Company::balanceItemForYear(c, uint32_t(year), item));
    return out;
}

void openCompanyListScreen() {
    Window* w = listWindow();
    if (!w) return;
    // Raised after the null test, so the early return leaves the count balanced.
    ++g_refreshSuspended;
    invalidateWholeScreen();
    // Saved before the rows change, because the selection callback set below writes
    // g_shownCompanyId.
    const int32_t shown = g_shownCompanyId;
    if (auto* list = dynamic_cast<ListBoxControl*>(w->findControl(kCompanyListRows))) {
        list->paintRowCb = drawCompanyListRow;
        list->selectionCb = [](int32_t, int32_t data) { selectCompanyListRow(data); };
        list->topRowCb = listScrolled;
        list->clear();
        // Walks the roster until it gives null. The row's text stays empty; the id is the row's
        // data and comes back to the draw and selection callbacks.
        for (int32_t n = 0; const Company* c = getRosterCompany(n); ++n)
            list->addRow("", int32_t(c->id), false);
        // Adding rows may have moved the selection.
        g_shownCompanyId = shown;
        // A saved company that has no row is not selected, though g_shownCompanyId still holds its
        // id.
        if (getCompanyCount() > 0 && shown > 0) {
            const int32_t row = list->findRow(shown);
            if (row >= 0) {
                list->select(row, false);
                list->scrollTo(row, false);
            }
        }
        // Set directly, since scrollTo is skipped when the saved company has no row.
        setCompanyListDecorFrames(list->topRow);
    }
    if (g_refreshSuspended > 0) --g_refreshSuspended;
}

// In detail mode the row's own id is ignored and the shown company is drawn instead.
void drawCompanyListRow(const char*, int32_t companyId, int32_t x, int32_t y, int32_t w, int32_t h, int32_t) {
    if (g_screenMode == kCompanyDetailScreen) companyId = g_shownCompanyId;
    const Company* c = liveCompany(companyId);
    if (!c) return;
    int32_t lh = 0;
    // The logo's height stays 0 when the set fails to load or has no such image. It is read before
    // the set is released.
    if (ImageSet* set = loadImageSet(kLogos)) {
        if (c->logo < set->imageCount) lh = frameHeight(ImageSet::image(set, c->logo), 0);
        releaseResource(set);
    }
    const int32_t lw = setImageWidth(kLogos, c->logo);
    // Centres the logo in the 115-wide column: a logo 75 wide starts 20 in from the row's left.
    drawSetImage(kLogos, c->logo, x + (kLogoColumn - lw) / 2, y + (h - lh) / 2, x, y, w, h);
    const Drawing d;
    d.text(formatMessage(c->name), x + 60, y + 5, w - 70, 12, x, y, w, h);
    const CompanyListColumns col = companyListColumns(companyId);
    d.text(col.years, x + 110, y + 30, 70, h - 30, x, y, w, h);
    d.text(col.revenue, x + 200, y + 30, 100, h - 30, x, y, w, h);
    d.text(col.netIncome, x + 320, y + 30, 100, h - 30, x, y, w, h);
    // The balance columns take the row's room to its end: "Shareholders' equity" and its figure on one line.
    d.text(col.assets, x + 440, y + 30, 220, h - 30, x, y, w, h);
    // In the layout's 912-wide row this leaves 912 - 684 = 228, ending 4 short of the row's right
    // edge.
    d.text(col.liabilities, x + 680, y + 30, w - 684, h - 30, x, y, w, h);
}

// Negative row data becomes 0, the value the detail button treats as no company.
void selectCompanyListRow(int32_t value) {
    g_shownCompanyId = value < 0 ? 0 : value;
}

// The second modulo is needed because % keeps the sign in C++: position -1 with i = 0 gives -1,
// then 3, so frame 5. Position 3 with i = 2 gives 1, so frame 3.
int32_t companyListDecorFrame(int32_t position, int32_t i) {
    // Held to the four frames whatever the position's sign.
    return ((position + i) % 4 + 4) % 4 + 2;
}

void setCompanyListDecorFrames(int32_t position) {
    Window* w = listWindow();
    if (!w) return;
    for (int32_t i = 0; i < kCompanyListDecors; ++i)
        w->sendEvent(CMD_SET_IMAGE, uint32_t(kCompanyListFirstDecor + i),
                     uint32_t(companyListDecorFrame(position, i)), 0);
}

// Activating a row does not read which row it was; the company comes from g_shownCompanyId, set by
// the selection callback. Going to the main map returns 0, the other paths return 1.
uint32_t companyListScreenHandler(UiEvent* e) {
    if (e->type == EV_CONTROL_ACTIVATED) {
        switch (e->p1) {
        case kCompanyListRows:
            setScreenMode(kCompanyDetailScreen);
            return 1;
        default:
            return 1;
        }
    }
    if (e->type != EV_CONTROL_RELEASED) return 1;
    switch (e->p1) {
    case kCompanyListStations:
        setScreenMode(kStationListScreen);
        return 1;
    case kCompanyListTrains:
        setScreenMode(kTrainListScreen);
        return 1;
    case kCompanyListPlayers:
        setScreenMode(kPlayerListScreen);
        return 1;
    default:
        break;
    }
    if (e->p1 == kCompanyListMainMap) {
        setScreenMode(kMainMapScreen);
        return 0;
    }
    if (e->p1 == kCompanyListDetail) {
        const Company* shown = liveCompany(g_shownCompanyId);
        // A shown company that is gone or inactive is replaced by the first of the roster; an
        // empty roster leaves 0, which brings up the message instead of the book.
        if (!shown || !shown->active) {
            const Company* first = getRosterCompany(0);
            g_shownCompanyId = first ? int32_t(first->id) : 0;
        }
        if (g_shownCompanyId == 0)
            showMessageBox(getText(kNoCompanyText), kBoxOk, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 0);
        else
            setScreenMode(kCompanyDetailScreen);
    }
    return 1;
}

void installCompanyListRoutines() {
    g_screenRoutines[kCompanyListScreen] = {companyListScreenHandler, openCompanyListScreen, nullptr,
                                            nullptr};
    // A company that left the game leaves the list's rows.
    g_worldScreenHooks.companyLeftGame = [](uint32_t company) {
        routeEventArgs(kRemoveCompanyRowCommand, kCompanyListRows, company, 0);
    };
}
