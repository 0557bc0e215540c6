// Translation files from outside bytes, applied to a small world with one record of each kind: nothing
// is written past a field, and what was stored exports and imports back to the same file.
#include "editor/scenario_text.h"
#include "engine/log.h"
#include "sim/new_world.h"
#include "sim/world_reset.h"
#include "world/world_tables.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool built = (g_logLevel = 0, resetWorldState(), createNewWorld(8, 8), true);
    (void)built;
    if (size > (1u << 20)) return 0;
    applyScenarioText(reinterpret_cast<const char*>(data), size);
    const std::string once = buildScenarioText();
    applyScenarioText(once.data(), once.size());
    if (buildScenarioText() != once) __builtin_trap();
    return 0;
}
