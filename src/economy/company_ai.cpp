/*
 * Runs the computer players and every company without a human chairman. runCompanyAi lets the
 * players act first, then sends each such company through aiCompanyStep, which takes manager,
 * network, trains, industry and finances in that order. For the length of a step
 * g_plannerCompanyId names the company, and the manager and industry choices read it from there
 * instead of taking a parameter. Year and time fields on the company record decide which stages
 * are due. Planners may move the tables, so the step looks the record up again at each use instead
 * of keeping a pointer.
 */
#include "economy/company_ai.h"

#include "economy/company_books.h"
#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "economy/managers.h"
#include "economy/players.h"
#include "economy/route_planner.h"
#include "economy/train_planner.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/timing.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "world/messages.h"
#include "world/records/railway.h"
#include "world/rolling_stock.h"
#include "world/sim_math.h"
#include "world/tables/fixed_tables.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <memory>

CompanyAiTimings g_companyAiTimings;

namespace {

constexpr uint32_t kTrainPlanningMinutes = 120960;  // 84 days
constexpr uint32_t kIndustryReviewMinutes = 241920; // 168 days
constexpr int32_t kFruitlessPlanningDelay = 86400;  // 60 days
constexpr uint32_t kFirstIndustryMonth = 8;
constexpr int32_t kElectricPowerKind = 2;

constexpr int32_t kRefinanceBond = 500000;
constexpr int32_t kRefinanceTerm = 30;
constexpr double kRefinanceOverhead = 8000.0; // per bond exchanged
// Each loop of the finances ends: a company holds at most 20 bonds, and no buy-back runs past this.
constexpr int32_t kBondLoopCap = kCompanyBonds;
// Counted in lots of 1,000 shares, so one pass buys back at most 1,000,000.
constexpr int32_t kBuyBackCap = 1000;

uint32_t now() {
    return g_gameState.minuteCounter;
}

uint32_t thisYear() {
    return g_gameState.date.year;
}

// Null when no step is running or the company's record is gone; the callers test for it.
Company* currentCompany() {
    return g_plannerCompanyId && isLiveRecord(g_companyTable, g_plannerCompanyId)
               ? getCompany(g_plannerCompanyId)
               : nullptr;
}

// The profile of the company's chairman; null without one, and then the company plans by the neutral
// figures the rules give for a chairmanless company.
const ChairmanProfile* chairmanProfile(const Company* company) {
    const uint32_t id = company->controllingPlayer;
    if (id == 0 || !isLiveRecord(g_playerTable, id)) return nullptr;
    const Player* chairman = getPlayer(id);
    // The profile number indexes a fixed table, so one outside it counts as having no profile.
    if (chairman->profile < 0 || chairman->profile >= kChairmanProfileRows) return nullptr;
    return &kChairmanProfiles[chairman->profile];
}

int32_t ageInYears(const Company* company) {
    return int32_t(thisYear()) - company->foundingYear;
}

double cash(const Company* company) {
    return company->balance[kCashItem];
}

// A single one of these rules switched off stops the expansion.
bool expansionAllowed() {
    return std::all_of(std::begin(kExpansionRules), std::end(kExpansionRules), scenarioRule);
}

// The planners' current company for the length of a step, the previous one put back on every way out.
class CurrentCompany {
  public:
    // Remembers the outer company instead of assuming 0, so steps can nest. The destructor also
    // covers the early return in aiCompanyStep.
    explicit CurrentCompany(uint32_t id) : previous_(g_plannerCompanyId) { g_plannerCompanyId = id; }
    ~CurrentCompany() { g_plannerCompanyId = previous_; }
    // A copy would restore the previous id a second time, at the wrong moment.
    CurrentCompany(const CurrentCompany&) = delete;
    CurrentCompany& operator=(const CurrentCompany&) = delete;

  private:
    uint32_t previous_;
};

// The share of the company's trains whose engine has the power kind, over the train count taken as 1
// below 2.
struct TrainMix {
    int32_t total = 0;
    int32_t byKind[3] = {};
    // One train in three gives 0.33. Without trains the divisor is 1 and the share 0.
    double share(int32_t kind) const {
        return kind >= 0 && kind < 3 ? byKind[kind] / double(total < 2 ? 1 : total) : 0.0;
    }
};
TrainMix trainMixOf(const Company* company) {
    TrainMix mix;
    for (uint32_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id)) {
        const Train* train = getTrain(id);
        if (train->owner != int32_t(company->id)) continue;
        ++mix.total;
        const int32_t engine = trainEngineType(train);
        // A train with an unknown engine, or with a power kind of 3 or above, still counts in the
        // total, so the three shares can add up to less than 1.
        if (engine >= 0 && engine < kEngineTypes && g_engineTypes[size_t(engine)].powerKind < 3)
            ++mix.byKind[g_engineTypes[size_t(engine)].powerKind];
    }
    return mix;
}

// The term of one manager effect before its weighting.
double managerTerm(const Company* company, int32_t effect, int32_t p, const TrainMix& mix, int32_t* engine) {
    // Turns one effect of p percent into money a year for this company, from its books, its trains
    // and the engine it would choose. The caller weights the result. engine is a cache shared by
    // the terms of one manager; a negative value means not chosen yet.
    const uint32_t year = thisYear();
    const int32_t age = ageInYears(company);
    // Row 0 is the last completed year, so the figures do not drift as the current year goes on.
    auto line = [company](int32_t l) { return Company::pastYearLine(company, 0, l); };
    const double revenue = line(kRevenueCode);
    double base = 0.0;
    switch (effect) {
    case 8:
    case 9:
    case 10:
    case 14: {
        // From the third year on, g is 1.4 times the growth of the track item between the ends of
        // two past years; a younger company lacks those balances and gets 300,000. Growth of
        // 400,000 makes g 560,000, and effect 9 at 10 percent is then worth 39,200.
        const double g = age < 3
                             ? 300000.0
                             : std::trunc(1.4 * (Company::balanceItemForYear(company, year - 1, kTrackItem) -
                                                 Company::balanceItemForYear(company, year - 3, kTrackItem)));
        const double f = effect == 8 ? 0.3 : effect == 9 ? 0.7 : effect == 10 ? 0.2 : 0.1;
        return std::trunc(g * p / 100.0 * f);
    }
    case 26:
    case 27:
    case 28:
    case 29: {
        // Multiplies the engine price: 2 for a company under five years old, then one for every 15
        // trains but at least 1, so 45 trains give 3.
        const double a = age < 5 ? 2.0 : std::max(company->trainCount / 15.0, 1.0);
        if (*engine < 0) *engine = chooseEngineType(1);
        const bool known = *engine > 0 && *engine < kEngineTypes;
        const double e = known ? g_engineTypes[size_t(*engine)].price : 0.0;
        const int32_t k = known ? g_engineTypes[size_t(*engine)].powerKind : -1;
        double s = 1.0, q = 1.0;
        // Effects 27 to 29 belong to power kinds 0 to 2, while 26 covers every kind and keeps both
        // factors at 1. A match with the chosen engine weighs 0.7 and the share of present trains
        // 0.3. At a price of 20,000 with a match, half of 30 trains of that kind and 10 percent:
        // 20,000 x 0.85 x 2 x 0.1 = 3,400.
        if (effect != 26) {
            s = mix.share(effect - 27);
            q = k == effect - 27 ? 1.0 : 0.0;
        }
        return std::trunc(e * (0.7 * q + 0.3 * s) * a * p / 100.0);
    }
    case 31:
        // The bonds item is negative for debt, so -p makes a positive percentage a gain: a debt of
        // 1,000,000 at 10 percent gives 40,000.
        return std::trunc(Company::balanceItemForYear(company, year - 1, kBondsItem) * -p * 0.004);
    // From here on a case only picks the base amount, and the shared return applies the
    // percentage. Cases tied to a power kind scale the base by that kind's share of the trains.
    case 12:
        base = line(5);
        break;
    case 15:
        base = revenue * 0.01;
        break;
    case 17:
        base = line(8);
        break;
    case 18:
        base = mix.share(0) * line(8);
        break;
    case 20:
        base = mix.share(2) * line(8);
        break;
    case 21:
        base = line(6);
        break;
    case 25:
        base = line(7);
        break;
    case 35:
        base = revenue * 0.3;
        break;
    case 36:
        base = mix.share(0) * revenue * 0.3;
        break;
    case 39:
        base = revenue * 0.03;
        break;
    case 41:
        base = revenue * 0.08;
        break;
    case 43:
        base = mix.share(0) * revenue * 0.18;
        break;
    case 46:
        base = revenue * 0.05;
        break;
    case 49:
        base = mix.share(2) * revenue * 0.05;
        break;
    case 60:
        base = line(2);
        break;
    case 61:
        base = line(0) + line(1);
        break;
    case 62:
        base = line(0);
        break;
    case 63:
        base = line(1) * 0.4;
        break;
    case 80:
    case 89:
        base = line(1) * 0.03;
        break;
    default:
        // An effect not listed adds nothing to a manager's value.
        return 0.0;
    }
    return std::trunc(base * p / 100.0);
}

// Works for the current company only, because evaluateManagerForCompany reads it from the global.
// The manager must be a valid row, as the salary is read without a test.
int32_t managerNetValue(int32_t manager) {
    return saturatingToInt32(double(evaluateManagerForCompany(manager)) - kManagers[manager].salary);
}

bool employedElsewhere(int32_t manager, const Company* company) {
    // The owner is a byte with 0 for unemployed, so the company id is brought into 1 to 255 before
    // comparing. The company's own manager thus stays among the candidates.
    const uint8_t owner = g_gameState.managerOwners[manager];
    return owner != 0 && owner != uint8_t(std::clamp<uint32_t>(uint32_t{company->id}, 1, 255));
}

// Repays the bond with the highest rate; its yearly interest, 0 when there is none.
double repayHighestRateBond(Company* company) {
    const int32_t index = Company::highestRateBond(company);
    if (index < 0) return 0.0;
    // Worked out before the repayment, which moves other bonds into this index.
    const double interest = double(company->bonds[index].principal) * double(company->bonds[index].rate);
    Company::repayBond(company, index, 1);
    return interest;
}

// The number of bonds whose exchange for new 500000 bonds over 30 years saves most interest a year
// after the overhead; 0 when no exchange saves. Tried on the live record, which is restored exactly
// after every trial with messages held back, so nothing outside the trial sees it.
int32_t bestRefinancing(Company* company) {
    const auto scratch = std::make_unique<Company>(*company);
    // The earlier setting is put back at the end, so a caller that already held messages back
    // keeps them held.
    const bool quiet = g_suppressMessages;
    g_suppressMessages = true;
    int32_t bestK = 0;
    double bestSaving = 0.0;
    const int32_t bonds = std::clamp(int32_t{scratch->bondCount}, 0, kCompanyBonds);
    for (int32_t k = 1; k <= bonds; ++k) {
        double oldInterest = 0.0, newInterest = 0.0;
        bool issued = true;
        for (int32_t j = 0; j < k; ++j)
            oldInterest += repayHighestRateBond(company);
        // Stops at the first refusal, and that k is then dropped: an exchange counts only if all
        // its new bonds can be had.
        for (int32_t j = 0; j < k && issued; ++j) {
            issued = Company::issueBond(company, kRefinanceBond, kRefinanceTerm, 1) != 0;
            if (issued)
                newInterest += double(kRefinanceBond) * double(company->bonds[company->bondCount - 1].rate);
        }
        if (issued) {
            // Two bonds of 500,000 at 9% replaced at 6% save 90,000 - 60,000 - 16,000 = 14,000 a
            // year.
            const double saving = oldInterest - newInterest - kRefinanceOverhead * k;
            // Strictly greater, so of two equal savings the one with fewer bonds wins.
            if (saving > 0.0 && saving > bestSaving) bestSaving = saving, bestK = k;
        }
        *company = *scratch;
    }
    g_suppressMessages = quiet;
    return bestK;
}

bool bankruptcyDue(const Company* company) {
    // The age test also ensures that the three past years read below exist for this company.
    if (!scenarioRule(kBankruptcyRule) || cash(company) >= -300000.0 || ageInYears(company) < 3) return false;
    for (uint32_t row = 0; row < 3; ++row)
        if (Company::pastYearLine(company, row, kNetIncomeCode) > -20000.0) return false;
    // A bankruptcyYear of 0 means none so far.
    return company->bankruptcyYear == 0 || int32_t(thisYear()) - company->bankruptcyYear >= 5;
}

void reviewDividend(Company* company) {
    const uint32_t year = thisYear();
    if (!scenarioRule(kDividendRule) || g_gameState.date.month != 12 || company->dividendReviewYear >= year ||
        ageInYears(company) < 2)
        return;
    // Marked before the figures are worked out, so later December passes leave the dividend alone.
    company->dividendReviewYear = year;
    // Net income weighted 3, 2 and 1, the current year heaviest: 300,000, 200,000 and 100,000
    // average 233,333.
    const double a = (3.0 * Company::currentYearLine(company, kNetIncomeCode) +
                      2.0 * Company::pastYearLine(company, 0, kNetIncomeCode) +
                      Company::pastYearLine(company, 1, kNetIncomeCode)) /
                     6.0;
    const double shares = company->sharesOutstanding;
    double d = 0.0;
    // With at most 1,000 shares in public hands a third of the income and a third of any positive
    // cash is paid out, otherwise a tenth of the income.
    if (shares > 0.0)
        d = Company::publicShares(company) <= 1000 ? (a / 3.0 + std::max(cash(company), 0.0) / 3.0) / shares
                                                   : a * 0.1 / shares;
    // Goes halfway from the present dividend to the target, cut to tenths: a target of 1.0 and a
    // present 0.6 give 0.85, so 0.8. A target under 0.1, as after losses, means no dividend.
    double dividend = d >= 0.1 ? std::trunc((d + company->dividendPerShare + 0.1) * 0.5 * 10.0) * 0.1 : 0.0;
    const double most = Company::maxDividendPerShare(company);
    if (most <= dividend) dividend = most;
    Company::setDividendPerShare(company, float(dividend));
}

} // namespace

// 1 makes companies hold more cash before buying back shares and lowers their dividends; 2 stops
// both buy-backs and dividends. Higher scenario values act as 2.
int32_t computerFinanceSetting() {
    return std::min<int32_t>(g_scenario.computerFinanceSetting, 2);
}

void runCompanyAi() {
    if (g_mapEditorMode || g_sandboxMode || g_scenario.computerOpponentsOff) return;
    // Raised for the whole pass and lowered at its end; a return added in between would leave it
    // raised.
    ++g_worldOptions.computerPass;
    const uint32_t start = getTickMs();
    // Ids, not records: a founding may move the tables.
    for (int32_t n = 0; n < getPlayerCount(); ++n) {
        const Player* player = getRosterPlayer(n);
        if (player && !player->human) Player::runAi(getPlayer(player->id));
    }
    const uint32_t half = getTickMs();
    for (int32_t n = 0; n < getCompanyCount(); ++n) {
        const Company* company = getRosterCompany(n);
        if (!company) continue;
        const uint32_t chairman = company->controllingPlayer;
        // A company with no chairman, or whose chairman's record is gone, is run by the computer
        // too.
        const bool computer =
            chairman == 0 || !isLiveRecord(g_playerTable, chairman) || !getPlayer(chairman)->human;
        if (computer) aiCompanyStep(company->id);
    }
    const uint32_t end = getTickMs();
    g_companyAiTimings.playersMs = half - start;
    g_companyAiTimings.companiesMs = end - half;
    ++g_companyAiTimings.passes;
    --g_worldOptions.computerPass;
}

void aiCompanyStep(uint32_t companyId) {
    if (!isLiveRecord(g_companyTable, companyId) || !getCompany(companyId)->active) return;
    const CurrentCompany current(companyId);
    auto company = [companyId] { return getCompany(companyId); }; // planners may move the tables
    // Cleared so that aiManageFinances, which repays early and buys back only when it is set, sees
    // what this step has put there.
    company()->spareCash = 0;

    // Managers are reviewed in odd years only, and managerReviewYear limits that to once a year.
    if (company()->managerReviewYear != thisYear() && thisYear() % 2 == 1) aiChooseManager();

    const int32_t engine = chooseEngineType(1);
    // An engine outside the table clears the flag.
    company()->electricPlanning =
        engine > 0 && engine < kEngineTypes && g_engineTypes[size_t(engine)].powerKind == kElectricPowerKind
            ? 1
            : 0;

    // Both sides are widened to 64 bits because the counter is unsigned, and a mixed comparison
    // could go wrong.
    if (expansionAllowed() && int64_t(company()->nextPlanningTime) < int64_t(now())) {
        const int32_t d = randomRange(180, 360);
        const ChairmanProfile* profile = chairmanProfile(company());
        // A higher trait 5 plans more often: at 100 the wait is d days, at 0 one and a half times
        // d. Without a profile it is 2 x d days.
        const double wait =
            profile ? std::trunc((300.0 - profile->traits[5]) * d * 1440.0 * 0.005) : d * 2880.0;
        // Set before planning, so the wait applies whatever the planning brings.
        company()->nextPlanningTime = saturatingToInt32(double(now()) + wait);
        if (company()->mainGroupSize == 0) {
            chooseCityPair(0);
            // Without a first city pair there is no network to work on, so the step ends here,
            // before trains, industry and finances.
            if (company()->mainGroupSize == 0) return;
            // Zero makes the train planning below due in this same step, so a new line gets its
            // trains without waiting 84 days.
            company()->lastTrainPlanningTime = 0;
        } else if (planCompanyConnection()) {
            company()->lastTrainPlanningTime = 0;
        } else {
            // Finding nothing adds 60 days to the wait already set.
            company()->nextPlanningTime =
                saturatingToInt32(double(company()->nextPlanningTime) + kFruitlessPlanningDelay);
        }
    }

    const uint32_t lastTrains = company()->lastTrainPlanningTime;
    if (lastTrains == 0 || int64_t(now()) - lastTrains > int64_t(kTrainPlanningMinutes)) {
        company()->lastTrainPlanningTime = now();
        planComputerTrains();
    }

    const uint32_t lastReview = company()->lastIndustryReviewTime;
    if (g_gameState.date.month >= kFirstIndustryMonth &&
        (lastReview == 0 || int64_t(now()) - lastReview > int64_t(kIndustryReviewMinutes))) {
        aiConsiderBuyingIndustry();
        // Stamped whether or not something was bought, so the next look is 168 days away.
        company()->lastIndustryReviewTime = now();
    }

    // Last, so the finances see the cash left after this step's planning.
    aiManageFinances(companyId);
}

void aiChooseManager() {
    Company* company = currentCompany();
    if (!company) return;
    // Marked even when nobody is hired, or the review would run again at every step of the year.
    company->managerReviewYear = thisYear();
    int32_t best = -1, bestValue = -9999999;
    for (int32_t m = 0; m < kManagerRows; ++m) {
        if (g_gameState.managerWithheld[m] || employedElsewhere(m, company)) continue;
        const int32_t value = managerNetValue(m);
        // Ties go to the lower row.
        if (value > bestValue) best = m, bestValue = value;
    }
    if (best < 0 || best == company->manager) return;
    const ManagerRecord* sitting = managerRecord(company->manager);
    if (sitting) {
        // A sitting manager is replaced only if the yearly gain reaches half the newcomer's
        // salary: for a salary of 100,000 the gain must be at least 50,000. The test does not
        // apply to a vacant post.
        const double gain = double(bestValue) - managerNetValue(company->manager);
        if (0.4 * kManagers[best].salary > 0.8 * gain) return;
    }
    Company::hireManager(company, best, 0);
}

int32_t evaluateManagerForCompany(int32_t manager) {
    const Company* company = currentCompany();
    const ManagerRecord* record = managerRecord(manager);
    // In its founding year a company has no past books to judge a manager by, so every manager is
    // worth 0 then.
    if (!company || !record || ageInYears(company) <= 0) return 0;
    const TrainMix mix = trainMixOf(company);
    int32_t engine = -1; // chosen once, when a term first needs it
    double sum = 0.0;
    for (const ManagerEffect& e : record->effects) {
        if (e.effect == 0 || e.effect >= 90) continue;
        const double term = managerTerm(company, e.effect, e.percent, mix, &engine);
        // Clamped first, since converting a double beyond the 64-bit range is undefined. A term of
        // 1,000 then counts 750, and one of -1,000 counts -1,250.
        const int64_t t = int64_t(std::clamp(term, -9.0e15, 9.0e15));
        // What a manager promises counts three quarters; what he costs, a quarter more.
        sum += t > 0 ? double(t / 4 + t / 2) : std::trunc(1.25 * double(t));
    }
    return saturatingToInt32(sum);
}

void aiConsiderBuyingIndustry() {
    Company* company = currentCompany();
    if (!company || company->stationCount < 2 || (g_gameState.difficulty[6] & 7) != 2 ||
        !scenarioRule(kBuyIndustryRule) || cash(company) < 200000.0)
        return;
    const ChairmanProfile* profile = chairmanProfile(company);
    // The score an industry has to beat. A higher trait 6 lowers it; a trait of 100 gives the same
    // 0.16 as no profile.
    double best = profile ? (300.0 - profile->traits[6]) * 0.0008 : 0.16;
    uint32_t chosen = 0;
    for (uint32_t id = g_buildingTable->firstId(); id; id = g_buildingTable->nextId(id)) {
        Building* b = getBuilding(id);
        if (b->deleted || b->kind == 0 || b->kind >= kRegionRows || kBuildingKinds[b->kind].flag != 1)
            continue;
        if (b->rating < 108 || b->owner != 0 || b->typeRow >= kBuildingTypeRows) continue;
        const double price = kBuildingTypes[b->typeRow].basePrice;
        // Also keeps a price of 0 out of the division below.
        if (price <= 0.0 || price > cash(company)) continue;
        // A profit of 80 at a price of 400,000 scores 0.2. Linked to the company's own station it
        // rises to 0.22; linked to another's it falls to 0.14, below the neutral bar. Without a
        // live linked station it stays as it is.
        double score = b->profit * 1000.0 / price;
        if (const uint32_t station = Building::linkedStation(b, 0);
            station && isLiveRecord(g_stationTable, station))
            score *= getStation(station)->owner == company->id ? 1.1 : 0.7;
        if (score > best) best = score, chosen = id;
    }
    if (chosen) Company::requestBuyIndustry(company, chosen);
}

// Refinances, covers an overdraft, then spends spare cash on debt and shares; bankruptcy is
// considered only if none of the later measures acted. The dividend comes last, on the resulting
// cash.
void aiManageFinances(uint32_t companyId) {
    if (!isLiveRecord(g_companyTable, companyId)) return;
    Company* company = getCompany(companyId);
    const int32_t refinance = bestRefinancing(company);
    // Both rules are needed, as an exchange repays and issues. Only the old bonds go here; the
    // loop below issues new ones while cash is under -250,000.
    if (scenarioRule(kIssueBondsRule) && scenarioRule(kRepayBondsRule))
        for (int32_t k = 0; k < refinance; ++k)
            repayHighestRateBond(company);

    bool acted = false;
    if (scenarioRule(kIssueBondsRule))
        for (int32_t n = 0; n < kBondLoopCap && cash(company) < -250000.0; ++n) {
            if (!Company::issueBond(company, kRefinanceBond, kRefinanceTerm, 1)) break;
            acted = true;
        }
    if (scenarioRule(kRepayBondsRule) && company->spareCash)
        for (int32_t n = 0; n < kBondLoopCap && cash(company) > 600000.0 && company->bondCount > 0; ++n) {
            // The dearest bond is tested, so once it is under 6% all the others are too.
            const int32_t index = Company::highestRateBond(company);
            if (index < 0 || company->bonds[index].rate < 0.06f) break;
            repayHighestRateBond(company);
            acted = true;
        }
    if (company->spareCash) {
        double f = 1.0;
        if (const ChairmanProfile* profile = chairmanProfile(company)) {
            // Scales the cash to keep: a trait 3 of 100 gives 1.0, the value without a profile,
            // and 200 gives 1.25, raising the 800,000 limit to 1,000,000.
            f = (profile->traits[3] + 300.0) * 0.0025;
            // Needs no test of its own: a profile is found only for a live chairman.
            const Player* chairman = getPlayer(company->controllingPlayer);
            logMessage("RS", int32_t(chairman->id), chairman->profile, int32_t(profile->traits[3]),
                       int32_t(std::trunc(f * 100.0)));
        }
        if (computerFinanceSetting() == 1) f *= 1.6;
        // Tested anew for every lot, since each purchase changes the cash and the public shares.
        // Cash must also exceed 1.2 times f times the cost of a lot: at a price of 900 and f of 1
        // that is 1,080,000, more than the fixed limit.
        for (int32_t n = 0; n < kBuyBackCap && computerFinanceSetting() != 2 && scenarioRule(kBuyBackRule) &&
                            cash(company) > 800000.0 * f &&
                            cash(company) > Company::sharePrice(company, 0, 0) * f * 1000.0 * 1.2 &&
                            Company::publicShares(company) >= 1000;
             ++n) {
            Company::buyBackShares(company, 1000);
            acted = true;
        }
    }
    // A bond issued, repaid early or a lot bought back in this pass puts bankruptcy off;
    // refinancing alone does not.
    if (!acted && bankruptcyDue(company)) {
        Company::declareBankruptcy(company);
        const std::string message = formatMessage(getText(kBankruptcyText), company->name);
        postTimedMessage(message.c_str(), 2, 0, 0, company->id);
    }
    reviewDividend(company);
    // Comes after the review so that the scenario setting has the last word on the dividend.
    if (computerFinanceSetting() == 1)
        Company::setDividendPerShare(company, float(company->dividendPerShare * 0.66));
    else if (computerFinanceSetting() == 2)
        Company::setDividendPerShare(company, 0.0f);
}
