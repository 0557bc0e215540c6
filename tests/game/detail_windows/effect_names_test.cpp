/*
 * Checks how an effect number becomes a title and how an effect with its value becomes a short
 * text. The fixture loads a small text table, and both tests compare against its strings, so an
 * expected text shows which numbered entry was picked. Titles come from an effect's own line or
 * from a range, where the offset into the range picks the cargo, building or manager put into a
 * shared pattern.
 */
#include "economy/event_effects.h"
#include "economy/managers.h"
#include "editor/effect_names.h"
#include "game/world_fixture.h"
#include "world/tables/fixed_tables.h"

namespace {

class EffectNames : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Entries are lower case while the expected titles start with a capital: "%1 payments"
        // with "passengers" must give "Passengers payments", so effectName raises the first letter
        // itself.
        std::string lng =
            "69 \"%1 payments\"\n70 \"%1 production\"\n71 \"%1 available\"\n2709 \"manager %1\"\n"
            "812 \"passengers\"\n843 \"rubber\"\n717 \"mine\"\n3050 \"farm\"\n721 \"mill\"\n"
            "2638 \"dock\"\n3250 \"troops\"\n3261 \"empty\"\n3046 \"tower\"\n3049 \"depot\"\n";
        // Managers 0 and 39 are the two ends of the 40 manager effects, 193 to 232.
        lng += std::to_string(kManagers[0].nameText) + " \"first\"\n";
        lng += std::to_string(kManagers[39].nameText) + " \"last\"\n";
        // Effects 0 and 349 are the first and last valid numbers; 94 and 189 directly follow the
        // ranges ending at 93 and 188, so a range one too long shows.
        for (int e : {0, 94, 189, 349})
            lng += std::to_string(kEffectTypes[size_t(e)].text) + " \"line " + std::to_string(e) + "\"\n";
        // Value forms: each names its form, so a row taken from the wrong family shows.
        for (int n : {73, 74, 2710, 2385, 2380, 2381, 2382, 2383, 2384, 3350})
            lng += std::to_string(n) + " \"t" + std::to_string(n) + "\"\n";
        for (int n : {75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 87, 88, 89, 90, 91, 92, 2386, 2387, 2388, 2389})
            lng += std::to_string(n) + " \"t" + std::to_string(n) + " %1\"\n";
        lng += "2341 \"level\"\n";
        lng += std::to_string(kChairmanProfiles[3].nameText) + " \"chairman three\"\n";
        useTexts(lng);
    }
};

TEST_F(EffectNames, RangesNameTheirListsAndOtherEffectsTheirOwnLine) {
    const struct {
        int32_t effect;
        const char* name;
    } cases[] = {
        {62, "Passengers payments"},
        {93, "Rubber payments"},
        {95, "Passengers production"},
        {126, "Rubber production"},
        {127, "Mine available"},
        {130, "Farm available"},
        {131, "Mill available"},
        {188, "Dock available"},
        {193, "Manager first"},
        {232, "Manager last"},
        {273, "Troops payments"},
        {296, "Empty production"},
        {305, "Tower available"},
        {308, "Depot available"},
        {0, "Line 0"},
        {94, "Line 94"},
        {189, "Line 189"},
        {349, "Line 349"},
        {-1, ""},
        {350, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(effectName(c.effect)), c.name) << c.effect;
}

TEST_F(EffectNames, ValuesTakeTheFirstRowOfTheirFamily) {
    const struct {
        int32_t effect, value;
        // A value can also scale or lose its sign: effect 298 turns -60 into -600, and effect 8
        // shows -5 as "5%" because the chosen text carries the direction.
        const char* shown; // "kept" when the buffer stays as it was
    } cases[] = {
        {127, -1, "t73"},
        {308, 1, "t74"},
        {150, 0, "kept"},
        {190, 2, "t2710"},
        {232, 0, "kept"},
        {235, 4, "level 4"},
        {235, 0, "kept"},
        {3, 1, "t2385"},
        {7, 3, "t75 3"},
        {7, -2, "t76 -2"},
        {8, -5, "t78 5%"},
        {304, 12, "t77 12%"},
        {31, 0, "t80 0"},
        {32, 4, "t81 4"},
        {33, -3, "t2389 3%"},
        {41, 7, "t87 7%"},
        {39, -1, "t90 1%"},
        {42, 2, "t83 2%"},
        {50, -1, "t2382"},
        {54, 0, "t2383"},
        {55, 1, "t2384"},
        {59, 0, "kept"},
        {192, 3, "chairman three"},
        {192, 0, " "},
        {233, 5, "t75 5"},
        {233, -100, "t2386 t3350"},
        {233, -3, " "},
        {236, -1, "t2380"},
        {240, 0, "t2381"},
        {241, 12, "t2386 12"},
        {268, -100, "t2386 t3350"},
        {245, 7, "t2387 7"},
        {297, 11, "t2387 20"},
        {298, -100, "t2386 t3350"},
        {298, -60, "t2386 -600"},
        {0, 10, "t91 10%"},
        {120, -4, "t92 4%"},
        {349, 1, "t91 1%"},
    };
    for (const auto& c : cases) {
        // The preset text tells an untouched buffer from one set to a single space, as effect 192
        // with value 0 does.
        std::string out = "kept";
        EXPECT_EQ(formatEffectValue(out, c.effect, c.value), c.shown) << c.effect << " " << c.value;
    }
    // Money effects: the slider's amount, a leading "+" only when positive.
    std::string up, down, zero;
    // The value is a slider position, not the amount: 11 must give an amount containing "20". Only
    // fragments are compared, leaving the currency format open.
    formatEffectValue(up, 5, 11);
    formatEffectValue(down, 6, -3);
    formatEffectValue(zero, 5, 0);
    EXPECT_EQ(up.substr(0, 1), "+");
    EXPECT_NE(up.find("20"), std::string::npos) << up;
    EXPECT_NE(down.find("3"), std::string::npos) << down;
    EXPECT_NE(down.substr(0, 1), "+");
    EXPECT_NE(zero.substr(0, 1), "+");
}

} // namespace
