/*
 * Keeps one use count and one image set pointer per index in g_shared. Acquiring loads the set if
 * the index has none and adds a use; the release that brings the count to zero frees it, so each
 * acquire needs one matching release.
 */
#include "mapview/shared_images.h"

#include "engine/pack_archive.h"
#include "engine/resource_cache.h"

namespace {

// The position is the index, so entries must keep their places. A name listed twice, such as
// "tdmisc.imb" at 3 and 16, has a separate count and pointer for each index.
constexpr const char* kSharedImageNames[kSharedImageCount] = {
    "ground.imb",   "SMOKE.imb",
    "mainmisc.imb", "tdmisc.imb",
    "side05_0.imb", "side06_5.imb",
    "side08_2.imb", "side10_7.imb",
    "side11_8.imb", "side15_1.imb",
    "mwlist.imb",   "clogo_56.imb",
    "clogo_14.imb", "port_56.imb",
    "port_14.imb",  "filltext.imb",
    "tdmisc.imb",   "cdmisc.imb",
    "worldsp1.imb", "worldsp2.imb",
    "worldsp3.imb", "worldsp4.imb",
    "portmang.imb", "brlogo00.imb",
    "smoke2.imb",   "speed.imb",
    "statnsym.imb", "eagled.imb",
    "electtw1.imb", "electtw2.imb",
    "electtw3.imb", "electtw4.imb",
    "mwmisc.imb",   "",
    "setupb.imb",   "papern.imb",
    "paperth.imb",  "papertb.imb",
    "paperp.imb",   "bridge01.imb",
    "bridge02.imb", "bridge03.imb",
    "bridge04.imb", "clogom14.imb",
    "playrdtl.imb", "campaign.imb",
    "campmisc.imb", "campglas.imb",
    "brbase.imb",   "campaig2.imb",
    "arch1.imb",    "arch2.imb",
    "arch3.imb",    "arch4.imb",
    "ends1.imb",    "ends2.imb",
    "ends3.imb",    "ends4.imb",
};
// Position of the empty name in the table; its uses are counted all the same.
constexpr int32_t kNoImage = 33;

struct SharedImages {
    uint32_t uses[kSharedImageCount];
    ImageSet* sets[kSharedImageCount];
};
SharedImages g_shared{};

bool validIndex(int32_t index) {
    return index >= 0 && index < kSharedImageCount;
}

} // namespace

void acquireSharedImage(int32_t index) {
    if (!validIndex(index)) return;
    // Loaded whenever the index has no set yet, not only by its first holder: a holder that took it
    // while the data lacked the set would otherwise leave every later holder drawing from a set
    // decoded again at each use.
    if (index != kNoImage && !g_shared.sets[index]) {
        const char* name = kSharedImageNames[index];
        if (packItemExists(name)) g_shared.sets[index] = loadImageSet(name);
    }
    // Counted even when nothing was loaded, so the holder's later release still balances.
    ++g_shared.uses[index];
}

void releaseSharedImage(int32_t index) {
    // A release without a holder is ignored; decrementing zero would wrap the unsigned count.
    if (!validIndex(index) || g_shared.uses[index] == 0) return;
    if (--g_shared.uses[index] > 0) return;
    if (g_shared.sets[index]) releaseResource(g_shared.sets[index]);
    g_shared.sets[index] = nullptr;
}

int32_t sharedImageUses(int32_t index) {
    return validIndex(index) ? int32_t(g_shared.uses[index]) : 0;
}

// The pointer is good only until the index's last release.
ImageSet* sharedImage(int32_t index) {
    return validIndex(index) ? g_shared.sets[index] : nullptr;
}

const char* sharedImageName(int32_t index) {
    return validIndex(index) ? kSharedImageNames[index] : "";
}

void resetSharedImages() {
    for (int32_t i = 0; i < kSharedImageCount; ++i)
        if (g_shared.sets[i]) releaseResource(g_shared.sets[i]);
    g_shared = SharedImages{};
}
