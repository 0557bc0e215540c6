// The main screen's info panel (the lower right corner): the default panel, the selection view, a
// train or station with its small map, a text page, a logo or portrait with a text; the right-click
// help hooks; and the company view, whose money and lists the main screen shows.
#pragma once
#include <cstdint>
#include <string>

struct InfoPanelState {
    // Modes: -1 none, 0 default (4 and 5 count as 0), 1 selection view, 2 a train, 3 a station, 6 the
    // arrival report, 7 a text page with a logo or portrait.
    int32_t shownMode = -1, shownObject = 0;
    uint32_t changedAt = 0;
    // The panel's text page (mode 7) and whether it is centred; the logo or portrait it shows.
    std::string text;
    bool textCentred = false;
    int32_t pageCompany = 0, pagePlayer = 0;
    // The lock button's state: while set the panel keeps what it shows.
    bool locked = false;
    void* pageImage = nullptr;  // the logo or portrait of mode 7
    void* viewedLogo = nullptr; // the viewed company's logo
};
extern InfoPanelState g_infoPanel;

void updateInfoPanel(int32_t mode, int32_t object, bool redraw, bool force);
// A train or station gone from the world leaves the panel that shows it (mode 2 or 3), locked or not:
// nothing of it is left to keep.
void clearInfoPanelOf(int32_t mode, int32_t object);
// The help of a map point: the pop-up of what lies there, else a text of the cell.
void describeMapCell(int32_t x, int32_t y);
std::string describeCellText(int32_t cellX, int32_t cellY);
int32_t showHelpForControl(int32_t x, int32_t y, uint32_t controlId, int32_t row);
int32_t showDefaultHelp(int32_t x, int32_t y, const char* text);
void reloadCompanyLogo();
// The portrait file of a player's portrait number: the nearest lower one that exists, down to 1.
std::string portraitFileFor(int32_t portrait);
// Draw callbacks of control 265.
void drawLogoTextPage(uint32_t id, int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w,
                      int32_t h, int32_t d);
void drawCompanySummaryPage(uint32_t id, int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w,
                            int32_t h, int32_t d);
// The panel's page picture and the viewed company's logo go back to the cache with the main window.
void releaseInfoPanelImages();
void installInfoPanelHooks();
void resetInfoPanelState();
