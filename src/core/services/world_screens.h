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

// Replaced by src/editor: turns the loaded picture into heights and terrain of the current map.
void convertPcxToTerrain();

// Replaced by src/net: with two or more seats, waits until every player has acknowledged.
void waitForAllPlayersAck();
