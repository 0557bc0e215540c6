/*
 * Holds the hook tables and answers 9012 without a session hook.
 */
#include "engine/hooks.h"

EngineHooks g_engineHooks;
NetHooks g_netHooks;

int32_t getSessionMinimumVersion() {
    return g_netHooks.sessionMinimumVersion ? g_netHooks.sessionMinimumVersion() : 9012;
}
