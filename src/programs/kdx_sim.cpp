// kdx-sim: advances a world a number of game days with a fixed step and no screen, then prints the
// world hash, so two builds or two runs can be compared. It runs a saved world, or an empty one of the
// given side, and saves the world at the end when asked:
// kdx-sim [--world FILE | --size SIDE] [--days N] [--step MINUTES] [--save FILE]
// Networked, several kdx-sim processes play one world in lockstep over UDP on the real clock:
// kdx-sim --world FILE --days N --host NAME --seats N [--seed S] [--commands FILE] [--corrupt DAY] [--save
// FILE] kdx-sim --world FILE --days N --join ADDRESS [--commands FILE] [--corrupt DAY] [--save FILE] Started
// by a lobby (KDX_LOBBY="host|join;address;session;player"), the host with its world, a joiner in its game
// folder, where the host's world arrives when it lacks it: kdx-sim --lobby /A1 (--world FILE --seats N
// [--seed S] | --folder DIR) --days N [...]
#include "economy/economy_records.h"
#include "engine/log.h"
#include "net/session_commands.h"
#include "platform/platform.h"
#include "programs/kdx_sim_net.h"
#include "railway/cargo_types.h"
#include "railway/railway_records.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "sim/game_start.h"
#include "sim/new_world.h"
#include "sim/world_loads.h"
#include "world/game_rules.h"
#include "world/records/economy.h"
#include "world/records/railway.h"
#include "world/world.h"
#include "world/world_create.h"
#include "world/world_file.h"
#include "world/world_hash.h"
#include "world/world_tables.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    uint32_t days = 365, side = 384, step = 320; // 320 minutes: one 100 ms step at speed 3
    const char* world = nullptr;
    const char* save = nullptr;
    NetSimOptions net;
    bool usage = argc % 2 == 0;
    for (int i = 1; !usage && i + 1 < argc; i += 2) {
        const uint32_t v = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        if (!std::strcmp(argv[i], "--world"))
            world = argv[i + 1];
        else if (!std::strcmp(argv[i], "--save"))
            save = argv[i + 1];
        else if (!std::strcmp(argv[i], "--days"))
            days = v;
        else if (!std::strcmp(argv[i], "--size"))
            side = v;
        else if (!std::strcmp(argv[i], "--step") && v > 0)
            step = v;
        else if (!std::strcmp(argv[i], "--host"))
            net.hostName = argv[i + 1];
        else if (!std::strcmp(argv[i], "--seats") && v >= 1 && v <= 32)
            net.seats = v;
        else if (!std::strcmp(argv[i], "--join"))
            net.joinAddress = argv[i + 1];
        else if (!std::strcmp(argv[i], "--seed"))
            net.seed = v;
        else if (!std::strcmp(argv[i], "--commands"))
            net.commands = argv[i + 1];
        else if (!std::strcmp(argv[i], "--corrupt") && v > 0)
            net.corruptDay = v;
        else if (!std::strcmp(argv[i], "--lobby"))
            net.lobby = argv[i + 1];
        else if (!std::strcmp(argv[i], "--folder"))
            net.folder = argv[i + 1];
        else
            usage = true;
    }
    const bool networked = net.hostName || net.joinAddress || net.lobby;
    if (int(net.hostName != nullptr) + int(net.joinAddress != nullptr) + int(net.lobby != nullptr) > 1 ||
        (networked && !world && !net.folder) || (net.folder && (!net.lobby || world)))
        usage = true;
    if (usage) {
        std::fprintf(
            stderr,
            "usage: kdx-sim [--world FILE | --size SIDE] [--days N] [--step MINUTES] [--save FILE]\n"
            "       kdx-sim --world FILE [--days N] (--host NAME --seats N [--seed S] | --join ADDRESS)\n"
            "       kdx-sim --lobby SWITCHES (--world FILE [--seats N] [--seed S] | --folder DIR) [--days "
            "N]\n"
            "               [--commands FILE] [--corrupt DAY] [--save FILE]\n");
        return 2;
    }
    plat::init(plat::Backend::Headless);
    g_logLevel = 0;
    createCommandQueueTables();
    installSessionCommands();
    prepareCargoTypes(); // the start-up columns of the fixed tables, as the game's start fills them
    if (networked) {
        // The start reads the world, as the set-up screen's start does.
        net.world = world;
        net.days = days;
        net.save = save;
        const int rc = runNetworkGame(net);
        destroyWorldTables();
        destroyCommandQueueTables();
        return rc;
    }
    if (world) {
        // Read and started as the program reads a saved game.
        if (!loadGameFile(world, nullptr)) {
            std::fprintf(stderr, "kdx-sim: %s: %s\n", world, g_worldFileError.c_str());
            destroyCommandQueueTables();
            return 1;
        }
    } else {
        createNewWorld(side, side);
        GameDate start = g_gameState.startDate;
        if (start.month == 0) start = GameDate{1830, 1, 1, 0, 0};
        setGameDate(start, 0);
        startLoadedGame(); // as the program starts a game it has read
    }

    const uint64_t total = uint64_t(days) * kMinutesPerDay;
    const auto began = std::chrono::steady_clock::now();
    for (uint64_t done = 0; done < total; done += step)
        advanceGameClock(static_cast<uint32_t>(total - done < step ? total - done : step));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    const GameDate d = g_gameState.date;
    std::printf("date %u-%02u-%02u %02u:%02u minute %u\n", d.year, d.month, d.day, d.hour, d.minute,
                g_gameState.minuteCounter);
    std::printf("hash %016" PRIx64 "\n", computeWorldHash());
    // What the world earned: each company's lifetime revenue lines, cash, share price and trains, and
    // each train's lifetime counters.
    for (uint16_t id = g_companyTable->firstId(); id; id = g_companyTable->nextId(id)) {
        const Company* c = getCompany(id);
        std::printf("company %u revenue %.0f %.0f cash %.0f price %.2f from %.2f trains %u\n", id,
                    Company::lifetimeLine(c, kPassengerRevenueLine),
                    Company::lifetimeLine(c, kFreightRevenueLine), Company::balanceItem(c, kCashItem),
                    double(Company::storedSharePrice(c)), double(c->foundingSharePrice),
                    uint32_t{c->trainCount});
    }
    for (uint16_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id)) {
        const Train* t = getTrain(id);
        std::printf("train %u lifetime %d %d %d %d\n", id, int32_t(t->lifetimeStatistics[0]),
                    int32_t(t->lifetimeStatistics[1]), int32_t(t->lifetimeStatistics[2]),
                    int32_t(t->lifetimeStatistics[3]));
    }
    int rc = 0;
    if (save && !saveSimWorld(save)) {
        std::fprintf(stderr, "kdx-sim: cannot write %s\n", save);
        rc = 1;
    }
    std::fprintf(stderr, "%u days in %.3f s (%.0f days/s)\n", days, seconds,
                 seconds > 0 ? days / seconds : 0.0);
    destroyWorldTables();
    destroyCommandQueueTables();
    return rc;
}
