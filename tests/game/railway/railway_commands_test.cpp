/*
 * Drives the peer check of three commands at the edge of their fixed tables: each command's row is
 * looked up by its id, then the index byte inside the record is set and the record is offered to
 * the check.
 */
#include <gtest/gtest.h>

#include "railway/railway_commands.h"
#include "railway/train_commands.h"
#include "sim/command_table.h"
#include "sim/commands.h"

// A peer's command naming a building type or an engine type outside the fixed tables is refused.
TEST(RailwayCommands, PeersNameOnlyRowsOfTheFixedTables) {
    PlaceBuildingCommand place{};
    place.header = {PlaceBuildingCommand::kId, sizeof place, 0};
    BuyTrainCommand buy{};
    buy.header = {BuyTrainCommand::kId, sizeof buy, 0};
    buy.company = 1;
    ReplaceEngineCommand replace{};
    replace.header = {ReplaceEngineCommand::kId, sizeof replace, 0};
    const struct {
        uint32_t type;
        void* record;
        uint8_t* row;
        // Highest index accepted. It stays below 255, so last + 1 does not wrap in the byte: for
        // buildings 121 passes, 122 and 255 fail.
        uint8_t last;
    } cases[] = {{PlaceBuildingCommand::kId, &place, &place.buildingType, 121},
                 {BuyTrainCommand::kId, &buy, &buy.engineType, 65},
                 {ReplaceEngineCommand::kId, &replace, &replace.engineType, 65}};
    for (const auto& c : cases) {
        const CommandRow* row = findCommandRow(c.type);
        ASSERT_NE(row, nullptr);
        *c.row = c.last;
        EXPECT_TRUE(row->acceptFromPeer(c.record)) << c.type;
        *c.row = c.last + 1;
        EXPECT_FALSE(row->acceptFromPeer(c.record)) << c.type;
        *c.row = 255;
        EXPECT_FALSE(row->acceptFromPeer(c.record)) << c.type;
    }
}
