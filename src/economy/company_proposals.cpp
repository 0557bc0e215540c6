/*
 * Runs the ballot on one company's offer to buy another, from the two commands to the absorption
 * of the target. An offer becomes a record with an answered flag and a vote for each player place;
 * createCompanyProposal fills it, and evaluateCompanyProposal counts it once no place is awaited.
 * Answers and departures change one place and then call the evaluation again, and the evaluation
 * deletes the record when it decides. Computer and public votes draw from the shared random
 * stream, so the draws must keep the same order on every machine.
 */
#include "economy/company_proposals.h"

#include "economy/economy_records.h"
#include "economy/shareholder_vote.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/random.h"
#include "world/command_rows.h"
#include "world/game_rules.h"
#include "world/messages.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// From this session version a proposal whose company left play waits instead of being counted.
constexpr int32_t kProposalVersion = 9005;

// Accepts a company that is no longer active as long as its record exists; activeCompany adds that
// test. The evaluation needs the difference, because an inactive company can make a proposal wait
// while a missing record ends it.
Company* liveCompany(uint32_t id) {
    return id != 0 && isLiveRecord(g_companyTable, id) ? getCompany(id) : nullptr;
}

Company* activeCompany(uint32_t id) {
    Company* c = liveCompany(id);
    return c && c->active ? c : nullptr;
}

// The proposal's question for this machine's player, who holds shares of the target.
std::string question(const Company* proposing, const Company* target, uint32_t price, const Player* holder) {
    const int32_t holding = ballotHolding(holder, target);
    const double share = target->sharesOutstanding > 0 ? double(holding) / target->sharesOutstanding : 0.0;
    return formatMessage(getText(kProposalQuestionText), proposing->name, target->name,
                         proposalMoney(price).c_str(), proposalNumber(holding, 1).c_str(), target->name,
                         proposalNumber(share, 4).c_str());
}

// A company cannot bid for itself, and a price of 0 is refused. The handler runs the same test
// again, so a direct call is covered too.
bool validProposal(const ProposeToCompanyCommand& c) {
    return c.company != c.otherCompany && c.amount >= 1;
}
bool validAnswer(const ProposalAnswerCommand& c) {
    return c.yes <= 1;
}

void runProposal(const ProposeToCompanyCommand& c) {
    applyCompanyProposalCommand(&c);
}
void runAnswer(const ProposalAnswerCommand& c) {
    applyCompanyProposalAnswer(&c);
}

constexpr CommandRow kRows[] = {
    commandRow<ProposeToCompanyCommand, runProposal, validProposal>(
        CommandActor::Company, offsetof(ProposeToCompanyCommand, company)),
    commandRow<ProposalAnswerCommand, runAnswer, validAnswer>(CommandActor::Player,
                                                              offsetof(ProposalAnswerCommand, player)),
};

} // namespace

std::string proposalMoney(double value) {
    std::string s;
    formatMoney(s, 2, value, 16);
    return s;
}

std::string proposalNumber(double value, int style) {
    std::string s;
    formatNumber(s, style, value, 40, false);
    return s;
}

std::span<const CommandRow> proposalCommandRows() {
    return kRows;
}

bool companyPurchasesAllowed() {
    return g_scenario.companyPurchaseForbidden == 0;
}

void applyCompanyProposalCommand(const ProposeToCompanyCommand* command) {
    if (!command || !validProposal(*command) || !companyPurchasesAllowed()) return;
    const Company* proposing = activeCompany(command->company);
    const Company* target = activeCompany(command->otherCompany);
    if (!proposing || !target) return;
    // Creation may already count the proposal, delete its record and put both companies through
    // absorbCompany, so the live test below has to come before anything reads them again.
    const uint32_t id = createCompanyProposal(proposing->id, target->id, command->amount);
    // Only a proposal still waiting for this machine's player asks him; the question waits for the end
    // of the command batch (the box is modal and runs game frames), and the answer goes out as command 35.
    if (id == 0 || !isLiveRecord(g_companyProposalTable, id)) return;
    const Player* local = g_localPlayerId > 0 ? getLocalPlayer() : nullptr;
    if (!local || proposing->controllingPlayer == local->id) return;
    const int32_t place = ballotPlace(local);
    const CompanyProposal* p = getCompanyProposal(id);
    if (place < 0 || p->answered[place] != 0) return;
    queueDeferredMessage(question(proposing, target, command->amount, local).c_str(),
                         kProposalQuestionMessage, id, local->id, proposing->id, target->id);
}

void applyCompanyProposalAnswer(const ProposalAnswerCommand* command) {
    if (!command || !validAnswer(*command)) return;
    if (command->ballot == 0 || !isLiveRecord(g_companyProposalTable, command->ballot)) return;
    if (command->player == 0 || !isLiveRecord(g_playerTable, command->player)) return;
    const int32_t place = ballotPlace(getPlayer(command->player));
    CompanyProposal* p = getCompanyProposal(command->ballot);
    // Only an awaited answer counts: a second answer, or one for a player never asked, changes nothing.
    if (place < 0 || p->answered[place] != 0) return;
    p->answered[place] = 1;
    p->vote[place] = command->yes;
    evaluateCompanyProposal(command->ballot);
}

uint32_t createCompanyProposal(uint32_t proposing, uint32_t target, uint32_t price) {
    const uint32_t id = g_companyProposalTable->add(nullptr);
    if (id == 0) return 0;
    CompanyProposal* p = getCompanyProposal(id);
    std::memset(p, 0, sizeof *p);
    p->id = id;
    p->proposing = uint16_t(proposing);
    p->target = uint16_t(target);
    p->price = uint16_t(price);
    // Every place starts as answered with a vote of no, and the loop reopens just the places of
    // human holders. Unused places and players without shares therefore never hold the ballot up.
    std::memset(p->answered, 1, sizeof p->answered);
    const Company* c = liveCompany(target);
    const Company* buyer = liveCompany(proposing);
    // n counts each player in table order, holder or not, since the evaluation walks the same
    // places in the same order.
    for (uint32_t pid = g_playerTable->firstId(), n = 0; c && pid && n < uint32_t(kBallotPlaces);
         pid = g_playerTable->nextId(pid), ++n) {
        const Player* player = getPlayer(pid);
        if (ballotHolding(player, c) <= 0) continue;
        if (buyer && buyer->controllingPlayer == pid)
            p->vote[n] = 1;
        else if (player->human)
            p->answered[n] = 0;
    }
    evaluateCompanyProposal(id);
    return id;
}

void evaluateCompanyProposal(uint32_t id) {
    if (id == 0 || !isLiveRecord(g_companyProposalTable, id)) return;
    CompanyProposal* p = getCompanyProposal(id);
    const int32_t places = std::min(getPlayerCount(), kBallotPlaces);
    for (int32_t i = 0; i < places; ++i)
        if (p->answered[i] == 0) return;
    Company* proposing = liveCompany(p->proposing);
    Company* target = liveCompany(p->target);
    // A company whose record is gone leaves nothing to decide.
    if (!proposing || !target) {
        deleteCompanyProposal(id);
        return;
    }
    if (getSessionMinimumVersion() >= kProposalVersion && (!proposing->active || !target->active)) return;

    // The fair price is the mean of the market price and the value per share, held at 1 or more so
    // that the division below stays defined: 40 and 60 give 50.
    const double fair =
        std::max((Company::sharePrice(target, 0, 0) + Company::valuePerShare(target)) * 0.5, 1.0);
    const double effect = getEffectFactor(34, proposing->id, 0, 0);
    const double standing = Company::statistic(proposing, 5);
    // At effect 1 and standing 0.1, an offer of 60 against a fair 50 gives 0.1 + 0.7 * 0.2 = 0.24,
    // and an offer at the fair price gives 0.1. Each 0.3 of standing above 0.1 adds another 0.1.
    float accept = float(0.1 + 0.7 * (double(p->price) / effect / fair - 1.0) + (standing - 0.1) / 3.0);
    accept += float(randomRange(-10, 10) * 0.01);

    int64_t yes = 0;
    for (uint32_t pid = g_playerTable->firstId(), n = 0; pid; pid = g_playerTable->nextId(pid), ++n) {
        const Player* player = getPlayer(pid);
        const int32_t holding = ballotHolding(player, target);
        // A player beyond the places is never asked and counts no.
        if (n >= uint32_t(kBallotPlaces)) continue;
        if (!player->human && holding > 0) {
            // Computer holders start from the value before it is clamped. From 0.24 a holder gets
            // 0.14, or -0.31 if he controls the target, then up to 0.20 either way, and votes yes
            // when that many percent beat the drawn bar. Both draws happen for each such holder;
            // skipping one would shift the stream for what follows.
            float s = accept - 0.1f;
            if (target->controllingPlayer == pid) s -= 0.45f;
            s += float(randomRange(-20, 20) * 0.01);
            const int32_t bar = randomRange(0, 100);
            p->vote[n] = s * 100.0f > float(bar) ? 1 : 0;
        }
        if (p->vote[n] == 1 && holding > 0) yes += holding;
    }
    accept = std::clamp(accept, 0.0f, 1.0f);
    const int32_t publicShares = std::max(Company::publicShares(target), 0);
    // The public votes in whole thousands, rounded down: 25000 shares at 0.33 give 8250, counted
    // as 8000.
    int32_t publicYes = int32_t(std::trunc(double(publicShares) * double(accept)));
    publicYes -= publicYes % 1000;
    yes += publicYes;
    // A strict majority of the outstanding shares, not of the votes cast: with 100000 shares,
    // 50000 yes still reject the offer.
    const bool accepted = yes > target->sharesOutstanding / 2;

    // The report reads the votes out of the record and the price is copied below, both before the
    // deletion that ends the use of p.
    const std::string report = ballotReport(accepted ? kProposalAcceptedText : kProposalRejectedText, p->vote,
                                            target, publicShares, publicYes, yes);
    queueDeferredMessage(report.c_str(), 0, ~0u, ~0u, ~0u, ~0u);
    const int32_t price = p->price;
    deleteCompanyProposal(id);
    if (accepted)
        Company::absorbCompany(proposing, target->id, price);
    else
        proposing->lastFailedMergerTime = g_gameState.minuteCounter;
}

void countDepartedHolder(const Player* player) {
    const int32_t place = player ? ballotPlace(player) : -1;
    if (place < 0 || !g_companyProposalTable) return;
    // The ids are gathered first because an evaluation can delete the record the walk stands on.
    std::vector<uint32_t> waiting;
    for (uint32_t id = g_companyProposalTable->firstId(); id; id = g_companyProposalTable->nextId(id))
        if (getCompanyProposal(id)->answered[place] == 0) waiting.push_back(id);
    for (uint32_t id : waiting) {
        CompanyProposal* p = getCompanyProposal(id);
        p->answered[place] = 1;
        p->vote[place] = 0;
        evaluateCompanyProposal(id);
    }
}
