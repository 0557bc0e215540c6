/*
 * Edits one city record through a modal window whose controls write straight into the record, so
 * Cancel works by copying the backup back over it. runCitySettingsWindow opens the window, runs
 * the modal loop with handleCitySettingsControl as its filter and then closes it. The list
 * callbacks and the handler share g_cityWindow, which serves one window at a time, and most
 * helpers need its city and window to be set. A page is built anew at each switch:
 * showCitySettingsPage removes the old controls and draws the name page or the weights page from
 * the record. The name is the exception to direct writing, being stored when its field is
 * activated or on OK.
 */
#include "editor/city_settings.h"

#include "detail_windows/dialog_controls.h"
#include "editor/city_window_ids.h"
#include "editor/territory_settings.h"
#include "editor/undo_redo.h"
#include "engine/format.h"
#include "engine/input_queue.h"
#include "engine/language.h"
#include "engine/text_utils.h"
#include "mapview/build_panels.h"
#include "mapview/map_tools.h"
#include "mapview/view_screen_hooks.h"
#include "railway/building_types.h"
#include "railway/railway_records.h"
#include "screens/message_box.h"
#include "screens/message_box_ids.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/list_box.h"
#include "ui/screen_update.h"
#include "ui/scroll_bar.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/message_windows.h"
#include "world/records/blocks.h"
#include "world/records/railway.h"
#include "world/tables/fixed_tables.h"
#include "world/world.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// The backup is copied both ways with sizeof(City), so a change in the record's size must stop the
// build until the array in the header is changed with it.
static_assert(sizeof(City) == sizeof(CitySettingsState::backup));

namespace {

constexpr int32_t kNameLength = 21; // and its end in the 22-byte field
constexpr int32_t kKinds = 53, kLastCountedKind = 52, kMaxWeight = 200;
constexpr int32_t kAlternativeCargoKind = 18;
constexpr int32_t kLookAhead = 30; // years
// The ids from 33101 up lie in the range a page switch clears. The weight rows reach exactly to
// its end: kind 52 has its text at 33200 + 4 * 52 = 33408 and its slider at 33409, so a further
// kind needs a wider range.
enum : uint16_t {
    kNameField = 33103,
    kSizeList = 33105,
    kKindList = 33111,
    kChoiceList = 33117,
    kStyleList = 33123,
    kStyleLabel = 33128,
    kKindYear = 3409, // the selected kind's first year, a page-1 control with an id of the frame's range
    kKindPicture = 33130,
    kWeightList = 33132,
    kAllZero = 33138,
    kAllHundred = 33139,
    kCopyWeights = 33140,
    kSummary = 33141,
    kFirstLabel = 33150,
    kLastLabel = 33199,
    kFirstWeightText = 33200, // + 4k; the slider is the next id
};
// The same origin and width as kCityPageArea in the window's layout. The page controls are placed
// in window coordinates from here, so moving the area means changing both.
constexpr int32_t kPageX = 309, kPageY = 44, kPageW = 389;
// The selected kind's first year is said to be one (a text of our own): alone, the number read as
// nothing in particular.
constexpr int kFirstYearText = 3395;
// Row 4 of the style list stands for style 5; 4 is never stored.
constexpr int32_t kStyleRows = 5, kStyleOfLastRow = 5;

// filling is a count and not a flag, so that one fill inside another does not lift the guard
// early; every raise needs its matching drop.
struct CityWindowState {
    CitySettingsState settings;
    uint16_t nextLabel = kFirstLabel;
    // Raised while a page fills its lists: their selection callbacks then write nothing back.
    int32_t filling = 0;
};
CityWindowState g_cityWindow;

Window* window() {
    return g_cityWindow.settings.window;
}
// There is no check for null here: callers must run between beginCitySettings and endCitySettings.
City& city() {
    return *g_cityWindow.settings.city;
}
// With no window open the command is dropped.
void send(uint32_t command, uintptr_t id, uintptr_t p2 = 0, uintptr_t p3 = 0) {
    if (window()) window()->sendEvent(command, id, p2, p3);
}
void setText(uint32_t id, const std::string& text) {
    send(CMD_SET_TEXT, id, reinterpret_cast<uintptr_t>(text.empty() ? " " : text.c_str()));
}
std::string number(int64_t v) {
    return std::to_string(v);
}

// An id of 0 takes the next automatic one, 33150 to 33198 in turn; all labels after that share
// 33199. A label that must be addressed later needs an id of its own.
void addLabel(int32_t x, int32_t y, int32_t width, const char* text, uint16_t id = 0) {
    if (!id) id = g_cityWindow.nextLabel < kLastLabel ? g_cityWindow.nextLabel++ : uint16_t(kLastLabel);
    addDialogText(window(), id, x, y, width, 16, text, kDarkPageInk);
}

// A list of the given row texts with the row shown selected, its choice handed to chosen.
void addChoiceList(uint16_t id, int32_t x, int32_t y, int32_t width, std::initializer_list<int32_t> texts,
                   int32_t row, ListRowFn chosen) {
    // Eighteen pixels a row and 4 for the frame: five rows make 94. The callback is set before the
    // first selection, so the guard is what keeps the drawing of a page from writing to the city.
    // A stored value outside the rows shows as the nearest row and stays as it is in the record
    // until the user picks another.
    addDialogList(window(), id, x, y, width, int32_t(texts.size()) * 18 + 4, 16);
    ++g_cityWindow.filling;
    for (int32_t t : texts)
        send(CMD_ADD_ROW, id, reinterpret_cast<uintptr_t>(getText(t)), 0);
    send(CMD_SET_SELECTION_CALLBACK, id, reinterpret_cast<uintptr_t>(chosen));
    send(CMD_SELECT, id, uintptr_t(std::clamp(row, 0, int32_t(texts.size()) - 1)));
    --g_cityWindow.filling;
}

// ---- page 0 ----

void sizeChosen(int32_t row, int32_t) {
    // Rows 0 to 8 store -2 to 6, and drawNamePage adds the 2 back to find the row.
    if (!g_cityWindow.filling && row >= 0) city().growthClass = int8_t(row - 2);
}
void choiceChosen(int32_t row, int32_t) {
    if (!g_cityWindow.filling && row >= 0) city().size = uint8_t(row);
}
void styleChosen(int32_t row, int32_t) {
    if (!g_cityWindow.filling && row >= 0)
        city().artStyle = uint8_t(row == kStyleRows - 1 ? kStyleOfLastRow : row);
}
// The kind list is one of the controls its change takes away: the change comes back as its event.
void kindChosen(int32_t row, int32_t) {
    // Row and kind are the same number, 0 to 2. Picking the kind already set queues nothing, so
    // the page is not rebuilt for no change.
    if (g_cityWindow.filling || row < 0 || row == city().kind) return;
    UiEvent e{};
    e.type = EV_CONTROL_ACTIVATED;
    e.p1 = kKindList;
    e.p2 = uint32_t(row);
    pushInputEvent(e);
}

// The kind decides the lower lists: kind 0 gets the choice list alone, kind 1 the size and style
// lists side by side, kind 2 the style list alone. The name is read with a length limit, so a
// field filled without a terminator is not overrun.
void drawNamePage() {
    const City& c = city();
    const int32_t x = kPageX + 10, w = kPageW - 20;
    addLabel(x, kPageY + 4, w, getText(147));
    addLabel(x, kPageY + 28, w, getText(459));
    addDialogField(window(), kNameField, x, kPageY + 46, w, 18,
                   std::string(c.name, strnlen(c.name, kNameLength)).c_str(), kNameLength, kDarkPageInk);
    addLabel(x, kPageY + 76, w, getText(460));
    addChoiceList(kKindList, x, kPageY + 94, 200, {1146, 1147, 1148}, c.kind, kindChosen);
    // The size list and the second list stand side by side, so both fit the page.
    const int32_t y = kPageY + 160, column = (w - 10) / 2;
    int32_t second = x;
    if (c.kind == 1) {
        addLabel(x, y, column, getText(461));
        addChoiceList(kSizeList, x, y + 18, column, {1130, 1131, 1132, 1133, 1134, 3040, 3041, 3042, 3043},
                      c.growthClass + 2, sizeChosen);
        second = x + column + 10;
    }
    if (c.kind == 0) {
        addLabel(second, y, column, getText(545));
        addChoiceList(kChoiceList, second, y + 18, column, {1152, 1153, 1154, 1155, 1156}, c.size,
                      choiceChosen);
    } else {
        addLabel(second, y, column, getText(462), kStyleLabel);
        const int32_t row = c.artStyle == kStyleOfLastRow ? kStyleRows - 1 : c.artStyle;
        addChoiceList(kStyleList, second, y + 18, column, {1160, 1161, 1162, 1163, 1165}, row, styleChosen);
    }
}

// ---- page 1 ----

std::string weightText(int32_t kind) {
    // Weights are stored in hundredths, so 100 is passed on as 1.0 and the maximum of 200 as 2.0.
    std::string percent;
    formatNumber(percent, 4, city().kindWeights[kind] * 0.01, 16, false);
    return formatMessage("{[HJL]%s}{[HJR]%s}", getText(buildingKindNameText(kind)), percent.c_str());
}

// Counts the kinds at the scenario's start and 30 years on, for instance 1900 and 1930. The counts
// depend on the weights, so whatever changes a weight has to call this again.
void showSummary() {
    const int32_t start = int32_t(g_scenario.startYear);
    setText(kSummary,
            formatMessage(getText(2316), number(start).c_str(),
                          number(cityKindsAvailable(city(), g_scenario, start)).c_str(),
                          number(start + kLookAhead).c_str(),
                          number(cityKindsAvailable(city(), g_scenario, start + kLookAhead)).c_str()));
}

void drawKindPicture(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                     int32_t) {
    drawBuildingKindPicture(g_cityWindow.settings.selectedKind, x, y, w, h);
}

void showSelectedKind() {
    const int32_t kind = g_cityWindow.settings.selectedKind;
    setText(kKindYear,
            formatMessage(getText(kFirstYearText), number(kBuildingKinds[size_t(kind)].firstYear).c_str()));
    // The picture is painted by drawKindPicture from selectedKind, so no command tells it of a new
    // kind and it must be marked for repainting.
    if (Control* picture = window()->findControl(kKindPicture)) picture->invalidate();
}

void weightMoved(ScrollBarControl* bar, int32_t position) {
    // Undoes the id rule of the rows: slider 33221 gives (33221 - 33200 - 1) / 4 = 5, the kind
    // whose text is 33220.
    const int32_t kind = (bar->rec.id - kFirstWeightText - 1) / 4;
    if (kind < 0 || kind >= kKinds) return;
    city().kindWeights[kind] = uint16_t(std::clamp(position, 0, kMaxWeight));
    setText(uint32_t(kFirstWeightText + 4 * kind), weightText(kind));
    // The rows were added in order of kind, so the kind serves as the row number. Moving a slider
    // thus also selects its row.
    send(CMD_SELECT, kWeightList, uintptr_t(kind));
    showSummary();
}

// A shown row of the weight list gets its text and its slider; a row scrolled away loses them. The
// text stands above the slider, as wide as it: side by side the two run past the page.
void weightRowShown(ListBoxControl*, int32_t, int32_t kind, int32_t x, int32_t y, int32_t, int32_t) {
    if (kind < 0 || kind >= kKinds) return;
    const auto text = uint16_t(kFirstWeightText + 4 * kind);
    // The slider gets 201 positions, for the weights 0 to 200.
    const ScrollBarControl* bar =
        addDialogSlider(window(), uint16_t(text + 1), x + 2, y + 19, kMaxWeight + 1);
    addDialogText(window(), text, x + 2, y + 1, bar->rec.width, 16, weightText(kind).c_str(), kDarkPageInk);
    // The position is set before the callback is attached: the other way round, a row merely
    // scrolled into view could run weightMoved and take the selection.
    send(CMD_SELECT, text + 1, city().kindWeights[kind]);
    send(CMD_SET_POSITION_CALLBACK, text + 1, reinterpret_cast<uintptr_t>(&weightMoved));
}
// Removes exactly the pair that weightRowShown added, for kind 3 the ids 33212 and 33213. The two
// must agree on the ids, or a row that comes back would meet its old controls.
void weightRowGone(ListBoxControl*, int32_t, int32_t kind) {
    if (window() && kind >= 0 && kind < kKinds)
        window()->removeControls(uint32_t(kFirstWeightText + 4 * kind),
                                 uint32_t(kFirstWeightText + 4 * kind + 1), nullptr);
}
void weightKindChosen(int32_t row, int32_t) {
    if (row < 0 || row >= kKinds) return;
    // The choice outlasts a switch of page, and drawWeightsPage selects it again.
    g_cityWindow.settings.selectedKind = row;
    showSelectedKind();
}

// For changes made to the record behind the sliders' backs: the rows are rebuilt so that the shown
// ones read their weights again. When the list is not on the page only the summary is set and the
// screen updated.
void redrawWeights() {
    if (auto* list = dynamic_cast<ListBoxControl*>(window() ? window()->findControl(kWeightList) : nullptr)) {
        ++g_refreshSuspended;
        list->rebuildRows();
        --g_refreshSuspended;
        window()->invalidate();
    }
    showSummary();
    updateScreen();
}

void drawWeightsPage() {
    const int32_t x = kPageX + 10, w = kPageW - 20;
    ListBoxControl* list = addDialogList(window(), kWeightList, x, kPageY + 4, w, kWeightListHeight,
                                         kWeightRowStep - 2, kWeightListImages);
    // The callbacks go in before the rows, so the first rebuild already finds them. The rows
    // themselves are empty strings carrying the kind as their value; weightRowShown supplies what
    // is seen. Only six of the 53 rows fit, so controls exist just for the rows in view.
    list->prepareCb = weightRowShown;
    list->releaseCb = weightRowGone;
    list->selectionCb = weightKindChosen;
    for (int32_t kind = 0; kind < kKinds; ++kind)
        send(CMD_ADD_ROW_QUIETLY, kWeightList, reinterpret_cast<uintptr_t>(""), uintptr_t(kind));
    list->rebuildRows();
    list->updateScrollBarState();
    // This id lies outside the page range, so showCitySettingsPage has to remove it by itself.
    addLabel(x, kPageY + 274, 80, " ", kKindYear);
    addDialogPicture(window(), kKindPicture, x + 90, kPageY + 272, w - 90, 74, nullptr, 0);
    send(CMD_SET_PAINT_CALLBACK, kKindPicture, reinterpret_cast<uintptr_t>(&drawKindPicture));
    addDialogButton(window(), kAllZero, x, kPageY + 350, 0, 0, "buttons.imb", 0, 1);
    setText(kAllZero, "0%");
    addDialogButton(window(), kAllHundred, x + 120, kPageY + 350, 0, 0, "buttons.imb", 0, 1);
    setText(kAllHundred, "100%");
    addDialogButton(window(), kCopyWeights, x + 240, kPageY + 350, 0, 0, "buttons.imb", 0, 1);
    // Text 397 asks the question of the list that follows: too long for a button.
    setText(kCopyWeights, "COPY");
    addDialogText(window(), kSummary, x, kPageY + 378, w, 26, " ", kDarkPageInk);
    // These come last because they write to the list, the year, the picture and the summary, which
    // must exist by then.
    send(CMD_SELECT, kWeightList, uintptr_t(g_cityWindow.settings.selectedKind));
    showSelectedKind();
    showSummary();
}

// Sets kind 0 as well, though the summary does not count it.
void setAllWeights(uint16_t weight) {
    std::fill(std::begin(city().kindWeights), std::end(city().kindWeights), weight);
    redrawWeights();
}

// Offers every other city's weights, leaving out the one being edited. rows and ids grow together,
// so the chosen row number is also the index of the city's id. If there is no other city a message
// takes the place of the list.
void copyWeights() {
    std::vector<std::string> rows;
    std::vector<uint32_t> ids;
    for (uint32_t id = g_cityTable ? g_cityTable->firstId() : 0; id; id = g_cityTable->nextId(id)) {
        const City* other = getCity(id);
        if (other == g_cityWindow.settings.city) continue;
        rows.push_back(
            formatMessage("{[HJL]  %s:}{[HJR]%s  }", getText(other->kind == 1 ? 148 : 147),
                          std::string(other->name, strnlen(other->name, sizeof other->name)).c_str()));
        ids.push_back(id);
    }
    if (rows.empty()) return showMessageBox(getText(370), 0);
    // The pointers are taken only once rows is complete: adding a string may move the others, and
    // pointers taken earlier would then dangle.
    std::vector<const char*> items;
    for (const std::string& r : rows)
        items.push_back(r.c_str());
    int32_t chosen = -1;
    const int32_t answer =
        askListChoice(getText(397), kBoxOkCancel, int32_t(items.size()), items.data(), -1, &chosen, true);
    // OK with no row chosen copies nothing; so does a city gone while the list was open.
    if (answer != kBoxFirstButton || chosen < 0 || chosen >= int32_t(ids.size()) ||
        !isLiveRecord(g_cityTable, ids[size_t(chosen)]))
        return;
    std::memcpy(city().kindWeights, getCity(ids[size_t(chosen)])->kindWeights, sizeof city().kindWeights);
    redrawWeights();
}

// The value sent with each row is the page number that showCitySettingsPage receives. A city of
// kind 2 gets only page 0, in step with the check made there.
void fillPageList() {
    ++g_cityWindow.filling;
    send(CMD_CLEAR_ROWS, kCityPageList);
    send(CMD_ADD_ROW, kCityPageList, reinterpret_cast<uintptr_t>(getText(189)), 0);
    if (city().kind != 2) send(CMD_ADD_ROW, kCityPageList, reinterpret_cast<uintptr_t>(getText(190)), 1);
    --g_cityWindow.filling;
}

// The kind decides the pages and what page 0 shows.
void kindChanged(int32_t kind) {
    if (kind < 0 || kind > 2) return;
    city().kind = uint8_t(kind);
    fillPageList();
    // The old selection is forgotten before row 0 is selected again, and page 0 is then drawn by a
    // direct call, so the new kind's lists appear whether or not the selection led to a redraw.
    if (auto* list = dynamic_cast<ListBoxControl*>(window()->findControl(kCityPageList)))
        list->selectedRow = -1;
    ++g_refreshSuspended;
    send(CMD_SELECT, kCityPageList, 0);
    --g_refreshSuspended;
    showCitySettingsPage(0, 0);
}

// The field exists on page 0 only; without it the name stays as it is. The whole field is cleared
// first, so no tail of a longer old name remains in the record.
void storeName() {
    auto* field = dynamic_cast<TextControl*>(window()->findControl(kNameField));
    if (!field) return;
    std::memset(city().name, 0, sizeof city().name);
    copyStringN(city().name, field->text.c_str(), kNameLength);
}

uint32_t filter(UiEvent* ev) {
    return handleCitySettingsControl(ev);
}

} // namespace

CitySettingsState& citySettings() {
    return g_cityWindow.settings;
}

int32_t cityKindsAvailable(const City& c, const ScenarioBlock& scenario, int32_t year) {
    int32_t n = 0;
    // Kind 0 has a weight but is not counted. The regions array is indexed by building kind here.
    // The year is inclusive: a kind whose first year is 1930 counts in 1930 and not in 1929.
    for (int32_t k = 1; k <= kLastCountedKind; ++k) {
        if (scenario.regions[k].disabled || c.kindWeights[k] == 0) continue;
        if (k == kAlternativeCargoKind && !scenario.cargoSet) continue;
        if (kBuildingKinds[size_t(k)].firstYear <= year) ++n;
    }
    return n;
}

// Fails if a window is already open, the city is null or the layout cannot be loaded; the state is
// touched only after the load, so a failure leaves it alone. The backup must be taken before any
// control can write to the city, and the window stored before fillPageList, because send drops
// commands without one.
bool beginCitySettings(City* c) {
    if (g_cityWindow.settings.window || !c) return false;
    auto* w = new Window;
    if (!w->loadLayout(130, 98, kCitySettingsLayout)) {
        delete w;
        return false;
    }
    g_cityWindow.settings = CitySettingsState{};
    g_cityWindow.settings.city = c;
    std::memcpy(g_cityWindow.settings.backup, c, sizeof(City));
    g_cityWindow.settings.window = w;
    fillPageList();
    send(CMD_SET_SELECTION_CALLBACK, kCityPageList, reinterpret_cast<uintptr_t>(&showCitySettingsPage));
    ++g_refreshSuspended;
    send(CMD_SELECT, kCityPageList, 0);
    // page is still -1 if the selection above did not draw, and page 0 is then drawn directly.
    if (g_cityWindow.settings.page < 0) showCitySettingsPage(0, 0);
    --g_refreshSuspended;
    send(CMD_SET_PAINT_CALLBACK, kCityPageArea, 0);
    return true;
}

// The window is closed and its images freed before it is deleted, and the state is cleared last.
// Without a window only the state is cleared, so a second call does no harm.
void endCitySettings() {
    if (Window* w = g_cityWindow.settings.window) {
        closeWindow(w);
        w->freeImages();
        delete w;
    }
    g_cityWindow.settings = CitySettingsState{};
}

// A window that could not be opened counts as not cancelled, so the result is true there too. The
// state must be ended on every path that began it.
bool runCitySettingsWindow(City* c) {
    if (!mapEditingToolsUsable() || !beginCitySettings(c)) return true;
    const uint32_t result = runModalWindow(g_cityWindow.settings.window, filter, 0, 0, false, 0);
    endCitySettings();
    return result != kCityCancel;
}

// The row is ignored; the page comes from the row's value. Calls with no window, an unknown page
// or the weights page of a kind 2 city change nothing.
void showCitySettingsPage(int32_t, int32_t page) {
    Window* w = window();
    if (!w || page < 0 || page > 1 || (page == 1 && city().kind == 2)) return;
    ++g_refreshSuspended;
    // The weight rows' texts and sliders lie past the page's own ids: they go with it.
    w->removeControls(kFirstCityPageControl, kLastCityPageControl, nullptr);
    w->removeControls(kKindYear, kKindYear, nullptr);
    // The old labels are gone, so their ids can be given out again; without this, repeated
    // switches would run into the shared last id.
    g_cityWindow.nextLabel = kFirstLabel;
    g_cityWindow.settings.page = page;
    if (page == 0)
        drawNamePage();
    else
        drawWeightsPage();
    --g_refreshSuspended;
    w->invalidate();
    updateScreen();
}

// Activation events carry the name and the queued change of kind, release events the buttons.
// Anything else returns 1 and is left to the window.
uint32_t handleCitySettingsControl(UiEvent* ev) {
    if (!g_cityWindow.settings.city) return 1;
    const uint32_t id = uint32_t(ev->p1);
    if (ev->type == EV_CONTROL_ACTIVATED) {
        switch (id) {
        case kNameField:
            storeName();
            return 0;
        case kKindList:
            // Compared again because the event waited in the queue; a repeated one does not
            // rebuild the page.
            if (int32_t(ev->p2) != city().kind) kindChanged(int32_t(ev->p2));
            return 0;
        default:
            return 1;
        }
    }
    if (ev->type != EV_CONTROL_RELEASED) return 1;
    switch (id) {
    case kCityOk:
    case kCityCancel:
        // Cancel restores the whole record, with every edit made on either page. OK has only the
        // name left to store, and only when page 0 with its field is showing.
        if (id == kCityCancel)
            std::memcpy(g_cityWindow.settings.city, g_cityWindow.settings.backup, sizeof(City));
        else if (g_cityWindow.settings.page == 0)
            storeName();
        // The event is rewritten in place to end the modal loop with the button's id, which
        // runCitySettingsWindow compares with kCityCancel.
        ev->type = EV_END_MODAL;
        ev->p1 = id;
        return 0;
    case kAllZero:
        setAllWeights(0);
        return 0;
    case kAllHundred:
        setAllWeights(100);
        return 0;
    case kCopyWeights:
        copyWeights();
        return 0;
    default:
        return 1;
    }
}

// The hooks hand over base records, and the static casts do no check: whoever calls them must pass
// a real City or Territory. The undo hook is set here as well.
void installEditorWindowHooks() {
    g_worldScreenHooks.openCitySettingsDialog = [](CityRecord* city) {
        return runCitySettingsWindow(static_cast<City*>(city));
    };
    g_worldScreenHooks.openTerritorySettings = [](TerritoryRecord* territory) {
        return runTerritorySettingsBox(static_cast<Territory*>(territory));
    };
    g_viewScreenHooks.saveUndoPoint = saveUndoPoint;
}

// Empties the same three hooks that installEditorWindowHooks sets; a hook added there needs its
// line here.
void removeEditorWindowHooks() {
    g_worldScreenHooks.openCitySettingsDialog = nullptr;
    g_worldScreenHooks.openTerritorySettings = nullptr;
    g_viewScreenHooks.saveUndoPoint = nullptr;
}

// The toolkit's reset forgets the window: it is dropped, not closed.
void resetCitySettingsState() {
    g_cityWindow = CityWindowState{};
}
