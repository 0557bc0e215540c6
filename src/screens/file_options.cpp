/*
 * Runs the modal file options window and carries out the button the player released in it.
 * openFileOptionsWindow captions the buttons for the map editor, a campaign game or a plain game.
 * fileOptionsFilter turns a button release into the end of the modal run, and runFileOption acts
 * on the returned id once the window is gone. Saving and loading get a name from the file chooser
 * and pass it to g_gameFileHooks, which must be filled beforehand for anything to be written or
 * loaded.
 */
#include "screens/file_options.h"

#include "economy/economy_calls.h"
#include "economy/event_effects.h"
#include "engine/bitmap.h"
#include "engine/fatal.h"
#include "engine/format.h"
#include "engine/language.h"
#include "mapview/ambient_sound.h"
#include "screens/campaign_screen.h"
#include "screens/file_chooser.h"
#include "screens/file_windows_ids.h"
#include "screens/main_screen.h"
#include "screens/screen_switch.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/screen_hooks.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/message_windows.h"
#include "world/world.h"
#include "world/world_file.h"
#include "world/world_file_services.h"
#include "world/world_tables.h"

#include <cstring>
#include <string>

GameFileHooks g_gameFileHooks;

namespace {

constexpr int32_t kCampaignScreenMode = 12;
constexpr int32_t kTutorialTrigger = 6;
constexpr int32_t kGameNotSavedText = 3470, kMapNotSavedText = 3471;

bool inCampaignGame() {
    return g_scenario.previewKind != 0;
}

// The hook's parameter types and the given arguments are deduced separately, so a plain 0 can be
// passed where the hook takes an int32_t. A null hook answers false, which the save paths report
// as a failed save.
template <typename... Args, typename... Given> bool call(bool (*fn)(Args...), Given... args) {
    return fn && fn(args...);
}

bool askYes(int text) {
    return showYesNoBox(getText(text)) == 102;
}

// Giving up saves the campaign game once, marked lost; the campaign screen follows either way.
void giveUpCampaignScenario() {
    GameOptionsBlock& o = g_gameOptions;
    const int32_t row = o.v22;
    // A row outside the table, or one that already has a result, is neither changed nor saved
    // again.
    if (row >= 0 && row < kCampaignRows && o.bestResults[row] == 0) {
        o.bestResults[row] = 4;
        o.campaignResult = 4;
        // Cleared before the save, because readSavedGameHeader takes a campaign game with
        // campaignRunning 0 as waiting at a campaign step, and loading it then leads to the
        // campaign screen.
        o.campaignRunning = 0;
        // The number is written with two digits: row 0 gives "01", row 9 gives "10".
        const int32_t number = row + 1;
        std::string name = getText(o.campaignSet == 1 ? 3312 : 2690);
        name += number >= 10 ? '1' : '0';
        name += char('0' + number % 10);
        call(g_gameFileHooks.saveGame, name.c_str(), false);
    }
    setScreenMode(kCampaignScreenMode);
}

void restartScenario() {
    if (getSeatCount() >= 2) return showMessageBox(getText(2745), 0);
    if (!g_scenario.mapName[0]) return showMessageBox(getText(2746), 0);
    // The length is bounded by the array, so a name that fills it without a terminating zero is
    // still copied correctly.
    const std::string map(g_scenario.mapName, strnlen(g_scenario.mapName, sizeof g_scenario.mapName));
    call(g_gameFileHooks.startScenarioFromMap, map.c_str());
}

// A failed save keeps the old file; the player is told that nothing was saved, and why, so as not to go
// on thinking the game is safe.
void reportFailedSave(bool saved, int32_t text) {
    if (!saved) showMessageBox(formatMessage(getText(text), g_worldFileError.c_str()).c_str(), 0);
}

} // namespace

void saveFromFileOptions() {
    // The editor is tested first, so it decides the mode even when previewKind is set.
    const int32_t mode = g_mapEditorMode    ? kChooseSaveMap
                         : inCampaignGame() ? kChooseSaveCampaignGame
                                            : kChooseSaveGame;
    std::string name;
    if (!openFileChooser(mode, &name, nullptr)) return;
    if (g_mapEditorMode)
        reportFailedSave(call(g_gameFileHooks.saveMap, name.c_str()), kMapNotSavedText);
    else
        reportFailedSave(call(g_gameFileHooks.saveGame, name.c_str(), false), kGameNotSavedText);
}

bool readSavedGameHeader(const std::string& name, GameOptionsBlock* options, bool* atCampaignStep) {
    std::string file = name + ".GM2";
    // ".GM2" wins when both files exist. The ".GAM" name is not checked here; if it is missing
    // too, the header read fails and atCampaignStep stays as it was.
    if (!gameFileExists(file.c_str(), true, true)) file = name + ".GAM";
    ScenarioBlock header;
    if (!readGameFileHeader(file.c_str(), &header, options)) return false;
    *atCampaignStep = header.previewKind && options->campaignRunning == 0;
    return true;
}

void loadFromFileOptions() {
    if (getSeatCount() >= 2) return showMessageBox(getText(2738), 0);
    const int32_t mode = g_mapEditorMode    ? kChooseLoadMap
                         : inCampaignGame() ? kChooseLoadCampaignGame
                                            : kChooseLoadGame;
    std::string name;
    if (!openFileChooser(mode, &name, nullptr)) return;
    if (g_mapEditorMode) {
        call(g_gameFileHooks.loadMapForEdit, name.c_str());
        return;
    }
    // Read into a local first, so a failed read leaves the running game's options untouched.
    GameOptionsBlock options;
    bool atStep = false;
    // The file went between the choice and now: nothing to load.
    if (!readSavedGameHeader(name, &options, &atStep)) return;
    g_gameOptions = options;
    if (atStep)
        setScreenMode(kCampaignScreenMode);
    else
        call(g_gameFileHooks.loadGame, name.c_str(), 0);
}

uint32_t fileOptionsFilter(UiEvent* ev) {
    if (g_screenHooks.runGameFrame) g_screenHooks.runGameFrame();
    // The range test relies on the button ids running without a gap from 501 to 507. Close (505)
    // is among them and ends the window like the others, but runFileOption does nothing for it.
    if (ev->type == EV_CONTROL_RELEASED && ev->p1 >= kFileOptionsLoad && ev->p1 <= kFileOptionsTutorial) {
        const uintptr_t control = ev->p1;
        ev->type = EV_END_MODAL;
        ev->p1 = control;
        return 0;
    }
    return 1;
}

void openFileOptionsWindow() {
    auto* window = new Window;
    // 228 is half the window's width of 456, so it is centred across. On a 1024 x 768 back buffer
    // its corner lands at 284, 60.
    if (!window->loadLayout(int32_t(g_backBuffer.width) / 2 - 228, int32_t(g_backBuffer.height) / 2 - 324,
                            kFileOptionsLayout)) {
        delete window;
        return;
    }
    const auto caption = [&](uint32_t control, int text) {
        window->sendEvent(CMD_SET_TEXT, control, reinterpret_cast<uintptr_t>(getText(text)), 0);
    };
    if (g_mapEditorMode) {
        caption(kFileOptionsLoad, 439);
        caption(kFileOptionsSave, 440);
    } else if (inCampaignGame()) {
        caption(kFileOptionsLoad, 2739);
        caption(kFileOptionsSave, 2740);
        const int32_t level = scenarioResult();
        // Results 1 to 4 count as decided and 4 is what giving up records; any other value keeps
        // the give-up caption and help text.
        const bool decided = level >= 1 && level <= 4;
        caption(kFileOptionsRestart, decided ? 2741 : 2743);
        window->sendEvent(CMD_SET_HELP_TEXT, kFileOptionsRestart,
                          reinterpret_cast<uintptr_t>(getText(decided ? 2742 : 2744)), 0);
    }
    const uint32_t result = runModalWindow(window, fileOptionsFilter, 0, 0, false, 0);
    // A counter, so each increment needs its matching decrement after the window is deleted.
    ++g_refreshSuspended;
    closeWindow(window);
    delete window;
    --g_refreshSuspended;
    // Runs last, since an option may open the file chooser or switch screens, and this window must
    // be gone by then.
    runFileOption(result);
}

void runFileOption(uint32_t result) {
    switch (result) {
    case kFileOptionsLoad:
        return loadFromFileOptions();
    case kFileOptionsSave:
        return saveFromFileOptions();
    case kFileOptionsStartScreen:
        if (askYes(357)) showStartScreen();
        return;
    case kFileOptionsQuit:
        if (!askYes(358)) return;
        stopAmbientSounds();
        shutDown(nullptr);
        return;
    case kFileOptionsRestart:
        return inCampaignGame() ? giveUpCampaignScenario() : restartScenario();
    case kFileOptionsTutorial:
        // The tutorial's opening runs again as the tutorial's start runs it.
        g_gameState.tutorial = 1;
        // The tutorial flag is set before the events run, so they see it.
        runEventsForTrigger(kTutorialTrigger);
        return;
    default:
        return;
    }
}
