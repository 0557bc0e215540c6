/*
 * Places buildings on the map, removes them again, and keeps a separate layer of previews. A real
 * building becomes a table record, is entered in the cells it covers, flattens and paints its
 * ground, gets a station and entrance track if its kind is 0, and then joins stations and a city.
 * Previews share the record filling, flattening and entrance track calculations, but keep the
 * results in a local map instead of writing them to the world. Ground is saved cell by cell before
 * painting, so that demolition can put it back. The last part checks the record tables of a loaded
 * world before their ids are followed.
 */
#include "railway/building.h"

#include "engine/format.h"
#include "engine/language.h"
#include "engine/random.h"
#include "engine/record_table.h"
#include "railway/building_types.h"
#include "railway/cargo_load.h"
#include "railway/catchment.h"
#include "railway/city.h"
#include "railway/railway_calls.h"
#include "railway/railway_economy_hooks.h"
#include "railway/railway_records.h"
#include "railway/railway_view.h"
#include "railway/track_laying.h"
#include "world/cell_contents.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/messages.h"
#include "world/production_table.h"
#include "world/records/economy.h"
#include "world/records/railway.h"
#include "world/terrain_heights.h"
#include "world/terrain_tiles.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

// Eight compass steps, starting at y - 1 and turning through x + 1. Adding 4 modulo 8 gives the
// opposite direction, and adding 2 or 6 gives the two perpendicular ones.
constexpr int32_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// The index counts along corner rows of g_mapWidth + 1 entries, as g_mapCorners does, so it can be
// passed straight to setVertexHeightByIndex.
struct CornerHeight {
    int32_t index;
    int16_t height;
};

// A ghost: its record, the corner heights and track bits it shows, and the cells it covers.
struct Ghost {
    Building record{};
    std::vector<CornerHeight> heights;
    std::vector<std::array<int32_t, 3>> track; // x, y, bits
    std::vector<std::pair<int32_t, int32_t>> cells;
};
// Ordered by id, so the lookups below that stop at the first match favour the ghost with the
// lowest id.
std::map<uint32_t, Ghost> g_ghosts;
// Starts at 1 because 0 is the answer for a failed creation and for a cell without a ghost.
uint32_t g_nextGhostId = 1;

// A row number outside the table falls back to row 0, so the reference is valid even for a bad
// record.
const BuildingType& typeOf(const Building* b) {
    return kBuildingTypes[b->typeRow < kBuildingTypeRows ? b->typeRow : 0];
}

// Calls f for each mask entry that shares at least one bit with bits. Offsets are subtracted from
// the anchor: with anchor (20, 30), entry i = 2, j = 1 is cell (18, 29). Cells are not checked
// against the map edge, so a callback that touches a cell must do that itself.
template <typename F> void forFootprint(const Building* b, uint16_t bits, F&& f) {
    const BuildingType& type = typeOf(b);
    for (int32_t j = 0; j < 10; ++j)
        for (int32_t i = 0; i < 10; ++i)
            if (const uint16_t m = type.mask(i, j); m & bits) f(b->anchorX - i, b->anchorY - j, i, j, m);
}

// Styles above 5 are capped at 5, and a place with no live nearest city gets style 0.
int32_t cityArtStyle(int32_t x, int32_t y) {
    const uint32_t city = nearestCity(x, y);
    return isLiveRecord(g_cityTable, city) ? std::min<int32_t>(getCity(city)->artStyle, 5) : 0;
}

// View corners (per rotation the forward-most occupied cell) and the box of the covered cells.
void computeFootprint(Building& b) {
    const int32_t w = g_mapWidth, h = g_mapHeight;
    int64_t best[4] = {INT64_MIN, INT64_MIN, INT64_MIN, INT64_MIN};
    // The box starts inside out so that the first covered cell sets all four sides. With no
    // covered cell it stays that way, and loops from its low to its high side do nothing.
    b.box[0] = b.box[1] = INT16_MAX;
    b.box[2] = b.box[3] = INT16_MIN;
    forFootprint(&b, kFootCovered, [&](int32_t x, int32_t y, int32_t, int32_t, uint16_t m) {
        b.box[0] = int16_t(std::min<int32_t>(b.box[0], x));
        b.box[1] = int16_t(std::min<int32_t>(b.box[1], y));
        b.box[2] = int16_t(std::max<int32_t>(b.box[2], x));
        b.box[3] = int16_t(std::max<int32_t>(b.box[3], y));
        if (!(m & 0x03)) return;
        // The weights compare the sum of the two terms first and use the term weighted 1001 to
        // break ties. For rotation 0, cells (5, 3) and (4, 4) both sum to 8 but score 8005 and
        // 8004, so (5, 3) wins.
        const int64_t score[4] = {
            int64_t(x) * 1001 + int64_t(y) * 1000, int64_t(y) * 1001 + int64_t(w - x) * 1000,
            int64_t(h - y) * 1001 + int64_t(w - x) * 1000, int64_t(h - y) * 1001 + int64_t(x) * 1000};
        for (int r = 0; r < 4; ++r)
            if (score[r] > best[r]) {
                best[r] = score[r];
                b.viewCornerX[r] = int16_t(x);
                b.viewCornerY[r] = int16_t(y);
            }
    });
}

// The fields every building takes from its place and row, shared by real buildings and ghosts.
void fillRecord(Building& b, int32_t originX, int32_t originY, int32_t row, int32_t preview, int32_t owner,
                int32_t artStyle) {
    // The row is used as an index without a check, so callers must have passed it through
    // isBuildingTypeRow.
    const BuildingType& type = kBuildingTypes[row];
    b.typeRow = uint8_t(row);
    b.kind = type.kind;
    b.owner = uint16_t(owner < 0 ? 0 : owner);
    b.performance = 0.5f;
    b.ratingFactor = 1.0f;
    // -1 stands for no entrance and remains for buildings that are not stations.
    b.entranceX = b.entranceY = -1;
    b.yearBuilt = g_gameState.date.year;
    b.preview = uint8_t(preview);
    b.originX = int16_t(originX);
    b.originY = int16_t(originY);
    // The anchor has to be known before the label cell and the footprint, since both are measured
    // back from it.
    b.anchorX = int16_t(buildingTypeAnchorX(row, originX));
    b.anchorY = int16_t(buildingTypeAnchorY(row, originY));
    b.labelX = int16_t(b.anchorX - type.labelX);
    b.labelY = int16_t(b.anchorY - type.labelY);
    const MapCell* label = cellAt(b.labelX, b.labelY);
    b.territory = int8_t(label ? label->territory : 0);
    // The given style wins whenever one is given, on every machine alike; else the nearest city's.
    if (type.kind == 0)
        b.artStyle = uint8_t(artStyle >= 0 && artStyle <= 5 ? artStyle : cityArtStyle(originX, originY));
    int32_t ex = 0, ey = 0;
    if (type.kind == 0 &&
        buildingEntranceCell(type.orientation, type.stationSize, originX, originY, &ex, &ey)) {
        b.entranceX = int16_t(ex);
        b.entranceY = int16_t(ey);
    }
    // Comes last because it reads the type row and the anchor set above.
    computeFootprint(b);
}

// The corner heights flattening gives: each corner of the 0xc1 cells moves half way to the average
// (rounded half up) + 1.
std::vector<CornerHeight> flattenedCorners(const Building& b) {
    std::vector<int32_t> corners;
    forFootprint(&b, 0xc1, [&](int32_t x, int32_t y, int32_t, int32_t, uint16_t) {
        for (int32_t c = 0; c < 4; ++c) {
            const int32_t cx = x + (c & 1), cy = y + (c >> 1);
            // Corner rows are one entry longer than cell rows, hence the stride of g_mapWidth + 1.
            if (cornerAt(cx, cy)) corners.push_back(cy * (g_mapWidth + 1) + cx);
        }
    });
    // Neighbouring cells share corners. Without removing the repeats, inner corners would weigh
    // more in the average and be listed several times.
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    std::vector<CornerHeight> out;
    if (corners.empty()) return out;
    int64_t sum = 0;
    for (int32_t i : corners)
        sum += g_mapCorners[i].height;
    const int64_t n = int64_t(corners.size());
    // Heights 4, 4, 5 and 6 average 4.75, which rounds to 5, so the target is 6. The corners then
    // become 5, 5, 5 and 6, because the halving drops the fraction of 5.5.
    const int32_t average = int32_t(std::floor((double(sum) / double(n)) + 0.5));
    const int32_t h = average + 1;
    // The results are only collected here, so all are worked out from the old heights and a ghost
    // can show them without changing the ground.
    for (int32_t i : corners)
        out.push_back({i, int16_t((g_mapCorners[i].height + h) / 2)});
    return out;
}

// The entrance track: the entrance gets d1 | d2, each neighbour the bit pointing back.
std::array<std::array<int32_t, 3>, 3> entranceTrack(const Building& b) {
    // The track runs at right angles to the orientation. Orientation 0 gives d1 = 2 and d2 = 6:
    // the entrance gets 4 | 64 = 68, the neighbour at x + 1 gets 64 and the one at x - 1 gets 4.
    // The entrance must stay first in the list, as layEntranceTrack treats index 0 differently.
    const int32_t o = typeOf(&b).orientation;
    const int32_t d1 = (o + 2) & 7, d2 = (o + 6) & 7;
    return {{{b.entranceX, b.entranceY, (1 << d1) | (1 << d2)},
             {b.entranceX + kStepX[d1], b.entranceY + kStepY[d1], 1 << d2},
             {b.entranceX + kStepX[d2], b.entranceY + kStepY[d2], 1 << d1}}};
}

// One electrified piece within four cells of the entrance is enough. Failing that, the owner's
// network decides: at least half of its track cells must be electric, so 5 of 10 qualifies, and a
// company without track does not.
bool electrifyEntrance(const Building& b) {
    for (int32_t y = b.entranceY - 4; y <= b.entranceY + 4; ++y)
        for (int32_t x = b.entranceX - 4; x <= b.entranceX + 4; ++x)
            if (const MapCell* c = cellAt(x, y); c && c->trackPiece)
                if (const TrackPiece* p = getTrackPiece(c->trackPiece); p && (p->flags & kTrackElectrified))
                    return true;
    const CompanyRecord* c = isLiveRecord(g_companyTable, b.owner) ? getCompanyRecord(b.owner) : nullptr;
    return c && c->trackCells > 0 && 2 * c->electricTrackCells >= c->trackCells;
}

void layEntranceTrack(Building& b) {
    // Decided before laying anything, because the new pieces would lie inside the area that is
    // searched.
    const bool electric = electrifyEntrance(b);
    // The electrify option is shared global state, borrowed for the calls below and put back
    // afterwards. An early return added in between would leave it changed.
    const uint8_t saved = g_trackOptions.electrify;
    g_trackOptions.electrify = electric ? 1 : 0;
    int64_t price = 0;
    const auto track = entranceTrack(b);
    for (size_t k = 0; k < track.size(); ++k) {
        const auto& [x, y, bits] = track[k];
        MapCell* cell = cellAt(x, y);
        if (!cell) continue;
        // The price is asked before the piece is added, while the cell still has its old track.
        // The entrance cell itself, index 0, is left out of the sum.
        if (k > 0) price += trackCellPriceWith(x, y, uint8_t(bits), b.owner);
        MapCell::addTrackPiece(cell, uint8_t(bits), 0, false, b.owner, true);
    }
    g_trackOptions.electrify = saved;
    markTrackCells(b.entranceX - 1, b.entranceY - 1, b.entranceX + 1, b.entranceY + 1);
    updateCellDecorationFlags(b.entranceX - 2, b.entranceY - 2, b.entranceX + 2, b.entranceY + 2);
    if (CompanyRecord* c = isLiveRecord(g_companyTable, b.owner) ? getCompanyRecord(b.owner) : nullptr)
        if (price != 0) companyMoveCash(c, kTrackItem, double(price));
}

// Adds one cell's present ground to the building's list. It has to run before the cell is painted,
// or the painted state would be saved as the original. Cells off the map are skipped.
void saveBuildingGroundCell(Building& b, int32_t x, int32_t y, int32_t i, int32_t j) {
    const MapCell* cell = cellAt(x, y);
    if (!cell) return;
    BuildingGroundCell g{};
    // Stored as negative offsets so that restoreGround can simply add them to the anchor.
    g.dx = int8_t(-i);
    g.dy = int8_t(-j);
    g.content = uint8_t((cell->content & kCellKindMask) | ((cell->subtype & 0x0f) << 4));
    // Bits 4 and 5 of the tile move to bits 0 and 1, and the bits from 6 up move to 2 and up. Tile
    // 0x1234 is kept as 0x123, and its low four bits are not saved.
    g.tile = uint16_t(((cell->tile >> 4) & 3) | ((cell->tile >> 6) << 2));
    // The new entry goes in front of the list. The head moves only when the table accepted the
    // record, so a full table leaves the existing list intact.
    g.next = b.groundList;
    if (const uint32_t id = g_buildingGroundCellTable->add(&g)) b.groundList = uint16_t(id);
}

} // namespace

// Takes entries off the front of the ground list, writes each back to its cell and deletes it, so
// the list ends empty and a second call does nothing. The step limit ends the loop should the list
// ever be circular.
void Building::restoreGround(Building* b) {
    bool painted = false;
    for (int32_t guard = 0; b->groundList && guard < 65536; ++guard) {
        const uint32_t id = b->groundList;
        const BuildingGroundCell* g = getBuildingGroundCell(id);
        if (!g) {
            b->groundList = 0;
            break;
        }
        if (MapCell* cell = cellAt(b->anchorX + g->dx, b->anchorY + g->dy)) {
            // Only the saved bits are replaced. The high halves of content and subtype and the low
            // four bits of tile keep their present values, so changes made there while the
            // building stood survive.
            cell->content = uint8_t((cell->content & 0xf0) | (g->content & kCellKindMask));
            cell->subtype = uint8_t((cell->subtype & 0xf0) | (g->content >> 4));
            cell->tile = uint16_t((cell->tile & 0x000f) | ((g->tile & 3) << 4) | ((g->tile >> 2) << 6));
            painted = true;
        }
        // The next id must be read before the delete, since g points into the record being
        // deleted.
        b->groundList = g->next;
        deleteBuildingGroundCell(id);
    }
    // These are the kinds whose terrain paintFields changes, so only they need the ground marked,
    // with a border of one cell.
    if (painted && (b->kind == 11 || b->kind == 16 || b->kind == 33))
        markGroundCells(b->box[0] - 1, b->box[1] - 1, b->box[2] + 1, b->box[3] + 1);
}

namespace {

void paintFields(Building& b) {
    // Zero means nothing to paint. Each kind sets at most one of the two, and kinds that set
    // neither still have their field cells saved.
    int32_t content = 0, terrain = 0;
    switch (b.kind) {
    case 10:
        content = 12;
        break;
    case 29:
        content = 10;
        break;
    case 30:
        content = 11;
        break;
    case 11:
        terrain = 10;
        break;
    case 16:
        terrain = 9;
        break;
    case 33:
        terrain = 11;
        break;
    default:
        break;
    }
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    forFootprint(&b, kFootField, [&](int32_t x, int32_t y, int32_t i, int32_t j, uint16_t) {
        if (!cellAt(x, y)) return;
        saveBuildingGroundCell(b, x, y, i, j);
        if (content) {
            // The content to paint is passed through the global g_treeKind, so its former value is
            // put back after each cell.
            const int32_t saved = g_treeKind;
            g_treeKind = content;
            paintCellContent(x, y, 0, 1, 0);
            g_treeKind = saved;
        }
        if (terrain) {
            paintTerrainRect(x, y, 1, 1, terrain, 0, 1, 0, 0);
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    });
    // The box is still inside out if no field cell lay on the map, and then there is nothing to
    // mark.
    if (terrain && x0 <= x1) markGroundCells(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
}

// Queues a message the first time a building of a kind appears in a game, naming the nearest city
// when there is a live one. The flag in the game state prevents a repeat. The kind is compared
// with kRegionRows before it is used as an index.
void announceFirstOfKind(const Building& b) {
    if (g_mapEditorMode || g_sandboxMode || b.kind >= kRegionRows) return;
    uint8_t& shown = g_gameState.firstOfKindShown[b.kind];
    if (shown) return;
    shown = 1;
    const uint32_t city = nearestCity(b.anchorX, b.anchorY);
    std::string text;
    if (isLiveRecord(g_cityTable, city)) {
        const City* c = getCity(city);
        // The length is limited to the array size because a name may fill it without a terminating
        // zero.
        const std::string name(c->name, strnlen(c->name, sizeof c->name));
        text = formatMessage(getText(94), name.c_str());
    } else {
        text = getText(95);
    }
    queueDeferredMessage(text.c_str(), 1, b.id, ~0u, ~0u, ~0u);
}

// The links are cleared first, so a city of 0, a negative one or a dead one leaves the building in
// no city.
void joinCity(Building& b, int32_t city) {
    b.city = 0;
    b.nextInCity = 0;
    if (city >= 1 && isLiveRecord(g_cityTable, uint32_t(city)))
        City::addBuilding(getCity(uint32_t(city)), &b);
}

void leaveCity(Building* b) {
    if (isLiveRecord(g_cityTable, b->city)) City::removeBuilding(getCity(b->city), b);
}

} // namespace

// Starts each of the four production slots at the later of now and 1 January of its first year,
// then clears the shipped and produced counts. The kind and preview fields must be set beforehand.
void Building::initProductionTimers(Building* b) {
    const uint32_t now = g_gameState.minuteCounter;
    const ProductionEntry& e = productionEntry(b->kind);
    for (int32_t s = 0; s < 4; ++s) {
        const ProductionSlot& slot = e.slots[s];
        const uint32_t start =
            minutesOfDate(GameDate{uint16_t(std::max<int32_t>(slot.firstYear, 0)), 1, 1, 0, 0});
        uint32_t timer = start > now ? start : now;
        // Real buildings are moved back by a random share of one period, so they do not all
        // produce in step. With rate 2, cargo output 1 and a roll of 50, that is 0.5 * 241920 *
        // 1.1, about 133056 minutes. Previews draw no random number.
        if (!b->preview) {
            // Rates below 0.1 count as 1, which avoids dividing by zero or getting enormous
            // periods.
            const double rate = slot.rate < 0.1f ? 1.0 : double(slot.rate);
            const double factor = slot.outputCargo == 1 ? 1.1 : slot.outputCargo == 0 ? 1.25 : 1.42;
            const double back = randomRange(0, 100) / 100.0 * (483840.0 / rate) * factor;
            // Held at 0 because early in a game the step back can exceed the time passed, and the
            // timer is unsigned.
            timer = uint32_t(std::max(0.0, double(timer) - std::trunc(back)));
        }
        b->productionTimers[s] = timer;
    }
    std::memset(b->shipped, 0, sizeof b->shipped);
    std::memset(b->produced, 0, sizeof b->produced);
}

// An owned building costs its stored value, limited to what the signed result can hold. An unowned
// one costs its type's base price times the effect factor for the asking company and the
// building's territory.
int32_t Building::price(const Building* b, uint32_t companyId) {
    if (b->owner != 0) return int32_t(std::min<uint32_t>(b->value, INT32_MAX));
    const double f = getEffectFactor(kEffectIndustryPrice, companyId, 0, uint32_t(uint8_t(b->territory)));
    return int32_t(std::trunc(double(typeOf(b).basePrice) * f));
}

// The order of steps matters: the record is filled before its id is entered in cells, the ground
// is shaped before it is painted, and the station exists before its catchment is built. Zero is
// returned for an unknown row or when no usable id is available.
uint32_t createBuilding(int32_t originX, int32_t originY, int32_t row, int32_t preview, int32_t owner,
                        int32_t city, int32_t artStyle) {
    if (preview != 0) return createGhostBuilding(originX, originY, row, preview, owner, artStyle);
    if (!isBuildingTypeRow(row) || !g_buildingTable) return 0;
    Building record{};
    const uint32_t id = g_buildingTable->add(&record);
    // Ids are stored in 16 bits in the building and its station, so a larger one is given back to
    // the table and the creation fails.
    if (id == 0 || id > 65535) {
        if (id) g_buildingTable->remove(id);
        return 0;
    }
    const ViewHold hold;
    const bool station = kBuildingTypes[row].kind == 0;
    if (!station) {
        ++g_gameState.nonStationBuildings;
        // Only buildings that are not stations look up a city for themselves; a station joins one
        // only if the caller names it.
        if (city <= 0) city = int32_t(nearestCityContaining(originX, originY));
        if (g_mapEditorMode || g_sandboxMode) owner = 0;
    }
    // The record is looked up again by id after the larger steps below. Follow that pattern when
    // adding a step, so that no pointer has to stay valid across calls that change the tables.
    Building* b = getBuilding(id);
    fillRecord(*b, originX, originY, row, 0, owner, artStyle);
    b->id = uint16_t(id);
    Building::initProductionTimers(b);
    Building::updateFootprint(b);
    // The complete list is worked out before the first height is set, so the average comes from
    // the untouched ground.
    for (const CornerHeight& c : flattenedCorners(*getBuilding(id)))
        setVertexHeightByIndex(c.index, c.height);
    paintFields(*getBuilding(id));
    if (station) {
        b = getBuilding(id);
        if (MapCell* entrance = cellAt(b->entranceX, b->entranceY)) entrance->flags |= kCellStation;
        Station s{};
        const uint32_t sid = g_stationTable->add(&s);
        // If no station id fits in 16 bits, the building remains without a station, and its
        // entrance track is still laid.
        if (sid != 0 && sid <= 65535) {
            getBuilding(id)->station = uint16_t(sid);
            Station::construct(getStation(sid), sid, id, kBuildingTypes[row].stationSize, b->entranceX,
                               b->entranceY, b->owner);
            if (MapCell* entrance = cellAt(b->entranceX, b->entranceY))
                insertCellObject(entrance, kCellObjectStation, sid);
            forFootprint(
                getBuilding(id), kFootPlatform,
                [](int32_t x, int32_t y, int32_t, int32_t, uint16_t) { markCellsNearBuilding(x, y, 0); });
        } else if (sid) {
            g_stationTable->remove(sid);
        }
        layEntranceTrack(*getBuilding(id));
    }
    b = getBuilding(id);
    if (station) {
        if (b->station) {
            Station::rebuildCatchment(b->station);
            Station::recomputeCargoSupplyDemand(getStation(b->station));
        }
    } else {
        Building::linkToStations(b);
        Building::countCargoLinks(getBuilding(id), 0, 1);
    }
    b = getBuilding(id);
    updateCellDecorationFlags(b->originX - 4, b->originY - 4, b->originX + 4, b->originY + 4);
    if (station) {
        const double factor =
            getEffectFactor(kEffectStationPrice, b->owner, 0, uint32_t(uint8_t(b->territory)));
        const double price = std::trunc(double(kBuildingTypes[row].basePrice) * factor);
        if (CompanyRecord* c = isLiveRecord(g_companyTable, b->owner) ? getCompanyRecord(b->owner) : nullptr)
            companyMoveCash(c, kStationsItem, price);
        // The value is kept even when there is no live company to charge. Building::price later
        // returns it for an owned building.
        getBuilding(id)->value = uint32_t(std::clamp(price, 0.0, 4294967295.0));
    }
    announceFirstOfKind(*getBuilding(id));
    joinCity(*getBuilding(id), city);
    return id;
}

// Recomputes the box and view corners, and for a real building enters its id in the covered cells.
// Previews stop before that, so they do not show up in shared cells.
void Building::updateFootprint(Building* b) {
    computeFootprint(*b);
    if (b->preview) return;
    const uint32_t id = b->id;
    forFootprint(b, kFootCovered, [id](int32_t x, int32_t y, int32_t, int32_t, uint16_t) {
        if (MapCell* cell = cellAt(x, y)) insertCellObject(cell, kCellObjectBuilding, id);
    });
}

// The cell's entry is not enough: it must also name a live record, otherwise the result is null.
Building* buildingAtCell(int32_t x, int32_t y) {
    const MapCell* cell = cellAt(x, y);
    const CellObject* o = cell ? findCellObject(cell, kCellObjectBuilding) : nullptr;
    return o && isLiveRecord(g_buildingTable, o->id) ? getBuilding(o->id) : nullptr;
}

void demolishBuildingAtCell(int32_t x, int32_t y) {
    Building* b = buildingAtCell(x, y);
    if (!b) return;
    if (g_mapEditorMode)
        deleteBuilding(b->id);
    else
        Building::demolish(b, 1);
}

// Takes the building out of the world but leaves its record in the table, marked as deleted. With
// keepStationRecord set, the building goes on naming its station, and a later call without it can
// still delete that station's record.
void Building::demolish(Building* b, int32_t keepStationRecord) {
    const uint32_t id = b->id;
    // The building was taken down earlier, so only the station record may remain to be dropped.
    // Repeating the steps below would lower the building count twice.
    if (b->deleted) {
        if (b->station && !keepStationRecord) {
            const uint32_t sid = b->station;
            b->station = 0;
            deleteStationRecord(sid);
        }
        return;
    }
    if (b->kind != 0 && g_gameState.nonStationBuildings > 0) --g_gameState.nonStationBuildings;
    leaveCity(b);
    buildingSoundStops(b);
    b->sound = 0;
    // The ids are collected first because deleting a load while following the list would lose the
    // way to the next one. The size limit ends a circular list.
    std::vector<uint32_t> loads;
    for (uint32_t l = b->loadList; l && loads.size() < 65536;) {
        const CargoLoad* load = liveCargoLoad(l);
        if (!load) break;
        loads.push_back(l);
        l = load->nextAtBuilding;
    }
    for (uint32_t l : loads)
        if (CargoLoad* load = liveCargoLoad(l)) {
            // A load that is neither at a station nor in a train exists only at this building and
            // goes with it. Others carry on and merely forget where they came from.
            if (load->station == 0 && load->trainUnit == 0)
                deleteCargoLoad(l);
            else
                load->building = 0;
        }
    b->loadList = 0;
    // Loads elsewhere (in trains, at stations) that came from here lose their source too.
    for (uint32_t l = g_cargoLoadTable ? g_cargoLoadTable->firstId() : 0; l; l = g_cargoLoadTable->nextId(l))
        if (liveCargoLoad(l)->building == id) liveCargoLoad(l)->building = 0;
    // The box encloses all covered cells. Removal goes by id, so entries of other buildings inside
    // the box stay.
    for (int32_t y = b->box[1]; y <= b->box[3]; ++y)
        for (int32_t x = b->box[0]; x <= b->box[2]; ++x)
            if (MapCell* cell = cellAt(x, y)) removeCellObject(cell, kCellObjectBuilding, id);
    if (const uint32_t sid = b->station) {
        if (keepStationRecord) {
            Station::markRemoved(getStation(sid), 0);
        } else {
            b->station = 0;
            deleteStationRecord(sid);
        }
    }
    Building::unlinkAllStations(b);
    Building::restoreGround(b);
    updateCellDecorationFlags(b->box[0] - 1, b->box[1] - 1, b->box[2] + 1, b->box[3] + 1);
    b->deleted = 1;
}

// The four waiting counts from the load list (loads already at a station skipped) and the rating.
int32_t Building::countCargoLinks(Building* b, int32_t, int32_t refreshStations) {
    if (b->deleted) return 0;
    std::memset(b->waitingLoads, 0, sizeof b->waitingLoads);
    for (uint32_t l = b->loadList, guard = 0; l && guard < 65536; ++guard) {
        const CargoLoad* load = liveCargoLoad(l);
        if (!load) break;
        // Loads of a cargo for which the building has no slot are not counted.
        if (load->station == 0)
            if (const int32_t slot = industryCargoSlot(b, load->cargo); slot >= 0) ++b->waitingLoads[slot];
        l = load->nextAtBuilding;
    }
    b->ratingFactor = 1.0f;
    // The starting performance of 0.5 gives 50 + 50 = 100, and a performance of 1 gives 150.
    b->rating = uint16_t(std::clamp(std::trunc(50.0 + 100.0 * b->performance), 0.0, 65535.0));
    if (refreshStations) Building::refreshLinkedStations(b);
    return b->linkCount;
}

// Recounts the waiting loads and rating without refreshing the linked stations.
void Building::resetCargoSlots(Building* building) {
    Building::countCargoLinks(building, 0, 0);
}

uint32_t createGhostBuilding(int32_t originX, int32_t originY, int32_t row, int32_t preview, int32_t owner,
                             int32_t artStyle) {
    if (!isBuildingTypeRow(row)) return 0;
    const uint32_t id = g_nextGhostId++;
    Ghost& g = g_ghosts[id];
    // A preview of 0 is raised to 1, so that a ghost's record cannot pass for a real building.
    fillRecord(g.record, originX, originY, row, preview == 0 ? 1 : preview, owner, artStyle);
    // The record has room for the low 16 bits only; the map key is the ghost's full id.
    g.record.id = uint16_t(id);
    forFootprint(&g.record, kFootCovered, [&g](int32_t x, int32_t y, int32_t, int32_t, uint16_t) {
        if (cellAt(x, y)) g.cells.emplace_back(x, y);
    });
    g.heights = flattenedCorners(g.record);
    // A negative entrance means that there is none or that it lies off the map, and then no track
    // is shown.
    if (g.record.kind == 0 && g.record.entranceX >= 0)
        for (const auto& t : entranceTrack(g.record))
            if (cellAt(t[0], t[1])) g.track.push_back(t);
    return id;
}

// The pointer leads into the map entry and stays good only until that ghost is deleted or the
// layer is cleared.
const Building* ghostBuilding(uint32_t ghostId) {
    const auto it = g_ghosts.find(ghostId);
    return it == g_ghosts.end() ? nullptr : &it->second.record;
}

uint32_t ghostBuildingAtCell(int32_t x, int32_t y) {
    for (const auto& [id, g] : g_ghosts)
        for (const auto& c : g.cells)
            if (c.first == x && c.second == y) return id;
    return 0;
}

// The output is written only when the result is true. If ghosts overlap, the one with the lowest
// id decides.
bool ghostCornerHeight(int32_t cornerIndex, int16_t* height) {
    for (const auto& [id, g] : g_ghosts)
        for (const CornerHeight& c : g.heights)
            if (c.index == cornerIndex) {
                *height = c.height;
                return true;
            }
    return false;
}

// Unlike heights, track bits of overlapping ghosts are combined.
uint8_t ghostTrackBits(int32_t x, int32_t y) {
    uint8_t bits = 0;
    for (const auto& [id, g] : g_ghosts)
        for (const auto& t : g.track)
            if (t[0] == x && t[1] == y) bits = uint8_t(bits | t[2]);
    return bits;
}

void deleteGhostBuilding(uint32_t ghostId) {
    const auto it = g_ghosts.find(ghostId);
    if (it == g_ghosts.end()) return;
    g_ghosts.erase(it);
}

// The id counter is not reset, so an id held from before does not at once point to a new ghost.
void clearGhostBuildings() {
    g_ghosts.clear();
}

std::vector<uint32_t> ghostBuildingIds() {
    std::vector<uint32_t> ids;
    ids.reserve(g_ghosts.size());
    for (const auto& [id, g] : g_ghosts)
        ids.push_back(id);
    return ids;
}

int32_t ghostBuildingCount() {
    return int32_t(g_ghosts.size());
}

namespace {

// The range test comes first, so isFree is asked only about ids inside the table. Where 0 means
// none, callers test for it beforehand.
bool liveId(const RecordTable& t, uint32_t id) {
    return id < t.capacity && !t.isFree(id);
}

// Whether a list from head through next() holds only live records and ends within the table's size.
template <typename Next> bool soundList(const RecordTable& t, uint32_t head, Next next) {
    // A list without repeats cannot have more steps than the table has entries, so reaching
    // capacity proves a cycle. With capacity 4, the list 1, 2, 1, 2 is refused at the fifth step.
    // A head of 0 is an empty, valid list.
    uint32_t id = head;
    for (uint32_t steps = 0; id != 0; ++steps) {
        if (steps >= t.capacity || !liveId(t, id)) return false;
        id = next(t.at(id));
    }
    return true;
}

template <typename T> const T& as(const uint8_t* bytes) {
    return *reinterpret_cast<const T*>(bytes);
}

} // namespace

const char* checkSavedRailwayRecords(const RecordTable& stations, const RecordTable& buildings,
                                     const RecordTable& links, const RecordTable& loads,
                                     const RecordTable& groundCells) {
    // Links and loads each sit in two lists at once, one by building and one by station, so each
    // list needs its own way to the next id.
    const auto linkOfBuilding = [](const uint8_t* r) { return as<StationLink>(r).nextOfBuilding; };
    const auto linkOfStation = [](const uint8_t* r) { return as<StationLink>(r).nextOfStation; };
    const auto loadOfBuilding = [](const uint8_t* r) { return uint32_t(as<CargoLoad>(r).nextAtBuilding); };
    const auto loadOfStation = [](const uint8_t* r) { return uint32_t(as<CargoLoad>(r).nextAtStation); };
    const auto nextGround = [](const uint8_t* r) { return uint32_t(as<BuildingGroundCell>(r).next); };
    for (uint32_t id = 1; id < buildings.capacity; ++id) {
        if (buildings.isFree(id)) continue;
        const Building& b = as<Building>(buildings.at(id));
        if (b.typeRow >= kBuildingTypeRows || b.kind >= kRegionRows) return "a building has an unknown type";
        if (b.territory < 0 || b.territory >= 32) return "a building lies in an unknown territory";
        // The station must name this building in return, which also rules out two buildings
        // sharing one station.
        if (b.station != 0 &&
            (!liveId(stations, b.station) || as<Station>(stations.at(b.station)).building != id))
            return "a station building and its station do not name each other";
        if (!soundList(links, b.linkHead, linkOfBuilding) || !soundList(loads, b.loadList, loadOfBuilding) ||
            !soundList(groundCells, b.groundList, nextGround))
            return "a building's lists are broken";
    }
    for (uint32_t id = 1; id < stations.capacity; ++id) {
        if (stations.isFree(id)) continue;
        const Station& s = as<Station>(stations.at(id));
        if (s.territory >= 32 || s.size > 2) return "a station is out of range";
        // The same test from the other side catches a station that names a building which names
        // another station or none.
        if (s.building != 0 &&
            (!liveId(buildings, s.building) || as<Building>(buildings.at(s.building)).station != id))
            return "a station and its building do not name each other";
        if (!soundList(links, s.linkHead, linkOfStation) || !soundList(loads, s.loadHead, loadOfStation))
            return "a station's lists are broken";
    }
    for (uint32_t id = 1; id < links.capacity; ++id) {
        if (links.isFree(id)) continue;
        const StationLink& l = as<StationLink>(links.at(id));
        // A link needs both of its ends, whereas a load below may have 0 for its building or
        // stations.
        if (!liveId(buildings, l.building) || !liveId(stations, l.station))
            return "a catchment link is broken";
    }
    for (uint32_t id = 1; id < loads.capacity; ++id) {
        if (loads.isFree(id)) continue;
        const CargoLoad& l = as<CargoLoad>(loads.at(id));
        if (l.cargo < 0 || l.cargo >= kCargoTypeRows) return "a cargo load has an unknown cargo";
        if ((l.building != 0 && !liveId(buildings, l.building)) ||
            (l.station != 0 && !liveId(stations, l.station)) ||
            (l.originStation != 0 && !liveId(stations, l.originStation)))
            return "a cargo load names a missing record";
    }
    return nullptr;
}
