#include "game/detail_windows/real_game.h"

#include "economy/economy_records.h"
#include "railway/railway_records.h"
#include "railway/train_statistics.h"

void bookTrainLosses(int32_t company) {
    // The company's trains come round again after the last: each of its count once.
    const Company* c = getCompany(uint32_t(company));
    int32_t t = 0;
    for (uint32_t n = 0; n < c->trainCount; ++n) {
        t = Company::nextTrain(c, uint32_t(t));
        if (t <= 0) break;
        recordTrainStatistic(getTrain(uint32_t(t)), kTrainUpkeep, -12345);
        recordTrainStatistic(getTrain(uint32_t(t)), kTrainCarUpkeep, -300);
    }
}
