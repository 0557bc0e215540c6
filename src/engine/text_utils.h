// Helpers on 8-bit character texts. Case-insensitive comparisons fold only A-Z and a-z.
#pragma once
#include <cstddef>
#include <cstdint>

// True for a null text, an empty text, or one made only of bytes of value 32 or less.
bool isBlank(const char* text);

// Decimal, or hexadecimal after an "x" while the value is still 0 ("0x1F", "x1f"); a "-" anywhere
// makes the result negative ("1-2" is -12). On any other character nothing is stored and the answer
// is false. An empty text gives 0. Values beyond 32 bits saturate at INT32_MIN / INT32_MAX.
bool parseInteger(const char* text, int32_t* value);

// a sorts before b, letters compared as lower case (so "_" sorts before the letters).
bool stringLess(const char* a, const char* b);

// First occurrence of pattern in text, with exact case when exactCase is set; null when none.
const char* findSubstring(const char* text, const char* pattern, bool exactCase);

// First position of byte c in text; null for an empty text or no match.
const char* findChar(const char* text, char c);

// Replaces the first case-insensitive occurrence of pattern (every one when all is set) in the
// zero-terminated buffer of size bytes; the result is cut to size - 1 characters.
void replaceAll(char* buffer, size_t size, const char* pattern, const char* replacement, bool all);

char toUpperChar(char c);
void toUpperInPlace(char* c);
