/*
 * Shows the year-end book as a modal window and draws its five chapters: cover, company, events,
 * company rankings and chairmen. openYearEndReport loads the window, fonts and shared images into
 * g_yearEndBook, hooks up the paint callbacks, opens the cover and then stays in the modal loop
 * until the book is closed. yearEndBookHandler turns keys, tabs and page links into a new chapter
 * or page number, and the refresh that follows makes drawPage paint from those numbers. Page links
 * are controls created while painting, so each change of page or chapter removes the old ones
 * first.
 */
#include "detail_windows/year_end_report.h"

#include "detail_windows/company_book.h"
#include "detail_windows/line_chart.h"
#include "detail_windows/stock_screen.h"
#include "detail_windows/year_end_ids.h"
#include "economy/economy_records.h"
#include "economy/managers.h"
#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/display.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/image_set.h"
#include "engine/language.h"
#include "engine/options.h"
#include "engine/resource_cache.h"
#include "engine/sound.h"
#include "screens/message_box.h"
#include "screens/screen_switch.h"
#include "ui/control_commands.h"
#include "ui/picture.h"
#include "ui/screen_hooks.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/message_windows.h"
#include "world/records/blocks.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// The one open book, shared by the handler, the painters and the link callback. It returns to its
// default value when the book closes, so window and fonts must be tested before use.
YearEndReportState g_yearEndBook;

namespace {

// Used both to register the hover callback and to draw the page; the two calls must name the same
// context.
constexpr int32_t kLinkContext = 5;
constexpr int kTextFont = 3;
constexpr int32_t kSharedLogos = 12, kSharedPortraits = 14;
// Acquired on opening and released on closing from this same list, which keeps the two balanced.
// The company chapter draws its logo from set 11.
constexpr int32_t kSharedImages[] = {11, kSharedLogos, kSharedPortraits};
// Six rows of 40 starting at 64 end at 304, which leaves room for the chart drawn at 335. More
// rows would run into it and past the end of kRowColours.
constexpr int32_t kRowsPerPage = 6, kRowGap = 40;
// The page height is tied to the layout: drawEventChapter scrolls by h - 101, and the page control
// is 500 high, giving 399. Change one and the page count no longer fits the scrolling.
constexpr int32_t kEventTextWidth = 404, kEventPageHeight = 399;
constexpr uint32_t kAutoCloseMs = 7000;
constexpr int kNoReportText = 389, kNoGoalsText = 3394;
constexpr int kNextLabel = 301, kNextHelp = 302, kPreviousLabel = 303, kPreviousHelp = 304;
constexpr const char* kOpenSound = "book_61m.raw";
constexpr const char* kChapterSound = "page261m.raw";
constexpr const char* kPageSound = "paget61m.raw";
constexpr uint32_t kKeyTab = 9, kKeyEnter = 13, kKeyEscape = 27, kKeySpace = 32;
// The six series colours of the stock screen's chart, row k taking the k-th.
constexpr uint8_t kRowColours[kRowsPerPage][3] = {{0, 0, 16},  {0, 16, 0},  {20, 0, 0},
                                                  {18, 12, 0}, {16, 0, 16}, {0, 24, 14}};
// The tabs' places per chapter (cover first): label and button move together.
constexpr int16_t kTabPlaces[5][4][2] = {
    {{490, 48}, {491, 140}, {492, 232}, {493, 324}}, {{488, 47}, {489, 139}, {490, 231}, {491, 323}},
    {{491, 49}, {488, 138}, {489, 230}, {490, 322}}, {{490, 48}, {491, 140}, {488, 229}, {489, 321}},
    {{489, 47}, {490, 139}, {491, 228}, {488, 320}},
};

// Falls back to the game state's report when the book holds none, so callers need no null test.
const YearEndReport& report() {
    return g_yearEndBook.report ? *g_yearEndBook.report : g_gameState.yearEndReport;
}

void playNamed(const char* name) {
    if (const SoundEntry* e = findSoundEntry(name)) playSound(e, 0, 100, -1, 0);
}

bool calendarOn() {
    return g_scenario.calendarSwitch != 0;
}

// Drops everything below a thousand, towards zero: 1,234,567 becomes 1,234,000 and -1,999 becomes
// -1,000.
std::string thousands(double v) {
    std::string s;
    return formatMoney(s, 2, std::trunc(v / 1000.0) * 1000.0, 40);
}
std::string money(double v) {
    std::string s;
    return formatMoney(s, 2, v, 40);
}
std::string plain(double v) {
    std::string s;
    return formatNumber(s, 1, v, 20, true);
}

// Does nothing without a window, so callers need not check whether the book is open.
void send(uint32_t command, uint32_t id, uintptr_t a, uintptr_t b) {
    if (g_yearEndBook.window) g_yearEndBook.window->sendEvent(command, id, a, b);
}

void drawBlock(Bitmap* page, const std::string& s, int32_t x, int32_t y, int32_t w, int32_t h) {
    drawReportBlock(g_yearEndBook.font, page, s, x, y, w, h);
}

void drawSetImage(Bitmap* page, int32_t shared, int32_t image, int32_t x, int32_t y) {
    drawSharedSetImage(page, shared, image, x, y);
}

// No range check: k must be 0 to 5, which holds because a ranking page never gets more than
// kRowsPerPage rows.
uint32_t rowColour(int32_t k) {
    return packColor(kRowColours[k][0], kRowColours[k][1], kRowColours[k][2]);
}

// Null for id 0, before the table exists, or when the company is no longer live. The report keeps
// ids from the year's end, so callers must expect null and still show the stored figures.
const Company* companyById(uint32_t id) {
    return id && g_companyTable && isLiveRecord(g_companyTable, id) ? getCompany(id) : nullptr;
}
const Player* playerById(uint32_t id) {
    return id && g_playerTable && isLiveRecord(g_playerTable, id) ? getPlayer(id) : nullptr;
}

// With the calendar on, the cover shows the current game date counted from the start year;
// otherwise just the report's year.
void drawCover(Bitmap* page) {
    const YearEndReport& r = report();
    std::string when;
    if (calendarOn())
        formatTimeOfDay(when, int32_t(g_scenario.startYear), 1, g_gameState.date, 3, 0);
    else
        when = std::to_string(r.year);
    drawBlock(page, when, 165, 124, 260, 40);
    drawBlock(page, getText(calendarOn() ? 3391 : 170), 65, 267, 340, 120);
}

// Picks one of three sentences by the sign of the change. A fall is passed as a positive amount: a
// change of -3 puts 3 into text 2375.
std::string changeSentence(double change, double value) {
    const std::string v = plain(value);
    if (change < 0) return formatMessage(getText(2375), plain(-change).c_str(), v.c_str());
    if (change == 0) return formatMessage(getText(173), v.c_str());
    return formatMessage(getText(2376), plain(change).c_str(), v.c_str());
}

std::string managerName(uint8_t row) {
    const ManagerRecord* m = managerRecord(row);
    return m ? getText(m->nameText) : "";
}

// An id of 0 means the report has no company and shows text 62 instead of figures. A company that
// has since gone still gets its figures, only without the logo. The economy sentence at the foot
// is drawn in both cases.
void drawCompanyChapter(Bitmap* page, int32_t w, int32_t h) {
    const YearEndReport& r = report();
    drawBlock(page, std::string("[u1]") + getText(171), 15, 10, w - 30, 24);
    const Company* c = companyById(r.companyId);
    if (!r.companyId) {
        drawBlock(page, getText(62), 15, 200, w - 30, 200);
    } else {
        if (c) drawSetImage(page, 11, c->logo, 15, 40);
        std::string lines;
        // Appends one label and value pair to the common string, which is then drawn as a single
        // block beside the logo.
        auto line = [&](int label, const std::string& value) {
            lines += formatMessage("{[hjl]%s}{[hjr]%s}\n", getText(label), value.c_str());
        };
        line(34, thousands(r.revenue));
        line(37, thousands(r.netIncome));
        line(401, plain(r.statistic9));
        line(2372, money(r.revenueRatio));
        line(215, plain(r.statistic11));
        drawBlock(page, lines, 135, 40, w - 150, 120);
        // The level is capped at 12, so the text stays within 1223 to 1235. The unary plus copies
        // the packed field, since std::min takes references and cannot bind to it directly.
        std::string s = r.ownsAllShares
                            ? std::string(getText(2374))
                            : formatMessage(getText(172), getText(1223 + int(std::min(+r.ratingLevel, 12u))));
        s += getText(2);
        s += changeSentence(r.statistic13Change, r.statistic13);
        s += getText(1);
        if (r.bonus != 0) s += formatMessage(getText(174), money(r.bonus).c_str());
        s += getText(1);
        s += getText(1);
        // 0xFF stands for no candidate, and the sentence naming the two managers is then left out.
        if (r.candidateA != 0xFF)
            s += formatMessage(getText(2377), managerName(r.candidateA).c_str(),
                               managerName(r.candidateB).c_str());
        drawBlock(page, s, 15, 170, w - 30, 200);
    }
    drawBlock(page, formatMessage(getText(2378), getText(1215 + std::min<int>(+r.economyState, 4))), 15,
              h - 100, w - 30, 80);
}

// On the 500 high page each page scrolls by 399 while 420 rows are visible, so page 1 starts the
// text at 40 - 399 = -359 and clips it to rows 40 to 459. The clip keeps the scrolled text off the
// heading above and the page links below.
void drawEventChapter(Bitmap* page, int32_t w, int32_t h) {
    drawBlock(page, std::string("[u1]") + getText(3326), 15, 10, w - 30, 24);
    const int32_t scroll = g_yearEndBook.page * (h - 101);
    const int32_t area = h - 80;
    if (!g_yearEndBook.font || area <= 0) return;
    // Drawn tall and cut at the page's window, so a scrolled page starts where the last ended.
    // A page with nothing under its heading would read as one not yet drawn.
    const char* text = report().eventText[0] ? report().eventText : getText(kNoGoalsText);
    Font::drawText(g_yearEndBook.font, page, text, 15, 40 - scroll, kEventTextWidth, scroll + area,
                   kBookTextColour, 2, 1, true, 0, 40, int32_t(page->width) - 1, 40 + area - 1, 0);
}

// Rows of a ranking page with their ten-year values, and the chart when more than one year is shown.
struct RankRow {
    int32_t picture; // logo or portrait
    std::string name;
    // The same figure as years[0], shown in the row itself.
    double value;
    std::array<double, 10> years; // copied: the packed record's series sit at odd offsets
    // Draws a highlight behind the row.
    bool own;
};

} // namespace

// Index 0 of the ten years is the report year, so the last point, the newest, is labelled with it.
YearEndChartYears yearEndChartYears(const YearEndReport& report) {
    // Capped at the ten values stored per series. For a report of 1850 with 5 years shown the
    // chart starts at 1846 and has 5 points.
    const int32_t count = int32_t(std::min<uint32_t>(+report.yearsShown, 10));
    return {int32_t(report.year) - count + 1, count};
}

namespace {

// Copies bytes, so the source needs no alignment, but it must hold ten doubles.
std::array<double, 10> tenYears(const void* years) {
    std::array<double, 10> a;
    std::memcpy(a.data(), years, sizeof a);
    return a;
}

// Draws the rows of one page and, when the report covers several years, a chart of the same rows
// below. Row k and series k share rowColour(k), which is what links a name to its line.
void drawRanking(Bitmap* page, int32_t w, int32_t sharedSet, const std::vector<RankRow>& rows) {
    const YearEndReport& r = report();
    const int32_t top = 64;
    for (size_t k = 0; k < rows.size(); ++k) {
        const int32_t y = top + kRowGap * int32_t(k);
        // Painted before the logo and the text, which would otherwise be covered.
        if (rows[k].own)
            fillRect(page, 10, y - 2, w - 20, kRowGap - 4, packColor(28, 28, 20), false, 0, 0, 0, 0);
        drawSetImage(page, sharedSet, rows[k].picture, 15, y + 4);
        drawBlock(page,
                  formatMessage("{[hjl]%s}{[hjr]%s}", rows[k].name.c_str(), thousands(rows[k].value).c_str()),
                  55, y + 8, w - 80, 20);
        if (r.yearsShown > 1) fillRect(page, w - 22, y + 12, 6, 6, rowColour(int32_t(k)), false, 0, 0, 0, 0);
    }
    // A single year gives no line to draw, and the colour squares are left out under the same
    // condition.
    if (r.yearsShown <= 1 || rows.empty()) return;
    const YearEndChartYears years = yearEndChartYears(r);
    const int32_t n = years.count;
    // ChartSeries holds only a pointer to its values, so these vectors must live until
    // drawLineChart has returned.
    std::vector<std::vector<float>> values;
    std::vector<ChartSeries> series;
    values.reserve(rows.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        std::vector<float>& v = values.emplace_back(size_t(n));
        // Turns the order round: the record has the newest year first, the chart runs from oldest
        // to newest. With n = 5, point 0 takes years[4] and point 4 takes years[0].
        for (int32_t i = 0; i < n; ++i)
            v[size_t(i)] = float(rows[k].years[n - 1 - i]);
        ChartSeries cs;
        cs.count = n;
        cs.colour = rowColour(int32_t(k));
        cs.axis = 0;
        cs.values = v.data();
        series.push_back(cs);
    }
    drawLineChart(page, 8, 335, w - 40, 128, int32_t(series.size()), series.data(), g_yearEndBook.font,
                  "00000", "00000", years.first, 1, n, 0.0f, kChartMoney, -1);
}

// Two rankings share one run of pages, the first ranking's pages coming before the second's. With
// 14 companies each takes 3 pages, so page 4 is ranking 1 from company 6 on. The division must
// match the one in yearEndPageCount.
void drawCompanyRankings(Bitmap* page, int32_t w) {
    const YearEndReport& r = report();
    drawBlock(page, std::string("[u1]") + getText(177), 15, 10, w - 30, 24);
    const int32_t count = int32_t(std::min<uint32_t>(+r.companyCount, 36));
    if (count == 0) {
        drawBlock(page, getText(176), 15, 60, w - 30, 80);
        return;
    }
    const int32_t perRanking = (count - 1) / kRowsPerPage + 1;
    // Capped at 1 because the record holds just the two rankings read here.
    const int32_t ranking = std::min(g_yearEndBook.page / perRanking, 1);
    const int32_t first = (g_yearEndBook.page % perRanking) * kRowsPerPage;
    drawBlock(page,
              formatMessage("{[hjl][u1]%s}{[hjr][u1]%s}", getText(178), getText(ranking == 0 ? 1246 : 1247)),
              55, 40, w - 80, 20);
    std::vector<RankRow> rows;
    for (int32_t k = first; k < std::min(count, first + kRowsPerPage); ++k) {
        const uint32_t id = r.companyRanking[ranking][k];
        const Company* c = companyById(id);
        // A company that is gone keeps its place and figures with an empty name and picture 0. The
        // test for id 0 stops a report without a company from highlighting an empty entry.
        rows.push_back({c ? c->logo : 0, c ? c->name : "", r.companyYears[ranking][k][0],
                        tenYears(r.companyYears[ranking][k]), id == r.companyId && id != 0});
    }
    drawRanking(page, w, kSharedLogos, rows);
}

// One ranking only, six chairmen to a page. The highlight follows the local player and so needs a
// live player record, while the figures come from the report.
void drawChairmen(Bitmap* page, int32_t w) {
    const YearEndReport& r = report();
    drawBlock(page, std::string("[u1]") + getText(179), 15, 10, w - 30, 24);
    drawBlock(page, formatMessage("{[hjl][u1]%s}{[hjr][u1]%s}", getText(180), getText(181)), 55, 40, w - 80,
              20);
    const int32_t count = int32_t(std::min<uint32_t>(+r.playerCount, 32));
    const int32_t first = g_yearEndBook.page * kRowsPerPage;
    std::vector<RankRow> rows;
    for (int32_t k = first; k < std::min(count, first + kRowsPerPage); ++k) {
        const Player* p = playerById(r.playerRanking[k]);
        rows.push_back({p ? p->portrait : 0, p ? p->name : "", r.playerYears[k][0],
                        tenYears(r.playerYears[k]), p && int32_t(p->id) == g_localPlayerId});
    }
    drawRanking(page, w, kSharedPortraits, rows);
}

// Adds a link only where a page exists in that direction, which is why turnPage can trust the
// number it gets. The links are controls in the window as well as text on the page, so they need
// the page's screen origin that drawPage stored.
void pageLinks(Bitmap* page, int32_t w, int32_t h) {
    if (g_yearEndBook.page > 0)
        addReportTextLink(g_yearEndBook.font, page, getText(kPreviousLabel), g_yearEndBook.pageX,
                          g_yearEndBook.pageY, 10, h - 25, 200, 19, 2, 0, getText(kPreviousHelp),
                          kYearEndPreviousPage);
    if (g_yearEndBook.page + 1 < yearEndPageCount(report(), g_yearEndBook.chapter))
        addReportTextLink(g_yearEndBook.font, page, getText(kNextLabel), g_yearEndBook.pageX,
                          g_yearEndBook.pageY, w - 210, h - 25, 200, 19, 3, 0, getText(kNextHelp),
                          kYearEndNextPage);
}

// Paint callback of the page control. When only bounds are being collected it reports its
// rectangle and draws nothing.
void drawPage(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h, int32_t) {
    if (!g_yearEndBook.window || drawingSwitchedOff() || g_animationOnlyMode || w <= 0 || h <= 0) return;
    if (g_boundsOnlyMode) {
        growDrawRect(x, y, x + w - 1, y + h - 1);
        return;
    }
    // Must be set before pageLinks runs, which places the link controls from it.
    g_yearEndBook.pageX = x, g_yearEndBook.pageY = y;
    drawKeyedReportPage(kLinkContext, g_yearEndBook.hoveredLink, x, y, w, h, [&](Bitmap* page) {
        switch (g_yearEndBook.chapter) {
        case 0:
            drawCover(page);
            break;
        case 1:
            drawCompanyChapter(page, w, h);
            break;
        case 2:
            drawEventChapter(page, w, h);
            break;
        case 3:
            drawCompanyRankings(page, w);
            break;
        default:
            drawChairmen(page, w);
            break;
        }
        pageLinks(page, w, h);
    });
}

// Paint callback shared by the four tab labels; the tab number comes from the control id. It draws
// straight to the back buffer, unlike the page. In a control 80 high the 22 high strip starts 29
// below the top.
void drawTabLabel(uint32_t id, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                  int32_t) {
    const int32_t tab = int32_t(id) - kYearEndTabLabels;
    if (tab < 0 || tab > 3 || !g_yearEndBook.tabFont) return;
    // A paper tab across the tab's middle carries the dark words: on the leather they could not be read.
    constexpr int32_t kTabHeight = 22;
    const int32_t top = y + (h - kTabHeight) / 2;
    fillRect(&g_backBuffer, x, top, w, kTabHeight, packColor(30, 28, 22), false, 0, 0, 0, 0);
    frameRect(&g_backBuffer, x, top, w, kTabHeight, 1, packColor(12, 8, 4), false, 0, 0, 0, 0);
    Font::drawText(g_yearEndBook.tabFont, &g_backBuffer, getText(kYearEndTabTexts[tab]), x, top + 3, w,
                   kTabHeight - 4, kBookTextColour, 0, 0, false, 0, 0, 0, 0, 0);
}

// Redraws only when the highlighted link really changes. A leave event for a link that is no
// longer the hovered one is ignored, so entering a new link before leaving the old one keeps the
// new highlight.
void onLinkHover(int32_t linkId, int32_t entering) {
    if (entering && linkId != g_yearEndBook.hoveredLink)
        g_yearEndBook.hoveredLink = linkId;
    else if (!entering && linkId == g_yearEndBook.hoveredLink)
        g_yearEndBook.hoveredLink = -1;
    else
        return;
    send(CMD_REFRESH, kYearEndPage, 0, 0);
}

// Rewrites the event in place to end the modal loop. Callers must not overwrite the type
// afterwards, or the book stays open.
void closeBook(UiEvent* e) {
    e->type = EV_END_MODAL;
    e->p1 = kYearEndClose;
}

// Does not check the range. The old links are removed because the next paint adds those that suit
// the new page, and the hovered id is dropped with them.
void turnPage(int32_t page) {
    playNamed(kPageSound);
    g_yearEndBook.page = page;
    g_yearEndBook.hoveredLink = -1;
    if (g_yearEndBook.window)
        g_yearEndBook.window->removeControls(kYearEndNextPage, kYearEndLastDrawn, nullptr);
    send(CMD_REFRESH, kYearEndPage, 0, 0);
}

} // namespace

// Decides where pageLinks stops offering a next page, so each case must divide its content as the
// matching draw function does. Every chapter has at least one page.
int32_t yearEndPageCount(const YearEndReport& r, int32_t chapter) {
    switch (chapter) {
    case 2: {
        // The count can be asked for without an open book, so a font is loaded for the measurement
        // if needed. Without any font the height counts as 0, which gives one page.
        Font* font = g_yearEndBook.font ? g_yearEndBook.font : loadFont(kTextFont);
        const int32_t height = font ? Font::textHeight(font, r.eventText, kEventTextWidth, nullptr) : 0;
        // Only a font loaded here is released; the book's own is still in use.
        if (font && font != g_yearEndBook.font) releaseResource(font);
        // A height of 397 gives one page, 398 already gives two, and 900 gives three.
        return (height + 1) / kEventPageHeight + 1;
    }
    case 3: {
        const int32_t count = int32_t(std::min<uint32_t>(+r.companyCount, 36));
        // Both rankings need the same number of pages: 14 companies make 2 x 3 = 6. With no
        // companies one page remains for the notice.
        return count > 0 ? 2 * ((count - 1) / kRowsPerPage + 1) : 1;
    }
    case 4:
        // No players still count as one page; 13 players make three.
        return (std::max<int32_t>(int32_t(std::min<uint32_t>(+r.playerCount, 32)), 1) - 1) / kRowsPerPage + 1;
    default:
        return 1;
    }
}

// Takes chapters 0 to 4 only, as the number indexes kTabPlaces unchecked. Force repeats the whole
// switch even when the chapter is already open. Each chapter starts at its first page.
void switchYearEndChapter(int32_t chapter, int32_t force) {
    if (chapter == g_yearEndBook.chapter && !force) return;
    playNamed(kChapterSound);
    playNamed(kPageSound);
    g_yearEndBook.chapter = chapter;
    g_yearEndBook.page = 0;
    g_yearEndBook.hoveredLink = -1;
    if (Window* w = g_yearEndBook.window) {
        // Page links belong to the chapter being left and would otherwise still take presses.
        w->removeControls(kYearEndNextPage, kYearEndLastDrawn, nullptr);
        w->sendEvent(CMD_SET_IMAGE, kYearEndChapterPicture, uint32_t(chapter), 0);
        w->sendEvent(CMD_REFRESH, kYearEndPage, 0, 0);
        // Even chapters use corner image 6, odd ones 7.
        w->sendEvent(CMD_SET_IMAGE, kYearEndCorner, uint32_t(chapter % 2 + 6), 0);
        w->sendEvent(chapter != 0 ? CMD_SET_STATE : CMD_CLEAR_STATE, kYearEndCover, 1, 0);
        for (int32_t tab = 0; tab < 4; ++tab) {
            const int16_t* at = kTabPlaces[chapter][tab];
            w->sendEvent(CMD_MOVE, uint32_t(kYearEndTabLabels + tab), uintptr_t(at[0]), uintptr_t(at[1]));
            w->sendEvent(CMD_MOVE, uint32_t(kYearEndTabButtons + tab), uintptr_t(at[0]), uintptr_t(at[1]));
        }
    }
    updateScreen();
}

// Handles keys and releases inside the modal loop. Every event first gives the game a frame, so
// the program keeps running behind the book.
uint32_t yearEndBookHandler(UiEvent* e) {
    if (g_screenHooks.runGameFrame) g_screenHooks.runGameFrame();
    if (e->type == EV_KEY_DOWN) {
        switch (e->p2) {
        case kKeyTab:
        case kKeyEnter:
        case kKeySpace:
            if (calendarOn()) {
                // With the calendar on, the keys go from any other chapter straight to the events
                // and the next press closes the book. Without it they step through chapters 0 to 4
                // and close after the last.
                if (g_yearEndBook.chapter == 2)
                    closeBook(e);
                else
                    switchYearEndChapter(2, 0);
            } else if (g_yearEndBook.chapter >= 4) {
                closeBook(e);
            } else {
                switchYearEndChapter(g_yearEndBook.chapter + 1, 0);
            }
            // The modal loop offers every event to the global keys once more, where Tab opens the
            // chat window over the book: a key that turned the page is used up.
            if (e->type == EV_KEY_DOWN) e->type = EV_NULL;
            return 0;
        case kKeyEscape:
            closeBook(e);
            return 1;
        default:
            return 1;
        }
    }
    // Tab button n opens chapter n + 1, since the cover has no tab. The link ids exist as controls
    // only while their page is shown.
    if (e->type == EV_CONTROL_RELEASED) {
        if (e->p1 == kYearEndClose)
            closeBook(e);
        else if (e->p1 >= kYearEndTabButtons && e->p1 < kYearEndTabButtons + 4u)
            switchYearEndChapter(int32_t(e->p1 - kYearEndTabButtons) + 1, 0);
        else if (e->p1 == kYearEndNextPage)
            turnPage(g_yearEndBook.page + 1);
        else if (e->p1 == kYearEndPreviousPage)
            turnPage(std::max(g_yearEndBook.page - 1, 0));
    }
    return 1;
}

// Runs the whole life of the book and returns only after it is closed. In the start year, or
// without a valid report, a message box is shown instead.
void openYearEndReport() {
    const YearEndReport& r = g_gameState.yearEndReport;
    if (!r.valid || g_gameState.date.year == g_scenario.startYear) {
        showMessageBox(getText(kNoReportText), kBoxOk, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 0);
        return;
    }
    // The handler runs game frames while the book is up, so a second request could come in then;
    // it is dropped rather than overwriting the open book's state.
    if (g_yearEndBook.openCount > 0) return;
    auto* w = new Window;
    // Nothing else has been acquired yet, so a failed layout needs only the window deleted.
    if (!w->loadLayout(kYearEndX, kYearEndY, kYearEndLayout)) {
        delete w;
        return;
    }
    ++g_yearEndBook.openCount;
    g_yearEndBook.font = loadFont(kTextFont);
    g_yearEndBook.tabFont = loadFont(kYearEndTabFont);
    for (int32_t set : kSharedImages)
        acquireSharedImage(set);
    g_yearEndBook.report = &r;
    g_yearEndBook.window = w;
    // No chapter yet; the forced switch below sets the first one.
    g_yearEndBook.chapter = -1;
    setReportLinkContext(kLinkContext, w, onLinkHover);
    // The callbacks go in before the first chapter switch, which updates the screen. A control
    // that is absent or of another type is simply left without one.
    if (auto* page = dynamic_cast<PictureControl*>(w->findControl(kYearEndPage))) page->paintCb = drawPage;
    for (int32_t tab = 0; tab < 4; ++tab)
        if (auto* label = dynamic_cast<PictureControl*>(w->findControl(uint16_t(kYearEndTabLabels + tab))))
            label->paintCb = drawTabLabel;
    switchYearEndChapter(0, 1);
    playNamed(kOpenSound);
    // Blocks until closeBook ends the loop. The time limit is passed only with option451 above 0,
    // otherwise it is 0.
    runModalWindow(w, yearEndBookHandler, 0, 0, false,
                   g_options && g_options->option451 > 0 ? kAutoCloseMs : 0);
    closeWindow(w);
    // The link context holds the window pointer, so it is cleared before the window is deleted.
    setReportLinkContext(kLinkContext, nullptr, nullptr);
    w->freeImages();
    delete w;
    for (int32_t set : kSharedImages)
        releaseSharedImage(set);
    // Either font may have failed to load, hence the tests.
    if (g_yearEndBook.font) releaseResource(g_yearEndBook.font);
    if (g_yearEndBook.tabFont) releaseResource(g_yearEndBook.tabFont);
    g_yearEndBook.font = g_yearEndBook.tabFont = nullptr;
    // Also clears the open count, without which the book could not be opened a second time, and
    // the report pointer.
    g_yearEndBook = YearEndReportState{};
}

// Lets the message windows open the book through their hook table.
void installYearEndReport() {
    g_messageWindowHooks.showYearEndReport = openYearEndReport;
}

void resetYearEndReportState() {
    // The fonts go with the toolkit's resources: dropped here, not released.
    g_yearEndBook = YearEndReportState{};
}
