// The game program. Until the game's own start-up exists, it starts and stops the engine so that
// `make play` shows what the build can do, and says so.
#include "engine/log.h"
#include "engine/startup.h"
#include "platform/platform.h"

#include <cstdio>

int main() {
    plat::init(plat::Backend::Sdl);
    g_logLevel = 0;
    engineStartup();
    std::puts("KDX: the engine starts and stops; the game itself cannot be played in this build yet.");
    engineShutdown();
    return 0;
}
