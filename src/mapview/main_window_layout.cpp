// The main screen, "MAINWIN.WIN": the map with its toolbar, and the side list, info panel and chat
// text added to it; and the chat's entry window "CHAT.WIN". Positions are our own, except the info
// panel's corner.
#include "mapview/layout_parts.h"

#include "mapview/main_window_ids.h"
#include "ui/control.h"
#include "ui/map_section.h"
#include "ui/win_fields.h"

#include <iterator>
#include <vector>

// The layout tables keep one control to a line, laid out by hand.
// clang-format off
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
    {kListBoxControl, kStationList, 0, kStationTabGroup, kListX, kListY, 240, 218, 0, {}, {}, kSideListImages, kRows, kRowList},
    {kListBoxControl, kTrainList, 0, kTrainTabGroup, kListX, kListY, 240, 218, 0, {}, {}, kSideListImages, kRows, kRowList},
    {kListBoxControl, kCompanyList, 0, kCompanyTabGroup, kListX, kListY, 240, 218, 0, {}, {}, kSideListImages, kRows, kRowList},
    {kListBoxControl, kPlayerList, 0, kPlayerTabGroup, kListX, kListY, 240, 218, 0, {}, {}, kSideListImages, kRows, kRowList},
    {kListBoxControl, kWideStationList, 0, kStationTabGroup, kWideListX, kListY, 480, 218, 0, {}, {}, kSideListImages, kRows, kWideRowList},
    {kListBoxControl, kWideTrainList, 0, kTrainTabGroup, kWideListX, kListY, 480, 218, 0, {}, {}, kSideListImages, kRows, kWideRowList},
    {kListBoxControl, kWideCompanyList, 0, kCompanyTabGroup, kWideListX, kListY, 480, 218, 0, {}, {}, kSideListImages, kRows, kWideRowList},
    {kListBoxControl, kWidePlayerList, 0, kPlayerTabGroup, kWideListX, kListY, 480, 218, 0, {}, {}, kSideListImages, kRows, kWideRowList},
    // The info panel's pages, over the map's lower right corner.
    {kPictureControl, kDefaultPanelGroup, 1, kDefaultPanelGroup, kPanelX, kPanelY, kPanelW, kPanelH, 0, {}, {}, kPanelBack, nullptr, kBackdrop},
    {kPictureControl, kSelectionGroup, 1, kSelectionGroup, kPanelX, kPanelY, kPanelW, kPanelH, 0, {}, {}, kPanelBack, nullptr, kBackdrop},
    // The selection view plays a tool's or a new train's film, stretched to the page, with its sound.
    {kSmackSectionControl, kSelectionView, 2, kSelectionGroup, kPanelX + 10, kPanelY + 10, kPanelW - 20, kPanelH - 40, 0, {}, {}, nullptr, nullptr, kSelectionFilm},
    {kButtonControl, kMessageNextButton, 2, kSelectionGroup, kPanelX + kPanelW - 54, kPanelY + kPanelH - 26, 44, 20, kOptNoPixelHitTest, {}, {}, kButtons, ">>", kSmallButton},
    {kPictureControl, kInfoObjectGroup, 1, kInfoObjectGroup, kPanelX, kPanelY, kPanelW, kPanelH, 0, {}, {}, kPanelBack, nullptr, kBackdrop},
    // The small map: a second view of the map, let go of while its page is hidden.
    {kMapSectionControl, kInfoMap, 2, kInfoObjectGroup, kPanelX + 10, kPanelY + 10, kPanelW - 20, 140, kOptUnregisterWhenHidden, {}, {}},
    // The message under the small map, in dark ink on the panel's light grey plate.
    {kTextControl, kInfoText, 2, kInfoObjectGroup, kPanelX + 10, kPanelY + 156, kPanelW - 50, 48, 0, {}, {}, nullptr, " ", {}, 3},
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

// The strip's picture is drawn whole under the typed line at every repaint, so an erased letter goes.
constexpr CatalogControl kChatControls[] = {
    {kPictureControl, 1, 0, 0, 0, 0, 1024, 24, 0, {}, {}, "chatline.imb"},
    {kTextControl, kChatEntryField, 1, 0, 8, 4, 1008, 16, 0, {}, {}, nullptr, "", kChatEntry},
};

using record_field::u16;
using record_field::u32;
using record_field::u8;

// The main map screen as far as it is built: the map section, the overview map and the toolbar's
// turn and zoom buttons.
constexpr RecordField kToolbarButton[] = {u16(button::normalImage, 0), u16(button::pressedImage, 1),
                                          u16(button::marginX, 4), u16(button::marginY, 10)};
// The tools' buttons show pictures of their tools, a pair each in "toolbar.imb" (2 n up, 2 n + 1
// pressed); the undo button the turning arrow of the buttons' set, which the editor turns to redo.
constexpr const char* kTools = "toolbar.imb";
template <int N, bool Toggle>
constexpr RecordField kTool[] = {u16(button::normalImage, 2 * N), u16(button::pressedImage, 2 * N + 1),
                                 u16(button::marginX, 4), u16(button::marginY, 10),
                                 u8(button::isToggle, Toggle)};
constexpr RecordField kUndoPicture[] = {u16(button::normalImage, 28), u16(button::pressedImage, 29),
                                        u16(button::marginX, 4), u16(button::marginY, 10)};
constexpr RecordField kSmallToolbarButton[] = {u16(button::normalImage, 0), u16(button::pressedImage, 1),
                                               u16(button::marginX, 2), u16(button::marginY, 4)};
constexpr RecordField kMarkerFill[] = {u32(picture::fillMode, 4)};
constexpr RecordField kBandTile[] = {u16(picture::image, 0), u32(picture::fillMode, 1)};
constexpr RecordField kSliderTrack[] = {u16(picture::image, 0)}, kSliderKnob[] = {u16(picture::image, 1)};
// The map's frame: four strips, images 0-3 of the look's frame set ("mwfrmm.imb" in a game).
constexpr RecordField kFrameTop[] = {u16(picture::image, 0)}, kFrameBottom[] = {u16(picture::image, 1)},
                      kFrameLeft[] = {u16(picture::image, 2)}, kFrameRight[] = {u16(picture::image, 3)};
constexpr int16_t kFrameWidth = 6, kMapHeight = 508;
constexpr CatalogControl kMainScreenControls[] = {
    {kMapSectionControl, kMainMapSection, 0, 0, 0, 0, 1024, 508, 0, {}, {}},
    // The band under the map, opaque, so that a window closed over it leaves nothing behind.
    {kPictureControl,
     kLowerBand,
     0,
     0,
     0,
     508,
     1024,
     260,
     kOptNoPress,
     {},
     {},
     "mwbase.imb",
     nullptr,
     kBandTile},
    {kRadarSectionControl, kMainOverviewMap, 0, 0, 8, 516, 244, 244, 0, {}, {}},
    // Turn and zoom over the map's lower left corner: the band beside the overview map is where the build
    // panels and the wide side list go.
    {kButtonControl, kTurnPlusButton, 1, 0, 16, 456, 58, 22, kOptNoPixelHitTest, {}, {}, kButtons, "TURN +", kSmallToolbarButton},
    {kButtonControl, kTurnMinusButton, 1, 0, 76, 456, 58, 22, kOptNoPixelHitTest, {}, {}, kButtons, "TURN -", kSmallToolbarButton},
    {kButtonControl, kZoomMinusButton, 1, 0, 136, 456, 58, 22, kOptNoPixelHitTest, {}, {}, kButtons, "ZOOM -", kSmallToolbarButton},
    {kButtonControl, kZoomPlusButton, 1, 0, 196, 456, 58, 22, kOptNoPixelHitTest, {}, {}, kButtons, "ZOOM +", kSmallToolbarButton},
    // The map tools' toolbar (toggles, over the map's left and right edges where the game look places
    // them) and the markers beside the tools' buttons.
    {kButtonControl,
     kHeightsButton,
     1,
     kEditingToolsGroup,
     16,
     40,
     40,
     40,
     kOptNoPixelHitTest,
     {},
     {},
     kTools,
     nullptr,
     kTool<0, true>},
    {kButtonControl,
     kPaintButton,
     1,
     kEditingToolsGroup,
     16,
     85,
     40,
     40,
     kOptNoPixelHitTest,
     {},
     {},
     kTools,
     nullptr,
     kTool<1, true>},
    {kButtonControl,
     kFillButton,
     1,
     kEditingToolsGroup,
     16,
     130,
     40,
     40,
     kOptNoPixelHitTest,
     {},
     {},
     kTools,
     nullptr,
     kTool<2, true>},
    {kButtonControl,
     kTreesButton,
     1,
     kEditingToolsGroup,
     16,
     175,
     40,
     40,
     kOptNoPixelHitTest,
     {},
     {},
     kTools,
     nullptr,
     kTool<3, true>},
    {kButtonControl,
     kTerritoryButton,
     1,
     kEditingToolsGroup,
     16,
     220,
     40,
     40,
     kOptNoPixelHitTest,
     {},
     {},
     kTools,
     nullptr,
     kTool<4, true>},
    {kButtonControl,
     kTrackButton,
     1,
     0,
     16,
     85,
     40,
     40,
     kOptNoPixelHitTest,
     {},
     {},
     kTools,
     nullptr,
     kTool<5, true>},
    {kButtonControl,
     kBulldozeButton,
     1,
     0,
     16,
     175,
     40,
     40,
     kOptNoPixelHitTest,
     {},
     {},
     kTools,
     nullptr,
     kTool<6, true>},
    {kButtonControl,
     kStationButton,
     1,
     0,
     16,
     130,
     40,
     40,
     kOptNoPixelHitTest,
     {},
     {},
     kTools,
     nullptr,
     kTool<7, true>},
    {kButtonControl,
     kBuildingButton,
     1,
     kEditingToolsGroup,
     16,
     407,
     40,
     40,
     kOptNoPixelHitTest,
     {},
     {},
     kTools,
     nullptr,
     kTool<8, true>},
    {kButtonControl,
     kUndoButton,
     1,
     0,
     964,
     131,
     40,
     40,
     kOptNoPixelHitTest,
     {},
     {},
     kButtons,
     nullptr,
     kUndoPicture},
    {kButtonControl,
     kScenarioButton,
     1,
     0,
     964,
     176,
     40,
     40,
     kOptNoPixelHitTest,
     {},
     {},
     kTools,
     nullptr,
     kTool<10, false>},
    {kButtonControl,
     kTrainButton,
     1,
     0,
     16,
     272,
     40,
     40,
     kOptNoPixelHitTest,
     {},
     {},
     kTools,
     nullptr,
     kTool<11, false>},
    {kButtonControl,
     kStockButton,
     1,
     0,
     16,
     317,
     40,
     40,
     kOptNoPixelHitTest,
     {},
     {},
     kTools,
     nullptr,
     kTool<12, false>},
    {kButtonControl,
     kOptionsButton,
     1,
     0,
     16,
     362,
     40,
     40,
     kOptNoPixelHitTest,
     {},
     {},
     kTools,
     nullptr,
     kTool<13, false>},
    {kButtonControl,
     kFileButton,
     1,
     0,
     16,
     407,
     40,
     40,
     kOptNoPixelHitTest,
     {},
     {},
     kTools,
     nullptr,
     kTool<14, false>},
    {kButtonControl,
     kOverviewButton,
     1,
     kGameToolsGroup,
     16,
     220,
     40,
     40,
     kOptNoPixelHitTest,
     {},
     {},
     kTools,
     nullptr,
     kTool<15, true>},
    {kPictureControl, kToolMarker1, 1, 0, 58, 40, 6, 40, kOptNoPress, {}, {}, nullptr, nullptr, kMarkerFill},
    {kPictureControl, kToolMarker2, 1, 0, 58, 85, 6, 40, kOptNoPress, {}, {}, nullptr, nullptr, kMarkerFill},
    {kPictureControl, kToolMarker3, 1, 0, 58, 130, 6, 40, kOptNoPress, {}, {}, nullptr, nullptr, kMarkerFill},
    {kPictureControl, kToolMarker4, 1, 0, 58, 175, 6, 40, kOptNoPress, {}, {}, nullptr, nullptr, kMarkerFill},
    {kPictureControl, kToolMarker5, 1, 0, 58, 220, 6, 40, kOptNoPress, {}, {}, nullptr, nullptr, kMarkerFill},
    {kPictureControl, kToolMarker6, 1, 0, 58, 272, 6, 40, kOptNoPress, {}, {}, nullptr, nullptr, kMarkerFill},
    {kPictureControl, kToolMarker7, 1, 0, 58, 317, 6, 40, kOptNoPress, {}, {}, nullptr, nullptr, kMarkerFill},
    {kPictureControl, kToolMarker8, 1, 0, 58, 362, 6, 40, kOptNoPress, {}, {}, nullptr, nullptr, kMarkerFill},
    {kPictureControl, kToolMarker9, 1, 0, 58, 407, 6, 40, kOptNoPress, {}, {}, nullptr, nullptr, kMarkerFill},
    {kPictureControl,
     kMapFrameTop,
     1,
     0,
     0,
     0,
     1024,
     kFrameWidth,
     kOptNoPress,
     {},
     {},
     "mwfrmm.imb",
     nullptr,
     kFrameTop},
    {kPictureControl,
     kMapFrameBottom,
     1,
     0,
     0,
     kMapHeight - kFrameWidth,
     1024,
     kFrameWidth,
     kOptNoPress,
     {},
     {},
     "mwfrmm.imb",
     nullptr,
     kFrameBottom},
    {kPictureControl,
     kMapFrameLeft,
     1,
     0,
     0,
     0,
     kFrameWidth,
     kMapHeight,
     kOptNoPress,
     {},
     {},
     "mwfrmm.imb",
     nullptr,
     kFrameLeft},
    {kPictureControl,
     kMapFrameRight,
     1,
     0,
     1024 - kFrameWidth,
     0,
     kFrameWidth,
     kMapHeight,
     kOptNoPress,
     {},
     {},
     "mwfrmm.imb",
     nullptr,
     kFrameRight},
    // The side list's switch between its narrow and wide lists (no press while a build panel shows).
    {kButtonControl,
     kSidePanelButton,
     1,
     0,
     964,
     450,
     40,
     40,
     kOptNoPixelHitTest,
     {},
     {},
     kTools,
     nullptr,
     kTool<16, true>},
    // The speed slider's track (pressed and dragged to set the speed) and its knob, placed by the game
    // speed.
    // The whole track takes the press, the knob on it too: the knob is only its picture.
    {kPictureControl,
     kSpeedSlider,
     1,
     0,
     1000,
     370,
     20,
     40,
     kOptNoPixelHitTest,
     {},
     {},
     "slider.imb",
     nullptr,
     kSliderTrack},
    {kPictureControl,
     kSpeedKnob,
     1,
     0,
     1000,
     372,
     20,
     8,
     kOptNoPress | kOptNoHover,
     {},
     {},
     "slider.imb",
     nullptr,
     kSliderKnob},
    // The help line over the map's lower edge, inside its frame (the map drawn again under each new
    // text): the tools' prices and hints. Two lines high (a price over what to do, a run setting over how
    // to change it), a single line on the lower one; it only shows, so the map under it takes the pointer.
    {kTextControl, kMainHelpLine, 0, 0, 270, 472, 680, 25, kOptNoPress | kOptNoHover, {}, {}, nullptr, " ", {}, 0, 0, 4},
};

constexpr CatalogLayout kLayouts[] = {
    {kChatWindowLayout, 1024, 24, 0, 0, 1024, 24, 0, 0, kChatControls},
};

} // namespace

const CatalogLayout& mainWindowLayout() {
    static const std::vector<CatalogControl> controls = [] {
        std::vector<CatalogControl> all(std::begin(kMainScreenControls), std::end(kMainScreenControls));
        all.insert(all.end(), std::begin(kPanelControls), std::end(kPanelControls));
        return all;
    }();
    static const CatalogLayout layout{kMainWindowLayout, 1024, 768, 0, 0, 1024, 768, 0, kMainHelpLine, controls};
    return layout;
}

std::span<const CatalogLayout> mainScreenCatalog() {
    return kLayouts;
}
// clang-format on
