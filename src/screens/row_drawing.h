// Drawing the rows of the screens' lists: texts in the message font, pictures of a named image set
// clipped to the row, and amounts of money.
#pragma once
#include <cstdint>
#include <string>

#include "engine/image_set.h"

struct Font;

// Holds the message font while a row is drawn; text() draws left-justified mark-up clipped to the
// rectangle (cx, cy, cw, ch), in the light ink of the dark screens unless another is given.
struct Drawing {
    Font* font = nullptr;
    int32_t ink = 0;
    Drawing();
    explicit Drawing(int32_t inkIndex);
    // In the given font instead of the message font.
    Drawing(int32_t inkIndex, int fontNumber);
    ~Drawing();
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    void text(const std::string& s, int32_t x, int32_t y, int32_t w, int32_t h, int32_t cx, int32_t cy,
              int32_t cw, int32_t ch, int32_t justification = 2) const;
};

// Image n of the set at (x, y), clipped to the rectangle; nothing when the set or image is missing.
void drawSetImage(const char* set, int32_t n, int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t cw,
                  int32_t ch, uint32_t tint = kNoTint);
// The width of image n of the set; 0 when missing.
int32_t setImageWidth(const char* set, int32_t n);
// The number of images in the set; 0 when missing.
int32_t setImageCount(const char* set);
std::string money(double value);
