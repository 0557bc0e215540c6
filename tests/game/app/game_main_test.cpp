/*
 * Runs the game's start, main loop and shutdown inside the test process and checks the globals,
 * hooks, message boxes and log they leave behind. Command line and options are read first, then
 * initGame brings the layers up, posted messages and fake time drive runMainLoopPass, and
 * shutdownGame takes everything down again. Starts are counted, so each initGame needs its own
 * shutdownGame before the game is really released. The state is global and outlives a step, which
 * is why tests that loop over cases reset or set it again for each one.
 */
#include "app/game_files.h"
#include "engine/alloc_tracker.h"
#include "engine/bitmap.h"
#include "engine/hooks.h"
#include "engine/input_queue.h"
#include "engine/language.h"
#include "engine/pcx.h"
#include "engine/settings.h"
#include "engine/ui_settings.h"
#include "game/game_fixture.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_camera.h"
#include "mapview/map_view.h"
#include "platform/dev_menu.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "platform/window.h"
#include "railway/cargo_types.h"
#include "railway/train_incidents.h"
#include "screens/info_panel.h"
#include "screens/message_box.h"
#include "screens/message_box_ids.h"
#include "ui/control.h"
#include "ui/control_texts.h"
#include "ui/cursor.h"
#include "ui/map_section.h"
#include "ui/map_section_hooks.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "world/core_commands.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/view_marks.h"
#include "world/world_file.h"
#include "world/world_tables.h"
#include <cstdlib>

#include <string>

namespace {

// One command line with its outcome: use800 is what readCommandLineSwitches returns, the other
// three are globals it leaves set. "/A7 /D9" gives autoNet 7 and logLevel 9, while "/Ax /D" has no
// digits and leaves both at 0.
struct SwitchCase {
    std::string commandLine;
    bool use800;
    uint32_t autoNet;
    int32_t logLevel;
    uint32_t noWreck;
};

TEST_F(GameMainTest, SwitchesAreReadInEitherCaseAndOnlyWithinSixtyCharacters) {
    // Filler without a slash, so it adds no switch itself and just moves the real one towards the
    // end of the copy: after 56 characters "/D2" takes places 57 to 59.
    const std::string pad(56, 'x');
    const SwitchCase cases[] = {
        {"/8", true, 0, 0, 0},
        {"/a3 /d2", false, 3, 2, 0},
        {"/A7 /D9", false, 7, 9, 0},
        {"/NoWreck", false, 0, 0, 1},
        {"/nowreckage", false, 0, 0, 1},
        {"/nowrec", false, 0, 0, 0},
        {"/Ax /D", false, 0, 0, 0},
        {"nowreck 8 A3", false, 0, 0, 0},
        {pad + "/D2", false, 0, 2, 0},      // the digit is the 59th character
        {pad + "/8/D2", true, 0, 0, 0},     // "/D2" starts at the 59th: the digit is cut off
        {pad + "/nowreck", false, 0, 0, 0}, // only "/nowr" is kept
    };
    for (const SwitchCase& c : cases) {
        // The switches live in globals; without the reset a value from one case could pass for the
        // result of the next.
        resetGameMainState();
        g_logLevel = 0;
        copyCommandLine(c.commandLine.c_str());
        EXPECT_LE(std::string(g_commandLine).size(), kCommandLineCopy);
        EXPECT_EQ(readCommandLineSwitches(), c.use800) << c.commandLine;
        EXPECT_EQ(g_autoNetStart, c.autoNet) << c.commandLine;
        EXPECT_EQ(g_logLevel, c.logLevel) << c.commandLine;
        EXPECT_EQ(g_noWreck, c.noWreck) << c.commandLine;
    }
}

// Each round plays two runs: one with the switch, which must force the flag to 1 and the mode to
// 2, and one without it. When the player had not chosen 800x600 the second run goes back to flag 0
// and mode 1; when he had, both stay as he set them.
TEST_F(GameMainTest, The800x600SwitchLastsOneRunUnlessThePlayerChoseIt) {
    loadOptionsFileWithDefaults();
    initEngineSettings();
    struct Run {
        bool playerFlag;
        bool secondFlag;
        uint32_t secondMode;
    };
    for (const Run& r : {Run{false, false, 1}, Run{true, true, 2}}) {
        g_options->use800x600 = r.playerFlag;
        g_options->use800x600FromCommandLine = 0;
        g_engineSettings->displayMode = r.playerFlag ? 2 : 1;
        apply800x600Switch(true);
        EXPECT_EQ(g_options->use800x600, 1);
        EXPECT_EQ(g_engineSettings->displayMode, 2u);
        apply800x600Switch(false);
        EXPECT_EQ(g_options->use800x600, r.secondFlag ? 1 : 0);
        EXPECT_EQ(g_engineSettings->displayMode, r.secondMode);
        EXPECT_EQ(g_options->use800x600FromCommandLine, 0);
    }
}

TEST_F(GameMainTest, LanguageIsDetectedFromTwoTextsLaterTestsWinning) {
    struct Case {
        const char* t28;
        const char* t67;
        int32_t language;
    };
    // "Echec" alone gives 2 and "neues" alone gives 1, so the fourth case matches both and must
    // end as 1. In the last case "Fracaso" wins over the text 67 beside it in the same way and
    // gives 4.
    const Case cases[] = {
        {"Bankruptcy", "A new industry", 0}, {"ECHEC du president", "x", 2}, {"x", "Un neues Werk", 1},
        {"Echec", "Ein neues Werk", 1},      {"Il Fallimento", "x", 3},      {"Fracaso", "ce nouveau", 4},
    };
    for (const Case& c : cases) {
        std::string lng = std::string("28 \"") + c.t28 + "\"\n67 \"" + c.t67 + "\"\n";
        ASSERT_TRUE(plat::writeFile("default2.lng", lng.data(), lng.size()));
        loadLanguageTables();
        detectLanguage();
        EXPECT_EQ(g_languageStyle, c.language) << c.t28 << " / " << c.t67;
    }
}

TEST_F(GameMainTest, MissingOrMisshapenGameDataStopsWithItsText) {
    const std::string lng = "2930 \"No game data\"\n";
    // Shape 0 has no DATA at all, shape 1 a plain file of that name, and shape 2 a folder where
    // the file kdx.PK2 belongs. The language file is there each time, since the message text comes
    // from it.
    auto prepare = [&](int shape) {
        ASSERT_TRUE(plat::writeFile("default2.lng", lng.data(), lng.size()));
        if (shape == 1) {
            ASSERT_TRUE(plat::writeFile("DATA", "x", 1));
        } else if (shape == 2) {
            ASSERT_TRUE(plat::makeDir("DATA") && plat::makeDir("DATA\\kdx.PK2"));
        }
    };
    for (int shape = 0; shape < 3; ++shape) {
        // A fresh root for each shape: the DATA file of shape 1 would otherwise be in the way of
        // the DATA folder of shape 2.
        TempRoot folder;
        plat::setFileRoot(folder.path);
        // The boxes are recorded for the whole process, so they are cleared to let the count of 1
        // below speak for this shape alone.
        plat::resetMessageBoxes();
        resetEngineCoreState();
        resetGameMainState();
        resetOptionsState();
        prepare(shape);
        // The exit arrives as an exception, so the process lives on and the state it left can be
        // checked.
        EXPECT_THROW(initGame(), plat::ProcessExit) << shape;
        ASSERT_EQ(plat::shownMessageBoxes().size(), 1u);
        EXPECT_EQ(plat::shownMessageBoxes()[0].text, "No game data");
        EXPECT_EQ(engineStartupCount(), 0);
    }
    // A start that ends in an exception has no shutdown to match it, so its count is cleared by
    // hand. Left standing, it could make a later initGame only count.
    g_gameStartCount = 0;
}

TEST_F(GameMainTest, AMissingLanguageFileStopsWithABoxNamingIt) {
    // One byte is enough for the game data check, so the stop comes from default2.lng, which is
    // not written here.
    ASSERT_TRUE(plat::makeDir("DATA") && plat::writeFile("DATA\\kdx.PK2", "x", 1));
    copyCommandLine("/D2"); // logging on
    EXPECT_THROW(initGame(), plat::ProcessExit);
    ASSERT_EQ(plat::shownMessageBoxes().size(), 1u);
    EXPECT_EQ(plat::shownMessageBoxes()[0].text, "File error opening 'default2.lng'");
    EXPECT_EQ(plat::shownMessageBoxes()[0].caption, "KDX - Fatal Error");
    EXPECT_NE(readFile("language.log").find("File error opening 'default2.lng'"), std::string::npos);
    g_gameStartCount = 0;
}

TEST_F(GameMainTest, SecondDataFolderIsTheFirstCandidateHoldingThePak) {
    // This folder holds kdx.PK2 but no kdx.PAK, so the first search must find no second folder.
    ASSERT_TRUE(plat::makeDir("DATA") && plat::writeFile("DATA\\kdx.PK2", "x", 1));
    locateGameData();
    EXPECT_EQ(g_secondDataFound, 0u);
    EXPECT_EQ(g_secondDataFolder, "");

    ASSERT_TRUE(plat::makeDir("base") && plat::makeDir("base\\DATA"));
    ASSERT_TRUE(plat::writeFile("base\\DATA\\kdx.PAK", "x", 1));
    // The setting names the parent of DATA, and the result is that same parent: "base", not
    // "base\DATA".
    plat::setHeadlessSetting("HKEY_LOCAL_MACHINE\\Software\\Vantry Software\\Corvana\\1.0\\AppPath", "base");
    locateGameData();
    EXPECT_EQ(g_secondDataFound, 1u);
    EXPECT_EQ(g_secondDataFolder, "base");
}

TEST_F(GameMainTest, StartUpStartsEveryLayerAndShutDownReleasesThemInOrder) {
    // Logging has to be on from the start, because the end of the test reads the order of the
    // shutdown from the log.
    startUp("/D2");
    EXPECT_EQ(engineStartupCount(), 3);
    EXPECT_EQ(g_engineHooks.shutdown, shutdownGame);
    EXPECT_EQ(g_engineHooks.idle, keepUiAlive);
    EXPECT_EQ(g_mainViewId, kMainMapSection);
    EXPECT_EQ(g_setupLayoutName, "setup.win");
    EXPECT_NE(g_mapViewHooks.registerView, nullptr);
    EXPECT_NE(g_worldFileHooks.loaded, nullptr);
    EXPECT_TRUE(viewMarksWatched());
    EXPECT_NE(g_localCommandQueue, nullptr);
    EXPECT_NE(plat::findDevMenuItem(42022), nullptr);
    EXPECT_EQ(+g_cargoTypes[0].basePrice, 78400u) << "cargo prices are raised at start-up";
    // The help hooks: a control without a context pop-up leaves the default, which shows the topic, or
    // text 450 without one, in the help box, which the right button's release closes.
    EXPECT_EQ(g_screenHooks.controlHelp(10, 10, 3135, 0), 0);
    // The idle hook is a plain function pointer, so the lambda can't capture, and the list has to
    // be static for it to be reached.
    static std::vector<std::string> helpShown;
    helpShown.clear();
    g_engineHooks.idle = [] {
        if (Window* box = openMessageBox(); box && helpShown.size() < 2) {
            const auto* text = dynamic_cast<const TextControl*>(box->findControl(kBoxText));
            // The hook may run many times while one box is open, so a text is kept only when it
            // differs from the last.
            if (text && (helpShown.empty() || helpShown.back() != text->text))
                helpShown.push_back(text->text);
        }
    };
    for (const char* topic : {"", "Start the game"}) {
        // Queued before the call, so that the help box finds the release that closes it and
        // defaultHelp can return.
        UiEvent release{};
        release.type = EV_RIGHT_UP;
        pushInputEvent(release);
        g_screenHooks.defaultHelp(10, 10, topic);
    }
    g_engineHooks.idle = keepUiAlive;
    EXPECT_EQ(helpShown, (std::vector<std::string>{getText(450), "Start the game"}));

    initGame(); // a second start only counts
    // This takes back the second start only; the engine count stays at 3 because the first start
    // still holds everything.
    shutdownGame();
    EXPECT_EQ(engineStartupCount(), 3);

    // Left allocated on purpose, so that the real release has exactly 24 bytes to report.
    void* leak = trackedAlloc(24, "probe.cpp", 7);
    shutdownGame();
    shutdownGame(); // after the release: only the log line
    EXPECT_EQ(engineStartupCount(), 0);
    EXPECT_EQ(g_options, nullptr);
    EXPECT_EQ(g_localCommandQueue, nullptr);
    // The seams the game filled are empty again: a toolkit or world started later in the process must
    // not reach a game that has ended.
    EXPECT_EQ(g_mapViewHooks.registerView, nullptr);
    EXPECT_EQ(g_screenHooks.runGameFrame, nullptr);
    EXPECT_EQ(g_netHooks.sessionOpen, nullptr);
    EXPECT_EQ(g_worldFileHooks.loaded, nullptr);
    EXPECT_FALSE(viewMarksWatched());
    // Three shutdownGame calls give three "Game Shutdown" lines. The leak report belongs to the
    // second call, the one that releases, so it must stand between the second and third lines,
    // with the single leak before the total.
    const std::string log = readFile("kdx.LOG");
    const size_t first = log.find("\nGame Shutdown");
    const size_t last = log.find("\nGame Shutdown", first + 1);
    const size_t third = log.find("\nGame Shutdown", last + 1);
    const size_t leakLine = log.find("Memory Leak from file 'probe.cpp'");
    const size_t total = log.find("Total memory leaked 24 bytes");
    ASSERT_NE(third, std::string::npos) << log;
    EXPECT_LT(last, leakLine);
    EXPECT_LT(leakLine, total);
    EXPECT_LT(total, third);
    EXPECT_EQ(log.find("\nGame Shutdown", third + 1), std::string::npos);
    // Freed only now: any earlier and the report would have had nothing to show.
    trackedFree(leak, "probe.cpp", 8);
}

TEST_F(GameMainTest, TheOptionsFilesSoftwareCursorWordReachesTheCursorManager) {
    startUp();
    EXPECT_EQ(g_softwareCursorCount, 0);
    g_uiSettings->softwareCursor = 1;
    // The word has to travel through the file: it is saved while the game is up, and the second
    // initGame must read it back and raise the cursor count from 0 to 1.
    saveOptionsFile();
    shutdownGame();
    initGame();
    EXPECT_EQ(g_uiSettings->softwareCursor, 1u);
    EXPECT_EQ(g_softwareCursorCount, 1);
}

TEST_F(GameMainTest, StartUpInstallsTheEngineFollowUps) {
    startUp();
    g_refreshSuspended = 0; // as the start screen leaves it
    g_startupFinished = true;
    g_options->playOpeningVideo = 0; // the player skips it
    playOpeningVideo();              // the display opens
    // Rectangles include their last pixel, so a buffer 1024 wide ends at 1023.
    const int32_t right = int32_t(g_backBuffer.width) - 1, bottom = int32_t(g_backBuffer.height) - 1;
    updateScreen();
    // Shows that the update emptied the list; otherwise a leftover rectangle could pass for the
    // one the hook adds.
    ASSERT_FALSE(isRectInDirtyList(0, 0, right, bottom));
    ASSERT_NE(g_engineHooks.colorTablesChanged, nullptr);
    g_engineHooks.colorTablesChanged(); // new colour tables redraw the whole screen
    EXPECT_TRUE(isRectInDirtyList(0, 0, right, bottom));
    EXPECT_EQ(g_refreshSuspended, 0);

    applyDetailPreset(2); // a preset updates the screen at once
    // The whole-screen rectangle added above covered this corner pixel too, so its absence means
    // the preset really did update the screen.
    EXPECT_FALSE(isRectInDirtyList(0, 0, 0, 0));

    // Record tables ask the multiplayer layer whether a session is open.
    ASSERT_NE(g_netHooks.sessionOpen, nullptr);
    g_netSessionOpen = 1;
    EXPECT_TRUE(g_netHooks.sessionOpen());
    g_netSessionOpen = 0;
    EXPECT_FALSE(g_netHooks.sessionOpen());
}

TEST_F(GameMainTest, OpeningVideoStepOpensTheDisplayWhileNoVideoExists) {
    startUp();
    // With the option on but the file gone, the step must still open the display in the chosen
    // mode, and must not switch the player's option off.
    ASSERT_TRUE(plat::removeFile("anim\\intro_01.SMK"));
    g_options->playOpeningVideo = 1;
    g_engineSettings->displayMode = 1;
    playOpeningVideo();
    EXPECT_EQ(g_options->playOpeningVideo, 1u);
    EXPECT_EQ(currentDisplayMode(), 1u);
}

TEST_F(GameMainTest, MainLoopPassRunsAFrameForTheNullEventAndTakesScreenShots) {
    startUp();
    showStartScreen();
    EXPECT_EQ(g_screenMode, 11);
    g_startupFinished = true;
    g_options->playOpeningVideo = 0; // the player skips it
    playOpeningVideo();
    // Time moves only by hand here; these 500 are what the pass measures as lastElapsed 1.
    plat::advanceFakeTime(500);
    runMainLoopPass();
    // The unary plus makes a plain value of the field, as EXPECT_EQ takes its arguments by
    // reference.
    EXPECT_EQ(+g_gameState.lastElapsed, 1);

    plat::postMessage({plat::WM_KEYDOWN, 44, plat::keyParam(55, false), -1});
    plat::postMessage({plat::WM_KEYUP, 44, plat::keyParam(55, true), -1});
    runMainLoopPass();
    runMainLoopPass();
    EXPECT_FALSE(plat::listFiles("", "kdx24_001.pcx").empty());
}

TEST_F(GameMainTest, ALoneCommandRunsOnceAWorldIsUpAndIsDroppedOnTheSetUpScreen) {
    startUp();
    showStartScreen();
    startRandomMap(16, 16, false);
    EXPECT_EQ(g_screenMode, 1);
    std::vector<uint8_t> speed(commandSizeOfType(SetGameSpeedCommand::kId));
    initGameCommand(speed.data(), SetGameSpeedCommand::kId, uint32_t(speed.size()));
    // Byte 13 carries the speed: the 7 set next is the value that shows up in g_gameState.speed.
    speed[12] = 127;
    speed[13] = 7;
    submitGameCommand(speed.data());
    // An empty queue right after the call means that the command did not stay waiting. It can't
    // tell run from dropped, since both leave the queue empty; the speed does that, 7 here and
    // still 7 after the 2 below.
    EXPECT_EQ(peekLocalCommand(), nullptr);
    EXPECT_EQ(+g_gameState.speed, 7u);

    showStartScreen(); // the set-up screen runs only set-up commands and drops the others
    speed[13] = 2;
    submitGameCommand(speed.data());
    EXPECT_EQ(peekLocalCommand(), nullptr);
    EXPECT_EQ(+g_gameState.speed, 7u);
}

} // namespace

namespace {

// Posts a whole click and runs the loop three times, so a caller can check the effect, or click on
// the screen it opened, as soon as this returns.
void click(int32_t x, int32_t y) {
    plat::postMessage({plat::WM_MOUSEMOVE, 0, plat::packPoint(x, y), -1});
    plat::postMessage({plat::WM_LBUTTONDOWN, 1, plat::packPoint(x, y), -1});
    plat::postMessage({plat::WM_LBUTTONUP, 0, plat::packPoint(x, y), -1}); // the button tracks until then
    for (int32_t i = 0; i < 3; ++i)
        runMainLoopPass();
}

// The road a player takes: single player, a new game and start on the set-up screen open the first
// kit map on the main map screen, and its turn and zoom buttons move the view.
TEST_F(GameMainTest, StartOpensTheKitMapOnTheMainScreen) {
    startAtSetUpScreen();
    click(770, 710); // single player
    click(620, 488); // new game
    click(930, 630); // start
    ASSERT_EQ(g_screenMode, kMainMapScreenMode);
    EXPECT_EQ(g_mapWidth, 384);
    MapView* view = findMainMapView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->width, 1024);
    EXPECT_EQ(view->height, 508);
    // The view opens where the map saved it: its middle over the map's middle.
    int32_t cx = -1, cy = -1;
    // 512, 254 is the middle of the 1024 x 508 view, and 192 is half of the map's 384 cells. The
    // flat conversion may be off by up to 12 cells.
    screenToCellFlat(view, 512, 254, &cx, &cy);
    EXPECT_NEAR(cx, 192, 12);
    EXPECT_NEAR(cy, 192, 12);
    updateScreen(true, true);
    // Every fourth pixel both ways gives 256 x 127 = 32512 samples. The limit, 8128, is a quarter
    // of them. The index counts pixels, so a 16-bit buffer is read through a uint16_t pointer.
    int32_t lit = 0;
    for (int32_t y = 0; y < 508; y += 4)
        for (int32_t x = 0; x < 1024; x += 4)
            lit += g_backBuffer.isEightBit()
                       ? g_backBuffer.pixels[size_t(y) * g_backBuffer.width + x] != 0
                       : reinterpret_cast<const uint16_t*>(
                             g_backBuffer.pixels)[size_t(y) * g_backBuffer.width + x] != 0;
    EXPECT_GT(lit, 128 * 127 / 2) << "the map fills the section";
    // Only with KDX_SHOTS set is the picture saved, for looking at; no check depends on it.
    if (const char* folder = std::getenv("KDX_SHOTS"))
        writePcxScreenshot((std::string(folder) + "/kitbench-default.pcx").c_str(), g_backBuffer, true, 0, 0,
                           1024, 768);
    const int32_t rotation = view->rotation, zoom = view->zoom;
    click(45, 467); // turn +
    // Rotation has four steps and wraps, 3 going to 0; zoom just goes up by one.
    EXPECT_EQ(view->rotation, (rotation + 1) & 3);
    click(225, 467); // zoom +
    EXPECT_EQ(view->zoom, zoom + 1);
}

// A game whose info panel showed an arrival report (the company's logo on the page) and whose train
// screen drew the overview map's symbols quits with Q and Yes: everything the screens held from the
// cache is back before the cache closes, so the log holds no leak report.
TEST_F(GameMainTest, QuittingAfterAnArrivalReportLeavesNoLeakReport) {
    // As startAtSetUpScreen, with logging on.
    startUp("/D2");
    g_options->tipsOn = g_options->playOpeningVideo = 0;
    showStartScreen();
    g_refreshSuspended = 0;
    g_startupFinished = true;
    playOpeningVideo();
    runMainLoopPass();
    click(770, 710); // single player
    click(620, 488); // new game
    click(930, 630); // start
    ASSERT_EQ(g_screenMode, kMainMapScreenMode);
    ASSERT_GT(g_currentCompanyId, 0) << "the kit map gives the player a company";
    ArrivalReport report{};
    report.grossAmount = 1200;
    report.paymentFactor = 1.0f;
    // The size limit cuts a longer name and keeps the final zero inside the array.
    std::snprintf(report.station, sizeof report.station, "%s", "Kit Station");
    postArrivalReport(report);
    // Gives the panel three passes, each with 100 of fake time, to take up the posted report.
    for (int i = 0; i < 3; ++i) {
        plat::advanceFakeTime(100);
        runMainLoopPass();
    }
    ASSERT_EQ(g_infoPanel.shownMode, 6) << "the arrival report is on the panel";
    const std::string question = getText(358); // the texts go with the shutdown
    // Set before Q is posted: the question box waits for an answer inside the pass, and the idle
    // hook is what gives it.
    g_engineHooks.idle = answerMessageBoxes;
    plat::postMessage({plat::WM_KEYDOWN, 'Q', plat::keyParam(16, false), -1});
    plat::postMessage({plat::WM_KEYUP, 'Q', plat::keyParam(16, true), -1});
    // Stops as soon as the count reaches 0, since a further pass would run on a game already
    // released.
    for (int i = 0; i < 3 && g_gameStartCount > 0; ++i)
        runMainLoopPass();
    ASSERT_EQ(g_gameStartCount, 0) << "Q and Yes quit";
    ASSERT_EQ(g_boxTexts, std::vector<std::string>{question});
    const std::string log = readFile("kdx.LOG");
    // Checked before the missing leak line, which would prove nothing in a log that never got as
    // far as the shutdown.
    EXPECT_NE(log.find("Game Shutdown"), std::string::npos);
    EXPECT_EQ(log.find("Pack Item leaked"), std::string::npos) << log;
}

} // namespace
