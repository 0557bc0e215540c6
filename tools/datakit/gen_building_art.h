// The map pictures of building rows: each kind's volumes seen from the map's angle in a rotation.
#pragma once
#include "datakit/gen_images.h"
#include "world/tables/fixed_tables.h"

#include <string>

namespace kit {

// A picture and its origin: the centre of the cell the map draws the building at in that rotation
// (its forward-most body cell). onlyI/onlyJ >= 0 draws that footprint cell's part alone, at the
// same origin, as the map stacks a large station's pieces. level is the image level drawn for: 2
// zoom 5 (cells 32 pixels wide), 3 zoom 4, 4 zoom 3; the scene is drawn at that scale with its
// patterns simplified, not reduced from the zoom-5 picture.
struct BuildingPicture {
    Canvas canvas;
    int ox, oy;
};
BuildingPicture buildingPicture(const BuildingType& type, int rotation, int onlyI = -1, int onlyJ = -1,
                                int level = 2);

// A piece of the station screen's scene, w x h, seen from the front: a station building ("STAT1" to
// "STAT3", its roof in the art style's colour), an improvement, track, road or trees.
Canvas stationScenePicture(const std::string& name, int w, int h, int style);
// A purchase preview, w x h: the piece enlarged on a patch of ground under the sky.
Canvas improvementPreview(const Canvas& piece, int w, int h);

} // namespace kit
