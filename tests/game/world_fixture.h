// A fresh world around each test, torn down afterwards so the sanitiser sees every block freed.
#pragma once
#include "economy/economy_records.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/random.h"
#include "engine/stream.h"
#include "mapview/map_camera.h"
#include "platform/files.h"
#include "railway/railway_records.h"
#include "screens/screen_switch.h"
#include "sim/new_world.h"
#include "sim/world_reset.h"
#include "support/temp_dir.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/net_session.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_layer_hooks.h"
#include "world/world_tables.h"

#include <gtest/gtest.h>

#include <string>

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // What the program's start-up fills for the world: a new world on the main map, the view reset
        // with it.
        startUpHooks_ = g_worldLayerHooks;
        if (withUpperLayers_) {
            installNewWorldScreen();
            g_worldLayerHooks.resetView = resetMapViewState;
        }
        shutdownStreamTable(); // named in-memory files are gone, as at the process's start
        resetWorldState();
        resetRandomState();
        resetScreenSwitchState(); // no screen yet, as at the process's start
        g_netHooks.sessionOpen = isNetSessionOpen;
        createNewWorld(16, 12);
    }
    void TearDown() override {
        g_netSessionOpen = 0;
        g_netHooks.sessionOpen = nullptr;
        resetWorldState();
        g_worldLayerHooks = startUpHooks_;
    }

    bool withUpperLayers_ = true;
    WorldLayerHooks startUpHooks_;

    // Makes these lines ("number \"text\"") the game's text table.
    static void useTexts(const std::string& lng) {
        TempRoot root;
        ASSERT_TRUE(plat::writeFile("default2.lng", lng.data(), lng.size()));
        loadLanguageTables();
    }

    template <typename T> static uint32_t add(RecordTable* table, const T& record) {
        return table->add(&record);
    }

    uint32_t addCompany(uint32_t controllingPlayer = 0) {
        Company c{};
        c.controllingPlayer = controllingPlayer;
        c.active = 1;
        uint32_t id = add(g_companyTable, c);
        getCompany(id)->id = id;
        return id;
    }
    uint32_t addPlayer(int8_t profile = 0) {
        Player p{};
        p.active = 1;
        p.profile = profile;
        uint32_t id = add(g_playerTable, p);
        getPlayer(id)->id = id;
        return id;
    }
    uint32_t addStation(uint32_t owner, uint32_t x, uint32_t y) {
        Station s{};
        s.owner = owner;
        s.x = x;
        s.y = y;
        uint32_t id = add(g_stationTable, s);
        getStation(id)->id = id;
        return id;
    }
    uint32_t addTrain(uint8_t priority) {
        Train t{};
        t.priority = priority;
        return add(g_trainTable, t);
    }
    uint32_t addTerritory() {
        Territory t{};
        uint32_t id = add(g_territoryTable, t);
        getTerritory(id)->id = id;
        return id;
    }
};
