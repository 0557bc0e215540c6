// The controls the other census tables left: the size dialog's second slider, the purchase proposal's
// target list and price slider, the manager dialog's second candidate, the found-company window's sliders,
// the territory rights' BUY buttons on the territory world and the chairman's cash link in the map editor,
// each reached as a player reaches it and clicked where it is drawn.
#include "economy/economy_records.h"
#include "game/screens/control_census.h"
#include "game/screens/setup_chooser.h"

#include "detail_windows/company_dialogs.h"
#include "detail_windows/company_proposals.h"
#include "detail_windows/found_company.h"
#include "detail_windows/territory_pages.h"
#include "economy/found_company_commands.h"
#include "economy/territory_rights.h"
#include "railway/territory.h"
#include "world/map_grid.h"

using namespace census;

namespace {

std::string textOf(uint32_t id) {
    const auto* t = g_topWindow ? dynamic_cast<const TextControl*>(g_topWindow->findControl(id)) : nullptr;
    return t ? t->text : std::string();
}
boxes_census::Step noteText(uint32_t id, std::string& into) {
    return boxes_census::note([id, &into] {
        into = textOf(id);
        return !into.empty();
    });
}

bool boxSaid(int32_t text) {
    const std::string words = getText(text);
    return std::any_of(g_boxTexts.begin(), g_boxTexts.end(),
                       [&](const std::string& t) { return t.compare(0, words.size(), words) == 0; });
}

// A slider clicked in its trough at a fraction of its width: the thumb stands at the middle at first,
// where a click at the centre would take it and leave it there.
boxes_census::Step tapAt(uint32_t id, double fraction) {
    return [id, fraction] {
        Control* c = g_topWindow ? g_topWindow->findControl(id) : nullptr;
        if (!c || !c->isShown() || !c->isActive()) return false;
        postClick(c->screenX() + int32_t(c->rec.width * fraction), c->screenY() + c->rec.height / 2);
        boxes_census::g_clicked.insert(id);
        return true;
    };
}

// The book's tabs and pages turned by their buttons until the link is drawn, then the link pressed.
void pressBookLink(uint32_t link) {
    auto shown = [link] {
        const Control* c = findControlInAnyWindow(link);
        return c && c->isShown();
    };
    for (int32_t tab = 0; tab < kBookTabs && !shown(); ++tab) {
        if (Control* t = findControlInAnyWindow(kBookFirstTab + uint32_t(tab)))
            postClick(t->screenX() + t->rec.width / 2, t->screenY() + t->rec.height / 2);
        for (int i = 0; i < 3; ++i)
            runMainLoopPass();
        for (int page = 0; page < 6 && !shown(); ++page) {
            const int32_t before = g_companyBook.page;
            Control* next = findControlInAnyWindow(kBookNextPages);
            if (!next || !next->isShown()) break;
            postClick(next->screenX() + next->rec.width / 2, next->screenY() + next->rec.height / 2);
            for (int i = 0; i < 3; ++i)
                runMainLoopPass();
            if (g_companyBook.page == before) break;
        }
    }
    ASSERT_TRUE(shown()) << "no page of the book shows link " << link;
    Control* c = findControlInAnyWindow(link);
    postClick(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
}

} // namespace

// The random map's second size: a click in its slider's trough moves its figure, and the new map is
// that high.
TEST_F(TipBoxesControlCensus, TheTwoValueDialogsSecondSliderAnswersAClick) {
    using namespace boxes_census;
    startAtSetUpScreen();
    g_engineHooks.idle = drive;
    g_options->hintsOn = 0;
    constexpr uint32_t kSecondSizeBar = 35002, kSecondSizeFigure = 35004;
    ASSERT_TRUE(press(kSetupEditor));
    std::string sizes[2];
    g_missed = false;
    g_ready = boxWith(kSecondSizeBar);
    g_steps = {noteText(kSecondSizeFigure, sizes[0]), tap(kSecondSizeBar),
               noteText(kSecondSizeFigure, sizes[1]), tap(kBoxFirstButton)};
    EXPECT_TRUE(press(kSetupRandomMap));
    EXPECT_TRUE(stepsTaken(50)) << "the two-value dialog or its second slider was never reached";
    EXPECT_NE(sizes[0], sizes[1]) << "the slider's click moved no figure";
    EXPECT_EQ(std::to_string(g_mapHeight), sizes[1]);
    std::printf("control census (more: two values): %zu controls pressed\n", g_clicked.size());
}

TEST_F(BoxesControlCensus, TheBooksProposalAndManagerDialogsAnswerClicks) {
    using namespace boxes_census;
    int32_t manager = -1, target = 0;
    std::string summary[3];
    const std::vector<BoxCase> cases = {
        {"manager box: hire the second",
         [&, open = bookLink(kLinkManager)] {
             manager = own()->managerCandidates[1];
             open();
         },
         {tap(kManagerHireFirst + 1)},
         [&] { return manager >= 0 && (own()->manager == manager || said(293)); }},
        // The second company in the list chosen, the price raised a page by a click in the slider's
        // trough, the offer made: it goes out at that price or the box says it is too dear.
        {"purchase proposal: a target, a price",
         [&, open = bookLink(kLinkProposal)] {
             target = 0;
             open();
         },
         {noteText(kProposalSummary, summary[0]), clickRow(kProposalTargetList, 1), note([&] {
              const auto* l =
                  dynamic_cast<const ListBoxControl*>(g_topWindow->findControl(kProposalTargetList));
              target = l ? l->rowData(1) : 0;
              return target > 0;
          }),
          noteText(kProposalSummary, summary[1]), tap(kProposalPriceSlider),
          noteText(kProposalSummary, summary[2]), tap(kBoxFirstButton)},
         [&] {
             bool proposed = false;
             for (uint32_t id = g_companyProposalTable->firstId(); id;
                  id = g_companyProposalTable->nextId(id))
                 proposed = proposed || (getCompanyProposal(id)->proposing == uint32_t(g_currentCompanyId) &&
                                         getCompanyProposal(id)->target == uint32_t(target));
             return summary[1] != summary[0] && summary[2] != summary[1] &&
                    (proposed || said(kProposalTooDearText));
         }},
    };
    const int pressed = runBoxes(cases);
    std::printf("control census (more: book dialogs): %d controls pressed (%zu inside the windows)\n",
                pressed, g_clicked.size());
}

// A chairman who resigns his chair founds a company of his own from the company tab's last row, below
// the four in view, once the game's clock has run the two years the rules ask since his last founding:
// each slider of the found-company window takes a click in its trough and moves its amount; OK founds
// the company.
TEST_F(BoxesControlCensus, AChairmanWhoResignedFoundsACompanyFromTheCompanyTab) {
    using namespace boxes_census;
    const uint32_t chaired = uint32_t(g_currentCompanyId);
    int32_t companies = 0;
    std::string amounts[4];
    const std::vector<BoxCase> cases = {
        {"resign as chairman",
         bookLink(kLinkResign),
         {tap(kBoxFirstButton)},
         [&] { return getCompany(chaired)->controllingPlayer != uint32_t(g_localPlayerId); }},
        {"found a company",
         [&] {
             // Two years after the company he founded at the start, as the rules ask, on the map's screen,
             // where the clock runs.
             screen(kMainMapScreen);
             runClock([] { return foundingRefusal(getLocalPlayer()) == 0; });
             companies = getCompanyCount();
             screen(kMainMapScreen);
             ASSERT_TRUE(press(kCompanyTabButton));
             const auto* list = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(kCompanyList));
             ASSERT_NE(list, nullptr);
             const int32_t row = list->findRow(kFoundCompanyRow);
             ASSERT_GE(row, 0) << "the tab offers no founding row";
             scrollToRow(kCompanyList, row);
             const auto [x, y] = listRowCentre(*list, row);
             postClick(x, y);
             postClick(x, y);
         },
         {noteText(kInvestmentAmount, amounts[0]), tapAt(kInvestmentSlider, 0.9),
          noteText(kInvestmentAmount, amounts[1]), noteText(kOutsideAmount, amounts[2]),
          tapAt(kOutsideSlider, 0.1), noteText(kOutsideAmount, amounts[3]), tap(kBoxFirstButton)},
         [&] {
             pass(3);
             return amounts[0] != amounts[1] && amounts[2] != amounts[3] &&
                    getCompanyCount() == companies + 1;
         },
         nullptr,
         boxWith(kInvestmentSlider)},
    };
    const int pressed = runBoxes(cases);
    std::printf("control census (more: found company): %d controls pressed (%zu inside the windows)\n",
                pressed, g_clicked.size());
}

// KITTERR, the kit's territory world, chosen on the set-up screen as a player chooses it: the company
// book's territory row opens the rights dialog, whose BUY buys the right or says it is too dear.
TEST_F(TipBoxesControlCensus, TheTerritoryRightsButtonsAnswerClicks) {
    using namespace boxes_census;
    startAtSetUpScreen();
    static bool chosen = false;
    chosen = false;
    g_engineHooks.idle = [] {
        if (!chosen && g_modalDepth > 0 && clickSetupChooserRow("KITTERR")) chosen = true;
        drive();
    };
    g_options->hintsOn = 0;
    g_options->tipsOn = 0;
    click(770, 710); // single player
    click(620, 488); // a new game
    ASSERT_TRUE(press(kSetupChooseMap));
    ASSERT_EQ(std::string(g_gameSetup.name), "KITTERR");
    EXPECT_TRUE(press(kSetupStart));
    pass(6);
    ASSERT_EQ(g_screenMode, kMainMapScreenMode);
    g_engineHooks.idle = drive;
    const uint32_t own = localPlayerCompanyId();
    ASSERT_NE(own, 0u);
    g_shownCompanyId = int32_t(own);
    setScreenMode(kCompanyDetailScreen, 1);
    pass();
    const uint32_t territory = nthEnabledTerritory(1);
    const uint8_t access = getCompany(own)->territories[territory].access;
    g_missed = false;
    g_steps = {[] {
        for (uint32_t id = kFirstRightsButton; id < kFirstRightsButton + 4u; ++id)
            if (clickIn(g_topWindow, id)) return true;
        return false;
    }};
    ASSERT_NO_FATAL_FAILURE(pressBookLink(kLinkFirstTerritory));
    EXPECT_TRUE(stepsTaken(100)) << "the rights dialog or its BUY was never reached";
    pass(3);
    EXPECT_TRUE(getCompany(own)->territories[territory].access != access || boxSaid(kRightsTooDearText));
    std::printf("control census (more: territory rights): %zu controls pressed\n", g_clicked.size());
}

// The chairman's cash, laid as a link on his screen in the map editor: a figure typed into its box
// becomes his cash.
TEST_F(EditorControlCensus, ThePlayerScreensCashLinkAnswersAClick) {
    const Player* p = getLocalPlayer();
    ASSERT_NE(p, nullptr);
    const double before = p->cash;
    g_shownPlayerId = int32_t(p->id);
    setScreenMode(kPlayerDetailScreen, 1);
    pass();
    editor_census::g_steps = {editor_census::typedInto(kBoxEditField, "12345")};
    ASSERT_TRUE(press(kLinkPlayerCash)) << "no pointer reaches the cash link";
    for (int i = 0; i < 200 && !editor_census::g_steps.empty(); ++i) {
        plat::advanceFakeTime(100);
        pass(1);
    }
    pass(3);
    EXPECT_FALSE(editor_census::g_missed);
    // The figure typed follows the one the field shows: the cash is whatever the two make, not the old.
    EXPECT_NE(getLocalPlayer()->cash, before);
    std::printf("control census (more: editor cash): 1 controls pressed\n");
}
