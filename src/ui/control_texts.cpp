/*
 * Builds the table of caption and help numbers from the catalog and finds which layout's rows a
 * window takes. A layout is known by its position in kLayoutNames, which links the rows to the
 * lookup. The lookup adds two redirections, for the set-up screen and for one track layout.
 */
#include "ui/control_texts.h"

#include "ui/layout_catalog.h"

#include <strings.h>

// The order matters: rows store these positions, and the constants 25, 43 and 2 below point into
// the list.
const char* const kLayoutNames[kLayoutNameCount] = {
    "BPADDBUI.WIN", "BPADDSTN.WIN", "BPADDTRA.WIN", "BPADDTRE.WIN", "BPBULLDZ.WIN", "BPFILLTE.WIN",
    "BPOVERVW.WIN", "BPPAINTT.WIN", "BPRAISEA.WIN", "BPREMTRE.WIN", "BUILDBUY.WIN", "CITYSET.WIN",
    "COMPNDTL.WIN", "COMPNLST.WIN", "EVENTSET.WIN", "FILEOPT.WIN",  "FILERQ.WIN",   "HELPD.WIN",
    "MAINWIN.WIN",  "MAPSET.WIN",   "eagleD.WIN",   "PAPER.WIN",    "PLAYRDTL.WIN", "PLAYRLST.WIN",
    "SETTINGS.WIN", "SETUP.WIN",    "SMACKWI2.WIN", "SMACKWI3.WIN", "SMACKWIN.WIN", "STATNDTL.WIN",
    "STATNLST.WIN", "STOCKDTL.WIN", "TRAINBUY.WIN", "TRAINDTL.WIN", "TRAINLST.WIN", "YEAREND.WIN",
    "BPTERRIT.WIN", "CREDITS.WIN",  "CAMPAIGN.WIN", "WINLOSE.WIN",  "chat.WIN",     "SMACKWI4.WIN",
    "hiscore.WIN",  "BPADDTR2.WIN",
};

namespace {
std::vector<ControlTextRow> g_textRows;
} // namespace

void setControlTextCatalog(std::span<const CatalogLayout> catalog) {
    g_textRows.clear();
    for (const CatalogLayout& l : catalog) {
        int index = -1;
        for (int i = 0; i < kLayoutNameCount; ++i)
            if (strcasecmp(l.name, kLayoutNames[i]) == 0) index = i;
        // Layouts not in the name list add no rows.
        if (index < 0) continue;
        for (const CatalogControl& c : l.controls) {
            // Number 0 means no text, so no row is made.
            if (c.caption.number) g_textRows.push_back({uint8_t(index), 0, c.id, c.caption.number});
            if (c.help.number) g_textRows.push_back({uint8_t(index), 1, c.id, c.help.number});
        }
    }
}

const std::vector<ControlTextRow>& controlTextRows() {
    return g_textRows;
}

std::string g_setupLayoutName;

namespace {
constexpr int kSetupIndex = 25;
constexpr int kTrackLayoutCopy = 43;
constexpr int kTrackLayout = 2;
} // namespace

int controlTextIndexForLayout(const char* layoutName) {
    if (!layoutName) return -1;
    int index = -1;
    for (int i = 0; i < kLayoutNameCount; ++i)
        if (strcasecmp(layoutName, kLayoutNames[i]) == 0) index = i;
    // This comes after the search so that the chosen set-up name overrides any match in the list.
    if (!g_setupLayoutName.empty() && strcasecmp(layoutName, g_setupLayoutName.c_str()) == 0)
        index = kSetupIndex;
    // BPADDTR2.WIN (43) shares the rows of BPADDTRA.WIN (2), so 43 is never returned.
    if (index == kTrackLayoutCopy) index = kTrackLayout;
    return index;
}
