// Every part of the kit's campaigns as the campaign screen starts it: its introduction film long enough
// to read, its subtitles telling the target, the medals' years and the loss; the player seated with no
// company in January of the part's year, a year of the clock without a fault or an early decision, and the
// part's own scenario: events that win and lose it, conditions that compile, goals for the goals page,
// a description naming the figures its winning events test, and terrain of its own within its set; its
// saved game is one the campaign chooser lists.
#include "game/screens/main_screen_fixture.h"

#include "economy/economy_records.h"
#include "economy/event_effects.h"
#include "engine/font.h"
#include "engine/pack_archive.h"
#include "engine/timing.h"
#include "net/setup_protocol.h"
#include "railway/city.h"
#include "railway/railway_records.h"
#include "screens/campaign_ids.h"
#include "screens/campaign_screen.h"
#include "screens/file_chooser.h"
#include "screens/file_options.h"
#include "screens/video_window.h"
#include "sim/calendar.h"
#include "ui/video_section.h"
#include "world/event_records.h"
#include "world/map_grid.h"
#include "world/world.h"
#include "world/world_file_services.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

// What a player saw of the last film: its row, how long it ran, and each subtitle line's text.
struct FilmSeen {
    int32_t video = -1, slot = -1;
    uint32_t startMs = 0, endMs = 0;
    std::map<int32_t, std::string> lines;
};
FilmSeen g_film;

void watchFilm() {
    const int32_t entry = currentVideoEntry();
    if (entry <= 0) return;
    const uint32_t now = getTickMs();
    if (g_film.video != entry) g_film = {entry, -1, now, now, {}};
    if (g_film.slot < 0) g_film.slot = currentSubtitleSlot(); // set once the film has opened
    g_film.endMs = now;
    if (const char* text = currentSubtitleText()) g_film.lines[currentSubtitleLine()] = text;
}

// The lines of the film last played as a player reads them: each inside the film for at least 2.5 s,
// every line it holds shown, each within the subtitle box; what they say together, without commas and
// dollar signs.
std::string readLines(const FilmSeen& film) {
    const uint32_t filmMs = film.endMs - film.startMs;
    std::map<int32_t, std::pair<int32_t, int32_t>> shown; // line: first and last ms
    for (int32_t t = 0; t < 60000; t += 10)
        if (const int32_t line = subtitleLineAt(film.slot, t); line >= 0) {
            EXPECT_LT(uint32_t(t), filmMs) << "line " << line << " outlasts the film";
            auto [at, added] = shown.try_emplace(line, t, t);
            at->second.second = t;
        }
    EXPECT_EQ(shown.size(), film.lines.size()) << "a line the film never showed";
    Font* font = Font::load(packNameHashA("font4.dat"));
    EXPECT_NE(font, nullptr);
    if (!font) return "";
    std::string said;
    for (const auto& [line, text] : film.lines) {
        EXPECT_GE(shown[line].second + 10 - shown[line].first, 2500) << text;
        // The box of the full screen and that of the 640 x 480 screen a full-screen film plays on.
        for (const int32_t boxWidth : {800, 600}) {
            int32_t widest = 0;
            EXPECT_LE(Font::textHeight(font, text.c_str(), boxWidth, &widest), 48) << text;
            EXPECT_LE(widest, boxWidth) << text;
        }
        said += text + " ";
    }
    Font::free(font);
    said.erase(std::remove_if(said.begin(), said.end(), [](char c) { return c == ',' || c == '$'; }),
               said.end());
    return said;
}

class CampaignPartsTest : public MainScreenTest {
  protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        startAtSetUpScreen();
        g_options->hintsOn = 0;
        g_options->yearEndReport = 2; // the year's turn opens no book over the run
        // Time passes with every pass of the loop, so the introduction video plays to its end.
        g_engineHooks.idle = [] {
            keepUiAlive();
            watchFilm();
            plat::advanceFakeTime(100);
        };
    }
    void TearDown() override {
        g_engineHooks.idle = keepUiAlive;
        MainScreenTest::TearDown();
    }
    // The screen entered with the row before this one started last, so the panels show the row, and
    // the row's START pressed as a player presses it, and its introduction played (none when quiet).
    static void startPart(uint8_t set, int32_t row, bool quiet = false) {
        if (g_screenMode == kCampaignScreen) setScreenMode(kGameSetupScreen, 1);
        resetGameOptions(0, set);
        g_gameOptions.v22 = row - 1;
        g_gameOptions.quietCampaign = quiet ? 1 : 0;
        setScreenMode(kCampaignScreen, 1);
        ASSERT_EQ(g_screenMode, kCampaignScreen);
        const uint32_t panel = uint32_t(set >= 2 || row < 6 ? 0 : row < 12 ? 1 : 2);
        ASSERT_EQ(campaignShownRow(int32_t(panel)), row);
        const Control* start = screenWindow(kCampaignScreen)->findControl(kCampaignStartZone + panel);
        ASSERT_NE(start, nullptr);
        click(start->rec.x + 100, start->rec.y + 20);
        ASSERT_EQ(g_screenMode, kMainMapScreen);
        ASSERT_FALSE(g_sandboxMode) << "events run";
    }
    // The whole numbers of a condition, but 0.
    static std::vector<int32_t> figures(const EventTexts& texts) {
        std::vector<int32_t> out;
        for (size_t k = 0; k < texts.ids.size(); ++k)
            if (texts.ids[k] == 90 && texts.values[k] != 0) out.push_back(texts.values[k]);
        return out;
    }
    // The terrain heights and the towns' places, as one fingerprint.
    static uint64_t terrainFingerprint() {
        uint64_t h = 1469598103934665603ull;
        const auto add = [&h](int64_t v) { h = (h ^ uint64_t(v)) * 1099511628211ull; };
        for (int32_t y = 0; y <= g_mapHeight; ++y)
            for (int32_t x = 0; x <= g_mapWidth; ++x)
                add(cornerAt(x, y)->height);
        for (uint32_t id = g_cityTable->firstId(); id; id = g_cityTable->nextId(id))
            add(getCity(id)->x * 1000 + getCity(id)->y);
        return h;
    }
};

TEST_F(CampaignPartsTest, EveryPartSeatsThePlayerStatesItsGoalsAndIsDecidedByItsEvents) {
    for (uint8_t set = 0; set < kCampaignSets; ++set) {
        std::set<uint64_t> terrains;
        for (int32_t row = 0; row < campaignRowCount(set); ++row) {
            SCOPED_TRACE("set " + std::to_string(set) + " row " + std::to_string(row));
            g_film = {};
            startPart(set, row);
            if (HasFatalFailure()) return;
            ScenarioBlock header{};
            const std::string file =
                std::string(campaignScenarioRow(set, row).mapName) + campaignMapExtension(set);
            ASSERT_TRUE(readGameFileHeader(file.c_str(), &header, nullptr));

            // The introduction: at least 8 s, its lines readable, together naming the target, the three
            // years and the loss.
            EXPECT_GE(g_film.endMs - g_film.startMs, 8000u) << "video " << g_film.video;
            ASSERT_GE(g_film.slot, 0) << "video " << g_film.video << " has no subtitles";
            const std::string said = readLines(g_film);
            EXPECT_NE(said.find("lost"), std::string::npos) << "the loss not told: " << said;

            // Seated: the scenario fits, a slot holds human seat 0, the player has no company yet.
            EXPECT_EQ(g_setupStatus, kSetupFits);
            bool seated = false;
            for (const auto& slot : g_gameSetup.slots)
                seated |= (slot[3] & 1) && slot[1] == 0;
            EXPECT_TRUE(seated);
            const Player* local = getLocalPlayer();
            EXPECT_NE(local, nullptr) << "no local player"; // set where the seat is taken
            if (local) {
                EXPECT_EQ(+local->company, 0);
            }
            EXPECT_EQ(+g_gameState.date.year, +header.startYear);
            EXPECT_EQ(+g_gameState.date.month, 1);

            // The events: a win at some level and a loss, every condition compiling without a word,
            // a text event for the goals page, and the winning figures named in the description.
            std::string description(header.description);
            description.erase(std::remove_if(description.begin(), description.end(),
                                             [](char c) { return c == ',' || c == '$'; }),
                              description.end());
            bool wins = false, loses = false, text = false;
            for (uint32_t id = g_eventTable->firstId(); id; id = g_eventTable->nextId(id)) {
                EventRecord* e = getEvent(id);
                EventTexts& texts = eventTexts(id);
                std::string message;
                EXPECT_TRUE(EventRecord::compile(e, &texts, nullptr, message)) << texts.condition;
                EXPECT_EQ(message, "") << texts.condition;
                const bool win = e->effects1[1] || e->effects1[2] || e->effects1[3];
                wins |= win;
                loses |= e->effects1[4] != 0;
                text |= e->trigger == 7;
                if (win) {
                    for (int32_t figure : figures(texts)) {
                        EXPECT_NE(description.find(std::to_string(figure)), std::string::npos)
                            << figure << " of " << texts.condition << " in: " << header.description;
                    }
                }
                // The film names what wins and the year after which the part is lost.
                if (win || e->effects1[4]) {
                    for (int32_t figure : figures(texts)) {
                        EXPECT_NE(said.find(std::to_string(figure)), std::string::npos)
                            << figure << " of " << texts.condition << " not in the film: " << said;
                    }
                }
            }
            EXPECT_TRUE(wins);
            EXPECT_TRUE(loses);
            EXPECT_TRUE(text);
            std::string goals;
            runTextEvents(goals);
            EXPECT_FALSE(goals.empty()) << "the goals page is empty";
            EXPECT_NE(goals.find("lost"), std::string::npos) << "the goals page hides the loss: " << goals;
            EXPECT_TRUE(terrains.insert(terrainFingerprint()).second) << "the terrain of another part";

            // A year of the clock: no decision in the first month, nor without a railway in the rest.
            const int32_t year = g_gameState.date.year;
            for (int32_t step = 0; step < 40 * 1440 / 320 && g_gameState.date.month == 1; ++step)
                advanceGameClock(320);
            EXPECT_EQ(+g_gameState.date.month, 2);
            EXPECT_FALSE(scenarioDecided()) << scenarioEndMessage();
            for (int32_t step = 0; step < 400 * 1440 / 320 && g_gameState.date.year == year; ++step)
                advanceGameClock(320);
            EXPECT_EQ(+g_gameState.date.year, year + 1);
            EXPECT_FALSE(scenarioDecided()) << scenarioEndMessage();

            // Saved, the game is one the campaign chooser lists for this one seat.
            ASSERT_TRUE(g_gameFileHooks.saveGame("PART", false));
            ScenarioBlock saved{};
            ASSERT_TRUE(readGameFileHeader("PART.GM2", &saved, nullptr));
            EXPECT_TRUE(headerFitsChooserMode(saved, kChooseLoadCampaignGame));
        }
    }
}

// Every film with subtitles says lines written for it, as readable as a part's introduction: the
// campaigns' last films tell that the set's last part is won, which may be the first one played. No
// line names its film.
TEST_F(CampaignPartsTest, EverySubtitledFilmSaysReadableLinesOfItsOwn) {
    int32_t subtitled = 0;
    for (int32_t video = 1; video < kVideoCount; ++video) {
        if (subtitleSlotOf(video) < 0) continue;
        ++subtitled;
        const std::string name = videoRow(video).name;
        SCOPED_TRACE(name);
        g_film = {};
        playVideo(video, nullptr);
        ASSERT_EQ(g_film.video, video);
        ASSERT_FALSE(g_film.lines.empty());
        const std::string said = readLines(g_film);
        EXPECT_EQ(said.find(name), std::string::npos) << said;
        EXPECT_EQ(said.find("Film "), std::string::npos) << "a placeholder: " << said;
        if (name == "cvwin" || name == "cvewin") {
            EXPECT_NE(said.find(name == "cvwin" ? "last chapter is won" : "last part is won"),
                      std::string::npos)
                << said;
        }
    }
    EXPECT_EQ(subtitled, 2 * 18 + 2) << "the introductions and the two campaigns' last films";
}

// The quiet flag only silences the narrator: a quiet part is no sandbox, and its own event decides it
// when its time runs out.
TEST_F(CampaignPartsTest, AQuietPartIsDecidedByItsOwnEvent) {
    startPart(0, 0, true);
    if (HasFatalFailure()) return;
    const int32_t lastYear = int32_t(g_gameState.date.year) + 3;
    for (int32_t step = 0; step < 1500 * 1440 / 320 && !scenarioDecided(); ++step)
        advanceGameClock(320);
    ASSERT_TRUE(scenarioDecided());
    EXPECT_EQ(scenarioResult(), 4);
    EXPECT_EQ(+g_gameState.date.year, lastYear + 1);
    EXPECT_EQ(+g_gameState.date.month, 1);
}

} // namespace
