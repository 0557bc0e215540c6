#include "ui/layout_catalog.h"

#include "ui/control_commands.h"
#include "ui/layouts/main_window.h"
#include "ui/layouts/paper.h"
#include "ui/layouts/screen_frames.h"
#include "ui/screen_update.h"
#include "ui/win_fields.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "ui/control_record.h"

#include <iterator>
#include <string_view>
#include <string>
#include <vector>

namespace {

// The set-up screen: only its controls that take texts so far; the set-up screen adds the rest.

// The kit's test dialog: a movable window dragged by its title picture, two buttons over a zone
// (layer order; the buttons are hit by their rectangles), a text control named as the help line.
constexpr CatalogControl kKitTestControls[] = {
    {kPictureControl, 1, 0, 0, 0, 0, 240, 20, 0, {}, {}},
    {kZoneControl, 2, 0, 5, 10, 30, 220, 60, 0, {}, {}},
    {kButtonControl, 3, 1, 5, 20, 40, 90, 30, kOptNoPixelHitTest, {}, {}},
    {kButtonControl, 4, 1, 5, 130, 40, 90, 30, kOptNoPixelHitTest, {}, {}},
    {kTextControl, 5, 2, 0, 10, 100, 220, 16, 0, {}, {}},
};

namespace button = win_field::button;
namespace text = win_field::text;
namespace picture = win_field::picture;
namespace zone = win_field::zone;
namespace check = win_field::check;
namespace scroll = win_field::scroll;
namespace list = win_field::list;

constexpr RecordField u32(uint16_t at, int32_t v) {
    return {at, 4, v};
}
constexpr RecordField u16(uint16_t at, int32_t v) {
    return {at, 2, v};
}
constexpr RecordField u8(uint16_t at, int32_t v) {
    return {at, 1, v};
}

constexpr RecordField kPlainButton[] = {u16(button::normalImage, 0), u16(button::pressedImage, 1),
                                        u16(button::hotKeys, 'P'), u16(button::marginX, 4),
                                        u16(button::marginY, 10)};
constexpr RecordField kToggleButton[] = {u16(button::normalImage, 0), u16(button::pressedImage, 1),
                                         u16(button::marginX, 4), u16(button::marginY, 10),
                                         u8(button::isToggle, 1)};
constexpr RecordField kEditField[] = {u32(text::editable, 1), u32(text::keepText, 1),
                                      u32(text::maxLength, 30)};
constexpr RecordField kTile[] = {u16(picture::image, 2), u32(picture::fillMode, 1)};
constexpr RecordField kPlainPicture[] = {u16(picture::image, 0)};
constexpr RecordField kAnimatedPicture[] = {u16(picture::image, 1), u32(picture::drawFlags, 0x100)};
constexpr RecordField kShaded[] = {u32(picture::fillMode, 4)};
constexpr RecordField kFramed[] = {u32(picture::fillMode, 5)};
constexpr RecordField kStippledB[] = {u32(picture::fillMode, 2)};
constexpr RecordField kStippled[] = {u32(picture::fillMode, 3)};
constexpr RecordField kZone[] = {u16(zone::cursorShape, 13),     u32(zone::initialDelay, 300),
                                 u32(zone::repeatInterval, 500), u16(zone::stepKind, 1),
                                 u16(zone::stepDirection, 2),    u16(zone::hotKeys, 'Z')};
constexpr RecordField kCheck[] = {u32(check::boxOffsetY, 2),   u32(check::untickedImage, 0),
                                  u32(check::tickedImage, 1),  u32(check::labelX, 22),
                                  u32(check::labelWidth, 160), u32(check::labelHeight, 20)};
constexpr RecordField kRadioTicked[] = {u32(check::boxOffsetY, 2),   u32(check::untickedImage, 0),
                                        u32(check::tickedImage, 1),  u32(check::labelX, 22),
                                        u32(check::labelWidth, 160), u32(check::labelHeight, 20),
                                        u32(check::radioGroup, 1),   u32(check::ticked, 1)};
constexpr RecordField kRadio[] = {u32(check::boxOffsetY, 2),   u32(check::untickedImage, 0),
                                  u32(check::tickedImage, 1),  u32(check::labelX, 22),
                                  u32(check::labelWidth, 160), u32(check::labelHeight, 20),
                                  u32(check::radioGroup, 1)};
constexpr RecordField kScrollBar[] = {u32(scroll::range, 10), u32(scroll::page, 4)};
constexpr RecordField kList[] = {u32(list::visibleRows, 6),  u32(list::rowsLeft, 4),
                                 u32(list::rowsTop, 4),      u32(list::rowWidth, 150),
                                 u32(list::rowHeight, 16),   u32(list::rowGap, 4),
                                 u32(list::scrollBarX, 160), u32(list::textJustifyV, 1),
                                 u32(list::keysEnabled, 1),  u32(list::scrollBarAuto, 1)};
constexpr RecordField kDropDown[] = {u32(list::visibleRows, 4),  u32(list::rowsLeft, 6),
                                     u32(list::rowWidth, 130),   u32(list::rowHeight, 16),
                                     u32(list::textJustifyV, 1), u32(list::dropDown, 1)};

constexpr uint8_t kYellowText = 10;
constexpr const char* kButtons = "buttons.imb";
constexpr const char* kChecks = "checkbox.imb";
constexpr const char* kLists = "listbox.imb";
constexpr const char* kPictures = "pictures.imb";

// Every kind on one screen: the tiled backdrop, buttons, check boxes and a radio group, an edit
// field, a zone over a framed area, pictures in each fill mode, a list with its scroll bar, a scroll
// bar of its own and a drop-down list above everything, whose pop-up may cover the rest.
constexpr CatalogControl kGalleryControls[] = {
    {kPictureControl, 1, -1, 0, 0, 0, 1024, 768, kOptNoPress, {}, {}, kPictures, nullptr, kTile},
    {kTextControl, 2, 0, 0, 20, 12, 600, 20, 0, {}, {}, nullptr, "KDX CONTROL GALLERY"},
    {kButtonControl, 3, 0, 0, 20, 50, 0, 0, 0, {}, {}, kButtons, "PRESS", kPlainButton},
    {kButtonControl, 4, 0, 0, 160, 50, 0, 0, 0, {}, {}, kButtons, "TOGGLE", kToggleButton},
    {kCheckBoxControl, 5, 0, 0, 20, 100, 200, 20, 0, {}, {}, kChecks, "CHECK BOX", kCheck},
    {kCheckBoxControl, 6, 0, 0, 20, 130, 200, 20, 0, {}, {}, kChecks, "RADIO ONE", kRadioTicked},
    {kCheckBoxControl, 7, 0, 0, 20, 155, 200, 20, 0, {}, {}, kChecks, "RADIO TWO", kRadio},
    {kCheckBoxControl, 8, 0, 0, 20, 180, 200, 20, 0, {}, {}, kChecks, "RADIO THREE", kRadio},
    {kTextControl, 9, 0, 0, 20, 220, 200, 16, 0, {}, {}, nullptr, "EDIT ME", kEditField},
    {kPictureControl, 10, 0, 0, 20, 260, 200, 40, kOptNoPress, {}, {}, nullptr, nullptr, kFramed},
    {kZoneControl, 11, 1, 0, 20, 260, 200, 40, 0, {}, {}, nullptr, nullptr, kZone},
    {kPictureControl, 12, 0, 0, 300, 50, 0, 0, 0, {}, {}, kPictures, nullptr, kPlainPicture},
    {kPictureControl, 13, 0, 0, 300, 130, 0, 0, 0, {}, {}, kPictures, nullptr, kAnimatedPicture},
    {kPictureControl, 14, 0, 0, 300, 220, 80, 40, kOptNoPress, {}, {}, nullptr, nullptr, kShaded},
    {kPictureControl, 15, 0, 0, 390, 220, 80, 40, kOptNoPress, {}, {}, nullptr, nullptr, kStippledB},
    {kPictureControl, 16, 0, 0, 480, 220, 80, 40, kOptNoPress, {}, {}, nullptr, nullptr, kStippled},
    {kListBoxControl, 17, 0, 0, 600, 50, 176, 132, 0, {}, {}, kLists, nullptr, kList, kYellowText},
    {kScrollBarControl, 18, 0, 0, 820, 50, 0, 0, 0, {}, {}, kLists, nullptr, kScrollBar},
    {kListBoxControl, 19, 2, 0, 600, 220, 160, 20, 0, {}, {}, kLists, nullptr, kDropDown, kYellowText},
    {kTextControl, 20, 0, 0, 20, 740, 980, 16, 0, {}, {}, nullptr, " "},
};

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
    // The side panel's switch (its bit 2 is set while no build panel is shown).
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
    // text): the tools' prices and hints.
    {kTextControl, kMainHelpLine, 0, 0, 270, 484, 680, 16, 0, {}, {}, nullptr, " "},
};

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

// The screens not built yet: a frame each, which the screens' own layouts replace.
constexpr RecordField kBackButton[] = {u16(button::normalImage, 0), u16(button::pressedImage, 1),
                                       u16(button::marginX, 4), u16(button::marginY, 10)};
#define KDX_SCREEN_FRAME(name, background, title, caption, back)                                           \
    {kPictureControl, background, -1, 0, 0, 0, 1024, 768, kOptNoPress, {}, {}, kPictures, nullptr, kTile},  \
        {kTextControl, title, 0, 0, 20, 12, 600, 20, 0, {}, {}, nullptr, caption},                          \
        {kButtonControl, back, 1, 0, 880, 690, 0, 0, 0, {}, {}, kButtons, "BACK", kBackButton},             \
        {kTextControl, kScreenChatText, 0, 0, 20, 740, 980, 16, 0, {}, {}, nullptr, " "}
// A screen's button whose group the switch enables or disables (commands 111 and 144).
#define KDX_GROUP_BUTTON(id) {kButtonControl, id, 1, id, 740, 690, 0, 0, 0, {}, {}, kButtons, " ", kBackButton}
constexpr CatalogControl kPlayerDetailFrame[] = {
    KDX_SCREEN_FRAME(kPlayerDetailLayout, kPlayerDetailBackground, kPlayerDetailTitle, "PLAYER", kPlayerDetailBack)};
constexpr CatalogControl kCompanyListFrame[] = {
    KDX_SCREEN_FRAME(kCompanyListLayout, kCompanyListBackground, kCompanyListTitle, "COMPANIES", kCompanyListBack)};
constexpr CatalogControl kPlayerListFrame[] = {
    KDX_SCREEN_FRAME(kPlayerListLayout, kPlayerListBackground, kPlayerListTitle, "PLAYERS", kPlayerListBack)};
constexpr CatalogControl kStockFrame[] = {
    KDX_SCREEN_FRAME(kStockLayout, kStockBackground, kStockTitle, "STOCK", kStockBack)};
constexpr CatalogControl kCampaignFrame[] = {
    KDX_SCREEN_FRAME(kCampaignLayout, kCampaignBackground, kCampaignTitle, "CAMPAIGN", kCampaignBack)};
#undef KDX_SCREEN_FRAME
#undef KDX_GROUP_BUTTON

constexpr CatalogLayout kCatalog[] = {
    {kMainWindowLayout, 1024, 768, 0, 0, 1024, 768, 0, kMainHelpLine, kMainScreenControls},
    {"KITTEST.WIN", 240, 120, 0, 0, 240, 120, 1, 5, kKitTestControls},
    {kGalleryLayoutName, 1024, 768, 0, 0, 1024, 768, 0, 20, kGalleryControls},
    {kPaperLayout, 800, 750, 0, 0, 800, 750, 0, 0, kPaperControls},
    {kCompanyDetailLayout, 1024, 768, 0, 0, 1024, 768, 0, kCompanyDetailHelpLine, {}},
    {kPlayerDetailLayout, 1024, 768, 0, 0, 1024, 768, 0, 0, kPlayerDetailFrame},
    {kCompanyListLayout, 1024, 768, 0, 0, 1024, 768, 0, 0, kCompanyListFrame},
    {kPlayerListLayout, 1024, 768, 0, 0, 1024, 768, 0, 0, kPlayerListFrame},
    {kStockLayout, 1024, 768, 0, 0, 1024, 768, 0, 0, kStockFrame},
    {kCampaignLayout, 1024, 768, 0, 0, 1024, 768, 0, 0, kCampaignFrame},
};

} // namespace

std::span<const CatalogLayout> layoutCatalog() {
    static const std::vector<CatalogLayout> all = [] {
        std::vector<CatalogLayout> v(std::begin(kCatalog), std::end(kCatalog));
        for (const CatalogLayout& l : buildPanelCatalog()) v.push_back(l);
        for (const CatalogLayout& l : messageBoxCatalog()) v.push_back(l);
        for (const CatalogLayout& l : fileWindowCatalog()) v.push_back(l);
        for (const CatalogLayout& l : trainWindowCatalog()) v.push_back(l);
        for (const CatalogLayout& l : mainScreenCatalog()) v.push_back(l);
        for (const CatalogLayout& l : setupScreenCatalog()) v.push_back(l);
        for (const CatalogLayout& l : stationScreensCatalog()) v.push_back(l);
        for (const CatalogLayout& l : scenarioSettingsCatalog()) v.push_back(l);
        for (const CatalogLayout& l : peripheryCatalog()) v.push_back(l);
        for (const CatalogLayout& l : optionsWindowCatalog()) v.push_back(l);
        for (const CatalogLayout& l : citySettingsCatalog()) v.push_back(l);
        for (const CatalogLayout& l : eventEditorCatalog()) v.push_back(l);
        for (const CatalogLayout& l : creditsCatalog()) v.push_back(l);
        for (const CatalogLayout& l : yearEndCatalog()) v.push_back(l);
        static std::vector<CatalogControl> mainControls(std::begin(kMainScreenControls), std::end(kMainScreenControls));
        for (const CatalogControl& c : mainScreenPanelControls()) mainControls.push_back(c);
        for (CatalogLayout& l : v)
            if (l.controls.data() == kMainScreenControls) l.controls = mainControls;
        for (CatalogLayout& l : v)
            if (std::string_view(l.name) == kCompanyDetailLayout) l.controls = companyBookControls();
        for (CatalogLayout& l : v) {
            if (std::string_view(l.name) == kPlayerDetailLayout) l.controls = playerDetailControls();
            if (std::string_view(l.name) == kPlayerListLayout) l.controls = playerListControls();
        }
        for (CatalogLayout& l : v) {
            if (std::string_view(l.name) == kCompanyListLayout) l.controls = companyListControls();
            if (std::string_view(l.name) == kStockLayout) l.controls = stockScreenControls();
        }
        for (CatalogLayout& l : v)
            if (std::string_view(l.name) == kCampaignLayout) l.controls = campaignScreenControls();
        return v;
    }();
    return all;
}

void fillGallery(Window& window) {
    for (int i = 1; i <= 12; ++i) {
        const std::string row = "ROW " + std::to_string(i);
        window.sendEvent(CMD_ADD_ROW, kGalleryList, reinterpret_cast<uintptr_t>(row.c_str()), uintptr_t(i));
    }
    for (const char* colour : {"RED", "GREEN", "BLUE", "YELLOW", "WHITE", "BLACK"})
        window.sendEvent(CMD_ADD_ROW, kGalleryDropDown, reinterpret_cast<uintptr_t>(colour), 0);
}

bool openGallery(Window& window) {
    if (!window.loadLayout(0, 0, kGalleryLayoutName)) return false;
    addWindowToStack(&window, 1, true, 0);
    fillGallery(window);
    g_refreshSuspended = 0; // held since the toolkit started: nothing would reach the screen
    updateScreen(true, true);
    return true;
}

WinLayout catalogWinLayout(const CatalogLayout& c) {
    WinLayout l;
    l.header.w = l.header.w2 = c.width;
    l.header.h = l.header.h2 = c.height;
    l.header.frameX = c.frameX;
    l.header.frameY = c.frameY;
    l.header.frameW = c.frameW;
    l.header.frameH = c.frameH;
    l.header.movable = c.movable;
    l.header.helpLineControlId = c.helpLineControlId;
    for (const CatalogControl& k : c.controls) {
        WinControlEntry e;
        e.typeBit = k.typeBit;
        e.common = commonRecord(k.typeBit, k.id, k.layer, k.x, k.y, k.width, k.height);
        e.common.group = k.group;
        e.common.options = k.options;
        e.common.style = k.style;
        e.common.hJustify = k.hJustify;
        e.record.assign(controlRecordSize(k.typeBit), 0);
        for (const RecordField& f : k.fields)
            for (uint8_t i = 0; i < f.size && f.at + i < e.record.size(); ++i)
                e.record[f.at + i] = uint8_t(uint32_t(f.value) >> (8 * i));
        if (k.imageSet) e.imageSetName = k.imageSet;
        if (k.text) e.trailingText = k.text;
        l.controls.push_back(std::move(e));
    }
    return l;
}
