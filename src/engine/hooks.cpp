#include "engine/hooks.h"

EngineHook g_shutdownHook = nullptr;
EngineHook g_idleHook = nullptr;
EngineHook g_pixelFormatChangedHook = nullptr;
