// A narrow door to the X server for the tests that check the real window (Xlib's names clash with
// the engine's, so they stay behind it).
#pragma once
#include <cstdint>

bool xOpenDisplay();
void xCloseDisplay();
// Screen colour 0xRRGGBB at a screen position.
uint32_t xScreenPixel(int x, int y);
// Synthetic input sent to the main window, positions in client pixels.
bool xSendKey(const char* keysym);
bool xSendClick(int x, int y);
