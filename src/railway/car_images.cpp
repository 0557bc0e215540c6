/*
 * Keeps the image sets of car types loaded while train units use them. Units raise and lower a use
 * count per type through loadImages and releaseImages, and updateCarImageSets adds or drops one
 * rotation when a view starts or stops showing it. Each loadImages needs one matching
 * releaseImages, or the count no longer tells when to free the sets.
 */
#include "railway/car_images.h"

#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "railway/railway_records.h"
#include "railway/railway_view.h"
#include "world/records/railway.h"
#include "world/rolling_stock.h"

#include <array>
#include <cstring>
#include <string>

namespace {

// Use counts and sets live here, not in the car table's run-time bytes: the table is shared state.
struct CarImages {
    int32_t users = 0;
    std::array<ImageSet*, 4> sets{};
};
std::array<CarImages, kCarTypeRows> g_carImages;

ImageSet* loadCarSet(int32_t carType, int32_t rotation) {
    const CarType& car = g_carTypes[size_t(carType)];
    // Rotation 0 and code "AB" give "cr1AB.imb". The code may fill its array without a closing
    // zero, hence strnlen.
    const std::string name = "cr" + std::to_string(rotation + 1) +
                             std::string(car.code, strnlen(car.code, sizeof car.code)) + ".imb";
    return packItemExists(name) ? loadImageSet(name) : nullptr;
}

} // namespace

void TrainUnit::loadImages(TrainUnit* unit) {
    if (!isCarTypeRow(unit->carType)) return;
    CarImages& images = g_carImages[unit->carType];
    // The first unit of a type loads the sets; later ones just add to the count.
    if (images.users++ > 0) return;
    for (int32_t r = 0; r < 4; ++r)
        if (rotationShown(r)) images.sets[size_t(r)] = loadCarSet(unit->carType, r);
}

void TrainUnit::releaseImages(TrainUnit* unit) {
    if (!isCarTypeRow(unit->carType)) return;
    CarImages& images = g_carImages[unit->carType];
    // A release at count 0 is ignored, so the count cannot go negative.
    if (images.users == 0 || --images.users > 0) return;
    for (ImageSet*& set : images.sets)
        if (set) {
            releaseResource(set);
            set = nullptr;
        }
}

ImageSet* carImageSet(int32_t carType, int32_t rotation) {
    return isCarTypeRow(carType) ? g_carImages[size_t(carType)].sets[size_t(rotation & 3)] : nullptr;
}

void updateCarImageSets(int32_t rotation, bool shown) {
    for (int32_t type = 0; type < kCarTypeRows; ++type) {
        CarImages& images = g_carImages[size_t(type)];
        ImageSet*& set = images.sets[size_t(rotation & 3)];
        // A set already held is not loaded again, which keeps one load to one release.
        if (shown && images.users > 0 && !set) set = loadCarSet(type, rotation & 3);
        if (!shown && set) {
            releaseResource(set);
            set = nullptr;
        }
    }
}
