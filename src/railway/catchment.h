// Station catchment: the links between stations and the buildings within their radius.
#pragma once
#include <cstdint>

struct Building;

// Radius in cells by station size 0 to 2.
int32_t catchmentRadius(int32_t size);

// Whether building b lies in the catchment of the station building s, and how far (cells). With s
// belonging to a station the centre is the station's cell and the radius its size's; a station
// building without a station yet (a preview) centres on its entrance with its row's size.
bool catchmentDistance(const Building* b, const Building* s, int32_t* outDistance);
// The same against an explicit centre and radius (the map tools' placement cursor).
bool catchmentDistanceFrom(const Building* b, int32_t cx, int32_t cy, int32_t radius, int32_t* outDistance);

struct StationLink;
// The link of that id when it is live; null otherwise.
StationLink* liveStationLink(uint32_t id);
