#include "core/command_payloads.h"
#include "game/economy/economy_fixture.h"

namespace {

using EconomyCommands = EconomyTest;

TEST_F(EconomyCommands, PlayerCashMovesAChairmansOwnMoneyOfALivePlayerOnly) {
    const uint32_t player = joinPlayer(true, 1000.0);
    struct Case {
        uint32_t player;
        int32_t amount;
        double cash;
    };
    for (const Case& k : {Case{player, -1500, -500.0}, Case{player, 250, -250.0}, Case{player + 7, 9999, -250.0}}) {
        AdjustPlayerCashCommand c{};
        initGameCommand(&c, AdjustPlayerCash, sizeof c);
        c.player = int8_t(k.player);
        c.amount = k.amount;
        executeGameCommand(&c);
        EXPECT_EQ(+getPlayer(player)->cash, k.cash) << k.amount;
    }
}

} // namespace
