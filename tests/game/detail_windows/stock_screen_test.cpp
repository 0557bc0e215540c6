// The stock screen as a player meets it: KITBENCH started from the set-up screen, the screen opened
// with the main screen's stock button, its pages drawn and its links released.
#include "detail_windows/stock_screen.h"
#include "detail_windows/stock_windows.h"
#include "economy/economy_records.h"

#include "detail_windows/stock_screen_ids.h"
#include "economy/economy_calls.h"
#include "economy/economy_commands.h"
#include "economy/players.h"
#include "game/detail_windows/box_driver.h"
#include "mapview/main_window_ids.h"
#include "screens/event_routing.h"
#include "screens/screen_frames_ids.h"
#include "sim/calendar.h"
#include "world/records/blocks.h"
#include "world/records/economy.h"
#include "world/world_hash.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace box_driver;

std::vector<TradeSharesCommand> g_trades;
void watchTrades(const GameCommand* command) {
    if (command->type != TradeSharesCommand::kId) return;
    TradeSharesCommand c;
    std::memcpy(static_cast<void*>(&c), command, sizeof c);
    g_trades.push_back(c);
}

class StockScreen : public DrivenBoxTest {
  protected:
    void start() {
        ASSERT_NO_FATAL_FAILURE(openDriven());
        g_trades.clear();
        g_simWatch.commandExecuted = watchTrades;
        UiEvent e{};
        e.type = EV_CONTROL_RELEASED;
        e.p1 = kStockButton;
        screenEventHandler(kMainMapScreenMode)(&e);
        ASSERT_EQ(g_screenMode, kStockScreen);
    }
    void TearDown() override {
        g_simWatch.commandExecuted = nullptr;
        DrivenBoxTest::TearDown();
    }
    static Window* screen() { return screenWindow(kStockScreen); }
    static void draw() {
        invalidateWholeScreen();
        updateScreen();
    }
    static bool has(uint32_t id) { return screen()->findControl(id) != nullptr; }
    static uint32_t release(uint32_t id) {
        UiEvent e{};
        e.type = EV_CONTROL_RELEASED;
        e.p1 = id;
        return stockWindowHandler(&e);
    }
    static int32_t linksAmong(uint32_t first, uint32_t last) {
        int32_t n = 0;
        for (uint32_t id = first; id <= last; ++id)
            n += has(id);
        return n;
    }
    static void addCompanies(int32_t total) {
        while (getCompanyCount() < total)
            ASSERT_NE(createCompany(0, -1, nullptr, 500000), 0u);
    }
};

TEST(StockPages, RowsPerPageAndChartAxes) {
    const struct {
        int32_t players;
        bool margin;
        int32_t rows;
    } pages[] = {{25, false, 4}, {32, true, 4},  {24, false, 5}, {17, false, 5},
                 {16, true, 5},  {16, false, 6}, {1, false, 6}};
    for (const auto& p : pages)
        EXPECT_EQ(stockCompaniesPerPage(p.players, p.margin), p.rows) << p.players;

    // Kinds 0, 0, 1, 1, 2, 3: the first shown fixes the left axis, another kind takes the right one once,
    // and any further kind gets a scale of its own.
    const struct {
        int32_t shown[kStockSeries];
        int32_t axis[kStockSeries];
        int32_t left, right;
    } charts[] = {
        {{1, 0, 0, 1, 0, 0}, {0, -1, -1, 1, -1, -1}, 0, 1},
        {{1, 1, 1, 0, 1, 1}, {0, 0, 1, -1, 2, 2}, 0, 1},
        {{0, 0, 0, 0, 1, 1}, {-1, -1, -1, -1, 0, 1}, 2, 3},
        {{0, 0, 1, 1, 0, 0}, {-1, -1, 0, 0, -1, -1}, 1, -1},
        {{0, 0, 0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1}, -1, -1},
    };
    for (const auto& c : charts) {
        const StockChartAxes a = stockChartAxes(c.shown);
        EXPECT_EQ(std::vector<int32_t>(a.axis, a.axis + kStockSeries),
                  std::vector<int32_t>(c.axis, c.axis + kStockSeries));
        EXPECT_EQ(a.leftKind, c.left);
        EXPECT_EQ(a.rightKind, c.right);
    }
}

// KITBENCH's four companies fit one overview page, each row with its details link and the local
// chairman's trade links; drawing either view changes nothing the machines share.
TEST_F(StockScreen, TheOverviewOffersTradesAndDrawingLeavesTheWorldAlone) {
    start();
    ASSERT_EQ(getCompanyCount(), 4);
    EXPECT_EQ(g_stock.view, 1);
    EXPECT_EQ(g_stock.chosenPlayer, int32_t(+me->id));
    EXPECT_EQ(g_stock.companiesPerPage, 6);
    EXPECT_EQ(stockPageCount(), 1);
    EXPECT_EQ(g_stock.seriesShown[0] + g_stock.seriesShown[3], 2);
    const uint64_t hash = computeWorldHash();
    draw();
    EXPECT_EQ(linksAmong(kStockDetailLinks, kStockDetailLinks + 7), 4);
    EXPECT_TRUE(has(kStockBuyLinks)) << "a chairman with cash may buy";
    EXPECT_FALSE(has(kStockNextPage));
    EXPECT_FALSE(has(kStockPreviousPage));
    EXPECT_TRUE(has(kStockPortraits)) << "the roster's portraits";
    EXPECT_TRUE(has(kStockPortraitFrame));
    release(kStockDetailLinks + 2);
    EXPECT_EQ(g_stock.view, 2);
    EXPECT_EQ(g_stock.page, 2);
    draw();
    EXPECT_EQ(linksAmong(kStockSeriesBoxes, kStockSeriesBoxes + 5), 6);
    EXPECT_TRUE(has(kStockCompanyZones));
    EXPECT_TRUE(has(kStockNextPage));
    EXPECT_TRUE(has(kStockPreviousPage));
    EXPECT_EQ(computeWorldHash(), hash) << "the windows quote; they store no price or value";

    // A series toggled off and on redraws the chart; the page's links stay as they were made.
    const Control* next = screen()->findControl(kStockNextPage);
    release(kStockSeriesBoxes + 1);
    EXPECT_EQ(g_stock.seriesShown[1], 1);
    draw();
    release(kStockSeriesBoxes + 1);
    draw();
    EXPECT_EQ(g_stock.seriesShown[1], 0);
    EXPECT_EQ(screen()->findControl(kStockNextPage), next);

    EXPECT_EQ(release(kStockBack), 0u);
    EXPECT_EQ(g_screenMode, kMainMapScreenMode);
}

// The overview's words as the kit gives them: the chairman's labels carry one colon each (the texts
// bring their own, for the side list's "Cash: $100"), and the heading over the companies' names, text 41
// ("Company shares:", the side list's label of the portfolio value), drops its colon.
TEST_F(StockScreen, TheOverviewsLabelsReadOnce) {
    start();
    const std::string chairman = stockChairmanText(me);
    EXPECT_NE(chairman.find("{[HJL]Cash:}"), std::string::npos) << chairman;
    EXPECT_EQ(chairman.find("::"), std::string::npos) << chairman;
    const StockHeadings headings = stockOverviewHeadings();
    EXPECT_EQ(headings.names, "[U2]Company shares");
    EXPECT_EQ(headings.figures.find(':'), std::string::npos) << headings.figures;
}

// A sale goes out as command 14 with 0xFF at offset 14; the trade marks the holdings, and the frame's
// drain rebuilds the links.
TEST_F(StockScreen, ASaleCarriesMinusOneAndRebuildsTheLinks) {
    start();
    Company* first = getRosterCompany(0);
    me->holdings[Company::activeSlot(first)] = 5000;
    draw();
    ASSERT_TRUE(has(kStockSellLinks));
    release(kStockSellLinks);
    ASSERT_EQ(g_trades.size(), 1u);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&g_trades[0]);
    EXPECT_EQ(bytes[14], 0xFF);
    EXPECT_EQ(bytes[15], 0);
    EXPECT_EQ(bytes[12], uint8_t(me->id));
    EXPECT_EQ(bytes[13], uint8_t(first->id));
    EXPECT_LT(+me->holdings[Company::activeSlot(first)], 5000);
    EXPECT_TRUE(has(kStockSellLinks)) << "the trade draws nothing itself";
    refreshMarkedHoldings(drainRecordMarks()); // the frame's drain, before its drawing
    EXPECT_FALSE(has(kStockSellLinks)) << "removed for the applied trade, made again at the next drawing";
    draw();
    EXPECT_TRUE(has(kStockDetailLinks));
}

// Short of cash, a chairman with collateral buys on margin: the notice comes before the first such buy
// only, and the buy carries the margin flag.
TEST_F(StockScreen, TheMarginNoticeComesOncePerRun) {
    start();
    g_gameState.difficulty[kMarginBuyingSwitch] = 1;
    g_gameState.rules[kMarginBuyingRule] = 1;
    me->cash = 10;
    me->holdings[Company::activeSlot(getRosterCompany(1))] = 400000;
    g_boxTexts.clear();
    requestShareBuy(0);
    requestShareBuy(0);
    ASSERT_EQ(g_trades.size(), 2u);
    EXPECT_EQ(g_trades[0].direction, 1);
    EXPECT_EQ(g_trades[0].option, 1);
    int notices = 0;
    for (const std::string& text : g_boxTexts)
        notices += text == getText(2262);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(g_stock.marginNoticeShown, 1);
}

// Seven companies at six a page: the second page shows one row. With 25 chairmen a page holds four.
// Without any company the overview has one page and no link, and the company view is refused.
TEST_F(StockScreen, PagesFollowTheRosterAndTheChairmen) {
    start();
    addCompanies(7);
    openStockWindow();
    EXPECT_EQ(stockPageCount(), 2);
    release(kStockNextPage);
    EXPECT_EQ(g_stock.page, 1);
    draw();
    EXPECT_EQ(linksAmong(kStockDetailLinks, kStockDetailLinks + 7), 1);
    EXPECT_TRUE(has(kStockPreviousPage));

    while (getPlayerCount() < 25)
        ASSERT_NE(createPlayer(1, "Extra", "", 0), 0u);
    openStockWindow();
    EXPECT_EQ(g_stock.companiesPerPage, 4);
    EXPECT_EQ(stockPageCount(), 2);

    release(kStockDetailLinks);
    ASSERT_EQ(g_stock.view, 2);
    while (Company* c = getRosterCompany(0))
        Company::dissolve(c, 0);
    EXPECT_EQ(g_stock.view, 2) << "the simulation marks the dissolution, it draws nothing";
    runMainLoopPass();
    EXPECT_EQ(g_stock.view, 1)
        << "a dissolution with the company view shown returns to the overview at the next frame";
    draw();
    EXPECT_EQ(stockPageCount(), 1);
    EXPECT_EQ(linksAmong(kStockPreviousPage, kStockNextPage) +
                  linksAmong(kStockBuyLinks, kStockDetailLinks + 7),
              0);
    g_boxTexts.clear();
    changeStockPage(2, 0);
    EXPECT_EQ(g_stock.view, 1);
    ASSERT_EQ(g_boxTexts.size(), 1u);
    EXPECT_EQ(g_boxTexts[0], getText(351));
}

} // namespace
