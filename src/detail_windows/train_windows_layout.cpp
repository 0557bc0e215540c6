// The train windows' layouts: the buy window "TRAINBUY.WIN", the detail screen "TRAINDTL.WIN" and the
// list screen "TRAINLST.WIN". Positions are our own, except the detail screen's train row (780) and
// the buy window's car-class buttons.
#include "detail_windows/layout_parts.h"

#include "detail_windows/train_windows_ids.h"
#include "ui/control.h"
#include "ui/win_fields.h"

#include <vector>

// The layout tables keep one control to a line, laid out by hand.
// clang-format off
namespace {

namespace list = win_field::list;
namespace button = win_field::button;
namespace picture = win_field::picture;

constexpr RecordField kPlainButton[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 1},
                                        {button::marginX, 2, 4}, {button::marginY, 2, 10}};
constexpr RecordField kFirstImage[] = {{picture::image, 2, 0}};
constexpr RecordField kRowBacking[] = {{picture::image, 2, 2}};
// A tiled backdrop needs a plain 128 x 128 tile: the kit's backdrop tile, image 2 of "pictures.imb".
// The train screens stand in a depot: its brick wall, a tile of the screens' backdrops.
constexpr RecordField kTiled[] = {{picture::image, 2, 1}, {picture::fillMode, 4, 1}};
constexpr const char* kBackdropTile = "scenebg.imb";
constexpr RecordField kBlueprint[] = {{picture::image, 2, 4}, {picture::fillMode, 4, 1}};
constexpr RecordField kFramed[] = {{picture::fillMode, 4, 5}};
constexpr RecordField kEngineList[] = {{list::visibleRows, 4, 5},   {list::rowsLeft, 4, 4},   {list::rowsTop, 4, 4},
                                       {list::rowWidth, 4, 300},    {list::rowHeight, 4, 60}, {list::rowGap, 4, 2},
                                       {list::scrollBarX, 4, 310},  {list::keysEnabled, 4, 1}, {list::scrollBarAuto, 4, 1}};
constexpr RecordField kTrainRowList[] = {
    {list::visibleRows, 4, 4}, {list::rowsLeft, 4, 0},           {list::rowsTop, 4, 0},
    {list::rowWidth, 4, kListRowW}, {list::rowHeight, 4, kListRowH}, {list::rowGap, 4, kListRowGap},
    {list::scrollBarX, 4, kListRowW + 2}, {list::keysEnabled, 4, 1}, {list::scrollBarAuto, 4, 1}};
constexpr RecordField kStopListRows[] = {
    {list::visibleRows, 4, kStopRowsShown}, {list::rowsLeft, 4, kStopRowsLeft}, {list::rowsTop, 4, kStopRowsTop},
    {list::rowWidth, 4, kStopRowW},        {list::rowHeight, 4, kStopRowH},    {list::rowGap, 4, kStopRowGap},
    {list::scrollBarX, 4, kStopRowW + 10}, {list::keysEnabled, 4, 1},          {list::scrollBarAuto, 4, 1}};
constexpr const char* kButtons = "buttons.imb";

struct Builder {
    std::vector<CatalogControl> c;
    void backdrop(uint16_t id, int16_t w, int16_t h, const char* set) {
        c.push_back({kPictureControl, id, -1, 0, 0, 0, w, h, kOptNoPress, {}, {}, set, nullptr, kTiled});
    }
    void title(uint16_t id, const char* caption) {
        c.push_back({kTextControl, id, 0, 0, 20, 12, 600, 20, 0, {}, {}, nullptr, caption});
    }
    void button(uint16_t id, int16_t x, int16_t y, int16_t w, int16_t h, const char* caption, uint16_t group = 0) {
        c.push_back({kButtonControl, id, 1, group, x, y, w, h, kOptNoPixelHitTest, {}, {}, kButtons, caption, kPlainButton});
    }
    void picture(uint16_t id, int16_t x, int16_t y, int16_t w, int16_t h, const char* set = nullptr, uint16_t group = 0,
                 int8_t layer = 1) {
        c.push_back({kPictureControl, id, layer, group, x, y, w, h, 0, {}, {}, set, nullptr, kFirstImage});
    }
    void text(uint16_t id, int16_t x, int16_t y, int16_t w, int16_t h = 16) {
        c.push_back({kTextControl, id, 1, 0, x, y, w, h, 0, {}, {}, nullptr, " "});
    }
};

// The stop list and what the route and car editing add around it: the all-stops radio pair and its
// labels, the edit-mode toggle and buttons, the captions of the car panel and the insertion markers.
void routeEditingControls(Builder& b) {
    static constexpr RecordField kImage[][1] = {{{picture::image, 2, kMarkerImage}},
                                                 {{picture::image, 2, kRadioOffImage}},
                                                 {{picture::image, 2, kToggleOffImage}}};
    const auto picture = [&b](uint16_t id, int16_t x, int16_t y, int16_t w, int16_t h, const RecordField* image,
                              int8_t layer = 1, const char* set = "tdedit.imb") {
        b.c.push_back({kPictureControl, id, layer, 0, x, y, w, h, kOptNoPixelHitTest, {}, {}, set, nullptr,
                       std::span<const RecordField>(image, 1)});
    };
    const auto text = [&b](uint16_t id, int16_t x, int16_t y, int16_t w, uint16_t group) {
        b.c.push_back({kTextControl, id, 1, group, x, y, w, 16, 0, {}, {}, nullptr, " "});
    };
    b.c.push_back({kListBoxControl, kStopList, 1, 0, kStopListX, kStopListY, kStopRowW + 30,
                   kStopRowsShown * (kStopRowH + kStopRowGap) + 2 * kStopRowsTop, 0, {}, {}, nullptr, "mwlist.imb",
                   kStopListRows});
    picture(kStopRadioFirst, 340, 230, 20, 20, kImage[1]);
    picture(kStopRadioSecond, 420, 230, 20, 20, kImage[1]);
    b.c.push_back({kTextControl, kAllStopsLabel, 1, 0, 362, 232, 56, 16, 0, {}, {}, nullptr, "ALL"});
    b.c.push_back({kTextControl, kThisStopLabel, 1, 0, 442, 232, 50, 16, 0, {}, {}, nullptr, "ONE"});
    picture(kEditToggle, 340, 268, 40, 28, kImage[2]);
    b.button(kEnterEdit, 384, 270, 106, 22, "EDIT CARS", kRouteGroup);
    b.button(kLeaveEdit, 880, 40, 120, 24, "DONE", kCarGroup);
    text(kStopCaption, kStopListX, int16_t(kStopListY + kStopRowsShown * (kStopRowH + kStopRowGap) + 12), 300, 0);
    text(kCarPanelCaption, 500, 44, 180, kCarGroup);
    text(kCarsCaption, 690, 44, 180, kCarGroup);
    text(kCarButtonsCaption, 500, 170, 490, kCarGroup);
    text(kCarGroupSeparator, 500, 300, 490, kCarGroup);
    b.picture(kCarEntriesArea, 496, 70, 500, 80, nullptr, kCarGroup, 0);
    for (uint16_t s = 0; s < kInsertMarkerPairs; ++s) {
        const int16_t y = int16_t(kStopListY + kStopRowsTop + s * (kStopRowH + kStopRowGap) - 6);
        picture(uint16_t(kInsertMarkers + 2 * s), int16_t(kStopListX - 12), y, 10, 10, kImage[0], 2, "tdmisc.imb");
        picture(uint16_t(kInsertMarkers + 2 * s + 1), int16_t(kStopListX + kStopRowsLeft + kStopRowW + 2), y, 10, 10,
                kImage[0], 2, "tdmisc.imb");
    }
}

std::vector<CatalogControl> detailControls() {
    Builder b;
    b.backdrop(kTrainDetailBackground, 1024, 768, kBackdropTile);
    b.title(kTrainDetailTitle, "TRAIN");
    // The route (group 791): the overview map, the stop list and its buttons; the cars (group 792).
    // The route map and the buttons below it stand clear of the run-setting slider's places (746).
    b.c.push_back({kRadarSectionControl, kTrainRadar, 1, kRouteGroup, 20, 296, 300, 220, 0, {}, {}});
    // The route buttons without an action of their own stay small and blank; the one that acts says
    // what it does. The clear, confirm and revert buttons (714-716) belong to the car editing and
    // take the row when the route's buttons leave it.
    int16_t x = 20;
    for (uint16_t id : {706, 707, 708, 710, 711, 713}) {
        b.button(id, x, 522, 30, 22, " ", kRouteGroup);
        x = int16_t(x + 32);
    }
    b.button(kEnterEditButton, x, 522, int16_t(320 - x), 22, "EDIT", kRouteGroup);
    b.button(kClearCars, 20, 522, 96, 22, "CLEAR", kCarGroup);
    b.button(kConfirmCars, 122, 522, 96, 22, "OK", kCarGroup);
    b.button(kRevertCars, 224, 522, 96, 22, "UNDO", kCarGroup);
    routeEditingControls(b);
    // The cab, its gauges, the run setting and the kind lights.
    // They stand where the car panel opens in edit mode, so they leave with the route controls.
    for (uint16_t i = 0; i < 3; ++i)
        b.picture(uint16_t(kFirstCab + i), int16_t(660 + 115 * i), 40, 110, 80, "td_steam.imb", kRouteGroup);
    b.picture(kSandGauge, 660, 130, 80, 80, "tds_sand.imb", kRouteGroup);
    b.picture(kOilGauge, 745, 130, 80, 80, "tds_oil.imb", kRouteGroup);
    b.picture(kThirdGauge, 830, 130, 80, 80, "tds_oil.imb", kRouteGroup);
    b.picture(kThrottleGauge, 660, 220, 80, 80, "tds_thro.imb", kRouteGroup);
    b.picture(kThrottleDial, 745, 220, 80, 80, "tds_thdi.imb", kRouteGroup);
    // The slider has no picture of its own: its whole area takes the press, not only drawn pixels.
    b.picture(kRunSlider, 445, 7, 50, 158, nullptr, 0, 2);
    b.c.back().options |= kOptNoPixelHitTest;
    for (uint16_t i = 0; i < 3; ++i)
        b.button(uint16_t(kFirstKindLight + i), int16_t(830 + 56 * i), 230, 52, 22, i == 0 ? "S" : i == 1 ? "D" : "E",
                 kRouteGroup);
    b.picture(kTrainDetailActionPicture, 940, 130, 60, 60, "statnsym.imb", kTrainDetailAction);
    // The row of the current train and the way to the neighbouring screens.
    // The row draws itself on the list's first row background, as the list's rows stand on theirs.
    b.picture(kDetailTrainRowBacking, kDetailRowX, kDetailRowY, kDetailRowW, kDetailRowH, "trainlst.imb");
    b.c.back().fields = kRowBacking;
    b.picture(kDetailTrainRow, kDetailRowX, kDetailRowY, kDetailRowW, kDetailRowH);
    // The station's cargo box takes the row's place on the same backing: under it, it was covered.
    b.picture(kTrainCargoBox, kDetailRowX, kDetailRowY, kDetailRowW, kDetailRowH);
    b.button(kToStationDetail, 20, 550, 100, 28, "STATION");
    b.button(kToCompanyDetail, 124, 550, 100, 28, "COMPANY");
    b.button(kToPlayerDetail, 228, 550, 100, 28, "PLAYER");
    b.button(kPreviousTrain, 560, 550, 60, 28, "<");
    b.button(kNextTrain, 624, 550, 60, 28, ">");
    b.button(kToTrainList, 760, 550, 110, 28, "TRAINS");
    b.button(kTrainDetailBack, 880, 550, 120, 28, "MAP");
    b.c.push_back({kTextControl, kScreenChatText, 0, 0, 20, 740, 980, 16, 0, {}, {}, nullptr, " "});
    return b.c;
}

std::vector<CatalogControl> listControls() {
    Builder b;
    b.backdrop(kTrainListBackground, 1024, 768, kBackdropTile);
    b.title(kTrainListTitle, "TRAINS");
    for (uint16_t i = 0; i < 4; ++i)
        b.picture(uint16_t(kFirstRowBackground + i), kListRowsX, int16_t(kListRowsY + (kListRowH + kListRowGap) * i),
                  kListRowW, kListRowH, "trainlst.imb", 0, 0);
    b.c.push_back({kListBoxControl, kTrainRows, 1, 0, kListRowsX, kListRowsY, kListRowW + 20,
                   4 * (kListRowH + kListRowGap), 0, {}, {}, nullptr, "mwlist.imb", kTrainRowList});
    b.button(kToStationList, 20, 690, 110, 28, "STATIONS");
    b.button(kToCompanyList, 134, 690, 110, 28, "COMPANIES");
    b.button(kToPlayerList, 248, 690, 110, 28, "PLAYERS");
    b.button(kToTrainDetail, 400, 690, 110, 28, "TRAIN");
    b.picture(kTrainListActionPicture, 640, 690, 40, 28, "statnsym.imb", kTrainListAction);
    b.button(kTrainListBack, 880, 690, 120, 28, "MAP");
    b.c.push_back({kTextControl, kScreenChatText, 0, 0, 20, 740, 980, 16, 0, {}, {}, nullptr, " "});
    return b.c;
}

std::vector<CatalogControl> buyControls() {
    Builder b;
    // The engine pictures' set has nothing at index 0: the window stands on a paper of its own (the
    // blueprint tile, on which its white words read) inside a frame, apart from the depot's brick
    // behind it.
    b.c.push_back({kPictureControl, 1700, -1, 0, 0, 0, 764, 420, kOptNoPress, {}, {}, kBackdropTile, nullptr, kBlueprint});
    b.c.push_back({kPictureControl, 0, -1, 0, 0, 0, 764, 420, kOptNoPress, {}, {}, nullptr, nullptr, kFramed});
    b.title(1702, "BUY AN ENGINE");
    b.c.push_back({kListBoxControl, kBuyEngineList, 1, 0, 20, 40, 330, 320, 0, {}, {}, nullptr, "mwlist.imb", kEngineList});
    // Wide enough for the car-type content's own form: its picture box is 293 wide, its text 341
    // wide from 26 in.
    b.picture(kBuyInfoPanel, 370, 40, 380, 330);
    b.button(kBuyButton, 370, 380, 120, 30, "BUY");
    b.button(kBuyCancel, 500, 380, 120, 30, "CANCEL");
    return b.c;
}

} // namespace

std::span<const CatalogLayout> trainWindowCatalog() {
    static const std::vector<CatalogControl> detail = detailControls(), list = listControls(), buy = buyControls();
    static const CatalogLayout layouts[] = {
        {kTrainDetailLayout, 1024, 768, 0, 0, 1024, 768, 0, 0, detail},
        {kTrainListLayout, 1024, 768, 0, 0, 1024, 768, 0, 0, list},
        {kTrainBuyLayout, 764, 420, 0, 0, 764, 420, 1, 0, buy},
    };
    return layouts;
}
// clang-format on
