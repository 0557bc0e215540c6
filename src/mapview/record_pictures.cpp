#include "mapview/record_pictures.h"

#include "engine/options.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "mapview/view_list.h"
#include "railway/building_types.h"
#include "railway/railway_records.h"
#include "world/rolling_stock.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <utility>

namespace {

// A set asked for once per rotation: a name the pack lacks is not looked up again on every frame.
struct HeldSet {
    ImageSet* set = nullptr;
    bool tried = false;
};
using RotationSets = std::array<HeldSet, 4>;

// Buildings by (row, art style); cars by type.
std::map<std::pair<int32_t, int32_t>, RotationSets> g_buildingSets;
std::array<RotationSets, kCarTypeRows> g_carSets;

// Loads on the first ask in a shown rotation. The ask may come while a window's layout is being read
// from the pack, so the pack's read position is kept across the load.
template <typename LoadFn> ImageSet* heldOrLoaded(HeldSet& held, int32_t rotation, LoadFn&& load) {
    if (held.tried || !rotationLoaded(rotation)) return held.set;
    held.tried = true;
    pushPackPosition();
    held.set = load();
    popPackPosition();
    return held.set;
}

void release(HeldSet& held) {
    if (held.set) releaseResource(held.set);
    held = HeldSet{};
}

ImageSet* loadNamed(const std::string& name) {
    return !name.empty() && packItemExists(name) ? loadImageSet(name) : nullptr;
}

} // namespace

std::string buildingImageName(int32_t row, int32_t artStyle, int32_t level, bool keepImages) {
    if (!isBuildingTypeRow(row)) return {};
    const BuildingType& type = kBuildingTypes[row];
    std::string name = std::string(keepImages ? "bl" : "bn") + std::to_string(level) +
                       std::string(type.code, strnlen(type.code, sizeof type.code)) + ".imb";
    if (type.kind == 0 && name.size() > 5) name[5] = kArtStyleLetters[std::clamp(artStyle, 0, 5)];
    if (!keepImages && !packItemExists(name)) name[1] = 'l';
    return name;
}

ImageSet* buildingImageSet(const Building* b, int32_t rotation) {
    if (!b || !isBuildingTypeRow(b->typeRow)) return nullptr;
    const int32_t r = rotation & 3;
    HeldSet& held = g_buildingSets[{b->typeRow, b->artStyle}][size_t(r)];
    return heldOrLoaded(held, r, [&] {
        // The name is chosen by the keep-images option as it stands when the set is loaded.
        const bool keep = g_options && g_options->option112 != 0;
        return loadNamed(buildingImageName(b->typeRow, b->artStyle, r + 1, keep));
    });
}

ImageSet* carImageSet(int32_t carType, int32_t rotation) {
    if (!isCarTypeRow(carType)) return nullptr;
    const int32_t r = rotation & 3;
    return heldOrLoaded(g_carSets[size_t(carType)][size_t(r)], r, [&] {
        const CarType& car = g_carTypes[size_t(carType)];
        return loadNamed("cr" + std::to_string(r + 1) +
                         std::string(car.code, strnlen(car.code, sizeof car.code)) + ".imb");
    });
}

void releaseRecordPictures(int32_t rotation) {
    const size_t r = size_t(rotation & 3);
    for (auto& [key, sets] : g_buildingSets)
        release(sets[r]);
    for (RotationSets& sets : g_carSets)
        release(sets[r]);
}

void releaseAllRecordPictures() {
    for (int32_t r = 0; r < 4; ++r)
        releaseRecordPictures(r);
    g_buildingSets.clear();
}
