// What a player sees of the detail windows' rows, boxes and pages, measured on the drawn pixels while
// the program paints them: every text lies inside its row or box and fits its own column, no text runs
// into another, a figure stands on its label's line, and the ink stands out from the paper under it.
// One table over the windows, each opened as a player opens it.
#include "detail_windows/company_book.h"
#include "detail_windows/company_proposals.h"
#include "detail_windows/high_scores.h"
#include "detail_windows/player_detail.h"
#include "detail_windows/station_cargo_box.h"
#include "detail_windows/station_list.h"
#include "detail_windows/station_screens_ids.h"
#include "detail_windows/stock_screen.h"
#include "detail_windows/stock_screen_ids.h"
#include "detail_windows/stop_cars.h"
#include "detail_windows/train_buy.h"
#include "detail_windows/train_windows_ids.h"
#include "detail_windows/year_end_ids.h"
#include "detail_windows/year_end_report.h"
#include "economy/company_books.h"
#include "economy/economy_commands.h"
#include "economy/economy_records.h"
#include "economy/players.h"
#include "economy/year_end_report.h"
#include "engine/color.h"
#include "engine/image_set.h"
#include "engine/language.h"
#include "engine/markup.h"
#include "engine/pcx.h"
#include "game/detail_windows/box_driver.h"
#include "game/detail_windows/readability.h"
#include "game/detail_windows/real_game.h"
#include "game/screens/main_screen_fixture.h"
#include "game/screens/map_pick.h"
#include "mapview/build_panels.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_view.h"
#include "mapview/shared_images.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "railway/cargo_types.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "railway/train_commands.h"
#include "screens/campaign_ids.h"
#include "screens/car_type_popup.h"
#include "screens/file_windows_ids.h"
#include "screens/info_panel.h"
#include "screens/message_box_ids.h"
#include "screens/options_window.h"
#include "screens/options_window_ids.h"
#include "screens/screen_frames_ids.h"
#include "screens/screen_switch.h"
#include "screens/setup_window_ids.h"
#include "ui/button.h"
#include "ui/control_kinds.h"
#include "ui/list_box.h"
#include "ui/picture.h"
#include "ui/screen_update.h"
#include "ui/scroll_bar.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/command_record.h"
#include "world/core_commands.h"
#include "world/event_records.h"
#include "world/message_windows.h"
#include "world/messages.h"
#include "world/records/economy.h"
#include "world/records/railway.h"
#include "world/screen_mode.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace readability;

// The row and box drawers, wrapped so that what they draw is told apart by row.
ListPaintRowFn g_listRows = nullptr;
void listRow(const char* text, int32_t data, int32_t x, int32_t y, int32_t w, int32_t h, int32_t selected) {
    Recorder::open({x, y, w, h});
    g_listRows(text, data, x, y, w, h, selected);
    Recorder::close();
}
std::map<uint32_t, PicturePaintFn> g_boxes;
void boxPainted(uint32_t id, int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h,
                int32_t f) {
    Recorder::open({x, y, w, h});
    g_boxes.at(id)(id, a, b, c, x, y, w, h, f);
    Recorder::close();
}

// The line tops of a text's lines holding a glyph of the given kind.
std::vector<int32_t> lineTops(int32_t text, const std::function<bool(uint8_t)>& kind) {
    std::vector<int32_t> tops;
    for (const Glyph& g : Recorder::glyphs)
        if (g.text == text && kind(g.ch) && std::find(tops.begin(), tops.end(), g.cell.y) == tops.end())
            tops.push_back(g.cell.y);
    std::sort(tops.begin(), tops.end());
    return tops;
}

// A kind's amount, on the line under its name, stands under that name: its middle lies within the
// name's width, where it cannot be read as the neighbouring kind's.
void expectAmountsUnderTheirNames(const std::string& window) {
    int32_t amounts = 0;
    for (int32_t t = 1; t <= Recorder::texts; ++t) {
        std::map<int32_t, std::pair<int32_t, int32_t>> spanOfLine; // line top -> left, right
        for (const Glyph& g : Recorder::glyphs) {
            if (g.text != t || g.region < 0 || g.ch == ' ') continue;
            auto [it, added] = spanOfLine.try_emplace(g.cell.y, g.cell.x, g.cell.x + g.cell.w);
            it->second.first = std::min(it->second.first, g.cell.x);
            it->second.second = std::max(it->second.second, g.cell.x + g.cell.w);
        }
        if (spanOfLine.size() != 2 || textOf(t).find('x') == std::string::npos) continue;
        const auto [nameLeft, nameRight] = spanOfLine.begin()->second;
        const auto [amountLeft, amountRight] = spanOfLine.rbegin()->second;
        const int32_t middle = (amountLeft + amountRight) / 2;
        EXPECT_TRUE(middle >= nameLeft && middle <= nameRight)
            << window << ": the amount of '" << textOf(t) << "' stands away from its name";
        ++amounts;
    }
    EXPECT_GT(amounts, 0) << window;
}

// In each train row the labels' lines are those of the figures in every column: the lifetime
// column and each year column (their first line is the column's heading).
void expectFiguresBesideLabels(const std::string& window) {
    std::map<int32_t, std::vector<int32_t>> textsOfRegion;
    for (const Glyph& g : Recorder::glyphs)
        if (g.region >= 0 && (textsOfRegion[g.region].empty() || textsOfRegion[g.region].back() != g.text))
            textsOfRegion[g.region].push_back(g.text);
    const auto isLetter = [](uint8_t c) { return std::isalpha(c) != 0; };
    const auto isMoney = [](uint8_t c) { return c == '$'; };
    int32_t rows = 0;
    for (const auto& [region, texts] : textsOfRegion) {
        const Rect& r = Recorder::regions[size_t(region)];
        std::vector<int32_t> labels;
        std::vector<std::vector<int32_t>> figures;
        for (int32_t t : texts) {
            for (const Glyph& g : Recorder::glyphs) {
                if (g.text != t) continue;
                if (g.box.x == r.x + 303) labels = lineTops(t, isLetter);
                if (g.box.x == r.x + 493 || g.box.x == r.x + 603 || g.box.x == r.x + 713)
                    figures.push_back(lineTops(t, isMoney));
                break;
            }
        }
        ASSERT_EQ(labels.size(), 5u) << window << ": four figures and their sum";
        ASSERT_FALSE(figures.empty()) << window;
        for (const std::vector<int32_t>& column : figures)
            EXPECT_EQ(column, labels) << window;
        ++rows;
    }
    EXPECT_GT(rows, 0) << window;
}

// A message posted to the info panel, shown by the passes of a running clock.
void letTheInfoPanelShowIt() {
    for (int i = 0; i < 3; ++i) {
        plat::advanceFakeTime(100);
        runMainLoopPass();
    }
}

// The lines of a text read as one, so a name run on to the next line is found whole.
std::string readTogether(const std::vector<std::string>& lines) {
    std::string read;
    for (const std::string& line : lines)
        read += line;
    return read;
}

// Each figure stands on the line of its label, after it: a drawn line begins with the label's words,
// one colon after them, and ends with the figure.
struct Figure {
    int32_t label;
    std::string figure;
};
void expectFiguresOnTheirLabelsLines(const std::string& window, const std::vector<Figure>& figures) {
    const std::vector<std::string> shown = shownLines();
    for (const Figure& f : figures) {
        std::string label = glyphsOf(getText(f.label));
        if (!label.empty() && label.back() == ':') label.pop_back();
        const std::string figure = glyphsOf(f.figure);
        const bool found = std::any_of(shown.begin(), shown.end(), [&](const std::string& line) {
            if (line.rfind(label, 0) != 0 || line.size() < label.size() + figure.size()) return false;
            if (line.compare(line.size() - figure.size(), figure.size(), figure) != 0) return false;
            const std::string between = line.substr(label.size(), line.size() - label.size() - figure.size());
            return between.empty() || between == ":";
        });
        EXPECT_TRUE(found) << window << ": " << label << " ... " << figure << " in "
                           << testing::PrintToString(shown);
    }
}

// A book page's glyphs lifted as the page's curve lifts the columns under them, each by the column
// at its middle: where the player sees them.
void liftPage(int32_t region, const uint8_t* curve, int32_t columns) {
    ASSERT_GE(region, 0);
    const Rect& r = Recorder::regions[size_t(region)];
    for (Glyph& g : Recorder::glyphs) {
        const int32_t column = g.cell.x + g.cell.w / 2 - r.x;
        if (g.region == region && column >= 0 && column < columns) g.lift = curve[column];
    }
}

// Each figure stands level with its label where the player sees it, after it: the label's words, then
// to their right the figure, its glyphs' tops among the label's, with nothing but a colon between them.
void expectFiguresLevelWithTheirLabels(const std::string& window, const std::vector<Figure>& figures) {
    std::vector<const Glyph*> inked;
    for (const Glyph& g : Recorder::glyphs)
        if (g.ch != ' ') inked.push_back(&g);
    const auto top = [](const Glyph* g) { return g->cell.y - g->lift; };
    // The runs of one text's glyphs that spell s, in the order they were drawn.
    const auto runsOf = [&](const std::string& s) {
        std::vector<std::vector<const Glyph*>> runs;
        for (size_t i = 0; !s.empty() && i + s.size() <= inked.size(); ++i) {
            std::vector<const Glyph*> run;
            for (size_t k = 0;
                 k < s.size() && inked[i + k]->text == inked[i]->text && inked[i + k]->ch == uint8_t(s[k]);
                 ++k)
                run.push_back(inked[i + k]);
            if (run.size() == s.size()) runs.push_back(run);
        }
        return runs;
    };
    for (const Figure& f : figures) {
        std::string label = glyphsOf(getText(f.label));
        if (!label.empty() && label.back() == ':') label.pop_back();
        const auto labels = runsOf(label);
        ASSERT_FALSE(labels.empty()) << window << ": no " << label;
        const std::vector<const Glyph*>& words = labels.front();
        int32_t highest = top(words.front()), lowest = highest;
        for (const Glyph* g : words)
            highest = std::min(highest, top(g)), lowest = std::max(lowest, top(g));
        const int32_t right = words.back()->cell.x + words.back()->cell.w;
        const auto level = [&](const Glyph* g) { return top(g) >= highest - 2 && top(g) <= lowest + 2; };
        bool found = false;
        for (const auto& run : runsOf(glyphsOf(f.figure))) {
            if (run.front()->cell.x < right || !std::all_of(run.begin(), run.end(), level)) continue;
            const bool between = std::any_of(inked.begin(), inked.end(), [&](const Glyph* g) {
                return g->ch != ':' && level(g) && g->cell.x >= right && g->cell.x < run.front()->cell.x;
            });
            found = found || !between;
        }
        EXPECT_TRUE(found) << window << ": " << label << " ... " << f.figure << " not level, in "
                           << testing::PrintToString(shownLines());
    }
}

// The regions' amounts (a '$' and its digits on one line) end at one right edge.
void expectAmountsEndAtOneEdge(const std::string& window, int32_t region) {
    std::map<int32_t, int32_t> rightOfLine; // line top of an amount -> right edge of its last digit
    for (const Glyph& g : Recorder::glyphs)
        if (g.region == region && g.ch == '$') rightOfLine[g.cell.y] = 0;
    for (const Glyph& g : Recorder::glyphs)
        if (g.region == region && std::isdigit(g.ch) && rightOfLine.count(g.cell.y))
            rightOfLine[g.cell.y] = std::max(rightOfLine[g.cell.y], g.cell.x + g.cell.w);
    ASSERT_GE(rightOfLine.size(), 3u) << window << ": cash, portfolio and their sum";
    for (const auto& [top, right] : rightOfLine)
        EXPECT_EQ(right, rightOfLine.begin()->second) << window << ": line at " << top;
}

// The region of the given screen rectangle (a wrapped control's), or -1.
int32_t regionAt(const Control* c) {
    for (size_t i = 0; i < Recorder::regions.size(); ++i) {
        const Rect& r = Recorder::regions[i];
        if (c && r.x == c->screenX() && r.y == c->screenY() && r.w == c->rec.width && r.h == c->rec.height)
            return int32_t(i);
    }
    return -1;
}

class WindowLayout : public MainScreenTest {
  protected:
    // What a game holds after a while, booked and named as the game does it: the trains' losses, and
    // the first station renamed to the longest name the game takes.
    static void holdARealGamesMoneyAndNames(int32_t company) {
        bookTrainLosses(company);
        RenameStationCommand rename{.station = int16_t(stationListRows(uint32_t(company)).front())};
        std::snprintf(rename.name, sizeof rename.name, "%s", "Northwestern Junction Terminal");
        postCommand(rename);
        pass(3);
        ASSERT_STREQ(getStation(uint32_t(rename.station))->name, rename.name);
    }
    void TearDown() override {
        Recorder::stop();
        g_engineHooks.idle = keepUiAlive;
        MainScreenTest::TearDown();
    }
    static Control* control(uint32_t id) {
        Window* w = screenWindow(g_screenMode);
        return w ? w->findControl(id) : nullptr;
    }
    static void pressControl(uint32_t id) {
        const Control* c = control(id);
        ASSERT_NE(c, nullptr) << id;
        click(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
    }
    static void wrapList(uint32_t id) {
        auto* list = dynamic_cast<ListBoxControl*>(control(id));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->paintRowCb, nullptr);
        if (list->paintRowCb != listRow) g_listRows = list->paintRowCb;
        list->paintRowCb = listRow;
    }
    static void wrapBox(Window* w, uint32_t id) {
        auto* box = dynamic_cast<PictureControl*>(w ? w->findControl(id) : nullptr);
        ASSERT_NE(box, nullptr) << id;
        ASSERT_NE(box->paintCb, nullptr) << id;
        if (box->paintCb != boxPainted) g_boxes[id] = box->paintCb;
        box->paintCb = boxPainted;
    }
    static void wrapBox(uint32_t id) { wrapBox(screenWindow(g_screenMode), id); }
    // The train screen's car panel, entered as a player does (the first stop, then EDIT CARS), with a
    // train not yet on the map.
    static void openCarPanel() {
        selectOwnTrain();
        getTrain(uint32_t(g_selectedTrainId))->onMap = false;
        setScreenMode(kTrainDetailScreen, 1);
        ASSERT_EQ(g_screenMode, kTrainDetailScreen);
        click(kStopListX + 200, kStopListY + 20);
        click(437, 281); // EDIT CARS
        ASSERT_TRUE(g_stopEdit.editMode);
    }
    // A book's two pages, measured each as a region of its own.
    static void paintPages(uint32_t left, uint32_t right) {
        wrapBox(left);
        wrapBox(right);
        paintScreen();
    }
    // The company book's tab clicked as a player does, its two pages painted.
    static void openBookTab(int32_t tab) {
        pressControl(uint32_t(kBookFirstTab + tab));
        ASSERT_EQ(g_companyBook.tab, tab);
        paintPages(kBookLeftPage, kBookRightPage);
    }
    static void selectOwnTrain() {
        g_selectedTrainId = Company::nextTrain(getCompany(uint32_t(g_currentCompanyId)), 0);
        ASSERT_GT(g_selectedTrainId, 0);
    }

    // The high-score table, modal over the set-up screen: measured once it stands painted, then left
    // with a key as a player leaves it.
    static inline bool s_tableMeasured = false;
    static void measureTheTable() {
        keepUiAlive();
        Window* top = g_topWindow;
        if (s_tableMeasured || !top || !top->findControl(kHighScoreTable) || !box_driver::screenSettled())
            return;
        s_tableMeasured = true;
        wrapBox(top, kHighScoreTable);
        paintScreen();
        UiEvent e{};
        e.type = EV_KEY_DOWN;
        e.p2 = e.p3 = 32;
        pushInputEvent(e);
    }
};

// The purchase proposal's box, modal over the book: measured alone once it stands painted, each row
// of its company list a region of its own (the list draws its names itself, each in its row's box),
// then left with the box's second button. A box met before it is answered.
bool g_proposalMeasured = false;
void measureTheProposal() {
    Window* top = g_topWindow;
    const Control* list = top ? top->findControl(kProposalTargetList) : nullptr;
    if (!list) {
        answerMessageBoxes();
        return;
    }
    keepUiAlive();
    if (g_proposalMeasured || !box_driver::screenSettled()) return;
    g_proposalMeasured = true;
    paintScreen(true);
    keepTheTopWindow();
    const Rect at{list->screenX(), list->screenY(), list->rec.width, list->rec.height};
    for (Glyph& g : Recorder::glyphs) {
        if (!at.holds(g.box.x, g.box.y, g.box.w, g.box.h)) continue;
        const auto same = [&](const Rect& r) {
            return r.x == g.box.x && r.y == g.box.y && r.w == g.box.w && r.h == g.box.h;
        };
        const auto it = std::find_if(Recorder::regions.begin(), Recorder::regions.end(), same);
        g.region = int32_t(it - Recorder::regions.begin());
        if (it == Recorder::regions.end()) Recorder::regions.push_back(g.box);
    }
    expectControlsRead("purchase proposal");
    box_driver::push(EV_CONTROL_RELEASED, kBoxSecondButton);
}

// Every window as a player opens it, then measured whole: the common checks of every row and box,
// and what the window adds to them.
TEST_F(WindowLayout, EveryRowAndBoxReadsInsideItsPlace) {
    // The high-score table, from the set-up screen's button: a campaign row with its wins and a
    // scenario row, on the table's own background.
    startAtSetUpScreen();
    {
        HighScoreTable table{};
        table.count[0] = table.count[1] = 1;
        for (int kind : {0, 1}) {
            HighScoreEntry& e = table.entries[kind][0];
            std::snprintf(e.name, sizeof e.name, "Ada");
            std::snprintf(e.text, sizeof e.text, "Kitbench");
            e.a = kind == 0 ? 90 : 1, e.b = 4, e.c = 5, e.d = 9, e.e = 1;
            e.score = highScoreOf(kind, e.a, e.b, e.c, e.d, e.e);
        }
        ASSERT_TRUE(saveHighScores(table));
    }
    s_tableMeasured = false;
    g_engineHooks.idle = measureTheTable;
    {
        const Control* button = g_topWindow ? g_topWindow->findControl(kSetupHighScores) : nullptr;
        ASSERT_NE(button, nullptr);
        click(button->screenX() + button->rec.width / 2, button->screenY() + button->rec.height / 2);
    }
    g_engineHooks.idle = keepUiAlive;
    ASSERT_TRUE(s_tableMeasured);
    expectReadableRegions("high scores");
    {
        std::vector<std::string> texts;
        for (int32_t t = 1; t <= Recorder::texts; ++t)
            texts.push_back(textOf(t));
        for (int heading : {2750, 2751, 2752, 2753, 2754, 2755})
            EXPECT_NE(std::find(texts.begin(), texts.end(), glyphsOf(getText(heading))), texts.end())
                << "heading " << heading << " in " << testing::PrintToString(texts);
    }

    ASSERT_NO_FATAL_FAILURE(startKitMapFromSetUpScreen());
    ASSERT_GT(g_currentCompanyId, 0);
    Company* own = getCompany(uint32_t(g_currentCompanyId));
    // Nobody is seated when a map starts without a set-up record: the player takes the chair of the
    // company the screens show, as the take-over and founding commands seat him, so the book shows
    // him his own company's goals.
    ASSERT_NE(getLocalPlayer(), nullptr);
    Company::setControllingPlayer(own, uint32_t(g_localPlayerId));

    // A fourth train, bought by the command the buy window sends, fills the list's fourth background.
    {
        const std::vector<int32_t> engines = offeredEngineTypes(uint32_t(g_currentCompanyId));
        ASSERT_FALSE(engines.empty());
        own->balance[kCashItem] += 1e7;
        postCommand(
            BuyTrainCommand{.company = int8_t(g_currentCompanyId), .engineType = uint8_t(engines.front())});
        pass();
        EXPECT_EQ(+own->trainCount, 4u);
    }
    ASSERT_NO_FATAL_FAILURE(holdARealGamesMoneyAndNames(g_currentCompanyId));

    // The station list's first station is given twelve kinds supplied and nine demanded, more than a
    // row of kinds holds: its list row grows to show each of them.
    const std::vector<int32_t> stations = stationListRows(uint32_t(g_currentCompanyId));
    ASSERT_FALSE(stations.empty());
    std::vector<Station> kept;
    for (int32_t id : stations)
        kept.push_back(*getStation(uint32_t(id)));
    std::vector<int32_t> supplied, demanded;

    const auto upper = [](std::string s) {
        for (char& c : s)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    const auto shown = [](const std::string& s) {
        for (int32_t t = 1; t <= Recorder::texts; ++t)
            if (textOf(t) == s) return true;
        return false;
    };
    // A cargo label is the kind's name (or its short name where the long one is too wide), then its
    // amount.
    const auto labelled = [&](int32_t k, const std::string& amount) {
        for (int32_t name : {cargoNameText(k), cargoShortNameText(k)})
            if (shown(upper(getText(name)) + amount)) return true;
        return false;
    };
    // A station given kinds beyond a row of them: the first cargo kinds supplied, with waiting amounts,
    // the next demanded.
    const auto giveKinds = [&](Station* s, size_t supplies, size_t demands) {
        supplied.clear(), demanded.clear();
        for (int32_t k = 0; k < 44; ++k) {
            s->supplied[k] = s->demanded[k] = 0;
            if (!isCargoTypeRow(k)) continue;
            if (supplied.size() < supplies) {
                s->supplied[k] = 1;
                s->waiting[k] = uint16_t(k % 10);
                supplied.push_back(k);
            } else if (demanded.size() < demands) {
                s->demanded[k] = 1;
                demanded.push_back(k);
            }
        }
        ASSERT_EQ(supplied.size() + demanded.size(), supplies + demands);
    };
    const auto expectEveryKindLabelled = [&](const std::string& window) {
        for (int32_t k : supplied)
            EXPECT_TRUE(labelled(k, "x" + std::to_string(k % 10))) << window << ": supplied kind " << k;
        expectAmountsUnderTheirNames(window);
        for (int32_t k : demanded)
            EXPECT_TRUE(labelled(k, "")) << window << ": demanded kind " << k;
    };

    const struct Case {
        const char* window;
        bool ink; // the paper under the text is measured (the car panel's texts stand on pictures of cars)
        std::function<void()> open;  // gets there as a player does, wraps what is measured and paints
        std::function<void()> check; // what the window adds to the common checks
        double contrast = 3.0;       // the least the ink shows against its paper
    } cases[] = {
        {"train list", true,
         [] {
             setScreenMode(kTrainListScreen, 1);
             ASSERT_EQ(g_screenMode, kTrainListScreen);
             wrapList(kTrainRows);
             paintScreen();
         },
         [] {
             EXPECT_GE(Recorder::regions.size(), 4u) << "the company's four trains";
             expectFiguresBesideLabels("train list");
             // Each of the four row backgrounds has measured text over it.
             for (uint32_t id = kFirstRowBackground; id < kFirstRowBackground + 4; ++id) {
                 const Control* back = control(id);
                 ASSERT_NE(back, nullptr) << id;
                 const Rect r{back->screenX(), back->screenY(), back->rec.width, back->rec.height};
                 const bool read =
                     std::any_of(Recorder::glyphs.begin(), Recorder::glyphs.end(), [&](const Glyph& g) {
                         return g.region >= 0 && g.ch != ' ' && g.contrast > 1.0 &&
                                r.holds(g.cell.x, g.cell.y, g.cell.w, g.cell.h);
                     });
                 EXPECT_TRUE(read) << "no measured text over background " << id;
             }
             // The losses are shown, in the warning colour.
             EXPECT_TRUE(std::any_of(Recorder::glyphs.begin(), Recorder::glyphs.end(), [](const Glyph& g) {
                 return g.region >= 0 && g.colour == textColour(6);
             })) << "no loss in the rows";
         },
         4.5},
        {"train screen", true,
         [] {
             selectOwnTrain();
             setScreenMode(kTrainDetailScreen, 1);
             ASSERT_EQ(g_screenMode, kTrainDetailScreen);
             wrapBox(kDetailTrainRow);
             paintScreen();
         },
         [] { expectFiguresBesideLabels("train screen"); }, 4.5},
        // The train screen's stops and its car panel, entered as a player does (the first stop, then
        // EDIT CARS), with a train not yet on the map: the stop's status, each offered kind's name under
        // its car and the panel's captions stand apart, whole; the station's cargo box shows in place
        // of the train row.
        {"car panel", false,
         [] {
             ASSERT_NO_FATAL_FAILURE(openCarPanel());
             wrapBox(kTrainCargoBox);
             paintScreen(true);
             getTrain(uint32_t(g_selectedTrainId))->onMap = true;
         },
         [] {
             // No text stands on a car: the panel's cars (801 on) and the stop's chosen ones (881 on).
             Window* w = screenWindow(kTrainDetailScreen);
             int32_t cars = 0;
             for (uint32_t id = 801; id < 899; ++id) {
                 const Control* car = w->findControl(id);
                 if (!car || !(car->state & kStateShown)) continue;
                 ++cars;
                 const Rect r{car->screenX(), car->screenY(), car->rec.width, car->rec.height};
                 for (const Glyph& g : Recorder::glyphs) {
                     if (g.ch == ' ' || g.region != 0) continue;
                     EXPECT_FALSE(g.cell.x < r.x + r.w && r.x < g.cell.x + g.cell.w && g.cell.y < r.y + r.h &&
                                  r.y < g.cell.y + g.cell.h)
                         << "'" << textOf(g.text) << "' stands on car " << id;
                 }
             }
             EXPECT_GT(cars, 10);
             // Each car offered has its name under it.
             for (uint32_t n = 0; n < uint32_t(kCarEntryKinds); ++n) {
                 const Control* car = w->findControl(801 + n);
                 if (!car || !(car->state & kStateShown)) continue;
                 const auto* name = dynamic_cast<const TextControl*>(w->findControl(901 + n));
                 EXPECT_TRUE(
                     name && name->isShown() &&
                     std::any_of(name->text.begin(), name->text.end(),
                                 [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }))
                     << "car " << 801 + n << " has no name";
             }
             std::vector<std::string> texts;
             for (int32_t t = 1; t <= Recorder::texts; ++t)
                 texts.push_back(textOf(t));
             for (int32_t text : {2313, 140, 141, 142, 143, 191})
                 EXPECT_NE(std::find(texts.begin(), texts.end(), glyphsOf(getText(text))), texts.end())
                     << "text " << text;
         }},
        // The car panel's box for a stop at a station of more kinds than a group's row holds: twelve
        // supplied and six demanded, each name and amount whole inside the row's 123 pixels.
        {"car panel's box", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(openCarPanel());
             getTrain(uint32_t(g_selectedTrainId))->onMap = true;
             ASSERT_GT(g_cargoBox.trainScreenCargoStation, 0);
             Station* s = getStation(uint32_t(g_cargoBox.trainScreenCargoStation));
             const Station before = *s;
             ASSERT_NO_FATAL_FAILURE(giveKinds(s, 12, 6));
             wrapBox(kTrainCargoBox);
             paintScreen();
             *s = before;
         },
         [&] { expectEveryKindLabelled("car panel's box"); }},
        {"station list", true,
         [&] {
             Station* big = getStation(uint32_t(stations[0]));
             ASSERT_NO_FATAL_FAILURE(giveKinds(big, 12, 9));
             setScreenMode(kStationListScreen, 1);
             ASSERT_EQ(g_screenMode, kStationListScreen);
             wrapList(kStationListRows);
             paintScreen();
             for (size_t i = 0; i < stations.size(); ++i)
                 *getStation(uint32_t(stations[i])) = kept[i];
         },
         [&] {
             EXPECT_TRUE(shown(getText(192))) << "the demanded group's heading";
             EXPECT_TRUE(shown(getText(97))) << "the second bar's label";
             expectEveryKindLabelled("station list");
         }},
        // The station with the most kinds, whole, in the station screen's box.
        {"station screen", true,
         [&] {
             const auto kinds = [](const Station& s) {
                 return std::count_if(std::begin(s.supplied), std::end(s.supplied),
                                      [](uint8_t v) { return v != 0; }) +
                        std::count_if(std::begin(s.demanded), std::end(s.demanded),
                                      [](uint8_t v) { return v != 0; });
             };
             size_t most = 0;
             for (size_t i = 0; i < stations.size(); ++i)
                 if (kinds(kept[i]) > kinds(kept[most])) most = i;
             g_selectedStationId = stations[most];
             setScreenMode(kStationDetailScreen, 1);
             ASSERT_EQ(g_screenMode, kStationDetailScreen);
             wrapBox(kStationCargoBox);
             paintScreen();
         },
         [] {}},
        // The company book opens on the overview: the chairman's page and the company's summary, each
        // figure on its label's line.
        {"company book overview", true,
         [] {
             g_shownCompanyId = g_currentCompanyId;
             setScreenMode(kCompanyDetailScreen, 1);
             ASSERT_EQ(g_screenMode, kCompanyDetailScreen);
             ASSERT_EQ(g_companyBook.tab, 0);
             ASSERT_EQ(g_companyBook.page, 0);
             paintPages(kBookLeftPage, kBookRightPage);
         },
         [own] {
             // Where the player sees them: the page's curve lifts each column of the right page.
             const int32_t page = regionAt(control(kBookRightPage));
             ASSERT_GE(page, 0);
             const CurvedPageText curve =
                 bookPageText(nullptr, nullptr, Recorder::regions[size_t(page)].x, true, 0, 0, 0, 0);
             liftPage(page, curve.curve, curve.columns);
             expectFiguresLevelWithTheirLabels(
                 "company book overview", {{33, bookMoney(1, Company::currentYearLine(own, kRevenueCode))},
                                           {36, bookMoney(1, Company::currentYearLine(own, kNetIncomeCode))},
                                           {31, bookMoney(1, Company::balanceItem(own, kCashItem))},
                                           {32, bookMoney(1, Company::balanceItem(own, kBondsItem))}});
         }},
        // The goals, two pages further: a goal text longer than a page runs on from the left page to
        // the right one, no line lost or shown twice.
        {"company book goals", true,
         [] {
             EventRecord e;
             EventTexts t;
             EventRecord::init(&e, &t);
             e.trigger = 7;
             const uint32_t id = g_eventTable->add(&e);
             std::string message;
             ASSERT_TRUE(EventRecord::compile(getEvent(id), &eventTexts(id), "1", message)) << message;
             std::string goals;
             for (int i = 1; i <= 60; ++i)
                 goals += "Goal" + std::to_string(i) + "\n";
             eventTexts(id).messages[0] = goals;
             pressControl(kBookNextPages);
             ASSERT_EQ(g_companyBook.page, 2);
             paintPages(kBookLeftPage, kBookRightPage);
             // Both pages lay the whole text out; each shows its own stretch through its clip, and
             // the lines clipped away are not seen.
             std::erase_if(Recorder::glyphs, [](const Glyph& g) { return g.ch != ' ' && g.contrast == 1.0; });
         },
         [] {
             std::vector<int32_t> shown;
             size_t onLeft = 0;
             for (uint32_t page : {kBookLeftPage, kBookRightPage}) {
                 for (const std::string& line : shownLines(regionAt(control(page))))
                     if (line.rfind("Goal", 0) == 0) shown.push_back(std::atoi(line.c_str() + 4));
                 if (page == kBookLeftPage) onLeft = shown.size();
             }
             EXPECT_GT(onLeft, 0u);
             EXPECT_GT(shown.size(), onLeft) << "the right page goes on";
             for (size_t i = 0; i < shown.size(); ++i)
                 EXPECT_EQ(shown[i], int32_t(i) + 1) << testing::PrintToString(shown);
         }},
        // The finance tab clicked as a player does: on page 0 the cash, the bonds and the share price.
        {"company book finance", true,
         [] {
             pressControl(kBookFirstTab + 4);
             ASSERT_EQ(g_companyBook.tab, 4);
             ASSERT_EQ(g_companyBook.page, 0);
             paintPages(kBookLeftPage, kBookRightPage);
         },
         [own] {
             expectFiguresOnTheirLabelsLines("company book finance",
                                             {{268, bookMoney(1, Company::balanceItem(own, kCashItem))},
                                              {57, bookMoney(1, Company::balanceItem(own, kBondsItem))},
                                              {267, bookMoney(2, Company::quoteSharePrice(own, 0))}});
         }},
        // The finance page's purchase proposal, as a player clicks its link: the companies' names on
        // the list's rows.
        {"purchase proposal", true,
         [] {
             const Control* link = control(kLinkProposal);
             ASSERT_NE(link, nullptr);
             g_proposalMeasured = false;
             g_engineHooks.idle = measureTheProposal;
             click(link->screenX() + link->rec.width / 2, link->screenY() + link->rec.height / 2);
             g_engineHooks.idle = keepUiAlive;
             ASSERT_TRUE(g_proposalMeasured);
         },
         [] { EXPECT_GE(Recorder::regions.size(), 2u) << "a company to propose to, besides the box"; }},
        // The chairman's front page and his money: the three amounts end at one right edge, the
        // portfolio's underlined spaces before its amount.
        {"player pages", true,
         [] {
             g_shownPlayerId = g_localPlayerId;
             setScreenMode(kPlayerDetailScreen, 1);
             ASSERT_EQ(g_screenMode, kPlayerDetailScreen);
             paintPages(kPlayerLeftPage, kPlayerRightPage);
         },
         [] { expectAmountsEndAtOneEdge("player pages", regionAt(control(kPlayerRightPage))); }},
        // His holdings, bought as the stock screen buys them, a page further by the page's own link.
        {"player holdings", true,
         [] {
             ASSERT_EQ(g_screenMode, kPlayerDetailScreen);
             for (int32_t n = 0; const Company* c = getRosterCompany(n); ++n)
                 postCommand(TradeSharesCommand{
                     .player = int8_t(g_localPlayerId), .company = uint8_t(c->id), .direction = 1});
             pass();
             ASSERT_GE(Player::holdingCount(getLocalPlayer(), 1), 1);
             pressControl(kLinkPlayerNextPages);
             ASSERT_EQ(g_playerDetail.leftPage, 2);
             paintPages(kPlayerLeftPage, kPlayerRightPage);
         },
         [] {
             const std::vector<std::string> lines = shownLines();
             EXPECT_NE(std::find(lines.begin(), lines.end(), glyphsOf(getText(40))), lines.end())
                 << "the heading";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_NO_FATAL_FAILURE(c.open());
        expectReadableRegions(c.window, c.ink, c.contrast);
        c.check();
    }
}

// The drawn texts, each its glyphs without spaces.
std::vector<std::string> shownTexts() {
    std::vector<std::string> texts;
    for (int32_t t = 1; t <= Recorder::texts; ++t)
        texts.push_back(textOf(t));
    return texts;
}

// The shown pictures first..last are drawn as something: more than the three colours of a plain box
// with a frame and a bar in it.
void expectPicturesDepictSomething(const std::string& window, uint32_t first, uint32_t last) {
    for (uint32_t id = first; id <= last; ++id) {
        const Control* c = findControlInAnyWindow(id);
        ASSERT_TRUE(c && c->isShown()) << window << ": picture " << id;
        std::vector<uint32_t> colours;
        for (int32_t y = c->screenY(); y < c->screenY() + c->rec.height; ++y)
            for (int32_t x = c->screenX(); x < c->screenX() + c->rec.width; ++x)
                if (const uint32_t p = pixelAt(&g_backBuffer, x, y);
                    std::find(colours.begin(), colours.end(), p) == colours.end())
                    colours.push_back(p);
        EXPECT_GT(colours.size(), 3u) << window << ": picture " << id << " is a plain box";
    }
}

using box_driver::OnTop;

// Every window a player opens, in the game and around it, measured as he sees it: the screen painted
// whole, no two texts run into each other, none leaves its box or is cut, each stands out from its
// paper, every button that takes a press says what it does; and what each window adds.
TEST_F(WindowLayout, EveryWindowAPlayerOpensReads) {
    startAtSetUpScreen();
    const auto pressed = [](uint32_t id) {
        const Control* c = findControlInAnyWindow(id);
        ASSERT_NE(c, nullptr) << id;
        ASSERT_TRUE(c->isShown() && c->isActive()) << id;
        click(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
    };
    // Measured where it stands, with the window's own checks.
    const auto measured = [&](const std::string& window, bool ink = true) {
        shotForALook(window);
        expectReadableRegions(window, ink);
        expectControlsRead(window);
    };
    // With read clear only the window's own check is made.
    const auto modal = [&](const std::string& window, uint32_t opener, std::function<bool()> ready,
                           uint32_t leave, std::function<void()> check, bool read = true) {
        OnTop::ready = ready;
        OnTop::leave = leave;
        OnTop::measured = false;
        OnTop::waited = 0;
        OnTop::measure = [=] {
            paintScreen(true);
            keepTheTopWindow();
            if (read) measured(window);
            check();
        };
        g_engineHooks.idle = OnTop::idle;
        pressed(opener);
        for (int i = 0; i < 50 && (!OnTop::measured || g_modalDepth > 0); ++i)
            pass(1);
        g_engineHooks.idle = keepUiAlive;
        EXPECT_TRUE(OnTop::measured) << window << " never stood on top";
    };

    // The set-up screen's campaign panel, each set chosen in turn: each campaign's caption on its
    // button's picture. Then the campaign screen from its first entry: the scenarios' titles, the
    // start and back lines read on their ground, by day (the other set) as by night.
    for (const uint32_t campaign : {kSetupCampaignOne, kSetupCampaignOther}) {
        SCOPED_TRACE(campaign == kSetupCampaignOne ? "first campaign" : "other campaign");
        {
            SCOPED_TRACE("set-up screen's campaigns");
            ASSERT_NO_FATAL_FAILURE(pressed(kSetupCampaign));
            ASSERT_NO_FATAL_FAILURE(pressed(campaign));
            paintScreen(true);
            measured("set-up screen's campaigns");
        }
        SCOPED_TRACE("campaign screen");
        ASSERT_NO_FATAL_FAILURE(pressed(kSetupCampaignEntry));
        ASSERT_EQ(g_screenMode, kCampaignScreen);
        paintScreen(true);
        measured("campaign screen");
        const std::vector<std::string> texts = shownTexts();
        for (int32_t text : {2255, 2257})
            EXPECT_NE(std::find(texts.begin(), texts.end(), glyphsOf(getText(text))), texts.end()) << text;
        ASSERT_NO_FATAL_FAILURE(pressed(kCampaignBackZone));
        showStartScreen();
        pass();
        if (const Control* c = findControlInAnyWindow(kSetupCampaign); c && (c->state & kStateHighlighted))
            pressed(kSetupCampaign);
    }

    // The high-score table from the set-up screen's button, on its own background, left by a click
    // on it.
    modal(
        "high scores", kSetupHighScores,
        [] { return g_topWindow && g_topWindow->findControl(kHighScoreTable); }, kHighScoreTable, [] {});
    // The set-up screen's map chooser, from a single player's new game and its CHOOSE MAP: one
    // confirming and cancelling pair, each button once. (Its texts are not measured: the new game's
    // panel lies drawn under it.)
    click(770, 710); // single player
    click(620, 488); // a new game
    modal(
        "set-up screen's map chooser", kSetupChooseMap,
        [] {
            const Control* list = findControlInAnyWindow(kChooserList);
            return list && list->isShown();
        },
        kChooserCancel,
        [] {
            for (const std::string caption : {"OK", "CANCEL"}) {
                int32_t buttons = 0;
                for (const Window* w = g_bottomWindow; w; w = w->above)
                    for (const Control* c = w->firstControl; c; c = c->next)
                        if (const auto* b = dynamic_cast<const ButtonControl*>(c);
                            b && c->isShown() && b->caption && *b->caption == caption)
                            ++buttons;
                EXPECT_EQ(buttons, 1) << caption;
            }
        },
        false);
    click(930, 630); // start
    ASSERT_EQ(g_screenMode, kMainMapScreenMode);
    ASSERT_GT(g_currentCompanyId, 0);
    Company* own = getCompany(uint32_t(g_currentCompanyId));
    ASSERT_NE(getLocalPlayer(), nullptr);
    Company::setControllingPlayer(own, uint32_t(g_localPlayerId));
    ASSERT_NO_FATAL_FAILURE(holdARealGamesMoneyAndNames(g_currentCompanyId));

    const struct Case {
        const char* window;
        std::function<void()> open;  // gets there as a player does and paints the screen whole
        std::function<void()> check; // what the window adds to the common checks
        bool ink = true;             // the paper under the text is measured (not under the car panel's cars)
    } cases[] = {
        // The lists and books of the rows and boxes above, each measured whole.
        {"train list",
         [] {
             setScreenMode(kTrainListScreen, 1);
             ASSERT_EQ(g_screenMode, kTrainListScreen);
             paintScreen(true);
         },
         [] {}},
        {"car panel",
         [] {
             ASSERT_NO_FATAL_FAILURE(openCarPanel());
             paintScreen(true);
             getTrain(uint32_t(g_selectedTrainId))->onMap = true;
         },
         [] {}, false},
        {"station list",
         [] {
             setScreenMode(kStationListScreen, 1);
             ASSERT_EQ(g_screenMode, kStationListScreen);
             paintScreen(true);
         },
         [] {}},
        {"station screen",
         [] {
             g_selectedStationId = stationListRows(uint32_t(g_currentCompanyId)).front();
             setScreenMode(kStationDetailScreen, 1);
             ASSERT_EQ(g_screenMode, kStationDetailScreen);
             paintScreen(true);
         },
         [] {}},
        {"company book overview",
         [] {
             g_shownCompanyId = g_currentCompanyId;
             setScreenMode(kCompanyDetailScreen, 1);
             ASSERT_EQ(g_screenMode, kCompanyDetailScreen);
             paintPages(kBookLeftPage, kBookRightPage);
         },
         [] {}},
        {"company book goals",
         [] {
             pressControl(kBookNextPages);
             ASSERT_EQ(g_companyBook.page, 2);
             paintPages(kBookLeftPage, kBookRightPage);
             // Both pages lay the whole text out; each shows its own stretch through its clip.
             std::erase_if(Recorder::glyphs, [](const Glyph& g) { return g.ch != ' ' && g.contrast == 1.0; });
         },
         [] {}},
        {"company book finance", [] { openBookTab(4); }, [] {}},
        // The book's other tabs, each clicked in turn.
        {"company book tab 1", [] { openBookTab(1); }, [] {}},
        {"company book tab 2", [] { openBookTab(2); }, [] {}},
        {"company book tab 3", [] { openBookTab(3); }, [] {}},
        // The train screen with a stop chosen, then with its cars edited: the route and car buttons
        // that act say what they do.
        {"train screen, a stop chosen",
         [] {
             selectOwnTrain();
             setScreenMode(kTrainDetailScreen, 1);
             ASSERT_EQ(g_screenMode, kTrainDetailScreen);
             click(kStopListX + 200, kStopListY + 20);
             paintScreen(true);
         },
         [] {
             for (uint32_t id : {706u, 707u, 712u})
                 EXPECT_TRUE(control(id)->isActive()) << id;
             for (uint32_t id : {710u, 711u, 713u})
                 EXPECT_FALSE(control(id)->isActive()) << id << " has nothing to do";
         }},
        {"train screen, cars edited",
         [] {
             click(437, 281); // EDIT CARS
             ASSERT_TRUE(g_stopEdit.editMode);
             paintScreen(true);
         },
         [] {
             for (uint32_t id : {714u, 715u, 716u})
                 EXPECT_TRUE(control(id)->isShown() && control(id)->isActive()) << id;
             for (uint32_t id : {708u, 712u})
                 EXPECT_FALSE(control(id)->isShown() && control(id)->isActive()) << id;
         }},
        // The chairman's finances: each figure level with its label where the page's curve shows them.
        {"player finances",
         [] {
             g_shownPlayerId = g_localPlayerId;
             setScreenMode(kPlayerDetailScreen, 1);
             ASSERT_EQ(g_screenMode, kPlayerDetailScreen);
             paintPages(kPlayerLeftPage, kPlayerRightPage);
         },
         [] {
             ASSERT_NO_FATAL_FAILURE(liftPage(regionAt(control(kPlayerRightPage)),
                                              playerPageCurve(true).data(), kPlayerPageColumns));
             const Player* p = getLocalPlayer();
             const double portfolio = Player::portfolioValue(p, 1);
             expectFiguresLevelWithTheirLabels("player finances", {{31, bookMoney(1, p->cash)},
                                                                   {42, bookMoney(1, portfolio)},
                                                                   {139, bookMoney(1, p->cash + portfolio)}});
         }},
        // His holdings, a page further by the page's own link.
        {"player holdings",
         [] {
             g_shownPlayerId = g_localPlayerId;
             setScreenMode(kPlayerDetailScreen, 1);
             ASSERT_EQ(g_screenMode, kPlayerDetailScreen);
             pressControl(kLinkPlayerNextPages);
             ASSERT_EQ(g_playerDetail.leftPage, 2);
             paintPages(kPlayerLeftPage, kPlayerRightPage);
         },
         [] {}},
        // The lists' turning decorations depict what they are, not a grey box with a bar.
        {"company list",
         [] {
             setScreenMode(kCompanyListScreen, 1);
             ASSERT_EQ(g_screenMode, kCompanyListScreen);
             paintScreen(true);
         },
         [] { expectPicturesDepictSomething("company list", 1483, 1486); }},
        {"player list",
         [] {
             setScreenMode(kPlayerListScreen, 1);
             ASSERT_EQ(g_screenMode, kPlayerListScreen);
             paintScreen(true);
         },
         [] { expectPicturesDepictSomething("player list", 1583, 1586); }},
        // The stock overview: each column's heading names what stands under it.
        {"stock overview",
         [] {
             setScreenMode(kStockScreen, 1);
             ASSERT_EQ(g_screenMode, kStockScreen);
             paintScreen(true);
         },
         [] {
             // The line above the first company's row is the headings', and the first names companies.
             const std::vector<std::string> lines = shownLines();
             const std::string name = glyphsOf(getRosterCompany(0)->name);
             const auto row = std::find_if(lines.begin(), lines.end(),
                                           [&](const std::string& l) { return l.rfind(name, 0) == 0; });
             ASSERT_TRUE(row != lines.end() && row != lines.begin()) << testing::PrintToString(lines);
             std::string heading = *std::prev(row);
             for (char& c : heading)
                 c = char(std::tolower(static_cast<unsigned char>(c)));
             EXPECT_EQ(heading.rfind("compan", 0), 0u) << "the names' heading: " << *std::prev(row);
         }},
        // The stock screen's company view, from its button.
        {"stock company view",
         [] {
             pressControl(kStockCompanyViewButton);
             ASSERT_EQ(g_stock.view, 2);
             paintScreen(true);
         },
         [] {}},
        // The side list's trains, on the narrow list beside the map: each status line whole, the long
        // name of the next stop and the train's state.
        {"side list's trains",
         [] {
             setScreenMode(kMainMapScreen, 1);
             pressControl(kTrainTabButton);
             wrapList(kTrainList);
             paintScreen();
         },
         [] {
             const std::vector<std::string> lines = shownTexts();
             EXPECT_TRUE(std::any_of(
                 lines.begin(), lines.end(),
                 [](const std::string& l) { return l.find("NorthwesternJunction") != std::string::npos; }))
                 << "the long name in " << testing::PrintToString(lines);
         }},
        // The side list's stations, on the narrow list beside the map: both bars' labels whole.
        {"side list's stations",
         [] {
             setScreenMode(kMainMapScreen, 1);
             pressControl(kStationTabButton);
             wrapList(kStationList);
             paintScreen();
         },
         [] {
             const std::vector<std::string> lines = shownTexts();
             for (int text : {96, 97})
                 EXPECT_NE(std::find(lines.begin(), lines.end(), glyphsOf(getText(text))), lines.end())
                     << text << " in " << testing::PrintToString(lines);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_NO_FATAL_FAILURE(c.open());
        measured(c.window, c.ink);
        c.check();
    }

    // The build panels, each from its tool's button on the map, measured alone and closed again.
    setScreenMode(kMainMapScreen, 1);
    for (uint16_t tool : {kTrackButton, kStationButton, kBulldozeButton, kOverviewButton}) {
        SCOPED_TRACE(tool);
        pressed(tool);
        pass(2);
        const Window* panel = buildPanelWindow();
        ASSERT_NE(panel, nullptr);
        measureTheTopWindow("build panel of button " + std::to_string(tool), panel);
        pressed(2015); // the panel's close
        ASSERT_EQ(buildPanelWindow(), nullptr);
    }

    // The overview tool's Stations mode, over the company's first station: each box's headings (40 x 12 for
    // a cargo's name and amount, 34 x 12 for the revenue columns) hold their words whole.
    {
        SCOPED_TRACE("overview's station boxes");
        const Station* st = getStation(uint32_t(stationListRows(uint32_t(g_currentCompanyId)).front()));
        ASSERT_TRUE(census::centreViewOn(st->x, st->y));
        pressed(kOverviewButton);
        pass(2);
        pressed(kOverviewStationsMode);
        pass(2);
        paintScreen(true);
        int32_t boxed = 0;
        for (const Glyph& g : Recorder::glyphs) {
            if (g.ch == ' ' || g.box.h != 12 || (g.box.w != 40 && g.box.w != 34)) continue;
            ++boxed;
            EXPECT_FALSE(g.ellipsis) << "'" << textOf(g.text) << "' is cut";
            EXPECT_TRUE(g.cell.x >= g.box.x && g.cell.x + g.cell.w <= g.box.x + g.box.w)
                << "'" << textOf(g.text) << "' leaves its " << g.box.w << "-pixel column at " << g.cell.x;
        }
        EXPECT_GT(boxed, 0) << "no station box shown";
        // A word too long for its column breaks onto a line under the box, where nothing of it shows:
        // each revenue column's heading is drawn whole.
        std::map<int32_t, std::string> headings;
        for (const Glyph& g : Recorder::glyphs)
            if (g.ch != ' ' && g.box.w == 34 && g.box.h == 12) headings[g.text] += char(g.ch);
        EXPECT_FALSE(headings.empty());
        for (const auto& [text, shown] : headings)
            EXPECT_TRUE(shown == glyphsOf(getText(96)) || shown == glyphsOf(getText(97)))
                << "'" << shown << "'";
        shotForALook("overview's station boxes");
        pressed(2015); // the panel's close
        ASSERT_EQ(buildPanelWindow(), nullptr);
    }

    // The options window's detail page: each level's slider has a name of its own beside it, besides the
    // word of its value.
    setScreenMode(kMainMapScreen, 1);
    modal(
        "options' detail page", kOptionsButton,
        [] {
            // The detail page chosen by its row of the tab list, then measured once it shows.
            Window* o = optionsWindow();
            if (!o || g_topWindow != o) return false;
            const Control* slider = o->findControl(kOptFirstDetailCaption + 1);
            if (slider && slider->isShown()) return true;
            static int32_t waited = 0;
            if (waited++ % 50 == 0) {
                const auto* tabs = dynamic_cast<const ListBoxControl*>(o->findControl(kOptTabs));
                if (!tabs) return false;
                const ListBoxRecord& r = tabs->cfg;
                postClick(tabs->screenX() + r.rowsLeft + r.rowWidth / 2,
                          tabs->screenY() + r.rowsTop + (1 - tabs->topRow) * (r.rowHeight + r.rowGap) +
                              r.rowHeight / 2);
            }
            return false;
        },
        kOptClose,
        [] {
            std::vector<std::string> names;
            for (int k = 0; k < 9; ++k) {
                const Control* slider =
                    optionsWindow()->findControl(uint32_t(kOptFirstDetailCaption + 2 * k + 1));
                const auto* value = dynamic_cast<const TextControl*>(
                    optionsWindow()->findControl(uint32_t(kOptFirstDetailCaption + 2 * k)));
                ASSERT_TRUE(slider && value);
                std::string name;
                for (int32_t t = 1; t <= Recorder::texts; ++t) {
                    const auto g = std::find_if(Recorder::glyphs.begin(), Recorder::glyphs.end(),
                                                [t](const Glyph& g) { return g.text == t && g.ch != ' '; });
                    if (g == Recorder::glyphs.end() || textOf(t) == glyphsOf(value->text)) continue;
                    const int32_t middle = g->cell.y + g->cell.h / 2;
                    if (middle >= slider->screenY() && middle < slider->screenY() + slider->rec.height &&
                        g->cell.x < slider->screenX())
                        name = textOf(t);
                }
                EXPECT_FALSE(name.empty()) << "detail slider " << k << " has no name";
                EXPECT_EQ(name.find_first_of("0123456789"), std::string::npos) << name;
                names.push_back(name);
            }
            std::sort(names.begin(), names.end());
            EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << testing::PrintToString(names);
        });
    // The file chooser, from the file options' LOAD: measured alone, and on its own paper, which the
    // map going on behind it does not show through.
    {
        SCOPED_TRACE("file chooser");
        setScreenMode(kMainMapScreen, 1);
        static bool chooserMeasured;
        static std::function<void()> measureChooser;
        chooserMeasured = false;
        measureChooser = [&] {
            paintScreen(true);
            const Window* w = g_topWindow;
            std::vector<uint32_t> before;
            for (int32_t y = w->y; y < w->y + w->h; ++y)
                for (int32_t x = w->x; x < w->x + w->w; ++x)
                    before.push_back(pixelAt(&g_backBuffer, x, y));
            keepTheTopWindow();
            measured("file chooser");
            findMainMapView()->rotateBy(1); // the map behind changes
            paintScreen(true);
            size_t i = 0, changed = 0;
            for (int32_t y = w->y; y < w->y + w->h; ++y)
                for (int32_t x = w->x; x < w->x + w->w; ++x)
                    changed += pixelAt(&g_backBuffer, x, y) != before[i++];
            EXPECT_EQ(changed, 0u) << "the map shows through the chooser";
            findMainMapView()->rotateBy(-1);
        };
        g_engineHooks.idle = [] {
            keepUiAlive();
            const Window* top = g_topWindow;
            if (!top || !box_driver::screenSettled()) return;
            const uint32_t at = chooserMeasured                  ? kFileOptionsClose
                                : top->findControl(kChooserList) ? kChooserCancel
                                                                 : kFileOptionsLoad;
            if (at == kChooserCancel) {
                chooserMeasured = true;
                measureChooser();
            }
            if (const Control* c = top->findControl(at))
                postClick(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
        };
        ASSERT_NO_FATAL_FAILURE(pressed(kFileButton));
        for (int i = 0; i < 20 && g_modalDepth > 0; ++i)
            pass(1);
        g_engineHooks.idle = keepUiAlive;
        EXPECT_TRUE(chooserMeasured);
    }
    // The buy window, from the train screen's REPLACE, an engine chosen.
    ASSERT_NO_FATAL_FAILURE(selectOwnTrain());
    setScreenMode(kTrainDetailScreen, 1);
    modal(
        "buy window", kRowReplaceBase,
        [] {
            // The first engine chosen by a click on its row, then measured.
            Window* b = trainBuyWindow();
            if (!b || g_topWindow != b) return false;
            static bool chosen = false;
            if (chosen) return true;
            chosen = true;
            const auto* list = dynamic_cast<const ListBoxControl*>(b->findControl(kBuyEngineList));
            if (!list) return false;
            const ListBoxRecord& r = list->cfg;
            postClick(list->screenX() + r.rowsLeft + r.rowWidth / 2,
                      list->screenY() + r.rowsTop + r.rowHeight / 2);
            return false;
        },
        kBuyCancel,
        [] {
            // Each row's engine name stands under its picture, off it.
            const auto* list =
                dynamic_cast<const ListBoxControl*>(trainBuyWindow()->findControl(kBuyEngineList));
            ImageSet* pictures = sharedImage(kEnginePicturesImage);
            ASSERT_TRUE(list && pictures);
            const ListBoxRecord& r = list->cfg;
            int32_t rows = 0;
            for (int32_t i = list->topRow; i < list->rowCount() && i < list->topRow + r.visibleRows; ++i) {
                const int32_t x = list->screenX() + r.rowsLeft,
                              y = list->screenY() + r.rowsTop + (i - list->topRow) * (r.rowHeight + r.rowGap);
                const int32_t image =
                    g_carTypes[size_t(g_engineTypes[size_t(list->rowData(i))].engineCarRow)].imageIndex;
                ASSERT_LT(uint32_t(image), pictures->imageCount);
                FrameBox f{};
                frameBounds(&f, ImageSet::image(pictures, uint32_t(image)), 0);
                const Rect picture{x + 7 + f.left, y - 39 + f.top, f.width, f.height};
                for (const Glyph& g : Recorder::glyphs) {
                    if (g.ch == ' ' || g.cell.y < y || g.cell.y >= y + r.rowHeight) continue;
                    EXPECT_FALSE(g.cell.x < picture.x + picture.w && picture.x < g.cell.x + g.cell.w &&
                                 g.cell.y < picture.y + picture.h && picture.y < g.cell.y + g.cell.h)
                        << "'" << textOf(g.text) << "' stands on the picture of row " << i;
                }
                ++rows;
            }
            EXPECT_GE(rows, 3);
            // The window stands in a frame, apart from the screen behind it: each side of its outermost
            // ring of pixels is one line of a colour or two, not the brick or map under a torn edge.
            const Window* w = trainBuyWindow();
            for (int side = 0; side < 4; ++side) {
                std::set<uint32_t> colours;
                const int32_t n = side < 2 ? w->w : w->h;
                for (int32_t k = 0; k < n; ++k) {
                    const int32_t x = side < 2 ? w->x + k : side == 2 ? w->x : w->x + w->w - 1;
                    const int32_t y = side < 2 ? (side == 0 ? w->y : w->y + w->h - 1) : w->y + k;
                    colours.insert(pixelAt(&g_backBuffer, x, y));
                }
                EXPECT_LE(colours.size(), 2u) << "side " << side << " of the window is no frame";
            }
        });
    // The new engine's notice, as the year that brings an engine shows it in the pop-up form: its years
    // read over its picture, and its cost, speed and pull each name their unit.
    setScreenMode(kMainMapScreen, 1);
    {
        // An engine with its tender: the pair reaches lowest down the slope, towards the years.
        const std::vector<int32_t> offered = offeredEngineTypes(uint32_t(g_currentCompanyId));
        const auto tendered = std::find_if(offered.begin(), offered.end(),
                                           [](int32_t e) { return g_engineTypes[size_t(e)].hasTender != 0; });
        ASSERT_NE(tendered, offered.end());
        const int32_t engine = *tendered;
        const CarType& car = g_carTypes[size_t(g_engineTypes[size_t(engine)].engineCarRow)];
        OnTop::ready = [] { return g_topWindow && carTypePopupState().popupForm; };
        OnTop::leave = kBoxSingleButton;
        OnTop::measured = false;
        OnTop::waited = 0;
        OnTop::measure = [&] {
            paintScreen(true);
            keepTheTopWindow();
            measured("new engine's notice");
            const std::vector<std::string> lines = shownLines();
            const std::string years = std::to_string(car.firstYear) + "-" + std::to_string(car.lastYear);
            EXPECT_NE(std::find(lines.begin(), lines.end(), years), lines.end())
                << "the years in " << testing::PrintToString(lines);
            // Each picture laid under the years (the backdrop, the frame around it) holds them whole with
            // a pixel to spare inside its edges: no edge of one runs through them or rules them.
            int32_t under = 0;
            for (const Control* c = g_topWindow->firstControl; c; c = c->next) {
                const auto* p = dynamic_cast<const PictureControl*>(c);
                const ImageRecord* image = p && !p->paintCb ? controlImage(c, p->image) : nullptr;
                if (!image) continue;
                FrameBox f{};
                frameBounds(&f, image, 0);
                const Rect r{c->screenX() + f.left, c->screenY() + f.top, f.width, f.height};
                for (const Glyph& g : Recorder::glyphs) {
                    if (textOf(g.text) != years || g.ch == ' ') continue;
                    const bool touches = g.cell.x < r.x + r.w && r.x < g.cell.x + g.cell.w &&
                                         g.cell.y < r.y + r.h && r.y < g.cell.y + g.cell.h;
                    if (!touches || r.w > 400) continue; // the box's own sheet
                    ++under;
                    constexpr int32_t kEdge = 3;
                    const Rect inside{r.x + kEdge, r.y + kEdge, r.w - 2 * kEdge, r.h - 2 * kEdge};
                    EXPECT_TRUE(inside.holds(g.cell.x - 1, g.cell.y - 1, g.cell.w + 2, g.cell.h + 2))
                        << "an edge of picture " << r.x << "," << r.y << " " << r.w << "x" << r.h
                        << " runs through the years at " << g.cell.x << "," << g.cell.y;
                }
            }
            EXPECT_GT(under, 0) << "the years stand on the picture";
            for (const auto& [label, unit] : {std::pair{154, 3300}, {155, 2747}, {157, 2748}}) {
                const std::string head = glyphsOf(getText(label) + std::string("(") + getText(unit) + "):");
                EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                        [&](const std::string& line) {
                                            return line.rfind(head, 0) == 0 && line.size() > head.size() &&
                                                   std::isdigit(static_cast<unsigned char>(line.back()));
                                        }))
                    << head << " in " << testing::PrintToString(lines);
            }
        };
        g_engineHooks.idle = OnTop::idle;
        constexpr uint32_t kNewEngineMessage = 5;
        queueDeferredMessage("", kNewEngineMessage, uint32_t(engine), 0, 0, 0);
        processPendingEvent();
        g_engineHooks.idle = keepUiAlive;
        EXPECT_TRUE(OnTop::measured) << "no notice of the new engine";
    }
    // The arrival report of a company's train that is gone by now, on the info panel over the company's
    // logo: each line reads against the logo and the panel under it, and each label has its name.
    {
        SCOPED_TRACE("arrival report");
        ArrivalReport report{};
        report.grossAmount = 43084;
        report.paymentFactor = 1.0f;
        std::snprintf(report.station, sizeof report.station, "%s",
                      getStation(uint32_t(stationListRows(uint32_t(g_currentCompanyId)).front()))->name);
        std::snprintf(report.lastStation, sizeof report.lastStation, "%s",
                      getStation(uint32_t(stationListRows(uint32_t(g_currentCompanyId)).back()))->name);
        report.deduction = 2000;
        report.runningCosts = 1139;
        report.train = 0;
        report.trainIndex = 3;
        postArrivalReport(report);
        letTheInfoPanelShowIt();
        ASSERT_EQ(g_infoPanel.shownMode, 6);
        ASSERT_NO_FATAL_FAILURE(wrapBox(kInfoPage));
        paintScreen();
        const int32_t page = regionAt(control(kInfoPage));
        ASSERT_GE(page, 0);
        shotForALook("arrival report");
        expectReadableRegions("arrival report");
        // A long name may run on to the next line; read together, each label is followed by its name.
        const std::vector<std::string> lines = shownLines(page);
        const std::string read = readTogether(lines);
        for (const auto& [label, name] :
             {std::pair{131, std::string(report.station)}, {132, std::string(report.lastStation)}})
            EXPECT_NE(read.find(glyphsOf(getText(label) + name)), std::string::npos)
                << label << " in " << testing::PrintToString(lines);
    }
    // A message of no train on the info panel's own plate: its text reads at 4.5:1 at least.
    {
        SCOPED_TRACE("info panel's message");
        postTimedMessage("The Northwestern Junction Terminal company has founded a new line to the coast.", 0,
                         0, 0, 0);
        letTheInfoPanelShowIt();
        ASSERT_EQ(g_infoPanel.shownMode, 7);
        ASSERT_NO_FATAL_FAILURE(wrapBox(kInfoPage));
        paintScreen();
        shotForALook("info panel's message");
        expectReadableRegions("info panel's message", true, 4.5);
        EXPECT_FALSE(shownLines(regionAt(control(kInfoPage))).empty()) << "the message is shown";
    }
    // A message of a train: the train's page, its small map and the message under it on the panel's plate.
    {
        SCOPED_TRACE("info panel's train message");
        const int32_t train = Company::nextTrain(own, 0);
        postTimedMessage("Your train has reached the coast.", 0, 0, 0, uint32_t(train));
        letTheInfoPanelShowIt();
        ASSERT_EQ(g_infoPanel.shownMode, 2);
        paintScreen(true);
        const Control* text = control(kInfoText);
        ASSERT_NE(text, nullptr);
        const Rect at{text->screenX(), text->screenY(), text->rec.width, text->rec.height};
        std::erase_if(Recorder::glyphs,
                      [&](const Glyph& g) { return !at.holds(g.cell.x, g.cell.y, g.cell.w, g.cell.h); });
        shotForALook("info panel's train message");
        expectReadableRegions("info panel's train message", true, 4.5);
    }
    // The station's improvements window, from the station screen's BUY.
    g_selectedStationId = stationListRows(uint32_t(g_currentCompanyId)).front();
    setScreenMode(kStationDetailScreen, 1);
    modal(
        "station improvements", kStationBuy,
        [] { return g_topWindow && g_topWindow->findControl(kBuildBuyList); }, kBuildBuyCancel, [] {});

    // The year-end book, as the new year opens it over the year's report: its cover's tabs read.
    setScreenMode(kMainMapScreen, 1);
    g_gameState.date.year = uint16_t(g_scenario.startYear + 1);
    buildYearEndReport(g_gameState.yearEndReport);
    // Then each tab in turn, pressed as a player presses it: its page is headed by the tab's word and
    // says something under it. The book is closed from the last.
    int32_t chapter = 0; // the chapter whose tab was pressed last
    const auto measureChapter = [&] {
        wrapBox(g_yearEndBook.window, kYearEndPage);
        paintScreen(true);
        keepTheTopWindow();
        measured("year-end chapter " + std::to_string(chapter));
        const std::vector<std::string> lines = shownLines();
        std::string title = glyphsOf(getText(kYearEndTabTexts[chapter - 1]));
        for (char& c : title)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        const auto heading = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(title) != std::string::npos; // "THE RAILROADS" for the tab "Railroads"
        });
        EXPECT_NE(heading, lines.end()) << "the page's title in " << testing::PrintToString(lines);
        EXPECT_TRUE(heading == lines.end() || std::next(heading) != lines.end()) << "an empty page";
        chapter = chapter % 4 + 1;
        OnTop::leave = chapter == 2 ? kYearEndClose : kYearEndTabButtons + uint32_t(chapter - 1);
        OnTop::measured = chapter == 2;
    };
    const auto measureCover = [&] {
        paintScreen(true);
        keepTheTopWindow();
        measured("year-end cover");
        const std::vector<std::string> texts = shownTexts();
        for (int text : kYearEndTabTexts)
            EXPECT_NE(std::find(texts.begin(), texts.end(), glyphsOf(getText(text))), texts.end())
                << "tab " << text << " in " << testing::PrintToString(texts);
        // Each tab's word keeps a margin inside its paper tab.
        for (int tab = 0; tab < 4; ++tab) {
            const Control* label = findControlInAnyWindow(uint32_t(kYearEndTabLabels + tab));
            ASSERT_NE(label, nullptr);
            const Rect inside{label->screenX() + 3, label->screenY(), label->rec.width - 6,
                              label->rec.height};
            for (const Glyph& g : Recorder::glyphs) {
                if (g.ch == ' ' || textOf(g.text) != glyphsOf(getText(kYearEndTabTexts[tab]))) continue;
                EXPECT_TRUE(inside.holds(g.cell.x, g.cell.y, g.cell.w, g.cell.h))
                    << "'" << textOf(g.text) << "' fills its tab";
            }
        }
        chapter = 2;
        OnTop::leave = kYearEndTabButtons + 1;
        OnTop::measured = false;
    };
    OnTop::ready = [&] {
        return g_yearEndBook.window && g_topWindow == g_yearEndBook.window &&
               g_yearEndBook.chapter == chapter;
    };
    OnTop::measure = [&] {
        if (g_yearEndBook.chapter == 0)
            measureCover();
        else
            measureChapter();
    };
    OnTop::leave = kYearEndClose;
    OnTop::measured = false;
    OnTop::waited = 0;
    g_engineHooks.idle = OnTop::idle;
    showYearEndReport();
    g_engineHooks.idle = keepUiAlive;
    EXPECT_TRUE(OnTop::measured) << "the new year opened no book";

    // A record delivery's box, as the arrival that sets the record queues it: it has no button, so its
    // question says how it ends, on Return or by itself after 15 seconds. Its field takes keys in a loop
    // of its own, which runs the idle hook only as the box opens: the box is measured there, and Return
    // then answers it.
    {
        SCOPED_TRACE("record delivery's box");
        static std::function<void()> onTheBox;
        static bool seen = false;
        seen = false;
        onTheBox = [&] {
            seen = true;
            paintScreen(true);
            keepTheTopWindow();
            measured("record delivery's box");
            const std::string read = readTogether(shownLines());
            for (const char* says : {"Return", "15seconds"})
                EXPECT_NE(read.find(says), std::string::npos) << says << " in " << read;
            const uint32_t scan = plat::scanCodeForVirtualKey(plat::VK_RETURN);
            plat::postMessage({plat::WM_KEYDOWN, plat::VK_RETURN, plat::keyParam(scan, false), -1});
            plat::postMessage({plat::WM_KEYUP, plat::VK_RETURN, plat::keyParam(scan, true), -1});
        };
        g_engineHooks.idle = [] {
            const Window* box = openMessageBox();
            if (!seen && box && g_topWindow == box && box->findControl(kBoxEditField)) return onTheBox();
            keepUiAlive();
        };
        constexpr uint32_t kRecordDeliveryMessage = 3;
        queueDeferredMessage("", kRecordDeliveryMessage, 195850, uint32_t(Company::nextTrain(own, 0)),
                             uint32_t(stationListRows(uint32_t(g_currentCompanyId)).front()), ~0u);
        processPendingEvent();
        g_engineHooks.idle = keepUiAlive;
        onTheBox = nullptr;
        EXPECT_TRUE(seen) << "no box asked for the train's name";
        EXPECT_EQ(openMessageBox(), nullptr) << "Return answered it";
    }
}

} // namespace
