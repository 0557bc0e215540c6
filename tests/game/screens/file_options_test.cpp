// The file options window: the editor's maps, loading refused in a network game, a waiting campaign
// game, giving up a campaign scenario, restarting, and the window itself opened and answered.
#include "game/screens/file_screens_fixture.h"

#include "app/game_files.h"
#include "engine/font.h"
#include "mapview/build_panels.h"
#include "mapview/main_window_ids.h"
#include "screens/event_routing.h"
#include "screens/info_panel.h"
#include "screens/main_screen.h"
#include "screens/side_list.h"
#include "sim/calendar.h"
#include "ui/button.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <filesystem>
#include <map>

namespace {

std::vector<std::string> g_calls;

class FileOptionsTest : public FileScreensTest {
  protected:
    GameFileHooks saved{};
    void SetUp() override {
        FileScreensTest::SetUp();
        g_calls.clear();
        saved = g_gameFileHooks;
    }
    void TearDown() override {
        g_gameFileHooks = saved;
        g_mapEditorMode = false;
        g_netPlayerCount = 0;
        FileScreensTest::TearDown();
    }
    // The world-file operations recorded instead of run.
    static void record() {
        g_gameFileHooks.saveGame = [](const char* n, bool) {
            return g_calls.push_back("saveGame " + std::string(n)), true;
        };
        g_gameFileHooks.loadGame = [](const char* n, int32_t) {
            return g_calls.push_back("loadGame " + std::string(n)), true;
        };
        g_gameFileHooks.saveMap = [](const char* n) {
            return g_calls.push_back("saveMap " + std::string(n)), true;
        };
        g_gameFileHooks.loadMapForEdit = [](const char* n) {
            return g_calls.push_back("loadMapForEdit " + std::string(n)), true;
        };
        g_gameFileHooks.startScenarioFromMap = [](const char* n) {
            return g_calls.push_back("startScenarioFromMap " + std::string(n)), true;
        };
    }
    static void campaign(int32_t row, uint8_t result, uint8_t set) {
        g_scenario.previewKind = 1;
        g_gameOptions.v22 = row;
        g_gameOptions.bestResults[row] = result;
        g_gameOptions.campaignSet = set;
        g_gameOptions.campaignRunning = 1;
    }
};

// In the map editor the window's save button saves a map under the typed name, and its load button
// loads a map for editing; the game's own file operations run for the save.
TEST_F(FileOptionsTest, TheEditorSavesAndLoadsMaps) {
    ASSERT_TRUE(startScenarioFromMap("KITSMALL"));
    g_mapEditorMode = true;
    g_engineHooks.idle = scriptedPass;
    script({[] { release(kFileOptionsSave); }, [] { type("MYMAP"); }, [] { release(kChooserConfirm); }});
    openFileOptionsWindow();
    EXPECT_TRUE(plat::fileExists("maps\\MYMAP.MP2"));
    EXPECT_FALSE(plat::fileExists("games\\MYMAP.GM2"));

    record();
    script({[] { release(kFileOptionsLoad); },
            [] {
                selectRow(rowOf("MYMAP"));
                release(kChooserConfirm);
            }});
    openFileOptionsWindow();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"loadMapForEdit MYMAP"}));
}

// Loading is refused while others are in the network game; a campaign game that waits for its
// scenario to start goes to the campaign screen, one under way is loaded, and a ".GAM" is found.
TEST_F(FileOptionsTest, LoadingGoesByTheSeatsAndTheCampaignState) {
    record();
    g_netPlayerCount = 2;
    script({});
    runFileOption(kFileOptionsLoad);
    EXPECT_EQ(s_messages, (std::vector<std::string>{getText(2738)}));
    EXPECT_TRUE(g_calls.empty());
    g_netPlayerCount = 0;

    campaign(0, 0, 0);
    HeaderFile waiting, running;
    waiting.gameName = "Waiting";
    waiting.campaign = true;
    running.gameName = "Running";
    running.campaign = true;
    running.campaignRunning = 1;
    writeHeaderFile("games\\waiting.GM2", waiting);
    writeHeaderFile("games\\running.GAM", running);
    for (const char* file : {"waiting", "running"}) {
        SCOPED_TRACE(file);
        g_calls.clear();
        g_screenMode = kMainMapScreenMode;
        script({[=] {
            selectRow(rowOf(file));
            release(kChooserConfirm);
        }});
        runFileOption(kFileOptionsLoad);
        const bool waits = std::string(file) == "waiting";
        EXPECT_EQ(g_screenMode, waits ? 12 : kMainMapScreenMode);
        EXPECT_EQ(g_calls, waits ? std::vector<std::string>{} : std::vector<std::string>{"loadGame running"});
        EXPECT_EQ(+g_gameOptions.campaignRunning, waits ? 0 : 1) << "the header's options are taken";
    }
}

// Giving up saves the campaign game once, under the set's name and the scenario's two digits; the
// campaign screen follows both times.
TEST_F(FileOptionsTest, GivingUpTwiceSavesOnceAndReturnsToTheCampaignTwice) {
    record();
    const struct {
        int32_t row;
        uint8_t set;
        const char* saved;
    } cases[] = {{2, 0, "Campaign03"}, {9, 1, "CampaignB10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        g_calls.clear();
        campaign(c.row, 0, c.set);
        for (int time = 0; time < 2; ++time) {
            g_screenMode = kMainMapScreenMode;
            runFileOption(kFileOptionsRestart);
            EXPECT_EQ(g_screenMode, 12);
        }
        EXPECT_EQ(g_calls, (std::vector<std::string>{std::string("saveGame ") + c.saved}));
        EXPECT_EQ(g_gameOptions.bestResults[c.row], 4);
        EXPECT_EQ(+g_gameOptions.campaignRunning, 0);
        EXPECT_EQ(+g_gameOptions.campaignResult, 4);
    }
}

// Restarting needs one seat and a map name; otherwise the player is told why.
TEST_F(FileOptionsTest, RestartingNeedsOneSeatAndAMapName) {
    record();
    const struct {
        int32_t seats;
        const char* map;
        int text;
    } cases[] = {{1, "", 2746}, {2, "KITSMALL", 2745}, {1, "KITSMALL", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        g_calls.clear();
        s_messages.clear();
        g_netPlayerCount = c.seats;
        std::snprintf(g_scenario.mapName, sizeof g_scenario.mapName, "%s", c.map);
        runFileOption(kFileOptionsRestart);
        if (c.text) {
            EXPECT_EQ(s_messages, (std::vector<std::string>{getText(c.text)}));
            EXPECT_TRUE(g_calls.empty());
        } else {
            EXPECT_TRUE(s_messages.empty());
            EXPECT_EQ(g_calls, (std::vector<std::string>{"startScenarioFromMap KITSMALL"}));
        }
    }
}

// In a campaign game the window carries the campaign's captions, each whole on its button (measured in
// the button's font against the width inside its margins), before and after the scenario is decided;
// closing the window does nothing.
TEST_F(FileOptionsTest, ACampaignGameShowsTheCampaignCaptionsWhole) {
    record();
    campaign(0, 0, 0);
    for (const int32_t level : {0, 3}) {
        SCOPED_TRACE(level);
        g_gameState.scenarioResult = level;
        std::map<uint32_t, std::string> captions;
        std::vector<std::string> cut;
        script({[&] {
            for (const uint32_t id : {kFileOptionsLoad, kFileOptionsSave, kFileOptionsRestart}) {
                auto* b = g_topWindow ? dynamic_cast<ButtonControl*>(g_topWindow->findControl(id)) : nullptr;
                if (!b || !b->caption) continue;
                captions[id] = *b->caption;
                const int32_t w = b->captionWidth ? b->captionWidth : b->rec.width - 2 * b->marginX;
                const int32_t wide = Font::textWidth(static_cast<Font*>(b->font), b->caption->c_str());
                if (wide > w)
                    cut.push_back(*b->caption + ": " + std::to_string(wide) + " > " + std::to_string(w));
            }
            release(kFileOptionsClose);
        }});
        openFileOptionsWindow();
        EXPECT_EQ(captions[kFileOptionsLoad], getText(2739));
        EXPECT_EQ(captions[kFileOptionsSave], getText(2740));
        EXPECT_EQ(captions[kFileOptionsRestart], getText(level ? 2741 : 2743));
        EXPECT_EQ(cut, std::vector<std::string>{});
    }
    g_gameState.scenarioResult = 0;
    EXPECT_TRUE(g_calls.empty());
}

// A player on the main map saves through the toolbar's file button and the window's Save under a
// typed name, and Control+L brings that game back with its date; Control+S opens the save chooser.
TEST_F(FileOptionsTest, TheMainScreensFileButtonSavesAndControlLLoadsTheGame) {
    startKitMapFromSetUpScreen();
    auto send = [](uint32_t type, uint32_t p1, uint32_t p2 = 0, uint32_t p4 = 0) {
        UiEvent e{};
        e.type = type;
        e.p1 = p1;
        e.p2 = p2;
        e.p4 = p4;
        dispatchScreenEvent(&e);
    };
    script({[] { release(kFileOptionsSave); }, [] { type("MYLINE"); }, [] { release(kChooserConfirm); }});
    send(EV_CONTROL_RELEASED, kFileButton);
    ASSERT_TRUE(plat::fileExists("games\\MYLINE.GM2"));
    const uint32_t savedMinutes = g_gameState.minuteCounter;

    // Days go by before the load.
    for (int i = 0; i < 20000 && g_gameState.minuteCounter / kMinutesPerDay == savedMinutes / kMinutesPerDay;
         ++i) {
        plat::advanceFakeTime(10);
        runMainLoopPass();
    }
    ASSERT_NE(g_gameState.minuteCounter / kMinutesPerDay, savedMinutes / kMinutesPerDay);

    int32_t mode = -1;
    std::string listed;
    script({[&] {
        mode = g_fileChooser.mode;
        const int32_t row = fileChooserSelection();
        if (row >= 0) listed = fileChooserEntries()[size_t(row)].fileName;
        release(kChooserConfirm);
    }});
    send(EV_KEY_DOWN, 0, 'L', MOD_CTRL);
    EXPECT_EQ(mode, kChooseLoadGame);
    EXPECT_EQ(listed, "MYLINE");
    EXPECT_EQ(+g_gameState.minuteCounter, savedMinutes);

    script({[&] {
        mode = g_fileChooser.mode;
        release(kChooserCancel);
    }});
    send(EV_KEY_DOWN, 0, 'S', MOD_CTRL);
    EXPECT_EQ(mode, kChooseSaveGame);
}

// Restarting sets the main screen's panels as for a world just begun, whatever the player had open: the
// companies' tab, or the stations' tab when the map's scenario byte 34560 or its game-state word 14482
// (a company for the player at the start) is set; no build panel; the default info panel.
TEST_F(FileOptionsTest, RestartingSetsThePanelsAsForAWorldJustBegun) {
    startKitMapFromSetUpScreen();
    EXPECT_EQ(g_listPanelTab, kCompanyTab) << "a game just started from the set-up screen";
    auto send = [](uint32_t type, uint32_t p1) {
        UiEvent e{};
        e.type = type;
        e.p1 = p1;
        dispatchScreenEvent(&e);
    };
    const std::string map = std::string("maps\\") + g_scenario.mapName + ".MP2";
    const auto read = plat::readWholeFile(map);
    ASSERT_TRUE(read.has_value()) << map;
    const std::vector<uint8_t>& file = *read;
    const struct {
        const char* what;
        size_t at;
        int32_t tab;
    } cases[] = {{"as the kit writes it", 0, kCompanyTab},
                 {"scenario byte 34560 set", 34560, kStationTab},
                 {"game-state word 14482 set", 35412 + 14482, kStationTab}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> changed = file;
        if (c.at) changed[c.at] = 1;
        ASSERT_TRUE(plat::writeFile(map, changed.data(), changed.size()));
        send(EV_CONTROL_RELEASED, listTabControls(kTrainTab).button);
        send(EV_CONTROL_RELEASED, kTrackButton);
        pass();
        ASSERT_EQ(g_listPanelTab, kTrainTab);
        ASSERT_NE(buildPanelKind(), 0);
        script({[] { release(kFileOptionsRestart); }});
        send(EV_CONTROL_RELEASED, kFileButton);
        pass();
        EXPECT_EQ(g_listPanelTab, c.tab);
        EXPECT_EQ(buildPanelKind(), 0);
        EXPECT_EQ(g_infoPanel.shownMode, 0);
    }
}

// The window's tutorial button runs the tutorial's opening as the tutorial's own start does, with the
// game's tutorial flag raised.
TEST_F(FileOptionsTest, TheTutorialButtonMarksTheTutorialRunning) {
    startKitMapFromSetUpScreen();
    ASSERT_EQ(g_gameState.tutorial, 0);
    script({[] { release(kFileOptionsTutorial); }});
    UiEvent e{};
    e.type = EV_CONTROL_RELEASED;
    e.p1 = kFileButton;
    dispatchScreenEvent(&e);
    EXPECT_EQ(g_gameState.tutorial, 1);
}

// A save that cannot be written (its folder is a file here) tells the player that the game, or the map,
// was not saved, naming the file and why, whether the game is saved from the file button or a map from
// the editor with Control+S.
TEST_F(FileOptionsTest, AFailedSaveSaysSoWithTheReason) {
    startKitMapFromSetUpScreen();
    for (const bool editor : {false, true}) {
        const char* folder = editor ? "maps" : "games";
        std::filesystem::remove_all(plat::resolvePath(folder));
        ASSERT_TRUE(plat::writeFile(folder, "x", 1));
        g_mapEditorMode = editor;
        s_messages.clear();
        script({[] { release(kFileOptionsSave); }, [] { type("LOST"); }, [] { release(kChooserConfirm); }});
        if (editor) {
            script({[] { type("LOST"); }, [] { release(kChooserConfirm); }});
            UiEvent key{};
            key.type = EV_KEY_DOWN;
            key.p2 = 'S';
            key.p4 = MOD_CTRL;
            dispatchScreenEvent(&key);
        } else {
            UiEvent press{};
            press.type = EV_CONTROL_RELEASED;
            press.p1 = kFileButton;
            dispatchScreenEvent(&press);
        }
        ASSERT_EQ(s_messages.size(), 1u) << folder;
        const std::string notSaved = editor ? "The map was not saved (" : "The game was not saved (";
        EXPECT_EQ(s_messages[0].rfind(notSaved, 0), 0u) << s_messages[0];
        EXPECT_NE(s_messages[0].find(std::string(folder) + "\\LOST."), std::string::npos) << s_messages[0];
        EXPECT_GT(s_messages[0].size(), notSaved.size() + std::string("games\\LOST.GM2: ").size() + 8)
            << "and why";
        ASSERT_TRUE(plat::removeFile(folder));
    }
}

} // namespace
