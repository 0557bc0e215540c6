// The engine's counted start-up and shut-down, and the one fatal-stop path.
#pragma once

// Counted: the first call starts the engine's services, every call adds one to the count.
void engineStartup();
// The call that brings the count back to 0 releases the services.
void engineShutdown();
int engineStartupCount();

// The fatal stop: logs the text (or "ShutDown (No Message)"), shows it, runs the shutdown hook
// chain and ends the process with code 0. A call made during a fatal stop returns at once.
void shutDown(const char* text);
// shutDown with language text 2938 naming the file.
void fatalFileError(const char* name);
// A failed check: at most 5 boxes per run; answering No ends the program.
void reportAssertion(bool condition, const char* fileName, int line);

bool isShuttingDown();

// Clears the counters and flags of this module (tests only run in-process).
void resetEngineCoreState();
