// Map effects: the pacing every machine shares, the view's own layer of effects, their lives, and a
// world hash that never sees them.
#include "railway/map_effects.h"

#include <algorithm>
#include <vector>

#include "engine/random.h"
#include "game/railway/train_fixture.h"
#include "railway/railway_records.h"
#include "sim/world_file_load.h"
#include "world/world_file.h"
#include "world/world_hash.h"

namespace {

// Gives each effect set the same eight images, so an effect's life in these tests depends on its
// rate alone and not on whatever art is loaded.
std::array<int32_t, kMapEffectSets> eightImagesEach() {
    std::array<int32_t, kMapEffectSets> counts{};
    counts.fill(8);
    return counts;
}

class MapEffectsTest : public TrainTest {
  protected:
    // The effects sit outside the world's own tables, so they are hidden here before the base
    // class takes the world down. The hash test counts on starting with no view shown.
    void TearDown() override {
        hideMapEffects();
        TrainTest::TearDown();
    }
    // A steam train running on a line, its engine on the map.
    uint32_t runningTrain() {
        lay({1, 5}, {14, 5});
        const uint32_t t = trainBetween({1, 5}, {14, 5});
        release(t);
        runHours(2);
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void and
        // this one returns the train's id.
        EXPECT_TRUE(lead(t)->onMap);
        return t;
    }
};

// A cell is 64 units wide, so positions run from 0 to 63 and an overflow carries into the
// neighbour. From cell (5, 5), x = -1 becomes 63 in column 4, and y = 70 becomes 6 in row 6.
TEST_F(MapEffectsTest, APointPastTheCellEdgeBelongsToTheNextCell) {
    const struct {
        int32_t x, y;
        EffectPoint expected;
    } cases[] = {
        {63, 10, {5, 5, 63, 10}}, {64, 10, {6, 5, 0, 10}}, {-1, 70, {4, 6, 63, 6}},
        {10, -3, {5, 4, 10, 61}}, {70, 64, {6, 6, 6, 0}},
    };
    for (const auto& c : cases) {
        const EffectPoint p = effectPointInCell(5, 5, c.x, c.y);
        EXPECT_EQ(p.cellX, c.expected.cellX) << c.x << "," << c.y;
        EXPECT_EQ(p.cellY, c.expected.cellY) << c.x << "," << c.y;
        EXPECT_EQ(p.x, c.expected.x) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.expected.y) << c.x << "," << c.y;
    }
    // Both directions leave the map at this corner: x = 64 from the last column and y = -1 from
    // row 0. The cell must be held on the map, since the caller uses it to find a cell.
    const EffectPoint edge = effectPointInCell(g_mapWidth - 1, 0, 64, -1);
    EXPECT_EQ(edge.cellX, g_mapWidth - 1) << "no cell beyond the map";
    EXPECT_EQ(edge.cellY, 0);
}

TEST_F(MapEffectsTest, AfterALongPauseCatchUpIsCapped) {
    const uint32_t t = runningTrain();
    TrainUnit* engine = getTrainCar(getTrain(t)->firstUnit);
    ASSERT_TRUE(g_carTypes[engine->carType].emitter);
    const int32_t interval = int32_t(g_engineTypes[size_t(trainEngineType(getTrain(t)))].emissionInterval);
    ASSERT_GT(interval, 0);
    showMapEffects(eightImagesEach());
    engine->lastPuff = 0; // years ago
    TrainCar::emitMapEffects(engine);
    const uint32_t now = g_gameState.minuteCounter;
    // Only about 3000 minutes are made up, however old the last puff is. With an interval of 700,
    // say, 3000 / 700 gives 4, and the two bounds accept 4 or 3.
    EXPECT_LE(int32_t(mapEffectCount()), 3000 / interval);
    EXPECT_GE(int32_t(mapEffectCount()), 3000 / interval - 1);
    // The subtraction is unsigned, so a last puff stamped later than now would wrap to a huge
    // number and fail here as well.
    EXPECT_LT(now - engine->lastPuff, uint32_t(interval) + 1);
    // Puffs by time also leave the distance counter at six whole units in 16.16, the same value it
    // restarts from in the distance cases further down.
    EXPECT_EQ(engine->puffCounter, 6 << 16);
    // Caught up: nothing more until the next interval has passed.
    const uint32_t made = mapEffectCount();
    TrainCar::emitMapEffects(engine);
    EXPECT_EQ(mapEffectCount(), made);
}

TEST_F(MapEffectsTest, EightImagesAtRateFourLast4320Minutes) {
    const uint32_t t = runningTrain();
    TrainUnit* engine = getTrainCar(getTrain(t)->firstUnit);
    showMapEffects(eightImagesEach());
    const uint32_t born = g_gameState.minuteCounter;
    TrainCar::emitMapEffect(engine, born);
    ASSERT_EQ(mapEffectCount(), 1u);
    uint32_t id = 0;
    // The puff may start far enough from the engine's own position to fall over a cell edge, so
    // the eight neighbours are searched too. Both loops stop at the first id found, 0 meaning none
    // yet.
    for (int32_t dy = -1; dy <= 1 && !id; ++dy)
        for (int32_t dx = -1; dx <= 1 && !id; ++dx)
            if (!mapEffectsOnCell(engine->x + dx, engine->y + dy).empty())
                id = mapEffectsOnCell(engine->x + dx, engine->y + dy)[0];
    ASSERT_NE(id, 0u) << "on the engine's cell or beside it";
    // The lookup only gives a const record. The cast lets the test replace the rate and drift with
    // round numbers before the first update reads them.
    MapEffect* effect = const_cast<MapEffect*>(findMapEffect(id));
    EXPECT_EQ(+effect->frame, 0);
    // An image lasts 2160 / rate minutes, so rate 4 gives 540 minutes each and eight images give 8
    // x 540 = 4320.
    effect->rate = 4.0f;
    effect->driftX = 1.0f;
    // The last minute of life: 4319 / 540 truncates to image 7, the last of the eight. The drift
    // of 1 per 2160 minutes has by then added just under 2 units, cut to a whole position when
    // drawn.
    g_gameState.minuteCounter = born + 4319;
    updateMapEffects();
    ASSERT_NE(findMapEffect(id), nullptr);
    EXPECT_EQ(+findMapEffect(id)->frame, 7);
    EXPECT_EQ(+findMapEffect(id)->drawX, uint8_t(int32_t(float(effect->startX) + 4319.0f / 2160.0f)));
    // At exactly 4320 the image number would be 8, one past the end, so the effect has to be gone
    // in this minute and not the next.
    g_gameState.minuteCounter = born + 4320;
    updateMapEffects();
    EXPECT_EQ(findMapEffect(id), nullptr);
    EXPECT_EQ(mapEffectCount(), 0u);
    EXPECT_TRUE(mapEffectsOnCell(effect->x, effect->y).empty());
}

// An emitting unit puffs each time it has driven its puff counter, each puff timed by the puff clock,
// which runs from the step's start at the train's distance per minute and never past now.
TEST_F(MapEffectsTest, PuffsArePacedByTheDistanceDriven) {
    const uint32_t t = runningTrain();
    Train* train = getTrain(t);
    TrainUnit* engine = getTrainCar(train->firstUnit);
    TrainUnit* tender = getTrainCar(engine->behind);
    ASSERT_TRUE(g_carTypes[engine->carType].emitter);
    ASSERT_FALSE(g_carTypes[tender->carType].emitter);
    showMapEffects(eightImagesEach());
    const uint32_t now = g_gameState.minuteCounter;
    const uint32_t start = now - 13;
    // The counter falls by the distance driven, and each puff at zero reloads it with 6. In the
    // first case it starts at 1, so puffs come at distances 1, 7 and 13, which at one unit a
    // minute are also the minutes. In the third, puffs at distances 2 and 8 fall in minutes 1 and
    // 4 at two units a minute, and the one unit left over brings the counter to 5.
    const struct {
        uint32_t perMinute; // distance per minute, 16.16
        int32_t counter;    // puff counter before the move, 16.16
        int32_t distance;   // driven, whole units
        std::vector<uint32_t> stamps;
        int32_t counterAfter; // whole units
    } cases[] = {
        {1 << 16, 1 << 16, 13, {start + 1, start + 7, start + 13}, 6},
        {1 << 16, 4 << 16, 3, {}, 1},
        {2 << 16, 2 << 16, 9, {start + 1, start + 4}, 5},
        {1 << 15, 2 << 16, 13, {start + 4, now}, 1}, // the clock stops at now
        {0, 1 << 16, 13, {}, 1},                     // a train without a pace: none
    };
    for (const auto& c : cases) {
        clearMapEffects();
        train = getTrain(t);
        train->distancePerMinute = c.perMinute;
        train->previousStepTime = start;
        // Clears the clock the previous case left behind, so this case is timed from
        // previousStepTime.
        engine->puffClock = 0, engine->puffClockFraction = 0;
        engine->puffCounter = c.counter;
        engine->lastPuff = now; // no puff by time
        TrainCar::move(engine, c.distance << 16);
        std::vector<uint32_t> born;
        // The cases expect seven puffs between them, so the first eight ids are enough even if
        // clearing the effects does not restart the numbering.
        for (uint32_t id = 1; id <= 8; ++id)
            if (const MapEffect* e = findMapEffect(id)) born.push_back(uint32_t(e->born));
        // Ids need not follow birth order, and the expected stamps are listed by time.
        std::sort(born.begin(), born.end());
        EXPECT_EQ(born, c.stamps) << c.perMinute << " " << c.distance;
        EXPECT_EQ(int32_t(engine->puffCounter), c.counterAfter << 16) << c.perMinute << " " << c.distance;
        // An empty vector has no back(), so cases without puffs only check that the clock has not
        // passed now.
        if (!c.stamps.empty()) {
            EXPECT_EQ(uint32_t(engine->puffClock), c.stamps.back());
        }
        EXPECT_LE(uint32_t(engine->puffClock), now);
    }
    // A unit without an emitter keeps its counter.
    tender->puffCounter = 1 << 16;
    // The last case left the pace at 0, where even an emitter keeps its counter. With a pace set,
    // 13 units would run out a counter of 1, so an unchanged value shows that the missing emitter
    // is the reason.
    train->distancePerMinute = 1 << 16;
    TrainCar::move(tender, 13 << 16);
    EXPECT_EQ(int32_t(tender->puffCounter), 1 << 16);
    train->previousStepTime = 0;
}

// The same run with and without a view: the effects differ, the world does not.
TEST_F(MapEffectsTest, TheWorldHashIsTheSameWithEffectsShownOrNot) {
    lay({1, 5}, {14, 5});
    const uint32_t t = trainBetween({1, 5}, {14, 5});
    release(t);
    ASSERT_TRUE(saveWorldFile("start", true));
    // Each run reloads the same file and sets the same seed, because the run before it has changed
    // both the world and the random sequence. What is left to differ is whether effects are shown.
    auto run = [](bool shown) {
        EXPECT_TRUE(loadWorldFile("start", true)) << g_worldFileError;
        setRandomSeed(777);
        if (shown) showMapEffects(eightImagesEach());
        runHours(48);
        return computeWorldHash();
    };
    // The hidden run has to come first: nothing inside the lambda hides the view again, and the
    // checks after the second run need its effects still there.
    const uint64_t hidden = run(false);
    EXPECT_EQ(mapEffectCount(), 0u) << "without a view no effect is made";
    EXPECT_EQ(run(true), hidden);
    // Guards against an empty comparison: equal hashes mean little unless the second run really
    // made effects. The next check shows that they stayed out of the world's table.
    EXPECT_GT(mapEffectCount(), 0u);
    EXPECT_EQ(recordCount(g_mapEffectTable), 0u);
}

TEST_F(MapEffectsTest, EffectsAFileCarriesAreDroppedOnLoad) {
    MapEffect saved{};
    saved.kind = 1;
    saved.x = 3, saved.y = 4;
    // Builds by hand what a file can hold: a record in the world's table and the cell object that
    // refers to it. Loading must drop both, or the cell would point at a record that no longer
    // exists.
    const uint32_t id = g_mapEffectTable->add(&saved);
    insertCellObject(cellAt(3, 4), kCellObjectMapEffect, id);
    ASSERT_TRUE(saveWorldFile("effects", true));
    ASSERT_TRUE(loadWorldFile("effects", true)) << g_worldFileError;
    EXPECT_EQ(recordCount(g_mapEffectTable), 0u);
    EXPECT_EQ(findCellObject(cellAt(3, 4), kCellObjectMapEffect), nullptr);
}

} // namespace
