// Command batches from peers: entry lengths, types, sizes and serials, then the decoded commands run
// on a small world; the same bytes also reach the host as a client's command (message 7).
#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "engine/log.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "sim/commands.h"
#include "sim/new_world.h"
#include "world/net_session.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <cstring>

namespace {
void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    g_logLevel = 0;
    createNewWorld(16, 12);
    createCommandQueueTables();
    Player player{};
    player.active = 1;
    player.netPlayerId = 77;
    const uint32_t id = g_playerTable->add(&player);
    getPlayer(id)->id = id;
    // Companies for the finance commands to work on: the sender's, and one in no one's hands.
    createCompany(int32_t(id), -1, "Fuzz Railway", -1);
    const uint32_t other = createCompany(0, -1, nullptr, 3000000);
    // Stations on the map and trains on routes between them, the sender's and the other company's, for
    // the station and train commands to work on.
    const uint32_t owners[3] = {getPlayer(id)->company, getPlayer(id)->company, other};
    for (int i = 0; i < 3; ++i) {
        uint8_t bytes[sizeof(Station)] = {};
        const uint32_t station = g_stationTable->add(bytes);
        Station* s = getStation(station);
        s->id = station;
        s->owner = owners[i];
        s->x = s->entranceX = uint32_t(2 + 5 * i);
        s->y = s->entranceY = 6;
    }
    for (int i = 0; i < 3; ++i) {
        const int32_t train = createTrain(8 + i, owners[i]);
        if (train > 0) Train::copyRouteFrom(getTrain(uint32_t(train)), 0);
    }
}
bool hosting() {
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    setUpOnce();
    resetCommandState();
    clearCommandQueues();
    g_netPlayerCount = 2;
    g_commands.gameRunning = g_commands.gameStarted = g_commands.clockStarted = true;
    // The first byte splits the input into two batches so that holding and release are reached too.
    const size_t split = size ? 1 + (data[0] * (size - 1)) / 255 : 0;
    if (size) {
        receiveCommandMessage(static_cast<uint32_t>(split - 1), data + 1);
        receiveCommandMessage(static_cast<uint32_t>(size - split), data + split);
    }
    g_gameState.minuteCounter = 0xFFFFFFF0u;
    runQueuedCommands();
    if (size > 1) {
        g_netHooks.isHost = hosting;
        queueOutgoingCommand(77, data + 1, static_cast<uint32_t>(size - 1));
        g_netHooks.isHost = nullptr;
    }
    g_netPlayerCount = 0;
    return 0;
}
