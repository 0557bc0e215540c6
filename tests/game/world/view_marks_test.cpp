#include "world/view_marks.h"

#include <gtest/gtest.h>

class ViewMarksTest : public ::testing::Test {
  protected:
    void SetUp() override { resetViewMarks(); }
    void TearDown() override { resetViewMarks(); }
};

// Marks of one kind merge into one box (corners given either way round), kinds stay apart, and a
// drain takes them all: what was drained is gone, what is marked after waits for the next drain.
TEST_F(ViewMarksTest, MarksMergeAndADrainedMarkIsGone) {
    watchViewMarks(true);
    markTrackCells(5, 6, 3, 2);
    markTrackCells(10, 1, 10, 1);
    markGroundCells(0, 0, 0, 0);
    markWholeScreen();
    const ViewMarks m = drainViewMarks();
    EXPECT_EQ(m.track, (CellBox{3, 1, 10, 6}));
    EXPECT_EQ(m.ground, (CellBox{0, 0, 0, 0}));
    EXPECT_FALSE(m.wholeMap);
    EXPECT_FALSE(m.statusDisplays);
    EXPECT_TRUE(m.wholeScreen);
    EXPECT_FALSE(drainViewMarks().any()) << "a drained mark is gone";
    markStatusDisplays();
    const ViewMarks next = drainViewMarks();
    EXPECT_TRUE(next.statusDisplays);
    EXPECT_TRUE(next.track.empty());
}

// With no view watching a mark records nothing, and a view that stops watching drops what it had not
// drained: a headless run keeps no marks and pays for none.
TEST_F(ViewMarksTest, WithNoViewWatchingNothingIsKept) {
    markTrackCells(0, 0, 9, 9);
    markGroundCells(0, 0, 9, 9);
    markWholeMap();
    markStatusDisplays();
    markWholeScreen();
    EXPECT_FALSE(drainViewMarks().any());
    watchViewMarks(true);
    markWholeMap();
    watchViewMarks(false);
    watchViewMarks(true);
    EXPECT_FALSE(drainViewMarks().any());
}

// A record marked again within a frame is marked once, records of one kind stay apart by id, and the
// drain gives them in the order first made; with nobody watching nothing is kept.
TEST_F(ViewMarksTest, RecordMarksComeOnceEachInOrderAndOnlyWhileWatched) {
    markRecord(RecordKind::Train, 3);
    EXPECT_TRUE(drainRecordMarks().empty());
    watchRecordMarks(true);
    markRecord(RecordKind::TrainFigures, 3);
    markRecord(RecordKind::Train, 3);
    markRecord(RecordKind::TrainFigures, 3);
    markRecord(RecordKind::TrainFigures, 4);
    markRecord(RecordKind::Holdings, 1);
    const std::vector<RecordMark> expected = {{RecordKind::TrainFigures, 3},
                                              {RecordKind::Train, 3},
                                              {RecordKind::TrainFigures, 4},
                                              {RecordKind::Holdings, 1}};
    EXPECT_EQ(drainRecordMarks(), expected);
    EXPECT_TRUE(drainRecordMarks().empty()) << "a drained mark is gone";
    markRecord(RecordKind::DissolvedCompany, 2);
    watchRecordMarks(false);
    watchRecordMarks(true);
    EXPECT_TRUE(drainRecordMarks().empty()) << "marks not drained are dropped when watching stops";
}
