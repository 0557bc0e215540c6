// Where each control kind keeps its own fields in its .win record: byte offsets from the record's
// start (the 53-byte common part comes first), little-endian, of the width noted. The kinds'
// factories read them and the data kit's layouts write them.
#pragma once
#include <cstdint>

namespace win_field {

// The 53-byte common part every kind's record starts with; 37 to 52 are the run-time pointer slots.
namespace common {
constexpr uint16_t id = 0;            // u16
constexpr uint16_t typeBit = 2;       // u16
constexpr uint16_t layer = 4;         // i8
constexpr uint16_t group = 5;         // u16
constexpr uint16_t x = 7;             // i16
constexpr uint16_t y = 9;             // i16
constexpr uint16_t width = 11;        // i16
constexpr uint16_t height = 13;       // i16
constexpr uint16_t byte15 = 15;       // u8
constexpr uint16_t hJustify = 16;     // u8
constexpr uint16_t vJustify = 17;     // u8
constexpr uint16_t tint = 18;         // u16
constexpr uint16_t byte20 = 20;       // u8
constexpr uint16_t pressSound = 21;   // u8
constexpr uint16_t releaseSound = 22; // u8
constexpr uint16_t enterSound = 23;   // u8
constexpr uint16_t leaveSound = 24;   // u8
constexpr uint16_t bytes25 = 25;      // six bytes
constexpr uint16_t options = 31;      // u32
constexpr uint16_t font = 35;         // u8
constexpr uint16_t style = 36;        // u8
} // namespace common

namespace button {
constexpr uint16_t normalImage = 53;   // i16
constexpr uint16_t pressedImage = 57;  // i16
constexpr uint16_t hotKeys = 59;       // four i16
constexpr uint16_t marginX = 67;       // i16
constexpr uint16_t marginY = 69;       // i16
constexpr uint16_t captionWidth = 71;  // i16
constexpr uint16_t captionHeight = 73; // i16
constexpr uint16_t isToggle = 75;      // u8
constexpr uint16_t pressShiftY = 76;   // i8
constexpr uint16_t pressShiftX = 77;   // i8
} // namespace button

namespace text {
constexpr uint16_t editable = 53;     // u32
constexpr uint16_t keepText = 57;     // u32
constexpr uint16_t maxLength = 65;    // u32
constexpr uint16_t fileNameOnly = 69; // u32
} // namespace text

namespace picture {
constexpr uint16_t image = 53;     // i16
constexpr uint16_t fillMode = 55;  // u32
constexpr uint16_t drawFlags = 59; // u32
} // namespace picture

namespace zone {
constexpr uint16_t cursorShape = 53;    // i16
constexpr uint16_t initialDelay = 55;   // u32
constexpr uint16_t repeatInterval = 59; // u32
constexpr uint16_t hoverTarget = 63;    // u16
constexpr uint16_t pressTarget = 65;    // u16
constexpr uint16_t stepKind = 67;       // u16
constexpr uint16_t stepDirection = 69;  // u16
constexpr uint16_t hotKeys = 71;        // i16 each
} // namespace zone

namespace check {
constexpr uint16_t boxOffsetX = 53;    // i32
constexpr uint16_t boxOffsetY = 57;    // i32
constexpr uint16_t untickedImage = 61; // u32
constexpr uint16_t tickedImage = 65;   // u32
constexpr uint16_t labelX = 73;        // i32
constexpr uint16_t labelY = 77;        // i32
constexpr uint16_t labelWidth = 81;    // i32
constexpr uint16_t labelHeight = 85;   // i32
constexpr uint16_t radioGroup = 89;    // u32
constexpr uint16_t ticked = 93;        // u32
} // namespace check

namespace scroll {
constexpr uint16_t range = 53;      // i32
constexpr uint16_t page = 57;       // i32
constexpr uint16_t horizontal = 61; // u32
constexpr uint16_t insetX = 65;     // i32
constexpr uint16_t insetY = 69;     // i32
constexpr uint16_t endInset = 73;   // i32
constexpr uint16_t arrowKeys = 77;  // u32
} // namespace scroll

namespace list {
constexpr uint16_t visibleRows = 53;        // i32
constexpr uint16_t rowsLeft = 57;           // i32
constexpr uint16_t rowsTop = 61;            // i32
constexpr uint16_t rowWidth = 65;           // i32
constexpr uint16_t rowHeight = 69;          // i32
constexpr uint16_t rowGap = 73;             // i32
constexpr uint16_t scrollWords = 77;        // three u32
constexpr uint16_t scrollBarX = 89;         // i32
constexpr uint16_t scrollBarY = 93;         // i32
constexpr uint16_t textJustifyH = 97;       // u32
constexpr uint16_t textJustifyV = 101;      // u32
constexpr uint16_t keysEnabled = 105;       // u32
constexpr uint16_t rowBackdrop = 109;       // u32
constexpr uint16_t rowBackdropImage = 113;  // u32
constexpr uint16_t rowBackdropExtra = 121;  // i32
constexpr uint16_t selectionInverted = 125; // u32
constexpr uint16_t rowSeparators = 129;     // u32
constexpr uint16_t scrollBarAuto = 133;     // u32
constexpr uint16_t dropDown = 137;          // u32
constexpr uint16_t isPopup = 141;           // u32
} // namespace list

} // namespace win_field
