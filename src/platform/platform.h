// The platform layer: our stand-in for the operating-system services the game was written against.
// Every service has an sdl backend (the shipped program) and a headless one (tests and tools),
// chosen once at start-up (platform/drivers.h).
#pragma once

namespace plat {

enum class Backend { Sdl, Headless };

// Chooses the backend of every service and resets the headless fakes. Safe to call again.
void init(Backend backend);
Backend backend();

} // namespace plat
