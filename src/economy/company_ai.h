// The computer opponents' monthly turn: every computer chairman's founding and investing, then a step
// for every company no human chairs (manager review, construction and train planning, industry
// purchase, bonds, shares and the dividend). runCompanyAi is declared with the world core's calls
// (economy/economy_calls.h); the step works on the planners' current company (g_plannerCompanyId).
#pragma once
#include <cstdint>

struct ChairmanProfile;
struct Company;
struct Player;

// Rules of the scenario the company step reads.
constexpr int kBankruptcyRule = 3;
constexpr int kBuyBackRule = 5;
constexpr int kIssueBondsRule = 6;
constexpr int kRepayBondsRule = 7;
constexpr int kDividendRule = 8;
constexpr int kExpansionRules[3] = {12, 13, 14};
constexpr int kBuyIndustryRule = 16;
constexpr int kComputerFoundingRule = 21;
constexpr int kManyCompaniesRule = 27;

constexpr int32_t kBankruptcyText = 182; // %1 the company
// A computer chairman's trades in the local player's company: %1 he, %2 the verb, %3 shares, %4 company.
constexpr int32_t kComputerTradeText = 2324;
constexpr int32_t kBoughtText = 2321, kSoldAgainstShortText = 2322, kSoldText = 2323;

// The time the last pass took in each half, for the developer monitors, and the passes run so far.
struct CompanyAiTimings {
    uint32_t playersMs = 0;
    uint32_t companiesMs = 0;
    uint32_t passes = 0;
};
extern CompanyAiTimings g_companyAiTimings;

// The scenario's computer finance setting, 0 to 2: 1 makes buy-backs rarer and cuts the dividend by a
// third, 2 forbids buy-backs and pays no dividend.
int32_t computerFinanceSetting();

// One company's monthly step; it is the planners' current company for the step's length.
void aiCompanyStep(uint32_t companyId);
// Hires the manager worth most to the current company over his salary, when he is worth the change.
void aiChooseManager();
// What a manager's four effects would be worth to the current company a year, from last year's books.
int32_t evaluateManagerForCompany(int32_t manager);
// Buys the unowned industry with the best yearly result for its price, above the chairman's threshold.
void aiConsiderBuyingIndustry();
// Refinancing, emergency bonds, repayments, buy-backs, bankruptcy and the December dividend.
void aiManageFinances(uint32_t companyId);

// The difficulty figure in a computer chairman's founding pressure: 15000 for each computer level above
// 0, so a harder game sees more companies founded.
double computerFoundingDifficulty();
// The start capital a computer chairman founds with from his cash: half of anything beyond 3000000
// counts, and a small fortune is made up towards 1500000 (at most nine times over).
int32_t computerStartingCapital(double cash);

// What a computer chairman's investing weighs for a lot of 1000 shares of one company: the company's
// value per share (his own at 110 %), the price the lot would trade at, his cash, his holding there, the
// share of his worth held in stock, whether another chairs the company while he chairs his own, and the
// traits of his profile. A trade is made when the best score reaches 1.15.
struct InvestmentView {
    double value, price, cash, stockShare;
    int32_t holding;
    bool foreign;
};
double computerBuyScore(const InvestmentView& view, const ChairmanProfile& profile);
double computerSellScore(const InvestmentView& view, const ChairmanProfile& profile);
// Tells the local player what a computer chairman's turn traded in his company (traded > 0: bought).
void reportComputerTrade(const Player* computer, const Company* local, int32_t traded);
