// The result dialog "winlose.win", the year-end book "yearend.win" and the high-score table
// "hiscore.win". Positions are our own, except the book's tabs, which the book moves per chapter, and
// the page area, whose width and height the book's page counts are tied to.
#include "detail_windows/layout_parts.h"

#include "detail_windows/year_end_ids.h"
#include "ui/control.h"
#include "ui/win_fields.h"

#include <vector>

// The layout tables keep one control to a line, laid out by hand.
// clang-format off
namespace {

namespace button = win_field::button;
namespace picture = win_field::picture;

constexpr const char* kButtons = "buttons.imb";
constexpr const char* kPictures = "pictures.imb";
constexpr uint32_t kPassive = kOptNoPress | kOptNoHover;

constexpr RecordField kButton[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 1},
                                   {button::marginX, 2, 4},     {button::marginY, 2, 10}};
// The screen's backdrop: the walnut desk, a tile of the screens' backdrops.
constexpr RecordField kTile[] = {{picture::image, 2, 0}, {picture::fillMode, 4, 1}};
constexpr RecordField kFirstImage[] = {{picture::image, 2, 0}};
constexpr RecordField kResultImage[] = {{picture::image, 2, 1}};
constexpr RecordField kCornerImage[] = {{picture::image, 2, 6}};
constexpr RecordField kCoverArt[] = {{picture::image, 2, 5}};
// The result dialog's OK answers Return and Escape as well as a press.
constexpr RecordField kDoneButton[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 1},
                                       {button::marginX, 2, 4},     {button::marginY, 2, 10},
                                       {button::hotKeys, 2, 13},    {button::hotKeys + 2, 2, 27}};
// The section's own fields: stretch at 57, sound at 61, hold the last frame at 65.
constexpr RecordField kClearTab[] = {{button::normalImage, 2, 8}, {button::pressedImage, 2, 8}};
constexpr RecordField kVideoFields[] = {{57, 4, 1}, {61, 4, 1}, {65, 4, 1}};

constexpr CatalogControl kWinLoseControls[] = {
    {kPictureControl, 0, -1, 0, 0, 0, 628, 560, kOptNoPress, {}, {}, kWinLoseImages, nullptr, kFirstImage},
    {kPictureControl, kWinLosePicture, 0, 0, 20, 20, 260, 240, kPassive, {}, {}, kWinLoseImages, nullptr, kResultImage},
    {kSmackSectionControl, kWinLoseVideo, 0, 0, 290, 20, 320, 240, 0, {}, {}, nullptr, nullptr, kVideoFields},
    {kTextControl, kWinLoseText, 0, 0, 30, 280, 568, 200, 0, {}, {}, nullptr, " ", {}, 3}, // dark on the paper
    {kButtonControl, kWinLoseDone, 1, 0, 254, 500, 0, 0, kOptNoPixelHitTest, {}, {}, kButtons, "OK", kDoneButton},
};

// Wide enough that the longest tab word keeps a margin on its paper, and still inside the book.
constexpr int16_t kTabW = 66;
constexpr CatalogControl tabLabel(int tab) {
    return {kPictureControl, uint16_t(kYearEndTabLabels + tab), 1, 0, 490, int16_t(48 + 92 * tab), kTabW, 80, kPassive,
            {}, {}};
}
constexpr CatalogControl tabButton(int tab) {
    return {kButtonControl, uint16_t(kYearEndTabButtons + tab), 2, 0, 490, int16_t(48 + 92 * tab), kTabW, 80,
            kOptNoPixelHitTest, {}, {}, kYearEndImages, " ", kClearTab};
}

constexpr CatalogControl kBookControls[] = {
    {kPictureControl, kYearEndChapterPicture, -1, 0, 0, 0, 560, 560, kOptNoPress, {}, {}, kYearEndImages, nullptr,
     kFirstImage},
    {kPictureControl, kYearEndCover, 0, 0, 470, 20, 80, 520, kPassive, {}, {}, kYearEndImages, nullptr, kCoverArt},
    {kPictureControl, kYearEndCorner, 0, 0, 10, 520, 40, 30, kPassive, {}, {}, kYearEndImages, nullptr, kCornerImage},
    {kPictureControl, kYearEndPage, 1, 0, 30, 20, 450, 500, kPassive, {}, {}},
    tabLabel(0),
    tabLabel(1),
    tabLabel(2),
    tabLabel(3),
    tabButton(0),
    tabButton(1),
    tabButton(2),
    tabButton(3),
    {kButtonControl, kYearEndClose, 2, 0, 420, 526, 0, 0, kOptNoPixelHitTest, {}, {}, kButtons, "CLOSE", kButton},
};

constexpr CatalogControl kHighScoreControls[] = {
    {kPictureControl, 0, -1, 0, 0, 0, 1024, 768, kOptNoPress, {}, {}, "scenebg.imb", nullptr, kTile},
    // Pressed anywhere, the table closes: the picture takes the press, which its window ends on.
    {kPictureControl, kHighScoreTable, 0, 0, 0, 0, 1024, 768, kOptNoHover | kOptNoPixelHitTest, {}, {}},
};

} // namespace

std::span<const CatalogLayout> yearEndCatalog() {
    static const std::vector<CatalogLayout> all = {
        {kWinLoseLayout, 628, 560, 0, 0, 628, 560, 0, 0, kWinLoseControls},
        {kYearEndLayout, 560, 560, 0, 0, 560, 560, 0, 0, kBookControls},
        {kHighScoreLayout, 1024, 768, 0, 0, 1024, 768, 0, 0, kHighScoreControls},
    };
    return all;
}
// clang-format on
