/*
 * Looks settings up by handing the key to the installed backend, and supplies the key comparison
 * and "key=value" file search that a backend can build on.
 */
#include "platform/settings_store.h"

#include "platform/drivers.h"
#include "platform/settings_driver.h"

#include <cctype>
#include <fstream>

namespace plat {

bool sameSettingKey(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

std::optional<std::string> readSettingsFileLine(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t eq = line.find('=');
        // Only the first '=' splits the line, so a value may contain '=' itself. Spaces are kept:
        // "Path =x" does not match "path".
        if (eq != std::string::npos && sameSettingKey(line.substr(0, eq), key)) return line.substr(eq + 1);
    }
    return std::nullopt;
}

std::optional<std::string> readSetting(const std::string& key) {
    return drivers().settings->read(key);
}

} // namespace plat
