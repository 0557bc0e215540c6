// A territory set up in the map editor's territory box sells in play what the box put on sale: KITBENCH
// (one territory) turned into the map editor from the menu, a second territory added by a double click
// on the territory tool's last row and set up in its box by clicks and typing, the map saved, a new game
// on it chosen and started from the set-up screen, and the rights dialog opened from the company book's
// territory list.
#include "game/screens/control_census.h"
#include "game/screens/setup_chooser.h"

#include "app/game_files.h"
#include "detail_windows/territory_pages.h"
#include "engine/format.h"
#include "engine/language.h"
#include "railway/territory.h"

#include <map>
#include <set>
#include <string>

using namespace census;

namespace {

std::map<uint32_t, std::string> g_offers; // right -> the offer's words
std::set<uint32_t> g_buyButtons;          // right -> a BUY button
std::string g_dialogText;

class TerritoryBoxInPlay : public EditorControlCensus {};

TEST_F(TerritoryBoxInPlay, TheRightsDialogOffersWhatTheBoxPutOnSale) {
    ASSERT_EQ(countEnabledTerritories(), 1);
    ASSERT_TRUE(press(kTerritoryButton));
    const auto* list =
        dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(editor_census::kTerritoryList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rowCount(), 2) << "KITBENCH's territory and the row that adds one";
    using editor_census::clickStep;
    using editor_census::retyped;
    editor_census::g_steps = {
        clickStep(4408),         // the rights sold one by one: a row for each
        clickStep(4404),         // the train right not given at the start
        clickStep(4405),         // nor the track right
        clickStep(4425),         // the track right not for sale; the train right is, as a new one is
        retyped(4418, "100000"), // the train right's base price
        retyped(4432, "90"),     // goodwill 90 %
        clickStep(kBoxFirstButton),
    };
    const auto [rx, ry] = listRowCentre(*list, list->rowCount() - 1);
    postClick(rx, ry);
    postClick(rx, ry);
    pass(8);
    ASSERT_TRUE(editor_census::g_steps.empty() && !editor_census::g_missed)
        << "the box's steps not all taken";
    ASSERT_EQ(countEnabledTerritories(), 2);
    ASSERT_TRUE(saveMap("KITBENCH"));

    showStartScreen();
    pass();
    static bool chosen = false;
    chosen = false;
    g_engineHooks.idle = [] {
        if (!chosen && g_modalDepth > 0 && clickSetupChooserRow("KITBENCH")) chosen = true;
        boxes_census::drive();
    };
    click(770, 710); // single player
    click(620, 488); // a new game
    ASSERT_TRUE(press(kSetupChooseMap));
    ASSERT_TRUE(press(kSetupStart));
    pass(6);
    ASSERT_EQ(g_screenMode, kMainMapScreenMode);
    ASSERT_FALSE(g_mapEditorMode);
    const uint32_t own = localPlayerCompanyId();
    ASSERT_NE(own, 0u);
    ASSERT_EQ(countEnabledTerritories(), 2);

    // The added territory's row of the book's list opens its dialog; its offers are noted, then it is left.
    g_offers.clear();
    g_buyButtons.clear();
    g_dialogText.clear();
    boxes_census::g_steps = {boxes_census::note([] {
        Window* box = openMessageBox();
        if (!box || box != g_topWindow) return false;
        if (const auto* t = dynamic_cast<const TextControl*>(box->findControl(kBoxText)))
            g_dialogText = t->text;
        for (uint32_t r = 0; r < 4; ++r) {
            if (const auto* t = dynamic_cast<const TextControl*>(box->findControl(kFirstRightsOffer + r)))
                g_offers[r] = t->text;
            if (box->findControl(kFirstRightsButton + r)) g_buyButtons.insert(r);
        }
        return true;
    })};
    g_engineHooks.idle = boxes_census::drive;
    g_shownCompanyId = int32_t(own);
    setScreenMode(kCompanyDetailScreen, 1);
    pass();
    ASSERT_TRUE(press(kBookFirstTab + 3));
    ASSERT_TRUE(press(kLinkFirstTerritory + 1));
    EXPECT_TRUE(boxes_census::g_steps.empty() && !boxes_census::g_missed) << "the rights dialog never opened";
    EXPECT_EQ(rightsDialogTerritory(), nthEnabledTerritory(2));

    // Neither right held. Goodwill there: the territory's base 9000 x 2 - 5000 = 13000 with the company's
    // 5000, (13000 + 5000) / 2 = 9000, and the company's own 10 % more, 9900: the tenth level.
    ASSERT_EQ(getCompany(own)->effects.p[40], 10) << "the company's goodwill effect";
    const std::string missing = getText(453);
    for (int32_t label : {2452, 2453})
        EXPECT_NE(g_dialogText.find(formatMessage("{[HJL]%1:}{[HJR]%2}\n", getText(label), missing.c_str())),
                  std::string::npos)
            << label << ": " << g_dialogText;
    EXPECT_NE(g_dialogText.find(getText(2498)), std::string::npos) << g_dialogText;
    // The train right alone, at 100000 x (1.5 - 0.99)^2, rounded down to the thousand.
    EXPECT_EQ(g_buyButtons, std::set<uint32_t>{0});
    ASSERT_EQ(g_offers.size(), 1u);
    EXPECT_EQ(g_offers[0], formatMessage(getText(2459), bookMoney(2, 26000).c_str()));
}

} // namespace
