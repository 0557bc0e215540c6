#include "platform/settings_store.h"

#include "platform/drivers.h"
#include "platform/settings_driver.h"

#include <cctype>

namespace plat {

bool sameSettingKey(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

std::optional<std::string> readSetting(const std::string& key) {
    return drivers().settings->read(key);
}

} // namespace plat
