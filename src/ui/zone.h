// An invisible hot area: repeats a step on a target while the mouse rests in it, tells a target of
// presses, may change the pointer, and answers hot keys with 202.
#pragma once
#include "ui/control.h"

struct WinControlEntry;

constexpr size_t kZoneRecordSize = 79;

struct ZoneRecord {
    ControlRecord common;
    int16_t cursorShape = 0;
    uint32_t initialDelay = 0, repeatInterval = 500;
    uint16_t hoverTarget = 0, pressTarget = 0, stepKind = 0, stepDirection = 0;
    int16_t hotKeys[4] = {};
};

using ZoneStepFn = void (*)(int32_t kind, int32_t direction, int32_t repeatCount);
using ZonePressFn = void (*)(int32_t kind, int32_t direction);

class ZoneControl : public Control {
  public:
    int16_t cursorShape = 0;
    uint32_t initialDelay = 0, repeatInterval = 500;
    uint16_t hoverTarget = 0, pressTarget = 0, stepKind = 0, stepDirection = 0;
    int16_t hotKeys[4] = {};
    uint32_t nextStepTime = 0, repeatCount = 0;
    int32_t savedCursor = 0;
    ZoneStepFn stepCb = nullptr;
    ZonePressFn zonePressCb = nullptr;

    ZoneControl() = default;
    explicit ZoneControl(const ZoneRecord* record);
    void setZoneFields(const ZoneRecord& r);
    void resetZoneFields();
    void repeatStep();

    uint32_t handleEvent(UiEvent* event) override;
    void onMouseEnter(int32_t x, int32_t y, bool callHover, bool callNotify) override;
    void onMouseLeave() override;
    void paint() override;
};

Control* createZoneFromEntry(const WinControlEntry& entry);
