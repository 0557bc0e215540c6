/*
 * Runs the scenario settings window from opening to closing and supplies the control helpers used
 * by its pages. beginScenarioSettings copies the block, loads the layout and shows page 0; a modal
 * loop then passes events to handleScenarioSettingsControl until OK or Cancel, and
 * endScenarioSettings destroys the window. Pages 0, 2 and 3 are drawn and handled here, the others
 * by the scenario page functions. Edits go into the live block as they are made, so Cancel works
 * by copying the saved bytes back. The window, block and current page are held in
 * g_scenarioWindow, which the helpers read.
 */
#include "editor/scenario_settings.h"

#include "detail_windows/dialog_controls.h"
#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "economy/players.h"
#include "editor/event_editor.h"
#include "editor/scenario_pages.h"
#include "editor/scenario_window_ids.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/text_utils.h"
#include "mapview/map_tools.h"
#include "ui/check_box.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/list_box.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/event_records.h"
#include "world/game_rules.h"
#include "world/message_windows.h"
#include "world/tables/fixed_tables.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// typedYear accepts these years, both ends included; the message in startYearTyped spells out the
// same two numbers and must change with them.
constexpr int32_t kFirstYear = 1800, kLastYear = 2100;
constexpr int32_t kDescriptionLength = 300;
constexpr int32_t kNameLength = 30, kBiographyLength = 250;
// The ADD button is hidden once the roster has this many players.
constexpr int32_t kMaxRosterShown = 32;
// The page titles by page; page 1 is never listed.
constexpr int32_t kPageTitles[kScenarioPages] = {1308, 1309, 1310, 1311, 1319, 1312, 1313, 1314,
                                                 1315, 1316, 1320, 1317, 1318, 2843, 3393};
// Controls of pages 0 to 3.
enum : uint16_t {
    kDescription = 33506,
    kStartYear = 33509,
    kEarliestYear = 33512,
    kLatestYear = 33515,
    kCampaignBox = 33596,
    kEventList = 33544,
    kNewEvent = 33549,
    kEditEvent = 33550,
    kDeleteEvent = 33551,
    kPlayerList = 33552,
    kAddPlayer = 33553,
    kRemovePlayer = 33554,
    kPortrait = 33555,
    kPlayerName = 33556,
    kPreviousProfile = 33557,
    kNextProfile = 33558,
    kHuman = 33559,
    kComputer = 33560,
    kSeatB = 33562,
    kSeatA = 33563,
    kSeatBoth = 33564,
    kOptionalBox = 33566,
    kTallyFirst = 33571, // three pairs
    // A control group rather than a control: the three controls barred to the first player join
    // it, so one event can lock or unlock them together.
    kFirstPlayerGroup = 33574,
    kCash = 33577,
};
// The selected player's portrait: frame = portrait number in the chairmen's 56-pixel set.
constexpr const char* kPortraits = "port_56.imb";
constexpr int32_t kPortraitWidth = 56, kPortraitHeight = 70;
// Plain labels take ids from here to the end of the page range.
constexpr uint16_t kFirstLabelId = 33850;
// Opening and closing replace the settings part as a whole, while the label counter restarts with
// each page drawn.
struct ScenarioWindowState {
    ScenarioSettingsState settings;
    uint16_t nextLabelId = kFirstLabelId;
};
ScenarioWindowState g_scenarioWindow;

std::string number(int64_t v);

Window* window() {
    return g_scenarioWindow.settings.settingsWindow;
}

// Does nothing when no window is open, so the helpers built on it need no test of their own.
void send(uint32_t command, uintptr_t id, uintptr_t p2 = 0, uintptr_t p3 = 0) {
    if (window()) window()->sendEvent(command, id, p2, p3);
}

// For fixed-size text fields, which may be full with no closing zero: reading stops at the field's
// length.
std::string clipped(const char* text, size_t length) {
    return std::string(text, strnlen(text, length));
}

// The first player of the roster: never removed, never a computer player, never seated by A alone.
bool isFirstPlayer(uint32_t id) {
    // With an empty roster there is no first player, and the answer is false.
    const Player* first = getRosterPlayer(0);
    return first && first->id == id;
}
Player* selectedPlayer() {
    // Gives null for no selection, for a record that no longer exists and for one marked inactive.
    // The live test comes first, so getPlayer is not asked about a dead id.
    const uint32_t id = g_scenarioWindow.settings.selectedPlayer;
    return id && isLiveRecord(g_playerTable, id) && getPlayer(id)->active ? getPlayer(id) : nullptr;
}

// Seat mode A is the second editor switch (a computer may sit there), B the third (a human may).
uint8_t& seatA(Player* p) {
    return p->editorFlags[1];
}
uint8_t& seatB(Player* p) {
    return p->editorFlags[2];
}

// Clears the whole field and offers at most size - 1 characters, so the last byte stays zero and
// no remnant of a longer text is left.
void storeText(char* field, size_t size, const char* text) {
    std::memset(field, 0, size);
    copyStringN(field, text, size - 1);
}

// ---- page 0 ----

uint16_t nextLabelId() {
    // When the ids run out, further labels share the last one instead of passing the end of the
    // range. Removal by range at the next page switch therefore still reaches them.
    return g_scenarioWindow.nextLabelId < kLastPageControl ? g_scenarioWindow.nextLabelId++
                                                           : kLastPageControl;
}

void drawGeneralPage() {
    ScenarioBlock& b = *g_scenarioWindow.settings.editedBlock;
    const int32_t x = kPageX + 10, w = kPageW - 20;
    addPageLabel(0, x, kPageY + 4, w, getText(474));
    // The description wraps over as many lines as its height holds, enough for all its characters;
    // the field is made at that height, as its line count is taken when it is attached.
    addPageFieldBox(x, kPageY + 26, w, 150);
    // Uses addDialogField directly because addPageField fixes the height at 18 and returns no
    // control to align.
    TextControl* description = addDialogField(window(), kDescription, x, kPageY + 26, w, 150,
                                              clipped(b.description, sizeof b.description).c_str(),
                                              kDescriptionLength, kDarkPageInk);
    description->rec.hJustify = 2, description->rec.vJustify = 1; // read from the box's top left, as written
    addPageLabel(0, x, kPageY + 186, w, getText(475));
    addPageLabel(0, x, kPageY + 216, 200, getText(476));
    // A year takes four figures; the "(or empty)" notes beside them need the rest of the line.
    addPageFieldBox(x + 200, kPageY + 216, 60, 18);
    addPageField(kStartYear, x + 200, kPageY + 216, 60, yearText(b.startYear), 4);
    addPageLabel(0, x, kPageY + 246, 200, getText(2295));
    addPageFieldBox(x + 200, kPageY + 246, 60, 18);
    addPageField(kEarliestYear, x + 200, kPageY + 246, 60, yearText(b.earliestYear), 4);
    addPageLabel(0, x + 264, kPageY + 246, w - 264, getText(2297));
    addPageLabel(0, x, kPageY + 276, 200, getText(2296));
    addPageFieldBox(x + 200, kPageY + 276, 60, 18);
    addPageField(kLatestYear, x + 200, kPageY + 276, 60, yearText(b.latestYear), 4);
    addPageLabel(0, x + 264, kPageY + 276, w - 264, getText(2298));
    addPageCheckBox(kCampaignBox, x, kPageY + 316, w, getText(2712), b.previewKind != 0);
}

// The number may be written to year even when the answer is false, so callers must use it only
// after a true result.
bool typedYear(uint32_t id, int32_t* year) {
    return parseInteger(pageFieldText(id), year) && *year >= kFirstYear && *year <= kLastYear;
}

void startYearTyped() {
    ScenarioBlock& b = *g_scenarioWindow.settings.editedBlock;
    int32_t year = 0;
    if (typedYear(kStartYear, &year)) {
        b.startYear = uint32_t(year);
    } else {
        showMessageBox(formatMessage(getText(254), "1800", "2100").c_str(), 0);
    }
    // Runs for accepted and refused input alike, so after a refusal the field goes back to the
    // stored year.
    setPageText(kStartYear, yearText(b.startYear));
}

// The earlier year may not lie after the start year, the later one not before it; a refused year is
// not stored and the field shows empty.
void boundYearTyped(uint32_t id) {
    ScenarioBlock& b = *g_scenarioWindow.settings.editedBlock;
    int32_t year = 0;
    const bool earlier = id == kEarliestYear;
    // With a start year of 1850, an earliest year of 1840 or 1850 fits and 1851 does not; for the
    // latest year 1850 fits and 1849 does not.
    const bool fits =
        typedYear(id, &year) && (earlier ? uint32_t(year) <= b.startYear : uint32_t(year) >= b.startYear);
    if (fits && earlier) b.earliestYear = uint32_t(year);
    if (fits && !earlier) b.latestYear = uint32_t(year);
    setPageText(id, fits ? yearText(uint32_t(year)) : "");
}

// ---- page 2 ----

std::string eventRowText(uint32_t id) {
    // The row shows message 3 if it has at least two characters, else message 0 under the same
    // rule, else the stock text 261.
    const EventTexts& t = eventTexts(id);
    if (t.messages[3].size() >= 2) return t.messages[3];
    if (t.messages[0].size() >= 2) return t.messages[0];
    return getText(261);
}

// Rebuilds the list from the event table, keeping the scroll position but moving the selection to
// the first row.
void refillEventList() {
    auto* list = dynamic_cast<ListBoxControl*>(window()->findControl(kEventList));
    if (!list) return;
    // Taken before the rows are cleared, to be put back at the end.
    const int32_t top = list->topRow;
    send(CMD_CLEAR_ROWS, kEventList);
    // Ids run until nextId gives 0. Each row carries its event's id as data, which is how
    // selectedEvent finds the record.
    if (g_eventTable)
        for (uint32_t id = g_eventTable->firstId(); id; id = g_eventTable->nextId(id))
            send(CMD_ADD_ROW_QUIETLY, kEventList, reinterpret_cast<uintptr_t>(eventRowText(id).c_str()), id);
    // The rows were added quietly, so this one refresh covers them all.
    send(CMD_REFRESH, kEventList);
    if (!list->rowTexts.empty()) send(CMD_SELECT, kEventList, 0);
    // Limited to the last possible top row, since the list may be shorter than before.
    list->topRow = std::min(top, list->maxTopRow);
}

void drawEventsPage() {
    const int32_t x = kPageX + 10;
    addPageLabel(0, x, kPageY + 4, kPageW - 20, getText(479));
    addPageList(kEventList, x, kPageY + 30, kPageW - 20, kEventListHeight, 18, kEventListImages);
    for (int32_t t = 480; t <= 485; ++t)
        addPageLabel(0, x, kPageY + 290 + (t - 480) * 14, kPageW - 20, getText(t));
    addPageButton(kNewEvent, x, kPageY + 380, "NEW");
    addPageButton(kEditEvent, x + 130, kPageY + 380, "EDIT");
    addPageButton(kDeleteEvent, x + 260, kPageY + 380, "DELETE");
    refillEventList();
}

// Returns 0 when there is no window, no list, no selected row or no living record behind the row,
// so callers have a single value to test.
uint32_t selectedEvent() {
    auto* list = dynamic_cast<ListBoxControl*>(window() ? window()->findControl(kEventList) : nullptr);
    if (!list || list->selectedRow < 0 || list->selectedRow >= int32_t(list->rowDataWords.size())) return 0;
    const uint32_t id = uint32_t(list->rowDataWords[size_t(list->selectedRow)]);
    return isLiveRecord(g_eventTable, id) ? id : 0;
}

// The event is edited in a local record and joins the table only when the editor returns true, so
// cancelling leaves the table unchanged.
void newEvent() {
    EventRecord record{};
    EventTexts texts;
    EventRecord::init(&record, &texts);
    std::string message;
    // Gives the new event a compiled condition before the editor opens, so it does not start
    // without one.
    EventRecord::compile(&record, &texts, "Random1To10000 < 1000", message);
    if (openEventEditor(&record, &texts) && g_eventTable) {
        // An id of 0 means the table gave no record; the edited event is then dropped.
        const uint32_t id = g_eventTable->add(nullptr);
        if (id) {
            // copyFrom then starts from a zeroed record instead of whatever bytes the slot held.
            std::memset(static_cast<void*>(getEvent(id)), 0, sizeof(EventRecord));
            EventRecord::copyFrom(getEvent(id), &eventTexts(id), &record, &texts);
            refillEventList();
        }
    }
    // Matches the init above and runs whether or not the event was kept.
    EventRecord::destroy(&record, &texts);
}

// Edits the stored record directly, unlike newEvent. The list is rebuilt on success because the
// row text comes from the event's messages.
void editEvent() {
    const uint32_t id = selectedEvent();
    if (!id) return showMessageBox(getText(371), 0);
    if (openEventEditor(getEvent(id), &eventTexts(id))) refillEventList();
}

void removeEvent() {
    auto* list = dynamic_cast<ListBoxControl*>(window()->findControl(kEventList));
    // An id other than 0 also proves that the list exists, so it can be used below without a test.
    const uint32_t id = selectedEvent();
    if (!id) return showMessageBox(getText(371), 0);
    // The row is removed first, while selectedRow still points at it, and the record afterwards.
    send(CMD_REMOVE_ROW, kEventList, uintptr_t(list->selectedRow));
    deleteEvent(id);
}

// ---- page 3 ----

void refillPlayers();

// refillPlayers selects a row itself, which can call back here; the busy count stops the two from
// calling each other without end.
void playerSelected(int32_t, int32_t data) {
    if (g_scenarioWindow.settings.playerListBusy) return;
    g_scenarioWindow.settings.selectedPlayer = uint32_t(data);
    refillPlayers();
}

void drawPlayersPage() {
    const int32_t x = kPageX + 10;
    // The list's rows, the tallies and the selected player's details are left empty here and
    // filled by refillPlayers at the end.
    addPageList(kPlayerList, x, kPageY + 4, 180, kRosterListHeight, 18, kRosterListImages);
    send(CMD_SET_SELECTION_CALLBACK, kPlayerList, reinterpret_cast<uintptr_t>(&playerSelected));
    // One under the other: side by side the two buttons are wider than the list above them.
    addPageButton(kAddPlayer, x, kPageY + 210, "ADD");
    addPageButton(kRemovePlayer, x, kPageY + 243, "REMOVE");
    addDialogPicture(window(), kPortrait, x + 200, kPageY + 4, kPortraitWidth, kPortraitHeight, kPortraits,
                     0);
    addPageButton(kPreviousProfile, x + 200 + kPortraitWidth + 6, kPageY + 6, "<");
    addPageButton(kNextProfile, x + 200 + kPortraitWidth + 6, kPageY + 40, ">");
    addPageLabel(kPlayerName, x + 200, kPageY + 80, 170, " ");
    // Group 1 joins human and computer, group 2 the three seat modes, so each set allows one
    // choice.
    addPageCheckBox(kHuman, x + 200, kPageY + 104, 170, getText(498), false, 1);
    addPageCheckBox(kComputer, x + 200, kPageY + 124, 170, getText(499), false, 1);
    addPageCheckBox(kSeatB, x + 200, kPageY + 150, 170, getText(500), false, 2);
    addPageCheckBox(kSeatA, x + 200, kPageY + 170, 170, getText(501), false, 2);
    addPageCheckBox(kSeatBoth, x + 200, kPageY + 190, 170, getText(502), false, 2);
    addPageCheckBox(kOptionalBox, x + 200, kPageY + 216, 170, getText(503), false);
    addPageLabel(0, x + 200, kPageY + 244, 80, getText(504));
    // Eleven characters hold the longest 32-bit amount, -2147483648.
    addPageField(kCash, x + 290, kPageY + 244, 80, " ", 11);
    // "Total" heads the three tallies of the roster, each label with its figures beside it.
    addPageLabel(0, x, kPageY + 266, kPageW - 20, getText(139));
    for (int32_t i = 0; i < 3; ++i) {
        addPageLabel(0, x, kPageY + 286 + 22 * i, 200, getText(505 + i));
        addPageLabel(uint16_t(kTallyFirst + i), x + 210, kPageY + 286 + 22 * i, 100, " ");
    }
    addPageLabel(0, x, kPageY + 356, kPageW - 20, getText(508));
    // The controls the first player may not use.
    for (uint32_t id : {uint32_t(kRemovePlayer), uint32_t(kComputer), uint32_t(kSeatA)})
        if (Control* c = window()->findControl(id)) c->rec.group = kFirstPlayerGroup;
    const Player* first = getRosterPlayer(0);
    // A selection that is missing or no longer valid falls back to the first player, so the page
    // opens with someone's details shown.
    if (!selectedPlayer() && first) g_scenarioWindow.settings.selectedPlayer = first->id;
    refillPlayers();
}

std::string number(int64_t v) {
    return std::to_string(v);
}

// Brings all of page 3 in line with the player records. It can be called after any change and does
// nothing while another page is shown.
void refillPlayers() {
    if (!window() || g_scenarioWindow.settings.page != 3) return;
    // Both are counters rather than flags, so this can run inside a page switch that has already
    // suspended refreshes. They must be lowered again before returning.
    ++g_scenarioWindow.settings.playerListBusy;
    ++g_refreshSuspended;
    // Takes input away from the barred controls when the first player is selected and gives it
    // back for anyone else.
    send(isFirstPlayer(g_scenarioWindow.settings.selectedPlayer) ? CMD_CLEAR_ENABLE_BITS
                                                                 : CMD_SET_ENABLE_BITS,
         kFirstPlayerGroup, kEnableInput);
    showPageControl(kAddPlayer, getPlayerCount() < kMaxRosterShown);
    // A shown window leaves the scenario's tallies as they are: they are the game's.
    if (!g_scenarioWindow.settings.viewOnly) recountPlayerTallies();
    uint32_t t[6];
    // The tallies are three pairs: t[0]/t[1] fill the first label, t[2]/t[3] the second and
    // t[4]/t[5] the third.
    std::memcpy(t, g_scenarioWindow.settings.editedBlock->playerTallies, sizeof t);
    for (int32_t i = 0; i < 3; ++i)
        setPageText(uint32_t(kTallyFirst + i),
                    formatMessage("%s/%s", number(t[2 * i]).c_str(), number(t[2 * i + 1]).c_str()).c_str());
    send(CMD_CLEAR_ROWS, kPlayerList);
    for (int32_t n = 0; n < getPlayerCount(); ++n) {
        const Player* p = getRosterPlayer(n);
        if (!p) continue;
        // Numbering starts at 0, so the first player reads as 0) and the name.
        const std::string row =
            formatMessage("%s) %s", number(n).c_str(), clipped(p->name, sizeof p->name).c_str());
        send(CMD_ADD_ROW, kPlayerList, reinterpret_cast<uintptr_t>(row.c_str()), p->id);
    }
    // Selects by player id, because a player's row number changes when someone before it is
    // removed.
    send(CMD_SELECT_BY_DATA, kPlayerList, g_scenarioWindow.settings.selectedPlayer);
    if (Player* p = selectedPlayer()) {
        send(CMD_SET_IMAGE, kPortrait, p->portrait);
        setPageText(kPlayerName, clipped(p->name, sizeof p->name).c_str());
        tickPageBox(p->human ? kHuman : kComputer, true);
        // A player must have at least one seat mode. A record with neither is given both here, so
        // showing it also changes it.
        if (!seatA(p) && !seatB(p)) seatA(p) = seatB(p) = 1;
        // Both flags set tick the combined box; otherwise the one that is set decides.
        tickPageBox(seatA(p) && seatB(p) ? kSeatBoth : seatA(p) ? kSeatA : kSeatB, true);
        tickPageBox(kOptionalBox, p->editorFlags[0] != 0);
        setPageText(kCash, number(int64_t(p->cash)).c_str());
    }
    --g_refreshSuspended;
    --g_scenarioWindow.settings.playerListBusy;
    // The refreshes above were held back so the page repaints once; a page being drawn repaints itself.
    if (!g_refreshSuspended) {
        window()->invalidate();
        updateScreen();
    }
}

// Gives the player the profile's portrait, name and biography, replacing what was there. A number
// outside the table is taken as profile 0.
void applyProfile(Player* p, int32_t profile) {
    if (profile < 0 || profile >= kChairmanProfileRows) profile = 0;
    const ChairmanProfile& row = kChairmanProfiles[profile];
    p->profile = int8_t(profile);
    p->portrait = row.portrait;
    // Profile 0 is generic, so its name is built from a common text and the player's id to tell
    // such players apart.
    if (profile == 0)
        storeText(p->name, sizeof p->name,
                  formatMessage("%s %s", getText(kPlayerNameText), number(p->id).c_str()).c_str());
    else
        storeText(p->name, kNameLength + 1, getText(row.nameText));
    // The extra byte is for the closing zero: up to 250 characters of the biography are kept.
    storeText(p->biography, kBiographyLength + 1, getText(row.biographyText));
    refreshPlayerListPanel();
}

void addPlayer() {
    // An inactive record is reused before a new one is made; the search ends at the first it
    // finds.
    uint32_t free = 0;
    if (g_playerTable)
        for (uint32_t id = g_playerTable->firstId(); id && !free; id = g_playerTable->nextId(id))
            if (!getPlayer(id)->active) free = id;
    if (!free) {
        const ChairmanProfile& row = kChairmanProfiles[0];
        const uint32_t id = createPlayer(row.portrait, getText(row.nameText), getText(row.biographyText), 0);
        // When no player could be created, the previous selection stays.
        if (id) g_scenarioWindow.settings.selectedPlayer = id;
        refreshPlayerListPanel();
        return refillPlayers();
    }
    Player* p = getPlayer(free);
    p->active = 1;
    addRosterPlayer(free);
    p->cash = kStartingPlayerCash;
    // Overwrites the name, portrait and biography left by the record's former player.
    applyProfile(p, 0);
    g_scenarioWindow.settings.selectedPlayer = free;
    refillPlayers();
}

void removePlayer() {
    Player* p = selectedPlayer();
    // The button is already locked for the first player; this test holds the rule for any other
    // caller.
    if (!p || isFirstPlayer(p->id)) return;
    int32_t position = 0;
    // The position has to be found while the player is still in the roster.
    while (position < getPlayerCount() && getRosterPlayer(position) != p)
        ++position;
    // Noted before the removal, as the record should not be read afterwards.
    const bool viewed = g_shownPlayerId == int32_t(p->id);
    Player::remove(p);
    // The next player has moved into the freed position, so the index is kept. Only the last one
    // steps back: with three players, removing position 2 leaves two and selects position 1.
    if (position >= getPlayerCount()) position = getPlayerCount() - 1;
    const Player* next = position >= 0 ? getRosterPlayer(position) : nullptr;
    // If the removed player was the one being viewed, the view moves to the newly selected one.
    if (next && viewed) selectCompanyView(next->id);
    g_scenarioWindow.settings.selectedPlayer = next ? next->id : 0;
    refreshPlayerListPanel();
    refillPlayers();
}

void stepProfile(int32_t step) {
    Player* p = selectedPlayer();
    if (!p) return;
    applyProfile(p, pickFreeChairmanProfile(p->profile, step, 1));
    refillPlayers();
}

// Stores one change to the selected player and returns false for ids that are not page 3's, so the
// caller can try the other pages.
bool playerControl(uint32_t id, uintptr_t state) {
    Player* p = selectedPlayer();
    switch (id) {
    case kHuman:
        if (p) p->human = 1;
        break;
    case kComputer:
        // The click may already have ticked the box; since the record is unchanged, refillPlayers
        // below puts the right one back.
        if (p && isFirstPlayer(p->id))
            showMessageBox(getText(2290), 0);
        else if (p)
            p->human = 0;
        break;
    case kSeatB:
        // The two flags are set together in each seat case, so the choices stay exclusive and at
        // least one remains set.
        if (p) seatB(p) = 1, seatA(p) = 0;
        break;
    case kSeatA:
        if (p && isFirstPlayer(p->id))
            showMessageBox(getText(2291), 0);
        else if (p)
            seatA(p) = 1, seatB(p) = 0;
        break;
    case kSeatBoth:
        if (p) seatA(p) = seatB(p) = 1;
        break;
    case kOptionalBox:
        if (p) p->editorFlags[0] = state ? 1 : 0;
        break;
    case kCash: {
        int32_t cash = 0;
        // Text that is not a number leaves the cash alone, and the refill restores the field.
        if (p && parseInteger(pageFieldText(kCash), &cash)) p->cash = cash;
        break;
    }
    default:
        return false;
    }
    refillPlayers();
    return true;
}

void drawPage(int32_t page) {
    switch (page) {
    case 0:
        return drawGeneralPage();
    case 2:
        return drawEventsPage();
    case 3:
        return drawPlayersPage();
    default:
        return drawScenarioPage(page);
    }
}

// Gives the modal loop a function of the form it expects around the public handler.
uint32_t filter(UiEvent* ev) {
    return handleScenarioSettingsControl(ev);
}

} // namespace

// The page functions reach the window, the block and the selected kind through this reference; it
// stays the same object, but its contents are reset at opening and closing.
ScenarioSettingsState& scenarioSettings() {
    return g_scenarioWindow.settings;
}

// The text lives in one static string, so the pointer holds only until the next call: use or copy
// it before asking for another year. Year 0 gives an empty text.
const char* yearText(uint32_t year) {
    static std::string text;
    text = year ? number(year) : std::string();
    return text.c_str();
}

// Takes the field's own rectangle and draws the box around it: a field of 60 by 18 gets a box of
// 68 by 24. Call it with the same numbers as the field.
void addPageFieldBox(int32_t x, int32_t y, int32_t width, int32_t height) {
    addDialogFieldBox(window(), nextLabelId(), x - 4, y - 3, width + 8, height + 6);
}
// Id 0 asks for the next free label id. Give a real id when the text must be changed later.
void addPageLabel(uint16_t id, int32_t x, int32_t y, int32_t width, const char* text) {
    if (!id) id = nextLabelId();
    addDialogText(window(), id, x, y, width, 16, text, kDarkPageInk);
}
void addPageField(uint16_t id, int32_t x, int32_t y, int32_t width, const char* text, uint32_t maxLength) {
    addDialogField(window(), id, x, y, width, 18, text, maxLength, kDarkPageInk);
}
void addPageCheckBox(uint16_t id, int32_t x, int32_t y, int32_t width, const char* label, bool ticked,
                     uint32_t radioGroup) {
    addDialogCheckBox(window(), id, x, y, width, label, ticked, radioGroup, kDarkPageInk);
}
void addPageButton(uint16_t id, int32_t x, int32_t y, const char* caption) {
    addDialogButton(window(), id, x, y, 0, 0, "buttons.imb", 0, 1);
    setPageText(id, caption);
}
void addPageList(uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height, int32_t rowHeight,
                 const char* set) {
    addDialogList(window(), id, x, y, width, height, rowHeight, set);
}
// An empty text is sent as one blank, and a text control is then cleared directly. Without that,
// pageFieldText would return the blank as if it had been typed.
void setPageText(uint32_t id, const char* text) {
    send(CMD_SET_TEXT, id, reinterpret_cast<uintptr_t>(text && *text ? text : " "));
    if (auto* t = dynamic_cast<TextControl*>(window() ? window()->findControl(id) : nullptr);
        t && !(text && *text))
        t->text.clear();
}
void tickPageBox(uint32_t id, bool ticked) {
    send(CMD_SET_TICKED, id, ticked ? 1 : 0);
}
void showPageControl(uint32_t id, bool shown) {
    send(shown ? CMD_SET_STATE : CMD_CLEAR_STATE, id, kStateShown);
}
// The pointer belongs to the control, so it must be used before the control's text changes or the
// page is replaced. A missing control gives an empty text.
const char* pageFieldText(uint32_t id) {
    auto* t = dynamic_cast<TextControl*>(window() ? window()->findControl(id) : nullptr);
    return t ? t->text.c_str() : "";
}

// Only the page list and the closing buttons stay usable in a window that shows the settings.
void leaveOnlyNavigation(Window* w) {
    if (!g_scenarioWindow.settings.viewOnly) return;
    for (Control* c = w->firstControl; c; c = c->next) {
        // A part of a larger control is judged by its parent's id, so the pieces of the page list
        // stay usable along with it.
        const uint32_t id = c->parent ? c->parent->rec.id : c->rec.id;
        if (id != kSettingsPageList && id != kSettingsOk && id != kSettingsCancel)
            c->clearState(kStateActive);
    }
}

bool beginScenarioSettings(ScenarioBlock* block) {
    // One window at a time: a second call while one is open is refused and leaves the first
    // untouched.
    if (g_scenarioWindow.settings.settingsWindow || !block) return false;
    auto* w = new Window;
    if (!w->loadLayout(130, 98, kScenarioSettingsLayout)) {
        delete w;
        return false;
    }
    // The reset comes before the fields below are set, as it would wipe them afterwards.
    g_scenarioWindow.settings = ScenarioSettingsState{};
    g_scenarioWindow.settings.editedBlock = block;
    g_scenarioWindow.settings.viewOnly = !mapEditingToolsUsable();
    const auto* bytes = reinterpret_cast<const uint8_t*>(block);
    // A byte copy of the whole block, taken before any edit, for Cancel to put back.
    g_scenarioWindow.settings.blockBackup.assign(bytes, bytes + sizeof(ScenarioBlock));
    g_scenarioWindow.settings.settingsWindow = w;
    w->sendEvent(CMD_SET_TEXT, kSettingsName,
                 reinterpret_cast<uintptr_t>(clipped(block->name, sizeof block->name).c_str()), 0);
    // The page number travels as row data because page 1 is left out: list row 1 is page 2.
    for (int32_t page = 0; page < kScenarioPages; ++page)
        if (page != 1)
            w->sendEvent(CMD_ADD_ROW, kSettingsPageList,
                         reinterpret_cast<uintptr_t>(getText(kPageTitles[page])), uintptr_t(page));
    // Attached before the first selection, so selecting row 0 can draw the page.
    w->sendEvent(CMD_SET_SELECTION_CALLBACK, kSettingsPageList,
                 reinterpret_cast<uintptr_t>(&showScenarioSettingsPage), 0);
    ++g_refreshSuspended;
    w->sendEvent(CMD_SELECT, kSettingsPageList, 0, 0);
    // Covers a selection that did not call back: the page number is then still below 0.
    if (g_scenarioWindow.settings.page < 0) showScenarioSettingsPage(0, 0);
    --g_refreshSuspended;
    w->sendEvent(CMD_SET_PAINT_CALLBACK, kSettingsPageArea, 0, 0);
    leaveOnlyNavigation(w);
    return true;
}

// Destroys the window if there is one and clears the state, so no pointer to it remains and
// beginScenarioSettings can run again. The tuning is applied after Cancel as well, from the block
// as it then stands.
void endScenarioSettings() {
    if (Window* w = g_scenarioWindow.settings.settingsWindow) {
        closeWindow(w);
        w->freeImages();
        delete w;
    }
    g_scenarioWindow.settings = ScenarioSettingsState{};
    applyScenarioTuning();
}

// Blocks until the window closes. False means either Cancel or that the window could not be
// opened.
bool openScenarioSettings(ScenarioBlock* block) {
    if (!beginScenarioSettings(block)) return false;
    const uint32_t result = runModalWindow(g_scenarioWindow.settings.settingsWindow, filter, 0, 0, false, 0);
    endScenarioSettings();
    return result != kSettingsCancel;
}

bool openScenarioSettings() {
    return openScenarioSettings(&g_scenario);
}

// The page comes from the second argument, the row's data; the row number is not used. Refreshes
// are held back until the new page is complete, so it is painted once.
void showScenarioSettingsPage(int32_t, int32_t page) {
    Window* w = window();
    if (!w || page < 0 || page >= kScenarioPages || page == 1) return;
    ++g_refreshSuspended;
    // Two removals are needed because the check-box rows have ids outside the page range.
    w->removeControls(kFirstPageControl, kLastPageControl, nullptr);
    removeScenarioPageRows();
    // The old labels are gone, so their ids can be given out again.
    g_scenarioWindow.nextLabelId = kFirstLabelId;
    // Must be set before drawing: refillPlayers, called while page 3 is drawn, returns at once
    // unless the page is already 3.
    g_scenarioWindow.settings.page = page;
    drawPage(page);
    // The controls just made are active, so a view-only window has to be locked again after each
    // page.
    leaveOnlyNavigation(w);
    --g_refreshSuspended;
    w->invalidate();
    updateScreen();
}

// Returns 0 for an event it has dealt with and 1 for one it has not.
uint32_t handleScenarioSettingsControl(UiEvent* ev) {
    if (!g_scenarioWindow.settings.editedBlock) return 1;
    // In a view-only window just the two closing buttons get through. Pages can still be changed,
    // because the page list works through its own callback.
    if (g_scenarioWindow.settings.viewOnly && ev->p1 != kSettingsOk && ev->p1 != kSettingsCancel) return 1;
    ScenarioBlock& b = *g_scenarioWindow.settings.editedBlock;
    const uint32_t id = uint32_t(ev->p1);
    if (ev->type == EV_CONTROL_ACTIVATED) {
        switch (id) {
        case kSettingsName:
            storeText(b.name, sizeof b.name, pageFieldText(kSettingsName));
            return 0;
        case kDescription:
            storeText(b.description, sizeof b.description, pageFieldText(kDescription));
            return 0;
        case kStartYear:
            startYearTyped();
            return 0;
        case kEarliestYear:
        case kLatestYear:
            boundYearTyped(id);
            return 0;
        case kCampaignBox:
            b.previewKind = b.previewKind ? 0 : 1;
            return 0;
        case kEventList:
            if (ev->p4 == 2) editEvent(); // a double-click (p3 is the row's data, the event id)
            return 0;
        default:
            // Player controls are tried only while page 3 is open; anything they do not recognise
            // goes on to the other pages' handler.
            if (g_scenarioWindow.settings.page == 3 && playerControl(id, ev->p2)) return 0;
            return handleScenarioPageControl(ev) ? 0 : 1;
        }
    }
    if (ev->type != EV_CONTROL_RELEASED) return 1;
    switch (id) {
    case kSettingsOk:
    case kSettingsCancel:
        // Restores the block alone; changes to players, events or the game state are not part of
        // the copy. The cargo kinds are rebuilt after this, from the restored values.
        if (id == kSettingsCancel) std::memcpy(&b, g_scenarioWindow.settings.blockBackup.data(), sizeof b);
        rebuildAvailableCargoKinds();
        ++g_refreshSuspended;
        // Turns the click into the event that ends the modal loop, with the button's id as the
        // result that openScenarioSettings compares with Cancel.
        ev->type = EV_END_MODAL;
        ev->p1 = id;
        return 0;
    case kNewEvent:
        newEvent();
        return 0;
    case kEditEvent:
        editEvent();
        return 0;
    case kDeleteEvent:
        removeEvent();
        return 0;
    case kAddPlayer:
        addPlayer();
        return 0;
    case kRemovePlayer:
        removePlayer();
        return 0;
    case kPreviousProfile:
        stepProfile(-1);
        return 0;
    case kNextProfile:
        stepProfile(1);
        return 0;
    default:
        // The preset buttons of pages 4 and 7 are released like the buttons above and are handled
        // there.
        return handleScenarioPageControl(ev) ? 0 : 1;
    }
}

// The toolkit's reset forgets the window: it is dropped, not closed.
void resetScenarioSettingsState() {
    g_scenarioWindow = ScenarioWindowState{};
}
