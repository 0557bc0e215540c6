// The developer menu as a player reaches it: an item chosen as the menu's overlay chooses its row.
#pragma once
#include "app/game_main.h"
#include "platform/dev_menu.h"

#include <cstddef>
#include <cstdint>

// False when the item is missing or greyed; one pass of the main loop takes the command.
inline bool chooseDeveloperItem(uint32_t id) {
    const auto& items = plat::devMenuItems();
    for (size_t row = 0; row < items.size(); ++row)
        if (items[row].id == id) {
            const bool posted = plat::chooseDevMenuRow(int(row));
            runMainLoopPass();
            return posted;
        }
    return false;
}
