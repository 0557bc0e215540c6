// The city settings window on the program's own path: KITBENCH started from the set-up screen, map-editor
// mode turned on from the menu, the window opened over one of its cities. Events go to the window's
// handler as the modal loop would hand them on; lists and sliders report through their callbacks.
#include "editor/city_settings.h"
#include "editor/city_window_ids.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/language.h"
#include "game/detail_windows/box_driver.h"
#include "mapview/build_panels.h"
#include "mapview/editor_frame.h"
#include "mapview/help_line.h"
#include "mapview/map_tools.h"
#include "mapview/tool_clicks.h"
#include "mapview/tool_overlay.h"
#include "railway/city.h"
#include "railway/railway_records.h"
#include "ui/button.h"
#include "ui/control_commands.h"
#include "ui/list_box.h"
#include "ui/scroll_bar.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/records/blocks.h"
#include "world/tables/fixed_tables.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_said;

class CitySettingsTest : public DrivenBoxTest {
  protected:
    MessageWindowHooks savedBoxes{};
    City* c = nullptr;

    void SetUp() override {
        DrivenBoxTest::SetUp();
        openDriven();
        ASSERT_TRUE(toggleMapEditorFromMenu());
        savedBoxes = g_messageWindowHooks;
        g_said.clear();
        g_messageWindowHooks.showMessageBox = [](const char* text, uint32_t) { g_said.push_back(text); };
        ASSERT_NE(g_cityTable, nullptr);
        const uint32_t first = g_cityTable->firstId();
        ASSERT_NE(first, 0u);
        ASSERT_NE(g_cityTable->nextId(first), 0u) << "the kit map has more than one city";
        c = getCity(first);
    }
    void TearDown() override {
        if (citySettings().window) endCitySettings();
        g_messageWindowHooks = savedBoxes;
        DrivenBoxTest::TearDown();
    }
    void open(int32_t kind) {
        c->kind = uint8_t(kind);
        ASSERT_TRUE(beginCitySettings(c));
    }

    static Window* w() { return citySettings().window; }
    static void send(uint32_t type, uint32_t id, uintptr_t p2 = 0) {
        UiEvent ev{};
        ev.type = type;
        ev.p1 = id;
        ev.p2 = p2;
        handleCitySettingsControl(&ev);
    }
    static void press(uint32_t id) { send(EV_CONTROL_RELEASED, id); }
    static ListBoxControl* list(uint32_t id) { return dynamic_cast<ListBoxControl*>(w()->findControl(id)); }
    static void choose(uint32_t id, int32_t row) {
        ASSERT_NE(list(id), nullptr) << id;
        w()->sendEvent(CMD_SELECT, id, uintptr_t(row), 0);
    }
    static void page(int32_t n) {
        showCitySettingsPage(0, n);
        ASSERT_EQ(citySettings().page, n);
    }
    static void slide(int32_t kind, int32_t position) {
        auto* bar = dynamic_cast<ScrollBarControl*>(w()->findControl(uint32_t(33201 + 4 * kind)));
        ASSERT_NE(bar, nullptr) << kind;
        bar->setPosition(position, true);
    }
    static std::string textOf(uint32_t id) {
        auto* t = dynamic_cast<TextControl*>(w()->findControl(id));
        return t ? t->text : "<none>";
    }
    static int32_t controlsBetween(uint32_t first, uint32_t last) {
        int32_t n = 0;
        for (uint32_t id = first; id <= last; ++id)
            n += w()->findControl(id) != nullptr;
        return n;
    }
    std::vector<uint16_t> weights() const { return {std::begin(c->kindWeights), std::end(c->kindWeights)}; }
};

// Each list of page 0 stores its row the way its byte reads: the sizes from -2, the style's last row as
// 5; reopened, the byte shows as the row it came from.
TEST_F(CitySettingsTest, ThePageListsStoreTheirRowsAndShowThemAgain) {
    struct Case {
        int32_t kind;
        uint32_t list;
        int32_t row;
        int32_t stored;
        int32_t (*read)(const City&);
    };
    const Case cases[] = {
        {1, 33123, 4, 5, [](const City& x) { return int32_t(x.artStyle); }},
        {2, 33123, 3, 3, [](const City& x) { return int32_t(x.artStyle); }},
        {1, 33105, 0, -2, [](const City& x) { return int32_t(x.growthClass); }},
        {1, 33105, 8, 6, [](const City& x) { return int32_t(x.growthClass); }},
        {0, 33117, 3, 3, [](const City& x) { return int32_t(x.size); }},
    };
    for (const Case& k : cases) {
        open(k.kind);
        choose(k.list, k.row);
        EXPECT_EQ(k.read(*c), k.stored) << k.list << " row " << k.row;
        press(kCityOk);
        endCitySettings();
        open(k.kind);
        ASSERT_NE(list(k.list), nullptr);
        EXPECT_EQ(list(k.list)->selectedRow, k.row) << k.list;
        endCitySettings();
    }
    // Each kind shows only its own lists.
    open(0);
    EXPECT_NE(list(33117), nullptr);
    EXPECT_EQ(list(33105), nullptr);
    EXPECT_EQ(list(33123), nullptr);
}

// A city of kind 2 takes no part in growth: one page; back to kind 0, both pages again.
TEST_F(CitySettingsTest, AKindTwoCityHasNoWeightsPage) {
    open(0);
    ASSERT_EQ(list(kCityPageList)->rowCount(), 2);
    send(EV_CONTROL_ACTIVATED, 33111, 2);
    EXPECT_EQ(+c->kind, 2);
    EXPECT_EQ(list(kCityPageList)->rowCount(), 1);
    EXPECT_EQ(list(kCityPageList)->selectedRow, 0);
    EXPECT_NE(list(33123), nullptr) << "page 0 redrawn for the new kind";
    showCitySettingsPage(0, 1);
    EXPECT_EQ(citySettings().page, 0);
    EXPECT_EQ(list(33132), nullptr);
    send(EV_CONTROL_ACTIVATED, 33111, 0);
    EXPECT_EQ(list(kCityPageList)->rowCount(), 2);
}

// The weight rows' texts and sliders (up to 33409) go with the page that made them.
TEST_F(CitySettingsTest, APageSwitchLeavesNoWeightRowBehind) {
    open(0);
    page(1);
    EXPECT_NE(w()->findControl(33201), nullptr);
    EXPECT_GT(controlsBetween(33200, 33409), 0);
    EXPECT_NE(w()->findControl(3409), nullptr);
    page(0);
    EXPECT_EQ(controlsBetween(33200, 33409), 0);
    EXPECT_EQ(controlsBetween(33132, 33141), 0);
    EXPECT_EQ(w()->findControl(3409), nullptr);
    EXPECT_NE(w()->findControl(33103), nullptr);
}

// What a page adds stays inside the page's rectangle, the weight rows' sliders too, and each button's
// caption inside its button.
TEST_F(CitySettingsTest, EachPageKeepsItsControlsInsideThePage) {
    open(0);
    for (int32_t n : {0, 1}) {
        page(n);
        int32_t seen = 0;
        for (const Control* k = w()->firstControl; k; k = k->next) {
            const ControlRecord& r = k->rec;
            if (!((r.id >= 33101 && r.id <= 33409) || r.id == 3409)) continue;
            ++seen;
            EXPECT_TRUE(r.x >= 309 && r.y >= 44 && r.x + r.width <= 309 + 389 && r.y + r.height <= 44 + 405)
                << "page " << n << ": control " << r.id << " at " << r.x << ", " << r.y << ", " << r.width
                << " x " << r.height;
            if (const auto* b = dynamic_cast<const ButtonControl*>(k); b && b->caption) {
                EXPECT_LE(Font::textWidth(static_cast<Font*>(b->font), b->caption->c_str()),
                          r.width - 2 * b->marginX)
                    << "caption of " << r.id << ": " << *b->caption;
            }
        }
        EXPECT_GT(seen, 4) << "page " << n;
    }
}

// A slider sets its kind's weight, shows it in its row, selects the kind and recounts the summary.
TEST_F(CitySettingsTest, ASliderSetsItsWeightAndTheSummaryFollows) {
    open(0);
    std::memset(g_scenario.regions, 0, sizeof g_scenario.regions);
    std::fill(std::begin(c->kindWeights), std::end(c->kindWeights), uint16_t(0));
    int32_t kind = 1;
    while (kind == 18 || kBuildingKinds[size_t(kind)].firstYear > g_scenario.startYear)
        ++kind;
    ASSERT_LT(kind, 12) << "a kind built from the start is on the first rows";
    page(1);
    const std::string before = textOf(33141);
    slide(kind, 150);
    EXPECT_EQ(c->kindWeights[kind], 150);
    EXPECT_NE(textOf(uint32_t(33200 + 4 * kind)).find("150"), std::string::npos)
        << textOf(uint32_t(33200 + 4 * kind));
    EXPECT_EQ(list(33132)->selectedRow, kind);
    EXPECT_EQ(citySettings().selectedKind, kind);
    // The kind's first year beside its picture, said to be one, not a lone number.
    const std::string year = std::to_string(kBuildingKinds[size_t(kind)].firstYear);
    EXPECT_NE(textOf(3409).find(year), std::string::npos) << textOf(3409);
    EXPECT_NE(textOf(3409), year) << "a number without a label";
    const std::string start = std::to_string(g_scenario.startYear);
    EXPECT_EQ(
        textOf(33141),
        formatMessage(
            getText(2316), start.c_str(), "1", std::to_string(g_scenario.startYear + 30).c_str(),
            std::to_string(cityKindsAvailable(*c, g_scenario, int32_t(g_scenario.startYear) + 30)).c_str()));
    EXPECT_NE(textOf(33141), before);
}

TEST_F(CitySettingsTest, CancelPutsTheWholeRecordBack) {
    open(0);
    const std::vector<uint16_t> before = weights();
    const std::string name = c->name;
    auto* field = dynamic_cast<TextControl*>(w()->findControl(33103));
    ASSERT_NE(field, nullptr);
    field->text = "A name longer than its twenty-one characters";
    send(EV_CONTROL_ACTIVATED, 33103);
    EXPECT_EQ(std::string(c->name), "A name longer than it") << "the name ends inside its field";
    page(1);
    press(33139);
    EXPECT_EQ(weights(), std::vector<uint16_t>(53, 100));
    auto* bar = dynamic_cast<ScrollBarControl*>(w()->findControl(33201));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->position, 100) << "the shown rows follow";
    press(33138);
    EXPECT_EQ(weights(), std::vector<uint16_t>(53, 0));
    press(kCityCancel);
    EXPECT_EQ(weights(), before);
    EXPECT_EQ(std::string(c->name), name);
}

// The summary counts kinds 1 to 52 enabled in the scenario, weighted in the city and built by the year;
// kind 18 only in the alternative cargo set.
TEST_F(CitySettingsTest, TheSummaryCountsWhatTheCityCanGrow) {
    ASSERT_TRUE(g_scenario.regions[kFirstClosedRegionRow].disabled)
        << "rows 49 to 52 are closed after a load";
    int32_t early = 1;
    while (early == 18 || kBuildingKinds[size_t(early)].firstYear == 0)
        ++early;
    const int32_t year = kBuildingKinds[size_t(early)].firstYear;
    const int32_t kind18Year = kBuildingKinds[18].firstYear;
    struct Case {
        const char* says;
        int32_t kind;
        uint16_t weight;
        bool disabled;
        uint8_t cargoSet;
        int32_t year;
        int32_t counted;
    };
    const Case cases[] = {
        {"weighted, built by then", early, 1, false, 0, year, 1},
        {"no weight", early, 0, false, 0, year, 0},
        {"built a year later", early, 100, false, 0, year - 1, 0},
        {"built within thirty years", early, 100, false, 0, year - 30, 0},
        {"disabled in the scenario", early, 100, true, 0, year, 0},
        {"kind 18, normal cargo set", 18, 100, false, 0, kind18Year, 0},
        {"kind 18, alternative set", 18, 100, false, 1, kind18Year, 1},
        {"kind 0 never counts", 0, 100, false, 0, 3000, 0},
        {"kind 52 counts when open", 52, 100, false, 0, 3000, 1},
        {"kind 52 as a load leaves it", 52, 100, true, 0, 3000, 0},
    };
    for (const Case& k : cases) {
        City city{};
        ScenarioBlock scenario = g_scenario;
        for (auto& r : scenario.regions)
            r.disabled = 0;
        scenario.regions[k.kind].disabled = k.disabled;
        scenario.cargoSet = k.cargoSet;
        city.kindWeights[k.kind] = k.weight;
        EXPECT_EQ(cityKindsAvailable(city, scenario, k.year), k.counted) << k.says;
    }
    City all{};
    std::fill(std::begin(all.kindWeights), std::end(all.kindWeights), uint16_t(1));
    int32_t open = 0;
    for (int32_t k = 1; k <= 52; ++k)
        open += !g_scenario.regions[k].disabled && (k != 18 || g_scenario.cargoSet);
    EXPECT_EQ(cityKindsAvailable(all, g_scenario, 9999), open);
}

TEST_F(CitySettingsTest, CopyingWeightsTakesThoseOfTheChosenCity) {
    City* other = getCity(g_cityTable->nextId(c->id));
    std::fill(std::begin(other->kindWeights), std::end(other->kindWeights), uint16_t(7));
    open(0);
    page(1);
    const std::string otherName = other->name;
    std::string listed;
    box_driver::g_inBox = [&](Window* box) {
        auto* rows = dynamic_cast<ListBoxControl*>(box->findControl(116));
        if (!rows) return false;
        // OK with no row chosen copies nothing.
        return true;
    };
    press(33140);
    EXPECT_NE(c->kindWeights[1], 7) << "nothing chosen, nothing copied";
    box_driver::g_inBox = [&](Window* box) {
        auto* rows = dynamic_cast<ListBoxControl*>(box->findControl(116));
        if (!rows) return false;
        for (int32_t r = 0; r < rows->rowCount(); ++r)
            if (rows->rowTexts[size_t(r)].find(otherName) != std::string::npos) {
                listed = rows->rowTexts[size_t(r)];
                box->sendEvent(CMD_SELECT, 116, uintptr_t(r), 0);
            }
        return true;
    };
    press(33140);
    EXPECT_EQ(weights(), std::vector<uint16_t>(53, 7));
    EXPECT_NE(listed.find(getText(other->kind == 1 ? 148 : 147)), std::string::npos) << listed;
    EXPECT_EQ(list(33132)->rowCount(), 53);
    EXPECT_TRUE(g_said.empty());
}

TEST_F(CitySettingsTest, CopyingWithNoOtherCitySaysSo) {
    for (uint32_t id = g_cityTable->firstId(); id; id = g_cityTable->nextId(id))
        if (id != c->id) deleteCityAtCell(getCity(id)->x, getCity(id)->y);
    ASSERT_EQ(g_cityTable->nextId(g_cityTable->firstId()), 0u);
    open(0);
    page(1);
    const std::vector<uint16_t> before = weights();
    press(33140);
    EXPECT_EQ(g_said, std::vector<std::string>{getText(370)});
    EXPECT_EQ(weights(), before);
}

// The city tool founds a city and opens its window: Cancel takes the city away again, OK keeps it with
// the kind chosen in the window.
TEST_F(CitySettingsTest, TheCityToolKeepsANewCityOnlyOnOk) {
    int32_t x = 0, y = 0;
    bool found = false;
    for (y = 4; y < g_mapHeight - 4 && !found; y += 3)
        for (x = 4; x < g_mapWidth - 4 && !found; x += 3)
            found = !cityAtCell(x, y) && cellAt(x, y) && cellTerrainType(cellAt(x, y)) != kWaterTerrainKind;
    ASSERT_TRUE(found);
    y -= 3;
    x -= 3;
    static uint32_t s_end = 0;
    static int32_t s_kind = -1;
    static std::string s_shownName;
    s_shownName.clear();
    g_engineHooks.idle = [] {
        plat::advanceFakeTime(10);
        Window* win = citySettings().window;
        if (!win || !s_end) return;
        if (auto* name = dynamic_cast<TextControl*>(win->findControl(33103))) s_shownName = name->text;
        if (s_kind >= 0) win->sendEvent(CMD_SELECT, 33111, uintptr_t(s_kind), 0);
        UiEvent e{};
        e.type = EV_CONTROL_RELEASED;
        e.p1 = s_end;
        pushInputEvent(e);
        s_end = 0;
    };
    selectMapTool(ToolCity, false, 0, -1, -1, -1);
    s_end = kCityCancel;
    s_kind = -1;
    mapToolPress(x, y, 0);
    EXPECT_EQ(cityAtCell(x, y), nullptr) << "Cancel leaves no city";
    s_end = kCityOk;
    s_kind = 1;
    mapToolPress(x, y, 0);
    ASSERT_NE(cityAtCell(x, y), nullptr);
    EXPECT_EQ(+cityAtCell(x, y)->kind, 1);
    EXPECT_EQ(citySettings().window, nullptr);
    // A new city is named by the kit's default name, which must read as a name for a city (and for a
    // territory, a saved game and a company alike), not as some railway's.
    const std::string name(cityAtCell(x, y)->name);
    EXPECT_EQ(name, getText(29));
    EXPECT_EQ(s_shownName, name) << "the window shows the name the city gets";
    for (const char* railway : {"Railway", "Railroad", "Rail", "Line"})
        EXPECT_EQ(name.find(railway), std::string::npos) << name;
}

// Golden pictures of both pages over the map: a change here is a change in what the editor sees.
TEST_F(CitySettingsTest, BothPagesLookAsBefore) {
    static int32_t s_page = 0, s_passes = 0;
    static std::string s_shot;
    c->kind = 1;
    const struct {
        int32_t page;
        const char* hash;
    } golden[] = {{0, "17d558ff310e8d3a"}, {1, "d13c6e02c7146678"}};
    for (const auto& g : golden) {
        s_page = g.page;
        s_passes = 0;
        s_shot.clear();
        g_engineHooks.idle = [] {
            plat::advanceFakeTime(10);
            if (!citySettings().window || !s_shot.empty()) return;
            if (citySettings().page != s_page) return showCitySettingsPage(0, s_page);
            // A kind that makes and needs cargo, so its building picture shows.
            if (s_page == 1 && citySettings().selectedKind != 8) {
                citySettings().window->sendEvent(CMD_SELECT, 33132, 8, 0);
                return;
            }
            if (!box_driver::screenSettled() || ++s_passes < 3) return;
            s_shot = box_driver::goldenShot(s_page ? "city-weights" : "city-name");
            box_driver::push(EV_CONTROL_RELEASED, kCityCancel);
        };
        EXPECT_FALSE(runCitySettingsWindow(c));
        EXPECT_EQ(s_shot, g.hash) << g.page;
    }
}

// A place made with a tool row is the kind the row names: the row's caption, the help line over the
// place and the kind list of its settings window name one kind (a "town" row used to make an open
// district, which the game never labels).
TEST_F(CitySettingsTest, EachKindIsNamedAlikeByItsToolRowItsHelpLineAndItsWindow) {
    for (int32_t kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        open(kind);
        ASSERT_NE(list(33111), nullptr);
        ASSERT_EQ(list(33111)->selectedRow, kind);
        std::string inWindow = list(33111)->rowTexts[size_t(kind)];
        endCitySettings();

        selectMapTool(ToolCity, false, kind, -1, -1, -1);
        Window* panel = buildPanelWindow();
        ASSERT_NE(panel, nullptr);
        auto* rows = dynamic_cast<ListBoxControl*>(panel->findControl(2601));
        ASSERT_NE(rows, nullptr);
        ASSERT_GE(rows->selectedRow, 0);
        ASSERT_EQ(rows->rowData(rows->selectedRow), -(kind + 1));
        const std::string caption = rows->rowTexts[size_t(rows->selectedRow)];

        selectToolHover({});
        selectToolHover({kPickCity, c->id});
        const std::string help = helpLineText();

        EXPECT_EQ(help.substr(0, inWindow.size()), inWindow) << help;
        for (char& ch : inWindow)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(caption, getText(536 + kind));
        EXPECT_NE(caption.find(inWindow), std::string::npos) << caption << " / " << inWindow;
    }
}

} // namespace
