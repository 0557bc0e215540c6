// The shared interface image cache that the screens, dialogs and the map view hold their images
// through: 58 image sets by index, each loaded with its first holder and released with its last.
// Index 33 names nothing and loads nothing.
#pragma once
#include <cstdint>

struct ImageSet;

constexpr int32_t kSharedImageCount = 58;
void acquireSharedImage(int32_t index);
void releaseSharedImage(int32_t index);
int32_t sharedImageUses(int32_t index);
// The loaded set of an index its caller holds; null when the data lacks it.
ImageSet* sharedImage(int32_t index);
const char* sharedImageName(int32_t index);
// Releases whatever is still held: what a test held goes with the state it was held for.
void resetSharedImages();
