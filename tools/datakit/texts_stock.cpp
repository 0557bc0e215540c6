// The English texts of the stock screen, the line charts' legends and the company purchase proposals.
#include "datakit/texts.h"

namespace kit {

const std::vector<KitText>& stockTexts() {
    static const std::vector<KitText> texts = {
        // The overview's trade links and their tooltips.
        {305, "Buy"},
        {306, "Buy 1,000 shares"},
        {307, "Sell"},
        {308, "Sell 1,000 shares"},
        {309, "Details"},
        {310, "Show the company's figures and chart"},
        // The overview's headings and the company view's.
        {43, "Share price"},
        {44, "Shares"},
        {45, "Value"},
        {46, "Trade"},
        {231, "This year"},
        {232, "Largest shareholders"},
        {233, "Chairman"},
        {234, "%1: choose to see this chairman's money and holdings"},
        {351, "There are no companies to show."},
        {421, "Show or hide this figure in the chart"},
        {1005, "Share price"},
        {1006, "Book value per share"},
        {1007, "Revenue per share"},
        {1008, "Earnings per share"},
        {1009, "Dividend per share"},
        {1010, "Growth"},
        {2160, "Buy 1,000 shares on margin"},
        {2161, "Sell 1,000 shares short"},
        {2262, "You are about to buy on margin: you borrow against your holdings, and a fall in prices may "
               "force them to be sold. Buy on margin?"},
        {2263, "You are about to sell short: a rise in the price may force you to buy the shares back at a "
               "loss. Sell short?"},
        // The purchase proposal: its window, its refusals, its question and its result.
        {24, "The shareholders accepted the offer to buy the company.\n\n"},
        {25, "The shareholders rejected the offer to buy the company.\n\n"},
        {159, "Price per share"},
        {160, "Shares outstanding"},
        {161, "Total cost"},
        {163, "Cash available: %1"},
        {164, "%1 offers to buy %2 at %3 a share. You hold %4 shares of %5 (%6). Do you accept?"},
        {386, "The company has not enough cash to pay for every share."},
        {387, "There is no other company to buy."},
        {388, "The company's last offer was rejected less than a year ago."},
        {529, "Choose the company to buy:"},
        {530, "Choose the price per share:"},
        {2864,
         "The shareholders vote on the offer; it is accepted when more than half of the shares vote yes."},
    };
    return texts;
}

} // namespace kit
