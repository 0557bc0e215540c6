// The map editor's city settings window ("cityset.win"): the page list on the left, the page area on the
// right (309, 44, 389 x 405) and OK and Cancel under it. Positions are our own.
#include "editor/layout_parts.h"

#include "editor/city_window_ids.h"
#include "ui/control.h"
#include "ui/win_fields.h"

// The layout tables keep one control to a line, laid out by hand.
// clang-format off
namespace {

namespace button = win_field::button;
namespace picture = win_field::picture;
namespace list = win_field::list;

constexpr const char* kButtons = "buttons.imb";
constexpr const char* kLists = "listbox.imb";
constexpr uint8_t kYellowText = 10;

constexpr RecordField kButton[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 1},
                                   {button::marginX, 2, 4}, {button::marginY, 2, 10}};
constexpr RecordField kBackdrop[] = {{picture::fillMode, 4, 5}};
// Under the frame, the kit's backdrop tile (image 2 of "pictures.imb"), as under the book: over the map
// alone the window's words could not be read.
// Behind the window: a drafting table, a tile of the screens' backdrops.
constexpr RecordField kBackdropTile[] = {{picture::image, 2, 4}, {picture::fillMode, 4, 1}};
constexpr RecordField kPageList[] = {{list::visibleRows, 4, 2},   {list::rowsLeft, 4, 4},   {list::rowsTop, 4, 4},
                                     {list::rowWidth, 4, 250},   {list::rowHeight, 4, 22}, {list::rowGap, 4, 4},
                                     {list::textJustifyV, 4, 1}, {list::keysEnabled, 4, 1},
                                     {list::scrollBarX, 4, 256}, {list::scrollBarAuto, 4, 1}};

constexpr CatalogControl kControls[] = {
    {kPictureControl, 0, -1, 0, 0, 0, 720, 510, kOptNoPress, {}, {}, "scenebg.imb", nullptr, kBackdropTile},
    {kPictureControl, 3400, -1, 0, 0, 0, 720, 510, kOptNoPress, {}, {}, nullptr, nullptr, kBackdrop},
    {kListBoxControl,
     kCityPageList,
     0,
     0,
     20,
     44,
     270,
     60,
     0,
     {},
     {},
     kLists,
     nullptr,
     kPageList,
     kYellowText},
    {kPictureControl, kCityPageArea, 0, 0, 309, 44, 389, 405, kOptNoPress, {}, {}, nullptr, nullptr, {}},
    {kButtonControl, kCityOk, 1, 0, 400, 460, 0, 0, kOptNoPixelHitTest, {}, {}, kButtons, "OK", kButton},
    {kButtonControl,
     kCityCancel,
     1,
     0,
     560,
     460,
     0,
     0,
     kOptNoPixelHitTest,
     {},
     {},
     kButtons,
     "CANCEL",
     kButton},
};

constexpr CatalogLayout kLayouts[] = {
    {kCitySettingsLayout, 720, 510, 0, 0, 720, 510, 0, 0, kControls},
};

} // namespace

std::span<const CatalogLayout> citySettingsCatalog() {
    return kLayouts;
}
// clang-format on
