// What loading, saving and starting a world ask of the map view, the main screen, the scenario editor
// and the multiplayer layer. Until those subsystems land they answer as a game with no such screens:
// nothing is drawn or laid out, no picture becomes terrain, nobody else has to acknowledge.
#pragma once
#include <cstdint>

// Replaced by src/screens: the main screen.
void layoutSpeedControls();
void refreshCompanyListPanel();
// Makes the player the one shown and his company the current company.
void selectCompanyView(uint32_t playerId);
void setCurrentCompany(uint32_t companyId);
// The side list panel: its tab (0 stations, 1 trains, ...), a row of the current tab by id, the train
// made current (and posted to the train tab), and the player tab refilled. Without the panel only the
// current train changes.
void setListPanelTab(int32_t tab, bool force);
void selectListPanelRow(uint32_t id);
void selectListPanelTrain(uint32_t trainId);
void refreshPlayerListPanel();

// Replaced by src/editor: the city settings window and the territory settings box edit the record in
// place; false when they ended with Cancel. Without them the record stays as it was made, which is
// what an untouched window confirmed with OK would leave.
struct City;
struct Territory;
bool openCitySettingsDialog(City* city);
bool openTerritorySettings(Territory* territory);

// Replaced by src/editor: turns the loaded picture into heights and terrain of the current map.
void convertPcxToTerrain();

// Replaced by src/net: with two or more seats, waits until every player has acknowledged.
void waitForAllPlayersAck();
