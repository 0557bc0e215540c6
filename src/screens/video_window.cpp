/*
 * Plays one film at a time, in one of two ways chosen by the film's table row. A full-screen film
 * runs inside playVideo as a modal loop, with videoEventFilter advancing it and ending it, and
 * everything is restored before the call returns. A windowed film is put on the window stack and
 * playVideo returns at once; closeVideoWindowIfFinished must then be called repeatedly to advance
 * it and finally close it. Both ways share g_video, whose finished flag is raised by
 * markVideoFinished.
 */
#include "screens/video_window.h"

#include "engine/bitmap.h"
#include "engine/cd_music.h"
#include "engine/display.h"
#include "engine/timing.h"
#include "engine/ui_event.h"
#include "platform/files.h"
#include "screens/video_window_ids.h"
#include "ui/control_commands.h"
#include "ui/cursor.h"
#include "ui/screen_hooks.h"
#include "ui/screen_update.h"
#include "ui/video_section.h"
#include "ui/window.h"
#include "ui/window_manager.h"

#include <string>

VideoWindowState g_video;

namespace {

// The display mode in full-screen videos: 640 x 480 in 8-bit colour.
constexpr int32_t kVideoDisplayMode = 3;
constexpr int32_t kEightBitColour = 1;

bool fullScreenEntry(int32_t entry) {
    return entry >= 0 && entry < kVideoCount && videoRow(entry).flag1 != 0;
}

// The films that end the scenario and the opening play to their end and close: no held last frame.
bool closesAtItsEnd(int32_t entry) {
    return (entry >= 13 && entry <= 31) || (entry >= 64 && entry <= 82);
}

// Null when there is no window, no such control, or a control of another type, so callers test the
// result.
SmackSectionControl* section() {
    return g_video.window
               ? dynamic_cast<SmackSectionControl*>(g_video.window->findControl(kVideoWindowSection))
               : nullptr;
}

void closeVideoWindow() {
    if (!g_video.window) return;
    closeWindow(g_video.window);
    delete g_video.window;
    g_video.window = nullptr;
}

} // namespace

// The local anim folder is tried first, then the CD drive, whose index counts from A: index 3
// looks for D:anim\name.smk.
bool videoExists(int32_t entry) {
    if (entry <= 0 || entry >= kVideoCount) return false;
    const std::string name = videoRow(entry).name;
    if (plat::fileExists(".\\anim\\" + name + ".SMK")) return true;
    return g_cdDriveIndex >= 0 && g_cdDriveIndex <= 25 &&
           plat::fileExists(std::string(1, char('A' + g_cdDriveIndex)) + ":anim\\" + name + ".smk");
}

// Returns 0 only when a film is already playing, and then afterCallback is not called. It is
// called for an entry outside the table and after a full-screen film, not for a windowed one.
int32_t playVideo(int32_t entry, void (*afterCallback)()) {
    if (g_video.playing != 0) return 0;
    // A row outside the table plays nothing; the caller goes on as after a video.
    if (entry <= 0 || entry >= kVideoCount) {
        if (afterCallback) afterCallback();
        return 1;
    }
    g_video.playing = 1;
    g_video.entry = entry;
    g_video.finished = false;
    const bool full = fullScreenEntry(entry);
    if (full) {
        ++g_refreshSuspended;
        if (g_cursorManager) g_cursorManager->hide(false);
    }
    pauseMusic();
    const int32_t savedKind = int32_t(currentColourKind());
    const int32_t savedMode = int32_t(currentDisplayMode());

    g_video.window = new Window;
    const char* layout = kVideoWindowLayout;
    // A saved mode of 0 leaves the display as it is and takes the other layout; the restoring code
    // below tests the same value, so the two conditions must stay alike.
    if (full && savedMode != 0) {
        if (g_cursorManager) g_cursorManager->hide(false);
        setColourKind(kEightBitColour);
        setDisplayModeNumber(kVideoDisplayMode);
        clearDirtyRects();
        invalidateWholeScreen();
        layout = kVideoFullScreenLayout;
    } else if (full) {
        layout = kVideoInWindowLayout;
        invalidateWholeScreen();
    }
    if (!g_video.window->loadLayout(0, 0, layout)) {
        delete g_video.window;
        g_video.window = nullptr;
    }
    if (SmackSectionControl* s = section()) {
        if (closesAtItsEnd(entry)) s->holdLastFrame = 0;
        g_video.window->sendEvent(CMD_SET_COMPLETION_CALLBACK, kVideoWindowSection,
                                  reinterpret_cast<uintptr_t>(&markVideoFinished), 0);
        g_video.window->sendEvent(CMD_SET_PAINT_CALLBACK, kVideoWindowFrame,
                                  reinterpret_cast<uintptr_t>(&drawVideoFrame), 0);
        // The film is opened last, once the completion and paint callbacks are in place.
        g_video.window->sendEvent(CMD_OPEN_VIDEO, kVideoWindowSection, uintptr_t(entry), 0);
    } else {
        // No window or no section: nothing to wait for.
        markVideoFinished();
    }
    if (full && g_refreshSuspended > 0) --g_refreshSuspended;

    if (!full) {
        // The playing flag stays at 1 after this return, which makes further playVideo calls
        // answer 0 until closeVideoWindowIfFinished lowers it.
        if (g_video.window) addWindowToStack(g_video.window, 1, true, 0);
        resumeMusic();
        return 1;
    }

    if (g_video.window) runModalWindow(g_video.window, videoEventFilter, 0, 0, false, 0);
    // Runs before the window is closed and the display restored, with playing still 1, so a
    // playVideo call made from inside the callback returns 0.
    if (afterCallback) afterCallback();
    closeVideoWindow();
    if (savedMode != 0) {
        setColourKind(savedKind);
        setDisplayModeNumber(savedMode);
        if (g_cursorManager) g_cursorManager->show(false);
        clearDirtyRects();
        invalidateWholeScreen();
        if (g_cursorManager) {
            g_cursorManager->endBusy();
            g_cursorManager->setCursor(0);
        }
    }
    // Pairs with the first hide; the show in the block above pairs with the second one, made only
    // when the display mode was switched.
    if (g_cursorManager) g_cursorManager->show(false);
    g_video.playing = 0;
    g_video.entry = -1;
    g_video.finished = true;
    resumeMusic();
    return 1;
}

void markVideoFinished() {
    g_video.finished = true;
    g_video.finishedAt = getTickMs();
}

// Full-screen films are left alone because playVideo closes those itself. A film that ends during
// the step below is closed at the next call, since this one returns right after advancing.
void closeVideoWindowIfFinished() {
    if (!g_video.window || fullScreenEntry(g_video.entry)) return;
    // The windowed video's frames are polled here, the one pass every routed event makes.
    if (!g_video.finished) {
        if (SmackSectionControl* s = section()) s->advanceIfDue(1);
        return;
    }
    closeVideoWindow();
    g_video.entry = -1;
    if (g_video.playing > 0) --g_video.playing;
}

// Marking the film finished first makes the call below take its closing path at once. A
// full-screen film is not stopped here.
void stopVideo() {
    if (!g_video.window || fullScreenEntry(g_video.entry)) return;
    markVideoFinished();
    closeVideoWindowIfFinished();
}

uint32_t isVideoPlaying() {
    return g_video.playing;
}

void drawVideoFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    if (g_backBuffer.width != 1024 || drawingSwitchedOff()) return;
    clearRect(&g_backBuffer, 0, 0, 1023, 143);
    clearRect(&g_backBuffer, 0, 623, 1023, 767);
    clearRect(&g_backBuffer, 0, 144, 191, 623);
    clearRect(&g_backBuffer, 831, 144, 1023, 623);
}

// Runs a game frame for each event, so the game's frame work goes on during the modal loop. Idle
// events advance the film; once it has finished, or on a key press or a control event, the event
// itself is rewritten into the one that ends the loop. A film that ends in this very step falls
// through and closes in the same pass.
uint32_t videoEventFilter(UiEvent* ev) {
    if (g_screenHooks.runGameFrame) g_screenHooks.runGameFrame();
    if (ev->type == EV_NULL && !g_video.finished) {
        if (SmackSectionControl* s = section()) s->advanceIfDue(1);
        // The frame already steps on every pass while the busy counter is set.
        if (!g_video.finished) return 1;
    }
    if (g_video.finished || ev->type == EV_KEY_DOWN || ev->type == EV_CONTROL_ACTIVATED ||
        ev->type == EV_CONTROL_RELEASED) {
        ev->type = EV_END_MODAL;
        ev->p1 = 0;
        return 0;
    }
    return 1;
}

Window* videoWindow() {
    return g_video.window;
}
int32_t currentVideoEntry() {
    return g_video.entry;
}
bool videoFinished() {
    return g_video.finished;
}

void resetVideoWindowState() {
    // The toolkit's reset forgets its windows: the window is dropped, not closed.
    g_video = VideoWindowState{};
}
