/*
 * Acts on display keys when they are released: a key handled here returns 0, any other event or
 * key returns 1, and a second hook redraws after a mode change.
 */
#include "programs/tool_display_keys.h"

#include "engine/display.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/pixel_format.h"
#include "engine/ui_event.h"
#include "ui/screen_hooks.h"
#include "ui/screen_update.h"

#include <cstdio>

namespace {

uint32_t onCommandKey(UiEvent* ev) {
    constexpr uint32_t kPrintScreen = 44, kF3 = 114, kF4 = 115;
    if (ev->type != EV_KEY_UP) return 1;
    switch (ev->p2) {
    case kPrintScreen:
        saveScreenShot(1);
        return 0;
    // The argument is the kind to switch to: 0 while palettized, 1 otherwise.
    case kF3:
        if (!setColourKind(g_isPalettized ? 0 : 1))
            std::printf("the other colour kind is not offered here\n");
        break;
    case kF4:
        // Mode 0 leads to 1, and every other mode leads back to 0.
        if (!setDisplayModeNumber(currentDisplayMode() == 0 ? 1 : 0)) std::printf("no other display mode\n");
        break;
    default:
        return 1;
    }
    std::fflush(stdout);
    return 0;
}

} // namespace

void installToolDisplayKeys() {
    if (!gameTextTable()) loadLanguageTables(); // the shots' file names are language texts
    g_screenHooks.commandKeyHandler = onCommandKey;
    g_engineHooks.displayModeChanged = [] { updateScreen(true, true); };
}
