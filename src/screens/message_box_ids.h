// Control ids of the message box's two layouts ("eagled.win" for every kind but the help box,
// "helpd.win" for the help box): the catalog writes them, the message box names them.
#pragma once
#include <cstdint>

constexpr const char* kBoxLayout = "eagled.win";
constexpr const char* kBoxImages = "eagled.imb";
constexpr const char* kHelpBoxLayout = "helpd.win";
constexpr const char* kHelpBoxImages = "helpd.imb";

enum MessageBoxControl : uint16_t {
    kBoxText = 101,
    kBoxFirstButton = 102,
    kBoxSecondButton = 103,
    kBoxSingleButton = 104,
    kBoxEditField = 106, // made by code
    kBoxBottom = 108,    // also the group of everything under the text, moved down by a stretch
    kBoxBottomNormal = 109,
    kBoxBottomCompact = 110,
    kBoxFirstFrame = 117,
    kBoxSecondFrame = 118,
    kBoxSingleFrame = 119,
    kBoxPreviousPage = 133,
    kBoxNextPage = 134,
};

// Images of "eagled.imb": 0 the top part, 1 a stretch row, 2 the bottom part, 3 a button's frame,
// 9 the text-entry field's backing, 21 and 22 the locator's frame strips. "helpd.imb": 0 the top part,
// 1 a stretch row, 2 the bottom part, 3 the foot (the normal and the compact bottom alike).
enum : int16_t {
    kBoxTopImage = 0,
    kBoxRowImage = 1,
    kBoxBottomImage = 2,
    kBoxFrameImage = 3,
    kBoxEditImage = 9,
    kBoxLocatorTopImage = 21,
    kBoxLocatorBottomImage = 22,
    kHelpFootImage = 3,
};
