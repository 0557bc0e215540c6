/*
 * Keeps the short-lived puffs and sparks that trains give off, and decides when a train unit emits
 * one. Emission paces itself by game minutes on each unit, builds an effect at a point on the
 * track and adds it to one shared layer, where it is also listed under its map cell. Advancing an
 * effect works out its image and position from its age and removes it once its images have run
 * out. The layer must be shown with image counts first: while hidden, units keep their pacing but
 * add nothing.
 */
#include "railway/map_effects.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/image_set.h"
#include "engine/random.h"
#include "engine/resource_cache.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "railway/train_movement.h"
#include "world/map_grid.h"
#include "world/rolling_stock.h"
#include "world/world.h"
#include "world/world_tables.h"

namespace {

constexpr uint32_t kEffectTimeUnit = 2160; // game minutes
constexpr uint32_t kMostCatchUp = 3000;    // game minutes of emissions made up after a pause
constexpr uint8_t kPowerSteam = 0, kPowerDiesel = 1, kPowerElectric = 2;

// An id is a place in records plus one, so records never shrinks while effects live; removed slots
// wait in freeIds for reuse. The lists in cells hold ids, which stay valid when records grows and
// moves in memory, as pointers would not.
struct EffectLayer {
    bool shown = false;
    std::array<int32_t, kMapEffectSets> imageCounts{};
    std::vector<MapEffect> records; // id - 1; kind 0 = free
    std::vector<uint32_t> freeIds;
    uint32_t live = 0;
    std::unordered_map<uint32_t, std::vector<uint32_t>> cells; // by y x width + x
};
EffectLayer g_layer;

// The key depends on the map width, so effects must be cleared before the width changes, or their
// lists can no longer be found.
uint32_t cellKey(int32_t x, int32_t y) {
    return uint32_t(y) * uint32_t(g_mapWidth) + uint32_t(x);
}

MapEffect* effectById(uint32_t id) {
    return id >= 1 && id <= g_layer.records.size() && g_layer.records[id - 1].kind ? &g_layer.records[id - 1]
                                                                                   : nullptr;
}

uint32_t addEffect(const MapEffect& effect) {
    uint32_t id;
    if (!g_layer.freeIds.empty()) {
        id = g_layer.freeIds.back();
        g_layer.freeIds.pop_back();
        g_layer.records[id - 1] = effect;
    } else {
        g_layer.records.push_back(effect);
        id = uint32_t(g_layer.records.size());
    }
    ++g_layer.live;
    g_layer.cells[cellKey(effect.x, effect.y)].push_back(id);
    return id;
}

void removeEffect(uint32_t id) {
    MapEffect* effect = effectById(id);
    if (!effect) return;
    // The cell is looked up before the record is reset, since the reset wipes the x and y that
    // make the key.
    auto it = g_layer.cells.find(cellKey(effect->x, effect->y));
    if (it != g_layer.cells.end()) {
        std::erase(it->second, id);
        if (it->second.empty()) g_layer.cells.erase(it);
    }
    *effect = MapEffect{};
    g_layer.freeIds.push_back(id);
    --g_layer.live;
}

// Advances one effect; one that has run through its images goes.
void advanceEffect(uint32_t id) {
    MapEffect* e = effectById(id);
    if (!e || (e->kind != 1 && e->kind != 2)) return;
    const uint32_t now = g_gameState.minuteCounter;
    // Everything below follows from the age, not from the last state, so it does not matter how
    // often an effect is advanced. With rate 4 and an age of 1080 minutes, t is 0.5 and the frame
    // is 2.
    const float t = now > e->born ? float(now - e->born) / float(kEffectTimeUnit) : 0.0f;
    const int32_t frame = int32_t(e->rate * t);
    const int32_t images = e->imageSet < kMapEffectSets ? g_layer.imageCounts[e->imageSet] : 0;
    // A set with no images has a count of 0, so its effects go on their first advance.
    if (frame >= images) {
        removeEffect(id);
        return;
    }
    e->frame = uint8_t(frame);
    e->drawX = uint8_t(int32_t(float(e->startX) + e->driftX * t));
    e->drawY = uint8_t(int32_t(float(e->startY) + e->driftY * t));
    e->drawZ = uint16_t(int32_t(float(e->baseZ) + e->rise * t));
}

float unseeded(int32_t lo, int32_t hi) {
    return float(randomRangeUnseeded(lo, hi));
}

} // namespace

const char* mapEffectSetName(int32_t imageSet) {
    switch (imageSet) {
    case 1:
        return "efpuff1.imb";
    case 2:
        return "efpuff2.imb";
    case 3:
        return "efpuff3.imb";
    case kExhaustEffectSet:
        return "efexhst.imb";
    case kSparkEffectSet:
        return "efspark.imb";
    default:
        return nullptr;
    }
}

void showMapEffects(const std::array<int32_t, kMapEffectSets>& imageCounts) {
    g_layer.shown = true;
    g_layer.imageCounts = imageCounts;
}

void showMapEffectsFromKit() {
    std::array<int32_t, kMapEffectSets> counts{};
    for (int32_t set = 0; set < kMapEffectSets; ++set)
        if (const char* name = mapEffectSetName(set))
            if (const ImageSet* images = loadImageSet(name)) {
                // The count is copied before the release, as the image set may not be read after
                // it. A set that fails to load keeps 0.
                counts[size_t(set)] = images->imageCount;
                releaseResource(images);
            }
    showMapEffects(counts);
}

void hideMapEffects() {
    clearMapEffects();
    g_layer.shown = false;
    g_layer.imageCounts = {};
}

bool mapEffectsShown() {
    return g_layer.shown;
}

const MapEffect* findMapEffect(uint32_t id) {
    return effectById(id);
}

// The bounds test matters because x equal to the width would give the key of the next row's first
// cell. The returned list can change or vanish when effects are added or advanced, so don't hold
// it across such calls.
const std::vector<uint32_t>& mapEffectsOnCell(int32_t x, int32_t y) {
    static const std::vector<uint32_t> none;
    if (x < 0 || y < 0 || x >= g_mapWidth || y >= g_mapHeight) return none;
    const auto it = g_layer.cells.find(cellKey(x, y));
    return it == g_layer.cells.end() ? none : it->second;
}

uint32_t mapEffectCount() {
    return g_layer.live;
}

// Advances the new effect at once, so one born in the past starts at its proper age. Gives 0 if it
// has already run out by then.
uint32_t addMapEffect(const MapEffect& effect) {
    const uint32_t id = addEffect(effect);
    advanceEffect(id);
    return effectById(id) ? id : 0;
}

void updateMapEffects() {
    for (uint32_t id = 1; id <= g_layer.records.size(); ++id)
        advanceEffect(id);
}

// Keeps the shown state and image counts but restarts ids from 1, so an id held from before may
// later name another effect.
void clearMapEffects() {
    const bool shown = g_layer.shown;
    const auto counts = g_layer.imageCounts;
    g_layer = EffectLayer{};
    g_layer.shown = shown;
    g_layer.imageCounts = counts;
}

void MapEffect::update(MapEffect* effect) {
    const std::vector<MapEffect>& records = g_layer.records;
    if (effect >= records.data() && effect < records.data() + records.size())
        advanceEffect(uint32_t(effect - records.data()) + 1);
}

// Carries a point outside 0 to 63 into the neighbouring cell, by one cell at most on each axis: x
// = 70 in cell 10 becomes x = 6 in cell 11. Where cellAt gives no neighbour, the point stays as it
// is.
EffectPoint effectPointInCell(int32_t cellX, int32_t cellY, int32_t x, int32_t y) {
    EffectPoint p{cellX, cellY, x, y};
    if (p.x < 0 && cellAt(p.cellX - 1, p.cellY))
        p.x += 64, --p.cellX;
    else if (p.x >= 64 && cellAt(p.cellX + 1, p.cellY))
        p.x -= 64, ++p.cellX;
    if (p.y < 0 && cellAt(p.cellX, p.cellY - 1))
        p.y += 64, --p.cellY;
    else if (p.y >= 64 && cellAt(p.cellX, p.cellY + 1))
        p.y -= 64, ++p.cellY;
    return p;
}

void TrainUnit::emitMapEffects(TrainUnit* unit) {
    if (!unit->onMap || !isCarTypeRow(unit->carType)) return;
    const Train* train = liveTrain(unit->train);
    // Only an emitter car or the lead puffs, whatever the engine: most cars leave before its look-up.
    if (!g_carTypes[unit->carType].emitter && (!train || train->firstUnit != unit->id)) return;
    const int32_t engine = train ? trainEngineType(train) : -1;
    if (engine < 0) return;
    const EngineType& type = g_engineTypes[size_t(engine)];
    const CarType& car = g_carTypes[unit->carType];
    int32_t interval;
    if (type.powerKind == kPowerSteam) {
        if (!car.emitter) return;
        interval = int32_t(type.emissionInterval);
    } else {
        if (train->firstUnit != unit->id) return;
        // Longer cars emit more often: length 50 gives 100 minutes, length 200 gives 25, raised to
        // 30. The diesel cut comes after that floor, so a diesel can go down to 21.
        interval = car.length ? int32_t(50.0 / car.length * 100.0) : 0;
        interval = std::max(interval, 30);
        if (type.powerKind == kPowerDiesel) interval = int32_t(interval * 0.7);
    }
    if (interval <= 0) return;
    const uint32_t now = g_gameState.minuteCounter;
    // The first test keeps the unsigned subtraction from wrapping early in the game.
    if (now > kMostCatchUp && unit->lastPuff < now - kMostCatchUp) unit->lastPuff = now - kMostCatchUp;
    // Each emission moves lastPuff to the time passed in, which is what ends the loop. With
    // lastPuff 1000, interval 100 and now 1250, it emits for 1100 and 1200.
    while (unit->lastPuff + uint32_t(interval) < now)
        TrainCar::emitMapEffect(unit, unit->lastPuff + uint32_t(interval));
}

void TrainUnit::emitMapEffect(TrainUnit* unit, uint32_t time) {
    unit->puffCounter = 6 << 16;
    unit->lastPuff = time;
    // Pacing is shared; the effect itself is the view's alone.
    if (!g_layer.shown || !isCarTypeRow(unit->carType)) return;
    const Train* train = liveTrain(unit->train);
    const int32_t engine = train ? trainEngineType(train) : -1;
    if (engine < 0) return;
    const EngineType& type = g_engineTypes[size_t(engine)];
    const CarType& car = g_carTypes[unit->carType];
    MapEffect e{};
    e.kind = 1;
    e.frame = 255;
    e.imageSet = uint8_t(type.effectImageSet);
    e.born = time;
    e.baseZ = type.powerKind == kPowerSteam ? car.emitterHeight : 0;
    int32_t along;
    if (type.powerKind == kPowerSteam)
        along = car.emitterOffset;
    else
        along = int32_t((unseeded(0, std::max(0, car.length - 1)) - car.length / 2) * 0.7f);
    // Steam leaves from the car's fixed emitter; the others from a random spot in the middle 70 %
    // of the car, so length 40 gives -14 to 13 before this offset is added.
    along += car.positionOffset;
    const TrackPoint point =
        trackPointAlongStep(unit->backDir, unit->fwdDir, unit->offset / 65536 + along, unit->lane);
    const EffectPoint at = effectPointInCell(unit->x, unit->y, point.x, point.y);
    e.x = uint16_t(at.cellX);
    e.y = uint16_t(at.cellY);
    e.startX = int8_t(at.x);
    e.startY = int8_t(at.y);
    // Drift, rise and rate are per 2160 game minutes: up to 2 either way, 50 to 70 upwards, and
    // 3.5 to 5 images.
    e.driftX = unseeded(-2000, 2000) * 0.001f;
    e.driftY = unseeded(-2000, 2000) * 0.001f;
    e.rise = unseeded(25, 35) * 2.0f;
    e.rate = unseeded(3500, 5000) * 0.001f;
    if (type.powerKind == kPowerElectric) {
        e.imageSet = kExhaustEffectSet;
        e.rise *= 0.8f;
        e.rate *= 0.8f;
    } else if (type.powerKind == kPowerDiesel) {
        // About seven in ten diesel effects are exhaust; the rest are sparks, which stay over
        // their spot and rise only a fifth as far.
        if (unseeded(0, 100) >= 30) {
            e.imageSet = kExhaustEffectSet;
            e.rise *= 0.8f;
            e.rate *= 0.8f;
            e.baseZ = uint16_t(unseeded(8, 16));
        } else {
            e.kind = 2;
            e.rise *= 0.2f;
            e.driftX = e.driftY = 0.0f;
            e.imageSet = kSparkEffectSet;
            e.baseZ = uint16_t(unseeded(0, 8));
        }
    }
    addMapEffect(e);
}
