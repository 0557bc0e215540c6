// The message box's layouts: "eagled.win" (every kind but the help box) and "helpd.win" (the help
// box). Everything under the text shares group kBoxBottom, so one move by group carries the bottom
// part, the buttons and their frames down by the box's stretch.
#include "screens/layout_parts.h"

#include "screens/message_box_ids.h"
#include "ui/control.h"
#include "ui/win_fields.h"

// The layout tables keep one control to a line, laid out by hand.
// clang-format off
namespace {

namespace button = win_field::button;
namespace picture = win_field::picture;

constexpr RecordField kTop[] = {{picture::image, 2, kBoxTopImage}};
constexpr RecordField kBottom[] = {{picture::image, 2, kBoxBottomImage}};
constexpr RecordField kFrame[] = {{picture::image, 2, kBoxFrameImage}};
constexpr RecordField kFoot[] = {{picture::image, 2, kHelpFootImage}};
constexpr RecordField kButton[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 1},
                                   {button::marginX, 2, 4}, {button::marginY, 2, 10}};
constexpr const char* kButtons = "buttons.imb";
constexpr uint8_t kInkText = 3;
constexpr int16_t kButtonY = 300;

constexpr CatalogControl kBoxControls[] = {
    {kPictureControl, 100, -1, 0, 0, 0, 489, 137, kOptNoPress, {}, {}, kBoxImages, nullptr, kTop},
    {kPictureControl, kBoxBottom, -1, kBoxBottom, 0, 137, 489, 244, kOptNoPress, {}, {}, kBoxImages, nullptr, kBottom},
    {kTextControl, kBoxText, 1, 0, 79, 120, 379, 60, 0, {}, {}, nullptr, " ", {}, kInkText},
    {kPictureControl, kBoxFirstFrame, 0, kBoxBottom, 95, kButtonY - 5, 130, 40, kOptNoPress, {}, {}, kBoxImages,
     nullptr, kFrame},
    {kPictureControl, kBoxSecondFrame, 0, kBoxBottom, 264, kButtonY - 5, 130, 40, kOptNoPress, {}, {}, kBoxImages,
     nullptr, kFrame},
    {kPictureControl, kBoxSingleFrame, 0, kBoxBottom, 179, kButtonY - 5, 130, 40, kOptNoPress, {}, {}, kBoxImages,
     nullptr, kFrame},
    {kButtonControl, kBoxFirstButton, 1, kBoxBottom, 100, kButtonY, 120, 30, kOptNoPixelHitTest, {}, {}, kButtons,
     " ", kButton},
    {kButtonControl, kBoxSecondButton, 1, kBoxBottom, 269, kButtonY, 120, 30, kOptNoPixelHitTest, {}, {}, kButtons,
     " ", kButton},
    {kButtonControl, kBoxSingleButton, 1, kBoxBottom, 184, kButtonY, 120, 30, kOptNoPixelHitTest, {}, {}, kButtons,
     " ", kButton},
    {kButtonControl, kBoxPreviousPage, 1, kBoxBottom, 20, kButtonY, 60, 30, kOptNoPixelHitTest, {}, {}, kButtons,
     "<<", kButton},
    {kButtonControl, kBoxNextPage, 1, kBoxBottom, 409, kButtonY, 60, 30, kOptNoPixelHitTest, {}, {}, kButtons,
     ">>", kButton},
};

// The help box: no buttons. Its foot comes in two places: the normal one (109) under the bottom part, and
// the compact one (110) 73 pixels higher, for a short text, whose box is that much shorter. The bottom
// part ends where the compact foot does, so nothing of it shows below a compact box.
constexpr CatalogControl kHelpBoxControls[] = {
    {kPictureControl, 100, -1, 0, 0, 0, 355, 195, kOptNoPress, {}, {}, kHelpBoxImages, nullptr, kTop},
    {kPictureControl, kBoxBottom, -1, kBoxBottom, 0, 195, 355, 25, kOptNoPress, {}, {}, kHelpBoxImages, nullptr,
     kBottom},
    {kPictureControl, kBoxBottomNormal, 0, kBoxBottom, 0, 220, 355, 73, kOptNoPress, {}, {}, kHelpBoxImages,
     nullptr, kFoot},
    {kPictureControl, kBoxBottomCompact, 0, kBoxBottom, 0, 147, 355, 73, kOptNoPress, {}, {}, kHelpBoxImages,
     nullptr, kFoot},
    {kTextControl, kBoxText, 1, 0, 85, 101, 246, 123, 0, {}, {}, nullptr, " ", {}, kInkText},
};

constexpr CatalogLayout kBoxLayouts[] = {
    {kBoxLayout, 489, 381, 0, 0, 489, 381, 1, 0, kBoxControls},
    {kHelpBoxLayout, 355, 293, 0, 0, 355, 293, 0, 0, kHelpBoxControls},
};

} // namespace

std::span<const CatalogLayout> messageBoxCatalog() {
    return kBoxLayouts;
}
// clang-format on
