// The effect-type table: one row per effect number.
//
// Given: which effects have a rule of their own (special: 0-7, 55-59, 233, 236-272, 297-303,
// 309-349), the editor's ranges of the telling rows (-99..100 for most, -127..127 for 5 and 6,
// -1..1 for 1-4, -100..100 from 296 on) and the line texts 2112-2115 of effects 1-4.
// Authored: the display position is the effect number; every effect with a meaning is shown in the
// editor (not 0, nor 309-349, whose meaning no rule gives); the four switches are 1; the format flag
// is 1 for the 220 effects 8-227; the scopes an effect's rule needs (company for money into the books,
// rights, removal, company variables and track allowance; player for personal cash, retirement, the
// local seat, profiles and player variables; territory for rights, clearing, flooding, switches and
// territory variables); -100..100 for the effects where -100 stands for the condition's result (233,
// 241-272) and -1..1 for the switches 50-54 and 236-240; the line text of every other effect is
// 1624 + number below 50 and 1627 + number from 50 on (1674-1676 are the set-up screen's); the name
// suffix on the cash effects 5 and 6 and the company, player and territory variables 249-272.
#include "economy/event_effects.h"

namespace {

constexpr bool in(int e, int lo, int hi) {
    return e >= lo && e <= hi;
}

constexpr EffectType row(int e) {
    EffectType t{};
    t.position = uint16_t(e);
    t.shown = uint8_t(e != 0 && !in(e, 309, 349));
    t.needsCompany = uint8_t(e == 5 || in(e, 50, 54) || e == 189 || in(e, 249, 256) || e == 297 || e == 298);
    t.needsPlayer = uint8_t(e == 6 || in(e, 190, 192) || in(e, 257, 264));
    t.needsTerritory =
        uint8_t(in(e, 50, 59) || e == 233 || in(e, 236, 240) || in(e, 265, 272) || in(e, 299, 303));
    for (uint8_t& s : t.switches)
        s = 1;
    t.formatFlag = uint8_t(in(e, 8, 227));
    t.special = uint8_t(in(e, 0, 7) || in(e, 55, 59) || e == 233 || in(e, 236, 272) || in(e, 297, 303) ||
                        in(e, 309, 349));
    t.lowest = -99;
    t.highest = 100;
    if (e == 5 || e == 6) t.lowest = -127, t.highest = 127;
    if (in(e, 1, 4) || in(e, 50, 54) || in(e, 236, 240)) t.lowest = -1, t.highest = 1;
    if (e == 233 || in(e, 241, 272) || e >= 296) t.lowest = -100, t.highest = 100;
    t.text = uint16_t(in(e, 1, 4) ? 2111 + e : e < 50 ? 1624 + e : 1627 + e);
    t.nameSuffix = uint8_t(e == 5 || e == 6 || in(e, 249, 272));
    return t;
}

constexpr std::array<EffectType, kEffectCount> buildTable() {
    std::array<EffectType, kEffectCount> table{};
    for (int e = 0; e < kEffectCount; ++e)
        table[size_t(e)] = row(e);
    return table;
}

} // namespace

constinit const std::array<EffectType, kEffectCount> kEffectTypes = buildTable();
