// The train windows' seams: the screen switch's routines of modes 3 and 7, the message windows' buy
// window and the train commands' screen refreshes, installed at start-up and emptied at the end.
#pragma once

void installTrainWindowHooks();
void removeTrainWindowHooks();
void resetTrainWindowsState();
