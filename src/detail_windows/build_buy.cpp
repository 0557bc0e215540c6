/*
 * Runs the modal dialog in which the player picks improvements for a station, and works out what
 * they cost and whether they can be bought. The list callbacks, the panel painter and the event
 * filter share g_buildBuy, which holds the station id, the previewed row, the ticks and the
 * result. An improvement row number serves as table index, bit position in masks, list row data
 * and offset of check box ids. Nothing is bought here: openBuildBuyDialog returns 1 and leaves the
 * chosen rows as a bit mask in g_buildBuy.choice for the caller.
 */
#include "detail_windows/build_buy.h"

#include "detail_windows/station_detail.h"
#include "detail_windows/station_screens_ids.h"
#include "economy/economy_records.h"
#include "economy/station_improvements.h"
#include "engine/bitmap.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/resource_cache.h"
#include "railway/building_types.h"
#include "railway/railway_records.h"
#include "ui/check_box.h"
#include "ui/control_commands.h"
#include "ui/control_record.h"
#include "ui/list_box.h"
#include "ui/picture.h"
#include "ui/screen_hooks.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/game_rules.h"
#include "world/message_windows.h"
#include "world/records/economy.h"
#include "world/records/railway.h"
#include "world/tables/fixed_tables.h"
#include "world/tables/improvement_texts.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

BuildBuyState g_buildBuy;

namespace {

constexpr int kNothingOfferedText = 347, kNoCashText = 345, kNoRoomText = 346;
constexpr int kPriceText = 137, kTotalText = 2704, kCheckHelpText = 2260;
constexpr const char* kDialogImages = "buildbuy.imb";
constexpr uint32_t kUntickedFrame = 3, kTickedFrame = 4;
constexpr int32_t kTextFont = 2;
constexpr int32_t kInk = 3;

// Looks the station up by id on each call instead of keeping a pointer, because dialogFilter runs
// game frames while the dialog is open and the station may be deleted meanwhile. Callers must
// handle null.
const Station* dialogStation() {
    const uint32_t id = g_buildBuy.station;
    if (!id || !g_stationTable || !isLiveRecord(g_stationTable, id)) return nullptr;
    const Station* s = getStation(id);
    return s->deleted ? nullptr : s;
}

// Rows that cannot be ticked together, as symmetric pairs; -1 means the row has no partner.
int32_t partnerRow(int32_t row) {
    switch (row) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 3:
        return 4;
    case 4:
        return 3;
    case 5:
        return 6;
    case 6:
        return 5;
    case 15:
        return 16;
    case 16:
        return 15;
    default:
        return -1;
    }
}

// Rounds to the nearest thousand, halves away from zero. Integer division truncates toward zero,
// so negatives need -500: 1500 gives 2000 and -1500 gives -2000.
int64_t roundedThousands(int64_t v) {
    return (v >= 0 ? (v + 500) / 1000 : (v - 500) / 1000) * 1000;
}

std::string money(int64_t v) {
    std::string s;
    return formatMoney(s, 2, double(v), 40);
}

void drawText(const char* text, int32_t x, int32_t y, int32_t w, int32_t h) {
    Font* font = loadFont(kTextFont);
    if (!font) return;
    Font::drawText(font, &g_backBuffer, text, x, y, w, h, kInk, 2, 0, true, x, y, x + w - 1, y + h - 1, 1);
    releaseResource(font);
}

void send(uint32_t command, uint32_t id, uintptr_t a, uintptr_t b) {
    if (g_buildBuy.dialog) g_buildBuy.dialog->sendEvent(command, id, a, b);
}

void paintRow(const char*, int32_t row, int32_t x, int32_t y, int32_t w, int32_t, int32_t) {
    if (const char* name = getText(kImprovementNameText + row)) drawText(name, x + 22, y + 5, w - 32, 12);
}

void preview(int32_t, int32_t row) {
    if (row < 0 || row >= kStationImprovementRows) return;
    g_buildBuy.preview = row;
    char set[24];
    // At most seven characters of the code are used, so the longest name takes 14 bytes with its
    // terminator. The buffer is local, so the pointer sent below is valid only until this function
    // returns.
    std::snprintf(set, sizeof set, "bm%.7s.imb", kStationImprovements[row].code);
    send(CMD_CHANGE_IMAGE_SET, kBuildBuyPreview, reinterpret_cast<uintptr_t>(set), 0);
    send(CMD_REFRESH, kBuildBuyText, 0, 0);
}

// The tick is read from g_buildBuy, not from an earlier control, so a check box that was removed
// and is created again shows the same state. Its id is kBuildBuyFirstCheck plus the row, which
// removeCheck and dialogFilter rely on.
void createCheck(ListBoxControl* list, int32_t, int32_t row, int32_t x, int32_t y, int32_t, int32_t) {
    if (!g_buildBuy.dialog || row < 0 || row >= kStationImprovementRows) return;
    CheckBoxRecord c;
    c.common = commonRecord(kCheckBoxControl, uint16_t(kBuildBuyFirstCheck + row), list->rec.layer + 1, x, y,
                            21, 22);
    c.common.imageSetName = kDialogImages;
    c.common.helpText = getText(kCheckHelpText);
    c.untickedImage = kUntickedFrame, c.tickedImage = kTickedFrame;
    c.ticked = g_buildBuy.ticked[row] ? 1 : 0;
    g_buildBuy.dialog->addControl(new CheckBoxControl(&c));
}

void removeCheck(ListBoxControl*, int32_t, int32_t row) {
    if (g_buildBuy.dialog)
        g_buildBuy.dialog->removeControls(uint32_t(kBuildBuyFirstCheck + row),
                                          uint32_t(kBuildBuyFirstCheck + row), nullptr);
}

void paintPanel(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t, int32_t) {
    const int32_t row = g_buildBuy.preview;
    if (row < 0 || row >= kStationImprovementRows) return;
    const std::string body = std::string(getText(kImprovementNameText + row)) + "\n\n" +
                             getText(kImprovementDescriptionText + row);
    drawText(body.c_str(), x + 26, y + 220, w - 52, 173);
    if (g_sandboxMode) return;
    const BuildBuyFigures f = buildBuyFigures();
    // The total is shown only if a row other than the previewed one is ticked. With row 4
    // previewed and only row 7 ticked, the price is that of row 4 and the total that of row 7.
    bool others = false;
    for (int32_t r = 0; r < kStationImprovementRows; ++r)
        others = others || (g_buildBuy.ticked[r] && r != row);
    const std::string price = money(f.price), total = money(f.total), cash = money(f.cash);
    const std::string line =
        others ? formatMessage(getText(kTotalText), price.c_str(), total.c_str(), cash.c_str())
               : formatMessage(getText(kPriceText), price.c_str(), cash.c_str());
    drawText(line.c_str(), x + 26, y + 360, w - 52, 40);
}

// Returns 0 once a tick or a refused purchase has been dealt with, otherwise 1. To close the
// dialog it rewrites the event into EV_END_MODAL, with p1 as 1 for a purchase and 0 for cancel;
// openBuildBuyDialog tests for that 1.
uint32_t dialogFilter(UiEvent* ev) {
    if (g_screenHooks.runGameFrame) g_screenHooks.runGameFrame();
    if (ev->type == EV_CONTROL_ACTIVATED && ev->p1 >= kBuildBuyFirstCheck &&
        ev->p1 < uint32_t(kBuildBuyFirstCheck + kStationImprovementRows)) {
        tickImprovementRow(int32_t(ev->p1 - kBuildBuyFirstCheck), ev->p2 != 0);
        // Ticking one row may have cleared its partner, so the check boxes are all brought in line
        // with g_buildBuy.
        for (int32_t r = 0; r < kStationImprovementRows; ++r)
            send(CMD_SET_TICKED, uint32_t(kBuildBuyFirstCheck + r), g_buildBuy.ticked[r] ? 1 : 0, 0);
        send(CMD_REFRESH, kBuildBuyText, 0, 0);
        return 0;
    }
    // Activating a list row counts as pressing the buy button.
    const bool buy = (ev->type == EV_CONTROL_ACTIVATED && ev->p1 == kBuildBuyList) ||
                     (ev->type == EV_CONTROL_RELEASED && ev->p1 == kBuildBuyBuy);
    if (buy) {
        // Saved before the message box opens, so the same row can be selected again afterwards
        // whatever preview holds by then.
        const int32_t previewed = g_buildBuy.preview;
        if (const int32_t refusal = decideImprovementPurchase()) {
            showMessageBox(getText(refusal), 0);
            send(CMD_SELECT_BY_DATA, kBuildBuyList, uintptr_t(previewed), 0);
            return 0;
        }
        ev->type = EV_END_MODAL;
        ev->p1 = 1;
        return 1;
    }
    if (ev->type == EV_CONTROL_RELEASED && ev->p1 == kBuildBuyCancel) {
        g_buildBuy.choice = 0;
        ev->type = EV_END_MODAL;
        ev->p1 = 0;
        return 1;
    }
    return 1;
}

} // namespace

std::vector<int32_t> offeredImprovementRows(const Station* s) {
    std::vector<int32_t> rows;
    if (!s) return rows;
    for (int32_t r = 0; r < kStationImprovementRows; ++r) {
        if (!isStructureTypeAvailable(r)) continue;
        // Drops a row the station already has, or one excluded by something it has. For row 3 the
        // first part of the mask is 8.
        if (s->improvements & ((1u << r) | kStationImprovements[r].exclusionMask)) continue;
        rows.push_back(r);
    }
    return rows;
}

// Exact price in whole units, with the fraction cut off: a factor of 1.25 on 50001 gives 62501. A
// null station or a row out of range costs 0. A negative local player id is raised to 0 before the
// cast, which would otherwise turn it into a huge id.
int64_t improvementPrice(const Station* s, int32_t row) {
    if (!s || row < 0 || row >= kStationImprovementRows) return 0;
    // The player's company and the player himself: the station's owner and its chairman, whom the
    // purchase is charged with, since only the owner's chairman may improve a station.
    const float factor = getEffectFactor(kEffectStationPrice, playerCompanyId(),
                                         uint32_t(std::max(g_localPlayerId, 0)), s->territory);
    return int64_t(std::trunc(double(factor) * double(kStationImprovements[row].price)));
}

// Keeps both rows of a pair from being ticked at once, so a mask built from the ticks never holds
// both. Unticking a row leaves its partner alone.
void tickImprovementRow(int32_t row, bool ticked) {
    if (row < 0 || row >= kStationImprovementRows) return;
    g_buildBuy.ticked[row] = ticked;
    if (ticked)
        if (const int32_t partner = partnerRow(row); partner >= 0) g_buildBuy.ticked[partner] = false;
}

// Figures for display only; decideImprovementPurchase compares unrounded amounts. The total is
// rounded after adding, so it can differ from the sum of the shown prices: two rows at 1400 each
// show 1000, but total 3000. Cash is cut toward zero instead, so 1999 shows as 1000 and a positive
// balance is not overstated.
BuildBuyFigures buildBuyFigures() {
    const Station* s = dialogStation();
    BuildBuyFigures f{0, 0, 0};
    if (!s) return f;
    if (g_buildBuy.preview >= 0) f.price = roundedThousands(improvementPrice(s, g_buildBuy.preview));
    int64_t total = 0;
    for (int32_t r = 0; r < kStationImprovementRows; ++r)
        if (g_buildBuy.ticked[r]) total += improvementPrice(s, r);
    f.total = roundedThousands(total);
    const uint32_t company = playerCompanyId();
    if (company)
        f.cash = int64_t(std::trunc(Company::balanceItem(getCompany(company), kCashItem) / 1000.0)) * 1000;
    return f;
}

// Returns the text id of the refusal, or 0. The choice is cleared first, so it stays 0 on each
// early return, including the one for a missing company or station, which also returns 0 but
// selects nothing.
int32_t decideImprovementPurchase() {
    g_buildBuy.choice = 0;
    const Station* s = dialogStation();
    const uint32_t company = playerCompanyId();
    if (!company || !s) return 0;
    uint32_t mask = 0;
    int64_t total = 0;
    for (int32_t r = 0; r < kStationImprovementRows; ++r)
        if (g_buildBuy.ticked[r]) {
            // Rows 1 and 3 give the mask 10. The shift needs kStationImprovementRows to be no more
            // than 32.
            mask |= 1u << r;
            total += improvementPrice(s, r);
        }
    // With nothing ticked, the previewed row is what gets bought. Once there are ticks, the
    // previewed row counts only if it is ticked too.
    if (!mask && g_buildBuy.preview >= 0 && g_buildBuy.preview < kStationImprovementRows) {
        mask = 1u << g_buildBuy.preview;
        total = improvementPrice(s, g_buildBuy.preview);
    }
    // Cash is not checked in the map editor or sandbox mode, but the room check below still
    // applies. A price equal to the cash passes.
    if (!g_mapEditorMode && !g_sandboxMode &&
        double(total) > Company::balanceItem(getCompany(company), kCashItem))
        return kNoCashText;
    if (!stationUpgradeFits(s, mask, company)) return kNoRoomText;
    g_buildBuy.choice = mask;
    return 0;
}

int32_t openBuildBuyDialog(uint32_t stationId) {
    resetBuildBuyState();
    // Must follow the reset, which would wipe it, and precede dialogStation, which reads it.
    g_buildBuy.station = stationId;
    const std::vector<int32_t> rows = offeredImprovementRows(dialogStation());
    if (rows.empty()) {
        showMessageBox(getText(kNothingOfferedText), 0);
        return 0;
    }
    auto* w = new Window;
    if (!w->loadLayout(kBuildBuyX, kBuildBuyY, kBuildBuyLayout)) {
        delete w;
        return 0;
    }
    Window* const saved = g_buildBuy.dialog;
    // Set before the list is filled, since createCheck and send do nothing without a dialog.
    g_buildBuy.dialog = w;
    if (auto* list = dynamic_cast<ListBoxControl*>(w->findControl(kBuildBuyList))) {
        list->paintRowCb = paintRow;
        list->selectionCb = preview;
        list->prepareCb = createCheck;
        list->releaseCb = removeCheck;
        // The improvement row is stored as the entry's data because skipped rows make list
        // positions differ from row numbers.
        for (int32_t r : rows)
            list->addRow("", r, false);
        list->select(0, false);
    }
    if (auto* panel = dynamic_cast<PictureControl*>(w->findControl(kBuildBuyText)))
        panel->paintCb = paintPanel;
    const uint32_t result = runModalWindow(w, dialogFilter, 0, 0, false, 0);
    closeWindow(w);
    w->freeImages();
    delete w;
    // Drops the pointer to the window just deleted, which send would otherwise follow.
    g_buildBuy.dialog = saved;
    g_buildBuy.preview = -1;
    // Leaving with a result other than 1 cancels the choice. A result of 1 with an empty choice,
    // as when the station has gone, is also reported as 0.
    if (result != 1) g_buildBuy.choice = 0;
    return g_buildBuy.choice != 0 ? 1 : 0;
}

// Clears the choice as well, so a caller must read it before the next reset or the next
// openBuildBuyDialog.
void resetBuildBuyState() {
    g_buildBuy = BuildBuyState{};
}
