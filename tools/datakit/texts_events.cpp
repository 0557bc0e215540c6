// The English texts of scenario events and the newspaper: the condition language's error messages,
// the effect lines, the messages' fill-ins and the paper's captions and side column.
#include "datakit/texts.h"

#include <string>

namespace kit {

namespace {

// The line of effect e: its row's text number and name (the patterned ranges named by their member).
std::string effectName(int e) {
    // The tests below run in rising order of e, and each one checks just an upper bound, so it
    // relies on the earlier returns to have taken all smaller values. Moving a test, or adding a
    // range out of order, would give effects the wrong line. A negative e would index before the
    // first table, so callers must pass 0 or more; withEffectLines passes 0 to 349. The lambda
    // turns the computed member number into text for the patterned names.
    auto n = [](int v) { return std::to_string(v); };
    // Indexed directly by e, so position is meaning: the 62 entries stand for effects 0 to 61. The
    // four empty strings hold the places of effects 1 to 4, which withEffectLines skips; removing
    // them would shift each later name by four.
    static const char* const fixed[] = {"General",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "Company cash",
                                        "Chairman's cash",
                                        "Economy",
                                        "Station and building prices",
                                        "Track prices",
                                        "Earthworks",
                                        "Electrification",
                                        "Track upkeep",
                                        "Industry prices",
                                        "Bridges and water crossings",
                                        "Company overhead",
                                        "Manager salaries",
                                        "Train speed",
                                        "Train speed, power kind 1",
                                        "Train speed, power kind 2",
                                        "Train speed, power kind 3",
                                        "Engine upkeep",
                                        "Engine upkeep, power kind 1",
                                        "Engine upkeep, power kind 2",
                                        "Engine upkeep, power kind 3",
                                        "Car weight",
                                        "Engine prices",
                                        "Engine prices, power kind 1",
                                        "Engine prices, power kind 2",
                                        "Engine prices, power kind 3",
                                        "Share value",
                                        "Credit rating",
                                        "Interest rate",
                                        "Train reliability",
                                        "Train effect 34",
                                        "Train acceleration",
                                        "Acceleration, power kind 1",
                                        "Acceleration, power kind 2",
                                        "Acceleration, power kind 3",
                                        "Breakdowns",
                                        "Goodwill",
                                        "Train maintenance",
                                        "Engine power",
                                        "Engine power, power kind 1",
                                        "Engine power, power kind 2",
                                        "Engine power, power kind 3",
                                        "Fuel costs",
                                        "Fuel costs, power kind 1",
                                        "Fuel costs, power kind 2",
                                        "Fuel costs, power kind 3",
                                        "All territory rights",
                                        "Track rights",
                                        "Train rights",
                                        "Station rights",
                                        "Industry purchase rights",
                                        "Clear the territory",
                                        "Release the track",
                                        "Delete the trains",
                                        "Release the stations",
                                        "Release the industries",
                                        "Station owner's bonus",
                                        "Delivery payment"};
    // The bound must equal the number of entries in the table above, since nothing else guards the
    // index.
    if (e < 62) return fixed[e];
    // Effects 62 to 93 cover cargoes 0 to 31, so effect 70 gives "Payment for cargo 8". Higher
    // cargo numbers continue in a separate range from effect 273.
    if (e <= 93) return "Payment for cargo " + n(e - 62);
    if (e == 94) return "All production";
    // Effects 95 to 126 are again cargoes 0 to 31, one place further on because 94 stands for all
    // cargoes together: effect 100 is cargo 5.
    if (e <= 126) return "Production of cargo " + n(e - 95);
    // Effects 127 to 188 are engines 0 to 61; engines 62 to 65 follow much later, at effects 305
    // to 308.
    if (e <= 188) return "Engine " + n(e - 127) + " available";
    static const char* const special[] = {"Remove the company", "Retire the chairman", "Play this chairman",
                                          "Chairman profile"};
    // Effects 189 to 192 pick entries 0 to 3, so the table needs exactly one entry for each of the
    // four.
    if (e <= 192) return special[e - 189];
    // Effects 193 to 232 are managers 0 to 39, counted from zero as the cargoes and engines are.
    if (e <= 232) return "Manager " + n(e - 193);
    if (e == 233) return "Flood the territory";
    if (e == 234) return "Effect 234";
    if (e == 235) return "Delete train";
    if (e == 236) return "All territory switches";
    // Effects 237 to 240 name switches 2, 1, 3 and 4 in that order. The first two are swapped
    // against the plain offset e - 236, which holds for 239 (switch 3) and 240 (switch 4) alone,
    // hence the two special cases.
    if (e <= 240) return "Territory switch " + n(e == 237 ? 2 : e == 238 ? 1 : e - 236);
    // Effects 241 to 272 are 32 variable lines: four scopes, each with four "Set" lines followed
    // by four "Add to" lines.
    if (e <= 272) {
        static const char* const scopes[] = {"game", "company", "player", "territory"};
        const int k = e - 241;
        // k / 8 picks the scope, k / 4 % 2 tells setting from adding inside it, and k % 4 + 1 is
        // the variable, counted from 1. For effect 262, k is 21: scope 2, odd half, variable 2,
        // which gives "Add to player variable 2". The std::string around the first piece is needed
        // because two plain character pointers can't be joined with +.
        return std::string(k / 4 % 2 ? "Add to " : "Set ") + scopes[k / 8] + " variable " + n(k % 4 + 1);
    }
    // Cargo payments resume here: effects 273 to 284 are cargoes 32 to 43. The offset 241 makes
    // the numbering run on from cargo 31 at effect 93.
    if (e <= 284) return "Payment for cargo " + n(e - 241);
    // Production resumes in the same way, with effects 285 to 296 for cargoes 32 to 43.
    if (e <= 296) return "Production of cargo " + n(e - 253);
    // One entry for each of effects 297 to 304, in that order; the index below is e - 297.
    static const char* const late[] = {"Add to the track allowance",   "Set the track allowance",
                                       "Clear the territory for good", "Demolish the track",
                                       "Demolish the trains",          "Demolish the stations",
                                       "Demolish the industries",      "Price of removing buildings"};
    if (e <= 304) return late[e - 297];
    // Effects 305 to 308 are engines 62 to 65, carrying on from engine 61 at effect 188.
    if (e <= 308) return "Engine " + n(e - 243) + " available";
    // Everything from 309 up ends here and shows the effect's own number, not an offset: effect
    // 320 reads "Scenario setting 320". Raising the loop's limit in withEffectLines would
    // therefore still give each new effect a line.
    return "Scenario setting " + n(e);
}

// Takes the hand-written rows by value, appends a row for each effect that effectName can name,
// and hands the whole list back. It is meant to run once, from the static initialiser in
// eventTexts: a second run would add to the same names vector, outgrow its reserved room and leave
// the first list's pointers dangling.
std::vector<KitText> withEffectLines(std::vector<KitText> texts) {
    // Static because the rows keep pointers to these strings' characters, and the rows outlive
    // this call.
    static std::vector<std::string> names;
    // The room must be reserved before the first pointer is taken. If the vector grew during the
    // loop, its strings would move, and short ones usually keep their characters inside the string
    // object, so pointers already stored would go bad. The loop adds 346 names (350 less the four
    // skipped); raise this number along with the loop's limit.
    names.reserve(350);
    for (int e = 0; e < 350; ++e) {
        // Effects 1 to 4 get no row here, as their lines are written out in eventTexts under 2112
        // to 2115. Numbers 1625 to 1628 thus stay unused by this loop.
        if (e >= 1 && e <= 4) continue;
        // Stored first and pointed to afterwards: a pointer into effectName's temporary result
        // would be dead by the end of the statement.
        names.push_back(effectName(e));
        // The text numbers have a gap of three after effect 49: effect 49 is text 1673, effect 50
        // is text 1677, and effect 349 ends the run at 1976. A hand-written row must stay clear of
        // the numbers used here, or the list would hold two texts for one number.
        texts.push_back({e < 50 ? 1624 + e : 1627 + e, names.back().c_str()});
    }
    return texts;
}

} // namespace

// The list is built on the first call and kept for the rest of the program, so later calls cost
// nothing and the reference stays valid. The rows written here come first and the effect lines
// follow them, so the list is not sorted by text number.
const std::vector<KitText>& eventTexts() {
    static const std::vector<KitText> texts = withEffectLines({
        // Placed between the texts that kind-7 events write; also the reports' blank line.
        {2, "\n"},
        // The fill-ins of "(TERRITORY)" and "(COMPANY)" when the event has none.
        {47, "the whole land"},
        {48, "no company"},
        // The newspaper: paging past either end, and its two buttons in both states.
        {384, "There is no older news."},
        {385, "There is no newer news."},
        {525, "Older"},
        {526, "No older"},
        {527, "Newer"},
        {528, "No newer"},
        // The paper's title by era: before 1920, from 1920, 1970 and 1990.
        {1239, "The Railway Gazette"},
        {1240, "The Morning Herald"},
        {1241, "The Evening Standard"},
        {1242, "News Today"},
        // The side column of items without a picture.
        {1364, "WEATHER: Fair skies are expected along the main lines this week."},
        {1365, "MARKETS: Grain prices hold steady as the harvest comes in."},
        {1366, "SOCIETY: The mayor opens the new town hall to great applause."},
        {1367, "TRAVEL: Excursion fares to the seaside are offered all summer."},
        {1368, "LETTERS: A reader asks why the evening train is always late."},
        {1369, "SPORT: The county side wins again before a record crowd."},
        {1370, "SCIENCE: A new steel process promises stronger rails."},
        {1371, "NOTICE: Lost umbrella at the central station; reward offered."},
        {1372, "FARMING: Cattle prices climb ahead of the autumn fair."},
        {1373, "ARTS: The touring opera plays three nights at the Grand."},
        {1374, "WEATHER: Heavy rain may flood the low valley roads."},
        {1375, "TRADE: Coal merchants report brisk winter orders."},
        {1376, "HEALTH: Doctors praise fresh country air for city children."},
        {1377, "SHIPPING: Three steamers arrive at the harbour with cargo."},
        {1378, "BUILDING: A new bridge over the river is planned."},
        {1379, "FASHION: Tall hats are the rage among station masters."},
        {1380, "CRIME: Constables catch a pickpocket on the platform."},
        {1381, "EDUCATION: A railway school opens for young engineers."},
        {1382, "POST: Mail now reaches the capital by the next morning."},
        {1383, "INVENTION: A signalman patents an improved lamp."},
        {1384, "ADVERTISEMENT: Travel in comfort. Book your tickets early."},
        // The year news of February 1840, 1880, 1920 and 1958: each a headline and its story.
        {410, "PENNY POST GOES BY RAIL"},
        {411, "Since the penny post began on 10 January, letters have more than doubled, and the mail "
              "trains carry them by the sackful. A town on the line now hears from the capital by the "
              "next morning."},
        {412, "TAY BRIDGE INQUIRY SITS"},
        {413, "The court of inquiry into the fall of the Tay Bridge, which took a train and everyone "
              "aboard into the firth on the stormy night of 28 December, hears of gales and flawed "
              "ironwork. Engineers everywhere look again at their bridges."},
        {2309, "RAILROADS GO BACK TO THEIR OWNERS"},
        {2310, "The lines the government has run since the war return to their companies on 1 March. "
               "Congress is writing the terms: a board to settle wages and rates, and fares that must "
               "pay the roads a fair return."},
        {2311, "THE RAILROADS IN TROUBLE"},
        {2312, "A Senate committee hears the railroads' plight: passengers leave for cars and airliners, "
               "freight for trucks, and the lines ask leave to drop their losing trains. On the main "
               "lines the diesel has all but driven out steam."},
        // The history notices of the new year: 1910 in every game, the others where the scenario's eras
        // hold them (1900, 1960, 1877, 1879).
        {417, "1910: The railway is at its height. More track carries more passengers and freight than "
              "ever before, but the first motor lorries and buses are on the roads."},
        {419, "1900: A new century begins. Steam rules the main lines, while electric trams and "
              "underground railways carry the crowds of the great cities."},
        {420, "1960: Evening Star, the last steam engine built for the nation's railways, leaves the "
              "works this spring. Diesels and electrics take over the main lines."},
        {2630, "1877: Wages are cut again and again on the railroads. Railwaymen speak of a strike that "
               "could stop the trains from Baltimore to St. Louis."},
        {2851, "1879: At the Berlin trade fair, Werner von Siemens runs the first electric railway to "
               "carry passengers. Engines without fire or smoke are on their way."},
        // The lines of the scenario-result effects 1 to 4.
        {2112, "Win the scenario: bronze (lowest)"},
        {2113, "Win the scenario: silver"},
        {2114, "Win the scenario: gold (best)"},
        {2115, "Lose the scenario"},
        // The editor's scope check; %1 the effect's line.
        {2204, "This effect needs the event tested for each company: %1"},
        {2205, "This effect needs the event tested for each player: %1"},
        {2206, "This effect needs the event tested for each territory: %1"},
        // "(TRIGGER_TF)": the condition held, or not.
        {3317, "true"},
        {3318, "false"},
        // Unknown words: at the start (%1 the word), later (%1 the word, %2 the text read before it).
        {122, "The condition can't start with '%1': it is neither a known word nor a number."},
        {123, "'%1' is neither a known word nor a number. The condition reads well up to: %2"},
        {124, "%1 must stand in parentheses right after a quantity, as in CompanyCash ( %1 )."},
        {125, "A closing parenthesis has no opening parenthesis before it."},
        {126, "An opening parenthesis is never closed."},
        // %1 the operator, or the number standing next to another with no operator between them.
        {127, "A value is missing next to %1."},
        {128, "A pair of parentheses holds nothing."},
        {129, "%1 can't be ranked: it is not measured per company, player or territory."},
        {2200, "%1 needs a number in parentheses after it, as in %1 ( 1 )."},
        // %1 the number given, %2 the word.
        {2201, "%2 takes no number in parentheses, but ( %1 ) follows it."},
        {2859, "%1 can't be ranked here: the event isn't tested for each company, player or territory it "
               "measures."},
    });
    return texts;
}

} // namespace kit
