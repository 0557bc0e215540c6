// The station screen "STATNDTL.WIN", the station list "STATNLST.WIN" and the improvement purchase dialog
// "BUILDBUY.WIN". Positions are our own.
#include "detail_windows/layout_parts.h"

#include "detail_windows/station_screens_ids.h"
#include "screens/screen_frames_ids.h"
#include "ui/control.h"
#include "ui/win_fields.h"

// The layout tables keep one control to a line, laid out by hand.
// clang-format off
namespace {

namespace text = win_field::text;
namespace list = win_field::list;
namespace button = win_field::button;
namespace picture = win_field::picture;

constexpr const char* kButtons = "buttons.imb";
constexpr const char* kLists = "listbox.imb";
constexpr const char* kPictures = "pictures.imb";
constexpr const char* kRowBackgrounds = "statnlst.imb";
constexpr const char* kActionPictures = "sdaction.imb";
constexpr const char* kDialogImages = "buildbuy.imb";

constexpr RecordField kButton[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 1},
                                   {button::marginX, 2, 4},     {button::marginY, 2, 10}};
// The screens' backdrop: a concourse's stone floor, a tile of the screens' backdrops.
constexpr RecordField kTile[] = {{picture::image, 2, 3}, {picture::fillMode, 4, 1}};
constexpr RecordField kPanelFrame[] = {{picture::image, 2, 6}};
constexpr RecordField kNameField[] = {{text::editable, 4, 1}, {text::keepText, 4, 1}, {text::maxLength, 4, 30}};
constexpr RecordField kFirstFrame[] = {{picture::image, 2, 0}};
constexpr RecordField kActionFrame[] = {{picture::image, 2, 11}};
// Each row background needs its own frame, hence one small array per row: rows 0 to 3 take frames
// 2 to 5. rowBackground indexes this by its argument, so a fifth background needs a fifth entry
// here.
constexpr RecordField kRowFrame[][1] = {{{picture::image, 2, 2}}, {{picture::image, 2, 3}}, {{picture::image, 2, 4}},
                                        {{picture::image, 2, 5}}};
// Row height plus gap must come to kStationRowHeight, the step rowBackground uses: 316 + 2 = 318.
// The scroll bar starts five pixels past the 405 wide rows and has the last 20 of the 430 wide
// list box.
constexpr RecordField kStationRowList[] = {{list::visibleRows, 4, kStationRowsShown},
                                           {list::rowsLeft, 4, 0},
                                           {list::rowsTop, 4, 0},
                                           {list::rowWidth, 4, 405},
                                           {list::rowHeight, 4, kStationRowHeight - 2},
                                           {list::rowGap, 4, 2},
                                           {list::scrollBarX, 4, 410},
                                           {list::keysEnabled, 4, 1},
                                           {list::scrollBarAuto, 4, 1}};
// Nineteen rows of 24 without a gap make 456 pixels, the height kBuildBuyControls gives the list
// box with a 19 of its own, so both numbers change together. From y 50 the list ends at 506, just
// above the buttons at 510.
constexpr RecordField kOfferList[] = {{list::visibleRows, 4, 19},    {list::rowsLeft, 4, 0},
                                      {list::rowsTop, 4, 0},         {list::rowWidth, 4, 280},
                                      {list::rowHeight, 4, kBuildBuyRowHeight}, {list::rowGap, 4, 0},
                                      {list::scrollBarX, 4, 284},    {list::keysEnabled, 4, 1},
                                      {list::scrollBarAuto, 4, 1}};

// Callers choose only id, group, place and caption. A click counts anywhere on the button, not
// only on its drawn pixels. The group is 0 except for the station screen's BUY and the station
// list's DETAIL, which belong to an action.
constexpr CatalogControl screenButton(uint16_t id, uint16_t group, int16_t x, int16_t y, const char* caption) {
    return {kButtonControl, id, 2, group, x, y, 0, 0, kOptNoPixelHitTest, {}, {}, kButtons, caption, kButton};
}

// The area from x 20 to 600 and y 50 to 410 stays free for the station picture (kStationPictureX
// and its companions), so the name field ends at y 36 and the buttons begin at 430. The panel
// frame is a few pixels larger than the cargo box on every side, so the two have to move together.
constexpr CatalogControl kDetailControls[] = {
    {kPictureControl,
     kStationDetailBackground,
     -1,
     0,
     0,
     0,
     1024,
     768,
     kOptNoPress,
     {},
     {},
     "scenebg.imb",
     nullptr,
     kTile},
    {kTextControl, kStationName, 2, 0, 20, 14, 580, 22, 0, {}, {}, nullptr, " ", kNameField},
    {kPictureControl, 0, 0, 0, 608, 46, 414, 510, kOptNoPress, {}, {}, kRowBackgrounds, nullptr, kPanelFrame},
    {kPictureControl, kStationCargoBox, 1, 0, 614, 50, 405, 500, kOptNoPress, {}, {}, nullptr, nullptr, {}},
    screenButton(kStationBuy, kStationDetailAction, 20, 430, "BUY"),
    {kPictureControl,
     kStationDetailActionPicture,
     2,
     0,
     150,
     430,
     30,
     30,
     kOptNoPress,
     {},
     {},
     kActionPictures,
     nullptr,
     kActionFrame},
    screenButton(kStationPrevious, 0, 20, 480, "PREVIOUS"),
    screenButton(kStationNext, 0, 150, 480, "NEXT"),
    screenButton(kStationTrainButton, 0, 20, 530, "TRAIN"),
    screenButton(kStationCompanyButton, 0, 150, 530, "COMPANY"),
    screenButton(kStationPlayerButton, 0, 280, 530, "PLAYER"),
    screenButton(kStationListButton, 0, 740, 690, "STATIONS"),
    screenButton(kStationMainButton, 0, 880, 690, "MAP"),
    {kTextControl, kScreenChatText, 0, 0, 20, 740, 980, 16, 0, {}, {}, nullptr, " "},
};

// The list scrolls four backgrounds with its rows; those past the rows shown have nothing to stand
// behind and wait below the screen's edge.
constexpr CatalogControl rowBackground(int i) {
    // Backgrounds 0 and 1 stand at y 60 and 378; 2 and 3 get 768, the first line below a screen
    // 768 high.
    const bool shown = i < kStationRowsShown;
    return {kPictureControl,
            uint16_t(kStationFirstRowBackground + i),
            0,
            0,
            kStationRowsLeft,
            int16_t(shown ? kStationRowsTop + i * kStationRowHeight : 768),
            405,
            kStationRowHeight - 2,
            kOptNoPress,
            {},
            {},
            kRowBackgrounds,
            nullptr,
            kRowFrame[i]};
}

// The backgrounds have the left edge and width of the list's rows, so that each lies exactly
// behind one. The list box reaches from x 60 to 490 and down to y 696, which keeps it clear of the
// button column at 560.
constexpr CatalogControl kListControls[] = {
    {kPictureControl,
     kStationListBackground,
     -1,
     0,
     0,
     0,
     1024,
     768,
     kOptNoPress,
     {},
     {},
     "scenebg.imb",
     nullptr,
     kTile},
    {kTextControl, kStationListTitle, 0, 0, 20, 14, 600, 20, 0, {}, {}, nullptr, "STATIONS"},
    rowBackground(0),
    rowBackground(1),
    rowBackground(2),
    rowBackground(3),
    {kListBoxControl,
     kStationListRows,
     1,
     0,
     kStationRowsLeft,
     kStationRowsTop,
     430,
     kStationRowsShown* kStationRowHeight,
     0,
     {},
     {},
     kStationListImages,
     nullptr,
     kStationRowList},
    screenButton(kStationListTrains, 0, 560, 60, "TRAINS"),
    screenButton(kStationListCompanies, 0, 560, 110, "COMPANIES"),
    screenButton(kStationListPlayers, 0, 560, 160, "PLAYERS"),
    screenButton(kStationListDetail, kStationListAction, 560, 260, "DETAIL"),
    {kPictureControl,
     kStationListActionPicture,
     2,
     0,
     690,
     260,
     30,
     30,
     kOptNoPress,
     {},
     {},
     kActionPictures,
     nullptr,
     kActionFrame},
    screenButton(kStationListMain, 0, 880, 690, "MAP"),
    {kTextControl, kScreenChatText, 0, 0, 20, 740, 980, 16, 0, {}, {}, nullptr, " "},
};

// Places count from the dialog's own corner, where the first picture covers the whole sheet, so
// kBuildBuyX and kBuildBuyY play no part in them. The preview lies inside the upper part of the
// text box: x 346 to 746 within 330 to 760, y 14 to 214 within 0 to 440.
constexpr CatalogControl kBuildBuyControls[] = {
    {kPictureControl, 0, 0, 0, 0, 0, kBuildBuyW, kBuildBuyH, kOptNoPress, {}, {}, kDialogImages, nullptr, kFirstFrame},
    {kTextControl, 0, 1, 0, 20, 14, 400, 20, 0, {}, {}, nullptr, "STATION IMPROVEMENTS", {}, 3}, // dark on the sheet
    {kListBoxControl, kBuildBuyList, 1, 0, 20, 50, 300, 19 * kBuildBuyRowHeight, 0, {}, {}, kLists, nullptr,
     kOfferList},
    {kPictureControl, kBuildBuyPreview, 1, 0, 346, 14, 400, 200, kOptNoPress, {}, {}, nullptr, nullptr, kFirstFrame},
    {kPictureControl, kBuildBuyText, 2, 0, 330, 0, 430, 440, kOptNoPress, {}, {}, nullptr, nullptr, {}},
    screenButton(kBuildBuyBuy, 0, 356, 510, "BUY"),
    screenButton(kBuildBuyCancel, 0, 600, 510, "CANCEL"),
};

constexpr CatalogLayout kLayouts[] = {
    {kStationDetailLayout, 1024, 768, 0, 0, 1024, 768, 0, 0, kDetailControls},
    {kStationListLayout, 1024, 768, 0, 0, 1024, 768, 0, 0, kListControls},
    {kBuildBuyLayout, kBuildBuyW, kBuildBuyH, 0, 0, kBuildBuyW, kBuildBuyH, 0, 0, kBuildBuyControls},
};

} // namespace

// The span points at kLayouts, which lives for the whole run, so callers may keep it. A layout
// added to that array is handed out without a change here.
std::span<const CatalogLayout> stationScreensCatalog() {
    return kLayouts;
}
// clang-format on
