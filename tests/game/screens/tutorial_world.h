// The tutorial's world, built with the game's own operations and saved as a map in the game's folder: a
// flat 300 x 300 map of January 1870 with two chairmen, a human and a computer, and the tutorial's two
// landmarks, buildings 138 and 139, standing on cells (228, 204) and (229, 209). Buildings 1 to 137
// are houses along the map's top rows, so the landmarks take those ids as the game numbers buildings.
#pragma once
#include "datakit/kit_maps.h"
#include "datakit/worlds.h"
#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "economy/event_effects.h"
#include "engine/random.h"
#include "platform/files.h"
#include "railway/building.h"
#include "railway/cargo_types.h"
#include "railway/railway_calls.h"
#include "railway/railway_records.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "sim/new_world.h"
#include "world/event_records.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/tables/fixed_tables.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace tutorial_world {

constexpr const char* kMapName = "TUTOR";
constexpr int32_t kSide = 300;
constexpr uint32_t kLandmarks[2] = {138, 139};
// The opening's message: an event of the tutorial's trigger kind (6), shown when the opening runs.
constexpr const char* kOpeningText = "Welcome aboard: the tutorial begins.";
constexpr int32_t kLandmarkCells[2][2] = {{228, 204}, {229, 209}};

inline int32_t buildingRow(const char* code) {
    for (int32_t row = 0; row < kBuildingTypeRows; ++row)
        if (std::strcmp(kBuildingTypes[size_t(row)].code, code) == 0) return row;
    return -1;
}

// A building of the row on the cell, its id checked against the one the tutorial looks for.
inline bool buildOn(int32_t row, int32_t x, int32_t y, uint32_t wantedId, std::string* error) {
    const uint32_t id = createBuilding(x, y, row, 0, -1, 0, -1);
    const Building* there = buildingAtCell(x, y);
    if (id == wantedId && there && there->id == id) return true;
    *error = "building " + std::to_string(id) + " at (" + std::to_string(x) + ", " + std::to_string(y) +
             "), wanted " + std::to_string(wantedId);
    return false;
}

inline bool buildWorld(std::vector<uint8_t>* file, std::string* error) {
    createCommandQueueTables();
    prepareCargoTypes();
    setRandomSeed(1870);
    createNewWorld(kSide, kSide);
    const GameDate start{1870, 1, 1, 0, 0};
    setGameDate(start, 0);
    g_gameState.startDate = start;
    g_scenario.startYear = 1870;
    std::snprintf(g_scenario.name, sizeof g_scenario.name, "%s", kMapName);
    const uint32_t territory = createTerritory();
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            cellAt(x, y)->territory = uint8_t(territory);
    std::memset(g_scenario.profileAllowed, 1, sizeof g_scenario.profileAllowed);
    const uint32_t human = createPlayer(0, "Tutorial Chairman", nullptr, 0);
    const uint32_t computer = createPlayer(3, nullptr, nullptr, 3);
    if (!human || !computer) {
        *error = "no chairmen";
        return false;
    }
    getPlayer(human)->human = 1;
    getPlayer(computer)->human = 0;
    g_localPlayerId = int32_t(human);
    const int32_t house = buildingRow("housa");
    if (house < 0) {
        *error = "no house row";
        return false;
    }
    // Houses every fourth cell along the top rows, far from the landmarks.
    for (uint32_t id = 1; id < kLandmarks[0]; ++id) {
        const int32_t n = int32_t(id) - 1;
        if (!buildOn(house, 4 + (n % 60) * 4, 4 + (n / 60) * 4, id, error)) return false;
    }
    for (int i = 0; i < 2; ++i)
        if (!buildOn(house, kLandmarkCells[i][0], kLandmarkCells[i][1], kLandmarks[i], error)) return false;
    EventRecord opening;
    EventTexts texts;
    EventRecord::init(&opening, &texts);
    opening.trigger = 6;
    const uint32_t event = g_eventTable->add(&opening);
    std::string compileError;
    if (!event || !EventRecord::compile(getEvent(event), &eventTexts(event), "1", compileError)) {
        *error = "no opening event: " + compileError;
        return false;
    }
    eventTexts(event).messages[0] = kOpeningText;
    kit::setKitView(kSide);
    if (kit::takeMapFile(kMapName, file)) return true;
    *error = "not saved";
    return false;
}

// Writes the map as maps\TUTOR.MP2 in the current folder.
inline ::testing::AssertionResult writeTutorialMap() {
    std::vector<uint8_t> file;
    std::string error;
    if (!kit::buildKeepingGameState([&] { return buildWorld(&file, &error); }))
        return ::testing::AssertionFailure() << "tutorial map: " << error;
    if (!plat::writeFile("maps\\TUTOR.MP2", file.data(), file.size()))
        return ::testing::AssertionFailure() << "tutorial map not written";
    return ::testing::AssertionSuccess();
}

} // namespace tutorial_world
