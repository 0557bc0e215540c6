// Where a computer opponent puts a station in a city: near the centre, on free ground, with room for
// the line to leave it.
#pragma once
#include <cstdint>

struct City;

// Searches the cells around the city's centre for a station of the sizes from largest down to
// smallest whose line leaves in direction d. Found: the best site's entrance cell, its orientation and
// the size it was found for.
bool findStationSite(const City* city, uint32_t companyId, int32_t d, int32_t smallestSize, int32_t largestSize,
                     int32_t* outX, int32_t* outY, int32_t* outOrientation, int32_t* outSize);
