// The English texts of the company book's overview, history, statement and territory pages, of the
// territory rights dialog and of the company list.
#include "datakit/texts.h"

#include <string>

namespace kit {

namespace {
// Chairman ratings 0 to 12 (the company book's and the year-end book's), goodwill levels 0 to 9 and the
// alternative scale's 13 levels.
constexpr const char* kRatings[13] = {"dismal",    "very poor", "poor",     "weak", "below average",
                                      "fair",      "average",   "decent",   "good", "very good",
                                      "excellent", "superb",    "legendary"};
constexpr const char* kGoodwill[10] = {"Hated",    "Resented", "Disliked",  "Distrusted", "Tolerated",
                                       "Accepted", "Liked",    "Respected", "Admired",    "Beloved"};
constexpr const char* kScale[13] = {"Unknown",  "Barely known", "Noticed", "Heard of", "Familiar",
                                    "Known",    "Regarded",     "Valued",  "Trusted",  "Praised",
                                    "Honoured", "Famous",       "Revered"};
} // namespace

const std::vector<KitText>& companyPageTexts() {
    static const std::vector<KitText> texts = [] {
        std::vector<KitText> t = {
            // The summary page and the company list's headings.
            {32, "Bonds"},
            {33, "Revenue"},
            {34, "REVENUE"},
            {35, "EXPENSES"},
            {36, "Net income"},
            {39, "LIABILITIES AND EQUITY"},
            {213, "Founded in %1"},
            {214, "Track laid"},
            {215, "Average speed"},
            {2365, "Goodwill"},
            // The chairman and manager page.
            {109, "MANAGER'S EFFECTS"},
            {112, "CHAIRMAN"},
            {115, "This company has no chairman."},
            {116, "MANAGER"},
            {172, "The shareholders think the chairman is %1."},
            {2364, "%1 owns every share of this company."},
            {325, "Hire a manager"},
            {326, "Choose a new manager for the company"},
            {327, "Resign as chairman"},
            {328, "Give up the chairmanship of this company"},
            {329, "Take control of the company"},
            {330, "Your shares let you take the chair of this company"},
            {331, "Propose a shareholder vote"},
            {332, "Ask the shareholders to make you chairman"},
            {2366, "Dissolve the company"},
            {2367, "Remove this company from the game"},
            {2895, "New name or logo"},
            {3323, "Set the track allowance"},
            {3324, "Change how much track the company may still lay"},
            {3326, "GOALS"},
            // The history pages.
            {399, "HISTORY"},
            {400, "Loads hauled"},
            {401, "Car distance"},
            {402, "Freight revenue"},
            {403, "Revenue per car mile"},
            {404, "Running cost"},
            {405, "Running cost per car mile"},
            // The statements.
            {117, "BALANCE SHEET"},
            {118, "INCOME STATEMENT"},
            {2368, "LIFETIME INCOME STATEMENT"},
            // The company list's own balance labels.
            // Balance item 5, the company's industries; also the title of the city window's page of
            // industry weights.
            {190, "Industries"},
            {2891, "Shareholders' equity"},
            // The territory tab: its views, titles, list marks and legends.
            {2354, "Territories"},
            {2355, "Access rights"},
            {2356, "Goodwill"},
            {2357, "Show the territories of the map"},
            {2358, "Show where the company has access rights"},
            {2359, "Show the company's goodwill in each territory"},
            {2360, "+"},
            {2361, "-"},
            {2362, "Rights"},
            {2363, "Buy access rights in this territory"},
            {2516, "No rights"},
            {2517, "Track rights only"},
            {2518, "Train rights only"},
            {2519, "Train and track rights"},
            {2523, "TERRITORIES"},
            {2524, "ACCESS RIGHTS"},
            {2525, "GOODWILL"},
            {3352, "Reputation"},
            {3353, "Show the company's reputation in each territory"},
            {3390, "REPUTATION"},
            // The rights dialog.
            {2349, "All rights in the territory for %1"},
            {2350, "BUY"},
            {2351, "ACCESS RIGHTS"},
            {2352, "Goodwill"},
            {2353, "All rights"},
            // The four rights in the order of their bits (train, track, buying industries, building
            // stations): their names, shown also in the territory pop-up, then their prices.
            {2452, "Train rights"},
            {2453, "Track rights"},
            {2454, "Industry rights"},
            {2455, "Station rights"},
            {2459, "Train rights for %1"},
            {2460, "Track rights for %1"},
            {2461, "Industry rights for %1"},
            {2462, "Station rights for %1"},
            // The territory's two score values, in the dialog and the territory pop-up.
            {3346, "Score"},
            {3347, "Rival score"},
        };
        for (int i = 0; i < 13; ++i)
            t.push_back({1223 + i, kRatings[i]});
        for (int i = 0; i < 10; ++i)
            t.push_back({2489 + i, kGoodwill[i]});
        for (int i = 0; i < 13; ++i)
            t.push_back({3354 + i, kScale[i]});
        return t;
    }();
    return texts;
}

} // namespace kit
