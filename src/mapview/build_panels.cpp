/*
 * Runs the single build panel beside the map and keeps it in step with the map tool. Opening a
 * kind replaces the window; a refresh lights markers and fills lists from g_mapTool; a press is
 * turned into a selectMapTool call, so the tool, not the panel, holds the choice. Controls receive
 * captions as bare pointers, which is why the strings live at file level and must be neither moved
 * nor changed while shown. The overview panel also owns the cargo filter, two bits per cargo,
 * which outlives the window and is read through overviewCargoFlags.
 */
#include "mapview/build_panels.h"

#include "economy/economy_records.h"
#include "engine/bitmap.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/image_set.h"
#include "engine/language.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "engine/sound.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_tools.h"
#include "mapview/view_screen_hooks.h"
#include "railway/building_types.h"
#include "railway/cargo_types.h"
#include "railway/railway_calls.h"
#include "railway/railway_records.h"
#include "railway/track_laying.h"
#include "ui/button.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/control_record.h"
#include "ui/picture.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/cell_contents.h"
#include "world/game_rules.h"
#include "world/message_windows.h"
#include "world/production_table.h"
#include "world/records/economy.h"
#include "world/records/railway.h"
#include "world/rolling_stock.h"
#include "world/tables/fixed_tables.h"
#include "world/terrain_tables.h"
#include "world/world.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

// 0 means no panel. A kind can be set while g_panelWindow is null, when its layout is absent or
// fails to load, so the window needs its own check.
int32_t g_panelKind = 0;
Window* g_panelWindow = nullptr;

constexpr uint32_t kPanelCloseControl = 2015;
constexpr uint32_t kOverviewCompanyList = 3605;

void playPanelSound(const char* name) {
    if (const SoundEntry* e = findSoundEntry(name)) playSound(e, 0, 100, -1, 0);
}

// The window is closed before it is freed, and the pointer is cleared so that later toPanel calls
// do nothing.
void removePanelWindow() {
    if (!g_panelWindow) return;
    closeWindow(g_panelWindow);
    delete g_panelWindow;
    g_panelWindow = nullptr;
}

// A marker is lit by being shown and put out by being hidden, so calling this for a control that
// was hidden on purpose can bring it back.
void lightIf(uint32_t id, bool lit) {
    routeEventArgs(lit ? CMD_SET_STATE : CMD_CLEAR_STATE, id, kStateShown, 0);
}

// Rows 2001 to 2007 mark the chosen size (or art style) option.
void markSizeRow(int32_t value) {
    // A value outside 0 to 6 leaves the seven markers dark.
    for (int32_t i = 0; i < 7; ++i)
        lightIf(uint32_t(2001 + i), i == value);
}

// Reselects the current tool with one option changed; a value equal to the current one does nothing.
void chooseOption(int32_t index, int32_t value, bool force, const char* sound) {
    const MapToolState& st = g_mapTool;
    const int32_t cur[4] = {st.optionA, st.optionB, st.optionC, st.optionD};
    // Returns before the sound, so pressing the option already chosen is silent and does not
    // select the tool again.
    if (cur[index] == value) return;
    // The other three slots go out as -1, so the call carries a value for the changed option
    // alone.
    int32_t opt[4] = {-1, -1, -1, -1};
    opt[index] = value;
    playPanelSound(sound);
    selectMapTool(st.currentTool, force, opt[0], opt[1], opt[2], opt[3]);
}

void chooseTool(int32_t tool, const char* sound) {
    if (g_mapTool.currentTool == tool) return;
    playPanelSound(sound);
    selectMapTool(tool, false, -1, -1, -1, -1);
}

// The panel's own controls: sent to the panel window, which may not be on the stack yet.
void toPanel(uint32_t type, uint32_t id, uintptr_t p2, uintptr_t p3 = 0) {
    if (g_panelWindow) g_panelWindow->sendEvent(type, id, p2, p3);
}

std::string moneyText(double value) {
    std::string money;
    formatMoney(money, 2, value, 40);
    return money;
}

constexpr uint32_t kSmallFont = 1, kButtonFont = 2; // the 6-point face and the buttons' own

// Captions the panel controls keep pointing at live here until they are set again.
std::string g_stationCaptions[3];
std::string g_swatchCaptions[18];
std::string g_trackModeCaptions[3];

void refreshStationPanel(const MapToolState& st) {
    // A company id of 0 or less is passed as 0, since the effect lookup takes an unsigned id.
    const uint32_t company = g_currentCompanyId > 0 ? uint32_t(g_currentCompanyId) : 0;
    const double factor = getEffectFactor(kEffectStationPrice, company, 0, 0);
    // Station types lie in blocks of eight, one block per size: type 13 is in block 1 and lights
    // marker 1811. The price shown is that of the block's first type.
    for (int32_t s = 0; s < 3; ++s) {
        lightIf(uint32_t(1810 + s), st.optionA / 8 == s);
        const std::string price = moneyText(factor * double(kBuildingTypes[size_t(8 * s)].basePrice));
        char caption[96];
        std::snprintf(caption, sizeof caption, "%s: %s", getText(154), price.c_str());
        // The text moves from the local buffer into the lasting string first, because the control
        // goes on pointing at what it is given.
        g_stationCaptions[s] = caption;
        toPanel(CMD_SET_TEXT, uint32_t(1804 + s), uintptr_t(g_stationCaptions[s].c_str()));
    }
    markSizeRow(st.optionB);
    for (int32_t i = 0; i < 9; ++i)
        lightIf(uint32_t(2030 + i), i == st.optionC);
    // With size option 0 the picture follows g_ghostStationSize instead, counted from 1.
    toPanel(CMD_SET_IMAGE, 1816, uintptr_t(st.optionB != 0 ? st.optionB : g_ghostStationSize + 1));
}

// One panel serves both paint tools. The mix tool uses the 18 swatches as they come; the terrain
// tool skips three types in the middle and may run past the end of the type table.
void refreshPaintPanel(const MapToolState& st) {
    const bool mix = st.currentTool == ToolPaintMix;
    markSizeRow(st.optionA);
    lightIf(2454, st.currentTool == ToolPaintTerrain);
    lightIf(2455, mix);
    toPanel(CMD_SET_IMAGE, 2000, 1);
    const TerrainTables& terrain = terrainTables();
    for (int32_t i = 0; i < 18; ++i) {
        // For plain terrain the swatches from 9 on stand for types 12 and up: swatch 8 is type 8,
        // swatch 9 is type 12. handleBuildPanelControl repeats this step and must be changed
        // together with it.
        const int32_t type = !mix && i >= 9 ? i + 3 : i;
        lightIf(uint32_t(2418 + i), type == st.optionB);
        // Images 2 to 19 belong to the terrain swatches, 20 to 37 to the mixes.
        toPanel(CMD_SET_IMAGE, uint32_t(2400 + i), uintptr_t(i + 2 + (mix ? 18 : 0)));
        g_swatchCaptions[i] = mix ? getText(158) : type < kTerrainTypes ? terrain.types[type].name : " ";
        toPanel(CMD_SET_TEXT, uint32_t(2436 + i), uintptr_t(g_swatchCaptions[i].c_str()));
        // A swatch with no terrain to paint is not shown, so no blank button takes a press; a name too
        // wide for the swatch's fixed width is written in the small font, or an ellipsis would cut it.
        const bool shown = mix || type < kTerrainTypes;
        for (uint32_t id : {uint32_t(2400 + i), uint32_t(2436 + i)})
            toPanel(shown ? CMD_SET_STATE : CMD_CLEAR_STATE, id, kStateShown);
        if (Control* caption = g_panelWindow ? g_panelWindow->findControl(uint32_t(2436 + i)) : nullptr) {
            // The normal font is put back before measuring, since an earlier refresh may have left
            // the small one on this caption.
            toPanel(CMD_SET_FONT, caption->rec.id, kButtonFont);
            if (caption->font &&
                Font::textWidth(static_cast<Font*>(caption->font), g_swatchCaptions[i].c_str()) > 46)
                toPanel(CMD_SET_FONT, caption->rec.id, kSmallFont);
        }
        // Six columns of three: the swatch's picture and caption share its column, framed by its marker.
        for (uint32_t id : {uint32_t(2400 + i), uint32_t(2436 + i)}) {
            // Swatch 7 is in column 2, so its picture starts at 3 + 108 = 111 and its marker two
            // pixels to the left, at 109.
            toPanel(CMD_SET_X, id, uintptr_t(3 + 54 * (i / 3)));
            toPanel(CMD_SET_WIDTH, id, 50);
        }
        toPanel(CMD_SET_X, uint32_t(2418 + i), uintptr_t(1 + 54 * (i / 3)));
        toPanel(CMD_SET_WIDTH, uint32_t(2418 + i), 54);
    }
}

// The overview panel's company list: every company of the roster by name, its id as the row's data.
void onOverviewCompanyChosen(int32_t, int32_t company) {
    // Mode 4 of the overview takes the company id as its second option.
    if (company > 0) selectMapTool(ToolOverview, false, 4, company, -1, -1);
}

// The two list callbacks differ in what they pass on: buildings go by the row's data, which
// encodes the type, territories by the row's position, which is what the tool's optionB holds.
void onBuildingListRow(int32_t, int32_t data) {
    onBuildingRowChosen(data);
}
void onTerritoryListRow(int32_t row, int32_t) {
    onTerritoryRowChosen(row);
}

// The building list, filled once per panel: the city, river, cell-mark and flatten rows, then the
// building types by name; the tool's row is chosen.
std::vector<std::string> g_buildingRowTexts;
// Cleared by openBuildPanel, because a new window starts with an empty list while a refresh of the
// same window must not add the rows twice.
bool g_buildingListFilled = false;

void fillBuildingList(const MapToolState& st) {
    if (!g_buildingListFilled) {
        g_buildingListFilled = true;
        // A counter and not a flag, so nested fills keep the selection sounds off until the
        // outermost one is done.
        ++g_soundSuppressCount;
        const std::vector<int32_t> rows = buildingListRows();
        g_buildingRowTexts.clear();
        g_buildingRowTexts.reserve(rows.size());
        constexpr int32_t kSpecialRowText[6] = {536, 537, 538, 539, 3321, 540}; // rows -1 .. -6
        // Negative rows index the special texts (-1 is entry 0, -6 entry 5); the others are
        // building types less 24, so row 5 names type 29.
        for (int32_t row : rows)
            g_buildingRowTexts.emplace_back(
                getText(row < 0 ? kSpecialRowText[-row - 1]
                                : buildingKindNameText(kBuildingTypes[size_t(row + 24)].kind)));
        // The types of one kind (a farm's four turns, the town buildings' sizes) share its name: each
        // row carries its number among them, so no two rows read alike.
        std::map<std::string, int32_t> sharing, numbered;
        for (const std::string& text : g_buildingRowTexts)
            ++sharing[text];
        // Three rows reading "Farm" become "Farm 1", "Farm 2" and "Farm 3", while a name found
        // once stays bare. The totals must be complete before this loop, or the first of a group
        // would get no number.
        for (std::string& text : g_buildingRowTexts)
            if (sharing[text] > 1) text += " " + std::to_string(++numbered[text]);
        toPanel(CMD_SET_SELECTION_CALLBACK, 2601, 0);
        // Pointers are handed out only now, after the numbers were appended, since appending can
        // move a string's characters.
        for (size_t i = 0; i < rows.size(); ++i)
            toPanel(CMD_ADD_ROW, 2601, uintptr_t(g_buildingRowTexts[i].c_str()), uintptr_t(rows[i]));
        --g_soundSuppressCount;
    }
    // With the callback off, moving the selection to the current tool's row cannot call back into
    // onBuildingListRow and select a tool from inside a refresh.
    toPanel(CMD_SET_SELECTION_CALLBACK, 2601, 0);
    ++g_soundSuppressCount;
    toPanel(CMD_SELECT_BY_DATA, 2601, uintptr_t(buildingListRowForTool()));
    --g_soundSuppressCount;
    toPanel(CMD_SET_SELECTION_CALLBACK, 2601, uintptr_t(&onBuildingListRow));
    (void)st;
}

void fillOverviewCompanies() {
    ++g_soundSuppressCount;
    // The old rows go first: they were given pointers into the names that are cleared next.
    toPanel(CMD_CLEAR_ROWS, kOverviewCompanyList, 0);
    static std::vector<std::string> names;
    names.clear();
    // Room for the whole roster up front keeps the strings from moving as more are added, which
    // would break the pointers already given to earlier rows.
    names.reserve(size_t(getCompanyCount()));
    for (int32_t i = 0; i < getCompanyCount(); ++i) {
        const Company* c = getRosterCompany(i);
        if (!c) continue;
        // The length is bounded by the field, so a name that fills it without a terminating zero
        // is still read correctly.
        names.emplace_back(c->name, strnlen(c->name, sizeof c->name));
        toPanel(CMD_ADD_ROW, kOverviewCompanyList, uintptr_t(names.back().c_str()), uintptr_t(c->id));
    }
    toPanel(CMD_SET_SELECTION_CALLBACK, kOverviewCompanyList, uintptr_t(&onOverviewCompanyChosen));
    --g_soundSuppressCount;
}

} // namespace

int32_t g_ghostStationSize = 0;

namespace {
// Bit 0: the cargo is shown. Bit 1: it is highlighted because the pointer is on its row. Changes
// to one bit must leave the other alone.
uint8_t g_cargoFilter[kCargoTypeRows];
std::vector<int32_t> g_cargoRows;      // the cargo of each toggle
std::vector<std::string> g_cargoNames; // their captions, kept while the buttons show them
// Runs the reset during start-up, so the filter begins with the cargos shown. It must stay below
// the array and the vector, which are initialised in the order written.
const bool g_cargoFilterReady = (resetOverviewCargoFilter(), true);

void removeCargoFilterRows() {
    // The id range covers the pictures, toggles and names of the rows in one call, whichever of
    // them exist.
    if (g_panelWindow) g_panelWindow->removeControls(3701, 3700 + 4 * 100 + kCargoTypeRows, nullptr);
    g_cargoRows.clear();
}
} // namespace

void resetOverviewCargoFilter() {
    std::fill(std::begin(g_cargoFilter), std::end(g_cargoFilter), uint8_t(1));
    // With the list empty, toggle and highlight calls find no row and return until the panel is
    // filled again.
    g_cargoRows.clear();
}

uint8_t overviewCargoFlags(int32_t cargo) {
    return cargo >= 0 && cargo < kCargoTypeRows ? g_cargoFilter[cargo] : 0;
}

// Besides listing the cargos that get a toggle, this changes the filter: a cargo not offered loses
// its shown bit and keeps its highlight bit. To be offered it must be in use, have reached its
// first year and be displayed under its own name.
std::vector<int32_t> offeredCargoFilter() {
    std::vector<int32_t> offered;
    const int32_t year = g_gameState.date.year;
    for (int32_t c = 0; c < kCargoTypeRows; ++c) {
        if (isCargoInUse(c) && int32_t(kCargoTypes[c].firstYear) <= year && remapCargoForDisplay(c) == c)
            offered.push_back(c);
        else
            g_cargoFilter[c] &= uint8_t(~1u);
    }
    // Sorted by the name on display, so the order follows the language; equal names stay in table
    // order.
    std::stable_sort(offered.begin(), offered.end(), [](int32_t a, int32_t b) {
        return std::string(getText(cargoNameText(a))) < std::string(getText(cargoNameText(b)));
    });
    return offered;
}

namespace {
// The highlighted cargo's picture shows lit and its name stands on a shaded band.
void shadeCargoRow(size_t row, bool on) {
    // Either control can be missing, as a cargo without a car picture gets none, so each is looked
    // up and tested on its own.
    if (!g_panelWindow) return;
    if (Control* picture = g_panelWindow->findControl(uint32_t(kCargoPictureBase + row)))
        on ? picture->setState(kStateHighlighted) : picture->clearState(kStateHighlighted);
    if (Control* label = g_panelWindow->findControl(uint32_t(kCargoLabelBase + row))) {
        label->rec.options =
            on ? (label->rec.options | kOptTextShaded) : (label->rec.options & ~kOptTextShaded);
        // The options were changed directly in the record, so the label has to be told to draw
        // itself again.
        label->refresh();
    }
}

void onCargoRowPointed(uint32_t id, int32_t, int32_t entered, int32_t, int32_t, int32_t, int32_t) {
    highlightCargo(id, entered != 0);
}
} // namespace

void fillCargoFilter() {
    // This runs at each refresh in mode 0, so the previous rows are removed before the strings
    // their labels point at are replaced.
    removeCargoFilterRows();
    g_cargoRows = offeredCargoFilter();
    if (!g_panelWindow) return;
    // Sized once, before a label exists, so the strings keep their places while the loop hands out
    // pointers to them.
    g_cargoNames.assign(g_cargoRows.size(), std::string());
    // Four columns under the mode buttons: each cargo's car picture (a press flips the cargo), its
    // toggle and its name; pointing at the picture or the name highlights the cargo on the map.
    constexpr int16_t kColumns = 4, kCell = 110, kPictureW = 40, kToggleW = 14, kH = 14, kPitch = 17,
                      kLeft = 10, kTop = 62;
    for (size_t i = 0; i < g_cargoRows.size(); ++i) {
        g_cargoNames[i] = getText(cargoNameText(g_cargoRows[i]));
        const int16_t x = int16_t(kLeft + kCell * int16_t(i % kColumns)),
                      y = int16_t(kTop + kPitch * int16_t(i / kColumns));
        const int32_t picture = cargoPictureIndex(g_cargoRows[i]);
        // A cargo without a car picture still gets its toggle and name, in the same columns as the
        // others.
        if (picture >= 0) {
            ButtonRecord p;
            p.common = commonRecord(kButtonControl, uint16_t(kCargoPictureBase + i), 0, x, y, kPictureW, 16);
            p.common.group = 3606;
            p.common.options = kOptNoPixelHitTest;
            p.common.imageSetName = kUnitPictureSet;
            p.normalImage = p.pressedImage = int16_t(picture);
            auto* button = new ButtonControl(&p);
            button->notifyCb = onCargoRowPointed;
            g_panelWindow->addControl(button);
        }
        ButtonRecord b;
        b.common = commonRecord(kButtonControl, uint16_t(kCargoToggleBase + i), 0, x + kPictureW + 2, y + 1,
                                kToggleW, kH);
        b.common.group = 3606;
        b.common.options = kOptNoPixelHitTest;
        b.common.imageSetName = "buttons.imb";
        b.normalImage = 0, b.pressedImage = 1;
        b.isToggle = 1;
        g_panelWindow->addControl(new ButtonControl(&b));
        TextRecord t;
        t.common = commonRecord(kTextControl, uint16_t(kCargoLabelBase + i), 0, x + kPictureW + kToggleW + 4,
                                y + 1, kCell - kPictureW - kToggleW - 6, kH);
        t.common.group = 3606;
        t.common.style = 3; // near black on the panel's light backdrop
        t.text = g_cargoNames[i].c_str();
        auto* label = new TextControl(&t);
        label->notifyCb = onCargoRowPointed;
        g_panelWindow->addControl(label);
        // A name wider than its cell would lose its end to the ellipsis: the short name is whole.
        if (label->font && Font::textWidth(static_cast<Font*>(label->font), t.text) > t.common.width) {
            g_cargoNames[i] = getText(cargoShortNameText(g_cargoRows[i]));
            // The label needs the pointer again, because assigning the short name can move the
            // characters it was showing.
            toPanel(CMD_SET_TEXT, t.common.id, uintptr_t(g_cargoNames[i].c_str()));
        }
    }
    refreshCargoFilterButtons();
}

// The toggle's highlighted look stands for bit 0, shown on the map, and has nothing to do with the
// pointer highlight in bit 1.
void refreshCargoFilterButtons() {
    for (size_t i = 0; i < g_cargoRows.size(); ++i)
        toPanel((g_cargoFilter[g_cargoRows[i]] & 1) ? CMD_SET_STATE : CMD_CLEAR_STATE,
                uint32_t(kCargoToggleBase + i), kStateHighlighted);
}

void toggleCargoFilter(int32_t index) {
    if (index < 0 || index >= int32_t(g_cargoRows.size())) return;
    const int32_t cargo = g_cargoRows[size_t(index)];
    g_cargoFilter[cargo] ^= 1;
    // The cargos shown under another's name follow it.
    g_cargoFilter[40] = uint8_t((g_cargoFilter[40] & ~1) | (g_cargoFilter[39] & 1));
    // Copies bit 0 alone, so the highlight bit of the following cargo is left as it was.
    g_cargoFilter[41] = uint8_t((g_cargoFilter[41] & ~1) | (g_cargoFilter[36] & 1));
    toPanel((g_cargoFilter[cargo] & 1) ? CMD_SET_STATE : CMD_CLEAR_STATE, uint32_t(kCargoToggleBase + index),
            kStateHighlighted);
    playPanelSound("resou61m.raw");
    redrawControlsOfType(kMapSectionControl, -1, -1, -1, -1);
}

// Covers the whole table, not just the cargos with a toggle. Those whose first year is still to
// come stay off even when showing all.
void setAllCargoFilter(bool shown) {
    const int32_t year = g_gameState.date.year;
    for (int32_t c = 0; c < kCargoTypeRows; ++c) {
        const bool on = shown && int32_t(kCargoTypes[c].firstYear) <= year;
        g_cargoFilter[c] = uint8_t((g_cargoFilter[c] & ~1u) | (on ? 1u : 0u));
    }
    refreshCargoFilterButtons();
    playPanelSound("resou61m.raw");
    redrawControlsOfType(kMapSectionControl, -1, -1, -1, -1);
}

void highlightCargo(uint32_t control, bool on) {
    // A row's picture, name and toggle stand 100 ids apart, counting from 3701.
    if (control < kCargoPictureBase || control >= kCargoPictureBase + 400) return;
    // The part of the row that was pointed at drops out: 3812 is 111 past 3701, so it means row
    // 11.
    const int32_t index = int32_t(control - kCargoPictureBase) % 100;
    if (index >= int32_t(g_cargoRows.size())) return;
    // Clears the old highlight before setting a new one, so at most one row is shaded. This loop
    // also restores the look of listed rows; the next one catches cargos that are not in the list.
    for (size_t i = 0; i < g_cargoRows.size(); ++i) {
        if (!(g_cargoFilter[g_cargoRows[i]] & 2)) continue;
        g_cargoFilter[g_cargoRows[i]] &= uint8_t(~2u);
        shadeCargoRow(i, false);
    }
    for (uint8_t& f : g_cargoFilter)
        f &= uint8_t(~2u);
    if (on) {
        g_cargoFilter[g_cargoRows[size_t(index)]] |= 2;
        shadeCargoRow(size_t(index), true);
    }
    redrawControlsOfType(kMapSectionControl, -1, -1, -1, -1);
}

const char* buildPanelLayout(int32_t kind) {
    switch (kind) {
    case 1:
        return "bpaddstn.win";
    case 2:
        return "bpaddbui.win";
    case 3:
        return "bpaddtre.win";
    case 4:
        return "bpterrit.win";
    case 5:
        return "bpraisea.win";
    case 6:
        return "bppaintt.win";
    case 7:
        // The newer track panel needs both a session whose minimum version allows it and its
        // layout in the pack; otherwise the older one is used.
        return getSessionMinimumVersion() >= 9005 && packItemExists("bpaddtr2.win") ? "bpaddtr2.win"
                                                                                    : "bpaddtra.win";
    case 8:
        return "bpbulldz.win";
    case 9:
        return "bpfillte.win";
    case 11:
        return "bpovervw.win";
    default:
        return nullptr;
    }
}

int32_t buildPanelKind() {
    return g_panelKind;
}
Window* buildPanelWindow() {
    return g_panelWindow;
}

// Replaces the panel with that of another kind; 0, 10 and numbers out of range mean none. Asking
// for the kind already set does nothing, even if its window could not be made.
void openBuildPanel(int32_t kind) {
    if (kind < 0 || kind >= kBuildPanelKinds) kind = 0;
    if (kind == 10) kind = 0;
    if (kind == g_panelKind) return;
    // Holds screen updates until the old window is gone and the new one is complete; the single
    // updateScreen at the end then shows the exchange in one step.
    ++g_refreshSuspended;
    removePanelWindow();
    g_panelKind = kind;
    g_buildingListFilled = false;
    const char* layout = buildPanelLayout(kind);
    if (layout && g_uiStarted && packItemExists(layout)) {
        auto* window = new Window();
        if (window->loadLayout(kBuildPanelX, kBuildPanelY, layout)) {
            // Set before the set-up below, because toPanel and fillOverviewCompanies reach the
            // window through this pointer.
            g_panelWindow = window;
            if (kind == 7) layoutTrackPanel(window);
            if (kind == 11) {
                if (g_sandboxMode) {
                    toPanel(CMD_SET_IMAGE, 2000, 8);
                    toPanel(CMD_CLEAR_STATE, 2012, 3);
                }
                toPanel(CMD_CLEAR_STATE, kOverviewCompanyList, kStateShown);
                fillOverviewCompanies();
            }
            addWindowToStack(window, 0, true, 0);
        } else {
            // The panel kind stays set although no window is up; later toPanel calls then do
            // nothing.
            delete window;
        }
    }
    if (g_panelWindow && g_viewScreenHooks.setMainPanelMode) g_viewScreenHooks.setMainPanelMode(0);
    // The side list stays narrow beside a panel: its switch takes no press while one shows.
    routeEventArgs(g_panelWindow ? CMD_CLEAR_STATE : CMD_SET_STATE, kSidePanelButton, kStateActive, 0);
    --g_refreshSuspended;
    updateScreen();
}

void closeBuildPanel() {
    openBuildPanel(0);
}

void refreshBuildPanel() {
    const MapToolState& st = g_mapTool;
    switch (g_panelKind) {
    case 1:
        refreshStationPanel(st);
        break;
    case 2: {
        // The picture shows the chosen building, and nothing while a row of another tool is chosen.
        const bool building = st.currentTool == ToolPlaceBuilding && isBuildingTypeRow(st.optionA);
        // optionA names a building type only while the building tool is chosen; with another tool
        // it means something else and must not index the table.
        if (building) toPanel(CMD_SET_IMAGE, 2600, kBuildingTypes[size_t(st.optionA)].picture);
        toPanel(building ? CMD_SET_STATE : CMD_CLEAR_STATE, 2600, kStateShown);
        // The cargos' well shows with a kind to show, or it would stand as an empty box.
        for (uint32_t id : {uint32_t(kBuildingCargoWell), 2605u})
            toPanel(buildingPictureKind() >= 1 ? CMD_SET_STATE : CMD_CLEAR_STATE, id, kStateShown);
        toPanel(CMD_SET_PAINT_CALLBACK, 2605, uintptr_t(&drawBuildingPicture));
        fillBuildingList(st);
        break;
    }
    case 3:
        lightIf(2118, st.currentTool == ToolPlantTrees);
        lightIf(2119, st.currentTool == ToolCutTrees);
        lightIf(2120, st.currentTool == ToolCutTrees);
        // The eight markers stand for kinds 1 and 2 and then 4 to 9; kind 3 has none. The press
        // handler uses the same mapping.
        for (int32_t i = 0; i < 8; ++i)
            lightIf(uint32_t(2100 + i), g_treeKind == (i < 2 ? i + 1 : i + 2));
        markSizeRow(st.optionA);
        break;
    case 4:
    case 8:
        markSizeRow(st.optionA);
        break;
    case 5:
        markSizeRow(st.optionA);
        // The three tools of this panel are numbers 1 to 3, so the tool number itself picks the
        // marker.
        for (int32_t t = 1; t <= 3; ++t)
            lightIf(uint32_t(2300 + t), st.currentTool == t);
        break;
    case 6:
        refreshPaintPanel(st);
        break;
    case 7:
        lightIf(2200, st.optionA == 1);
        lightIf(2202, st.optionA == 0);
        // Lighting a marker also shows it, so the pair that layoutTrackPanel hid is left alone
        // while electric traction is unavailable. The bridge markers below are guarded by the era
        // for the same reason.
        if (isElectricTractionAvailable()) {
            lightIf(2206, st.optionB == 1);
            lightIf(2204, st.optionB == 0);
        }
        if (getEraForYear() > 1)
            for (int32_t b = 1; b <= 3; ++b)
                lightIf(uint32_t(2206 + 2 * b), st.optionC == b);
        for (int32_t m = 0; m < 6; ++m)
            lightIf(uint32_t(2222 + m), st.optionD == m);
        break;
    case 9:
        lightIf(2500, st.currentTool == ToolFillMatching);
        lightIf(2501, st.currentTool == ToolFloodFill);
        // The markers are not in the order of the option: they stand for 2, 0 and 1, as do the
        // buttons 2507 to 2509 in the press handler.
        lightIf(2504, st.optionA == 2);
        lightIf(2505, st.optionA == 0);
        lightIf(2506, st.optionA == 1);
        break;
    case 11:
        // The cargo filter's rows belong to mode 0; group 3606 answers only there.
        if (st.optionA == 0)
            fillCargoFilter();
        else
            removeCargoFilterRows();
        routeEventArgs(st.optionA == 0 ? CMD_SET_ENABLE_BITS : CMD_CLEAR_ENABLE_BITS, 3606, 3, 0);
        break;
    default:
        break;
    }
}

// Twelve layouts in groups of three eras: era 2 with electric traction in the older panel gives 1
// + 3 = 4, era 3 electric in the newer one 2 + 9 = 11.
int32_t trackPanelLayoutIndex(int32_t era, bool electric, bool newer) {
    return (std::clamp(era, 1, 3) - 1) + 3 * ((electric ? 1 : 0) + 2 * (newer ? 1 : 0));
}

// Decides which choices the era and traction allow, packs those into rows without gaps, and puts
// tool options that are no longer on offer back to their basic value.
void layoutTrackPanel(Window* window) {
    if (!window) return;
    const int32_t era = std::clamp(getEraForYear(), 1, 3);
    const bool electric = isElectricTractionAvailable();
    // The newer layout is recognised by a control that it has, so the answer fits the window
    // really loaded.
    const bool newer = window->findControl(2228) != nullptr;
    auto send = [window](uint32_t type, uint32_t id, uintptr_t a, uintptr_t b = 0) {
        window->sendEvent(type, id, a, b);
    };
    // Backdrops 2 to 4 serve the eras without electric traction and 5 to 7 those with it.
    send(CMD_SET_IMAGE, 2000, uintptr_t((era - 1) + 3 * (electric ? 1 : 0) + 2));
    // Each choice is a marker over its button; a row holds a group, at most three to a row, and the
    // rows shown stack from the top.
    struct Choice {
        uint32_t marker, button;
        bool shown;
    };
    std::vector<std::vector<Choice>> rows;
    rows.push_back({{2200, 2201, true}, {2202, 2203, true}});
    rows.push_back({{2204, 2205, electric}, {2206, 2207, electric}});
    std::vector<Choice> bridges;
    // In era 1 the row stays hidden, as there is nothing to choose from; era 2 offers types 1 and
    // 2, era 3 offers three.
    for (int32_t b = 1; b <= 3; ++b)
        bridges.push_back({uint32_t(2206 + 2 * b), uint32_t(2207 + 2 * b), era > 1 && b <= era});
    rows.push_back(bridges);
    if (newer)
        for (uint32_t half = 0; half < 2; ++half) {
            std::vector<Choice> modes;
            for (uint32_t m = 3 * half; m < 3 * half + 3; ++m)
                modes.push_back({2222 + m, 2228 + m, true});
            rows.push_back(modes);
        }
    int32_t y = 30;
    for (const auto& row : rows) {
        int32_t shown = 0;
        for (const Choice& c : row)
            shown += c.shown;
        // The shown choices share 212 pixels less the gaps: two get 103 each, three get 66. A row
        // with none must not reach the division.
        const int32_t gap = 6, width = shown > 0 ? (212 - gap * (shown - 1)) / shown : 0;
        int32_t x = 10;
        for (const Choice& c : row) {
            for (uint32_t id : {c.marker, c.button})
                send(c.shown ? CMD_SET_STATE : CMD_CLEAR_STATE, id, kStateShown);
            if (!c.shown) continue;
            // The marker begins 6 pixels above its button, with the same left edge and width.
            send(CMD_MOVE, c.marker, uintptr_t(x), uintptr_t(y - 6));
            send(CMD_SET_WIDTH, c.marker, uintptr_t(width));
            send(CMD_MOVE, c.button, uintptr_t(x), uintptr_t(y));
            send(CMD_SET_WIDTH, c.button, uintptr_t(width));
            x += width + gap;
        }
        // A hidden row takes no height, so the next one moves up into its place.
        if (shown) y += 40;
    }
    if (newer) {
        g_trackModeCaptions[0] = getText(2908);
        g_trackModeCaptions[1] = getText(2909);
        g_trackModeCaptions[2] = getText(2910);
        // Modes 0 and 1 have captions of their own; 2 to 5 share the third.
        for (uint32_t m = 0; m < 6; ++m)
            send(CMD_SET_TEXT, 2228 + m, uintptr_t(g_trackModeCaptions[std::min<uint32_t>(m, 2)].c_str()));
    }
    // The tool and the track options hold the same choice separately, so both are reset; otherwise
    // a choice whose buttons are hidden could stay in force.
    if (!electric) g_mapTool.optionB = 0, g_trackToolOptions.electrify = 0;
    if (era == 1) g_mapTool.optionC = 1, g_trackToolOptions.bridgeType = 1;
}

// Keeps the place within the block of eight and changes the block: type 13 at size 2 becomes 5 +
// 16 = 21.
int32_t stationRowForSize(int32_t optionA, int32_t size) {
    return optionA % 8 + 8 * std::clamp(size, 0, 2);
}

// Returns false when the press was dealt with here and true when it is left to others. The shared
// close and size buttons are handled first, then those of the open panel's kind.
bool handleBuildPanelControl(uint32_t type, uint32_t id) {
    const MapToolState& st = g_mapTool;
    const int32_t kind = g_panelKind;
    if (kind == 0) return true;
    // The button selects the plain select tool and does not close the window itself.
    if (type == EV_CONTROL_RELEASED && id == kPanelCloseControl) {
        selectMapTool(ToolSelect, false, -1, -1, -1, -1);
        return false;
    }
    // A button reports its click when it is released; a list row when it is chosen again.
    if (type != EV_CONTROL_ACTIVATED && type != EV_CONTROL_RELEASED) return true;
    const int32_t n = int32_t(id);
    // These seven buttons belong to markers 2001 to 2007. The choice goes to the second option for
    // stations, where the first holds the type, and to the first option elsewhere.
    if (n >= 2008 && n <= 2014) {
        chooseOption(kind == 1 ? 1 : 0, n - 2008, true, "radio61m.raw");
        return false;
    }
    switch (kind) {
    case 1:
        if (n >= 1813 && n <= 1815) {
            const int32_t row = stationRowForSize(st.optionA, n - 1813);
            if (row != st.optionA) {
                playPanelSound("resou61m.raw");
                selectMapTool(ToolStation, true, row, -1, -1, -1);
            }
            return false;
        }
        if (n >= 2039 && n <= 2047) return chooseOption(2, n - 2039, true, "radio61m.raw"), false;
        break;
    case 3:
        if (n == 2116 || n == 2117)
            return chooseTool(n == 2116 ? ToolPlantTrees : ToolCutTrees, "radio61m.raw"), false;
        if (n >= 2108 && n <= 2115) {
            // Buttons 2108 and 2109 give kinds 1 and 2; from 2110 on one is added, so 2110 gives 4
            // and 2115 gives 9.
            const int32_t tree = n - 2107 + (n >= 2110 ? 1 : 0);
            // Pressing the kind already chosen still counts while another tool is active, as it
            // switches back to planting.
            if (tree != g_treeKind || st.currentTool != ToolPlantTrees) {
                g_treeKind = tree;
                playPanelSound("resou61m.raw");
                selectMapTool(ToolPlantTrees, true, -1, -1, -1, -1);
            }
            return false;
        }
        break;
    case 4:
        if (n == 4301) {
            // The event tells only which list was used, so the chosen row is asked from the list
            // itself and comes back in p2.
            UiEvent ask{};
            ask.type = CMD_GET_SELECTION;
            ask.p1 = 4301;
            if (Control* list = g_panelWindow ? g_panelWindow->findControl(4301) : nullptr)
                list->handleEvent(&ask);
            activateTerritoryRow(int32_t(ask.p2));
            return false;
        }
        break;
    case 5:
        if (n >= 2304 && n <= 2306) return chooseTool(n - 2303, "resou61m.raw"), false;
        break;
    case 6:
        if ((n >= 2436 && n <= 2453) || (n >= 2400 && n <= 2417)) {
            int32_t terrain = n - (n >= 2436 ? 2436 : 2400);
            // The same skip as in refreshPaintPanel: swatch 9 paints type 12, unless the mix tool
            // is active.
            if (terrain >= 9 && st.currentTool != ToolPaintMix) terrain += 3;
            // The swatches past the paintable types name nothing (types 19 and 20 do not exist).
            if (terrain > 18) return false;
            chooseOption(1, terrain, false, "resou61m.raw");
            return false;
        }
        if (n == 2456 || n == 2457)
            return chooseTool(n == 2456 ? ToolPaintTerrain : ToolPaintMix, "radio61m.raw"), false;
        break;
    case 7:
        if (n == 2201 || n == 2203) return chooseOption(0, n == 2201 ? 1 : 0, true, "resou61m.raw"), false;
        if (n == 2205 || n == 2207) return chooseOption(1, n == 2207 ? 1 : 0, true, "radio61m.raw"), false;
        // Every second id is a button: 2209, 2211 and 2213 give bridge types 1, 2 and 3.
        if (n == 2209 || n == 2211 || n == 2213)
            return chooseOption(2, (n - 2207) / 2, true, "radio61m.raw"), false;
        if (n >= 2228 && n <= 2233) return chooseOption(3, n - 2228, true, "radio61m.raw"), false;
        break;
    case 11:
        if (n >= 3611 && n <= 3615) return chooseOption(0, n - 3611, true, "radio61m.raw"), false;
        if (n == kCargoFilterAll || n == kCargoFilterNone) {
            if (type == EV_CONTROL_RELEASED) setAllCargoFilter(n == kCargoFilterAll);
            return false;
        }
        for (uint32_t base : {kCargoPictureBase, kCargoToggleBase})
            if (n >= int32_t(base) && n < int32_t(base) + kCargoTypeRows) {
                // Both event types are consumed, but the cargo flips on release alone; acting on
                // both would turn it back again.
                if (type == EV_CONTROL_RELEASED) toggleCargoFilter(n - int32_t(base));
                return false;
            }
        break;
    case 9:
        if (n == 2502 || n == 2503)
            return chooseTool(n == 2502 ? ToolFillMatching : ToolFloodFill, "radio61m.raw"), false;
        if (n >= 2507 && n <= 2509)
            return chooseOption(0, n == 2507 ? 2 : n == 2508 ? 0 : 1, false, "radio61m.raw"), false;
        break;
    default:
        break;
    }
    return true;
}

// Rows are numbers with a meaning: negative ones are special tools, the rest building types less
// 24. buildingListRowForTool and onBuildingRowChosen rely on the same coding, so the three must
// change together.
std::vector<int32_t> buildingListRows() {
    std::vector<int32_t> rows;
    if (!g_sandboxMode) rows.insert(rows.end(), {-1, -2, -3});
    rows.insert(rows.end(), {-4, -5});
    if (!g_sandboxMode) rows.push_back(-6);
    std::vector<int32_t> types;
    // The first 24 types are the stations, three sizes of eight, which have a panel of their own.
    for (int32_t t = 24; t < kBuildingTypeRows; ++t)
        types.push_back(t);
    auto name = [](int32_t t) {
        return std::string(getText(buildingKindNameText(kBuildingTypes[size_t(t)].kind)));
    };
    // The stable sort keeps types of one name in table order, so the numbers added in
    // fillBuildingList follow the table.
    std::stable_sort(types.begin(), types.end(), [&](int32_t a, int32_t b) { return name(a) < name(b); });
    for (int32_t t : types)
        rows.push_back(t - 24);
    return rows;
}

// The reverse of onBuildingRowChosen: building type 30 is row 6, and city option 2 is row -3.
int32_t buildingListRowForTool() {
    const MapToolState& st = g_mapTool;
    switch (st.currentTool) {
    case ToolPlaceBuilding:
        return st.optionA - 24;
    case ToolCity:
        return -(st.optionA + 1);
    case ToolRiver:
        return -4;
    case ToolPlatformMark:
        return -6;
    case ToolCellMark:
        return -5;
    default:
        return 0;
    }
}

void onBuildingRowChosen(int32_t row) {
    routeEventArgs(CMD_REFRESH, 2605, 0, 0);
    switch (row) {
    case -6:
        selectMapTool(ToolPlatformMark, false, 2, -1, -1, -1);
        return;
    case -5:
        selectMapTool(ToolCellMark, false, -1, -1, -1, -1);
        return;
    case -4:
        selectMapTool(ToolRiver, false, -1, -1, -1, -1);
        return;
    case -3:
        selectMapTool(ToolCity, false, 2, -1, -1, -1);
        return;
    case -2:
        selectMapTool(ToolCity, false, 1, -1, -1, -1);
        return;
    case -1:
        selectMapTool(ToolCity, false, 0, -1, -1, -1);
        return;
    default:
        break;
    }
    // The upper bound keeps a row from naming a type past the table; the second option starts at 0
    // for the new type.
    if (row >= 0 && row + 24 < kBuildingTypeRows)
        selectMapTool(ToolPlaceBuilding, false, 24 + row, 0, -1, -1);
}

// Live territories by rising id, then -1 for the entry that adds one, so the count is the size
// less 1. A row is not an id: with 1, 2 and 5 in use, territory 5 is on row 2.
std::vector<int32_t> territoryListRows() {
    std::vector<int32_t> rows;
    for (uint32_t id = 1; id < uint32_t(kMaxTerritories); ++id)
        if (const Territory* t = isLiveRecord(g_territoryTable, id) ? getTerritory(id) : nullptr;
            t && t->inUse)
            rows.push_back(int32_t(id));
    rows.push_back(-1);
    return rows;
}

void fillTerritoryList() {
    ++g_soundSuppressCount;
    const std::vector<int32_t> rows = territoryListRows();
    routeEventArgs(CMD_CLEAR_ROWS, 4301, 0, 0);
    for (int32_t id : rows) {
        std::string text;
        if (id < 0) {
            text = getText(2264);
        } else {
            char buf[64];
            // The precision limits the name to 31 characters, which together with the number fits
            // the buffer.
            std::snprintf(buf, sizeof buf, "%d) %.31s", id, getTerritory(uint32_t(id))->name);
            text = buf;
        }
        routeEventArgs(CMD_ADD_ROW, 4301, uintptr_t(text.c_str()), uintptr_t(id));
    }
    const int32_t count = int32_t(rows.size()) - 1;
    // The choice may rest on the last row too, the one that adds a territory. With 3 territories 0
    // to 3 are valid; a position left over from a longer list goes back to 0.
    if (g_mapTool.optionB >= count + 1 || g_mapTool.optionB < 0) g_mapTool.optionB = 0;
    routeEventArgs(CMD_SELECT, 4301, uintptr_t(g_mapTool.optionB), 0);
    routeEventArgs(CMD_SET_SELECTION_CALLBACK, 4301, uintptr_t(&onTerritoryListRow), 0);
    --g_soundSuppressCount;
}

void onTerritoryRowChosen(int32_t row) {
    const int32_t count = int32_t(territoryListRows().size()) - 1;
    // Selecting the last row changes no tool; adding a territory happens when the row is
    // activated.
    if (row >= 0 && row < count) selectMapTool(ToolTerritory, false, -1, row, -1, -1);
}

bool addTerritoryFromPanel() {
    const int32_t count = int32_t(territoryListRows().size()) - 1;
    // Tested before a record is created, so at the limit there is nothing to undo.
    if (count >= kMaxPanelTerritories) {
        showMessageBox(formatMessage(getText(2269), "31").c_str(), 0);
        return false;
    }
    // The settings window fills the new record; a cancelled one is removed again.
    const uint32_t id = createTerritory();
    if (!id) return false;
    if (!openTerritorySettings(getTerritory(id))) {
        deleteTerritory(id);
        return false;
    }
    const std::vector<int32_t> rows = territoryListRows();
    // The new territory's row has to be looked up, because the tool takes a position and gaps
    // among the ids make the two differ.
    const auto at = std::find(rows.begin(), rows.end(), int32_t(id));
    if (g_mapTool.currentTool == ToolTerritory) fillTerritoryList();
    selectMapTool(ToolTerritory, false, -1, int32_t(at - rows.begin()), -1, -1);
    return true;
}

void activateTerritoryRow(int32_t row) {
    const std::vector<int32_t> rows = territoryListRows();
    if (row < 0 || row >= int32_t(rows.size())) return;
    if (rows[size_t(row)] < 0) {
        addTerritoryFromPanel();
        return;
    }
    openTerritorySettings(getTerritory(uint32_t(rows[size_t(row)])));
    // Filled again because the settings may have changed what a row displays.
    fillTerritoryList();
}

int32_t buildingPictureKind() {
    const MapToolState& st = g_mapTool;
    return st.currentTool == ToolPlaceBuilding && isBuildingTypeRow(st.optionA)
               ? kBuildingTypes[size_t(st.optionA)].kind
               : -1;
}

// Collects what a kind produces or what it needs from the slots active in the current year. Each
// cargo appears once, in the order first met, and empty slots are left out; a kind below 1 has
// none.
std::vector<int32_t> buildingKindCargos(int32_t kind, bool produced) {
    std::vector<int32_t> cargos;
    if (kind < 1) return cargos;
    const ProductionEntry& entry = productionEntry(kind);
    const int32_t year = g_gameState.date.year;
    auto add = [&](int32_t cargo) {
        if (cargo != kNoCargoSlot && std::find(cargos.begin(), cargos.end(), cargo) == cargos.end())
            cargos.push_back(cargo);
    };
    for (const ProductionSlot& slot : entry.slots) {
        if (!isProductionSlotActive(slot, year)) continue;
        if (produced)
            add(slot.outputCargo);
        else
            for (const ProductionInput& in : slot.input)
                add(in.cargo);
    }
    return cargos;
}

// Gives -1 both when there is no car for the cargo and when the car's index is 0xFFFF, so callers
// have one value to test.
int32_t cargoPictureIndex(int32_t cargo) {
    const int32_t car = findEngineModel(cargo);
    const uint16_t index = isCarTypeRow(car) ? g_carTypes[size_t(car)].imageIndex : uint16_t(0xFFFF);
    return index == 0xFFFF ? -1 : int32_t(index);
}

void drawBuildingPicture(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                         int32_t) {
    drawBuildingKindPicture(buildingPictureKind(), x, y, w, h);
}

namespace {

// The columns' captions in the panel's font, or in the small one where either would not fit its column
// whole (a narrow panel, a longer language): both alike.
Font* captionFont(Font* font, int32_t width) {
    // Both captions are measured, and one that is too wide switches the pair, so the two columns
    // keep the same size of type.
    for (int32_t text : {151, 152})
        if (Font::textWidth(font, getText(text)) > width) {
            // The small font is loaded here but released by the caller, which compares it with its
            // own font. If it cannot be loaded, the normal one stays in use.
            if (Font* small = loadFont(1)) return small;
            break;
        }
    return font;
}

} // namespace

// Draws the cargo columns straight into the back buffer, clipped to the given rectangle. Fonts and
// pictures are loaded for this one drawing and released at the end, so a new early return must not
// come between.
void drawBuildingKindPicture(int32_t kind, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (kind < 1 || !g_backBuffer.pixels) return;
    Font* font = loadFont(2);
    ImageSet* cars = packItemExists(kUnitPictureSet) ? loadImageSet(kUnitPictureSet) : nullptr;
    // Two columns: what the kind produces and what it needs, each cargo once by its car's picture.
    const int32_t column = w / 2, line = font ? std::max<int32_t>(font->height + 2, 10) : 10;
    Font* captions = font ? captionFont(font, column - 8) : nullptr;
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t cx = x + side * column;
        int32_t cy = y + 2;
        if (captions)
            Font::drawText(captions, &g_backBuffer, getText(side == 0 ? 151 : 152), cx + 4,
                           cy + (font->height - captions->height) / 2, column - 8, line, 10, 2, 1, true, x, y,
                           x + w - 1, y + h - 1, 0);
        // Moves down even if no caption could be drawn, so the pictures start at the same height
        // in both columns.
        cy += line;
        int32_t px = cx + 4, rowHeight = 0;
        for (int32_t cargo : buildingKindCargos(kind, side == 0)) {
            const int32_t n = cargoPictureIndex(cargo);
            // A cargo whose picture is missing or outside the set is skipped and takes no space.
            if (!cars || n < 0 || n >= int32_t(cars->imageCount)) continue;
            const ImageRecord* image = ImageSet::image(cars, uint32_t(n));
            const int32_t pw = frameWidth(image, 0), ph = frameHeight(image, 0);
            // Wraps only past the start of a line, so a picture wider than the column is still
            // drawn once. In a column of 100 from x 0, pictures 40 wide stand at 4 and 46; a third
            // at 88 would end at 128, past 96, and goes to the next line.
            if (px > cx + 4 && px + pw > cx + column - 4) px = cx + 4, cy += rowHeight + 2, rowHeight = 0;
            drawImage(image, &g_backBuffer, px, cy, true, x, y, x + w - 1, y + h - 1, 16, 0, 1, kNoTint);
            px += pw + 2;
            rowHeight = std::max(rowHeight, ph);
        }
    }
    if (cars) releaseResource(cars);
    // When the captions use the normal font both pointers are the same, and releasing both would
    // give it back twice.
    if (captions && captions != font) releaseResource(captions);
    if (font) releaseResource(font);
}

// Drops the window and state directly, without the screen update, hook call and side button change
// that closeBuildPanel brings.
void resetBuildPanels() {
    resetOverviewCargoFilter();
    removePanelWindow();
    g_panelKind = 0;
}
