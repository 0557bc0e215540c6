// The newspaper: a modal window paging through the news items, a page drawn for the item shown.
#include "screens/newspaper.h"

#include "economy/news.h"
#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/image_set.h"
#include "engine/language.h"
#include "engine/options.h"
#include "engine/pack_archive.h"
#include "engine/random.h"
#include "engine/resource_cache.h"
#include "engine/sound.h"
#include "engine/ui_event.h"
#include "mapview/shared_images.h"
#include "ui/control_commands.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/message_windows.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Shows one news item at a time in a modal window and lets the player step to the older or newer
// one. openNewspaperWindow takes hold of fonts and images, loads the layout, fills the controls
// through showNewsItem, then runs the window until it ends and gives everything back. All parts
// share g_news: showNewsItem stores the item's id there, and the page's paint callback,
// drawNewsPage, reads it at each repaint. The event handler turns a page by calling showNewsItem
// again. Image sets must be acquired before anything is drawn, since an absent set draws nothing.
constexpr int kNoOlderNewsText = 384, kNoNewerNewsText = 385;
constexpr int kOlderText = 525, kNoOlderText = 526, kNewerText = 527, kNoNewerText = 528;
constexpr int kFirstTitleText = 1239, kFirstSideColumnText = 1364;
constexpr int32_t kPaperX = 112, kPaperY = 8;
constexpr uint32_t kAutoCloseMs = 6000;
constexpr uint8_t kVolume = 100;
constexpr int32_t kInkColour = 3; // the text colour index of black
// The shared interface images of the paper's name plates.
constexpr int32_t kPlateImages = 35;
constexpr int kHeadlineFont = 9, kBodyFont = 8, kColumnFont = 3;
// kColumnStep is both the distance between strip pieces and the unit by which the body gives up
// width to the column beside it.
constexpr int32_t kColumnWidth = 243, kColumnStep = 133, kPageTextWidth = 642;

// One state for the single paper that can be open. The sets are held only while it is open, and a
// null font or set makes the drawing helpers do nothing.
struct NewsState {
    uint32_t shown = 0; // the item the open paper shows, 0 when closed
    bool open = false;
    Window* window = nullptr;
    Font* fonts[3] = {};    // headline, body, side column
    ImageSet* sets[4] = {}; // plates, top strips, bottom strips, pictures
    // Counts openings in progress: fonts are loaded and released only when it stands at 1.
    int32_t openings = 0;
};
NewsState g_news;

// With restart the sound is stopped first, so turning pages quickly begins it anew each time. A
// sound that isn't found is skipped silently.
void playPaperSound(const char* name, bool restart) {
    const SoundEntry* e = findSoundEntry(name);
    if (!e) return;
    if (restart) stopSound(e);
    playSound(e, 0, kVolume, -1, 0);
}

uint32_t imageCount(const ImageSet* set) {
    return set ? set->imageCount : 0;
}

// Holds the paper's images through the shared cache while it is open; a set the data lacks stays
// null and draws nothing.
void acquirePaperImages() {
    for (int32_t i = 0; i < 4; ++i) {
        acquireSharedImage(kPlateImages + i);
        g_news.sets[i] = sharedImage(kPlateImages + i);
    }
}

// Gives back what acquirePaperImages took, one release for each acquire. Nulling the pointers
// makes imageCount return 0, so later drawing does nothing.
void releasePaperImages() {
    for (int32_t i = 0; i < 4; ++i) {
        releaseSharedImage(kPlateImages + i);
        g_news.sets[i] = nullptr;
    }
}

// Can be called repeatedly, because each released font is nulled and null ones are skipped.
void releasePaperFonts() {
    for (Font*& f : g_news.fonts) {
        if (f) releaseResource(f);
        f = nullptr;
    }
}

// The paper closes by itself where no one should be kept waiting: when the player asked for timed
// messages, or in a game of several seats.
uint32_t paperTimeout() {
    // Without options loaded, only the seat count decides.
    const bool timed = g_options && g_options->option451;
    return timed || getSeatCount() > 1 ? kAutoCloseMs : 0;
}

// Copies the four date bytes of the record into a GameDate, so its fields can be read without
// casting the pointer.
GameDate itemDate(const NewsItem* n) {
    GameDate d{};
    std::memcpy(&d, &n->date, 4);
    return d;
}

// The paper's own controls are told directly: the window is not on the stack before its modal run.
void tellPaper(uint32_t command, uint16_t control, uintptr_t value) {
    if (g_news.window) g_news.window->sendEvent(command, control, value, 0);
}
void setControlText(uint16_t control, const char* text) {
    tellPaper(CMD_SET_TEXT, control, reinterpret_cast<uintptr_t>(text));
}

// A picture item's picture, or null: a number outside the set has none, and the item is laid out as one
// without a picture.
const ImageRecord* newsPicture(const NewsItem* n) {
    const ImageSet* set = g_news.sets[3];
    if (n->kind < 0 || uint32_t(n->kind) >= imageCount(set)) return nullptr;
    return &set->images[size_t(n->kind)];
}

// Without a font the height is 0, so the layout closes up around the absent text. The widest line
// is measured too but not needed here.
int32_t textHeight(Font* font, const char* text, int32_t width) {
    int32_t widest = 0;
    return font ? Font::textHeight(font, text, width, &widest) : 0;
}

void drawPageText(Font* font, const char* text, int32_t x, int32_t y, int32_t w, int32_t h, int32_t boxRight,
                  int32_t boxBottom) {
    if (!font) return;
    Font::drawText(font, &g_backBuffer, text, x, y, w, h, kInkColour, 2, 1, true, x, y, boxRight, boxBottom,
                   1);
}

// Checks that the id is live before fetching the record, so callers only have to test for null.
NewsItem* item(uint32_t id) {
    return isLiveRecord(g_newsItemTable, id) ? getNewsItem(id) : nullptr;
}

} // namespace

uint32_t shownNewsItem() {
    return g_news.shown;
}
Window* newspaperWindow() {
    return g_news.window;
}

void showNewsItem(uint32_t id) {
    if (!markNewsItemRead(id)) return;
    const NewsItem* n = getNewsItem(id);
    // Set before the refresh below, because drawNewsPage takes the item to draw from here. It is
    // also set when there is no window.
    g_news.shown = id;
    if (!g_news.window) return;
    // The plate follows from the id, so an item keeps its plate whenever it is shown: id 7 with 3
    // plates gives plate 1. An empty set skips this, which also avoids a modulo by zero.
    if (const uint32_t plates = imageCount(g_news.sets[0]))
        tellPaper(CMD_SET_IMAGE, kPaperPlate, n->id % plates);
    tellPaper(CMD_REFRESH, kPaperPage, 0);
    const GameDate date = itemDate(n);
    std::string shownDate;
    if (g_scenario.elapsedTimeDate)
        formatTimeOfDay(shownDate, int32_t(g_gameState.startDate.year), 1, g_gameState.date, 3, 0);
    else
        formatDate(shownDate, date, 2);
    setControlText(kPaperDate, shownDate.c_str());
    // Picks one of four consecutive title texts by the item's year: 1919 gives 0, 1920 gives 1,
    // 1970 gives 2, and 1990 or later gives 3. An item of 1969 thus uses text 1240.
    const int era = date.year < 1920 ? 0 : date.year < 1970 ? 1 : date.year < 1990 ? 2 : 3;
    setControlText(kPaperTitle, getText(kFirstTitleText + era));
    // A neighbour id of 0 means there is none, and the control then shows the other text.
    setControlText(kPaperOlder, getText(olderNewsItem(id) ? kOlderText : kNoOlderText));
    setControlText(kPaperNewer, getText(newerNewsItem(id) ? kNewerText : kNoNewerText));
    updateScreen();
}

// Returns only after the paper is closed. A call while one is open, or with an id that isn't live,
// does nothing.
void openNewspaperWindow(uint32_t id) {
    if (g_news.open || !item(id)) return;
    // Without the toolkit or the paper's layout the item is only marked read, so the pending news ends.
    if (!g_uiStarted || !packItemExists(kPaperLayout)) {
        showNewsItem(id);
        // No paper is open on this path, so the id that showNewsItem stored is cleared again.
        g_news.shown = 0;
        return;
    }
    g_news.open = true;
    playPaperSound("papnw61m.raw", false);
    ++g_news.openings;
    // Holds refreshes back while the window is loaded and filled. It must be lowered again before
    // the modal run.
    ++g_refreshSuspended;
    if (g_news.openings == 1) {
        const int numbers[3] = {kHeadlineFont, kBodyFont, kColumnFont};
        for (int i = 0; i < 3; ++i)
            if (!g_news.fonts[i]) g_news.fonts[i] = loadFont(numbers[i]);
    }
    acquirePaperImages();
    auto* window = new Window;
    if (window->loadLayout(kPaperX, kPaperY, kPaperLayout)) {
        g_news.window = window;
    } else {
        // A failed load leaves g_news.window null. showNewsItem below then still marks the item
        // read, tellPaper does nothing, and the modal run is skipped.
        delete window;
        window = nullptr;
    }
    showNewsItem(id);
    tellPaper(CMD_SET_PAINT_CALLBACK, kPaperPage, reinterpret_cast<uintptr_t>(&drawNewsPage));
    --g_refreshSuspended;
    if (window) {
        runModalWindow(window, handleNewspaperEvent, 0, 0, false, paperTimeout());
        closeWindow(window);
        delete window;
    }
    // Released only after the window is gone, since its paint callback draws from these sets.
    releasePaperImages();
    if (g_news.openings == 1) releasePaperFonts();
    g_news.window = nullptr;
    g_news.shown = 0;
    --g_news.openings;
    g_news.open = false;
}

// Fills a band with images set kColumnStep apart, starting 11 pixels left of it and clipped to it.
// A width of 243 gives (243 + 40) / 133 = 2 pieces, 376 gives 3, and less than 93 gives none. The
// key chooses the first image and the rest follow in order, wrapping round: a start of 7 in a set
// of 3 draws 1, 2, 0.
void drawNewsStrip(int32_t x, int32_t y, int32_t width, int32_t height, bool first, uint32_t key) {
    const ImageSet* set = g_news.sets[first ? 1 : 2];
    const uint32_t count = imageCount(set);
    if (!count || width <= 0 || height <= 0) return;
    const int32_t pieces = (width + 40) / kColumnStep;
    const uint32_t start = uint32_t(hashedRandomRange(key, 0, 10000));
    for (int32_t i = 0; i < pieces; ++i)
        drawImage(&set->images[(start + uint32_t(i)) % count], &g_backBuffer, x - 11 + i * kColumnStep, y,
                  true, x, y, x + width - 1, y + height - 1, 16, 0, 3, kNoTint);
}

// The first image's height stands for the whole set; an empty set gives 0, and drawNewsStrip then
// returns at once.
int32_t newsStripHeight(bool first) {
    const ImageSet* set = g_news.sets[first ? 1 : 2];
    return imageCount(set) ? frameHeight(&set->images[0], 0) : 0;
}

// Paint callback of the page control. It lays out downward from the top: the headline across the
// page, then a picture or text column on one side and the body on the other, each with a strip
// below if there is room. Choices that vary are keyed on the item's id, so a repaint asks for the
// same ones.
void drawNewsPage(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h, int32_t) {
    const NewsItem* n = item(g_news.shown);
    if (!n) return;
    const int32_t right = x + w - 1, bottom = y + h - 1;
    int32_t top = y + 5;
    Font* headlineFont = g_news.fonts[0];
    // A text of one character counts as empty, here and for the body, and takes no space.
    if (std::strlen(n->headline) > 1) {
        const int32_t lineH = textHeight(headlineFont, n->headline, w - 40);
        drawPageText(headlineFont, n->headline, x + 5, top, w - 40, lineH, right, bottom);
        top += lineH + 15;
    }
    if (top > bottom) return;

    // The picture or side column, and its strip.
    int32_t columns = 2, columnWidth = kColumnWidth, columnBottom = top;
    bool columnRight;
    if (const ImageRecord* picture = newsPicture(n)) {
        columnWidth = frameWidth(picture, 0);
        // Turns the picture's width into column units for the body to give up: 100 pixels take 1,
        // 243 take 2, 252 take 3.
        columns = columnWidth / 126 + 1;
        columnRight = true;
        const int32_t px = right - 5 - columnWidth + 1;
        drawImage(picture, &g_backBuffer, px, top, true, x, y, right, bottom, 16, 0, 3, kNoTint);
        columnBottom = top + frameHeight(picture, 0);
    } else {
        // Without a picture the side alternates by id: odd ids put the column on the right, even
        // ids on the left.
        columnRight = (n->id & 1) != 0;
        const int32_t cx = columnRight ? right - 5 - kColumnWidth + 1 : x + 5;
        const char* text = getText(kFirstSideColumnText + hashedRandomRange(n->id, 0, 20));
        Font* columnFont = g_news.fonts[2];
        // The 12 pixels are the 6 of margin on either side of the text, inside the frame.
        const int32_t textH = textHeight(columnFont, text, kColumnWidth - 12);
        drawPageText(columnFont, text, cx + 6, top + 6, kColumnWidth - 12, textH, right, bottom);
        const uint32_t ink = packColor(1, 1, 1);
        const int32_t frameH = textH + 12;
        fillRect(&g_backBuffer, cx, top, 1, frameH, ink, true, x, y, w, h);
        fillRect(&g_backBuffer, cx, top, kColumnWidth, 1, ink, true, x, y, w, h);
        fillRect(&g_backBuffer, cx + kColumnWidth - 1, top, 1, frameH, ink, true, x, y, w, h);
        columnBottom = top + frameH;
    }
    // Repeats the left edge used above for the picture or the text column, so the strip lines up
    // under either.
    const int32_t columnX = columnRight ? right - 5 - columnWidth + 1 : x + 5;
    if (columnBottom + 5 <= bottom)
        drawNewsStrip(columnX, columnBottom + 5, columnWidth,
                      std::min(newsStripHeight(true), bottom - columnBottom - 4), true,
                      uint32_t(hashedRandomRange(n->id + 1, 0, 20000)));

    // The body on the other side, and its strip.
    const int32_t bodyWidth = kPageTextWidth - kColumnStep * columns;
    // Two columns leave 642 - 2 * 133 = 376 pixels for the body. A picture of 504 pixels or more
    // takes five, which leaves less than nothing, so the body and its strip are dropped.
    if (std::strlen(n->body) > 1 && bodyWidth > 0) {
        const int32_t bx = columnRight ? x + 5 : right - 5 - bodyWidth + 1;
        Font* bodyFont = g_news.fonts[1];
        const int32_t bodyH = textHeight(bodyFont, n->body, bodyWidth);
        drawPageText(bodyFont, n->body, bx, top, bodyWidth, bodyH, right, bottom);
        const int32_t stripY = top + bodyH + 10;
        // The strip is cut to the rows left, counting the bottom one: starting right at bottom, it
        // is 1 row high.
        if (stripY <= bottom)
            drawNewsStrip(bx, stripY, bodyWidth, std::min(newsStripHeight(false), bottom - stripY + 1), false,
                          uint32_t(hashedRandomRange(n->id + 7, 0, 10000)));
    }
}

// Returns 1 for events it leaves alone and 0 for those it has dealt with. Only the release of the
// close, older and newer controls matters.
uint32_t handleNewspaperEvent(UiEvent* ev) {
    if (ev->type != EV_CONTROL_RELEASED) return 1;
    const uint32_t control = uint32_t(ev->p1);
    if (control == kPaperClose) {
        // Rewrites the event in place, so the button's release becomes the end of the modal run,
        // with result 0.
        ev->type = EV_END_MODAL;
        ev->p1 = 0;
        return 0;
    }
    if (control != kPaperOlder && control != kPaperNewer) return 1;
    const bool older = control == kPaperOlder;
    const uint32_t next = older ? olderNewsItem(g_news.shown) : newerNewsItem(g_news.shown);
    // At either end of the news a message box opens over the paper, and the item shown stays as it
    // was.
    if (!next) {
        showMessageBox(getText(older ? kNoOlderNewsText : kNoNewerNewsText), 0);
        return 0;
    }
    playPaperSound("papfl61m.raw", true);
    showNewsItem(next);
    return 0;
}

// Lets the message windows open the paper through their hook instead of calling this code
// directly.
void installNewspaperHooks() {
    g_messageWindowHooks.openNewspaper = openNewspaperWindow;
}

void resetNewspaperState() {
    // The images are held only while the paper is open, so releasing them otherwise would give
    // back a hold never taken. The fonts need no such test, as null ones are skipped.
    if (g_news.open) releasePaperImages();
    releasePaperFonts();
    g_news = NewsState{};
}
