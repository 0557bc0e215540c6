// The English texts of the company book (its tabs, finance page, links and offers, the book handler's
// questions and refusals) and of the effects' names and values.
#include "datakit/texts.h"

#include <string>

namespace kit {

namespace {
// The structures whose availability effects name (effects 127 to 188 and 305 to 308), as one list.
const std::vector<std::string>& structureNames() {
    // The list is static because bookTexts keeps bare c_str() pointers into these strings. A list
    // local to one call would leave the table pointing at freed text. It is filled once, on the
    // first call, and being const it never grows or moves afterwards.
    static const std::vector<std::string> names = [] {
        // Growing this vector may move its strings, which does no harm here because pointers to
        // their characters are taken only once the finished list has been returned.
        std::vector<std::string> out;
        // The count must equal the numbers handed out by the three loops in bookTexts: 4 + 55 + 7
        // = 66. Names count from 1 while the list counts from 0, so names[0] is "Structure 1" and
        // names[65] is "Structure 66".
        for (int n = 1; n <= 66; ++n)
            out.push_back("Structure " + std::to_string(n));
        return out;
    }();
    return names;
}
} // namespace

// Builds the table once in two stages and returns the same vector on every call: first the rows
// with fixed wording, then 66 rows whose wording comes from structureNames. Rows are grouped by
// where they are used, not by number, and putting them in order is left to the merge. A number
// must not be given twice, here or in another table, since the header says a repeated number fails
// the output.
const std::vector<KitText>& bookTexts() {
    // The initialiser runs on the first call only, so the structure rows are appended once however
    // often the table is asked for.
    static const std::vector<KitText> texts = [] {
        // This list is not const because the structure rows are still to be added. Equal wording
        // under different numbers is deliberate data, such as "Commission" at 282 and 286, and
        // dropping one row would leave its number without a text. Ratings are found by offset:
        // rating 7 is 1020 + 7 = 1027, "A", so those eleven rows must stay in step.
        std::vector<KitText> t = {
            // The tabs.
            {433, "Overview"},
            {434, "Income"},
            {435, "Balance"},
            {436, "Territories"},
            {437, "Finance"},
            {2369, "Territory"},
            // Page turning.
            {301, "Next pages"},
            {302, "Turn to the next pair of pages"},
            {303, "Previous pages"},
            {304, "Turn back to the previous pair of pages"},
            // The finance page: heading, summary lines, bond list and its links.
            {111, "FINANCE"},
            {57, "Bonds"},
            {58, "Matures"},
            {59, "Principal"},
            {60, "Interest rate"},
            {162, "Shares outstanding"},
            {265, "Prime rate"},
            {266, "Credit rating"},
            {267, "Share price"},
            {268, "Cash"},
            {269, "Interest earned"},
            {270, "Interest charged"},
            {271, "Per year"},
            {272, "Average interest"},
            {273, "Dividend per share"},
            {274, "Yearly cash flow"},
            {275, "Company record"},
            {277, "Shares"},
            {298, "Founded"},
            {299, "Chairman"},
            {300, "Manager"},
            {311, "Repay"},
            {312, "Repay this bond early"},
            {313, "Issue a bond"},
            {314, "Borrow $500,000 for thirty years"},
            {315, "Issue shares"},
            {316, "Sell new shares to the public"},
            {317, "Buy back shares"},
            {318, "Buy shares back from the public"},
            {319, "Set the dividend"},
            {320, "Change the dividend paid on each share"},
            {321, "Propose a merger"},
            {322, "Offer to buy another company"},
            {323, "Declare bankruptcy"},
            {324, "Halve the company's bonds at the cost of its credit"},
            {336, "Territory rights"},
            // The offers and their refusals.
            {276, "At a share price of %1 the company cannot issue shares."},
            {278, "The company may issue shares only once in twelve months."},
            {279, "ISSUE SHARES"},
            {280, "Shares"},
            {281, "Price per share"},
            {282, "Commission"},
            {283, "Proceeds"},
            {119, "Issue these shares?"},
            {284, "There are no shares to buy back."},
            {2705, "The company cannot buy back all of its %1 shares."},
            {360, "The company has not the cash to buy back these shares."},
            {285, "BUY BACK SHARES"},
            {286, "Commission"},
            {287, "Total cost"},
            {120, "Buy back these shares?"},
            {289, "The company already has %1 bonds outstanding."},
            {290, "The company's credit rating (%1) is below the %2 a new bond needs."},
            {291, "ISSUE A BOND"},
            {292, "Principal"},
            {121, "Issue this bond?"},
            {288, "Repay this bond? A premium of %1 is paid on its principal of %2."},
            {361, "The company has not the cash to repay this bond."},
            {296, "SET THE DIVIDEND"},
            {294, "Dividend per share"},
            {295, "Yearly payout"},
            {2370, "The dividend is already as high as the company can pay."},
            {113, "Salary: %1"},
            {224, "Signing cost: %1"},
            {458, "HIRE"},
            {293, "The company has not the cash for the signing cost."},
            // Credit ratings 0 to 10.
            {1020, "D"},
            {1021, "C"},
            {1022, "CC"},
            {1023, "CCC"},
            {1024, "B"},
            {1025, "BB"},
            {1026, "BBB"},
            {1027, "A"},
            {1028, "AA"},
            {1029, "AAA"},
            {1030, "AAA+"},
            // The book's own questions and refusals.
            {230, "Enter the new value:"},
            {297, "The company went bankrupt in %1 and may not do so again before %2."},
            {3412, "Only a company that lost money in each of the last two years may declare bankruptcy."},
            {366, "Declare bankruptcy? Half of the company's bonds are written off and its credit suffers."},
            {348, "Your company has no stations."},
            {349, "Your company has no trains."},
            {362, "Resign as chairman of this company?"},
            {363, "Take control of this company?"},
            {365, "Call a shareholders' vote to take control of this company?"},
            // Effects: name patterns (%1 a cargo or a structure), value forms and words.
            {61, " (each)"},
            {69, "%1 payments"},
            {70, "%1 production"},
            {71, "%1 available"},
            {72, "%1 demand"},
            {73, "Unavailable"},
            {74, "Available"},
            {75, "+%1"},
            {76, "%1"},
            {77, "%1 higher"},
            {78, "%1 lower"},
            {79, "%1 more"},
            {80, "%1 fewer"},
            {81, "%1 more"},
            {82, "%1 fewer"},
            {83, "%1 faster"},
            {84, "%1 slower"},
            {85, "%1 more"},
            {86, "%1 less"},
            {87, "%1 more"},
            {88, "%1 less"},
            {89, "%1 better"},
            {90, "%1 worse"},
            {91, "+%1"},
            {92, "-%1"},
            {2341, "Level"},
            {2380, "Off"},
            {2381, "On"},
            {2382, "No"},
            {2383, "Yes"},
            {2384, "Yes"},
            {2385, "Set"},
            {2386, "Buys at %1K"},
            {2387, "Sells at %1K"},
            {2388, "%1 more"},
            {2389, "%1 less"},
            {2709, "Manager %1"},
            {2710, "Hired"},
            {3350, "no price"},
        };
        // Held by reference, since a copy would die with this initialiser and take the characters
        // its rows point at with it. The static list is also finished before this table is, so it
        // is destroyed after it.
        const std::vector<std::string>& names = structureNames();
        // Runs on through all three loops without a reset, so the order of the loops and of the
        // numbers in them decides which structure gets which text number. The index is not checked
        // against the list's size.
        size_t n = 0;
        // Takes names[0] to names[3]. The fourth structure has number 3050, not 720, so the run
        // below starts at 721 and this table gives no text 720.
        for (int number : {717, 718, 719, 3050})
            t.push_back({number, names[n++].c_str()});
        // Both ends are included, which makes 55 rows from names[4] to names[58]: 721 is
        // "Structure 5" and 775 is "Structure 59".
        for (int number = 721; number <= 775; ++number)
            t.push_back({number, names[n++].c_str()});
        // Takes the last seven names, names[59] to names[65]: 2636 is "Structure 60", 3046 is
        // "Structure 63" and 3049 is "Structure 66". A number added to any of the loops needs the
        // list's count raised as well, or this one reads past its end.
        for (int number : {2636, 2637, 2638, 3046, 3047, 3048, 3049})
            t.push_back({number, names[n++].c_str()});
        return t;
    }();
    return texts;
}

} // namespace kit
