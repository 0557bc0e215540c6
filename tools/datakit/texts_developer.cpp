// The English texts of the developer commands: the multi-screen shot's two refusals.
#include "datakit/texts.h"

namespace kit {

const std::vector<KitText>& developerTexts() {
    static const std::vector<KitText> texts = {
        {344, "A multi-screen shot needs a display of more than 256 colours."},
        {367, "A multi-screen shot can only be taken on the main map screen."},
    };
    return texts;
}

} // namespace kit
