#include "sim/scenario_start.h"

#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/random.h"
#include "railway/railway_calls.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "world/game_rules.h"
#include "world/net_session.h"
#include "world/view_marks.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_layer_hooks.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint8_t kNoSeat = 255;
constexpr uint8_t kSlotInUse = 1;

int32_t clampStartYear(int32_t year) {
    return (year < 1800 || year > 2100) ? 1830 : year;
}

// The command clock starts at the scenario's minute.
void startCommandClock(uint32_t minute) {
    g_commands.catchUpTime = 0;
    setCommandTimeOverride(minute);
    g_commands.lastReleaseTime = 0;
    g_commands.gameStarted = g_commands.clockStarted = true;
}

// Rows left unused take chairman profile i's portrait and texts. Row 0 is the neutral profile, not the
// local player's options: the rows reach shared player records, alike on every machine.
void fillPlayerNameTable() {
    for (int32_t row = 0; row < int32_t(std::size(g_playerNames)) && row < kChairmanProfileRows; ++row) {
        PlayerNameRow& names = g_playerNames[row];
        if (names.portrait >= 0) continue;
        const ChairmanProfile& profile = kChairmanProfiles[row];
        names.portrait = profile.portrait;
        copyStringN(names.name, getText(profile.nameText), sizeof names.name - 1);
        copyStringN(names.secondName, getText(profile.biographyText), sizeof names.secondName - 1);
    }
}

// A game start seats the roster by the set-up record's player slots, last to first: a slot not in use
// takes its player out of the game; a used one seats a human when it names a seat, makes the player
// this machine's own and shows his company on the machine whose seat it is (whatever the map was saved
// with is another machine's chairman), takes the seat's network player, gives the player the
// portrait and both names of his name-table row (in a game of several seats, the portrait and names the
// seat chose) and drops what he had pending from the map. Every player's four counters start at 0.
void seatRosterFromSetup() {
    const bool networked = getSeatCount() >= 2;
    const int32_t ownSeat = getLocalSeatIndex();
    g_localPlayerId = 0;
    for (int32_t n = getPlayerCount() - 1; n >= 0; --n) {
        PlayerRecord* player = getRosterPlayerRecord(n);
        if (!player) continue;
        std::memset(player->cleared1332, 0, sizeof player->cleared1332); // the four per-player counters
        const uint8_t* slot = n < int32_t(std::size(g_gameSetup.slots)) ? g_gameSetup.slots[n] : nullptr;
        if (!slot || !(slot[3] & kSlotInUse)) {
            Player::remove(static_cast<Player*>(player));
            continue;
        }
        const uint8_t seat = slot[1];
        if (seat != kNoSeat) player->human = 1;
        if (seat != kNoSeat && int32_t(seat) == ownSeat) {
            g_localPlayerId = int32_t(player->id);
            selectCompanyView(player->id);
        }
        const NetPlayerRow* row = seat != kNoSeat ? getNetPlayerByIndex(seat + 1) : nullptr;
        player->netPlayerId = row ? row->playerId : 0;
        const PlayerNameRow& names = g_playerNames[slot[0] < std::size(g_playerNames) ? slot[0] : 0];
        // A seat of a game of several seats brings the portrait it chose with its names.
        if (networked && row)
            player->portrait = row->portrait;
        else if (names.portrait >= 0)
            player->portrait = static_cast<uint8_t>(names.portrait);
        copyStringN(player->name, networked && row ? row->name : names.name, sizeof player->name - 1);
        copyStringN(player->biography, networked && row ? row->profileText : names.secondName,
                    sizeof player->biography - 1);
        player->marginDeadline = 0;
        player->lastFailedVoteTime = 0;
    }
}
} // namespace

void setUpScenarioRoster() {
    holdView();
    fillPlayerNameTable();
    if (g_mapEditorMode) {
        const int32_t year = clampStartYear(static_cast<int32_t>(g_scenario.startYear));
        g_scenario.startYear = static_cast<uint32_t>(year);
        setGameDate(GameDate{static_cast<uint16_t>(year), 1, 1, 1, 1}, 61);
        if (recordCount(g_playerTable) == 0)
            createPlayer(g_playerNames[0].portrait, g_playerNames[0].name, g_playerNames[0].secondName, 0);
        for (int32_t n = 0; n < getPlayerCount(); ++n)
            if (PlayerRecord* player = getRosterPlayerRecord(n)) player->human = 1;
        // The editor plays as the first player: a map saved from it starts with him as its own.
        if (PlayerRecord* first = getRosterPlayerRecord(0)) {
            g_localPlayerId = int32_t(first->id);
            selectCompanyView(first->id);
        }
    } else {
        seatRosterFromSetup();
    }
    if (g_gameState.v14482 != 0 && g_currentCompanyId <= 0 && g_localPlayerId > 0)
        createCompany(g_localPlayerId, 0, getText(29), 500000);
    for (int32_t n = 0; n < getCompanyCount(); ++n)
        if (CompanyRecord* company = getRosterCompanyRecord(n))
            Company::initTerritoryAccess(static_cast<Company*>(company));
    if (g_territoryTable)
        for (uint32_t id = g_territoryTable->firstId(); id != 0; id = g_territoryTable->nextId(id)) {
            TerritoryRecord* territory = getTerritoryRecord(id);
            // The goodwill setting is the map's own, made in the editor's territory box: cleared here it
            // would be gone from the map reopened there and from every company founded after the start.
            for (int c = 0; c < 4; ++c)
                if (c != kTerritoryGoodwillCounter) territory->counters[c] = 0;
            std::memset(&territory->effects, 0, sizeof territory->effects);
        }
    if (g_stationTable)
        for (uint32_t id = g_stationTable->firstId(); id != 0; id = g_stationTable->nextId(id))
            getStationRecord(id)->served = 0;
    releaseView();
    refreshAfterWorldChange();
}

void beginScenario() {
    if (g_gameState.speed < 3) g_gameState.speed = 3;
    g_gameState.worldBegun = 1;
    if (g_worldLayerHooks.showSpeedAfterLoad) g_worldLayerHooks.showSpeedAfterLoad();
    const int32_t a = g_gameSetup.difficulty & 7, b = (g_gameSetup.difficulty >> 3) & 7;
    uint8_t* d = g_gameState.difficulty;
    d[0] = d[1] = b >= 2;
    d[2] = d[3] = b >= 1;
    d[4] = a >= 2;
    d[5] = a == 0;
    d[6] = static_cast<uint8_t>(a);
    g_gameState.banditLevel = static_cast<int16_t>(g_gameState.banditTarget);
    g_scenario.startYear = static_cast<uint32_t>(clampStartYear(static_cast<int32_t>(g_scenario.startYear)));
    if (g_gameSetup.startYear != 0) {
        GameDate date = g_gameState.startDate;
        date.year = static_cast<uint16_t>(clampStartYear(g_gameSetup.startYear));
        setGameDate(date, date.hour * 60 + date.minute);
    }
    startCommandClock(g_gameState.minuteCounter);
    g_worldStarted = true;
    refreshCityLinks();
    countCellsPerTerritory();
    updateAllCities(1);
    runWeeklyUpdate();
    if (g_companyTable)
        for (uint32_t id = g_companyTable->firstId(); id != 0; id = g_companyTable->nextId(id))
            getCompanyRecord(id)->revenueFactor = 1.0f;
    if (g_playerTable)
        for (uint32_t id = g_playerTable->firstId(); id != 0; id = g_playerTable->nextId(id)) {
            PlayerRecord* player = getPlayerRecord(id);
            player->aiKey = randomRange(-32767, 32767);
            const int32_t row =
                player->profile >= 0 && player->profile < kChairmanProfileRows ? player->profile : 0;
            const double days =
                (randomRange(-80, 80) + 60) + (200.0 - kChairmanProfiles[row].traits[0]) * 1.5;
            const double patience = std::clamp(std::trunc(days * 1440.0), 72000.0, 576000.0);
            player->nextActionTime = static_cast<uint32_t>(patience + (4 - a - b) * 80);
        }
    std::memset(g_gameState.cleared505, 0, sizeof g_gameState.cleared505);
    for (RewardRow& seat : g_gameState.rewards) {
        seat.flags &= ~1;
        const bool named = strnlen(seat.name, sizeof seat.name) >= 2;
        seat.flags = named ? (seat.flags | 2) : (seat.flags & ~2);
    }
}
