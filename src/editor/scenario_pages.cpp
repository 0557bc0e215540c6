/*
 * Builds the controls of settings pages 4 to 14 and writes edits straight into the edited scenario
 * block or the game state. drawScenarioPage picks the page's drawing function. That function lays
 * out the controls and then fills them from the stored values. handleScenarioPageControl goes the
 * other way: it works out from the control's id which field was meant, stores the new value and
 * refreshes what depends on it. The check-box pages share one table, so their drawing, counting
 * and storing stay in step. The window and block come from scenarioSettings(), so a window must be
 * open before a page is drawn.
 */
#include "editor/scenario_pages.h"

#include "detail_windows/dialog_controls.h"
#include "economy/managers.h"
#include "editor/scenario_settings.h"
#include "editor/scenario_window_ids.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/text_utils.h"
#include "mapview/build_panels.h"
#include "railway/building_types.h"
#include "railway/cargo_types.h"
#include "ui/check_box.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/list_box.h"
#include "ui/scroll_bar.h"
#include "ui/window.h"
#include "world/rolling_stock.h"
#include "world/tables/fixed_tables.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Kinds are numbered from 1, so the region rows and the building kinds are indexed up to 48 here
// and list row 0 stands for kind 1.
constexpr int32_t kKinds = 48;
constexpr int32_t kRewardRows = 4;
constexpr int32_t kSlots = 4;
constexpr int32_t kCargoRows = 45;      // the cargo names and one more entry
constexpr int32_t kTimeoutWords = 3472; // 8, 6 and 5 seconds

// The fixed-row lists of check boxes: pages 4, 5, 7, 9.
struct RowList {
    // Row r of a list has control id firstId + r, and the handler subtracts firstId to get the row
    // back. The lists' id runs must therefore not overlap.
    int32_t page;
    uint16_t firstId;
    int32_t rows;
    int32_t countText;
    int32_t columns;
};
// Page 4 starts at 35401 and its row 0 is profile 1, so id 35440 is row 39 and profile 40.
constexpr RowList kRowLists[] = {{4, 35401, 40, 2305, 2},
                                 {5, 35300, 40, 264, 2},
                                 {7, 35200, kEngineTypes, 263, 3},
                                 {9, 35100, 28, 262, 2}};
// These bounds must span the rows of all four lists, or a page switch would leave boxes behind.
// The highest row is page 4's last: 35401 + 39 = 35440.
constexpr uint16_t kFirstRowId = 35100, kLastRowId = 35440;
constexpr uint16_t kRowCount = 33899; // the count label, the page range's last id

// Several of these are the first id of a run: kModeOne + 2 is the third cargo slot's box, and
// kChoices + 10 * row + c is one of the three-way choices. The handler compares the cargo ids as
// ranges, so kModeOne, kModeZero, kFactor, kFirstCargo and kSecondCargo must keep rising in that
// order.
enum : uint16_t {
    kBaseSlider = 33535,
    kGrowthSlider = 33538,
    kProjection = 33539,
    kBaseValue = 33542,
    kGrowthValue = 33543,
    kKindPicture = 33521,
    kKindList = 33523,
    kKindFirstYear = 33524,
    kKindEnabled = 33529,
    kKindRegion = 33522, // ours: the selected kind's region value
    kModeOne = 33605,
    kModeZero = 33617,
    kFactor = 33629,
    kFirstCargo = 33650,
    kSecondCargo = 33670,
    kDayCount = 33697,
    kRewardName = 33720,
    kRewardYear = 33730,
    kTargetSlider = 33740,
    kTargetValue = 33742,
    kEnginePresets = 33584,
    kProfileGroups = 33593,
    kChoices = 33752,
    kFourthChoice = 33782,
    kTrackPrice = 33788,
    kLastChoice = 33793,
};

// The block is dereferenced without a test, so callers must run while the settings window has one.
ScenarioBlock& block() {
    return *scenarioSettings().editedBlock;
}
Window* window() {
    return scenarioSettings().settingsWindow;
}

// A null result means the page is not a check-box list, and drawScenarioPage uses that to choose
// its layout.
const RowList* rowListOf(int32_t page) {
    for (const RowList& l : kRowLists)
        if (l.page == page) return &l;
    return nullptr;
}

// The flag behind row r of a list, ticked when set (page 5's when clear: it withholds the manager).
// Page 9's rule bytes hold 1 for an allowed action.
uint8_t* rowFlag(int32_t page, int32_t r) {
    switch (page) {
    case 4:
        // Row 0 is profile 1; profile 0 is not offered as a row.
        return &block().profileAllowed[r + 1];
    case 5:
        return &g_gameState.managerWithheld[r];
    case 7:
        return &g_gameState.engineEnabled[r];
    case 9:
        return &g_gameState.rules[r];
    default:
        return nullptr;
    }
}
constexpr int32_t kWithheldRowsPage = 5;
// The second comparison turns the meaning round for page 5. A manager byte of 1 gives true !=
// true, so the box is unticked, while an engine byte of 1 gives true != false, so it is ticked.
bool rowTicked(int32_t page, int32_t r) {
    return (*rowFlag(page, r) != 0) != (page == kWithheldRowsPage);
}
const char* rowName(int32_t page, int32_t r) {
    switch (page) {
    case 4:
        return getText(kChairmanProfiles[r + 1].nameText);
    case 5:
        return getText(kManagers[r].nameText);
    case 7:
        return getText(engineNameText(r));
    default:
        // The first 25 action names lie in one run, texts 1267 to 1291. Rows 25, 26 and 27 have
        // separate numbers, so a new row needs its own case here.
        return getText(r < 25 ? 1267 + r : r == 25 ? 2171 : r == 26 ? 2842 : 2853);
    }
}

// Counts from the stored flags, so a caller must change the flag first and call this afterwards.
void showRowCount(const RowList& l) {
    const std::string count = std::to_string(tickedRows(l.page));
    // Page 4's pattern adds the colon after the caption, which the other pages' pattern leaves
    // out.
    const char* pattern = l.page == 4 ? "{[hjl]%s:}{[hjr]%s}" : "{[hjl]%s}{[hjr]%s}";
    setPageText(kRowCount, formatMessage(pattern, getText(l.countText), count.c_str()).c_str());
}

// Brings the boxes and the count in line with the stored flags. It serves a freshly drawn list,
// whose boxes start unticked, and a preset button that has just rewritten the flags.
void refillRows(const RowList& l) {
    for (int32_t r = 0; r < l.rows; ++r)
        tickPageBox(uint32_t(l.firstId + r), rowTicked(l.page, r));
    showRowCount(l);
}

// An engine's name too wide for its row drops its wheel arrangement ("Consolidation 2-8-0" reads
// "Consolidation"): three columns of 22 engines share the page, and the ellipsis would cut the name
// itself, where the arrangement shows in the engine's other windows.
void fitEngineName(uint16_t id) {
    auto* box = dynamic_cast<CheckBoxControl*>(window()->findControl(id));
    // A box without a label or font cannot be measured, so its text is left as it is.
    if (!box || !box->label || !box->font) return;
    std::string name = *box->label;
    const auto fits = [&](const std::string& s) {
        return Font::textWidth(static_cast<Font*>(box->font), s.c_str()) <= box->labelWidth;
    };
    // Only the last word is a candidate for dropping. It must consist of digits and hyphens alone,
    // so a name ending in an ordinary word is kept whole.
    const size_t space = name.rfind(' ');
    if (fits(name) || space == std::string::npos ||
        name.find_first_not_of("0123456789-", space + 1) != std::string::npos)
        return;
    name.resize(space);
    // If the shortened name is still too wide, the full name stays in the box.
    if (fits(name)) setPageText(id, name.c_str());
}

void drawRowList(const RowList& l, int32_t top) {
    // Rounding up keeps the last rows inside the last column: 40 rows in 2 columns give 20 a
    // column, 28 give 14. Rows run down a column before the next one starts.
    const int32_t perColumn = (l.rows + l.columns - 1) / l.columns;
    const int32_t width = (kPageW - 20) / l.columns;
    // Rows are 18 pixels high at most and shrink when the column would otherwise run into the
    // count label at the foot of the page.
    const int32_t rowHeight = std::min(18, (kPageH - top - 30) / perColumn);
    for (int32_t r = 0; r < l.rows; ++r) {
        addPageCheckBox(uint16_t(l.firstId + r), kPageX + 10 + (r / perColumn) * width,
                        kPageY + top + (r % perColumn) * rowHeight, width - 4, rowName(l.page, r), false);
        // The name is fitted after the box exists, because the test needs the box's own font and
        // label width.
        if (l.page == 7) fitEngineName(uint16_t(l.firstId + r));
    }
    // The count label is made blank, and must exist before refillRows, which writes the count into
    // it.
    addPageLabel(kRowCount, kPageX + 10, kPageY + kPageH - 22, kPageW - 20, " ");
    refillRows(l);
}

// ---- page 6 ----

void showBaseLevel() {
    // Writes the three labels from the block's values, so both sliders can call it after storing.
    // With 100 percent and a growth of 0.01, the projection is 134.8 and shows as 135.
    const ScenarioBlock& b = block();
    const std::string projected =
        std::to_string(int64_t(std::llround(projectedBaseLevel(b.pricePercent, b.inflation))));
    setPageText(kProjection, formatMessage(getText(2292), projected.c_str(), "%").c_str());
    setPageText(kBaseValue, (std::to_string(b.pricePercent) + "%").c_str());
    // The growth is stored as a fraction, so 0.025 is multiplied by 100 and shown as 2.5%.
    char growth[32];
    std::snprintf(growth, sizeof growth, "%.1f%%", double(b.inflation) * 100.0);
    setPageText(kGrowthValue, growth);
}

// Positions 0 to 499 stand for 1 to 500 percent, so the stored base level cannot become 0 through
// the slider.
void baseMoved(ScrollBarControl*, int32_t position) {
    block().pricePercent = uint32_t(std::clamp(position, 0, 499) + 1);
    showBaseLevel();
}
// Position 50 is no growth and each step is a tenth of a percent: position 70 stores 0.02,
// position 0 stores -0.05 and position 100 stores 0.05.
void growthMoved(ScrollBarControl*, int32_t position) {
    block().inflation = float((std::clamp(position, 0, 100) - 50) * 0.001);
    showBaseLevel();
}

// The starting position is sent before the callback is attached. In the other order, drawing the
// page could call it and write the clamped position back over a stored value outside the slider's
// range.
void addSlider(uint16_t id, int32_t x, int32_t y, int32_t positions, int32_t at, ScrollPositionFn moved) {
    addDialogSlider(window(), id, x, y, positions);
    window()->sendEvent(CMD_SELECT, id, uintptr_t(at), 0);
    window()->sendEvent(CMD_SET_POSITION_CALLBACK, id, reinterpret_cast<uintptr_t>(moved), 0);
}

void drawBasePage() {
    const ScenarioBlock& b = block();
    const int32_t x = kPageX + 10;
    addPageLabel(0, x, kPageY + 4, 360,
                 formatMessage(getText(259), std::to_string(b.startYear).c_str()).c_str());
    addPageLabel(0, x, kPageY + 24, 200, getText(471));
    const uint32_t base = b.pricePercent;
    // The reverse of baseMoved: 100 percent is position 99. A value outside 1 to 500 puts the
    // slider at the nearer end and is not changed by drawing.
    addSlider(kBaseSlider, x, kPageY + 44, 500, int32_t(std::clamp<uint32_t>(base, 1, 500)) - 1, baseMoved);
    addPageLabel(kBaseValue, x + 300, kPageY + 24, 70, " ");
    addPageLabel(0, x, kPageY + 84, 200, getText(472));
    // The reverse of growthMoved: a growth of 0.02 gives 20 + 50, position 70. Rounding matters
    // because the stored float divided by 0.001 may fall just under the whole number.
    const int32_t growth = int32_t(std::lround(double(b.inflation) / 0.001)) + 50;
    addSlider(kGrowthSlider, x, kPageY + 104, 101, std::clamp(growth, 0, 100), growthMoved);
    addPageLabel(kGrowthValue, x + 300, kPageY + 84, 70, " ");
    addPageLabel(kProjection, x, kPageY + 150, 360, " ");
    addPageLabel(0, x, kPageY + 190, 180, getText(2293));
    addPageLabel(0, x + 190, kPageY + 190, 180, getText(2294));
    // A fixed table for comparison; neither column is read from the scenario.
    static constexpr int32_t kYears[] = {1830, 1880, 1930, 1980}, kValues[] = {60, 80, 100, 125};
    for (int32_t i = 0; i < 4; ++i) {
        addPageLabel(0, x, kPageY + 212 + 20 * i, 180, std::to_string(kYears[i]).c_str());
        addPageLabel(0, x + 190, kPageY + 212 + 20 * i, 180, (std::to_string(kValues[i]) + "%").c_str());
    }
    // Fills the two value labels and the projection, which were made blank above.
    showBaseLevel();
}

// ---- page 8 ----

// Region values 0 to 4 read as texts 1138 to 1142, 5 to 7 as 1146 to 1148.
int32_t regionValueText(int32_t value) {
    // Clamping keeps a stray value on one of the eight texts: 6 reads as 1147, and 9 is taken as 7
    // and reads as 1148.
    value = std::clamp(value, 0, 7);
    return value < 5 ? 1138 + value : 1146 + value - 5;
}

// The left part is the kind's name, followed by text 478 when it is disabled, and the right part
// is its region. Switching a kind on or off therefore changes the row's text.
std::string kindRow(int32_t kind) {
    const ScenarioRegionRow& row = block().regions[kind];
    return formatMessage("{[HJL]%s%s}{[HJR]%s}", getText(buildingKindNameText(kind)),
                         row.disabled ? getText(478) : "", getText(regionValueText(row.value2)));
}

// Reads the selected kind at the moment of painting, so showKind has only to invalidate the
// picture when the selection changes.
void drawKindPicture(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                     int32_t) {
    drawBuildingKindPicture(scenarioSettings().selectedIndustryKind, x, y, w, h);
}

// Shows the selected kind's details below the list. The kind must already lie between 1 and 48,
// because it indexes two tables here unchecked.
void showKind() {
    const int32_t kind = scenarioSettings().selectedIndustryKind;
    if (Control* picture = window()->findControl(kKindPicture)) picture->invalidate();
    setPageText(kKindFirstYear, std::to_string(kBuildingKinds[size_t(kind)].firstYear).c_str());
    // The box says enabled while the block stores disabled, hence the test for 0.
    tickPageBox(kKindEnabled, block().regions[kind].disabled == 0);
    setPageText(kKindRegion, getText(regionValueText(block().regions[kind].value2)));
}

// List rows count from 0 and kinds from 1. Row -1, no selection, becomes 0 and is clamped to kind
// 1.
void kindSelected(int32_t row, int32_t) {
    scenarioSettings().selectedIndustryKind = std::clamp(row + 1, 1, kKinds);
    showKind();
}

// Rebuilds the whole list because a row's text includes its disabled mark. Clearing drops the
// selection, so the selected kind's row is chosen again at the end.
void refillKinds() {
    window()->sendEvent(CMD_CLEAR_ROWS, kKindList, 0, 0);
    for (int32_t kind = 1; kind <= kKinds; ++kind)
        window()->sendEvent(CMD_ADD_ROW, kKindList, reinterpret_cast<uintptr_t>(kindRow(kind).c_str()),
                            uintptr_t(kind));
    window()->sendEvent(CMD_SELECT, kKindList, uintptr_t(scenarioSettings().selectedIndustryKind - 1), 0);
}

void drawKindsPage() {
    const int32_t x = kPageX + 10;
    addPageLabel(0, x, kPageY + 4, 360, getText(464));
    addPageList(kKindList, x, kPageY + 24, kPageW - 20, kKindListHeight, 16, kKindListImages);
    window()->sendEvent(CMD_SET_SELECTION_CALLBACK, kKindList, reinterpret_cast<uintptr_t>(&kindSelected), 0);
    refillKinds();
    // The kind's first year and region, each under its caption's name.
    addPageLabel(0, x, kPageY + 312, 80, getText(465));
    addPageLabel(kKindFirstYear, x + 84, kPageY + 312, 76, " ");
    addPageCheckBox(kKindEnabled, x, kPageY + 336, 160, getText(509), false);
    addPageLabel(0, x, kPageY + 360, 160, getText(466));
    addPageLabel(kKindRegion, x, kPageY + 378, 160, " ");
    addDialogPicture(window(), kKindPicture, x + 170, kPageY + 310, kPageW - 190, 92, nullptr, 0);
    window()->sendEvent(CMD_SET_PAINT_CALLBACK, kKindPicture, reinterpret_cast<uintptr_t>(&drawKindPicture),
                        0);
    // The labels, box and picture above start without content; this call fills them for the
    // selected kind.
    showKind();
}

// ---- page 10 ----

struct Switch {
    uint16_t id;
    // Position of the switch's byte within ScenarioBlock, which lets one table serve both drawing
    // and toggling.
    size_t offset;
    int32_t label;
};
// The order matters: help texts are handed out by position, 3333 for the first row up to 3342 for
// the tenth. A row inserted in the middle shifts the help of those after it.
constexpr Switch kSwitches[] = {
    {33597, offsetof(ScenarioBlock, noHistory), 2871},
    {33598, offsetof(ScenarioBlock, hideTrainAges), 2872},
    {33599, offsetof(ScenarioBlock, byte34560), 2873},
    {33525, offsetof(ScenarioBlock, computerOpponentsOff), 2874},
    {33691, offsetof(ScenarioBlock, noExpiry), 2875},
    {33692, offsetof(ScenarioBlock, demandRule), 2876},
    {33693, offsetof(ScenarioBlock, trackRule), 2877},
    {33694, offsetof(ScenarioBlock, hideRevenueEstimates), 2878},
    {33695, offsetof(ScenarioBlock, specialCargo), 3331},
    {33699, offsetof(ScenarioBlock, cargoSet), 3332},
};

// Treats the field as a single byte, so a field listed in kSwitches must be one byte wide.
uint8_t& switchByte(const Switch& s) {
    return reinterpret_cast<uint8_t*>(&block())[s.offset];
}

void drawSwitchesPage() {
    const int32_t x = kPageX + 10;
    addPageLabel(0, x, kPageY + 4, 360, getText(2870));
    int32_t y = kPageY + 28;
    int32_t help = 3333;
    for (const Switch& s : kSwitches) {
        addPageCheckBox(s.id, x, y, kPageW - 20, getText(s.label), switchByte(s) != 0);
        window()->sendEvent(CMD_SET_HELP_TEXT, s.id, reinterpret_cast<uintptr_t>(getText(help++)), 0);
        y += 26;
    }
    addPageLabel(0, x, y + 8, 200, getText(3329));
    // Three characters are enough, as the handler limits the count to 364. A count of 0 shows as
    // an empty field.
    addPageField(kDayCount, x + 210, y + 8, 60, yearText(block().dayCount), 3);
    addPageLabel(0, x + 280, y + 8, 90, getText(3330));
}

// ---- page 11 ----

CargoSettingSlot& slot(int32_t r) {
    return block().cargoSlots[r];
}

void drawCargoPage() {
    const int32_t x = kPageX + 10;
    addPageLabel(0, x, kPageY + 4, 360, getText(510));
    // Two settings a column: a list's scroll bar is as long as its pictures, so each list is as tall
    // as its bar (four lists stacked one under the other ran their bars past the window).
    for (int32_t r = 0; r < kSlots; ++r) {
        // Slots fill a two by two grid: slot 1 is to the right of slot 0, and slot 3 is both to
        // the right and 190 pixels lower.
        const int32_t cx = x + 190 * (r % 2), y = kPageY + 24 + 190 * (r / 2), cw = 184;
        addPageLabel(0, cx, y, cw, getText(511 + r));
        // The two mode boxes of a slot share radio group 10 + r, so choosing a mode in one slot
        // leaves the other slots' boxes alone.
        addPageCheckBox(uint16_t(kModeOne + r), cx, y + 18, 120, getText(515), false, uint32_t(10 + r));
        addPageField(uint16_t(kFactor + r), cx + 130, y + 18, 40, " ", 3);
        addPageCheckBox(uint16_t(kModeZero + r), cx, y + 38, 120, getText(516), false, uint32_t(10 + r));
        addPageList(uint16_t(kFirstCargo + r), cx, y + 58, cw, 132, 14);
        // This extra first row means no cargo. It pushes the cargo rows down by one, which
        // refreshCargoSlots allows for when it selects.
        window()->sendEvent(CMD_ADD_ROW, kFirstCargo + r, reinterpret_cast<uintptr_t>(getText(188)),
                            kNoCargoChoice);
        // The second list occupies the same rectangle as the first; refreshCargoSlots shows
        // whichever one belongs to the slot's mode.
        addPageList(uint16_t(kSecondCargo + r), cx, y + 58, cw, 132, 14);
        for (int32_t c = 0; c < kCargoRows; ++c) {
            const char* name = getText(cargoNameText(c));
            const std::string first = formatMessage("%1 - %2", getText(2308), name);
            window()->sendEvent(CMD_ADD_ROW, kFirstCargo + r, reinterpret_cast<uintptr_t>(first.c_str()),
                                uintptr_t(c));
            const std::string second = formatMessage("%s - %s", getText(193), name);
            window()->sendEvent(CMD_ADD_ROW, kSecondCargo + r, reinterpret_cast<uintptr_t>(second.c_str()),
                                uintptr_t(c));
        }
    }
    // Ticks the modes, fills the factors and hides the unused lists, none of which is settled
    // while the controls are being made.
    refreshCargoSlots();
}

// ---- page 12 ----

void targetMoved(ScrollBarControl*, int32_t position) {
    g_gameState.banditTarget = std::clamp(position, 0, 400);
    setPageText(kTargetValue, std::to_string(g_gameState.banditTarget).c_str());
}

void drawRewardsPage() {
    const int32_t x = kPageX + 10;
    addPageLabel(0, x, kPageY + 4, 300, getText(2299));
    const int32_t target = g_gameState.banditTarget;
    // The slider is clamped to its 401 positions, while the label beside it shows the stored
    // number itself.
    addSlider(kTargetSlider, x, kPageY + 24, 401, std::clamp(target, 0, 400), targetMoved);
    addPageLabel(kTargetValue, x + 300, kPageY + 24, 60, std::to_string(g_gameState.banditTarget).c_str());
    addPageLabel(0, x, kPageY + 60, 360, getText(2300));
    // The name column's heading is the roster's "Name" (text 227); text 2302 says the same word.
    addPageLabel(0, x + 40, kPageY + 84, 200, getText(227));
    addPageLabel(0, x + 260, kPageY + 84, 100, getText(2303));
    for (int32_t i = 0; i < kRewardRows; ++i) {
        const RewardRow& row = g_gameState.rewards[i];
        const int32_t y = kPageY + 108 + 28 * i;
        addPageLabel(0, x, y, 36, formatMessage(getText(2301), std::to_string(i + 1).c_str()).c_str());
        // Each entry in a box of its own: an empty one still shows where to click and type.
        addPageFieldBox(x + 40, y, 200, 18);
        addPageFieldBox(x + 260, y, 60, 18);
        // The length is limited to 20 bytes, so a name that fills them without a closing zero is
        // not read past.
        addPageField(uint16_t(kRewardName + i), x + 40, y, 200,
                     std::string(row.name, strnlen(row.name, 20)).c_str(), 20);
        // A negative year is treated as 0, which yearText shows as an empty field.
        const int32_t year = row.firstYear;
        addPageField(uint16_t(kRewardYear + i), x + 260, y, 60, yearText(uint32_t(std::max(year, 0))), 4);
    }
    addPageLabel(0, x, kPageY + 230, 360, getText(2304));
}

void rewardNameTyped(int32_t i) {
    RewardRow& row = g_gameState.rewards[i];
    // Clearing first means a shorter name leaves no tail of the longer one it replaces.
    std::memset(row.name, 0, sizeof row.name);
    copyStringN(row.name, pageFieldText(uint32_t(kRewardName + i)), 20);
    // The yearly pass offers only rewards with a name of two characters or more.
    if (std::strlen(row.name) >= 2)
        row.flags |= 2;
    else
        row.flags &= uint8_t(~2);
}

void rewardYearTyped(int32_t i) {
    int32_t year = 0;
    // Text that is not a number counts as 0, meaning no year.
    if (!parseInteger(pageFieldText(uint32_t(kRewardYear + i)), &year)) year = 0;
    // Years below 1800 become 0 and later ones stop at 2100: 1799 gives 0, 2150 gives 2100. The
    // result fits the 16-bit field it is stored in.
    year = year < 1800 ? 0 : std::min(year, 2100);
    g_gameState.rewards[i].firstYear = int16_t(year);
    // Writes the year back as stored, so the field shows the correction, or nothing for 0.
    setPageText(uint32_t(kRewardYear + i), yearText(uint32_t(year)));
}

// ---- pages 13 and 14 ----

void drawChoicesPage() {
    const int32_t x = kPageX + 10;
    addPageLabel(0, x, kPageY + 4, 360, getText(2879));
    // The order must match the texts of the three rows and the order in which
    // handleScenarioPageControl stores them.
    const uint8_t values[3] = {block().computerExpansionSetting, block().computerFinanceSetting,
                               block().timeoutSetting};
    for (int32_t row = 0; row < 3; ++row) {
        const int32_t y = kPageY + 30 + 60 * row;
        addPageLabel(0, x, y, 360, getText(2880 + row));
        // The time-out's choices name their times: its lowest setting waits longest.
        for (int32_t c = 0; c < 3; ++c)
            addPageCheckBox(uint16_t(kChoices + 10 * row + c), x + 120 * c, y + 20, 110,
                            getText(row == 2 ? kTimeoutWords + c : 2883 + c), values[row] == c,
                            uint32_t(20 + row));
    }
    addPageLabel(0, x, kPageY + 210, 360, getText(2889));
    // Group 23 follows the groups 20 to 22 of the rows above, so these choices exclude one another
    // without touching those.
    for (int32_t c = 0; c < 3; ++c)
        addPageCheckBox(uint16_t(kFourthChoice + c), x + 120 * c, kPageY + 230, 110, getText(2886 + c),
                        block().factorSetting == c, 23);
    addPageLabel(0, x, kPageY + 260, 360, getText(2890));
}

void drawThreeWayPage() {
    const int32_t x = kPageX + 10;
    addPageLabel(0, x, kPageY + 4, 360, getText(3407));
    const ScenarioBlock& b = block();
    addPageLabel(0, x, kPageY + 30, 360, getText(3408));
    // This setting is stored in reverse: the first box stands for 2, the last for 0. The handler
    // applies the same reversal.
    for (int32_t c = 0; c < 3; ++c)
        addPageCheckBox(uint16_t(kTrackPrice + c), x + 120 * c, kPageY + 50, 110, getText(3404 + c),
                        b.trackPriceChoice == 2 - c, 30);
    addPageLabel(0, x, kPageY + 90, 360, getText(3409));
    // Unlike the row above, the stored value here is the box's own position, 0 to 2.
    for (int32_t c = 0; c < 3; ++c)
        addPageCheckBox(uint16_t(kLastChoice + c), x + 120 * c, kPageY + 110, 110, getText(3404 + c),
                        b.choice35190 == c, 31);
}

// The range excludes first + count, so a run of 3 from 33584 accepts 33584 to 33586.
bool inRange(uint32_t id, uint32_t first, int32_t count) {
    return id >= first && id < first + uint32_t(count);
}

// The preset buttons overwrite the whole list, including rows the user ticked by hand, and then
// refresh the boxes and the count.
bool released(uint32_t id) {
    if (inRange(id, kEnginePresets, 3)) {
        // The button's position, 0 to 2, selects which of an engine's region flags decides whether
        // it is enabled.
        for (int32_t e = 0; e < kEngineTypes; ++e)
            g_gameState.engineEnabled[e] =
                kEngineTypeRows[size_t(e)].regionFlags[id - kEnginePresets] ? 1 : 0;
        refillRows(*rowListOf(7));
        return true;
    }
    if (inRange(id, kProfileGroups, 3)) {
        // Starts at 1 because profile 0 has no row, so its byte is left untouched.
        for (int32_t p = 1; p < kChairmanProfileRows; ++p)
            block().profileAllowed[p] = kChairmanProfiles[p].group == id - kProfileGroups ? 1 : 0;
        refillRows(*rowListOf(4));
        return true;
    }
    return false;
}

} // namespace

// Compound growth over 30 steps: 100 percent at 0.05 gives about 432, and at -0.05 about 21.
double projectedBaseLevel(uint32_t basePercent, float growth) {
    return std::pow(1.0 + double(growth), 30.0) * double(basePercent);
}

// Reads the stored flags rather than the boxes, so it does not depend on the list being drawn. A
// page without a list gives 0.
int32_t tickedRows(int32_t page) {
    const RowList* l = rowListOf(page);
    if (!l) return 0;
    int32_t n = 0;
    for (int32_t r = 0; r < l->rows; ++r)
        n += rowTicked(page, r);
    return n;
}

void removeScenarioPageRows() {
    if (window()) window()->removeControls(kFirstRowId, kLastRowId, nullptr);
}

// Puts the four slots in order before showing them, so it can follow any change to a slot and also
// works with no window open. The controls are then set from the corrected values.
void refreshCargoSlots() {
    for (int32_t r = 0; r < kSlots; ++r) {
        CargoSettingSlot& s = slot(r);
        s.byte17 = kNoCargoChoice;
        std::memset(s.cleared, 0, sizeof s.cleared);
        // Any mode other than 1 is handled as mode zero.
        const bool one = s.mode == 1;
        if (one) {
            // The negated test also catches a factor that is not a number, which fails every
            // comparison and would slip past a plain less-than.
            if (!(s.factor >= 1.0f)) s.factor = 1.0f;
            if (s.factor >= 7.0f) s.factor = 7.0f;
            s.modeZero = 0;
        } else {
            // Outside mode one the factor goes back to 1, so a factor typed earlier does not
            // return when the mode is switched back.
            s.factor = 1.0f;
            s.modeZero = 1;
        }
        // The slot's values are already corrected at this point; what follows concerns the
        // controls alone.
        if (!window()) continue;
        tickPageBox(uint32_t(kModeOne + r), one);
        tickPageBox(uint32_t(kModeZero + r), !one);
        // The factor field appears only in mode one and once a cargo is chosen.
        const bool firstShown = one && s.firstCargo != kNoCargoChoice;
        showPageControl(uint32_t(kFirstCargo + r), one);
        showPageControl(uint32_t(kFactor + r), firstShown);
        showPageControl(uint32_t(kSecondCargo + r), !one);
        // Row 0 is the no-cargo entry, so cargo 5 is row 6.
        window()->sendEvent(CMD_SELECT, kFirstCargo + r,
                            s.firstCargo == kNoCargoChoice ? 0 : uintptr_t(s.firstCargo) + 1, 0);
        // This list has no such extra entry: cargo 5 is row 5, and a slot without a cargo selects
        // row 0.
        window()->sendEvent(CMD_SELECT, kSecondCargo + r,
                            s.secondCargo == kNoCargoChoice ? 0 : uintptr_t(s.secondCargo), 0);
        // Shows the factor as kept, so a typed 9 comes back as 7.
        setPageText(uint32_t(kFactor + r), std::to_string(int32_t(s.factor)).c_str());
    }
}

void drawScenarioPage(int32_t page) {
    if (const RowList* l = rowListOf(page)) {
        const int32_t x = kPageX + 10;
        if (page == 4 || page == 7) {
            // Three preset buttons, each with its label under it, then the heading and the hint.
            const bool engines = page == 7;
            for (int32_t i = 0; i < 3; ++i) {
                // Button captions are every second text, 489, 491 and 493. The engine labels take
                // the numbers between them, while the profile labels use a run of their own from
                // 2848.
                addPageButton(uint16_t((engines ? kEnginePresets : kProfileGroups) + i), x + 125 * i,
                              kPageY + 4, getText(489 + 2 * i));
                addPageLabel(0, x + 125 * i, kPageY + 30, 120, getText(engines ? 490 + 2 * i : 2848 + i));
            }
            addPageLabel(0, x, kPageY + 50, 360, getText(engines ? 488 : 2306));
            addPageLabel(0, x, kPageY + 68, 360, getText(engines ? 495 : 2307));
        } else {
            addPageLabel(0, x, kPageY + 4, 360, getText(page == 5 ? 496 : 486));
            addPageLabel(0, x, kPageY + 24, 360, getText(page == 5 ? 497 : 487));
        }
        // The preset pages need 88 pixels above their rows for the buttons and labels; the others
        // need 48 for two lines.
        return drawRowList(*l, page == 4 || page == 7 ? 88 : 48);
    }
    switch (page) {
    case 6:
        return drawBasePage();
    case 8:
        return drawKindsPage();
    case 10:
        return drawSwitchesPage();
    case 11:
        return drawCargoPage();
    case 12:
        return drawRewardsPage();
    case 13:
        return drawChoicesPage();
    case 14:
        return drawThreeWayPage();
    default:
        return;
    }
}

// Returns false for an id it does not know, so the caller can report the event as unhandled. The
// ranges tested here must agree with the ids given out by the drawing functions.
bool handleScenarioPageControl(UiEvent* ev) {
    const uint32_t id = uint32_t(ev->p1);
    // The preset buttons report a release, while the boxes, fields and lists report an activation.
    if (ev->type == EV_CONTROL_RELEASED) return released(id);
    if (ev->type != EV_CONTROL_ACTIVATED || !scenarioSettings().editedBlock) return false;
    ScenarioBlock& b = block();
    // For these rows p2 is the box's new state. Ticking a manager on page 5 gives true != true and
    // stores 0, the same reversal as in rowTicked.
    for (const RowList& l : kRowLists)
        if (inRange(id, l.firstId, l.rows)) {
            *rowFlag(l.page, int32_t(id - l.firstId)) = (ev->p2 != 0) != (l.page == kWithheldRowsPage);
            showRowCount(l);
            return true;
        }
    for (const Switch& s : kSwitches)
        if (s.id == id) {
            // Flips the stored byte instead of reading the box's state; any nonzero value counts
            // as on and becomes 0.
            switchByte(s) = switchByte(s) ? 0 : 1;
            return true;
        }
    if (id == kKindEnabled) {
        uint8_t& disabled = b.regions[scenarioSettings().selectedIndustryKind].disabled;
        disabled = disabled ? 0 : 1;
        // The row's disabled mark is part of its text, so the list has to be rebuilt.
        refillKinds();
        return true;
    }
    if (inRange(id, kModeOne, kSlots) || inRange(id, kModeZero, kSlots) || inRange(id, kFactor, kSlots) ||
        inRange(id, kFirstCargo, kSlots) || inRange(id, kSecondCargo, kSlots)) {
        const int32_t r = int32_t((id - kModeOne) % 4);
        // Tests the run starts from the highest down and subtracts the first one the id reaches:
        // 33652 is past kFirstCargo but below kSecondCargo, so it is slot 2.
        CargoSettingSlot& s = slot(int32_t(id >= kSecondCargo  ? id - kSecondCargo
                                           : id >= kFirstCargo ? id - kFirstCargo
                                           : id >= kFactor     ? id - kFactor
                                           : id >= kModeZero   ? id - kModeZero
                                                               : id - kModeOne));
        (void)r;
        if (id < kModeOne + kSlots) {
            s.mode = 1;
            // Mode one does not use the second cargo, so it is dropped.
            s.secondCargo = kNoCargoChoice;
        } else if (id < kModeZero + kSlots) {
            s.mode = 0;
            // Mode zero needs a cargo: one chosen earlier is kept, otherwise the slot starts with
            // 7.
            if (s.secondCargo == kNoCargoChoice) s.secondCargo = 7;
        } else if (id < kFactor + kSlots) {
            int32_t factor = 0;
            // Text that is not a number leaves the factor as it was; refreshCargoSlots below
            // limits the range and rewrites the field.
            if (parseInteger(pageFieldText(id), &factor)) s.factor = float(factor);
        } else if (id < kFirstCargo + kSlots) {
            s.firstCargo = uint8_t(ev->p3); // the row's data: the rows need not follow the cargo numbers
        } else {
            s.secondCargo = uint8_t(ev->p3);
        }
        refreshCargoSlots();
        return true;
    }
    if (id == kDayCount) {
        int32_t days = 0;
        if (!parseInteger(pageFieldText(id), &days)) days = 0;
        // Keeps the count between 0 and 364: -5 becomes 0 and 400 becomes 364. The field is then
        // rewritten with the stored count.
        b.dayCount = uint32_t(std::clamp(days, 0, 364));
        setPageText(id, yearText(b.dayCount));
        return true;
    }
    if (inRange(id, kRewardName, kRewardRows)) {
        rewardNameTyped(int32_t(id - kRewardName));
        return true;
    }
    if (inRange(id, kRewardYear, kRewardRows)) {
        rewardYearTyped(int32_t(id - kRewardYear));
        return true;
    }
    for (int32_t row = 0; row < 3; ++row)
        if (inRange(id, uint32_t(kChoices + 10 * row), 3)) {
            // Writes by position, so the three settings must lie next to each other in
            // ScenarioBlock in the order of the page's rows. Id 33773 is row 2, and (33773 -
            // 33752) % 10 stores choice 1.
            reinterpret_cast<uint8_t*>(&b)[offsetof(ScenarioBlock, computerExpansionSetting) + size_t(row)] =
                uint8_t((id - kChoices) % 10);
            return true;
        }
    if (inRange(id, kFourthChoice, 3)) {
        b.factorSetting = uint8_t(id - kFourthChoice);
        return true;
    }
    if (inRange(id, kTrackPrice, 3)) {
        // Reverses the order to match drawThreeWayPage: id 33788 stores 2 and 33790 stores 0.
        b.trackPriceChoice = uint8_t(kTrackPrice + 2 - id);
        return true;
    }
    if (inRange(id, kLastChoice, 3)) {
        b.choice35190 = uint8_t(id - kLastChoice);
        return true;
    }
    return false;
}
