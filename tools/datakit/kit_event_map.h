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
} // namespace kit
