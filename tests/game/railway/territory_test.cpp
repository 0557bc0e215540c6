// Territories: flags passed one level down and into the companies' rights, cell counts.
#include <gtest/gtest.h>

#include "../world_fixture.h"
#include "economy/economy_records.h"
#include "railway/railway_calls.h"
#include "railway/railway_records.h"
#include "railway/territory.h"
#include "world/records/economy.h"
#include "world/terrain_tables.h"
#include "world/view_marks.h"

namespace {

// The tests share these helpers. Ids are created in rising order from an otherwise empty set, and
// several expectations rely on that order.
class TerritoryTest : public WorldTest {
  protected:
    // A territory under parent (0: top level).
    static uint32_t make(uint32_t parent = 0) {
        const uint32_t id = createTerritory();
        // A new territory is top level and its own parent, so a child needs both fields changed.
        if (parent) getTerritory(id)->topLevel = 0, getTerritory(id)->parent = uint8_t(parent);
        return id;
    }
    uint32_t companyWithRights() {
        const uint32_t c = addCompany();
        // All four low bits start set, so a test sees both the bit that was cleared and the
        // neighbours that must survive.
        for (int t = 0; t < kMaxTerritories; ++t)
            getCompany(c)->territories[t].access = 0x0f;
        return c;
    }
    static uint8_t rights(uint32_t company, uint32_t t) { return getCompany(company)->territories[t].access; }
};

TEST_F(TerritoryTest, ANewTerritoryIsInUseTopLevelWithEveryFlagAndIdsStopAt31) {
    const uint32_t t = make();
    const Territory* r = getTerritory(t);
    EXPECT_EQ(+r->id, t);
    EXPECT_EQ(+r->inUse, 1);
    EXPECT_EQ(+r->topLevel, 1);
    // A top-level territory names itself as parent, not 0.
    EXPECT_EQ(+r->parent, int(t));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(+r->access[i], 1);
        EXPECT_EQ(+r->settings[i], 50);
        EXPECT_EQ(+r->settingFlags[i], 1);
    }
    uint32_t last = t;
    // The loop ends when createTerritory returns 0 because no id is free, so last holds the
    // highest id given out.
    while (const uint32_t next = createTerritory())
        last = next;
    EXPECT_EQ(last, 31u) << "a cell's territory byte names ids up to 31 only";
}

TEST_F(TerritoryTest, ClearingAParentsFlagReachesItsChildrenButNotGrandchildren) {
    // Declarators run left to right, so child can already use parent, and the four ids rise in the
    // order written.
    const uint32_t parent = make(), child = make(parent), grandchild = make(child), other = make();
    const uint32_t a = companyWithRights(), b = companyWithRights();
    // The flag number counts from 1: flag 1 is access[0] and bit 0 of a company's rights. Company
    // 0 means the territory itself and every company.
    Territory::setAccessFlag(parent, 1, 0, 0, false);
    for (uint32_t t : {parent, child}) {
        EXPECT_EQ(+getTerritory(t)->access[0], 0) << t;
        EXPECT_EQ(rights(a, t) & 1, 0) << t;
        EXPECT_EQ(rights(b, t) & 1, 0) << t;
        EXPECT_EQ(rights(a, t) & 2, 2) << "other bits kept";
    }
    for (uint32_t t : {grandchild, other}) {
        EXPECT_EQ(+getTerritory(t)->access[0], 1) << t;
        EXPECT_EQ(rights(a, t) & 1, 1) << t;
    }
    // Losing the right in one territory is enough to drop the "everywhere" mark, and only for the
    // right that changed.
    EXPECT_EQ(+getCompany(a)->trainRightsEverywhere, 0);
    EXPECT_EQ(+getCompany(a)->trackRightsEverywhere, 1);
    EXPECT_EQ(Territory::countChildren(parent), 1);
    EXPECT_EQ(nthChildTerritory(1, parent), child);
    EXPECT_EQ(nthChildTerritory(2, parent), 0u);
    // Parent and child lost access[0], which leaves grandchild and other, in id order. That makes
    // other the second enabled territory.
    EXPECT_EQ(countEnabledTerritories(), 2);
    EXPECT_EQ(nthEnabledTerritory(2), other);
    EXPECT_EQ(nthTerritory(3), grandchild);
}

TEST_F(TerritoryTest, AOneCompanyChangeLeavesTheTerritoryAndTheOthersAlone) {
    const uint32_t t = make();
    const uint32_t a = companyWithRights(), b = companyWithRights();
    // With a company given, only that company's byte changes: flag 2 is bit 1, so 0x0f becomes
    // 0x0d.
    Territory::setAccessFlag(t, 2, 0, a, false);
    EXPECT_EQ(rights(a, t), 0x0d);
    EXPECT_EQ(rights(b, t), 0x0f);
    EXPECT_EQ(+getTerritory(t)->access[1], 1);
    EXPECT_EQ(+getCompany(a)->trackRightsEverywhere, 0);
    Territory::setAccessFlag(t, 2, 1, a, false);
    EXPECT_EQ(rights(a, t), 0x0f);
    EXPECT_EQ(+getCompany(a)->trackRightsEverywhere, 1);
}

TEST_F(TerritoryTest, CellCountsSkipWaterAndBytesNamingNoTerritory) {
    const uint32_t t1 = make(), t2 = make();
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x)
            cellAt(x, y)->territory = uint8_t(t1);
    // The terrain's tile number sits from bit 6 up. This cell still names t1, so only its water
    // keeps it out of the count.
    cellAt(0, 0)->tile = uint16_t(firstPlainTile(kWaterTerrainKind) << 6);
    cellAt(1, 0)->territory = uint8_t(t2);
    // 200 is above the highest id, 31, so this land cell belongs to no territory.
    cellAt(2, 0)->territory = 200;
    countCellsPerTerritory();
    const uint32_t cells = uint32_t(g_mapWidth * g_mapHeight);
    // The three cells missing are the water, the one given to t2 and the one with byte 200. The
    // world's land count is the sum over both territories, (cells - 3) + 1.
    EXPECT_EQ(+getTerritory(t1)->cellCount, cells - 3);
    EXPECT_EQ(+getTerritory(t2)->cellCount, 1u);
    EXPECT_EQ(worldLandCellCount(), cells - 2);
}

TEST_F(TerritoryTest, TrainsReRouteOnlyWhenARunRightChanges) {
    const uint32_t t = make();
    companyWithRights();
    const uint32_t train = addTrain(0);
    Territory::setAccessFlag(t, 2, 0, 0, false);
    EXPECT_EQ(+getTrain(train)->reroute, 0) << "a build right";
    Territory::setAccessFlag(t, 1, 0, 0, false);
    EXPECT_EQ(+getTrain(train)->reroute, 1);
    // Reset by hand, so that a mark set by the repeated call below would show.
    getTrain(train)->reroute = 0;
    Territory::setAccessFlag(t, 1, 0, 0, false);
    EXPECT_EQ(+getTrain(train)->reroute, 0) << "already cleared: no change";
}

TEST_F(TerritoryTest, FloodingStartsAtTheLowestCellAndAnEmptyTerritoryHasNone) {
    const uint32_t land = make(), empty = make();
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x)
            cellAt(x, y)->territory = uint8_t(land);
    // Corners outnumber cells by one along each axis, hence the <= bounds.
    for (int32_t y = 0; y <= g_mapHeight; ++y)
        for (int32_t x = 0; x <= g_mapWidth; ++x)
            cornerAt(x, y)->height = 40;
    // Corner (5, 4) belongs to cells (4, 3), (5, 3), (4, 4) and (5, 4). Each has the corner sum 10
    // + 3 * 40 = 130, a mean of 32.5, while all other cells stay at 40.
    cornerAt(5, 4)->height = 10;
    int32_t x = -1, y = -1, sum = 0;
    ASSERT_TRUE(lowestTerritoryCell(land, &x, &y, &sum));
    EXPECT_EQ(x, 4) << "the first of the four cells sharing the low corner, in row order";
    EXPECT_EQ(y, 3);
    EXPECT_EQ(sum, 130);
    EXPECT_FALSE(lowestTerritoryCell(empty, &x, &y, &sum));
    const auto waterCells = [] {
        int32_t n = 0;
        for (int32_t cy = 0; cy < g_mapHeight; ++cy)
            for (int32_t cx = 0; cx < g_mapWidth; ++cx)
                n += cellTerrainType(cellAt(cx, cy)) == kWaterTerrainKind;
        return n;
    };
    Territory::floodFromLowestCell(empty, 5);
    EXPECT_EQ(waterCells(), 0);
    // Up to the low cell's mean height + 5: the four cells round the low corner, no higher ground.
    watchViewMarks(true);
    // Drops marks left from before, so the drain after the flood reports the flood alone.
    drainViewMarks();
    Territory::floodFromLowestCell(land, 5);
    EXPECT_EQ(cellTerrainType(cellAt(4, 3)), kWaterTerrainKind);
    // The water level is 32.5 + 5 = 37.5, below the 40 of the surrounding cells.
    EXPECT_EQ(waterCells(), 4);
    // The maps and the overviews show the new water at the frame's drain.
    const ViewMarks marks = drainViewMarks();
    EXPECT_TRUE(marks.wholeMap);
    EXPECT_TRUE(marks.overviews);
    // Watching outlasts the call that starts it, so it is switched off again here.
    watchViewMarks(false);
}

} // namespace
