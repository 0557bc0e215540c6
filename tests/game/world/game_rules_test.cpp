/*
 * Checks the rules that turn dates, effects, options and ownership into prices, availability,
 * station groups and announcements. The tests write the global game state and the records
 * directly, call the rule and compare the fields it leaves behind. Records are made in order of
 * dependence, a player before the company it controls and a company before its stations, because
 * the later calls take the ids of the earlier ones. The station tests put a real building on a map
 * and then look for it cell by cell. Options, seat count, hooks and the current company are
 * globals shared by the rules, so tests that point them at local data clear them before they end.
 */
#include "app/main_loop.h"
#include "economy/economy_climate.h"
#include "economy/economy_records.h"
#include "economy/station_improvements.h"
#include "engine/format.h"
#include "engine/options.h"
#include "game/world_fixture.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/railway_records.h"
#include "railway/track_laying.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "ui/screen_update.h"
#include "world/message_windows.h"
#include "world/messages.h"
#include "world/net_session.h"
#include "world/tables/fixed_tables.h"
#include "world/view_marks.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Each set contributes a factor of 1 + percent / 100, and the factors are multiplied: 1.1 * 1.2 *
// 0.5 * 2.0 = 1.32. The percent sum adds the same entries instead: 10 + 20 - 50 + 100 = 80. The
// player argument is 0, so the player's -50 comes in through the company it controls.
TEST_F(WorldTest, EffectFactorMultipliesTheFourSets) {
    uint32_t player = addPlayer();
    uint32_t company = addCompany(player);
    uint32_t territory = addTerritory();
    g_gameState.effects.p[40] = 10;
    getCompany(company)->effects.p[40] = 20;
    getPlayer(player)->effects.p[40] = -50;
    getTerritory(territory)->effects.p[40] = 100;
    EXPECT_FLOAT_EQ(getEffectFactor(40, company, 0, territory), 1.1f * 1.2f * 0.5f * 2.0f);
    EXPECT_EQ(getEffectPercentSum(40, company, 0, territory), 80);
    EXPECT_FLOAT_EQ(getEffectFactor(40, 0, 0, 0), 1.1f);
    // An index outside 0 to kEffectCount - 1 gives the neutral factor 1.0, so a caller with no
    // effect to apply changes nothing.
    EXPECT_FLOAT_EQ(getEffectFactor(-1, company, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(getEffectFactor(kEffectCount, company, 0, 0), 1.0f);
}

// Two limits work here. Each set counts as no less than -99, so -120 and -300 both become -99 and
// the sum is 4 * -99 = -396, not -618. The product would then be 0.01 to the fourth power, and the
// total is held at 0.01, so a factor never reaches zero or turns negative.
TEST_F(WorldTest, EffectFactorHasAFloor) {
    uint32_t player = addPlayer();
    uint32_t company = addCompany(player);
    uint32_t territory = addTerritory();
    g_gameState.effects.p[9] = -99;
    getCompany(company)->effects.p[9] = -120;
    getPlayer(player)->effects.p[9] = -300;
    getTerritory(territory)->effects.p[9] = -99;
    EXPECT_FLOAT_EQ(getEffectFactor(9, company, 0, territory), 0.01f);
    EXPECT_EQ(getEffectPercentSum(9, company, 0, territory), -396);
}

// The company is made with player 0, so no player set is found through it. A player named in the
// call does count: 2.0 * 1.5 = 3.0.
TEST_F(WorldTest, WithoutAControllingPlayerOnlyThreeSetsCount) {
    uint32_t bystander = addPlayer();
    uint32_t company = addCompany(0);
    getPlayer(bystander)->effects.p[12] = 50;
    getCompany(company)->effects.p[12] = 100;
    EXPECT_FLOAT_EQ(getEffectFactor(12, company, 0, 0), 2.0f);
    EXPECT_FLOAT_EQ(getEffectFactor(12, company, bystander, 0), 3.0f);
}

TEST_F(WorldTest, PrimeRateAndInterestLevel) {
    uint32_t company = addCompany();
    EXPECT_NEAR(getPrimeRate(0), 0.08, 1e-9);
    // Effect 32 is added to the rate in percentage points, 0.08 + 0.02 = 0.10; it does not scale
    // the rate as a factor would.
    getCompany(company)->effects.p[32] = 2;
    EXPECT_NEAR(getPrimeRate(company), 0.10, 1e-9);
    // A higher level means cheaper money: 0.09 - 4 * 0.01 = 0.05.
    setInterestLevel(4);
    EXPECT_NEAR(g_gameState.baseRate, 0.05, 1e-6);
}

// The years sit on both sides of each boundary: 1840 already belongs to era 2 and 1880 to era 3.
TEST_F(WorldTest, EraBoundaries) {
    const struct {
        uint16_t year;
        int era;
    } cases[] = {{1839, 1}, {1840, 2}, {1879, 2}, {1880, 3}};
    for (auto c : cases) {
        g_gameState.date.year = c.year;
        EXPECT_EQ(getEraForYear(), c.era) << c.year;
    }
    g_gameState.date.year = 1830;
    // Sandbox mode overrides the year, so even 1830 counts as era 3.
    g_sandboxMode = true;
    EXPECT_EQ(getEraForYear(), 3);
}

// The options record's world switches are this machine's own: they count alone and never with two
// seats, where every machine must compute alike; an era outside 1..3 leaves it to the year.
TEST_F(WorldTest, TheOptionsWorldSwitchesCountOnlyAlone) {
    OptionsRecord options{};
    g_options = &options;
    g_gameState.date.year = 1830;
    g_gameState.date.month = 1;
    // Seat counts 0 and 1 both mean alone. An era of 7 is out of range, so 1830 decides and gives
    // era 1; with two seats the forced era 2 and both switches are ignored, which gives era 1
    // again.
    const struct {
        int32_t players;
        uint8_t era, improvements, investment;
        int32_t wantEra;
        bool wantImprovement, wantInvestment;
    } cases[] = {
        {0, 0, 0, 0, 1, false, false}, {0, 2, 1, 1, 2, true, true},   {1, 3, 1, 1, 3, true, true},
        {0, 7, 0, 0, 1, false, false}, {2, 2, 1, 1, 1, false, false},
    };
    for (const auto& c : cases) {
        g_netPlayerCount = c.players;
        options.forcedEra = c.era;
        options.allImprovements = c.improvements;
        options.computerInvestment = c.investment;
        EXPECT_EQ(getEraForYear(), c.wantEra) << c.players << " " << int(c.era);
        EXPECT_EQ(isStructureTypeAvailable(3), c.wantImprovement) << "TELEP comes in 1905; " << c.players;
        EXPECT_EQ(computerInvestmentOn(), c.wantInvestment) << c.players;
    }
    // The options record is a local of this test, so the global pointer to it has to be cleared
    // before it goes out of scope.
    g_netPlayerCount = 0;
    g_options = nullptr;
}

// Each row holds a cargo, the cargo it is shown as and the cargo it is grouped with. All of 36 to
// 42 are shown as 42, but they group differently: 40 joins 39, while 41 and 42 join 36. The
// neighbours 35 and 43 lie just outside the range and stay themselves.
TEST_F(WorldTest, CargoRemapAndGroups) {
    const int pairs[][3] = {{36, 42, 36}, {37, 42, 37}, {38, 42, 38}, {39, 42, 39}, {40, 42, 39},
                            {41, 42, 36}, {42, 42, 36}, {35, 35, 35}, {5, 5, 5},    {43, 43, 43}};
    for (auto p : pairs) {
        EXPECT_EQ(remapCargoForDisplay(p[0]), p[1]) << p[0];
        EXPECT_EQ(groupCargoKind(p[0]), p[2]) << p[0];
    }
}

TEST_F(WorldTest, ImprovementsArriveInMonthNineAndEnginesInMonthSix) {
    // TELEP (row 3) first offered in 1905.
    g_gameState.date.year = 1905;
    g_gameState.date.month = 8;
    EXPECT_FALSE(isStructureTypeAvailable(3));
    g_gameState.date.month = 9;
    EXPECT_TRUE(isStructureTypeAvailable(3));
    EXPECT_FALSE(isStructureTypeAvailable(12)) << "an empty row";
    EXPECT_FALSE(isStructureTypeAvailable(30));
    // Cargo set 1 leaves row 5 unavailable at this date, while row 3 is still offered.
    g_scenario.cargoSet = 1;
    EXPECT_FALSE(isStructureTypeAvailable(5));
    EXPECT_TRUE(isStructureTypeAvailable(3));

    const int engine = 10;
    // The first year of an engine is kept in its car row, so the test reads it from there and the
    // check holds whatever year the table has.
    const CarType& car = g_carTypes[g_engineTypes[engine].engineCarRow];
    g_gameState.date.year = car.firstYear;
    g_gameState.date.month = 5;
    EXPECT_FALSE(isEngineTypeAvailable(engine, 0));
    g_gameState.date.month = 6;
    EXPECT_TRUE(isEngineTypeAvailable(engine, 0));
    // Clearing the enabled entry withdraws an engine whose date has come. Effect 127 + 10 = 137 on
    // a company then grants it to that company again, which is why the next query passes the
    // company and not 0.
    g_gameState.engineEnabled[engine] = 0;
    EXPECT_FALSE(isEngineTypeAvailable(engine, 0));
    uint32_t company = addCompany();
    getCompany(company)->effects.p[127 + engine] = 1;
    EXPECT_TRUE(isEngineTypeAvailable(engine, company));
    // For engine 64 the entry is counted from 243, so this is effect 307 in the set that applies
    // to the whole game.
    g_gameState.effects.p[243 + 64] = -1;
    EXPECT_FALSE(isEngineTypeAvailable(64, company));
    // kEngineTypes is one past the last engine, so it is answered with false and not looked up.
    EXPECT_FALSE(isEngineTypeAvailable(kEngineTypes, company));
}

TEST_F(WorldTest, EconomyStaysInItsBounds) {
    // Every pass is a new month, from February 1830 (1 / 12 = 0, 1 % 12 + 1 = 2) to April 1863
    // (399 / 12 = 33, 399 % 12 + 1 = 4). The climate moves only when the month is new, so a
    // repeated date would test nothing.
    for (int month = 1; month < 400; ++month) {
        g_gameState.date.year = static_cast<uint16_t>(1830 + month / 12);
        g_gameState.date.month = static_cast<uint8_t>(month % 12 + 1);
        updateEconomyClimate();
        // The unary plus hands the check a copy of the field, promoted to int where the field is
        // narrower, so a failure prints a number and not a character.
        ASSERT_GE(+g_gameState.interestLevel, 0);
        ASSERT_LE(+g_gameState.interestLevel, 4);
        ASSERT_GE(+g_gameState.drift, -5);
        ASSERT_LE(+g_gameState.drift, 5);
        // The base rate must follow the level at every step: 0.09 at level 0 down to 0.05 at level
        // 4.
        ASSERT_NEAR(g_gameState.baseRate, 0.09 - g_gameState.interestLevel * 0.01, 1e-6);
    }
    // The random stream is shared by the simulation, so a second call in the same month must leave
    // the seed untouched; an extra draw would shift every later result.
    const int32_t seed = getRandomSeed();
    updateEconomyClimate();
    EXPECT_EQ(getRandomSeed(), seed) << "the same month draws nothing";
}

// An economy change away from the newspaper (several seats, or alone with the options' switch on) goes
// to this machine's status line and, unless a message box is up, into the message list as a text
// message with the values 8, 0, 0, 0; alone without the switch it is a news item.
TEST_F(WorldTest, AnEconomyChangeIsAnnouncedOnTheStatusLineOrInTheNews) {
    // Every text from 1189 to 1211 is set to T and its own number, so an announcement shows which
    // texts were picked.
    std::string lng;
    for (int n = 1189; n <= 1211; ++n)
        lng += std::to_string(n) + " \"T" + std::to_string(n) + "\"\n";
    useTexts(lng);
    OptionsRecord options{};
    g_options = &options;
    // The log is static because a lambda without captures can still use it, and only such a lambda
    // converts to the plain function pointer the hook takes. Being static it outlives a pass, so
    // each case clears it.
    static std::vector<std::string> log;
    g_serviceCallLog = &log;
    g_messageWindowHooks.showStatusText = [](const char* text, bool, uint32_t) {
        log.push_back(std::string("showStatusText ") + text);
    };
    const struct {
        const char* what;
        int32_t seats;
        uint8_t statusSwitch;
        bool boxUp;
        bool news, status, entry;
    } cases[] = {
        {"alone", 1, 0, false, true, false, false},
        {"alone, status switch on", 1, 1, false, false, true, true},
        {"two seats", 2, 0, false, false, true, true},
        {"two seats, a box up", 2, 0, true, false, true, false},
    };
    for (const auto& c : cases) {
        log.clear();
        clearMessageHistory();
        g_netPlayerCount = c.seats;
        options.economyNewsAlone = c.statusSwitch;
        // The unary plus turns the lambda into a function pointer, a type that can stand beside
        // nullptr in one conditional expression.
        g_messageWindowHooks.messageBoxShown = c.boxUp ? +[] { return true; } : nullptr;
        // The same seed starts every case. The climate is recorded as last updated in January
        // 1850, so the first pass, February 1850, counts as a new month.
        setRandomSeed(3);
        g_gameState.economyYear = 1850;
        g_gameState.economyMonth = 1;
        g_gameState.date.year = 1850;
        int32_t before = g_gameState.interestLevel, month = 1;
        // Steps month by month until the level moves. Afterwards before holds the level ahead of
        // the last update, which gives the direction of the change; the limit of 600 months ends
        // the loop if the level never moves, and the check below then fails.
        while (g_gameState.interestLevel == before && month < 600) {
            before = g_gameState.interestLevel;
            g_gameState.date.year = uint16_t(1850 + month / 12);
            g_gameState.date.month = uint8_t(month % 12 + 1);
            ++month;
            updateEconomyClimate();
        }
        ASSERT_NE(+g_gameState.interestLevel, before) << c.what;
        const int32_t level = g_gameState.interestLevel;
        // The text depends on the new level and on the direction, with rising levels five rows
        // further on. Falling to 2 gives row 2 and title 1189 + 4 = 1193; rising to 2 gives row 7
        // and title 1202 + 4 = 1206. The body is the text after the title.
        const int32_t row = level + (level > before ? 5 : 0);
        const int32_t title = row < 5 ? 1189 + 2 * row : 1202 + 2 * (row - 5);
        const std::string text = "T" + std::to_string(title) + "\n\nT" + std::to_string(title + 1);
        // Both counts must be exact: the channel a case does not use has to stay silent, and the
        // one it uses must announce the change once.
        EXPECT_EQ(std::count(log.begin(), log.end(), "addNewsItem T" + std::to_string(title)), c.news ? 1 : 0)
            << c.what;
        EXPECT_EQ(std::count(log.begin(), log.end(), "showStatusText " + text), c.status ? 1 : 0) << c.what;
        ASSERT_EQ(g_messageList.count, c.entry ? 1 : 0) << c.what;
        if (!c.entry) continue;
        const MessageListEntry& e = g_messageList.entries[0];
        ASSERT_EQ(e.kind, 1u);
        ASSERT_EQ(e.data.size(), size_t(kTextMessageSize));
        TextMessage m;
        // The entry keeps its message as raw bytes, so it is copied into a real TextMessage before
        // its fields are read; the size is checked first.
        std::memcpy(&m, e.data.data(), sizeof m);
        EXPECT_EQ(std::string(m.text), text);
        EXPECT_EQ(std::vector<uint32_t>(m.values, m.values + 4), (std::vector<uint32_t>{8, 0, 0, 0}));
    }
    g_messageWindowHooks.messageBoxShown = nullptr;
    g_messageWindowHooks.showStatusText = nullptr;
    g_netPlayerCount = 0;
    g_serviceCallLog = nullptr;
    g_options = nullptr;
}

TEST_F(WorldTest, StationGroupsWithoutTrackRoutes) {
    uint32_t company = addCompany();
    uint32_t first = addStation(company, 1, 1);
    addStation(company, 5, 5);
    uint32_t removed = addStation(0, 7, 7);
    getStation(removed)->deleted = 1;
    getCompany(company)->homeStation = first;
    addRosterCompany(company);
    // With no routes between stations each live station becomes a group of its own, and the
    // deleted one gets group 0. The company's main group is the group of its home station, here
    // group 1 with one member.
    rebuildStationGroups();
    EXPECT_EQ(+getStation(1)->group, 1);
    EXPECT_EQ(+getStation(2)->group, 2);
    EXPECT_EQ(+getStation(removed)->group, 0);
    EXPECT_EQ(+getStation(1)->shareCount, 1u);
    EXPECT_EQ(+getCompany(company)->mainGroup, 1u);
    EXPECT_EQ(+getCompany(company)->mainGroupSize, 1u);

    getStation(1)->city = 4;
    getStation(2)->territory = 6;
    // City 4 and territory 6 are touched by stations 1 and 2, which are in different groups, so no
    // single group serves both.
    EXPECT_FALSE(findSharedStationGroup(4, 1, 6, 0, 0));
    getStation(2)->city = 4;
    getStation(2)->territory = 0;
    getStation(1)->territory = 6;
    // Station 1 now lies in both places, so its group alone is enough. The last argument limits
    // the search to one company's stations, and another id finds nothing.
    EXPECT_TRUE(findSharedStationGroup(4, 1, 6, 0, company));
    EXPECT_FALSE(findSharedStationGroup(4, 1, 6, 0, company + 1));
}

// A city's offer goes to the first station in it whose group reaches a station in another city, once;
// the owner, when it is the player's company, hears of it.
TEST_F(WorldTest, ACityOfferIsPaidOnceForAStationJoinedToAnotherCity) {
    // The hook reports a route between any two stations, so the rebuild puts both stations into
    // one group.
    g_worldLayerHooks.findRoute = [](int32_t, int32_t, int32_t, int32_t) { return true; };
    useTexts("253 \"%1 pays you %2.\"\n");
    const uint32_t company = addCompany();
    addRosterCompany(company);
    const int32_t currentBefore = g_currentCompanyId;
    // The message is only raised for the player's own company, so this company is made the current
    // one and the old id is put back at the end.
    g_currentCompanyId = int32_t(company);
    City town{}, village{};
    std::strcpy(town.name, "Ashby");
    std::strcpy(village.name, "Brook");
    const uint32_t ashby = add(g_cityTable, town), brook = add(g_cityTable, village);
    getCity(ashby)->id = uint16_t(ashby);
    getCity(brook)->id = uint16_t(brook);
    getCity(ashby)->offer = 300000;
    const uint32_t inAshby = addStation(company, 2, 2);
    getStation(inAshby)->city = ashby;
    // Two stations of one group in the same city take nothing.
    const uint32_t second = addStation(company, 4, 2);
    getStation(second)->city = ashby;
    resetMessagesState();
    // Rebuilding the groups is also what pays offers, so no separate call is needed. Both stations
    // are still in Ashby here, and the offer has to survive.
    rebuildStationGroups();
    EXPECT_EQ(+getCompany(company)->ledger[kOtherRevenueLine], 0.0);
    EXPECT_EQ(+getCity(ashby)->offer, 300000);
    // Joined to a station in another city: the offer is paid and cleared, and paid once only.
    getStation(second)->city = brook;
    const double cash = getCompany(company)->balance[kCashItem];
    // The second rebuild finds the offer already cleared to 0. Were it not cleared, ledger and
    // cash would rise by 600000 instead of 300000.
    rebuildStationGroups();
    rebuildStationGroups();
    EXPECT_EQ(+getCompany(company)->ledger[kOtherRevenueLine], 300000.0);
    EXPECT_EQ(+getCompany(company)->balance[kCashItem], cash + 300000.0);
    EXPECT_EQ(+getCity(ashby)->offer, 0);
    std::string money;
    // The expected amount goes through the game's own formatter, so the check does not depend on
    // how money is written.
    formatMoney(money, 2, 300000, 40);
    ASSERT_NE(firstDeferredMessage(), nullptr);
    EXPECT_EQ(std::string(firstDeferredMessage()->text), "Ashby pays you " + money + ".");
    EXPECT_EQ(firstDeferredMessage()->type, 0u);
    EXPECT_EQ(firstDeferredMessage()->next, nullptr);
    resetMessagesState();
    g_currentCompanyId = currentBefore;
}

TEST_F(WorldTest, SettingTheDateRefreshesAvailability) {
    // The time of day comes from the second argument, in minutes: 12 * 60 + 30 = 750 is 12:30, and
    // it replaces the zero hour and minute in the date. The minute counter must agree with the
    // full date and time.
    setGameDate(GameDate{1950, 3, 4, 0, 0}, 12 * 60 + 30);
    EXPECT_EQ(+g_gameState.date.hour, 12);
    EXPECT_EQ(+g_gameState.startDate.year, 1950);
    EXPECT_EQ(+g_gameState.minuteCounter, minutesOfDate(GameDate{1950, 3, 4, 12, 30}));
    EXPECT_EQ(+g_gameState.kindArrived[24], 1);
    // Going back in time has to recompute the arrivals and not just add to them: entry 24, set for
    // 1950, is cleared again, while entry 18 is set.
    setGameDate(GameDate{1949, 12, 28, 0, 0}, 0);
    EXPECT_EQ(+g_gameState.kindArrived[24], 0);
    EXPECT_EQ(+g_gameState.kindArrived[18], 1);
    EXPECT_EQ(+g_gameState.interestLevel, 2);
}

TEST_F(WorldTest, SettingTheDateRestartsThePacingTheClockTimesAndAHostChange) {
    // All the fields start nonzero, so a zero afterwards can only come from setting the date.
    g_pacing.lastDue = g_pacing.lastStep = g_pacing.previousLastDue = g_pacing.firstStep = 5000;
    g_clockTimings.betweenMs = g_clockTimings.lastEndTick = 77;
    g_commands.afterHostChange = true;
    setGameDate(GameDate{1900, 6, 1, 0, 0}, 0);
    const uint32_t after[] = {g_pacing.lastDue,   g_pacing.lastStep,        g_pacing.previousLastDue,
                              g_pacing.firstStep, g_clockTimings.betweenMs, g_clockTimings.lastEndTick};
    EXPECT_EQ(std::vector<uint32_t>(std::begin(after), std::end(after)), std::vector<uint32_t>(6, 0));
    EXPECT_FALSE(g_commands.afterHostChange);
}

namespace {

// A station of the company on a map of 32 x 32, its building placed as a player places it.
uint32_t placeStation(uint32_t company) {
    createNewWorld(32, 32);
    const uint32_t building = createBuilding(14, 14, stationTypeRow(0, 0), 0, int32_t(company), 0, -1);
    // Gives 0 when the building could not be placed; callers check for that before they use the
    // station.
    return building ? getBuilding(building)->station : 0;
}

// The cells whose object list holds the building, each also found by buildingAtCell.
std::vector<std::pair<int32_t, int32_t>> coveredCells(uint32_t building) {
    std::vector<std::pair<int32_t, int32_t>> cells;
    // Scans the whole map and not just the building's box, so a cell left over from an earlier
    // footprint is counted too.
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x)
            if (hasCellObject(cellAt(x, y), kCellObjectBuilding, building)) {
                const Building* at = buildingAtCell(x, y);
                EXPECT_TRUE(at && at->id == building) << x << "," << y;
                cells.emplace_back(x, y);
            }
    return cells;
}

} // namespace

TEST_F(WorldTest, StationImprovementsAreBoughtAtTheEffectPrice) {
    const uint32_t company = addCompany();
    const uint32_t station = placeStation(company);
    ASSERT_NE(station, 0u);
    const uint32_t building = getStation(station)->building;
    // The improvements held at the start are kept, because a purchase adds its bits to them and
    // must not drop any.
    const uint32_t valueBefore = getBuilding(building)->value, had = getStation(station)->improvements;
    g_gameState.effects.p[8] = 50;
    applyStationImprovements(station, (1u << 2) | (1u << 7));
    EXPECT_EQ(+getStation(station)->size, 2);
    EXPECT_EQ(+getBuilding(building)->typeRow, stationTypeRow(2, 0));
    // Effect 8 at 50 raises the price by half: 216000 * 1.5 = 324000. The value grows by that less
    // 50000, which the effect does not scale, so by 274000.
    EXPECT_EQ(getBuilding(building)->value - valueBefore, uint32_t((200000 + 16000) * 1.5 - 50000));
    EXPECT_EQ(+getStation(station)->improvements, had | (1u << 2) | (1u << 7));
    // No station has id 999; the call must simply return.
    applyStationImprovements(999, 1);
    // A building row from a file beyond the station rows keeps its row rather than running past the table,
    // and nothing is bought.
    getBuilding(building)->typeRow = 120;
    applyStationImprovements(station, 1u << 1);
    EXPECT_EQ(+getBuilding(building)->typeRow, 120);
    EXPECT_EQ(+getStation(station)->improvements, had | (1u << 2) | (1u << 7));
}

// Small to medium to large: the building grows in place onto 1, then 2, then 4 cells, each found by the
// map, none of the old left, every view corner on one of them, and the view marked 4 cells round it.
TEST_F(WorldTest, AGrownStationStandsOnItsLargerFootprint) {
    const uint32_t company = addCompany();
    const uint32_t station = placeStation(company);
    ASSERT_NE(station, 0u);
    const uint32_t building = getStation(station)->building;
    EXPECT_EQ(coveredCells(building).size(), 1u);
    watchViewMarks(true);
    const struct {
        uint32_t bit;
        size_t cells;
    } steps[] = {{1u << 1, 2}, {1u << 2, 4}};
    for (const auto& step : steps) {
        // Draining first empties the marks, so what is drained after the purchase comes from this
        // growth alone.
        drainViewMarks();
        applyStationImprovements(station, step.bit);
        const Building* b = getBuilding(building);
        const auto cells = coveredCells(building);
        EXPECT_EQ(cells.size(), step.cells) << "size bit " << step.bit;
        for (const auto& [x, y] : cells)
            EXPECT_TRUE(x >= b->box[0] && x <= b->box[2] && y >= b->box[1] && y <= b->box[3]);
        // The building keeps one view corner for each of the four map rotations, and a corner left
        // on a cell outside the new footprint would fail here.
        for (int r = 0; r < 4; ++r)
            EXPECT_TRUE(
                hasCellObject(cellAt(b->viewCornerX[r], b->viewCornerY[r]), kCellObjectBuilding, building))
                << "rotation " << r;
        const CellBox marked = drainViewMarks().cells;
        // The marked box may be larger but must contain the building's box widened by 4 on each
        // side: a box from x 13 to 14 needs marks from 9 to 18.
        EXPECT_TRUE(marked.x0 <= b->box[0] - 4 && marked.y0 <= b->box[1] - 4 && marked.x1 >= b->box[2] + 4 &&
                    marked.y1 >= b->box[3] + 4)
            << marked.x0 << "," << marked.y0 << " " << marked.x1 << "," << marked.y1;
    }
    watchViewMarks(false);
}

// A cell the larger building needs holding another building: every machine refuses the whole purchase
// as the command runs, as the station screen refuses it (text 346).
TEST_F(WorldTest, AGrownStationWithoutRoomIsRefusedWhole) {
    const uint32_t company = addCompany();
    const uint32_t station = placeStation(company);
    ASSERT_NE(station, 0u);
    const uint32_t building = getStation(station)->building;
    const uint32_t other = createBuilding(4, 4, stationTypeRow(0, 0), 0, int32_t(company), 0, -1);
    ASSERT_NE(other, 0u);
    const int32_t row = stationTypeRow(1, 0);
    const Building* b = getBuilding(building);
    // Stays at -1 when no cell qualifies, which the check after the search catches.
    std::pair<int32_t, int32_t> needed{-1, -1};
    // The type's mask is laid out backwards from the anchor: mask cell (1, 0) of a building
    // anchored at (14, 14) is map cell (13, 14). The search keeps the last cell that the medium
    // building covers and the small one does not.
    for (int32_t j = 0; j < 10; ++j)
        for (int32_t i = 0; i < 10; ++i)
            if ((kBuildingTypes[size_t(row)].mask(i, j) & kFootCovered) &&
                !hasCellObject(cellAt(b->anchorX - i, b->anchorY - j), kCellObjectBuilding, building))
                needed = {b->anchorX - i, b->anchorY - j};
    ASSERT_GE(needed.first, 0) << "the medium building covers no cell the small one does not";
    // The upgrade fits before the cell is taken, so the refusal that follows is due to that one
    // cell.
    EXPECT_TRUE(stationUpgradeFits(getStation(station), 1u << 1, company));
    insertCellObject(cellAt(needed.first, needed.second), kCellObjectBuilding, other);
    EXPECT_FALSE(stationUpgradeFits(getStation(station), 1u << 1, company));
    const double cash = Company::balanceItem(getCompany(company), kCashItem);
    const uint32_t had = getStation(station)->improvements;
    // Bit 7 needs no larger footprint, yet it is refused together with the size bit: size, row,
    // improvements, cash and covered cells all stay as they were.
    applyStationImprovements(station, (1u << 1) | (1u << 7));
    EXPECT_EQ(+getStation(station)->size, 0);
    EXPECT_EQ(+getBuilding(building)->typeRow, stationTypeRow(0, 0));
    EXPECT_EQ(+getStation(station)->improvements, had);
    EXPECT_EQ(Company::balanceItem(getCompany(company), kCashItem), cash);
    EXPECT_EQ(coveredCells(building).size(), 1u);
}

TEST_F(WorldTest, PlacementSettingsAreSavedAndRestored) {
    g_trackOptions = TrackOptions{1, 3, 1, 1};
    // Two cancels nest. Only the outer one may save the settings; if the inner one saved as well,
    // it would store the defaults just set and bridge type 3 would be lost.
    cancelPendingPlacement();
    cancelPendingPlacement();
    EXPECT_EQ(+g_trackOptions.electrify, 0);
    EXPECT_EQ(+g_trackOptions.bridgeType, 1);
    EXPECT_EQ(+g_trackOptions.single, 0);
    restorePlacementCursor();
    EXPECT_EQ(+g_trackOptions.bridgeType, 1) << "still inside the outer placement";
    restorePlacementCursor();
    EXPECT_EQ(+g_trackOptions.bridgeType, 3);
    EXPECT_EQ(+g_trackOptions.straightOnly, 1);
    // One restore more than there were cancels: the nesting count must stop at 0 and not go
    // negative, or the next placement would start out of step.
    restorePlacementCursor();
    EXPECT_EQ(g_placementNesting, 0);
    EXPECT_EQ(g_refreshSuspended, 0) << "every suspension is lifted again";
}

// Each of the three ways is tried alone: the options pointer is cleared before sandbox mode is
// set, and sandbox mode is cleared before the year moves to 1900.
TEST_F(WorldTest, ElectricEnginesAreAvailableByYearOrSwitch) {
    EXPECT_FALSE(anyEngineAvailable()) << "no electric engine in 1830";
    OptionsRecord options{};
    options.allowAnyEngine = 1;
    g_options = &options;
    EXPECT_TRUE(anyEngineAvailable());
    g_options = nullptr;
    g_sandboxMode = true;
    EXPECT_TRUE(anyEngineAvailable());
    g_sandboxMode = false;
    g_gameState.date.year = 1900;
    EXPECT_TRUE(anyEngineAvailable());
}
