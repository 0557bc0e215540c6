// Every write to the terrain's corner heights: single corners, the journal that lets the track layer
// try a path and take its earthworks back, the editor's circular brush, the levelling of corners under
// a track step and the grade of a track piece through a cell.
#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

constexpr int32_t kMinCornerHeight = -255;
constexpr int32_t kMaxCornerHeight = 510;

// Corner k (0..3) of a cell: 0 (x, y), 1 (x+1, y), 2 (x+1, y+1), 3 (x, y+1).
constexpr int32_t kCornerDx[4] = {0, 1, 1, 0};
constexpr int32_t kCornerDy[4] = {0, 0, 1, 1};

// Writes clamp to -255..510. With markDirty the cells (x-1, y-1)-(x+1, y+1) around the cell (for the
// index form, around the corner) are reported, but only when the height changes. A corner off the
// map is ignored.
void setVertexHeight(int32_t x, int32_t y, int32_t corner, int32_t height, int32_t markDirty);
void setVertexHeightByIndex(int32_t index, int32_t height, int32_t markDirty = 0);
// The height of corner k of cell (x, y); 0 off the map.
int32_t cellCornerHeight(int32_t x, int32_t y, int32_t corner);
// The light (0 dark .. 31) of cell (x, y) from its slope: its corners' heights alone.
int32_t cellLightFromHeights(int32_t x, int32_t y);

// The journal of corner heights. It grows as needed (a long path's earthworks touch more corners than
// any fixed size) and stays bounded: a corner enters once, so it never holds more than the map's
// corners.
struct HeightJournal {
    bool recording = false;
    bool allocated = false;
    std::vector<uint32_t> corners;   // corner entries in order of their first change
    std::vector<int32_t> oldHeights; // each one's height before that change
    std::unordered_set<uint32_t> present;
};
const HeightJournal& heightJournal();

void beginHeightUndo();
void pauseHeightUndo();
// Writes every journalled height back (in journal order, unmarked) and empties the journal; the
// caller reports the cells.
void undoHeightChanges();
void discardHeightUndo();
// Enters the corner even while not recording (once, like every entry).
void recordHeight(int32_t index);

// The circular brush around corner (cx, cy): mode 0 add s, 1 level toward 0, 2 smooth, 3 level toward
// the centre's height. The radius is held to the map's larger side and the strength to +-1024.
void applyTerrainBrush(int32_t cx, int32_t cy, int32_t mode, int32_t radius, int32_t strength);
void terrainBrushAdd(int32_t cx, int32_t cy, int32_t radius, int32_t strength);
void terrainBrushLevel(int32_t cx, int32_t cy, int32_t radius);
void terrainBrushSmooth(int32_t cx, int32_t cy, int32_t radius, int32_t levelToCentre);

// A corner is pinned when a track piece next to it depends on its height.
bool isCornerPinned(int32_t cx, int32_t cy);

// The grade of a track piece through cell (x, y) entering from direction `entry` and leaving by
// `exit` (0..7): the height change over the piece x 0.005, shortened for diagonals; 0 off the map.
double trackGradeInCell(int32_t x, int32_t y, int32_t entry, int32_t exit);

// Levelling corners under track. These writes are journalled while recording and report no cells:
// the track layer reports its own rectangle. With checkOnly nothing changes. Each answers 1 or 0.
int32_t matchCornerPair(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t cornerA, int32_t cornerB,
                        int32_t checkOnly);
int32_t matchCellCorners(int32_t x, int32_t y, int32_t cornerA, int32_t cornerB, int32_t checkOnly);
// A step from (x, y) in direction dir: refused across a river cell or off the map; with `shape` the
// corners on both sides are made to match first.
int32_t trackStepAllowed(int32_t x, int32_t y, int32_t dir, int32_t checkOnly, int32_t shape);
int32_t levelDiagonalStep(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t cornerC, int32_t cornerA,
                          int32_t cornerB, int32_t checkOnly, int32_t shape);
int32_t levelStepJoint(int32_t x0, int32_t y0, int32_t dir, int32_t x1, int32_t y1);

// Drops the journal (a world is replaced).
void resetTerrainHeightsState();
