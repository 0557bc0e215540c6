/*
 * Reduces the world to a few figures and compares them between the machines of a network game.
 * sendSyncCheck fills a report through computeSyncSummary; the host passes its own straight to
 * checkSyncReport, while another machine sends its report as a message. The comparison looks
 * through the reports kept in the NetMachine for one of the same day with other figures, and on a
 * difference it shows a text, sets the desync flag and posts a reseed command. Two machines agree
 * only if both use the same fields and weights, so a change to either must reach them all.
 */
#include "net/sync_check.h"

#include "economy/economy_records.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "net/dispatch.h"
#include "net/net_machine.h"
#include "net/session.h"
#include "railway/railway_records.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "world/core_commands.h"
#include "world/net_session.h"
#include "world/records/economy.h"
#include "world/records/railway.h"
#include "world/world.h"
#include "world/world_hash.h"
#include "world/world_tables.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

// The figures read the records at the byte positions the world files give them.
static_assert(offsetof(Train, speed) == 105 && offsetof(Train, distanceThisMonth) == 156);
static_assert(offsetof(TrainUnit, offset) == 23);
static_assert(offsetof(Building, typeRow) == 6 && offsetof(Building, originY) == 28);

namespace {

constexpr uint8_t kMessageSyncReport = 15;

bool debugMode() {
    return g_engineSettings && g_engineSettings->networkDebugMode;
}

// Sums modulo 2^32, so overflow is harmless and the order of the trains does not matter. The first
// unit's offset counts only when the low byte of the distance is nonzero: a distance of 257
// includes it, 256 does not.
uint32_t trainFigure() {
    uint32_t s = 0;
    if (!g_trainTable) return s;
    for (uint32_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id)) {
        const Train* t = getTrain(id);
        s += 3u * uint32_t(t->speed);
        // The byte at 156 is the low byte of the month's distance.
        if (uint8_t(t->distanceThisMonth) != 0)
            if (const TrainUnit* unit = getTrainCar(t->firstUnit)) s += uint32_t(unit->offset);
    }
    return s;
}

uint32_t buildingFigure() {
    uint32_t s = 0;
    if (!g_buildingTable) return s;
    for (uint32_t id = g_buildingTable->firstId(); id; id = g_buildingTable->nextId(id)) {
        const Building* b = getBuilding(id);
        if (b->deleted || b->preview) continue;
        // Origins go through int32_t first so that a negative one wraps the same way everywhere:
        // an originY of -1 takes 7 off the sum.
        s += 11u * b->typeRow + 7u * uint32_t(int32_t(b->originY)) + 3u * uint32_t(int32_t(b->originX)) +
             b->id + b->station;
        if (b->station && isLiveRecord(g_stationTable, b->station)) {
            const Station* st = getStation(b->station);
            // The level's index is its weight, so two levels that trade places change the sum. A
            // station is counted once for each building that refers to it.
            for (uint32_t i = 0; i < 44; ++i)
                s += uint32_t(st->priceLevel[i]) * i;
        }
    }
    return s;
}

// 255 stands for a player not in the roster, so an index above 254 also has to become 255 to fit
// the byte.
uint8_t rosterIndexOf(const NetMachine& m, uint32_t playerId) {
    const int32_t i = findNetPlayerIndex(m, playerId);
    return i < 0 || i > 254 ? 255 : uint8_t(i);
}

} // namespace

void computeSyncSummary(SyncSummary& out) {
    out = SyncSummary{};
    out.seed = uint16_t(getRandomSeed());
    double companies = 0, players = 0;
    const GameStateBlock& g = g_gameState;
    for (int32_t i = 0; i < g.companyCount && i < int32_t(std::size(g.companies)); ++i) {
        if (!isLiveRecord(g_companyTable, g.companies[i])) continue;
        const Company* c = getCompany(g.companies[i]);
        // Multiplying after each addition makes the order count: contributions of 2 and then 5
        // give (2 * 11 + 5) * 11 = 297, the reverse gives 627. A company that is not live is
        // skipped without a multiplication.
        companies = (companies + Company::balanceItem(c, 0) + 7 * Company::currentYearLine(c, 13) +
                     3 * Company::currentYearLine(c, 14)) *
                    11;
    }
    for (int32_t i = 0; i < g.playerCount && i < int32_t(std::size(g.players)); ++i) {
        if (!isLiveRecord(g_playerTable, g.players[i])) continue;
        players = (players + getPlayer(g.players[i])->cash) * 11;
    }
    out.companies = companies;
    out.players = players;
    out.trains = trainFigure();
    out.buildings = buildingFigure();
}

uint32_t syncDayCounter() {
    return g_gameState.minuteCounter / kMinutesPerDay;
}

void sendSyncCheck(NetMachine& m) {
    if (!m.open) return;
    // A logged network game writes the whole world's hash at each day's change, the moment every
    // machine reaches alike: two logs compare day by day.
    if (g_logLevel >= 2) {
        char line[64];
        std::snprintf(line, sizeof line, "Day %u hash %016" PRIx64, syncDayCounter(), computeWorldHash());
        logMessage(line);
    }
    if (g_gameState.date.day != 1 && !debugMode()) return;
    SyncReport report{};
    report.day = syncDayCounter();
    computeSyncSummary(report.summary);
    // The second test keeps two ids that are both still 0 from passing as the host.
    if (m.hostPlayerId == m.ownPlayerId && m.ownPlayerId) {
        checkSyncReport(m, m.ownPlayerId, reinterpret_cast<const uint8_t*>(&report));
        return;
    }
    sendNetMessage(m, kMessageSyncReport, m.joinedSessionId ? m.session.hostPlayerId : kNetUnknownPlayer,
                   &report, sizeof report);
}

// Compares the report with every kept one of its day, whoever sent it, and then stores it. Exactly
// sizeof(SyncReport) bytes are read, so the caller must supply at least 30; they are copied out
// because the buffer need not be aligned.
uint32_t checkSyncReport(NetMachine& m, uint32_t reporter, const uint8_t* bytes) {
    if (m.roster.size() < 2) return 0;
    SyncReportTable& table = m.syncReports;
    if (!table.inUse) {
        table.entries = {};
        table.inUse = true;
    }
    SyncReport report;
    std::memcpy(&report, bytes, sizeof report);
    bool mismatch = false;
    uint32_t bits = 0;
    for (const SyncReportEntry& e : table.entries) {
        if (!e.inUse || e.day != report.day) continue;
        // The structure is packed, 2 + 8 + 8 + 4 + 4 = 26 bytes, so no padding can make equal
        // figures look different.
        if (std::memcmp(&e.summary, &report.summary, sizeof report.summary) == 0) continue;
        mismatch = true;
        // Outside debug mode a difference in the seed alone leaves bits at 0, and the function
        // then returns without reporting anything.
        if (e.summary.seed != report.summary.seed && debugMode()) bits |= kSyncSeedBit;
        if (e.summary.companies != report.summary.companies) bits |= kSyncCompanyBit;
        if (e.summary.players != report.summary.players) bits |= kSyncPlayerBit;
        if (e.summary.trains != report.summary.trains) bits |= kSyncTrainBit;
        if (e.summary.buildings != report.summary.buildings) bits |= kSyncBuildingBit;
    }
    // The entry of the lowest day takes the report; an unused one has day 0 and goes first.
    SyncReportEntry* slot = &table.entries[0];
    // The strict comparison keeps the first of equal days: with days 5, 0, 0 the second entry is
    // taken. Once all 100 are filled, the oldest day is overwritten.
    for (SyncReportEntry& e : table.entries)
        if (e.day < slot->day) slot = &e;
    slot->inUse = 1;
    slot->rosterIndex = rosterIndexOf(m, reporter);
    slot->day = report.day;
    slot->summary = report.summary;
    if (!mismatch || !bits) return 0;
    // The bits are shown as one decimal number: companies and trains differing give 2 + 8 = 10.
    const std::string text = std::string(getText(kSyncMismatchText)) + " - " + std::to_string(bits);
    if (g_netSessionUiHooks.showStatus) g_netSessionUiHooks.showStatus(text.c_str(), 5000);
    // The next report then starts with an emptied table, so figures from before the reseed are not
    // compared again.
    table.inUse = false;
    g_desyncDetected = 1;
    postCommand(ReseedRandomCommand{.seed = uint32_t(randomRangeUnseeded(1, 100000))});
    return bits;
}
