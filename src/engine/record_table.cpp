/*
 * Keeps fixed-size records in one byte array, with a bitmap of free slots and an optional doubly
 * linked order list held in two id arrays. add takes a free slot or grows the table, links the id
 * at the tail and clears its bit; remove unlinks it and sets the bit again. Bitmap, count and list
 * ends must change together, since save picks records by the bitmap and load refuses an image
 * where they disagree. init must come before the first add, because it sets the record size that
 * addresses are computed from.
 */
#include "engine/record_table.h"

#include "engine/hooks.h"
#include "engine/log.h"
#include "engine/stream.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Leaves room for at least one bit past the capacity: 7 slots take 1 byte, 8 slots take 2. The
// image stores exactly this many bytes, so changing the formula changes the file layout.
size_t freeBytesFor(uint32_t capacity) {
    return (size_t(capacity) + 8) / 8;
}

bool bitFree(const std::vector<uint8_t>& bits, uint32_t id) {
    size_t byte = id / 8;
    return byte >= bits.size() || (bits[byte] >> (id & 7)) & 1;
}

// The first free id in [from, to), or 0. Whole bytes of used slots are skipped at once.
uint32_t findFree(const std::vector<uint8_t>& bits, uint32_t from, uint32_t to) {
    uint32_t id = from;
    while (id < to) {
        // The jump may carry id past `to`, which just ends the loop. Callers keep `to` within the
        // capacity, so the unchecked index stays inside the bitmap.
        if ((id & 7) == 0 && bits[id / 8] == 0) {
            id += 8;
            continue;
        }
        if (bitFree(bits, id)) return id;
        ++id;
    }
    return 0;
}

// Low byte first, whatever the host's byte order; getU32 and getU16 read it back the same way.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
void putU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
uint32_t getU32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t getU16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// Stream::read takes a 32-bit signed length, so larger requests fail here instead of being cut by
// the cast. A zero-length read succeeds without touching the stream.
bool readExact(int stream, void* dst, size_t n) {
    if (n > size_t(INT32_MAX)) return false;
    return n == 0 || Stream::read(stream, dst, int32_t(n)) == int32_t(n);
}

bool readU16Array(int stream, std::vector<uint16_t>& out, uint32_t n) {
    std::vector<uint8_t> raw(size_t(n) * 2);
    if (!readExact(stream, raw.data(), raw.size())) return false;
    out.resize(n);
    for (uint32_t i = 0; i < n; ++i)
        out[i] = getU16(&raw[size_t(i) * 2]);
    return true;
}

} // namespace

void RecordTable::init(uint32_t size, uint32_t initial, uint32_t growth, uint32_t kind, bool orderList,
                       bool reuse) {
    *this = RecordTable{};
    recordSize = size;
    initialCapacity = initial;
    growthStep = growth;
    kindId = kind;
    hasOrderList = orderList;
    reuseLowest = reuse;
    grow(initialCapacity);
}

void RecordTable::clear() {
    records = {};
    next = {};
    prev = {};
    freeBits = {};
    capacity = 0;
    lastAllocated = 0;
}

void RecordTable::reset() {
    clear();
    grow(initialCapacity);
}

// May add fewer slots than asked, or none, once a limit is reached, so add checks the capacity
// again afterwards. The inner max with the present capacity keeps a table already beyond the limit
// from shrinking and losing records.
void RecordTable::grow(uint32_t n) {
    uint64_t limit = kMaxTableSlots;
    if (recordSize) limit = std::min<uint64_t>(limit, kMaxTableBytes / recordSize);
    uint32_t newCapacity =
        uint32_t(std::min<uint64_t>(uint64_t(capacity) + n, std::max<uint64_t>(limit, capacity)));
    // New records start zeroed: every peer must hold the same bytes.
    records.resize(size_t(newCapacity) * recordSize, 0);
    freeBits.resize(freeBytesFor(newCapacity), 0xFF);
    if (hasOrderList) {
        next.resize(newCapacity, 0);
        prev.resize(newCapacity, 0);
    }
    capacity = newCapacity;
}

uint16_t RecordTable::add(const void* source) {
    uint32_t id = 0;
    // In an open session the choice depends on the bitmap alone. Otherwise the search starts after
    // lastAllocated and then wraps to the ids below it, so a freed low id is usually not reused at
    // once.
    if (reuseLowest && g_netHooks.sessionOpen && g_netHooks.sessionOpen()) {
        id = findFree(freeBits, 1, capacity);
    } else {
        id = findFree(freeBits, lastAllocated + 1, capacity);
        if (id == 0) id = findFree(freeBits, 1, std::min(lastAllocated, capacity));
    }
    if (id == 0) {
        // The old capacity becomes the id; an empty table starts at 1, never at the unused slot 0.
        id = std::max(capacity, 1u);
        // The second argument guarantees room for id even with a growth step of 0: an empty table
        // has id = 1 and grows by 2, a table of 10 slots has id = 10 and grows by 1.
        grow(std::max(growthStep, id + 1 - capacity));
        if (id >= capacity) return 0; // full: no id left to hand out
    }
    // The address is taken only after grow, because the resize may move the records.
    uint8_t* rec = at(id);
    if (source)
        std::memcpy(rec, source, recordSize);
    else
        std::memset(rec, 0, recordSize);
    if (hasOrderList) {
        if (count > 0) {
            next[tail] = uint16_t(id);
            prev[id] = tail;
        } else {
            prev[id] = 0;
            head = uint16_t(id);
        }
        tail = uint16_t(id);
        next[id] = 0;
    }
    lastAllocated = id;
    freeBits[id / 8] &= uint8_t(~(1u << (id & 7)));
    ++count;
    return uint16_t(id);
}

// The record's bytes, its own next and prev entries and lastAllocated stay as they were; only the
// neighbours and the list ends are relinked. add overwrites the bytes when it hands the id out
// again.
void RecordTable::remove(uint32_t id) {
    if (id == 0 || isFree(id)) return;
    --count;
    if (hasOrderList) {
        uint16_t p = prev[id], n = next[id];
        if (p) next[p] = n;
        if (n) prev[n] = p;
        if (head == id) head = n;
        if (tail == id) tail = p;
    }
    freeBits[id / 8] |= uint8_t(1u << (id & 7));
}

uint16_t RecordTable::nextIdWrap(uint32_t id) const {
    uint16_t n = nextId(id);
    return n ? n : head;
}

uint16_t RecordTable::prevIdWrap(uint32_t id) const {
    uint16_t p = prevId(id);
    return p ? p : tail;
}

uint16_t RecordTable::idAtPosition(int32_t position) const {
    if (!hasOrderList || position < 0 || int64_t(position) >= int64_t(count)) return 0;
    uint16_t id;
    // With 10 records, position 5 takes 5 steps from the head, while position 6 takes 10 - 6 - 1 =
    // 3 steps from the tail.
    if (position <= int32_t(count) / 2) {
        id = head;
        for (int32_t i = 0; i < position; ++i)
            id = next[id];
    } else {
        id = tail;
        for (int32_t i = int32_t(count) - position - 1; i > 0; --i)
            id = prev[id];
    }
    return id;
}

// Counts in id order, not in the order list, and scans from slot 0 on each call. With ids 2, 5 and
// 6 in use, ordinal 1 gives slot 5.
int32_t RecordTable::slotOfOrdinal(int32_t ordinal) const {
    if (ordinal < 0) return -1;
    int32_t seen = 0;
    for (uint32_t slot = 0; slot < capacity; ++slot) {
        if (isFree(slot)) continue;
        if (seen++ == ordinal) return int32_t(slot);
    }
    return -1;
}

uint8_t* RecordTable::atSlotOrdinal(int32_t ordinal) {
    int32_t slot = slotOfOrdinal(ordinal);
    return slot < 0 ? nullptr : records.data() + size_t(slot) * recordSize;
}

// The image is the 36-byte header, the free bits, the records in use in ascending id order, then
// all of next and all of prev if there is an order list. Records carry no id of their own: load
// places them by the free bits, so those must come first. reuseLowest is not stored.
void RecordTable::save(int stream, uint32_t storedSize) const {
    uint32_t stored = std::max(storedSize, recordSize);
    std::vector<uint8_t> out;
    out.reserve(kTableImageHeaderSize + freeBytesFor(capacity) + size_t(count) * stored +
                4 * size_t(capacity));
    putU32(out, capacity);
    putU32(out, stored);
    putU32(out, hasOrderList);
    putU32(out, initialCapacity);
    putU32(out, lastAllocated);
    putU32(out, growthStep);
    putU32(out, count);
    putU32(out, kindId);
    putU16(out, head);
    putU16(out, tail);
    for (size_t i = 0; i < freeBytesFor(capacity); ++i)
        out.push_back(i < freeBits.size() ? freeBits[i] : 0xFF);
    for (uint32_t slot = 0; slot < capacity; ++slot) {
        if (isFree(slot)) continue;
        const uint8_t* rec = records.data() + size_t(slot) * recordSize;
        out.insert(out.end(), rec, rec + recordSize);
        out.insert(out.end(), stored - recordSize, 0);
    }
    if (hasOrderList) {
        for (uint32_t i = 0; i < capacity; ++i)
            putU16(out, next[i]);
        for (uint32_t i = 0; i < capacity; ++i)
            putU16(out, prev[i]);
    }
    Stream::write(stream, out.data(), int32_t(out.size()));
}

// Everything is read into a separate table t that replaces this one only after the last check, so
// each early return leaves the contents alone, though the stream has moved on. reuseLowest is
// carried over from the present table.
bool RecordTable::load(int stream, uint32_t readSize) {
    const uint32_t ourSize = recordSize;
    uint8_t header[kTableImageHeaderSize];
    if (!readExact(stream, header, sizeof header)) return false;

    RecordTable t;
    t.capacity = getU32(header);
    const uint32_t stored = getU32(header + 4);
    t.hasOrderList = getU32(header + 8);
    t.initialCapacity = getU32(header + 12);
    t.lastAllocated = getU32(header + 16);
    t.growthStep = getU32(header + 20);
    t.count = getU32(header + 24);
    t.kindId = getU32(header + 28);
    t.head = getU16(header + 32);
    t.tail = getU16(header + 34);
    t.reuseLowest = reuseLowest;

    const uint32_t statedSize = readSize ? ourSize : stored;
    if (statedSize == 0) logMessage("FA1", 0, int32_t(ourSize));
    if (ourSize != 0 && ourSize != statedSize) logMessage("FA2", int32_t(statedSize), int32_t(ourSize));

    // Records from an older, smaller layout are read into zeroed records of ours; a smaller
    // stored size never shrinks our stride, which would put every typed access out of bounds.
    uint32_t bytesPerRecord;
    // Both branches keep bytesPerRecord at or below t.recordSize, so a read cannot run into the
    // next record. With 40-byte records of ours and 32 stored, each one fills 32 bytes of a
    // 40-byte stride and the last 8 stay 0; with 48 stored and readSize 0 the stride becomes 48.
    if (readSize) {
        if (readSize > ourSize || stored != readSize) return false;
        t.recordSize = ourSize;
        bytesPerRecord = readSize;
    } else {
        t.recordSize = std::max(stored, ourSize);
        bytesPerRecord = stored;
    }
    const uint32_t n = t.capacity;
    // These limits are checked before the header's numbers size any allocation.
    if (n > kMaxTableSlots || stored > kMaxStoredRecordSize || t.recordSize == 0 ||
        uint64_t(n) * t.recordSize > kMaxTableBytes)
        return false;
    // add starts its search at lastAllocated + 1, so the value must name a slot inside the table,
    // or be 0 when there are none.
    if (n == 0 ? t.lastAllocated != 0 : t.lastAllocated >= n) return false;

    t.freeBits.resize(freeBytesFor(n));
    if (!readExact(stream, t.freeBits.data(), t.freeBits.size())) return false;
    // Slot 0 and the bits past the capacity are always free; a table that grows copies them. The slots
    // in use are counted a byte at a time.
    uint32_t used = 0;
    for (size_t byte = 0; byte < t.freeBits.size(); ++byte) {
        // With n = 12, byte 1 has first = 8 and inside = (1 << 4) - 1 = 0x0F, for slots 8 to 11;
        // byte 0 has 0xFE, as slot 0 is left out.
        const uint32_t first = uint32_t(byte) * 8;
        // The byte's bits for slots 1..n-1; the others must be free.
        uint32_t inside = first + 8 <= n ? 0xFF : first < n ? (1u << (n - first)) - 1 : 0;
        if (byte == 0) inside &= ~1u;
        const uint32_t inUse = ~uint32_t(t.freeBits[byte]) & 0xFF;
        if (inUse & ~inside) return false;
        used += uint32_t(std::popcount(inUse));
    }
    if (used != t.count) return false;

    // The records in use come in runs of consecutive ids, each read whole when the file's records are
    // ours in size.
    t.records.assign(size_t(n) * t.recordSize, 0);
    // Ids 1, 2, 3 and 7 in use make two runs, 1 to 3 and 7 alone.
    for (uint32_t id = 1; id < n;) {
        if (bitFree(t.freeBits, id)) {
            ++id;
            continue;
        }
        uint32_t end = id + 1;
        while (end < n && !bitFree(t.freeBits, end))
            ++end;
        uint8_t* const to = t.records.data() + size_t(id) * t.recordSize;
        if (bytesPerRecord == t.recordSize) {
            if (!readExact(stream, to, size_t(end - id) * t.recordSize)) return false;
        } else {
            for (uint32_t k = 0; k < end - id; ++k)
                if (!readExact(stream, to + size_t(k) * t.recordSize, bytesPerRecord)) return false;
        }
        id = end;
    }

    if (t.hasOrderList) {
        if (!readU16Array(stream, t.next, n) || !readU16Array(stream, t.prev, n)) return false;
        // The list must run from head to tail through exactly the records in use, once each.
        std::vector<uint8_t> seen(n, 0);
        uint32_t walked = 0;
        uint16_t before = 0;
        // The seen marks stop a list that loops back on itself, and comparing prev with the id
        // just left proves both directions agree. An empty list has head 0, so the walk ends at
        // once and tail must be 0 too.
        for (uint16_t id = t.head; id != 0; before = id, id = t.next[id]) {
            if (id >= n || bitFree(t.freeBits, id) || seen[id] || t.prev[id] != before) return false;
            seen[id] = 1;
            ++walked;
        }
        if (walked != t.count || t.tail != before) return false;
    } else if (t.head != 0 || t.tail != 0) {
        return false;
    }

    *this = std::move(t);
    return true;
}
