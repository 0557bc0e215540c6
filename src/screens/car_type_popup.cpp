/*
 * Builds and draws the information on a car type or engine: its pictures on a slope and its
 * figures below, in a message box or in the buy window's panel. Both forms share one state:
 * loading pictures sets the shown row, and drawing reads it back and draws nothing once it has
 * been released. So loading must come before drawing, and release or reset after it. The message
 * box borrows that state while it is up, then hands back whatever was shown before. Tenders are
 * never shown alone there; the row of their engine stands in.
 */
#include "screens/car_type_popup.h"

#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "railway/building_types.h"
#include "railway/cargo_types.h"
#include "railway/railway_records.h"
#include "screens/message_box.h"
#include "screens/popup_text.h"
#include "screens/row_drawing.h"
#include "ui/control_commands.h"
#include "ui/picture.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/game_rules.h"
#include "world/message_windows.h"
#include "world/production_table.h"
#include "world/records/railway.h"
#include "world/rolling_stock.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr uint16_t kContentPicture = 111, kBuyInfoPanel = 1707;
constexpr int32_t kCarHeight = 400, kEngineHeight = 380;
constexpr uint32_t kPopupTimeout = 4000;
// The cargo effects are bases to which the cargo's row is added, see carTypeRevenueRate.
constexpr int32_t kRevenueEffect = 61, kCargoEffect = 62, kLateCargoEffect = 241;
constexpr int32_t kWeightUnitText = 2748, kSpeedUnitText = 2747, kMoneyUnitText = 3300;
// The slope the engine and its tender stand on: 12.5 up for every 25 along, over 29.
constexpr double kSlopeX = 0.862069, kSlopeY = 0.431034;

// What is shown, and the picture sets of the shown row and its tender.
struct CarPopupState {
    // Copied as a whole by showCarTypePopup to save and restore it, apart from the set pointers,
    // which are held here and released in releaseCarTypePictures.
    CarTypePopupState shown;
    ImageSet* sets[2] = {};
};
CarPopupState g_carPopup;

std::string text(int32_t n) {
    return getText(n);
}
using popup_text::capitalised;
using popup_text::pair;
using popup_text::whole;
// The code need not end in a zero byte when it fills its array, so strnlen bounds the copy. The
// row must be valid; callers check it first.
std::string pictureSetName(int32_t row) {
    const CarType& c = g_carTypes[size_t(row)];
    return formatMessage("cr1%1.imb", std::string(c.code, strnlen(c.code, sizeof c.code)).c_str());
}
std::string labelOr(int32_t n, const char* fallback) {
    const char* t = getText(n);
    return t && *t ? t : fallback;
}

// The slot must be empty on entry, or its old set is lost. When the pack lacks the item the slot
// stays null, yet the count still rises, so loadedSets counts the sets asked for.
void loadSet(int32_t slot, int32_t row) {
    const std::string name = pictureSetName(row);
    if (packItemExists(name)) g_carPopup.sets[slot] = loadImageSet(name);
    ++g_carPopup.shown.loadedSets;
}

// The building kinds whose rules in force take the cargo, by name.
std::string takerNames(int32_t cargo) {
    std::string names;
    for (int32_t kind = 1; kind < kRegionRows; ++kind) {
        const ProductionEntry& e = productionEntry(kind);
        // A kind is named once however many of its slots take the cargo, and either of a slot's
        // two inputs will do.
        const bool takes = std::any_of(std::begin(e.slots), std::end(e.slots), [&](const ProductionSlot& s) {
            return isUnitTypeAvailable(s) && (s.input[0].cargo == cargo || s.input[1].cargo == cargo);
        });
        if (!takes) continue;
        if (!names.empty()) names += ", ";
        names += capitalised(text(buildingKindNameText(kind)));
    }
    return names;
}

std::string engineText(const CarType& car) {
    if (!isEngineTypeRow(car.engineType)) return {};
    const EngineType& e = g_engineTypes[size_t(car.engineType)];
    std::string s = "{[HJC]" + text(engineNameText(car.engineType)) + "}\n";
    // A figure with its unit: "Label (unit):" on the left, the figure on the right.
    const auto measured = [](int32_t label, int32_t unit, const std::string& figure) {
        return "{[HJL]" + text(label) + " (" + text(unit) + "):}{[HJR]" + figure + "}\n";
    };
    s += measured(154, kMoneyUnitText, whole(e.price));
    s += measured(155, kSpeedUnitText, whole(e.topSpeed));
    s += measured(157, kWeightUnitText, whole(e.loadCapacity));
    s += "{[HJL]" + text(156) + ":}{[HJR]" + whole(e.reliability) + " / 10}\n";
    s += pair(text(209), money(e.price) + " / " + money(e.upkeepBase) + " / " + money(e.runningCostBase));
    return s;
}

// Image 3 of the engine's set (and its tender's behind it) up the slope from the box's lower right.
void drawSlantedPictures(int32_t bx, int32_t by, int32_t bw, int32_t bh) {
    const int32_t rows[2] = {g_carPopup.shown.row, g_carPopup.shown.tenderRow};
    int32_t widths[2] = {0, 0};
    for (int k = 0; k < 2; ++k)
        if (isCarTypeRow(rows[k])) widths[k] = setImageWidth(pictureSetName(rows[k]).c_str(), 3);
    // While both pictures fit the room, total / 2 + offset is simply room / 2, whatever their
    // widths. In the popup (208 by 125) that is 138.62, so the engine goes 88.5 right and 65.25
    // down from the box's corner. Wider pairs start further back: a total of 300 gives 150, thus
    // 78.7 and 60.3.
    const double total = widths[0] + widths[1];
    const double room = g_carPopup.shown.popupForm ? 277.24 : 265.64;
    const double offset = std::max(0.0, (room - total) / 2);
    double ax = bx + bw - (total / 2 + offset) * kSlopeX;
    double ay = by + bh - (total / 2 + offset) * kSlopeY;
    for (int k = 0; k < 2; ++k) {
        if (!isCarTypeRow(rows[k])) continue;
        drawSetImage(pictureSetName(rows[k]).c_str(), 3, int32_t(ax), int32_t(ay), bx, by, bw, bh);
        // The tender follows by the engine's width along the slope: after an engine 100 wide it
        // goes 86.2 further right and 43.1 further down.
        ax += widths[k] * kSlopeX;
        ay += widths[k] * kSlopeY;
    }
}

void buildCarTypeContent(Window* w, int32_t x, int32_t y, int32_t width, int32_t height) {
    // The width 208 and the drop of 20 must match the popup box in drawCarTypeInfo, or the
    // pictures leave their background.
    const int32_t bx = x + (width - 208) / 2, by = y + 20;
    popup_text::addPicture(w, bx, by, "carbkg.imb", 0);
    popup_text::addPicture(w, bx - 8, by - 7, "eagled.imb", 14);
    popup_text::addContent(w, kContentPicture, x, y, width, height, drawCarTypeInfo);
    // This overwrites the car class chosen in the buy window; showCarTypePopup puts the old choice
    // back with the rest of the saved state.
    if (isCarTypeRow(g_carPopup.shown.row) && g_carTypes[size_t(g_carPopup.shown.row)].kind == kCarKindEngine)
        selectCarClassForEra();
}

void showCarTypePopup(int32_t x, int32_t y, int32_t unitTypeRow, bool pinned, const char* message) {
    const int32_t row = carTypeShownRow(unitTypeRow);
    if (row < 0) return;
    const CarTypePopupState saved = g_carPopup.shown;
    ImageSet* const savedSets[2] = {g_carPopup.sets[0], g_carPopup.sets[1]};
    // loadCarTypePictures releases whatever the slots hold. Without clearing them first, it would
    // free the saved sets, and the restore below would bring back dead pointers.
    g_carPopup.sets[0] = g_carPopup.sets[1] = nullptr;
    g_carPopup.shown.loadedSets = 0;
    loadCarTypePictures(row);
    g_carPopup.shown.popupForm = true;
    const bool car = g_carTypes[size_t(row)].kind == kCarKindCar;
    // The pictures are released as soon as this returns, so the box must be done with them by
    // then. A pinned box gets no timeout.
    showMessageBox(message, pinned ? kBoxHelp : kBoxOk, x, y, nullptr, 0, car ? kCarHeight : kEngineHeight,
                   buildCarTypeContent, nullptr, x != -1, pinned ? 0 : kPopupTimeout);
    releaseCarTypePictures();
    // Has to follow the release, which sets the shown row to -1 and the count to 0.
    g_carPopup.shown = saved;
    g_carPopup.sets[0] = savedSets[0], g_carPopup.sets[1] = savedSets[1];
}

} // namespace

// Takes a production rule, not a unit type: tells whether the rule holds in the current year,
// given the scenario's no-expiry setting.
bool isUnitTypeAvailable(const ProductionSlot& rule) {
    return productionSlotHolds(rule, int32_t(g_gameState.date.year), g_scenario.noExpiry != 0);
}

// A tender gives the first engine row with the same engine type; other valid rows give themselves.
// The result is -1 for a bad row or a tender without an engine.
int32_t carTypeShownRow(int32_t unitTypeRow) {
    if (!isCarTypeRow(unitTypeRow)) return -1;
    const CarType& c = g_carTypes[size_t(unitTypeRow)];
    if (c.kind != kCarKindTender) return unitTypeRow;
    for (int32_t r = 0; r < kCarTypeRows; ++r)
        if (g_carTypes[size_t(r)].kind == kCarKindEngine && g_carTypes[size_t(r)].engineType == c.engineType)
            return r;
    return -1;
}

// Releases first, so a row that can't be shown leaves nothing shown. The tender's set goes into
// slot 1 when the engine type has one with a valid row.
void loadCarTypePictures(int32_t unitTypeRow) {
    releaseCarTypePictures();
    const int32_t row = carTypeShownRow(unitTypeRow);
    if (row < 0) return;
    g_carPopup.shown.row = row;
    g_carPopup.shown.tenderRow = -1;
    loadSet(0, row);
    const CarType& c = g_carTypes[size_t(row)];
    if (c.kind == kCarKindEngine && isEngineTypeRow(c.engineType)) {
        const EngineType& e = g_engineTypes[size_t(c.engineType)];
        if (e.hasTender && isCarTypeRow(e.tenderCarRow)) {
            g_carPopup.shown.tenderRow = e.tenderCarRow;
            loadSet(1, e.tenderCarRow);
        }
    }
}

// May be called repeatedly, since each slot is cleared after its release. The popup form and the
// car class are kept.
void releaseCarTypePictures() {
    for (ImageSet*& set : g_carPopup.sets) {
        if (set) releaseResource(set);
        set = nullptr;
    }
    g_carPopup.shown.row = g_carPopup.shown.tenderRow = -1;
    g_carPopup.shown.loadedSets = 0;
}

void selectCarClassForEra() {
    selectCarClassForInfo(carClassForYear(int32_t(g_gameState.date.year)));
}

// Picks the cargo that stands for a car class. The first cargo whose model prefers the class wins;
// otherwise the first whose model merely is of that class, or -1. If cargo 2's model is of the
// class and cargo 5's prefers it, 5 is taken and classPreferred is set.
void selectCarClassForInfo(int32_t carClass) {
    g_carPopup.shown.carClass = carClass;
    g_carPopup.shown.classCargo = -1;
    g_carPopup.shown.classPreferred = false;
    int32_t fallback = -1;
    for (int32_t cargo = 0; cargo < kCargoTypeRows; ++cargo) {
        if (g_cargoTypes[cargo].firstYear > g_gameState.date.year) continue;
        const int32_t row = findEngineModel(cargo);
        // The model found may carry another cargo, and such a row doesn't count for this one.
        if (!isCarTypeRow(row) || g_carTypes[size_t(row)].cargo != cargo) continue;
        if (g_carTypes[size_t(row)].preferredCarClass == carClass) {
            g_carPopup.shown.classCargo = cargo;
            g_carPopup.shown.classPreferred = true;
            break;
        }
        if (fallback < 0 && g_carTypes[size_t(row)].carClass == carClass) fallback = cargo;
    }
    if (!g_carPopup.shown.classPreferred) g_carPopup.shown.classCargo = fallback;
    // Sent after the choice is stored, so that a redraw reads the new values.
    routeEventArgs(CMD_REFRESH, kBuyInfoPanel, 0, 0);
    routeEventArgs(CMD_REFRESH, kContentPicture, 0, 0);
}

int32_t carClassForInfo() {
    return g_carPopup.shown.carClass;
}

const CarTypePopupState& carTypePopupState() {
    return g_carPopup.shown;
}

// Five sevenths of the base price times the general and the cargo's own effect: a price of 70 with
// both factors at 1 gives 50. The own effect is 62 + cargo up to row 31 (93) and 241 + cargo from
// row 32 (273). Without a current company, company 0 is asked.
double carTypeRevenueRate(int32_t cargo) {
    if (!isCargoTypeRow(cargo)) return 0;
    const uint32_t company = g_currentCompanyId > 0 ? uint32_t(g_currentCompanyId) : 0;
    const int32_t own = cargo >= 32 ? kLateCargoEffect + cargo : kCargoEffect + cargo;
    return double(g_cargoTypes[cargo].basePrice) * 5.0 / 7.0 *
           double(getEffectFactor(kRevenueEffect, company, 0, 0)) *
           double(getEffectFactor(own, company, 0, 0));
}

std::string carTypeInfoText(int32_t unitTypeRow) {
    if (!isCarTypeRow(unitTypeRow)) return {};
    const CarType& c = g_carTypes[size_t(unitTypeRow)];
    const std::string unit = text(kWeightUnitText);
    if (c.kind == kCarKindEngine) return engineText(c);
    // Tenders and cars without a valid cargo get just their weight; this test also guards the
    // cargo table lookups below.
    if (c.kind != kCarKindCar || !isCargoTypeRow(c.cargo))
        return "{[HJL]Weight:}{[HJR]" + whole(c.loadedWeight) + " " + unit + "}\n";
    std::string s =
        "{[HJC]" + formatMessage(text(138), capitalised(text(cargoNameText(c.cargo))).c_str()) + "}\n";
    // Dining cars and cabooses get the heading alone.
    if (c.cargo != kCargoDining && c.cargo != kCargoCaboose) {
        s += pair(text(210), money(carTypeRevenueRate(c.cargo)));
        s += pair(text(211), whole(g_cargoTypes[c.cargo].lifetimeDays));
        s += "{[HJL]" + labelOr(2896, "Loaded Weight") + ":}{[HJR]" + whole(c.loadedWeight) + " " + unit +
             "}\n";
        s +=
            "{[HJL]" + labelOr(2897, "Empty Weight") + ":}{[HJR]" + whole(c.emptyWeight) + " " + unit + "}\n";
        s += formatMessage("\n\n%1\n", text(102).c_str()) + takerNames(c.cargo);
    }
    return s;
}

void drawCarTypeInfo(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                     int32_t) {
    if (!isCarTypeRow(g_carPopup.shown.row)) return;
    const bool popup = g_carPopup.shown.popupForm;
    const int32_t bw = popup ? 208 : 293, bh = popup ? 125 : 153;
    const int32_t bx = x + (w - bw) / 2, by = y + (popup ? 20 : 44);
    drawSlantedPictures(bx, by, bw, bh);
    // On the message box's light paper its own near-black ink; in the buy window the screens' light one.
    const Drawing d(popup ? 3 : 0);
    const CarType& c = g_carTypes[size_t(g_carPopup.shown.row)];
    // The years lie inside the picture box, which in the popup spans 20 to 145 with the line at
    // 122, so they must be drawn after the pictures.
    if (c.kind == kCarKindEngine)
        d.text(formatMessage("{[HJC]%1 - %2}", whole(c.firstYear).c_str(), whole(c.lastYear).c_str()), x,
               y + (popup ? 122 : 175), w, 14, x, y, w, h);
    const std::string body = carTypeInfoText(g_carPopup.shown.row);
    if (popup)
        d.text(body, x + 1, y + 180, w - 2, h - 180, x, y, w, h);
    else
        d.text(body, x + 26, y + 220, 341, h - 220, x, y, w, h);
}

void installCarTypePopupHooks() {
    g_messageWindowHooks.showCarTypeInfo = showCarTypePopup;
}

void resetCarTypePopupState() {
    // The sets must be released before the state is overwritten, or their pointers would be lost.
    releaseCarTypePictures();
    g_carPopup = CarPopupState{};
}

void showCarInfo(int32_t x, int32_t y, int32_t unitId, bool pinned, const char* message) {
    // The sign is tested before the cast, which would turn -1 into a huge id. Units that are no
    // longer live show nothing.
    if (unitId <= 0 || !isLiveRecord(g_trainUnitTable, uint32_t(unitId))) return;
    showCarTypeInfo(x, y, getTrainCar(uint32_t(unitId))->carType, pinned, message);
}
