/*
 * Checks key translation, the developer menu's layout, the headless window and the emulated
 * display device. The window tests pass a recording procedure to createWindow and inspect what it
 * was sent, or post key messages and take them back off the queue. The display test creates a
 * window first, then the device, primary and offscreen surfaces, and compares copied pixels.
 */
#include "platform/dev_menu.h"
#include "platform/display.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace plat;

TEST(Keys, SdlScancodesGiveWindowsVirtualKeysAndSetOneScanCodes) {
    // Distinct keys may share one code: both shifts give VK_SHIFT but differ in scan code (42 and
    // 54), while Left and keypad 4 differ in virtual key but share scan code 75. The last row is a
    // key without a mapping, which gives 0 for both.
    struct Case {
        int sdl;
        uint32_t vk, scan;
    } cases[] = {
        {SDL_SCANCODE_A, 'A', 30},           {SDL_SCANCODE_Q, 'Q', 16},
        {SDL_SCANCODE_M, 'M', 50},           {SDL_SCANCODE_1, '1', 2},
        {SDL_SCANCODE_0, '0', 11},           {SDL_SCANCODE_F1, VK_F1, 59},
        {SDL_SCANCODE_F12, VK_F12, 88},      {SDL_SCANCODE_LSHIFT, VK_SHIFT, 42},
        {SDL_SCANCODE_RSHIFT, VK_SHIFT, 54}, {SDL_SCANCODE_RCTRL, VK_CONTROL, 29},
        {SDL_SCANCODE_LALT, VK_MENU, 56},    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 55},
        {SDL_SCANCODE_LEFT, VK_LEFT, 75},    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, 75},
        {SDL_SCANCODE_SLASH, VK_OEM_2, 53},  {SDL_SCANCODE_APPLICATION, 0, 0},
    };
    for (const Case& c : cases) {
        KeyCodes k = keyCodesForSdlScancode(c.sdl);
        EXPECT_EQ(k.virtualKey, c.vk) << SDL_GetScancodeName(SDL_Scancode(c.sdl));
        EXPECT_EQ(k.scanCode, c.scan) << SDL_GetScancodeName(SDL_Scancode(c.sdl));
    }
    EXPECT_EQ(scanCodeForVirtualKey('Z'), 44u);
    EXPECT_EQ(scanCodeForVirtualKey(VK_RETURN), 28u);
}

TEST(Keys, ToAsciiFollowsShiftCapsAndCtrlOnAUsLayout) {
    KeyboardState none, shift, caps, ctrl;
    shift.shift = true;
    caps.capsLock = true;
    ctrl.ctrl = true;
    KeyboardState capsShift = caps;
    capsShift.shift = true;
    // Caps Lock and Shift cancel out for letters. Ctrl with a letter gives its place in the
    // alphabet, so C is 3, and Ctrl with the left bracket gives 27. -1 means the key yields no
    // character.
    struct Case {
        uint32_t vk;
        KeyboardState st;
        int ch;
    } cases[] = {
        {'A', none, 'a'},       {'A', shift, 'A'},           {'A', caps, 'A'},      {'A', capsShift, 'a'},
        {'C', ctrl, 3},         {'2', shift, '@'},           {'2', ctrl, -1},       {VK_OEM_1, shift, ':'},
        {VK_OEM_7, none, '\''}, {VK_OEM_4, ctrl, 27},        {VK_RETURN, none, 13}, {VK_BACK, none, 8},
        {VK_ESCAPE, none, 27},  {VK_NUMPAD0 + 7, none, '7'}, {VK_F1, none, -1},     {VK_SHIFT, shift, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toAsciiUs(c.vk, c.st), c.ch) << "vk " << c.vk;
    EXPECT_EQ(latin1FromUtf8("a"), 'a');
    EXPECT_EQ(latin1FromUtf8("\xC3\xA9"), 0xE9);   // é
    EXPECT_EQ(latin1FromUtf8("\xE2\x82\xAC"), -1); // the euro sign has no Latin-1 byte
    EXPECT_EQ(latin1FromUtf8("ab"), -1);           // one key gives one character
    EXPECT_EQ(latin1FromUtf8(""), -1);
}

// Shared by the tests that use recordingProc and not reset between them, so a test that counts
// messages must clear it first.
std::vector<WindowMessage> g_sent;
Rect g_painted;

// Logs each message and returns 0. On WM_PAINT it also calls beginPaint, whose result is the area
// to repaint.
intptr_t recordingProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    g_sent.push_back({message, wParam, lParam, -1});
    if (message == WM_PAINT) g_painted = beginPaint();
    return 0;
}

TEST(DevMenuOverlay, RowsFillColumnsAndEveryRowIsFoundWhereItIsDrawn) {
    std::vector<DevMenuItem> items;
    for (uint32_t id = 0; id < 70; ++id)
        items.push_back({42000 + id, ""});
    setDevMenuItems(items);
    // Columns hold 32 rows, so 31 and 32 lie on either side of a column break, and 69 is the last
    // of the 70 items, in the third column.
    for (int row : {0, 31, 32, 45, 69}) {
        int x, y;
        devMenuRowOrigin(row, x, y);
        // Probes a point inside the row rather than its corner, so drawing and hit testing must
        // agree on the row's extent.
        EXPECT_EQ(devMenuRowAt(x + 30, y + 5), row);
    }
    int x, y;
    devMenuRowOrigin(69, x, y);
    EXPECT_EQ(devMenuRowAt(x, y + DevMenuLayout::kRowHeight), -1); // below the last item
    devMenuRowOrigin(31, x, y);
    EXPECT_EQ(devMenuRowAt(x, y + DevMenuLayout::kRowHeight), -1); // below a full column
    EXPECT_EQ(devMenuRowAt(0, 10), -1);
    // The item list is global and would otherwise remain for later tests.
    resetDevMenu();
}

TEST(HeadlessWindow, SizingAndPaintingReachTheProcedureAtOnce) {
    plat::init(Backend::Headless);
    g_sent.clear();
    ASSERT_TRUE(createWindow("t", 10, 20, 320, 200, WS_FRAMED, recordingProc));
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].message, WM_CREATE);
    int ox, oy;
    clientOrigin(ox, oy);
    EXPECT_GT(oy, 20); // below the caption
    setClientSize(640, 480);
    ASSERT_EQ(g_sent.back().message, WM_SIZE);
    EXPECT_EQ(g_sent.back().lParam, packPoint(640, 480));

    updateWindow(); // nothing invalid: no paint
    EXPECT_EQ(g_sent.back().message, WM_SIZE);
    // Invalid areas merge into their bounding box: left min(5, 20) = 5, top min(5, 1) = 1, right
    // max(10, 30) = 30, bottom max(10, 8) = 10. The empty one would have stretched it to 50 and
    // 60.
    invalidateRect({5, 5, 10, 10});
    invalidateRect({20, 1, 30, 8});
    invalidateRect({50, 50, 50, 60}); // empty: ignored
    updateWindow();
    EXPECT_EQ(g_sent.back().message, WM_PAINT);
    EXPECT_EQ(g_painted.left, 5);
    EXPECT_EQ(g_painted.top, 1);
    EXPECT_EQ(g_painted.right, 30);
    EXPECT_EQ(g_painted.bottom, 10);
    destroyWindow();
    EXPECT_FALSE(windowExists());
}

TEST(HeadlessWindow, ScriptedKeysGetTheCharacterOfTheShiftStateSeenSoFar) {
    plat::init(Backend::Headless);
    // Posts one key message and takes it off at once, so its character reflects just the Shift
    // presses and releases handled before it.
    auto key = [](uint32_t vk, bool down) {
        postMessage({down ? WM_KEYDOWN : WM_KEYUP, vk, keyParam(scanCodeForVirtualKey(vk), !down), -1});
        WindowMessage m;
        EXPECT_TRUE(peekMessage(m));
        return m.character;
    };
    EXPECT_EQ(key('B', true), 'b');
    key(VK_SHIFT, true);
    EXPECT_EQ(key('B', true), 'B');
    // Shift is still held here, so the direct query must agree with the character the message
    // carried.
    EXPECT_EQ(toAscii('B', 48), 'B');
    key(VK_SHIFT, false);
    EXPECT_EQ(key('1', true), '1');
    WindowMessage m;
    // Each posted key was taken by the helper, so no extra character message may have been queued.
    EXPECT_FALSE(peekMessage(m));
}

TEST(DisplayDevice, BlitsNeedAnUnlockedSurfaceAndStayOnThePrimary) {
    plat::init(Backend::Headless);
    ASSERT_TRUE(createWindow("t", 0, 0, 8, 4, WS_CLIPSIBLINGS, recordingProc));
    ASSERT_EQ(ddCreate(), DD_OK);
    ASSERT_EQ(ddSetCooperativeLevel(false), DD_OK);
    EXPECT_NE(ddSetDisplayMode(640, 480, 16), DD_OK); // only an exclusive device changes the mode
    ASSERT_EQ(ddCreatePrimary(), DD_OK);
    EXPECT_EQ(primaryWidth(), 8);
    ASSERT_EQ(ddCreateOffscreen(8, 4, 2), DD_OK);
    uint8_t* p = nullptr;
    ASSERT_EQ(ddLockOffscreen(&p), DD_OK);
    // Numbers the 8 by 4 pixels row by row, so pixel (x, y) holds 100 + 8y + x.
    for (int i = 0; i < 32; ++i)
        reinterpret_cast<uint16_t*>(p)[i] = uint16_t(100 + i);
    EXPECT_EQ(ddBlt({0, 0, 8, 4}, {0, 0, 8, 4}), DDERR_SURFACEBUSY);
    ASSERT_EQ(ddUnlockOffscreen(), DD_OK);
    // Only 2 by 2 pixels of the target lie on the primary. Its pixel (7, 3) comes from source (1,
    // 1), which is 100 + 8 + 1 = 109, and (5, 2) outside the target stays 0.
    EXPECT_EQ(ddBlt({6, 2, 16, 12}, {0, 0, 10, 10}), DD_OK); // cut to both surfaces
    EXPECT_EQ(primaryPixel(6, 2), 100u);
    EXPECT_EQ(primaryPixel(7, 3), 109u);
    EXPECT_EQ(primaryPixel(5, 2), 0u);
    EXPECT_EQ(ddDetachClipper(), DDERR_NOCLIPPERATTACHED);
    // The last argument is how many blits fail, so the third one succeeds.
    failDdCall(DdCall::Blt, DDERR_SURFACELOST, 2);
    EXPECT_EQ(ddBlt({0, 0, 1, 1}, {0, 0, 1, 1}), DDERR_SURFACELOST);
    EXPECT_EQ(ddBlt({0, 0, 1, 1}, {0, 0, 1, 1}), DDERR_SURFACELOST);
    EXPECT_EQ(ddBlt({0, 0, 1, 1}, {0, 0, 1, 1}), DD_OK);
    PaletteEntry sys[20];
    // Reads the first and last ten of the 256 system colours, which run from black to white.
    systemPaletteEntries(0, 10, sys);
    systemPaletteEntries(246, 10, sys + 10);
    EXPECT_EQ(sys[0].red, 0);
    EXPECT_EQ(sys[19].red, 255);
    EXPECT_EQ(sys[19].blue, 255);
    ddRelease();
    EXPECT_FALSE(ddExists());
}

} // namespace
