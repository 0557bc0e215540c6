// The steps the world's record tables ask of the railway and the economy that keep their records: the
// world reaches them through WorldLayerHooks (world/world_layer_hooks.h), which the simulation fills
// with these at compile time.
#pragma once
#include <cstdint>

// Every company, player, train, building and city starts afresh at a date just set, in that order.
void startRecordsAtNewDate();
// A station's catchment cleared and built afresh.
void rebuildStationCatchment(uint32_t stationId);
