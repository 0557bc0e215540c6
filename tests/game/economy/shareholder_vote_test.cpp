// The shareholders' vote: who is asked and when, how the computer holders and the public shares vote,
// the majority it takes, the report, the year's bar on a failed proposer, and the commands' checks.
#include "economy/shareholder_vote.h"

#include "economy/economy_calls.h"
#include "economy/economy_commands.h"
#include "economy/economy_records.h"
#include "economy/players.h"
#include "engine/format.h"
#include "game/economy/economy_fixture.h"
#include "sim/command_table.h"
#include "sim/commands.h"
#include "world/message_windows.h"
#include "world/messages.h"
#include "world/world_hash.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

class ShareholderVoteTest : public EconomyTest {
  protected:
    std::vector<std::string> log;
    uint32_t company = 0, chairman = 0, proposer = 0;

    void SetUp() override {
        EconomyTest::SetUp();
        useTexts(
            "19 \"Public\"\n26 \"Carried.\"\n28 \"Failed.\"\n63 \"For\"\n64 \"Against\"\n1 \":\"\n2 \"|\"\n"
            "165 \"%1 asks for %2 from %3: you hold %4 of %5 (%6). Vote for %7?\"\n531 \"nobody\"\n");
        chairman = joinPlayer(false);
        getPlayer(chairman)->human = 0;
        proposer = joinPlayer(true);
        std::snprintf(getPlayer(proposer)->name, sizeof getPlayer(proposer)->name, "Ada");
        std::snprintf(getPlayer(chairman)->name, sizeof getPlayer(chairman)->name, "Cy");
        company = foundCompany(10000, 50.0f, 1000000.0, chairman);
        std::snprintf(getCompany(company)->name, sizeof getCompany(company)->name, "Iron Co");
        g_localPlayerId = int32_t(proposer);
        g_serviceCallLog = &log;
        g_scriptedChoices.clear();
    }
    void TearDown() override {
        g_serviceCallLog = nullptr;
        g_scriptedChoices.clear();
        g_localPlayerId = 0;
        EconomyTest::TearDown();
    }
    void propose(uint32_t who) {
        OpenShareholderVoteCommand c{};
        initGameCommand(&c, OpenShareholderVoteCommand::kId, sizeof c);
        c.company = uint8_t(company);
        c.player = uint8_t(who);
        executeGameCommand(&c);
    }
    static int32_t openBallots() { return int32_t(g_shareholderVoteTable->count); }
    // The text of the last deferred message, the vote's report.
    static std::string lastReport() {
        const DeferredMessage* last = nullptr;
        for (const DeferredMessage* m = firstDeferredMessage(); m; m = m->next)
            if (m->type == 0) last = m;
        return last ? last->text : "";
    }
    static std::string grouped(double n) {
        std::string s;
        return formatNumber(s, 1, n, 40, false);
    }
};

// With every share in the proposer's hands the motion carries at once: nobody is asked, the report lists
// him for the motion and control passes to him.
TEST_F(ShareholderVoteTest, ASoleHolderCarriesAtOnce) {
    hold(proposer, company, 10000);
    propose(proposer);
    EXPECT_EQ(openBallots(), 0);
    EXPECT_EQ(+getCompany(company)->controllingPlayer, proposer);
    EXPECT_EQ(+getPlayer(proposer)->company, company);
    const std::string report = lastReport();
    EXPECT_EQ(report.rfind("Carried.For:\n{[HJL]Ada}{[HJR]" + grouped(10000) + "}", 0), 0u) << report;
    EXPECT_NE(report.find("|Against:\n{[HJL]Public}{[HJR][u1]0}\n{[HJR]0}"), std::string::npos) << report;
    processPendingEvents();
    for (const std::string& line : log)
        EXPECT_EQ(line.rfind("showYesNoBox", 0), std::string::npos) << line;
}

// A computer chairman's holding always votes no, so a motion that his shares would carry fails; the
// failure bars its proposer for a year of game minutes, and after it he may ask again.
TEST_F(ShareholderVoteTest, AControllingComputerVotesNoAndAFailureBarsTheProposerForAYear) {
    hold(proposer, company, 3000);
    hold(chairman, company, 5000);
    getPlayer(proposer)->reputation = 80; // p = 1.0 whatever the draw
    propose(proposer);
    EXPECT_EQ(openBallots(), 0);
    EXPECT_EQ(+getCompany(company)->controllingPlayer, chairman);
    const std::string report = lastReport();
    EXPECT_EQ(report.rfind("Failed.", 0), 0u) << report;
    EXPECT_NE(report.find("Against:\n{[HJL]Cy}{[HJR]" + grouped(5000) + "}"), std::string::npos) << report;
    EXPECT_NE(report.find("{[HJR][u1]" + grouped(2000) + "}\n{[HJR]" + grouped(5000) + "}"),
              std::string::npos)
        << "the public shares all vote for the motion at p = 1: " << report;
    EXPECT_EQ(+getPlayer(proposer)->lastFailedVoteTime, +g_gameState.minuteCounter);

    EXPECT_EQ(shareholderVoteRefusal(company, proposer), kVoteTooSoonText);
    const uint32_t failedAt = g_gameState.minuteCounter;
    const int before = deferredCount();
    setDate(g_gameState.date.year + 1, g_gameState.date.month, g_gameState.date.day - 1, 0, 0);
    propose(proposer);
    EXPECT_EQ(deferredCount(), before) << "refused within the year";
    EXPECT_LT(g_gameState.minuteCounter - failedAt, kVoteBarMinutes);
    setDate(g_gameState.date.year, g_gameState.date.month, g_gameState.date.day + 1, 0, 0);
    EXPECT_EQ(shareholderVoteRefusal(company, proposer), 0);
}

// Yes must be more than half the shares outstanding: the proposer's 4000 and the public's yes cut down
// to a whole 1000 (p = 0.5 to 0.7 of 2000) make exactly 5000, which fails.
TEST_F(ShareholderVoteTest, ExactlyHalfFails) {
    hold(proposer, company, 4000);
    hold(chairman, company, 4000);
    getPlayer(proposer)->reputation = 32; // 0.2 + 0.4
    getCompany(company)->controllingPlayer = 0;
    getPlayer(chairman)->company = 0;
    getPlayer(chairman)->human = 1; // waited for
    propose(proposer);
    ASSERT_EQ(openBallots(), 1);
    CastVoteCommand v{};
    initGameCommand(&v, CastVoteCommand::kId, sizeof v);
    v.ballot = g_shareholderVoteTable->firstId();
    v.player = uint8_t(chairman);
    v.yes = 0;
    executeGameCommand(&v);
    EXPECT_EQ(openBallots(), 0);
    const std::string report = lastReport();
    EXPECT_EQ(report.rfind("Failed.", 0), 0u) << report;
    EXPECT_NE(report.find("{[HJR][u1]" + grouped(1000) + "}\n{[HJR]" + grouped(5000) + "}"),
              std::string::npos)
        << report;
    EXPECT_EQ(+getCompany(company)->controllingPlayer, 0u);
    EXPECT_EQ(+getPlayer(proposer)->lastFailedVoteTime, +g_gameState.minuteCounter);
}

// A chairman rated 12 against a proposer of reputation 0 leaves p = 0 before the draw: the public
// shares vote yes only in the draw's proportion, and none on a draw of 0 or less.
TEST_F(ShareholderVoteTest, RatingTwelveAndProposerZeroLeaveOnlyTheDraw) {
    getCompany(company)->sharesOutstanding = 1000000;
    hold(proposer, company, 100);
    getCompany(company)->chairmanRating = 12;
    bool sawNone = false, sawSome = false;
    for (int32_t seed = 1; seed < 200 && !(sawNone && sawSome); ++seed) {
        setRandomSeed(seed);
        const int32_t draw = randomRange(-10, 10);
        setRandomSeed(seed);
        getPlayer(proposer)->lastFailedVoteTime = 0;
        propose(proposer);
        int32_t publicYes = int32_t(std::trunc(999900 * std::max(draw * 0.01, 0.0)));
        publicYes -= publicYes % 1000;
        (publicYes == 0 ? sawNone : sawSome) = true;
        EXPECT_NE(lastReport().find("For:\n{[HJL]Ada}{[HJR]100}\n{[HJL]Public}{[HJR][u1]" +
                                    grouped(publicYes) + "}"),
                  std::string::npos)
            << draw << " " << lastReport();
    }
    EXPECT_TRUE(sawNone && sawSome);
}

// Both ways of taking a company hand its control to the player: a carried vote, and command 46 when
// the take-over rule is on and he holds more than half.
TEST_F(ShareholderVoteTest, ACarriedVoteAndATakeOverBothHandOverControl) {
    for (const bool byVote : {true, false}) {
        const uint32_t taken = foundCompany(10000, 50.0f, 1000000.0, chairman);
        hold(proposer, taken, 6000);
        hold(chairman, taken, 1000);
        if (byVote) {
            company = taken;
            propose(proposer);
        } else {
            g_gameState.rules[kTakeOverRule] = 1;
            TakeOverCompanyCommand c{};
            initGameCommand(&c, TakeOverCompanyCommand::kId, sizeof c);
            c.company = uint8_t(taken);
            c.player = uint8_t(proposer);
            executeGameCommand(&c);
        }
        EXPECT_EQ(+getCompany(taken)->controllingPlayer, proposer) << byVote;
        EXPECT_EQ(+getPlayer(proposer)->company, taken) << byVote;
    }
}

// Another human holder is asked on his own machine once the command batch is done, not inside it; his
// scripted answer goes out as command 37, which settles the ballot, and the report is shown. While it waits,
// the ballot changes nothing the world hash sees.
TEST_F(ShareholderVoteTest, AHumanHolderIsAskedAfterTheBatchAndHisVoteCounts) {
    const uint32_t holder = joinPlayer(true);
    std::snprintf(getPlayer(holder)->name, sizeof getPlayer(holder)->name, "Bo");
    hold(proposer, company, 3000);
    hold(holder, company, 3000);
    g_localPlayerId = int32_t(holder);
    const uint64_t hash = computeWorldHash();
    propose(proposer);
    ASSERT_EQ(openBallots(), 1);
    EXPECT_EQ(computeWorldHash(), hash) << "ballots are neither saved nor hashed";
    EXPECT_TRUE(log.empty()) << "nothing is shown inside the executor";
    const DeferredMessage* asked = firstDeferredMessage();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->type, kBallotQuestionMessage);
    EXPECT_STREQ(asked->text, ("Ada asks for Iron Co from Cy: you hold " + grouped(3000) +
                               " of Iron Co (30%). Vote for Ada?")
                                  .c_str());

    g_scriptedChoices = {102};
    processPendingEvents();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].rfind("showYesNoBox Ada asks", 0), 0u) << log[0];
    EXPECT_EQ(log.back().rfind("showMessageBox Carried.", 0), 0u)
        << "the vote ran and its report followed: " << log.back();
    EXPECT_EQ(openBallots(), 0);
    EXPECT_EQ(+getCompany(company)->controllingPlayer, proposer) << "3000 + 3000 of 10000";
}

// A ballot waiting for a player who leaves counts him no and is settled; a holder at place 32 or
// beyond has no place on the ballot: he is not waited for and counts no.
TEST_F(ShareholderVoteTest, ALeavingVoterAndAHolderWithoutAPlaceCountNo) {
    const uint32_t leaver = joinPlayer(true);
    hold(proposer, company, 4000);
    hold(leaver, company, 3000);
    getCompany(company)->chairmanRating = 60; // p = 0: the public votes no
    propose(proposer);
    ASSERT_EQ(openBallots(), 1);
    Player::remove(getPlayer(leaver));
    EXPECT_EQ(openBallots(), 0);
    EXPECT_EQ(lastReport().rfind("Failed.", 0), 0u);

    getPlayer(proposer)->lastFailedVoteTime = 0;
    while (g_playerTable->count < 32)
        joinPlayer(false);
    const uint32_t late = joinPlayer(true);
    std::snprintf(getPlayer(late)->name, sizeof getPlayer(late)->name, "Late");
    ASSERT_EQ(Player::indexOf(getPlayer(late)), 32);
    hold(late, company, 3000);
    propose(proposer);
    EXPECT_EQ(openBallots(), 0) << "not waited for";
    const std::string report = lastReport();
    EXPECT_EQ(report.rfind("Failed.", 0), 0u) << "4000 + 3000 would have carried";
    EXPECT_NE(report.find("Against:\n{[HJL]" + std::string(getPlayer(late)->name)), std::string::npos)
        << report;
}

// What a peer's record must pass: a proposal by a player in play who does not chair the company, and a
// vote of 0 or 1 by a player the ballot waits for.
TEST_F(ShareholderVoteTest, TheCommandsRefuseWhatTheBookWouldNotOffer) {
    const uint32_t other = foundCompany();
    struct Case {
        uint32_t company, player;
        int32_t refusal;
    } cases[] = {
        {company, proposer, 0},      {company, chairman, -1}, {company + 9, proposer, -1},
        {company, proposer + 9, -1}, {other, 0, -1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(shareholderVoteRefusal(k.company, k.player), k.refusal) << k.company << " " << k.player;
    getCompany(other)->active = 0;
    EXPECT_EQ(shareholderVoteRefusal(other, proposer), -1);
    getPlayer(proposer)->active = 0;
    EXPECT_EQ(shareholderVoteRefusal(company, proposer), -1);
    getPlayer(proposer)->active = 1;

    const CommandRow* row = findCommandRow(CastVoteCommand::kId);
    ASSERT_NE(row, nullptr);
    for (uint8_t yes : {0, 1, 2}) {
        CastVoteCommand v{};
        initGameCommand(&v, CastVoteCommand::kId, sizeof v);
        v.yes = yes;
        EXPECT_EQ(row->acceptFromPeer(&v), yes <= 1) << int(yes);
    }

    const uint32_t holder = joinPlayer(true);
    hold(proposer, company, 3000);
    hold(holder, company, 3000);
    propose(proposer);
    ASSERT_EQ(openBallots(), 1);
    const uint32_t ballot = g_shareholderVoteTable->firstId();
    for (const uint32_t voter : {proposer, chairman}) { // not awaited
        CastVoteCommand v{};
        initGameCommand(&v, CastVoteCommand::kId, sizeof v);
        v.ballot = ballot;
        v.player = uint8_t(voter);
        v.yes = 1;
        executeGameCommand(&v);
        EXPECT_EQ(openBallots(), 1) << voter;
    }
    CastVoteCommand v{};
    initGameCommand(&v, CastVoteCommand::kId, sizeof v);
    v.ballot = ballot + 1;
    v.player = uint8_t(holder);
    v.yes = 1;
    executeGameCommand(&v);
    EXPECT_EQ(openBallots(), 1) << "no such ballot";

    // A question answered after its ballot's id came to name another ballot sends nothing.
    answerShareholderVote("", ballot, holder, company, chairman);
    EXPECT_EQ(openBallots(), 1);
    answerShareholderVote("", ballot, holder, company, proposer);
    EXPECT_EQ(openBallots(), 0) << "his yes carries it";
}

} // namespace
