// Routines the layers above install into the engine, so the engine never calls upward directly.
#pragma once

using EngineHook = void (*)();

extern EngineHook g_shutdownHook;           // run by shutDown before the process ends
extern EngineHook g_idleHook;               // run by every wait
extern EngineHook g_pixelFormatChangedHook; // run after the pixel format changed

#include <cstdint>

// The multiplayer layer answers the lowest program version among the session's seats.
using SessionVersionQuery = int32_t (*)();
extern SessionVersionQuery g_sessionMinimumVersionHook;

// Without a session (no hook installed) this machine's own version, 9012.
int32_t getSessionMinimumVersion();

// Whether a network session is open; record tables then hand out ids every peer agrees on.
// Null (no multiplayer installed) answers "closed".
using NetSessionQuery = bool (*)();
extern NetSessionQuery g_netSessionOpenHook;
