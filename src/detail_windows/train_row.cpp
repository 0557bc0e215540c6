/*
 * Places, removes and paints one train's row, for the train list and the train detail screen
 * alike. The row has two halves: buildTrainRow adds the controls (car pictures, delete, replace
 * and year buttons) as children of an owner control, while drawTrainRow paints the status icons,
 * information lines and figures. Both depend on g_trainRow, whose year offset chooses the years
 * painted and whose row number tells which row holds the year buttons. scrollTrainStatistics
 * changes the offset, asks for a redraw and then shows or hides those buttons.
 */
#include "detail_windows/train_row.h"
#include "detail_windows/train_route.h"

#include <algorithm>
#include <string>

#include "detail_windows/station_cargo_box.h"
#include "detail_windows/train_windows_ids.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/language.h"
#include "railway/cargo_types.h"
#include "railway/railway_records.h"
#include "railway/train_commands.h"
#include "railway/train_statistics.h"
#include "screens/row_drawing.h"
#include "screens/screen_switch.h"
#include "screens/side_list.h"
#include "ui/button.h"
#include "ui/control_commands.h"
#include "ui/control_record.h"
#include "ui/picture.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/rolling_stock.h"
#include "world/world.h"
#include "world/world_tables.h"

// One offset serves all rows, so a single pair of year buttons moves the figures of the whole
// list.
TrainRowState g_trainRow;

namespace {

constexpr const char* kUnitPictures = "side15_1.imb";
constexpr const char* kRowPictures = "trainlst.imb";
constexpr const char* kRowButtons = "trndbut.imb";
constexpr int32_t kEndPicture = 6;
// The four figures' labels are consecutive texts, 984 to 987, in the order of statistic indexes 0
// to 3.
constexpr int kTotalText = 1, kLifetimeText = 54, kSumText = 139, kFirstFigureText = 984;
constexpr int kDeleteText = 427, kReplaceText = 429, kTowardsNowText = 431, kFurtherBackText = 432;
constexpr int32_t kYearNumberStyle = 7;
constexpr int32_t kFirstListRowTopLimit = 100;
// The label column's place in the row, and how many information lines stand level with its words.
constexpr int32_t kLabelColumnX = 303;
constexpr size_t kLinesBesideColumns = 3;
constexpr int kSmallFont = 1; // the 6-point face
// The light ink: every row stands on a dark board (the list's four backgrounds, the detail screen's
// backing of 780), on which the losses' warning colour reads too.
constexpr int32_t kRowInk = 0;

// Clears the remembered row too, so that buildTrainRow does not try to remove the pair a second
// time.
void removeYearButtons(Window* win, const Control* owner) {
    for (uint32_t id : {kYearTowardsNow, kYearFurtherBack})
        win->removeControls(id, 65520, owner);
    g_trainRow.yearButtonsRow = -1;
}

bool detailScreen() {
    return g_screenMode == kTrainDetailScreen;
}

// The row's controls are the owner's children, so they hide with it (the car panel hides the
// detail screen's row).
Control* ownerOf(uint32_t ownerControl) {
    return findControlInAnyWindow(ownerControl);
}

// A negative engineType marks a car, which is named after its cargo.
std::string unitName(const CarType& car) {
    return getText(car.engineType >= 0 ? engineNameText(car.engineType) : cargoNameText(car.cargo));
}

// The empty cargo car is marked (flag 4) unless the scenario locks the routes' loads.
uint32_t unitDrawFlags(const TrainUnit* unit, const CarType& car) {
    const bool cargoCar = car.cargo != kCargoNone && car.cargo != kCargoDining && car.cargo != kCargoCaboose;
    return cargoCar && unit->load == 0 && !routeLocked() ? 7 : 3;
}

void addPicture(Control* owner, uint16_t id, int32_t x, int32_t y, const char* set, int32_t image,
                uint32_t flags, const std::string* help) {
    PictureRecord p;
    p.common = commonRecord(kPictureControl, id, 3, x, y);
    p.common.parent = owner;
    p.common.options = kOptNoPress;
    p.common.imageSetName = set;
    p.common.helpText = help ? help->c_str() : nullptr;
    p.image = int16_t(image);
    p.drawFlags = flags;
    owner->window->addControl(new PictureControl(&p));
}

// The pressed picture must follow the normal one in the set: 10 is paired with 11, 12 with 13, 14
// with 15. A help of 0 leaves the button without help text.
void addButton(Control* owner, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
               int16_t normal, int text, int help = 0) {
    ButtonRecord b;
    b.common = commonRecord(kButtonControl, id, 3, x, y, width, height);
    b.common.parent = owner;
    b.common.options = kOptNoPixelHitTest;
    b.common.imageSetName = kRowButtons;
    b.common.helpText = help ? getText(help) : nullptr;
    b.normalImage = normal;
    b.pressedImage = int16_t(normal + 1);
    b.caption = getText(text);
    owner->window->addControl(new ButtonControl(&b));
}

// Only a negative value gets the warning colour; zero is written like a profit. The closing line
// break lets callers join figures into a column.
std::string figure(int32_t value) {
    return std::string("{") + (value < 0 ? "[C6]" : "[C0]") + money(double(value)) + "}\n";
}

// Six lines: the year, four figures and their sum. trainRowColumns builds its labels to the same
// line order, so a line added here needs one there and in the lifetime column.
std::string yearColumn(const Train* train, uint32_t year) {
    std::string number;
    std::string column = formatNumber(number, kYearNumberStyle, double(year), 40, false) + "\n";
    for (int32_t i = 0; i < 4; ++i)
        column += figure(Train::statisticForYear(train, year, i));
    return column + figure(Train::statisticsSumForYear(train, year));
}

void setShown(uint32_t id, bool on) {
    routeEventArgs(on ? CMD_SET_STATE : CMD_CLEAR_STATE, id, kStateShown | kStateActive, 0);
}

void redrawCurrentRow() {
    if (detailScreen())
        routeEventArgs(CMD_REFRESH, kDetailTrainRow, 0, 0);
    else
        routeEventArgs(CMD_REFRESH, kTrainRows, 0, 0);
}

} // namespace

// The sign is tested before the cast, since -1 would turn into a huge unsigned index. Id 0 also
// counts as no train.
Train* liveTrainById(int32_t id) {
    return id > 0 && isLiveRecord(g_trainTable, uint32_t(id)) ? getTrain(uint32_t(id)) : nullptr;
}

bool trainStatisticsHidden() {
    return scenarioHidesStatistics();
}

// Adds controls without clearing an earlier build of the row, which is removeTrainRow's work. The
// row number is added to each id base, so the limit on it keeps one kind's ids out of the next
// kind's.
void buildTrainRow(uint32_t ownerControl, const Train* train, int32_t row, int32_t x, int32_t y, int32_t w,
                   int32_t) {
    Control* owner = ownerOf(ownerControl);
    if (!owner || !owner->window || !train || row < 0 || row > kMaxTrainRowIndex) return;
    int32_t px = x + 10, k = 0;
    // Here k counts pictures placed and n counts units visited. A skipped unit raises only n, and
    // the bound on n ends the walk even if the links between units form a ring.
    for (uint32_t u = train->firstUnit, n = 0;
         k < kRowUnits && isLiveRecord(g_trainUnitTable, u) && n <= g_trainUnitTable->count;
         u = getTrainCar(u)->behind, ++n) {
        const TrainUnit* unit = getTrainCar(u);
        if (!isCarTypeRow(unit->carType)) continue;
        const CarType& car = g_carTypes[unit->carType];
        if (car.imageIndex == 0xFFFF) continue;
        const std::string help = unitName(car);
        addPicture(owner, uint16_t(kRowUnitBase + kRowIdSpan * k + row), px, y + 4, kUnitPictures,
                   car.imageIndex, unitDrawFlags(unit, car), &help);
        // Neighbouring pictures overlap by 3 pixels: after one 60 wide, the next starts 57 further
        // right.
        px += setImageWidth(kUnitPictures, car.imageIndex) - 3;
        ++k;
    }
    addPicture(owner, uint16_t(kRowEndBase + row), x + w - 77, y + 52, kRowPictures, kEndPicture, 3, nullptr);
    addButton(owner, uint16_t(kRowDeleteBase + row), x + w - 75, y + 54, 60, 25, 10, kDeleteText,
              kDeleteText + 1);
    addButton(owner, uint16_t(kRowReplaceBase + row), x + w - 75, y + 94, 60, 25, 10, kReplaceText,
              kReplaceText + 1);
    // In the list only a row whose top lies above 100 gets the year buttons; the detail screen's
    // row gets them at any height.
    if (g_sandboxMode || (!detailScreen() && y >= kFirstListRowTopLimit)) return;
    // The ids of the year buttons carry no row number, so the old pair must go before a new one is
    // added.
    if (g_trainRow.yearButtonsRow >= 0) removeYearButtons(owner->window, owner);
    g_trainRow.yearButtonsRow = row;
    addButton(owner, kYearTowardsNow, x + 645, y + 38, 24, 14, 12, kTowardsNowText);
    addButton(owner, kYearFurtherBack, x + 821, y + 38, 24, 14, 14, kFurtherBackText);
    setTrainYearButtons(train);
}

void removeTrainRow(uint32_t ownerControl, int32_t row) {
    const Control* owner = ownerOf(ownerControl);
    Window* win = owner ? owner->window : nullptr;
    if (!win || row < 0 || row > kMaxTrainRowIndex) return;
    // Goes through every possible picture place, because the number of pictures built is not kept
    // and the train may have changed since.
    for (int32_t k = 0; k < kRowUnits; ++k)
        win->removeControls(uint32_t(kRowUnitBase + kRowIdSpan * k + row), 65520, owner);
    for (uint32_t base : {kRowEndBase, kRowDeleteBase, kRowReplaceBase})
        win->removeControls(base + uint32_t(row), 65520, owner);
    if (row == g_trainRow.yearButtonsRow) removeYearButtons(win, owner);
}

TrainRowColumns trainRowColumns(const Train* train) {
    TrainRowColumns c;
    // Text 1 is itself the line break that keeps the labels level with the year column's figures.
    c.labels = getText(kTotalText);
    for (int i = 0; i < 4; ++i)
        c.labels += std::string(getText(kFirstFigureText + i)) + ":\n";
    c.labels += std::string(getText(kSumText)) + ":";
    c.lifetime = std::string(getText(kLifetimeText)) + getText(kTotalText);
    for (int32_t i = 0; i < 4; ++i)
        c.lifetime += figure(Train::statisticForYear(train, kLifetimeYear, i));
    c.lifetime += figure(Train::lifetimeStatisticsSum(train));
    const int32_t current = int32_t(g_gameState.date.year);
    for (int32_t back = 0; back < 2; ++back) {
        // With the current year 1900 and offset 1 the years are 1899 and 1898. A train bought in
        // 1899 gets one column, and one bought in 1900 gets none.
        const int32_t year = current - g_trainRow.statsYearOffset - back;
        if (int32_t(train->yearBought) <= year) c.years.push_back(yearColumn(train, uint32_t(year)));
    }
    return c;
}

void drawTrainRow(int32_t x, int32_t y, int32_t w, int32_t h, const Train* train) {
    if (!train) return;
    const Drawing d(kRowInk);
    drawTrainStatusIcons(train, x + w - 4, y + 16);
    std::string lines;
    Train::formatInfoLines(train, lines);
    const bool columns = !(g_sandboxMode || trainStatisticsHidden());
    // The first lines stand beside the label column: one longer than the room before it (a long
    // station's name) would run into the column's words, so the lines are written in the small face.
    bool tooLong = false;
    // Measured only when columns are drawn, as otherwise nothing stands in the way. The room is
    // 303 - 13 - 4 = 286 pixels, and one line too long puts all the lines in the small face.
    for (size_t start = 0, n = 0; columns && d.font && n < kLinesBesideColumns && start < lines.size(); ++n) {
        const size_t end = std::min(lines.find('\n', start), lines.size());
        tooLong = tooLong ||
                  Font::textWidth(d.font, lines.substr(start, end - start).c_str()) > kLabelColumnX - 13 - 4;
        start = end + 1;
    }
    if (tooLong) {
        const Drawing small(d.ink, kSmallFont);
        small.text(lines, x + 13, y + 43, w - 20, 80, x, y, w, h);
    } else {
        d.text(lines, x + 13, y + 43, w - 20, 80, x, y, w, h);
    }
    if (!columns) return;
    const TrainRowColumns c = trainRowColumns(train);
    d.text(c.labels, x + kLabelColumnX, y + 4, 180, h - 8, x, y, w, h);
    d.text(c.lifetime, x + 493, y + 4, 100, h - 8, x, y, w, h);
    // The year columns stand after the lifetime column; a train bought this year has only one.
    const int32_t current = int32_t(g_gameState.date.year);
    for (int32_t back = 0, shown = 0; back < 2; ++back) {
        const int32_t year = current - g_trainRow.statsYearOffset - back;
        // This test must match the one in trainRowColumns, which leaves such years out of c.years;
        // otherwise shown would index past its end.
        if (int32_t(train->yearBought) > year) continue;
        d.text(c.years[size_t(shown++)], x + (back == 0 ? 603 : 713), y + 4, 100, h - 8, x, y, w, h);
    }
}

// At most one of the two buttons is shown. On the detail screen, going back also needs a year not
// yet visible: in 1900 a train bought in 1899 already shows both its years, while one bought in
// 1898 still has a year to reveal.
void setTrainYearButtons(const Train* train) {
    const int32_t offset = g_trainRow.statsYearOffset;
    bool back = offset == 0;
    if (detailScreen())
        back = back && train && int32_t(g_gameState.date.year) - offset - 1 > int32_t(train->yearBought);
    setShown(kYearTowardsNow, offset > 0);
    setShown(kYearFurtherBack, back);
}

// Keeps the offset at 0 or 1. A delta of 0 with force set fits the old offset to the selected
// train and redraws even if nothing changed.
void scrollTrainStatistics(int32_t delta, bool force) {
    const Train* train = liveTrainById(g_selectedTrainId);
    int32_t offset = std::min(g_trainRow.statsYearOffset + delta, 1);
    if (detailScreen())
        offset =
            std::min(offset, train ? int32_t(g_gameState.date.year) - int32_t(train->yearBought) - 1 : 0);
    // Must come after the upper limits, which can fall below zero: a train bought in the current
    // year gives -1, and so does one with a later year limit reached by scrolling towards now.
    offset = std::max(offset, 0);
    const bool changed = offset != g_trainRow.statsYearOffset;
    g_trainRow.statsYearOffset = offset;
    if (changed || force) redrawCurrentRow();
    setTrainYearButtons(train);
}

// Resets only the remembered values; buttons already in a window stay there.
void resetTrainRowState() {
    g_trainRow = TrainRowState{};
}
