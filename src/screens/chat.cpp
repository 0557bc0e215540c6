// The chat log, its entry window and the lone player's phrases.
#include "screens/chat.h"

#include "economy/economy_records.h"
#include "economy/event_effects.h"
#include "engine/language.h"
#include "engine/timing.h"
#include "net/dispatch.h"
#include "net/session.h"
#include "railway/railway_calls.h"
#include "railway/railway_records.h"
#include "railway/territory.h"
#include "ui/control_commands.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/net_session.h"
#include "world/screen_mode.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {
// refreshChatText stops before the line that would bring the text to this many bytes, so the text
// and its terminator fit: 49990 bytes and a 9-byte line with its "\n" make 50000, and that line is
// left out.
constexpr size_t kChatTextBuffer = 50000;
constexpr int kEndMessageText = 2720, kLossMessageText = 2721;

// addedAt is the tick count when the line was appended. Lines are only appended at the back, so
// the front one is the oldest, and expireChatLines need look no further than the front.
struct ChatLine {
    std::string text;
    uint32_t addedAt;
};
struct ChatState {
    std::vector<ChatLine> lines;
    std::string logText;
};
ChatState g_chat;

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

const char* senderName(uint32_t playerId) {
    const NetPlayerRow* row = findNetPlayerById(playerId);
    return row ? row->name : "";
}

// Calls act on each live train whose owner is the company, or with own false on each live train
// whose owner is not. Ids start at 1, and capacity itself is not a valid id.
void eachOwnTrain(uint32_t company, bool own, void (*act)(Train*)) {
    if (!g_trainTable) return;
    for (uint32_t id = 1; id < g_trainTable->capacity; ++id)
        if (isLiveRecord(g_trainTable, id)) {
            Train* t = getTrain(id);
            if ((uint32_t(t->owner) == company) == own) act(t);
        }
}
} // namespace

// Rebuilds the whole log text from the lines and hands it to the text control. The text is kept in
// g_chat because the control is given a pointer to it.
void refreshChatText() {
    g_chat.logText.clear();
    for (const ChatLine& line : g_chat.lines) {
        if (g_chat.logText.size() + line.text.size() + 1 >= kChatTextBuffer) break;
        g_chat.logText += line.text + "\n";
    }
    routeEventArgs(CMD_SET_TEXT, kChatTextControl, reinterpret_cast<uintptr_t>(g_chat.logText.c_str()), 0);
}

void dropOldestChatLine() {
    if (g_chat.lines.empty()) return;
    g_chat.lines.erase(g_chat.lines.begin());
    refreshChatText();
}

void clearChatLog() {
    while (!g_chat.lines.empty())
        dropOldestChatLine();
}

// The refresh counter is raised so that dropping the oldest line and adding the new one, which
// each set the control's text, reach the screen in one update. With six lines in the log one goes
// first, so it stays at six.
void addChatText(const char* text) {
    ++g_refreshSuspended;
    if (int32_t(g_chat.lines.size()) >= kChatLogLines) dropOldestChatLine();
    g_chat.lines.push_back({text ? text : "", getTickMs()});
    refreshChatText();
    --g_refreshSuspended;
    updateScreen();
}

void addChatLine(uint32_t playerId, const char* text) {
    // A typed line is shown as a peer's line is: nobody's text becomes mark-up.
    const std::string clean = cleanChatText(text ? text : "");
    const std::string line = std::string("{[HJL]") + senderName(playerId) + ":  " + clean + "}";
    addChatText(line.c_str());
}

void expireChatLines(bool update) {
    const uint32_t now = getTickMs();
    bool dropped = false;
    // The unsigned subtraction stays right when the tick counter wraps: added at 0xFFFFFFF0 and
    // read at 0x10 gives 32 ms. A line exactly 14000 ms old is still kept.
    while (!g_chat.lines.empty() && now - g_chat.lines.front().addedAt > kChatLineLifeMs) {
        dropOldestChatLine();
        dropped = true;
    }
    if (dropped && update) updateScreen();
}

// Each phrase is looked for anywhere in the typed text, ignoring case, and the tests are
// independent: one line holding several phrases sets off several effects.
void applyChatPhrase(const char* typed) {
    if (getNetPlayerCount() > 1) return;
    const std::string text = lowered(typed ? typed : "");
    const auto said = [&](const char* phrase) {
        const std::string p = lowered(phrase);
        // An empty phrase is refused because find would report it in any text, and its effect
        // would then follow every typed line.
        return !p.empty() && text.find(p) != std::string::npos;
    };
    const auto saidText = [&](int number) { return said(getText(number)); };
    Player* player = getLocalPlayer();
    Company* company =
        player && isLiveRecord(g_companyTable, player->company) ? getCompany(player->company) : nullptr;

    // Result levels for texts 2722 to 2725 in that order: text 2724 is i = 2 and gives level 1.
    // The first phrase found ends the loop, so one line decides at most one of these results.
    constexpr int32_t kLevels[] = {3, 2, 1, 3};
    for (int i = 0; i < 4; ++i)
        if (saidText(2722 + i)) {
            decideScenarioResult(kLevels[i], getText(kEndMessageText));
            break;
        }
    if (saidText(2726)) decideScenarioResult(4, getText(kLossMessageText));
    if (player && saidText(2727)) Player::addCash(player, 100000000);
    if (player && saidText(2728)) Player::addCash(player, 1000000);
    if (company && saidText(2729)) Company::moveCash(company, kCashItem, 100000000.0);
    if (company && saidText(2730)) Company::moveCash(company, kCashItem, 1000000.0);
    if (said("calmrun")) g_hiddenSwitches.noWreck = 1;
    if (company && saidText(2731)) {
        // nthTerritory counts from 1 and ends the loop by returning 0; the four access bits are
        // set by separate calls for each territory.
        for (int32_t n = 1; uint32_t t = nthTerritory(n); ++n)
            for (int32_t flag : {1, 2, 4, 8})
                Territory::setAccessFlag(t, flag, 1, uint32_t(company->id), false);
        redrawWholeScreen();
    }
    if (saidText(2732)) g_hiddenSwitches.doubleTrainResult = 1;
    // Text 2733's running-result booking waits for the train calculation's kind 39.
    // Without a company every train is another's.
    if (saidText(2734))
        eachOwnTrain(company ? uint32_t(company->id) : 0, false, [](Train* t) { Train::crash(t, false); });
    if (saidText(2735)) g_hiddenSwitches.allEnginesAvailable = 1;
    if (saidText(2736)) g_hiddenSwitches.fastProduction = 1;
    if (saidText(2737)) {
        g_hiddenSwitches.fastCityGrowth = 1;
        updateAllCities(0);
    }
}

// Uses the entry field of the current screen if a window has one, else opens the chat's own window
// for the length of the edit. The return value tells handleGlobalKeys whether the key was
// consumed.
uint32_t showChatWindow() {
    if (g_screenMode == kGameSetupScreen || g_screenMode == kCampaignScreen) return 0;
    ++g_refreshSuspended;
    Window* window = nullptr;
    auto* entry = dynamic_cast<TextControl*>(findControlInAnyWindow(kChatEntryControl));
    const bool screenOwnsEntry = entry != nullptr;
    if (screenOwnsEntry) {
        routeEventArgs(CMD_SET_STATE, kChatEntryControl, 1, 0);
        routeEventArgs(CMD_SET_TEXT, kChatEntryControl, reinterpret_cast<uintptr_t>(""), 0);
    } else {
        window = new Window;
        if (!window->loadLayout(0, 0, kChatLayout)) {
            delete window;
            // This early way out must undo the increment above, or the screen would stay
            // suspended.
            --g_refreshSuspended;
            return 1;
        }
        addWindowToStack(window, 1, true, 0);
        // The first search found no field, so it is repeated now that the new window is on the
        // stack.
        entry = dynamic_cast<TextControl*>(findControlInAnyWindow(kChatEntryControl));
        routeEventArgs(CMD_ADD_OPTIONS, kChatEntryControl, 0x4000, 0);
    }
    suppressHelpMessages();
    --g_refreshSuspended;
    updateScreen();
    std::string typed;
    if (entry) {
        UiEvent ev{};
        entry->beginEdit(&ev);
        typed = entry->text;
    }
    // A line of only spaces, or none, does nothing. With more than one player but no open session
    // the line goes only into the local log; the phrases are read only for a lone player.
    if (!blank(typed)) {
        if (getNetPlayerCount() > 1 && isNetSessionOpen())
            sendChatMessage(kNetAllPlayers, typed.c_str());
        else if (getNetPlayerCount() > 1)
            addChatLine(getOwnNetPlayerId(), typed.c_str());
        else
            applyChatPhrase(typed.c_str());
    }
    if (window) {
        closeWindow(window);
        delete window;
    } else {
        routeEventArgs(CMD_CLEAR_STATE, kChatEntryControl, 1, 0);
    }
    allowHelpMessages();
    updateScreen();
    return 1;
}

// The counter is set to zero, not just lowered, so the message shows however deeply refreshing is
// suspended; afterwards the caller's value is put back.
void showStatusLineMessage(const char* text) {
    const int32_t suspended = g_refreshSuspended;
    g_refreshSuspended = 0;
    showHelpMessage(text, 999, false, true, 0);
    g_refreshSuspended = suspended;
}

const std::string& chatLogText() {
    return g_chat.logText;
}
int32_t chatLineCount() {
    return int32_t(g_chat.lines.size());
}
void resetChatState() {
    g_chat = ChatState{};
}
