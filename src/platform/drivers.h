// The backend behind every platform service. Each service's front (clock.cpp, window.cpp, ...)
// keeps what both backends share and calls its driver, a table of the calls that differ; the sdl/
// and headless/ folders hold one driver per service and gather them into one set. plat::init picks
// the set once. A new service adds its driver table (<service>_driver.h), one member here, and one
// driver in each backend folder.
#pragma once

namespace plat {

struct ClockDriver;
struct DisplayDriver;
struct MessageBoxDriver;
struct MusicDriver;
struct ProcessDriver;
struct SettingsDriver;
struct SoundDriver;
struct WindowDriver;

struct BackendDrivers {
    const ClockDriver* clock;
    const DisplayDriver* display;
    const MessageBoxDriver* messageBox;
    const MusicDriver* music;
    const ProcessDriver* process;
    const SettingsDriver* settings;
    const SoundDriver* sound;
    const WindowDriver* window;
};

// The chosen backend's drivers (headless until plat::init says otherwise).
const BackendDrivers& drivers();

namespace sdl {
const BackendDrivers& backendDrivers();
}
namespace headless {
const BackendDrivers& backendDrivers();
}

} // namespace plat
