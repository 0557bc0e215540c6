// The car-type pop-up: one unit type (an engine with its tender, or a car) in a slanted picture with
// its figures, and for a car the buildings that take its cargo; the train buy window draws the same
// content inside its own panel. Also the test whether a production rule is in force, which the
// pop-ups share.
#pragma once
#include <cstdint>
#include <string>

struct ProductionSlot;

// Whether the rule is in force this year in this world: it names a cargo, the year lies in its
// years, its first cargo is in use, and each missing second or third cargo is allowed (a bonus above
// 0.01 once every participant runs 9011 or later, else the scenario's all-types flag).
bool isUnitTypeAvailable(const ProductionSlot& rule);

// The pop-up of a placed unit: its type's pop-up.
void showCarInfo(int32_t x, int32_t y, int32_t unitId, bool pinned, const char* text);

// The train buy window's use: the unit type's pictures (a tender's engine's; an engine's tender
// with it), held until released.
void loadCarTypePictures(int32_t unitTypeRow);
void releaseCarTypePictures();
// The car class shown: the era's (by the current year), or one given; the class's cargo is the first
// cargo row come into use whose car prefers the class, else the first whose car came in with it.
void selectCarClassForEra();
void selectCarClassForInfo(int32_t carClass);
int32_t carClassForInfo();

// The content's draw routine: in the pop-up form while the pop-up is open, else in the train buy
// window's form.
void drawCarTypeInfo(uint32_t id, int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h,
                     int32_t e);

// What is shown: the unit-type row and the paired tender row (-1 none), the picture sets loaded, the
// form, and the class choice.
struct CarTypePopupState {
    int32_t row = -1, tenderRow = -1;
    int32_t loadedSets = 0;
    bool popupForm = false;
    int32_t carClass = 0;
    int32_t classCargo = -1;
    bool classPreferred = false;
};
const CarTypePopupState& carTypePopupState();

// The row a unit type is shown by: a tender shows its engine; -1 for a row outside the table.
int32_t carTypeShownRow(int32_t unitTypeRow);
// What a unit of the cargo earns the player's company per unit of its base rate: base rate x 5/7 x
// effect 61 x the cargo's own effect (62 + cargo, or 241 + cargo from cargo 32 on).
double carTypeRevenueRate(int32_t cargo);
// The text under the picture, as drawn.
std::string carTypeInfoText(int32_t unitTypeRow);

// Fills the message windows' car-type member (world/message_windows.h).
void installCarTypePopupHooks();
void resetCarTypePopupState();
