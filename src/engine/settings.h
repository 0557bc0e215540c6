// The engine-wide settings record, stored raw (72 bytes) in the options file.
#pragma once
#include <cstddef>
#include <cstdint>

struct EngineSettings {
    uint32_t valid;            // options file is only written while non-zero
    uint32_t framedWindow;     // main window has caption and frame
    uint32_t windowX, windowY; // window position in display mode 0
    uint32_t clientWidth, clientHeight;
    uint32_t displayMode;             // 0 = in a window, 1..3 full screen
    uint32_t colourKind;              // 0 = 16-bit, 1 = 8-bit palette indices
    uint32_t memoryUsageMonitor;      // developer switch 42016
    uint32_t showTextRectangles;      // developer switch 42023
    uint32_t networkIgnoreHeartbeats; // developer switch 42027
    uint32_t networkDebugMode;        // developer switch 42026
    uint32_t musicVolume;             // 0..100, 0 = no CD music
    uint32_t soundVolume;             // 0..100, 0 = no sound device
    uint32_t pixelFormatOverride;     // 0 = display's masks, 1 = force 5-5-5, 2 = force 5-6-5
    uint32_t machineId;               // non-zero identity of this installation
    uint32_t clientOriginX, clientOriginY;
};
static_assert(sizeof(EngineSettings) == 72);
static_assert(offsetof(EngineSettings, machineId) == 60);

// Owned by the engine: created by initEngineSettings, freed by the last engineShutdown.
extern EngineSettings* g_engineSettings;

// Creates the record when absent, then resets it to the defaults with a fresh non-zero machineId.
void initEngineSettings();
void freeEngineSettings();
