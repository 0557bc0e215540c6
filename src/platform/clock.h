// Millisecond tick counter (the GetTickCount stand-in).
#pragma once
#include <cstdint>

namespace plat {

// Milliseconds on a monotonic counter; wraps at 32 bits, as the game's timers expect.
uint32_t tickCount();

// Gives the CPU away briefly inside busy waits. Real backend: sleeps 1 ms. Headless: advances the
// fake clock by 1 ms so that a wait always finishes.
void idleBriefly();

// Headless fake clock.
void setFakeTime(uint32_t ms);
void advanceFakeTime(uint32_t ms);

void resetClock();

} // namespace plat
