#include "engine/pack_archive.h"

// No resource cache exists yet, so no palette set is cached.
void refreshCachedPalettes() {}
