// The controls the detail windows' dialogs add into a message box's reserved area: captions, edit
// fields, pictures, image buttons and horizontal sliders, each on layer 1 of the box.
#pragma once
#include <cstdint>

class Window;
class ScrollBarControl;
class TextControl;

void addDialogText(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height, const char* text);
// An editable one-line (or, higher, wrapped) field of at most maxLength characters.
TextControl* addDialogField(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                            const char* text, uint32_t maxLength);
void addDialogPicture(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height, const char* set,
                      int16_t image);
void addDialogButton(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height, const char* set,
                     int16_t normal, int16_t pressed);
// A horizontal slider of "horsb_2.imb" with one position per step, at position 0.
ScrollBarControl* addDialogSlider(Window* w, uint16_t id, int32_t x, int32_t y, int32_t positions);
