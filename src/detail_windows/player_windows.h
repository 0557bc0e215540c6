// The chairmen's windows' seams: the screen switch's routines of modes 5 and 9, installed at start-up
// and emptied at the end, and the windows' own state, cleared with the screens'.
#pragma once

void installPlayerWindowHooks();
void removePlayerWindowHooks();
void resetPlayerWindowsState();
