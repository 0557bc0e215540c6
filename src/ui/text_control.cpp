/*
 * Draws a text in a rectangle and, when it is editable, runs a modal loop that edits it with the
 * keyboard. A press reaches beginEdit, which runs edit to its end and then turns the press into an
 * activation event. While editing, the real string lives in a local copy and the text member holds
 * that copy plus a caret character, so the member is clean again only once edit has returned.
 * onAttached must have counted the lines that fit, because typing is limited by that number.
 */
#include "ui/text_control.h"

#include "engine/bitmap.h"
#include "engine/font.h"
#include "engine/image_set.h"
#include "engine/main_window.h"
#include "engine/resource_cache.h"
#include "engine/timing.h"
#include "ui/control_commands.h"
#include "ui/control_kinds.h"
#include "ui/cursor.h"
#include "ui/screen_update.h"
#include "ui/win_fields.h"
#include "ui/win_layout.h"
#include "ui/window_manager.h"

#include <algorithm>
#include <cstring>

uint32_t g_nextCaretBlink = 0;

namespace {
constexpr uint32_t kCaretBlinkMs = 400;
constexpr uint32_t kEditTimeoutMs = 4000;
// The two caret characters take turns in the same slot, so the shown string keeps its length while
// blinking. The bar is also a refused character, so a typed one can't be confused with the caret.
constexpr char kCaretOn = '|';
constexpr char kCaretOff = 30;
enum : uint32_t {
    kKeyBack = 8,
    kKeyTab = 9,
    kKeyEnter = 13,
    kKeyEsc = 27,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyDelete = 46
};

bool refusedCharacter(uint8_t c, bool fileNameOnly) {
    // Mark-up characters can never be typed; a file name refuses what paths use.
    if (std::strchr("{}[]|", c)) return true;
    return fileNameOnly && std::strchr("/\\:*?\"<>", c);
}
} // namespace

TextControl::TextControl(const TextRecord* r) : Control(&r->common) {
    setTextFields(*r);
}

// The text is copied, so the record's pointer need not outlive the call; a null pointer becomes an
// empty text.
void TextControl::setTextFields(const TextRecord& r) {
    editable = r.editable;
    keepText = r.keepText;
    reserved = r.reserved;
    maxLength = r.maxLength;
    fileNameOnly = r.fileNameOnly;
    text = r.text ? r.text : "";
}

// The text itself is kept; maxLines falls back to 1 until the control is attached again.
void TextControl::resetTextFields() {
    editable = keepText = reserved = maxLength = fileNameOnly = 0;
    caretPos = 0;
    maxLines = 1;
    caretPhase = 0;
}

void TextControl::onAttached() {
    const auto* f = static_cast<const Font*>(font);
    const int32_t h = f ? f->height : 0;
    const int32_t line = h + (f ? f->lineGap : 0);
    int32_t n = line > 0 ? rec.height / line : 1;
    // The last line needs no gap below it. With a font height of 12, a gap of 3 and a rectangle of
    // 42, two full lines take 30 and the remaining 12 still hold a third.
    if (n >= 1 && rec.height - line * n >= h) ++n;
    maxLines = uint32_t(std::max(n, 1));
    Control::onAttached();
}

void TextControl::paint() {
    if (!isShown()) return;
    const int32_t x = screenX(), y = screenY();
    // The shade goes on before the text, so that it darkens the background and not the letters.
    // placeText supplies the box the text will fill, and the shade reaches a few pixels beyond it.
    if ((rec.options & kOptTextShaded) && !g_boundsOnlyMode && font && g_shadeTables[0]) {
        int32_t bx = 0, by = 0, bw = 0, bh = 0;
        Font::placeText(static_cast<Font*>(font), text.c_str(), rec.hJustify, rec.vJustify, x, y, rec.width,
                        rec.height, &bx, &by, &bw, &bh);
        remapRect(&g_backBuffer, g_shadeTables[0], bx - 8, by - 3, bx + bw + 7, by + bh + 2);
    }
    drawControlText(this, text.c_str(), x, y, rec.width, rec.height, rec.style, rec.hJustify, rec.vJustify,
                    true, (rec.options & kOptTextPlain) ? 0 : 1);
    drawDeveloperOutline(this, x, y, rec.width, rec.height);
}

// Counts lines as wrapped at the control's width. Without a font the answer is 1, which never
// exceeds maxLines.
int32_t TextControl::linesFor(const std::string& s) {
    return font ? Font::lineCount(static_cast<Font*>(font), s.c_str(), rec.width, nullptr) : 1;
}

// Overwrites the text member, so callers keep the real string elsewhere. The caret index is capped
// at the string's length, since insert throws beyond it.
void TextControl::showWithCaret(const std::string& working) {
    text = working;
    text.insert(std::min<size_t>(caretPos, text.size()), 1, caretPhase ? kCaretOff : kCaretOn);
    refresh();
    updateScreen();
}

// Returns only after Enter, Esc or the time limit. Events other than key presses are taken from
// the queue and dropped meanwhile.
void TextControl::edit() {
    if (g_cursorManager) g_cursorManager->hide(false);
    // Saved before the text may be cleared, so Esc brings back the old text even when editing
    // starts empty.
    const std::string saved = text;
    const bool timed = rec.options & kOptEditTimed;
    if (!keepText) text.clear();
    std::string working = text;
    caretPos = uint32_t(working.size());
    showWithCaret(working);
    const uint32_t start = getTickMs();
    for (bool running = true; running;) {
        const uint32_t now = getTickMs();
        // The limit runs from the start of editing and isn't extended by typing; when it passes,
        // what was typed is kept, as with Enter.
        if (timed && start + kEditTimeoutMs < now) break;
        if (now > g_nextCaretBlink) {
            caretPhase ^= 1;
            g_nextCaretBlink = now + kCaretBlinkMs;
            showWithCaret(working);
        }
        pumpWindowMessages();
        UiEvent ev{};
        waitForEvent(&ev);
        if (ev.type != EV_KEY_DOWN) continue;
        uint32_t key = uint32_t(ev.p2);
        uint8_t ch = uint8_t(ev.p3);
        // Both values change, so the key falls through to the default case and ends the edit
        // there. Without this option Tab inserts a line break.
        if ((rec.options & kOptTabIsEnter) && key == kKeyTab) key = ch = kKeyEnter;
        const uint32_t len = uint32_t(working.size());
        switch (key) {
        case kKeyLeft:
            if (caretPos > 0) --caretPos;
            break;
        case kKeyRight:
            if (caretPos < len) ++caretPos;
            break;
        case kKeyHome:
            caretPos = 0;
            break;
        case kKeyEnd:
            caretPos = len;
            break;
        case kKeyUp:
        case kKeyDown: {
            // Up and Down move by an average line length, not by the real wrapping. 60 characters
            // on 3 lines give 60 / 2.5 = 24; on a single line the step is the whole length, so the
            // caret jumps to the start or the end.
            const double lines = linesFor(working);
            const uint32_t step = uint32_t(len / std::max(lines - 0.5, 1.0));
            caretPos =
                key == kKeyUp ? (caretPos > step ? caretPos - step : 0) : std::min(caretPos + step, len);
            break;
        }
        case kKeyDelete:
            if (caretPos < len) working.erase(caretPos, 1);
            break;
        case kKeyEsc:
            working = saved;
            caretPos = std::min<uint32_t>(caretPos, uint32_t(working.size()));
            running = false;
            break;
        case kKeyBack:
            if (caretPos > 0) working.erase(--caretPos, 1);
            break;
        default: {
            if (key == kKeyTab) ch = 10;
            if (ch == kKeyEnter) {
                running = false;
                break;
            }
            // A maxLength of 0 refuses all typing, and the line break from Tab passes the same
            // tests.
            if (!ch || refusedCharacter(ch, fileNameOnly) || len >= maxLength) break;
            working.insert(caretPos, 1, char(ch));
            ++caretPos;
            // The trial includes the visible caret because it takes up room and may itself force a
            // wrap. If that makes too many lines, the character just inserted is taken out again.
            std::string withCaret = working;
            withCaret.insert(caretPos, 1, kCaretOn);
            if (linesFor(withCaret) > int32_t(maxLines)) working.erase(--caretPos, 1);
            break;
        }
        }
        // Skipped after Enter or Esc, so the caret isn't put back before the final text is stored.
        if (running) showWithCaret(working);
    }
    text = working;
    refresh();
    updateScreen();
    if (g_cursorManager) g_cursorManager->show(false);
}

// Returning 1 lets the rewritten event travel on. It is the same whether the edit was accepted,
// cancelled or not allowed at all, so a listener has to read the text to see what changed.
uint32_t TextControl::beginEdit(UiEvent* ev) {
    if (editable) edit();
    ev->type = EV_CONTROL_ACTIVATED;
    ev->p1 = rec.id;
    ev->target = this;
    return 1;
}

uint32_t TextControl::handleEvent(UiEvent* ev) {
    switch (ev->type) {
    case EV_LEFT_DOWN:
        if (!acceptsPress() || !hitTest(ev->x, ev->y, true)) break;
        // A press callback takes the place of editing and gets coordinates relative to the
        // control.
        if (pressCb) {
            pressCb(rec.id, ev->x - screenX(), ev->y - screenY());
            return 0;
        }
        return beginEdit(ev);
    case CMD_SET_EDITABLE:
        if (ev->p1 != rec.id) break;
        editable = uint32_t(ev->p2);
        return 0;
    case CMD_SET_TEXT:
    case CMD_PASS_TEXT: {
        if (ev->p1 != rec.id) break;
        const char* p = reinterpret_cast<const char*>(ev->p2);
        // Setting an equal text causes no redraw. Both commands store the text alike, but
        // CMD_PASS_TEXT returns 1 so that the event goes on.
        if (p && text != p) {
            text = p;
            refresh();
        }
        return ev->type == CMD_SET_TEXT ? 0 : 1;
    }
    case CMD_GET_TEXT:
        if (ev->p1 != rec.id) break;
        // The pointer leads into this control's own string and holds only until the text next
        // changes.
        ev->p2 = reinterpret_cast<uintptr_t>(text.c_str());
        return 0;
    default:
        break;
    }
    return Control::handleEvent(ev);
}

Control* createTextControlFromEntry(const WinControlEntry& e) {
    namespace f = win_field::text;
    RecordReader r{e.record};
    TextRecord t;
    t.editable = r.u32(f::editable);
    t.keepText = r.u32(f::keepText);
    t.maxLength = r.u32(f::maxLength);
    t.fileNameOnly = r.u32(f::fileNameOnly);
    // An entry without text gets a single space.
    t.text = e.trailingText ? e.trailingText->c_str() : " ";
    auto* c = new TextControl();
    c->initFromRecord(&e.common);
    c->setTextFields(t);
    return c;
}
