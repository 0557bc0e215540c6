// The seams through which lower layers reach up: one struct per seam, each filled in one place by the
// layer that answers it. A member left null answers as a program without that layer.
#pragma once
#include <cstdint>

// What the engine asks of the program above it. The game fills it in `installGameHooks`
// (app/game_main.cpp); `presentScreenRect` is the toolkit cursor manager's; `shutdown` is a chain:
// each layer's counted start-up keeps the member it found and installs its own shut-down over it.
struct EngineHooks {
    void (*shutdown)() = nullptr;           // run by shutDown before the process ends
    void (*idle)() = nullptr;               // run by every wait
    void (*pixelFormatChanged)() = nullptr; // after the pixel format changed
    void (*displayModeChanged)() = nullptr; // after a resize or a mode switch: the game's redraw
    // After the 8-bit colour tables changed: rebuild shading tables and fixed colours, redraw everything.
    void (*colorTablesChanged)() = nullptr;
    // After a detail preset was applied: repaint the map sections (and the status displays when detail
    // word 10 changed) and update the screen.
    void (*detailPresetApplied)(bool statusWordChanged) = nullptr;
    // The main window's menu check marks, and the cursor put back when the window is activated.
    void (*syncDebugMenuChecks)() = nullptr;
    void (*setCursorIfCurrent)(int32_t cursor, int32_t force) = nullptr;
    // Shows a back-buffer rectangle with the cursor drawn over it.
    void (*presentScreenRect)(int32_t x, int32_t y, int32_t width, int32_t height) = nullptr;
};
extern EngineHooks g_engineHooks;

// What the engine and the command pipeline ask of the multiplayer layer; it fills them in when it
// lands (src/net). Null members answer as a machine playing alone.
struct NetHooks {
    // Whether a session is open; record tables then hand out ids every peer agrees on.
    bool (*sessionOpen)() = nullptr;
    // The lowest program version among the session's seats.
    int32_t (*sessionMinimumVersion)() = nullptr;
    void (*sendToPlayer)(uint32_t playerId, uint32_t type, const void* data, uint32_t size) = nullptr;
    void (*sendToAll)(uint32_t type, const void* data, uint32_t size) = nullptr;
    bool (*isHost)() = nullptr;
    uint32_t (*hostPlayerId)() = nullptr;
    // The player on whose behalf a client's command was received (host side).
    uint32_t (*companyOfNetPlayer)(uint32_t playerId) = nullptr;
};
extern NetHooks g_netHooks;

// Without a session this machine's own version, 9012.
int32_t getSessionMinimumVersion();
