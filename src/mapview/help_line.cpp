#include "mapview/help_line.h"

#include "ui/screen_update.h"

#include <string>

namespace {
std::string g_helpLine;
int32_t g_helpLinePriority = 0;
} // namespace

void setHelpLine(const char* text, int32_t priority) {
    if (!g_helpLine.empty() && priority < g_helpLinePriority) return;
    g_helpLine = text ? text : "";
    g_helpLinePriority = priority;
    showHelpMessage(g_helpLine.c_str(), priority, true, false, 0);
}

void clearHelpLine(int32_t priority) {
    if (priority < g_helpLinePriority) return;
    g_helpLine.clear();
    g_helpLinePriority = 0;
    showHelpMessage("", priority, true, false, 0);
}

const char* helpLineText() {
    return g_helpLine.c_str();
}

void resetHelpLine() {
    g_helpLine.clear();
    g_helpLinePriority = 0;
}
