// The one fatal-stop path and the failed-check box, apart from start-up so the low engine files
// that stop on a bad file need nothing else of the engine's start.
#pragma once

// The fatal stop: logs the text (or "ShutDown (No Message)"), shows it, runs the shutdown hook
// chain and ends the process with code 0. A call made during a fatal stop returns at once.
void shutDown(const char* text);
// shutDown with language text 2938 naming the file.
void fatalFileError(const char* name);
// A failed check: at most 5 boxes per run; answering No ends the program.
void reportAssertion(bool condition, const char* fileName, int line);

bool isShuttingDown();

// Clears the fatal stop's flags and the count of boxes shown (tests only run in-process).
void resetFatalStopState();
