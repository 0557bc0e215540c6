// The sprite blitters: one piece of an image onto a bitmap. Written once over the target's pixel
// type (uint16_t native colours or uint8_t palette indices); the run-coded and plain families
// each cover every shrink level and the screen-door twins.
#pragma once
#include "engine/bitmap.h"
#include "engine/draw_clip.h"

struct ConvertedPiece;

#include <cstdint>

struct BlitJob {
    Bitmap* target;
    const Bitmap* piece; // checked when loaded: runs stay inside the piece and its data
    int64_t x, y;        // the piece's placed top-left corner on the target
    uint32_t shift;      // draw level minus the piece's own level
    ClipBox clip;        // inside the target
    const void* colors;  // 256 entries of the target's pixel type; null draws no indexed pixels
    uint32_t tint;       // native colour of blend runs; kNoTint = none
    bool screenDoor;
    ConvertedPiece* converted = nullptr; // the piece's cache of converted pixels, if it keeps one
};

// Chooses the blitter by target depth, piece kind and shift.
void blitPiece(const BlitJob& job);
