// The high-score table: the eight best single scenarios (kind 0) and the eight best campaigns (kind 1),
// kept in "hiscore.dat" in the current folder, and the window that shows them.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t kHighScoreRows = 8;
constexpr int32_t kHighScoreNameLength = 30; // characters, before the terminator
constexpr const char* kHighScoreFile = "hiscore.dat";

#pragma pack(push, 1)
// Packed, little-endian, laid out as the file holds it.
struct HighScoreEntry {
    char name[31];
    char text[31];    // kind 0: the scenario's title; kind 1: text 2711
    uint32_t a;       // kind 0: the difficulty rating in percent; kind 1: the campaign difficulty 0..2
    uint32_t e;       // kind 0: the result level - 1
    uint32_t b, c, d; // kind 1: campaign scenarios won at levels 1, 2 and 3
    uint32_t score;
    uint8_t zero[20];
};
struct HighScoreTable {
    uint32_t count[2];
    HighScoreEntry entries[2][kHighScoreRows];
};
#pragma pack(pop)
static_assert(sizeof(HighScoreEntry) == 106 && offsetof(HighScoreEntry, score) == 82);
static_assert(sizeof(HighScoreTable) == 1704 && offsetof(HighScoreTable, entries) == 8);

// Reads the file into the table; a missing file is first replaced by the default table. When neither
// can be read the table is empty and false is returned. Counts are clamped to 8 and every name and
// text terminated, whatever the file holds.
bool loadHighScores(HighScoreTable& table);
// Writes the whole table, atomically; false (the old file kept) when it cannot be written.
bool saveHighScores(const HighScoreTable& table);
// Writes the five default entries.
bool createDefaultHighScores();
// The entry's score: kind 0 (e + 1) x a, kind 1 (b + 2c + 3d) x (a + 1), in wrapping 32-bit arithmetic.
uint32_t highScoreOf(int32_t kind, uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e);
// Enters a result and returns its 1-based position, or 0 when it does not qualify (the file is then
// not touched). Without a name the player is asked for one (text 2762). The position is returned
// also when the file cannot be written.
int32_t recordHighScore(int32_t kind, const char* name, const char* text, uint32_t a, uint32_t b, uint32_t c,
                        uint32_t d, uint32_t e);
// Shows "hiscore.win" modally; with highlight set, row `row` of kind `kind` is framed. With
// suspendRefresh the screen refresh stays suspended once more after the call (the caller lowers it).
void showHighScores(bool suspendRefresh, bool highlight, int32_t kind, int32_t row);

// The campaign rows' wins cell, right-aligned: from the difficulty column's right edge (710) to short of
// the score column's widest campaign score.
constexpr int32_t kCampaignWinsX = 714, kCampaignWinsWidth = 236;

// The table drawer of control 5101, public for the window's tests.
void drawHighScoreTable(const HighScoreTable& table, int32_t x, int32_t y);

void resetHighScoresState();
