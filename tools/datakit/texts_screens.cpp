// The English texts of the main map screen: the side list's rows, the info panel's pages, the map
// cell description, the test keys, the city search and the chat's phrases.
#include "datakit/texts.h"

namespace kit {

const std::vector<KitText>& mainScreenTexts() {
    static const std::vector<KitText> texts = {
        {31, "Cash:"},
        {37, "Net income:"},
        {41, "Personal cash:"},
        // The arrival report page: its title (%1 the report number), the two names, the lines.
        {110, "Cargo delivered"},
        {130, "Arrival report %1"},
        {131, "Train"},
        {132, "Station"},
        {133, "Revenue"},
        {134, "Transfer"},
        {135, "Running cost"},
        {136, "Profit"},
        {184, "No next stop"},
        {241, "Show %1 on the map"},
        // The map cell description.
        {246, "Height"},
        {247, "Territory"},
        {342, "You need a company to buy trains."},
        {358, "Quit the game?"},
        {416, "Year:"},
        {448, "Track"},
        {449, "Owner"},
        {519, "Found a new company"},
        {2245, "Margin collateral:"},
        {2325, "Terrain"},
        {2326, "Slope"},
        {2327, "Track pieces"},
        {2328, "Station"},
        {2329, "Building"},
        {2330, "City"},
        {2331, "Water"},
        {2342, "No train is selected."},
        // The end of a scenario decided by a typed phrase, won and lost.
        {2720, "You have reached the end of the scenario."},
        {2721, "The scenario is lost."},
        // The typed phrases: plain words, none inside another.
        {2722, "first prize"},
        {2723, "second prize"},
        {2724, "third prize"},
        {2725, "grand prize"},
        {2726, "no prize"},
        {2727, "big fortune"},
        {2728, "small fortune"},
        {2729, "big treasury"},
        {2730, "small treasury"},
        {2731, "open borders"},
        {2732, "double returns"},
        {2733, "bonus run"},
        {2734, "rival wrecks"},
        {2735, "every engine"},
        {2736, "busy factories"},
        {2737, "boom towns"},
        {2866, "Find a city:"},
        {2867, "No city of that name was found."},
        {3325, "Service"},
        {3346, "Land"},
        {3347, "Rights"},
    };
    return texts;
}

} // namespace kit
