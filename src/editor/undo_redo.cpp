/*
 * Gives the map editor one undo and one redo step by saving and loading the whole world through
 * the game-file hooks. saveUndoPoint stores the world before a change; editorUndo first stores the
 * present world as the redo snapshot and then loads the undo one, and editorRedo loads that redo
 * snapshot. The two flags in g_undoRedo tell which snapshots count, whatever files lie on disk.
 * One toolbar button serves both directions, so the flags also decide its look after each step.
 */
#include "editor/undo_redo.h"

#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/options.h"
#include "engine/stream.h"
#include "mapview/main_window_ids.h"
#include "screens/file_options.h"
#include "ui/control_commands.h"
#include "ui/screen_update.h"
#include "ui/window_manager.h"
#include "world/message_windows.h"
#include "world/net_session.h"
#include "world/world.h"

#include <cstring>

UndoRedoState g_undoRedo;

namespace {

constexpr const char* kUndoName = "Undo";
constexpr const char* kRedoName = "Redo";
constexpr int32_t kNoRedoText = 368, kNoUndoText = 369;
constexpr int32_t kUndoHelpText = 49, kRedoHelpText = 50;

bool editing() {
    return g_mapEditorMode && getNetPlayerCount() < 2;
}

bool undoOptionOn() {
    return g_options && g_options->editorUndo;
}

void refreshMenuChecks() {
    if (g_engineHooks.syncDebugMenuChecks) g_engineHooks.syncDebugMenuChecks();
}

// saveGame writes the file name into the scenario's name, so the snapshot file holds "Undo" or "Redo"
// as its name: neither writing nor reading one may rename the map being edited.
struct KeptScenarioName {
    // Copied on construction and put back on destruction, so the name is restored after the hook
    // has run, whether it succeeded or failed.
    char name[sizeof g_scenario.name];
    KeptScenarioName() { std::memcpy(name, g_scenario.name, sizeof name); }
    ~KeptScenarioName() { std::memcpy(g_scenario.name, name, sizeof name); }
};

bool saveSnapshot(const char* name) {
    if (!g_gameFileHooks.saveGame) return false;
    KeptScenarioName kept;
    return g_gameFileHooks.saveGame(name, false);
}

bool loadSnapshot(const char* name) {
    if (!g_gameFileHooks.loadGame) return false;
    KeptScenarioName kept;
    return g_gameFileHooks.loadGame(name, 1);
}

// The file stays on disk for the next snapshot of that name to overwrite.
void dropSnapshot(const char* name, uint32_t& flag) {
    closeStreamsOfFile((std::string("games\\") + name + ".GM2").c_str());
    flag = 0;
}

// Steps 1 to 3 of a new undo point; the redo snapshot goes only once the undo one is written, so a
// failed save leaves both as they were.
void takeUndoPoint() {
    // Saving comes before any flag changes.
    if (!saveSnapshot(kUndoName)) return;
    if (g_undoRedo.redoAvailable) {
        dropSnapshot(kRedoName, g_undoRedo.redoAvailable);
        refreshMenuChecks();
    }
    if (!g_undoRedo.undoAvailable) {
        g_undoRedo.undoAvailable = 1;
        refreshMenuChecks();
    }
}

} // namespace

void saveUndoPoint() {
    if (!editing()) return;
    if (undoOptionOn()) takeUndoPoint();
    updateUndoRedoButtons();
}

void editorUndo() {
    if (!editing()) return;
    // Must come before the load below, which replaces the world that redo has to bring back.
    if (saveSnapshot(kRedoName)) g_undoRedo.redoAvailable = 1;
    if (!g_undoRedo.undoAvailable)
        showMessageBox(getText(kNoUndoText), 0);
    else if (loadSnapshot(kUndoName))
        g_undoRedo.undoAvailable = 0;
    refreshMenuChecks();
    updateUndoRedoButtons();
}

// The redo snapshot is used up by a successful load and no undo point is made, so after change,
// undo and redo neither flag is set. A failed load keeps the snapshot for another try.
void editorRedo() {
    if (!editing()) return;
    if (!g_undoRedo.redoAvailable)
        showMessageBox(getText(kNoRedoText), 0);
    else if (loadSnapshot(kRedoName))
        dropSnapshot(kRedoName, g_undoRedo.redoAvailable);
    refreshMenuChecks();
    updateUndoRedoButtons();
}

void setEditorUndoOption() {
    const uint32_t on = undoOptionOn() ? 1 : 0;
    // The option as 0 or 1 is compared with the undo flag: if they agree, for example on with an
    // undo point held, nothing is done.
    if (on == g_undoRedo.undoAvailable || !editing()) return;
    if (!on) {
        if (g_undoRedo.undoAvailable) dropSnapshot(kUndoName, g_undoRedo.undoAvailable);
        if (g_undoRedo.redoAvailable) dropSnapshot(kRedoName, g_undoRedo.redoAvailable);
    } else if (!g_undoRedo.undoAvailable) {
        // Switching the option on takes a point at once, so the world of this moment can be
        // returned to.
        takeUndoPoint();
    }
    refreshMenuChecks();
    updateUndoRedoButtons();
}

void updateUndoRedoButtons() {
    if (!g_mapEditorMode) return;
    // Undo has precedence: with both snapshots held the button shows undo, and it turns to redo
    // only when the redo snapshot stands alone.
    const bool redoOnly = !g_undoRedo.undoAvailable && g_undoRedo.redoAvailable;
    routeEventArgs(CMD_SET_NORMAL_IMAGE, kUndoButton, redoOnly ? 40 : 28, 0);
    routeEventArgs(CMD_SET_PRESSED_IMAGE, kUndoButton, redoOnly ? 41 : 29, 0);
    if (g_undoRedo.undoAvailable || g_undoRedo.redoAvailable) {
        routeEventArgs(CMD_SET_STATE, kUndoButton, 3, 0);
        routeEventArgs(CMD_SET_HELP_TEXT, kUndoButton,
                       uintptr_t(getText(redoOnly ? kRedoHelpText : kUndoHelpText)), 0);
    } else {
        routeEventArgs(CMD_CLEAR_STATE, kUndoButton, 3, 0);
    }
    updateScreen();
}

void resetUndoRedoState() {
    g_undoRedo = UndoRedoState{};
}
