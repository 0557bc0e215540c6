/*
 * Exercises the map's cells in a small world of 16 by 12: how a cell is addressed, how the objects
 * linked to it are ordered and removed, which cells show decoration, and how track is laid,
 * counted and taken up. A cell refers to its objects and its track piece by id, 0 meaning none, so
 * the tests follow those ids through getCellObject and getTrackPiece. Several tests do a thing and
 * then undo it, and expect the list, flag or tally to be back where it stood. Decoration bits are
 * read only after a call to updateCellDecorationFlags.
 */
#include "economy/economy_records.h"
#include "game/world_fixture.h"
#include "railway/bulldozing.h"
#include "railway/railway_records.h"
#include "railway/track_laying.h"

#include <vector>

namespace {
// Follows the links from the head until id 0. The limit of 50 ends the loop even if the links run
// in a circle.
std::vector<int> kindsOf(const MapCell* cell) {
    std::vector<int> kinds;
    for (uint32_t id = cell->objectHead; id != 0 && kinds.size() < 50; id = getCellObject(id)->next)
        kinds.push_back(getCellObject(id)->kind);
    return kinds;
}
} // namespace

// Cells lie row by row: (15, 11) is 11 * 16 + 15 = 191, the last of 192. Corners have one more
// column and row, so (16, 12) is 12 * 17 + 16 = 220, the last of 221.
TEST_F(WorldTest, CellAddressingStaysInsideTheMap) {
    EXPECT_EQ(cellAt(0, 0), g_mapCells);
    EXPECT_EQ(cellAt(15, 11), g_mapCells + 11 * 16 + 15);
    // Each point is one step past a different edge. Without a check on x, (16, 0) would give index
    // 16, which is the cell (0, 1).
    for (auto [x, y] : {std::pair{-1, 0}, {16, 0}, {0, 12}, {0, -1}})
        EXPECT_EQ(cellAt(x, y), nullptr);
    EXPECT_EQ(cornerAt(16, 12), g_mapCorners + 12 * 17 + 16);
    EXPECT_EQ(cornerAt(17, 0), nullptr);
}

// The kinds go in as 1, 3, 2, 3 and read back as 3, 3, 2, 1. A new object goes behind those of its
// own kind, so the second building follows the first and the head stays.
TEST_F(WorldTest, ObjectListKeepsDescendingKindsInArrivalOrder) {
    MapCell* cell = cellAt(2, 3);
    insertCellObject(cell, 1, 10);
    uint32_t firstBuilding = insertCellObject(cell, 3, 11);
    insertCellObject(cell, 2, 12);
    uint32_t secondBuilding = insertCellObject(cell, 3, 13);
    EXPECT_EQ(kindsOf(cell), (std::vector<int>{3, 3, 2, 1}));
    EXPECT_EQ(+cell->objectHead, firstBuilding);
    EXPECT_EQ(+getCellObject(firstBuilding)->next, secondBuilding);
    EXPECT_TRUE(cell->content & kCellBuilding);
    EXPECT_EQ(+findCellObject(cell, 2)->id, 12u);

    const uint16_t head = cell->objectHead;
    // Kind and id must both match: the cell has kind 3 but no object 99, and object 11 but not as
    // kind 4, so neither call may change the list.
    removeCellObject(cell, 3, 99);
    removeCellObject(cell, 4, 11);
    EXPECT_EQ(kindsOf(cell).size(), 4u);
    EXPECT_EQ(+cell->objectHead, head);

    // The second building from behind the first, then the first from the head.
    removeCellObject(cell, 3, 13);
    // The building bit stands for the whole list, so it outlasts the first removal and goes with
    // the last building.
    EXPECT_TRUE(cell->content & kCellBuilding);
    EXPECT_EQ(kindsOf(cell), (std::vector<int>{3, 2, 1}));
    removeCellObject(cell, 3, 11);
    EXPECT_FALSE(cell->content & kCellBuilding);
    EXPECT_EQ(kindsOf(cell), (std::vector<int>{2, 1}));
}

// The city alone must leave the decoration in place, or the last two checks would not show that
// the building took it. A test of the list's head alone would miss the building behind the city.
TEST_F(WorldTest, ABuildingAnywhereInACellsListTakesItsDecorationAway) {
    MapCell* cell = cellAt(6, 6);
    cell->content = uint8_t((cell->content & ~kCellKindMask) | 3); // seeded vegetation
    cell->subtype = 0;
    insertCellObject(cell, kCellObjectCity, 1);
    updateCellDecorationFlags(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    ASSERT_TRUE(cell->flags & kCellDecorated);
    insertCellObject(cell, kCellObjectBuilding, 1); // behind the city's link
    updateCellDecorationFlags(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    EXPECT_TRUE(cell->flags & kCellNoDecoration);
    EXPECT_FALSE(cell->flags & kCellDecorated);
}

// A box's update sets its decorated cells' edges as the whole map's does, and writes no cell beside it,
// though its neighbours in the row are read with it.
TEST_F(WorldTest, ABoxsDecorationEdgesMatchTheWholeMapsAndLeaveItsNeighbours) {
    const size_t cells = size_t(g_mapWidth) * size_t(g_mapHeight);
    for (size_t i = 0; i < cells; ++i) {
        g_mapCells[i].content = uint8_t((g_mapCells[i].content & ~kCellKindMask) | 3); // seeded vegetation
        g_mapCells[i].subtype = 0;
    }
    // This cell is inside the box, so its left neighbour (5, 5) is an edge the box's update has to
    // restore.
    cellAt(6, 5)->tile |= kTileRiver; // no decoration there: its neighbours are edges
    updateCellDecorationFlags(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    // The box's edge bits flipped, the cells outside it left as the whole map's update set them.
    const int32_t x0 = 3, y0 = 2, x1 = 9, y1 = 8;
    auto inside = [&](int32_t x, int32_t y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
    std::vector<uint8_t> whole(cells);
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x) {
            const size_t i = size_t(y * g_mapWidth + x);
            whole[i] = g_mapCells[i].flags;
            // Flipped bits show whether the box's update writes them: a decorated cell it skipped
            // would keep the wrong edge bit.
            if (inside(x, y)) g_mapCells[i].flags ^= kCellDecorationEdge;
        }
    ASSERT_TRUE(whole[size_t(5 * g_mapWidth + 5)] & kCellDecorationEdge);
    // Beside the box, decorated and inside its decoration.
    ASSERT_TRUE(whole[size_t(8 * g_mapWidth + 10)] & kCellDecorated);
    ASSERT_FALSE(whole[size_t(8 * g_mapWidth + 10)] & kCellDecorationEdge);

    updateCellDecorationFlags(x0, y0, x1, y1);
    for (int32_t y = 0; y < g_mapHeight; ++y)
        for (int32_t x = 0; x < g_mapWidth; ++x) {
            const size_t i = size_t(y * g_mapWidth + x);
            // A cell without decoration keeps its edge bit, here the flipped one.
            const uint8_t want = inside(x, y) && !(whole[i] & kCellDecorated)
                                     ? uint8_t(whole[i] ^ kCellDecorationEdge)
                                     : whole[i];
            // The plus turns the byte into an int, so a failure prints a number and not a
            // character.
            EXPECT_EQ(+g_mapCells[i].flags, +want) << x << "," << y;
        }
}

// Object 7 is linked to three cells and object 8 to two, with (0, 0) holding both. Removing 7
// everywhere must leave 8 in (0, 0) for the removal by kind to find.
TEST_F(WorldTest, RemovingAnObjectEverywhereAndByKind) {
    for (int x = 0; x < 3; ++x)
        insertCellObject(cellAt(x, 0), 5, 7);
    insertCellObject(cellAt(0, 0), 5, 8);
    insertCellObject(cellAt(1, 1), 5, 8);
    removeCellObjectEverywhere(5, 7);
    EXPECT_EQ(kindsOf(cellAt(1, 0)).size(), 0u);
    // Only one cell is named, yet the objects found there are unlinked from the rest of the map as
    // well, so object 8 also leaves (1, 1).
    removeCellObjectsOfKind(cellAt(0, 0), 5);
    EXPECT_EQ(+cellAt(0, 0)->objectHead, 0);
    EXPECT_EQ(+cellAt(1, 1)->objectHead, 0) << "object 8 leaves every other cell too";
}

TEST_F(WorldTest, ACycleInALoadedListEndsTheWalk) {
    MapCell* cell = cellAt(1, 1);
    uint32_t a = insertCellObject(cell, 2, 1);
    uint32_t b = insertCellObject(cell, 2, 2);
    // The list now runs from a to b and back to a. The calls below look for objects it does not
    // hold, so id 0 never comes to stop them and the walk itself has to end.
    getCellObject(b)->next = static_cast<uint16_t>(a);
    EXPECT_EQ(findCellObject(cell, 3), nullptr);
    EXPECT_FALSE(hasCellObject(cell, 1, 1));
    removeCellObject(cell, 1, 1);
    updateCellDecorationFlags(1, 1, 1, 1);
    EXPECT_EQ(+cell->objectHead, a) << "nothing matched: the list is left as it is";
    EXPECT_EQ(+getCellObject(b)->next, a);
    // Kind 1 belongs behind the two of kind 2, so the insert too has to come out of the circle.
    insertCellObject(cell, 1, 3);
    getCellObject(a)->next = 500; // a dead link
    EXPECT_EQ(findCellObject(cell, 5), nullptr);
}

namespace {
// One meeting of two trains at a cell. The values entering and occupant are given to addTrain, the
// slot fields describe the train already on the piece, and expected is 1 when the entering train
// must wait.
struct RightOfWayCase {
    const char* name;
    bool isDouble;
    uint8_t entering, occupant;
    uint8_t slotEntry, slotDirection, mask;
    int a, b;
    int expected;
};
} // namespace

TEST_F(WorldTest, RightOfWay) {
    // On single track the values decide: 3 waits for 5, while 5 does not wait for 2. On double
    // track the occupant's slot reads 6, 2; the reversed pair 2, 6 passes even with 1 against 7,
    // and the same pair waits.
    const RightOfWayCase cases[] = {
        {"value 1 waits for anyone", false, 1, 0, 6, 2, 0x44, 6, 2, 1},
        {"a higher occupant makes it wait", false, 3, 5, 6, 2, 0x44, 6, 2, 1},
        {"a lower occupant is stopped", false, 5, 2, 6, 2, 0x44, 6, 2, 0},
        {"parallel double track, opposite ways", true, 1, 7, 6, 2, 0x44, 2, 6, 0},
        {"double track, the same way", true, 1, 7, 6, 2, 0x44, 6, 2, 1},
    };
    for (const RightOfWayCase& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t entering = addTrain(c.entering), occupant = addTrain(c.occupant);
        MapCell* cell = cellAt(4, 4);
        MapCell::addTrackPiece(cell, c.mask, 0, false, 0, false);
        TrackPiece* piece = getTrackPiece(cell->trackPiece);
        piece->flags = c.isDouble ? kTrackDouble : 0;
        piece->slotTrain[0] = static_cast<uint16_t>(occupant);
        piece->slotEntry[0] = c.slotEntry;
        piece->slotDirection[0] = c.slotDirection;
        EXPECT_EQ(MapCell::mustTrainWait(cell, entering, c.a, c.b), c.expected);
        // With the entering train itself in the slot the answer is 0 in each case, or a train
        // would wait for itself.
        piece->slotTrain[0] = static_cast<uint16_t>(entering);
        EXPECT_EQ(MapCell::mustTrainWait(cell, entering, c.a, c.b), 0) << "its own slot";
        // An empty mask takes the piece away, so the next case lays its own on a bare cell and
        // does not add to this one.
        MapCell::setTrackMask(cell, 0, 0, false);
    }
}

TEST_F(WorldTest, TrackTalliesFollowPiecesAndDoubleTrack) {
    uint32_t company = addCompany();
    uint32_t territory = addTerritory();
    MapCell* cell = cellAt(5, 5);
    cell->territory = static_cast<uint8_t>(territory);
    MapCell::addTrackPiece(cell, 0x11, 0, false, company, true);
    Company* c = getCompany(company);
    EXPECT_EQ(+c->trackCells, 1);
    EXPECT_EQ(+c->singleTrackCells, 1);
    EXPECT_EQ(+c->territories[territory].trackCells, 1);
    EXPECT_EQ(+getTerritory(territory)->trackPieces, 1u);
    EXPECT_EQ(+g_gameState.worldTrackCells, 1);

    MapCell::setTrackFlag(cell, 1);
    // The second call must change nothing: counted again, the double tally would reach 2 and the
    // single one would fall below 0.
    MapCell::setTrackFlag(cell, 1);
    EXPECT_EQ(+c->doubleTrackCells, 1);
    EXPECT_EQ(+c->singleTrackCells, 0);
    EXPECT_EQ(+g_gameState.worldDoubleTrack, 1);
    EXPECT_EQ(+g_gameState.worldSingleTrack, 0);

    // The cost is set by hand before the piece goes, because the removal adds to g_bulldozeTotal;
    // 5 units give 40 here.
    getTrackPiece(cell->trackPiece)->costUnits = 5;
    MapCell::setTrackMask(cell, 0, company, true);
    EXPECT_EQ(+cell->trackPiece, 0);
    EXPECT_EQ(+c->trackCells, 0);
    EXPECT_EQ(+c->doubleTrackCells, 0);
    EXPECT_EQ(+c->territories[territory].trackCells, 0);
    EXPECT_EQ(+g_gameState.worldTrackCells, 0);
    EXPECT_EQ(g_bulldozeTotal, 40);
    EXPECT_EQ(+g_trackPieceTable->count, 0u);
}

TEST_F(WorldTest, DoubleTrackIsRefusedOnABlockedCell) {
    uint32_t company = addCompany();
    MapCell* cell = cellAt(1, 2);
    MapCell::addTrackPiece(cell, 0x11, 0, false, company, true);
    // The raised crossing makes setTrackFlag leave the piece single, and the tallies must stay
    // with it.
    cell->subtype |= kCellRaisedCrossing;
    MapCell::setTrackFlag(cell, 1);
    EXPECT_FALSE(getTrackPiece(cell->trackPiece)->flags & kTrackDouble);
    EXPECT_EQ(+getCompany(company)->singleTrackCells, 1);
}

TEST_F(WorldTest, ElectrifiedTrackIsCounted) {
    uint32_t company = addCompany();
    MapCell* cell = cellAt(0, 1);
    MapCell::addTrackPiece(cell, 0x04, 0, false, company, true);
    g_trackOptions.electrify = 1;
    // The second piece joins the first, 0x04 and 0x40 making 0x44, and the joined piece counts as
    // one electric cell although its first part was laid before electrify was set.
    MapCell::addTrackPiece(cell, 0x40, 0, false, company, true);
    EXPECT_EQ(+getTrackPiece(cell->trackPiece)->directions, 0x44);
    EXPECT_EQ(+getCompany(company)->electricTrackCells, 1);
    EXPECT_EQ(+g_gameState.worldElectricTrack, 1);
    MapCell::setTrackMask(cell, 0, company, true);
    EXPECT_EQ(+getCompany(company)->electricTrackCells, 0);
    EXPECT_EQ(+g_gameState.worldElectricTrack, 0);
}

// The preview is kept in secondMask, apart from the laid directions. Clearing it removes the piece
// only if no track was laid there.
TEST_F(WorldTest, PreviewMaskComesAndGoesWithoutTouchingLaidTrack) {
    MapCell* cell = cellAt(3, 3);
    MapCell::addTrackBits(cell, 0x22);
    ASSERT_NE(+cell->trackPiece, 0);
    EXPECT_TRUE(cell->flags & kCellPreviewTrack);
    EXPECT_EQ(+getTrackPiece(cell->trackPiece)->secondMask, 0x22);
    MapCell::addTrackBits(cell, 0);
    EXPECT_EQ(+cell->trackPiece, 0) << "a preview-only piece goes with its mask";
    EXPECT_FALSE(cell->flags & kCellPreviewTrack);

    MapCell::addTrackPiece(cell, 0x11, 0, false, 0, false);
    MapCell::addTrackBits(cell, 0x22);
    MapCell::addTrackBits(cell, 0);
    ASSERT_NE(+cell->trackPiece, 0);
    EXPECT_EQ(+getTrackPiece(cell->trackPiece)->directions, 0x11);
    EXPECT_EQ(+getTrackPiece(cell->trackPiece)->secondMask, 0);
}

TEST_F(WorldTest, StructurePiecesMarkTheCell) {
    // The bridge type is taken from the track options and not from an argument, so it has to be
    // set before the piece is laid.
    g_trackOptions.bridgeType = 3;
    MapCell* cell = cellAt(6, 6);
    MapCell::addTrackPiece(cell, 0x11, 4, true, 0, false);
    const TrackPiece* piece = getTrackPiece(cell->trackPiece);
    EXPECT_EQ(+piece->structureType, 3);
    EXPECT_TRUE(piece->flags & kTrackRaisedLayout);
    EXPECT_TRUE(piece->waterFlags & kTrackWater);
    EXPECT_TRUE(MapCell::isBlocked(cell));
    // The cell is blocked only as long as the structure stands.
    MapCell::setTrackMask(cell, 0, 0, false);
    EXPECT_FALSE(MapCell::isBlocked(cell));
}
