// The push and toggle button: a normal and a pressed image, an optional caption, hot keys, sounds
// and a tracking loop that keeps the mouse until the button goes up.
#pragma once
#include "ui/control.h"

#include <optional>
#include <string>

struct WinControlEntry;

constexpr size_t kButtonRecordSize = 82;
// Mutes the press and release sounds of the button; the enter and leave sounds in Control don't
// look at it.
constexpr uint32_t kOptSilent = 0x400;

struct ButtonRecord {
    ControlRecord common;
    int16_t normalImage = 0, pressedImage = 0;
    // A slot of 0 is free and matches no key.
    int16_t hotKeys[4] = {};
    // A caption size of 0 is worked out from the control's size less both margins.
    int16_t marginX = 0, marginY = 0, captionWidth = 0, captionHeight = 0;
    uint8_t isToggle = 0;
    // Here 0 asks for the default shift of 2.
    int8_t pressShiftY = 0, pressShiftX = 0;
    // Not owned by the record, so the text must outlive the record's use.
    const char* caption = nullptr;
};

class ButtonControl : public Control {
  public:
    int16_t normalImage = 0, pressedImage = 0;
    int16_t hotKeys[4] = {};
    int16_t marginX = 0, marginY = 0, captionWidth = 0, captionHeight = 0;
    uint8_t isToggle = 0;
    int8_t pressShiftY = 2, pressShiftX = 2;
    std::optional<std::string> caption;

    ButtonControl() = default;
    explicit ButtonControl(const ButtonRecord* record);
    void setButtonFields(const ButtonRecord& r);
    void resetButtonFields();

    uint32_t click(UiEvent* event);
    uint32_t release(UiEvent* event);
    void clearPressed();
    void unpress();

    uint32_t handleEvent(UiEvent* event) override;
    void onMouseEnter(int32_t x, int32_t y, bool callHover, bool callNotify) override;
    void onMouseLeave() override;
    void onAttached() override;
    void paint() override;

  private:
    bool silent() const { return rec.options & kOptSilent; }
    void pressNow(UiEvent* event);
    void toReleased(UiEvent* event);
    // completed is false when the press is taken back; only a completed one flips a toggle.
    void liftPress(bool completed);
    uint32_t trackMouse(UiEvent* event);
    // Returns whether there is a caption to draw; the box is set in both cases.
    bool captionBox(int32_t& x, int32_t& y, int32_t& w, int32_t& h);
};

Control* createButtonFromEntry(const WinControlEntry& entry);
