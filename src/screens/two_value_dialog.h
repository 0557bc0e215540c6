// The two-value dialog: a yes/no message box with two sliders, each a whole number of at least 50,
// starting from the current map's width and height.
#pragma once
#include <cstdint>

constexpr int32_t kTwoValueFloor = 50;

// The two values chosen go to first and second; the answer is the button pressed (102 or 103).
int32_t askTwoValues(int32_t* first, int32_t* second);

void resetTwoValueDialogState();
