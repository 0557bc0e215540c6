// The scenario text file on the program's own path: a kit map opened for editing from the set-up
// screen, its texts exported to "<map>.lng" in the game folder and read back.
#include "app/game_files.h"
#include "editor/scenario_text.h"
#include "game/game_fixture.h"
#include "mapview/editor_frame.h"
#include "platform/files.h"
#include "railway/railway_records.h"
#include "world/event_records.h"
#include "world/message_windows.h"
#include "world/world_tables.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Exports the texts of a loaded map to a numbered text file, imports them again and checks both
// the file's bytes and the records that take the texts. The fixtures load a map in editor mode and
// collect the message boxes in g_said. Most rules are tested through the file or the buffer that
// holds its text: export and import work on a file named after g_scenario.name, while import()
// feeds text straight to the parser. A test therefore sets the scenario name before it touches a
// file.
std::vector<std::string> g_said;

class ScenarioTextTest : public GameMainTest {
  protected:
    MessageWindowHooks savedBoxes{};

    void SetUp() override {
        GameMainTest::SetUp();
        startAtSetUpScreen();
        // As the set-up screen's edit button opens a chosen map.
        setEditorFrame(true);
        ASSERT_TRUE(loadMapForEdit("KITEVENT"));
        ASSERT_TRUE(g_mapEditorMode);
        savedBoxes = g_messageWindowHooks;
        g_said.clear();
        g_messageWindowHooks.showMessageBox = [](const char* text, uint32_t) { g_said.push_back(text); };
    }
    void TearDown() override {
        g_messageWindowHooks = savedBoxes;
        GameMainTest::TearDown();
    }
    // The bytes are copied by range, so zero bytes in the export survive. A missing file gives a
    // marker that cannot be mistaken for an empty one.
    static std::string file(const char* name) {
        const auto bytes = plat::readWholeFile(name);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
    }
    // Skips the file and the message boxes; only the parsing and storing of lines is tested.
    static void import(const std::string& text) { applyScenarioText(text.data(), text.size()); }
    static City* firstCity() { return getCity(g_cityTable->firstId()); }
    static uint32_t firstEvent() { return g_eventTable->firstId(); }
};

TEST_F(ScenarioTextTest, TheFileIsNamedAfterTheMapAndNumbersEachText) {
    std::snprintf(g_scenario.name, sizeof g_scenario.name, "%s", "Test");
    exportScenarioText();
    const std::string text = file("Test.lng");
    EXPECT_EQ(text.rfind("; Test; \r\n; \r\n; Scenario Text File\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\n\r\n; Map Name\r\n1000000   \"Test\"\r\n"), std::string::npos);
    EXPECT_EQ(g_said, std::vector<std::string>{"Text has been successfully exported to 'Test.lng'."});
    std::string line;
    writeScenarioTextLine(line, 7, 12, 0, "Twelfth Company");
    // The number is the kind, the record id padded to five digits, then the text's index: 7,
    // 00012, 0.
    EXPECT_EQ(line, "7000120   \"Twelfth Company\"\r\n");
}

TEST_F(ScenarioTextTest, ALineBreakSurvivesTheRoundTrip) {
    const uint32_t event = firstEvent();
    eventTexts(event).messages[0] = "First line\nsecond line";
    std::snprintf(g_scenario.name, sizeof g_scenario.name, "%s", "Trip");
    exportScenarioText();
    const std::string text = file("Trip.lng");
    // Event messages count from 1 in the file and from 0 in the array, so messages[0] ends in 1.
    // The line break is written as a backslash and an n, which keeps each text on one line.
    EXPECT_NE(text.find("5" + std::string(5 - std::to_string(event).size(), '0') + std::to_string(event) +
                        "1   \"First line\\nsecond line\"\r\n"),
              std::string::npos);
    // Both texts are overwritten first, so finding the old ones afterwards proves that the import
    // stored them.
    eventTexts(event).messages[0] = "changed";
    std::strcpy(firstCity()->name, "changed");
    g_said.clear();
    importScenarioText(true);
    EXPECT_EQ(eventTexts(event).messages[0], "First line\nsecond line");
    EXPECT_STRNE(firstCity()->name, "changed");
    EXPECT_EQ(g_said, std::vector<std::string>{"Text has been successfully imported."});
    // Exported again, the file is the same.
    exportScenarioText();
    EXPECT_EQ(file("Trip.lng"), text);
}

TEST_F(ScenarioTextTest, AnEventWithOnlyItsSecondMessageWritesThatLineAndTheSeparator) {
    const uint32_t event = firstEvent();
    // Only the second message has anything to export: the first is empty, the third is blank
    // space, and the fourth is not written at all.
    eventTexts(event).messages = {"", "Headline only", " \t", "a comment nobody sees"};
    const std::string text = buildScenarioText();
    std::string line;
    writeScenarioTextLine(line, 5, event, 2, "Headline only");
    // An empty line and a zero byte follow the event's last message. The length is given because
    // the literal would otherwise end at the zero.
    EXPECT_NE(text.find(line + std::string("\r\n\0", 3)), std::string::npos);
    // The string is emptied on the way in, since it still holds the line built above.
    writeScenarioTextLine(line = "", 5, event, 3, " \t");
    EXPECT_EQ(text.find(line), std::string::npos);
    EXPECT_EQ(text.find("a comment nobody sees"), std::string::npos);
}

TEST_F(ScenarioTextTest, ImportedTextsAreCutMendedAndStoredOnlyIntoLiveRecords) {
    const uint32_t city = g_cityTable->firstId();
    const uint32_t event = firstEvent();
    // The whole export serves as a snapshot, so a change to any exported text would show.
    const std::string before = buildScenarioText();
    // A dead city, a kind past 9, a quote-less line, an empty text and a huge number change nothing.
    import("3000990   \"Nowhere\"\r\n10000010   \"Kind ten\"\r\n3" + std::to_string(city * 10) +
           "   no quotes\r\n3" + std::to_string(city * 10) +
           "   \"\"\r\n99999999999999999999   \"Huge\"\r\n");
    EXPECT_EQ(buildScenarioText(), before);

    const std::string id = std::to_string(city * 10);
    // Builds a line for the city's name: the id times ten, padded to six digits. City 1 gives
    // 3000010.
    auto cityLine = [&](const std::string& text) {
        return "3" + std::string(6 - id.size(), '0') + id + "   \"" + text + "\"\r\n";
    };
    import(cityLine("Ab\"cd"));
    // The text ends at the first quote inside it; the rest of the line is ignored.
    EXPECT_STREQ(getCity(city)->name, "Ab");
    import(cityLine("{New} [Town]"));
    // Braces and square brackets are turned into round ones.
    EXPECT_STREQ(getCity(city)->name, "(New) (Town)");
    import(cityLine("A name far longer than twenty characters"));
    // City names are cut to 20 characters.
    EXPECT_STREQ(getCity(city)->name, "A name far longer th");
    import(cityLine("Unfinished quote"));
    EXPECT_STREQ(getCity(city)->name, "Unfinished quote");
    // The quote scan stops at the line's end: the next line's quote is not this text's end.
    import("3" + std::string(6 - id.size(), '0') + id + "   \"Open\r\n\"Closed\"\r\n");
    EXPECT_STREQ(getCity(city)->name, "Open");

    // Message number 3 lands in messages[2] and is cut to one byte under the limit.
    const std::string longMessage(kMaxEventMessageBytes + 100, 'x');
    import("5" + std::string(5 - std::to_string(event).size(), '0') + std::to_string(event) + "3   \"" +
           longMessage + "\"\r\n");
    EXPECT_EQ(eventTexts(event).messages[2].size(), kMaxEventMessageBytes - 1);
    import("1000000   \"" + std::string(40, 'M') + "\"\r\n");
    // The map name is cut to 30 characters.
    EXPECT_EQ(std::string(g_scenario.name), std::string(30, 'M'));
}

TEST_F(ScenarioTextTest, ANameThatCannotBeAFileIsRefused) {
    // Compared with a second listing at the end, so a file created under an unexpected name would
    // show too.
    const auto before = plat::listFiles(".", "*.lng");
    // Path separators, an empty name, a double dot and a drive colon must each be refused, because
    // the name becomes a file name.
    for (const char* name : {"..\\escape", "a/b", "", "dots..name", "C:name"}) {
        SCOPED_TRACE(name);
        std::snprintf(g_scenario.name, sizeof g_scenario.name, "%s", name);
        g_said.clear();
        exportScenarioText();
        ASSERT_EQ(g_said.size(), 1u);
        EXPECT_EQ(g_said[0].rfind("Unable to open file '", 0), 0u);
    }
    EXPECT_EQ(plat::listFiles(".", "*.lng"), before);
    // Checked apart, because the listing covers only the current folder and this name points to
    // its parent.
    EXPECT_FALSE(plat::fileExists("..\\escape.lng"));
    g_said.clear();
    // The last refused name is still set, so the import has to turn it down as well.
    importScenarioText(true);
    ASSERT_EQ(g_said.size(), 1u);
    EXPECT_EQ(g_said[0].rfind("Unable to open file '", 0), 0u);
}

TEST_F(ScenarioTextTest, OutsideTheMapEditorNothingIsWritten) {
    // The map stays loaded and only the mode is off, so the refusal comes from the mode alone.
    g_mapEditorMode = false;
    std::snprintf(g_scenario.name, sizeof g_scenario.name, "%s", "Test");
    exportScenarioText();
    EXPECT_FALSE(plat::fileExists("Test.lng"));
    EXPECT_EQ(g_said,
              std::vector<std::string>{"You must have a map loaded in map editor mode to use this function"});
    g_mapEditorMode = true;
}

// The kit's translation map opened from the set-up screen: its export is byte for byte the pinned
// file (KDX_E2E_UPDATE_GOLDEN=1 pins it again), and the kit's prepared translation renames its city.
class KitTextMapTest : public ScenarioTextTest {
  protected:
    // Calls the base fixture directly, because the parent's SetUp would load the other map. It
    // still fills savedBoxes, which the inherited TearDown puts back.
    void SetUp() override {
        GameMainTest::SetUp();
        startAtSetUpScreen();
        setEditorFrame(true);
        ASSERT_TRUE(loadMapForEdit("KITTEXT"));
        savedBoxes = g_messageWindowHooks;
        g_said.clear();
        g_messageWindowHooks.showMessageBox = [](const char* text, uint32_t) { g_said.push_back(text); };
    }
};

TEST_F(KitTextMapTest, ExportsThePinnedFileAndImportsThePreparedTranslation) {
    // Read and imported before the export, which writes to the same file name and replaces the
    // prepared translation.
    const std::string prepared = file("KITTEXT.lng");
    ASSERT_NE(prepared, "<missing>");
    importScenarioText(true);
    EXPECT_STREQ(getCity(g_cityTable->firstId())->name, "Eschenfurt");

    // Undoes the import's new name so the export matches the pinned file. The sizeof is not
    // evaluated: it takes the array's size and looks up no city.
    std::snprintf(getCity(g_cityTable->firstId())->name, sizeof getCity(1)->name, "%s", "Ashford");
    exportScenarioText();
    const std::string exported = file("KITTEXT.lng");
    // When the variable is set, the pinned file is written before it is read back, so the
    // comparison in that run checks the export only against itself. Binary mode keeps the line
    // ends and zero bytes exact.
    if (std::getenv("KDX_E2E_UPDATE_GOLDEN")) {
        std::ofstream(KDX_KITTEXT_EXPORT, std::ios::binary) << exported;
    }
    std::ifstream pinned(KDX_KITTEXT_EXPORT, std::ios::binary);
    ASSERT_TRUE(pinned) << KDX_KITTEXT_EXPORT;
    const std::string golden((std::istreambuf_iterator<char>(pinned)), std::istreambuf_iterator<char>());
    EXPECT_EQ(exported, golden);
    // Every kind of text is there, an event's separator included.
    for (const char* line : {"\r\n1000000   \"KITTEXT\"", "\r\n3000010   \"Ashford\"", "\r\n8000010   \"",
                             "\r\n4000000   \"Black Bart\"", "\r\n6000010   \"",
                             "\r\n7000010   \"Valley Text Line\"", "\\n", "\r\n9000010   \""})
        EXPECT_NE(exported.find(line), std::string::npos) << line;
    // Six bytes with the length given: the closing quote, two line ends and the zero byte that
    // closes an event.
    EXPECT_NE(exported.find(std::string("\"\r\n\r\n\0", 6)), std::string::npos);
}

} // namespace
