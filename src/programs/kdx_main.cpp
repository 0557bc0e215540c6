// The program's entry: the platform's real backend, the busy cursor, the clock's base and the
// standard generator's seed, then the game, which ends the process itself.
#include "app/game_main.h"
#include "engine/timing.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/process.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    plat::init(plat::Backend::Sdl);
    plat::showSystemCursor(plat::SystemCursor::AppStarting);
    resetTickBase();
    getTickMs();
    std::srand(plat::tickCount());
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    startGame(commandLine.c_str());
}
