// The English texts of the information pop-ups: the company and player figures, the train lines,
// the car type's figures, the city and territory texts and the building pop-up's trade and editor
// controls.
#include "datakit/texts.h"

namespace kit {

const std::vector<KitText>& infoPopupTexts() {
    static const std::vector<KitText> texts = {
        // The company pop-up's line for a company without a chairman; its money lines and statistics
        // are the company book's summary texts (texts_company_pages.cpp).
        {114, "No chairman"},
        // The building pop-up's rules headings; the manager pop-up's effects heading is the company
        // book's.
        {102, "Used by:"},
        {103, "Produces"},
        {104, "Consumes"},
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
        // The territory pop-up's heading, rights, prices, goodwill levels and figures are the rights
        // dialog's (texts_company_pages.cpp); these follow the four rights' names.
        {2456, "Right"},
        {2457, "Right"},
        {2458, "Right"},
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
