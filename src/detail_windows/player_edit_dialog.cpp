/*
 * Runs a modal box in which a name, a biography and a portrait are edited, either for a live
 * player or for the defaults in the options. The values are copied into g_edit, which the box's
 * two callbacks share; buildDialog shows them and handleDialog keeps them up to date. Only after
 * the box is accepted are they written to the record or the options file.
 */
#include "detail_windows/player_edit_dialog.h"

#include "detail_windows/dialog_controls.h"
#include "economy/economy_records.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/options.h"
#include "screens/message_box.h"
#include "ui/control_commands.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "world/records/economy.h"
#include "world/world_tables.h"

#include <algorithm>

namespace {

constexpr int32_t kNameCaption = 227, kBiographyCaption = 2243, kPortraitCaption = 2244;
constexpr int32_t kDialogHeight = 370, kAccepted = 102;

// Working copy of the fields, so a cancel leaves the record untouched. The fields accept 30 and
// 250 characters, one less than the arrays hold, which leaves room for the terminator.
struct PlayerEditState {
    char name[31] = {};
    char biography[251] = {};
    int32_t portraitIndex = 0; // portrait number - 1
    Window* window = nullptr;
};
PlayerEditState g_edit;

// Fills the controls from g_edit, so loadPlayerEditFields has to load it before the box opens.
void buildDialog(Window* w, int32_t x, int32_t y, int32_t width, int32_t) {
    g_edit.window = w;
    addDialogText(w, 0, 106, y + 10, 325, 16, getText(kNameCaption));
    addDialogPicture(w, 0, 100, y + 26, 337, 31, "eagled.imb", 9);
    addDialogField(w, kPlayerNameField, 100, y + 30, 325, 23, g_edit.name, 30);
    addDialogText(w, 0, 106, y + 82, 325, 12, getText(kBiographyCaption));
    addDialogPicture(w, 0, 100, y + 98, 337, 127, "edextra.imb", 0);
    addDialogField(w, kPlayerBiographyField, 106, y + 102, 325, 119, g_edit.biography, 250);
    addDialogText(w, 0, x, y + 284, 170, 37, getText(kPortraitCaption));
    addDialogPicture(w, kPlayerPortraitPicture, 252, y + 254, 100, 100, "port_56.imb",
                     int16_t(g_edit.portraitIndex + 1));
    addDialogButton(w, kPreviousPortraitButton, x + width - 100, y + 282, 34, 18, "eagled.imb", 10, 11);
    addDialogButton(w, kNextPortraitButton, x + width - 100, y + 304, 34, 18, "eagled.imb", 12, 13);
}

// Returns 0 for the events it handles itself and 1 for the others. Text reaches g_edit only
// through the activation events of the two fields.
uint32_t handleDialog(Window* w, UiEvent* e) {
    if (e->type == EV_CONTROL_ACTIVATED && (e->p1 == kPlayerNameField || e->p1 == kPlayerBiographyField)) {
        if (const auto* field = dynamic_cast<const TextControl*>(w->findControl(e->p1))) {
            if (e->p1 == kPlayerNameField)
                copyStringN(g_edit.name, field->text.c_str(), sizeof g_edit.name - 1);
            else
                copyStringN(g_edit.biography, field->text.c_str(), sizeof g_edit.biography - 1);
        }
        return 0;
    }
    if (e->type == EV_CONTROL_RELEASED &&
        (e->p1 == kPreviousPortraitButton || e->p1 == kNextPortraitButton)) {
        g_edit.portraitIndex = steppedPortrait(g_edit.portraitIndex + 1, e->p1 == kNextPortraitButton) - 1;
        w->sendEvent(CMD_SET_IMAGE, kPlayerPortraitPicture, uint32_t(g_edit.portraitIndex + 1), 0);
        updateScreen();
        return 0;
    }
    return 1;
}

} // namespace

// Going back adds 39 instead of subtracting 1, which keeps the remainder from turning negative:
// from 1 it is (0 + 39) % 40 + 1 = 40, and forward from 40 it is 40 % 40 + 1 = 1.
int32_t steppedPortrait(int32_t portrait, bool forward) {
    const int32_t index = std::clamp(portrait, 1, kPortraitChoices) - 1;
    return (index + (forward ? 1 : kPortraitChoices - 1)) % kPortraitChoices + 1;
}

uint32_t loadPlayerEditFields(uint32_t playerId) {
    Player* player = playerId && isLiveRecord(g_playerTable, playerId) ? getPlayer(playerId) : nullptr;
    if (playerId && !player) return 0;
    if (!player && !g_options) return 0;
    const PlayerEditState saved = g_edit;
    const int32_t portrait = player ? player->portrait : g_options->portrait;
    // A stored portrait of 0 is shown as 1, and accepting the box then stores 1 even if no arrow
    // was used.
    g_edit.portraitIndex = std::clamp(portrait, 1, kPortraitChoices) - 1;
    copyStringN(g_edit.name, player ? player->name : g_options->playerName, sizeof g_edit.name - 1);
    copyStringN(g_edit.biography, player ? player->biography : g_options->text161,
                sizeof g_edit.biography - 1);
    const int32_t result =
        showMessageBox("", kBoxOkCancel, -1, -1, nullptr, 0, kDialogHeight, buildDialog, handleDialog, 0, 0);
    // The result is copied out before the state from before the call is put back, so a cancel
    // leaves no trace in g_edit either.
    const PlayerEditState edited = g_edit;
    g_edit = saved;
    if (result != kAccepted) return 0;
    // The record may have gone while the box ran.
    if (playerId && !isLiveRecord(g_playerTable, playerId)) return 0;
    if (playerId) {
        // Fetched again, as the pointer from before the box may no longer be good.
        player = getPlayer(playerId);
        player->portrait = uint8_t(edited.portraitIndex + 1);
        copyStringN(player->name, edited.name, sizeof player->name - 1);
        copyStringN(player->biography, edited.biography, sizeof player->biography - 1);
    } else {
        g_options->portrait = uint8_t(edited.portraitIndex + 1);
        copyStringN(g_options->playerName, edited.name, sizeof g_options->playerName - 1);
        copyStringN(g_options->text161, edited.biography, sizeof g_options->text161 - 1);
        saveOptionsFile();
    }
    return 1;
}

// The toolkit's reset forgets the window: it is dropped, not closed.
void resetPlayerEditState() {
    g_edit = PlayerEditState{};
}
