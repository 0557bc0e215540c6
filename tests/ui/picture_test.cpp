/*
 * Drives picture controls inside the fixture's window and checks their size, their drops and the
 * pixels they draw. Tests write the images they need into a pack before they build a control from
 * its record. Events reach the control through the window or the input dispatcher, and the drawing
 * tests run a screen update before they read the back buffer. The shade table and the animation
 * tick are globals that those tests set themselves.
 */
#include "controls_fixture.h"
#include "engine/color.h"
#include "ui/cursor.h"
#include "ui/map_section.h"
#include "ui/picture.h"

namespace {

using Pictures = ControlsTest;

TEST_F(Pictures, AZeroSizePictureHugsItsImageAndReFitsOnANewImage) {
    writeBlockImages({{30, 20}, {8, 12}});
    PictureRecord r;
    // Width and height 0 ask for the size of the image, so the first block gives 30 x 20.
    r.common = common(kPictureControl, 60, 40, 50, 0, 0);
    r.common.imageSetName = "ctl.imb";
    PictureControl* p = add(new PictureControl(&r));
    EXPECT_EQ(p->rec.width, 30);
    EXPECT_EQ(p->rec.height, 20);
    EXPECT_EQ(p->rec.x, 40);
    // Selects image 1, which is 8 x 12. The record holds 30 x 20 by now, so the control has to
    // remember that it was built without a size to fit itself again.
    win.sendEvent(110, 60, 1, 0);
    EXPECT_EQ(p->image, 1);
    EXPECT_EQ(p->rec.width, 8);
    EXPECT_EQ(p->rec.height, 12);
    EXPECT_EQ(p->anchorX, 40);
}

TEST_F(Pictures, APictureTakesItsOwnDropBesideRadars) {
    writeBlockImages({{50, 47}}, "mousco.imb");
    // Static because the callbacks capture nothing and could not reach an ordinary local. It
    // outlives a run of the test, hence the clear.
    static std::vector<uint32_t> drops;
    drops.clear();
    auto radar = [&](uint16_t id, int16_t x) {
        ControlRecord r = common(kRadarSectionControl, id, x, 0, 100, 100);
        add(new RadarSectionControl(&r))->dropCb = [](uint32_t id) { drops.push_back(id); };
    };
    // One radar is added before the picture and one after it, so a drop handed to the first or
    // last control with a dropCb would be recorded as 71 or 72.
    radar(71, 0);
    PictureRecord r;
    r.common = common(kPictureControl, 60, 200, 0, 30, 20);
    PictureControl* p = add(new PictureControl(&r));
    p->carryCb = [](uint32_t, int32_t) {};
    p->dropCb = [](uint32_t id) { drops.push_back(id); };
    radar(72, 300);

    UiEvent ev = makeEvent(EV_LEFT_DOWN, 210, 10);
    dispatchInputEvent(&ev);
    ASSERT_TRUE(g_cursorManager->carrying);
    ev = makeEvent(EV_LEFT_UP, 210, 10);
    dispatchInputEvent(&ev);
    EXPECT_FALSE(g_cursorManager->carrying);
    EXPECT_EQ(drops, std::vector<uint32_t>{60});
}

} // namespace

namespace {

class PictureDrawing : public ControlsTest {
  protected:
    PictureControl* picture(uint32_t fillMode, uint32_t drawFlags, int16_t w = 20, int16_t h = 10) {
        PictureRecord r;
        r.common = common(kPictureControl, 61, 100, 100, w, h);
        r.common.imageSetName = "ctl.imb";
        r.fillMode = fillMode;
        r.drawFlags = drawFlags;
        return add(new PictureControl(&r));
    }
    uint32_t redrawAndRead(PictureControl* p, int32_t x, int32_t y) {
        win.sendEvent(150, p->rec.id, 0, 0);
        updateScreen();
        return backBufferPixel(x, y);
    }
};

TEST_F(PictureDrawing, FillModesCoverTheirRectangleAndNothingElse) {
    writeBlockImages({{128, 128}}); // a tile
    // One entry for each 16-bit pixel value, all alike, so a shaded pixel reads 0x0841 whatever
    // was there before.
    std::vector<uint16_t> shade(65536, 0x0841);
    g_shadeTables[1] = shade.data();
    const uint32_t frame = packColor(14, 21, 14);
    struct Probe {
        int32_t x, y;
        uint32_t want; // 1: any colour but black
    };
    struct Case {
        uint32_t fillMode;
        std::vector<Probe> probes;
    } cases[] = {
        {1, {{100, 100, 1}, {119, 109, 1}, {120, 110, 0}, {99, 100, 0}}}, // tiled
        {4, {{100, 100, 0x0841}, {119, 109, 0x0841}, {120, 109, 0}}},     // shaded edge to edge
        {5,
         {{100, 100, frame},
          {101, 101, frame},
          {102, 102, 0x0841},
          {117, 107, 0x0841},
          {118, 108, frame},
          {120, 110, 0}}}, // the frame over the inset shade
    };
    for (const Case& c : cases) {
        // Probes outside the rectangle expect black, so the former picture is removed and the
        // screen drawn without it before the next mode is tried.
        win.destroyControls(false);
        updateScreen();
        PictureControl* p = picture(c.fillMode, 0);
        for (const Probe& pr : c.probes) {
            uint32_t got = redrawAndRead(p, pr.x, pr.y);
            if (pr.want == 1)
                EXPECT_NE(got, 0u) << c.fillMode << " at " << pr.x << "," << pr.y;
            else
                EXPECT_EQ(got, pr.want) << c.fillMode << " at " << pr.x << "," << pr.y;
        }
    }
    // The global holds a bare pointer into the local vector and must be cleared before the vector
    // is freed.
    g_shadeTables[1] = nullptr;
}

// Three pieces shown in order 0, 1, 2; the image has three frames, so the count caps the tick at 2.
TEST_F(PictureDrawing, AnAnimatedPicturePlaysOnceAndStaysOnItsLastPieceUntilRestarted) {
    ImageSource image;
    image.frames.push_back(
        {{0, 1, 2},
         {plainPiece(4, 4, std::vector<uint8_t>(16, 3)), plainPiece(4, 4, std::vector<uint8_t>(16, 9)),
          plainPiece(4, 4, std::vector<uint8_t>(16, 30))}});
    // This frame and the next only raise the frame count to three; the pieces shown belong to the
    // first.
    image.frames.push_back({{}, {plainPiece(4, 4, std::vector<uint8_t>(16, 1))}});
    image.frames.push_back({{}, {plainPiece(4, 4, std::vector<uint8_t>(16, 1))}});
    std::vector<uint8_t> set = encodeImageSet({image}), pal = testPaletteFile();
    std::string pack = pk2Image({{"ctl.imb", std::string(set.begin(), set.end())},
                                 {"PALT0000.PAL", std::string(pal.begin(), pal.end())}});
    ASSERT_TRUE(plat::writeFile("data/ctl.pk2", pack.data(), pack.size()));
    openPackFile("data/ctl.pk2");
    // Set before the control is built, so the animation counts from 100: tick 101 shows piece 1,
    // 102 shows piece 2, and 107 would ask for step 7 but is held at 2.
    g_animationTick = 100;
    PictureControl* p = picture(0, kPictureAnimated, 4, 4);
    std::vector<uint32_t> seen;
    for (uint32_t tick : {100u, 101u, 102u, 107u, 300u}) {
        g_animationTick = tick;
        seen.push_back(redrawAndRead(p, 101, 101));
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_NE(seen[0], seen[2]);
    EXPECT_EQ(seen[3], seen[2]);
    EXPECT_EQ(seen[4], seen[2]);
    EXPECT_EQ(g_animationTick, 300u); // put back after drawing
    p->restartAnimation();
    // One tick after the restart at 300, so piece 1 is due again.
    g_animationTick = 301;
    EXPECT_EQ(redrawAndRead(p, 101, 101), seen[1]);
}

} // namespace
