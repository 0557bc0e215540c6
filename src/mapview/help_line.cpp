#include "mapview/help_line.h"

#include "ui/control.h"
#include "ui/screen_update.h"
#include "ui/window_manager.h"

#include <string>

namespace {
std::string g_helpLine;
int32_t g_helpLinePriority = 0;
bool g_refusalHeld = false;
constexpr uint32_t kRefusalOwner = 0x5245464Cu; // the toolkit's owner tag of a refusal on the line

void setLine(const char* text, int32_t priority, bool refusal) {
    if (!g_helpLine.empty() && priority < g_helpLinePriority) return;
    g_helpLine = text ? text : "";
    g_helpLinePriority = priority;
    g_refusalHeld = refusal;
    showHelpMessage(g_helpLine.c_str(), priority, true, refusal, refusal ? kRefusalOwner : 0);
}
} // namespace

void setHelpLine(const char* text, int32_t priority) {
    setLine(text, priority, false);
}

void setRefusalLine(const char* text, int32_t priority) {
    setLine(text, priority, true);
}

void clearRefusalLine() {
    if (!g_refusalHeld) return;
    g_helpLine.clear();
    g_helpLinePriority = 0;
    g_refusalHeld = false;
    // Its hold on the line ended first, so that the empty line, and the control's help after it, are
    // taken at their own lower priorities.
    expireHelpMessage(kRefusalOwner);
    showHelpMessage("", 0, true, false, 0);
    // As the toolkit shows it when the pointer comes onto the control.
    if (const Control* hovered = g_hoveredControl)
        showHelpMessage(hovered->helpText.c_str(), 1, false, true, uint32_t(-1));
}

void clearHelpLine(int32_t priority) {
    if (priority < g_helpLinePriority) return;
    g_helpLine.clear();
    g_helpLinePriority = 0;
    g_refusalHeld = false;
    showHelpMessage("", priority, true, false, 0);
}

const char* helpLineText() {
    return g_helpLine.c_str();
}

void resetHelpLine() {
    g_helpLine.clear();
    g_helpLinePriority = 0;
    g_refusalHeld = false;
}
