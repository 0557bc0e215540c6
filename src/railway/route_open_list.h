// The route search's open list: cell-and-direction entries taken lowest cost first and, among equal
// costs, newest first. That is the order of the engine's BucketQueue, on which route ties (and so
// every machine's train paths) depend; this list keeps it without the queue's 65535-slot cap.
//
// Costs only grow during a search (each entry costs at least the one it was expanded from), so the
// live costs always span a small window above the last cost taken: one stack of entries per cost in
// a ring of windows, grown when a cost lands beyond it. Any cost order stays correct; a cost below
// the last taken one only costs a regrouping.
#pragma once
#include <cstdint>
#include <vector>

struct RouteOpenEntry {
    int64_t cost;
    uint32_t next; // the next older entry of the same cost; 0 = none
    uint16_t x, y;
    uint8_t backDir;
    uint8_t bridgeKind;
    uint8_t waterKind;
};

class RouteOpenList {
  public:
    void clear();
    void push(const RouteOpenEntry& entry);
    // The lowest-cost, newest entry, removed; false when the list is empty.
    bool pop(RouteOpenEntry* out);
    uint32_t size() const { return count_; }

  private:
    void regroup(int64_t lowest, int64_t highest);

    std::vector<RouteOpenEntry> entries_{RouteOpenEntry{}}; // entry 0 is the "none" link
    uint32_t free_ = 0;                                     // chain of reusable entries
    std::vector<uint32_t> stacks_;                          // newest entry of each cost in the window
    int64_t base_ = 0;                                      // the last cost taken
    uint32_t count_ = 0;
};
