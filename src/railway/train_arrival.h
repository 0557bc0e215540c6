// A train at the station of its next stop: customs, unloading and payment, the consist rebuilt to the
// stop's car list, loading, and the hand-over of one car's load.
#pragma once
#include <cstdint>

#include "railway/railway_records.h"
#include "world/records/railway.h"

// The work of halt reason 9 (and of an arrival without customs): the cars unload and are paid, fees
// and track-use shares are booked, the report goes out.
void unloadAndPay(Train* train);
// The work of halt reason 2: the cargo cars become the stop's consist.
void rebuildConsist(Train* train);
// The work of halt reasons 3, 4 and 6: empty cars take waiting loads.
void loadAtStation(Train* train);
// Car i is the i-th unit that carries cargo codes (engines and tenders do not).
bool unloadTest(Train* train, int32_t car);
bool transferTest(Train* train, int32_t car);
// Some other stop of the route (a station, not this stop's) accepts the cargo, with a demand level
// (price level) above 0 there while the demand-price setting is on.
bool laterStopAccepts(const Train* train, int32_t cargo);
// What unloading at the next stop would earn. With refresh the record keeps it for 20 days; without,
// it is worked out afresh and nothing is stored (what windows use).
int32_t trainRevenueEstimate(Train* train, bool refresh);
// Unlinks the unit from its train and frees it; its load goes back to the station the train stands
// at (halted there) or is deleted.
void removeTrainUnit(Train* train, uint32_t unitId);
// Total and cargo weight from the units; the special-cargo flag (bit 5) under its rule.
void recomputeTrainLoad(Train* train);
