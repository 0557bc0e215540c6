// The picture on SDL: the primary surface is uploaded into a texture and scaled to the window with
// its aspect kept; 8-bit pictures go through the palette on the way.
#include "platform/dev_menu.h"
#include "platform/display.h"
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <algorithm>
#include <string>
#include <vector>

namespace plat::sdl {

namespace {
SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_texture = nullptr;
int g_texWidth = 0, g_texHeight = 0;
std::vector<uint32_t> g_rgb;

uint32_t toArgb(uint32_t pixel, int bpp, const PaletteEntry* pal) {
    if (bpp == 1) {
        if (!pal) return 0xFF000000u | pixel * 0x010101u; // no palette yet: grey ramp
        const PaletteEntry& e = pal[pixel & 0xFF];
        return 0xFF000000u | (uint32_t(e.red) << 16) | (uint32_t(e.green) << 8) | e.blue;
    }
    uint32_t r = (pixel >> 11) & 0x1F, g = (pixel >> 5) & 0x3F, b = pixel & 0x1F;
    return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

bool ensureTexture(int w, int h) {
    if (!ensureRenderer()) return false;
    if (g_texture && g_texWidth == w && g_texHeight == h) return true;
    if (g_texture) SDL_DestroyTexture(g_texture);
    g_texture = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    g_texWidth = w;
    g_texHeight = h;
    g_rgb.assign(size_t(w) * h, 0xFF000000u);
    SDL_RenderSetLogicalSize(g_renderer, w, h);
    return g_texture != nullptr;
}

// Digits 0-9 in a 3 x 5 font, one row of three bits per 3-bit group.
constexpr uint16_t kDigits[10] = {075557, 022222, 071747, 071717, 055711,
                                  074717, 074757, 071111, 075757, 075717};

void drawNumber(uint32_t n, int x, int y) {
    std::string s = std::to_string(n);
    for (char c : s) {
        uint16_t g = kDigits[c - '0'];
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (g >> ((4 - row) * 3 + (2 - col)) & 1) {
                    SDL_Rect px{x + col * 2, y + row * 2, 2, 2};
                    SDL_RenderFillRect(g_renderer, &px);
                }
        x += 8;
    }
}

// The developer menu: one row per item with its check box and command id, in columns; greyed when
// disabled.
void drawMenuOverlay() {
    using L = DevMenuLayout;
    const auto& items = devMenuItems();
    const int n = int(items.size());
    const int columns = (n + L::kRowsPerColumn - 1) / L::kRowsPerColumn;
    SDL_Rect box{L::kLeft - 2, L::kTop - 4, columns * L::kColumnWidth + 4,
                 std::min(n, int(L::kRowsPerColumn)) * L::kRowHeight + 8};
    SDL_SetRenderDrawColor(g_renderer, 32, 32, 48, 255);
    SDL_RenderFillRect(g_renderer, &box);
    for (int i = 0; i < n; ++i) {
        int x, y;
        devMenuRowOrigin(i, x, y);
        if (i == devMenuSelection()) {
            SDL_Rect sel{x, y, L::kColumnWidth - 4, L::kRowHeight};
            SDL_SetRenderDrawColor(g_renderer, 64, 64, 160, 255);
            SDL_RenderFillRect(g_renderer, &sel);
        }
        uint8_t v = items[size_t(i)].enabled ? 255 : 110;
        SDL_SetRenderDrawColor(g_renderer, v, v, v, 255);
        SDL_Rect check{x + 4, y + 2, 10, 10};
        SDL_RenderDrawRect(g_renderer, &check);
        if (items[size_t(i)].checked) {
            SDL_Rect mark{x + 6, y + 4, 6, 6};
            SDL_RenderFillRect(g_renderer, &mark);
        }
        drawNumber(items[size_t(i)].id, x + 22, y + 2);
    }
}
} // namespace

bool ensureRenderer() {
    if (!window()) return false;
    if (!g_renderer) {
        // One picture scaled to the window is all that is drawn, which the window's own surface serves.
        // SDL's first choice would be OpenGL, which on a machine without a GPU means a context built in
        // software: the largest part of the start. SDL_RENDER_DRIVER still names another renderer.
        if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) g_renderer = SDL_CreateRenderer(window(), -1, 0);
        if (!g_renderer) {
            // Left to itself SDL would back the window's surface with an OpenGL texture all the same.
            SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
            g_renderer = SDL_CreateRenderer(window(), -1, SDL_RENDERER_SOFTWARE);
        }
    }
    return g_renderer != nullptr;
}

void presentPrimary(const Rect& r) {
    int w = primaryWidth(), h = primaryHeight(), bpp = primaryBytesPerPixel();
    if (!w || !h || !ensureTexture(w, h)) return;
    Rect u = r.right > r.left && r.bottom > r.top ? r : Rect{0, 0, w, h};
    u.left = std::max(u.left, 0);
    u.top = std::max(u.top, 0);
    u.right = std::min(u.right, w);
    u.bottom = std::min(u.bottom, h);
    const uint8_t* src = primaryPixels();
    const PaletteEntry* pal = currentPalette();
    for (int y = u.top; y < u.bottom; ++y)
        for (int x = u.left; x < u.right; ++x) {
            const uint8_t* p = src + (size_t(y) * w + x) * bpp;
            g_rgb[size_t(y) * w + x] = toArgb(bpp == 1 ? p[0] : uint32_t(p[0] | p[1] << 8), bpp, pal);
        }
    SDL_Rect ur{u.left, u.top, u.right - u.left, u.bottom - u.top};
    if (ur.w > 0 && ur.h > 0) SDL_UpdateTexture(g_texture, &ur, &g_rgb[size_t(u.top) * w + u.left], w * 4);
    SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_renderer);
    SDL_RenderCopy(g_renderer, g_texture, nullptr, nullptr);
    if (devMenuOpen()) drawMenuOverlay();
    SDL_RenderPresent(g_renderer);
}

void releaseRenderer() {
    if (g_texture) SDL_DestroyTexture(g_texture);
    if (g_renderer) SDL_DestroyRenderer(g_renderer);
    g_texture = nullptr;
    g_renderer = nullptr;
    g_texWidth = g_texHeight = 0;
}

} // namespace plat::sdl
