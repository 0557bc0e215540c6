// The event editor on the program's own path: KITBENCH started from the set-up screen, map-editor mode
// turned on from the menu, the scenario settings window open, and an event made as its New button
// makes one. Events go to the editor's handler as the modal loop would hand them on.
#include "app/layout_catalog.h"
#include "economy/economy_records.h"
#include "economy/event_effects.h"
#include "editor/effect_names.h"
#include "editor/event_editor.h"
#include "editor/event_window_ids.h"
#include "editor/scenario_settings.h"
#include "engine/bitmap.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/input_queue.h"
#include "engine/language.h"
#include "game/screens/main_screen_fixture.h"
#include "mapview/editor_frame.h"
#include "sim/calendar.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/control_commands.h"
#include "ui/list_box.h"
#include "ui/scroll_bar.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/event_records.h"
#include "world/message_windows.h"

#include <cstring>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_boxes;

class EventEditorTest : public MainScreenTest {
  protected:
    MessageWindowHooks savedBoxes{};
    EventRecord record{};
    EventTexts texts;

    void SetUp() override {
        MainScreenTest::SetUp();
        openKitMap();
        ASSERT_TRUE(toggleMapEditorFromMenu());
        savedBoxes = g_messageWindowHooks;
        g_boxes.clear();
        g_messageWindowHooks.showMessageBox = [](const char* text, uint32_t) { g_boxes.push_back(text); };
        ASSERT_TRUE(beginScenarioSettings(&g_scenario));
        EventRecord::init(&record, &texts);
        std::string message;
        ASSERT_TRUE(EventRecord::compile(&record, &texts, "Random1To10000 < 1000", message)) << message;
        ASSERT_TRUE(beginEventEditor(&record, &texts));
    }
    void TearDown() override {
        if (eventEditor().window) endEventEditor();
        if (scenarioSettings().settingsWindow) endScenarioSettings();
        EventRecord::destroy(&record, &texts);
        g_messageWindowHooks = savedBoxes;
        MainScreenTest::TearDown();
    }

    static Window* w() { return eventEditor().window; }
    // The modal loop's result when the handler ended it, else 0.
    static uint32_t send(uint32_t type, uint32_t id, uintptr_t p2 = 0) {
        UiEvent ev{};
        ev.type = type;
        ev.p1 = id;
        ev.p2 = p2;
        handleEventEditorControl(&ev);
        return ev.type == EV_END_MODAL ? uint32_t(ev.p1) : 0;
    }
    static uint32_t press(uint32_t id) { return send(EV_CONTROL_RELEASED, id); }
    static void activate(uint32_t id) { send(EV_CONTROL_ACTIVATED, id); }
    static void click(uint32_t id) {
        auto* box = dynamic_cast<CheckBoxControl*>(w()->findControl(id));
        ASSERT_NE(box, nullptr) << id;
        if (box->radioGroup && box->ticked) return;
        box->ticked ^= 1;
        if (box->ticked && box->radioGroup) w()->sendEvent(CMD_UNTICK_GROUP, id, box->radioGroup, 0);
        send(EV_CONTROL_ACTIVATED, id, box->ticked);
    }
    static bool ticked(uint32_t id) {
        auto* box = dynamic_cast<CheckBoxControl*>(w()->findControl(id));
        return box && box->ticked;
    }
    static void typeInto(uint32_t id, const std::string& text) {
        auto* field = dynamic_cast<TextControl*>(w()->findControl(id));
        ASSERT_NE(field, nullptr) << id;
        field->text = text;
        send(EV_CONTROL_ACTIVATED, id);
    }
    static std::string textOf(uint32_t id) {
        const Control* c = w()->findControl(id);
        if (auto* t = dynamic_cast<const TextControl*>(c)) return t->text;
        if (auto* b = dynamic_cast<const CheckBoxControl*>(c)) return b->label.value_or("");
        return "<none>";
    }
    static bool shown(uint32_t id) {
        const Control* c = w()->findControl(id);
        return c && (c->state & kStateShown) && (c->enable & kEnableVisible);
    }
    static ListBoxControl* list(uint32_t id) { return dynamic_cast<ListBoxControl*>(w()->findControl(id)); }
    // Selects the page as a click on its row of the list does.
    static void page(int32_t n) {
        ListBoxControl* pages = list(kEvPageList);
        ASSERT_NE(pages, nullptr);
        const int32_t row = pages->findRow(n);
        ASSERT_GE(row, 0) << "page " << n << " is not listed";
        pages->select(row, false);
        ASSERT_EQ(eventEditor().page, n);
    }
    // Moves effect e's slider to show value v, as dragging it does.
    static void slide(int32_t e, int32_t v) {
        auto* bar = dynamic_cast<ScrollBarControl*>(w()->findControl(uint32_t(kEvEffectSliderBase + e)));
        ASSERT_NE(bar, nullptr) << "no row shows effect " << e;
        bar->setPosition(v - kEffectTypes[size_t(e)].lowest, false);
    }
    // Brings effect e's row into view.
    static void showRow(int32_t e) {
        ListBoxControl* effects = list(kEvEffectList);
        ASSERT_NE(effects, nullptr);
        const int32_t row = effects->findRow(e);
        ASSERT_GE(row, 0);
        effects->scrollTo(row, false);
    }
};

TEST(EventEditorPages, FollowTriggerMessageModeAndScopeSwitches) {
    const struct {
        uint32_t trigger, mode;
        uint8_t localCompany, localPlayer;
        std::vector<int32_t> pages;
    } cases[] = {
        {2, 0, 0, 0, {0, 1, 2, 3, 6}}, {2, 1, 0, 0, {0, 1, 2, 3, 6}}, {2, 2, 0, 0, {0, 1, 2, 4, 5, 6}},
        {6, 0, 0, 0, {0, 1, 2, 6}},    {7, 1, 0, 0, {0, 1, 2, 6}},    {7, 2, 0, 0, {0, 1, 2, 4, 5, 6}},
        {0, 0, 1, 0, {0, 1, 2, 6}},    {5, 1, 0, 1, {0, 1, 2, 6}},    {3, 2, 1, 1, {0, 1, 2, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        EventRecord e{};
        e.trigger = c.trigger;
        e.messageMode = c.mode;
        e.onlyLocalCompany = c.localCompany;
        e.onlyLocalPlayer = c.localPlayer;
        EXPECT_EQ(eventEditorPages(e), c.pages) << "trigger " << c.trigger << " mode " << c.mode
                                                << " switches " << int(c.localCompany) << int(c.localPlayer);
    }
}

// The list in the window follows a mode change; the selected row is kept, or row 0 when it is gone.
TEST_F(EventEditorTest, PageListRefillsWhenTheModeChanges) {
    ListBoxControl* pages = list(kEvPageList);
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->rowDataWords, (std::vector<int32_t>{0, 1, 2, 3, 6}));
    EXPECT_EQ(pages->rowTexts[3], getText(1295));
    EXPECT_EQ(eventEditor().currentEffectSet, 0);
    page(1);
    click(kEvModeFirst + 2);
    EXPECT_EQ(uint32_t(record.messageMode), 2u);
    EXPECT_EQ(pages->rowDataWords, (std::vector<int32_t>{0, 1, 2, 4, 5, 6}));
    EXPECT_EQ(eventEditor().page, 1);
    EXPECT_TRUE(shown(kEvModeTwoThird));
    EXPECT_FALSE(shown(kEvModeZeroMessage));
    page(6);
    page(5);
    EXPECT_EQ(eventEditor().currentEffectSet, 1);
    EXPECT_FALSE(shown(kEvCondition));
    // Back to one message: row 4 (page 5) now names page 6.
    page(1);
    click(kEvModeFirst);
    EXPECT_TRUE(shown(kEvModeZeroMessage));
    EXPECT_FALSE(shown(kEvModeTwoFirst));
    page(6);
    EXPECT_EQ(pages->selectedRow, 4);
    click(kEvModeFirst + 1); // not on this page: nothing to click
    EXPECT_EQ(eventEditor().page, 6);
}

TEST_F(EventEditorTest, DurationIsAtLeastOneMonthAndFitsItsField) {
    page(3);
    EXPECT_EQ(uint32_t(record.permanentEffects), 1u);
    EXPECT_FALSE(shown(kEvYears));
    press(kEvPermanentOff);
    EXPECT_EQ(uint32_t(record.permanentEffects), 0u);
    EXPECT_TRUE(shown(kEvYears));
    const struct {
        const char *years, *months;
        uint32_t stored;
        const char *shownYears, *shownMonths;
    } cases[] = {
        {"0", "0", 1, "0", "1"},  {"2", "3", 27, "2", "3"}, {"1", "-30", 1, "0", "1"},
        {"", "14", 14, "1", "2"}, {"x", "5", 5, "0", "5"},  {"999999999", "0", 4294967295u, "357913941", "3"},
    };
    for (const auto& c : cases) {
        auto* years = dynamic_cast<TextControl*>(w()->findControl(kEvYears));
        ASSERT_NE(years, nullptr);
        years->text = c.years;
        typeInto(kEvMonths, c.months);
        EXPECT_EQ(uint32_t(record.temporaryMonths), c.stored) << c.years << "/" << c.months;
        EXPECT_EQ(textOf(kEvYears), c.shownYears);
        EXPECT_EQ(textOf(kEvMonths), c.shownMonths);
    }
    EXPECT_EQ(uint32_t(record.temporaryMonths2), 1u) << "the second set keeps its own";
    press(kEvPermanentOn);
    EXPECT_EQ(uint32_t(record.permanentEffects), 1u);
    EXPECT_FALSE(shown(kEvYears));
}

// With trigger kind 7 the option box edits the text-event flag under its own label; kind 6 hides it.
TEST_F(EventEditorTest, TextTriggerRelabelsTheOption) {
    EXPECT_EQ(textOf(kEvOption), getText(2019));
    page(2);
    press(kEvTriggerFirst + 7);
    EXPECT_EQ(uint32_t(record.trigger), 7u);
    for (int32_t k = 0; k < kEvTriggerKinds; ++k) {
        const auto* b = dynamic_cast<const ButtonControl*>(w()->findControl(uint32_t(kEvTriggerFirst + k)));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->normalImage, k == 7 ? kEvFrameChosen : kEvFrameOther) << k;
    }
    EXPECT_EQ(list(kEvPageList)->rowDataWords, (std::vector<int32_t>{0, 1, 2, 6}));
    page(0);
    EXPECT_EQ(textOf(kEvOption), getText(3351));
    const uint32_t once = record.firesOnce;
    click(kEvOption);
    EXPECT_EQ(uint32_t(record.textEventApplies), 1u);
    EXPECT_EQ(uint32_t(record.firesOnce), once);
    page(2);
    press(kEvTriggerFirst + 6);
    page(0);
    EXPECT_FALSE(shown(kEvOption));
    press(kEvTriggerFirst + 2);
    page(0);
    EXPECT_TRUE(shown(kEvOption));
    EXPECT_EQ(textOf(kEvOption), getText(2019));
    click(kEvOption);
    EXPECT_EQ(uint32_t(record.firesOnce), once ? 0u : 1u);
    EXPECT_EQ(uint32_t(record.textEventApplies), 1u);
}

// A scope the condition's words need stays on; one turned on by hand survives compiling on OK.
TEST_F(EventEditorTest, ForcedScopesCannotBeTurnedOff) {
    typeInto(kEvCondition, "CompanyCash > 5 AND PlayerCash > 5 AND TerritoryId = 1");
    ASSERT_TRUE(g_boxes.empty()) << g_boxes[0];
    EXPECT_TRUE(shown(kEvTerritoryCount));
    EXPECT_TRUE(shown(kEvCompanySwitch));
    const struct {
        uint32_t box;
        int text;
        uint32_t (*scope)(const EventRecord&);
    } cases[] = {
        {kEvCompanyScope, 333, [](const EventRecord& r) { return uint32_t(r.oncePerCompany); }},
        {kEvPlayerScope, 334, [](const EventRecord& r) { return uint32_t(r.oncePerPlayer); }},
        {kEvTerritoryScope, 2379, [](const EventRecord& r) { return uint32_t(r.oncePerTerritory); }}};
    for (const auto& c : cases) {
        g_boxes.clear();
        ASSERT_TRUE(ticked(c.box));
        click(c.box);
        ASSERT_EQ(g_boxes.size(), 1u) << c.box;
        EXPECT_EQ(g_boxes[0], getText(c.text));
        EXPECT_EQ(c.scope(record), 1u);
        EXPECT_TRUE(ticked(c.box));
    }
    // Once the words are gone the scopes may go; a scope turned on by hand stays on through OK.
    typeInto(kEvCondition, "GameYear > 1800");
    g_boxes.clear();
    click(kEvCompanyScope);
    click(kEvTerritoryScope);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(uint32_t(record.oncePerCompany), 0u);
    EXPECT_EQ(uint32_t(record.oncePerTerritory), 0u);
    EXPECT_FALSE(shown(kEvTerritoryCount));
    EXPECT_FALSE(shown(kEvCompanyOptionA));
    EXPECT_EQ(uint32_t(record.oncePerPlayer), 1u);
    EXPECT_EQ(press(kEvOk), 1u);
    EXPECT_EQ(uint32_t(record.oncePerPlayer), 1u);
    EXPECT_EQ(uint32_t(record.usesPlayerWords), 0u);
}

TEST_F(EventEditorTest, ScopeSwitchesHideTheirOptionsAndTheFirstEffectPage) {
    click(kEvCompanyScope);
    EXPECT_TRUE(shown(kEvCompanyOptionA));
    click(kEvCompanySwitch);
    EXPECT_EQ(uint32_t(record.onlyLocalCompany), 1u);
    EXPECT_FALSE(shown(kEvCompanyOptionA));
    EXPECT_FALSE(shown(kEvCompanyOptionB));
    EXPECT_EQ(list(kEvPageList)->rowDataWords, (std::vector<int32_t>{0, 1, 2, 6}));
    EXPECT_EQ(eventEditor().page, 0);
    click(kEvPlayerScope);
    EXPECT_TRUE(shown(kEvPlayerOptionB));
    click(kEvPlayerOptionB);
    EXPECT_EQ(uint32_t(record.includePlayersFlag1), 0u);
    click(kEvGameTypeFirst + 2);
    EXPECT_EQ(uint32_t(record.gameType), 2u);
}

// The count is held to what a world file may hold: one reading it back refuses a record beyond it.
TEST_F(EventEditorTest, TerritoryCountAndTextsStayWithinWhatIsStored) {
    click(kEvTerritoryScope);
    const struct {
        const char* typed;
        int16_t stored;
        const char* shownText;
    } cases[] = {{"3", 3, "3"}, {"40", 3, "3"},         {"abc", 3, "3"},
                 {"0", 0, ""},  {"-70000", -32768, ""}, {"31", 31, "31"}};
    for (const auto& c : cases) {
        typeInto(kEvTerritoryCount, c.typed);
        EXPECT_EQ(int16_t(record.territoryFilter), c.stored) << c.typed;
        EXPECT_EQ(textOf(kEvTerritoryCount), c.shownText) << c.typed;
    }
    page(6);
    typeInto(kEvMessageFour, std::string(6000, 'm'));
    EXPECT_EQ(texts.messages[3].size(), size_t(kMaxEventMessageBytes - 1));
    page(0);
    g_boxes.clear();
    typeInto(kEvCondition, "1 < " + std::string(6000, '2'));
    EXPECT_EQ(texts.condition.size(), size_t(kMaxEventConditionBytes - 1));
}

TEST_F(EventEditorTest, AConditionThatDoesNotCompileKeepsTheEditorOpen) {
    EventRecord other;
    EventTexts otherTexts;
    EventRecord::init(&other, &otherTexts);
    std::string error;
    ASSERT_FALSE(EventRecord::compile(&other, &otherTexts, "Nonsense > 1", error));
    typeInto(kEvCondition, "Nonsense > 1");
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], error);
    g_boxes.clear();
    EXPECT_EQ(press(kEvOk), 0u);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], getText(335));
    // An effect needing a company, with no company scope: reported, and the editor closes.
    typeInto(kEvCondition, "GameYear > 1800");
    page(3);
    slide(5, 3);
    ASSERT_EQ(record.effects1[5], 3);
    g_boxes.clear();
    EXPECT_EQ(press(kEvOk), 1u);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0],
              formatMessage(getText(2204), (std::string(getText(kEffectTypes[5].text)) + " 3").c_str()));
}

// Effect rows: set effects first, then the rest in key order, hidden types left out; a slider stores
// position + lowest, and the count follows.
TEST_F(EventEditorTest, EffectListOrdersSetEffectsFirst) {
    record.effects1[40] = 12;
    record.effects1[5] = -2;
    page(3);
    ListBoxControl* effects = list(kEvEffectList);
    ASSERT_NE(effects, nullptr);
    ASSERT_GE(effects->rowCount(), 3);
    EXPECT_EQ(effects->rowDataWords[0], 5);
    EXPECT_EQ(effects->rowDataWords[1], 40);
    EXPECT_EQ(effects->rowDataWords[2], 1);
    int32_t offered = 0;
    for (const EffectType& t : kEffectTypes)
        offered += t.shown != 0;
    EXPECT_EQ(effects->rowCount(), offered);
    EXPECT_EQ(effects->findRow(0), -1);
    EXPECT_EQ(effects->findRow(320), -1);
    EXPECT_EQ(textOf(kEvEffectCount), formatMessage(getText(93), "2"));
    // Effect 5's row: its name with the suffix, its value, its slider at value - lowest.
    EXPECT_EQ(textOf(kEvEffectNameBase + 5), std::string(effectName(5)) + getText(61));
    auto* bar = dynamic_cast<ScrollBarControl*>(w()->findControl(kEvEffectSliderBase + 5));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->range, 255);
    EXPECT_EQ(bar->position, -2 + 127);
    showRow(50);
    slide(50, 1);
    EXPECT_EQ(record.effects1[50], 1);
    EXPECT_EQ(effects->rowData(effects->selectedRow), 50);
    EXPECT_EQ(textOf(kEvEffectCount), formatMessage(getText(93), "3"));
    // A row out of view has no controls.
    EXPECT_EQ(w()->findControl(kEvEffectSliderBase + 5), nullptr);
    press(kEvClearEffects);
    EXPECT_EQ(textOf(kEvEffectCount), formatMessage(getText(93), "0"));
    for (int8_t v : record.effects1)
        ASSERT_EQ(v, 0);
}

TEST_F(EventEditorTest, CancelRestoresTheRecordAndItsTextsExactly) {
    texts.messages = {"one", "two", "three", "four"};
    record.effects2[9] = 4;
    endEventEditor();
    ASSERT_TRUE(beginEventEditor(&record, &texts));
    const EventRecord before = record;
    const EventTexts beforeTexts = texts;
    typeInto(kEvCondition, "CompanyCash > 5");
    click(kEvPlayerScope);
    page(1);
    click(kEvModeFirst + 2);
    typeInto(kEvModeTwoFirst, "changed");
    typeInto(kEvModeTwoThird, "");
    page(5);
    slide(9, -40);
    page(4);
    slide(7, 20);
    press(kEvPermanentOff);
    page(2);
    press(kEvTriggerFirst + 4);
    ASSERT_NE(std::memcmp(&record, &before, sizeof record), 0);
    EXPECT_EQ(press(kEvCancel), uint32_t(kEvCancel));
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    EXPECT_EQ(texts.condition, beforeTexts.condition);
    EXPECT_EQ(texts.ids, beforeTexts.ids);
    EXPECT_EQ(texts.values, beforeTexts.values);
    EXPECT_EQ(texts.messages, beforeTexts.messages);
    endEventEditor();
    EXPECT_EQ(eventEditor().currentEffectSet, -1);
}

TEST(EventEditorIds, EffectRowsUseIdsOfTheirOwn) {
    std::set<uint32_t> ids;
    for (uint32_t e = 0; e < uint32_t(kEffectCount); ++e)
        for (uint32_t base : {kEvEffectNameBase, kEvEffectValueBase, kEvEffectSliderBase})
            EXPECT_TRUE(ids.insert(base + e).second) << base + e;
    for (const CatalogLayout& layout : layoutCatalog())
        for (const CatalogControl& c : layout.controls)
            EXPECT_EQ(ids.count(c.id), 0u) << layout.name << " uses " << c.id;
}

// Pressed with the pointer where the controls are drawn, and handed to the window as the modal loop
// hands it, the window's answer then to the handler: the page list's second row shows its page, and
// a trigger button chooses its kind.
TEST_F(EventEditorTest, PointerPressesReachThePageListAndTheTriggerButtons) {
    const auto pressAt = [](int32_t x, int32_t y, bool tracked) {
        UiEvent ev{};
        ev.type = EV_LEFT_DOWN;
        ev.x = w()->x + x;
        ev.y = w()->y + y;
        UiEvent up = ev;
        up.type = EV_LEFT_UP;
        if (tracked) pushInputEvent(up); // what a button tracks its press until
        for (;;) {
            const UiEvent before = ev;
            const uint32_t r = w()->handleEvent(&ev);
            if (r != 1 || std::memcmp(&before, &ev, sizeof ev) == 0) break;
        }
        handleEventEditorControl(&ev);
    };
    addWindowToStack(w(), 1, true, 0); // shown on the modal layer, as the modal loop shows it
    updateScreen(true, false);
    pressAt(120, 44 + 4 + 26 * 2 + 10, false);
    EXPECT_EQ(eventEditor().page, 2);
    // The second kind's button, right of the first, a little in from its corner as a player aims.
    pressAt(309 + 195 + 56, 70 + 12, true);
    EXPECT_EQ(uint32_t(record.trigger), 1u);
    // And the screen shows the choice without waiting for some later redraw: the chosen kind's frame
    // differs from the first kind's, the kind chosen before now looks like the first.
    const auto framePixel = [](int32_t k) {
        return backBufferPixel(w()->x + 309 + (k % 2) * 195 + 180, w()->y + 70 + (k / 2) * 34 + 3);
    };
    EXPECT_NE(framePixel(1), framePixel(0));
    EXPECT_EQ(framePixel(2), framePixel(0));
}

// The editor run modally from the settings window's event page, as a player drives it: each step of
// the script acts on the open editor, one step each time the modal loop waits.
std::deque<std::function<void()>> g_steps;

void driveEditor() {
    static bool stepping = false;
    keepUiAlive();
    // One step at a time: the next waits until the loop has taken what the last one queued, and not
    // from inside a step (drawing runs the idle hook too).
    if (stepping || !eventEditor().window || g_steps.empty() || inputEventCount() != 0) return;
    auto step = std::move(g_steps.front());
    g_steps.pop_front();
    stepping = true;
    step();
    stepping = false;
}

void pushControl(uint32_t type, uint32_t id, uintptr_t p2 = 0) {
    UiEvent e{};
    e.type = type;
    e.p1 = id;
    e.p2 = p2;
    pushInputEvent(e);
    // A marker of no control behind it: once the loop has taken it, the event before it is handled
    // to its end, and the next step may act.
    UiEvent marker{};
    marker.type = EV_CONTROL_ACTIVATED;
    pushInputEvent(marker);
}
void typeStep(uint32_t id, const char* text) {
    g_steps.push_back([=] {
        if (auto* f = dynamic_cast<TextControl*>(eventEditor().window->findControl(id))) f->text = text;
        pushControl(EV_CONTROL_ACTIVATED, id);
    });
}
void pageStep(int32_t page) {
    g_steps.push_back([=] {
        auto* pages = dynamic_cast<ListBoxControl*>(eventEditor().window->findControl(kEvPageList));
        pages->select(pages->findRow(page), false);
    });
}
void slideStep(int32_t e, int32_t v) {
    g_steps.push_back([=] {
        auto* bar = dynamic_cast<ScrollBarControl*>(
            eventEditor().window->findControl(uint32_t(kEvEffectSliderBase + e)));
        if (bar) bar->setPosition(v - kEffectTypes[size_t(e)].lowest, false);
    });
}

class EventEditorRunTest : public MainScreenTest {
  protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        openKitMap();
        ASSERT_TRUE(toggleMapEditorFromMenu());
        ASSERT_TRUE(beginScenarioSettings(&g_scenario));
        showScenarioSettingsPage(0, 2);
        g_steps.clear();
        g_engineHooks.idle = driveEditor;
    }
    void TearDown() override {
        g_engineHooks.idle = keepUiAlive;
        g_steps.clear();
        if (scenarioSettings().settingsWindow) endScenarioSettings();
        MainScreenTest::TearDown();
    }
    static void pressInSettings(uint32_t id) {
        UiEvent ev{};
        ev.type = EV_CONTROL_RELEASED;
        ev.p1 = id;
        handleScenarioSettingsControl(&ev);
    }
};

// New event: a condition, trigger kind 1, a two-answer message and an effect in each set, then OK: the
// event is listed under its question. Opened again and cancelled, it is as it was.
TEST_F(EventEditorRunTest, NewEventIsListedAndAnEditCancelledChangesNothing) {
    const uint32_t before = g_eventTable ? g_eventTable->count : 0;
    typeStep(kEvCondition, "GameYear >= 1850");
    pageStep(2);
    g_steps.push_back([] { pushControl(EV_CONTROL_RELEASED, kEvTriggerFirst + 1); });
    pageStep(1);
    g_steps.push_back([] { pushControl(EV_CONTROL_ACTIVATED, kEvModeFirst + 2, 1); });
    typeStep(kEvModeTwoFirst, "Build the branch line?");
    typeStep(kEvModeTwoSecond, "Yes");
    pageStep(4);
    slideStep(7, 15);
    pageStep(5);
    slideStep(7, -20);
    g_steps.push_back([] { pushControl(EV_CONTROL_RELEASED, kEvOk); });
    pressInSettings(33549);
    ASSERT_TRUE(g_steps.empty());
    ASSERT_NE(g_eventTable, nullptr);
    ASSERT_EQ(g_eventTable->count, before + 1);
    uint32_t id = 0;
    for (uint32_t e = g_eventTable->firstId(); e; e = g_eventTable->nextId(e))
        id = e;
    const EventRecord* e = getEvent(id);
    EXPECT_EQ(uint32_t(e->trigger), 1u);
    EXPECT_EQ(uint32_t(e->messageMode), 2u);
    EXPECT_EQ(e->effects1[7], 15);
    EXPECT_EQ(e->effects2[7], -20);
    EXPECT_EQ(eventTexts(id).condition, "GameYear >= 1850");
    EXPECT_EQ(eventTexts(id).messages[0], "Build the branch line?");
    auto* events = dynamic_cast<ListBoxControl*>(scenarioSettings().settingsWindow->findControl(33544));
    ASSERT_NE(events, nullptr);
    const int32_t row = events->findRow(int32_t(id));
    ASSERT_GE(row, 0);
    EXPECT_EQ(events->rowTexts[size_t(row)], "Build the branch line?");

    const EventRecord saved = *e;
    const EventTexts savedTexts = eventTexts(id);
    events->select(row, false);
    typeStep(kEvCondition, "CompanyCash > 5");
    pageStep(4);
    slideStep(7, -3);
    g_steps.push_back([] { pushControl(EV_CONTROL_RELEASED, kEvCancel); });
    pressInSettings(33550);
    ASSERT_TRUE(g_steps.empty());
    EXPECT_EQ(std::memcmp(getEvent(id), &saved, sizeof saved), 0);
    EXPECT_EQ(eventTexts(id).condition, savedTexts.condition);
    EXPECT_EQ(eventTexts(id).ids, savedTexts.ids);
    EXPECT_EQ(eventTexts(id).messages, savedTexts.messages);
}

// The kinds read as the monthly pass runs them: an event chosen by the MONTH START label and asking for
// the next month is tested once the date has moved, so its message comes on that month's first day,
// not a month late.
TEST_F(EventEditorRunTest, AMonthStartEventSpeaksOnTheFirstDayOfItsMonth) {
    const GameDate now = g_gameState.date;
    const uint32_t year = now.month == 12 ? now.year + 1u : now.year, month = now.month % 12u + 1u;
    static std::string condition; // the step reads it when the loop runs it
    condition = "GameYearMonth >= " + std::to_string(year * 100 + month);
    typeStep(kEvCondition, condition.c_str());
    pageStep(2);
    g_steps.push_back([] {
        for (int32_t k = 0; k < kEvTriggerKinds; ++k) {
            const uint32_t id = uint32_t(kEvTriggerFirst + k);
            const auto* b = dynamic_cast<const ButtonControl*>(eventEditor().window->findControl(id));
            if (b && b->caption == "MONTH START") return pushControl(EV_CONTROL_RELEASED, id);
        }
        ADD_FAILURE() << "no kind is labelled MONTH START";
        pushControl(EV_CONTROL_RELEASED, kEvCancel);
    });
    pageStep(1);
    typeStep(kEvModeZeroMessage, "Spring");
    g_steps.push_back([] { pushControl(EV_CONTROL_RELEASED, kEvOk); });
    pressInSettings(33549);
    ASSERT_TRUE(g_steps.empty());
    endScenarioSettings();
    ASSERT_TRUE(toggleMapEditorFromMenu()); // back to the game, whose clock runs the events

    const MessageWindowHooks saved = g_messageWindowHooks;
    static std::vector<GameDate> spoken;
    spoken.clear();
    g_messageWindowHooks.showMessageBox = [](const char* text, uint32_t) {
        if (std::string(text) == "Spring") spoken.push_back(g_gameState.date);
    };
    for (int32_t hour = 0; hour < 24 * 70 && spoken.empty(); ++hour) {
        advanceGameClock(60);
        processPendingEvents();
    }
    g_messageWindowHooks = saved;
    ASSERT_EQ(spoken.size(), 1u) << "the message never came";
    EXPECT_EQ(+spoken[0].year, +year);
    EXPECT_EQ(+spoken[0].month, +month);
    EXPECT_EQ(+spoken[0].day, 1);
}

} // namespace
