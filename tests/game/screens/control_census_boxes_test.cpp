// The boxes and small windows a running game opens (the newspaper, the question of a train row's
// DELETE, the engine choice behind REPLACE, the station's build-and-buy window, the company book's
// dialogs, the new-engine notice, the tip of the day), each reached as a player reaches it and its
// controls clicked where they are drawn, one at a time inside the window's own loop; the effect of each
// is checked after. A control no click can work is listed with its reason.
#include "game/screens/control_census.h"

#include "detail_windows/build_buy.h"
#include "detail_windows/company_dialogs.h"
#include "detail_windows/company_proposals.h"
#include "detail_windows/found_company.h"
#include "detail_windows/high_scores.h"
#include "economy/event_effects.h"
#include "detail_windows/territory_pages.h"
#include "detail_windows/train_buy.h"
#include "detail_windows/train_row.h"
#include "economy/news.h"
#include "economy/territory_rights.h"
#include "railway/territory.h"
#include "screens/newspaper.h"
#include "ui/layouts/paper.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/tables/fixed_tables.h"

using namespace census;

namespace boxes_census {

// A step posts one click (or a click and a typed line) in the window on top; false: nothing to click.
using Step = std::function<bool()>;
std::vector<Step> g_steps;
std::function<bool()> g_ready; // the steps wait until the window they are for is on top
bool g_missed = false;
std::set<uint32_t> g_clicked;
int g_idle = 0;

bool clickIn(Window* w, uint32_t id) {
    Control* c = w ? w->findControl(id) : nullptr;
    if (!c || !c->isShown() || !c->isActive()) return false;
    postClick(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
    g_clicked.insert(id);
    return true;
}
Step tap(uint32_t id) {
    return [id] { return clickIn(g_topWindow, id); };
}
// A row of a list in the window on top; a second click on it within 700 ms (the next step) activates it.
Step clickRow(uint32_t list, std::function<int32_t()> row) {
    return [list, row] {
        const auto* l = g_topWindow ? dynamic_cast<const ListBoxControl*>(g_topWindow->findControl(list)) : nullptr;
        const int32_t r = row();
        if (!l || !l->isShown() || r < 0 || l->rowCount() <= r) return false;
        const auto [x, y] = listRowCentre(*l, r);
        postClick(x, y);
        g_clicked.insert(list);
        return true;
    };
}
Step clickRow(uint32_t list, int32_t row) {
    return clickRow(list, [row] { return row; });
}
// The field clicked and the line typed into it at once: the field's edit takes keys in a loop of its own.
Step typed(uint32_t field, const std::string& line) {
    return [field, line] {
        if (!clickIn(g_topWindow, field)) return false;
        typeLine(line);
        return true;
    };
}
// Something noted or checked between two clicks.
Step note(std::function<bool()> f) {
    return [f] {
        g_idle = 50; // no click posted: the next step follows at once
        return f();
    };
}

// Whatever window is still up once the steps are done (or one missed) is left as a player leaves it.
void leaveTop() {
    Window* w = g_topWindow;
    if (w && w == openMessageBox() && w->findControl(kBoxEditField)) return pressKey(plat::VK_RETURN);
    for (uint32_t id : {uint32_t(kBoxSingleButton), uint32_t(kBoxSecondButton), uint32_t(kBuyCancel), uint32_t(kBuildBuyCancel),
                        uint32_t(kPaperClose), uint32_t(kWinLoseDone)})
        if (clickIn(w, id)) return;
    pressKey(plat::VK_ESCAPE);
}

void drive() {
    plat::advanceFakeTime(10);
    keepUiAlive();
    static const Window* boxSeen = nullptr;
    if (Window* box = openMessageBox(); box && box != boxSeen) {
        boxSeen = box;
        const auto* text = dynamic_cast<const TextControl*>(box->findControl(kBoxText));
        g_boxTexts.push_back(text ? text->text : "");
    }
    if (g_modalDepth == 0 || !g_topWindow) {
        g_idle = 0;
        return;
    }
    if (++g_idle <= 50) return;
    g_idle = 0;
    if (g_steps.empty() || (g_ready && !g_ready())) return leaveTop();
    const Step step = g_steps.front();
    g_steps.erase(g_steps.begin());
    if (!step()) {
        g_missed = true;
        g_steps.clear();
        leaveTop();
    }
}

} // namespace boxes_census

class BoxesControlCensus : public ControlCensus {
  protected:
    struct BoxCase {
        const char* where;
        std::function<void()> bring;       // opens the window as a player opens it
        std::vector<boxes_census::Step> steps; // taken inside it
        std::function<bool()> effect;
        const char* exempt = nullptr;      // reached only by a key or by code: why
        std::function<bool()> ready{};     // the window the steps are for is on top
    };
    void SetUp() override {
        ControlCensus::SetUp();
        g_engineHooks.idle = boxes_census::drive;
    }
    void TearDown() override {
        boxes_census::g_steps.clear();
        boxes_census::g_ready = nullptr;
        boxes_census::g_clicked.clear();
        ControlCensus::TearDown();
    }
    int runBoxes(const std::vector<BoxCase>& cases) {
        using namespace boxes_census;
        int run = 0;
        for (const BoxCase& c : cases) {
            if (c.exempt) {
                std::printf("control census (in-game boxes): exempt: %s: %s\n", c.where, c.exempt);
                continue;
            }
            SCOPED_TRACE(c.where);
            g_boxTexts.clear();
            g_missed = false;
            g_steps = c.steps;
            g_ready = c.ready;
            g_idle = 0;
            c.bring();
            pass(6);
            g_ready = nullptr;
            EXPECT_FALSE(g_missed) << "a click in the window reached nothing";
            EXPECT_TRUE(g_steps.empty()) << g_steps.size() << " clicks never made";
            g_steps.clear();
            EXPECT_TRUE(c.effect()) << "the clicks did nothing";
            ++run;
        }
        return run;
    }
    // The company book's link: each tab and its pages turned by their buttons until the link is there.
    std::function<void()> bookLink(uint32_t link) {
        return [this, link] {
            screen(kCompanyDetailScreen);
            auto shown = [link] {
                const Control* c = findControlInAnyWindow(link);
                return c && c->isShown();
            };
            for (int32_t tab = 0; tab < kBookTabs && !shown(); ++tab) {
                press(kBookFirstTab + uint32_t(tab));
                for (int page = 0; page < 6 && !shown(); ++page) {
                    const int32_t before = g_companyBook.page;
                    if (!press(kBookNextPages) || g_companyBook.page == before) break;
                }
            }
            ASSERT_TRUE(shown()) << "no page of the book shows link " << link;
            EXPECT_TRUE(press(link));
        };
    }
    // The game at its fastest, as the player's keys set it, run by the main loop's clock until the
    // condition holds (and the windows it brought are gone).
    static void runClock(const std::function<bool()>& until) {
        for (int i = 0; i < 10; ++i)
            pressKey(plat::VK_ADD);
        pass(12);
        bool met = false;
        for (int i = 0; i < 400 && !(met && g_modalDepth == 0 && boxes_census::g_steps.empty()); ++i) {
            plat::advanceFakeTime(1000);
            pass(1);
            met = met || until();
        }
        EXPECT_TRUE(met) << "the clock never brought it";
    }
    static int32_t liveTrains() {
        int32_t n = 0;
        for (uint32_t id = 1; id < g_trainTable->capacity; ++id)
            n += isLiveRecord(g_trainTable, id) && getTrain(id)->owner == g_currentCompanyId ? 1 : 0;
        return n;
    }
    static int32_t firstListTrain() {
        const auto* l = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(kTrainRows));
        return l && l->rowCount() > 0 ? l->rowData(l->topRow) : 0;
    }
    static uint32_t leadCarType(int32_t trainId) {
        const Train* t = liveTrainById(trainId);
        return t && isLiveRecord(g_trainUnitTable, t->firstUnit) ? getTrainCar(t->firstUnit)->carType : ~0u;
    }
    static Company* own() {
        return getCompany(uint32_t(g_currentCompanyId));
    }
};

TEST_F(BoxesControlCensus, EveryBoxControlAnswersAClick) {
    using namespace boxes_census;
    int32_t trains = 0, listTrain = 0, leadCar = 0, engine = -1, checkRow = -1, listRow = 0;
    std::vector<int32_t> classes;
    auto noteClass = note([&] {
        classes.push_back(trainBuyCarClass());
        return true;
    });
    auto noteEngine = note([&] {
        engine = g_buySelectedEngine;
        return engine >= 0;
    });
    auto onTrainList = [&] {
        screen(kTrainListScreen);
        trains = liveTrains();
        listTrain = firstListTrain();
    };
    // The first improvement the station is offered that changes no building (a building wants room).
    auto offeredRow = [&] {
        const Station* s = getStation(uint32_t(station));
        for (int32_t r : offeredImprovementRows(s))
            if (r != 1 && r != 2) return r;
        return -1;
    };
    auto improved = [&] { return checkRow >= 0 && (getStation(uint32_t(station))->improvements & (1u << checkRow)); };
    float dividend = 0;
    std::vector<float> dividends;
    auto noteDividend = note([&] {
        dividends.push_back(g_companyDialogs.workingDividend);
        return true;
    });
    uint32_t logo = 0;
    std::string name;
    int32_t manager = -1, shownPlayer = 0;
    uint32_t failedAt = 0;
    int32_t companies = 0;
    const std::vector<BoxCase> cases = {
        // The train list's first row: its statistics go a year back and return, DELETE asks first.
        {"train list: a year further back", [&] { onTrainList(); EXPECT_TRUE(press(kYearFurtherBack)); }, {},
         [] { return g_trainStatsYearOffset == 1; }},
        {"train list: a year towards now", [&] { EXPECT_TRUE(press(kYearTowardsNow)); }, {},
         [] { return g_trainStatsYearOffset == 0; }},
        {"train list: DELETE answered No", [&] { onTrainList(); EXPECT_TRUE(press(kRowDeleteBase)); },
         {tap(kBoxSecondButton)},
         [&] { return said(356) && liveTrains() == trains && liveTrainById(listTrain); }},
        // REPLACE opens the engine choice: the car class is stepped up and down, then Cancel keeps the engine.
        {"train list: REPLACE, classes, Cancel",
         [&] {
             onTrainList();
             classes.clear();
             leadCar = int32_t(leadCarType(listTrain));
             EXPECT_TRUE(press(kRowReplaceBase));
         },
         {noteClass, tap(kBuyClassUp), noteClass, tap(kBuyClassDown), noteClass, tap(kBuyCancel)},
         [&] {
             return classes.size() == 3 && classes[1] == std::min(classes[0] + 5, 100) && classes[2] == classes[0] &&
                    !trainBuyWindow() && int32_t(leadCarType(listTrain)) == leadCar;
         }},
        // A row chosen and BUY: the train's new engine is the row's.
        {"train list: REPLACE, a row, BUY",
         [&] {
             onTrainList();
             engine = -1;
             EXPECT_TRUE(press(kRowReplaceBase));
         },
         {clickRow(kBuyEngineList, 0), noteEngine, tap(kBuyButton)},
         [&] {
             return engine >= 0 && !trainBuyWindow() &&
                    leadCarType(listTrain) == uint32_t(g_engineTypes[size_t(engine)].engineCarRow);
         }},
        // The train screen's row: REPLACE's list answers a double click on a row, DELETE asks.
        {"train screen: REPLACE, a row double-clicked",
         [&] {
             screen(kTrainDetailScreen);
             engine = -1;
             EXPECT_TRUE(press(kRowReplaceBase));
         },
         {clickRow(kBuyEngineList, 1), noteEngine, clickRow(kBuyEngineList, 1)},
         [&] {
             return engine >= 0 && !trainBuyWindow() &&
                    leadCarType(g_selectedTrainId) == uint32_t(g_engineTypes[size_t(engine)].engineCarRow);
         }},
        {"train screen: DELETE answered No",
         [&] {
             screen(kTrainDetailScreen);
             trains = liveTrains();
             EXPECT_TRUE(press(kRowDeleteBase));
         },
         {tap(kBoxSecondButton)}, [&] { return said(356) && liveTrains() == trains; }},
        {"train list: DELETE answered Yes", [&] { onTrainList(); EXPECT_TRUE(press(kRowDeleteBase)); },
         {tap(kBoxFirstButton)}, [&] { return liveTrains() == trains - 1 && !liveTrainById(listTrain); }},
        // The chairman's screen: the chairmen stepped through, the book's pages turned, his own dialog left.
        {"player screen: next chairman",
         [&] {
             screen(kPlayerDetailScreen);
             shownPlayer = g_shownPlayerId;
             EXPECT_TRUE(press(kNextPlayerButton));
         },
         {}, [&] { return g_shownPlayerId != shownPlayer && g_shownPlayerId > 0; }},
        {"player screen: previous chairman", [&] { EXPECT_TRUE(press(kPreviousPlayerButton)); }, {},
         [&] { return g_shownPlayerId == shownPlayer; }},
        {"player screen: next pages", [&] { EXPECT_TRUE(press(kLinkPlayerNextPages)); }, {},
         [] { return g_playerDetail.leftPage == 2; }},
        {"player screen: previous pages", [&] { EXPECT_TRUE(press(kLinkPlayerPreviousPages)); }, {},
         [] { return g_playerDetail.leftPage == 0; }},
        {"player screen: edit, Cancel", [&] { EXPECT_TRUE(press(kLinkEditPlayer)); }, {tap(kBoxSecondButton)},
         [] { return g_boxTexts.size() == 1 && !openMessageBox(); }},
        {"player screen: cash", nullptr, {}, nullptr,
         "the cash link is laid only in the map editor and sandbox play (the editor's census)"},
        // The station's build-and-buy window: a row's check box ticks it, Cancel buys nothing; ticked and
        // BUY buys it; a double click on a row buys the row.
        {"build and buy: a check box, Cancel",
         [&] {
             screen(kStationDetailScreen);
             checkRow = offeredRow();
             ASSERT_GE(checkRow, 0);
             EXPECT_TRUE(press(kStationBuy));
         },
         {[&] { return clickIn(g_topWindow, uint32_t(kBuildBuyFirstCheck + checkRow)); },
          note([&] { return g_buildBuyTicked[checkRow]; }), tap(kBuildBuyCancel)},
         [&] { return !improved() && g_buildBuyChoice == 0; }},
        {"build and buy: a check box, BUY",
         [&] {
             screen(kStationDetailScreen);
             checkRow = offeredRow();
             ASSERT_GE(checkRow, 0);
             EXPECT_TRUE(press(kStationBuy));
         },
         {[&] { return clickIn(g_topWindow, uint32_t(kBuildBuyFirstCheck + checkRow)); }, tap(kBuildBuyBuy)},
         improved},
        {"build and buy: a row double-clicked",
         [&] {
             screen(kStationDetailScreen);
             checkRow = offeredRow();
             const std::vector<int32_t> rows = offeredImprovementRows(getStation(uint32_t(station)));
             listRow = int32_t(std::find(rows.begin(), rows.end(), checkRow) - rows.begin());
             EXPECT_TRUE(press(kStationBuy));
         },
         {clickRow(kBuildBuyList, [&] { return listRow; }), note([&] { return g_buildBuyPreview == checkRow; }),
          clickRow(kBuildBuyList, [&] { return listRow; })},
         improved},
        // The company book's dialogs: the dividend stepped up and down, then OK sets it.
        {"dividend box",
         [&, open = bookLink(kLinkDividend)] {
             dividends.clear();
             dividend = own()->dividendPerShare;
             open();
         },
         {noteDividend, tap(kDividendUp), noteDividend, tap(kDividendUp), noteDividend, tap(kDividendDown),
          noteDividend, tap(kBoxSingleButton)},
         [&] {
             return dividends.size() == 4 && dividends[1] > dividends[0] && dividends[2] > dividends[1] &&
                    dividends[3] < dividends[2] && own()->dividendPerShare == dividends[3] &&
                    dividends[3] != dividend;
         }},
        {"manager box: hire",
         [&, open = bookLink(kLinkManager)] {
             manager = own()->managerCandidates[0];
             open();
         },
         {tap(kManagerHireFirst)}, [&] { return manager >= 0 && own()->manager == manager; }},
        // The rename window: the logo stepped on, back and on again, a name typed, OK.
        {"rename window",
         [&, open = bookLink(kLinkRename)] {
             logo = own()->logo;
             name = own()->name;
             open();
         },
         {tap(kNextLogoButton), tap(kPreviousLogoButton), tap(kNextLogoButton), typed(kCompanyNameField, "KDX"),
          tap(kBoxFirstButton)},
         [&] {
             const std::string now = own()->name;
             return own()->logo != logo && now != name && now.size() >= 3 &&
                    now.compare(now.size() - 3, 3, "kdx") == 0;
         }},
        // The merger proposal's accept: the offer goes out, or the box says it is beyond the company's cash.
        {"merger proposal: accept",
         [&, open = bookLink(kLinkProposal)] {
             failedAt = own()->lastFailedMergerTime;
             companies = getCompanyCount();
             open();
         },
         {tap(kBoxFirstButton)},
         [&] {
             bool proposed = false;
             for (uint32_t id = g_companyProposalTable->firstId(); id; id = g_companyProposalTable->nextId(id))
                 proposed = proposed || getCompanyProposal(id)->proposing == uint32_t(g_currentCompanyId);
             return said(kProposalTooDearText) || proposed || own()->lastFailedMergerTime != failedAt ||
                    getCompanyCount() < companies;
         }},
        {"territory rights: BUY", nullptr, {}, nullptr,
         "KITBENCH's territories sell no rights (the kit's territory world does): no BUY button is laid"},
        // June brings the notices of the engines on offer not yet announced: the first box's OK closes it
        // (the others are left the same way).
        {"new-engine box",
         [&] {
             screen(kMainMapScreen);
             runClock([] { return g_gameState.date.month >= 6; });
         },
         {tap(kBoxSingleButton)}, [] { return said(409) || std::any_of(g_boxTexts.begin(), g_boxTexts.end(), [](const std::string& t) { return t.find(getText(409)) != std::string::npos; }); },
         nullptr,
         [] {
             const auto* t = openMessageBox() ? dynamic_cast<const TextControl*>(openMessageBox()->findControl(kBoxText))
                                              : nullptr;
             return t && t->text.find(getText(409)) != std::string::npos;
         }},
        // A news year's paper, brought by the clock in February of 1880: OLDER and NEWER say there is
        // none, CLOSE closes it.
        {"newspaper",
         [&] {
             screen(kMainMapScreen);
             setGameDate(GameDate{1880, 1, 28, 20, 0}, 20 * 60);
             runClock([] { return g_gameState.date.year == 1880 && g_gameState.date.month >= 2; });
         },
         {tap(kPaperOlder), tap(kBoxSingleButton), tap(kPaperNewer), tap(kBoxSingleButton), tap(kPaperClose)},
         [] { return said(384) && said(385) && !newspaperWindow() && findNewestNewsItem() != 0 && !g_gameState.unreadNews; },
         nullptr, [] { return newspaperWindow() != nullptr; }},
        {"arrival box", nullptr, {}, nullptr,
         "a record delivery's box names the train in its field and has no button: Enter alone answers it"},
    };
    const int pressed = runBoxes(cases);
    std::printf("control census (in-game boxes): %d controls pressed (%zu inside the windows)\n", pressed,
                g_clicked.size());
}

// The hint and the tip of the day, each met where a player meets it: the first hint on the set-up
// screen once it has stood idle, the tip as the first game opens. The hint's check box turns hints
// off; the tip's NEXT shows the next tip, its check box turns tips off, OK closes it.
class TipBoxesControlCensus : public ControlCensusBase {
  protected:
    void TearDown() override {
        boxes_census::g_steps.clear();
        boxes_census::g_ready = nullptr;
        boxes_census::g_clicked.clear();
        ControlCensusBase::TearDown();
    }
    static std::function<bool()> boxWith(uint32_t id) {
        return [id] { return openMessageBox() && g_topWindow == openMessageBox() && openMessageBox()->findControl(id); };
    }
    static bool stepsTaken(int32_t passes) {
        for (int32_t i = 0; i < passes && !boxes_census::g_steps.empty(); ++i) {
            plat::advanceFakeTime(100);
            pass(1);
        }
        pass(3);
        return boxes_census::g_steps.empty() && !boxes_census::g_missed;
    }
};

TEST_F(TipBoxesControlCensus, TheHintBoxAnswersClicks) {
    using namespace boxes_census;
    constexpr uint32_t kHintsBox = 128;
    startAtSetUpScreen();
    g_engineHooks.idle = drive;
    // Hints on, as a first start leaves them.
    ASSERT_TRUE(g_options && g_options->hintsOn);
    g_missed = false;
    g_ready = boxWith(kHintsBox);
    g_steps = {tap(kHintsBox), tap(kBoxSingleButton)};
    EXPECT_TRUE(stepsTaken(200)) << "the hint's box or a control of it was never reached";
    EXPECT_EQ(+g_options->hintsOn, 0u);
    EXPECT_FALSE(openMessageBox());
    std::printf("control census (in-game boxes: hint): %zu controls pressed\n", g_clicked.size());
    EXPECT_EQ(g_clicked.size(), 2u);
}

// One tip or hint a run: the player's hints off and tips on, as the options window sets them.
TEST_F(TipBoxesControlCensus, TheTipBoxAnswersClicks) {
    using namespace boxes_census;
    constexpr uint32_t kTipsBox = 127;
    startAtSetUpScreen();
    g_engineHooks.idle = drive;
    g_options->hintsOn = 0;
    g_options->tipsOn = 1;
    g_missed = false;
    uint32_t counters[2] = {};
    g_ready = boxWith(kTipsBox);
    g_steps = {note([&] {
                   counters[0] = g_options->tipCounter;
                   return true;
               }),
               tap(kBoxSecondButton),
               note([&] {
                   counters[1] = g_options->tipCounter;
                   return true;
               }),
               tap(kTipsBox), tap(kBoxFirstButton)};
    startKitMapFromSetUpScreen();
    EXPECT_TRUE(stepsTaken(200)) << "the tip's box or a control of it was never reached";
    EXPECT_EQ(counters[1], counters[0] + 1) << "NEXT showed no other tip";
    EXPECT_EQ(+g_options->tipsOn, 0u);
    EXPECT_FALSE(openMessageBox());
    std::printf("control census (in-game boxes: tip): %zu controls pressed\n", g_clicked.size());
    EXPECT_EQ(g_clicked.size(), 3u);
}

// The random map's two sizes on the set-up screen: a click in the first slider's trough moves it and
// its figure, and the first button makes a map of that width.
TEST_F(TipBoxesControlCensus, TheTwoValueDialogAnswersClicks) {
    using namespace boxes_census;
    startAtSetUpScreen();
    g_engineHooks.idle = drive;
    g_options->hintsOn = 0;
    constexpr uint32_t kFirstSizeBar = 35001, kFirstSizeFigure = 35003;
    ASSERT_TRUE(press(kSetupEditor));
    std::string sizes[2];
    auto figure = [] {
        const auto* t =
            g_topWindow ? dynamic_cast<const TextControl*>(g_topWindow->findControl(kFirstSizeFigure)) : nullptr;
        return t ? t->text : std::string();
    };
    g_missed = false;
    g_ready = boxWith(kFirstSizeBar);
    g_steps = {note([&] {
                   sizes[0] = figure();
                   return true;
               }),
               tap(kFirstSizeBar),
               note([&] {
                   sizes[1] = figure();
                   return true;
               }),
               tap(kBoxFirstButton)};
    EXPECT_TRUE(press(kSetupRandomMap));
    EXPECT_TRUE(stepsTaken(50)) << "the two-value dialog or a control of it was never reached";
    EXPECT_FALSE(sizes[1].empty());
    EXPECT_NE(sizes[0], sizes[1]) << "the slider's click moved no figure";
    EXPECT_EQ(std::to_string(g_mapWidth), sizes[1]);
    std::printf("control census (in-game boxes: two values): %zu controls pressed\n", g_clicked.size());
}
