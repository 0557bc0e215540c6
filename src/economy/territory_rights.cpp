/*
 * Keeps the rights and standing a company has in each territory, and prices and sells it further
 * rights. Haulage counters and track cells in the company's territory blocks act as weights for
 * its goodwill, goodwill gives a price multiplier, and the resulting price travels in a purchase
 * command; the direct grant books the price it is handed without working it out again. Setting up
 * a company's blocks clears its haulage counters, so it belongs before any loads are recorded. The
 * two everywhere flags are derived from the rights bytes and have to be recomputed after those
 * change.
 */
#include "economy/territory_rights.h"

#include "economy/company_books.h"
#include "economy/economy_commands.h"
#include "economy/economy_records.h"
#include "engine/format.h"
#include "engine/language.h"
#include "railway/railway_records.h"
#include "railway/territory.h"
#include "world/command_record.h"
#include "world/game_rules.h"
#include "world/message_windows.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Null for id 0 and for ids past the block arrays, so a caller that gets a territory back may
// index a company's territories with the same id.
const Territory* liveTerritory(uint32_t id) {
    const Territory* t = territoryById(id);
    return t && id > 0 && id < uint32_t(kMaxTerritories) ? t : nullptr;
}

// Calls f(id, territory) for every territory in the table with an id of 1 to 31, in id order.
template <typename F> void forEachTerritory(F f) {
    if (!g_territoryTable) return;
    for (uint32_t id = g_territoryTable->firstId(); id != 0; id = g_territoryTable->nextId(id))
        if (const Territory* t = liveTerritory(id)) f(id, t);
}

int32_t territoryCount() {
    int32_t n = 0;
    forEachTerritory([&n](uint32_t, const Territory*) { ++n; });
    return n;
}

// Adds in 64 bits and then clamps, so a full counter stays at its limit: 2147483647 plus 10 is
// still 2147483647 and does not turn negative.
int32_t plus(int32_t field, int64_t v) {
    return int32_t(std::clamp<int64_t>(int64_t(field) + v, INT32_MIN, INT32_MAX));
}

bool sellsSingly(const Territory* t) {
    return t->sellsRightsSingly != 0;
}

// The test of right comes first because it also guards the index. Rights 2 and 3 are therefore
// never on sale, whatever the territory's settings.
bool rightForSale(const Territory* t, uint32_t right) {
    return right < 2 && t->settingFlags[right] != 0;
}

} // namespace

void Company::initTerritoryAccess(Company* company) {
    forEachTerritory([company](uint32_t id, const Territory* t) {
        CompanyTerritoryBlock& block = company->territories[id];
        const int32_t setting = t->counters[kTerritoryGoodwillCounter];
        // A setting of 0 means neutral. Others are stretched about 5000: 2500 gives 0, 5000 gives
        // 5000 and 7500 gives 10000.
        block.goodwillBase = int16_t(setting != 0 ? setting * 2 - 5000 : kNeutralGoodwill);
        const uint16_t trackCells = block.trackCells;
        // Clears from loadsInThisYear to the end of the block. The track cells are carried across
        // the clear, and goodwillBase, already written, must stay ahead of loadsInThisYear in the
        // struct to survive it.
        std::memset(reinterpret_cast<uint8_t*>(&block) + offsetof(CompanyTerritoryBlock, loadsInThisYear), 0,
                    sizeof block - offsetof(CompanyTerritoryBlock, loadsInThisYear));
        block.trackCells = trackCells;
        uint8_t access = 0;
        if (g_sandboxMode) {
            access = kAllRights;
        } else if (sellsSingly(t)) {
            // Sold singly, each of the four access settings gives its own bit; settings 1, 0, 1, 0
            // make 5. Otherwise setting 0 alone decides between all rights and none.
            for (int32_t r = 0; r < 4; ++r)
                if (t->access[r]) access |= uint8_t(1 << r);
        } else if (t->access[0]) {
            access = kAllRights;
        }
        block.access = access;
    });
    company->baseGoodwill = kNeutralGoodwill;
    // Has to follow the loop, since the flags are read from the rights bytes just written.
    updateAccessEverywhere(company);
}

// The two everywhere flags: set, then cleared by any territory whose rights byte lacks the track (2) or
// the train (1) right.
void Company::updateAccessEverywhere(Company* company) {
    // Starting from 1 means that both flags stay set when there is no territory to clear them.
    company->trackRightsEverywhere = 1;
    company->trainRightsEverywhere = 1;
    // Every change of a territory's rights ends here.
    markRecord(RecordKind::CompanyFigures, company->id);
    forEachTerritory([company](uint32_t id, const Territory*) {
        const uint8_t rights = company->territories[id].access;
        if (!(rights & 2)) company->trackRightsEverywhere = 0;
        if (!(rights & 1)) company->trainRightsEverywhere = 0;
    });
}

int32_t updateAccessEverywhereForAll() {
    int32_t n = 0;
    if (g_companyTable)
        for (uint32_t id = g_companyTable->firstId(); id != 0; id = g_companyTable->nextId(id), ++n)
            Company::updateAccessEverywhere(getCompany(id));
    return n;
}

void Company::recordLoadsHauled(Company* company, int32_t loads, int32_t carDistance, int32_t speed,
                                uint32_t origin, uint32_t destination, std::span<const uint8_t> cargo) {
    if (loads <= 0) return;
    markRecord(RecordKind::CompanyFigures, company->id);
    // The product of two 32-bit figures can pass 32 bits, so it is formed in 64 and limited only
    // when plus adds it.
    const int64_t distanceSpeed = int64_t(carDistance) * speed;
    company->loadsThisYear = plus(company->loadsThisYear, loads);
    company->loads = plus(company->loads, loads);
    company->carDistanceThisYear = plus(company->carDistanceThisYear, carDistance);
    company->carDistance = plus(company->carDistance, carDistance);
    company->carDistanceSpeedThisYear = plus(company->carDistanceSpeedThisYear, distanceSpeed);
    company->carDistanceSpeed = plus(company->carDistanceSpeed, distanceSpeed);
    // The block counters are 16 bits wide and wrap, unlike the company totals above: 65530 plus 10
    // becomes 4.
    const uint16_t n = uint16_t(loads);
    // An end out of range loses its block counters, but the company and world totals still count
    // the loads. Id 0 passes this test and is counted in block 0.
    const bool haveOrigin = origin < uint32_t(kMaxTerritories),
               haveDestination = destination < uint32_t(kMaxTerritories);
    if (haveDestination) {
        CompanyTerritoryBlock& d = company->territories[destination];
        d.loadsInThisYear = uint16_t(d.loadsInThisYear + n);
        d.loadsIn = uint16_t(d.loadsIn + n);
        if (haveOrigin) d.loadsFrom[origin] = uint16_t(d.loadsFrom[origin] + n);
        // Each entry of cargo adds one to its code's counters, independently of loads; codes of 44
        // and above are skipped.
        for (uint8_t c : cargo)
            if (c < kCargoCounters) {
                d.loadsInByCargo[c] = uint16_t(d.loadsInByCargo[c] + 1);
                d.loadsInByCargoThisYear[c] = uint16_t(d.loadsInByCargoThisYear[c] + 1);
            }
    }
    if (haveOrigin) {
        CompanyTerritoryBlock& o = company->territories[origin];
        o.loadsOutThisYear = uint16_t(o.loadsOutThisYear + n);
        o.loadsOut = uint16_t(o.loadsOut + n);
        if (haveDestination) o.loadsTo[destination] = uint16_t(o.loadsTo[destination] + n);
        for (uint8_t c : cargo)
            if (c < kCargoCounters) {
                o.loadsOutByCargo[c] = uint16_t(o.loadsOutByCargo[c] + 1);
                o.loadsOutByCargoThisYear[c] = uint16_t(o.loadsOutByCargoThisYear[c] + 1);
            }
    }
    if (Territory* t = haveDestination ? territoryById(destination) : nullptr)
        Territory::addLoads(t, uint32_t(loads));
    // The world's totals outlive the companies, which may be dissolved or merged, and their 16-bit blocks.
    g_gameState.worldLoads += uint32_t(loads);
    g_gameState.worldLoadsThisYear += uint32_t(loads);
}

// Averages the goodwill bases by the company's activity in each territory, takes the mean with
// baseGoodwill, then the mean with the asked territory's own base. With an average of 7000,
// baseGoodwill 5000 and a territory base of 8000 that is 6000, then 7000, before the effect
// factor. Territory 0 asks for the general figure without the last step.
int32_t Company::territoryGoodwill(const Company* company, uint32_t territory) {
    // One and a half times the company's age, at least 1 so that a new company does not divide by
    // zero: 10 years count as 15, 1 year as 1.
    const int32_t years =
        std::max(int32_t(std::trunc((int32_t(g_gameState.date.year) - company->foundingYear) * 1.5)), 1);
    double weights = 0.0, weighted = 0.0;
    forEachTerritory([&](uint32_t id, const Territory*) {
        const CompanyTerritoryBlock& b = company->territories[id];
        // Past loads spread over the years, plus this year's loads, plus a sixteenth of the track
        // cells. 300 loads over 15, 20 this year and 160 cells weigh 20 + 20 + 10 = 50.
        const double x =
            double(int16_t(b.loadsIn)) / years + int16_t(b.loadsInThisYear) + (int16_t(b.trackCells) >> 4);
        if (x > 0.0) {
            weights += x;
            weighted += double(b.goodwillBase) * x;
        }
    });
    // Without activity in any territory there is no average to take, and baseGoodwill stands
    // alone.
    double g = weights > 0.0 ? std::trunc((weighted / weights + company->baseGoodwill) * 0.5)
                             : company->baseGoodwill;
    if (territory != 0 && territory < uint32_t(kMaxTerritories) && territoryCount() > 1)
        g = double((int64_t(company->territories[territory].goodwillBase) + int64_t(g)) / 2);
    // A negative goodwill is raised to 0 before the factor is applied, and the result is held to 0
    // to 10000, the range the price multiplier is built for.
    const double scaled =
        std::trunc(std::max(g, 0.0) * getEffectFactor(kEffectGoodwill, company->id, 0, territory));
    return int32_t(std::clamp(scaled, 0.0, 10000.0));
}

// Below neutral goodwill the price climbs three times as steeply as the plain square: 7500 gives
// 0.75 squared, 0.5625, while 2500 gives (1.5625 - 1) x 3 + 1 = 2.6875. Both branches meet at 1.
double territoryRightsMultiplier(int32_t goodwill) {
    const double f = (15000 - goodwill) * 0.0001;
    return f <= 1.0 ? f * f : (f * f - 1.0) * 3.0 + 1.0;
}

uint32_t territoryRightsPrice(uint32_t companyId, uint32_t territory, uint32_t right) {
    const Territory* t = liveTerritory(territory);
    if (!t || right > 3 || !isLiveRecord(g_companyTable, companyId)) return 0;
    // The setting is in thousands. A setting of 250 at goodwill 7500 makes 250000 x 0.5625 =
    // 140625, cut down to 140000 below.
    const double base = double(t->settings[right]) * 1000.0;
    const double m = territoryRightsMultiplier(Company::territoryGoodwill(getCompany(companyId), territory));
    const double price = std::trunc(std::trunc(base * m) / 1000.0) * 1000.0;
    return uint32_t(std::clamp(price, 0.0, 4294967295.0));
}

uint32_t purchasableTerritoryRights(uint32_t companyId, uint32_t territory) {
    const Territory* t = liveTerritory(territory);
    if (!t || !isLiveRecord(g_companyTable, companyId)) return 0;
    const uint8_t access = getCompany(companyId)->territories[territory].access;
    // The bundle is offered only to a company with no right at all here; holding even one bit
    // gives 0.
    if (!sellsSingly(t)) return access == 0 && rightForSale(t, 0) ? 1u : 0u;
    uint32_t mask = 0;
    for (uint32_t r = 0; r < 4; ++r)
        if (!(access & (1u << r)) && rightForSale(t, r)) mask |= 1u << r;
    return mask;
}

uint32_t countPurchasableTerritoryRights(uint32_t companyId, uint32_t territory) {
    return uint32_t(std::popcount(purchasableTerritoryRights(companyId, territory)));
}

// Changes no rights itself: it posts a command carrying the price worked out now, and returns 1
// when posted, 0 when refused. The cash test applies to human-controlled companies only.
int32_t Company::requestBuyTerritoryRights(Company* company, uint32_t territory, uint32_t right) {
    const Territory* t = liveTerritory(territory);
    if (!t || right > 3) return 0;
    const uint32_t price = territoryRightsPrice(company->id, territory, right);
    if (isHumanControlled(company) && double(price) > balanceItem(company, kCashItem)) {
        const Player* local = getLocalPlayer();
        // The refusal holds for any human company, but the message appears only when it is the
        // local player's own.
        if (local && local->company == company->id) {
            std::string p, c;
            formatMoney(p, 2, price, 40);
            formatMoney(c, 2, balanceItem(company, kCashItem), 40);
            showMessageBox(formatMessage(getText(kRightsTooDearText), p.c_str(), c.c_str()).c_str(), 0);
        }
        return 0;
    }
    // Sold singly, right 1 becomes mask 2; a bundle ignores which right was asked for and sends
    // all four bits.
    postCommand(BuyTerritoryRightsCommand{.company = uint8_t(company->id),
                                          .territory = uint8_t(territory),
                                          .access = uint8_t(sellsSingly(t) ? 1u << right : kAllRights),
                                          .price = price});
    return 1;
}

void Company::grantTerritoryRightsDirect(Company* company, uint32_t territory, int32_t mask, int32_t price) {
    if (!liveTerritory(territory)) return;
    // Bits above 8 are ignored. The price is booked once after the loop, however many bits were
    // set.
    for (int32_t bit = 1; bit <= 8; bit <<= 1)
        if (mask & bit) Territory::setAccessFlag(territory, bit, 1, company->id, false);
    moveCash(company, kTerritoryRightsItem, price); // out of the cash
}

// Lists territories where the other company holds a right this one lacks. Text is cleared first,
// so an empty result means nothing to list or an other company that is not live.
void Company::describeTerritoryAccess(const Company* company, uint32_t otherId, std::string& text) {
    text.clear();
    if (!isLiveRecord(g_companyTable, otherId)) return;
    const Company* other = getCompany(otherId);
    std::vector<uint32_t> lacking;
    forEachTerritory([&](uint32_t id, const Territory* t) {
        if (!t->inUse || !t->topLevel) return;
        const uint8_t theirs = other->territories[id].access, ours = company->territories[id].access;
        // Compares bit by bit: theirs 3 against ours 1 leaves 2 and is listed, theirs 1 against
        // ours 3 leaves 0 and is not.
        if ((theirs & ~ours) != 0) lacking.push_back(id);
    });
    // Nothing lacking, nothing to say: the proposal window would ask about an empty list.
    if (lacking.empty()) return;
    text = formatMessage(getText(kAccessIntroText), other->name);
    // At most five names are written. Three give the first, a comma and the second, then the
    // last-name text; with seven, the fifth name goes into the text that says there are others.
    const size_t n = lacking.size(), named = std::min<size_t>(n, 5);
    for (size_t j = 0; j < named; ++j) {
        const char* name = territoryById(lacking[j])->name;
        if (j == 0)
            text += name;
        else if (j + 1 < named)
            text += formatMessage(", %1", name);
        else
            text += formatMessage(getText(n <= 5 ? kAccessLastText : kAccessMoreText), name);
    }
    text += formatMessage(getText(kAccessCloseText), getText(n == 1 ? kAccessOneText : kAccessManyText));
}
