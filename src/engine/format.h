// Text formatters: numbers, money, dates and numbered placeholders, in the current language style.
// They build std::string results, so no text is ever cut short or written past a buffer; a style
// they do not know leaves the destination as it was.
#pragma once
#include "engine/game_date.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Fills %s (next argument in order), %1..%7 and every other number (argument 8) from the arguments.
std::string formatMessage(std::string_view pattern, const char* a1 = nullptr, const char* a2 = nullptr,
                          const char* a3 = nullptr, const char* a4 = nullptr, const char* a5 = nullptr,
                          const char* a6 = nullptr, const char* a7 = nullptr, const char* a8 = nullptr);

// Styles: 1 grouped integer, 2 two decimals, 3 one decimal, 4-6 percent (plain, one, two decimals),
// 7 plain rounded, 8 thousands (K, German T), 9 millions (M). Grouped texts longer than maxLength fall
// back to thousands, then millions. With swap set, languages other than English exchange "," and ".".
std::string& formatNumber(std::string& dest, int style, double value, int maxLength, bool swap);

// "$" amounts: 1 thousands, 2 grouped whole amount, 3 two decimals, 4 millions; "-" before "$".
std::string& formatMoney(std::string& dest, int style, double value, int maxLength);

// 1 month and year, 2 full date, with the language's month names.
std::string& formatDate(std::string& dest, const GameDate& date, int style);

// The calendar year mapped onto one day: 3 day and month of (date year - base year + a + b - 1),
// 4 the clock time ("12:00 am" in English, 24 hours elsewhere).
std::string& formatTimeOfDay(std::string& dest, int32_t baseYear, int32_t a, const GameDate& date, int style,
                             int32_t b);

// Copies at most n characters, zero-fills the rest of the n and terminates at dest[n] (n + 1 bytes).
char* copyStringN(char* dest, const char* source, size_t n);

uint16_t identity(uint16_t word);
