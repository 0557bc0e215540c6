/*
 * Draws one player as a book of four pages, two at a time, and runs the controls around it. Each
 * paint goes through drawPage, which renders a page into a bitmap of its own, bends it along a
 * curve and copies it to the back buffer. That rendering also makes the text links, so changing
 * the player or the spread removes the old links and asks for a redraw. The player comes from
 * g_shownPlayerId; spread, portrait, font and page position live in g_playerDetail.
 */
#include "detail_windows/player_detail.h"

#include "detail_windows/company_book.h"
#include "detail_windows/company_book_handler.h"
#include "detail_windows/player_edit_dialog.h"
#include "economy/economy_commands.h"
#include "economy/economy_records.h"
#include "economy/players.h"
#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/display.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/image_set.h"
#include "engine/language.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "engine/sound.h"
#include "screens/message_box.h"
#include "screens/popup_text.h"
#include "screens/screen_switch.h"
#include "sim/commands.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstring>

PlayerDetailState g_playerDetail;

namespace {

constexpr int32_t kLeftContext = 2, kRightContext = 3;
constexpr int32_t kSharedPlayerImage = 44, kFrameOverPortrait = 3;
constexpr int32_t kHintOfTheScreen = 13;
constexpr int32_t kNoCompanyText = 336;
constexpr int32_t kEditLabel = 2911, kEditHelp = 2912, kCashLabel = 298, kCashHelp = 299;
constexpr int32_t kNextLabel = 301, kNextHelp = 302, kPreviousLabel = 303, kPreviousHelp = 304;
constexpr int32_t kMostSteps = 1000;

struct Run {
    int32_t value, first, last;
};
// These runs join without gap or overlap over columns 0 to 295; a column left out would keep a
// lift of 0 and show as a step in the page.
constexpr Run kLeftRuns[] = {{1, 0, 32},    {0, 33, 123},  {1, 124, 147}, {2, 148, 168}, {3, 169, 185},
                             {4, 186, 195}, {5, 196, 213}, {6, 214, 230}, {7, 231, 265}, {6, 266, 275},
                             {5, 276, 282}, {4, 283, 288}, {3, 289, 291}, {2, 292, 292}, {0, 293, 295}};
constexpr Run kRightRuns[] = {{5, 0, 0},     {6, 1, 5},     {7, 6, 10},    {8, 11, 15},   {9, 16, 24},
                              {10, 25, 69},  {9, 70, 84},   {8, 85, 96},   {7, 97, 102},  {6, 103, 116},
                              {5, 117, 126}, {4, 127, 135}, {3, 136, 151}, {2, 152, 173}, {1, 174, 193},
                              {0, 194, 240}, {1, 241, 266}, {2, 267, 284}, {3, 285, 292}, {0, 293, 295}};
// Expands the runs to one lift per column, so {1, 124, 147} puts 1 in entries 124 to 147. A run
// past column 295 would not compile, as the curves are constexpr.
template <size_t N> constexpr std::array<uint8_t, kPlayerPageColumns> curveOf(const Run (&runs)[N]) {
    std::array<uint8_t, kPlayerPageColumns> curve{};
    for (const Run& r : runs)
        for (int32_t c = r.first; c <= r.last; ++c)
            curve[size_t(c)] = uint8_t(r.value);
    return curve;
}
constexpr std::array<uint8_t, kPlayerPageColumns> kLeftCurve = curveOf(kLeftRuns);
constexpr std::array<uint8_t, kPlayerPageColumns> kRightCurve = curveOf(kRightRuns);

Window* detailWindow() {
    return screenWindow(kPlayerDetailScreen);
}

// Goes back to the player table on each call and gives null for an id below 1 or a record that has
// gone, so fetch the player again after a dialog instead of keeping the pointer.
Player* shownPlayer() {
    if (g_shownPlayerId < 1 || !isLiveRecord(g_playerTable, uint32_t(g_shownPlayerId))) return nullptr;
    return getPlayer(uint32_t(g_shownPlayerId));
}

void message(int32_t text) {
    showMessageBox(getText(text), kBoxOk, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 0);
}

std::string text(int32_t n) {
    return getText(n);
}

// "[C3]" before an amount of 0 or more, "[C5]" before a negative one.
const char* moneyMark(double value) {
    return value < 0.0 ? "[C5]" : "[C3]";
}

void drawBlock(Bitmap* page, const std::string& s, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!g_playerDetail.pageFont || !page) return;
    Font::drawText(g_playerDetail.pageFont, page, s.c_str(), x, y, w, h, kBookTextColour, 2, 1, true, 0, 0,
                   int32_t(page->width) - 1, int32_t(page->height) - 1, 0);
}

// The link's zone is placed with pageX and pageY, which drawPage has to set before it renders the
// page.
void link(Bitmap* page, int32_t label, int32_t help, int32_t y, int32_t w, int32_t id) {
    addReportTextLink(g_playerDetail.pageFont, page, getText(label), g_playerDetail.pageX,
                      g_playerDetail.pageY, 0, y, w, 19, 0, 0, getText(help), id);
}

bool oneSeat() {
    return getSeatCount() < 2;
}

void loadBigPortrait() {
    const Player* p = shownPlayer();
    ImageSet* old = g_playerDetail.bigPortrait;
    // A portrait outside 0..40 (a world file may hold any byte) has no picture: the page shows none.
    const std::string name = p ? bigPortraitName(p->portrait) : "";
    g_playerDetail.bigPortrait = p && packItemExists(name.c_str()) ? loadImageSet(name) : nullptr;
    if (old) releaseResource(old);
}

void redrawPages() {
    if (Window* w = detailWindow()) {
        w->sendEvent(CMD_REFRESH, kPlayerLeftPage, 0, 0);
        w->sendEvent(CMD_REFRESH, kPlayerRightPage, 0, 0);
    }
}

void removeLinks() {
    if (Window* w = detailWindow()) {
        w->removeControls(kLinkPlayerPreviousPages, kLastPlayerLink, nullptr);
        w->removeControls(kLinkEditPlayer, kLinkEditPlayer, nullptr);
    }
}

void drawPage(bool right, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (drawingSwitchedOff() || g_animationOnlyMode || w <= 0 || h <= 0) return;
    if (g_boundsOnlyMode) {
        growDrawRect(x, y, x + w - 1, y + h - 1);
        return;
    }
    g_companyBook.pageContext = right ? kRightContext : kLeftContext;
    g_playerDetail.pageX = x, g_playerDetail.pageY = y;
    // Rendering uses page coordinates from 0 while the draw rectangle is in screen coordinates, so
    // clipping to it is switched off here and restored before the copy to the back buffer.
    const bool savedClip = g_clipToDrawRect;
    g_clipToDrawRect = false;
    Bitmap page{};
    page.init(Bitmap::kPlain, uint32_t(w), uint32_t(h), g_backBuffer.isEightBit());
    if (page.isEightBit())
        std::memset(page.pixels, 255, size_t(page.stride()) * page.height);
    else
        std::memset(page.pixels, 0xFF, size_t(page.stride()) * page.height);
    renderPlayerReportPage(&page, x, w, h, g_playerDetail.leftPage + (right ? 1 : 0));
    // The curve has 296 entries: a wider page is bent only in columns 0 to 295, and one 280 wide
    // uses entries 0 to 279.
    const int32_t columns = std::min(w, kPlayerPageColumns);
    shiftColumnsUp(&page, 0, 0, columns - 1, h - 1, playerPageCurve(right).data());
    g_clipToDrawRect = savedClip;
    copyRectColourKeyed(&page, &g_backBuffer, 0, 0, x, y, w, h);
    g_companyBook.pageContext = -1;
    page.freePixels();
}

// The first spread's picture shows on the first spread only.
void showFirstSpreadPicture(Window* w, int32_t leftPage) {
    w->sendEvent(leftPage == 0 ? CMD_SET_STATE : CMD_CLEAR_STATE, kPlayerFirstSpreadPicture, kStateShown, 0);
}

// leftPage is the even page number of the new spread. It must be stored before the redraw, because
// drawPage derives both pages from it: 2 gives pages 2 and 3.
void turnPages(int32_t leftPage) {
    Window* w = detailWindow();
    if (!w) return;
    showFirstSpreadPicture(w, leftPage);
    if (const SoundEntry* e = findSoundEntry(kPageTurnSound)) playSound(e, 0, 100, -1, 0);
    g_playerDetail.leftPage = leftPage;
    redrawPages();
    removeLinks();
    updateScreen();
}

// Stores the id even when another screen is open, but touches links, pages and portrait only on
// the detail screen. The spread stays, so stepping through players on the holdings pages keeps
// showing holdings.
void showPlayer(int32_t id) {
    if (id == g_shownPlayerId) return;
    g_shownPlayerId = id;
    if (g_screenMode == kPlayerDetailScreen) {
        removeLinks();
        redrawPages();
        loadBigPortrait();
    }
}

// Walks the table, wrapping at its ends, to a live and active player. The step limit ends the walk
// when none turns up; an id of 0 leaves the shown player as he is.
void stepPlayer(bool forward) {
    if (!g_playerTable || g_shownPlayerId < 1) return;
    uint32_t id = uint32_t(g_shownPlayerId);
    for (int32_t step = 0; step < kMostSteps; ++step) {
        id = forward ? g_playerTable->nextIdWrap(id) : g_playerTable->prevIdWrap(id);
        if (id == 0 || (isLiveRecord(g_playerTable, id) && getPlayer(id)->active)) break;
    }
    if (id != 0) showPlayer(int32_t(id));
    updateScreen();
}

// Keeps the company last shown while it is live and active, otherwise takes the first of the
// roster. With an empty roster the id becomes 0 and a message replaces the change of screen.
void openCompanyScreen() {
    const int32_t shown = g_shownCompanyId;
    const bool keep =
        shown > 0 && isLiveRecord(g_companyTable, uint32_t(shown)) && getCompany(uint32_t(shown))->active;
    if (!keep) {
        const Company* first = getRosterCompany(0);
        g_shownCompanyId = first ? int32_t(first->id) : 0;
    }
    if (g_shownCompanyId != 0)
        setScreenMode(kCompanyDetailScreen);
    else
        message(kNoCompanyText);
}

void editCash() {
    Player* p = shownPlayer();
    if (!p || !bookEditsAllowed()) return;
    const double cash = p->cash;
    int32_t value = 0;
    // The clamp precedes the conversion because a double outside the int32_t range has no defined
    // result; cash of 3,000,000,000 is offered as 2,147,483,647.
    if (!askBookNumber(int32_t(std::clamp(cash, double(INT32_MIN), double(INT32_MAX))), &value)) return;
    // The record may have gone while the dialog ran.
    p = shownPlayer();
    if (!p) return;
    // The change is posted as a command, with an amount worked out from the cash read before the
    // dialog and the number entered; the record is not written here.
    AdjustPlayerCashCommand cmd{};
    cmd.player = int8_t(p->id);
    cmd.amount = cashAdjustment(cash, value);
    postCommand(cmd);
    removeLinks();
}

// The dialog writes the record directly, without a command, hence the one-seat condition. Its
// result is not used: pages and portrait are renewed after a cancel too.
void editPlayer() {
    const Player* p = shownPlayer();
    if (!p || !oneSeat()) return;
    loadPlayerEditFields(p->id);
    removeLinks();
    redrawPages();
    loadBigPortrait();
}

} // namespace

const std::array<uint8_t, kPlayerPageColumns>& playerPageCurve(bool right) {
    return right ? kRightCurve : kLeftCurve;
}

std::string bigPortraitName(int32_t portrait) {
    std::string number;
    formatNumber(number, 1, double(portrait), 8, false);
    return std::string("bigp") + (portrait < 10 ? "0" : "") + number + ".imb";
}

// Rows count from 0. Page 2 covers 0 to 11 and page 3 covers 12 to 23, cut at the last holding:
// with 15 holdings page 3 lists 12 to 14, with 5 it gets 12 to 4, which means none.
HoldingRows playerHoldingRows(int32_t page, int32_t holdingCount) {
    return {(page - 2) * kHoldingsPerPage, std::min(page * kHoldingsPerPage - 13, holdingCount - 1)};
}

// Refreshes are held back until callbacks and picture are set up. The early return stands before
// the increment, so the counter stays balanced.
void openPlayerDetailScreen() {
    Window* w = detailWindow();
    if (!w) return;
    ++g_refreshSuspended;
    g_companyBook.highlightedLink = -1;
    invalidateWholeScreen();
    if (!g_playerDetail.pageFont) g_playerDetail.pageFont = loadFont(kBookFont);
    setReportLinkContext(kLeftContext, w, onPlayerPageLinkHover);
    setReportLinkContext(kRightContext, w, onPlayerPageLinkHover);
    if (shownPlayer()) {
        loadBigPortrait();
        w->sendEvent(CMD_SET_PAINT_CALLBACK, kPlayerLeftPage,
                     reinterpret_cast<uintptr_t>(&drawPlayerLeftPage), 0);
        w->sendEvent(CMD_SET_PAINT_CALLBACK, kPlayerRightPage,
                     reinterpret_cast<uintptr_t>(&drawPlayerRightPage), 0);
    }
    showFirstSpreadPicture(w, g_playerDetail.leftPage);
    --g_refreshSuspended;
}

// Gives back the page font as well as the portrait. Both fields become null, so a second call does
// nothing and the next opening can load them again.
void freeBigPortrait() {
    if (g_playerDetail.bigPortrait) releaseResource(g_playerDetail.bigPortrait);
    g_playerDetail.bigPortrait = nullptr;
    if (g_playerDetail.pageFont) releaseResource(g_playerDetail.pageFont);
    g_playerDetail.pageFont = nullptr;
}

void drawPlayerLeftPage(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                        int32_t) {
    drawPage(false, x, y, w, h);
}

void drawPlayerRightPage(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                         int32_t) {
    drawPage(true, x, y, w, h);
}

// Page 0 is the front with portrait and name, page 1 the summary, later pages the holdings.
// Positions are relative to the page bitmap, and without a live player nothing is drawn.
void renderPlayerReportPage(Bitmap* page, int32_t, int32_t w, int32_t h, int32_t pageNumber) {
    Player* p = shownPlayer();
    if (!p) return;
    if (pageNumber == 0) {
        if (ImageSet* big = g_playerDetail.bigPortrait; big && big->imageCount > 0)
            drawImage(ImageSet::image(big, 0), page, 9, 45, false, 0, 0, 0, 0, 16, 0, 3, kNoTint);
        if (ImageSet* frame = sharedImage(kSharedPlayerImage);
            frame && frame->imageCount > kFrameOverPortrait)
            drawImage(ImageSet::image(frame, kFrameOverPortrait), page, 9, 45, false, 0, 0, 0, 0, 16, 0, 3,
                      kNoTint);
        drawBlock(page, "{[HJC]" + std::string(p->name) + "}", 53, 313, 203, 26);
        if (oneSeat() && int32_t(p->id) == g_localPlayerId)
            link(page, kEditLabel, kEditHelp, h - 25, w, kLinkEditPlayer);
        if (bookEditsAllowed()) link(page, kCashLabel, kCashHelp, h - 48, w, kLinkPlayerCash);
        return;
    }
    if (pageNumber == 1) {
        // Company 0 or a record no longer live counts as no chairmanship, and text 106 takes the
        // place of the company line.
        const Company* chaired =
            p->company && isLiveRecord(g_companyTable, p->company) ? getCompany(p->company) : nullptr;
        const double portfolio = Player::portfolioValue(p, 1);
        // Each figure level with its label where the page's curve shows them.
        CurvedPageText page1{
            g_playerDetail.pageFont, page, 15, 15, w - 30, h - 30, playerPageCurve(true).data(),
            kPlayerPageColumns};
        std::string head = "{[HJC]" + text(105) + "}\n";
        head += chaired ? formatMessage(text(212), chaired->name) : text(106);
        page1.lines(head + text(1) + text(1) + text(107) + ":\n");
        page1.figure(text(31), moneyMark(p->cash), bookMoney(1, p->cash) + " ");
        // The spaces stand between the colour mark and the amount, so the underline runs under them too.
        page1.figure(text(42), std::string("[U1]") + moneyMark(portfolio),
                     "   " + bookMoney(1, portfolio) + " ");
        page1.figure(text(139), moneyMark(p->cash + portfolio), bookMoney(1, p->cash + portfolio) + " ");
        if (allowMarginBuying()) {
            const double margin = p->cash + Player::marginCollateral(p);
            page1.lines(text(1));
            page1.figure(text(2261), moneyMark(margin), bookMoney(1, margin) + " ");
        }
        page1.lines(text(1) + text(108) + ":\n" + "{[HJC]" + std::string(p->biography) + "}\n");
        link(page, kNextLabel, kNextHelp, h - 25, w, kLinkPlayerNextPages);
        return;
    }
    const HoldingRows rows = playerHoldingRows(pageNumber, Player::holdingCount(p, 1));
    if (rows.first <= rows.last) drawPlayerHoldingsTable(page, 0, w, h, rows.first, rows.last);
    if (pageNumber == 2) link(page, kPreviousLabel, kPreviousHelp, h - 25, w, kLinkPlayerPreviousPages);
}

void drawPlayerHoldingsTable(Bitmap* page, int32_t, int32_t w, int32_t, int32_t firstRow, int32_t lastRow) {
    const Player* p = shownPlayer();
    if (!p) return;
    drawBlock(page, "{[HJC]" + text(40) + "}\n", 15, 45, w - 30, 16);
    drawBlock(page, "[U2]" + text(227), 15, 83, 105, 38);
    drawBlock(page, "[U2]" + text(228), 163, 83, 60, 38);
    drawBlock(page, "[U2]" + text(229), 229, 83, 60, 38);
    for (int32_t r = firstRow; r <= lastRow; ++r) {
        // The rank passed above is r + 1 because nthLargestHolding counts from 1. The height
        // depends on the row alone, so a slot without a company leaves a gap: row 14 on a page
        // starting at 12 stands at 123 + 19 * 2 = 161.
        const int32_t slot = Player::nthLargestHolding(p, r + 1, 1);
        Company* c = companyInSlot(slot);
        if (!c) continue;
        const int32_t held = p->holdings[slot];
        const int32_t y = 123 + 19 * (r - firstRow);
        const char* mark = held < 0 ? "[C5]" : "[C3]";
        // A percentage: 250 of 1,000 shares give 25. With no shares outstanding it is 0, which
        // avoids a division by zero.
        const double share =
            c->sharesOutstanding != 0 ? double(held) * 100.0 / double(c->sharesOutstanding) : 0.0;
        drawBlock(page, c->name, 16, y, 145, 19);
        drawBlock(page,
                  std::string("{[HJR][MR65]") + mark +
                      bookMoney(1, double(held) * Company::sharePrice(c, 0, 0)) + "}{[HJR][MR0]" + mark +
                      bookNumber(3, share) + "%}",
                  16, y, w - 31, 19);
    }
}

// Redraws only when the highlight changes. Leaving a link clears the highlight only if that link
// still has it, so if link B is entered before link A reports its leave, B stays highlighted.
void onPlayerPageLinkHover(int32_t linkId, int32_t hovered) {
    if (hovered && linkId != g_companyBook.highlightedLink)
        g_companyBook.highlightedLink = linkId;
    else if (!hovered && linkId == g_companyBook.highlightedLink)
        g_companyBook.highlightedLink = -1;
    else
        return;
    redrawPages();
}

// Buttons and page links both arrive as released controls with their id in p1. The result is 1
// except after the switch to the main map.
uint32_t playerDetailScreenHandler(UiEvent* e) {
    if (e->type == EV_NULL) {
        showHintOnce(kHintOfTheScreen);
        return 1;
    }
    const int32_t id = int32_t(e->p1);
    if (e->type != EV_CONTROL_RELEASED) return 1;
    switch (id) {
    case kPlayerCompanyButton:
    case kPlayerChairmanCompanyButton:
        openCompanyScreen();
        return 1;
    case kPlayerStockButton:
        if (stockTradingAllowed())
            setScreenMode(kStockScreen);
        else
            message(kNotAllowedText);
        return 1;
    case kPlayerStationButton:
        openOwnStationScreen();
        return 1;
    case kPlayerTrainButton:
        openOwnTrainScreen();
        return 1;
    case kPreviousPlayerButton:
        stepPlayer(false);
        return 1;
    case kNextPlayerButton:
        stepPlayer(true);
        return 1;
    case kPlayerMainMapButton:
        setScreenMode(kMainMapScreen);
        return 0;
    case kPlayerListButton:
        setScreenMode(kPlayerListScreen);
        return 1;
    case kLinkEditPlayer:
        editPlayer();
        return 1;
    case kLinkPlayerPreviousPages:
        turnPages(std::max(g_playerDetail.leftPage - 2, 0));
        return 1;
    case kLinkPlayerNextPages:
        turnPages(g_playerDetail.leftPage + 2);
        return 1;
    case kLinkPlayerCash:
        editCash();
        return 1;
    default:
        return 1;
    }
}

// The resources are released first, because the assignment overwrites the pointers to them. It
// also returns the book to its first spread.
void resetPlayerDetailState() {
    freeBigPortrait();
    g_playerDetail = PlayerDetailState{};
}
