/*
 * Parses numbered, quoted texts from language files into a TextTable and serves them by number.
 * Loading reads the base file into g_gameTable, then optionally a second file whose extra numbers
 * are only logged. Bad lines are reported and parsing goes on, with the log switched to its own
 * file for the duration of a load. getText layers the sources: built-in texts for the current
 * style, the loaded table, then the fixed English texts.
 */
#include "engine/language.h"

#include "engine/format.h"
#include "engine/log.h"
#include "engine/stream.h"

#include <cstdio>

int32_t g_languageStyle = 0;
std::string g_languageFileName = "default2.lng";
std::string g_compareLanguageFileName;

namespace {

std::unique_ptr<TextTable> g_gameTable;

// One more than kMaxTextNumber, so each accepted number is a valid index while parsing.
constexpr int kTableRoom = 65535;

bool isBlank(char c) {
    // Plain char may be signed, which would turn bytes from 128 up into negative values. Counting
    // those bytes as blank also lets a UTF-8 byte order mark before the first entry be skipped.
    unsigned char u = static_cast<unsigned char>(c);
    return u <= 32 || u >= 128;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Line and text numbers appear in diagnostics in the grouped style ("12,345").
std::string grouped(int n) {
    std::string out;
    return formatNumber(out, 1, n, 10, true);
}

void diagnose(const char* pattern, int lineNo, const std::string& line) {
    std::string num = grouped(lineNo);
    logMessage(formatMessage(pattern, num.c_str(), line.c_str()));
}

// Handles one line of the form: number, blanks, quoted text. The steps advance p through the line,
// and each failure logs and returns before the table is touched. Blank lines and those starting
// with ';' or '/' are skipped silently.
void parseLine(TextTable& table, int& maxNumber, std::string_view raw, int lineNo) {
    if (raw.size() > kMaxLanguageLine) {
        diagnose("Line too long on line %s - '%s", lineNo, std::string(raw.substr(0, kMaxLanguageLine)));
        return;
    }
    // A line is a C string: a zero byte ends it.
    std::string line(raw.substr(0, raw.find('\0')));
    size_t p = 0;
    while (p < line.size() && isBlank(line[p]))
        ++p;
    if (p == line.size() || line[p] == ';' || line[p] == '/') return;
    if (!isDigit(line[p])) return diagnose("Invalid text on line %s - '%s'", lineNo, line);
    int64_t number = 0;
    while (p < line.size() && isDigit(line[p])) {
        // Digits stop counting once the value passes the limit, so a long run cannot overflow:
        // 99999999 stays at 99999 and is then refused by the range check.
        if (number <= kMaxTextNumber) number = number * 10 + (line[p] - '0');
        ++p;
    }
    if (number < 1 || number > kMaxTextNumber)
        return diagnose("Invalid number on line %s - '%s", lineNo, line);
    while (p < line.size() && isBlank(line[p]))
        ++p;
    if (p == line.size()) return diagnose("No text found on line %s - '%s", lineNo, line);
    if (line[p] != '"') return diagnose("No quote at beginning of text on line %s - '%s", lineNo, line);
    size_t open = p + 1;
    // The first quote after the opening one ends the text; a backslash before it does not escape
    // it.
    size_t close = line.find('"', open);
    if (close == std::string::npos) return diagnose("No end quote found on line %s - '%s", lineNo, line);

    // Braces and brackets are mark-up of the text renderer; texts from files never carry them.
    for (size_t i = open; i < close; ++i) {
        char c = line[i];
        if (c != '{' && c != '[' && c != '}' && c != ']') continue;
        // The line is changed before it is logged, so the entry names the original character but
        // quotes the line with this and earlier replacements made. The text below is built from
        // the changed line.
        line[i] = (c == '{' || c == '[') ? '(' : ')';
        std::string num = grouped(lineNo);
        std::string msg = "Illegal character ";
        msg += c;
        msg += " on line " + num + " - '" + line;
        logMessage(msg);
    }
    std::string text;
    for (size_t i = open; i < close; ++i) {
        // Only backslash followed by n is an escape; other backslashes are kept as they are. The
        // bound keeps the look-ahead inside the quotes.
        if (line[i] == '\\' && i + 1 < close && line[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += line[i];
        }
    }
    // A later line with the same number replaces the earlier text. An empty pair of quotes stores
    // an empty string, which is an entry and not a gap, so getText does not go on to its
    // fallbacks.
    table.texts[size_t(number)] = std::make_unique<std::string>(std::move(text));
    if (number > maxNumber) maxNumber = int(number);
    // The text is already stored at this point; anything but blanks after the quote is only
    // reported, once per line.
    for (size_t i = close + 1; i < line.size(); ++i) {
        if (isBlank(line[i])) continue;
        diagnose("Text found after end quote on line %s - '%s", lineNo, line);
        break;
    }
}

// The value of a fixed, space-padded name field.
std::string cutAtSpace(const std::string& s) {
    // Without a space, find gives npos and the whole string is kept.
    return s.substr(0, s.find(' '));
}

// Redirects the log for one scope. The member initialiser saves the old name before the
// constructor body changes it, and the destructor puts it back on every way out, including the
// early return in loadLanguageTables.
struct LogFileSwitch {
    std::string previous = logFileName();
    explicit LogFileSwitch(std::string_view name) {
        setLogFileName(name);
        startLogFile();
    }
    ~LogFileSwitch() { setLogFileName(previous); }
};

const char* builtInText(int n) {
    static const char* const german[] = {
        "KDX",
        "",
        "Sandbox-Modus",
        "Im Sandbox-Modus konkurrieren Sie nicht und spielen nicht um Geld. Legen Sie einfach los!\n\nSie "
        "erhalten auch einige Tools zum Herumspielen.",
    };
    static const char* const french[] = {
        "KDX",
        "",
        "Mode Bac \xe0 sable",
        "En mode Bac \xe0 sable, il n'est pas question d'argent ni de comp\xe9tition. Construisez et faites "
        "vous plaisir.\n\nVous disposez \xe9galement de nouveaux outils.",
    };
    // Both arrays hold exactly the four texts 3445 to 3448, indexed by n - 3445, so this range
    // must change together with them.
    if (n < 3445 || n > 3448) return nullptr;
    if (g_languageStyle == 1) return german[n - 3445];
    if (g_languageStyle == 2) return french[n - 3445];
    return nullptr;
}

} // namespace

TextTable parseLanguageText(std::string_view bytes) {
    TextTable table;
    table.count = kTableRoom;
    // Full size during the parse, because numbers may come in any order; trimmed afterwards to the
    // highest number found.
    table.texts.resize(kTableRoom);
    int maxNumber = 0;
    int lineNo = 0;
    size_t i = 0;
    while (i < bytes.size()) {
        size_t start = i;
        while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n')
            ++i;
        std::string_view raw = bytes.substr(start, i - start);
        // CR LF counts as one break, and so does a lone CR or LF. Empty lines still raise lineNo,
        // which keeps the reported numbers in step with a text editor.
        if (i < bytes.size()) i += (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
        parseLine(table, maxNumber, raw, ++lineNo);
    }
    // Number 0 has a slot too, hence the + 1. Input without a valid line gives a count of 1 and a
    // single null entry.
    table.count = maxNumber + 1;
    table.texts.resize(size_t(table.count));
    return table;
}

TextTable parseLanguageFile(std::string_view fileName) {
    std::string name(fileName);
    int slot = Stream::open(name.c_str(), kStreamWholeFile, 200000, true);
    if (slot < 0) return TextTable{}; // only seen when the fatal stop returns (a stop inside a stop)
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    Stream::buffer(slot, &bytes, &length);
    TextTable table =
        parseLanguageText(std::string_view(reinterpret_cast<const char*>(bytes), size_t(length)));
    // The table holds its own copies of the texts, so the buffer is needed only until the parse
    // returns.
    Stream::close(slot);
    return table;
}

void freeTextTable(TextTable& table) {
    table.texts.clear();
    table.count = 0;
}

void freeLanguageTables() {
    g_gameTable.reset();
}

std::unique_ptr<TextTable> swapGameTextTable(std::unique_ptr<TextTable> table) {
    // After the swap the parameter holds the old table. Pointers from getText into that table stay
    // valid as long as the caller keeps it.
    g_gameTable.swap(table);
    return table;
}

void loadLanguageTables() {
    g_languageFileName = cutAtSpace(g_languageFileName);
    g_compareLanguageFileName = cutAtSpace(g_compareLanguageFileName);
    // Must come before the parsing, so that complaints about bad lines land in this log too.
    LogFileSwitch toLanguageLog("language.log");
    // Ends the life of table pointers handed out earlier by getText. Until the new table is
    // assigned, getText has only its built-in texts.
    freeLanguageTables();
    g_gameTable = std::make_unique<TextTable>(parseLanguageFile(g_languageFileName));
    // A name of one character counts as none, just like an empty one.
    if (g_compareLanguageFileName.size() <= 1) return;
    TextTable other = parseLanguageFile(g_compareLanguageFileName);
    for (int n = 0; n < other.count; ++n) {
        const std::string* text = other.get(n);
        // Reports only numbers that the compared file has and the base file lacks; differing
        // wording is not looked at.
        if (!text || g_gameTable->get(n)) continue;
        std::string num = grouped(n);
        logMessage(formatMessage("Entry Missing for #%s '%s'", num.c_str(), text->c_str()));
    }
    freeTextTable(other);
}

const char* builtInStopText(int number) {
    switch (number) {
    case 2930:
        return "The game data DATA\\kdx.PK2 was not found. Start the game from its own folder.";
    case 2933:
        return "The game window could not be created.";
    case 2935:
        return "A game data file ended early; the data may be damaged.";
    case 2936:
        return "The game data item '%1' (#%2) is missing.";
    case 2937:
        return "KDX - Fatal Error";
    case 2938:
        return "File error opening '%1'";
    case 2939:
        return "A check failed in %1, line %2.\n\nContinue?";
    case 2940:
        return "Check Failed";
    default:
        return nullptr;
    }
}

const char* getText(int number) {
    // The result is never null. A text from the table belongs to it and must not be kept across a
    // reload; the other results are string literals.
    if (const char* t = builtInText(number)) return t;
    if (g_gameTable)
        if (const std::string* t = g_gameTable->get(number)) return t->c_str();
    if (number == 7) return "File error opening '%1'";
    const char* stop = builtInStopText(number);
    return stop ? stop : "";
}

const TextTable* gameTextTable() {
    return g_gameTable.get();
}

void resetLanguageState() {
    g_gameTable.reset();
    g_languageStyle = 0;
    g_languageFileName = "default2.lng";
    g_compareLanguageFileName.clear();
}
