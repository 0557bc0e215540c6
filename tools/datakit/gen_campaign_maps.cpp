// The campaign's maps: one scenario for every row of the campaign table, under the table's map name,
// its header carrying the scenario's title and start year. Set 0's eighteen are ".MAP" files, set 1's
// ".MP2" (set 3 plays set 1's); set 2's three rows bear set 0's names again as ".MP2", and hold the
// same scenarios as set 0's files of those names. Each part has hills and town spots of its own, a
// human chairman with the money to found a company, a description naming its goal, and events that
// decide it: the goal reached by a year wins level 3, 2 or 1, the last year passed loses it, and a
// text event tells the goals page.
#include "datakit/campaign_parts.h"
#include "datakit/kit.h"
#include "datakit/kit_event_map.h"
#include "datakit/kit_maps.h"
#include "datakit/texts.h"
#include "datakit/worlds.h"
#include "economy/economy_records.h"

#include "economy/economy_calls.h"
#include "engine/random.h"
#include "railway/railway_calls.h"
#include "screens/campaign_screen.h"
#include "sim/new_world.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_tables.h"

#include <cstdio>
#include <string>

namespace kit {

namespace {

constexpr int32_t kSide = kKitCampaignSide;

const char* englishText(uint32_t number) {
    for (const KitText& t : campaignTexts())
        if (uint32_t(t.number) == number) return t.text;
    return "";
}

bool addPartEvents(const CampaignPart& part, std::string& message) {
    const std::string goals = campaignGoalsText(part);
    const std::string win[3] = {campaignWinCondition(part, 3), campaignWinCondition(part, 2),
                                campaignWinCondition(part, 1)};
    const std::string lost = campaignLossCondition(part);
    // In this order: a month's pass that finds the goal reached stops at the best level it still earns.
    const KitEvent events[] = {
        {7, "True", -1, 0, "", goals.c_str()},
        {2, win[0].c_str(), 3, 1, "", "(COMPANY) reached its goal early: a gold medal."},
        {2, win[1].c_str(), 2, 1, "", "(COMPANY) reached its goal in good time: a silver medal."},
        {2, win[2].c_str(), 1, 1, "", "(COMPANY) reached its goal just in time: a bronze medal."},
        {2, lost.c_str(), 4, 1, "", "The time is up and the goal was not reached."},
    };
    for (const KitEvent& e : events)
        if (!addKitEvent(e, message)) return false;
    return true;
}

bool buildCampaignMap(int32_t set, int32_t row, std::vector<uint8_t>* file, std::string* error) {
    const CampaignScenarioRow& r = campaignScenarioRow(set, row);
    const CampaignPart part = campaignPart(set, row);
    createCommandQueueTables();
    setRandomSeed(int32_t(part.seed));
    createNewWorld(uint32_t(kSide), uint32_t(kSide));
    std::snprintf(g_scenario.name, sizeof g_scenario.name, "%s", englishText(r.titleText));
    std::snprintf(g_scenario.description, sizeof g_scenario.description, "%s",
                  campaignDescription(part).c_str());
    g_scenario.startYear = uint32_t(part.year);
    shapeKitTerrain(kSide, part.seed);
    // Towns grown at once as a new world grows them, so the first stations find houses around them.
    for (auto [x, y] : kitCitySpots(kSide, part.seed))
        createNamedKitCity(x, y);
    refreshCityLinks();
    updateAllCities(1);
    // The seat a human takes: the row's chairman, with no company yet.
    const uint32_t chairman = createPlayer(0, nullptr, nullptr, int32_t(r.chairmanProfile));
    std::string message;
    if (!chairman) message = "no chairman";
    if (chairman) {
        getPlayer(chairman)->human = 1;
        getPlayer(chairman)->cash = part.money;
        if (!addPartEvents(part, message)) message = "an event: " + message;
    }
    const KitWorldCounts got = countKitWorld();
    if (message.empty() &&
        (got.cities < kKitCampaignPromise.cities || got.buildings < kKitCampaignPromise.buildings))
        message = "short of its promise: " + std::to_string(got.cities) + " towns, " +
                  std::to_string(got.buildings) + " buildings";
    if (!message.empty()) {
        destroyWorldTables();
        destroyCommandQueueTables();
        if (error) *error = std::string(r.mapName) + ": " + message;
        return false;
    }
    setKitView(kSide);
    // A campaign scenario: the new-game lists leave it out, and its picture is the campaign map's.
    g_scenario.previewKind = 1;
    const bool saved = takeMapFile(r.mapName, file);
    if (!saved && error) *error = std::string(r.mapName) + ": not saved";
    return saved;
}

void generateCampaignMaps(Output& out) {
    struct Wanted {
        int32_t set, rows;
    };
    // One build of the kit's state around all of them: the texts put in place once.
    buildKeepingGameState([&] {
        for (const Wanted w : {Wanted{0, 18}, Wanted{1, 18}, Wanted{2, 3}})
            for (int32_t row = 0; row < w.rows; ++row) {
                std::vector<uint8_t> file;
                std::string error;
                const bool built = buildCampaignMap(w.set, row, &file, &error);
                const CampaignScenarioRow& r = campaignScenarioRow(w.set, row);
                addWorldFile(out,
                             std::string("maps\\") + r.mapName + campaignMapExtension(w.set == 2 ? 1 : w.set),
                             built, file, error);
            }
        return true;
    });
}

} // namespace

KIT_GENERATOR("campaign maps", generateCampaignMaps);

} // namespace kit
