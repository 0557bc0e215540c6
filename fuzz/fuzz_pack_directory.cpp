// Pack files from the data folder: the directory, counts, offsets and sizes, then reading items.
#include "engine/pack_archive.h"
#include "engine/startup.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/process.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string root = [] {
        plat::init(plat::Backend::Headless);
        char tmpl[] = "/tmp/kdx-fuzz-pack-XXXXXX";
        std::string dir = ::mkdtemp(tmpl);
        plat::setFileRoot(dir);
        return dir;
    }();
    // The last byte picks the pack kind, so both PK2 and PAK directories are reached.
    bool pak = size > 0 && (data[size - 1] & 1);
    const char* name = pak ? "fuzz.pak" : "fuzz.pk2";
    plat::writeFile(name, data, size);
    resetEngineCoreState();
    resetPackArchives();
    try {
        openPackFile(name);
        for (uint32_t hash : {0u, 1u, 0xFFFFFFFFu, packNameHashA("a")}) {
            if (!packHashExists(hash)) continue;
            uint32_t n = packItemSize(hash);
            seekPackItem(hash);
            std::string buf(n < 4096 ? n : 4096, '\0');
            readPackBytes(buf.data(), uint32_t(buf.size()));
            seekPackItem(hash);
            readPackBlock();
        }
    } catch (const plat::ProcessExit&) {
    }
    resetPackArchives();
    return 0;
}
