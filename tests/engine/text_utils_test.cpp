/*
 * Pins down the text helpers and the string ownership helpers by their edge cases. Most tests run
 * tables of input and expected result, so a new case is usually one more row. The results matter
 * beyond the tests, because odd inputs are accepted on purpose here and a stricter parser or
 * comparison would fail. The memory test follows one owned pointer through successive assignments,
 * then checks that freeing also clears the pointer.
 */
#include "engine/memory.h"
#include "engine/text_utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// A minus negates the number wherever it stands, so "1-2" is -12. An x switches to hexadecimal,
// but only with nothing or a zero before it: "x1f" is 31 and "1x2" is refused. Empty text counts
// as 0, and values out of range stop at the nearest limit.
TEST(TextUtils, ParseIntegerQuirksAndSaturation) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"0x10", true, 16},
        {"-12", true, -12},
        {"x1f", true, 31},
        {"0x1F", true, 31},
        {"1-2", true, -12},
        {"", true, 0},
        {"007", true, 7},
        {"12z", false, 0},
        {"1x2", false, 0},
        {"0xx1", false, 0},
        {"1a", false, 0},
        {" 1", false, 0},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"2147483648", true, INT_MAX},
        {"-99999999999999999999", true, INT_MIN},
        {"0xFFFFFFFFFF", true, INT_MAX},
    };
    for (const Case& c : cases) {
        // 555 is a marker: refused text must leave the caller's value as it was.
        int32_t v = 555;
        EXPECT_EQ(parseInteger(c.text, &v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 555) << c.text;
    }
}

TEST(TextUtils, BlankAndOrderAndCase) {
    EXPECT_TRUE(isBlank(nullptr));
    EXPECT_TRUE(isBlank(""));
    EXPECT_TRUE(isBlank("   "));
    EXPECT_TRUE(isBlank("\t\r\n\x01"));
    EXPECT_FALSE(isBlank(" a"));
    EXPECT_FALSE(isBlank("\xA0")); // bytes above 127 are not blanks

    // Case is ignored, so "abc" and "ABC" are equal and neither is less. The underscore sorts
    // before letters, as it does against lower case (95 before 97) but not against upper case
    // (65).
    struct Less {
        const char *a, *b;
        bool less;
    } order[] = {
        {"_a", "a", true},     {"a", "_", false},   {"abc", "ABD", true},      {"ABC", "abc", false},
        {"abc", "ABC", false}, {"ab", "abc", true}, {"Zebra", "apple", false}, {"", "a", true},
    };
    for (const Less& c : order)
        EXPECT_EQ(stringLess(c.a, c.b), c.less) << c.a << " < " << c.b;

    EXPECT_EQ(toUpperChar('a'), 'A');
    EXPECT_EQ(toUpperChar('z'), 'Z');
    // The backquote and the brace are the direct neighbours of a and z, which catches a range
    // check that is off by one.
    for (char c : {'`', '{', '@', 'A', '1', '\xE9'})
        EXPECT_EQ(toUpperChar(c), c);
    char c = 'q';
    toUpperInPlace(&c);
    EXPECT_EQ(c, 'Q');
}

TEST(TextUtils, FindSubstringAndChar) {
    const char* text = "Echec total";
    EXPECT_EQ(findSubstring(text, "echec", false), text);
    EXPECT_EQ(findSubstring(text, "echec", true), nullptr);
    EXPECT_EQ(findSubstring(text, "TOTAL", false), text + 6);
    EXPECT_EQ(findSubstring("ab", "abc", false), nullptr);
    const char* mixed = "xxabAB";
    EXPECT_EQ(findSubstring(mixed, "AB", true), mixed + 4);
    // Ignoring case, the earlier "ab" at offset 2 matches first.
    EXPECT_EQ(findSubstring(mixed, "AB", false), mixed + 2);

    const char* abca = "abca";
    EXPECT_EQ(findChar(abca, 'c'), abca + 2);
    EXPECT_EQ(findChar(abca, 'z'), nullptr);
    EXPECT_EQ(findChar("", 'a'), nullptr);
    // Unlike strchr, a search for the terminator finds nothing.
    EXPECT_EQ(findChar(abca, '\0'), nullptr);
}

TEST(TextUtils, ReplaceAllStaysInsideTheBuffer) {
    struct Case {
        const char* text;
        size_t size;
        const char *pattern, *with;
        bool all;
        std::string want;
    } cases[] = {
        {"Hello %1, %1!", 64, "%1", "Bob", true, "Hello Bob, Bob!"},
        {"Hello %1, %1!", 64, "%1", "Bob", false, "Hello Bob, %1!"},
        {"aXa", 64, "x", "yy", true, "ayya"},
        {"a-a", 64, "a", "aA", true, "aA-aA"}, // the replacement holds the pattern: still ends
        {"abc", 8, "b", "0123456789", true, "a012345"},
        {"abc", 64, "", "z", true, "abc"},
        {"abc", 64, "q", "z", true, "abc"},
    };
    // The size includes the terminator: in 8 bytes, "a0123456789c" is cut to the 7 characters
    // "a012345". An empty pattern changes nothing, and matching ignores case, so "x" replaces "X".
    for (const Case& c : cases) {
        char buffer[64];
        std::strcpy(buffer, c.text);
        replaceAll(buffer, c.size, c.pattern, c.with, c.all);
        EXPECT_EQ(std::string(buffer), c.want) << c.text;
    }
    // Far more than 500 characters of growth in a small buffer.
    std::string big(2000, 'w');
    char small[32] = "a%1b%1c";
    replaceAll(small, sizeof small, "%1", big.c_str(), true);
    // 32 bytes leave 31 characters, the "a" and 30 of the 2000 w's; the rest of the text is pushed
    // out.
    EXPECT_EQ(std::string(small), "a" + std::string(30, 'w'));
}

TEST(Memory, AssignStringAndFreeAndNull) {
    char* s = nullptr;
    assignString(&s, "first");
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "first");
    // The new text must be copied before the old block is freed, since here the source lies within
    // that block.
    assignString(&s, s + 2); // a source inside the held text
    EXPECT_STREQ(s, "rst");
    assignString(&s, "second");
    EXPECT_STREQ(s, "second");
    // Assigning null leaves the pointer null rather than pointing at an empty string.
    assignString(&s, nullptr);
    EXPECT_EQ(s, nullptr);

    int* block = static_cast<int*>(memAlloc(sizeof(int) * 4));
    freeAndNull(&block);
    EXPECT_EQ(block, nullptr);
    freeAndNull(&block); // null: nothing
    void* other = memAlloc(1);
    freeAndClear(&other);
    EXPECT_EQ(other, nullptr);
}

} // namespace
