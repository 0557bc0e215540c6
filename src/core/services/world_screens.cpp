// Least behaviour of the screen, map view, editor and multiplayer calls of the world files.
// Replaced group by group as the header marks (src/mapview, src/screens, src/editor, src/net).
#include "core/services/world_screens.h"

#include "world/world_tables.h"

void layoutSpeedControls() {}
void refreshCompanyListPanel() {}

// Without the main screen there is no logo or panel to reload: only the selection changes.
void selectCompanyView(uint32_t playerId) {
    const Player* player = isLiveRecord(g_playerTable, playerId) ? getPlayer(playerId) : nullptr;
    if (!player) return;
    g_shownPlayerId = int32_t(playerId);
    if (isLiveRecord(g_companyTable, player->company)) g_currentCompanyId = int32_t(player->company);
}
void setCurrentCompany(uint32_t companyId) {
    if (isLiveRecord(g_companyTable, companyId)) g_currentCompanyId = int32_t(companyId);
}

void setListPanelTab(int32_t, bool) {}
void selectListPanelRow(uint32_t) {}
void selectListPanelTrain(uint32_t trainId) {
    g_selectedTrainId = isLiveRecord(g_trainTable, trainId) ? int32_t(trainId) : 0;
}
void refreshPlayerListPanel() {}

bool openCitySettingsDialog(City*) {
    return true;
}
bool openTerritorySettings(Territory*) {
    return true;
}

void convertPcxToTerrain() {}
void waitForAllPlayersAck() {}
