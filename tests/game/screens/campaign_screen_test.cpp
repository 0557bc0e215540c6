// The campaign screen on the program's own paths: entered from the set-up screen's campaign entry or
// as a loaded campaign game enters it, its panels and view by the campaign's progress, the scroll that
// rebuilds the panels' controls, the double click that starts a scenario, the narrator's videos, the
// glass panes kept in the options block, and maps that cannot be read.
#include "game/screens/main_screen_fixture.h"

#include "screens/campaign_ids.h"
#include "screens/campaign_screen.h"
#include "screens/file_options.h"
#include "screens/video_window.h"
#include "ui/check_box.h"
#include "ui/picture.h"
#include "world/world_file_services.h"

#include <array>
#include <functional>

namespace {

class CampaignTest : public MainScreenTest {
  protected:
    static inline std::function<void()> s_onPass;
    void SetUp() override {
        MainScreenTest::SetUp();
        startAtSetUpScreen();
        g_options->hintsOn = 0;
        s_onPass = nullptr;
        // The clock moves only where a test moves it: the double click is timed to the millisecond.
        g_engineHooks.idle = [] {
            keepUiAlive();
            if (s_onPass) s_onPass();
        };
    }
    void TearDown() override {
        g_engineHooks.idle = keepUiAlive;
        s_onPass = nullptr;
        MainScreenTest::TearDown();
    }
    // As a loaded campaign game enters the screen: the options block as the file held it.
    static void enter(uint8_t set, int32_t lastRow, bool quiet = true) {
        if (g_screenMode == kCampaignScreen) setScreenMode(kGameSetupScreen, 1);
        resetGameOptions(0, set);
        g_gameOptions.v22 = lastRow;
        g_gameOptions.quietCampaign = quiet ? 1 : 0;
        setScreenMode(kCampaignScreen, 1);
        ASSERT_EQ(g_screenMode, kCampaignScreen);
    }
    static Control* control(uint32_t id) {
        Window* w = screenWindow(kCampaignScreen);
        return w ? w->findControl(id) : nullptr;
    }
    static void key(uint32_t code) {
        UiEvent e{};
        e.type = EV_KEY_DOWN;
        e.p2 = e.p3 = code;
        pushInputEvent(e);
        pass(1);
    }
    // Row r's zone of panel 0, on the screen as the view stands.
    static void clickRow(int32_t r) {
        const Control* zone = control(kCampaignRowZone + uint32_t(r));
        ASSERT_NE(zone, nullptr);
        click(zone->rec.x + 20, zone->rec.y + 10);
    }
};

// The set-up screen's campaign button, the set (its emblem shown) and the first entry open the screen
// on set 0 at the campaign's start.
TEST_F(CampaignTest, TheSetUpScreensCampaignEntryOpensTheScreen) {
    click(674, 710); // campaign
    const auto emblem = [] {
        const auto* p =
            dynamic_cast<const PictureControl*>(screenWindow(kGameSetupScreen)->findControl(3293));
        return p ? int(p->image) : -1;
    };
    click(620, 127); // the other set
    EXPECT_EQ(emblem(), 21);
    click(770, 127); // the first set
    EXPECT_EQ(emblem(), 22);
    click(130, 127); // its first entry
    ASSERT_EQ(g_screenMode, kCampaignScreen);
    EXPECT_EQ(int(g_gameOptions.campaignSet), 0);
    EXPECT_EQ(int(g_gameOptions.campaignDifficulty), 0);
    EXPECT_EQ(int(g_gameOptions.v22), -1);
    EXPECT_EQ(campaignScroll(), 0);
    EXPECT_EQ(campaignShownRow(0), 0);
    EXPECT_TRUE(campaignPanelHasHeader(0));
    const auto* year = dynamic_cast<const TextControl*>(control(kCampaignYear));
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(year->text, "1830");
    // Escape leaves to the start screen.
    key(27);
    EXPECT_EQ(g_screenMode, kGameSetupScreen);
}

// The row started last decides the rows shown and the view; set 2 holds one panel of three rows; the
// layout variant follows the set.
TEST_F(CampaignTest, TheProgressDecidesTheRowsShownAndTheView) {
    struct Case {
        uint8_t set;
        int32_t lastRow, scroll;
        std::array<int32_t, 3> rows;
        int32_t panelX; // the first panel in view's strip origin
        uint32_t panel;
    } cases[] = {
        {0, -1, 0, {0, 6, 12}, 309, 0},      {0, 10, 1024, {5, 11, 12}, 1290, 1},
        {0, 11, 2047, {5, 11, 12}, 2329, 2}, {2, 5, 0, {2, -1, -1}, 309, 0},
        {1, 4, 0, {5, 6, 12}, 85, 0},        {3, 17, 0, {5, -1, -1}, 85, 0},
    };
    for (const Case& c : cases) {
        enter(c.set, c.lastRow);
        EXPECT_EQ(campaignScroll(), c.scroll) << int(c.set) << " " << c.lastRow;
        for (int32_t p = 0; p < 3; ++p)
            EXPECT_EQ(campaignShownRow(p), c.rows[size_t(p)])
                << int(c.set) << " " << c.lastRow << " panel " << p;
        const Control* preview = control(kCampaignPreview + c.panel);
        ASSERT_NE(preview, nullptr) << int(c.set) << " " << c.lastRow;
        EXPECT_EQ(preview->rec.x, c.panelX + 14 - c.scroll);
        // The glass stands over the panels in the first look only.
        EXPECT_EQ(control(kCampaignGlass + c.panel) != nullptr, c.set == 0 || c.set == 2);
    }
}

// A step moves the view 128 pixels within 0 to 2047 and rebuilds the panels' controls: those out of
// view go, the panes come at 1051; sets 2 and 3 do not scroll.
TEST_F(CampaignTest, ScrollingRebuildsThePanelsInView) {
    enter(0, -1);
    EXPECT_NE(control(kCampaignPreview), nullptr);
    EXPECT_EQ(control(kCampaignPreview + 2), nullptr);
    EXPECT_EQ(control(kCampaignPaneZone), nullptr);
    for (int i = 0; i < 9; ++i)
        key(39);
    EXPECT_EQ(campaignScroll(), 1152);
    EXPECT_EQ(control(kCampaignPreview), nullptr) << "panel 0 left the view";
    ASSERT_NE(control(kCampaignPreview + 1), nullptr);
    EXPECT_EQ(control(kCampaignPreview + 1)->rec.x, 1290 + 14 - 1152);
    EXPECT_NE(control(kCampaignPaneZone + 14), nullptr);
    for (int i = 0; i < 20; ++i)
        key(39);
    EXPECT_EQ(campaignScroll(), 2047);
    for (int i = 0; i < 20; ++i)
        key(37);
    EXPECT_EQ(campaignScroll(), 0);
    EXPECT_NE(control(kCampaignPreview), nullptr);

    enter(2, -1);
    key(39);
    EXPECT_EQ(campaignScroll(), 0);
}

// Two clicks on the shown row start its scenario when they come within 400 ms: 450 ms apart they only
// show it again, 350 ms apart the game starts on the row's map as a campaign game.
TEST_F(CampaignTest, ADoubleClickWithin400MsStartsTheScenario) {
    enter(0, -1);
    clickRow(0);
    plat::advanceFakeTime(450);
    clickRow(0);
    EXPECT_EQ(g_screenMode, kCampaignScreen);
    plat::advanceFakeTime(350);
    clickRow(0);
    ASSERT_EQ(g_screenMode, kMainMapScreen);
    EXPECT_EQ(int(g_gameOptions.v22), 0);
    EXPECT_EQ(int(g_gameOptions.campaignRunning), 1);
    EXPECT_EQ(int(g_scenario.previewKind), 1);
    EXPECT_STREQ(g_scenario.name, "Chapter 1: The Iron Road");
    EXPECT_EQ(g_gameSetup.difficulty & 0xD2, 0x12) << "bits 1 and 4 set, never the sandbox's bit 6";
}

// The narrator greets after 1200 ms when no scenario was started (video 32 in set 0); with the quiet
// flag nothing plays at all, however long the player idles.
TEST_F(CampaignTest, TheQuietFlagSilencesTheNarrator) {
    static int32_t firstVideo;
    static bool anyVideo;
    for (bool quiet : {false, true}) {
        firstVideo = -1;
        anyVideo = false;
        s_onPass = [] {
            plat::advanceFakeTime(100);
            if (currentVideoEntry() > 0) {
                anyVideo = true;
                if (firstVideo < 0) firstVideo = currentVideoEntry();
            }
        };
        enter(0, -1, quiet);
        for (int i = 0; i < (quiet ? 600 : 20) && !anyVideo; ++i)
            pass(1);
        s_onPass = nullptr;
        if (quiet) {
            EXPECT_FALSE(anyVideo);
        } else {
            EXPECT_EQ(firstVideo, 32);
        }
        stopVideo();
    }
}

// A broken pane is the options block's: it shows again on the next visit, and a saved game keeps it.
TEST_F(CampaignTest, ABrokenPaneSurvivesAVisitAndASavedGame) {
    enter(0, -1);
    for (int i = 0; i < 9; ++i)
        key(39);
    const Control* zone = control(kCampaignPaneZone + 1);
    ASSERT_NE(zone, nullptr);
    EXPECT_FALSE(control(kCampaignPanePicture + 1)->isShown());
    click(zone->rec.x + 20, zone->rec.y + 30);
    EXPECT_EQ(int(g_gameOptions.brokenPanes[1]), 1);
    EXPECT_TRUE(control(kCampaignPanePicture + 1)->isShown());

    key(27);
    ASSERT_EQ(g_screenMode, kGameSetupScreen);
    setScreenMode(kCampaignScreen, 1);
    for (int i = 0; i < 9; ++i)
        key(39);
    ASSERT_NE(control(kCampaignPanePicture + 1), nullptr);
    EXPECT_TRUE(control(kCampaignPanePicture + 1)->isShown());
    EXPECT_FALSE(control(kCampaignPanePicture + 2)->isShown());

    // Started, saved, and loaded again over cleared options.
    for (int i = 0; i < 20; ++i)
        key(37);
    const Control* start = control(kCampaignStartZone);
    ASSERT_NE(start, nullptr);
    click(start->rec.x + 100, start->rec.y + 20);
    ASSERT_EQ(g_screenMode, kMainMapScreen);
    ASSERT_TRUE(g_gameFileHooks.saveGame("PANES", false));
    resetGameOptions(0, 0);
    ASSERT_TRUE(g_gameFileHooks.loadGame("PANES", 0));
    EXPECT_EQ(int(g_gameOptions.brokenPanes[1]), 1);
    EXPECT_EQ(int(g_gameOptions.v22), 0);
}

// A map that cannot be read leaves its panel without preview header or year; the screen goes on.
TEST_F(CampaignTest, AnUnreadableMapLeavesItsPanelEmpty) {
    ASSERT_TRUE(plat::writeFile("maps\\#07BIR~1.MAP", "\x28\x23\0\0abc", 7));
    enter(0, -1);
    EXPECT_TRUE(campaignPanelHasHeader(0));
    EXPECT_EQ(campaignShownRow(1), 6);
    EXPECT_FALSE(campaignPanelHasHeader(1));
    // Still in view once scrolled to, drawn without a preview.
    for (int i = 0; i < 8; ++i)
        key(39);
    const auto* year = dynamic_cast<const TextControl*>(control(kCampaignYear + 1));
    ASSERT_NE(year, nullptr);
    EXPECT_TRUE(year->text.empty() || year->text == " ");
    EXPECT_EQ(g_screenMode, kCampaignScreen);
}

// A best result from a file above 4 counts as none.
TEST_F(CampaignTest, ABestResultAbove4CountsAsNone) {
    const std::pair<uint8_t, int32_t> cases[] = {{0, 0}, {1, 1}, {3, 3}, {4, 4}, {5, 0}, {255, 0}};
    for (auto [stored, read] : cases) {
        g_gameOptions.bestResults[2] = stored;
        EXPECT_EQ(campaignBestResult(2), read) << int(stored);
    }
}

} // namespace
