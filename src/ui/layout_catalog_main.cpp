// The main screen's side list, info panel and chat text, added to "MAINWIN.WIN", and the chat's
// entry window "CHAT.WIN". Positions are our own, except the info panel's corner.
#include "ui/layout_catalog.h"

#include "ui/control.h"
#include "ui/layouts/main_window.h"
#include "ui/map_section.h"
#include "ui/win_fields.h"

namespace {

namespace text = win_field::text;
namespace list = win_field::list;
namespace button = win_field::button;
namespace picture = win_field::picture;

constexpr RecordField kTab[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 1},
                                {button::marginX, 2, 2}, {button::marginY, 2, 4}};
constexpr RecordField kSmallButton[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 1}};
constexpr RecordField kBackdrop[] = {{picture::image, 2, 0}};
// A video section's stretch, sound and hold-last-frame words.
constexpr RecordField kSelectionFilm[] = {{57, 4, 1}, {61, 4, 1}, {65, 4, 0}};
constexpr RecordField kRowList[] = {{list::visibleRows, 4, 4}, {list::rowsLeft, 4, 2},    {list::rowsTop, 4, 2},
                                    {list::rowWidth, 4, 220},  {list::rowHeight, 4, 52},  {list::rowGap, 4, 2},
                                    {list::scrollBarX, 4, 224}, {list::keysEnabled, 4, 1}, {list::scrollBarAuto, 4, 1}};
constexpr RecordField kWideRowList[] = {{list::visibleRows, 4, 4},  {list::rowsLeft, 4, 2},   {list::rowsTop, 4, 2},
                                        {list::rowWidth, 4, 460},   {list::rowHeight, 4, 52}, {list::rowGap, 4, 2},
                                        {list::scrollBarX, 4, 464}, {list::keysEnabled, 4, 1}, {list::scrollBarAuto, 4, 1}};
constexpr const char* kButtons = "buttons.imb";
// The compass set: five pictures per view rotation, the status area picks them.
constexpr const char* kCompass = "compass.imb";
constexpr RecordField kRose[] = {{picture::image, 2, 0}}, kHeading[] = {{picture::image, 2, 1}},
                      kTurnThree[] = {{picture::image, 2, 2}}, kTurnTwo[] = {{picture::image, 2, 3}},
                      kTurnOne[] = {{picture::image, 2, 4}};
constexpr const char* kRows = "mwlist.imb";
// The list boxes' set: the scroll bar's arrows, trough and thumb.
constexpr const char* kLists = "listbox.imb";
constexpr const char* kPanelBack = "brbase.imb";
// The info panel's corner and size.
constexpr int16_t kPanelX = 766, kPanelY = 497, kPanelW = 238, kPanelH = 215;
constexpr int16_t kListX = 520, kListY = 542, kWideListX = 280;

constexpr CatalogControl kPanelControls[] = {
    // The side list.
    // The list screen of the tab shown, on the tabs' row before them.
    {kButtonControl, kListScreenButton, 0, 0, kListX - 62, 516, 58, 22, kOptNoPixelHitTest, {}, {}, kButtons, "LIST", kTab},
    {kButtonControl, kStationTabButton, 0, 0, kListX, 516, 58, 22, kOptNoPixelHitTest, {}, {}, kButtons, "STN", kTab},
    {kButtonControl, kTrainTabButton, 0, 0, kListX + 60, 516, 58, 22, kOptNoPixelHitTest, {}, {}, kButtons, "TRN", kTab},
    {kButtonControl, kCompanyTabButton, 0, 0, kListX + 120, 516, 58, 22, kOptNoPixelHitTest, {}, {}, kButtons, "CO", kTab},
    {kButtonControl, kPlayerTabButton, 0, 0, kListX + 180, 516, 58, 22, kOptNoPixelHitTest, {}, {}, kButtons, "PLR", kTab},
    {kPictureControl, kListHeader, 0, 0, kListX, 538, 240, 4, 0, {}, {}},
    {kListBoxControl, kStationList, 0, kStationTabGroup, kListX, kListY, 240, 218, 0, {}, {}, kLists, kRows, kRowList},
    {kListBoxControl, kTrainList, 0, kTrainTabGroup, kListX, kListY, 240, 218, 0, {}, {}, kLists, kRows, kRowList},
    {kListBoxControl, kCompanyList, 0, kCompanyTabGroup, kListX, kListY, 240, 218, 0, {}, {}, kLists, kRows, kRowList},
    {kListBoxControl, kPlayerList, 0, kPlayerTabGroup, kListX, kListY, 240, 218, 0, {}, {}, kLists, kRows, kRowList},
    {kListBoxControl, kWideStationList, 0, kStationTabGroup, kWideListX, kListY, 480, 218, 0, {}, {}, kLists, kRows, kWideRowList},
    {kListBoxControl, kWideTrainList, 0, kTrainTabGroup, kWideListX, kListY, 480, 218, 0, {}, {}, kLists, kRows, kWideRowList},
    {kListBoxControl, kWideCompanyList, 0, kCompanyTabGroup, kWideListX, kListY, 480, 218, 0, {}, {}, kLists, kRows, kWideRowList},
    {kListBoxControl, kWidePlayerList, 0, kPlayerTabGroup, kWideListX, kListY, 480, 218, 0, {}, {}, kLists, kRows, kWideRowList},
    // The info panel's pages, over the map's lower right corner.
    {kPictureControl, kDefaultPanelGroup, 1, kDefaultPanelGroup, kPanelX, kPanelY, kPanelW, kPanelH, 0, {}, {}, kPanelBack, nullptr, kBackdrop},
    {kPictureControl, kSelectionGroup, 1, kSelectionGroup, kPanelX, kPanelY, kPanelW, kPanelH, 0, {}, {}, kPanelBack, nullptr, kBackdrop},
    // The selection view plays a tool's or a new train's film, stretched to the page, with its sound.
    {kSmackSectionControl, kSelectionView, 2, kSelectionGroup, kPanelX + 10, kPanelY + 10, kPanelW - 20, kPanelH - 40, 0, {}, {}, nullptr, nullptr, kSelectionFilm},
    {kButtonControl, kMessageNextButton, 2, kSelectionGroup, kPanelX + kPanelW - 54, kPanelY + kPanelH - 26, 44, 20, kOptNoPixelHitTest, {}, {}, kButtons, ">>", kSmallButton},
    {kPictureControl, kInfoObjectGroup, 1, kInfoObjectGroup, kPanelX, kPanelY, kPanelW, kPanelH, 0, {}, {}, kPanelBack, nullptr, kBackdrop},
    // The small map: a second view of the map, let go of while its page is hidden.
    {kMapSectionControl, kInfoMap, 2, kInfoObjectGroup, kPanelX + 10, kPanelY + 10, kPanelW - 20, 140, kOptUnregisterWhenHidden, {}, {}},
    {kTextControl, kInfoText, 2, kInfoObjectGroup, kPanelX + 10, kPanelY + 156, kPanelW - 50, 48, 0, {}, {}, nullptr, " "},
    {kButtonControl, kInfoLockButton, 2, kInfoObjectGroup, kPanelX + kPanelW - 34, kPanelY + kPanelH - 30, 24, 20, kOptNoPixelHitTest, {}, {}, kButtons, "L", kSmallButton},
    {kPictureControl, kInfoPage, 1, kInfoPageGroup, kPanelX, kPanelY, kPanelW, kPanelH, 0, {}, {}},
    // The status area under the info panel.
    {kTextControl, kDateDisplay, 0, 0, kPanelX, 716, 118, 16, 0, {}, {}, nullptr, " "},
    // The money display is group 354: hidden where the sandbox leaves the player no money.
    {kTextControl, kMoneyDisplay, 0, kMainLockGroup, kPanelX + 120, 716, 118, 16, 0, {}, {}, nullptr, " "},
    // The quarter-turn buttons are pictures of the compass set: the status area's drawing turns them
    // with the view (a press activates them).
    {kPictureControl, kTurnThreeButton, 0, 0, kPanelX, 740, 40, 22, kOptNoPixelHitTest, {}, {}, kCompass, nullptr, kTurnThree},
    {kPictureControl, kTurnTwoButton, 0, 0, kPanelX + 44, 740, 40, 22, kOptNoPixelHitTest, {}, {}, kCompass, nullptr, kTurnTwo},
    {kPictureControl, kTurnOneButton, 0, 0, kPanelX + 88, 740, 40, 22, kOptNoPixelHitTest, {}, {}, kCompass, nullptr, kTurnOne},
    // The chat log beside the mini-map, clear of the map so that it takes none of its clicks.
    {kTextControl, kChatText, 0, 0, 280, 664, 236, 96, 0, {}, {}, nullptr, ""},
    // The compass beside the quarter-turn buttons: the rose (280) and the view's heading (281).
    {kPictureControl, kCompassFirst, 0, 0, kPanelX + 134, 736, 30, 30, kOptNoPress, {}, {}, kCompass, nullptr, kRose},
    {kPictureControl, kCompassHeading, 0, 0, kPanelX + 168, 736, 20, 30, kOptNoPress, {}, {}, kCompass, nullptr, kHeading},
    // Under the map section: its draw routine clears what the map frame setting leaves free.
    {kPictureControl, kMainMapFrame, -1, 0, 0, 0, 1024, 508, kOptNoPress, {}, {}},
};

constexpr RecordField kChatEntry[] = {{text::editable, 4, 1}, {text::maxLength, 4, 200}};

constexpr CatalogControl kChatControls[] = {
    {kPictureControl, 1, 0, 0, 0, 0, 1024, 24, 0, {}, {}},
    {kTextControl, kChatEntryField, 1, 0, 8, 4, 1008, 16, 0, {}, {}, nullptr, "", kChatEntry},
};

constexpr CatalogLayout kLayouts[] = {
    {kChatWindowLayout, 1024, 24, 0, 0, 1024, 24, 0, 0, kChatControls},
};

} // namespace

std::span<const CatalogControl> mainScreenPanelControls() {
    return kPanelControls;
}

std::span<const CatalogLayout> mainScreenCatalog() {
    return kLayouts;
}
