// The end of a scenario and the high-score table: the file as a player's folder holds it, the table's
// rules, and a decided KITBENCH ended through the dispatcher with its dialogs answered as a player would.
#include "detail_windows/high_scores.h"
#include "detail_windows/scenario_end.h"

#include "detail_windows/year_end_ids.h"
#include "economy/event_effects.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/resource_cache.h"
#include "game/detail_windows/box_driver.h"
#include "game/detail_windows/end_driver.h"
#include "screens/event_routing.h"
#include "screens/file_options.h"
#include "screens/file_windows_ids.h"
#include "world/records/blocks.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using end_driver::g_windows;

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<uint32_t> scores(const HighScoreTable& t, int kind) {
    std::vector<uint32_t> v;
    for (uint32_t i = 0; i < t.count[kind]; ++i)
        v.push_back(+t.entries[kind][i].score);
    return v;
}

class HighScores : public EngineTest {
  protected:
    // A table of eight kind-0 entries scored 80, 70, ... 10 (a = score, e = 0), written whole.
    void writeEight() {
        HighScoreTable t{};
        t.count[0] = 8;
        for (int i = 0; i < 8; ++i) {
            t.entries[0][i].a = t.entries[0][i].score = uint32_t(80 - 10 * i);
            std::snprintf(t.entries[0][i].name, sizeof t.entries[0][i].name, "P%d", i);
        }
        ASSERT_TRUE(saveHighScores(t));
    }
    std::string file() const { return root.host(kHighScoreFile); }
};

TEST_F(HighScores, AMissingFileIsReplacedByTheDefaults) {
    HighScoreTable t;
    ASSERT_TRUE(loadHighScores(t));
    EXPECT_EQ(fileBytes(file()).size(), 1704u);
    EXPECT_EQ(scores(t, 1), (std::vector<uint32_t>{82, 38}));
    EXPECT_EQ(scores(t, 0), (std::vector<uint32_t>{180, 90, 13}));
    EXPECT_EQ(+t.entries[0][0].a, 60u);
    EXPECT_EQ(+t.entries[0][0].e, 2u);
    EXPECT_EQ(+t.entries[1][1].a, 0u);
}

// Equal scores enter above; the eighth row falls out; a result below a full table leaves the file as
// it was, byte for byte.
TEST_F(HighScores, PositionsOfNewScores) {
    writeEight();
    EXPECT_EQ(recordHighScore(0, "Tie", "Map", 30, 0, 0, 0, 0), 6) << "equal to the sixth goes above it";
    HighScoreTable t;
    loadHighScores(t);
    EXPECT_EQ(scores(t, 0), (std::vector<uint32_t>{80, 70, 60, 50, 40, 30, 30, 20}));
    EXPECT_STREQ(t.entries[0][5].name, "Tie");
    EXPECT_STREQ(t.entries[0][6].name, "P5");

    EXPECT_EQ(recordHighScore(0, "Last", "Map", 10, 0, 0, 0, 1), 8) << "(e + 1) x a = 20 ties the eighth";
    loadHighScores(t);
    EXPECT_STREQ(t.entries[0][7].name, "Last");

    const std::vector<uint8_t> before = fileBytes(file());
    EXPECT_EQ(recordHighScore(0, "Low", "Map", 19, 0, 0, 0, 0), 0);
    EXPECT_EQ(fileBytes(file()), before);

    EXPECT_EQ(recordHighScore(1, "Camp", "Tour", 2, 1, 1, 1, 0), 1) << "(1 + 2 + 3) x 3 = 18 against no rows";
    loadHighScores(t);
    EXPECT_EQ(+t.count[1], 1u);
    EXPECT_EQ(+t.entries[1][0].score, 18u);
    EXPECT_EQ(+t.count[0], 8u) << "kinds keep their own rows";
}

TEST_F(HighScores, LongNamesAreCutAndTerminated) {
    writeEight();
    const std::string longName(40, 'N'), longText(31, 'T');
    ASSERT_EQ(recordHighScore(0, longName.c_str(), longText.c_str(), 100, 0, 0, 0, 0), 1);
    HighScoreTable t;
    loadHighScores(t);
    EXPECT_EQ(std::string(t.entries[0][0].name), std::string(30, 'N'));
    EXPECT_EQ(std::string(t.entries[0][0].text), std::string(30, 'T'));
}

// A damaged file: counts far beyond the table and names without terminators. Read as 8 rows of
// terminated names, a new entry still lands inside the table.
TEST_F(HighScores, ADamagedFileReadsInsideTheTable) {
    std::vector<uint8_t> bytes(1704, 'A');
    const uint32_t counts[2] = {200, 9};
    std::memcpy(bytes.data(), counts, sizeof counts);
    for (int i = 0; i < 16; ++i)
        std::memset(bytes.data() + 8 + 106 * i + 82, 0, 4); // scores 0
    std::ofstream(file(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    HighScoreTable t;
    ASSERT_TRUE(loadHighScores(t));
    EXPECT_EQ(+t.count[0], 8u);
    EXPECT_EQ(+t.count[1], 8u);
    EXPECT_EQ(std::strlen(t.entries[0][3].name), 30u);
    EXPECT_EQ(recordHighScore(0, "New", "Map", 5, 0, 0, 0, 0), 1);
    loadHighScores(t);
    EXPECT_EQ(+t.count[0], 8u);
}

// A file one byte short or one byte long is a player's table all the same: it is read as far as it goes
// and left as it is, never replaced by the defaults.
TEST_F(HighScores, AFileOfAnotherSizeIsReadAndKept) {
    for (const size_t size : {size_t(1703), size_t(1705)}) {
        writeEight();
        std::vector<uint8_t> bytes = fileBytes(file());
        bytes.resize(size, 0x5A);
        std::ofstream(file(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        HighScoreTable t;
        ASSERT_TRUE(loadHighScores(t)) << size;
        EXPECT_EQ(scores(t, 0), (std::vector<uint32_t>{80, 70, 60, 50, 40, 30, 20, 10})) << size;
        EXPECT_STREQ(t.entries[0][7].name, "P7") << size;
        EXPECT_EQ(fileBytes(file()), bytes) << size;
    }
}

TEST_F(HighScores, AnUnwritableFolderStillReportsThePosition) {
    plat::setFileRoot(root.host("missing/folder"));
    HighScoreTable t;
    EXPECT_FALSE(loadHighScores(t));
    EXPECT_EQ(+t.count[0] + t.count[1], 0u);
    EXPECT_EQ(recordHighScore(0, "Anyone", "Map", 1, 0, 0, 0, 0), 1);
    EXPECT_EQ(recordHighScore(1, "Anyone", "Tour", 0, 1, 0, 0, 0), 1);
    plat::setFileRoot(root.path);
}

// A campaign row's three win counts are drawn whole, on one line, clear of the difficulty before them and
// the score after them, for the counts a campaign reaches (one of two digits at most) and the widest
// difficulty.
class HighScoreTableDrawing : public GameMainTest {};
TEST_F(HighScoreTableDrawing, ACampaignsWinsShowWholeBetweenTheirNeighbours) {
    startAtSetUpScreen();
    Font* font = loadFont(5);
    ASSERT_NE(font, nullptr);
    const size_t pixel = (g_backBuffer.flags & Bitmap::kEightBit) ? 1 : 2;
    auto ink = [&](int32_t x, int32_t y) {
        const uint8_t* p = g_backBuffer.pixels + (size_t(y) * g_backBuffer.width + size_t(x)) * pixel;
        return p[0] || (pixel == 2 && p[1]);
    };
    const int32_t rowY = 110; // the first campaign row: the title at 40, its headings 40 and the row 30 below
    const struct { uint32_t a, b, c, d; } rows[] = {{1, 4, 5, 9}, {2, 0, 0, 18}, {1, 12, 3, 3}};
    for (const auto& r : rows) {
        HighScoreTable t{};
        t.count[1] = 1;
        HighScoreEntry& e = t.entries[1][0];
        e.a = r.a, e.b = r.b, e.c = r.c, e.d = r.d;
        e.score = highScoreOf(1, r.a, r.b, r.c, r.d, 0);
        std::memset(g_backBuffer.pixels, 0, g_backBuffer.width * g_backBuffer.height * pixel);
        drawHighScoreTable(t, 0, 0);
        std::vector<bool> column(g_backBuffer.width, false);
        for (int32_t y = rowY; y < rowY + 24; ++y)
            for (int32_t x = 0; x < int32_t(g_backBuffer.width); ++x)
                if (ink(x, y)) column[size_t(x)] = true;
        const std::string d = std::to_string(r.d), c = std::to_string(r.c), b = std::to_string(r.b);
        const std::string wins = "[n1]" + formatMessage(getText(2764), d.c_str(), c.c_str(), b.c_str());
        const int32_t width = Font::textWidth(font, wins.c_str());
        // The difficulty ends by x 710; the wins start at the first ink after it and run the text's
        // width, with blank columns on both sides before the score.
        int32_t left = 711;
        while (left < int32_t(g_backBuffer.width) && !column[size_t(left)])
            ++left;
        const int32_t end = left + width - font->spacing; // one past the last ink column the text can have
        ASSERT_LT(end + 4, int32_t(g_backBuffer.width)) << wins;
        int32_t last = end - 1;
        while (last > left && !column[size_t(last)])
            --last;
        EXPECT_GE(last, end - 3) << wins << ": cut at " << last;
        for (int32_t x = 1; x <= 4; ++x) {
            EXPECT_FALSE(column[size_t(left - x)]) << wins << ": touches the difficulty";
            EXPECT_FALSE(column[size_t(end - 1 + x)]) << wins << ": touches the score";
        }
    }
    releaseResource(font);
}

TEST(ScenarioEndRules, BestResultsAndSaveNames) {
    const struct {
        uint8_t stored;
        int32_t level;
        uint8_t best;
    } cases[] = {{2, 4, 2}, {4, 1, 1}, {0, 4, 4}, {1, 3, 3}, {3, 1, 3}, {0, 2, 2}, {4, 4, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(bestCampaignResult(c.stored, c.level), c.best) << int(c.stored) << " then " << c.level;
    EXPECT_EQ(campaignProgressSaveName(0, 9), std::string(getText(2690)) + "10");
    EXPECT_EQ(campaignProgressSaveName(2, 0), std::string(getText(3312)) + "01");
    EXPECT_EQ(campaignProgressSaveName(1, 17), std::string(getText(3312)) + "18");
    EXPECT_EQ(lastCampaignPosition(0), 17);
    EXPECT_EQ(lastCampaignPosition(2), 2);
    EXPECT_EQ(lastCampaignPosition(3), 5);
}

// KITBENCH decided while it runs: the dispatcher ends it once, through the result dialog, the
// keep-playing question, the name prompt and the table, each answered as a player would.
class ScenarioEnd : public DrivenBoxTest {
  protected:
    static void drive() {
        box_driver::driveBoxes();
        end_driver::answerEndWindows();
    }
    void start() {
        ASSERT_NO_FATAL_FAILURE(openDriven());
        end_driver::g_windows.clear();
        g_boxTexts.clear();
        g_engineHooks.idle = drive;
    }
    static void dispatchOnce() {
        UiEvent null{};
        dispatchScreenEvent(&null);
    }
};

TEST_F(ScenarioEnd, AWonScenarioAloneEntersTheTableAndMayGoOn) {
    start();
    // Saved on the way, as a player does: the table still names the scenario, not the save.
    ASSERT_NE(g_gameFileHooks.saveGame, nullptr);
    ASSERT_TRUE(g_gameFileHooks.saveGame("MYSAVE", true));
    decideScenarioResult(3, "You won.");
    dispatchOnce();
    EXPECT_EQ(g_windows, (std::vector<std::string>{kWinLoseLayout, kHighScoreLayout}));
    ASSERT_EQ(g_boxTexts.size(), 2u);
    EXPECT_EQ(g_boxTexts[0], getText(2207));
    EXPECT_EQ(g_boxTexts[1], getText(2762));
    EXPECT_TRUE(scenarioEndMessage().empty()) << "the end text is shown once";
    HighScoreTable t;
    loadHighScores(t);
    int32_t entered = 0;
    for (uint32_t i = 0; i < t.count[0]; ++i)
        entered += std::string(t.entries[0][i].name) == me->name && t.entries[0][i].e == 2 &&
                   std::string(t.entries[0][i].text) == "KITBENCH";
    EXPECT_EQ(entered, 1) << "the prompt starts with the chairman's name; grade 3 is stored as 2";
    EXPECT_EQ(g_screenMode, kMainMapScreenMode) << "the first button keeps playing";

    g_windows.clear();
    dispatchOnce();
    EXPECT_TRUE(g_windows.empty()) << "one end per decided result";
}

// Won, played on and saved; another game loaded, then the won one: its end does not come again and the
// table keeps its one row. Started again from its map, the scenario, once decided, ends once more.
TEST_F(ScenarioEnd, ADecidedGameEndsOnceAcrossSavesAndLoads) {
    start();
    ASSERT_TRUE(g_gameFileHooks.saveGame("BEFORE", false));
    const std::string chairman = me->name; // the records are replaced by each load
    const auto rows = [chairman] {
        HighScoreTable t;
        loadHighScores(t);
        int32_t n = 0;
        for (uint32_t i = 0; i < t.count[0]; ++i)
            n += std::string(t.entries[0][i].name) == chairman;
        return n;
    };
    const auto endsShown = [] {
        g_windows.clear();
        g_boxTexts.clear();
        for (int i = 0; i < 3; ++i)
            dispatchOnce();
        return g_windows;
    };
    decideScenarioResult(3, "You won.");
    EXPECT_EQ(endsShown(), (std::vector<std::string>{kWinLoseLayout, kHighScoreLayout}));
    EXPECT_EQ(rows(), 1);
    ASSERT_TRUE(g_gameFileHooks.saveGame("WON", false));
    for (const char* name : {"BEFORE", "WON"}) {
        ASSERT_TRUE(g_gameFileHooks.loadGame(name, 0)) << name;
        EXPECT_TRUE(endsShown().empty()) << name;
        EXPECT_TRUE(g_boxTexts.empty()) << name << ": no keep-playing question, no name prompt";
    }
    EXPECT_EQ(scenarioResult(), 3) << "the won game is back";
    EXPECT_EQ(g_gameState.scenarioEnded, 1) << "the file keeps the scenario-ended byte";
    EXPECT_EQ(rows(), 1);

    runFileOption(kFileOptionsRestart);
    ASSERT_EQ(scenarioResult(), 0);
    ASSERT_EQ(g_gameState.scenarioEnded, 0);
    decideScenarioResult(2, "Won again.");
    EXPECT_EQ(endsShown(), (std::vector<std::string>{kWinLoseLayout, kHighScoreLayout}));
    EXPECT_TRUE(endsShown().empty()) << "one end per decided scenario";
    EXPECT_EQ(rows(), 2);
}

// Three names: the scenario's title ("Twin Hills Silver", as the editor's settings name it), the map's
// file ("TwinSilver") and the saved game's ("THIRD"). Started from the map, saved, loaded and won, the
// table's row names the scenario.
TEST_F(ScenarioEnd, TheTableNamesTheScenarioNotItsFileNorTheSave) {
    start();
    std::snprintf(g_scenario.name, sizeof g_scenario.name, "Twin Hills Silver");
    ASSERT_TRUE(g_gameFileHooks.saveMap("TwinSilver"));
    ASSERT_TRUE(g_gameFileHooks.startScenarioFromMap("TwinSilver"));
    ASSERT_TRUE(g_gameFileHooks.saveGame("THIRD", false));
    ASSERT_TRUE(g_gameFileHooks.loadGame("THIRD", 0));
    decideScenarioResult(2, "Silver.");
    dispatchOnce();
    ASSERT_EQ(g_windows, (std::vector<std::string>{kWinLoseLayout, kHighScoreLayout}));
    HighScoreTable t;
    loadHighScores(t);
    std::vector<std::string> titles;
    for (uint32_t i = 0; i < t.count[0]; ++i)
        for (const char* title : {"Twin Hills Silver", "TwinSilver", "THIRD"})
            if (std::string(t.entries[0][i].text) == title) titles.emplace_back(title);
    EXPECT_EQ(titles, std::vector<std::string>{"Twin Hills Silver"});
}

TEST_F(ScenarioEnd, WithTwoSeatsTheGameGoesOnWithoutAHighScore) {
    start();
    g_netPlayerCount = 2;
    decideScenarioResult(1, "");
    dispatchOnce();
    g_netPlayerCount = 0;
    EXPECT_EQ(g_boxTexts, (std::vector<std::string>{getText(2862)}));
    EXPECT_EQ(g_windows, (std::vector<std::string>{kWinLoseLayout}));
    EXPECT_FALSE(plat::fileExists(kHighScoreFile));
}

// The last scenario of campaign set 2 won: no question, the campaign's wins enter the campaign table
// (the prompt asks the name) and the game goes to the start screen.
TEST_F(ScenarioEnd, AWonLastCampaignScenarioEntersTheCampaignTable) {
    start();
    g_scenario.previewKind = 1;
    g_gameOptions.campaignSet = 2;
    g_gameOptions.v22 = 2;
    std::fill(std::begin(g_gameOptions.bestResults), std::end(g_gameOptions.bestResults), uint8_t(0));
    g_gameOptions.bestResults[0] = 3;
    g_gameOptions.bestResults[1] = 2;
    const GameFileHooks kept = g_gameFileHooks;
    g_gameFileHooks.saveGame = [](const char*, bool) { return true; };
    decideScenarioResult(3, "Won.");
    dispatchOnce();
    g_gameFileHooks = kept;
    EXPECT_EQ(g_boxTexts, (std::vector<std::string>{getText(2762)})) << "no keep-playing question";
    EXPECT_EQ(g_windows, (std::vector<std::string>{kWinLoseLayout, kHighScoreLayout}));
    HighScoreTable t;
    loadHighScores(t);
    int32_t entered = 0;
    for (uint32_t i = 0; i < t.count[1]; ++i)
        entered += std::string(t.entries[1][i].name) == me->name && t.entries[1][i].b == 0 &&
                   t.entries[1][i].c == 1 && t.entries[1][i].d == 2;
    EXPECT_EQ(entered, 1) << "one silver, two gold";
    EXPECT_NE(g_screenMode, 12) << "not back to the campaign screen";
    EXPECT_NE(g_screenMode, kMainMapScreenMode);
}

// The last scenario of campaign set 2 lost: the best result becomes 4, the progress is saved under
// "…03", and the player is still asked whether to go on; refusing leads to the campaign screen.
TEST_F(ScenarioEnd, ALostLastCampaignScenarioStillAsks) {
    start();
    g_scenario.previewKind = 1;
    g_gameOptions.campaignSet = 2;
    g_gameOptions.v22 = 2;
    static std::vector<std::string> saved;
    saved.clear();
    const GameFileHooks kept = g_gameFileHooks;
    g_gameFileHooks.saveGame = [](const char* name, bool) {
        saved.push_back(name);
        return true;
    };
    box_driver::g_inBox = [](Window*) { return false; };
    decideScenarioResult(4, "Lost.");
    dispatchOnce();
    g_gameFileHooks = kept;
    EXPECT_EQ(g_boxTexts, (std::vector<std::string>{getText(2207)}));
    EXPECT_EQ(saved, (std::vector<std::string>{std::string(getText(3312)) + "03"}));
    EXPECT_EQ(g_gameOptions.bestResults[2], 4);
    EXPECT_EQ(int32_t(g_gameOptions.campaignRunning), 1) << "the progress save is done";
    EXPECT_EQ(g_screenMode, 12);
    EXPECT_FALSE(plat::fileExists(kHighScoreFile)) << "no score for a campaign scenario";
}

} // namespace
