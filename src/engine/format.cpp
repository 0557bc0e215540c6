#include "engine/format.h"

std::string formatMessage(std::string_view pattern, const char* a1, const char* a2, const char* a3, const char* a4,
                          const char* a5, const char* a6, const char* a7, const char* a8) {
    const char* args[8] = {a1, a2, a3, a4, a5, a6, a7, a8};
    std::string out;
    int replaced = 0;
    auto insert = [&](int n) {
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
            out += c;
            out += d;
            ++i;
        }
    }
    return out;
}
