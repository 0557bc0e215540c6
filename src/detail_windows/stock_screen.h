// The stock screen (screen 10): view 1, the market overview of one chairman's money and a page of
// companies with buy, sell and details links; view 2, one company per page with its statistics, its
// largest shareholders and a chart of up to ten years. Every trade leaves as share-trade command 14.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/ui_event.h"

struct Bitmap;
struct ChartSeries;
struct Font;
struct Player;

// Kept for the life of the program, so that leaving and re-entering the screen finds it as it was.
struct StockScreenState {
    int32_t view = 1; // 1 overview, 2 company view
    int32_t page = 0; // in view 2 the roster position of the company shown
    int32_t companiesPerPage = 6;
    int32_t seriesShown[6] = {};
    uint8_t seriesInitialised = 0;
    int32_t chosenPlayer = -1; // whose money and holdings the overview shows
    int32_t marginNoticeShown = 0, shortNoticeShown = 0;
    int32_t hoveredLink = -1;
    Font* font = nullptr;
    int32_t pageX = 0, pageY = 0; // the page being drawn
};
extern StockScreenState g_stock;

constexpr int32_t kStockSeries = 6;

// Rows of an overview page for this many roster players, with or without buying on margin.
int32_t stockCompaniesPerPage(int32_t players, bool marginRule);
int32_t stockPageCount();
// The axis of each shown series of the company chart (0 left, 1 right, 2 own scale, -1 not shown) and
// the unit kinds that fixed the left and right axes (-1 none).
struct StockChartAxes {
    int32_t axis[kStockSeries];
    int32_t leftKind, rightKind;
};
StockChartAxes stockChartAxes(const int32_t (&shown)[kStockSeries]);

// The overview's texts: the chosen chairman's block, and the headings over the names, the figures and
// the trade links.
std::string stockChairmanText(const Player* player);
struct StockHeadings {
    std::string names, figures, trade;
};
StockHeadings stockOverviewHeadings();

void openStockWindow();
uint32_t stockWindowHandler(UiEvent* event);
void changeStockPage(int32_t view, int32_t force);
// Removes the controls the drawing made, so that the next drawing rebuilds the links with fresh prices
// and holdings.
void refreshStockWindow();
void requestShareBuy(int32_t position);
void requestShareSell(int32_t position);
void drawStockPage(uint32_t id, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                   int32_t);
void onStockLinkHover(int32_t linkId, int32_t entering);
void closeStockWindow();
void resetStockScreenState();

// The report pages' drawing, which the year-end book shares: a text block in the book's ink, left
// aligned and clipped to the page; an image of a shared interface set; and the page itself, drawn by
// `draw` off-screen with its links registered in the link context, then keyed onto the back buffer.
void drawReportBlock(Font* font, Bitmap* page, const std::string& text, int32_t x, int32_t y, int32_t w,
                     int32_t h);
void drawSharedSetImage(Bitmap* page, int32_t shared, int32_t image, int32_t x, int32_t y);
void drawKeyedReportPage(int32_t linkContext, int32_t hoveredLink, int32_t x, int32_t y, int32_t w, int32_t h,
                         const std::function<void(Bitmap* page)>& draw);
