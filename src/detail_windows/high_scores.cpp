/*
 * Keeps two ranked score tables in one file and shows them in a modal window. A new result is
 * scored, tried on a copy, inserted into the table in memory, and the whole table is written back.
 * The first load without a file writes the defaults and reads them again. The table on show lives
 * on the stack of showHighScores, and the paint callback reaches it through g_highScores, which
 * points at it only while the window is in use.
 */
#include "detail_windows/high_scores.h"

#include "detail_windows/year_end_ids.h"
#include "economy/economy_records.h"
#include "engine/bitmap.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/input_queue.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/options.h"
#include "engine/resource_cache.h"
#include "platform/files.h"
#include "screens/message_box.h"
#include "ui/picture.h"
#include "ui/screen_hooks.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/records/economy.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int kNamePromptText = 2762;
constexpr int kRowFont = 5, kHeadingFont = 3, kTitleFont = 4;
// Light ink: the table stands on the dark wood of the screens' backdrop, where the dark ink hardly showed.
constexpr int32_t kInk = 0;
constexpr uint32_t kHighlightColour = 0x7FF0;

// Mends what a damaged file could hold: counts beyond the table and unterminated strings.
void mend(HighScoreTable& t) {
    for (int k = 0; k < 2; ++k) {
        // The unary plus makes a temporary of the packed field: std::min takes references, and
        // these must not bind to a packed member.
        t.count[k] = std::min<uint32_t>(+t.count[k], kHighScoreRows);
        for (HighScoreEntry& e : t.entries[k]) {
            e.name[sizeof e.name - 1] = 0;
            e.text[sizeof e.text - 1] = 0;
        }
    }
}

// False only when the file cannot be opened. A file of another size is read as far as it goes (the rest
// of the table stays zero) and left as it is: it may be a player's table from elsewhere, never to be
// replaced by the defaults.
bool readTable(HighScoreTable& t) {
    const plat::FileHandle file = plat::openFileForReading(kHighScoreFile);
    if (file < 0) return false;
    std::memset(&t, 0, sizeof t);
    auto* at = reinterpret_cast<uint8_t*>(&t);
    size_t got = 0;
    // A read may return fewer bytes than asked, so it is repeated; end of file and a read error
    // both just end the loop.
    while (got < sizeof t) {
        const int64_t n = plat::readFromFile(file, at + got, sizeof t - got);
        if (n <= 0) break;
        got += size_t(n);
    }
    uint8_t more = 0;
    const bool longer = got == sizeof t && plat::readFromFile(file, &more, 1) > 0;
    plat::closeFile(file);
    if (got != sizeof t || longer)
        logMessage(std::string(kHighScoreFile) + " is not " + std::to_string(sizeof t) +
                   " bytes; read as far as it goes");
    mend(t);
    return true;
}

// Enters the result into the table in memory; the position (0-based) or -1 when it does not qualify.
int32_t enter(HighScoreTable& t, int32_t kind, const char* name, const char* text, uint32_t a, uint32_t b,
              uint32_t c, uint32_t d, uint32_t e) {
    const uint32_t score = highScoreOf(kind, a, b, c, d, e);
    HighScoreEntry* rows = t.entries[kind];
    int32_t p = int32_t(t.count[kind]);
    // Rows run from the highest score down, compared as signed numbers, and an equal score goes in
    // above the older one. In a full table whose last row alone has 100, a new 100 takes row 7,
    // while 99 beats no row, leaves p at 8 and is turned away.
    for (int32_t i = 0; i < int32_t(t.count[kind]); ++i)
        if (int32_t(rows[i].score) <= int32_t(score)) {
            p = i;
            break;
        }
    if (p >= kHighScoreRows) return -1;
    // Moves the rows from p one down and drops the last of a full table; at p = 7 nothing moves
    // and the row is overwritten.
    std::memmove(&rows[p + 1], &rows[p], sizeof(HighScoreEntry) * size_t(kHighScoreRows - 1 - p));
    HighScoreEntry& row = rows[p];
    std::memset(&row, 0, sizeof row);
    copyStringN(row.name, name ? name : "", kHighScoreNameLength);
    copyStringN(row.text, text ? text : "", kHighScoreNameLength);
    row.a = a, row.e = e, row.b = b, row.c = c, row.d = d, row.score = score;
    t.count[kind] = std::min<uint32_t>(t.count[kind] + 1u, kHighScoreRows);
    return p;
}

struct Shown {
    HighScoreTable table{};
    bool highlight = false;
    int32_t kind = 0, row = 0;
};
struct HighScoresState {
    Shown* shown = nullptr; // the table on show while its box runs
};
HighScoresState g_highScores;

constexpr int32_t kHighlightRight = 10 + 1004;

void drawIn(Font* font, const std::string& text, int32_t x, int32_t y, int32_t w, int32_t h,
            int32_t justify) {
    if (!font) return;
    Font::drawText(font, &g_backBuffer, text.c_str(), x, y, w, h, kInk, justify, 1, false, 0, 0, 0, 0, 1);
}

void paintTable(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t) {
    if (g_highScores.shown) drawHighScoreTable(g_highScores.shown->table, x, y);
}

// Runs the game frame on each event when the hook is set, then turns a key press or an activated
// control, in place, into the event that ends the modal loop.
uint32_t tableFilter(UiEvent* ev) {
    if (g_screenHooks.runGameFrame) g_screenHooks.runGameFrame();
    if (ev->type == EV_KEY_DOWN || ev->type == EV_CONTROL_ACTIVATED) {
        ev->type = EV_END_MODAL;
        ev->p1 = kHighScoreTable;
    }
    return 1;
}

} // namespace

// From the default entries: kind 0 with a = 45 and e = 1 gives 2 x 45 = 90; kind 1 with a = 1 and
// wins of 4, 5 and 9 gives (4 + 10 + 27) x 2 = 82.
uint32_t highScoreOf(int32_t kind, uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) {
    if (kind == 0) return (e + 1) * a;
    return (b + 2 * c + 3 * d) * (a + 1);
}

bool loadHighScores(HighScoreTable& table) {
    std::memset(&table, 0, sizeof table);
    if (readTable(table)) return true;
    createDefaultHighScores();
    if (readTable(table)) return true;
    std::memset(&table, 0, sizeof table);
    return false;
}

bool saveHighScores(const HighScoreTable& table) {
    return plat::writeFileAtomic(kHighScoreFile, &table, sizeof table);
}

bool createDefaultHighScores() {
    struct Default {
        int32_t kind;
        int name, text;
        uint32_t a, b, c, d, e;
    };
    // The names are the first five chairmen's; the scenario titles are campaign scenarios'.
    static constexpr Default kDefaults[] = {
        {1, 1541, 2763, 1, 4, 5, 9, 1},   {1, 1543, 2763, 0, 5, 6, 7, 1},   {0, 1545, 3104, 45, 1, 3, 13, 1},
        {0, 1547, 2797, 60, 1, 3, 13, 2}, {0, 1549, 2809, 13, 1, 3, 13, 0},
    };
    // Built whole in memory and written once, so a folder that refuses the file never half-holds it.
    HighScoreTable t{};
    // enter ranks them by score, so the order of the list doesn't matter: kind 0 ends up as 180,
    // 90, 13 and kind 1 as 82, 38.
    for (const Default& d : kDefaults)
        enter(t, d.kind, getText(d.name), getText(d.text), d.a, d.b, d.c, d.d, d.e);
    return saveHighScores(t);
}

int32_t recordHighScore(int32_t kind, const char* name, const char* text, uint32_t a, uint32_t b, uint32_t c,
                        uint32_t d, uint32_t e) {
    // Another kind would index past the two tables.
    if (kind != 0 && kind != 1) return 0;
    HighScoreTable t;
    loadHighScores(t);
    // Tried on a copy first, so the player is asked for a name only when the result qualifies. The
    // score doesn't depend on the name, so the later enter finds the same position.
    HighScoreTable probe = t;
    if (enter(probe, kind, "", "", a, b, c, d, e) < 0) return 0;
    char typed[kHighScoreNameLength + 1] = {};
    if (!name) {
        const Player* me = getLocalPlayer();
        copyStringN(typed, me ? me->name : g_options ? g_options->playerName : "", kHighScoreNameLength);
        showMessageBox(getText(kNamePromptText), kBoxOk, -1, -1, typed, kHighScoreNameLength, -1, nullptr,
                       nullptr, 0, 0);
        typed[kHighScoreNameLength] = 0;
        name = typed;
    }
    const int32_t p = enter(t, kind, name, text, a, b, c, d, e);
    saveHighScores(t);
    return p + 1;
}

void drawHighScoreTable(const HighScoreTable& table, int32_t x, int32_t y) {
    // The fonts are loaded for each drawing and released at the end; one that is null only loses
    // its own texts, as drawIn skips it.
    Font* rowFont = loadFont(kRowFont);
    Font* headingFont = loadFont(kHeadingFont);
    Font* titleFont = loadFont(kTitleFont);
    static constexpr int32_t kColumnX[] = {20, 310, 610, 760, 900}, kColumnW[] = {280, 290, 100, 100, 80};
    static constexpr int32_t kHeadingX[] = {10, 310, 610, 765, 900}, kHeadingW[] = {280, 290, 150, 130, 130};
    // Campaigns stand on top. From y = 0 their title is at 40, the headings at 80 and the rows
    // from 110 to 320; for kind 0 these are 410, 450 and 480 to 690.
    for (int32_t kind : {1, 0}) {
        const int32_t titleY = y + (kind == 1 ? 40 : 410);
        drawIn(titleFont, getText(kind == 1 ? 2711 : 2749), x, titleY, 1024, 30, 0);
        const int32_t headingY = titleY + 40;
        const int headings[] = {2750, 2751, 2752, kind == 1 ? 2753 : 2754, 2755};
        for (int col = 0; col < 5; ++col) {
            int32_t hx = kHeadingX[col], hw = kHeadingW[col];
            if (kind == 1 && col == 3) hx = 740, hw = 160;
            // The score's heading box would run past the 1024-wide screen and cut its text: it ends
            // where the highlight frame does.
            hw = std::min(hw, kHighlightRight - hx);
            drawIn(headingFont, getText(headings[col]), x + hx, headingY, hw, 24, col < 2 ? 2 : 3);
        }
        // Clamped again, because a table passed in directly need not have come through
        // loadHighScores.
        const int32_t rows = int32_t(std::min<uint32_t>(+table.count[kind], kHighScoreRows));
        for (int32_t i = 0; i < rows; ++i) {
            const HighScoreEntry& e = table.entries[kind][i];
            const int32_t rowY = headingY + 30 * (i + 1);
            const std::string number = std::to_string(i + 1);
            std::string cells[5];
            cells[0] = formatMessage("%1) %2", number.c_str(), e.name);
            cells[1] = e.text;
            if (kind == 1) {
                cells[2] = getText(e.a == 0 ? 2756 : e.a == 1 ? 2757 : 2758);
                const std::string d = std::to_string(e.d), c = std::to_string(e.c), b = std::to_string(e.b);
                cells[3] = "[n1]" + formatMessage(getText(2764), d.c_str(), c.c_str(), b.c_str());
            } else {
                // The percent sign goes in as an argument, since in the template it introduces a
                // placeholder.
                cells[2] = formatMessage("%1%2", std::to_string(e.a).c_str(), "%");
                cells[3] = getText(e.e == 0 ? 2761 : e.e == 1 ? 2760 : 2759);
            }
            cells[4] = std::to_string(e.score);
            for (int col = 0; col < 5; ++col) {
                int32_t cx = kColumnX[col], cw = kColumnW[col];
                // A campaign's three win counts run longer than the column: their cell takes the room
                // between the difficulty's and the score's texts, so they stay on one line.
                if (kind == 1 && col == 3) cx = kCampaignWinsX, cw = kCampaignWinsWidth;
                drawIn(rowFont, cells[col], x + cx, rowY, cw, 24, col < 2 ? 2 : 3);
            }
            // The frame follows the open window's state, not the table passed in, so a drawing
            // outside showHighScores has none. Its row counts from 0, while recordHighScore
            // returns positions from 1.
            if (g_highScores.shown && g_highScores.shown->highlight && g_highScores.shown->kind == kind &&
                g_highScores.shown->row == i)
                frameRect(&g_backBuffer, x + 10, rowY - 3, 1004, 26, 1, kHighlightColour, false, 0, 0, 0, 0);
        }
    }
    for (Font* f : {rowFont, headingFont, titleFont})
        if (f) releaseResource(f);
}

void showHighScores(bool suspendRefresh, bool highlight, int32_t kind, int32_t row) {
    // Drops input still queued, so an earlier key press doesn't close the window at once.
    clearInputEvents();
    Shown shown;
    shown.highlight = highlight, shown.kind = kind, shown.row = row;
    loadHighScores(shown.table);
    auto* w = new Window;
    if (!w->loadLayout(0, 0, kHighScoreLayout)) {
        delete w;
        // Raised on this path too, because the caller lowers the count whether or not the window
        // opened.
        if (suspendRefresh) ++g_refreshSuspended;
        return;
    }
    // The previous pointer is put back at the end, so a nested call leaves the outer window its
    // own table.
    Shown* const saved = g_highScores.shown;
    g_highScores.shown = &shown;
    if (auto* area = dynamic_cast<PictureControl*>(w->findControl(kHighScoreTable)))
        area->paintCb = paintTable;
    if (suspendRefresh) ++g_refreshSuspended;
    runModalWindow(w, tableFilter, 0, 0, false, 0);
    closeWindow(w);
    w->freeImages();
    delete w;
    // Has to come after the window is gone, since painting reads through this pointer, and before
    // shown leaves scope, or it would dangle.
    g_highScores.shown = saved;
}

void resetHighScoresState() {
    g_highScores = HighScoresState{};
}
