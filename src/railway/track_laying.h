// Laying track: a path of the route search's BUILD mode between two cells, priced per cell (bridges,
// water, terrain, cost level) and with earthworks shaped through the height journal. As a preview it
// runs on this machine alone, keeps its path in the preview store (never in the world) and gives the
// terrain back; the lay-track command (type 22) runs the same operation in lay mode on every machine
// alike. The track tool (mapview/track_tool.h) drags, shows and posts it; the computer planner and the
// kit call it here.
#pragma once
#include <cstdint>
#include <vector>

#include "railway/railway_commands.h"
#include "world/track_options.h"

struct CompanyRecord;

// One cell of the preview shown now: never written into cells or track pieces.
struct TrackPreviewCell {
    int16_t x, y;
    uint8_t mask, bridgeKind, waterKind;
    bool previewDouble;  // drawn as double track
    bool parity;         // diagonal drawing parity
    uint32_t priceShare; // x 8 = money
};
struct TrackPreview {
    bool shown = false;
    int32_t box[4] = {9999, 9999, -1, -1};
    std::vector<TrackPreviewCell> cells;
    double price = 0;           // the tool's last price, compared with the cash on release
    bool overAllowance = false; // the last preview search found more new track than the allowance
    int32_t newTrack = 0;
};
const TrackPreview& trackPreview();

// What laying track asks of the track tool, which fills it: the price line of a preview.
struct TrackLayingHooks {
    void (*showPreviewPrice)(const CompanyRecord* company, double price, int32_t newTrack) = nullptr;
};
extern TrackLayingHooks g_trackLayingHooks;
// Whether the preview covers the cell (and its cell record when it does).
const TrackPreviewCell* previewCellAt(int32_t x, int32_t y);

// The whole operation, in preview or lay mode; false when no path was found.
bool layTrackPath(uint32_t company, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t startDir,
                  int32_t endDir, bool preview, bool single, bool electrify, int32_t bridgeType);
void clearTrackPreview(bool redraw);

// The price of one cell of a path (directions -1 where the path has none) with the company's base track
// price B and electrification price E, and the options in force.
void trackCellPrice(uint32_t companyId, int32_t x, int32_t y, int32_t forwardDir, int32_t backDir,
                    int32_t bridgeKind, int32_t waterKind, double basePrice, double electricPrice,
                    double* outPrice, double* outSecond);
// One cell priced for a company with its own B and E: the entrance track of a station (bits: its
// direction mask, the lowest bit taken as forward).
int32_t trackCellPriceWith(int32_t x, int32_t y, uint8_t bits, uint32_t companyId);
double companyTrackBasePrice(uint32_t companyId, uint32_t territory);
double companyElectricPrice(uint32_t companyId, uint32_t territory);

// The lay-track command: its peer checks and its run on every machine.
bool layTrackCommandValid(const LayTrackCommand& c);
void runLayTrackCommand(const LayTrackCommand& c);

void resetTrackLayingState();
