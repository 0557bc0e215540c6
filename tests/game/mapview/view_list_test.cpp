/*
 * Checks how map views share resources: fonts chosen by zoom, images counted per rotation, and the
 * linked list that joins the views. Each test adds map sections through the fixture, drives the
 * view inside one directly, then reads the global counts and tables back. The font loader and the
 * options pointer are swapped for the length of a test, so setup and teardown must mirror each
 * other.
 */
#include "mapview_fixture.h"

#include "engine/options.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "sim/new_world.h"
#include "world/terrain_tables.h"

#include <set>

namespace {
// Fonts as bare tokens, so the test sees which numbers the views hold; the toolkit's own fonts keep
// their loader.
ResourceLoader g_realFonts;
std::set<void*> g_tokens;
// The address of a fresh int serves as the font, and the set remembers which handles were made
// here.
void* constructFont(uint32_t) {
    return *g_tokens.insert(new int(0)).first;
}
// A font loaded before the swap can also be released during a test. It is not in the set, so it
// goes to the real loader instead of being deleted as an int.
void destroyFont(void* font) {
    if (g_tokens.erase(font)) {
        delete static_cast<int*>(font);
        return;
    }
    if (g_realFonts.destroy) g_realFonts.destroy(font);
}
} // namespace

class ViewListTest : public MapViewTest {
  protected:
    OptionsRecord options{};
    void SetUp() override {
        MapViewTest::SetUp();
        createNewWorld(16, 12);
        g_realFonts = g_resourceLoaders[kResourceFont];
        g_resourceLoaders[kResourceFont] = {constructFont, destroyFont, nullptr};
        g_options = &options;
    }
    // The base teardown runs first, while the token loader is still installed. Restoring the real
    // loader earlier would hand it int tokens for any font released there.
    void TearDown() override {
        MapViewTest::TearDown();
        g_options = nullptr;
        g_resourceLoaders[kResourceFont] = g_realFonts;
    }
    // Loading the number again yields the same pointer while the view holds that font. The extra
    // reference is dropped at once, so the view's own hold is unchanged; the pointer is only
    // compared afterwards, never read.
    static bool holds(Font* held, int number) {
        Font* font = loadFont(number);
        releaseResource(font);
        return font && held == font;
    }
};

TEST_F(ViewListTest, FontsFollowTheZoomAndTheTrackLabelFontIsCounted) {
    MapView& v = *mapViewOf(addMap(300, 200, 100));
    EXPECT_TRUE(holds(v.labelFont, 2)); // zoom 5
    EXPECT_EQ(v.trackLabelFont, nullptr);
    acquireTrackLabelFont();
    acquireTrackLabelFont();
    v.setZoom(6);
    EXPECT_TRUE(holds(v.labelFont, 3));
    EXPECT_TRUE(holds(v.trackLabelFont, 2));
    releaseTrackLabelFont();
    EXPECT_NE(v.trackLabelFont, nullptr);
    releaseTrackLabelFont();
    EXPECT_EQ(v.trackLabelFont, nullptr);
    // If the count fell to -1 here, the single acquire below would only bring it to 0 and the font
    // would stay null.
    releaseTrackLabelFont(); // never below zero
    acquireTrackLabelFont();
    EXPECT_TRUE(holds(v.trackLabelFont, 2));
    // Columns are zoom, label font, track label font. Zoom 6 gives 3 and 2, the fonts the view
    // held above.
    const int32_t table[][3] = {{2, 1, 1}, {4, 1, 1}, {5, 2, 1}, {6, 3, 2}, {7, 4, 3}};
    for (const auto& row : table) {
        EXPECT_EQ(labelFontForZoom(row[0]), row[1]);
        EXPECT_EQ(trackLabelFontForZoom(row[0]), row[2]);
    }
}

TEST_F(ViewListTest, TurningTheOnlyViewReleasesItsOldRotationUnlessKept) {
    for (uint32_t keep : {0u, 1u}) {
        SCOPED_TRACE(keep);
        options.option112 = keep; // the keep-images word
        MapSectionControl* section = addMap(300, 200, 100);
        MapView& v = *mapViewOf(section);
        ASSERT_EQ(v.rotation, 1);
        EXPECT_TRUE(rotationLoaded(1));
        // A shared image has one slot per rotation, at its base number plus the rotation: 28 + 1
        // is slot 29.
        EXPECT_EQ(sharedImageUses(28 + 1), 1);
        flushDirtyRegion();
        rebuildRotationCache(1);
        v.rotateBy(1);
        EXPECT_TRUE(rotationLoaded(2));
        EXPECT_FALSE(rotationLoaded(1));
        for (int32_t image : kRotationSharedImages) {
            EXPECT_EQ(sharedImageUses(image + 1), 0);
            EXPECT_EQ(sharedImageUses(image + 2), 1);
        }
        EXPECT_EQ(rotationVertices(1) != nullptr, keep != 0);
        if (!keep) {
            EXPECT_TRUE(g_rotationBox[1].set);
        }
        // The family sets of the new rotation ("...3.imb") are held; the old ones only when kept.
        for (int32_t f = 0; f < kObjectFamilies - 1; ++f) {
            ASSERT_NE(familyImageSet(f, 2), nullptr) << f;
            EXPECT_EQ(familyImageSet(f, 1) != nullptr, keep != 0) << f;
            EXPECT_EQ(resourceHash(familyImageSet(f, 2)),
                      packNameHashA(std::string(kObjectFamilyNames[f]) + "3.imb"));
        }
        EXPECT_EQ(familyImageSet(kObjectFamilies - 1, 2), nullptr); // the unnamed fourteenth
        win.removeControl(section);
        releaseRotationImageSets();
        EXPECT_FALSE(rotationLoaded(2));
        EXPECT_EQ(sharedImageUses(28 + 2), 0);
    }
}

TEST_F(ViewListTest, TwoViewsShareARotationAndTheListKeepsItsLinks) {
    MapSectionControl* a = addMap(300, 200, 100);
    MapSectionControl* b = addMap(301, 200, 100);
    MapSectionControl* c = addMap(302, 200, 100);
    // Three views at the same rotation count as one use, because the rotation holds the images and
    // not each view.
    EXPECT_EQ(sharedImageUses(29), 1);
    EXPECT_EQ(g_firstView, mapViewOf(a));
    EXPECT_EQ(b->view.prevView, mapViewOf(a));
    win.removeControl(b);
    EXPECT_EQ(a->view.nextView, mapViewOf(c));
    EXPECT_EQ(c->view.prevView, mapViewOf(a));
    // Removing the head moves the list start to c, and the rotation stays loaded until this last
    // view detaches.
    win.removeControl(a);
    EXPECT_EQ(g_firstView, mapViewOf(c));
    EXPECT_TRUE(rotationLoaded(1));
    mapViewOf(c)->detach();
    mapViewOf(c)->detach(); // a second detach does nothing
    EXPECT_FALSE(rotationLoaded(1));
}
