// The set-up screen's panels, the file choosers and the options window as a player opens them, each
// measured on the drawn pixels: the new game's panel and its options, the network panel, the choosers
// from CHOOSE MAP, LOAD and SAVE, and the options window's DETAIL and GAME pages. No text leaves its box
// or runs into another, each reads against its paper, every button that takes a press says what it
// does, every row of choices and every slider has a heading, and no chooser names a game twice.
#include "game/detail_windows/box_driver.h"
#include "game/detail_windows/readability.h"
#include "game/screens/file_screens_fixture.h"

#include "engine/language.h"
#include "mapview/main_window_ids.h"
#include "screens/file_windows_ids.h"
#include "screens/options_window.h"
#include "screens/options_window_ids.h"
#include "screens/setup_screen.h"
#include "screens/setup_window_ids.h"
#include "ui/check_box.h"
#include "ui/list_box.h"
#include "ui/scroll_bar.h"
#include "ui/text_control.h"
#include "ui/window_manager.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace readability;

namespace {

// Game names as long as a world's header holds (30 characters), enough of them to fill every list.
const char* const kLongNames[] = {
    "Trans-Continental Railroad Run", "Great Northern Coal and Timber", "Western Pacific Gold Rush Line",
    "Highlands and Islands Railways", "Orient Express Grand Tour 1883", "Rocky Mountain Pass Challenge",
    "Cape to Cairo Railway Dreaming", "Siberian Trunk Line Expedition", "Mississippi Delta Cotton Lines",
    "Alpine Tunnels and High Passes", "Pampas Cattle and Grain Routes", "Baltic Amber Coast Connections",
    "Yangtze Valley Silk and Salt",   "Outback Wool and Iron Express",
};

// A text's glyphs, blanks left out, as the recorder keeps them.
std::string squeezed(std::string s) {
    std::erase(s, ' ');
    return s;
}

// The glyphs whose ink a later drawing covered whole: a panel's text under the chooser slid over it.
void dropCoveredTexts() {
    std::erase_if(Recorder::glyphs, [](const Glyph& g) {
        return g.bitmap == &g_backBuffer && !g.ink.empty() &&
               std::none_of(g.ink.begin(), g.ink.end(),
                            [&](auto at) { return pixelAt(&g_backBuffer, at.first, at.second) == g.colour; });
    });
}

Rect rectOf(const Control* c) {
    return {c->screenX(), c->screenY(), c->rec.width, c->rec.height};
}

// The drawn texts, each with the box its shown glyphs cover.
std::map<int32_t, Rect> drawnTexts() {
    std::map<int32_t, Rect> texts;
    for (const Glyph& g : Recorder::glyphs) {
        if (g.ch == ' ') continue;
        auto [at, fresh] = texts.try_emplace(g.text, g.cell);
        if (fresh) continue;
        Rect& r = at->second;
        const int32_t x1 = std::max(r.x + r.w, g.cell.x + g.cell.w),
                      y1 = std::max(r.y + r.h, g.cell.y + g.cell.h);
        r.x = std::min(r.x, g.cell.x), r.y = std::min(r.y, g.cell.y);
        r.w = x1 - r.x, r.h = y1 - r.y;
    }
    return texts;
}

// The heading a player reads as a row of choices' name (its controls' ids): a text with a word in it
// above the row (ending at most 24 pixels over its top and starting left of its middle) or to its left
// at its height, drawn on no control of the window that takes a press; empty when there is none.
std::string headingOf(const std::vector<uint32_t>& row) {
    std::vector<Rect> pressable;
    for (const Window* w = g_bottomWindow; w; w = w->above)
        for (const Control* c = w->firstControl; c; c = c->next)
            if (c->isShown() && c->rec.id != 0 &&
                (dynamic_cast<const ButtonControl*>(c) || dynamic_cast<const CheckBoxControl*>(c)))
                pressable.push_back(rectOf(c));
    Rect r{1 << 20, 1 << 20, 0, 0};
    int32_t right = 0, bottom = 0;
    for (uint32_t id : row) {
        const Control* c = findControlInAnyWindow(id);
        if (!c || !c->isShown()) return "";
        r.x = std::min(r.x, c->screenX()), r.y = std::min(r.y, c->screenY());
        right = std::max(right, c->screenX() + c->rec.width);
        bottom = std::max(bottom, c->screenY() + c->rec.height);
    }
    r.w = right - r.x, r.h = bottom - r.y;
    std::string name;
    for (const auto& drawn : drawnTexts()) {
        const Rect& box = drawn.second;
        const std::string words = textOf(drawn.first);
        if (std::none_of(words.begin(), words.end(), [](char ch) { return std::isalpha(uint8_t(ch)); }))
            continue;
        if (std::any_of(pressable.begin(), pressable.end(),
                        [&](const Rect& p) { return p.holds(box.x + box.w / 2, box.y + box.h / 2, 1, 1); }))
            continue;
        const bool above = box.y + box.h <= r.y && box.y + box.h >= r.y - 24 && box.x < r.x + r.w / 2 &&
                           box.x + box.w > r.x - 40;
        const int32_t middle = box.y + box.h / 2;
        const bool left = box.x + box.w <= r.x && middle >= r.y && middle < r.y + r.h;
        if (above || left) name = words;
    }
    return name;
}

// Every row of choices and every slider has a heading.
void expectEveryRowNamed(const std::string& window, const std::vector<std::vector<uint32_t>>& rows) {
    for (const std::vector<uint32_t>& row : rows) {
        for (uint32_t id : row) {
            const Control* c = findControlInAnyWindow(id);
            ASSERT_TRUE(c && c->isShown()) << window << ": control " << id << " is not shown";
        }
        EXPECT_FALSE(headingOf(row).empty())
            << window << ": the row of " << testing::PrintToString(row) << " has no heading";
    }
}

// No list shows one row's text twice.
void expectNoRowTwice(const std::string& list, const std::vector<std::string>& rows) {
    std::vector<std::string> sorted = rows, twice;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i] == sorted[i - 1] && (twice.empty() || twice.back() != sorted[i]))
            twice.push_back(sorted[i]);
    EXPECT_TRUE(twice.empty()) << list << " lists these more than once: " << testing::PrintToString(twice);
}

// A list's shown scroll bar runs the length of its rows, within a tenth.
void expectScrollBarSpansItsRows(const std::string& window, const ListBoxControl* list) {
    ASSERT_NE(list, nullptr) << window;
    ASSERT_TRUE(list->scrollBar && list->scrollBar->isShown()) << window << ": the list does not overflow";
    const ListBoxRecord& r = list->cfg;
    const int32_t rows = r.visibleRows * (r.rowHeight + r.rowGap);
    EXPECT_GE(list->scrollBar->rec.height * 10, rows * 9)
        << window << ": the scroll bar is " << list->scrollBar->rec.height << " long beside rows " << rows
        << " long";
}

class SetupWindowsRead : public MainScreenTest {
  protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        startAtSetUpScreen();
        // Maps and saved games enough to fill each list, with names as long as a header holds.
        ASSERT_TRUE(plat::makeDir("maps") && plat::makeDir("games"));
        for (size_t i = 0; i < std::size(kLongNames); ++i) {
            HeaderFile f;
            f.gameName = kLongNames[i];
            const std::string file = "LONG" + std::to_string(i);
            writeHeaderFile("maps\\" + file + ".MP2", f);
            writeHeaderFile("games\\" + file + ".GM2", f);
        }
        g_engineHooks.idle = box_driver::driveBoxes;
    }
    void TearDown() override {
        g_engineHooks.idle = keepUiAlive;
        MainScreenTest::TearDown();
    }
    static void pressed(uint32_t id) {
        const Control* c = findControlInAnyWindow(id);
        ASSERT_NE(c, nullptr) << id;
        ASSERT_TRUE(c->isShown() && c->isActive()) << id;
        click(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
    }
    // The screen painted whole, with the checks every window passes.
    static void measured(const std::string& window) {
        paintScreen(true);
        dropCoveredTexts();
        shotForALook(window);
        expectReadableRegions(window);
        expectButtonsSayWhatTheyDo(window);
    }
    void onTop(const std::string& window, uint32_t opener, std::function<bool()> ready, uint32_t leave,
               std::function<void()> measure) {
        box_driver::OnTop::ready = std::move(ready);
        box_driver::OnTop::measure = std::move(measure);
        box_driver::OnTop::leave = leave;
        box_driver::OnTop::measured = false;
        box_driver::OnTop::waited = 0;
        g_engineHooks.idle = box_driver::OnTop::idle;
        pressed(opener);
        for (int i = 0; i < 50 && (!box_driver::OnTop::measured || g_modalDepth > 0); ++i)
            pass(1);
        g_engineHooks.idle = box_driver::driveBoxes;
        EXPECT_TRUE(box_driver::OnTop::measured) << window << " never stood on top";
        EXPECT_EQ(g_modalDepth, 0) << window << " was not left";
    }
    // The options window from the main map's toolbar, page `tab` chosen by a click on its tab; `more`
    // (when given) is done once the page shows, until it answers true, before the page is measured.
    void onOptionsPage(const std::string& window, int32_t tab, uint32_t onPage, std::function<bool()> more,
                       std::function<void()> measure) {
        static int32_t page;
        static bool clicked;
        page = tab;
        clicked = false;
        onTop(
            window, kOptionsButton,
            [onPage, more] {
                Window* o = optionsWindow();
                if (!o || g_topWindow != o) return false;
                if (const Control* c = o->findControl(onPage); c && c->isShown()) return !more || more();
                if (!clicked) {
                    clicked = true;
                    const auto* tabs = dynamic_cast<const ListBoxControl*>(o->findControl(kOptTabs));
                    const ListBoxRecord& r = tabs->cfg;
                    postClick(tabs->screenX() + r.rowsLeft + r.rowWidth / 2,
                              tabs->screenY() + r.rowsTop + (page - tabs->topRow) * (r.rowHeight + r.rowGap) +
                                  r.rowHeight / 2);
                }
                return false;
            },
            kOptClose, std::move(measure));
    }
    static std::vector<std::string> rowsOf(uint32_t id) {
        const auto* list = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(id));
        return list ? list->rowTexts : std::vector<std::string>{};
    }
    // A shown text's words, as drawn.
    static bool showsText(const std::string& words) {
        const auto texts = drawnTexts();
        return std::any_of(texts.begin(), texts.end(),
                           [&](const auto& t) { return squeezed(textOf(t.first)) == squeezed(words); });
    }
};

// Single player's new game, then its options: each row of choices and each percentage under a heading,
// the sandbox flag named by its text, the neutral percentages read as such, and the control the
// chooser moves with the panel drawn as no empty frame.
TEST_F(SetupWindowsRead, TheNewGameAndItsOptionsRead) {
    pressed(kSetupSinglePlayer);
    pressed(kSetupNewGame);
    ASSERT_EQ(setupState(), 3);
    measured("new game");

    pressed(kSetupOptionsButton);
    ASSERT_EQ(setupState(), 15);
    measured("new game's options");
    expectEveryRowNamed("new game's options",
                        {{kSetupFirstOptionA, kSetupFirstOptionA + 1, kSetupFirstOptionA + 2},
                         {kSetupFirstOptionB, kSetupFirstOptionB + 1, kSetupFirstOptionB + 2},
                         {kSetupPercent1},
                         {kSetupPercent2}});
    const auto* flag = dynamic_cast<const ButtonControl*>(findControlInAnyWindow(kSetupOptionFlag));
    ASSERT_TRUE(flag && flag->caption);
    EXPECT_EQ(*flag->caption, getText(3447));
    EXPECT_TRUE(showsText(getText(188))) << "the neutral percentages read as text 188";

    // The moved control, which holds nothing, leaves the panel as it would be without it.
    Control* moved = findControlInAnyWindow(kSetupMovedC);
    ASSERT_TRUE(moved && moved->isShown());
    const Rect r = rectOf(moved);
    const auto pixels = [&r] {
        std::vector<uint32_t> v;
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            for (int32_t x = r.x; x < r.x + r.w; ++x)
                v.push_back(pixelAt(&g_backBuffer, x, y));
        return v;
    };
    pressed(kSetupOptionsCancel);
    ASSERT_EQ(setupState(), 3);
    paintScreen();
    const std::vector<uint32_t> with = pixels();
    moved->clearState(kStateShown);
    paintScreen();
    EXPECT_EQ(with, pixels()) << "control " << kSetupMovedC << " draws an empty frame";
    moved->setState(kStateShown);
}

// The network panel from the start panel's NETWORK, its first visit's box answered.
TEST_F(SetupWindowsRead, TheNetworkPanelReads) {
    pressed(kSetupNetwork);
    for (int i = 0; i < 20 && g_modalDepth > 0; ++i)
        pass(1);
    ASSERT_EQ(setupState(), 5);
    measured("network panel");
    // The version line in the start panel's corner, in its olive ink, reads on the title picture.
    const std::string version = squeezed(getText(2413));
    int32_t glyphs = 0;
    for (const Glyph& g : Recorder::glyphs)
        if (g.region >= 0 && g.ch != ' ' && squeezed(textOf(g.text)).rfind(version, 0) == 0) {
            ++glyphs;
            EXPECT_GE(g.contrast, 4.5) << "'" << char(g.ch) << "' of the version line at " << g.cell.x;
        }
    EXPECT_GT(glyphs, int32_t(version.size())) << "the version line is drawn, its number too";
}

// The map chooser from a new game's CHOOSE MAP: its rows, each map once, a scroll bar as long as the
// rows it scrolls; then OK starts nothing but shows the chosen map's name.
TEST_F(SetupWindowsRead, TheSetUpScreensMapChooserReads) {
    pressed(kSetupSinglePlayer);
    pressed(kSetupNewGame);
    onTop(
        "set-up screen's map chooser", kSetupChooseMap,
        [] {
            const Control* list = findControlInAnyWindow(kChooserList);
            return list && list->isShown() && !rowsOf(kChooserList).empty();
        },
        kChooserCancel,
        [] {
            // The chooser slid over the new game's panel hides the controls it covers whole (its
            // backdrop lies on a layer above them): a player sees none of them, nor presses them.
            const Control* backdrop = findControlInAnyWindow(kSetupScenarioPanel);
            ASSERT_NE(backdrop, nullptr);
            const Rect over = rectOf(backdrop);
            std::vector<Control*> covered;
            for (Window* w = g_bottomWindow; w; w = w->above)
                for (Control* c = w->firstControl; c; c = c->next)
                    if (c->isShown() && c->rec.layer < backdrop->rec.layer &&
                        over.holds(c->screenX(), c->screenY(), c->rec.width, c->rec.height))
                        covered.push_back(c);
            for (Control* c : covered)
                c->clearState(kStateShown);
            measured("set-up screen's map chooser");
            for (Control* c : covered)
                c->setState(kStateShown);
            const std::vector<std::string> rows = rowsOf(kChooserList);
            EXPECT_GE(rows.size(), std::size(kLongNames));
            expectNoRowTwice("the set-up screen's map chooser", rows);
            expectScrollBarSpansItsRows(
                "set-up screen's map chooser",
                dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(kChooserList)));
        });
    EXPECT_EQ(setupState(), 3);
}

// The file options' LOAD and SAVE in a running game: each chooser measured alone on its window, its
// rows each named once.
TEST_F(SetupWindowsRead, TheLoadAndSaveChoosersRead) {
    startKitMapFromSetUpScreen();
    for (const uint32_t button : {uint32_t(kFileOptionsLoad), uint32_t(kFileOptionsSave)}) {
        SCOPED_TRACE(button == kFileOptionsLoad ? "LOAD" : "SAVE");
        static bool chooserMeasured;
        static uint32_t opener;
        chooserMeasured = false;
        opener = button;
        g_engineHooks.idle = [] {
            box_driver::driveBoxes();
            const Window* top = g_topWindow;
            if (!top || !box_driver::screenSettled()) return;
            const uint32_t at = chooserMeasured                  ? uint32_t(kFileOptionsClose)
                                : top->findControl(kChooserList) ? uint32_t(kChooserCancel)
                                                                 : opener;
            if (at == kChooserCancel) {
                chooserMeasured = true;
                paintScreen(true);
                keepTheTopWindow();
                const std::string window = opener == kFileOptionsLoad ? "load chooser" : "save chooser";
                shotForALook(window);
                expectReadableRegions(window);
                expectButtonsSayWhatTheyDo(window);
                const std::vector<std::string> rows = rowsOf(kChooserList);
                EXPECT_GE(rows.size(), std::size(kLongNames));
                expectNoRowTwice(window, rows);
            }
            if (const Control* c = top->findControl(at))
                postClick(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
        };
        ASSERT_NO_FATAL_FAILURE(pressed(kFileButton));
        for (int i = 0; i < 20 && g_modalDepth > 0; ++i)
            pass(1);
        g_engineHooks.idle = box_driver::driveBoxes;
        EXPECT_TRUE(chooserMeasured);
        EXPECT_EQ(g_modalDepth, 0);
    }
}

// The options window from the main map's toolbar, its DETAIL and GAME pages chosen by their tabs: each
// row of choices named by a heading.
TEST_F(SetupWindowsRead, TheOptionsWindowsDetailAndGamePagesRead) {
    startKitMapFromSetUpScreen();
    const struct {
        const char* window;
        int32_t tab;
        std::vector<std::vector<uint32_t>> rows;
    } pages[] = {
        {"options' detail page",
         1,
         {{kOptCoastOn, kOptCoastOff}, {kOptOption88First, kOptOption88First + 1, kOptOption88First + 2}}},
        {"options' game page",
         2,
         {{kOptOption548First, kOptOption548First + 1, kOptOption548First + 2},
          {kOptOption552First, kOptOption552First + 1, kOptOption552First + 2}}},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.window);
        onOptionsPage(page.window, page.tab, page.rows.front().front(), {}, [&page] {
            paintScreen(true);
            keepTheTopWindow();
            shotForALook(page.window);
            expectReadableRegions(page.window);
            expectButtonsSayWhatTheyDo(page.window);
            expectEveryRowNamed(page.window, page.rows);
        });
    }
}

// The options window's game settings as a player meets them, each page chosen by its tab and each
// control pointed at: the words over a setting (its caption, or its row's heading) and the help the
// help line shows name what its byte does; the two bytes no rule reads say they change nothing in play,
// and the README names them.
TEST_F(SetupWindowsRead, TheOptionsPageSaysWhatEachGameByteDoes) {
    startKitMapFromSetUpScreen();
    struct Setting {
        const char* byte;
        int32_t tab;
        std::vector<uint32_t> row;
        const char* named;              // in the caption or heading
        std::vector<const char*> helps; // in each control's help, in the row's order
    };
    const Setting settings[] = {
        {"80", 2, {kOptOption80}, "clock runs behind windows", {"clock keeps running while a window"}},
        {"88",
         1,
         {kOptOption88First, kOptOption88First + 1, kOptOption88First + 2},
         "flags",
         {"every company", "other companies", "no company's flags"}},
        {"552",
         2,
         {kOptOption552First, kOptOption552First + 1, kOptOption552First + 2},
         "stock splits",
         {"newspaper", "status line", "status line"}},
        {"548",
         2,
         {kOptOption548First, kOptOption548First + 1, kOptOption548First + 2},
         "changes nothing in play",
         {"changes nothing in play", "changes nothing in play", "changes nothing in play"}},
        {"572", 2, {kOptOption572}, "no effect", {"changes nothing in play"}},
    };
    const auto lower = [](std::string s) {
        for (char& ch : s)
            ch = char(std::tolower(uint8_t(ch)));
        return s;
    };
    for (const Setting& setting : settings) {
        SCOPED_TRACE(std::string("byte ") + setting.byte);
        static std::vector<uint32_t> row;
        static std::vector<std::string> helps;
        static bool pointed;
        row = setting.row;
        helps.clear();
        pointed = false;
        // Each control pointed at in turn; its help read from the help line once the pointer is on it.
        const auto pointAtEach = [] {
            if (helps.size() == row.size()) return true;
            const Control* c = findControlInAnyWindow(row[helps.size()]);
            if (!c) return false;
            if (g_hoveredControl == c) {
                const Window* w = g_topWindow;
                while (w && w->helpLineControlId < 1)
                    w = w->below;
                const auto* line =
                    w ? dynamic_cast<const TextControl*>(w->findControl(w->helpLineControlId)) : nullptr;
                helps.push_back(line ? line->text : "");
                pointed = false;
                return false;
            }
            if (!pointed) {
                pointed = true;
                const auto [x, y] =
                    pointedAt(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
                plat::postMessage({plat::WM_MOUSEMOVE, 0, plat::packPoint(x, y), -1});
            }
            return false;
        };
        onOptionsPage("options", setting.tab, setting.row.front(), pointAtEach, [&] {
            paintScreen(true);
            dropCoveredTexts();
            shotForALook(std::string("options byte ") + setting.byte);
            // What a player reads of the setting: the row's heading and each control's own words.
            std::string read = headingOf(setting.row);
            for (const auto& drawn : drawnTexts())
                for (uint32_t id : setting.row) {
                    const Control* c = findControlInAnyWindow(id);
                    const Rect box = drawn.second;
                    if (c && rectOf(c).holds(box.x + box.w / 2, box.y + box.h / 2, 1, 1))
                        read += " " + textOf(drawn.first);
                }
            EXPECT_NE(lower(read).find(squeezed(setting.named)), std::string::npos) << read;
            ASSERT_EQ(helps.size(), setting.helps.size());
            for (size_t k = 0; k < helps.size(); ++k)
                EXPECT_NE(lower(helps[k]).find(setting.helps[k]), std::string::npos)
                    << "control " << setting.row[k] << "'s help: " << helps[k];
        });
    }
    std::ifstream readme(KDX_README);
    const std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
    const std::string notYet = text.substr(std::min(text.find("## What it does not do yet"), text.size()));
    for (const char* named : {"difficulty", "Trains"})
        EXPECT_NE(notYet.find(named), std::string::npos)
            << "the README's list of what is not done names " << named;
}

} // namespace
