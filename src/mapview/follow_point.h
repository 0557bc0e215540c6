// Where a view shows a followed train or station: the point the renderer draws it at, so that a view
// centred on it has the object at its middle on hills and raised track alike.
#pragma once
#include <cstdint>

struct MapView;

// A train of more units than this is followed by its middle unit: from its engine at the middle of
// the info panel's small map (218 pixels wide at zoom 7, a unit about 25 long) it would reach past the
// edge.
constexpr int32_t kLongTrainUnits = 4;

// The full-scale point at which a view in the rotation and zoom shift shows the object of a follow mode
// (kFollowTrain: a train's engine, or the middle unit of a long train, where its picture stands;
// kFollowStation: the station's cell centre on the ground as drawn). False when the object is gone or
// off the map.
bool followedObjectPoint(int32_t mode, uint32_t id, int32_t rotation, int32_t shift, int32_t* X, int32_t* Y);
// Scrolls the view so that the object stands at its middle; false (the view unmoved) when it cannot
// be shown.
bool centreViewOnObject(MapView* view, int32_t mode, uint32_t id);
