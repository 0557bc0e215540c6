// The chairman's screen, the chairmen's list and the name and portrait dialog as a player meets them:
// KITBENCH started from the set-up screen and the screens opened through the screen switch.
#include "detail_windows/company_book.h"
#include "detail_windows/player_detail.h"
#include "detail_windows/player_edit_dialog.h"
#include "detail_windows/player_list.h"
#include "economy/economy_records.h"

#include "economy/economy_calls.h"
#include "economy/players.h"
#include "engine/options.h"
#include "game/detail_windows/box_driver.h"
#include "ui/list_box.h"
#include "ui/text_control.h"
#include "world/records/economy.h"

#include <cstring>
#include <string>

namespace {

using namespace box_driver;

// Checks the chairman's screen, the chairmen's list and the edit dialog, partly through pure
// helpers and partly on a running game. The driven tests share one pattern: start() opens the
// game, the test sets globals such as the shown player, the seat count or the rules, and then it
// opens a screen or dialog that reads them. Controls are looked up again after each change,
// because screens are reopened and pages turned between checks. Presses either go straight to the
// screen's handler through release() or are clicked at screen coordinates.
class PlayerScreens : public DrivenBoxTest {
  protected:
    void start() { ASSERT_NO_FATAL_FAILURE(openDriven()); }
    static Window* detail() { return screenWindow(kPlayerDetailScreen); }
    static void draw() {
        invalidateWholeScreen();
        updateScreen();
    }
    // Hands the handler a made-up release event and returns its answer. No mouse, hit test or
    // lookup of the control is involved, so an id can be pressed whether or not its control is on
    // the page in view.
    static uint32_t release(uint32_t id) {
        UiEvent e{};
        e.type = EV_CONTROL_RELEASED;
        e.p1 = id;
        return playerDetailScreenHandler(&e);
    }
    // Holdings of n shares in each of the first count roster companies, more in the earlier ones.
    void holdInFirst(Player* p, int32_t count) {
        // The assertion also ends the loop: if no company could be created, the count would never
        // reach its goal.
        while (getCompanyCount() < count)
            ASSERT_NE(createCompany(0, -1, nullptr, 500000), 0u);
        // With a count of 6 the holdings are 6000, 5000, 4000, 3000, 2000 and 1000, so no two tie
        // and the order by size is fixed. The index is the company's active slot, not its place in
        // the roster.
        for (int32_t n = 0; n < count; ++n)
            p->holdings[Company::activeSlot(getRosterCompany(n))] = 1000 * (count - n);
    }
};

TEST(PlayerPages, HoldingsRowsCurvesAndPortraitNames) {
    // A page holds 12 rows, starting from page 2: page 4 of 30 holdings runs from 24 to 29, cut
    // short by the last holding. A page with nothing to show has its last row before its first, as
    // 0 to -1 or 12 to 4, so a loop from first through last does not run.
    const struct {
        int32_t page, holdings, first, last;
    } rows[] = {{2, 30, 0, 11}, {3, 30, 12, 23}, {2, 0, 0, -1}, {2, 5, 0, 4}, {3, 5, 12, 4}, {4, 30, 24, 29}};
    for (const auto& r : rows) {
        const HoldingRows got = playerHoldingRows(r.page, r.holdings);
        EXPECT_EQ(got.first, r.first) << r.page << " " << r.holdings;
        EXPECT_EQ(got.last, r.last) << r.page << " " << r.holdings;
    }
    const auto& left = playerPageCurve(false);
    const auto& right = playerPageCurve(true);
    EXPECT_EQ(left[0], 1);
    EXPECT_EQ(left[123], 0);
    EXPECT_EQ(left[265], 7);
    EXPECT_EQ(left[292], 2);
    EXPECT_EQ(left[295], 0);
    EXPECT_EQ(right[0], 5);
    EXPECT_EQ(right[25], 10);
    EXPECT_EQ(right[69], 10);
    EXPECT_EQ(right[240], 0);
    EXPECT_EQ(right[292], 3);
    EXPECT_EQ(right[295], 0);
    EXPECT_EQ(bigPortraitName(7), "bigp07.imb");
    EXPECT_EQ(bigPortraitName(12), "bigp12.imb");
    // Portraits run from 1 to 40 and wrap at both ends; true steps forward, false back.
    EXPECT_EQ(steppedPortrait(1, false), 40);
    EXPECT_EQ(steppedPortrait(40, true), 1);
    EXPECT_EQ(steppedPortrait(17, true), 18);
}

TEST_F(PlayerScreens, TheScreenShowsTheChairmanTurnsItsPagesAndStepsThroughActivePlayers) {
    start();
    // Portrait and shown player are set before the screen opens, since opening it must already
    // load the big picture checked below.
    me->portrait = 7;
    g_shownPlayerId = int32_t(me->id);
    setScreenMode(kPlayerDetailScreen, 1);
    ASSERT_EQ(g_screenMode, kPlayerDetailScreen);
    ASSERT_NE(detail(), nullptr);
    ASSERT_NE(g_playerDetail.bigPortrait, nullptr) << bigPortraitName(me->portrait);
    draw();
    // One seat, the local player shown: the name and portrait link; outside the editor no cash edit.
    EXPECT_NE(detail()->findControl(kLinkEditPlayer), nullptr);
    EXPECT_EQ(detail()->findControl(kLinkPlayerCash), nullptr);
    EXPECT_NE(detail()->findControl(kLinkPlayerNextPages), nullptr);
    release(kLinkPlayerNextPages);
    // Pages turn by the pair, so the left page goes from 0 to 2 and back.
    EXPECT_EQ(g_playerDetail.leftPage, 2);
    draw();
    EXPECT_NE(detail()->findControl(kLinkPlayerPreviousPages), nullptr);
    release(kLinkPlayerPreviousPages);
    EXPECT_EQ(g_playerDetail.leftPage, 0);

    // Two seats: neither the dialog nor the cash edit is offered, even in the editor.
    g_netPlayerCount = 2;
    g_mapEditorMode = true;
    // Turning forward and back ends on the same pages, but the links looked up next come from
    // pages turned under the new seat count and editor mode.
    release(kLinkPlayerNextPages);
    release(kLinkPlayerPreviousPages);
    draw();
    EXPECT_EQ(detail()->findControl(kLinkEditPlayer), nullptr);
    EXPECT_EQ(detail()->findControl(kLinkPlayerCash), nullptr);
    // The editor stays on while the seats go back to single play, so the cash link's return shows
    // that the seat count alone had withheld it.
    g_netPlayerCount = 0;
    release(kLinkPlayerNextPages);
    release(kLinkPlayerPreviousPages);
    draw();
    EXPECT_NE(detail()->findControl(kLinkPlayerCash), nullptr);
    g_mapEditorMode = false;

    // Next and previous pass over retired players and wrap; alone, the chairman stays.
    std::vector<Player*> others;
    for (int32_t n = 0; Player* p = getRosterPlayer(n); ++n)
        if (p != me) others.push_back(p);
    ASSERT_FALSE(others.empty());
    // With everyone else retired, a step in either direction must come round to the same chairman.
    for (Player* p : others)
        p->active = 0;
    release(kNextPlayerButton);
    EXPECT_EQ(g_shownPlayerId, int32_t(+me->id));
    release(kPreviousPlayerButton);
    EXPECT_EQ(g_shownPlayerId, int32_t(+me->id));
    // With two active players, one step reaches the other and the next wraps back.
    others.front()->active = 1;
    release(kNextPlayerButton);
    EXPECT_EQ(g_shownPlayerId, int32_t(others.front()->id));
    release(kNextPlayerButton);
    EXPECT_EQ(g_shownPlayerId, int32_t(+me->id));
    EXPECT_EQ(release(kPlayerMainMapButton), 0u);
    EXPECT_EQ(g_screenMode, kMainMapScreenMode);
    // Leaving the screen must also let go of the big portrait.
    EXPECT_EQ(g_playerDetail.bigPortrait, nullptr);
}

// The chairman screen's buttons clicked as a player does: each leads to its screen, or refuses with its
// message while its rule or the chairman's company says no, and then stays.
TEST_F(PlayerScreens, TheButtonsLeadToTheirScreensOrSayWhyNot) {
    start();
    struct Case {
        uint32_t button;
        bool seated, trading;
        int32_t mode, refusal; // the screen reached, or the refusal's text on the chairman's screen
    };
    // Where a button can refuse, its two rows differ in one flag only: trading for the stock
    // button, the seat for stations and trains.
    const Case cases[] = {
        {kPlayerCompanyButton, false, false, kCompanyDetailScreen, 0},
        {kPlayerChairmanCompanyButton, false, false, kCompanyDetailScreen, 0},
        {kPlayerStockButton, false, true, kStockScreen, 0},
        {kPlayerStockButton, false, false, kPlayerDetailScreen, 23},
        {kPlayerStationButton, true, false, kStationDetailScreen, 0},
        {kPlayerStationButton, false, false, kPlayerDetailScreen, 348},
        {kPlayerTrainButton, true, false, kTrainDetailScreen, 0},
        {kPlayerTrainButton, false, false, kPlayerDetailScreen, 349},
    };
    // Fetched once before the loop, because the rows take the player's control of this company
    // away and give it back.
    Company* company = getCurrentCompany();
    ASSERT_NE(company, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << (c.seated ? ", seated" : "")
                                        << (c.trading ? ", trading" : ""));
        if (c.seated)
            Company::setControllingPlayer(company, uint32_t(g_localPlayerId));
        else
            Company::dropControllingPlayer(company, uint32_t(g_localPlayerId));
        ASSERT_EQ(localPlayerCompanyId() != 0, c.seated);
        g_gameState.rules[kSellSharesRule] = g_gameState.rules[kBuySharesRule] = c.trading ? 1 : 0;
        // Cleared so that no row inherits a station or train selected by an earlier one.
        g_selectedStationId = g_selectedTrainId = 0;
        g_shownPlayerId = int32_t(me->id);
        setScreenMode(kPlayerDetailScreen, 1);
        ASSERT_EQ(g_screenMode, kPlayerDetailScreen);
        const Control* button = detail()->findControl(c.button);
        ASSERT_NE(button, nullptr);
        // Emptied after the screen has opened, so only messages caused by the click are compared.
        g_boxTexts.clear();
        click(button->screenX() + button->rec.width / 2, button->screenY() + button->rec.height / 2);
        EXPECT_EQ(g_screenMode, c.mode);
        if (c.refusal) {
            EXPECT_EQ(g_boxTexts, std::vector<std::string>{getText(c.refusal)});
        } else {
            EXPECT_TRUE(g_boxTexts.empty()) << testing::PrintToString(g_boxTexts);
        }
    }
}

TEST_F(PlayerScreens, TheListShowsEveryChairmanAndHisFourLargestHoldings) {
    start();
    // Six holdings are more than the four lines allowed: the first line must name the 6000 holding
    // and the last the 3000 one, while 2000 and 1000 drop out.
    holdInFirst(me, 6);
    const std::vector<std::string> lines = playerListHoldingLines(int32_t(me->id));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find(getRosterCompany(0)->name), std::string::npos) << lines[0];
    EXPECT_NE(lines[3].find(getRosterCompany(3)->name), std::string::npos) << lines[3];
    g_shownPlayerId = int32_t(me->id);
    setScreenMode(kPlayerListScreen, 1);
    // The cast gives null for a missing control as well as for one of another kind, so one
    // assertion covers both.
    auto* list = dynamic_cast<ListBoxControl*>(screenWindow(kPlayerListScreen)->findControl(kPlayerListRows));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(int32_t(list->rowDataWords.size()), getPlayerCount());
    EXPECT_EQ(list->rowData(list->selectedRow), int32_t(+me->id));
    draw();
    choosePlayerListRow(-4);
    EXPECT_EQ(g_shownPlayerId, 0);
}

TEST_F(PlayerScreens, TheDialogStoresOnOkOnlyAndTheDefaultsPersist) {
    start();
    // Copied into a string, so the later comparison is not made against the record's own buffer.
    const std::string name = me->name;
    const uint8_t portrait = me->portrait;
    // The callback works on the open dialog, and its result decides how the box closes: false
    // leaves it without storing, true accepts it.
    g_inBox = [](Window* box) {
        typeInto(box, kPlayerNameField, "Someone Else");
        push(EV_CONTROL_RELEASED, kNextPortraitButton);
        return false;
    };
    EXPECT_EQ(loadPlayerEditFields(+me->id), 0u);
    EXPECT_EQ(std::string(me->name), name);
    EXPECT_EQ(me->portrait, portrait);

    // Starting at 1 makes the Previous button wrap to 40.
    g_options->portrait = 1;
    g_inBox = [](Window* box) {
        typeInto(box, kPlayerNameField, "Ada Stephenson");
        typeInto(box, kPlayerBiographyField, "Builds bridges.");
        push(EV_CONTROL_RELEASED, kPreviousPortraitButton);
        return true;
    };
    // Id 0 edits the defaults kept in the options instead of a player's record.
    EXPECT_EQ(loadPlayerEditFields(0), 1u);
    EXPECT_STREQ(g_options->playerName, "Ada Stephenson");
    EXPECT_EQ(g_options->portrait, 40);
    // The name is wiped from memory so that it can only reappear by being loaded again.
    std::memset(g_options->playerName, 0, sizeof g_options->playerName);
    loadOptionsFileWithDefaults();
    EXPECT_STREQ(g_options->playerName, "Ada Stephenson");
    EXPECT_STREQ(g_options->text161, "Builds bridges.");
    EXPECT_EQ(g_options->portrait, 40);
}

} // namespace
