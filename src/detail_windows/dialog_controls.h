// The controls the detail windows' dialogs add into a message box's reserved area (and the editor's
// windows into their pages): captions, edit fields, pictures, image buttons, horizontal sliders, check
// boxes and lists, each on layer 1.
#pragma once
#include <cstdint>

class Window;
class ListBoxControl;
class ScrollBarControl;
class TextControl;

// Text colours: dark ink for a message box's pale paper, the toolkit's white for a dark page.
constexpr uint8_t kPaperInk = 3, kDarkPageInk = 0;

void addDialogText(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                   const char* text, uint8_t ink = kPaperInk);
// An editable one-line (or, higher, wrapped) field of at most maxLength characters.
TextControl* addDialogField(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                            const char* text, uint32_t maxLength, uint8_t ink = kPaperInk);
void addDialogPicture(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                      const char* set, int16_t image);
// The box a field on a dark page stands in: the page darkened inside a thin frame, drawn before the
// field so a player sees where to click and how much the field takes.
void addDialogFieldBox(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height);
void addDialogButton(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                     const char* set, int16_t normal, int16_t pressed);
// A horizontal slider of "horsb_2.imb" with one position per step, at position 0.
ScrollBarControl* addDialogSlider(Window* w, uint16_t id, int32_t x, int32_t y, int32_t positions);
// A check box of "checkbox.imb", 18 high, its label right of the box; radioGroup 0 for none.
void addDialogCheckBox(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, const char* label,
                       bool ticked, uint32_t radioGroup = 0, uint8_t ink = kPaperInk);
// A list of "listbox.imb" (or the set given, whose scroll bar fits its height) with as many rows of rowHeight
// (and a gap of 2) as fit, its scroll bar shown when needed.
ListBoxControl* addDialogList(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                              int32_t rowHeight, const char* set = "listbox.imb");
