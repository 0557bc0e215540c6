// The computer opponents' train side: how much of the waiting cargo the company's trains already
// carry, which engine a new train gets, and how many cars a stop may have.
#pragma once
#include <cstdint>

// Carried over expected capacity during one planning pass (at least 0.5), raised by 1.0 each time a
// stop search finds nothing; 0 outside a pass.
extern float g_fillRatio;

// What a cargo still wants at a station: (fillRatio - assigned / expected) x expected; 0 when nothing
// is expected there.
float cargoWant(float fillRatio, float assigned, float expected);
// The fill ratio of a pass from the capacity carried and the expected cargo at the company's own
// stations: 0 when nothing is expected, else at least 0.5.
float fillRatioFor(float carried, float ownExpected);
// The most cars a planned stop may have in a year: 2 before 1835, 3 before 1850, then 4.
int32_t aiCarLimitForYear(int32_t year);
// The number of trains a company aims for. target = min(1.15 x own, own + shared); X = the smaller of
// (target + 2) x 0.2 and the company's track (single + 2 x double cells) / 10; the count is
// X x 220 / (years after 1650) rounded, at least 2 and at least the station count. The years after
// 1650 are taken as at least 1, so an early year neither divides by zero nor turns the count negative.
int32_t aiTargetTrainCount(float ownExpected, float sharedExpected, int32_t singleTrackCells,
                           int32_t doubleTrackCells, int32_t year, int32_t stationCount);

// The engine type for a new or renewed computer train: up to three passes over the engine types (the
// first without electric engines, the first two only engines the current company may buy, the last
// any engine whose car row's years hold the current year), each scored by its top speed (class rule
// set) or top speed x power, varied by 80 to 120 percent. 0 when none qualifies.
int32_t chooseEngineType(int32_t classRule);

struct TrainRouteStop;

// The cargos a planned stop carries, ranked by value, and the stop's cars shared out among them.
struct RankedCargos {
    int32_t count = 0;
    int32_t cargo[4] = {};
    double value[4] = {};
};
// Adds a cargo to the ranking of at most four, in falling order of value: before the first of
// positions 0 to 2 that is lower (the fourth drops off), else appended while fewer than four.
void aiRankCargo(RankedCargos* ranked, int32_t cargo, double value);
// Shares the car limit among the ranked cargos and writes the stop's cargo codes (each repeated for
// its cars); the number of cars.
int32_t aiAssignCars(const RankedCargos& ranked, int32_t limit, uint8_t codes[6]);

// A stop for a computer train of the current company: the station whose cargo is least served,
// reachable from the previous stop (none: a station the company owns). mode is a train id or 0; only
// when its low two bits are 1 do stations the company uses without owning count. 1 when made.
int32_t aiPlanStop(TrainRouteStop* out, const TrainRouteStop* previous, uint32_t mode);
// A new train for the current company between two planned stops. 1 when bought.
int32_t aiBuyTrain();

// The current company's train pass: measures how much of the cargo expected at its stations its
// trains carry, buys trains while it has fewer than it aims for (rule 12), once a year gives the first
// train whose route is seven years old a new one, and once a year renews the engines more than 25 years
// old while its cash holds at -100000 or more. Each purchase or replan starts the pass again.
void planComputerTrains();
