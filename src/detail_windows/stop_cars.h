// The cars a train takes on at each stop, edited in the train detail screen: the edit mode, the panel of
// cargo buttons, the stop's entry pictures, command 28 for the stop or for every stop, and command 44
// that releases a newly bought train.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui_event.h"
#include "world/records/railway.h"

constexpr int32_t kCarEntryKinds = 46; // 0-43 cargos, 44 dining car, 45 caboose
constexpr int32_t kMaxCarEntries = 6;

struct StopEditState {
    bool editMode = false;
    int32_t selectedStop = -1;
    uint32_t trainId = 0;     // the train whose stop the copies hold: the current one may change first
    int32_t cargoStation = 0; // the station whose cargo box the screen shows
    TrainRouteStop buffer{};  // the entries the player changes
    TrainRouteStop saved{};   // as the stop was when editing began
    bool allStops = false;
    int32_t hoveredButton = -1, hoveredPicture = -1;
    std::vector<int32_t> buttonKinds; // the kind of car button n
    bool updating = false;            // updateTrainConsistView runs
    // The newly bought train that command 44 is still to release (0: none).
    uint32_t newTrainId = 0;
};
extern StopEditState g_stopEdit;

// Enters (1) or leaves (0) edit mode and rebuilds the car panel; force rebuilds in the same mode.
void updateTrainConsistView(int32_t mode, int32_t force);
// Command 28 for the selected stop (or every stop), when a stop is selected and the train has stops.
void sendStopCars();
// Command 44 for a newly bought train, once.
void releaseNewTrain();
void rebuildStopCarPictures();
// Copies the selected stop into both edit copies.
void copySelectedStopForEditing();
// The car editing's part of the screen handler: 0 when it consumed the event.
uint32_t stopCarsEvent(UiEvent* event);
// Sets the all-stops flag, the radio pair and, when it changed, plays the radio sound.
void setAllStops(bool on);
// The way into edit mode by a button or the list: refused under the route lock (2868) or on a map point
// (3349).
void enterStopEditing();

// The rules of a list of car entries.
enum class AddCarResult { Added, Full, SecondCaboose, SecondDiner };
AddCarResult addCarEntry(TrainRouteStop& stop, int32_t kind);
void removeCarEntry(TrainRouteStop& stop, int32_t entry);
// Whether the panel offers the kind now (year, the scenario's permission, the remapping option).
bool carKindOffered(int32_t kind);
// The button kinds in panel order and the size of the first group (those the station supplies).
struct CarButtonOrder {
    std::vector<int32_t> kinds;
    int32_t firstGroup = 0;
};
CarButtonOrder carButtonOrder(uint32_t stationId);
// The button area's top and row pitch for a number of rows.
struct CarGrid {
    int32_t top, pitch;
};
int32_t carButtonRows(int32_t firstGroup, int32_t secondGroup);
CarGrid carGridFor(int32_t rows);
// The image index of a kind's car picture in the car picture sets; -1 when no car carries it.
int32_t carKindImage(int32_t kind);
// A kind's name as the pictures carry it: text 138 with the name, upper-cased, text 3348 after kind 42.
std::string carKindLabel(int32_t kind);

// Back to no edit mode, no stop, one stop's list (the screen's fill), the car panel's controls removed.
void resetStopEditing();
void resetStopCarsState();
