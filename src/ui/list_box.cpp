/*
 * Implements a list of text rows with selection, scrolling and optional owner-drawn rows, which
 * can also act as a drop-down that opens a second list as its pop-up. Each row is a text and a
 * data word kept in two parallel vectors; recount() derives the scroll limits from them and must
 * follow any change in their number. Input and commands enter through handleEvent(), where 0 means
 * consumed and 1 lets the event travel on, often rewritten as an activation. Selection changes
 * mostly go through select() and scrolling through scrollTo(), which tell the owner's callbacks,
 * while rebuildRows() pairs the prepare and release callbacks for the rows in view.
 */
#include "ui/list_box.h"

#include "engine/bitmap.h"
#include "engine/image_set.h"
#include "engine/input_queue.h"
#include "engine/resource_cache.h"
#include "engine/timing.h"
#include "ui/button.h"
#include "ui/control_commands.h"
#include "ui/control_kinds.h"
#include "ui/control_record.h"
#include "ui/cursor.h"
#include "ui/picture.h"
#include "ui/screen_update.h"
#include "ui/scroll_bar.h"
#include "ui/win_fields.h"
#include "ui/win_layout.h"
#include "ui/window.h"
#include "ui/window_manager.h"

#include <algorithm>

namespace {
// Tested in p4 of a mouse move, so a drag ends even when the button's release never reached the
// list.
constexpr uint32_t kLeftButtonHeld = 0x400;
// Longest time in milliseconds between two releases on the same row that still makes a double
// click.
constexpr uint32_t kDoubleClickMs = 700;
// Shortest time in milliseconds between two steps while a drag is held above or below the rows.
constexpr uint32_t kAutoScrollMs = 225;
constexpr int kListSelectVolume = 90;
// The values are the Windows virtual-key codes, compared with p2 of a key event.
enum : uint32_t {
    kKeyEnter = 13,
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyUp = 38,
    kKeyDown = 40
};

// Suspends screen updates while a list changes several things at once.
struct HoldUpdates {
    // A counter, not a flag, because holds nest: openPopup() holds while the row commands it sends
    // take holds of their own in addRow().
    HoldUpdates() { ++g_refreshSuspended; }
    ~HoldUpdates() { --g_refreshSuspended; }
};
} // namespace

ListBoxControl::ListBoxControl(const ListBoxRecord* r) : Control(&r->common) {
    setListFields(*r);
}

// Used both by the record constructor and by createListBoxFromEntry(), so the limits below apply
// however the list was made.
void ListBoxControl::setListFields(const ListBoxRecord& r) {
    cfg = r;
    // The common part has already gone to Control. Clearing the copy keeps cfg from holding the
    // caller's pointers, as clearing the image set name does further down.
    cfg.common = ControlRecord{};
    // Layout numbers are screen sizes: larger ones would only overflow the row arithmetic.
    for (int32_t* v : {&cfg.visibleRows, &cfg.rowsLeft, &cfg.rowsTop, &cfg.rowWidth, &cfg.rowHeight,
                       &cfg.rowGap, &cfg.scrollBarX, &cfg.scrollBarY, &cfg.rowBackdropExtra})
        *v = clampGeometry(*v);
    // Negative values become 0, but a row height and gap of 0 remain possible. Code that divides
    // by pitch() therefore checks it first.
    cfg.visibleRows = std::max(cfg.visibleRows, 0);
    cfg.rowHeight = std::max(cfg.rowHeight, 0);
    cfg.rowGap = std::max(cfg.rowGap, 0);
    if (r.rowImageSetName && *r.rowImageSetName) rowImageSet = loadImageSet(r.rowImageSetName);
    cfg.rowImageSetName = nullptr;
}

// Takes the list apart from the outside in: the pop-up, the link from an owning drop-down, the
// child controls, then the prepared rows and the image set. Releasing rows comes late but still
// within the list's life, as releaseCb is handed this list.
ListBoxControl::~ListBoxControl() {
    closePopup(false);
    // Matters when a pop-up is destroyed by something other than closePopup(), which clears the
    // owner's pointer itself beforehand.
    if (dropDownOwner && dropDownOwner->popup == this) dropDownOwner->popup = nullptr;
    auto removeChild = [this](Control* child) {
        if (!child) return;
        // A child that was added to a window is removed through that window; only without a window
        // does the list delete it itself.
        if (window) {
            child->parent = nullptr;
            window->removeControl(child);
        } else {
            delete child;
        }
    };
    removeChild(scrollBar);
    removeChild(dropButton);
    scrollBar = nullptr;
    dropButton = nullptr;
    freeDynamicControlId(scrollBarId);
    freeDynamicControlId(dropButtonId);
    if (window) window->removeControls(0, 0xFFFF, this);
    // Never lowered again, so from here on rebuildRows() does nothing and cannot prepare rows that
    // nobody would release.
    ++rebuildSuppressed;
    if (releaseCb)
        for (size_t k = 0; k < preparedData.size(); ++k)
            releaseCb(this, preparedFirst + int32_t(k), preparedData[k]);
    if (rowImageSet) releaseResource(rowImageSet);
    if (g_captureControl == this) g_captureControl = nullptr;
}

// Gives the first row with this data word, or -1. findLastRow() differs only when several rows
// share the word.
int32_t ListBoxControl::findRow(int32_t data) const {
    for (int32_t i = 0; i < rowCount(); ++i)
        if (rowDataWords[size_t(i)] == data) return i;
    return -1;
}

// Of rows sharing the data word, the last one: what a select by data picks.
int32_t ListBoxControl::findLastRow(int32_t data) const {
    for (int32_t i = rowCount() - 1; i >= 0; --i)
        if (rowDataWords[size_t(i)] == data) return i;
    return -1;
}

// Returns -1 for a row outside the list, including the -1 that means no selection, so callers can
// pass selectedRow unchecked. A row whose own data word is -1 looks the same.
int32_t ListBoxControl::rowData(int32_t i) const {
    return i >= 0 && i < rowCount() ? rowDataWords[size_t(i)] : -1;
}

// With 10 rows and 4 visible, maxTopRow is 6 and shownRows 4; with 3 rows they are 0 and 3. topRow
// is left alone, so after a removal the caller has to bring it back in range.
void ListBoxControl::recount() {
    maxTopRow = std::max(0, rowCount() - cfg.visibleRows);
    shownRows = std::clamp(rowCount(), 0, std::max(cfg.visibleRows, 0));
}

void ListBoxControl::refreshShown() {
    if (!isShown()) return;
    refresh();
    updateScreen();
}

// The order counts: the drop-down's button is placed at buttonX, so measuring comes before
// makeChildren(), and the scroll bar must exist before its range is set.
void ListBoxControl::onAttached() {
    if (cfg.dropDown && imageSet) measureDropDown();
    if (window) makeChildren();
    recount();
    updateScrollBarState();
    Control::onAttached();
}

// Reads the drop-down's geometry from its pictures: 6 is the closed box, 9, 10 and 11 the pop-up's
// top, row strip and bottom. edge() gives the right or bottom edge of an image's first frame, or 0
// if the image is missing.
void ListBoxControl::measureDropDown() {
    auto edge = [this](int32_t n, bool bottom) {
        const ImageRecord* im = controlImage(this, n);
        if (!im) return 0;
        FrameBox box{};
        frameBounds(&box, im, 0);
        return clampGeometry(bottom ? box.top + box.height : box.left + box.width);
    };
    buttonX = edge(6, false);
    popupRowHeight = edge(10, true);
    popupStripX = edge(10, false);
    popupTopHeight = edge(9, true);
    popupBottomHeight = edge(11, true);
}

// The common part of a child's record: the list's group, layer, image set and help, owned by the list.
static ControlRecord childRecord(const ListBoxControl* list, uint16_t id, uint16_t typeBit, int32_t x,
                                 int32_t y) {
    ControlRecord r = commonRecord(typeBit, id, list->rec.layer, clampGeometry(x), clampGeometry(y));
    r.group = list->rec.group;
    // The record borrows the list's strings, so it may be used only while the list lives and its
    // strings stay unchanged. The callers build the child from it at once.
    r.imageSetName = list->imageSetName ? list->imageSetName->c_str() : nullptr;
    r.helpText = list->helpText.c_str();
    r.helpTopic = list->helpTopic.c_str();
    r.parent = const_cast<ListBoxControl*>(list);
    return r;
}

// A list gets either a drop button or a scroll bar, never both. The early returns keep a second
// attachment from making another child and losing the first one's id.
void ListBoxControl::makeChildren() {
    if (cfg.dropDown) {
        if (dropButton) return;
        ButtonRecord b;
        b.common =
            childRecord(this, dropButtonId = allocDynamicControlId(), kButtonControl, rec.x + buttonX, rec.y);
        b.normalImage = 7;
        b.pressedImage = 8;
        dropButton = new ButtonControl(&b);
        window->addControl(dropButton);
        return;
    }
    if (scrollBar) return;
    ScrollBarRecord s;
    s.common = childRecord(this, scrollBarId = allocDynamicControlId(), kScrollBarControl,
                           rec.x + cfg.scrollBarX, rec.y + cfg.scrollBarY);
    s.page = cfg.visibleRows;
    s.insetX = int32_t(cfg.scrollWords[0]);
    s.insetY = int32_t(cfg.scrollWords[1]);
    s.endInset = int32_t(cfg.scrollWords[2]);
    scrollBar = new ScrollBarControl(&s);
    scrollBar->scrolledList = this;
    // The cast holds because scrolledList was set to this list just above. scrollTo() moves the
    // bar in turn, but a repeated call for the same row returns at once, so the two cannot chase
    // each other.
    scrollBar->scrollList = [](Control* list, int32_t row) {
        static_cast<ListBoxControl*>(list)->scrollTo(row, false);
    };
    window->addControl(scrollBar);
}

void ListBoxControl::toggleDropDown() {
    if (popup)
        closePopup(true);
    else
        openPopup();
}

// The pop-up: a framed list under the drop-down holding a copy of its rows; it captures input until
// a row is chosen or the drop-down is pressed again.
void ListBoxControl::openPopup() {
    // An empty drop-down does not open, and an open one is not opened twice.
    if (!window || popup || rowCount() == 0) return;
    {
        // The inner block ends the hold before updateScreen() below, so the frame, the rows and
        // the selection appear in one update.
        HoldUpdates hold;
        const int32_t n = std::min(rowCount(), cfg.visibleRows);
        const int32_t top = rec.y + rec.height;
        auto frame = [this](int16_t image, int32_t y) {
            PictureRecord p;
            p.common = childRecord(this, 0, kPictureControl, rec.x, y);
            p.image = image;
            popupFrame.push_back(new PictureControl(&p));
            window->addControl(popupFrame.back());
        };
        // The pieces are stacked without gaps. With a top of 4, strips of 18 and 5 rows, the
        // strips start at 4, 22, 40, 58 and 76 below the drop-down and the bottom piece at 94.
        frame(9, top);
        for (int32_t i = 0; i < n; ++i)
            frame(10, top + popupTopHeight + i * popupRowHeight);
        frame(11, top + popupTopHeight + n * popupRowHeight);

        ListBoxRecord r;
        r.common = childRecord(this, popupId = allocDynamicControlId(), kListBoxControl, rec.x, top);
        r.common.width = rec.width;
        r.common.height = int16_t(clampGeometry(n * popupRowHeight + popupTopHeight + popupBottomHeight));
        r.common.font = rec.font;
        r.visibleRows = n;
        r.rowsLeft = cfg.rowsLeft;
        r.rowWidth = cfg.rowWidth;
        // Rows start where the first strip starts and are as high as a strip, so the text lines up
        // with the frame pictures.
        r.rowsTop = popupTopHeight;
        r.rowHeight = popupRowHeight;
        for (int i = 0; i < 3; ++i)
            r.scrollWords[i] = cfg.scrollWords[i];
        r.textJustifyH = cfg.textJustifyH;
        r.textJustifyV = cfg.textJustifyV;
        r.scrollBarX = popupStripX;
        r.keysEnabled = 1;
        r.selectionInverted = 1;
        // The bar shows only when the drop-down has more rows than the pop-up can display.
        r.scrollBarAuto = 1;
        r.isPopup = 1;
        popup = new ListBoxControl(&r);
        popup->dropDownOwner = this;
        window->addControl(popup);
        g_captureControl = popup;
        // All rows are copied, not just the n visible ones, so the pop-up can scroll. addRow()
        // makes its own copy of the text, and a negative data word survives the trip through the
        // unsigned p3.
        for (int32_t i = 0; i < rowCount(); ++i) {
            UiEvent add{};
            add.type = CMD_ADD_ROW;
            add.p1 = popupId;
            add.p2 = reinterpret_cast<uintptr_t>(rowTexts[size_t(i)].c_str());
            add.p3 = uint32_t(rowDataWords[size_t(i)]);
            popup->handleEvent(&add);
        }
        UiEvent select{};
        select.type = CMD_SELECT;
        select.p1 = popupId;
        // Without a selection the pop-up starts on row 0. The drop-down's own selection stays as
        // it was until a row is chosen.
        select.p2 = uint32_t(std::max(selectedRow, 0));
        popup->handleEvent(&select);
        refresh();
    }
    updateScreen();
}

void ListBoxControl::closePopup(bool updateNow) {
    if (!popup) return;
    {
        HoldUpdates hold;
        ListBoxControl* p = popup;
        // Cleared before the removal, so that the pop-up's destructor finds no link to undo and
        // offerToDropDown() can tell that the pop-up has gone.
        popup = nullptr;
        if (window)
            window->removeControl(p);
        else
            delete p;
        freeDynamicControlId(popupId);
        popupId = 0;
        for (Control* picture : popupFrame)
            if (window)
                window->removeControl(picture);
            else
                delete picture;
        popupFrame.clear();
        g_captureControl = nullptr;
        refresh();
    }
    // The destructor passes false, as a list being torn down should not trigger a redraw.
    if (updateNow) updateScreen();
}

void ListBoxControl::updateScrollBarState() {
    if (!scrollBar) return;
    // The bar is needed when rows overflow, or whenever scrollBarAuto is not 1.
    const bool needed = rowCount() > cfg.visibleRows || cfg.scrollBarAuto != 1;
    // The range counts the possible top rows: 10 rows with 4 visible give 7 positions, 0 to 6, so
    // the last position, range - 1, equals maxTopRow.
    scrollBar->range = rowCount() > cfg.visibleRows ? rowCount() - cfg.visibleRows + 1 : 1;
    if (needed != scrollBarShown) {
        scrollBarShown = needed;
        if (needed)
            scrollBar->setState(kStateShown);
        else
            scrollBar->clearState(kStateShown);
        refresh();
    }
    if (isShown()) updateScreen();
}

// Releases every row prepared before, then prepares those now in view. The data words are
// remembered in preparedData because the rows may have been erased or changed by the time they are
// released.
void ListBoxControl::rebuildRows() {
    if (rebuildSuppressed || (!prepareCb && !releaseCb)) return;
    if (releaseCb)
        for (size_t k = 0; k < preparedData.size(); ++k)
            releaseCb(this, preparedFirst + int32_t(k), preparedData[k]);
    preparedData.clear();
    preparedFirst = topRow;
    for (int32_t i = 0; i < shownRows && topRow + i < rowCount(); ++i) {
        const int32_t row = topRow + i, data = rowDataWords[size_t(row)];
        preparedData.push_back(data);
        // The position passed here is based on rec.x and rec.y, whereas paintRowCb gets screen
        // coordinates.
        if (prepareCb)
            prepareCb(this, row, data, rec.x + cfg.rowsLeft, rec.y + cfg.rowsTop + i * pitch(), cfg.rowWidth,
                      cfg.rowHeight);
    }
}

// The row is clamped first, so stepping past either end is silent and calls nobody. topRowCb hears
// of the new top row before the rows are prepared again.
void ListBoxControl::scrollTo(int32_t row, bool withSound) {
    row = std::clamp(row, 0, maxTopRow);
    if (row == topRow) return;
    topRow = row;
    if (scrollBar) scrollBar->setPosition(topRow, false);
    if (withSound) playControlSound(kSoundScroll, 100);
    if (topRowCb) topRowCb(topRow, rowData(topRow));
    rebuildRows();
    refreshShown();
}

// Accepts -1 to clear the selection and ignores the row already selected or one outside the list,
// so selectionCb hears only of real changes.
void ListBoxControl::select(int32_t row, bool updateScreenNow) {
    if (row == selectedRow || row < -1 || row >= rowCount()) return;
    const int32_t before = topRow;
    if (row != -1) {
        if (row < topRow)
            scrollTo(row, true);
        else if (row >= topRow + cfg.visibleRows)
            scrollTo(row - cfg.visibleRows + 1, true);
    }
    selectedRow = row;
    // If the list had to scroll, scrollTo() has already played its own sound.
    if (before == topRow && row != -1) playControlSound(kSoundListSelect, kListSelectVolume);
    if (selectionCb) selectionCb(row, rowData(row));
    if (isShown()) {
        refresh();
        if (updateScreenNow) updateScreen();
    }
}

void ListBoxControl::addRow(const char* text, int32_t data, bool quietly) {
    // Must be read before recount(), which may raise maxTopRow and make a list at its end look as
    // if it were not.
    const bool atLastPage = topRow == maxTopRow;
    rowTexts.emplace_back(text ? text : "");
    rowDataWords.push_back(data);
    recount();
    // A quiet row is only stored and counted. Rows are not prepared and the bar is not updated
    // until something like CMD_REFRESH_LISTS does it, which saves work when many rows are added in
    // a run.
    if (quietly) return;
    HoldUpdates hold;
    rebuildRows();
    updateScrollBarState();
    if ((rec.options & kOptListFollowsNewest) && atLastPage) {
        topRow = maxTopRow;
        if (scrollBar) scrollBar->setPosition(scrollBar->range - 1, false);
    }
    refresh();
}

// Keeps topRow, the selection and the last clicked row pointing at the same rows while the indexes
// behind the removed one move down by one.
void ListBoxControl::removeRow(int32_t i) {
    if (i < 0 || i >= rowCount()) return;
    {
        HoldUpdates hold;
        if (i == selectedRow) lastClickRow = -1;
        // When the top row of the last page goes, the view first moves up by one. With 5 rows, 4
        // visible and topRow 1, removing row 1 scrolls to 0, so the remaining 4 rows fill the
        // page.
        if (i == topRow && topRow >= maxTopRow) {
            scrollTo(topRow - 1, true);
            if (maxTopRow > 0) --maxTopRow;
            scrollTo(topRow, false);
        }
        rowTexts.erase(rowTexts.begin() + i);
        rowDataWords.erase(rowDataWords.begin() + i);
        recount();
        topRow = std::min(topRow, maxTopRow);
        if (lastClickRow > i)
            --lastClickRow;
        else if (lastClickRow == i)
            lastClickRow = -1;
        // The same row stays selected under its new index, so selectionCb is not called.
        if (selectedRow > i) {
            --selectedRow;
        } else if (selectedRow == i) {
            if (rowCount() > 0)
                selectedRow = std::min(selectedRow, rowCount() - 1);
            else
                select(-1, false);
        }
        rebuildRows();
        updateScrollBarState();
        refresh();
    }
    if (isShown()) updateScreen();
}

// Suppressing the rebuild avoids preparing rows that are about to go. The final rebuildRows()
// finds no rows left and so only releases the old ones.
void ListBoxControl::clear() {
    ++rebuildSuppressed;
    while (rowCount() > 0)
        removeRow(0);
    --rebuildSuppressed;
    rebuildRows();
}

// Returns the visible slot under a screen position, which may have no row in it, or -1. A gap
// counts to the row above it, except the gap after the last slot: with 4 slots, a pitch of 54 and
// a gap of 2, y 53 is slot 0 and y 214 is outside.
int32_t ListBoxControl::slotAt(int32_t px, int32_t py) const {
    const int32_t x = px - screenX() - cfg.rowsLeft, y = py - screenY() - cfg.rowsTop;
    if (pitch() <= 0 || x < 0 || y < 0 || x >= cfg.rowWidth || y >= cfg.visibleRows * pitch() - cfg.rowGap)
        return -1;
    return y / pitch();
}

// Draws each slot in layers: backdrop, separator, then text or the owner's drawing, then the
// selection's shading. A drop-down shows only its box and the selected row's text; its rows are
// drawn by the pop-up.
void ListBoxControl::paint() {
    if (!isShown() || g_animationOnlyMode) return;
    const int32_t sx = screenX(), sy = screenY();
    if (cfg.dropDown) {
        drawControlImage(this, 6, sx, sy, 16, 3, kNoTint);
        if (selectedRow >= 0 && selectedRow < rowCount())
            drawControlText(this, rowTexts[size_t(selectedRow)].c_str(), sx + cfg.rowsLeft, sy, cfg.rowWidth,
                            rec.height, rec.style, int32_t(cfg.textJustifyH), int32_t(cfg.textJustifyV),
                            false, 1);
        drawDeveloperOutline(this, sx, sy, rec.width, rec.height);
        return;
    }
    for (int32_t i = 0; i < cfg.visibleRows; ++i) {
        const int32_t x0 = sx + cfg.rowsLeft, y0 = sy + cfg.rowsTop + i * pitch();
        // These edges are inclusive, hence the - 1; y1g also takes in the gap below the row.
        const int32_t x1 = x0 + cfg.rowWidth - 1, y1 = y0 + cfg.rowHeight - 1, y1g = y1 + cfg.rowGap;
        const bool separatorBelow = cfg.rowSeparators && i + 1 < cfg.visibleRows && i < shownRows;
        if (cfg.rowBackdrop && rowImageSet) {
            auto* set = static_cast<ImageSet*>(rowImageSet);
            if (cfg.rowBackdropImage < set->imageCount && cfg.rowBackdropImage < set->images.size()) {
                // In a list with separators, an empty slot has no line below it, so its backdrop
                // reaches across the gap instead.
                const int32_t bottom =
                    (cfg.rowSeparators && i + 1 < cfg.visibleRows && !separatorBelow ? y1g : y1) +
                    cfg.rowBackdropExtra;
                // The offset counts from row 0, not from the first visible row, which ties the
                // tile pattern to the rows as they scroll.
                tileImageInRect(&g_backBuffer, ImageSet::image(set, cfg.rowBackdropImage), 0,
                                (topRow + i) * pitch(), x0, y0, x1, bottom);
            }
        }
        // Comes after the backdrop, so empty slots still get theirs.
        if (i >= shownRows) continue;
        const int32_t row = topRow + i;
        if (row >= rowCount()) break;
        if (separatorBelow && cfg.rowGap > 0)
            fillRect(&g_backBuffer, x0, y1 + 1, cfg.rowWidth, cfg.rowGap, 0, g_clipToDrawRect,
                     g_drawRect.left, g_drawRect.top, g_drawRect.right - g_drawRect.left + 1,
                     g_drawRect.bottom - g_drawRect.top + 1);
        const bool selected = row == selectedRow;
        // The callback replaces the text drawing altogether. The inverted selection below is still
        // laid over what it drew.
        if (paintRowCb) {
            paintRowCb(rowTexts[size_t(row)].c_str(), rowDataWords[size_t(row)], x0, y0, cfg.rowWidth,
                       cfg.rowHeight, selected);
        } else {
            const int32_t colour = !cfg.selectionInverted && selected ? rec.style : 0;
            drawControlText(this, rowTexts[size_t(row)].c_str(), x0, y0, cfg.rowWidth, cfg.rowHeight, colour,
                            int32_t(cfg.textJustifyH), int32_t(cfg.textJustifyV), false, 1);
        }
        if (cfg.selectionInverted && selected && g_shadeTables[0])
            remapRect(&g_backBuffer, g_shadeTables[0], x0, y0, x1, y1g);
    }
    drawDeveloperOutline(this, sx, sy, rec.width, rec.height);
}

// Returns 0 when the list used the event and 1 when it should travel on. A 1 may come with the
// event rewritten into an activation, which the owner then receives in place of the release.
uint32_t ListBoxControl::mouse(UiEvent* ev) {
    const int32_t x = ev->x - screenX(), y = ev->y - screenY();
    switch (ev->type) {
    case EV_LEFT_DOWN: {
        if (!hitTest(ev->x, ev->y, true)) return 1;
        if (cfg.dropDown) {
            if (x >= buttonX) return 1; // the button's
            toggleDropDown();
            return 0;
        }
        // With a press callback the owner handles the press itself; nothing is selected and no
        // drag begins.
        if (pressCb) {
            pressCb(rec.id, x, y);
            return 0;
        }
        if (rowCount() == 0 || pitch() <= 0) return 1;
        if (scrollBarShown && scrollBar && x >= cfg.scrollBarX) return 1;
        if (x < cfg.rowsLeft || y < cfg.rowsTop || x >= cfg.rowsLeft + cfg.rowWidth ||
            y >= cfg.rowsTop + cfg.visibleRows * pitch())
            return 1;
        // In this mode rows are not selected by mouse presses.
        if (rec.options & kOptListEnterConfirms) return 1;
        const int32_t row = (y - cfg.rowsTop) / pitch() + topRow;
        if (row >= rowCount()) return 1;
        // Set even if the row is already selected, since the release needs it to recognise a
        // second click.
        tracking = true;
        if (row != selectedRow) select(row, true);
        return 0;
    }
    case EV_MOUSE_MOVE: {
        const bool dragging = tracking && (ev->p4 & kLeftButtonHeld);
        const bool popupHovered = cfg.isPopup && x < cfg.scrollBarX && hitTest(ev->x, ev->y, false);
        if (!(dragging || popupHovered) || pitch() <= 0 || shownRows == 0) return 1;
        // Clamped to the filled slots, so a drag beyond either end holds the first or last row in
        // view while autoScroll() moves the list on.
        const int32_t row = std::clamp((y - cfg.rowsTop) / pitch(), 0, shownRows - 1) + topRow;
        if (row != selectedRow) select(row, true);
        return 0;
    }
    case EV_LEFT_UP: {
        if (cfg.isPopup) {
            tracking = false;
            if (!hitTest(ev->x, ev->y, true)) return 1;
            // Releasing over the pop-up makes the choice. The event leaves as an activation
            // carrying the pop-up's id, which handleEvent() of the drop-down looks for.
            ev->type = EV_CONTROL_ACTIVATED;
            ev->p1 = rec.id;
            ev->p2 = uint32_t(selectedRow);
            ev->p3 = uint32_t(rowData(selectedRow));
            ev->target = this;
            return 1;
        }
        if (!tracking) return 1;
        tracking = false;
        const uint32_t now = getTickMs();
        // The first click on a row only notes the row and time. For releases on one row at 1000,
        // 1500 and 2400 ms, the second is a double click after 500 ms and the third, 900 ms later,
        // sends EV_LIST_ROW_AGAIN.
        if (selectedRow != lastClickRow) {
            lastClickRow = selectedRow;
            lastClickTime = now;
            return 0;
        }
        // The unsigned difference stays right when the tick counter wraps around.
        const bool quick = now - lastClickTime < kDoubleClickMs;
        ev->type = quick ? EV_CONTROL_ACTIVATED : EV_LIST_ROW_AGAIN;
        ev->p1 = rec.id;
        ev->p2 = uint32_t(selectedRow);
        ev->p3 = uint32_t(rowData(selectedRow));
        ev->p4 = quick ? 2 : 1;
        ev->target = this;
        lastClickTime = now;
        return 1;
    }
    default:
        return 1;
    }
}

uint32_t ListBoxControl::keys(UiEvent* ev) {
    if (!cfg.keysEnabled || rowCount() == 0) return 1;
    const bool hadNone = selectedRow == -1;
    // Without a selection the keys step from row 0; the selection itself changes only through
    // select(), so a key that moves nothing never shows a row as chosen that its owner was not told of.
    const int32_t from = hadNone ? 0 : selectedRow;
    int32_t to = from;
    switch (ev->p2) {
    case kKeyUp:
        --to;
        break;
    case kKeyDown:
        ++to;
        break;
    case kKeyPageUp:
        // A page moves one row less than is visible, so with 4 visible rows it moves 3 and one row
        // stays in view as a landmark.
        to -= cfg.visibleRows - 1;
        break;
    case kKeyPageDown:
        to += cfg.visibleRows - 1;
        break;
    case kKeyHome:
        to = 0;
        break;
    case kKeyEnd:
        to = rowCount() - 1;
        break;
    case kKeyEnter:
        if ((rec.options & kOptListEnterConfirms) && selectedRow > 0) {
            ev->type = EV_CONTROL_ACTIVATED;
            ev->p1 = rec.id;
            ev->p2 = uint32_t(selectedRow);
            ev->p3 = uint32_t(rowData(selectedRow));
            ev->p4 = 2;
            ev->target = this;
            return 1;
        }
        return 0;
    default:
        return 1;
    }
    // With nothing selected, Up would lead to -1 and is passed on rather than clamped to row 0,
    // while Down selects row 1 and Home row 0.
    if (hadNone && (to < 0 || to >= rowCount())) return 1;
    to = std::clamp(to, 0, rowCount() - 1);
    if (to != selectedRow) {
        const bool up = to < from;
        // select() scrolls the row into view but is told not to update the screen, which is left
        // to the lines below.
        select(to, false);
        if (to < topRow || to >= topRow + cfg.visibleRows)
            scrollTo(up ? to : to - cfg.visibleRows + 1, true);
        else
            updateScreen();
    }
    return 0;
}

// Runs on idle events while a drag is active. The selection follows at the edge: the new top row
// when above the rows, the row after the selected one when below.
void ListBoxControl::autoScroll() {
    const uint32_t now = getTickMs();
    if (now - lastAutoScroll < kAutoScrollMs) return;
    int32_t mx = 0, my = 0;
    getMousePosition(&mx, &my);
    const int32_t y = my - screenY();
    if (y < cfg.rowsTop) {
        lastAutoScroll = now;
        scrollTo(topRow - 1, true);
        rebuildRows();
        select(topRow, true);
    } else if (y > cfg.rowsTop + cfg.visibleRows * pitch() - cfg.rowGap) {
        lastAutoScroll = now;
        scrollTo(topRow + 1, true);
        if (selectedRow + 1 < rowCount()) select(selectedRow + 1, true);
    }
}

bool ListBoxControl::hitTest(int32_t px, int32_t py, bool forPress) {
    if (!Control::hitTest(px, py, forPress)) return false;
    // The strip right of the rows belongs to the scroll bar while it shows.
    return !(scrollBar && scrollBarShown && px - screenX() >= cfg.scrollBarX);
}

// Events that are not consumed go on to Control::handleEvent() at the end. Commands apply only if
// p1 is this list's id, except CMD_REFRESH_LISTS, which every list that receives it obeys.
uint32_t ListBoxControl::handleEvent(UiEvent* ev) {
    // Read before anything else, because mouse() and keys() may rewrite p1.
    const bool toMe = ev->p1 == rec.id;
    switch (ev->type) {
    case EV_NULL:
        if (isActive() && tracking) autoScroll();
        break;
    case EV_LEFT_DOWN:
    case EV_LEFT_UP:
    case EV_MOUSE_MOVE:
    case EV_KEY_DOWN:
        if (!acceptsPress()) break;
        if (dropDownOwner && offerToDropDown(ev) == 0) return 0; // this pop-up may be gone
        if (ev->type == EV_KEY_DOWN ? keys(ev) == 0 : mouse(ev) == 0) return 0;
        break;
    case EV_CONTROL_ACTIVATED:
        // Both the id and the sender are checked, so another control's activation is not taken for
        // the pop-up's choice.
        if (cfg.dropDown && popup && ev->p1 == popupId && ev->target == popup) {
            const int32_t row = int32_t(ev->p2) >= -1 && int32_t(ev->p2) < rowCount() ? int32_t(ev->p2) : -1;
            // Set directly and not through select(), so selectionCb stays silent; the owner learns
            // of the choice from the event sent on below.
            selectedRow = row;
            closePopup(true);
            // The pop-up is gone: the choice now comes from the drop-down itself.
            ev->p1 = rec.id;
            ev->p2 = uint32_t(row);
            ev->p3 = uint32_t(rowData(row));
            ev->target = this;
            return 1;
        }
        break;
    case EV_CONTROL_RELEASED:
        if (cfg.dropDown && rowCount() > 0 && dropButton && ev->p1 == dropButtonId &&
            ev->target == dropButton) {
            toggleDropDown();
            return 0;
        }
        break;
    case CMD_SELECT:
    case CMD_SELECT_BY_DATA:
    case CMD_SELECT_BY_DATA_ALT:
        if (!toMe) break;
        // If no row has the data word this gives -1, and the selection is cleared.
        if (ev->type != CMD_SELECT) ev->p2 = uint32_t(findLastRow(int32_t(ev->p2)));
        select(int32_t(ev->p2), true);
        return 0;
    case CMD_SET_SELECTION_CALLBACK:
        if (toMe) selectionCb = reinterpret_cast<ListRowFn>(ev->p2);
        break;
    case CMD_SET_PAINT_CALLBACK:
        if (toMe) paintRowCb = reinterpret_cast<ListPaintRowFn>(ev->p2);
        break;
    case CMD_SET_PREPARE_CALLBACK:
        if (toMe) prepareCb = reinterpret_cast<ListPrepareFn>(ev->p2);
        break;
    case CMD_SET_RELEASE_CALLBACK:
        if (toMe) releaseCb = reinterpret_cast<ListReleaseFn>(ev->p2);
        break;
    case CMD_SET_TOP_ROW_CALLBACK:
        if (toMe) topRowCb = reinterpret_cast<ListRowFn>(ev->p2);
        break;
    case CMD_GET_SELECTION:
        if (!toMe) break;
        ev->p2 = uint32_t(selectedRow);
        return 0;
    case CMD_ADD_ROW:
    case CMD_ADD_ROW_QUIETLY:
        if (toMe) {
            addRow(reinterpret_cast<const char*>(ev->p2), int32_t(ev->p3), ev->type == CMD_ADD_ROW_QUIETLY);
            if (ev->type == CMD_ADD_ROW) refreshShown();
        }
        break;
    case CMD_SET_ROW:
        if (toMe && int32_t(ev->p4) >= 0 && int32_t(ev->p4) < rowCount()) {
            const char* t = reinterpret_cast<const char*>(ev->p2);
            // Only the stored text and data word change. Rows already prepared keep the old word
            // until the next rebuild, and nothing is redrawn here.
            rowTexts[ev->p4] = t ? t : "";
            rowDataWords[ev->p4] = int32_t(ev->p3);
        }
        break;
    case CMD_REMOVE_ROW:
        if (toMe) removeRow(int32_t(ev->p2));
        break;
    case CMD_CLEAR_ROWS:
        if (toMe) clear();
        break;
    case CMD_SHOW_SELECTION:
        if (toMe && selectedRow >= 0) {
            const int32_t before = topRow;
            // Puts the selected row at the top as far as the end allows: with 10 rows and 4
            // visible, row 8 gives a top row of 6.
            scrollTo(std::min(selectedRow, maxTopRow), true);
            if (before != topRow) {
                rebuildRows();
                refreshShown();
            }
        }
        break;
    case CMD_REFRESH_LISTS:
        rebuildRows();
        updateScrollBarState();
        refreshShown();
        break;
    default:
        break;
    }
    return Control::handleEvent(ev);
}

// A pop-up offers mouse and key events to its drop-down's button, the drop-down, then its own scroll
// bar. The drop-down may close the pop-up meanwhile, so nothing of this pop-up is touched after it.
uint32_t ListBoxControl::offerToDropDown(UiEvent* ev) {
    ListBoxControl* owner = dropDownOwner;
    // Copied, like the owner, before any event is passed on, since this pop-up may be destroyed by
    // then. The test of owner->popup below compares the pointer without following it.
    ScrollBarControl* bar = scrollBar;
    if (owner->dropButton && owner->dropButton->handleEvent(ev) == 0) return 0;
    const uint32_t r = owner->handleEvent(ev);
    if (r == 0 || owner->popup != this) return 0;
    if (bar && bar->handleEvent(ev) == 0) return 0;
    return 1;
}

void ListBoxControl::onMouseEnter(int32_t x, int32_t y, bool callHover, bool callNotify) {
    if (callHover && hoverCb) hoverCb(rec.id, x - screenX(), y - screenY());
    const int32_t slot = slotAt(x, y);
    int32_t lower = -1;
    // A valid slot implies a pitch above 0, so the remainder is defined. With a pitch of 54,
    // offsets 0 to 27 within a row are its upper half and 28 to 53 the lower.
    if (slot >= 0) lower = (y - screenY() - cfg.rowsTop) % pitch() > pitch() / 2 ? 1 : 0;
    // Within the list every move is told; on entering only a change of slot or half.
    const bool hovered = g_hoveredControl == this;
    if (callNotify && notifyCb && (hovered || slot != hoverSlot || lower != hoverLowerHalf))
        notifyCb(rec.id, hovered, 1, x - screenX(), y - screenY(), slot, lower);
    hoverSlot = slot;
    hoverLowerHalf = lower;
    // The callbacks have been dealt with above, so the base class is told not to call them again.
    Control::onMouseEnter(x, y, false, false);
}

void ListBoxControl::showHelp(int32_t x, int32_t y, int32_t item) {
    const int32_t slot = slotAt(x, y);
    // Over a filled row the help is asked for that row's index; elsewhere the caller's item
    // stands.
    if (slot >= 0 && topRow + slot < rowCount()) item = topRow + slot;
    Control::showHelp(x, y, item);
}

// Builds a list from a stored window entry: the offsets in win_field::list, which the layout
// catalogs also use, say where each field lies in the record.
Control* createListBoxFromEntry(const WinControlEntry& e) {
    namespace f = win_field::list;
    RecordReader r{e.record};
    ListBoxRecord l;
    l.visibleRows = r.i32(f::visibleRows);
    l.rowsLeft = r.i32(f::rowsLeft);
    l.rowsTop = r.i32(f::rowsTop);
    l.rowWidth = r.i32(f::rowWidth);
    l.rowHeight = r.i32(f::rowHeight);
    l.rowGap = r.i32(f::rowGap);
    for (int i = 0; i < 3; ++i)
        l.scrollWords[i] = r.u32(f::scrollWords + 4 * size_t(i));
    l.scrollBarX = r.i32(f::scrollBarX);
    l.scrollBarY = r.i32(f::scrollBarY);
    l.textJustifyH = r.u32(f::textJustifyH);
    l.textJustifyV = r.u32(f::textJustifyV);
    l.keysEnabled = r.u32(f::keysEnabled);
    l.rowBackdrop = r.u32(f::rowBackdrop);
    l.rowBackdropImage = r.u32(f::rowBackdropImage);
    l.rowBackdropExtra = r.i32(f::rowBackdropExtra);
    l.selectionInverted = r.u32(f::selectionInverted);
    l.rowSeparators = r.u32(f::rowSeparators);
    l.scrollBarAuto = r.u32(f::scrollBarAuto);
    l.dropDown = r.u32(f::dropDown);
    l.isPopup = r.u32(f::isPopup);
    l.rowImageSetName = e.trailingText ? e.trailingText->c_str() : nullptr;
    auto* c = new ListBoxControl();
    c->initFromRecord(&e.common);
    // Comes while the entry is still alive, as l borrows the image set's name from it.
    // setListFields() loads the set and then drops the pointer.
    c->setListFields(l);
    return c;
}
