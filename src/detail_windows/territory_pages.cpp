/*
 * Draws the territory tab of the company book and runs its dialog for buying rights.
 * drawTerritoryPage puts the map and the three view links on even pages and the list or a legend
 * on odd ones, with the view number in g_companyBook steering both. territoryMapPaints reduces a
 * view to one colour and pattern per territory slot, and drawTerritoryMap samples map cells
 * through that table. openTerritoryRightsDialog stores the territory in g_territoryPages before
 * the message box opens, because the build and handle callbacks read it from there.
 */
#include "detail_windows/territory_pages.h"

#include "detail_windows/company_book.h"
#include "detail_windows/company_dialogs.h"
#include "detail_windows/company_pages.h"
#include "detail_windows/dialog_controls.h"
#include "economy/economy_records.h"
#include "economy/territory_rights.h"
#include "engine/bitmap.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/image_set.h"
#include "engine/language.h"
#include "engine/resource_cache.h"
#include "mapview/terrain_colours.h"
#include "railway/railway_records.h"
#include "railway/territory.h"
#include "screens/message_box.h"
#include "screens/screen_switch.h"
#include "ui/control.h"
#include "ui/window.h"
#include "world/map_grid.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kRowsPerPage = 10, kTerritoryLinks = 32;
constexpr int32_t kListRowStep = 32, kLegendRowStep = 28;
// The 17 pixel inside sits one pixel in from the swatch's top left, since (20 - 17) / 2 rounds
// down to 1.
constexpr int32_t kSwatchSize = 20, kSwatchInside = 17;
// The rights view's colours by the company's rights (none, trains, track, both): list positions.
constexpr int32_t kRightsColour[4] = {1, 4, 15, 0};
// Indexed by the same two access bits as kRightsColour. The texts are not in bit order: trains
// alone (1) is 2518 and track alone (2) is 2517.
constexpr int32_t kRightsLegend[4] = {2516, 2518, 2517, 2519};
constexpr int32_t kGoodwillLevels = 64;
constexpr int32_t kFirstGoodwillText = 2489, kFirstAlternativeText = 3354;
// The step is the offer height plus a gap of 10. openTerritoryRightsDialog reserves its space with
// the same gap, so the two must change together.
constexpr int32_t kOfferRowStep = 64, kOfferHeight = 54, kBuyButtonWidth = 110;
constexpr int32_t kOfferAccepted = 102;

// Carries the territory from the opening of the dialog to its callbacks, whose parameters have no
// room for it.
struct TerritoryPagesState {
    uint32_t dialogTerritory = 0;
};
TerritoryPagesState g_territoryPages;

std::string text(int32_t n) {
    return getText(n);
}

// Checks the id before the table lookup, so 0 and numbers past the last slot give null, as does a
// slot not in use.
const Territory* liveTerritory(uint32_t id) {
    const Territory* t = id > 0 && id < uint32_t(kMaxTerritories) ? territoryById(id) : nullptr;
    return t && t->inUse ? t : nullptr;
}

// Ten texts cover goodwill in steps of 1000: 7350 gives level 7 and text 2496. Values below 0 or
// from 10000 up take the first or last text.
int32_t goodwillLevelText(int32_t goodwill) {
    return kFirstGoodwillText + std::clamp(goodwill / 1000, 0, 9);
}

// Drops points outside the bitmap, so callers need not clip. The row offset is in bytes for both
// depths; only the x index counts 16-bit pixels in the second case.
void put(Bitmap* b, int32_t x, int32_t y, uint32_t colour) {
    if (x < 0 || y < 0 || uint32_t(x) >= b->width || uint32_t(y) >= b->height) return;
    if (b->isEightBit())
        b->pixels[size_t(y) * b->stride() + size_t(x)] = uint8_t(colour);
    else
        reinterpret_cast<uint16_t*>(b->pixels + size_t(y) * b->stride())[x] = uint16_t(colour);
}

void drawIn(Font* font, Bitmap* bitmap, const std::string& s, int32_t x, int32_t y, int32_t w, int32_t h) {
    drawBookText(font, bitmap, s, x, y, w, h);
}

// The map's hover zone: it spans the drawn map, so a point inside maps straight to a cell.
void addMapZone(int32_t x, int32_t y, int32_t w, int32_t h) {
    // The zone is added once and just for page context 0. While the control exists, a redraw
    // leaves it where the first draw put it.
    Window* window = screenWindow(kCompanyDetailScreen);
    if (!window || g_companyBook.pageContext != 0 || window->findControl(kBookTerritoryMap)) return;
    addPageZone(window, kBookTerritoryMap, x, y, w, h, nullptr);
}

// The links hang from the bottom of the page, 19 pixels apart. The map ends at y + h - 92, ten
// pixels above the first link, so its height and these offsets belong together.
void drawViewLinks(Font* font, Bitmap* bitmap, int32_t pageX, int32_t pageY, int32_t x, int32_t y, int32_t w,
                   int32_t h) {
    const bool alternative = alternativeTerritoryScale();
    const int32_t labels[3] = {2354, 2355, alternative ? 3352 : 2356};
    const int32_t helps[3] = {2357, 2358, alternative ? 3353 : 2359};
    const int32_t tops[3] = {y + h - 82, y + h - 63, y + h - 44};
    // The current view's label is set between angle marks, yet it stays a link like the others.
    // The link id carries the view number as its offset.
    for (int32_t v = 0; v < 3; ++v) {
        const std::string label =
            v == g_companyBook.territoryView ? formatMessage("< %1 >", getText(labels[v])) : text(labels[v]);
        addReportTextLink(font, bitmap, label.c_str(), pageX, pageY, x, tops[v], w, 16, 0, 0,
                          getText(helps[v]), kLinkFirstView + v);
    }
}

void drawTerritoryList(Font* font, Bitmap* bitmap, int32_t pageX, int32_t pageY, int32_t page, int32_t x,
                       int32_t top, int32_t w) {
    const Company* c = bookCompany();
    // Images 1 and 2 head the two rights columns, so a set with fewer than three images is skipped
    // and the list is drawn without heads.
    if (ImageSet* heads = sharedImage(kBookImages); heads && heads->imageCount > 2) {
        drawImage(ImageSet::image(heads, 2), bitmap, x + 148, top, false, 0, 0, 0, 0, 16, 0, 3, kNoTint);
        drawImage(ImageSet::image(heads, 1), bitmap, x + 177, top, false, 0, 0, 0, 0, 16, 0, 3, kNoTint);
    }
    // Only the local player's own company gets the buy links; another company's book shows its
    // rights for reading.
    const bool own = c && c->id == localPlayerCompanyId();
    const TerritoryRows rows = territoryListRows(page, countEnabledTerritories());
    // i counts list positions from 0, while nthEnabledTerritory counts from 1, hence the + 1. A
    // missing territory leaves its row blank because the row still advances.
    for (int32_t i = rows.first, row = top + 30; i <= rows.last; ++i, row += kListRowStep) {
        const Territory* t = territoryById(nthEnabledTerritory(i + 1));
        if (!t) continue;
        drawTerritorySwatch(bitmap, x, row, g_territoryColours[i % kTerritoryColours], i & 7);
        drawIn(font, bitmap, t->name, x + 30, row - 6, 115, 32);
        // Bit 0 is the right to run trains and bit 1 the right to lay track. Without a company
        // both read as not held.
        const uint8_t access = c ? c->territories[t->id].access : 0;
        drawIn(font, bitmap, text(access & 1 ? 2360 : 2361), x + 145, row, 20, 20);
        drawIn(font, bitmap, text(access & 2 ? 2360 : 2361), x + 170, row, 20, 20);
        // Link ids past 2769 belong to the bonds.
        if (own && i < kTerritoryLinks)
            addReportTextLink(font, bitmap, getText(2362), pageX, pageY, x + 170, row, w - 171, 20, 3, 0,
                              getText(2363), kLinkFirstTerritory + i);
    }
}

void drawRightsLegend(Font* font, Bitmap* bitmap, int32_t x, int32_t top, int32_t w) {
    const Company* c = bookCompany();
    // No rights and both rights are listed in every case; the two single rights appear only when
    // the company holds exactly that one in some enabled territory.
    bool seen[4] = {true, false, false, true};
    for (int32_t n = 1; c && n <= countEnabledTerritories(); ++n)
        seen[c->territories[nthEnabledTerritory(n)].access & 3] = true;
    // The row moves on only after a drawn entry, so a skipped right leaves no gap in the legend.
    for (int32_t r = 0, row = top; r < 4; ++r) {
        if (!seen[r]) continue;
        drawTerritorySwatch(bitmap, x, row, g_territoryColours[kRightsColour[r]], r);
        drawIn(font, bitmap, text(kRightsLegend[r]), x + 30, row, w - 30, 20);
        row += kLegendRowStep;
    }
}

void drawGoodwillLegend(Font* font, Bitmap* bitmap, int32_t x, int32_t top, int32_t w) {
    const bool alternative = alternativeTerritoryScale();
    const int32_t n = alternative ? 13 : 10;
    for (int32_t i = 0; i < n; ++i) {
        // Spreads the entries evenly over ramp levels 0 to 63. Ten entries step by 7 (0, 7, 14 up
        // to 63); thirteen step by 5.25, so entry 2 is 10.5 and rounds to 11.
        const int32_t level = int32_t(std::lround(double(i) / double(n - 1) * 63.0));
        // Level 0 of the alternative scale uses the background colour, the same exception
        // territoryMapPaints makes, so legend and map agree.
        const uint32_t colour = alternative && level == 0 ? g_territoryBackground : g_redToGreenRamp[level];
        const int32_t row = top + i * kLegendRowStep;
        drawTerritorySwatch(bitmap, x, row, colour, 0);
        drawIn(font, bitmap, text((alternative ? kFirstAlternativeText : kFirstGoodwillText) + i), x + 30,
               row, w - 30, 20);
    }
}

} // namespace

bool alternativeTerritoryScale() {
    return g_scenario.alternativeTerritoryScale != 0;
}

int32_t territoryScore(const Territory* territory, int32_t which) {
    // The pairs sit at an odd offset of the packed block: counted and read by bytes, never bound.
    constexpr uint32_t kPairs = sizeof g_scenario.territoryScores / (2 * sizeof(int32_t));
    const uint32_t id = territory ? territory->id : 0;
    // A null territory, an id without a pair and a value number other than 0 or 1 all score 0.
    if (id < 1 || id > kPairs || which < 0 || which > 1) return 0;
    int32_t score;
    // Two values lie side by side per territory, starting with id 1: id 3 with which 1 is value 5,
    // at byte 20.
    std::memcpy(&score,
                reinterpret_cast<const uint8_t*>(g_scenario.territoryScores) +
                    (size_t(id - 1) * 2 + size_t(which)) * sizeof score,
                sizeof score);
    return score;
}

bool territoryPatternSelects(int32_t pattern, int32_t c, int32_t r) {
    // C++ gives a negative remainder for a negative left side, and c - r is often negative. This
    // form stays in 0 to n - 1, so -1 with n 4 gives 3 and the diagonals run on unbroken.
    auto mod = [](int32_t a, int32_t n) { return ((a % n) + n) % n; };
    switch (pattern) {
    case 0:
        return mod(c, 2) == 0 && mod(r, 2) == 0;
    case 1:
        return mod(c + r, 4) == 0;
    case 2:
        return mod(c - r, 4) == 0;
    case 3:
        return mod(r, 4) == 0;
    case 4:
        return mod(c, 4) == 0;
    case 5:
        return mod(c, 6) == 0 || mod(r, 6) == 0;
    case 6:
        return mod(c + r, 8) == 0 || mod(c - r, 8) == 0;
    // Five-pixel plus signs, staggered: one is centred on (4, 4) of each 8 by 8 block and one on
    // its corner (0, 0). Every pattern number outside 0 to 6 lands here.
    default:
        return std::abs(mod(c, 8) - 4) + std::abs(mod(r, 8) - 4) <= 1 ||
               std::abs(mod(c - 4, 8) - 4) + std::abs(mod(r - 4, 8) - 4) <= 1;
    }
}

TerritoryRows territoryListRows(int32_t page, int32_t enabledCount) {
    // Right pages are odd: page 1 starts at position 0 and page 3 at 10. With 14 enabled
    // territories page 3 shows 10 to 13; with none, page 1 gives 0 to -1, which the caller's loop
    // skips.
    const int32_t first = (page + 1) / 2 * kRowsPerPage - kRowsPerPage;
    return {first, std::min(first + kRowsPerPage - 1, enabledCount - 1)};
}

std::array<TerritoryPaint, 32> territoryMapPaints(const Company* c, int32_t view) {
    // Slots start unpainted, and those without a live territory stay so, letting the page show
    // through. The table has 32 entries, so kMaxTerritories must not exceed that.
    std::array<TerritoryPaint, 32> paints{};
    const bool alternative = alternativeTerritoryScale();
    for (uint32_t t = 1; t < uint32_t(kMaxTerritories); ++t) {
        const Territory* territory = liveTerritory(t);
        if (!territory) continue;
        TerritoryPaint& p = paints[t];
        p.painted = true;
        if (view == 0) {
            p.colour = g_territoryColours[(t - 1) % kTerritoryColours];
            p.pattern = int32_t(t - 1) & 7;
        } else if (view == 1) {
            // The two access bits pick colour and pattern alike, so drawRightsLegend can rebuild
            // the same look from the number alone.
            const int32_t r = c ? c->territories[t].access & 3 : 0;
            p.colour = g_territoryColours[kRightsColour[r]];
            p.pattern = r;
        } else {
            // Both scales aim at 64 levels. A goodwill of 5000 gives 0.5 * 64 = 32; on the
            // alternative scale a score difference of 11 also gives 32.
            const double raw =
                alternative
                    ? double(territoryScore(territory, 0) - territoryScore(territory, 1)) * 32.0 / 11.0
                    : (c ? Company::territoryGoodwill(c, t) : 0) * 0.0001 * kGoodwillLevels;
            // The clamp keeps the ramp index in range: full goodwill of 10000 computes to 64 and
            // becomes 63, and a negative score difference becomes 0.
            const int32_t level = std::clamp(int32_t(std::lround(raw)), 0, kGoodwillLevels - 1);
            p.colour = alternative && level == 0 ? g_territoryBackground : g_redToGreenRamp[level];
            p.pattern = 0;
        }
    }
    // A part of a territory is drawn as its parent; one whose parent is gone keeps its own look.
    const std::array<TerritoryPaint, 32> own = paints;
    // Looks are read from the copy, so the slot order does not matter. Only one step up is taken:
    // a part of a part gets its direct parent's own look.
    for (uint32_t t = 1; t < uint32_t(kMaxTerritories); ++t) {
        const Territory* territory = liveTerritory(t);
        if (!territory || territory->topLevel) continue;
        const uint32_t parent = territory->parent;
        // liveTerritory also bounds the parent number, so it has to be tested before own is
        // indexed with it.
        if (parent != t && liveTerritory(parent) && own[parent].painted) paints[t] = own[parent];
    }
    // Land no territory claims shows the background colour.
    paints[0] = {g_territoryBackground, 0, true};
    return paints;
}

void drawTerritorySwatch(Bitmap* bitmap, int32_t x, int32_t y, uint32_t colour, int32_t pattern) {
    if (!bitmap) return;
    frameRect(bitmap, x, y, kSwatchSize, kSwatchSize, 1, g_territoryBackground, false, 0, 0, 0, 0);
    const int32_t inset = (kSwatchSize - kSwatchInside) / 2;
    // The pattern is tested at bitmap coordinates, not from the swatch's corner, so its phase
    // shifts with the place where the swatch is drawn.
    for (int32_t py = y + inset; py < y + inset + kSwatchInside; ++py)
        for (int32_t px = x + inset; px < x + inset + kSwatchInside; ++px)
            if (territoryPatternSelects(pattern, px, py)) put(bitmap, px, py, colour);
}

void drawTerritoryMap(Bitmap* bitmap, int32_t pageX, int32_t pageY, int32_t x, int32_t y, int32_t w,
                      int32_t h) {
    if (!bitmap || w <= 0 || h <= 0 || g_mapWidth <= 0 || g_mapHeight <= 0) return;
    // One cell step per pixel in 16.16, the larger of the two axes' so the whole map fits.
    const int64_t stepX = (int64_t(g_mapWidth) << 16) / w, stepY = (int64_t(g_mapHeight) << 16) / h;
    // With 400 by 200 cells in a 200 by 200 area the steps are 2.0 and 1.0. Taking 2.0 gives a map
    // 200 wide and 100 high, centred 50 pixels down. The lower limit of 1 keeps the divisions
    // below valid.
    const int64_t step = std::max<int64_t>(std::max(stepX, stepY), 1);
    // The step was rounded down, so dividing by it can come out above the area's size; the minimum
    // holds it inside.
    const int32_t mapW = int32_t(std::min<int64_t>((int64_t(g_mapWidth) << 16) / step, w));
    const int32_t mapH = int32_t(std::min<int64_t>((int64_t(g_mapHeight) << 16) / step, h));
    const int32_t left = x + (w - mapW) / 2, top = y + (h - mapH) / 2;
    // Worked out once per draw, as the loops below look up a paint for each land pixel.
    const std::array<TerritoryPaint, 32> paints =
        territoryMapPaints(bookCompany(), g_companyBook.territoryView);
    for (int32_t r = 0; r < mapH; ++r) {
        const int32_t row = int32_t((int64_t(r) * step) >> 16);
        for (int32_t c = 0; c < mapW; ++c) {
            const MapCell* cell = cellAt(int32_t((int64_t(c) * step) >> 16), row);
            // Water is left unpainted whatever territory it belongs to, so the page shows through
            // as sea.
            if (!cell || cellTerrainType(cell) == kWaterTerrainKind) continue;
            // The remainder keeps the slot number below kMaxTerritories before it indexes the
            // table.
            const TerritoryPaint& p = paints[cell->territory % kMaxTerritories];
            if (p.painted && territoryPatternSelects(p.pattern, c, r))
                put(bitmap, left + c, top + r, p.colour);
        }
    }
    // Page offsets are added because the drawing is relative to the bitmap and the control to the
    // window. The zone takes the fitted size, not the area offered, so margins do not react.
    addMapZone(pageX + left, pageY + top, mapW, mapH);
}

void drawTerritoryPage(Bitmap* bitmap, int32_t pageX, int32_t pageY, int32_t page, int32_t x, int32_t y,
                       int32_t w, int32_t h) {
    if (!bookCompany()) return;
    const int32_t view = g_companyBook.territoryView;
    // Only the territory list runs past the first pair of pages; the other two views have one
    // legend and end at page 1.
    if (view != 0 && page > 1) return;
    Font* font = loadFont(kBookFont);
    if (!font) return;
    if (page % 2 == 0) {
        drawTerritoryMap(bitmap, pageX, pageY, x, y + 10, w, h - 102);
        drawViewLinks(font, bitmap, pageX, pageY, x, y, w, h);
    } else {
        // Titles 2523 to 2525 follow the view number; the alternative scale replaces the third.
        const int32_t title = view == 2 && alternativeTerritoryScale() ? 3390 : 2523 + view;
        drawBookText(font, bitmap, text(title), x, y + 20, w, 20, 0);
        const int32_t top = y + 50;
        if (view == 0)
            drawTerritoryList(font, bitmap, pageX, pageY, page, x, top, w);
        else if (view == 1)
            drawRightsLegend(font, bitmap, x, top, w);
        else
            drawGoodwillLegend(font, bitmap, x, top, w);
    }
    // Balances loadFont. Each early return comes before the font is held, and one added after it
    // would have to release it too.
    releaseResource(font);
}

std::vector<TerritoryOffer> territoryRightsOffers(uint32_t companyId, uint32_t territory) {
    std::vector<TerritoryOffer> offers;
    const Territory* t = liveTerritory(territory);
    if (!t) return offers;
    // Bit r of the mask stands for right r. A mask of 5 yields right 2 and then right 0, which the
    // dialog stacks from the bottom up, leaving the lowest right on top.
    const uint32_t buyable = purchasableTerritoryRights(companyId, territory);
    for (int32_t r = 3; r >= 0; --r)
        if (buyable & (1u << r))
            offers.push_back({r, t->sellsRightsSingly ? 2459 + r : 2349,
                              territoryRightsPrice(companyId, territory, uint32_t(r))});
    return offers;
}

std::string territoryRightsText(uint32_t companyId, uint32_t territory) {
    const Territory* t = liveTerritory(territory);
    // A dead territory or company gives an empty text, and the company's live check has to precede
    // getCompany's use below.
    if (!t || !isLiveRecord(g_companyTable, companyId)) return {};
    const Company* c = getCompany(companyId);
    const std::string goodwill = text(goodwillLevelText(Company::territoryGoodwill(c, territory)));
    std::string s = formatMessage("%1\n\n%2\n\n{[HJL]%3:}{[HJR]%4}\n\n", getText(2351), t->name,
                                  getText(2352), goodwill.c_str());
    const uint8_t access = c->territories[territory].access;
    auto held = [&](int32_t right) { return getText(access & (1u << right) ? 452 : 453); };
    // Where rights are sold singly both bits get a line; otherwise one line stands for the whole
    // and reads bit 0 alone.
    if (t->sellsRightsSingly) {
        s += formatMessage("{[HJL]%1:}{[HJR]%2}\n", getText(2452), held(0));
        s += formatMessage("{[HJL]%1:}{[HJR]%2}\n", getText(2453), held(1));
    } else {
        s += formatMessage("{[HJL]%1:}{[HJR]%2}\n", getText(2353), held(0));
    }
    if (alternativeTerritoryScale()) {
        const std::string a = bookNumber(1, territoryScore(t, 0)), b = bookNumber(1, territoryScore(t, 1));
        s += formatMessage("\n{[HJL]%1:}{[HJR]%2}\n{[HJL]%3:}{[HJR]%4}\n\n", getText(3346), a.c_str(),
                           getText(3347), b.c_str());
    }
    return s;
}

void openTerritoryRightsDialog(int32_t n) {
    const Company* c = bookCompany();
    // n is the link's list position from 0. A negative one becomes territory 0, which
    // liveTerritory refuses.
    const uint32_t t = n >= 0 ? nthEnabledTerritory(n + 1) : 0;
    if (!c || !liveTerritory(t)) return;
    g_territoryPages.dialogTerritory = t;
    const int32_t k = int32_t(territoryRightsOffers(c->id, t).size());
    const std::string s = territoryRightsText(c->id, t);
    // Reserves the height the builder fills: three offers need 3 * 54 + 2 * 10 = 182 pixels. The
    // maximum keeps the gap at 0 instead of -10 when nothing is for sale.
    showMessageBox(s.c_str(), kBoxOk, -1, -1, nullptr, 0, kOfferHeight * k + 10 * std::max(k - 1, 0),
                   buildTerritoryRightsDialog, handleTerritoryRightsDialog, 0, 0);
}

void buildTerritoryRightsDialog(Window* w, int32_t x, int32_t y, int32_t width, int32_t h) {
    const Company* c = bookCompany();
    if (!w || !c) return;
    // Starts with the bottom row and climbs 64 pixels per offer; in a height of 182 the rows begin
    // at 128, 64 and 0.
    int32_t row = y + h - kOfferHeight;
    for (const TerritoryOffer& o : territoryRightsOffers(c->id, g_territoryPages.dialogTerritory)) {
        // Offers are computed afresh here, so their number must match the one used for the height.
        const std::string offer = formatMessage(getText(o.text), bookMoney(2, o.price).c_str());
        addDialogText(w, uint16_t(kFirstRightsOffer + o.right), x, row, width - 124, kOfferHeight,
                      offer.c_str());
        // The control id carries the right as its offset, and the handler subtracts the same base
        // to get it back.
        addEagleButton(w, uint16_t(kFirstRightsButton + o.right), x + width - 106, row, kBuyButtonWidth,
                       kOfferHeight, 7, 8, getText(2350));
        row -= kOfferRowStep;
    }
}

uint32_t handleTerritoryRightsDialog(Window*, UiEvent* e) {
    // Takes just the four buy buttons, 4601 to 4604; the offer texts start at 4605 and are left
    // out.
    if (e->type != EV_CONTROL_RELEASED || e->p1 < kFirstRightsButton || e->p1 >= kFirstRightsButton + 4u)
        return 1;
    Company* c = bookCompany();
    if (!c || !liveTerritory(g_territoryPages.dialogTerritory)) return 1;
    // An accepted request turns the event into the end of the dialog. A refused one leaves the
    // event unchanged, so the box stays open for another choice.
    if (Company::requestBuyTerritoryRights(c, g_territoryPages.dialogTerritory, e->p1 - kFirstRightsButton)) {
        e->type = EV_END_MODAL;
        e->p1 = kOfferAccepted;
    }
    return 1;
}

// Closing the dialog does not clear this; it holds until another territory's dialog opens or the
// state is reset.
uint32_t rightsDialogTerritory() {
    return g_territoryPages.dialogTerritory;
}

void resetTerritoryPagesState() {
    g_territoryPages = TerritoryPagesState{};
}
