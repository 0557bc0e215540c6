#include "screens/chat.h"

#include "economy/economy_records.h"
#include "economy/event_effects.h"
#include "engine/language.h"
#include "game/screens/main_screen_fixture.h"
#include "railway/railway_records.h"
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
