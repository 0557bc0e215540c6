// What a player sees of a window, measured on the drawn pixels while the program paints it: each glyph
// with its box, the paper its ink covered and the row or box it was drawn for; and the checks every
// window must pass (no text leaves its box or runs into another, each reads against its paper, every
// button that takes a press says what it does).
#pragma once

#include "detail_windows/train_windows_ids.h"
#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/image_set.h"
#include "engine/markup.h"
#include "engine/pcx.h"
#include "ui/button.h"
#include "ui/control_kinds.h"
#include "ui/list_box.h"
#include "ui/screen_update.h"
#include "ui/scroll_bar.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "ui/zone.h"
#include "world/screen_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace readability {

struct Rect {
    int32_t x, y, w, h;
    bool holds(int32_t gx, int32_t gy, int32_t gw, int32_t gh) const {
        return gx >= x && gy >= y && gx + gw <= x + w && gy + gh <= y + h;
    }
};

struct Glyph {
    const Bitmap* bitmap;
    Rect box, cell;
    uint8_t ch;
    bool ellipsis;
    double contrast; // of the glyph's ink against the paper it covered; 1 when nothing showed
    int32_t text;    // the drawn text it belongs to
    int32_t region;  // the row or box being drawn (-1 none)
    int32_t lift;    // how far its page's curve lifts it on the screen
    uint32_t colour; // its ink
    std::vector<std::pair<int32_t, int32_t>> ink; // where its ink changed the bitmap
};

inline double luminance(uint32_t pixel) {
    uint32_t r = 0, g = 0, b = 0;
    unpackColor(pixel, &r, &g, &b);
    const auto channel = [](uint32_t v) {
        const double c = v / 31.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

inline double contrastOf(uint32_t a, uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline uint32_t pixelAt(const Bitmap* b, int32_t x, int32_t y) {
    const size_t i = size_t(y) * b->stride() + size_t(x) * b->bytesPerPixel();
    return b->bytesPerPixel() == 1 ? b->pixels[i] : *reinterpret_cast<const uint16_t*>(b->pixels + i);
}

// Records every glyph drawn, with the paper its ink covered (the pixels it changed, before and after).
struct Recorder {
    static inline std::vector<Glyph> glyphs;
    static inline std::vector<Rect> regions;
    static inline int32_t region = -1, texts = 0;
    static inline std::vector<uint32_t> before;
    static inline Rect lastBox{-1, -1, -1, -1};

    static Rect sampled(const GlyphProbe& p) {
        const int32_t x0 = std::max(p.x - 2, 0), y0 = std::max(p.y - 2, 0);
        const int32_t x1 = std::min(p.x + p.w + 2, int32_t(p.bitmap->width)),
                      y1 = std::min(p.y + p.h + 3, int32_t(p.bitmap->height));
        return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    }
    static void probe(const GlyphProbe& p) {
        const Rect s = sampled(p);
        if (!p.drawn) {
            before.clear();
            for (int32_t y = s.y; y < s.y + s.h; ++y)
                for (int32_t x = s.x; x < s.x + s.w; ++x)
                    before.push_back(pixelAt(p.bitmap, x, y));
            return;
        }
        const Rect box{p.boxX, p.boxY, p.boxW, p.boxH};
        if (box.x != lastBox.x || box.y != lastBox.y || box.w != lastBox.w || box.h != lastBox.h) ++texts;
        lastBox = box;
        double sum = 0;
        int32_t inked = 0;
        std::vector<std::pair<int32_t, int32_t>> ink;
        size_t i = 0;
        for (int32_t y = s.y; y < s.y + s.h; ++y)
            for (int32_t x = s.x; x < s.x + s.w; ++x, ++i) {
                const uint32_t now = pixelAt(p.bitmap, x, y);
                if (i < before.size() && now != before[i] && now == p.colour)
                    sum += contrastOf(now, before[i]), ++inked, ink.emplace_back(x, y);
            }
        // A page drawn into a bitmap of its own is copied to where its region stands on the screen.
        const int32_t dx = p.bitmap == &g_backBuffer ? 0 : origin.x,
                      dy = p.bitmap == &g_backBuffer ? 0 : origin.y;
        glyphs.push_back({p.bitmap,
                          {box.x + dx, box.y + dy, box.w, box.h},
                          {p.x + dx, p.y + dy, p.w, p.h},
                          p.ch,
                          p.ellipsis,
                          inked ? sum / inked : 1.0,
                          texts,
                          region,
                          0,
                          p.colour,
                          std::move(ink)});
    }
    static void start() {
        glyphs.clear(), regions.clear(), enclosing.clear(), region = -1, texts = 0,
                                                            lastBox = {-1, -1, -1, -1};
        origin = {0, 0, 0, 0};
        g_glyphProbe = probe;
    }
    static void stop() { g_glyphProbe = nullptr; }
    // Glyphs drawn while the region is open belong to it; closing it reopens the one it was opened in.
    static inline std::vector<int32_t> enclosing;
    static inline Rect origin{0, 0, 0, 0};
    static void open(Rect r) {
        enclosing.push_back(region);
        regions.push_back(r);
        region = int32_t(regions.size()) - 1;
        origin = r;
    }
    static void close() {
        region = enclosing.empty() ? -1 : enclosing.back();
        if (!enclosing.empty()) enclosing.pop_back();
        origin = region >= 0 ? regions[size_t(region)] : Rect{0, 0, 0, 0};
    }
};

inline std::string textOf(int32_t text) {
    std::string s;
    for (const Glyph& g : Recorder::glyphs)
        if (g.text == text) s += char(g.ch);
    return s;
}

// The drawn lines, each its glyphs from left to right without spaces, the region's lines alone when
// one is given.
inline std::vector<std::string> shownLines(int32_t region = -1) {
    std::map<std::pair<int32_t, int32_t>, std::vector<const Glyph*>> lines; // (region, top) -> glyphs
    for (const Glyph& g : Recorder::glyphs)
        if (g.ch != ' ' && (region < 0 || g.region == region)) lines[{g.region, g.cell.y}].push_back(&g);
    std::vector<std::string> shown;
    for (auto& [at, glyphs] : lines) {
        std::sort(glyphs.begin(), glyphs.end(),
                  [](const Glyph* a, const Glyph* b) { return a->cell.x < b->cell.x; });
        std::string text;
        for (const Glyph* g : glyphs)
            text += char(g->ch);
        shown.push_back(text);
    }
    return shown;
}

// A text as its glyphs read: without its spaces.
inline std::string glyphsOf(std::string s) {
    std::erase(s, ' ');
    return s;
}

// A shown amount that rounds to nothing in its unit ("-$0K", "-$0", "-$0.00") reads as a debt of nothing.
inline bool minusOnZero(const std::string& text) {
    for (size_t at = text.find("-$0"); at != std::string::npos; at = text.find("-$0", at + 1)) {
        size_t end = at + 3;
        if (end < text.size() && text[end] == '.')
            while (++end < text.size() && text[end] == '0') {
            }
        if (end >= text.size() || !std::isdigit(static_cast<unsigned char>(text[end]))) return true;
    }
    return false;
}

// Every glyph of a region lies inside it and in its own text's box, none is an ellipsis, no two texts'
// glyphs cover each other, each shows at least 3:1 against its paper (or the contrast given), and no
// amount of nothing carries a minus sign.
inline void expectReadableRegions(const std::string& window, bool checkInk = true, double contrast = 3.0) {
    ASSERT_FALSE(Recorder::regions.empty()) << window << ": nothing drawn";
    std::vector<const Glyph*> shown;
    for (const Glyph& g : Recorder::glyphs)
        if (g.region >= 0 && g.ch != ' ') shown.push_back(&g);
    ASSERT_FALSE(shown.empty()) << window;
    for (const Glyph* g : shown) {
        const Rect& r = Recorder::regions[size_t(g->region)];
        const std::string what = window + ": '" + textOf(g->text) + "' at " + std::to_string(g->cell.x) +
                                 "," + std::to_string(g->cell.y);
        EXPECT_TRUE(r.holds(g->cell.x, g->cell.y, g->cell.w, g->cell.h)) << what << " leaves its row";
        EXPECT_TRUE(g->cell.x >= g->box.x && g->cell.x + g->cell.w <= g->box.x + g->box.w)
            << what << " leaves its column";
        EXPECT_FALSE(g->ellipsis) << what << " is cut";
        if (checkInk) {
            EXPECT_GE(g->contrast, contrast) << what << " is hard to read";
        }
    }
    for (int32_t t = 1; t <= Recorder::texts; ++t) {
        EXPECT_EQ(textOf(t).find("::"), std::string::npos)
            << window << ": '" << textOf(t) << "' doubles its colon";
        EXPECT_FALSE(minusOnZero(textOf(t))) << window << ": '" << textOf(t) << "' owes nothing";
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Glyph& a = *shown[i];
            const Glyph& b = *shown[j];
            if (a.text == b.text || a.bitmap != b.bitmap) continue;
            const bool cover = a.cell.x < b.cell.x + b.cell.w && b.cell.x < a.cell.x + a.cell.w &&
                               a.cell.y < b.cell.y + b.cell.h && b.cell.y < a.cell.y + a.cell.h;
            EXPECT_FALSE(cover) << window << ": '" << textOf(a.text) << "' runs into '" << textOf(b.text)
                                << "' at " << b.cell.x << "," << b.cell.y;
        }
}

// The windows' common faults, over the screen painted whole: every shown button that takes a press
// says what it does (words, or a picture where it has no caption), and a caption on a button's picture
// stays on it.
inline void expectButtonsSayWhatTheyDo(const std::string& window) {
    for (const Window* w = g_bottomWindow; w; w = w->above) {
        if (!w->shown || (g_modalDepth > 0 && w != g_topWindow)) continue;
        for (const Control* c = w->firstControl; c; c = c->next) {
            const auto* b = dynamic_cast<const ButtonControl*>(c);
            if (!b || !c->isShown() || c->rec.width <= 0 || c->rec.height <= 0) continue;
            const ImageRecord* picture = controlImage(c, b->normalImage);
            const bool words = b->caption && b->caption->find_first_not_of(' ') != std::string::npos;
            const Rect r{c->screenX(), c->screenY(), c->rec.width, c->rec.height};
            // A clear button over a label (a book's tab) says what the label says.
            const bool labelled =
                std::any_of(Recorder::glyphs.begin(), Recorder::glyphs.end(), [&](const Glyph& g) {
                    return g.ch != ' ' && r.holds(g.cell.x, g.cell.y, g.cell.w, g.cell.h);
                });
            // The train screen's route buttons 706 to 708 follow the route's enable states but have
            // nothing to do: they say nothing either.
            const bool actionless = g_screenMode == kTrainDetailScreen && c->rec.id >= kFirstRouteButton &&
                                    c->rec.id <= kFirstRouteButton + 2;
            if (c->isActive() && !actionless) {
                EXPECT_TRUE(words || labelled || (!b->caption && picture))
                    << window << ": button " << c->rec.id << " takes a press and says nothing";
            }
            if (!words || !picture) continue;
            const int32_t pictureW = frameWidth(picture, 0);
            // The kit's clear 4 x 4 placeholder (the info panel's unlocked lock button) draws no face:
            // the caption stands alone, as a label does.
            if (pictureW <= 4 || pictureW >= c->rec.width) continue;
            for (const Glyph& g : Recorder::glyphs) {
                if (g.ch != ' ' && r.holds(g.cell.x, g.cell.y, 1, 1)) {
                    EXPECT_LE(g.cell.x + g.cell.w, r.x + pictureW)
                        << window << ": '" << textOf(g.text) << "' runs past button " << c->rec.id
                        << "'s picture";
                }
            }
        }
    }
}

// The windows a player reads now: every shown one, or only the top one while a modal loop runs.
template <class F> void forEachReadWindow(F f) {
    for (const Window* w = g_bottomWindow; w; w = w->above)
        if (w->shown && (g_modalDepth == 0 || w == g_topWindow)) f(w);
}

// The labels a Part draws standing alone: the chosen stop's name over the train screen's car panel
// (a name, not a caption).
inline bool standsAlone(const Control* c) {
    return c->rec.id == kStopCaption;
}

// Whether a label names a field of its own: not a sentence or a hint (ending in a full stop, or in
// brackets), not a text holding its own figure (a digit, or words after its colon), not a title at its
// window's top, and not the caption of the press it stands in.
inline bool namesAField(const Window* w, const Control* c, const std::string& text) {
    const size_t last = text.find_last_not_of(' ');
    if (last == std::string::npos || text[last] == '.' || text[last] == '!' || text[last] == '?' ||
        text.front() == '(' || standsAlone(c))
        return false;
    if (std::any_of(text.begin(), text.end(),
                    [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); }))
        return false;
    const size_t colon = text.find(':');
    if (colon != std::string::npos && colon < last) return false;
    if (c->screenY() - w->y < 32 && text[last] != ':') return false;
    const Rect r{c->screenX(), c->screenY(), c->rec.width, c->rec.height};
    for (const Control* o = w->firstControl; o; o = o->next)
        if (o != c && o->isShown() && o->isActive() && !(o->rec.options & kOptNoPress) &&
            (dynamic_cast<const ButtonControl*>(o) || dynamic_cast<const ZoneControl*>(o)) &&
            Rect{o->screenX(), o->screenY(), o->rec.width, o->rec.height}.holds(r.x, r.y, r.w, r.h))
            return false;
    return true;
}

// A label (a caption of words, not a field) whose glyphs were measured has its field beside it (on its
// line, right of its words, or just left of them where a check box or picture stands before it) or under
// it (within 40 pixels, under its box): another text, or a control that draws something (a field's paper,
// a box, a list, a button). An empty field that draws nothing leaves its label standing alone, naming
// nothing.
inline void expectLabelsHaveTheirFields(const std::string& window) {
    forEachReadWindow([&](const Window* w) {
        for (const Control* c = w->firstControl; c; c = c->next) {
            const auto* label = dynamic_cast<const TextControl*>(c);
            if (!label || label->editable || !c->isShown() ||
                std::none_of(label->text.begin(), label->text.end(),
                             [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; }) ||
                !namesAField(w, c, label->text))
                continue;
            const Rect r{c->screenX(), c->screenY(), c->rec.width, c->rec.height};
            int32_t left = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN, text = -1;
            for (const Glyph& g : Recorder::glyphs)
                if (g.ch != ' ' && r.holds(g.cell.x, g.cell.y, g.cell.w, g.cell.h))
                    left = std::min(left, g.cell.x), right = std::max(right, g.cell.x + g.cell.w),
                    bottom = std::max(bottom, g.cell.y + g.cell.h), text = g.text;
            if (text < 0) continue; // not measured: under the window on top
            const Rect beside{right + 1, r.y, std::min(240, w->x + w->w - right - 1), r.h};
            const Rect before{left - 24, r.y, 23, r.h};
            const Rect under{std::min(left, r.x), std::max(bottom, r.y + r.h),
                             std::max(right, r.x + r.w) - std::min(left, r.x), 40};
            const auto meets = [](const Rect& a, int32_t x, int32_t y, int32_t cw, int32_t ch) {
                return a.w > 0 && a.h > 0 && x < a.x + a.w && a.x < x + cw && y < a.y + a.h && a.y < y + ch;
            };
            const auto near = [&](int32_t x, int32_t y, int32_t cw, int32_t ch) {
                return meets(beside, x, y, cw, ch) || meets(under, x, y, cw, ch);
            };
            bool field = std::any_of(Recorder::glyphs.begin(), Recorder::glyphs.end(), [&](const Glyph& g) {
                return g.ch != ' ' && g.text != text && near(g.cell.x, g.cell.y, g.cell.w, g.cell.h);
            });
            for (const Control* o = w->firstControl; o && !field; o = o->next) {
                if (o == c || !o->isShown() || o->rec.width <= 0 || o->rec.height <= 0 ||
                    dynamic_cast<const TextControl*>(o))
                    continue;
                const Rect at{o->screenX(), o->screenY(), o->rec.width, o->rec.height};
                if (at.holds(r.x, r.y, r.w, r.h)) continue; // the backdrop the label stands on
                field = near(at.x, at.y, at.w, at.h) || meets(before, at.x, at.y, at.w, at.h);
            }
            EXPECT_TRUE(field) << window << ": label " << c->rec.id << " '" << textOf(text)
                               << "' has nothing beside or under it";
        }
    });
}

// A list's scroll bar spans the list, and stands beside it: a bar much shorter than the rows it scrolls
// reads as belonging to something else, one running past the list's end hangs below it.
inline void expectScrollBarsSpanTheirLists(const std::string& window) {
    forEachReadWindow([&](const Window* w) {
        for (const Control* c = w->firstControl; c; c = c->next) {
            const auto* list = dynamic_cast<const ListBoxControl*>(c);
            if (!list || !c->isShown() || list->cfg.dropDown || list->cfg.isPopup || !list->scrollBar ||
                !list->scrollBarShown || !list->scrollBar->isShown() || list->cfg.visibleRows <= 0)
                continue;
            // A bar of no length is none the kit's layout sets: nothing stands beside the list.
            if ((list->scrollBar->horizontal ? list->scrollBar->rec.width : list->scrollBar->rec.height) <= 0)
                continue;
            const ListBoxRecord& r = list->cfg;
            const int32_t rows =
                std::min<int32_t>(c->rec.height, r.visibleRows * (r.rowHeight + r.rowGap) - r.rowGap);
            const int32_t bar =
                list->scrollBar->horizontal ? list->scrollBar->rec.width : list->scrollBar->rec.height;
            EXPECT_GE(bar * 10, rows * 9) << window << ": list " << c->rec.id << "'s scroll bar is " << bar
                                          << " pixels beside " << rows << " of rows";
            const ScrollBarControl* b = list->scrollBar;
            const bool across = b->horizontal != 0;
            const int32_t start = across ? b->screenX() : b->screenY(), end = start + bar,
                          listStart = across ? c->screenX() : c->screenY(),
                          listEnd = listStart + (across ? c->rec.width : c->rec.height);
            EXPECT_TRUE(start >= listStart - 2 && end <= listEnd + 2)
                << window << ": list " << c->rec.id << "'s scroll bar runs from " << start << " to " << end
                << " beside the list's " << listStart << " to " << listEnd;
        }
    });
}

// The checks of a window's controls: its buttons, its labels' fields and its lists' scroll bars.
inline void expectControlsRead(const std::string& window) {
    expectButtonsSayWhatTheyDo(window);
    expectLabelsHaveTheirFields(window);
    expectScrollBarsSpanTheirLists(window);
}

// The screen painted whole and recorded; with whole, what is drawn outside the rows and boxes a test
// wraps counts as the screen's own region.
inline void paintScreen(bool whole = false) {
    Recorder::start();
    if (whole) Recorder::open({0, 0, int32_t(g_backBuffer.width), int32_t(g_backBuffer.height)});
    invalidateWholeScreen();
    updateScreen(true, true);
    if (whole) Recorder::close();
    Recorder::stop();
}

// Only what the window on top (or the one given) shows is kept: what shows of the screen under it is the
// screen's. A text under it is covered where it was drawn before the window (the screen is painted from the
// bottom up, so before the last glyph drawn outside the window) or where none of its ink shows any more: a
// map's label, a row of the list beneath, a list of a panel under it.
inline void keepTheTopWindow(const Window* w = g_topWindow) {
    const Rect r{w->x, w->y, w->w, w->h};
    const auto outside = [&](const Glyph& g) {
        return !r.holds(g.cell.x, g.cell.y, g.cell.w, g.cell.h) ||
               !r.holds(g.box.x, g.box.y, g.box.w, g.box.h);
    };
    const auto inkGone = [](const Glyph& g) {
        return g.bitmap == &g_backBuffer && !g.ink.empty() &&
               std::none_of(g.ink.begin(), g.ink.end(),
                            [&](auto at) { return pixelAt(&g_backBuffer, at.first, at.second) == g.colour; });
    };
    const auto lastOutside = std::find_if(Recorder::glyphs.rbegin(), Recorder::glyphs.rend(), outside);
    Recorder::glyphs.erase(Recorder::glyphs.begin(), lastOutside.base());
    std::erase_if(Recorder::glyphs, [&](const Glyph& g) { return outside(g) || inkGone(g); });
}

// With KDX_SHOTS naming a folder, the screen as measured is written there, for a look at what failed.
inline void shotForALook(const std::string& window) {
    if (const char* folder = std::getenv("KDX_SHOTS")) {
        std::string name = window;
        std::replace(name.begin(), name.end(), ' ', '_');
        writePcxScreenshot((std::string(folder) + "/" + name + ".pcx").c_str(), g_backBuffer, true, 0, 0,
                           int32_t(g_backBuffer.width), int32_t(g_backBuffer.height));
    }
}

// The screen painted whole and the window on top (or the one given) measured alone, with the checks
// every window passes.
inline void measureTheTopWindow(const std::string& window, const Window* w = g_topWindow) {
    paintScreen(true);
    keepTheTopWindow(w);
    shotForALook(window);
    expectReadableRegions(window);
    expectControlsRead(window);
}

} // namespace readability
