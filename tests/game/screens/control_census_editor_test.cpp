// The map editor's controls pressed with the pointer as a player presses them: the editor's toolbar and
// date, the scenario settings' pages, the event editor opened from its events page, the city settings
// opened by a click on a city, and the territory settings' body. Each case clicks inside the windows' own
// loops, one step at a time, looks at what the click changed while the window is still open, and leaves
// the windows by their buttons.
#include "game/screens/control_census.h"

#include "app/game_files.h"
#include "economy/economy_records.h"
#include "editor/undo_redo.h"
#include "mapview/map_camera.h"
#include "mapview/tool_clicks.h"
#include "railway/railway_records.h"
#include "screens/main_screen.h"
#include "ui/check_box.h"
#include "ui/map_section_hooks.h"
#include "ui/text_control.h"
#include "world/event_records.h"

#include <cctype>
#include <cmath>
#include <cstring>

using namespace census;
using namespace editor_census;

namespace {

// The year box's text rubbed out and a year typed in its place.
std::function<void()> yearTyped(const std::string& year) {
    return [year] {
        for (int i = 0; i < 4; ++i)
            pressKey(plat::VK_BACK);
        typeLine(year);
    };
}

ScenarioBlock& scenario() {
    return *scenarioSettings().editedBlock;
}
EventRecord& edited() {
    return *eventEditor().event;
}
int32_t eventCount() {
    int32_t n = 0;
    for (uint32_t id = g_eventTable ? g_eventTable->firstId() : 0; id; id = g_eventTable->nextId(id))
        ++n;
    return n;
}
Player* shownPlayer() {
    const uint32_t id = scenarioSettings().selectedPlayer;
    return id && isLiveRecord(g_playerTable, id) ? getPlayer(id) : nullptr;
}
bool lit(uint32_t id) {
    const Control* c = findControlInAnyWindow(id);
    return c && (c->state & kStateHighlighted);
}

// The scenario settings' page list row of a page (page 1 is never listed).
std::function<bool()> page(int32_t p) {
    return rowStep(kSettingsPageList, p);
}
const Steps kEventsPage = {rowStep(kSettingsPageList, 2)};

// A byte of the scenario block the click should change.
using Value = std::function<int32_t()>;
Value blockByte(size_t offset) {
    return [offset] { return int32_t(reinterpret_cast<const uint8_t*>(&scenario())[offset]); };
}
Value stateByte(const uint8_t* byte) {
    return [byte] { return int32_t(*byte); };
}

// The slider of the effects list's first row.
std::function<bool()> effectSlider() {
    return [] {
        for (uint32_t id = kEvEffectSliderBase; id < uint32_t(kEvEffectSliderBase) + 350; ++id)
            if (const Control* c = g_topWindow ? g_topWindow->findControl(id) : nullptr; c && c->isShown())
                return nudged(id)();
        return false;
    };
}

Territory& territory() {
    return *territorySettings().territory;
}

class EditorWindowsCensus : public EditorControlCensus {
  protected:
    // The settings opened from the toolbar: the steps taken, then the probe, then OK.
    Case settings(const char* where, Steps steps, std::function<bool()> seen, uint32_t close = kSettingsOk) {
        steps.push_back(probe(seen));
        steps.push_back(clickStep(close));
        if (close != kSettingsOk && close != kSettingsCancel) steps.push_back(clickStep(kSettingsOk));
        return {where, kScenarioButton, inSettings(steps, [] { g_probed = false; }),
                closedAnd([] { return g_probed; })};
    }
    // The group's cases run and counted.
    void finish(const char* group, const std::vector<Case>& cases) {
        const int pressed = run(cases);
        std::printf("control census (%s): %d controls pressed\n", group, pressed);
        EXPECT_EQ(pressed,
                  int(std::count_if(cases.begin(), cases.end(), [](const Case& c) { return !c.exempt; })));
    }
    // A page's control clicked: the value it stands for changed.
    Case changes(const char* where, int32_t p, uint32_t id, Value value, Steps before = {}) {
        return settings(where, Steps{page(p)} + before + Steps{remember(value), clickStep(id)},
                        [value] { return value() != g_before; });
    }
    // A slider nudged by its arrow.
    Case slides(const char* where, int32_t p, uint32_t id, Value value) {
        return settings(where, {page(p), remember(value), nudged(id)},
                        [value] { return value() != g_before; });
    }
    // A radio box clicked after another of its group: the value it stands for set.
    Case chooses(const char* where, int32_t p, uint32_t id, uint32_t other, Value value, int32_t wanted) {
        return settings(where, {page(p), clickStep(other), clickStep(id)},
                        [value, wanted] { return value() == wanted; });
    }
    // A new event's editor opened from the events page: the steps taken in it, the probe, then its OK.
    Case event(const char* where, Steps steps, std::function<bool()> seen) {
        steps.push_back(probe(seen));
        steps.push_back(clickStep(kEvOk));
        steps.push_back(probe([] { return g_probed && !eventEditor().window; }));
        return settings(where, kEventsPage + Steps{clickStep(kNewEventButton)} + steps,
                        [] { return g_probed; });
    }
};

TEST_F(EditorWindowsCensus, TheToolbarTheDateAndTheFirstPages) {
    auto tool = [] { return g_mapTool.currentTool; };
    auto toolTaken = [&](uint32_t button) { return [=] { return tool() != ToolSelect && lit(button); }; };
    std::vector<Case> cases = {
        // The editor's toolbar: each tool group's button takes its group's tool.
        {"toolbar", kHeightsButton, nullptr, toolTaken(kHeightsButton)},
        {"toolbar", kPaintButton, nullptr, toolTaken(kPaintButton)},
        {"toolbar", kFillButton, nullptr, toolTaken(kFillButton)},
        {"toolbar", kTreesButton, nullptr, toolTaken(kTreesButton)},
        {"toolbar", kBuildingButton, nullptr, [&] { return tool() == ToolRiver; }},
        {"toolbar", kTerritoryButton, nullptr, [&] { return tool() == ToolTerritory; }},
        // A tool taken left an undo point: the button undoes to it, then (as redo) takes the undo back.
        {"toolbar: undo", kUndoButton, nullptr,
         [] { return !g_undoRedo.undoAvailable && g_undoRedo.redoAvailable; }},
        {"toolbar: redo", kUndoButton, nullptr, [] { return !g_undoRedo.redoAvailable; }},
        // The date asks for a year; one out of range leaves the date.
        // The box's field takes keys in a loop of its own from its opening: the year is typed at once.
        {"date", kDateDisplay, nullptr, [] { return g_gameState.date.year == 1905; }, nullptr,
         yearTyped("1905")},
        {"date: out of range", kDateDisplay, nullptr, [] { return g_gameState.date.year == 1905; }, nullptr,
         yearTyped("1799")},

        // The general page's text and years.
        settings("general: description", {typedInto(33506, "12")},
                 [] { return std::string(scenario().description).ends_with("12"); }),
        settings("general: start year", {retyped(33509, "1850")},
                 [] { return scenario().startYear == 1850; }),
        settings("general: earliest year", {retyped(33509, "1850"), retyped(33512, "1840")},
                 [] { return scenario().earliestYear == 1840; }),
        settings("general: latest year", {retyped(33509, "1850"), retyped(33515, "1990")},
                 [] { return scenario().latestYear == 1990; }),
        // The events page: a new event kept by its editor's OK, one edited and left, one deleted.
        settings("events: new",
                 kEventsPage + Steps{remember(eventCount), clickStep(kNewEventButton), clickStep(kEvOk)},
                 [] { return eventCount() == g_before + 1; }),
        settings(
            "events: edit",
            kEventsPage + Steps{clickStep(33550), probe([] { return !!eventEditor().window; })},
            [] { return g_probed; }, kEvCancel),
        settings(
            "events: list",
            kEventsPage + Steps{nthRowStep(33544, 0, true), probe([] { return !!eventEditor().window; })},
            [] { return g_probed; }, kEvCancel),
        settings("events: delete", kEventsPage + Steps{remember(eventCount), clickStep(33551)},
                 [] { return eventCount() == g_before - 1; }),
    };
    finish("map editor: toolbar, date, general and events pages", cases);
}

// A description of its full 300 characters, typed over the old one, wraps over the field's lines: every
// character stays in the field, in the scenario and in a saved map's header.
TEST_F(EditorWindowsCensus, TheDescriptionTakesItsWholeLength) {
    std::string words;
    for (int i = 0; words.size() < 300; ++i)
        words += "line " + std::to_string(i) + " of the scenario ";
    words.resize(300);
    const Steps steps = {[] {
                             if (!clickIn(g_topWindow, 33506)) return false;
                             for (int i = 0; i < 310; ++i)
                                 pressKey(plat::VK_BACK);
                             pressKey(plat::VK_RETURN);
                             return true;
                         },
                         // A letter's key types it small, as the name's test finds.
                         typedInto(33506, [&] {
                             std::string keys = words;
                             for (char& c : keys)
                                 c = char(std::toupper(static_cast<unsigned char>(c)));
                             return keys;
                         }())};
    auto field = [] {
        Window* w = scenarioSettings().settingsWindow;
        return w ? dynamic_cast<TextControl*>(w->findControl(33506)) : nullptr;
    };
    EXPECT_EQ(run({settings("general: the whole description", steps,
                            [&] {
                                EXPECT_EQ(field() ? field()->text : "", words);
                                return field() && field()->text == words;
                            })}),
              1);
    EXPECT_EQ(std::string(g_scenario.description, strnlen(g_scenario.description, 301)), words);
    ASSERT_TRUE(saveMap("Described"));
    const auto file = plat::readWholeFile("maps\\Described.MP2");
    ASSERT_TRUE(file && file->size() > 902);
    EXPECT_EQ(std::string(file->begin() + 602, file->begin() + 902), words);
    EXPECT_EQ((*file)[902], 0);
}

TEST_F(EditorWindowsCensus, TheScenarioPages) {
    std::vector<Case> cases;
    auto slot = [](int32_t r) -> CargoSettingSlot& { return scenario().cargoSlots[r]; };
    auto player = [](std::function<int32_t(const Player&)> f) -> Value {
        return [f] { return shownPlayer() ? f(*shownPlayer()) : -1; };
    };
    const Steps second = {page(3),
                          clickStep(33553)}; // a player added and shown: the first may not be a computer
    std::vector<Case> pages = {
        // The players' page.
        settings("players: add", {page(3), remember(getPlayerCount), clickStep(33553)},
                 [] { return getPlayerCount() == g_before + 1; }),
        settings("players: remove", second + Steps{remember(getPlayerCount), clickStep(33554)},
                 [] { return getPlayerCount() == g_before - 1; }),
        settings(
            "players: list", second + Steps{nthRowStep(33552, 0)},
            [] { return getRosterPlayer(0) && scenarioSettings().selectedPlayer == getRosterPlayer(0)->id; }),
        changes("players: previous profile", 3, 33557, player([](const Player& p) { return p.profile; })),
        changes("players: next profile", 3, 33558, player([](const Player& p) { return p.profile; })),
        settings("players: computer", second + Steps{clickStep(33560)},
                 [] { return shownPlayer() && !shownPlayer()->human; }),
        settings("players: human", second + Steps{clickStep(33560), clickStep(33559)},
                 [] { return shownPlayer() && shownPlayer()->human; }),
        settings(
            "players: seat B", second + Steps{clickStep(33562)},
            [] { return shownPlayer() && shownPlayer()->editorFlags[2] && !shownPlayer()->editorFlags[1]; }),
        settings(
            "players: seat A", second + Steps{clickStep(33563)},
            [] { return shownPlayer() && shownPlayer()->editorFlags[1] && !shownPlayer()->editorFlags[2]; }),
        settings(
            "players: seats both", second + Steps{clickStep(33563), clickStep(33564)},
            [] { return shownPlayer() && shownPlayer()->editorFlags[1] && shownPlayer()->editorFlags[2]; }),
        changes("players: optional", 3, 33566, player([](const Player& p) { return p.editorFlags[0]; })),
        settings("players: cash", {page(3), retyped(33577, "4321")},
                 [] { return shownPlayer() && int64_t(shownPlayer()->cash) == 4321; }),
        // The price level's two sliders.
        slides("prices: base", 6, 33535, [] { return int32_t(scenario().pricePercent); }),
        slides("prices: growth", 6, 33538, [] { return int32_t(std::lround(scenario().inflation * 1000)); }),
        // The industry kinds: a row chosen, then its switch.
        settings("kinds: list", {page(8), rowStep(33523, 3)},
                 [] { return scenarioSettings().selectedIndustryKind == 3; }),
        changes("kinds: enabled", 8, 33529,
                [] { return int32_t(scenario().regions[scenarioSettings().selectedIndustryKind].disabled); }),
        // The day count of the switches' page.
        settings("switches: day count", {page(10), retyped(33697, "45")},
                 [] { return scenario().dayCount == 45; }),
        // The rewards: the bandit level, a reward's name and year.
        slides("rewards: target", 12, 33740, [] { return g_gameState.banditTarget; }),
    };
    // The check box rows of pages 4, 5, 7 and 9, the first and last of each.
    for (auto [p, first, rows] :
         {std::tuple{4, 35401, 40}, {5, 35300, 40}, {7, 35200, int(kEngineTypes)}, {9, 35100, 28}}) {
        for (int32_t r : {0, rows - 1}) {
            const Value value = p == 4   ? Value([r] { return int32_t(scenario().profileAllowed[r + 1]); })
                                : p == 5 ? stateByte(&g_gameState.managerWithheld[r])
                                : p == 7 ? stateByte(&g_gameState.engineEnabled[r])
                                         : stateByte(&g_gameState.rules[r]);
            pages.push_back(changes("row list", p, uint32_t(first + r), value));
        }
    }
    // The presets of pages 4 and 7.
    for (int32_t i = 0; i < 3; ++i) {
        pages.push_back(settings("profile group", {page(4), clickStep(uint32_t(33593 + i))}, [i] {
            for (int32_t p = 1; p < kChairmanProfileRows; ++p)
                if (scenario().profileAllowed[p] != (kChairmanProfiles[p].group == i ? 1 : 0)) return false;
            return true;
        }));
        pages.push_back(settings("engine preset", {page(7), clickStep(uint32_t(33584 + i))}, [i] {
            for (int32_t e = 0; e < kEngineTypes; ++e)
                if (g_gameState.engineEnabled[e] != (kEngineTypeRows[size_t(e)].regionFlags[i] ? 1 : 0))
                    return false;
            return true;
        }));
    }
    // The switches.
    for (auto [id, offset] : {std::pair{33597, offsetof(ScenarioBlock, noHistory)},
                              {33598, offsetof(ScenarioBlock, hideTrainAges)},
                              {33599, offsetof(ScenarioBlock, byte34560)},
                              {33525, offsetof(ScenarioBlock, computerOpponentsOff)},
                              {33691, offsetof(ScenarioBlock, noExpiry)},
                              {33692, offsetof(ScenarioBlock, demandRule)},
                              {33693, offsetof(ScenarioBlock, trackRule)},
                              {33694, offsetof(ScenarioBlock, hideRevenueEstimates)},
                              {33695, offsetof(ScenarioBlock, specialCargo)},
                              {33699, offsetof(ScenarioBlock, cargoSet)}})
        pages.push_back(changes("switch", 10, uint32_t(id), blockByte(offset)));
    // The cargo settings: each slot's two modes, its first cargo and factor in mode 1, its second cargo
    // in mode 0; a cargo is chosen by a second click on its row, as every list's row is.
    for (int32_t r = 0; r < 4; ++r) {
        const uint32_t one = uint32_t(33605 + r), zero = uint32_t(33617 + r);
        pages.push_back(settings("cargo: mode one", {page(11), clickStep(zero), clickStep(one)},
                                 [=] { return slot(r).mode == 1; }));
        pages.push_back(settings("cargo: mode zero", {page(11), clickStep(one), clickStep(zero)},
                                 [=] { return slot(r).mode == 0 && slot(r).secondCargo != kNoCargoChoice; }));
        pages.push_back(settings("cargo: first cargo",
                                 {page(11), clickStep(one), nthRowStep(uint32_t(33650 + r), 2, true)},
                                 [=] { return slot(r).firstCargo != kNoCargoChoice; }));
        pages.push_back(settings("cargo: factor",
                                 {page(11), clickStep(one), nthRowStep(uint32_t(33650 + r), 2, true),
                                  retyped(uint32_t(33629 + r), "3")},
                                 [=] { return slot(r).factor == 3.0f; }));
        pages.push_back(settings(
            "cargo: second cargo",
            {page(11), clickStep(zero), remember([=] { return int32_t(slot(r).secondCargo); }),
             nthRowStep(uint32_t(33670 + r), 1, true)},
            [=] { return slot(r).secondCargo != g_before && slot(r).secondCargo != kNoCargoChoice; }));
    }
    for (int32_t i = 0; i < 4; ++i) {
        pages.push_back(settings("rewards: name", {page(12), retyped(uint32_t(33720 + i), "12")}, [i] {
            return std::string(g_gameState.rewards[i].name) == "12" && (g_gameState.rewards[i].flags & 2);
        }));
        pages.push_back(settings("rewards: year", {page(12), retyped(uint32_t(33730 + i), "1901")},
                                 [i] { return g_gameState.rewards[i].firstYear == 1901; }));
    }
    // The three-way choices of pages 13 and 14.
    for (int32_t c = 0; c < 3; ++c) {
        const int32_t o = (c + 1) % 3;
        for (int32_t row = 0; row < 3; ++row)
            pages.push_back(
                chooses("choices", 13, uint32_t(33752 + 10 * row + c), uint32_t(33752 + 10 * row + o),
                        blockByte(offsetof(ScenarioBlock, computerExpansionSetting) + size_t(row)), c));
        pages.push_back(chooses("choices: factor", 13, uint32_t(33782 + c), uint32_t(33782 + o),
                                blockByte(offsetof(ScenarioBlock, factorSetting)), c));
        pages.push_back(chooses("track price", 14, uint32_t(33788 + c), uint32_t(33788 + o),
                                blockByte(offsetof(ScenarioBlock, trackPriceChoice)), 2 - c));
        pages.push_back(chooses("last choice", 14, uint32_t(33793 + c), uint32_t(33793 + o),
                                blockByte(offsetof(ScenarioBlock, choice35190)), c));
    }
    cases.insert(cases.end(), pages.begin(), pages.end());
    finish("map editor: scenario pages", cases);
}

TEST_F(EditorWindowsCensus, TheEventEditor) {
    std::vector<Case> cases;
    // The event editor, opened by NEW on the events page: each page's controls, the new event kept by OK.
    auto evPage = [](int32_t p) { return rowStep(kEvPageList, p); };
    auto field = [](auto member) { return [member] { return int32_t(edited().*member); }; };
    std::vector<Case> events = {
        event("event: page list", {evPage(1)}, [] { return eventEditor().page == 1; }),
        event("event: condition", {typedInto(kEvCondition, "0")},
              [] { return eventEditor().texts->condition == "Random1To10000 < 10000"; }),
        event("event: option", {remember(field(&EventRecord::firesOnce)), clickStep(kEvOption)},
              [] { return int32_t(edited().firesOnce) != g_before; }),
        event("event: company scope", {clickStep(kEvCompanyScope)},
              [] { return edited().oncePerCompany == 1; }),
        event("event: player scope", {clickStep(kEvPlayerScope)}, [] { return edited().oncePerPlayer == 1; }),
        event("event: territory scope", {clickStep(kEvTerritoryScope)},
              [] { return edited().oncePerTerritory == 1; }),
        event("event: territory count", {clickStep(kEvTerritoryScope), typedInto(kEvTerritoryCount, "3")},
              [] { return edited().territoryFilter == 3; }),
        event("event: computer companies",
              {clickStep(kEvCompanyScope), remember(field(&EventRecord::includeComputerCompanies)),
               clickStep(kEvCompanyOptionA)},
              [] { return int32_t(edited().includeComputerCompanies) != g_before; }),
        event("event: human companies",
              {clickStep(kEvCompanyScope), remember(field(&EventRecord::includeHumanCompanies)),
               clickStep(kEvCompanyOptionB)},
              [] { return int32_t(edited().includeHumanCompanies) != g_before; }),
        event("event: players A",
              {clickStep(kEvPlayerScope), remember(field(&EventRecord::includePlayersFlag0)),
               clickStep(kEvPlayerOptionA)},
              [] { return int32_t(edited().includePlayersFlag0) != g_before; }),
        event("event: players B",
              {clickStep(kEvPlayerScope), remember(field(&EventRecord::includePlayersFlag1)),
               clickStep(kEvPlayerOptionB)},
              [] { return int32_t(edited().includePlayersFlag1) != g_before; }),
        event("event: local company", {clickStep(kEvCompanyScope), clickStep(kEvCompanySwitch)},
              [] { return edited().onlyLocalCompany == 1; }),
        event("event: local player", {clickStep(kEvPlayerScope), clickStep(kEvPlayerSwitch)},
              [] { return edited().onlyLocalPlayer == 1; }),
        // The message page: its three modes and each mode's fields.
        event("event: message mode 1", {evPage(1), clickStep(kEvModeFirst + 1)},
              [] { return edited().messageMode == 1; }),
        event("event: message mode 2", {evPage(1), clickStep(kEvModeFirst + 2)},
              [] { return edited().messageMode == 2; }),
        event("event: message mode 0", {evPage(1), clickStep(kEvModeFirst + 1), clickStep(kEvModeFirst)},
              [] { return edited().messageMode == 0; }),
        event("event: message", {evPage(1), clickStep(kEvModeFirst), typedInto(kEvModeZeroMessage, "12")},
              [] { return eventEditor().texts->messages[0] == "12"; }),
        event("event: newspaper first",
              {evPage(1), clickStep(kEvModeFirst + 1), typedInto(kEvModeOneFirst, "12")},
              [] { return eventEditor().texts->messages[0] == "12"; }),
        event("event: newspaper second",
              {evPage(1), clickStep(kEvModeFirst + 1), typedInto(kEvModeOneSecond, "34")},
              [] { return eventEditor().texts->messages[1] == "34"; }),
        event("event: choice first",
              {evPage(1), clickStep(kEvModeFirst + 2), typedInto(kEvModeTwoFirst, "12")},
              [] { return eventEditor().texts->messages[0] == "12"; }),
        event("event: choice second",
              {evPage(1), clickStep(kEvModeFirst + 2), typedInto(kEvModeTwoSecond, "34")},
              [] { return eventEditor().texts->messages[1] == "34"; }),
        event("event: choice third",
              {evPage(1), clickStep(kEvModeFirst + 2), typedInto(kEvModeTwoThird, "56")},
              [] { return eventEditor().texts->messages[2] == "56"; }),
        // The effects page: the duration, an effect's slider, the clear button.
        event("event: permanent", {evPage(3), clickStep(kEvPermanentOn)},
              [] { return edited().permanentEffects == 1; }),
        event("event: for a while", {evPage(3), clickStep(kEvPermanentOn), clickStep(kEvPermanentOff)},
              [] { return edited().permanentEffects == 0; }),
        event("event: years", {evPage(3), clickStep(kEvPermanentOff), retyped(kEvYears, "2")},
              [] { return edited().temporaryMonths / 12 == 2; }),
        event("event: months",
              {evPage(3), clickStep(kEvPermanentOff), retyped(kEvYears, "0"), retyped(kEvMonths, "5")},
              [] { return edited().temporaryMonths == 5; }),
        event("event: effect slider", {evPage(3), effectSlider()},
              [] {
                  return std::any_of(std::begin(edited().effects1), std::end(edited().effects1),
                                     [](int8_t v) { return v != 0; });
              }),
        event("event: clear effects", {evPage(3), effectSlider(), clickStep(kEvClearEffects)},
              [] {
                  return std::all_of(std::begin(edited().effects1), std::end(edited().effects1),
                                     [](int8_t v) { return v == 0; });
              }),
        // The last page's text.
        event("event: list name", {evPage(6), typedInto(kEvMessageFour, "78")},
              [] { return eventEditor().texts->messages[3] == "78"; }),
        // OK keeps the new event; Cancel leaves the table as it was.
        settings("event: OK",
                 kEventsPage + Steps{remember(eventCount), clickStep(kNewEventButton), clickStep(kEvOk)},
                 [] { return eventCount() == g_before + 1; }),
        settings("event: cancel",
                 kEventsPage + Steps{remember(eventCount), clickStep(kNewEventButton), clickStep(kEvCancel)},
                 [] { return eventCount() == g_before && !eventEditor().window; }),
    };
    // The trigger kinds, each after another.
    for (int32_t k = 0; k < kEvTriggerKinds; ++k)
        events.push_back(event("event: trigger",
                               {evPage(2), clickStep(uint32_t(kEvTriggerFirst + (k + 1) % kEvTriggerKinds)),
                                clickStep(uint32_t(kEvTriggerFirst + k))},
                               [k] { return edited().trigger == uint32_t(k); }));
    // The game types, shown outside a campaign.
    for (int32_t t = 0; t < 3; ++t)
        events.push_back(event(
            "event: game type",
            {clickStep(uint32_t(kEvGameTypeFirst + (t + 1) % 3)), clickStep(uint32_t(kEvGameTypeFirst + t))},
            [t] { return edited().gameType == t; }));
    cases.insert(cases.end(), events.begin(), events.end());
    finish("map editor: event editor", cases);
}

// A press on an event editor box's square shows the box's new state on the screen before anything
// else happens (no mouse move, no other event): the square's pixels differ from those before the press.
TEST_F(EditorWindowsCensus, AnEventEditorBoxShowsItsNewStateAtOnce) {
    static std::string drawn;
    static std::vector<uint32_t> lagging;
    drawn.clear();
    lagging.clear();
    const auto square = [](uint32_t id) {
        std::string pixels;
        if (auto* box = dynamic_cast<CheckBoxControl*>(g_topWindow ? g_topWindow->findControl(id) : nullptr))
            for (int32_t y = 0; y < box->height(); ++y)
                for (int32_t x = 0; x < box->width(); ++x)
                    pixels += std::to_string(backBufferPixel(box->screenX() + box->boxOffsetX + x,
                                                             box->screenY() + box->boxOffsetY + y)) +
                              ",";
        return pixels;
    };
    Steps steps;
    for (uint32_t id :
         std::initializer_list<uint32_t>{kEvCompanyScope, kEvCompanyOptionA, kEvCompanySwitch, kEvPlayerScope,
                                         kEvTerritoryScope, kEvTerritoryScope, kEvOption}) {
        steps.push_back([id, square] {
            drawn = square(id);
            return !drawn.empty();
        });
        // The square itself, a little in from its corner as a player aims.
        steps.push_back([id] {
            const auto* box = dynamic_cast<CheckBoxControl*>(g_topWindow->findControl(id));
            if (!box || !box->isShown()) return false;
            postClick(box->screenX() + box->boxOffsetX + 6, box->screenY() + box->boxOffsetY + 6);
            g_clicked.insert(id);
            return true;
        });
        steps.push_back([id, square] {
            if (square(id) == drawn) lagging.push_back(id);
            return true;
        });
    }
    const Case pressed = event("event: boxes", steps, [] { return lagging.empty(); });
    EXPECT_EQ(run({pressed}), 1);
    EXPECT_EQ(lagging, std::vector<uint32_t>{}) << "boxes whose new state the screen did not show";
}

// The territory box's switches (its fields, the city settings and a child territory are the city
// census's).
TEST_F(EditorWindowsCensus, TheTerritorySwitches) {
    std::vector<Case> cases;
    // The territory settings' body.
    std::vector<Case> territories = {
        territoryCase("territory: own labels",
                      {remember([] { return int32_t(territory().sellsRightsSingly); }), clickStep(4408)},
                      [] { return territory().sellsRightsSingly != g_before; }),
        territoryCase("territory: access",
                      {remember([] { return int32_t(territory().access[0]); }), clickStep(4404)},
                      [] { return territory().access[0] != g_before; }),
        territoryCase("territory: setting",
                      {remember([] { return int32_t(territory().settingFlags[0]); }), clickStep(4424)},
                      [] { return territory().settingFlags[0] != g_before; }),
    };
    cases.insert(cases.end(), territories.begin(), territories.end());
    // The developer menu's items are commands of the main window's menu bar: no window lays them out.
    cases.push_back(
        {"developer menu", 42000, nullptr, nullptr,
         "a menu-bar command (42000-44405), chosen from the platform's menu, not a control of a window"});
    finish("map editor: territory switches", cases);
}

// A building's pop-up in the map editor: with the scenario's quota switch on, it offers the building's
// allowance, the switch of its top bit and the number of its low seven bits.
class BuildingPopupCensus : public EditorWindowsCensus {
  protected:
    static inline uint32_t s_building = 0;
    static Building& building() { return *getBuilding(s_building); }
    // The quota switch of the settings' switches page ticked by a click, where it is not already, and
    // the settings kept by OK.
    void quotaSwitchOn() {
        inSettings({page(10),
                    [] {
                        const auto* box = dynamic_cast<const CheckBoxControl*>(
                            editor_census::settings() ? editor_census::settings()->findControl(33691)
                                                      : nullptr);
                        return box && (box->ticked || clickIn(g_topWindow, 33691));
                    },
                    clickStep(kSettingsOk)})();
        ASSERT_TRUE(press(kScenarioButton));
        ASSERT_FALSE(g_missed);
        ASSERT_EQ(editor_census::settings(), nullptr);
        ASSERT_NE(g_scenario.noExpiry, 0);
    }
    // The select tool taken and a building other than a station scrolled to the map section's middle,
    // where the census presses the section.
    void buildingInView() {
        ASSERT_NO_FATAL_FAILURE(takeSelectTool());
        for (uint32_t id = g_buildingTable->firstId(); id; id = g_buildingTable->nextId(id)) {
            const Building* b = getBuilding(id);
            if (b->deleted || b->kind == 0) continue;
            if (pickedAtMiddle({kPickBuilding, id}, b->anchorX, b->anchorY)) {
                s_building = id;
                pass();
                return;
            }
        }
        FAIL() << "no building the select tool picks";
    }
    // The pop-up opened by the select tool's click on the building: the steps, the probe, then OK.
    Case popupCase(const char* where, Steps steps, std::function<bool()> seen) {
        steps.push_back(probe(seen));
        steps.push_back(clickStep(kBoxSingleButton));
        return {where, kMainMapSection,
                [this, steps] {
                    ASSERT_NO_FATAL_FAILURE(quotaSwitchOn());
                    ASSERT_NO_FATAL_FAILURE(buildingInView());
                    g_probed = false;
                    inSettings(steps)();
                },
                [] { return g_probed && !g_missed && !openMessageBox(); }};
    }
};

TEST_F(BuildingPopupCensus, TheAllowanceControls) {
    const std::vector<Case> cases = {
        popupCase("building pop-up: allowance switch",
                  {remember([] { return int32_t(building().allowance & 0x80); }), clickStep(135)},
                  [] { return int32_t(building().allowance & 0x80) != g_before; }),
        popupCase("building pop-up: allowance", {retyped(136, "42")},
                  [] { return (building().allowance & 0x7f) == 42; }),
    };
    finish("map editor: building pop-up", cases);
}

} // namespace
