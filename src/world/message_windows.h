// What the game's messages ask of the message boxes, pop-ups and report windows. The screens fill the
// hooks (the message box's at start-up, src/screens/message_box.cpp; the rest as they land); a member
// left null answers as a game with no such screens would: nothing is shown, no question gets a yes, no
// train is bought.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TrainRecord;

struct MessageWindowHooks {
    // Message boxes, pop-ups and the main screen (src/screens). timeoutMs 0 = untimed.
    void (*showMessageBox)(const char* text, uint32_t timeoutMs) = nullptr;
    // The information pop-ups at (x, y) (-1 centres), pinned or not, under the caller's text; a
    // building's offers trading only where the caller allows it.
    void (*showBuildingInfo)(int32_t x, int32_t y, uint32_t buildingId, bool pinned, const char* text,
                             bool allowTrade) = nullptr;
    void (*showCarTypeInfo)(int32_t x, int32_t y, int32_t carType, bool pinned, const char* text) = nullptr;
    void (*showTimedMessage)(const char* text, uint32_t a, uint32_t b) = nullptr;
    // The main screen's status line: a text shown for durationMs, the screen updated at once if asked.
    void (*showStatusText)(const char* text, bool updateNow, uint32_t durationMs) = nullptr;
    // src/detail_windows.
    void (*showYearEndReport)() = nullptr;
    // The newspaper (src/screens), opened on a news item; null, the item is only marked read.
    void (*openNewspaper)(uint32_t newsId) = nullptr;
    // Asks a question; with an edit buffer (of maxChars + 1 bytes) the answer is typed into it. Answers 1
    // for yes, also when the box closed itself after timeoutMs (0 = never), and 0 for no.
    int32_t (*askYesNo)(const char* text, char* edit, int32_t maxChars, uint32_t timeoutMs) = nullptr;
    // A box with two buttons captioned first and second: 102 for the first, 103 for the second.
    int32_t (*showChoiceBox)(const char* text, const char* first, const char* second) = nullptr;
    // A yes/no box: 102 for yes, 103 for no.
    int32_t (*showYesNoBox)(const char* text) = nullptr;
    // The train buy window (src/detail_windows): a new train (train null) taking the route of
    // routeSource, or a new engine for the train; 1 when a command was sent.
    int32_t (*drawEnginePicture)(TrainRecord* train, uint32_t routeSource) = nullptr;
    // Centres the main view on the current selection; kind 7, 8 or 9 by the selection's kind.
    void (*centreViewOnSelection)(int32_t kind) = nullptr;
    // The main screen's selection kind, 0..2 (the centring call takes 7 + it).
    int32_t (*mainSelectionKind)() = nullptr;
    void (*playCashSound)(int32_t count) = nullptr;
    // The info panel leaves the selection view when that view shows `id` (a tool's hint kind).
    void (*closeInfoPanelFor)(int32_t id) = nullptr;
    // The info panel shows the message list's entry just chosen (g_infoPanelMode and g_infoPanelObject).
    void (*showMessagePage)() = nullptr;
    // A purchase proposal asks this machine's player (src/detail_windows/company_proposals.cpp; values:
    // the proposal, the player, its proposing and target companies) and sends his answer.
    void (*answerCompanyProposal)(const char* question, const uint32_t* values) = nullptr;
    // Whether the screens hold the deferred messages back (src/screens/message_box.cpp): null, nothing
    // on screen is in their way.
    bool (*interfaceBusy)() = nullptr;
    // Whether a message box is up on this machine (src/screens/message_box.cpp): null, none is.
    bool (*messageBoxShown)() = nullptr;
};
extern MessageWindowHooks g_messageWindowHooks;

// The calls, each through its hook or with the least behaviour while it is null.
void showMessageBox(const char* text, uint32_t timeoutMs);
void showBuildingInfo(int32_t x, int32_t y, uint32_t buildingId, bool pinned, const char* text,
                      bool allowTrade);
void showCarTypeInfo(int32_t x, int32_t y, int32_t carType, bool pinned, const char* text);
void showTimedMessage(const char* text, uint32_t a, uint32_t b);
// Without the main screen there is no status line: nothing is shown.
void showStatusText(const char* text, bool updateNow, uint32_t durationMs);
void showYearEndReport();
int32_t askYesNo(const char* text, char* edit, int32_t maxChars, uint32_t timeoutMs);
// Without the message boxes the answers come from g_scriptedChoices (front first), else 102.
int32_t showChoiceBox(const char* text, const char* first, const char* second);
int32_t showYesNoBox(const char* text);
extern std::vector<int32_t> g_scriptedChoices;
void centreViewOnSelection(int32_t kind);
int32_t mainSelectionKind();
void playCashSound(int32_t count);
void closeInfoPanelFor(int32_t id);

// Set while the cursor manager is busy; it holds deferred messages back.
extern bool g_cursorBusy;

// While set, the calls above answered with their least behaviour, and addNewsItem, write one line each
// ("name text") so that tests can see what a game with the screens would have shown.
extern std::vector<std::string>* g_serviceCallLog;
void logServiceCall(const char* name, const char* text = "");
