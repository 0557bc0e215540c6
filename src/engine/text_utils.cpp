/*
 * Small parsing, comparing, searching and replacing helpers for zero-terminated texts. They keep
 * no state between calls, and letter case is folded by the code here for plain ASCII letters only,
 * so the result does not depend on a locale. Replacing is built on the substring search, and works
 * on a copy that is written back at the end.
 */
#include "engine/text_utils.h"

#include <cstring>
#include <string>

namespace {
unsigned char lowerAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// The caller must make sure that n bytes can be read at both places; no terminator is looked for.
bool sameAt(const char* text, const char* pattern, size_t n, bool exactCase) {
    for (size_t i = 0; i < n; ++i) {
        unsigned char a = text[i], b = pattern[i];
        if (exactCase ? a != b : lowerAscii(a) != lowerAscii(b)) return false;
    }
    return true;
}
} // namespace

bool isBlank(const char* text) {
    if (!text) return true;
    for (; *text; ++text)
        if (static_cast<unsigned char>(*text) > 32) return false;
    return true;
}

bool parseInteger(const char* text, int32_t* value) {
    // At the cap one more hexadecimal digit gives at most 2^36 + 15, far inside 64 bits, while
    // 2^32 itself is already beyond both int32_t limits.
    if (!text) return false;
    // Past this the result is saturated anyway; capping keeps the sum from overflowing.
    constexpr uint64_t kCap = uint64_t(1) << 32;
    uint64_t magnitude = 0;
    uint64_t base = 10;
    bool negative = false;
    for (; *text; ++text) {
        char c = *text;
        uint64_t digit;
        if (c == '-') {
            negative = true;
            continue;
        } else if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if ((c == 'x' || c == 'X') && magnitude == 0 && base == 10) {
            base = 16;
            continue;
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return false;
        }
        magnitude = magnitude * base + digit;
        if (magnitude > kCap) magnitude = kCap;
    }
    int64_t v = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    *value = static_cast<int32_t>(v);
    return true;
}

bool stringLess(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char x = lowerAscii(*a), y = lowerAscii(*b);
        // The terminator counts as 0, so a prefix sorts first: "ab" before "abc". Equal texts give
        // false, as a sort needs.
        if (x != y) return x < y;
        if (!x) return false;
    }
}

const char* findSubstring(const char* text, const char* pattern, bool exactCase) {
    size_t n = std::strlen(pattern), len = std::strlen(text);
    // An empty pattern matches at the start of the text.
    if (n > len) return nullptr;
    for (size_t i = 0; i + n <= len; ++i)
        if (sameAt(text + i, pattern, n, exactCase)) return text + i;
    return nullptr;
}

const char* findChar(const char* text, char c) {
    // The loop ends at the terminator without comparing it, so searching for 0 gives null.
    for (; *text; ++text)
        if (*text == c) return text;
    return nullptr;
}

void replaceAll(char* buffer, size_t size, const char* pattern, const char* replacement, bool all) {
    size_t n = std::strlen(pattern);
    // An empty pattern would match at every position, and a size of 0 leaves no room for the
    // terminator.
    if (size == 0 || n == 0) return;
    std::string text(buffer, strnlen(buffer, size - 1));
    const std::string with(replacement);
    // The scan goes on after each replacement, so a replacement that holds the pattern ends too.
    size_t from = 0;
    while (from + n <= text.size()) {
        const char* hit = findSubstring(text.c_str() + from, pattern, false);
        if (!hit) break;
        size_t at = hit - text.c_str();
        text.replace(at, n, with);
        // Cut after each replacement, so later matches may be lost: with size 6, replacing all
        // "ab" in "abcab" by "xyz" gives "xyzcab", cut to "xyzca", and the second match is gone.
        if (text.size() > size - 1) text.resize(size - 1);
        from = at + with.size();
        if (!all) break;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

char toUpperChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

void toUpperInPlace(char* c) {
    *c = toUpperChar(*c);
}
