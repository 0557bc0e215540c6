// The kit's campaign parts: what each scenario of the two campaign sets asks of the player and by
// when, shared by the maps that carry its description and events and the texts that name its choices.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// The figure a part's winning events test, of the player's own company.
enum class CampaignGoal { Revenue, Loads, TrackAndRevenue, YearRevenue };

struct CampaignPart {
    int32_t set, row; // the row of set 0 or 1 whose map this is (sets 2 and 3 play theirs)
    uint32_t seed;    // the map's terrain and town spots
    int32_t year;     // the start year
    CampaignGoal goal;
    int32_t target;           // money, or loads for the loads goal
    int32_t track;            // track cells, for the track-and-revenue goal
    int32_t goldBy, silverBy; // the last year that reaching the target wins level 3, level 2
    int32_t deadline;         // the last year that wins level 1; later the part is lost
    double money;             // the chairman's money to found his company with
};

// The part on a row of a set; set 2 and set 3 rows are the set 0 and set 1 parts of the same map.
CampaignPart campaignPart(int32_t set, int32_t row);
// The winning events' conditions for levels 3, 2 and 1, and the losing event's.
std::string campaignWinCondition(const CampaignPart& part, int32_t level);
std::string campaignLossCondition(const CampaignPart& part);
// The scenario's description (at most 300 characters): the targets and the years that decide it.
std::string campaignDescription(const CampaignPart& part);
// What the goals page says of the part.
std::string campaignGoalsText(const CampaignPart& part);
// The subtitle lines of the part's introduction film: the target, the three years and the loss.
std::vector<std::string> campaignFilmLines(const CampaignPart& part);
// The part's three choices on the campaign screen.
std::string campaignChoiceText(const CampaignPart& part, int32_t k);

} // namespace kit
