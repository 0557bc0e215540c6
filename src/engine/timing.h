// The millisecond clock and the busy waits that keep the window alive.
#pragma once
#include <cstdint>

// Milliseconds since the first call (which returns 0), 32-bit wrapping.
uint32_t getTickMs();
// Each turn of a wait runs the idle hook and the message pump.
void waitMs(uint32_t ms);
void waitUntilMs(uint32_t time);

void resetTickBase();
