/*
 * Builds the texts shown to the player: filled-in message patterns, numbers, money, dates and
 * times of day. formatMoney goes through formatNumber, which has numberText pick the layout for a
 * style and afterwards exchanges the separators for other languages, so the helpers in between
 * write English separators throughout. A number too long for its limit falls back from full digits
 * to thousands and then to millions. g_languageStyle steers separators, suffixes and word order. A
 * style that a formatter does not know leaves dest as it was.
 */
#include "engine/format.h"

#include "engine/language.h"
#include "engine/settings.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

std::string formatMessage(std::string_view pattern, const char* a1, const char* a2, const char* a3,
                          const char* a4, const char* a5, const char* a6, const char* a7, const char* a8) {
    const char* args[8] = {a1, a2, a3, a4, a5, a6, a7, a8};
    std::string out;
    int replaced = 0;
    auto insert = [&](int n) {
        // Numbers 1 to 7 pick their own argument, while 0 and everything from 8 up pick the
        // eighth. A null argument inserts nothing but still counts as replaced.
        const char* a = args[(n >= 1 && n <= 7) ? n - 1 : 7];
        if (a) out += a;
        ++replaced;
    };
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c != '%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        char d = pattern[i + 1];
        if (d == 's' || d == 'S') {
            // The position follows the count of all insertions so far, numbered ones included: in
            // "%2 %s" the second mark takes argument 2 again.
            insert(replaced + 1);
            ++i;
        } else if (d >= '0' && d <= '9') {
            int n = d - '0';
            ++i;
            if (i + 1 < pattern.size() && pattern[i + 1] >= '0' && pattern[i + 1] <= '9') {
                n = n * 10 + (pattern[i + 1] - '0');
                // Under 10 ("%05") the number still counts, but its second digit stays as text.
                if (n >= 10) ++i;
            }
            insert(n);
        } else {
            // Any other pair is copied whole, so "%%" stays two percent signs.
            out += c;
            out += d;
            ++i;
        }
    }
    return out;
}

namespace {

[[gnu::format(printf, 1, 2)]] std::string print(const char* format, ...) {
    va_list args, again;
    va_start(args, format);
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out(n > 0 ? n : 0, '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, again);
    va_end(again);
    return out;
}

bool tooLong(const std::string& text, int maxLength) {
    return static_cast<int64_t>(text.size()) > maxLength;
}

// grouped and thousands call each other, but the inner calls allow 999 characters, which ends the
// chain. 1234567 with a limit of 6 becomes "1,234K", and with a limit of 5 it becomes "1M".
std::string grouped(double value, int maxLength);

std::string millions(double value) {
    return grouped(value * 0.000001, 999) + "M";
}

std::string thousands(double value, int maxLength) {
    std::string text = grouped(value * 0.001, 999) + (g_languageStyle == 1 ? "T" : "K");
    return tooLong(text, maxLength) ? millions(value) : text;
}

std::string grouped(double value, int maxLength) {
    double a = std::fabs(value);
    std::string text;
    if (a < 1e9) {
        int32_t t = static_cast<int32_t>(value);
        // The lower groups are taken from the magnitude, so the sign appears once: -1234 gives -1
        // and 234.
        int32_t u = std::abs(t);
        if (a < 1000)
            text = print("%d", t);
        else if (a < 1e6)
            text = print("%d,%03d", t / 1000, u % 1000);
        else
            text = print("%d,%03d,%03d", t / 1000000, u % 1000000 / 1000, u % 1000);
    } else if (a < 1e12) {
        // Such values may not fit an int32_t, so the last three digits are given up: 1234567890
        // reads "1,234,567,000".
        text = grouped(value * 0.001, 999) + ",000";
    } else {
        text = "Error"; // also NaN
    }
    return tooLong(text, maxLength) ? thousands(value, maxLength) : text;
}

// Decimals are cut, not rounded into the whole part (0.999 reads 0.99). The sign goes in front of
// the magnitude, so -0.5 reads -0.50 and not 0.49.
std::string decimals(double value, int places) {
    double a = std::fabs(value);
    double scale = places == 2 ? 100 : 10;
    double whole = std::trunc(a);
    // Rounds to the nearest last place, then caps it so that nothing carries over: 2.346 gives
    // 0.351 * 100 and reads 2.35.
    int32_t f = static_cast<int32_t>(std::trunc((a - whole + 0.5 / scale) * scale));
    if (f > scale - 1) f = static_cast<int32_t>(scale - 1);
    std::string text = grouped(a, 10) + print(places == 2 ? ".%02d" : ".%01d", f);
    return (value < 0 && (whole >= 1 || f > 0)) ? "-" + text : text;
}

// Halves round away from zero, as the game's number texts always have ("%.f").
std::string plain(double value) {
    return print("%.0f", std::round(value));
}

std::optional<std::string> numberText(int style, double value, int maxLength) {
    // The small factor lifts products that fall just short of a whole number. 0.29 * 100 is
    // slightly under 29 in a double and would be cut to 28.
    double percent = value * 1.00001 * 100;
    switch (style) {
    case 1:
        return grouped(value, maxLength);
    case 2:
        return decimals(value, 2);
    case 3:
        return decimals(value, 1);
    case 4:
        return grouped(percent, 10) + "%";
    case 5:
        return decimals(percent, 1) + "%";
    case 6:
        return decimals(percent, 2) + "%";
    case 7:
        return plain(value);
    case 8:
        return thousands(value, maxLength);
    case 9:
        return millions(value);
    default:
        return std::nullopt;
    }
}

} // namespace

std::string& formatNumber(std::string& dest, int style, double value, int maxLength, bool swap) {
    std::optional<std::string> text = numberText(style, value, maxLength);
    if (!text) return dest;
    // Texts that fell back to thousands or millions are swapped as well, so German never mixes styles.
    if (swap && g_languageStyle != 0) {
        // One pass over the characters, since two replacements in a row would turn the first kind
        // back again.
        for (char& c : *text) {
            if (c == ',')
                c = '.';
            else if (c == '.')
                c = ',';
        }
    }
    dest = std::move(*text);
    return dest;
}

std::string& formatMoney(std::string& dest, int style, double value, int maxLength) {
    if (style == 1 && g_engineSettings && g_engineSettings->networkDebugMode) style = 2;
    // The magnitude is formatted alone and the limit is reduced by the room for "$" and a minus,
    // so the sign can go in front of the currency: -1234567 with a limit of 10 in style 1 gives
    // "-$1,234K".
    int neg = value < 0 ? 1 : 0;
    double a = std::fabs(value);
    std::string part;
    switch (style) {
    case 1:
        formatNumber(part, 8, a, maxLength - neg - 1, true);
        break;
    case 2:
        formatNumber(part, 1, a, maxLength - neg - 1, true);
        break;
    case 3:
        formatNumber(part, 2, a, 10, true);
        break;
    case 4:
        formatNumber(part, 9, a, maxLength - neg - 1, true);
        break;
    default:
        return dest;
    }
    // An amount that rounds to nothing in its unit is no debt: "$0K", never "-$0K". Cents keep the
    // sign only for a whole cent owed, so -0.006 reads "$0.01".
    const bool sign = style == 3 ? std::trunc(value * 100) < 0
                                 : value < 0 && part.find_first_of("123456789") != std::string::npos;
    dest = (sign ? "-$" : "$") + part;
    return dest;
}

std::string& formatDate(std::string& dest, const GameDate& date, int style) {
    int month = date.month, day = date.day, year = date.year;
    if (style == 1) {
        // Month 0 has a text of its own; months 1 to 12 use 1426 to 1437.
        dest = print("%s %d", getText(month == 0 ? 1452 : 1425 + month), year);
    } else if (style == 2) {
        const char* name = getText(1440 + month);
        switch (g_languageStyle) {
        case 1:
            dest = print("%d. %s %d", day, name, year);
            break;
        case 2:
        case 3:
            dest = print("%d %s %d", day, name, year);
            break;
        case 4:
            dest = print("%d %s, %d", day, name, year);
            break;
        default:
            dest = print("%s %d, %d", name, day, year);
            break;
        }
    }
    return dest;
}

std::string& formatTimeOfDay(std::string& dest, int32_t baseYear, int32_t a, const GameDate& date, int style,
                             int32_t b) {
    if (style == 4) {
        // Each month is two hours of the day.
        double hoursIn = (date.day - 1) * 24.0 + date.hour;
        // 28 days are 672 hours, and 672 * 5 / 28 is 120 minutes. The 15th of month 3 at hour 0
        // gives 60 + 240 = 300, or 5:00. Later days run past their two hours, so the end of
        // December is held at 1439, which is 23:59.
        int32_t minutes = static_cast<int32_t>(std::trunc(hoursIn * 5 / 28 + (date.month - 1) * 120.0));
        minutes = minutes < 0 ? 0 : minutes > 1439 ? 1439 : minutes;
        int32_t hours = minutes / 60, mins = minutes % 60;
        if (g_languageStyle == 0) {
            int32_t h = hours % 12;
            dest = print("%d:%02d %s", h == 0 ? 12 : h, mins, getText(hours < 12 ? 2840 : 2841));
        } else {
            dest = print("%d:%02d %s", hours % 24, mins, "");
        }
    } else if (style == 3) {
        static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // A zero-based day in a year of 365 days, without leap days. Each year after baseYear
        // moves it on by one day. In the base year, a = 32 and b = 0 give 31, which the loop turns
        // into the first day of the second month.
        int64_t d = (int64_t(date.year) - baseYear + a + b - 1) % 365;
        if (d < 0) d += 365; // a day before the base year's first is the last of the year before
        int m = 0;
        while (d >= kMonthDays[m])
            d -= kMonthDays[m++];
        const char* name = getText(1426 + m);
        int day = static_cast<int>(d) + 1;
        switch (g_languageStyle) {
        case 0:
            dest = print("%s %d", name, day);
            break;
        case 1:
            dest = print("%d. %s", day, name);
            break;
        default:
            dest = print("%d %s", day, name);
            break;
        }
    }
    return dest;
}

// dest needs room for n + 1 bytes. A source shorter than n leaves the rest of dest filled with
// zeros.
char* copyStringN(char* dest, const char* source, size_t n) {
    std::strncpy(dest, source, n);
    dest[n] = '\0';
    return dest;
}

uint16_t identity(uint16_t word) {
    return word;
}
