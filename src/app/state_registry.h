// Every module's state back to what a process starts with, from one ordered table in
// state_registry.cpp: for a test or benchmark that starts the game again after another has shut it
// down. A module that keeps state between runs puts its reset in that table;
// tests/layers/check_state_registry.py fails on a declared reset the table never reaches.
#pragma once

// Every module from the screens down to the world and the engine's settings. The engine's own core
// (display, drawing, archives, sound) is the engine fixture's, which the lower layers' tests share.
void resetProgramState();
// The screens', detail windows', editor's and map view's state alone, for a fixture that keeps its
// own toolkit and world.
void resetScreensAndViewState();
