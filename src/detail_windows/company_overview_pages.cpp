/*
 * Builds the text and links of the company book's overview, goals and history pages and draws
 * them. The string builders collect figures from the company's ledger, balance and statistics into
 * tagged lines, and the page functions load the book font, draw those lines and release the font
 * again. Links are worked out separately: overviewPageLinks decides which apply and where they
 * stand, using ownerLinkIds for the owner's choices, and drawLinks then places them on the page.
 * The company comes from bookCompany, and without one the pages draw nothing.
 */
#include "detail_windows/company_overview_pages.h"

#include "detail_windows/company_book.h"
#include "detail_windows/company_dialogs.h"
#include "detail_windows/company_pages.h"
#include "detail_windows/finance_pages.h"
#include "economy/company_books.h"
#include "economy/economy_commands.h"
#include "economy/economy_records.h"
#include "economy/event_effects.h"
#include "economy/managers.h"
#include "economy/players.h"
#include "economy/territory_rights.h"
#include "engine/bitmap.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/image_set.h"
#include "engine/language.h"
#include "engine/resource_cache.h"
#include "screens/screen_switch.h"
#include "world/game_rules.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

constexpr int32_t kPortraitImages = 13, kManagerPortraits = 22;
constexpr int32_t kSalaryEffect = 16;
// Bases of consecutive texts: the rating level (0 to 12) or the goodwill level (0 to 9) is added
// to reach the wording.
constexpr int32_t kFirstRatingText = 1223, kFirstGoodwillText = 2489;
// Links are 16 high and 19 apart, which leaves 3 between neighbours.
constexpr int32_t kLinkStep = 19, kPortraitBand = 110;
constexpr const char* kRenameFallback = "Change Company Name / Logo";
// The goals run on past page 0 onto page 1; the text box has no height limit of its own.
constexpr int32_t kUnlimitedHeight = 30000;

std::string text(int32_t n) {
    return getText(n);
}
std::string number(int style, double value) {
    return bookNumber(style, value);
}
std::string money(int style, double value) {
    return bookMoney(style, value);
}
// The text numbered n is itself the format, and a fills its argument.
std::string message(int32_t n, const std::string& a) {
    return formatMessage(getText(n), a.c_str());
}
// "{[HJL]label:}{[HJR]value}\n"; the right group is closed so the next line starts as its own.
std::string row(int32_t label, const std::string& value, bool colon = true) {
    // The summary keeps the colon; the history page passes false and shows its labels as they
    // stand.
    return "{[HJL]" + text(label) + (colon ? ":" : "") + "}{[HJR]" + value + "}\n";
}

// Null covers a missing company, a controlling player of 0 and a player record no longer live; the
// page then shows the empty chair.
const Player* chairmanOf(const Company* c) {
    if (!c || c->controllingPlayer == 0 || !isLiveRecord(g_playerTable, c->controllingPlayer)) return nullptr;
    return getPlayer(c->controllingPlayer);
}

// The goodwill word of levels 0 to 9.
std::string goodwillText(int32_t goodwill) {
    // Whole thousands pick the level: 3450 gives 3 and so text 2492. Negative goodwill is held at
    // 0 and 12000 at 9.
    return text(kFirstGoodwillText + std::clamp(goodwill / 1000, 0, 9));
}

std::string statistic11Text(const Company* c, uint32_t year) {
    return message(203, number(1, std::round(Company::statisticForYear(c, year, 11))));
}

// Frame n of a shared image, right-aligned at the box's right edge less one, centred in the band from top.
void drawPortrait(Bitmap* bitmap, int32_t image, uint32_t frame, int32_t x, int32_t w, int32_t top) {
    // A missing set or a frame past its end draws nothing. The set is not released here, unlike
    // the font in the page functions.
    ImageSet* set = sharedImage(image);
    if (!set || frame >= set->imageCount) return;
    const ImageRecord* r = ImageSet::image(set, frame);
    // A picture 80 high starts (110 - 80) / 2 = 15 below the band's top.
    const int32_t pw = frameWidth(r, 0), ph = frameHeight(r, 0);
    drawImage(r, bitmap, x + w - 1 - pw, top + (kPortraitBand - ph) / 2, false, 0, 0, 0, 0, 16, 0, 3,
              kNoTint);
}

void drawLinks(Font* font, Bitmap* bitmap, int32_t pageX, int32_t pageY, int32_t x, int32_t w,
               const std::vector<PageLink>& links) {
    for (const PageLink& l : links)
        addReportTextLink(font, bitmap, l.label.c_str(), pageX, pageY, x, l.top, w, 16, 0, 0, l.help.c_str(),
                          l.id);
}

// The offsets are fixed and depend on one another: the chairman's block starts at y + 5, the
// manager's at y + 170, and the manager's effects end at y + 370, where overviewPageLinks puts the
// first link. Moving one block means checking the others.
void drawChairmanAndManager(Font* font, Bitmap* bitmap, const Company* c, int32_t x, int32_t y, int32_t w) {
    const int32_t top = y + 5;
    const int32_t textWidth = g_languageStyle == 3 ? w - 86 : w - 100;
    if (const Player* chairman = chairmanOf(c)) {
        drawPortrait(bitmap, kPortraitImages, chairman->portrait, x, w, top);
        const std::string s =
            text(112) + text(1) + chairman->name + "\n" + message(113, money(2, double(c->chairmanSalary)));
        drawBookText(font, bitmap, s, x, top + 10, textWidth, 80);
        // A chairman who owns all the shares gets a line of his own in place of the rating.
        // Otherwise the level is capped at 12, so the last wording used is text 1235.
        const std::string line =
            Player::ownsAllSharesOf(chairman, c)
                ? message(2364, chairman->name)
                : message(172,
                          text(kFirstRatingText + int32_t(std::min(Company::chairmanRatingLevel(c), 12u))));
        drawBookText(font, bitmap, line, x, top + 106, w, 55);
    } else {
        // Without a chairman, frame 0 of the portraits stands in and there is no salary or rating
        // line.
        drawPortrait(bitmap, kPortraitImages, 0, x, w, top);
        drawBookText(font, bitmap, text(115) + text(1), x, top + 10, textWidth, 80);
    }
    const ManagerRecord* m = managerRecord(c->manager);
    // A company without a manager leaves the lower half of the page empty down to the links.
    if (!m) return;
    drawPortrait(bitmap, kManagerPortraits, m->picture, x, w, y + 170);
    // The manager's base salary is scaled by the company's effect factor and cut to whole money,
    // not rounded: 333 at a factor of 1.5 is 499.5 and shows as 499.
    const double salary = std::trunc(double(getEffectFactor(kSalaryEffect, c->id, 0, 0)) * m->salary);
    const std::string s = text(116) + text(1) + text(m->nameText) + "\n" + message(113, money(2, salary));
    drawBookText(font, bitmap, s, x, y + 190, w - 100, 60);
    drawBookText(font, bitmap, text(109) + text(1) + managerEffectLines(m, font, w), x, y + 270, w, 100);
}

} // namespace

int32_t statisticScale() {
    return g_gameState.statisticScale;
}

// A positive scale shows the statistic in hundreds: 12345 gives 123. With a scale of 0 or less it
// shows 12345.
double shownStatistic10(const Company* c, uint32_t year) {
    return std::round(Company::statisticForYear(c, year, 10) / (statisticScale() > 0 ? 100.0 : 1.0));
}

// An empty text would leave the link without a label, so the English wording takes its place.
std::string renameLinkLabel() {
    const std::string label = getText(2895);
    return label.empty() ? kRenameFallback : label;
}

// Decides from its inputs and the take-over test which owner links to offer, in the order they are
// drawn. The chairman gets the manager link, and the resign link if the rule permits. Others need
// a finance level of at least 1 and a take-over rule other than 0; a permitted take-over then
// replaces the vote, which needs a tenth of the shares. With no take-over possible, a share of
// 0.12 gives the vote and 0.09 gives nothing.
std::vector<int32_t> ownerLinkIds(const OwnerLinkInputs& in) {
    if (in.chairman) {
        if (in.resignRule) return {kLinkManager, kLinkResign};
        return {kLinkManager};
    }
    if (in.financeLevel < 1 || !in.takeOverRule) return {};
    if (mayTakeOver(in.takeOverRule, in.editorOrSandbox, in.share)) return {kLinkTakeOver};
    if (in.share >= 0.1) return {kLinkVote};
    return {};
}

// Page 0 stacks its links downwards from y + 370, page 1 upwards from y + h - 43, and other pages
// have none. With h = 500 and every link of page 1 present, they stand at y + 457, 438, 419 and
// 400.
std::vector<PageLink> overviewPageLinks(int32_t page, int32_t y, int32_t h) {
    std::vector<PageLink> links;
    const Company* c = bookCompany();
    if (!c) return links;
    const bool free = editorOrSandbox();
    // A help number of 0 means no help text.
    auto add = [&](int32_t id, int32_t label, int32_t help, int32_t top) {
        links.push_back({id, text(label), help ? text(help) : std::string(), top});
    };
    if (page == 0) {
        const Player* me = getLocalPlayer();
        // Filled by position, so the values must keep the order of OwnerLinkInputs' fields.
        // Without a local player the share counts as 0.
        const OwnerLinkInputs in{localPlayerChairsShown(),
                                 resignationAllowed(),
                                 financeLevel(),
                                 scenarioRule(kTakeOverRule),
                                 free,
                                 me ? Player::shareOfCompany(me, c) : 0.0};
        int32_t top = y + 370;
        for (int32_t id : ownerLinkIds(in)) {
            // The last pair serves the vote link, the one id of ownerLinkIds not tested by name. A
            // new id needs its own arm here or it would take the vote's wording.
            const auto [label, help] = id == kLinkManager    ? std::pair{325, 326}
                                       : id == kLinkResign   ? std::pair{327, 328}
                                       : id == kLinkTakeOver ? std::pair{329, 330}
                                                             : std::pair{331, 332};
            add(id, label, help, top);
            top += kLinkStep;
        }
        return links;
    }
    if (page != 1) return links;
    int32_t top = y + h - 43;
    // The chairman may rename his company; editor or sandbox play may rename whichever is shown.
    if (localPlayerChairsShown() || free) {
        links.push_back({kLinkRename, renameLinkLabel(), std::string(), top});
        top -= kLinkStep;
    }
    if (free && trackLimitOn()) {
        add(kLinkSetTrack, 3323, 3324, top);
        top -= kLinkStep;
    }
    // The last two links of the stack, so top need not move after them.
    if (free) {
        add(kLinkSetCash, 298, 300, top);
        add(kLinkDissolve, 2366, 2367, top - kLinkStep);
    }
    return links;
}

namespace {

// The summary's lines before its money and after it. The founding year stands a line apart from the
// revenue under it, which the page's curve lifts towards it.
std::string summaryHead(const Company* c) {
    return std::string(c->name) + "\n\n" + message(213, number(7, c->foundingYear)) + text(2) + text(1);
}
// The four amounts in two pairs (the year's revenue and net income, then the cash and the bonds), a line
// apart.
constexpr int32_t kSummaryAmounts[] = {33, 36, 31, 32};
// The text number of the caption also selects the figure. Labels other than 33, 36 and 31 fall
// through to the bonds, so a new amount needs an arm of its own.
double summaryAmount(const Company* c, int32_t label) {
    return label == 33   ? Company::currentYearLine(c, kRevenueCode)
           : label == 36 ? Company::currentYearLine(c, kNetIncomeCode)
           : label == 31 ? Company::balanceItem(c, kCashItem)
                         : Company::balanceItem(c, kBondsItem);
}
// The track allowance comes last and is present only while the track limit is on.
std::string summaryTail(const Company* c) {
    const uint32_t year = g_gameState.date.year;
    std::string s = text(1);
    s += row(214, number(1, shownStatistic10(c, year)));
    s += row(215, statistic11Text(c, year)) + text(1);
    s += row(2365, goodwillText(Company::territoryGoodwill(c, 0)));
    if (trackLimitOn()) s += message(3322, number(1, c->trackAllowance));
    return s;
}

} // namespace

// Joins the same pieces that drawCompanyOverviewPage draws one by one, so a change of order or
// spacing belongs in both.
std::string overviewSummaryText(const Company* c) {
    std::string s = summaryHead(c);
    for (const int32_t label : kSummaryAmounts) {
        // The break before the cash parts the second pair of amounts from the first.
        if (label == 31) s += text(1);
        s += bookAmountLine(label, summaryAmount(c, label));
    }
    return s + summaryTail(c);
}

// k counts years back from the present: in 1850, k = 2 gives 1848.
std::string historyPageText(const Company* c, int32_t k) {
    const uint32_t year = uint32_t(int32_t(g_gameState.date.year) - k);
    std::string s = text(399) + " - " + number(7, year) + "\n" + text(1);
    const double units = Company::statisticForYear(c, year, 9);
    s += row(400, number(1, std::round(Company::statisticForYear(c, year, 8))), false);
    s += row(401, number(1, units), false) + text(1);
    // A year without units divides by one: the per-unit lines then show the totals.
    const double d = units >= 1 ? units : 1.0;
    const double revenue = Company::ledgerLineForYear(c, year, 0) + Company::ledgerLineForYear(c, year, 1);
    const double expense = -Company::ledgerLineForYear(c, year, 8);
    s += row(402, money(2, revenue), false) + row(403, money(2, revenue / d), false) + text(1);
    s += row(404, money(2, expense), false) + row(405, money(2, expense / d), false);
    // The ratio below uses the unscaled count, not the one shownStatistic10 may have divided by
    // 100: 600 units over 240 trips give 2.5. Fewer than one trip divides by one.
    const double trips = Company::statisticForYear(c, year, 10);
    s += text(1) + row(214, number(1, shownStatistic10(c, year)), false);
    s += row(275, number(2, units / (trips >= 1 ? trips : 1.0)), false) + text(1);
    s += row(215, statistic11Text(c, year), false);
    return s;
}

void drawCompanyOverviewPage(Bitmap* bitmap, int32_t pageX, int32_t pageY, int32_t page, int32_t x, int32_t y,
                             int32_t w, int32_t h) {
    const Company* c = bookCompany();
    // With no company the font is not loaded, so the one test below covers both cases and leaves
    // nothing to release.
    Font* font = c ? loadFont(kBookFont) : nullptr;
    if (!font) return;
    if (page == 0) {
        drawChairmanAndManager(font, bitmap, c, x, y, w);
    } else {
        // Each amount level with its label where the page's curve shows them.
        CurvedPageText page1 = bookPageText(font, bitmap, pageX, g_companyBook.pageContext == 1, x, y, w,
                                            trackLimitOn() ? h - 80 : h);
        // Pieces are laid down in the order of the calls: head, amounts, tail.
        page1.lines(summaryHead(c));
        for (const int32_t label : kSummaryAmounts) {
            if (label == 31) page1.lines(text(1));
            page1.amount(label, summaryAmount(c, label));
        }
        page1.lines(summaryTail(c));
    }
    drawLinks(font, bitmap, pageX, pageY, x, w, overviewPageLinks(page, y, h));
    // Released last, because the links are drawn with the same font.
    releaseResource(font);
}

void drawCompanyGoalsPage(Bitmap* bitmap, int32_t page, int32_t x, int32_t y, int32_t w, int32_t h) {
    Font* font = bookCompany() ? loadFont(kBookFont) : nullptr;
    if (!font || !bitmap) {
        // The font may have loaded although there is no bitmap, so this way out must release it
        // too.
        if (font) releaseResource(font);
        return;
    }
    drawBookText(font, bitmap, text(3326), x, y, w, h);
    // The whole text is laid out on both pages; each shows its own stretch through the clip. The right
    // page takes up at the first line the left one could not show whole, and neither shows a line cut:
    // moved by the page's height less its margins, the lines between the two clips were on neither.
    std::string goals;
    runTextEvents(goals);
    // Held to at least 1 because the step divides the room below.
    const int32_t step = std::max(font->height + font->lineGap, 1), lineHeight = font->height + font->descent;
    const int32_t room = h - 57; // rows from y + 30 to y + h - 28
    // Counts the whole lines that fit. With h = 457 the room is 400; a step of 20 and a line
    // height of 18 give 382 / 20 + 1 = 20 lines, a shift of 400. Room for less than one line still
    // moves on by one step.
    const int32_t shift = (room >= lineHeight ? (room - lineHeight) / step + 1 : 1) * step;
    // Page 0 starts the text at y + 30 and page 1 starts it one shift higher, so with a shift of
    // 400 the second page opens on the 21st line. The clip is as tall as the shift, which keeps
    // the two stretches from overlapping.
    Font::drawText(font, bitmap, goals.c_str(), x, y + 30 - shift * page, w, kUnlimitedHeight,
                   kBookTextColour, 2, 1, true, x, y + 30, x + w - 1, y + 30 + shift - 1, 0);
    releaseResource(font);
}

// k is handed on to historyPageText, so one function serves as many past years as the book has
// pages for.
void drawCompanyHistoryPage(Bitmap* bitmap, int32_t k, int32_t x, int32_t y, int32_t w, int32_t h) {
    const Company* c = bookCompany();
    Font* font = c ? loadFont(kBookFont) : nullptr;
    if (!font) return;
    drawBookText(font, bitmap, historyPageText(c, k), x, y, w, h);
    releaseResource(font);
}
