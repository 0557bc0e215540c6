// kdx-sim's network game: machines that host or join a session over UDP, start one world together
// through the set-up commands, as the set-up screen starts a game, and play it in lockstep on the real
// clock at speed 10, then print the date, the hash and what the desync check reported.
#include "programs/kdx_sim_net.h"

#include "economy/economy_records.h"
#include "engine/hooks.h"
#include "engine/pack_archive.h"
#include "engine/random.h"
#include "engine/timing.h"
#include "net/connections.h"
#include "net/dispatch.h"
#include "net/lobby_start.h"
#include "net/net_machine.h"
#include "net/session.h"
#include "net/setup_protocol.h"
#include "platform/clock.h"
#include "sim/calendar.h"
#include "sim/command_line.h"
#include "sim/command_table.h"
#include "sim/commands.h"
#include "sim/game_start.h"
#include "sim/world_loads.h"
#include "world/command_rows.h"
#include "world/net_session.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_file.h"
#include "world/world_file_services.h"
#include "world/world_hash.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kReseedCommand = 43;
// Every seat ready, the host waits this long (joiners announce themselves meanwhile) before it starts.
constexpr uint32_t kStartDelayMs = 3000;
// A file report not seen back in the roster after this long is sent again.
constexpr uint32_t kReportRetryMs = 5000;
// After its last day a machine keeps the session going this long, so that slower ones finish.
constexpr uint32_t kLingerMs = 10000;
// The host stays until every client has left after its own last day (at most this long): a host that
// left first would have its player removed on a slower machine before that machine's last day.
constexpr uint32_t kHostLingerMs = 120000;
constexpr uint32_t kFindSessionMs = 60000;
// A join round is seven join messages, each answered by a roster; both are unguaranteed messages of
// several packets that arrive only whole, so on a lossy network a round may well get no roster: at
// 30 % loss a join (2 packets) and a two-row roster (3) both arrive one time in six, and a round of
// seven fails about one time in four; a third machine's three-row roster fails a round about two times
// in five, so six rounds left one join in a few hundred outside. A joiner tries this many rounds...
constexpr uint32_t kJoinRounds = 12;
// ...and the host waits for them all before it gives the start up.
constexpr uint32_t kStartWaitMs = kJoinRounds * kJoinAttempts * kJoinAttemptMs + 60000;

// --corrupt: the day (counted from the start) on whose change a figure is changed outside commands.
uint32_t g_corruptDay, g_startMinute;
bool g_corrupted = true;
void corruptOnDayChange(ClockPass pass) {
    if (pass != ClockPass::DayChange || g_corrupted ||
        g_gameState.minuteCounter - g_startMinute < g_corruptDay * kMinutesPerDay)
        return;
    // As a fault would: the first player's cash.
    g_corrupted = true;
    if (g_gameState.playerCount > 0 && isLiveRecord(g_playerTable, g_gameState.players[0]))
        getPlayer(g_gameState.players[0])->cash += 1;
}

// The fake clock follows the real one (never backwards): the waits of the session and the program
// run in real time.
std::chrono::steady_clock::time_point g_clockBase;
void followRealClock() {
    const auto real = std::chrono::steady_clock::now() - g_clockBase;
    const uint32_t ms =
        100000u + uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(real).count());
    if (int32_t(ms - plat::tickCount()) > 0) plat::setFakeTime(ms);
}
void idle() {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    followRealClock();
    pollNetSession();
}

// This machine's ready toggles that have run (in the set-up pass, in the host's batch order).
uint32_t g_ownPlayerId, g_ownTogglesRun;

void watchCommand(const GameCommand* c) {
    if (c->type == kSetupReadyToggle && readCommand<SetupReadyCommand>(c).playerId == g_ownPlayerId)
        ++g_ownTogglesRun;
    if (c->type != kReseedCommand) return;
    uint32_t seed;
    std::memcpy(&seed, c->payload, 4);
    std::printf("command 43 seed %u minute %u\n", seed, g_gameState.minuteCounter);
    std::fflush(stdout);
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

// The world's name and kind from FOLDER/games/NAME.GM2 (.GAM) or FOLDER/maps/NAME.MP2 (.MAP); the
// program then works in FOLDER, where the set-up finds its worlds by name.
bool enterWorldFolder(const char* path, std::string& name, bool& saved) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    std::string ext = file.extension().string();
    for (char& ch : ext)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    if (ext == ".GM2" || ext == ".GAM")
        saved = true;
    else if (ext == ".MP2" || ext == ".MAP")
        saved = false;
    else
        return false;
    name = file.stem().string();
    if (!isSafeFileName(name.c_str())) return false;
    const fs::path folder = file.parent_path().parent_path();
    std::error_code error;
    if (!folder.empty()) fs::current_path(folder, error);
    return !error;
}

// The roster's rows but this machine's and the host's.
std::vector<uint32_t> otherClients(const NetMachine& m) {
    std::vector<uint32_t> ids;
    for (const NetPlayerRow& row : m.roster)
        if (const uint32_t id = row.playerId; id != m.ownPlayerId && id != m.hostPlayerId) ids.push_back(id);
    return ids;
}

bool everyRowReported(const NetMachine& m) {
    return std::all_of(m.roster.begin(), m.roster.end(),
                       [](const NetPlayerRow& row) { return (row.flags & kNetFileReported) != 0; });
}

bool everyClientLeft(const NetMachine& m) {
    for (const NetPlayerRow& row : m.roster)
        if (row.playerId != m.ownPlayerId && !m.departed.count(uint32_t(row.playerId))) return false;
    return true;
}

// The set-up record as the set-up screen opens it on a chosen world: its entry, the neutral game type.
bool prepareSetup(const std::string& name, bool saved, uint32_t seed) {
    g_gameSetup = GameSetupRecord{};
    uint8_t entry[kScenarioEntrySize];
    if (!loadScenarioSummary(entry, name.c_str(), saved)) return false;
    std::memcpy(reinterpret_cast<uint8_t*>(&g_gameSetup) + kScenarioEntryOffset, entry, kScenarioEntrySize);
    g_setupLocalFileName = name;
    loadScenarioForSetup(name.c_str(), true, saved);
    setGameType(1);
    g_gameSetup.seed = seed;
    return true;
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

// The set-up protocol's loaders without screens: the world steps the program's loaders take, nothing
// shown; the editor's frame is only its flag here.
void installHeadlessSetupLoaders() {
    g_setupHooks.loadGame = [](const char* name, int32_t flag) { return loadGameWorld(name, flag, nullptr); };
    g_setupHooks.startScenarioFromMap = [](const char* name) { return startScenarioWorld(name, nullptr); };
    g_setupHooks.setEditorFrame = [](bool editor) { g_mapEditorMode = editor; };
}

} // namespace

bool saveSimWorld(const char* path) {
    openPackArchives();
    const bool saved = saveGameFile(path);
    closePackArchives();
    return saved;
}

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

    std::string name;
    bool saved = false;
    if (o.world && !enterWorldFolder(o.world, name, saved)) {
        std::fprintf(stderr, "kdx-sim: %s: not a map or saved game in a game folder's maps or games\n",
                     o.world);
        return 2;
    }
    if (o.folder) {
        std::error_code error;
        std::filesystem::current_path(o.folder, error);
        if (error) {
            std::fprintf(stderr, "kdx-sim: %s: no such game folder\n", o.folder);
            return 2;
        }
    }
    // As the set-up screen holds it: no game running, the queue for set-up commands, and the program's
    // loaders and session calls behind the set-up protocol.
    g_commands.gameRunning = g_commands.gameStarted = g_commands.clockStarted = false;
    installHeadlessSetupLoaders();
    installSetupSessionCalls();
    if (o.lobby) {
        // The program's own switches and lobby start: "/A" lets KDX_LOBBY through.
        copyCommandLine(o.lobby);
        readCommandLineSwitches();
        installLobbyStart();
    }
    bool hosting = o.hostName != nullptr;
    if (o.world && !prepareSetup(name, saved, hosting || o.lobby ? o.seed : 0)) {
        std::fprintf(stderr, "kdx-sim: %s: cannot read the world's header\n", o.world);
        return 1;
    }
    NetMachine& m = programNetMachine();
    if (o.lobby) {
        const LobbyOutcome outcome = startFromLobby("kdx-sim");
        hosting = outcome == LobbyOutcome::kHosted;
        if (!hosting && outcome != LobbyOutcome::kJoined) {
            std::fprintf(stderr, "kdx-sim: the lobby start opened no session (outcome %d)\n", int(outcome));
            closeNetSession(m);
            return 1;
        }
        if (hosting && !o.world) {
            std::fprintf(stderr, "kdx-sim: a lobby's host chooses the world: --world FILE\n");
            closeNetSession(m);
            return 2;
        }
    } else if (!openNetSession(m, kNetConnectionTcpIp, hosting ? "" : o.joinAddress)) {
        std::fprintf(stderr, "kdx-sim: no UDP transport\n");
        return 1;
    } else if (hosting && !hostNetSession(m, o.hostName)) {
        std::fprintf(stderr, "kdx-sim: cannot host a session\n");
        closeNetSession(m);
        return 1;
    } else if (!hosting) {
        uint32_t began = getTickMs(), rounds = 0;
        bool joined = false;
        while (!joined && rounds < kJoinRounds && getTickMs() - began < kFindSessionMs) {
            refreshSessionList(m);
            if (getSessionCount(m) == 0) {
                waitMs(500);
                continue;
            }
            ++rounds;
            joined = joinNetSession(m, int32_t(getSessionRowByIndex(m, 1)->sessionId));
            if (!joined) std::fprintf(stderr, "kdx-sim: join round %u got no roster\n", rounds);
            began = getTickMs();
        }
        if (!joined) {
            if (rounds)
                std::fprintf(stderr, "kdx-sim: no roster from the session at %s after %u join rounds\n",
                             o.joinAddress, rounds);
            else
                std::fprintf(stderr, "kdx-sim: no session to join at %s\n", o.joinAddress);
            closeNetSession(m);
            return 1;
        }
    }
    if (hosting) {
        std::fprintf(stderr, "kdx-sim: hosting \"%.30s\" for %u seats\n", m.session.name, o.seats);
        // The host's choice of the world (set-up command 4); joiners get the whole record (5).
        uint8_t entry[kScenarioEntrySize];
        std::memcpy(entry, reinterpret_cast<const uint8_t*>(&g_gameSetup) + kScenarioEntryOffset,
                    kScenarioEntrySize);
        sendScenarioChoice(entry);
    } else {
        std::fprintf(stderr, "kdx-sim: joined as player %u\n", m.ownPlayerId);
    }
    // The set-up commands run in the set-up pass, as on the set-up screen, until command 6 has started
    // the game. Every machine says it is ready (command 8), again whenever a change cleared it; the host
    // starts once every seat is taken and every row has stayed ready a while. Until the start a joiner
    // repeats its join (an unreliable message) to the other joiners: one that lost it would not know
    // it. Not to the host, which answers every join with the whole set-up record, clearing ready.
    uint32_t lastAnnounce = getTickMs(), allReadySince = 0, reportSentAt = getTickMs();
    // A toggle is sent only while none of this machine's is on its way, and sent again only when the
    // row, every toggle sent having run, says not ready (a change cleared it): a toggle that is late
    // never meets a second one, which would flip the row back. One sent to a host that left is lost.
    uint32_t togglesSent = 0, toggledHost = 0;
    g_ownPlayerId = m.ownPlayerId;
    g_ownTogglesRun = 0;
    bool startSent = false;
    const uint32_t waitingSince = getTickMs();
    while (m.open && !g_commands.gameRunning) {
        if (getTickMs() - waitingSince > kStartWaitMs) {
            // Why, so that a run that never started can be told from one that stalled later.
            uint32_t ready = 0, reported = 0;
            for (const NetPlayerRow& row : m.roster) {
                ready += (row.flags & kNetReady) != 0;
                reported += (row.flags & kNetFileReported) != 0;
            }
            std::fprintf(
                stderr, "kdx-sim: the game did not start: %s; %zu rows, %u ready, %u reported the file\n",
                hosting ? (m.roster.size() < o.seats ? "seats still empty" : "rows not ready or not reported")
                        : "no start from the host",
                m.roster.size(), ready, reported);
            closeNetSession(m);
            return 1;
        }
        waitMs(5);
        runQueuedCommands();
        if (g_commands.gameRunning || !m.open) break;
        const NetPlayerRow* own = findNetPlayer(m, m.ownPlayerId);
        if (toggledHost != m.hostPlayerId) togglesSent = g_ownTogglesRun;
        if (own && !(own->flags & kNetReady) && g_setupStatus == kSetupFits &&
            togglesSent == g_ownTogglesRun) {
            ++togglesSent;
            toggledHost = m.hostPlayerId;
            sendReadyToggle(m.ownPlayerId);
        }
        own = findNetPlayer(m, m.ownPlayerId); // a host's toggle ran its pass at once
        // A file report lost on its way (its row on the host not marked) is sent again: the start waits
        // for every row's report, and no report can run while the start's pass waits.
        if (!hosting && own && !(own->flags & kNetFileReported) &&
            getTickMs() - reportSentAt >= kReportRetryMs) {
            reportSentAt = getTickMs();
            sendFileReport();
        }
        if (hosting && !startSent) {
            const bool allReady = m.roster.size() >= o.seats && everyRowReady() && everyRowReported(m);
            if (!allReady)
                allReadySince = 0;
            else if (!allReadySince)
                allReadySince = getTickMs() | 1;
            else if (getTickMs() - allReadySince >= kStartDelayMs) {
                startSent = true;
                sendStartGame();
            }
        }
        if (!hosting && own && getTickMs() - lastAnnounce >= 1000) {
            lastAnnounce = getTickMs();
            const NetPlayerRow row = *own;
            for (const uint32_t to : otherClients(m))
                sendNetMessage(m, 5, to, &row, sizeof row);
        }
    }
    if (!m.open || !g_commands.gameRunning) return 1;

    g_gameState.speed = 10;
    std::fprintf(stderr, "kdx-sim: %u seats, seed %u, stream at %d, players", uint32_t(m.roster.size()),
                 g_gameSetup.seed, getRandomSeed());
    for (const NetPlayerRow& row : m.roster)
        std::fprintf(stderr, " %u", row.playerId);
    std::fprintf(stderr, "\n");
    // What the set-up screen's top line showed of the world the game started on.
    std::printf("set-up line %s\n", setupDescriptionLine().c_str());
    // Machines that part later started alike only if this agrees.
    std::printf("start hash %016" PRIx64 "\n", computeWorldHash());
    std::fflush(stdout);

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
        while (nextTimed < timed.size() && timed[nextTimed].day <= day)
            submitGameCommand(timed[nextTimed++].record.data());
        // The last day is done once a batch released beyond it: a later batch runs nothing before it.
        if (!printed && g_gameState.minuteCounter == target && getCommandTime() > target) {
            printed = true;
            reachedAt = getTickMs();
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            const GameDate d = g_gameState.date;
            std::printf("days %u\n", o.days);
            std::printf("date %u-%02u-%02u %02u:%02u minute %u\n", d.year, d.month, d.day, d.hour, d.minute,
                        g_gameState.minuteCounter);
            std::printf("hash %016" PRIx64 "\n", computeWorldHash());
            std::fflush(stdout);
            if (o.save && !saveSimWorld(o.save)) std::fprintf(stderr, "kdx-sim: cannot write %s\n", o.save);
            std::fprintf(stderr, "%u days in %.3f s (%.0f days/s)\n", o.days, seconds,
                         seconds > 0 ? o.days / seconds : 0.0);
        }
        if (printed && (isNetHost(m) ? everyClientLeft(m) || getTickMs() - reachedAt >= kHostLingerMs
                                     : getTickMs() - reachedAt >= kLingerMs))
            break;
    }
    closeNetSession(m);
    g_engineHooks.idle = nullptr;
    g_simWatch.commandExecuted = nullptr;
    g_simWatch.clockPass = nullptr;
    return printed ? 0 : 1;
}
