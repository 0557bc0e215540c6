// The toolkit's settings (24 bytes), created when the window system starts and kept in the options file.
// The record lives in the engine because the options file, read before the toolkit starts, stores it raw.
#pragma once
#include <cstddef>
#include <cstdint>

struct UiSettings {
    uint32_t valid;              // set to 1 when created
    uint32_t controlOutlineMask; // a bit per control kind: debug outlines
    uint32_t outlinePresented;   // debug: outline every presented rectangle
    uint32_t drawWindowFrames;   // debug: outline each window's frame rectangle
    uint32_t videoStatistics;    // debug: the video sections' statistics (the developer menu's switch)
    uint32_t softwareCursor;
};
static_assert(sizeof(UiSettings) == 24);
static_assert(offsetof(UiSettings, softwareCursor) == 20);

extern UiSettings* g_uiSettings;

// Makes sure the engine settings and the record exist, then clears the record (first word 1).
void initUiSettings();
void freeUiSettings();
