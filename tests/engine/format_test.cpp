/*
 * Checks the text made from message patterns, numbers, money, dates and times of day, mostly by
 * running tables of cases. Results depend on the global g_languageStyle, which picks separators,
 * unit letters and word order, so each table sets it before the call and the fixtures put it back
 * to 0. FormatTest runs without language texts, while FormatWithTexts writes a language file and
 * loads it first. Formatters fill the string passed in and return the result; a style they do not
 * know leaves that string as it was.
 */
#include "engine/format.h"
#include "engine/language.h"
#include "engine/settings.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Month names and the halves of the day come from the language file, which is not loaded here:
// their texts are empty, so these cases check the layout around them.
class FormatTest : public ::testing::Test {
  protected:
    void SetUp() override { g_languageStyle = 0; }
    void TearDown() override {
        g_languageStyle = 0;
        // The money test creates engine settings that change how thousands are shown, so they must
        // not last into the next test.
        freeEngineSettings();
    }
};

constexpr int kEnglish = 0, kGerman = 1, kFrench = 2, kItalian = 3, kSpanish = 4;

// Numbers outside 1 to 8 take the last argument, so %9, %0 and %10 all give H. In "%05" the value
// is 5, giving E, but just one digit is used up and the "5" stays as text. In "%%1" the doubled
// sign is kept and the 1 is not read as a placeholder.
TEST_F(FormatTest, MessagePlaceholders) {
    struct Case {
        const char* pattern;
        std::string want;
    } cases[] = {
        {"%1 and %2", "A and B"},
        {"%s-%s-%S", "A-B-C"},
        {"%2 then %s", "B then B"}, // %s takes 1 + the placeholders already filled
        {"%7|%8|%9|%0", "G|H|H|H"},
        {"%10", "H"},
        {"%05", "E5"},
        {"[%4]", "[]"}, // a null argument inserts nothing
        {"%d %", "%d %"},
        {"%%1", "%%1"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatMessage(c.pattern, "A", "B", "C", nullptr, "E", "F", "G", "H"), c.want) << c.pattern;
}

// Style 1 cuts to a whole number, 2 and 3 give two decimals and one, 4 to 6 are percentages, 7
// rounds halves away from zero, and 8 and 9 count thousands and millions. Decimals never carry
// into the whole part: 2.96 would round to 3.0 but is held at 2.9. When a text is too long the
// unit grows: "123,456K" has 8 characters, so a limit of 5 gives "123M".
TEST_F(FormatTest, NumberStyles) {
    struct Case {
        int style;
        double value;
        int maxLength;
        bool swap;
        int language;
        std::string want;
    } cases[] = {
        {1, 999.9, 10, false, kEnglish, "999"},
        {1, -0.5, 10, false, kEnglish, "0"},
        {1, -1234, 10, false, kEnglish, "-1,234"},
        {1, 1234567, 10, false, kEnglish, "1,234,567"},
        {1, -1002003, 10, false, kEnglish, "-1,002,003"},
        {1, 1234567890, 999, false, kEnglish, "1,234,567,000"},
        {1, 1234567890, 10, false, kEnglish, "1,234,567K"},
        {1, 1234567890, 10, true, kGerman, "1.234.567T"},
        {1, 999999999999, 999, false, kEnglish, "999,999,999,000"},
        {1, 1e12, 999, false, kEnglish, "Error"},
        {1, 1234567, 10, true, kFrench, "1.234.567"},
        {1, 1234567, 10, true, kEnglish, "1,234,567"},
        {2, 0.999, 10, false, kEnglish, "0.99"},
        {2, 1234.5, 10, true, kEnglish, "1,234.50"},
        {2, 1234.5, 10, true, kGerman, "1.234,50"},
        {2, 1234.5, 10, true, kFrench, "1.234,50"},
        {2, 1234.5, 10, false, kGerman, "1,234.50"},
        {2, 3.004, 10, false, kEnglish, "3.00"},
        {2, 3.006, 10, false, kEnglish, "3.01"},
        {2, -0.5, 10, false, kEnglish, "-0.50"},
        {2, -1.5, 10, false, kEnglish, "-1.50"},
        {2, -0.001, 10, false, kEnglish, "0.00"},
        {3, 2.34, 10, false, kEnglish, "2.3"},
        {3, 2.36, 10, false, kEnglish, "2.4"},
        {3, 2.96, 10, false, kEnglish, "2.9"},
        {4, 0.25, 10, false, kEnglish, "25%"},
        {4, 0.29, 10, false, kEnglish, "29%"}, // 0.29 x 100 alone is 28.999...
        {4, 0.28998, 10, false, kEnglish, "28%"},
        {4, 12.345, 10, true, kItalian, "1.234%"},
        {5, 0.1234, 10, false, kEnglish, "12.3%"},
        {5, 0.1234, 10, true, kSpanish, "12,3%"},
        {6, 0.1234, 10, false, kEnglish, "12.34%"},
        {6, -0.005, 10, false, kEnglish, "-0.50%"},
        {7, 2.5, 10, false, kEnglish, "3"},
        {7, -2.5, 10, false, kEnglish, "-3"},
        {7, 0.5, 10, false, kEnglish, "1"},
        {7, 1.49, 10, false, kEnglish, "1"},
        {7, 1234567.4, 3, true, kGerman, "1234567"},
        {8, 1500, 10, false, kEnglish, "1K"},
        {8, 1500, 10, false, kGerman, "1T"},
        {8, 123456789, 5, false, kEnglish, "123M"},
        {8, 123456789, 8, false, kEnglish, "123,456K"},
        {9, 2500000, 1, false, kEnglish, "2M"},
        {9, 1234567890, 10, true, kGerman, "1.234M"},
    };
    // The swap flag changes separators only outside English. The letter for thousands follows the
    // language alone, so German gives "1T" even without the flag.
    for (const Case& c : cases) {
        g_languageStyle = c.language;
        std::string out = "old";
        EXPECT_EQ(formatNumber(out, c.style, c.value, c.maxLength, c.swap), c.want)
            << "style " << c.style << " value " << c.value << " language " << c.language;
    }
    std::string kept = "kept";
    for (int style : {0, 10, -1})
        EXPECT_EQ(formatNumber(kept, style, 5, 10, true), "kept");
}

// Style 1 counts thousands, 2 whole amounts, 3 cents and 4 millions. The sign and "$" come out of
// the length limit: -123456789 with limit 10 leaves 8, just enough for "123,456K".
TEST_F(FormatTest, Money) {
    struct Case {
        int style;
        double value;
        int maxLength;
        int language;
        std::string want;
    } cases[] = {
        {2, -1500, 20, kEnglish, "-$1,500"},
        {2, 1234567, 20, kGerman, "$1.234.567"},
        {2, -1234567, 9, kEnglish, "-$1,234K"}, // 9 - sign - "$" leaves 7
        {3, -0.001, 20, kEnglish, "$0.00"},
        {3, -12.5, 20, kEnglish, "-$12.50"},
        {3, -0.006, 20, kEnglish, "$0.01"}, // rounds up to a cent but owes less than one
        {3, -0.01, 20, kEnglish, "-$0.01"},
        {3, 1234.5, 20, kFrench, "$1.234,50"},
        {1, 1500, 20, kEnglish, "$1K"},
        {1, 1500, 20, kGerman, "$1T"},
        {1, 123456789, 6, kEnglish, "$123M"},
        {1, -123456789, 10, kEnglish, "-$123,456K"},
        // An amount that rounds to nothing in its unit owes nothing: no minus sign.
        {1, -300, 20, kEnglish, "$0K"},
        {2, -0.4, 20, kEnglish, "$0"},
        {4, 2500000, 20, kEnglish, "$2M"},
    };
    for (const Case& c : cases) {
        g_languageStyle = c.language;
        std::string out;
        EXPECT_EQ(formatMoney(out, c.style, c.value, c.maxLength), c.want) << c.style << " " << c.value;
    }
    std::string kept = "kept";
    EXPECT_EQ(formatMoney(kept, 5, 1, 10), "kept");

    g_languageStyle = kEnglish;
    // Settings must exist before the flag can be set; the table above runs without creating them.
    initEngineSettings();
    g_engineSettings->networkDebugMode = 1; // thousands become whole amounts
    std::string out;
    EXPECT_EQ(formatMoney(out, 1, 1500, 20), "$1,500");
}

TEST_F(FormatTest, DatesAndTimesOfDay) {
    struct DateCase {
        int style, language;
        GameDate date;
        std::string want;
    } dates[] = {
        {1, kEnglish, {1900, 3, 5, 0, 0}, " 1900"},   {2, kEnglish, {1900, 3, 5, 0, 0}, " 5, 1900"},
        {2, kGerman, {1900, 3, 5, 0, 0}, "5.  1900"}, {2, kFrench, {1900, 3, 5, 0, 0}, "5  1900"},
        {2, kItalian, {1900, 3, 5, 0, 0}, "5  1900"}, {2, kSpanish, {1900, 3, 5, 0, 0}, "5 , 1900"},
    };
    // With empty month names the gaps show where the month goes: before the day in English, after
    // it in the other languages.
    for (const DateCase& c : dates) {
        g_languageStyle = c.language;
        std::string out;
        EXPECT_EQ(formatDate(out, c.date, c.style), c.want) << c.style << " " << c.language;
    }
    std::string kept = "kept";
    EXPECT_EQ(formatDate(kept, GameDate{1900, 1, 1, 0, 0}, 3), "kept");

    // Style 4 spreads the year over one day, two hours to a month of 28 days. December 28 at 23 h
    // is 671 hours into the month: 671 x 5/28 = 119 minutes, plus 11 x 120 makes 1439, or 23:59.
    struct TimeCase {
        int style, language;
        int32_t base, a, b;
        GameDate date;
        std::string want;
    } times[] = {
        {4, kEnglish, 0, 0, 0, {1900, 1, 1, 0, 0}, "12:00 "},
        {4, kEnglish, 0, 0, 0, {1900, 3, 15, 12, 0}, "5:02 "}, // 348 h x 5/28 + 240
        {4, kEnglish, 0, 0, 0, {1900, 7, 1, 0, 0}, "12:00 "},
        {4, kEnglish, 0, 0, 0, {1900, 12, 28, 23, 0}, "11:59 "},
        {4, kGerman, 0, 0, 0, {1900, 12, 28, 23, 0}, "23:59 "},
        {4, kFrench, 0, 0, 0, {1900, 0, 1, 0, 0}, "0:00 "},  // month 0 is held at midnight
        {3, kGerman, 1900, 0, 1, {1959, 1, 1, 0, 0}, "1. "}, // day 59 of the year: March 1
        {3, kGerman, 1900, 30, 0, {1900, 1, 1, 0, 0}, "30. "},
        {3, kGerman, 1900, 31, 1, {1900, 1, 1, 0, 0}, "1. "},
        {3, kGerman, 1900, 0, 0, {1900, 1, 1, 0, 0}, "31. "}, // day -1: the 31st of the last month
        {3, kGerman, 1900, 365, 0, {1900, 1, 1, 0, 0}, "31. "},
        {3, kEnglish, 1900, 0, 1, {1900, 1, 1, 0, 0}, " 1"},
        {3, kSpanish, 1900, 0, 1, {1900, 1, 1, 0, 0}, "1 "},
    };
    // Style 3 turns the year into a day count: year - base + a + b - 1, starting from 0 at January
    // 1. For 1959 with base 1900 and b = 1 that is 59, and 31 + 28 days put it on March 1.
    for (const TimeCase& c : times) {
        g_languageStyle = c.language;
        std::string out;
        EXPECT_EQ(formatTimeOfDay(out, c.base, c.a, c.date, c.style, c.b), c.want)
            << c.style << " " << c.language << " " << c.a << " " << int(c.date.month);
    }
    EXPECT_EQ(formatTimeOfDay(kept, 1900, 0, GameDate{1900, 1, 1, 0, 0}, 5, 0), "kept");
}

class FormatWithTexts : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string lng;
        for (int m = 1; m <= 12; ++m) {
            // Short month names sit at 1426 to 1437 and full ones at 1441 to 1452, so March is
            // 1428 and 1443.
            lng += std::to_string(1425 + m) + " \"s" + std::to_string(m) + "\"\r\n";
            lng += std::to_string(1440 + m) + " \"Full" + std::to_string(m) + "\"\r\n";
        }
        lng += "2840 \"am\"\r\n2841 \"pm\"\r\n";
        ASSERT_TRUE(plat::writeFile("default2.lng", lng.data(), lng.size()));
        loadLanguageTables();
    }
    void TearDown() override {
        g_languageStyle = 0;
        EngineTest::TearDown();
    }
};

TEST_F(FormatWithTexts, MonthNamesAndHalvesOfTheDayComeFromTheLanguageTexts) {
    std::string out;
    g_languageStyle = kEnglish;
    EXPECT_EQ(formatDate(out, GameDate{1850, 3, 5, 0, 0}, 1), "s3 1850");
    // Month 0 counts as December and takes the full name even in style 1, where March gets its
    // short one.
    EXPECT_EQ(formatDate(out, GameDate{1850, 0, 5, 0, 0}, 1), "Full12 1850"); // month 0
    EXPECT_EQ(formatDate(out, GameDate{1850, 12, 28, 0, 0}, 2), "Full12 28, 1850");
    EXPECT_EQ(formatTimeOfDay(out, 0, 0, GameDate{1850, 1, 1, 0, 0}, 4, 0), "12:00 am");
    EXPECT_EQ(formatTimeOfDay(out, 0, 0, GameDate{1850, 7, 1, 0, 0}, 4, 0), "12:00 pm");
    EXPECT_EQ(formatTimeOfDay(out, 1850, 59, GameDate{1850, 1, 1, 0, 0}, 3, 1), "s3 1");
    g_languageStyle = kGerman;
    EXPECT_EQ(formatDate(out, GameDate{1850, 1, 2, 0, 0}, 2), "2. Full1 1850");
    EXPECT_EQ(formatTimeOfDay(out, 1850, 0, GameDate{1850, 1, 1, 0, 0}, 3, 0), "31. s12");
    // German uses the 24-hour clock, so no half of the day follows although the texts are loaded.
    EXPECT_EQ(formatTimeOfDay(out, 0, 0, GameDate{1850, 7, 1, 0, 0}, 4, 0), "12:00 ");
}

TEST_F(FormatTest, CopyStringNFillsAndTerminates) {
    char buffer[8];
    std::memset(buffer, 'X', sizeof buffer);
    copyStringN(buffer, "abc", 5);
    // A limit of 5 writes six bytes: the text, zeros up to the limit and one more zero. The buffer
    // must therefore hold the limit plus one, and the bytes after that stay untouched.
    EXPECT_EQ(std::string(buffer, 8), std::string("abc\0\0\0X", 7) + "X");
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_STREQ(copyStringN(buffer, "abcdefgh", 5), "abcde");
    EXPECT_EQ(buffer[6], 'X');
}

} // namespace
