/*
 * Turns a start capital, a logo and a name into a working company, and walks over the trains and
 * stations a company owns. createCompany adds the record to the table and hands it to
 * Company::init, which clears it and fills in defaults, managers, name, capital and chairman in a
 * fixed order. Choosing logos and managers can draw random numbers, and default names advance a
 * counter in the game state, so reordering these steps changes later results. Company::initDates
 * instead restarts the dates and statistics of a company that already exists.
 */
#include "economy/founding.h"

#include "economy/company_books.h"
#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "economy/managers.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/random.h"
#include "railway/railway_records.h"
#include "world/sim_math.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr GameDate kNoIssueDate{1800, 1, 1, 0, 0};
constexpr uint32_t kFoundingValue348 = 15;
constexpr int32_t kFoundingChairmanSalary = 10000;
constexpr int32_t kFoundingOverhead = 6000;
constexpr float kFoundingDividend = 0.5f;

// A company that is only a founding preview does not hold its logo.
bool logoUsed(const Company* c) {
    return c->active && !c->foundingPreview;
}

void usedLogos(bool (&used)[kCompanyLogos]) {
    std::fill(std::begin(used), std::end(used), false);
    if (!g_companyTable) return;
    // The range test on the logo keeps a record with an odd value from writing past the array.
    for (uint32_t id = g_companyTable->firstId(); id != 0; id = g_companyTable->nextId(id))
        if (const Company* c = getCompany(id); logoUsed(c) && c->logo < kCompanyLogos) used[c->logo] = true;
}

// A logo in range is taken as given, without asking whether it is free; any other value, such as
// -1, asks for a random free one. Adding 1 turns the draw into the position freeCompanyLogoAt
// counts from.
int32_t chooseLogo(int32_t logo) {
    if (logo >= 0 && logo < kCompanyLogos) return logo;
    const int32_t n = countFreeCompanyLogos();
    if (n == 0) return 0;
    return int32_t(freeCompanyLogoAt(randomRange(0, n - 1) + 1));
}

void setName(Company* company, const char* name) {
    if (!name) {
        // Only a missing name uses up a default name. Counter 39 takes text 1360 and wraps to 0,
        // so the next company gets text 1321.
        const uint8_t counter = g_gameState.defaultNameCounter % kDefaultNames;
        name = getText(kFirstDefaultNameText + counter);
        g_gameState.defaultNameCounter = uint8_t((counter + 1) % kDefaultNames);
    }
    copyStringN(company->name, name, sizeof company->name - 1);
    markRecord(RecordKind::CompanyFigures, company->id);
}

const Player* livePlayer(int32_t player) {
    return player > 0 && isLiveRecord(g_playerTable, uint32_t(player)) ? getPlayer(uint32_t(player))
                                                                       : nullptr;
}

// The walks below visit each record at most once, so a walk from an id that is not in the table ends.
template <typename Match>
int32_t walkFrom(const RecordTable* table, uint32_t from, bool forwards, bool fromEnd, Match match) {
    if (!table || table->count == 0) return 0;
    // Starting at the end of the table can return the starting record itself, which the wrapping
    // walk below never does. Owners with a single train or station ask for this, as they would
    // otherwise get 0.
    if (fromEnd || !isLiveRecord(table, from)) {
        for (uint32_t id = forwards ? table->firstId() : table->lastId(); id != 0;
             id = forwards ? table->nextId(id) : table->prevId(id))
            if (match(id)) return int32_t(id);
        return 0;
    }
    uint32_t id = from;
    // The step limit ends the walk even if the links never lead back to the starting id.
    for (uint32_t steps = 0; steps < table->count; ++steps) {
        id = forwards ? table->nextIdWrap(id) : table->prevIdWrap(id);
        if (id == from || id == 0) return 0;
        if (match(id)) return int32_t(id);
    }
    return 0;
}

// Sessions below this version still visit removed stations, so the walks give the same result on
// all machines of a session.
bool skipsRemovedStations() {
    return getSessionMinimumVersion() >= kSkipRemovedStationsVersion;
}

bool ownStation(const Company* company, uint32_t id) {
    const Station* s = getStation(id);
    return s->owner == company->id && !(s->deleted && skipsRemovedStations());
}

int32_t trainWalk(const Company* company, uint32_t train, bool forwards) {
    return walkFrom(g_trainTable, train, forwards, company->trainCount == 1,
                    [company](uint32_t id) { return getTrain(id)->owner == int32_t(company->id); });
}

int32_t stationWalk(const Company* company, uint32_t station, bool forwards) {
    return walkFrom(g_stationTable, station, forwards, company->stationCount == 1,
                    [company](uint32_t id) { return ownStation(company, id); });
}

} // namespace

int32_t countFreeCompanyLogos() {
    bool used[kCompanyLogos];
    usedLogos(used);
    return int32_t(std::count(std::begin(used), std::end(used), false));
}

uint32_t freeCompanyLogoAt(int32_t n) {
    bool used[kCompanyLogos];
    usedLogos(used);
    // n is counted down only at free logos: with 0 and 2 taken, n = 2 passes logo 1 and returns 3.
    // Logo 0 is also a valid answer, so a caller must compare n with the free count to tell it
    // from none.
    for (int32_t logo = 0; logo < kCompanyLogos; ++logo)
        if (!used[logo] && --n == 0) return uint32_t(logo);
    return 0;
}

// A capital below 10000 would make the price 0 and the share count a division by zero, so the price
// is at least 1; a negative capital buys nothing.
StartCapital startCapital(int32_t money) {
    money = std::max(money, 0);
    StartCapital s{};
    s.price = std::max(std::trunc(money / 10000.0), 1.0);
    s.unhalvedPrice = s.price;
    // A capital of 3000000 starts at 300 and is halved to 150 and then 75, which buys 40000
    // shares.
    while (s.price >= 100.0)
        s.price *= 0.5;
    s.shares = int32_t(std::trunc(money / s.price * 0.001)) * 1000;
    // The booked sum uses the whole part of the price: 1010000 gives a price of 50.5 and 20000
    // shares, but 1000000 is booked.
    s.booked = saturatingToInt32(double(s.shares) * std::trunc(s.price));
    return s;
}

// The roster holds 36 companies and every player's holding table 36 columns: no path founds a 37th.
uint32_t createCompany(int32_t player, int32_t logo, const char* name, int32_t startMoney) {
    if (!g_companyTable || getCompanyCount() >= kRosterSize) return 0;
    // -1 stands for the local player; where there is none it stays -1 and the company starts
    // without a founder.
    if (player == -1) player = g_localPlayerId > 0 ? g_localPlayerId : -1;
    const uint32_t id = g_companyTable->add(nullptr);
    if (id == 0) return 0;
    Company::init(getCompany(id), id, player, logo, name, startMoney);
    markRecord(RecordKind::Companies, 0);
    return id;
}

void Company::init(Company* company, uint32_t id, int32_t player, int32_t logo, const char* name,
                   int32_t startMoney) {
    const Player* founder = livePlayer(player);
    // Clears whatever the table slot held, so each field not set below starts at zero.
    std::memset(static_cast<void*>(company), 0, sizeof *company);
    company->id = id;
    addRosterCompany(id);
    company->controllingPlayer = 0;

    company->computerFactor = founder && founder->human ? 0.0f : 1.0f;
    company->networkBox[0] = company->networkBox[1] = 9999;
    company->networkBox[2] = company->networkBox[3] = -1;
    // Only a company with a computer founder still has its first plan ahead; with a human founder
    // or none it counts as done.
    company->firstPlanDone = founder && !founder->human ? 0 : 1;

    company->active = 1;
    company->lastIssueDate = kNoIssueDate;
    company->value348 = kFoundingValue348;
    company->chairmanSalary = kFoundingChairmanSalary;
    company->overhead = kFoundingOverhead;
    company->revenueFactor = 1.0f;
    // 0 is a valid manager row, so the cleared record would name manager 0. These must be -1
    // before the first pick, which skips the candidates already listed, and before hiring, which
    // releases the current manager.
    company->manager = company->managerCandidates[0] = company->managerCandidates[1] = -1;

    company->logo = uint8_t(chooseLogo(logo));

    company->foundingYear = g_gameState.date.year;
    company->chairmanSince = g_gameState.date.year;
    company->foundingTime = int32_t(g_gameState.minuteCounter);

    // Nobody may be free to hire: the company then starts without a manager or a candidate.
    const int32_t manager = pickManagerCandidate(company, -1);
    // Pay is 0, so the first manager costs no signing sum.
    if (manager >= 0) hireManager(company, manager, 0);
    // Stored before the second pick, so the two candidates differ; the manager just hired is
    // already marked as employed and cannot be one of them.
    company->managerCandidates[0] = pickManagerCandidate(company, -1);
    company->managerCandidates[1] = pickManagerCandidate(company, -1);

    setName(company, name);

    company->dividendPerShare = kFoundingDividend;
    // One minute in the past, so planning is due at once.
    company->nextPlanningTime = int32_t(g_gameState.minuteCounter - 1);

    // -1 asks for the default of 500000, which gives a price of 50 and 10000 shares. Other
    // negative amounts count as 0.
    const StartCapital capital = startCapital(startMoney == -1 ? kDefaultStartMoney : startMoney);
    company->price = company->foundingSharePrice = float(capital.price);
    company->lastMonthPrice = float(capital.unhalvedPrice);
    company->sharesOutstanding += capital.shares;
    moveCash(company, kCashItem, capital.booked);

    setControllingPlayer(company, founder ? founder->id : 0);
    if (founder) {
        Player* chairman = getPlayer(founder->id);
        // Starts the waiting time that foundingRefusal tests.
        chairman->lastFoundingTime = g_gameState.minuteCounter;
        ++chairman->companiesFounded;
    }
    initTerritoryAccess(company);
    sharePrice(company, 0, 1);
}

// Identity, name, logo, manager and shares are left alone; the result is 0 in every case.
uint32_t Company::initDates(Company* company) {
    const GameStateBlock& gs = g_gameState;
    company->foundingYear = gs.date.year;
    company->foundingTime = int32_t(gs.minuteCounter);
    company->chairmanSince = gs.date.year;
    company->lastBonusYear = company->lastWarningYear = 0;
    company->bankruptcyYear = 0;
    company->lastTrainPlanningTime = 0;
    company->spareCash = 0;
    company->chairmanRating = 0;
    company->tradingPressure = 0.0f;
    // Taken before the ledger is cleared below, so the price is worked out while the old figures
    // are still there.
    company->foundingSharePrice = storedFloat(sharePrice(company, 0, 1));
    company->value348 = kFoundingValue348;
    company->lastIssueDate = kNoIssueDate;
    // The first planning falls 30 to 90 days ahead, at 1440 minutes a day, which spreads the
    // companies' planning over time.
    company->nextPlanningTime = int32_t(gs.minuteCounter + uint32_t(randomRange(30, 90)) * 1440u);
    company->loads = company->carDistance = company->carDistanceSpeed = 0;
    for (int32_t line = 0; line < kLedgerLines; ++line) // element by element: the record is packed
        company->ledger[line] = 0.0;
    markRecord(RecordKind::CompanyFigures, company->id);
    return 0;
}

int32_t Company::nextTrain(const Company* company, uint32_t train) {
    return trainWalk(company, train, true);
}

int32_t Company::prevTrain(const Company* company, uint32_t train) {
    return trainWalk(company, train, false);
}

// Counts from 1 in table order; 0 means there is no such station.
int32_t Company::nthStation(const Company* company, int32_t n) {
    if (!g_stationTable || n < 1) return 0;
    for (uint32_t id = g_stationTable->firstId(); id != 0; id = g_stationTable->nextId(id))
        if (ownStation(company, id) && --n == 0) return int32_t(id);
    return 0;
}

int32_t Company::nextStation(const Company* company, uint32_t station) {
    return stationWalk(company, station, true);
}

int32_t Company::prevStation(const Company* company, uint32_t station) {
    return stationWalk(company, station, false);
}

// An inactive company gives 0 and a missing station gives -1, so only a positive result is a
// station id.
int32_t Company::nthStationOfGroup(const Company* company, int32_t n) {
    if (!company->active) return 0;
    if (!g_stationTable || n < 1) return -1;
    for (uint32_t id = g_stationTable->firstId(); id != 0; id = g_stationTable->nextId(id)) {
        const Station* s = getStation(id);
        if (s->owner == company->id && s->group == company->mainGroup && --n == 0) return int32_t(id);
    }
    return -1;
}

// Weights each bond's remaining years by its principal: 100000 due in 10 years and 300000 due in
// 20 give 17.5. Without any principal the result is 0, which avoids the division.
double Company::averageBondYearsToMaturity(const Company* company) {
    double principals = 0.0, weighted = 0.0;
    const int32_t count = std::clamp(int32_t{company->bondCount}, 0, kCompanyBonds);
    for (int32_t i = 0; i < count; ++i) {
        const double p = company->bonds[i].principal;
        principals += p;
        weighted += p * (double(company->bonds[i].maturityYear) - g_gameState.date.year);
    }
    return principals != 0.0 ? weighted / principals : 0.0;
}
