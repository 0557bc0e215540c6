#include "economy/company_proposals.h"

#include "economy/shareholder_vote.h"
#include "world/game_rules.h"
#include "world/messages.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_tables.h"
#include "engine/hooks.h"
#include "engine/random.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// From this session version a proposal whose company left play waits instead of being counted.
constexpr int32_t kProposalVersion = 9005;

Company* liveCompany(uint32_t id) {
    return id != 0 && isLiveRecord(g_companyTable, id) ? getCompany(id) : nullptr;
}

} // namespace

uint32_t createCompanyProposal(uint32_t proposing, uint32_t target, uint32_t price) {
    const uint32_t id = g_companyProposalTable->add(nullptr);
    if (id == 0) return 0;
    CompanyProposal* p = getCompanyProposal(id);
    std::memset(p, 0, sizeof *p);
    p->id = id;
    p->proposing = uint16_t(proposing);
    p->target = uint16_t(target);
    p->price = uint16_t(price);
    std::memset(p->answered, 1, sizeof p->answered);
    const Company* c = liveCompany(target);
    const Company* buyer = liveCompany(proposing);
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

    const double fair = std::max((Company::sharePrice(target, 0, 0) + Company::valuePerShare(target)) * 0.5, 1.0);
    const double effect = getEffectFactor(34, proposing->id, 0, 0);
    const double standing = Company::statistic(proposing, 5);
    float accept = float(0.1 + 0.7 * (double(p->price) / effect / fair - 1.0) + (standing - 0.1) / 3.0);
    accept += float(randomRange(-10, 10) * 0.01);

    int64_t yes = 0;
    for (uint32_t pid = g_playerTable->firstId(), n = 0; pid; pid = g_playerTable->nextId(pid), ++n) {
        const Player* player = getPlayer(pid);
        const int32_t holding = ballotHolding(player, target);
        // A player beyond the places is never asked and counts no.
        if (n >= uint32_t(kBallotPlaces)) continue;
        if (!player->human && holding > 0) {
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
    int32_t publicYes = int32_t(std::trunc(double(publicShares) * double(accept)));
    publicYes -= publicYes % 1000;
    yes += publicYes;
    const bool accepted = yes > target->sharesOutstanding / 2;

    const std::string report = ballotReport(accepted ? kProposalAcceptedText : kProposalRejectedText, p->vote, target,
                                            publicShares, publicYes, yes);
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
