#include "detail_windows/station_cargo_box.h"

#include "engine/bitmap.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/image_set.h"
#include "engine/language.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "railway/cargo_types.h"
#include "railway/railway_records.h"
#include "screens/screen_switch.h"
#include "world/records/railway.h"
#include "world/rolling_stock.h"
#include "world/screen_mode.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

StationCargoBoxState g_cargoBox;

namespace {

constexpr const char* kCarPictures = "side06_5.imb";
constexpr const char* kBarPictures = "cargobar.imb";
constexpr int kSuppliedHeading = 191, kDemandedHeading = 192, kMoreHeading = 194;
constexpr int kFirstBarText = 96, kSecondBarText = 97;
constexpr int32_t kMainFont = 5, kSmallFont = 2;
constexpr int32_t kBlockStep = 5, kLayerRise = 4, kBlocksPerLayer = 8;
constexpr int32_t kFigureBlock = 10000, kSixth = 1666;
constexpr int32_t kSmallLabelW = 60;
// How far the pop-up's rectangle reaches above and below its content.
constexpr int32_t kPopupMarginY = 5;
constexpr int32_t kPopupGroupGap = 6;
// A column as narrow as a car and a little room on each side.
constexpr int32_t kNarrowestColumn = 44;
bool fullLayout() {
    return !g_cargoBox.compact && !g_cargoBox.popup;
}
int32_t labelLines() {
    return fullLayout() ? 2 : 1;
}
// Ink on the box's light ground, the side list's ink on its dark rows, and the two amount colours
// (below 10, from 10 on).
constexpr int32_t kInk = 3, kSideListInk = 0;
constexpr const char* kFewColour = "[C3]";
constexpr const char* kManyColour = "[C9]";
// On the train screen the box takes the train row's place on its dark board: light ink there.
bool onTrainBoard() {
    return !g_cargoBox.popup && !g_cargoBox.compact && g_screenMode == kTrainDetailScreen;
}

// Fonts and image sets held for one drawing, released with it. A measuring pass holds none and so
// draws nothing, while every position is worked out as for the drawing.
struct Tools {
    Font* font = nullptr;
    ImageSet* cars = nullptr;
    ImageSet* bars = nullptr;
    Tools(int32_t fontNumber, bool draw) {
        if (!draw) return;
        font = loadFont(fontNumber);
        if (packItemExists(kCarPictures)) cars = loadImageSet(kCarPictures);
        if (packItemExists(kBarPictures)) bars = loadImageSet(kBarPictures);
    }
    ~Tools() {
        if (font) releaseResource(font);
        if (cars) releaseResource(cars);
        if (bars) releaseResource(bars);
    }
    Tools(const Tools&) = delete;
    Tools& operator=(const Tools&) = delete;
};

struct Clip {
    int32_t left, top, right, bottom;
};

void text(const Tools& t, const std::string& s, int32_t x, int32_t y, int32_t w, int32_t h, const Clip& c) {
    if (t.font)
        Font::drawText(t.font, &g_backBuffer, s.c_str(), x, y, w, h,
                       (g_cargoBox.compact && !g_cargoBox.popup) || onTrainBoard() ? kSideListInk : kInk, 2,
                       1, true, c.left, c.top, c.right, c.bottom, 1);
}

void image(ImageSet* set, int32_t n, int32_t x, int32_t y, const Clip& c) {
    if (!set || n < 0 || uint32_t(n) >= set->imageCount) return;
    drawImage(ImageSet::image(set, uint32_t(n)), &g_backBuffer, x, y, true, c.left, c.top, c.right, c.bottom,
              16, 0, 1, kNoTint);
}

std::string upper(const char* s) {
    std::string out = s ? s : "";
    for (char& ch : out)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return out;
}

// The partner whose amount the merging option folds into a kind: 41 into 36, 40 into 39.
int32_t partnerOf(int32_t kind) {
    return kind == 36 ? 41 : kind == 39 ? 40 : -1;
}
bool foldedAway(const uint8_t* flags, int32_t kind) {
    return (kind == 41 && flags[36]) || (kind == 40 && flags[39]);
}

// The kinds of a group in the order the station operations give them; with merging on, a partner
// kind shown through its pair is left out.
std::vector<int32_t> groupKinds(const Station* s, bool demanded) {
    std::vector<int32_t> kinds;
    const bool merge = cargoMergingOn();
    const int32_t count =
        demanded ? Station::countDemandedCargoTypes(s, false) : Station::countSuppliedCargoTypes(s, false);
    for (int32_t n = 0; n < count; ++n) {
        const int32_t k =
            demanded ? Station::nthDemandedCargoType(s, n) : Station::nthSuppliedCargoType(s, n);
        if (!isCargoTypeRow(k) || k >= 44) continue;
        if (merge && foldedAway(demanded ? s->demanded : s->supplied, k)) continue;
        kinds.push_back(k);
    }
    return kinds;
}

ImageSet* carSet(const Tools& t, int32_t kind, int32_t* frame) {
    const int32_t row = findEngineModel(kind);
    *frame = isCarTypeRow(row) && g_carTypes[size_t(row)].imageIndex != 0xFFFF
                 ? g_carTypes[size_t(row)].imageIndex
                 : -1;
    return t.cars;
}

// In the full layout the amount stands on a line of its own, centred under the name as the stack is
// over it: beside the name the main font's long names ran into the next column or lost the amount to
// the ellipsis, and at the column's right end it read as the next kind's.
std::string amountLabel(const std::string& name, int32_t amount, char mark) {
    std::string s = fullLayout() ? "[HJC]" + name + "\n{[N1]" : name + "{[HJR][N1]";
    s += mark;
    s += amount >= 10 ? kManyColour : onTrainBoard() ? "[C0]" : kFewColour;
    s += std::to_string(amount) + "}";
    return s;
}

// One group: heading, then columns of stacks with their labels. Returns the y below it.
int32_t drawGroup(const Tools& t, const CargoBoxLayout& l, const Station* s, bool demanded, int32_t x,
                  int32_t y, const Clip& c) {
    const int32_t lineH = l.font == kMainFont ? 14 : 10;
    text(t, getText(demanded ? kDemandedHeading : kSuppliedHeading), x + 4, y, l.width - 8, lineH, c);
    y += lineH;
    const std::vector<int32_t> kinds = groupKinds(s, demanded);
    if (kinds.empty()) return y;
    const int32_t columnW = std::max(1, l.width / l.firstRowKinds);
    const int32_t carW = 40, carH = 16;
    // The height a stack of n pictures takes: the first picture and the rise of the last. A stack rises
    // from its column's foot, or in the compact row hangs down from its top.
    auto stackHeight = [&](int32_t n) {
        const int32_t last = std::max(n, 1) - 1, step = std::abs(l.stackStep);
        return carH + last / 2 * step + last % 2 * step / 2;
    };
    // Elsewhere a row has room for the tallest stack there can be; the pop-up's height is fixed and its
    // rows hold only three kinds, so there a row is as tall as its own tallest stack.
    auto rowStackHeight = [&](size_t first) {
        if (!g_cargoBox.popup) return stackHeight(l.stackMax);
        int32_t most = 1;
        for (size_t i = first; i < kinds.size() && i < first + size_t(l.firstRowKinds); ++i)
            most = std::max(most, cargoBoxAmount(s, kinds[i], demanded, l.stackMax));
        return stackHeight(most);
    };
    // The pop-up's label runs across the whole column under a stack centred in it: a little room
    // keeps the pictures' feet off the letters.
    const int32_t labelGap = g_cargoBox.popup ? 4 : 1;
    const bool amountBeside = !fullLayout() && (!demanded || demandFiguresShown());
    int32_t stackH = rowStackHeight(0);
    for (size_t i = 0; i < kinds.size(); ++i) {
        const int32_t column = int32_t(i) % l.firstRowKinds;
        if (column == 0 && i > 0) {
            y += stackH + labelGap + labelLines() * lineH + 1;
            stackH = rowStackHeight(i);
            // A continuation row is headed in the full layout.
            if (!g_cargoBox.compact && !g_cargoBox.popup) {
                text(t, getText(kMoreHeading), x + 4, y, l.width - 8, lineH, c);
                y += lineH;
            }
        }
        const int32_t k = kinds[i];
        const int32_t amount = cargoBoxAmount(s, k, demanded, l.stackMax);
        const int32_t colX = x + column * columnW;
        int32_t frame = -1;
        ImageSet* set = carSet(t, k, &frame);
        const int32_t step = l.stackStep > 0 && !demanded && s->supplied[k] == 2 ? 6 : l.stackStep;
        const int32_t baseX = colX + (columnW - carW) / 2;
        const int32_t baseY = l.stackStep > 0 ? y + stackH - carH : y;
        // A pair's second car stands half a car to the right, or in a column narrowed to hold a car as
        // far as the column leaves room for, so it never stands on the next kind's stack. (The compact
        // row's columns are narrower than a car: its stacks overlap by design.)
        const int32_t spare = columnW - carW;
        const int32_t pairShift = spare >= 0 ? std::min(spare - spare / 2, carW / 2) : carW / 2;
        for (int32_t j = 0; j < amount; ++j) {
            const int32_t dx = (j % 2) * pairShift;
            const int32_t rise = (j / 2) * step + (j % 2) * step / 2;
            image(set, frame, baseX + dx, baseY - rise, c);
        }
        std::string name = upper(getText(g_cargoBox.compact ? cargoShortNameText(k) : cargoNameText(k)));
        // A name wider than its room would break in two and push its amount out of the label, or,
        // with the amount on its line, lose the amount to the ellipsis.
        const std::string amountText = (demanded ? "@" : "x") + std::to_string(amount) + " ";
        const int32_t room =
            columnW - 4 - (amountBeside && t.font ? Font::textWidth(t.font, amountText.c_str()) : 0);
        if (t.font && Font::textWidth(t.font, name.c_str()) > room)
            name = upper(getText(cargoShortNameText(k)));
        std::string label;
        if (!demanded)
            label = amountLabel(name, amount, 'x');
        else if (demandFiguresShown())
            label = amountLabel(name, amount, '@');
        else
            label = "[HJC]" + name;
        text(t, label, colX + 2, y + stackH + labelGap, columnW - 4, labelLines() * lineH, c);
    }
    return y + stackH + labelGap + labelLines() * lineH + 1;
}

// The label takes the room up to the next bar, or to the box's edge.
void drawBar(const Tools& t, const CargoBoxLayout& l, int64_t figure, int textNumber, int32_t x,
             int32_t baseY, int32_t labelW, const Clip& c) {
    const int32_t lineH = l.font == kMainFont ? 14 : 10;
    text(t, getText(textNumber), x, baseY + 2, labelW, lineH, c);
    const CargoBar bar = cargoBarBlocks(figure, l.maxBlocks);
    const ImageRecord* block = t.bars && t.bars->imageCount > 0 ? ImageSet::image(t.bars, 0) : nullptr;
    if (!block) return;
    const int32_t blockH = frameHeight(block, 0);
    for (int32_t i = 0; i < bar.blocks; ++i) {
        const int32_t bx = x + ((i % kBlocksPerLayer) + 1) * kBlockStep;
        const int32_t by = baseY - blockH - (i / kBlocksPerLayer) * kLayerRise;
        // The last block shows its sixths from the bottom up.
        const int32_t shown = i == bar.blocks - 1 ? bar.lastSixths : 6;
        const int32_t top = by + blockH - blockH * shown / 6;
        drawImage(block, &g_backBuffer, bx, by, true, c.left, std::max(c.top, top), c.right, c.bottom, 16, 0,
                  1, kNoTint);
    }
}

bool shownStation(int32_t id) {
    return id > 0 && g_stationTable && isLiveRecord(g_stationTable, uint32_t(id)) &&
           !getStation(uint32_t(id))->deleted;
}

// Draws the box, or only measures it; returns the height it takes (0 when nothing is shown).
int32_t layBox(int32_t rowStation, int32_t x, int32_t y, int32_t w, int32_t h, bool draw) {
    int32_t id = rowStation;
    if (!g_cargoBox.compact && !g_cargoBox.popup) {
        if (g_screenMode == kStationDetailScreen) id = g_selectedStationId;
        if (g_screenMode == kTrainDetailScreen) id = g_cargoBox.trainScreenCargoStation;
    }
    // A station gone while shown draws nothing.
    if (!shownStation(id) || w <= 0 || h <= 0) return 0;
    const Station* s = getStation(uint32_t(id));
    const CargoBoxLayout l = cargoBoxLayout(w);
    if (g_cargoBox.popup) {
        // The pop-up hands over its content widened by a margin on every side, past the frame's inner
        // edge: the box keeps to the content itself.
        x += (w - l.width) / 2, w = l.width;
        y += kPopupMarginY, h -= 2 * kPopupMarginY;
        if (draw && h <= 0) return 0;
    }
    const Clip clip{x, y, x + w - 1, y + h - 1};
    const Tools t(l.font, draw);
    const int32_t lineH = l.font == kMainFont ? 14 : 10;
    int32_t at = y + 2;
    if (l.title) {
        const std::string name(s->name, strnlen(s->name, sizeof s->name));
        text(t, g_mapEditorMode ? formatMessage("%1) %2", std::to_string(id).c_str(), name.c_str()) : name,
             x + 4, at, l.width - 8, lineH, clip);
        at += lineH;
    }
    const bool compact = g_cargoBox.compact && !g_cargoBox.popup;
    // The compact row keeps its bars at the right; the others under the groups.
    const CargoBoxLayout groups = [&] {
        CargoBoxLayout g = l;
        if (compact) g.width = l.width - 110;
        return g;
    }();
    // A full box as wide as two groups and the bars (the train screen's, in the row's place) sets the
    // demanded group beside the supplied one and the bars beside both, so its height holds them.
    const bool wide = fullLayout() && w >= 2 * l.width + l.secondBarX + kSmallLabelW + 8;
    // There a group of more kinds than a row holds would need a second row the box has no height for:
    // the two groups share the room of both in one row, a column to each kind, the columns narrowed as
    // far as a car's width where the kinds need it.
    CargoBoxLayout supplies = groups, demands = groups;
    int32_t demandsX = wide ? x + l.width : x;
    if (wide) {
        const int32_t ns = std::max<int32_t>(int32_t(groupKinds(s, false).size()), 1);
        const int32_t nd = l.demanded ? std::max<int32_t>(int32_t(groupKinds(s, true).size()), 1) : 0;
        if (ns > l.firstRowKinds || nd > l.firstRowKinds) {
            // Beyond the narrowest columns' count the kinds left over still go to a row of their own.
            const int32_t most = 2 * l.width / kNarrowestColumn;
            const int32_t cs = std::min(ns, std::max(most - nd, most / 2));
            const int32_t cd = nd > 0 ? std::max(std::min(nd, most - cs), 1) : 0;
            const int32_t columnW =
                std::max(2 * l.width / std::max(cs + cd, 2 * l.firstRowKinds), kNarrowestColumn);
            supplies.firstRowKinds = cs, supplies.width = cs * columnW;
            demands.firstRowKinds = std::max(cd, 1), demands.width = cd * columnW;
            demandsX = x + supplies.width;
        }
    }
    const int32_t groupsTop = at;
    at = drawGroup(t, supplies, s, false, x, at, clip);
    if (l.demanded) {
        // In the pop-up a gap sets the demanded group's heading apart from the supplied group's last
        // labels, which it stood right under and read as the next group's.
        const int32_t gap = g_cargoBox.popup ? kPopupGroupGap : 0;
        const int32_t demandedEnd =
            drawGroup(t, demands, s, true, demandsX, wide ? groupsTop : at + gap, clip);
        at = wide ? std::max(at, demandedEnd) : demandedEnd;
    }
    const bool hidden = scenarioHidesStatistics();
    const int64_t figures[2] = {hidden ? 0 : int64_t(s->revenueSent),
                                hidden ? 0 : int64_t(s->revenueReceived)};
    const int32_t barsRise = (l.maxBlocks / kBlocksPerLayer) * kLayerRise + 8;
    const int32_t barX = compact ? x + l.width - 110 : wide ? x + 2 * l.width + 4 : x + 4;
    // Beside the groups the bars stand on the box's foot, as in the compact row.
    const int32_t baseY = compact ? y + h - lineH - 2 : wide ? y + h - lineH - 4 : at + barsRise;
    const int32_t firstLabelW = fullLayout() ? l.secondBarX - 2 : kSmallLabelW;
    const int32_t secondLabelW =
        fullLayout() ? std::min(x + w - 4 - (barX + l.secondBarX), l.width - l.secondBarX - 4) : kSmallLabelW;
    drawBar(t, l, figures[0], kFirstBarText, barX, baseY, firstLabelW, clip);
    drawBar(t, l, figures[1], kSecondBarText, barX + l.secondBarX, baseY, secondLabelW, clip);
    return std::max(at, baseY + 2 + lineH) + 2 - y;
}

} // namespace

// The rows' own loads then find the set in the cache.
void holdCargoBarPictures() {
    if (g_cargoBox.barHolds++ == 0 && packItemExists(kBarPictures))
        g_cargoBox.heldBars = loadImageSet(kBarPictures);
}
// The bar pictures stay held across a reset: their holders release them.
void resetStationCargoBoxState() {
    const StationCargoBoxState kept = g_cargoBox;
    g_cargoBox = StationCargoBoxState{};
    g_cargoBox.heldBars = kept.heldBars;
    g_cargoBox.barHolds = kept.barHolds;
}

void releaseCargoBarPictures() {
    if (g_cargoBox.barHolds == 0 || --g_cargoBox.barHolds > 0) return;
    if (g_cargoBox.heldBars) releaseResource(g_cargoBox.heldBars);
    g_cargoBox.heldBars = nullptr;
}

bool scenarioHidesStatistics() {
    return g_scenario.statisticsHidden != 0;
}
bool demandFiguresShown() {
    return g_gameState.demandFigures != 0;
}
bool cargoMergingOn() {
    return g_scenario.cargoSet != 0;
}

CargoBoxLayout cargoBoxLayout(int32_t rectWidth) {
    if (g_cargoBox.popup) return {kSmallFont, true, true, 9, 3, rectWidth - 20, 8 * 12, 8, 110};
    // The narrow side list's rows are narrower than the compact width: the box keeps to the row, or
    // the second bar's label is cut at its edge.
    if (g_cargoBox.compact) return {kSmallFont, true, false, 7, 5, std::min(275, rectWidth), 8 * 12, -5, 50};
    return {kMainFont, g_screenMode != kStationDetailScreen,           true,   9,
            5,         g_screenMode == kStationListScreen ? 385 : 405, 8 * 22, 8,
            50};
}

CargoBar cargoBarBlocks(int64_t v, int32_t maxBlocks) {
    if (v <= 0 || maxBlocks <= 0) return {0, 0};
    // Below one sixth the quotient rounds toward zero: still one block.
    const int64_t n = 1 + (v - kSixth) / kFigureBlock;
    int32_t sixths = int32_t((v % kFigureBlock) / kSixth);
    if (sixths == 0) sixths = 6;
    if (n >= maxBlocks) return {maxBlocks, n > maxBlocks ? 6 : sixths};
    return {int32_t(n), sixths};
}

int32_t cargoBoxAmount(const Station* s, int32_t k, bool demanded, int32_t stackMax) {
    if (!s || k < 0 || k >= 44) return 0;
    const int32_t partner = cargoMergingOn() ? partnerOf(k) : -1;
    int64_t amount;
    if (!demanded) {
        amount = s->waiting[k];
        if (partner >= 0) amount += s->waiting[partner];
    } else if (demandFiguresShown()) {
        amount = s->demanded[k];
        if (partner >= 0) amount = std::max<int64_t>(amount, s->demanded[partner]);
    } else {
        amount = 1;
    }
    return int32_t(std::clamp<int64_t>(amount, 0, stackMax));
}

void drawStationCargoBox(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                         int32_t) {
    layBox(0, x, y, w, h, true);
}

void drawStationCargoBoxRow(const char*, int32_t data, int32_t x, int32_t y, int32_t w, int32_t h, int32_t) {
    layBox(data, x, y, w, h, true);
}

int32_t cargoBoxRowHeight(int32_t station, int32_t w) {
    return layBox(station, 0, 0, w, 1, false);
}
