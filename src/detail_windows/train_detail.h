// The train detail screen (screen mode 3): one train of the player's company with its cab, gauges and
// run setting, its train row, and the way to delete it, replace its engine or move to the neighbouring
// screens. Route and car editing fill their parts of the screen separately.
#pragma once
#include <cstdint>

#include "engine/ui_event.h"

struct Train;

// The engine-kind tables, by kind 0 (steam), 1 (diesel), 2 (electric).
struct EngineKindLook {
    const char* loopSound;
    const char* cabs;                                                // 739-741
    const char *oilGauge, *sandGauge, *throttleGauge, *throttleDial; // 743, 742, 745, 747
    int16_t sliderX, sliderY, sliderW, sliderH;                      // 746
};
const EngineKindLook& engineKindLook(int32_t kind);

void openTrainDetailWindow();
uint32_t trainDetailWindowHandler(UiEvent* event);
void setTrainDetailTrain(int32_t trainId, int32_t force);
void flushTrainDetailEdits();
void closeTrainDetailLists();
void refreshTrainDetailWindow(int32_t update);
void refreshTrainGauges();
// The run-setting percent for a cursor point on slider 746 of an engine of this kind, 0 to 100.
int32_t runSettingAt(int32_t kind, int32_t x, int32_t y);
// The local company's new train: the new-train flag, the train made current, the screen shown.
void showNewTrainInDetail(uint32_t trainId, int32_t engineKind);

struct TrainDetailState {
    // Set when the current train was just bought (the stop editing opens on it).
    bool newTrain = false;
    // When the train row was last rebuilt (getTickMs), 0 = not yet.
    uint32_t rowRebuildTime = 0;
};
extern TrainDetailState g_trainDetail;

void resetTrainDetailState();
