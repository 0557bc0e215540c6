// Least behaviour of the screen calls: what a game without these screens answers. Replaced, function by
// function, by src/screens, src/detail_windows and src/economy (news).
#include "core/services/message_windows.h"

int32_t g_yearEndReportSetting;
int32_t g_coinSoundSetting;
bool g_cursorBusy;
std::vector<std::string>* g_serviceCallLog;

// Appends one line to the log and does nothing while no log is set. A null text counts as empty,
// so a call without text still leaves its name and a trailing space.
void logServiceCall(const char* name, const char* text) {
    if (g_serviceCallLog) g_serviceCallLog->push_back(std::string(name) + " " + (text ? text : ""));
}

void showMessageBox(const char* text, uint32_t) {
    logServiceCall("showMessageBox", text);
}
void showBuildingInfo(uint32_t, const char* text) {
    logServiceCall("showBuildingInfo", text);
}
void showCarTypeInfo(int32_t, const char* text) {
    logServiceCall("showCarTypeInfo", text);
}
void showTimedMessage(const char* text, uint32_t, uint32_t) {
    logServiceCall("showTimedMessage", text);
}
void showYearEndReport() {
    logServiceCall("showYearEndReport");
}
// Answers no and leaves the edit buffer as the caller filled it.
int32_t askYesNo(const char* text, char*, int32_t, uint32_t) {
    logServiceCall("askYesNo", text);
    return 0;
}
bool drawEnginePicture(uint32_t) {
    return false;
}
void centreViewOnSelection(int32_t kind) {
    logServiceCall("centreViewOnSelection", std::to_string(kind).c_str());
}
int32_t mainSelectionKind() {
    return 0;
}
void playCashSound(int32_t count) {
    logServiceCall("playCashSound", std::to_string(count).c_str());
}
std::vector<int32_t> g_scriptedChoices;
namespace {
// Each answer is removed as it is used. With 103 and 101 queued, the first box gets 103, the
// second 101, and later boxes the default 102.
int32_t takeScriptedChoice() {
    if (g_scriptedChoices.empty()) return 102;
    const int32_t answer = g_scriptedChoices.front();
    g_scriptedChoices.erase(g_scriptedChoices.begin());
    return answer;
}
} // namespace
// Shares one answer queue with showYesNoBox, so scripted answers must be queued in the order in
// which boxes of both kinds appear.
int32_t showChoiceBox(const char* text, const char*, const char*) {
    logServiceCall("showChoiceBox", text);
    return takeScriptedChoice();
}
int32_t showYesNoBox(const char* text) {
    logServiceCall("showYesNoBox", text);
    return takeScriptedChoice();
}
