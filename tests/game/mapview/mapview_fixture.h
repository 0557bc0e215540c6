// A world and a window of map sections on the started toolkit, with the map view's hooks installed.
#pragma once
#include "app/state_registry.h"
#include "datakit/kit.h"
#include "datakit/pack_writer.h"
#include "engine/image_set.h"
#include "engine/pack_archive.h"
#include "mapview/dirty_regions.h"
#include "mapview/map_camera.h"
#include "mapview/view_list.h"
#include "screens/screen_switch.h"
#include "sim/world_reset.h"
#include "ui/map_section.h"
#include "ui/ui_fixture.h"
#include "world/map_grid.h"
#include "world/world_create.h"
#include "world/world_layer_hooks.h"

class MapViewTest : public UiTest {
  protected:
    Window win;
    static constexpr uint16_t kMainId = 253;

    void SetUp() override {
        UiTest::SetUp();
        placeFamilyPack();
        startUpHooks_ = g_worldLayerHooks;
        installNewWorldScreen(); // a new world shows the main map, as in the program
        resetWorldState();
        resetScreensAndViewState();
        resetMapSectionHooks();
        installMapViewHooks();
        g_mainViewId = kMainId;
        place(win, 0, 0, 1024, 768);
    }
    void TearDown() override {
        closeWindow(&win); // the sections detach their views
        resetViewList();
        removeMapViewHooks(); // as the program takes them down when it ends
        resetMapSectionHooks();
        resetWorldState();
        g_worldLayerHooks = startUpHooks_;
        resetScreensAndViewState();
        UiTest::TearDown();
    }
    WorldLayerHooks startUpHooks_;
    // The kit's object families (and the palette sets they name), which attached views load.
    static void placeFamilyPack() {
        static const std::vector<uint8_t> pack = [] {
            kit::Output out;
            for (const kit::NamedGenerator& g : kit::generators())
                if (std::string(g.name) == "object families" || std::string(g.name) == "palette sets")
                    g.generator(out);
            return kit::buildPack(out.packs().at(kit::kMainPack));
        }();
        ASSERT_TRUE(plat::writeFile("data\\families.pk2", pack.data(), pack.size()));
        openPackFile("data\\families.pk2");
        installImageResourceLoaders();
    }
    // A map section of that size, attached as the section does at its first paint.
    MapSectionControl* addMap(uint16_t id, int16_t w, int16_t h) {
        ControlRecord r{};
        r.id = id;
        r.width = w;
        r.height = h;
        auto* c = new MapSectionControl(&r);
        c->view.width = w;
        c->view.height = h;
        win.addControl(c);
        registerMapView(&c->view);
        return c;
    }
    static void setHeight(int32_t cx, int32_t cy, int16_t h) { cornerAt(cx, cy)->height = h; }
    // Every pending box flushed, the view's rotation rebuilt and its cells classified.
    static void bringUpToDate(MapView* view) {
        flushDirtyRegion();
        rebuildRotationCache(view->rotation);
        classifyViewCells(view);
    }
};
