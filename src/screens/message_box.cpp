/*
 * Builds the game's modal message boxes and runs each one until a button, a filter or a timeout
 * ends it. showMessageBox is the common path: it measures the text, turns the height into stretch
 * rows, builds the window, lets a layout callback add controls, runs the modal loop and returns
 * its result. List choices, the locator, tips, hints and captioned choices are thin wrappers that
 * supply a layout callback and sometimes an event callback. Those callbacks take no user data, so
 * their inputs travel through g_messageBox, and each wrapper that uses it saves and restores its
 * part so that boxes can nest. The lower layers reach the boxes through hooks, which
 * installMessageBoxHooks must have filled first.
 */
#include "screens/message_box.h"

#include "editor/developer_commands.h"
#include "engine/bitmap.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/options.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "engine/timing.h"
#include "mapview/overview_map.h"
#include "railway/building.h"
#include "railway/railway_records.h"
#include "screens/message_box_ids.h"
#include "screens/video_window.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/control_commands.h"
#include "ui/control_record.h"
#include "ui/cursor.h"
#include "ui/list_box.h"
#include "ui/map_section.h"
#include "ui/picture.h"
#include "ui/screen_hooks.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/records/railway.h"
#include "world/screen_mode.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace {

// The pixel constants of the two layouts.
struct BoxGeometry {
    // topPart, bottomPart and the rows add up to the window's height. textTop, firstRowY,
    // fixedBody and bottomReserve decide how many rows a text needs, and areaReserve is kept back
    // from the height offered to a layout callback.
    int32_t boxWidth, textWidth, textX, textTop, firstRowY, rowHeight, topPart, bottomPart, fixedBody,
        bottomReserve, areaReserve, verticalOffset;
};
// With these numbers a help box needs text height + extra - 185 pixels of stretch, so it starts to
// grow at 185.
constexpr BoxGeometry kHelpGeometry{355, 246, 85, 101, 195, 58, 132, 161, 156, 127, 65, 35};
// Here the stretch needed is text height + extra - 59, plus 39 when there is an edit field.
constexpr BoxGeometry kBoxGeometry{489, 379, 79, 120, 137, 46, 244, 137, 268, 226, 127, 0};
// Eight rows bring the plain box to 244 + 137 + 8 * 46 = 749 pixels and the help box to 132 + 161
// + 8 * 58 = 757, both under the 768 that screenHeight falls back to.
constexpr int32_t kMaxRows = 8, kCompactStep = 73, kEditFieldOffset = 39;
constexpr int kMessageFont = 2; // a text control's font
constexpr int32_t kLocatorTimeoutMs = 4000, kLocatorHeight = 180, kLocatorSide = 150;
constexpr int32_t kCheckBoxExtra = 55;

// A kind's buttons: shown ids, their captions and hot keys; the rest of 102-104 and 117-119 is hidden.
struct KindButtons {
    // Text ids for getText, which also decide whether setUpButtons shows the button at all.
    int32_t firstText, secondText, singleText; // 0: the button is hidden
    // A zero key is an empty slot and is not added to the button.
    int16_t firstKeys[2], secondKeys[2];
};
constexpr int16_t kEnter = 13, kEscape = 27;
// Indexed by the box kind, so the order of the rows matters. A row whose three text ids are zero,
// such as row 5, hides all three buttons and their frames.
constexpr KindButtons kKinds[8] = {
    {},
    {0, 0, 451, {}, {}},
    {451, 454, 0, {kEnter, 'O'}, {kEscape, 'C'}},
    {452, 453, 0, {kEnter, 'Y'}, {kEscape, 'N'}},
    {},
    {0, 0, 0, {}, {}},
    {0, 0, 454, {}, {}},
    {3414, 454, 0, {kEnter, 'O'}, {kEscape, 'C'}},
};

// The box state, saved and restored around every box so that boxes nest.
struct BoxState {
    // showMessageBox hands the text control pointers into these strings, so they keep their
    // contents while the box is up.
    std::string pageOne, pageTwo; // grow with the text
    Window* window = nullptr;
    BoxEventFn callback = nullptr;
};

// What askListChoice passes to buildListChoice and rowChosen. The pointers belong to the caller
// and are only borrowed, which works because askListChoice does not return until the box has
// closed.
struct ListChoice {
    const char* caption = nullptr;
    int32_t count = 0;
    const char* const* items = nullptr;
    int32_t selected = -1;
    int32_t* result = nullptr;
    bool sorted = false;
    int32_t captionHeight = 0;
};

// Only box, list, the locator cell and the captions are saved around a nested box. The tip and
// hint fields last for the run.
struct MessageBoxState {
    BoxState box;
    ListChoice list;
    // Per run: a tip or hint was shown; when the last hint was.
    bool tipOrHintShown = false;
    uint32_t lastHintTime = 0;
    // The locator's marked cell.
    int32_t locatorX = 0, locatorY = 0;
    // The captions of a two-button choice, for its layout callback.
    const char* firstCaption = nullptr;
    const char* secondCaption = nullptr;
};
MessageBoxState g_messageBox;

// Before the back buffer has a size, boxes are placed as if on a 1024 x 768 screen.
int32_t screenWidth() {
    return g_backBuffer.width ? int32_t(g_backBuffer.width) : 1024;
}
int32_t screenHeight() {
    return g_backBuffer.height ? int32_t(g_backBuffer.height) : 768;
}

// Height of the text when wrapped to the width. Empty text or a font that fails to load gives 0,
// so the box then takes its smallest size. The font is released again after each measurement.
int32_t measure(const std::string& text, int32_t width) {
    if (text.empty()) return 0;
    Font* font = loadFont(kMessageFont);
    if (!font) return 0;
    const int32_t h = Font::textHeight(font, text.c_str(), width, nullptr);
    releaseResource(font);
    return h;
}

// A need that is an exact multiple still gets one more row: with 46-pixel rows, 41 gives 1 row, 46
// gives 2, and 0 or less gives none.
int32_t rowsFor(int32_t needed, const BoxGeometry& g) {
    return needed > 0 ? needed / g.rowHeight + 1 : 0;
}

// Splits at the line break nearest the middle (the first of equal ones); page two starts after the
// spaces and control characters that follow it. False when the text has no line break.
bool splitPages(std::string& one, std::string& two) {
    // With 100 characters and breaks at 30 and 60 the distances from 50 are 20 and 10, so the
    // split falls at 60.
    const size_t half = one.size() / 2;
    size_t best = std::string::npos, bestDistance = 0;
    for (size_t i = one.find('\n'); i != std::string::npos; i = one.find('\n', i + 1)) {
        const size_t d = i > half ? i - half : half - i;
        if (best == std::string::npos || d < bestDistance) best = i, bestDistance = d;
    }
    if (best == std::string::npos) return false;
    size_t from = best;
    // The cast keeps accented letters, negative where char is signed, from counting as control
    // characters.
    while (from < one.size() && uint8_t(one[from]) <= ' ')
        ++from;
    // Page two must be copied before page one is cut. It comes out empty when only blanks follow
    // the break, which is why showMessageBox tests the string and not just the return value.
    two = one.substr(from);
    one.resize(best);
    return true;
}

// Controls are addressed by id through the window's events; text and callbacks travel as integers
// in the two arguments.
uint32_t tell(Window* w, uint32_t command, uint32_t id, uintptr_t a = 0, uintptr_t b = 0) {
    return w->sendEvent(command, id, a, b);
}
void show(Window* w, uint32_t id, bool on) {
    tell(w, on ? CMD_SET_STATE : CMD_CLEAR_STATE, id, kStateShown);
}
void setText(Window* w, uint32_t id, const char* text) {
    tell(w, CMD_SET_TEXT, id, reinterpret_cast<uintptr_t>(text));
}

// Help boxes and kinds outside 1-7 keep the buttons as the layout has them. This runs before the
// layout callback, so a callback can still replace captions and keys, as buildTips and
// captionChoice do.
void setUpButtons(Window* w, int32_t kind) {
    if (kind < 1 || kind > 7 || kind == kBoxHelp) return;
    const KindButtons& k = kKinds[kind];
    const struct {
        uint32_t id, frame;
        int32_t text;
        const int16_t* keys;
    } buttons[3] = {{kBoxFirstButton, kBoxFirstFrame, k.firstText, k.firstKeys},
                    {kBoxSecondButton, kBoxSecondFrame, k.secondText, k.secondKeys},
                    {kBoxSingleButton, kBoxSingleFrame, k.singleText, nullptr}};
    for (const auto& b : buttons) {
        if (!b.text) {
            show(w, b.id, false);
            show(w, b.frame, false);
            continue;
        }
        setText(w, b.id, getText(uint32_t(b.text)));
        // The single button has no keys in the table; both Enter and Escape press it.
        const int16_t single[2] = {kEnter, kEscape};
        for (int i = 0; i < 2; ++i) {
            const int16_t key = b.keys ? b.keys[i] : single[i];
            if (key) tell(w, CMD_ADD_HOT_KEY, b.id, uintptr_t(key));
        }
    }
}

void addEditField(Window* w, int32_t top, char* editBuffer, int32_t editLength) {
    PictureRecord p;
    p.common = commonRecord(kPictureControl, 0, 1, 100, top, 337, 31);
    p.common.options = kOptNoPress;
    p.common.imageSetName = kBoxImages;
    p.image = kBoxEditImage;
    w->addControl(new PictureControl(&p));
    TextRecord t;
    t.common = commonRecord(kTextControl, kBoxEditField, 2, 104, top + 3, 329, 25);
    t.common.style = 3; // the dark ink of the box's own texts: the field's picture is pale
    t.editable = 1;
    t.keepText = 1;
    t.maxLength = uint32_t(editLength);
    // Without a starting text the record carries one space, and the finished control is cleared
    // again below, so the player starts with an empty field.
    t.text = editBuffer && *editBuffer ? editBuffer : " ";
    auto* field = new TextControl(&t);
    if (!editBuffer || !*editBuffer) field->text.clear();
    w->addControl(field);
}

void changePage(bool second) {
    Window* w = g_messageBox.box.window;
    setText(w, kBoxText, (second ? g_messageBox.box.pageTwo : g_messageBox.box.pageOne).c_str());
    show(w, kBoxNextPage, !second);
    show(w, kBoxPreviousPage, second);
    updateScreen();
}

void runFrame() {
    // Called for each event a box's filter receives, so the game's frames go on while the box
    // waits. State can therefore change under an open box.
    if (g_screenHooks.runGameFrame) g_screenHooks.runGameFrame();
}

uint32_t buttonFilter(UiEvent* ev) {
    runFrame();
    // The callback sees each event first, and 0 from it stops all handling here, even of a button
    // release. It must return non-zero for whatever it does not take.
    if (g_messageBox.box.callback && g_messageBox.box.callback(g_messageBox.box.window, ev) == 0) return 0;
    if (ev->type == EV_END_MODAL) return 1;
    if (ev->type == EV_CONTROL_RELEASED) {
        const uint32_t id = uint32_t(ev->p1);
        if (id == kBoxFirstButton || id == kBoxSecondButton || id == kBoxSingleButton) {
            // Turning the release into an end event carrying the button's id is how callers learn
            // which button closed the box.
            ev->type = EV_END_MODAL;
            ev->p1 = id;
            return 1;
        }
        if (id == kBoxPreviousPage || id == kBoxNextPage) changePage(id == kBoxNextPage);
    }
    return 0;
}

// A help box has no buttons to watch: letting go of the right mouse button ends it with 0. Unlike
// in buttonFilter, the callback's answer goes straight back to the modal loop.
uint32_t helpFilter(UiEvent* ev) {
    runFrame();
    if (ev->type == EV_RIGHT_UP) {
        ev->type = EV_END_MODAL;
        ev->p1 = 0;
        return 1;
    }
    return g_messageBox.box.callback ? g_messageBox.box.callback(g_messageBox.box.window, ev) : 0;
}

void closeBoxWindow(Window* w) {
    closeWindow(w);
    w->freeImages();
    delete w;
}

bool messageTimeoutsOn() {
    return g_options && g_options->option451;
}

} // namespace

// Returns the id of the button that ended the box, or 0 when the window could not be built. x or y
// of -1 centres the box on that axis. An extraHeight of -1 reserves nothing and leaves the text's
// vertical placement alone. A non-zero editLength adds the edit field.
int32_t showMessageBox(const char* text, int32_t kind, int32_t x, int32_t y, char* editBuffer,
                       int32_t editLength, int32_t extraHeight, BoxLayoutFn layoutCallback,
                       BoxEventFn eventCallback, int32_t placeNearPoint, uint32_t timeoutMs) {
    const BoxState saved = g_messageBox.box;
    g_messageBox.box.pageOne = text ? text : "";
    g_messageBox.box.pageTwo.clear();
    g_messageBox.box.window = nullptr;
    // Held while the window is put together; both the early return and the normal path have to
    // lower it again.
    ++g_refreshSuspended;
    g_messageBox.box.callback = eventCallback;

    int32_t savedCursor = g_cursorManager ? g_cursorManager->current : -1;
    // Cursors 1 to 8 are not brought back after the box; cursor 0 takes their place. Without a
    // cursor manager the value stays -1 and nothing is restored.
    if (savedCursor >= 1 && savedCursor <= 8) savedCursor = 0;
    if (g_cursorManager) g_cursorManager->setCursor(0);

    const bool help = kind == kBoxHelp;
    const char* layout = help ? kHelpBoxLayout : kBoxLayout;
    // Nothing to build the window from: no window, and the box answers at once.
    if (!packItemExists(layout)) {
        --g_refreshSuspended;
        if (g_cursorManager && savedCursor >= 0) g_cursorManager->setCursor(savedCursor);
        g_messageBox.box = saved;
        return 0;
    }
    const BoxGeometry& g = help ? kHelpGeometry : kBoxGeometry;
    int32_t fixedBody = g.fixedBody, topPart = g.topPart;
    int32_t textHeight = measure(g_messageBox.box.pageOne, g.textWidth);
    const int32_t extra = extraHeight == -1 ? 0 : extraHeight;
    const bool editing = editLength != 0;
    const int32_t areaOffset =
        (help ? g.areaReserve - g.bottomReserve : 0) + (editing ? kEditFieldOffset : 0);
    // Reads textHeight and fixedBody by reference, so calling it again after the text has been
    // split gives the new need.
    auto needed = [&] {
        return textHeight + extra + areaOffset + g.bottomReserve + g.textTop - g.firstRowY - fixedBody;
    };
    int32_t stretchNeeded = needed();
    // A help box needing less than 112 pixels for text and extra loses 73 pixels of its top part.
    // Its need is still negative after the step is added back, so a compact box has no rows and is
    // 59 + 161 = 220 pixels high.
    const bool compact = help && stretchNeeded < -kCompactStep;
    if (compact) {
        stretchNeeded += kCompactStep;
        fixedBody -= kCompactStep;
        topPart -= kCompactStep;
    }
    int32_t rows = rowsFor(stretchNeeded, g);
    if (rows > kMaxRows) {
        rows = kMaxRows;
        // Only boxes without a sizeable area under the text are paged. The height then follows the
        // taller page, so turning pages does not resize the window.
        if (extraHeight < 10 && splitPages(g_messageBox.box.pageOne, g_messageBox.box.pageTwo)) {
            textHeight = std::max(measure(g_messageBox.box.pageOne, g.textWidth),
                                  measure(g_messageBox.box.pageTwo, g.textWidth));
            rows = std::min(rowsFor(needed(), g), kMaxRows);
        }
    }
    const bool twoPages = !g_messageBox.box.pageTwo.empty();
    const int32_t stretch = rows * g.rowHeight;
    const int32_t total = topPart + g.bottomPart + stretch;

    if (placeNearPoint) {
        placeBoxNearPoint(x, y, g.boxWidth, total);
        x -= 24;
        y -= g.verticalOffset;
    } else {
        // For a plain box with one row, 427 high, on 1024 x 768: x is 535 / 2 - 24 = 243 and y is
        // 341 / 2 = 170, which the step below lifts to 130.
        if (x == -1) x = (screenWidth() - g.boxWidth) / 2 - 24;
        if (y == -1) y = (screenHeight() - total) / 2 - g.verticalOffset;
    }
    if (y > 50) y -= 40;

    auto* w = new Window;
    if (!w->loadLayout(x, y, layout)) {
        delete w;
        w = nullptr;
    }
    int32_t result = 0;
    if (w) {
        g_messageBox.box.window = w;
        // The layout holds both bottoms, and the one not wanted is hidden.
        show(w, compact ? kBoxBottomNormal : kBoxBottomCompact, false);
        w->moveTo(-1, -1, -1, total, false);
        // The bottom group moves down by the stretch, which opens the gap that the row pictures
        // below fill.
        tell(w, CMD_MOVE_GROUP, kBoxBottom, 0, uintptr_t(stretch));
        for (int32_t r = 0; r < rows; ++r) {
            PictureRecord p;
            p.common = commonRecord(kPictureControl, 0, 0, 0, g.firstRowY + r * g.rowHeight, g.boxWidth,
                                    g.rowHeight);
            p.common.options = kOptNoPress;
            p.common.imageSetName = help ? kHelpBoxImages : kBoxImages;
            p.image = kBoxRowImage;
            w->addControl(new PictureControl(&p));
        }
        if (Control* t = w->findControl(kBoxText)) {
            // The text takes the whole stretch, less the 39 pixels an edit field uses. In a help
            // box areaOffset is -62, so the text gains that much.
            tell(w, CMD_SET_HEIGHT, kBoxText,
                 uintptr_t(t->rec.height + stretch - areaOffset - (compact ? kCompactStep : 0)));
            // Text with something under it, or paged, starts at the top of its box.
            if (extraHeight != -1 || twoPages) t->rec.vJustify = 1;
        }
        setText(w, kBoxText, g_messageBox.box.pageOne.c_str());
        if (twoPages) tell(w, CMD_MOVE_BY_INITIAL_ID, kBoxText, 0, 8);
        show(w, kBoxPreviousPage, false);
        show(w, kBoxNextPage, twoPages);
        setUpButtons(w, kind);
        if (editing) addEditField(w, g.firstRowY + stretch + 12, editBuffer, editLength);
        // Called last, once buttons and text are in place, so that the callback can override them.
        // It gets the area left under the measured text.
        if (layoutCallback)
            layoutCallback(w, g.textX, g.textTop + textHeight, g.textWidth,
                           fixedBody + g.firstRowY - g.textTop - textHeight - g.areaReserve + stretch);
    }
    --g_refreshSuspended;
    if (w) {
        // In a game with one seat the caller's timeout counts only when the option is on;
        // otherwise 0 is passed on.
        const uint32_t timeout = messageTimeoutsOn() || getSeatCount() >= 2 ? timeoutMs : 0;
        const uint32_t field = kind == kBoxNoButtons && editing ? kBoxEditField : 0;
        result = int32_t(runModalWindow(w, help ? helpFilter : buttonFilter, 0, field, false, timeout));
        // Every result but the second button stores the text, including a timeout. It has to be
        // read here, before closeBoxWindow deletes the field.
        if (editing && editBuffer && result != kBoxSecondButton) {
            const auto* field = dynamic_cast<const TextControl*>(w->findControl(kBoxEditField));
            copyStringN(editBuffer, field ? field->text.c_str() : "", size_t(editLength));
        }
    }
    if (g_cursorManager && savedCursor >= 0) g_cursorManager->setCursor(savedCursor);
    // The outer box is current again before the closing redraw runs anyone's idle work.
    g_messageBox.box = saved;
    if (w) closeBoxWindow(w);
    return result;
}

// Anything but the second button counts as yes: a timeout, or the 0 of a box that could not be
// built, also gives true.
bool askYesNo(const char* text, int32_t kind, char* editBuffer, int32_t editLength, uint32_t timeoutMs) {
    return showMessageBox(text, kind, -1, -1, editBuffer, editLength, -1, nullptr, nullptr, 0, timeoutMs) !=
           kBoxSecondButton;
}

int32_t showOkMessage(int32_t extraHeight, BoxLayoutFn layoutCallback, BoxEventFn eventCallback) {
    return showMessageBox("", kBoxOk, -1, -1, nullptr, 0, extraHeight, layoutCallback, eventCallback, 0, 0);
}

// On entry x and y are the point, on return the box's corner. Each round of four tries right
// below, right above, left above and left below, 5 pixels off the point; if none of the sixteen
// tries fits, the last one stands.
void placeBoxNearPoint(int32_t& x, int32_t& y, int32_t width, int32_t height) {
    const int32_t sw = screenWidth(), sh = screenHeight();
    const int32_t px = x;
    int32_t py = y, cx = x, cy = y;
    for (int i = 0; i < 16; ++i) {
        const bool right = i % 4 < 2, below = i % 4 == 0 || i % 4 == 3;
        cx = right ? px + 5 : px - width - 5;
        cy = below ? py + 5 : py - height - 5;
        // Only the first round keeps 100 pixels from the screen's edges. A 489 x 427 box at point
        // (700, 300) on 1024 x 768 fails there, as 305 + 427 passes 668, and settles in the second
        // round at (206, 305).
        const int32_t margin = i < 4 ? 100 : 0;
        if (cx >= margin && cy >= margin && cx + width <= sw - margin && cy + height <= sh - margin) break;
        // After the second and third rounds the point moves up by half the box's height, though
        // not above 10, to give the lower corners more room.
        if (i == 7 || i == 11) py = std::max(py - height / 2, 10);
    }
    x = cx;
    y = cy;
}

// --- the list choice ---

namespace {

// The data is the item's index in the caller's array. It is stored as soon as a row is chosen, so
// the caller needs the returned button id to know whether the choice was confirmed.
void rowChosen(int32_t, int32_t data) {
    if (g_messageBox.list.result) *g_messageBox.list.result = data;
}

void buildListChoice(Window* w, int32_t x, int32_t y, int32_t width, int32_t) {
    const ListChoice& c = g_messageBox.list;
    TextRecord t;
    t.common = commonRecord(kTextControl, 0, 1, x, y + 10, width, std::max(c.captionHeight, 1));
    t.common.style = 3;
    t.text = c.caption && *c.caption ? c.caption : " ";
    w->addControl(new TextControl(&t));
    PictureRecord p;
    p.common = commonRecord(kPictureControl, 0, 1, x + 30, y + c.captionHeight + 20, 319, 202);
    p.common.options = kOptNoPress;
    p.common.imageSetName = "trainbuy.imb";
    w->addControl(new PictureControl(&p));
    ListBoxRecord l;
    l.common = commonRecord(kListBoxControl, 116, 2, x + 36, y + c.captionHeight + 26, 307, 190);
    l.common.style = 3;
    l.common.imageSetName = "tbbuillb.imb";
    l.visibleRows = 10, l.rowsLeft = 4, l.rowsTop = 4, l.rowWidth = 270, l.rowHeight = 16, l.rowGap = 2;
    l.scrollBarX = 286, l.textJustifyV = 1, l.keysEnabled = 1, l.scrollBarAuto = 1;
    w->addControl(new ListBoxControl(&l));
    std::vector<int32_t> order(size_t(std::max(c.count, 0)));
    // Rows are sorted through an index list, and each keeps its original index as data. For items
    // C, A, B the order is 1, 2, 0, and choosing the top row reports 1.
    std::iota(order.begin(), order.end(), 0);
    if (c.sorted)
        std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
            return std::strcmp(c.items[a] ? c.items[a] : "", c.items[b] ? c.items[b] : "") < 0;
        });
    for (int32_t i : order)
        tell(w, CMD_ADD_ROW, 116, reinterpret_cast<uintptr_t>(c.items[i] ? c.items[i] : ""), uintptr_t(i));
    tell(w, CMD_SET_SELECTION_CALLBACK, 116, reinterpret_cast<uintptr_t>(&rowChosen));
    if (c.selected >= 0)
        tell(w, CMD_SELECT_BY_DATA, 116, uintptr_t(c.selected));
    else
        tell(w, CMD_SELECT, 116, uintptr_t(-1));
}

} // namespace

int32_t askListChoice(const char* caption, int32_t kind, int32_t count, const char* const* items,
                      int32_t selectedIndex, int32_t* result, bool sorted) {
    const ListChoice saved = g_messageBox.list;
    g_messageBox.list = {caption, items ? count : 0, items, selectedIndex, result, sorted, 0};
    // Measured before the box opens, since both the reserved height and the positions in
    // buildListChoice depend on it. The list's frame ends 222 pixels below the caption, within the
    // 230 reserved.
    g_messageBox.list.captionHeight = measure(caption ? caption : "", kBoxGeometry.textWidth);
    const int32_t r = showMessageBox("", kind, -1, -1, nullptr, 0, g_messageBox.list.captionHeight + 230,
                                     buildListChoice, nullptr, 0, 0);
    g_messageBox.list = saved;
    return r;
}

// --- the locator: a timed box with a mini-map marked at a cell ---

namespace {

void addLocatorPicture(Window* w, uint16_t id, int32_t x, int32_t y, const char* set, int16_t image) {
    PictureRecord p;
    p.common = commonRecord(kPictureControl, id, 2, x, y);
    p.common.options = kOptNoPress;
    p.common.imageSetName = set;
    p.image = image;
    auto* c = new PictureControl(&p);
    c->fitToImage();
    w->addControl(c);
}

void buildLocator(Window* w, int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t left = x + (width - kLocatorSide) / 2, top = y + (height - kLocatorSide) / 2;
    ControlRecord r = commonRecord(kRadarSectionControl, 120, 1, left, top, kLocatorSide, kLocatorSide);
    auto* radar = new RadarSectionControl(&r);
    radar->radarDraw = drawOverviewMap;
    w->addControl(radar);
    tell(w, CMD_SET_HELP_TEXT, 120, reinterpret_cast<uintptr_t>(getText(455)));
    // The scale has to be computed before it is read for the marker's position. Taking off s.left
    // and s.top makes that position relative to the map's own corner.
    radar->computeScale();
    const OverviewScale s = OverviewScale::of(radar);
    addLocatorPicture(w, 123, left + s.pixelX(g_messageBox.locatorX) - s.left - 9,
                      top + s.pixelY(g_messageBox.locatorY) - s.top - 9, "statnsym.imb", 0);
    addLocatorPicture(w, 121, left - 5, top - 8, kBoxImages, kBoxLocatorTopImage);
    addLocatorPicture(w, 122, left - 5, top + kLocatorSide, kBoxImages, kBoxLocatorBottomImage);
}

void timedMessageBox(const char* text, uint32_t cellX, uint32_t cellY) {
    // Saved in case another locator opens from a frame run while this one is up.
    const int32_t savedX = g_messageBox.locatorX, savedY = g_messageBox.locatorY;
    g_messageBox.locatorX = int32_t(cellX), g_messageBox.locatorY = int32_t(cellY);
    showMessageBox(text, kBoxOk, -1, -1, nullptr, 0, kLocatorHeight, buildLocator, nullptr, 0,
                   kLocatorTimeoutMs);
    g_messageBox.locatorX = savedX, g_messageBox.locatorY = savedY;
}

} // namespace

// --- tips and hints ---

namespace {

constexpr uint32_t kTipsBox = 127, kHintsBox = 128;

void addSwitchBox(Window* w, uint32_t id, int32_t x, int32_t y, int32_t width, int32_t label, int32_t help,
                  bool ticked) {
    CheckBoxRecord c;
    c.common = commonRecord(kCheckBoxControl, uint16_t(id), 2, x, y, width, 35);
    c.common.style = 3;
    c.common.imageSetName = "eventset.imb";
    c.boxOffsetY = 9;
    c.untickedImage = 0, c.tickedImage = 1;
    c.label = getText(uint32_t(label));
    c.labelX = 24, c.labelY = 0, c.labelWidth = width - 24, c.labelHeight = 35;
    c.ticked = ticked;
    w->addControl(new CheckBoxControl(&c));
    tell(w, CMD_SET_HELP_TEXT, id, reinterpret_cast<uintptr_t>(getText(uint32_t(help))));
}

bool tickedIn(Window* w, uint32_t id) {
    const auto* c = dynamic_cast<const CheckBoxControl*>(w->findControl(id));
    return c && c->ticked;
}

void buildTips(Window* w, int32_t x, int32_t y, int32_t width, int32_t height) {
    addSwitchBox(w, kTipsBox, x + 20, y + height - 35, width - 40, 2404, 2405,
                 g_options && g_options->tipsOn);
    setText(w, kBoxSecondButton, getText(2406));
    if (auto* next = dynamic_cast<ButtonControl*>(w->findControl(kBoxSecondButton))) {
        // setUpButtons has already given this button its keys. They are cleared so that Escape can
        // go to the first button and close the box, while N asks for another tip.
        std::fill(std::begin(next->hotKeys), std::end(next->hotKeys), int16_t(0));
        next->hotKeys[0] = 'N';
    }
    tell(w, CMD_ADD_HOT_KEY, kBoxFirstButton, kEscape);
}

// The switch box turns its option on or off and the options file is saved at once.
uint32_t takeSwitch(Window* w, UiEvent* ev, uint32_t id, void (*set)(bool on)) {
    // Returning 1 for other events lets buttonFilter go on to handle the buttons; 0 tells it that
    // the event was taken.
    if (ev->type != EV_CONTROL_ACTIVATED || ev->p1 != id || !g_options) return 1;
    set(tickedIn(w, id));
    saveOptionsFile();
    return 0;
}

uint32_t tipsEvent(Window* w, UiEvent* ev) {
    return takeSwitch(w, ev, kTipsBox, [](bool on) { g_options->tipsOn = on; });
}

void buildHints(Window* w, int32_t x, int32_t y, int32_t width, int32_t height) {
    addSwitchBox(w, kHintsBox, x + 20, y + height - 35, width - 40, 2408, 2409,
                 g_options && g_options->hintsOn);
}

uint32_t hintsEvent(Window* w, UiEvent* ev) {
    return takeSwitch(w, ev, kHintsBox, [](bool on) { g_options->hintsOn = on; });
}

// The headed text of a tip or hint box.
std::string headed(int32_t heading, int32_t body) {
    char buffer[4096];
    // Gives "{[C1]heading}", a blank line and the body, cut at 4095 characters if longer.
    std::snprintf(buffer, sizeof buffer, "{%s%s}\n\n%s", "[C1]", getText(uint32_t(heading)),
                  getText(uint32_t(body)));
    return buffer;
}

// The landmarks are known by their building ids (the game has fewer building types than 138).
bool buildingStandsAt(uint32_t id, int32_t x, int32_t y) {
    if (x >= g_mapWidth || y >= g_mapHeight) return false;
    const Building* b = buildingAtCell(x, y);
    return b && b->id == id;
}

// The tutorial game: one seat, its 300 x 300 map of two players in 1870 or 1871, its two landmarks.
bool inTutorialGame() {
    const uint32_t year = g_gameState.date.year;
    return getSeatCount() == 1 && g_mapWidth == 300 && g_mapHeight == 300 && getPlayerCount() == 2 &&
           (year == 1870 || year == 1871) && buildingStandsAt(138, 228, 204) &&
           buildingStandsAt(139, 229, 209);
}

} // namespace

// Runs at most once per run, and a hint shown earlier also uses up the turn. A held refresh
// returns before the flag is set, so a later call can still show the tip.
void showTipOfTheDay() {
    if (g_refreshSuspended > 0 || g_messageBox.tipOrHintShown || !g_options) return;
    g_messageBox.tipOrHintShown = true;
    if (!g_options->tipsOn) return;
    for (;;) {
        const uint32_t tip = g_options->tipCounter % kTipCount;
        // Advanced and saved before the box opens, so the next tip differs even if the game ends
        // while this one is showing. The remainder wraps the counter: kTipCount + 3 gives tip 3,
        // text 2443.
        ++g_options->tipCounter;
        saveOptionsFile();
        std::string text = headed(2407, int32_t(2440 + tip));
        // Every tip opens the box at one height; a text that never measures taller stops the padding.
        for (int i = 0; i < 100 && measure(text, kBoxGeometry.textWidth) < 200; ++i)
            text += "\n";
        if (showMessageBox(text.c_str(), kBoxOkCancel, -1, -1, nullptr, 0, kCheckBoxExtra, buildTips,
                           tipsEvent, 0, 0) != kBoxSecondButton)
            break;
    }
}

uint32_t lastHintShownAt() {
    return g_messageBox.lastHintTime;
}

bool tipOrHintShownThisRun() {
    return g_messageBox.tipOrHintShown;
}

// Records a hint as seen without opening a box. While hints are switched off nothing is recorded.
void markHintShown(int32_t hint) {
    if (!g_options || hint < 0 || hint >= kHintCount) return;
    if (!g_options->hintsOn || g_options->tutorialProgress[hint]) return;
    g_options->tutorialProgress[hint] = 1;
    saveOptionsFile();
}

// Shows each hint once across runs, and only on the set-up screen or in the tutorial game. Text
// 2420 + hint is the body, so hint 3 uses 2423.
void showHintOnce(int32_t hint) {
    if (!g_options || hint < 0 || hint >= kHintCount) return;
    if (!g_options->hintsOn || g_options->tutorialProgress[hint]) return;
    if (g_screenMode != kSetupScreenMode && !inTutorialGame()) return;
    // Set before the box opens: the game's frames run while it is up, and a second request for the
    // same hint must find it already used.
    g_options->tutorialProgress[hint] = 1;
    // Once the last hint is used up, hints switch themselves off. This happens before the box is
    // built, so that box shows its switch unticked.
    if (std::all_of(std::begin(g_options->tutorialProgress), std::end(g_options->tutorialProgress),
                    [](uint8_t f) { return f != 0; }))
        g_options->hintsOn = 0;
    g_messageBox.tipOrHintShown = true;
    saveOptionsFile();
    const std::string text = headed(2410, 2420 + hint);
    showMessageBox(text.c_str(), kBoxOk, -1, -1, nullptr, 0, kCheckBoxExtra, buildHints, hintsEvent, 0, 0);
    // Taken after the box has closed, so lastHintShownAt counts from the end of reading.
    g_messageBox.lastHintTime = getTickMs();
}

// --- the message windows' hooks ---

namespace {

void plainBox(const char* text, uint32_t timeoutMs) {
    showMessageBox(text, kBoxOk, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, timeoutMs);
}

// With an edit buffer the box has a field and no buttons; otherwise it asks yes or no. The answer
// is 1 or 0, not a button id.
int32_t question(const char* text, char* edit, int32_t maxChars, uint32_t timeoutMs) {
    return askYesNo(text, edit && maxChars > 0 ? kBoxNoButtons : kBoxYesNo, edit, edit ? maxChars : 0,
                    timeoutMs)
               ? 1
               : 0;
}

void captionChoice(Window* w, int32_t, int32_t, int32_t, int32_t) {
    const uint32_t ids[2] = {kBoxFirstButton, kBoxSecondButton};
    const char* captions[2] = {g_messageBox.firstCaption, g_messageBox.secondCaption};
    for (int i = 0; i < 2; ++i) {
        // A null or empty caption leaves the button's usual text, but its letter key is still
        // removed below.
        if (captions[i] && *captions[i]) setText(w, ids[i], captions[i]);
        // The captions are the caller's: only Enter and Escape stay as keys.
        if (auto* b = dynamic_cast<ButtonControl*>(w->findControl(ids[i]))) {
            std::fill(std::begin(b->hotKeys), std::end(b->hotKeys), int16_t(0));
            b->hotKeys[0] = i == 0 ? kEnter : kEscape;
        }
    }
}

// Returns the button's id as it is, unlike question. The caption pointers are kept rather than
// copied, so they must stay valid until the box is laid out.
int32_t choiceBox(const char* text, const char* first, const char* second) {
    const char* savedFirst = g_messageBox.firstCaption;
    const char* savedSecond = g_messageBox.secondCaption;
    g_messageBox.firstCaption = first, g_messageBox.secondCaption = second;
    const int32_t r =
        showMessageBox(text, kBoxOkCancel, -1, -1, nullptr, 0, -1, captionChoice, nullptr, 0, 0);
    g_messageBox.firstCaption = savedFirst, g_messageBox.secondCaption = savedSecond;
    return r;
}

int32_t yesNoBox(const char* text) {
    return showMessageBox(text, kBoxYesNo, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 0);
}

} // namespace

// The innermost box's window when boxes are nested; null when none is open or one is still being
// prepared.
Window* openMessageBox() {
    return g_messageBox.box.window;
}

// Besides the modal windows, a held refresh and the set-up and campaign screens: a video playing, a drag
// and drop holding the keys, and the display benchmark at work.
bool screensHoldMessages() {
    return g_modalDepth > 0 || g_refreshSuspended > 0 || g_screenMode == 11 || g_screenMode == 12 ||
           g_video.playing || g_keyBlockFlag || g_developer.editorBusy;
}

// Lets the world's code open boxes without depending on this layer. A hook added here needs
// clearing in resetMessageBoxState too.
void installMessageBoxHooks() {
    g_messageWindowHooks.interfaceBusy = screensHoldMessages;
    g_messageWindowHooks.messageBoxShown = [] { return g_messageBox.box.window != nullptr; };
    g_messageWindowHooks.showMessageBox = plainBox;
    g_messageWindowHooks.showTimedMessage = timedMessageBox;
    g_messageWindowHooks.showStatusText = showTimedStatusText;
    g_messageWindowHooks.askYesNo = question;
    g_messageWindowHooks.showChoiceBox = choiceBox;
    g_messageWindowHooks.showYesNoBox = yesNoBox;
}

void resetMessageBoxState() {
    g_messageWindowHooks.interfaceBusy = nullptr;
    g_messageWindowHooks.messageBoxShown = nullptr;
    g_messageWindowHooks.showMessageBox = nullptr;
    g_messageWindowHooks.showTimedMessage = nullptr;
    g_messageWindowHooks.showStatusText = nullptr;
    g_messageWindowHooks.askYesNo = nullptr;
    g_messageWindowHooks.showChoiceBox = nullptr;
    g_messageWindowHooks.showYesNoBox = nullptr;
    // This also forgets that a tip or hint was shown, so the tip of the day can appear again.
    g_messageBox = MessageBoxState{};
}
