// Worlds of the kit, built through the game's own operations and written as the game saves them.
// KITCOAL: a coal mine and a power station, each beside a station of one human company, the two
// stations joined by straight track and served by one train of coal cars.
#include "datakit/kit.h"
#include "datakit/texts.h"
#include "datakit/worlds.h"
#include "economy/economy_records.h"

#include "economy/economy_calls.h"
#include "engine/language.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/stream.h"
#include "railway/building.h"
#include "railway/cargo_types.h"
#include "railway/city.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "railway/train_commands.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "sim/new_world.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/messages.h"
#include "world/rolling_stock.h"
#include "world/tables/fixed_tables.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_file.h"
#include "world/world_file_parts.h"
#include "world/world_preview.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace kit {
namespace {

constexpr int32_t kSide = 64;
constexpr int32_t kRow = 32; // the track's row
constexpr int32_t kMineStationX = 12, kPlantStationX = 44;
constexpr int32_t kCoal = 18;
constexpr int32_t kCoalCars = 4;

int32_t buildingRow(const char* code) {
    for (int32_t row = 0; row < kBuildingTypeRows; ++row)
        if (std::strncmp(kBuildingTypes[size_t(row)].code, code, 5) == 0) return row;
    return -1;
}

// The first steam engine with a tender on sale in the year.
int32_t steamEngine(int32_t year) {
    for (int32_t e = 0; e < kEngineTypes; ++e) {
        const EngineType& t = g_engineTypes[size_t(e)];
        if (t.powerKind == 0 && t.hasTender && t.firstYear <= year && year <= t.lastYear) return e;
    }
    return -1;
}

// Straight track from one cell to another along the row, both ends of every step, as the track layer
// lays it for its owner.
void layRow(int32_t fromX, int32_t toX, int32_t y, uint32_t owner) {
    for (int32_t x = fromX; x < toX; ++x) {
        MapCell::addTrackPiece(cellAt(x, y), uint8_t(1u << 2), 0, false, owner, true);
        MapCell::addTrackPiece(cellAt(x + 1, y), uint8_t(1u << 6), 0, false, owner, true);
    }
}

bool fail(std::string* error, const std::string& what) {
    if (error) *error = "KITCOAL: " + what;
    return false;
}

} // namespace

bool buildCoalWorld(std::vector<uint8_t>* file, std::string* error) {
    createCommandQueueTables();
    prepareCargoTypes();
    createNewWorld(kSide, kSide);
    setGameDate(GameDate{1850, 1, 1, 0, 0}, 0);
    std::snprintf(g_scenario.name, sizeof g_scenario.name, "KITCOAL");
    g_scenario.startYear = 1850;
    g_gameState.startDate = GameDate{1850, 1, 1, 0, 0};
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            cellAt(x, y)->territory = 1;

    // The chairman and the company. The chairman has a name, as the screens that list chairmen show one;
    // his seat flags are a game's first chairman's (no computer may sit there, a human may), so the
    // saved game's slot table seats him.
    Player chairman{};
    chairman.active = 1;
    chairman.human = 1;
    std::snprintf(chairman.name, sizeof chairman.name, "Walter Pitt");
    chairman.editorFlags[2] = chairman.editorFlags[3] = 1;
    const uint32_t player = g_playerTable->add(&chairman);
    getPlayer(player)->id = player;
    addRosterPlayer(player);
    g_localPlayerId = int32_t(player);
    const uint32_t company = createCompany(int32_t(player), -1, "Coal Line", -1);
    if (!company) return fail(error, "no company");
    getCompany(company)->trackRightsEverywhere = 1;
    getCompany(company)->trainRightsEverywhere = 1;
    g_currentCompanyId = int32_t(company);

    // Stations on the row (their entrance track runs east-west), then the track between them.
    const int32_t station = buildingRow("sta20");
    const uint32_t a = createBuilding(kMineStationX, kRow, station, 0, int32_t(company), 0, -1);
    const uint32_t b = createBuilding(kPlantStationX, kRow, station, 0, int32_t(company), 0, -1);
    if (!a || !b || !getBuilding(a)->station || !getBuilding(b)->station) return fail(error, "no stations");
    const Building& first = *getBuilding(a);
    const Building& second = *getBuilding(b);
    if (first.entranceY != second.entranceY) return fail(error, "stations off the row");
    layRow(first.entranceX + 1, second.entranceX - 1, first.entranceY, company);

    // The industries, each in its station's catchment, clear of the track.
    const uint32_t mine = createBuilding(kMineStationX, kRow + 4, buildingRow("cmine"), 0, -1, 0, -1);
    const uint32_t plant = createBuilding(kPlantStationX, kRow + 4, buildingRow("elect"), 0, -1, 0, -1);
    if (!mine || !plant) return fail(error, "no industries");
    const Station* from = getStation(getBuilding(a)->station);
    const Station* to = getStation(getBuilding(b)->station);
    if (!from->supplied[kCoal] || !to->demanded[kCoal])
        return fail(error, "industries out of the catchments");

    // The train: coal cars loaded at the mine, unloaded at the power station.
    const int32_t engine = steamEngine(1850);
    const int32_t train = engine >= 0 ? createTrain(engine, company) : -1;
    if (train <= 0) return fail(error, "no train");
    TrainRouteStop stop{};
    stop.carCount = kCoalCars;
    std::memset(stop.cargo, 255, sizeof stop.cargo);
    for (int32_t k = 0; k < kCoalCars; ++k)
        stop.cargo[k] = kCoal;
    stop.station = getBuilding(a)->station;
    Train::insertStop(getTrain(uint32_t(train)), 0, &stop, stop.station, false, 0, 0);
    stop.station = getBuilding(b)->station;
    Train::insertStop(getTrain(uint32_t(train)), 1, &stop, stop.station, false, 0, 0);
    const auto release = commandRecord(ReleaseTrainCommand{.train = uint16_t(train)});
    executeGameCommand(&release);

    return takeSavedGameFile("kitcoal", file) || fail(error, "not saved");
}

namespace {
// A world's colour preview drawn by the kit, which has no display and so no overview colours: each pixel
// the 5-5-5 colour of the cell it falls on (water, track or open land), a non-square map centred.
void drawKitPreview(uint8_t* picture, int32_t side, int32_t rowPixels) {
    const int32_t w = g_mapWidth, h = g_mapHeight, m = std::max(w, h);
    if (!g_mapCells || m <= 0) return;
    constexpr uint16_t kWater = 3 << 10 | 9 << 5 | 22, kTrack = 6 << 10 | 6 << 5 | 6,
                       kLand = 9 << 10 | 19 << 5 | 7;
    for (int32_t py = 0; py < side; ++py)
        for (int32_t px = 0; px < side; ++px) {
            const int32_t x = px * m / side - (m - w) / 2, y = py * m / side - (m - h) / 2;
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            const MapCell& c = g_mapCells[size_t(y) * size_t(w) + size_t(x)];
            const uint16_t v = c.trackPiece ? kTrack : worldfile::cellTerrainClass(c) == 18 ? kWater : kLand;
            std::memcpy(picture + (size_t(py) * size_t(rowPixels) + size_t(px)) * 2, &v, 2);
        }
}
// A map's preview as the game draws it: the overview of its terrain, from the kit's own flat colours.
void drawKitOverview(uint8_t* picture, int32_t side, int32_t rowPixels) {
    drawWorldPreviewIn(kitFlatColours(), picture, side, rowPixels);
}
} // namespace

bool takeWorldFile(const char* name, std::vector<uint8_t>* file, bool overviewPreview) {
    const std::string memoryName = std::string("\x01") + name; // a memory stream, not a disk file
    // A human chairman is saved with his machine's identity; the kit's files are the same on every
    // machine, and built with the engine started or not, so they carry none.
    EngineSettings* const settings = std::exchange(g_engineSettings, nullptr);
    const auto drawn =
        std::exchange(g_worldFileHooks.drawPreview, overviewPreview ? drawKitOverview : drawKitPreview);
    const bool saved = saveWorldFile(memoryName.c_str(), true);
    g_worldFileHooks.drawPreview = drawn;
    g_engineSettings = settings;
    if (saved) {
        const int slot = Stream::open(memoryName.c_str(), kStreamMemoryRead);
        const uint8_t* data = nullptr;
        int32_t length = 0;
        Stream::buffer(slot, &data, &length);
        file->assign(data, data + length);
        // Dropped, not closed: a named memory file stays in its slot, and the kit's worlds would fill
        // the ten slots.
        Stream::discard(slot);
    }
    destroyWorldTables();
    destroyCommandQueueTables();
    return saved;
}

bool takeSavedGameFile(const char* name, std::vector<uint8_t>* file) {
    recountPlayerTallies();
    markAvailableEngineTypesAnnounced();
    return takeWorldFile(name, file);
}

bool takeMapFile(const char* name, std::vector<uint8_t>* file, bool humanInEverySeat) {
    // A new game of one seat may start on every kit map, one without a human chairman too: the player
    // limits are written as the map editor keeps them, one to the human chairmen (at least one).
    // Its slot table comes from the chairmen as the editor keeps it: the first only for a human, the
    // others for either.
    recountPlayerTallies();
    int32_t players = getPlayerCount(), humans = 0;
    for (int32_t n = 0; n < players; ++n)
        if (const Player* p = getRosterPlayer(n)) humans += p->human != 0;
    if (humanInEverySeat) humans = players;
    const uint32_t tallies[6] = {uint32_t(players),
                                 uint32_t(players),
                                 1,
                                 uint32_t(std::max(1, humans)),
                                 uint32_t(players - humans),
                                 uint32_t(std::max(0, players - 1))};
    std::memcpy(g_scenario.playerTallies, tallies, sizeof tallies);
    const bool editor = g_mapEditorMode;
    g_mapEditorMode = true;
    const bool saved = takeWorldFile(name, file);
    g_mapEditorMode = editor;
    return saved;
}

bool takeSeatedMapFile(const char* name, std::vector<uint8_t>* file) {
    recountPlayerTallies();
    const bool editor = g_mapEditorMode;
    g_mapEditorMode = true;
    const bool saved = takeWorldFile(name, file, true);
    g_mapEditorMode = editor;
    return saved;
}

uint32_t createNamedKitCity(int32_t x, int32_t y) {
    static constexpr const char* kNames[] = {
        "Ashford",    "Brampton", "Caldwell",  "Dunmore",   "Elmstead",  "Fairhaven", "Glenrock", "Hartley",
        "Ironbridge", "Juniper",  "Kingsmead", "Larkfield", "Millbrook", "Northcote", "Oakridge", "Pinewood",
        "Queensbury", "Redcliff", "Stonehill", "Thornbury", "Underwood", "Valewood",  "Westmoor", "Yarrow"};
    constexpr uint32_t kCount = sizeof kNames / sizeof kNames[0];
    const uint32_t id = createCityAt(x, y);
    if (!id) return 0;
    City* city = getCity(id);
    const uint32_t n = (id - 1) % kCount, round = (id - 1) / kCount;
    const std::string name = round ? std::string(kNames[n]) + " " + std::to_string(round + 1) : kNames[n];
    std::snprintf(city->name, sizeof city->name, "%s", name.c_str());
    return id;
}

KitTextsInPlace::KitTextsInPlace() {
    auto texts = std::make_unique<TextTable>();
    for (const KitText& t : englishTexts()) {
        if (t.number >= texts->count) {
            texts->count = t.number + 1;
            texts->texts.resize(size_t(texts->count));
        }
        texts->texts[size_t(t.number)] = std::make_unique<std::string>(t.text);
    }
    held_ = swapGameTextTable(std::move(texts));
}

KitTextsInPlace::~KitTextsInPlace() {
    swapGameTextTable(std::move(held_));
}

bool buildKeepingGameState(const std::function<bool()>& build) {
    const KitTextsInPlace texts;
    const int32_t seed = getRandomSeed();
    const int32_t localPlayer = g_localPlayerId, currentCompany = g_currentCompanyId;
    // A build runs the clock and may begin its scenario (the speed, the date, the running flag): a game
    // started in the same process afterwards must find the state it had.
    const GameStateBlock state = g_gameState;
    const bool built = build();
    setRandomSeed(seed);
    g_localPlayerId = localPlayer;
    g_currentCompanyId = currentCompany;
    g_gameState = state;
    return built;
}

void addWorldFile(Output& out, const std::string& path, bool built, std::vector<uint8_t>& file,
                  const std::string& error) {
    if (built)
        out.addFile(path, std::move(file));
    else
        out.fail(error);
}

namespace {
void generateWorlds(Output& out) {
    std::vector<uint8_t> file;
    std::string error;
    const bool built = buildKeepingGameState([&] { return buildCoalWorld(&file, &error); });
    addWorldFile(out, "games\\KITCOAL.GM2", built, file, error);
}
} // namespace

KIT_GENERATOR("worlds", generateWorlds);

} // namespace kit
