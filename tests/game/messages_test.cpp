/*
 * Drives the message display on a fake clock: the hold of an important message, the history of ten
 * entries, and the queue that waits while the interface is suspended. Tests post messages, then
 * read the global list and the current text.
 */
#include "clock_fixture.h"

#include <cstring>
#include <string>

#include "ui/screen_update.h"

class MessagesTest : public ClockTest {
  protected:
    // The fake time is set before the tick base is reset, so the ticks do not depend on the real
    // clock.
    void SetUp() override {
        ClockTest::SetUp();
        plat::setFakeTime(50000);
        resetTickBase();
        getTickMs();
    }
    static std::string entryText(int32_t i) {
        const auto& data = g_messageList.entries[i].data;
        return std::string(reinterpret_cast<const char*>(data.data()));
    }
};

TEST_F(MessagesTest, AnImportantMessageIsHeldForNineSeconds) {
    postTimedMessage("important", 0, 0, 0, 1);
    EXPECT_EQ(g_infoPanelMode, 2);
    // At 8999 ms the ordinary message is refused and leaves no history entry; one more millisecond
    // ends the hold.
    plat::advanceFakeTime(8999);
    postTimedMessage("ignored", 0, 0, 0, 0);
    EXPECT_EQ(g_messageList.count, 1);
    EXPECT_STREQ(g_currentTextMessage.text, "important");
    plat::advanceFakeTime(1);
    postTimedMessage("after the hold", 0, 0, 0, 0);
    EXPECT_EQ(g_messageList.count, 2);
    EXPECT_STREQ(g_currentTextMessage.text, "after the hold");
    EXPECT_EQ(g_infoPanelMode, 7);
    // Another important one may always replace it.
    postTimedMessage("second", 0, 0, 0, 0);
    postTimedMessage("third", 0, 0, 0, 1);
    // The four are "important", "after the hold", "second" and "third".
    EXPECT_EQ(g_messageList.count, 4);
}

TEST_F(MessagesTest, TheEleventhMessageDropsTheOldestAndLongTextsAreCut) {
    for (int i = 0; i < 11; ++i)
        postTimedMessage(std::to_string(i).c_str(), 0, 0, 0, 0);
    // Posting "0" to "10" drops "0". Entry 0 is the newest, so "10" comes first and "1" last.
    EXPECT_EQ(g_messageList.count, 10);
    EXPECT_EQ(entryText(0), "10");
    EXPECT_EQ(entryText(9), "1");
    openMessageListEntry(9);
    EXPECT_EQ(g_messageList.shown, 9);
    EXPECT_STREQ(g_currentTextMessage.text, "1");
    openMessageListEntry(10); // out of range: nothing changes
    EXPECT_EQ(g_messageList.shown, 9);
    const std::string longText(500, 'x');
    postTimedMessage(longText.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(std::strlen(g_currentTextMessage.text), 400u);
    clearMessageHistory();
    EXPECT_EQ(g_messageList.count, 0);
    EXPECT_EQ(g_messageList.shown, -1);
}

TEST_F(MessagesTest, DeferredMessagesWaitForAFreeInterfaceAndKeepTheirOrder) {
    queueDeferredMessage("first", 0, 1, 2, 3, 4);
    queueDeferredMessage("naming", 3, 5, 6, 7, ~0u);
    queueDeferredMessage("unknown type", 9, 0, 0, 0, 0);
    ASSERT_NE(firstDeferredMessage(), nullptr);
    EXPECT_STREQ(firstDeferredMessage()->text, "first");
    // The four numbers after the type land in values in order: 5, 6, 7, ~0 puts 7 at index 2.
    EXPECT_EQ(firstDeferredMessage()->next->values[2], 7u);
    // While this counter is above zero the queue is left alone. Back at zero, one call empties it,
    // including the entry of type 9.
    ++g_refreshSuspended;
    processPendingEvents();
    EXPECT_NE(firstDeferredMessage(), nullptr);
    --g_refreshSuspended;
    processPendingEvents();
    EXPECT_EQ(firstDeferredMessage(), nullptr);
}
