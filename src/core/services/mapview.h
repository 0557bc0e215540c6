// Values of the map view and construction tools that the world core reads and writes. They are kept
// here until the map view lands and takes them over.
#pragma once
#include <cstdint>

// Replaced by src/mapview: the track-laying tool and bulldozer state.
struct TrackLayingSettings {
    uint8_t electrify;     // electrification is being laid
    uint8_t structureType; // the structure type new structure pieces take
    int32_t layingMode;
    int32_t value4;
    int32_t value5; // 2000 when neutral
};

extern TrackLayingSettings g_trackLaying;

// Replaced by src/mapview: track prices, decorations.
// The price of laying the direction bits on the cell for the company; 0 until track laying lands.
int32_t trackCellPriceWith(int32_t x, int32_t y, uint8_t bits, uint32_t companyId);
// The two prices of one cell of a new line (forwardDir/backDir -1 where the path has none), with the
// company's base track and electrification prices; 0 until track laying lands.
void trackCellPrice(uint32_t companyId, int32_t x, int32_t y, int32_t forwardDir, int32_t backDir,
                    int32_t bridgeKind, int32_t waterKind, double basePrice, double electricPrice,
                    double* outPrice, double* outSecond);
// Whether a map view shows rotation r (or the keep-images option holds it), so its image sets are
// loaded; the view list answers (src/mapview/view_list.cpp).
bool rotationImageSetsShown(int32_t rotation);
