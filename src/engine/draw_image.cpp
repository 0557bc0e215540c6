// drawImage: picks each layer's frame and piece and hands it to the blitters.
#include "engine/blit.h"
#include "engine/image_set.h"
#include "engine/palette.h"

int32_t g_hitTestDepth = 0;
const void* g_shadeTables[4] = {};

void drawImage(const ImageRecord* image, Bitmap* bitmap, int32_t x, int32_t y, bool useClip, int32_t clipLeft,
               int32_t clipTop, int32_t clipRight, int32_t clipBottom, uint32_t paletteSlot, uint32_t level,
               uint32_t mode, uint32_t tint) {
    if (!image || level >= kLevels) return;
    // Without a given clip or g_drawRect nothing is clipped, so a huge box stands for "none".
    ClipBox clip{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    if (useClip) clip = {clipLeft, clipTop, clipRight, clipBottom};
    if (g_clipToDrawRect) clip = intersect(clip, boxOf(g_drawRect));
    if (clip.empty()) return;
    // The target always bounds what is written.
    ClipBox blitClip = intersect(clip, boxOf(*bitmap));
    bool screenDoor = (mode & 4) && g_hitTestDepth == 0;
    const uint32_t base = level * 2;

    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t layer = 0; layer < 2; ++layer) {
            if (!(mode & (1u << layer)) || !(image->layers & (1u << layer))) continue;
            if (layer == 1 && (mode & 3) == 3 && image->frameIndex[base + 1] == image->frameIndex[base])
                continue;
            const ImageFrame* frame = frameOf(image, level, layer);
            if (!frame || frame->pieces.empty()) continue;
            const Bitmap* piece;
            if (pass == 0) {
                if (g_animationOnlyMode) continue;
                piece = &frame->pieces[0];
            } else {
                if (frame->pieces.size() < 2 || frame->steps < 2) continue;
                uint8_t n = frame->order[g_animationTick % frame->steps];
                if (g_animationOnlyMode && n == frame->order[g_lastAnimationTick % frame->steps]) continue;
                piece = &frame->pieces[n];
            }
            // A piece made for a finer level than the one drawn cannot be enlarged.
            if (piece->level > level) continue;
            uint32_t s = level - piece->level;
            int64_t px = int64_t(x) + (int64_t(piece->x) >> s), py = int64_t(y) + (int64_t(piece->y) >> s);
            if (g_boundsOnlyMode) {
                if (piece->width && piece->height)
                    growDrawRect(int32_t(px), int32_t(py), int32_t(px + ((int64_t(piece->width) - 1) >> s)),
                                 int32_t(py + ((int64_t(piece->height) - 1) >> s)));
                continue;
            }
            const void* colors = nullptr;
            if (PaletteSet* set = image->paletteSet) {
                colors = Palette::colors(*set, paletteSlot);
                // Colours converted for the other depth would be read with the wrong width.
                if (set->convertedPalettized != bitmap->isEightBit()) colors = nullptr;
            }
            size_t index = size_t(piece - frame->pieces.data());
            if (frame->converted.size() != frame->pieces.size())
                frame->converted.resize(frame->pieces.size());
            blitPiece(
                {bitmap, piece, px, py, s, blitClip, colors, tint, screenDoor, &frame->converted[index]});
        }
    }
}
