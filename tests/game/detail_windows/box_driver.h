// Message boxes driven as a player drives them: each new box's text is recorded, the step the test
// set does its work inside the box (the box's own events, queued), and the box is then accepted with
// its first button or, when the step says so, left with its second.
#pragma once
#include "economy/economy_records.h"
#include "game/screens/main_screen_fixture.h"
#include "screens/message_box_ids.h"
#include "support/screenshot.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"
#include "ui/window_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <functional>

namespace box_driver {

// True: accept the box; false: cancel it.
inline std::function<bool(Window*)> g_inBox;

inline void push(uint32_t type, uint32_t control) {
    UiEvent e{};
    e.type = type;
    e.p1 = control;
    pushInputEvent(e);
}

inline void driveBoxes() {
    static const Window* seen = nullptr;
    plat::advanceFakeTime(10);
    keepUiAlive();
    Window* box = openMessageBox();
    if (!box) seen = nullptr;
    if (!box || box == seen) return;
    seen = box;
    const auto* text = dynamic_cast<const TextControl*>(box->findControl(kBoxText));
    g_boxTexts.push_back(text ? text->text : "");
    const bool accept = g_inBox ? g_inBox(box) : true;
    push(EV_CONTROL_RELEASED, accept ? kBoxFirstButton : kBoxSecondButton);
}

// Text typed into a field of the box, as the field reports the change.
inline void typeInto(Window* box, uint16_t field, const char* text) {
    if (auto* f = dynamic_cast<TextControl*>(box->findControl(field))) f->text = text;
    push(EV_CONTROL_ACTIVATED, field);
}

// True at a pass of a window's loop with the screen painted whole: the idle hook also runs inside an
// update, between the map's drawing and the windows' over it, where a shot would catch half a frame.
inline bool screenSettled() {
    return !isScreenUpdating() && dirtyRects().empty() && g_refreshSuspended == 0;
}

// A window that runs a loop of its own: measured from the idle hook once it stands on top, painted
// and settled, then left by a click on one of its controls (the top window's, else any window's);
// boxes met on the way are accepted.
struct OnTop {
    static inline std::function<bool()> ready;
    static inline std::function<void()> measure;
    static inline uint32_t leave = 0;
    static inline bool measured = false;
    static inline int32_t waited = 0;
    static void leaveNow() {
        const Control* c = g_topWindow ? g_topWindow->findControl(leave) : nullptr;
        if (!c && leave) c = findControlInAnyWindow(leave);
        if (c) postClick(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
    }
    static void idle() {
        // A window that never gets ready is left all the same, so the test goes on to say so.
        if (!measured && ++waited > 5000) {
            measured = true;
            ADD_FAILURE() << "the window never got ready";
            leaveNow();
            return;
        }
        if (measured || !ready || !ready() || !screenSettled()) {
            driveBoxes();
            return;
        }
        keepUiAlive();
        measured = true;
        measure();
        leaveNow();
    }
};

// The screen's golden hash, its PCX also written into $KDX_SHOTS (when set) as name.pcx to be looked at.
inline std::string goldenShot(const char* name) {
    if (const char* folder = std::getenv("KDX_SHOTS"))
        writePcxScreenshot((std::string(folder) + "/" + name + ".pcx").c_str(), g_backBuffer, true, 0, 0,
                           int32_t(g_backBuffer.width), int32_t(g_backBuffer.height));
    return screenshotHash(g_backBuffer, true);
}

} // namespace box_driver

// KITBENCH opened from the set-up screen, its boxes driven, the local chairman at hand.
class DrivenBoxTest : public MainScreenTest {
  protected:
    void TearDown() override {
        box_driver::g_inBox = nullptr;
        g_engineHooks.idle = keepUiAlive;
        MainScreenTest::TearDown();
    }
    void openDriven() {
        openKitMap();
        g_engineHooks.idle = box_driver::driveBoxes;
        me = getLocalPlayer();
        ASSERT_NE(me, nullptr);
    }
    Player* me = nullptr;
};
