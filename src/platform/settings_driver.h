// The settings store's backend call (platform/drivers.h).
#pragma once
#include <optional>
#include <string>

namespace plat {

struct SettingsDriver {
    std::optional<std::string> (*read)(const std::string& key);
};

// Keys compare as the registry compares them: ignoring case.
bool sameSettingKey(const std::string& a, const std::string& b);
// The value of the first line "key=value" of a settings file whose key is this one.
std::optional<std::string> readSettingsFileLine(const std::string& file, const std::string& key);

} // namespace plat
