// The video playback window: one row of the video table played in a small window over the running
// game, or modally over the whole screen, the display switched to 8-bit colour and 640 x 480 for the
// time of the video when the game runs full screen.
#pragma once
#include <cstdint>

class Window;
struct UiEvent;

struct VideoWindowState {
    // The busy counter (0 or 1): read by the game frame and by what holds input while a video plays.
    uint32_t playing = 0;
    Window* window = nullptr;
    int32_t entry = -1;
    bool finished = false;
    uint32_t finishedAt = 0;
};
extern VideoWindowState g_video;

// Whether the row names a video and its file is found; rows outside the table have none.
bool videoExists(int32_t entry);
// 0 while a video plays (nothing changes), 1 otherwise. afterCallback (may be null) runs after a
// full-screen video ends, before its window closes.
int32_t playVideo(int32_t entry, void (*afterCallback)());
// The section's end callback: the video ended.
void markVideoFinished();
// Ends a windowed video at once and closes its window; a full-screen one ends only by its own loop.
void stopVideo();
// Run on every routed event: a finished windowed video's window closes.
void closeVideoWindowIfFinished();
uint32_t isVideoPlaying();
// The frame picture's paint: clears the screen around the 640 x 480 video area.
void drawVideoFrame(uint32_t id, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                    int32_t);
// The modal filter of a full-screen video: any key or control event skips it.
uint32_t videoEventFilter(UiEvent* event);

// What tests look at: the window (null when none), the current row (-1 when none) and the finished flag.
Window* videoWindow();
int32_t currentVideoEntry();
bool videoFinished();

void resetVideoWindowState();
