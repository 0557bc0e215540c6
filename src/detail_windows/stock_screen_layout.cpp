// The stock screen "STOCKDTL.WIN". Positions are our own, except the view tabs, which the screen moves.
#include "detail_windows/layout_parts.h"

#include "detail_windows/stock_screen_ids.h"
#include "screens/screen_frames_ids.h"
#include "ui/control.h"
#include "ui/win_fields.h"

// The layout tables keep one control to a line, laid out by hand.
// clang-format off
namespace {

namespace button = win_field::button;
namespace picture = win_field::picture;

constexpr const char* kButtons = "buttons.imb";
constexpr const char* kPictures = "pictures.imb";

// Released shows image 0 of the button set and pressed image 1. Buttons made by screenButton share
// these fields, so a change here reaches all of them.
constexpr RecordField kButton[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 1},
                                   {button::marginX, 2, 4},     {button::marginY, 2, 10}};
// Normal and pressed name the same image, 0 here and 1 for the second tab, so a press does not
// change a tab's picture.
constexpr RecordField kFirstTab[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 0}};
constexpr RecordField kSecondTab[] = {{button::normalImage, 2, 1}, {button::pressedImage, 2, 1}};
// The screen's backdrop: the exchange hall's marble, a tile of the screens' backdrops.
constexpr RecordField kTile[] = {{picture::image, 2, 2}, {picture::fillMode, 4, 1}};
constexpr RecordField kPaper[] = {{picture::image, 2, 2}};
// Image 3 is the marker of view 1, by the rule image = view + 2, and so matches the view the
// screen state starts in.
constexpr RecordField kViewMarker[] = {{picture::image, 2, 3}};
constexpr RecordField kOverviewRule[] = {{picture::image, 2, 5}};
// For pictures that must not take presses or hover. The page area has it too, because its links
// are separate controls laid over it by the drawing.
constexpr uint32_t kPassive = kOptNoPress | kOptNoHover;

// Width and height are passed as 0, while the tabs below state 86 by 30. The function is constexpr
// so that its results can stand in the constant table.
constexpr CatalogControl screenButton(uint16_t id, int16_t x, int16_t y, const char* caption) {
    return {kButtonControl, id, 2, 0, x, y, 0, 0, kOptNoPixelHitTest, {}, {}, kButtons, caption, kButton};
}

// The page area lies 10 pixels inside the paper on each side: the paper runs from 50 to 990 across
// and 40 to 540 down, the page from 60 to 980 and 50 to 530. Move or resize the two together, or
// the drawing runs over the paper's edge.
constexpr CatalogControl kControls[] = {
    {kPictureControl,
     kStockBackground,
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
    {kTextControl, kStockTitle, 0, 0, 20, 12, 600, 20, 0, {}, {}, nullptr, "STOCK"},
    {kPictureControl, 0, 0, 0, 50, 40, 940, 500, kPassive, {}, {}, kStockImages, nullptr, kPaper},
    {kPictureControl, kStockPage, 1, 0, 60, 50, 920, 480, kPassive, {}, {}},
    {kPictureControl,
     kStockViewMarker,
     1,
     0,
     340,
     538,
     80,
     30,
     kPassive,
     {},
     {},
     kStockImages,
     nullptr,
     kViewMarker},
    {kButtonControl,
     kStockFirstTab,
     2,
     0,
     431,
     538,
     86,
     30,
     kOptNoPixelHitTest,
     {},
     {},
     kStockImages,
     "MARKET",
     kFirstTab},
    {kButtonControl,
     kStockSecondTab,
     2,
     0,
     522,
     539,
     86,
     30,
     kOptNoPixelHitTest,
     {},
     {},
     kStockImages,
     "COMPANY VIEW",
     kSecondTab},
    {kPictureControl,
     kStockOverviewOnly,
     1,
     0,
     60,
     530,
     260,
     6,
     kPersonHelp,
     {},
     {},
     kStockImages,
     nullptr,
     kOverviewRule},
    screenButton(kStockOverviewButton, 20, 640, "MARKET"),
    screenButton(kStockCompanyViewButton, 140, 640, "COMPANY VIEW"),
    screenButton(kStockCompanyButton, 20, 690, "COMPANY"),
    screenButton(kStockPlayerButton, 140, 690, "PLAYER"),
    screenButton(kStockUpdateButton, 740, 690, "UPDATE"),
    screenButton(kStockBack, 880, 690, "MAP"),
    {kTextControl, kScreenChatText, 0, 0, 20, 740, 980, 16, 0, {}, {}, nullptr, " "},
};

} // namespace

// The span points at the constant table, which lasts as long as the program, so a caller may keep
// it.
std::span<const CatalogControl> stockScreenControls() {
    return kControls;
}
// clang-format on
