// Message boxes recorded and answered from a script.
#include "platform/headless/headless_backend.h"
#include "platform/message_box.h"
#include "platform/message_box_driver.h"

#include <deque>

namespace plat {

namespace {
std::vector<ShownMessageBox> g_shown;
std::deque<int> g_answers;
std::vector<std::string> g_modeless;
std::string g_modelessNow;

// Records the box before choosing its answer. A queued answer wins and is returned as it is,
// without a check against the buttons shown.
int show(const std::string& text, const std::string& caption, uint32_t style) {
    uint32_t buttons = style & 0xF;
    g_shown.push_back({text, caption, style});
    // With no script, the low four bits of the style pick the default: yes for a yes/no box,
    // cancel for OK/cancel, otherwise OK.
    if (g_answers.empty()) return buttons == MB_YESNO ? IDYES : buttons == MB_OKCANCEL ? IDCANCEL : IDOK;
    int a = g_answers.front();
    g_answers.pop_front();
    return a;
}
// Kept twice: in the history, which hideModeless leaves alone, and as the box now on show, which
// it empties.
void showModeless(const std::string& text) {
    g_modeless.push_back(text);
    g_modelessNow = text;
}
void hideModeless() {
    g_modelessNow.clear();
}
} // namespace

const std::vector<std::string>& shownModelessBoxes() {
    return g_modeless;
}
const std::string& currentModelessBox() {
    return g_modelessNow;
}
const std::vector<ShownMessageBox>& shownMessageBoxes() {
    return g_shown;
}
// Answers are used up in the order queued, one for each box shown.
void queueMessageBoxAnswer(int answer) {
    g_answers.push_back(answer);
}
void resetMessageBoxes() {
    g_shown.clear();
    g_answers.clear();
    g_modeless.clear();
    g_modelessNow.clear();
}

const MessageBoxDriver headless::kMessageBoxDriver{show, showModeless, hideModeless};

} // namespace plat
