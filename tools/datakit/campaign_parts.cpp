/*
 * Derives a campaign part from its set and row by fixed formulas, then words it for the places
 * that need it. campaignPart() picks the goal, figures, years and money; the other public
 * functions turn that one record into win and loss conditions, a description, a goals text, film
 * lines and choice texts. They read the same fields, so the figures a player is shown match those
 * the conditions test.
 */
#include "datakit/campaign_parts.h"

#include "screens/campaign_screen.h"

#include <cstring>

namespace kit {

namespace {

// A comma goes in where the digits left are a multiple of three: 40000 becomes "$40,000". The test
// of i keeps a comma from the front of 120000.
std::string money(int32_t amount) {
    std::string digits = std::to_string(amount), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return "$" + out;
}

// The row of set 0 or 1 whose map a row of sets 2 and 3 plays: the one of the same map name.
std::pair<int32_t, int32_t> ownRow(int32_t set, int32_t row) {
    // Sets 0 and 1 own their rows and come back unchanged; a set outside 0 to 3 counts as set 0.
    if (set != 2 && set != 3) return {set == 1 ? 1 : 0, row};
    const int32_t base = set == 2 ? 0 : 1;
    const char* name = campaignScenarioRow(set, row).mapName;
    for (int32_t r = 0; r < kCampaignRows; ++r)
        if (std::strcmp(campaignScenarioRow(base, r).mapName, name) == 0) return {base, r};
    // With no map of that name in the base set, the same row number is used.
    return {base, row};
}

// What the part asks, in words: the description's, the goals page's and the choices' shared phrase.
std::string task(const CampaignPart& p) {
    switch (p.goal) {
    case CampaignGoal::Revenue:
        return "earn " + money(p.target) + " in revenue";
    case CampaignGoal::Loads:
        return "haul " + std::to_string(p.target) + " loads";
    case CampaignGoal::TrackAndRevenue:
        return "lay " + std::to_string(p.track) + " cells of track and earn " + money(p.target) +
               " in revenue";
    case CampaignGoal::YearRevenue:
        return "earn " + money(p.target) + " in revenue within one year";
    }
    // Reached just for a goal outside the four cases.
    return "";
}

} // namespace

CampaignPart campaignPart(int32_t set, int32_t row) {
    // From here on only the base set and row count, so a row of set 2 or 3 gets the same part as
    // the row whose map it shares.
    const auto [base, r] = ownRow(set, row);
    // Clears the fields first, so track stays 0 for the goals that do not use it.
    CampaignPart p{};
    p.set = base;
    p.row = r;
    // Set 1, row 3 gives seed 5103 and, on the next line, the year 1915. The hundred between the
    // sets keeps seeds apart while rows stay below 100.
    p.seed = uint32_t(5000 + 100 * base + r);
    p.year = base == 1 ? 1900 + 5 * r : 1830 + 7 * r;
    // Four goals in turn, each part asking more than the last of its kind; the first part of a set asks
    // for revenue only, what a first line earns.
    static constexpr CampaignGoal kGoals[4] = {CampaignGoal::Revenue, CampaignGoal::Loads,
                                               CampaignGoal::TrackAndRevenue, CampaignGoal::YearRevenue};
    p.goal = kGoals[r % 4];
    // Rises by one every four rows, the distance between two parts with the same goal. Row 5 of
    // set 0 asks for loads with step 1, so 18; the same row of set 1 has step 2, so 24.
    const int32_t step = r / 4 + base; // how far into the campaign
    switch (p.goal) {
    case CampaignGoal::Revenue:
        p.target = 40000 + 20000 * step;
        break;
    case CampaignGoal::Loads:
        p.target = 12 + 6 * step;
        break;
    case CampaignGoal::TrackAndRevenue:
        p.track = 30 + 10 * step;
        p.target = 30000 + 15000 * step;
        break;
    case CampaignGoal::YearRevenue:
        p.target = 30000 + 10000 * step;
        break;
    }
    // The three limits must keep this order, since gold is the tightest and the deadline also
    // decides the loss.
    p.goldBy = p.year + 1;
    p.silverBy = p.year + 2;
    p.deadline = p.year + 3;
    // Later rows start with less: row 4 has 1,400,000.
    p.money = 1500000.0 - 25000.0 * r;
    return p;
}

// Builds a condition text from the goal's figure and the year limit of the level. Figures are
// written as bare digits, without the dollar sign and commas of the player's texts.
std::string campaignWinCondition(const CampaignPart& p, int32_t level) {
    std::string figure;
    switch (p.goal) {
    case CampaignGoal::Revenue:
        figure = "CompanyRevenueLifetime >= " + std::to_string(p.target);
        break;
    case CampaignGoal::Loads:
        figure = "CompanyLoadsHauledLifetime >= " + std::to_string(p.target);
        break;
    case CampaignGoal::TrackAndRevenue:
        figure = "CompanyTrackCells >= " + std::to_string(p.track) +
                 " AND CompanyRevenueLifetime >= " + std::to_string(p.target);
        break;
    case CampaignGoal::YearRevenue:
        figure = "CompanyRevenueThisYear >= " + std::to_string(p.target);
        break;
    }
    // Level 3 is gold and 2 is silver; any other value gets the bronze deadline. A part of 1830
    // has the limits 1831, 1832 and 1833.
    const int32_t by = level == 3 ? p.goldBy : level == 2 ? p.silverBy : p.deadline;
    return "PlayerId > 0 AND " + figure + " AND GameYear <= " + std::to_string(by);
}

std::string campaignLossCondition(const CampaignPart& p) {
    // Strictly after the deadline, while winning allows the deadline year itself, so no year
    // satisfies both.
    return "PlayerId > 0 AND GameYear > " + std::to_string(p.deadline);
}

std::string campaignDescription(const CampaignPart& p) {
    return "Found a railway and " + task(p) + ". Do it by the end of " + std::to_string(p.goldBy) +
           " for gold, " + std::to_string(p.silverBy) + " for silver or " + std::to_string(p.deadline) +
           " for bronze; after " + std::to_string(p.deadline) + " the scenario is lost.";
}

namespace {

std::string lossSentence(const CampaignPart& p) {
    return "After " + std::to_string(p.deadline) + " the scenario is lost.";
}

} // namespace

std::string campaignGoalsText(const CampaignPart& p) {
    std::string first = task(p);
    // Works for a first letter from a to z, so the phrases in task() must go on starting with a
    // lower-case letter.
    first[0] = char(first[0] - 'a' + 'A');
    return first + " by the end of " + std::to_string(p.deadline) + ". Gold by " + std::to_string(p.goldBy) +
           ", silver by " + std::to_string(p.silverBy) + ". " + lossSentence(p);
}

std::vector<std::string> campaignFilmLines(const CampaignPart& p) {
    // Short lines, so each fits the subtitle box of the small full-screen film display too.
    std::string aim;
    switch (p.goal) {
    case CampaignGoal::Revenue:
        aim = "Earn " + money(p.target) + " in revenue.";
        break;
    case CampaignGoal::Loads:
        aim = "Haul " + std::to_string(p.target) + " loads.";
        break;
    case CampaignGoal::TrackAndRevenue:
        aim = "Lay " + std::to_string(p.track) + " cells of track, earn " + money(p.target) + ".";
        break;
    case CampaignGoal::YearRevenue:
        aim = "Earn " + money(p.target) + " in one year.";
        break;
    }
    // The second line ends with a comma because the third carries its sentence on.
    return {aim, "Gold by " + std::to_string(p.goldBy) + ", silver by " + std::to_string(p.silverBy) + ",",
            "bronze by the end of " + std::to_string(p.deadline) + ".", lossSentence(p)};
}

std::string campaignChoiceText(const CampaignPart& p, int32_t k) {
    // The rows are picked by the goal's numeric value, so they must stay in the order of the
    // CampaignGoal values.
    static constexpr const char* kWays[4][3] = {
        {"One short line", "A longer line", "Two lines from one town"},
        {"Many short runs", "Mail on every train", "A train per station"},
        {"Track first", "A paying line first", "A main line with branches"},
        {"Fast trains", "Every town joined early", "Many trains on one line"},
    };
    std::string aim;
    switch (p.goal) {
    case CampaignGoal::Revenue:
        aim = money(p.target) + " revenue";
        break;
    case CampaignGoal::Loads:
        aim = std::to_string(p.target) + " loads";
        break;
    case CampaignGoal::TrackAndRevenue:
        aim = std::to_string(p.track) + " cells, " + money(p.target);
        break;
    case CampaignGoal::YearRevenue:
        aim = money(p.target) + " in a year";
        break;
    }
    // A choice outside 0 to 2 falls back to the first. For a goal of 18 loads, choice 1 reads
    // "Mail on every train for 18 loads".
    return std::string(kWays[int32_t(p.goal)][k < 0 || k > 2 ? 0 : k]) + " for " + aim;
}

} // namespace kit
