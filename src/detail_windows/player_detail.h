// Screen mode 5: one chairman as an open book beside his big portrait; a front page, a summary page
// and two pages of share holdings, with the buttons to his neighbours and to the other screens.
#pragma once
#include "engine/ui_event.h"

#include <array>
#include <cstdint>
#include <string>

struct Bitmap;
struct Font;
struct ImageSet;

// Controls of "playrdtl.win".
enum PlayerDetailControl : uint16_t {
    kPlayerLeftPage = 1001,
    kPlayerRightPage = 1002,
    kPlayerCompanyButton = 1003,
    kPlayerStockButton = 1004,
    kPlayerFirstSpreadPicture = 1005, // shown on the first spread only
    kPlayerStationButton = 1072,
    kPlayerTrainButton = 1073,
    kPlayerChairmanCompanyButton = 1074,
    kPreviousPlayerButton = 1076,
    kNextPlayerButton = 1077,
    kPlayerMainMapButton = 1078,
    kPlayerListButton = 1079,
};
// The links the pages make; every page change removes 2800 to 2899.
enum PlayerPageLink : uint16_t {
    kLinkEditPlayer = 1081,
    kLinkPlayerPreviousPages = 2800,
    kLinkPlayerNextPages = 2801,
    kLinkPlayerCash = 2802,
    kLastPlayerLink = 2899,
};
constexpr int32_t kPlayerPageColumns = 296;
constexpr int32_t kHoldingsPerPage = 12;

struct PlayerDetailState {
    ImageSet* bigPortrait = nullptr;
    int32_t leftPage = 0; // 0 or 2; kept while the program runs
    Font* pageFont = nullptr;
    // Where the page being drawn stands on the screen, for its links' zones.
    int32_t pageX = 0, pageY = 0;
};
extern PlayerDetailState g_playerDetail;

// How many pixels each column of the left and right page is lifted.
const std::array<uint8_t, kPlayerPageColumns>& playerPageCurve(bool right);
// "bigp07.imb" for portrait 7, "bigp12.imb" for 12.
std::string bigPortraitName(int32_t portrait);

void openPlayerDetailScreen();
uint32_t playerDetailScreenHandler(UiEvent* event);
void freeBigPortrait();
void drawPlayerLeftPage(uint32_t id, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                        int32_t);
void drawPlayerRightPage(uint32_t id, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                         int32_t);
void renderPlayerReportPage(Bitmap* page, int32_t x, int32_t w, int32_t h, int32_t pageNumber);
void drawPlayerHoldingsTable(Bitmap* page, int32_t x, int32_t w, int32_t h, int32_t firstRow,
                             int32_t lastRow);
void onPlayerPageLinkHover(int32_t linkId, int32_t hovered);
// The holdings the holdings pages list, first to last (first > last: none), for page n >= 2.
struct HoldingRows {
    int32_t first, last;
};
HoldingRows playerHoldingRows(int32_t page, int32_t holdingCount);
void resetPlayerDetailState();
