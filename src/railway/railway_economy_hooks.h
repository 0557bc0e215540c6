// What the railway asks of the economy above it: the company's books and tallies, the computer companies'
// choices for their trains, and news. Defined here and filled by the economy (installRailwayEconomyHooks,
// economy/economy_calls.h) as the program's static objects are made, so kdx-sim, the kit and tests get it
// before anything runs. A member left null answers as a world without computer companies or a newspaper
// (nothing planned, no item); the books and tallies are the economy's alone, so a missing one is a fault
// the calls below assert on, and otherwise nothing moves, nothing can be paid for and every company
// counts as a human one's.
#pragma once
#include <cassert>
#include <cstdint>

#include "world/records/economy.h"

#include <span>

struct Train;

struct RailwayEconomyHooks {
    // A company's money and books (Company::moveCash, bookIncome, bookToAccount, balanceItem).
    void (*moveCash)(CompanyRecord* company, BalanceItem item, double amount) = nullptr;
    void (*bookIncome)(CompanyRecord* company, LedgerLine line, double amount) = nullptr;
    void (*bookToAccount)(CompanyRecord* company, BalanceItem item, double amount, LedgerLine line) = nullptr;
    double (*balanceItem)(const CompanyRecord* company, int32_t item) = nullptr;
    // Whether a human chairs the company.
    bool (*isHumanControlled)(const CompanyRecord* company) = nullptr;
    // The company's nth station from 1, 0 when it has fewer.
    int32_t (*nthStation)(const CompanyRecord* company, int32_t n) = nullptr;
    // Loads a company's train hauled between two stations, and its territory rights after a change.
    void (*recordLoadsHauled)(CompanyRecord* company, int32_t loads, int32_t carDistance, int32_t speed,
                              uint32_t origin, uint32_t destination,
                              std::span<const uint8_t> cargo) = nullptr;
    void (*updateAccessEverywhere)(CompanyRecord* company) = nullptr;
    // A computer company's train revises the cargo codes of the stop it is at.
    void (*aiChooseCargoForStop)(Train* train) = nullptr;
    // A computer company's train that lost a stop gets a new route; 1 when it did.
    int32_t (*aiReplanTrainRoute)(uint32_t trainId) = nullptr;
    // A news item; its id.
    uint32_t (*addNewsItem)(const char* headline, const char* body, int32_t kind) = nullptr;
};
extern RailwayEconomyHooks g_railwayEconomyHooks;

// The railway's calls into a company's books.
inline void companyMoveCash(CompanyRecord* company, BalanceItem item, double amount) {
    assert(g_railwayEconomyHooks.moveCash);
    if (g_railwayEconomyHooks.moveCash) g_railwayEconomyHooks.moveCash(company, item, amount);
}
inline void companyBookIncome(CompanyRecord* company, LedgerLine line, double amount) {
    assert(g_railwayEconomyHooks.bookIncome);
    if (g_railwayEconomyHooks.bookIncome) g_railwayEconomyHooks.bookIncome(company, line, amount);
}
inline void companyBookToAccount(CompanyRecord* company, BalanceItem item, double amount, LedgerLine line) {
    assert(g_railwayEconomyHooks.bookToAccount);
    if (g_railwayEconomyHooks.bookToAccount) g_railwayEconomyHooks.bookToAccount(company, item, amount, line);
}
inline double companyBalanceItem(const CompanyRecord* company, int32_t item) {
    assert(g_railwayEconomyHooks.balanceItem);
    return g_railwayEconomyHooks.balanceItem ? g_railwayEconomyHooks.balanceItem(company, item) : 0.0;
}
inline bool companyIsHumanControlled(const CompanyRecord* company) {
    assert(g_railwayEconomyHooks.isHumanControlled);
    return !g_railwayEconomyHooks.isHumanControlled || g_railwayEconomyHooks.isHumanControlled(company);
}
inline int32_t companyNthStation(const CompanyRecord* company, int32_t n) {
    assert(g_railwayEconomyHooks.nthStation);
    return g_railwayEconomyHooks.nthStation ? g_railwayEconomyHooks.nthStation(company, n) : 0;
}
inline void companyRecordLoadsHauled(CompanyRecord* company, int32_t loads, int32_t carDistance,
                                     int32_t speed, uint32_t origin, uint32_t destination,
                                     std::span<const uint8_t> cargo) {
    assert(g_railwayEconomyHooks.recordLoadsHauled);
    if (g_railwayEconomyHooks.recordLoadsHauled)
        g_railwayEconomyHooks.recordLoadsHauled(company, loads, carDistance, speed, origin, destination,
                                                cargo);
}
inline void companyUpdateAccessEverywhere(CompanyRecord* company) {
    assert(g_railwayEconomyHooks.updateAccessEverywhere);
    if (g_railwayEconomyHooks.updateAccessEverywhere) g_railwayEconomyHooks.updateAccessEverywhere(company);
}
