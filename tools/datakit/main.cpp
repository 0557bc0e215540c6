// kdx-datakit [folder]: writes the kit's game data into the folder (default: the current one).
// kdx-datakit --sheet folder: writes a contact sheet of every picture set into the folder instead.
#include "datakit/kit.h"
#include "engine/pack_archive.h"
#include "platform/platform.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    const bool sheets = argc >= 2 && std::string(argv[1]) == "--sheet";
    // A word starting with '-' is a mistyped option (--help, say), never a folder to fill.
    const char* named = sheets ? (argc == 3 ? argv[2] : nullptr) : argc == 2 ? argv[1] : ".";
    if ((sheets ? argc != 3 : argc > 2) || !named || named[0] == '-') {
        std::fprintf(stderr, "usage: kdx-datakit [folder]\n       kdx-datakit --sheet folder\n");
        return 2;
    }
    plat::init(plat::Backend::Headless);
    // The packs are only readable if the writer hashes names exactly as the game does.
    if (packNameHashA("A") != 3429651836u) {
        std::fprintf(stderr, "kdx-datakit: name hash A gives the wrong value for \"A\"\n");
        return 1;
    }
    const std::string folder = named;
    // Make the folder (and its parents) before the generators' seconds of work, so a folder that can't
    // be made is refused at once.
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made || !std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "kdx-datakit: cannot make the folder %s%s%s\n", folder.c_str(), made ? ": " : "",
                     made ? made.message().c_str() : "");
        return 1;
    }
    std::string error;
    if (!(sheets ? kit::writeSheets(kit::generateAll(), folder, &error)
                 : kit::writeDataFolder(kit::generateAll(), folder, &error))) {
        std::fprintf(stderr, "kdx-datakit: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
