// Settings from the environment or a small key=value file.
#include "platform/sdl/sdl_backend.h"
#include "platform/settings_driver.h"

#include <cctype>
#include <cstdlib>

namespace plat::sdl {

namespace {
// Capitals for letters, an underscore for anything but letters and digits: "cd-path" becomes
// KDX_SETTING_CD_PATH. Keys differing only in case or punctuation therefore share a variable.
std::string envName(const std::string& key) {
    std::string n = "KDX_SETTING_";
    for (unsigned char c : key)
        n += std::isalnum(c) ? char(std::toupper(c)) : '_';
    return n;
}

// The environment wins over the file, even when the variable is set but empty.
std::optional<std::string> read(const std::string& key) {
    if (const char* v = std::getenv(envName(key).c_str())) return std::string(v);
    const char* file = std::getenv("KDX_SETTINGS_FILE");
    return readSettingsFileLine(file ? file : "kdx-settings.ini", key);
}
} // namespace

const SettingsDriver kSettingsDriver{read};

} // namespace plat::sdl
