/*
 * Drives a list box through the events it gets in use: mouse presses, keys and numbered commands
 * sent through the window. One helper builds the list with id 20, 10-pixel rows and the data words
 * 100, 101 and so on, then installs a selection callback. The tests compare the selected row, the
 * top row, the scroll bar and the logged callbacks with values worked out from the row count and
 * the page size.
 */
#include "controls_fixture.h"
#include "ui/list_box.h"
#include "ui/scroll_bar.h"

namespace {

// Global because the callback is a plain function pointer and can capture nothing. The list helper
// empties it for each new list.
std::vector<std::pair<int32_t, int32_t>> g_selections;

class Lists : public ControlsTest {
  protected:
    ListBoxControl* list(int rows, int32_t visible = 4, uint32_t options = 0) {
        g_selections.clear();
        ListBoxRecord r;
        r.common = common(kListBoxControl, 20, 0, 0, 120, 100);
        // Replaces the kOptNoPixelHitTest that common() set, so a list made with the default has
        // no options at all.
        r.common.options = options;
        r.visibleRows = visible;
        r.rowWidth = 100;
        r.rowHeight = 10;
        r.scrollBarX = 100;
        r.keysEnabled = 1;
        r.scrollBarAuto = 1;
        ListBoxControl* l = add(new ListBoxControl(&r));
        for (int i = 0; i < rows; ++i) {
            std::string text = "row " + std::to_string(i);
            // The text pointer is good only for this pass of the loop, since the string is
            // destroyed at its end.
            win.sendEvent(146, 20, reinterpret_cast<uintptr_t>(text.c_str()), uintptr_t(100 + i));
        }
        // Installed after the rows are in, so nothing that happens while filling the list is
        // logged. The unary plus turns the lambda into a function pointer, which the cast to an
        // integer needs.
        win.sendEvent(127, 20, reinterpret_cast<uintptr_t>(+[](int32_t row, int32_t data) {
                          g_selections.push_back({row, data});
                      }),
                      0);
        return l;
    }
    // The slot counts from the top of the page, not from row 0, and slot * 10 + 5 is its middle.
    // The release event is returned because the list rewrites it in place into the message for the
    // window.
    UiEvent clickRow(ListBoxControl* l, int slot) {
        UiEvent down = makeEvent(EV_LEFT_DOWN, 50, slot * 10 + 5);
        EXPECT_EQ(l->handleEvent(&down), 0u);
        UiEvent up = makeEvent(EV_LEFT_UP, 50, slot * 10 + 5);
        l->handleEvent(&up);
        return up;
    }
};

TEST_F(Lists, ClickReClickAndDoubleClick) {
    ListBoxControl* l = list(6);
    UiEvent first = clickRow(l, 1);
    EXPECT_EQ(first.type, EV_LEFT_UP); // a new row: selected, nothing sent
    EXPECT_EQ(l->selectedRow, 1);
    EXPECT_EQ(g_selections, (std::vector<std::pair<int32_t, int32_t>>{{1, 101}}));
    EXPECT_EQ(sounds, std::vector<int>{kSoundListSelect});
    // 300 after the first click the same row counts as a double click, with p4 at 2. 800 after
    // that it is only a repeated click, with p4 at 1.
    plat::advanceFakeTime(300);
    UiEvent quick = clickRow(l, 1);
    EXPECT_EQ(quick.type, EV_CONTROL_ACTIVATED);
    EXPECT_EQ(quick.p2, 1u);
    EXPECT_EQ(quick.p3, 101u);
    EXPECT_EQ(quick.p4, 2u);
    plat::advanceFakeTime(800);
    UiEvent slow = clickRow(l, 1);
    EXPECT_EQ(slow.type, EV_LIST_ROW_AGAIN);
    EXPECT_EQ(slow.p4, 1u);
}

TEST_F(Lists, SelectingBelowThePageScrollsItToTheBottomRow) {
    ListBoxControl* l = list(10);
    win.sendEvent(102, 20, 6, 0);
    // Row 6 becomes the last of 4 visible rows, so the top row is 6 - 4 + 1 = 3. The range of 7
    // counts the possible top rows, 0 to 6, for 10 rows.
    EXPECT_EQ(l->topRow, 3);
    EXPECT_EQ(sounds, std::vector<int>{kSoundScroll});
    EXPECT_EQ(l->scrollBar->position, 3);
    EXPECT_EQ(l->scrollBar->range, 7);
}

TEST_F(Lists, PageKeysStepOneRowLessThanAPage) {
    ListBoxControl* l = list(20, 5);
    UiEvent down = key(EV_KEY_DOWN, 34);
    EXPECT_EQ(l->handleEvent(&down), 0u);
    EXPECT_EQ(l->selectedRow, 4); // from no selection (taken as 0)
    // A page of 5 steps by 4, from 4 to 8, and row 8 at the bottom puts the top row at 8 - 5 + 1 =
    // 4.
    l->handleEvent(&down);
    EXPECT_EQ(l->selectedRow, 8);
    EXPECT_EQ(l->topRow, 4);
    UiEvent up = key(EV_KEY_DOWN, 33);
    l->handleEvent(&up);
    EXPECT_EQ(l->selectedRow, 4);
    UiEvent end = key(EV_KEY_DOWN, 35);
    l->handleEvent(&end);
    EXPECT_EQ(l->selectedRow, 19);
    EXPECT_EQ(l->topRow, 15);
}

TEST_F(Lists, RemovingTheSelectedLastRowAndTheOnlyRow) {
    ListBoxControl* l = list(3);
    win.sendEvent(102, 20, 2, 0);
    g_selections.clear();
    // Removing the selected last row moves the selection up to row 1 without calling the callback.
    win.sendEvent(148, 20, 2, 0);
    EXPECT_EQ(l->selectedRow, 1);
    EXPECT_TRUE(g_selections.empty());
    // Event 149 empties the two rows left. The selection is lost here, and that is reported as
    // (-1, -1).
    win.sendEvent(149, 20, 0, 0);
    EXPECT_EQ(l->rowCount(), 0);
    EXPECT_EQ(l->selectedRow, -1);
    EXPECT_EQ(g_selections, (std::vector<std::pair<int32_t, int32_t>>{{-1, -1}}));
}

TEST_F(Lists, RowNumbersOutOfRangeEmptyListsAndZeroSizesReadNothing) {
    ListBoxControl* l = list(2);
    // Row 2 is the first number past the end of two rows, and -1 wraps to the largest unsigned
    // value.
    for (uintptr_t bad : {uintptr_t(2), uintptr_t(-1), uintptr_t(1000)}) {
        win.sendEvent(148, 20, bad, 0);
        UiEvent set = makeEvent(147, 0, 0, 20, reinterpret_cast<uintptr_t>("x"));
        // The row number of event 147 travels in p4, which the sendEvent calls here do not fill,
        // so the event is built by hand.
        set.p4 = uint32_t(bad);
        l->handleEvent(&set);
        win.sendEvent(102, 20, bad, 0);
    }
    EXPECT_EQ(l->rowCount(), 2);
    EXPECT_EQ(l->selectedRow, -1);
    EXPECT_EQ(l->rowData(5), -1);
    win.destroyControls(false);
    ListBoxControl* empty = list(0, 0);
    for (uint32_t k : {33u, 34u, 35u, 36u, 38u, 40u, 13u}) {
        UiEvent ev = key(EV_KEY_DOWN, k);
        // An answer of 1 means the key was not used; a list that acts on a key answers 0.
        EXPECT_EQ(empty->handleEvent(&ev), 1u);
    }
    UiEvent down = makeEvent(EV_LEFT_DOWN, 5, 5);
    EXPECT_EQ(empty->handleEvent(&down), 1u);
    win.sendEvent(146, 20, 0, 7); // a null text is stored empty
    EXPECT_EQ(empty->rowTexts[0], "");
    UiEvent press = makeEvent(EV_LEFT_DOWN, 5, 5);
    empty->handleEvent(&press); // no visible rows: nothing to hit
    updateScreen();
    EXPECT_EQ(empty->selectedRow, -1);
}

// Select by data (109, and 120 alike) takes the last row carrying the word, and none when no row does.
TEST_F(Lists, SelectByDataTakesTheLastRowOfTheWord) {
    ListBoxControl* l = list(3);
    win.sendEvent(146, 20, reinterpret_cast<uintptr_t>("again"), 101); // row 3 carries row 1's word
    const struct { int32_t data, row; } cases[] = {{101, 3}, {100, 0}, {7, -1}};
    for (uint32_t command : {109u, 120u})
        for (const auto& k : cases) {
            // Row 2 is selected before each case, so the -1 expected for the unknown word 7 shows
            // that the selection was cleared.
            win.sendEvent(102, 20, 2, 0);
            win.sendEvent(command, 20, uintptr_t(k.data), 0);
            EXPECT_EQ(l->selectedRow, k.row) << command << " " << k.data;
        }
}

TEST_F(Lists, FollowingTheNewestRowOnlyFromTheLastPage) {
    ListBoxControl* l = list(6, 4, kOptListFollowsNewest);
    // Six rows with four visible give a last top row of 6 - 4 = 2.
    EXPECT_EQ(l->topRow, 2); // each row came while the list showed its last page
    EXPECT_EQ(l->scrollBar->position, 2);
    // Away from the last page, the next row must not move the view.
    l->scrollTo(0, false);
    win.sendEvent(146, 20, reinterpret_cast<uintptr_t>("new"), 0);
    EXPECT_EQ(l->topRow, 0);
}

TEST_F(Lists, TheScrollBarHidesWhileEverythingFits) {
    ListBoxControl* l = list(3);
    EXPECT_FALSE(l->scrollBarShown);
    EXPECT_TRUE(l->hitTest(110, 5, false)); // no bar: the strip is the list's
    win.sendEvent(146, 20, reinterpret_cast<uintptr_t>("more"), 0);
    win.sendEvent(146, 20, reinterpret_cast<uintptr_t>("more"), 0);
    EXPECT_TRUE(l->scrollBarShown);
    EXPECT_TRUE(l->scrollBar->state & kStateShown);
    // The strip right of the rows is the scroll bar's while it shows.
    EXPECT_FALSE(l->hitTest(110, 5, false));
    EXPECT_FALSE(l->hitTest(100, 5, true));
    EXPECT_TRUE(l->hitTest(99, 5, true));
}

} // namespace

namespace {

// Holds four of the callback's values. The defaulted comparison lets whole vectors be checked at
// once.
struct Told {
    int32_t hovered, inside, slot, lowerHalf;
    bool operator==(const Told&) const = default;
};
std::vector<Told> g_told;

// Rows of 10 pixels at y 0..39: row 1's lower half starts at y 16.
TEST_F(Lists, HoverNotifiesEveryMoveInsideButOnEnteringOnlyANewSlotOrHalf) {
    ListBoxControl* l = list(6);
    g_told.clear();
    win.sendEvent(129, 20,
                  reinterpret_cast<uintptr_t>(
                      +[](uint32_t, int32_t a, int32_t b, int32_t, int32_t, int32_t e, int32_t f) {
                          g_told.push_back({a, b, e, f});
                      }),
                  0);
    auto moveTo = [&](int32_t y) {
        UiEvent ev = makeEvent(EV_MOUSE_MOVE, 50, y);
        l->handleEvent(&ev);
    };
    moveTo(12);  // entering, slot 1 upper half: new
    moveTo(13);  // inside: told again
    moveTo(17);  // lower half
    moveTo(300); // leaving: the base tells (1, 0)
    moveTo(18);  // entering at the slot and half last told: nothing
    moveTo(300);
    // y 25 is 5 pixels into slot 2, still its upper half. The move to 18 was silent because
    // leaving reports -1 but does not forget the slot and half last told.
    moveTo(25); // entering at another slot
    EXPECT_EQ(g_told,
              (std::vector<Told>{
                  {0, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 1}, {1, 0, -1, -1}, {1, 0, -1, -1}, {0, 1, 2, 0}}));
}

} // namespace
