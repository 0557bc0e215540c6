// Tab 0 of the company book: the chairman and manager page, the summary page, the scenario's goal texts
// and one history page a year, with the links the book handler answers. The builders themselves are
// declared with the book's other pages (company_pages.h); here are the texts and links they compose.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Company;

// A link a page draws: its id, label and help text, and the top of its 16-pixel line.
struct PageLink {
    int32_t id;
    std::string label, help;
    int32_t top;
};
// What decides the links of overview page 0: the local player chairs the company, the resignation rule,
// the scenario's finance level, the take-over and vote rule, editor or sandbox play, the player's share.
struct OwnerLinkInputs {
    bool chairman, resignRule;
    int32_t financeLevel;
    bool takeOverRule, editorOrSandbox;
    double share;
};
std::vector<int32_t> ownerLinkIds(const OwnerLinkInputs& in);
// The links of overview page 0 or 1 in the content box (y, h), for the local player and the company shown.
std::vector<PageLink> overviewPageLinks(int32_t page, int32_t y, int32_t h);
// The rename link's label: text 2895, or its fallback when the language has none.
std::string renameLinkLabel();
// The summary page's text (page 1) and a history page's text for the year k years back.
std::string overviewSummaryText(const Company* company);
std::string historyPageText(const Company* company, int32_t k);
// Statistic 10 of a year as the pages show it: a hundredth under the statistic scale, rounded.
double shownStatistic10(const Company* company, uint32_t year);
// The game state's statistic scale value; the world has no field for it yet, so 0 (no scaling).
int32_t statisticScale();
