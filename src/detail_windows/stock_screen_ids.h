// Control ids of the stock screen "STOCKDTL.WIN" and of the controls its drawing makes.
#pragma once
#include <cstdint>

enum StockScreenControl : uint16_t {
    kStockPage = 1900,       // drawing area: the page
    kStockViewMarker = 1901, // picture: image view + 2
    kStockFirstTab = 1902,   // the two view tabs
    kStockSecondTab = 1903,
    kStockOverviewButton = 1904,
    kStockCompanyViewButton = 1905,
    kStockCompanyButton = 1906, // the company book of the selected company
    kStockPlayerButton = 1907,  // the chairman's screen
    kStockOverviewOnly = 1908,  // shown in view 1, hidden in view 2
    kStockUpdateButton = 1976,
    // Made by the drawing and removed on every rebuild.
    kStockPreviousPage = 2900,
    kStockNextPage = 2901,
    kStockPortraitFrame = 2902,
    kStockBuyLinks = 2910,    // + row 0..7
    kStockSellLinks = 2920,   // + row
    kStockDetailLinks = 2930, // + row
    kStockSeriesBoxes = 2940, // + series 0..5
    kStockPortraits = 2950,   // + roster player
    kStockLastDrawn = 2999,
    kStockCompanyZones = 3020, // + row
    kStockLastCompanyZone = 3055,
};
// The picture set of the screen's own images; image 8 frames the chosen chairman's portrait.
constexpr const char* kStockImages = "stockdtl.imb";
constexpr int32_t kStockImageCount = 9;
