// Names the railway's fixed rows give to kit items, shared by the generator and the kit's tests.
#pragma once
#include "datakit/texts.h"

#include <string>
#include <vector>

namespace kit {

// "cr<rotation + 1><code>.imb".
std::string carImageSetName(int carRow, int rotation);
// Every car image set, each once (rows sharing a code share their sets).
std::vector<std::string> carImageSetNames();
// "bl<rotation + 1><code>.imb"; a station row's sixth character is its art style's letter.
std::string buildingImageSetName(int row, int rotation, int artStyle);
// The names of the cargo kinds, building kinds and engine types at their text numbers.
std::vector<KitText> railwayTexts();

} // namespace kit
