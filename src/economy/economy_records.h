// The economy's records with their operations: the world lays out their data (world/records/economy.h);
// the operations below are the economy's own. Each adds functions only, never data, so a record is read
// and written as the world's bytes.
#pragma once
#include <cstdint>

#include "world/event_records.h"
#include "world/records/economy.h"
#include "world/world_tables.h"

#include <span>
#include <string>
#include <type_traits>

struct BuyTerritoryRightsCommand;

struct Company : CompanyRecord {
    // Money moves only through these three (company_books.cpp).
    static void moveCash(Company* company, BalanceItem item, double amount);
    static void bookIncome(Company* company, LedgerLine line, double amount);
    static void bookToAccount(Company* company, BalanceItem item, double amount, LedgerLine line);

    // Readers. Line codes: 0..12 a line, 13 net income, 14 revenue, above 14 expenses; year 9001 is
    // the lifetime ledger. Balance codes: 0..7 an item, 8 total assets, above 8 the book value.
    static double balanceItem(const Company* company, int32_t item);
    static double balanceItemForYear(const Company* company, uint32_t year, int32_t item);
    static double currentYearLine(const Company* company, int32_t line);
    static double lifetimeLine(const Company* company, int32_t line);
    static double pastYearLine(const Company* company, uint32_t row, int32_t line);
    static double ledgerLineForYear(const Company* company, uint32_t year, int32_t line);
    static double sumLifetimeLines(const Company* company, uint32_t first, int32_t last);
    static double sumCurrentLines(const Company* company, uint32_t first, int32_t last);
    static double sumPastLines(const Company* company, uint32_t row, int32_t first, int32_t last);
    static double annualisedLine(const Company* company, int32_t line);
    static double statistic(const Company* company, int32_t index);
    static double statisticForYear(const Company* company, uint32_t year, int32_t index);
    static void formatStatistic(const Company* company, std::string& text, uint32_t year, int32_t index);
    static uint32_t chairmanRatingLevel(const Company* company);
    static int32_t historyRow(uint32_t year);
    static void monthlyUpdate(Company* company);
    static double maxDividendPerShare(const Company* company);
    static int32_t activeSlot(const Company* company);

    // Value, price and credit (share_price.cpp). The plain forms belong to synchronised code (commands,
    // clock passes, the computer turn) and keep the value cache, the fundamental value and, when
    // committing, the pressure and the price; the quote forms compute the same figures and store
    // nothing, for windows.
    static double valuePerShare(Company* company);
    static double quoteValuePerShare(const Company* company);
    static double sharePrice(Company* company, int32_t traded, int32_t commit);
    static double quoteSharePrice(const Company* company, int32_t traded);
    static float storedSharePrice(const Company* company);
    static float lastMonthSharePrice(const Company* company);
    static double creditRating(const Company* company, int32_t extraDebt);
    static double newBondRate(const Company* company, int32_t amount);
    static double cashInterestRate(const Company* company);
    static double averageBondRate(const Company* company);

    // Shares, bonds and dividends, and who holds the shares (economy/bonds_stock.cpp).
    static void issueShares(Company* company, int32_t count, int32_t useGivenPrice, int32_t price);
    static void buyBackShares(Company* company, int32_t count);
    static int32_t issueBond(Company* company, int32_t principal, int32_t term, int32_t chargeFee);
    static void repayBond(Company* company, int32_t index, int32_t chargeFee);
    static void declareBankruptcy(Company* company);
    static int32_t highestRateBond(const Company* company);
    static void setDividendPerShare(Company* company, float value);
    static int32_t publicShares(const Company* company);
    static int32_t freeShares(const Company* company, int32_t quarter);
    static int32_t humanHeldShares(const Company* company);
    static int32_t unheldShares(const Company* company);
    static int32_t shareholderCount(const Company* company, int32_t withShorts);
    static int32_t nthLargestShareholder(const Company* company, int32_t n, int32_t withShorts);
    static bool isHumanControlled(const Company* company);
    // Year-end steps of openYear, before the year number changes.
    static void repayMaturedBonds(Company* company);
    static void splitStock(Company* company);

    // Managers (economy/managers.cpp).
    // A manager index suited to the company (start -1: a random start), -1 when none can be accepted.
    static int32_t pickManagerCandidate(Company* company, int32_t start);
    static void hireManager(Company* company, int32_t manager, int32_t pay);
    static void applyManagerEffects(Company* company, int32_t manager, int32_t remove);

    // Founding and the walks over a company's trains and stations (economy/founding.cpp).
    static void init(Company* company, uint32_t id, int32_t player, int32_t logo, const char* name,
                     int32_t startMoney);
    static uint32_t initDates(Company* company);
    static int32_t nextTrain(const Company* company, uint32_t train);
    static int32_t prevTrain(const Company* company, uint32_t train);
    static int32_t nthStation(const Company* company, int32_t n);
    static int32_t nextStation(const Company* company, uint32_t station);
    static int32_t prevStation(const Company* company, uint32_t station);
    static int32_t nthStationOfGroup(const Company* company, int32_t n);
    static double averageBondYearsToMaturity(const Company* company);

    // Chairmen and the year end (economy/year_end.cpp).
    static void setControllingPlayer(Company* company, uint32_t player);
    // Only when the player is the sitting chairman.
    static void dropControllingPlayer(Company* company, uint32_t player);
    static void takeOverByPlayer(Company* company, uint32_t player);
    // The yearly review, then the closing of the books.
    static void closeYear(Company* company);
    static void openYear(Company* company);
    static void absorbCompany(Company* company, uint32_t otherId, int32_t pricePerShare);
    static void dissolve(Company* company, int32_t demolish);
    static void detachFromGame(Company* company);
    // Territory 0 is everywhere.
    static void releaseTrack(Company* company, int32_t territory, int32_t demolish);
    static void deleteTrains(Company* company, int32_t territory);
    static void releaseIndustries(Company* company, int32_t territory);
    // 1 when the command was sent.
    static uint32_t requestBuyIndustry(Company* company, uint32_t building);
    static uint32_t requestSellIndustry(Company* company, uint32_t building);
    static void executeIndustryTrade(Company* company, uint32_t building, int32_t buy);

    // Territory rights and goodwill (economy/territory_rights.cpp).
    static void initTerritoryAccess(Company* company);
    static void updateAccessEverywhere(Company* company);
    static void recordLoadsHauled(Company* company, int32_t loads, int32_t carDistance, int32_t speed,
                                  uint32_t origin, uint32_t destination, std::span<const uint8_t> cargo);
    // 0 to 10000; territory 0 the company-wide figure.
    static int32_t territoryGoodwill(const Company* company, uint32_t territory);
    static int32_t requestBuyTerritoryRights(Company* company, uint32_t territory, uint32_t right);
    static void grantTerritoryRightsDirect(Company* company, uint32_t territory, int32_t mask, int32_t price);
    // The apply side of command 42 (economy_commands.cpp): the right or bundle the record names, if the
    // territory sells it and the company lacks it, at the price worked out again here.
    static void grantTerritoryRights(const BuyTerritoryRightsCommand& command);
    static void describeTerritoryAccess(const Company* company, uint32_t otherId, std::string& text);
};

struct Player : PlayerRecord {
    // Creation, retirement, trades and the chairman's own money (economy/players.cpp).
    static void init(Player* player, uint32_t id, int32_t portrait, const char* name, const char* biography,
                     int32_t profile);
    static void remove(Player* player);
    // cash += amount: the one way a chairman's own money moves.
    static void addCash(Player* player, int32_t amount);
    static double portfolioValue(const Player* player, int32_t atStoredPrice);
    static double netWorth(const Player* player);
    static double marginCollateral(const Player* player);
    static double yearlyWorth(const Player* player, uint32_t year, int32_t kind);
    static int32_t holdingCount(const Player* player, int32_t withShorts);
    static int32_t nthLargestHolding(const Player* player, int32_t n, int32_t withShorts);
    static bool ownsAllSharesOf(const Player* player, const Company* company);
    static double chairmanRating(const Player* player);
    static int32_t tenurePenalty(const Player* player);
    static int32_t indexOf(const Player* player);
    static int32_t canBuyShares(Player* player, int32_t slot, int32_t allowMargin, int32_t count);
    static int32_t canSellShares(Player* player, int32_t slot, int32_t allowShort, int32_t flag,
                                 int32_t count);
    static int32_t largestAllowedTrade(Player* player, int32_t slot, int32_t buying);
    static void buyShares(Player* player, int32_t slot, int32_t count, int32_t allowMargin, int32_t force);
    static void sellShares(Player* player, int32_t slot, int32_t count, int32_t allowShort);
    static void payMonthlyInterest(Player* player);
    static void yearEndHook(Player* player);
    static void closeYear(Player* player);
    // True when it sold or covered anything.
    static bool checkMarginCall(Player* player);
    static void scheduleNextAction(Player* player);
    static void resetForNewDate(Player* player);
    // The computer chairman's monthly turn: founding a company or staying an investor, then investing
    // (economy/players_ai.cpp). aiInvest is true when it traded.
    static void runAi(Player* player);
    static bool aiInvest(Player* player);
};

struct EventRecord : ScenarioEventRecord {
    // (economy/event_effects.cpp) compile tokenises the condition (newText replaces it when given),
    // sets the scope switches from the words and test-evaluates without applying, leaving the game's
    // random stream as it was. evaluate runs the event over its loops; result is the last condition
    // value; with apply clear nothing in the world changes. Both: false with the error text in message.
    static bool compile(EventRecord* event, EventTexts* texts, const char* newText, std::string& message);
    static bool evaluate(EventRecord* event, EventTexts* texts, int32_t& result, std::string& message,
                         bool apply);
};

struct ShareholderVote : ShareholderVoteRecord {
    // The ballot's life (economy/shareholder_vote.cpp): the apply sides of commands 36 and 37.
    static void open(uint32_t company, uint32_t proposer);
    static void castVote(uint32_t ballot, uint32_t player, uint8_t yes);
    static uint32_t create(uint32_t company, uint32_t proposer);
    static void evaluate(uint32_t ballot);
};

static_assert(sizeof(Company) == sizeof(CompanyRecord) && std::is_standard_layout_v<Company>);
static_assert(sizeof(Player) == sizeof(PlayerRecord) && std::is_standard_layout_v<Player>);
static_assert(sizeof(EventRecord) == sizeof(ScenarioEventRecord) && std::is_standard_layout_v<EventRecord>);
static_assert(sizeof(ShareholderVote) == sizeof(ShareholderVoteRecord) &&
              std::is_standard_layout_v<ShareholderVote>);

// The world's accessors typed as the economy's records.
inline Player* getPlayer(uint32_t id) {
    return static_cast<Player*>(getPlayerRecord(id));
}
inline Company* getCompany(uint32_t id) {
    return static_cast<Company*>(getCompanyRecord(id));
}
inline EventRecord* getEvent(uint32_t id) {
    return static_cast<EventRecord*>(getScenarioEventRecord(id));
}
inline ShareholderVote* getShareholderVote(uint32_t id) {
    return static_cast<ShareholderVote*>(getShareholderVoteRecord(id));
}
inline Player* getNthPlayer(int32_t n) {
    return static_cast<Player*>(getNthPlayerRecord(n));
}
inline Company* getNthCompany(int32_t n) {
    return static_cast<Company*>(getNthCompanyRecord(n));
}
inline EventRecord* getNthEvent(int32_t n) {
    return static_cast<EventRecord*>(getNthScenarioEventRecord(n));
}
inline ShareholderVote* getNthShareholderVote(int32_t n) {
    return static_cast<ShareholderVote*>(getNthShareholderVoteRecord(n));
}
inline Player* getLocalPlayer() {
    return static_cast<Player*>(getLocalPlayerRecord());
}
inline Company* getCurrentCompany() {
    return static_cast<Company*>(getCurrentCompanyRecord());
}
inline Company* getShownCompany() {
    return static_cast<Company*>(getShownCompanyRecord());
}
inline Player* getShownPlayer() {
    return static_cast<Player*>(getShownPlayerRecord());
}
inline Company* getRosterCompany(int32_t n) {
    return static_cast<Company*>(getRosterCompanyRecord(n));
}
inline Player* getRosterPlayer(int32_t n) {
    return static_cast<Player*>(getRosterPlayerRecord(n));
}
inline Player* getNthRetiredPlayer(int32_t n) {
    return static_cast<Player*>(getNthRetiredPlayerRecord(n));
}
