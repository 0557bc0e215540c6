/*
 * Stores a path as a ring over five parallel arrays, where one slot number addresses the same cell
 * in each. Allocation must come before appending or stepping back, because both divide by
 * capacity, which is 0 in a fresh or freed ring.
 */
#include "world/route_path.h"

#include <algorithm>

void RoutePath::allocate(RoutePath* path, int32_t capacity) {
    const size_t n = size_t(std::max(capacity, 1));
    path->x.assign(n, 0);
    path->y.assign(n, 0);
    path->backDir.assign(n, 0);
    path->forwardDir.assign(n, 0);
    path->flags.assign(n, 0);
    path->capacity = int32_t(n);
    path->head = -1;
    path->count = 0;
    path->allocated = 1;
}

bool RoutePath::isSound(const RoutePath* path) {
    if (!path->allocated) return true;
    const size_t n = size_t(path->capacity);
    if (path->capacity <= 0 || path->x.size() != n || path->y.size() != n || path->backDir.size() != n ||
        path->forwardDir.size() != n || path->flags.size() != n)
        return false;
    // A count of 0 with head still on a slot passes; a count above 0 needs a head.
    return path->head >= -1 && path->head < path->capacity && path->count >= 0 &&
           path->count <= path->capacity && (path->head >= 0 || path->count == 0);
}

int32_t RoutePath::freeSlots(const RoutePath* path) {
    return path->allocated ? path->capacity - path->count : 0;
}

int32_t RoutePath::append(RoutePath* path, uint16_t x, uint16_t y, uint8_t back, uint8_t forward,
                          uint16_t flags) {
    // From head -1 the first write lands in slot 0; with 32 slots, head 31 wraps to 0.
    const int32_t slot = (path->head + 1) % path->capacity;
    path->x[slot] = x;
    path->y[slot] = y;
    path->backDir[slot] = back;
    path->forwardDir[slot] = forward;
    path->flags[slot] = flags;
    path->head = slot;
    // On a full ring the oldest slot has just been overwritten, so the count stays at capacity.
    path->count = std::min(path->count + 1, path->capacity);
    return slot;
}

int32_t RoutePath::previousSlot(const RoutePath* path, int32_t slot) {
    // Adding capacity keeps the remainder from going negative: slot 0 of 32 gives 31.
    return (slot + path->capacity - 1) % path->capacity;
}

void freeRouteResult(RoutePath* path) {
    if (!path) return;
    path->x = {};
    path->y = {};
    path->backDir = {};
    path->forwardDir = {};
    path->flags = {};
    path->capacity = 0;
    path->head = -1;
    path->count = 0;
    path->allocated = 0;
}
