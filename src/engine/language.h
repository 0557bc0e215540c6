// Language text tables: every text the player sees is fetched by number.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// 0 English, 1 German, 2 French, 3 Italian, 4 Spanish: decides number, date and money styles.
extern int32_t g_languageStyle;

// Texts by number; a null entry is a number without text. Bytes are Latin-1 as in the file.
struct TextTable {
    int32_t count = 0;
    std::vector<std::unique_ptr<std::string>> texts;
    const std::string* get(int number) const {
        return number >= 0 && number < count ? texts[size_t(number)].get() : nullptr;
    }
};

constexpr int kMaxTextNumber = 65534;
// Lines longer than this are outside the format: logged and dropped.
constexpr size_t kMaxLanguageLine = 2000;

// The base language file ("default2.lng") and the file only compared with it (empty = none). Each is
// cut at its first space when the tables load.
extern std::string g_languageFileName;
extern std::string g_compareLanguageFileName;

// (Re)loads the game's table from the base file; compares the comparison file into "language.log".
void loadLanguageTables();
// Parses one .lng file, logging every bad line; a missing file is a fatal stop naming it.
TextTable parseLanguageFile(std::string_view fileName);
// The same over bytes already in memory.
TextTable parseLanguageText(std::string_view bytes);
void freeLanguageTables();
void freeTextTable(TextTable& table);

// The text of a number; a number without text gives "", except 7. German and French have
// built-in texts for 3445..3448.
const char* getText(int number);
// The English stop texts (2930-2940) that getText gives when the table has none for them, so a fatal
// stop before or while the language file loads still says what went wrong. Null for other numbers.
const char* builtInStopText(int number);
// The game's table, or null before loadLanguageTables.
const TextTable* gameTextTable();
// Puts a table in the game's place and hands back the one it held (null for none): the data kit
// builds its worlds with its own texts, since names such as the stations' come from them.
std::unique_ptr<TextTable> swapGameTextTable(std::unique_ptr<TextTable> table);

void resetLanguageState();
