// Records of the economy: companies, players, news, scenario events, proposals and votes.
// The company is laid out whole; elsewhere only the fields in use are named, the rest stay raw bytes until
// their owners lay them out.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/game_date.h"
#include "world/records/effects.h"

#include <span>
#include <string>

struct BuyTerritoryRightsCommand;

#pragma pack(push, 1)
// A company's standing in one territory: its rights (1 run trains, 2 lay track, 4 buy buildings, 8 build
// stations), its goodwill base and the loads it hauled there. The counters wrap at 16 bits.
struct CompanyTerritoryBlock {
    uint8_t access;
    int16_t goodwillBase;
    uint16_t trackCells;
    uint16_t loadsInThisYear;
    uint16_t loadsIn;       // since the block was set up
    uint16_t loadsFrom[32]; // by the territory of the station worked last
    uint16_t loadsInByCargo[44];
    uint16_t loadsInByCargoThisYear[44];
    uint16_t loadsOutThisYear;
    uint16_t loadsOut;
    uint16_t loadsTo[32];
    uint16_t loadsOutByCargo[44];
    uint16_t loadsOutByCargoThisYear[44];
};
static_assert(sizeof(CompanyTerritoryBlock) == 493);
static_assert(offsetof(CompanyTerritoryBlock, loadsInThisYear) == 5 &&
              offsetof(CompanyTerritoryBlock, loadsFrom) == 9);
static_assert(offsetof(CompanyTerritoryBlock, loadsInByCargo) == 73 &&
              offsetof(CompanyTerritoryBlock, loadsInByCargoThisYear) == 161);
static_assert(offsetof(CompanyTerritoryBlock, loadsOutThisYear) == 249 &&
              offsetof(CompanyTerritoryBlock, loadsTo) == 253);
static_assert(offsetof(CompanyTerritoryBlock, loadsOutByCargo) == 317 &&
              offsetof(CompanyTerritoryBlock, loadsOutByCargoThisYear) == 405);

// One bond of a company: principal, the year it matures and its yearly rate (0.07 = 7 %).
struct Bond {
    int32_t principal;
    int32_t maturityYear;
    float rate;
};
static_assert(sizeof(Bond) == 12);

constexpr int kCompanyBonds = 20;
constexpr int kLedgerLines = 13;
constexpr int kBalanceItems = 8;

// The ledger's money lines: 0 to 4 revenue, 5 to 12 expenses.
enum LedgerLine : uint32_t {
    kPassengerRevenueLine = 0, // trains' deliveries of passengers
    kFreightRevenueLine = 1,   // trains' deliveries of mail and freight
    kStationRevenueLine = 2,   // station fees and station-owner bonuses
    kIndustryLine = 3,         // owned industries' yearly result, the loss on selling one
    kOtherRevenueLine = 4,     // track-use fees, scenario events
    kTrackUpkeepLine = 5,      // also track and station buildings written off
    kTrainUpkeepLine = 6,
    kCarUpkeepLine = 7,
    kRunningCostLine = 8,
    kInterestLine = 9,
    kOverheadLine = 10,
    kSalariesLine = 11, // the chairman's and manager's salaries, bonus and signing cost
    kFeesLine = 12,     // of share issues, buy-backs and bonds
};
constexpr LedgerLine kLastRevenueLine = kOtherRevenueLine;

// Balance items; the book value is minus kEquityItem.
enum BalanceItem : uint32_t {
    kCashItem = 0,
    kStationsItem = 1,
    kTerritoryRightsItem = 2,
    kTrackItem = 3,
    kTrainsItem = 4,
    kIndustriesItem = 5,
    kBondsItem = 6,
    kEquityItem = 7,
};
constexpr int kHistoryYears = 10;
constexpr int kCompanyStatistics = 14;

// A railway company, saved whole in world files: every offset below is part of the file format.
// flag34, bestTripSpeed, value348 and state16997 have no reader; founding sets them (arrivals raise
// bestTripSpeed).
struct Company {
    uint32_t id;
    char name[30];
    uint8_t flag34; // cleared at founding
    uint32_t controllingPlayer;
    uint32_t trainCount;
    uint8_t logo;
    int32_t sharesOutstanding;
    float dividendPerShare;      // declared, yearly
    float tradingPressure;       // signed shares recently traded through the price
    float dividendsPaidThisYear; // per share
    float foundingSharePrice;
    int32_t bondCount; // 0..20
    Bond bonds[kCompanyBonds];
    int32_t chairmanSalary; // yearly
    int32_t overhead;       // yearly
    int32_t manager;        // ManagerRecord row, -1 before the first hire
    int32_t managerCandidates[2];
    int32_t foundingYear;
    uint32_t lastFailedMergerTime;
    uint32_t bestTripSpeed;
    uint32_t lastTrainPlanningTime;
    int32_t bankruptcyYear; // 0 = never
    uint32_t value348;
    GameDate lastIssueDate;
    uint32_t spareCash;
    uint32_t dividendReviewYear;
    uint32_t active; // in play
    uint32_t stationCount;
    uint32_t homeStation;
    uint32_t mainGroup;
    int32_t nextPlanningTime;
    int32_t trackCells, singleTrackCells, doubleTrackCells, electricTrackCells;
    int32_t loadsThisYear, carDistanceThisYear, carDistanceSpeedThisYear;
    int32_t loads, carDistance, carDistanceSpeed;
    uint32_t mainGroupSize;
    EffectPercentages effects;
    int32_t chairmanRating;
    uint16_t lastBonusYear;
    uint16_t chairmanSince;
    uint16_t lastWarningYear;
    int32_t chairmanBonus;
    uint8_t foundingPreview;
    CompanyTerritoryBlock territories[32];
    int32_t variables[4];
    int32_t baseGoodwill;
    uint8_t trackRightsEverywhere;
    uint8_t trainRightsEverywhere;
    uint32_t managerReviewYear;
    int32_t networkBox[4]; // smallest x, y, largest x, y
    uint16_t engineReviewYear;
    uint16_t routeReviewYear;
    uint8_t firstPlanDone;
    float revenueFactor;
    uint32_t lastIndustryReviewTime;
    uint32_t valueCacheTime; // game minute of cachedValuePerShare, 0 = stale
    double cachedValuePerShare;
    int32_t foundingTime;
    int32_t trackAllowance;
    uint8_t electricPlanning;
    uint8_t state16997[17];
    float computerFactor;
    float fundamentalValue;
    float price;          // the committed share price
    float lastMonthPrice; // the price at the end of last month
    double ledger[kLedgerLines];
    double ledgerHistory[kHistoryYears][kLedgerLines]; // row 0 = last year
    double lifetimeLedger[kLedgerLines];
    double balance[kBalanceItems];
    double balanceHistory[kHistoryYears][kBalanceItems];
    double statisticsHistory[kHistoryYears][kCompanyStatistics];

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
    static int32_t countTrainsOfEngineClass(const Company* company, int32_t engineClass);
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
static_assert(sizeof(Company) == 20102);
static_assert(offsetof(Company, name) == 4 && offsetof(Company, flag34) == 34);
static_assert(offsetof(Company, controllingPlayer) == 35 && offsetof(Company, trainCount) == 39);
static_assert(offsetof(Company, logo) == 43 && offsetof(Company, sharesOutstanding) == 44);
static_assert(offsetof(Company, dividendPerShare) == 48 && offsetof(Company, tradingPressure) == 52);
static_assert(offsetof(Company, dividendsPaidThisYear) == 56 && offsetof(Company, foundingSharePrice) == 60);
static_assert(offsetof(Company, bondCount) == 64 && offsetof(Company, bonds) == 68);
static_assert(offsetof(Company, chairmanSalary) == 308 && offsetof(Company, overhead) == 312);
static_assert(offsetof(Company, manager) == 316 && offsetof(Company, managerCandidates) == 320);
static_assert(offsetof(Company, foundingYear) == 328 && offsetof(Company, lastFailedMergerTime) == 332);
static_assert(offsetof(Company, bestTripSpeed) == 336 && offsetof(Company, lastTrainPlanningTime) == 340);
static_assert(offsetof(Company, bankruptcyYear) == 344 && offsetof(Company, value348) == 348);
static_assert(offsetof(Company, lastIssueDate) == 352 && offsetof(Company, spareCash) == 358);
static_assert(offsetof(Company, dividendReviewYear) == 362 && offsetof(Company, active) == 366);
static_assert(offsetof(Company, stationCount) == 370 && offsetof(Company, homeStation) == 374);
static_assert(offsetof(Company, mainGroup) == 378 && offsetof(Company, nextPlanningTime) == 382);
static_assert(offsetof(Company, trackCells) == 386 && offsetof(Company, singleTrackCells) == 390);
static_assert(offsetof(Company, doubleTrackCells) == 394 && offsetof(Company, electricTrackCells) == 398);
static_assert(offsetof(Company, loadsThisYear) == 402 && offsetof(Company, carDistanceThisYear) == 406);
static_assert(offsetof(Company, carDistanceSpeedThisYear) == 410 && offsetof(Company, loads) == 414);
static_assert(offsetof(Company, carDistance) == 418 && offsetof(Company, carDistanceSpeed) == 422);
static_assert(offsetof(Company, mainGroupSize) == 426 && offsetof(Company, effects) == 430);
static_assert(offsetof(Company, chairmanRating) == 1130 && offsetof(Company, lastBonusYear) == 1134);
static_assert(offsetof(Company, chairmanSince) == 1136 && offsetof(Company, lastWarningYear) == 1138);
static_assert(offsetof(Company, chairmanBonus) == 1140 && offsetof(Company, foundingPreview) == 1144);
static_assert(offsetof(Company, territories) == 1145 && offsetof(Company, variables) == 16921);
static_assert(offsetof(Company, baseGoodwill) == 16937 && offsetof(Company, trackRightsEverywhere) == 16941);
static_assert(offsetof(Company, trainRightsEverywhere) == 16942 &&
              offsetof(Company, managerReviewYear) == 16943);
static_assert(offsetof(Company, networkBox) == 16947 && offsetof(Company, engineReviewYear) == 16963);
static_assert(offsetof(Company, routeReviewYear) == 16965 && offsetof(Company, firstPlanDone) == 16967);
static_assert(offsetof(Company, revenueFactor) == 16968 &&
              offsetof(Company, lastIndustryReviewTime) == 16972);
static_assert(offsetof(Company, valueCacheTime) == 16976 && offsetof(Company, cachedValuePerShare) == 16980);
static_assert(offsetof(Company, foundingTime) == 16988 && offsetof(Company, trackAllowance) == 16992);
static_assert(offsetof(Company, electricPlanning) == 16996 && offsetof(Company, state16997) == 16997);
static_assert(offsetof(Company, computerFactor) == 17014 && offsetof(Company, fundamentalValue) == 17018);
static_assert(offsetof(Company, price) == 17022 && offsetof(Company, lastMonthPrice) == 17026);
static_assert(offsetof(Company, ledger) == 17030 && offsetof(Company, ledgerHistory) == 17134);
static_assert(offsetof(Company, lifetimeLedger) == 18174 && offsetof(Company, balance) == 18278);
static_assert(offsetof(Company, balanceHistory) == 18342 && offsetof(Company, statisticsHistory) == 18982);

// One of the 40 managers of the program's data: name and description texts, picture, yearly salary
// and four {effect number (0 = unused), percentage} pairs.
struct ManagerEffect {
    uint8_t effect;
    int8_t percent;
};
struct ManagerRecord {
    uint16_t nameText;
    uint16_t descriptionText;
    uint8_t picture;
    int32_t salary;
    ManagerEffect effects[4];
};
static_assert(sizeof(ManagerRecord) == 17);

// A chairman's worth at the close of a year.
struct PlayerWorth {
    double cash;
    double holdingsValue; // at the market price
};

// A chairman, human or computer, saved whole in world files. The identity word at 1394 is the world
// file's own (the machine that plays him); the best single delivery lives in the cleared tail at 1365.
struct Player {
    uint32_t id;
    uint32_t active; // 0 once retired
    char name[31];
    char biography[251];
    uint32_t human;
    uint32_t netPlayerId;
    double cash; // may go negative
    uint8_t portrait;
    PlayerWorth history[kHistoryYears]; // the most recent year first
    int32_t holdings[36];               // per roster column; negative = short
    uint32_t company;                   // the company he chairs, 0 = none
    uint32_t nextActionTime; // computer: minutes since the scenario's start of his next founding decision
    EffectPercentages effects;
    uint32_t lastFailedVoteTime;
    int32_t reputation;
    // The five status bytes the header tallies count: byte 1 is the profile, bytes 2-5 the editor's
    // four per-player switches.
    int8_t profile; // ChairmanProfile row
    uint8_t editorFlags[4];
    uint32_t cleared1332[4];
    uint32_t marginDeadline; // game minute a running margin call is enforced, 0 = none
    int32_t aiKey;
    uint8_t investorOnly;
    uint32_t lastFoundingTime;
    uint32_t companiesFounded;
    int32_t recordRevenue; // best single delivery so far; the naming prompt raises it
    uint8_t cleared1369[25];
    uint32_t identity; // the machine that plays him, matched when a saved network game is seated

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
    static double shareOfCompany(const Player* player, const Company* company);
    // The computer chairman's monthly turn: founding a company or staying an investor, then investing
    // (economy/players_ai.cpp). aiInvest is true when it traded.
    static void runAi(Player* player);
    static bool aiInvest(Player* player);
};
static_assert(sizeof(Player) == 1398);
static_assert(offsetof(Player, human) == 290 && offsetof(Player, cash) == 298);
static_assert(offsetof(Player, portrait) == 306 && offsetof(Player, holdings) == 467);
static_assert(offsetof(Player, company) == 611 && offsetof(Player, nextActionTime) == 615);
static_assert(offsetof(Player, effects) == 619 && offsetof(Player, lastFailedVoteTime) == 1319);
static_assert(offsetof(Player, reputation) == 1323 && offsetof(Player, profile) == 1327);
static_assert(offsetof(Player, editorFlags) == 1328 && offsetof(Player, marginDeadline) == 1348);
static_assert(offsetof(Player, aiKey) == 1352 && offsetof(Player, investorOnly) == 1356);
static_assert(offsetof(Player, lastFoundingTime) == 1357 && offsetof(Player, companiesFounded) == 1361);
static_assert(offsetof(Player, recordRevenue) == 1365 && offsetof(Player, identity) == 1394);
constexpr size_t kPlayerStatusBytes = 1327;

// A news item. Items live on each machine only: they are neither saved nor part of the world hash.
struct NewsItem {
    uint16_t id;   // 0..10000 from this machine's own generator: picks the name plate and decorations
    uint32_t date; // year (u16), month, day as in GameDate
    uint16_t time; // minute of the day
    uint32_t serial;
    uint8_t read;
    char headline[121];
    char body[241];
    int16_t kind; // picture in the news picture set, -1 none
};
static_assert(sizeof(NewsItem) == 377);
static_assert(offsetof(NewsItem, serial) == 8 && offsetof(NewsItem, headline) == 13 &&
              offsetof(NewsItem, body) == 134 && offsetof(NewsItem, kind) == 375);

// A scenario event's fixed part, as it lies in world files; its texts and token arrays are kept apart
// (EventTexts, world/event_records.h), so the four reference slots hold 0.
struct EventTexts;
struct EventRecord {
    uint32_t conditionRef;   // 0: kept 0
    uint32_t tokenCount;     // 4
    uint32_t tokenIdsRef;    // 8: kept 0
    uint32_t tokenValuesRef; // 12: kept 0
    uint32_t dated;          // 16: fires from a date for one player and company instead of testing
    uint32_t datedYear, datedMonth, datedPlayer, datedCompany;
    uint32_t oncePerCompany, oncePerPlayer;        // 36, 40
    uint32_t usesCompanyWords, usesPlayerWords;    // 44, 48
    uint32_t trigger;                              // 52: 0..7
    uint32_t includeComputerCompanies;             // 56
    uint32_t includeHumanCompanies;                // 60
    uint32_t includePlayersFlag0;                  // 64: players whose controller flag is 0
    uint32_t includePlayersFlag1;                  // 68
    uint32_t firesOnce, hasFired;                  // 72, 76
    uint32_t messageRefs[4];                       // 80: kept 0
    uint32_t messageMode;                          // 96: 0 timed message, 1 newspaper, 2 two-button choice
    int8_t effects1[350];                          // 100: a signed percentage per effect number
    int8_t effects2[350];                          // 450: used only by the choice's second button
    uint32_t usesTerritoryWords, oncePerTerritory; // 800, 804
    int16_t territoryFilter;                       // 808: above 0, only this territory
    uint32_t textEventApplies;                     // 810: trigger kind 7 applies even when false
    uint32_t messageOncePerEvaluation;             // 814
    uint8_t furtherSettings[29];                   // 818: the editor's; no event operation reads them
    uint8_t onlyLocalCompany, onlyLocalPlayer;     // 847, 848
    uint8_t gameType;                              // 849: 0 any, 1 single-player only, 2 multiplayer only
    uint32_t permanentEffects;                     // 850: effect set 1
    uint32_t permanentEffects2;                    // 854: effect set 2, the editor's
    uint32_t temporaryMonths;                      // 858: effect set 1
    uint32_t temporaryMonths2;                     // 862: effect set 2, the editor's

    // Every field at its default and the texts empty. init returns the record, reset 1.
    static EventRecord* init(EventRecord* event, EventTexts* texts);
    static int32_t reset(EventRecord* event, EventTexts* texts);
    // Drops the texts and token arrays.
    static void free(EventRecord* event, EventTexts* texts);
    static void destroy(EventRecord* event, EventTexts* texts);
    static void copyFrom(EventRecord* event, EventTexts* texts, const EventRecord* other,
                         const EventTexts* otherTexts);
    // The world-file form; read refuses (false, record and texts unchanged) anything out of range.
    static void write(const EventRecord* event, const EventTexts* texts, int slot);
    static bool read(EventRecord* event, EventTexts* texts, int slot, uint32_t version);
    static void save(const EventRecord* event, const EventTexts* texts, int slot);
    static bool load(EventRecord* event, EventTexts* texts, int slot, uint32_t version);
    // (economy/event_effects.cpp) compile tokenises the condition (newText replaces it when given),
    // sets the scope switches from the words and test-evaluates without applying, leaving the game's
    // random stream as it was. evaluate runs the event over its loops; result is the last condition
    // value; with apply clear nothing in the world changes. Both: false with the error text in message.
    static bool compile(EventRecord* event, EventTexts* texts, const char* newText, std::string& message);
    static bool evaluate(EventRecord* event, EventTexts* texts, int32_t& result, std::string& message,
                         bool apply);
};
static_assert(sizeof(EventRecord) == 866);
static_assert(offsetof(EventRecord, trigger) == 52 && offsetof(EventRecord, messageRefs) == 80);
static_assert(offsetof(EventRecord, messageMode) == 96 && offsetof(EventRecord, effects1) == 100);
static_assert(offsetof(EventRecord, effects2) == 450 && offsetof(EventRecord, usesTerritoryWords) == 800);
static_assert(offsetof(EventRecord, territoryFilter) == 808 &&
              offsetof(EventRecord, textEventApplies) == 810);
static_assert(offsetof(EventRecord, messageOncePerEvaluation) == 814 &&
              offsetof(EventRecord, furtherSettings) == 818);
static_assert(offsetof(EventRecord, onlyLocalCompany) == 847 && offsetof(EventRecord, gameType) == 849);
static_assert(offsetof(EventRecord, permanentEffects) == 850 &&
              offsetof(EventRecord, temporaryMonths) == 858);
static_assert(offsetof(EventRecord, temporaryMonths2) == 862);

// An open offer of one company for another (74 bytes, fields packed in order), held while human
// holders of the target have still to answer; not saved, and so not hashed. Places as on a ballot.
#pragma pack(push, 1)
struct CompanyProposal {
    uint32_t id;
    uint16_t proposing;
    uint16_t target;
    uint16_t price;       // offered per share, whole money units
    uint8_t answered[32]; // 1 = nothing awaited from this place, 0 = waiting for its answer
    uint8_t vote[32];     // 1 = yes, 0 = no
};
#pragma pack(pop)
static_assert(sizeof(CompanyProposal) == 74);
static_assert(offsetof(CompanyProposal, price) == 8 && offsetof(CompanyProposal, vote) == 42);

// An open shareholders' ballot (72 bytes, fields packed in order), held in the ballot table while
// votes are outstanding; ballots are neither saved nor hashed. A place is a player's position in the
// player table's order; a player at 32 or beyond has no place, is not waited for and counts no.
constexpr int kBallotPlaces = 32;
struct ShareholderVote {
    uint32_t id;
    uint16_t company;
    uint16_t proposer;
    uint8_t voted[kBallotPlaces]; // 1 = no vote outstanding, 0 = waiting for this player's vote
    uint8_t vote[kBallotPlaces];  // 1 = yes, 0 = no

    // The ballot's life (economy/shareholder_vote.cpp): the apply sides of commands 36 and 37.
    static void open(uint32_t company, uint32_t proposer);
    static void castVote(uint32_t ballot, uint32_t player, uint8_t yes);
    static uint32_t create(uint32_t company, uint32_t proposer);
    static void evaluate(uint32_t ballot);
};
static_assert(sizeof(ShareholderVote) == 72);
static_assert(offsetof(ShareholderVote, voted) == 8 && offsetof(ShareholderVote, vote) == 40);
#pragma pack(pop)
