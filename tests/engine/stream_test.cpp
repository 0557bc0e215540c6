/*
 * Checks the stream table, where an integer slot stands for a disk file or a named block of
 * memory, and the mode given at opening decides what reads, writes and closing do. Each test opens
 * slots, moves bytes through them and then looks both at the results and at the slot records in
 * g_streamSlots. Disk streams free their slot on closing, while a named memory stream stays in its
 * slot for later reads until it is discarded, closed by name or dropped at shutdown. Fatal stops
 * arrive as a ProcessExit exception, and the engine core must be reset before the next one is
 * provoked.
 */
#include "engine/stream.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "support/engine_fixture.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

class Streams : public EngineTest {
  protected:
    // The table is global, so slots left in use by one test would change the slot numbers and
    // free-slot checks of the next. It is emptied before the base fixture is torn down.
    void TearDown() override {
        shutdownStreamTable();
        EngineTest::TearDown();
    }
    // A failed assertion leaves only this helper, not the test that called it.
    void writeHostFile(const std::string& rel, const std::string& bytes) {
        ASSERT_TRUE(plat::writeFile(rel, bytes.data(), bytes.size()));
    }
    // The seven-byte buffer makes longer contents take several reads: "hello world" arrives as 7
    // bytes, then 4, and the 0 after that ends the loop.
    std::string readAll(int slot) {
        std::string out;
        char buf[7];
        while (int32_t n = Stream::read(slot, buf, sizeof buf))
            out.append(buf, size_t(n));
        return out;
    }
    // Expects a fatal stop, then re-arms it for the rest of the test.
    template <class F> void expectFatal(F f) {
        EXPECT_THROW(f(), plat::ProcessExit);
        resetEngineCoreState();
    }
};

// Growth adds the larger of 100000 bytes and 30 percent of the capacity. From 0 that gives 100000;
// from 1000000 it gives 300000 more, so 1300000.
TEST_F(Streams, BufferGrowsByTheLargerOf100000AndThirtyPercent) {
    int s = Stream::open("out.bin", kStreamWriteAtClose, 0);
    ASSERT_GE(s, 0);
    EXPECT_EQ(Stream::write(s, "0123456789", 10), 10);
    EXPECT_EQ(g_streamSlots[s].capacity, 100000);

    int m = Stream::open("mem", kStreamMemoryWrite, 1000000);
    std::string big(1000000, 'x');
    // Filling the buffer exactly does not make it grow.
    EXPECT_EQ(Stream::write(m, big.data(), int32_t(big.size())), 1000000);
    EXPECT_EQ(g_streamSlots[m].capacity, 1000000);
    // The result is the stream's total length after the write, not the count just written: one
    // more byte answers 1000001.
    EXPECT_EQ(Stream::write(m, "y", 1), 1000001);
    EXPECT_EQ(g_streamSlots[m].capacity, 1300000);
    // Closing a named in-memory file trims it to its length and keeps it.
    Stream::close(m);
    EXPECT_EQ(g_streamSlots[m].capacity, 1000001);
    EXPECT_TRUE(g_streamSlots[m].inUse);
    EXPECT_FALSE(g_streamSlots[m].open);

    // A write-at-close stream puts its bytes on disk here and then gives up its slot, unlike the
    // memory stream above.
    Stream::close(s);
    EXPECT_EQ(readFile("out.bin"), "0123456789");
    EXPECT_FALSE(g_streamSlots[s].inUse);
}

TEST_F(Streams, WholeFileReadFindsMixedCaseNamesAndStopsAtTheEnd) {
    std::filesystem::create_directories(root.host("Data"));
    writeHostFile("Data/Thirty.BIN", std::string(30, 'a'));
    // The name differs from the host file in case and uses a backslash, and must still be found.
    // The last argument makes a missing file fatal.
    int s = Stream::open("DATA\\thirty.bin", kStreamWholeFile, 0, true);
    ASSERT_GE(s, 0);
    EXPECT_EQ(Stream::length(s), 30);
    char buf[100];
    EXPECT_EQ(Stream::read(s, buf, 100), 30);
    EXPECT_EQ(Stream::read(s, buf, 100), 0);
    // A write to a stream opened for reading answers with the mode value instead of a byte count,
    // so a caller can't take a non-zero result as success.
    EXPECT_EQ(Stream::write(s, buf, 1), int32_t(kStreamWholeFile)); // nothing written
    Stream::close(s);
    EXPECT_FALSE(g_streamSlots[s].inUse);
}

TEST_F(Streams, PlainFileWriteThenRead) {
    int w = Stream::open("plain.dat", kStreamFileWrite);
    ASSERT_GE(w, 0);
    EXPECT_EQ(Stream::write(w, "hello world", 11), 11);
    char c;
    // Reading from a stream opened for writing yields 0 bytes, the same answer as the end of a
    // file.
    EXPECT_EQ(Stream::read(w, &c, 1), 0);
    Stream::close(w);
    int r = Stream::open("PLAIN.DAT", kStreamFileRead);
    ASSERT_GE(r, 0);
    EXPECT_EQ(Stream::write(r, "x", 1), int32_t(kStreamFileRead));
    EXPECT_EQ(readAll(r), "hello world");
    Stream::close(r);
    EXPECT_FALSE(g_streamSlots[r].inUse);
}

TEST_F(Streams, NamedMemoryFileIsReadBackByAnyCaseAsOftenAsWanted) {
    // The starting size of 4 is less than the first write of 6 bytes, so the buffer has to grow
    // straight away.
    int w = Stream::open("Snapshot", kStreamMemoryWrite, 4);
    Stream::write(w, "first ", 6);
    Stream::write(w, "data", 4);
    Stream::close(w);
    for (int pass = 0; pass < 2; ++pass) {
        int r = Stream::open("SNAPSHOT", kStreamMemoryRead);
        // Opening by name returns the slot that already holds the data, and each opening reads
        // from the start again.
        EXPECT_EQ(r, w);
        EXPECT_EQ(readAll(r), "first data");
        Stream::close(r);
    }
    // Writing the name again replaces the data in the same slot: sized for more than is written, the
    // old bytes still in its storage are not read back.
    int again = Stream::open("snapshot", kStreamMemoryWrite, 10);
    EXPECT_EQ(again, w);
    Stream::write(again, "new", 3);
    Stream::close(again);
    int r = Stream::open("Snapshot", kStreamMemoryRead);
    EXPECT_EQ(readAll(r), "new");
    const uint8_t* p;
    int32_t len;
    // The length is that of the data, 3, not the 10 bytes asked for at opening.
    EXPECT_EQ(Stream::buffer(r, &p, &len), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), size_t(len)), "new");

    Stream::discard(r);
    EXPECT_FALSE(g_streamSlots[r].inUse);
    // A missing memory file is fatal even without the fatal flag, whereas a missing disk file
    // opened for reading answers -1.
    expectFatal([] { Stream::open("snapshot", kStreamMemoryRead); });
}

// A span is room at the write position that the caller fills: the stream grows for it first, and
// writes after it follow it. Only memory streams have one.
TEST_F(Streams, AWriteSpanIsFilledInPlaceOnlyInAMemoryStream) {
    // The sizes defeat the usual growth step: after "ab" fills the 2 bytes, adding 100000 gives
    // 100002, one short of the 100003 that the span needs.
    int m = Stream::open("spans", kStreamMemoryWrite, 2);
    Stream::write(m, "ab", 2);
    uint8_t* span = Stream::writeSpan(m, 100001);
    ASSERT_NE(span, nullptr);
    std::memset(span, 'c', 100001);
    Stream::write(m, "d", 1);
    Stream::close(m);
    int r = Stream::open("SPANS", kStreamMemoryRead);
    EXPECT_EQ(readAll(r), "ab" + std::string(100001, 'c') + "d");
    Stream::discard(r);
    int f = Stream::open("plain.dat", kStreamFileWrite);
    EXPECT_EQ(Stream::writeSpan(f, 4), nullptr);
    Stream::close(f);
}

TEST_F(Streams, ClosingByNameAndShutdownDropInMemoryFiles) {
    int a = Stream::open("a.gm2", kStreamMemoryWrite, 0);
    int b = Stream::open("b.gm2", kStreamMemoryWrite, 0);
    Stream::close(a);
    // Only the slot of that name goes, matched without regard to case; the other one, still open,
    // is untouched.
    closeStreamsOfFile("A.GM2");
    EXPECT_FALSE(g_streamSlots[a].inUse);
    EXPECT_TRUE(g_streamSlots[b].inUse);
    // A write-at-close file still open at shut-down was never finished: it is dropped, not written.
    int unfinished = Stream::open("save.gm2", kStreamWriteAtClose, 0);
    Stream::write(unfinished, "half", 4);
    engineStartup();
    engineShutdown();
    EXPECT_FALSE(g_streamSlots[b].inUse);
    EXPECT_FALSE(g_streamSlots[unfinished].inUse);
    EXPECT_FALSE(plat::fileExists("save.gm2"));
}

TEST_F(Streams, MissingFiles) {
    // Without the fatal flag a missing file answers -1 and keeps the slot free.
    EXPECT_EQ(Stream::open("none.dat", kStreamFileRead), -1);
    EXPECT_EQ(Stream::open("none.dat", kStreamWholeFile), -1);
    for (const StreamSlot& s : g_streamSlots)
        EXPECT_FALSE(s.inUse);
    expectFatal([] { Stream::open("none.dat", kStreamFileRead, 0, true); });
    expectFatal([] { Stream::open("none.dat", kStreamWholeFile, 0, true); });
    // Failing to create a file for writing is fatal without the flag.
    expectFatal([] { Stream::open("no-such-dir\\x.dat", kStreamFileWrite); });
    for (const StreamSlot& s : g_streamSlots)
        EXPECT_FALSE(s.inUse);
    // One box for each of the three fatal stops; the openings that answered -1 showed none.
    EXPECT_EQ(plat::shownMessageBoxes().size(), 3u);
}

TEST_F(Streams, AFullTableNeverHandsOutASlotInUse) {
    for (int i = 0; i < kStreamSlots; ++i) {
        std::string name = "m" + std::to_string(i);
        int s = Stream::open(name.c_str(), kStreamMemoryWrite, 0);
        // Free slots are handed out from the lowest upwards, so the loop index is also the slot
        // number.
        ASSERT_EQ(s, i);
        Stream::write(s, name.data(), int32_t(name.size()));
    }
    writeHostFile("present.dat", "abc");
    // The file exists, so -1 here can only come from the lack of a free slot.
    EXPECT_EQ(Stream::open("present.dat", kStreamFileRead), -1);
    expectFatal([] { Stream::open("present.dat", kStreamWholeFile, 0, true); });
    expectFatal([] { Stream::open("out.dat", kStreamWriteAtClose, 0); });
    // Every slot must still hold its own stream: slot 5 has the two bytes of "m5", and a refused
    // opening that took it over would change its mode or length.
    for (int i = 0; i < kStreamSlots; ++i) {
        EXPECT_EQ(g_streamSlots[i].mode, uint32_t(kStreamMemoryWrite));
        EXPECT_EQ(Stream::length(i), int32_t(("m" + std::to_string(i)).size()));
    }
}

TEST_F(Streams, WholeFileReadsAreCapped) {
    // A sparse file: its size is refused before anything is read.
    writeHostFile("huge.dat", "");
    // One byte over the limit, the smallest size that must be refused.
    std::filesystem::resize_file(root.host("huge.dat"), kMaxWholeFileBytes + 1);
    EXPECT_EQ(Stream::open("huge.dat", kStreamWholeFile), -1);
}

} // namespace
