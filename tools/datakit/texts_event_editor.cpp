// The English texts of the event editor: its page titles, its labels and its refusals.
#include "datakit/texts.h"

namespace kit {

const std::vector<KitText>& eventEditorTexts() {
    static const std::vector<KitText> texts = {
        // The count of effects set; %1 the count.
        {93, "Effects set: %1"},
        // A scope the condition's words need cannot be turned off.
        {333, "The condition speaks of companies: the event is tested for each company."},
        {334, "The condition speaks of chairmen: the event is tested for each chairman."},
        {335, "The condition can't be read. Correct it before leaving with OK."},
        {1292, "Condition"},
        {1293, "Messages"},
        {1294, "When tested"},
        {1295, "Effects"},
        {1296, "Effects of the first answer"},
        {1297, "Effects of the second answer"},
        {2019, "Fires only once"},
        {2159, "Name in the list"},
        {2379, "The condition speaks of territories: the event is tested for each territory."},
        // The option's label for year-end text events.
        {3351, "Writes its text even when the condition fails"},
    };
    return texts;
}

} // namespace kit
