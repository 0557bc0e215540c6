// Records of the economy: companies, players, news, scenario events, proposals and votes.
// The company is laid out whole; elsewhere only the fields in use are named, the rest stay raw bytes until
// their owners lay them out.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/game_date.h"
#include "world/records/effects.h"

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
struct CompanyRecord {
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
};
static_assert(sizeof(CompanyRecord) == 20102);
static_assert(offsetof(CompanyRecord, name) == 4 && offsetof(CompanyRecord, flag34) == 34);
static_assert(offsetof(CompanyRecord, controllingPlayer) == 35 && offsetof(CompanyRecord, trainCount) == 39);
static_assert(offsetof(CompanyRecord, logo) == 43 && offsetof(CompanyRecord, sharesOutstanding) == 44);
static_assert(offsetof(CompanyRecord, dividendPerShare) == 48 &&
              offsetof(CompanyRecord, tradingPressure) == 52);
static_assert(offsetof(CompanyRecord, dividendsPaidThisYear) == 56 &&
              offsetof(CompanyRecord, foundingSharePrice) == 60);
static_assert(offsetof(CompanyRecord, bondCount) == 64 && offsetof(CompanyRecord, bonds) == 68);
static_assert(offsetof(CompanyRecord, chairmanSalary) == 308 && offsetof(CompanyRecord, overhead) == 312);
static_assert(offsetof(CompanyRecord, manager) == 316 && offsetof(CompanyRecord, managerCandidates) == 320);
static_assert(offsetof(CompanyRecord, foundingYear) == 328 &&
              offsetof(CompanyRecord, lastFailedMergerTime) == 332);
static_assert(offsetof(CompanyRecord, bestTripSpeed) == 336 &&
              offsetof(CompanyRecord, lastTrainPlanningTime) == 340);
static_assert(offsetof(CompanyRecord, bankruptcyYear) == 344 && offsetof(CompanyRecord, value348) == 348);
static_assert(offsetof(CompanyRecord, lastIssueDate) == 352 && offsetof(CompanyRecord, spareCash) == 358);
static_assert(offsetof(CompanyRecord, dividendReviewYear) == 362 && offsetof(CompanyRecord, active) == 366);
static_assert(offsetof(CompanyRecord, stationCount) == 370 && offsetof(CompanyRecord, homeStation) == 374);
static_assert(offsetof(CompanyRecord, mainGroup) == 378 && offsetof(CompanyRecord, nextPlanningTime) == 382);
static_assert(offsetof(CompanyRecord, trackCells) == 386 && offsetof(CompanyRecord, singleTrackCells) == 390);
static_assert(offsetof(CompanyRecord, doubleTrackCells) == 394 &&
              offsetof(CompanyRecord, electricTrackCells) == 398);
static_assert(offsetof(CompanyRecord, loadsThisYear) == 402 &&
              offsetof(CompanyRecord, carDistanceThisYear) == 406);
static_assert(offsetof(CompanyRecord, carDistanceSpeedThisYear) == 410 &&
              offsetof(CompanyRecord, loads) == 414);
static_assert(offsetof(CompanyRecord, carDistance) == 418 &&
              offsetof(CompanyRecord, carDistanceSpeed) == 422);
static_assert(offsetof(CompanyRecord, mainGroupSize) == 426 && offsetof(CompanyRecord, effects) == 430);
static_assert(offsetof(CompanyRecord, chairmanRating) == 1130 &&
              offsetof(CompanyRecord, lastBonusYear) == 1134);
static_assert(offsetof(CompanyRecord, chairmanSince) == 1136 &&
              offsetof(CompanyRecord, lastWarningYear) == 1138);
static_assert(offsetof(CompanyRecord, chairmanBonus) == 1140 &&
              offsetof(CompanyRecord, foundingPreview) == 1144);
static_assert(offsetof(CompanyRecord, territories) == 1145 && offsetof(CompanyRecord, variables) == 16921);
static_assert(offsetof(CompanyRecord, baseGoodwill) == 16937 &&
              offsetof(CompanyRecord, trackRightsEverywhere) == 16941);
static_assert(offsetof(CompanyRecord, trainRightsEverywhere) == 16942 &&
              offsetof(CompanyRecord, managerReviewYear) == 16943);
static_assert(offsetof(CompanyRecord, networkBox) == 16947 &&
              offsetof(CompanyRecord, engineReviewYear) == 16963);
static_assert(offsetof(CompanyRecord, routeReviewYear) == 16965 &&
              offsetof(CompanyRecord, firstPlanDone) == 16967);
static_assert(offsetof(CompanyRecord, revenueFactor) == 16968 &&
              offsetof(CompanyRecord, lastIndustryReviewTime) == 16972);
static_assert(offsetof(CompanyRecord, valueCacheTime) == 16976 &&
              offsetof(CompanyRecord, cachedValuePerShare) == 16980);
static_assert(offsetof(CompanyRecord, foundingTime) == 16988 &&
              offsetof(CompanyRecord, trackAllowance) == 16992);
static_assert(offsetof(CompanyRecord, electricPlanning) == 16996 &&
              offsetof(CompanyRecord, state16997) == 16997);
static_assert(offsetof(CompanyRecord, computerFactor) == 17014 &&
              offsetof(CompanyRecord, fundamentalValue) == 17018);
static_assert(offsetof(CompanyRecord, price) == 17022 && offsetof(CompanyRecord, lastMonthPrice) == 17026);
static_assert(offsetof(CompanyRecord, ledger) == 17030 && offsetof(CompanyRecord, ledgerHistory) == 17134);
static_assert(offsetof(CompanyRecord, lifetimeLedger) == 18174 && offsetof(CompanyRecord, balance) == 18278);
static_assert(offsetof(CompanyRecord, balanceHistory) == 18342 &&
              offsetof(CompanyRecord, statisticsHistory) == 18982);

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
struct PlayerRecord {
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

    // The part of the company's shares he holds (world/game_rules.cpp).
    static double shareOfCompany(const PlayerRecord* player, const CompanyRecord* company);
};
static_assert(sizeof(PlayerRecord) == 1398);
static_assert(offsetof(PlayerRecord, human) == 290 && offsetof(PlayerRecord, cash) == 298);
static_assert(offsetof(PlayerRecord, portrait) == 306 && offsetof(PlayerRecord, holdings) == 467);
static_assert(offsetof(PlayerRecord, company) == 611 && offsetof(PlayerRecord, nextActionTime) == 615);
static_assert(offsetof(PlayerRecord, effects) == 619 && offsetof(PlayerRecord, lastFailedVoteTime) == 1319);
static_assert(offsetof(PlayerRecord, reputation) == 1323 && offsetof(PlayerRecord, profile) == 1327);
static_assert(offsetof(PlayerRecord, editorFlags) == 1328 && offsetof(PlayerRecord, marginDeadline) == 1348);
static_assert(offsetof(PlayerRecord, aiKey) == 1352 && offsetof(PlayerRecord, investorOnly) == 1356);
static_assert(offsetof(PlayerRecord, lastFoundingTime) == 1357 &&
              offsetof(PlayerRecord, companiesFounded) == 1361);
static_assert(offsetof(PlayerRecord, recordRevenue) == 1365 && offsetof(PlayerRecord, identity) == 1394);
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
struct ScenarioEventRecord {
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
    static ScenarioEventRecord* init(ScenarioEventRecord* event, EventTexts* texts);
    static int32_t reset(ScenarioEventRecord* event, EventTexts* texts);
    // Drops the texts and token arrays.
    static void free(ScenarioEventRecord* event, EventTexts* texts);
    static void destroy(ScenarioEventRecord* event, EventTexts* texts);
    static void copyFrom(ScenarioEventRecord* event, EventTexts* texts, const ScenarioEventRecord* other,
                         const EventTexts* otherTexts);
    // The world-file form; read refuses (false, record and texts unchanged) anything out of range.
    static void write(const ScenarioEventRecord* event, const EventTexts* texts, int slot);
    static bool read(ScenarioEventRecord* event, EventTexts* texts, int slot, uint32_t version);
    static void save(const ScenarioEventRecord* event, const EventTexts* texts, int slot);
    static bool load(ScenarioEventRecord* event, EventTexts* texts, int slot, uint32_t version);
};
static_assert(sizeof(ScenarioEventRecord) == 866);
static_assert(offsetof(ScenarioEventRecord, trigger) == 52 &&
              offsetof(ScenarioEventRecord, messageRefs) == 80);
static_assert(offsetof(ScenarioEventRecord, messageMode) == 96 &&
              offsetof(ScenarioEventRecord, effects1) == 100);
static_assert(offsetof(ScenarioEventRecord, effects2) == 450 &&
              offsetof(ScenarioEventRecord, usesTerritoryWords) == 800);
static_assert(offsetof(ScenarioEventRecord, territoryFilter) == 808 &&
              offsetof(ScenarioEventRecord, textEventApplies) == 810);
static_assert(offsetof(ScenarioEventRecord, messageOncePerEvaluation) == 814 &&
              offsetof(ScenarioEventRecord, furtherSettings) == 818);
static_assert(offsetof(ScenarioEventRecord, onlyLocalCompany) == 847 &&
              offsetof(ScenarioEventRecord, gameType) == 849);
static_assert(offsetof(ScenarioEventRecord, permanentEffects) == 850 &&
              offsetof(ScenarioEventRecord, temporaryMonths) == 858);
static_assert(offsetof(ScenarioEventRecord, temporaryMonths2) == 862);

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
struct ShareholderVoteRecord {
    uint32_t id;
    uint16_t company;
    uint16_t proposer;
    uint8_t voted[kBallotPlaces]; // 1 = no vote outstanding, 0 = waiting for this player's vote
    uint8_t vote[kBallotPlaces];  // 1 = yes, 0 = no
};
static_assert(sizeof(ShareholderVoteRecord) == 72);
static_assert(offsetof(ShareholderVoteRecord, voted) == 8 && offsetof(ShareholderVoteRecord, vote) == 40);
#pragma pack(pop)
