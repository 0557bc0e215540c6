// The pictures of train units: one set per car type and view rotation ("cr<rotation><code>.imb"),
// held while units of the type exist and a map view shows the rotation.
#pragma once
#include <cstdint>

struct ImageSet;

// Null while no view shows the rotation, no unit of the type exists or the pack lacks the set.
ImageSet* carImageSet(int32_t carType, int32_t rotation);
// Loads (shown) or frees the rotation's set of every car type in use.
void updateCarImageSets(int32_t rotation, bool shown);
