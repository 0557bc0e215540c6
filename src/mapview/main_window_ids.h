// Control ids of the main map screen's layout ("MAINWIN.WIN"): the catalog writes them, the map
// tools and the main screen's handlers name them.
#pragma once
#include <cstdint>

constexpr const char* kMainWindowLayout = "MAINWIN.WIN";

enum MainWindowControl : uint16_t {
    // The toolbar: the map tools' buttons (their lit state follows the tool) and the screen's actions.
    kHeightsButton = 201,   // tool group of the height tools
    kPaintButton = 202,     // tool group of the paint tools
    kFillButton = 203,      // tool group of the fill tools
    kTreesButton = 204,     // tool group of the tree tools
    kTerritoryButton = 205, // the territory tool
    kTrackButton = 206,
    kBulldozeButton = 207,
    kStationButton = 208,
    kBuildingButton = 209, // the river tool first; the building panel picks among its tools
    kUndoButton = 210,     // the editor's undo and redo in one
    kScenarioButton = 211, // the scenario settings
    kTrainButton = 212,    // buy a train
    kStockButton = 213,    // the stock screen
    kOptionsButton = 214,
    kFileButton = 215,
    kTurnPlusButton = 216,  // the main view a quarter turn on
    kTurnMinusButton = 217, // and back
    kZoomMinusButton = 218,
    kZoomPlusButton = 219,
    kListScreenButton = 220, // the list screen of the side list's tab
    kOverviewButton = 221,
    kSidePanelButton = 222, // widens or narrows the side list; takes no press while a build panel shows
    // Groups whose enable bits follow whether the map may be edited.
    kEditingToolsGroup = 295,
    kGameToolsGroup = 332,
    kMainMapSection = 253,
    kMainOverviewMap = 269,
    // The markers beside the toolbar's nine slots, top to bottom.
    kToolMarker1 = 286,
    kToolMarker2 = 287,
    kToolMarker3 = 288,
    kToolMarker4 = 289,
    kToolMarker5 = 290,
    kToolMarker6 = 291,
    kToolMarker7 = 292,
    kToolMarker8 = 293,
    kToolMarker9 = 294,
    // The map's frame: four strips whose image set follows the look (game, sandbox, editor).
    kMapFrameTop = 333,
    kMapFrameBottom = 334,
    kMapFrameLeft = 335,
    kMapFrameRight = 336,
    kMainHelpLine = 359, // the layout's help-line control
    kLowerBand = 4899,   // the band under the map, drawn under the controls there
    // The status area around the map.
    kMainMapFrame = 268, // draws the strips the map frame setting leaves free
    kCompassFirst = 280, // 280 to 284: the compass and the rotation buttons
    kCompassHeading = 281,
    kSpeedKnob = 353,
    kMainLockGroup = 354, // enabled unless the sandbox restricts the player
    kChatText = 4900,     // the chat log's lines
    // The side list: tab buttons, the header picture, each tab's group and its narrow and wide lists.
    kListHeader = 256,
    kStationTabButton = 257,
    kTrainTabButton = 258,
    kCompanyTabButton = 259,
    kPlayerTabButton = 260,
    kStationTabGroup = 297,
    kTrainTabGroup = 301,
    kCompanyTabGroup = 305,
    kPlayerTabGroup = 309,
    kStationList = 313,
    kTrainList = 317,
    kCompanyList = 321,
    kPlayerList = 325,
    kWideStationList = 339,
    kWideTrainList = 343,
    kWideCompanyList = 347,
    kWidePlayerList = 351,
    // The info panel: one group per page (default, selection view, train or station, text page).
    kSelectionView = 251,
    kInfoMap = 254,
    kInfoPage = 265,
    kInfoLockButton = 270,
    kInfoObjectGroup = 271,
    kInfoPageGroup = 272,
    kSelectionGroup = 273,
    kMessageNextButton = 274,
    kDefaultPanelGroup = 275,
    kInfoText = 355,
    // The status area: date, money (a click switches company and player money), the speed slider
    // and the compass's three quarter-turn buttons.
    kDateDisplay = 266,
    kMoneyDisplay = 267,
    kTurnThreeButton = 282,
    kTurnTwoButton = 283,
    kTurnOneButton = 284,
    kSpeedSlider = 352,
};

// The chat's entry window, opened over the top of the screen.
constexpr const char* kChatWindowLayout = "CHAT.WIN";
constexpr uint16_t kChatEntryField = 4901;

// The side list's four rows of 52 and a scroll bar of its own picture set as long.
constexpr int32_t kSideListRowsHeight = 4 * (52 + 2) - 2;
constexpr const char* kSideListImages = "sidelist.imb";

// The editor's building panel's list: five rows, and a scroll bar of its own picture set as long.
constexpr int32_t kBuildingListHeight = 94;
constexpr const char* kBuildingListImages = "bldlist.imb";
constexpr uint16_t kBuildingCargoWell = 2604; // the well under the chosen kind's cargos (2605)

// The overview panel's mode buttons (3611 + mode): the Stations mode shows each station's cargo box.
constexpr uint16_t kOverviewStationsMode = 3612;
