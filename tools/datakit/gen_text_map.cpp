// The kit's map for the scenario text file: "KITTEXT.MP2", a small map with every kind of text the
// file carries (two cities, a station, a territory, a company and its chairman, events, robber names),
// and "KITTEXT.lng", its texts as the editor exports them with one city renamed, ready to import.
// Also "EXAMPLE.PCX", the picture the terrain import offers first: a one-plane height picture.
#include "datakit/kit.h"
#include "datakit/kit_maps.h"
#include "datakit/worlds.h"
#include "economy/economy_records.h"

#include "economy/economy_calls.h"
#include "editor/scenario_text.h"
#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/pcx.h"
#include "engine/random.h"
#include "railway/city_station_site.h"
#include "railway/railway_calls.h"
#include "railway/railway_records.h"
#include "sim/new_world.h"
#include "world/event_records.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_tables.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace kit {

namespace {

constexpr int32_t kTextMapSide = 32;
// The city the prepared translation renames, and its new name.
constexpr const char* kRenamedCity = "Ashford";
constexpr const char* kTranslatedCity = "Eschenfurt";

struct TextEvent {
    const char* messages[3];
};
// A dialog of two lines, a headline with its subheader, and an event with only its second text; the
// conditions never hold, so the map plays as a quiet one.
constexpr TextEvent kTextEvents[] = {
    {{"The valley railway opens today.\nEveryone is invited to the first run.", "", ""}},
    {{"Valley Times", "Bridge at (TERRITORY) reopened", ""}},
    {{"", "Only a headline", ""}},
};

bool failWith(std::string* error, const std::string& what) {
    if (error) *error = std::string(kKitTextMap) + ": " + what;
    destroyWorldTables();
    destroyCommandQueueTables();
    return false;
}

bool buildTextMapWorld(std::vector<uint8_t>* file, std::string* lng, std::string* error) {
    setRandomSeed(kTextMapSide * 7907 + 3);
    createCommandQueueTables();
    createNewWorld(kTextMapSide, kTextMapSide);
    std::snprintf(g_scenario.name, sizeof g_scenario.name, "%s", kKitTextMap);
    std::snprintf(g_scenario.description, sizeof g_scenario.description, "%s",
                  "A small valley for translators: every kind of text a map carries.");
    g_scenario.startYear = 1850;
    g_gameState.startDate = GameDate{1850, 1, 1, 0, 0};
    createTerritory();
    const uint32_t first = createNamedKitCity(9, 9);
    if (!first || !createNamedKitCity(23, 22)) return failWith(error, "no city");
    const uint32_t player = createPlayer(0, nullptr, nullptr, 0);
    if (!player) return failWith(error, "no chairman");
    g_localPlayerId = int32_t(player);
    const uint32_t company = createCompany(int32_t(player), -1, "Valley Text Line", 1000000);
    if (!company) return failWith(error, "no company");
    getCompany(company)->trackRightsEverywhere = 1;
    int32_t x = 0, y = 0, orientation = 0, size = 0;
    bool placed = false;
    for (int32_t d = 0; d < 8 && !placed; d += 2)
        placed = City::findStationSite(getCity(first), company, d, 0, 1, &x, &y, &orientation, &size) &&
                 buildStationAt(company, size, orientation, x, y) != 0;
    if (!placed) return failWith(error, "no station");
    for (const TextEvent& k : kTextEvents) {
        EventRecord e;
        EventTexts t;
        EventRecord::init(&e, &t);
        const uint32_t id = g_eventTable->add(&e);
        EventRecord* event = getEvent(id);
        event->trigger = 3;
        event->messageMode = 1;
        EventTexts& texts = eventTexts(id);
        for (int i = 0; i < 3; ++i)
            texts.messages[size_t(i)] = k.messages[i];
        std::string message;
        if (!EventRecord::compile(event, &texts, "0", message)) return failWith(error, message);
    }
    const char* robbers[] = {"Black Bart", "", "Sam Bass", ""};
    for (int i = 0; i < 4; ++i) {
        std::snprintf(g_gameState.rewards[i].name, sizeof g_gameState.rewards[i].name, "%s", robbers[i]);
        g_gameState.rewards[i].flags = std::strlen(robbers[i]) >= 2 ? 2 : 0;
        g_gameState.rewards[i].firstYear = 1851;
    }
    // The translation: the map's own export with one city's name changed.
    std::snprintf(getCity(first)->name, sizeof getCity(first)->name, "%s", kRenamedCity);
    std::string text = buildScenarioText();
    const std::string from = std::string("\"") + kRenamedCity + "\"",
                      to = std::string("\"") + kTranslatedCity + "\"";
    *lng = text.replace(text.find(from), from.size(), to);
    const bool saved = takeMapFile(kKitTextMap, file);
    if (!saved && error) *error = std::string(kKitTextMap) + ": not saved";
    return saved;
}

// Rounded hills falling to a plain: a grey ramp of palette rows, brighter higher.
Bytes examplePicture() {
    constexpr int32_t kSide = 96;
    uint8_t kept[sizeof g_gamePalette];
    std::memcpy(kept, g_gamePalette, sizeof kept);
    for (int i = 0; i < 256; ++i)
        g_gamePalette[i * 3] = g_gamePalette[i * 3 + 1] = g_gamePalette[i * 3 + 2] = uint8_t(i);
    Bitmap picture{};
    picture.init(Bitmap::kPlain, kSide, kSide, true);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            const double a = std::hypot(x - 30, y - 34) / 26.0, b = std::hypot(x - 70, y - 62) / 20.0;
            const double h = 200.0 * std::max(0.0, 1.0 - a * a) + 150.0 * std::max(0.0, 1.0 - b * b) + 20.0;
            picture.pixels[y * kSide + x] = uint8_t(std::min(255.0, h));
        }
    Bytes bytes = encodePcxScreenshot(picture, false, 0, 0, kSide, kSide);
    picture.freePixels();
    std::memcpy(g_gamePalette, kept, sizeof kept);
    return bytes;
}

void generateTextMap(Output& out) {
    std::vector<uint8_t> file;
    std::string lng, error;
    const bool built = buildKeepingGameState([&] { return buildTextMapWorld(&file, &lng, &error); });
    addWorldFile(out, std::string("maps\\") + kKitTextMap + ".MP2", built, file, error);
    if (built) out.addFile(std::string(kKitTextMap) + ".lng", Bytes(lng.begin(), lng.end()));
    out.addFile("EXAMPLE.PCX", examplePicture());
}

} // namespace

KIT_GENERATOR("text map", generateTextMap);

} // namespace kit
