/*
 * Runs the modal dialog that edits one event, spread over seven pages of a single window. Opening
 * it keeps a backup of the record and its texts and fills the page list; choosing a row there
 * switches groups of controls on and off and loads the chosen page. Edits go straight into the
 * caller's record as the controls report them, so Cancel copies the backup over it, while OK
 * compiles the condition once more and checks the effects' scopes. The helpers share g_state, so
 * one editor can be open at a time.
 */
#include "editor/event_editor.h"

#include "detail_windows/dialog_controls.h"
#include "economy/economy_records.h"
#include "economy/event_effects.h"
#include "editor/effect_names.h"
#include "editor/event_window_ids.h"
#include "editor/scenario_settings.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/text_utils.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/list_box.h"
#include "ui/screen_hooks.h"
#include "ui/screen_update.h"
#include "ui/scroll_bar.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/event_records.h"
#include "world/message_windows.h"
#include "world/records/railway.h"
#include "world/world.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace {

// The event and its texts belong to the caller; the window and the two backups are created by
// beginEventEditor and deleted by endEventEditor.
EventEditorState g_state;

// A page turns these off before turning on its own, so a group missing here would stay visible on
// the pages that follow.
constexpr uint16_t kAllGroups[] = {kEvConditionGroup, kEvMessageGroup,  kEvEffectGroup,
                                   kEvTriggerGroup,   kEvModeZeroGroup, kEvModeOneGroup,
                                   kEvModeTwoGroup,   kEvDurationGroup, kEvMessageFourGroup};
// The two bits go together, so a hidden group takes no input either.
constexpr uintptr_t kGroupBits = kEnableVisible | kEnableInput;
constexpr int32_t kOptionLabel = 2019, kTextEventLabel = 3351, kCountText = 93, kEachText = 61;
constexpr int32_t kCompanyForcedText = 333, kPlayerForcedText = 334, kTerritoryForcedText = 2379;
constexpr int32_t kNoCompileText = 335;
constexpr int32_t kTextTrigger = 7, kStartTrigger = 6;

Window* window() {
    return g_state.window;
}
// Valid between beginEventEditor and endEventEditor; outside that the pointer is null and must not
// be followed.
EventRecord& event() {
    return *g_state.event;
}
EventTexts& texts() {
    return *g_state.texts;
}

// Messages are dropped while no window is open.
void send(uint32_t command, uintptr_t id, uintptr_t p2 = 0, uintptr_t p3 = 0) {
    if (window()) window()->sendEvent(command, id, p2, p3);
}
// An empty text is sent as a blank, and the control's own string is then cleared so that fieldText
// reads it back as empty and not as a blank.
void setText(uint32_t id, const std::string& text) {
    send(CMD_SET_TEXT, id, reinterpret_cast<uintptr_t>(text.empty() ? " " : text.c_str()));
    if (auto* t = dynamic_cast<TextControl*>(window() ? window()->findControl(id) : nullptr);
        t && text.empty())
        t->text.clear();
}
// Points into the control's own string, so it must be used or copied before that text changes. A
// missing control reads as empty.
const char* fieldText(uint32_t id) {
    auto* t = dynamic_cast<TextControl*>(window() ? window()->findControl(id) : nullptr);
    return t ? t->text.c_str() : "";
}
void tick(uint32_t id, bool ticked) {
    send(CMD_SET_TICKED, id, ticked ? 1 : 0);
}
void show(uint32_t id, bool shown) {
    send(shown ? CMD_SET_STATE : CMD_CLEAR_STATE, id, kStateShown);
}
void enableGroup(uint32_t group, bool on) {
    send(on ? CMD_SET_ENABLE_BITS : CMD_CLEAR_ENABLE_BITS, group, kGroupBits);
}
void setFrame(uint32_t id, bool chosen) {
    send(CMD_SET_NORMAL_IMAGE, id, uintptr_t(chosen ? kEvFrameChosen : kEvFrameOther));
}
ListBoxControl* listOf(uint32_t id) {
    return dynamic_cast<ListBoxControl*>(window() ? window()->findControl(id) : nullptr);
}

// A text kept inside the record's limit, its zero included.
std::string clippedText(const char* text, uint32_t limit) {
    // Counts bytes, not letters: a limit of 10 keeps at most 9. The limit must be at least 1,
    // since 0 - 1 would wrap to a huge number.
    return std::string(text, strnlen(text, limit - 1));
}

// ---- the page list ----

void refillPageList() {
    ListBoxControl* list = listOf(kEvPageList);
    if (!list) return;
    // Read before the rows go, since showing a page writes g_state.selectedRow.
    const int32_t row = g_state.selectedRow;
    ++g_refreshSuspended;
    send(CMD_CLEAR_ROWS, kEvPageList);
    for (int32_t page : eventEditorPages(event()))
        send(CMD_ADD_ROW, kEvPageList, reinterpret_cast<uintptr_t>(getText(kEventPageTitles[page])),
             uintptr_t(page));
    // Selected again even when the row number stays, since the page behind it may have changed.
    list->selectedRow = -1;
    // The list can get shorter: a plain event has five rows, and trigger 6 leaves four. Row 4 is
    // then past the end, and row 0 is chosen instead.
    send(CMD_SELECT, kEvPageList, uintptr_t(row < list->rowCount() ? row : 0));
    --g_refreshSuspended;
    // The page shown again asked for its redraw while held back above; without this the choice that
    // refilled the list stays unseen until some later event draws.
    updateScreen();
}

// ---- page 0 ----

ScenarioBlock& editedScenario() {
    // The block open in the scenario settings goes first; without one the scenario in g_scenario
    // is used.
    ScenarioBlock* b = scenarioSettings().editedBlock;
    return b ? *b : g_scenario;
}

// Loads page 0 from the record alone, so calling it after a refused entry also puts the stored
// values back into the controls.
void refreshCondition() {
    const EventRecord& e = event();
    const bool campaign = editedScenario().previewKind != 0;
    for (uint16_t k = 0; k < 3; ++k)
        show(uint32_t(kEvGameTypeFirst + k), !campaign);
    // Held to 2 because there are three boxes; the record keeps its own value.
    if (!campaign) tick(uint32_t(kEvGameTypeFirst + std::min<uint8_t>(e.gameType, 2)), true);
    for (uint32_t id : {kEvTerritoryCount, kEvTerritoryCountLabel, kEvTerritoryCountNote})
        show(id, e.oncePerTerritory != 0);
    const bool textEvent = e.trigger == uint32_t(kTextTrigger);
    show(kEvOption, e.trigger != uint32_t(kStartTrigger));
    send(CMD_SET_TEXT, kEvOption,
         reinterpret_cast<uintptr_t>(getText(textEvent ? kTextEventLabel : kOptionLabel)));
    // One box serves two fields: textEventApplies for trigger 7, firesOnce for the others, and
    // hidden for trigger 6. controlActivated makes the same choice when the box is clicked, so the
    // two must agree.
    tick(kEvOption, (textEvent ? e.textEventApplies : e.firesOnce) != 0);
    tick(kEvCompanyScope, e.oncePerCompany != 0);
    tick(kEvPlayerScope, e.oncePerPlayer != 0);
    tick(kEvTerritoryScope, e.oncePerTerritory != 0);
    tick(kEvCompanyOptionA, e.includeComputerCompanies != 0);
    tick(kEvCompanyOptionB, e.includeHumanCompanies != 0);
    tick(kEvPlayerOptionA, e.includePlayersFlag0 != 0);
    tick(kEvPlayerOptionB, e.includePlayersFlag1 != 0);
    tick(kEvCompanySwitch, e.onlyLocalCompany != 0);
    tick(kEvPlayerSwitch, e.onlyLocalPlayer != 0);
    show(kEvCompanySwitch, e.oncePerCompany != 0);
    show(kEvPlayerSwitch, e.oncePerPlayer != 0);
    // Which companies or players count is asked only while the scope is on and not narrowed to the
    // local one.
    for (uint32_t id : {kEvCompanyOptionA, kEvCompanyOptionB})
        show(id, e.oncePerCompany && !e.onlyLocalCompany);
    for (uint32_t id : {kEvPlayerOptionA, kEvPlayerOptionB})
        show(id, e.oncePerPlayer && !e.onlyLocalPlayer);
    setText(kEvCondition, texts().condition);
    // Values below 1 are shown as an empty field.
    setText(kEvTerritoryCount, e.territoryFilter >= 1 ? std::to_string(e.territoryFilter) : std::string());
}

// Compiling sets the scopes from the condition's words alone; a scope turned on here stays on.
bool compileKeepingScopes(const char* newText, std::string& message) {
    EventRecord& e = event();
    // Copied before compiling, which writes these words itself. The old bits are merged back even
    // when compiling fails, so a failed try does not lose a scope.
    const uint32_t company = e.oncePerCompany, player = e.oncePerPlayer, territory = e.oncePerTerritory;
    const bool ok = EventRecord::compile(&e, &texts(), newText, message);
    e.oncePerCompany |= company;
    e.oncePerPlayer |= player;
    e.oncePerTerritory |= territory;
    return ok;
}

void conditionTyped() {
    std::string message;
    const std::string text = clippedText(fieldText(kEvCondition), kMaxEventConditionBytes);
    // After a failure the page is not refreshed, so the typed words stay in the field to be
    // corrected.
    if (compileKeepingScopes(text.c_str(), message))
        refreshCondition();
    else
        showMessageBox(message.c_str(), 0);
}

// A scope the condition forces cannot be turned off; the box shows the stored state again.
void scopeClicked(uint32_t id, uintptr_t state) {
    EventRecord& e = event();
    const uint32_t on = state ? 1 : 0;
    // Turning a scope on is accepted; turning it off needs a condition that does not use its
    // words. A refused click matches none of the other ids either and so ends at the message.
    if (id == kEvCompanyScope && (on || !e.usesCompanyWords))
        e.oncePerCompany = on;
    else if (id == kEvPlayerScope && (on || !e.usesPlayerWords))
        e.oncePerPlayer = on;
    else if (id == kEvTerritoryScope && (on || !e.usesTerritoryWords))
        e.oncePerTerritory = on;
    else
        showMessageBox(getText(id == kEvCompanyScope  ? kCompanyForcedText
                               : id == kEvPlayerScope ? kPlayerForcedText
                                                      : kTerritoryForcedText),
                       0);
    refreshCondition();
}

// Below 1 the event is tested in every territory; above what a world file may hold it is refused.
void territoryCountTyped() {
    int32_t count = 0;
    // A number too large, or text that is not a number, leaves the stored filter alone, and the
    // refresh shows it again. Very low numbers are held to what 16 bits take: -40000 becomes
    // -32768.
    if (parseInteger(fieldText(kEvTerritoryCount), &count) && count <= kMaxTerritories - 1)
        event().territoryFilter = int16_t(std::max<int32_t>(count, std::numeric_limits<int16_t>::min()));
    refreshCondition();
}

// ---- page 1 ----

void storeMessage(size_t which, uint32_t field) {
    // The field is cut to the record's limit before it is stored, with room left for the closing
    // zero.
    texts().messages[which] = clippedText(fieldText(field), kMaxEventMessageBytes);
}

// ---- page 2 ----

void showTriggerKind() {
    for (int32_t k = 0; k < kEvTriggerKinds; ++k)
        setFrame(uint32_t(kEvTriggerFirst + k), uint32_t(k) == event().trigger);
}

// ---- the effect pages ----

int8_t* currentSet() {
    // A pointer into the packed record works here because the values are single bytes, which need
    // no alignment.
    return g_state.currentEffectSet == 1 ? event().effects2 : event().effects1;
}
// The record is packed: its fields are read and written by value, never through a reference.
bool secondSet() {
    return g_state.currentEffectSet == 1;
}
uint32_t currentPermanent() {
    return secondSet() ? event().permanentEffects2 : event().permanentEffects;
}
void setCurrentPermanent(uint32_t v) {
    if (secondSet())
        event().permanentEffects2 = v;
    else
        event().permanentEffects = v;
}
uint32_t currentMonths() {
    return secondSet() ? event().temporaryMonths2 : event().temporaryMonths;
}
void setCurrentMonths(uint32_t v) {
    if (secondSet())
        event().temporaryMonths2 = v;
    else
        event().temporaryMonths = v;
}

void showEffectCount() {
    const int8_t* set = currentSet();
    const auto count = std::count_if(set, set + kEffectCount, [](int8_t v) { return v != 0; });
    setText(kEvEffectCount, formatMessage(getText(kCountText), std::to_string(count).c_str()));
}

std::string effectValueText(int32_t e, int32_t value) {
    // Starts as a blank because formatEffectValue leaves the text alone for values it has no words
    // for. For 0 it is not even asked, since 0 means the effect is not set.
    std::string text = " ";
    if (value) formatEffectValue(text, e, value);
    return text;
}

void rebuildEffectList() {
    ListBoxControl* list = listOf(kEvEffectList);
    if (!list) return;
    // Taken before the list is cleared, so that the same row can be selected again at the end.
    const int32_t row = list->selectedRow;
    list->clear();
    // In the order of the sort keys, the effects set first.
    std::vector<int32_t> order(kEffectCount);
    for (int32_t e = 0; e < kEffectCount; ++e)
        order[size_t(e)] = e;
    // A stable sort keeps effects with equal positions in the order of their numbers.
    std::stable_sort(order.begin(), order.end(), [](int32_t a, int32_t b) {
        return kEffectTypes[size_t(a)].position < kEffectTypes[size_t(b)].position;
    });
    // The two passes below walk the same order, first for nonzero effects and then for the zero
    // ones. With 9 and 20 set, those two lead the list and the rest follow by position.
    const int8_t* set = currentSet();
    for (bool setFirst : {true, false})
        for (int32_t e : order)
            if (kEffectTypes[size_t(e)].shown && (set[e] != 0) == setFirst)
                send(CMD_ADD_ROW_QUIETLY, kEvEffectList, reinterpret_cast<uintptr_t>(" "), uintptr_t(e));
    // The rows were added quietly, so the layout and the scroll bar are brought up to date once
    // for all of them.
    list->scrollTo(0, false);
    list->rebuildRows();
    list->updateScrollBarState();
    // Chosen by row number, so it may now stand for another effect if the set ones have moved to
    // the top.
    if (row >= 0 && row < list->rowCount()) list->select(row, false);
    list->invalidate();
}

void refreshEffectPage(bool rebuild) {
    const uint32_t months = currentMonths();
    // The record holds months alone: 30 shows as 2 years and 6 months.
    setText(kEvYears, std::to_string(months / 12));
    setText(kEvMonths, std::to_string(months % 12));
    const bool permanent = currentPermanent() != 0;
    setFrame(kEvPermanentOn, permanent);
    setFrame(kEvPermanentOff, !permanent);
    // A permanent effect has no duration, so its fields are hidden.
    enableGroup(kEvDurationGroup, !permanent);
    // Changes of duration or permanence do not touch the rows, so those callers pass false and
    // keep the list as it stands.
    if (rebuild) rebuildEffectList();
    showEffectCount();
}

// At least one month, and no more than the field holds.
void durationTyped() {
    int32_t years = 0, months = 0;
    // A field that is not a number counts as 0, so two empty fields end up as one month.
    if (!parseInteger(fieldText(kEvYears), &years)) years = 0;
    if (!parseInteger(fieldText(kEvMonths), &months)) months = 0;
    // Worked out in 64 bits because a large year count times 12 can pass 32 bits. Months above 11
    // are accepted: 1 year and 18 months make 30, shown again as 2 and 6.
    const int64_t total = int64_t(years) * 12 + months;
    setCurrentMonths(uint32_t(std::clamp<int64_t>(total, 1, std::numeric_limits<uint32_t>::max())));
    refreshEffectPage(false);
}

void effectMoved(ScrollBarControl* bar, int32_t position) {
    // The effect number is carried in the control's id, counted from the slider base.
    const int32_t e = int32_t(bar->rec.id) - kEvEffectSliderBase;
    if (e < 0 || e >= kEffectCount) return;
    const EffectType& t = kEffectTypes[size_t(e)];
    // Slider positions start at 0 and values at the effect's lowest: with a range of -10 to 10,
    // position 4 is -6.
    const int32_t value = std::clamp(position + t.lowest, int32_t(t.lowest), int32_t(t.highest));
    currentSet()[e] = int8_t(value);
    setText(uint32_t(kEvEffectValueBase + e), effectValueText(e, value));
    // The row is selected but the list is not rebuilt, as that would remove the slider being
    // moved. An effect set here joins the ones at the top at the next rebuild.
    send(CMD_SELECT_BY_DATA, kEvEffectList, uintptr_t(e));
    showEffectCount();
}

// Fills a blank row with a name, a value and a slider. Their ids are a base plus the effect
// number, which is how effectMoved and releaseEffectRow find them again.
void prepareEffectRow(ListBoxControl*, int32_t, int32_t e, int32_t x, int32_t y, int32_t, int32_t) {
    Window* w = window();
    if (!w || e < 0 || e >= kEffectCount) return;
    const EffectType& t = kEffectTypes[size_t(e)];
    std::string name = effectName(e);
    if (t.nameSuffix) name += getText(kEachText);
    addDialogText(w, uint16_t(kEvEffectNameBase + e), x + 2, y + 1, 250, 18, name.c_str(), kDarkPageInk);
    // Clamped for display alone; the record keeps its value until the slider is moved.
    const int32_t value = std::clamp<int32_t>(currentSet()[e], t.lowest, t.highest);
    addDialogText(w, uint16_t(kEvEffectValueBase + e), x + 256, y + 1, 104, 18,
                  effectValueText(e, value).c_str(), kDarkPageInk);
    // Set on the new slider itself: a message to the whole window would pass controls that the
    // list's rebuild is taking away.
    ScrollBarControl* bar =
        addDialogSlider(w, uint16_t(kEvEffectSliderBase + e), x + 2, y + 20, t.highest - t.lowest + 1);
    // Placed before the callback is attached, so that filling a row does not count as an edit.
    bar->setPosition(value - t.lowest, false);
    bar->positionCb = &effectMoved;
}

// Must take away the same three controls that prepareEffectRow added, or their ids would still be
// in use when the row is filled again.
void releaseEffectRow(ListBoxControl*, int32_t, int32_t e) {
    Window* w = window();
    if (!w || e < 0 || e >= kEffectCount) return;
    for (uint32_t base : {kEvEffectNameBase, kEvEffectValueBase, kEvEffectSliderBase})
        w->removeControls(base + uint32_t(e), base + uint32_t(e), nullptr);
}

void pageSelected(int32_t row, int32_t page) {
    showEventEditorPage(row, page);
}

// The game frame comes first, as in every dialog: it also puts on the screen what the last event
// changed, a box's new tick among them, which nothing else would draw before the next mouse move.
uint32_t filter(UiEvent* ev) {
    if (g_screenHooks.runGameFrame) g_screenHooks.runGameFrame();
    return handleEventEditorControl(ev);
}

// Writes the change into the caller's record at once. True means the id was handled, which
// handleEventEditorControl turns into 0.
bool controlActivated(uint32_t id, uintptr_t state) {
    EventRecord& e = event();
    switch (id) {
    // The first field of all three modes stores message 0, so its text carries over when the mode
    // is changed.
    case kEvModeOneFirst:
    case kEvModeZeroMessage:
    case kEvModeTwoFirst:
        storeMessage(0, id);
        return true;
    case kEvModeOneSecond:
    case kEvModeTwoSecond:
        storeMessage(1, id);
        return true;
    case kEvModeTwoThird:
        storeMessage(2, id);
        return true;
    case kEvMessageFour:
        storeMessage(3, id);
        return true;
    case kEvCondition:
        conditionTyped();
        return true;
    case kEvOption:
        if (e.trigger == uint32_t(kTextTrigger))
            e.textEventApplies = state ? 1 : 0;
        else
            e.firesOnce = state ? 1 : 0;
        return true;
    case kEvCompanyScope:
    case kEvPlayerScope:
    case kEvTerritoryScope:
        scopeClicked(id, state);
        return true;
    case kEvPlayerOptionA:
        e.includePlayersFlag0 = state ? 1 : 0;
        return true;
    case kEvPlayerOptionB:
        e.includePlayersFlag1 = state ? 1 : 0;
        return true;
    case kEvCompanyOptionA:
        e.includeComputerCompanies = state ? 1 : 0;
        return true;
    case kEvCompanyOptionB:
        e.includeHumanCompanies = state ? 1 : 0;
        return true;
    case kEvTerritoryCount:
        territoryCountTyped();
        return true;
    case kEvPlayerSwitch:
    case kEvCompanySwitch:
        if (id == kEvPlayerSwitch)
            e.onlyLocalPlayer = state ? 1 : 0;
        else
            e.onlyLocalCompany = state ? 1 : 0;
        // The switch hides or shows option boxes on this page and also decides whether page 3 is
        // offered, so both the page and the list are brought up to date.
        refreshCondition();
        refillPageList();
        return true;
    case kEvPermanentOn:
    case kEvPermanentOff:
        setCurrentPermanent(id == kEvPermanentOn ? 1 : 0);
        refreshEffectPage(false);
        return true;
    case kEvYears:
    case kEvMonths:
        durationTyped();
        return true;
    default:
        break;
    }
    if (id >= kEvGameTypeFirst && id < uint32_t(kEvGameTypeFirst + 3)) {
        e.gameType = uint8_t(id - kEvGameTypeFirst);
        return true;
    }
    if (id >= kEvModeFirst && id < uint32_t(kEvModeFirst + kEvModes)) {
        // Mode 2 replaces page 3 with pages 4 and 5, so the list is filled again.
        e.messageMode = id - kEvModeFirst;
        refillPageList();
        EventEditor::refreshControls();
        return true;
    }
    if (id >= kEvTriggerFirst && id < uint32_t(kEvTriggerFirst + kEvTriggerKinds)) {
        // Triggers 6 and 7 take page 3 out of the list, and other triggers may bring it back.
        e.trigger = id - kEvTriggerFirst;
        showTriggerKind();
        refillPageList();
        return true;
    }
    return false;
}

} // namespace

EventEditorState& eventEditor() {
    return g_state;
}

// Gives the page numbers in list order; a row is therefore not a page number. A plain event gets
// 0, 1, 2, 3, 6 and one with message mode 2 gets 0, 1, 2, 4, 5, 6.
std::vector<int32_t> eventEditorPages(const EventRecord& e) {
    const bool choice = e.messageMode == 2;
    const bool noPlainEffects = e.trigger == uint32_t(kStartTrigger) || e.trigger == uint32_t(kTextTrigger) ||
                                choice || e.onlyLocalCompany || e.onlyLocalPlayer;
    std::vector<int32_t> pages;
    for (int32_t page = 0; page < 7; ++page) {
        if (page == 3 && noPlainEffects) continue;
        if ((page == 4 || page == 5) && !choice) continue;
        pages.push_back(page);
    }
    return pages;
}

// Leaves one of the three mode groups on and fills its fields. The message page turns on all three
// first and relies on this to narrow them down.
void EventEditor::refreshControls() {
    const uint32_t mode =
        std::min<uint32_t>(uint32_t(event().messageMode), 2); // a copy: the record is packed
    tick(uint32_t(kEvModeFirst + mode), true);
    enableGroup(kEvModeZeroGroup, mode == 0);
    enableGroup(kEvModeOneGroup, mode == 1);
    enableGroup(kEvModeTwoGroup, mode == 2);
    const auto& m = texts().messages;
    if (mode == 0) setText(kEvModeZeroMessage, m[0]);
    if (mode == 1) setText(kEvModeOneFirst, m[0]), setText(kEvModeOneSecond, m[1]);
    if (mode == 2)
        setText(kEvModeTwoFirst, m[0]), setText(kEvModeTwoSecond, m[1]), setText(kEvModeTwoThird, m[2]);
}

void showEventEditorPage(int32_t row, int32_t page) {
    if (!window() || page < 0 || page > 6) return;
    g_state.selectedRow = row;
    g_state.page = page;
    // Redrawing is held back while the groups change, and must be let go before the update at the
    // end.
    ++g_refreshSuspended;
    for (uint16_t group : kAllGroups)
        enableGroup(group, false);
    if (ListBoxControl* effects = listOf(kEvEffectList)) effects->clear(); // takes the rows' controls with it
    switch (page) {
    case 0:
        enableGroup(kEvConditionGroup, true);
        refreshCondition();
        break;
    case 1:
        for (uint16_t group : {kEvMessageGroup, kEvModeZeroGroup, kEvModeOneGroup, kEvModeTwoGroup})
            enableGroup(group, true);
        EventEditor::refreshControls();
        break;
    case 2:
        enableGroup(kEvTriggerGroup, true);
        showTriggerKind();
        break;
    case 3:
    case 4:
    case 5:
        enableGroup(kEvEffectGroup, true);
        // Set before the refresh, which reads the set through currentSet: page 5 edits the second
        // set, pages 3 and 4 the first.
        g_state.currentEffectSet = page == 5 ? 1 : 0;
        refreshEffectPage(true);
        break;
    // Page 6 alone gets here, since other numbers were refused at the top.
    default:
        enableGroup(kEvMessageFourGroup, true);
        setText(kEvMessageFour, texts().messages[3]);
        break;
    }
    --g_refreshSuspended;
    window()->invalidate();
    updateScreen();
}

bool beginEventEditor(EventRecord* ev, EventTexts* t) {
    // A second editor would overwrite the shared state and the backups of the first, so it is
    // refused while a window is open.
    if (g_state.window || !ev || !t) return false;
    auto* w = new Window;
    // A failed layout returns before g_state is touched, so there is nothing for endEventEditor to
    // undo.
    if (!w->loadLayout(130, 98, kEventEditorLayout)) {
        delete w;
        return false;
    }
    g_state = EventEditorState{};
    g_state.event = ev;
    g_state.texts = t;
    g_state.backup = new EventRecord;
    g_state.backupTexts = new EventTexts;
    // The new backup is initialised before it is copied into, and then holds what Cancel will
    // restore.
    EventRecord::init(g_state.backup, g_state.backupTexts);
    EventRecord::copyFrom(g_state.backup, g_state.backupTexts, ev, t);
    g_state.currentEffectSet = 0;
    g_state.window = w;
    // The callbacks go in before the page list is filled, because the selection made there is what
    // shows the first page.
    w->sendEvent(CMD_SET_SELECTION_CALLBACK, kEvPageList, reinterpret_cast<uintptr_t>(&pageSelected), 0);
    w->sendEvent(CMD_SET_PREPARE_CALLBACK, kEvEffectList, reinterpret_cast<uintptr_t>(&prepareEffectRow), 0);
    w->sendEvent(CMD_SET_RELEASE_CALLBACK, kEvEffectList, reinterpret_cast<uintptr_t>(&releaseEffectRow), 0);
    refillPageList();
    return true;
}

void endEventEditor() {
    if (Window* w = g_state.window) {
        // Closed while g_state still points to the window, so a callback run during closing finds
        // its state.
        closeWindow(w);
        w->freeImages();
        delete w;
    }
    if (g_state.backup) {
        // The record and its texts are destroyed as a pair before their memory is deleted.
        EventRecord::destroy(g_state.backup, g_state.backupTexts);
        delete g_state.backup;
        delete g_state.backupTexts;
    }
    g_state = EventEditorState{};
}

// Blocks until the dialog ends. True means it ended by anything but Cancel, and the caller's
// record then holds the edits.
bool openEventEditor(EventRecord* ev, EventTexts* t) {
    if (!beginEventEditor(ev, t)) return false;
    const uint32_t result = runModalWindow(g_state.window, filter, 0, 0, false, 0);
    endEventEditor();
    return result != kEvCancel;
}

// Returns 0 for an event it has dealt with and 1 for one it leaves to others. OK and Cancel end
// the dialog by rewriting the event in place as EV_END_MODAL, with the result in p1.
uint32_t handleEventEditorControl(UiEvent* ev) {
    if (!g_state.event) return 1;
    const uint32_t id = uint32_t(ev->p1);
    // A button's click reaches the handler as its release (the press is tracked inside the button), so
    // the trigger and permanence buttons act on that alone, as every other button does.
    const bool choiceButton = (id >= kEvTriggerFirst && id < uint32_t(kEvTriggerFirst + kEvTriggerKinds)) ||
                              id == kEvPermanentOn || id == kEvPermanentOff;
    if (ev->type == (choiceButton ? EV_CONTROL_RELEASED : EV_CONTROL_ACTIVATED))
        return controlActivated(id, ev->p2) ? 0 : 1;
    if (ev->type != EV_CONTROL_RELEASED) return 1;
    switch (id) {
    case kEvOk: {
        std::string message;
        // When the condition does not compile, the window stays open and the event is not turned
        // into an end, so it can still be corrected.
        if (!compileKeepingScopes(nullptr, message)) {
            showMessageBox(getText(kNoCompileText), 0);
            return 0;
        }
        // Comes after compiling, which can change the scopes that this check depends on.
        checkEventEffectScopes(g_state.event);
        ev->type = EV_END_MODAL;
        ev->p1 = 1;
        return 0;
    }
    case kEvCancel:
        // Edits were made in the caller's record, so leaving without this copy would keep them.
        EventRecord::copyFrom(g_state.event, g_state.texts, g_state.backup, g_state.backupTexts);
        ev->type = EV_END_MODAL;
        ev->p1 = kEvCancel;
        return 0;
    case kEvClearEffects:
        // Clears the set of the page shown and leaves the other one alone. The list is rebuilt
        // because no effect belongs at the top any more.
        std::fill(currentSet(), currentSet() + kEffectCount, int8_t(0));
        refreshEffectPage(true);
        return 0;
    default:
        return 1;
    }
}

// The toolkit's reset forgets the window: it is dropped, not closed.
void resetEventEditorState() {
    g_state = EventEditorState{};
}
