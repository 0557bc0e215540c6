// The map editor's one step of undo and one of redo, each held as a whole saved game ("games\Undo.GM2"
// and "games\Redo.GM2"). Nothing acts outside map-editor mode or with two or more seats: the snapshots
// replace the world outside every command.
#pragma once
#include <cstdint>

struct UndoRedoState {
    // An "Undo" / "Redo" snapshot exists.
    uint32_t undoAvailable = 0;
    uint32_t redoAvailable = 0;
};
extern UndoRedoState g_undoRedo;

// Before an editor change: a new undo point, which drops the redo snapshot (with the editor-undo option on).
void saveUndoPoint();
// The toolbar's undo and redo.
void editorUndo();
void editorRedo();
// Brings the snapshots in line with the editor-undo option after it changed.
void setEditorUndoOption();
// Control 210's images, visibility and help text for the snapshots held.
void updateUndoRedoButtons();
void resetUndoRedoState();
