// The English texts of scenario events: the condition language's error messages.
#include "datakit/texts.h"

namespace kit {

const std::vector<KitText>& eventTexts() {
    static const std::vector<KitText> texts = {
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
        {2859, "%1 can't be ranked here: the event isn't tested for each company, player or territory it measures."},
    };
    return texts;
}

} // namespace kit
