// The build panels: one small window below the map in which the current tool's options are chosen.
// The panel stores nothing itself: every choice reselects the tool with the new options
// (`selectMapTool`), and the panel is refreshed from the tool afterwards.
#pragma once
#include <cstdint>
#include <vector>

class Window;

constexpr int32_t kBuildPanelX = 282, kBuildPanelY = 522;
constexpr int32_t kBuildPanelKinds = 12;
// The layout of a panel kind (null for none, 0 and 10); the track panel's newer layout when the
// session allows it and the pack holds it.
const char* buildPanelLayout(int32_t kind);

// The kind shown (0 = none) and its window (null when none could be made).
int32_t buildPanelKind();
Window* buildPanelWindow();
void openBuildPanel(int32_t kind);
void closeBuildPanel();
void refreshBuildPanel();
// Places the track panel's choices for the era and the options available: single or double track,
// electrification (only when electric traction is available), the bridge types of the era (none in
// era 1) and, on the newer panel, the six drawing modes. One of 12 arrangements by
// `trackPanelLayoutIndex`; electrify goes off without traction and the bridge type is 1 in era 1.
void layoutTrackPanel(Window* window);
int32_t trackPanelLayoutIndex(int32_t era, bool electric, bool newer);
// The size of the last station ghost (0..2): the station panel's picture shows it while any art
// style is chosen.
extern int32_t g_ghostStationSize;

// A panel control was activated (event 202) or released (203); false when it consumed it.
bool handleBuildPanelControl(uint32_t type, uint32_t controlId);

// Station option A (size x 8 + orientation) for a new size 0..2, keeping the orientation.
int32_t stationRowForSize(int32_t optionA, int32_t size);

// The building panel's rows (their data words): city kinds -1..-3, river -4, cell mark -5, flatten
// -6 (city and flatten rows not in sandbox mode), then the placeable types from 24 on by name.
std::vector<int32_t> buildingListRows();
// The row of the list the current tool stands for.
int32_t buildingListRowForTool();
void onBuildingRowChosen(int32_t row);
// The building panel's picture 2605: under the captions "Produces" and "Needs", each cargo of the
// chosen building kind's production in this year once, as the picture of the car that carries it (the
// picture control's paint callback).
void drawBuildingPicture(uint32_t id, int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w,
                         int32_t h, int32_t e);
// The same picture of the given building kind (none below 1), for the editor's windows that show one.
void drawBuildingKindPicture(int32_t kind, int32_t x, int32_t y, int32_t w, int32_t h);
// The kind the picture shows (-1 none) and its cargos, produced or needed.
int32_t buildingPictureKind();
std::vector<int32_t> buildingKindCargos(int32_t kind, bool produced);
// The picture index of the car that carries the cargo this year; -1 when none has a picture.
int32_t cargoPictureIndex(int32_t cargo);

// The territory panel: a row per listed territory (its id), then the "new" row (-1).
std::vector<int32_t> territoryListRows();
void fillTerritoryList();
void onTerritoryRowChosen(int32_t row);
// The "new" row: refused with text 2269 once 31 territories exist; true when one was made.
bool addTerritoryFromPanel();
// A row of the list activated: the "new" row adds a territory, a territory's row opens its settings and
// the list is filled again.
void activateTerritoryRow(int32_t row);
constexpr int32_t kMaxPanelTerritories = 31;

// The overview's cargo filter (mode 0). What this machine's overview shows is its own business, so the
// flags (bit 0 shown, bit 1 highlighted) stay in the map view, out of the shared game state and its hash.
// Offered: the cargos the world uses whose first year has come and that stand for themselves on the
// map, in name order (at most 44); each has its car's picture 3701 + i (a press flips it, as does its
// toggle 3901 + i) and its name 3801 + i. Pointing at the picture or the name highlights the cargo.
std::vector<int32_t> offeredCargoFilter();
void fillCargoFilter();
void toggleCargoFilter(int32_t index);
// The filter's all and none buttons: every cargo shown, or none; a cargo whose first year is still to
// come is never shown.
void setAllCargoFilter(bool shown);
constexpr int32_t kCargoFilterAll = 3603, kCargoFilterNone = 3604;
void refreshCargoFilterButtons();
void highlightCargo(uint32_t control, bool on);
uint8_t overviewCargoFlags(int32_t cargo);
void resetOverviewCargoFilter();
constexpr uint32_t kCargoToggleBase = 3901;
constexpr uint32_t kCargoPictureBase = 3701;
constexpr uint32_t kCargoLabelBase = 3801;
// The small engine and car pictures, one per unit type's picture index.
constexpr const char* kUnitPictureSet = "side06_5.imb";

void resetBuildPanels();
