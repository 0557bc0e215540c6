#pragma once
// The body lines of the information pop-ups and the car-type pop-up, built alike so a label and its
// value read the same in every box; and the controls their builders add to the box.
#include "ui/picture.h"

#include <cstdint>
#include <string>

class Window;

namespace popup_text {
std::string capitalised(std::string s);
// A figure with no decimals, grouped as the game prints numbers.
std::string whole(double v);
// A label as the line forms want it: their colon follows, so the text's own is left out.
std::string label(std::string s);
// A label on the left and its value on the right; the label's own colon is left out, the line's added.
std::string pair(const std::string& label, const std::string& value);

// A picture control over the content area, painted by the pop-up's drawer.
PictureControl* addContent(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                           PicturePaintFn paint);
// One image of a set, at its own size (a frame, a backing, the object's picture).
void addPicture(Window* w, int32_t x, int32_t y, const char* set, int32_t image);
} // namespace popup_text
