// The main screen's side list: four tabs (the player's stations and trains, every player, every
// company), each a list in a narrow and a wide size, drawn row by row by this module.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "world/view_marks.h"
#include "world/world_screens.h"

struct Player;
struct Train;

enum ListPanelTab : int32_t { kStationTab = 0, kTrainTab = 1, kPlayerTab = 2, kCompanyTab = 3 };
// The tab shown is the world's g_listPanelTab (world/world_screens.h).
struct SideListState {
    // 0 the narrow lists shown, 1 the wide ones.
    int32_t mainPanelMode = 0;
    // The side list's current company and player (the station and train are the world's selections).
    int32_t listCompanyId = 0, listPlayerId = 0;
    // Raised while the program itself marks rows, so that the row callbacks stay quiet.
    bool listReacting = false;
    // Whether the list holds the cargo bar pictures; their release clears it.
    bool holdsBars = false;
};
extern SideListState g_sideList;
constexpr int32_t kFoundCompanyRow = -1, kNewPlayerRow = -1, kNextPlayerRow = -2;
constexpr uint16_t kRunSettingButtonBase = 7000; // + the train row's index

struct ListTabControls {
    uint16_t narrow, wide, button, group;
    uint16_t header, restrictedHeader; // the header picture's image index
};
const ListTabControls& listTabControls(int32_t tab);

// The calls the world makes through its hooks (setListPanelTab ...) land here.
void showListPanelTab(int32_t tab, bool force);
void markListPanelRow(int32_t rowData);
void selectListPanelStation(int32_t id);
void selectListPanelTrainRow(int32_t id);
void selectListPanelCompany(int32_t id);
void selectListPanelPlayer(int32_t id);
void refreshStationListPanel();
void refreshTrainListPanel();
void refreshCompanyListPanel();
void refillPlayerListPanel();
// The frame's record marks the station and train tabs answer: a tab is filled again, where it stood, when
// one of its company's stations or trains came or went; a train's row is laid again for its run setting
// and drawn again for its cars.
void refreshMarkedSideList(const std::vector<RecordMark>& marks);
void setMainPanelMode(int32_t mode);
// After a world was set up (a new world's mark): the companies' tab, or the stations' tab when the world
// gives the player a company at its start (game-state word 14482) or the scenario's byte 34560 asks for
// it; no build panel; every list filled again; the default info panel.
void setPanelsForNewWorld();
// A player row's amounts under their labels: cash (text 31), portfolio value (text 41) and margin
// collateral (text 2245).
std::vector<std::string> playerRowMoneyLines(const Player* player);
void drawTrainStatusIcons(const Train* train, int32_t right, int32_t y);
// A train row's status line: "n) ", where the train heads (a map point as its stop's label, a station
// by name, or none) and the train's state.
std::string trainRowStatusLine(const Train* train, int32_t row);

// The main window's lists get their row callbacks and the wide set is hidden; then every tab is
// filled and the current tab shown.
void prepareSideList();
// What the side list held for its window's life goes with the window.
void releaseSideListPictures();
void installSideListHooks();
void resetSideListState();
