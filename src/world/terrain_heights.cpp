/*
 * Reads and edits the heights stored at the corners of map cells. The brush, the single-corner
 * setters and the levelling under track all change heights through writeHeight, which clamps them
 * and, while recording is on, first enters the old height in one shared journal. The track
 * functions build on each other: a step matches pairs of corners, then averages the corners
 * between its two cells unless track pins them. A caller that wants to try a path begins the
 * journal, makes its steps, then either undoes or discards them. Levelling and undo mark no cells,
 * so their caller must.
 */
#include "world/terrain_heights.h"

#include "engine/geometry.h"
#include "world/map_grid.h"
#include "world/sim_math.h"
#include "world/view_marks.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstdlib>

namespace {

// There is one journal for the whole module, so two trials cannot be kept apart: a second begin
// adds to the first.
HeightJournal g_journal;

// Direction 0 is y - 1 and the numbers turn through x + 1, so d + 4 is the reverse of d. An even d
// faces the cell edge between corners d / 2 and d / 2 + 1; an odd d faces a single corner, (d + 1)
// / 2, both modulo 4. Direction 2 faces corners 1 and 2, direction 7 corner 0.
constexpr int32_t kDirX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t kDirY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr uint16_t kRiverTileBit = 0x0001;

int32_t clampHeight(int32_t h) {
    return std::clamp(h, kMinCornerHeight, kMaxCornerHeight);
}
// A row has one more corner than it has cells: a map 4 cells wide stores 5 corners per row.
int32_t rowLength() {
    return g_mapWidth + 1;
}
// Zero without a map, which makes validCornerIndex refuse every index.
int32_t cornerCount() {
    return g_mapCorners ? (g_mapWidth + 1) * (g_mapHeight + 1) : 0;
}
bool validCornerIndex(int32_t i) {
    return i >= 0 && i < cornerCount();
}
bool cellOnMap(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < g_mapWidth && y < g_mapHeight;
}
// Entry of corner k of an on-map cell.
int32_t cornerIndex(int32_t x, int32_t y, int32_t k) {
    k &= 3;
    return (y + kCornerDy[k]) * rowLength() + x + kCornerDx[k];
}
int32_t heightAt(int32_t index) {
    return g_mapCorners[index].height;
}

// Must run before the height is overwritten. The set turns away a corner already entered, so a
// corner going 10, 12, 15 keeps 10 as its old height.
void journal(int32_t index) {
    if (!g_journal.present.insert(uint32_t(index)).second) return;
    g_journal.allocated = true;
    g_journal.corners.push_back(uint32_t(index));
    g_journal.oldHeights.push_back(heightAt(index));
}

// The one write every height change goes through: clamped, journalled while recording, stored when
// it differs. True when the stored height changed.
bool writeHeight(int32_t index, int32_t height) {
    const int32_t h = clampHeight(height);
    // The corner is entered even when the height turns out to be unchanged; undo then rewrites the
    // same value.
    if (g_journal.recording) journal(index);
    if (heightAt(index) == h) return false;
    g_mapCorners[index].height = int16_t(h);
    return true;
}

// An unmarked write to corner k of an on-map cell.
void setCellCorner(int32_t x, int32_t y, int32_t k, int32_t height) {
    writeHeight(cornerIndex(x, y, k), height);
}

bool pinnedCellCorner(int32_t x, int32_t y, int32_t k) {
    k &= 3;
    return isCornerPinned(x + kCornerDx[k], y + kCornerDy[k]);
}

// The cell pointer is used unchecked, so callers must test cellOnMap first.
bool riverCell(int32_t x, int32_t y) {
    return cellAt(x, y)->tile & kRiverTileBit;
}

// Replacing the whole struct also clears both flags, so recording stops here too.
void freeJournal() {
    g_journal = HeightJournal{};
}

} // namespace

// This is the live journal: undo and discard empty it, so a caller that needs the touched corners
// to mark cells must read them before.
const HeightJournal& heightJournal() {
    return g_journal;
}

void resetTerrainHeightsState() {
    freeJournal();
}

int32_t cellCornerHeight(int32_t x, int32_t y, int32_t corner) {
    const MapCorner* c = cornerAt(x + kCornerDx[corner & 3], y + kCornerDy[corner & 3]);
    return c ? c->height : 0;
}

int32_t cellLightFromHeights(int32_t x, int32_t y) {
    const int32_t h00 = cellCornerHeight(x, y, 0), h10 = cellCornerHeight(x, y, 1);
    const int32_t h11 = cellCornerHeight(x, y, 2), h01 = cellCornerHeight(x, y, 3);
    const int32_t gx = (h10 + h11 - h00 - h01) >> 1;
    const int32_t gy = (h01 + h11 - h00 - h10) >> 1;
    auto slope = [](int32_t g) {
        double a = simAtan(g * 0.046875) + 0.6108202443280978;
        // Angles past a quarter turn are mirrored back, so 2.0 becomes about 1.14.
        if (a > 1.570796325) a = 3.14159265 - a;
        return std::clamp(a * 0.8186930282002028, 0.01, 1.0);
    };
    const double a = slope(gx), b = slope(gy);
    // The slope along x weighs three times the slope along y. Each is held to 0.01..1, so the
    // product stays below 32. Flat ground gives about 0.5 for both, which lands near the middle of
    // the range.
    return 31 - saturatingToInt32((0.75 * a + 0.25 * b) * 31.99);
}

void setVertexHeight(int32_t x, int32_t y, int32_t corner, int32_t height, int32_t markDirty) {
    const int32_t cx = x + kCornerDx[corner & 3], cy = y + kCornerDy[corner & 3];
    if (!cornerAt(cx, cy)) return;
    if (writeHeight(cy * rowLength() + cx, height) && markDirty) markCells(x - 1, y - 1, x + 1, y + 1);
}

void setVertexHeightByIndex(int32_t index, int32_t height, int32_t markDirty) {
    if (!validCornerIndex(index)) return;
    if (writeHeight(index, height) && markDirty) {
        // Undoes the row-by-row numbering: with 5 corners per row, index 13 is corner (3, 2).
        const int32_t cx = index % rowLength(), cy = index / rowLength();
        markCells(cx - 1, cy - 1, cx + 1, cy + 1);
    }
}

// Earlier entries are kept, so recording can resume after a pause and an undo still goes back to
// the oldest heights.
void beginHeightUndo() {
    g_journal.allocated = true;
    g_journal.recording = true;
}

void pauseHeightUndo() {
    g_journal.recording = false;
}

void undoHeightChanges() {
    g_journal.recording = false;
    // Each corner is entered once, so the order of the writes does not matter. Indices outside the
    // present map are skipped.
    for (size_t i = 0; i < g_journal.corners.size(); ++i)
        if (validCornerIndex(int32_t(g_journal.corners[i])))
            g_mapCorners[g_journal.corners[i]].height = int16_t(clampHeight(g_journal.oldHeights[i]));
    freeJournal();
}

// Keeps the heights as they now stand and forgets the old ones.
void discardHeightUndo() {
    if (!g_journal.allocated) return;
    freeJournal();
}

void recordHeight(int32_t index) {
    if (validCornerIndex(index)) journal(index);
}

void applyTerrainBrush(int32_t cx, int32_t cy, int32_t mode, int32_t radius, int32_t strength) {
    if (!g_mapCorners) return;
    const int32_t w = g_mapWidth, h = g_mapHeight;
    const int32_t r = std::clamp(radius, 0, std::max(w, h));
    const int32_t s = std::clamp(strength, -1024, 1024);
    const int32_t x0 = std::max(cx - r - 1, 0), x1 = std::min(cx + r + 1, w);
    const int32_t y0 = std::max(cy - r - 1, 0), y1 = std::min(cy + r + 1, h);
    // Falls evenly from s at the centre towards the rim: r 10, s 20 and d 4 give (6 * 20 + 5) / 10
    // = 12. It divides by r, so the callers' test of d against r must come first; it shuts out
    // radius 0.
    auto amount = [&](int32_t d) { return ((r - d) * s + r / 2) / r; };
    auto levelToward = [&](int32_t target) {
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) {
                const int32_t d = distanceInt(x, y, cx, cy);
                if (d >= r) continue;
                const int32_t a = amount(d), i = y * (w + 1) + x, old = heightAt(i);
                // Stops at the target instead of passing it: with target 0 and a = 12, height 50
                // becomes 38 and height 8 becomes 0.
                writeHeight(i, old > target + a ? old - a : old < target - a ? old + a : target);
            }
    };
    switch (mode) {
    case 0:
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) {
                const int32_t d = distanceInt(x, y, cx, cy);
                if (d < r) writeHeight(y * (w + 1) + x, heightAt(y * (w + 1) + x) + amount(d));
            }
        break;
    case 1:
        levelToward(0);
        break;
    case 3: {
        const MapCorner* centre = cornerAt(cx, cy);
        levelToward(centre ? centre->height : 0);
        break;
    }
    case 2: {
        // Each pass reads a snapshot of the region, so a pass sees none of its own changes.
        const int32_t sx0 = std::max(x0 - 1, 0), sx1 = std::min(x1 + 1, w - 1);
        // The snapshot reaches one corner beyond the smoothed ones, which stay within 1..w - 2 and
        // 1..h - 2, so the four neighbours read below are in it.
        const int32_t sy0 = std::max(y0 - 1, 0), sy1 = std::min(y1 + 1, h - 1);
        if (sx1 < sx0 || sy1 < sy0) break;
        const int32_t sw = sx1 - sx0 + 1;
        std::vector<int32_t> scratch(size_t(sw) * size_t(sy1 - sy0 + 1));
        auto at = [&](int32_t x, int32_t y) { return scratch[size_t(y - sy0) * sw + (x - sx0)]; };
        // Pass p changes only the ring at distance p, so smoothing spreads outwards and each ring
        // sees the result of the rings inside it.
        for (int32_t p = 0; p < r; ++p) {
            for (int32_t y = sy0; y <= sy1; ++y)
                for (int32_t x = sx0; x <= sx1; ++x)
                    scratch[size_t(y - sy0) * sw + (x - sx0)] = heightAt(y * (w + 1) + x);
            for (int32_t y = std::max(y0, 1); y <= std::min(y1, h - 2); ++y)
                for (int32_t x = std::max(x0, 1); x <= std::min(x1, w - 2); ++x) {
                    const int32_t d = distanceInt(x, y, cx, cy);
                    if (d != p) continue;
                    // The neighbours' weight in 64ths, largest at the centre: r 10 and s 45 give
                    // 33 at d 0 and 3 at d 9. With f 33, height 100 and mean 60 become 79.
                    const int32_t f = ((r - d) * s * 6) / (r * 8);
                    const int32_t m = (at(x, y - 1) + at(x, y + 1) + at(x + 1, y) + at(x - 1, y) + 2) >> 2;
                    const int32_t i = y * (w + 1) + x;
                    int32_t value = (heightAt(i) * (64 - f) + m * f + 32) >> 6;
                    // Snaps to the mean when within 2 of it, since the weighted step could round
                    // to no change there.
                    if (std::abs(m - value) < 3) value = m;
                    writeHeight(i, value);
                }
        }
        break;
    }
    default:
        break;
    }
    markCells(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1);
}

void terrainBrushAdd(int32_t cx, int32_t cy, int32_t radius, int32_t strength) {
    applyTerrainBrush(cx, cy, 0, radius, strength);
}
void terrainBrushLevel(int32_t cx, int32_t cy, int32_t radius) {
    applyTerrainBrush(cx, cy, 1, radius, 20);
}
void terrainBrushSmooth(int32_t cx, int32_t cy, int32_t radius, int32_t levelToCentre) {
    if (levelToCentre)
        applyTerrainBrush(cx, cy, 3, radius, 15);
    else
        applyTerrainBrush(cx, cy, 2, radius, 45);
}

// Looks at the four cells that share the corner; one is enough to pin it. Cells off the map or
// without a live track piece are passed over.
bool isCornerPinned(int32_t cx, int32_t cy) {
    struct Neighbour {
        int32_t dx, dy;
        uint8_t mask;
    };
    static constexpr Neighbour kAround[4] = {{0, 0, 0xEE}, {-1, 0, 0x77}, {-1, -1, 0xEE}, {0, -1, 0x77}};
    for (const Neighbour& n : kAround) {
        const MapCell* cell = cellAt(cx + n.dx, cy + n.dy);
        if (!cell || !isLiveRecord(g_trackPieceTable, cell->trackPiece)) continue;
        if (getTrackPiece(cell->trackPiece)->directions & n.mask) return true;
    }
    return false;
}

double trackGradeInCell(int32_t x, int32_t y, int32_t entry, int32_t exit) {
    if (!cellOnMap(x, y) || !g_mapCorners) return 0.0;
    // An even direction takes the mean of its edge's two corners, an odd one the single corner it
    // points at.
    auto heightToward = [&](int32_t d) {
        const int32_t k = d >> 1, next = (k + 1) & 3;
        if (d & 1) return cellCornerHeight(x, y, next);
        return (cellCornerHeight(x, y, k) + cellCornerHeight(x, y, next)) >> 1;
    };
    entry &= 7, exit &= 7;
    // Positive when the exit is higher. A rise of 20 gives 0.1, or about 0.071 when both ends are
    // diagonal, since the same rise is spread over a longer run.
    double grade = (heightToward(exit) - heightToward(entry)) * 0.005;
    const int32_t diagonals = (entry & 1) + (exit & 1);
    if (diagonals == 2)
        grade *= 0.7092;
    else if (diagonals == 1)
        grade *= 0.85;
    return grade;
}

int32_t matchCornerPair(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t cornerA, int32_t cornerB,
                        int32_t checkOnly) {
    if (!cellOnMap(x0, y0) || !cellOnMap(x1, y1) || !g_mapCorners) return 0;
    const int32_t ia = cornerIndex(x0, y0, cornerA), ib = cornerIndex(x1, y1, cornerB);
    const int32_t ha = heightAt(ia), hb = heightAt(ib);
    // Equal heights succeed even when both corners are pinned, because nothing has to move.
    if (ha == hb) return 1;
    const bool freeA = !pinnedCellCorner(x0, y0, cornerA), freeB = !pinnedCellCorner(x1, y1, cornerB);
    if (checkOnly) return freeA || freeB ? 1 : 0;
    if (!freeA && !freeB) return 0;
    // Two free corners meet halfway, so 10 and 15 both become 12; otherwise the free one takes the
    // pinned one's height.
    if (freeA && freeB) {
        const int32_t mean = (ha + hb) >> 1;
        writeHeight(ia, mean);
        writeHeight(ib, mean);
    } else if (freeB) {
        writeHeight(ib, ha);
    } else {
        writeHeight(ia, hb);
    }
    return 1;
}

int32_t matchCellCorners(int32_t x, int32_t y, int32_t cornerA, int32_t cornerB, int32_t checkOnly) {
    return matchCornerPair(x, y, x, y, cornerA, cornerB, checkOnly);
}

int32_t trackStepAllowed(int32_t x, int32_t y, int32_t dir, int32_t checkOnly, int32_t shape) {
    dir &= 7;
    const int32_t x2 = x + kDirX[dir], y2 = y + kDirY[dir];
    // This must come before the river test, which reads both cells without checking them.
    if (!cellOnMap(x, y) || !cellOnMap(x2, y2) || !g_mapCorners) return 0;
    if (riverCell(x, y) || riverCell(x2, y2)) return 0;
    if (dir & 1) {
        // For dir 1, k is 2, so the call passes corner 1, where the two cells touch, then corners
        // 0 and 2 on either side of it.
        const int32_t k = ((dir + 3) >> 1) & 3;
        return levelDiagonalStep(x, y, x2, y2, (k + 3) & 3, (k + 2) & 3, k, checkOnly, shape);
    }
    const int32_t e = dir / 2, f = (e + 1) & 3;
    // Levels the three edges the step crosses: the one shared with the next cell, the near one of
    // this cell and the far one of the next. Pairs matched before a later one fails stay written,
    // so a refused step may still need undoing.
    if (shape && !(matchCellCorners(x, y, e, f, checkOnly) &&
                   matchCellCorners(x, y, (e + 2) & 3, (f + 2) & 3, checkOnly) &&
                   matchCellCorners(x2, y2, e, f, checkOnly)))
        return 0;
    if (checkOnly) return 1;
    // A pinned shared edge does not refuse the step; it only keeps its height.
    if (pinnedCellCorner(x, y, e) || pinnedCellCorner(x, y, f)) return 1;
    // One corner stands for each of the three edges, and the added 1 rounds the third: 30, 10 and
    // 14 give 55 / 3 = 18.
    const int32_t sum =
        cellCornerHeight(x, y, e) + cellCornerHeight(x2, y2, e) + cellCornerHeight(x, y, e + 2) + 1;
    const int32_t mean = sum / 3;
    setCellCorner(x, y, e, mean);
    setCellCorner(x, y, f, mean);
    return 1;
}

int32_t levelDiagonalStep(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t cornerC, int32_t cornerA,
                          int32_t cornerB, int32_t checkOnly, int32_t shape) {
    if (!cellOnMap(x0, y0) || !cellOnMap(x1, y1) || !g_mapCorners) return 0;
    const int32_t a = cornerA & 3, b = cornerB & 3, c = cornerC & 3;
    const int32_t h = cellCornerHeight(x0, y0, a);
    // When all five corners are level already, the step succeeds before pins are looked at.
    if (cellCornerHeight(x0, y0, b) == h && cellCornerHeight(x0, y0, c) == h &&
        cellCornerHeight(x1, y1, a) == h && cellCornerHeight(x1, y1, b) == h)
        return 1;
    auto matchBoth = [&] {
        return matchCellCorners(x0, y0, a, b, checkOnly) && matchCellCorners(x1, y1, a, b, checkOnly);
    };
    // A pinned touching corner stays as it is, so only the side corners of both cells can decide
    // the answer.
    if (pinnedCellCorner(x0, y0, c)) return !shape || matchBoth() ? 1 : 0;
    if (shape && !matchBoth()) return 0;
    if (checkOnly) return 1;
    const int32_t sum =
        cellCornerHeight(x0, y0, c) + cellCornerHeight(x1, y1, a) + cellCornerHeight(x0, y0, a) + 1;
    setCellCorner(x0, y0, c, sum / 3);
    return 1;
}

int32_t levelStepJoint(int32_t x0, int32_t y0, int32_t dir, int32_t x1, int32_t y1) {
    if (!cellOnMap(x0, y0) || !cellOnMap(x1, y1) || !g_mapCorners) return 0;
    dir &= 7;
    if (dir & 1) {
        // The unsigned shift wraps direction 1 round to corner 3; directions 3, 5 and 7 give 0, 1
        // and 2. The second cell uses the opposite corner.
        const int32_t a = int32_t((uint32_t(dir - 3) >> 1) & 3);
        return matchCornerPair(x0, y0, x1, y1, a, (a + 2) & 3, 0);
    }
    const int32_t e = dir / 2;
    // For dir 0 these are corners 2 and 3 of the first cell and 0 and 1 of the second, so the
    // second cell lies on the side that dir points away from.
    const int32_t c0a = (e + 2) & 3, c0b = (e + 3) & 3, c1a = e, c1b = (e + 1) & 3;
    if (!matchCellCorners(x0, y0, c0a, c0b, 0)) return 0;
    if (!matchCellCorners(x1, y1, c1a, c1b, 0)) return 0;
    // The joint counts as made once each pair is matched; the common height is applied only if
    // none of the four corners is pinned.
    if (pinnedCellCorner(x0, y0, c0a) || pinnedCellCorner(x0, y0, c0b) || pinnedCellCorner(x1, y1, c1a) ||
        pinnedCellCorner(x1, y1, c1b))
        return 1;
    const int32_t m = (cellCornerHeight(x1, y1, c1b) + cellCornerHeight(x1, y1, c1a) +
                       cellCornerHeight(x0, y0, c0b) + cellCornerHeight(x0, y0, c0a) + 2) >>
                      2;
    setCellCorner(x0, y0, c0a, m);
    setCellCorner(x0, y0, c0b, m);
    setCellCorner(x1, y1, c1a, m);
    setCellCorner(x1, y1, c1b, m);
    return 1;
}
