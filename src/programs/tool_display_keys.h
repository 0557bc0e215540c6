// The display keys of the toolkit's own program (the gallery), taken as the game
// takes its command keys: Print Screen saves a 24-bit shot of the back buffer, F3 switches the colour
// kind and F4 between a window and full screen where the display offers it; a refusal is printed, for
// these programs have no message window. A mode change redraws the whole screen.
#pragma once

void installToolDisplayKeys();
