// Engines and cars as the map draws them.
#pragma once
#include "datakit/gen_images.h"
#include "world/tables/fixed_tables.h"

namespace kit {

// The car heading `heading` (0 north, clockwise) in a view of the given rotation, at every level:
// drawn for zoom 5 on a 48 x 36 canvas whose origin (24, 22) is the track point under the car.
ImageSource carImage(const CarType& car, int heading, int rotation);

// The unit seen from its side, its front to the left, fitted into w x h and standing on the bottom
// row; and the same at `scale` pixels per zoom-5 map pixel on a canvas of its own size.
Canvas carSideView(const CarType& car, int w, int h);
Canvas carSideViewAt(const CarType& car, double scale);

} // namespace kit
