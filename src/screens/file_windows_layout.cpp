// The file chooser ("filerq.win") and the file options window ("fileopt.win"). Positions are our own;
// the chooser is 562 x 572 and the options window 456 wide, as the screens centre them.
#include "screens/layout_parts.h"

#include "screens/file_windows_ids.h"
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
constexpr uint8_t kYellowText = 10;

constexpr RecordField kFileButton[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 1},
                                       {button::marginX, 2, 4}, {button::marginY, 2, 10}};
constexpr RecordField kBackdrop[] = {{picture::fillMode, 4, 5}};
// The chooser's own paper under its frame, the oak desk of the chairman's papers: the game goes on
// behind the chooser, and its rows cannot be read on the moving map.
constexpr RecordField kDeskTile[] = {{picture::image, 2, 0}, {picture::fillMode, 4, 1}};
constexpr RecordField kFileList[] = {{list::visibleRows, 4, kFileListRows}, {list::rowsLeft, 4, 4},   {list::rowsTop, 4, 4},
                                     {list::rowWidth, 4, 280},   {list::rowHeight, 4, kFileListRowHeight}, {list::rowGap, 4, kFileListRowGap},
                                     {list::scrollBarX, 4, 290}, {list::textJustifyV, 4, 1},
                                     {list::keysEnabled, 4, 1},  {list::scrollBarAuto, 4, 1}};
// A file name: at most 30 characters, none that could make it a path.
constexpr RecordField kNameField[] = {{text::editable, 4, 1}, {text::keepText, 4, 1}, {text::maxLength, 4, 30},
                                      {text::fileNameOnly, 4, 1}};

constexpr CatalogControl fileButton(uint16_t id, int16_t x, int16_t y, const char* caption) {
    return {kButtonControl, id, 1, 0, x, y, 0, 0, kOptNoPixelHitTest, {}, {}, kButtons, caption, kFileButton};
}

// The list on the left with the name field and the one confirming and cancelling pair under it; the
// preview and the map size on the right. The second pair (410, 411) is the set-up screen's: here it
// would only repeat the first.
constexpr CatalogControl kChooserControls[] = {
    {kPictureControl, 0, -1, 0, 0, 0, 562, 572, kOptNoPress, {}, {}, "scenebg.imb", nullptr, kDeskTile},
    {kPictureControl, 400, -1, 0, 0, 0, 562, 572, kOptNoPress, {}, {}, nullptr, nullptr, kBackdrop},
    {kListBoxControl, kChooserList, 0, 0, 20, 20, 310, kFileListScrollBar, 0, {}, {}, kFileListImages, nullptr, kFileList, kYellowText},
    {kTextControl, kChooserName, 0, 0, 24, 474, 300, 16, 0, {}, {}, nullptr, " ", kNameField},
    {kPictureControl, kChooserPreview, 0, 0, 400, 30, 117, 117, kOptNoPress, {}, {}, nullptr, nullptr, {}},
    {kTextControl, kChooserMapSize, 0, 0, 350, 160, 200, 40, 0, {}, {}, nullptr, " "},
    fileButton(kChooserConfirm, 20, 510, "OK"),
    fileButton(kChooserCancel, 180, 510, "CANCEL"),
};

// The file options' buttons are the wide slabs (images 42 and 43), so that the campaign's captions
// ("Back to the campaign", "Load campaign game") fit whole.
constexpr RecordField kWideFileButton[] = {{button::normalImage, 2, 42}, {button::pressedImage, 2, 43},
                                           {button::marginX, 2, 4}, {button::marginY, 2, 10}};

constexpr CatalogControl wideFileButton(uint16_t id, int16_t y, const char* caption) {
    return {kButtonControl, id, 1, 0, 40, y, 0, 0, kOptNoPixelHitTest, {}, {}, kButtons, caption, kWideFileButton};
}

// Seven buttons in a column; the screens put the game's captions on load, save and restart.
constexpr CatalogControl kOptionsControls[] = {
    {kPictureControl, 500, -1, 0, 0, 0, 456, 420, kOptNoPress, {}, {}, nullptr, nullptr, kBackdrop},
    wideFileButton(kFileOptionsLoad, 20, "LOAD"),
    wideFileButton(kFileOptionsSave, 75, "SAVE"),
    wideFileButton(kFileOptionsRestart, 130, "RESTART"),
    wideFileButton(kFileOptionsTutorial, 185, "TUTORIAL"),
    wideFileButton(kFileOptionsStartScreen, 240, "START SCREEN"),
    wideFileButton(kFileOptionsQuit, 295, "QUIT"),
    wideFileButton(kFileOptionsClose, 350, "CLOSE"),
};

constexpr CatalogLayout kFileLayouts[] = {
    {kFileChooserLayout, 562, 572, 0, 0, 562, 572, 0, 0, kChooserControls},
    {kFileOptionsLayout, 456, 420, 0, 0, 456, 420, 0, 0, kOptionsControls},
};

} // namespace

std::span<const CatalogLayout> fileWindowCatalog() {
    return kFileLayouts;
}
// clang-format on
