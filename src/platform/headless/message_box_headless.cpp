// Message boxes recorded and answered from a script.
#include "platform/headless/headless_backend.h"
#include "platform/message_box.h"
#include "platform/message_box_driver.h"

#include <deque>

namespace plat {

namespace {
std::vector<ShownMessageBox> g_shown;
std::deque<int> g_answers;

int show(const std::string& text, const std::string& caption, uint32_t style) {
    bool yesNo = (style & 0xF) == MB_YESNO;
    g_shown.push_back({text, caption, style});
    if (g_answers.empty()) return yesNo ? IDYES : IDOK;
    int a = g_answers.front();
    g_answers.pop_front();
    return a;
}
} // namespace

const std::vector<ShownMessageBox>& shownMessageBoxes() {
    return g_shown;
}
void queueMessageBoxAnswer(int answer) {
    g_answers.push_back(answer);
}
void resetMessageBoxes() {
    g_shown.clear();
    g_answers.clear();
}

const MessageBoxDriver headless::kMessageBoxDriver{show};

} // namespace plat
