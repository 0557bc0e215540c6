// Commands 38 and 39 as every machine runs them: the slider ranges the window offers, a founding and a
// renaming that pass, the malformed records refused alike everywhere, the host's sender check and two
// machines ending with one world.
#include "detail_windows/found_company.h"

#include "economy/economy_records.h"
#include "economy/founding.h"
#include "game/economy/economy_fixture.h"
#include "sim/command_table.h"
#include "sim/commands.h"
#include "sim/new_world.h"
#include "sim/world_reset.h"
#include "support/loopback_host.h"
#include "world/world_hash.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Positions count both ends of the range: (maximum - minimum) / unit + 1. Funds of 456789 round
// down to 450000 in units of 10000, so 350000 / 10000 + 1 gives 36.
TEST(FoundCompanyRanges, SlidersFollowFundsInvestmentAndRating) {
    const struct {
        const char* what;
        SliderRange range;
        int32_t minimum, maximum, unit, positions;
    } cases[] = {
        {"least funds: one position", investmentRange(100000), 100000, 100000, 10000, 1},
        {"capped funds", investmentRange(100000000), 10000000, 100000000, 10000000, 10},
        {"funds under a million", investmentRange(456789), 100000, 450000, 10000, 36},
        {"funds in the millions", investmentRange(3456789), 100000, 3400000, 100000, 34},
        {"investment 100000 at rating 1.0", outsideCapitalRange(100000, 1.0), 50000, 100000, 10000, 6},
        {"a small raise: the least target", outsideCapitalRange(400000, 0.1), 25000, 50000, 1000, 26},
        {"a rating beyond the largest raise", outsideCapitalRange(5000000, 1000.0), 0, 4000000, 100000, 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.range.minimum, c.minimum);
        EXPECT_EQ(c.range.maximum, c.maximum);
        EXPECT_EQ(c.range.unit, c.unit);
        EXPECT_EQ(c.range.positions, c.positions);
    }
    const SliderRange one = investmentRange(100000);
    EXPECT_EQ(one.amountAt(0), 100000);
    const SliderRange outside = outsideCapitalRange(100000, 1.0);
    // Positions start at 0, so the last of six is 5: 50000 + 5 * 10000 = 100000.
    EXPECT_EQ(outside.amountAt(5), 100000);
    // The inverse of amountAt: (70000 - 50000) / 10000 = 2. The next check asks for an amount far
    // above the maximum and must get the last position, not one past the end.
    EXPECT_EQ(outside.positionOf(70000), 2);
    EXPECT_EQ(outside.positionOf(5000000), 5);
}

// Gives the tests a founder with 1000000 in cash and builders for the two command records. The
// defaults form a founding that passes, so a test changes just the field it is about.
class FoundCompanyCommands : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        founder = joinPlayer(true, 1000000.0);
    }
    static FoundCompanyCommand found(uint32_t player, uint8_t logo = 5, uint32_t capital = 600000,
                                     uint32_t investment = 100000, const char* name = "Lake Line") {
        FoundCompanyCommand c{};
        initGameCommand(&c, FoundCompanyCommand::kId, sizeof c);
        c.player = uint8_t(player);
        // Copies at most 30 characters, so a record with no terminator can't be built here; the
        // refusal test overwrites the whole array instead.
        std::strncpy(c.name, name, 30);
        c.logo = logo;
        c.startCapital = capital;
        c.investment = investment;
        return c;
    }
    static RenameCompanyCommand rename(uint32_t company, uint8_t logo, const char* name = "Hill Line") {
        RenameCompanyCommand c{};
        initGameCommand(&c, RenameCompanyCommand::kId, sizeof c);
        c.company = uint8_t(company);
        std::strncpy(c.name, name, 30);
        c.logo = logo;
        return c;
    }
    // Walks the table to its end and returns the last id met, or 0 when the table is empty. The
    // tests call it right after a founding to reach the new company.
    static uint32_t lastCompany() {
        uint32_t last = 0;
        for (uint32_t id = g_companyTable->firstId(); id; id = g_companyTable->nextId(id))
            last = id;
        return last;
    }
    uint32_t founder = 0;
};

TEST_F(FoundCompanyCommands, AFoundingSeatsTheChairmanBuysHisSharesAndCountsOnce) {
    Player* p = getPlayer(founder);
    // Read before the command runs, because a founding moves the counter on by one; it wraps at
    // 40, so 39 is followed by 0.
    const uint32_t counter = g_gameState.defaultNameCounter;
    auto c = found(founder, 7, 600000, 300000);
    executeGameCommand(&c);
    const uint32_t id = lastCompany();
    ASSERT_NE(id, 0u);
    const Company* company = getCompany(id);
    EXPECT_STREQ(company->name, "Lake Line");
    // The unary plus hands EXPECT_EQ a plain value instead of a reference into the record, and a
    // byte-sized field then prints as a number.
    EXPECT_EQ(+company->logo, 7);
    EXPECT_EQ(+company->controllingPlayer, founder);
    EXPECT_EQ(+p->company, id);
    EXPECT_EQ(+p->companiesFounded, 1u);
    EXPECT_EQ(+p->lastFoundingTime, +g_gameState.minuteCounter);
    EXPECT_EQ(+g_gameState.defaultNameCounter, (counter + 1) % 40);
    // Price 60: 300000 buys 5000 shares for 300000.
    EXPECT_FLOAT_EQ(+company->price, 60.0f);
    // Holdings are indexed by the company's active slot, not by its id.
    EXPECT_EQ(+p->holdings[Company::activeSlot(company)], 5000);
    EXPECT_DOUBLE_EQ(+p->cash, 700000.0);
}

TEST_F(FoundCompanyCommands, AnInvestmentBeyondTheSharesBuysAllAndPaysOnlyForThem) {
    // Price 1: 19999 outstanding rounds to 19000 shares, while the investment rounds to 20000.
    auto c = found(founder, 3, 19999, 19999);
    executeGameCommand(&c);
    const Company* company = getCompany(lastCompany());
    ASSERT_EQ(+company->sharesOutstanding, 19000);
    EXPECT_EQ(+getPlayer(founder)->holdings[Company::activeSlot(company)], 19000);
    // The cash falls by the 19000 shares really bought at price 1, neither by the 19999 asked for
    // nor by the rounded 20000.
    EXPECT_DOUBLE_EQ(+getPlayer(founder)->cash, 1000000.0 - 19000.0);
}

// Each record breaks a rule and is run directly, without the host's check, since every machine
// must refuse it by itself. An equal world hash proves that nothing was changed before the
// refusal.
TEST_F(FoundCompanyCommands, MalformedOrForbiddenRecordsAreRefusedWithTheWorldUnchanged) {
    const uint32_t other = foundCompany();
    // Logo 9 is fixed here so that the founding and the renaming that ask for it meet a logo in
    // use.
    getCompany(other)->logo = 9;
    const uint32_t retired = joinPlayer(true, 1000000.0);
    getPlayer(retired)->active = 0;
    const uint32_t recent = joinPlayer(true, 1000000.0);
    // 1000 minutes is less than a day, far inside the two-year wait.
    getPlayer(recent)->lastFoundingTime = g_gameState.minuteCounter - 1000;
    // One below the least funds. The matching record invests only 50000, which he could pay, so
    // the refusal must come from the 100000 limit.
    const uint32_t poor = joinPlayer(true, 99999.0);
    const uint32_t chairman = joinPlayer(true, 1000000.0);
    // Chairman and company point at each other, so both sides of the link are set.
    getPlayer(chairman)->company = other;
    getCompany(other)->controllingPlayer = chairman;
    const uint32_t idle = foundCompany();
    getCompany(idle)->active = 0;
    const uint32_t third = foundCompany();
    getCompany(third)->logo = 20;
    // Copies a command's raw bytes, so that foundings and renamings, which differ in type, fit
    // into one table.
    auto bytes = [](const auto& c) {
        return std::vector<uint8_t>((const uint8_t*)&c, (const uint8_t*)&c + sizeof c);
    };
    auto unterminated = found(founder);
    std::memset(unterminated.name, 'A', sizeof unterminated.name);
    auto renameUnterminated = rename(other, 9);
    std::memset(renameUnterminated.name, 'B', sizeof renameUnterminated.name);
    // The amounts sit just where a rule bites: 1500000 exceeds the founder's 1000000 while staying
    // under the capital of 2000000, and 0x80000000 is one more than a signed 32-bit integer holds.
    const struct {
        const char* what;
        std::vector<uint8_t> command;
    } cases[] = {
        {"no player", bytes(found(0))},
        {"a dead player", bytes(found(99))},
        {"a retired player", bytes(found(retired))},
        {"logo 41", bytes(found(founder, 41))},
        {"a logo in use", bytes(found(founder, 9))},
        {"a name without its terminator", bytes(unterminated)},
        {"a founding within two years", bytes(found(recent))},
        {"funds below 100000", bytes(found(poor, 5, 600000, 50000))},
        {"funds below the investment", bytes(found(founder, 5, 2000000, 1500000))},
        {"a capital below the investment", bytes(found(founder, 5, 50000, 100000))},
        {"a capital beyond the largest amount", bytes(found(founder, 5, 0x80000000u, 100000))},
        {"a chairman founding again", bytes(found(chairman))},
        {"rename a dead company", bytes(rename(77, 9))},
        {"rename a company out of play", bytes(rename(idle, 12))},
        {"rename to logo 41", bytes(rename(other, 41))},
        {"rename to another's logo", bytes(rename(third, 9))},
        {"rename without a terminator", bytes(renameUnterminated)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, so a change made by one record isn't blamed on the next.
        const uint64_t before = computeWorldHash();
        executeGameCommand(c.command.data());
        EXPECT_EQ(computeWorldHash(), before);
    }
    // The 37th company is refused too.
    while (getCompanyCount() < kRosterSize)
        foundCompany();
    const uint64_t full = computeWorldHash();
    // Uses logo 40, the highest number the rules accept, so the number itself gives no ground for
    // refusal.
    auto last = found(founder, 40);
    executeGameCommand(&last);
    EXPECT_EQ(computeWorldHash(), full);
    EXPECT_EQ(getCompanyCount(), kRosterSize);
}

TEST_F(FoundCompanyCommands, ARenameKeepsTheOwnLogoAndRefreshesTheName) {
    const uint32_t id = foundCompany();
    getCompany(id)->logo = 4;
    // The company's own logo counts as in use, yet keeping it must not be refused; only another
    // company's logo blocks a renaming.
    auto same = rename(id, 4, "Coast Line");
    executeGameCommand(&same);
    EXPECT_STREQ(getCompany(id)->name, "Coast Line");
    auto moved = rename(id, 11);
    executeGameCommand(&moved);
    EXPECT_EQ(+getCompany(id)->logo, 11);
    EXPECT_STREQ(getCompany(id)->name, "Hill Line");
    EXPECT_EQ(+getCompany(id)->foundingPreview, 0);
}

// Refused at the door: what no machine would run.
TEST(FoundCompanyRows, PeersSendOnlyWellFormedRecords) {
    // The row's check sees the record alone, not the world: the zeroed records name player 0 and
    // company 0 and still pass. Whether the player or company exists is decided when the command
    // runs.
    const CommandRow* found = findCommandRow(FoundCompanyCommand::kId);
    const CommandRow* renamed = findCommandRow(RenameCompanyCommand::kId);
    ASSERT_TRUE(found && renamed);
    EXPECT_EQ(found->actor, CommandActor::Player);
    EXPECT_EQ(found->actorOffset, 12);
    EXPECT_EQ(renamed->actor, CommandActor::Company);
    EXPECT_EQ(renamed->actorOffset, 12);
    FoundCompanyCommand f{};
    // Logo 40 is the upper bound and 41 the first refused. The third case returns to a valid logo,
    // so only the investment of 300000 above the capital of 200000 can fail it.
    f.logo = 40, f.startCapital = 200000, f.investment = 100000;
    EXPECT_TRUE(found->acceptFromPeer(&f));
    f.logo = 41;
    EXPECT_FALSE(found->acceptFromPeer(&f));
    f.logo = 0, f.investment = 300000;
    EXPECT_FALSE(found->acceptFromPeer(&f));
    RenameCompanyCommand r{};
    EXPECT_TRUE(renamed->acceptFromPeer(&r));
    std::memset(r.name, 'x', sizeof r.name);
    EXPECT_FALSE(renamed->acceptFromPeer(&r));
}

// A client (network player 77) founds through the host; the host refuses his founding for another seat's
// chairman; a second machine running the host's batches ends with the same world.
class FoundCompanyNet : public FoundCompanyCommands {
  protected:
    void TearDown() override {
        // The hooks are global and would outlast this test, leaving later ones to act as a network
        // host.
        g_netHooks.isHost = nullptr;
        g_netHooks.sendToAll = nullptr;
        FoundCompanyCommands::TearDown();
    }
    // Builds the same starting world each time it is called. The random state is reset before the
    // world is created and the players join in a fixed order, so ids inside recorded commands mean
    // the same players on the second machine.
    void build() {
        resetWorldState();
        resetRandomState();
        createNewWorld(16, 12);
        clearCommandQueues();
        resetCommandState();
        g_commands.gameRunning = g_commands.gameStarted = g_commands.clockStarted = true;
        g_netPlayerCount = 2;
        setDate(1850, 7, 1, 8, 0);
        client = joinPlayer(true, 2000000.0);
        // Ties the seat to its network sender; the host compares this number with the sender of a
        // queued command.
        getPlayer(client)->netPlayerId = 77;
        other = joinPlayer(true, 2000000.0);
        getPlayer(other)->netPlayerId = 78;
    }
    uint32_t client = 0, other = 0;
};

TEST_F(FoundCompanyNet, TheHostTakesOnlyTheSendersFoundingAndBothMachinesAgree) {
    build();
    loopback::startHost();
    const auto foreign = found(other, 6);
    // Sender 77 names the seat that belongs to 78. The clock is advanced before the proper
    // founding is queued, so the host handles this one by itself.
    queueOutgoingCommand(77, &foreign, sizeof foreign);
    advanceGameClock(100000);
    const auto own = found(client, 6, 1000000, 500000);
    queueOutgoingCommand(77, &own, sizeof own);
    advanceGameClock(100000);
    // Hashed while the host's world still stands, since build() below wipes it for the second
    // machine.
    const uint64_t hostHash = computeWorldHash();
    const auto batches = loopback::stopHost();
    ASSERT_EQ(batches.size(), 1u) << "the founding for another seat stays with the host";
    EXPECT_EQ(+getPlayer(other)->companiesFounded, 0u);
    ASSERT_NE(+getPlayer(client)->company, 0u);
    EXPECT_EQ(+getPlayer(client)->companiesFounded, 1u);

    build();
    // Replays with the same clock step of 100000 that the host used; equal hashes then show that
    // the batches alone carry the founding across.
    loopback::replay(batches, 100000);
    EXPECT_EQ(computeWorldHash(), hostHash);
}

} // namespace
