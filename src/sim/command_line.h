// The program's command line as every program reads it: kept to its first 60 characters, and the
// switches in it (/8, /A digit, /D digit, /nowreck).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t kCommandLineCopy = 60;

extern char g_commandLine[kCommandLineCopy + 1];
// The digit of "/A": the multiplayer set-up starts a session by itself; 0 = none.
extern uint32_t g_autoNetStart;

// Keeps the first 60 characters of the command line.
void copyCommandLine(const char* commandLine);
// Reads the switches of the command-line copy; answers whether "/8" was given.
bool readCommandLineSwitches();
