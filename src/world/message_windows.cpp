// The message windows' calls: through the screens' hooks, else what a game without those screens answers.
#include "world/message_windows.h"

MessageWindowHooks g_messageWindowHooks;
bool g_cursorBusy;
std::vector<std::string>* g_serviceCallLog;
std::vector<int32_t> g_scriptedChoices;

// Does nothing unless a log is set. A null text is written as an empty one, and the space is kept
// either way, so a call without text logs its name and a trailing space.
void logServiceCall(const char* name, const char* text) {
    if (g_serviceCallLog) g_serviceCallLog->push_back(std::string(name) + " " + (text ? text : ""));
}

namespace {
// Both box calls draw on the same list, so the answers are used up in call order whichever box
// asks. With {103, 102} queued, the first box gets 103, the second 102, and later ones fall back
// to 102.
int32_t takeScriptedChoice() {
    if (g_scriptedChoices.empty()) return 102;
    const int32_t answer = g_scriptedChoices.front();
    g_scriptedChoices.erase(g_scriptedChoices.begin());
    return answer;
}
} // namespace

// The return after the hook call keeps the log line for the case without a hook; the calls below
// that log follow the same pattern.
void showMessageBox(const char* text, uint32_t timeoutMs) {
    if (g_messageWindowHooks.showMessageBox) return g_messageWindowHooks.showMessageBox(text, timeoutMs);
    logServiceCall("showMessageBox", text);
}
void showBuildingInfo(int32_t x, int32_t y, uint32_t buildingId, bool pinned, const char* text,
                      bool allowTrade) {
    if (g_messageWindowHooks.showBuildingInfo)
        return g_messageWindowHooks.showBuildingInfo(x, y, buildingId, pinned, text, allowTrade);
    logServiceCall("showBuildingInfo", text);
}
void showCarTypeInfo(int32_t x, int32_t y, int32_t carType, bool pinned, const char* text) {
    if (g_messageWindowHooks.showCarTypeInfo)
        return g_messageWindowHooks.showCarTypeInfo(x, y, carType, pinned, text);
    logServiceCall("showCarTypeInfo", text);
}
void showTimedMessage(const char* text, uint32_t a, uint32_t b) {
    if (g_messageWindowHooks.showTimedMessage) return g_messageWindowHooks.showTimedMessage(text, a, b);
    logServiceCall("showTimedMessage", text);
}
// Writes no log line when the hook is null, so a test sees nothing of status texts.
void showStatusText(const char* text, bool updateNow, uint32_t durationMs) {
    if (g_messageWindowHooks.showStatusText) g_messageWindowHooks.showStatusText(text, updateNow, durationMs);
}
void showYearEndReport() {
    if (g_messageWindowHooks.showYearEndReport) return g_messageWindowHooks.showYearEndReport();
    logServiceCall("showYearEndReport");
}
// Without a hook the answer is 0 and the edit buffer is left as the caller filled it, so a
// suggested name survives unchanged.
int32_t askYesNo(const char* text, char* edit, int32_t maxChars, uint32_t timeoutMs) {
    if (g_messageWindowHooks.askYesNo) return g_messageWindowHooks.askYesNo(text, edit, maxChars, timeoutMs);
    logServiceCall("askYesNo", text);
    return 0;
}
int32_t showChoiceBox(const char* text, const char* first, const char* second) {
    if (g_messageWindowHooks.showChoiceBox) return g_messageWindowHooks.showChoiceBox(text, first, second);
    logServiceCall("showChoiceBox", text);
    return takeScriptedChoice();
}
int32_t showYesNoBox(const char* text) {
    if (g_messageWindowHooks.showYesNoBox) return g_messageWindowHooks.showYesNoBox(text);
    logServiceCall("showYesNoBox", text);
    return takeScriptedChoice();
}
void centreViewOnSelection(int32_t kind) {
    if (g_messageWindowHooks.centreViewOnSelection) return g_messageWindowHooks.centreViewOnSelection(kind);
    logServiceCall("centreViewOnSelection", std::to_string(kind).c_str());
}
// The fallback 0 lies in the 0..2 range, so a caller adding 7 still gets a valid centring kind, 7.
int32_t mainSelectionKind() {
    return g_messageWindowHooks.mainSelectionKind ? g_messageWindowHooks.mainSelectionKind() : 0;
}
void closeInfoPanelFor(int32_t id) {
    if (g_messageWindowHooks.closeInfoPanelFor) g_messageWindowHooks.closeInfoPanelFor(id);
}
// A count of 0 is passed on or logged like any other: a silent arrival still leaves "playCashSound
// 0" in the log.
void playCashSound(int32_t count) {
    if (g_messageWindowHooks.playCashSound) return g_messageWindowHooks.playCashSound(count);
    logServiceCall("playCashSound", std::to_string(count).c_str());
}
