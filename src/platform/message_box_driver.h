// The message box's backend call (platform/drivers.h).
#pragma once
#include <cstdint>
#include <string>

namespace plat {

struct MessageBoxDriver {
    // Shows the box and answers IDOK, IDYES or IDNO.
    int (*show)(const std::string& text, const std::string& caption, uint32_t style);
    void (*showModeless)(const std::string& text);
    void (*hideModeless)();
};

} // namespace plat
