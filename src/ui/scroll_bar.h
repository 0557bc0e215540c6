// A vertical or horizontal scroll bar: a trough, a thumb showing a position in 0..range-1, and two
// arrow buttons it makes for itself.
#pragma once
#include "ui/control.h"

struct WinControlEntry;
class ButtonControl;

constexpr size_t kScrollBarRecordSize = 85;

struct ScrollBarRecord {
    ControlRecord common;
    int32_t range = 0, page = 0;
    uint32_t horizontal = 0;
    int32_t insetX = 0, insetY = 0, endInset = 0;
    uint32_t arrowKeys = 0, silent = 0;
};

class ScrollBarControl;
using ScrollPositionFn = void (*)(ScrollBarControl* bar, int32_t position);
// Scrolls the list that owns the bar to the bar's new position.
using ScrollListFn = void (*)(Control* list, int32_t position);

class ScrollBarControl : public Control {
  public:
    int32_t range = 0, page = 0;
    uint32_t horizontal = 0;
    int32_t insetX = 0, insetY = 0, endInset = 0;
    uint32_t arrowKeys = 0, silent = 0;
    int32_t position = 0;
    int32_t troughStartX = 0, troughStartY = 0, troughEndX = 0, troughEndY = 0;
    int32_t travel = 0, thumbWidth = 0, thumbHeight = 0, thumbX = 0, thumbY = 0;
    uint32_t dragging = 0;
    uint16_t arrowIds[2] = {};
    ButtonControl* arrows[2] = {};
    ScrollPositionFn positionCb = nullptr;
    // The list the bar scrolls, while it is the bar's parent.
    Control* scrolledList = nullptr;
    ScrollListFn scrollList = nullptr;

    ScrollBarControl() = default;
    explicit ScrollBarControl(const ScrollBarRecord* record);
    ~ScrollBarControl() override;
    void setScrollBarFields(const ScrollBarRecord& r);
    void setPosition(int32_t position, bool withSound);
    void setRange(int32_t range);

    uint32_t handleEvent(UiEvent* event) override;
    void onAttached() override;
    void paint() override;

  private:
    int32_t positionAt(int32_t along);
    uint32_t mouse(UiEvent* event);
};

Control* createScrollBarFromEntry(const WinControlEntry& entry);
