/*
 * Draws the finance tab of the company book from the company the book shows. Page 0 is one block
 * of marked-up text built from balance items and rates. Page 1 stacks the action links and puts
 * the first bonds under them, and later pages hold bonds alone. financePageBonds decides which
 * bonds belong to a page and drawBondList draws them, with a font it loads and releases itself.
 * Links are added only when the local player chairs the company.
 */
#include "detail_windows/finance_pages.h"

#include "detail_windows/company_book.h"
#include "economy/economy_records.h"
#include "engine/bitmap.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/resource_cache.h"
#include "world/game_rules.h"
#include "world/records/economy.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The rating names are consecutive texts, so rating 0 is text 1020 and rating 10 is text 1030.
constexpr int32_t kRatingNames = 1020, kTopRating = 10;
constexpr int32_t kBondsOnFirstPage = 5;
constexpr int32_t kRowStep = 19, kLinkStep = 19;

struct FinanceLink {
    int32_t id, label, help;
};
constexpr FinanceLink kFinanceLinks[] = {{kLinkIssueBond, 313, 314},
                                         {kLinkIssueShares, 315, 316},
                                         {kLinkBuyBack, 317, 318},
                                         {kLinkDividend, 319, 320}};
constexpr FinanceLink kProposalLink{kLinkProposal, 321, 322}, kBankruptcyLink{kLinkBankruptcy, 323, 324};

std::string text(int n) {
    return getText(n);
}
std::string money(int style, double value) {
    return bookMoney(style, value);
}
std::string number(int style, double value) {
    return bookNumber(style, value);
}
// Zero takes the same colour as a gain.
const char* colourOf(double value) {
    return value < 0 ? "[C5]" : "[C3]";
}
// Label at the left edge, value at the right edge of the same line.
std::string line(int label, const std::string& value) {
    return "{[HJL]" + text(label) + ":}{[HJR]" + value + "}\n";
}

// The page's text, clipped to the page.
void drawBlock(Font* font, Bitmap* bitmap, const std::string& s, int32_t x, int32_t y, int32_t w, int32_t h) {
    drawBookText(font, bitmap, s, x, y, w, h);
}

std::string heading() {
    return text(111) + text(1) + text(1);
}

std::string summary(const Company* c) {
    std::string s = heading();
    // Rounded before clamping, so a rating of 7.6 becomes 8 and picks text 1028; the clamp keeps
    // the text number inside the list of names.
    const int32_t rating = std::clamp(int32_t(std::lround(Company::creditRating(c, 0))), 0, kTopRating);
    s += line(265, number(4, getPrimeRate(c->id)));
    s += line(266, text(kRatingNames + rating));
    s += text(1) + "{[HJL]" + text(267) + "}{[HJR]" + money(2, Company::quoteSharePrice(c, 0)) + "}\n";
    const double cash = Company::balanceItem(c, kCashItem), cashRate = Company::cashInterestRate(c);
    // The rounded interest picks the colour and label and goes into the total, while the interest
    // line below formats the unrounded product.
    const double interest = std::round(cash * cashRate);
    s += text(1) + line(268, colourOf(interest) + money(1, cash));
    s += line(interest < 0 ? 270 : 269, number(4, cashRate));
    s += line(271, colourOf(interest) + money(1, cash * cashRate));
    const double bonds = Company::balanceItem(c, kBondsItem), bondRate = Company::averageBondRate(c);
    const double bondInterest = bonds * bondRate;
    s += text(1) + line(57, colourOf(bondInterest) + money(1, bonds));
    s += line(272, number(4, bondRate));
    s += line(271, colourOf(bondInterest) + money(1, bondInterest));
    // Negated because dividends are paid out: 1,000 shares at 2.5 count as -2,500 in the total.
    const double dividends = -(double(c->sharesOutstanding) * double(c->dividendPerShare));
    s += text(1) + line(162, number(1, c->sharesOutstanding));
    s += line(273, money(3, c->dividendPerShare));
    s += line(271, colourOf(dividends) + money(1, dividends));
    const double total = interest + dividends + bondInterest;
    s += text(1) + line(274, colourOf(total) + money(1, total));
    return s;
}

} // namespace

// The level is bits 3 to 5 of the scenario features: a value of 42 gives 42 >> 3 = 5.
int32_t financeLevel() {
    // Every level in the map editor, where the scenario is being made.
    return g_mapEditorMode ? 7 : (g_gameState.scenarioFeatures >> 3) & 7;
}

// Page 1 holds bonds 0 to 4 and each later page twelve more: page 2 starts at 24 - 19 = 5 and ends
// at 16, page 3 runs from 17 to 28. With 8 bonds page 2 stops at 7; with 3 it yields 5 to 2, which
// is an empty range.
BondRange financePageBonds(int32_t page, int32_t bondCount) {
    const int32_t count = std::clamp(bondCount, 0, kCompanyBonds);
    if (page < 1) return {0, -1};
    if (page == 1) return {0, std::min(count - 1, kBondsOnFirstPage - 1)};
    return {12 * page - 19, std::min(12 * page - 8, count - 1)};
}

void drawBondList(Bitmap* bitmap, int32_t pageX, int32_t pageY, int32_t x, int32_t, int32_t w, int32_t,
                  int32_t first, int32_t last, int32_t top) {
    const Company* c = bookCompany();
    Font* font = loadFont(kBookFont);
    // The font may have loaded although there is no company, so it is released before leaving.
    if (!c || !font) {
        if (font) releaseResource(font);
        return;
    }
    drawBlock(font, bitmap, text(57) + text(1), x, top + 10, w, 16);
    const int32_t columns[3][2] = {{58, x + 2}, {59, x + 86}, {60, x + 158}};
    for (const auto& column : columns) {
        const std::string head = "[U2]" + text(column[0]);
        Font::drawText(font, bitmap, head.c_str(), column[1], top + 38, 70, 35, kBookTextColour, 2, 4, true,
                       0, 0, int32_t(bitmap->width) - 1, int32_t(bitmap->height) - 1, 0);
    }
    const bool chairman = localPlayerChairsShown();
    // Bounded again by the company's current bond count and the array's size, so a caller's range
    // cannot read past the bonds.
    last = std::min(last, std::min(int32_t(c->bondCount), kCompanyBonds) - 1);
    for (int32_t i = std::max(first, 0), row = top + 80; i <= last; ++i, row += kRowStep) {
        const Bond& b = c->bonds[i];
        const std::string s = "{[N1][MR210]" + number(7, b.maturityYear) + "}{[N1][MR118]" +
                              money(1, b.principal) + "}{[N1][MR60]" + number(4, b.rate) + "}";
        Font::drawText(font, bitmap, s.c_str(), x, row, w, 16, kBookTextColour, 3, 3, true, 0, 0,
                       int32_t(bitmap->width) - 1, int32_t(bitmap->height) - 1, 0);
        // The bond's index is added to the first bond link's id, so the link tells which bond was
        // clicked.
        if (chairman)
            addReportTextLink(font, bitmap, getText(311), pageX, pageY, x, row, w, 16, 3, 3, getText(312),
                              kLinkFirstBond + i);
    }
    releaseResource(font);
}

void drawFinancePage(Bitmap* bitmap, int32_t pageX, int32_t pageY, int32_t page, int32_t x, int32_t y,
                     int32_t w, int32_t h) {
    const Company* c = bookCompany();
    // The font is loaded only when there is a company, so the one test below covers both failures
    // with nothing to release.
    Font* font = c ? loadFont(kBookFont) : nullptr;
    if (!font) return;
    if (page == 0) {
        drawBlock(font, bitmap, summary(c), x, y + 25, w, h);
        releaseResource(font);
        return;
    }
    drawBlock(font, bitmap, heading(), x, y + 25, w, h);
    const BondRange bonds = financePageBonds(page, c->bondCount);
    if (page >= 2) {
        // Released first because drawBondList loads and releases the font on its own.
        releaseResource(font);
        drawBondList(bitmap, pageX, pageY, x, y, w, h, bonds.first, bonds.last, y + 63);
        return;
    }
    const bool chairman = localPlayerChairsShown();
    const bool proposal = chairman && financeLevel() >= 1;
    int32_t lineY = y + 63;
    // The line advances even when no link is drawn, so the bond list keeps its place for a player
    // who is not chairman.
    auto link = [&](const FinanceLink& l) {
        if (chairman)
            addReportTextLink(font, bitmap, getText(l.label), pageX, pageY, x, lineY, w, 16, 0, 0,
                              getText(l.help), l.id);
        lineY += kLinkStep;
    };
    for (const FinanceLink& l : kFinanceLinks)
        link(l);
    if (proposal) link(kProposalLink);
    const int32_t bankruptcyLine = lineY;
    link(kBankruptcyLink);
    releaseResource(font);
    // Without the proposal link the bankruptcy line is at y + 139 and the list starts at y + 183;
    // with it, both move down by 19.
    drawBondList(bitmap, pageX, pageY, x, y, w, h, bonds.first, bonds.last, bankruptcyLine + 44);
}
