// Read-only settings (the registry stand-in). Keys are Windows registry paths, for example
// "HKEY_LOCAL_MACHINE\Software\Vantry Software\Corvana\1.0\AppPath".
#pragma once
#include <optional>
#include <string>

namespace plat {

// Real backend: an environment variable KDX_SETTING_<key with every non-alphanumeric as '_',
// upper case> wins; else the line "key=value" of the file named by KDX_SETTINGS_FILE (default
// "kdx-settings.ini" in the current folder). Headless: only values set by the test.
std::optional<std::string> readSetting(const std::string& key);

void setHeadlessSetting(const std::string& key, const std::string& value);
void resetSettingsStore();

} // namespace plat
