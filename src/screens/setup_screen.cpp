#include "screens/setup_screen.h"

#include "detail_windows/high_scores.h"
#include "detail_windows/player_edit_dialog.h"
#include "editor/pcx_import.h"

#include "engine/cd_music.h"
#include "engine/fatal.h"
#include "engine/format.h"
#include "engine/input_queue.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/options.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "engine/timing.h"
#include "mapview/editor_frame.h"
#include "net/connections.h"
#include "net/dispatch.h"
#include "net/lobby_start.h"
#include "net/session.h"
#include "net/setup_protocol.h"
#include "screens/credits.h"
#include "screens/file_chooser.h"
#include "screens/file_options.h"
#include "screens/file_windows_ids.h"
#include "screens/message_box.h"
#include "screens/row_drawing.h"
#include "screens/screen_switch.h"
#include "screens/setup_window_ids.h"
#include "screens/two_value_dialog.h"
#include "sim/commands.h"
#include "ui/button.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/control_record.h"
#include "ui/cursor.h"
#include "ui/list_box.h"
#include "ui/screen_update.h"
#include "ui/scroll_bar.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "ui/zone.h"
#include "world/message_windows.h"
#include "world/net_session.h"
#include "world/tables/fixed_tables.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr int32_t kStates = 18;
constexpr int32_t kPanelShift = 511;
// AUTO JOIN's wait while no session is listed.
constexpr int32_t kAutoJoinWaitText = 521;
constexpr uint16_t kPanelBits = kEnableVisible | kEnableInput;
constexpr uint32_t kSeatRow = 0x8000;
constexpr const char* kReadySound = "horse61m.raw";
constexpr const char* kVersion = "1.55";
constexpr uint32_t kHintDelayMs = 3600;
// What the modal loop of the file chooser answers when a held-back press ends it.
constexpr uint32_t kChooserEndStart = 406, kChooserEndOther = 407;

struct SetupScreenState {
    int32_t state = 1;
    bool panelMoved = false;
    bool noScenario = false;
    uint32_t pendingChoice = 0; // a choice button 3278-3281 to take on the next idle event
    bool deferred = false;
    UiEvent deferredEvent{};
    int32_t optionRefresh = 0; // option commands are not sent while the controls are being set
    bool choosingSaved = false;
    bool choosingFile = false;
    GameSetupRecord kept{};
    uint32_t idleStamp = 0;
    bool stamped = false;
    bool hintsShown = false;
    bool lobbyTaken = false;    // a lobby start is taken on the first idle event, once
    uint8_t campaignChoice = 0; // the campaign set a campaign entry starts
};
SetupScreenState g_screen;
void (*g_otherChatLine)(NetMachine&, uint32_t, const char*) = nullptr;
constexpr size_t kMaxChatLine = 900;

// The panels of each state other than the connection's own (added for states 6 to 10).
const std::initializer_list<uint16_t> kStatePanels[kStates + 1] = {
    {},
    {3100},
    {3100, 3101},
    {3100, 3101, 3118, 3122},
    {3100, 3101, 3104, 3105},
    {3100, 3102},
    {3100, 3102, 3107},
    {3100, 3102, 3106, 3111, 3119, 3122},
    {3100, 3102, 3106, 3111, 3119, 3122, 3105},
    {3100, 3102, 3106, 3111, 3119, 3122, 3124, 3105},
    {3100, 3102, 3106, 3111, 3119, 3122, 3120, 3121},
    {3100, 3103},
    {3100, 3103},
    {3100, 3103, 3105},
    {3100, 3101, 3105, 3118, 3122},
    {3100, 3101, 3118, 3120, 3121, 3122},
    {3100, 3101, 3123, 3105},
    {3100, 3101, 3125, 3126},
    {3100, 3101, 3126},
};

Window* window() {
    return screenWindow(kGameSetupScreen);
}
Control* control(uint32_t id) {
    Window* w = window();
    return w ? w->findControl(id) : nullptr;
}
void tell(uint32_t command, uint32_t id, uintptr_t value = 0) {
    if (Window* w = window()) w->sendEvent(command, id, value, 0);
}
void setText(uint32_t id, const std::string& text) {
    tell(CMD_SET_TEXT, id, reinterpret_cast<uintptr_t>(text.c_str()));
}
void setOn(uint32_t id, bool on) {
    tell(on ? CMD_SET_STATE : CMD_CLEAR_STATE, id, kStateActive);
}
void setShownControl(uint32_t id, bool shown) {
    tell(shown ? CMD_SET_STATE : CMD_CLEAR_STATE, id, kStateShown);
}
// A toggle button is down while highlighted.
bool isDown(uint32_t id) {
    const Control* c = control(id);
    return c && (c->state & kStateHighlighted);
}
void setDown(uint32_t id, bool down) {
    if (Control* c = control(id)) {
        if (down)
            c->setState(kStateHighlighted);
        else
            c->clearState(kStateHighlighted);
    }
}
void showPanel(uint16_t panel, bool shown) {
    tell(shown ? CMD_SET_ENABLE_BITS : CMD_CLEAR_ENABLE_BITS, panel, kPanelBits);
}

// Our transport offers TCP/IP alone: an open session is of that type.
int32_t netConnectionType() {
    return isNetSessionOpen() ? kNetConnectionTcpIp : 0;
}
bool sessionOpen() {
    return isNetSessionOpen();
}
bool isHost() {
    return g_setupSessionCalls.isSessionHost && g_setupSessionCalls.isSessionHost();
}

void message(int32_t text) {
    showMessageBox(getText(text), 0);
}

// With other players present, leaving asks first; 103 keeps everything.
bool confirmLeaving(uint32_t pressed) {
    const int32_t seats = getSeatCount();
    if (seats < 2) return true;
    const std::string others = std::to_string(seats - 1);
    const std::string text = formatMessage(getText(187), others.c_str());
    logMessage("MPDisc");
    if (showMessageBox(text.c_str(), kBoxOkCancel, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 0) != 103)
        return true;
    setDown(pressed, !isDown(pressed));
    return false;
}

void moveControl(uint32_t id, int32_t dx) {
    if (Control* c = control(id)) {
        c->rec.x = int16_t(c->rec.x + dx);
        c->onGeometryChanged();
    }
}
void movePanels(bool left) {
    if (left == g_screen.panelMoved) return;
    g_screen.panelMoved = left;
    const int32_t dx = left ? -kPanelShift : kPanelShift;
    tell(CMD_MOVE_GROUP, kSetupScenarioPanel, uintptr_t(intptr_t(dx)));
    for (uint32_t id : {uint32_t(kSetupMovedB), uint32_t(kSetupMovedA), uint32_t(kSetupMovedC)})
        moveControl(id, -dx);
}

void refreshOptionControls() {
    ++g_screen.optionRefresh;
    const uint8_t a = setupOptionA(), b = setupOptionB();
    for (uint32_t i = 0; i < 3; ++i) {
        setDown(kSetupFirstOptionA + i, a == i);
        setDown(kSetupFirstOptionB + i, b == i);
    }
    setDown(kSetupOptionFlag, (g_gameSetup.difficulty & 0x40) != 0);
    for (uint32_t t = 0; t < 5; ++t)
        setShownControl(kSetupFirstTypeMark + t, g_gameSetup.gameType == t);
    for (int32_t i = 0; i < 2; ++i) {
        const uint8_t v = g_gameSetup.percentages[i];
        const uint32_t bar = i == 0 ? kSetupPercent1 : kSetupPercent2;
        if (v >= 1 && v <= 9) tell(CMD_SELECT, bar, uintptr_t(v - 1));
        setText(i == 0 ? kSetupPercent1Text : kSetupPercent2Text, v ? percentageText(v) : std::string(" "));
    }
    setText(kSetupComputerCountText, std::to_string(g_gameSetup.computerPlayers));
    --g_screen.optionRefresh;
}

void refreshDescription() {
    setText(kSetupDescription, setupDescriptionLine());
}
void refreshDifficulty() {
    setText(kSetupDifficulty, difficultyText());
}

// The name a computer row shows: its chairman profile's name text, or text 2700 while it has no slot.
// (The world's player names are not loaded before the start, so the profile table answers.)
std::string computerRowName(uint32_t index) {
    for (const auto& slot : g_gameSetup.slots)
        if ((slot[3] & 1) && slot[1] == 255 && slot[2] == index)
            return getText(kChairmanProfiles[slot[0] < kChairmanProfileRows ? slot[0] : 0].nameText);
    return getText(2700);
}

const NetPlayerRow* seatRow(uint32_t value) {
    return (value & kSeatRow) ? getNetPlayerByIndex(int32_t(value & 0x7FFF) + 1) : nullptr;
}
bool ownSeat(uint32_t value) {
    if (!(value & kSeatRow)) return false;
    const NetPlayerRow* row = seatRow(value);
    return row ? row->playerId == getOwnNetPlayerId() : (value & 0x7FFF) == 0;
}
std::string seatName(uint32_t value) {
    if (const NetPlayerRow* row = seatRow(value)) return row->name;
    return g_options ? std::string(g_options->playerName) : std::string(getText(51));
}

// The row's six zones side by side (ready, file, name, memory, ping and the rest), each with its help.
constexpr int32_t kZoneWidths[6] = {18, 20, 132, 40, 45, 20};
constexpr int32_t kZoneTexts[6] = {2217, 2699, 2218, 2219, 2220, 2221};
int32_t zoneLeft(int32_t zone) {
    int32_t x = 0;
    for (int32_t i = 0; i < zone; ++i)
        x += kZoneWidths[i];
    return x;
}

// A row of the player list from the set-up pictures: the own seat on its highlight (15 when selected);
// in a session a seat's ready mark (22 + ready), file mark (27 before the report, else 26 with the file
// and 28 without), name, memory and round trip (0 for the own row); a computer its chairman's name.
void drawSetupPlayerRow(const char*, int32_t data, int32_t x, int32_t y, int32_t w, int32_t h,
                        int32_t selected) {
    const uint32_t value = uint32_t(data);
    const Drawing d;
    if (ownSeat(value)) drawSetImage(kSetupRowImages, selected ? 15 : 14, x, y, x, y, w, h);
    const auto text = [&](const std::string& t, int32_t zone, int32_t width) {
        d.text(t, x + zoneLeft(zone) + 2, y + 3, width, h - 3, x, y, w, h);
    };
    if (!(value & kSeatRow)) {
        text(computerRowName(value), 2, w - zoneLeft(2));
        return;
    }
    const NetPlayerRow* row = seatRow(value);
    if (!row || !sessionOpen()) {
        text(seatName(value), 2, w - zoneLeft(2));
        return;
    }
    drawSetImage(kSetupRowImages, 22 + ((row->flags & kNetReady) ? 1 : 0), x + zoneLeft(0) + 1, y + 1, x, y,
                 w, h);
    const int32_t file = !(row->flags & kNetFileReported) ? 27 : (row->flags & kNetHasFile) ? 26 : 28;
    drawSetImage(kSetupRowImages, file, x + zoneLeft(1) + 1, y + 1, x, y, w, h);
    text(row->name, 2, kZoneWidths[2]);
    text(std::to_string(row->memoryMb), 3, kZoneWidths[3]);
    text(std::to_string(row->playerId == getOwnNetPlayerId() ? 0 : row->roundTripMs), 4, kZoneWidths[4]);
}

// A seat's row in a session gets its zones: a press on any of them activates the row's id, which the
// screen takes as the row's ready toggle. They have no press callback: that would toggle a second time,
// and the toggle rebuilds the list, freeing the zone still handling the press. They stack on their
// list's layer, so whatever covers the list (the chooser slid over it) takes the press before them.
void buildPlayerRow(ListBoxControl* list, int32_t row, int32_t data, int32_t x, int32_t y, int32_t,
                    int32_t h) {
    Window* w = window();
    if (!w || !(uint32_t(data) & kSeatRow) || !sessionOpen() || row < 0 ||
        row > int32_t(kSetupLastPlayerRow - kSetupFirstPlayerRow))
        return;
    for (int32_t zone = 0; zone < 6; ++zone) {
        ZoneRecord z;
        z.common = commonRecord(kZoneControl, uint16_t(kSetupFirstPlayerRow + row), list->rec.layer,
                                x + zoneLeft(zone), y, kZoneWidths[zone], h);
        z.common.helpText = getText(kZoneTexts[zone]);
        z.stepKind = uint16_t(row);
        w->addControl(new ZoneControl(&z));
    }
}
void removePlayerRow(ListBoxControl*, int32_t row, int32_t) {
    if (Window* w = window(); w && row >= 0 && row <= int32_t(kSetupLastPlayerRow - kSetupFirstPlayerRow))
        w->removeControls(uint32_t(kSetupFirstPlayerRow + row), 65520, nullptr);
}

void refreshPlayerList() {
    tell(CMD_CLEAR_ROWS, kSetupPlayerList);
    for (int32_t seat = 0; seat < getSeatCount(); ++seat)
        fillSetupPlayerRow(kSeatRow | uint32_t(seat));
    for (uint32_t i = 0; i < g_gameSetup.computerPlayers; ++i)
        fillSetupPlayerRow(i);
    setText(kSetupComputerCountText, std::to_string(g_gameSetup.computerPlayers));
}

void statusLine(const char* text) {
    showTimedStatusText(text, true, 0);
}

// The listed sessions in control 3217: name, player count and text 2860; the session chosen before
// stays chosen while it is listed, else the first row is.
void fillSessionList() {
    if (g_setupSessionCalls.refreshSessionList) g_setupSessionCalls.refreshSessionList();
    int32_t chosen = -1;
    if (const auto* list = dynamic_cast<const ListBoxControl*>(control(kSetupSessionList));
        list && list->selectedRow >= 0 && list->selectedRow < list->rowCount())
        chosen = list->rowDataWords[size_t(list->selectedRow)];
    tell(CMD_CLEAR_ROWS, kSetupSessionList);
    bool listed = false;
    const int32_t n = g_setupSessionCalls.sessionCount ? g_setupSessionCalls.sessionCount() : 0;
    for (int32_t i = 1; i <= n; ++i) {
        const NetSessionRow* row =
            g_setupSessionCalls.sessionRow ? g_setupSessionCalls.sessionRow(i) : nullptr;
        if (!row) continue;
        const std::string name(row->name, strnlen(row->name, sizeof row->name));
        const std::string players = std::to_string(row->players);
        const std::string text =
            formatMessage("{[HJL]  %1}{[HJR]%2 %3  }", name.c_str(), players.c_str(), getText(2860));
        if (Window* w = window())
            w->sendEvent(CMD_ADD_ROW, kSetupSessionList, reinterpret_cast<uintptr_t>(text.c_str()),
                         row->sessionId);
        listed |= int32_t(row->sessionId) == chosen;
    }
    if (listed)
        tell(CMD_SELECT_BY_DATA, kSetupSessionList, uintptr_t(uint32_t(chosen)));
    else
        tell(CMD_SELECT, kSetupSessionList, 0);
}

void joinListedSession(int32_t sessionId) {
    if (g_setupSessionCalls.joinNetSession && g_setupSessionCalls.joinNetSession(sessionId))
        setSetupState(7);
    else
        fillSessionList();
}

// The session's name is the one the options remember (the lobby's own when it gives one).
std::string ownSessionName() {
    return g_options ? std::string(g_options->text412, strnlen(g_options->text412, 30)) : getText(53);
}

void closeHostedSession() {
    if (g_setupSessionCalls.closeHostedSession) g_setupSessionCalls.closeHostedSession();
}

// HOST: after asking to close the session this machine hosts already, asks for the session's name
// (the remembered one offered), remembers it, closes the old session and hosts the new one. Cancelling
// either question keeps what is there.
void hostNewSession() {
    if (isHost() &&
        showMessageBox(getText(373), kBoxYesNo, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 0) == 103)
        return;
    char name[31] = {};
    copyStringN(name, ownSessionName().c_str(), 30);
    if (showMessageBox(getText(517), kBoxOkCancel, -1, -1, name, 30, -1, nullptr, nullptr, 0, 0) == 103)
        return;
    if (g_options) {
        copyStringN(g_options->text412, name, 30);
        saveOptionsFile();
    }
    closeHostedSession();
    if (g_setupSessionCalls.hostNetSession && g_setupSessionCalls.hostNetSession(name)) setSetupState(7);
}

// The program started by a lobby opens its session on the first idle event: joins or hosts as asked.
void takeLobbyStart() {
    g_screen.lobbyTaken = true;
    const LobbyOutcome outcome = startFromLobby(ownSessionName());
    if (outcome == LobbyOutcome::kNotLobbied) return;
    if (outcome != LobbyOutcome::kNoSession) {
        setDown(kSetupNetwork, true);
        setDown(kSetupTcpIp, true);
    }
    if (outcome == LobbyOutcome::kJoined || outcome == LobbyOutcome::kHosted)
        setSetupState(7);
    else if (outcome == LobbyOutcome::kJoinFailed)
        fillSessionList();
    if (!sessionOpen()) message(381);
}

// A chat line: the sender's name from the roster (the player's own alone), the text cut at 900.
void showSetupChatLine(uint32_t playerId, const char* text) {
    std::string line = text ? text : "";
    if (line.size() > kMaxChatLine) line.resize(kMaxChatLine);
    const NetPlayerRow* row = findNetPlayerById(playerId);
    const std::string name = row         ? std::string(row->name)
                             : g_options ? std::string(g_options->playerName)
                                         : "";
    const std::string shown = "{[HJL]" + name + ":  " + line + "}";
    if (Window* w = window())
        w->sendEvent(CMD_ADD_ROW, kSetupChatList, reinterpret_cast<uintptr_t>(shown.c_str()), 0);
}

// The typed line goes to everyone; the session shows it here as it shows a peer's.
void sendSetupChatLine() {
    const auto* edit = dynamic_cast<const TextControl*>(control(kSetupChatEdit));
    const std::string text = edit ? edit->text : "";
    if (text.find_first_not_of(' ') == std::string::npos) return;
    if (g_setupSessionCalls.sendChatToAll)
        g_setupSessionCalls.sendChatToAll(text.c_str());
    else
        showSetupChatLine(getOwnNetPlayerId(), cleanChatText(text).c_str());
    setText(kSetupChatEdit, "");
}

void startChooser(bool saved);

// The four choice buttons down on one kind: 3278 and 3280 for maps, 3279 and 3281 for saved games.
void showChoiceKind(bool saved) {
    for (uint32_t id = kSetupFirstChoice; id <= kSetupLastChoice; ++id)
        setDown(id, ((id - kSetupFirstChoice) % 2 == 1) == saved);
}

// The idle event: the lobby start, a pending choice button, the hints.
void onIdle() {
    if (!g_screen.lobbyTaken && g_refreshSuspended == 0) takeLobbyStart();
    if (g_screen.pendingChoice) {
        const uint32_t id = g_screen.pendingChoice;
        g_screen.pendingChoice = 0;
        const bool saved = id == kSetupFirstChoice + 1 || id == kSetupFirstChoice + 3;
        if (saved != (g_gameSetup.savedGame != 0) || g_gameSetup.name[0] == 0)
            startChooser(saved);
        else
            showChoiceKind(saved); // the press flipped a toggle of the kind already chosen
    }
    const uint32_t now = getTickMs();
    if (!g_screen.stamped) {
        g_screen.stamped = true;
        g_screen.idleStamp = now;
    }
    if (!g_screen.hintsShown && now - g_screen.idleStamp >= kHintDelayMs) {
        g_screen.hintsShown = true;
        showHintOnce(0);
        if (g_options && g_options->hintsOn) showHintOnce(15);
    }
}

// The file chooser inside the screen, for a map or a saved game.
void startChooser(bool saved) {
    const bool session = sessionOpen();
    g_screen.choosingSaved = saved;
    g_screen.choosingFile = true;
    for (uint16_t p : {uint16_t(3104), uint16_t(3123), uint16_t(3124)})
        showPanel(p, false);
    showPanel(kSetupScenarioPanel, true);
    if (saved)
        setSetupState(session ? 9 : 4);
    else
        setSetupState(session ? 8 : 14);
    showChoiceKind(saved);
    const std::string before = setupDescriptionLine();
    if (!saved) setText(kSetupDescription, "");
    std::string name, gameName;
    const int32_t mode =
        saved ? (session ? kChooseSetupSavedGame : kChooseSetupGame) : kChooseSetupNewGameMap;
    const int32_t chosen = openFileChooser(mode, &name, &gameName);
    g_screen.choosingFile = false;
    setDown(kSetupChooseMap, false);
    setDown(kSetupSavedGame, false);
    setSetupState(session ? 7 : 3);
    if (!chosen) {
        // The buttons show the choice still in force, as the description line does.
        setText(kSetupDescription, before);
        showChoiceKind(g_gameSetup.savedGame != 0);
        return;
    }
    uint8_t entry[kScenarioEntrySize];
    loadScenarioSummary(entry, name.c_str(), saved);
    GameSetupRecord r{};
    std::memcpy(reinterpret_cast<uint8_t*>(&r) + kScenarioEntryOffset, entry, kScenarioEntrySize);
    if (!saved && g_fileChooser.setupStartYear > 0) r.startYear = uint16_t(g_fileChooser.setupStartYear);
    std::memcpy(entry, reinterpret_cast<uint8_t*>(&r) + kScenarioEntryOffset, kScenarioEntrySize);
    g_setupLocalFileName = name;
    g_screen.noScenario = false;
    sendScenarioChoice(entry);
}

bool startButtonAllowed() {
    if (getNetPlayerCount() > 1 && !everyRowReady()) {
        message(2216);
        return false;
    }
    return true;
}

void toggleOwnReady(int32_t row) {
    const NetPlayerRow* own = findNetPlayerById(getOwnNetPlayerId());
    const NetPlayerRow* clicked = getNetPlayerByIndex(row + 1);
    if (!own || own != clicked) {
        message(2212);
        return;
    }
    if (g_setupStatus != kSetupFits) {
        message(2213);
        return;
    }
    if (const SoundEntry* e = findSoundEntry(kReadySound)) playSound(e, 0, 100, 0, 0);
    sendReadyToggle(own->playerId);
}

void chooseComputerCount(bool more) {
    const int32_t h = getSeatCount(), a = g_gameSetup.computerPlayers + (more ? 1 : -1);
    const uint8_t* l = g_gameSetup.playerLimits;
    if (a < l[4] || a > l[5] || h + a < l[0] || h + a > l[1]) {
        message(more ? 379 : 380);
        return;
    }
    sendComputerCountChange(more ? 1 : -1);
}

void releaseOtherMainButtons(uint32_t kept) {
    for (uint32_t id : {uint32_t(kSetupEditor), uint32_t(kSetupCampaign), uint32_t(kSetupSinglePlayer),
                        uint32_t(kSetupNetwork)})
        if (id != kept) setDown(id, false);
}

// The address typed into 3220: at most 60 characters, the blanks around them dropped. None typed (the
// edit starts as a blank) is empty, which the connection reads as this machine.
std::string typedAddress() {
    const auto* edit = dynamic_cast<const TextControl*>(control(kSetupAddressEdit));
    const std::string text = edit ? edit->text.substr(0, 60) : "";
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool openSession(int32_t type) {
    const std::string address = type == kNetConnectionTcpIp ? typedAddress() : "";
    return g_setupSessionCalls.openNetSession && g_setupSessionCalls.openNetSession(type, address.c_str());
}

void openConnection(uint32_t id) {
    if (!isDown(id)) {
        if (confirmLeaving(id)) setSetupState(5);
        return;
    }
    if (!confirmLeaving(id)) return;
    const int32_t type = int32_t(id - kSetupTcpIp) + 2;
    if (!openSession(type)) {
        setDown(id, false);
        return;
    }
    setSetupState(6);
    if (type == kNetConnectionTcpIp || type == kNetConnectionIpx) fillSessionList();
}

// The address edit activated: the session is opened again at the address typed and its sessions listed.
void reopenAtTypedAddress() {
    closeNetSession();
    if (openSession(kNetConnectionTcpIp)) fillSessionList();
}

// One frame of the program while the screen waits for the network, as a join's wait runs them.
void runFrame() {
    if (g_netSessionUiHooks.runFrame)
        g_netSessionUiHooks.runFrame();
    else
        pollNetSession();
    waitMs(1);
}

// While AUTO HOST or AUTO JOIN waits, the player's input is dropped but for Escape, which ends the wait.
bool escapeWhileWaiting() {
    bool escape = false;
    while (inputEventCount() > 0) {
        UiEvent ev{};
        popInputEvent(ev);
        escape |= ev.type == EV_KEY_DOWN && ev.p2 == 27;
    }
    return escape;
}

// Frames with the text in the corner until the wait is over, or until Escape (true).
template <typename Over> bool waitWithCornerText(int32_t text, Over over) {
    showCornerText(getText(text), true);
    bool gaveUp = false;
    while (!gaveUp && !over()) {
        runFrame();
        gaveUp = escapeWhileWaiting();
    }
    showCornerText("", true);
    return gaveUp;
}

// AUTO HOST hosts "KDX_Host" and waits until a second seat has joined; AUTO JOIN joins the first session
// the connection lists, looking again every 3 s while it lists none. Either wait takes Escape, and
// gives up: the session hosted is closed, and the connection's panel stays. Either way the session's
// panel follows; a connection that cannot host or list ends it there.
void autoHostOrJoin(bool host) {
    if (g_cursorManager) g_cursorManager->beginBusy();
    bool inSession = false;
    if (host) {
        closeHostedSession();
        inSession = g_setupSessionCalls.hostNetSession && g_setupSessionCalls.hostNetSession("KDX_Host");
        if (inSession && waitWithCornerText(518, [] { return !sessionOpen() || getSeatCount() >= 2; })) {
            closeHostedSession();
            inSession = false;
        }
    } else {
        bool gaveUp = false;
        while (!inSession && !gaveUp && g_setupSessionCalls.refreshSessionList &&
               g_setupSessionCalls.refreshSessionList()) {
            // What came while the sessions were looked for is dropped too.
            if (escapeWhileWaiting()) break;
            const NetSessionRow* first =
                g_setupSessionCalls.sessionCount && g_setupSessionCalls.sessionCount() > 0
                    ? g_setupSessionCalls.sessionRow(1)
                    : nullptr;
            if (!first) {
                const uint32_t began = getTickMs();
                gaveUp =
                    waitWithCornerText(kAutoJoinWaitText, [began] { return getTickMs() - began >= 3000; });
                continue;
            }
            inSession = g_setupSessionCalls.joinNetSession &&
                        g_setupSessionCalls.joinNetSession(int32_t(first->sessionId));
        }
    }
    if (inSession) setSetupState(7);
    if (g_cursorManager) g_cursorManager->endBusy();
}

// A saved campaign game: one waiting at a campaign step opens the campaign screen, any other is loaded.
void chooseCampaignGame(uint32_t id) {
    if (!isDown(id)) {
        setSetupState(2);
        return;
    }
    showPanel(3123, false);
    showPanel(kSetupScenarioPanel, false);
    setSetupState(16);
    std::string name;
    if (!openFileChooser(kChooseSetupCampaignGame, &name, nullptr)) {
        setDown(id, false);
        setSetupState(2);
        return;
    }
    GameOptionsBlock options;
    bool atStep = false;
    if (!readSavedGameHeader(name, &options, &atStep)) return;
    if (atStep) {
        g_gameOptions = options;
        setScreenMode(kCampaignScreen, 0);
        return;
    }
    if (g_cursorManager) g_cursorManager->beginBusy();
    setEditorFrame(false);
    if (g_gameFileHooks.loadGame) g_gameFileHooks.loadGame(name.c_str(), 0);
    if (g_cursorManager) g_cursorManager->endBusy();
    setMusicMood(1);
}

// The player's name and portrait for new games, edited in their dialog.
void editPlayer() {
    if (!loadPlayerEditFields(0) || !g_options) return;
    tell(CMD_SET_IMAGE, kSetupPortrait, g_options->portrait);
    setText(kSetupPlayerName, g_options->playerName);
}

uint32_t onPressed(uint32_t id) {
    switch (id) {
    case kSetupStart:
        if (startButtonAllowed()) sendStartGame();
        return 0;
    case kSetupLeaveGame:
        if (confirmLeaving(id)) setSetupState(sessionOpen() ? 5 : 2);
        return 0;
    case kSetupSinglePlayer:
        if (!confirmLeaving(id)) return 0;
        releaseOtherMainButtons(id);
        setSetupState(isDown(id) ? 2 : 1);
        return 0;
    case kSetupNetwork:
        if (g_screen.noScenario) {
            message(377);
            setSetupState(1);
            return 0;
        }
        if (!confirmLeaving(id)) return 0;
        releaseOtherMainButtons(id);
        if (isDown(id)) {
            // Once per installation: options byte 579 keeps it.
            if (g_options && !g_options->byte579) {
                message(3319);
                g_options->byte579 = 1;
                saveOptionsFile();
            }
            setSetupState(5);
        } else {
            setSetupState(1);
        }
        return 0;
    case kSetupEditor:
        if (!confirmLeaving(id)) return 0;
        releaseOtherMainButtons(id);
        setSetupState(isDown(id) ? 11 : 1);
        return 0;
    case kSetupHighScores:
        if (!confirmLeaving(id)) return 0;
        setSetupState(1);
        showHighScores(false, false, 0, 0);
        return 0;
    case kSetupCredits:
        if (confirmLeaving(id)) showCredits();
        return 0;
    case kSetupExit:
        if (confirmLeaving(id)) shutDown(nullptr);
        return 0;
    case kSetupRandomMap: {
        setSetupState(12);
        int32_t w = 0, h = 0;
        const int32_t answer = askTwoValues(&w, &h);
        if (!g_setupHooks.startRandomMap) return 0;
        if (answer == 103) {
            if (importMapFromPcx()) g_setupHooks.startRandomMap(uint32_t(w), uint32_t(h), true);
        } else if (answer != 0) {
            g_setupHooks.startRandomMap(uint32_t(w), uint32_t(h), false);
        }
        return 0;
    }
    case kSetupEditMap: {
        if (!isDown(id)) {
            setSetupState(11);
            return 0;
        }
        for (uint16_t p : {uint16_t(3104), uint16_t(3123), uint16_t(3124)})
            showPanel(p, false);
        showPanel(kSetupScenarioPanel, true);
        setSetupState(13);
        std::string name;
        if (openFileChooser(kChooseSetupMap, &name, nullptr)) {
            if (g_cursorManager) g_cursorManager->beginBusy();
            setEditorFrame(true);
            if (g_gameFileHooks.loadMapForEdit) g_gameFileHooks.loadMapForEdit(name.c_str());
            if (g_cursorManager) g_cursorManager->endBusy();
            setMusicMood(1);
        } else {
            setDown(id, false);
            setSetupState(11);
        }
        return 0;
    }
    case kSetupNetworkHelp:
        message(376);
        return 0;
    case kSetupJoinSession: {
        const auto* list = dynamic_cast<const ListBoxControl*>(control(kSetupSessionList));
        if (!list || list->rowCount() == 0)
            message(374);
        else if (list->selectedRow < 0 || list->selectedRow >= list->rowCount())
            message(375);
        else
            joinListedSession(list->rowDataWords[size_t(list->selectedRow)]);
        return 0;
    }
    case kSetupHostSession:
        hostNewSession();
        return 0;
    case kSetupRefreshSessions:
        fillSessionList();
        return 0;
    case kSetupTcpIp:
    case kSetupIpx:
    case kSetupModem:
    case kSetupSerial:
        openConnection(id);
        return 0;
    case kSetupAutoHost:
    case kSetupAutoJoin:
        autoHostOrJoin(id == kSetupAutoHost);
        return 0;
    case kSetupCampaignGame:
        chooseCampaignGame(id);
        return 0;
    case kSetupEditPlayer:
        editPlayer();
        return 0;
    case kSetupOptionsButton:
        if (isDown(id)) {
            g_screen.kept = g_gameSetup;
            setSetupState(sessionOpen() ? 10 : 15);
        } else {
            setSetupState(sessionOpen() ? 7 : 3);
        }
        return 0;
    case kSetupChooseMap:
        updateScreen(true, true);
        if (isDown(id))
            startChooser(false);
        else
            setSetupState(sessionOpen() ? 7 : 3);
        return 0;
    case kSetupOptionsOk:
        setDown(kSetupOptionsButton, false);
        setSetupState(g_screen.state == 10 ? 7 : 3);
        return 0;
    case kSetupOptionsCancel: {
        const GameSetupRecord& k = g_screen.kept;
        g_gameSetup.difficulty = uint8_t((g_gameSetup.difficulty & 0x80) | (k.difficulty & 0x7F));
        g_gameSetup.percentages[0] = k.percentages[0];
        g_gameSetup.percentages[1] = k.percentages[1];
        g_gameSetup.gameType = k.gameType;
        refreshOptionControls();
        setDown(kSetupOptionsButton, false);
        // As OK: a session's options go back to the session's panel, not to the lone player's.
        setSetupState(g_screen.state == 10 ? 7 : 3);
        return 0;
    }
    case kSetupCampaign:
        if (!confirmLeaving(id)) return 0;
        releaseOtherMainButtons(id);
        setSetupState(isDown(id) ? ((campaignSet() == 3 || campaignSet() == 4) ? 17 : 18) : 2);
        return 0;
    case kSetupCampaignEntry:
    case kSetupCampaignEntry + 1:
    case kSetupCampaignEntry + 2:
    case kSetupCampaignFirstStep:
        // The entry is the campaign's difficulty; the choice of 3163 and 3164 its set.
        resetGameOptions(id == kSetupCampaignFirstStep ? 0 : id - kSetupCampaignEntry,
                         g_screen.campaignChoice);
        setScreenMode(kCampaignScreen, 1);
        return 0;
    case kSetupCampaignOne:
    case kSetupCampaignOther:
        g_screen.campaignChoice = id == kSetupCampaignOne ? 1 : 0;
        // The chosen campaign's emblem: 21 for set 1, 22 for set 0.
        tell(CMD_SET_IMAGE, kSetupCampaignPicture, g_screen.campaignChoice ? 21 : 22);
        setSetupState(isDown(id) ? 17 : 18);
        return 0;
    case kSetupNewGame:
        if (g_screen.noScenario) {
            message(377);
            setSetupState(2);
            return 0;
        }
        setDown(kSetupSavedGame, false);
        if (isDown(id)) {
            validatePlayerCounts();
            refreshSetupScreen();
            setSetupState(3);
        } else {
            setSetupState(2);
        }
        return 0;
    case kSetupSavedGame:
        setDown(kSetupNewGame, false);
        if (isDown(id))
            startChooser(true);
        else
            setSetupState(2);
        return 0;
    case kSetupComputerMore:
    case kSetupComputerFewer:
        chooseComputerCount(id == kSetupComputerMore);
        return 0;
    default:
        break;
    }
    return 1;
}

uint32_t onActivated(uint32_t id) {
    if (id >= kSetupFirstPlayerRow && id <= kSetupLastPlayerRow) {
        toggleOwnReady(int32_t(id - kSetupFirstPlayerRow));
        return 0;
    }
    if (id >= kSetupFirstTypeButton && id < kSetupFirstTypeButton + 5) {
        sendGameTypeChange(uint8_t(id - kSetupFirstTypeButton));
        return 0;
    }
    if (id >= kSetupFirstOptionB && id < kSetupFirstOptionB + 3) {
        if (g_screen.optionRefresh == 0)
            sendOptionChange(setupOptionA(), uint8_t(id - kSetupFirstOptionB), g_gameSetup.percentages[0],
                             g_gameSetup.percentages[1]);
        return 0;
    }
    if (id >= kSetupFirstOptionA && id < kSetupFirstOptionA + 3) {
        sendOptionChange(uint8_t(id - kSetupFirstOptionA), setupOptionB(), g_gameSetup.percentages[0],
                         g_gameSetup.percentages[1]);
        return 0;
    }
    if (id == kSetupOptionFlag) {
        g_gameSetup.difficulty ^= 0x40;
        refreshOptionControls();
        return 0;
    }
    if (id == kSetupPlayerList) {
        message(376);
        return 0;
    }
    if (id == kSetupAddressEdit) {
        reopenAtTypedAddress();
        return 0;
    }
    if (id == kSetupPlayerName) {
        if (const auto* name = dynamic_cast<const TextControl*>(control(kSetupPlayerName)); name && g_options)
            copyStringN(g_options->playerName, name->text.c_str(), sizeof g_options->playerName - 1);
        return 0;
    }
    if (id == kSetupChatEdit || id == kSetupChatSend) {
        sendSetupChatLine();
        return 0;
    }
    if (id == kSetupSessionList) {
        if (const auto* list = dynamic_cast<const ListBoxControl*>(control(kSetupSessionList));
            list && list->selectedRow >= 0 && list->selectedRow < list->rowCount())
            joinListedSession(list->rowDataWords[size_t(list->selectedRow)]);
        return 0;
    }
    if (id >= kSetupFirstChoice && id <= kSetupLastChoice) {
        g_screen.pendingChoice = id;
        return 0;
    }
    return 1;
}

void percentageMoved(ScrollBarControl* bar, int32_t position) {
    if (bar) sendPercentageOption(bar->rec.id, position);
}

} // namespace

void showStartScreen() {
    g_screen.pendingChoice = 0;
    g_screen.deferred = false;
    setScreenMode(kGameSetupScreen, 0);
    // The neutral game: both percentages at 5.
    setGameType(1);
    refreshOptionControls();
    setSetupState(1);
}

void openGameSetupWindow() {
    logMessage("SS 1");
    g_gameSetup = GameSetupRecord{};
    g_setupLocalFileName.clear();
    g_setupStatus = kSetupNoScenario;
    g_gameSetup.seed = uint32_t(randomRangeUnseeded(1, 32000)) + getTickMs();
    g_screen.panelMoved = false;
    g_screen.noScenario = true;
    const int32_t mode = g_fileChooser.mode;
    g_fileChooser.mode = kChooseSetupNewGameMap;
    const std::vector<FileListEntry> maps = buildFileList();
    g_fileChooser.mode = mode;
    std::string first;
    if (!maps.empty()) {
        first = maps.front().fileName;
        uint8_t entry[kScenarioEntrySize];
        loadScenarioSummary(entry, first.c_str(), false);
        std::memcpy(reinterpret_cast<uint8_t*>(&g_gameSetup) + kScenarioEntryOffset, entry,
                    kScenarioEntrySize);
        g_setupLocalFileName = first;
        g_screen.noScenario = false;
    }
    showChoiceKind(false);
    setText(kSetupVersion, formatMessage("[c7]%1 %2", getText(2413), kVersion));
    if (g_options) {
        tell(CMD_SET_IMAGE, kSetupPortrait, g_options->portrait);
        setText(kSetupPlayerName, g_options->playerName);
    }
    // A press on the chooser's panel where none of its controls stands does nothing: it never reaches
    // the player rows the panel covers.
    tell(CMD_SET_PRESS_CALLBACK, kSetupScenarioPanel,
         reinterpret_cast<uintptr_t>(+[](uint32_t, int32_t, int32_t) {}));
    tell(CMD_SET_POSITION_CALLBACK, kSetupPercent1, reinterpret_cast<uintptr_t>(&percentageMoved));
    tell(CMD_SET_POSITION_CALLBACK, kSetupPercent2, reinterpret_cast<uintptr_t>(&percentageMoved));
    for (uint32_t bar : {uint32_t(kSetupPercent1), uint32_t(kSetupPercent2)})
        tell(CMD_SET_RANGE, bar, 9);
    tell(CMD_ADD_OPTIONS, kSetupChatEdit, 0x4000);
    if (Window* w = window())
        if (auto* list = dynamic_cast<ListBoxControl*>(w->findControl(kSetupPlayerList))) {
            list->paintRowCb = drawSetupPlayerRow;
            list->prepareCb = buildPlayerRow;
            list->releaseCb = removePlayerRow;
        }
    if (!g_screen.noScenario) loadScenarioForSetup(first.c_str(), true, false);
    setGameType(0);
    refreshSetupScreen();
    logMessage("SS 2");
}

void freeGameSetupBuffer() {
    g_setupLocalFileName.clear();
    g_screen.choosingFile = false;
}

void setSetupState(int32_t s) {
    if (g_screen.deferred || s < 1 || s > kStates) return;
    g_screen.state = s;
    ++g_refreshSuspended;
    movePanels(s == 8 || s == 14);
    for (uint32_t id : {uint32_t(kSetupMovedB), uint32_t(kSetupMovedC)})
        setShownControl(id, s != 13);
    // A session's saved-game heading (panel 3124) stands where the description line does: the line
    // gives way to it, or the two texts print over each other.
    setShownControl(kSetupDescription, s != 9);
    if (s == 3 || s == 7) {
        refreshDescription();
        refreshDifficulty();
    }
    setOn(kSetupStart, !(s == 8 || s == 9 || s == 10 || s == 14 || s == 15));
    if (s < 6 || s > 10) closeNetSession();
    const std::initializer_list<uint16_t>& shown = kStatePanels[s];
    const int32_t type = netConnectionType();
    for (uint16_t p = kSetupFirstPanel; p <= kSetupLastPanel; ++p) {
        bool on = std::find(shown.begin(), shown.end(), p) != shown.end();
        if (s >= 6 && s <= 10 && type >= 2 && p == kSetupFirstConnectionPanel + type - 1) on = true;
        if (s == 6 && ((p == 3108 && type == 2) || (p == 3109 && (type == 2 || type == 3)) ||
                       (p == 3110 && (type == 4 || type == 5))))
            on = true;
        showPanel(p, on);
    }
    if (s == 7 && !g_screen.choosingFile) {
        const bool saved = g_gameSetup.savedGame != 0;
        for (uint32_t id = kSetupFirstTypeButton; id < kSetupFirstTypeButton + 5u; ++id)
            setOn(id, !saved);
        for (uint32_t id : {3150u, 3201u, 3202u, 3203u, 3233u, 3248u, 3250u, 3266u, 3267u, 3268u, 3242u,
                            3243u, 3244u, 3269u})
            setOn(id, !saved);
    }
    setOn(kSetupChooseMap, !sessionOpen() || isHost());
    if (s == 6 && type == kNetConnectionTcpIp)
        setText(kSetupHostAddress, getLocalHostAddress().substr(0, 100));
    if (g_refreshSuspended > 0) --g_refreshSuspended;
    invalidateWholeScreen();
}

int32_t setupState() {
    return g_screen.state;
}

void refreshSetupScreen() {
    const uint32_t marks = g_setupMarks;
    g_setupMarks = 0;
    if (!window()) return;
    refreshOptionControls();
    refreshPlayerList();
    refreshDescription();
    refreshDifficulty();
    if (marks & kSetupMarkUpdate) invalidateWholeScreen();
}

void fillSetupPlayerRow(uint32_t value) {
    // The row's text is what a reader of the list gets; the row painter draws it with its marks.
    const std::string text = (value & kSeatRow) ? seatName(value) : computerRowName(value);
    if (Window* w = window())
        w->sendEvent(CMD_ADD_ROW, kSetupPlayerList, reinterpret_cast<uintptr_t>(text.c_str()), value);
}

void sendPercentageOption(uint32_t control, int32_t position) {
    if (g_screen.optionRefresh > 0) return;
    const uint8_t value = uint8_t(std::clamp(position + 1, 1, 9));
    uint8_t p1 = g_gameSetup.percentages[0], p2 = g_gameSetup.percentages[1];
    (control == kSetupPercent1 ? p1 : p2) = value;
    sendOptionChange(setupOptionA(), setupOptionB(), p1, p2);
}

uint32_t gameSetupWindowHandler(UiEvent* ev) {
    if (ev->type == EV_CONTROL_RELEASED && g_modalDepth > 0 && ev->p1 >= kSetupStart && ev->p1 <= 3199) {
        g_screen.deferredEvent = *ev;
        g_screen.deferred = true;
        const uint32_t result = ev->p1 == kSetupStart ? kChooserEndStart : kChooserEndOther;
        ev->type = EV_END_MODAL;
        ev->p1 = result;
        return 1;
    }
    switch (ev->type) {
    case EV_NULL:
        if (g_screen.deferred && g_modalDepth == 0) {
            g_screen.deferred = false;
            UiEvent held = g_screen.deferredEvent;
            return gameSetupWindowHandler(&held);
        }
        onIdle();
        return 1;
    case EV_KEY_DOWN:
        if ((ev->p2 == 9 || ev->p2 == 13) && control(kSetupChatEdit) && control(kSetupChatEdit)->isShown())
            return 1;
        return 1;
    case EV_CONTROL_ACTIVATED:
        return onActivated(uint32_t(ev->p1));
    // A button's press reaches the screen as its release: the buttons of the activation table come
    // that way too. A player row's zone reports its press as activated and then its release: only the
    // press toggles, or a client, whose list is rebuilt when the host's batch comes back, toggles twice.
    case EV_CONTROL_RELEASED:
        if (ev->p1 >= kSetupFirstPlayerRow && ev->p1 <= kSetupLastPlayerRow) return 1;
        return onPressed(uint32_t(ev->p1)) == 0 ? 0 : onActivated(uint32_t(ev->p1));
    default:
        return 1;
    }
}

void installSetupScreen() {
    g_screenRoutines[kGameSetupScreen] =
        ScreenRoutines{gameSetupWindowHandler, openGameSetupWindow, freeGameSetupBuffer, nullptr};
    g_setupHooks.marksChanged = refreshSetupScreen;
    g_setupHooks.setSetupState = setSetupState;
    g_setupHooks.setupState = setupState;
    g_setupHooks.fileChoicePending = [] { return g_screen.pendingChoice != 0 || g_screen.choosingFile; };
    g_setupHooks.statusLine = statusLine;
    g_setupHooks.beginBusy = [] {
        if (g_cursorManager) g_cursorManager->beginBusy();
    };
    g_setupHooks.endBusy = [] {
        if (g_cursorManager) g_cursorManager->endBusy();
    };
    g_netSessionUiHooks.redrawPlayerRows = [] { tell(CMD_REFRESH, kSetupPlayerList); };
    // Chat lines go to the set-up screen's list while it is up, to the game's chat otherwise.
    g_otherChatLine = g_netDispatchHooks.chatLine;
    g_netDispatchHooks.chatLine = [](NetMachine& m, uint32_t sender, const char* text) {
        if (g_screenMode == kGameSetupScreen && window())
            showSetupChatLine(sender, text);
        else if (g_otherChatLine)
            g_otherChatLine(m, sender, text);
    };
}

void uninstallSetupScreen() {
    if (g_otherChatLine) g_netDispatchHooks.chatLine = g_otherChatLine;
    g_otherChatLine = nullptr;
    g_screenRoutines[kGameSetupScreen] = ScreenRoutines{};
    g_setupHooks = SetupHooks{};
    g_netSessionUiHooks.redrawPlayerRows = nullptr;
}

void resetSetupScreenState() {
    g_screen = SetupScreenState{};
    resetSetupProtocolState();
}
