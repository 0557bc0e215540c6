// The main screen's help line: a higher priority is not overwritten by a lower one until cleared. The
// map's tools write it as the pointer moves; it is shown through the toolkit's help line.
#pragma once
#include <cstdint>

void setHelpLine(const char* text, int32_t priority);
void clearHelpLine(int32_t priority);
// A tool's refusal: it stays on the line while the pointer rests, whatever the idle refresh does to
// passing lines, until `clearRefusalLine` (the pointer on another cell, off the map, another tool).
void setRefusalLine(const char* text, int32_t priority);
// Takes a refusal off the line, when one is held, and gives the line back to the control under the
// pointer.
void clearRefusalLine();
const char* helpLineText();
void resetHelpLine();
