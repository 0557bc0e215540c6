// Layout name and control id of the credits screen: the catalog writes them, the screen names them.
#pragma once
#include <cstdint>

constexpr const char* kCreditsLayout = "credits.win";
// The picture the pages scroll through; the loop ends with its id.
constexpr uint16_t kCreditsPage = 4501;
