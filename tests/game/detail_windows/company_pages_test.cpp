// The company book's overview, statement and territory pages and the company list as a player meets
// them: KITBENCH started from the set-up screen, the player seated in the company the screens show,
// the pages drawn by the book and their links and dialogs driven through the handlers.
#include "app/game_files.h"
#include "detail_windows/company_book.h"
#include "detail_windows/company_book_handler.h"
#include "detail_windows/company_list.h"
#include "detail_windows/company_overview_pages.h"
#include "detail_windows/statement_pages.h"
#include "detail_windows/station_cargo_box.h"
#include "detail_windows/stop_cars.h"
#include "detail_windows/territory_pages.h"
#include "detail_windows/train_row.h"
#include "economy/company_books.h"
#include "economy/economy_records.h"
#include "economy/players.h"
#include "economy/territory_rights.h"
#include "engine/bitmap.h"
#include "engine/format.h"
#include "engine/language.h"
#include "game/detail_windows/book_fixture.h"
#include "mapview/terrain_colours.h"
#include "railway/railway_calls.h"
#include "railway/railway_records.h"
#include "railway/territory.h"
#include "screens/screen_frames_ids.h"
#include "ui/control.h"
#include "ui/picture.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "world/map_grid.h"
#include "world/records/economy.h"
#include "world/world_file.h"
#include "world/world_hash.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <set>

namespace {

template <typename T> T val(T v) {
    return v;
}

std::string money(int style, double v) {
    return bookMoney(style, v);
}

class CompanyPages : public BookTest {
  protected:
    // Twelve territories in use and top level, the first selling its rights one by one at 100 and 200
    // thousand, the second as one bundle; every cell of the map in one of them, in bands.
    void twelveTerritories() {
        for (uint32_t id = 1; id < uint32_t(kMaxTerritories); ++id)
            if (Territory* t = territoryById(id)) t->inUse = 0;
        for (int32_t n = 0; n < 12; ++n) {
            uint32_t id = uint32_t(n + 1);
            Territory* t = territoryById(id);
            if (!t) {
                id = createTerritory();
                ASSERT_EQ(id, uint32_t(n + 1));
                t = territoryById(id);
            }
            t->inUse = t->topLevel = 1;
            t->parent = 0;
            std::snprintf(t->name, sizeof t->name, "Land %d", n + 1);
            t->sellsRightsSingly = n != 1;
            t->settingFlags[0] = t->settingFlags[1] = 1;
            t->settings[0] = 100;
            t->settings[1] = 200;
        }
        ASSERT_EQ(countEnabledTerritories(), 12);
        for (int32_t y = 0; y < g_mapHeight; ++y)
            for (int32_t x = 0; x < g_mapWidth; ++x)
                cellAt(x, y)->territory = uint8_t(1 + x * 12 / g_mapWidth);
        for (uint32_t id = 1; id <= 12; ++id)
            own->territories[id].access = 0;
    }
    // The company's goodwill everywhere, with no haulage to weigh the territories by.
    void setGoodwill(Company* c, int16_t goodwill) {
        c->baseGoodwill = goodwill;
        for (CompanyTerritoryBlock& b : c->territories) {
            b.goodwillBase = goodwill;
            b.loadsIn = b.loadsInThisYear = b.trackCells = 0;
        }
    }
};

TEST(CompanyOverviewLinks, OfferedByChairShareFinanceLevelAndEditor) {
    const struct {
        bool chairman, resign;
        int32_t finance;
        bool rule, free;
        double share;
        std::vector<int32_t> links;
    } cases[] = {
        {true, true, 0, false, false, 0.0, {kLinkManager, kLinkResign}},
        {true, false, 3, true, false, 0.9, {kLinkManager}},
        {false, true, 1, true, false, 0.09, {}},
        {false, true, 1, true, false, 0.10, {kLinkVote}},
        {false, true, 1, true, false, 0.50, {kLinkVote}},
        {false, true, 1, true, false, 0.51, {kLinkTakeOver}},
        {false, true, 0, true, false, 0.90, {}},
        {false, true, 1, false, false, 0.90, {}},
        {false, true, 1, true, true, 0.0, {kLinkTakeOver}},
        {false, true, 1, false, true, 0.9, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ownerLinkIds({c.chairman, c.resign, c.finance, c.rule, c.free, c.share}), c.links)
            << c.chairman << " " << c.finance << " " << c.rule << " " << c.free << " " << c.share;
        // The link is offered exactly when command 46 would take the company over.
        if (!c.chairman && c.finance >= 1) {
            EXPECT_EQ(mayTakeOver(c.rule, c.free, c.share), c.links == std::vector<int32_t>{kLinkTakeOver});
        }
    }
}

TEST(TerritoryPatterns, SelectTheirPixels) {
    const struct {
        int32_t pattern, c, r;
        bool on;
    } pixels[] = {
        {0, 2, 4, true},  {0, 1, 4, false}, {1, 1, 3, true},  {1, 1, 2, false},  {2, 5, 1, true},
        {2, 1, 5, true},  {2, 2, 1, false}, {3, 7, 8, true},  {3, 7, 9, false},  {4, 8, 3, true},
        {4, 9, 3, false}, {5, 6, 1, true},  {5, 1, 12, true}, {5, 1, 1, false},  {6, 3, 5, true},
        {6, 2, 10, true}, {6, 1, 2, false}, {7, 4, 4, true},  {7, 5, 4, true},   {7, 0, 0, true},
        {7, 2, 2, false}, {7, 4, 6, false}, {9, 8, 1, true},  {0, -2, -4, true}, {1, -1, -3, true},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(territoryPatternSelects(p.pattern, p.c, p.r), p.on)
            << p.pattern << " " << p.c << "," << p.r;
    // Twelve territories: the list pages show ten and two.
    EXPECT_EQ(territoryListRows(1, 12).first, 0);
    EXPECT_EQ(territoryListRows(1, 12).last, 9);
    EXPECT_EQ(territoryListRows(3, 12).first, 10);
    EXPECT_EQ(territoryListRows(3, 12).last, 11);
}

TEST_F(CompanyPages, OverviewPagesShowTheChairmanOrNoneAndTheEditorsLinks) {
    openBook();
    g_sandboxMode = false;
    draw();
    EXPECT_TRUE(has(kLinkManager)) << "the local chairman hires the manager";

    // A company without a chairman: the chairman's links are gone.
    Company* other = otherCompany();
    ASSERT_NE(other, nullptr);
    other->controllingPlayer = 0;
    showCompanyInBook(int32_t(other->id));
    draw();
    EXPECT_FALSE(has(kLinkManager));
    EXPECT_FALSE(has(kLinkResign));
    EXPECT_FALSE(has(kLinkRename)) << "page 1 renames only for the chairman";

    // Sandbox play: rename, cash and dissolve on page 1, the rename label falling back when the
    // language has no text 2895.
    g_sandboxMode = true;
    clearCompanyScreenControls();
    draw();
    for (uint32_t id : {kLinkRename, kLinkSetCash, kLinkDissolve})
        EXPECT_TRUE(has(id)) << id;
    const auto links = overviewPageLinks(1, 40, 400);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].top, 40 + 400 - 43);
    EXPECT_EQ(links[1].id, kLinkSetCash);
    EXPECT_EQ(links[1].top, links[0].top - 19);
    // The cash link and the help line under the mouse say that it sets the company's cash.
    EXPECT_NE(links[1].label.find("cash"), std::string::npos) << links[1].label;
    EXPECT_NE(book()->findControl(kLinkSetCash)->helpText.find("cash"), std::string::npos)
        << book()->findControl(kLinkSetCash)->helpText;
    EXPECT_EQ(links[2].top, links[1].top - 19);
    EXPECT_EQ(renameLinkLabel(), getText(2895));
    auto* table = const_cast<TextTable*>(gameTextTable());
    ASSERT_NE(table, nullptr);
    ASSERT_GT(table->count, 2895);
    table->texts[2895].reset();
    EXPECT_EQ(renameLinkLabel(), "Change Company Name / Logo");
    g_sandboxMode = false;
}

TEST_F(CompanyPages, HistoryAndStatementsShowTheYearsFigures) {
    openBook();
    const uint32_t last = g_gameState.date.year - 1;
    const int32_t row = Company::historyRow(last);
    ASSERT_GE(row, 0);
    std::memset(own->ledgerHistory[row], 0, sizeof own->ledgerHistory[row]);
    own->ledgerHistory[row][kPassengerRevenueLine] = 30000.0;
    own->ledgerHistory[row][kFreightRevenueLine] = 12000.0;
    own->ledgerHistory[row][kRunningCostLine] = -9000.0;
    own->ledgerHistory[row][kOverheadLine] = -50000.0; // expenses are booked negative: a loss year
    own->statisticsHistory[row][9] = 0.0;
    own->statisticsHistory[row][10] = 0.0;
    const double revenue =
        Company::ledgerLineForYear(own, last, 0) + Company::ledgerLineForYear(own, last, 1);
    const double expense = -Company::ledgerLineForYear(own, last, 8);
    auto line = [](int32_t label, const std::string& value) {
        return std::string("{[HJL]") + getText(label) + "}{[HJR]" + value + "}\n";
    };
    // No units: the per-unit lines divide by one and show the totals.
    std::string history = historyPageText(own, 1);
    EXPECT_NE(history.find(line(403, money(2, revenue))), std::string::npos) << history;
    EXPECT_NE(history.find(line(405, money(2, expense))), std::string::npos) << history;
    own->statisticsHistory[row][9] = 4.0;
    history = historyPageText(own, 1);
    EXPECT_NE(history.find(line(403, money(2, revenue / 4))), std::string::npos) << history;
    EXPECT_NE(history.find(line(402, money(2, revenue))), std::string::npos) << history;

    const std::string lifetime = incomeStatementText(own, kLifetimeYear);
    EXPECT_EQ(lifetime.rfind(getText(2368), 0), 0u) << lifetime;
    const std::string income = incomeStatementText(own, last);
    const double net = Company::ledgerLineForYear(own, last, kNetIncomeCode);
    ASSERT_LT(net, 0.0);
    EXPECT_NE(income.find(bookAmountLine(139, net)), std::string::npos);
    EXPECT_NE(income.find("[C5]" + money(1, net)), std::string::npos) << income;
    // Every ledger line under the book's own captions.
    for (int32_t l = 0; l < kLedgerLines; ++l)
        EXPECT_NE(income.find(std::string("{[HJL]") + getText(kLedgerCaptionTexts[l]) + ":}"),
                  std::string::npos)
            << l;

    // Liabilities and equity show negated: a normal balance reads positive.
    const std::string sheet = balanceSheetText(own, g_gameState.date.year);
    for (int32_t item : {6, 7}) {
        const double shown = -Company::balanceItemForYear(own, g_gameState.date.year, item);
        EXPECT_NE(sheet.find(bookAmountLine(kBalanceCaptionTexts[item], shown)), std::string::npos) << item;
    }

    // Every page of every tab drawn: nothing shared changes.
    const uint64_t hash = computeWorldHash();
    for (int32_t tab : {0, 1, 2, 3, 4}) {
        setCompanyBookTab(tab, 0);
        for (int32_t page = 0; page < companyBookPageCount(); page += 2) {
            refreshCompanyScreenPage(page, 1);
            draw();
        }
    }
    EXPECT_EQ(computeWorldHash(), hash);
}

TEST_F(CompanyPages, TerritoryTabListsTenAPageAndItsViewsColourTheMap) {
    openBook();
    ASSERT_NO_FATAL_FAILURE(twelveTerritories());
    setCompanyBookTab(3, 0);
    draw();
    EXPECT_EQ(companyBookPageCount(), 4);
    EXPECT_TRUE(has(kBookTerritoryMap));
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_TRUE(has(kLinkFirstTerritory + i)) << i;
    EXPECT_FALSE(has(kLinkFirstTerritory + 10));
    for (int32_t v = 0; v < 3; ++v)
        EXPECT_TRUE(has(kLinkFirstView + v)) << v;
    release(kLinkNextPages);
    draw();
    EXPECT_TRUE(has(kLinkFirstTerritory + 10));
    EXPECT_TRUE(has(kLinkFirstTerritory + 11));
    EXPECT_FALSE(has(kLinkFirstTerritory + 12));

    // The map's zone spans the drawn map: its corners name the first and last bands.
    Control* map = book()->findControl(kBookTerritoryMap);
    ASSERT_NE(map, nullptr);
    const int32_t mx = map->screenX(), my = map->screenY();
    const int32_t left = territoryUnderBookMap(mx + 1, my + map->rec.height / 2);
    const int32_t right = territoryUnderBookMap(mx + map->rec.width - 2, my + map->rec.height / 2);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 12);

    // Views 1 and 2 have two pages; a part of a territory takes its parent's look unless the parent
    // is gone.
    release(kLinkFirstView + 1);
    EXPECT_EQ(companyBookPageCount(), 2);
    own->territories[3].access = 1;
    Territory* child = territoryById(5);
    child->topLevel = 0;
    child->parent = 3;
    auto paints = territoryMapPaints(own, 1);
    EXPECT_EQ(paints[3].colour, g_territoryColours[4]);
    EXPECT_EQ(paints[5].colour, paints[3].colour);
    EXPECT_EQ(paints[5].pattern, 1);
    EXPECT_EQ(paints[0].colour, g_territoryBackground);
    paints = territoryMapPaints(own, 0);
    EXPECT_EQ(paints[5].colour, g_territoryColours[2]);
    territoryById(3)->inUse = 0;
    paints = territoryMapPaints(own, 0);
    EXPECT_EQ(paints[5].colour, g_territoryColours[4]) << "a dead parent leaves the part its own colour";
    EXPECT_EQ(paints[5].pattern, 4);
    EXPECT_FALSE(paints[3].painted);
    // Goodwill past the cap stays on the ramp's last level.
    setGoodwill(own, 10000);
    paints = territoryMapPaints(own, 2);
    EXPECT_EQ(paints[1].colour, g_redToGreenRamp[63]);
    release(kLinkFirstView + 2);
    draw();
    EXPECT_FALSE(has(kLinkPreviousPages));

    // Drawn pixels: the swatch paints where its pattern selects, the page elsewhere.
    Bitmap page{};
    page.init(Bitmap::kPlain, 40, 40, false);
    std::memset(page.pixels, 0xFF, size_t(page.stride()) * page.height);
    const uint32_t colour = g_territoryColours[2] & 0xFFFF;
    drawTerritorySwatch(&page, 10, 10, colour, 3);
    auto pixel = [&](int32_t x, int32_t y) {
        return uint32_t(reinterpret_cast<uint16_t*>(page.pixels)[y * 40 + x]);
    };
    EXPECT_EQ(pixel(13, 12), colour);
    EXPECT_NE(pixel(13, 13), colour);
    EXPECT_EQ(pixel(10, 10), g_territoryBackground & 0xFFFF) << "the frame";
    page.freePixels();
}

TEST_F(CompanyPages, RightsDialogOffersAtTheBuiltPriceAndBuysTheTrainRight) {
    openBook();
    ASSERT_NO_FATAL_FAILURE(twelveTerritories());
    g_sandboxMode = false;
    // Goodwill 0: 4.75 times the base; 10000, the cap: a quarter.
    const struct {
        int16_t goodwill;
        double factor;
    } goodwill[] = {{0, 4.75}, {10000, 0.25}};
    for (const auto& g : goodwill) {
        setGoodwill(own, g.goodwill);
        const auto offers = territoryRightsOffers(own->id, 1);
        ASSERT_EQ(offers.size(), 2u);
        EXPECT_EQ(offers[0].right, 1) << "the track right's row sits at the bottom";
        EXPECT_EQ(offers[1].right, 0);
        for (const TerritoryOffer& o : offers) {
            EXPECT_EQ(o.price, territoryRightsPrice(own->id, 1, uint32_t(o.right)));
            EXPECT_EQ(o.price, uint32_t(std::lround((o.right ? 200000 : 100000) * g.factor))) << g.goodwill;
            EXPECT_EQ(o.text, 2459 + o.right);
        }
    }
    // Goodwill levels stop at the tenth word.
    EXPECT_NE(territoryRightsText(own->id, 1).find(getText(2498)), std::string::npos);
    // The bundle: one offer while nothing is held, none once any right is.
    ASSERT_EQ(territoryRightsOffers(own->id, 2).size(), 1u);
    EXPECT_EQ(territoryRightsOffers(own->id, 2)[0].text, 2349);
    own->territories[2].access = 2;
    EXPECT_TRUE(territoryRightsOffers(own->id, 2).empty());

    // The list's link opens the dialog with a buy button per offer; the train right's button buys it.
    static std::set<uint32_t> buttons;
    buttons.clear();
    g_engineHooks.idle = [] {
        if (Window* box = openMessageBox())
            for (uint32_t id = kFirstRightsButton; id < kFirstRightsButton + 4u; ++id)
                if (box->findControl(id)) buttons.insert(id);
        answerMessageBoxes();
    };
    Company::moveCash(own, kCashItem, 5e6);
    setCompanyBookTab(3, 0);
    draw();
    release(kLinkFirstTerritory + 1);
    EXPECT_TRUE(buttons.empty()) << "a bundle partly held offers nothing";
    release(kLinkFirstTerritory);
    EXPECT_EQ(rightsDialogTerritory(), 1u);
    EXPECT_EQ(buttons, (std::set<uint32_t>{kFirstRightsButton, kFirstRightsButton + 1u}));
    g_engineHooks.idle = answerMessageBoxes;
    UiEvent buy{};
    buy.type = EV_CONTROL_RELEASED;
    buy.p1 = kFirstRightsButton;
    handleTerritoryRightsDialog(nullptr, &buy);
    EXPECT_EQ(buy.type, EV_END_MODAL);
    pass(3);
    EXPECT_EQ(own->territories[1].access & 3, 1) << "command 42 granted the train right";
    EXPECT_EQ(territoryRightsOffers(own->id, 1).size(), 1u);
}

TEST_F(CompanyPages, CompanyListShowsLossesTurnsItsDecorationsAndOpensALiveBook) {
    openBook();
    Company* other = otherCompany();
    ASSERT_NE(other, nullptr);
    const uint32_t last = g_gameState.date.year - 1;
    const int32_t row = Company::historyRow(last);
    std::memset(own->ledgerHistory[row], 0, sizeof own->ledgerHistory[row]);
    own->ledgerHistory[row][kOverheadLine] = -7000.0;
    const CompanyListColumns columns = companyListColumns(int32_t(own->id));
    std::string loss;
    formatMoney(loss, 1, Company::ledgerLineForYear(own, last, kNetIncomeCode), 40);
    EXPECT_NE(columns.netIncome.find("{[HJR][C6]" + loss + "}"), std::string::npos) << columns.netIncome;
    EXPECT_NE(columns.liabilities.find(getText(2891)), std::string::npos);
    EXPECT_NE(columns.assets.find(getText(190)), std::string::npos);

    setScreenMode(kCompanyListScreen, 1);
    ASSERT_EQ(g_screenMode, kCompanyListScreen);
    draw();
    // The first decoration steps through frames 2 to 5 as the list moves down a row at a time.
    auto* first =
        dynamic_cast<PictureControl*>(screenWindow(kCompanyListScreen)->findControl(kCompanyListFirstDecor));
    ASSERT_NE(first, nullptr);
    for (int32_t n = 0; n < 6; ++n) {
        setCompanyListDecorFrames(n);
        EXPECT_EQ(first->image, 2 + n % 4) << n;
    }
    EXPECT_EQ(companyListDecorFrame(1, 3), 2);
    EXPECT_EQ(companyListDecorFrame(-1, 0), 5) << "a position before the top stays on the four frames";

    // A dissolved company still selected: the book opens on the first company in play.
    Company* gone = getRosterCompany(1);
    ASSERT_NE(gone, nullptr);
    g_shownCompanyId = int32_t(gone->id);
    gone->active = 0;
    UiEvent detail{};
    detail.type = EV_CONTROL_RELEASED;
    detail.p1 = kCompanyListDetail;
    companyListScreenHandler(&detail);
    EXPECT_EQ(g_screenMode, kCompanyDetailScreen);
    EXPECT_EQ(g_shownCompanyId, int32_t(getRosterCompany(0)->id));
    gone->active = 1;
}

TEST_F(CompanyPages, TheTerritoryKitMapHoldsTwelveTerritoriesTwoPartsAndTwoCompanies) {
    startUp();
    ASSERT_TRUE(startScenarioFromMap("KITTERR")) << g_worldFileError;
    EXPECT_EQ(countEnabledTerritories(), 12);
    int32_t parts = 0, single = 0;
    for (int32_t n = 1; nthTerritory(n); ++n) {
        const Territory* t = territoryById(nthTerritory(n));
        if (!t->topLevel) {
            ++parts;
            ASSERT_NE(territoryById(t->parent), nullptr);
            EXPECT_TRUE(territoryById(t->parent)->topLevel);
        }
        if (t->topLevel && t->sellsRightsSingly) ++single;
    }
    EXPECT_EQ(parts, 2);
    EXPECT_EQ(single, 6);
    ASSERT_EQ(getCompanyCount(), 2);
    // The start gives no company a right: every one is for sale.
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t n = 1; nthTerritory(n); ++n)
            EXPECT_EQ(getRosterCompany(c)->territories[nthTerritory(n)].access, 0) << c << " " << n;
}

} // namespace

namespace {

// What the mouse shows on the book's help line, moved there through the window manager as a player
// moves it: the territory under it on the map (none over water or off the map), and a link's help.
TEST_F(CompanyPages, TheHelpLineNamesTheTerritoryAndTheLinkUnderTheMouse) {
    openBook();
    ASSERT_NO_FATAL_FAILURE(twelveTerritories());
    setCompanyBookTab(3, 0);
    draw();
    Control* map = book()->findControl(kBookTerritoryMap);
    ASSERT_NE(map, nullptr);
    const auto* line = dynamic_cast<TextControl*>(book()->findControl(kCompanyDetailHelpLine));
    ASSERT_NE(line, nullptr);
    const int32_t mx = map->screenX(), my = map->screenY(), midY = my + map->rec.height / 2;
    const auto moveTo = [](int32_t x, int32_t y) {
        plat::postMessage({plat::WM_MOUSEMOVE, 0, plat::packPoint(x, y), -1});
        pass();
    };
    const struct { int32_t x, y; } points[] = {{mx + 1, midY}, {mx + map->rec.width - 2, midY}};
    for (const auto& p : points) {
        moveTo(p.x, p.y);
        const int32_t t = territoryUnderBookMap(p.x, p.y);
        ASSERT_GE(t, 1) << p.x;
        EXPECT_EQ(line->text, territoryById(uint32_t(t))->name) << p.x;
        EXPECT_EQ(map->helpTopic, "8 " + std::to_string(t));
    }
    // Off the map the map's own help goes; a link shows its help text.
    const Control* link = book()->findControl(kLinkFirstTerritory);
    ASSERT_NE(link, nullptr);
    moveTo(link->screenX() + link->rec.width / 2, link->screenY() + link->rec.height / 2);
    EXPECT_EQ(line->text, link->helpText);
    EXPECT_FALSE(link->helpText.empty());
}

} // namespace

// The switches and values the world keeps that no page edits, each set in a saved game: once that game
// is loaded, the page reading it shows otherwise; a game saved without it (0, as every older file
// holds) shows as before.
TEST_F(CompanyPages, SwitchesNoPageEditsComeBackWithTheirSavedGame) {
    openBook();
    ASSERT_TRUE(saveGame("PLAIN", false));
    const uint32_t company = own->id;
    const uint32_t territory = g_territoryTable->firstId();
    ASSERT_NE(territory, 0u);
    const std::string limitLine = getText(3322);
    const struct {
        const char* what;
        std::function<void()> set;
        std::function<std::string()> shown;
    } cases[] = {
        {"statistics hidden", [] { g_scenario.statisticsHidden = 1; },
         [] { return std::to_string(scenarioHidesStatistics()) + std::to_string(trainStatisticsHidden()); }},
        {"demand figures", [] { g_gameState.demandFigures = 1; },
         [] { return std::to_string(demandFiguresShown()); }},
        {"cargo forbidden", [] { g_scenario.cargoForbidden[0] = 1; },
         [] { return std::to_string(carKindOffered(0)); }},
        {"statistic scale", [] { g_gameState.statisticScale = 1; },
         [] { return std::to_string(statisticScale()); }},
        {"territory scores",
         [territory] {
             g_scenario.territoryScores[territory - 1][0] = 7;
             g_scenario.territoryScores[territory - 1][1] = 3;
         },
         [territory] {
             return std::to_string(territoryScore(getTerritory(territory), 0)) + "," +
                    std::to_string(territoryScore(getTerritory(territory), 1));
         }},
        {"track limit", [] { g_scenario.trackLimit = 1; },
         [company, limitLine] {
             const std::string text = overviewSummaryText(getCompany(company));
             return std::to_string(text.find(limitLine.substr(0, limitLine.find('%'))) != std::string::npos);
         }},
    };
    const std::string asToday[] = {"00", "0", "1", "0", "0,0", "0"};
    int i = 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(loadGame("PLAIN", 0)) << c.what;
        EXPECT_EQ(c.shown(), asToday[i++]) << c.what << ": a file without the byte";
        c.set();
        ASSERT_TRUE(saveGame("SET", false)) << c.what;
        ASSERT_TRUE(loadGame("PLAIN", 0)) << c.what;
        const std::string plain = c.shown();
        ASSERT_TRUE(loadGame("SET", 0)) << c.what;
        EXPECT_NE(c.shown(), plain) << c.what << ": the saved byte came back";
    }
}
