// The options file: any bytes under its name, loaded, sanitised and written back.
#include "engine/options.h"
#include "engine/settings.h"
#include "engine/ui_settings.h"
#include "platform/files.h"
#include "platform/platform.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
uint32_t noWorkload() {
    return 1;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        plat::init(plat::Backend::Headless);
        char tmpl[] = "/tmp/kdx-fuzz-options-XXXXXX";
        plat::setFileRoot(::mkdtemp(tmpl));
        return true;
    }();
    (void)ready;
    plat::writeFile(kOptionsFileName, data, size);
    resetOptionsState();
    g_cpuPassTimer = noWorkload;
    loadOptionsFileWithDefaults();
    // Every text field must end inside its record.
    if (std::strlen(g_options->playerName) >= sizeof g_options->playerName) std::abort();
    if (g_engineSettings->displayMode > 3) std::abort();
    saveOptionsFile();
    return 0;
}
