/*
 * Builds the small set of controls that dialogs add to a window, so callers give only position,
 * content and a few choices. Each helper fills a control record on the stack, lets the shared
 * placement step set the common fields, creates the control from it and adds it to the window. The
 * helpers that return their control do so for callers that go on to set a callback or read it.
 */
#include "detail_windows/dialog_controls.h"

#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/list_box.h"
#include "ui/picture.h"
#include "ui/scroll_bar.h"
#include "ui/text_control.h"
#include "ui/window.h"

namespace {

// Coordinates and sizes are narrowed to 16 bits without a check, so callers must stay within that
// range.
void place(ControlRecord& r, uint16_t id, uint16_t typeBit, int32_t x, int32_t y, int32_t width,
           int32_t height) {
    r.id = id;
    r.typeBit = typeBit;
    r.layer = 1;
    r.x = int16_t(x), r.y = int16_t(y);
    r.width = int16_t(width), r.height = int16_t(height);
}

} // namespace

void addDialogText(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                   const char* text, uint8_t ink) {
    TextRecord t;
    place(t.common, id, kTextControl, x, y, width, height);
    t.common.style = ink;
    // Null and empty text both become a single space, so the record is given a non-empty string
    // either way.
    t.text = text && *text ? text : " ";
    w->addControl(new TextControl(&t));
}

TextControl* addDialogField(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                            const char* text, uint32_t maxLength, uint8_t ink) {
    TextRecord t;
    place(t.common, id, kTextControl, x, y, width, height);
    t.common.style = ink;
    t.editable = 1, t.keepText = 1, t.maxLength = maxLength;
    t.text = text && *text ? text : " ";
    auto* field = new TextControl(&t);
    w->addControl(field);
    if (!text || !*text) field->text.clear();
    return field;
}

void addDialogPicture(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                      const char* set, int16_t image) {
    PictureRecord p;
    place(p.common, id, kPictureControl, x, y, width, height);
    // A picture is decoration and is set not to take presses.
    p.common.options = kOptNoPress;
    p.common.imageSetName = set;
    p.image = image;
    w->addControl(new PictureControl(&p));
}

void addDialogFieldBox(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height) {
    PictureRecord p;
    place(p.common, id, kPictureControl, x, y, width, height);
    p.common.options = kOptNoPress;
    p.fillMode = 5; // shaded inside a frame
    w->addControl(new PictureControl(&p));
}

void addDialogButton(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                     const char* set, int16_t normal, int16_t pressed) {
    ButtonRecord b;
    place(b.common, id, kButtonControl, x, y, width, height);
    b.common.options = kOptNoPixelHitTest;
    b.common.imageSetName = set;
    b.normalImage = normal, b.pressedImage = pressed;
    b.caption = " ";
    w->addControl(new ButtonControl(&b));
}

ScrollBarControl* addDialogSlider(Window* w, uint16_t id, int32_t x, int32_t y, int32_t positions) {
    ScrollBarRecord s;
    // Width and height are passed as 0; the record states no size of its own for the bar.
    place(s.common, id, kScrollBarControl, x, y, 0, 0);
    s.common.imageSetName = "horsb_2.imb";
    // Page 0: a click in the trough puts the thumb there; page 1 would move it by nothing.
    s.range = positions, s.page = 0, s.horizontal = 1, s.insetX = 4, s.insetY = 6;
    auto* bar = new ScrollBarControl(&s);
    w->addControl(bar);
    return bar;
}

void addDialogCheckBox(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, const char* label,
                       bool ticked, uint32_t radioGroup, uint8_t ink) {
    CheckBoxRecord c;
    place(c.common, id, kCheckBoxControl, x, y, width, 18);
    c.common.style = ink;
    c.common.hJustify = 2; // the label starts beside its box, not centred away from it
    c.common.imageSetName = "checkbox.imb";
    c.boxOffsetY = 1;
    c.untickedImage = 0, c.tickedImage = 1;
    c.label = label;
    // The label starts 22 pixels in, past the box, and loses the same amount of width: a width of
    // 160 leaves it 138.
    c.labelX = 22, c.labelWidth = width - 22, c.labelHeight = 18;
    c.radioGroup = radioGroup;
    c.ticked = ticked ? 1 : 0;
    w->addControl(new CheckBoxControl(&c));
}

ListBoxControl* addDialogList(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                              int32_t rowHeight, const char* set) {
    ListBoxRecord l;
    place(l.common, id, kListBoxControl, x, y, width, height);
    l.common.imageSetName = set;
    l.common.style = 10;
    // Each row takes its height plus the gap of 2, and a part row is dropped: height 190 with rows
    // of 19 gives 190 / 21 = 9.
    l.visibleRows = height / (rowHeight + 2);
    l.rowsLeft = l.rowsTop = 2;
    // For width 340 the rows are 316 wide and span 2 to 318; the scroll bar starts at 320, which
    // leaves 2 pixels between them and 20 for the bar.
    l.rowWidth = width - 24, l.rowHeight = rowHeight, l.rowGap = 2;
    l.scrollBarX = width - 20;
    l.textJustifyV = 1, l.keysEnabled = 1, l.scrollBarAuto = 1;
    auto* list = new ListBoxControl(&l);
    w->addControl(list);
    return list;
}
