// The English texts of chairmen and their money, of territory rights and of the year end: player names,
// the scenario rules' captions, the chairman profiles, margin calls, take-overs, mergers, failures,
// names after two cities and the rights messages.
#include "datakit/texts.h"

#include "world/tables/fixed_tables.h"

#include <string>

namespace kit {

namespace {

// The chairmen of the 41 profiles (row 0 is the neutral profile).
constexpr const char* kChairmanNames[kChairmanProfileRows] = {
    "Arthur Pemberton",   "Cornelius Vandermeer", "Josiah Blackwood",  "Eleanor Ashcombe",
    "Silas Whitfield",    "Augusta Fairweather",  "Thaddeus Crane",    "Ignatius Holloway",
    "Beatrice Lockhart",  "Ezekiel Thorne",       "Margaret Ellery",   "Obadiah Finch",
    "Lucius Hartwell",    "Henrietta Marsh",      "Bartholomew Keane", "Clara Montrose",
    "Ambrose Pettigrew",  "Winifred Calloway",    "Jedediah Stroud",   "Philippa Greaves",
    "Rufus Kingsley",     "Theodora Blythe",      "Mortimer Quaile",   "Esther Langley",
    "Barnaby Colfax",     "Dorothea Wren",        "Horatio Mabry",     "Lavinia Pryce",
    "Cyrus Abernethy",    "Rosalind Harker",      "Gideon Farrow",     "Millicent Thornbury",
    "Percival Dunmore",   "Adelaide Ramsey",      "Leopold Varga",     "Cordelia Fenwick",
    "Nathaniel Brisbane", "Octavia Sterling",     "Ebenezer Colt",     "Harriet Vance",
    "Maximilian Rook",
};

// A biography that says what the profile's traits make of the chairman.
std::string biography(int row) {
    const ChairmanProfile& p = kChairmanProfiles[row];
    if (row == 0) return "A steady chairman who takes every decision on its merits.";
    std::string text;
    auto trait = [&p](int t) { return int(p.traits[t]); };
    // No pronoun: the chairmen are men and women, and one sentence serves them all.
    // A high trait 0 shortens the first wait and eases the pressure to stay an investor; a high
    // trait 5 shortens the wait between plans and raises what a plan may spend.
    text += trait(0) > 140  ? "Eager to found a railway."
            : trait(0) < 80 ? "Slow to found a railway."
                            : "Founds a railway when the time is right.";
    if (trait(1) > 130) text += " Buys shares on margin without a second thought.";
    if (trait(1) < 60) text += " Never buys on margin.";
    if (trait(2) > 130) text += " Loves to sell short.";
    if (trait(2) < 60) text += " Rarely sells short.";
    if (trait(3) > 130) text += " Trades freely in rival companies.";
    if (trait(3) < 60) text += " Keeps out of other chairmen's companies.";
    if (trait(5) > 140) text += " Plans new lines at a furious pace.";
    if (trait(5) < 60) text += " Plans new lines at a leisurely pace.";
    if (trait(6) > 140) text += " Buys industries at every chance.";
    if (trait(6) < 60) text += " Has little interest in owning industries.";
    return text;
}

std::vector<KitText> makePlayerTexts() {
    std::vector<KitText> texts = {
        {20, "Player"},
        // Take-over and merger (news) and their headlines.
        {27, "%1 has taken control of %2."},
        {168, "%1 has merged with %2 and taken over all its property."},
        {522, "TAKE-OVER!"},
        {523, "MERGER!"},
        // The scenario's rules (1269, rule 2, comes with the stock split), each short enough for its row
        // in the two columns of the editor's actions page.
        {1267, "Players may sell shares"},
        {1268, "Players may buy shares"},
        {1270, "Declaring bankruptcy"},
        {1271, "Issuing shares"},
        {1272, "Buying back shares"},
        {1273, "Issuing bonds"},
        {1274, "Repaying bonds"},
        {1275, "Setting the dividend"},
        {1276, "Take-overs and votes"},
        {1277, "Chairmen may resign"},
        {1278, "Companies may buy trains"},
        {1279, "Computers buy trains"},
        {1280, "Computers link cities"},
        {1281, "Computers add stations"},
        {1282, "Scenario rule 15"},
        {1283, "Buying industries"},
        {1284, "Year-end dismissals"},
        {1285, "Companies may lay track"},
        {1286, "Companies may bulldoze"},
        {1287, "Building stations"},
        {1288, "Computers found firms"},
        {1289, "Short selling"},
        {1290, "Buying on margin"},
        {1291, "Scenario rule 24"},
        {2171, "Scenario rule 25"},
        {2842, "Scenario rule 26"},
        {2853, "Computers found several"},
        // Margin calls (%1 the month, or the shares and %2 the company).
        {2270,
         "MARGIN CALL! Your debts exceed what your shares will secure. Cover your position by the end of "
         "%1, or your broker will sell your shares."},
        {2271, "Margin call: %1 shares of %2 sold."},
        {2272, "Margin call: %1 shares of %2 bought back to cover a short sale."},
        {2273, "Short squeeze: %1 shares of %2 bought back."},
        // The computer chairmen's trades in the local player's company (%1 the chairman, %2 the verb,
        // %3 the shares, %4 the company) and a computer company's bankruptcy.
        {2321, "bought"},
        {2322, "sold (against your short position)"},
        {2323, "sold"},
        {2324, "%1 has %2 %3 shares of %4."},
        {182, "%1 has declared bankruptcy: half its debts are written off."},
        // The year end.
        {2275, "The shareholders have voted %1 out as chairman of %2."},
        {2276, "CHAIRMAN OUSTED!"},
        {2277,
         "The shareholders are unhappy with your company's results. Unless they improve, they will vote "
         "you out at the end of next year."},
        {2278, "Your company is close to ruin. One more year of losses and debts and it will be dissolved."},
        {2279, "%1 has failed and been dissolved."},
        {2280, "RAILROAD FAILS!"},
        // Company names after two cities (%1 the larger).
        {2281, "%1 Eastern"},
        {2282, "%1 Western"},
        {2283, "%1 Southern"},
        {2284, "%1 Northern"},
        {2285, "%1 Railroad"},
        {2286, "%1 Lines"},
        // Rights and industries.
        {2287, "These rights cost %1, but the company has only %2."},
        {2288, "The company has no right to buy industries in this territory."},
        {2289, "The company cannot afford this industry."},
        // What another company may do that this one may not (merger proposals).
        {2714, "%1 holds rights in "},
        {2715, " and %1"},
        {2716, ", %1 and others"},
        {2717, ", %1."},
        {2718, "a territory where we hold none"},
        {2719, "territories where we hold none"},
        // The shareholders' vote: the question (%1 the proposer, %2 the company, %3 its chairman, %4 the
        // holding, %5 the company, %6 the holding's share of it, %7 the proposer), the report's lines
        // and the refusal of a proposal too soon after a failed one. Text 28 (the failed motion) is in
        // texts.cpp, as it decides the detected language.
        {19, "Public shareholders"},
        {26, "The motion carries: the shareholders hand control of the company to the challenger."},
        {63, "Voting for "},
        {64, "Voting against "},
        {165,
         "%1 asks the shareholders of %2 to hand over control of the company, now chaired by %3. You hold "
         "%4 shares of %5 (%6 of the company). Do you vote for %7?"},
        {364, "You cannot call another shareholders' vote within a year of your last failed one."},
        {531, "no chairman"},
    };
    static std::vector<std::string> biographies; // the texts point into these
    biographies.reserve(kChairmanProfileRows);
    for (int row = 0; row < kChairmanProfileRows; ++row) {
        biographies.push_back(biography(row));
        texts.push_back({1539 + 2 * row, kChairmanNames[row]});
        texts.push_back({1540 + 2 * row, biographies.back().c_str()});
    }
    return texts;
}

} // namespace

const std::vector<KitText>& playerTexts() {
    static const std::vector<KitText> texts = makePlayerTexts();
    return texts;
}

} // namespace kit
