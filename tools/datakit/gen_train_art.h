// Engines and cars as the map draws them.
#pragma once
#include "datakit/gen_images.h"
#include "world/tables/fixed_tables.h"

namespace kit {

// The car heading `heading` (0 north, clockwise) in a view of the given rotation, at every level:
// drawn for zoom 5 on a 48 x 36 canvas whose origin (24, 22) is the track point under the car.
ImageSource carImage(const CarType& car, int heading, int rotation);

} // namespace kit
