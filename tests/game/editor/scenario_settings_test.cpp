// The scenario settings window on the program's own path: KITBENCH started from the set-up screen,
// map-editor mode turned on from the menu, the window opened over the world's scenario. Events go to
// the window's handler as the modal loop would hand them on.
#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "editor/event_editor.h"
#include "editor/event_window_ids.h"
#include "editor/scenario_pages.h"
#include "editor/scenario_settings.h"
#include "editor/scenario_window_ids.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/input_queue.h"
#include "engine/language.h"
#include "game/screens/main_screen_fixture.h"
#include "mapview/editor_frame.h"
#include "ui/check_box.h"
#include "ui/list_box.h"
#include "ui/picture.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "world/event_records.h"
#include "world/message_windows.h"
#include "world/world_tables.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Sends control events to the scenario settings handler and checks what each page writes into
// g_scenario, g_gameState, the roster and the event table. The fixture opens a map in editor mode
// and the window over g_scenario, so a test starts on an open window. Page controls exist only
// while their page is up, so page() must come before any helper that looks a control up. Edits
// land in the world at once, and OK or Cancel decides afterwards whether the scenario block keeps
// them. Message boxes are not shown: their texts collect in g_boxes.
std::vector<std::string> g_boxes;

class ScenarioSettingsTest : public MainScreenTest {
  protected:
    // The hook table is global, so the copy taken in SetUp must go back in TearDown or later tests
    // would still write to g_boxes.
    MessageWindowHooks savedBoxes{};

    void SetUp() override {
        MainScreenTest::SetUp();
        // Static, so it outlives a test. Left true, clickRow would take this test's new window for
        // one already on the stack and never add it.
        s_stacked = false;
        openKitMap();
        // Must come before the window opens: outside editor mode the window shows the settings but
        // changes nothing.
        ASSERT_TRUE(toggleMapEditorFromMenu());
        ASSERT_TRUE(g_mapEditorMode);
        savedBoxes = g_messageWindowHooks;
        g_boxes.clear();
        g_messageWindowHooks.showMessageBox = [](const char* text, uint32_t) { g_boxes.push_back(text); };
        ASSERT_TRUE(beginScenarioSettings(&g_scenario));
    }
    void TearDown() override {
        // Tests that close the window themselves leave this pointer null, and then there is
        // nothing to end. The capturing hook is still in place here, so a box raised while closing
        // is caught as well.
        if (scenarioSettings().settingsWindow) endScenarioSettings();
        g_messageWindowHooks = savedBoxes;
        MainScreenTest::TearDown();
    }

    // Looked up on each use, because tests close and reopen the window and a kept pointer would go
    // stale.
    static Window* w() { return scenarioSettings().settingsWindow; }
    // Hands one event straight to the handler and returns its result. The handler answers by
    // rewriting the event: when it comes back as EV_END_MODAL, p1 holds the button that ended the
    // window, and close() reads it from s_ended.
    static uint32_t send(uint32_t type, uint32_t id, uintptr_t p2 = 0, uintptr_t p3 = 0) {
        UiEvent ev{};
        ev.type = type;
        ev.p1 = id;
        ev.p2 = p2;
        ev.p3 = p3;
        const uint32_t result = handleScenarioSettingsControl(&ev);
        if (ev.type == EV_END_MODAL) s_ended = uint32_t(ev.p1);
        return result;
    }
    static void press(uint32_t id) { send(EV_CONTROL_RELEASED, id); }
    // A check box clicked: its new state goes with the event, as the box reports it.
    static void click(uint32_t id) {
        auto* box = dynamic_cast<CheckBoxControl*>(w()->findControl(id));
        // A failed assertion leaves only this helper; the calling test runs on.
        ASSERT_NE(box, nullptr) << id;
        // A radio button that is already on stays on when clicked. Without this return the toggle
        // below would switch it off and leave its group with no choice.
        if (box->radioGroup && box->ticked) return;
        box->ticked ^= 1;
        send(EV_CONTROL_ACTIVATED, id, box->ticked);
    }
    // False also when the control is absent or is no check box, so a false result alone does not
    // prove an unticked box.
    static bool ticked(uint32_t id) {
        auto* box = dynamic_cast<CheckBoxControl*>(w()->findControl(id));
        return box && box->ticked;
    }
    static void typeInto(uint32_t id, const char* text) {
        auto* field = dynamic_cast<TextControl*>(w()->findControl(id));
        ASSERT_NE(field, nullptr) << id;
        field->text = text;
        send(EV_CONTROL_ACTIVATED, id);
    }
    // The marker keeps a missing control apart from a field that is there but empty.
    static std::string textOf(uint32_t id) {
        auto* t = dynamic_cast<TextControl*>(w()->findControl(id));
        return t ? t->text : "<none>";
    }
    // Tells whether the control would take input. press() and typeInto() do not look at this bit,
    // so a test can still send events for a disabled control.
    static bool usable(uint32_t id) {
        const Control* c = w()->findControl(id);
        return c && (c->enable & kEnableInput);
    }
    static bool shown(uint32_t id) {
        const Control* c = w()->findControl(id);
        return c && (c->state & kStateShown);
    }
    static void page(int32_t n) {
        showScenarioSettingsPage(0, n);
        // Catches a switch that did not happen, which would otherwise surface later as missing
        // controls.
        ASSERT_EQ(scenarioSettings().page, n);
    }
    // A press and release of the pointer on a row of a list, each handed to the window as the modal
    // loop hands it (shown on the modal layer), and what the window makes of it to the handler.
    static void clickRow(uint32_t id, int32_t row) {
        auto* list = dynamic_cast<ListBoxControl*>(w()->findControl(id));
        ASSERT_NE(list, nullptr) << id;
        // The window goes on the modal layer once, at the first row click of a test; further
        // clicks find it there.
        if (!s_stacked) addWindowToStack(w(), 1, true, 0);
        s_stacked = true;
        const int32_t pitch = list->cfg.rowHeight + list->cfg.rowGap;
        const int32_t x = list->screenX() + list->cfg.rowsLeft + 8;
        // Aims at the middle of the row, counted from the first visible one. With topRow 2 and a
        // pitch of 20, row 5 lies 3 * 20 + 10 = 70 below rowsTop. Nothing scrolls here, so the row
        // has to be in view already.
        const int32_t y = list->screenY() + list->cfg.rowsTop + (row - list->topRow) * pitch + pitch / 2;
        for (const uint32_t type : {EV_LEFT_DOWN, EV_LEFT_UP}) {
            UiEvent ev{};
            ev.type = type;
            ev.x = x;
            ev.y = y;
            // The window may turn a pointer event into another one, which is then offered to it
            // again. The loop stops when the window returns something other than 1 or leaves the
            // event unchanged, and the last form goes to the handler.
            for (;;) {
                const UiEvent before = ev;
                if (w()->handleEvent(&ev) != 1 || std::memcmp(&before, &ev, sizeof ev) == 0) break;
            }
            handleScenarioSettingsControl(&ev);
        }
    }
    // Two clicks on the same spot with no time advanced between them, which the list takes as a
    // double-click.
    static void doubleClickRow(uint32_t id, int32_t row) {
        clickRow(id, row);
        clickRow(id, row);
    }
    static inline bool s_stacked = false;
    // Events as the editor's new-event button leaves them, each with its own message; their ids.
    static std::vector<uint32_t> addEvents(int32_t n) {
        // Ids are returned because the map may hold events of its own, so the new ones need not
        // start at a known number.
        std::vector<uint32_t> ids;
        for (int32_t i = 0; i < n; ++i) {
            EventRecord record{};
            EventTexts texts;
            EventRecord::init(&record, &texts);
            std::string error;
            EventRecord::compile(&record, &texts, "Random1To10000 < 1000", error);
            texts.messages[0] = "Event number " + std::to_string(i + 1);
            // The new record is zeroed before the copy, so copyFrom writes into a blank target.
            // The texts live outside the record and are passed alongside it.
            const uint32_t id = g_eventTable->add(nullptr);
            std::memset(static_cast<void*>(getEvent(id)), 0, sizeof(EventRecord));
            EventRecord::copyFrom(getEvent(id), &eventTexts(id), &record, &texts);
            // The working record is released only after the table's record has been filled from
            // it.
            EventRecord::destroy(&record, &texts);
            ids.push_back(id);
        }
        return ids;
    }
    static uint32_t close(uint32_t button) {
        // Cleared first, so a button that fails to end the window returns 0 and not the result of
        // an earlier close.
        s_ended = 0;
        press(button);
        endScenarioSettings();
        return s_ended;
    }
    static inline uint32_t s_ended = 0;
};

TEST_F(ScenarioSettingsTest, ThePageListHoldsEveryPageButTheHiddenOne) {
    auto* list = dynamic_cast<ListBoxControl*>(w()->findControl(kSettingsPageList));
    ASSERT_NE(list, nullptr);
    // The data word of a row is its page number. Page 1 is left out, so from row 1 on the page is
    // the row plus one: row 1 opens page 2.
    EXPECT_EQ(list->rowDataWords, (std::vector<int32_t>{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(list->rowTexts[1], getText(1310));
    EXPECT_EQ(scenarioSettings().page, 0);
    // A switch leaves nothing of the page before it.
    page(7);
    // Engine boxes are numbered 35200 plus the engine, so this is the box of engine 65.
    EXPECT_NE(w()->findControl(35265), nullptr);
    page(0);
    EXPECT_EQ(w()->findControl(35265), nullptr);
    EXPECT_EQ(w()->findControl(33584), nullptr);
    EXPECT_NE(w()->findControl(33509), nullptr);
}

// Cancel puts back the name, the years and the scenario pages; the game-state pages and the roster
// stay as edited. OK keeps everything.
TEST_F(ScenarioSettingsTest, CancelRestoresTheScenarioBlockOnly) {
    // A full copy, so the comparison after Cancel covers every byte of the block and not just the
    // fields edited here.
    const ScenarioBlock before = g_scenario;
    const int32_t players = getPlayerCount();
    typeInto(kSettingsName, "Edited");
    typeInto(33509, "1900");
    page(4);
    click(35401); // profile 1
    page(5);
    click(35300); // manager 0
    page(7);
    click(35200); // engine 0
    page(8);
    click(33529); // kind 1
    page(9);
    click(35100); // rule 0
    page(10);
    click(33695);
    page(11);
    click(33617); // slot 0 to mode 0
    page(12);
    typeInto(33720, "Black Bart");
    page(13);
    click(33754);
    page(14);
    click(33795);
    // Adding a player is the last edit. The roster is not part of the scenario block, so Cancel
    // must leave the new player in place.
    page(3);
    press(33553);
    // The edits are already in g_scenario before any button is pressed; Cancel therefore has to
    // put old values back, not merely drop pending ones.
    EXPECT_EQ(std::string(g_scenario.name), "Edited");
    // The unary plus passes a temporary value instead of a reference to the field, and promotes
    // byte fields to int so that gtest prints them as numbers.
    EXPECT_EQ(+g_scenario.startYear, 1900u);
    EXPECT_EQ(close(kSettingsCancel), kSettingsCancel);

    EXPECT_EQ(std::memcmp(&g_scenario, &before, sizeof before), 0) << "every scenario byte is back";
    // Managers are stored the other way round from engines and rules: unticking a box sets
    // managerWithheld to 1, but engineEnabled and rules to 0.
    EXPECT_EQ(+g_gameState.managerWithheld[0], 1);
    EXPECT_EQ(+g_gameState.engineEnabled[0], 0);
    EXPECT_EQ(+g_gameState.rules[0], 0);
    EXPECT_EQ(std::string(g_gameState.rewards[0].name), "Black Bart");
    EXPECT_EQ(getPlayerCount(), players + 1);
    EXPECT_EQ(scenarioSettings().settingsWindow, nullptr);

    // The first window is gone after close(), so the OK half needs a fresh one. TearDown then
    // finds no window to end.
    ASSERT_TRUE(beginScenarioSettings(&g_scenario));
    typeInto(33509, "1901");
    EXPECT_EQ(close(kSettingsOk), kSettingsOk);
    EXPECT_EQ(+g_scenario.startYear, 1901u);
}

TEST_F(ScenarioSettingsTest, YearsOutsideTheirRangeOrOnTheWrongSideAreRefused) {
    // Written behind the window's back, so page 0 is built again to make its fields show 1850.
    g_scenario.startYear = 1850;
    page(0);
    typeInto(33509, "1799");
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], formatMessage(getText(254), "1800", "2100"));
    EXPECT_EQ(+g_scenario.startYear, 1850u);
    // A refused start year is replaced in the field by the year still stored.
    EXPECT_EQ(textOf(33509), "1850");
    typeInto(33509, "18x0");
    EXPECT_EQ(g_boxes.size(), 2u);
    // The rows run in order and build on each other, with the start year at 1850. The earliest
    // year may not pass it: 1840 is stored, then 1860 is refused and 1840 stays. The latest may
    // not fall below it: 1849 is refused, yet 1850 itself is accepted.
    const struct {
        uint32_t id;
        const char* typed;
        uint32_t stored;
        const char* shown;
    } cases[] = {
        {33512, "1840", 1840, "1840"}, {33512, "1860", 1840, ""}, {33512, "1799", 1840, ""},
        {33515, "1900", 1900, "1900"}, {33515, "1849", 1900, ""}, {33515, "2101", 1900, ""},
        {33515, "1850", 1850, "1850"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in " + std::to_string(c.id));
        typeInto(c.id, c.typed);
        EXPECT_EQ(+(c.id == 33512 ? g_scenario.earliestYear : g_scenario.latestYear), c.stored);
        // Unlike the start year, a refused earliest or latest year leaves its field blank while
        // the stored value stays.
        EXPECT_EQ(textOf(c.id), c.shown);
    }
    EXPECT_EQ(g_boxes.size(), 2u) << "only the start year says why";
}

TEST_F(ScenarioSettingsTest, TheFirstPlayerIsNeverRemovedOrMadeAComputerOrSeatedByAAlone) {
    page(3);
    ASSERT_NE(getRosterPlayer(0), nullptr);
    const uint32_t firstId = getRosterPlayer(0)->id; // records move as the table grows
    // Used only up to the next added player, since a growing table may move the record.
    const Player* first = getPlayer(firstId);
    ASSERT_EQ(scenarioSettings().selectedPlayer, firstId);
    EXPECT_FALSE(usable(33554)) << "group 33574 is off for the first player";
    const int32_t players = getPlayerCount();
    // The event goes to the handler although the button is disabled, so the handler itself has to
    // refuse the removal.
    press(33554);
    EXPECT_EQ(getPlayerCount(), players);
    click(33560);
    click(33563);
    ASSERT_EQ(g_boxes.size(), 2u);
    EXPECT_EQ(g_boxes[0], getText(2290));
    EXPECT_EQ(g_boxes[1], getText(2291));
    EXPECT_EQ(+first->human, 1u);
    EXPECT_TRUE(first->editorFlags[2]) << "a human may still sit there";

    press(33553);
    const uint32_t added = scenarioSettings().selectedPlayer;
    ASSERT_NE(added, firstId);
    EXPECT_TRUE(usable(33554));
    // The same two clicks that raised messages for the first player take effect on an added one.
    click(33560);
    click(33563);
    EXPECT_EQ(+getPlayer(added)->human, 0u);
    EXPECT_EQ(+getPlayer(added)->editorFlags[1], 1);
    EXPECT_EQ(+getPlayer(added)->editorFlags[2], 0);
    typeInto(33577, "250000");
    EXPECT_EQ(+getPlayer(added)->cash, 250000.0);
}

TEST_F(ScenarioSettingsTest, RemovingTheViewedPlayerMovesTheViewAndFullRosterHidesAdd) {
    page(3);
    // Two players are added so that the one before the removed player is an added one too.
    press(33553);
    press(33553);
    const int32_t count = getPlayerCount();
    const uint32_t last = getRosterPlayer(count - 1)->id;
    g_shownPlayerId = int32_t(last);
    scenarioSettings().selectedPlayer = last;
    press(33554);
    EXPECT_EQ(getPlayerCount(), count - 1);
    // With count 4 the removed player sat at index 3; three remain, and the new last one is at
    // index 2, which is count - 2.
    const uint32_t before = getRosterPlayer(count - 2)->id;
    EXPECT_EQ(uint32_t(g_shownPlayerId), before) << "the view steps back to the new last player";
    EXPECT_EQ(scenarioSettings().selectedPlayer, before);
    // A removed record is taken again before a new one is made.
    press(33553);
    // The same id comes back, which shows the freed record was reused and the table did not grow.
    EXPECT_EQ(scenarioSettings().selectedPlayer, last);
    EXPECT_EQ(+getPlayer(last)->cash, 100000.0);

    // Ends only if each press adds a player. The roster holds 32, and at that number the add
    // button disappears.
    while (getPlayerCount() < 32)
        press(33553);
    EXPECT_FALSE(shown(33553));
    // Index 31 is the 32nd player. Removing it makes room, and the add button returns.
    scenarioSettings().selectedPlayer = getRosterPlayer(31)->id;
    press(33554);
    EXPECT_TRUE(shown(33553));
}

// The player page shows the selected player's portrait as its picture (it showed the portrait's number),
// and stepping the profile changes the picture with the portrait.
TEST_F(ScenarioSettingsTest, ThePortraitPictureFollowsTheProfile) {
    page(3);
    press(33553);
    // Yields -1 when the control is missing or is not a picture, so a portrait drawn as text fails
    // the comparison.
    const auto shownPortrait = [] {
        const auto* picture = dynamic_cast<const PictureControl*>(w()->findControl(33555));
        return picture ? int32_t(picture->image) : -1;
    };
    const Player* p = getPlayer(scenarioSettings().selectedPlayer);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(shownPortrait(), int32_t(p->portrait));
    const int32_t before = p->portrait;
    // Steps the profile. No player is added here, so p still points at the live record.
    press(33558);
    EXPECT_NE(int32_t(p->portrait), before);
    EXPECT_EQ(shownPortrait(), int32_t(p->portrait));
}

// Each slot keeps its factor to its mode: 1 to 7 in mode 1, 1 in mode 0.
TEST_F(ScenarioSettingsTest, CargoSlotsKeepTheirFactorToTheirMode) {
    page(11);
    // Control numbers run with the slot: 33650 plus the slot is its first cargo list, 33670 plus
    // the slot its second, 33617 plus the slot its mode 0 button. Slot 2 thus uses 33652, 33672
    // and 33619.
    const CargoSettingSlot& s = g_scenario.cargoSlots[2];
    const struct {
        const char* typed;
        float factor;
        // Out-of-range factors are moved to the nearest limit, not refused: 0 becomes 1 and 9
        // becomes 7, and the field shows the stored value. The last case leaves 3, so the reset to
        // 1 in mode 0 below is a visible change.
        const char* shown;
    } cases[] = {{"0", 1.0f, "1"}, {"9", 7.0f, "7"}, {"7", 7.0f, "7"}, {"3", 3.0f, "3"}};
    doubleClickRow(33652, 6); // a first cargo chosen shows the factor
    for (const auto& c : cases) {
        typeInto(33631, c.typed);
        EXPECT_FLOAT_EQ(s.factor, c.factor) << c.typed;
        EXPECT_EQ(textOf(33631), c.shown);
    }
    EXPECT_TRUE(shown(33631));
    // Mode 0 resets the factor, hides its field and brings up the second cargo list in its place.
    click(33619);
    EXPECT_EQ(+s.mode, 0);
    EXPECT_FLOAT_EQ(s.factor, 1.0f);
    EXPECT_EQ(+s.modeZero, 1);
    EXPECT_EQ(+s.secondCargo, 7) << "mode 0 needs a second cargo";
    EXPECT_FALSE(shown(33631));
    EXPECT_TRUE(shown(33672));
    click(33607);
    EXPECT_EQ(+s.mode, 1);
    // 127 stands for no cargo, so returning to mode 1 clears the second choice.
    EXPECT_EQ(+s.secondCargo, 127);
    EXPECT_EQ(+s.byte17, 127);
}

TEST_F(ScenarioSettingsTest, ProfilesAndManagersAreSeparateLists) {
    page(4);
    // Profile boxes are 35400 plus the profile and manager boxes 35300 plus the manager.
    click(35405); // profile 5
    EXPECT_EQ(+g_scenario.profileAllowed[5], 0);
    // Both neighbours are checked because profiles count from 1 on their page and managers from 0;
    // an index shifted by one would hit entry 4.
    EXPECT_EQ(+g_gameState.managerWithheld[4], 0);
    EXPECT_EQ(+g_gameState.managerWithheld[5], 0);
    page(5);
    click(35305); // manager 5
    EXPECT_EQ(+g_gameState.managerWithheld[5], 1);
    EXPECT_EQ(+g_scenario.profileAllowed[5], 0);
    EXPECT_EQ(+g_scenario.profileAllowed[6], 1);
    EXPECT_EQ(tickedRows(5), 39);
    // The group buttons set every profile by its group.
    page(4);
    // The button allows the profiles of group 1 and bars the rest, overwriting the earlier tick by
    // hand on profile 5.
    press(33594);
    for (int32_t p = 1; p < kChairmanProfileRows; ++p)
        EXPECT_EQ(g_scenario.profileAllowed[p], kChairmanProfiles[p].group == 1 ? 1 : 0) << p;
    EXPECT_EQ(ticked(35401), kChairmanProfiles[1].group == 1);
}

TEST_F(ScenarioSettingsTest, UntickingAnActionLowersTheCountAndPresetsOverwriteHandTicks) {
    page(9);
    const int32_t allowed = tickedRows(9);
    // Rule boxes are 35100 plus the rule, so this one is rule 18.
    click(35118);
    EXPECT_EQ(+g_gameState.rules[18], 0) << "track laying no longer allowed";
    EXPECT_EQ(tickedRows(9), allowed - 1);
    EXPECT_NE(textOf(33899).find(std::to_string(allowed - 1)), std::string::npos) << textOf(33899);

    page(7);
    for (int32_t e = 0; e < 3; ++e)
        click(uint32_t(35200 + e));
    // The preset replaces the three ticks just changed by hand. Each engine now follows its second
    // region flag, in the stored data and in the boxes of the open page.
    press(33585);
    for (int32_t e = 0; e < kEngineTypes; ++e) {
        EXPECT_EQ(g_gameState.engineEnabled[e], kEngineTypeRows[size_t(e)].regionFlags[1] ? 1 : 0) << e;
        EXPECT_EQ(ticked(uint32_t(35200 + e)), g_gameState.engineEnabled[e] != 0) << e;
    }
}

TEST_F(ScenarioSettingsTest, BaseLevelProjectionAndRewardEntries) {
    EXPECT_NEAR(projectedBaseLevel(100, 0.0f), 100.0, 1e-9);
    // Thirty years of compound growth: 100 * 1.025^30 is 209.7568. Page 6 shows it rounded, as
    // 210.
    EXPECT_NEAR(projectedBaseLevel(100, 0.025f), 209.7568, 1e-3);
    g_scenario.pricePercent = 100;
    g_scenario.inflation = 0.025f;
    page(6);
    EXPECT_EQ(textOf(33542), "100%");
    EXPECT_EQ(textOf(33543), "2.5%");
    EXPECT_EQ(textOf(33539), formatMessage(getText(2292), "210", "%"));

    page(12);
    // A reward's first year is mended, not refused: below 1800 it is stored as 0 and shown blank,
    // above 2100 it becomes 2100, and an empty field gives 0.
    const struct {
        const char* typed;
        int32_t stored;
        const char* shown;
    } years[] = {{"1799", 0, ""}, {"2150", 2100, "2100"}, {"1860", 1860, "1860"}, {"", 0, ""}};
    for (const auto& c : years) {
        typeInto(33731, c.typed);
        EXPECT_EQ(+g_gameState.rewards[1].firstYear, c.stored) << c.typed;
        EXPECT_EQ(textOf(33731), c.shown);
    }
    typeInto(33722, "A name longer than twenty characters");
    // The name is cut to its first 20 characters.
    EXPECT_EQ(std::string(g_gameState.rewards[2].name), "A name longer than t");
    EXPECT_EQ(g_gameState.rewards[2].flags & 2, 2) << "named, so the yearly pass may offer it";
    // One letter is too short to count as a name, so the flag is taken away again.
    typeInto(33722, "A");
    EXPECT_EQ(g_gameState.rewards[2].flags & 2, 0);
}

// A new event left with Cancel in the event editor is not added. Edit and delete want a selected event.
TEST_F(ScenarioSettingsTest, EventsPage) {
    page(2);
    auto* list = dynamic_cast<ListBoxControl*>(w()->findControl(33544));
    ASSERT_NE(list, nullptr);
    // The event table may not exist yet, which counts as no events.
    const uint32_t none = g_eventTable ? g_eventTable->count : 0;
    ASSERT_EQ(list->rowTexts.size(), size_t(none));
    if (none == 0) {
        // With no row to select, delete changes nothing and explains itself in a box. The box is
        // cleared so the last check sees only later ones.
        press(33551);
        ASSERT_EQ(g_boxes.size(), 1u);
        EXPECT_EQ(g_boxes[0], getText(371));
        g_boxes.clear();
    }
    const std::vector<uint32_t> ids = addEvents(3);
    // The events were added straight to the table, so the page is shown again to list them. That
    // replaces its controls, hence the second lookup of the list.
    page(2);
    const uint32_t events = g_eventTable->count;
    list = dynamic_cast<ListBoxControl*>(w()->findControl(33544));
    ASSERT_NE(list, nullptr);
    // The event editor runs its own loop inside press(33549), so the hook has to be set
    // beforehand; it pushes Cancel once the editor window is up. Without it the press would not
    // return.
    g_engineHooks.idle = [] {
        keepUiAlive();
        UiEvent cancel{};
        cancel.type = EV_CONTROL_RELEASED;
        cancel.p1 = kEvCancel;
        if (eventEditor().window) pushInputEvent(cancel);
    };
    press(33549);
    g_engineHooks.idle = keepUiAlive;
    EXPECT_EQ(g_eventTable->count, events);
    EXPECT_EQ(list->rowTexts.size(), size_t(events));

    // The row is found by its data word, which is the event's id, so the row order does not
    // matter.
    list->select(list->findRow(int32_t(ids[1])), false);
    press(33551);
    EXPECT_EQ(g_eventTable->count, events - 1);
    EXPECT_FALSE(isLiveRecord(g_eventTable, ids[1]));
    EXPECT_EQ(list->rowTexts.size(), size_t(events - 1));
    EXPECT_TRUE(g_boxes.empty());
}

// A double-click on an event's row opens that event in the event editor, whatever its id; a single
// click only selects. The modal loop hands the pointer to the window, the window's answer to the handler.
TEST_F(ScenarioSettingsTest, ADoubleClickOnAnEventOpensThatEvent) {
    const std::vector<uint32_t> ids = addEvents(3);
    page(2);
    auto* list = dynamic_cast<ListBoxControl*>(w()->findControl(33544));
    ASSERT_NE(list, nullptr);
    // Static so the captureless hook can reach it, and cleared because it keeps its contents
    // between runs.
    static std::vector<uint32_t> opened;
    opened.clear();
    g_engineHooks.idle = [] {
        keepUiAlive();
        if (!eventEditor().window) return;
        // The editor exposes only a record pointer, so the id is found by comparing addresses
        // along the table. The hook can run several times while one editor is open; the check
        // against the last entry records that opening once.
        for (uint32_t id = g_eventTable->firstId(); id; id = g_eventTable->nextId(id))
            if (getEvent(id) == eventEditor().event && (opened.empty() || opened.back() != id))
                opened.push_back(id);
        UiEvent cancel{};
        cancel.type = EV_CONTROL_RELEASED;
        cancel.p1 = kEvCancel;
        pushInputEvent(cancel);
    };
    const int32_t third = list->findRow(int32_t(ids[2]));
    ASSERT_GE(third, 2);
    clickRow(33544, third);
    EXPECT_TRUE(opened.empty()) << "a single click only selects";
    EXPECT_EQ(list->selectedRow, third);
    doubleClickRow(33544, 0);
    doubleClickRow(33544, third);
    g_engineHooks.idle = keepUiAlive;
    // Row 0 may be one of the map's own events, so its id is read from the list.
    EXPECT_EQ(opened, (std::vector<uint32_t>{uint32_t(list->rowDataWords[0]), ids[2]}));
    EXPECT_TRUE(g_boxes.empty());
}

// The cargo lists store the chosen row's data: a single click stores nothing, a double-click on the
// first row chooses no cargo, on the third the second cargo kind.
TEST_F(ScenarioSettingsTest, TheCargoListsStoreTheChosenRowsData) {
    page(11);
    const CargoSettingSlot& s = g_scenario.cargoSlots[1];
    auto* list = dynamic_cast<ListBoxControl*>(w()->findControl(33651));
    ASSERT_NE(list, nullptr);
    // The first cargo list is tested in mode 1; the second list appears only after the switch to
    // mode 0 below.
    ASSERT_EQ(+s.mode, 1);
    EXPECT_EQ(list->rowTexts[2].rfind("Scaled - ", 0), 0u) << list->rowTexts[2];
    const uint8_t before = s.firstCargo;
    clickRow(33651, 4);
    EXPECT_EQ(+s.firstCargo, +before) << "a single click stores nothing";
    doubleClickRow(33651, 2);
    EXPECT_EQ(+s.firstCargo, list->rowDataWords[2]);
    EXPECT_EQ(+s.firstCargo, 1);
    doubleClickRow(33651, 0);
    EXPECT_EQ(+s.firstCargo, 127);

    click(33618); // mode 0 shows the second cargo's list
    doubleClickRow(33671, 2);
    // The two lists number their rows differently: row 2 stores 2 here but 1 in the first cargo
    // list, so the handler must use the row's data and not its position.
    EXPECT_EQ(+s.secondCargo, 2);
}

// The window edits the world outside the commands: in a game it shows the settings and changes nothing.
TEST_F(ScenarioSettingsTest, InAGameTheWindowOnlyShowsTheSettings) {
    // SetUp opened the window in editor mode, so it is closed before the mode is switched off and
    // opened again afterwards.
    endScenarioSettings();
    ASSERT_TRUE(toggleMapEditorFromMenu());
    ASSERT_FALSE(g_mapEditorMode);
    const std::vector<uint8_t> before(reinterpret_cast<const uint8_t*>(&g_scenario),
                                      reinterpret_cast<const uint8_t*>(&g_scenario) + sizeof g_scenario);
    ASSERT_TRUE(beginScenarioSettings(&g_scenario));
    for (int32_t n : {0, 3}) {
        page(n);
        for (const Control* c = w()->firstControl; c; c = c->next) {
            // A part of a compound control is judged by its parent's id, so the pieces of the page
            // list count as navigation too.
            const uint32_t id = c->parent ? c->parent->rec.id : c->rec.id;
            const bool navigation = id == kSettingsPageList || id == kSettingsOk || id == kSettingsCancel;
            EXPECT_EQ((c->state & kStateActive) != 0, navigation) << "page " << n << " control " << c->rec.id;
        }
    }
    page(0);
    // The events reach the handler although the controls are inactive, so the handler has to
    // refuse the edit itself.
    typeInto(kSettingsName, "CHANGED");
    page(3);
    const int32_t players = getPlayerCount();
    press(33553); // add a player
    EXPECT_EQ(getPlayerCount(), players);
    // Closed with OK, because Cancel would restore the scenario block and hide a change that had
    // slipped through.
    EXPECT_EQ(close(kSettingsOk), uint32_t(kSettingsOk));
    EXPECT_EQ(std::memcmp(before.data(), &g_scenario, sizeof g_scenario), 0);
}

} // namespace
