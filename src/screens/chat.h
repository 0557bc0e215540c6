// The chat: the entry window that Tab opens, the six-line log shown in text control 4900 of the
// screens, the typed phrases of a lone player and the help line's status messages.
#pragma once
#include <cstdint>
#include <string>

#include "mapview/main_window_ids.h"

constexpr const char* kChatLayout = kChatWindowLayout;
constexpr uint16_t kChatTextControl = kChatText, kChatEntryControl = kChatEntryField;
constexpr int32_t kChatLogLines = 6;
constexpr uint32_t kChatLineLifeMs = 14000;

// Opens the entry field and acts on the typed line: sent to everyone in a network game, else read
// for the phrases. 0 on the set-up and campaign screens (nothing done), 1 otherwise.
uint32_t showChatWindow();
// A received or sent line: cut and cleaned as a peer's line is, then "{[HJL]name:  text}".
void addChatLine(uint32_t playerId, const char* text);
// A line already formatted.
void addChatText(const char* text);
void refreshChatText();
void dropOldestChatLine();
void clearChatLog();
// Drops lines older than 14 seconds; with update set, updates the screen when any went.
void expireChatLines(bool update);
// The lone player's phrases; nothing in a network game of more than one player.
void applyChatPhrase(const char* text);
void showStatusLineMessage(const char* text);

// The text control 4900 receives: every line followed by "\n".
const std::string& chatLogText();
int32_t chatLineCount();
void resetChatState();
