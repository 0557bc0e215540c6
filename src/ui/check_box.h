// An on/off box with an optional label; boxes sharing a group number in one window act as radio buttons.
#pragma once
#include "ui/control.h"

#include <optional>
#include <string>

struct WinControlEntry;

constexpr size_t kCheckBoxRecordSize = 97;

// Plain input for setCheckBoxFields(), which passes the offsets and label geometry through
// clampGeometry(); the label pointer is only borrowed.
struct CheckBoxRecord {
    ControlRecord common;
    int32_t boxOffsetX = 0, boxOffsetY = 0;
    uint32_t untickedImage = 0, tickedImage = 0;
    const char* label = nullptr;
    // The label's place counts from the control's corner, not from the box.
    int32_t labelX = 0, labelY = 0, labelWidth = 0, labelHeight = 0;
    uint32_t radioGroup = 0, ticked = 0;
};

class CheckBoxControl : public Control {
  public:
    int32_t boxOffsetX = 0, boxOffsetY = 0;
    uint32_t untickedImage = 0, tickedImage = 0;
    std::optional<std::string> label;
    int32_t labelX = 0, labelY = 0, labelWidth = 0, labelHeight = 0;
    // Group 0 is a box on its own. A click flips ticked with an exclusive or, so it should hold 0
    // or 1.
    uint32_t radioGroup = 0, ticked = 0;

    CheckBoxControl() = default;
    explicit CheckBoxControl(const CheckBoxRecord* record);
    void setCheckBoxFields(const CheckBoxRecord& r);
    void resetCheckBoxFields();

    uint32_t handleEvent(UiEvent* event) override;
    void paint() override;
    // These four describe the box inside the control; rec keeps the whole control's geometry.
    int32_t x() override;
    int32_t y() override;
    int32_t width() override;
    int32_t height() override;
};

Control* createCheckBoxFromEntry(const WinControlEntry& entry);
