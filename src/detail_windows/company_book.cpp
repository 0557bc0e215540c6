/*
 * Draws one company as two facing pages under five tabs and keeps the clickable links in step with
 * them. The page callbacks go through drawBookPage, which paints an off-screen bitmap, lets
 * buildPage fill it for the open tab, bends it column by column and copies it to the back buffer.
 * Text links add their zones to the window while being drawn, so turning a page or changing tab or
 * company also removes the old zones. Tab, page, font and highlighted link are shared through
 * g_companyBook, and the fill routine loads the font before the book opens.
 */
#include "detail_windows/company_book.h"

#include "detail_windows/company_book_handler.h"
#include "detail_windows/company_dialogs.h"
#include "detail_windows/company_pages.h"
#include "detail_windows/finance_pages.h"
#include "detail_windows/territory_pages.h"
#include "economy/economy_records.h"
#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/display.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/image_set.h"
#include "engine/language.h"
#include "engine/resource_cache.h"
#include "engine/sound.h"
#include "railway/territory.h"
#include "screens/info_panel.h"
#include "screens/popup_text.h"
#include "screens/screen_switch.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/control_record.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "ui/zone.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

CompanyBookState g_companyBook;

namespace {

using LinkContext = CompanyBookState::LinkContext;
// Follows the size of the state's array, but kLinkHovers lists its entries by hand: a longer array
// would leave null callbacks at the end until matching linkHover instances are added.
constexpr int32_t kLinkContexts = int32_t(sizeof(CompanyBookState::linkContexts) / sizeof(LinkContext));

// Where tab i stands while tab t is open: tabs from t on stand on the right edge, the others on the left.
constexpr int16_t kTabPositions[kBookTabs][kBookTabs][2] = {
    {{830, 115}, {831, 207}, {832, 299}, {833, 391}, {834, 483}},
    {{167, 116}, {831, 207}, {832, 299}, {833, 391}, {834, 483}},
    {{167, 117}, {168, 209}, {832, 299}, {833, 391}, {834, 483}},
    {{167, 118}, {168, 210}, {169, 301}, {833, 391}, {834, 483}},
    {{167, 119}, {168, 211}, {169, 302}, {170, 394}, {834, 483}},
};
constexpr int kTabLabels[kBookTabs] = {433, 434, 435, 2369, 437};
// The two pages show their parts of one background picture and one logo place.
constexpr int32_t kPageBackgroundX[2] = {230, 567}, kPageBackgroundY = 117;
constexpr int32_t kLogoX[2] = {325, 662}, kLogoY = 111, kLogoBox = 40;
// The left page reads the curve this many columns further on.
constexpr int32_t kLeftCurveShift = 22;
constexpr int32_t kPreviousLabel = 303, kPreviousHelp = 304, kNextLabel = 301, kNextHelp = 302;
constexpr int32_t kLifetimeYear = 9001;

// The page bend: level from the outer edge, falling to 0, two small rises across the left page, the
// spine's peak of 10 near column 560, then flat to the end.
constexpr std::array<uint8_t, kPageCurveColumns> makePageCurve() {
    struct Point {
        int32_t column, lift;
    };
    // Columns must rise strictly, since the distance between neighbours is a divisor below. The
    // first must be 0 and the last kPageCurveColumns - 1, or part of the table would stay at its
    // initial zero.
    constexpr Point points[] = {
        {0, 9},   {40, 7},   {90, 4},  {150, 1}, {200, 0}, {280, 0},
        {310, 3}, {340, 1},  {380, 0}, {440, 2}, {480, 7}, {505, 5},
        {530, 7}, {560, 10}, {580, 6}, {600, 2}, {620, 0}, {kPageCurveColumns - 1, 0}};
    std::array<uint8_t, kPageCurveColumns> curve{};
    for (size_t i = 0; i + 1 < std::size(points); ++i) {
        const Point a = points[i], b = points[i + 1];
        for (int32_t c = a.column; c <= b.column; ++c) {
            const int32_t span = b.column - a.column;
            // Half a span is added for rounding: from {280, 0} to {310, 3}, column 285 gives (3 *
            // 5 + 15) / 30 = 1. On a falling stretch the division truncates toward zero, so column
            // 40 first gets 9 + (-80 + 20) / 40 = 8; the next pair begins at the same column and
            // overwrites it with the exact 7.
            curve[size_t(c)] = uint8_t(a.lift + ((b.lift - a.lift) * (c - a.column) + span / 2) / span);
        }
    }
    return curve;
}
constexpr std::array<uint8_t, kPageCurveColumns> kPageCurve = makePageCurve();

Window* bookWindow() {
    return screenWindow(kCompanyDetailScreen);
}

void playPageTurn() {
    if (const SoundEntry* e = findSoundEntry(kPageTurnSound)) playSound(e, 0, 100, -1, 0);
}

// Besides the map this clears the whole id range from kLinkPreviousPages to kLastBookLink, so a
// new page link needs an id inside that range to go away with its page.
void removeDynamicControls() {
    if (Window* w = bookWindow()) {
        w->removeControls(kBookTerritoryMap, kBookTerritoryMap, nullptr);
        w->removeControls(kLinkPreviousPages, kLastBookLink, nullptr);
    }
}

void redrawPages() {
    if (Window* w = bookWindow()) {
        w->sendEvent(CMD_REFRESH, kBookLeftPage, 0, 0);
        w->sendEvent(CMD_REFRESH, kBookRightPage, 0, 0);
    }
}

int32_t currentYear() {
    return int32_t(g_gameState.date.year);
}

// Builds page p of the open tab into the page bitmap.
void buildPage(Bitmap* page, int32_t pageX, int32_t pageY, int32_t p, bool right, int32_t w, int32_t h) {
    const Company* c = bookCompany();
    const int32_t year = currentYear();
    switch (g_companyBook.tab) {
    // The player's own company has its goals on pages 2 and 3 and its history from page 4; another
    // company's history begins at page 2. Page 5 therefore asks for history entry 1 in the first
    // case and entry 3 in the second.
    case 0:
        if (p < 2)
            drawCompanyOverviewPage(page, pageX, pageY, p, 0, 40, w, h - 40);
        else if (c && c->id == localPlayerCompanyId() && p < 4)
            drawCompanyGoalsPage(page, p - 2, 0, 40, w, h - 40);
        else
            drawCompanyHistoryPage(page, c && c->id == localPlayerCompanyId() ? p - 4 : p - 2, 0, 40, w,
                                   h - 40);
        break;
    case 1:
        // Page 0 passes kLifetimeYear in place of a year, and the years count back from page 1: in
        // 1880, page 1 is 1880 and page 2 is 1879.
        drawIncomeStatementPage(page, 0, right ? 50 : 40, !right && p == 0 ? kLifetimeYear : year - p + 1, w,
                                right ? h - 50 : h - 40);
        break;
    case 2:
        // Without a lifetime page the current year is already page 0: in 1880, page 3 is 1877.
        drawBalanceSheetPage(page, 0, right ? 50 : 40, year - p, w, right ? h - 50 : h - 40);
        break;
    case 3:
        drawTerritoryPage(page, pageX, pageY, p, 0, 40, w, h - 40);
        break;
    case 4:
        drawFinancePage(page, pageX, pageY, p, 0, 40, w, h - 40);
        break;
    default:
        break;
    }
}

// The curve's column under the page's left edge.
int32_t firstCurveColumn(bool right, int32_t pageX) {
    // The upper limit is the column count, not the last index, so a page beyond the curve leaves
    // the callers zero columns after their subtraction and not a negative number. A left page at x
    // 100 starts at column 122, a right page at x 567 at column 567.
    return std::clamp(pageX + (right ? 0 : kLeftCurveShift), 0, kPageCurveColumns);
}

void drawBookPage(bool right, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (drawingSwitchedOff() || g_animationOnlyMode || w <= 0 || h <= 0) return;
    // This mode reports the rectangle alone. The drawn year and mark serial stay as they were,
    // because no page has been painted.
    if (g_boundsOnlyMode) {
        growDrawRect(x, y, x + w - 1, y + h - 1);
        return;
    }
    const Company* c = bookCompany();
    // addReportTextLink picks its window and hover callback by this value while the page is built.
    // It returns to -1 at the end, and a link drawn with -1 gets its text but no zone.
    g_companyBook.pageContext = right ? 1 : 0;
    const bool savedClip = g_clipToDrawRect;
    g_clipToDrawRect = false;
    Bitmap page{};
    page.init(Bitmap::kPlain, uint32_t(w), uint32_t(h), g_backBuffer.isEightBit());
    // White is the colour the final copy leaves out, so whatever stays unpainted lets the back
    // buffer show through. An eight-bit page takes the low byte of packed white; otherwise setting
    // every bit gives white.
    if (page.isEightBit())
        std::memset(page.pixels, int(packColor(31, 31, 31) & 0xFF), size_t(page.stride()) * page.height);
    else
        std::memset(page.pixels, 0xFF, size_t(page.stride()) * page.height);
    const int side = right ? 1 : 0;
    if (ImageSet* set = sharedImage(kBookImages); set && set->imageCount > 0)
        drawImage(ImageSet::image(set, 0), &page, kPageBackgroundX[side] - x, kPageBackgroundY - y, false, 0,
                  0, 0, 0, 16, 0, 3, kNoTint);
    if (ImageSet* logos = sharedImage(kBookLogos); c && logos && c->logo < logos->imageCount) {
        const ImageRecord* logo = ImageSet::image(logos, c->logo);
        // The logo is centred in its box: one 30 pixels wide starts (40 - 30) / 2 = 5 pixels in.
        const int32_t lw = frameWidth(logo, 0), lh = frameHeight(logo, 0);
        drawImage(logo, &page, kLogoX[side] - x + (kLogoBox - lw) / 2, kLogoY - y + (kLogoBox - lh) / 2,
                  false, 0, 0, 0, 0, 16, 0, 3, kNoTint);
    }
    const int32_t p = g_companyBook.page + side;
    // With an odd page count the last right side lies past the end: 5 pages with page 4 on the
    // left give p = 5 here, and that side keeps just the background and logo. The territory tab is
    // built whatever the count says.
    if (c && (p < companyBookPageCount() || g_companyBook.tab == 3)) buildPage(&page, x, y, p, right, w, h);
    if (c && g_companyBook.bookFont) {
        if (!right && companyBookHasPreviousPages())
            addReportTextLink(g_companyBook.bookFont, &page, getText(kPreviousLabel), x, y, 0, h - 25, w, 19,
                              0, 0, getText(kPreviousHelp), kLinkPreviousPages);
        if (right && companyBookHasNextPages())
            addReportTextLink(g_companyBook.bookFont, &page, getText(kNextLabel), x, y, 0, h - 25, w, 19, 0,
                              0, getText(kNextHelp), kLinkNextPages);
    }
    const int32_t first = firstCurveColumn(right, x);
    const int32_t columns = std::min(w, kPageCurveColumns - first);
    // The bend must follow all drawing so that text and picture are lifted together. Columns past
    // the end of the curve stay level.
    if (columns > 0) shiftColumnsUp(&page, 0, 0, columns - 1, h - 1, kPageCurve.data() + first);
    g_clipToDrawRect = savedClip;
    copyRectColourKeyed(&page, &g_backBuffer, 0, 0, x, y, w, h);
    page.freePixels();
    g_companyBook.pageContext = -1;
    // These three lines tell redrawMarkedCompanyBook that the pages are up to date; without them
    // it would redraw the book on each of its calls once a mark had come.
    g_companyBook.drawnYear = currentYear();
    g_companyBook.drawnMarkSerial = recordMarkSerial();
    g_companyBook.bookMarked = false;
}

// The callback's arguments carry no context, so each context has its own instance. The hover
// routine is looked up when the event arrives, so one replaced through setReportLinkContext also
// serves zones made earlier, and a null one is ignored.
template <int Context>
void linkHover(uint32_t id, int32_t, int32_t entering, int32_t, int32_t, int32_t, int32_t) {
    if (ReportLinkHoverFn hover = g_companyBook.linkContexts[Context].hover) hover(int32_t(id), entering);
}
constexpr ControlNotifyFn kLinkHovers[kLinkContexts] = {
    linkHover<0>, linkHover<1>, linkHover<2>, linkHover<3>, linkHover<4>, linkHover<5>, linkHover<6>};

Window* contextWindow(int32_t context) {
    // The book's window is looked up afresh for both of its pages, so their stored window may stay
    // null. A context outside the table, such as -1, gives null.
    if (context == 0 || context == 1) return bookWindow();
    return context > 1 && context < kLinkContexts ? g_companyBook.linkContexts[context].window : nullptr;
}

void cleanUpBook() {
    if (g_companyBook.bookFont) releaseResource(g_companyBook.bookFont);
    g_companyBook.bookFont = nullptr;
}

void fillBook() {
    // The font must be there before the pages open, since tab labels and page-turning links are
    // skipped without it. A font still held is kept, not loaded a second time.
    if (!g_companyBook.bookFont) g_companyBook.bookFont = loadFont(kBookFont);
    openCompanyDetailScreen();
}

} // namespace

std::string bookMoney(int style, double value) {
    std::string s;
    return formatMoney(s, style, value, 40);
}

std::string bookNumber(int style, double value) {
    std::string s;
    return formatNumber(s, style, value, 40, true);
}

std::string bookAmountLine(int32_t label, double value) {
    // Some captions (text 31) carry their own colon; the line adds one of its own.
    return std::string("{[HJL]") + popup_text::label(getText(label)) + ":}{[HJR]" +
           (value < 0 ? "[C5]" : "[C3]") + bookMoney(1, value) + "}\n";
}

void drawBookText(Font* font, Bitmap* bitmap, const std::string& text, int32_t x, int32_t y, int32_t w,
                  int32_t h, int32_t justification, int32_t verticalAlignment) {
    if (!font || !bitmap) return;
    Font::drawText(font, bitmap, text.c_str(), x, y, w, h, kBookTextColour, justification, verticalAlignment,
                   true, 0, 0, int32_t(bitmap->width) - 1, int32_t(bitmap->height) - 1, 0);
}

int32_t CurvedPageText::lift(int32_t column) const {
    // A column outside the page takes the lift of the nearest one inside, and a page with no curve
    // left counts as level.
    return columns > 0 ? curve[std::clamp(column, 0, columns - 1)] : 0;
}
int32_t CurvedPageText::pitch() const {
    return font ? font->height + font->lineGap : 0;
}
int32_t CurvedPageText::height(const std::string& s) const {
    // The added character makes a closing line break count: two lines that each end in a break
    // measure as three, less one, and move the run down by two. Text without any break moves it by
    // none, so the next run starts at the same height.
    return font ? (Font::lineCount(font, (s + "0").c_str(), w, nullptr) - 1) * pitch() : 0;
}
void CurvedPageText::lines(const std::string& s) {
    drawBookText(font, page, s, x, y + top, w, h - top);
    top += height(s);
}
void CurvedPageText::figure(const std::string& label, const std::string& mark, const std::string& amount) {
    if (!font) return;
    const std::string words = popup_text::label(label) + ":";
    const int32_t labelMiddle = x + Font::textWidth(font, words.c_str()) / 2,
                  figureMiddle = x + w - Font::textWidth(font, amount.c_str()) / 2;
    // Each half is judged by the column at its middle. If the label will be lifted 7 and the
    // figure 2, raise is 5: the figure is drawn 5 higher, and after the bend both stand 7 up.
    // Adding raise to the box height keeps its bottom edge in place.
    const int32_t raise = lift(labelMiddle) - lift(figureMiddle);
    drawBookText(font, page, "{[HJL]" + words + "}", x, y + top, w, h - top);
    drawBookText(font, page, "{[HJR]" + mark + amount + "}", x, y + top - raise, w, h - top + raise);
    // The run moves on by one line even if the label wraps, so a caption should fit beside its
    // figure.
    top += pitch();
}
void CurvedPageText::amount(int32_t label, double value) {
    figure(getText(label), value < 0 ? "[C5]" : "[C3]", bookMoney(1, value));
}

CurvedPageText bookPageText(Font* font, Bitmap* page, int32_t pageX, bool right, int32_t x, int32_t y,
                            int32_t w, int32_t h) {
    // Must be the same starting column that drawBookPage bends the page with, or the offsets
    // worked out by figure would not cancel the lift.
    const int32_t first = firstCurveColumn(right, pageX);
    return {font, page, x, y, w, h, kPageCurve.data() + first, kPageCurveColumns - first};
}

const uint8_t* pageCurve() {
    return kPageCurve.data();
}

Company* bookCompany() {
    // The sign is tested before the cast, because a negative id would turn into a huge unsigned
    // one.
    if (g_shownCompanyId < 1 || !isLiveRecord(g_companyTable, uint32_t(g_shownCompanyId))) return nullptr;
    return getCompany(uint32_t(g_shownCompanyId));
}

uint32_t localPlayerCompanyId() {
    const Player* p = getLocalPlayer();
    if (!p || !isLiveRecord(g_companyTable, p->company)) return 0;
    // Being attached to a company is not enough: the company must also name this player as its
    // controlling player.
    return getCompany(p->company)->controllingPlayer == p->id ? p->company : 0;
}

bool localPlayerChairsShown() {
    const Company* c = bookCompany();
    return c && g_localPlayerId > 0 && c->controllingPlayer == uint32_t(g_localPlayerId);
}

void openCompanyDetailScreen() {
    Window* w = bookWindow();
    if (!w) return;
    ++g_refreshSuspended;
    invalidateWholeScreen();
    const int32_t tab = std::clamp(g_companyBook.tab, 0, kBookTabs - 1);
    // Kept aside because setCompanyBookTab goes back to page 0. Setting the tab to -1 below is
    // needed too, or that call would return early for the tab already open and leave the controls
    // unplaced.
    int32_t page = g_companyBook.page;
    g_companyBook.tab = -1;
    g_companyBook.highlightedLink = -1;
    setCompanyBookTab(tab, 0);
    if (g_shownCompanyId < 1) {
        const Company* first = getRosterCompany(0);
        g_shownCompanyId = first ? int32_t(first->id) : 0;
    }
    if (g_shownCompanyId >= 1) {
        // The remembered page may not exist for this company, and an odd one would put the wrong
        // pages side by side; either way the book opens at page 0.
        if (page < 0 || page >= companyBookPageCount() || page % 2) page = 0;
        g_companyBook.page = page;
        w->sendEvent(CMD_SET_PAINT_CALLBACK, kBookLeftPage,
                     reinterpret_cast<uintptr_t>(&drawCompanyBookLeftPage), 0);
        w->sendEvent(CMD_SET_PAINT_CALLBACK, kBookRightPage,
                     reinterpret_cast<uintptr_t>(&drawCompanyBookRightPage), 0);
        for (uint32_t i = 0; i < uint32_t(kBookTabs); ++i)
            w->sendEvent(CMD_SET_PAINT_CALLBACK, kBookFirstLabel + i,
                         reinterpret_cast<uintptr_t>(&drawCompanyBookTabLabel), 0);
        redrawPages();
        removeDynamicControls();
        updateScreen();
    }
    // Balances the increment above. The return for a missing window comes before that increment,
    // so it needs no matching step.
    if (g_refreshSuspended > 0) --g_refreshSuspended;
}

void setCompanyBookTab(int32_t tab, int32_t withSound) {
    if (tab == g_companyBook.tab || tab < 0 || tab >= kBookTabs) return;
    if (withSound) playPageTurn();
    // Tab and page are stored before the window is looked up, so the choice holds even when there
    // is no window to rearrange.
    g_companyBook.page = 0;
    g_companyBook.tab = tab;
    removeDynamicControls();
    Window* w = bookWindow();
    if (!w) return;
    w->sendEvent(CMD_SET_IMAGE, kBookPicture, uint32_t(tab + 3), 0);
    for (int32_t i = 0; i < kBookTabs; ++i) {
        const int32_t x = kTabPositions[tab][i][0], y = kTabPositions[tab][i][1];
        // The table gives the label's place, and the tab picture sits 3 left of it and 5 above.
        // With tab 2 open, tab 1 has its picture at (165, 204) and its label at (168, 208), one
        // pixel up; tab 3 has its label at (833, 392), one pixel down.
        w->sendEvent(CMD_MOVE, kBookFirstTab + uint32_t(i), uint32_t(x - 3), uint32_t(y - 5));
        w->sendEvent(CMD_MOVE, kBookFirstLabel + uint32_t(i), uint32_t(x),
                     uint32_t(i >= tab ? y + 1 : y - 1));
    }
    for (uint32_t id : {uint32_t(kBookOverviewOnlyA), uint32_t(kBookOverviewOnlyB)})
        w->sendEvent(tab == 0 ? CMD_SET_STATE : CMD_CLEAR_STATE, id, kStateShown, 0);
    w->invalidate();
    redrawPages();
    updateScreen();
}

int32_t companyBookPageCount() {
    const Company* c = bookCompany();
    if (!c) return 0;
    const int32_t age = currentYear() - c->foundingYear;
    switch (g_companyBook.tab) {
    case 0:
        // Two overview pages, the founding year and up to ten later years, plus two goal pages for
        // the player's own company: at age 4 that is 7 pages, or 9 for his own.
        return std::min(age, 10) + 3 + (c->id == localPlayerCompanyId() ? 2 : 0);
    case 1:
        // One page for each year from the founding, at most 11, and the lifetime page. The balance
        // sheet below has the same years without that extra page.
        return age > 10 ? 12 : age + 2;
    case 2:
        return age > 10 ? 11 : age + 1;
    case 3: {
        // Each ten territories, or part of ten, take a pair of pages: 10 give k = 0 and 2 pages,
        // 11 give 4, 25 give 6. The other territory views have a single pair.
        const int32_t k = (countEnabledTerritories() - 1) / 10;
        return g_companyBook.territoryView != 0 || 2 * k + 2 < 2 ? 2 : 2 * k + 2;
    }
    case 4:
        // Fewer than 6 bonds fit on the first pair; 6 to 11 need a third page and 12 a fourth.
        return c->bondCount < 6 ? 2 : (c->bondCount - 6) / 6 + 3;
    default:
        return 5;
    }
}

void refreshCompanyScreenPage(int32_t page, int32_t force) {
    // With force the page already open is drawn again, without the sound. The number is stored
    // unchecked, so callers must pass an even page within the count.
    if (page == g_companyBook.page && !force) return;
    if (page != g_companyBook.page) playPageTurn();
    g_companyBook.page = page;
    redrawPages();
    removeDynamicControls();
    updateScreen();
}

void clearCompanyScreenControls() {
    removeDynamicControls();
}

void refreshCompanyBookPages(int32_t update) {
    redrawPages();
    if (update) updateScreen();
}

void showCompanyInBook(int32_t company) {
    if (company != g_shownCompanyId) {
        g_shownCompanyId = company;
        // While another screen is up only the shown id changes, and the book uses it when it next
        // opens.
        if (g_screenMode == kCompanyDetailScreen) {
            removeDynamicControls();
            redrawPages();
        }
    }
    updateScreen();
}

bool companyBookHasNextPages() {
    // Looks at the next left page: of 5 pages, page 2 still has a successor (4 < 5) and page 4 has
    // none (6 < 5 fails).
    return g_companyBook.page + 2 < companyBookPageCount();
}

bool companyBookHasPreviousPages() {
    return g_companyBook.page >= 1 && !(g_companyBook.territoryView != 0 && g_companyBook.tab == 3);
}

void drawCompanyBookLeftPage(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                             int32_t) {
    drawBookPage(false, x, y, w, h);
}

void drawCompanyBookRightPage(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                              int32_t) {
    drawBookPage(true, x, y, w, h);
}

void drawCompanyBookTabLabel(uint32_t id, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w,
                             int32_t h, int32_t) {
    const int32_t i = int32_t(id) - kBookFirstLabel;
    if (i < 0 || i >= kBookTabs || !g_companyBook.bookFont || drawingSwitchedOff() || g_animationOnlyMode)
        return;
    if (g_boundsOnlyMode) {
        growDrawRect(x, y, x + w - 1, y + h - 1);
        return;
    }
    Font::drawTextAt(g_companyBook.bookFont, getText(kTabLabels[i]), x, y, w, h, kBookTextColour, 0, 0, false,
                     0, 0, 0, 0, 0, g_companyBook.tab <= i ? 1 : 3);
}

// Moving from link A to link B may report the entry to B before the exit from A. That late exit no
// longer matches the highlighted link and is ignored, so B keeps its highlight. Only a real change
// redraws the pages, where addReportTextLink picks the colour.
void onReportLinkHover(int32_t linkId, int32_t entering) {
    if (entering && linkId != g_companyBook.highlightedLink)
        g_companyBook.highlightedLink = linkId;
    else if (!entering && linkId == g_companyBook.highlightedLink)
        g_companyBook.highlightedLink = -1;
    else
        return;
    redrawPages();
}

Control* addReportTextLink(Font* font, Bitmap* bitmap, const char* text, int32_t pageX, int32_t pageY,
                           int32_t x, int32_t y, int32_t w, int32_t h, int32_t hJustify, int32_t vJustify,
                           const char* helpText, int32_t linkId) {
    const std::string label = text ? text : "";
    const std::string shown =
        std::string("{") + (linkId == g_companyBook.highlightedLink ? "[C8][U1]" : "[C7][U1]") + label + "}";
    if (font && bitmap)
        Font::drawText(font, bitmap, shown.c_str(), x, y, w, h, kBookTextColour, hJustify, vJustify, true, x,
                       y, x + w - 1, y + h - 1, 0);
    const int32_t context = g_companyBook.pageContext;
    Window* window = contextWindow(context);
    if (!window) return nullptr;
    // A redraw finds the zone from the last drawing and adds no second one. The old zone keeps its
    // place and help text, so links that move need removeDynamicControls first.
    if (Control* existing = window->findControl(uint32_t(linkId))) return existing;
    const int32_t tw = font ? Font::textWidth(font, label.c_str()) : 0;
    const int32_t th = font ? Font::textHeight(font, label.c_str(), w, nullptr) : 0;
    // The zone hugs the text, not the box, with 4 pixels to spare on each side: a centred label 60
    // wide in a box of 200 at x 0 starts at 70, and its zone runs from 66 with width 68.
    const int32_t lx = hJustify == 3 ? x + w - tw : hJustify == 0 ? x + (w - tw) / 2 : x;
    const int32_t ly = vJustify == 4 ? y + h - th : vJustify == 0 ? y + (h - th) / 2 : y;
    // The page's origin is on the screen, a control's place in its window: a book not at the screen's
    // corner (the year-end book) would put its links beside their text.
    Control* zone = addPageZone(window, linkId, pageX + lx - 4 - window->originX,
                                pageY + ly - 4 - window->originY, tw + 8, th + 8, helpText);
    if (context >= 0 && context < kLinkContexts) zone->notifyCb = kLinkHovers[context];
    return zone;
}

Control* addPageZone(Window* window, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h,
                     const char* helpText) {
    ZoneRecord r;
    // The position is used as given, so a caller holding screen coordinates subtracts the window's
    // origin first, as addReportTextLink does. The id is cut to 16 bits.
    r.common = commonRecord(kZoneControl, uint16_t(id), 3, x, y, w, h);
    r.common.options = kOptNoPixelHitTest;
    r.common.helpText = helpText;
    auto* zone = new ZoneControl(&r);
    window->addControl(zone);
    return zone;
}

void setReportLinkContext(int32_t context, Window* window, ReportLinkHoverFn hover) {
    // Contexts 0 and 1 belong to the book itself and are set by installCompanyBookRoutines.
    if (context < 2 || context >= kLinkContexts) return;
    g_companyBook.linkContexts[context] = {window, hover};
}

void refreshMarkedCompanyBook(const std::vector<RecordMark>& marks) {
    if (g_screenMode != kCompanyDetailScreen || !bookCompany()) return;
    const auto shown = [](const RecordMark& m) {
        return (m.kind == RecordKind::CompanyFigures || m.kind == RecordKind::DissolvedCompany) &&
               m.id == uint32_t(g_shownCompanyId);
    };
    // Only notes the change; drawing is left to redrawMarkedCompanyBook. An unchanged serial means
    // the pages were drawn after the latest mark and already show it.
    if (recordMarkSerial() != g_companyBook.drawnMarkSerial && std::any_of(marks.begin(), marks.end(), shown))
        g_companyBook.bookMarked = true;
}

void redrawMarkedCompanyBook() {
    if (g_screenMode != kCompanyDetailScreen || !bookCompany()) return;
    if (!g_companyBook.bookMarked && currentYear() == g_companyBook.drawnYear) return;
    // The page may have gone with the change (a repaid bond, a new year's count).
    if (g_companyBook.page >= companyBookPageCount()) g_companyBook.page = 0;
    // The links must go before the redraw, since an action may no longer be offered or may stand
    // elsewhere on the new page.
    removeDynamicControls();
    redrawPages();
}

void installCompanyBookRoutines() {
    g_companyBook.linkContexts[0] = g_companyBook.linkContexts[1] = {nullptr, onReportLinkHover};
    g_screenRoutines[kCompanyDetailScreen].handler = companyDetailScreenHandler;
    g_screenRoutines[kCompanyDetailScreen].fill = fillBook;
    g_screenRoutines[kCompanyDetailScreen].cleanUp = cleanUpBook;
    g_worldScreenHooks.companyRenamed = [](uint32_t companyId) {
        constexpr uint32_t kSideCompanyList = 321;
        if (companyId == localPlayerCompanyId()) reloadCompanyLogo();
        routeEventArgs(CMD_REFRESH, kSideCompanyList, 0, 0);
    };
}

void removeCompanyBookRoutines() {
    g_screenRoutines[kCompanyDetailScreen] = ScreenRoutines{};
    g_worldScreenHooks.companyRenamed = nullptr;
}

void resetCompanyBookState() {
    // The font has to be released while the state still points to it. The assignment below also
    // clears the hover callbacks of the book's own contexts, which installCompanyBookRoutines sets
    // again.
    cleanUpBook();
    g_companyBook = CompanyBookState{};
    resetCompanyDialogState();
    resetTerritoryPagesState();
}
