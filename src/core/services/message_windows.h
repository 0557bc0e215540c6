// Calls into the message boxes, pop-ups, newspaper and report windows that the game messages make. Until
// those screens land they answer as a game with no such screens would: nothing is shown, no question gets a
// yes, no picture can be drawn.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Replaced by src/screens: message boxes, pop-ups and the main screen.
// timeoutMs 0 = untimed.
void showMessageBox(const char* text, uint32_t timeoutMs);
void showBuildingInfo(uint32_t buildingId, const char* text);
void showCarTypeInfo(int32_t carType, const char* text);
void showTimedMessage(const char* text, uint32_t a, uint32_t b);
// Replaced by src/detail_windows.
void showYearEndReport();
// Replaced by src/screens.
// Asks a question; with an edit buffer (of maxChars + 1 bytes) the answer is typed into it. Answers 1
// for yes, 0 for no or when the box closed itself after timeoutMs (0 = never).
int32_t askYesNo(const char* text, char* edit, int32_t maxChars, uint32_t timeoutMs);
// A box with two buttons captioned first and second: 102 for the first, 103 for the second. Until the
// message boxes land the answers come from g_scriptedChoices (front first), else 102.
int32_t showChoiceBox(const char* text, const char* first, const char* second);
extern std::vector<int32_t> g_scriptedChoices;
// A yes/no box: 102 for yes, 103 for no; until the message boxes land, answered like showChoiceBox.
int32_t showYesNoBox(const char* text);
// False when the picture cannot be drawn.
bool drawEnginePicture(uint32_t value);
// Centres the main view on the current selection; kind 7, 8 or 9 by the selection's kind.
void centreViewOnSelection(int32_t kind);
// The main screen's selection kind, 0..2 (the centring call takes 7 + it); 0 until the main screen lands.
int32_t mainSelectionKind();
void playCashSound(int32_t count);

// News items and the newspaper: economy/news.h.
uint32_t findOldestNewsItem(int32_t unreadOnly);
void openNewspaper(uint32_t newsId);

// Replaced by src/screens (the options screen) and ui/cursor (busy state).
// Options read by the messages, kept here until the options screen lays them out in the options record.
extern int32_t g_yearEndReportSetting; // 2: no year-end report
extern int32_t g_coinSoundSetting;     // 0: a coin per 25,000, 1: per 50,000, 2: none
// Set while the cursor manager is busy; it holds deferred messages back.
extern bool g_cursorBusy;

// While set, the stand-in calls above and addNewsItem write one line each ("name text") so that tests
// can see what a game with the screens would have shown.
extern std::vector<std::string>* g_serviceCallLog;
void logServiceCall(const char* name, const char* text = "");
