// The container behind every game collection: fixed-size records addressed by 1-based u16 ids
// that stay valid while the record lives, an optional order list, and a byte image for the
// world files. Ids are carried by commands and the network, so how they are chosen is part of
// the synchronised game state.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Ids are u16, so a table never holds more than ids 1..65535.
constexpr uint32_t kMaxTableSlots = 65536;
// Images asking for more are refused, and tables do not grow past kMaxTableBytes: no table of
// the game comes near these bounds.
constexpr uint32_t kMaxStoredRecordSize = 1u << 20;
constexpr uint64_t kMaxTableBytes = uint64_t(64) << 20;
// Bytes of the image header before the free bits.
constexpr size_t kTableImageHeaderSize = 36;

struct RecordTable {
    uint32_t initialCapacity = 0;
    uint32_t lastAllocated = 0; // id of the latest add; the next-fit search starts after it
    uint32_t recordSize = 0;
    uint32_t growthStep = 0;
    uint32_t capacity = 0; // ids run 1 .. capacity - 1; slot 0 is never used
    uint32_t count = 0;
    uint32_t kindId = 0;
    uint32_t hasOrderList = 0;
    uint32_t reuseLowest = 0; // take the lowest free id while a network session is open
    uint16_t head = 0;
    uint16_t tail = 0;
    std::vector<uint8_t> records;  // capacity x recordSize
    std::vector<uint16_t> next;    // order list only
    std::vector<uint16_t> prev;    // order list only
    std::vector<uint8_t> freeBits; // (capacity + 8) / 8 bytes; bit (n & 7) of byte n / 8 set = free

    void init(uint32_t recordSize, uint32_t initialCapacity, uint32_t growthStep, uint32_t kindId,
              bool hasOrderList, bool reuseLowest);
    // Frees the storage; count, head and tail are left until the next init.
    void clear();
    // clear, then the initial capacity again.
    void reset();
    void grow(uint32_t n);

    // The new id; the record is a copy of `source`, or zeros when it is null. 0 when the table
    // cannot grow (65535 records, or kMaxTableBytes of them).
    uint16_t add(const void* source);
    // A free or out-of-range id is left alone.
    void remove(uint32_t id);

    // Unchecked: callers pass live ids. Null for id 0.
    uint8_t* at(uint32_t id) { return id ? records.data() + size_t(id) * recordSize : nullptr; }
    const uint8_t* at(uint32_t id) const { return id ? records.data() + size_t(id) * recordSize : nullptr; }
    // A slot at or beyond the capacity counts as free. Inline: the simulation asks on every step.
    bool isFree(uint32_t id) const {
        return id >= capacity || id / 8 >= freeBits.size() || (freeBits[id / 8] >> (id & 7)) & 1;
    }

    uint16_t firstId() const { return head; }
    uint16_t lastId() const { return tail; }
    uint16_t nextId(uint32_t id) const { return hasOrderList && id < capacity ? next[id] : 0; }
    uint16_t prevId(uint32_t id) const { return hasOrderList && id < capacity ? prev[id] : 0; }
    uint16_t nextIdWrap(uint32_t id) const;
    uint16_t prevIdWrap(uint32_t id) const;
    // The id at a 0-based place of the order list, walked from the nearer end; 0 out of range.
    uint16_t idAtPosition(int32_t position) const;
    uint8_t* atPosition(int32_t position) { return at(idAtPosition(position)); }
    // The slot of the ordinal-th record in use counting upwards from slot 0, or -1.
    int32_t slotOfOrdinal(int32_t ordinal) const;
    uint8_t* atSlotOrdinal(int32_t ordinal);

    // Writes the image to a stream slot; each record is padded with zeros to storedSize
    // (0 = recordSize; a size below recordSize counts as recordSize).
    void save(int stream, uint32_t storedSize = 0) const;
    // Replaces the contents by an image read from a stream slot. readSize 0 takes the image's
    // record size (never smaller than ours); otherwise the image holds records of that older,
    // smaller size, read into zeroed records of ours. A bad or short image is refused (false)
    // and leaves the table as it was.
    bool load(int stream, uint32_t readSize = 0);
};
