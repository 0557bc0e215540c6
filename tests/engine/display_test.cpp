/*
 * Exercises display start-up, mode choice and presenting against a headless DirectDraw whose
 * desktop, mode list, cursor and failures the tests set. Probing fills g_displayModeTable, indexed
 * by colour kind (0 for 16-bit, 1 for 8-bit) and then by mode number: 0 windowed, 1 for 1024 x
 * 768, 2 for 800 x 600, 3 for 640 x 480. Start-up picks an entry from it and creates the surfaces,
 * after which pixels written to the back buffer are presented and read back from the primary
 * surface. Desktop and mode list must be in place before the probe, and settings before the start.
 */
#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/display.h"
#include "engine/options.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/window.h"
#include "support/engine_fixture.h"
#include "support/pack_image.h"

#include <string>
#include <vector>

namespace {

using namespace plat;

// The fields word states which members are valid, and the probe passes over a mode that lacks the
// pitch bit, so it has to be set along with the values.
DisplayModeReport mode16(uint32_t w, uint32_t h, uint32_t r, uint32_t g, uint32_t b) {
    DisplayModeReport m;
    m.fields = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
    m.width = w;
    m.height = h;
    m.pitch = w * 2;
    m.pixelFlags = DDPF_RGB;
    m.bitCount = 16;
    m.rMask = r;
    m.gMask = g;
    m.bMask = b;
    return m;
}

// Built on the 16-bit report, so it keeps that pitch of two bytes per pixel; the bit count and the
// palette flag are what mark it as 8-bit.
DisplayModeReport mode8(uint32_t w, uint32_t h) {
    DisplayModeReport m = mode16(w, h, 0, 0, 0);
    m.bitCount = 8;
    m.pixelFlags |= DDPF_PALETTEINDEXED8;
    return m;
}

// Red takes five bits, green six and blue five (5-6-5). The next constant gives green five bits
// and moves red down by one (5-5-5).
const DisplayModeReport k565_800 = mode16(800, 600, 0xF800, 0x07E0, 0x001F);
const DisplayModeReport k555_800 = mode16(800, 600, 0x7C00, 0x03E0, 0x001F);

class Display : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        initEngineSettings();
    }
    // The fatal text of a stop, or "" when the call returned.
    template <class F> std::string stopText(F f) {
        // The headless platform reports the end of the process as an exception, which lets a test
        // go on after a fatal stop.
        try {
            f();
        } catch (const ProcessExit& e) {
            EXPECT_EQ(e.code, 0);
            // A stop without a message box gets its own text, so it cannot be mistaken for a
            // normal return.
            return shownMessageBoxes().empty() ? "(no message)" : shownMessageBoxes().back().text;
        }
        return "";
    }
    // The started flag must be set before engineStartup, since a full-screen mode creates no
    // display without it.
    void start(uint32_t mode, uint32_t kind = 0) {
        g_engineSettings->displayMode = mode;
        g_engineSettings->colourKind = kind;
        g_startupFinished = true;
        engineStartup();
    }
    // Counts in 16-bit units with no gap between rows, so it suits the 16-bit kind only.
    // Coordinates are not checked.
    uint16_t& backPixel(int x, int y) {
        return reinterpret_cast<uint16_t*>(g_backBuffer.pixels)[y * g_backBuffer.width + x];
    }
};

// The window needs a desktop wider than the 1024-pixel picture, so 1024 fails and 1025 passes. The
// depth must equal the colour kind's own, which rules out 24 and 32 bits for both kinds.
TEST_F(Display, DesktopDecidesWhetherWindowedPlayIsOffered) {
    struct Case {
        int width, depth;
        bool sixteen, eight;
    } cases[] = {
        {1024, 16, false, false}, {1025, 16, true, false}, {1920, 24, false, false},
        {1920, 32, false, false}, {1920, 8, false, true},
    };
    for (const Case& c : cases) {
        setHeadlessDesktop(c.width, 1080, c.depth);
        probeDesktop();
        probeDisplayModes();
        EXPECT_EQ(g_displayModeTable[0][0].available, c.sixteen) << c.width << "x" << c.depth;
        EXPECT_EQ(g_displayModeTable[1][0].available, c.eight) << c.width << "x" << c.depth;
    }
}

// The two 800 x 600 reports compete for one table entry, and format code 0 (5-6-5) has to win
// whichever comes first. The outer loop shows that the colour kind in use has no influence on the
// table.
TEST_F(Display, FiveSixFiveWinsInEitherReportOrderAndOddModesArePassedOver) {
    DisplayModeReport noPitch = mode16(1024, 768, 0xF800, 0x07E0, 0x001F);
    noPitch.fields &= ~DDSD_PITCH;
    // 1280 x 1024 has no mode number, and the 32-bit 640 x 480 report must not fill the 16-bit
    // entry of mode 3.
    DisplayModeReport odd = mode16(1280, 1024, 0xF800, 0x07E0, 0x001F),
                      deep = mode16(640, 480, 0xFF0000, 0xFF00, 0xFF);
    deep.bitCount = 32;
    for (bool eightBitKind : {false, true}) {
        for (auto order : {std::vector{k565_800, k555_800}, std::vector{k555_800, k565_800}}) {
            order.insert(order.end(), {noPitch, odd, deep, mode8(640, 480)});
            setHeadlessDisplayModes(order);
            g_isPalettized = eightBitKind;
            g_engineSettings->displayMode = 2;
            probeDisplayModes();
            const DisplayModeEntry& e = g_displayModeTable[0][2];
            EXPECT_EQ(e.available, 1u);
            EXPECT_EQ(e.formatCode, 0u);
            EXPECT_EQ(e.rMask, 0xF800);
            EXPECT_FALSE(g_displayModeTable[0][1].available);
            EXPECT_FALSE(g_displayModeTable[0][3].available);
            EXPECT_TRUE(g_displayModeTable[1][3].available);
        }
    }
    // A layout of its own is kept only until a 5-5-5 one arrives.
    setHeadlessDisplayModes({mode16(800, 600, 0x001F, 0x07E0, 0xF800), k555_800});
    probeDisplayModes();
    // Code 1 is 5-5-5. The first report has red and blue swapped, so it gives way although its
    // green has six bits.
    EXPECT_EQ(g_displayModeTable[0][2].formatCode, 1u);
}

TEST_F(Display, AReportedModeIsWrittenOutWithGroupedNumbers) {
    DisplayModeReport m = mode16(1024, 768, 0xF800, 0x07E0, 0x001F);
    m.pitch = 2048;
    onDisplayModeReported(m);
    EXPECT_EQ(displayModeReportText(), "\n\nDirect Draw Mode Reported -\n   Width  1,024\n   Height  768\n"
                                       "   Pitch  2,048\n   Pitch valid  1\n   RGB Bit count  16\n"
                                       "   R mask  63,488\n   G mask  2,016\n   B mask  31\n   A mask  0\n");
}

// The order tried is the other colour kind in the same mode, then windowed, mode 1 and mode 2.
// Mode 3 is not part of that chain, so an 8-bit 640 x 480 report alone ends in a stop when mode 1
// was asked for.
TEST_F(Display, ProbeFallsBackThroughTheChainOrStops) {
    struct Case {
        std::vector<DisplayModeReport> modes;
        int desktopWidth;
        uint32_t kind, mode;         // asked for
        uint32_t wantKind, wantMode; // chosen; kind 9 = stop
    } cases[] = {
        {{mode16(1024, 768, 0xF800, 0x7E0, 0x1F)}, 1024, 1, 1, 0, 1}, // other kind, same mode
        {{mode16(1024, 768, 0xF800, 0x7E0, 0x1F)}, 1920, 0, 3, 0, 0}, // mode 3 missing: windowed
        {{mode8(1024, 768)}, 1024, 0, 0, 1, 1},                       // no window: mode 1, other kind
        {{k565_800}, 1024, 0, 3, 0, 2},                               // then mode 2
        {{mode8(640, 480)}, 1024, 0, 1, 9, 0},                        // nothing usable
        {{}, 1920, 1, 0, 0, 0},                                       // windowed, 16-bit only
    };
    for (const Case& c : cases) {
        // Starts each case on a fresh headless platform, so modes and message boxes of the
        // previous case do not carry over.
        plat::init(Backend::Headless);
        g_isPalettized = c.kind == 1;
        g_engineSettings->displayMode = c.mode;
        setHeadlessDesktop(c.desktopWidth, 768, 16);
        setHeadlessDisplayModes(c.modes);
        probeDesktop();
        std::string stop = stopText([] { probeDisplayModes(); });
        resetEngineCoreState();
        // After a stop the message is the whole result; no chosen kind or mode is compared.
        if (c.wantKind == 9) {
            EXPECT_EQ(stop, getText(12));
            continue;
        }
        EXPECT_EQ(stop, "");
        EXPECT_EQ(g_isPalettized, c.wantKind == 1) << c.kind << "," << c.mode;
        EXPECT_EQ(g_engineSettings->displayMode, c.wantMode) << c.kind << "," << c.mode;
    }
}

TEST_F(Display, WindowedStartPresentsTheBackBufferInTheClientArea) {
    start(0);
    ASSERT_TRUE(g_displayReady);
    EXPECT_EQ(g_backBuffer.width, 1024u);
    EXPECT_EQ(g_backBuffer.height, 768u);
    EXPECT_FALSE(g_backBuffer.isEightBit());
    EXPECT_EQ(g_pixelFormat, 0); // the device's 5-6-5, not the probe's placeholder masks
    EXPECT_TRUE(windowStyle() & WS_VISIBLE);
    EXPECT_EQ(primaryWidth(), 1024);
    ASSERT_FALSE(blits().empty());
    clearBlits();
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            backPixel(x, y) = uint16_t(x ^ (y << 5));
    // The arguments are left, top, width and height, so the right edge is 40 and the bottom 60,
    // both exclusive. That makes (39, 59) the last pixel copied and (40, 59) the first one left
    // alone.
    presentRect(10, 20, 30, 40);
    ASSERT_EQ(blits().size(), 1u);
    EXPECT_EQ(blits()[0].src.left, 10);
    EXPECT_EQ(blits()[0].src.bottom, 60);
    EXPECT_EQ(blits()[0].dst.left, 10); // client coordinates once the origin is taken off
    EXPECT_EQ(primaryPixel(39, 59), uint32_t(uint16_t(39 ^ (59 << 5))));
    EXPECT_EQ(primaryPixel(40, 59), 0u); // outside the rectangle nothing changed
    // One present came from the start itself and one from the call above.
    EXPECT_EQ(g_presentCount, 2u);
}

TEST_F(Display, FullScreenWaitsForTheGameAndShrinksOnEightHundredBySixHundred) {
    g_engineSettings->displayMode = 2;
    engineStartup();
    EXPECT_FALSE(g_displayReady); // before the game has started nothing is created
    EXPECT_FALSE(ddExists());
    engineShutdown();

    initEngineSettings();
    start(2);
    // Without the panning option, 800 x 600 keeps the 1024 x 768 back buffer and scales it down on
    // the way out.
    ASSERT_TRUE(g_shrinkMode);
    EXPECT_EQ(g_backBuffer.width, 1024u);
    EXPECT_TRUE(ddFullScreen());
    EXPECT_EQ(primaryWidth(), 800);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            backPixel(x, y) = uint16_t(x * 64 + y);
    clearBlits();
    presentRect(100, 100, 64, 64);
    ASSERT_EQ(blits().size(), 1u);
    const Rect& s = blits()[0].src; // scaled by 25/32 and widened
    // 100 x 25/32 is 78.1, and the left edge lies a little before that. The width of 64 becomes 50
    // and is widened to 53, so pixels on the border of the scaled area are redrawn too.
    EXPECT_EQ(s.left, 77);
    EXPECT_EQ(s.top, 77);
    EXPECT_EQ(s.right, 77 + 53);
    // shrinkScale goes the other way, from a surface coordinate to the back-buffer coordinate
    // whose pixel is shown there.
    EXPECT_EQ(primaryPixel(100, 90), uint32_t(uint16_t(shrinkScale(100) * 64 + shrinkScale(90))));

    // Here the last two arguments are the inclusive bottom right corner, unlike the width and
    // height of presentRect.
    shrinkToSurface(0, 0, 799, 599);
    const uint16_t* shrunk = reinterpret_cast<const uint16_t*>(shrinkBuffer());
    // 799 x 32/25 is 1022.72, cut to 1022, so the last back-buffer column, 1023, is not sampled.
    EXPECT_EQ(shrinkScale(799), 1022);
    EXPECT_EQ(shrunk[599 * 800 + 799], uint16_t(1022 * 64 + shrinkScale(599)));
    EXPECT_EQ(shrunk[0], 0);
}

// The offset is a third of the cursor position, held between 0 and 223 across and 0 and 167 down,
// one less than the 224 and 168 pixels that do not fit on the screen. So 670 / 3 gives 223, while
// 799 / 3 would be 266 and is cut to 223.
TEST_F(Display, PanOffsetFollowsTheCursorWithinItsLimits) {
    struct Case {
        int cx, cy, x, y;
    } cases[] = {{799, 599, 223, 167}, {2, 2, 0, 0}, {3, 6, 1, 2}, {-50, 300, 0, 100}, {670, 501, 223, 167}};
    for (const Case& c : cases) {
        setHeadlessCursorPos(c.cx, c.cy);
        int32_t x, y;
        panOffsetFromCursor(x, y);
        EXPECT_EQ(x, c.x) << c.cx;
        EXPECT_EQ(y, c.y) << c.cy;
    }
}

TEST_F(Display, PanningShowsTheFullPictureThroughTheOffset) {
    g_options = static_cast<OptionsRecord*>(std::calloc(1, sizeof(OptionsRecord)));
    // Must be set before the start, which decides between shrinking and panning.
    g_options->panIn800x600 = 1;
    start(2);
    ASSERT_FALSE(g_shrinkMode);
    EXPECT_EQ(g_backBuffer.width, 1024u);
    setHeadlessCursorPos(300, 150); // offset (100, 50)
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            backPixel(x, y) = uint16_t(x + y * 3);
    clearBlits();
    postMessage({WM_MOUSEMOVE, 0, packPoint(300, 150)});
    pumpWindowMessages();
    ASSERT_FALSE(blits().empty()); // every move presents the whole picture
    // The screen's corner shows back-buffer pixel (100, 50), whose value is 100 + 150 = 250.
    EXPECT_EQ(primaryPixel(0, 0), uint32_t(100 + 50 * 3));
    UiEvent e;
    popInputEvent(e);
    // Input is reported in picture coordinates: the offset is added to the cursor, 300 + 100 and
    // 150 + 50.
    EXPECT_EQ(e.x, 400);
    EXPECT_EQ(e.y, 200);
    freeOptionsRecord();
}

TEST_F(Display, ModeSwitchFallsBackToTheOtherKindWithoutRememberingIt) {
    setHeadlessDisplayModes({mode16(1024, 768, 0xF800, 0x7E0, 0x1F), mode8(640, 480)});
    start(0, 1);
    EXPECT_EQ(setColourKind(1), 0); // 8 bits cannot be had in 1024 x 768, and no fallback is asked
    EXPECT_EQ(setDisplayModeNumber(1), 1);
    EXPECT_FALSE(g_isPalettized);
    // The setting still holds the kind that was asked for, while g_isPalettized tells which one is
    // in use. Keeping them apart lets the fallback leave the player's choice alone.
    EXPECT_EQ(g_engineSettings->colourKind, 1u);
    EXPECT_EQ(g_engineSettings->displayMode, 1u);
    EXPECT_TRUE(ddFullScreen());
    EXPECT_EQ(g_backBuffer.width, 1024u);
    EXPECT_EQ(setDisplayModeNumber(1), 1); // nothing to do
    EXPECT_EQ(setDisplayModeNumber(0), 1);
    EXPECT_FALSE(ddFullScreen());
}

// Bytes are i / 3, so palette entry n has red, green and blue all equal to n and a misplaced entry
// shows at once.
TEST_F(Display, EightBitKindKeepsTheSystemColoursAroundTheGamePalette) {
    std::string palette(768, 0);
    for (int i = 0; i < 768; ++i)
        palette[size_t(i)] = char(i / 3);
    std::string pack = pk2Image({{"defaul0.pal", palette}, {"rgbto80.dat", std::string(32768, '\x05')}});
    makeDir("data");
    ASSERT_TRUE(writeFile("data/colours.pk2", pack.data(), pack.size()));
    // The pack file has to exist by now, because the start loads the palette and the colour table
    // from it.
    start(1, 1);
    EXPECT_EQ(g_rgbto8[77], 5); // the tables of the requested palette were loaded
    ASSERT_TRUE(g_displayReady);
    EXPECT_TRUE(g_backBuffer.isEightBit());
    const PaletteEntry* pal = currentPalette();
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(pal[7].red, 192);    // system light grey
    EXPECT_EQ(pal[255].blue, 255); // system white
    EXPECT_EQ(pal[100].green, 100);
    EXPECT_EQ(pal[100].flags, PC_NOCOLLAPSE);
    std::vector<uint8_t> other(768, 7);
    // Entry 10 takes the new value while entry 9 keeps its system colour: Windows reserves the
    // first ten and last ten entries.
    applyPaletteEntries(other.data());
    EXPECT_EQ(currentPalette()[10].red, 7);
    EXPECT_EQ(currentPalette()[9].red, 166);
    EXPECT_EQ(reattachPalette(), 0);
}

// The number shown is the error code plus 0x778A0000 in 32-bit arithmetic. DDERR_SURFACELOST is
// 0x887601C2, so the sum wraps round to 0x1C2, which is 450.
TEST_F(Display, FailingCallsStopWithTheDirectDrawErrorNumberOnce) {
    failDdCall(DdCall::CreateOffscreen, DDERR_SURFACELOST);
    EXPECT_EQ(stopText([&] { start(0); }), "DirectDraw Error #450");
    EXPECT_EQ(shownMessageBoxes().size(), 1u);

    // The stop left the first start half done, so platform, engine and display state are all reset
    // before the second one.
    plat::init(Backend::Headless);
    resetEngineCoreState();
    resetDisplayState();
    initEngineSettings();
    failDdCall(DdCall::SetCooperativeLevel, DDERR_GENERIC);
    // This code is not in DirectDraw's own range, so the sum does not wrap to a small number and
    // prints as a negative one.
    EXPECT_EQ(stopText([&] { start(0); }),
              "DirectDraw Error #" + std::to_string(int32_t(0x80004005u + 0x778A0000u)));
}

TEST_F(Display, PaintRetriesBusyAndLostSurfaces) {
    start(1);
    backPixel(5, 5) = 0x1234;
    // The blit fails twice and succeeds on the third try, within a single presentRect call.
    failDdCall(DdCall::Blt, DDERR_SURFACEBUSY, 2);
    presentRect(0, 0, 16, 16);
    EXPECT_EQ(primaryPixel(5, 5), 0x1234u);
    failDdCall(DdCall::Blt, DDERR_SURFACELOST);
    failDdCall(DdCall::RestorePrimary, DDERR_WRONGMODE);
    int restores = ddCallCount(DdCall::RestorePrimary), modes = ddCallCount(DdCall::SetDisplayMode);
    backPixel(6, 5) = 0x4321;
    presentRect(0, 0, 16, 16);
    EXPECT_EQ(primaryPixel(6, 5), 0x4321u);
    // The first restore reports a wrong mode, the display mode is then set once more, and the
    // second restore succeeds before the blit is repeated.
    EXPECT_EQ(ddCallCount(DdCall::RestorePrimary), restores + 2);
    EXPECT_EQ(ddCallCount(DdCall::SetDisplayMode), modes + 1);
    EXPECT_TRUE(shownMessageBoxes().empty());
    // A surface that cannot be restored is fatal.
    failDdCall(DdCall::Blt, DDERR_SURFACELOST);
    failDdCall(DdCall::RestorePrimary, DDERR_GENERIC);
    EXPECT_NE(stopText([] { presentRect(0, 0, 4, 4); }).find("DirectDraw Error #"), std::string::npos);
}

TEST_F(Display, PaintBeforeTheDisplayIsReadyIsNotHandled) {
    EXPECT_EQ(paintWindow(), 0);
}

// A 1024-pixel desktop rules out windowed play during the probe, yet shutting down marks the
// 16-bit windowed entry as available. The 8-bit entry stays closed.
TEST_F(Display, ShutDownLeavesWindowedPlayOpenWhenNoModeOffersIt) {
    setHeadlessDesktop(1024, 768, 16);
    start(1);
    EXPECT_FALSE(g_displayModeTable[0][0].available);
    // Shutting down ends the process, so the call leaves by ProcessExit and the table and platform
    // are inspected afterwards.
    EXPECT_THROW(shutDown(nullptr), ProcessExit);
    EXPECT_TRUE(g_displayModeTable[0][0].available);
    EXPECT_FALSE(g_displayModeTable[1][0].available);
    EXPECT_FALSE(ddExists()); // the engine's chain released the display and the window
    EXPECT_FALSE(windowExists());
}

} // namespace
