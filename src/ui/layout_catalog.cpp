/*
 * Holds the toolkit's two layouts, a small test dialog and the control gallery, as constant
 * tables, and turns such tables into window layouts. toolkitCatalog hands the tables out, and
 * catalogWinLayout builds a WinLayout from one of them, writing each control's listed fields into
 * a zeroed record. openGallery works from the other end: it has a window load the gallery by name,
 * then fills its lists through events and starts screen updates. Control ids tie the parts
 * together, so the tables, the header's gallery ids and the help-line ids must agree.
 */
#include "ui/layout_catalog.h"

#include "ui/control_commands.h"
#include "ui/control_record.h"
#include "ui/screen_update.h"
#include "ui/win_fields.h"
#include "ui/window.h"
#include "ui/window_manager.h"

#include <string>

// The layout tables keep one control to a line, laid out by hand.
// clang-format off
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

using record_field::u16;
using record_field::u32;
using record_field::u8;

// Each entry gives an offset, a width and a value for the control's own record. Fields not listed
// stay 0, because catalogWinLayout zeroes the record first; that holds for all these tables.
constexpr RecordField kPlainButton[] = {u16(button::normalImage, 0), u16(button::pressedImage, 1),
                                        u16(button::hotKeys, 'P'), u16(button::marginX, 4),
                                        u16(button::marginY, 10)};
// isToggle is written one byte wide. The width chosen must match the field, since a wider write
// would also overwrite the bytes after it.
constexpr RecordField kToggleButton[] = {u16(button::normalImage, 0), u16(button::pressedImage, 1),
                                         u16(button::marginX, 4), u16(button::marginY, 10),
                                         u8(button::isToggle, 1)};
constexpr RecordField kEditField[] = {u32(text::editable, 1), u32(text::keepText, 1),
                                      u32(text::maxLength, 30)};
// The five picture tables that set fillMode cover the values 1 to 5, so the gallery shows each of
// them; the plain and the animated picture leave it at 0.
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
// The label starts at 22 and is 160 wide, so it ends at 182, inside the gallery's 200-wide check
// boxes; its height of 20 equals theirs.
constexpr RecordField kCheck[] = {u32(check::boxOffsetY, 2),   u32(check::untickedImage, 0),
                                  u32(check::tickedImage, 1),  u32(check::labelX, 22),
                                  u32(check::labelWidth, 160), u32(check::labelHeight, 20)};
// Gallery controls 6 to 8 share radio group 1. This table, used by control 6 alone, is the one
// that starts ticked; otherwise it equals kRadio, so a change to the layout of one belongs in
// both.
constexpr RecordField kRadioTicked[] = {u32(check::boxOffsetY, 2),   u32(check::untickedImage, 0),
                                        u32(check::tickedImage, 1),  u32(check::labelX, 22),
                                        u32(check::labelWidth, 160), u32(check::labelHeight, 20),
                                        u32(check::radioGroup, 1),   u32(check::ticked, 1)};
constexpr RecordField kRadio[] = {u32(check::boxOffsetY, 2),   u32(check::untickedImage, 0),
                                  u32(check::tickedImage, 1),  u32(check::labelX, 22),
                                  u32(check::labelWidth, 160), u32(check::labelHeight, 20),
                                  u32(check::radioGroup, 1)};
constexpr RecordField kScrollBar[] = {u32(scroll::range, 10), u32(scroll::page, 4)};
// Six rows of 16 with five gaps of 4 take 116, and with the top offset of 4 they end at 120,
// inside the control's height of 132. Across, rows end at 4 + 150 = 154, short of the scroll bar
// at 160. fillGallery adds twelve rows, twice what is visible.
constexpr RecordField kList[] = {u32(list::visibleRows, 6),  u32(list::rowsLeft, 4),
                                 u32(list::rowsTop, 4),      u32(list::rowWidth, 150),
                                 u32(list::rowHeight, 16),   u32(list::rowGap, 4),
                                 u32(list::scrollBarX, 160), u32(list::textJustifyV, 1),
                                 u32(list::keysEnabled, 1),  u32(list::scrollBarAuto, 1)};
// Four visible rows of 16 take 64, more than the closed control's height of 20, which is why the
// gallery puts this list on a higher layer. fillGallery adds six rows, two more than are visible.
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

// The number before each control table is the id of the help-line control and must name a text
// control in that table: 5 in the test dialog, 20 in the gallery.
constexpr CatalogLayout kToolkitCatalog[] = {
    {"KITTEST.WIN", 240, 120, 0, 0, 240, 120, 1, 5, kKitTestControls},
    {kGalleryLayoutName, 1024, 768, 0, 0, 1024, 768, 0, 20, kGalleryControls},
};

} // namespace

// The span points at constant static data, so it stays valid for the whole run and the caller
// frees nothing.
std::span<const CatalogLayout> toolkitCatalog() {
    return kToolkitCatalog;
}

// The window must already hold the gallery layout, because rows are sent to controls by id. The
// list's rows carry the values 1 to 12, the drop-down's all carry 0.
void fillGallery(Window& window) {
    for (int i = 1; i <= 12; ++i) {
        // The string lives for one pass of the loop, so the pointer in the event is good only
        // until sendEvent returns. The colour names below are literals and have no such limit.
        const std::string row = "ROW " + std::to_string(i);
        window.sendEvent(CMD_ADD_ROW, kGalleryList, reinterpret_cast<uintptr_t>(row.c_str()), uintptr_t(i));
    }
    for (const char* colour : {"RED", "GREEN", "BLUE", "YELLOW", "WHITE", "BLACK"})
        window.sendEvent(CMD_ADD_ROW, kGalleryDropDown, reinterpret_cast<uintptr_t>(colour), 0);
}

// A failed load returns before the window stack or the refresh hold is touched. The rows go in
// before the hold is released, so the first full update already has them to draw.
bool openGallery(Window& window) {
    if (!window.loadLayout(0, 0, kGalleryLayoutName)) return false;
    addWindowToStack(&window, 1, true, 0);
    fillGallery(window);
    g_refreshSuspended = 0; // held since the toolkit started: nothing would reach the screen
    updateScreen(true, true);
    return true;
}

// The caption and help numbers of a control are not carried over, but its text block is. Width and
// height each go into two header fields, which get the same value.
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
        // commonRecord comes first because it sets the whole common part; the assignments after it
        // then replace single fields with the table's values.
        e.common = commonRecord(k.typeBit, k.id, k.layer, k.x, k.y, k.width, k.height);
        e.common.group = k.group;
        e.common.options = k.options;
        e.common.style = k.style;
        e.common.hJustify = k.hJustify;
        e.common.vJustify = k.vJustify;
        // The record must have its full size before the fields are written, because the loop below
        // uses that size as its bound.
        e.record.assign(controlRecordSize(k.typeBit), 0);
        // Writes each value lowest byte first: 300 in four bytes is 0x12C and becomes 2C 01 00 00.
        // The cast to unsigned makes a negative value shift as its two's complement bits. Bytes
        // that would fall past the record's end are dropped without notice, and a later field at
        // the same offset overwrites an earlier one.
        for (const RecordField& f : k.fields)
            for (uint8_t i = 0; i < f.size && f.at + i < e.record.size(); ++i)
                e.record[f.at + i] = uint8_t(uint32_t(f.value) >> (8 * i));
        // A null image set or text leaves the entry's default in place.
        if (k.imageSet) e.imageSetName = k.imageSet;
        if (k.text) e.trailingText = k.text;
        // Controls keep the order of the table. The entry can be moved from, as each pass makes a
        // new one.
        l.controls.push_back(std::move(e));
    }
    return l;
}
// clang-format on
