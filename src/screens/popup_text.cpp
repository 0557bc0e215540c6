#include "screens/popup_text.h"

#include "engine/format.h"

#include <cctype>

namespace popup_text {
std::string capitalised(std::string s) {
    if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}
std::string whole(double v) {
    std::string s;
    return formatNumber(s, 0, v, 40, false);
}
std::string label(std::string s) {
    if (!s.empty() && s.back() == ':') s.pop_back();
    return s;
}
std::string pair(const std::string& name, const std::string& value) {
    return "{[HJL]" + label(name) + ":}{[HJR]" + value + "}\n";
}
} // namespace popup_text
