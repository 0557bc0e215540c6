#include "engine/bitmap.h"
#include "engine/input_queue.h"
#include "engine/pack_archive.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/window.h"
#include "support/engine_fixture.h"
#include "support/kit_folder.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/layout_catalog.h"
#include "ui/list_box.h"
#include "ui/picture.h"
#include "ui/screen_update.h"
#include "ui/scroll_bar.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "ui/window_manager.h"

#include <gtest/gtest.h>

namespace {

struct Sent {
    uint32_t type, id;
    int32_t p2;
    bool operator==(const Sent&) const = default;
};
std::vector<Sent> g_sent;
std::vector<int32_t> g_zoneSteps;

// The kit's gallery on a started toolkit, worked through the input queue as the program works it.
class GalleryKit : public EngineTest {
  protected:
    Window win;
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(writeKitFolder(root.path));
        openPackArchives();
        initUi();
        g_backBuffer.init(Bitmap::kPlain, 1024, 768, false);
        g_sent.clear();
        g_zoneSteps.clear();
        ASSERT_TRUE(openGallery(win));
        g_screenHooks.screenDispatcher = [](UiEvent* ev) -> uint32_t {
            if (ev->type >= EV_CONTROL_ACTIVATED && ev->type <= EV_LIST_ROW_AGAIN)
                g_sent.push_back({ev->type, uint32_t(ev->p1), int32_t(ev->p2)});
            return 1;
        };
    }
    void TearDown() override {
        win.destroyControls(false);
        shutdownUi();
        resetWindowManagerState();
        resetInputQueue();
        g_backBuffer.freePixels();
        g_backBuffer.pixels = nullptr;
        EngineTest::TearDown();
    }
    template <class T> T* control(uint16_t id) {
        T* c = dynamic_cast<T*>(win.findControl(id));
        EXPECT_TRUE(c) << "control " << id;
        return c;
    }
    // Runs everything queued, as the program's loop does.
    static void run() {
        for (;;) {
            UiEvent ev;
            peekInputEvent(ev);
            if (ev.type == EV_NULL) return;
            waitForEvent(&ev);
            dispatchInputEvent(&ev);
            flushPendingScreenUpdate();
        }
    }
    static UiEvent at(uint32_t type, int32_t x, int32_t y) {
        UiEvent e{};
        e.type = type;
        e.x = x;
        e.y = y;
        return e;
    }
    static void click(int32_t x, int32_t y) {
        pushInputEvent(at(EV_LEFT_DOWN, x, y));
        pushInputEvent(at(EV_LEFT_UP, x, y));
        run();
    }
    static void press(uint32_t code, uint32_t ch = 0) {
        UiEvent down = at(EV_KEY_DOWN, 0, 0), up = at(EV_KEY_UP, 0, 0);
        down.p2 = up.p2 = code;
        down.p3 = ch;
        pushInputEvent(down);
        pushInputEvent(up);
    }
};

TEST_F(GalleryKit, EveryKindLoadsFromTheKitAndAnswersScriptedInput) {
    // Buttons: a click and the hot key of the plain one; a toggle keeps its highlight.
    click(30, 60);
    press('P');
    run();
    click(170, 60);
    EXPECT_TRUE(control<ButtonControl>(kGalleryToggle)->state & kStateHighlighted);
    EXPECT_EQ(g_sent, (std::vector<Sent>{{203, kGalleryButton, 0},
                                         {202, kGalleryButton, 'P'}, // the key stays in p2
                                         {203, kGalleryButton, 'P'},
                                         {203, kGalleryToggle, 0}}));
    g_sent.clear();

    // Check box and radio group.
    click(25, 110);
    click(25, 160);
    EXPECT_EQ(control<CheckBoxControl>(kGalleryCheckBox)->ticked, 1u);
    EXPECT_EQ(control<CheckBoxControl>(kGalleryRadioFirst)->ticked, 0u);
    EXPECT_EQ(control<CheckBoxControl>(kGalleryRadioFirst + 1)->ticked, 1u);
    EXPECT_EQ(g_sent, (std::vector<Sent>{{202, kGalleryCheckBox, 1}, {202, kGalleryRadioFirst + 1, 1}}));
    g_sent.clear();

    // The edit field: typed into until Enter.
    pushInputEvent(at(EV_LEFT_DOWN, 30, 225));
    press('X', 'X');
    press(13, 13);
    run();
    EXPECT_EQ(control<TextControl>(kGalleryEdit)->text, "EDIT MEX");

    // The zone steps while the pointer rests in it, after its first delay.
    win.sendEvent(132, kGalleryZone,
                  reinterpret_cast<uintptr_t>(+[](int32_t, int32_t, int32_t n) { g_zoneSteps.push_back(n); }),
                  0);
    int ox = 0, oy = 0;
    plat::clientOrigin(ox, oy);
    plat::setHeadlessCursorPos(ox + 100, oy + 280);
    pushInputEvent(at(EV_MOUSE_MOVE, 100, 280));
    run();
    EXPECT_TRUE(g_zoneSteps.empty());
    plat::advanceFakeTime(400);
    UiEvent idle{};
    dispatchInputEvent(&idle);
    EXPECT_EQ(g_zoneSteps, std::vector<int32_t>{1});

    // Pictures fitted to their images; the list with its scroll bar; the scroll bar pages.
    EXPECT_EQ(control<PictureControl>(kGalleryAnimation)->rec.width, 64);
    ListBoxControl* list = control<ListBoxControl>(kGalleryList);
    ASSERT_TRUE(list->scrollBar);
    EXPECT_TRUE(list->scrollBarShown);
    click(620, 50 + 4 + 20 * 2 + 8);
    EXPECT_EQ(list->selectedRow, 2);
    ScrollBarControl* bar = control<ScrollBarControl>(kGalleryScrollBar);
    click(bar->screenX() + 8, bar->screenY() + bar->rec.height - 20);
    EXPECT_EQ(bar->position, 3);

    // The drop-down: opened by its box, a row chosen in the pop-up.
    ListBoxControl* drop = control<ListBoxControl>(kGalleryDropDown);
    click(620, 230);
    ASSERT_TRUE(drop->popup);
    g_sent.clear();
    click(620, 240 + 4 + 16 * 2 + 8);
    EXPECT_FALSE(drop->popup);
    EXPECT_EQ(drop->selectedRow, 2);
    EXPECT_EQ(g_sent, (std::vector<Sent>{{202, kGalleryDropDown, 2}}));

    updateScreen(true, true);
    EXPECT_NE(g_backBuffer.pixels[0] | g_backBuffer.pixels[1], 0) << "the backdrop is drawn";
}

// The gallery program's own start, on the headless display: what reaches the primary surface (the
// window's picture) is the drawn back buffer, not the black of the display's first present.
TEST_F(EngineTest, GalleryProgramStartPresentsItsDrawing) {
    ASSERT_TRUE(writeKitFolder(root.path));
    initEngineSettings();
    g_engineSettings->displayMode = 0;
    g_startupFinished = true;
    initUi();
    {
        Window win;
        ASSERT_TRUE(openGallery(win));
        ASSERT_TRUE(g_displayReady);
        ASSERT_EQ(plat::primaryWidth(), int(g_backBuffer.width));
        ASSERT_EQ(plat::primaryHeight(), int(g_backBuffer.height));
        const auto* back = reinterpret_cast<const uint16_t*>(g_backBuffer.pixels);
        size_t drawn = 0, differing = 0;
        for (int y = 0; y < plat::primaryHeight(); ++y)
            for (int x = 0; x < plat::primaryWidth(); ++x) {
                uint32_t shown = plat::primaryPixel(x, y);
                drawn += shown != 0;
                differing += shown != back[size_t(y) * g_backBuffer.width + size_t(x)];
            }
        EXPECT_EQ(differing, 0u);
        EXPECT_GT(drawn, size_t(plat::primaryWidth()) * plat::primaryHeight() / 2);
        win.destroyControls(false);
    }
    shutdownUi();
    resetWindowManagerState();
}

} // namespace
