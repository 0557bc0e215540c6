// The kit's words where one number serves several places, each read as the program composes it for
// the place a player meets it: a word that fits one use and misleads in another is the fault looked for.
#include "game/game_fixture.h"

#include "economy/event_effects.h"
#include "editor/effect_names.h"
#include "engine/format.h"
#include "engine/language.h"
#include "net/setup_protocol.h"
#include "world/tables/fixed_tables.h"

#include <cctype>
#include <string>

namespace {

class KitWords : public GameMainTest {
  protected:
    void SetUp() override {
        GameMainTest::SetUp();
        startUp();
    }
    static std::string value(int32_t effect, int32_t v) {
        std::string out;
        return formatEffectValue(out, effect, v);
    }
    static std::string lower(std::string s) {
        for (char& c : s)
            c = char(std::tolower(uint8_t(c)));
        return s;
    }
    static bool holds(const std::string& text, const std::string& words) {
        return lower(text).find(lower(words)) != std::string::npos;
    }
};

TEST_F(KitWords, EachWordFitsEveryPlaceItIsShown) {
    const std::string allowance = std::to_string(sliderToMoney(40) / 1000);
    const struct {
        const char* place;
        std::string shown;
        std::string reads;   // words the place must show
        const char* misread; // words that would tell the player something untrue there
    } places[] = {
        // The set-up screen's revenue left at its middle: not "no revenue".
        {"a revenue percentage left as it is", percentageText(5), "", "none"},
        // The event editor's set and add of a value: a variable, the track allowance (a count of track
        // cells, set in thousands of the slider's money), the condition's result at -100.
        {"setting a game variable", value(241, 12), "to 12", "buy"},
        {"adding to a territory variable", value(269, 12), "plus 12", "sell"},
        {"setting a variable to the condition's result", value(252, -100), "to the result", "price"},
        {"setting the track allowance", value(298, 40), "to " + allowance, "k"},
        {"adding to the track allowance", value(297, 40), "plus " + allowance, "sell"},
        {"flooding a territory to the condition's result", value(233, -100), "to the result", "buy"},
        {"the effect 304 sets", effectName(304), "removing buildings", "effect 304"},
        // An id: the train effect 235 deletes.
        {"the train to delete", value(235, 7), "number 7", "level"},
        // The reward rows hold the robbers wanted.
        {"a robbery", formatMessage(getText(2224), "3", "Black Bart"), "reward is offered for Black Bart",
         "Black Bart offers"},
        {"a capture", formatMessage(getText(2226), "Sam Bass"), "reward for Sam Bass",
         "Sam Bass has claimed"},
        // Words for chairmen and managers, men and women alike.
        {"the stock screen's portrait help", formatMessage(getText(234), "Eleanor Ashcombe"), "chairman",
         " his "},
        {"the scenario's managers page", getText(497), "manager", " him"},
        {"the scenario's chairmen page", getText(2307), "chairmen", " him"},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(std::string(p.place) + ": \"" + p.shown + "\"");
        EXPECT_TRUE(holds(p.shown, p.reads));
        EXPECT_FALSE(holds(p.shown + " ", p.misread));
    }
}

// A biography says what the chairman's traits make the chairman do: a high trait 0 founds a railway
// sooner (a shorter first wait, less pressure to stay an investor), a high trait 5 plans new lines
// sooner and spends more on them.
TEST_F(KitWords, ABiographySaysWhatTheTraitsDo) {
    int32_t told = 0;
    for (int row = 1; row < kChairmanProfileRows; ++row) {
        const ChairmanProfile& p = kChairmanProfiles[row];
        const std::string bio = getText(p.biographyText);
        SCOPED_TRACE(std::string(getText(p.nameText)) + ": " + bio);
        const struct {
            uint32_t trait, high, low;
            const char *highWords, *lowWords;
        } sentences[] = {
            {p.traits[0], 140, 80, "Eager to found", "Slow to found"},
            {p.traits[5], 140, 60, "furious pace", "leisurely pace"},
        };
        for (const auto& s : sentences) {
            EXPECT_EQ(holds(bio, s.highWords), s.trait > s.high) << s.trait;
            EXPECT_EQ(holds(bio, s.lowWords), s.trait < s.low) << s.trait;
            told += s.trait > s.high || s.trait < s.low;
        }
    }
    EXPECT_GT(told, 10) << "the traits the biographies tell of";
}

} // namespace
