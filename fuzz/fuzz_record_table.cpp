// Record-table images from world files: counts, sizes, free bits and order links.
#include "engine/log.h"
#include "engine/record_table.h"
#include "engine/stream.h"

#include <cstring>

namespace {
bool loadFrom(RecordTable& t, const uint8_t* data, size_t size, uint32_t readSize) {
    int w = Stream::open("fuzz", kStreamMemoryWrite, 0);
    Stream::write(w, data, int32_t(size));
    Stream::close(w);
    bool ok = t.load(Stream::open("fuzz", kStreamMemoryRead), readSize);
    Stream::discard(w);
    return ok;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_logLevel = 0;
    if (size < 1 || size > (1u << 20)) return 0;
    // The first byte picks our record size and the older size the image is read with.
    const uint32_t ourSize = 1 + (data[0] & 15);
    const uint32_t readSize = (data[0] & 0x10) ? 1 + ((data[0] >> 5) % ourSize) : 0;
    RecordTable t;
    t.init(ourSize, 2, 2, 1, true, false);
    if (!loadFrom(t, data + 1, size - 1, readSize)) return 0;

    // A table that loaded is whole: its list walks, it saves and loads back the same, and it
    // still hands out and takes back ids.
    uint32_t walked = 0;
    for (uint16_t id = t.firstId(); id != 0; id = t.nextId(id)) {
        if (t.isFree(id) || ++walked > t.count) __builtin_trap();
        std::memset(t.at(id), 0xAB, t.recordSize);
    }
    for (int32_t p = 0; t.hasOrderList && p < int32_t(t.count); ++p)
        if (t.isFree(t.idAtPosition(p))) __builtin_trap();
    int s = Stream::open("again", kStreamMemoryWrite, 0);
    t.save(s);
    Stream::close(s);
    RecordTable back;
    back.init(t.recordSize, 1, 1, 1, false, false);
    bool reloaded = back.load(Stream::open("again", kStreamMemoryRead));
    Stream::discard(s);
    if (!reloaded || back.count != t.count || back.capacity != t.capacity) __builtin_trap();
    uint16_t id = t.add(nullptr);
    if (id != 0) t.remove(id);
    if (t.head) t.remove(t.head);
    return 0;
}
