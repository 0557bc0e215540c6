// A window on a started toolkit, the sounds the controls played, and a pack of plain block images.
#pragma once
#include "engine/pack_archive.h"
#include "platform/files.h"
#include "platform/window.h"
#include "support/image_builder.h"
#include "support/pack_image.h"
#include "ui/control_kinds.h"
#include "ui_fixture.h"

#include <utility>

// Derived fixtures run this SetUp before writing packs of their own, and tests hand new controls
// to win through add, so that TearDown can destroy them.
class ControlsTest : public UiTest {
  protected:
    // Static because the sound observer is a lambda without captures. The list outlives a test, so
    // SetUp empties it.
    static inline std::vector<int> sounds;
    Window win;
    void SetUp() override {
        UiTest::SetUp();
        sounds.clear();
        g_controlSoundObserver = [](int row, int) { sounds.push_back(row); };
        place(win, 0, 0, 640, 480);
    }
    void TearDown() override {
        // The controls go first, before the base fixture's own teardown runs.
        win.destroyControls(false);
        UiTest::TearDown();
    }
    static ControlRecord common(uint16_t typeBit, uint16_t id, int16_t x, int16_t y, int16_t w, int16_t h) {
        ControlRecord r;
        r.id = id;
        r.typeBit = typeBit;
        r.x = x, r.y = y, r.width = w, r.height = h;
        r.options = kOptNoPixelHitTest;
        return r;
    }
    template <class T> T* add(T* c) {
        win.addControl(c);
        return c;
    }
    // An image set of solid blocks of the given sizes, and the palette its pieces name.
    static void writeBlockImages(const std::vector<std::pair<uint32_t, uint32_t>>& sizes,
                                 const std::string& name = "ctl.imb") {
        std::vector<ImageSource> images;
        // The pixels are all 7, so the images differ in nothing but their size.
        for (auto [w, h] : sizes)
            images.push_back(singleFrameImage({plainPiece(w, h, std::vector<uint8_t>(size_t(w) * h, 7))}));
        std::vector<uint8_t> set = encodeImageSet(images), pal = testPaletteFile();
        std::string pack = pk2Image({{name, std::string(set.begin(), set.end())},
                                     {"PALT0000.PAL", std::string(pal.begin(), pal.end())}});
        // A failed ASSERT_TRUE returns from this helper alone, and the calling test carries on.
        // The macro also needs the function to return void.
        ASSERT_TRUE(plat::writeFile("data/ctl.pk2", pack.data(), pack.size()));
        openPackFile("data/ctl.pk2");
    }
    static UiEvent key(uint32_t type, uint32_t code, uint32_t ch = 0) {
        UiEvent e = makeEvent(type);
        e.p2 = code;
        e.p3 = ch;
        return e;
    }
};
