// Conversions of files written by older versions: header, game state and records are brought to the
// current layout on the staged copies; what older worlds lack is filled in on the committed world.
#include <algorithm>
#include <bit>
#include <iterator>
#include <span>

#include "world/game_rules.h"
#include "world/records/economy.h"
#include "world/tables/fixed_tables.h"
#include "world/world_file_parts.h"
#include "world/world_layer_hooks.h"

namespace worldfile {

namespace {

// Moves [from, from + n) of the original record to `to` in the converted one. Every move of a
// conversion reads the record as it was in the file, never the result of an earlier move.
void move(const std::vector<uint8_t>& original, uint8_t* out, size_t from, size_t to, size_t n) {
    std::memcpy(out + to, original.data() + from, n);
}
void zero(uint8_t* out, size_t from, size_t to) {
    std::memset(out + from, 0, to - from);
}

} // namespace

uint32_t storedRecordSize(const SavedTable& t, uint32_t version) {
    if (t.olderSize && version < t.olderBefore) return t.olderSize;
    if (t.oldSize && version < t.oldBefore) return t.oldSize;
    return (*t.table)->recordSize;
}

void convertOldHeader(ScenarioBlock& header) {
    // The old 38 nine-byte region rows move behind the grown header; the rows added later start
    // available.
    std::memcpy(header.regions, header.oldRegionRows, sizeof header.oldRegionRows);
    for (int row = 38; row < kRegionRows; ++row)
        header.regions[row] = ScenarioRegionRow{1, 100, 2};
    header.elapsedTimeDate = 0;
    std::memset(&header.routeLock, 0, sizeof header - offsetof(ScenarioBlock, routeLock));
}

void convertGameState(std::vector<uint8_t>& gs, uint32_t version) {
    if (version < 9023) {
        const std::vector<uint8_t> old = gs;
        gs.assign(kGameStateMiddle, 0);
        move(old, gs.data(), 0, 0, kGameStateOld);
        move(old, gs.data(), 223, 235, 430 - 223);
        move(old, gs.data(), 462, 486, 10560 - 462);
        move(old, gs.data(), 10025, 14148, 10560 - 10025);
        putU32(gs.data() + 1217, 0);
        zero(gs.data(), 221, 233);
        zero(gs.data(), 474, 486);
    }
    if (version < 9025) {
        const std::vector<uint8_t> old = gs;
        gs.assign(kGameStateSize, 0);
        move(old, gs.data(), 0, 0, 273);
        move(old, gs.data(), 273, 288, 1217 - 273);
        move(old, gs.data(), 1217, 1386, kGameStateMiddle - 1217);
    }
    if (version < 9031) {
        // The 48 bytes inserted at 174 are new and start 0, as does what lies past the moved range.
        const std::vector<uint8_t> old = gs;
        zero(gs.data(), 174, 222);
        move(old, gs.data(), 174, 222, 14852 - 174);
        move(old, gs.data(), 14848, 14900, 4);
        zero(gs.data(), 14904, kGameStateSize);
        gs[14889] &= ~0x08;
        putU32(gs.data() + 222, 0);
    }
    // Before 9032 our own fields lay where the year-end report now lies: they go to their places
    // among the bytes the report leaves free, and the report reads as never built.
    if (version < 9032) {
        const std::vector<uint8_t> old = gs;
        struct Moved {
            size_t from, to, n;
        };
        const Moved moved[] = {
            {1434, offsetof(GameStateBlock, engineAvailable), kEngineTypes},
            {1500, offsetof(GameStateBlock, kindArrived), kRegionRows},
            {1553, offsetof(GameStateBlock, engineAnnounced), kEngineTypes},
            {1619, offsetof(GameStateBlock, eraFlags), 5},
            {1624, offsetof(GameStateBlock, validateRoutes), 8},
            {1632, offsetof(GameStateBlock, routeBufferCount), 169},
            {1801, offsetof(GameStateBlock, seedSaved), 5},
            {1806, offsetof(GameStateBlock, newTrainName), 31},
        };
        zero(gs.data(), offsetof(GameStateBlock, yearEndReport), offsetof(GameStateBlock, yearlyCounters));
        for (const Moved& m : moved)
            move(old, gs.data(), m.from, m.to, m.n);
    }
    // Our own 9033 files kept the managers' flags as "may be hired".
    if (version == kOwnLayoutVersion)
        for (uint8_t& flag : std::span(gs.data() + offsetof(GameStateBlock, managerWithheld), 40))
            flag = flag == 0 ? 1 : 0;
}

namespace {

// A float held as its bits XOR the bits of its starting value: zero bits read back as that value.
float flipAgainst(float value, float start) {
    return std::bit_cast<float>(std::bit_cast<uint32_t>(value) ^ std::bit_cast<uint32_t>(start));
}

// Both ways but the level's shift are their own inverse.
void turnOwnFieldSenses(GameStateBlock& gs, int32_t levelShift) {
    gs.interestLevel += levelShift;
    gs.baseRate = flipAgainst(gs.baseRate, kStartingBaseRate);
    gs.worldGrowthFactor = flipAgainst(gs.worldGrowthFactor, kStartingGrowthFactor);
    // The economy's last step as its distance back from the date: a new world steps last on its date.
    gs.economyYear = uint16_t(gs.date.year - gs.economyYear);
    gs.economyMonth = uint8_t(gs.date.month - gs.economyMonth);
}

} // namespace

void storeOwnFieldSenses(GameStateBlock& gs) {
    turnOwnFieldSenses(gs, -kStartingInterestLevel);
}

void loadOwnFieldSenses(GameStateBlock& gs, uint32_t version) {
    if (version != kOwnLayoutVersion) turnOwnFieldSenses(gs, kStartingInterestLevel);
}

void convertRecord(int table, uint8_t* r, uint32_t recordSize, uint32_t version) {
    const std::vector<uint8_t> old(r, r + recordSize);
    switch (table) {
    case kStations:
        if (version < 9022) {
            move(old, r, 897, 1197, 4);
            move(old, r, 901, 1201, 8);
            move(old, r, 909, 1209, 2);
            move(old, r, 911, 1211, 1);
            zero(r, 97, 1197);
        }
        if (version < 9029) std::memset(r + 1214, 0, 2);
        break;
    case kPlayers:
        if (version < 9025) {
            move(old, r, 1165, 1319, 4);
            move(old, r, 1169, 1323, 1241 - 1169);
            move(old, r, 1241, 1395, 2);
            move(old, r, 1243, 1397, 1);
            zero(r, 1165, 1319);
        }
        break;
    case kCompanies: {
        std::vector<uint8_t> mid = old;
        if (version < 9022) {
            std::fill(mid.begin(), mid.end(), 0);
            move(old, mid.data(), 0, 0, 991);
            for (int i = 0; i < 32; ++i)
                move(old, mid.data(), 991 + size_t(i) * 73, 991 + size_t(i) * 493, 5);
            move(old, mid.data(), 3327, 16767, 6508 - 3327);
        }
        if (version < 9025) {
            std::memcpy(r, mid.data(), 976);
            std::memcpy(r + 1130, mid.data() + 976, 19948 - 976);
            zero(r, 976, 1130);
        }
        break;
    }
    case kTrains:
        if (version < 9030) {
            r[offsetof(TrainRecord, departed)] = 1; // set at creation
            r[offsetof(TrainRecord, spare246)] = 0; // cleared at creation
        }
        break;
    default:
        break; // cargo loads, cities, territories: the new bytes are the zeros the table padded
    }
}

// Terrain tables A and B: the last old tile number of each terrain type.
constexpr uint16_t kTerrainA[] = {26, 48, 70, 107, 141, 178, 215, 250, 271, 302, 333, 364, 388, 406};
constexpr uint16_t kTerrainB[] = {30,  56,  82,  123, 161, 202, 243, 282, 307,
                                  342, 377, 412, 440, 464, 488, 512, 536, 558};

int32_t remapTerrain(uint32_t tileNumber, uint32_t version) {
    const uint16_t* ends = version < 9021 ? kTerrainA : kTerrainB;
    const int n = version < 9021 ? int(std::size(kTerrainA)) : int(std::size(kTerrainB));
    int32_t type = 0; // beyond the last range (and A's 407-471 range)
    for (int i = 0; i < n; ++i)
        if (tileNumber <= ends[i]) {
            type = i;
            break;
        }
    if (version < 9021 && type == 13) type = 18;
    if (version >= 9021 && type == 17) type = 18;
    return type;
}

// Byte offsets of the art-style bytes whose value 4 was folded into 3 at version 9016.
constexpr size_t kBuildingStyleByte = 82;
constexpr size_t kCityStyleByte = 17;
constexpr uint32_t kStationSizeValue[3] = {50000, 100000, 200000};

void applyOlderFixUps(uint32_t version) {
    const auto pickManager = g_worldLayerHooks.pickManagerCandidate;
    if (version < 9014 && pickManager)
        for (int32_t n = 0; n < getCompanyCount(); ++n)
            if (CompanyRecord* c = getRosterCompanyRecord(n)) {
                c->managerCandidates[0] = pickManager(c, -1);
                c->managerCandidates[1] = pickManager(c, -1);
            }
    if (version < 9015)
        for (uint16_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id)) {
            const StationRecord* st = getStationRecord(id);
            if (st->deleted || !isLiveRecord(g_buildingTable, st->building)) continue;
            uint32_t value = kStationSizeValue[std::min<uint32_t>(st->size, 2)];
            for (int bit = 3; bit <= 29; ++bit)
                if (st->improvements & (1u << bit)) value += kStationImprovements[bit].price;
            getBuildingRecord(st->building)->value = value;
        }
    if (version < 9016) {
        for (uint16_t id = g_buildingTable->firstId(); id; id = g_buildingTable->nextId(id)) {
            uint8_t& style = reinterpret_cast<uint8_t*>(getBuildingRecord(id))[kBuildingStyleByte];
            if (style == 4) style = 3;
        }
        for (uint16_t id = g_cityTable->firstId(); id; id = g_cityTable->nextId(id)) {
            uint8_t& style = reinterpret_cast<uint8_t*>(getCityRecord(id))[kCityStyleByte];
            if (style == 4) style = 3;
        }
    }
    if (version < 9017)
        std::memcpy(g_scenario.worldNameCopy, g_scenario.name, sizeof g_scenario.worldNameCopy);
    if (version < 9018) {
        std::memcpy(g_scenario.mapName, g_viewMapName, sizeof g_scenario.mapName);
        g_scenario.mapName[sizeof g_scenario.mapName - 1] = 0;
    }
}

} // namespace worldfile
