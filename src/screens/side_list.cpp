// The side list's tabs, refills, row callbacks and row drawers, and the swap between its two sizes.
#include "screens/side_list.h"

#include "detail_windows/station_cargo_box.h"
#include "detail_windows/train_route.h"
#include "economy/economy_records.h"
#include "economy/players.h"
#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/image_set.h"
#include "engine/language.h"
#include "engine/pack_archive.h"
#include "engine/pixel_format.h"
#include "engine/resource_cache.h"
#include "mapview/build_panels.h"
#include "mapview/main_window_ids.h"
#include "mapview/view_screen_hooks.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "railway/train_commands.h"
#include "screens/info_panel.h"
#include "screens/row_drawing.h"
#include "screens/status_area.h"
#include "ui/button.h"
#include "ui/control_commands.h"
#include "ui/control_record.h"
#include "ui/list_box.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/rolling_stock.h"
#include "world/tables/fixed_tables.h"
#include "world/train_sides.h"
#include "world/world.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

// Fills, draws and marks four tabbed lists of stations, trains, players and companies, with a
// narrow and a wide list box for each. A refill adds rows that carry just a number, usually a
// record id; the paint callbacks look the record up at draw time, and the selection callbacks
// store the chosen id. Refills and lookups go by the narrow control id, which a change of size
// moves to the box on display. g_sideList holds the shared state, in which listReacting silences
// the selection callbacks while code marks rows. prepareSideList needs the controls to exist,
// since it installs the callbacks on them.
SideListState g_sideList;

namespace {

// The position in this table is the tab number, so the order must match the tab constants and the
// two callback arrays in installRowCallbacks: stations, trains, players, companies.
constexpr ListTabControls kTabs[4] = {
    {kStationList, kWideStationList, kStationTabButton, kStationTabGroup, 0, 4},
    {kTrainList, kWideTrainList, kTrainTabButton, kTrainTabGroup, 1, 5},
    {kPlayerList, kWidePlayerList, kPlayerTabButton, kPlayerTabGroup, 2, 2},
    {kCompanyList, kWideCompanyList, kCompanyTabButton, kCompanyTabGroup, 3, 3},
};
// Modes passed to updateInfoPanel; they are not tab numbers.
constexpr int32_t kStationMode = 3, kTrainMode = 2;
constexpr int kFoundCompanyText = 519, kCashText = 31, kNetIncomeText = 37, kCollateralText = 2245,
              kPortfolioText = 41, kNoNextStopText = 184, kRunSettingHelpText = 185;
constexpr const char* kRowPictures = "mwlist.imb";
constexpr const char* kUnitPictures = "side06_5.imb";
constexpr const char* kSpeedDial = "speed.imb";
constexpr const char* kStatusIcons = "mwmisc.imb";
constexpr const char* kCompanyLogos = "clogo_14.imb";
constexpr const char* kPortraits = "port_14.imb";
constexpr int kSmallFont = 1; // the 6-point face
constexpr uint16_t kOwnCompanyFrame = (14 << 10) | (21 << 5) | 14;

// The progress line's colour by the train's speed against its engine's top speed, slow (red) to full
// speed (green) through yellow; RGB 5-5-5.
constexpr auto kProgressColours = [] {
    // Green climbs while red stays full, then red falls while green stays full, with blue fixed at
    // 4. Entry 0 is (31, 0), entries 31 and 32 are both the yellow (31, 31), and entry 63 is (0,
    // 31).
    std::array<uint16_t, 64> c{};
    for (int i = 0; i < 64; ++i) {
        const int red = i < 32 ? 31 : 31 - (i - 32);
        const int green = i < 32 ? i : 31;
        c[size_t(i)] = uint16_t((red << 10) | (green << 5) | 4);
    }
    return c;
}();

// Gives null both when no window has the control and when the control is not a list box, so
// callers test the result once.
ListBoxControl* listOf(uint16_t id) {
    return dynamic_cast<ListBoxControl*>(findControlInAnyWindow(id));
}

bool restricted() {
    return playRestricted();
}

// A palettized screen takes an index from the 32768-entry range of 15-bit colours, hence the mask;
// otherwise the 5-5-5 value is itself the pixel.
uint32_t pixel(uint16_t rgb555) {
    return g_isPalettized ? g_rgbto8[rgb555 & 0x7FFF] : rgb555;
}

// Null when no company is being viewed or its record is gone. The sign is tested before the cast,
// since a negative id would turn into a huge unsigned one.
Company* viewedCompany() {
    return g_currentCompanyId > 0 && isLiveRecord(g_companyTable, uint32_t(g_currentCompanyId))
               ? getCompany(uint32_t(g_currentCompanyId))
               : nullptr;
}

// Stricter than a live record: the train must also be on the map. The info panel is updated only
// for trains that pass this, while the list itself shows live trains that do not.
bool placedTrain(int32_t id) {
    return id > 0 && isLiveRecord(g_trainTable, uint32_t(id)) && getTrain(uint32_t(id))->onMap;
}
bool liveStation(int32_t id) {
    return id > 0 && isLiveRecord(g_stationTable, uint32_t(id)) && !getStation(uint32_t(id))->deleted;
}

// The row text stays empty because the painters work from the data number alone. The cast through
// uint32_t keeps a negative number from being sign-extended when uintptr_t is 64 bits wide.
void addRow(uint16_t list, int32_t data) {
    routeEventArgs(CMD_ADD_ROW, list, reinterpret_cast<uintptr_t>(""), uintptr_t(uint32_t(data)));
}

// Rows are filled with refresh held and the screen updated once.
template <class Fill> void refill(int32_t tab, Fill fill) {
    // A count and not a flag, so refills can nest inside a caller that is already holding refresh,
    // as setMainPanelMode does; the outer hold lasts until its own decrement.
    ++g_refreshSuspended;
    routeEventArgs(CMD_CLEAR_ROWS, kTabs[tab].narrow, 0, 0);
    // A fill may return early, for instance with no company in view. That leaves only the fill, so
    // the list stays empty and the count is still restored.
    fill(kTabs[tab].narrow);
    --g_refreshSuspended;
    updateScreen();
}

// Marks the row that carries this data without the selection callbacks acting on it. The earlier
// flag value is put back instead of false, because setMainPanelMode keeps the flag raised across
// its own calls to mark.
void mark(uint16_t list, int32_t data) {
    const bool was = g_sideList.listReacting;
    g_sideList.listReacting = true;
    routeEventArgs(CMD_SELECT_BY_DATA_ALT, list, uintptr_t(uint32_t(data)), 0);
    g_sideList.listReacting = was;
}

// Row chosen, one per tab.
void stationChosen(int32_t row, int32_t data) {
    // Nothing happens when code is moving the mark or when no row is chosen (a negative row), so
    // the last selected id survives both.
    if (g_sideList.listReacting || row < 0) return;
    g_selectedStationId = data;
    if (liveStation(data)) updateInfoPanel(kStationMode, data, true, false);
}
void trainChosen(int32_t row, int32_t data) {
    if (g_sideList.listReacting || row < 0) return;
    // The id is stored even for a train that is off the map; only the info panel update depends on
    // its being placed.
    g_selectedTrainId = data;
    if (placedTrain(data)) updateInfoPanel(kTrainMode, data, true, false);
}
void companyChosen(int32_t row, int32_t data) {
    // Rows without a positive id are turned away, so listCompanyId changes only to a positive
    // number.
    if (g_sideList.listReacting || row < 0 || data <= 0) return;
    g_sideList.listCompanyId = data;
}
void playerChosen(int32_t row, int32_t data) {
    if (g_sideList.listReacting || row < 0 || data <= 0) return;
    g_sideList.listPlayerId = data;
}

std::string withId(const char* name, int32_t id) {
    return g_mapEditorMode ? std::to_string(id) + ") " + name : std::string(name);
}

void paintStationRow(const char*, int32_t data, int32_t x, int32_t y, int32_t w, int32_t h, int32_t) {
    if (!liveStation(data)) return;
    // The cargo box drawer reads its layout from shared state, so compact is raised just for this
    // row and lowered again at once; left raised, it would carry over to the next user of
    // g_cargoBox.
    g_cargoBox.compact = true;
    drawStationCargoBoxRow(nullptr, data, x, y, w, h, 0);
    g_cargoBox.compact = false;
}

// The row's position in the list, or a negative number when the list does not exist; callers take
// any result of 0 or more as listed.
int32_t rowIndexOf(uint16_t list, int32_t data) {
    const ListBoxControl* l = listOf(list);
    return l ? l->findRow(data) : -1;
}

void paintTrainRow(const char*, int32_t data, int32_t x, int32_t y, int32_t w, int32_t h, int32_t) {
    if (data <= 0 || !isLiveRecord(g_trainTable, uint32_t(data))) return;
    const Train* train = getTrain(uint32_t(data));
    const Drawing d;
    // The consist, then the loaded cars' cargo dots.
    int32_t px = x + 2, loaded = 0;
    // Walks from the first unit back through the behind links. A dead link ends the walk, as does
    // reaching lastUnit.
    for (uint32_t u = train->firstUnit; u && isLiveRecord(g_trainUnitTable, u); u = getTrainCar(u)->behind) {
        const TrainUnit* unit = getTrainCar(u);
        const CarType& car = g_carTypes[unit->carType];
        // A car type without a picture takes no width and adds no cargo dot.
        if (car.imageIndex == 0xFFFF) continue;
        // Only a car whose type hauls cargo can count as empty; types with no cargo, dining cars
        // and cabooses have no load to miss and keep the ordinary drawing.
        const bool emptyCar =
            !unit->load && car.cargo != kCargoNone && car.cargo != kCargoDining && car.cargo != kCargoCaboose;
        drawSetImage(kUnitPictures, car.imageIndex, px, y + 24, x, y, w, h,
                     emptyCar && !routeLocked() ? 7 : 3);
        px += setImageWidth(kUnitPictures, car.imageIndex) + 1;
        if (unit->load) ++loaded;
        if (u == train->lastUnit) break;
    }
    // Dots run 46 to a line, 5 pixels apart, for at most three lines, so loaded cars beyond 138
    // add none. Dot 49 falls in column 3 of the second line, at x + 38, y + 43.
    for (int32_t i = 0; i < std::min(loaded, 3 * 46); ++i)
        drawSetImage(kRowPictures, 0, x + 23 + (i % 46) * 5, y + 38 + (i / 46) * 5, x, y, w, h);
    // The status line: the row number (the id in map-editor mode), the next stop, the train's state.
    // A line too long for the narrow list's row is written in the small face, over two lines above
    // the consist, rather than losing its end (the train's state) to the ellipsis.
    const std::string line = trainRowStatusLine(train, rowIndexOf(kTrainList, data));
    if (!d.font || Font::textWidth(d.font, line.c_str()) <= w - 70) {
        d.text(line, x + 23, y + 7, w - 70, 12, x, y, w, h);
    } else {
        const Drawing small(d.ink, kSmallFont);
        small.text(line, x + 23, y + 6, w - 70, 16, x, y, w, h);
    }
    // The progress line: the share of the way to the next stop, coloured by the speed.
    const int32_t engine = trainEngineType(train);
    // A floor of 1.0 keeps the division below from meeting zero, and also serves a train with no
    // engine type.
    const double top = engine >= 0 ? std::max<double>(g_engineTypes[engine].topSpeed, 1.0) : 1.0;
    const int32_t rawSpeed = train->speed; // by value: the packed record's field is misaligned
    // Speed is stored in 65536ths, so 1966080 is 30.0. A negative speed counts as standing still.
    const double speed = std::max(rawSpeed, 0) / 65536.0;
    double share = train->legExpected > 0 ? double(train->legPassed) / train->legExpected : 0.0;
    // From 99.5 percent on, the line is drawn full, and an overrun leg cannot pass the row's
    // width. With 150 of 200 covered the share is 0.75, which is 150 pixels in a row 200 wide.
    share = share >= 0.995 ? 1.0 : std::clamp(share, 0.0, 1.0);
    // Maps the speed ratio to the 64 colours: half of top speed gives 31.5, cut to entry 31, which
    // is yellow. The clamp keeps a train above its top speed inside the table.
    const int32_t colour = std::clamp(int32_t(speed / top * 63.0), 0, 63);
    fillRect(&g_backBuffer, x, y + h - 2, int32_t(w * share), 2, pixel(kProgressColours[size_t(colour)]),
             true, x, y, w, h);
    // The dial picture number grows with speed up to 80, where 80 * 0.6125 gives picture 49; speed
    // 40 gives 24.5, cut to 24. Faster trains stay on picture 49.
    drawSetImage(kSpeedDial, int32_t(std::min(speed, 80.0) * 0.6125), x + w - 43, y + h - 47, x, y, w, h);
    drawTrainStatusIcons(train, x + w - 33, y + h - 17);
}

void paintCompanyRow(const char*, int32_t data, int32_t x, int32_t y, int32_t w, int32_t h, int32_t) {
    const Drawing d;
    // Tested before the record check, since this row's data is a marker and not a company id.
    if (data == kFoundCompanyRow) {
        d.text(getText(kFoundCompanyText), x + 4, y + 6, w - 8, 14, x, y, w, h);
        return;
    }
    if (data <= 0 || !isLiveRecord(g_companyTable, uint32_t(data))) return;
    const Company* c = getCompany(uint32_t(data));
    drawSetImage(kCompanyLogos, c->logo, x + 3, y + 2, x, y, w, h);
    d.text(withId(c->name, data), x + 24, y + 6, std::min(364, w - 24), 14, x, y, w, h);
    d.text(std::string(getText(kCashText)) + " " + money(Company::balanceItem(c, kCashItem)), x + 24, y + 21,
           std::min(200, w - 24), 14, x, y, w, h);
    // Set 197 pixels from the right edge, but never left of the other text: a row 400 wide puts it
    // at x + 203, one 200 wide at x + 24.
    d.text(std::string(getText(kNetIncomeText)) + " " + money(Company::currentYearLine(c, 13)),
           x + std::max(24, w - 197), y + 36, 150, 14, x, y, w, h);
    // Only the narrow size frames the company being viewed.
    if (g_sideList.mainPanelMode == 0 && data == g_currentCompanyId)
        frameRect(&g_backBuffer, x, y, w, h, 1, pixel(kOwnCompanyFrame), true, x, y, w, h);
}

} // namespace

// Each amount in the warning colour when negative (the collateral is then short of the margin).
std::vector<std::string> playerRowMoneyLines(const Player* p) {
    // The sign alone picks the colour code, so an amount of exactly zero takes [C0].
    const auto line = [](int text, double v) {
        return formatMessage("%s %s%s", getText(text), v < 0 ? "[C6]" : "[C0]", money(v).c_str());
    };
    return {line(kCashText, p->cash), line(kPortfolioText, Player::portfolioValue(p, 1)),
            line(kCollateralText, Player::marginCollateral(p))};
}

namespace {

void paintPlayerRow(const char*, int32_t data, int32_t x, int32_t y, int32_t w, int32_t h, int32_t) {
    if (data <= 0 || !isLiveRecord(g_playerTable, uint32_t(data))) return;
    const Player* p = getPlayer(uint32_t(data));
    const Drawing d;
    drawSetImage(kPortraits, p->portrait, x + 3, y + 2, x, y, w, h);
    d.text(withId(p->name, data), x + 24, y + 2, w - 28, 12, x, y, w, h);
    // The money lines follow the order of playerRowMoneyLines, 12 pixels apart: y + 14, y + 26 and
    // y + 38.
    int32_t line = y + 14;
    for (const std::string& text : playerRowMoneyLines(p)) {
        d.text(text, x + 24, line, w - 28, 12, x, y, w, h);
        line += 12;
    }
}

// A train row came into view: its run-setting button; it went: the button goes.
void trainRowShown(ListBoxControl* list, int32_t row, int32_t data, int32_t x, int32_t y, int32_t, int32_t) {
    if (!list->window || data <= 0 || !isLiveRecord(g_trainTable, uint32_t(data))) return;
    const Train* train = getTrain(uint32_t(data));
    ButtonRecord b;
    // The id is the base plus the row number, so trainRowGone can find the button from the row
    // alone. One layer above the list keeps it over the row's drawing.
    b.common = commonRecord(kButtonControl, uint16_t(kRunSettingButtonBase + row), list->rec.layer + 1, x + 5,
                            y + 5);
    b.common.options = kOptNoPixelHitTest;
    b.common.imageSetName = kRowPictures;
    // A child of its list: hidden with it when another tab or the other list size is shown.
    b.common.parent = list;
    // Settings 0 to 3 use pictures 2 to 5 of the row picture set; the remainder keeps a larger
    // value in that range, so 5 shows picture 3. The picture is fixed when the button is made, so
    // a changed setting needs the rows rebuilt.
    b.normalImage = b.pressedImage = int16_t(train->runSetting % 4 + 2);
    const std::string help =
        std::string(runSettingText(train->runSetting)) + "\n" + getText(kRunSettingHelpText);
    b.common.helpText = help.c_str();
    list->window->addControl(new ButtonControl(&b));
}
void trainRowGone(ListBoxControl* list, int32_t row, int32_t) {
    if (list->window)
        list->window->removeControls(kRunSettingButtonBase + uint32_t(row), kRemoveFirstOnly, list);
}

// Run for both boxes of a tab, because a size change swaps their ids but leaves the callbacks with
// the box they were set on.
void installRowCallbacks(uint16_t id, int32_t tab) {
    static const ListRowFn chosen[4] = {stationChosen, trainChosen, playerChosen, companyChosen};
    static const ListPaintRowFn paint[4] = {paintStationRow, paintTrainRow, paintPlayerRow, paintCompanyRow};
    ListBoxControl* list = listOf(id);
    if (!list) return;
    list->selectionCb = chosen[tab];
    list->paintRowCb = paint[tab];
    if (tab == kTrainTab) {
        list->prepareCb = trainRowShown;
        list->releaseCb = trainRowGone;
    }
}

// A station's or train's change concerns its tab when the tab lists it, or would: a live one of the
// company the tab shows.
bool tabConcerns(int32_t tab, uint32_t id) {
    // Being listed already is enough, even when the record is gone or has changed owner, for then
    // the refill must drop its row. The tests below catch the opposite case, a record that should
    // gain a row.
    if (rowIndexOf(kTabs[tab].narrow, int32_t(id)) >= 0) return true;
    const Company* c = viewedCompany();
    if (!c) return false;
    if (tab == kStationTab) return liveStation(int32_t(id)) && getStation(id)->owner == c->id;
    return isLiveRecord(g_trainTable, id) && uint32_t(getTrain(id)->owner) == c->id;
}

// Filled again where the player left it: the same first row in view and the same row marked, quietly,
// since nothing was chosen.
void refillInPlace(int32_t tab, void (*fill)()) {
    ListBoxControl* l = listOf(kTabs[tab].narrow);
    // Both values are read before the fill, which clears the rows they refer to. The marked row is
    // kept by its data and not its position, since rows above it may come or go.
    const int32_t top = l ? l->topRow : 0;
    const int32_t marked = l && l->selectedRow >= 0 ? l->rowData(l->selectedRow) : 0;
    fill();
    if (!l) return;
    // Written straight to the field, so no selection callback runs. Rows with data of 0 or less
    // lose their mark in a refill.
    l->selectedRow = marked > 0 ? l->findRow(marked) : -1;
    l->scrollTo(top, false);
    l->refresh();
}

void markSelections() {
    mark(kStationList, g_selectedStationId);
    mark(kTrainList, g_selectedTrainId);
    mark(kCompanyList, g_sideList.listCompanyId);
    mark(kPlayerList, g_sideList.listPlayerId);
}

} // namespace

std::string trainRowStatusLine(const Train* train, int32_t row) {
    // Rows count from 0 but read from 1, so row 4 gives "5) ". Map-editor mode shows the train's
    // id instead.
    std::string line = std::to_string(g_mapEditorMode ? int32_t(train->id) : row + 1) + ") ";
    const std::vector<TrainRouteStop>& stops = trainStops(train);
    // nextStop is checked against the route before it is used as an index. A waypoint is named by
    // its stop label; other cases go by the station record, or by the fallback text when there is
    // no live next station.
    const bool toWaypoint = train->nextStop >= 0 && train->nextStop < int32_t(stops.size()) &&
                            (stops[size_t(train->nextStop)].flags & kStopWaypoint);
    if (toWaypoint)
        line += stopLabel(stops[size_t(train->nextStop)], train->nextStop);
    else if (const uint16_t next = Train::nextStopStation(train); next && isLiveRecord(g_stationTable, next))
        line += getStation(next)->name;
    else
        line += getText(kNoNextStopText);
    std::string state;
    Train::statusText(train, state);
    if (!state.empty()) line += " " + state;
    return line;
}

// An out-of-range tab gives the nearest end of the table: -1 gives stations, 7 gives companies.
const ListTabControls& listTabControls(int32_t tab) {
    return kTabs[std::clamp(tab, 0, 3)];
}

void refreshStationListPanel() {
    refill(kStationTab, [](uint16_t list) {
        const Company* c = viewedCompany();
        if (!c || !g_stationTable) return;
        // Ids start at 1 because 0 means no record here, and capacity itself is excluded. Rows
        // therefore come out in id order.
        for (uint32_t id = 1; id < g_stationTable->capacity; ++id)
            if (liveStation(int32_t(id)) && getStation(id)->owner == c->id) addRow(list, int32_t(id));
    });
}

void refreshTrainListPanel() {
    refill(kTrainTab, [](uint16_t list) {
        const Company* c = viewedCompany();
        if (!c || !g_trainTable) return;
        for (uint32_t id = 1; id < g_trainTable->capacity; ++id)
            if (isLiveRecord(g_trainTable, id) && uint32_t(getTrain(id)->owner) == c->id)
                addRow(list, int32_t(id));
    });
}

void refreshCompanyListPanel() {
    refill(kCompanyTab, [](uint16_t list) {
        if (g_companyTable)
            for (uint32_t id = 1; id < g_companyTable->capacity; ++id)
                if (isLiveRecord(g_companyTable, id)) addRow(list, int32_t(id));
        const Player* me = getLocalPlayer();
        // With no local player this is false, so repeatFoundingOff hides the founding row only
        // from someone who has already founded a company, while foundingOff hides it from
        // everyone.
        const bool foundedOnce = me && me->companiesFounded > 0;
        if (!g_worldOptions.foundingOff && !(g_worldOptions.repeatFoundingOff && foundedOnce))
            addRow(list, kFoundCompanyRow);
    });
}

void refillPlayerListPanel() {
    refill(kPlayerTab, [](uint16_t list) {
        for (int32_t n = 0; n < getPlayerCount(); ++n)
            if (const Player* p = getRosterPlayer(n)) addRow(list, int32_t(p->id));
        // The two extra rows carry markers instead of player ids, and only in map-editor mode.
        if (g_mapEditorMode) {
            addRow(list, kNewPlayerRow);
            addRow(list, kNextPlayerRow);
        }
    });
}

// Sorts a batch of changes into four flags first, so many marks for one list cost a single refill,
// and marks that touch no listed or listable record cost none.
void refreshMarkedSideList(const std::vector<RecordMark>& marks) {
    bool stations = false, trains = false, layTrainRows = false, drawTrainRows = false;
    for (const RecordMark& mark : marks) {
        switch (mark.kind) {
        case RecordKind::Station:
            stations = stations || tabConcerns(kStationTab, mark.id);
            break;
        case RecordKind::Train:
            trains = trains || tabConcerns(kTrainTab, mark.id);
            break;
        case RecordKind::TrainRunSetting:
            layTrainRows = layTrainRows || rowIndexOf(kTrainList, int32_t(mark.id)) >= 0;
            break;
        case RecordKind::TrainCars:
            drawTrainRows = drawTrainRows || rowIndexOf(kTrainList, int32_t(mark.id)) >= 0;
            break;
        default:
            break;
        }
    }
    if (stations) refillInPlace(kStationTab, refreshStationListPanel);
    if (trains) refillInPlace(kTrainTab, refreshTrainListPanel);
    ListBoxControl* trainRows = listOf(kTrainList);
    // A train refill has already remade and redrawn the rows, so the lighter updates below would
    // be wasted.
    if (!trainRows || trains) return;
    // The row buttons are made as their rows come into view, each showing its train's run setting.
    if (layTrainRows) trainRows->rebuildRows();
    // New cars need only a redraw, since the painter walks the consist each time.
    if (layTrainRows || drawTrainRows) trainRows->refresh();
}

void showListPanelTab(int32_t tab, bool force) {
    tab = std::clamp(tab, 0, 3);
    // force is for callers whose controls or world are new, when the stored tab number may match
    // although nothing has been switched on yet.
    if (tab == g_listPanelTab && !force) return;
    g_listPanelTab = tab;
    ++g_refreshSuspended;
    // The station list stands for the whole panel: without it the tab number is still stored, for
    // prepareSideList to apply later.
    if (findControlInAnyWindow(kStationList)) {
        for (const ListTabControls& t : kTabs)
            routeEventArgs(CMD_CLEAR_ENABLE_BITS, t.group, 1, 0);
        routeEventArgs(CMD_SET_IMAGE, kListHeader,
                       restricted() ? kTabs[tab].restrictedHeader : kTabs[tab].header, 0);
    }
    if (tab == kStationTab && liveStation(g_selectedStationId))
        updateInfoPanel(kStationMode, g_selectedStationId, false, false);
    if (tab == kTrainTab && placedTrain(g_selectedTrainId))
        updateInfoPanel(kTrainMode, g_selectedTrainId, false, false);
    // Comes after all four groups have been disabled, so just the chosen tab's group ends up
    // enabled.
    routeEventArgs(CMD_SET_ENABLE_BITS, kTabs[tab].group, 1, 0);
    --g_refreshSuspended;
    updateScreen();
}

// Moves the mark in the current tab only; the selected station and train ids and the info panel
// stay as they were.
void markListPanelRow(int32_t rowData) {
    mark(kTabs[g_listPanelTab].narrow, rowData);
}

void selectListPanelStation(int32_t id) {
    g_selectedStationId = id;
    if (liveStation(id)) updateInfoPanel(kStationMode, id, true, false);
    mark(kStationList, id);
}

void selectListPanelTrainRow(int32_t id) {
    // A dead or non-positive id becomes 0, unlike the station version, which stores whatever it is
    // given. The mark then follows the stored value and not the argument.
    g_selectedTrainId = id > 0 && isLiveRecord(g_trainTable, uint32_t(id)) ? id : 0;
    if (placedTrain(id)) updateInfoPanel(kTrainMode, id, true, false);
    mark(kTrainList, g_selectedTrainId);
}

void selectListPanelCompany(int32_t id) {
    if (id == g_sideList.listCompanyId) return;
    g_sideList.listCompanyId = id;
    mark(kCompanyList, id);
}

void selectListPanelPlayer(int32_t id) {
    if (id == g_sideList.listPlayerId) return;
    g_sideList.listPlayerId = id;
    mark(kPlayerList, id);
}

void setMainPanelMode(int32_t mode) {
    mode = mode != 0 ? 1 : 0;
    if (mode == g_sideList.mainPanelMode) return;
    const bool was = g_sideList.listReacting;
    g_sideList.listReacting = true;
    ++g_refreshSuspended;
    int32_t tops[4] = {};
    for (int32_t t = 0; t < 4; ++t) {
        // Scroll positions are taken, and both boxes emptied, before the swap, while each id still
        // names the box it did when the rows were added.
        if (ListBoxControl* l = listOf(kTabs[t].narrow)) tops[t] = l->topRow;
        routeEventArgs(CMD_CLEAR_ROWS, kTabs[t].narrow, 0, 0);
        routeEventArgs(CMD_CLEAR_ROWS, kTabs[t].wide, 0, 0);
    }
    // The shown list of each tab always carries the narrow id, so that every caller names one list.
    for (const ListTabControls& t : kTabs) {
        ListBoxControl* shown = listOf(t.narrow);
        ListBoxControl* hidden = listOf(t.wide);
        if (!shown || !hidden) continue;
        // State bit 1 means visible here: the box on display is hidden and its partner revealed.
        // Exchanging the ids makes the revealed box answer to the narrow id, and a second call
        // reverses it all. A tab lacking either box is skipped.
        shown->clearState(1);
        hidden->setState(1);
        std::swap(shown->rec.id, hidden->rec.id);
    }
    g_sideList.mainPanelMode = mode;
    // The refills must follow the swap, since they fill whichever box now has the narrow id.
    refreshStationListPanel();
    refreshTrainListPanel();
    refreshCompanyListPanel();
    refillPlayerListPanel();
    // Scrolling waits until the rows are back, as an empty list has nowhere to scroll to.
    for (int32_t t = 0; t < 4; ++t)
        if (ListBoxControl* l = listOf(kTabs[t].narrow)) l->scrollTo(tops[t], false);
    markSelections();
    g_sideList.listReacting = was;
    --g_refreshSuspended;
    updateScreen();
}

void setPanelsForNewWorld() {
    ++g_refreshSuspended;
    // A world that gives the player a company at its start (or whose scenario sets byte 34560) opens on
    // his stations.
    const bool ownStations = g_gameState.v14482 != 0 || g_scenario.byte34560 != 0;
    showListPanelTab(ownStations ? kStationTab : kCompanyTab, true);
    openBuildPanel(0);
    refreshStationListPanel();
    refreshTrainListPanel();
    refreshCompanyListPanel();
    refillPlayerListPanel();
    // Comes last because showListPanelTab may have pointed the info panel at a station that is
    // still selected.
    updateInfoPanel(5, 0, false, false);
    --g_refreshSuspended;
    updateScreen();
}

void drawTrainStatusIcons(const Train* train, int32_t right, int32_t y) {
    // The three supply levels (the first not needed by electric engines) and four state bytes.
    const int32_t engine = trainEngineType(train);
    const bool exempt = engine >= 0 && g_engineTypes[engine].powerKind == 2;
    const bool shown[7] = {train->supply[0] <= 1.0f && !exempt,
                           train->supply[1] <= 1.0f,
                           train->supply[2] <= 1.0f,
                           train->brokenDown != 0,
                           train->crashed != 0,
                           train->robbed != 0,
                           train->noRoute != 0};
    const int32_t widths[7] = {13, 31, 29, 19, 30, 25, 27};
    int32_t x = right;
    for (int32_t i = 0; i < 7; ++i)
        if (shown[i]) {
            // Icons pack leftwards from the right edge, and hidden ones leave no gap. With right
            // at 200, a low second supply and a breakdown draw picture 2 at x 169 and picture 4 at
            // x 150.
            x -= widths[i];
            drawSetImage(kStatusIcons, i + 1, x, y - 4, 0, 0, g_backBuffer.width, g_backBuffer.height);
        }
}

void prepareSideList() {
    // The station rows draw their cargo bars at every repaint.
    if (!g_sideList.holdsBars) holdCargoBarPictures();
    g_sideList.holdsBars = true;
    for (int32_t t = 0; t < 4; ++t) {
        // Callbacks go in before the first refill, because train rows get their buttons from
        // prepareCb as they come into view.
        installRowCallbacks(kTabs[t].narrow, t);
        installRowCallbacks(kTabs[t].wide, t);
        // The wide boxes start hidden, which agrees with mode 0 set below.
        routeEventArgs(CMD_CLEAR_STATE, kTabs[t].wide, 1, 0);
    }
    g_sideList.mainPanelMode = 0;
    refreshStationListPanel();
    refreshTrainListPanel();
    refreshCompanyListPanel();
    refillPlayerListPanel();
    markSelections();
    // Forced, because the tab number is usually unchanged while the newly made controls still need
    // enabling.
    showListPanelTab(g_listPanelTab, true);
}

void releaseSideListPictures() {
    // Releases only what prepareSideList held, so a second call does nothing.
    if (g_sideList.holdsBars) releaseCargoBarPictures();
    g_sideList.holdsBars = false;
}

void installSideListHooks() {
    g_worldScreenHooks.setListPanelTab = showListPanelTab;
    // These wrappers only turn the hooks' unsigned ids into the signed ones used here.
    g_worldScreenHooks.selectListPanelRow = [](uint32_t id) { markListPanelRow(int32_t(id)); };
    g_worldScreenHooks.selectListPanelTrain = [](uint32_t id) { selectListPanelTrainRow(int32_t(id)); };
    g_worldScreenHooks.refreshPlayerListPanel = refillPlayerListPanel;
    g_viewScreenHooks.setMainPanelMode = setMainPanelMode;
    g_viewScreenHooks.panelsForNewWorld = setPanelsForNewWorld;
}

// Resets variables only: list boxes, their ids and the selected station and train are left alone.
void resetSideListState() {
    g_listPanelTab = kStationTab;
    // The bar pictures stay held until their own release, which the flag must still see.
    const bool holdsBars = g_sideList.holdsBars;
    g_sideList = SideListState{};
    g_sideList.holdsBars = holdsBars;
}
