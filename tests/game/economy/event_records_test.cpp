/*
 * Checks that event records survive a trip through their binary format and that damaged ones are
 * turned away. One helper turns a record and its texts into a byte vector, the other hands such
 * bytes to the reader under a chosen version. Tests edit the vector in between by raw offset, so a
 * change to the fixed layout means updating those numbers. Both helpers go through a memory stream
 * of the same name, closed after writing and discarded after reading.
 */
#include "economy/economy_records.h"
#include "engine/stream.h"
#include "world/event_records.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::vector<uint8_t> written(const EventRecord& e, const EventTexts& t) {
    const int s = Stream::open("event.bin", kStreamMemoryWrite, 0);
    EventRecord::write(&e, &t, s);
    Stream::close(s);
    const int r = Stream::open("event.bin", kStreamMemoryRead);
    const uint8_t* data = nullptr;
    int32_t len = 0;
    Stream::buffer(r, &data, &len);
    // Copied out before the discard, so the result does not depend on the stream's own buffer.
    std::vector<uint8_t> bytes(data, data + len);
    Stream::discard(r);
    return bytes;
}

bool readBack(const std::vector<uint8_t>& bytes, uint32_t version, EventRecord& e, EventTexts& t) {
    int s = Stream::open("event.bin", kStreamMemoryWrite, 0);
    Stream::write(s, bytes.data(), int32_t(bytes.size()));
    Stream::close(s);
    s = Stream::open("event.bin", kStreamMemoryRead);
    const bool ok = EventRecord::read(&e, &t, s, version);
    Stream::discard(s);
    return ok;
}

// A record with several fields moved off their defaults, so that a lost field shows up. tokenCount
// has to match the lengths of ids and values, here 3.
struct Sample {
    EventRecord e;
    EventTexts t;
    Sample() {
        EventRecord::init(&e, &t);
        t.condition = "GameYear >= 1900";
        t.ids = {9, 76, 90};
        t.values = {0, 0, 1900};
        e.tokenCount = 3;
        t.messages = {"Hello", "", "Yes", "No"};
        e.trigger = 5;
        e.effects1[3] = -20;
        e.effects2[349] = 7;
        e.territoryFilter = 4;
        e.gameType = 2;
        e.temporaryMonths = 6;
    }
};

TEST(EventRecords, DefaultsAndTheEmptyCondition) {
    EventRecord e;
    EventTexts t;
    EventRecord::init(&e, &t);
    EXPECT_EQ(uint32_t(e.trigger), 2u);
    EXPECT_EQ(uint32_t(e.firesOnce + e.includeComputerCompanies + e.includePlayersFlag1 + e.temporaryMonths2),
              4u);
    const std::vector<uint8_t> bytes = written(e, t);
    // Fixed part, condition of length 1, no tokens, four empty messages.
    ASSERT_EQ(bytes.size(), kEventFixedBytes + 5 + 4 * 5);
    uint32_t length;
    std::memcpy(&length, bytes.data() + kEventFixedBytes, 4);
    // Even an empty condition is stored with its zero, hence length 1; a length of 0 is refused on
    // reading.
    EXPECT_EQ(length, 1u);
    EXPECT_EQ(bytes[kEventFixedBytes + 4], 0);
}

TEST(EventRecords, RoundTripIsByteIdentical) {
    Sample a;
    const std::vector<uint8_t> bytes = written(a.e, a.t);
    EventRecord e;
    EventTexts t;
    ASSERT_TRUE(readBack(bytes, 9032, e, t));
    // Compares the whole struct, any padding included, so the reader has to settle every byte of
    // it.
    EXPECT_EQ(std::memcmp(&e, &a.e, sizeof e), 0);
    EXPECT_EQ(t.condition, a.t.condition);
    EXPECT_EQ(t.values, a.t.values);
    EXPECT_EQ(t.messages, a.t.messages);
    EXPECT_EQ(written(e, t), bytes);
    // A copy owns equal parts.
    EventRecord c;
    EventTexts ct;
    EventRecord::copyFrom(&c, &ct, &e, &t);
    EXPECT_EQ(written(c, ct), bytes);
}

TEST(EventRecords, OldLayoutWidensTheEffectSets) {
    Sample a;
    std::vector<uint8_t> now = written(a.e, a.t);
    // The same record in the 712-byte layout.
    std::vector<uint8_t> old(now.begin(), now.begin() + 100);
    // Each effect set keeps 273 of its 350 one-byte entries: 100 + 273 + 273 + 66 = 712 bytes.
    old.insert(old.end(), now.begin() + 100, now.begin() + 373);
    old.insert(old.end(), now.begin() + 450, now.begin() + 723);
    old.insert(old.end(), now.begin() + 800, now.begin() + 866);
    old.insert(old.end(), now.begin() + kEventFixedBytes, now.end());
    EventRecord e;
    EventTexts t;
    ASSERT_TRUE(readBack(old, 9024, e, t));
    EXPECT_EQ(e.effects1[3], -20);
    EXPECT_EQ(e.effects2[349], 0); // beyond the old 273 entries
    for (int i = 273; i < 350; ++i)
        EXPECT_EQ(e.effects1[i] | e.effects2[i], 0);
    EXPECT_EQ(int(e.territoryFilter), 4);
    EXPECT_EQ(uint32_t(e.temporaryMonths), 6u);
    EXPECT_EQ(uint32_t(e.temporaryMonths2), 1u);
    EXPECT_EQ(t.messages[3], "No");
}

TEST(EventRecords, BadRecordsAreRefusedAndLeaveTheRecord) {
    Sample a;
    const std::vector<uint8_t> good = written(a.e, a.t);
    const size_t conditionLength = kEventFixedBytes;
    // Skips the 4-byte length, the 16 characters and their zero, so firstId - 1 is that zero.
    const size_t firstId = kEventFixedBytes + 4 + a.t.condition.size() + 1;
    // The two huge counts also probe signed arithmetic: 0x3FFFFFFF tokens of 4 bytes make
    // 0xFFFFFFFC, which is -4 in 32 bits, and the length 0xFFFFFFF0 is -16.
    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes; // written at `at`; empty: the file is cut there
    } cases[] = {
        {"truncated fixed part", 500, {}},
        {"truncated message", good.size() - 1, {}},
        {"trigger 8", 52, {8, 0, 0, 0}},
        {"message mode 3", 96, {3, 0, 0, 0}},
        {"game type 3", 849, {3}},
        {"territory filter 32", 808, {32, 0}},
        {"token count past the file", 4, {0xFF, 0xFF, 0xFF, 0x3F}},
        {"condition length past the file", conditionLength, {0xF0, 0xFF, 0xFF, 0xFF}},
        {"condition length 0", conditionLength, {0, 0, 0, 0}},
        {"condition without its zero", firstId - 1, {'x'}},
        {"token id 118", firstId, {118, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        if (c.bytes.empty())
            bytes.resize(c.at);
        else
            std::memcpy(bytes.data() + c.at, c.bytes.data(), c.bytes.size());
        EventRecord e;
        EventTexts t;
        EventRecord::init(&e, &t);
        t.condition = "kept";
        EXPECT_FALSE(readBack(bytes, 9032, e, t)) << c.what;
        EXPECT_EQ(t.condition, "kept") << c.what;
        // The good bytes hold trigger 5 and init sets 2, so a reader that filled the record before
        // reaching the bad spot would show here, even when only the last message is cut.
        EXPECT_EQ(uint32_t(e.trigger), 2u) << c.what;
    }
    // An oversized message, though the bytes are there.
    Sample big;
    // With its zero the message takes one byte more than the constant.
    big.t.messages[1] = std::string(kMaxEventMessageBytes, 'm');
    EventRecord e;
    EventTexts t;
    EXPECT_FALSE(readBack(written(big.e, big.t), 9032, e, t));
}

} // namespace
