// The game set-up screen ("SETUP.WIN", 1024 x 768): the start panel's row of buttons along the bottom,
// the single-player and network choices on the right, the new game's panel on the left, the file
// chooser's list beside it, the session's player list, chat and options. Every panel 3100 to 3126 is
// a group: a framed backdrop and the controls it holds. Positions are our own.
#include "screens/layout_parts.h"

#include "screens/file_windows_ids.h"
#include "screens/setup_window_ids.h"
#include "ui/control.h"
#include "ui/win_fields.h"

#include <string>
#include <vector>

// The layout tables keep one control to a line, laid out by hand.
// clang-format off
namespace {

namespace button = win_field::button;
namespace picture = win_field::picture;
namespace list = win_field::list;
namespace text = win_field::text;
namespace scroll = win_field::scroll;

constexpr const char* kButtons = "buttons.imb";
constexpr const char* kLists = "listbox.imb";
// The percentages' sliders lie on their side: the lists' upright pieces leave the thumb no room.
constexpr const char* kSliders = "horsb_2.imb";
constexpr uint8_t kYellowText = 10;
// The headings of the options' rows and percentages, which nothing addresses but their texts.
constexpr uint16_t kSetupOptionAHeading = 3245, kSetupOptionBHeading = 3246, kSetupPercent1Heading = 3247,
                   kSetupPercent2Heading = 3252;

constexpr RecordField kPush[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 1},
                                 {button::marginX, 2, 4}, {button::marginY, 2, 10}};
constexpr RecordField kToggle[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 1},
                                   {button::marginX, 2, 4}, {button::marginY, 2, 10}, {button::isToggle, 1, 1}};
// The wide slab, for a caption the plain one cannot hold.
constexpr RecordField kWideToggle[] = {{button::normalImage, 2, 42}, {button::pressedImage, 2, 43},
                                       {button::marginX, 2, 4}, {button::marginY, 2, 10}, {button::isToggle, 1, 1}};
constexpr RecordField kFramed[] = {{picture::fillMode, 4, 5}};
constexpr RecordField kCampaignEmblem[] = {{picture::image, 2, 22}};
// The start panel covers the screen with the title picture of the row pictures' set, so every redraw
// clears what a closed box left on it; the other panels tile that set's slate, so their texts read
// over the picture.
constexpr RecordField kTitle[] = {{picture::image, 2, 0}};
constexpr RecordField kBackdrop[] = {{picture::image, 2, 1}, {picture::fillMode, 4, 1}};
constexpr RecordField kPlayerRows[] = {{list::visibleRows, 4, 10}, {list::rowsLeft, 4, 4},    {list::rowsTop, 4, 4},
                                       {list::rowWidth, 4, 440},   {list::rowHeight, 4, 18},  {list::rowGap, 4, 2},
                                       {list::scrollBarX, 4, 450}, {list::textJustifyV, 4, 1}, {list::scrollBarAuto, 4, 1}};
// The seats' list: as many rows as stand clear of the session panel's choice buttons below it.
constexpr RecordField kSeatRows[] = {{list::visibleRows, 4, kSetupPlayerListRows}, {list::rowsLeft, 4, 4}, {list::rowsTop, 4, 4},
                                     {list::rowWidth, 4, 440},   {list::rowHeight, 4, kSetupPlayerRowPitch - 2},  {list::rowGap, 4, 2},
                                     {list::scrollBarX, 4, 450}, {list::textJustifyV, 4, 1}, {list::scrollBarAuto, 4, 1}};
constexpr RecordField kChatRows[] = {{list::visibleRows, 4, 4},    {list::rowsLeft, 4, 4},    {list::rowsTop, 4, 4},
                                     {list::rowWidth, 4, 440},   {list::rowHeight, 4, 18},  {list::rowGap, 4, 2},
                                     {list::scrollBarX, 4, 450}, {list::textJustifyV, 4, 1}, {list::scrollBarAuto, 4, 1}};
// The chooser's rows at the file chooser's pitch; its scroll bar's picture spans them.
constexpr RecordField kChooserRows[] = {{list::visibleRows, 4, kSetupFileListRows}, {list::rowsLeft, 4, 4}, {list::rowsTop, 4, 4},
                                        {list::rowWidth, 4, 260},   {list::rowHeight, 4, kFileListRowHeight},  {list::rowGap, 4, kFileListRowGap},
                                        {list::scrollBarX, 4, 270}, {list::textJustifyV, 4, 1},
                                        {list::keysEnabled, 4, 1},  {list::scrollBarAuto, 4, 1}};
constexpr RecordField kEdit[] = {{text::editable, 4, 1}, {text::keepText, 4, 1}, {text::maxLength, 4, 60}};
constexpr RecordField kNameEdit[] = {
    {text::editable, 4, 1}, {text::keepText, 4, 1}, {text::maxLength, 4, 30}};
// Page 0: a click in the trough puts the thumb there; page 1 would move it by nothing.
constexpr RecordField kPercent[] = {{scroll::range, 4, 9}, {scroll::page, 4, 0}, {scroll::horizontal, 4, 1}};

struct Builder {
    std::vector<CatalogControl> controls;
    void panel(uint16_t id, int16_t x, int16_t y, int16_t w, int16_t h) {
        const bool start = id == kSetupStartPanel;
        controls.push_back({kPictureControl, id, -1, id, x, y, w, h, kOptNoPress, {}, {}, kSetupRowImages, nullptr,
                            start ? std::span<const RecordField>(kTitle) : kBackdrop});
    }
    void push(uint16_t id, uint16_t group, int16_t x, int16_t y, int16_t w, int16_t h, const char* caption,
              bool toggle = false) {
        controls.push_back({kButtonControl, id, 1, group, x, y, w, h, kOptNoPixelHitTest, {}, {}, kButtons, caption,
                            toggle ? std::span<const RecordField>(kToggle) : kPush});
    }
    void label(uint16_t id, uint16_t group, int16_t x, int16_t y, int16_t w, int16_t h, const char* t,
               std::span<const RecordField> fields = {}) {
        controls.push_back({kTextControl, id, 1, group, x, y, w, h, 0, {}, {}, nullptr, t, fields, kYellowText});
    }
    void picture(uint16_t id, uint16_t group, int16_t x, int16_t y, int16_t w, int16_t h) {
        controls.push_back({kPictureControl, id, 1, group, x, y, w, h, kOptNoPress, {}, {}, nullptr, nullptr, kFramed});
    }
    // A picture its owner paints through a callback: no fill of its own, which would take the callback's
    // place.
    void paintedPicture(uint16_t id, uint16_t group, int16_t x, int16_t y, int16_t w, int16_t h) {
        controls.push_back({kPictureControl, id, 1, group, x, y, w, h, kOptNoPress, {}, {}, nullptr, nullptr, {}});
    }
    void listBox(uint16_t id, uint16_t group, int16_t x, int16_t y, int16_t w, int16_t h,
                 std::span<const RecordField> fields, const char* images = kLists) {
        controls.push_back({kListBoxControl, id, 1, group, x, y, w, h, 0, {}, {}, images, nullptr, fields, kYellowText});
    }
};

std::vector<CatalogControl> build() {
    Builder b;
    // The start panel: the whole screen, its buttons along the bottom, the player's portrait and name.
    b.panel(3100, 0, 0, 1024, 768);
    b.label(0, 3100, 20, 20, 600, 24, "KDX");
    b.label(kSetupVersion, 3100, 20, 740, 300, 16, " ");
    // The player's portrait, a picture of the chairmen's set the options name.
    b.controls.push_back({kPictureControl, kSetupPortrait, 1, 3100, 860, 20, 56, 70, kOptNoPress, {}, {}, "port_56.imb",
                          nullptr, {}});
    b.label(kSetupPlayerName, 3100, 700, 94, 300, 16, " ", kNameEdit);
    b.push(kSetupEditPlayer, 3100, 920, 20, 90, 30, "PLAYER");
    const struct {
        uint16_t id;
        const char* caption;
        bool toggle;
    } bottom[] = {{kSetupExit, "EXIT", false},         {kSetupCredits, "CREDITS", false},
                  {kSetupHighScores, "HIGH SCORES", false}, {kSetupEditor, "MAP EDITOR", true},
                  {kSetupCampaign, "CAMPAIGN", true},   {kSetupSinglePlayer, "SINGLE PLAYER", true},
                  {kSetupNetwork, "NETWORK", true}};
    for (int i = 0; i < 7; ++i)
        b.push(bottom[i].id, 3100, int16_t(20 + i * 146), 690, i == 6 ? 120 : 140, 40, bottom[i].caption,
               bottom[i].toggle);

    // Single player: a new game, a saved game, a saved campaign game.
    b.panel(3101, 531, 455, 480, 135);
    b.push(kSetupNewGame, 3101, 545, 470, 150, 36, "NEW GAME", true);
    b.push(kSetupSavedGame, 3101, 705, 470, 150, 36, "SAVED GAME", true);
    b.push(kSetupCampaignGame, 3101, 865, 470, 140, 36, "CAMPAIGN GAME", true);

    // Network: the connection types, the automatic host and join, the help.
    b.panel(3102, 20, 575, 500, 105);
    b.push(kSetupTcpIp, 3102, 30, 585, 110, 40, "TCP/IP", true);
    b.push(kSetupIpx, 3102, 150, 585, 110, 40, "IPX", true);
    b.push(kSetupModem, 3102, 270, 585, 110, 40, "MODEM", true);
    b.push(kSetupSerial, 3102, 390, 585, 120, 40, "SERIAL", true);
    b.push(kSetupAutoHost, 3102, 30, 632, 150, 40, "AUTO HOST");
    b.push(kSetupAutoJoin, 3102, 190, 632, 150, 40, "AUTO JOIN");
    b.push(kSetupNetworkHelp, 3102, 350, 632, 160, 40, "HELP");

    // The map editor: a random map or a map to edit.
    b.panel(3103, 700, 110, 310, 130);
    b.push(kSetupRandomMap, 3103, 720, 140, 180, 36, "NEW MAP");
    b.push(kSetupEditMap, 3103, 720, 186, 180, 36, "EDIT MAP", true);

    // Saved games alone; the chooser's list is panel 3105's.
    b.panel(3104, 20, 90, 480, 40);
    b.label(0, 3104, 30, 100, 460, 20, "SAVED GAMES");

    // The file chooser inside the screen: the list, the name, the preview, the size, the start year,
    // the buttons. Alone it slides over the new game's panel below its title, so it is opaque and
    // drawn above that panel's controls. One confirming and cancelling pair under the list: the
    // second pair (410, 411), which the chooser answers too, would only repeat it.
    b.panel(kSetupScenarioPanel, 531, 125, 480, 315);
    b.picture(0, 3105, 531, 125, 480, 315);
    b.listBox(kChooserList, 3105, 541, 135, 290, 244, kChooserRows, kSetupFileListImages);
    b.label(kChooserName, 3105, 545, 383, 280, 16, " ");
    // The preview in a frame of its own: the chooser draws the map's picture into it.
    b.picture(0, 3105, 877, 132, 123, 123);
    b.paintedPicture(kChooserPreview, 3105, 880, 135, 117, 117);
    b.picture(kChooserSetupPreview, 3105, 880, 265, 1, 1);
    b.label(kChooserMapSize, 3105, 840, 262, 160, 40, " ");
    b.push(kChooserConfirm, 3105, 545, 400, 120, 34, "OK");
    b.push(kChooserCancel, 3105, 680, 400, 120, 34, "CANCEL");
    b.label(kChooserStartYear, 3105, 815, 408, 60, 16, " ");
    b.push(kChooserYearUp, 3105, 880, 402, 40, 26, "+");
    b.push(kChooserYearDown, 3105, 926, 402, 40, 26, "-");

    // Network panels: the session list, the address, the connection's own parts.
    b.panel(3106, 20, 90, 500, 390);
    b.panel(3107, 20, 90, 500, 300);
    b.listBox(kSetupSessionList, 3107, 30, 100, 460, 200, kPlayerRows);
    b.push(kSetupJoinSession, 3107, 30, 340, 140, 34, "JOIN");
    b.push(kSetupHostSession, 3107, 180, 340, 140, 34, "HOST");
    b.push(kSetupRefreshSessions, 3107, 330, 340, 140, 34, "REFRESH");
    b.panel(3108, 20, 400, 500, 60);
    b.label(kSetupHostAddress, 3108, 30, 410, 480, 16, " ");
    b.panel(3109, 20, 470, 500, 40);
    b.label(kSetupAddressEdit, 3109, 30, 480, 300, 16, " ", kEdit);
    b.panel(3110, 20, 520, 500, 40);
    b.panel(3111, 531, 445, 480, 150);
    b.listBox(kSetupChatList, 3111, 541, 450, 460, 100, kChatRows);
    b.label(kSetupChatEdit, 3111, 545, 566, 340, 16, " ", kEdit);
    b.push(kSetupChatSend, 3111, 900, 560, 100, 30, "SEND");
    b.panel(3112, 0, 0, 1, 1);
    // The open connection's box names its type, as the connection buttons do.
    static const char* const kConnections[4] = {"TCP/IP", "IPX", "MODEM", "SERIAL"};
    b.panel(kSetupFirstConnectionPanel, 20, 60, 90, 24);
    for (uint16_t id = kSetupFirstConnectionPanel + 1; id <= 3117; ++id) {
        const int16_t x = int16_t(20 + (id - 3113) * 100);
        b.panel(id, x, 60, 90, 24);
        b.label(uint16_t(kSetupFirstConnectionCaption + id - 3114), id, int16_t(x + 6), 64, 78, 16,
                kConnections[id - 3114]);
    }

    // The new game: the description, the choices, the computer players, the game types, the players.
    b.panel(3118, 20, 90, 500, 580);
    // The description and the map's choice sit with the start button's panel: a session's panel shows
    // them too, where the host chooses the map.
    b.label(kChooserSetupName, 3122, 30, 100, 480, 18, " ");
    b.push(kSetupChooseMap, 3122, 30, 130, 150, 34, "CHOOSE MAP", true);
    b.push(kSetupComputerMore, 3118, 30, 180, 40, 30, "+");
    b.push(kSetupComputerFewer, 3118, 76, 180, 40, 30, "-");
    b.label(kSetupComputerCountText, 3118, 126, 188, 60, 16, "0");
    b.label(0, 3118, 190, 188, 200, 16, "COMPUTER PLAYERS");
    b.label(kSetupDifficulty, 3118, 30, 222, 480, 16, " ");
    static const char* const kTypes[5] = {"EASY", "NORMAL", "HARD", "EXPERT", "CUSTOM"};
    for (uint16_t t = 0; t < 5; ++t) {
        b.push(uint16_t(kSetupFirstTypeButton + t), 3118, int16_t(30 + t * 96), 250, 90, 30, kTypes[t]);
        b.picture(uint16_t(kSetupFirstTypeMark + t), 3118, int16_t(30 + t * 96), 284, 90, 6);
    }
    b.label(0, 3118, 30, 334, 200, 16, "PLAYERS");
    // The players are listed with the start button's panel, shown alone and in a session alike.
    b.listBox(kSetupPlayerList, 3122, 30, 354, 470, 4 + kSetupPlayerListScrollBar + 2, kSeatRows, kSetupPlayerListImages);
    // The three controls that move aside while the chooser slides over the panel hold nothing to show:
    // moved onto the title picture, a label would no longer read, and a frame would stand empty. The
    // panel's own labels stay under the chooser, which covers them.
    for (const uint16_t id : {uint16_t(kSetupMovedA), uint16_t(kSetupMovedB), uint16_t(kSetupMovedC)})
        b.controls.push_back({kPictureControl, id, 1, 3118, 300, 298, 200, 30, kOptNoPress, {}, {}, nullptr, nullptr, {}});

    b.panel(3119, 531, 90, 480, 40);
    // Options: each row and percentage under a heading saying what it changes. Option A multiplies the
    // difficulty rating, option B sets its base; the percentages are the player's and the computer
    // players' revenue. The flag is the sandbox.
    b.panel(3120, 531, 90, 480, 300);
    const struct {
        uint16_t id;
        int16_t y;
        CatalogText words;
    } headings[] = {{kSetupOptionAHeading, 98, {3432, "DIFFICULTY MULTIPLIER"}},
                    {kSetupOptionBHeading, 154, {3433, "BASE DIFFICULTY"}},
                    {kSetupPercent1Heading, 258, {3434, "YOUR REVENUE"}},
                    {kSetupPercent2Heading, 314, {3435, "COMPUTER PLAYERS' REVENUE"}}};
    for (const auto& h : headings) {
        b.label(h.id, 3120, 545, h.y, 450, 16, h.words.english);
        b.controls.back().caption = h.words;
        b.controls.back().hJustify = 2;
    }
    static const char* const kOptionA[3] = {"x 1", "x 1.7", "x 2"};
    static const char* const kOptionB[3] = {"LOW", "MEDIUM", "HIGH"};
    for (uint16_t i = 0; i < 3; ++i) {
        b.push(uint16_t(kSetupFirstOptionA + i), 3120, int16_t(545 + i * 110), 116, 100, 30, kOptionA[i], true);
        b.push(uint16_t(kSetupFirstOptionB + i), 3120, int16_t(545 + i * 110), 172, 100, 30, kOptionB[i], true);
    }
    b.push(kSetupOptionFlag, 3120, 545, 216, 240, 30, "Sandbox Mode", true);
    b.controls.back().caption = {3447, "Sandbox Mode"};
    b.controls.back().fields = kWideToggle;
    b.controls.push_back({kScrollBarControl, kSetupPercent1, 1, 3120, 545, 276, 0, 0, 0, {}, {}, kSliders, nullptr, kPercent});
    b.label(kSetupPercent1Text, 3120, 810, 276, 120, 16, " ");
    b.controls.push_back({kScrollBarControl, kSetupPercent2, 1, 3120, 545, 332, 0, 0, 0, {}, {}, kSliders, nullptr, kPercent});
    b.label(kSetupPercent2Text, 3120, 810, 332, 120, 16, " ");
    b.panel(3121, 531, 400, 480, 50);
    b.push(kSetupOptionsOk, 3121, 545, 408, 120, 34, "OK");
    b.push(kSetupOptionsCancel, 3121, 680, 408, 120, 34, "CANCEL");

    // The start, the way back and the game's options, shown alone and in a session alike.
    b.panel(3122, 531, 600, 480, 60);
    b.push(kSetupOptionsButton, 3122, 545, 610, 140, 40, "OPTIONS", true);
    b.push(kSetupLeaveGame, 3122, 700, 610, 140, 40, "BACK");
    b.push(kSetupStart, 3122, 860, 610, 140, 40, "START");
    // Campaign panels.
    b.panel(3123, 20, 90, 480, 40);
    b.panel(3124, 20, 90, 480, 40);
    b.label(0, 3124, 30, 100, 460, 20, "SAVED GAMES");
    b.panel(3125, 20, 90, 480, 300);
    // As wide as the buttons' picture, so each caption stands on it.
    b.push(kSetupCampaignEntry, 3125, 30, 110, 120, 34, "CAMPAIGN 1");
    b.push(kSetupCampaignEntry + 1, 3125, 30, 150, 120, 34, "CAMPAIGN 2");
    b.push(kSetupCampaignEntry + 2, 3125, 30, 190, 120, 34, "CAMPAIGN 3");
    b.push(kSetupCampaignFirstStep, 3125, 30, 230, 120, 34, "FIRST STEP");
    b.panel(3126, 531, 90, 480, 300);
    b.push(kSetupCampaignOne, 3126, 545, 110, 140, 34, "ONE", true);
    b.push(kSetupCampaignOther, 3126, 700, 110, 140, 34, "OTHER", true);
    // The chosen campaign's emblem, images 21 and 22 of the campaign screen's small pictures.
    b.controls.push_back({kPictureControl, kSetupCampaignPicture, 1, 3126, 545, 160, 200, 120, kOptNoPress, {}, {},
                          "campmisc.imb", nullptr, kCampaignEmblem});
    // The choice buttons of the session panel: maps and saved games.
    b.push(kSetupFirstChoice, 3106, 30, 444, 140, 30, "MAPS", true);
    b.push(kSetupFirstChoice + 1, 3106, 180, 444, 140, 30, "SAVED GAMES", true);
    b.push(kSetupFirstChoice + 2, 3119, 545, 96, 140, 28, "MAPS", true);
    b.push(kSetupFirstChoice + 3, 3119, 700, 96, 140, 28, "SAVED GAMES", true);
    // The two first choices keep their captions and help in the language's control texts.
    for (CatalogControl& c : b.controls) {
        if (c.id == kSetupSinglePlayer) {
            c.caption = {1674, "SINGLE PLAYER"};
            c.help = {1675, "Play a game of your own against computer companies"};
        }
        if (c.id == kSetupNetwork) c.caption = {1676, "NETWORK"};
    }
    // The chooser's panel over the others: its backdrop tiled like the start panel's, its frame and
    // controls above.
    for (CatalogControl& c : b.controls) {
        if (c.group != kSetupScenarioPanel) continue;
        const bool backdrop = c.id == kSetupScenarioPanel;
        c.layer = backdrop || (c.typeBit == kPictureControl && c.id == 0) ? 2 : 3;
        if (backdrop) {
            c.imageSet = kSetupRowImages;
            c.fields = kBackdrop;
            c.options &= ~kOptNoPress; // a press on its bare part goes no further, to the rows it covers
        }
    }
    return b.controls;
}

} // namespace

std::span<const CatalogLayout> setupScreenCatalog() {
    static const std::vector<CatalogControl> controls = build();
    static const CatalogLayout layouts[] = {{"SETUP.WIN", 1024, 768, 0, 0, 1024, 768, 0, 0, controls}};
    return layouts;
}
// clang-format on
