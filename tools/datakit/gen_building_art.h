// The map pictures of building rows: each kind's volumes seen from the map's angle in a rotation.
#pragma once
#include "datakit/gen_images.h"
#include "world/tables/fixed_tables.h"

namespace kit {

// A picture and its origin: the centre of the cell the map draws the building at in that rotation
// (its forward-most body cell). onlyI/onlyJ >= 0 draws that footprint cell's part alone, at the
// same origin, as the map stacks a large station's pieces.
struct BuildingPicture {
    Canvas canvas;
    int ox, oy;
};
BuildingPicture buildingPicture(const BuildingType& type, int rotation, int onlyI = -1, int onlyJ = -1);

} // namespace kit
