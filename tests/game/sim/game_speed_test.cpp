// The speed command in a started game: its sound, its status text and the saved options.
#include "game/game_fixture.h"

#include <string>

#include "engine/format.h"
#include "engine/language.h"
#include "engine/sound.h"
#include "support/sound_voices.h"
#include "world/core_commands.h"

namespace {
size_t speedSoundVoices() {
    return voicesOf(findSoundEntry("GAMES61m.raw"));
}

// Packs both values into a 14-byte command and runs it on the spot. A step of 127 makes the
// command take the speed byte as it stands; another step is added to the current speed.
void setSpeed(int8_t step, int8_t speed) {
    uint8_t r[14];
    initGameCommand(r, SetGameSpeedCommand::kId, sizeof r);
    r[12] = static_cast<uint8_t>(step);
    r[13] = static_cast<uint8_t>(speed);
    executeGameCommand(r);
}
} // namespace

TEST_F(GameMainTest, ASpeedChangeSoundsShowsTheSpeedAndSavesTheOptions) {
    startUp();
    g_gameState.speed = 3;
    ASSERT_TRUE(plat::removeFile(kOptionsFileName) || !plat::fileExists(kOptionsFileName));

    setSpeed(127, 3); // no change: nothing at all
    EXPECT_EQ(speedSoundVoices(), 0u);
    EXPECT_EQ(timedStatusText(), "");
    EXPECT_FALSE(plat::fileExists(kOptionsFileName));

    // The step counts from the speed in force, 3 + 2 = 5, and the speed byte of 0 is not taken.
    setSpeed(2, 0);
    EXPECT_EQ(uint32_t{g_gameState.speed}, 5u);
    EXPECT_EQ(speedSoundVoices(), 1u);
    EXPECT_EQ(timedStatusText(), formatMessage(getText(100), getText(996)));
    EXPECT_TRUE(plat::fileExists(kOptionsFileName));

    // Setting speed 0 pauses the game, and the paused field keeps 5, the speed it had until then.
    setSpeed(127, 0);
    EXPECT_EQ(timedStatusText(), getText(99));
    EXPECT_EQ(uint32_t{g_gameState.paused}, 5u);
}
