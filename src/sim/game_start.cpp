#include "sim/game_start.h"

#include "sim/commands.h"
#include "world/net_session.h"
#include "world/screen_mode.h"
#include "world/world.h"
#include "world/world_file.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

void startLoadedGame() {
    if (getSeatCount() >= 2) seatLoadedPlayers();
    waitForAllPlayersAck();
    g_commands.clockStarted = true;
}

uint32_t stepGameMinutes(int32_t elapsedMs, bool modalHold) {
    const uint32_t elapsed = elapsedMs > 0 ? uint32_t(elapsedMs) : 0;
    int64_t m = msToGameMinutes(elapsed);
    if (g_screenMode == kGameSetupScreen || g_screenMode == kCampaignScreen || g_commands.executing) m = 0;
    const bool manySeats = getSeatCount() > 1;
    // With several seats the clock waits for this machine's own world: a release can come while the
    // start still reads the world, and minutes run on it then would be lost to the start's reset,
    // leaving this machine's stream and trains apart from the others'.
    if (manySeats && !g_commands.clockStarted) return 0;
    if (!manySeats && modalHold) m = 0;
    if (manySeats) {
        const int64_t M = g_gameState.minuteCounter;
        const int64_t R = getCommandTime();
        const int64_t lead = R - M + m;
        if (lead > 0) {
            const int64_t s = msToGameMinutes(1000);
            if (s <= 0) {
                m = R - M;
            } else {
                const double ratio = double(lead) / double(s);
                if (ratio > 10)
                    m = R - M;
                else if (ratio > 3)
                    m = int64_t(ratio * double(m) / 3);
            }
        }
        const int64_t K = g_commands.catchUpTime;
        if (K > M + m && R != 0) m = R - M;
        if (M + m > R) m = R - M;
    }
    // A release minute behind the counter must not turn into a huge unsigned step.
    return m > 0 ? uint32_t(m) : 0;
}
