/*
 * Drives company and player finances through command records, as the game itself receives them,
 * instead of calling the economy code directly. Each test fills a payload whose header is stamped
 * by initGameCommand, passes it to executeGameCommand, and then reads the records or compares
 * computeWorldHash before and after. An equal hash shows that a refused command changed nothing.
 * The check a host makes on the payload alone, acceptFromPeer, is tested apart from the checks
 * made on execution. The last test mixes commands with the running clock over three years.
 */
#include "economy/economy_calls.h"
#include "economy/economy_commands.h"
#include "economy/economy_records.h"
#include "economy/players.h"
#include "sim/command_table.h"
#include "world/world_hash.h"

#include "game/economy/economy_fixture.h"
#include <cmath>

namespace {

using EconomyCommands = EconomyTest;

// The cases build on each other, so their order matters: 1000 - 1500 = -500, then -500 + 250 =
// -250. The last one names a player who does not exist, and the cash must stay at -250. Cash may
// go below zero.
TEST_F(EconomyCommands, PlayerCashMovesAChairmansOwnMoneyOfALivePlayerOnly) {
    const uint32_t player = joinPlayer(true, 1000.0);
    struct Case {
        uint32_t player;
        int32_t amount;
        double cash;
    };
    for (const Case& k :
         {Case{player, -1500, -500.0}, Case{player, 250, -250.0}, Case{player + 7, 9999, -250.0}}) {
        AdjustPlayerCashCommand c{};
        initGameCommand(&c, AdjustPlayerCashCommand::kId, sizeof c);
        c.player = int8_t(k.player);
        c.amount = k.amount;
        executeGameCommand(&c);
        // The unary plus hands the test macro a copy of the value instead of a reference to the
        // field inside the record; the same form recurs below.
        EXPECT_EQ(+getPlayer(player)->cash, k.cash) << k.amount;
    }
}

} // namespace

namespace {

// Builds a zeroed payload of the given type with its header stamped and its company set. Callers
// fill in the remaining fields, and the ones they leave alone stay zero.
template <typename Payload> Payload make(uint32_t type, int8_t company) {
    Payload c{};
    initGameCommand(&c, type, sizeof c);
    c.company = company;
    return c;
}

// Groups the tests of company commands, which share the sandbox switch.
class CompanyCommands : public EconomyTest {
  protected:
    // The switch is a global, so it is cleared here; otherwise it would carry over into later
    // tests in the same process.
    void TearDown() override {
        g_sandboxMode = false;
        EconomyTest::TearDown();
    }
};

TEST_F(CompanyCommands, AFoundedCompanyFinancesItselfAndHiresThroughCommandsAlone) {
    g_sandboxMode = true; // bonds at any rating
    const int8_t id = int8_t(createCompany(0, -1, "Commanded", 1000000));
    // Zero stands for no company, and commands carry the id in a signed byte, so the test stops
    // here unless the id is positive after the cast.
    ASSERT_GT(id, 0);
    auto bond = make<IssueBondCommand>(IssueBondCommand::kId, id);
    bond.principal = 200000;
    bond.term = 4;
    executeGameCommand(&bond);
    auto shares = make<ChangeSharesCommand>(ChangeSharesCommand::kId, id);
    shares.count = 5000;
    executeGameCommand(&shares);
    auto dividend = make<SetDividendCommand>(SetDividendCommand::kId, id);
    dividend.dividend = 1.25f;
    executeGameCommand(&dividend);
    Company* c = getCompany(uint32_t(id));
    // The candidate is copied before the hire runs, and the later check compares with this copy
    // and not with the list.
    int32_t wanted = c->managerCandidates[0];
    auto hire = make<HireManagerCommand>(HireManagerCommand::kId, id);
    hire.manager = int16_t(wanted);
    executeGameCommand(&hire);
    // The repayment is only prepared here and runs after the bond count has been checked, so the
    // test sees the count go from 1 to 0. Index 0 is the only bond issued.
    auto repay = make<RepayBondCommand>(RepayBondCommand::kId, id);
    repay.bondIndex = 0;
    auto buyBack = make<ChangeSharesCommand>(ChangeSharesCommand::kId, id);
    buyBack.count = -2000;
    executeGameCommand(&buyBack);

    EXPECT_EQ(+c->bondCount, 1);
    // The company starts with 20000 shares, so issuing 5000 and buying back 2000 must leave 23000.
    EXPECT_EQ(+c->sharesOutstanding, 20000 + 5000 - 2000);
    EXPECT_FLOAT_EQ(+c->dividendPerShare, 1.25f);
    EXPECT_EQ(+c->manager, wanted);
    EXPECT_LT(+c->ledger[11], 0.0); // the signing cost
    executeGameCommand(&repay);
    EXPECT_EQ(+c->bondCount, 0);
    // Bankruptcy comes last so that the earlier results are read from a company that has not been
    // through it.
    auto bankrupt = make<DeclareBankruptcyCommand>(DeclareBankruptcyCommand::kId, id);
    executeGameCommand(&bankrupt);
    EXPECT_EQ(+c->bankruptcyYear, 1830);
    EXPECT_TRUE(balanced(c));
}

// Each malformed command is refused on the host's check where the payload alone shows it, and by
// every machine when it runs; either way the world is untouched.
TEST_F(CompanyCommands, MalformedCommandsAreRefusedAndChangeNothing) {
    g_sandboxMode = true;
    const uint32_t holder = joinPlayer(true);
    const int8_t id = int8_t(foundCompany(10000, 50.0f, 1000000.0));
    const int8_t closed = int8_t(foundCompany());
    // A closed company keeps its record but is inactive. That is a different case from id 99,
    // which was never founded, and both must be refused.
    getCompany(uint32_t(closed))->active = 0;
    // Of 10000 shares this leaves 500 with the public, so buying back 501 fails while the 500 in
    // the well-formed list succeeds.
    hold(holder, uint32_t(id), 9500); // 500 public shares
    // Employing manager 3 beforehand is what makes the later attempt to hire him a duplicate.
    Company::hireManager(getCompany(uint32_t(id)), 3, 0);
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
        // True where the values alone are impossible, such as a NaN dividend. False where the
        // company's state must be consulted, so the peer check has to let the record through and
        // execution has to refuse it.
        bool peerMayNotSend; // refused by the payload alone
    };
    // Copies the payload, header included, into a byte vector so that commands of different types
    // fit in one table.
    auto bytes = [](const auto& payload) {
        const auto* p = reinterpret_cast<const uint8_t*>(&payload);
        return std::vector<uint8_t>(p, p + sizeof payload);
    };
    auto hire = [&](int8_t company, int16_t manager) {
        auto c = make<HireManagerCommand>(HireManagerCommand::kId, company);
        c.manager = manager;
        return bytes(c);
    };
    auto shares = [&](int8_t company, int32_t count) {
        auto c = make<ChangeSharesCommand>(ChangeSharesCommand::kId, company);
        c.count = count;
        return bytes(c);
    };
    auto dividend = [&](float value) {
        auto c = make<SetDividendCommand>(SetDividendCommand::kId, id);
        c.dividend = value;
        return bytes(c);
    };
    auto bond = [&](int32_t principal, int8_t term) {
        auto c = make<IssueBondCommand>(IssueBondCommand::kId, id);
        c.principal = principal;
        c.term = term;
        return bytes(c);
    };
    auto repay = [&](int16_t index) {
        auto c = make<RepayBondCommand>(RepayBondCommand::kId, id);
        c.bondIndex = index;
        return bytes(c);
    };
    // The share count past the 32-bit range shows why execution needs its own check: 2147483647 -
    // 5000 is a valid number, but adding the 10000 existing shares passes the maximum by 5000. A
    // bond index of -1 is likewise refused only on execution.
    const Case cases[] = {
        {"hire: manager -1", hire(id, -1), true},
        {"hire: manager 40", hire(id, 40), true},
        {"hire: already employed", hire(id, 3), false},
        {"hire: closed company", hire(closed, 5), false},
        {"hire: no company", hire(0, 5), false},
        {"hire: dead company", hire(99, 5), false},
        {"hire: negative company", hire(-3, 5), false},
        {"shares: INT32_MIN", shares(id, INT32_MIN), true},
        {"shares: past i32", shares(id, INT32_MAX - 5000), false},
        {"shares: buy back more than public", shares(id, -501), false},
        {"shares: closed company", shares(closed, 100), false},
        {"dividend: NaN", dividend(std::nanf("")), true},
        {"dividend: infinite", dividend(INFINITY), true},
        {"dividend: negative", dividend(-0.5f), true},
        {"bankruptcy: closed company",
         bytes(make<DeclareBankruptcyCommand>(DeclareBankruptcyCommand::kId, closed)), false},
        {"bond: principal 0", bond(0, 5), true},
        {"bond: negative principal", bond(-1000, 5), true},
        {"bond: term 0", bond(1000, 0), true},
        {"bond: negative term", bond(1000, -2), true},
        {"repay: no such bond", repay(0), false},
        {"repay: negative index", repay(-1), false},
    };
    for (const Case& k : cases) {
        // Each record starts with its header, so the type can be read from the raw bytes to find
        // the matching table row.
        const CommandRow* row = findCommandRow(reinterpret_cast<const CommandHeader*>(k.record.data())->type);
        ASSERT_NE(row, nullptr) << k.what;
        EXPECT_EQ(row->acceptFromPeer(k.record.data()), !k.peerMayNotSend) << k.what;
        // The hash is taken after the peer check and right before execution, so only what the
        // command does can change it.
        const uint64_t before = computeWorldHash();
        executeGameCommand(k.record.data());
        EXPECT_EQ(computeWorldHash(), before) << k.what;
    }
    // The same commands well formed do change the world.
    for (const auto& good : {hire(id, 5), shares(id, -500), shares(id, 100), dividend(2.0f), bond(1000, 1)}) {
        // Hashed again for each command because their effects accumulate. Without this half, a
        // command that did nothing at all would pass the refusal checks above.
        const uint64_t before = computeWorldHash();
        executeGameCommand(good.data());
        EXPECT_NE(computeWorldHash(), before) << reinterpret_cast<const CommandHeader*>(good.data())->type;
    }
}

} // namespace

namespace {

class PlayerCommands : public EconomyTest {
  protected:
    void TearDown() override {
        g_sandboxMode = false;
        EconomyTest::TearDown();
    }
    // Builds a trade record. Direction 1 buys a lot and 0 sells one; in the first test below a lot
    // is 1000 shares.
    static std::vector<uint8_t> trade(uint32_t player, uint32_t company, int8_t direction, uint8_t permit) {
        TradeSharesCommand c{};
        initGameCommand(&c, TradeSharesCommand::kId, sizeof c);
        c.player = int8_t(player);
        c.company = uint8_t(company);
        c.direction = direction;
        c.option = permit;
        return recordBytes(c);
    }
    // Commands 15 and 46 carry a player and a company byte.
    template <typename T>
    static std::vector<uint8_t> playerAndCompany(uint32_t type, uint32_t player, uint32_t company) {
        // Works for any payload type with these two fields, so resignations and take-overs share
        // one builder.
        T c{};
        initGameCommand(&c, type, sizeof c);
        c.player = int8_t(player);
        c.company = int8_t(company);
        return recordBytes(c);
    }
    static std::vector<uint8_t> resign(uint32_t player, uint32_t company) {
        return playerAndCompany<ResignChairmanCommand>(ResignChairmanCommand::kId, player, company);
    }
    static std::vector<uint8_t> takeOver(uint32_t player, uint32_t company) {
        return playerAndCompany<TakeOverCompanyCommand>(TakeOverCompanyCommand::kId, player, company);
    }
    // Holdings are indexed by the company's active slot and not by its id, so the slot must be
    // looked up first.
    int32_t held(uint32_t player, uint32_t company) {
        return getPlayer(player)->holdings[Company::activeSlot(getCompany(company))];
    }
};

TEST_F(PlayerCommands, TradesResignationsAndTakeOversThroughCommands) {
    // The buyer does not chair this company, so trading in outside companies is switched on before
    // his first purchase.
    g_gameState.difficulty[kOutsideTradingSwitch] = 1;
    const uint32_t a = joinPlayer(true, 1.0e7), b = joinPlayer(true, 1.0e7);
    const uint32_t id = createCompany(int32_t(a), -1, "Held Lines", 1000000);
    executeGameCommand(trade(b, id, 1, 0).data());
    EXPECT_EQ(held(b, id), 1000);
    executeGameCommand(trade(b, id, 0, 0).data());
    EXPECT_EQ(held(b, id), 0);
    // Half the shares are not enough for a take-over; more than half are.
    hold(b, id, 10000);
    // Taken after the shares are granted, so the grant itself does not count as a change. 10000 of
    // 20000 is exactly half and must be refused; the 10001 below is the smallest holding that
    // succeeds.
    const uint64_t before = computeWorldHash();
    executeGameCommand(takeOver(b, id).data());
    EXPECT_EQ(computeWorldHash(), before);
    hold(b, id, 10001);
    executeGameCommand(takeOver(b, id).data());
    // A take-over has to update three links together: the company's chairman, the old chairman's
    // company and the new chairman's company.
    EXPECT_EQ(+getCompany(id)->controllingPlayer, b);
    EXPECT_EQ(+getPlayer(a)->company, 0u);
    EXPECT_EQ(+getPlayer(b)->company, id);
    // Only the sitting chairman may resign.
    executeGameCommand(resign(a, id).data());
    EXPECT_EQ(+getCompany(id)->controllingPlayer, b);
    executeGameCommand(resign(b, id).data());
    EXPECT_EQ(+getCompany(id)->controllingPlayer, 0u);
    EXPECT_EQ(+getPlayer(b)->company, 0u);
}

TEST_F(PlayerCommands, MalformedPlayerCommandsChangeNothing) {
    const uint32_t a = joinPlayer(true, 1.0e7), gone = joinPlayer(true, 1.0e7);
    const uint32_t id = createCompany(int32_t(a), -1, "Open Lines", 1000000);
    const uint32_t closed = createCompany(0, -1, "Closed Lines", 1000000);
    // The company and the player are created first and then closed or removed, so the cases use
    // ids that were once valid as well as ids that never were.
    getCompany(closed)->active = 0;
    Player::remove(getPlayer(gone));
    // With the rule off, even the player who founded the company is refused a take-over.
    g_gameState.rules[kTakeOverRule] = 0;
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
    } cases[] = {
        {"trade: no player", trade(0, id, 1, 0)},
        {"trade: retired player", trade(gone, id, 1, 0)},
        {"trade: dead player", trade(99, id, 1, 0)},
        {"trade: closed company", trade(a, closed, 1, 0)},
        {"trade: no company", trade(a, 0, 1, 0)},
        {"trade: dead company", trade(a, 200, 1, 0)},
        {"trade: sell nothing held without the short permission", trade(a, id, -1, 0)},
        {"resign: not the chairman", resign(gone, id)},
        {"resign: closed company", resign(a, closed)},
        {"take-over: the rule off", takeOver(a, id)},
        {"take-over: closed company", takeOver(a, closed)},
        {"take-over: retired player", takeOver(gone, id)},
    };
    for (const Case& k : cases) {
        const uint64_t before = computeWorldHash();
        executeGameCommand(k.record.data());
        EXPECT_EQ(computeWorldHash(), before) << k.what;
    }
    // The rule on, in sandbox: any active player may take over.
    g_gameState.rules[kTakeOverRule] = 1;
    g_sandboxMode = true;
    // This player holds no shares, so the take-over succeeds here without the majority needed in
    // the test above.
    const uint32_t c = joinPlayer(false);
    executeGameCommand(takeOver(c, id).data());
    EXPECT_EQ(+getCompany(id)->controllingPlayer, c);
}

// Two companies and three chairmen over three years of the world's own passes: trades, year ends, a
// take-over and a resignation, all through commands; the books stay balanced throughout.
TEST_F(PlayerCommands, AHeadlessRunClosesYearsTradesAndChangesHands) {
    g_gameState.difficulty[kOutsideTradingSwitch] = 1;
    const uint32_t founder = createPlayer(0, "Founder", "", 1);
    const uint32_t rival = createPlayer(1, "Rival", "", 2);
    const uint32_t investor = createPlayer(2, "Investor", "", 3);
    // Player ids start at 1, which leaves 0 free to mean that there is no chairman.
    ASSERT_EQ(founder, 1u);
    // Extra cash lets the investor keep buying month after month until he holds a majority.
    getPlayer(investor)->cash = 1.0e7;
    getPlayer(founder)->cash = 2.0e6;
    const uint32_t a = createCompany(int32_t(founder), -1, "First Line", 500000);
    const uint32_t b = createCompany(int32_t(rival), -1, "Second Line", 1000000);
    const uint32_t startYear = g_gameState.date.year;
    for (int month = 0; month < 36; ++month) {
        executeGameCommand(trade(investor, a, 1, 0).data());
        // Two purchases and one sale in every three months leave the founder with shares at the
        // end, which is checked below.
        executeGameCommand(trade(founder, b, month % 3 == 2 ? 0 : 1, 0).data());
        // The month's purchase runs before the take-over, so the investor has had 21 turns to buy
        // by then.
        if (month == 20) executeGameCommand(takeOver(investor, a).data());
        if (month == 30) executeGameCommand(resign(rival, b).data());
        // The clock moves by 28 days of 1440 minutes. Thirty-six such steps must advance the year
        // by exactly 3.
        advanceGameClock(28 * 1440);
        // Checked after every step, so a failure names the first month in which the books stop
        // balancing.
        for (uint32_t id : {a, b})
            ASSERT_TRUE(balanced(getCompany(id))) << "month " << month;
    }
    EXPECT_EQ(+g_gameState.date.year, startYear + 3);
    EXPECT_EQ(+getCompany(a)->controllingPlayer, investor);
    EXPECT_EQ(+getPlayer(founder)->company, 0u);
    EXPECT_EQ(+getCompany(b)->controllingPlayer, 0u);
    EXPECT_GT(held(investor, a), getCompany(a)->sharesOutstanding / 2);
    EXPECT_GT(held(founder, b), 0);
    // Three year ends fill history rows 0 to 2, so row 3 must still be zero; a value there would
    // mean one closing too many.
    for (uint32_t id : {a, b}) {
        const Company* c = getCompany(id);
        EXPECT_NE(+c->statisticsHistory[2][0], 0.0) << id; // three closings
        EXPECT_EQ(+c->statisticsHistory[3][0], 0.0) << id;
    }
    // Players keep the same yearly rows. All three are checked, including the two who no longer
    // chair a company.
    for (uint32_t p : {founder, rival, investor}) {
        EXPECT_NE(+getPlayer(p)->history[2].cash, 0.0) << p;
        EXPECT_EQ(+getPlayer(p)->history[3].cash, 0.0) << p;
    }
}

} // namespace
