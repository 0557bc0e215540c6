/*
 * Scrolls pages of text up a 1024 by 768 screen inside a modal loop. showCredits reads the text,
 * cuts it into pages, loads the font and measures the first page, then runs the loop with
 * creditsHandler. Each null event there moves the position by the time passed and turns to the
 * next page when the current one has left the top, while drawPage paints from the same g_credits
 * state. The font and the pages must therefore last until the window is gone.
 */
#include "screens/credits.h"

#include "engine/bitmap.h"
#include "engine/font.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "engine/timing.h"
#include "engine/ui_event.h"
#include "screens/credits_ids.h"
#include "screens/video_window.h"
#include "ui/control_commands.h"
#include "ui/screen_hooks.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "ui/window_manager.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kMarker[] = "[pagebreak]";
// The array's size counts its terminating NUL, so one is taken off: the marker is 11 characters
// long.
constexpr size_t kMarkerLength = sizeof kMarker - 1;
constexpr int32_t kFont = 4, kBoxWidth = 500;
constexpr int32_t kScreenWidth = 1024, kScreenHeight = 768;
// Positions are pixels scrolled since the page stood just below the screen. The first page starts
// 100 pixels in, and a skip of 600 saves 14.4 seconds at 24 ms a pixel.
constexpr float kStartPosition = 100.0f, kVideoPosition = 500.0f, kSkip = 600.0f;
constexpr float kMsPerPixel = 24.0f;
constexpr int32_t kVideo = 63;
constexpr int32_t kWhite = 0;

// pages holds offsets into text, and width and height are the measured size of the current page
// only, so layOutPage must run after each change of page or font.
struct CreditsState {
    std::string text;
    std::vector<size_t> pages;
    int32_t page = 0;
    int32_t width = 0, height = 0;
    float position = 0;
    uint32_t stepTime = 0, pageTime = 0;
    bool videoStarted = false;
    int32_t pageCount = 0; // kept after the pages go, for what the tests read
    Font* font = nullptr;
};
CreditsState g_credits;

// The page must be below pages.size(). The pointer runs to the NUL that ends the page and is good
// only while the text is unchanged.
const char* pageText(int32_t page) {
    return g_credits.text.c_str() + g_credits.pages[size_t(page)];
}

void layOutPage() {
    g_credits.width = g_credits.height = 0;
    if (!g_credits.font || g_credits.pages.empty()) return;
    int32_t widest = 0;
    g_credits.height = Font::measureHeight(g_credits.font, pageText(g_credits.page), kBoxWidth, &widest);
    g_credits.width = widest;
}

// Paint callback of the page control. The rectangle's right and bottom edges are inclusive, hence
// the -1 terms.
void drawPage(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h, int32_t) {
    const DrawRect& clip = g_drawRect;
    const bool clipped = g_clipToDrawRect;
    // The page scrolls over black: what it leaves behind is cleared with it.
    const int32_t l = clipped ? std::max(x, clip.left) : x, t = clipped ? std::max(y, clip.top) : y;
    const int32_t r = clipped ? std::min(x + w - 1, clip.right) : x + w - 1;
    const int32_t b = clipped ? std::min(y + h - 1, clip.bottom) : y + h - 1;
    if (l <= r && t <= b) clearRect(&g_backBuffer, l, t, r, b);
    if (!g_credits.font || g_credits.pages.empty()) return;
    // At position 0 the page's top lies just below the screen, at 768 it is level with the
    // control's top, and past 768 plus the page's height nothing of it is left to see.
    const int32_t top = y + kScreenHeight - int32_t(g_credits.position);
    Font::drawText(g_credits.font, &g_backBuffer, pageText(g_credits.page), x + (w - g_credits.width) / 2,
                   top, g_credits.width, g_credits.height, kWhite, 0, 1, true, clipped ? clip.left : x,
                   clipped ? clip.top : y, clipped ? clip.right : x + w - 1,
                   clipped ? clip.bottom : y + h - 1, 0);
}

// Marks the page's strip for redrawing with a margin of five pixels above and below. At position
// 100 a page 300 high gives rows 663 to 767, the bottom being cut to the screen.
void markStrip() {
    const int32_t left = (kScreenWidth - g_credits.width) / 2 - 1;
    const int32_t top = kScreenHeight - int32_t(g_credits.position) - 5;
    const int32_t bottom = std::min(kScreenHeight - 1, top + g_credits.height + 10);
    if (bottom >= 0 && top < kScreenHeight)
        addScreenDirtyRect(left, std::max(top, 0), left + g_credits.width + 1, bottom, false);
}

void endLoop(UiEvent* ev) {
    ev->type = EV_END_MODAL;
    ev->p1 = kCreditsPage;
}

} // namespace

std::vector<size_t> splitCreditsPages(std::string& text) {
    std::vector<size_t> starts{0};
    while (starts.size() < kMaxCreditsPages) {
        const size_t marker = text.find(kMarker, starts.back());
        if (marker == std::string::npos) break;
        // Overwriting in place keeps the text's length, so the offsets already stored stay valid.
        text[marker] = '\0';
        // The line end may be CRLF or a bare LF; a marker at the very end has none.
        size_t next = marker + kMarkerLength;
        if (next < text.size() && text[next] == '\r') ++next;
        if (next < text.size() && text[next] == '\n') ++next;
        // In "A[pagebreak]\r\nB" only one character follows the line end, so no second page starts
        // and the text ends after "A".
        if (text.size() - next < 3) break;
        starts.push_back(next);
    }
    return starts;
}

uint32_t creditsHandler(UiEvent* ev) {
    if (g_screenHooks.runGameFrame) g_screenHooks.runGameFrame();
    // The video plays in its own window over the credits: its frames move, and it closes at its end,
    // as on every routed event.
    closeVideoWindowIfFinished();
    switch (ev->type) {
    case EV_NULL: {
        // The flag lasts across pages, although the position starts again at each one, so the
        // video is started once per showing.
        if (g_credits.position >= kVideoPosition && !g_credits.videoStarted) {
            g_credits.videoStarted = true;
            playVideo(kVideo, nullptr);
        }
        markStrip();
        const uint32_t now = getTickMs();
        // Scrolling follows elapsed time and not the number of events: 240 ms move the page 10
        // pixels. The fraction is kept in the float and cut only when drawing.
        g_credits.position += float(now - g_credits.stepTime) / kMsPerPixel;
        g_credits.stepTime = now;
        if (g_credits.position > float(g_credits.height + kScreenHeight)) {
            if (g_credits.page + 1 >= int32_t(g_credits.pages.size())) {
                endLoop(ev);
                return 0;
            }
            g_credits.position = 0;
            ++g_credits.page;
            g_credits.pageTime = now;
            layOutPage();
            invalidateWholeScreen();
            updateScreen();
        }
        return 0;
    }
    case EV_KEY_DOWN:
        if (ev->p2 == 27) {
            endLoop(ev);
            return 0;
        }
        // A skip only adds to the position; the next null event turns the page if it has run out.
        // The overshoot is dropped there, so several quick skips cannot jump over a whole page.
        g_credits.position += kSkip;
        return 0;
    case EV_CONTROL_ACTIVATED:
        g_credits.position += kSkip;
        return 0;
    default:
        return 1;
    }
}

void showCredits() {
    resetCreditsState();
    if (auto bytes = readWholePackItem("credits2.lng")) g_credits.text.assign(bytes->begin(), bytes->end());
    // The text ends at its first NUL, as the pages do at theirs.
    g_credits.text.resize(strnlen(g_credits.text.c_str(), g_credits.text.size()));
    g_credits.pages = splitCreditsPages(g_credits.text);
    g_credits.pageCount = int32_t(g_credits.pages.size());
    Window* w = new Window;
    if (!w->loadLayout(0, 0, kCreditsLayout)) {
        delete w;
        resetCreditsState();
        return;
    }
    w->sendEvent(CMD_SET_PAINT_CALLBACK, kCreditsPage, reinterpret_cast<uintptr_t>(&drawPage), 0);
    // The font must be there before the page is measured. The step time is taken last, so that
    // loading does not count as scrolling time.
    g_credits.font = loadFont(kFont);
    layOutPage();
    g_credits.position = kStartPosition;
    g_credits.stepTime = g_credits.pageTime = getTickMs();
    invalidateWholeScreen();
    runModalWindow(w, creditsHandler, 0, 0, false, 0);
    closeWindow(w);
    w->freeImages();
    delete w;
    // Released only after the window is gone, since drawPage draws with it. The page number, page
    // count and position stay readable until the next reset.
    if (g_credits.font) releaseResource(g_credits.font);
    g_credits.font = nullptr;
    g_credits.text.clear();
    g_credits.pages.clear();
    invalidateWholeScreen();
}

int32_t creditsPage() {
    return g_credits.page;
}
int32_t creditsPageCount() {
    return g_credits.pageCount;
}
float creditsPosition() {
    return g_credits.position;
}
bool creditsVideoStarted() {
    return g_credits.videoStarted;
}

void resetCreditsState() {
    g_credits = CreditsState{};
}
