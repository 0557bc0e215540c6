// Settings set by the test.
#include "platform/headless/headless_backend.h"
#include "platform/settings_driver.h"
#include "platform/settings_store.h"

#include <map>

namespace plat {

namespace {
std::map<std::string, std::string> g_headless;

// Scans instead of using find, because sameSettingKey decides which keys are equal, not the map's
// exact comparison.
std::optional<std::string> read(const std::string& key) {
    for (auto& [k, v] : g_headless)
        if (sameSettingKey(k, key)) return v;
    return std::nullopt;
}
} // namespace

void setHeadlessSetting(const std::string& key, const std::string& value) {
    // Keys spelled differently become separate entries; read then returns the first match in map
    // order.
    g_headless[key] = value;
}
void resetSettingsStore() {
    g_headless.clear();
}

const SettingsDriver headless::kSettingsDriver{read};

} // namespace plat
