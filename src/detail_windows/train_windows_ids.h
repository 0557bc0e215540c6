// Layout names and control ids of the train buy window, the train detail screen and the train list
// screen. The catalog writes them; the train windows name them. The back buttons (778, 1378), the
// backgrounds, titles and the sandbox-restricted picture keep the ids of src/screens/screen_frames_ids.h.
#pragma once
#include <cstdint>

#include "screens/screen_frames_ids.h"

constexpr const char* kTrainBuyLayout = "TRAINBUY.WIN";
constexpr int32_t kTrainBuyX = 130, kTrainBuyY = 98;

enum TrainBuyControl : uint16_t {
    kBuyEngineList = 1701,
    kBuyButton = 1705,
    kBuyCancel = 1706,
    kBuyInfoPanel = 1707,
    kBuyClassUp = 131,
    kBuyClassDown = 132,
};

enum TrainDetailControl : uint16_t {
    kTrainRadar = 703,
    kFirstRouteButton = 706, // 706-708 and 710-716: the route editing buttons
    kTrainCargoBox = 717,
    kStopRadioFirst = 725,
    kStopRadioSecond = 726,
    kStopList = 730,
    kYearTowardsNow = 736,
    kYearFurtherBack = 737,
    kFirstCab = 739, // 739-741
    kSandGauge = 742,
    kOilGauge = 743,
    kThirdGauge = 744,
    kThrottleGauge = 745,
    kRunSlider = 746,
    kThrottleDial = 747,
    kFirstKindLight = 748, // 748-750
    kToStationDetail = 772,
    kToCompanyDetail = 774,
    kToPlayerDetail = 775,
    kPreviousTrain = 776,
    kNextTrain = 777,
    kToTrainList = 779,
    kDetailTrainRow = 780,
    kDetailTrainRowBacking = 783, // the light ground under 780
    kRouteGroup = 791,
    kCarGroup = 792,
};
// The train row in the detail screen: control 780's rectangle.
constexpr int32_t kDetailRowX = 26, kDetailRowY = 586, kDetailRowW = 973, kDetailRowH = 123;

enum TrainListControl : uint16_t {
    kTrainRows = 1301,
    kToStationList = 1372,
    kToCompanyList = 1374,
    kToPlayerList = 1375,
    kToTrainDetail = 1382,
    kFirstRowBackground = 1383, // 1383-1386
};
// The list's rows: where the first lies, their size and pitch.
constexpr int32_t kListRowsX = 26, kListRowsY = 62, kListRowW = 973, kListRowH = 124, kListRowGap = 4;

// The train row's own controls, by row index r (0 in the detail screen).
constexpr uint16_t kRowDeleteBase = 9000, kRowReplaceBase = 11000, kRowEndBase = 13000, kRowUnitBase = 15000;
constexpr uint16_t kRowIdSpan = 2000; // the ids of a kind stay below base + 2000
constexpr int32_t kRowUnits = 8;

// The frame counts of the gauge image sets, the same for the three engine kinds: the gauge shows frame
// trunc(level x 0.01 x count).
constexpr int32_t kSandGaugeFrames = 8, kOilGaugeFrames = 8, kThrottleGaugeFrames = 11,
                  kThrottleDialFrames = 21;

// The route and car editing of the detail screen: the controls the layout adds for them.
enum RouteEditControl : uint16_t {
    kEnterEditButton = 712,
    kClearCars = 714,
    kConfirmCars = 715,
    kRevertCars = 716,
    kCarPanelCaption = 718,
    kCarGroupSeparator = 719,
    kEditToggle = 720,
    kLeaveEdit = 721,
    kEnterEdit = 722,
    kCarsCaption = 723,
    kStopCaption = 724,
    kAllStopsLabel = 727,
    kThisStopLabel = 728,
    kCarEntriesArea = 729,
    kCarButtonsCaption = 735,
    kInsertMarkers = 33001, // 33001 + 2s and 33002 + 2s: the pair beside slot s
};
constexpr uint16_t kInsertMarkerPairs = 10;
// The stop list's place and rows, clear of the run-setting slider's three places (746).
constexpr int16_t kStopListX = 20, kStopListY = 40;
constexpr int32_t kStopRowsShown = 3, kStopRowsLeft = 4, kStopRowsTop = 4, kStopRowW = 390, kStopRowH = 48,
                  kStopRowGap = 2;
// Pictures of "tdmisc.imb" the layout starts them with.
constexpr int16_t kMarkerImage = 4, kRadioOffImage = 6, kToggleOffImage = 8;
