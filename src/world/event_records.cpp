// Event records: defaults, copies and the world-file form, which checks every length, id and setting
// before it keeps anything, since records come from files and from peers.
#include "world/event_records.h"

#include "engine/stream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>

namespace {

// The length counts the terminating zero, so "abc" writes 4 and four bytes, and an empty text
// writes 1 and a single zero. A length of 0 is never written, and readText refuses it.
void writeText(int slot, const std::string& text) {
    const uint32_t length = uint32_t(text.size()) + 1;
    Stream::write(slot, &length, 4);
    Stream::write(slot, text.c_str(), int32_t(length));
}

// Taken in 64 bits and held at 0 or more, so a position past the end counts as nothing left rather
// than as a huge or negative amount.
int64_t bytesLeft(int slot) {
    const StreamSlot& s = g_streamSlots[slot];
    return std::max<int64_t>(0, int64_t(s.length) - s.position);
}

// A short read counts as failure. Zero bytes succeed without touching the stream, which lets an
// event without tokens pass the data() of its empty arrays.
bool readBytes(int slot, void* dst, size_t n) {
    return n == 0 || (n <= INT32_MAX && Stream::read(slot, dst, int32_t(n)) == int32_t(n));
}

// A u32 length (the zero included, at most cap and what is left), then the bytes ending in the zero.
bool readText(int slot, uint32_t cap, std::string& out) {
    uint32_t length = 0;
    // The length is checked before the string is allocated, so a false one cannot ask for more
    // memory than the stream could fill.
    if (!readBytes(slot, &length, 4) || length == 0 || length > cap || length > bytesLeft(slot)) return false;
    std::string bytes(length, '\0');
    if (!readBytes(slot, bytes.data(), length) || bytes.back() != '\0') return false;
    // Text after an inner zero is dropped, but the stream has already moved past the full length,
    // so the next field is still read from its right place.
    out.assign(bytes.c_str()); // up to the first zero
    return true;
}

// Built on first use, so it does not depend on the start-up order of other globals. Adding entries
// to a std::map moves none of the others, so a reference from eventTexts holds until its id is
// erased or the map is cleared.
std::map<uint32_t, EventTexts>& worldEventTexts() {
    static std::map<uint32_t, EventTexts> texts;
    return texts;
}

} // namespace

EventTexts& eventTexts(uint32_t id) {
    return worldEventTexts()[id];
}

void dropAllEventTexts() {
    worldEventTexts().clear();
}

void dropEventTexts(uint32_t id) {
    worldEventTexts().erase(id);
}

ScenarioEventRecord* ScenarioEventRecord::init(ScenarioEventRecord* event, EventTexts* texts) {
    // Every setting not named below therefore starts at zero.
    std::memset(event, 0, sizeof *event);
    *texts = EventTexts{};
    event->includeComputerCompanies = event->includeHumanCompanies = 1;
    event->includePlayersFlag0 = event->includePlayersFlag1 = 1;
    event->firesOnce = 1;
    event->trigger = 2;
    event->permanentEffects = event->permanentEffects2 = event->temporaryMonths = event->temporaryMonths2 = 1;
    event->textEventApplies = 0;
    return event;
}

int32_t ScenarioEventRecord::reset(ScenarioEventRecord* event, EventTexts* texts) {
    init(event, texts);
    return 1;
}

// Only the texts and reference fields are cleared; the event's other settings stay. tokenCount
// stays too, but write takes its count from the arrays.
void ScenarioEventRecord::free(ScenarioEventRecord* event, EventTexts* texts) {
    *texts = EventTexts{};
    event->conditionRef = event->tokenIdsRef = event->tokenValuesRef = 0;
    std::memset(event->messageRefs, 0, sizeof event->messageRefs);
}

void ScenarioEventRecord::destroy(ScenarioEventRecord* event, EventTexts* texts) {
    free(event, texts);
}

void ScenarioEventRecord::copyFrom(ScenarioEventRecord* event, EventTexts* texts,
                                   const ScenarioEventRecord* other, const EventTexts* otherTexts) {
    // A record copied onto itself must stop here, since memcpy may not be given overlapping
    // memory.
    if (event == other) return;
    std::memcpy(event, other, sizeof *event);
    *texts = *otherTexts;
}

void ScenarioEventRecord::write(const ScenarioEventRecord* event, const EventTexts* texts, int slot) {
    // The count is corrected in a copy, leaving the caller's event as it was. With 5 ids and 4
    // values, 4 of each are written.
    ScenarioEventRecord fixed = *event;
    // The count always matches the arrays written after it.
    const size_t n = std::min(texts->ids.size(), texts->values.size());
    fixed.tokenCount = uint32_t(n);
    Stream::write(slot, &fixed, int32_t(sizeof fixed));
    writeText(slot, texts->condition);
    if (n) {
        Stream::write(slot, texts->ids.data(), int32_t(4 * n));
        Stream::write(slot, texts->values.data(), int32_t(4 * n));
    }
    for (const std::string& m : texts->messages)
        writeText(slot, m);
}

// Everything is read into locals and moved to the caller's event and texts only at the end, so a
// refused record leaves both unchanged. The stream position does not go back on failure.
bool ScenarioEventRecord::read(ScenarioEventRecord* event, EventTexts* texts, int slot, uint32_t version) {
    ScenarioEventRecord fixed;
    if (version >= kEventLayoutVersion) {
        if (!readBytes(slot, &fixed, sizeof fixed)) return false;
    } else {
        uint8_t old[kEventFixedBytesOld];
        if (!readBytes(slot, old, sizeof old)) return false;
        // Effect sets grew from 273 to 350 entries; the later settings moved up behind them.
        std::memset(&fixed, 0, sizeof fixed);
        // The old 712 bytes split as 100 + 273 + 273 + 64 + 2. In the present layout the two sets
        // take 350 each, so the 64 bytes go to 100 + 700 = 800 and the last two to 864. The 77 new
        // entries of each set keep the zeros from memset.
        std::memcpy(&fixed, old, 100);
        std::memcpy(fixed.effects1, old + 100, 273);
        std::memcpy(fixed.effects2, old + 373, 273);
        std::memcpy(reinterpret_cast<uint8_t*>(&fixed) + 800, old + 646, 64);
        std::memcpy(reinterpret_cast<uint8_t*>(&fixed) + 864, old + 710, 2);
    }
    if (fixed.trigger > 7 || fixed.messageMode > 2 || fixed.gameType > 2 || fixed.territoryFilter > 31)
        return false;
    EventTexts staged;
    if (!readText(slot, kMaxEventConditionBytes, staged.condition)) return false;
    const uint32_t n = fixed.tokenCount;
    // One token per condition byte at most, and both arrays must be in what is left.
    if (n > kMaxEventConditionBytes || int64_t(n) * 8 > bytesLeft(slot)) return false;
    // Each token needs 4 bytes of id and 4 of value, so with 80 bytes left a count of 11 has
    // already been refused before these arrays grow.
    staged.ids.resize(n);
    staged.values.resize(n);
    if (!readBytes(slot, staged.ids.data(), 4 * size_t(n)) ||
        !readBytes(slot, staged.values.data(), 4 * size_t(n)))
        return false;
    for (uint32_t id : staged.ids)
        if (id >= kConditionWordLimit) return false;
    for (std::string& m : staged.messages)
        if (!readText(slot, kMaxEventMessageBytes, m)) return false;
    // References read from a stream mean nothing in this process; the texts themselves are in
    // staged.
    fixed.conditionRef = fixed.tokenIdsRef = fixed.tokenValuesRef = 0;
    std::memset(fixed.messageRefs, 0, sizeof fixed.messageRefs);
    *event = fixed;
    *texts = std::move(staged);
    return true;
}

void ScenarioEventRecord::save(const ScenarioEventRecord* event, const EventTexts* texts, int slot) {
    write(event, texts, slot);
}

bool ScenarioEventRecord::load(ScenarioEventRecord* event, EventTexts* texts, int slot, uint32_t version) {
    return read(event, texts, slot, version);
}
