/*
 * Removes track and clears round areas in two stages, testing before writing. bulldozeSquare walks
 * its area once to collect refusals and a price, then charges the company and walks it again to
 * clear it. Track goes through bulldozeTrackCell, which lists the cells that belong together and
 * hands them to removeRect; that plans the new direction masks in a RemovalPlan and then either
 * stops there or applies them. g_clearingDepth holds back the station group and route follow-up
 * while an area is cleared, and g_bulldozeTotal carries the track value of one cell back to
 * bulldozeSquare. Refusals travel as the codes of the header, 0 meaning none.
 */
#include "railway/bulldozing.h"

#include "engine/geometry.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/sound.h"
#include "railway/building.h"
#include "railway/city.h"
#include "railway/railway_commands.h"
#include "railway/railway_economy_hooks.h"
#include "railway/railway_records.h"
#include "railway/railway_view.h"
#include "railway/track_graphics.h"
#include "railway/train.h"
#include "world/cell_contents.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/records/economy.h"
#include "world/tables/fixed_tables.h"
#include "world/world.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

int32_t g_bulkFillDepth;

namespace {

// Bit k of a track mask is the step (kDirX[k], kDirY[k]), and the opposite of k is (k + 4) & 7: 2
// is (1, 0) and 6 is (-1, 0). The order of both tables must stay in step with the masks.
constexpr int32_t kDirX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t kDirY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int32_t kVegetationPricedFrom = 9009;

TrackPiece* pieceOf(const MapCell* cell) {
    return cell && isLiveRecord(g_trackPieceTable, cell->trackPiece) ? getTrackPiece(cell->trackPiece)
                                                                     : nullptr;
}

// The directions of the cell's laid track; 0 on a cell that is not a track cell.
uint8_t laidMask(int32_t x, int32_t y) {
    // A live piece alone does not count as track: the cell's content must carry kCellTrack too. A
    // result other than 0 therefore proves that pieceOf finds a piece, which removalRefusal relies
    // on.
    const MapCell* cell = cellAt(x, y);
    const TrackPiece* piece = pieceOf(cell);
    return piece && (cell->content & kCellTrack) ? piece->directions : 0;
}

bool stationAnchoredAt(int32_t x, int32_t y) {
    if (!g_stationTable) return false;
    // Walks the whole station table until the id 0 that ends it; deleted stations still in the
    // table are passed over.
    for (uint16_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id)) {
        const Station* s = getStation(id);
        if (!s->deleted && s->x == uint32_t(x) && s->y == uint32_t(y)) return true;
    }
    return false;
}

// Why the bits may not come off the cell's piece; 0 when they may. The switch that keeps a station's
// own track removable while some of it stays belongs to the scenario's track rule, which no world
// sets yet, so a station on the cell always refuses.
int32_t removalRefusal(int32_t x, int32_t y, int32_t company) {
    // The piece is used without a null test, so callers must first have seen a nonzero laidMask
    // here. The order of the tests decides which reason is reported when several apply: train,
    // then station, then owner. A piece with owner 0 can be taken by any company.
    const TrackPiece* piece = pieceOf(cellAt(x, y));
    if (piece->reservations != 0) return kBulldozeTrainOnTrack;
    if (stationAnchoredAt(x, y)) return kBulldozeStationTrack;
    if (!g_mapEditorMode && piece->owner != 0 && piece->owner != company) return kBulldozeForeignTrack;
    return 0;
}

// A removal planned before anything changes: the directions each touched cell would keep.
struct RemovalPlan {
    // Holds touched cells alone; mask falls back to the map for the others, so later removals in
    // the same plan see the earlier ones as done.
    std::unordered_map<int64_t, uint8_t> remaining;
    struct Step {
        int32_t x, y;
        uint8_t bits;
    };
    std::vector<Step> steps;

    // Unique for cells on the map, where x is below the width: (3, 2) on a map 100 wide gives 203.
    // planRect passes no cell off the map.
    static int64_t key(int32_t x, int32_t y) { return int64_t(y) * g_mapWidth + x; }
    uint8_t mask(int32_t x, int32_t y) const {
        const auto it = remaining.find(key(x, y));
        return it != remaining.end() ? it->second : laidMask(x, y);
    }
    // Plans taking the bits of `mask` off the cell; the refusal when one is tested and found.
    int32_t take(int32_t x, int32_t y, uint8_t takeMask, int32_t company, bool testReasons) {
        // Only bits still present are planned. A cell with nothing to lose returns 0 before the
        // reasons are tested, so a station or foreign owner there refuses nothing, and a cell
        // planned twice adds no second step.
        const uint8_t now = mask(x, y), bits = now & takeMask;
        if (bits == 0) return 0;
        if (testReasons)
            if (const int32_t reason = removalRefusal(x, y, company)) return reason;
        remaining[key(x, y)] = uint8_t(now & ~bits);
        steps.push_back({x, y, bits});
        return 0;
    }
};

// Plans the rectangle (clipped) and its ring; the first refusal, or 5 when a piece would be left
// with a shape no track image draws.
int32_t planRect(RemovalPlan& plan, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t company,
                 bool testReasons) {
    // A shared plan may already hold steps of earlier rectangles; the shape test below starts from
    // here and covers this call's own.
    const size_t first = plan.steps.size();
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            if (const int32_t reason = plan.take(x, y, 0xFF, company, testReasons)) return reason;
    auto inside = [&](int32_t x, int32_t y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
    for (int32_t y = y0 - 1; y <= y1 + 1; ++y)
        for (int32_t x = x0 - 1; x <= x1 + 1; ++x) {
            if (inside(x, y) || !cellAt(x, y)) continue;
            // Collects the directions by which this ring cell reaches into the rectangle, since
            // they would otherwise lead to removed track. For the single cell (5, 5), ring cell
            // (4, 5) gets bit 2, mask 0x04, and ring cell (4, 4) gets bit 3, mask 0x08.
            uint8_t pointingIn = 0;
            for (int32_t d = 0; d < 8; ++d)
                if (inside(x + kDirX[d], y + kDirY[d])) pointingIn |= uint8_t(1u << d);
            if (const int32_t reason = plan.take(x, y, pointingIn, company, testReasons)) return reason;
        }
    if (testReasons && !g_mapEditorMode)
        for (size_t i = first; i < plan.steps.size(); ++i) {
            const RemovalPlan::Step& s = plan.steps[i];
            // Cells left with no track need no image. For the rest, an image must exist for the
            // remaining directions in the piece's own single or double form.
            const uint8_t left = plan.mask(s.x, s.y);
            const TrackPiece* piece = pieceOf(cellAt(s.x, s.y));
            if (left != 0 && trackImageForMask(left, piece->flags & kTrackDouble) < 0)
                return kBulldozeNoTrackShape;
        }
    return 0;
}

void takeBits(int32_t x, int32_t y, uint8_t bits) {
    // Works from the directions the piece has now, so bits already gone do no harm, and passes the
    // owner on unchanged.
    MapCell* cell = cellAt(x, y);
    TrackPiece* piece = pieceOf(cell);
    if (!piece) return;
    MapCell::setTrackMask(cell, uint8_t(piece->directions & ~bits), piece->owner, true);
}

// While the bulldozer clears an area, the follow-up of its removals runs once at the end.
int32_t g_clearingDepth = 0;
bool g_trackRemovedWhileClearing = false;

// Track changed: the station groups are numbered again (a large world only flags it, from the
// session version that allows it) and every train's route is checked.
void afterTrackRemoved() {
    // During a clearing just the flag is set; bulldozeSquare calls this again when the depth is
    // back at 0, so the costly follow-up runs once rather than for every cell.
    if (g_clearingDepth > 0) {
        g_trackRemovedWhileClearing = true;
        return;
    }
    renumberOrFlagStationGroups();
    validateAllTrainRoutes();
}

// Removes the rectangle (tested whole first when reasons are asked for); with a shared plan it only
// tests, adding to the plan, so a sequence of removals can be tested as one.
void removeRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t company, int32_t* outReason,
                RemovalPlan* checkPlan) {
    // A rectangle wholly off the map ends here with outReason untouched, as it also stays on
    // success. Callers must set it to 0 beforehand.
    if (!clipRectToMap(x0, y0, x1, y1)) return;
    RemovalPlan local;
    RemovalPlan& plan = checkPlan ? *checkPlan : local;
    const int32_t reason = planRect(plan, x0, y0, x1, y1, company, outReason != nullptr);
    // planRect finds a reason only when asked to test, which means outReason was given, so it can
    // be written without a null test.
    if (reason) {
        *outReason = reason;
        return;
    }
    // A test run stops before the first write. An empty plan also stops, which spares the redraw
    // and the route check.
    if (checkPlan || plan.steps.empty()) return;
    for (const RemovalPlan::Step& s : plan.steps)
        takeBits(s.x, s.y, s.bits);
    // One cell wider than the rectangle on each side, because pieces in the ring lose bits as
    // well.
    trackChanged(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
    markCells(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
    afterTrackRemoved();
}

// Reads the content flag, while raisedCell below reads a flag of the subtype. bulldozeTrackCell
// depends on the difference to tell a bridge span from a raised run.
bool bridgeCell(int32_t x, int32_t y) {
    const MapCell* cell = cellAt(x, y);
    return cell && (cell->content & kCellRaised);
}
bool raisedCell(int32_t x, int32_t y) {
    const MapCell* cell = cellAt(x, y);
    return cell && (cell->subtype & kCellRaisedCrossing);
}

// Id 0 and ids without a live record give null, which bulldozeSquare takes to mean that nobody is
// charged.
CompanyRecord* liveCompany(int32_t id) {
    return id > 0 && isLiveRecord(g_companyTable, uint32_t(id)) ? getCompanyRecord(uint32_t(id)) : nullptr;
}

// The stations serving a building belong to the company.
bool stationsServingBelongTo(Building* b, int32_t company) {
    // Links are read by index until the first 0. Ids of stations no longer live are skipped, and a
    // building without stations passes.
    for (int32_t n = 0; n < 65536; ++n) {
        const uint32_t sid = Building::linkedStation(b, n);
        if (sid == 0) return true;
        if (isLiveRecord(g_stationTable, sid) && getStation(sid)->owner != uint32_t(company)) return false;
    }
    return true;
}

} // namespace

void resetBulldozingState() {
    g_bulldozeTotal = 0;
    g_bulkFillDepth = 0;
    g_clearingDepth = 0;
    g_trackRemovedWhileClearing = false;
}

// False means either that none of the bits were there or that the removal was refused; outReason
// is written in the second case only. Remaining shapes are not tested, and neither station groups
// nor train routes are refreshed, so a caller that needs these must see to them.
bool removeTrackBits(int32_t x, int32_t y, uint8_t mask, int32_t company, int32_t* outReason) {
    if (!(laidMask(x, y) & mask)) return false;
    if (outReason)
        if (const int32_t reason = removalRefusal(x, y, company)) {
            *outReason = reason;
            return false;
        }
    takeBits(x, y, mask);
    trackChanged(x - 1, y - 1, x + 1, y + 1);
    markCells(x - 1, y - 1, x + 1, y + 1);
    return true;
}

void removeTrackRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t company, int32_t* outReason) {
    removeRect(x0, y0, x1, y1, company, outReason, nullptr);
}

void bulldozeTrackCell(int32_t x, int32_t y, int32_t company, int32_t* outError, int32_t check) {
    const MapCell* cell = cellAt(x, y);
    if (!cell) return;
    const TrackPiece* piece = pieceOf(cell);
    const uint8_t m = piece ? piece->directions : 0;
    // The cells to remove, in order, found before anything changes.
    std::vector<std::pair<int32_t, int32_t>> cells;
    // Follows each direction of the cell's track for as long as the cells are raised. With mask
    // 0x44 at (10, 5) and raised cells at x = 9, 11 and 12, the list becomes 11, 12, 9 and finally
    // 10.
    if (cell->subtype & kCellRaisedCrossing) {
        for (int32_t k = 0; k < 8; ++k) {
            if (!(m & (1u << k))) continue;
            for (int32_t nx = x + kDirX[k], ny = y + kDirY[k]; raisedCell(nx, ny);
                 nx += kDirX[k], ny += kDirY[k])
                cells.emplace_back(nx, ny);
        }
    } else if (cell->content & kCellRaised) {
        // Looks for the direction in which the span goes on, then adds up to two more cells. For a
        // bridge on x = 10 to 12, starting at 10 adds 11 and 12; starting at 11 adds 12 and, since
        // 13 is no bridge, 10.
        int32_t d = 0;
        for (int32_t k = 0; k < 8; ++k)
            if ((m & (1u << k)) && bridgeCell(x + kDirX[k], y + kDirY[k])) {
                d = k;
                break;
            }
        cells.emplace_back(x + kDirX[d], y + kDirY[d]);
        if (bridgeCell(x + 2 * kDirX[d], y + 2 * kDirY[d]))
            cells.emplace_back(x + 2 * kDirX[d], y + 2 * kDirY[d]);
        else if (bridgeCell(x - kDirX[d], y - kDirY[d]))
            cells.emplace_back(x - kDirX[d], y - kDirY[d]);
    }
    cells.emplace_back(x, y);
    RemovalPlan checkPlan;
    int32_t reason = 0;
    // With check, one plan is shared, so each cell is tested as if those before it were gone.
    // Without it each cell is removed as soon as it passes, and a refusal further on does not
    // bring earlier cells back; that is why bulldozeSquare runs the check first.
    for (const auto& [cx, cy] : cells) {
        removeRect(cx, cy, cx, cy, company, outError ? &reason : nullptr, check ? &checkPlan : nullptr);
        if (reason) break;
    }
    if (outError) *outError = reason;
}

int32_t bulldozeSquare(int32_t company, int32_t x, int32_t y, int32_t radius, int32_t estimate,
                       int32_t* outPrice, int32_t* outError, int32_t showMessage, int32_t noOverlay) {
    const int32_t r = std::clamp(radius, 0, std::max(g_mapWidth, g_mapHeight));
    if (!estimate) markMapSections(x - r - 1, y - r - 1, x + r + 1, y + r + 1);
    CompanyRecord* owner = liveCompany(company);
    const bool editor = g_mapEditorMode, editing = g_mapEditorMode || g_sandboxMode;
    const bool bulkFill = g_bulkFillDepth > 0;
    // The cells within the truncated distance r, in row order; `visit` answers false to stop.
    auto forArea = [&](auto visit) {
        // The bounds keep the walk on the map. As the distance is truncated, a diagonal step of
        // 1.41 counts as 1, so radius 1 covers the full 3 by 3 square, while radius 3 leaves out
        // the four corners (4.24).
        for (int32_t j = std::max(y - r, 0); j <= std::min(y + r, g_mapHeight - 1); ++j)
            for (int32_t i = std::max(x - r, 0); i <= std::min(x + r, g_mapWidth - 1); ++i)
                if (distanceInt(i, j, x, y) <= r && !visit(i, j)) return;
    };

    // First pass: checks and price; nothing is written.
    int64_t price = 0, buildingValue = 0;
    int32_t error = 0;
    std::vector<uint16_t> priced; // a building covering several cells is priced once
    const bool vegetationPriced = getSessionMinimumVersion() >= kVegetationPricedFrom;
    forArea([&](int32_t i, int32_t j) {
        const MapCell* cell = cellAt(i, j);
        const bool trackCell = cell->content & kCellTrack;
        if (trackCell) {
            bulldozeTrackCell(i, j, company, &error, 1);
            if (error) return false;
            // Counted per track cell inside the area; further cells of a bridge or raised run
            // outside it add nothing here.
            price += 1000;
        }
        Building* b = buildingAtCell(i, j);
        const uint16_t buildingId = b ? b->id : 0; // the record is packed: read by value
        if (b && std::find(priced.begin(), priced.end(), buildingId) == priced.end()) {
            priced.push_back(buildingId);
            const bool own = b->owner == company;
            // The company may clear its own buildings and unowned ones of a kind other than 0. The
            // map editor and a bulk fill skip this test and the station test below.
            const bool removable = own || (b->owner == 0 && b->kind != 0);
            if (!removable && !editor && !bulkFill) {
                error = kBulldozeForeignBuilding;
                return false;
            }
            if (removable && !editor && !bulkFill && !stationsServingBelongTo(b, company)) {
                error = kBulldozeForeignStation;
                return false;
            }
            // Company and territory are held to 0 or more before the cast, as a negative number
            // would turn into a huge unsigned one.
            const double factor = getEffectFactor(kEffectBuildingRemoval, uint32_t(std::max(company, 0)), 0,
                                                  uint32_t(std::max<int32_t>(b->territory, 0)));
            // With a factor of 1 and a base price of 100000, an own building costs 10000 and an
            // unowned one 75000.
            const int64_t value =
                int64_t(factor * double(kBuildingTypes[b->typeRow].basePrice) * (own ? 0.1 : 0.75));
            price += value;
            buildingValue += value;
        }
        // A cell of content subtype 3 adds 3000. Track cells have already been charged their 1000
        // and are left out.
        if (vegetationPriced && !trackCell) price += 1000 * int64_t(MapCell::contentSubtype(cell));
        return true;
    });
    // Cash matters only for a live company in normal play: the editor, the sandbox and a bulk fill
    // go on without it.
    if (!error && owner && !editing && !bulkFill && double(price) > companyBalanceItem(owner, kCashItem))
        error = kBulldozeNoCash;
    if (error) {
        if (showMessage) showMessageBox(getText(kBulldozeMessageBase + error), 0);
        if (outError) *outError = error;
        return 0;
    }
    const int64_t quoted = price;

    if (!estimate) {
        if (price != 0 && owner) {
            // Outside the editor the building part goes to kTerritoryRightsItem and the rest is
            // booked as track upkeep. A price of 13000 with 10000 for buildings books 3000 and
            // lowers goodwill by 254, the whole part of sqrt(3000) + 200.
            int64_t charged = price;
            if (!editor) {
                companyMoveCash(owner, kTerritoryRightsItem, double(buildingValue));
                charged -= buildingValue;
            }
            companyBookIncome(owner, kTrackUpkeepLine, -double(charged));
            owner->baseGoodwill -= int32_t(std::sqrt(double(charged)) + 200.0);
        }
        // Second pass: the clearing; station groups and routes follow once at its end.
        ++g_clearingDepth;
        forArea([&](int32_t i, int32_t j) {
            // Set to 0 before each cell, so that the amount read after the removal belongs to this
            // cell alone.
            g_bulldozeTotal = 0;
            int32_t trackError = 0;
            bulldozeTrackCell(i, j, company, &trackError, 0);
            if (const double v = g_bulldozeTotal; owner && v != 0) {
                companyBookIncome(owner, kTrackUpkeepLine, -v);
                companyMoveCash(owner, kCashItem, v);
                companyMoveCash(owner, kTrackItem, -v);
                companyMoveCash(owner, kCashItem, -v);
            }
            paintCellContent(i, j, 0, -100, 1);
            demolishBuildingAtCell(i, j);
            // Rivers and cell marks go in the sandbox too; cities and platform marks go in the
            // editor only.
            if (editing) {
                if (editor) {
                    deleteCityAtCell(i, j);
                    setPlatformMark(i, j, 0);
                }
                setCellRiver(i, j, 0, 1);
                setCellMark(i, j, 0);
            }
            return true;
        });
        // The depth must fall before afterTrackRemoved is called, or that would merely set the
        // flag again.
        --g_clearingDepth;
        g_bulldozeTotal = 0;
        if (g_clearingDepth == 0 && g_trackRemovedWhileClearing) {
            g_trackRemovedWhileClearing = false;
            afterTrackRemoved();
        }
    }
    // The quoted price is rounded down to whole thousands and capped to fit 32 bits: 12750 is
    // reported as 12000, though the charge above uses the exact amount.
    if (outPrice) *outPrice = int32_t(std::min<int64_t>(quoted / 1000 * 1000, INT32_MAX));
    if (!estimate && !noOverlay) toolOverlayStale();
    if (outError) *outError = 0;
    return 1;
}

bool acceptBulldozeCommand(const BulldozeCommand& c) {
    return c.company >= 0 && c.x >= 0 && c.y >= 0;
}

void runBulldozeCommand(const BulldozeCommand& c) {
    if (!acceptBulldozeCommand(c) || !cellAt(c.x, c.y)) return;
    // Company 0 stands for no company and is accepted just while the map may be edited; any other
    // must be live and active.
    if (c.company == 0) {
        if (!g_mapEditorMode && !g_sandboxMode) return;
    } else if (const CompanyRecord* owner = liveCompany(c.company); !owner || !owner->active) {
        return;
    }
    // A radius of -1 reads as 65535 and, on a map of 200 by 150, becomes 200.
    const int32_t radius = std::min<int32_t>(uint16_t(c.radius), std::max(g_mapWidth, g_mapHeight));
    int32_t error = 0;
    // The clearing runs on every machine, but the sound plays only where the company that sent the
    // command is the current one, and not after a refusal.
    if (bulldozeSquare(c.company, c.x, c.y, radius, 0, nullptr, &error, 0, 0) && c.company != 0 &&
        c.company == g_currentCompanyId)
        if (const SoundEntry* e = findSoundEntry("bulld61m.raw")) playSound(e, 0, 100, -1, 0);
}
