// The sounds each screen plays now and then while it is shown: birds over the map, the trading floor,
// the pigeons of the campaign strip. The frame asks for them; a screen switch starts the wait anew.
#pragma once
#include <cstdint>

void playScreenAmbience();
void resetAmbientSoundTimers();
void resetScreenAmbienceState();
