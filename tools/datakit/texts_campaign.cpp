// The English texts of the campaign screen: its labels and help, and each scenario's title and three
// choices, for the campaign's two sets of eighteen; a part's choices name its own goal.
#include "datakit/campaign_parts.h"
#include "datakit/texts.h"

#include <string>

namespace kit {

namespace {

constexpr const char* kFirstSet[18] = {
    "The Iron Road",    "Harbour Lines",   "Over the Ridge",  "Silver Valley",   "White Water",
    "Crossroads",       "Steel Country",   "The Long Reach",  "Northern Lights", "Twenty Towns",
    "Bread and Coal",   "Wheels of Trade", "Crossing Waters", "Summit Pass",     "White Cliffs",
    "The Great Market", "Down the Line",   "Capital Express",
};
constexpr const char* kSecondSet[18] = {
    "New Rails",     "River Ports",   "Mountain Iron",    "Salt and Timber", "The Coast Road",
    "Border Towns",  "Factory Belt",  "Across the Plain", "Frozen North",    "City Ring",
    "Grain Country", "Mail by Night", "Island Hopping",   "High Passes",     "Chalk and Stone",
    "Market Day",    "Last Stop",     "Grand Central",
};
void addSet(std::vector<std::string>& held, int32_t set, const char* const* titles, const char* chapter) {
    for (int row = 0; row < 18; ++row) {
        held.push_back(std::string(chapter) + " " + std::to_string(row + 1) + ": " + titles[row]);
        for (int32_t k = 0; k < 3; ++k)
            held.push_back(campaignChoiceText(campaignPart(set, row), k));
    }
}

} // namespace

const std::vector<KitText>& campaignTexts() {
    static std::vector<std::string> held;
    static const std::vector<KitText> texts = [] {
        std::vector<KitText> t = {
            {2253, "Choose this scenario. Click it again to start it."},
            {2254, "How you mean to play this scenario."},
            {2255, "START THIS SCENARIO"},
            {2256, "Starts the scenario shown above with the choice ticked."},
            {2257, "BACK"},
            {2258, "Back to the start screen."},
            {2689, "Eighteen scenarios, one railway story. Play them in any order."},
        };
        held.reserve(2 * 18 * 4);
        addSet(held, 0, kFirstSet, "Chapter");
        addSet(held, 1, kSecondSet, "Part");
        // Numbers in order: each row a title and its three choices.
        for (int i = 0; i < 72; ++i)
            t.push_back({2765 + i, held[size_t(i)].c_str()});
        for (int i = 0; i < 72; ++i)
            t.push_back({3100 + i, held[size_t(72 + i)].c_str()});
        return t;
    }();
    return texts;
}

} // namespace kit
