/*
 * Exercises RecordTable: how it chooses ids, keeps its order list, grows, and saves to and loads
 * from a binary image. Id 0 means none, so slot 0 is never given out and a table of capacity n
 * holds n - 1 records before it grows. The image tests go through the memory stream named "image",
 * with saveImage and loadImage as the two directions. Comparing two saved images also serves to
 * show that tables are equal, or that a refused load changed nothing. The log file tells whether a
 * load met a differing record size.
 */
#include "engine/hooks.h"
#include "engine/record_table.h"
#include "engine/stream.h"
#include "support/engine_fixture.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The hook is a plain function without a context argument, so the tests steer its answer through
// this global.
bool g_sessionOpen = false;
bool sessionOpen() {
    return g_sessionOpen;
}

class RecordTables : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_sessionOpen = false;
        startLogFile();
    }
    void TearDown() override {
        shutdownStreamTable();
        EngineTest::TearDown();
    }

    // A storedSize of 0 saves records at the table's own size, and a larger one pads each with
    // zeros. The bytes are copied out before the discard, since p points into the stream's buffer.
    static std::vector<uint8_t> saveImage(const RecordTable& t, uint32_t storedSize = 0) {
        int s = Stream::open("image", kStreamMemoryWrite, 0);
        t.save(s, storedSize);
        const uint8_t* p;
        int32_t len;
        Stream::buffer(s, &p, &len);
        std::vector<uint8_t> out(p, p + len);
        Stream::discard(s);
        return out;
    }
    // Writes the image, closes the stream and opens it again by name for reading. The discard has
    // to wait until load has read the data.
    static bool loadImage(RecordTable& t, const std::vector<uint8_t>& image, uint32_t readSize = 0) {
        int w = Stream::open("image", kStreamMemoryWrite, 0);
        Stream::write(w, image.data(), int32_t(image.size()));
        Stream::close(w);
        bool ok = t.load(Stream::open("image", kStreamMemoryRead), readSize);
        Stream::discard(w);
        return ok;
    }
    static std::vector<uint16_t> walk(const RecordTable& t) {
        std::vector<uint16_t> ids;
        // The size check lets at most count + 1 ids through, so a looped list fails the comparison
        // instead of hanging the test.
        for (uint16_t id = t.firstId(); id != 0 && ids.size() <= t.count; id = t.nextId(id))
            ids.push_back(id);
        return ids;
    }
    std::string log() { return readFile("kdx.LOG"); }
};

// Positive numbers add a record (expecting that id), negative ones remove an id.
struct AllocCase {
    const char* what;
    uint32_t capacity, growth;
    bool reuseLowest, sessionOpen;
    std::vector<int> script;
    uint32_t capacityAfter;
};

TEST_F(RecordTables, IdChoice) {
    // Next-fit searches from the last id given out to the end, then from the front up to but not
    // including that id. With capacity 3 and ids 1 and 2 given out, freeing 2 leaves nothing it
    // will try, so the table grows to 13 and hands out 3. A growth step of 0 counts as one slot: 2
    // becomes 3, then 4.
    const AllocCase cases[] = {
        {"fourth add grows and takes the old capacity", 4, 5, false, false, {1, 2, 3, 4}, 9},
        {"next-fit continues after the last id", 10, 10, false, false, {1, 2, 3, -2, 4}, 10},
        {"lowest free while a session is open", 10, 10, true, true, {1, 2, 3, -2, 2}, 10},
        {"reuse-lowest needs an open session", 10, 10, true, false, {1, 2, 3, -2, 4}, 10},
        {"tables without reuse ignore the session", 10, 10, false, true, {1, 2, 3, -2, 4}, 10},
        {"next-fit wraps to the front", 4, 10, false, false, {1, 2, 3, -2, 2}, 4},
        {"the last id itself is not retried", 3, 10, false, false, {1, 2, -2, 3}, 13},
        {"a freed last id is not retried either", 4, 10, false, false, {1, 2, 3, -3, 4}, 14},
        {"an empty table never hands out slot 0", 0, 1, false, false, {1, 2, 3}, 4},
        {"a zero growth step still grows", 2, 0, false, false, {1, 2, 3}, 4},
    };
    g_netHooks.sessionOpen = sessionOpen;
    for (const AllocCase& c : cases) {
        SCOPED_TRACE(c.what);
        g_sessionOpen = c.sessionOpen;
        RecordTable t;
        // The arguments are record size, capacity, growth step, kind, whether to keep an order
        // list, and whether to reuse the lowest id.
        t.init(8, c.capacity, c.growth, 1, true, c.reuseLowest);
        for (int step : c.script) {
            if (step > 0)
                EXPECT_EQ(t.add(nullptr), step);
            else
                t.remove(uint32_t(-step));
        }
        EXPECT_EQ(t.capacity, c.capacityAfter);
    }
}

TEST_F(RecordTables, WithoutAMultiplayerHookTheSessionCountsAsClosed) {
    RecordTable t;
    t.init(4, 10, 10, 1, false, true);
    t.add(nullptr);
    t.add(nullptr);
    t.remove(1);
    // Id 1 is free, yet 3 comes back: reuse of the lowest id needs an open session, and with no
    // hook there is none.
    EXPECT_EQ(t.add(nullptr), 3);
}

TEST_F(RecordTables, RecordsAreCopiedOrZeroed) {
    RecordTable t;
    // Capacity 3 leaves only ids 1 and 2, so the add after the remove has to wrap round to the
    // freed slot instead of taking a fresh one.
    t.init(4, 3, 2, 1, false, false);
    uint16_t a = t.add("abcd");
    EXPECT_EQ(std::memcmp(t.at(a), "abcd", 4), 0);
    t.add("efgh");
    t.remove(a);
    EXPECT_EQ(t.add(nullptr), a); // the slot still holding "abcd"
    EXPECT_EQ(std::memcmp(t.at(a), "\0\0\0\0", 4), 0);
    EXPECT_EQ(t.at(0), nullptr);
    EXPECT_EQ(t.count, 2u);
}

TEST_F(RecordTables, OrderListUnlinksAtEitherEnd) {
    RecordTable t;
    t.init(2, 8, 8, 1, true, false);
    for (int i = 0; i < 5; ++i)
        t.add(nullptr);
    t.remove(1); // head
    EXPECT_EQ(walk(t), (std::vector<uint16_t>{2, 3, 4, 5}));
    t.remove(5); // tail
    t.remove(3); // middle
    EXPECT_EQ(walk(t), (std::vector<uint16_t>{2, 4}));
    EXPECT_EQ(t.prevId(4), 2);
    // The wrapping variants go from the tail 4 to the head 2 and back, where the plain ones would
    // return 0.
    EXPECT_EQ(t.nextIdWrap(4), 2);
    EXPECT_EQ(t.prevIdWrap(2), 4);
    t.remove(3); // already free: nothing changes
    EXPECT_EQ(t.count, 2u);
    t.remove(2);
    t.remove(4);
    EXPECT_EQ(t.firstId(), 0);
    EXPECT_EQ(t.lastId(), 0);
    // Emptying the table doesn't restart the ids: the search goes on after 5, the last one given
    // out.
    EXPECT_EQ(t.add(nullptr), 6);
    EXPECT_EQ(walk(t), (std::vector<uint16_t>{6}));
}

TEST_F(RecordTables, PositionsAndOrdinals) {
    RecordTable t;
    t.init(2, 16, 8, 1, true, false);
    for (int i = 0; i < 7; ++i)
        t.add(nullptr);
    t.remove(2);
    t.remove(5); // order list and slots: 1 3 4 6 7
    const uint16_t order[] = {1, 3, 4, 6, 7};
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(t.idAtPosition(p), order[p]) << p;
    // Out of range answers differ: positions give id 0 or a null record, while slotOfOrdinal gives
    // -1, as its result is a signed slot number.
    EXPECT_EQ(t.idAtPosition(5), 0);
    EXPECT_EQ(t.idAtPosition(-1), 0);
    EXPECT_EQ(t.atPosition(5), nullptr);
    EXPECT_EQ(t.atPosition(2), t.at(4));
    EXPECT_EQ(t.slotOfOrdinal(0), 1);
    EXPECT_EQ(t.slotOfOrdinal(3), 6);
    // Ordinals count the used slots from 0, so five records end at ordinal 4, which is slot 7.
    EXPECT_EQ(t.slotOfOrdinal(5), -1);
    EXPECT_EQ(t.atSlotOrdinal(4), t.at(7));
}

TEST_F(RecordTables, ImageIsByteExact) {
    RecordTable t;
    // Saved with a stored size of 5, the 3-byte records each get two zero bytes. In the free map a
    // set bit means free: 0xF5 is 1111 0101, so only slots 1 and 3 are in use.
    t.init(3, 4, 2, 7, true, true);
    t.add("abc");
    t.add("def");
    t.add("ghi");
    t.remove(2);
    const std::vector<uint8_t> expected = {
        4,    0,   0,   0, 5, 0,   0,   0,   1, 0,
        0,    0,   4,   0, 0, 0, // capacity, stored size, order list, initial
        3,    0,   0,   0, 2, 0,   0,   0,   2, 0,
        0,    0,   7,   0, 0, 0,                   // last id, growth, count, kind
        1,    0,   3,   0,                         // head, tail
        0xF5,                                      // slots 0 and 2 (and past the end) free
        'a',  'b', 'c', 0, 0, 'g', 'h', 'i', 0, 0, // records in use, padded to 5
        0,    0,   3,   0, 3, 0,   0,   0,         // next (slot 2 keeps its old link)
        0,    0,   0,   0, 1, 0,   1,   0,         // prev
    };
    EXPECT_EQ(saveImage(t, 5), expected);

    RecordTable empty;
    // Even with a capacity of 0 the image has its 36 header bytes and one byte of free map, which
    // makes 37.
    empty.init(10, 0, 1, 3, false, false);
    std::vector<uint8_t> image = saveImage(empty);
    ASSERT_EQ(image.size(), 37u);
    EXPECT_EQ(image[4], 10);
    EXPECT_EQ(image[36], 0xFF);
}

TEST_F(RecordTables, ImageRoundTripKeepsIdsOrderAndNextChoice) {
    RecordTable t;
    t.init(6, 5, 3, 9, true, false);
    // Capacity 5 has room for ids 1 to 4, so the fifth add grows the table by 3 to 8 and the image
    // is taken from a grown table.
    for (int i = 0; i < 7; ++i) {
        char rec[6] = {'r', char('0' + i), 1, 2, 3, 4};
        t.add(rec);
    }
    t.remove(4);
    t.remove(1);
    std::vector<uint8_t> image = saveImage(t);

    RecordTable back;
    // All but the record size is set differently here, so a match afterwards must come from the
    // image.
    back.init(6, 1, 1, 0, false, false);
    ASSERT_TRUE(loadImage(back, image));
    EXPECT_EQ(back.capacity, t.capacity);
    EXPECT_EQ(back.kindId, 9u);
    EXPECT_EQ(back.growthStep, 3u);
    EXPECT_EQ(walk(back), walk(t));
    for (uint16_t id : walk(t))
        EXPECT_EQ(std::memcmp(back.at(id), t.at(id), 6), 0) << id;
    // Both tables continue from the saved last id 7 and wrap to 1. The add changes both alike, so
    // the images below can still be compared.
    EXPECT_EQ(back.add(nullptr), t.add(nullptr));
    EXPECT_EQ(saveImage(back), saveImage(t));
    EXPECT_EQ(log().find("FA"), std::string::npos);
}

TEST_F(RecordTables, StoredSizeUpgrades) {
    RecordTable old;
    old.init(4, 3, 2, 1, false, false);
    old.add("wxyz");
    old.add("1234");

    // A larger stored size loaded with R = 0: the table takes the stored stride and logs FA2.
    RecordTable wide;
    wide.init(4, 1, 1, 1, false, false);
    ASSERT_TRUE(loadImage(wide, saveImage(old, 104)));
    EXPECT_EQ(wide.recordSize, 104u);
    EXPECT_EQ(std::memcmp(wide.at(2), "1234\0\0", 6), 0);
    // The log line gives the stored size first, then the table's own.
    EXPECT_NE(log().find("\r\nFA2         104           4"), std::string::npos);

    // An older image (stored size 4) read with R = 4 into records of 8: kept size, zero tail, no log.
    startLogFile();
    RecordTable newer;
    newer.init(8, 1, 1, 1, false, false);
    ASSERT_TRUE(loadImage(newer, saveImage(old), 4));
    EXPECT_EQ(newer.recordSize, 8u);
    EXPECT_EQ(std::memcmp(newer.at(1), "wxyz\0\0\0\0", 8), 0);
    // The log was started anew before this load, so the FA2 line from the wide table can't be
    // found here.
    EXPECT_EQ(log().find("FA"), std::string::npos);

    // The same image with R = 0: the smaller stride is never taken.
    RecordTable same;
    same.init(8, 1, 1, 1, false, false);
    ASSERT_TRUE(loadImage(same, saveImage(old)));
    EXPECT_EQ(same.recordSize, 8u);
    EXPECT_EQ(std::memcmp(same.at(2), "1234\0\0\0\0", 8), 0);
    EXPECT_NE(log().find("\r\nFA2           4           8"), std::string::npos);
}

TEST_F(RecordTables, StoredSizeZeroLogsFa1AndKeepsOurStride) {
    std::vector<uint8_t> image(37, 0);
    image[0] = 1;     // capacity 1
    image[36] = 0xFF; // only slot 0, free
    RecordTable t;
    t.init(4, 1, 1, 1, false, false);
    ASSERT_TRUE(loadImage(t, image));
    EXPECT_EQ(t.recordSize, 4u);
    EXPECT_NE(log().find("\r\nFA1           0           4"), std::string::npos);
}

// Each mutation of a good image must be refused and leave the table as it was.
TEST_F(RecordTables, BadImagesAreRefusedWithoutHarm) {
    RecordTable src;
    // Slots are 0 to 5, so the free map is a single byte whose bits 6 and 7 lie past the capacity.
    // Three records of 4 bytes follow it, then two link arrays of 6 * 2 = 12 bytes each.
    src.init(4, 6, 2, 5, true, false);
    for (int i = 0; i < 4; ++i)
        src.add("abcd");
    src.remove(2);
    const std::vector<uint8_t> good = saveImage(src); // ids 1 3 4, capacity 6
    const size_t freeAt = 36, nextAt = 37 + 3 * 4, prevAt = nextAt + 12;
    auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(v >> (8 * i));
    };
    auto put16 = [](std::vector<uint8_t>& b, size_t at, uint16_t v) {
        b[at] = uint8_t(v);
        b[at + 1] = uint8_t(v >> 8);
    };
    struct Bad {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
        uint32_t readSize = 0;
    };
    // Each entry breaks one rule of the good image, whose list runs 1, 3, 4. A link array has two
    // bytes per slot, so nextAt + 2 * 4 is the link of the tail 4, and pointing it at 1 closes a
    // loop.
    const Bad bad[] = {
        {"capacity past u16 ids", [&](auto& b) { put32(b, 0, 65537); }},
        {"count not the records in use", [&](auto& b) { put32(b, 24, 4); }},
        {"slot 0 in use", [&](auto& b) { b[freeAt] &= 0xFE; }},
        {"a slot past the capacity in use", [&](auto& b) { b[freeAt] &= 0x7F; }},
        {"last id past the capacity", [&](auto& b) { put32(b, 16, 6); }},
        {"huge stored size", [&](auto& b) { put32(b, 4, 0x7FFFFFFF); }},
        {"head on a free slot", [&](auto& b) { put16(b, 32, 2); }},
        {"tail not the list's end", [&](auto& b) { put16(b, 34, 3); }},
        {"cycle", [&](auto& b) { put16(b, nextAt + 2 * 4, 1); }},
        {"link past the capacity", [&](auto& b) { put16(b, nextAt + 2 * 3, 60000); }},
        {"prev disagrees", [&](auto& b) { put16(b, prevAt + 2 * 3, 4); }},
        {"head without an order list",
         [&](auto& b) {
             // Without an order list the image has no link arrays, so they are cut off too. What
             // remains wrong is the head and tail still being set.
             put32(b, 8, 0);
             b.resize(nextAt);
         }},
        {"read size larger than ours", [](auto&) {}, 8},
        {"read size not the stored size", [](auto&) {}, 3},
    };
    RecordTable t;
    t.init(4, 3, 1, 2, true, false);
    t.add("keep");
    const std::vector<uint8_t> before = saveImage(t);
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> image = good;
        c.change(image);
        EXPECT_FALSE(loadImage(t, image, c.readSize));
        // A load must check everything before it touches the table, or a late refusal would leave
        // it half changed.
        EXPECT_EQ(saveImage(t), before);
    }
    // Tries each shorter length from 0 up, so the cut falls once at every byte of the header, map,
    // records and links.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        EXPECT_FALSE(loadImage(t, std::vector<uint8_t>(good.begin(), good.begin() + cut))) << cut;
    }
    EXPECT_EQ(saveImage(t), before);
    // The unchanged image loads into the same table, so the refusals above came from the damage
    // alone.
    EXPECT_TRUE(loadImage(t, good));
}

TEST_F(RecordTables, AFullTableRefusesAnotherRecord) {
    RecordTable t;
    // One growth step from 65000 would reach 66000, past what 16-bit ids can address, so the
    // capacity has to stop at kMaxTableSlots.
    t.init(1, 65000, 1000, 1, true, false);
    for (uint32_t i = 1; i < kMaxTableSlots; ++i)
        ASSERT_EQ(t.add(nullptr), i);
    EXPECT_EQ(t.capacity, kMaxTableSlots);
    // A full table answers with id 0 and keeps its count. Once 300 is freed it is the only
    // candidate, and the search wraps round to it.
    EXPECT_EQ(t.add(nullptr), 0);
    EXPECT_EQ(t.count, 65535u);
    t.remove(300);
    EXPECT_EQ(t.add(nullptr), 300);
}

} // namespace
