// The company book as a player meets it: KITBENCH started from the set-up screen, the local player's
// company opened from the side list's company row, its tabs, pages, links and money dialogs driven
// through the book's handler; the message boxes are answered with Enter (yes, OK).
#include "detail_windows/company_book.h"
#include "detail_windows/company_book_handler.h"
#include "detail_windows/company_dialogs.h"
#include "detail_windows/finance_pages.h"
#include "economy/company_ai.h"
#include "economy/economy_commands.h"
#include "economy/economy_records.h"
#include "economy/found_company_commands.h"
#include "economy/shareholder_vote.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/options.h"
#include "engine/sound.h"
#include "game/detail_windows/book_fixture.h"
#include "railway/railway_records.h"
#include "railway/territory.h"
#include "sim/calendar.h"
#include "support/sound_voices.h"
#include "ui/window.h"
#include "world/command_record.h"
#include "world/records/economy.h"
#include "world/world_hash.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

// A packed field read by value: the checks bind references, which a packed field cannot take.
template <typename T> T val(T v) {
    return v;
}

class CompanyBook : public BookTest {
  protected:
    // The commands waiting in the local queue, of one type.
    static std::vector<std::vector<uint8_t>> queued(uint32_t type) {
        std::vector<std::vector<uint8_t>> out;
        for (int32_t n = 0; CommandQueueEntry* e = getNthLocalCommandEntry(n); ++n) {
            CommandHeader h;
            std::memcpy(&h, e->command, sizeof h);
            if (h.type != type) continue;
            const auto* bytes = static_cast<const uint8_t*>(e->command);
            out.emplace_back(bytes, bytes + h.size);
        }
        return out;
    }
    template <typename Command> static Command lastQueued() {
        const auto all = queued(Command::kId);
        Command c{};
        if (!all.empty() && all.back().size() == sizeof c) std::memcpy(&c, all.back().data(), sizeof c);
        return c;
    }
    static std::string lastBox() { return g_boxTexts.empty() ? "" : g_boxTexts.back(); }
    // Cash for as many shares of a buy-back block at 1.2 times the quoted price; the price follows the
    // cash, so the two are settled together.
    void setCashFor(int32_t shares) {
        for (int i = 0; i < 12; ++i) {
            const double traded = 0.7 * double(shareBlock(own->sharesOutstanding));
            const double price = std::trunc(Company::quoteSharePrice(own, int32_t(traded)));
            setCash(double(shares) * price * 1.2 + 1.0);
        }
        const double price =
            std::trunc(Company::quoteSharePrice(own, int32_t(0.7 * shareBlock(own->sharesOutstanding))));
        ASSERT_EQ(int32_t(std::trunc(Company::balanceItem(own, kCashItem) / (price * 1.2))), shares);
    }
    void setCash(double amount) {
        Company::moveCash(own, kCashItem, amount - Company::balanceItem(own, kCashItem));
    }
};

TEST_F(CompanyBook, PageCountsFollowTheTabTheCompanyAndItsBonds) {
    openBook();
    const int32_t year = g_gameState.date.year;
    own->foundingYear = year;
    Company* other = otherCompany();
    ASSERT_NE(other, nullptr);
    other->foundingYear = year;
    const struct {
        const Company* company;
        int32_t tab, pages;
    } founded[] = {{own, 0, 5}, {other, 0, 3}, {own, 1, 2}, {own, 2, 1}, {other, 2, 1}};
    for (const auto& c : founded) {
        g_shownCompanyId = int32_t(c.company->id);
        setCompanyBookTab(c.tab, 0);
        EXPECT_EQ(companyBookPageCount(), c.pages) << c.tab;
    }
    g_shownCompanyId = int32_t(own->id);
    own->foundingYear = year - 14;
    setCompanyBookTab(0, 0);
    EXPECT_EQ(companyBookPageCount(), 15);
    setCompanyBookTab(1, 0);
    EXPECT_EQ(companyBookPageCount(), 12);

    // The bond list: five on page 1, then twelve a page; the count keeps its empty pages.
    const struct {
        int32_t bonds, pages;
        std::vector<BondRange> listed; // pages 1 on
    } bonds[] = {
        {5, 2, {{0, 4}}},
        {6, 3, {{0, 4}, {5, 5}}},
        {12, 4, {{0, 4}, {5, 11}, {17, 11}}},
        {17, 4, {{0, 4}, {5, 16}, {17, 16}}},
        {20, 5, {{0, 4}, {5, 16}, {17, 19}, {29, 19}}},
    };
    setCompanyBookTab(4, 0);
    for (const auto& b : bonds) {
        own->bondCount = b.bonds;
        EXPECT_EQ(companyBookPageCount(), b.pages) << b.bonds;
        for (size_t p = 0; p < b.listed.size(); ++p) {
            const BondRange r = financePageBonds(int32_t(p) + 1, b.bonds);
            EXPECT_EQ(r.first, b.listed[p].first) << b.bonds << " page " << p + 1;
            EXPECT_EQ(r.last, b.listed[p].last) << b.bonds << " page " << p + 1;
        }
    }
    own->bondCount = 0;

    // Territories: ten a page pair; a territory view has exactly two pages and no way back.
    setCompanyBookTab(3, 0);
    for (uint32_t id = 1; countEnabledTerritories() < 31 && id < 32; ++id) {
        Territory* t = territoryById(id);
        if (!t) {
            Territory fresh{};
            fresh.inUse = 1;
            fresh.topLevel = 1;
            g_territoryTable->add(&fresh);
            continue;
        }
        t->inUse = t->topLevel = 1;
    }
    ASSERT_EQ(countEnabledTerritories(), 31);
    EXPECT_EQ(companyBookPageCount(), 8);
    release(kLinkFirstView + 1);
    EXPECT_EQ(companyBookPageCount(), 2);
    g_companyBook.page = 2;
    EXPECT_FALSE(companyBookHasPreviousPages());
}

TEST_F(CompanyBook, PagesTurnByTheirLinksWithoutTouchingTheWorld) {
    openBook();
    own->bondCount = 12;
    for (int i = 0; i < 12; ++i)
        own->bonds[i] = Bond{100000, g_gameState.date.year + 10, 0.05f};
    const SoundEntry* turn = findSoundEntry(kPageTurnSound);
    ASSERT_NE(turn, nullptr);
    setCompanyBookTab(4, 0);
    draw();
    EXPECT_TRUE(has(kLinkNextPages));
    EXPECT_FALSE(has(kLinkPreviousPages));
    // The chairman repays: a link on each listed bond of the right page.
    EXPECT_TRUE(has(kLinkFirstBond + 4));
    EXPECT_FALSE(has(kLinkFirstBond + 5));
    for (uint32_t id : {kLinkIssueBond, kLinkIssueShares, kLinkBuyBack, kLinkDividend, kLinkBankruptcy})
        EXPECT_TRUE(has(id)) << id;

    const uint64_t hash = computeWorldHash();
    const size_t voices = voicesOf(turn);
    release(kLinkNextPages);
    EXPECT_EQ(g_companyBook.page, 2);
    EXPECT_EQ(voicesOf(turn), voices + 1);
    EXPECT_FALSE(has(kLinkNextPages)) << "a page change removes the links";
    draw();
    EXPECT_TRUE(has(kLinkPreviousPages));
    EXPECT_FALSE(has(kLinkNextPages));
    EXPECT_TRUE(has(kLinkFirstBond + 11));
    release(kLinkPreviousPages);
    EXPECT_EQ(g_companyBook.page, 0);
    draw();
    EXPECT_EQ(computeWorldHash(), hash);

    // The open tab again: no turn, no sound; another tab turns with it.
    const size_t before = voicesOf(turn);
    setCompanyBookTab(4, 1);
    EXPECT_EQ(voicesOf(turn), before);
    setCompanyBookTab(2, 1);
    EXPECT_EQ(voicesOf(turn), before + 1);
    EXPECT_EQ(g_companyBook.page, 0);
}

// The purchase-proposal link follows bits 3 to 5 of the scenario's feature byte, which the kit's
// KITBENCH sets, so a new player's chairman reaches a proposal from his own book.
TEST_F(CompanyBook, ProposalLinkFollowsTheScenarioFinanceLevel) {
    openBook();
    EXPECT_EQ(financeLevel(), 1) << "as KITBENCH is loaded";
    const struct {
        uint8_t features;
        bool link;
    } cases[] = {{0x00, false}, {0x07, false}, {0x08, true}, {0x38, true}, {0xC7, false}};
    for (const auto& c : cases) {
        g_gameState.scenarioFeatures = c.features;
        setCompanyBookTab(0, 0);
        setCompanyBookTab(4, 0);
        draw();
        EXPECT_EQ(has(kLinkProposal), c.link) << int(c.features);
        EXPECT_TRUE(has(kLinkBankruptcy)) << int(c.features);
    }
    g_mapEditorMode = 1;
    EXPECT_EQ(financeLevel(), 7) << "every level while the scenario is made";
    g_mapEditorMode = 0;
}

TEST_F(CompanyBook, CompanyStepsSkipCompaniesOutOfPlay) {
    openBook();
    std::vector<Company*> parked;
    for (int32_t n = 0; Company* c = getRosterCompany(n); ++n)
        if (c != own) parked.push_back(c);
    ASSERT_FALSE(parked.empty());
    for (Company* c : parked)
        c->active = 0;
    for (int32_t button : {kBookNextCompany, kBookPreviousCompany}) {
        release(button);
        EXPECT_EQ(g_shownCompanyId, int32_t(val(own->id))) << button;
    }
    for (Company* c : parked)
        c->active = 1;
    g_companyBook.page = 2;
    release(kBookNextCompany);
    EXPECT_NE(g_shownCompanyId, int32_t(own->id));
    EXPECT_EQ(g_companyBook.page, 2) << "the tab and page stay";
}

TEST_F(CompanyBook, BankruptcyNeedsFiveYearsAndTwoLosingYears) {
    openBook();
    g_gameState.rules[kBankruptcyRule] = 1;
    const int32_t year = g_gameState.date.year;
    own->bankruptcyYear = year - 4;
    release(kLinkBankruptcy);
    std::string a, b;
    formatNumber(a, 7, year - 4, 20, false);
    formatNumber(b, 7, year + 1, 20, false);
    EXPECT_EQ(lastBox(), formatMessage(getText(297), a.c_str(), b.c_str()));

    // Net income by year, as the ledger's history keeps it for the year the test runs in.
    auto income = [&](int32_t yearsAgo, double amount) {
        const int32_t now = g_gameState.date.year;
        const int32_t row = Company::historyRow(uint32_t(now - yearsAgo));
        ASSERT_GE(row, 0);
        std::memset(own->ledgerHistory[row], 0, sizeof own->ledgerHistory[row]);
        // Revenue is booked positive, costs such as the overhead negative.
        own->ledgerHistory[row][amount >= 0 ? kPassengerRevenueLine : kOverheadLine] = amount;
    };
    own->bankruptcyYear = 0;
    own->foundingYear = year - 3;
    income(1, 50000.0); // last year earned
    income(2, -80000.0);
    release(kLinkBankruptcy);
    EXPECT_EQ(lastBox(), getText(3412));
    EXPECT_TRUE(queued(DeclareBankruptcyCommand::kId).empty());

    // Two losing years: the question, answered yes, declares the company bankrupt.
    income(1, -50000.0);
    const size_t boxes = g_boxTexts.size();
    release(kLinkBankruptcy);
    ASSERT_EQ(g_boxTexts.size(), boxes + 1);
    EXPECT_EQ(lastBox(), getText(366));
    // Alone the command runs as it is posted.
    EXPECT_EQ(val(own->bankruptcyYear), year);
}

TEST_F(CompanyBook, AVoteIsOfferedAYearAfterAFailedOneAndItsYesProposesIt) {
    openBook();
    Company* other = otherCompany();
    ASSERT_NE(other, nullptr);
    showCompanyInBook(int32_t(other->id));
    ASSERT_EQ(g_shownCompanyId, int32_t(other->id));
    Player* me = getLocalPlayer();
    g_gameState.minuteCounter += 2 * kVoteBarMinutes;
    const uint32_t day = 1440;
    me->lastFailedVoteTime = g_gameState.minuteCounter - (kVoteBarMinutes - day); // 335 days ago
    release(kLinkVote);
    EXPECT_EQ(lastBox(), getText(kVoteTooSoonText));
    EXPECT_TRUE(queued(OpenShareholderVoteCommand::kId).empty());

    const uint32_t failedBefore = g_gameState.minuteCounter - kVoteBarMinutes; // 336 days ago
    me->lastFailedVoteTime = failedBefore;
    release(kLinkVote);
    EXPECT_EQ(lastBox(), getText(365));
    pass(3);
    // Command 36 ran the ballot: the computer holders voted at once, so it was carried (the player
    // chairs the company) or failed (his bar starts again).
    EXPECT_TRUE(val(other->controllingPlayer) == uint32_t(g_localPlayerId) ||
                me->lastFailedVoteTime != failedBefore);
}

TEST_F(CompanyBook, ShareOffersTakeBlocksOfAThousandAfterTheCashLimit) {
    openBook();
    g_sandboxMode = false;
    g_gameState.rules[4] = g_gameState.rules[kBuyBackRule] = 1;
    // 15,000 shares: a twentieth is 750, so the block is the minimum of 1,000.
    own->sharesOutstanding = 15000;
    own->lastIssueDate = makeGameDate(1800, 1, 1, 0, 0);
    setCash(1e9);
    if (Company::quoteSharePrice(own, -700) < 5) g_sandboxMode = true;
    release(kLinkIssueShares);
    g_sandboxMode = false;
    EXPECT_EQ(val(own->sharesOutstanding), 16000) << lastBox();
    // The question stands on a line of its own under the offer's figures.
    const std::string question = std::string("}\n\n") + getText(119);
    EXPECT_EQ(lastBox().rfind(question), lastBox().size() - question.size()) << lastBox();

    // A buy-back the cash limits to 1,450 shares offers 1,000.
    own->sharesOutstanding = 200000;
    setCashFor(1450);
    release(kLinkBuyBack);
    EXPECT_EQ(val(own->sharesOutstanding), 199000) << lastBox();

    // Limited to 900, it still offers 1,000, whose cost the cash is then tested against.
    g_gameState.tradeFeeRate = 0.5f;
    setCashFor(900);
    release(kLinkBuyBack);
    EXPECT_EQ(lastBox(), getText(360));
    EXPECT_EQ(val(own->sharesOutstanding), 199000);
}

TEST_F(CompanyBook, BondAndDividendDialogsKeepTheirLimits) {
    openBook();
    g_sandboxMode = false;
    g_gameState.rules[kIssueBondsRule] = g_gameState.rules[kDividendRule] = 1;
    // Twenty bonds stop the issue before the rating is asked (a rating no company reaches).
    own->bondCount = 20;
    g_gameState.minimumCreditRating = 100.0f;
    release(kLinkIssueBond);
    std::string twenty;
    formatNumber(twenty, 1, 20, 40, true);
    EXPECT_EQ(lastBox(), formatMessage(getText(289), twenty.c_str()));
    EXPECT_TRUE(queued(IssueBondCommand::kId).empty());

    const struct {
        float dividend;
        int32_t step;
    } steps[] = {{0.0f, 5}, {0.05f, 5}, {0.3f, 5}, {1.0f, 15}, {3.0f, 50}};
    for (const auto& s : steps)
        EXPECT_EQ(dividendStepCents(s.dividend), s.step) << s.dividend;

    UiEvent down{};
    down.type = EV_CONTROL_RELEASED;
    down.p1 = kDividendDown;
    g_companyDialogs.workingDividend = 0.0f;
    handleDividendDialog(nullptr, &down);
    EXPECT_EQ(g_companyDialogs.workingDividend, 0.0f);
    g_companyDialogs.workingDividend = 3.0f;
    handleDividendDialog(nullptr, &down);
    EXPECT_FLOAT_EQ(g_companyDialogs.workingDividend, 2.5f);

    // Up at the limit: text 2370 and no change.
    own->dividendPerShare = float(Company::maxDividendPerShare(own)) + 1.0f;
    g_companyDialogs.workingDividend = own->dividendPerShare - 0.005f;
    const float atLimit = g_companyDialogs.workingDividend;
    UiEvent up{};
    up.type = EV_CONTROL_RELEASED;
    up.p1 = kDividendUp;
    EXPECT_EQ(handleDividendDialog(nullptr, &up), 0u);
    EXPECT_EQ(lastBox(), getText(2370));
    EXPECT_EQ(g_companyDialogs.workingDividend, atLimit);

    // The dividend box's close sends the dividend every time, changed or not: twice unchanged, two
    // commands 18 naming the company and its dividend.
    // A command may run while the next box's loop moves the game on: those run count with those queued.
    static std::vector<std::vector<uint8_t>> ran;
    ran.clear();
    g_simWatch.commandExecuted = [](const GameCommand* c) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(c);
        if (c->type == SetDividendCommand::kId) ran.emplace_back(bytes, bytes + c->size);
    };
    const float dividend = own->dividendPerShare;
    const size_t before = queued(SetDividendCommand::kId).size();
    release(kLinkDividend);
    release(kLinkDividend);
    g_simWatch.commandExecuted = nullptr;
    std::vector<std::vector<uint8_t>> sent = ran;
    const auto waiting = queued(SetDividendCommand::kId);
    sent.insert(sent.end(), waiting.begin() + std::ptrdiff_t(std::min(before, waiting.size())),
                waiting.end());
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& bytes : sent) {
        SetDividendCommand c{};
        ASSERT_EQ(bytes.size(), sizeof c);
        std::memcpy(&c, bytes.data(), sizeof c);
        EXPECT_EQ(uint32_t(uint8_t(c.company)), uint32_t(val(own->id)));
        EXPECT_FLOAT_EQ(val(c.dividend), dividend);
    }
}

TEST_F(CompanyBook, HiringWithExactlyTheSigningCostIsAllowed) {
    openBook();
    own->managerCandidates[0] = 3;
    setCash(250000.0);
    g_companyDialogs.candidateCost[0] = 250001;
    UiEvent hire{};
    hire.type = EV_CONTROL_RELEASED;
    hire.p1 = kManagerHireFirst;
    EXPECT_EQ(handleManagerDialog(nullptr, &hire), 0u);
    EXPECT_EQ(lastBox(), getText(293));
    EXPECT_NE(val(own->manager), 3);
    g_companyDialogs.candidateCost[0] = 250000;
    EXPECT_EQ(handleManagerDialog(nullptr, &hire), 1u);
    EXPECT_EQ(hire.type, EV_END_MODAL);
    EXPECT_EQ(val(own->manager), 3);
}

TEST_F(CompanyBook, EditorEditsNeedOneSeatAndLinksStayInRange) {
    openBook();
    // The typed cash becomes command 12's difference, worked out in 64 bits and clamped.
    const struct {
        double cash;
        int32_t typed, amount;
    } differences[] = {{100.0, 250, 150},
                       {1e10, INT32_MIN, INT32_MIN},
                       {-3e9, INT32_MAX, INT32_MAX},
                       {-2147483648.0, INT32_MAX, INT32_MAX},
                       {2147483647.0, -2147483647, INT32_MIN}};
    for (const auto& d : differences)
        EXPECT_EQ(cashAdjustment(d.cash, d.typed), d.amount) << d.cash << " " << d.typed;

    g_sandboxMode = true;
    setCash(123456.0);
    g_boxTexts.clear();
    release(kLinkSetCash);
    EXPECT_EQ(lastBox(), getText(230));
    EXPECT_EQ(Company::balanceItem(own, kCashItem), 123456.0) << "the box opens on the cash as it is";

    // Two seats: the editor's links change nothing and ask nothing.
    g_netPlayerCount = 2;
    g_boxTexts.clear();
    const int32_t allowance = own->trackAllowance;
    release(kLinkSetCash);
    release(kLinkSetTrack);
    EXPECT_TRUE(g_boxTexts.empty());
    EXPECT_EQ(val(own->trackAllowance), allowance);
    g_netPlayerCount = 0;
    g_sandboxMode = false;

    // Links past the bonds or territories there are open nothing.
    own->bondCount = 2;
    g_gameState.rules[kRepayBondsRule] = 1;
    g_boxTexts.clear();
    for (int32_t id : {kLinkFirstBond + 2, kLinkFirstBond + 19, kLinkFirstBond + 25, int32_t(kLastBookLink)})
        EXPECT_EQ(release(id), 1u) << id;
    EXPECT_TRUE(g_boxTexts.empty());
}

} // namespace

namespace {

// The book's finance links and station button clicked as a player does, each box answered yes: an
// accepted bond issue adds a bond and an accepted repayment takes the first away, by their commands;
// the station button of a chairman without a company says text 348 and stays on the book.
TEST_F(CompanyBook, FinanceLinksAndTheStationButtonAnswerAClick) {
    openBook();
    g_sandboxMode = false;
    g_gameState.rules[kIssueBondsRule] = g_gameState.rules[kRepayBondsRule] = 1;
    g_gameState.minimumCreditRating = 0.0f;
    setCash(5000000.0);
    static std::vector<uint32_t> ran;
    ran.clear();
    g_simWatch.commandExecuted = [](const GameCommand* c) { ran.push_back(c->type); };
    struct Case {
        const char* what;
        int32_t tab;      // the tab clicked first, -1 none
        uint32_t control; // then this control of the book
        bool seated;
        uint32_t command; // the command that runs, 0 none
        int32_t bondsAdded;
        int32_t refusal; // the message shown, 0 none
    };
    const Case cases[] = {
        {"bond issue", 4, kLinkIssueBond, true, IssueBondCommand::kId, 1, 0},
        {"bond repayment", 4, kLinkFirstBond, true, RepayBondCommand::kId, -1, 0},
        {"station button, no company", -1, kBookStationButton, false, 0, 0, 348},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.seated)
            Company::setControllingPlayer(own, uint32_t(g_localPlayerId));
        else
            Company::dropControllingPlayer(own, uint32_t(g_localPlayerId));
        g_selectedStationId = 0;
        if (c.tab >= 0) {
            const Control* tab = book()->findControl(uint32_t(kBookFirstTab + c.tab));
            ASSERT_NE(tab, nullptr);
            click(tab->screenX() + tab->rec.width / 2, tab->screenY() + tab->rec.height / 2);
        }
        draw();
        const Control* target = book()->findControl(c.control);
        ASSERT_NE(target, nullptr) << "not offered";
        const int32_t bonds = own->bondCount;
        ran.clear();
        g_boxTexts.clear();
        click(target->screenX() + target->rec.width / 2, target->screenY() + target->rec.height / 2);
        for (int32_t i = 0; i < 200 && c.command && std::find(ran.begin(), ran.end(), c.command) == ran.end();
             ++i)
            pass(1);
        EXPECT_EQ(g_screenMode, kCompanyDetailScreen);
        if (c.command) {
            EXPECT_NE(std::find(ran.begin(), ran.end(), c.command), ran.end());
        }
        EXPECT_EQ(int32_t(own->bondCount), bonds + c.bondsAdded);
        if (c.refusal) {
            EXPECT_EQ(lastBox(), getText(c.refusal));
        } else {
            EXPECT_EQ(g_boxTexts.size(), 1u) << "the offer";
        }
    }
    g_simWatch.commandExecuted = nullptr;
}

// The open book follows its company as the game changes it: a command, the clock's month and year ends.
// After the change's frame, one without a clock step, the two pages on the screen are what a fresh
// drawing of the book shows, and that differs from what they showed before.
TEST_F(CompanyBook, TheOpenBookShowsEachChangeOfItsCompanyAtTheNextFrame) {
    openKitMap();
    g_engineHooks.idle = answerMessageBoxes;
    Company* shown = getRosterCompany(1);
    ASSERT_NE(shown, nullptr);
    openBookFromSideList(shown->id);
    g_sandboxMode = false;
    g_gameState.rules[kIssueBondsRule] = g_gameState.rules[kDividendRule] = 1;
    g_gameState.minimumCreditRating = 0.0f;
    g_options->yearEndReport = 2; // the player's option: no report screen at the new year
    const uint8_t id = uint8_t(shown->id);
    // Both pages as the screen holds them.
    const auto pages = [] {
        std::vector<uint8_t> bytes;
        const Bitmap& b = g_backBuffer;
        for (uint32_t page : {uint32_t(kBookLeftPage), uint32_t(kBookRightPage)}) {
            const Control* c = book()->findControl(page);
            for (int32_t y = c->screenY(); y < c->screenY() + c->rec.height; ++y) {
                const uint8_t* row =
                    b.pixels + size_t(y) * b.stride() + size_t(c->screenX()) * b.bytesPerPixel();
                bytes.insert(bytes.end(), row, row + size_t(c->rec.width) * b.bytesPerPixel());
            }
        }
        return bytes;
    };
    const auto runClockUntil = [](auto reached) {
        for (int32_t day = 0; day < 400 && !reached(); ++day)
            advanceGameClock(kMinutesPerDay);
        ASSERT_TRUE(reached());
    };
    struct Case {
        const char* what;
        int32_t tab; // the tab open while it happens
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a bond issued", 4,
         [id] { postCommand(IssueBondCommand{.company = int8_t(id), .principal = 500000, .term = 10}); }},
        {"renamed", 0,
         [id, logo = shown->logo] {
             RenameCompanyCommand c{.company = id, .logo = logo};
             std::strcpy(c.name, "Renamed Line");
             postCommand(c);
         }},
        {"a month's end", 1,
         [&] {
             const uint32_t month = g_gameState.date.month;
             runClockUntil([month] { return g_gameState.date.month != month; });
         }},
        {"a year's end", 2,
         [&] {
             const uint32_t year = g_gameState.date.year;
             runClockUntil([year] { return g_gameState.date.year != year; });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Control* tab = book()->findControl(uint32_t(kBookFirstTab + c.tab));
        ASSERT_NE(tab, nullptr);
        click(tab->screenX() + tab->rec.width / 2, tab->screenY() + tab->rec.height / 2);
        ASSERT_EQ(g_companyBook.tab, c.tab);
        // A clock step paints every window whole; the change's frame comes too soon after one for
        // another, so only the frame's marks can bring the change to the pages.
        plat::advanceFakeTime(200);
        pass(1);
        draw();
        const std::vector<uint8_t> before = pages();
        c.change();
        pass(1);
        const std::vector<uint8_t> afterFrame = pages();
        draw();
        const std::vector<uint8_t> fresh = pages();
        EXPECT_TRUE(fresh != before) << "the change shows on the open tab";
        EXPECT_TRUE(afterFrame == fresh) << "the pages were not drawn again";
    }
}

} // namespace
