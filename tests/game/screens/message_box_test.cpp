// The message box on the program's own start path (the kit's layouts, the toolkit's modal loop, the
// fake clock): the kinds' buttons, keys and results, time-outs, pages, nesting, placement, the tips and
// the hints, and the hooks the game's messages reach it through.
#include "screens/message_box.h"

#include "engine/color.h"
#include "engine/hooks.h"
#include "engine/input_queue.h"
#include "engine/language.h"
#include "engine/markup.h"
#include "engine/options.h"
#include "engine/timing.h"
#include "game/game_fixture.h"
#include "screens/message_box_ids.h"
#include "support/screenshot.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/screen_hooks.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "world/message_windows.h"
#include "world/net_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Steps run one per pass of the open box's loop; a step may itself open a box, whose passes take the
// steps after it.
std::deque<std::function<void(Window*)>> g_steps;
uint32_t g_passMs = 10;
// Set as a modal loop hands its event to the default handler, which it does just before its idle work.
bool g_atLoopEnd = false;
UiEventHandler g_defaultHandler = nullptr;
uint32_t markLoopEnd(UiEvent* ev) {
    g_atLoopEnd = true;
    return g_defaultHandler ? g_defaultHandler(ev) : 1;
}

void boxPass() {
    plat::advanceFakeTime(g_passMs);
    keepUiAlive();
    // A step runs at the end of a pass of the box's own loop, once the events it queued have been taken.
    UiEvent waiting{};
    peekInputEvent(waiting);
    const bool loopEnd = g_atLoopEnd;
    g_atLoopEnd = false;
    if (!loopEnd || !openMessageBox() || g_steps.empty() || waiting.type != EV_NULL) return;
    auto step = std::move(g_steps.front());
    g_steps.pop_front();
    step(openMessageBox());
}

void push(uint32_t type, uint32_t p1 = 0, uint32_t p2 = 0, int32_t x = 0, int32_t y = 0, uint32_t p3 = 0) {
    UiEvent ev{};
    ev.type = type;
    ev.p1 = p1;
    ev.p2 = p2;
    ev.p3 = p3;
    ev.x = x;
    ev.y = y;
    pushInputEvent(ev);
}
// A key as the keyboard gives it: its virtual key and, for a letter, the small letter typed.
void key(uint32_t vk) {
    const uint32_t typed = vk >= 'A' && vk <= 'Z' ? vk - 'A' + 'a' : vk;
    push(EV_KEY_DOWN, 0, vk, 0, 0, typed);
    push(EV_KEY_UP, 0, vk, 0, 0, typed);
}
void release(uint32_t id) {
    push(EV_CONTROL_RELEASED, id);
}

bool shown(Window* w, uint32_t id) {
    const Control* c = w->findControl(id);
    return c && const_cast<Control*>(c)->isShown();
}
std::string caption(Window* w, uint32_t id) {
    const auto* b = dynamic_cast<const ButtonControl*>(w->findControl(id));
    return b && b->caption ? *b->caption : "";
}
std::string textOf(Window* w, uint32_t id) {
    const auto* t = dynamic_cast<const TextControl*>(w->findControl(id));
    return t ? t->text : "<none>";
}

int32_t box(const char* text, int32_t kind, uint32_t timeoutMs = 0, BoxEventFn callback = nullptr) {
    return showMessageBox(text, kind, -1, -1, nullptr, 0, -1, nullptr, callback, 0, timeoutMs);
}

// The contrast ratio of two screen colours, by their relative luminance (1 the same, 21 black on white).
double contrast(uint32_t a, uint32_t b) {
    const auto luminance = [](uint32_t pixel) {
        uint32_t rgb[3] = {};
        unpackColor(pixel, &rgb[0], &rgb[1], &rgb[2]);
        double l = 0;
        const double weight[3] = {0.2126, 0.7152, 0.0722};
        for (int i = 0; i < 3; ++i) {
            const double c = rgb[i] / 31.0;
            l += weight[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return l;
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class MessageBoxTest : public GameMainTest {
  protected:
    void SetUp() override {
        GameMainTest::SetUp();
        startAtSetUpScreen();
        g_engineHooks.idle = boxPass;
        g_passMs = 10;
        g_defaultHandler = g_screenHooks.defaultEventHandler;
        g_screenHooks.defaultEventHandler = markLoopEnd;
    }
    void TearDown() override {
        g_steps.clear();
        GameMainTest::TearDown();
    }
};

// Each kind shows its buttons with their captions; its hot keys (and a click) give its results.
TEST_F(MessageBoxTest, KindsShowTheirButtonsAndAnswerTheirKeys) {
    struct Case {
        int32_t kind;
        const char* first;  // caption of 102, "" when hidden
        const char* second; // of 103
        const char* single; // of 104
        uint32_t key;
        int32_t result;
    } cases[] = {
        {kBoxOk, "", "", "OK", 13, 104},
        {kBoxOk, "", "", "OK", 27, 104},
        {kBoxOkCancel, "OK", "Cancel", "", 'O', 102},
        {kBoxOkCancel, "OK", "Cancel", "", 'C', 103},
        {kBoxOkCancel, "OK", "Cancel", "", 27, 103},
        {kBoxYesNo, "Yes", "No", "", 'Y', 102},
        {kBoxYesNo, "Yes", "No", "", 'N', 103},
        {kBoxYesNo, "Yes", "No", "", 13, 102},
        {kBoxCancel, "", "", "Cancel", 27, 104},
        {kBoxAcceptCancel, "Accept", "Cancel", "", 13, 102},
        {kBoxAcceptCancel, "Accept", "Cancel", "", 'C', 103},
    };
    for (const Case& c : cases) {
        std::string first = "-", second = "-", single = "-";
        g_steps.push_back([&](Window* w) {
            first = shown(w, kBoxFirstButton) && shown(w, kBoxFirstFrame) ? caption(w, kBoxFirstButton) : "";
            second =
                shown(w, kBoxSecondButton) && shown(w, kBoxSecondFrame) ? caption(w, kBoxSecondButton) : "";
            single =
                shown(w, kBoxSingleButton) && shown(w, kBoxSingleFrame) ? caption(w, kBoxSingleButton) : "";
            EXPECT_EQ(textOf(w, kBoxText), "Hello");
            key(c.key);
        });
        EXPECT_EQ(box("Hello", c.kind), c.result) << c.kind << " key " << c.key;
        EXPECT_EQ(first, c.first) << c.kind;
        EXPECT_EQ(second, c.second) << c.kind;
        EXPECT_EQ(single, c.single) << c.kind;
        EXPECT_EQ(openMessageBox(), nullptr);
    }
    // A click on a button answers as its key does.
    g_steps.push_back([](Window* w) {
        const Control* no = w->findControl(kBoxSecondButton);
        const int32_t x = w->x + no->rec.x + 10, y = w->y + no->rec.y + 10;
        push(EV_MOUSE_MOVE, 0, 0, x, y);
        push(EV_LEFT_DOWN, 0, 0, x, y);
        push(EV_LEFT_UP, 0, 0, x, y);
    });
    EXPECT_EQ(box("Hello", kBoxYesNo), 103);
}

// Kind 5 has no buttons: keys do nothing, only its event callback ends it.
uint32_t endOnSpace(Window*, UiEvent* ev) {
    if (ev->type != EV_KEY_DOWN || ev->p2 != ' ') return 1;
    ev->type = EV_END_MODAL;
    ev->p1 = 77;
    return 0;
}
TEST_F(MessageBoxTest, KindFiveEndsOnlyThroughItsCallback) {
    bool anyButton = true;
    g_steps.push_back([&](Window* w) {
        anyButton = shown(w, kBoxFirstButton) || shown(w, kBoxSecondButton) || shown(w, kBoxSingleButton);
        key(13);
        key(27);
    });
    g_steps.push_back([](Window*) {});
    g_steps.push_back([](Window*) { key(' '); });
    EXPECT_EQ(box("Waiting", kBoxNoButtons, 0, endOnSpace), 77);
    EXPECT_FALSE(anyButton);
    EXPECT_TRUE(g_steps.empty());
}

// The time-out applies only with two seats or the options' flag; it answers 0, which askYesNo takes as
// yes. A key or a click while the box is open stops it.
TEST_F(MessageBoxTest, TimeOutOnlyWithTwoSeatsOrTheFlagAndAnyInputStopsIt) {
    g_netPlayerCount = 2;
    uint32_t start = getTickMs();
    EXPECT_EQ(box("Timed", kBoxOk, 8000), 0);
    EXPECT_GE(getTickMs() - start, 8000u);
    EXPECT_LT(getTickMs() - start, 8200u);
    EXPECT_TRUE(askYesNo("Sure?", kBoxYesNo, nullptr, 0, 3000));
    EXPECT_EQ(askYesNo("Sure?", nullptr, 0, 3000), 1); // the game's messages, through the hook
    // A click away from the buttons, then nothing until long after the time-out: the box waits.
    g_steps.push_back([](Window*) {
        push(EV_LEFT_DOWN, 0, 0, 2, 2);
        push(EV_LEFT_UP, 0, 0, 2, 2);
    });
    for (int i = 0; i < 400; ++i)
        g_steps.push_back([](Window*) {});
    g_steps.push_back([](Window*) { key('N'); });
    start = getTickMs();
    EXPECT_FALSE(askYesNo("Sure?", kBoxYesNo, nullptr, 0, 3000));
    EXPECT_GE(getTickMs() - start, 4000u);
    g_netPlayerCount = 0;
    // One seat: the same box waits for its answer.
    for (int i = 0; i < 1000; ++i)
        g_steps.push_back([](Window*) {});
    g_steps.push_back([](Window*) { key(13); });
    start = getTickMs();
    EXPECT_EQ(box("Timed", kBoxOk, 8000), 104);
    EXPECT_GE(getTickMs() - start, 10000u);
    // One seat with the options' flag: timed again.
    g_options->option451 = 1;
    EXPECT_EQ(box("Timed", kBoxOk, 500), 0);
    g_options->option451 = 0;
}

// A text field starts with the buffer, takes what is typed and writes it back.
TEST_F(MessageBoxTest, TheTextFieldWritesBackIntoTheBuffer) {
    char name[31] = "Coal";
    key('X'); // the field takes the keys as the box opens
    key(13);
    EXPECT_EQ(askYesNo("Name?", name, 30, 15000), 1);
    EXPECT_STREQ(name, "Coalx");
}

// A text taller than eight stretch rows splits at the line break nearest its middle, the spaces after
// it dropped; the page buttons switch between the pages. A text without a line break stays one page.
TEST_F(MessageBoxTest, LongTextsSplitInTwoPagesAtTheNearestLineBreak) {
    std::string text, one;
    for (int i = 0; i < 40; ++i) {
        const std::string line = (i == 20 ? "  Line " : "Line ") + std::to_string(10 + i);
        if (i < 20) one += (i ? "\n" : "") + line;
        text += (i ? "\n" : "") + line;
    }
    std::vector<std::string> seen;
    std::vector<bool> next, previous;
    auto look = [&](Window* w) {
        seen.push_back(textOf(w, kBoxText));
        next.push_back(shown(w, kBoxNextPage));
        previous.push_back(shown(w, kBoxPreviousPage));
    };
    int32_t height = 0;
    g_steps.push_back([&](Window* w) {
        height = w->h;
        look(w);
        release(kBoxNextPage);
    });
    g_steps.push_back([&](Window* w) {
        look(w);
        release(kBoxPreviousPage);
    });
    g_steps.push_back([&](Window* w) {
        look(w);
        key(13);
    });
    EXPECT_EQ(box(text.c_str(), kBoxOk), 104);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], one);
    EXPECT_EQ(seen[1], text.substr(one.size() + 3));
    EXPECT_EQ(seen[1].substr(0, 7), "Line 30");
    EXPECT_EQ(seen[2], one);
    EXPECT_EQ(next, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(previous, (std::vector<bool>{false, true, false}));
    EXPECT_LE(height, 381 + 8 * 46);

    std::string unbroken;
    for (int i = 0; i < 300; ++i)
        unbroken += "word ";
    g_steps.push_back([&](Window* w) {
        height = w->h;
        look(w);
        key(13);
    });
    box(unbroken.c_str(), kBoxOk);
    EXPECT_EQ(height, 381 + 8 * 46);
    EXPECT_EQ(seen.back(), unbroken);
    EXPECT_FALSE(next.back());
    // An empty text: the smallest box.
    g_steps.push_back([&](Window* w) {
        height = w->h;
        key(13);
    });
    box("", kBoxOk);
    EXPECT_EQ(height, 381);
}

// A box opened while another is open gives the outer one back its pages, window and callback.
TEST_F(MessageBoxTest, ANestedBoxRestoresTheOuterOne) {
    std::string outer;
    for (int i = 0; i < 40; ++i)
        outer += "Outer " + std::to_string(i) + "\n";
    Window* outerWindow = nullptr;
    std::string after, secondPage;
    g_steps.push_back([&](Window* w) {
        outerWindow = w;
        EXPECT_EQ(box("Inner", kBoxYesNo), 103);
        EXPECT_EQ(openMessageBox(), outerWindow);
        after = textOf(w, kBoxText);
        release(kBoxNextPage);
    });
    g_steps.push_back([](Window*) { key('N'); }); // the inner box's answer
    g_steps.push_back([&](Window* w) {
        secondPage = textOf(w, kBoxText);
        key(13);
    });
    EXPECT_EQ(box(outer.c_str(), kBoxOk, 0, endOnSpace), 104);
    EXPECT_EQ(after.substr(0, 8), "Outer 0\n");
    EXPECT_EQ(secondPage.substr(0, 7), "Outer 2"); // the outer box's own second page
    EXPECT_EQ(openMessageBox(), nullptr);
}

// A box opened over a taller one leaves the outer box's drawing around it: the outer text's box reaches
// down past the inner box, and its title, above the inner box, stays on the screen.
TEST_F(MessageBoxTest, ABoxOverATallerOneLeavesItsTitleDrawn) {
    const size_t pixel = (g_backBuffer.flags & Bitmap::kEightBit) ? 1 : 2,
                 stride = g_backBuffer.width * pixel;
    std::vector<uint8_t> before;
    int32_t titleTop = -1, innerTop = -1, changedRows = -1;
    g_steps.push_back([](Window*) {}); // the outer box's first pass draws it
    g_steps.push_back([&](Window* outer) {
        before.assign(g_backBuffer.pixels, g_backBuffer.pixels + stride * g_backBuffer.height);
        titleTop = outer->findControl(kBoxText)->screenY();
        EXPECT_EQ(box("Refused", kBoxOk), kBoxSingleButton);
        key(27);
    });
    g_steps.push_back([&](Window* inner) {
        innerTop = inner->y + inner->frameY;
        changedRows = 0;
        for (int32_t y = 0; y < innerTop; ++y)
            changedRows += std::memcmp(before.data() + size_t(y) * stride,
                                       g_backBuffer.pixels + size_t(y) * stride, stride) != 0;
        key(13);
    });
    showMessageBox("Territory settings", kBoxOkCancel, -1, -1, nullptr, 0, 410, nullptr, nullptr, 0, 0);
    ASSERT_GE(titleTop, 0);
    EXPECT_LT(titleTop + 10, innerTop);
    EXPECT_EQ(changedRows, 0);
}

// A help box ends at its foot, short text (the compact foot) or long: its last row is the foot's rule,
// and the screen under the box's bottom is left as it was, with no paper of the box drawn over it.
TEST_F(MessageBoxTest, AHelpBoxEndsAtItsFoot) {
    const size_t pixel = (g_backBuffer.flags & Bitmap::kEightBit) ? 1 : 2,
                 stride = g_backBuffer.width * pixel;
    auto at = [&](int32_t x, int32_t y) {
        const uint8_t* p = g_backBuffer.pixels + size_t(y) * stride + size_t(x) * pixel;
        return pixel == 1 ? uint32_t(*p) : uint32_t(*reinterpret_cast<const uint16_t*>(p));
    };
    std::string longText;
    for (int i = 0; i < 12; ++i)
        longText += "A line of help\n";
    const struct {
        std::string text;
        bool compact;
    } cases[] = {{"No help is available here.", true}, {longText, false}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> before(g_backBuffer.pixels,
                                          g_backBuffer.pixels + stride * g_backBuffer.height);
        bool compact = !c.compact;
        int32_t changedRows = -1, bottom = 0;
        bool ruled = false;
        g_steps.push_back([](Window*) {});
        g_steps.push_back([&](Window* w) {
            compact = shown(w, kBoxBottomCompact);
            bottom = w->y + w->h;
            const int32_t midX = w->x + w->w / 2;
            ruled = at(midX, bottom - 1) == at(w->x, bottom - w->h / 2) &&
                    at(midX, bottom - 1) != at(midX, bottom - 8);
            changedRows = 0;
            for (int32_t y = bottom; y < std::min(bottom + 100, int32_t(g_backBuffer.height)); ++y)
                changedRows += std::memcmp(before.data() + size_t(y) * stride + size_t(w->x) * pixel,
                                           g_backBuffer.pixels + size_t(y) * stride + size_t(w->x) * pixel,
                                           size_t(w->w) * pixel) != 0;
            push(EV_RIGHT_UP);
        });
        showMessageBox(c.text.c_str(), kBoxHelp, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 0);
        EXPECT_EQ(compact, c.compact);
        EXPECT_TRUE(ruled) << "compact " << c.compact;
        EXPECT_EQ(changedRows, 0) << "compact " << c.compact << ", box bottom at " << bottom;
    }
}

// Beside a point: the first corner that keeps 100 pixels from every edge, then any on the screen, the
// point moving up after tries 7 and 11, the last try when nothing fits.
TEST_F(MessageBoxTest, PlacementBesideAPoint) {
    const struct {
        int32_t x, y, w, h, wantX, wantY;
    } cases[] = {
        {200, 150, 489, 381, 205, 155},  // below right
        {900, 120, 300, 200, 595, 125},  // below left
        {300, 700, 300, 200, 305, 495},  // above right
        {900, 700, 489, 381, 406, 314},  // above left, on the screen only
        {500, 400, 1000, 760, -505, 15}, // nothing fits: the last try, the point moved up twice
    };
    for (const auto& c : cases) {
        int32_t x = c.x, y = c.y;
        placeBoxNearPoint(x, y, c.w, c.h);
        EXPECT_EQ(x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.wantY) << c.x << "," << c.y;
    }
    // The help box goes beside the point, shifted by its offsets; a right-button release closes it.
    int32_t bx = 0, by = 0;
    g_steps.push_back([&](Window* w) {
        bx = w->x, by = w->y;
        push(EV_RIGHT_UP, 0, 0, 200, 150);
    });
    EXPECT_EQ(showMessageBox("Help here", kBoxHelp, 200, 150, nullptr, 0, -1, nullptr, nullptr, 1, 0), 0);
    EXPECT_EQ(bx, 205 - 24);
    EXPECT_EQ(by, 155 - 35 - 40);
    // Centred: x and y of -1.
    g_steps.push_back([&](Window* w) {
        bx = w->x, by = w->y;
        key(13);
    });
    box("Centre", kBoxOk);
    EXPECT_EQ(bx, (1024 - 489) / 2 - 24);
    EXPECT_EQ(by, (768 - 381) / 2 - 40);
}

// Tips: the counter modulo nine picks the tip, whatever the file holds; the next-tip button shows the
// following one at once; once a run.
TEST_F(MessageBoxTest, TipsCycleAndShowOncePerRun) {
    g_refreshSuspended = 0;
    g_options->tipsOn = 1;
    g_options->tipCounter = 0xFFFFFFFFu; // 4294967295 = 9 x 477218588 + 3
    std::vector<std::string> tips;
    auto tip = [&](uint32_t answer) {
        g_steps.push_back([&tips, answer](Window* w) {
            tips.push_back(textOf(w, kBoxText));
            EXPECT_EQ(caption(w, kBoxSecondButton), getText(2406));
            key(answer);
        });
    };
    tip('N');
    tip('N');
    tip(13);
    showTipOfTheDay();
    ASSERT_EQ(tips.size(), 3u);
    const uint32_t expected[3] = {2443, 2440, 2441};
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(tips[size_t(i)].find(getText(expected[i])), std::string::npos) << tips[size_t(i)];
    EXPECT_EQ(uint32_t(g_options->tipCounter), 2u);
    showTipOfTheDay(); // shown already in this run
    EXPECT_EQ(uint32_t(g_options->tipCounter), 2u);
    // The check box turns tips off.
    resetMessageBoxState();
    installMessageBoxHooks();
    g_steps.push_back([](Window* w) {
        const Control* c = w->findControl(127);
        ASSERT_NE(c, nullptr);
        const int32_t x = w->x + c->rec.x + 12, y = w->y + c->rec.y + 17;
        push(EV_LEFT_DOWN, 0, 0, x, y);
        push(EV_LEFT_UP, 0, 0, x, y);
    });
    g_steps.push_back([](Window*) { key(13); });
    showTipOfTheDay();
    EXPECT_EQ(uint32_t(g_options->tipsOn), 0u);
    resetMessageBoxState();
    showTipOfTheDay(); // tips off: nothing, the counter stays
    EXPECT_EQ(uint32_t(g_options->tipCounter), 3u);
}

// Hints: each at most once; the nineteenth turns hints off; outside the set-up screen only in the
// tutorial game.
TEST_F(MessageBoxTest, HintsShowOnceAndTurnOffAfterTheLast) {
    int shownBoxes = 0;
    auto answer = [&] {
        g_steps.push_back([&](Window* w) {
            ++shownBoxes;
            EXPECT_NE(textOf(w, kBoxText).find(getText(2423)), std::string::npos);
            key(13);
        });
    };
    g_options->hintsOn = 1;
    std::fill(std::begin(g_options->tutorialProgress), std::end(g_options->tutorialProgress), uint8_t(0));
    answer();
    showHintOnce(3);
    showHintOnce(3);
    EXPECT_EQ(shownBoxes, 1);
    EXPECT_EQ(+g_options->tutorialProgress[3], 1);
    // Not the tutorial game: another screen shows no hint.
    g_screenMode = kMainMapScreenMode;
    showHintOnce(5);
    EXPECT_EQ(+g_options->tutorialProgress[5], 0);
    g_screenMode = kSetupScreenMode;
    markHintShown(5);
    EXPECT_EQ(+g_options->tutorialProgress[5], 1);
    for (int h = 0; h < kHintCount; ++h)
        if (h != 18) markHintShown(h);
    EXPECT_EQ(+g_options->hintsOn, 1);
    g_steps.push_back([&](Window*) {
        ++shownBoxes;
        key(13);
    });
    showHintOnce(18);
    EXPECT_EQ(shownBoxes, 2);
    EXPECT_EQ(+g_options->hintsOn, 0);
    std::fill(std::begin(g_options->tutorialProgress), std::end(g_options->tutorialProgress), uint8_t(0));
    showHintOnce(3); // hints off
    EXPECT_EQ(shownBoxes, 2);
    EXPECT_TRUE(g_steps.empty());
}

// A hint's pale title and the box's dark ink both read on the box's paper (the commonest pixel under
// the text).
TEST_F(MessageBoxTest, AHintsTitleAndTextReadOnTheBox) {
    uint32_t paper = 0;
    g_steps.push_back([&](Window* w) {
        const Control* text = w->findControl(kBoxText);
        ASSERT_NE(text, nullptr);
        ASSERT_FALSE(g_backBuffer.isEightBit());
        std::map<uint32_t, int> counts;
        for (int32_t y = text->screenY(); y < text->screenY() + text->rec.height; ++y)
            for (int32_t x = text->screenX(); x < text->screenX() + text->rec.width; ++x)
                ++counts[*reinterpret_cast<const uint16_t*>(
                    g_backBuffer.pixels + size_t(y) * g_backBuffer.stride() + size_t(x) * 2)];
        paper = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                    return a.second < b.second;
                })->first;
        key(13);
    });
    g_options->hintsOn = 1;
    std::fill(std::begin(g_options->tutorialProgress), std::end(g_options->tutorialProgress), uint8_t(0));
    showHintOnce(3);
    EXPECT_GE(contrast(textColour(1), paper), 3.0) << "the title";
    EXPECT_GE(contrast(textColour(3), paper), 3.0) << "the text";
}

// With hints on, the hint box's "Show hints" check box shows its mark: inside the box's frame there are
// pixels that stand out (3:1) both from the box's own fill (just inside its frame) and from the dialog's
// paper beside it.
TEST_F(MessageBoxTest, TheHintsCheckBoxShowsItsMarkWhileHintsAreOn) {
    const auto at = [](int32_t x, int32_t y) {
        return *reinterpret_cast<const uint16_t*>(g_backBuffer.pixels + size_t(y) * g_backBuffer.stride() +
                                                  size_t(x) * 2);
    };
    int marked = 0;
    bool ticked = false;
    g_steps.push_back([&](Window* w) {
        const auto* box = dynamic_cast<const CheckBoxControl*>(w->findControl(128));
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(g_backBuffer.isEightBit());
        ticked = box->ticked;
        const int32_t x = box->screenX() + box->boxOffsetX, y = box->screenY() + box->boxOffsetY;
        const uint32_t fill = at(x + 1, y + 1), paper = at(x - 4, y + 8);
        for (int32_t dy = 2; dy < 15; ++dy)
            for (int32_t dx = 2; dx < 15; ++dx) {
                const uint32_t p = at(x + dx, y + dy);
                marked += contrast(p, fill) >= 3 && contrast(p, paper) >= 3;
            }
        key(13);
    });
    g_options->hintsOn = 1;
    std::fill(std::begin(g_options->tutorialProgress), std::end(g_options->tutorialProgress), uint8_t(0));
    showHintOnce(3);
    EXPECT_TRUE(ticked);
    EXPECT_GE(marked, 12) << "the mark's pixels";
}

// The game's messages reach the box through the hooks: a plain message, a vote's yes/no, a scenario's
// two-button choice with its own captions.
TEST_F(MessageBoxTest, TheGamesQuestionsAreAskedInTheBox) {
    std::string first, second;
    g_steps.push_back([&](Window* w) {
        first = caption(w, kBoxFirstButton);
        second = caption(w, kBoxSecondButton);
        key('O'); // a letter of kind 2's keys: not these captions'
        key(27);
    });
    EXPECT_EQ(showChoiceBox("Which way?", "North", "South"), 103);
    EXPECT_EQ(first, "North");
    EXPECT_EQ(second, "South");
    g_steps.push_back([](Window*) { key('Y'); });
    EXPECT_EQ(showYesNoBox("Vote?"), 102);
    std::string text;
    g_steps.push_back([&](Window* w) {
        text = textOf(w, kBoxText);
        key(13);
    });
    showMessageBox("Plain", 0);
    EXPECT_EQ(text, "Plain");
    EXPECT_TRUE(g_scriptedChoices.empty());
}

// Golden pictures of each kind: a change here is a change in what the player sees.
TEST_F(MessageBoxTest, EachKindLooksAsBefore) {
    const struct {
        int32_t kind;
        const char* hash;
    } golden[] = {{1, "4f5ffba72c568dbb"}, {2, "ec1e481002cdf60a"}, {3, "8ca69d9d6859f7ad"},
                  {4, "5d8f38b3937482fb"}, {5, "aaa8c01acb6138c0"}, {6, "25d35c7d1b40d1d7"},
                  {7, "f82f9ff4e3ca9685"}};
    for (const auto& g : golden) {
        std::string shot;
        g_steps.push_back([](Window*) {});
        g_steps.push_back([&](Window*) {
            shot = screenshotHash(g_backBuffer, true);
            if (g.kind == kBoxHelp)
                push(EV_RIGHT_UP);
            else if (g.kind == kBoxNoButtons)
                key(' ');
            else
                key(27);
        });
        showMessageBox("Every kind of box has its own buttons.\nThis one is a golden picture.", g.kind, -1,
                       -1, nullptr, 0, -1, nullptr, g.kind == kBoxNoButtons ? endOnSpace : nullptr, 0, 0);
        EXPECT_EQ(shot, g.hash) << g.kind;
    }
}

// Without a window (nothing to build it from) the box answers 0 at once and leaves the refresh as it was.
class MessageBoxAlone : public GameMainTest {};
TEST_F(MessageBoxAlone, WithoutAWindowItAnswersAtOnce) {
    const int32_t suspended = g_refreshSuspended;
    EXPECT_EQ(showMessageBox("Nothing", kBoxYesNo, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(g_refreshSuspended, suspended);
    EXPECT_EQ(openMessageBox(), nullptr);
}

} // namespace
