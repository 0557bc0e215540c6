// A screen or dialog: a rectangle, a background image set and a layer-sorted list of controls,
// usually loaded from a .win layout.
#pragma once
#include "engine/ui_event.h"

#include <cstdint>
#include <optional>
#include <string>

class Control;
struct WinLayout;

class Window {
  public:
    uint8_t flagByte = 0;
    int32_t x = 0, y = 0, w = 0, h = 0;
    int32_t originX = 0, originY = 0, originW = 0, originH = 0;
    int32_t frameX = 0, frameY = 0, frameW = 0, frameH = 0;
    int32_t movable = 0;
    int32_t helpLineControlId = 0;
    std::optional<std::string> imageSetName;
    uint32_t headerWord = 0;
    void* imageSet = nullptr;
    int32_t layer = 1;
    int32_t shown = 0;
    Window* above = nullptr;
    Window* below = nullptr;
    int32_t layoutWidth = 0, layoutHeight = 0;
    uint32_t tag = 0;
    Control* firstControl = nullptr;
    Control* lastControl = nullptr;

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void init();
    Window* loadLayout(int32_t x, int32_t y, const char* layoutName);
    // The part of loadLayout after the bytes are read: builds the window from a parsed layout.
    void buildFromLayout(int32_t x, int32_t y, const WinLayout& layout);
    void freeImages();
    void setLayer(int32_t layer, bool show, uint32_t tag);
    void setShown(bool shown);
    void invalidate();
    Control* findControl(uint32_t id) const;
    void addControl(Control* control);
    void removeControls(uint32_t firstId, uint32_t lastId, const Control* parent);
    void removeControl(Control* control);
    void destroyControls(bool updateNow);
    void moveTo(int32_t x, int32_t y, int32_t w, int32_t h, bool updateNow);
    uint32_t sendEvent(uint32_t type, uintptr_t p1, uintptr_t p2, uintptr_t p3);
    uint32_t handleEvent(UiEvent* event);
    void paint();
    void repaintDirty();
    void drawFrame();
    void saveRect();
    bool isRectUnderWindowAbove(int32_t x, int32_t y, int32_t w, int32_t h) const;
    // What this window hides from the windows below it, inclusive screen coordinates: its frame, cut to
    // the window itself; false when nothing is left.
    bool hidingRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const;

  private:
    uint32_t dragByPicture(UiEvent* event);
    void unlinkControl(Control* control);
};

// "A last id of 65520 means first only" for Window::removeControls.
constexpr uint32_t kRemoveFirstOnly = 65520;
