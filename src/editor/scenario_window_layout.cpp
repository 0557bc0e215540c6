// The scenario settings window ("mapset.win"): the page list on the left, the name above the page, the
// page area on the right (309, 44, 389 x 405) and OK and Cancel under it. Positions are our own.
#include "editor/layout_parts.h"

#include "editor/scenario_window_ids.h"
#include "ui/control.h"
#include "ui/win_fields.h"

// The layout tables keep one control to a line, laid out by hand.
// clang-format off
namespace {

namespace button = win_field::button;
namespace picture = win_field::picture;
namespace list = win_field::list;
namespace text = win_field::text;

constexpr const char* kButtons = "buttons.imb";
constexpr const char* kLists = "listbox.imb";
constexpr uint8_t kYellowText = 10;

constexpr RecordField kButton[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 1},
                                   {button::marginX, 2, 4}, {button::marginY, 2, 10}};
// The frame's shade, and a field's box: the page darkened inside a thin frame.
constexpr RecordField kBackdrop[] = {{picture::fillMode, 4, 5}};
// Under the frame, the kit's backdrop tile (image 2 of "pictures.imb"), as under the book: over the map
// alone the window's words could not be read.
// Behind the window: a drafting table, a tile of the screens' backdrops.
constexpr RecordField kBackdropTile[] = {{picture::image, 2, 4}, {picture::fillMode, 4, 1}};
constexpr RecordField kPageList[] = {{list::visibleRows, 4, 15}, {list::rowsLeft, 4, 4},   {list::rowsTop, 4, 4},
                                     {list::rowWidth, 4, 250},   {list::rowHeight, 4, 22}, {list::rowGap, 4, 4},
                                     {list::textJustifyV, 4, 1}, {list::keysEnabled, 4, 1},
                                     {list::scrollBarX, 4, 256}, {list::scrollBarAuto, 4, 1}};
// The scenario's name: 30 characters and its end in the 31-byte field.
constexpr RecordField kNameField[] = {{text::editable, 4, 1}, {text::keepText, 4, 1}, {text::maxLength, 4, 30}};

constexpr CatalogControl kControls[] = {
    {kPictureControl, 0, -1, 0, 0, 0, 720, 510, kOptNoPress, {}, {}, "scenebg.imb", nullptr, kBackdropTile},
    {kPictureControl, 3500, -1, 0, 0, 0, 720, 510, kOptNoPress, {}, {}, nullptr, nullptr, kBackdrop},
    {kListBoxControl,
     kSettingsPageList,
     0,
     0,
     20,
     44,
     270,
     405,
     0,
     {},
     {},
     kLists,
     nullptr,
     kPageList,
     kYellowText},
    // The name's label left of it, over the page list's column, and the name in its box.
    {kTextControl, 0, 0, 0, 20, 14, 270, 20, 0, {}, {}, nullptr, "Name of the scenario:", {}, 0, 1},
    {kPictureControl, 0, 0, 0, 305, 11, 397, 26, kOptNoPress, {}, {}, nullptr, nullptr, kBackdrop},
    {kTextControl, kSettingsName, 0, 0, 309, 14, 389, 20, 0, {}, {}, nullptr, " ", kNameField},
    {kPictureControl, kSettingsPageArea, 0, 0, 309, 44, 389, 405, kOptNoPress, {}, {}, nullptr, nullptr, {}},
    {kButtonControl, kSettingsOk, 1, 0, 400, 460, 0, 0, kOptNoPixelHitTest, {}, {}, kButtons, "OK", kButton},
    {kButtonControl,
     kSettingsCancel,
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
    {kScenarioSettingsLayout, 720, 510, 0, 0, 720, 510, 0, 0, kControls},
};

} // namespace

std::span<const CatalogLayout> scenarioSettingsCatalog() {
    return kLayouts;
}
// clang-format on
