// The year-end report as KITBENCH's yearly pass builds it, and the book that shows it: its chapters'
// pages, its refusals and its keys.
#include "detail_windows/year_end_report.h"

#include "detail_windows/year_end_ids.h"
#include "economy/economy_records.h"
#include "economy/year_end_report.h"
#include "engine/font.h"
#include "engine/markup.h"
#include "engine/resource_cache.h"
#include "game/detail_windows/box_driver.h"
#include "ui/window.h"
#include "world/message_windows.h"
#include "world/records/blocks.h"
#include "world/records/economy.h"
#include "world/world_hash.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class YearEndBookTest : public DrivenBoxTest {
  protected:
    void start() {
        ASSERT_NO_FATAL_FAILURE(openDriven());
        own = getCompany(uint32_t(g_currentCompanyId));
        ASSERT_NE(own, nullptr);
    }
    static YearEndReport& report() { return g_gameState.yearEndReport; }
    Company* own = nullptr;
};

TEST_F(YearEndBookTest, TheCompanyPartFollowsTheYearAndTheFounding) {
    start();
    own->managerCandidates[0] = 3;
    own->managerCandidates[1] = 7;
    const uint32_t year = g_gameState.date.year;
    for (uint32_t y : {year, year + 1}) {
        g_gameState.date.year = uint16_t(y);
        own->foundingYear = int32_t(y);
        buildYearEndReport(report());
        SCOPED_TRACE(y);
        EXPECT_EQ(+report().valid, 1u);
        EXPECT_EQ(+report().companyId, +own->id);
        EXPECT_EQ(+report().four, 4u);
        EXPECT_DOUBLE_EQ(+report().statistic13Change, Company::statistic(own, 13) - 10000.0)
            << "founded this year";
        if (y % 2) {
            EXPECT_EQ(+report().candidateA, 3);
            EXPECT_EQ(+report().candidateB, 7);
        } else {
            EXPECT_EQ(+report().candidateA, 0xFF) << "candidates only in odd years";
            EXPECT_EQ(+report().candidateB, 0xFF);
        }
    }
    own->foundingYear = int32_t(g_gameState.date.year) - 3;
    buildYearEndReport(report());
    EXPECT_DOUBLE_EQ(+report().statistic13Change,
                     Company::statistic(own, 13) -
                         Company::statisticForYear(own, g_gameState.date.year - 1, 13));
    for (uint32_t k = 0; k < report().companyCount; ++k)
        if (report().companyRanking[0][k] == +own->id) {
            EXPECT_DOUBLE_EQ(+report().companyYears[0][k][3],
                             Company::ledgerLineForYear(own, g_gameState.date.year - 3, 14));
            EXPECT_DOUBLE_EQ(+report().companyYears[0][k][4], kBeforeFounding)
                << "four years back is before the founding";
        }

    g_currentCompanyId = 0;
    buildYearEndReport(report());
    EXPECT_EQ(+report().companyId, 0u);
    EXPECT_EQ(+report().candidateA, 0xFF);
    EXPECT_EQ(+report().revenue, 0.0);
}

// A game in its fourth year: the rankings' charts show four years, the last one the report's own (index
// 0 of the ten years is the report year).
TEST_F(YearEndBookTest, TheChartsLastPointIsTheReportYear) {
    start();
    g_gameState.date.year = uint16_t(g_scenario.startYear + 3);
    buildYearEndReport(report());
    ASSERT_EQ(+report().yearsShown, 4u);
    const YearEndChartYears years = yearEndChartYears(report());
    EXPECT_EQ(years.count, 4);
    EXPECT_EQ(years.first + years.count - 1, int32_t(report().year));
    EXPECT_EQ(years.first, int32_t(g_scenario.startYear));
}

// KITBENCH's companies have no revenue yet: all equal, they keep the roster order; revenue booked for
// the last one puts it first and leaves the others as they stood. The net income ranking follows it.
TEST_F(YearEndBookTest, RankingsKeepRosterOrderOnEqualValues) {
    start();
    const int32_t n = getCompanyCount();
    ASSERT_GE(n, 3);
    buildYearEndReport(report());
    ASSERT_EQ(+report().companyCount, uint32_t(n));
    for (int32_t k = 0; k < n; ++k)
        EXPECT_EQ(+report().companyRanking[0][k], +getRosterCompany(k)->id) << k;
    Company* last = getRosterCompany(n - 1);
    Company::bookIncome(last, kPassengerRevenueLine, 50000.0);
    buildYearEndReport(report());
    EXPECT_EQ(+report().companyRanking[0][0], +last->id);
    EXPECT_EQ(+report().companyRanking[1][0], +last->id);
    for (int32_t k = 1; k < n; ++k)
        EXPECT_EQ(+report().companyRanking[0][k], +getRosterCompany(k - 1)->id) << k;
    EXPECT_EQ(+report().playerCount, uint32_t(getPlayerCount()));
}

// The report names each machine's own company: two machines with different local companies build
// different reports and still share one world hash.
TEST_F(YearEndBookTest, TheReportStaysOutOfTheWorldHash) {
    start();
    buildYearEndReport(report());
    const uint64_t hash = computeWorldHash();
    g_currentCompanyId = int32_t(getRosterCompany(getCompanyCount() - 1)->id);
    ASSERT_NE(uint32_t(g_currentCompanyId), +own->id);
    buildYearEndReport(report());
    EXPECT_EQ(+report().companyId, uint32_t(g_currentCompanyId));
    EXPECT_EQ(computeWorldHash(), hash);
}

TEST(YearEndPages, CountsPerChapter) {
    static YearEndReport r{};
    const struct {
        int32_t chapter;
        uint32_t companies, players;
        int32_t pages;
    } cases[] = {{0, 7, 7, 1},   {1, 36, 32, 1}, {3, 7, 1, 4}, {3, 6, 1, 2}, {3, 0, 1, 1},
                 {3, 36, 1, 12}, {4, 0, 0, 1},   {4, 0, 6, 1}, {4, 0, 7, 2}, {4, 0, 32, 6}};
    for (const auto& c : cases) {
        r.companyCount = c.companies;
        r.playerCount = c.players;
        EXPECT_EQ(yearEndPageCount(r, c.chapter), c.pages)
            << c.chapter << " " << c.companies << " " << c.players;
    }
}

// In the start year the book refuses with text 389; later, it opens on its cover, the tabs walk its
// chapters, the page link turns chapter 3's pages, and the close button ends it.
TEST_F(YearEndBookTest, TheBookOpensAfterTheStartYearAndItsKeysWalkIt) {
    start();
    buildYearEndReport(report());
    g_gameState.date.year = uint16_t(g_scenario.startYear);
    showYearEndReport();
    EXPECT_EQ(g_boxTexts, (std::vector<std::string>{getText(389)}));

    g_gameState.date.year = uint16_t(g_scenario.startYear + 1);
    report().companyCount = 7;
    report().yearsShown = 3; // the rankings draw their chart from the packed ten-year series
    static std::vector<std::pair<int32_t, int32_t>> seen;
    seen.clear();
    g_engineHooks.idle = [] {
        box_driver::driveBoxes();
        if (!g_yearEndBook.window) return;
        const std::pair<int32_t, int32_t> at{g_yearEndBook.chapter, g_yearEndBook.page};
        if (!seen.empty() && seen.back() == at) return;
        seen.push_back(at);
        UiEvent e{};
        e.type = EV_CONTROL_RELEASED;
        if (at == std::pair{3, 0})
            e.p1 = kYearEndNextPage;
        else if (at.first == 4)
            e.p1 = kYearEndClose;
        else
            e.p1 = uint32_t(kYearEndTabButtons + at.first); // the next chapter's tab
        pushInputEvent(e);
    };
    showYearEndReport();
    const std::vector<std::pair<int32_t, int32_t>> walk = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {4, 0}};
    EXPECT_EQ(seen, walk);
    EXPECT_EQ(g_yearEndBook.window, nullptr);
}

// Each tab's label fits its tab on one line, in the font the tabs are labelled in.
TEST_F(YearEndBookTest, EachTabLabelFitsItsTabOnOneLine) {
    start();
    buildYearEndReport(report());
    g_gameState.date.year = uint16_t(g_scenario.startYear + 1);
    static std::vector<int32_t> widths;
    widths.clear();
    g_engineHooks.idle = [] {
        box_driver::driveBoxes();
        if (!g_yearEndBook.window || !widths.empty()) return;
        for (int tab = 0; tab < 4; ++tab)
            if (const Control* c = g_yearEndBook.window->findControl(uint16_t(kYearEndTabLabels + tab)))
                widths.push_back(c->rec.width);
        UiEvent e{};
        e.type = EV_CONTROL_RELEASED;
        e.p1 = kYearEndClose;
        pushInputEvent(e);
    };
    showYearEndReport();
    ASSERT_EQ(widths.size(), 4u);
    Font* font = loadFont(kYearEndTabFont);
    ASSERT_NE(font, nullptr);
    for (int tab = 0; tab < 4; ++tab) {
        int32_t widest = 0;
        EXPECT_EQ(Font::lineCount(font, getText(kYearEndTabTexts[tab]), widths[size_t(tab)], &widest), 1)
            << getText(kYearEndTabTexts[tab]);
    }
    releaseResource(font);
}

// The page links are clicked where they are drawn: the book stands away from the screen's corner, so a
// link placed by the page's screen origin alone would lie beside its text.
TEST_F(YearEndBookTest, APageLinkTakesAClickOnItsText) {
    start();
    buildYearEndReport(report());
    g_gameState.date.year = uint16_t(g_scenario.startYear + 1);
    report().companyCount = 7;
    static int32_t step = 0, pageAfterClick = -1;
    step = 0, pageAfterClick = -1;
    g_engineHooks.idle = [] {
        box_driver::driveBoxes();
        Window* w = g_yearEndBook.window;
        if (!w) return;
        UiEvent e{};
        if (step == 0) {
            e.type = EV_CONTROL_RELEASED;
            e.p1 = uint32_t(kYearEndTabButtons + 2);
            pushInputEvent(e);
            step = 1;
        } else if (step == 1 && g_yearEndBook.chapter == 3 && w->findControl(kYearEndNextPage)) {
            // The next link's text ends 10 pixels inside the page's right edge, on its last 25 rows.
            const Control* page = w->findControl(kYearEndPage);
            e.x = page->screenX() + page->rec.width - 20;
            e.y = page->screenY() + page->rec.height - 16;
            e.type = EV_LEFT_DOWN;
            pushInputEvent(e);
            e.type = EV_LEFT_UP;
            pushInputEvent(e);
            step = 2;
        } else if (step >= 2 && ++step > 40) {
            pageAfterClick = g_yearEndBook.page;
            e.type = EV_CONTROL_RELEASED;
            e.p1 = kYearEndClose;
            pushInputEvent(e);
        }
    };
    showYearEndReport();
    EXPECT_EQ(pageAfterClick, 1);
    EXPECT_EQ(g_yearEndBook.window, nullptr);
}

// Tab, Enter and Space turn to the next chapter and close the book from the last one; with the
// calendar switch on they go to the events chapter and close from there; Escape closes on the cover.
// Tab is also the global chat key: the book keeps it, or the chat line would take the next keys.
TEST_F(YearEndBookTest, TheBooksKeysWalkItsChapters) {
    start();
    buildYearEndReport(report());
    g_gameState.date.year = uint16_t(g_scenario.startYear + 1);
    static std::vector<int32_t> seen;
    static std::vector<uint32_t> keys;
    static size_t pressed = 0;
    static int32_t idle = 0;
    g_engineHooks.idle = [] {
        box_driver::driveBoxes();
        if (!g_yearEndBook.window) return;
        UiEvent e{};
        e.type = EV_KEY_DOWN;
        if (!seen.empty() && seen.back() == g_yearEndBook.chapter) {
            // A key that went elsewhere leaves the book where it was: Escape ends whatever took it, then the
            // book.
            if (++idle % 50 == 0) {
                e.p2 = e.p3 = 27;
                pushInputEvent(e);
            }
            return;
        }
        idle = 0;
        seen.push_back(g_yearEndBook.chapter);
        e.p2 = e.p3 = keys[pressed++ % keys.size()];
        pushInputEvent(e);
    };
    const struct {
        uint8_t calendar;
        std::vector<uint32_t> keys;
        std::vector<int32_t> chapters;
    } cases[] = {
        {0, {9, 13, 32}, {0, 1, 2, 3, 4}},
        {0, {9}, {0, 1, 2, 3, 4}},
        {1, {32, 9}, {0, 2}},
        {0, {27}, {0}},
    };
    for (const auto& c : cases) {
        seen.clear();
        keys = c.keys;
        pressed = 0;
        g_scenario.calendarSwitch = c.calendar;
        showYearEndReport();
        SCOPED_TRACE(testing::Message() << "calendar " << int(c.calendar) << " first key " << c.keys[0]);
        EXPECT_EQ(seen, c.chapters);
        EXPECT_EQ(pressed, c.chapters.size()) << "the book closed on the last chapter's key";
        EXPECT_EQ(g_yearEndBook.window, nullptr);
    }
}

// The year's economy is worded by its state, from 0 the worst to 4 the best (the lowest prime rate):
// a year in state 4 reads as a boom, one in state 0 as a depression, on the company chapter's page.
TEST_F(YearEndBookTest, TheEconomyAndTheRunningResultAreWordedForWhatTheyAre) {
    start();
    static std::string drawn;
    g_engineHooks.idle = [] {
        box_driver::driveBoxes();
        if (!g_yearEndBook.window || !box_driver::screenSettled()) return;
        UiEvent e{};
        e.type = EV_CONTROL_RELEASED;
        if (g_yearEndBook.chapter == 0) {
            e.p1 = kYearEndTabButtons; // the company's chapter
        } else {
            if (!drawn.empty()) return;
            g_glyphProbe = [](const GlyphProbe& p) {
                if (p.drawn) drawn += char(p.ch);
            };
            invalidateWholeScreen();
            updateScreen(true, true);
            g_glyphProbe = nullptr;
            e.p1 = kYearEndClose;
        }
        pushInputEvent(e);
    };
    for (const auto& [state, word] : {std::pair{4, "Booming"}, {0, "Depression"}}) {
        SCOPED_TRACE(state);
        g_gameState.interestLevel = state;
        g_gameState.date.year = uint16_t(g_scenario.startYear + 1);
        buildYearEndReport(report());
        drawn.clear();
        showYearEndReport();
        EXPECT_NE(drawn.find(word), std::string::npos) << drawn;
    }
    g_engineHooks.idle = keepUiAlive;
    // The train's information names its figure for what it is: the costs run up since the last arrival.
    EXPECT_NE(std::string(getText(2701)).find("Running result since the last arrival"), std::string::npos);
}

} // namespace
