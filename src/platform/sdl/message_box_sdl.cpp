// Message boxes as SDL message boxes; the modeless box as a small window titled with its text.
#include "platform/message_box.h"
#include "platform/message_box_driver.h"
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

namespace plat::sdl {

namespace {
SDL_Window* g_modeless = nullptr;
bool g_modelessVideo = false; // the modeless box started SDL's video itself

int show(const std::string& text, const std::string& caption, uint32_t style) {
    uint32_t kind = style & 0xF;
    SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"},
    };
    SDL_MessageBoxButtonData okCancelButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"},
    };
    SDL_MessageBoxButtonData okButton[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"},
    };
    SDL_MessageBoxData data{};
    data.flags = (style & MB_ICONSTOP) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = kind == MB_OK ? 1 : 2;
    data.buttons = kind == MB_YESNO ? yesNoButtons : kind == MB_OKCANCEL ? okCancelButtons : okButton;
    // A box that cannot be shown (no display) answers as closing it would: No, Cancel or OK.
    int closed = kind == MB_YESNO ? IDNO : kind == MB_OKCANCEL ? IDCANCEL : IDOK;
    int pressed = closed;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) return kind == MB_YESNO ? IDYES : closed;
    return pressed < 0 ? closed : pressed;
}

void hideModeless() {
    if (g_modeless) SDL_DestroyWindow(g_modeless);
    g_modeless = nullptr;
    if (g_modelessVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_modelessVideo = false;
}

void showModeless(const std::string& text) {
    hideModeless();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        g_modelessVideo = true;
    }
    g_modeless = SDL_CreateWindow(text.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320, 40,
                                  SDL_WINDOW_SHOWN | SDL_WINDOW_ALWAYS_ON_TOP);
}
} // namespace

const MessageBoxDriver kMessageBoxDriver{show, showModeless, hideModeless};

} // namespace plat::sdl
