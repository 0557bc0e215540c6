// What loading, saving and starting a world ask of the map view, the main screen, the scenario editor
// and the multiplayer layer. Until those subsystems land they answer as a game with no such screens:
// nothing is drawn or laid out, no picture becomes terrain, nobody else has to acknowledge.
#pragma once
#include <cstdint>

// Replaced by src/mapview: the map view and construction tools.
void resetMainWindowPanels();
void setEditorFrame(bool on);
void seedVegetationRect(int32_t x, int32_t y, int32_t width, int32_t height);
void selectMapTool(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f);
// Sets the terrain of the cells of the rectangle (or keeps each cell's own type by a flag) with a
// random tile of the type's range.
void paintTerrainRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t terrainType, int32_t flag1,
                      int32_t flag2, int32_t flag3, int32_t flag4, int32_t flag5);
void rebuildCellsInRect(int32_t x, int32_t y, int32_t width, int32_t height);
void rebuildTrackDisplayRect(int32_t x, int32_t y, int32_t width, int32_t height);
void refreshTrackGraphicsRect(int32_t x, int32_t y, int32_t width, int32_t height);
void refreshTerrainRect(int32_t x, int32_t y, int32_t width, int32_t height);
void computeToolOverlay(int32_t flag);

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
