// The video section: a control that plays a video of the game's fixed video table inside a window,
// drawn 1:1 or stretched, looping, held on its last frame or closed with a completion callback,
// and the subtitle lines read from "data\videotxt.def".
#pragma once
#include "ui/control.h"

#include <cstdint>
#include <string>

namespace plat {
struct SmackVideo;
}

constexpr int32_t kVideoCount = 105;
// The control id of the video section the frame pump advances.
constexpr uint32_t kVideoSectionId = 251;

// A row of the video table. flag1: read by the playback window; flag2: preload; flag3: loop;
// flag4: the section draws the video itself (without it the video library showed the frames; here the
// section draws them too); flag5: not read here.
struct VideoRow {
    const char* name;
    uint8_t flag1, flag2, flag3, flag4, flag5;
};
const VideoRow& videoRow(int32_t number); // row 0 for numbers outside the table

using VideoDoneFn = void (*)();

class SmackSectionControl : public Control {
  public:
    uint32_t stretch = 0;
    uint32_t sound = 0;
    uint32_t holdLastFrame = 0;
    int32_t videoNumber = 0;
    int32_t subtitleLine = -1;
    plat::SmackVideo* video = nullptr;
    uint8_t* frameBuffer = nullptr;
    uint16_t* colourTable = nullptr;
    uint32_t paletteStamp = 127;
    VideoDoneFn completion = nullptr;
    bool held = false; // the completion of a held video was told

    // Run-time constructor: the base's, then the defaults.
    explicit SmackSectionControl(const ControlRecord* record);
    // File constructor: the 69-byte layout record (the flags at offsets 57, 61, 65).
    explicit SmackSectionControl(const struct WinControlEntry& entry);
    ~SmackSectionControl() override;

    void openVideo(int32_t number);
    void closeVideo();
    void advanceIfDue(int flag);

    uint32_t handleEvent(UiEvent* event) override;
    void refresh() override;
    void paint() override;
    void onStateChanged() override;

  private:
    bool drawsItself() const;
    bool wholeScreen8Bit();
    bool decodesIntoBackBuffer();
    void nextFrameStep();
    void buildColourTable();
    void ended();
};

// The factory of the kind, for layouts.
Control* createSmackSectionFromEntry(const WinControlEntry& entry);

// Subtitles of "data\videotxt.def": each known video gets up to its lines {first, last, text}.
constexpr int32_t kSubtitleTextBytes = 128;
struct SubtitleLine {
    int32_t first = -1, last = -1;
    char text[kSubtitleTextBytes] = {};
};
int loadVideoSubtitles(); // 1, or 0 when the file cannot be opened
// Parses the file's text; what a loader would make of these bytes.
void parseVideoSubtitles(const char* text, size_t size);
int32_t subtitleSlotOf(int32_t videoNumber);
int32_t subtitleLineAt(int32_t slot, int32_t timeMs);
// The subtitle of the current video: slot, line and text (null when none shows).
int32_t currentSubtitleSlot();
int32_t currentSubtitleLine();
const char* currentSubtitleText();
// What the screen update draws over everything: true when a line shows, then draws it.
bool subtitleShowing();
void drawSubtitle();
// Where the line is drawn on the current screen.
struct SubtitleBox {
    int32_t x, y, width, height;
};
SubtitleBox subtitleBox();
size_t subtitleVideoCount();

// The CD drive's letter for the second search path ("%1:anim\%2.smk"); 0 = no drive.
extern char g_videoCdDrive;

// The subtitle side of opening, stepping and closing a video.
void subtitleStart(int32_t videoNumber);
void subtitleTick(bool videoOpen);
void subtitleStop();
void resetVideoSubtitles();

void resetVideoSections();
