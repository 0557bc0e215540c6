// Test-only input for the real backend: when KDX_TEST_INPUT_SCRIPT names a file, its lines are
// delivered as window messages at their times, so an end-to-end test can drive the program under
// a virtual display. Each line: "<ms> key <virtual key>" (a press and a release), "<ms> click <x> <y>"
// (a move there, a left press and a release, in the program's 1024 x 768 picture), "<ms> move <x> <y>"
// (the pointer alone; between "<ms> down <x> <y>" and "<ms> up <x> <y>", the press and the release
// each after a move there, it drags) or "<ms> close";
// <ms> counts from the first message poll. Other lines are ignored. Never used by the game itself.
#pragma once
#include "platform/window.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace plat {

// Parses a script text into timed messages (tests check the parser on its own).
struct ScriptedMessage {
    uint32_t atMs;
    WindowMessage message;
};
std::vector<ScriptedMessage> parseInputScript(std::string_view text);

// The next scripted message due now, if any (loads the script named by the variable on first use).
bool nextScriptedMessage(WindowMessage& out);

void resetInputScript();

} // namespace plat
