// The loaded map's player-visible texts written to "<map name>.lng" for translation and read back.
// Each text line is its number (kind x 1000000 + id x 10 + sub-index), three blanks and the text in
// double quotes, a line break in it written as backslash n.
#pragma once
#include <cstdint>
#include <string>

// Writes the file beside the program and says so; refused outside map-editor mode.
void exportScenarioText();
// Reads the file back into the world's texts; with report set, says so.
void importScenarioText(bool report);
// Appends one text line.
void writeScenarioTextLine(std::string& out, uint32_t kind, uint32_t id, uint32_t subIndex, const char* text);
// The next line with a number and a non-empty quoted text from cursor (advanced past it), the text
// unescaped with brackets made round; false at the end.
bool parseScenarioTextLine(const char*& cursor, const char* end, uint32_t& number, std::string& text);
// One imported text into its record; kinds, ids and sub-indexes that name nothing live are ignored.
void storeScenarioText(uint32_t kind, uint32_t id, uint32_t subIndex, const std::string& text);
// The whole file for the world in memory, and the whole file applied (what the two above do on disk).
std::string buildScenarioText();
void applyScenarioText(const char* data, size_t size);
// The file name for a map name: only 1 to 30 of letters, digits, blank, "_", "." and "-", with no "..";
// empty when the name cannot make one.
std::string scenarioTextFileName(const char* mapName);
