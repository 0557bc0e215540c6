#include "engine/blit.h"

#include "engine/color.h"
#include "engine/image_set.h"

#include <algorithm>
#include <cstring>

namespace {

// What differs between the two target depths: how a pixel turns into 5-bit channels and back.
template <class P> struct PixelOps;
template <> struct PixelOps<uint16_t> {
    static void unpack(uint32_t p, uint32_t* r, uint32_t* g, uint32_t* b) { unpackColor(p, r, g, b); }
    static uint16_t pack(uint32_t r, uint32_t g, uint32_t b) { return uint16_t(packColor(r, g, b)); }
};
template <> struct PixelOps<uint8_t> {
    static void unpack(uint32_t p, uint32_t* r, uint32_t* g, uint32_t* b) {
        const uint8_t* e = g_gamePalette + (p & 0xFF) * 3;
        *r = e[0] >> 3, *g = e[1] >> 3, *b = e[2] >> 3;
    }
    static uint8_t pack(uint32_t r, uint32_t g, uint32_t b) {
        return g_rgbto8[(r & 31) << 10 | (g & 31) << 5 | (b & 31)];
    }
};

// Blends toward the tint: weight 0 is the tint itself, otherwise (tint x a + old x (255 - a)) >> 8.
template <class P> struct Tint {
    bool on;
    P colour;
    uint32_t r = 0, g = 0, b = 0;
    explicit Tint(uint32_t tint) : on(tint != kNoTint), colour(P(tint)) {
        if (on) PixelOps<P>::unpack(tint, &r, &g, &b);
    }
    P blend(P old, uint32_t a) const {
        if (a == 0) return colour;
        uint32_t orr, og, ob;
        PixelOps<P>::unpack(old, &orr, &og, &ob);
        return PixelOps<P>::pack((r * a + orr * (255 - a)) >> 8, (g * a + og * (255 - a)) >> 8,
                                 (b * a + ob * (255 - a)) >> 8);
    }
};

// Indices through the colour table: the hot loop of literal runs and plain pieces. (Wider
// word-at-a-time variants measured no faster: the table load per pixel is the cost.)
template <class P>
inline void convertSpan(P* __restrict out, const uint8_t* __restrict in, const P* __restrict colors,
                        int64_t n) {
    for (int64_t i = 0; i < n; ++i)
        out[i] = colors[in[i]];
}

struct RowStart {
    size_t len, prefix;
};
inline bool readPrefix(const uint8_t* p, RowStart* row) {
    if ((p[0] & 0xC0) == 0xC0) return false;
    if (p[0] & 0x80) {
        row->len = size_t(p[0] & 0x3F) << 8 | p[1];
        row->prefix = 2;
    } else {
        row->len = p[0];
        row->prefix = 1;
    }
    return true;
}

// Literal runs are short (under 128 pixels): fixed 16-byte moves, the last one overlapping,
// beat a library call per run.
inline void copyRun(void* out, const void* in, size_t bytes) {
    auto* d = static_cast<uint8_t*>(out);
    auto* s = static_cast<const uint8_t*>(in);
    if (bytes >= 16) {
        for (size_t i = 0; i + 16 < bytes; i += 16)
            std::memcpy(d + i, s + i, 16);
        std::memcpy(d + bytes - 16, s + bytes - 16, 16);
    } else if (bytes >= 8) {
        std::memcpy(d, s, 8);
        std::memcpy(d + bytes - 8, s + bytes - 8, 8);
    } else {
        for (size_t i = 0; i < bytes; ++i)
            d[i] = s[i];
    }
}

// Below this many pixels comparing the colour table costs about what converting saves.
constexpr size_t kMinConvertedArea = 256;

// The piece's data converted through this job's colour table, or null while there is none. The
// table is compared by content, so a palette edited in place or a new pixel format is seen.
template <class P> const P* convertedPixels(const BlitJob& job) {
    ConvertedPiece* c = job.converted;
    const Bitmap& piece = *job.piece;
    if (!c || !job.colors || size_t(piece.width) * piece.height < kMinConvertedArea) return nullptr;
    const auto* table = static_cast<const uint8_t*>(job.colors);
    const size_t tableBytes = 256 * sizeof(P);
    if (c->source != piece.pixels || c->depth != sizeof(P) || c->table.size() != tableBytes ||
        std::memcmp(c->table.data(), table, tableBytes) != 0) {
        c->source = piece.pixels, c->depth = sizeof(P);
        c->table.assign(table, table + tableBytes);
        c->pixels.clear();
        return nullptr;
    }
    if (c->pixels.empty()) {
        // The rows' prefixes lead to the end marker the loader puts after the checked data.
        size_t end = 0;
        RowStart row;
        while (readPrefix(piece.pixels + end, &row))
            end += row.len;
        c->pixels.resize((end + 1) * sizeof(P));
        convertSpan(reinterpret_cast<P*>(c->pixels.data()), piece.pixels, static_cast<const P*>(job.colors),
                    int64_t(end));
    }
    return reinterpret_cast<const P*>(c->pixels.data());
}

// How the screen door thins a run: not at all; literal runs only, by absolute target position
// (unshrunk); every run, counted from the placed corner (the shrunk twin).
enum class Door { None, LiteralAbsolute, AllRelative };

// Walks run-coded data and draws every covered pixel. Unshrunk: every row and column; shrunk by
// s: the last row and column of each 2^s group, other rows skipped whole by their prefix. Rows
// outside the clip are skipped the same way; runs are cut to the clip columns.
template <class P> void walkRuns(const BlitJob& job, Door door) {
    const uint8_t* p = job.piece->pixels;
    const uint32_t s = job.shift;
    const int64_t m = (int64_t(1) << s) - 1;
    const ClipBox& clip = job.clip;
    const Tint<P> tint(job.tint);
    const P* colors = static_cast<const P*>(job.colors);
    const P* converted = door == Door::None && s == 0 ? convertedPixels<P>(job) : nullptr;
    // Source columns that land inside the clip.
    const int64_t firstCol = ((clip.left - job.x) << s) | m, lastCol = ((clip.right - job.x) << s) | m;
    for (uint32_t r = 0;; ++r) {
        RowStart row;
        if (!readPrefix(p, &row)) return;
        int64_t ty = job.y + (r >> s);
        if ((int64_t(r) & m) != m || ty < clip.top) {
            p += row.len;
            continue;
        }
        if (ty > clip.bottom) return;
        P* out = pixelRow<P>(*job.target, ty) + job.x; // indexed by target column - job.x
        p += row.prefix;
        int64_t c = 0; // source column
        for (;;) {
            uint8_t code = *p++;
            if (code == 0) break;
            if (code == 0xC0) return;
            if (code > 0xC0) {
                c += code & 0x3F;
                continue;
            }
            int64_t n;
            int kind; // 0 literal, 1 shade, 2 blend
            const P* shade = nullptr;
            const uint8_t* bytes = p;
            if (code < 0x80) {
                n = code, kind = 0;
                p += n;
            } else if (code < 0xA0) {
                n = code & 7, kind = 1;
                if (n == 0) n = *p++;
                shade = static_cast<const P*>(g_shadeTables[(code >> 3) & 3]);
            } else {
                n = code & 0x1F, kind = 2;
                if (n == 0) n = *p++;
                bytes = p;
                p += n;
            }
            bool draws = kind == 0 ? colors != nullptr : kind == 1 ? shade != nullptr : tint.on;
            int64_t lo = std::max(c + (m - (c & m)), firstCol), hi = std::min(c + n - 1, lastCol);
            const uint8_t* v = bytes - c; // indexed by source column
            c += n;
            if (!draws || lo > hi) continue;
            int64_t step = m + 1;
            if (door == Door::LiteralAbsolute && kind == 0) {
                if (((job.x + lo + ty) & 1) == 0) ++lo;
                step = 2;
            } else if (door == Door::AllRelative) {
                if ((((lo >> s) + ty - job.y) & 1) == 0) lo += step;
                step *= 2;
            }
            if (kind == 0 && step == 1 && converted) {
                copyRun(out + lo, converted + (bytes - job.piece->pixels) - (c - n) + lo,
                        size_t(hi - lo + 1) * sizeof(P));
            } else if (kind == 0 && step == 1) {
                for (int64_t col = lo; col <= hi; ++col)
                    out[col] = colors[v[col]];
            } else if (kind == 0) {
                for (int64_t col = lo; col <= hi; col += step)
                    out[col >> s] = colors[v[col]];
            } else if (kind == 1) {
                for (int64_t col = lo; col <= hi; col += step)
                    out[col >> s] = shade[out[col >> s]];
            } else {
                for (int64_t col = lo; col <= hi; col += step)
                    out[col >> s] = tint.blend(out[col >> s], v[col]);
            }
        }
    }
}

// The common case: unshrunk, no screen door and the piece wholly inside the clip, so no run
// needs cutting (the loader has checked that runs stay inside the piece).
template <class P> void walkRunsInside(const BlitJob& job) {
    const uint8_t* p = job.piece->pixels;
    const Tint<P> tint(job.tint);
    const P* colors = static_cast<const P*>(job.colors);
    const P* converted = convertedPixels<P>(job);
    const uint8_t* data = p;
    P* row = pixelRow<P>(*job.target, job.y) + job.x;
    const size_t stride = job.target->width;
    for (;; row += stride) {
        RowStart prefix;
        if (!readPrefix(p, &prefix)) return;
        p += prefix.prefix;
        P* out = row;
        for (;;) {
            uint8_t code = *p++;
            if (code == 0) break;
            if (code < 0x80) {
                if (converted)
                    copyRun(out, converted + (p - data), size_t(code) * sizeof(P));
                else if (colors)
                    convertSpan(out, p, colors, code);
                out += code, p += code;
            } else if (code > 0xC0) {
                out += code & 0x3F;
            } else if (code == 0xC0) {
                return;
            } else if (code < 0xA0) {
                int n = code & 7;
                if (n == 0) n = *p++;
                if (const P* shade = static_cast<const P*>(g_shadeTables[(code >> 3) & 3]))
                    for (int i = 0; i < n; ++i)
                        out[i] = shade[out[i]];
                out += n;
            } else {
                int n = code & 0x1F;
                if (n == 0) n = *p++;
                if (tint.on)
                    for (int i = 0; i < n; ++i)
                        out[i] = tint.blend(out[i], p[i]);
                out += n, p += n;
            }
        }
    }
}

template <class P> void blitRunCoded(const BlitJob& job) {
    const Bitmap& piece = *job.piece;
    bool inside = job.x >= job.clip.left && job.y >= job.clip.top &&
                  job.x + int64_t(piece.width) - 1 <= job.clip.right &&
                  job.y + int64_t(piece.height) - 1 <= job.clip.bottom;
    if (inside && job.shift == 0 && !job.screenDoor)
        walkRunsInside<P>(job);
    else if (!job.screenDoor)
        walkRuns<P>(job, Door::None);
    else
        walkRuns<P>(job, job.shift == 0 ? Door::LiteralAbsolute : Door::AllRelative);
}

template <class P> void blitPlain(const BlitJob& job) {
    const Bitmap& piece = *job.piece;
    const P* colors = static_cast<const P*>(job.colors);
    if (!colors || piece.width == 0 || piece.height == 0) return;
    const uint32_t s = job.shift;
    int64_t w = ((int64_t(piece.width) - 1) >> s) + 1, h = ((int64_t(piece.height) - 1) >> s) + 1;
    ClipBox box = intersect(job.clip, {job.x, job.y, job.x + w - 1, job.y + h - 1});
    if (box.empty()) return;
    bool skipZero = piece.flags & Bitmap::kTransparentZero;
    size_t srcStride = size_t(piece.width) * piece.bytesPerPixel();
    for (int64_t ty = box.top; ty <= box.bottom; ++ty) {
        const uint8_t* src = piece.pixels + size_t((ty - job.y) << s) * srcStride;
        P* out = pixelRow<P>(*job.target, ty);
        int64_t step = 1, start = box.left;
        if (job.screenDoor) {
            // Every other pixel, starting on the first when rows left + first column is odd.
            step = 2;
            if (((box.bottom - ty + 1 + box.left) & 1) == 0) ++start;
        }
        if (s == 0 && step == 1) {
            const uint8_t* in = src - job.x;
            if (skipZero) {
                for (int64_t tx = start; tx <= box.right; ++tx)
                    if (in[tx]) out[tx] = colors[in[tx]];
            } else {
                for (int64_t tx = start; tx <= box.right; ++tx)
                    out[tx] = colors[in[tx]];
            }
            continue;
        }
        for (int64_t tx = start; tx <= box.right; tx += step) {
            uint8_t v = src[size_t((tx - job.x) << s)];
            if (v == 0 && skipZero) continue;
            out[tx] = colors[v];
        }
    }
}

} // namespace

void blitPiece(const BlitJob& job) {
    if (job.clip.empty() || !job.target->pixels || !job.piece->pixels) return;
    bool plain = job.piece->kind == Bitmap::kPlain;
    byDepth(*job.target, [&](auto tag) {
        using P = decltype(tag);
        if (plain)
            blitPlain<P>(job);
        else
            blitRunCoded<P>(job);
    });
}
