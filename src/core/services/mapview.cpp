// Least behaviour of the map view's track-price calls the railway makes: nothing is drawn and track
// costs nothing. Replaced by src/mapview.
#include "core/services/mapview.h"

#include "core/map_grid.h"

#include <algorithm>

int32_t trackCellPriceWith(int32_t, int32_t, uint8_t, uint32_t) {
    return 0;
}
void trackCellPrice(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, double, double,
                    double* outPrice, double* outSecond) {
    *outPrice = 0;
    *outSecond = 0;
}

