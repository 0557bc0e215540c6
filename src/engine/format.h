// Text formatters: numbers, money, dates and numbered placeholders, in the current language style.
#pragma once
#include <string>
#include <string_view>

// Fills %s (next argument in order), %1..%7 and every other number (argument 8) from the arguments.
std::string formatMessage(std::string_view pattern, const char* a1 = nullptr, const char* a2 = nullptr,
                          const char* a3 = nullptr, const char* a4 = nullptr, const char* a5 = nullptr,
                          const char* a6 = nullptr, const char* a7 = nullptr, const char* a8 = nullptr);
