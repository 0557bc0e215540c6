/*
 * Carries a company over the turn of the year and changes who owns what. Company::closeYear scores
 * the year from share price and earnings, then lets that score feed rating, salary and bonus
 * before goodwill, revenue factor, chairman vote and failure are reviewed. Company::openYear
 * pushes the closed figures into the history rows and starts new ones, so it has to run after
 * closeYear, which still reads row 0 as the year before. The rest moves ownership: chairmen,
 * mergers, dissolution, release by territory, industry trades, and the naming of a company after
 * two cities. Liveness checks guard most ids, and 0 stands for no owner.
 */
#include "economy/year_end.h"

#include "economy/bonds_stock.h"
#include "economy/company_books.h"
#include "economy/economy_calls.h"
#include "economy/economy_commands.h"
#include "economy/economy_records.h"
#include "economy/managers.h"
#include "economy/players.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/options.h"
#include "engine/random.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "world/command_record.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/messages.h"
#include "world/sim_math.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Id 0 and ids whose record is gone both come back as null, so callers need a single test.
Player* livePlayer(uint32_t id) {
    return id != 0 && isLiveRecord(g_playerTable, id) ? getPlayer(id) : nullptr;
}

// The local id is signed; testing it for above zero first keeps a negative value from matching
// some large unsigned id after the cast.
bool isLocalPlayer(uint32_t id) {
    return g_localPlayerId > 0 && id == uint32_t(g_localPlayerId);
}

} // namespace

// Both directions of the link change here: the company's controllingPlayer and the player's
// company. Player 0 empties the seat. Naming the present chairman again returns at once, so his
// salary and starting year are not reset.
void Company::setControllingPlayer(Company* company, uint32_t player) {
    if (company->controllingPlayer == player) return;
    if (Player* previous = livePlayer(company->controllingPlayer)) {
        // The penalty is worked out while the player is still linked to the company and
        // chairmanSince still holds his old term. Reputation stops at -99 on the way down.
        previous->reputation = std::max(previous->reputation + Player::tenurePenalty(previous), -99);
        previous->company = 0;
        if (isLocalPlayer(previous->id)) setCurrentCompany(0);
    }
    company->controllingPlayer = player;
    Player* chairman = livePlayer(player);
    // A human chairman sets the factor to 0. With a computer chairman or none it moves a fifth of
    // the way towards 1: 0 becomes 0.2, then 0.36 at the next change, while 1 stays 1.
    company->computerFactor =
        chairman && chairman->human ? 0.0f : float(0.2 + 0.8 * double(company->computerFactor));
    // The new chairman's link is simply overwritten, so a company he already runs must be vacated
    // beforehand, as takeOverByPlayer does.
    if (chairman) {
        chairman->company = company->id;
        if (isLocalPlayer(player)) setCurrentCompany(company->id);
        company->chairmanRating = chairman->reputation;
    } else {
        company->chairmanRating = 0;
    }
    // Salary and starting year restart even when the seat falls empty. reviewChairmanVote relies
    // on chairmanSince so as not to blame a chairman for years before his own.
    company->chairmanSalary = 10000;
    company->chairmanSince = g_gameState.date.year;
    markRecord(RecordKind::CompanyFigures, company->id);
}

// Acts only if the named player still holds the seat; a company that has meanwhile passed to
// someone else is left as it is.
void Company::dropControllingPlayer(Company* company, uint32_t player) {
    if (player != 0 && company->controllingPlayer == player) setControllingPlayer(company, 0);
}

void Company::takeOverByPlayer(Company* company, uint32_t player) {
    Player* chairman = livePlayer(player);
    if (!chairman) return;
    const std::string text = formatMessage(getText(kTakeOverText), chairman->name, company->name);
    addNewsItem(getText(kTakeOverHeadline), text.c_str(), int32_t(company->id));
    holdView();
    // The old company is vacated before the new one is taken. In the reverse order, emptying the
    // old seat would set chairman->company back to 0 and undo the takeover. It also means the new
    // company's chairmanRating is copied from a reputation that already carries the tenure
    // penalty.
    if (chairman->company != 0 && chairman->company != company->id &&
        isLiveRecord(g_companyTable, chairman->company)) {
        Company* other = getCompany(chairman->company);
        if (other->controllingPlayer == player) setControllingPlayer(other, 0);
    }
    setControllingPlayer(company, player);
    releaseView();
}

namespace {

constexpr int32_t kMergerText = 168; // %1 buyer, %2 absorbed company
constexpr int32_t kMergerHeadline = 523;
constexpr int32_t kVotedOutText = 2275; // %1 chairman, %2 company
constexpr int32_t kVotedOutHeadline = 2276;
constexpr int32_t kVoteWarningText = 2277;
constexpr int32_t kFailureWarningText = 2278;
constexpr int32_t kDissolvedText = 2279; // %1 company
constexpr int32_t kDissolvedHeadline = 2280;
constexpr int32_t kNoIndustryRightText = 2288;
constexpr int32_t kNoIndustryCashText = 2289;
// A bit in a territory's access byte, tested by requestBuyIndustry.
constexpr uint8_t kBuyBuildingsRight = 4;
// Compared with the session's minimum version, so every machine in a session takes the same
// branch. Below this number a failed company's property is released but not demolished.
constexpr int32_t kDemolishOnFailureVersion = 9005;
constexpr int32_t kSkipRemovedStationsFrom = 9008;

int32_t year() {
    return g_gameState.date.year;
}

bool isLocalCompany(const Company* company) {
    const Player* local = getLocalPlayer();
    return local && local->company == company->id;
}

// The local chairman is told of his company's troubles unless messages are suppressed (as while a
// computer company tries its refinancing on a copy).
bool warnsLocalChairman(const Company* company) {
    return isLocalCompany(company) && !g_suppressMessages;
}

// The company books' difficulty level, read back from the trading switches the scenario's start set.
int32_t difficultyLevel() {
    if (g_gameState.difficulty[kMarginBuyingSwitch]) return 2;
    return g_gameState.difficulty[kOutsideTradingSwitch] ? 1 : 0;
}

// A change of price or earnings beyond a doubling counts by its square root, and never beyond -2..2.
float compressed(double x) {
    // Values from -1 to 1 pass unchanged. 2.25 becomes 1.5, while 4 or more ends at 2; the
    // negative side mirrors this.
    if (x > 1.0) x = std::sqrt(x);
    if (x < -1.0) x = -std::sqrt(-x);
    return float(std::clamp(x, -2.0, 2.0));
}

// Rounds towards zero and limits the value before the cast, because converting an out-of-range
// double to an integer is undefined. NaN would slip through the clamp, so it is turned into the
// lower bound first.
int32_t clampedInt(double v, int32_t lo, int32_t hi) {
    if (std::isnan(v)) return lo;
    return int32_t(std::clamp(std::trunc(v), double(lo), double(hi)));
}

double revenueOfRow(const Company* company, int32_t row) {
    return Company::sumPastLines(company, uint32_t(row), 0, kLastRevenueLine);
}

// b may be null when the text has no second placeholder, as with the notice of dissolution. value
// is the company id handed on with the news item.
void postNews(int32_t headline, int32_t text, const char* a, const char* b, uint32_t value) {
    const std::string body = formatMessage(getText(text), a, b);
    addNewsItem(getText(headline), body.c_str(), int32_t(value));
}

// Step 7 of the review: goodwill from the share of what the company's stations were offered that they
// handled, per territory and company-wide, each moved 30 % of the way and then shaken a little.
void reviewGoodwill(Company* company) {
    // 5000 is the neutral goal and stands when there is no reference value, which also avoids
    // dividing by zero. Otherwise a statistic equal to the reference gives 5000, half of it gives
    // 4000, and twice or more gives 7000.
    double target = 5000.0;
    if (const uint8_t reference = g_gameState.referenceValue; reference != 0)
        target = 5000.0 + 2000.0 * (std::min(Company::statistic(company, 11) / reference, 2.0) - 1.0);
    double offered[kMaxTerritories] = {}, handled[kMaxTerritories] = {};
    if (g_stationTable)
        for (uint32_t id = g_stationTable->firstId(); id != 0; id = g_stationTable->nextId(id)) {
            const Station* s = getStation(id);
            // The range test on territory protects the two arrays indexed by it just below.
            if (s->owner != company->id || s->territory >= uint32_t(kMaxTerritories)) continue;
            offered[s->territory] += s->countA;
            handled[s->territory] += double(s->loadsSent) + s->loadsReceived;
        }
    double totalOffered = 0.0, totalHandled = 0.0;
    int32_t base[kMaxTerritories];
    for (int32_t t = 0; t < kMaxTerritories; ++t) {
        base[t] = company->territories[t].goodwillBase;
        totalOffered += offered[t];
        totalHandled += handled[t];
        // With 3 or fewer loads offered, a territory keeps its old base and gets only the random
        // shake. Example: target 5000, 10 offered and 5 handled give 3000; an old base of 5000
        // then moves to 0.3 * 3000 + 0.7 * 5000 = 4400.
        if (offered[t] > 3.0)
            base[t] = clampedInt(0.3 * std::trunc(target + 4000.0 * (handled[t] / offered[t] - 1.0)) +
                                     0.7 * base[t],
                                 INT32_MIN / 2, INT32_MAX / 2);
    }
    // A total under 2 is divided by 1 instead. A company that was offered nothing thus lands 4000
    // below the target before the shake.
    const double o = totalOffered < 2.0 ? 1.0 : totalOffered;
    const double g = std::trunc(target + 4000.0 * (totalHandled / o - 1.0)) + randomRange(-200, 200);
    // The company-wide random draw comes first, followed by one draw per territory, including
    // territories without traffic. Reordering them would give each place a different number from
    // the same random sequence.
    int32_t overall = clampedInt(0.3 * g + 0.7 * company->baseGoodwill, INT32_MIN / 2, INT32_MAX / 2);
    for (int32_t t = 0; t < kMaxTerritories; ++t)
        company->territories[t].goodwillBase =
            int16_t(std::clamp(base[t] + randomRange(-200, 200), -10000, 10000));
    // The company-wide figure cannot go below 0, whereas a territory's may sink to -10000.
    company->baseGoodwill = std::clamp(overall, 0, 10000);
}

// Step 9: how much the company's deliveries pay, from its margin over the last three years.
void reviewRevenueFactor(Company* company, int32_t age) {
    // This year counts in full, last year at 0.7 and the year before at 0.4. The age tests keep
    // out years in which the company did not yet exist.
    double revenue = Company::currentYearLine(company, kRevenueCode);
    double net = Company::currentYearLine(company, kNetIncomeCode);
    if (age >= 1) {
        revenue += 0.7 * Company::pastYearLine(company, 0, kRevenueCode);
        net += 0.7 * Company::pastYearLine(company, 0, kNetIncomeCode);
    }
    if (age >= 2) {
        revenue += 0.4 * Company::pastYearLine(company, 1, kRevenueCode);
        net += 0.4 * Company::pastYearLine(company, 1, kNetIncomeCode);
    }
    // Keeps the division below from meeting zero or negative revenue.
    revenue = std::max(revenue, 1.0);
    // A margin of 20 % gives exactly 1. Higher margins lower the factor: 50 % gives 0.9 and 80 %
    // or more gives 0.8. A loss of 40 % of revenue or worse gives the ceiling of 1.2.
    double factor = std::clamp(1.0 - (net / revenue - 0.2) / 3.0, 0.8, 1.2);
    // Companies under five years old are drawn towards 1. At age 2 a factor of 0.8 becomes (2 *
    // 0.8 + 3) * 0.2 = 0.92, and at age 0 the result is 1 whatever the margin.
    if (age < 5) factor = (age * factor + (5 - age)) * 0.2;
    // Human control halves the distance from 1, so 0.92 becomes 0.96.
    if (Company::isHumanControlled(company)) factor = (factor + 1.0) * 0.5;
    company->revenueFactor = storedFloat(factor);
}

// Step 10: in odd years two new candidates, neither of them one offered last year.
void drawManagerCandidates(Company* company) {
    bool held[kManagerRows] = {};
    // Last year's candidates are marked as owned by 255 for the length of the draw. Only managers
    // without an owner are marked, so one hired in the meantime keeps his real owner, and the
    // closing loop sets exactly the marked ones back to 0.
    for (int32_t slot = 0; slot < 2; ++slot)
        if (const int32_t c = company->managerCandidates[slot];
            c >= 0 && c < kManagerRows && g_gameState.managerOwners[c] == 0) {
            held[c] = true;
            g_gameState.managerOwners[c] = 255;
        }
    const int32_t first = Company::pickManagerCandidate(company, -1);
    // Stored before the second pick, so that call finds the new first candidate in the record and
    // not last year's.
    company->managerCandidates[0] = first;
    company->managerCandidates[1] = Company::pickManagerCandidate(company, -1);
    for (int32_t m = 0; m < kManagerRows; ++m)
        if (held[m]) g_gameState.managerOwners[m] = 0;
}

// Step 12: shareholders outside the players' hands vote out a chairman after bad years.
void reviewChairmanVote(Company* company) {
    Player* chairman = isLiveRecord(g_playerTable, company->controllingPlayer)
                           ? getPlayer(company->controllingPlayer)
                           : nullptr;
    if (!chairman || !scenarioRule(kTakeOverRule)) return;
    const int32_t slot = Company::activeSlot(company);
    int64_t held = 0;
    for (uint32_t id = g_playerTable->firstId(); id != 0; id = g_playerTable->nextId(id))
        if (const Player* p = getPlayer(id);
            p->active && slot >= 0 && slot < kRosterSize && p->holdings[slot] > 0)
            held += p->holdings[slot];
    const int64_t shares = company->sharesOutstanding;
    const int64_t publicShares = shares - held;
    // The vote goes on only if more than half the shares lie outside the hands of active players.
    // Of 1000 shares, 400 held by players leave 600 and the review continues; with 500 held it
    // stops here.
    if (publicShares <= shares / 2.0) return;
    static constexpr double kBadRating[3] = {-15.0, -10.0, -5.0};
    int32_t bad = 0;
    // Counts bad years backwards from this one and stops at the first that is not bad, or that
    // lies before the founding or the chairman's start. The rating limit is strictest for older
    // years' favour: this year must be below -15, last year below -10, the one before below -5.
    // Two in a row are needed.
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t y = year() - k;
        if (y < company->foundingYear || y < int32_t(company->chairmanSince)) break;
        if (!(Company::statisticForYear(company, uint32_t(y), 12) < kBadRating[k] &&
              Company::statisticForYear(company, uint32_t(y), 3) < 1.0))
            break;
        ++bad;
    }
    if (bad < 2) return;
    // The worse the rating, the larger the share of public votes against him. At -40, q is 70: 800
    // public shares out of 1000 give 560 votes and pass the half, while 600 give 420 and do not.
    // From about -57 down the whole public votes against.
    const double q = std::min(-double(company->chairmanRating) * 1.75, 100.0);
    double votes = std::trunc(double(publicShares) * q / 100.0);
    // Below 50 the shares of other computer players join the vote. With a rating of -24, q is 42:
    // 700 public shares give 294 votes, and 250 computer-held ones bring that to 544 of 1000.
    if (q < 50.0)
        for (uint32_t id = g_playerTable->firstId(); id != 0; id = g_playerTable->nextId(id))
            if (const Player* p = getPlayer(id); p->active && !p->human && p != chairman && slot >= 0 &&
                                                 slot < kRosterSize && p->holdings[slot] > 0)
                votes += p->holdings[slot];
    if (!(votes > shares / 2.0)) return;
    // The first lost vote only warns, and the year is recorded even if no message is shown. The
    // chairman falls if the vote goes against him again by the following year: warned in 1850, he
    // can be removed in 1851, but a vote lost in 1852 is once more a warning.
    if (int32_t(company->lastWarningYear) < year() - 1) {
        if (warnsLocalChairman(company)) queueDeferredMessage(getText(kVoteWarningText), 0, 0, 0, 0, 0);
        company->lastWarningYear = uint16_t(year());
        return;
    }
    postNews(kVotedOutHeadline, kVotedOutText, chairman->name, company->name, company->id);
    Company::setControllingPlayer(company, 0);
}

// Step 13: three failing years in a row end the company.
bool reviewFailure(Company* company) {
    // k is the number of failing years in a row, counted back from this one, and years before the
    // founding end the count. All four tests must hold in a year; the limit on statistic 0 widens
    // with distance, from 5 to 7 to 9. Two such years warn the local chairman, three dissolve the
    // company.
    int32_t k = 0;
    while (k < 3) {
        const int32_t y = year() - k;
        if (y < company->foundingYear) break;
        const uint32_t yr = uint32_t(y);
        const bool failing = Company::statisticForYear(company, yr, 0) < 5.0 + 2.0 * k &&
                             Company::balanceItemForYear(company, yr, kBookValueCode) < 0.0 &&
                             Company::ledgerLineForYear(company, yr, kNetIncomeCode) < -10000.0 &&
                             Company::balanceItemForYear(company, yr, kCashItem) < 0.0;
        if (!failing) break;
        ++k;
    }
    if (k == 2 && warnsLocalChairman(company))
        queueDeferredMessage(getText(kFailureWarningText), 0, 0, 0, 0, 0);
    if (k < 3) return false;
    // Demolition follows a local option, so it is considered only when there is no more than one
    // seat in the session.
    const bool demolish = getSessionMinimumVersion() >= kDemolishOnFailureVersion && getSeatCount() <= 1 &&
                          g_options && g_options->demolishOnFailure != 0;
    // Copied beforehand so the notice does not depend on what dissolve leaves in the record.
    const std::string name = company->name;
    Company::dissolve(company, demolish ? 1 : 0);
    postNews(kDissolvedHeadline, kDissolvedText, name.c_str(), nullptr, company->id);
    return true;
}

// The name may fill its array without a closing zero, so the length is bounded by the array's
// size.
std::string cityName(const City* city) {
    return std::string(city->name, strnlen(city->name, sizeof city->name));
}

// Only posts the command; no cash or ownership changes here.
void submitIndustryTrade(uint32_t company, uint32_t building, uint8_t buy) {
    postCommand(IndustryTradeCommand{.company = int8_t(company), .building = building, .buySell = buy});
}

// For track that has actually been removed: cell decorations are updated as well as the drawing,
// unlike in redrawTrackOfNewOwner.
void rebuildTrackGraphics() {
    if (g_mapWidth <= 0 || g_mapHeight <= 0) return;
    markTrackCells(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    updateCellDecorationFlags(0, 0, g_mapWidth - 1, g_mapHeight - 1);
}

// Where the options dim other companies' track, track that changed owner is drawn anew. The option is
// this machine's own, so only the drawing is marked and the shared cells stay as every machine has them.
void redrawTrackOfNewOwner() {
    if (g_options && g_options->dimForeignTrack && g_mapWidth > 0 && g_mapHeight > 0)
        markTrackCells(0, 0, g_mapWidth - 1, g_mapHeight - 1);
}

// Moves a ten-year history one year older; the record is packed, so its rows are moved as bytes.
void shiftHistory(Company* company, size_t offset, size_t rowBytes) {
    // The regions overlap, which calls for memmove. The oldest row drops out, and row 0 keeps its
    // old contents until the caller overwrites it.
    uint8_t* rows = reinterpret_cast<uint8_t*>(company) + offset;
    std::memmove(rows + rowBytes, rows, rowBytes * (kHistoryYears - 1));
}

// A territory of 0 or less means the whole map.
bool inTerritory(uint32_t cellTerritory, int32_t territory) {
    return territory <= 0 || cellTerritory == uint32_t(territory);
}

// Calls f for each company the release names: one live company, or every roster company for an id of 0
// or less.
template <typename F> void forCompanies(int32_t companyId, F f) {
    if (companyId > 0) {
        if (isLiveRecord(g_companyTable, uint32_t(companyId))) f(getCompany(uint32_t(companyId)));
        return;
    }
    // The ids are gathered before f runs, so changes made by f cannot disturb the walk through the
    // roster; each id is checked again just before use.
    std::vector<uint32_t> ids;
    for (int32_t n = 0; n < getCompanyCount(); ++n)
        if (const Company* c = getRosterCompany(n)) ids.push_back(c->id);
    for (uint32_t id : ids)
        if (isLiveRecord(g_companyTable, id)) f(getCompany(id));
}

// The trains of a company, collected before any is deleted, from the end of the table.
std::vector<uint32_t> trainsOf(uint32_t company, int32_t territory) {
    std::vector<uint32_t> ids;
    if (!g_trainTable) return ids;
    for (uint32_t id = g_trainTable->lastId(); id != 0; id = g_trainTable->prevId(id)) {
        const Train* t = getTrain(id);
        if (uint32_t(t->owner) != company) continue;
        // With a territory given, a train belongs to it by the cell under its first unit, so
        // trains off the map are passed over. With 0 they are included.
        if (territory > 0) {
            if (!t->onMap || !isLiveRecord(g_trainUnitTable, t->firstUnit)) continue;
            const TrainUnit* unit = getTrainCar(t->firstUnit);
            const MapCell* cell = cellAtChecked(unit->x, unit->y);
            if (!cell || cell->territory != uint32_t(territory)) continue;
        }
        ids.push_back(id);
    }
    return ids;
}

// A station or train given to another owner (0: none) leaves the lists of the company that had it and
// joins those of the one that has it now.
void handStation(uint32_t id, uint32_t owner) {
    getStation(id)->owner = owner;
    markRecord(RecordKind::Station, id);
}
// Like handStation, this leaves the companies' counts alone; absorbCompany raises trainCount and
// stationCount itself.
void handTrain(uint32_t id, uint32_t owner) {
    getTrain(id)->owner = int32_t(owner);
    markRecord(RecordKind::Train, id);
}

// Ids are collected first because demolishing a building may change the station table during the
// walk. With demolish set, a station whose building is not live is still handed to no owner
// instead.
void releaseStations(Company* company, int32_t territory, int32_t demolish) {
    if (!g_stationTable) return;
    std::vector<uint32_t> ids;
    for (uint32_t id = g_stationTable->firstId(); id != 0; id = g_stationTable->nextId(id))
        if (const Station* s = getStation(id);
            s->owner == company->id && inTerritory(s->territory, territory))
            ids.push_back(id);
    for (uint32_t id : ids) {
        if (!isLiveRecord(g_stationTable, id)) continue;
        const uint32_t building = getStation(id)->building;
        if (demolish && isLiveRecord(g_buildingTable, building)) {
            Building::demolish(getBuilding(building), 0);
            continue;
        }
        handStation(id, 0);
        if (isLiveRecord(g_buildingTable, building)) getBuilding(building)->owner = 0;
    }
}

// Ownership just lapses here: nothing is paid or booked, unlike a sale through
// executeIndustryTrade.
void releaseIndustries(Company* company, int32_t territory) {
    if (!g_buildingTable) return;
    for (uint32_t id = g_buildingTable->firstId(); id != 0; id = g_buildingTable->nextId(id)) {
        Building* b = getBuilding(id);
        if (b->kind != 0 && b->owner == company->id &&
            inTerritory(uint32_t(int32_t(b->territory)), territory))
            b->owner = 0;
    }
}

} // namespace

void Company::closeYear(Company* company) {
    if (!company->active || g_mapEditorMode) return;
    markRecord(RecordKind::CompanyFigures, company->id);
    const int32_t age = companyAge(company);
    const bool foundedThisYear = company->foundingYear >= year();

    // 1-3: the year's score from the change of price and of earnings per share.
    const double p = statistic(company, 0);
    // A company founded this year has no earlier row, so its founding price is the base. The floor
    // of 0.01 keeps the ratio finite.
    const double q = std::max(
        foundedThisYear ? double(company->foundingSharePrice) : company->statisticsHistory[0][0], 0.01);
    const float x = yearEndChange(p, q);
    double e = statistic(company, 3);
    double f = foundedThisYear ? 1.0 : company->statisticsHistory[0][3];
    // Zero is nudged to 0.01 on both sides, so each pair of earnings falls into one of the four
    // sign cases below.
    if (e == 0.0) e = 0.01;
    if (f == 0.0) f = 0.01;
    // Growth is taken so that better earnings come out positive whatever the signs: from 1 to 3,
    // from -1 to 3 and from -3 to -1 each give 0.5. Falling from profit to loss is a flat -1.
    double g = 0.0;
    if (e > 0.0 && f > 0.0)
        g = e / (f + 1.0) - 1.0;
    else if (e > 0.0 && f < 0.0)
        g = e / (1.0 - f) - 1.0;
    else if (e < 0.0 && f < 0.0)
        g = f / (e - 1.0) - 1.0;
    else if (e < 0.0 && f > 0.0)
        g = -1.0;
    // Halved after compression, so earnings can contribute -1 to 1 while the price change spans -2
    // to 2.
    const double gain = compressed(g) * 0.5;
    const double s = yearScore(x, gain, p);

    // 4: the chairman's rating and his reputation.
    const double w = age < 3 ? (age * 0.15 + 0.5) * 0.45 : 0.45;
    // The weight of the new score grows with the company's age: 0.225, 0.2925, 0.36, then 0.45
    // from the third year on. At full weight a rating of 40 and a score of 20 give 31.
    company->chairmanRating = clampedInt((1.0 - w) * company->chairmanRating + w * s, INT32_MIN, INT32_MAX);
    Player* chairman = isLiveRecord(g_playerTable, company->controllingPlayer)
                           ? getPlayer(company->controllingPlayer)
                           : nullptr;
    // The player's own reputation takes the full 0.45 at once, however young the company is.
    if (chairman)
        chairman->reputation = clampedInt(0.55 * chairman->reputation + 0.45 * s, INT32_MIN, INT32_MAX);

    // 5, 6: salary and bonus.
    company->chairmanSalary =
        reviewedChairmanSalary(company->chairmanSalary, company->chairmanRating,
                               currentYearLine(company, kRevenueCode), difficultyLevel());
    // At least two years must lie between bonuses. The random draw comes last, so it is made only
    // if the other two conditions hold; with 20 as its lowest value, a rating of 20 or less earns
    // nothing.
    if (year() - int32_t(company->lastBonusYear) >= 2 && chairman &&
        randomRange(20, 110) < company->chairmanRating) {
        // The upper limit leaves room for the 1000 added afterwards. At ordinary salaries the
        // floor decides: 50000 at a rating of 40 gives 20 + 1000, which is raised to 5000.
        const int32_t bonus = std::max<int32_t>(
            5000, clampedInt(double(company->chairmanSalary) * company->chairmanRating / 100000.0, INT32_MIN,
                             INT32_MAX - 1000) +
                      1000);
        company->lastBonusYear = uint16_t(year());
        Player::addCash(chairman, bonus);
        bookIncome(company, kSalariesLine, -double(bonus));
        company->chairmanBonus = bonus;
    } else {
        company->chairmanBonus = 0;
    }

    reviewGoodwill(company);
    sharePrice(company, 0, 1);
    reviewRevenueFactor(company, age);
    if (year() % 2 != 0) drawManagerCandidates(company);

    // Everything above applies to each active company; the vote and the failure test are left out
    // in a sandbox game or when the scenario rule is off.
    if (g_sandboxMode || !scenarioRule(kYearEndWarningsRule)) return;
    // The vote comes first. A local chairman voted out here no longer has the company, so
    // reviewFailure does not send him its warning.
    reviewChairmanVote(company);
    reviewFailure(company);
}

void Company::openYear(Company* company) {
    if (!company->active || g_mapEditorMode) return;
    markRecord(RecordKind::CompanyFigures, company->id);
    // Statistics are stored while the closed year's ledger and counters are still in place, before
    // the resets below.
    shiftHistory(company, offsetof(Company, statisticsHistory), sizeof company->statisticsHistory[0]);
    for (int32_t i = 0; i < kCompanyStatistics; ++i)
        company->statisticsHistory[0][i] = statistic(company, i);
    for (CompanyTerritoryBlock& block : company->territories) {
        block.loadsInThisYear = block.loadsOutThisYear = 0;
        std::memset(block.loadsInByCargoThisYear, 0, sizeof block.loadsInByCargoThisYear);
        std::memset(block.loadsOutByCargoThisYear, 0, sizeof block.loadsOutByCargoThisYear);
    }
    uint8_t* bytes = reinterpret_cast<uint8_t*>(company);
    shiftHistory(company, offsetof(Company, ledgerHistory), sizeof company->ledger);
    // The ledger is copied into row 0 and then zeroed for the new year. The balance further down
    // is copied but not cleared, because holdings and debts carry over.
    std::memcpy(bytes + offsetof(Company, ledgerHistory), bytes + offsetof(Company, ledger),
                sizeof company->ledger);
    std::memset(bytes + offsetof(Company, ledger), 0, sizeof company->ledger);
    shiftHistory(company, offsetof(Company, balanceHistory), sizeof company->balance);
    std::memcpy(bytes + offsetof(Company, balanceHistory), bytes + offsetof(Company, balance),
                sizeof company->balance);
    company->dividendsPaidThisYear = 0.0f;
    company->loadsThisYear = company->carDistanceThisYear = company->carDistanceSpeedThisYear = 0;

    // Overhead from the revenue of the years that count.
    int32_t years = 1;
    double sum = 0.0;
    if (year() - 1 >= company->foundingYear) {
        ++years;
        sum += revenueOfRow(company, 0);
    }
    if (year() - 2 >= company->foundingYear) {
        ++years;
        sum += revenueOfRow(company, 1);
    }
    // The limits keep the value well inside 64 bits before the cast.
    const int64_t average = int64_t(std::clamp(std::trunc(sum), -9.0e15, 9.0e15)) / years;
    // The rate rises with the square root of revenue, and each bend above 10, 15 and 20 halves
    // what lies beyond it. An average of 40 million gives 20, bent to 15, and so an overhead of 15
    // % or 6 million.
    double f = std::sqrt(double(std::max<int64_t>(1, average / 100000)));
    if (f > 10.0) f = (f - 10.0) * 0.5 + 10.0;
    if (f > 15.0) f = (f - 15.0) * 0.5 + 15.0;
    if (f > 20.0) f = (f - 20.0) * 0.5 + 20.0;
    // The minimum of 1000 also covers a first year without any past revenue.
    company->overhead = std::max(1000, clampedInt(f * double(average) * 0.01, INT32_MIN, INT32_MAX));

    // Both run after the old year's rows are stored, so what they change belongs to the new year.
    repayMaturedBonds(company);
    splitStock(company);
}

// A price going from 20 to 30 gives 0.5; from 20 to 80 the raw change of 3 is compressed to about
// 1.73.
float yearEndChange(double p, double q) {
    return compressed(p / std::max(q, 0.01) - 1.0);
}

double yearScore(double x, double gain, double price) {
    // The better of the two changes weighs 6 and the worse 4, whichever it is. With both at 0.5
    // the sum is 25, its root times 7.07 is 35.35, and the final factor makes 63.6.
    const double hi = std::max(gain, x), lo = std::min(gain, x);
    double s = (6.0 * hi + 4.0 * lo) * 5.0;
    // The root is taken of the magnitude and the sign put back, since a negative argument would
    // give NaN.
    s = s > 0.0 ? std::sqrt(s) * 7.07 : s < 0.0 ? -(std::sqrt(-s) * 7.07) : 0.0;
    s *= 1.8;
    // A good score counts less at a low price: at 5 it is halved. Negative scores are not softened
    // this way.
    if (price >= 0.5 && price < 10.0 && s > 0.0) s *= price * 0.1;
    return s;
}

int32_t reviewedChairmanSalary(int32_t salary, int32_t rating, double revenue, int32_t level) {
    // Example at level 2: revenue of 1 million and a rating of 40 give 1200 * 80 * 0.3 = 28800.
    // Blended with an old salary of 20000 that is 10080 + 13000 = 23080, rounded to 23000.
    const double v = std::trunc((std::sqrt(std::max(revenue, 0.0)) + 200.0) * (rating + 40.0) * 3.0 * 0.1);
    double old = salary;
    // The easier levels inflate the old salary before blending, so pay climbs faster there.
    if (level == 0) old = std::trunc(old * 1.5);
    if (level == 1) old = std::trunc(old * 1.25);
    const double blended = std::trunc(0.35 * v + 0.65 * old);
    return std::max(1000, clampedInt(1000.0 * std::trunc((blended + 500.0) / 1000.0), INT32_MIN, INT32_MAX));
}

// Everything the other company owns changes hands first, its shareholders are paid out, and only
// then is the emptied company dissolved. An id that is dead, inactive or the buyer's own does
// nothing.
void Company::absorbCompany(Company* company, uint32_t otherId, int32_t pricePerShare) {
    if (otherId == company->id || !isLiveRecord(g_companyTable, otherId)) return;
    Company* other = getCompany(otherId);
    if (!other->active) return;
    const std::string text = formatMessage(getText(kMergerText), company->name, other->name);
    addNewsItem(getText(kMergerHeadline), text.c_str(), int32_t(company->id));
    holdView();
    // Track pieces hold their owner in a single byte, hence the narrowed ids.
    const uint8_t ownerByte = uint8_t(otherId), newOwner = uint8_t(company->id);
    if (g_trackPieceTable)
        for (uint32_t id = 1; id < g_trackPieceTable->capacity; ++id)
            if (isLiveRecord(g_trackPieceTable, id) && getTrackPiece(id)->owner == ownerByte)
                getTrackPiece(id)->owner = newOwner;
    for (uint32_t id : trainsOf(otherId, 0)) {
        handTrain(id, company->id);
        ++company->trainCount;
    }
    // Covers all of the buyer's trains, not just the new ones. At this point trains and track have
    // changed hands and the stations follow next.
    if (g_trainTable)
        for (uint32_t id = g_trainTable->firstId(); id != 0; id = g_trainTable->nextId(id))
            if (uint32_t(getTrain(id)->owner) == company->id) Train::validateRoute(getTrain(id));
    if (g_stationTable) {
        const bool skipRemoved = getSessionMinimumVersion() >= kSkipRemovedStationsFrom;
        for (uint32_t id = g_stationTable->firstId(); id != 0; id = g_stationTable->nextId(id)) {
            const Station* s = getStation(id);
            if (s->owner != otherId || (skipRemoved && s->deleted)) continue;
            handStation(id, company->id);
            ++company->stationCount;
        }
    }
    const int32_t slot = activeSlot(other);
    if (slot >= 0 && slot < kRosterSize && g_playerTable)
        for (uint32_t id = g_playerTable->firstId(); id != 0; id = g_playerTable->nextId(id)) {
            Player* p = getPlayer(id);
            if (!p->active || p->holdings[slot] == 0) continue;
            // Each player is paid for his shares, and the amount saturates instead of overflowing.
            // The holding is then cleared.
            Player::addCash(p, saturatingToInt32(double(p->holdings[slot]) * pricePerShare));
            p->holdings[slot] = 0;
        }
    // The buyer pays for all outstanding shares, not only those of players: with 1000 shares at 50
    // and 400 held by players, they receive 20000 while 50000 leaves the cash.
    moveCash(company, kCashItem, -double(other->sharesOutstanding) * pricePerShare);
    for (int32_t b = 0; b < std::clamp(int32_t{other->bondCount}, 0, kCompanyBonds); ++b) {
        // Bonds are taken over until the buyer's own list is full, which keeps the write inside
        // the array.
        if (company->bondCount >= kCompanyBonds) break;
        company->bonds[company->bondCount] = other->bonds[b];
        company->bondCount = company->bondCount + 1;
    }
    if (g_buildingTable)
        for (uint32_t id = g_buildingTable->firstId(); id != 0; id = g_buildingTable->nextId(id))
            if (Building* b = getBuilding(id); b->kind != 0 && b->owner == otherId)
                b->owner = uint16_t(company->id);
    for (int32_t i = 0; i < kBalanceItems; ++i)
        company->balance[i] = company->balance[i] + other->balance[i];
    // The balance has just changed, so the cache time is reset before the share price is quoted.
    company->valueCacheTime = 0;
    company->trackCells += other->trackCells;
    company->singleTrackCells += other->singleTrackCells;
    company->doubleTrackCells += other->doubleTrackCells;
    company->electricTrackCells += other->electricTrackCells;
    // Must follow all the transfers above: dissolve deletes the trains and releases the track,
    // stations and industries still in the other company's name.
    dissolve(other, 0);
    quoteSharePrice(company, 0);
    markRecord(RecordKind::Companies, 0);
    redrawTrackOfNewOwner(); // the track taken over is drawn as this company's
    releaseView();
}

void Company::dissolve(Company* company, int32_t demolish) {
    holdView();
    deleteTrains(company, 0);
    releaseIndustries(company, 0);
    releaseStations(company, 0, demolish);
    releaseTrack(company, 0, demolish);
    // Read before removeRosterCompany takes the company out of the roster.
    const int32_t slot = activeSlot(company);
    if (slot >= 0 && slot < kRosterSize && g_playerTable)
        for (uint32_t id = g_playerTable->firstId(); id != 0; id = g_playerTable->nextId(id)) {
            Player* p = getPlayer(id);
            // Holdings are indexed by roster slot, so the columns above the vanished one slide
            // down: if slot 3 goes, slot 4 becomes 3. Every player is shifted, active or not, or
            // his shares would point at the wrong companies.
            std::memmove(&p->holdings[slot], &p->holdings[slot + 1],
                         sizeof(int32_t) * (kRosterSize - 1 - slot));
            p->holdings[kRosterSize - 1] = 0;
        }
    // The manager is freed only if the table still names this company as his owner.
    if (company->manager >= 0 && company->manager < kManagerRows &&
        g_gameState.managerOwners[company->manager] == uint8_t(std::min<uint32_t>(+company->id, 255)))
        g_gameState.managerOwners[company->manager] = 0;
    company->manager = -1;
    // The link is cut directly and not through setControllingPlayer, so the chairman takes no
    // tenure penalty here.
    if (isLiveRecord(g_playerTable, company->controllingPlayer)) {
        Player* chairman = getPlayer(company->controllingPlayer);
        if (chairman->company == company->id) {
            chairman->company = 0;
            if (g_localPlayerId > 0 && chairman->id == uint32_t(g_localPlayerId)) setCurrentCompany(0);
        }
    }
    company->active = 0;
    removeRosterCompany(company->id);
    markRecord(RecordKind::Companies, 0);
    markRecord(RecordKind::DissolvedCompany, company->id);
    releaseView();
}

// Unlike dissolve, this has no steps of its own for trains, track or holdings; it takes the
// company off the roster and closes the local view of it.
void Company::detachFromGame(Company* company) {
    holdView();
    if (company->active) removeRosterCompany(company->id);
    if (g_currentCompanyId > 0 && uint32_t(g_currentCompanyId) == company->id) setCurrentCompany(0);
    companyLeftGame(company->id);
    markRecord(RecordKind::Companies, 0);
    releaseView();
}

void Company::releaseTrack(Company* company, int32_t territory, int32_t demolish) {
    const uint8_t owner = uint8_t(company->id);
    bool removed = false;
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x) {
            MapCell* cell = cellAt(x, y);
            if (!cell || cell->trackPiece == 0 || !isLiveRecord(g_trackPieceTable, cell->trackPiece))
                continue;
            TrackPiece* piece = getTrackPiece(cell->trackPiece);
            if (piece->owner != owner || !inTerritory(cell->territory, territory)) continue;
            if (!demolish) {
                piece->owner = 0;
                continue;
            }
            // Trains holding a reservation on the piece are deleted before the track under them
            // goes, whoever owns them. They are listed first because deleting a train can change
            // the chain being walked, and each is checked again since one may appear twice. The
            // list is capped at 64.
            std::vector<uint32_t> holders;
            for (uint16_t r = piece->reservations; r != 0 && isLiveRecord(g_trackReservationTable, r);
                 r = getTrackReservation(r)->next)
                if (holders.size() < 64) holders.push_back(getTrackReservation(r)->train);
            for (uint32_t t : holders)
                if (isLiveRecord(g_trainTable, t)) deleteTrain(t);
            MapCell::setTrackMask(cell, 0, 0, true);
            removed = true;
        }
    // Redrawing is done once, after the whole map has been walked. For territory 0 without
    // demolition nothing is redrawn here; absorbCompany does that itself after dissolve.
    if (removed)
        rebuildTrackGraphics();
    else if (territory != 0)
        redrawTrackOfNewOwner(); // a seizure's released track is drawn as no longer this company's
}

void Company::deleteTrains(Company* company, int32_t territory) {
    for (uint32_t id : trainsOf(company->id, territory))
        if (isLiveRecord(g_trainTable, id)) deleteTrain(id);
}

// The leading :: selects the file's own function; without it the name would resolve to this member
// and call itself without end.
void Company::releaseIndustries(Company* company, int32_t territory) {
    ::releaseIndustries(company, territory);
}

// A company id of 0 or less covers the whole roster, and territory 0 the whole map. The screen is
// marked once, after all companies are done.
void releaseCompanyTrack(int32_t companyId, uint32_t territory, int32_t demolish) {
    forCompanies(companyId, [&](Company* c) { Company::releaseTrack(c, int32_t(territory), demolish); });
    markWholeScreen();
}
void deleteCompanyTrains(int32_t companyId, uint32_t territory) {
    forCompanies(companyId, [&](Company* c) { Company::deleteTrains(c, int32_t(territory)); });
    markWholeScreen();
}
void releaseCompanyStations(int32_t companyId, int32_t territory, int32_t demolish) {
    forCompanies(companyId, [&](Company* c) { releaseStations(c, territory, demolish); });
    markWholeScreen();
}
void releaseCompanyIndustries(int32_t companyId, int32_t territory) {
    forCompanies(companyId, [&](Company* c) { releaseIndustries(c, territory); });
    markWholeScreen();
}

// A return of 1 means the command was posted, not that the industry is bought. If both conditions
// fail, the message about the missing right is the one shown, and only the local company sees it.
uint32_t Company::requestBuyIndustry(Company* company, uint32_t building) {
    if (!isLiveRecord(g_buildingTable, building)) return 0;
    const Building* b = getBuilding(building);
    const int32_t price = Building::price(b, company->id);
    const uint32_t t = uint32_t(uint8_t(b->territory));
    const bool right = t < uint32_t(kMaxTerritories) && (company->territories[t].access & kBuyBuildingsRight);
    const bool cash = balanceItem(company, kCashItem) >= price;
    if (!right || !cash) {
        if (isLocalCompany(company))
            showMessageBox(getText(right ? kNoIndustryCashText : kNoIndustryRightText), 0);
        return 0;
    }
    submitIndustryTrade(company->id, building, 1);
    return 1;
}

// Posts without any check; executeIndustryTrade drops the trade if the company is not the owner.
uint32_t Company::requestSellIndustry(Company* company, uint32_t building) {
    submitIndustryTrade(company->id, building, 0);
    return 1;
}

// Tests the building and its owner anew, because both may have changed since the request, and
// works out the price again at this moment.
void Company::executeIndustryTrade(Company* company, uint32_t building, int32_t buy) {
    if (!isLiveRecord(g_buildingTable, building)) return;
    Building* b = getBuilding(building);
    if (b->kind == 0) return;
    if (buy) {
        if (b->owner != 0) return;
        const int32_t price = Building::price(b, company->id);
        moveCash(company, kIndustriesItem, price); // out of the cash
        // Stores the price paid, which is what a later sale hands back.
        b->value = uint32_t(std::max(price, 0));
        b->owner = uint16_t(company->id);
    } else {
        if (b->owner != company->id) return;
        // Converted to double before the minus sign, as negating the unsigned value would wrap. A
        // stored value of 100000 returns to cash in full, and half of it, 50000, is then booked as
        // a charge on the industry line.
        const double stored = b->value;
        moveCash(company, kIndustriesItem, -stored); // back into the cash
        bookIncome(company, kIndustryLine, -double(int64_t(b->value) / 2));
        b->owner = 0;
    }
    markCells(b->box[0] - 2, b->box[1] - 2, b->box[2] + 2, b->box[3] + 2);
}

// Returns the name's length plus one, so 1 stands for an empty name, as when either city is not
// live.
uint32_t makeNameFromTwoCities(std::string& name, uint32_t cityA, uint32_t cityB) {
    name.clear();
    if (!isLiveRecord(g_cityTable, cityA) || !isLiveRecord(g_cityTable, cityB)) return 1;
    const City* a = getCity(cityA);
    const City* b = getCity(cityB);
    auto weight = [](const City* c) { return double(c->growthFactor) + 500.0 * c->size; };
    // The weightier city comes first and alone supplies the name in all the one-city forms below.
    if (weight(b) > weight(a)) std::swap(a, b);
    const std::string nameA = cityName(a), nameB = cityName(b);
    if (randomRange(0, 100) >= 35) {
        name = formatMessage("%1 & %2", nameA.c_str(), nameB.c_str());
        // A pair that is too long is dropped, and the naming goes on as if it had not been drawn.
        if (name.size() > kCompanyNameChars) name.clear();
    }
    if (name.empty()) {
        // The direction to the second city is nudged by a tenth of the first city's offset from
        // the map's centre. On a map 200 wide, cities at x 150 and 160 give 10 + 5 = 15, enough
        // for the eastern name if dy is smaller. An east-west offset under 11 gives no direction,
        // and the general names below take over.
        const int32_t dx = (b->x - a->x) + int32_t(std::trunc((a->x - g_mapWidth / 2) / 10.0));
        const int32_t dy = (b->y - a->y) + int32_t(std::trunc((a->y - g_mapHeight / 2) / 10.0));
        int32_t text = 0;
        if (std::abs(dx) <= std::abs(dy))
            text = dy >= 1 ? kSouthNameText : kNorthNameText;
        else if (std::abs(dx) >= 11)
            text = dx >= 1 ? kEastNameText : kWestNameText;
        if (text) name = formatMessage(getText(text), nameA.c_str());
    }
    if (name.size() < 2 || name.size() > kCompanyNameChars)
        name = formatMessage(getText(randomRange(0, 100) < 40 ? kRailroadNameText : kLinesNameText),
                             nameA.c_str());
    // The last form is not checked against the limit when it is built, so it is cut to fit here.
    if (name.size() > kCompanyNameChars) name.resize(kCompanyNameChars);
    return uint32_t(name.size() + 1);
}
