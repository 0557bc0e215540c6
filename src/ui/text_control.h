// A mark-up text in a rectangle and, when editable, the small modal line editor with a blinking caret.
#pragma once
#include "ui/control.h"

#include <string>

struct WinControlEntry;

constexpr size_t kTextRecordSize = 77;
constexpr uint32_t kOptTabIsEnter = 0x4000;
constexpr uint32_t kOptTextPlain = 0x1000;
constexpr uint32_t kOptTextShaded = 0x2000;

struct TextRecord {
    ControlRecord common;
    uint32_t editable = 0, keepText = 0, reserved = 0, maxLength = 0, fileNameOnly = 0;
    const char* text = " ";
};

class TextControl : public Control {
  public:
    uint32_t editable = 0, keepText = 0, reserved = 0, maxLength = 0, fileNameOnly = 0;
    std::string text;
    uint32_t caretPos = 0;
    uint32_t maxLines = 1;
    uint32_t caretPhase = 0;

    TextControl() = default;
    explicit TextControl(const TextRecord* record);
    void setTextFields(const TextRecord& r);
    void resetTextFields();

    uint32_t beginEdit(UiEvent* event);
    void edit();

    uint32_t handleEvent(UiEvent* event) override;
    void onAttached() override;
    void paint() override;

  private:
    int32_t linesFor(const std::string& s);
    void showWithCaret(const std::string& working);
};

// When the caret flips next; shared by every text control.
extern uint32_t g_nextCaretBlink;

Control* createTextControlFromEntry(const WinControlEntry& entry);
