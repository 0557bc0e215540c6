// Pack archives and the reference-counted resource cache.
#pragma once

// After a change of pixel format or palette: cached palette sets convert their colours again.
void refreshCachedPalettes();
