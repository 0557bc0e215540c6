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
void paintCellContent(int32_t x, int32_t y, int32_t contentKind) {
    if (MapCell* cell = cellAt(x, y)) {
        cell->content = uint8_t((cell->content & 0xf0) | (contentKind & 0x0f));
        cell->subtype = uint8_t((cell->subtype & 0xe0) | 1);
    }
}
void markCellsNearBuilding(int32_t x, int32_t y) {
    if (MapCell* cell = cellAt(x, y)) cell->tile |= 0x08;
}
void updateCellDecorationFlags(int32_t, int32_t, int32_t, int32_t) {}
bool rotationImageSetsShown(int32_t) {
    return false;
}
