// The company book: screen mode 4 shows one company as two facing pages under five tabs. Its state,
// the fill routine, tabs, page counts, page turning, the page draw callbacks and the report links
// that every report page of the program draws.
#pragma once
#include "engine/ui_event.h"
#include "world/view_marks.h"

#include <cstdint>
#include <string>
#include <vector>

struct Bitmap;
struct Company;
struct Font;
class Control;
class Window;

using ReportLinkHoverFn = void (*)(int32_t linkId, int32_t entering);

// What the book remembers while the program runs; none of it is world state.
struct CompanyBookState {
    int32_t tab = 0;              // 0 to 4
    int32_t page = 0;             // the left page; always even
    int32_t highlightedLink = -1; // the report link under the mouse
    int32_t pageContext = -1;     // the page being drawn: 0 left, 1 right, 2 to 6 other report screens
    uint8_t territoryView = 0;    // the territory tab's view, 0 to 2
    Font* bookFont = nullptr;
    // The year the pages were last drawn for: their years count back from it.
    int32_t drawnYear = 0;
    // The record marks made when the pages were last drawn: a mark the pages already show (a dialog
    // that drew them after its command) would only redraw them again, and lose the link under the
    // pointer.
    uint64_t drawnMarkSerial = 0;
    // A mark of the company shown came after the pages were drawn.
    bool bookMarked = false;
    // The window and hover callback of each report link context.
    struct LinkContext {
        Window* window = nullptr;
        ReportLinkHoverFn hover = nullptr;
    };
    LinkContext linkContexts[7] = {};
};
extern CompanyBookState g_companyBook;

// Controls of "compndtl.win".
enum CompanyBookControl : uint16_t {
    kBookLeftPage = 1601,
    kBookRightPage = 1602,
    kBookPicture = 1603,
    kBookFirstTab = 1604,   // to 1608
    kBookFirstLabel = 1609, // to 1613
    kBookPreviousPages = 1614,
    kBookNextPages = 1615,
    kBookPlayerButton = 1617,
    kBookStockButton = 1618,
    kBookOverviewOnlyA = 1619,
    kBookOverviewOnlyB = 1620,
    kBookTerritoryMap = 1621,
    kBookStationButton = 1672,
    kBookTrainButton = 1673,
    kBookChairmanButton = 1675,
    kBookPreviousCompany = 1676,
    kBookNextCompany = 1677,
    kBookMainMapButton = 1678,
    kBookCompanyListButton = 1679,
};
// The links the page builders make; every page change removes them.
enum CompanyBookLink : uint16_t {
    kLinkPreviousPages = 2700,
    kLinkNextPages = 2701,
    kLinkManager = 2702,
    kLinkDividend = 2703,
    kLinkProposal = 2704,
    kLinkIssueShares = 2705,
    kLinkBuyBack = 2706,
    kLinkIssueBond = 2707,
    kLinkBankruptcy = 2708,
    kLinkResign = 2709,
    kLinkTakeOver = 2710,
    kLinkSetCash = 2711,
    kLinkRename = 2712,
    kLinkDissolve = 2713,
    kLinkFirstView = 2714, // to 2716
    kLinkVote = 2717,
    kLinkSetTrack = 2718,
    kLinkFirstTerritory = 2738, // + n for the n-th enabled territory, n < 32
    kLinkFirstBond = 2770,      // + i for bond i, i < 20
    kLastBookLink = 2799,
};
constexpr int32_t kBookTabs = 5;
constexpr int kBookFont = 2;
// Ink of the pages: colour 0 is white, which the page copy leaves out.
constexpr int32_t kBookTextColour = 3;
constexpr const char* kPageTurnSound = "paget61m.raw";
// The page background is frame 0 of shared image 17, the logos shared image 43.
constexpr int32_t kBookImages = 17, kBookLogos = 43;

// Money (formatMoney) and numbers (formatNumber, localised) as the pages and offers write them.
std::string bookMoney(int style, double value);
std::string bookNumber(int style, double value);
// "{[HJL]label:}{[HJR]colour amount}\n": ink 3 for zero or more, 5 for a loss; money style 1.
std::string bookAmountLine(int32_t label, double value);
// A page's mark-up text in the box, clipped to the page bitmap; the book font unless another is given.
void drawBookText(Font* font, Bitmap* bitmap, const std::string& text, int32_t x, int32_t y, int32_t w,
                  int32_t h, int32_t justification = 2, int32_t verticalAlignment = 1);

// A page's text laid down a run of lines at a time from its top, on a page whose curve then lifts it
// column by column. A figure's line has its label at the left and the figure at the right, where the
// curve lifts the columns by another amount: the figure is set off by the difference, so that both
// stand on one line where the player sees them.
struct CurvedPageText {
    Font* font;
    Bitmap* page;
    int32_t x, y, w, h;
    const uint8_t* curve; // the lift of each of the page's columns from its left edge
    int32_t columns;      // how many the curve holds
    int32_t top = 0;      // below the box's top

    int32_t lift(int32_t column) const;
    // The step from one line's top to the next's, as the text is laid out.
    int32_t pitch() const;
    // How far down the run moves what follows it: the lines before a letter written after it.
    int32_t height(const std::string& s) const;
    void lines(const std::string& s);
    // "{[HJL]label:}{[HJR]mark figure}": the mark is the figure's colour (and underline).
    void figure(const std::string& label, const std::string& mark, const std::string& amount);
    // A money figure of the book's style, in the loss colour when below zero.
    void amount(int32_t label, double value);
};

// The text of the book page standing at screen x pageX (the right page or the left), in the box
// (x, y, w, h) of the page bitmap, its figures set off by the book's curve.
CurvedPageText bookPageText(Font* font, Bitmap* page, int32_t pageX, bool right, int32_t x, int32_t y,
                            int32_t w, int32_t h);

// The company the book shows (the screens' current company shown), null when none.
Company* bookCompany();
// The company the local player chairs, 0 for none.
uint32_t localPlayerCompanyId();
// The local player chairs the company the book shows.
bool localPlayerChairsShown();

void openCompanyDetailScreen();
void setCompanyBookTab(int32_t tab, int32_t withSound);
int32_t companyBookPageCount();
void refreshCompanyScreenPage(int32_t page, int32_t force);
void clearCompanyScreenControls();
void refreshCompanyBookPages(int32_t update);
void showCompanyInBook(int32_t company);
bool companyBookHasNextPages();
bool companyBookHasPreviousPages();
void drawCompanyBookLeftPage(uint32_t id, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w,
                             int32_t h, int32_t);
void drawCompanyBookRightPage(uint32_t id, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w,
                              int32_t h, int32_t);
void drawCompanyBookTabLabel(uint32_t id, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w,
                             int32_t h, int32_t);
void onReportLinkHover(int32_t linkId, int32_t entering);
// Draws a link's label on a page bitmap and registers its clickable zone in the window of the current
// page context, once per drawing of the page; answers the zone (null when that window is missing).
Control* addReportTextLink(Font* font, Bitmap* bitmap, const char* text, int32_t pageX, int32_t pageY,
                           int32_t x, int32_t y, int32_t w, int32_t h, int32_t hJustify, int32_t vJustify,
                           const char* helpText, int32_t linkId);
// A page's clickable zone in a window, at screen position (x, y).
Control* addPageZone(Window* window, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h,
                     const char* helpText);
// The screens of contexts 2 to 6 hand in their window and hover routine while they are shown.
void setReportLinkContext(int32_t context, Window* window, ReportLinkHoverFn hover);

// The page curve, one byte per screen column: how far each column of a page is lifted.
constexpr int32_t kPageCurveColumns = 836;
const uint8_t* pageCurve();

// Mode 4's routines on the screen switch, and the book's state back to a fresh program's.
void installCompanyBookRoutines();
void removeCompanyBookRoutines();
void resetCompanyBookState();
// The frame's drain notes whether the company shown was marked changed (a command, the clock, a load)
// since the pages were drawn; the book's next idle pass draws them again then, or when the year moved
// on. Drawing at the idle pass, as the screen's own work, lets the pointer's link take its hover again.
void refreshMarkedCompanyBook(const std::vector<RecordMark>& marks);
void redrawMarkedCompanyBook();
