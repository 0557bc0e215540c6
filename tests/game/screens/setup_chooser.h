// The set-up screen's file chooser as a player uses it: a named row clicked, then OK.
#pragma once
#include "game/screens/main_screen_fixture.h"
#include "screens/file_chooser.h"
#include "screens/file_windows_ids.h"
#include "screens/setup_screen.h"
#include "ui/button.h"
#include "ui/list_box.h"
#include "ui/scroll_bar.h"

#include <algorithm>
#include <functional>
#include <string>

namespace setup_chooser {
inline void pressCentre(const Control* c) {
    postClick(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
}
} // namespace setup_chooser

// A step for the chooser's loop, one press a step, each once the last has been taken: false while the
// chooser has not filled and selected its list yet (while it fills, the list still holds the selection
// of its last opening), while it scrolls the named row into sight with the list's arrows, while the row
// is clicked (with no name, the row the chooser opened on is kept) and, with a start year given, while
// the year is stepped to it; then the button given is pressed, OK by default (or, when the name is not
// listed, the chooser cancelled and the test failed), and true.
inline bool clickSetupChooserRow(const char* name, int32_t startYear = 0,
                                 uint32_t closeWith = kChooserConfirm) {
    using setup_chooser::pressCentre;
    static std::function<bool()> taken;
    static int32_t waited = 0;
    static bool rowClicked = false;
    if (taken && !taken() && ++waited < 100) return false;
    taken = nullptr;
    waited = 0;
    const Window* w = screenWindow(kGameSetupScreen);
    auto* list = w ? dynamic_cast<ListBoxControl*>(w->findControl(kChooserList)) : nullptr;
    if (!list || !g_fileChooser.listBuilt || g_fileChooser.filling > 0 || list->selectedRow < 0) return false;
    const auto row = name ? std::find(list->rowTexts.begin(), list->rowTexts.end(), name)
                          : list->rowTexts.begin() + list->selectedRow;
    if (row == list->rowTexts.end()) {
        std::string rows;
        for (const auto& t : list->rowTexts)
            rows += "[" + t + "]";
        ADD_FAILURE() << name << " is not listed: " << rows;
        rowClicked = false;
        pushInputEvent(UiEvent{EV_END_MODAL, kChooserCancel, 0, 0, 0, 0, 0, nullptr});
        return true;
    }
    const int32_t at = int32_t(row - list->rowTexts.begin()), index = at - list->topRow;
    if ((index < 0 || index >= list->cfg.visibleRows) && list->scrollBar) {
        pressCentre(list->scrollBar->arrows[index < 0 ? 0 : 1]);
        taken = [list, top = list->topRow] { return list->topRow != top; };
        return false;
    }
    if (name && (!rowClicked || list->selectedRow != at)) {
        // The row as the player clicks it (rows 16 high, 4 apart, 4 in from the list's corner).
        postClick(list->screenX() + 40, list->screenY() + 4 + index * 20 + 8);
        rowClicked = true;
        taken = [list, at] { return list->selectedRow == at; };
        return false;
    }
    const int32_t year = g_fileChooser.setupStartYear;
    if (startYear && year != startYear) {
        pressCentre(w->findControl(year < startYear ? kChooserYearUp : kChooserYearDown));
        taken = [year] { return g_fileChooser.setupStartYear != year; };
        return false;
    }
    pressCentre(w->findControl(closeWith));
    rowClicked = false;
    return true;
}
