/*
 * Finds where a followed train or station is drawn and scrolls a view to it. followedUnit picks
 * the train's unit, followedObjectPoint projects it once the rotation's caches are current, and
 * centreViewOnObject scales that point to the zoom. A missing object ends the chain before the
 * view is moved.
 */
#include "mapview/follow_point.h"

#include "mapview/map_camera.h"
#include "mapview/map_view.h"
#include "mapview/mark_drain.h"
#include "mapview/sprites.h"
#include "railway/railway_records.h"
#include "world/world.h"

namespace {

// Counted among the units on the map: a train leaving its first station has cars still to place.
const TrainUnit* followedUnit(uint32_t trainId) {
    if (!isLiveRecord(g_trainTable, trainId)) return nullptr;
    const uint32_t first = getTrain(trainId)->firstUnit;
    // Each walk is bounded by the table, so a broken chain of units ends.
    const auto walk = [first](auto&& visit) {
        int32_t steps = int32_t(g_trainUnitTable->capacity);
        for (uint32_t id = first; isLiveRecord(g_trainUnitTable, id) && steps-- > 0;
             id = getTrainCar(id)->behind)
            if (getTrainCar(id)->onMap && visit(getTrainCar(id))) return getTrainCar(id);
        return static_cast<TrainUnit*>(nullptr);
    };
    int32_t placed = 0;
    // The visitor returns false each time, so this walk only counts the units on the map.
    walk([&](const TrainUnit*) { return ++placed, false; });
    // With 4 placed units k is 0, the first one; with 7 it is 3, so the second walk passes three
    // and returns the fourth. With none placed it returns null.
    int32_t k = placed > kLongTrainUnits ? placed / 2 : 0;
    return walk([&](const TrainUnit*) { return k-- == 0; });
}

} // namespace

bool followedObjectPoint(int32_t mode, uint32_t id, int32_t rotation, int32_t shift, int32_t* X, int32_t* Y) {
    if (mode == kFollowTrain) {
        const TrainUnit* u = followedUnit(id);
        if (!u) return false;
        bringRotationCachesUpToDate(rotation);
        carPicturePoint(u, u->x, u->y, rotation, shift, X, Y);
        return true;
    }
    if (mode == kFollowStation && isLiveRecord(g_stationTable, id)) {
        const Station* s = getStation(id);
        bringRotationCachesUpToDate(rotation);
        cellPointOnMap(rotation, int32_t(s->x), int32_t(s->y), 32, 32, X, Y);
        return true;
    }
    return false;
}

bool centreViewOnObject(MapView* view, int32_t mode, uint32_t id) {
    if (!view) return false;
    // Zoom 7 is full scale. At zoom 5 the shift is 2, so X = 4000 becomes 1000, and a view 640
    // wide scrolls to 680.
    const int32_t shift = 7 - view->zoom;
    int32_t X = 0, Y = 0;
    if (!followedObjectPoint(mode, id, view->rotation & 3, shift, &X, &Y)) return false;
    view->scrollTo((X >> shift) - view->width / 2, (Y >> shift) - view->height / 2);
    return true;
}
