// The kit's coal world (a mine, a power station, their two stations joined by track, one coal train),
// built in memory and left as a memory stream that loadWorldFile reads under the given name.
#pragma once
#include "datakit/worlds.h"
#include "engine/stream.h"
#include "sim/world_file_load.h"
#include "world/world_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline ::testing::AssertionResult writeCoalWorldStream(const char* name) {
    std::vector<uint8_t> file;
    std::string error;
    if (!kit::buildCoalWorld(&file, &error)) return ::testing::AssertionFailure() << error;
    createCommandQueueTables();
    const int slot = Stream::open(name, kStreamMemoryWrite, 0);
    Stream::write(slot, file.data(), int32_t(file.size()));
    Stream::close(slot);
    return ::testing::AssertionSuccess();
}
