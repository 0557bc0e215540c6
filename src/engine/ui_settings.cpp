/*
 * Owns the one heap record of toolkit settings; a repeated init clears it in place but leaves
 * existing engine settings alone.
 */
#include "engine/ui_settings.h"

#include "engine/settings.h"

UiSettings* g_uiSettings = nullptr;

void initUiSettings() {
    if (!g_engineSettings) initEngineSettings();
    if (!g_uiSettings) g_uiSettings = new UiSettings;
    *g_uiSettings = UiSettings{};
    g_uiSettings->valid = 1;
}

void freeUiSettings() {
    delete g_uiSettings;
    g_uiSettings = nullptr;
}
