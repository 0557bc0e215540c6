// The English texts of the information pop-ups: the company and player figures, the train lines,
// the car type's figures, the city and territory texts and the building pop-up's trade and editor
// controls.
#include "datakit/texts.h"

namespace kit {

const std::vector<KitText>& infoPopupTexts() {
    static const std::vector<KitText> texts = {
        // The company pop-up's money lines and statistics (215's value inside 203).
        {32, "Bonds"},
        {33, "Revenue"},
        {36, "Net income"},
        {114, "No chairman"},
        {214, "Trains"},
        {215, "Average speed"},
        // The building pop-up's rules heading, the players' and managers' headings.
        {102, "Used by:"},
        {103, "Produces"},
        {104, "Consumes"},
        {109, "Effects"},
        // The train pop-up's lines (208 holds a figure).
        {201, "Train"},
        {202, "Speed"},
        {204, "Cargo cars"},
        {206, "Revenue this year"},
        {207, "Revenue last year"},
        {208, "%1"},
        // The car-type pop-up: price and costs, a car's revenue and its cargo's lifetime in days.
        {209, "Price / upkeep / running"},
        {210, "Revenue per load"},
        {211, "Days before it spoils"},
        {213, "Company"},
        // The city pop-up's lines.
        {216, "Name"},
        {217, "Attraction"},
        {218, "Houses"},
        {219, "Other buildings"},
        {220, "Size"},
        {221, "Arrivals"},
        {222, "Departures"},
        {223, "Name"},
        // The building pop-up's trade buttons (caption, help) and the train's next stop.
        {2335, "Buy"},
        {2336, "Buy this industry"},
        {2337, "Sell"},
        {2338, "Sell this industry"},
        {2339, "Next stop"},
        {2340, "Value"},
        // The territory pop-up: the package price, headings, all rights as one.
        {2349, "All rights for %1"},
        {2350, "Rights"},
        {2351, "Territory"},
        {2352, "Goodwill"},
        {2353, "All rights"},
        // The four rights, then the prices of each sold singly.
        {2452, "Train right"},
        {2453, "Track right"},
        {2454, "Station right"},
        {2455, "Building right"},
        {2456, "Right"},
        {2457, "Right"},
        {2458, "Right"},
        {2459, "Train right for %1"},
        {2460, "Track right for %1"},
        {2461, "Station right for %1"},
        {2462, "Building right for %1"},
        // Goodwill levels 0 to 9.
        {2489, "Hostile"},
        {2490, "Very poor"},
        {2491, "Poor"},
        {2492, "Cool"},
        {2493, "Fair"},
        {2494, "Neutral"},
        {2495, "Warm"},
        {2496, "Good"},
        {2497, "Very good"},
        {2498, "Excellent"},
        // The engine figures' units in the car-type pop-up: price, top speed, weight pulled.
        {3300, "$"},
        {2747, "mph"},
        {2748, "tons"},
        {2896, "Loaded Weight"},
        {2897, "Empty Weight"},
        // The editor's allowance controls on a building.
        {3327, "Production by allowance"},
        {3328, "Allowance"},
    };
    return texts;
}

} // namespace kit
