// Where a computer opponent puts a station in a city: near the centre, on free ground, with room for
// the line to leave it.
#pragma once
#include <cstdint>

struct City;
