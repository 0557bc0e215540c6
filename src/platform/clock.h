// Millisecond tick counter (the GetTickCount stand-in).
#pragma once
#include <cstdint>

namespace plat {

// Milliseconds on a monotonic counter; wraps at 32 bits, as the game's timers expect.
uint32_t tickCount();

// Gives the CPU away briefly inside busy waits. Real backend: sleeps 1 ms. Headless: advances the
// fake clock by 1 ms so that a wait always finishes.
void idleBriefly();

// The pinned clock of a scripted run (platform/input_script.h): while pinned, the counter moves only
// when the script moves it (a step per message poll that finds nothing) and by 1 ms per idleBriefly,
// and stands still while held, so a run's timers see the same times however slow the machine is.
void pinClock(uint32_t startMs);
bool clockPinned();
void advancePinnedClock(uint32_t ms);
void holdPinnedClock(bool held);
void unpinClock();

// Headless fake clock.
void setFakeTime(uint32_t ms);
void advanceFakeTime(uint32_t ms);

void resetClock();

} // namespace plat
