#include "screens/chat.h"

#include "economy/economy_records.h"
#include "economy/event_effects.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/timing.h"
#include "game/screens/main_screen_fixture.h"
#include "platform/keys.h"
#include "railway/railway_records.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"
#include "world/records/railway.h"
#include "world/world_tables.h"

namespace {

class ChatTest : public MainScreenTest {
  protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        openKitMap();
        ASSERT_NE(getLocalPlayer(), nullptr);
    }
};

TEST_F(ChatTest, SeventhLineEvictsTheOldestAndLinesExpireWithTheFrame) {
    for (int i = 1; i <= 7; ++i) {
        addChatText(("line " + std::to_string(i)).c_str());
        plat::advanceFakeTime(1000);
    }
    EXPECT_EQ(chatLineCount(), 6);
    EXPECT_EQ(chatLogText(), "line 2\nline 3\nline 4\nline 5\nline 6\nline 7\n");
    auto* shown = dynamic_cast<TextControl*>(findControlInAnyWindow(kChatTextControl));
    ASSERT_NE(shown, nullptr) << "the main screen shows the log";
    EXPECT_EQ(shown->text, chatLogText());
    // Line 2 was added 6 s before line 7; 9 s after line 7 only it is older than 14 s.
    plat::advanceFakeTime(8500);
    pass(1);
    EXPECT_EQ(chatLineCount(), 5);
    plat::advanceFakeTime(6000);
    pass(1);
    EXPECT_EQ(chatLineCount(), 0);
    EXPECT_EQ(shown->text, "");
}

// The typed line goes through the entry window; alone it is read for phrases anywhere, any case.
TEST_F(ChatTest, PhraseInsideASentenceInAnyCaseActsForALonePlayer) {
    Player* me = getLocalPlayer();
    const double cash = me->cash;
    type("Give me a SMALL Fortune, please");
    EXPECT_EQ(showChatWindow(), 1u);
    EXPECT_EQ(me->cash, cash + 1000000);
    EXPECT_EQ(findControlInAnyWindow(kChatEntryControl), nullptr) << "the entry window closes";
    EXPECT_EQ(chatLineCount(), 0) << "a phrase is not a chat line";
    // Only the first of the won levels acts, and the loss is looked for after them.
    type("third prize and first prize");
    showChatWindow();
    EXPECT_EQ(scenarioResult(), 3);
    EXPECT_EQ(scenarioEndMessage(), getText(2720));
}

TEST_F(ChatTest, WithTwoSeatsTypedPhrasesAreOnlyChatAndMarkUpIsShownPlain) {
    g_netPlayerCount = 2;
    Player* me = getLocalPlayer();
    const double cash = me->cash;
    type("small fortune");
    EXPECT_EQ(showChatWindow(), 1u);
    EXPECT_EQ(me->cash, cash);
    applyChatPhrase("big fortune");
    EXPECT_EQ(me->cash, cash);
    ASSERT_EQ(chatLineCount(), 1);
    EXPECT_NE(chatLogText().find(":  small fortune}"), std::string::npos) << chatLogText();
    // A line keeps no mark-up of its writer's.
    addChatLine(0, "{[C6]red}");
    EXPECT_NE(chatLogText().find(":  ((C6)red)}"), std::string::npos) << chatLogText();
    EXPECT_EQ(chatLineCount(), 2);
    // A blank entry sends nothing.
    type("   ");
    showChatWindow();
    EXPECT_EQ(chatLineCount(), 2);
}

// A key as the keyboard sends it to the window: pressed and let go.
void pressKey(uint32_t vk) {
    const uint32_t scan = plat::scanCodeForVirtualKey(vk);
    plat::postMessage({plat::WM_KEYDOWN, vk, plat::keyParam(scan, false), -1});
    plat::postMessage({plat::WM_KEYUP, vk, plat::keyParam(scan, true), -1});
}

std::vector<uint16_t> screenRows(int32_t top, int32_t height) {
    std::vector<uint16_t> rows;
    for (int32_t y = top; y < top + height; ++y) {
        const auto* row =
            reinterpret_cast<const uint16_t*>(g_backBuffer.pixels + size_t(y) * g_backBuffer.stride());
        rows.insert(rows.end(), row, row + g_backBuffer.width);
    }
    return rows;
}

// Tab opens the chat line over the map; "abcdef" typed and three Backspaces leave a strip that is the
// strip drawn afresh for "abc": what was erased does not stay behind.
TEST_F(ChatTest, TheChatLineRedrawsItsStripAsTheTextChanges) {
    ASSERT_FALSE(g_backBuffer.isEightBit());
    static std::vector<uint16_t> typed, fresh;
    static std::string shown;
    static bool sawAllLetters, taking;
    typed.clear();
    fresh.clear();
    shown.clear();
    sawAllLetters = taking = false;
    // The strip is taken once the six letters (and their caret) have shown and three have gone again.
    const auto savedIdle = g_engineHooks.idle;
    g_engineHooks.idle = [] {
        auto* entry = dynamic_cast<TextControl*>(findControlInAnyWindow(kChatEntryControl));
        if (!entry || !typed.empty()) return;
        if (entry->text.size() == 7) sawAllLetters = true;
        if (!sawAllLetters || entry->text.size() != 4 || taking) return;
        taking = true;
        updateScreen(); // the update the entry asked for, if it has not run yet
        const Window* strip = entry->window;
        shown = entry->text;
        typed = screenRows(strip->y, strip->h);
        // The same strip drawn from nothing.
        clearRect(&g_backBuffer, strip->x, strip->y, strip->x + strip->w - 1, strip->y + strip->h - 1);
        addScreenDirtyRect(strip->x, strip->y, strip->x + strip->w - 1, strip->y + strip->h - 1, false);
        updateScreen();
        fresh = screenRows(strip->y, strip->h);
        pressKey(plat::VK_RETURN);
    };
    for (uint32_t key : {uint32_t(plat::VK_TAB), uint32_t('A'), uint32_t('B'), uint32_t('C'), uint32_t('D'),
                         uint32_t('E'), uint32_t('F'), plat::VK_BACK, plat::VK_BACK, plat::VK_BACK})
        pressKey(key);
    pass(2);
    g_engineHooks.idle = savedIdle;
    ASSERT_FALSE(typed.empty()) << "the chat line was not reached";
    EXPECT_EQ(shown.substr(0, 3), "abc");
    EXPECT_EQ(shown.size(), 4u) << "the text and its caret";
    EXPECT_TRUE(typed == fresh) << "the strip keeps what was erased";
    EXPECT_EQ(findControlInAnyWindow(kChatEntryControl), nullptr) << "Enter closes the line";
}

TEST_F(ChatTest, SetUpScreenTakesNoChat) {
    showStartScreen();
    EXPECT_EQ(showChatWindow(), 0u);
}

// Without a company of his own every train is another's: the phrase of text 2734 crashes them all.
TEST_F(ChatTest, TheCrashPhraseWithoutACompanyCrashesEveryTrain) {
    ASSERT_NE(g_trainTable, nullptr);
    int32_t trains = 0;
    for (uint32_t id = 1; id < g_trainTable->capacity; ++id)
        if (isLiveRecord(g_trainTable, id)) ++trains, getTrain(id)->crashed = 0;
    ASSERT_GT(trains, 0) << "the kit map runs trains";
    getLocalPlayer()->company = 0; // as before founding or after resigning
    type(getText(2734));
    showChatWindow();
    for (uint32_t id = 1; id < g_trainTable->capacity; ++id) {
        if (isLiveRecord(g_trainTable, id)) {
            EXPECT_EQ(+getTrain(id)->crashed, 1) << "train " << id;
        }
    }
}

} // namespace
