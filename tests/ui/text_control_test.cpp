/*
 * Checks text fields by letting them edit real queued input. A left press given to handleEvent
 * runs the whole edit before it returns, reading keys from the input queue until Enter, Esc or a
 * time limit ends it. The keys must therefore be queued before the press is sent. Other tests set
 * and fetch the text through events.
 */
#include "controls_fixture.h"
#include "engine/font_fixture.h"
#include "ui/text_control.h"

namespace {

// Font 2 of the block-glyph pack: 'A' is 4 pixels plus spacing, so a 20-pixel line holds four.
class TextFields : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        FontTest::writeGlyphPack();
    }
    // The field starts at 10,10, so the presses at 15,15 fall inside it. A height of 12 gives a
    // single line.
    TextControl* field(const char* text, uint32_t keep, int16_t w = 200, int16_t h = 12,
                       uint32_t fileName = 0) {
        TextRecord r;
        r.common = common(kTextControl, 9, 10, 10, w, h);
        r.editable = 1;
        r.keepText = keep;
        r.maxLength = 50;
        r.fileNameOnly = fileName;
        r.text = text;
        return add(new TextControl(&r));
    }
    // Queues the characters and then the key that ends the edit. Enter carries character 13, while
    // other end keys carry 0. The uint8_t casts keep characters above 127 from turning negative.
    static void type(const char* chars, uint32_t endKey) {
        for (const char* c = chars; *c; ++c)
            pushInputEvent(key(EV_KEY_DOWN, uint8_t(*c), uint8_t(*c)));
        pushInputEvent(key(EV_KEY_DOWN, endKey, endKey == 13 ? 13 : 0));
    }
};

TEST_F(TextFields, EscRestoresTheTextOfTheStartAndEnterKeepsTheEdits) {
    TextControl* t = field("abc", 1);
    type("xy", 27);
    UiEvent ev = makeEvent(EV_LEFT_DOWN, 15, 15);
    EXPECT_EQ(t->handleEvent(&ev), 1u);
    EXPECT_EQ(ev.type, EV_CONTROL_ACTIVATED);
    EXPECT_EQ(t->text, "abc");
    // The literal is split because d is a hex digit and would otherwise be read as part of the
    // escape.
    type("\x08"
         "d",
         13); // backspace, then d
    // A new event is needed, as the first edit changed the type of the old one to
    // EV_CONTROL_ACTIVATED.
    UiEvent again = makeEvent(EV_LEFT_DOWN, 15, 15);
    t->handleEvent(&again);
    EXPECT_EQ(t->text, "abd");
}

TEST_F(TextFields, WithoutKeepTextEditingStartsEmpty) {
    TextControl* t = field("old", 0);
    type("n", 13);
    UiEvent ev = makeEvent(EV_LEFT_DOWN, 15, 15);
    t->handleEvent(&ev);
    EXPECT_EQ(t->text, "n");
}

TEST_F(TextFields, RefusedCharactersNeverReachTheText) {
    struct Case {
        uint32_t fileName;
        const char* typed;
        const char* kept;
    } cases[] = {{0, "a{b}c[d]e|f:?", "abcdef:?"}, {1, "a:b?c/d\\e*f\"g<h>i", "abcdefghi"}};
    for (const Case& c : cases) {
        win.destroyControls(false);
        // Wide enough that no character is refused for want of room, which leaves only the
        // character filter at work.
        TextControl* t = field("", 0, 600, 12, c.fileName);
        type(c.typed, 13);
        UiEvent ev = makeEvent(EV_LEFT_DOWN, 15, 15);
        t->handleEvent(&ev);
        EXPECT_EQ(t->text, c.kept) << c.typed;
    }
}

TEST_F(TextFields, AOneLineFieldRefusesACharacterThatWouldWrap) {
    TextControl* t = field("", 0, 24, 12);
    ASSERT_EQ(t->maxLines, 1u);
    type("AAAAAAAAAA", 13);
    UiEvent ev = makeEvent(EV_LEFT_DOWN, 15, 15);
    t->handleEvent(&ev);
    ASSERT_FALSE(t->text.empty());
    EXPECT_LT(t->text.size(), 10u);
    // The caret needs room on the line too, so the text must fit together with it.
    std::string withCaret = t->text + "|";
    EXPECT_EQ(Font::lineCount(static_cast<Font*>(t->font), withCaret.c_str(), 24, nullptr), 1);
}

// Key-ups are dropped by the editor; here each one lets a second pass.
TEST_F(TextFields, ATimedEditEndsByItselfAfterFourSecondsKeepingTheTypedText) {
    g_screenHooks.commandKeyHandler = [](UiEvent* ev) -> uint32_t {
        if (ev->type == EV_KEY_UP) plat::advanceFakeTime(1000);
        return 1;
    };
    for (bool timed : {true, false}) {
        win.destroyControls(false);
        // The timed pass ends with keys still queued, which would otherwise be typed into the next
        // field.
        resetInputQueue();
        TextControl* t = field("", 0);
        if (timed) t->rec.options |= kOptEditTimed;
        for (char c : {'a', 'b'})
            pushInputEvent(key(EV_KEY_DOWN, uint8_t(c), uint8_t(c)));
        // Five seconds in all, one more than the limit. The timed edit ends before it reads "c";
        // the untimed one goes on to "c" and Enter.
        for (int i = 0; i < 5; ++i)
            pushInputEvent(key(EV_KEY_UP, 'b'));
        type("c", 13);
        UiEvent ev = makeEvent(EV_LEFT_DOWN, 15, 15);
        t->handleEvent(&ev);
        EXPECT_EQ(t->text, timed ? "ab" : "abc");
        UiEvent left{};
        popInputEvent(left);
        EXPECT_EQ(left.type, timed ? EV_KEY_DOWN : EV_NULL) << "stopped between the fourth and fifth second";
    }
}

TEST_F(TextFields, SetTextRepaintsOnlyOnAChangeAndGetTextHandsItOut) {
    TextControl* t = field("same", 0);
    // Empties the dirty list, so that a rectangle found later can only come from setting the text.
    updateScreen();
    UiEvent same = makeEvent(124, 0, 0, 9, reinterpret_cast<uintptr_t>("same"));
    EXPECT_EQ(t->handleEvent(&same), 1u);
    EXPECT_TRUE(dirtyRects().empty());
    UiEvent changed = makeEvent(113, 0, 0, 9, reinterpret_cast<uintptr_t>("new"));
    EXPECT_EQ(t->handleEvent(&changed), 0u);
    EXPECT_FALSE(dirtyRects().empty());
    UiEvent get = makeEvent(142, 0, 0, 9);
    t->handleEvent(&get);
    // The control answers through the event itself: p2 holds the address of its text after the
    // call.
    EXPECT_STREQ(reinterpret_cast<const char*>(get.p2), "new");
}

} // namespace
