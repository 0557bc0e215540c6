// The English texts of a scenario's end, the year-end book and the high-score table.
#include "datakit/texts.h"

namespace kit {

const std::vector<KitText>& yearEndTexts() {
    static const std::vector<KitText> texts = {
        // The year-end book: cover, the company chapter's paragraph, the rankings and the tabs.
        {62, "You have no company. Found or take over a railroad to see its year here."},
        {170, "THE YEAR IN REVIEW"},
        {171, "YOUR COMPANY"},
        {173, "The company's value held steady at %1."},
        {174, "The board paid the chairman a year-end bonus of %1."},
        {175, "Companies"},
        {176, "No company ran a railroad this year."},
        {177, "THE RAILROADS"},
        {178, "Company"},
        {179, "THE CHAIRMEN"},
        {180, "Chairman"},
        {181, "Net worth"},
        {389, "There is no year-end report yet: one is written at the end of every year."},
        // The economy's changes, title and body by row: the new state (0 depression to 4 booming) when it
        // fell, from 1202 the new state when it rose. A better economy lowers the prime rate.
        {1189, "DEPRESSION"},
        {1190, "The economy sinks into depression. Trade dries up, though the banks raise their rates."},
        {1191, "RECESSION"},
        {1192, "The economy slides into recession. Business is slack and interest rates are rising."},
        {1193, "GROWTH SLOWS"},
        {1194, "Trade has slowed and the economy is steady. Interest rates are rising."},
        {1195, "THE BOOM COOLS"},
        {1196, "The boom is over, though the economy still prospers. Interest rates are rising."},
        {1197, "BOOM TIMES"},
        {1198, "The economy is booming."},
        {1202, "HARD TIMES"},
        {1203, "The economy is in depression."},
        {1204, "THE WORST IS PAST"},
        {1205,
         "The depression has lifted, though the economy is still in recession. Interest rates are falling."},
        {1206, "RECOVERY"},
        {1207, "The slump is over and the economy is steady again. Interest rates are falling."},
        {1208, "TRADE PICKS UP"},
        {1209, "The economy is prospering again. Interest rates are falling."},
        {1210, "BOOM TIMES"},
        {1211, "Business is booming across the land. Money is cheap and interest rates are falling."},
        // The economy's states 0 to 4, from the worst (the highest prime rate) to the best.
        {1215, "Depression"},
        {1216, "Recession"},
        {1217, "Steady"},
        {1218, "Prospering"},
        {1219, "Booming"},
        {1246, "Revenue"},
        {1247, "Net income"},
        {1388, "Company"},
        {1389, "Railroads"},
        {1390, "Chairmen"},
        {2372, "Revenue per car:"},
        {2373, "Companies"},
        {2374, "As sole owner, the chairman answers to no shareholders."},
        {2375, "The company's value fell by %1 to %2."},
        {2376, "The company's value rose by %1 to %2."},
        {2377, "Two managers are looking for a post: %1 and %2."},
        {2378, "ECONOMY: %1"},
        // The second chapter shows what the goals pages show, the scenario's text events, under their
        // heading 3326 ("GOALS"); 3394 fills it when the events write nothing.
        {3028, "Goals"},
        {3394, "This scenario sets no goals."},
        {3391, "THE DAY IN REVIEW"},
        // The scenario's end.
        {2207, "Do you want to keep playing this scenario?"},
        {2862, "The scenario is over. The game goes on for everyone."},
        // The high-score table. Its default rows name the chairmen by their profiles' names and the
        // scenarios by the campaign parts' titles (texts_players.cpp, texts_campaign.cpp).
        {2711, "CAMPAIGN"},
        {2749, "SCENARIOS"},
        {2750, "Name"},
        {2751, "Scenario"},
        {2752, "Difficulty"},
        {2753, "Wins"},
        {2754, "Result"},
        {2755, "Score"},
        {2756, "Easy"},
        {2757, "Medium"},
        {2758, "Hard"},
        {2759, "Gold"},
        {2760, "Silver"},
        {2761, "Bronze"},
        {2762, "Enter your name for the high-score table:"},
        {2763, "The Grand Tour"},
        {2764, "%1 gold, %2 silver, %3 bronze"},
    };
    return texts;
}

} // namespace kit
