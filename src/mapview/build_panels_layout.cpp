// The map tools' build panels: eleven layouts docked below the map, each with the control ids the
// panels' handler and refresh name. Positions are our own. A panel is 232 x 230, so that it stands
// between the overview map and the narrow side list; the paint and overview panels, whose six swatch
// columns and cargo filter need more, are 460 wide.
#include "mapview/layout_parts.h"
#include "mapview/main_window_ids.h"

#include "ui/control.h"
#include "ui/win_fields.h"

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

// The layout tables keep one control to a line, laid out by hand.
// clang-format off
namespace {

namespace button = win_field::button;
namespace picture = win_field::picture;
namespace list = win_field::list;

constexpr RecordField kPanelButton[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 1},
                                        {button::marginX, 2, 2}, {button::marginY, 2, 4}};
constexpr RecordField kMarker[] = {{picture::fillMode, 4, 4}};
constexpr RecordField kFrameMarker[] = {{picture::fillMode, 4, 5}};
constexpr RecordField kBackdrop[] = {{picture::image, 2, 1}}; // image 1: the plain backdrop of every set used
constexpr RecordField kWideBackdrop[] = {{picture::image, 2, 9}}; // the overview's, 460 wide
constexpr RecordField kSwatch[] = {{picture::image, 2, 0}};
// A list's well: the blueprint tile the editor's windows stand on, on which their white words read.
constexpr RecordField kListWell[] = {{picture::image, 2, 4}, {picture::fillMode, 4, 1}};
// A panel's list: 216 wide, its rows beside the scroll bar; the visible rows follow its height.
template <int Rows>
constexpr RecordField kPanelList[] = {{list::visibleRows, 4, Rows}, {list::rowsLeft, 4, 4},  {list::rowsTop, 4, 4},
                                      {list::rowWidth, 4, 186},  {list::rowHeight, 4, 16}, {list::rowGap, 4, 2},
                                      {list::scrollBarX, 4, 196}, {list::textJustifyV, 4, 1},
                                      {list::keysEnabled, 4, 1},  {list::scrollBarAuto, 4, 1}};
constexpr RecordField kWidePanelList[] = {{list::visibleRows, 4, 8}, {list::rowsLeft, 4, 4},  {list::rowsTop, 4, 4},
                                          {list::rowWidth, 4, 200},  {list::rowHeight, 4, 16}, {list::rowGap, 4, 2},
                                          {list::scrollBarX, 4, 210}, {list::textJustifyV, 4, 1},
                                          {list::keysEnabled, 4, 1},  {list::scrollBarAuto, 4, 1}};

constexpr int32_t kWidth = 232, kWideWidth = 460, kHeight = 230;
constexpr uint8_t kYellowText = 10;
constexpr uint8_t kDarkText = 3; // near black, for words written on the light backdrop itself

// Captions outlive the catalog's spans: they are kept here for the run.
std::deque<std::string>& captions() {
    static std::deque<std::string> keep;
    return keep;
}
const char* keep(std::string s) {
    return captions().emplace_back(std::move(s)).c_str();
}

struct Panel {
    std::vector<CatalogControl> controls;
    int16_t width;

    explicit Panel(int16_t w = kWidth) : width(w) {
        controls.push_back({kPictureControl, 2000, -1, 0, 0, 0, w, kHeight, kOptNoPress, {}, {}, "bpbackdr.imb",
                            nullptr, w == kWidth ? std::span<const RecordField>(kBackdrop) : kWideBackdrop});
        button(2015, int16_t(w - 30), 4, 26, 20, "X");
    }
    // The backdrop as a picture of a set (the refresh or layout picks the image).
    void backdrop(const char* set) {
        controls[0].imageSet = set;
        controls[0].fields = kBackdrop;
    }
    void button(uint16_t id, int16_t x, int16_t y, int16_t w, int16_t h, const char* caption, uint16_t group = 0) {
        controls.push_back({kButtonControl, id, 1, group, x, y, w, h, kOptNoPixelHitTest, {}, {}, "buttons.imb",
                            caption, kPanelButton});
    }
    void marker(uint16_t id, int16_t x, int16_t y, int16_t w = 30, int16_t h = 4) {
        controls.push_back({kPictureControl, id, 0, 0, x, y, w, h, kOptNoPress, {}, {}, nullptr, nullptr, kMarker});
    }
    void picture(uint16_t id, int16_t x, int16_t y, int16_t w, int16_t h, const char* set = nullptr) {
        controls.push_back({kPictureControl, id, 0, 0, x, y, w, h, kOptNoPress, {}, {}, set, nullptr,
                            set ? std::span<const RecordField>(kSwatch) : std::span<const RecordField>(kMarker)});
    }
    void text(uint16_t id, int16_t x, int16_t y, int16_t w, const char* s) {
        controls.push_back({kTextControl, id, 0, 0, x, y, w, 16, 0, {}, {}, nullptr, s});
    }
    // A list 216 wide of the rows its height holds, or the wide panels' 230-wide list of eight, in a
    // dark well: its rows are written white (the chosen one yellow), which the light backdrop would
    // not show.
    void listBox(uint16_t id, int16_t x, int16_t y, int16_t h, std::span<const RecordField> fields,
                 uint16_t group = 0, const char* set = "listbox.imb") {
        const int16_t w = int16_t(fields.data() == kWidePanelList ? 230 : 216);
        controls.push_back({kPictureControl, 0, 0, group, x, y, w, h, kOptNoPress, {}, {}, "scenebg.imb", nullptr,
                            kListWell});
        controls.push_back({kListBoxControl, id, 0, group, x, y, w, h, 0, {}, {}, set, nullptr, fields,
                            kYellowText});
    }
    // A row of choices: each a marker above its button, `step` apart; ids step by `idStep`.
    void choiceRow(uint16_t firstMarker, uint16_t firstButton, int16_t y, std::initializer_list<const char*> labels,
                   int16_t width = 100, int16_t idStep = 1) {
        int16_t i = 0;
        for (const char* label : labels) {
            const int16_t x = int16_t(10 + (width + 10) * i);
            marker(uint16_t(firstMarker + idStep * i), x, int16_t(y - 6), width);
            button(uint16_t(firstButton + idStep * i), x, y, width, 28, label);
            ++i;
        }
    }
    // The size row: buttons 2008..2014 (sizes 1..7, or art styles for the station) with markers 2001..2007.
    void sizeRow(int16_t y, const char* const* labels = nullptr) {
        for (int16_t i = 0; i < 7; ++i) {
            const int16_t x = int16_t(8 + 31 * i);
            marker(uint16_t(2001 + i), x, int16_t(y - 6), 29);
            button(uint16_t(2008 + i), x, y, 29, 24, labels ? labels[i] : keep(std::to_string(i + 1)));
        }
    }
};

Panel stationPanel() {
    Panel p;
    static const char* const kStyles[7] = {"Any", "V", "C", "M", "T", "B", "K"};
    // The three sizes side by side, each price under its button.
    for (int16_t s = 0; s < 3; ++s) {
        const int16_t x = int16_t(8 + 74 * s);
        p.marker(uint16_t(1810 + s), x, 28, 68);
        p.button(uint16_t(1813 + s), x, 34, 68, 24, s == 0 ? "Small" : s == 1 ? "Medium" : "Large");
        p.controls.push_back({kTextControl, uint16_t(1804 + s), 0, 0, x, 60, 68, 28, 0, {}, {}, nullptr, " ", {},
                              kDarkText});
    }
    p.picture(1816, 8, 96, 90, 70, "bpstatn.imb");
    // The orientations beside the picture, three by three.
    for (int16_t o = 0; o < 9; ++o) {
        const int16_t x = int16_t(106 + 40 * (o % 3)), y = int16_t(102 + 28 * (o / 3));
        p.marker(uint16_t(2030 + o), x, int16_t(y - 6), 36);
        p.button(uint16_t(2039 + o), x, y, 36, 20, o < 8 ? keep(std::to_string(o)) : "A");
    }
    p.sizeRow(196, kStyles);
    return p;
}

Panel buildingPanel() {
    Panel p;
    // The list's scroll bar is as long as its five rows (its own picture set); the kind's cargos are
    // drawn on a dark well, their captions yellow.
    p.listBox(2601, 8, 28, kBuildingListHeight, kPanelList<5>, 0, kBuildingListImages);
    p.picture(2600, 8, 128, 100, 90, "bpbuild.imb");
    p.controls.push_back({kPictureControl, kBuildingCargoWell, 0, 0, 112, 128, 112, 90, kOptNoPress, {}, {},
                          "scenebg.imb", nullptr, kListWell});
    p.controls.push_back({kPictureControl, 2605, 0, 0, 112, 128, 112, 90, kOptNoPress, {}, {}, nullptr, nullptr, {}});
    return p;
}

Panel treesPanel() {
    Panel p;
    p.choiceRow(2118, 2116, 34, {"Plant", "Cut"});
    p.marker(2120, 120, 64, 100);
    for (int16_t i = 0; i < 8; ++i) {
        const int16_t x = int16_t(8 + 54 * (i % 4)), y = int16_t(80 + 50 * (i / 4));
        p.marker(uint16_t(2100 + i), x, int16_t(y - 6), 50);
        p.button(uint16_t(2108 + i), x, y, 50, 40, keep(std::to_string(i < 2 ? i + 1 : i + 2)));
    }
    p.sizeRow(196);
    return p;
}

Panel territoryPanel() {
    Panel p;
    p.listBox(4301, 8, 28, 148, kPanelList<8>);
    p.sizeRow(196);
    return p;
}

Panel heightPanel() {
    Panel p;
    p.choiceRow(2301, 2304, 34, {"Raise", "Smooth", "Level"}, 64);
    p.sizeRow(196);
    return p;
}

Panel paintPanel() {
    Panel p(kWideWidth);
    p.backdrop("bppaint.imb");
    p.choiceRow(2454, 2456, 8, {"Paint", "Mix"}, 70);
    // Eighteen swatches in six columns of three: marker, picture and caption. The marker, drawn
    // first, frames the whole swatch when lit; a press on the picture chooses as one on the caption.
    for (int16_t i = 0; i < 18; ++i) {
        const int16_t x = int16_t(3 + 54 * (i / 3)), y = int16_t(40 + 46 * (i % 3));
        p.marker(uint16_t(2418 + i), int16_t(x - 2), int16_t(y - 2), 54, 48);
        p.controls.back().fields = kFrameMarker;
        p.picture(uint16_t(2400 + i), x, y, 50, 24, "bppaint.imb");
        p.controls.back().options = 0;
        p.button(uint16_t(2436 + i), x, int16_t(y + 28), 50, 16, " ");
    }
    p.sizeRow(196);
    return p;
}

// The track panel's controls as they stand with every choice shown; `layoutTrackPanel` arranges them
// for the era and the options available.
Panel trackPanel(bool newer) {
    Panel p;
    p.backdrop("bptrack.imb");
    p.choiceRow(2200, 2201, 30, {"Single", "Double"}, 103, 2);
    p.choiceRow(2204, 2205, 70, {"Plain", "Electric"}, 103, 2);
    p.choiceRow(2208, 2209, 110, {"Wood", "Iron", "Stone"}, 64, 2);
    if (newer) p.choiceRow(2222, 2228, 150, {" ", " ", " "}, 64), p.choiceRow(2225, 2231, 190, {" ", " ", " "}, 64);
    return p;
}

Panel bulldozePanel() {
    Panel p;
    p.sizeRow(196);
    return p;
}

Panel fillPanel() {
    Panel p;
    p.choiceRow(2500, 2502, 34, {"Matching", "Flood"});
    p.choiceRow(2504, 2507, 94, {"Type", "Above", "Below"}, 64);
    return p;
}

Panel overviewPanel() {
    Panel p(kWideWidth);
    p.text(2012, 10, 8, 200, " ");
    const char* const kModes[5] = {"Cargo", "Stations", "Grades", "Overlay", "Company"};
    for (int16_t m = 0; m < 5; ++m)
        p.button(uint16_t(3611 + m), int16_t(10 + 88 * m), 30, 84, 24, kModes[m]);
    // The cargo filter's all and none, in mode 0 only (group 3606) beside the panel's caption.
    p.button(3603, 250, 4, 80, 22, "All", 3606);
    p.button(3604, 336, 4, 80, 22, "None", 3606);
    // The company list answers in mode 4 only (group 3610).
    p.listBox(3605, 10, 64, 150, kWidePanelList, 3610);
    return p;
}

struct Built {
    std::vector<Panel> panels;
    std::vector<CatalogLayout> layouts;
};

const Built& built() {
    static const Built b = [] {
        Built out;
        const struct {
            const char* name;
            Panel (*make)();
        } kinds[] = {
            {"bpaddstn.win", stationPanel},   {"bpaddbui.win", buildingPanel}, {"bpaddtre.win", treesPanel},
            {"bpterrit.win", territoryPanel}, {"bpraisea.win", heightPanel},   {"bppaintt.win", paintPanel},
            {"bpaddtra.win", [] { return trackPanel(false); }},
            {"bpaddtr2.win", [] { return trackPanel(true); }},
            {"bpbulldz.win", bulldozePanel},  {"bpfillte.win", fillPanel},     {"bpovervw.win", overviewPanel},
        };
        out.panels.reserve(std::size(kinds));
        for (const auto& k : kinds) out.panels.push_back(k.make());
        for (size_t i = 0; i < std::size(kinds); ++i)
            {
            const int16_t w = out.panels[i].width;
            out.layouts.push_back({kinds[i].name, w, kHeight, 0, 0, w, kHeight, 0, 0, out.panels[i].controls});
        }
        return out;
    }();
    return b;
}

} // namespace

std::span<const CatalogLayout> buildPanelCatalog() {
    return built().layouts;
}
// clang-format on
