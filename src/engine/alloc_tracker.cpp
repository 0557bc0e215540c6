/*
 * Wraps memAlloc and memFree with a table of the blocks still held. g_blocks and g_entries run in
 * parallel, so slot i of one describes slot i of the other, and g_inUse and g_total follow each
 * allocation and release. The tables grow when full and are given up when the last block is freed,
 * so reportMemoryLeaks only has to walk the slots that are still filled.
 */
#include "engine/alloc_tracker.h"

#include "engine/format.h"
#include "engine/log.h"
#include "engine/memory.h"

#include <cstring>
#include <string>
#include <vector>

namespace {
struct TrackedEntry {
    uint32_t size;
    char file[13]; // tail of the source path
    uint32_t line;
};

std::vector<TrackedEntry> g_entries;
std::vector<void*> g_blocks; // null = free entry
int32_t g_inUse = 0;
uint32_t g_total = 0;

std::string text(uint32_t n, int style) {
    std::string s;
    return formatNumber(s, style, n, 10, true);
}
} // namespace

void* trackedAlloc(size_t size, const char* file, int32_t line) {
    if (g_blocks.empty() || g_inUse == static_cast<int32_t>(g_blocks.size())) {
        // Both tables must grow to the same length: from empty to 1200, then from 1200 to 2640.
        size_t capacity = static_cast<size_t>((g_blocks.size() + 1000) * 1.2);
        g_entries.resize(capacity, TrackedEntry{});
        g_blocks.resize(capacity, nullptr);
    }
    // The search runs down from the top and needs no bound, because the growth above ensures a
    // free slot.
    size_t slot = g_blocks.size() - 1;
    while (g_blocks[slot])
        --slot;
    void* block = memAlloc(size);
    // An empty entry means "free": a failed allocation is not counted.
    if (!block) return nullptr;
    TrackedEntry& e = g_entries[slot];
    e.size = static_cast<uint32_t>(size);
    e.line = static_cast<uint32_t>(line);
    const char* tail = file ? file : "";
    for (const char* p = tail; *p; ++p)
        if (*p == '\\' || *p == '/') tail = p + 1;
    std::memset(e.file, 0, sizeof e.file);
    // At most 12 characters are kept and the 13th byte stays zero: alloc_tracker.cpp is held as
    // alloc_tracke.
    std::strncpy(e.file, tail, 12);
    g_blocks[slot] = block;
    ++g_inUse;
    g_total += e.size;
    return block;
}

void trackedFree(void* block, const char* file, int32_t line) {
    if (!block) return;
    for (size_t i = g_blocks.size(); i-- > 0;) {
        if (g_blocks[i] != block) continue;
        // Takes off the stored 32-bit size, the same value that was added, so the total returns to
        // zero.
        g_total -= g_entries[i].size;
        g_blocks[i] = nullptr;
        g_entries[i] = TrackedEntry{};
        if (--g_inUse == 0) {
            g_blocks = {};
            g_entries = {};
        }
        memFree(block);
        return;
    }
    std::string lineText = std::to_string(line);
    logMessage(formatMessage("Deleting untracked memory - File '%1', Line %2", file, lineText.c_str()));
    memFree(block);
}

// Blocks of size 0 are listed but add nothing to the total, so the last line can be absent after
// listed leaks.
void reportMemoryLeaks() {
    for (size_t i = g_blocks.size(); i-- > 0;) {
        if (!g_blocks[i]) continue;
        const TrackedEntry& e = g_entries[i];
        logMessage(formatMessage("Memory Leak from file '%1', Line %2, size %3", e.file,
                                 text(e.line, 7).c_str(), text(e.size, 7).c_str()));
    }
    if (g_total != 0) logMessage(formatMessage("Total memory leaked %1 bytes", text(g_total, 1).c_str()));
}

int32_t trackedBlockCount() {
    return g_inUse;
}
uint32_t trackedBytes() {
    return g_total;
}
int32_t trackerCapacity() {
    return static_cast<int32_t>(g_blocks.size());
}

// Blocks handed out earlier must not be used or freed afterwards: trackedFree would no longer know
// them and would free them again.
void resetAllocTracker() {
    for (void* b : g_blocks)
        memFree(b);
    g_blocks = {};
    g_entries = {};
    g_inUse = 0;
    g_total = 0;
}
