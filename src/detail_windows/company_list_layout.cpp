// The company list screen "COMPNLST.WIN": a list of tall company rows, four decorations beside it that
// turn with the list, and the buttons to the other lists, the book and the map. Positions are our own.
#include "detail_windows/layout_parts.h"

#include "screens/screen_frames_ids.h"
#include "ui/control.h"
#include "ui/win_fields.h"

// The layout tables keep one control to a line, laid out by hand.
// clang-format off
namespace {

namespace list = win_field::list;
namespace button = win_field::button;
namespace picture = win_field::picture;

constexpr const char* kButtons = "buttons.imb";
constexpr const char* kLists = "listbox.imb";
constexpr const char* kPictures = "pictures.imb";
constexpr const char* kDecorations = "plroller.imb";

constexpr RecordField kButton[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 1},
                                   {button::marginX, 2, 4},     {button::marginY, 2, 10}};
// The screen's backdrop: the exchange hall's marble, a tile of the screens' backdrops.
constexpr RecordField kTile[] = {{picture::image, 2, 2}, {picture::fillMode, 4, 1}};
constexpr RecordField kDecoration[] = {{picture::image, 2, 2}};
constexpr uint32_t kPassive = kOptNoPress | kOptNoHover;
// A row holds the name line and six lines of figures below it.
constexpr int16_t kCompanyRowHeight = 130;
constexpr RecordField kCompanyRows[] = {{list::visibleRows, 4, 4},
                                        {list::rowsLeft, 4, 0},
                                        {list::rowsTop, 4, 0},
                                        {list::rowWidth, 4, 912},
                                        {list::rowHeight, 4, kCompanyRowHeight - 2},
                                        {list::rowGap, 4, 2},
                                        {list::scrollBarX, 4, 916},
                                        {list::keysEnabled, 4, 1},
                                        {list::scrollBarAuto, 4, 1}};

constexpr CatalogControl screenButton(uint16_t id, int16_t x, int16_t y, const char* caption) {
    return {kButtonControl, id, 2, 0, x, y, 0, 0, kOptNoPixelHitTest, {}, {}, kButtons, caption, kButton};
}

constexpr CatalogControl decoration(int i) {
    return {kPictureControl, uint16_t(1483 + i), 1, 0, 962, int16_t(60 + 60 * i), 48, 48, kPassive, {}, {},
            kDecorations, nullptr, kDecoration};
}

constexpr CatalogControl kControls[] = {
    {kPictureControl,
     kCompanyListBackground,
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
    {kTextControl, kCompanyListTitle, 0, 0, 20, 12, 600, 20, 0, {}, {}, nullptr, "COMPANIES"},
    {kListBoxControl,
     1401,
     1,
     0,
     8,
     50,
     936,
     4 * kCompanyRowHeight,
     0,
     {},
     {},
     kLists,
     nullptr,
     kCompanyRows},
    decoration(0),
    decoration(1),
    decoration(2),
    decoration(3),
    screenButton(1472, 20, 690, "STATIONS"),
    screenButton(1473, 140, 690, "TRAINS"),
    screenButton(1475, 260, 690, "PLAYERS"),
    screenButton(1482, 740, 690, "DETAIL"),
    screenButton(kCompanyListBack, 880, 690, "MAP"),
    {kTextControl, kScreenChatText, 0, 0, 20, 740, 980, 16, 0, {}, {}, nullptr, " "},
};

} // namespace

std::span<const CatalogControl> companyListControls() {
    return kControls;
}
// clang-format on
