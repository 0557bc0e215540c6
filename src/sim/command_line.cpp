/*
 * Keeps a bounded copy of the command line and scans it for slash switches, storing their values
 * in globals; copyCommandLine must run first, since the scan reads only that copy.
 */
#include "sim/command_line.h"

#include "engine/log.h"
#include "engine/text_utils.h"
#include "railway/train_incidents.h"

#include <cstring>

char g_commandLine[kCommandLineCopy + 1] = {};
uint32_t g_autoNetStart = 0;

void copyCommandLine(const char* commandLine) {
    // Null counts as empty text. strncpy writes no terminator when the text fills all 60
    // characters, hence the zero set next.
    std::strncpy(g_commandLine, commandLine ? commandLine : "", kCommandLineCopy);
    g_commandLine[kCommandLineCopy] = 0;
}

bool readCommandLineSwitches() {
    bool use800 = false;
    const char* s = g_commandLine;
    const size_t n = std::strlen(s);
    // A slash counts anywhere in the text, and a later switch wins: "/D2 /D5" leaves g_logLevel at
    // 5.
    for (size_t i = 0; i < n; ++i) {
        if (s[i] != '/' || i + 1 >= n) continue;
        const char c = toUpperChar(s[i + 1]);
        const char digit = i + 2 < n ? s[i + 2] : 0;
        if (c == '8') {
            use800 = true;
        } else if (c == 'A' && digit >= '0' && digit <= '9') {
            g_autoNetStart = uint32_t(digit - '0');
        } else if (c == 'D' && digit >= '0' && digit <= '9') {
            g_logLevel = digit - '0';
        } else if (c == 'N' && n - (i + 1) >= 7) {
            bool same = true;
            for (size_t k = 0; k < 7; ++k)
                same = same && toUpperChar(s[i + 1 + k]) == toUpperChar("nowreck"[k]);
            if (same) g_noWreck = 1;
        }
    }
    return use800;
}
