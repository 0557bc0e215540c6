/*
 * Collects what the simulation changed until a view or a screen takes it. Map marks widen one
 * bounding box per kind of picture or set a flag, while record marks queue in a list without
 * duplicates; each group has its own watch switch and is dropped while that is off. A drain hands
 * over what is pending and leaves it empty. Holds and the view rotation bypass the marks and go
 * straight through the hooks.
 */
#include "world/view_marks.h"

#include <algorithm>
#include <utility>

ViewMarkHooks g_viewMarkHooks;
uint64_t g_mapMarkGeneration = 0;

namespace {
bool g_watched = false;
ViewMarks g_marks;
bool g_recordsWatched = false;
std::vector<RecordMark> g_recordMarks;
uint64_t g_recordMarkSerial = 0;

// Sorts the corners, as a swapped pair would read as empty and be lost in the merge: (5, 2)-(3, 4)
// becomes (3, 2)-(5, 4).
CellBox box(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return CellBox{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}
} // namespace

void CellBox::merge(const CellBox& other) {
    if (other.empty()) return;
    // An empty box still holds 0 and -1, so taking minimums with it would stretch a first mark at
    // 10..12 to 0..12.
    if (empty()) {
        *this = other;
        return;
    }
    // The result also covers the cells between: 2..3 and 10..11 give 2..11.
    x0 = std::min(x0, other.x0), y0 = std::min(y0, other.y0);
    x1 = std::max(x1, other.x1), y1 = std::max(y1, other.y1);
}

void markTrackCells(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (g_watched) g_marks.track.merge(box(x0, y0, x1, y1));
}

void markTrackPreviewCells(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (g_watched) g_marks.trackPreview.merge(box(x0, y0, x1, y1));
}

void markGroundCells(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (g_watched) g_marks.ground.merge(box(x0, y0, x1, y1));
}

void markRiverCells(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (g_watched) g_marks.rivers.merge(box(x0, y0, x1, y1));
}

void markCellMarkCells(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (g_watched) g_marks.cellMarks.merge(box(x0, y0, x1, y1));
}

void markCells(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (g_watched) g_marks.cells.merge(box(x0, y0, x1, y1));
}

void markMapSections(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (g_watched) g_marks.sections.merge(box(x0, y0, x1, y1));
}

void markWholeMap() {
    if (g_watched) g_marks.wholeMap = true;
}

void markOverviewMaps() {
    if (g_watched) g_marks.overviews = true;
}

void markStatusDisplays() {
    if (g_watched) g_marks.statusDisplays = true;
}

void markWholeScreen() {
    if (g_watched) g_marks.wholeScreen = true;
}

void markNewWorld() {
    if (g_watched) g_marks.newWorld = true;
}

int32_t mainViewRotation() {
    return g_viewMarkHooks.mainViewRotation ? g_viewMarkHooks.mainViewRotation() : 1;
}

void holdView() {
    if (g_viewMarkHooks.held) g_viewMarkHooks.held();
}

void releaseView() {
    if (g_viewMarkHooks.released) g_viewMarkHooks.released();
}

void watchViewMarks(bool on) {
    g_watched = on;
    if (!on) g_marks = {};
}

bool viewMarksWatched() {
    return g_watched;
}

ViewMarks drainViewMarks() {
    ViewMarks taken = g_marks;
    g_marks = {};
    return taken;
}

// Cells, sections and the flags stay pending for their own drains.
ViewMarks drainPictureMarks() {
    ViewMarks m;
    std::swap(m.track, g_marks.track);
    std::swap(m.trackPreview, g_marks.trackPreview);
    std::swap(m.ground, g_marks.ground);
    std::swap(m.rivers, g_marks.rivers);
    std::swap(m.cellMarks, g_marks.cellMarks);
    return m;
}

CellBox drainMarkedCells() {
    return std::exchange(g_marks.cells, {});
}

void markRecord(RecordKind kind, uint32_t id) {
    const RecordMark mark{kind, id};
    // Counted before the duplicate check, so a repeated mark still moves the serial.
    if (g_recordsWatched) ++g_recordMarkSerial;
    if (g_recordsWatched &&
        std::find(g_recordMarks.begin(), g_recordMarks.end(), mark) == g_recordMarks.end())
        g_recordMarks.push_back(mark);
}

void watchRecordMarks(bool on) {
    g_recordsWatched = on;
    if (!on) g_recordMarks.clear();
}

std::vector<RecordMark> drainRecordMarks() {
    return std::exchange(g_recordMarks, {});
}

uint64_t recordMarkSerial() {
    return g_recordMarkSerial;
}

// The record serial keeps its value, so it never runs backwards for a screen comparing it.
void resetViewMarks() {
    g_watched = false;
    g_marks = {};
    g_recordsWatched = false;
    g_recordMarks.clear();
    g_viewMarkHooks = {};
}
