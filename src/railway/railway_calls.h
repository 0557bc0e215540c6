// The railway's calls that the world below it makes (scenario start, load, teardown, rules and
// messages), defined across src/railway; the record operations are declared with their records. The
// world reaches them through WorldLayerHooks (world/world_layer_hooks.h), filled in
// sim/world_layer_hooks.cpp.
#pragma once
#include <cstdint>

// Built in src/railway (route_search.cpp).
// Whether track joins the two cells (the route search, railway/route_search.h).
bool findRoute(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Built in src/railway (city.cpp, territory.cpp); the train calls stay with the trains.
// Every city's box from the cells it claims, then every building joins the city claiming its place.
void refreshCityLinks();
void countCellsPerTerritory();
void updateAllCities(int32_t flag);
// Adds and initialises a territory record; its id.
uint32_t createTerritory();
// Built in src/railway (train.cpp).
void deleteTrain(uint32_t trainId);
void postRandomCityNews();
// Id of the ordinary city nearest the cell; 0 when there is none.
uint32_t nearestCity(int32_t x, int32_t y);
// Id of the city claiming the cell (within its claim radius, else the nearest open district), boxes
// ignored when any is set; 0 when none does.
uint32_t nearestCityContaining(int32_t x, int32_t y, int32_t any = 0);
// Built in src/railway (railway_records.cpp): a record taken out of its table with what it holds
// elsewhere.
void deleteStationRecord(uint32_t id);
void deleteBuilding(uint32_t id);
void deleteCity(uint32_t id);
void deleteTrainCar(uint32_t id);
void deleteCargoLoad(uint32_t id);
