// A debugging allocation tracker: blocks allocated through it are remembered with the source file and
// line, so that the blocks still held at shut-down can be reported as leaks in the log.
#pragma once
#include <cstddef>
#include <cstdint>

void* trackedAlloc(size_t size, const char* file, int32_t line);
// A block the tracker never handed out is logged and freed all the same.
void trackedFree(void* block, const char* file, int32_t line);
// Logs every block still held (newest table slot first) and the total, when there is one.
void reportMemoryLeaks();

int32_t trackedBlockCount();
uint32_t trackedBytes();
int32_t trackerCapacity();

// Frees every tracked block and the tables (tests).
void resetAllocTracker();
