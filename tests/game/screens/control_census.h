#pragma once
// The control census's shared fixture: a control pressed and released with the pointer at its centre
// through the platform's messages, the window manager and the screen's handler, and the effect checked.
#include "detail_windows/build_buy.h"
#include "detail_windows/company_book.h"
#include "detail_windows/company_list.h"
#include "detail_windows/high_scores.h"
#include "detail_windows/player_detail.h"
#include "detail_windows/player_edit_dialog.h"
#include "detail_windows/player_list.h"
#include "detail_windows/station_screens_ids.h"
#include "detail_windows/stock_screen.h"
#include "detail_windows/stock_screen_ids.h"
#include "detail_windows/stop_cars.h"
#include "detail_windows/train_buy.h"
#include "detail_windows/train_row.h"
#include "detail_windows/train_windows_ids.h"
#include "detail_windows/year_end_ids.h"
#include "detail_windows/year_end_report.h"
#include "economy/economy_records.h"
#include "editor/city_settings.h"
#include "editor/city_window_ids.h"
#include "editor/event_editor.h"
#include "editor/event_window_ids.h"
#include "editor/scenario_settings.h"
#include "editor/scenario_window_ids.h"
#include "editor/territory_settings.h"
#include "engine/fatal.h"
#include "engine/options.h"
#include "engine/settings.h"
#include "game/detail_windows/box_driver.h"
#include "game/screens/map_pick.h"
#include "mapview/editor_frame.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_camera.h"
#include "mapview/map_tools.h"
#include "mapview/tool_clicks.h"
#include "net/setup_protocol.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "platform/window.h"
#include "railway/railway_records.h"
#include "screens/credits.h"
#include "screens/file_windows_ids.h"
#include "screens/info_panel.h"
#include "screens/main_screen.h"
#include "screens/newspaper.h"
#include "screens/options_window.h"
#include "screens/options_window_ids.h"
#include "screens/paper_ids.h"
#include "screens/screen_frames_ids.h"
#include "screens/screen_switch.h"
#include "screens/setup_screen.h"
#include "screens/setup_window_ids.h"
#include "screens/side_list.h"
#include "screens/status_area.h"
#include "ui/button.h"
#include "ui/list_box.h"
#include "ui/map_section.h"
#include "ui/screen_update.h"
#include "ui/scroll_bar.h"
#include "world/net_records.h"
#include "world/net_session.h"
#include "world/records/economy.h"
#include "world/world.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

namespace census {

// A click at the centre of a window's control, shown and taking input; the control noted as clicked.
inline bool clickControl(Window* w, uint32_t id, std::set<uint32_t>& clicked) {
    Control* c = w ? w->findControl(id) : nullptr;
    if (!c || !c->isShown() || !c->isActive()) return false;
    postClick(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
    clicked.insert(id);
    return true;
}

// The centre of a list's row on screen.
inline std::pair<int32_t, int32_t> listRowCentre(const ListBoxControl& l, int32_t row) {
    const ListBoxRecord& r = l.cfg;
    return {l.screenX() + r.rowsLeft + r.rowWidth / 2,
            l.screenY() + r.rowsTop + (row - l.topRow) * (r.rowHeight + r.rowGap) + r.rowHeight / 2};
}

// A window a click opened, seen and left with its Cancel button clicked; message boxes are answered.
inline bool g_settingsSeen = false;
inline std::vector<uint32_t> g_optionsClicks;
constexpr uint32_t kTabRow = 0x10000; // + n: the options window's tab row n
inline uint32_t g_optionsMissed = 0;
inline std::vector<uint32_t> g_topClicks;
inline uint32_t g_topMissed = 0;
// A message box opened since the last look, with its words. A box is told from the one before by its
// words as well as its place, since a box often opens where the last one closed; no box open forgets it.
struct BoxWatch {
    const Window* box = nullptr;
    std::string words;
    bool newBox(std::string& text) {
        Window* open = openMessageBox();
        if (!open) {
            box = nullptr;
            return false;
        }
        const auto* t = dynamic_cast<const TextControl*>(open->findControl(kBoxText));
        text = t ? t->text : "";
        if (open == box && text == words) return false;
        box = open;
        words = text;
        return true;
    }
};

inline void leaveOpenedWindows() {
    static const Window* left = nullptr;
    Window* w = scenarioSettings().settingsWindow;
    if (w && w != left && g_topWindow == w) {
        left = w;
        g_settingsSeen = true;
        if (Control* cancel = w->findControl(kSettingsCancel))
            postClick(cancel->screenX() + cancel->rec.width / 2, cancel->screenY() + cancel->rec.height / 2);
    }
    // The clicks a case makes in the window on top, a box's buttons among them, one each 50 idle calls; a
    // box met on the way is recorded, not answered.
    static int sinceTopClick = 0;
    static BoxWatch boxes;
    if (!g_topClicks.empty() && g_modalDepth > 0 && g_topWindow && g_topWindow != optionsWindow()) {
        if (std::string text; boxes.newBox(text)) g_boxTexts.push_back(text);
        plat::advanceFakeTime(10);
        keepUiAlive();
        if (++sinceTopClick <= 50) return;
        sinceTopClick = 0;
        const uint32_t id = g_topClicks.front();
        g_topClicks.erase(g_topClicks.begin());
        const Control* c = g_topWindow->findControl(id);
        if (!c || !c->isShown() || !c->isActive()) {
            g_topMissed = id;
            g_topClicks.clear();
            return;
        }
        postClick(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
        return;
    }
    // The clicks a case makes inside the options window's own loop, one each 50 idle calls (the last
    // click's messages all taken) while the window is on top; a control no pointer reaches is noted and the
    // window closed.
    static int sincePosted = 0;
    if (Window* o = optionsWindow();
        o && g_topWindow == o && !g_optionsClicks.empty() && ++sincePosted > 50) {
        sincePosted = 0;
        const uint32_t id = g_optionsClicks.front();
        g_optionsClicks.erase(g_optionsClicks.begin());
        if (id >= kTabRow) {
            // A row of the tab list: the page it names.
            if (const auto* tabs = dynamic_cast<const ListBoxControl*>(o->findControl(kOptTabs))) {
                const auto [x, y] = listRowCentre(*tabs, tabs->topRow + int32_t(id - kTabRow));
                postClick(x, y);
            }
            box_driver::driveBoxes();
            return;
        }
        Control* c = o->findControl(id);
        if (!c || !c->isShown() || !c->isActive()) {
            g_optionsMissed = id;
            g_optionsClicks.clear();
            c = o->findControl(kOptClose);
        }
        if (c) postClick(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
    }
    box_driver::driveBoxes();
}

inline void pressKey(uint32_t vk) {
    const uint32_t scan = plat::scanCodeForVirtualKey(vk);
    plat::postMessage({plat::WM_KEYDOWN, vk, plat::keyParam(scan, false), -1});
    plat::postMessage({plat::WM_KEYUP, vk, plat::keyParam(scan, true), -1});
}

// Typed into the edit the click opened, then Enter.
inline void typeLine(const std::string& text) {
    for (char ch : text)
        pressKey(uint32_t(ch));
    pressKey(plat::VK_RETURN);
}

// The in-game boxes' steps (their driver is below): each posts one click (or a click and a typed line)
// in the window on top; false: nothing to click.
namespace boxes_census {
using Step = std::function<bool()>;
inline std::vector<Step> g_steps;
inline std::function<bool()> g_ready; // the steps wait until the window they are for is on top
inline bool g_missed = false;
inline std::set<uint32_t> g_clicked;
inline int g_idle = 0;
inline BoxWatch g_boxes;
// Every fixture starts and ends with the driver as new: a test counts what it clicked itself.
inline void reset() {
    g_steps.clear();
    g_ready = nullptr;
    g_missed = false;
    g_clicked.clear();
    g_idle = 0;
    g_boxes = BoxWatch{};
}
} // namespace boxes_census

// The census's table and its presses; each screen's census starts where its controls are.
class ControlCensusBase : public DrivenBoxTest {
  protected:
    void SetUp() override {
        DrivenBoxTest::SetUp();
        boxes_census::reset();
    }
    void TearDown() override {
        boxes_census::reset();
        DrivenBoxTest::TearDown();
    }
    // A list scrolled down by clicks on its bar's lower arrow until the row is in view.
    static void scrollToRow(uint32_t list, int32_t row) {
        for (int i = 0; i < 20; ++i) {
            const auto* l = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(list));
            if (!l || row < l->topRow + l->cfg.visibleRows || !l->scrollBar) return;
            const ButtonControl* down = l->scrollBar->arrows[1];
            if (!down || !down->isShown()) return;
            postClick(down->screenX() + down->rec.width / 2, down->screenY() + down->rec.height / 2);
            pass(3);
        }
    }
    struct Case {
        const char* where;
        uint32_t id;
        std::function<void()> open;   // brings the control on screen
        std::function<bool()> effect; // the handler's action ran
        const char* exempt = nullptr; // reached only by a key or by code: why
        std::function<void()> then{}; // what the player does next, before the screen answers (typing)
    };

    // Presses and releases the pointer at the control's centre (a list's first row); false when no
    // pointer reaches it. What the player does next may be a second click or typing: the main loop takes
    // one event a pass, so those get passes enough.
    static bool press(uint32_t id, const std::function<void()>& then = nullptr) {
        Control* c = findControlInAnyWindow(id);
        if (!c || !c->isShown() || !c->isActive()) return false;
        const auto [x, y] = pressPoint(*c);
        postClick(x, y);
        if (then) then();
        pass(then ? 8 : 3);
        return true;
    }
    static std::pair<int32_t, int32_t> pressPoint(const Control& c) {
        if (const auto* list = dynamic_cast<const ListBoxControl*>(&c); list && list->rowCount() > 0)
            return listRowCentre(*list, list->topRow);
        return {c.screenX() + c.rec.width / 2, c.screenY() + c.rec.height / 2};
    }
    // A second click where the first was, while the first still counts: a list's activation, the map's
    // second pick.
    static std::function<void()> secondClick(uint32_t id) {
        return [id] {
            if (const Control* c = findControlInAnyWindow(id)) {
                const auto [x, y] = pressPoint(*c);
                postClick(x, y);
            }
        };
    }

    // Runs the census: every case pressed, its effect checked; returns the number pressed.
    int run(const std::vector<Case>& cases) {
        int pressed = 0;
        for (const Case& c : cases) {
            if (c.exempt) continue;
            SCOPED_TRACE(std::string(c.where) + " control " + std::to_string(c.id));
            if (c.open) c.open();
            g_boxTexts.clear();
            if (!press(c.id, c.then)) {
                const Control* found = findControlInAnyWindow(c.id);
                ADD_FAILURE() << "no pointer reaches the control: "
                              << (!found              ? "none"
                                  : !found->isShown() ? "hidden"
                                                      : "inactive");
                continue;
            }
            ++pressed;
            EXPECT_TRUE(c.effect()) << "the click did nothing";
        }
        return pressed;
    }
};

class ControlCensus : public ControlCensusBase {
  protected:
    void SetUp() override {
        ControlCensusBase::SetUp();
        ASSERT_NO_FATAL_FAILURE(openDriven());
        g_engineHooks.idle = leaveOpenedWindows;
        // The player takes the chair of the company the screens show, as founding or a take-over seats him.
        ASSERT_NE(getCurrentCompany(), nullptr);
        Company::setControllingPlayer(getCurrentCompany(), uint32_t(g_localPlayerId));
        g_shownCompanyId = g_currentCompanyId;
        g_shownPlayerId = g_localPlayerId;
        station = ownStation();
        train = ownTrain();
        ASSERT_GT(station, 0);
        ASSERT_GT(train, 0);
    }
    static int32_t ownStation() {
        for (uint32_t id = 1; id < g_stationTable->capacity; ++id)
            if (isLiveRecord(g_stationTable, id) && getStation(id)->owner == uint32_t(g_currentCompanyId))
                return int32_t(id);
        return 0;
    }
    static int32_t ownTrain() {
        for (uint32_t id = 1; id < g_trainTable->capacity; ++id)
            if (isLiveRecord(g_trainTable, id) && getTrain(id)->owner == g_currentCompanyId)
                return int32_t(id);
        return 0;
    }
    void screen(int32_t mode) {
        g_selectedStationId = station;
        g_selectedTrainId = train;
        if (g_screenMode != mode) setScreenMode(mode, 1);
        pass();
    }
    std::function<void()> on(int32_t mode) {
        return [this, mode] { screen(mode); };
    }
    // The options window opened on the main screen, the control clicked in it, the window closed; the
    // value the control sets is taken before.
    std::function<void()> inOptions(uint32_t id, std::function<uint32_t()> value, int32_t tab = 0) {
        return [this, id, value, tab] {
            screen(kMainMapScreen);
            g_optionsMissed = 0;
            g_optionsClicks = {kTabRow + uint32_t(tab), id, kOptClose};
            before = int32_t(value());
        };
    }
    std::function<bool()> changedAndClosed(std::function<uint32_t()> value) {
        return
            [this, value] { return !optionsWindow() && g_optionsMissed == 0 && int32_t(value()) != before; };
    }
    // The screen shown, then these controls clicked one by one in whatever window is on top.
    std::function<void()> inTop(int32_t mode, std::vector<uint32_t> clicks) {
        return [this, mode, clicks] {
            screen(mode);
            g_topMissed = 0;
            g_topClicks = clicks;
        };
    }
    // A box whose words begin with the text's.
    static bool said(int32_t text) {
        const std::string words = getText(text);
        return std::any_of(g_boxTexts.begin(), g_boxTexts.end(),
                           [&](const std::string& t) { return t.compare(0, words.size(), words) == 0; });
    }
    static std::function<bool()> bookTab(int32_t tab) {
        return [tab] { return g_companyBook.tab == tab; };
    }
    static std::function<bool()> goesTo(int32_t mode) {
        return [mode] { return g_screenMode == mode; };
    }
    // A box or a screen: the stock screen says so in a box where the scenario forbids share trading.
    static std::function<bool()> goesToOrSays(int32_t mode) {
        return [mode] { return g_screenMode == mode || !g_boxTexts.empty(); };
    }
    // A list screen opened, the data of its first row kept.
    std::function<void()> firstRowOn(int32_t mode, uint32_t list) {
        return [this, mode, list] {
            screen(mode);
            const auto* l = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(list));
            ASSERT_TRUE(l && l->rowCount() > 0);
            rowData = l->rowData(l->topRow);
        };
    }
    // The game at its fastest, as the player's keys set it, run by the main loop's clock until the
    // condition holds (and the windows it brought are gone, the clicks meant for them made).
    static void runClock(const std::function<bool()>& until) {
        for (int i = 0; i < 10; ++i)
            pressKey(plat::VK_ADD);
        pass(12);
        bool met = false;
        for (int i = 0;
             i < 400 && !(met && g_modalDepth == 0 && boxes_census::g_steps.empty() && g_topClicks.empty());
             ++i) {
            plat::advanceFakeTime(1000);
            pass(1);
            met = met || until();
        }
        EXPECT_TRUE(met) << "the clock never brought it";
    }
    int32_t station = 0, train = 0;
    int32_t before = 0;
    int32_t rowData = 0;
    double cash = 0;
};

} // namespace census

// The map editor's windows: KITBENCH turned into the map editor from the menu, each window opened from
// the toolbar as the player opens it, and its controls clicked inside the window's own loop, one step at
// a time while the window is on top.
namespace editor_census {

inline std::vector<std::function<bool()>>
    g_steps; // each posts one click or line; false: no pointer reaches it
inline bool g_missed = false;
inline std::set<uint32_t> g_clicked;        // the controls clicked inside the windows
constexpr uint32_t kCampaignBoxId = 33596;  // the general page's campaign box
constexpr uint32_t kTerritoryList = 4301;   // the territory tool's panel list
constexpr uint32_t kNewEventButton = 33549; // the events page's NEW

inline Window* settings() {
    return scenarioSettings().settingsWindow;
}

inline bool clickIn(Window* w, uint32_t id) {
    return census::clickControl(w, id, g_clicked);
}
inline std::function<bool()> clickStep(uint32_t id) {
    return [id] { return clickIn(g_topWindow, id); };
}
// The field clicked and the line typed into it at once: the field's edit takes keys in a loop of its own.
inline std::function<bool()> typedInto(uint32_t id, const std::string& line) {
    return [id, line] {
        if (!clickIn(g_topWindow, id)) return false;
        census::typeLine(line);
        return true;
    };
}

// The steps are taken in whatever window is on top while one runs its own loop (a box among them);
// without steps, boxes are answered.
// After a miss every window still open is left by its Cancel (a window opened from another among them).
inline bool cancelTop() {
    for (uint32_t id : {uint32_t(kSettingsCancel), uint32_t(kEvCancel), uint32_t(kCityCancel),
                        uint32_t(kBoxSecondButton), uint32_t(kBoxSingleButton)})
        if (clickIn(g_topWindow, id)) return true;
    return false;
}
inline void drive() {
    static int sincePosted = 0;
    if ((g_steps.empty() && !g_missed) || g_modalDepth == 0 || !g_topWindow) {
        box_driver::driveBoxes();
        return;
    }
    plat::advanceFakeTime(10);
    keepUiAlive();
    // The window still busy with the last step, its events not all taken (a line being typed, a page
    // being built while its click's release waits): the next step waits for it, as a player would.
    static int busy = 0;
    if (inputEventCount() > 0 && ++busy < 1000) {
        sincePosted = 0;
        return;
    }
    busy = 0;
    if (++sincePosted <= 50) return;
    sincePosted = 0;
    if (g_missed) {
        cancelTop();
        return;
    }
    const std::function<bool()> step = g_steps.front();
    g_steps.erase(g_steps.begin());
    if (!step()) {
        g_missed = true;
        g_steps.clear();
        cancelTop();
    }
}

// Set by a probe step: what the click before it changed, seen while its window was open.
inline bool g_probed = false;
inline int32_t g_before = 0;

inline std::function<bool()> probe(std::function<bool()> seen) {
    return [seen] {
        g_probed = seen();
        return true;
    };
}
inline std::function<bool()> remember(std::function<int32_t()> value) {
    return [value] {
        g_before = value();
        return true;
    };
}

// The row of a list in the window on top whose data is the given value, clicked where it is drawn (a
// second click at once, within the list's double-click time, where asked).
inline std::function<bool()> rowStep(uint32_t list, int32_t data, bool twice = false) {
    return [=] {
        auto* l = dynamic_cast<ListBoxControl*>(g_topWindow ? g_topWindow->findControl(list) : nullptr);
        if (!l || !l->isShown()) return false;
        const int32_t row = l->findRow(data);
        if (row < l->topRow || row >= l->topRow + l->cfg.visibleRows) return false;
        const auto [x, y] = census::listRowCentre(*l, row);
        postClick(x, y);
        if (twice) postClick(x, y);
        g_clicked.insert(list);
        return true;
    };
}
// The list's row at the given place from its top.
inline std::function<bool()> nthRowStep(uint32_t list, int32_t n, bool twice = false) {
    return [=] {
        auto* l = dynamic_cast<ListBoxControl*>(g_topWindow ? g_topWindow->findControl(list) : nullptr);
        if (!l || !l->isShown() || l->topRow + n >= l->rowCount() || n >= l->cfg.visibleRows) return false;
        const auto [x, y] = census::listRowCentre(*l, l->topRow + n);
        postClick(x, y);
        if (twice) postClick(x, y);
        g_clicked.insert(list);
        return true;
    };
}
// A slider clicked at the given fraction of its length.
inline std::function<bool()> sliderStep(uint32_t id, double along) {
    return [=] {
        Control* c = g_topWindow ? g_topWindow->findControl(id) : nullptr;
        if (!c || !c->isShown() || !c->isActive()) return false;
        const auto* bar = dynamic_cast<ScrollBarControl*>(c);
        const bool across = !bar || bar->horizontal;
        postClick(c->screenX() + (across ? int32_t(c->rec.width * along) : c->rec.width / 2),
                  c->screenY() + (across ? c->rec.height / 2 : int32_t(c->rec.height * along)));
        g_clicked.insert(id);
        return true;
    };
}
// A slider nudged one place by its arrow (the right one, the left at the right end).
inline std::function<bool()> nudged(uint32_t id) {
    return [=] {
        auto* bar = dynamic_cast<ScrollBarControl*>(g_topWindow ? g_topWindow->findControl(id) : nullptr);
        if (!bar || !bar->isShown()) return false;
        const ButtonControl* arrow = bar->arrows[bar->position < bar->range - 1 ? 1 : 0];
        if (!arrow || !arrow->isShown() || !arrow->isActive()) return false;
        postClick(arrow->screenX() + arrow->rec.width / 2, arrow->screenY() + arrow->rec.height / 2);
        g_clicked.insert(id);
        return true;
    };
}
// A field's text rubbed out and the line typed in its place; no more keys than that, as the input
// queue holds only so many events and the field's edit takes them all at once.
inline std::function<bool()> retyped(uint32_t id, const std::string& line) {
    return [id, line] {
        const auto* field =
            dynamic_cast<const TextControl*>(g_topWindow ? g_topWindow->findControl(id) : nullptr);
        if (!field || !clickIn(g_topWindow, id)) return false;
        for (size_t i = 0; i < field->text.size(); ++i)
            census::pressKey(plat::VK_BACK);
        census::typeLine(line);
        return true;
    };
}

using Steps = std::vector<std::function<bool()>>;
inline Steps operator+(Steps a, const Steps& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The windows driven only between their passes: the idle hook also runs inside an update, where a
// page may be half built.
inline void driveSettled() {
    if (isScreenUpdating() || g_refreshSuspended > 0) return;
    drive();
}

} // namespace editor_census

class EditorControlCensus : public census::ControlCensusBase {
  protected:
    void SetUp() override {
        ControlCensusBase::SetUp();
        ASSERT_NO_FATAL_FAILURE(openKitMap());
        ASSERT_TRUE(toggleMapEditorFromMenu());
        ASSERT_TRUE(g_mapEditorMode);
        g_engineHooks.idle = editor_census::drive;
    }
    void TearDown() override {
        editor_census::g_steps.clear();
        editor_census::g_clicked.clear();
        editor_census::g_missed = false;
        ControlCensusBase::TearDown();
    }
    // The scenario settings opened from the toolbar, these steps taken inside.
    std::function<void()> inSettings(std::vector<std::function<bool()>> steps,
                                     std::function<void()> first = nullptr) {
        return [steps, first] {
            if (first) first();
            editor_census::g_missed = false;
            editor_census::g_steps = steps;
        };
    }
    static std::function<bool()> closedAnd(std::function<bool()> effect) {
        return [effect] { return !editor_census::settings() && !editor_census::g_missed && effect(); };
    }
    void takeSelectTool() {
        for (int i = 0; i < 2 && g_mapTool.currentTool != ToolSelect; ++i)
            press(kHeightsButton);
        ASSERT_EQ(g_mapTool.currentTool, ToolSelect);
    }
    static inline uint32_t s_city = 0; // the city the cases click, found once

    // The select tool taken and the view scrolled so that the marker of a city (the one found before,
    // while its marker is picked) stands at the map section's middle, where the census presses the
    // section.
    void cityInView() {
        ASSERT_NO_FATAL_FAILURE(takeSelectTool());
        auto atMiddle = [](uint32_t id) {
            return id && census::pickedAtMiddle({kPickCity, id}, getCity(id)->x, getCity(id)->y);
        };
        if (!atMiddle(s_city)) {
            s_city = g_cityTable->firstId();
            while (s_city && !atMiddle(s_city))
                s_city = g_cityTable->nextId(s_city);
        }
        ASSERT_NE(s_city, 0u) << "no city whose marker the select tool picks";
        pass();
    }
    // The city settings opened by the select tool's click on a city: the steps, the probe, the button
    // that closes the window.
    // After: what the closed window left in the city.
    Case cityCase(const char* where, editor_census::Steps steps, std::function<bool()> seen,
                  uint32_t close = kCityOk, std::function<bool()> after = nullptr) {
        steps.push_back(editor_census::probe(seen));
        steps.push_back(editor_census::clickStep(close));
        return {where, kMainMapSection,
                inSettings(steps,
                           [this] {
                               editor_census::g_probed = false;
                               cityInView();
                           }),
                [after] {
                    return editor_census::g_probed && !citySettings().window && !editor_census::g_missed &&
                           (!after || after());
                }};
    }
    // The territory settings box opened by a double click on the territory tool's row: the steps, the
    // probe, then OK.
    static inline int32_t territoryRow = 0;
    Case territoryCase(const char* where, editor_census::Steps steps, std::function<bool()> seen,
                       int32_t row = 0) {
        steps.push_back(editor_census::probe(seen));
        steps.push_back(editor_census::clickStep(kBoxFirstButton));
        return {
            where,
            editor_census::kTerritoryList,
            inSettings(steps,
                       [row] {
                           editor_census::g_probed = false;
                           ASSERT_TRUE(press(kTerritoryButton));
                           territoryRow = row;
                       }),
            [] { return editor_census::g_probed && !territorySettings().window && !editor_census::g_missed; },
            nullptr,
            [] {
                if (const auto* l = dynamic_cast<const ListBoxControl*>(
                        findControlInAnyWindow(editor_census::kTerritoryList))) {
                    const auto [x, y] = census::listRowCentre(*l, l->topRow + territoryRow);
                    postClick(x, y);
                    postClick(x, y);
                }
            }};
    }
};

namespace census {

// The in-game boxes' step driver: clicks taken one at a time inside the window on top, each box met
// on the way recorded.
namespace boxes_census {

inline bool clickIn(Window* w, uint32_t id) {
    return census::clickControl(w, id, g_clicked);
}
inline Step tap(uint32_t id) {
    return [id] { return clickIn(g_topWindow, id); };
}
// A row of a list in the window on top; a second click on it within 700 ms (the next step) activates it.
inline Step clickRow(uint32_t list, std::function<int32_t()> row) {
    return [list, row] {
        const auto* l =
            g_topWindow ? dynamic_cast<const ListBoxControl*>(g_topWindow->findControl(list)) : nullptr;
        const int32_t r = row();
        if (!l || !l->isShown() || r < 0 || l->rowCount() <= r) return false;
        const auto [x, y] = listRowCentre(*l, r);
        postClick(x, y);
        g_clicked.insert(list);
        return true;
    };
}
inline Step clickRow(uint32_t list, int32_t row) {
    return clickRow(list, [row] { return row; });
}
// The field clicked and the line typed into it at once: the field's edit takes keys in a loop of its own.
inline Step typed(uint32_t field, const std::string& line) {
    return [field, line] {
        if (!clickIn(g_topWindow, field)) return false;
        typeLine(line);
        return true;
    };
}
// The steps' readiness: a message box holding the control is on top.
inline std::function<bool()> boxWith(uint32_t id) {
    return [id] {
        return openMessageBox() && g_topWindow == openMessageBox() && openMessageBox()->findControl(id);
    };
}
// Something noted or checked between two clicks.
inline Step note(std::function<bool()> f) {
    return [f] {
        g_idle = 50; // no click posted: the next step follows at once
        return f();
    };
}

// Whatever window is still up once the steps are done (or one missed) is left as a player leaves it.
inline void leaveTop() {
    Window* w = g_topWindow;
    if (w && w == openMessageBox() && w->findControl(kBoxEditField)) return pressKey(plat::VK_RETURN);
    for (uint32_t id : {uint32_t(kBoxSingleButton), uint32_t(kBoxSecondButton), uint32_t(kBuyCancel),
                        uint32_t(kBuildBuyCancel), uint32_t(kPaperClose), uint32_t(kWinLoseDone)})
        if (clickIn(w, id)) return;
    pressKey(plat::VK_ESCAPE);
}

inline void drive() {
    plat::advanceFakeTime(10);
    keepUiAlive();
    if (std::string text; g_boxes.newBox(text)) {
        g_boxTexts.push_back(text);
        // A box that asks for a name in its field (a record delivery's train) takes keys in a loop of its
        // own, which runs this only as the box opens: with no step for it, Enter keeps the name at once.
        if (g_steps.empty() && g_boxes.box->findControl(kBoxEditField)) return pressKey(plat::VK_RETURN);
    }
    if (g_modalDepth == 0 || !g_topWindow) {
        g_idle = 0;
        return;
    }
    if (++g_idle <= 50) return;
    g_idle = 0;
    if (g_steps.empty() || (g_ready && !g_ready())) return leaveTop();
    const Step step = g_steps.front();
    g_steps.erase(g_steps.begin());
    if (!step()) {
        g_missed = true;
        g_steps.clear();
        leaveTop();
    }
}

} // namespace boxes_census

class BoxesControlCensus : public ControlCensus {
  protected:
    struct BoxCase {
        const char* where;
        std::function<void()> bring;           // opens the window as a player opens it
        std::vector<boxes_census::Step> steps; // taken inside it
        std::function<bool()> effect;
        const char* exempt = nullptr;  // reached only by a key or by code: why
        std::function<bool()> ready{}; // the window the steps are for is on top
    };
    void SetUp() override {
        ControlCensus::SetUp();
        g_engineHooks.idle = boxes_census::drive;
    }
    int runBoxes(const std::vector<BoxCase>& cases) {
        using namespace boxes_census;
        int run = 0;
        for (const BoxCase& c : cases) {
            if (c.exempt) {
                std::printf("control census (in-game boxes): exempt: %s: %s\n", c.where, c.exempt);
                continue;
            }
            SCOPED_TRACE(c.where);
            g_boxTexts.clear();
            g_missed = false;
            g_steps = c.steps;
            g_ready = c.ready;
            g_idle = 0;
            c.bring();
            pass(6);
            g_ready = nullptr;
            EXPECT_FALSE(g_missed) << "a click in the window reached nothing";
            EXPECT_TRUE(g_steps.empty()) << g_steps.size() << " clicks never made";
            g_steps.clear();
            EXPECT_TRUE(c.effect()) << "the clicks did nothing";
            ++run;
        }
        return run;
    }
    // The company book's link: each tab and its pages turned by their buttons until the link is there.
    std::function<void()> bookLink(uint32_t link) {
        return [this, link] {
            screen(kCompanyDetailScreen);
            auto shown = [link] {
                const Control* c = findControlInAnyWindow(link);
                return c && c->isShown();
            };
            for (int32_t tab = 0; tab < kBookTabs && !shown(); ++tab) {
                press(kBookFirstTab + uint32_t(tab));
                for (int page = 0; page < 6 && !shown(); ++page) {
                    const int32_t before = g_companyBook.page;
                    if (!press(kBookNextPages) || g_companyBook.page == before) break;
                }
            }
            ASSERT_TRUE(shown()) << "no page of the book shows link " << link;
            EXPECT_TRUE(press(link));
        };
    }
    static int32_t liveTrains() {
        int32_t n = 0;
        for (uint32_t id = 1; id < g_trainTable->capacity; ++id)
            n += isLiveRecord(g_trainTable, id) && getTrain(id)->owner == g_currentCompanyId ? 1 : 0;
        return n;
    }
    static int32_t firstListTrain() {
        const auto* l = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(kTrainRows));
        return l && l->rowCount() > 0 ? l->rowData(l->topRow) : 0;
    }
    static uint32_t leadCarType(int32_t trainId) {
        const Train* t = liveTrainById(trainId);
        return t && isLiveRecord(g_trainUnitTable, t->firstUnit) ? getTrainCar(t->firstUnit)->carType : ~0u;
    }
    static Company* own() { return getCompany(uint32_t(g_currentCompanyId)); }
};

// The hint and the tip of the day, each met where a player meets it: the first hint on the set-up
// screen once it has stood idle, the tip as the first game opens. The hint's check box turns hints
// off; the tip's NEXT shows the next tip, its check box turns tips off, OK closes it.
class TipBoxesControlCensus : public ControlCensusBase {
  protected:
    static bool stepsTaken(int32_t passes) {
        for (int32_t i = 0; i < passes && !boxes_census::g_steps.empty(); ++i) {
            plat::advanceFakeTime(100);
            pass(1);
        }
        pass(3);
        return boxes_census::g_steps.empty() && !boxes_census::g_missed;
    }
};

} // namespace census
