/*
 * Checks the state a world begins in: what building a world puts in the global game state,
 * scenario and tables, and what a scenario start then changes there. The tests work on shared
 * globals, which the fixture gives them as a 16 by 12 world dated 1830. They usually spoil or fill
 * some of those globals, call one builder or start function, and read the same globals back.
 * Recounts, such as the one for available cargo, do not follow from changing a setting, so the
 * tests call them after the change.
 */
#include "economy/condition_language.h"
#include "economy/economy_records.h"
#include "game/world_fixture.h"
#include "mapview/dirty_regions.h"
#include "mapview/map_camera.h"
#include "sim/calendar.h"
#include "sim/new_world.h"
#include "sim/scenario_start.h"
#include "world/net_session.h"
#include "world/view_marks.h"

#include <cstring>

// The unary plus hands the macros a promoted copy of a field instead of a reference to it, so
// byte-wide fields also print as numbers when a check fails.
TEST_F(WorldTest, ANewWorldHasItsDefaults) {
    EXPECT_EQ(g_mapWidth, 16);
    EXPECT_EQ(+g_gameState.running, 1u);
    EXPECT_EQ(+g_gameState.speed, 3u);
    EXPECT_EQ(+g_gameState.date.year, 1830);
    EXPECT_EQ(+g_gameState.date.month, 1);
    EXPECT_EQ(+g_gameState.date.day, 1);
    // A year counts 483840 here and the first of January adds nothing, so the counter starts at
    // 885427200, which still fits 32 bits.
    EXPECT_EQ(+g_gameState.minuteCounter, 1830u * 483840u);
    EXPECT_EQ(+g_gameState.startDate.year, 1830);
    EXPECT_EQ(+g_gameState.boxMax[0], -1);
    EXPECT_EQ(+g_gameState.engineEnabled[65], 1);
    // This and the next value are only bounded from above, so the test does not depend on one
    // exact number.
    EXPECT_LE(+g_gameState.trainNameSuffix, 4);
    EXPECT_LE(+g_gameState.random721, 1000u);
    EXPECT_EQ(+g_scenario.startYear, 1830u);
    EXPECT_EQ(+g_scenario.profileAllowed[0], 0);
    EXPECT_EQ(+g_scenario.profileAllowed[40], 1);
    EXPECT_EQ(+g_gameState.managerWithheld[0], 0) << "every manager may be hired in a new game";
    EXPECT_EQ(+g_gameState.managerWithheld[39], 0);
    EXPECT_FLOAT_EQ(g_scenario.inflation, 0.005f);
    // Entries 48 and 49 lie on either side of the change in default, so defaults shifted by one
    // entry fail here.
    EXPECT_EQ(+g_scenario.regions[48].disabled, 0);
    EXPECT_EQ(+g_scenario.regions[49].disabled, 1);
    EXPECT_EQ(+g_scenario.cargoSlots[1].nextRowHead[0], 2) << "row 2's number closes setting 1";
    EXPECT_EQ(+g_scenario.cargoSlots[2].byte15, 127);
    EXPECT_EQ(+g_scenario.cargoSlots[2].mode, 1);
    EXPECT_EQ(+g_scenario.cargoSlots[2].secondCargo, 127);
    EXPECT_FLOAT_EQ(g_scenario.cargoSlots[2].factor, 1.0f);
    EXPECT_EQ(+g_scenarioTuning.timeoutMs, 6000);
    EXPECT_FLOAT_EQ(g_scenarioTuning.factors[2], 0.3f);
    // The first and the last cell of the 16 by 12 grid: a fill that stops short misses the second.
    for (MapCell* cell : {cellAt(0, 0), cellAt(15, 11)}) {
        EXPECT_EQ(+cell->territory, 1);
        EXPECT_EQ(+cell->flags, 1);
        EXPECT_EQ(+cell->objectHead, 0);
    }
    // Corners outnumber cells by one each way, 17 by 13 here, so the last corner is (16, 12).
    EXPECT_EQ(+cornerAt(16, 12)->height, 0);
}

// Worlds of 16 by 12 and 12 by 16 both hold 192 cells, so the second creation shows that the sides
// decide whether a cache is kept, not the cell count.
TEST_F(WorldTest, TheSameSizeKeepsTheRotationCaches) {
    g_viewMarkHooks.worldReplaced = cameraForNewWorld; // as the map view answers a new world
    rebuildRotationCache(0);
    // The cache has to exist first, or the null check after the change of size would pass without
    // proving anything.
    ASSERT_NE(rotationVertices(0), nullptr);
    createNewWorld(16, 12);
    EXPECT_NE(rotationVertices(0), nullptr);
    EXPECT_TRUE(g_rotationBox[0].set); // the whole map is rebuilt all the same
    createNewWorld(12, 16);
    EXPECT_EQ(rotationVertices(0), nullptr);
    EXPECT_EQ(g_mapPixelBounds[7].right[1], 16 * 128 / 2);
}

TEST_F(WorldTest, AFilledWorldIsDestroyedCleanly) {
    uint32_t company = addCompany();
    addRosterCompany(company);
    addPlayer();
    addStation(company, 1, 1);
    MapEffect effect{};
    effect.x = 2;
    effect.y = 2;
    uint32_t puff = add(g_mapEffectTable, effect);
    insertCellObject(cellAt(2, 2), kCellObjectMapEffect, puff);
    MapCell::addTrackPiece(cellAt(3, 3), 0x11, 0, false, company, true);
    destroyWorldTables();
    EXPECT_EQ(g_mapCells, nullptr);
    EXPECT_EQ(g_companyTable, nullptr);
    EXPECT_EQ(g_cellObjectTable, nullptr);
    // The second call finds the tables already gone and has to cope with null pointers.
    destroyWorldTables();
    // The large map has 150000 cells, more than 16 bits can number; the small one has the single
    // cell (0, 0) and its far corner at (1, 1).
    for (auto [w, h] : {std::pair{300u, 500u}, {1u, 1u}}) {
        createNewWorld(w, h);
        EXPECT_EQ(+g_gameState.companyCount, 0) << "the roster goes with the game state";
        EXPECT_NE(cellAt(int32_t(w) - 1, int32_t(h) - 1), nullptr);
        EXPECT_NE(cornerAt(int32_t(w), int32_t(h)), nullptr);
    }
}

// A refused size still leaves the record tables built. Only the grid is absent, with a width of 0
// and null from a cell lookup.
TEST_F(WorldTest, AMapSizeOutsideTheLimitsMakesNoGrid) {
    for (auto [w, h] : {std::pair{0u, 10u}, {10u, 0u}, {kMaxMapSide + 1, 10u}}) {
        createNewWorld(w, h);
        EXPECT_EQ(g_mapWidth, 0);
        EXPECT_EQ(cellAt(0, 0), nullptr);
        EXPECT_NE(g_stationTable, nullptr);
    }
}

TEST_F(WorldTest, ResetGameOptionsSetsItsDefaults) {
    // 0xAB is neither 0 nor 1, so a byte in the checked range that the reset passes over fails the
    // loop below.
    std::memset(&g_gameOptions, 0xAB, sizeof g_gameOptions);
    resetGameOptions(7, 1);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&g_gameOptions);
    EXPECT_EQ(+g_gameOptions.first, 7u);
    EXPECT_EQ(+g_gameOptions.v22, -1);
    for (int i = 26; i < 134; ++i) {
        const bool one = i == 46 || i == 51 || i == 55 || i == 58 || i == 60 || i == 61;
        EXPECT_EQ(bytes[i], one ? 1 : 0) << i;
    }
}

TEST_F(WorldTest, AStartYearOutsideTheRangeStartsIn1830) {
    g_mapEditorMode = true;
    g_scenario.startYear = 1799;
    setUpScenarioRoster();
    EXPECT_EQ(+g_scenario.startYear, 1830u);
    EXPECT_EQ(+g_gameState.date.year, 1830);
    EXPECT_EQ(+g_gameState.date.hour, 1);
    EXPECT_EQ(+g_gameState.date.minute, 1);

    // The year chosen in the set-up takes a different way in from the scenario's own year above,
    // and falls back to 1830 as well.
    g_gameSetup.startYear = 1799;
    beginScenario();
    EXPECT_EQ(+g_gameState.date.year, 1830);
    // An acceptable year is kept, which shows that the fallback is not applied to every start.
    g_gameSetup.startYear = 1901;
    beginScenario();
    EXPECT_EQ(+g_gameState.date.year, 1901);
}

TEST_F(WorldTest, BeginScenarioSetsDifficultyPatienceAndSeats) {
    // A new world already runs at speed 3, so it is set to 0 to show that the start itself
    // restores it.
    g_gameState.speed = 0;
    // Two settings packed into one value, 10: the low three bits hold 2 and the bits from 3 up
    // hold 1.
    g_gameSetup.difficulty = 2 | (1 << 3);
    std::strcpy(g_gameState.rewards[0].name, "Al");
    std::strcpy(g_gameState.rewards[1].name, "B");
    g_gameState.rewards[1].flags = 3;
    const uint32_t eager = addPlayer(1), reluctant = addPlayer(36), neutral = addPlayer(0);
    getPlayer(neutral)->profile = 99; // out of the table: the neutral row
    beginScenario();
    EXPECT_EQ(+g_gameState.speed, 3u);
    const uint8_t expected[7] = {0, 0, 1, 1, 1, 0, 2};
    EXPECT_EQ(+std::memcmp(g_gameState.difficulty, expected, 7), 0);
    EXPECT_EQ(+g_gameState.banditLevel, 20);
    for (uint32_t id : {eager, reluctant, neutral}) {
        // The fixed part, 1 * 80, is taken off first, so accepted times run from 72080 to 576080.
        // A time left at 0 would wrap round to a huge unsigned number and fail the upper bound.
        const uint32_t t = getPlayer(id)->nextActionTime - (4 - 2 - 1) * 80;
        EXPECT_GE(t, 72000u);
        EXPECT_LE(t, 576000u);
    }
    // The entry with the two-letter name ends with 2 in its low bits. The one-letter entry began
    // at 3 and must end at 0, so a stale value cannot pass.
    EXPECT_EQ(+g_gameState.rewards[0].flags & 3, 2);
    EXPECT_EQ(+g_gameState.rewards[1].flags & 3, 0);
}

// The flag's set is its three kinds alone, in its own example's world of 1941 and in any other year;
// a non-zero cargo set still offers its own seven.
TEST_F(WorldTest, TheSpecialCargoFlagOffersExactlyItsThreeKinds) {
    createNewWorld(300, 500);
    addRosterCompany(addCompany(addPlayer()));
    struct Case {
        uint16_t year;
        uint8_t cargoSet;
        int first, last;
    };
    for (const Case c : {Case{1941, 0, 32, 34}, Case{1850, 0, 32, 34}, Case{1941, 1, 36, 42}}) {
        SCOPED_TRACE(testing::Message() << c.year << " cargo set " << int(c.cargoSet));
        // The scenario's start year and the current date are moved together, so the two cannot
        // disagree about the year when the kinds are recounted.
        g_scenario.startYear = c.year;
        setGameDate(GameDate{c.year, 1, 1, 0, 0}, 0);
        g_scenario.specialCargo = 1;
        g_scenario.cargoSet = c.cargoSet;
        rebuildAvailableCargoKinds();
        for (int k = 0; k < kCargoKinds; ++k)
            EXPECT_EQ(g_gameState.cargoAvailable[k], k >= c.first && k <= c.last ? 1 : 0) << k;
    }
    g_scenario.cargoSet = 0;
}

TEST_F(WorldTest, AGameStartSeatsTheRosterByTheSetUpSlots) {
    g_playerNames[2] = PlayerNameRow{12, "Ada Quill", "Q"};
    g_playerNames[3] = PlayerNameRow{13, "Bert Oak", "O"};
    uint32_t ids[3];
    for (uint32_t& id : ids) {
        // Players join the roster in the order of the slots below, so ids[0] gets the first slot,
        // ids[1] the second and ids[2] the third.
        id = addPlayer();
        addRosterPlayer(id);
    }
    g_gameSetup = GameSetupRecord{};
    // The first byte of a slot picks the row in the name table, so 2 gives Ada Quill and 3 gives
    // Bert Oak. The last byte is 1 for a slot in use. The human's second byte is 0, where the
    // computer's is 255.
    const uint8_t slots[3][4] = {{2, 0, 255, 1}, {3, 255, 0, 1}, {4, 255, 1, 0}};
    std::memcpy(g_gameSetup.slots, slots, sizeof slots);
    setUpScenarioRoster();
    const Player* human = getPlayer(ids[0]);
    const Player* computer = getPlayer(ids[1]);
    EXPECT_EQ(+human->human, 1u);
    EXPECT_EQ(+human->portrait, 12);
    EXPECT_STREQ(human->name, "Ada Quill");
    EXPECT_EQ(+computer->human, 0u);
    EXPECT_STREQ(computer->name, "Bert Oak");
    EXPECT_EQ(g_shownPlayerId, int32_t(ids[0])); // the own seat's company is shown
    EXPECT_EQ(+getPlayer(ids[2])->active, 0u);   // a slot not in use leaves the game
    EXPECT_EQ(+computer->active, 1u);
}

// A start gives every seated player both names of his seat (the name-table row's alone, or what the
// seat chose in a game of several seats) and clears what the map's players held over: a running margin
// call, the wait after a failed vote, and the four per-player counters, a removed player's too.
TEST_F(WorldTest, AGameStartGivesEachSeatBothNamesAndClearsWhatThePlayersHeldOver) {
    struct Case {
        int32_t seats;
        const char *name, *biography;
    } cases[] = {{0, "Ada Quill", "Row biography"}, {2, "Seat Ada", "Seat biography"}};
    for (const Case& k : cases) {
        createNewWorld(16, 12);
        g_playerNames[2] = PlayerNameRow{12, "Ada Quill", "Row biography"};
        NetPlayerRow row{};
        row.playerId = 7;
        std::strcpy(row.name, "Seat Ada");
        std::strcpy(row.profileText, "Seat biography");
        // The rows are filled in both cases, so the run with a count of 0 also shows that their
        // names are then ignored. The blank second row only makes up the count of 2.
        g_netPlayerRows = {row, NetPlayerRow{}};
        g_netPlayerCount = k.seats;
        uint32_t ids[2];
        for (uint32_t& id : ids) {
            id = addPlayer();
            addRosterPlayer(id);
            Player* p = getPlayer(id);
            std::strcpy(p->biography, "Old biography");
            p->marginDeadline = 999;
            p->lastFailedVoteTime = 888;
            // The counters become 10 to 13, none of them zero, so the zeros expected later can
            // only come from clearing.
            for (int32_t i = 0; i < 4; ++i)
                setPlayerVariable(p, i, 10 + i);
        }
        g_gameSetup = GameSetupRecord{};
        const uint8_t slots[2][4] = {{2, 0, 255, 1}, {3, 255, 0, 0}};
        std::memcpy(g_gameSetup.slots, slots, sizeof slots);
        setUpScenarioRoster();
        const Player* seated = getPlayer(ids[0]);
        EXPECT_STREQ(seated->name, k.name) << k.seats;
        EXPECT_STREQ(seated->biography, k.biography) << k.seats;
        EXPECT_EQ(+seated->marginDeadline, 0u) << k.seats;
        EXPECT_EQ(+seated->lastFailedVoteTime, 0u) << k.seats;
        EXPECT_EQ(+getPlayer(ids[1])->active, 0u);
        // The player whose slot is off is read too: leaving the game makes him inactive, but his
        // record can still be looked up.
        for (uint32_t id : ids)
            for (int32_t i = 0; i < 4; ++i)
                EXPECT_EQ(playerVariable(getPlayer(id), i), 0)
                    << k.seats << " player " << id << " counter " << i;
    }
    g_netPlayerCount = 0;
    g_netPlayerRows.clear();
}

TEST_F(WorldTest, AvailableCargoKindsFollowTheRegionSet) {
    // Points at the live array, so each check below sees the latest recount.
    const uint8_t* available = g_gameState.cargoAvailable;
    for (int k : {0, 1, 44, 45, 2, 35})
        EXPECT_EQ(available[k], 1) << k;
    EXPECT_EQ(available[36], 0);
    // Cargo 13 is made only by building kind 27; a disabled kind makes nothing.
    g_scenario.regions[27].disabled = 1;
    rebuildAvailableCargoKinds();
    EXPECT_EQ(available[13], 0);
    EXPECT_EQ(available[0], 1);

    // Kind 27 is still disabled here, but the other cargo set offers its seven kinds, 36 to 42,
    // and drops everything else, cargo 0 included.
    g_scenario.cargoSet = 1;
    rebuildAvailableCargoKinds();
    for (int k = 0; k < kCargoKinds; ++k)
        EXPECT_EQ(available[k], k >= 36 && k <= 42 ? 1 : 0) << k;
}

// The cargo settings are read where the settings page writes them: tuning row r's byte 4 the mode, 5 the
// first cargo, 6 the factor and 10 the second cargo, which counts only in mode 0.
TEST_F(WorldTest, TuningStartsRowsAtTheirCargoFirstYear) {
    // Rows lie 32 bytes apart, so byte b of row r is rows[r * 32 + b]; row 1's mode is rows[36],
    // byte 34599 of the scenario. Writing by raw offset makes the test fail if the fields move
    // away from these places.
    uint8_t* rows = reinterpret_cast<uint8_t*>(&g_scenario) + 34563;
    rows[5] = 8;      // row 0, first cargo: first year 1900
    rows[10] = 17;    // second cargo 1950, not counted in mode 1
    rows[32 + 5] = 8; // row 1
    rows[32 + 10] = 17;
    rows[32 + 4] = 0; // mode 0
    const float factor = 3.0f;
    // The factor lies at the odd offset 34633, so its bytes are copied in rather than stored
    // through a float pointer.
    std::memcpy(rows + 64 + 6, &factor, 4);
    g_scenario.factorSetting = 0;
    g_scenario.timeoutSetting = 2;
    applyScenarioTuning();
    EXPECT_EQ(+g_scenarioTuning.rows[0].firstYear, 1900);
    // In mode 0 both cargoes count and the later first year wins: 1950 over 1900. Row 0 holds the
    // same two cargoes but stays at 1900.
    EXPECT_EQ(+g_scenarioTuning.rows[1].firstYear, 1950);
    EXPECT_EQ(+g_scenarioTuning.rows[1].secondCargo, 17);
    EXPECT_FLOAT_EQ(g_scenarioTuning.rows[2].factor, 3.0f);
    // Row 2 was given only a factor, so it keeps the open span from 1800 to 9999.
    EXPECT_EQ(+g_scenarioTuning.rows[2].firstYear, 1800);
    EXPECT_EQ(+g_scenarioTuning.rows[2].lastYear, 9999);
    // A new world holds 6000 here, so 5000 shows that the timeout setting of 2 was applied.
    EXPECT_EQ(+g_scenarioTuning.timeoutMs, 5000);
    EXPECT_FLOAT_EQ(g_scenarioTuning.factors[0], 0.6f);
}
