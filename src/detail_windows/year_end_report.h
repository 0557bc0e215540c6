// The year-end book "yearend.win": the game state's year-end report shown as a cover and four chapters
// (the player's company, the year's text events, the company rankings, the chairmen).
#pragma once
#include "engine/ui_event.h"

#include <cstdint>

struct Font;
struct YearEndReport;
class Window;

struct YearEndReportState {
    const YearEndReport* report = nullptr;
    int32_t chapter = 0; // 0 the cover, 1..4
    int32_t page = 0;    // within the chapter
    Window* window = nullptr;
    int32_t openCount = 0; // a second opening while one runs does nothing
    int32_t hoveredLink = -1;
    Font* font = nullptr;
    Font* tabFont = nullptr;
    int32_t pageX = 0, pageY = 0; // the page being drawn
};
extern YearEndReportState g_yearEndBook;

// The tabs' labels, each on one line across its tab: in the page's larger font "Company" and
// "Railroads" broke in two.
constexpr int kYearEndTabTexts[4] = {1388, 3028, 1389, 1390};
constexpr int kYearEndTabFont = 2;

// The years a ranking chart labels: `count` points, oldest first, from `first`.
struct YearEndChartYears {
    int32_t first, count;
};
YearEndChartYears yearEndChartYears(const YearEndReport& report);

// Runs the book modally over the game state's report; text 389 when there is none for this year.
void openYearEndReport();
// Pages of a chapter of this report (the event text measured in the book's font).
int32_t yearEndPageCount(const YearEndReport& report, int32_t chapter);
// Opens a chapter at its first page (nothing when it is already open, unless forced).
void switchYearEndChapter(int32_t chapter, int32_t force);
// The book's event handler: keys, tabs, the close button and the page links.
uint32_t yearEndBookHandler(UiEvent* event);
// Installs the book as the messages' year-end report window.
void installYearEndReport();
void resetYearEndReportState();
