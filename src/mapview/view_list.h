// The list of attached map views, their label fonts by zoom, the counted track label font and the
// rotations in use.
#pragma once
#include "mapview/map_view.h"

#include <cstdint>

struct ImageSet;

extern MapView* g_firstView;
// How many holders want the track label font.
extern int32_t g_trackLabelFontUsers;

// Font numbers by zoom.
int32_t labelFontForZoom(int32_t zoom);
int32_t trackLabelFontForZoom(int32_t zoom);
// The view's fonts for its zoom: the label font always, the track label font while it has users.
void chooseLabelFonts(MapView* view);

void acquireTrackLabelFont();
void releaseTrackLabelFont();

// Loads what a rotation in use needs and releases what a rotation out of use held; unless the
// keep-images option is set, a rotation falling out of use also frees its caches.
void updateRotationImageSets();
// Whether a map view shows the rotation, so its pictures are wanted.
bool rotationLoaded(int32_t rotation);
// Shared interface images held per rotation: 18, 28, 39, 50 and 54, each + rotation.
extern const int32_t kRotationSharedImages[5];

// The object family's image set of a rotation while some view shows it (or the keep-images option
// holds it); null otherwise.
ImageSet* familyImageSet(int32_t family, int32_t rotation);
// Every family, building and car set, whatever the rotations in use (the graphics are released).
void releaseRotationImageSets();
void resetViewList();
