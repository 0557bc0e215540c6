// The English texts of the map editor's undo button and its terrain import from a picture.
#include "datakit/texts.h"

namespace kit {

const std::vector<KitText>& editorTexts() {
    static const std::vector<KitText> texts = {
        // The undo button's help while it undoes, and while it redoes.
        {49, "Undo the last change to the map"},
        {50, "Redo the change just undone"},
        // The picture import's file prompt, four texts shown joined, and its height scale (%1 the file).
        {248, "Make the new map's hills from a picture. "},
        {249, "Type the path of a PCX picture: "},
        {250, "bright pixels become high ground, dark ones low. "},
        {251, "The picture is stretched to fit the map."},
        {252, "How high should the hills of %1 be, in percent (1 to 2000)?"},
        // Nothing to redo, nothing to undo.
        {368, "There is nothing to redo."},
        {369, "There is nothing to undo."},
    };
    return texts;
}

} // namespace kit
