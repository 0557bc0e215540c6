/*
 * Composes the company book's income statement and balance sheet as marked-up text and draws them
 * on a page bitmap. Each draw function asks for the book's current company, has the text built for
 * the given year, and passes it to drawPage, which lays it out in the book font. The text builders
 * touch no bitmap, so they can be used apart from drawing.
 */
#include "detail_windows/statement_pages.h"

#include "detail_windows/company_book.h"
#include "detail_windows/company_pages.h"
#include "economy/company_books.h"
#include "economy/economy_records.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/resource_cache.h"
#include "world/records/economy.h"

#include <string>

namespace {

constexpr int32_t kNetIncomeText = 139, kLifetimeText = 2368;
// The statements are laid out right-justified; their rows bring their own left and right groups.
constexpr int32_t kRightJustified = 3;

std::string heading(int32_t label, uint32_t year) {
    return formatMessage("%1 - %2\n", getText(label), bookNumber(7, year).c_str());
}

// The font is held only for this one drawing, and the page stays without text if it cannot be
// loaded.
void drawPage(Bitmap* bitmap, const std::string& text, int32_t x, int32_t y, int32_t w, int32_t h) {
    Font* font = loadFont(kBookFont);
    if (!font) return;
    drawBookText(font, bitmap, text, x, y, w, h, kRightJustified);
    releaseResource(font);
}

} // namespace

std::string incomeStatementText(const Company* c, uint32_t year) {
    std::string s = year == kLifetimeYear ? std::string(getText(kLifetimeText)) + "\n" : heading(118, year);
    const std::string gap = getText(1);
    s += gap + getText(34) + gap;
    for (int32_t line = 0; line <= 4; ++line)
        s += bookAmountLine(kLedgerCaptionTexts[line], Company::ledgerLineForYear(c, year, line));
    s += gap + getText(35) + gap;
    for (int32_t line = 5; line < kLedgerLines; ++line)
        s += bookAmountLine(kLedgerCaptionTexts[line], Company::ledgerLineForYear(c, year, line));
    s += gap + bookAmountLine(kNetIncomeText, Company::ledgerLineForYear(c, year, kNetIncomeCode));
    return s;
}

// Items 0 to 5 keep their sign and the later ones are negated, so a stored -500 is printed as 500.
std::string balanceSheetText(const Company* c, uint32_t year) {
    const std::string gap = getText(1);
    std::string s = heading(117, year) + gap + gap + getText(38) + gap + gap;
    for (int32_t item = 0; item <= 5; ++item)
        s += bookAmountLine(kBalanceCaptionTexts[item], Company::balanceItemForYear(c, year, item));
    s += gap + gap + getText(39) + gap + gap;
    // Liabilities and equity are stored negative; the sheet shows them as the positive side of the balance.
    for (int32_t item = 6; item < kBalanceItems; ++item)
        s += bookAmountLine(kBalanceCaptionTexts[item], -Company::balanceItemForYear(c, year, item));
    return s;
}

// Without a current company nothing is drawn. The year arrives signed and is cast back, so that
// kLifetimeYear still compares equal in the builder.
void drawIncomeStatementPage(Bitmap* bitmap, int32_t x, int32_t y, int32_t year, int32_t w, int32_t h) {
    if (const Company* c = bookCompany())
        drawPage(bitmap, incomeStatementText(c, uint32_t(year)), x, y, w, h);
}

void drawBalanceSheetPage(Bitmap* bitmap, int32_t x, int32_t y, int32_t year, int32_t w, int32_t h) {
    if (const Company* c = bookCompany()) drawPage(bitmap, balanceSheetText(c, uint32_t(year)), x, y, w, h);
}
