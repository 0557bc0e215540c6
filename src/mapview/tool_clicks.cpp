/*
 * Turns mouse events over the main map into work for the current tool. handleMapToolScreenEvent
 * sorts them: a press goes through onMapToolClick to mapToolPress, a move through onMapToolDrag to
 * mapToolMove, and a toolbar button to selectMapTool. The tool, its options and the hovered cell
 * live in g_mapTool, and a held brush acts again when the pointer reaches another cell. Placing a
 * building and bulldozing are posted as commands, while the terrain brushes change the map
 * directly. The object under the pointer reaches the select tool through g_eventObject, which is
 * set only while the event is handled.
 */
#include "mapview/tool_clicks.h"

#include "economy/economy_records.h"
#include "economy/players.h"
#include "engine/bitmap.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "engine/timing.h"
#include "mapview/ambient_sound.h"
#include "mapview/build_panels.h"
#include "mapview/cell_pictures.h"
#include "mapview/dirty_regions.h"
#include "mapview/help_line.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_camera.h"
#include "mapview/map_renderer.h"
#include "mapview/map_tools.h"
#include "mapview/map_view.h"
#include "mapview/sprites.h"
#include "mapview/tool_overlay.h"
#include "mapview/track_pictures.h"
#include "mapview/track_tool.h"
#include "mapview/view_screen_hooks.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/bulldozing.h"
#include "railway/city.h"
#include "railway/railway_commands.h"
#include "railway/railway_records.h"
#include "railway/terrain_fill.h"
#include "railway/track_laying.h"
#include "railway/train.h"
#include "sim/commands.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/cursor.h"
#include "ui/map_section.h"
#include "ui/map_section_hooks.h"
#include "ui/screen_update.h"
#include "ui/window_manager.h"
#include "world/cell_contents.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/screen_mode.h"
#include "world/tables/fixed_tables.h"
#include "world/terrain_heights.h"
#include "world/world.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The station or train last pressed and the time of that press. selectStationPress and
// selectTrainPress compare a new press with it to recognise a double press.
SelectMemory g_selectMemory;

namespace {

constexpr int32_t kHelpName = 1, kHelpTool = 2, kHelpRefusal = 3;

void playNamed(const char* name) {
    // A name without a sound entry simply plays nothing.
    if (const SoundEntry* e = findSoundEntry(name)) playSound(e, 0, 100, -1, 0);
}

void setCursorNumber(int32_t n) {
    if (g_cursorManager) g_cursorManager->setCursor(n);
}

uint32_t playerCompany() {
    // Returns 0 for "no company", also when the current id is negative, so callers can test the
    // result as a condition.
    return g_currentCompanyId > 0 ? uint32_t(g_currentCompanyId) : 0;
}

void redrawMapRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // Cut to the map before the call, so a rectangle wholly outside it draws nothing. Corners of
    // -1 must not get through, because four of them are how redrawAllMaps asks for the whole map.
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, g_mapWidth - 1), y1 = std::min(y1, g_mapHeight - 1);
    if (x0 <= x1 && y0 <= y1) redrawControlsOfType(kMapSectionControl, x0, y0, x1, y1);
}
void redrawAllMaps() {
    redrawControlsOfType(kMapSectionControl, -1, -1, -1, -1);
}
void redrawMiniMaps() {
    redrawControlsOfType(kRadarSectionControl, -1, -1, -1, -1);
}

// The radius a tool's hover covers (-1 for tools without a size).
int32_t hoverRadius(int32_t tool, int32_t a) {
    // The -1 works for both callers: mapToolMove adds 1 and gets the single cell, and
    // eraseMapToolHover raises it to 0 with the same result.
    switch (tool) {
    case 1:
    case 2:
    case 3:
        return brushRadius(a);
    case 5:
    case 6:
        return treeRadius(a);
    case 8:
    case 16:
        return clearingRadius(a);
    case 9:
    case 12:
    case 18:
        return paintRadius(a);
    case 13:
    case 15:
    case 19:
        return 1;
    default:
        return -1;
    }
}

// A station row's catchment radius by its size: 2, 4 or 8.
int32_t catchmentRadiusOfRow(int32_t row) {
    // A row outside the type table counts as size -1 and so gets the smallest radius.
    const int32_t size = isBuildingTypeRow(row) ? kBuildingTypes[size_t(row)].stationSize : -1;
    return size <= 0 ? 2 : size == 1 ? 4 : 8;
}

void submitBulldoze(int32_t x, int32_t y, int32_t radius) {
    postCommand(BulldozeCommand{
        .company = int8_t(playerCompany()), .x = int16_t(x), .y = int16_t(y), .radius = int16_t(radius)});
}

// Whether the bulldoze test accepts the clearing square at the cell; the price and refusal come back.
bool bulldozeTest(int32_t x, int32_t y, bool messages, int32_t* price, int32_t* error) {
    *price = 0, *error = 0;
    // Price and error are zeroed first, so callers can read them whatever the test writes.
    // Messages are on for a press and off for a move, so that dragging does not bring one up at
    // cell after cell.
    return bulldozeSquare(int32_t(playerCompany()), x, y, clearingRadius(g_mapTool.optionA), 1, price, error,
                          messages ? 1 : 0, 1) != 0;
}

void deleteGhost() {
    MapToolState& st = g_mapTool;
    if (!st.previewBuilding) return;
    if (const Building* ghost = ghostBuilding(st.previewBuilding); ghost && ghost->kind == 0) {
        // The area is worked out while the ghost still exists. Its own row is used because optionA
        // may have been changed since the ghost was made.
        const int32_t r = catchmentRadiusOfRow(ghost->typeRow);
        redrawMapRect(ghost->entranceX - r, ghost->entranceY - r, ghost->entranceX + r, ghost->entranceY + r);
    }
    deleteGhostBuilding(st.previewBuilding);
    st.previewBuilding = 0;
}

// Tools 7 and 14: a ghost of the building at the cell, in its place and colour.
void previewBuildingAt(int32_t x, int32_t y) {
    MapToolState& st = g_mapTool;
    // previewBuilding holds one id only, so the old ghost has to go before a new one is made;
    // otherwise its id would be lost and nothing could delete it.
    deleteGhost();
    int32_t row = st.optionA;
    if (!isBuildingTypeRow(row)) return;
    // Only kind 0 is turned to suit its surroundings. The row is written back to optionA so that a
    // press places the same orientation the ghost shows.
    if (kBuildingTypes[size_t(row)].kind == 0) {
        chooseBuildingOrientation(&row, x, y);
        st.optionA = row;
    }
    const BuildingType& type = kBuildingTypes[size_t(row)];
    // The pointer's cell is the middle of the building: with a width of 3 at x = 10 it starts at
    // 10 - 1 = 9 and covers 9 to 11. The whole footprint has to lie on the map.
    const int32_t ox = x - type.width / 2, oy = y - type.depth / 2;
    if (ox < 0 || oy < 0 || ox + type.width > g_mapWidth || oy + type.depth > g_mapHeight) {
        // No ghost together with hoverX at -1 is the sign by which mapToolMove knows that it
        // should stop early.
        st.hoverX = -1;
        setCursorNumber(22);
        return;
    }
    int32_t trackIsNew = 0, trackNeeded = 0;
    // The ghost shows what a press here would get: the command's own test.
    const bool fits = canPlaceBuildingByCommand(x, y, row, playerCompany(), &trackIsNew, &trackNeeded) != 0;
    // 3 means it does not fit, 2 that it fits but the test reported new track for a kind 0
    // building, and 1 that it fits otherwise. The cursor tells only 3 from the rest.
    const int32_t preview = !fits ? 3 : (type.kind == 0 && trackIsNew) ? 2 : 1;
    st.previewBuilding =
        uint16_t(createGhostBuilding(x, y, row, preview, int32_t(playerCompany()), st.optionB - 1));
    setCursorNumber(preview == 3 ? 22 : 15);
    if (type.kind == 0) {
        g_ghostStationSize = std::clamp<int32_t>(type.stationSize, 0, 2);
        // Sizes 0 to 2 select images 1 to 3. This is done only while optionB is 0, the setting for
        // which no particular art style is sent.
        if (st.optionB == 0) routeEventArgs(CMD_SET_IMAGE, 1816, uintptr_t(g_ghostStationSize + 1), 0);
        const int32_t r = catchmentRadiusOfRow(row);
        redrawMapRect(x - r, y - r, x + r, y + r);
    }
}

// Tools 7 and 14 on a press: the place-building command, when the building fits and can be paid.
void pressPlaceBuilding(int32_t x, int32_t y) {
    MapToolState& st = g_mapTool;
    // Raised and lowered in pairs. The early return below lowers it itself, and any further return
    // added here has to do the same.
    ++g_refreshSuspended;
    deleteGhost();
    // With no hovered cell, the next move counts as a change even on this cell and makes a fresh
    // ghost after a successful press. The two refusing branches make the ghost themselves and so
    // put the cell back.
    st.hoverX = st.hoverY = -1;
    const int32_t row = st.optionA;
    if (!isBuildingTypeRow(row)) {
        --g_refreshSuspended;
        return;
    }
    const uint32_t company = playerCompany();
    const MapCell* cell = cellAt(x, y);
    // The territory's price factor applies, with territory 0 where there is no cell. The
    // comparison below drops the fraction: a price of 500.75 counts as 500, so cash of exactly 500
    // is enough.
    const double price =
        double(getEffectFactor(kEffectStationPrice, company, 0, cell ? cell->territory : 0)) *
        double(kBuildingTypes[size_t(row)].basePrice);
    if (!canPlaceBuildingByCommand(x, y, row, company)) {
        setRefusalLine(getText(st.currentTool == ToolPlaceBuilding ? 534 : 535), kHelpRefusal);
        previewBuildingAt(x, y);
        st.hoverX = x, st.hoverY = y;
        computeToolOverlay(0);
    } else if (!isMapEditingAllowed() && company &&
               int64_t(price) > int64_t(Company::balanceItem(getCompany(company), kCashItem))) {
        // Reached only outside map editing and with a company; in the other cases cash is not
        // looked at.
        showMessageBox(getText(394), 0);
        previewBuildingAt(x, y);
        st.hoverX = x, st.hoverY = y;
    } else {
        clearHelpLine(kHelpRefusal);
        // optionB 1 to 6 becomes style 0 to 5. Anything else, including 0, is sent as 0xFF, so no
        // style is named in the command.
        const uint8_t artStyle = st.optionB >= 1 && st.optionB <= 6 ? uint8_t(st.optionB - 1) : uint8_t(0xFF);
        postCommand(PlaceBuildingCommand{.company = int8_t(company),
                                         .x = int16_t(x),
                                         .y = int16_t(y),
                                         .buildingType = uint8_t(row),
                                         .artStyle = artStyle});
    }
    --g_refreshSuspended;
    updateScreen();
}

void paintSquare(int32_t x, int32_t y, int32_t r, int32_t type) {
    // The square has r cells on each side of the middle one: r = 2 paints 5 by 5 cells starting at
    // x - 2, y - 2.
    paintTerrainRect(x - r, y - r, 2 * r + 1, 2 * r + 1, type, 1, 1, 1, 0);
}

void applyBrush(int32_t tool, int32_t x, int32_t y, uint32_t modifiers) {
    // The modifier keys matter to smoothing only; levelling ignores them, and any other tool
    // number does nothing.
    const int32_t r = brushRadius(g_mapTool.optionA);
    if (tool == ToolSmoothBrush)
        terrainBrushSmooth(x, y, r, (modifiers & kModifierKeyBits) ? 1 : 0);
    else if (tool == ToolLevelBrush)
        terrainBrushLevel(x, y, r);
}

// Trees change what the map sounds like around the pointer: the ambient sounds are chosen again.
void applyTrees(int32_t tool, int32_t x, int32_t y) {
    paintCellContent(x, y, treeRadius(g_mapTool.optionA), tool == ToolPlantTrees ? 1 : -1, 1);
    updateAmbientSounds(1, 0);
}

void applyTerritory(int32_t x, int32_t y) {
    const int32_t r = paintRadius(g_mapTool.optionA);
    // optionB counts from 0 but the painted territories from 1, so choice 0 paints territory 1.
    paintTerritoryRect(x - r, y - r, 2 * r + 1, 2 * r + 1, g_mapTool.optionB + 1);
}

void applyScatter(int32_t x, int32_t y) {
    const int32_t r = paintRadius(g_mapTool.optionA);
    scatterTerrainMix(x - r, y - r, 2 * r + 1, 2 * r + 1, g_mapTool.optionB);
}

// The object an event found, while the select tool handles it; null for a cell-only call.
const MapObjectAtPoint* g_eventObject = nullptr;
// The screen row of the press being handled; -1 for a call without one.
int32_t g_pressScreenY = -1;
// The station or city last named on the help line.
MapObjectAtPoint g_lastDescribed;

template <size_t N> std::string fieldText(const char (&field)[N]) {
    // Stops at the first zero byte or at the end of the array, so a name that fills its field
    // without a terminator does not run on into the next field.
    return std::string(field, strnlen(field, N));
}

// Null stands for a dead id as well as for a record already marked deleted, so callers need a
// single test.
const Building* liveBuilding(uint32_t id) {
    const Building* b = isLiveRecord(g_buildingTable, id) ? getBuilding(id) : nullptr;
    return b && !b->deleted ? b : nullptr;
}

// Takes null, so the result of liveBuilding can be passed straight in. Kind 0 alone is not enough:
// the station record it points to must be live before anyone reads it.
bool isStationBuilding(const Building* b) {
    return b && b->kind == 0 && isLiveRecord(g_stationTable, b->station);
}

// "Owner: name", or the text for none.
std::string ownerLine(uint32_t companyId) {
    if (!isLiveRecord(g_companyTable, companyId)) return getText(244);
    return formatMessage(getText(245), fieldText(getCompany(companyId)->name).c_str());
}

void setHighlightedStation(int32_t station) {
    // The hover sets the same station again and again while the pointer rests on it, so the
    // overlay is computed only on a real change.
    if (g_highlightedStation == station) return;
    g_highlightedStation = station;
    computeToolOverlay(0);
}
void setHighlightedCity(int32_t city) {
    // Leaving early matters more here than for stations, because a change of city also redraws
    // every map.
    if (g_highlightedCity == city) return;
    g_highlightedCity = city;
    computeToolOverlay(0);
    redrawAllMaps();
}

} // namespace

MapObjectAtPoint mapObjectOnCell(int32_t x, int32_t y) {
    const MapCell* cell = cellAt(x, y);
    if (!cell) return {};
    // The building is asked for first, so one that stands on a city's cell is reported instead of
    // the city.
    if (const Building* b = buildingAtCell(x, y); b && !b->deleted) return {kPickBuilding, b->id};
    if (const CellObject* o = findCellObject(cell, kCellObjectCity); o && isLiveRecord(g_cityTable, o->id))
        return {kPickCity, o->id};
    return {};
}

// Finds what is drawn at a screen point, which need not stand on the cell there. It draws the
// sprites around that cell into a scratch picture and lets the drawing report, through g_mapPick,
// which one covers the pixel. If that gives no live object, the cell's own contents decide.
MapObjectAtPoint findMapCellAtScreenPoint(const UiEvent&, int32_t x, int32_t y) {
    auto* section = dynamic_cast<MapSectionControl*>(findMainMapSection());
    if (!section || !g_backBuffer.pixels) return {};
    const int32_t sx = section->screenX(), sy = section->screenY();
    if (x < sx || y < sy || x >= sx + section->rec.width || y >= sy + section->rec.height) return {};
    int32_t cx = -1, cy = -1;
    // Off the map there is nothing to pick, so this returns before the costly drawing.
    if (!screenToCell(mapViewOf(section), x - sx, y - sy, &cx, &cy, true) || !cellAt(cx, cy)) return {};
    // The pick pass draws only sprites, into a picture of the screen's size whose one pixel holds a
    // marker; the last image that changes it is what the player sees there.
    static Bitmap scratch{};
    // The scratch picture is kept between calls and made anew only when the back buffer has
    // changed its size or pixel depth.
    const bool eightBit = g_backBuffer.isEightBit();
    if (scratch.width != g_backBuffer.width || scratch.height != g_backBuffer.height ||
        scratch.isEightBit() != eightBit) {
        scratch.freePixels();
        scratch.init(Bitmap::kPlain, g_backBuffer.width, g_backBuffer.height, eightBit);
    }
    const uint32_t marker = eightBit ? 0xFDu : 0xF81Fu;
    // Only this one pixel is prepared. The rest of the picture keeps what earlier calls left in
    // it, so nothing else in it may be relied on.
    const size_t at = size_t(y) * scratch.width + size_t(x);
    if (eightBit)
        scratch.pixels[at] = uint8_t(marker);
    else
        reinterpret_cast<uint16_t*>(scratch.pixels)[at] = uint16_t(marker);
    g_mapPick = MapPick{};
    g_mapPick.active = true;
    g_mapPick.x = x, g_mapPick.y = y;
    g_mapPick.marker = marker;
    // Tall buildings and cars of cells in front reach up over the cell under the pointer.
    constexpr int32_t kReach = 8;
    // The 17 by 17 cells around the pointer's cell are drawn, with the same section origin as on
    // the screen, so that the marked pixel falls where the player is pointing.
    drawMapView(&section->view, &scratch, sx, sy, cx - kReach, cy - kReach, cx + kReach, cy + kReach);
    // The result is copied and the global reset at once, so the next ordinary drawing of the map
    // does not run as a pick.
    const MapPick pick = g_mapPick;
    g_mapPick = MapPick{};
    if (pick.found) {
        // The ids reported by the drawing are checked against the live tables again. One that
        // fails, or a sprite of another class, drops through to the cell lookup at the end.
        if (pick.objectClass == kSpriteBuilding && liveBuilding(pick.id)) return {kPickBuilding, pick.id};
        if (pick.objectClass == kSpriteCar && isLiveRecord(g_trainUnitTable, pick.id)) {
            // A car stands for its whole train, so its record is followed to the train's id.
            const uint32_t train = getTrainCar(pick.id)->train;
            if (isLiveRecord(g_trainTable, train)) return {kPickTrain, train};
        }
        if (pick.objectClass == kSpriteCityMarker && isLiveRecord(g_cityTable, pick.id))
            return {kPickCity, pick.id};
    }
    return mapObjectOnCell(cx, cy);
}

// Returns 0 when the train is dead or belongs to another company, 1 when the press selected it in
// the list, and 2 when a double press opened its screen.
int32_t selectTrainPress(uint32_t trainId, uint32_t now) {
    if (!isLiveRecord(g_trainTable, trainId)) return 0;
    SelectMemory& m = g_selectMemory;
    if (getTrain(trainId)->owner != int32_t(playerCompany())) {
        setRefusalLine(getText(533), kHelpRefusal);
        return 0;
    }
    // The remembered time stays that of the first press, so the limit is measured from there and
    // not from the latest press.
    if (m.train == trainId && now - m.time < kDoublePressMs) {
        g_selectedTrainId = int32_t(trainId);
        if (g_viewScreenHooks.setScreenMode) g_viewScreenHooks.setScreenMode(kTrainDetailScreen, 0);
        return 2;
    }
    setListPanelTab(1, false);
    selectListPanelTrain(trainId);
    m.train = trainId;
    // Forgetting the station keeps pairs apart: pressing train 5, then an own station, then train
    // 5 again makes three single presses, since each kind clears the other.
    m.station = 0;
    m.time = now;
    return 1;
}

void selectToolPress(const MapObjectAtPoint& at, uint32_t now) {
    switch (at.kind) {
    case kPickBuilding:
        if (const Building* b = liveBuilding(at.id); isStationBuilding(b)) {
            // The owner is not checked here; selectStationPress ignores a single press on another
            // company's station.
            selectStationPress(b->station, now);
        } else if (b) {
            showBuildingInfo(-1, -1, b->id, false,
                             getText(buildingKindNameText(kBuildingTypes[b->typeRow].kind)), true);
        }
        break;
    case kPickTrain:
        selectTrainPress(at.id, now);
        break;
    case kPickCity:
        // The city settings change the world outside any command: only where editing tools are usable.
        if (mapEditingToolsUsable() && isLiveRecord(g_cityTable, at.id))
            openCitySettingsDialog(getCity(at.id));
        break;
    default:
        break;
    }
}

void selectToolHover(const MapObjectAtPoint& at) {
    const Building* b = at.kind == kPickBuilding ? liveBuilding(at.id) : nullptr;
    const bool station = isStationBuilding(b);
    // Spares building the same text on each move. It has an effect for stations and cities only,
    // since nothing else is kept in g_lastDescribed.
    const bool fresh = !(at == g_lastDescribed);
    if (station) {
        const Station* s = getStation(b->station);
        if (fresh) {
            const std::string line =
                ownerLine(s->owner) + "   " + formatMessage(getText(2265), fieldText(s->name).c_str());
            setHelpLine(line.c_str(), kHelpName);
        }
        setHighlightedStation(int32_t(b->station));
    } else if (b) {
        std::string line = getText(buildingKindNameText(kBuildingTypes[b->typeRow].kind));
        if (isLiveRecord(g_companyTable, b->owner)) line += "   " + ownerLine(b->owner);
        setHelpLine(line.c_str(), kHelpName);
    } else if (at.kind == kPickTrain && isLiveRecord(g_trainTable, at.id)) {
        setHelpLine(fieldText(getTrain(at.id)->name).c_str(), kHelpName);
    } else if (at.kind == kPickCity && isLiveRecord(g_cityTable, at.id)) {
        if (fresh) {
            const City* city = getCity(at.id);
            // The kind is held to 0 to 2 and picks one of the texts 147 to 149; a city of kind 2
            // gets 149.
            const std::string line = std::string(getText(147 + std::clamp<int32_t>(city->kind, 0, 2))) + " " +
                                     fieldText(city->name);
            setHelpLine(line.c_str(), kHelpName);
        }
        setHighlightedCity(int32_t(at.id));
    } else {
        clearHelpLine(kHelpName);
    }
    // Trains and other buildings are not remembered, so their line is set again at every move and
    // they never count as already described.
    g_lastDescribed = (station || at.kind == kPickCity) ? at : MapObjectAtPoint{};
    // Switches off whichever highlight does not belong to the object, so going straight from a
    // station to a city does not leave both lit.
    if (!station) setHighlightedStation(0);
    if (at.kind != kPickCity) setHighlightedCity(0);
}

namespace {} // namespace

int32_t selectStationPress(uint32_t stationId, uint32_t now) {
    SelectMemory& m = g_selectMemory;
    // The owner need not be asked again, since the lines below remember a station only after that
    // check has passed. The detail screen reads the id from g_selectedStationId, so it is set
    // before the screen changes.
    if (m.station == stationId && now - m.time < kDoublePressMs) {
        g_selectedStationId = int32_t(stationId);
        if (g_viewScreenHooks.setScreenMode) g_viewScreenHooks.setScreenMode(kStationDetailScreen, 0);
        return 2;
    }
    const Station* s = isLiveRecord(g_stationTable, stationId) ? getStation(stationId) : nullptr;
    // A dead id and another company's station both end here, with the selection and the remembered
    // press unchanged.
    if (!s || s->owner != playerCompany()) return 0;
    setListPanelTab(0, false);
    selectListPanelRow(stationId);
    g_selectedStationId = int32_t(stationId);
    m.station = stationId;
    m.train = 0;
    m.time = now;
    return 1;
}

// Carries out the tool's action for a press on one cell. A cell off the map is ignored. Callers
// without an event can use it too: the select tool then goes by the cell's contents, and a height
// drag starts from the current mouse position.
void mapToolPress(int32_t x, int32_t y, uint32_t modifiers) {
    if (!cellAt(x, y)) return;
    MapToolState& st = g_mapTool;
    const int32_t tool = st.currentTool;
    // The cases only note what has to be redrawn; the requests follow once after the switch, when
    // the map has its final state.
    bool mapRedraw = false, miniRedraw = false;
    switch (tool) {
    case ToolSelect:
        selectToolPress(g_eventObject ? *g_eventObject : mapObjectOnCell(x, y), getTickMs());
        break;
    case ToolHeightDrag: {
        playNamed("raise61m.raw");
        // The drag starts where the button went down; the pointer may have moved on since.
        int32_t mx = 0, my = g_pressScreenY;
        if (my < 0) getMousePosition(&mx, &my);
        dragTerrainHeight(x, y, my);
        break;
    }
    case ToolSmoothBrush:
    case ToolLevelBrush:
        applyBrush(tool, x, y, modifiers);
        break;
    case ToolTrack:
        break; // the track drag belongs to track laying
    case ToolPlantTrees:
    case ToolCutTrees:
        if (tool == ToolCutTrees) {
            if (const SoundEntry* e = findSoundEntry("chain61m.raw")) stopSound(e);
            playNamed("chain61m.raw");
        } else {
            playNamed("addtr61m.raw");
        }
        applyTrees(tool, x, y);
        break;
    case ToolPlaceBuilding:
    case ToolStation:
        pressPlaceBuilding(x, y);
        break;
    case ToolBulldoze: {
        int32_t price = 0, error = 0;
        // The test runs with messages on, so a refusal is left to it, and price and error are not
        // needed here.
        if (bulldozeTest(x, y, true, &price, &error)) submitBulldoze(x, y, clearingRadius(st.optionA));
        break;
    }
    case ToolPaintTerrain:
        playNamed("brush61m.raw");
        paintSquare(x, y, paintRadius(st.optionA), st.optionB);
        mapRedraw = miniRedraw = true;
        break;
    case ToolFloodFill:
        playNamed("buckt61m.raw");
        floodFillTerrain(x, y, st.optionB, st.optionA, false, kStartCellLevel);
        mapRedraw = miniRedraw = true;
        break;
    case ToolFillMatching:
        playNamed("buckt61m.raw");
        fillMatchingCells(x, y, st.optionB, st.optionA, false);
        mapRedraw = miniRedraw = true;
        break;
    case ToolPaintMix:
        applyScatter(x, y);
        mapRedraw = miniRedraw = true;
        break;
    case ToolCity:
        if (cityAtCell(x, y)) {
            showMessageBox(getText(395), 0);
        } else if (const uint32_t id = createCityAt(x, y)) {
            // The city has to exist before the dialog can work on its record, so it is created
            // first with the kind chosen in the panel. When the dialog returns false, the new city
            // is removed again.
            getCity(id)->kind = uint8_t(std::clamp(st.optionA, 0, 2));
            if (!openCitySettingsDialog(getCity(id))) deleteCityAtCell(x, y);
            refreshCityBoxes();
            mapRedraw = true;
        }
        break;
    case ToolRiver:
        playNamed("layrv61m.raw");
        setCellRiver(x, y, 1, 1);
        break;
    case ToolPlatformMark:
        togglePlatformMarkSquare(x, y, clearingRadius(st.optionA));
        mapRedraw = true;
        break;
    case ToolTerritory:
        playNamed("brush61m.raw");
        applyTerritory(x, y);
        mapRedraw = true;
        break;
    case ToolCellMark:
        setCellMark(x, y, 1);
        break;
    default:
        break;
    }
    if (mapRedraw) redrawAllMaps();
    if (miniRedraw) redrawMiniMaps();
    if (tool != ToolSelect) updateScreen();
}

// Follows the pointer from cell to cell: it repeats a held brush, refreshes the ghost or the help
// line, then moves the hover outline. Except when it leaves early, the new cell is stored only
// after the switch, so the cases can still compare with the old one.
void mapToolMove(bool onMap, int32_t x, int32_t y, uint32_t modifiers) {
    MapToolState& st = g_mapTool;
    if (!onMap || !cellAt(x, y)) {
        clearCatchmentHighlights();
        // Set directly instead of through the helpers above, because eraseMapToolHover computes
        // the overlay in any case.
        g_highlightedCity = 0;
        g_highlightedStation = 0;
        eraseMapToolHover();
        return;
    }
    const int32_t tool = st.currentTool;
    const bool changed = x != st.hoverX || y != st.hoverY;
    if (changed) clearRefusalLine();
    const bool held = (modifiers & kDragButtonBit) != 0;
    // A held tool works once for each cell entered. Moving about inside cell 10 does nothing more,
    // and crossing to cell 11 applies it once there.
    const bool apply = held && changed;
    bool fullRedraw = false;
    switch (tool) {
    case ToolSelect:
        selectToolHover(g_eventObject ? *g_eventObject : mapObjectOnCell(x, y));
        break;
    case ToolSmoothBrush:
    case ToolLevelBrush:
        if (apply) applyBrush(tool, x, y, modifiers), fullRedraw = true, redrawMiniMaps();
        break;
    case ToolPlantTrees:
    case ToolCutTrees:
        if (apply) applyTrees(tool, x, y);
        break;
    case ToolPaintTerrain:
        if (apply)
            paintSquare(x, y, paintRadius(st.optionA), st.optionB), fullRedraw = true, redrawMiniMaps();
        break;
    case ToolPaintMix:
        if (apply) applyScatter(x, y), fullRedraw = true, redrawMiniMaps();
        break;
    case ToolRiver:
        if (apply) setCellRiver(x, y, 1, 1);
        break;
    case ToolPlatformMark:
        if (apply) togglePlatformMarkSquare(x, y, clearingRadius(st.optionA));
        break;
    case ToolCellMark:
        if (apply) setCellMark(x, y, 1);
        break;
    case ToolTerritory:
        if (apply) applyTerritory(x, y);
        fullRedraw = true;
        break;
    case ToolFloodFill:
    case ToolFillMatching:
        // The fill tools have no radius that would bound what their hover covers, so the whole map
        // is redrawn, as eraseMapToolHover also does. Nothing is filled on a move.
        fullRedraw = true;
        break;
    case ToolPlaceBuilding:
    case ToolStation:
        if (changed) {
            previewBuildingAt(x, y);
            // The building would stick out over the map's edge. Returning before the cell is
            // stored leaves hoverX at -1, so the next move counts as a change and tries again.
            if (st.hoverX < 0 && st.previewBuilding == 0) {
                pumpGameFrameThroughHook(3000);
                return;
            }
        }
        break;
    case ToolBulldoze:
        if (changed) {
            int32_t price = 0, error = 0;
            // With the button down each new cell is bulldozed if the test accepts it. With the
            // button up the same test only supplies the help line: the reason for a refusal, or
            // the price unless sandbox mode is on.
            if (held) {
                if (bulldozeTest(x, y, false, &price, &error))
                    submitBulldoze(x, y, clearingRadius(st.optionA));
            } else if (!bulldozeTest(x, y, false, &price, &error)) {
                if (error > 0) setHelpLine(getText(kBulldozeMessageBase + error), kHelpTool);
            } else if (!g_sandboxMode) {
                std::string money;
                formatMoney(money, 2, double(price), 40);
                setHelpLine(formatMessage(getText(150), money.c_str()).c_str(), kHelpTool);
            }
        }
        break;
    case ToolOverview:
        // Leaves the hovered cell, the overlay and the screen as they are.
        return;
    default:
        break;
    }
    // The old cell is still needed for the redraw below, which has to wipe the outline there as
    // well as draw the new one.
    const int32_t oldX = st.hoverX, oldY = st.hoverY;
    st.hoverX = x, st.hoverY = y;
    computeToolOverlay(0);
    st.hoverShown = true;
    if (fullRedraw) {
        redrawAllMaps();
    } else {
        // One cell of margin is added. Moving from (10, 10) to (12, 10) with a radius of 2 gives r
        // = 3 and redraws x from 7 to 15 and y from 7 to 13 in one rectangle. Without an old cell,
        // only the surroundings of the new one are redrawn.
        const int32_t r =
            (tool == ToolStation ? catchmentRadiusOfRow(st.optionA) : hoverRadius(tool, st.optionA)) + 1;
        const int32_t ax = oldX >= 0 ? std::min(oldX, x) : x, ay = oldY >= 0 ? std::min(oldY, y) : y;
        const int32_t bx = oldX >= 0 ? std::max(oldX, x) : x, by = oldY >= 0 ? std::max(oldY, y) : y;
        redrawMapRect(ax - r, ay - r, bx + r, by + r);
    }
    pumpGameFrameThroughHook(0);
}

namespace {
// Converts the event's screen position to one inside the map section and then to a cell. The cell
// may be used only when this returns true; onMapToolDrag hands the result on as onMap for that
// reason.
bool eventCell(const UiEvent& event, int32_t* x, int32_t* y) {
    MapView* view = findMainMapView();
    Control* section = findMainMapSection();
    if (!view || !section) return false;
    const int32_t px = event.x - section->rec.x, py = event.y - section->rec.y;
    if (px < 0 || py < 0 || px >= section->rec.width || py >= section->rec.height) return false;
    return screenToCell(view, px, py, x, y, true) != 0 && cellAt(*x, *y);
}
} // namespace

void onMapToolClick(const UiEvent& event) {
    int32_t x = -1, y = -1;
    if (g_mapTool.currentTool == ToolTrack) {
        MapView* view = findMainMapView();
        Control* section = findMainMapSection();
        // The track tool wants the position in pixels within the section, so the cell found here
        // only proves that the press was on the map.
        if (view && section && eventCell(event, &x, &y))
            trackToolPress(view, event.x - section->rec.x, event.y - section->rec.y);
        return;
    }
    if (!eventCell(event, &x, &y)) return;
    MapObjectAtPoint at;
    // The lookup draws part of the map, so it is made for the one tool that uses the result.
    if (g_mapTool.currentTool == ToolSelect)
        at = findMapCellAtScreenPoint(event, event.x, event.y), g_eventObject = &at;
    g_pressScreenY = event.y;
    mapToolPress(x, y, uint32_t(event.p4));
    // The object is a local variable, so the pointer must not outlive this call. Clearing both
    // also restores the values that mean "no event" for direct callers of mapToolPress.
    g_eventObject = nullptr;
    g_pressScreenY = -1;
}

void onMapToolDrag(const UiEvent& event) {
    int32_t x = -1, y = -1;
    const bool onMap = eventCell(event, &x, &y);
    // Unlike the press, the track drag does not ask for a cell, so it goes on receiving moves when
    // the pointer leaves the map.
    if (g_mapTool.currentTool == ToolTrack) {
        MapView* view = findMainMapView();
        Control* section = findMainMapSection();
        if (view && section)
            trackToolMove(view, event.x - section->rec.x, event.y - section->rec.y,
                          (event.p4 & kDragButtonBit) != 0);
        return;
    }
    MapObjectAtPoint at;
    if (onMap && g_mapTool.currentTool == ToolSelect)
        at = findMapCellAtScreenPoint(event, event.x, event.y), g_eventObject = &at;
    mapToolMove(onMap, x, y, uint32_t(event.p4));
    g_eventObject = nullptr;
}

void onMapToolRelease() {
    // The track is the one tool whose work waits for the release. Both kinds of release event can
    // lead here, so the active flag decides whether there is a drag to confirm.
    if (g_mapTool.currentTool == ToolTrack && g_trackDrag.active) confirmLayTrack();
}

void eraseMapToolHover() {
    MapToolState& st = g_mapTool;
    clearRefusalLine();
    if (st.hoverShown) {
        st.hoverShown = false;
        // Tools without a size give -1, which is raised to 0 so that the hovered cell itself is
        // redrawn.
        int32_t r = std::max(hoverRadius(st.currentTool, st.optionA), 0);
        if (st.currentTool == ToolStation) r = catchmentRadiusOfRow(st.optionA) + 3;
        if (st.currentTool == ToolFloodFill || st.currentTool == ToolFillMatching) {
            redrawAllMaps();
            // Everything is being redrawn already, so this makes the smaller redraw below drop
            // out.
            st.hoverX = -1;
        }
        if (st.hoverX >= 0) redrawMapRect(st.hoverX - r, st.hoverY - r, st.hoverX + r, st.hoverY + r);
    }
    // With no hovered cell, the next move onto the map counts as a change wherever it lands.
    st.hoverX = st.hoverY = -1;
    computeToolOverlay(0);
}

void clearTrackPreviewOfTool() {
    // The drag ends together with its preview, so a button release that comes later finds nothing
    // to confirm.
    g_trackDrag.active = false;
    clearTrackPreview(true);
}

// Runs its own event loop until the drag is over, so mapToolPress does not return before then. The
// cell and brush stay where the press was; only the vertical movement of the pointer counts.
void dragTerrainHeight(int32_t x, int32_t y, int32_t startScreenY) {
    int32_t lastY = startScreenY;
    UiEvent ev{};
    // The window closing under the drag ends it too.
    while (findMainMapSection() && waitForDragEvent(&ev)) {
        if (ev.type != EV_MOUSE_MOVE) continue;
        // Looked up again for each event, because the window can close while the drag waits and an
        // older pointer would then be stale.
        Control* section = findMainMapSection();
        if (!section) break;
        const int32_t px = ev.x - section->rec.x, py = ev.y - section->rec.y;
        // lastY is not updated for skipped events, so when the pointer returns to the section the
        // whole distance since the last accepted row is applied at once.
        if (px < 0 || px >= section->rec.width || py < 0 || py >= section->rec.height || ev.y == lastY)
            continue;
        const int32_t zoom = std::clamp(mainViewZoom(), 0, 7);
        // Rows grow downwards, so moving up gives a positive change. The step halves with each
        // zoom level: 4 pixels up give 4 * 1 / 2 = 2 at zoom 7 and 4 * 4 / 2 = 8 at zoom 5. The
        // clamp above keeps the shift between 0 and 7.
        terrainBrushAdd(x, y, brushRadius(g_mapTool.optionA), ((lastY - ev.y) * (1 << (7 - zoom))) / 2);
        lastY = ev.y;
        redrawAllMaps();
        updateScreen();
    }
    // The main map follows each step of the drag, but the small maps are brought up to date only
    // once, at the end.
    redrawMiniMaps();
}

namespace {

// One row for each mix, with column 0 for terrain type 1. Each row adds up to 100, which the draw
// from 0 to 99 in scatterTerrainMix relies on, so a changed row has to keep that sum.
constexpr uint8_t kMixWeights[kTerrainMixes][7] = {
    {70, 30, 0, 0, 0, 0, 0},  {30, 70, 0, 0, 0, 0, 0},  {0, 50, 40, 10, 0, 0, 0}, {0, 25, 55, 20, 0, 0, 0},
    {0, 15, 40, 45, 0, 0, 0}, {0, 0, 45, 55, 0, 0, 0},  {0, 0, 35, 65, 0, 0, 0},  {0, 0, 30, 60, 10, 0, 0},
    {0, 0, 25, 50, 25, 0, 0}, {0, 0, 15, 40, 45, 0, 0}, {0, 0, 0, 30, 55, 15, 0}, {0, 0, 0, 15, 60, 25, 0},
    {0, 0, 0, 15, 45, 40, 0}, {0, 0, 0, 10, 35, 55, 0}, {0, 0, 0, 0, 20, 60, 20}, {0, 0, 0, 0, 10, 60, 30},
    {0, 0, 0, 0, 0, 35, 65},  {0, 0, 0, 0, 0, 15, 85},
};

} // namespace

int32_t terrainMixWeight(int32_t mix, int32_t terrainType) {
    // Types outside the columns weigh nothing, which lets scatterTerrainMix run through a wider
    // range of types without a check of its own.
    if (mix < 0 || mix >= kTerrainMixes || terrainType < 1 || terrainType > 7) return 0;
    return kMixWeights[mix][terrainType - 1];
}

// Paints irregular patches instead of single scattered cells: seeds with a random place and type
// are strewn over the rectangle, and each cell takes the type of the seed nearest to it.
void scatterTerrainMix(int32_t x0, int32_t y0, int32_t width, int32_t height, int32_t mix) {
    if (width <= 0 || height <= 0 || mix < 0 || mix >= kTerrainMixes) return;
    struct Seed {
        int32_t x, y, type;
    };
    // About one seed for every six cells, but at least one: 5 by 5 cells get 25 / 6 = 4, and a
    // single cell still gets 1.
    const int32_t n = std::max(1, width * height / 6);
    std::vector<Seed> seeds;
    seeds.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        Seed s{};
        s.x = randomRange(0, width - 1);
        s.y = randomRange(0, height - 1);
        // The weights are taken off r until it drops below 1. For mix 0 with r = 75, type 1 leaves
        // 75 - 70 = 5 and type 2 leaves 5 - 30 = -25, so type 2 is chosen.
        int32_t r = randomRange(0, 99);
        s.type = 19;
        for (int32_t t = 0; t <= 18; ++t) {
            r -= terrainMixWeight(mix, t);
            if (r < 1) {
                s.type = t;
                break;
            }
        }
        seeds.push_back(s);
    }
    for (int32_t j = 0; j < height; ++j)
        for (int32_t i = 0; i < width; ++i) {
            const MapCell* c = cellAt(x0 + i, y0 + j);
            // The rectangle may reach over the map's edge, as a brush near the border does; those
            // cells are skipped.
            if (!c) continue;
            const int32_t type = cellTerrainType(c);
            // Only cells of types 1 to 7 are repainted; others keep their terrain.
            if (type < 1 || type > 7) continue;
            int64_t best = -1;
            int32_t chosen = type;
            for (const Seed& s : seeds) {
                // Seeds and cells are both counted from the rectangle's corner, so x0 and y0 play
                // no part. The squared distance is enough for comparing, and of two equally near
                // seeds the earlier one wins.
                const int64_t d = int64_t(s.x - i) * (s.x - i) + int64_t(s.y - j) * (s.y - j);
                if (best < 0 || d < best) best = d, chosen = s.type;
            }
            if (chosen <= kWaterTerrainKind && chosen != type)
                paintTerrainRect(x0 + i, y0 + j, 1, 1, chosen, 0, 1, 0, 0);
        }
    // One refresh after all the painting, with a ring of one cell around the rectangle: a 5 by 5
    // square refreshes 7 by 7 cells.
    refreshTerrainRect(x0 - 1, y0 - 1, width + 2, height + 2);
}

// Rows come in groups of eight orientations. The group is kept and the place in it follows the
// choice and the view, two places for each rotation step. Adding 8 keeps a negative remainder in
// range: row 18 with choice 0 and rotation 0 gives 16 + (-3 + 8) % 8 = 21.
int32_t orientedRowForChoice(int32_t row, int32_t choice, int32_t rotation) {
    return (row / 8) * 8 + (((choice + 2 * rotation - 3) % 8) + 8) % 8;
}

void chooseBuildingOrientation(int32_t* row, int32_t x, int32_t y) {
    if (!row || !isBuildingTypeRow(*row)) return;
    const int32_t base = (*row / 8) * 8;
    const int32_t choice = g_mapTool.optionC;
    // A choice from 0 to 7 was made by the player and is used without testing the place; any other
    // value starts the automatic search.
    if (choice >= 0 && choice <= 7) {
        const MapView* view = findMainMapView();
        *row = orientedRowForChoice(*row, choice, view ? view->rotation : 0);
        return;
    }
    // Automatic: the nearest cell first; the first pass wants the entrance to join track already there.
    for (int32_t pass = 0; pass < 2; ++pass)
        for (int32_t d = 0; d <= 3; ++d)
            for (int32_t dy = -d; dy <= d; ++dy)
                for (int32_t dx = -d; dx <= d; ++dx) {
                    // Keeps to cells exactly d steps away, since nearer ones were tried in earlier
                    // rounds: d = 0 tests one cell and d = 1 tests four.
                    if (std::abs(dx) + std::abs(dy) != d) continue;
                    for (int32_t o = 0; o < 8; ++o) {
                        int32_t isNew = 0, needed = 0;
                        if (!canPlaceBuilding(x + dx, y + dy, base + o, playerCompany(), false, nullptr, true,
                                              &isNew, &needed, false))
                            continue;
                        // The first pass accepts a place only if no new track is reported and
                        // track is needed; the second takes whatever fits.
                        if (pass == 0 && (isNew || !needed)) continue;
                        *row = base + o;
                        // Only the orientation is taken from the match, even when it was found on
                        // a neighbouring cell. If both passes find nothing, the row stays as it
                        // came in.
                        return;
                    }
                }
}

// Drops the remembered ids, so that one kept from before the reset cannot make the next press a
// double press or suppress a help line.
void resetToolClicksState() {
    g_selectMemory = SelectMemory{};
    g_lastDescribed = MapObjectAtPoint{};
    g_ghostStationSize = 0;
}

namespace {

// Why a toolbar button was released: the scenario forbids the tool, or the chairman has no company or
// (outside the map editor) no cash for it.
enum : int32_t {
    kToolNotAllowedText = 23,
    kTrackNeedsCompanyText = 337,
    kTrackNeedsCashText = 338,
    kBulldozeNeedsCompanyText = 339,
    kStationNeedsCompanyText = 340,
    kStationNeedsCashText = 341,
};

// Releases a toolbar button the tool could not be taken for, and says why.
void refuseToolbar(uint32_t id, int32_t text) {
    routeEventArgs(CMD_CLEAR_STATE, id, kStateHighlighted, 0);
    showMessageBox(getText(text), 0);
}

bool buttonPressed(uint32_t id) {
    // A button found in no window counts as not pressed.
    const Control* c = findControlInAnyWindow(id);
    return c && (c->state & kStateHighlighted);
}

// A tool the scenario's rules do not allow: the button is released and says so.
bool refusedByScenario(uint32_t id) {
    // Only these three buttons have a rule; for any other the pointer stays null and the tool is
    // not refused.
    bool (*const allowed)() = id == kTrackButton      ? trackLayingAllowed
                              : id == kBulldozeButton ? bulldozingAllowed
                              : id == kStationButton  ? stationBuildingAllowed
                                                      : nullptr;
    if (!allowed || allowed()) return false;
    refuseToolbar(id, kToolNotAllowedText);
    return true;
}

bool toolbar(uint32_t id) {
    // The refusal has already been shown, and the caller gets the same false as for a button that
    // is no tool.
    if (refusedByScenario(id)) return false;
    const uint32_t company = playerCompany();
    const bool editing = isMapEditingAllowed();
    // Without a company this is false and no record is looked up.
    const bool hasCash = company && Company::balanceItem(getCompany(company), kCashItem) > 0;
    switch (id) {
    case kHeightsButton:
        // Works as a switch: letting the button up again goes back to the select tool. The
        // overview button does the same.
        selectMapTool(buttonPressed(id) ? int32_t(kPseudoHeight) : int32_t(ToolSelect), false, -1, -1, -1,
                      -1);
        return true;
    case kPaintButton:
        selectMapTool(kPseudoPaint, false, -1, -1, -1, -1);
        return true;
    case kFillButton:
        selectMapTool(kPseudoFill, false, -1, -1, -1, -1);
        return true;
    case kTreesButton:
        selectMapTool(kPseudoTrees, false, -1, -1, -1, -1);
        return true;
    case kTerritoryButton:
        selectMapTool(ToolTerritory, false, -1, -1, -1, -1);
        return true;
    case kTrackButton:
        if (!company)
            refuseToolbar(id, kTrackNeedsCompanyText);
        else if (!editing && !hasCash)
            refuseToolbar(id, kTrackNeedsCashText);
        else
            selectMapTool(ToolTrack, false, 1, -1, -1, -1);
        return true;
    case kBulldozeButton:
        // Less strict than track and stations: map editing needs no company here, and cash is not
        // asked about.
        if (!company && !editing)
            refuseToolbar(id, kBulldozeNeedsCompanyText);
        else
            selectMapTool(ToolBulldoze, false, -1, -1, -1, -1);
        return true;
    case kStationButton:
        if (!company)
            refuseToolbar(id, kStationNeedsCompanyText);
        else if (!editing && !hasCash)
            refuseToolbar(id, kStationNeedsCashText);
        else
            selectMapTool(ToolStation, false, -1, -1, -1, -1);
        return true;
    case kBuildingButton:
        selectMapTool(ToolRiver, false, -1, -1, -1, -1);
        return true;
    case kOverviewButton:
        selectMapTool(buttonPressed(id) ? ToolOverview : ToolSelect, false, -1, -1, -1, -1);
        return true;
    default:
        return false;
    }
}

} // namespace

// Entry point for the screen's events. Unknown event types return 1 and change nothing.
uint32_t handleMapToolScreenEvent(UiEvent* event) {
    switch (event->type) {
    case EV_CONTROL_RELEASED:
        if (event->p1 == kMainMapSection) {
            onMapToolRelease();
            return 0;
        }
        // The build panels are asked first, and the toolbar sees the button only if their handler
        // returns nonzero.
        if (!handleBuildPanelControl(event->type, uint32_t(event->p1))) return 0;
        return toolbar(uint32_t(event->p1)) ? 0 : 1;
    case EV_CONTROL_ACTIVATED:
    case EV_LIST_ROW_AGAIN:
        // On the map a repeated press counts like a first one, so quick clicks are not lost. For
        // other controls only a plain activation is offered to the build panels.
        if (event->p1 != kMainMapSection)
            return event->type == EV_CONTROL_ACTIVATED &&
                           !handleBuildPanelControl(event->type, uint32_t(event->p1))
                       ? 0
                       : 1;
        // At the point the button went down: by the time the press is handled the pointer may have
        // moved on, and a height drag measured from there would start from the wrong row.
        onMapToolClick(*event);
        return 0;
    case EV_LEFT_UP:
        onMapToolRelease();
        return 1;
    case EV_MOUSE_MOVE:
        if (event->target && event->target->rec.id == kMainMapSection) {
            onMapToolDrag(*event);
        } else if (g_mapTool.hoverShown) {
            // Runs once when the pointer leaves the map: eraseMapToolHover clears hoverShown, so
            // further moves elsewhere skip this.
            clearCatchmentHighlights();
            g_highlightedCity = 0;
            eraseMapToolHover();
        }
        return 0;
    default:
        return 1;
    }
}
