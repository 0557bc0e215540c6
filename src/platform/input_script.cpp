#include "platform/input_script.h"

#include "platform/clock.h"
#include "platform/keys.h"

#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace plat {

namespace {
constexpr size_t kMaxScriptLines = 1000;
constexpr uint32_t kTypedKeyMs = 50;
// A nonzero start, as the headless clock's: tick 0 means "never" to some timers.
constexpr uint32_t kPinnedStartMs = 100000;
// Polls a wait that is over goes on waiting for a frame's start, in a program that has shown frames.
constexpr uint32_t kFrameStartPolls = 1000;

struct ScriptState {
    bool loaded = false;  // a script is in force
    bool started = false; // the first poll has set the base
    uint32_t base = 0;    // what the lines' times count from
    uint32_t clockStep = 0;
    bool shown = false;
    bool pointerMoved = false;
    bool framesSeen = false, frameStarted = false;
    uint32_t pollsSinceFrame = 0;
    int pointerX = 0, pointerY = 0;
    std::deque<ScriptStep> steps;
};
ScriptState g_script;

bool parseNumber(const std::string& word, uint32_t& out) {
    if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = uint32_t(std::strtoul(word.c_str(), nullptr, 10));
    return true;
}

bool isPointerMessage(uint32_t message) {
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
           message == WM_RBUTTONDOWN || message == WM_RBUTTONUP;
}

// Whether the wait at the front is over.
bool waitOver(const ScriptStep& s) {
    if (s.kind == ScriptStep::WaitShown) return g_script.shown;
    return ::access(s.file.c_str(), F_OK) == 0; // WaitFile, and a Loop's end
}
} // namespace

std::vector<ScriptStep> parseInputScript(std::string_view text) {
    std::vector<ScriptStep> out;
    constexpr size_t kNoLoop = SIZE_MAX;
    size_t loopFrom = kNoLoop; // where the lines of an open "repeat" begin
    std::istringstream lines{std::string(text)};
    std::string line;
    for (size_t n = 0; n < kMaxScriptLines && std::getline(lines, line); ++n) {
        std::istringstream words(line);
        std::string at, verb, arg, arg2;
        words >> at >> verb >> arg >> arg2;
        uint32_t ms = 0, vk = 0, x = 0, y = 0;
        auto message = [&](uint32_t m, uintptr_t w, intptr_t l) {
            out.push_back({ms, {m, w, l, -1}, ScriptStep::Message, {}});
        };
        if (at == "clock" && parseNumber(verb, ms) && ms > 0) {
            out.push_back({ms, {}, ScriptStep::Clock, {}});
            continue;
        }
        if (at == "repeat" && verb.empty()) {
            loopFrom = out.size();
            continue;
        }
        if (at == "until") {
            if (verb == "file" && !arg.empty() && loopFrom != kNoLoop) {
                ScriptStep loop{0, {}, ScriptStep::Loop, arg};
                loop.body.assign(out.begin() + std::ptrdiff_t(loopFrom), out.end());
                out.resize(loopFrom);
                out.push_back(std::move(loop));
            }
            loopFrom = kNoLoop;
            continue;
        }
        if (at == "wait") {
            if (verb == "shown")
                out.push_back({0, {}, ScriptStep::WaitShown, {}});
            else if (verb == "file" && !arg.empty())
                out.push_back({0, {}, ScriptStep::WaitFile, arg});
            continue;
        }
        if (!parseNumber(at, ms)) continue;
        if (verb == "close") {
            message(WM_CLOSE, 0, 0);
        } else if (verb == "mark" && !arg.empty()) {
            out.push_back({ms, {}, ScriptStep::Mark, arg});
        } else if (verb == "key" && parseNumber(arg, vk) && vk > 0 && vk < 256 &&
                   (arg2.empty() || arg2 == "ctrl" || arg2 == "shift")) {
            // "ctrl" or "shift" after the key holds that key around it, as the game's shortcuts need.
            const uint32_t held = arg2 == "ctrl" ? VK_CONTROL : arg2 == "shift" ? VK_SHIFT : 0;
            const uint32_t scan = scanCodeForVirtualKey(vk);
            if (held) message(WM_KEYDOWN, held, keyParam(scanCodeForVirtualKey(held), false));
            message(WM_KEYDOWN, vk, keyParam(scan, false));
            message(WM_KEYUP, vk, keyParam(scan, true));
            if (held) message(WM_KEYUP, held, keyParam(scanCodeForVirtualKey(held), true));
        } else if (verb == "keyup" && parseNumber(arg, vk) && vk > 0 && vk < 256 && arg2.empty()) {
            message(WM_KEYUP, vk, keyParam(scanCodeForVirtualKey(vk), true));
        } else if (verb == "text" && !arg.empty()) {
            // The rest of the line, typed: letters (capitals under Shift), digits, dots and spaces, a key
            // every kTypedKeyMs as a hand types, so a long text never floods the game's input queue in one
            // pass.
            const size_t from = line.find(arg, line.find("text") + 4);
            for (char c : line.substr(from)) {
                const bool capital = c >= 'A' && c <= 'Z';
                const uint32_t key = capital || (c >= '0' && c <= '9') || c == ' ' ? uint32_t(c)
                                     : c >= 'a' && c <= 'z'                        ? uint32_t(c - 'a' + 'A')
                                     : c == '.'                                    ? VK_OEM_PERIOD
                                                                                   : 0;
                if (!key) continue;
                if (capital) message(WM_KEYDOWN, VK_SHIFT, keyParam(scanCodeForVirtualKey(VK_SHIFT), false));
                message(WM_KEYDOWN, key, keyParam(scanCodeForVirtualKey(key), false));
                message(WM_KEYUP, key, keyParam(scanCodeForVirtualKey(key), true));
                if (capital) message(WM_KEYUP, VK_SHIFT, keyParam(scanCodeForVirtualKey(VK_SHIFT), true));
                ms += kTypedKeyMs;
            }
        } else if ((verb == "click" || verb == "down" || verb == "move" || verb == "up" || verb == "rdown" ||
                    verb == "rup") &&
                   parseNumber(arg, x) && parseNumber(arg2, y) && x < 4096 && y < 4096) {
            // A click, a move of the pointer alone, a drag's press or release, or the right button's press
            // (help) or release; each moves there first.
            const intptr_t point = packPoint(int(x), int(y));
            message(WM_MOUSEMOVE, 0, point);
            if (verb == "click" || verb == "down") message(WM_LBUTTONDOWN, 1, point);
            if (verb == "click" || verb == "up") message(WM_LBUTTONUP, 0, point);
            if (verb == "rdown") message(WM_RBUTTONDOWN, 2, point);
            if (verb == "rup") message(WM_RBUTTONUP, 0, point);
        }
    }
    return out;
}

void loadInputScript(std::string_view text) {
    resetInputScript();
    g_script.loaded = true;
    for (ScriptStep& s : parseInputScript(text)) {
        if (s.kind == ScriptStep::Clock)
            g_script.clockStep = s.atMs;
        else
            g_script.steps.push_back(std::move(s));
    }
    if (g_script.clockStep) pinClock(kPinnedStartMs);
}

void loadInputScriptFromEnvironment() {
    const char* name = std::getenv("KDX_TEST_INPUT_SCRIPT");
    if (!name) return;
    std::ifstream f(name);
    std::stringstream text;
    text << f.rdbuf();
    loadInputScript(text.str());
}

bool pollWithScript(WindowMessage& out, bool (*poll)(WindowMessage&)) {
    ScriptState& s = g_script;
    if (!s.started) {
        s.started = true;
        s.base = tickCount();
    }
    // A wait ends on the first poll of a frame: ended anywhere inside one, the frames after it would
    // fall at other times of the pinned clock from run to run, and the world steps with them.
    const bool frameStart = !s.framesSeen || s.frameStarted || ++s.pollsSinceFrame > kFrameStartPolls;
    if (s.frameStarted) s.pollsSinceFrame = 0;
    s.frameStarted = false;
    bool holding = false;
    while (!s.steps.empty()) {
        ScriptStep& step = s.steps.front();
        if (step.kind == ScriptStep::WaitShown || step.kind == ScriptStep::WaitFile) {
            if (!waitOver(step) || !frameStart) {
                holding = true;
                break;
            }
            holdPinnedClock(false);
            s.base = tickCount();
            s.steps.pop_front();
            continue;
        }
        if (step.kind == ScriptStep::Loop) {
            // A pass ended: the loop ends, as a wait does, at a frame's start once its file exists;
            // else its lines play again, counting from now, while the clock runs on.
            if (waitOver(step)) {
                if (!frameStart) {
                    holding = true;
                    break;
                }
                s.steps.pop_front();
            } else if (step.body.empty()) {
                break;
            } else {
                const std::vector<ScriptStep> pass = step.body;
                s.steps.insert(s.steps.begin(), pass.begin(), pass.end());
            }
            s.base = tickCount();
            continue;
        }
        if (tickCount() - s.base < step.atMs) break;
        if (step.kind == ScriptStep::Mark) {
            const int fd = ::open(step.file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0) ::close(fd);
            s.steps.pop_front();
            continue;
        }
        out = step.message;
        s.steps.pop_front();
        if (out.message == WM_MOUSEMOVE) {
            s.pointerMoved = true;
            s.pointerX = int(int16_t(out.lParam & 0xFFFF));
            s.pointerY = int(int16_t((out.lParam >> 16) & 0xFFFF));
        }
        return true;
    }
    holdPinnedClock(holding);
    while (poll(out)) {
        if (out.message == WM_PAINT) s.shown = true;
        if (s.loaded && isPointerMessage(out.message)) continue; // the script owns the pointer
        return true;
    }
    if (s.clockStep) advancePinnedClock(s.clockStep);
    return false;
}

void markScriptFrameStart() {
    g_script.framesSeen = g_script.frameStarted = true;
}

bool scriptedPointer(int& x, int& y) {
    if (!g_script.pointerMoved) return false;
    x = g_script.pointerX;
    y = g_script.pointerY;
    return true;
}

void resetInputScript() {
    g_script = ScriptState{};
    holdPinnedClock(false);
}

} // namespace plat
