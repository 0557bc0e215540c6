// The map editor's city settings and territory box pressed with the pointer as a player presses them:
// the city settings opened by the select tool's click on the city's marker (the flag the editor draws on
// the top corner of the city's cell), the territory box by a double click on the territory tool's row.
// Each case clicks inside the windows' own loops, one step at a time, looks at what the click changed
// while the window is still open, and leaves the windows by their buttons.
#include "game/screens/control_census.h"

#include "mapview/map_camera.h"
#include "mapview/tool_clicks.h"
#include "railway/railway_records.h"
#include "screens/main_screen.h"
#include "screens/message_box.h"
#include "screens/message_box_ids.h"
#include "ui/map_section_hooks.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"

#include <optional>

using namespace census;
using namespace editor_census;

namespace {

// A bar's thumb pressed and dragged to the given fraction of the bar's length, as a player drags it.
bool dragThumb(ScrollBarControl* bar, double along) {
    if (!bar || !bar->isShown() || !bar->isActive()) return false;
    const int32_t x0 = bar->screenX(), y0 = bar->screenY();
    const int32_t tx = x0 + bar->thumbX + bar->thumbWidth / 2, ty = y0 + bar->thumbY + bar->thumbHeight / 2;
    const int32_t ex = bar->horizontal ? x0 + int32_t(bar->rec.width * along) : tx;
    const int32_t ey = bar->horizontal ? ty : y0 + int32_t(bar->rec.height * along);
    plat::postMessage({plat::WM_MOUSEMOVE, 0, plat::packPoint(tx, ty), -1});
    plat::postMessage({plat::WM_LBUTTONDOWN, 1, plat::packPoint(tx, ty), -1});
    plat::postMessage({plat::WM_MOUSEMOVE, 1, plat::packPoint((tx + ex) / 2, (ty + ey) / 2), -1});
    plat::postMessage({plat::WM_MOUSEMOVE, 1, plat::packPoint(ex, ey), -1});
    plat::postMessage({plat::WM_LBUTTONUP, 0, plat::packPoint(ex, ey), -1});
    g_clicked.insert(bar->rec.id);
    return true;
}
std::function<bool()> dragStep(uint32_t id, double along) {
    return [=] {
        return dragThumb(
            dynamic_cast<ScrollBarControl*>(g_topWindow ? g_topWindow->findControl(id) : nullptr), along);
    };
}
// The scroll bar of a list in the window on top dragged to its end.
std::function<bool()> listToEnd(uint32_t list) {
    return [=] {
        Control* l = g_topWindow ? g_topWindow->findControl(list) : nullptr;
        for (Control* c = g_topWindow ? g_topWindow->firstControl : nullptr; c && l; c = c->next)
            if (auto* bar = dynamic_cast<ScrollBarControl*>(c); bar && bar->scrolledList == l)
                return dragThumb(bar, 1.0);
        return false;
    };
}
// A weight row's upper line (its text; the slider lies under the row's middle).
std::function<bool()> weightRowStep(int32_t n) {
    return [=] {
        auto* l = dynamic_cast<ListBoxControl*>(g_topWindow ? g_topWindow->findControl(33132) : nullptr);
        if (!l || !l->isShown() || l->topRow + n >= l->rowCount() || n >= l->cfg.visibleRows) return false;
        const auto [x, y] = listRowCentre(*l, l->topRow + n);
        postClick(l->screenX() + l->rec.width - 40, y);
        g_clicked.insert(33132);
        return true;
    };
}
// The box on top shows the text, and its button is clicked.
std::function<bool()> answered(int32_t text) {
    return [text] {
        Window* box = openMessageBox();
        const auto* t = dynamic_cast<const TextControl*>(box ? box->findControl(kBoxText) : nullptr);
        if (!t || box != g_topWindow || t->text.rfind(getText(text), 0) != 0) return false;
        return clickIn(box, kBoxSingleButton) || clickIn(box, kBoxFirstButton);
    };
}

std::function<bool()> waitStep() {
    return [] { return true; };
}

City& city() {
    return *citySettings().city;
}
Territory& territory() {
    return *territorySettings().territory;
}

class CityCensus : public EditorControlCensus {
  protected:
    void SetUp() override {
        EditorControlCensus::SetUp();
        g_engineHooks.idle = editor_census::driveSettled;
    }
    void finish(const char* group, const std::vector<Case>& cases) {
        const int pressed = run(cases);
        std::printf("control census (%s): %d controls pressed\n", group, pressed);
        EXPECT_EQ(pressed,
                  int(std::count_if(cases.begin(), cases.end(), [](const Case& c) { return !c.exempt; })));
    }
};

TEST_F(CityCensus, TheCitySettings) {
    auto kindRow = [](int32_t kind) { return nthRowStep(33111, kind); };
    auto weightsPage = [&](int32_t kind) {
        return Steps{kindRow(kind), waitStep(), rowStep(kCityPageList, 1)};
    };
    auto allWeights = [](int32_t w) {
        return std::all_of(std::begin(city().kindWeights), std::end(city().kindWeights),
                           [w](uint16_t v) { return v == w; });
    };
    std::vector<Case> cases = {
        cityCase(
            "city: name", {typedInto(33103, "12")},
            [] {
                return std::string(city().name, strnlen(city().name, sizeof city().name)).ends_with("12");
            }),
        cityCase("city: kind", {kindRow(0), waitStep(), kindRow(1)}, [] { return city().kind == 1; }),
        cityCase("city: size", {kindRow(1), waitStep(), nthRowStep(33105, 4)},
                 [] { return city().growthClass == 2; }),
        cityCase("city: choice", {kindRow(0), waitStep(), nthRowStep(33117, 0), nthRowStep(33117, 3)},
                 [] { return city().size == 3; }),
        cityCase("city: style", {kindRow(1), waitStep(), nthRowStep(33123, 4)},
                 [] { return city().artStyle == 5; }),
        cityCase("city: pages", weightsPage(0), [] { return citySettings().page == 1; }),
        cityCase("city: weight slider", weightsPage(0) + Steps{clickStep(33138), dragStep(33201, 0.7)},
                 [] { return city().kindWeights[0] > 0; }),
        cityCase("city: last weight slider",
                 weightsPage(0) + Steps{clickStep(33138), listToEnd(33132), dragStep(33201 + 4 * 52, 0.7)},
                 [] { return city().kindWeights[52] > 0; }),
        cityCase("city: weight list", weightsPage(0) + Steps{weightRowStep(1)},
                 [] { return citySettings().selectedKind == 1; }),
        cityCase("city: all 0%", weightsPage(0) + Steps{clickStep(33138)}, [=] { return allWeights(0); }),
        cityCase("city: all 100%", weightsPage(0) + Steps{clickStep(33138), clickStep(33139)},
                 [=] { return allWeights(100); }),
        cityCase("city: copy",
                 weightsPage(0) + Steps{clickStep(33138), clickStep(33140), waitStep(), nthRowStep(116, 0),
                                        clickStep(kBoxFirstButton)},
                 [=] { return !allWeights(0); }),
        // OK keeps the kind chosen, Cancel puts it back.
        cityCase(
            "city: OK", {kindRow(0), waitStep(), kindRow(2)}, [] { return city().kind == 2; }, kCityOk,
            [] { return getCity(s_city)->kind == 2; }),
        cityCase(
            "city: cancel", {kindRow(0)}, [] { return city().kind == 0; }, kCityCancel,
            [] { return getCity(s_city)->kind == 2; }),
    };
    finish("map editor: city settings", cases);
}

TEST_F(CityCensus, TheTerritoryBox) {
    // The cases alternate between the two rows: each double click then chooses a row not yet chosen.
    std::vector<Case> cases = {
        territoryCase(
            "territory: name", {typedInto(4401, "12")},
            [] { return std::string(territory().name, strnlen(territory().name, 31)).ends_with("12"); }),
        // Another territory, ungrouped by its box, becomes a child: its switch and parent field show.
        territoryCase(
            "territory: ungrouped", {clickStep(4402)}, [] { return territory().topLevel == 0; }, 1),
        territoryCase("territory: percent", {retyped(4432, "40")},
                      [] { return territory().counters[kTerritoryGoodwillCounter] == 4000; }),
        territoryCase(
            "territory: child switch", {remember([] { return int32_t(territory().flag3); }), clickStep(4403)},
            [] { return territory().flag3 != g_before; }, 1),
        territoryCase("territory: amount", {retyped(4418, "7000")},
                      [] { return territory().settings[0] == 7; }),
        territoryCase(
            "territory: parent", {retyped(4429, "1")}, [] { return territory().parent == 1; }, 1),
        // The first territory stays a group: the refusal is answered by its button.
        territoryCase("territory: group refused", {clickStep(4402), answered(2392)},
                      [] { return territory().topLevel == 1; }),
    };
    finish("map editor: territory box", cases);
}

} // namespace
