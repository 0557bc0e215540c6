// Values of the map view and construction tools that the world core reads and writes. They are kept
// here until the map view lands and takes them over.
#pragma once
#include <cstdint>

// Whether a map view shows rotation r (or the keep-images option holds it), so its image sets are
// loaded; the view list answers (src/mapview/view_list.cpp).
bool rotationImageSetsShown(int32_t rotation);
