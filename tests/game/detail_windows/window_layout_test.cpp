// What a player sees of the detail windows' rows and boxes, measured on the drawn pixels while the
// program paints them: every text lies inside its row or box and fits its own column, no text runs
// into another, a figure stands on its label's line, and the ink stands out from the paper under it.
#include "detail_windows/company_book.h"
#include "detail_windows/high_scores.h"
#include "detail_windows/player_detail.h"
#include "detail_windows/station_list.h"
#include "detail_windows/stop_cars.h"
#include "engine/color.h"
#include "engine/language.h"
#include "engine/markup.h"
#include "railway/cargo_types.h"
#include "game/screens/main_screen_fixture.h"
#include "screens/screen_switch.h"
#include "ui/layouts/station_screens.h"
#include "ui/layouts/train_windows.h"
#include "ui/list_box.h"
#include "ui/picture.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "world/records/economy.h"
#include "railway/train.h"
#include "world/records/railway.h"
#include "world/screen_mode.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

struct Rect {
    int32_t x, y, w, h;
    bool holds(int32_t gx, int32_t gy, int32_t gw, int32_t gh) const {
        return gx >= x && gy >= y && gx + gw <= x + w && gy + gh <= y + h;
    }
};

struct Glyph {
    const Bitmap* bitmap;
    Rect box, cell;
    uint8_t ch;
    bool ellipsis;
    double contrast; // of the glyph's ink against the paper it covered; 1 when nothing showed
    int32_t text;    // the drawn text it belongs to
    int32_t region;  // the row or box being drawn (-1 none)
};

double luminance(uint32_t pixel) {
    uint32_t r = 0, g = 0, b = 0;
    unpackColor(pixel, &r, &g, &b);
    const auto channel = [](uint32_t v) {
        const double c = v / 31.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

double contrastOf(uint32_t a, uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t pixelAt(const Bitmap* b, int32_t x, int32_t y) {
    const size_t i = size_t(y) * b->stride() + size_t(x) * b->bytesPerPixel();
    return b->bytesPerPixel() == 1 ? b->pixels[i] : *reinterpret_cast<const uint16_t*>(b->pixels + i);
}

// Records every glyph drawn, with the paper its ink covered (the pixels it changed, before and after).
struct Recorder {
    static inline std::vector<Glyph> glyphs;
    static inline std::vector<Rect> regions;
    static inline int32_t region = -1, texts = 0;
    static inline std::vector<uint32_t> before;
    static inline Rect lastBox{-1, -1, -1, -1};

    static Rect sampled(const GlyphProbe& p) {
        const int32_t x0 = std::max(p.x - 2, 0), y0 = std::max(p.y - 2, 0);
        const int32_t x1 = std::min(p.x + p.w + 2, int32_t(p.bitmap->width)),
                      y1 = std::min(p.y + p.h + 3, int32_t(p.bitmap->height));
        return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    }
    static void probe(const GlyphProbe& p) {
        const Rect s = sampled(p);
        if (!p.drawn) {
            before.clear();
            for (int32_t y = s.y; y < s.y + s.h; ++y)
                for (int32_t x = s.x; x < s.x + s.w; ++x)
                    before.push_back(pixelAt(p.bitmap, x, y));
            return;
        }
        const Rect box{p.boxX, p.boxY, p.boxW, p.boxH};
        if (box.x != lastBox.x || box.y != lastBox.y || box.w != lastBox.w || box.h != lastBox.h) ++texts;
        lastBox = box;
        double sum = 0;
        int32_t inked = 0;
        size_t i = 0;
        for (int32_t y = s.y; y < s.y + s.h; ++y)
            for (int32_t x = s.x; x < s.x + s.w; ++x, ++i) {
                const uint32_t now = pixelAt(p.bitmap, x, y);
                if (i < before.size() && now != before[i] && now == p.colour)
                    sum += contrastOf(now, before[i]), ++inked;
            }
        glyphs.push_back({p.bitmap,
                          box,
                          {p.x, p.y, p.w, p.h},
                          p.ch,
                          p.ellipsis,
                          inked ? sum / inked : 1.0,
                          texts,
                          region});
    }
    static void start() {
        glyphs.clear(), regions.clear(), enclosing.clear(), region = -1, texts = 0, lastBox = {-1, -1, -1, -1};
        g_glyphProbe = probe;
    }
    static void stop() { g_glyphProbe = nullptr; }
    // Glyphs drawn while the region is open belong to it; closing it reopens the one it was opened in.
    static inline std::vector<int32_t> enclosing;
    static void open(Rect r) {
        enclosing.push_back(region);
        regions.push_back(r);
        region = int32_t(regions.size()) - 1;
    }
    static void close() {
        region = enclosing.empty() ? -1 : enclosing.back();
        if (!enclosing.empty()) enclosing.pop_back();
    }
};

// The row and box drawers, wrapped so that what they draw is told apart by row.
ListPaintRowFn g_listRows = nullptr;
void listRow(const char* text, int32_t data, int32_t x, int32_t y, int32_t w, int32_t h, int32_t selected) {
    Recorder::open({x, y, w, h});
    g_listRows(text, data, x, y, w, h, selected);
    Recorder::close();
}
PicturePaintFn g_box = nullptr;
void boxPainted(uint32_t id, int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h,
                int32_t f) {
    Recorder::open({x, y, w, h});
    g_box(id, a, b, c, x, y, w, h, f);
    Recorder::close();
}

class WindowLayout : public MainScreenTest {
  protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        openKitMap();
        ASSERT_GT(g_currentCompanyId, 0);
    }
    void TearDown() override {
        Recorder::stop();
        MainScreenTest::TearDown();
    }
    static Control* control(uint32_t id) {
        Window* w = screenWindow(g_screenMode);
        return w ? w->findControl(id) : nullptr;
    }
    static void wrapList(uint32_t id) {
        auto* list = dynamic_cast<ListBoxControl*>(control(id));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->paintRowCb, nullptr);
        g_listRows = list->paintRowCb;
        list->paintRowCb = listRow;
    }
    static void wrapBox(uint32_t id) {
        auto* box = dynamic_cast<PictureControl*>(control(id));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->paintCb, nullptr);
        g_box = box->paintCb;
        box->paintCb = boxPainted;
    }
    static void paintScreen() {
        Recorder::start();
        invalidateWholeScreen();
        updateScreen(true, true);
        Recorder::stop();
    }
};

std::string textOf(int32_t text) {
    std::string s;
    for (const Glyph& g : Recorder::glyphs)
        if (g.text == text) s += char(g.ch);
    return s;
}

// Every glyph of a region lies inside it and in its own text's box, none is an ellipsis, no two texts'
// glyphs cover each other, and each shows at least 3:1 against its paper.
void expectReadableRegions(const std::string& window, bool checkInk = true) {
    ASSERT_FALSE(Recorder::regions.empty()) << window << ": nothing drawn";
    std::vector<const Glyph*> shown;
    for (const Glyph& g : Recorder::glyphs)
        if (g.region >= 0 && g.ch != ' ') shown.push_back(&g);
    ASSERT_FALSE(shown.empty()) << window;
    for (const Glyph* g : shown) {
        const Rect& r = Recorder::regions[size_t(g->region)];
        const std::string what = window + ": '" + textOf(g->text) + "' at " + std::to_string(g->cell.x) +
                                 "," + std::to_string(g->cell.y);
        EXPECT_TRUE(r.holds(g->cell.x, g->cell.y, g->cell.w, g->cell.h)) << what << " leaves its row";
        EXPECT_TRUE(g->cell.x >= g->box.x && g->cell.x + g->cell.w <= g->box.x + g->box.w)
            << what << " leaves its column";
        EXPECT_FALSE(g->ellipsis) << what << " is cut";
        if (checkInk) {
            EXPECT_GE(g->contrast, 3.0) << what << " is hard to read";
        }
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Glyph& a = *shown[i];
            const Glyph& b = *shown[j];
            if (a.text == b.text || a.bitmap != b.bitmap) continue;
            const bool cover = a.cell.x < b.cell.x + b.cell.w && b.cell.x < a.cell.x + a.cell.w &&
                               a.cell.y < b.cell.y + b.cell.h && b.cell.y < a.cell.y + a.cell.h;
            EXPECT_FALSE(cover) << window << ": '" << textOf(a.text) << "' runs into '" << textOf(b.text)
                                << "'";
        }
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

// The train list's rows on each of their backgrounds, and the train screen's row 780.
TEST_F(WindowLayout, TrainRowsStandBesideTheirLabelsInsideTheRowAndReadable) {
    setScreenMode(kTrainListScreen, 1);
    ASSERT_EQ(g_screenMode, kTrainListScreen);
    wrapList(kTrainRows);
    paintScreen();
    EXPECT_GE(Recorder::regions.size(), 3u) << "the company's three trains";
    expectReadableRegions("train list");
    expectFiguresBesideLabels("train list");

    g_selectedTrainId = Company::nextTrain(getCompany(uint32_t(g_currentCompanyId)), 0);
    ASSERT_GT(g_selectedTrainId, 0);
    setScreenMode(kTrainDetailScreen, 1);
    ASSERT_EQ(g_screenMode, kTrainDetailScreen);
    wrapBox(kDetailTrainRow);
    paintScreen();
    expectReadableRegions("train screen");
    expectFiguresBesideLabels("train screen");
}

// The station list's rows and the station screen's box: every kind's name and amount, both groups and
// both bars. One station is given twelve kinds supplied and nine demanded, more than a row of kinds
// holds: its list row grows to show each of them; the station screen holds the kit's largest station
// whole.
TEST_F(WindowLayout, CargoBoxesHoldTheirGroupsAndBarsAndKeepTheirLabelsApart) {
    const std::vector<int32_t> stations = stationListRows(uint32_t(g_currentCompanyId));
    ASSERT_FALSE(stations.empty());
    std::vector<Station> kept;
    for (int32_t id : stations)
        kept.push_back(*getStation(uint32_t(id)));
    Station* big = getStation(uint32_t(stations[0]));
    std::vector<int32_t> supplied, demanded;
    for (int32_t k = 0; k < 44; ++k) {
        big->supplied[k] = big->demanded[k] = 0;
        if (!isCargoTypeRow(k)) continue;
        if (supplied.size() < 12) {
            big->supplied[k] = 1;
            big->waiting[k] = uint16_t(k % 10);
            supplied.push_back(k);
        } else if (demanded.size() < 9) {
            big->demanded[k] = 1;
            demanded.push_back(k);
        }
    }
    ASSERT_EQ(supplied.size() + demanded.size(), 21u);
    setScreenMode(kStationListScreen, 1);
    ASSERT_EQ(g_screenMode, kStationListScreen);
    wrapList(kStationListRows);
    paintScreen();
    expectReadableRegions("station list");
    std::vector<std::string> texts;
    for (int32_t t = 1; t <= Recorder::texts; ++t)
        texts.push_back(textOf(t));
    const auto shown = [&](const std::string& s) {
        return std::find(texts.begin(), texts.end(), s) != texts.end();
    };
    EXPECT_TRUE(shown(getText(192))) << "the demanded group's heading";
    EXPECT_TRUE(shown(getText(97))) << "the second bar's label";
    const auto upper = [](std::string s) {
        for (char& c : s)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    // A label is the kind's name (or its short name where the long one is too wide), then its amount.
    const auto labelled = [&](int32_t k, const std::string& amount) {
        for (int32_t name : {cargoNameText(k), cargoShortNameText(k)})
            if (shown(upper(getText(name)) + amount)) return true;
        return false;
    };
    for (int32_t k : supplied)
        EXPECT_TRUE(labelled(k, "x" + std::to_string(k % 10))) << "supplied kind " << k;
    expectAmountsUnderTheirNames("station list");
    for (int32_t k : demanded)
        EXPECT_TRUE(labelled(k, "")) << "demanded kind " << k;
    for (size_t i = 0; i < stations.size(); ++i)
        *getStation(uint32_t(stations[i])) = kept[i];

    // The station with the most kinds, whole.
    size_t most = 0;
    for (size_t i = 0; i < stations.size(); ++i) {
        const auto kinds = [](const Station& s) {
            return std::count_if(std::begin(s.supplied), std::end(s.supplied),
                                 [](uint8_t v) { return v != 0; }) +
                   std::count_if(std::begin(s.demanded), std::end(s.demanded),
                                 [](uint8_t v) { return v != 0; });
        };
        if (kinds(kept[i]) > kinds(kept[most])) most = i;
    }
    g_selectedStationId = stations[most];
    setScreenMode(kStationDetailScreen, 1);
    ASSERT_EQ(g_screenMode, kStationDetailScreen);
    wrapBox(kStationCargoBox);
    paintScreen();
    expectReadableRegions("station screen");
}

// The train screen's stops and its car panel, entered as a player does (the first stop, then EDIT
// CARS), with a train not yet on the map: the stop's status, each offered kind's name under its car
// and the panel's captions stand apart, whole and readable; the station's cargo box shows in place of
// the train row.
TEST_F(WindowLayout, TheCarPanelsNamesAndTheStopsStatusStandApart) {
    g_selectedTrainId = Company::nextTrain(getCompany(uint32_t(g_currentCompanyId)), 0);
    ASSERT_GT(g_selectedTrainId, 0);
    Train* train = getTrain(uint32_t(g_selectedTrainId));
    train->onMap = false;
    setScreenMode(kTrainDetailScreen, 1);
    ASSERT_EQ(g_screenMode, kTrainDetailScreen);
    click(kStopListX + 200, kStopListY + 20);
    click(437, 281); // EDIT CARS
    ASSERT_TRUE(g_stopEdit.editMode);
    wrapBox(kTrainCargoBox);
    Recorder::start();
    Recorder::open({0, 0, 1024, 768});
    invalidateWholeScreen();
    updateScreen(true, true);
    Recorder::close();
    Recorder::stop();
    expectReadableRegions("car panel", false);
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
    std::vector<std::string> texts;
    for (int32_t t = 1; t <= Recorder::texts; ++t)
        texts.push_back(textOf(t));
    const auto glyphsOf = [](std::string s) {
        s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
        return s;
    };
    for (int32_t text : {2313, 140, 141, 142, 143, 191})
        EXPECT_NE(std::find(texts.begin(), texts.end(), glyphsOf(getText(text))), texts.end()) << "text " << text;
}

// The book's finance tab clicked as a player does: on page 0 the cash, the bonds and the share price
// each stand on their own label's line, written as the company's own figures.
TEST_F(WindowLayout, FinancePageZeroPutsEachFigureOnItsLabelsLine) {
    g_shownCompanyId = g_currentCompanyId;
    setScreenMode(kCompanyDetailScreen, 1);
    ASSERT_EQ(g_screenMode, kCompanyDetailScreen);
    const Control* tab = control(kBookFirstTab + 4);
    ASSERT_NE(tab, nullptr);
    click(tab->screenX() + tab->rec.width / 2, tab->screenY() + tab->rec.height / 2);
    ASSERT_EQ(g_companyBook.tab, 4);
    ASSERT_EQ(g_companyBook.page, 0);
    Recorder::start();
    Recorder::open({0, 0, 1024, 768});
    invalidateWholeScreen();
    updateScreen(true, true);
    Recorder::close();
    Recorder::stop();
    // The drawn lines, each its glyphs from left to right.
    std::map<std::pair<const Bitmap*, int32_t>, std::vector<const Glyph*>> lines;
    for (const Glyph& g : Recorder::glyphs)
        if (g.ch != ' ') lines[{g.bitmap, g.cell.y}].push_back(&g);
    std::vector<std::string> shown;
    for (auto& [at, glyphs] : lines) {
        std::sort(glyphs.begin(), glyphs.end(), [](const Glyph* a, const Glyph* b) { return a->cell.x < b->cell.x; });
        std::string text;
        for (const Glyph* g : glyphs)
            text += char(g->ch);
        shown.push_back(text);
    }
    const auto glyphsOf = [](std::string s) {
        std::erase(s, ' ');
        return s;
    };
    const Company* c = getCompany(uint32_t(g_currentCompanyId));
    const struct {
        int label;
        std::string figure;
    } figures[] = {
        {268, bookMoney(1, Company::balanceItem(c, kCashItem))},
        {57, bookMoney(1, Company::balanceItem(c, kBondsItem))},
        {267, bookMoney(2, Company::quoteSharePrice(c, 0))},
    };
    for (const auto& f : figures) {
        const std::string line = glyphsOf(getText(f.label)) + (f.label == 267 ? "" : ":") + glyphsOf(f.figure);
        EXPECT_NE(std::find(shown.begin(), shown.end(), line), shown.end())
            << line << " in " << testing::PrintToString(shown);
    }
}

// The chairman's money: the three amounts end at one right edge, the portfolio's underlined spaces
// before its amount.
TEST_F(WindowLayout, PlayerPageAmountsEndAtOneEdge) {
    g_shownPlayerId = g_localPlayerId;
    setScreenMode(kPlayerDetailScreen, 1);
    ASSERT_EQ(g_screenMode, kPlayerDetailScreen);
    wrapBox(kPlayerRightPage);
    paintScreen();
    std::map<int32_t, int32_t> rightOfLine; // line top of an amount -> right edge of its last digit
    for (const Glyph& g : Recorder::glyphs)
        if (g.region >= 0 && g.ch == '$') rightOfLine[g.cell.y] = 0;
    for (const Glyph& g : Recorder::glyphs)
        if (g.region >= 0 && std::isdigit(g.ch) && rightOfLine.count(g.cell.y))
            rightOfLine[g.cell.y] = std::max(rightOfLine[g.cell.y], g.cell.x + g.cell.w);
    ASSERT_GE(rightOfLine.size(), 3u) << "cash, portfolio and their sum";
    for (const auto& [top, right] : rightOfLine)
        EXPECT_EQ(right, rightOfLine.begin()->second) << "line at " << top;
}

// The high-score table keeps every heading and row on the 1024-pixel screen.
TEST_F(WindowLayout, HighScoresStayOnTheScreen) {
    HighScoreTable table{};
    table.count[0] = table.count[1] = 1;
    for (int kind : {0, 1}) {
        std::snprintf(table.entries[kind][0].name, sizeof table.entries[kind][0].name, "Ada");
        std::snprintf(table.entries[kind][0].text, sizeof table.entries[kind][0].text, "Kitbench");
        table.entries[kind][0].score = 180;
    }
    Recorder::start();
    Recorder::open({0, 0, 1024, 768});
    drawHighScoreTable(table, 0, 0);
    Recorder::close();
    Recorder::stop();
    // The table is drawn over whatever the screen held: its paper is the window's, not measured here.
    expectReadableRegions("high scores", false);
}

} // namespace
