// The value each direction passes to the right-of-way test on a double-track piece. Authored: the
// test does not use it, so each direction passes its own reverse.
#include "world/tables/fixed_tables.h"

constexpr uint8_t kDoubleTrackDirections[8] = {4, 5, 6, 7, 0, 1, 2, 3};
