// The train windows' layouts: the buy window "TRAINBUY.WIN", the detail screen "TRAINDTL.WIN" and the
// list screen "TRAINLST.WIN". Positions are our own, except the detail screen's train row (780) and
// the buy window's car-class buttons.
#include "ui/layout_catalog.h"

#include "ui/control.h"
#include "ui/layouts/train_windows.h"
#include "ui/win_fields.h"

#include <vector>

namespace {

namespace list = win_field::list;
namespace button = win_field::button;
namespace picture = win_field::picture;

// Each entry gives a field, its size in bytes and its value. The Builder hands this one table to
// every button it adds, so a change of margin here moves the captions on all three windows.
constexpr RecordField kPlainButton[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 1},
                                        {button::marginX, 2, 4}, {button::marginY, 2, 10}};
// Builder::picture() gives this to each picture it adds, so a picture starts at index 0 of
// whatever set it was given.
constexpr RecordField kFirstImage[] = {{picture::image, 2, 0}};
// A tiled backdrop needs a plain 128 x 128 tile: the kit's backdrop tile, image 2 of "pictures.imb".
constexpr RecordField kTiled[] = {{picture::image, 2, 2}, {picture::fillMode, 4, 1}};
constexpr const char* kBackdropTile = "pictures.imb";
// Five rows of 60 with gaps of 2, below a top margin of 4, end at 4 + 5 * 62 - 2 = 312, inside the
// 320-high box that buyControls() gives the list. The rows end at x 304 and the bar starts at 310,
// so a wider row means moving the bar and widening the box too.
constexpr RecordField kEngineList[] = {{list::visibleRows, 4, 5},   {list::rowsLeft, 4, 4},   {list::rowsTop, 4, 4},
                                       {list::rowWidth, 4, 300},    {list::rowHeight, 4, 60}, {list::rowGap, 4, 2},
                                       {list::scrollBarX, 4, 310},  {list::keysEnabled, 4, 1}, {list::scrollBarAuto, 4, 1}};
// Row width, height and gap come from the shared constants that also place the row backgrounds in
// listControls(), and the zero margins keep both on the same origin. The bar starts 2 pixels right
// of the rows.
constexpr RecordField kTrainRowList[] = {
    {list::visibleRows, 4, 4}, {list::rowsLeft, 4, 0},           {list::rowsTop, 4, 0},
    {list::rowWidth, 4, kListRowW}, {list::rowHeight, 4, kListRowH}, {list::rowGap, 4, kListRowGap},
    {list::scrollBarX, 4, kListRowW + 2}, {list::keysEnabled, 4, 1}, {list::scrollBarAuto, 4, 1}};
// Eight rows of 20 with gaps of 2 end at 4 + 8 * 22 - 2 = 178, inside the stop list's 200-high
// box.
constexpr RecordField kStopListRows[] = {{list::visibleRows, 4, 8}, {list::rowsLeft, 4, 4},  {list::rowsTop, 4, 4},
                                         {list::rowWidth, 4, 280},  {list::rowHeight, 4, 20}, {list::rowGap, 4, 2},
                                         {list::scrollBarX, 4, 290}, {list::keysEnabled, 4, 1}, {list::scrollBarAuto, 4, 1}};
constexpr const char* kButtons = "buttons.imb";

// Collects one window's controls in the order they are added and fills in what they share: the
// backdrop goes on layer -1, the title on layer 0 and the buttons on layer 1.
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
    // The layer is a parameter because some pictures must not share layer 1 with the controls they
    // overlap: the train list's row backgrounds go on layer 0, below the list box.
    void picture(uint16_t id, int16_t x, int16_t y, int16_t w, int16_t h, const char* set = nullptr, uint16_t group = 0,
                 int8_t layer = 1) {
        c.push_back({kPictureControl, id, layer, group, x, y, w, h, 0, {}, {}, set, nullptr, kFirstImage});
    }
    void text(uint16_t id, int16_t x, int16_t y, int16_t w, int16_t h = 16) {
        c.push_back({kTextControl, id, 1, 0, x, y, w, h, 0, {}, {}, nullptr, " "});
    }
};

// Coordinates are fixed for a 1024 x 768 window, the size trainWindowCatalog() gives this layout.
// Controls with a group number belong to one page of the screen, those with group 0 to no page.
std::vector<CatalogControl> detailControls() {
    Builder b;
    b.backdrop(kTrainDetailBackground, 1024, 768, kBackdropTile);
    b.title(kTrainDetailTitle, "TRAIN");
    // The route (group 791): the overview map, the stop list and its buttons; the cars (group 792).
    b.picture(kTrainRadar, 20, 40, 300, 220, nullptr, kRouteGroup);
    // Ten buttons 30 wide at steps of 32 run from x 20 to 308 + 30 = 338, just short of the stop
    // list's column at 340. The ids are listed one by one because 709 is not among them.
    int16_t x = 20;
    for (uint16_t id : {706, 707, 708, 710, 711, 712, 713, 714, 715, 716}) {
        b.button(id, x, 270, 30, 22, " ", kRouteGroup);
        x = int16_t(x + 32);
    }
    b.button(kStopRadioFirst, 340, 40, 90, 22, "ROUTE", kRouteGroup);
    b.button(kStopRadioSecond, 432, 40, 90, 22, "CARS", kCarGroup);
    // A list box has no caption: its text slot carries the name of the row image set, which
    // createListBoxFromEntry() takes from the entry's trailing text.
    b.c.push_back({kListBoxControl, kStopList, 1, kRouteGroup, 340, 66, 300, 200, 0, {}, {}, nullptr, "mwlist.imb",
                   kStopListRows});
    b.picture(kTrainCargoBox, 340, 300, 300, 240);
    // The cab, its gauges, the run setting and the kind lights.
    for (uint16_t i = 0; i < 3; ++i)
        b.picture(uint16_t(kFirstCab + i), int16_t(660 + 115 * i), 40, 110, 80, "td_steam.imb");
    b.picture(kSandGauge, 660, 130, 80, 80, "tds_sand.imb");
    b.picture(kOilGauge, 745, 130, 80, 80, "tds_oil.imb");
    b.picture(kThirdGauge, 830, 130, 80, 80, "tds_oil.imb");
    b.picture(kThrottleGauge, 660, 220, 80, 80, "tds_thro.imb");
    b.picture(kThrottleDial, 745, 220, 80, 80, "tds_thdi.imb");
    b.picture(kRunSlider, 445, 7, 50, 158, nullptr, 0, 2);
    // The ids must be consecutive from kFirstKindLight, as the loop counts them up. The buttons
    // start at x 830, 886 and 942.
    for (uint16_t i = 0; i < 3; ++i)
        b.button(uint16_t(kFirstKindLight + i), int16_t(830 + 56 * i), 230, 52, 22, i == 0 ? "S" : i == 1 ? "D" : "E");
    b.picture(kTrainDetailActionPicture, 940, 130, 60, 60, "statnsym.imb", kTrainDetailAction);
    // The row of the current train and the way to the neighbouring screens.
    b.picture(kDetailTrainRow, kDetailRowX, kDetailRowY, kDetailRowW, kDetailRowH);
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

// Builds the list screen in the same 1024 x 768 space, with the chat line at the same place and
// under the same id as on the detail screen.
std::vector<CatalogControl> listControls() {
    Builder b;
    b.backdrop(kTrainListBackground, 1024, 768, kBackdropTile);
    b.title(kTrainListTitle, "TRAINS");
    // One background per visible row, stepped by row height plus gap exactly as the list box steps
    // its rows. The 4 has to match visibleRows in kTrainRowList, or rows appear without a
    // background or backgrounds without a row.
    for (uint16_t i = 0; i < 4; ++i)
        b.picture(uint16_t(kFirstRowBackground + i), kListRowsX, int16_t(kListRowsY + (kListRowH + kListRowGap) * i),
                  kListRowW, kListRowH, "trainlst.imb", 0, 0);
    // The extra 20 pixels of width hold the scroll bar, which starts at kListRowW + 2.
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

// The backdrop's 764 x 420 must equal the size in the window's layout entry, or part of the window
// stays bare.
std::vector<CatalogControl> buyControls() {
    Builder b;
    // The engine pictures' set has nothing at index 0: the window is backed as the train screens are.
    b.backdrop(1700, 764, 420, kBackdropTile);
    b.title(1702, "BUY AN ENGINE");
    b.c.push_back({kListBoxControl, kBuyEngineList, 1, 0, 20, 40, 330, 320, 0, {}, {}, nullptr, "mwlist.imb", kEngineList});
    b.picture(kBuyInfoPanel, 370, 40, 240, 330);
    b.button(kBuyButton, 370, 380, 120, 30, "BUY");
    b.button(kBuyCancel, 500, 380, 120, 30, "CANCEL");
    return b.c;
}

} // namespace

std::span<const CatalogLayout> trainWindowCatalog() {
    // The layouts only view these vectors, so the vectors are static and built before the layouts.
    // They are filled once, on the first call, and the returned span stays valid until the program
    // ends.
    static const std::vector<CatalogControl> detail = detailControls(), list = listControls(), buy = buyControls();
    static const CatalogLayout layouts[] = {
        {kTrainDetailLayout, 1024, 768, 0, 0, 1024, 768, 0, 0, detail},
        {kTrainListLayout, 1024, 768, 0, 0, 1024, 768, 0, 0, list},
        {kTrainBuyLayout, 764, 420, 0, 0, 764, 420, 1, 0, buy},
    };
    return layouts;
}
