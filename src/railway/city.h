// Cities: named centres that own a list of buildings, claim the cells nearest them and name the
// stations built near them.
#pragma once
#include <cstdint>
#include <string>

#include "railway/railway_records.h"
#include "world/records/railway.h"

// Creates and initialises a city on the cell; 0 when a city already stands there (or the table is full).
uint32_t createCityAt(int32_t x, int32_t y);
City* cityAtCell(int32_t x, int32_t y);
void deleteCityAtCell(int32_t x, int32_t y);
// Every city's box and area from the cells it claims.
void refreshCityBoxes();
// Every building leaves its city and joins the one that now claims its place.
void rejoinAllBuildings();
// Squared claim radius and station-name radius of a city size (0 to 4; others read as 0).
int32_t cityClaimRadiusSquared(int32_t size);
int32_t cityStationNameRadius(int32_t size);
// A decaying delivery count after one more year: 0.8 of it, rounded.
int32_t decayCityCount(int32_t value);
// The straight direction (0 north, 2 east, 4 south, 6 west) from one city toward another, along the
// larger of the two distances; a line between them leaves the first city that way.
int32_t cityDirectionToward(const City* from, const City* to);
