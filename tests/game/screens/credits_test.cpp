// The credits: the text cut into pages at the marker (CRLF or LF, never past the end, at most 40
// pages), and the scroll run from the set-up screen's credits button through every page of the kit's
// text, skipped by keys and ended by Escape.
#include "game/screens/main_screen_fixture.h"

#include "screens/credits.h"
#include "screens/video_window.h"

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> pagesOf(std::string text) {
    std::vector<std::string> pages;
    for (size_t start : splitCreditsPages(text))
        pages.push_back(text.c_str() + start);
    return pages;
}

TEST(CreditsPages, MarkersCutPagesAndTheLineEndAfterEachBelongsToNone) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> pages;
    } cases[] = {
        {"no marker", "one page\r\nonly\r\n", {"one page\r\nonly\r\n"}},
        {"CRLF", "first\r\n[pagebreak]\r\nsecond\r\n", {"first\r\n", "second\r\n"}},
        {"LF", "first\n[pagebreak]\nsecond\n", {"first\n", "second\n"}},
        {"trailing marker", "first\r\n[pagebreak]\r\n", {"first\r\n"}},
        {"marker at the very end", "first[pagebreak]", {"first"}},
        {"marker and a lone CR", "first[pagebreak]\r", {"first"}},
        {"two characters after", "first[pagebreak]\r\nab", {"first"}},
        {"three characters after", "first[pagebreak]\r\nabc", {"first", "abc"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pagesOf(c.text), c.pages) << c.name;
}

TEST(CreditsPages, FortyFivePagesShowAsFortyTheLastRunningToTheEnd) {
    std::string text;
    for (int i = 0; i < 46; ++i)
        text += "page " + std::to_string(i) + (i < 45 ? "\r\n[pagebreak]\r\n" : "\r\n");
    const std::vector<std::string> pages = pagesOf(text);
    ASSERT_EQ(pages.size(), kMaxCreditsPages);
    EXPECT_EQ(pages[38], "page 38\r\n");
    EXPECT_EQ(pages[39].rfind("page 39\r\n[pagebreak]\r\npage 40", 0), 0u);
    EXPECT_NE(pages[39].find("page 45\r\n"), std::string::npos);
}

class CreditsTest : public MainScreenTest {
  protected:
    static inline int s_passes = 0;
    static inline std::function<void(int)> s_onPass;
    void SetUp() override {
        MainScreenTest::SetUp();
        startAtSetUpScreen();
        g_options->hintsOn = 0;
        s_passes = 0;
        s_onPass = nullptr;
        // The clock moves 40 ms a pass of any loop, so the pages scroll.
        g_engineHooks.idle = [] {
            plat::advanceFakeTime(40);
            answerMessageBoxes();
            if (s_onPass) s_onPass(++s_passes);
        };
    }
    void TearDown() override {
        g_engineHooks.idle = keepUiAlive;
        s_onPass = nullptr;
        MainScreenTest::TearDown();
    }
    static void pressKey(uint32_t key) {
        UiEvent ev{};
        ev.type = EV_KEY_DOWN;
        ev.p2 = ev.p3 = key;
        pushInputEvent(ev);
    }
    static void pressCredits() { click(236, 710); }
};

// The button runs the credits through every page of the kit's text; the video plays on the way, and
// the set-up screen is back afterwards.
TEST_F(CreditsTest, TheCreditsButtonScrollsEveryPageAndReturns) {
    static int highestPage;
    highestPage = -1;
    s_onPass = [](int) { highestPage = std::max(highestPage, creditsPage()); };
    pressCredits();
    EXPECT_GT(creditsPageCount(), 2);
    EXPECT_EQ(highestPage, creditsPageCount() - 1);
    EXPECT_TRUE(creditsVideoStarted());
    EXPECT_GT(s_passes, 100) << "scrolled, not skipped";
    EXPECT_EQ(g_screenMode, kGameSetupScreen);
}

// A key moves the page on by 600 pixels; Escape ends the credits at once, on the first page.
TEST_F(CreditsTest, AKeySkipsSixHundredPixelsAndEscapeEnds) {
    static float last, widestStep;
    static int escapedAt;
    last = -1;
    widestStep = 0;
    escapedAt = 0;
    s_onPass = [](int pass) {
        const float now = creditsPosition();
        if (last >= 0) widestStep = std::max(widestStep, now - last);
        last = now;
        if (pass == 5) pressKey(32);
        if (widestStep >= 600 && !escapedAt) {
            escapedAt = pass;
            pressKey(27);
        }
    };
    pressCredits();
    EXPECT_GE(widestStep, 600.0f);
    EXPECT_LT(widestStep, 620.0f);
    ASSERT_GT(escapedAt, 0);
    // A queued key reaches the loop some idle passes later; a page takes hundreds to scroll by.
    EXPECT_LT(s_passes - escapedAt, 60) << "Escape ends at once";
    EXPECT_EQ(creditsPage(), 0);
    EXPECT_EQ(g_screenMode, kGameSetupScreen);
}

} // namespace
