// Test-only input for the real backend: when KDX_TEST_INPUT_SCRIPT names a file, its lines are
// delivered as window messages at their times, so an end-to-end test can drive the program under
// a virtual display. Lines:
//   "clock <ms>"             pins the clock (platform/clock.h) from the program's start: <ms> per
//                            message poll that finds nothing, 1 ms per idle wait, so the program's
//                            timers, and so its shots, repeat however loaded the machine is;
//   "<ms> key <virtual key>" a press and a release; "<ms> key <virtual key> ctrl" (or shift) inside
//                            that key's press and release; "<ms> keyup <virtual key>" the release
//                            alone, as of a key held down since before the window now shown (a
//                            Print Screen, acted on at its release, over a window any press closes);
//   "<ms> click <x> <y>"     a move there, a left press and a release, in the program's 1024 x 768 picture;
//   "<ms> move <x> <y>"      the pointer alone; between "<ms> down <x> <y>" and "<ms> up <x> <y>" (the
//                            press and the release, each after a move there) it drags;
//   "<ms> rdown <x> <y>", "<ms> rup <x> <y>"
//                            the right button's press (help) and its release, each after a move there;
//   "<ms> text <characters>" the rest of the line typed key by key, 50 ms apart: letters (capitals
//                            under Shift), digits, dots and spaces;
//   "<ms> close";
//   "<ms> mark <file>"       creates the empty file, telling a runner that every line before it has
//                            been delivered;
//   "wait shown"             holds the lines after it until the window has been exposed;
//   "wait file <file>"       holds them until the file exists (a runner's answer);
//   "repeat" ... "until file <file>"
//                            plays the lines between again and again, each pass counting from its
//                            start, until the file exists at a pass's end; the clock runs meanwhile,
//                            so the program goes on (a runner that watches the program's own log
//                            answers, while the passes close whatever box the program opens).
// <ms> counts from the first message poll, or from the end of the last wait or loop (at a frame's
// start); the pinned clock stands still while a wait holds. While a script runs it owns the pointer:
// the real pointer's events are dropped and the pointer reads where the script last put it. Other
// lines are ignored. Never used by the game itself.
#pragma once
#include "platform/window.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// One parsed line (or one of the messages a line makes).
struct ScriptStep {
    enum Kind : uint8_t { Message, Mark, WaitShown, WaitFile, Clock, Loop };
    uint32_t atMs = 0; // a Clock step's ms per poll
    WindowMessage message{};
    Kind kind = Message;
    std::string file;               // Mark, WaitFile, the file that ends a Loop
    std::vector<ScriptStep> body{}; // a Loop's lines
};
std::vector<ScriptStep> parseInputScript(std::string_view text);

// Loads a script (the real backend loads the one KDX_TEST_INPUT_SCRIPT names when it starts);
// a clock line pins the clock at once.
void loadInputScript(std::string_view text);
void loadInputScriptFromEnvironment();

// The real window's poll with the script in front: the next scripted message due, else the next
// real one (without pointer events while a script runs); a poll that finds nothing moves the pinned
// clock.
bool pollWithScript(WindowMessage& out, bool (*poll)(WindowMessage&));

// The program starts a frame: a wait that is over lets the lines after it go on only here, so that
// the frames after it fall at the same times of the pinned clock in every run.
void markScriptFrameStart();

// Where the script last put the pointer, in the picture's pixels; false when no script moved it.
bool scriptedPointer(int& x, int& y);

void resetInputScript();

} // namespace plat
