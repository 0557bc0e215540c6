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

} // namespace plat
