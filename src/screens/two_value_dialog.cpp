/*
 * Asks for two whole numbers by adding two sliders to a yes/no message box. askTwoValues seeds the
 * shared values from the map's size and opens the box, which gets buildSliders as the routine that
 * adds the controls. From then on sliderMoved turns bar positions into values and writeValues
 * shows them, until askTwoValues copies them out.
 */
#include "screens/two_value_dialog.h"

#include "engine/language.h"
#include "screens/message_box.h"
#include "screens/message_box_ids.h"
#include "ui/control_commands.h"
#include "ui/control_record.h"
#include "ui/scroll_bar.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "world/map_grid.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint16_t kFirstBar = 35001, kFirstValue = 35003;
constexpr int32_t kRowStep = 40;
// The scroll bars' record: range, page, horizontal, then the insets.
constexpr int32_t kBarRange = 451, kBarPage = 11;

// The values are kept as shown, while a bar's position counts from the floor of 50: a map width of
// 128 stands at position 78.
struct TwoValueDialogState {
    int32_t values[2] = {kTwoValueFloor, kTwoValueFloor};
    Window* dialog = nullptr;
};
TwoValueDialogState g_twoValues;

// Needs the dialog to be set; sliderMoved checks it and buildSliders has just set it.
void writeValues() {
    for (int k = 0; k < 2; ++k) {
        const std::string text = std::to_string(g_twoValues.values[k]);
        g_twoValues.dialog->sendEvent(CMD_SET_TEXT, kFirstValue + k,
                                      reinterpret_cast<uintptr_t>(text.c_str()), 0);
    }
}

// Both bars share this callback, and the control id tells which value moved. Position 30 stores
// 80.
void sliderMoved(ScrollBarControl* bar, int32_t position) {
    if (!g_twoValues.dialog || !bar) return;
    g_twoValues.values[bar->rec.id == kFirstBar ? 0 : 1] = position + kTwoValueFloor;
    writeValues();
}

void addText(Window* w, uint16_t id, int32_t x, int32_t y, const char* text, uint8_t style) {
    TextRecord t;
    t.common = commonRecord(kTextControl, id, 1, x, y, 75, 37);
    t.common.style = style;
    t.text = text;
    w->addControl(new TextControl(&t));
}

void buildSliders(Window* w, int32_t x, int32_t y, int32_t, int32_t h) {
    g_twoValues.dialog = w;
    for (int k = 0; k < 2; ++k) {
        // The rows start 85 and 45 pixels above the bottom of the given area: with y 0 and h 300,
        // at 215 and 255.
        const int32_t rowY = y + h - 85 + k * kRowStep;
        ScrollBarRecord s;
        s.common = commonRecord(kScrollBarControl, uint16_t(kFirstBar + k), 1, x + 82, rowY);
        s.common.imageSetName = "horsb_2.imb";
        s.range = kBarRange, s.page = kBarPage, s.horizontal = 1, s.insetX = 4, s.insetY = 6;
        auto* bar = new ScrollBarControl(&s);
        w->addControl(bar);
        bar->positionCb = sliderMoved;
        bar->setPosition(g_twoValues.values[k] - kTwoValueFloor, false);
        addText(w, 0, x, rowY - 5, getText(k == 0 ? 444 : 445), 3);
        addText(w, uint16_t(kFirstValue + k), x + 330, rowY - 5, " ", 2);
    }
    w->sendEvent(CMD_SET_TEXT, kBoxFirstButton, reinterpret_cast<uintptr_t>(getText(446)), 0);
    w->sendEvent(CMD_SET_TEXT, kBoxSecondButton, reinterpret_cast<uintptr_t>(getText(447)), 0);
    // Comes last because the value texts must exist before they can be filled.
    writeValues();
}

} // namespace

int32_t askTwoValues(int32_t* first, int32_t* second) {
    // With no map yet (the set-up screen's new map) the size is 0: the sliders start at their floor,
    // never below it, so a confirmed dialog cannot make an empty world.
    g_twoValues.values[0] = std::max(g_mapWidth, kTwoValueFloor);
    g_twoValues.values[1] = std::max(g_mapHeight, kTwoValueFloor);
    // The earlier dialog pointer is put back afterwards, so a late slider callback does not reach
    // this box's window.
    Window* const saved = g_twoValues.dialog;
    const int32_t result =
        showMessageBox(getText(359), kBoxYesNo, -1, -1, nullptr, 0, 110, buildSliders, nullptr, 0, 0);
    g_twoValues.dialog = saved;
    // The values are copied out whichever button was pressed, so the caller must look at the
    // result before using them. Either pointer may be null.
    if (first) *first = g_twoValues.values[0];
    if (second) *second = g_twoValues.values[1];
    return result;
}

void resetTwoValueDialogState() {
    g_twoValues = TwoValueDialogState{};
}
