// A company's founding: its defaults and start capital, its logo and default name, the reset of its
// dates for a prepared world, and the small walks over its trains and stations that windows and the
// computer opponents use. createCompany is declared with the world core's calls (economy/economy_calls.h).
#pragma once
#include "world/records/economy.h"

#include <cstdint>

constexpr int32_t kCompanyLogos = 41;
constexpr int32_t kDefaultStartMoney = 500000;
// Default names: texts 1321..1360, taken in turn.
constexpr int32_t kFirstDefaultNameText = 1321;
constexpr int32_t kDefaultNames = 40;
// From this session version on, the station walks skip removed stations.
constexpr int32_t kSkipRemovedStationsVersion = 9008;

// The number of logos no company holds, and the n-th of them counting from 1 (0 when there is none).
int32_t countFreeCompanyLogos();
uint32_t freeCompanyLogoAt(int32_t n);

// The founding price per share and the shares a start capital buys: the price is the capital over
// 10000, halved while it is 100 or more, and at least 1.
struct StartCapital {
    double price;         // the share price
    double unhalvedPrice; // before halving: last month's price
    int32_t shares;
    int32_t booked; // shares x the whole price: the money paid in
};
StartCapital startCapital(int32_t money);
