/*
 * Shows the companies' shares as a paged report with two views: view 1 lists companies with a
 * chosen chairman's holdings and trade links, view 2 gives one company per page with figures,
 * chart and largest shareholders. The page's paint callback draws into a temporary bitmap and,
 * while drawing, adds the zones, links and boxes that belong to what it shows. Clicks on these
 * come back to the window handler as ids whose offset names the row, player or series; the handler
 * changes g_stock and asks for a repaint, or posts a trade command. Controls already present are
 * not added twice, so a change of page or view has to remove the old ones before the page is
 * painted again. The window must be opened first, because opening loads the font and installs the
 * callback.
 */
#include "detail_windows/stock_screen.h"

#include "detail_windows/company_book.h"
#include "detail_windows/line_chart.h"
#include "detail_windows/stock_screen_ids.h"
#include "economy/economy_commands.h"
#include "economy/economy_records.h"
#include "economy/players.h"
#include "engine/bitmap.h"
#include "engine/color.h"
#include "engine/display.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/image_set.h"
#include "engine/language.h"
#include "engine/resource_cache.h"
#include "engine/sound.h"
#include "screens/message_box.h"
#include "screens/popup_text.h"
#include "screens/screen_frames_ids.h"
#include "screens/screen_switch.h"
#include "sim/commands.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/control_record.h"
#include "ui/picture.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "ui/zone.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Outlives the window: closing frees only the font, so view, page, ticked series and the notices
// already shown are still there at the next opening. resetStockScreenState clears them.
StockScreenState g_stock;

namespace {

// Opening registers the hover callback under this number and drawStockPage draws under it, so both
// must use the same one for links to answer to this screen.
constexpr int32_t kLinkContext = 4;
constexpr int32_t kHintOfTheScreen = 11;
constexpr int32_t kGerman = 1;
constexpr int32_t kNoCompanyText = 336, kNoRosterText = 351, kMarginNoticeText = 2262,
                  kShortNoticeText = 2263;
constexpr int32_t kBuyLabel = 305, kBuyHelp = 306, kBuyOnMarginHelp = 2160, kSellLabel = 307, kSellHelp = 308,
                  kSellShortHelp = 2161, kDetailsLabel = 309, kDetailsHelp = 310;
constexpr int32_t kNextLabel = 301, kNextHelp = 302, kPreviousLabel = 303, kPreviousHelp = 304;
constexpr int32_t kPortraitHelp = 234, kSeriesHelp = 421, kFirstStatisticLabel = 1005,
                  kRemainingSharesText = 19;
constexpr int32_t kSharedLogos = 12, kSharedPortraits = 14;
constexpr int32_t kPortraitFrameImage = 8;
constexpr const char* kPageSound = "page261m.raw";
constexpr const char* kBuySound = "STOCS61m.raw";
constexpr const char* kSellSound = "stock61m.raw";
constexpr int32_t kYes = 102;

// One colour per series, used for its chart line and for its tick box, which makes the boxes the
// chart's legend.
constexpr uint8_t kSeriesColours[kStockSeries][3] = {{0, 0, 16},  {0, 16, 0},  {20, 0, 0},
                                                     {18, 12, 0}, {16, 0, 16}, {0, 24, 14}};
// Series of the same kind can share a chart axis: 0 and 1 are one kind, 2 and 3 another, 4 and 5
// each stand alone. The kind is also the index into kKindFormat, so a new kind needs a format
// there.
constexpr int32_t kSeriesKind[kStockSeries] = {0, 0, 1, 1, 2, 3};
constexpr int32_t kKindFormat[4] = {kChartMoney, kChartMoney, kChartMoney, kChartPercent};

Window* stockWindow() {
    return screenWindow(kStockScreen);
}

void message(int32_t text) {
    showMessageBox(getText(text), kBoxOk, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 0);
}

void playNamed(const char* name, int32_t volume) {
    if (const SoundEntry* e = findSoundEntry(name)) playSound(e, 0, uint8_t(volume), -1, 0);
}

void stopNamed(const char* name) {
    if (const SoundEntry* e = findSoundEntry(name)) stopSound(e);
}

std::string money(double value, int32_t width) {
    std::string s;
    formatMoney(s, 2, value, width);
    return s;
}

std::string number(double value, int style) {
    std::string s;
    formatNumber(s, style, value, 16, true);
    return s;
}

// Zero counts as not negative and gets the same colour code as a gain.
const char* mark(double value) {
    return value < 0.0 ? "[C5]" : "[C3]";
}

// The sign is tested before the cast, since -1 stands for "no player" and would otherwise become a
// huge unsigned id.
Player* playerById(int32_t id) {
    return id > 0 && isLiveRecord(g_playerTable, uint32_t(id)) ? getPlayer(uint32_t(id)) : nullptr;
}

Player* localPlayer() {
    return g_localPlayerId > 0 ? playerById(g_localPlayerId) : nullptr;
}

// Turns a place in the roster into the slot that indexes a player's holdings. The two are
// different numbers, and -1 comes back when no company stands at that place.
int32_t slotAt(int32_t position) {
    const Company* c = getRosterCompany(position);
    return c ? Company::activeSlot(c) : -1;
}

void redrawPage() {
    if (Window* w = stockWindow()) w->sendEvent(CMD_REFRESH, kStockPage, 0, 0);
}

void removeDrawnControls() {
    if (Window* w = stockWindow()) w->removeControls(kStockPreviousPage, kStockLastDrawn, nullptr);
}

// The page is painted many times, so an id already in the window is left as it is. That also means
// a zone keeps its old place and help text until it is removed. Coordinates are the window's, not
// the page's.
void addZone(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height, const char* help) {
    if (w->findControl(id)) return;
    ZoneRecord r;
    r.common = commonRecord(kZoneControl, id, 3, x, y, width, height);
    r.common.options = kOptNoPixelHitTest;
    r.common.helpText = help;
    w->addControl(new ZoneControl(&r));
}

// Works like addZone for a picture, either an image from a set or a box drawn by a callback.
void addPicture(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height, const char* set,
                int16_t image, PicturePaintFn paint, const char* help) {
    if (w->findControl(id)) return;
    PictureRecord p;
    p.common = commonRecord(kPictureControl, id, 3, x, y, width, height);
    // A painted box takes clicks anywhere inside it, not only on drawn pixels.
    p.common.options = paint ? kOptNoPixelHitTest : kOptNoPress;
    p.common.imageSetName = set;
    p.common.helpText = help;
    p.image = image;
    auto* picture = new PictureControl(&p);
    picture->paintCb = paint;
    w->addControl(picture);
}

void drawBlock(Bitmap* page, const std::string& s, int32_t x, int32_t y, int32_t w, int32_t h) {
    drawReportBlock(g_stock.font, page, s, x, y, w, h);
}

void drawSetImage(Bitmap* page, int32_t shared, int32_t image, int32_t x, int32_t y) {
    drawSharedSetImage(page, shared, image, x, y);
}

// Place and size are relative to the page; the page's own corner goes along separately, so
// g_stock.pageX and pageY must be set before any link is drawn.
void link(Bitmap* page, const std::string& label, int32_t help, int32_t x, int32_t y, int32_t w, int32_t id) {
    addReportTextLink(g_stock.font, page, label.c_str(), g_stock.pageX, g_stock.pageY, x, y, w, 19, 0, 0,
                      getText(help), id);
}

// Links appear only where a page exists, which is what keeps setPage in range: on page 0 of 3 only
// "next" is drawn, on page 2 only "previous". Both end 10 pixels from their edge of the page.
void pageLinks(Bitmap* page, int32_t w, int32_t h) {
    if (g_stock.page > 0)
        link(page, getText(kPreviousLabel), kPreviousHelp, 10, h - 25, 200, kStockPreviousPage);
    if (g_stock.page + 1 < stockPageCount())
        addReportTextLink(g_stock.font, page, getText(kNextLabel), g_stock.pageX, g_stock.pageY, w - 210,
                          h - 25, 200, 19, 3, 0, getText(kNextHelp), kStockNextPage);
}

// Leaves room for the portraits, eight to a row and 40 pixels apart: three rows end at 8 + 80 + 35
// = 123, under 131, and four at 163, under 172. With two rows or fewer the chairman's text
// decides, as margin buying adds a line to it. The player limits must match those in
// stockCompaniesPerPage.
int32_t topAreaHeight(int32_t players) {
    if (players >= 25) return 172;
    if (players >= 17) return 131;
    return allowMarginBuying() ? 131 : 90;
}

void drawChairman(Bitmap* page, const Player* p) {
    drawBlock(page, stockChairmanText(p), 10, 8, 240, 170);
}

void drawPortraits(Window* win, Bitmap* page) {
    const int32_t players = getPlayerCount();
    if (players <= 0) return;
    // Spreads the players evenly instead of filling rows of eight: 9 players give 2 rows and 8 / 2
    // + 1 = 5 columns, so five above four.
    const int32_t rows = (players - 1) / 8 + 1, columns = (players - 1) / rows + 1;
    for (int32_t i = 0; i < players; ++i) {
        const Player* p = getNthPlayer(i);
        if (!p) continue;
        // Columns short of eight shift the block right by half the free width: with 5 columns, 3 *
        // 37 / 2 = 55 pixels.
        const int32_t x = 264 + (8 - columns) * 37 / 2 + 37 * (i % columns);
        const int32_t y = 8 + 40 * (i / columns) + (rows == 1 ? 20 : 0);
        drawSetImage(page, kSharedPortraits, p->portrait, x, y);
        const std::string help = formatMessage(getText(kPortraitHelp), p->name);
        addZone(win, uint16_t(kStockPortraits + i), g_stock.pageX + x, g_stock.pageY + y, 30, 35,
                help.c_str());
        // There is a single frame id, so the frame of an earlier choice has to be removed before
        // this one can be added; the click handler does that. It is one pixel wider than the
        // portrait on each side.
        if (int32_t(p->id) == g_stock.chosenPlayer)
            addPicture(win, kStockPortraitFrame, g_stock.pageX + x - 1, g_stock.pageY + y - 3, 32, 40,
                       kStockImages, kPortraitFrameImage, nullptr, nullptr);
    }
}

void drawOverview(Window* win, Bitmap* page, int32_t w, int32_t) {
    const int32_t top = topAreaHeight(getPlayerCount());
    Player* chosen = playerById(g_stock.chosenPlayer);
    if (chosen) drawChairman(page, chosen);
    drawPortraits(win, page);
    const StockHeadings headings = stockOverviewHeadings();
    drawBlock(page, headings.names, 10, top, 180, 20);
    drawBlock(page, headings.figures, 0, top, w - 200, 20);
    drawBlock(page, headings.trade, w - 190, top, 180, 20);
    const bool german = g_languageStyle == kGerman;
    const int32_t first = g_stock.page * g_stock.companiesPerPage;
    // Trade links appear only while the local player is the chosen chairman. Other players'
    // holdings can be looked at, but not traded from here.
    const bool local = chosen && int32_t(chosen->id) == g_localPlayerId;
    for (int32_t r = 0; r < g_stock.companiesPerPage; ++r) {
        Company* c = getRosterCompany(first + r);
        // The roster ends here, so the last page may hold fewer rows.
        if (!c) break;
        const int32_t y = top + 24 + 41 * r;
        if (r > 0) drawAntialiasedLine(page, 10, y - 3, w - 10, y - 3, 0, false, 0, 0, 0, 0, false);
        const int32_t slot = Company::activeSlot(c);
        // Without a chosen chairman or a valid slot the row shows zero shares, and the array is
        // never read out of range.
        const int32_t held = chosen && slot >= 0 && slot < kRosterSize ? chosen->holdings[slot] : 0;
        const double price = Company::quoteSharePrice(c, 0);
        drawSetImage(page, kSharedLogos, c->logo, 12, y + 4);
        drawBlock(page, c->name, 40, y + 4, 160, 34);
        // The right margins 279, 202 and 100 and the box width w - 200 repeat those of
        // stockOverviewHeadings, which keeps the figures under their headings.
        drawBlock(page,
                  formatMessage("{[HJR][N1][MR279]%s}{[HJR][N1][MR202]%s%s}{[HJR][N1][MR100]%s%s}",
                                money(price, 11).c_str(), mark(held), number(held, 7).c_str(), mark(held),
                                money(double(held) * price, 11).c_str()),
                  0, y + 4, w - 200, 20);
        addZone(win, uint16_t(kStockCompanyZones + r), g_stock.pageX + 5, g_stock.pageY + y, 185, 40,
                nullptr);
        if (local) {
            const int32_t right = w - 10;
            const int32_t position = first + r;
            // The wider permission is asked first and decides whether there is a link at all; the
            // plain one then decides its look. A purchase possible only on margin shows its label
            // in brackets and another help text. Selling below does the same for short sales.
            if (Player::canBuyShares(chosen, slotAt(position), 1, 0)) {
                const bool plain = Player::canBuyShares(chosen, slotAt(position), 0, 0) != 0;
                link(page, plain ? getText(kBuyLabel) : formatMessage("(%1)", getText(kBuyLabel)),
                     plain ? kBuyHelp : kBuyOnMarginHelp, right - (german ? 173 : 140), y + 4, 45,
                     kStockBuyLinks + r);
            }
            if (Player::canSellShares(chosen, slotAt(position), 1, 0, 0)) {
                const bool plain = Player::canSellShares(chosen, slotAt(position), 0, 0, 0) != 0;
                link(page, plain ? getText(kSellLabel) : formatMessage("(%1)", getText(kSellLabel)),
                     plain ? kSellHelp : kSellShortHelp, right - (german ? 127 : 97), y + 4, 45,
                     kStockSellLinks + r);
            }
        }
        // Stands outside the local player's block, so details can be opened whichever chairman is
        // chosen.
        link(page, getText(kDetailsLabel), kDetailsHelp, w - 10 - (german ? 53 : 50), y + 4, 50,
             kStockDetailLinks + r);
    }
}

// Draws straight onto the back buffer in screen coordinates, unlike the page's own drawing,
// because the box is a control with its own painting. The series comes from the id; an unticked
// series leaves just the empty frame.
void paintSeriesBox(uint32_t id, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                    int32_t) {
    const int32_t s = int32_t(id) - kStockSeriesBoxes;
    if (s < 0 || s >= kStockSeries || w <= 0 || h <= 0) return;
    frameRect(&g_backBuffer, x, y, w, h, 1, 0, false, 0, 0, 0, 0);
    if (!g_stock.seriesShown[s]) return;
    const uint32_t colour = packColor(kSeriesColours[s][0], kSeriesColours[s][1], kSeriesColours[s][2]);
    drawAntialiasedLine(&g_backBuffer, x + 2, y + h / 2, x + w - 3, y + h / 2, colour, false, 0, 0, 0, 0,
                        false);
    drawChartMarker(&g_backBuffer, x + w / 2, y + h / 2, colour);
}

void drawCompanyChart(Bitmap* page, const Company* c, int32_t w, int32_t h) {
    const int32_t year = int32_t(g_gameState.date.year);
    // Shows the last two to ten years, this one included. A company founded this year still gets
    // two points, so that there is a line to draw; one founded 30 years ago gets the latest ten.
    const int32_t n = std::clamp(year - c->foundingYear + 1, 2, 10);
    const StockChartAxes axes = stockChartAxes(g_stock.seriesShown);
    // The chart series only point into these arrays, so the arrays must live until drawLineChart
    // has returned.
    std::vector<std::vector<float>> values;
    std::vector<ChartSeries> series;
    values.reserve(kStockSeries);
    for (int32_t s = 0; s < kStockSeries; ++s) {
        if (axes.axis[s] < 0) continue;
        std::vector<float>& v = values.emplace_back(size_t(n));
        for (int32_t k = 0; k < n; ++k) {
            const double value = Company::statisticForYear(c, uint32_t(year - n + 1 + k), s);
            // Series 5 is a fraction, while its axis is labelled in percent: 0.05 is plotted as 5.
            v[size_t(k)] = float(s == 5 ? value * 100.0 : value);
        }
        ChartSeries cs;
        cs.count = n;
        cs.colour = packColor(kSeriesColours[s][0], kSeriesColours[s][1], kSeriesColours[s][2]);
        cs.axis = uint32_t(axes.axis[s]);
        cs.values = v.data();
        series.push_back(cs);
    }
    // Applies only with kind 0 on the left axis and kind 1 on the right, as with series 0 and 3,
    // the two ticked at the start. An axis without a series passes -1 as its format.
    const float ratio = axes.leftKind == 0 && axes.rightKind == 1 ? 0.1f : 0.0f;
    drawLineChart(page, 20, h - 170, w - 40, 120, int32_t(series.size()), series.data(), g_stock.font,
                  "00000", "00000", year - n + 1, 1, n, ratio,
                  axes.leftKind >= 0 ? kKindFormat[axes.leftKind] : -1,
                  axes.rightKind >= 0 ? kKindFormat[axes.rightKind] : -1);
}

void drawCompanyView(Window* win, Bitmap* page, int32_t w, int32_t h) {
    // In this view the page number is itself the company's place in the roster.
    Company* c = getRosterCompany(g_stock.page);
    if (!c) return;
    const int32_t year = int32_t(g_gameState.date.year);
    // The title: the logo at both ends of the name, over the company zone.
    const int32_t titleX = 505 - g_stock.pageX, titleY = 84 - g_stock.pageY;
    addZone(win, kStockCompanyZones, 505, 84, 383, 45, nullptr);
    drawSetImage(page, kSharedLogos, c->logo, titleX + 4, titleY + 14);
    drawSetImage(page, kSharedLogos, c->logo, titleX + 383 - 24, titleY + 14);
    drawBlock(page, formatMessage("{[HJC]%s}", c->name), titleX + 30, titleY + 12, 383 - 60, 24);
    const int32_t left = 20, statTop = titleY + 60;
    drawBlock(page, formatMessage("[U2]%s", getText(231)), left, statTop, 330, 20);
    for (int32_t i = 0; i < kStockSeries; ++i) {
        std::string value;
        Company::formatStatistic(c, value, uint32_t(year), i);
        drawBlock(page,
                  formatMessage("{[HJL]%s:}{[HJR][N1]%s}", getText(kFirstStatisticLabel + i), value.c_str()),
                  left, statTop + 24 + 24 * i, 330, 20);
        // The box is a control, so the page's corner is added back to the coordinates used for the
        // text beside it.
        addPicture(win, uint16_t(kStockSeriesBoxes + i), g_stock.pageX + left + 345,
                   g_stock.pageY + statTop + 24 + 24 * i, 19, 19, nullptr, 0, paintSeriesBox,
                   getText(kSeriesHelp));
    }
    // The largest shareholders, the first row under the one shareholder zone.
    const int32_t holdersX = 727 - g_stock.pageX, holdersY = 177 - g_stock.pageY;
    drawBlock(page, std::string("[U2]") + getText(232), holdersX, holdersY - 40, 250, 20);
    drawBlock(page, std::string("{[HJL][U2]") + getText(233) + "}{[HJR][U2]" + getText(44) + "}", holdersX,
              holdersY - 20, 250, 20);
    const int32_t count = std::min(3, Company::shareholderCount(c, 1));
    int64_t held = 0;
    // Shareholder ranks start at 1. A rank without a valid player or slot leaves its row empty.
    for (int32_t k = 1; k <= count; ++k) {
        const Player* p = getNthPlayer(Company::nthLargestShareholder(c, k, 1));
        const int32_t slot = Company::activeSlot(c);
        if (!p || slot < 0 || slot >= kRosterSize) continue;
        const int32_t holding = p->holdings[slot];
        // Short positions are negative and are left out of the sum, as they would otherwise raise
        // the remaining shares.
        if (holding > 0) held += holding;
        const int32_t y = holdersY + 40 * (k - 1);
        drawSetImage(page, kSharedPortraits, p->portrait, holdersX, y + 2);
        drawBlock(page,
                  formatMessage("{[HJL]%s}{[HJR]%s%s}", p->name, mark(holding), number(holding, 7).c_str()),
                  holdersX + 36, y + 10, 250 - 36, 20);
    }
    if (count > 0) addZone(win, kStockPortraits, 727, 177, 250, 40, nullptr);
    // Everything not held by the players listed above counts as remaining, further shareholders
    // included: of 1000 shares with 400, 200 and 100 listed, 300 remain. The line stays below the
    // third row even when fewer are shown.
    drawBlock(page,
              formatMessage("{[HJL]%s}{[HJR]%s}", getText(kRemainingSharesText),
                            number(double(int64_t(c->sharesOutstanding) - held), 7).c_str()),
              holdersX, holdersY + 40 * 3, 250, 20);
    drawCompanyChart(page, c, w, h);
}

// The chairman a portrait zone names: in view 2 the one zone lies over the first shareholder row.
int32_t portraitPlayer(int32_t id) {
    if (g_stock.view == 2) {
        const Company* c = getRosterCompany(g_stock.page);
        const Player* p = c && Company::shareholderCount(c, 1) > 0
                              ? getNthPlayer(Company::nthLargestShareholder(c, 1, 1))
                              : nullptr;
        return p ? int32_t(p->id) : -1;
    }
    // Uses the same player order as drawPortraits, which numbered the zones.
    const Player* p = getNthPlayer(id - kStockPortraits);
    return p ? int32_t(p->id) : -1;
}

// Does not check the range; callers pass only pages that exist. The old links must be gone when
// the page is painted, or those of the previous page would stay in place.
void setPage(int32_t page) {
    playNamed(kPageSound, 100);
    g_stock.page = page;
    redrawPage();
    removeDrawnControls();
    updateScreen();
}

void openCompanyBook() {
    const int32_t shown = g_shownCompanyId;
    // The company book reopens on the company it last showed if that one still exists and is
    // active. Otherwise it takes the first of the roster, and with an empty roster a message
    // appears instead.
    const bool keep =
        shown > 0 && isLiveRecord(g_companyTable, uint32_t(shown)) && getCompany(uint32_t(shown))->active;
    if (!keep) {
        const Company* first = getRosterCompany(0);
        g_shownCompanyId = first ? int32_t(first->id) : 0;
    }
    if (g_shownCompanyId == 0) {
        message(kNoCompanyText);
        return;
    }
    setScreenMode(kCompanyDetailScreen, 1);
}

// One trade: the plain form when allowed, else the margin or short form after its once-a-run notice.
void requestTrade(int32_t position, bool buying) {
    // Both records are looked up anew and the permission is asked again, because a link reflects
    // the state at the time the page was drawn.
    Player* me = localPlayer();
    const Company* c = getRosterCompany(position);
    if (!me || !c) return;
    const int32_t slot = Company::activeSlot(c);
    // Held to the end of the function, so both permission checks fall within one scope, as all
    // prices of a page do in drawStockPage.
    const ShareQuoteScope quoting;
    auto allowed = [&](int32_t stretch) {
        return buying ? Player::canBuyShares(me, slot, stretch, 0) != 0
                      : Player::canSellShares(me, slot, stretch, 0, 0) != 0;
    };
    uint8_t stretch = 0;
    if (!allowed(0)) {
        if (!allowed(1)) return;
        stretch = 1;
        int32_t& shown = buying ? g_stock.marginNoticeShown : g_stock.shortNoticeShown;
        if (!shown) {
            // Set before the answer is known, so a "no" counts as shown too: it cancels this
            // trade, and the next such click trades without asking.
            shown = 1;
            if (showMessageBox(getText(buying ? kMarginNoticeText : kShortNoticeText), kBoxYesNo, -1, -1,
                               nullptr, 0, -1, nullptr, nullptr, 0, 0) != kYes)
                return;
        }
    }
    // Ends the sound of an earlier trade first, so that quick clicks do not pile up.
    stopNamed(kBuySound);
    stopNamed(kSellSound);
    playNamed(buying ? kBuySound : kSellSound, buying ? 82 : 100);
    // Holdings and cash are not touched here; the trade travels as a command. Its option is 0 for
    // a plain trade and 1 for one on margin or short.
    postCommand(TradeSharesCommand{.player = int8_t(me->id),
                                   .company = uint8_t(c->id),
                                   .direction = int8_t(buying ? 1 : -1),
                                   .option = stretch});
}

} // namespace

// The texts' own colons are left out where the line adds one: the side list writes the same texts as
// "Cash: $100".
std::string stockChairmanText(const Player* p) {
    const double holdings = Player::portfolioValue(p, 1);
    std::string s = formatMessage("{[HJC]%s}\n", p->name);
    auto line = [&](const char* format, int32_t label, double value, int32_t width) {
        s += formatMessage(format, popup_text::label(getText(label)).c_str(), mark(value),
                           money(value, width).c_str());
    };
    line("{[HJL]%s:}{[HJR]%s%s }\n", 31, p->cash, 11);
    line("{[HJL]%s:}{[U1][HJR]%s   %s }\n", 42, holdings, 11);
    line("{[HJL]%s:}{[HJR]%s%s }\n", 139, p->cash + holdings, 11);
    // This extra line is the reason topAreaHeight returns 131 instead of 90 for up to 16 players.
    if (allowMarginBuying()) line("{[HJL]%s:}{[HJR]%s%s }\n", 2261, p->cash + Player::marginCollateral(p), 8);
    return s;
}

StockHeadings stockOverviewHeadings() {
    return {"[U2]" + popup_text::label(getText(41)),
            std::string("{[HJR][MR279][U2]") + getText(43) + "}{[HJR][MR202][U2]" + getText(44) +
                "}{[HJR][MR100][U2]" + getText(45) + "}",
            std::string("[U2]") + getText(46)};
}

// Goes with topAreaHeight so that the rows always end at the same height: with 24 for the headings
// and 41 a row, 172 + 24 + 4 * 41, 131 + 24 + 5 * 41 and 90 + 24 + 6 * 41 all make 360.
int32_t stockCompaniesPerPage(int32_t players, bool marginRule) {
    if (players > 24) return 4;
    if (players >= 17) return 5;
    return marginRule ? 5 : 6;
}

int32_t stockPageCount() {
    const int32_t companies = getCompanyCount();
    if (g_stock.view == 2) return companies;
    // Rounds up: 13 companies at 6 a page give 12 / 6 + 1 = 3 pages. With no companies -1 / 6 is
    // 0, which leaves one empty page. The lower limit of 1 prevents a division by zero before the
    // window has set its row count.
    return (companies - 1) / std::max(g_stock.companiesPerPage, 1) + 1;
}

// Series claim axes in order: the first shown fixes the kind of the left axis, the first of
// another kind that of the right. Any third kind gets 2, and hidden series keep -1. With 0, 3 and
// 4 shown, the axes are 0, 1 and 2.
StockChartAxes stockChartAxes(const int32_t (&shown)[kStockSeries]) {
    StockChartAxes a{{-1, -1, -1, -1, -1, -1}, -1, -1};
    for (int32_t s = 0; s < kStockSeries; ++s) {
        if (!shown[s]) continue;
        const int32_t kind = kSeriesKind[s];
        if (a.leftKind < 0) {
            a.leftKind = kind;
            a.axis[s] = 0;
        } else if (kind == a.leftKind) {
            a.axis[s] = 0;
        } else if (a.rightKind < 0 || a.rightKind == kind) {
            a.rightKind = kind;
            a.axis[s] = 1;
        } else {
            a.axis[s] = 2;
        }
    }
    return a;
}

void openStockWindow() {
    Window* w = stockWindow();
    if (!w) return;
    const Player* me = localPlayer();
    g_stock.chosenPlayer = me ? int32_t(me->id) : -1;
    g_stock.companiesPerPage = stockCompaniesPerPage(getPlayerCount(), allowMarginBuying());
    if (!g_stock.seriesInitialised) {
        std::fill(std::begin(g_stock.seriesShown), std::end(g_stock.seriesShown), 0);
        g_stock.seriesShown[0] = g_stock.seriesShown[3] = 1;
        g_stock.seriesInitialised = 1;
    }
    // A counter rather than a flag, because changeStockPage raises and lowers it again inside this
    // pair. The screen is updated once, after the last decrement.
    ++g_refreshSuspended;
    invalidateWholeScreen();
    if (!g_stock.font) g_stock.font = loadFont(kBookFont);
    setReportLinkContext(kLinkContext, w, onStockLinkHover);
    w->sendEvent(CMD_SET_PAINT_CALLBACK, kStockPage, reinterpret_cast<uintptr_t>(&drawStockPage), 0);
    // Saved because changeStockPage goes back to page 0. The old page is restored only if it still
    // exists, as companies or rows per page may have changed since.
    const int32_t before = g_stock.page;
    changeStockPage(g_stock.view, 1);
    if (before > 0 && before < stockPageCount()) setPage(before);
    --g_refreshSuspended;
    updateScreen();
}

// Without force, asking for the current view does nothing. A caller that wants a page other than
// the first has to set it afterwards.
void changeStockPage(int32_t view, int32_t force) {
    if (view == g_stock.view && !force) return;
    if (view == 2 && getCompanyCount() == 0) {
        message(kNoRosterText);
        return;
    }
    Window* w = stockWindow();
    // Raised only after the early returns, which therefore need no matching decrement.
    ++g_refreshSuspended;
    playNamed(kPageSound, 100);
    g_stock.view = view;
    g_stock.page = 0;
    if (w) {
        w->removeControls(kStockPreviousPage, kStockLastDrawn, nullptr);
        w->removeControls(kStockCompanyZones, kStockLastCompanyZone, nullptr);
        w->sendEvent(CMD_SET_IMAGE, kStockViewMarker, uint32_t(view + 2), 0);
        const bool first = view == 1;
        // The open view's tab stands one pixel higher than the other.
        w->sendEvent(CMD_MOVE, kStockFirstTab, 431, first ? 538 : 539);
        w->sendEvent(CMD_MOVE, kStockSecondTab, 522, first ? 539 : 538);
        w->sendEvent(first ? CMD_SET_STATE : CMD_CLEAR_STATE, kStockOverviewOnly, kStateShown, 0);
        w->sendEvent(CMD_REFRESH, kStockPage, 0, 0);
    }
    --g_refreshSuspended;
    updateScreen();
}

// Only drops the drawn controls; the next painting of the page adds them afresh.
void refreshStockWindow() {
    removeDrawnControls();
}

void requestShareBuy(int32_t position) {
    requestTrade(position, true);
}

void requestShareSell(int32_t position) {
    requestTrade(position, false);
}

void drawStockPage(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h, int32_t) {
    Window* win = stockWindow();
    if (!win || drawingSwitchedOff() || g_animationOnlyMode || w <= 0 || h <= 0) return;
    // In this pass only the area to be redrawn is collected, so the page reports its rectangle and
    // adds no controls.
    if (g_boundsOnlyMode) {
        growDrawRect(x, y, x + w - 1, y + h - 1);
        return;
    }
    const ShareQuoteScope quoting;
    // Stored before anything is drawn, since zones and links are placed from these values.
    g_stock.pageX = x, g_stock.pageY = y;
    drawKeyedReportPage(kLinkContext, g_stock.hoveredLink, x, y, w, h, [&](Bitmap* page) {
        if (g_stock.view == 2)
            drawCompanyView(win, page, w, h);
        else
            drawOverview(win, page, w, h);
        pageLinks(page, w, h);
    });
}

void drawReportBlock(Font* font, Bitmap* page, const std::string& text, int32_t x, int32_t y, int32_t w,
                     int32_t h) {
    if (!font) return;
    Font::drawText(font, page, text.c_str(), x, y, w, h, kBookTextColour, 2, 1, true, 0, 0,
                   int32_t(page->width) - 1, int32_t(page->height) - 1, 0);
}

void drawSharedSetImage(Bitmap* page, int32_t shared, int32_t image, int32_t x, int32_t y) {
    ImageSet* set = sharedImage(shared);
    // An image number outside the set, such as a negative one for "none", draws nothing.
    if (!set || image < 0 || image >= int32_t(set->imageCount)) return;
    drawImage(ImageSet::image(set, image), page, x, y, false, 0, 0, 0, 0, 16, 0, 3, kNoTint);
}

void drawKeyedReportPage(int32_t linkContext, int32_t hoveredLink, int32_t x, int32_t y, int32_t w, int32_t h,
                         const std::function<void(Bitmap* page)>& draw) {
    g_companyBook.pageContext = linkContext;
    g_companyBook.highlightedLink = hoveredLink;
    // The draw rectangle is in screen coordinates, while the page starts at 0, 0, so clipping to
    // it would cut the wrong part. It is restored before the copy to the screen.
    const bool savedClip = g_clipToDrawRect;
    g_clipToDrawRect = false;
    Bitmap page{};
    page.init(Bitmap::kPlain, uint32_t(w), uint32_t(h), g_backBuffer.isEightBit());
    // White is the key: what the drawing leaves white shows the window's paper underneath.
    std::memset(page.pixels, page.isEightBit() ? 255 : 0xFF, size_t(page.stride()) * page.height);
    draw(&page);
    g_clipToDrawRect = savedClip;
    copyRectColourKeyed(&page, &g_backBuffer, 0, 0, x, y, w, h);
    g_companyBook.pageContext = -1;
    page.freePixels();
}

// Leaving clears the highlight only if that link still holds it: after entering 5, a late leave of
// 4 is ignored. The page is redrawn only when the highlight really changes.
void onStockLinkHover(int32_t linkId, int32_t entering) {
    if (entering && linkId != g_stock.hoveredLink)
        g_stock.hoveredLink = linkId;
    else if (!entering && linkId == g_stock.hoveredLink)
        g_stock.hoveredLink = -1;
    else
        return;
    redrawPage();
}

uint32_t stockWindowHandler(UiEvent* e) {
    if (e->type == EV_NULL) {
        showHintOnce(kHintOfTheScreen);
        return 1;
    }
    const int32_t id = int32_t(e->p1);
    if (e->type != EV_CONTROL_RELEASED) return 1;
    switch (id) {
    // A view's tab, named as its button is, opens it as the button does.
    case kStockOverviewButton:
    case kStockFirstTab:
        changeStockPage(1, 0);
        return 1;
    case kStockCompanyViewButton:
    case kStockSecondTab:
        changeStockPage(2, 0);
        return 1;
    case kStockCompanyButton:
        openCompanyBook();
        return 1;
    case kStockPlayerButton:
        setScreenMode(kPlayerDetailScreen, 1);
        return 1;
    default:
        break;
    }
    // Turns a row into a place in the roster: row 2 on page 1 with 6 rows a page is 8. This holds
    // for the overview, the view that draws the buy, sell and detail links.
    const int32_t first = g_stock.page * g_stock.companiesPerPage;
    if (id >= kStockPortraits && id < kStockPortraits + 32) {
        g_stock.chosenPlayer = portraitPlayer(id);
        removeDrawnControls();
        redrawPage();
        updateScreen();
    } else if (id == kStockPreviousPage || id == kStockNextPage) {
        setPage(g_stock.page + (id == kStockNextPage ? 1 : -1));
    } else if (id >= kStockBuyLinks && id < kStockBuyLinks + 8) {
        requestShareBuy(first + id - kStockBuyLinks);
    } else if (id >= kStockSellLinks && id < kStockSellLinks + 8) {
        requestShareSell(first + id - kStockSellLinks);
    } else if (id >= kStockDetailLinks && id < kStockDetailLinks + 8) {
        // changeStockPage sets page 0 and asks for a repaint, so the wanted company is filled in
        // while refreshing is still suspended. The value of first was taken before that reset.
        ++g_refreshSuspended;
        changeStockPage(2, 1);
        g_stock.page = first + id - kStockDetailLinks;
        --g_refreshSuspended;
        updateScreen();
    } else if (id >= kStockSeriesBoxes && id < kStockSeriesBoxes + kStockSeries) {
        int32_t& shown = g_stock.seriesShown[id - kStockSeriesBoxes];
        shown = 1 - shown;
        // The page holds the chart and the box is a separate control, so both need a refresh.
        redrawPage();
        if (Window* w = stockWindow()) w->sendEvent(CMD_REFRESH, uint32_t(id), 0, 0);
        updateScreen();
    } else if (id == kStockUpdateButton) {
        updateScreen();
    } else if (id == kStockBack) {
        setScreenMode(kMainMapScreen, 1);
        return 0;
    }
    return 1;
}

void closeStockWindow() {
    if (g_stock.font) releaseResource(g_stock.font);
    // Cleared so that the next opening loads the font again and a second close releases nothing.
    g_stock.font = nullptr;
}

void resetStockScreenState() {
    // Has to come first: overwriting the state would lose the font pointer before its release.
    closeStockWindow();
    g_stock = StockScreenState{};
}
