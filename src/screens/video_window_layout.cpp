// The video playback windows ("smackwi4.win", "smackwin.win", "smackwi2.win"). The small window
// holds the kit's 320 x 240 clips; the full-screen ones hold a 640 x 480 area, alone on a 640 x 480
// display or framed in the middle of the 1024 x 768 one.
#include "screens/layout_parts.h"

#include "screens/video_window_ids.h"
#include "ui/control.h"
#include "ui/win_fields.h"

#include <vector>

// The layout tables keep one control to a line, laid out by hand.
// clang-format off
namespace {

namespace picture = win_field::picture;

// The section's own fields: stretch at 57, sound at 61, hold the last frame at 65.
constexpr RecordField kVideoFields[] = {{57, 4, 1}, {61, 4, 1}, {65, 4, 1}};
constexpr RecordField kBlank[] = {{picture::fillMode, 4, 0}};

constexpr CatalogControl kSmallControls[] = {
    // The small window has no screen border to clear: its frame picture covers nothing.
    {kPictureControl, kVideoWindowFrame, -1, 0, 0, 0, 0, 0, kOptNoPress, {}, {}, nullptr, nullptr, kBlank},
    {kSmackSectionControl, kVideoWindowSection, 0, 0, 0, 0, 320, 240, 0, {}, {}, nullptr, nullptr, kVideoFields},
};
constexpr CatalogControl kFullControls[] = {
    {kPictureControl, kVideoWindowFrame, -1, 0, 0, 0, 640, 480, kOptNoPress, {}, {}, nullptr, nullptr, kBlank},
    {kSmackSectionControl, kVideoWindowSection, 0, 0, 0, 0, 640, 480, 0, {}, {}, nullptr, nullptr, kVideoFields},
};
constexpr CatalogControl kFramedControls[] = {
    {kPictureControl, kVideoWindowFrame, -1, 0, 0, 0, 1024, 768, kOptNoPress, {}, {}, nullptr, nullptr, kBlank},
    {kSmackSectionControl, kVideoWindowSection, 0, 0, 192, 144, 640, 480, 0, {}, {}, nullptr, nullptr, kVideoFields},
};

} // namespace

std::span<const CatalogLayout> peripheryCatalog() {
    static const std::vector<CatalogLayout> all = [] {
        std::vector<CatalogLayout> v = {
            {kVideoWindowLayout, 320, 240, 0, 0, 320, 240, 0, 0, kSmallControls},
            {kVideoFullScreenLayout, 640, 480, 0, 0, 640, 480, 0, 0, kFullControls},
            {kVideoInWindowLayout, 1024, 768, 0, 0, 1024, 768, 0, 0, kFramedControls},
        };
        return v;
    }();
    return all;
}
// clang-format on
