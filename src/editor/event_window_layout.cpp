// The event editor ("eventset.win"): the page list on the left, every page's controls in its group
// over the one page area (309, 44, 389 x 405), OK and Cancel under it. Positions are our own; the
// labels the editor sets from texts start as a blank.
#include "editor/layout_parts.h"

#include "editor/event_window_ids.h"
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
namespace text = win_field::text;

constexpr const char* kButtons = "buttons.imb";
constexpr const char* kSwitches = "eventset.imb";
constexpr const char* kLists = "listbox.imb";
constexpr uint8_t kYellowText = 10;
constexpr int16_t kX = 309, kW = 389;

constexpr RecordField kBackdrop[] = {{picture::fillMode, 4, 5}};
constexpr RecordField kFieldWell[] = {{picture::image, 2, 4}, {picture::fillMode, 4, 1}};
// Under the frame, the kit's backdrop tile (image 2 of "pictures.imb"), as under the book: over the map
// alone the window's words could not be read.
// Behind the window: a drafting table, a tile of the screens' backdrops.
constexpr RecordField kBackdropTile[] = {{picture::image, 2, 4}, {picture::fillMode, 4, 1}};
constexpr RecordField kButton[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 1},
                                   {button::marginX, 2, 4}, {button::marginY, 2, 10}};
// The trigger and permanence buttons: the editor sets frame 7 on the chosen one, 6 on the others.
constexpr RecordField kFrameButton[] = {{button::normalImage, 2, 6}, {button::pressedImage, 2, 7},
                                        {button::marginX, 2, 4}, {button::marginY, 2, 5}};
constexpr RecordField kPageList[] = {{list::visibleRows, 4, 7},   {list::rowsLeft, 4, 4},   {list::rowsTop, 4, 4},
                                     {list::rowWidth, 4, 250},    {list::rowHeight, 4, 22}, {list::rowGap, 4, 4},
                                     {list::textJustifyV, 4, 1},  {list::keysEnabled, 4, 1},
                                     {list::scrollBarX, 4, 256}, {list::scrollBarAuto, 4, 1}};
// Effect rows of two lines: name and value above, the slider below.
constexpr RecordField kEffectList[] = {{list::visibleRows, 4, 7},  {list::rowsLeft, 4, 2},   {list::rowsTop, 4, 2},
                                       {list::rowWidth, 4, 365},   {list::rowHeight, 4, 40}, {list::rowGap, 4, 2},
                                       {list::scrollBarX, 4, 369}, {list::textJustifyV, 4, 0}};
// Texts end inside the record's 5000 bytes with their zero.
constexpr RecordField kLongField[] = {{text::editable, 4, 1}, {text::keepText, 4, 1}, {text::maxLength, 4, 4999}};
constexpr RecordField kNumberField[] = {{text::editable, 4, 1}, {text::keepText, 4, 1}, {text::maxLength, 4, 6}};
constexpr RecordField kCheck[] = {{check::boxOffsetY, 4, 1}, {check::untickedImage, 4, 0}, {check::tickedImage, 4, 1},
                                  {check::labelX, 4, 24},    {check::labelWidth, 4, 340},  {check::labelHeight, 4, 20}};
template <int Group, int LabelWidth = 340>
constexpr RecordField kRadio[] = {{check::boxOffsetY, 4, 1},   {check::untickedImage, 4, 0},
                                  {check::tickedImage, 4, 1},  {check::labelX, 4, 24},
                                  {check::labelWidth, 4, LabelWidth}, {check::labelHeight, 4, 20},
                                  {check::radioGroup, 4, Group}};

struct Builder {
    std::vector<CatalogControl> c;
    void label(uint16_t id, uint16_t group, int16_t x, int16_t y, int16_t w, const char* words) {
        c.push_back({kTextControl, id, 1, group, x, y, w, 18, 0, {}, {}, nullptr, words});
    }
    // A field stands in a dark well a little larger than itself: the place to click and type, on which
    // its white words read.
    void field(uint16_t id, uint16_t group, int16_t x, int16_t y, int16_t w, int16_t h,
               std::span<const RecordField> f = kLongField) {
        c.push_back({kPictureControl, 0, 1, group, int16_t(x - 2), int16_t(y - 2), int16_t(w + 4), int16_t(h + 4),
                     kOptNoPress, {}, {}, "scenebg.imb", nullptr, kFieldWell});
        c.push_back({kTextControl, id, 1, group, x, y, w, h, 0, {}, {}, nullptr, " ", f});
    }
    void check(uint16_t id, uint16_t group, int16_t x, int16_t y, const char* words,
               std::span<const RecordField> f = kCheck, int16_t w = 364) {
        c.push_back({kCheckBoxControl, id, 1, group, x, y, w, 22, 0, {}, {}, kSwitches, words, f});
    }
    void frameButton(uint16_t id, uint16_t group, int16_t x, int16_t y, const char* caption) {
        c.push_back({kButtonControl, id, 1, group, x, y, 0, 0, kOptNoPixelHitTest, {}, {}, kSwitches, caption,
                     kFrameButton});
    }
};

std::vector<CatalogControl> eventEditorControls() {
    Builder b;
    b.c.push_back({kPictureControl,
                   0,
                   -1,
                   0,
                   0,
                   0,
                   720,
                   510,
                   kOptNoPress,
                   {},
                   {},
                   "scenebg.imb",
                   nullptr,
                   kBackdropTile});
    b.c.push_back({kPictureControl, 0, -1, 0, 0, 0, 720, 510, kOptNoPress, {}, {}, nullptr, nullptr, kBackdrop});
    b.c.push_back({kListBoxControl, kEvPageList, 0, 0, 20, 44, 270, 405, 0, {}, {}, kLists, nullptr, kPageList, kYellowText});
    b.c.push_back({kButtonControl, kEvOk, 1, 0, 400, 460, 0, 0, kOptNoPixelHitTest, {}, {}, kButtons, "OK", kButton});
    b.c.push_back({kButtonControl, kEvCancel, 1, 0, 560, 460, 0, 0, kOptNoPixelHitTest, {}, {}, kButtons, "CANCEL", kButton});

    // Page 0: the condition, the scopes and their options.
    constexpr uint16_t g0 = kEvConditionGroup;
    b.label(0, g0, kX, 44, kW, "CONDITION");
    b.field(kEvCondition, g0, kX, 64, kW, 84);
    b.check(kEvOption, g0, kX, 154, " ");
    b.check(kEvCompanyScope, g0, kX, 180, "FOR EACH COMPANY");
    b.check(kEvCompanySwitch, g0, kX + 20, 202, "ONLY THE LOCAL COMPANY");
    b.check(kEvCompanyOptionA, g0, kX + 20, 224, "COMPUTER COMPANIES");
    b.check(kEvCompanyOptionB, g0, kX + 20, 246, "HUMAN COMPANIES");
    b.check(kEvPlayerScope, g0, kX, 272, "FOR EACH CHAIRMAN");
    b.check(kEvPlayerSwitch, g0, kX + 20, 294, "ONLY THE LOCAL CHAIRMAN");
    b.check(kEvPlayerOptionA, g0, kX + 20, 316, "COMPUTER CHAIRMEN");
    b.check(kEvPlayerOptionB, g0, kX + 20, 338, "HUMAN CHAIRMEN");
    b.check(kEvTerritoryScope, g0, kX, 364, "FOR EACH TERRITORY");
    b.label(kEvTerritoryCountLabel, g0, kX + 20, 388, 150, "ONLY TERRITORY");
    b.field(kEvTerritoryCount, g0, kX + 175, 386, 50, 20, kNumberField);
    b.label(kEvTerritoryCountNote, g0, kX + 235, 388, 150, "(EMPTY: ALL)");
    b.check(kEvGameTypeFirst, g0, kX, 414, "ANY GAME", (kRadio<1, 96>), 120);
    b.check(kEvGameTypeFirst + 1, g0, kX + 130, 414, "ONE SEAT", (kRadio<1, 96>), 120);
    b.check(kEvGameTypeFirst + 2, g0, kX + 260, 414, "NETWORK", (kRadio<1, 96>), 120);

    // Page 1: the message mode and the messages of each mode.
    b.check(kEvModeFirst, kEvMessageGroup, kX, 44, "TIMED MESSAGE", kRadio<2>);
    b.check(kEvModeFirst + 1, kEvMessageGroup, kX, 66, "NEWSPAPER", kRadio<2>);
    b.check(kEvModeFirst + 2, kEvMessageGroup, kX, 88, "CHOICE OF TWO", kRadio<2>);
    b.label(0, kEvModeZeroGroup, kX, 120, kW, "MESSAGE");
    b.field(kEvModeZeroMessage, kEvModeZeroGroup, kX, 140, kW, 150);
    b.label(0, kEvModeOneGroup, kX, 120, kW, "HEADLINE");
    b.field(kEvModeOneFirst, kEvModeOneGroup, kX, 140, kW, 40);
    b.label(0, kEvModeOneGroup, kX, 190, kW, "ARTICLE");
    b.field(kEvModeOneSecond, kEvModeOneGroup, kX, 210, kW, 150);
    b.label(0, kEvModeTwoGroup, kX, 120, kW, "QUESTION");
    b.field(kEvModeTwoFirst, kEvModeTwoGroup, kX, 140, kW, 100);
    b.label(0, kEvModeTwoGroup, kX, 250, kW, "FIRST ANSWER");
    b.field(kEvModeTwoSecond, kEvModeTwoGroup, kX, 270, kW, 60);
    b.label(0, kEvModeTwoGroup, kX, 340, kW, "SECOND ANSWER");
    b.field(kEvModeTwoThird, kEvModeTwoGroup, kX, 360, kW, 60);

    // Page 2: when the event is tested.
    static const char* const kinds[kEvTriggerKinds] = {"YEAR END, LAST", "YEAR END", "MONTH START", "MONTH END",
                                                       "MONTH END, FIRST", "NEW COMPANY", "GAME START",
                                                       "YEAR-END TEXT"};
    b.label(0, kEvTriggerGroup, kX, 44, kW, "TESTED AT");
    for (int k = 0; k < kEvTriggerKinds; ++k)
        b.frameButton(uint16_t(kEvTriggerFirst + k), kEvTriggerGroup, int16_t(kX + (k % 2) * 195),
                      int16_t(70 + (k / 2) * 34), kinds[k]);

    // Pages 3 to 5: one effect set, its permanence and duration, the list of effects.
    constexpr uint16_t g3 = kEvEffectGroup;
    b.label(kEvEffectCount, g3, kX, 44, kW, " ");
    b.frameButton(kEvPermanentOn, g3, kX, 66, "PERMANENT");
    b.frameButton(kEvPermanentOff, g3, kX + 195, 66, "FOR A TIME");
    b.label(0, kEvDurationGroup, kX, 100, 60, "LASTS");
    b.field(kEvYears, kEvDurationGroup, kX + 60, 98, 50, 20, kNumberField);
    b.label(0, kEvDurationGroup, kX + 115, 100, 70, "YEARS");
    b.field(kEvMonths, kEvDurationGroup, kX + 190, 98, 50, 20, kNumberField);
    b.label(0, kEvDurationGroup, kX + 245, 100, 80, "MONTHS");
    b.c.push_back({kListBoxControl, kEvEffectList, 1, g3, kX, 124, kW, 296, 0, {}, {}, kLists, nullptr, kEffectList});
    b.c.push_back({kButtonControl, kEvClearEffects, 1, g3, kX, 424, 0, 0, kOptNoPixelHitTest, {}, {}, kButtons,
                   "CLEAR", kButton});

    // Page 6: the fourth message.
    b.label(0, kEvMessageFourGroup, kX, 44, kW, "NAME IN THE LIST");
    b.field(kEvMessageFour, kEvMessageFourGroup, kX, 64, kW, 150);
    return b.c;
}

} // namespace

std::span<const CatalogLayout> eventEditorCatalog() {
    static const std::vector<CatalogControl> controls = eventEditorControls();
    static const CatalogLayout layouts[] = {{kEventEditorLayout, 720, 510, 0, 0, 720, 510, 0, 0, controls}};
    return layouts;
}
// clang-format on
