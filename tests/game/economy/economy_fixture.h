// A small world holding companies founded by hand, with the clock on the 28th of a month of 1830.
#pragma once
#include "economy/company_books.h"
#include "economy/economy_records.h"
#include "economy/share_price.h"
#include "game/clock_fixture.h"
#include "railway/city.h"
#include "railway/railway_records.h"

#include <algorithm>
#include <cmath>
#include <vector>

class EconomyTest : public ClockTest {
  protected:
    void SetUp() override {
        ClockTest::SetUp();
        setDate(1830, 1, 28, 0, 0);
    }

    // A company as founding leaves it: shares at the founding price, the founding defaults, no manager,
    // in the roster, with the capital as cash. Returns its id (record pointers move as tables grow).
    uint32_t foundCompany(int32_t shares = 10000, float price = 50.0f, double capital = 1000000.0,
                          uint32_t chairman = 0) {
        const uint32_t id = addCompany(chairman);
        Company* c = getCompany(id);
        c->sharesOutstanding = shares;
        c->foundingSharePrice = c->price = c->lastMonthPrice = price;
        c->dividendPerShare = 0.5f;
        c->chairmanSalary = 10000;
        c->overhead = 6000;
        c->manager = c->managerCandidates[0] = c->managerCandidates[1] = -1;
        c->foundingYear = g_gameState.date.year;
        c->foundingTime = int32_t(g_gameState.minuteCounter);
        c->revenueFactor = 1.0f;
        addRosterCompany(id);
        Company::moveCash(c, kCashItem, capital);
        if (chairman) getPlayer(chairman)->company = id;
        return id;
    }
    uint32_t joinPlayer(bool human, double cash = 100000.0) {
        const uint32_t id = addPlayer();
        getPlayer(id)->human = human ? 1 : 0;
        getPlayer(id)->cash = cash;
        addRosterPlayer(id);
        return id;
    }
    static void hold(uint32_t player, uint32_t company, int32_t shares) {
        getPlayer(player)->holdings[Company::activeSlot(getCompany(company))] = shares;
    }
    // The company's age as the books see it, by moving its founding back.
    static void ageBy(uint32_t company, int32_t years) {
        getCompany(company)->foundingYear -= years;
        getCompany(company)->foundingTime -= years * 483840;
    }
    static void setMonth(uint32_t month, uint32_t day = 28) {
        setDate(g_gameState.date.year, month, day, 0, 0);
    }

    // An ordinary city of the given production and size figure 1, for the planners to pair.
    static uint32_t cityAt(int32_t x, int32_t y, float production) {
        const uint32_t id = createCityAt(x, y);
        getCity(id)->rawProduction = production;
        getCity(id)->size = 1;
        return id;
    }
    // Two small towns along the north edge of a 64-cell world. The planner links a pair only after
    // three have passed its costing before the pairs run out, and two cities alone make one pair: with
    // these, a pair of larger cities further south is the one it links.
    static void addNorthernTowns() {
        cityAt(10, 6, 1.0f);
        cityAt(46, 8, 1.0f);
    }

    // A command record as the bytes that travel.
    template <typename T> static std::vector<uint8_t> recordBytes(const T& payload) {
        const auto* p = reinterpret_cast<const uint8_t*>(&payload);
        return std::vector<uint8_t>(p, p + sizeof payload);
    }
    static int deferredCount() {
        int n = 0;
        for (const DeferredMessage* m = firstDeferredMessage(); m; m = m->next)
            ++n;
        return n;
    }

    // The eight balance items sum to zero, to the rounding of the largest of them.
    static ::testing::AssertionResult balanced(const Company* c) {
        double sum = 0.0, scale = 1.0;
        for (int i = 0; i < kBalanceItems; ++i) { // read by value: the record is packed
            sum += c->balance[i];
            scale = std::max(scale, std::fabs(c->balance[i]));
        }
        if (std::fabs(sum) <= 1e-9 * scale) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "balance items sum to " << sum;
    }
};
