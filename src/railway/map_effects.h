// Puffs and sparks over moving engines. They are made with the standard generator and live in the map
// view's own layer (its own records and cell lists), never in the shared world tables, the world file
// or the world hash: two machines need not make the same effects. What every machine does alike is
// the units' pacing (their last emission time and puff counter), whether effects are shown or not.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "railway/railway_records.h"
#include "world/records/railway.h"

// Image-set numbers run 0 to 15; the kit has a set for 1 to 3 (steam smoke), 6 (exhaust) and 8 (sparks).
constexpr int32_t kMapEffectSets = 16;
constexpr int32_t kExhaustEffectSet = 6, kSparkEffectSet = 8;
// The kit's image set of an image-set number, null for a number without one.
const char* mapEffectSetName(int32_t imageSet);

// The map view shows effects with the image counts of its effect sets (by image-set number); hidden,
// the layer is emptied and no effect is made.
void showMapEffects(const std::array<int32_t, kMapEffectSets>& imageCounts);
// Shows effects with the counts of the kit's sets (the map view calls it once its pictures load).
void showMapEffectsFromKit();
void hideMapEffects();
bool mapEffectsShown();

// The layer, for the renderer: an effect by id (null when none) and the effects over a cell.
const MapEffect* findMapEffect(uint32_t id);
const std::vector<uint32_t>& mapEffectsOnCell(int32_t x, int32_t y);
uint32_t mapEffectCount();
// Puts an effect over its cell and advances it once, as a new puff is; its id, 0 when it has already
// run through its images.
uint32_t addMapEffect(const MapEffect& effect);
// The clock's pass: every effect advanced, the spent ones removed.
void updateMapEffects();
// The world is replaced: every effect goes.
void clearMapEffects();

// A point within a cell (0 to 63 each way) moved into the neighbouring cell when it lies outside, x
// then y, as long as that cell is on the map.
struct EffectPoint {
    int32_t cellX, cellY;
    int32_t x, y;
};
EffectPoint effectPointInCell(int32_t cellX, int32_t cellY, int32_t x, int32_t y);
