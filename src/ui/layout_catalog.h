// The one source of the layouts the data kit writes, of the program's control-text rows and of the
// English texts those rows name, so that layouts, rows and texts never drift apart.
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
    uint8_t style = 0; // the colour index of its text
    uint8_t hJustify = 0; // its text's placement: 0 centre, 2 left, other right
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

std::span<const CatalogLayout> layoutCatalog();
// The map tools' build panels, part of the catalog.
std::span<const CatalogLayout> buildPanelCatalog();
// The message box's layouts, part of the catalog.
std::span<const CatalogLayout> messageBoxCatalog();
// The file chooser and the file options window, part of the catalog.
std::span<const CatalogLayout> fileWindowCatalog();
// The train buy window, the train detail screen and the train list screen, part of the catalog.
std::span<const CatalogLayout> trainWindowCatalog();
// The main screen's chat window, part of the catalog, and the side list, info panel, status area and
// chat text of "MAINWIN.WIN".
std::span<const CatalogLayout> mainScreenCatalog();
// The game set-up screen, "SETUP.WIN" (layout_catalog_setup.cpp).
std::span<const CatalogLayout> setupScreenCatalog();
std::span<const CatalogControl> mainScreenPanelControls();
// The company book's controls of "COMPNDTL.WIN".
std::span<const CatalogControl> companyBookControls();
// The station screen, the station list and the improvement purchase dialog, part of the catalog.
std::span<const CatalogLayout> stationScreensCatalog();
// The chairman's screen and the chairmen's list, "PLAYRDTL.WIN" and "PLAYRLST.WIN" (layout_catalog_players.cpp).
std::span<const CatalogControl> playerDetailControls();
std::span<const CatalogControl> playerListControls();
// The company list screen, "COMPNLST.WIN" (layout_catalog_company_list.cpp).
std::span<const CatalogControl> companyListControls();
// The stock screen, "STOCKDTL.WIN" (layout_catalog_stock.cpp).
std::span<const CatalogControl> stockScreenControls();
// The scenario settings window, "mapset.win" (layout_catalog_scenario.cpp).
std::span<const CatalogLayout> scenarioSettingsCatalog();
// The video playback windows, the options window, the credits and the campaign screen
// (layout_catalog_periphery.cpp).
std::span<const CatalogLayout> peripheryCatalog();
// The options window, "settings.win" (layout_catalog_options.cpp).
std::span<const CatalogLayout> optionsWindowCatalog();
// The map editor's city settings window, "cityset.win" (layout_catalog_city.cpp).
std::span<const CatalogLayout> citySettingsCatalog();
// The event editor, "eventset.win" (layout_catalog_events.cpp).
std::span<const CatalogLayout> eventEditorCatalog();
// The credits, "credits.win", and the campaign screen's own controls of "CAMPAIGN.WIN"
// (layout_catalog_campaign.cpp).
std::span<const CatalogLayout> creditsCatalog();
std::span<const CatalogControl> campaignScreenControls();
// The scenario's result dialog, the year-end book and the high-score table (layout_catalog_year_end.cpp).
std::span<const CatalogLayout> yearEndCatalog();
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
