// Loading a world file: the world reads and checks it, then the simulation puts it in place of the world
// in memory and rebuilds what is not saved, calling the railway, the economy and the clock directly.
#pragma once

// Reads a world. A missing, unknown-version, truncated or inconsistent file is refused (false,
// reason in g_worldFileError) before the world in memory is touched.
bool loadWorldFile(const char* name, bool inMemory);
