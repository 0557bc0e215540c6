// KITBENCH (384 x 384, four companies, 60 trains), built in memory as the kit builds it and read back
// as kdx-sim reads it, or an empty world of its side: the world the KITBENCH benchmarks run on.
#pragma once
#include "datakit/kit_maps.h"
#include "engine/log.h"
#include "engine/stream.h"
#include "platform/platform.h"
#include "railway/cargo_types.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "sim/new_world.h"
#include "sim/world_file_load.h"
#include "world/game_rules.h"
#include "world/world_create.h"
#include "world/world_file.h"
#include "world/world_tables.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A kit world's file bytes, built once for the process (empty when it did not build).
inline const std::vector<uint8_t>& kitWorldFile(const char* name) {
    static std::map<std::string, std::vector<uint8_t>> files;
    auto found = files.find(name);
    if (found != files.end()) return found->second;
    plat::init(plat::Backend::Headless);
    g_logLevel = 0;
    std::vector<uint8_t> bytes;
    std::string error;
    kit::buildKitWorld(name, &bytes, &error);
    return files.emplace(name, std::move(bytes)).first->second;
}

inline const std::vector<uint8_t>& kitBenchFile() {
    return kitWorldFile("KITBENCH");
}

// A kit world read from its file, as kdx-sim reads one; false when it did not build or load.
inline bool openKitWorld(const char* name) {
    destroyWorldTables();
    destroyCommandQueueTables();
    createCommandQueueTables();
    prepareCargoTypes();
    const std::vector<uint8_t>& file = kitWorldFile(name);
    if (file.empty()) return false;
    const int slot = Stream::open("\x01kitworld", kStreamMemoryWrite, 0);
    Stream::write(slot, file.data(), int32_t(file.size()));
    Stream::close(slot);
    if (!loadWorldFile("\x01kitworld", true)) return false;
    g_commands.gameStarted = g_commands.clockStarted = true;
    return true;
}

// KITBENCH from its file, or an empty world of its side started on 1 January 1830; false when
// KITBENCH did not build or load.
inline bool openKitBenchWorld(bool kitBench) {
    if (kitBench) return openKitWorld("KITBENCH");
    destroyWorldTables();
    destroyCommandQueueTables();
    createCommandQueueTables();
    prepareCargoTypes();
    createNewWorld(kit::kKitBenchSide, kit::kKitBenchSide);
    setGameDate(GameDate{1830, 1, 1, 0, 0}, 0);
    g_commands.gameStarted = g_commands.clockStarted = true;
    return true;
}

inline void closeKitBenchWorld() {
    destroyWorldTables();
    destroyCommandQueueTables();
}
