/*
 * Plays a numbered video inside a control by decoding frames into a buffer and converting them to
 * screen pixels. openVideo finds the file, gives the decoder its target and makes the first step;
 * later steps come from advanceIfDue or from paint. nextFrameStep decodes and marks the changed
 * areas, and paint then copies them through the colour table. A step can reach the end and close
 * the video, so code after one must test the pointer again. Completion is reported for a finished,
 * held or unopenable video, but not when a loop restarts.
 */
#include "ui/video_section.h"

#include "engine/bitmap.h"
#include "engine/cd_music.h"
#include "engine/color.h"
#include "engine/display.h"
#include "engine/font.h"
#include "engine/pack_archive.h"
#include "engine/pixel_format.h"
#include "engine/resource_cache.h"
#include "engine/ui_settings.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "ui/control_commands.h"
#include "ui/screen_update.h"
#include "ui/win_layout.h"

#include <algorithm>
#include <cstring>

char g_videoCdDrive = 0;

namespace {

constexpr uint32_t kOutlineColour = 0x7FFF;

// The stamp of the colour table: the pixel format it was built for.
uint32_t displayStamp() {
    return uint32_t(g_pixelFormat) + 1;
}

// Reads four bytes, lowest first. A record too short for the field gives 0, which leaves the flag
// off; the last flag, at 65, exactly fits a 69-byte record.
uint32_t readU32(const std::vector<uint8_t>& b, size_t at) {
    if (at + 4 > b.size()) return 0;
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

} // namespace

Control* createSmackSectionFromEntry(const WinControlEntry& entry) {
    return new SmackSectionControl(entry);
}

SmackSectionControl::SmackSectionControl(const ControlRecord* record) : Control(record) {}

SmackSectionControl::SmackSectionControl(const WinControlEntry& entry) : Control(&entry.common) {
    stretch = readU32(entry.record, 57);
    sound = readU32(entry.record, 61);
    holdLastFrame = readU32(entry.record, 65);
}

SmackSectionControl::~SmackSectionControl() {
    closeVideo();
}

bool SmackSectionControl::drawsItself() const {
    return videoRow(videoNumber).flag4 != 0;
}

// True only when the section covers an 8-bit back buffer exactly. buildColourTable then gives the
// display the video's palette, which would be wrong if anything else shared the screen.
bool SmackSectionControl::wholeScreen8Bit() {
    return screenX() == 0 && screenY() == 0 && rec.width == int32_t(g_backBuffer.width) &&
           rec.height == int32_t(g_backBuffer.height) && g_backBuffer.isEightBit();
}

// The library writes a frame 1:1 from the buffer's corner: straight into the back buffer only when
// the video is the whole screen's size; a smaller one is decoded into the frame buffer and stretched.
bool SmackSectionControl::decodesIntoBackBuffer() {
    if (!video || !drawsItself() || !wholeScreen8Bit()) return false;
    const plat::SmackInfo& info = plat::smackInfo(video);
    return int32_t(info.width) == rec.width && int32_t(info.height) == rec.height;
}

// May be called with nothing open. The decoder is closed before the buffer it writes to is freed.
// Completion is not called here; callers that want it do so themselves.
void SmackSectionControl::closeVideo() {
    if (video) plat::smackClose(video);
    video = nullptr;
    delete[] frameBuffer;
    frameBuffer = nullptr;
    delete[] colourTable;
    colourTable = nullptr;
    held = false;
    subtitleStop();
}

void SmackSectionControl::openVideo(int32_t number) {
    closeVideo();
    // This clears the control's own flag, so later videos in the same section stay silent too
    // unless the flag is set again.
    if (!plat::soundDeviceOpen()) sound = 0;
    videoNumber = number;
    subtitleLine = -1;
    subtitleStart(number);
    const std::string name = videoRow(number).name;
    std::string path = ".\\anim\\" + name + ".SMK";
    // The local folder comes first, then the CD drive, whose index counts from A: 3 gives D. An
    // index outside 0 to 25 means there is no drive to try.
    if (!plat::fileExists(path)) {
        path = g_cdDriveIndex >= 0 && g_cdDriveIndex <= 25
                   ? std::string(1, char('A' + g_cdDriveIndex)) + ":anim\\" + name + ".smk"
                   : std::string();
        if (path.empty() || !plat::fileExists(path)) path.clear();
    }
    // The preload and audio-track flags of the library have no counterpart: the decoder reads the
    // whole file and plays the first track. A file that is there but holds no video counts as missing.
    if (!path.empty()) video = plat::smackOpen(path, sound != 0);
    if (!video) {
        // Failure is reported like a normal end, so a screen waiting for the video can carry on.
        // Closing first also stops the subtitles started above.
        closeVideo();
        if (completion) completion();
        return;
    }
    // The buffer has the section's size, not the video's. Negative sizes count as 0, at least one
    // byte is allocated, and the zero fill gives defined pixels before the first frame.
    size_t bytes = size_t(std::max<int16_t>(rec.width, 0)) * size_t(std::max<int16_t>(rec.height, 0));
    frameBuffer = new uint8_t[std::max<size_t>(bytes, 1)]();
    // A row the section does not draw itself was shown by the video library straight on the display;
    // our decoder shows nothing, so the section draws those frames as well.
    if (decodesIntoBackBuffer())
        plat::smackToBuffer(video, g_backBuffer.pixels, g_backBuffer.width, g_backBuffer.width,
                            g_backBuffer.height);
    else
        plat::smackToBuffer(video, frameBuffer, uint32_t(rec.width), uint32_t(rec.width),
                            uint32_t(rec.height));
    refresh();
    nextFrameStep();
}

// With flag 0 the section is merely marked for redrawing; otherwise it steps once, and only when
// smackWait reports with 0 that the next frame is due.
void SmackSectionControl::advanceIfDue(int flag) {
    if (!isShown()) return;
    if (flag == 0)
        refresh();
    else if (video && plat::smackWait(video) == 0)
        nextFrameStep();
}

void SmackSectionControl::buildColourTable() {
    if (!video) return;
    const uint8_t* pal = plat::smackInfo(video).palette;
    if (!colourTable) colourTable = new uint16_t[256];
    if (wholeScreen8Bit()) {
        // The display takes the video's palette, so a stretched frame's indices are drawn as they are.
        applyPaletteEntries(pal);
        // Each index maps to itself, so paint can use the table in this mode as well.
        for (int i = 0; i < 256; ++i)
            colourTable[i] = uint16_t(i);
    } else {
        // Each colour byte is cut to five bits before packing: 200 becomes 25 and 255 becomes 31.
        for (int i = 0; i < 256; ++i)
            colourTable[i] = uint16_t(packColor(pal[i * 3] / 8, pal[i * 3 + 1] / 8, pal[i * 3 + 2] / 8));
    }
    // paint compares this stamp with the current pixel format and rebuilds the table after a
    // change.
    paletteStamp = displayStamp();
}

// A looping row is checked first, so it restarts even when holdLastFrame is set.
void SmackSectionControl::ended() {
    if (videoRow(videoNumber).flag3) {
        plat::smackGoto(video, 1);
        return;
    }
    if (!holdLastFrame) {
        // Closed before the callback runs, because the callback may open another video here and a
        // later close would end that one.
        closeVideo();
        if (completion) completion();
        refresh();
        return;
    }
    // Held on the last frame: the screen waiting for the end hears of it once.
    if (!held) {
        held = true;
        if (completion) completion();
    }
}

void SmackSectionControl::nextFrameStep() {
    // Subtitles are ticked before the early return, so they hear of a step even when the section
    // is hidden or has no video.
    subtitleTick(video != nullptr);
    if (!isShown() || !video) return;
    const plat::SmackInfo& info = plat::smackInfo(video);
    // Tested before decoding: with 100 frames, a frameNum of 99 goes to ended(). That call may
    // close the video, so info must not be used afterwards.
    if (info.frameNum + 1 >= info.frames) {
        ended();
        return;
    }
    bool decoded = plat::smackDoFrame(video);
    // A new palette must reach the table before the frame is painted, or its indices would show in
    // the old colours.
    if (decoded && info.newPalette) buildColourTable();
    plat::smackNextFrame(video);
    int32_t l, t, w, h;
    const int32_t sx = screenX(), sy = screenY();
    // A full-width section in a window is presented as whole columns.
    const bool wholeColumns = rec.width == 640 && currentDisplayMode() == 0;
    while (plat::smackToBufferRect(video, &l, &t, &w, &h)) {
        int32_t left = sx + l, top = sy + t, right = sx + l + w - 1, bottom = sy + t + h - 1;
        if (stretch && (int32_t(info.width) != rec.width || int32_t(info.height) != rec.height)) {
            int32_t vw = std::max<int32_t>(int32_t(info.width) - 1, 1),
                    vh = std::max<int32_t>(int32_t(info.height) - 1, 1);
            // Scales the changed area to the section and widens it by a pixel to cover rounding,
            // within the section's edges. For a 320-wide video in a 640-wide section, l = 100 and
            // w = 50 give offsets 199 to 301.
            left = std::max(sx, sx + l * rec.width / vw - 1);
            top = std::max(sy, sy + t * rec.height / vh - 1);
            right = std::min(sx + rec.width - 1, sx + (l + w) * rec.width / vw + 1);
            bottom = std::min(sy + rec.height - 1, sy + (t + h) * rec.height / vh + 1);
        }
        if (wholeColumns) top = sy, bottom = sy + rec.height - 1;
        addScreenDirtyRect(left, top, right, bottom, false);
    }
}

uint32_t SmackSectionControl::handleEvent(UiEvent* ev) {
    // Set the callback before sending CMD_OPEN_VIDEO: a file that can't be opened calls it from
    // inside that command.
    if (ev->type == CMD_SET_COMPLETION_CALLBACK && ev->p1 == rec.id)
        completion = reinterpret_cast<VideoDoneFn>(ev->p2);
    if (ev->type == CMD_OPEN_VIDEO && ev->p1 == rec.id) {
        openVideo(int32_t(ev->p2));
        return 0;
    }
    // No id is compared here, so a section rebuilds its table whichever control the event names.
    if (ev->type == CMD_REBUILD_COLOURS) buildColourTable();
    return Control::handleEvent(ev);
}

void SmackSectionControl::refresh() {
    if (isShown())
        addScreenDirtyRect(screenX(), screenY(), screenX() + rec.width - 1, screenY() + rec.height - 1,
                           false);
}

void SmackSectionControl::onStateChanged() {
    // Hiding the section ends its video without calling completion, and showing it again does not
    // reopen it.
    if (!isShown()) closeVideo();
    Control::onStateChanged();
}

void SmackSectionControl::paint() {
    if (drawingSwitchedOff()) {
        // With drawing off the video still advances, so its frames and subtitles keep time.
        if (isShown() && video && plat::smackWait(video) == 0) nextFrameStep();
        return;
    }
    const int32_t sx = screenX(), sy = screenY();
    int32_t left = std::max(sx, 0), top = std::max(sy, 0);
    int32_t right = std::min(sx + rec.width - 1, int32_t(g_backBuffer.width) - 1);
    int32_t bottom = std::min(sy + rec.height - 1, int32_t(g_backBuffer.height) - 1);
    if (g_clipToDrawRect) {
        left = std::max(left, g_drawRect.left);
        top = std::max(top, g_drawRect.top);
        right = std::min(right, g_drawRect.right);
        bottom = std::min(bottom, g_drawRect.bottom);
    }
    if (left > right || top > bottom) return;
    if (!video) {
        if (drawsItself()) clearRect(&g_backBuffer, left, top, right, bottom);
        return;
    }
    // Frame number 0 means no step has been completed, as when the video was opened while hidden,
    // so one is made before there is anything to copy.
    if (plat::smackInfo(video).frameNum == 0) nextFrameStep();
    // That step may have ended the video and freed the buffers.
    if (!video) return;
    if (paletteStamp != displayStamp() || !colourTable) buildColourTable();
    const plat::SmackInfo& info = plat::smackInfo(video);
    const bool eightBit = g_backBuffer.isEightBit();
    auto put = [&](int32_t x, int32_t y, uint8_t index) {
        uint32_t c = colourTable ? colourTable[index] : index;
        size_t at = size_t(y) * g_backBuffer.width + size_t(x);
        if (eightBit)
            g_backBuffer.pixels[at] = uint8_t(c);
        else
            reinterpret_cast<uint16_t*>(g_backBuffer.pixels)[at] = uint16_t(c);
    };
    if (stretch && (int32_t(info.width) != rec.width || int32_t(info.height) != rec.height)) {
        // The column step is 16.16 fixed point. For a 320-wide video in a 640-wide section it is
        // 32665, so offset 639 reads column 318 and stays inside the picture.
        const uint32_t step = uint32_t(double(int32_t(info.width) - 1) / rec.width * 65536.0);
        for (int32_t y = top; y <= bottom; ++y) {
            int32_t row = int32_t(int64_t(y - sy) * (int32_t(info.height) - 1) / rec.height);
            // Rows and columns are held to the section's size because the buffer is laid out by
            // it: openVideo gave the decoder rec.width as the row length, even for a narrower
            // video.
            row = std::clamp(row, 0, rec.height - 1);
            for (int32_t x = left; x <= right; ++x) {
                int32_t col = int32_t((uint32_t(x - sx) * step) >> 16);
                put(x, y,
                    frameBuffer[size_t(row) * size_t(rec.width) + size_t(std::min(col, rec.width - 1))]);
            }
        }
    } else if (!decodesIntoBackBuffer()) {
        // A 1:1 copy. It is skipped when the decoder writes straight into the back buffer, as the
        // pixels are already there.
        for (int32_t y = top; y <= bottom; ++y)
            for (int32_t x = left; x <= right; ++x)
                put(x, y, frameBuffer[size_t(y - sy) * size_t(rec.width) + size_t(x - sx)]);
    }
    if (g_uiSettings && (g_uiSettings->controlOutlineMask & kSmackSectionControl))
        frameOnBackBuffer(sx, sy, rec.width, rec.height, kOutlineColour);
}

// Resets the shared state; no section's video is closed here.
void resetVideoSections() {
    g_videoCdDrive = 0;
    resetVideoSubtitles();
}
