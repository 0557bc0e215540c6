/*
 * Formats log entries and appends them to the file currently named by g_logFileName. After a
 * change of name, startLogFile has to run before entries can arrive, since logMessage only adds to
 * an existing file.
 */
#include "engine/log.h"

#include "platform/files.h"

#include <cstdio>

int32_t g_logLevel = 2;

namespace {
constexpr size_t kMaxFileName = 27;
constexpr size_t kMaxEntry = 1983;
std::string g_logFileName = "kdx.LOG";
} // namespace

void setLogFileName(std::string_view name) {
    g_logFileName = std::string(name.substr(0, kMaxFileName));
}
const std::string& logFileName() {
    return g_logFileName;
}

std::string toCrlf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

void startLogFile() {
    if (g_logLevel < 2) return;
    std::string line = toCrlf("------------------\n");
    plat::writeFile(g_logFileName, line.data(), line.size());
}

void logMessage(std::string_view label, int32_t n1, int32_t n2, int32_t n3, int32_t n4, int32_t n5,
                int32_t n6, int32_t n7, int32_t n8, int32_t n9) {
    if (g_logLevel < 2) return;
    std::string entry = "\n";
    entry += label;
    for (int32_t n : {n1, n2, n3, n4, n5, n6, n7, n8, n9}) {
        // A real value of -1234 is left out as well.
        if (n == kNoNumber) continue;
        char num[16];
        // An int32_t needs at most 11 characters, so the padded 12 and the terminator fit.
        std::snprintf(num, sizeof num, "% 12d", n);
        entry += num;
    }
    // The cut comes before the line break conversion, so the bytes written can exceed kMaxEntry by
    // one for each line feed.
    if (entry.size() > kMaxEntry) entry.resize(kMaxEntry);
    std::string bytes = toCrlf(entry);
    plat::appendExistingFile(g_logFileName, bytes.data(), bytes.size());
}

void resetLogState() {
    g_logLevel = 2;
    g_logFileName = "kdx.LOG";
}
