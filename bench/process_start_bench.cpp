// kdx-sim's process start: the program run on an empty 8 x 8 world for no days, from spawn to exit,
// against the same spawn of /bin/true ("ratio"): what the start costs beyond the system's own, the
// dynamic loader's share of it included. "ms/start" is the program's whole run.
#include "bench_timing.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

bool runQuietly(const char* path, char* const* argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, path, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_SimProcessStart(benchmark::State& state) {
    char sim[] = KDX_SIM_PATH, size[] = "--size", side[] = "8", daysFlag[] = "--days", days[] = "0";
    char truePath[] = "/bin/true";
    char* const simArgs[] = {sim, size, side, daysFlag, days, nullptr};
    char* const trueArgs[] = {truePath, nullptr};
    bool ok = true;
    const double seconds = timeAgainstBaseline(
        state, [&] { ok = runQuietly(sim, simArgs) && ok; }, [&] { runQuietly(truePath, trueArgs); });
    if (!ok) state.SkipWithError("kdx-sim did not run");
    state.counters["ms/start"] = seconds * 1e3 / double(state.iterations());
}
BENCHMARK(BM_SimProcessStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
