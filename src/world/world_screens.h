// What loading, saving and starting a world ask of the main screen, the scenario editor and the
// multiplayer layer. Those fill the hooks when they land; a member left null answers as a game with no
// such screens: nothing is laid out, no picture becomes terrain, nobody else has to acknowledge.
#pragma once
#include <cstdint>

struct CityRecord;
struct TerritoryRecord;

struct WorldScreenHooks {
    // The main screen (src/screens). The speed command's change reaches it as a record mark
    // (world/view_marks.h); this is for the program's file and screen steps.
    void (*layoutSpeedControls)() = nullptr;
    // Makes the player the one shown and his company the current company.
    void (*selectCompanyView)(uint32_t playerId) = nullptr;
    void (*setCurrentCompany)(uint32_t companyId) = nullptr;
    // The side list panel: its tab (0 stations, 1 trains, ...), a row of the current tab by id, the train
    // made current (and posted to the train tab), and the player tab refilled.
    void (*setListPanelTab)(int32_t tab, bool force) = nullptr;
    void (*selectListPanelRow)(uint32_t id) = nullptr;
    void (*selectListPanelTrain)(uint32_t trainId) = nullptr;
    void (*refreshPlayerListPanel)() = nullptr;
    // The scenario editor (src/editor): the city settings window and the territory settings box edit the
    // record in place; false when they ended with Cancel.
    bool (*openCitySettingsDialog)(CityRecord* city) = nullptr;
    bool (*openTerritorySettings)(TerritoryRecord* territory) = nullptr;
    // Turns the loaded picture into heights and terrain of the current map.
    void (*convertPcxToTerrain)() = nullptr;
    // The multiplayer layer (src/net): with two or more seats, waits until every player has acknowledged.
    void (*waitForAllPlayersAck)() = nullptr;
    // The station screen (src/detail_windows): a purchase applied to a station (shown where that
    // screen shows the station), and a station just placed (revealed when the local player's company
    // owns it). Neither changes the world.
    void (*stationImproved)(uint32_t stationId, uint32_t bits) = nullptr;
    void (*stationPlaced)(uint32_t stationId) = nullptr;
    // The train screens (src/detail_windows): the local company's new train shown in the detail screen
    // with its engine's kind remembered. What the train commands and counters change reaches them as
    // record marks (world/view_marks.h).
    void (*showNewTrain)(uint32_t trainId, int32_t engineKind) = nullptr;
    // The detail screen's route and car editing after a route command changed the train it shows: the
    // stop list, the car panel and the screen redrawn (edit mode left first when the last stop went).
    void (*trainRouteChanged)(bool lastStopGone) = nullptr;
    // Whether the detail screen is up and shows this train; null: no screen shows one.
    bool (*showsTrainInDetail)(uint32_t trainId) = nullptr;
    // A stop was put into the route of the local company's train the detail screen shows: the insert
    // sound, the stop list refreshed, its insert markers hidden and the screen updated.
    void (*stopInserted)() = nullptr;
    // The main screen's status area (src/screens): the compass and its buttons after the main view turned.
    void (*drawCompassButtons)() = nullptr;
    // The company list screen (src/detail_windows): a company that left the game leaves its rows.
    void (*companyLeftGame)(uint32_t companyId) = nullptr;
    // The company windows (src/detail_windows) after command 39 renamed a company or changed its logo:
    // the local chairman's logo reloaded, the side company list and the book's pages refreshed.
    void (*companyRenamed)(uint32_t companyId) = nullptr;
};
extern WorldScreenHooks g_worldScreenHooks;

// The side list's current tab (0 stations, 1 trains, 2 players, 3 companies); it survives screen
// switches and world loads.
extern int32_t g_listPanelTab;

// The calls, each through its hook or with the least behaviour while it is null.
void layoutSpeedControls();
// Without the main screen there is no logo or panel to reload: only the selection changes.
void selectCompanyView(uint32_t playerId);
void setCurrentCompany(uint32_t companyId);
// Without the panel only the current train changes.
void setListPanelTab(int32_t tab, bool force);
void selectListPanelRow(uint32_t id);
void selectListPanelTrain(uint32_t trainId);
void refreshPlayerListPanel();
// Without the editor's windows the record stays as it was made, which is what an untouched window
// confirmed with OK would leave.
bool openCitySettingsDialog(CityRecord* city);
bool openTerritorySettings(TerritoryRecord* territory);
void convertPcxToTerrain();
void waitForAllPlayersAck();
// Without the train screens nothing is shown or redrawn.
void showNewTrain(uint32_t trainId, int32_t engineKind);
void trainRouteChanged(bool lastStopGone);
void companyLeftGame(uint32_t companyId);
