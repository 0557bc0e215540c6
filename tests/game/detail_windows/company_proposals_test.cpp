// Purchase proposals as every machine runs them: who is asked, how the computer holders and the public
// shares vote, the majority it takes, what is absorbed or barred, and the commands' checks.
#include "detail_windows/company_proposals.h"

#include "app/game_files.h"
#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "economy/players.h"
#include "economy/shareholder_vote.h"
#include "engine/format.h"
#include "game/economy/economy_fixture.h"
#include "sim/command_table.h"
#include "sim/commands.h"
#include "sim/new_world.h"
#include "sim/world_reset.h"
#include "support/loopback_host.h"
#include "world/message_windows.h"
#include "world/messages.h"
#include "world/world_file.h"
#include "world/world_hash.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

class CompanyProposals : public EconomyTest {
  protected:
    std::vector<std::string> log;
    uint32_t buyer = 0, target = 0, me = 0, rival = 0;

    void SetUp() override {
        EconomyTest::SetUp();
        useTexts("19 \"Public\"\n24 \"Accepted.\"\n25 \"Rejected.\"\n63 \"For\"\n64 \"Against\"\n1 \":\"\n2 "
                 "\"|\"\n"
                 "164 \"%1 bids %3 for %2: you hold %4 of %5 (%6).\"\n");
        populate();
        g_localPlayerId = int32_t(me);
        g_serviceCallLog = &log;
        g_scriptedChoices.clear();
        g_messageWindowHooks.answerCompanyProposal = answerCompanyProposal; // as start-up installs it
    }
    // Two chairmen, Ada (human) of Iron Co and Cy (computer) of Coal Co, each company of 10,000 shares.
    void populate() {
        me = joinPlayer(true);
        rival = joinPlayer(false);
        std::snprintf(getPlayer(me)->name, sizeof getPlayer(me)->name, "Ada");
        std::snprintf(getPlayer(rival)->name, sizeof getPlayer(rival)->name, "Cy");
        buyer = foundCompany(10000, 50.0f, 1000000.0, me);
        target = foundCompany(10000, 50.0f, 1000000.0, rival);
        std::snprintf(getCompany(buyer)->name, sizeof getCompany(buyer)->name, "Iron Co");
        std::snprintf(getCompany(target)->name, sizeof getCompany(target)->name, "Coal Co");
        // The buyer's growth, its standing in the acceptance, starts from its founding price: founded at
        // today's quote it has grown by nothing.
        getCompany(buyer)->foundingSharePrice = float(Company::quoteSharePrice(getCompany(buyer), 0));
    }
    void TearDown() override {
        g_netPlayerRows.clear();
        g_ownNetPlayerId = 0;
        resetWorldFileState();
        g_messageWindowHooks.answerCompanyProposal = nullptr;
        g_serviceCallLog = nullptr;
        g_scriptedChoices.clear();
        g_localPlayerId = 0;
        EconomyTest::TearDown();
    }
    void propose(uint32_t price, uint32_t from = 0, uint32_t to = 0) {
        ProposeToCompanyCommand c{};
        initGameCommand(&c, ProposeToCompanyCommand::kId, sizeof c);
        c.company = uint8_t(from ? from : buyer);
        c.otherCompany = uint8_t(to ? to : target);
        c.amount = uint16_t(price);
        executeGameCommand(&c);
    }
    void answer(uint32_t player, uint8_t yes, uint32_t proposal = 0) {
        ProposalAnswerCommand c{};
        initGameCommand(&c, ProposalAnswerCommand::kId, sizeof c);
        c.ballot = proposal ? proposal : g_companyProposalTable->firstId();
        c.player = uint8_t(player);
        c.yes = yes;
        executeGameCommand(&c);
    }
    static int32_t open() { return int32_t(g_companyProposalTable->count); }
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
    static bool absorbed(uint32_t company) { return !getCompany(company)->active; }
};

// Nobody human holds the target: the proposal is counted inside the applier and only its report is
// queued. At the highest price the controlling computer and the whole public vote yes.
TEST_F(CompanyProposals, WithoutAHumanHolderTheApplierDecides) {
    hold(rival, target, 3000);
    propose(65535);
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(deferredCount(), 1);
    const std::string report = lastReport();
    EXPECT_EQ(report.rfind("Accepted.For:\n{[HJL]Cy}{[HJR]" + grouped(3000) + "}", 0), 0u) << report;
    EXPECT_NE(report.find("{[HJR][u1]" + grouped(7000) + "}\n{[HJR]" + grouped(10000) + "}"),
              std::string::npos)
        << "A clamped to 1: all public shares vote yes: " << report;
    EXPECT_TRUE(absorbed(target));
    EXPECT_EQ(+getCompany(buyer)->lastFailedMergerTime, 0u);
}

// The buyer's chairman holding target shares is never asked and counts yes; at a price of 1 the
// acceptance clamps to 0 and the public shares all vote no.
TEST_F(CompanyProposals, TheBuyersChairmanCountsYesAndAPriceOfOneWinsNoPublicShare) {
    hold(me, target, 6000);
    propose(1);
    EXPECT_EQ(open(), 0);
    for (const DeferredMessage* m = firstDeferredMessage(); m; m = m->next)
        EXPECT_NE(m->type, kProposalQuestionMessage);
    const std::string report = lastReport();
    EXPECT_EQ(
        report.rfind("Accepted.For:\n{[HJL]Ada}{[HJR]" + grouped(6000) + "}\n{[HJL]Public}{[HJR][u1]0}", 0),
        0u)
        << report << " growth " << Company::statistic(getCompany(buyer), 5);
    EXPECT_TRUE(absorbed(target));
}

// A human holder who does not chair the buyer is asked after the command batch, not inside it; his no
// leaves exactly half the shares for the offer, which is a rejection and bars the buyer for a year.
TEST_F(CompanyProposals, AHumanHolderIsAskedAfterTheBatchAndExactlyHalfIsRejected) {
    const uint32_t holder = joinPlayer(true);
    std::snprintf(getPlayer(holder)->name, sizeof getPlayer(holder)->name, "Bo");
    hold(me, target, 5000);
    hold(holder, target, 5000);
    g_localPlayerId = int32_t(holder);
    const uint64_t hash = computeWorldHash();
    propose(1);
    ASSERT_EQ(open(), 1);
    EXPECT_EQ(computeWorldHash(), hash) << "open proposals are neither saved nor hashed";
    EXPECT_TRUE(log.empty()) << "nothing is shown inside the executor";
    const DeferredMessage* asked = firstDeferredMessage();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->type, kProposalQuestionMessage);
    EXPECT_EQ(std::string(asked->text)
                  .rfind("Iron Co bids $1 for Coal Co: you hold " + grouped(5000) + " of Coal Co (50", 0),
              0u)
        << asked->text;

    g_scriptedChoices = {103};
    processPendingEvents();
    EXPECT_EQ(open(), 0);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].rfind("showYesNoBox Iron Co bids", 0), 0u) << log[0];
    // The answer ran as command 35 and the report followed it, shown in the same pass.
    const std::string report = log.back().substr(std::string("showMessageBox ").size());
    EXPECT_EQ(report.rfind("Rejected.", 0), 0u) << report;
    EXPECT_NE(report.find("|Against:\n{[HJL]Bo}{[HJR]" + grouped(5000) + "}"), std::string::npos) << report;
    EXPECT_FALSE(absorbed(target));
    EXPECT_EQ(+getCompany(buyer)->lastFailedMergerTime, +g_gameState.minuteCounter);
    EXPECT_EQ(openCompanyProposalWindow(buyer), 0u) << "within the year";
}

// Only the answer awaited counts: one from a player not asked, a second one, one for no proposal or
// with an answer other than 0 or 1 changes nothing; an answer that arrives after the proposal closed
// takes no question.
TEST_F(CompanyProposals, AnswersNotAwaitedAreRefused) {
    const uint32_t holder = joinPlayer(true);
    hold(holder, target, 6000);
    propose(1);
    ASSERT_EQ(open(), 1);
    const uint32_t id = g_companyProposalTable->firstId();
    answer(me, 1);    // never asked: he holds none
    answer(rival, 1); // a computer is never asked
    answer(holder, 1, id + 7);
    const CommandRow* row = findCommandRow(ProposalAnswerCommand::kId);
    ProposalAnswerCommand forged{};
    forged.ballot = id, forged.player = uint8_t(holder), forged.yes = 2;
    EXPECT_FALSE(row->acceptFromPeer(&forged));
    EXPECT_EQ(open(), 1);
    answer(holder, 1);
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(lastReport().rfind("Accepted.", 0), 0u);
    answer(holder, 0, id);
    EXPECT_TRUE(absorbed(target));

    // The question of a proposal gone meanwhile asks nothing.
    const uint32_t values[4] = {id, holder, buyer, target};
    log.clear();
    answerCompanyProposal("asked?", values);
    EXPECT_TRUE(log.empty());
}

// Command 34 opens nothing for a company proposing to itself, a price of 0, or a company out of play;
// a peer may not send the first two.
TEST_F(CompanyProposals, TheApplierRefusesWhatTheWindowWouldNotSend) {
    const CommandRow* row = findCommandRow(ProposeToCompanyCommand::kId);
    ProposeToCompanyCommand self{};
    self.company = self.otherCompany = uint8_t(buyer), self.amount = 10;
    ProposeToCompanyCommand free{};
    free.company = uint8_t(buyer), free.otherCompany = uint8_t(target);
    EXPECT_FALSE(row->acceptFromPeer(&self));
    EXPECT_FALSE(row->acceptFromPeer(&free));
    hold(rival, target, 3000);
    propose(10, buyer, buyer);
    propose(0);
    getCompany(target)->active = 0;
    propose(65535);
    EXPECT_EQ(deferredCount(), 0);
    EXPECT_EQ(open(), 0);
}

// A holder who goes while a proposal waits for him is not waited for: leaving the session hands his
// chairman to the computer, whose count votes his shares; being removed from the game takes his shares
// with him. Either way the proposal, and a shareholders' ballot waiting for him as well, is decided at once.
TEST_F(CompanyProposals, AHolderWhoGoesIsNotAwaitedForGood) {
    const struct {
        const char* what;
        bool session;
    } cases[] = {{"left the session", true}, {"removed from the game", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        resetWorldState();
        resetRandomState();
        resetMessagesState();
        createNewWorld(16, 12);
        clearCommandQueues();
        populate();
        const uint32_t holder = joinPlayer(true);
        std::snprintf(getPlayer(holder)->name, sizeof getPlayer(holder)->name, "Bo");
        hold(holder, target, 6000);
        g_localPlayerId = int32_t(me);
        propose(60);
        ShareholderVote::open(target, me);
        ASSERT_EQ(open(), 1);
        ASSERT_EQ(recordCount(g_shareholderVoteTable), 1);
        ASSERT_EQ(deferredCount(), 0);

        if (k.session)
            handPlayerToComputer(getPlayer(holder));
        else
            deletePlayer(holder);
        EXPECT_EQ(open(), 0);
        EXPECT_EQ(recordCount(g_shareholderVoteTable), 0);
        EXPECT_EQ(deferredCount(), 2) << "both announced";
        const bool counted = lastReport().find("{[HJL]Bo}") != std::string::npos;
        EXPECT_EQ(counted, k.session) << lastReport();
    }
}

// Open proposals are not saved: a two-seat game saved while one waits for the client's holder loads
// without it and without its question, hashes as the game that ran on, takes a late answer for it as
// nothing, and lets the buyer propose again at once (no rejection was counted).
TEST_F(CompanyProposals, AGameSavedWithAProposalOpenLoadsWithoutIt) {
    TempRoot root;
    resetWorldFileState();
    const uint32_t holder = joinPlayer(true);
    hold(holder, target, 6000);
    // Both humans keep their seats through the load: Ada's machine and Bo's, this one.
    const auto row = [](uint32_t id, uint32_t identity) {
        NetPlayerRow r{};
        r.playerId = id, r.identity = identity;
        return r;
    };
    g_netPlayerCount = 2;
    g_netPlayerRows = {row(1, 0xA), row(77, 0xB)};
    g_ownNetPlayerId = 77;
    getPlayer(me)->netPlayerId = 1;
    getPlayer(holder)->netPlayerId = 77;
    // A world made in memory is first put into its loaded form.
    ASSERT_TRUE(saveGame("Open", false));
    ASSERT_TRUE(loadGame("Open", 0));
    ASSERT_EQ(g_localPlayerId, int32_t(holder));
    propose(60);
    ASSERT_EQ(open(), 1);
    const uint32_t id = g_companyProposalTable->firstId();
    ASSERT_EQ(deferredCount(), 1) << "Bo's question waits";
    ASSERT_TRUE(saveGame("Open", false));
    EXPECT_EQ(open(), 1) << "saving closes nothing";
    const uint64_t ranOn = computeWorldHash();

    ASSERT_TRUE(loadGame("Open", 0));
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(deferredCount(), 0) << "the question went with its world";
    EXPECT_EQ(computeWorldHash(), ranOn);
    answer(holder, 1, id);
    EXPECT_EQ(computeWorldHash(), ranOn) << "a late answer counts for nothing";
    EXPECT_FALSE(absorbed(target));
    EXPECT_EQ(+getCompany(buyer)->lastFailedMergerTime, 0u);
    propose(60);
    EXPECT_EQ(open(), 1) << "proposed anew, waiting for Bo";
}

// Two machines: the host's chairman (Ada) proposes; the holder Bo plays on a client (network player 77).
// The client asks Bo after the batch and sends his answer to the host, which counts it; the client,
// running the host's batches, ends with the host's world.
class CompanyProposalsNet : public CompanyProposals {
  protected:
    uint32_t holder = 0;
    // What the client sent its host (the send hook is a plain function).
    static std::vector<uint8_t>& sentToHost() {
        static std::vector<uint8_t> bytes;
        return bytes;
    }

    void TearDown() override {
        loopback::stopHost();
        g_netHooks.sendToPlayer = nullptr;
        CompanyProposals::TearDown();
    }
    // The same world on either machine, with this machine's player.
    void build(bool client) {
        resetWorldState();
        resetRandomState();
        createNewWorld(16, 12);
        clearCommandQueues();
        resetCommandState();
        g_commands.gameRunning = g_commands.gameStarted = g_commands.clockStarted = true;
        g_netPlayerCount = 2;
        setDate(1830, 1, 28, 0, 0);
        populate();
        getPlayer(me)->netPlayerId = 1;
        holder = joinPlayer(true);
        getPlayer(holder)->netPlayerId = 77;
        std::snprintf(getPlayer(holder)->name, sizeof getPlayer(holder)->name, "Bo");
        hold(holder, target, 6000);
        hold(rival, target, 1000);
        g_localPlayerId = int32_t(client ? holder : me);
        log.clear();
    }
    // The host's run: Ada proposes, then the client's answers arrive, each a stretch of game time apart.
    loopback::Batches host(const std::vector<std::vector<uint8_t>>& answers) {
        build(false);
        loopback::startHost();
        postCommand(ProposeToCompanyCommand{
            .company = uint8_t(buyer), .otherCompany = uint8_t(target), .amount = 60});
        advanceGameClock(100000);
        for (const auto& a : answers) {
            queueOutgoingCommand(77, a.data(), uint32_t(a.size()));
            advanceGameClock(100000);
        }
        return loopback::stopHost();
    }
};

TEST_F(CompanyProposalsNet, TheClientsHolderAnswersAndBothMachinesEndAlike) {
    const auto proposed = host({});
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_EQ(open(), 1) << "the host waits for Bo";

    // The client: Bo is asked once the batch has run; his yes goes to the host, not into his own world.
    build(true);
    sentToHost().clear();
    g_netHooks.sendToPlayer = [](uint32_t, uint32_t, const void* data, uint32_t size) {
        const auto* b = static_cast<const uint8_t*>(data);
        sentToHost().assign(b, b + size);
    };
    loopback::replay(proposed, 100000);
    ASSERT_EQ(open(), 1);
    g_scriptedChoices = {102};
    processPendingEvents();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].rfind("showYesNoBox Iron Co bids $60 for Coal Co", 0), 0u) << log[0];
    ASSERT_EQ(sentToHost().size(), sizeof(ProposalAnswerCommand));
    EXPECT_EQ(open(), 1) << "the answer counts when the host's batch brings it back";
    g_netHooks.sendToPlayer = nullptr;

    const auto batches = host({sentToHost()});
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(open(), 0);
    const std::string report = lastReport();
    EXPECT_LT(report.find("{[HJL]Bo}{[HJR]" + grouped(6000) + "}"), report.find("Against"))
        << "Bo voted yes: " << report;
    EXPECT_TRUE(absorbed(target)) << "Bo's 6,000 of 10,000 carry it";
    const uint64_t hostHash = computeWorldHash();

    build(true);
    loopback::replay(batches, 100000);
    EXPECT_EQ(open(), 0);
    EXPECT_TRUE(absorbed(target));
    EXPECT_EQ(computeWorldHash(), hostHash);
    // The question the first batch left waiting finds its proposal closed and asks nothing.
    g_scriptedChoices.clear();
    processPendingEvents();
    for (const std::string& line : log)
        EXPECT_EQ(line.rfind("showYesNoBox", 0), std::string::npos) << line;
}

} // namespace
