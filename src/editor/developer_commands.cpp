/*
 * Carries out the numbered commands of the developer menu, and adds a screen shot stitched from
 * several map views and a timed drawing loop. A command id is sorted by range; the switches go
 * through a table whose answer decides whether the options are saved and the menu checks
 * refreshed. Most of them flip a word in the option, engine or UI records, while the test
 * variables, the busy count and the shot's allocator live in g_developer. Map editor and station
 * edits change the world, so both first ask whether a networked game is running.
 */
#include "editor/developer_commands.h"

#include "detail_windows/station_detail.h"
#include "editor/scenario_text.h"
#include "editor/undo_redo.h"
#include "engine/bitmap.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/options.h"
#include "engine/pcx.h"
#include "engine/pixel_format.h"
#include "engine/settings.h"
#include "engine/timing.h"
#include "engine/ui_settings.h"
#include "mapview/editor_frame.h"
#include "mapview/map_camera.h"
#include "mapview/map_renderer.h"
#include "mapview/map_view.h"
#include "mapview/tool_overlay.h"
#include "mapview/track_pictures.h"
#include "mapview/view_list.h"
#include "screens/screen_switch.h"
#include "ui/cursor.h"
#include "ui/map_section.h"
#include "ui/screen_update.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/net_session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

DeveloperCommandsState g_developer;

namespace {

// Text numbers for getText: two refusals shown in a message box, and the pattern for the wide
// shot's file name, which takes a three-digit number.
constexpr int kEightBitText = 344, kNotOnMapText = 367, kWideShotNameText = 10;
constexpr int32_t kBenchmarkPasses = 20;

// The colour-depth test's masks, 1 to 5 bits a channel in 5-5-5 places. Green keeps a bit less than
// the others at 4 and 5 bits, so the two steps are told apart.
struct ChannelMasks {
    uint32_t red, green, blue;
};
// Row n belongs to command 44200 + n. A row keeps the topmost bits of a channel: red 0x7000 is
// bits 14 to 12, which leaves eight levels.
constexpr ChannelMasks kDepthMasks[5] = {
    {0x4000, 0x0200, 0x0010}, {0x6000, 0x0300, 0x0018}, {0x7000, 0x0380, 0x001C},
    {0x7800, 0x0380, 0x001E}, {0x7C00, 0x03C0, 0x001F},
};

// The one test for a shared world, asked by the map editor switch and the station aids. A count of
// 0 or 1 leaves both usable.
bool lockstep() {
    return getNetPlayerCount() >= 2;
}

// Any nonzero word becomes 0, so a word that held 5 goes to 0, then 1, and from there alternates
// between the two.
uint32_t flip(uint32_t v) {
    return v == 0 ? 1 : 0;
}

// The hook may be unset; the menu's checks are then left as they are.
void refreshMenuChecks() {
    if (g_engineHooks.syncDebugMenuChecks) g_engineHooks.syncDebugMenuChecks();
}

// The word at 44 is a detail word with a developer range of its own.
void setOptionWord44(int32_t v) {
    // Copied as bytes, so the signed value reaches its offset without a typed pointer into the
    // record.
    std::memcpy(reinterpret_cast<uint8_t*>(g_options) + 44, &v, sizeof v);
}

// One switch of the table; false for an id the table does not hold (nothing changed, nothing saved).
bool applyDebugToggle(uint32_t id) {
    // The three records are used without a test, so the caller must have checked their pointers
    // first, as handleDebugToggleCommand does.
    OptionsRecord& o = *g_options;
    EngineSettings& e = *g_engineSettings;
    UiSettings& u = *g_uiSettings;
    switch (id) {
    case 42000:
        o.detailLevels[10] = flip(o.detailLevels[10]);
        return true; // the word at 48
    case 42001:
        o.playOpeningVideo = flip(o.playOpeningVideo);
        return true;
    case 42002:
        o.devSwitch42002 = flip(o.devSwitch42002);
        return true;
    case 42003:
        o.drawPolygonLines = flip(o.drawPolygonLines);
        return true;
    case 42004:
        o.highlightObjectSquares = flip(o.highlightObjectSquares);
        // Flipping the word alone would leave the overlay as it was last computed.
        computeToolOverlay(0);
        return true;
    case 42005:
        u.outlinePresented = flip(u.outlinePresented);
        return true;
    // In a networked game the toggle is not even called, and the false answer also keeps the
    // caller from saving and from refreshing the menu.
    case 42006:
        // The editor frame changes the map outside every command.
        return !lockstep() && toggleMapEditorFromMenu();
    case 42007:
        o.showInGameVideos = flip(o.showInGameVideos);
        return true;
    case 42008:
        u.controlOutlineMask = 0;
        return true;
    case 42009:
        // Sets the low 16 bits at once, where the group from 42050 flips bits 0 to 9 one at a
        // time.
        u.controlOutlineMask = 65535;
        return true;
    case 42010:
        u.videoStatistics = flip(u.videoStatistics);
        return true;
    case 42011:
        o.showMultiplayerStats = flip(o.showMultiplayerStats);
        return true;
    case 42012:
        o.dimForeignTrack = flip(o.dimForeignTrack);
        // The rectangle includes its last column and row, so without a map its corner would be -1,
        // -1.
        if (g_mapWidth > 0 && g_mapHeight > 0)
            refreshTrackGraphicsRect(0, 0, g_mapWidth - 1, g_mapHeight - 1);
        return true;
    case 42014:
        o.allowAnyEngine = flip(o.allowAnyEngine);
        return true;
    case 42015:
        o.editorUndo = flip(o.editorUndo);
        // The call takes no argument, so the flip comes first and the option already holds its new
        // value.
        setEditorUndoOption();
        return true;
    case 42016:
        e.memoryUsageMonitor = flip(e.memoryUsageMonitor);
        return true;
    case 42017:
        o.option112 = flip(o.option112);
        updateRotationImageSets();
        return true;
    case 42018:
        o.disableBuildingFizzle = flip(o.disableBuildingFizzle);
        return true;
    case 42019:
        o.allowAnyBuilding = flip(o.allowAnyBuilding);
        return true;
    case 42020:
        o.alwaysAllowElectricTrack = flip(o.alwaysAllowElectricTrack);
        return true;
    case 42021:
        o.frameRateMonitor = flip(o.frameRateMonitor);
        return true;
    case 42022:
        o.option80 = flip(o.option80);
        return true;
    case 42023:
        e.showTextRectangles = flip(e.showTextRectangles);
        return true;
    case 42024:
        u.drawWindowFrames = flip(u.drawWindowFrames);
        return true;
    case 42025:
        return true;
    case 42026:
        e.networkDebugMode = flip(e.networkDebugMode);
        return true;
    case 42027:
        e.networkIgnoreHeartbeats = flip(e.networkIgnoreHeartbeats);
        return true;
    case 42028:
        o.allowOutOfOrderCampaign = flip(o.allowOutOfOrderCampaign);
        return true;
    default:
        break;
    }
    // The groups: each takes only the values its menu items stand for, as a loaded file's are held.
    if (id >= 42050 && id <= 42059) {
        // Flips a single bit and leaves the rest: 42053 turns bit 3, value 8, on or off, so
        // several outlines can be combined.
        u.controlOutlineMask ^= 1u << (id - 42050);
        return true;
    }
    if (id >= 42210 && id <= 42229) {
        // The first id of a group stands for 0, so 42210 to 42229 store 0 to 19.
        g_developer.testVariable1 = id - 42210;
        return true;
    }
    if (id >= 42250 && id <= 42269) {
        g_developer.testVariable2 = id - 42250;
        return true;
    }
    if (id >= 42360 && id <= 42366) {
        // Here the second item is the zero: 42360 stores -1 and 42366 stores 5.
        setOptionWord44(int32_t(id) - 42361);
        return true;
    }
    if (id >= 42370 && id <= 42373) {
        o.bridgeAvailability = uint8_t(id - 42370);
        return true;
    }
    if (id >= 42380 && id <= 42385) {
        o.simulatedLag = id - 42380;
        return true;
    }
    if (id >= 42390 && id <= 42396) {
        o.simulatedPacketLoss = id - 42390;
        return true;
    }
    if (id >= 42400 && id <= 42404) {
        o.simulatedThroughput = id - 42400;
        return true;
    }
    // Reached by ids without a case or group, such as 42013. The caller then saves nothing.
    return false;
}

// Clears the progress and saves at once, since the menu handler does not save for it. g_options
// must be set, which that handler checks.
void resetTutorial() {
    OptionsRecord& o = *g_options;
    o.tutorialFlag = 1;
    std::memset(o.tutorialProgress, 0, sizeof o.tutorialProgress);
    o.tutorialStarted = 0;
    saveOptionsFile();
}

// The step indexes the table unchecked and must be 0 to 4, as the range 44200 to 44204 gives. The
// screen is drawn whole and shown at once so that the new masks can be seen.
void setDepthMasks(uint32_t step) {
    const ChannelMasks& m = kDepthMasks[step];
    setPixelFormatMasks(m.red, m.green, m.blue);
    redrawWholeScreen();
    updateScreen();
}

// The station aids edit the shown station's picture only.
void stationAid(uint32_t id) {
    // Asked here again whatever the menu shows, because no later step stands between the id and
    // the edit.
    if (!stationAidsAvailable()) return;
    if (id == 44300 || id == 44301) {
        for (int32_t n = 0; n < kStationImprovementBits; ++n)
            id == 44300 ? addStationBuildingForEdit(n) : removeStationBuildingForEdit(n);
    } else if (id >= 44310 && id <= 44339) {
        const int32_t n = int32_t(id - 44310);
        // The shown mask decides the direction: with bit 2 set, 44312 removes building 2, and with
        // it clear the same id adds it. The bound is tested before the shift.
        if (n < kStationImprovementBits && (shownStationMask() >> n) & 1)
            removeStationBuildingForEdit(n);
        else
            addStationBuildingForEdit(n);
    } else if (id >= 44380 && id <= 44387) {
        setStationBackground(int32_t(id - 44380));
    } else if (id >= 44400 && id <= 44405) {
        setStationArtStyle(int32_t(id - 44400));
    }
    // Also reached by ids in the gaps between the ranges, such as 44350, which edit nothing.
    refreshMenuChecks();
}

} // namespace

bool stationAidsAvailable() {
    return g_screenMode == kStationDetailScreen && !lockstep();
}

void handleDebugToggleCommand(uint32_t id) {
    // The order matters: the pointers are tested before applyDebugToggle uses them, and its false
    // answer skips both the save and the menu refresh.
    if (g_options && g_engineSettings && g_uiSettings && applyDebugToggle(id)) {
        saveOptionsFile();
        refreshMenuChecks();
    }
    redrawWholeScreen();
}

void handleDeveloperMenuCommand(uint32_t id) {
    if (id >= 42000 && id <= 42998) {
        handleDebugToggleCommand(id);
    } else if (id == 44000 || id == 44001) {
        saveScreenShot(int(id - 44000));
    } else if (id >= 44002 && id <= 44006) {
        // The id carries the width and the height is twice that: 44002 asks for 2 by 4 views,
        // 44006 for 6 by 12.
        const int32_t wide = int32_t(id - 44000);
        if (g_screenMode == kMainMapScreen)
            saveMultiScreenShot(wide, 2 * wide);
        else
            showMessageBox(getText(kNotOnMapText), 0);
    } else if (id == 44100) {
        if (g_options) resetTutorial();
    } else if (id == 44101) {
        exportScenarioText();
    } else if (id == 44102) {
        importScenarioText(true);
    } else if (id >= 44200 && id <= 44204) {
        setDepthMasks(id - 44200);
    } else if (id >= 44300 && id <= 44405) {
        stationAid(id);
    }
    // 41300-41303 (players and companies) and anything else: nothing.
}

void saveMultiScreenShot(int32_t wide, int32_t high) {
    // The copy below moves two bytes a pixel, which an 8-bit screen does not have.
    if (g_isPalettized) {
        showMessageBox(getText(kEightBitText), 0);
        return;
    }
    MapView* view = findMainMapView();
    // The counts must be above 0 because they are multiplied into unsigned sizes.
    if (!view || wide <= 0 || high <= 0 || !g_backBuffer.pixels || g_backBuffer.isEightBit()) return;
    // Each step is drawn at the back buffer's top-left, so a step is at most the back buffer.
    const int32_t w = std::min<int32_t>(view->width, int32_t(g_backBuffer.width));
    const int32_t h = std::min<int32_t>(view->height, int32_t(g_backBuffer.height));
    if (w <= 0 || h <= 0) return;
    Bitmap picture{};
    picture.kind = Bitmap::kPlain;
    // For a 1024 by 768 view taken 2 by 4 the picture is 2048 by 3072, or 12,582,912 bytes at two
    // bytes a pixel.
    picture.width = uint32_t(wide * w);
    picture.height = uint32_t(high * h);
    // Whatever function is set here must return memory that std::free accepts, as it is released
    // that way below. On null the view has not been moved yet, so there is nothing to put back.
    picture.pixels =
        static_cast<uint8_t*>(g_developer.multiShotAlloc(size_t(picture.width) * picture.height * 2));
    if (!picture.pixels) return;

    // Kept so that the view and the followed object can be put back after the scrolling.
    const int32_t x0 = view->originX, y0 = view->originY;
    const uint32_t followed = g_followedObject;
    // Hidden so that the cursor is not copied into the picture; the show after the loops pairs
    // with it.
    if (g_cursorManager) g_cursorManager->hide(false);
    resetClipRect();
    const size_t rowBytes = size_t(w) * 2;
    for (int32_t r = 0; r < high; ++r) {
        for (int32_t c = 0; c < wide; ++c) {
            // Counted from the saved origin and not from the last step, so a step that lands
            // elsewhere does not shift those after it.
            view->scrollTo(x0 + c * w, y0 + r * h);
            drawMapView(view, &g_backBuffer, 0, 0, 0, 0, 9999, 9999);
            // Copied line by line because the picture and the back buffer differ in width. With
            // 1024 by 768 steps and a picture 2048 wide, the step at column 1, row 1 starts at
            // pixel 768 * 2048 + 1024 = 1,573,888, which is byte 3,147,776.
            for (int32_t y = 0; y < h; ++y)
                std::memcpy(picture.pixels + (size_t(r * h + y) * picture.width + size_t(c * w)) * 2,
                            g_backBuffer.pixels + size_t(y) * g_backBuffer.stride(), rowBytes);
        }
    }
    if (g_cursorManager) g_cursorManager->show(false);

    char digits[4];
    // The remainder keeps the number to three digits, so they fit the four bytes with their zero:
    // 1007 gives 007.
    std::snprintf(digits, sizeof digits, "%03u", takeScreenShotNumber() % 1000);
    writePcxScreenshot(formatMessage(getText(kWideShotNameText), digits), picture, true, 0, 0,
                       int32_t(picture.width), int32_t(picture.height));
    // The one release: the earlier returns leave before there are any pixels to free.
    std::free(picture.pixels);
    view->scrollTo(x0, y0);
    // Set after scrollTo, so that a change made by scrolling does not outlast the shot.
    g_followedObject = followed;
    // The steps were drawn over whatever lies at the back buffer's top-left.
    redrawWholeScreen();
    updateScreen();
}

void runDisplayBenchmark(int32_t kind) {
    static constexpr const char* kLabels[3] = {"Blit 1024 x 768 To Screen - No Redrawing",
                                               "Redraw Screen - No Blit", "Change X/Y and Blit"};
    // The kind also indexes kLabels, so it has to be refused before use.
    if (kind < 0 || kind > 2) return;
    MapView* view = findMainMapView();
    // No return may come between this and the decrement, or the count would stay above 0 after the
    // benchmark.
    ++g_developer.editorBusy;
    const uint32_t start = getTickMs();
    for (int32_t pass = 0; pass < kBenchmarkPasses; ++pass) {
        if (kind == 0) {
            presentRect(0, 0, 1024, 768);
        } else if (kind == 1) {
            redrawWholeScreen();
            updateScreen(false);
        } else {
            // Ten passes move by -1 and ten by 1, so the moves cancel out.
            const int32_t d = pass % 2 ? 1 : -1;
            if (view) view->scrollBy(d, d);
            updateScreen();
        }
    }
    --g_developer.editorBusy;
    char perPass[32];
    std::snprintf(perPass, sizeof perPass, "%.1f", double((getTickMs() - start) / kBenchmarkPasses));
    char text[96];
    std::snprintf(text, sizeof text, "%s - %s ", kLabels[kind], perPass);
    showCornerText(text, false);
    updateScreen();
}

void resetDeveloperCommandsState() {
    // The default initialisers apply again, so multiShotAlloc goes back to std::malloc as well.
    g_developer = DeveloperCommandsState{};
}
