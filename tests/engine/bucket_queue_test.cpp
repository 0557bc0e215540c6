#include "engine/bucket_queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// The route search's record: key, link, then 7 bytes of its own (here a serial number).
struct Rec {
    uint8_t bytes[13] = {};
    Rec(uint32_t key, uint32_t serial) {
        std::memcpy(bytes, &key, 4);
        std::memcpy(bytes + 6, &serial, 4);
    }
};

uint32_t serialAt(BucketQueue& q, uint32_t slot) {
    uint32_t s;
    std::memcpy(&s, q.at(slot) + 6, 4);
    return s;
}

uint16_t linkAt(BucketQueue& q, uint32_t slot) {
    uint16_t l;
    std::memcpy(&l, q.at(slot) + 4, 2);
    return l;
}

std::vector<uint32_t> chainKeys(BucketQueue& q, uint32_t bucket) {
    std::vector<uint32_t> keys;
    for (uint32_t s = q.buckets[bucket]; s; s = linkAt(q, s))
        keys.push_back(q.keyOf(s));
    return keys;
}

uint16_t put(BucketQueue& q, uint32_t key, uint32_t serial = 0) {
    Rec r(key, serial);
    return q.insert(r.bytes);
}

TEST(BucketQueue, ChainsAreAscendingWithTheNewestOfEqualKeysFirst) {
    BucketQueue q;
    q.init(13, 1000, 1000, 4, 1000);
    uint16_t ten = put(q, 10);
    uint16_t nine = put(q, 9);
    EXPECT_EQ(chainKeys(q, 2), (std::vector<uint32_t>{9, 10}));
    EXPECT_EQ(q.firstFrom(0), nine);
    EXPECT_EQ(linkAt(q, nine), ten);

    BucketQueue w;
    w.init(13, 10, 10, 16, 10);
    put(w, 5, 1);
    put(w, 7, 2);
    put(w, 9, 3);
    uint16_t again = put(w, 5, 4);
    EXPECT_EQ(chainKeys(w, 0), (std::vector<uint32_t>{5, 5, 7, 9}));
    EXPECT_EQ(w.firstFrom(0), again);
    EXPECT_EQ(serialAt(w, linkAt(w, again)), 1u);
}

TEST(BucketQueue, RemovingHeadMiddleAndOnlyRecords) {
    BucketQueue q;
    q.init(13, 10, 10, 4, 10);
    uint16_t a = put(q, 8), b = put(q, 9), c = put(q, 10);
    q.remove(a);
    EXPECT_EQ(q.firstFrom(0), b);
    q.remove(c);
    EXPECT_EQ(chainKeys(q, 2), (std::vector<uint32_t>{9}));
    q.remove(b);
    EXPECT_EQ(q.buckets[2], 0);
    EXPECT_EQ(q.firstFrom(0), 0); // the scan ends at the last bucket
    q.remove(b);                  // already free: nothing happens
    EXPECT_EQ(q.keyOf(b), 0u);
}

TEST(BucketQueue, Growth) {
    BucketQueue q;
    q.init(13, 1000, 1000, 4, 1000);
    for (uint32_t i = 1; i < 1000; ++i)
        ASSERT_EQ(put(q, i), i);
    EXPECT_EQ(put(q, 5), 1000);
    EXPECT_EQ(q.slotCapacity, 2000u);
    put(q, 4000);
    EXPECT_EQ(q.bucketCapacity, 1100u);
    EXPECT_EQ(q.firstFrom(3999), 1001);
}

TEST(BucketQueue, SlotsAreReusedNextFitAndRunOutAt65535) {
    BucketQueue q;
    q.init(6, 8, 4, 1, 4);
    for (int i = 0; i < 5; ++i)
        put(q, 1);
    q.remove(2);
    EXPECT_EQ(put(q, 1), 6); // the search goes on after the latest slot
    q.remove(4);
    put(q, 1);
    EXPECT_EQ(put(q, 1), 2); // and wraps to the front

    BucketQueue e;
    e.init(6, 0, 4096, 1, 0);
    EXPECT_EQ(put(e, 3), 1); // slot 0 is never handed out
    for (uint32_t i = 2; i < kMaxBucketSlots; ++i)
        ASSERT_EQ(put(e, 3), i);
    EXPECT_EQ(put(e, 3), 0);
    EXPECT_EQ(put(e, 0), 0);
}

// The search takes the minimum again and again and inserts keys no smaller than it; the order in
// which records come out (ties: newest first) must match a plain model exactly.
TEST(BucketQueue, ExtractionOrderMatchesTheModel) {
    struct Entry {
        uint32_t key, serial;
    };
    std::mt19937 rng(12345);
    BucketQueue q;
    q.init(13, 50, 50, 4, 20);
    std::vector<Entry> model;
    uint32_t serial = 0, last = 1, queued = 0;
    auto push = [&](uint32_t key) {
        ASSERT_NE(put(q, key, ++serial), 0);
        model.push_back({key, serial});
        ++queued;
    };
    push(1);
    for (int step = 0; step < 5000 && queued > 0; ++step) {
        uint16_t slot = q.firstFrom(last);
        ASSERT_NE(slot, 0);
        size_t best = 0;
        for (size_t i = 1; i < model.size(); ++i)
            if (model[i].key < model[best].key ||
                (model[i].key == model[best].key && model[i].serial > model[best].serial))
                best = i;
        ASSERT_EQ(q.keyOf(slot), model[best].key);
        ASSERT_EQ(serialAt(q, slot), model[best].serial) << "step " << step;
        last = model[best].key;
        model.erase(model.begin() + long(best));
        q.remove(slot);
        --queued;
        int children = step < 2000 ? int(rng() % 4) : int(rng() % 2);
        for (int c = 0; c < children; ++c)
            push(last + rng() % 6); // ties are frequent
    }
}

} // namespace
