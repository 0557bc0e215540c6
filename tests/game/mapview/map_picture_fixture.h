// Map sections drawn by the renderer on the kit's terrain: the options of a fast machine's first start
// (the highest detail preset) and the tile rasteriser started.
#pragma once
#include "engine/font.h"
#include "engine/image_set.h"
#include "engine/options.h"
#include "engine/pixel_format.h"
#include "engine/tile_raster.h"
#include "mapview/terrain_graphics.h"
#include "mapview_fixture.h"
#include "support/kit_folder.h"

class MapPictureTest : public MapViewTest {
  protected:
    void SetUp() override {
        MapViewTest::SetUp();
        g_cpuPassTimer = [] { return 1u; };
        applyMachineDefaults();
        startTileRasteriser();
    }
    void TearDown() override {
        releaseMapViewImages();
        stopTileRasteriser();
        g_screenMode = -1;
        resetPixelFormatState();
        freeOptionsRecord();
        resetOptionsState();
        MapViewTest::TearDown();
    }
    void loadKitTerrain() {
        ASSERT_TRUE(writeKitFolder(root.path));
        openPackArchives();
        installImageResourceLoaders();
        installFontResourceLoader();
        g_screenMode = 1;
        g_pixelFormat = 0;
        loadTerrainGraphics();
    }
};
