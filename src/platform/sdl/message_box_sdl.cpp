// Message boxes as SDL message boxes.
#include "platform/message_box.h"
#include "platform/message_box_driver.h"
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

namespace plat::sdl {

namespace {
int show(const std::string& text, const std::string& caption, uint32_t style) {
    bool yesNo = (style & 0xF) == MB_YESNO;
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
} // namespace

const MessageBoxDriver kMessageBoxDriver{show};

} // namespace plat::sdl
