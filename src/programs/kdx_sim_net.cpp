// kdx-sim's network game: machines that host or join a session over UDP, start one world together
// and play it in lockstep on the real clock at speed 10, then print the date, the hash and what the
// desync check reported.
#include "programs/kdx_sim_net.h"

#include "app/game_files.h"
#include "app/main_loop.h"
#include "engine/hooks.h"
#include "engine/timing.h"
#include "net/connections.h"
#include "net/dispatch.h"
#include "net/net_machine.h"
#include "net/session.h"
#include "platform/clock.h"
#include "sim/calendar.h"
#include "sim/command_table.h"
#include "sim/commands.h"
#include "world/net_session.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_hash.h"
#include "world/world_tables.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kSetupFullRecord = 5, kSetupStart = 6, kSetupReady = 8;
constexpr uint32_t kReseedCommand = 43;
// Every seat ready, the host waits this long (joiners announce themselves meanwhile) before it starts.
constexpr uint32_t kStartDelayMs = 3000;
// After its last day a machine keeps the session going this long, so that slower ones finish.
constexpr uint32_t kLingerMs = 10000;
constexpr uint32_t kFindSessionMs = 60000;
constexpr uint32_t kStartWaitMs = 120000;

bool g_started;
// --corrupt: the day (counted from the start) on whose change a figure is changed outside commands.
uint32_t g_corruptDay, g_startMinute;
bool g_corrupted = true;
void corruptOnDayChange(ClockPass pass) {
    if (pass != ClockPass::DayChange || g_corrupted || g_gameState.minuteCounter - g_startMinute < g_corruptDay * kMinutesPerDay)
        return;
    // As a fault would: the first player's cash.
    g_corrupted = true;
    if (g_gameState.playerCount > 0 && isLiveRecord(g_playerTable, g_gameState.players[0]))
        getPlayer(g_gameState.players[0])->cash += 1;
}
std::set<uint32_t> g_ready; // players whose ready command ran

// The fake clock follows the real one (never backwards): the waits of the session and the program
// run in real time.
std::chrono::steady_clock::time_point g_clockBase;
void followRealClock() {
    const auto real = std::chrono::steady_clock::now() - g_clockBase;
    const uint32_t ms = 100000u + uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(real).count());
    if (int32_t(ms - plat::tickCount()) > 0) plat::setFakeTime(ms);
}
void idle() {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    followRealClock();
    pollNetSession();
}

void watchCommand(const GameCommand* c) {
    if (c->type == kSetupFullRecord && c->size == 12 + sizeof(GameSetupRecord)) {
        std::memcpy(&g_gameSetup, c->payload, sizeof g_gameSetup);
    } else if (c->type == kSetupReady && c->size == 16) {
        uint32_t id;
        std::memcpy(&id, c->payload, 4);
        g_ready.insert(id);
    } else if (c->type == kSetupStart) {
        g_started = true;
    } else if (c->type == kReseedCommand) {
        uint32_t seed;
        std::memcpy(&seed, c->payload, 4);
        std::printf("command 43 seed %u minute %u\n", seed, g_gameState.minuteCounter);
        std::fflush(stdout);
    }
}

struct TimedCommand {
    uint32_t day;
    std::vector<uint8_t> record;
};
// "DAY TYPE HEXPAYLOAD" per line; '#' starts a comment.
bool readCommands(const char* path, std::vector<TimedCommand>& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        uint32_t day = 0, type = 0;
        std::string hex;
        if (!(words >> day >> type)) return false;
        words >> hex;
        if (hex.size() % 2) return false;
        std::vector<uint8_t> record(12 + hex.size() / 2);
        initGameCommand(record.data(), type, uint32_t(record.size()));
        for (size_t i = 0; i < hex.size() / 2; ++i)
            record[12 + i] = uint8_t(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
        if (!isValidCommandSize(type, uint32_t(record.size()))) return false;
        out.push_back({day, std::move(record)});
    }
    return true;
}

void submitSetupCommand(uint32_t type, const void* payload, uint32_t size) {
    std::vector<uint8_t> record(12 + size);
    initGameCommand(record.data(), type, uint32_t(record.size()));
    if (size) std::memcpy(record.data() + 12, payload, size);
    submitGameCommand(record.data());
}

// Every day the frame waits for: the session polled, commands run, the clock moved as far as the
// host's release allows.
void frame(uint32_t& lastStep, uint32_t targetMinute) {
    followRealClock();
    pollNetSession();
    runQueuedCommands();
    const uint32_t now = getTickMs();
    const int32_t elapsed = int32_t(now - lastStep);
    lastStep = now;
    uint32_t minutes = stepGameMinutes(elapsed > 100 ? 100 : elapsed);
    const uint32_t left = targetMinute - g_gameState.minuteCounter;
    if (minutes > left) minutes = left;
    if (minutes) advanceGameClock(minutes);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

int runNetworkGame(const NetSimOptions& o) {
    g_clockBase = std::chrono::steady_clock::now();
    // Player and session ids come from the unseeded stream: processes started together must not draw
    // the same ones.
    std::srand(unsigned(getpid()) * 2654435761u ^
               unsigned(std::chrono::system_clock::now().time_since_epoch().count()));
    followRealClock();
    resetTickBase();
    g_engineHooks.idle = idle;
    g_simWatch.commandExecuted = watchCommand;
    g_netSessionUiHooks.showStatus = [](const char* text, uint32_t) {
        if (text && *text) std::printf("report 2320: %s\n", text);
        std::fflush(stdout);
    };
    g_netSessionUiHooks.messageBox = [](const char* text) { std::fprintf(stderr, "kdx-sim: %s\n", text); };
    std::vector<TimedCommand> timed;
    if (o.commands && !readCommands(o.commands, timed)) {
        std::fprintf(stderr, "kdx-sim: cannot read commands from %s\n", o.commands);
        return 2;
    }

    // As the set-up screen holds it: the world read, no game running, the queue for set-up commands.
    const bool started = g_commands.gameStarted;
    g_commands.gameRunning = g_commands.gameStarted = g_commands.clockStarted = false;
    NetMachine& m = programNetMachine();
    const bool hosting = o.hostName != nullptr;
    if (!openNetSession(m, kNetConnectionTcpIp, hosting ? "" : o.joinAddress)) {
        std::fprintf(stderr, "kdx-sim: no UDP transport\n");
        return 1;
    }
    if (hosting) {
        if (!hostNetSession(m, o.hostName)) {
            std::fprintf(stderr, "kdx-sim: cannot host a session\n");
            closeNetSession(m);
            return 1;
        }
        std::fprintf(stderr, "kdx-sim: hosting \"%s\" for %u seats\n", o.hostName, o.seats);
    } else {
        const uint32_t began = getTickMs();
        bool joined = false;
        while (!joined && getTickMs() - began < kFindSessionMs) {
            refreshSessionList(m);
            if (getSessionCount(m) == 0) {
                waitMs(500);
                continue;
            }
            joined = joinNetSession(m, int32_t(getSessionRowByIndex(m, 1)->sessionId));
        }
        if (!joined) {
            std::fprintf(stderr, "kdx-sim: no session to join at %s\n", o.joinAddress);
            closeNetSession(m);
            return 1;
        }
        std::fprintf(stderr, "kdx-sim: joined as player %u\n", m.ownPlayerId);
        // Joined with the roster: ready, as a player's ready toggle says it (set-up command 8).
        submitSetupCommand(kSetupReady, &m.ownPlayerId, 4);
    }
    // Until the start, a joiner repeats its join to all: a machine that lost it would not know it.
    // The set-up commands run here, as the set-up screen runs them.
    // The host starts once every seat is taken and every joiner said it is ready.
    uint32_t lastAnnounce = getTickMs(), allReadyAt = 0;
    bool allReady = false, startSent = false;
    const uint32_t waitingSince = getTickMs();
    while (!g_started && m.open) {
        if (getTickMs() - waitingSince > kStartWaitMs) {
            std::fprintf(stderr, "kdx-sim: the game did not start\n");
            closeNetSession(m);
            return 1;
        }
        waitMs(5);
        while (const GameCommand* c = peekLocalCommand()) {
            std::vector<uint8_t> record(reinterpret_cast<const uint8_t*>(c), reinterpret_cast<const uint8_t*>(c) + c->size);
            dropFirstLocalCommand();
            executeGameCommand(record.data());
        }
        if (hosting && !allReady && m.roster.size() >= o.seats &&
            std::all_of(m.roster.begin(), m.roster.end(), [&](const NetPlayerRow& row) {
                return row.playerId == m.ownPlayerId || g_ready.count(uint32_t(row.playerId));
            })) {
            allReady = true;
            allReadyAt = getTickMs();
            disableJoining(m);
        }
        if (allReady && !startSent && getTickMs() - allReadyAt >= kStartDelayMs) {
            startSent = true;
            g_gameSetup.seed = o.seed;
            submitSetupCommand(kSetupFullRecord, &g_gameSetup, sizeof g_gameSetup);
            const uint8_t unused = 0;
            submitSetupCommand(kSetupStart, &unused, 1);
        }
        if (!hosting && getTickMs() - lastAnnounce >= 1000) {
            lastAnnounce = getTickMs();
            if (const NetPlayerRow* own = findNetPlayer(m, m.ownPlayerId))
                sendNetMessage(m, 5, kNetAllPlayers, own, sizeof *own);
        }
    }
    if (!m.open) return 1;

    g_gameState.speed = 10;
    g_commands.gameRunning = true;
    g_commands.gameStarted = started;
    startLoadedGame();
    std::fprintf(stderr, "kdx-sim: %u seats, seed %u\n", uint32_t(m.roster.size()), g_gameSetup.seed);

    const uint32_t startMinute = g_gameState.minuteCounter;
    const uint32_t target = startMinute + o.days * kMinutesPerDay;
    const auto began = std::chrono::steady_clock::now();
    uint32_t lastStep = getTickMs(), reachedAt = 0;
    size_t nextTimed = 0;
    g_startMinute = startMinute;
    g_corruptDay = o.corruptDay;
    g_corrupted = o.corruptDay == 0;
    g_simWatch.clockPass = corruptOnDayChange;
    bool printed = false;
    while (m.open) {
        frame(lastStep, target);
        const uint32_t day = (g_gameState.minuteCounter - startMinute) / kMinutesPerDay;
        while (nextTimed < timed.size() && timed[nextTimed].day <= day) submitGameCommand(timed[nextTimed++].record.data());
        // The last day is done once a batch released beyond it: a later batch runs nothing before it.
        if (!printed && g_gameState.minuteCounter == target && getCommandTime() > target) {
            printed = true;
            reachedAt = getTickMs();
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            const GameDate d = g_gameState.date;
            std::printf("days %u\n", o.days);
            std::printf("date %u-%02u-%02u %02u:%02u minute %u\n", d.year, d.month, d.day, d.hour, d.minute,
                        g_gameState.minuteCounter);
            std::printf("hash %016" PRIx64 "\n", computeWorldHash());
            std::fflush(stdout);
            std::fprintf(stderr, "%u days in %.3f s (%.0f days/s)\n", o.days, seconds,
                         seconds > 0 ? o.days / seconds : 0.0);
        }
        if (printed && getTickMs() - reachedAt >= kLingerMs) break;
    }
    closeNetSession(m);
    g_engineHooks.idle = nullptr;
    g_simWatch.commandExecuted = nullptr;
    g_simWatch.clockPass = nullptr;
    return printed ? 0 : 1;
}
