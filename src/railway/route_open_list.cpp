/*
 * Keeps route entries in one growing array and links them by index into a stack per cost, so the
 * cheapest is found by a short scan upward from the last cost taken. push moves or widens the cost
 * window through regroup before it links an entry; pop puts the freed entry on a chain that later
 * pushes use first.
 */
#include "railway/route_open_list.h"

#include <algorithm>

namespace {
constexpr uint32_t kFirstWindow = 32; // RUN steps cost at most 27

// The window is a power of two, so the mask wraps: cost 37 in a window of 32 lies in slot 5.
size_t slotOf(int64_t cost, size_t window) {
    return size_t(uint64_t(cost) & (window - 1));
}
} // namespace

void RouteOpenList::clear() {
    entries_.resize(1);
    free_ = 0;
    stacks_.assign(kFirstWindow, 0);
    base_ = 0;
    count_ = 0;
}

void RouteOpenList::regroup(int64_t lowest, int64_t highest) {
    for (uint32_t head : stacks_) {
        if (!head) continue;
        lowest = std::min(lowest, entries_[head].cost);
        highest = std::max(highest, entries_[head].cost);
    }
    size_t window = std::max<size_t>(stacks_.size(), kFirstWindow);
    while (uint64_t(highest - lowest) >= window)
        window *= 2;
    std::vector<uint32_t> regrouped(window, 0);
    // Whole stacks move by their head, which keeps the newest-first order within a cost.
    for (uint32_t head : stacks_)
        if (head) regrouped[slotOf(entries_[head].cost, window)] = head;
    stacks_.swap(regrouped);
    base_ = lowest;
}

void RouteOpenList::push(const RouteOpenEntry& entry) {
    if (stacks_.empty()) clear();
    if (count_ == 0) base_ = entry.cost;
    if (entry.cost < base_ || uint64_t(entry.cost - base_) >= stacks_.size())
        regroup(std::min(base_, entry.cost), entry.cost);
    uint32_t index = free_;
    if (index) {
        free_ = entries_[index].next;
        entries_[index] = entry;
    } else {
        index = uint32_t(entries_.size());
        entries_.push_back(entry);
    }
    uint32_t& stack = stacks_[slotOf(entry.cost, stacks_.size())];
    entries_[index].next = stack;
    stack = index;
    ++count_;
}

bool RouteOpenList::pop(RouteOpenEntry* out) {
    if (count_ == 0) return false;
    // Every live cost lies in [base_, base_ + window), one cost per slot.
    int64_t cost = base_;
    // Ends within one window, because count_ is above 0 here.
    while (!stacks_[slotOf(cost, stacks_.size())])
        ++cost;
    uint32_t& stack = stacks_[slotOf(cost, stacks_.size())];
    const uint32_t index = stack;
    *out = entries_[index];
    stack = entries_[index].next;
    entries_[index].next = free_;
    free_ = index;
    base_ = cost;
    --count_;
    return true;
}
