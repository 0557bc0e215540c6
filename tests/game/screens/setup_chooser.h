// The set-up screen's file chooser as a player uses it: a named row clicked, then OK.
#pragma once
#include "game/screens/main_screen_fixture.h"
#include "screens/file_windows_ids.h"
#include "screens/setup_screen.h"
#include "ui/list_box.h"

#include <algorithm>
#include <string>

// A step for the chooser's loop: false while the chooser has not filled and selected its list yet;
// then the named row is clicked and the choice confirmed (or, when the name is not listed, the
// chooser cancelled and the test failed), and true.
inline bool clickSetupChooserRow(const char* name) {
    const Window* w = screenWindow(kGameSetupScreen);
    auto* list = w ? dynamic_cast<ListBoxControl*>(w->findControl(kChooserList)) : nullptr;
    if (!list || list->selectedRow < 0) return false;
    const auto row = std::find(list->rowTexts.begin(), list->rowTexts.end(), name);
    if (row == list->rowTexts.end()) {
        std::string rows;
        for (const auto& t : list->rowTexts)
            rows += "[" + t + "]";
        ADD_FAILURE() << name << " is not listed: " << rows;
        pushInputEvent(UiEvent{EV_END_MODAL, kChooserCancel, 0, 0, 0, 0, 0, nullptr});
        return true;
    }
    // The row as the player clicks it (rows 16 high, 4 apart, 4 in from the list's corner), then OK.
    const int32_t index = int32_t(row - list->rowTexts.begin()) - list->topRow;
    postClick(list->rec.x + 40, list->rec.y + 4 + index * 20 + 8);
    const Control* ok = w->findControl(kChooserConfirm);
    postClick(ok->rec.x + ok->rec.width / 2, ok->rec.y + ok->rec.height / 2);
    return true;
}
