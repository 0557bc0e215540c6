// Least behaviour of the map view's track-price calls the railway makes: nothing is drawn and track
// costs nothing. Replaced by src/mapview.
#include "core/services/mapview.h"

#include "core/map_grid.h"

#include <algorithm>

