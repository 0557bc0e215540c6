/*
 * Turns effect numbers and their values into display text. A name comes from a pattern around a
 * listed text, from a manager's name or from the effect's own text, tried in that order. A value
 * is worded by the range its effect number falls in, often by its sign too, with small helpers
 * that put the amount into a language text. Neither path changes the event or effect data.
 */
#include "editor/effect_names.h"

#include "economy/event_effects.h"
#include "economy/managers.h"
#include "engine/format.h"
#include "engine/language.h"
#include "world/tables/fixed_tables.h"

#include <cctype>

namespace {

// One run of effect numbers whose name is a pattern text around the n-th text of a list.
struct NamePattern {
    int32_t first, last;
    int pattern;
    int firstText; // 0: the list below
};
// Effects 127 to 188 name the cargos, whose texts are not one run.
int cargoNameText(int32_t n) {
    // Four pieces: n 0 to 2 give 717 to 719, 3 gives 3050, 4 to 58 give 721 to 775, and 59 to 61
    // give 2636 to 2638. Effect 186, for example, is n 59.
    if (n < 3) return 717 + n;
    if (n == 3) return 3050;
    if (n < 59) return 721 + (n - 4);
    return 2636 + (n - 59);
}
// Two runs may share a list under different patterns: 62 to 93 and 95 to 126 both walk the 32
// texts from 812. The runs do not overlap, so the first match is the right one.
constexpr NamePattern kNamePatterns[] = {
    {62, 93, 69, 812},    {95, 126, 70, 812},   {127, 188, 71, 0},
    {273, 284, 69, 3250}, {285, 296, 70, 3250}, {305, 308, 71, 3046},
};
constexpr int32_t kFirstManagerEffect = 193, kLastManagerEffect = 232;
constexpr int kConditionResult = 3350;

std::string number(int32_t v) {
    std::string s;
    return formatNumber(s, 1, double(v), 30, true);
}
std::string percent(int32_t v) {
    return std::to_string(v) + "%";
}
std::string withText(int text, const std::string& value) {
    return formatMessage(getText(text), value.c_str());
}
// The signed forms: below 1 the "less" text with the value turned round, else the "more" text.
std::string signedForm(int32_t v, int more, int less, bool asPercent) {
    // The wording carries the sign, so -15 is shown as 15 in the "less" text.
    const int32_t shown = v < 1 ? -v : v;
    return withText(v < 1 ? less : more, asPercent ? percent(shown) : number(shown));
}
// A value set or added: the amount, or for -100 the word for the condition's result, which the
// effect then takes.
std::string amountForm(int text, int32_t v, int32_t amount) {
    // The test is on the stored value, while the amount shown may have been converted to money
    // first.
    return v == -100 ? withText(text, getText(kConditionResult)) : withText(text, number(amount));
}
bool in(int32_t e, int32_t lo, int32_t hi) {
    return e >= lo && e <= hi;
}

} // namespace

const char* effectName(int32_t e) {
    static std::string name;
    name.clear();
    // This also guards the index into kEffectTypes below.
    if (e < 0 || e >= kEffectCount) return name.c_str();
    for (const NamePattern& p : kNamePatterns) {
        if (!in(e, p.first, p.last)) continue;
        const int item = p.firstText ? p.firstText + (e - p.first) : cargoNameText(e - p.first);
        name = formatMessage(getText(p.pattern), getText(item));
        break;
    }
    if (name.empty() && in(e, kFirstManagerEffect, kLastManagerEffect))
        name = formatMessage(getText(2709), getText(kManagers[e - kFirstManagerEffect].nameText));
    if (name.empty()) name = getText(kEffectTypes[size_t(e)].text);
    // The cast is needed because toupper is undefined for negative values, which a plain char
    // above 127 may be.
    if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name.c_str();
}

std::string& formatEffectValue(std::string& out, int32_t e, int32_t v) {
    if (in(e, 127, 188) || in(e, 305, 308)) {
        if (v == -1) out = getText(73);
        if (v == 1) out = getText(74);
    } else if (in(e, 189, 191) || in(e, 193, 232) || in(e, 299, 303)) {
        if (v != 0) out = getText(2710);
    } else if (e == 235) {
        if (v >= 1) out = std::string(getText(2341)) + " " + number(v);
    } else if (in(e, 1, 4)) {
        if (v != 0) out = getText(2385);
    } else if (e == 5 || e == 6) {
        std::string money;
        const int32_t amount = sliderToMoney(v);
        formatMoney(money, 2, double(amount), 40);
        // Only a gain gets a sign added here; other amounts stand as formatMoney wrote them.
        out = amount > 0 ? "+" + money : money;
    } else if (e == 7) {
        out = withText(v > 0 ? 75 : 76, number(v));
    } else if (in(e, 8, 29) || e == 304) {
        out = signedForm(v, 77, 78, true);
    } else if (e == 31) {
        out = signedForm(v, 79, 80, false);
    } else if (e == 32) {
        out = signedForm(v, 81, 82, false);
    } else if (e == 33) {
        out = signedForm(v, 2388, 2389, true);
    } else if (in(e, 35, 38) || e == 41 || in(e, 46, 49)) {
        out = signedForm(v, 87, 88, true);
    } else if (e == 39) {
        out = signedForm(v, 89, 90, true);
    } else if (in(e, 42, 45)) {
        out = signedForm(v, 83, 84, true);
    } else if (in(e, 50, 54)) {
        // Here 0 goes with the second wording, unlike signedForm, where it takes the "less" text.
        out = getText(v < 0 ? 2382 : 2383);
    } else if (in(e, 55, 59)) {
        if (v >= 1) out = getText(2384);
    } else if (e == 192) {
        // Row 0 and numbers past the table show a blank; the test also guards the index.
        out = v >= 1 && v < kChairmanProfileRows ? getText(kChairmanProfiles[v].nameText) : " ";
    } else if (e == 233) {
        out = v > 0 ? withText(75, number(v)) : v == -100 ? withText(2386, getText(kConditionResult)) : " ";
    } else if (in(e, 236, 240)) {
        out = getText(v < 0 ? 2380 : 2381);
    } else if (in(e, 241, 244) || in(e, 249, 252) || in(e, 257, 260) || in(e, 265, 268)) {
        out = amountForm(2386, v, v);
    } else if (in(e, 245, 248) || in(e, 253, 256) || in(e, 261, 264) || in(e, 269, 272)) {
        out = amountForm(2387, v, v);
    } else if (e == 297) {
        // Shown in thousands, with the remainder dropped: 250,900 reads as 250.
        out = amountForm(2387, v, sliderToMoney(v) / 1000);
    } else if (e == 298) {
        out = amountForm(2386, v, sliderToMoney(v) / 1000);
    } else {
        // Effects without a branch of their own, such as 30 and 34, read as signed percentages.
        out = signedForm(v, 91, 92, true);
    }
    return out;
}
