// The English texts of the found-company window, the chairman's detail screen, the chairmen's list and
// the name and portrait dialog.
#include "datakit/texts.h"

namespace kit {

const std::vector<KitText>& playerScreenTexts() {
    static const std::vector<KitText> texts = {
        // The found-company window: its refusals, its two questions and its captions.
        {144, "There are already %1 companies: no more can be founded."},
        {145, "You need at least %1 of your own to found a company."},
        {2317, "You need at least %1 of your own, after your margin debts, to found a company."},
        {2708, "You founded a company less than two years ago."},
        {2863, "You already control a company."},
        {146, "Found a new railway company: choose your investment, the outside capital, a name and a logo."},
        {2318, "Rename the company and choose its logo."},
        {541, "Your investment:"},
        {542, "Outside capital:"},
        {543, "Company name:"},
        {544, "Company logo:"},
        // The chairman's pages.
        {38, "Money"},
        {40, "Holdings"},
        {42, "Stock holdings"},
        {105, "Chairman"},
        {106, "Controls no company"},
        {107, "Finances"},
        {108, "Biography"},
        {212, "Chairman of %1"},
        {227, "Name"},
        {228, "Value"},
        {229, "Share"},
        {2261, "Net of margin"},
        {2911, "Change name and portrait"},
        {2912, "Change this chairman's name, biography and portrait."},
        // The name and portrait dialog.
        {2243, "Biography:"},
        {2244, "Portrait:"},
    };
    return texts;
}

} // namespace kit
