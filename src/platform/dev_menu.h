// The developer menu as a model: items with ids, check marks and enabled state. The sdl backend
// shows it as an overlay (F10, where Windows opens a window's menu bar); choosing an item posts its
// menu command to the main window, as the menu bar would.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct DevMenuItem {
    uint32_t id = 0;
    std::string label;
    bool checked = false;
    bool enabled = true;
};

void setDevMenuItems(std::vector<DevMenuItem> items);
const std::vector<DevMenuItem>& devMenuItems();
const DevMenuItem* findDevMenuItem(uint32_t id);
// Both answer false when the menu has no such item.
bool setDevMenuItemEnabled(uint32_t id, bool enabled);
bool setDevMenuItemChecked(uint32_t id, bool checked);

// Overlay layout, in the picture's pixels: rows of 14 pixels from the top, 32 to a column of 84
// pixels, so that the whole menu fits a 640 x 480 picture's height and more.
struct DevMenuLayout {
    static constexpr int kTop = 8, kLeft = 6, kRowHeight = 14, kColumnWidth = 84, kRowsPerColumn = 32;
};
// Top-left corner of a row's strip.
void devMenuRowOrigin(int row, int& x, int& y);
// The row under a point, -1 for none.
int devMenuRowAt(int x, int y);

// Overlay state.
bool devMenuOpen();
void setDevMenuOpen(bool open);
int devMenuSelection();
void moveDevMenuSelection(int delta);
// Posts WM_COMMAND for the selected (or given) row when that item is enabled; closes the overlay.
bool chooseDevMenuRow(int row);

void resetDevMenu();

} // namespace plat
