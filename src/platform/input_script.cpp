#include "platform/input_script.h"

#include "platform/clock.h"
#include "platform/keys.h"

#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace plat {

namespace {
constexpr size_t kMaxScriptLines = 1000;
bool g_loaded = false;
uint32_t g_start = 0;
std::deque<ScriptedMessage> g_script;

bool parseNumber(const std::string& word, uint32_t& out) {
    if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = uint32_t(std::strtoul(word.c_str(), nullptr, 10));
    return true;
}
} // namespace

std::vector<ScriptedMessage> parseInputScript(std::string_view text) {
    std::vector<ScriptedMessage> out;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (size_t n = 0; n < kMaxScriptLines && std::getline(lines, line); ++n) {
        std::istringstream words(line);
        std::string at, verb, arg, arg2;
        words >> at >> verb >> arg >> arg2;
        uint32_t ms = 0, vk = 0, x = 0, y = 0;
        if (!parseNumber(at, ms)) continue;
        if (verb == "close") {
            out.push_back({ms, {WM_CLOSE, 0, 0, -1}});
        } else if (verb == "key" && parseNumber(arg, vk) && vk > 0 && vk < 256) {
            const uint32_t scan = scanCodeForVirtualKey(vk);
            out.push_back({ms, {WM_KEYDOWN, vk, keyParam(scan, false), -1}});
            out.push_back({ms, {WM_KEYUP, vk, keyParam(scan, true), -1}});
        } else if ((verb == "click" || verb == "down" || verb == "move" || verb == "up") && parseNumber(arg, x) &&
                   parseNumber(arg2, y) && x < 4096 && y < 4096) {
            // A click, a move of the pointer alone, or a drag's press or release; each moves there first.
            const intptr_t at = packPoint(int(x), int(y));
            out.push_back({ms, {WM_MOUSEMOVE, 0, at, -1}});
            if (verb == "click" || verb == "down") out.push_back({ms, {WM_LBUTTONDOWN, 1, at, -1}});
            if (verb == "click" || verb == "up") out.push_back({ms, {WM_LBUTTONUP, 0, at, -1}});
        }
    }
    return out;
}

bool nextScriptedMessage(WindowMessage& out) {
    if (!g_loaded) {
        g_loaded = true;
        g_start = tickCount();
        if (const char* name = std::getenv("KDX_TEST_INPUT_SCRIPT")) {
            std::ifstream f(name);
            std::stringstream text;
            text << f.rdbuf();
            for (const ScriptedMessage& m : parseInputScript(text.str()))
                g_script.push_back(m);
        }
    }
    if (g_script.empty() || tickCount() - g_start < g_script.front().atMs) return false;
    out = g_script.front().message;
    g_script.pop_front();
    return true;
}

void resetInputScript() {
    g_loaded = false;
    g_start = 0;
    g_script.clear();
}

} // namespace plat
