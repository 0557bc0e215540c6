/*
 * Holds the developer menu's items, its open flag and the selected row, and turns a chosen row
 * into a window message. The layout functions map rows to picture positions and back, so they must
 * change together.
 */
#include "platform/dev_menu.h"

#include "platform/window.h"

namespace plat {

namespace {
std::vector<DevMenuItem> g_items;
bool g_open = false;
int g_selection = 0;

DevMenuItem* find(uint32_t id) {
    for (DevMenuItem& i : g_items)
        if (i.id == id) return &i;
    return nullptr;
}
} // namespace

void setDevMenuItems(std::vector<DevMenuItem> items) {
    g_items = std::move(items);
    g_selection = 0;
}
const std::vector<DevMenuItem>& devMenuItems() {
    return g_items;
}
const DevMenuItem* findDevMenuItem(uint32_t id) {
    return find(id);
}

bool setDevMenuItemEnabled(uint32_t id, bool enabled) {
    DevMenuItem* i = find(id);
    if (i) i->enabled = enabled;
    return i != nullptr;
}

bool setDevMenuItemChecked(uint32_t id, bool checked) {
    DevMenuItem* i = find(id);
    if (i) i->checked = checked;
    return i != nullptr;
}

bool devMenuOpen() {
    return g_open;
}
void setDevMenuOpen(bool open) {
    // A menu without items stays closed.
    g_open = open && !g_items.empty();
}
int devMenuSelection() {
    return g_selection;
}

void devMenuRowOrigin(int row, int& x, int& y) {
    using L = DevMenuLayout;
    // Row 35 is the fourth of the second column: x = 6 + 84 = 90, y = 8 + 3 * 14 = 50.
    x = L::kLeft + row / L::kRowsPerColumn * L::kColumnWidth;
    y = L::kTop + row % L::kRowsPerColumn * L::kRowHeight;
}

int devMenuRowAt(int x, int y) {
    using L = DevMenuLayout;
    // Tested before dividing, since division rounds towards zero and would put points just outside
    // into the first row or column.
    if (x < L::kLeft || y < L::kTop) return -1;
    const int column = (x - L::kLeft) / L::kColumnWidth, inColumn = (y - L::kTop) / L::kRowHeight;
    if (inColumn >= L::kRowsPerColumn) return -1;
    const int row = column * L::kRowsPerColumn + inColumn;
    return row < int(g_items.size()) ? row : -1;
}

void moveDevMenuSelection(int delta) {
    int n = int(g_items.size());
    // Wraps at both ends; the added n keeps the remainder from being negative: of 5 rows, 0 moved
    // by -1 gives 4.
    if (n) g_selection = ((g_selection + delta) % n + n) % n;
}

bool chooseDevMenuRow(int row) {
    // Closes even when the row turns out to be disabled or out of range.
    g_open = false;
    if (row < 0 || row >= int(g_items.size()) || !g_items[size_t(row)].enabled) return false;
    WindowMessage m;
    m.message = WM_COMMAND;
    m.wParam = g_items[size_t(row)].id & 0xFFFF;
    postMessage(m);
    return true;
}

void resetDevMenu() {
    g_items.clear();
    g_open = false;
    g_selection = 0;
}

} // namespace plat
