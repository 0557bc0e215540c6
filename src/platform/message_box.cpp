#include "platform/message_box.h"

#include "platform/platform.h"

#include <SDL.h>
#include <deque>

namespace plat {

namespace {
std::vector<ShownMessageBox> g_shown;
std::deque<int> g_answers;
} // namespace

int messageBox(const std::string& text, const std::string& caption, uint32_t style) {
    bool yesNo = (style & 0xF) == MB_YESNO;
    if (isHeadless()) {
        g_shown.push_back({text, caption, style});
        if (g_answers.empty()) return yesNo ? IDYES : IDOK;
        int a = g_answers.front();
        g_answers.pop_front();
        return a;
    }
    SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"},
    };
    SDL_MessageBoxButtonData okButton[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"},
    };
    SDL_MessageBoxData data{};
    data.flags = (style & MB_ICONSTOP) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = yesNo ? 2 : 1;
    data.buttons = yesNo ? yesNoButtons : okButton;
    int pressed = yesNo ? IDYES : IDOK;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) return yesNo ? IDYES : IDOK;
    return pressed < 0 ? (yesNo ? IDNO : IDOK) : pressed;
}

const std::vector<ShownMessageBox>& shownMessageBoxes() { return g_shown; }
void queueMessageBoxAnswer(int answer) { g_answers.push_back(answer); }
void resetMessageBoxes() {
    g_shown.clear();
    g_answers.clear();
}

} // namespace plat
