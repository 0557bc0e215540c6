// The ring of path cells the route search fills: a train keeps one (32 slots) as the way to its next
// stop, and the track layer walks one per call. Slots are written at head = (head + 1) mod capacity.
//
// A train's record names the same four counters its own way: ring size = capacity, current position =
// head (the slot last written, where the next search starts), steps remaining = count (slots written
// and not yet given up), valid flag = allocated.
#pragma once
#include <cstdint>
#include <vector>

constexpr int32_t kTrainPathSlots = 32;

// Slot flag bits.
enum : uint16_t {
    kPathSlotTurn = 0x0001,  // the path ends or turns back here
    kPathSlotBound = 0x0008, // first or last slot of one search's path
};
constexpr int32_t kPathBridgeShift = 4; // bits 4-7 the cell's bridge kind
constexpr int32_t kPathWaterShift = 14; // bits 14-15 the cell's water kind

struct RoutePath {
    std::vector<uint16_t> x, y;
    std::vector<uint8_t> backDir;    // towards the start
    std::vector<uint8_t> forwardDir; // towards the goal
    std::vector<uint16_t> flags;
    int32_t capacity = 0;
    int32_t head = -1; // slot last written; -1 when empty
    int32_t count = 0;
    int32_t allocated = 0;

    // Gives the ring capacity cleared slots (at least one), emptied.
    static void allocate(RoutePath* path, int32_t capacity);
    // A ring whose counters (a train's, read from a file) fit its arrays; an unallocated ring is
    // sound too, the search allocates it.
    static bool isSound(const RoutePath* path);
    // Slots free for a search to append.
    static int32_t freeSlots(const RoutePath* path);
    // Writes the next slot and counts it; the slot written.
    static int32_t append(RoutePath* path, uint16_t x, uint16_t y, uint8_t back, uint8_t forward,
                          uint16_t flags);
    static int32_t previousSlot(const RoutePath* path, int32_t slot);
};

// Frees the ring's arrays and clears its allocated flag; harmless on a freed ring.
void freeRouteResult(RoutePath* path);
