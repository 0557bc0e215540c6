// The train windows' seams: the screen switch's routines of modes 3 and 7, the message windows' buy
// window and the train commands' screen refreshes, installed at start-up and emptied at the end.
#pragma once
#include "world/view_marks.h"

#include <vector>

void installTrainWindowHooks();
void removeTrainWindowHooks();
void resetTrainWindowsState();
// The frame's record marks of trains: the detail screen showing a marked train and the list of the
// local company's trains refreshed (the frame's screen update follows).
void refreshMarkedTrains(const std::vector<RecordMark>& marks);
