// A priority queue for searches whose keys are small, slowly growing integers: records sit in a
// slot array and are chained per bucket of keys in ascending key order. Among equal keys the
// newest comes first; route ties depend on it, so it is synchronised state.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Record layout: u32 key at 0 (0 marks a free slot), u16 link at 4 kept by the queue, then the
// caller's data.
constexpr uint32_t kBucketKeyOffset = 0;
constexpr uint32_t kBucketLinkOffset = 4;
constexpr uint32_t kBucketMinRecordSize = 6;
// Slots and links are u16.
constexpr uint32_t kMaxBucketSlots = 65536;

struct BucketQueue {
    uint32_t cursor = 0; // slot of the latest insertion; the next-fit search starts after it
    uint32_t recordSize = 0;
    uint32_t initialSlots = 0;
    uint32_t slotGrowth = 0;
    uint32_t slotCapacity = 0; // slot 0 is never used
    uint32_t bucketWidth = 0;
    uint32_t initialBuckets = 0;
    uint32_t bucketCapacity = 0;
    std::vector<uint8_t> slots;    // slotCapacity x recordSize
    std::vector<uint16_t> buckets; // first slot of each bucket's chain, 0 = empty

    void init(uint32_t recordSize, uint32_t initialSlots, uint32_t slotGrowth, uint32_t bucketWidth,
              uint32_t initialBuckets);
    void free();
    // Adds cleared slots / empty bucket heads.
    void growSlots(uint32_t n);
    void growBuckets(uint32_t n);

    // Copies the record (its key at least 1) into a free slot and links it; the link is also
    // written into the caller's record. The slot, or 0 when all 65535 are taken.
    uint16_t insert(void* record);
    // Head slot of the first non-empty bucket at or after key / width; 0 when all are empty.
    uint16_t firstFrom(uint32_t key) const;
    uint8_t* at(uint32_t slot) { return slots.data() + size_t(uint16_t(slot)) * recordSize; }
    // Unlinks and frees a slot; a free or unknown slot is left alone.
    void remove(uint32_t slot);

    uint32_t keyOf(uint32_t slot) const;
};
