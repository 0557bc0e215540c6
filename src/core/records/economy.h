// Records of the economy: companies, players, news, scenario events, proposals and votes.
// Only the fields the world core touches are named; the rest stay raw bytes until their owners lay them out.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/records/effects.h"

#pragma pack(push, 1)
struct CompanyTerritoryBlock {
    uint8_t access;
    int16_t goodwillBase;
    uint16_t trackCells;
    uint8_t body5[488];
};
static_assert(sizeof(CompanyTerritoryBlock) == 493);

struct Company {
    uint32_t id;
    char name[30];
    uint8_t flag34;
    uint32_t controllingPlayer;
    uint32_t trainCount;
    uint8_t logo;
    int32_t sharesOutstanding;
    uint8_t body48[318];
    uint32_t active; // in play
    uint32_t stationCount;
    uint32_t homeStation;
    uint32_t mainGroup;
    int32_t nextPlanningTime;
    int32_t trackCells, singleTrackCells, doubleTrackCells, electricTrackCells;
    uint8_t body402[24];
    uint32_t mainGroupSize;
    EffectPercentages effects;
    uint8_t body1130[15];
    CompanyTerritoryBlock territories[32];
    uint8_t body16921[47];
    float revenueFactor;
    uint8_t body16972[16];
    int32_t foundingTime;
    uint8_t body16992[3110];

    static float sharePrice(Company* company, int32_t a, int32_t b);
    static void bookIncome(Company* company, int32_t line, double amount);
    static void moveCash(Company* company, int32_t account, double amount);
    static void detachFromGame(Company* company);
    static void initTerritoryAccess(Company* company);
    static void monthlyUpdate(Company* company);
    static void closeYear(Company* company);
    static void openYear(Company* company);
    static double statistic(Company* company, int32_t n);
    // Fills a manager-candidate slot; -1 picks for the next free slot.
    static void pickManagerCandidate(Company* company, int32_t slot);
};
static_assert(sizeof(Company) == 20102);
static_assert(offsetof(Company, controllingPlayer) == 35 && offsetof(Company, sharesOutstanding) == 44);
static_assert(offsetof(Company, active) == 366 && offsetof(Company, homeStation) == 374);
static_assert(offsetof(Company, trackCells) == 386 && offsetof(Company, electricTrackCells) == 398);
static_assert(offsetof(Company, mainGroupSize) == 426 && offsetof(Company, effects) == 430);
static_assert(offsetof(Company, territories) == 1145 && offsetof(Company, revenueFactor) == 16968);
static_assert(offsetof(Company, foundingTime) == 16988);

struct Player {
    uint32_t id;
    uint32_t active;
    char name[31];
    char biography[251];
    uint32_t human;
    uint32_t netPlayerId;
    double cash;
    uint8_t portrait;
    uint8_t history[160];
    int32_t holdings[36]; // per roster column
    uint32_t company;
    uint32_t nextActionTime; // patience of a computer player, in game minutes
    EffectPercentages effects;
    uint8_t body1319[8];
    // The five status bytes the header tallies count: byte 1 is the profile, bytes 2-5 the editor's
    // four per-player switches.
    int8_t profile; // ChairmanProfile row
    uint8_t editorFlags[4];
    uint8_t body1332[20];
    int32_t aiKey;
    int32_t recordRevenue; // best single delivery so far; the naming prompt raises it
    uint8_t body1360[34];
    uint32_t identity; // the machine that plays him, matched when a saved network game is seated

    static void remove(Player* player);
    static bool aiInvest(Player* player);
    static void payMonthlyInterest(Player* player);
    static void yearEndHook(Player* player);
    static void closeYear(Player* player);
    static double shareOfCompany(const Player* player, const Company* company);
};
static_assert(sizeof(Player) == 1398);
static_assert(offsetof(Player, human) == 290 && offsetof(Player, holdings) == 467);
static_assert(offsetof(Player, effects) == 619 && offsetof(Player, profile) == 1327);
static_assert(offsetof(Player, aiKey) == 1352 && offsetof(Player, recordRevenue) == 1356);
static_assert(offsetof(Player, identity) == 1394);
constexpr size_t kPlayerStatusBytes = 1327;

struct NewsItem {
    uint8_t bytes[377];
};
static_assert(sizeof(NewsItem) == 377);

struct EventRecord {
    uint8_t bytes[866];
};
static_assert(sizeof(EventRecord) == 866);

struct CompanyProposal {
    uint8_t bytes[74];
};
static_assert(sizeof(CompanyProposal) == 74);

struct ShareholderVote {
    uint8_t bytes[72];
};
static_assert(sizeof(ShareholderVote) == 72);
#pragma pack(pop)
