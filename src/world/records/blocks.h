// The world's global state blocks, saved as raw images in world files.
// Offsets marked "ours" are not fixed by the game's own layout; we chose them inside unnamed space.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/game_date.h"
#include "world/records/effects.h"

#pragma pack(push, 1)
// One 32-byte row of the scenario's tuning table and of the region rows' industry entries (layout ours
// beyond the row number and the bytes 15, 39, 1 and 127 the defaults name).
struct IndustryEntry {
    uint16_t value;   // row number / building kind
    uint8_t a, b;     // 15, 39 by default
    uint8_t flag;     // 0: the second cargo slot counts too
    uint8_t cargo[2]; // cargo kinds, 127 = none
    uint8_t pad7;
    int32_t firstYear;
    int32_t lastYear;
    uint8_t slot[2]; // slot index per cargo kind (byte 16 is the first)
    uint8_t pad18;
    uint8_t byte19;
    float rate[2]; // yearly rates added to the slot totals
    uint8_t pad28[4];
};
static_assert(sizeof(IndustryEntry) == 32);
static_assert(offsetof(IndustryEntry, slot) == 16 && offsetof(IndustryEntry, byte19) == 19);

// One of the scenario's four cargo settings (packed in this order from byte 0).
struct CargoSettingSlot {
    uint8_t mode;        // 0 or 1
    uint8_t firstCargo;  // index into the cargo name list, 127 = none
    float factor;        // 1.0 to 7.0 in mode 1, 1.0 in mode 0
    uint8_t secondCargo; // index, 127 = none
    uint8_t modeZero;    // 1 in mode 0, 0 in mode 1
    uint8_t pad8[7];
    uint8_t byte15; // 127 by default
    uint8_t pad16;
    uint8_t byte17;      // reset to 127 after a load and on every page refresh,
    uint8_t cleared[10]; // these to 0
    uint8_t nextRowHead[4];
};
static_assert(sizeof(CargoSettingSlot) == 32 && offsetof(CargoSettingSlot, secondCargo) == 6);
static_assert(offsetof(CargoSettingSlot, byte17) == 17 && offsetof(CargoSettingSlot, nextRowHead) == 28);
constexpr uint8_t kNoCargoChoice = 127;

struct ScenarioRegionRow {
    uint8_t disabled;
    int32_t chance; // percent
    int32_t value2;
};
static_assert(sizeof(ScenarioRegionRow) == 9);

constexpr int kRegionRows = 53;

struct ScenarioBlock {
    uint32_t version;
    char name[31];
    char mapName[31];
    uint8_t pad66[270];
    uint32_t playerTallies[6];
    uint8_t playerStatus[32][5]; // the five status bytes of each roster player
    uint8_t profileAllowed[41];  // 520 + i: chairman profile i may be chosen (1) or not (0)
    uint16_t mapWidth, mapHeight;
    uint8_t computerExpansionSetting; // 0 to 2: how far a computer company expands
    uint8_t computerFinanceSetting;   // 0 to 2: how a computer company finances itself
    uint8_t timeoutSetting;           // 0, 1, 2: 8000, 6000, 5000 ms
    uint8_t factorSetting;
    uint8_t noCityGrowth; // ours: the yearly pass leaves the cities as they are
    uint8_t pad570;
    char worldNameCopy[31]; // the world name as the scenario was first saved
    char description[301];
    uint8_t preview[28900]; // 117 x 117 5-5-5 colour picture in rows of 117 (or the 170 x 170 campaign map)
    // Ours, in the free run after the picture; 0, as older files hold them, reads as before:
    // one byte per cargo kind (the car entry kinds, the two special cars last), non-zero when the
    // scenario forbids cars of that kind.
    uint8_t cargoForbidden[46];
    // Each territory's two score values (by territory id - 1) that the alternative territory scale
    // shows.
    int32_t territoryScores[32][2];
    uint8_t pad30105[4077];
    uint8_t economyFrozen;         // ours
    uint8_t economyMessagesOff[2]; // ours
    uint32_t startYear;
    uint32_t earliestYear, latestYear;
    uint8_t oldRegionRows[342]; // where headers before 9025 kept 38 region rows

    uint32_t pricePercent;
    // The quota rule: buildings produce by their allowance, their loads never expire, and converters
    // and slots missing an input work. With the next two it came in version 9024.
    uint8_t noExpiry;
    uint8_t demandRule;           // only buildings with their demand bit count their demand
    uint8_t trackRule;            // marked track is drawn darker
    uint8_t hideRevenueEstimates; // the train information leaves out the estimate at the next stop
    float inflation;
    uint32_t checksum;
    // 1 when the preview holds the campaign-map picture (170 x 170 bytes, values 0 to 3) instead of the
    // colour picture; the file chooser then shows no preview.
    uint8_t previewKindCopy;
    // The campaign-game flag: set while the scenario is played in a campaign. The saver then writes
    // the campaign-map picture; the chooser lists such games only in its campaign modes.
    uint8_t previewKind;
    uint8_t clearedOnSave;
    uint8_t hideTrainAges; // the train information leaves out the train's age
    uint8_t noHistory;
    uint8_t byte34560;
    uint8_t computerOpponentsOff;
    uint8_t specialCargo; // the special-cargo rule
    // The tuning table applyScenarioTuning reads: row 0's head (row number, 15, 39), then the four
    // cargo settings; each later row's head lies in the previous setting's last four bytes.
    uint8_t tuningHead[4];
    CargoSettingSlot cargoSlots[4];
    uint8_t tuningTail[12];
    ScenarioRegionRow regions[kRegionRows];
    uint32_t dayCount;        // 0 to 364
    uint8_t cargoSet;         // the region set: 0 normal, else the alternative (only cargo kinds 36-42)
    uint8_t trackPriceChoice; // 0, 1, 2: electrification base 8000, 6000, 5000
    uint8_t choice35190;      // 0 to 2
    uint8_t gameTypeA;        // the game type is 3
    uint8_t gameTypeB;        // the game type is 4
    uint8_t elapsedTimeDate;  // ours: the newspaper dates by time since the start
    // Ours: scenario switches with no other place, each 0 (as older files hold it) for allowed or off.
    uint8_t routeLock;
    uint8_t improvementsForbidden;
    uint8_t trainChangeForbidden;
    uint8_t runSettingForbidden;
    uint8_t companyPurchaseForbidden;
    uint8_t calendarSwitch;
    uint8_t alternativeTerritoryScale;
    // Ours: the railway's rules that no settings page edits; 0, as older files hold them, is the rule
    // off and a level at its default.
    int8_t costLevelStep;         // cost level 2 + this (0 to 4)
    int8_t powerCostLevelStep[3]; // per engine power kind, cost level 1 + this (0 to 3)
    uint8_t fixedLoadRule;        // cars keep their loads for ever; nothing is loaded or unloaded
    uint8_t keepAboardRule;       // a load stays aboard as if a later stop took it
    uint8_t noCustomsRule;        // loads cross territories without waiting at customs
    uint8_t demandPrice;          // a demanding station pays by its price level of the cargo
    uint8_t freeBuilding;         // with the next, any company builds anywhere
    uint8_t freeBuildingTrack;    // any company may join any track
    uint8_t trackLimit;           // companies lay at most their track allowance
    uint8_t statisticsHidden;     // the station and train screens show no statistics
    uint8_t pad35213;
};
static_assert(sizeof(ScenarioBlock) == 35214);
static_assert(offsetof(ScenarioBlock, playerTallies) == 336 && offsetof(ScenarioBlock, playerStatus) == 360);
static_assert(offsetof(ScenarioBlock, profileAllowed) == 520 && offsetof(ScenarioBlock, mapWidth) == 561);
static_assert(offsetof(ScenarioBlock, mapWidth) == 561 && offsetof(ScenarioBlock, factorSetting) == 568);
static_assert(offsetof(ScenarioBlock, computerExpansionSetting) == 565 &&
              offsetof(ScenarioBlock, computerFinanceSetting) == 566);
static_assert(offsetof(ScenarioBlock, economyFrozen) == 34182);
static_assert(offsetof(ScenarioBlock, startYear) == 34185 && offsetof(ScenarioBlock, pricePercent) == 34539);
static_assert(offsetof(ScenarioBlock, noExpiry) == 34543 && offsetof(ScenarioBlock, inflation) == 34547);
static_assert(offsetof(ScenarioBlock, checksum) == 34551 && offsetof(ScenarioBlock, noHistory) == 34559);
static_assert(offsetof(ScenarioBlock, specialCargo) == 34562 && offsetof(ScenarioBlock, cargoSlots) == 34567);
static_assert(offsetof(ScenarioBlock, computerOpponentsOff) == 34561 &&
              offsetof(ScenarioBlock, dayCount) == 35184);
static_assert(offsetof(ScenarioBlock, trackPriceChoice) == 35189 &&
              offsetof(ScenarioBlock, routeLock) == 35194);
static_assert(offsetof(ScenarioBlock, regions) == 34707 && offsetof(ScenarioBlock, cargoSet) == 35188);
static_assert(offsetof(ScenarioBlock, worldNameCopy) == 571 && offsetof(ScenarioBlock, preview) == 903);
static_assert(offsetof(ScenarioBlock, previewKindCopy) == 34555 &&
              offsetof(ScenarioBlock, clearedOnSave) == 34557);
static_assert(offsetof(ScenarioBlock, gameTypeA) == 35191 &&
              offsetof(ScenarioBlock, elapsedTimeDate) == 35193);
static_assert(offsetof(ScenarioBlock, trackRule) == 34545 && offsetof(ScenarioBlock, costLevelStep) == 35201);
// The region rows from here on are always disabled after a world loads.
constexpr int kFirstClosedRegionRow = 49;
static_assert(offsetof(ScenarioBlock, oldRegionRows) == 34197);
static_assert(offsetof(ScenarioBlock, cargoForbidden) == 29803 &&
              offsetof(ScenarioBlock, trackLimit) == 35211);

// A reward for catching train robbers: the name the news gives and the first year it may be claimed.
struct RewardRow {
    char name[21];
    uint8_t flags; // bit 0 claimed, bit 1 in use (the name is at least two characters long)
    int16_t firstYear;
};
static_assert(sizeof(RewardRow) == 24);

constexpr int kRosterSize = 36;

// The year-end book's record, filled by the yearly pass (packed, 12931 bytes). Rankings hold up to
// 36 companies and 32 chairmen; ten-year series run from the report year (index 0) backwards.
struct YearEndReport {
    uint32_t valid; // 1 once built
    uint32_t year;
    uint32_t yearsShown;  // year - start year + 1, at most 9
    uint32_t companyId;   // the local player's company, 0 = none
    double revenue;       // this year's ledger line 14
    double netIncome;     // line 13
    uint32_t ratingLevel; // chairman rating 0..12
    double statistic13;
    double bonus; // the chairman's year-end bonus, shown with text 174
    uint32_t four;
    uint8_t economyState; // 0..4
    double statistic9;
    double revenueRatio; // (lines 0 + 1, truncated) / max(statistic 9, 1)
    int16_t statistic11;
    double statistic13Change;       // against last year, or against 10000 in the founding year
    uint8_t candidateA, candidateB; // manager table rows, 0xFF = none (odd years only)
    uint8_t ownsAllShares;
    char eventText[4101];
    uint32_t companyCount;
    uint32_t companyRanking[2][36]; // by revenue, then by net income
    double companyYears[2][36][10]; // 12343.0 for a year before the company's founding
    uint32_t playerCount;
    uint32_t playerRanking[32]; // by net worth
    double playerYears[32][10]; // total worth
};
static_assert(sizeof(YearEndReport) == 12931 && offsetof(YearEndReport, eventText) == 86);
static_assert(offsetof(YearEndReport, companyCount) == 4187 && offsetof(YearEndReport, companyYears) == 4479);
static_assert(offsetof(YearEndReport, playerCount) == 10239 && offsetof(YearEndReport, playerYears) == 10371);
constexpr int kCargoKinds = 46;
constexpr int kEngineTypes = 66;

struct GameStateBlock {
    uint32_t running;
    int32_t lastElapsed;
    uint32_t totalElapsed;
    uint32_t minuteCounter;
    GameDate date;
    uint16_t walkYear, walkMonth, walkTime;
    uint32_t walkCounter;
    GameDate startDate;
    uint32_t speed;
    uint32_t paused;
    int32_t v46, v50;
    // ours from here to 233
    int32_t companyCount;
    uint16_t companies[kRosterSize];
    int32_t playerCount;
    uint16_t players[kRosterSize];
    int32_t interestLevel; // 0..4
    int32_t drift;         // -5..5
    int32_t driftAccumulator;
    float baseRate;
    uint16_t economyYear;
    uint8_t economyMonth;
    uint8_t worldBegun;
    uint8_t pad226[7];
    float priceLevel;
    uint8_t cargoAvailable[kCargoKinds];
    uint8_t kindArrived[kRegionRows]; // ours
    uint8_t flags336[44];
    uint16_t v380;
    uint8_t v382;
    uint8_t engineEnabled[kEngineTypes]; // bytes 383..448
    uint8_t flags449[4];
    // The scenario's 28 rule switches, right before the trade fee (rule n is captioned by text 1267 + n
    // below 25, then 2171, 2842 and 2853): 0 selling shares, 1 buying shares, 17 year-end warnings,
    // 18 laying track, 19 bulldozing, 20 building stations, 21 computer players found companies,
    // 22 short selling, 23 buying on margin, 27 more than one each.
    uint8_t rules[28];
    // The books' three world values (ours: named by the defaults these offsets are given).
    float tradeFeeRate;    // share trades and buy-backs, 0.03
    float marketStability; // percent, 100: scales how far trading moves a price
    uint8_t pad489[4];
    float minimumCreditRating; // for a new bond, 5.0
    uint32_t v497;
    uint8_t pad501[4];
    uint8_t cleared505[44];
    uint16_t trainNameSuffix;
    int32_t worldTrackCells, worldSingleTrack, worldDoubleTrack, worldElectricTrack; // ours
    uint8_t firstOfKindShown[kRegionRows]; // ours: the first building of each kind was announced
    uint32_t nonStationBuildings;          // ours
    uint32_t stationNameCounter;           // ours: picks the default station name
    float worldGrowthFactor;               // ours: scales every city's growth targets, 1.0 by default
    uint8_t engineAnnounced[kEngineTypes]; // ours
    uint8_t pad698[15];
    uint32_t worldDeliveries; // ours: loads delivered anywhere, decaying yearly
    uint32_t lastCityPass;    // ours: game minute of the last city pass
    uint32_t random721;
    uint8_t unreadNews;
    uint8_t pad726[4];
    uint32_t speedSetting;
    EffectPercentages effects;
    // The last year end's report; its company part is the local player's (so not hashed).
    YearEndReport yearEndReport;
    uint32_t yearlyCounters[3];
    uint8_t engineAvailable[kEngineTypes]; // ours
    char newTrainName[31];                 // ours: the name the train buy window gives the next train it buys
    // 14474..14480, set when the scenario begins: 0 margin buying, 1 short selling, 2 trading in
    // companies chaired by others (see kMarginBuyingSwitch...), 6 the computer level.
    uint8_t difficulty[7];
    uint8_t pad14481;
    uint32_t v14482; // non-zero: the selected player gets a company at scenario start
    // A box grown over the world: two minima (9999 when empty) and two maxima (-1 when empty).
    uint32_t boxMin[2];
    int32_t boxMax[2];
    uint8_t pad14502[16];
    int32_t banditTarget; // the scenario's bandit level, which the yearly pass climbs back to
    RewardRow rewards[4];
    int16_t banditLevel;
    uint8_t pad14620[4];
    uint8_t referenceValue;
    uint8_t managerOwners[40];  // ours: company id employing each manager, 0 = free
    uint8_t defaultNameCounter; // ours: the next default company name, 0..39
    uint8_t lastEditorManager;  // ours: the manager picked last in map-editor mode
    int32_t worldVariables[4];  // ours: "GameVariable1" to 4, set and raised by scenario events
    int32_t scenarioResult;     // ours: with one seat, 0 while the scenario runs, then 1 to 4
    // ours: the scenario-ended byte, set by the event run that decides the scenario, on every seat alike
    // (with several seats each machine's result is its own, but this byte is hashed).
    uint8_t scenarioEnded;
    uint8_t pad14688[2];         // ours, reserved and unread (the computer settings are the scenario's)
    uint32_t markedStations;     // ours: stations passed under the special-cargo rule (passageMark set)
    uint8_t routeBufferCount;    // ours: stops held in the route buffer
    uint8_t routeBuffer[12][14]; // ours: a copied route's stops (TrainRouteStop records)
    // ours: the synchronised random stream as it stood when the file was written (seedSaved = 1), so
    // a saved world goes on with the same draws; both are 0 in memory outside the save and the load.
    uint8_t seedSaved;
    int32_t randomSeed;
    uint8_t validateRoutes;  // ours: track changed; every train's route is validated at the next step
    uint8_t doubleSpeed;     // ours: trains run at twice their target speed
    uint8_t trackUseDisplay; // ours: the map shows track use
    uint16_t unitSerial;     // ours: serial of the next train unit
    uint8_t incidentPause;   // ours: no train incidents are rolled
    uint8_t reserved14874;   // ours: unused
    uint8_t crashNotice;     // ours: a crash of the local player's train queues a deferred message
    uint8_t eraFlags[5];     // ours: which history notices the scenario's eras show
    // The second restriction flag: with the sandbox's, the side list's restricted headers, no money
    // display and the main screen's and list screens' locked buttons; nothing in the game sets it,
    // a world carries it.
    uint8_t secondRestriction;
    // The date display shows the time of day beside the date (set the same way).
    uint8_t detailedTime;
    // The game was started new from a map, not loaded from a saved game: the tutorial starts only then.
    uint8_t startedFromMap;
    uint8_t demandFigures; // ours: demand levels show as numbers
    // ours: the game's tutorial flag, raised as the tutorial's opening runs on this machine (not hashed)
    uint8_t tutorial;
    // The default stop (a TrainRouteStop) a train's first stop copies under the fixed-load rule; a load
    // fills it from the first route stop of the first train.
    uint8_t defaultStop[14];
    uint32_t networkGame; // the game was started with two or more seats
    // ours: the scenario's feature byte; bits 3 to 5 are its finance level (proposals to buy a company
    // from level 1)
    uint8_t scenarioFeatures;
    // ours: above 0, statistic 10 shows divided by 100
    int32_t statisticScale;
    // ours: the loads delivered anywhere since the game began, and this year (cleared by the yearly pass)
    uint32_t worldLoads;
    uint32_t worldLoadsThisYear;
    uint8_t pad14917[7];
    // ours: 1 = the scenario withholds the manager; 0, as a file that never set them holds, may be hired.
    uint8_t managerWithheld[40];
};
static_assert(sizeof(GameStateBlock) == 14964 && offsetof(GameStateBlock, managerWithheld) == 14924);
static_assert(offsetof(GameStateBlock, demandFigures) == 14884 &&
              offsetof(GameStateBlock, statisticScale) == 14905 &&
              offsetof(GameStateBlock, worldLoads) == 14909 &&
              offsetof(GameStateBlock, worldLoadsThisYear) == 14913);
static_assert(offsetof(GameStateBlock, date) == 16 && offsetof(GameStateBlock, startDate) == 32);
static_assert(offsetof(GameStateBlock, speed) == 38 && offsetof(GameStateBlock, v50) == 50);
static_assert(offsetof(GameStateBlock, priceLevel) == 233 && offsetof(GameStateBlock, cargoAvailable) == 237);
static_assert(offsetof(GameStateBlock, flags336) == 336 && offsetof(GameStateBlock, v380) == 380);
static_assert(offsetof(GameStateBlock, engineEnabled) == 383 && offsetof(GameStateBlock, flags449) == 449);
static_assert(offsetof(GameStateBlock, rules) == 453);
// The trading switches among the difficulty bytes.
constexpr int kMarginBuyingSwitch = 0;
constexpr int kShortSellingSwitch = 1;
constexpr int kOutsideTradingSwitch = 2;
static_assert(offsetof(GameStateBlock, tradeFeeRate) == 481 &&
              offsetof(GameStateBlock, minimumCreditRating) == 493);
static_assert(offsetof(GameStateBlock, cleared505) == 505 &&
              offsetof(GameStateBlock, trainNameSuffix) == 549);
static_assert(offsetof(GameStateBlock, firstOfKindShown) == 567 &&
              offsetof(GameStateBlock, stationNameCounter) == 624);
static_assert(offsetof(GameStateBlock, worldGrowthFactor) == 628 &&
              offsetof(GameStateBlock, worldDeliveries) == 713);
static_assert(offsetof(GameStateBlock, random721) == 721 && offsetof(GameStateBlock, speedSetting) == 730);
static_assert(offsetof(GameStateBlock, kindArrived) == 283 &&
              offsetof(GameStateBlock, engineAnnounced) == 632);
static_assert(offsetof(GameStateBlock, yearEndReport) == 1434 &&
              offsetof(GameStateBlock, engineAvailable) == 14377);
static_assert(offsetof(GameStateBlock, newTrainName) == 14443 &&
              offsetof(GameStateBlock, routeBufferCount) == 14694);
static_assert(offsetof(GameStateBlock, seedSaved) == 14863 && offsetof(GameStateBlock, randomSeed) == 14864);
static_assert(offsetof(GameStateBlock, validateRoutes) == 14868 &&
              offsetof(GameStateBlock, eraFlags) == 14876);
static_assert(offsetof(GameStateBlock, secondRestriction) == 14881 &&
              offsetof(GameStateBlock, detailedTime) == 14882);
static_assert(offsetof(GameStateBlock, effects) == 734 && offsetof(GameStateBlock, yearlyCounters) == 14365);
static_assert(offsetof(GameStateBlock, difficulty) == 14474 && offsetof(GameStateBlock, v14482) == 14482);
static_assert(offsetof(GameStateBlock, boxMin) == 14486 && offsetof(GameStateBlock, boxMax) == 14494);
static_assert(offsetof(GameStateBlock, banditTarget) == 14518);
static_assert(offsetof(GameStateBlock, markedStations) == 14690 &&
              offsetof(GameStateBlock, defaultStop) == 14886 &&
              offsetof(GameStateBlock, networkGame) == 14900);
static_assert(offsetof(GameStateBlock, rewards) == 14522 && offsetof(GameStateBlock, banditLevel) == 14618);
static_assert(offsetof(GameStateBlock, referenceValue) == 14624 &&
              offsetof(GameStateBlock, managerOwners) == 14625);
static_assert(offsetof(GameStateBlock, defaultNameCounter) == 14665);
static_assert(offsetof(GameStateBlock, worldVariables) == 14667 &&
              offsetof(GameStateBlock, pad14688) == 14688);

// The new-game options: mostly the campaign's progress, which travels with every world file.
// Laid out packed in field order.
struct GameOptionsBlock {
    union {
        uint32_t first;             // what resetGameOptions is given
        uint8_t campaignDifficulty; // 0 to 2, chosen on the set-up screen
    };
    uint8_t bestResults[18]; // per campaign row: 0 none, 1 to 3 reached (higher is better), 4 played and lost
    int32_t v22;             // the campaign row started last, -1 none
    int32_t campaignRunning; // 1 from a campaign scenario's start until it ends
    int32_t campaignResult;  // the result last stored as a best result
    int32_t failureVideo;    // the last of the two videos after a lost scenario, 59 or 60
    uint8_t bytes38[4];
    int32_t campaignChoice;  // 0 to 2, the choice taken for the running scenario
    uint8_t brokenPanes[15]; // the campaign screen's hidden glass panes already broken
    uint8_t campaignSet;     // 0 to 3
    uint8_t quietCampaign;   // set: no narrator videos, a chosen scenario starts without its introduction
    uint8_t bytes63[71];
};
static_assert(sizeof(GameOptionsBlock) == 134 && offsetof(GameOptionsBlock, v22) == 22);
static_assert(offsetof(GameOptionsBlock, bestResults) == 4 &&
              offsetof(GameOptionsBlock, campaignRunning) == 26 &&
              offsetof(GameOptionsBlock, campaignResult) == 30 &&
              offsetof(GameOptionsBlock, failureVideo) == 34);
static_assert(offsetof(GameOptionsBlock, campaignChoice) == 42 &&
              offsetof(GameOptionsBlock, brokenPanes) == 46 &&
              offsetof(GameOptionsBlock, campaignSet) == 61 &&
              offsetof(GameOptionsBlock, quietCampaign) == 62);
#pragma pack(pop)
