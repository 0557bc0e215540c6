/*
 * Keeps variable-sized raw records ordered by a 32-bit key. Records sit in numbered slots of one
 * byte array, and each bucket heads a chain, linked by slot number and sorted by key, for one
 * range of key values. Insertion finds a slot and splices it into its chain; removal unlinks it
 * and zeroes the key. Slot 0 is never used, so 0 can mean "no record" in heads, links and results.
 */
#include "engine/bucket_queue.h"

#include <algorithm>
#include <cstring>

namespace {
uint32_t readKey(const uint8_t* rec) {
    uint32_t k;
    std::memcpy(&k, rec + kBucketKeyOffset, 4);
    return k;
}
uint16_t readLink(const uint8_t* rec) {
    uint16_t l;
    std::memcpy(&l, rec + kBucketLinkOffset, 2);
    return l;
}
void writeLink(uint8_t* rec, uint16_t l) {
    std::memcpy(rec + kBucketLinkOffset, &l, 2);
}
void writeKey(uint8_t* rec, uint32_t k) {
    std::memcpy(rec + kBucketKeyOffset, &k, 4);
}
} // namespace

void BucketQueue::init(uint32_t size, uint32_t initialSlotCount, uint32_t growth, uint32_t width,
                       uint32_t initialBucketCount) {
    *this = BucketQueue{};
    recordSize = std::max(size, kBucketMinRecordSize);
    initialSlots = initialSlotCount;
    slotGrowth = growth;
    // Keys are divided by the width, so it must never be 0.
    bucketWidth = std::max(width, 1u);
    initialBuckets = initialBucketCount;
    growSlots(initialSlots);
    growBuckets(initialBuckets);
}

void BucketQueue::free() {
    slots = {};
    buckets = {};
    slotCapacity = 0;
    bucketCapacity = 0;
}

void BucketQueue::growSlots(uint32_t n) {
    // Summed in 64 bits so the cap applies before the total can wrap.
    slotCapacity = uint32_t(std::min<uint64_t>(uint64_t(slotCapacity) + n, kMaxBucketSlots));
    slots.resize(size_t(slotCapacity) * recordSize, 0);
}

void BucketQueue::growBuckets(uint32_t n) {
    bucketCapacity += n;
    buckets.resize(bucketCapacity, 0);
}

uint32_t BucketQueue::keyOf(uint32_t slot) const {
    return slot < slotCapacity ? readKey(slots.data() + size_t(slot) * recordSize) : 0;
}

uint16_t BucketQueue::insert(void* record) {
    auto* rec = static_cast<uint8_t*>(record);
    const uint32_t key = readKey(rec);
    if (key == 0) return 0; // 0 marks a free slot
    uint32_t slot = 0;
    for (uint32_t s = cursor + 1; s < slotCapacity && !slot; ++s)
        if (keyOf(s) == 0) slot = s;
    for (uint32_t s = 1; s < std::min(cursor, slotCapacity) && !slot; ++s)
        if (keyOf(s) == 0) slot = s;
    if (!slot) {
        // An empty array starts at slot 1: slot 0 is never used.
        slot = std::max(slotCapacity, 1u);
        // May move the storage, so record pointers taken earlier go stale. From capacity 0 it must
        // add at least 2 slots to reach slot 1.
        growSlots(std::max(slotGrowth, slot + 1 - slotCapacity));
        if (slot >= slotCapacity) return 0;
    }

    const uint32_t b = key / bucketWidth;
    // Leaves room for 99 buckets past b: with width 10, key 250 gives b = 25 and a capacity of
    // 125.
    if (b >= bucketCapacity) growBuckets(b + 100 - bucketCapacity);
    // Before the first record whose key is not smaller: the newest of equal keys comes first.
    uint32_t before = 0, cur = buckets[b];
    while (cur && keyOf(cur) < key) {
        before = cur;
        cur = readLink(at(cur));
    }
    // Written into the caller's record first, so the copy below carries the link.
    writeLink(rec, uint16_t(cur));
    std::memcpy(at(slot), rec, recordSize);
    if (before)
        writeLink(at(before), uint16_t(slot));
    else
        buckets[b] = uint16_t(slot);
    cursor = slot;
    return uint16_t(slot);
}

// Starts at the head of the key's whole bucket, so the result may have a smaller key: with width
// 10, asking for 25 can return 21.
uint16_t BucketQueue::firstFrom(uint32_t key) const {
    for (uint32_t b = key / bucketWidth; b < bucketCapacity; ++b)
        if (buckets[b]) return buckets[b];
    return 0;
}

void BucketQueue::remove(uint32_t slot) {
    if (slot == 0 || slot >= slotCapacity) return;
    uint8_t* rec = at(slot);
    const uint32_t key = readKey(rec);
    const uint32_t b = key / bucketWidth;
    if (key == 0 || b >= bucketCapacity) return;
    if (buckets[b] == slot) {
        buckets[b] = readLink(rec);
    } else {
        bool found = false;
        uint32_t s = buckets[b];
        // The step limit ends the walk even if the links form a loop.
        for (uint32_t steps = 0; s && steps < slotCapacity && !found; ++steps) {
            uint8_t* r = at(s);
            s = readLink(r);
            if (s == slot) {
                writeLink(r, readLink(rec));
                found = true;
            }
        }
        if (!found) return;
    }
    // Only the key is cleared; the link stays readable until the slot is reused.
    writeKey(rec, 0);
}
