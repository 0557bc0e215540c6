#include "engine/main_window.h"

// No window exists yet, so there is nothing to pump.
void pumpWindowMessages() {}
