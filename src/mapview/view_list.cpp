/*
 * Keeps the attached map views in a linked list and holds the fonts and per-rotation images they
 * need. Attaching and detaching change the list first and then call updateRotationImageSets, which
 * scans it to find the rotations in use. The track label font is counted separately, and views
 * carry it only while the count is above zero.
 */
#include "mapview/view_list.h"

#include "engine/options.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "mapview/dirty_regions.h"
#include "mapview/map_camera.h"
#include "mapview/map_renderer.h"
#include "mapview/record_pictures.h"
#include "mapview/shared_images.h"
#include "world/map_grid.h"
#include "world/terrain_tables.h"

#include <algorithm>
#include <string>

MapView* g_firstView = nullptr;
int32_t g_trackLabelFontUsers = 0;
const int32_t kRotationSharedImages[5] = {28, 18, 39, 50, 54};

namespace {

// Separate from the family sets, which may outlast this flag when the keep-images option is on.
bool g_rotationLoaded[4] = {};
ImageSet* g_familySets[kObjectFamilies][4] = {};

// Skips sets already held, so kept ones are not loaded twice. File numbers start at 1: rotation 0
// reads the name followed by 1.imb.
void loadFamilySets(int32_t r) {
    for (int32_t f = 0; f < kObjectFamilies; ++f)
        if (kObjectFamilyNames[f] && !g_familySets[f][r])
            g_familySets[f][r] =
                loadImageSet(std::string(kObjectFamilyNames[f]) + std::to_string(r + 1) + ".imb");
}
void releaseFamilySets(int32_t r) {
    for (int32_t f = 0; f < kObjectFamilies; ++f)
        if (g_familySets[f][r]) {
            releaseResource(g_familySets[f][r]);
            g_familySets[f][r] = nullptr;
        }
}

void releaseFont(Font*& font) {
    if (font) releaseResource(font);
    font = nullptr;
}

// Options word 28 keeps a rotation's images and caches after its last view leaves it.
bool keepRotationImages() {
    return g_options && g_options->option112 != 0;
}

} // namespace

// Zoom 4 and below use font 1, then 5, 6 and 7 use fonts 2, 3 and 4.
int32_t labelFontForZoom(int32_t zoom) {
    return zoom <= 4 ? 1 : std::min(zoom, 7) - 3;
}

int32_t trackLabelFontForZoom(int32_t zoom) {
    return zoom <= 5 ? 1 : std::min(zoom, 7) - 4;
}

void chooseLabelFonts(MapView* view) {
    releaseFont(view->labelFont);
    view->labelFont = loadFont(labelFontForZoom(view->zoom));
    releaseFont(view->trackLabelFont);
    if (g_trackLabelFontUsers > 0) view->trackLabelFont = loadFont(trackLabelFontForZoom(view->zoom));
}

void acquireTrackLabelFont() {
    // Only the first holder loads fonts; a view attached later gets its own through
    // chooseLabelFonts.
    if (++g_trackLabelFontUsers != 1) return;
    for (MapView* view = g_firstView; view; view = view->nextView) {
        releaseFont(view->trackLabelFont);
        view->trackLabelFont = loadFont(trackLabelFontForZoom(view->zoom));
    }
}

void releaseTrackLabelFont() {
    // An extra release is ignored, so the count cannot go negative.
    if (g_trackLabelFontUsers <= 0) return;
    if (--g_trackLabelFontUsers != 0) return;
    for (MapView* view = g_firstView; view; view = view->nextView)
        releaseFont(view->trackLabelFont);
}

bool rotationLoaded(int32_t rotation) {
    return g_rotationLoaded[rotation & 3];
}

void updateRotationImageSets() {
    for (int32_t r = 0; r < 4; ++r) {
        bool inUse = false;
        for (const MapView* view = g_firstView; view && !inUse; view = view->nextView)
            inUse = view->rotation == r;
        if (inUse) {
            if (g_rotationLoaded[r]) continue;
            g_rotationLoaded[r] = true;
            for (int32_t image : kRotationSharedImages)
                acquireSharedImage(image + r);
            loadFamilySets(r);
            continue;
        }
        // Shared images go as soon as the last view leaves the rotation, even with the keep-images
        // option on.
        if (g_rotationLoaded[r]) {
            g_rotationLoaded[r] = false;
            for (int32_t image : kRotationSharedImages)
                releaseSharedImage(image + r);
        }
        // Reached for every unused rotation, not just one left now, so switching the option off
        // takes effect at the next call.
        if (keepRotationImages()) continue;
        releaseFamilySets(r);
        releaseRecordPictures(r);
        if (!rotationVertices(r)) continue;
        freeRotationCaches(r);
        addLayerDirtyRect(0, 0, g_mapWidth - 1, g_mapHeight - 1, r);
    }
}

void MapView::attach() {
    if (attached) return;
    // Sections attach while their window's layout is being read from the pack.
    pushPackPosition();
    attached = 1;
    prevView = nextView = nullptr;
    releaseFont(labelFont);
    reclassify = 0;
    delete[] cellFlags;
    // One zeroed byte per cell at the current map size, so the map's dimensions must be set before
    // a view attaches.
    cellFlags = new uint8_t[size_t(std::max(g_mapWidth, 0)) * size_t(std::max(g_mapHeight, 0))]();
    addDirtyRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
    redrawSectionsOf(this);
    // Walks to the final null link and appends there; with an empty list that link is g_firstView
    // itself.
    MapView** link = &g_firstView;
    while (*link) {
        prevView = *link;
        link = &(*link)->nextView;
    }
    *link = this;
    // Must follow the linking, or this view's rotation would not count as in use.
    updateRotationImageSets();
    chooseLabelFonts(this);
    popPackPosition();
}

void MapView::detach() {
    if (!attached) return;
    attached = 0;
    if (prevView)
        prevView->nextView = nextView;
    else
        g_firstView = nextView;
    if (nextView) nextView->prevView = prevView;
    prevView = nextView = nullptr;
    delete[] cellFlags;
    cellFlags = nullptr;
    releaseFont(labelFont);
    releaseFont(trackLabelFont);
    forgetKeptGround();
    // Runs after the unlinking, so a rotation only this view showed now counts as unused.
    updateRotationImageSets();
}

ImageSet* familyImageSet(int32_t family, int32_t rotation) {
    return family >= 0 && family < kObjectFamilies ? g_familySets[family][rotation & 3] : nullptr;
}

// Leaves the loaded flags alone; updateRotationImageSets reloads a rotation only once its flag is
// cleared, as resetViewList does.
void releaseRotationImageSets() {
    for (int32_t r = 0; r < 4; ++r)
        releaseFamilySets(r);
    releaseAllRecordPictures();
}

void resetViewList() {
    // Each detach moves g_firstView on, which ends the loop.
    while (g_firstView)
        g_firstView->detach();
    releaseRotationImageSets();
    g_trackLabelFontUsers = 0;
    for (bool& loaded : g_rotationLoaded)
        loaded = false;
}
