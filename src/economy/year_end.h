// A company's year end (the review and the closing of the books), its change of chairman and take-over,
// mergers, dissolution, the release of its property, industry trades and names made from two cities.
#pragma once
#include "world/records/economy.h"

#include <cstdint>
#include <string>

constexpr int32_t kTakeOverText = 27; // %1 player, %2 company
constexpr int32_t kTakeOverHeadline = 522;
constexpr uint32_t kIndustrySaleLine = 3;
constexpr size_t kCompanyNameChars = 30;
// Names after two cities (%1 the larger): by direction, then the two fall-backs.
constexpr int32_t kEastNameText = 2281;
constexpr int32_t kWestNameText = 2282;
constexpr int32_t kSouthNameText = 2283;
constexpr int32_t kNorthNameText = 2284;
constexpr int32_t kRailroadNameText = 2285;
constexpr int32_t kLinesNameText = 2286;

// The year's change of a figure from q to p for the chairman's score: p / q - 1, beyond +-1 by its square
// root, within -2..2 (single precision).
float yearEndChange(double p, double q);
// The chairman's score from the price change x, the halved earnings change and the price.
double yearScore(double x, double gain, double price);
// The chairman's salary after the review, in thousands, at least 1000.
int32_t reviewedChairmanSalary(int32_t salary, int32_t rating, double revenue, int32_t difficultyLevel);

// Release operations for one company id, or every roster company for 0 or less; territory 0 is
// everywhere.
void releaseCompanyTrack(int32_t companyId, uint32_t territory, int32_t demolish);
void deleteCompanyTrains(int32_t companyId, uint32_t territory);
void releaseCompanyStations(int32_t companyId, int32_t territory, int32_t demolish);
void releaseCompanyIndustries(int32_t companyId, int32_t territory);

// A company name after two cities; the length with the terminator.
uint32_t makeNameFromTwoCities(std::string& name, uint32_t cityA, uint32_t cityB);
