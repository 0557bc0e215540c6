/*
 * Writes the names and texts of the loaded scenario to a .lng file for translators and reads such
 * a file back into the live records. Export walks the tables and builds one string of numbered,
 * quoted lines. Import splits the file into lines and stores each text at the place its number
 * encodes. That number, packed from kind, id and sub-index, is the only link between the two
 * directions, so the packing and unpacking must change together. Both take the file name from the
 * current map name.
 */
#include "editor/scenario_text.h"

#include "economy/economy_records.h"
#include "engine/format.h"
#include "engine/text_utils.h"
#include "platform/files.h"
#include "railway/railway_records.h"
#include "screens/screen_switch.h"
#include "ui/screen_update.h"
#include "world/event_records.h"
#include "world/message_windows.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// The %1 in these messages is filled by formatMessage with a file name, or with the map name when
// no file name could be made from it.
constexpr const char* kWrongMode = "You must have a map loaded in map editor mode to use this function";
constexpr const char* kExported = "Text has been successfully exported to '%1'.";
constexpr const char* kImported = "Text has been successfully imported.";
constexpr const char* kCannotOpen = "Unable to open file '%1'.";
// A translation is text: a file far past this is not one, and is not read whole.
constexpr uint64_t kMaxWholeFileBytesForText = uint64_t(64) << 20;

// These values are written into the files as the millions part of each number. Renumbering one
// would send the lines of existing translations to the wrong records.
enum TextKind : uint32_t {
    kMapNameText = 1,
    kDescriptionText = 2,
    kCityText = 3,
    kRobberText = 4,
    kEventText = 5,
    kTerritoryText = 6,
    kCompanyText = 7,
    kStationText = 8,
    kPlayerText = 9,
};

// Each line must start with a semicolon: the parser would otherwise take a line holding digits and
// a quoted text for a translation.
constexpr const char* kHeader[] = {
    "; ",
    "; Scenario Text File",
    "; ",
    "; All text that needs translation begins with a number (i.e. 140),",
    "; followed by the actual text, enclosed in quotes",
    "; ",
    "; DO NOT CHANGE THE NUMBERS!",
    "; ",
    "; Also, make sure not to erase the enclosing quotation marks for the text",
    "; You cannot use quotation marks in your text, they are used only to mark",
    "; the beginning and ending of text.",
    "; ",
    "; Most of this text goes into dialogs which are expandable,",
    "; so longer text is acceptable.  Longer text should never crash",
    "; the game - the worst result would be that some would be clipped off",
    "; ",
    "; As we continue to revise scenarios, there might be some text added.",
    "; If you get a newer version of a scenario that you've already translated,",
    "; Export your translated text, then load the newer version of the map, and",
    "; import your translated text back in.  Then export the text one more time, and",
    "; look through the .lng file to see if there is any new English text there that we've.",
    "; added since the previous translation.",
    "; ",
    "; Note: Only text that can show up in the game is included in this file",
    "; There are some spots in the editor where comments can be placed or other",
    "; information only for the person editing the map is placed.  This is not",
    "; included here, since the average user will not see it.",
    "; ",
    "; ",
    "; Also Note: Some text includes literals that will be translated automatically",
    "; by the game into various pieces of context appropriate text.  Therefore, the ",
    "; following items SHOULD NOT BE TRANSLATED, if they appear in the",
    "; format exactly as follows:",
    "; ",
    "; (PLAYER)",
    "; (COMPANY)",
    "; (TERRITORY)",
    "; (COMPANY_LOADS)",
    "; (COMPANY_T2T_LOADS)",
    "; (NUMBER_OF_STATIONS_VISITED)",
    "; (TRIGGER)",
    "; (TRIGGER_MONEY)",
    "; (TRIGGER_TF)",
    "; ",
    "; ",
};

constexpr const char* kEventNotes[] = {
    ";In general, one line by itself is a dialog.",
    ";            two lines is a newspaper headline followed by a subheader - keep them short.",
    ";            three lines is a dialog box with two possible choices.  The first line is the message,",
    ";               which can be long, but the two choices, which follow, must be very short.",
};

// Titles are passed with their leading semicolon, so import skips them. Sections only help the
// reader, and lines may be moved between them freely.
void section(std::string& out, const char* title) {
    out += "\r\n\r\n";
    out += title;
    out += "\r\n";
}

bool nonBlank(const char* text) {
    return !isBlank(text);
}

// Cut to the limit and to the field, always terminated.
void storeName(char* field, size_t fieldBytes, size_t limit, const std::string& text) {
    // Lengths are in bytes and the limit leaves out the terminator: a 40-byte text with limit 20
    // keeps 20 bytes, or fewer if the field is smaller. The field must hold at least one byte, or
    // fieldBytes - 1 wraps round.
    const size_t n = std::min({text.size(), limit, fieldBytes - 1});
    std::memcpy(field, text.data(), n);
    field[n] = 0;
}
// Takes the field size from the array type, so it works on arrays inside a record, not on a
// pointer to one.
template <size_t N> void storeName(char (&field)[N], size_t limit, const std::string& text) {
    storeName(field, N, limit, text);
}

// The editor flag alone is not enough, because it can be set while the setup or campaign screen is
// up.
bool editorMapLoaded() {
    return g_mapEditorMode && g_screenMode != kGameSetupScreen && g_screenMode != kCampaignScreen;
}

// Slashes, colons and anything outside ASCII are refused, so a map name cannot name another folder
// or drive.
bool fileNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '_' || c == '.' || c == '-';
}

} // namespace

// An empty result means no file name can be made, and callers must test for it. A null name counts
// as empty. "Alps 2" gives "Alps 2.lng", while "A/B" and "A..B" give nothing.
std::string scenarioTextFileName(const char* mapName) {
    const std::string name = mapName ? mapName : "";
    if (name.empty() || name.size() > 30 || name.find("..") != std::string::npos) return {};
    if (!std::all_of(name.begin(), name.end(), fileNameChar)) return {};
    return name + ".lng";
}

// Packs the number that applyScenarioText takes apart: kind 5, id 12, sub-index 3 gives 5000123.
// The sub-index must stay below 10 and the id below 100000, or they spill into the next part. The
// text must not be null.
void writeScenarioTextLine(std::string& out, uint32_t kind, uint32_t id, uint32_t subIndex,
                           const char* text) {
    out += std::to_string(kind * 1000000 + id * 10 + subIndex);
    out += "   \"";
    for (const char* c = text; *c; ++c) {
        // A text has to stay on one line because import reads line by line. The parser turns the
        // two characters back into a line feed.
        if (*c == '\n')
            out += "\\n";
        else
            out += *c;
    }
    out += "\"\r\n";
}

// Ids are the table ids of the map as loaded, so a file fits only a map whose records keep the
// same ids. Each table may be absent, which leaves its section with just the title.
std::string buildScenarioText() {
    std::string out = std::string("; ") + g_scenario.name + "; \r\n";
    for (const char* line : kHeader) {
        out += line;
        out += "\r\n";
    }
    section(out, "; Map Name");
    writeScenarioTextLine(out, kMapNameText, 0, 0, g_scenario.name);
    section(out, "; Map Description");
    writeScenarioTextLine(out, kDescriptionText, 0, 0, g_scenario.description);
    section(out, "; Cities and Geographic Labels");
    if (g_cityTable)
        for (uint32_t id = g_cityTable->firstId(); id; id = g_cityTable->nextId(id))
            writeScenarioTextLine(out, kCityText, id, 0, getCity(id)->name);
    section(out, "; Stations");
    // Deleted stations can still turn up in the table walk, so they are filtered out here.
    if (g_stationTable)
        for (uint32_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id))
            if (const Station* s = getStation(id); !s->deleted)
                writeScenarioTextLine(out, kStationText, id, 0, s->name);
    section(out, "; Robbers");
    // The slot itself serves as the id and starts at 0, unlike the table ids, where 0 ends the
    // walk. Slot 2 is written as 4000020.
    for (uint32_t slot = 0; slot < 4; ++slot)
        if (nonBlank(g_gameState.rewards[slot].name))
            writeScenarioTextLine(out, kRobberText, slot, 0, g_gameState.rewards[slot].name);
    section(out, "; Territories/Countries");
    // Only territories both in use and top level are written. Import asks only for a live record,
    // so it accepts a line for others too.
    if (g_territoryTable)
        for (uint32_t id = g_territoryTable->firstId(); id; id = g_territoryTable->nextId(id))
            if (const Territory* t = getTerritory(id); t->inUse && t->topLevel)
                writeScenarioTextLine(out, kTerritoryText, id, 0, t->name);
    section(out, "; Companies");
    if (g_companyTable)
        for (uint32_t id = g_companyTable->firstId(); id; id = g_companyTable->nextId(id))
            if (const Company* c = getCompany(id); c->active)
                writeScenarioTextLine(out, kCompanyText, id, 0, c->name);
    section(out, "; Events - ");
    for (const char* line : kEventNotes) {
        out += line;
        out += "\r\n";
    }
    if (g_eventTable)
        for (uint32_t id = g_eventTable->firstId(); id; id = g_eventTable->nextId(id)) {
            const EventTexts& texts = eventTexts(id);
            bool wrote = false;
            // Sub-indexes count from 1, so the second message of event 7 is 5000072. Blank
            // messages are skipped without shifting the numbers of those after them.
            for (uint32_t sub = 1; sub <= 3; ++sub)
                if (nonBlank(texts.messages[sub - 1].c_str())) {
                    writeScenarioTextLine(out, kEventText, id, sub, texts.messages[sub - 1].c_str());
                    wrote = true;
                }
            // The length is given because the literal holds a zero byte, at which a plain append
            // would stop.
            if (wrote) out.append("\r\n\0", 3);
        }
    section(out, "; players");
    if (g_playerTable)
        for (uint32_t id = g_playerTable->firstId(); id; id = g_playerTable->nextId(id)) {
            const Player* p = getPlayer(id);
            // Name and biography share the player's id and differ in the last digit: 9000030 and
            // 9000031 for player 3. They are written even when empty, and import then ignores the
            // empty quotes.
            writeScenarioTextLine(out, kPlayerText, id, 0, p->name);
            writeScenarioTextLine(out, kPlayerText, id, 1, p->biography);
        }
    return out;
}

void exportScenarioText() {
    if (!editorMapLoaded()) {
        showMessageBox(kWrongMode, 0);
        return;
    }
    const std::string file = scenarioTextFileName(g_scenario.name);
    // The text is not built when there is no file name. The test below then reports the map name
    // instead.
    const std::string text = file.empty() ? std::string() : buildScenarioText();
    if (file.empty() || !plat::writeFile(file, text.data(), text.size())) {
        showMessageBox(formatMessage(kCannotOpen, file.empty() ? g_scenario.name : file.c_str()).c_str(), 0);
        return;
    }
    showMessageBox(formatMessage(kExported, file.c_str()).c_str(), 0);
}

bool parseScenarioTextLine(const char*& cursor, const char* end, uint32_t& number, std::string& text) {
    while (cursor < end) {
        const char* lineEnd = cursor;
        while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n')
            ++lineEnd;
        const char* c = cursor;
        // The cursor moves on before the line is examined, so every continue below starts at the
        // next line and the loop cannot stall. Runs of line breaks are swallowed together.
        cursor = lineEnd;
        while (cursor < end && (*cursor == '\r' || *cursor == '\n'))
            ++cursor;
        while (c < lineEnd && (*c == ' ' || *c == '\t'))
            ++c;
        if (c < lineEnd && *c == ';') continue; // a comment, whatever digits and quotes it holds
        // Anything before the first digit is ignored, so stray bytes at the start of a line do no
        // harm.
        while (c < lineEnd && (*c < '0' || *c > '9'))
            ++c;
        if (c == lineEnd) continue;
        uint32_t value = 0;
        // An overlong number sticks at UINT32_MAX instead of wrapping onto a valid one. That
        // decodes to kind 4294, which storeScenarioText ignores.
        for (; c < lineEnd && *c >= '0' && *c <= '9'; ++c)
            value = value > (UINT32_MAX - 9) / 10 ? UINT32_MAX : value * 10 + uint32_t(*c - '0');
        while (c < lineEnd && *c != '"')
            ++c;
        if (c == lineEnd) continue;
        ++c;
        std::string found;
        // The text runs to the next quote or to the end of the line, so a missing closing quote is
        // tolerated.
        for (; c < lineEnd && *c != '"'; ++c) {
            if (*c == '\\' && c + 1 < lineEnd && c[1] == 'n') {
                found += '\n';
                // Steps over the n; the loop itself steps over the backslash.
                ++c;
            } else if (*c == '{' || *c == '[') {
                // Braces and brackets become parentheses, so {PLAYER} or [PLAYER] is stored as
                // (PLAYER), the form the file's header lists.
                found += '(';
            } else if (*c == '}' || *c == ']') {
                found += ')';
            } else {
                found += *c;
            }
        }
        // An empty text is passed over, so import can replace a text but not blank it.
        if (found.empty()) continue;
        number = value;
        text = std::move(found);
        return true;
    }
    return false;
}

// Writes one text into its live record and quietly drops unknown kinds and ids. Apart from events
// and players, the sub-index is ignored.
void storeScenarioText(uint32_t kind, uint32_t id, uint32_t subIndex, const std::string& text) {
    // Ids come from a file: those past any table's range name nothing.
    if (id > 0xFFFF) return;
    switch (kind) {
    case kMapNameText:
        storeName(g_scenario.name, 30, text);
        break;
    case kDescriptionText:
        storeName(g_scenario.description, 300, text);
        break;
    case kCityText:
        // The live check comes first because the file may name a record this map does not have.
        if (isLiveRecord(g_cityTable, id)) storeName(getCity(id)->name, 20, text);
        break;
    case kRobberText:
        if (id < 4) storeName(g_gameState.rewards[id].name, 20, text);
        break;
    case kEventText:
        // The range test keeps sub-index 0 from wrapping below the array and 4 to 9 from running
        // past its three messages.
        if (isLiveRecord(g_eventTable, id) && subIndex >= 1 && subIndex <= 3)
            eventTexts(id).messages[subIndex - 1] = text.substr(0, kMaxEventMessageBytes - 1);
        break;
    case kTerritoryText:
        if (isLiveRecord(g_territoryTable, id)) storeName(getTerritory(id)->name, 30, text);
        break;
    case kCompanyText:
        if (isLiveRecord(g_companyTable, id)) storeName(getCompany(id)->name, 30, text);
        break;
    case kStationText:
        if (isLiveRecord(g_stationTable, id)) storeName(getStation(id)->name, 30, text);
        break;
    case kPlayerText:
        if (!isLiveRecord(g_playerTable, id)) break;
        if (subIndex == 0) storeName(getPlayer(id)->name, 30, text);
        if (subIndex == 1) storeName(getPlayer(id)->biography, 250, text);
        break;
    default:
        break;
    }
}

// Each line takes effect as soon as it is read: a later line with the same number wins, and
// nothing is rolled back.
void applyScenarioText(const char* data, size_t size) {
    // A zero byte (the separator after each event) ends a line like a line feed.
    std::string buffer(data, size);
    std::replace(buffer.begin(), buffer.end(), '\0', '\n');
    const char* cursor = buffer.data();
    const char* end = cursor + buffer.size();
    uint32_t number = 0;
    std::string text;
    while (parseScenarioTextLine(cursor, end, number, text))
        storeScenarioText(number / 1000000, number % 1000000 / 10, number % 10, text);
}

// The report flag silences only the success message; a failure is shown either way. Import may
// change the map name, and the next export or import then uses a file of the new name.
void importScenarioText(bool report) {
    const std::string file = scenarioTextFileName(g_scenario.name);
    const auto bytes = file.empty() ? std::nullopt : plat::readWholeFile(file, kMaxWholeFileBytesForText);
    if (!bytes) {
        showMessageBox(formatMessage(kCannotOpen, file.empty() ? g_scenario.name : file.c_str()).c_str(), 0);
        return;
    }
    applyScenarioText(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // Imported names may be on display already, so everything is redrawn.
    invalidateWholeScreen();
    if (report) showMessageBox(kImported, 0);
}
