// The companies' logos and the managers' portraits.
#pragma once
#include <cstdint>

namespace kit {

constexpr int kCompanyLogoCount = 41;
// The kit colour of a logo's disc (0..40), and the lettering drawn on it.
uint8_t logoColour(int logo);
uint8_t letteringOn(int logo);

} // namespace kit
