// A hash of the whole synchronised world: two machines that computed the same world agree on it.
#pragma once
#include <cstdint>

uint64_t computeWorldHash();
