// A started window system on the headless backend, with no windows, for each test.
#pragma once
#include "engine/bitmap.h"
#include "engine/image_set.h"
#include "engine/input_queue.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "support/engine_fixture.h"
#include "support/glyph_pack.h"
#include "ui/control.h"
#include "ui/control_kinds.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "ui/window_manager.h"

#include <algorithm>
#include <string>
#include <vector>

// A control that records what reached it.
class ProbeControl : public Control {
  public:
    std::vector<ScreenRect> paintClips;
    std::vector<uint32_t> seen;
    explicit ProbeControl(uint16_t id, int16_t x = 0, int16_t y = 0, int16_t w = 10, int16_t h = 10,
                          int8_t layer = 0, uint16_t group = 0)
        : Control(makeRecord(id, x, y, w, h, layer, group)) {}
    static const ControlRecord* makeRecord(uint16_t id, int16_t x, int16_t y, int16_t w, int16_t h,
                                           int8_t layer, uint16_t group) {
        static ControlRecord r;
        r = ControlRecord{};
        r.id = id;
        r.typeBit = kZoneControl;
        r.x = x;
        r.y = y;
        r.width = w;
        r.height = h;
        r.layer = layer;
        r.group = group;
        return &r;
    }
    uint32_t handleEvent(UiEvent* ev) override {
        seen.push_back(ev->type);
        return Control::handleEvent(ev);
    }
    void paint() override {
        DrawState c = saveDrawState();
        paintClips.push_back({c.rect.left, c.rect.top, c.rect.right, c.rect.bottom});
    }
};

inline UiEvent makeEvent(uint32_t type, int32_t x = 0, int32_t y = 0, uintptr_t p1 = 0, uintptr_t p2 = 0) {
    UiEvent e{};
    e.type = type;
    e.x = x;
    e.y = y;
    e.p1 = p1;
    e.p2 = p2;
    return e;
}

class UiTest : public EngineTest {
  protected:
    bool ownBackBuffer = false;
    void SetUp() override {
        EngineTest::SetUp();
        placeGlyphPack();
        resetDrawingState();
        resetWindowManagerState();
        resetInputQueue();
        // Controls play sounds whose samples these packs lack: the device stays off and tests
        // listen through the toolkit's sound observer instead.
        plat::setHeadlessSoundDevice(false);
        initUi();
        // The display hands out the back buffer when it has one; otherwise the test owns one.
        ownBackBuffer = !g_backBuffer.pixels;
        if (ownBackBuffer) g_backBuffer.init(Bitmap::kPlain, 1024, 768, false);
        std::fill(g_backBuffer.pixels,
                  g_backBuffer.pixels + size_t(g_backBuffer.stride()) * g_backBuffer.height, 0);
        g_refreshSuspended = 0;
    }
    void TearDown() override {
        shutdownUi();
        plat::setHeadlessSoundDevice(true);
        g_controlSoundObserver = nullptr;
        resetWindowManagerState();
        resetInputQueue();
        if (ownBackBuffer) g_backBuffer.freePixels();
        g_backBuffer.pixels = nullptr;
        resetDrawingState();
        EngineTest::TearDown();
    }
    // A shown window on the stack at (x, y), its frame its whole rectangle.
    void place(Window& w, int32_t x, int32_t y, int32_t width, int32_t height, int32_t layer = 1) {
        w.x = w.originX = x;
        w.y = w.originY = y;
        w.w = w.originW = w.layoutWidth = width;
        w.h = w.originH = w.layoutHeight = height;
        w.frameW = width;
        w.frameH = height;
        addWindowToStack(&w, layer, true, 0);
    }
};
