// The program's first start in a fresh folder, as a player meets it: the set-up screen's first hint is
// on the screen, drawn whole, before the player touches a key, and the hints after it come one by one
// as each is answered with Enter.
#include "game/detail_windows/box_driver.h"

#include "engine/options.h"
#include "platform/clock.h"
#include "platform/input_script.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "screens/video_window.h"

#include <cstring>
#include <vector>

namespace {

// What the idle hook saw of each box the start opened.
struct SeenBox {
    std::string text;
    int32_t changedPixels = 0, boxPixels = 0; // inside the box, against the screen before it opened
    bool drawnBeforeAnyKey = false;
};
std::vector<SeenBox> g_seen;
std::vector<uint8_t> g_screenBefore; // the last settled screen without a box
const Window* g_lastBox = nullptr;
uint32_t g_boxOpenedAt = 0;
// A box that never settles is answered all the same after this much of the pinned clock, so the
// fault shows as a failure rather than a loop waiting for a key.
constexpr uint32_t kDrawnWithinMs = 2000;

void pressEnter() {
    const uint32_t scan = plat::scanCodeForVirtualKey(plat::VK_RETURN);
    plat::postMessage({plat::WM_KEYDOWN, plat::VK_RETURN, plat::keyParam(scan, false), -1});
    plat::postMessage({plat::WM_KEYUP, plat::VK_RETURN, plat::keyParam(scan, true), -1});
}

size_t screenBytes() {
    return size_t(g_backBuffer.stride()) * g_backBuffer.height;
}

// The idle hook: a new box is looked at once the screen has settled (everything asked drawn, nothing
// pending), then answered with Enter.
void watchTheStart() {
    keepUiAlive();
    Window* box = openMessageBox();
    if (!box) {
        g_lastBox = nullptr;
        if (box_driver::screenSettled() && !isVideoPlaying())
            g_screenBefore.assign(g_backBuffer.pixels, g_backBuffer.pixels + screenBytes());
        return;
    }
    if (box == g_lastBox) return;
    if (g_boxOpenedAt == 0) g_boxOpenedAt = getTickMs();
    const bool settled = box_driver::screenSettled();
    if (!settled && getTickMs() - g_boxOpenedAt < kDrawnWithinMs) return;
    g_lastBox = box;
    g_boxOpenedAt = 0;
    SeenBox seen;
    const auto* text = dynamic_cast<const TextControl*>(box->findControl(kBoxText));
    seen.text = text ? text->text : "";
    seen.drawnBeforeAnyKey = settled;
    if (g_screenBefore.size() == screenBytes()) {
        const uint32_t bpp = g_backBuffer.bytesPerPixel();
        for (int32_t y = std::max(box->y, 0); y < std::min(box->y + box->h, int32_t(g_backBuffer.height));
             ++y)
            for (int32_t x = std::max(box->x, 0); x < std::min(box->x + box->w, int32_t(g_backBuffer.width));
                 ++x) {
                const size_t at = size_t(y) * g_backBuffer.stride() + size_t(x) * bpp;
                ++seen.boxPixels;
                if (std::memcmp(g_backBuffer.pixels + at, g_screenBefore.data() + at, bpp) != 0)
                    ++seen.changedPixels;
            }
    }
    g_seen.push_back(seen);
    pressEnter();
}

class FirstStartTest : public MainScreenTest {
  protected:
    void TearDown() override {
        g_engineHooks.idle = keepUiAlive;
        g_seen.clear();
        g_screenBefore.clear();
        g_lastBox = nullptr;
        g_boxOpenedAt = 0;
        // The script pinned the clock: the next test's clock is the fake one again.
        plat::resetInputScript();
        plat::resetClock();
        MainScreenTest::TearDown();
    }
};

TEST_F(FirstStartTest, TheFirstHintIsDrawnBeforeAnyKey) {
    writeKit();
    // The clock moves 10 ms at each poll that finds no message, as in the runs on a screen; a box
    // opened before the start returns would be answered by the late Enter instead of waiting forever.
    plat::loadInputScript("clock 10\n100000 key 13\n");
    // The program's own start: the set-up screen and the opening video, as a fresh folder's options
    // ask for them.
    openStartScreen("");
    g_engineHooks.idle = watchTheStart;
    ASSERT_NE(g_options, nullptr);
    EXPECT_EQ(g_options->hintsOn, 1u);
    EXPECT_EQ(g_screenMode, kSetupScreenMode);
    for (int i = 0; i < 5000 && g_seen.size() < 2; ++i)
        runMainLoopPass();
    ASSERT_EQ(g_seen.size(), 2u) << "the set-up screen's two hints";
    for (const SeenBox& b : g_seen) {
        SCOPED_TRACE(b.text);
        EXPECT_TRUE(b.drawnBeforeAnyKey) << "the box stayed undrawn";
        // The box covers the set-up screen: most of its rectangle is new on the screen.
        EXPECT_GT(b.boxPixels, 0);
        EXPECT_GT(b.changedPixels * 2, b.boxPixels);
    }
    EXPECT_NE(g_seen[0].text.find(getText(2420)), std::string::npos);
    EXPECT_NE(g_seen[1].text.find(getText(2435)), std::string::npos);
    EXPECT_EQ(openMessageBox(), nullptr);
    EXPECT_EQ(g_options->tutorialProgress[0], 1);
}

} // namespace
