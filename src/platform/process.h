// Process-level services: ending the program, the machine's memory, the system cursor shapes.
#pragma once
#include <cstdint>

namespace plat {

// Headless backend: thrown instead of ending the process, so a test can watch a fatal stop.
struct ProcessExit {
    int code;
};

// Real backend: std::exit (so atexit clean-up runs). Headless: throws ProcessExit.
[[noreturn]] void exitProcess(int code);

// Total physical memory in bytes. Headless: a value set by the test (default 256 MiB).
uint64_t physicalMemoryBytes();
void setHeadlessPhysicalMemory(uint64_t bytes);

enum class SystemCursor { Arrow, AppStarting, Wait };
// Selects and shows one of the system's own cursor shapes.
void showSystemCursor(SystemCursor c);
SystemCursor currentSystemCursor();

// The system cursor's display count, as Windows keeps it: shown while at 0 or above; starts at 0.
// Returns the new count.
int showCursorCount(bool show);
int cursorShowCount();

// A cursor of the program's own, 32 x 32, from a Windows-style mask: 4 bytes a row, most significant
// bit first, the 32 AND rows (1 = transparent) then the 32 XOR rows (1 = white; inverted where the
// AND bit is set too); both clear is black. Returns 0 when it could not be made.
uint32_t createMaskCursor(const uint8_t mask[256], int hotX, int hotY);
// Shows a cursor made by createMaskCursor; freeing the one shown brings the arrow back.
void showMaskCursor(uint32_t cursor);
void freeMaskCursor(uint32_t cursor);
// The mask cursor shown, 0 while a system shape is shown.
uint32_t currentMaskCursor();
// What a mask cursor was made from (both backends keep it), null for an unknown one.
struct MaskCursor {
    uint8_t mask[256];
    int hotX, hotY;
};
const MaskCursor* maskCursorSource(uint32_t cursor);
// SDL's two planes from the Windows-style mask: data 1 = black (or inverted), opaque 1 = drawn.
void maskToSdlPlanes(const uint8_t mask[256], uint8_t data[128], uint8_t opaque[128]);

void resetProcess();

} // namespace plat
