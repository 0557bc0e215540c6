// The main screen's help line: a higher priority is not overwritten by a lower one until cleared. The
// map's tools write it as the pointer moves; it is shown through the toolkit's help line.
#pragma once
#include <cstdint>

void setHelpLine(const char* text, int32_t priority);
void clearHelpLine(int32_t priority);
const char* helpLineText();
void resetHelpLine();
