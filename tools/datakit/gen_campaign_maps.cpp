// The campaign's maps: one small map for every scenario of the campaign table, under the table's map
// name, its header carrying the scenario's title and start year. Set 0's eighteen are ".MAP" files,
// set 1's ".MP2" (set 3 plays set 1's); set 2's three rows bear set 0's names again as ".MP2". The
// terrain is the kit maps' rolling hills, from a seed of each map's own.
#include "datakit/kit.h"
#include "datakit/kit_maps.h"
#include "datakit/texts.h"
#include "datakit/worlds.h"

#include "engine/random.h"
#include "screens/campaign_screen.h"
#include "sim/new_world.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_tables.h"

#include <cstdio>
#include <string>

namespace kit {

namespace {

constexpr int32_t kSide = 40;

const char* englishText(uint32_t number) {
    for (const KitText& t : campaignTexts())
        if (uint32_t(t.number) == number) return t.text;
    return "";
}

// The campaign's years: the first set from 1830, the second from 1900.
int32_t startYear(int32_t set, int32_t row) {
    return set == 1 ? 1900 + 5 * row : 1830 + 7 * row;
}

bool buildCampaignMap(int32_t set, int32_t row, std::vector<uint8_t>* file) {
    const CampaignScenarioRow& r = campaignScenarioRow(set, row);
    createCommandQueueTables();
    setRandomSeed(int32_t(5000 + 100 * set + row));
    createNewWorld(uint32_t(kSide), uint32_t(kSide));
    std::snprintf(g_scenario.name, sizeof g_scenario.name, "%s", englishText(r.titleText));
    const int32_t year = startYear(set == 2 ? 0 : set, row);
    g_scenario.startYear = uint32_t(year);
    shapeKitTerrain(kSide);
    for (auto [x, y] : kitCitySpots(kSide))
        createNamedKitCity(x, y);
    setKitView(kSide);
    // A campaign scenario: the new-game lists leave it out, and its picture is the campaign map's.
    g_scenario.previewKind = 1;
    return takeMapFile(r.mapName, file);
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
                const bool built = buildCampaignMap(w.set, row, &file);
                const CampaignScenarioRow& r = campaignScenarioRow(w.set, row);
                addWorldFile(out,
                             std::string("maps\\") + r.mapName + campaignMapExtension(w.set == 2 ? 1 : w.set),
                             built, file, std::string(r.mapName) + ": not saved");
            }
        return true;
    });
}

} // namespace

KIT_GENERATOR("campaign maps", generateCampaignMaps);

} // namespace kit
