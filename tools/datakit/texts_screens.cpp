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
        // The nineteen hints, 0 to 18, each worded for its moment. 0 and 15 over the set-up screen's start
        // menu; the others only in the tutorial game (KITCOURSE): 1 its first moment, 2 thirty seconds on
        // without a company, 3 the found-company window, 4 the company founded, 5 track laid with the
        // track tool, 6 ten seconds idle with the select tool before the station tool was taken, 7 a new
        // station's screen, 8 the second station built, 9 the train screen, 10 five minutes after the
        // second station, 11 the stock market, 12 the company book, 13 the chairman's screen, 14 the
        // company's cash below $200,000, 16 sandbox play, 17 after hint 15 in a game of another mode,
        // 18 the map editor.
        {2420, "Press SINGLE PLAYER to play on your own, NETWORK to play with others, CAMPAIGN to play the "
               "campaign's scenarios one after another, or MAP EDITOR to make a map of your own."},
        {2421, "This is your tutorial game. The arrow keys scroll the map, and the TURN and ZOOM buttons "
               "turn and zoom it. Begin with a company of your own: press the CO tab of the list under the "
               "map, then double-click 'Found a new company'."},
        {2422, "You have no company yet, and only a company can lay track. Press the CO tab under the map "
               "and double-click 'Found a new company'."},
        {2423, "Your investment buys your own shares in the new company, and the outside capital is what "
               "other investors put in beside it: together they are its first cash. Choose a name and a "
               "logo, then press OK."},
        {2424, "Your company is founded. Two towns stand close together in the middle of the map: join them "
               "first. Take the track tool on the left of the map and drag from one town to the other."},
        {2425, "Your track is down. Now take the station tool, under the track tool, and place a station "
               "near each end of the track, in each town."},
        {2426, "A line needs a station in each town it joins. Once your track is down, take the station "
               "tool on the left of the map and place a station near each end of it."},
        {2427, "Your station is built, and this is its screen: BUY adds improvements to it. Press MAP to go "
               "back and build the station at the other end of your line."},
        {2428, "Both ends of your line have a station. Buy a train with the train button on the left of the "
               "map: it takes your two stations as its stops."},
        {2429, "This is the train's screen: the stations it stops at, the cars it takes on at each and what "
               "it earns. A new train sets off once you leave this screen."},
        {2430, "Your line has run for a while. The CO tab under the map shows your company's cash and its "
               "net income; when the line pays, join a third town to it."},
        {2431, "This is the stock market. Here you buy and sell shares in the companies, your own among "
               "them, with your own money as chairman."},
        {2432, "This is the company book. Its tabs turn to the company's overview, income, balance sheet, "
               "territories and finance; on the finance page a company borrows with bonds and raises "
               "money with shares."},
        {2433, "This is a chairman's screen: his own money, the shares he holds and what they are worth, "
               "kept apart from his company's cash."},
        {2434, "Your company is running short of cash. Let your trains earn before you build more, or "
               "borrow: 'Issue a bond' on the finance page of the company book."},
        {2435, "New to railways? Press SINGLE PLAYER, NEW GAME and CHOOSE MAP, pick KITCOURSE, the "
               "tutorial's map, and press START: hints like this one lead you through your first line."},
        {2436, "This is sandbox play: no rivals and no money at stake. Try every tool on the map as you "
               "like."},
        {2437, "Keys save time: Control+S saves your game, Control+L loads one, and the arrow keys scroll "
               "the map."},
        {2438, "This is the map editor. The buttons on the left of the map shape the land, paint the "
               "ground, plant trees and set out territories; the file button's SAVE keeps your map."},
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
