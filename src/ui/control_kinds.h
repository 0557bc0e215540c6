// What the control kinds share: installing their factories, reading their fixed records, drawing an
// image of their image set, the developer outline and their sounds.
#pragma once
#include "ui/control.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ImageRecord;

// Fills g_controlFactories with the kinds built so far.
void installControlKinds();

// Sound-table rows the kinds play.
enum : int { kSoundButtonDown = 1, kSoundButtonUp = 2, kSoundScroll = 3, kSoundListSelect = 4 };

// Little-endian fields of a kind's fixed record; bytes past its end read as 0.
struct RecordReader {
    const std::vector<uint8_t>& bytes;
    uint32_t u32(size_t at) const;
    int32_t i32(size_t at) const { return int32_t(u32(at)); }
    uint16_t u16(size_t at) const;
    int16_t i16(size_t at) const { return int16_t(u16(at)); }
    uint8_t u8(size_t at) const { return at < bytes.size() ? bytes[at] : 0; }
};

// A size or offset from a layout kept within what a screen can use.
inline int32_t clampGeometry(int32_t v) {
    return v < -0x7FFF ? -0x7FFF : v > 0x7FFF ? 0x7FFF : v;
}

// Image n of the control's image set, null when the set is missing or lacks it.
ImageRecord* controlImage(const Control* control, int32_t n);
// Draws image n at (x, y) on the back buffer within the clip in force.
void drawControlImage(const Control* control, int32_t n, int32_t x, int32_t y, uint32_t paletteSlot,
                      uint32_t mode, uint32_t tint);
bool imageHasPalette(const ImageRecord* image, uint32_t slot);
// The common record's tint made native; kNoTint stays.
uint32_t controlTint(const Control* control);
// The developer outline: a frame on the rectangle when the outline mask has the control's kind.
void drawDeveloperOutline(const Control* control, int32_t x, int32_t y, int32_t w, int32_t h);
// A mark-up text in a box, clipped to the draw rectangle when clipping is in force.
void drawControlText(const Control* control, const char* text, int32_t x, int32_t y, int32_t w, int32_t h,
                     int32_t colour, int32_t hJustify, int32_t vJustify, bool clip, int32_t style);
// Plays a row of the sound table at the volume; the observer (tests) hears every such sound even with
// the sound device off.
void playControlSound(int row, int volume);
using ControlSoundObserver = void (*)(int row, int volume);
extern ControlSoundObserver g_controlSoundObserver;
// Moves the control's text or label into an owned copy; null becomes none.
void assignOptionalText(std::optional<std::string>& to, const char* text);
