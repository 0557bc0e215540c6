// The sdl backend: one driver per service (platform/drivers.h), and the window and display
// halves that share the one SDL window.
#pragma once
#include "platform/drivers.h"
#include "platform/window.h"

struct SDL_Window;

namespace plat::sdl {

extern const ClockDriver kClockDriver;
extern const DisplayDriver kDisplayDriver;
extern const MessageBoxDriver kMessageBoxDriver;
extern const MusicDriver kMusicDriver;
extern const ProcessDriver kProcessDriver;
extern const SettingsDriver kSettingsDriver;
extern const SoundDriver kSoundDriver;
extern const WindowDriver kWindowDriver;

bool createWindow(const std::string& title, int x, int y, int w, int h, uint32_t style);
void destroyWindow();
SDL_Window* window();
void applyStyle(uint32_t style);
uint32_t minMaxBits();
void setClientSize(int w, int h);
void show();
Rect windowRect();
void clientOrigin(int& x, int& y);
void clientSize(int& w, int& h);
// Turns waiting SDL events into one window message; false when none is waiting.
bool pollMessage(WindowMessage& out);
void setCapture(bool on);
void cursorPos(int& x, int& y);

// Display side. The picture is the primary surface, shown scaled to the window with its aspect kept.
void enterFullScreen(int width, int height);
void leaveFullScreen();
// Uploads a rectangle of the primary surface (in its own depth, 8-bit through the palette) and
// presents; an empty rectangle uploads all of it.
void presentPrimary(const Rect& r);
// The window's renderer, made once with the window and again after a release.
bool ensureRenderer();
void releaseRenderer();

} // namespace plat::sdl
