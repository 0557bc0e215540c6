/*
 * Finds managers a company can afford, hires them and applies their effects to the company. A pick
 * starts from the salary expected for the company's revenue and searches the cast for a free
 * person near it. Hiring moves the effects and the owner byte from the old manager to the new one,
 * then replaces that person wherever another pick had offered him. The owner bytes in the game
 * state are the shared record of who is employed, and both picking and hiring depend on them.
 */
#include "economy/managers.h"

#include "economy/company_books.h"
#include "economy/economy_records.h"
#include "engine/random.h"
#include "world/game_rules.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>

namespace {

bool validManager(int32_t manager) {
    return manager >= 0 && manager < kManagerRows;
}

// The position is kept in the game state, so successive picks in the editor go on through the cast
// in turn.
int32_t nextEditorPick() {
    g_gameState.lastEditorManager = uint8_t((g_gameState.lastEditorManager + 1) % kManagerRows);
    return g_gameState.lastEditorManager;
}

// The owner byte holds a company id; an id past its range still marks the manager as employed.
uint8_t ownerByte(uint32_t companyId) {
    return uint8_t(std::clamp<uint32_t>(companyId, 1, 255));
}

} // namespace

double expectedManagerSalary(const Company* company) {
    const int64_t year = g_gameState.date.year;
    // The current year counts as the latest full year only in December; before that the average
    // starts from the year before.
    const int64_t y0 = g_gameState.date.month == 12 ? year : year - 1;
    double weighted = 0.0, weights = 0.0;
    for (int64_t k = 0; k < 3; ++k) {
        const int64_t y = y0 - k;
        // Years before the founding are left out with their weight, so they do not pull down a
        // young company's average. Revenues of 6000000, 3000000 and 0, latest first, average
        // 4000000.
        if (y < company->foundingYear || y < 0) continue;
        const double w = double(3 - k);
        weighted += w * Company::ledgerLineForYear(company, uint32_t(y), kRevenueCode);
        weights += w;
    }
    const double average = weights > 0.0 ? weighted / weights : 0.0;
    // An average of 4000000 with a draw of 100 gives 56000.
    double level = average * 1.4 * 0.01 * randomRange(25, 180) * 0.01;
    // Low or negative levels get a fresh draw, so the result is always positive and
    // pickManagerCandidate can divide by it.
    if (level < 8000.0) level = randomRange(1000, 12000);
    return level;
}

bool managerEmployed(int32_t manager) {
    return validManager(manager) && g_gameState.managerOwners[manager] != 0;
}

// The search must end: it gives up when its tries are spent or when a whole round of the cast, with
// both tests off, found nobody free who is not already offered.
int32_t Company::pickManagerCandidate(Company* company, int32_t start) {
    const double level = expectedManagerSalary(company);
    int32_t i = start;
    if (i == -1) i = g_mapEditorMode ? nextEditorPick() : randomRange(0, kManagerRows - 1);
    if (!validManager(i)) i = std::clamp(i, 0, kManagerRows - 1);
    // A level of 50000 accepts salaries between about 40000 and 65000 at first.
    float low = 0.8f, high = 1.3f;
    bool band = true, availability = true;
    int32_t rejectedRound = 0;
    for (int32_t tries = kManagerPickTries; tries > 0; --tries) {
        const double ratio = kManagers[i].salary / level;
        const bool accepted = !managerEmployed(i) && company->managerCandidates[0] != i &&
                              company->managerCandidates[1] != i &&
                              (!band || (low < ratio && ratio < high)) &&
                              (!availability || g_gameState.managerWithheld[i] == 0);
        if (accepted) return i;
        const bool walking = g_mapEditorMode || tries <= kRandomWalkTries; // one by one through the cast
        // Only the walk one by one proves that the whole cast was tried, since random tries can
        // repeat, so rejections count only there.
        if (!band && !availability && walking && ++rejectedRound >= kManagerRows) return -1;
        // Every 16 tries the band widens by 4 percent on each side, to about 0.77 and 1.35 the
        // first time.
        if (tries % 16 == 15) {
            low *= 0.96f;
            high *= 1.04f;
        }
        if (tries <= kBandOffTries) band = false;
        if (tries <= kAvailabilityOffTries) availability = false;
        if (g_mapEditorMode)
            i = nextEditorPick();
        else
            i = tries > kRandomWalkTries ? randomRange(0, kManagerRows - 1) : (i + 1) % kManagerRows;
    }
    return -1;
}

void Company::hireManager(Company* company, int32_t manager, int32_t pay) {
    if (!validManager(manager) || managerEmployed(manager)) return;
    const double salary = kManagers[manager].salary;
    const double scaled = std::trunc(getEffectFactor(kEffectManagerSalary, company->id, 0, 0) * salary);
    // Half the scaled salary, rounded down to whole thousands: 45000 gives 22000.
    const double signing = 1000.0 * std::trunc(scaled / 2.0 / 1000.0);
    if (validManager(company->manager)) {
        // The old manager's effects come off and his owner byte is cleared before the new one
        // takes over, so he can be offered again below.
        applyManagerEffects(company, company->manager, 1);
        g_gameState.managerOwners[company->manager] = 0;
    }
    company->manager = manager;
    markRecord(RecordKind::CompanyFigures, company->id);
    applyManagerEffects(company, manager, 0);
    // Must be set before the candidates are replaced, or a pick could return the manager just
    // hired.
    g_gameState.managerOwners[manager] = ownerByte(company->id);
    if (pay) bookIncome(company, kSalariesLine, -signing);
    // Any slot offering the hired manager gets a new pick, which may be -1 when nobody suitable is
    // free.
    for (int32_t n = 0; n < getCompanyCount(); ++n) {
        Company* other = getRosterCompany(n);
        if (!other) continue;
        for (int32_t slot = 0; slot < 2; ++slot)
            if (other->managerCandidates[slot] == manager)
                other->managerCandidates[slot] = pickManagerCandidate(other, -1);
    }
}

void Company::applyManagerEffects(Company* company, int32_t manager, int32_t remove) {
    const ManagerRecord* m = managerRecord(manager);
    if (!m) return;
    for (const ManagerEffect& e : m->effects) {
        // An effect byte always names a row of the effect sets.
        static_assert(kEffectCount > UINT8_MAX);
        // Effect 0 marks an unused entry.
        if (e.effect == 0) continue;
        const int32_t p = remove ? -e.percent : e.percent;
        // The sum stays within -127 to 127, so 120 plus 20 is stored as 127.
        company->effects.p[e.effect] = int16_t(std::clamp(company->effects.p[e.effect] + p, -127, 127));
    }
}
