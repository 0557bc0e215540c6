#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "map_picture_fixture.h"
#include "mapview/map_renderer.h"
#include "mapview/map_view.h"
#include "mapview/record_pictures.h"
#include "mapview/sprites.h"
#include "platform/files.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/railway_records.h"
#include "sim/new_world.h"
#include "support/image_builder.h"
#include "support/pack_image.h"
#include "world/map_grid.h"
#include "world/rolling_stock.h"

#include <cstring>
#include <map>
#include <optional>
#include <string>

namespace {
// The real image set loader, watched: which sets the cache holds, by name hash.
ResourceLoader g_realSets;
std::map<void*, uint32_t> g_liveSets;
void* constructSet(uint32_t hash) {
    void* set = g_realSets.construct(hash);
    if (set) g_liveSets[set] = hash;
    return set;
}
void destroySet(void* set) {
    g_liveSets.erase(set);
    g_realSets.destroy(set);
}
bool held(const std::string& name) {
    for (const auto& [set, hash] : g_liveSets)
        if (hash == packNameHashA(name) || hash == packNameHashB(name)) return true;
    return false;
}
} // namespace

class RecordPicturesTest : public MapPictureTest {
  protected:
    static constexpr int32_t kCarType = 20;
    void SetUp() override {
        MapPictureTest::SetUp();
        loadKitTerrain();
        g_realSets = g_resourceLoaders[kResourceImageSet];
        g_resourceLoaders[kResourceImageSet] = {constructSet, destroySet, g_realSets.refresh};
    }
    void TearDown() override {
        MapPictureTest::TearDown();
        g_resourceLoaders[kResourceImageSet] = g_realSets;
        g_liveSets.clear();
    }
    static int32_t mineRow() {
        for (int32_t row = 0; row < kBuildingTypeRows; ++row)
            if (std::strcmp(kBuildingTypes[size_t(row)].code, "cmine") == 0) return row;
        return -1;
    }
    static std::string carSetName(int32_t rotation) {
        return "cr" + std::to_string(rotation + 1) + g_carTypes[kCarType].code + ".imb";
    }
    // A main map section at zoom 5 turned that way, the map's middle at its middle.
    MapSectionControl* addTurnedMap(int32_t rotation) {
        MapSectionControl* map = addMap(kMainId, 512, 320);
        MapView* view = mapViewOf(map);
        view->setRotation(rotation);
        view->setZoom(5);
        int32_t X, Y;
        cellPointToWorldPixel(view, g_mapWidth / 2, g_mapHeight / 2, 0, 0, &X, &Y);
        view->scrollTo((X >> 2) - 256, (Y >> 2) - 160);
        return map;
    }
    // A unit of the car type standing on the cell.
    static uint32_t placeUnit(int32_t x, int32_t y) {
        Train t{};
        const uint32_t id = TrainUnit::init(g_trainTable->add(&t), kCarType, -1, 0);
        TrainUnit* u = getTrainCar(id);
        u->x = uint16_t(x), u->y = uint16_t(y), u->onMap = 1;
        insertCellObject(cellAt(x, y), kCellObjectTrainUnit, id);
        return id;
    }
    // The picture set the frame queues for the object of that class on the cell; null when none.
    static const ImageSet* queuedSet(int32_t x, int32_t y, uint8_t objectClass, uint32_t id) {
        const int32_t before = queuedSpriteCount();
        queueCellObjects(x, y);
        for (int32_t i = before; i < queuedSpriteCount(); ++i)
            if (queuedSprites()[i].objectClass == objectClass && queuedSprites()[i].id == id)
                return queuedSprites()[i].imageSet;
        return nullptr;
    }
};

// A building and a car made while the view shows rotation 0 are drawn with that rotation's sets: the
// building's named by the keep-images option ("bn" sets first unless pictures are kept). Turning the
// view away gives them back unless the option keeps them; a new world and the view list's reset give
// back whatever is held.
TEST_F(RecordPicturesTest, ObjectsMadeUnderAViewAreDrawnWithItsRotationsSetsUntilTheyGoOutOfUse) {
    const int32_t mine = mineRow();
    ASSERT_GE(mine, 0);
    const std::string unkept = "bn1cmine.imb", kept = "bl1cmine.imb";
    const std::vector<uint8_t> set =
        encodeImageSet({singleFrameImage({plainPiece(4, 4, std::vector<uint8_t>(16, 7))}),
                        singleFrameImage({plainPiece(4, 4, std::vector<uint8_t>(16, 9))})});
    const std::string pack = pk2Image({{unkept, std::string(set.begin(), set.end())}});
    ASSERT_TRUE(plat::writeFile("data\\unkept.pk2", pack.data(), pack.size()));
    openPackFile("data\\unkept.pk2");
    for (uint32_t keep : {0u, 1u}) {
        SCOPED_TRACE(keep);
        g_options->option112 = keep;
        createNewWorld(40, 30);
        MapSectionControl* map = addTurnedMap(0);
        const uint32_t b = createBuilding(20, 15, mine, 0, -1, 0, 0);
        ASSERT_NE(b, 0u);
        const uint32_t unit = placeUnit(8, 6);
        int32_t x0 = 0, y0 = 0, x1 = 9999, y1 = 9999;
        ASSERT_TRUE(openMapFrame(mapViewOf(map), &g_backBuffer, 0, 0, &x0, &y0, &x1, &y1));
        const Building* building = getBuilding(b);
        const ImageSet* buildingSet =
            queuedSet(building->viewCornerX[0], building->viewCornerY[0], kSpriteBuilding, b);
        const ImageSet* carSet = queuedSet(8, 6, kSpriteCar, unit);
        closeMapFrame();
        ASSERT_NE(buildingSet, nullptr);
        ASSERT_NE(carSet, nullptr);
        EXPECT_EQ(resourceHash(buildingSet), packNameHashA(keep ? kept : unkept));
        EXPECT_EQ(resourceHash(carSet), packNameHashA(carSetName(0)));

        mapViewOf(map)->setRotation(1);
        EXPECT_EQ(held(keep ? kept : unkept), keep != 0);
        EXPECT_EQ(held(carSetName(0)), keep != 0);
        EXPECT_EQ(buildingImageSet(building, 0) != nullptr, keep != 0)
            << "a rotation no view shows loads nothing";
        ASSERT_NE(buildingImageSet(building, 1), nullptr);
        ASSERT_NE(carImageSet(kCarType, 1), nullptr);

        createNewWorld(40, 30);
        for (const std::string& name :
             {kept, unkept, std::string("bl2cmine.imb"), carSetName(0), carSetName(1)})
            EXPECT_FALSE(held(name)) << name << " after a new world";
        ASSERT_NE(carImageSet(kCarType, 1), nullptr);
        resetViewList();
        EXPECT_FALSE(held(carSetName(1))) << "after the view list's reset";
        win.removeControl(map);
    }
}

// A picture first asked for while a pack item is being read (a window's layout, say) leaves the read
// where it was.
TEST_F(RecordPicturesTest, ALoadInTheMiddleOfAPackReadKeepsItsPlace) {
    createNewWorld(40, 30);
    addTurnedMap(0);
    const std::string item = carSetName(3);
    const std::optional<std::vector<uint8_t>> whole = readWholePackItem(item);
    ASSERT_TRUE(whole && whole->size() >= 12);
    openPackItem(item);
    uint8_t first[4], next[8];
    readPackBytes(first, sizeof first);
    ASSERT_NE(carImageSet(kCarType, 0), nullptr);
    readPackBytes(next, sizeof next);
    EXPECT_EQ(std::vector<uint8_t>(next, next + 8),
              std::vector<uint8_t>(whole->begin() + 4, whole->begin() + 12));
}
