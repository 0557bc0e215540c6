// The chairman's screen "PLAYRDTL.WIN" and the chairmen's list "PLAYRLST.WIN". Positions are our own,
// except the pages' widths, which the page bend is tied to.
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
constexpr const char* kPlayerImages = "playrdtl.imb";
constexpr const char* kRollers = "plroller.imb";

// Shared by each button that screenButton builds: images 0 and 1 of buttons.imb serve as the
// normal and pressed looks.
constexpr RecordField kButton[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 1},
                                   {button::marginX, 2, 4},     {button::marginY, 2, 10}};
// The backdrops: the chairman's desk, and the club room's wallpaper behind the chairmen's list.
constexpr RecordField kTile[] = {{picture::image, 2, 0}, {picture::fillMode, 4, 1}};
// Takes image 5 of the same scenebg.imb from which the chairman's screen takes image 0; the fill
// mode is the same.
constexpr RecordField kClubTile[] = {{picture::image, 2, 5}, {picture::fillMode, 4, 1}};
constexpr RecordField kBookFrame[] = {{picture::image, 2, 0}};
constexpr RecordField kRibbon[] = {{picture::image, 2, 1}};
constexpr RecordField kRoller[] = {{picture::image, 2, 2}};
// For pictures that are only looked at: they take neither presses nor hovering.
constexpr uint32_t kPassive = kOptNoPress | kOptNoHover;
// The distance from one row's top to the next: 98 pixels of row and 2 of gap. The list control's
// height is six times this, so a change to visibleRows below must be made there too.
constexpr int16_t kPlayerRowHeight = 100;
// The columns must fit the control's width of 850: rows take 0 to 820, and the scroll bar starts
// at 826, which leaves it 24 pixels.
constexpr RecordField kPlayerRows[] = {{list::visibleRows, 4, 6},
                                       {list::rowsLeft, 4, 0},
                                       {list::rowsTop, 4, 0},
                                       {list::rowWidth, 4, 820},
                                       {list::rowHeight, 4, kPlayerRowHeight - 2},
                                       {list::rowGap, 4, 2},
                                       {list::scrollBarX, 4, 826},
                                       {list::keysEnabled, 4, 1},
                                       {list::scrollBarAuto, 4, 1}};

// Buttons differ only in id, place and caption. Width and height are passed as 0 for each of them.
constexpr CatalogControl screenButton(uint16_t id, int16_t x, int16_t y, const char* caption) {
    return {kButtonControl, id, 2, 0, x, y, 0, 0, kOptNoPixelHitTest, {}, {}, kButtons, caption, kButton};
}

// The book frame spans x 190 to 830 and y 100 to 630. Its two pages, 1001 and 1002, lie inside it:
// 217 to 513 and 517 to 813, with 4 pixels between them for the fold. Moving the frame means
// moving both pages by the same amount.
constexpr CatalogControl kDetailControls[] = {
    {kPictureControl,
     kPlayerDetailBackground,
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
    {kTextControl, kPlayerDetailTitle, 0, 0, 20, 12, 600, 20, 0, {}, {}, nullptr, "PLAYER"},
    {kPictureControl, 0, 0, 0, 190, 100, 640, 530, kPassive, {}, {}, kPlayerImages, nullptr, kBookFrame},
    {kPictureControl, 1001, 1, 0, 217, 117, 296, 490, kPassive, {}, {}},
    {kPictureControl, 1002, 1, 0, 517, 117, 296, 490, kPassive, {}, {}},
    {kPictureControl, 1005, 2, 0, 150, 110, 40, 200, kPersonHelp, {}, {}, kPlayerImages, nullptr, kRibbon},
    screenButton(1076, 20, 640, "<"),
    screenButton(1077, 140, 640, ">"),
    screenButton(1003, 20, 690, "COMPANY"),
    screenButton(1074, 140, 690, "CHAIRED"),
    screenButton(1004, 260, 690, "STOCK"),
    screenButton(1072, 380, 690, "STATION"),
    screenButton(1073, 500, 690, "TRAIN"),
    screenButton(1079, 740, 690, "PLAYERS"),
    screenButton(kPlayerDetailBack, 880, 690, "MAP"),
    {kTextControl, kScreenChatText, 0, 0, 20, 740, 980, 16, 0, {}, {}, nullptr, " "},
};

// Ids run on from 1583, kPlayerListFirstRoller, so k must stay within 0 to 3. Rollers are 48
// pixels high and stand 60 apart: k = 2 gives id 1585 at y 180. At x 880 they clear the list,
// which ends at 870.
constexpr CatalogControl roller(int k) {
    return {kPictureControl, uint16_t(1583 + k), 1, 0, 880, int16_t(60 + 60 * k), 48, 48, kPassive, {}, {}, kRollers,
            nullptr, kRoller};
}

// The plain numbers 1501, 1572 to 1574 and 1582 are the ids that PlayerListControl names in
// player_list.h, and the two must stay equal. The list runs from y 50 to 650, clear of the buttons
// at 690.
constexpr CatalogControl kListControls[] = {
    {kPictureControl,
     kPlayerListBackground,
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
     kClubTile},
    {kTextControl, kPlayerListTitle, 0, 0, 20, 12, 600, 20, 0, {}, {}, nullptr, "PLAYERS"},
    {kListBoxControl, 1501, 1, 0, 20, 50, 850, 6 * kPlayerRowHeight, 0, {}, {}, kLists, nullptr, kPlayerRows},
    roller(0),
    roller(1),
    roller(2),
    roller(3),
    screenButton(1572, 20, 690, "STATIONS"),
    screenButton(1573, 140, 690, "TRAINS"),
    screenButton(1574, 260, 690, "COMPANIES"),
    screenButton(1582, 740, 690, "DETAIL"),
    screenButton(kPlayerListBack, 880, 690, "MAP"),
    {kTextControl, kScreenChatText, 0, 0, 20, 740, 980, 16, 0, {}, {}, nullptr, " "},
};

} // namespace

// The span views a constant table with static storage, so it stays valid for the whole run and the
// caller frees nothing.
std::span<const CatalogControl> playerDetailControls() {
    return kDetailControls;
}

std::span<const CatalogControl> playerListControls() {
    return kListControls;
}
// clang-format on
