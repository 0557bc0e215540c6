// Least behaviour of the railway calls: what a world without such objects answers. Replaced, function
// by function, by src/railway.
#include "core/services/railway.h"

#include "core/world_tables.h"
#include "railway/train.h"

void Train::monthlyUpkeep(Train*) {}
void Train::clearStatistics(Train*) {}
void Train::resetForNewDate(Train*) {}
