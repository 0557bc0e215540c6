// The English texts of the screens: the message box, the tips and hints, the two-value dialog and the
// screen keys; the main map screen's side list rows, info panel pages, map cell description, test keys,
// city search and chat phrases.
#include "datakit/texts.h"

namespace kit {

const std::vector<KitText>& screenTexts() {
    static const std::vector<KitText> texts = {
        // Ctrl+D with no message waiting; N with no news.
        {2246, "No messages are waiting."},
        {343, "There is no news yet."},
        // The date display's help (%1 the day counter).
        {2892, "Day %1 of the game"},
        // The box's button captions by kind.
        {451, "OK"},
        {452, "Yes"},
        {453, "No"},
        {454, "Cancel"},
        {3414, "Accept"},
        // The locator's mini-map.
        {455, "Where it happened"},
        // The two-value dialog: its question, the two rows, the two buttons.
        {359, "Choose the size of the new map."},
        {444, "Width"},
        {445, "Height"},
        {446, "Create"},
        {447, "From picture"},
        // Tips: the switch (label, help), the next-tip button, the heading; hints: the switch, the heading.
        {2404, "Show tips at the start"},
        {2405, "Tick to see a tip each time a game starts."},
        {2406, "Next tip"},
        {2407, "Tip of the Day"},
        {2408, "Show hints"},
        {2409, "Tick to see hints while you learn the game."},
        {2410, "Hint"},
        // The nineteen hints, 0 to 18.
        {2420, "Choose a scenario, or start a new map, then press Start."},
        {2421, "Welcome! Drag the map to look around, and use the buttons on the left to build."},
        {2422, "Found a company first: a railway needs money before it can lay track."},
        {2423, "Pick two cities with industry between them for your first line."},
        {2424, "Take the track tool and drag from one city to the next."},
        {2425, "Now place a station at each end of your track."},
        {2426, "Select a station to see what cargo waits there."},
        {2427, "Buy a train and give it a route between your stations."},
        {2428, "Your first train is running. Watch the money it earns."},
        {2429, "Open the company book to see your income."},
        {2430, "Build a second line when the first one pays."},
        {2431, "Stations served often grow the towns around them."},
        {2432, "Look at the stock market to see what your company is worth."},
        {2433, "Your cash is running low: sell bonds or slow your building."},
        {2434, "Cash is short. Borrow with a bond, or let your trains earn."},
        {2435, "Other railways compete for the same cargo. Be there first."},
        {2436, "In a sandbox game money never runs out: build as you like."},
        {2437, "Your railway grows: keep an eye on old engines."},
        {2438, "In the map editor, paint terrain and place cities before you save."},
        // The nine tips.
        {2440, "Right-click anything on the screen for help about it."},
        {2441, "Press Ctrl+D to show the next message that is waiting."},
        {2442, "Press N to read the latest newspaper."},
        {2443, "Short lines between busy cities pay well from the first year."},
        {2444, "Express cargo such as mail and passengers pays more when it arrives quickly."},
        {2445, "A station's catchment reaches a few cells around it: place it near industry."},
        {2446, "Pause the game to plan your track without losing time."},
        {2447, "Bonds cost interest every year: repay them when cash allows."},
        {2448, "A company's share price follows its earnings and its cash."},
    };
    return texts;
}

const std::vector<KitText>& mainScreenTexts() {
    static const std::vector<KitText> texts = {
        {31, "Cash:"},
        {37, "Net income:"},
        // A chairman's stock: the heading over the stock overview's companies and, as "Stock: $100", the
        // portfolio value's label in the side list and the players' list.
        {41, "Company shares:"},
        // The arrival report page: its title (%1 the report number), the two names, the lines.
        {110, "Cargo delivered"},
        // The arrival report: the train by its number among its company's trains, the station reached
        // and the one it came from.
        {130, "Arrival of train %1"},
        {131, "Station"},
        {132, "From"},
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
    };
    return texts;
}

} // namespace kit
