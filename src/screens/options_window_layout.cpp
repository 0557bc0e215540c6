// The options window ("settings.win"): a tab list over four pages. The controls the screen makes
// itself for English and German are not here; the ones it moves up leave room for them.
#include "screens/layout_parts.h"

#include "screens/options_window_ids.h"
#include "ui/control.h"
#include "ui/win_fields.h"

#include <vector>

// The layout tables keep one control to a line, laid out by hand.
// clang-format off
namespace {

namespace button = win_field::button;
namespace check = win_field::check;
namespace list = win_field::list;
namespace picture = win_field::picture;
namespace scroll = win_field::scroll;

constexpr const char* kButtons = "buttons.imb";
constexpr const char* kChecks = "checkbox.imb";
constexpr const char* kLists = "listbox.imb";
// The sliders lie on their side: the lists' upright pieces would leave the thumb no room to move.
constexpr const char* kSliders = "horsb_2.imb";

constexpr RecordField kBackdrop[] = {{picture::fillMode, 4, 5}};
// Under the frame, a tiled ground: without it the map shows through the window.
// Behind the window: a club room's wallpaper, a tile of the screens' backdrops.
constexpr RecordField kBackdropTile[] = {{picture::image, 2, 5}, {picture::fillMode, 4, 1}};
constexpr RecordField kButton[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 1},
                                   {button::marginX, 2, 4}, {button::marginY, 2, 8}};
constexpr RecordField kTabs[] = {{list::visibleRows, 4, 3}, {list::rowsLeft, 4, 4}, {list::rowsTop, 4, 4},
                                 {list::rowWidth, 4, 180}, {list::rowHeight, 4, 18}, {list::rowGap, 4, 4},
                                 {list::textJustifyV, 4, 1}, {list::scrollBarAuto, 4, 1}};
constexpr RecordField kPresets[] = {{list::visibleRows, 4, 6}, {list::rowsLeft, 4, 4}, {list::rowsTop, 4, 4},
                                    {list::rowWidth, 4, 140}, {list::rowHeight, 4, 16}, {list::rowGap, 4, 2},
                                    {list::textJustifyV, 4, 1}, {list::scrollBarAuto, 4, 1}};
constexpr RecordField kCheck[] = {{check::boxOffsetY, 4, 2}, {check::untickedImage, 4, 0}, {check::tickedImage, 4, 1},
                                  {check::labelX, 4, 22},    {check::labelWidth, 4, 280},  {check::labelHeight, 4, 20}};
// Radio pairs and triples: each set its own group number.
template <int Group>
constexpr RecordField kRadio[] = {{check::boxOffsetY, 4, 2},   {check::untickedImage, 4, 0},
                                  {check::tickedImage, 4, 1},  {check::labelX, 4, 22},
                                  {check::labelWidth, 4, 200}, {check::labelHeight, 4, 20},
                                  {check::radioGroup, 4, Group}};
template <int Range>
// Page 0: a click in the trough puts the thumb there; page 1 would move it by nothing.
constexpr RecordField kSlider[] = {{scroll::range, 4, Range}, {scroll::page, 4, 0}, {scroll::horizontal, 4, 1}};

// A box's label starts beside it: centred in its wide label area it drifted far from the box it names.
constexpr uint8_t kLabelLeft = 2;

struct Builder {
    std::vector<CatalogControl> c;
    void text(uint16_t id, uint16_t group, int16_t x, int16_t y, int16_t w, const char* words) {
        c.push_back({kTextControl, id, 1, group, x, y, w, 18, 0, {}, {}, nullptr, words});
    }
    void check(uint16_t id, uint16_t group, int16_t x, int16_t y, const char* label, CatalogText help = {}) {
        c.push_back({kCheckBoxControl, id, 1, group, x, y, 310, 24, 0, {}, help, kChecks, label, kCheck, 0, kLabelLeft});
    }
    void radio(uint16_t id, uint16_t group, int16_t x, int16_t y, const char* label, std::span<const RecordField> f,
               CatalogText help = {}) {
        c.push_back({kCheckBoxControl, id, 1, group, x, y, 230, 24, 0, {}, help, kChecks, label, f, 0, kLabelLeft});
    }
    // A row of three radio buttons from `first` on, 160 apart, under its heading.
    struct Choice {
        const char* label;
        CatalogText help;
    };
    void choices(uint16_t group, int16_t y, const char* heading, uint16_t first, std::span<const RecordField> f,
                 const Choice (&row)[3]) {
        c.push_back({kTextControl, 0, 1, group, 250, y, 480, 18, 0, {}, {}, nullptr, heading, {}, 0, kLabelLeft});
        for (int k = 0; k < 3; ++k)
            radio(uint16_t(first + k), group, int16_t(250 + 160 * k), int16_t(y + 22), row[k].label, f, row[k].help);
    }
    void slider(uint16_t id, uint16_t group, int16_t x, int16_t y, std::span<const RecordField> f) {
        c.push_back({kScrollBarControl, id, 1, group, x, y, 0, 0, 0, {}, {}, kSliders, nullptr, f});
    }
};

std::vector<CatalogControl> optionsControls() {
    Builder b;
    b.c.push_back({kPictureControl,
                   0,
                   -1,
                   0,
                   0,
                   0,
                   760,
                   560,
                   kOptNoPress,
                   {},
                   {},
                   "scenebg.imb",
                   nullptr,
                   kBackdropTile});
    b.c.push_back({kPictureControl, 0, -1, 0, 0, 0, 760, 560, kOptNoPress, {}, {}, nullptr, nullptr, kBackdrop});
    b.c.push_back({kListBoxControl, kOptTabs, 1, 0, 20, 20, 200, 80, 0, {}, {}, kLists, nullptr, kTabs, 10});
    // The window's own help line: it covers the main screen's, where a control's help would go unseen.
    b.c.push_back({kTextControl, kOptHelpLine, 1, 0, 20, 446, 720, 44, kOptNoPress | kOptNoHover, {}, {}, nullptr, " "});
    b.c.push_back({kButtonControl, kOptClose, 1, 0, 600, 500, 0, 0, kOptNoPixelHitTest, {}, {}, kButtons, "CLOSE", kButton});
    b.c.push_back({kButtonControl, kOptSpare, 1, 0, 440, 500, 0, 0, kOptNoPixelHitTest, {}, {}, kButtons, "APPLY", kButton});

    // Page 0: speed, volumes and the display.
    constexpr uint16_t p0 = kOptPageFirst;
    b.text(0, p0, 250, 20, 150, "GAME SPEED");
    b.slider(kOptSpeed, p0, 400, 20, kSlider<11>);
    b.text(kOptSpeedText, p0, 660, 20, 80, " ");
    b.text(0, p0, 250, 50, 150, "SOUND");
    b.slider(kOptSound, p0, 400, 50, kSlider<101>);
    b.text(kOptSoundText, p0, 660, 50, 80, " ");
    b.text(0, p0, 250, 80, 150, "MUSIC");
    b.slider(kOptMusic, p0, 400, 80, kSlider<101>);
    b.text(kOptMusicText, p0, 660, 80, 80, " ");
    b.radio(kOptColour16, p0, 250, 120, "16-BIT COLOUR", kRadio<1>);
    b.radio(kOptColour8, p0, 490, 120, "256 COLOURS", kRadio<1>);
    b.radio(kOptPixelFormatFirst, p0, 250, 150, "DISPLAY FORMAT", kRadio<2>);
    b.radio(kOptPixelFormatFirst + 1, p0, 490, 150, "5-5-5", kRadio<2>);
    b.radio(kOptPixelFormatFirst + 2, p0, 610, 150, "5-6-5", kRadio<2>);
    b.check(kOptFullScreen, p0, 371, 230, "FULL SCREEN");
    b.check(kOptOption60, p0, 371, 262, "SMOOTH SCROLLING");
    b.check(kOptGameCursor, p0, 371, 294, "GAME CURSOR");
    b.check(kOptOpeningVideo, p0, 371, 326, "OPENING VIDEO");

    // Page 1: the detail preset and levels, the coast and the owners' flags.
    constexpr uint16_t p1 = kOptPageFirst + 1;
    b.c.push_back({kListBoxControl, kOptPreset, 1, p1, 240, 20, 150, 140, 0, {}, {}, kLists, nullptr, kPresets, 10});
    // Each level's name says what it draws (the options word its slider sets); its value's word
    // stands under the name, beside the slider.
    static constexpr const char* kDetailNames[9] = {"LIGHT",      "TERRAIN", "OBJECTS",   "MOVEMENT", "BUILDINGS",
                                                    "DECORATION", "SHADOWS", "ANIMATION", "STATUS"};
    for (int k = 0; k < 9; ++k) {
        const int16_t y = int16_t(20 + k * 30);
        b.c.push_back({kTextControl, 0, 1, p1, 400, int16_t(y - 5), 95, 14, 0, {}, {}, nullptr, kDetailNames[k]});
        b.c.push_back({kTextControl, uint16_t(kOptFirstDetailCaption + 2 * k), 1, p1, 400, int16_t(y + 9), 95, 14, 0,
                       {}, {}, nullptr, " "});
        if (k == 8)
            b.slider(uint16_t(kOptFirstDetailCaption + 2 * k + 1), p1, 500, y, kSlider<5>);
        else
            b.slider(uint16_t(kOptFirstDetailCaption + 2 * k + 1), p1, 500, y, kSlider<7>);
    }
    b.radio(kOptCoastOn, p1, 250, 300, "DETAILED COAST", kRadio<3>);
    b.radio(kOptCoastOff, p1, 490, 300, "PLAIN COAST", kRadio<3>);
    // Which companies' flags the map sets over what they own (options word 22).
    b.choices(p1, 330, "OWNERS' FLAGS ON THE MAP", kOptOption88First, kRadio<4>,
              {{"EVERY COMPANY", {3461, "The map flags what every company owns, yours too."}},
               {"OTHER COMPANIES",
                {3462, "The map flags what the other companies own; what your company owns goes unflagged."}},
               {"NONE", {3463, "The map shows no company's flags."}}});

    // Page 2: game options.
    constexpr uint16_t p2 = kOptPageFirst + 2;
    b.check(kOptOption80, p2, 371, 230, "CLOCK RUNS BEHIND WINDOWS",
            {3460, "Playing alone, the game's clock keeps running while a window such as this one is open; "
                   "unticked, it stops until the window is closed."});
    b.check(kOptOption451, p2, 371, 262, "MESSAGES CLOSE THEMSELVES");
    b.check(kOptOption455, p2, 371, 294, "TIP OF THE DAY");
    b.check(kOptHintsAgain, p2, 371, 326, "SHOW HINTS AGAIN");
    // No rule reads the difficulty byte: the window keeps it, and its words promise nothing more.
    b.choices(p2, 20, "DIFFICULTY - CHANGES NOTHING IN PLAY", kOptOption548First, kRadio<5>,
              {{"EASY", {3467, "Easy is kept with your options, but no rule reads it: it changes nothing in play."}},
               {"NORMAL",
                {3468, "Normal is kept with your options, but no rule reads it: it changes nothing in play."}},
               {"HARD", {3469, "Hard is kept with your options, but no rule reads it: it changes nothing in play."}}});
    // Where the news of the player's own company's stock splits goes (options byte 552).
    b.choices(p2, 90, "NEWS OF YOUR COMPANY'S STOCK SPLITS", kOptOption552First, kRadio<6>,
              {{"NEWSPAPER", {3464, "Playing alone, a split of your company's stock is news in the newspaper."}},
               {"STATUS LINE", {3465, "A split of your company's stock is told on the status line."}},
               {"STATUS LINE",
                {3466, "As the choice before: a split of your company's stock is told on the status line."}}});
    return b.c;
}

} // namespace

std::span<const CatalogLayout> optionsWindowCatalog() {
    static const std::vector<CatalogControl> controls = optionsControls();
    static const CatalogLayout layouts[] = {{kOptionsWindowLayout, 760, 560, 0, 0, 760, 560, 0, kOptHelpLine, controls}};
    return layouts;
}
// clang-format on
