// The found-company window as a player meets it: KITBENCH started from the set-up screen, the window
// opened as the side list's found-company row and the book's rename link open it, its message boxes
// driven by keys and the box's own events.
#include "detail_windows/found_company.h"

#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "economy/founding.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/options.h"
#include "game/detail_windows/box_driver.h"
#include "world/records/economy.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using namespace box_driver;

class FoundCompanyWindow : public DrivenBoxTest {
  protected:
    void start() {
        ASSERT_NO_FATAL_FAILURE(openDriven());
        me->cash = 2000000.0;
        me->lastFoundingTime = 0;
        // Whether the set-up seated him as a chairman or not, he starts free to found.
        if (me->company && isLiveRecord(g_companyTable, me->company))
            Company::setControllingPlayer(getCompany(me->company), 0);
        me->company = 0;
    }
    std::string lastBox() const { return g_boxTexts.empty() ? "" : g_boxTexts.back(); }
};

TEST_F(FoundCompanyWindow, TheRulesRefuseInTheirOrder) {
    start();
    // Every rule broken at once; each mended in turn shows the next.
    // Records move as their tables grow: the companies are named by id.
    ASSERT_NE(getRosterCompany(0), nullptr);
    const uint32_t chaired = getRosterCompany(0)->id;
    Company::setControllingPlayer(getCompany(chaired), me->id);
    while (getCompanyCount() < kRosterSize)
        ASSERT_NE(createCompany(0, -1, nullptr, 500000), 0u);
    me = getLocalPlayer();
    me->lastFoundingTime = g_gameState.minuteCounter - 10;
    me->cash = 99999.0;
    std::string money;
    formatMoney(money, 2, 100000.0, 40);
    const struct {
        std::function<void()> mend;
        std::string expected;
    } steps[] = {
        {[] {}, getText(2863)},
        {[&] { Company::setControllingPlayer(getCompany(chaired), 0); }, formatMessage(getText(144), "36")},
        {[&] {
             Company* last = getRosterCompany(getCompanyCount() - 1);
             removeRosterCompany(last->id);
             last->active = 0;
         },
         getText(2708)},
        {[&] { me->lastFoundingTime = 0; }, formatMessage(getText(145), money.c_str())},
        {[&] { g_gameState.difficulty[kMarginBuyingSwitch] = 1; },
         formatMessage(getText(2317), money.c_str())},
    };
    for (const auto& s : steps) {
        s.mend();
        g_boxTexts.clear();
        EXPECT_EQ(openFoundCompanyWindow(nullptr), 0u);
        EXPECT_EQ(lastBox(), s.expected);
    }
    // The two-year rule holds outside the editor only.
    me->cash = 100000.0;
    me->lastFoundingTime = g_gameState.minuteCounter - 10;
    g_mapEditorMode = true;
    g_boxTexts.clear();
    EXPECT_EQ(openFoundCompanyWindow(nullptr), 1u);
    EXPECT_EQ(lastBox(), getText(146));
    g_mapEditorMode = false;
}

TEST_F(FoundCompanyWindow, ATypedNameIsOfferedAgainAndOkFoundsOnce) {
    start();
    const uint8_t counter = g_gameState.defaultNameCounter;
    // The first time the name is typed and the window cancelled: nothing is submitted.
    g_inBox = [](Window* box) {
        if (!box->findControl(kCompanyNameField)) return true;
        typeInto(box, kCompanyNameField, "Harbour Line");
        return false;
    };
    const int32_t before = getCompanyCount();
    EXPECT_EQ(openFoundCompanyWindow(nullptr), 0u);
    pass(3);
    EXPECT_EQ(getCompanyCount(), before);
    EXPECT_STREQ(g_options->text471, "Harbour Line");
    EXPECT_EQ(g_gameState.defaultNameCounter, counter) << "the window only reads the default name";

    // The second time it stands in the field; the next logo is taken and the window accepted.
    std::string fieldText;
    g_inBox = [&](Window* box) {
        if (!box->findControl(kCompanyNameField)) return true;
        const auto* field = dynamic_cast<const TextControl*>(box->findControl(kCompanyNameField));
        fieldText = field ? field->text : "";
        push(EV_CONTROL_RELEASED, kNextLogoButton);
        return true;
    };
    const int32_t freeBefore = countFreeCompanyLogos();
    const uint32_t companies = uint32_t(getCompanyCount());
    const double cash = me->cash;
    const uint32_t foundedBefore = me->companiesFounded;
    // Funds 2,000,000: 100,000 to 2,000,000 in 20 steps, the middle one (1,000,000) taken; the outside
    // capital the middle of its range at the chairman's rating as the window opens.
    const SliderRange outside = outsideCapitalRange(1000000, Player::chairmanRating(me));
    // A game of one seat runs the command as it is submitted.
    EXPECT_EQ(openFoundCompanyWindow(nullptr), 1u);
    EXPECT_EQ(fieldText, "Harbour Line");
    pass(3);
    ASSERT_EQ(uint32_t(getCompanyCount()), companies + 1);
    const Company* founded = getRosterCompany(int32_t(companies));
    EXPECT_STREQ(founded->name, "Harbour Line");
    EXPECT_EQ(int32_t(founded->logo), +g_options->option467) << "the logo chosen is remembered";
    EXPECT_EQ(+founded->controllingPlayer, +me->id);
    EXPECT_EQ(+me->companiesFounded, foundedBefore + 1);
    EXPECT_EQ(countFreeCompanyLogos(), freeBefore - 1);
    EXPECT_EQ(g_gameState.defaultNameCounter, (counter + 1) % 40);
    const StartCapital capital = startCapital(1000000 + outside.amountAt((outside.positions - 1) / 2));
    EXPECT_EQ(+founded->sharesOutstanding, capital.shares);
    const double price = double(founded->price);
    const int64_t shares =
        std::min<int64_t>((int64_t(1000000.0 / price) + 500) / 1000 * 1000, capital.shares);
    EXPECT_EQ(+me->holdings[Company::activeSlot(founded)], int32_t(shares));
    EXPECT_DOUBLE_EQ(+me->cash, cash - std::trunc(double(shares) * price));
}

TEST_F(FoundCompanyWindow, RenamingOffersTheOwnLogoWithoutMarkingTheCompany) {
    start();
    Company* own = getRosterCompany(0);
    ASSERT_NE(own, nullptr);
    const int32_t freeBefore = countFreeCompanyLogos();
    uint8_t previewSeen = 1;
    int32_t freeSeen = -1;
    g_inBox = [&](Window* box) {
        if (!box->findControl(kCompanyNameField)) return true;
        previewSeen = own->foundingPreview;
        freeSeen = countFreeCompanyLogos();
        EXPECT_EQ(box->findControl(kInvestmentSlider), nullptr);
        typeInto(box, kCompanyNameField, "Valley Line");
        return true;
    };
    const uint32_t ownId = own->id;
    EXPECT_EQ(openFoundCompanyWindow(own), 1u);
    EXPECT_EQ(previewSeen, 0);
    EXPECT_EQ(freeSeen, freeBefore);
    pass(3);
    own = getCompany(ownId);
    EXPECT_STREQ(own->name, "Valley Line");
    EXPECT_EQ(countFreeCompanyLogos(), freeBefore) << "the own logo was offered first and kept";
}

} // namespace
