#pragma once
// Two machines in one process: this one hosts and keeps every command batch it sends to all; a peer
// built afresh afterwards runs those batches in order, a fixed stretch of game time apart.
#include "engine/hooks.h"
#include "sim/calendar.h"
#include "sim/commands.h"

#include <cstdint>
#include <vector>

namespace loopback {

using Batches = std::vector<std::vector<uint8_t>>;

inline Batches& sent() {
    static Batches batches;
    return batches;
}

inline void startHost() {
    sent().clear();
    g_netHooks.isHost = [] { return true; };
    g_netHooks.sendToAll = [](uint32_t, const void* data, uint32_t size) {
        const auto* b = static_cast<const uint8_t*>(data);
        sent().emplace_back(b, b + size);
    };
}

// Ends hosting and hands back what was sent.
inline Batches stopHost() {
    g_netHooks.isHost = nullptr;
    g_netHooks.sendToAll = nullptr;
    return sent();
}

inline void replay(const Batches& batches, uint32_t minutesBetween) {
    for (const auto& b : batches) {
        receiveCommandMessage(uint32_t(b.size()), b.data());
        runQueuedCommands();
        advanceGameClock(minutesBetween);
    }
}

} // namespace loopback
