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

void resetProcess();

} // namespace plat
