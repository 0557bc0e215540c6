// The train row, shared by the train detail screen (inside control 780) and the train list screen (a
// row of list 1301): the consist as unit pictures, delete and replace buttons, the statistics year
// buttons, the status icons and information lines, and the lifetime and yearly figures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Train;

// Row indices at or above this have no controls: their ids would run into the next kind's range.
constexpr int32_t kMaxTrainRowIndex = 1999;

struct TrainRowState {
    // The year offset of the statistics columns, 0 (this year and last) or 1 (last year and the one
    // before).
    int32_t statsYearOffset = 0;
    // The row whose build added the year buttons; -1 while none has them.
    int32_t yearButtonsRow = -1;
};
extern TrainRowState g_trainRow;

// The live train with this id; null for 0, negative or dead ids.
Train* liveTrainById(int32_t id);

// Scenario switch: no record lays out it yet (statistics shown).
bool trainStatisticsHidden();

void buildTrainRow(uint32_t ownerControl, const Train* train, int32_t row, int32_t x, int32_t y, int32_t w,
                   int32_t h);
void removeTrainRow(uint32_t ownerControl, int32_t row);
void drawTrainRow(int32_t x, int32_t y, int32_t w, int32_t h, const Train* train);

// The figure columns as drawn: labels, lifetime and one column per year shown (this year first).
struct TrainRowColumns {
    std::string labels, lifetime;
    std::vector<std::string> years;
};
TrainRowColumns trainRowColumns(const Train* train);

// Moves the statistics columns by delta years (bounded as the screen allows) and, when the offset
// changed or force is set, redraws the row of the current screen; then sets buttons 736 and 737.
void scrollTrainStatistics(int32_t delta, bool force);
// Buttons 736 and 737 shown and enabled by the offset (and in the detail screen the train's first year).
void setTrainYearButtons(const Train* train);

void resetTrainRowState();
