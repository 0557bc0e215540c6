// The kit's scenario with events: "KITEVENT.MP2", a small flat map of one territory and one city whose
// events run at the start, at the load, and at the start and end of every month, each acting on the
// world's effects and telling the newspaper.
#include "datakit/kit.h"
#include "datakit/kit_event_map.h"
#include "datakit/worlds.h"
#include "economy/economy_records.h"

#include "engine/random.h"
#include "railway/city.h"
#include "railway/railway_calls.h"
#include "sim/new_world.h"
#include "world/event_records.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_tables.h"

#include <cstdio>

namespace kit {

namespace {

// Kind 6 greets every start and load (its effects never apply); kind 2 runs at the start and at every
// month's end; kind 4 first in each month's pass, kind 3 right after it.
constexpr KitEvent kKitEvents[] = {
    {6, "1", -1, 0, "Welcome to the valley", "A quiet valley waits for its first railway."},
    {2, "1", kKitEventStartEffect, 5, "Track upkeep rises",
     "The valley's surveyors warn that the wet ground will cost more to keep."},
    {4, "GameMonth >= 1", kKitEventMonthFirstEffect, 7, "Bridges cost more",
     "Timber for the bridges is scarce."},
    {3, "GameMonth >= 1", kKitEventMonthEffect, 10, "Engines cost more", "The foundries raise their prices."},
};

bool buildEventMapWorld(std::vector<uint8_t>* file, std::string* error) {
    setRandomSeed(kKitEventMapSide * 7919 + 1);
    createCommandQueueTables();
    createNewWorld(kKitEventMapSide, kKitEventMapSide);
    std::snprintf(g_scenario.name, sizeof g_scenario.name, "%s", kKitEventMap);
    g_scenario.startYear = 1850;
    g_gameState.startDate = GameDate{1850, 1, 1, 0, 0};
    createTerritory();
    createNamedKitCity(kKitEventMapSide / 2, kKitEventMapSide / 2);
    for (const KitEvent& k : kKitEvents) {
        std::string message;
        if (!addKitEvent(k, message)) {
            if (error) *error = std::string(kKitEventMap) + ": " + message;
            destroyWorldTables();
            destroyCommandQueueTables();
            return false;
        }
    }
    const bool saved = takeMapFile(kKitEventMap, file);
    if (!saved && error) *error = std::string(kKitEventMap) + ": not saved";
    return saved;
}

} // namespace

bool addKitEvent(const KitEvent& k, std::string& message) {
    EventRecord e;
    EventTexts t;
    EventRecord::init(&e, &t);
    const uint32_t id = g_eventTable->add(&e);
    EventRecord* event = getEvent(id);
    event->trigger = k.trigger;
    event->messageMode = k.messageMode;
    if (k.effect >= 0) event->effects1[k.effect] = k.percent;
    EventTexts& texts = eventTexts(id);
    texts.messages[0] = k.body;
    texts.messages[1] = k.headline;
    return EventRecord::compile(event, &texts, k.condition, message);
}

bool buildEventMap(std::vector<uint8_t>* file, std::string* error) {
    // The map draws from the game's stream under its own seed and gives the stream back as it found it,
    // so the generators after it build the same worlds whether it ran or not.
    return buildKeepingGameState([&] { return buildEventMapWorld(file, error); });
}

namespace {

void generateEventMap(Output& out) {
    std::vector<uint8_t> file;
    std::string error;
    const bool built = buildEventMap(&file, &error);
    addWorldFile(out, std::string("maps\\") + kKitEventMap + ".MP2", built, file, error);
}
} // namespace

KIT_GENERATOR("scenario with events", generateEventMap);

} // namespace kit
