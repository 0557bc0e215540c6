/*
 * Takes a snapshot of the year for the report: the current company's figures, ten-year series for
 * companies and players in ranked order, and the text the year's events write. buildYearEndReport
 * clears the record first, so nothing of an earlier report survives, and fillCompany adds the
 * company part only when the current id names a live company. The rankings hold ids, sorted by
 * ranked on copies of the roster pointers. The text events run last, so anything they alter comes
 * too late for the figures already copied.
 */
#include "economy/year_end_report.h"

#include "economy/economy_records.h"
#include "economy/event_effects.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRevenueLine = 14, kNetIncomeLine = 13;
constexpr int32_t kMaxCompanies = 36, kMaxPlayers = 32, kYears = 10, kMaxYearsShown = 9;

// Ranking compares whole numbers: 1200.9 and 1200.2 both count as 1200 and tie.
double truncated(double v) {
    return std::trunc(v);
}

// The picked order: repeatedly the largest remaining value; the first in roster order wins a tie.
template <typename T, typename Value> std::vector<T*> ranked(const std::vector<T*>& roster, Value value) {
    std::vector<T*> left = roster, order;
    while (!left.empty()) {
        auto best = left.begin();
        for (auto it = left.begin(); it != left.end(); ++it)
            if (truncated(value(*it)) > truncated(value(*best))) best = it;
        order.push_back(*best);
        // erase keeps the rest in roster order, which the tie rule rests on; filling the gap with
        // the last element would break it.
        left.erase(best);
    }
    return order;
}

void fillCompany(YearEndReport& r, const Company* c, uint32_t year) {
    r.revenue = Company::currentYearLine(c, kRevenueLine);
    r.netIncome = Company::currentYearLine(c, kNetIncomeLine);
    r.ratingLevel = Company::chairmanRatingLevel(c);
    r.statistic13 = Company::statistic(c, 13);
    r.bonus = c->chairmanBonus;
    r.statistic9 = Company::statistic(c, 9);
    const double lines = truncated(Company::currentYearLine(c, 0) + Company::currentYearLine(c, 1));
    // The divisor is at least 1, so a zero or negative statistic 9 cannot divide by zero or turn
    // the sign: lines of 500 over 0 give 500.
    r.revenueRatio = lines / std::max(+r.statistic9, 1.0);
    // Clamped while still a double, because converting a value outside the 16-bit range is
    // undefined; 40000 becomes 32767.
    r.statistic11 = int16_t(std::clamp(truncated(Company::statistic(c, 11)), -32768.0, 32767.0));
    // A company founded this year has no earlier figure and is measured from 10000: a statistic 13
    // of 12500 then gives a change of 2500.
    const double before =
        c->foundingYear == int32_t(year) ? 10000.0 : Company::statisticForYear(c, year - 1, 13);
    r.statistic13Change = r.statistic13 - before;
    if (year % 2 == 1) {
        r.candidateA = uint8_t(c->managerCandidates[0]);
        r.candidateB = uint8_t(c->managerCandidates[1]);
    }
    const Player* me = getLocalPlayer();
    r.ownsAllShares = me && Player::ownsAllSharesOf(me, c) ? 1 : 0;
}

} // namespace

void buildYearEndReport(YearEndReport& r) {
    std::memset(&r, 0, sizeof r);
    const uint32_t year = g_gameState.date.year;
    r.valid = 1;
    r.year = year;
    // With a start in 1900, the year 1900 shows 1 year, 1908 and later show 9, and a year before
    // the start shows 0.
    r.yearsShown =
        uint32_t(std::clamp<int64_t>(int64_t(year) - int64_t(g_scenario.startYear) + 1, 0, kMaxYearsShown));
    const int32_t id = g_currentCompanyId;
    const Company* own = id > 0 && g_companyTable && isLiveRecord(g_companyTable, uint32_t(id))
                             ? getCompany(uint32_t(id))
                             : nullptr;
    r.companyId = own ? uint32_t(id) : 0;
    // Set after the clearing and before fillCompany, which replaces them in odd years only.
    r.candidateA = r.candidateB = 0xFF;
    if (own) fillCompany(r, own, year);
    r.economyState = uint8_t(std::clamp(+g_gameState.interestLevel, 0, 4));
    r.four = 4;

    std::vector<Company*> companies;
    for (int32_t n = 0; n < getCompanyCount() && int32_t(companies.size()) < kMaxCompanies; ++n)
        if (Company* c = getRosterCompany(n)) companies.push_back(c);
    r.companyCount = uint32_t(companies.size());
    for (int ranking = 0; ranking < 2; ++ranking) {
        const int line = ranking == 0 ? kRevenueLine : kNetIncomeLine;
        const auto order =
            ranked(companies, [line](const Company* c) { return Company::currentYearLine(c, line); });
        for (size_t k = 0; k < order.size(); ++k) {
            r.companyRanking[ranking][k] = order[k]->id;
            for (int32_t y = 0; y < kYears; ++y) {
                const int64_t when = int64_t(year) - y;
                // For a company founded in 1905 and a report for 1908, y 0 to 3 hold ledger values
                // and y 4 to 9 the marker.
                r.companyYears[ranking][k][y] =
                    when < order[k]->foundingYear
                        ? kBeforeFounding
                        : Company::ledgerLineForYear(order[k], uint32_t(when), line);
            }
        }
    }

    std::vector<Player*> players;
    for (int32_t n = 0; n < getPlayerCount() && int32_t(players.size()) < kMaxPlayers; ++n)
        if (Player* p = getRosterPlayer(n)) players.push_back(p);
    r.playerCount = uint32_t(players.size());
    const auto order = ranked(players, [](const Player* p) { return Player::netWorth(p); });
    for (size_t k = 0; k < order.size(); ++k) {
        r.playerRanking[k] = order[k]->id;
        for (int32_t y = 0; y < kYears; ++y)
            r.playerYears[k][y] = Player::yearlyWorth(order[k], uint32_t(int64_t(year) - y), 2);
    }

    std::string text;
    runTextEvents(text);
    // Cut to the field, whatever the events wrote.
    const size_t n = std::min(text.size(), sizeof r.eventText - 1);
    std::memcpy(r.eventText, text.data(), n);
    r.eventText[n] = 0;
}
