// Tab 3 of the company book: the world's territories from the company's side. The left page is a
// small map coloured by territory, by the company's rights or by its goodwill (the three views), the
// right page the list of territories with the company's rights or the view's legend; the local
// player's company buys rights through a dialog that submits command 42.
#pragma once
#include "engine/ui_event.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Bitmap;
struct Company;
struct Territory;
class Window;

constexpr int32_t kTerritoryPatterns = 8;
// The rights dialog's buy buttons and offer texts, + the right 0 to 3.
constexpr uint16_t kFirstRightsButton = 4601, kFirstRightsOffer = 4605;

// Whether a cell pattern gives the pixel at (c, r) its territory's colour.
bool territoryPatternSelects(int32_t pattern, int32_t c, int32_t r);
// The list positions a right page of view 0 shows, first to last inclusive (first > last: none).
struct TerritoryRows {
    int32_t first, last;
};
TerritoryRows territoryListRows(int32_t page, int32_t enabledCount);

// How the map paints one territory slot: its colour and pattern, or nothing (the page shows).
struct TerritoryPaint {
    uint32_t colour = 0;
    int32_t pattern = 0;
    bool painted = false;
};
std::array<TerritoryPaint, 32> territoryMapPaints(const Company* company, int32_t view);

// The scenario's switch for the alternative territory scale, and a territory's two score values (no
// field of the world holds them yet: they read 0).
bool alternativeTerritoryScale();
int32_t territoryScore(const Territory* territory, int32_t which);

// A right the dialog offers: the right 0 to 3, the offer text and its price.
struct TerritoryOffer {
    int32_t right, text;
    uint32_t price;
};
// What the company may buy in the territory, in the dialog's order (the bottom row first).
std::vector<TerritoryOffer> territoryRightsOffers(uint32_t companyId, uint32_t territory);
// The dialog's text above its offer rows.
std::string territoryRightsText(uint32_t companyId, uint32_t territory);

void drawTerritoryMap(Bitmap* bitmap, int32_t pageX, int32_t pageY, int32_t x, int32_t y, int32_t w,
                      int32_t h);
void drawTerritorySwatch(Bitmap* bitmap, int32_t x, int32_t y, uint32_t colour, int32_t pattern);
void buildTerritoryRightsDialog(Window* window, int32_t x, int32_t y, int32_t w, int32_t h);
uint32_t handleTerritoryRightsDialog(Window* window, UiEvent* event);
// The territory of the rights dialog last opened, 0 for none.
uint32_t rightsDialogTerritory();
void resetTerritoryPagesState();
