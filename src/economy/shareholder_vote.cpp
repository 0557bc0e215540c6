/*
 * Runs a vote on a company's control from proposal to result. A posted proposal leads to a ballot,
 * which create fills with one place per player; open queues a question if the local player still
 * has to answer, and answerShareholderVote posts his choice for castVote. Once no place is
 * waiting, evaluate draws the computer and public votes, announces the result, deletes the ballot
 * and hands over control if it carried. The vote and voted arrays are both indexed by the player's
 * position in the player table, which ties these steps together.
 */
#include "economy/shareholder_vote.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "economy/economy_calls.h"
#include "economy/economy_commands.h"
#include "economy/economy_records.h"
#include "economy/players.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/random.h"
#include "world/command_record.h"
#include "world/message_windows.h"
#include "world/messages.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_tables.h"

namespace {

// From this session version a ballot on a company out of play waits instead of being counted.
constexpr int32_t kBallotVersion = 9005;

// Answers null for id 0 or a record that is not live, so callers must test the result.
Company* liveCompany(uint32_t id) {
    return id != 0 && isLiveRecord(g_companyTable, id) ? getCompany(id) : nullptr;
}

Player* livePlayer(uint32_t id) {
    return id != 0 && isLiveRecord(g_playerTable, id) ? getPlayer(id) : nullptr;
}

std::string numberText(double value, int style) {
    std::string text;
    formatNumber(text, style, value, 40, false);
    return text;
}

std::string question(const Company* company, const Player* proposer, const Player* holder) {
    const Player* chairman = livePlayer(company->controllingPlayer);
    const int32_t holding = ballotHolding(holder, company);
    const double share = company->sharesOutstanding > 0 ? double(holding) / company->sharesOutstanding : 0.0;
    const std::string shares = numberText(holding, 1), percent = numberText(share, 4);
    return formatMessage(getText(kVoteQuestionText), proposer->name, company->name,
                         chairman ? chairman->name : getText(kVoteNoChairmanText), shares.c_str(),
                         company->name, percent.c_str(), proposer->name);
}

} // namespace

// The holders voting one way, the public shares voting that way and the section's total.
static void appendSection(std::string& report, const uint8_t* vote, const Company* company, bool yes,
                          int32_t publicShares, int64_t total) {
    // n steps for every player, holder or not, because it has to match the place that ballotPlace
    // gives. Holders beyond the ballot's places have no vote and are listed on the no side.
    for (uint32_t id = g_playerTable->firstId(), n = 0; id; id = g_playerTable->nextId(id), ++n) {
        const Player* player = getPlayer(id);
        const int32_t holding = ballotHolding(player, company);
        if (holding <= 0) continue;
        const bool votedYes = n < uint32_t(kBallotPlaces) && vote[n] == 1;
        if (votedYes != yes) continue;
        report += formatMessage("\n{[HJL]%s}{[HJR]%s}", player->name, numberText(holding, 1).c_str());
    }
    report += formatMessage("\n{[HJL]%s}{[HJR][u1]%s}", getText(kVotePublicText),
                            numberText(publicShares, 1).c_str());
    report += formatMessage("\n{[HJR]%s}\n\n", numberText(double(total), 1).c_str());
}

int32_t ballotHolding(const Player* player, const Company* company) {
    const int32_t slot = Company::activeSlot(company);
    return slot >= 0 && slot < kRosterSize ? player->holdings[slot] : 0;
}

int32_t ballotPlace(const Player* player) {
    const int32_t n = Player::indexOf(player);
    return n >= 0 && n < kBallotPlaces ? n : -1;
}

std::string ballotReport(int32_t headline, const uint8_t* vote, const Company* company, int32_t publicShares,
                         int32_t publicYes, int64_t yes) {
    std::string report = getText(headline);
    report += getText(kVoteForText);
    report += getText(1);
    appendSection(report, vote, company, true, publicYes, yes);
    report += getText(2);
    report += getText(kVoteAgainstText);
    report += getText(1);
    // Whatever did not vote yes counts as no: of 100,000 shares with 45,000 for, 7,000 of them
    // from 30,000 public shares, the no side shows 23,000 public shares and 55,000 in all.
    appendSection(report, vote, company, false, publicShares - publicYes,
                  int64_t(company->sharesOutstanding) - yes);
    return report;
}

void proposeShareholderVote(uint32_t company, uint32_t player) {
    postCommand(OpenShareholderVoteCommand{.company = uint8_t(company), .player = uint8_t(player)});
}

int32_t shareholderVoteRefusal(uint32_t company, uint32_t player) {
    const Company* c = liveCompany(company);
    const Player* p = livePlayer(player);
    if (!c || !c->active || !p || !p->active || c->controllingPlayer == player ||
        !scenarioRule(kTakeOverRule))
        return -1;
    // A time of 0 means no failed vote yet. After a failure at minute 1,000,000 the player is
    // refused until minute 1,483,840.
    const int64_t since = int64_t(g_gameState.minuteCounter) - int64_t(p->lastFailedVoteTime);
    if (p->lastFailedVoteTime != 0 && since < int64_t(kVoteBarMinutes)) return kVoteTooSoonText;
    return 0;
}

uint32_t ShareholderVote::create(uint32_t company, uint32_t proposer) {
    const uint32_t id = g_shareholderVoteTable->add(nullptr);
    if (id == 0) return 0;
    ShareholderVote* ballot = getShareholderVote(id);
    ballot->id = id;
    ballot->company = uint16_t(company);
    ballot->proposer = uint16_t(proposer);
    // Every place starts as voted, so evaluate waits just for the human holders reopened below.
    std::memset(ballot->voted, 1, sizeof ballot->voted);
    const Company* c = liveCompany(company);
    if (!c || (getSessionMinimumVersion() >= kBallotVersion && !c->active)) return id;
    for (uint32_t p = g_playerTable->firstId(), n = 0; p && n < uint32_t(kBallotPlaces);
         p = g_playerTable->nextId(p), ++n) {
        const Player* player = getPlayer(p);
        if (ballotHolding(player, c) <= 0) continue;
        if (p == proposer)
            ballot->vote[n] = 1;
        else if (player->human)
            ballot->voted[n] = 0;
        else
            ballot->vote[n] = 0;
    }
    // With no human holder left to ask, this can count and delete the ballot at once, so the
    // returned id may already be dead.
    evaluate(id);
    return id;
}

void ShareholderVote::open(uint32_t company, uint32_t proposer) {
    const Company* c = liveCompany(company);
    const Player* p = livePlayer(proposer);
    if (!c || !c->active || !p || !p->active) return;
    const uint32_t id = create(company, proposer);
    // Only a ballot still waiting for this machine's player asks him; the answer goes out as command
    // 37 once the command batch is done (the box is modal and runs game frames).
    if (id == 0 || !isLiveRecord(g_shareholderVoteTable, id)) return;
    // The shared ballot is settled by now. What follows depends on the local player, so it must
    // not change any game state.
    const Player* local = g_localPlayerId > 0 ? livePlayer(uint32_t(g_localPlayerId)) : nullptr;
    if (!local || local->id == proposer) return;
    const int32_t place = ballotPlace(local);
    if (place < 0 || getShareholderVote(id)->voted[place] != 0) return;
    queueDeferredMessage(question(getCompany(company), getPlayer(proposer), local).c_str(),
                         kBallotQuestionMessage, id, local->id, company, proposer);
}

// The first answer stands. A player without a holding is turned away by the same test, because
// create left his place marked as voted.
void ShareholderVote::castVote(uint32_t ballot, uint32_t player, uint8_t yes) {
    if (ballot == 0 || !isLiveRecord(g_shareholderVoteTable, ballot)) return;
    const Player* voter = livePlayer(player);
    const int32_t place = voter ? ballotPlace(voter) : -1;
    ShareholderVote* v = getShareholderVote(ballot);
    if (place < 0 || v->voted[place] != 0) return;
    v->voted[place] = 1;
    v->vote[place] = yes ? 1 : 0;
    evaluate(ballot);
}

// Called after each vote, and does nothing while a place is still waiting. The random draws follow
// a fixed order, one for the public and then two for each computer holder on the ballot except the
// chairman, so adding, dropping or moving a draw would alter the shared stream for everything
// after it.
void ShareholderVote::evaluate(uint32_t ballot) {
    if (ballot == 0 || !isLiveRecord(g_shareholderVoteTable, ballot)) return;
    ShareholderVote* v = getShareholderVote(ballot);
    for (uint8_t voted : v->voted)
        if (voted == 0) return;
    Company* company = liveCompany(v->company);
    // A company whose record is gone has nothing left to vote on.
    if (!company) {
        deleteShareholderVote(ballot);
        return;
    }
    // Leaving before the first draw keeps the random stream untouched while the ballot waits.
    if (getSessionMinimumVersion() >= kBallotVersion && !company->active) return;
    Player* proposer = livePlayer(v->proposer);
    // With a chairman rating of 6 and a reputation of 8 the chance is 0.2 - 0.1 + 0.1 = 0.2. A
    // draw of 5 lifts it to 0.25, and 30,000 public shares then give 7,500, cut down to 7,000.
    double p = 0.2 - company->chairmanRating / 60.0 + 0.0125 * (proposer ? proposer->reputation : 0);
    p = std::clamp(p + randomRange(-10, 10) * 0.01, 0.0, 1.0);
    const int32_t publicShares = std::max(Company::publicShares(company), 0);
    int32_t publicYes = int32_t(std::trunc(publicShares * p));
    publicYes -= publicYes % 1000;

    int64_t yes = publicYes;
    for (uint32_t id = g_playerTable->firstId(), n = 0; id; id = g_playerTable->nextId(id), ++n) {
        const Player* player = getPlayer(id);
        const int32_t holding = ballotHolding(player, company);
        // A holder beyond the ballot's places is passed over before any draw, and his shares weigh
        // against the proposal by staying out of the yes total.
        if (holding <= 0 || n >= uint32_t(kBallotPlaces)) continue;
        if (!player->human) {
            if (company->controllingPlayer == id) {
                v->vote[n] = 0;
            } else {
                // Separate statements fix the order of the two draws, which C++ leaves open within
                // one expression. With p at 0.25, a swing of 10 and a bar of 20, 35 beats 20 and
                // the holder votes yes.
                const int32_t swing = randomRange(-20, 20);
                const int32_t bar = randomRange(0, 100);
                v->vote[n] = (p + swing * 0.01) * 100.0 > bar ? 1 : 0;
            }
        }
        if (v->vote[n] == 1) yes += holding;
    }
    // The majority is of all shares outstanding, and a tie fails: 50,000 of 100,000 is not enough.
    const bool carried = yes > company->sharesOutstanding / 2;
    if (!carried && proposer) proposer->lastFailedVoteTime = g_gameState.minuteCounter;

    // The report reads the votes in the record, so it has to be built before the ballot is
    // deleted.
    const std::string report = ballotReport(carried ? kVoteCarriedText : kVoteFailedText, v->vote, company,
                                            publicShares, publicYes, yes);
    queueDeferredMessage(report.c_str(), 0, ~0u, ~0u, ~0u, ~0u);
    deleteShareholderVote(ballot);
    // Control goes only to a proposer still in the game.
    if (carried && proposer && proposer->active) Company::takeOverByPlayer(company, proposer->id);
}

void countDepartedVoter(const Player* player) {
    const int32_t place = ballotPlace(player);
    if (place < 0 || !g_shareholderVoteTable) return;
    // evaluate deletes a ballot once it is counted, so the ids are collected first instead of
    // changing the table while walking it.
    std::vector<uint32_t> waiting;
    for (uint32_t id = g_shareholderVoteTable->firstId(); id; id = g_shareholderVoteTable->nextId(id))
        if (getShareholderVote(id)->voted[place] == 0) waiting.push_back(id);
    for (uint32_t id : waiting) {
        ShareholderVote* v = getShareholderVote(id);
        v->voted[place] = 1;
        v->vote[place] = 0;
        ShareholderVote::evaluate(id);
    }
}

void answerShareholderVote(const char* text, uint32_t ballot, uint32_t player, uint32_t company,
                           uint32_t proposer) {
    // The ballot may have closed while the question waited (its company gone, the player left), and its
    // id may since name another ballot.
    if (ballot == 0 || !isLiveRecord(g_shareholderVoteTable, ballot)) return;
    const ShareholderVote* v = getShareholderVote(ballot);
    if (v->company != company || v->proposer != proposer) return;
    // The ballot can also close while the box is open, so castVote tests the ballot and the place
    // again when the command runs.
    const uint8_t yes = showYesNoBox(text) == 102 ? 1 : 0;
    postCommand(CastVoteCommand{.ballot = ballot, .player = uint8_t(player), .yes = yes});
}
