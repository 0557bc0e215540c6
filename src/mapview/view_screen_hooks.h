// What the map view asks of the screens and the editor above it. They fill the members where they
// install their hooks; a member left null answers as a program without them: no screen opens, the
// status area is not drawn, no undo point is kept.
#pragma once
#include <cstdint>

struct ViewScreenHooks {
    // The screen switch (src/screens): a second press on a station or train opens its detail screen.
    void (*setScreenMode)(int32_t mode, int32_t updateNow) = nullptr;
    // The main screen's status area (src/screens): the date display after the world marked a new day.
    void (*drawDateDisplay)() = nullptr;
    // The main screen's side list (src/screens): a build panel takes the narrow list's side, so the
    // wide list would cover it and the turn and zoom buttons.
    void (*setMainPanelMode)(int32_t mode) = nullptr;
    // The main screen's panels after a world was set up: the side list's tab, no build panel, every list
    // filled again and the default info panel.
    void (*panelsForNewWorld)() = nullptr;
    // The scenario editor (src/editor): an undo point before a tool other than the selection is taken.
    void (*saveUndoPoint)() = nullptr;
};
extern ViewScreenHooks g_viewScreenHooks;
