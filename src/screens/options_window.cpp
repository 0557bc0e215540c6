/*
 * Runs the settings window modally and keeps its controls and the option records in step. Input
 * arrives in two ways: slider moves through a position callback, and the other controls as
 * activation events that the handler passes to a dispatcher. Both change the live settings first,
 * then save the options file and write the values back into the controls, so a refused or clamped
 * choice snaps back to what is really in force. One state object holds the open window and a
 * counter that stops this write-back from being taken for player input. Screen refreshes are held
 * back by a shared counter, which must be raised and lowered in pairs.
 */
#include "screens/options_window.h"

#include "engine/bitmap.h"
#include "engine/cd_music.h"
#include "engine/display.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/options.h"
#include "engine/pixel_format.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/ui_settings.h"
#include "mapview/terrain_graphics.h"
#include "screens/options_window_ids.h"
#include "screens/status_area.h"
#include "sim/commands.h"
#include "ui/check_box.h"
#include "ui/control_commands.h"
#include "ui/control_record.h"
#include "ui/cursor.h"
#include "ui/list_box.h"
#include "ui/screen_hooks.h"
#include "ui/screen_update.h"
#include "ui/scroll_bar.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/core_commands.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/world.h"

#include <algorithm>
#include <string>

namespace {

// There is one such object for the one options window. The helpers below reach the window through
// it and do nothing while the pointer is null.
struct OptionsWindowState {
    Window* window = nullptr;
    int32_t writing = 0; // values are being written into the controls: events and slider moves are ignored
    // The window's values are written again on its loop's first event: stacking the window gives the
    // check boxes their layout states back.
    bool valuesPending = false;
};
OptionsWindowState g_optionsWindow;

constexpr int32_t kX = 130, kY = 98;
constexpr int32_t kMaxSpeed = 10; // the speed command's range, as on the main screen
constexpr int32_t kMaxVolume = 100;
constexpr int32_t kMaxDetail = 5, kMaxStatusDetail = 4;

// The detail sliders and the detail word each edits (the options record's u32 at 8 + 4 x index).
struct DetailSlider {
    uint16_t slider;
    int index;
};
// The sliders do not follow the order of the words: slider 34919 edits word 5 and 34929 edits word
// 2. The caption belonging to a slider has the id just below it, so 34919 is described by text
// control 34918.
constexpr DetailSlider kDetailSliders[] = {{34915, 0}, {34917, 1}, {34919, 5}, {34921, 6}, {34923, 4},
                                           {34925, 3}, {34927, 7}, {34929, 2}, {34931, 8}};
constexpr uint16_t kStatusSlider = 34931; // its value is the position; texts 1409 to 1413
constexpr uint16_t kQuietDetailSlider = 34929;

// Returns a reference, so an assignment goes straight into the options record. Neither the index
// nor g_options is checked here; callers test the record first and take the index from
// kDetailSliders.
uint32_t& detailWord(int index) {
    return g_options->detailLevels[index];
}

// Event arguments are integers, so a string travels as its address. The text must stay alive at
// least until the event has been handled.
uintptr_t textArg(const char* text) {
    return reinterpret_cast<uintptr_t>(text);
}

Control* find(uint32_t id) {
    return g_optionsWindow.window ? g_optionsWindow.window->findControl(id) : nullptr;
}
void tick(uint32_t id, bool on) {
    if (g_optionsWindow.window) g_optionsWindow.window->sendEvent(CMD_SET_TICKED, id, on ? 1 : 0, 0);
}
void setText(uint32_t id, const std::string& text) {
    if (g_optionsWindow.window) g_optionsWindow.window->sendEvent(CMD_SET_TEXT, id, textArg(text.c_str()), 0);
}
// The cast gives null for a missing control as well as for one that is not a scroll bar, and then
// nothing is moved.
void setPosition(uint32_t id, int32_t position) {
    if (auto* bar = dynamic_cast<ScrollBarControl*>(find(id))) bar->setPosition(position, false);
}
// Changes the active bit alone and leaves kStateShown as it is, so a control on a hidden page is
// not brought into view by being enabled.
void enable(uint32_t id, bool on) {
    if (Control* c = find(id)) {
        if (on)
            c->state |= kStateActive;
        else
            c->state &= ~kStateActive;
        c->refresh();
    }
}

// The range tests come before the table lookup and guard it. Since the parameters are unsigned, a
// negative value turns into a huge one and is refused as well.
bool modeOffered(uint32_t kind, uint32_t mode) {
    return kind < 2 && mode < 4 && g_displayModeTable[kind][mode].available != 0;
}

void redrawMaps() {
    redrawControlsOfType(kMapSectionControl, 0, 0, g_mapWidth - 1, g_mapHeight - 1);
}

// Turns the 0 to 100 setting into a fraction before formatting: 75 is handed over as 0.75.
std::string volumeText(int32_t value) {
    std::string s;
    return formatNumber(s, 4, value * 0.01, 0, false);
}

// A display switch that happens even when mode and colour kind stay: the 800 x 600 switches change
// what mode 1 and 2 mean without changing the numbers.
void forcedDisplayMode(int32_t kind, int32_t mode) {
    // Kind 1 is the palettized one, so this holds when the display already has the wanted mode and
    // colour kind. It is then released and set up again, and the whole screen is marked for
    // redrawing.
    if (uint32_t(mode) == currentDisplayMode() && (kind == 1) == g_isPalettized && g_displayReady) {
        releaseDisplay();
        setupDisplay();
        invalidateWholeScreen();
        return;
    }
    setDisplayMode(kind, mode, true);
}

void writeValues();

// Gives the chosen page's group the shown and active bits and takes them from the other groups.
// Row 1 turns on 34904 and turns off 34903, 34905 and 34906. Refreshes are held back meanwhile, so
// the half-switched pages are not drawn one by one.
void switchTab(int32_t row) {
    if (!g_optionsWindow.window) return;
    ++g_refreshSuspended;
    for (uint32_t g = kOptPageFirst; g <= kOptPageLast; ++g)
        g_optionsWindow.window->sendEvent(g == uint32_t(kOptPageFirst + row) ? CMD_SET_ENABLE_BITS
                                                                             : CMD_CLEAR_ENABLE_BITS,
                                          g, kStateShown | kStateActive, 0);
    --g_refreshSuspended;
    g_optionsWindow.window->invalidate();
    updateScreen();
}

// Rows outside 0 to 3 are ignored; switching to one would match no group and so hide every page.
void tabSelected(int32_t row, int32_t) {
    if (row >= 0 && row <= kOptPageLast - kOptPageFirst) switchTab(row);
}

void sliderMoved(ScrollBarControl* bar, int32_t position) {
    // writeValues moves the sliders itself; without the test on writing, such a move could be
    // taken for the player's and be applied and saved again.
    if (g_optionsWindow.writing || !bar || !g_options || !g_engineSettings) return;
    const uint32_t id = bar->rec.id;
    ++g_refreshSuspended;
    bool mapRedraw = true;
    if (id == kOptSpeed) {
        // The speed belongs to the game state, so it is posted as a command instead of being
        // written here. The clamp also keeps the value well inside int8_t.
        postCommand(SetGameSpeedCommand{.step = 127, .speed = int8_t(std::clamp(position, 0, kMaxSpeed))});
        mapRedraw = false;
    } else if (id == kOptSound) {
        setSoundVolumeSetting(std::clamp(position, 0, kMaxVolume));
        mapRedraw = false;
    } else if (id == kOptMusic) {
        setMusicVolume(std::clamp(position, 0, kMaxVolume), -1, -1);
        mapRedraw = false;
    } else {
        for (const DetailSlider& d : kDetailSliders) {
            if (d.slider != id) continue;
            // This runs before the level is stored, so that the player's value is the last one
            // written to the word.
            applyDetailPreset(0); // a single level makes the preset a custom one
            if (id == kStatusSlider) {
                detailWord(d.index) = uint32_t(std::clamp(position, 0, kMaxStatusDetail));
                refreshStatusDisplays();
            } else {
                // These sliders stand one above their level: position 4 stores level 3. Positions
                // 0 and 1 both store level 0, and the write-back then puts the thumb at 1.
                detailWord(d.index) = uint32_t(std::clamp(position - 1, 0, kMaxDetail));
            }
            if (id == kStatusSlider || id == kQuietDetailSlider) mapRedraw = false;
        }
    }
    // The map is redrawn for the detail levels but not for speed, volumes, the status level or
    // slider 34929, which cleared the flag above.
    if (mapRedraw) redrawMaps();
    saveOptionsFile();
    writeValues();
    --g_refreshSuspended;
    updateScreen();
}

// Option byte 580: full screen at 800 x 600.
void setHighResolution(bool on) {
    const int32_t kind = int32_t(currentColourKind());
    if (currentDisplayMode() != 0) {
        const uint32_t wanted = on ? 2 : 1;
        // The change is refused only when neither colour kind offers the wanted mode. Writing the
        // values back then returns the box to the stored option, and nothing is saved.
        if (!modeOffered(0, wanted) && !modeOffered(1, wanted)) {
            showMessageBox(getText(on ? 3427 : 3428), 0);
            return writeValues();
        }
        g_options->use800x600 = on ? 1 : 0;
        if (!modeOffered(uint32_t(kind), wanted)) {
            forcedDisplayMode(kind, 1);
        } else {
            forcedDisplayMode(kind, on ? 2 : 1);
            setColourKind(kind);
        }
    } else {
        // In a window, mode 0, the option is only recorded and the display set up again;
        // setFullScreen reads it later to pick mode 2 over mode 1.
        g_options->use800x600 = on ? 1 : 0;
        forcedDisplayMode(kind, 0);
    }
    saveOptionsFile();
    writeValues();
}

// Option byte 581: pan over the 1024 x 768 picture at 800 x 600; only with byte 580.
void setHighResolutionPan(bool on) {
    // Panning needs the 800 x 600 option. Without it the player gets a message and the box is put
    // back from the record.
    if (!g_options->use800x600) {
        showMessageBox(getText(3431), 0);
        return writeValues();
    }
    g_options->panIn800x600 = on ? 1 : 0;
    if (currentDisplayMode() != 0)
        forcedDisplayMode(int32_t(currentColourKind()), int32_t(currentDisplayMode()));
    else
        updateScreen(true, true);
    saveOptionsFile();
    writeValues();
}

void setFullScreen(bool on) {
    // Mode 0 is the window, 1 the plain full screen and 2 the 800 x 600 one.
    const int32_t mode = on ? (g_options->use800x600 ? 2 : 1) : 0;
    if (!modeOffered(currentColourKind(), uint32_t(mode)) &&
        !modeOffered(1 - currentColourKind(), uint32_t(mode))) {
        // No write-back is needed here or in setColour: act calls writeValues after both, which
        // restores the tick the player changed.
        showMessageBox(getText(on ? 392 : 393), 0);
        return;
    }
    setDisplayModeNumber(mode);
    updateScreen(true, true);
}

// Kind 0 is 16-bit colour and kind 1 is 256 colours. The current display mode stays, so the new
// kind must offer that same mode.
void setColour(int32_t kind) {
    if (!modeOffered(uint32_t(kind), currentDisplayMode())) {
        showMessageBox(getText(kind == 0 ? 390 : 391), 0);
        return;
    }
    setColourKind(kind);
}

// The hint is stored first, then the masks of the mode now in use are set again from the table and
// the screen is redrawn, all without a mode switch.
void setPixelFormatHint(uint32_t hint) {
    g_engineSettings->pixelFormatOverride = hint;
    const DisplayModeEntry& e = g_displayModeTable[currentColourKind()][currentDisplayMode()];
    setPixelFormatMasks(e.rMask, e.gMask, e.bMask);
    updateScreen(true, true);
}

// What an activation of a control does; false when the control is not the table's. A check box's
// activation carries its new state: the box itself may already have been written over from the record
// (the values written again on the loop's first event), which would turn the player's click round.
bool act(uint32_t id, uint32_t ticked) {
    OptionsRecord& o = *g_options;
    switch (id) {
    case kOptPreset: {
        auto* list = dynamic_cast<ListBoxControl*>(find(kOptPreset));
        // With no row selected there is nothing to apply or save, but the event still counts as
        // handled.
        if (!list || list->selectedRow < 0) return true;
        ++g_refreshSuspended;
        applyDetailPreset(uint32_t(std::clamp(list->selectedRow, 0, 5)));
        --g_refreshSuspended;
        break;
    }
    case kOptColour16:
    case kOptColour8:
        setColour(id == kOptColour8 ? 1 : 0);
        break;
    case kOptOption60:
        o.devSwitch42002 = ticked;
        redrawMaps();
        break;
    case kOptOption80:
        o.option80 = ticked;
        break;
    case kOptCoastOn:
    case kOptCoastOff:
        // Two boxes edit one option from opposite sides: ticking the first or unticking the second
        // turns it on. The flag is set before the coast images are loaded and the maps redrawn.
        o.enoughMemory = id == kOptCoastOn ? ticked : !ticked;
        o.option112 = o.enoughMemory;
        loadCoastImages();
        redrawMaps();
        break;
    case kOptOption88First:
    case kOptOption88First + 1:
    case kOptOption88First + 2:
        // The ids run against the values: 34941 stores 2, 34942 stores 1 and 34943 stores 0.
        // writeValues turns this round the same way when it picks the box to tick.
        o.option88 = uint32_t(2 - (id - kOptOption88First));
        redrawMaps();
        break;
    case kOptFullScreen:
        setFullScreen(ticked != 0);
        break;
    case kOptOption451:
        // This option is flipped from its stored value, as is the game cursor below; the tick
        // carried by the event is not used.
        o.option451 = o.option451 == 0 ? 1 : 0;
        break;
    case kOptGameCursor:
        if (g_uiSettings) {
            g_uiSettings->softwareCursor = g_uiSettings->softwareCursor ? 0 : 1;
            if (g_cursorManager) g_cursorManager->setSoftwareCursor(g_uiSettings->softwareCursor != 0);
        }
        break;
    case kOptOpeningVideo:
        o.playOpeningVideo = ticked;
        break;
    case kOptOption548First:
    case kOptOption548First + 1:
    case kOptOption548First + 2:
        o.option548 = id - kOptOption548First;
        break;
    case kOptOption455:
        o.tipsOn = ticked;
        break;
    case kOptHintsAgain:
        o.tutorialFlag = ticked;
        // The progress is cleared whether the box was ticked or unticked.
        std::fill(std::begin(o.tutorialProgress), std::end(o.tutorialProgress), uint8_t(0));
        break;
    case kOptOption552First:
    case kOptOption552First + 1:
    case kOptOption552First + 2:
        o.option552 = id - kOptOption552First;
        break;
    case kOptPixelFormatFirst:
    case kOptPixelFormatFirst + 1:
    case kOptPixelFormatFirst + 2:
        setPixelFormatHint(id - kOptPixelFormatFirst);
        break;
    case kOptOption572: {
        auto* list = dynamic_cast<ListBoxControl*>(find(kOptOption572));
        if (list && list->selectedRow >= 0) o.option572 = uint32_t(std::clamp(list->selectedRow, 0, 4));
        break;
    }
    case kOptOption576:
        o.demolishOnFailure = uint8_t(ticked);
        break;
    case kOptHighResolution:
        setHighResolution(ticked != 0);
        // Both 800 x 600 setters write the values back on every path and save when they change
        // something, so the shared ending is skipped.
        return true;
    case kOptHighResolutionPan:
        setHighResolutionPan(ticked != 0);
        return true;
    default:
        return false;
    }
    saveOptionsFile();
    writeValues();
    return true;
}

// Copies the settings into every control that shows one. Stored numbers are clamped on the way, so
// a value out of range picks the nearest valid row, box or position instead of an id belonging to
// another control.
void writeValues() {
    if (!g_optionsWindow.window || !g_options || !g_engineSettings) return;
    OptionsRecord& o = *g_options;
    // While this is above zero the handler and sliderMoved return early, so the events sent below
    // cannot change or save options. Every path past this point must lower both counters again.
    ++g_optionsWindow.writing;
    ++g_refreshSuspended;
    const int32_t speed = std::clamp(int32_t(g_gameState.speed), 0, kMaxSpeed);
    setText(kOptSpeedText, "< " + std::to_string(speed) + " >");
    setPosition(kOptSpeed, speed);
    const int32_t sound = std::clamp(int32_t(g_engineSettings->soundVolume), 0, kMaxVolume);
    const int32_t music = std::clamp(int32_t(g_engineSettings->musicVolume), 0, kMaxVolume);
    setText(kOptSoundText, volumeText(sound));
    setPosition(kOptSound, sound);
    setText(kOptMusicText, volumeText(music));
    setPosition(kOptMusic, music);
    for (const DetailSlider& d : kDetailSliders) {
        if (d.slider == kStatusSlider) {
            const int32_t v = std::clamp(int32_t(detailWord(d.index)), 0, kMaxStatusDetail);
            // A status level of 3 shows text 1412 with the thumb at 3, while level 3 of another
            // slider shows text 1403 with the thumb at 4.
            setText(d.slider - 1, getText(1409 + v));
            setPosition(d.slider, v);
        } else {
            const int32_t v = std::clamp(int32_t(detailWord(d.index)), 0, kMaxDetail);
            setText(d.slider - 1, getText(1400 + v));
            setPosition(d.slider, v + 1);
        }
    }
    g_optionsWindow.window->sendEvent(CMD_SELECT, kOptPreset,
                                      uintptr_t(std::min<uint32_t>(o.detailPreset, 5)), 0);
    g_optionsWindow.window->sendEvent(CMD_SELECT, kOptOption572,
                                      uintptr_t(std::min<uint32_t>(o.option572, 4)), 0);
    tick(kOptOption60, o.devSwitch42002 != 0);
    tick(kOptOption80, o.option80 != 0);
    // For a radio set only the chosen box is ticked; its partners share a radio group number in
    // the layout.
    tick(o.enoughMemory > 0 ? kOptCoastOn : kOptCoastOff, true);
    tick(kOptOption88First + 2 - std::min<uint32_t>(o.option88, 2), true);
    tick(g_isPalettized ? kOptColour8 : kOptColour16, true);
    tick(kOptFullScreen, currentDisplayMode() != 0);
    tick(kOptOption451, o.option451 != 0);
    tick(kOptGameCursor, g_uiSettings && g_uiSettings->softwareCursor);
    tick(kOptOpeningVideo, o.playOpeningVideo != 0);
    tick(kOptOption455, o.tipsOn != 0);
    tick(kOptOption576, o.demolishOnFailure != 0);
    tick(kOptHintsAgain, o.tutorialFlag != 0);
    tick(kOptOption548First + std::min<uint32_t>(o.option548, 2), true);
    tick(kOptOption552First + std::min<uint32_t>(o.option552, 2), true);
    tick(kOptPixelFormatFirst + std::min<uint32_t>(g_engineSettings->pixelFormatOverride, 2), true);
    tick(kOptHighResolution, o.use800x600 != 0);
    // Panning cannot stay on without 800 x 600, so the record itself is corrected before its box
    // is written.
    if (!o.use800x600) o.panIn800x600 = 0;
    tick(kOptHighResolutionPan, o.panIn800x600 != 0);
    // The 800 x 600 box can be used only in full screen, and the panning box only in mode 2.
    enable(kOptHighResolution, currentDisplayMode() != 0);
    enable(kOptHighResolutionPan, currentDisplayMode() == 2);
    --g_refreshSuspended;
    --g_optionsWindow.writing;
    updateScreen();
}

// The new place is counted from the control's present one, so a second call would move it further.
// If the control is found, the window exists too.
void moveUp(uint32_t id, int32_t by) {
    if (Control* c = find(id)) g_optionsWindow.window->sendEvent(CMD_SET_Y, id, uintptr_t(c->rec.y - by), 0);
}

// Builds the box in code with wider label and height values than the layout's boxes. The group
// decides which page it appears on, and the window must be open.
void addCheckBox(uint16_t id, uint16_t group, int32_t x, int32_t y, int caption, int help) {
    CheckBoxRecord r;
    r.common = commonRecord(kCheckBoxControl, id, 1, x, y, 315, 30);
    r.common.group = group;
    r.common.imageSetName = "eventset.imb";
    r.common.helpText = getText(help);
    r.common.hJustify = 2; // beside the box, as the layout's own boxes
    r.label = getText(caption);
    r.boxOffsetY = 4, r.untickedImage = 0, r.tickedImage = 1, r.labelX = 34, r.labelWidth = 280,
    r.labelHeight = 30;
    g_optionsWindow.window->addControl(new CheckBoxControl(&r));
}

// English and German have room for three more game options and the 800 x 600 pair.
void addLanguageControls() {
    addCheckBox(kOptOption576, kOptPageFirst + 2, 371, 318, 2914, 2915);
    TextRecord t;
    t.common = commonRecord(kTextControl, kOptOption572Text, 1, 319, 356, 80, 28);
    t.common.group = kOptPageFirst + 2;
    t.text = getText(2901);
    g_optionsWindow.window->addControl(new TextControl(&t));
    ListBoxRecord l;
    l.common = commonRecord(kListBoxControl, kOptOption572, 1, 409, 356, 228, 33);
    l.common.group = kOptPageFirst + 2;
    l.common.imageSetName = "trainbdl.imb";
    l.common.helpText = getText(2902);
    l.visibleRows = 5, l.rowsLeft = 6, l.rowWidth = 200, l.rowHeight = 16, l.textJustifyV = 1, l.dropDown = 1;
    g_optionsWindow.window->addControl(new ListBoxControl(&l));
    // Rows 0 to 4 take texts 2903 to 2907, and the row number is the value stored in option572.
    for (int k = 0; k < 5; ++k)
        g_optionsWindow.window->sendEvent(CMD_ADD_ROW, kOptOption572, textArg(getText(2903 + k)),
                                          uintptr_t(k));
    // The growing steps close the gaps between the boxes: 230, 262, 294 and 326 become 215, 242,
    // 269 and 296, which leaves room for the new box at 318.
    moveUp(kOptOption80, 15);
    moveUp(kOptOption451, 20);
    moveUp(kOptOption455, 25);
    moveUp(kOptHintsAgain, 30);
    const Control* video = find(kOptOpeningVideo);
    // Read before the video box is moved. From its layout place, 326, the new boxes land at 323
    // and 350, below the video box's final place at 296; read afterwards, they would be laid over
    // it.
    const int32_t videoY = video ? video->rec.y : 0;
    addCheckBox(kOptHighResolution, kOptPageFirst, 371, videoY - 3, 3425, 3426);
    addCheckBox(kOptHighResolutionPan, kOptPageFirst, 371, videoY + 24, 3429, 3430);
    moveUp(kOptFullScreen, 12);
    moveUp(kOptOption60, 18);
    moveUp(kOptGameCursor, 24);
    moveUp(kOptOpeningVideo, 30);
}

} // namespace

uint32_t optionsWindowHandler(UiEvent* ev) {
    // Runs on every event, even those ignored below, so the game goes on getting its frames while
    // this modal loop holds control.
    if (g_screenHooks.runGameFrame) g_screenHooks.runGameFrame();
    if (g_optionsWindow.writing) return 0;
    if (g_optionsWindow.valuesPending) {
        g_optionsWindow.valuesPending = false;
        writeValues();
    }
    if (ev->type == EV_CONTROL_RELEASED && (ev->p1 == kOptClose || ev->p1 == kOptSpare)) {
        // This hold is not released here: openOptionsWindow lowers the counter once the window is
        // gone, so refreshes stay suspended while it is being closed.
        ++g_refreshSuspended;
        const uintptr_t id = ev->p1;
        // The release event is rewritten in place to end the modal loop, with the button's id as
        // the result openOptionsWindow tests.
        ev->type = EV_END_MODAL;
        ev->p1 = id;
        return 0;
    }
    // Both records are tested first because act uses them unchecked. The tick is reduced to 0 or
    // 1, as act stores it straight into option fields.
    if (ev->type == EV_CONTROL_ACTIVATED && g_options && g_engineSettings &&
        act(uint32_t(ev->p1), uint32_t(ev->p2 != 0)))
        return 0;
    return 1;
}

int32_t openOptionsWindow() {
    g_optionsWindow.window = new Window;
    if (!g_optionsWindow.window->loadLayout(kX, kY, kOptionsWindowLayout)) {
        delete g_optionsWindow.window;
        g_optionsWindow.window = nullptr;
    }
    if (g_optionsWindow.window) {
        for (int k = 0; k < 3; ++k)
            g_optionsWindow.window->sendEvent(CMD_ADD_ROW, kOptTabs, textArg(getText(1394 + k)),
                                              uintptr_t(k));
        // These controls are added before the first page switch, so that they are shown or hidden
        // together with the page group they join.
        if (g_languageStyle == 0 || g_languageStyle == 1) addLanguageControls();
        g_optionsWindow.window->sendEvent(CMD_SET_SELECTION_CALLBACK, kOptTabs,
                                          reinterpret_cast<uintptr_t>(&tabSelected), 0);
        enable(kOptSpare, false);
        // The step of 2 visits 34907, 34909 and 34911 and passes over the text controls between
        // them.
        for (uint32_t id = kOptSpeed; id <= kOptMusic; id += 2)
            if (auto* bar = dynamic_cast<ScrollBarControl*>(find(id))) bar->positionCb = sliderMoved;
        for (const DetailSlider& d : kDetailSliders)
            if (auto* bar = dynamic_cast<ScrollBarControl*>(find(d.slider))) bar->positionCb = sliderMoved;
        // The six rows match the presets 0 to 5 that act and writeValues clamp to, so a row number
        // is the preset number.
        for (int k = 0; k < 6; ++k)
            g_optionsWindow.window->sendEvent(CMD_ADD_ROW, kOptPreset, textArg(getText(1417 + k)),
                                              uintptr_t(k));
        g_optionsWindow.window->sendEvent(CMD_SELECT, kOptTabs, 0, 0);
        switchTab(0);
        // This comes after the rows are added, so the lists have something to select, and after
        // switchTab, whose active bits would otherwise undo the enabling done here.
        writeValues();
        g_optionsWindow.valuesPending = true;
    }
    const uint32_t result = runModalWindow(g_optionsWindow.window, optionsWindowHandler, 0, 0, false, 0);
    if (g_optionsWindow.window) {
        closeWindow(g_optionsWindow.window);
        delete g_optionsWindow.window;
        // Cleared after deletion so that find and the other helpers see no window instead of a
        // dangling pointer.
        g_optionsWindow.window = nullptr;
    }
    // Balances the hold taken when a button closed the window. The test keeps the counter from
    // going below zero when the loop ended without one.
    if (g_refreshSuspended > 0) --g_refreshSuspended;
    return result == kOptSpare ? 0 : 1;
}

Window* optionsWindow() {
    return g_optionsWindow.window;
}

// Only forgets the state; a window that is still open is neither closed nor deleted here.
void resetOptionsWindowState() {
    g_optionsWindow = OptionsWindowState{};
}
