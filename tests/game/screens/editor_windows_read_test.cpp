// The map editor's windows as its user opens them, each measured on the drawn pixels while it stands
// on top: the scenario settings' every page from its page list, the event editor from the events page's
// NEW, the city window's two pages from the select tool's click on a city, and the territory box from
// the territory tool's row, and the build panel of each editing tool. No text leaves its box or runs into
// another, each reads against its paper, and every button that takes a press says what it does.
#include "game/detail_windows/readability.h"
#include "game/screens/control_census.h"

#include "editor/scenario_settings.h"
#include "engine/language.h"
#include "mapview/build_panels.h"
#include "mapview/map_tools.h"
#include "mapview/tool_overlay.h"
#include "railway/building_types.h"
#include "screens/info_popups.h"
#include "screens/message_box.h"
#include "screens/message_box_ids.h"
#include "ui/list_box.h"
#include "ui/scroll_bar.h"

#include <string>

using namespace census;
using namespace editor_census;

namespace {

// A probe step that measures the window on top.
std::function<bool()> measured(const std::string& window) {
    return [window] {
        readability::measureTheTopWindow(window);
        return true;
    };
}

// The building panel's pictures show what is chosen: the building's picture only while a building is
// chosen, and the box of its cargos only with them in it (each side under its caption), never empty.
void expectTheChosenBuildingShown(const Window* panel) {
    const bool building = g_mapTool.currentTool == ToolPlaceBuilding;
    const Control* picture = panel->findControl(2600);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->isShown(), building) << "the building's picture while another row is chosen";
    const Control* cargos = panel->findControl(2605);
    ASSERT_NE(cargos, nullptr);
    if (!cargos->isShown()) return;
    const readability::Rect r{cargos->screenX(), cargos->screenY(), cargos->rec.width, cargos->rec.height};
    std::string shown;
    for (const readability::Glyph& g : readability::Recorder::glyphs)
        if (g.ch != ' ' && r.holds(g.cell.x, g.cell.y, g.cell.w, g.cell.h)) shown += char(g.ch);
    for (int text : {151, 152}) {
        std::string caption = getText(text);
        std::erase(caption, ' ');
        EXPECT_NE(shown.find(caption), std::string::npos) << "an empty box: '" << shown << "'";
    }
}

// The building list scrolled by its bar's lower arrow until the first row of an industry shows, and that
// row clicked.
void chooseTheFirstBuildingRow(const Window* panel) {
    const auto* list = dynamic_cast<const ListBoxControl*>(panel->findControl(2601));
    ASSERT_NE(list, nullptr);
    int32_t row = 0;
    while (row < list->rowCount() &&
           (list->rowData(row) < 0 || kBuildingTypes[size_t(list->rowData(row) + 24)].kind < 1))
        ++row;
    ASSERT_LT(row, list->rowCount());
    for (int i = 0; i < 20 && row >= list->topRow + list->cfg.visibleRows; ++i) {
        ASSERT_TRUE(list->scrollBar && list->scrollBar->arrows[1]);
        const Control* down = list->scrollBar->arrows[1];
        postClick(down->screenX() + down->rec.width / 2, down->screenY() + down->rec.height / 2);
        for (int n = 0; n < 3; ++n)
            runMainLoopPass();
    }
    const auto [x, y] = listRowCentre(*list, row);
    postClick(x, y);
    for (int n = 0; n < 3; ++n)
        runMainLoopPass();
    ASSERT_EQ(g_mapTool.currentTool, ToolPlaceBuilding);
}

// A tool's build panel measured; the building panel again with an industry chosen, its cargos' box
// shown with both captions.
bool measureTheBuildPanel(uint32_t tool) {
    const Window* panel = buildPanelWindow();
    if (!panel) return false;
    readability::measureTheTopWindow("build panel of button " + std::to_string(tool), panel);
    if (tool != kBuildingButton) return true;
    expectTheChosenBuildingShown(panel);
    chooseTheFirstBuildingRow(panel);
    readability::measureTheTopWindow("building panel with an industry chosen", panel);
    EXPECT_TRUE(panel->findControl(2605)->isShown());
    expectTheChosenBuildingShown(panel);
    return true;
}

class EditorWindowsRead : public EditorControlCensus {
  protected:
    void SetUp() override {
        EditorControlCensus::SetUp();
        g_engineHooks.idle = driveSettled;
    }
    // The scenario settings opened from the toolbar, the steps taken, the window measured, then left.
    Case settings(const std::string& window, Steps steps) {
        steps.push_back(probe(measured(window)));
        steps.push_back(clickStep(kSettingsCancel));
        return {"scenario settings", kScenarioButton, inSettings(steps, [] { g_probed = false; }),
                closedAnd([] { return g_probed; })};
    }
};

TEST_F(EditorWindowsRead, EveryEditorWindowReads) {
    std::vector<Case> cases;
    for (int32_t page = 0; page < kScenarioPages; ++page)
        if (page != 1)
            cases.push_back(settings("scenario settings page " + std::to_string(page),
                                     {rowStep(kSettingsPageList, page)}));
    cases.push_back(settings("events page after the event editor",
                             {rowStep(kSettingsPageList, 2), clickStep(kNewEventButton),
                              probe(measured("event editor")), clickStep(kEvCancel)}));
    cases.push_back(cityCase("city window", {}, measured("city window"), kCityCancel));
    cases.push_back(cityCase("city window's weights", {rowStep(kCityPageList, 1), probe([] { return true; })},
                             measured("city window's weights"), kCityCancel));
    cases.push_back(territoryCase("territory box", {}, measured("territory box")));
    // The editor's build panels, each from its tool's button.
    for (uint32_t tool :
         {kHeightsButton, kPaintButton, kFillButton, kTreesButton, kTerritoryButton, kBuildingButton})
        cases.push_back({"build panel", tool, nullptr, [tool] { return measureTheBuildPanel(tool); }});
    EXPECT_EQ(run(cases), int(cases.size()));
}

// A right press on a city's marker, where the editor shows it on the map, opens the city's pop-up: measured
// as its reader sees it, then let go.
std::string g_popUpText;
void measureThePopUp() {
    if (Window* box = openMessageBox(); box && g_popUpText.empty()) {
        const auto* text = dynamic_cast<const TextControl*>(box->findControl(kBoxText));
        g_popUpText = text ? text->text : "?";
        readability::measureTheTopWindow("city's pop-up");
    }
    answerMessageBoxes();
}

TEST_F(EditorWindowsRead, ACityPressedOnTheMapShowsItsPopUp) {
    ASSERT_NO_FATAL_FAILURE(cityInView());
    g_popUpText.clear();
    g_engineHooks.idle = measureThePopUp;
    const Control* map = findMainMapSection();
    const int32_t x = map->screenX() + map->rec.width / 2, y = map->screenY() + map->rec.height / 2;
    plat::postMessage({plat::WM_MOUSEMOVE, 0, plat::packPoint(x, y), -1});
    plat::postMessage({plat::WM_RBUTTONDOWN, 2, plat::packPoint(x, y), -1});
    pass();
    g_engineHooks.idle = driveSettled;
    EXPECT_EQ(g_popUpText, cityInfoText(getCity(s_city)));
    EXPECT_EQ(openMessageBox(), nullptr) << "the release closed it";
}

} // namespace
