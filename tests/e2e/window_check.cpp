// kdx-window-check WINDOW.xwd SHOT.pcx [--radius N] [--allow N] [--ignore X,Y,W,H]... [--colours N]
// kdx-window-check --diff SHOT1.pcx SHOT2.pcx X,Y,W,H
// Compares a capture of a program's X window (xwd) with the program's own PCX shot of the same frame.
// The shot is scaled into the window as the presentation scales the picture: fitted with its aspect
// kept and centred, the rest black. A window pixel matches when one shot pixel within the radius of
// the one it samples (0 at 1:1, 1 when scaled, to cover the rounding of the two scalings) has the
// same colour in 5 bits a channel: the 24-bit shot keeps 5 bits of each channel, and the window shows
// 5-6-5 or palette colours. Ignored rectangles are in shot pixels. Exit 0 when at most --allow
// pixels differ, 1 when more do or the shot is wholly black, 2 when a file cannot be read.
// With --diff it prints how many pixels of the rectangle differ between two shots of one size (5 bits
// a channel), so a scripted run can tell which parts of the screen changed between its shots.
// With --colours N the window must also show at least N colours (5 bits a channel), so a screen drawn
// in a few flat colours fails.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb; // 0xRRGGBB
    uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

std::optional<std::vector<uint8_t>> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// A channel's value under its mask, widened to 8 bits.
uint32_t channel(uint32_t pixel, uint32_t mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!(mask >> shift & 1))
        ++shift;
    uint32_t max = mask >> shift, v = (pixel & mask) >> shift;
    return v * 255 / max;
}

// An xwd dump in Z format: true colour through its masks, pseudo colour through its colour map.
std::optional<Picture> readXwd(const std::vector<uint8_t>& d) {
    if (d.size() < 100) return std::nullopt;
    uint32_t h[25];
    for (int i = 0; i < 25; ++i)
        h[i] = be32(&d[size_t(i) * 4]);
    const uint32_t headerSize = h[0], format = h[2], width = h[4], height = h[5], byteOrder = h[7],
                   bitsPerPixel = h[11], bytesPerLine = h[12], visualClass = h[13], rMask = h[14],
                   gMask = h[15], bMask = h[16], colours = h[19];
    const size_t mapAt = headerSize, pixelsAt = mapAt + size_t(colours) * 12;
    if (format != 2 || width == 0 || height == 0 || width > 16384 || height > 16384 ||
        (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) ||
        bytesPerLine < width * bitsPerPixel / 8 || d.size() < pixelsAt + size_t(bytesPerLine) * height)
        return std::nullopt;
    std::vector<uint32_t> map(256, 0);
    for (uint32_t i = 0; i < colours; ++i) {
        const uint8_t* c = &d[mapAt + size_t(i) * 12];
        uint32_t pixel = be32(c);
        if (pixel < 256) map[pixel] = uint32_t(c[4]) << 16 | uint32_t(c[6]) << 8 | c[8];
    }
    const bool pseudo = visualClass < 4; // StaticGray to PseudoColor
    Picture p{int(width), int(height), std::vector<uint32_t>(size_t(width) * height)};
    const uint32_t bytes = bitsPerPixel / 8;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* q = &d[pixelsAt + size_t(y) * bytesPerLine + size_t(x) * bytes];
            uint32_t v = 0;
            for (uint32_t b = 0; b < bytes; ++b)
                v |= uint32_t(q[b]) << (8 * (byteOrder == 0 ? b : bytes - 1 - b));
            p.rgb[size_t(y) * width + x] =
                pseudo ? map[v & 0xFF] : channel(v, rMask) << 16 | channel(v, gMask) << 8 | channel(v, bMask);
        }
    return p;
}

// The game's shot: version 5, run-length encoded, three colour planes or 8 bits with a palette.
std::optional<Picture> readPcx(const std::vector<uint8_t>& d) {
    if (d.size() < 128 || d[0] != 10 || d[2] != 1 || d[3] != 8) return std::nullopt;
    const int width = le16(&d[8]) - le16(&d[4]) + 1, height = le16(&d[10]) - le16(&d[6]) + 1;
    const int planes = d[65], bytesPerLine = le16(&d[66]);
    if (width <= 0 || height <= 0 || (planes != 1 && planes != 3) || bytesPerLine < width)
        return std::nullopt;
    const uint8_t* palette = nullptr;
    if (planes == 1) {
        if (d.size() < 128 + 769 || d[d.size() - 769] != 12) return std::nullopt;
        palette = &d[d.size() - 768];
    }
    Picture p{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
    std::vector<uint8_t> line(size_t(bytesPerLine) * size_t(planes));
    size_t at = 128;
    for (int y = 0; y < height; ++y) {
        for (size_t n = 0; n < line.size();) {
            if (at >= d.size()) return std::nullopt;
            uint8_t c = d[at++], count = 1;
            if (c >= 0xC0) {
                if (at >= d.size()) return std::nullopt;
                count = c & 0x3F;
                c = d[at++];
            }
            for (; count && n < line.size(); --count)
                line[n++] = c;
        }
        for (int x = 0; x < width; ++x) {
            uint32_t v;
            if (palette) {
                const uint8_t* e = palette + size_t(line[size_t(x)]) * 3;
                v = uint32_t(e[0]) << 16 | uint32_t(e[1]) << 8 | e[2];
            } else {
                v = uint32_t(line[size_t(x)]) << 16 | uint32_t(line[size_t(bytesPerLine + x)]) << 8 |
                    line[size_t(2 * bytesPerLine + x)];
            }
            p.rgb[size_t(y) * size_t(width) + size_t(x)] = v;
        }
    }
    return p;
}

bool sameColour(uint32_t a, uint32_t b) {
    return (a & 0xF8F8F8) == (b & 0xF8F8F8);
}

struct Box {
    int x, y, w, h;
    bool holds(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

int usage() {
    std::fprintf(
        stderr,
        "usage: kdx-window-check WINDOW.xwd SHOT.pcx [--radius N] [--allow N] "
        "[--ignore X,Y,W,H]... [--colours N]\n       kdx-window-check --diff SHOT1.pcx SHOT2.pcx X,Y,W,H\n");
    return 2;
}

} // namespace

int diffShots(const char* first, const char* second, const char* rect) {
    Box b{};
    if (std::sscanf(rect, "%d,%d,%d,%d", &b.x, &b.y, &b.w, &b.h) != 4) return usage();
    auto aBytes = readFile(first), bBytes = readFile(second);
    std::optional<Picture> a = aBytes ? readPcx(*aBytes) : std::nullopt;
    std::optional<Picture> c = bBytes ? readPcx(*bBytes) : std::nullopt;
    if (!a || !c || a->width != c->width || a->height != c->height) {
        std::fprintf(stderr, "kdx-window-check: cannot compare %s with %s\n", first, second);
        return 2;
    }
    long differing = 0;
    for (int y = std::max(b.y, 0); y < std::min(b.y + b.h, a->height); ++y)
        for (int x = std::max(b.x, 0); x < std::min(b.x + b.w, a->width); ++x)
            differing += !sameColour(a->at(x, y), c->at(x, y));
    std::printf("%ld\n", differing);
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--diff") return diffShots(argv[2], argv[3], argv[4]);
    if (argc < 3) return usage();
    int radius = -1;
    long allow = 0, colours = 0;
    std::vector<Box> ignored;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return usage();
        const char* v = argv[++i];
        if (a == "--radius") {
            radius = std::atoi(v);
        } else if (a == "--allow") {
            allow = std::atol(v);
        } else if (a == "--colours") {
            colours = std::atol(v);
        } else if (a == "--ignore") {
            Box b{};
            if (std::sscanf(v, "%d,%d,%d,%d", &b.x, &b.y, &b.w, &b.h) != 4) return usage();
            ignored.push_back(b);
        } else {
            return usage();
        }
    }
    auto xwdBytes = readFile(argv[1]), pcxBytes = readFile(argv[2]);
    std::optional<Picture> window = xwdBytes ? readXwd(*xwdBytes) : std::nullopt;
    std::optional<Picture> shot = pcxBytes ? readPcx(*pcxBytes) : std::nullopt;
    if (!window || !shot) {
        std::fprintf(stderr, "kdx-window-check: cannot read %s\n", !window ? argv[1] : argv[2]);
        return 2;
    }

    // The picture's place in the window, as the renderer's letterbox puts it.
    const int ww = window->width, wh = window->height, sw = shot->width, sh = shot->height;
    int vw = ww, vh = wh;
    if (int64_t(ww) * sh > int64_t(wh) * sw)
        vw = int(int64_t(sw) * wh / sh);
    else
        vh = int(int64_t(sh) * ww / sw);
    const int vx = (ww - vw) / 2, vy = (wh - vh) / 2;
    if (radius < 0) radius = vw == sw && vh == sh ? 0 : 1;

    long compared = 0, differing = 0, drawn = 0;
    int shown = 0;
    for (int y = 0; y < wh; ++y)
        for (int x = 0; x < ww; ++x) {
            const uint32_t got = window->at(x, y);
            const bool inside = x >= vx && y >= vy && x < vx + vw && y < vy + vh;
            int sx = -1, sy = -1;
            bool match;
            if (inside) {
                sx = int((int64_t(x - vx) * 2 + 1) * sw / (int64_t(vw) * 2));
                sy = int((int64_t(y - vy) * 2 + 1) * sh / (int64_t(vh) * 2));
                bool skip = false;
                for (const Box& b : ignored)
                    skip = skip || b.holds(sx, sy);
                if (skip) continue;
                match = false;
                for (int dy = -radius; dy <= radius && !match; ++dy)
                    for (int dx = -radius; dx <= radius && !match; ++dx) {
                        int px = sx + dx, py = sy + dy;
                        match = px >= 0 && py >= 0 && px < sw && py < sh && sameColour(got, shot->at(px, py));
                    }
                drawn += (shot->at(sx, sy) & 0xF8F8F8) != 0;
            } else {
                match = (got & 0xF8F8F8) == 0; // the letterbox is black
            }
            ++compared;
            if (match) continue;
            ++differing;
            if (shown++ < 8)
                std::printf("  window (%d, %d) %06X, shot (%d, %d) %06X\n", x, y, got, sx, sy,
                            sx >= 0 ? shot->at(sx, sy) : 0u);
        }
    std::printf("window %dx%d, picture at (%d, %d) %dx%d from a %dx%d shot (radius %d): %ld of %ld "
                "pixels differ (%ld allowed); %ld show drawn (not black) shot pixels\n",
                ww, wh, vx, vy, vw, vh, sw, sh, radius, differing, compared, allow, drawn);
    if (drawn == 0) {
        std::printf("the shot is black: a black window would match it, so it proves nothing\n");
        return 1;
    }
    if (colours > 0) {
        std::set<uint32_t> seen;
        for (uint32_t pixel : window->rgb)
            seen.insert(pixel & 0xF8F8F8);
        std::printf("the window shows %zu colours (%ld wanted)\n", seen.size(), colours);
        if (long(seen.size()) < colours) return 1;
    }
    return differing <= allow ? 0 : 1;
}
