// Event records from outside bytes, in both layouts: the first byte picks 9024 or 9032. A record that
// reads evaluates safely and writes back to what the current layout reads again.
#include "economy/condition_language.h"
#include "economy/economy_records.h"
#include "engine/log.h"
#include "engine/stream.h"
#include "sim/new_world.h"
#include "sim/world_reset.h"
#include "world/event_records.h"

#include <cstring>
#include <string>

// Feeds the bytes after the first to the record reader through a memory stream, over a world built
// once. A record that is refused ends the run. An accepted one is evaluated, written to a second
// stream and read back for comparison with the first copy.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool built = (g_logLevel = 0, resetWorldState(), createNewWorld(8, 8), true);
    (void)built;
    if (size < 1 || size > (1u << 20)) return 0;
    // Only the lowest bit counts: a first byte of 2 picks 9024 and 3 picks 9032.
    const uint32_t version = data[0] & 1 ? 9032 : 9024;
    int w = Stream::open("record", kStreamMemoryWrite, 0);
    Stream::write(w, data + 1, int32_t(size - 1));
    Stream::close(w);
    int r = Stream::open("record", kStreamMemoryRead, 0);
    EventRecord event;
    EventTexts texts;
    EventRecord::init(&event, &texts);
    const bool ok = EventRecord::read(&event, &texts, r, version);
    Stream::close(r);
    if (!ok) return 0;
    int32_t result = 0;
    std::string message;
    evaluateConditionTokens(&event, texts.ids, texts.values, 0, 0, 0, message, result);
    int o = Stream::open("again", kStreamMemoryWrite, 0);
    EventRecord::write(&event, &texts, o);
    Stream::close(o);
    int a = Stream::open("again", kStreamMemoryRead, 0);
    EventRecord back;
    EventTexts backTexts;
    // The reread uses 9032 even for input read as 9024, because write is given no version to
    // follow.
    if (!EventRecord::read(&back, &backTexts, a, 9032) || std::memcmp(&back, &event, sizeof back) != 0 ||
        backTexts.condition != texts.condition || backTexts.ids != texts.ids)
        __builtin_trap();
    Stream::close(a);
    return 0;
}
