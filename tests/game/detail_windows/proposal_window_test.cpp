// The purchase proposal's window as a chairman meets it on KITBENCH: its refusals, the summary the
// chosen company and price fill, the refusal of an offer above the cash, and the command an offer sends.
#include "detail_windows/company_proposals.h"

#include "economy/company_proposals.h"
#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "game/detail_windows/box_driver.h"
#include "railway/territory.h"
#include "screens/message_box.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "ui/button.h"
#include "ui/list_box.h"
#include "ui/scroll_bar.h"
#include "ui/text_control.h"
#include "world/records/economy.h"
#include "world/world_tables.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace box_driver;

class ProposalWindow : public DrivenBoxTest {
  protected:
    Company* own = nullptr;
    static inline std::string summary;
    static inline int32_t windowsSeen = 0;

    void start() {
        ASSERT_NO_FATAL_FAILURE(openDriven());
        ASSERT_GT(uint32_t(me->company), 0u);
        own = getCompany(me->company);
        while (getCompanyCount() < 2)
            ASSERT_NE(createCompany(0, -1, nullptr, 500000), 0u);
        summary.clear(), windowsSeen = 0;
        // The proposal's own box is accepted the first time and left the second; every other box is
        // answered with its first button.
        g_inBox = [](Window* box) {
            if (!box->findControl(kProposalSummary)) return true;
            if (const auto* t = dynamic_cast<const TextControl*>(box->findControl(kProposalSummary)))
                summary = t->text;
            return ++windowsSeen == 1;
        };
    }
    void setCash(double amount) {
        Company::moveCash(own, kCashItem, amount - Company::balanceItem(own, kCashItem));
    }
    // Offers run (a box's loop moves the game on) or still wait in the local queue.
    static inline std::vector<ProposeToCompanyCommand> ran;
    static void watch() {
        ran.clear();
        g_simWatch.commandExecuted = [](const GameCommand* c) {
            if (c->type != ProposeToCompanyCommand::kId || c->size != sizeof(ProposeToCompanyCommand)) return;
            ProposeToCompanyCommand p;
            std::memcpy(static_cast<void*>(&p), c, sizeof p);
            ran.push_back(p);
        };
    }
    void TearDown() override {
        g_simWatch.commandExecuted = nullptr;
        DrivenBoxTest::TearDown();
    }
    static std::vector<ProposeToCompanyCommand> sent() {
        std::vector<ProposeToCompanyCommand> out = ran;
        for (int32_t n = 0; CommandQueueEntry* e = getNthLocalCommandEntry(n); ++n) {
            CommandHeader h;
            std::memcpy(&h, e->command, sizeof h);
            if (h.type != ProposeToCompanyCommand::kId || h.size != sizeof(ProposeToCompanyCommand)) continue;
            ProposeToCompanyCommand c;
            std::memcpy(&c, e->command, sizeof c);
            out.push_back(c);
        }
        return out;
    }
};

TEST_F(ProposalWindow, RefusalsTooDearAndAnOffer) {
    start();
    const Company* target = nullptr;
    for (int32_t n = 0; const Company* c = getRosterCompany(n); ++n)
        if (c->active && c != own && !target) target = c;
    ASSERT_NE(target, nullptr);
    const double total = std::trunc(Company::quoteSharePrice(target, 0)) * target->sharesOutstanding;
    const uint8_t barred = g_scenario.companyPurchaseForbidden;
    watch();
    const struct {
        const char* what;
        uint8_t forbidden;
        double cash;
        std::vector<int> texts; // 0: the window itself
        size_t commands;
    } cases[] = {
        {"barred", 1, total + 1, {23}, 0},
        {"too dear", 0, total - 1, {0, 386, 0}, 0},
        {"an offer", 0, total + 1, {0}, 1},
    };
    for (const auto& c : cases) {
        g_scenario.companyPurchaseForbidden = c.forbidden;
        setCash(c.cash);
        g_boxTexts.clear();
        summary.clear(), windowsSeen = 0;
        const size_t before = sent().size();
        EXPECT_EQ(openCompanyProposalWindow(own->id), c.commands) << c.what;
        std::vector<std::string> texts;
        for (int t : c.texts)
            texts.push_back(t ? getText(t) : "");
        EXPECT_EQ(g_boxTexts, texts) << c.what;
        ASSERT_EQ(sent().size(), before + c.commands) << c.what;
        if (c.texts.size() > 1) {
            // Seen again after the refusal: the first company chosen and priced, its price, shares and
            // total in the summary.
            EXPECT_NE(summary.find(getText(159)), std::string::npos) << c.what;
            EXPECT_NE(summary.find(getText(161)), std::string::npos) << c.what;
        }
        if (c.commands) {
            const ProposeToCompanyCommand p = sent().back();
            EXPECT_EQ(uint32_t(p.company), uint32_t(+own->id));
            EXPECT_EQ(uint32_t(p.otherCompany), uint32_t(+target->id));
            EXPECT_EQ(int32_t(p.amount), int32_t(std::trunc(Company::quoteSharePrice(target, 0))));
        }
    }
    g_scenario.companyPurchaseForbidden = barred;
}

// The price slider's increase arrow clicked twice, then OK: the target holds a territory right the
// proposer lacks, so a yes/no box names it; No keeps the window open, and the second OK's Yes sends
// the offer at the share price plus two.
TEST_F(ProposalWindow, TheSliderRaisesThePriceAndTheTerritoryBoxAsksBeforeTheOffer) {
    start();
    setCash(1e9);
    Company* target = nullptr;
    for (int32_t n = 0; Company* c = getRosterCompany(n); ++n)
        if (c->active && c != own && !target) target = c;
    ASSERT_NE(target, nullptr);
    const uint32_t right = nthEnabledTerritory(1);
    ASSERT_GT(right, 0u);
    own->territories[right].access = 0;
    target->territories[right].access = 1;
    const int32_t base = int32_t(std::trunc(Company::quoteSharePrice(target, 0)));
    watch();

    // One step at each pass with a box open, settled and nothing queued: the steps click as a player.
    static std::vector<std::function<void(Window*)>> steps;
    static std::vector<std::string> summaries;
    summaries.clear();
    const auto clickOn = [](const Control* c) {
        ASSERT_NE(c, nullptr);
        postClick(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
    };
    const auto increase = [clickOn](Window* box) {
        auto* slider = dynamic_cast<ScrollBarControl*>(box->findControl(kProposalPriceSlider));
        ASSERT_NE(slider, nullptr);
        clickOn(slider->arrows[1]);
    };
    const auto readSummary = [](Window* box) {
        const auto* t = dynamic_cast<const TextControl*>(box->findControl(kProposalSummary));
        summaries.push_back(t ? t->text : "");
    };
    const auto button = [clickOn](uint32_t id) {
        return [clickOn, id](Window* box) { clickOn(box->findControl(id)); };
    };
    const auto recordQuestion = [](Window* box) {
        const auto* t = dynamic_cast<const TextControl*>(box->findControl(kBoxText));
        g_boxTexts.push_back(t ? t->text : "");
    };
    steps = {increase,
             increase,
             readSummary,
             button(kBoxFirstButton),
             [=](Window* box) { recordQuestion(box), button(kBoxSecondButton)(box); },
             button(kBoxFirstButton),
             [=](Window* box) { recordQuestion(box), button(kBoxFirstButton)(box); }};
    g_engineHooks.idle = [] {
        plat::advanceFakeTime(10);
        keepUiAlive();
        UiEvent waiting{};
        peekInputEvent(waiting);
        Window* box = openMessageBox();
        if (!box || steps.empty() || waiting.type != EV_NULL || !screenSettled()) return;
        const auto step = steps.front();
        steps.erase(steps.begin());
        step(box);
    };
    g_boxTexts.clear();
    EXPECT_EQ(openCompanyProposalWindow(own->id), 1u);
    EXPECT_TRUE(steps.empty()) << steps.size() << " steps left";
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_NE(summaries[0].find(proposalMoney(base + 2)), std::string::npos) << summaries[0];
    std::string question;
    Company::describeTerritoryAccess(own, target->id, question);
    ASSERT_FALSE(question.empty());
    EXPECT_EQ(g_boxTexts, (std::vector<std::string>{question, question})) << "asked at each OK";
    const std::vector<ProposeToCompanyCommand> offers = sent();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(uint32_t(offers[0].otherCompany), uint32_t(+target->id));
    EXPECT_EQ(int32_t(offers[0].amount), base + 2);
}

} // namespace
