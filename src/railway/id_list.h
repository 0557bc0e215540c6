// Lists of record ids linked through a field of each record (0 ends a list), as loads, links and
// ground cells are kept. The fields sit in packed records, so they are read and written by value
// through the callers' accessors, never through pointers.
#pragma once
#include <cstdint>

// Unlinks the first id for which match holds: its predecessor's next (or the head) takes its next.
// next(id) gives 0 for an id that is no live record, which ends the walk. The unlinked id, 0 when none.
template <typename Next, typename SetNext, typename SetHead, typename Match>
uint32_t unlinkFirstId(uint32_t head, Next next, SetNext setNext, SetHead setHead, Match match) {
    uint32_t prev = 0;
    for (uint32_t id = head, steps = 0; id != 0 && steps < 65536; ++steps) {
        if (match(id)) {
            if (prev)
                setNext(prev, next(id));
            else
                setHead(next(id));
            return id;
        }
        prev = id;
        id = next(id);
    }
    return 0;
}
