// The newspaper's layout, "PAPER.WIN".
#include "screens/layout_parts.h"

#include "screens/paper_ids.h"
#include "ui/control.h"
#include "ui/win_fields.h"

// The layout tables keep one control to a line, laid out by hand.
// clang-format off
namespace {

namespace button = win_field::button;
namespace picture = win_field::picture;

using record_field::u16;
using record_field::u32;

constexpr const char* kButtons = "buttons.imb";
constexpr RecordField kPlainPicture[] = {u16(picture::image, 0)};

// The newspaper: a paper-toned sheet with the name plate and, over its middle band, the paper's
// title; the date; the page the game draws itself; paging and closing buttons.
constexpr RecordField kPaperTone[] = {u16(picture::image, 0), u32(picture::fillMode, 1)};
constexpr RecordField kPaperButton[] = {u16(button::normalImage, 0), u16(button::pressedImage, 1),
                                        u16(button::marginX, 4), u16(button::marginY, 10)};
constexpr uint8_t kInkText = 3;
constexpr CatalogControl kPaperControls[] = {
    {kPictureControl,
     kPaperSheet,
     -1,
     0,
     0,
     0,
     800,
     750,
     kOptNoPress,
     {},
     {},
     "paperbg.imb",
     nullptr,
     kPaperTone},
    {kPictureControl,
     kPaperPlate,
     0,
     0,
     20,
     12,
     0,
     0,
     kOptNoPress,
     {},
     {},
     "papern.imb",
     nullptr,
     kPlainPicture},
    {kTextControl, kPaperTitle, 1, 0, 160, 38, 480, 20, 0, {}, {}, nullptr, " ", {}, kInkText},
    {kTextControl, kPaperDate, 1, 0, 20, 88, 760, 16, 0, {}, {}, nullptr, " ", {}, kInkText},
    {kPictureControl, kPaperPage, 0, 0, 70, 110, 660, 578, kOptNoPress, {}, {}, nullptr, nullptr, {}},
    {kButtonControl,
     kPaperOlder,
     1,
     0,
     20,
     704,
     0,
     0,
     kOptNoPixelHitTest,
     {},
     {},
     kButtons,
     " ",
     kPaperButton},
    {kButtonControl,
     kPaperNewer,
     1,
     0,
     150,
     704,
     0,
     0,
     kOptNoPixelHitTest,
     {},
     {},
     kButtons,
     " ",
     kPaperButton},
    {kButtonControl,
     kPaperClose,
     1,
     0,
     660,
     704,
     0,
     0,
     kOptNoPixelHitTest,
     {},
     {},
     kButtons,
     "CLOSE",
     kPaperButton},
};

constexpr CatalogLayout kLayouts[] = {
    {kPaperLayout, 800, 750, 0, 0, 800, 750, 0, 0, kPaperControls},
};

} // namespace

std::span<const CatalogLayout> paperCatalog() {
    return kLayouts;
}
// clang-format on
