/*
 * Checks how the screen update collects dirty rectangles, hands controls the pieces to paint, and
 * shows help and status texts. Rectangles include their right and bottom edges. addScreenDirtyRect
 * merges a new one into the list, updateScreen paints the parts that upper windows leave
 * uncovered, and nextDirtyClipPiece gives such parts one by one. Setting up windows can mark
 * rectangles too, so tests that depend on exact pieces clear the list after placing their windows.
 * The text tests run on a fake clock, so ages are exact to the millisecond.
 */
#include "engine/display.h"
#include "ui/ui_fixture.h"

#include <random>

namespace {

using ScreenUpdate = UiTest;
using Rects = std::vector<ScreenRect>;

// Overlapping rectangles must end up sharing no pixel. Normally the newer one goes to the head and
// the older is trimmed: rows 0..99 under a newer 50..149 keep only 0..49. Where the older is
// wider, trimming it would leave several pieces, so the newer gives way instead: {50, 0, 99, 99}
// loses rows 0..49 to {0, 0, 199, 49}.
TEST_F(ScreenUpdate, DirtyRectangleMergeCases) {
    struct Case {
        const char* name;
        Rects added;
        Rects expected; // head first
    } cases[] = {
        {"inverted is ignored", {{5, 5, 4, 10}}, {}},
        {"clipped to the screen", {{-10, -10, 5, 5}}, {{0, 0, 5, 5}}},
        {"wholly off the screen", {{1024, 0, 1100, 10}, {-20, -20, -1, 5}}, {}},
        {"inside a listed one", {{0, 0, 99, 99}, {10, 10, 20, 20}}, {{0, 0, 99, 99}}},
        {"side by side unite", {{0, 0, 99, 99}, {50, 0, 149, 99}}, {{0, 0, 149, 99}}},
        {"older is cut above", {{0, 0, 99, 99}, {0, 50, 99, 149}}, {{0, 50, 99, 149}, {0, 0, 99, 49}}},
        {"older is cut below", {{0, 50, 99, 149}, {0, 0, 99, 99}}, {{0, 0, 99, 99}, {0, 100, 99, 149}}},
        {"older inside newer is freed", {{10, 10, 20, 20}, {0, 0, 99, 99}}, {{0, 0, 99, 99}}},
        {"newer cut below a spanning older",
         {{0, 0, 199, 49}, {50, 0, 99, 99}},
         {{50, 50, 99, 99}, {0, 0, 199, 49}}},
        {"newer cut above a spanning older",
         {{0, 50, 199, 99}, {50, 0, 99, 79}},
         {{50, 0, 99, 49}, {0, 50, 199, 99}}},
        {"older covering newer takes its place",
         {{0, 0, 199, 199}, {300, 0, 310, 10}, {0, 0, 199, 199}},
         {{300, 0, 310, 10}, {0, 0, 199, 199}}},
    };
    for (const Case& c : cases) {
        clearDirtyRects();
        for (const ScreenRect& r : c.added)
            addScreenDirtyRect(r.left, r.top, r.right, r.bottom, false);
        // Order is part of the comparison. In the last case the repeated rectangle stays behind
        // {300, 0, 310, 10}, where its first copy was, and does not move to the head.
        EXPECT_EQ(dirtyRects(), c.expected) << c.name;
    }
}

// Whatever is added, the list covers every added pixel and no pixel twice.
TEST_F(ScreenUpdate, MergedListCoversEachPixelExactlyOnce) {
    // The fixed seed gives the same rectangles on each run, so a failing round can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        clearDirtyRects();
        std::vector<int> want(48 * 48, 0), got(48 * 48, 0);
        int n = 1 + int(rng() % 8);
        for (int i = 0; i < n; ++i) {
            int l = int(rng() % 48), t = int(rng() % 48);
            // l is at most 47, so the divisor is at least 1 and r stays within l..47. The same
            // holds for t and b, which keeps the rectangles on the 48 x 48 grid.
            int r = l + int(rng() % (48 - l)), b = t + int(rng() % (48 - t));
            addScreenDirtyRect(l, t, r, b, false);
            for (int y = t; y <= b; ++y)
                for (int x = l; x <= r; ++x)
                    want[y * 48 + x] = 1;
        }
        for (const ScreenRect& r : dirtyRects())
            for (int y = r.top; y <= r.bottom; ++y)
                for (int x = r.left; x <= r.right; ++x)
                    ++got[y * 48 + x];
        for (int i = 0; i < 48 * 48; ++i) {
            ASSERT_LE(got[i], 1) << "round " << round;
            // The list may cover a pixel that was not added, but it must not miss one that was.
            ASSERT_GE(got[i], want[i]) << "round " << round;
        }
    }
}

TEST_F(ScreenUpdate, PresentOnlyListIsNotMergedAndJoinsAtPresent) {
    addScreenDirtyRect(0, 0, 9, 9, true);
    // Overlaps the first in x 5..9 on the same rows. The list used for drawing would unite the
    // two, so a count of 2 shows that this one does not merge.
    addScreenDirtyRect(5, 0, 14, 9, true);
    EXPECT_EQ(presentOnlyRects().size(), 2u);
    EXPECT_TRUE(dirtyRects().empty());
    updateScreen(true, false);
    EXPECT_TRUE(presentOnlyRects().empty());
    EXPECT_TRUE(dirtyRects().empty());
}

// Rectangles added while an update runs wait for the next update.
class Invalidating : public ProbeControl {
  public:
    using ProbeControl::ProbeControl;
    int paints = 0;
    void paint() override {
        ProbeControl::paint();
        // Only the first paint adds the rectangle; otherwise each repaint of this control would
        // leave another one waiting.
        if (++paints == 1) addScreenDirtyRect(500, 500, 509, 509, false);
    }
};

TEST_F(ScreenUpdate, RectangleAddedDuringUpdateIsDrawnByTheNext) {
    Window w;
    place(w, 0, 0, 1024, 768);
    auto* first = new Invalidating(1, 0, 0, 10, 10);
    auto* second = new ProbeControl(2, 500, 500, 10, 10);
    w.addControl(first);
    w.addControl(second);
    // Setting up can leave the second control's area dirty, which would paint it in the first
    // update already. From here only the first control is marked.
    clearDirtyRects();
    first->invalidate();
    updateScreen(true, false);
    EXPECT_EQ(first->paints, 1);
    EXPECT_TRUE(second->paintClips.empty());
    EXPECT_EQ(dirtyRects(), (Rects{{500, 500, 509, 509}}));
    updateScreen(true, false);
    EXPECT_EQ(second->paintClips, (Rects{{500, 500, 509, 509}}));
}

TEST_F(ScreenUpdate, SuspendedRefreshAndADisplayResizeKeepTheRectangles) {
    // Either global at 1 must hold back the painting without losing the marks, so that the same
    // call paints the control once after the value returns to 0.
    for (int* holder : {&g_refreshSuspended, &g_resizeDepth}) {
        Window w;
        place(w, 0, 0, 100, 100);
        auto* c = new ProbeControl(1, 0, 0, 10, 10);
        w.addControl(c);
        *holder = 1;
        updateScreen(true, false);
        EXPECT_TRUE(c->paintClips.empty());
        EXPECT_FALSE(dirtyRects().empty());
        *holder = 0;
        updateScreen(true, false);
        EXPECT_EQ(c->paintClips.size(), 1u);
        closeWindow(&w);
    }
}

TEST_F(ScreenUpdate, ClipPiecesAreCutWhereUpperWindowsCover) {
    Window low, high;
    place(low, 0, 0, 400, 400);
    place(high, 100, 0, 100, 400); // covers x 100..199 over the whole height
    clearDirtyRects();
    addScreenDirtyRect(0, 0, 399, 99, false);
    ScreenRect piece;
    // A piece wholly under the upper window is not counted.
    EXPECT_FALSE(nextDirtyClipPiece(120, 10, 180, 50, &piece, 1, &low));
    // The same rectangle counts for the upper window itself, since nothing lies above it. The
    // number after the piece selects which one is wanted, counted from 1.
    EXPECT_TRUE(nextDirtyClipPiece(120, 10, 180, 50, &piece, 1, &high));
    // Covered vertically only: cut to the part right of the upper window.
    ASSERT_TRUE(nextDirtyClipPiece(150, 10, 299, 50, &piece, 1, &low));
    EXPECT_EQ(piece, (ScreenRect{200, 10, 299, 50}));
    // Without a window the piece is the rectangle clipped to each dirty rectangle in turn.
    addScreenDirtyRect(0, 200, 399, 299, false);
    // The rectangle added last is at the head, so piece 1 comes from rows 200..299 and piece 2
    // from rows 0..99. With two dirty rectangles there is no third.
    ASSERT_TRUE(nextDirtyClipPiece(50, 50, 60, 250, &piece, 1, nullptr));
    EXPECT_EQ(piece, (ScreenRect{50, 200, 60, 250}));
    ASSERT_TRUE(nextDirtyClipPiece(50, 50, 60, 250, &piece, 2, nullptr));
    EXPECT_EQ(piece, (ScreenRect{50, 50, 60, 99}));
    EXPECT_FALSE(nextDirtyClipPiece(50, 50, 60, 250, &piece, 3, nullptr));
}

// An upper window across the middle of a piece leaves both sides of it to draw: a tall text under a
// box opened over it keeps its lines above the box and those below.
TEST_F(ScreenUpdate, AWindowAcrossAPieceKeepsBothSides) {
    Window low, across, down;
    place(low, 0, 0, 400, 400);
    place(across, 0, 100, 400, 100); // y 100..199 over the whole width
    clearDirtyRects();
    addScreenDirtyRect(0, 0, 399, 399, false);
    // Fills x 50..149 and y 20..319 on the screen. The window across takes rows 100..199, which
    // leaves 20..99 and 200..319.
    auto* tall = new ProbeControl(1, 50, 20, 100, 300);
    low.addControl(tall);
    updateScreen(true, false);
    EXPECT_EQ(tall->paintClips, (Rects{{50, 20, 149, 99}, {50, 200, 149, 319}}));
    closeWindow(&across);
    place(down, 80, 0, 20, 400); // x 80..99 over the whole height
    ScreenRect piece;
    // This rectangle swallows smaller ones left inside it by closing and placing windows. The two
    // pieces below therefore come from the strip at x 80..99 and not from separate dirty
    // rectangles.
    addScreenDirtyRect(0, 0, 399, 399, false);
    ASSERT_TRUE(nextDirtyClipPiece(50, 20, 149, 319, &piece, 1, &low));
    EXPECT_EQ(piece, (ScreenRect{50, 20, 79, 319}));
    ASSERT_TRUE(nextDirtyClipPiece(50, 20, 149, 319, &piece, 2, &low));
    EXPECT_EQ(piece, (ScreenRect{100, 20, 149, 319}));
    EXPECT_FALSE(nextDirtyClipPiece(50, 20, 149, 319, &piece, 3, &low));
    closeWindow(&down);
    closeWindow(&low);
}

TEST_F(ScreenUpdate, ControlRepaintsOnlyItsDirtyPieces) {
    Window w;
    place(w, 10, 10, 200, 200);
    auto* c = new ProbeControl(1, 0, 0, 100, 100);
    w.addControl(c);
    clearDirtyRects();
    // The control covers 10..109 both ways on the screen, because its window starts at 10,10. This
    // rectangle leaves it 10..19 and the next one 100..109, which is painted first as the later
    // addition.
    addScreenDirtyRect(0, 0, 19, 19, false);
    addScreenDirtyRect(100, 100, 300, 300, false);
    updateScreen(true, false);
    EXPECT_EQ(c->paintClips, (Rects{{100, 100, 109, 109}, {10, 10, 19, 19}}));
}

// A text control that takes the help line's command 113.
class HelpLine : public ProbeControl {
  public:
    using ProbeControl::ProbeControl;
    std::string shown;
    uint32_t handleEvent(UiEvent* ev) override {
        if (ev->type == 113 && ev->p1 == rec.id) {
            // Kept as a copy, so the test can compare the text after the call whatever happens to
            // the sender's buffer.
            shown = reinterpret_cast<const char*>(ev->p2);
            return 0;
        }
        return ProbeControl::handleEvent(ev);
    }
};

TEST_F(ScreenUpdate, HelpLinePriorityAndExpiry) {
    Window lower, upper;
    place(lower, 0, 0, 100, 100);
    place(upper, 0, 0, 50, 50);
    lower.helpLineControlId = 7; // the topmost window that names a help line gets the text
    auto* line = new HelpLine(7);
    lower.addControl(line);
    plat::setFakeTime(10000);

    // The second argument is the priority, the fourth makes the text sticky and the last names its
    // owner. While "five" is alive, "one" with priority 1 is refused and the call returns 0.
    EXPECT_EQ(showHelpMessage("five", 5, true, false, 3), 1u);
    EXPECT_EQ(line->shown, "five");
    EXPECT_EQ(showHelpMessage("one", 1, true, false, 0), 0u);
    EXPECT_EQ(*heldHelpMessage(), "five");
    plat::setFakeTime(11500);
    showHelpMessage("five", 5, true, false, 3); // the same text: its life starts again
    // 3000 ms after the first showing but only 1500 ms after the repeat at 11500, so "five" still
    // holds the line. At 13501 its age is 2001 ms and the lower priority gets through.
    plat::setFakeTime(13000);
    showHelpMessage("one", 1, true, false, 0);
    EXPECT_EQ(*heldHelpMessage(), "five");
    plat::setFakeTime(13501);
    showHelpMessage("one", 1, true, false, 0);
    EXPECT_EQ(*heldHelpMessage(), "one");
    EXPECT_EQ(line->shown, "one");

    // A sticky text outlives the 2000 ms; its owner can expire it.
    showHelpMessage("sticky", 4, true, true, 9);
    plat::setFakeTime(30000);
    showHelpMessage("low", 1, true, false, 0);
    EXPECT_EQ(*heldHelpMessage(), "sticky");
    // The number matches the owner given with the sticky text. Without this call "low" would be
    // refused again.
    expireHelpMessage(9);
    showHelpMessage("low", 1, true, false, 0);
    EXPECT_EQ(*heldHelpMessage(), "low");

    suppressHelpMessages();
    EXPECT_EQ(line->shown, "");
    // Priority 9999 outranks the held text, so only the suppression can keep this one off the
    // line.
    showHelpMessage("hidden", 9999, true, false, 0);
    EXPECT_EQ(line->shown, "");
    allowHelpMessages();
    allowHelpMessages(); // not below 0
    showHelpMessage("back", 9999, true, false, 0);
    EXPECT_EQ(line->shown, "back");
}

TEST_F(ScreenUpdate, TimedStatusTextExpiresAtAnUpdate) {
    plat::setFakeTime(1000);
    showTimedStatusText("Paused", false, 3000);
    EXPECT_EQ(timedStatusText(), "Paused");
    EXPECT_TRUE(isRectInDirtyList(100, 214, 923, 343));
    // Shown at 1000 for 3000 ms, the text is still there at 3500 and gone at 4001. The update is
    // what removes it, so it has to run before the text is read.
    plat::setFakeTime(3500);
    updateScreen(true, false);
    EXPECT_EQ(timedStatusText(), "Paused");
    plat::setFakeTime(4001);
    updateScreen(true, false);
    EXPECT_EQ(timedStatusText(), "");
    showTimedStatusText("x", false, 0); // one character clears
    EXPECT_EQ(timedStatusText(), "");
    showCornerText("ab", false);
    EXPECT_EQ(cornerText(), "ab");
    showCornerText("a", false);
    EXPECT_EQ(cornerText(), "");
}

} // namespace

#include "engine/checksum.h"
#include "engine/language.h"
#include "engine/pack_archive.h"
#include "engine/ui_settings.h"
#include "ui/win_layout.h"

namespace {

// Draws its whole rectangle in one colour, within the clip piece it is given.
class Painter : public ProbeControl {
  public:
    uint32_t colour;
    Painter(uint16_t id, int16_t x, int16_t y, int16_t w, int16_t h, uint32_t c)
        : ProbeControl(id, x, y, w, h), colour(c) {}
    void paint() override {
        fillRect(&g_backBuffer, screenX(), screenY(), rec.width, rec.height, colour, false, 0, 0, 0, 0);
    }
};

TEST_F(ScreenUpdate, KitWindowScreenShotByHash) {
    // Entry 10 is the pattern for the screen shot's name: number 1 turns it into shot001.pcx. The
    // file must exist before the language tables are loaded.
    std::string lng = "10 \"shot%1.pcx\"\n";
    ASSERT_TRUE(plat::writeFile("default2.lng", lng.data(), lng.size()));
    loadLanguageTables();
    WinLayout l;
    l.header.w = 300;
    l.header.h = 200;
    l.header.frameX = 2;
    l.header.frameY = 2;
    l.header.frameW = 296;
    l.header.frameH = 196;
    for (uint16_t id = 1; id <= 3; ++id) {
        WinControlEntry e;
        e.typeBit = kZoneControl;
        e.common.id = id;
        e.common.x = int16_t(20 * id);
        e.common.y = 10;
        e.common.width = 15;
        e.common.height = 15;
        l.controls.push_back(e);
    }
    std::vector<uint8_t> win = writeWinLayout(l);
    // A pack built by hand: a count of one, then the name hash, a zero and the size, each with its
    // lowest byte first, then the bytes of the layout.
    std::vector<uint8_t> pack = {1, 0, 0, 0};
    // Hashed in capitals while the layout is loaded as "kit.win", so the lookup must not depend on
    // case.
    for (uint32_t v : {packNameHashA("KIT.WIN"), 0u, uint32_t(win.size())})
        for (int i = 0; i < 4; ++i)
            pack.push_back(uint8_t(v >> (8 * i)));
    pack.insert(pack.end(), win.begin(), win.end());
    ASSERT_TRUE(plat::writeFile("data/kit.pk2", pack.data(), pack.size()));
    openPackFile("data/kit.pk2");

    Window back, front;
    ASSERT_EQ(back.loadLayout(10, 10, "kit.win"), &back);
    addWindowToStack(&back, 1, true, 0);
    back.addControl(new Painter(10, 0, 0, 300, 200, 0x001F));
    back.addControl(new Painter(11, 50, 50, 100, 100, 0xF800));
    place(front, 100, 100, 120, 80);
    front.addControl(new Painter(20, 0, 0, 120, 80, 0x07E0));
    // Must be set before the update, or the frame pixel probed below would not be drawn.
    g_uiSettings->drawWindowFrames = 1;
    updateScreen(true, true);
    saveScreenShot(1);
    auto shot = plat::readWholeFile("shot001.pcx");
    ASSERT_TRUE(shot);
    // The front window hides the back window's square; its frame and the back frame are drawn.
    EXPECT_EQ(backBufferPixel(160, 140), 0x07E0u);
    EXPECT_EQ(backBufferPixel(70, 70), 0xF800u);
    // The frame starts 2 pixels inside a window placed at 10,10, so this is its corner.
    EXPECT_EQ(backBufferPixel(12, 12), 0x2222u);
    // Covers the whole file, so a change in how the PCX is encoded fails here even when the pixels
    // above still match.
    EXPECT_EQ(checksum(shot->data(), shot->size()), 2512306147u) << "regenerate only on purpose";
}

} // namespace
