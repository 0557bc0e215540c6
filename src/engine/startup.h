// The engine's counted start-up and shut-down (the fatal stop is engine/fatal.h).
#pragma once

// Counted: the first call starts the engine's services, every call adds one to the count.
void engineStartup();
// The call that brings the count back to 0 releases the services.
void engineShutdown();
int engineStartupCount();

// Clears the counters and flags of this module (tests only run in-process).
void resetEngineCoreState();
