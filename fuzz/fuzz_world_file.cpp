// Whole world files: blocks, map, table images, per-train arrays and the event count.
#include "engine/log.h"
#include "engine/stream.h"
#include "sim/new_world.h"
#include "sim/world_file_load.h"
#include "sim/world_reset.h"
#include "world/world.h"
#include "world/world_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_logLevel = 0;
    if (size > (8u << 20)) return 0;
    resetWorldState();
    resetWorldFileState();
    createNewWorld(4, 4);
    int w = Stream::open("fuzz", kStreamMemoryWrite, 0);
    Stream::write(w, data, int32_t(size));
    Stream::close(w);
    if (loadWorldFile("fuzz", true)) {
        // A world that loaded saves and loads back.
        if (!saveWorldFile("again", true) || !loadWorldFile("again", true)) __builtin_trap();
    }
    shutdownStreamTable();
    resetWorldState();
    return 0;
}
