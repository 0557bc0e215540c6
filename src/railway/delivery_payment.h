// The pieces of a delivery's payment that windows and tests read alone (Station::payDelivery is the whole).
#pragma once
#include <cstdint>

// (1 - w) + w x 1.4 x dist / ((year - 1800) x 0.5 + 15), the year capped at 2000 and the divisor at
// least 0.5 (its value in 1771).
double deliveryDistanceFactor(double weight, int32_t dist, int32_t year);
// The set-up's revenue setting for a human payer, or blended with the computer one by the factor.
double revenueSettingFactor(bool human, double computerFactor);
// Above 80000, 120000, 180000 and 250000 in turn a quarter of the excess is dropped.
int32_t softCapPayment(int32_t payment);
