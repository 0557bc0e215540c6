// The route searches' baselines: plain breadth-first walks with no costs and no directions kept, over
// the world in memory. TrackWalk follows the track pieces' directions from cell to cell; BoxWalk steps
// to any cell of a box that holds no building.
#pragma once
#include "world/map_grid.h"
#include "world/world_tables.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace benchwalk {
// Both walks flood outwards from a start cell, taking cells from the front of a queue and adding
// unseen neighbours at the back. They return true when the goal is taken out and false when the
// queue runs dry. Marks and queue are members, so repeated runs can reuse their storage, but each
// run clears them first.
constexpr int8_t kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
// Paired with kDx, direction 0 is (0, -1), 2 is (1, 0) and the opposite of d is (d + 4) & 7. The
// order must match the bits of TrackPiece::directions.
constexpr int8_t kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
} // namespace benchwalk

struct TrackWalk {
    std::vector<uint8_t> seen;
    std::deque<uint32_t> queue;
    bool run(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        const int32_t side = g_mapWidth;
        seen.assign(size_t(side) * size_t(g_mapHeight), 0);
        queue.clear();
        queue.push_back(uint32_t(y0 * side + x0));
        seen[queue.back()] = 1;
        while (!queue.empty()) {
            const uint32_t at = queue.front();
            queue.pop_front();
            const int32_t x = int32_t(at % uint32_t(side)), y = int32_t(at / uint32_t(side));
            // Tested before the track piece, so a goal without track still counts if a piece
            // points at it.
            if (x == x1 && y == y1) return true;
            const MapCell* cell = cellAt(x, y);
            const TrackPiece* piece = cell->trackPiece ? getTrackPiece(cell->trackPiece) : nullptr;
            if (!piece) continue;
            for (int32_t d = 0; d < 8; ++d) {
                if (!(piece->directions & (1u << d))) continue;
                const int32_t nx = x + benchwalk::kDx[d], ny = y + benchwalk::kDy[d];
                // Must precede the numbering: with side 384, (-1, 8) would become 3071, which is
                // cell (383, 7).
                if (!cellAt(nx, ny)) continue;
                const uint32_t next = uint32_t(ny * side + nx);
                if (!seen[next]) {
                    // Marked when queued, not when taken out, so a cell enters the queue only
                    // once.
                    seen[next] = 1;
                    queue.push_back(next);
                }
            }
        }
        return false;
    }
};

// The bounds are inclusive and must be set before run. The start must lie inside them, as its
// index is not checked; a goal outside, such as (-1, -1), makes the walk cover everything
// reachable.
struct BoxWalk {
    int32_t x0, y0, x1, y1;
    std::vector<uint8_t> seen;
    std::deque<uint32_t> queue;
    bool run(int32_t sx, int32_t sy, int32_t gx, int32_t gy) {
        const int32_t w = x1 - x0 + 1;
        seen.assign(size_t(w) * size_t(y1 - y0 + 1), 0);
        queue.clear();
        // Numbered within the box: for x 14 to 33 and y from 24, w is 20 and (20, 30) becomes 6 *
        // 20 + 6 = 126.
        queue.push_back(uint32_t((sy - y0) * w + (sx - x0)));
        seen[queue.back()] = 1;
        while (!queue.empty()) {
            const uint32_t at = queue.front();
            queue.pop_front();
            const int32_t x = x0 + int32_t(at % uint32_t(w)), y = y0 + int32_t(at / uint32_t(w));
            if (x == gx && y == gy) return true;
            for (int32_t d = 0; d < 8; ++d) {
                const int32_t nx = x + benchwalk::kDx[d], ny = y + benchwalk::kDy[d];
                if (nx < x0 || nx > x1 || ny < y0 || ny > y1) continue;
                const MapCell* next = cellAt(nx, ny);
                // Only neighbours are tested, so a start holding a building is still walked from,
                // while such a goal is never reached from another cell.
                if (!next || (next->content & 0x10)) continue;
                const uint32_t id = uint32_t((ny - y0) * w + (nx - x0));
                if (!seen[id]) {
                    seen[id] = 1;
                    queue.push_back(id);
                }
            }
        }
        return false;
    }
};
