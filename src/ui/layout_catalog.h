// The catalog's types: the one source of the layouts the data kit writes, of the program's control-text
// rows and of the English texts those rows name, so that layouts, rows and texts never drift apart.
#pragma once
#include "ui/control.h"
#include "ui/win_layout.h"

#include <cstdint>
#include <span>

struct CatalogText {
    uint16_t number; // language text number; 0 = none
    const char* english;
};

// One field of a kind's own part of its fixed record: its offset, width in bytes and value.
struct RecordField {
    uint16_t at;
    uint8_t size;
    int32_t value;
};

// Fields four, two and one bytes wide, for the layouts' record tables.
namespace record_field {
constexpr RecordField u32(uint16_t at, int32_t v) {
    return {at, 4, v};
}
constexpr RecordField u16(uint16_t at, int32_t v) {
    return {at, 2, v};
}
constexpr RecordField u8(uint16_t at, int32_t v) {
    return {at, 1, v};
}
} // namespace record_field

struct CatalogControl {
    uint16_t typeBit;
    uint16_t id;
    int8_t layer;
    uint16_t group;
    int16_t x, y, width, height;
    uint32_t options;
    CatalogText caption;            // a control-text row of kind 0
    CatalogText help;               // a control-text row of kind 1
    const char* imageSet = nullptr; // the control's image set
    // The text block after the record: a button's caption, a text's text, a list's row image set or
    // a check box's label.
    const char* text = nullptr;
    std::span<const RecordField> fields = {};
    uint8_t style = 0;    // the colour index of its text
    uint8_t hJustify = 0; // its text's placement: 0 centre, 2 left, other right
    uint8_t vJustify = 0; // its lines' placement: 0 centre, 4 bottom, other top
};

// A picture whose right press shows the pop-up of the person it stands for: it takes presses, not
// hovers, over its whole rectangle.
constexpr uint32_t kPersonHelp = kOptNoHover | kOptNoPixelHitTest;

struct CatalogLayout {
    const char* name;
    int32_t width, height;
    int32_t frameX, frameY, frameW, frameH;
    int32_t movable;
    int32_t helpLineControlId;
    std::span<const CatalogControl> controls;
};

// The toolkit's own layouts in the catalog: the kit's test dialog and the gallery. The windows' layouts
// lie beside the windows that own them; app/layout_catalog.h joins them all.
std::span<const CatalogLayout> toolkitCatalog();
// The gallery: one or more controls of every kind the toolkit draws by itself, in the kit's image sets.
constexpr const char* kGalleryLayoutName = "GALLERY.WIN";
enum : uint16_t {
    kGalleryButton = 3,
    kGalleryToggle = 4,
    kGalleryCheckBox = 5,
    kGalleryRadioFirst = 6, // three radio buttons, 6 to 8
    kGalleryEdit = 9,
    kGalleryZone = 11,
    kGalleryAnimation = 13,
    kGalleryList = 17,
    kGalleryScrollBar = 18,
    kGalleryDropDown = 19,
    kGalleryHelpLine = 20,
};
class Window;
// Fills the gallery's list and drop-down with their rows; the layout cannot hold rows.
void fillGallery(Window& window);
// The gallery program's start on a started toolkit: the layout loaded into the window, put on the
// stack and filled; then, as a program's start-up does once its first screen is built, the screen
// update is let run and the whole screen drawn and presented. False when the layout is missing.
bool openGallery(Window& window);
// The layout as the kit writes it (no texts inside: they come from the control-text rows).
WinLayout catalogWinLayout(const CatalogLayout& layout);
