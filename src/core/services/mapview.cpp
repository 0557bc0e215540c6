// Least behaviour of the map view's terrain, content and track-price calls the railway makes: heights
// are written, contents and marks set, nothing is drawn and track costs nothing. Replaced by src/mapview.
#include "core/services/mapview.h"

#include "core/map_grid.h"

#include <algorithm>

void setVertexHeightByIndex(int32_t index, int32_t height) {
    if (!g_mapCorners || index < 0 || index >= (g_mapWidth + 1) * (g_mapHeight + 1)) return;
    g_mapCorners[index].height = int16_t(std::clamp(height, -255, 510));
}
int32_t trackCellPriceWith(int32_t, int32_t, uint8_t, uint32_t) {
    return 0;
}
void trackCellPrice(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, double, double,
                    double* outPrice, double* outSecond) {
    *outPrice = 0;
    *outSecond = 0;
}
bool rotationImageSetsShown(int32_t) {
    return false;
}
