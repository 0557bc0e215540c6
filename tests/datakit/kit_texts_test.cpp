// Every text the program asks for by number is in the kit's language file with words in it. The numbers
// come from the program's own code, read at run time: each call of getText, or of a function that passes
// its argument on to getText, whose argument is a number, a named constant or a table of numbers (or a
// choice between them); and the numbers of texts whose code picks them from a table of records.
#include "datakit/kit.h"
#include "datakit/texts.h"
#include "engine/language.h"
#include "platform/files.h"
#include "support/engine_fixture.h"
#include "support/kit_folder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The code of a source file as tokens, comments dropped and string and character literals emptied, so
// numbers in them count for nothing.
std::vector<std::string> tokensOf(const std::string& text) {
    std::vector<std::string> out;
    static const std::set<std::string> kPairs = {"::", "==", "!=", "<=", ">=", "->", "&&", "||", "<<", ">>"};
    const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
        } else if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i + 2);
            i = i == std::string::npos ? i : i + 2;
        } else if (c == '"' || c == '\'') {
            for (++i; i < text.size() && text[i] != c; ++i)
                i += text[i] == '\\';
            ++i;
            out.emplace_back(1, c);
        } else if (word(c)) {
            const size_t start = i;
            while (i < text.size() && word(text[i]))
                ++i;
            out.push_back(text.substr(start, i - start));
        } else if (kPairs.count(text.substr(i, 2))) {
            out.push_back(text.substr(i, 2));
            i += 2;
        } else {
            out.emplace_back(1, c);
            ++i;
        }
        if (i == std::string::npos) break;
    }
    return out;
}

bool isNumber(const std::string& token) {
    return !token.empty() && std::isdigit(static_cast<unsigned char>(token[0]));
}
// A decimal literal that can number a text (an unsigned or long suffix allowed); -1 for any other.
int textNumber(const std::string& token) {
    const size_t digits = token.find_first_not_of("0123456789");
    if (digits == 0 || token.find_first_not_of("uUlL", digits == std::string::npos ? token.size() : digits) !=
                           std::string::npos)
        return -1;
    const std::string value = token.substr(0, digits);
    return value.size() <= 5 && std::stoi(value) <= kMaxTextNumber ? std::stoi(value) : -1;
}
bool isConstantName(const std::string& token) {
    return token.size() > 1 && token[0] == 'k' && std::isupper(static_cast<unsigned char>(token[1]));
}

// The index after the bracket that closes the one at `open`.
size_t closing(const std::vector<std::string>& t, size_t open) {
    const std::string o = t[open], c = o == "(" ? ")" : o == "[" ? "]" : "}";
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        depth += t[i] == o ? 1 : t[i] == c ? -1 : 0;
        if (depth == 0) return i + 1;
    }
    return t.size();
}

struct SourceFile {
    std::string path;
    std::vector<std::string> tokens;
};

// Named numbers ("kName = 12", "kName{12}") and tables of plain numbers ("kName[] = {1, 2}"), by name
// and the file that defines them.
struct Definitions {
    std::map<std::string, std::map<std::string, std::vector<int>>> byName;

    void read(const SourceFile& f) {
        const auto& t = f.tokens;
        for (size_t i = 0; i + 3 < t.size(); ++i) {
            if (!isConstantName(t[i])) continue;
            if ((t[i + 1] == "=" || t[i + 1] == "{") && isNumber(t[i + 2]) &&
                (t[i + 3] == ";" || t[i + 3] == "," || t[i + 3] == "}")) {
                byName[t[i]][f.path] = {textNumber(t[i + 2])};
            } else if (t[i + 1] == "[") {
                size_t at = closing(t, i + 1);
                if (at < t.size() && t[at] == "=") ++at;
                if (at >= t.size() || t[at] != "{") continue;
                const size_t end = closing(t, at);
                std::vector<int> values;
                bool plain = true;
                for (size_t k = at + 1; k + 1 < end; ++k) {
                    plain = plain && (isNumber(t[k]) || t[k] == ",");
                    if (isNumber(t[k])) values.push_back(textNumber(t[k]));
                }
                if (plain) byName[t[i]][f.path] = values;
            }
        }
    }
    // The file's own definition, else every other one.
    std::vector<int> valuesOf(const std::string& name, const std::string& file) const {
        const auto it = byName.find(name);
        if (it == byName.end()) return {};
        if (const auto own = it->second.find(file); own != it->second.end()) return own->second;
        std::vector<int> all;
        for (const auto& [path, values] : it->second)
            all.insert(all.end(), values.begin(), values.end());
        return all;
    }
};

// The ranges of a call's arguments, split at its top-level commas: [begin, end) each.
std::vector<std::pair<size_t, size_t>> argumentsOf(const std::vector<std::string>& t, size_t open) {
    std::vector<std::pair<size_t, size_t>> out;
    const size_t close = closing(t, open) - 1;
    size_t begin = open + 1;
    for (size_t k = open + 1; k <= close; ++k) {
        if (k < close && (t[k] == "(" || t[k] == "[" || t[k] == "{")) {
            k = closing(t, k) - 1;
        } else if (k == close || t[k] == ",") {
            if (k > begin) out.emplace_back(begin, k);
            begin = k + 1;
        }
    }
    return out;
}

// The functions that take a text number: by name, and by the file that may call each (empty for a
// function its file's header declares), the argument each passes on to getText or to another such
// function. A helper of one file ("text", "line") is another function in the next.
using TextFunctions = std::map<std::string, std::map<std::string, std::set<size_t>>>;

bool callsWithText(const std::vector<std::string>& t, size_t at, const std::string& file,
                   const TextFunctions& functions, size_t& argument) {
    const auto it = functions.find(t[at]);
    if (it == functions.end() || at + 1 >= t.size() || t[at + 1] != "(") return false;
    const auto args = argumentsOf(t, at + 1);
    for (const std::string& scope : {file, std::string()})
        if (const auto in = it->second.find(scope); in != it->second.end())
            for (size_t index : in->second)
                if (index < args.size()) {
                    argument = index;
                    return true;
                }
    return false;
}

// The names a header declares as functions.
std::set<std::string> declaredIn(const SourceFile* header) {
    std::set<std::string> names;
    for (size_t i = 0; header && i + 1 < header->tokens.size(); ++i)
        if (header->tokens[i + 1] == "(") names.insert(header->tokens[i]);
    return names;
}

TextFunctions textFunctions(const std::vector<SourceFile>& files) {
    static const std::set<std::string> kKeywords = {"if",    "for",    "while", "switch",
                                                    "catch", "return", "sizeof"};
    std::map<std::string, const SourceFile*> byPath;
    for (const SourceFile& f : files)
        byPath[f.path] = &f;
    TextFunctions functions = {{"getText", {{"", {0}}}}};
    for (bool grew = true; grew;) {
        grew = false;
        for (const SourceFile& f : files) {
            const auto& t = f.tokens;
            const std::string stem = f.path.substr(0, f.path.rfind('.'));
            const auto header = byPath.find(stem + ".h");
            const std::set<std::string> declared =
                declaredIn(header == byPath.end() ? nullptr : header->second);
            for (size_t i = 0; i + 1 < t.size(); ++i) {
                if (t[i + 1] != "(" || kKeywords.count(t[i]) ||
                    !std::isalpha(static_cast<unsigned char>(t[i][0])))
                    continue;
                size_t body = closing(t, i + 1);
                while (body < t.size() &&
                       (t[body] == "const" || t[body] == "override" || t[body] == "noexcept"))
                    ++body;
                if (body >= t.size() || t[body] != "{") continue;
                // The parameters' names: the last word before a default or the comma.
                std::map<std::string, size_t> params;
                const auto args = argumentsOf(t, i + 1);
                for (size_t a = 0; a < args.size(); ++a) {
                    size_t last = args[a].first;
                    for (size_t k = args[a].first; k < args[a].second && t[k] != "="; ++k)
                        last = k;
                    if (last > args[a].first) params[t[last]] = a;
                }
                const std::string scope = declared.count(t[i]) ? "" : f.path;
                for (size_t k = body, bodyEnd = closing(t, body); k < bodyEnd; ++k) {
                    size_t index = 0;
                    if (!callsWithText(t, k, f.path, functions, index)) continue;
                    const auto [from, to] = argumentsOf(t, k + 1)[index];
                    if (to != from + 1 || !params.count(t[from])) continue;
                    grew |= functions[t[i]][scope].insert(params[t[from]]).second;
                }
            }
        }
    }
    return functions;
}

// Where each text number is asked for: the first file that asks.
std::map<int, std::string> askedTextNumbers(const std::string& sourceDir) {
    std::vector<SourceFile> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceDir)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        files.push_back({std::filesystem::relative(entry.path(), sourceDir).string(), tokensOf(text.str())});
    }
    Definitions defs;
    for (const SourceFile& f : files)
        defs.read(f);
    const TextFunctions functions = textFunctions(files);
    std::map<int, std::string> asked;
    for (const SourceFile& f : files) {
        const auto& t = f.tokens;
        for (size_t i = 0; i + 1 < t.size(); ++i) {
            size_t index = 0;
            if (!callsWithText(t, i, f.path, functions, index)) continue;
            const auto [begin, end] = argumentsOf(t, i + 1)[index];
            // What the argument gives: its first term, and each branch of a choice.
            bool first = true;
            for (size_t k = begin; k < end; ++k) {
                const bool value = first || t[k - 1] == "?" || t[k - 1] == ":";
                if (t[k] == "(" && first) continue;
                first = false;
                if (!value) continue;
                // A whole term only: a number counted on from ("991 + speed") need not be a text.
                const size_t after = k + 1 < end && t[k + 1] == "[" ? closing(t, k + 1) : k + 1;
                if (after < end && t[after] != "?" && t[after] != ":" && t[after] != ")") continue;
                std::vector<int> numbers;
                if (isNumber(t[k]))
                    numbers = {textNumber(t[k])};
                else if (isConstantName(t[k]))
                    numbers = defs.valuesOf(t[k], f.path);
                for (int n : numbers)
                    if (n >= 0) asked.emplace(n, f.path + " (" + t[i] + ")");
            }
        }
    }
    return asked;
}

// Text numbers whose code takes them from a table of records rather than naming them.
const std::map<int, const char*> kPickedFromRecords = {
    {410, "the year news of 1840: headline"},  {411, "the year news of 1840: story"},
    {412, "the year news of 1880: headline"},  {413, "the year news of 1880: story"},
    {2309, "the year news of 1920: headline"}, {2310, "the year news of 1920: story"},
    {2311, "the year news of 1958: headline"}, {2312, "the year news of 1958: story"},
};

// Numbers the code passes where no text stands, and texts that are a blank on purpose.
const std::map<int, const char*> kExempt = {
    {0, "no text: a control made without help passes 0, and the caller asks for none"},
    {2221, "the help of a player row's last zone, which shows nothing"},
    {2694, "the status line cleared once the map is in or a campaign part starts"},
};

class KitTextNumbers : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(writeKitFolder(root.path));
    }
};

TEST_F(KitTextNumbers, EveryTextTheCodeAsksForHoldsWords) {
    std::map<int, std::string> asked = askedTextNumbers(KDX_SOURCE_DIR);
    // Each way of asking is read: a number, one through a function that hands it on, a table, a constant.
    for (int n : {409, 417, 2217, 2930})
        ASSERT_TRUE(asked.count(n)) << n << " not found in the code";
    for (const auto& [number, what] : kPickedFromRecords)
        asked.emplace(number, what);
    loadLanguageTables();
    const TextTable* table = gameTextTable();
    ASSERT_NE(table, nullptr);
    for (const auto& [number, where] : asked) {
        if (kExempt.count(number)) continue;
        // A line break is a text of its own: the separator laid between others.
        const std::string* text = table->get(number);
        EXPECT_TRUE(text && text->find_first_not_of(" \t") != std::string::npos)
            << "text " << number << " (" << where << ") is missing or blank";
    }
}

// Each text number is given by one of the kit's tables: which words a number shows is never left to the
// order the tables are gathered in. The kit's texts writer refuses a number given twice, naming the
// tables and their words.
TEST(KitTextTables, EachNumberIsGivenOnce) {
    const std::vector<kit::GivenText> given = kit::givenTexts();
    kit::Output out;
    kit::writeEnglishTexts(out, given);
    for (const std::string& error : out.errors())
        ADD_FAILURE() << error;
    EXPECT_EQ(out.files().count("default2.lng"), 1u);

    std::vector<kit::GivenText> twice = given;
    const auto chairman = std::find_if(twice.begin(), twice.end(),
                                       [](const kit::GivenText& g) { return g.text.number == 114; });
    ASSERT_NE(chairman, twice.end());
    const std::string first = std::string(chairman->table) + " (\"" + chairman->text.text + "\")";
    twice.push_back({{114, "Salary"}, "a second table"});
    kit::Output refused;
    kit::writeEnglishTexts(refused, twice);
    std::string error;
    EXPECT_FALSE(kit::writeDataFolder(refused, "/nonexistent", &error));
    EXPECT_EQ(error, "text 114 is given by " + first + " and a second table (\"Salary\")");
}

} // namespace
