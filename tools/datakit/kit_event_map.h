// The kit's scenario with events of the start, load and monthly kinds, each telling the newspaper.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kit {
constexpr const char* kKitEventMap = "KITEVENT";
constexpr int32_t kKitEventMapSide = 32;
// The world effects its events raise: at the start (kind 2, 5 percent), first in each month's pass
// (kind 4, 7 percent) and right after (kind 3, 10 percent); each fires once.
constexpr int32_t kKitEventStartEffect = 12, kKitEventMonthFirstEffect = 14, kKitEventMonthEffect = 26;
// The map file's bytes; false with the reason when it could not be built. The world is torn down.
bool buildEventMap(std::vector<uint8_t>* file, std::string* error);

// An event of a kit map: its trigger kind and condition, one effect (-1 none) at its percentage, and
// what the newspaper (or a message box) or, for an effect that decides the scenario, the end says.
struct KitEvent {
    uint32_t trigger;
    const char* condition;
    int32_t effect;
    int8_t percent;
    const char* headline;
    const char* body;
    uint32_t messageMode = 1; // 1 the newspaper, 0 a message box
};
// Adds the event to the world being built, compiled; false with the compiler's message.
bool addKitEvent(const KitEvent& k, std::string& message);
} // namespace kit
