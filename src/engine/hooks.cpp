#include "engine/hooks.h"

EngineHook g_shutdownHook = nullptr;
EngineHook g_idleHook = nullptr;
EngineHook g_pixelFormatChangedHook = nullptr;

SessionVersionQuery g_sessionMinimumVersionHook = nullptr;
NetSessionQuery g_netSessionOpenHook = nullptr;

int32_t getSessionMinimumVersion() { return g_sessionMinimumVersionHook ? g_sessionMinimumVersionHook() : 9012; }
