/*
 * Checks the allocation tracker through its counters and the text it writes to the log. The
 * fixture starts the log once the engine is set up. The tests then allocate and free blocks and
 * compare block count, byte total, table capacity or the whole log file.
 */
#include "engine/alloc_tracker.h"
#include "engine/memory.h"
#include "support/engine_fixture.h"

#include <vector>

namespace {

class AllocTracker : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        startLogFile();
    }
};

TEST_F(AllocTracker, LeakReportListsHeldBlocksOldestSlotFirstAndTheTotal) {
    // The report keeps the name after the last slash of either kind, cut to 12 characters:
    // 'verylongfilename.cpp' becomes 'verylongfile'.
    void* a = trackedAlloc(1500, "C:\\game\\src\\verylongfilename.cpp", 10);
    void* b = trackedAlloc(20, "src/engine/x.cpp", 7);
    void* c = trackedAlloc(5, "gone.cpp", 1);
    // Freed before the report, so it is neither listed nor counted: 1500 + 20 = 1520.
    trackedFree(c, "gone.cpp", 2);
    EXPECT_EQ(trackedBlockCount(), 2);
    EXPECT_EQ(trackedBytes(), 1520u);
    reportMemoryLeaks();
    EXPECT_EQ(readFile("kdx.LOG"), "------------------\r\n"
                                   "\r\nMemory Leak from file 'verylongfile', Line 10, size 1500"
                                   "\r\nMemory Leak from file 'x.cpp', Line 7, size 20"
                                   "\r\nTotal memory leaked 1,520 bytes");
    trackedFree(a, "f", 1);
    trackedFree(b, "f", 1);
    EXPECT_EQ(trackerCapacity(), 0); // the last free releases the tables
    EXPECT_EQ(trackedBytes(), 0u);
}

TEST_F(AllocTracker, UntrackedBlockIsLoggedAndFreedAndAnEmptyRunReportsNothing) {
    reportMemoryLeaks();
    trackedFree(nullptr, "none.cpp", 1);
    trackedFree(memAlloc(16), "f.cpp", 3); // the sanitizer sees a leak if it is not freed
    EXPECT_EQ(readFile("kdx.LOG"),
              "------------------\r\n\r\nDeleting untracked memory - File 'f.cpp', Line 3");
}

TEST_F(AllocTracker, TableGrowsByTheFixedRule) {
    std::vector<void*> blocks;
    // One block more than the first 1200 entries hold, so the last allocation must grow the table.
    for (int i = 0; i < 1201; ++i) {
        blocks.push_back(trackedAlloc(1, "g.cpp", i));
        if (i == 0) {
            EXPECT_EQ(trackerCapacity(), 1200);
        }
    }
    EXPECT_EQ(trackerCapacity(), 2640); // (1200 + 1000) x 1.2
    EXPECT_EQ(trackedBlockCount(), 1201);
    for (void* b : blocks)
        trackedFree(b, "g.cpp", 0);
    EXPECT_EQ(trackedBlockCount(), 0);
    EXPECT_EQ(trackerCapacity(), 0);
}

} // namespace
