/*
 * Feeds small language files to the loader and checks the resulting texts together with the exact
 * contents of language.log. Each test writes its file, loads the tables and then asks for texts by
 * number. The tables, the file names and the language style are globals, so a second load in the
 * same test replaces what the first one left.
 */
#include "engine/language.h"
#include "platform/process.h"
#include "support/engine_fixture.h"

namespace {

class Language : public EngineTest {
  protected:
    void write(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(plat::writeFile(name, bytes.data(), bytes.size()));
    }
    // Parses the bytes as the base file; returns what language.log received.
    std::string load(const std::string& bytes) {
        write("default2.lng", bytes);
        loadLanguageTables();
        return readFile("language.log");
    }
    std::string text(int n) { return getText(n); }
};

TEST_F(Language, EveryBadLineIsLoggedAndDropped) {
    struct Case {
        std::string line, log;
    } cases[] = {
        {"hello", "Invalid text on line 1 - 'hello'"},
        {"0 \"zero\"", "Invalid number on line 1 - '0 \"zero\""},
        {"65535 \"big\"", "Invalid number on line 1 - '65535 \"big\""},
        {"99999999999999999999 \"huge\"", "Invalid number on line 1 - '99999999999999999999 \"huge\""},
        {"12   ", "No text found on line 1 - '12   "},
        {"12 text", "No quote at beginning of text on line 1 - '12 text"},
        {"12 \"open", "No end quote found on line 1 - '12 \"open"},
        // The log keeps the first 1983 characters of the entry.
        {std::string(2001, '1') + " \"x\"", "Line too long on line 1 - '" + std::string(1983 - 28, '1')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(load(c.line + "\r\n"), "------------------\r\n\r\n" + c.log) << c.line.substr(0, 40);
        // The count is the highest number plus one, so 1 means that no entry was kept.
        EXPECT_EQ(gameTextTable()->count, 1);
    }
}

TEST_F(Language, EntriesEscapesDuplicatesAndComments) {
    // The 0xA0 byte stands in a literal of its own because the digits of 10 would otherwise be
    // read as part of the hex escape. It is skipped like a blank, and so is the 0xFF after the
    // last closing quote. The later entry 10 replaces the earlier one without a log line.
    std::string log = load("; comment\n"
                           "/ also a comment\n"
                           "\n"
                           " \t\xa0"
                           "10 \"first\\nsecond\"\n"
                           "11\"back\\slash\"   \n"
                           "10 \"replaced\\n\"\n"
                           "12 \"caf\xe9\" \xff\n");
    EXPECT_EQ(log, "------------------\r\n");
    EXPECT_EQ(text(10), "replaced\n");
    EXPECT_EQ(text(11), "back\\slash");
    EXPECT_EQ(text(12), "caf\xe9"); // Latin-1 kept as it is
    EXPECT_EQ(gameTextTable()->count, 13);
}

TEST_F(Language, BracketsBecomeParenthesesWithOneDiagnosticEach) {
    // Each bracket is replaced before its own message is written, so the first message shows (b]
    // and the second (b). The text after the end quote is reported too, but the entry is kept.
    std::string log = load("line one\r\n5 \"a [b] c\" x\r\n");
    EXPECT_EQ(text(5), "a (b) c");
    EXPECT_EQ(log, "------------------\r\n"
                   "\r\nInvalid text on line 1 - 'line one'"
                   "\r\nIllegal character [ on line 2 - '5 \"a (b] c\" x"
                   "\r\nIllegal character ] on line 2 - '5 \"a (b) c\" x"
                   "\r\nText found after end quote on line 2 - '5 \"a (b) c\" x");
}

TEST_F(Language, LineNumbersCountCrLfOnceAndAreGrouped) {
    // 1233 breaks, 411 of each kind, put the bad line at 1234. Counting CR LF twice would give
    // 1645.
    std::string lines;
    for (int i = 0; i < 1233; ++i)
        lines += (i % 3 == 0) ? "\n" : (i % 3 == 1) ? "\r" : "\r\n";
    EXPECT_EQ(load(lines + "bad\r\n"), "------------------\r\n\r\nInvalid text on line 1,234 - 'bad'");
}

TEST_F(Language, HighestNumberSizesTheTable) {
    // 65534 is the highest number accepted, as 65535 is refused, so the count never exceeds 65535.
    load("65534 \"last\"\n");
    EXPECT_EQ(gameTextTable()->count, 65535);
    EXPECT_EQ(text(65534), "last");
}

TEST_F(Language, FallbacksAndBuiltInTexts) {
    // Nothing has been loaded yet: number 7 has a built-in text, number 8 has none and comes back
    // empty.
    EXPECT_EQ(text(7), "File error opening '%1'");
    EXPECT_EQ(text(8), "");
    load("3447 \"Sandbox\"\n7 \"Cannot open %1\"\n");
    EXPECT_EQ(text(7), "Cannot open %1");
    EXPECT_EQ(text(3447), "Sandbox");
    EXPECT_EQ(text(4000), "");
    EXPECT_EQ(text(-1), "");
    // The style is looked at on every call, so no reload is needed. Styles 1 and 2 have their own
    // text for 3447, which wins over the file; with style 3 the file's text returns.
    g_languageStyle = 1;
    EXPECT_EQ(text(3447), "Sandbox-Modus");
    EXPECT_EQ(text(3446), "");
    g_languageStyle = 2;
    EXPECT_EQ(text(3447), "Mode Bac \xe0 sable");
    EXPECT_EQ(text(3445), "KDX");
    g_languageStyle = 3;
    EXPECT_EQ(text(3447), "Sandbox");
}

TEST_F(Language, ComparisonLogsNumbersTheBaseLacksAndRestoresTheLog) {
    write("other.lng", "1 \"one\"\n2 \"two\"\n1500 \"far\"\n");
    // The trailing blanks are not part of the file name. Number 1 exists in both files and is not
    // reported although its text differs, and number 2 is only logged, never copied into the base
    // table.
    g_compareLanguageFileName = "other.lng   ";
    EXPECT_EQ(load("1 \"uno\"\n"), "------------------\r\n"
                                   "\r\nEntry Missing for #2 'two'"
                                   "\r\nEntry Missing for #1,500 'far'");
    EXPECT_EQ(text(2), "");
    EXPECT_EQ(logFileName(), "kdx.LOG");
}

TEST_F(Language, MissingFileIsAFatalStopNamingIt) {
    g_languageFileName = "nothere.lng  ";
    EXPECT_THROW(loadLanguageTables(), plat::ProcessExit);
    // The general log name has to be in force after the stop as well, not just after a successful
    // load.
    EXPECT_EQ(logFileName(), "kdx.LOG");
}

} // namespace
