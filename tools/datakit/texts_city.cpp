// The English texts of the map editor's city settings window and territory settings box.
#include "datakit/texts.h"

namespace kit {

// Returns one table, built on the first call and shared by all later ones. Each row carries its
// own number, so a row's position means nothing and the numbers may jump: 3395 stands beside 2316,
// whose subject it shares, and no row fills the gap between 1163 and 1165. The names of city kinds
// lie in two runs, 1130 to 1134 and 3040 to 3043, so a kind's number cannot be had by adding to
// 1130 alone.
const std::vector<KitText>& cityEditorTexts() {
    // Every text is a literal that lasts as long as the program, so a plain list is enough and no
    // separate store of strings has to be kept alive.
    static const std::vector<KitText> texts = {
        {189, "Name and size"},
        {370, "There is no other city to copy from."},
        {397, "Copy the weights of which city?"},
        {459, "Name of the city:"},
        {460, "Kind of city:"},
        {461, "Size:"},
        {462, "Station style:"},
        {545, "Growth:"},
        {1130, "Hamlet"},
        {1131, "Village"},
        {1132, "Small town"},
        {1133, "Town"},
        {1134, "Large town"},
        {1152, "Tiny"},
        {1153, "Small"},
        {1154, "Medium"},
        {1155, "Large"},
        {1156, "Huge"},
        {1160, "Victorian"},
        {1161, "Colonial"},
        {1162, "Mission Revival"},
        {1163, "Tudor"},
        {1165, "Kyoto Revival"},
        {2316, "Building kinds this city can grow in %1: %2. By %3: %4."},
        {3395, "From %1"}, // the selected kind's first year
        {2390, "There is no territory with that number."},
        {2391, "That territory is not a group."},
        {2392, "The first territory is always a group."},
        {2393, "This group still holds other territories."},
        {2394, "Percentage:"},
        {2395, "Group"},
        {2396, "Part of group number:"},
        {2397, "Listed on its own"},
        {2398, "Separate train and track rights"},
        {2399, "Each right has a row of its own."},
        {2401, "For sale"},
        {2402, "Base price:"},
        {2403, "Territory settings"},
        {2411, "A group may hold other territories."},
        {3040, "Small city"},
        {3041, "City"},
        {3042, "Large city"},
        {3043, "Metropolis"},
    };
    return texts;
}

} // namespace kit
