/*
 * Exercises the headless clock, message boxes, settings store, memory size and process exit. Each
 * test calls plat::init with the headless backend first, scripts a value through a setter, then
 * reads it back through the call a program would use.
 */
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/settings_store.h"

#include <gtest/gtest.h>

namespace {

TEST(HeadlessServices, ClockMovesOnlyWhenTold) {
    plat::init(plat::Backend::Headless);
    uint32_t t = plat::tickCount();
    EXPECT_EQ(plat::tickCount(), t);
    plat::advanceFakeTime(250);
    plat::idleBriefly();
    // 250 comes from the explicit advance and 1 from idleBriefly, so an idle loop still moves the
    // fake clock forward.
    EXPECT_EQ(plat::tickCount(), t + 251);
}

TEST(HeadlessServices, MessageBoxesAreRecordedAndAnsweredFromScript) {
    plat::init(plat::Backend::Headless);
    plat::queueMessageBoxAnswer(plat::IDNO);
    EXPECT_EQ(plat::messageBox("Sure?", "Q", plat::MB_YESNO), plat::IDNO);
    // The one queued answer is used up by now, so this box gets IDOK unscripted.
    EXPECT_EQ(plat::messageBox("Done", "I", plat::MB_OK), plat::IDOK);
    ASSERT_EQ(plat::shownMessageBoxes().size(), 2u);
    EXPECT_EQ(plat::shownMessageBoxes()[0].text, "Sure?");
}

TEST(HeadlessServices, SettingsExitAndMemory) {
    plat::init(plat::Backend::Headless);
    EXPECT_FALSE(plat::readSetting("HKEY_LOCAL_MACHINE\\Software\\X\\AppPath"));
    plat::setHeadlessSetting("HKEY_LOCAL_MACHINE\\Software\\X\\AppPath", "/opt/x");
    EXPECT_EQ(plat::readSetting("hkey_local_machine\\software\\x\\apppath").value_or(""), "/opt/x");
    plat::setHeadlessPhysicalMemory(uint64_t(64) << 20);
    EXPECT_EQ(plat::physicalMemoryBytes(), uint64_t(64) << 20);
    try {
        plat::exitProcess(3);
        // Reached only if exitProcess returns instead of throwing ProcessExit.
        FAIL();
    } catch (const plat::ProcessExit& e) {
        EXPECT_EQ(e.code, 3);
    }
}

} // namespace
