// The companies' logos and the managers' portraits.
#pragma once
#include <cstdint>

namespace kit {

constexpr int kCompanyLogoCount = 41;
// The kit colour of a logo's badge (0..40), and the ink of the device drawn on it.
uint8_t logoColour(int logo);
uint8_t emblemInk(int logo);

} // namespace kit
