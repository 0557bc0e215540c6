// The text log: one entry per call, appended to a file that is opened and closed each time.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// A number equal to this stands for "no number" in a log entry.
constexpr int32_t kNoNumber = -1234;

// Entries are written only while this is at least 2.
extern int32_t g_logLevel;

void setLogFileName(std::string_view name); // at most 27 characters are kept
const std::string& logFileName();
void startLogFile();

// "\n", the label, then each number that is not kNoNumber as "% 12d"; written in text mode
// (CR LF on disk), dropped silently when the file does not exist or cannot be opened.
void logMessage(std::string_view label, int32_t n1 = kNoNumber, int32_t n2 = kNoNumber,
                int32_t n3 = kNoNumber, int32_t n4 = kNoNumber, int32_t n5 = kNoNumber,
                int32_t n6 = kNoNumber, int32_t n7 = kNoNumber, int32_t n8 = kNoNumber,
                int32_t n9 = kNoNumber);

// Text-mode line breaks: every line feed is written as CR LF.
std::string toCrlf(std::string_view text);

void resetLogState();
