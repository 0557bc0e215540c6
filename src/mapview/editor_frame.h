// The main window's three looks: the game, sandbox mode and the map editor, each with its frame image,
// toolbar arrangement and the map-editing tools on or off.
#pragma once

// Sets the map-editor flag (editing is allowed in the editor and in sandbox mode) and, when the main
// window exists, its look; tool 0 is selected.
void setEditorFrame(bool editor);
// After a world is loaded: the sandbox button and the frame again.
void resetMainWindowPanels();
// The game's seven rule flags (game-state bytes 14474-14480): fixed in the map editor, else from the
// set-up's difficulty byte (bits 3-5 for the trading switches, bits 0-2 for the rest).
void setEditorRuleFlags(bool editor);
// The frame image of a look.
const char* editorFrameImage(bool editor, bool sandbox);
// The developer menu's map-editor switch: only with one seat, since command 10's execution reads the
// flag on every machine. False (nothing changed) with two or more seats.
bool toggleMapEditorFromMenu();
