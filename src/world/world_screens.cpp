// The world files' screen calls: through the hooks, else what a game without those screens answers.
#include "world/world_screens.h"
#include "world/screen_mode.h"

#include "world/world_tables.h"

// Kept here so that the clock's step reads it in a program without screens.
int32_t g_screenMode = kNoScreen;

// Every hook starts null, so until a screen fills one, its function below takes the fallback.
WorldScreenHooks g_worldScreenHooks;
// Without its hook, setListPanelTab leaves this value alone too.
int32_t g_listPanelTab;

void layoutSpeedControls() {
    if (g_worldScreenHooks.layoutSpeedControls) g_worldScreenHooks.layoutSpeedControls();
}

void selectCompanyView(uint32_t playerId) {
    // A filled hook takes over wholly: the lines below do not run, so the selection is then the
    // hook's to set.
    if (g_worldScreenHooks.selectCompanyView) return g_worldScreenHooks.selectCompanyView(playerId);
    const PlayerRecord* player = isLiveRecord(g_playerTable, playerId) ? getPlayerRecord(playerId) : nullptr;
    if (!player) return;
    g_shownPlayerId = int32_t(playerId);
    // A player without a live company still becomes the one shown, while the current company stays
    // what it was.
    if (isLiveRecord(g_companyTable, player->company)) g_currentCompanyId = int32_t(player->company);
}
void setCurrentCompany(uint32_t companyId) {
    if (g_worldScreenHooks.setCurrentCompany) return g_worldScreenHooks.setCurrentCompany(companyId);
    // A dead id leaves the current company unchanged, unlike selectListPanelTrain, which clears
    // its selection.
    if (isLiveRecord(g_companyTable, companyId)) g_currentCompanyId = int32_t(companyId);
}

void setListPanelTab(int32_t tab, bool force) {
    if (g_worldScreenHooks.setListPanelTab) g_worldScreenHooks.setListPanelTab(tab, force);
}
void selectListPanelRow(uint32_t id) {
    if (g_worldScreenHooks.selectListPanelRow) g_worldScreenHooks.selectListPanelRow(id);
}
void selectListPanelTrain(uint32_t trainId) {
    if (g_worldScreenHooks.selectListPanelTrain) return g_worldScreenHooks.selectListPanelTrain(trainId);
    // An id with no live train selects 0, for which getSelectedTrainRecord answers null.
    g_selectedTrainId = isLiveRecord(g_trainTable, trainId) ? int32_t(trainId) : 0;
}
void refreshPlayerListPanel() {
    if (g_worldScreenHooks.refreshPlayerListPanel) g_worldScreenHooks.refreshPlayerListPanel();
}

bool openCitySettingsDialog(CityRecord* city) {
    // The null test comes first, so a missing window answers true, the same as OK, and the caller
    // goes on with the record.
    return !g_worldScreenHooks.openCitySettingsDialog || g_worldScreenHooks.openCitySettingsDialog(city);
}
bool openTerritorySettings(TerritoryRecord* territory) {
    return !g_worldScreenHooks.openTerritorySettings || g_worldScreenHooks.openTerritorySettings(territory);
}

void convertPcxToTerrain() {
    if (g_worldScreenHooks.convertPcxToTerrain) g_worldScreenHooks.convertPcxToTerrain();
}
void waitForAllPlayersAck() {
    // Returns at once without the hook, so a game with no multiplayer layer does not wait here.
    if (g_worldScreenHooks.waitForAllPlayersAck) g_worldScreenHooks.waitForAllPlayersAck();
}

void showNewTrain(uint32_t trainId, int32_t engineKind) {
    if (g_worldScreenHooks.showNewTrain) g_worldScreenHooks.showNewTrain(trainId, engineKind);
}

void companyLeftGame(uint32_t companyId) {
    if (g_worldScreenHooks.companyLeftGame) g_worldScreenHooks.companyLeftGame(companyId);
}

void trainRouteChanged(bool lastStopGone) {
    if (g_worldScreenHooks.trainRouteChanged) g_worldScreenHooks.trainRouteChanged(lastStopGone);
}
