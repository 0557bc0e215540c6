// The program's lobby start: with "/A" on the command line, KDX_LOBBY's settings reach the set-up.
#pragma once

// Fills the set-up's lobby-start call: lobbied ("/A" read into `g_autoNetStart` and KDX_LOBBY of its
// form), the settings go to the program's connection and the set-up is told to join or host.
void installLobbyStart();
