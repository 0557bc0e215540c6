// What an effect is called and how its value reads: the event editor's lists, the managers of the
// company book and the information pop-ups show effects through these two.
#pragma once
#include <cstdint>
#include <string>

// The display name of an effect number, its first letter upper-cased. The text lives in one buffer
// that the next call overwrites; numbers outside the table give an empty text.
const char* effectName(int32_t effect);
// Writes the display form of value v of an effect into buffer and returns it. The forms that show
// nothing leave the buffer as it was.
std::string& formatEffectValue(std::string& buffer, int32_t effect, int32_t value);
