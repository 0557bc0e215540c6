#include "platform/settings_store.h"

#include "platform/platform.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>

namespace plat {

namespace {
std::map<std::string, std::string> g_headless;

std::string envName(const std::string& key) {
    std::string n = "KDX_SETTING_";
    for (unsigned char c : key) n += std::isalnum(c) ? char(std::toupper(c)) : '_';
    return n;
}

bool sameKey(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}
} // namespace

std::optional<std::string> readSetting(const std::string& key) {
    if (isHeadless()) {
        for (auto& [k, v] : g_headless)
            if (sameKey(k, key)) return v;
        return std::nullopt;
    }
    if (const char* v = std::getenv(envName(key).c_str())) return std::string(v);
    const char* file = std::getenv("KDX_SETTINGS_FILE");
    std::ifstream in(file ? file : "kdx-settings.ini");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t eq = line.find('=');
        if (eq != std::string::npos && sameKey(line.substr(0, eq), key)) return line.substr(eq + 1);
    }
    return std::nullopt;
}

void setHeadlessSetting(const std::string& key, const std::string& value) { g_headless[key] = value; }
void resetSettingsStore() { g_headless.clear(); }

} // namespace plat
