/*
 * Shares loaded resources by counting references to them in one table of entries, where a use
 * count of 0 marks a free slot. acquireResource returns a cached object of the same kind and name
 * hash, or has the kind's loader build one; releaseResource finds the entry by object address and
 * destroys the object when its count reaches 0. Loaders must be installed in g_resourceLoaders
 * before the first acquire, or nothing is built. closeResourceCache logs and destroys whatever is
 * still held.
 */
#include "engine/resource_cache.h"

#include "engine/format.h"
#include "engine/log.h"
#include "engine/pack_archive.h"

#include <cstdio>
#include <string>
#include <vector>

ResourceLoader g_resourceLoaders[kResourceKinds];

namespace {

struct CacheEntry {
    uint16_t useCount = 0; // 0 = free
    uint32_t hash = 0;
    ResourceKind kind = kResourceImageSet;
    void* object = nullptr;
};

constexpr size_t kCacheGrowth = 100;
std::vector<CacheEntry> g_cache;

void grow() {
    g_cache.resize(g_cache.size() + kCacheGrowth);
}

CacheEntry* entryOf(const void* object) {
    if (!object) return nullptr;
    for (CacheEntry& e : g_cache)
        if (e.useCount > 0 && e.object == object) return &e;
    return nullptr;
}

} // namespace

void startResourceCache() {
    if (g_cache.size() < kCacheGrowth) g_cache.resize(kCacheGrowth);
}

void* acquireResource(ResourceKind kind, std::string_view name) {
    if (kind >= kResourceKinds) return nullptr;
    uint32_t a = packNameHashA(name);
    uint32_t b = packNameHashB(name);
    // Keyed on kind and hash, so an image set and a font whose names collide stay apart.
    for (CacheEntry& e : g_cache) {
        // An entry stores just one of the name's two hashes, whichever was chosen when it was
        // built, so both are compared.
        if (e.useCount > 0 && e.kind == kind && (e.hash == a || e.hash == b)) {
            // The count stops at 65535; wrapping to 0 would mark a held entry as free.
            if (e.useCount < UINT16_MAX) ++e.useCount;
            return e.object;
        }
    }
    auto freeSlot = [] {
        // Searches from the end, so the first resource in a fresh cache of 100 takes slot 99. A
        // full or empty cache gives its size, which tells the caller to grow.
        for (size_t i = g_cache.size(); i-- > 0;)
            if (g_cache[i].useCount == 0) return i;
        return g_cache.size();
    };
    uint32_t hash = packHashExists(a) ? a : b;
    const ResourceLoader& loader = g_resourceLoaders[kind];
    void* object = loader.construct ? loader.construct(hash) : nullptr;
    // An object that could not be built takes no entry, so nothing null is ever handed out twice.
    if (!object) return nullptr;
    // The entry is chosen only now: a constructor may acquire resources of its own (an image set
    // its palette sets), which take entries too.
    size_t slot = freeSlot();
    if (slot == g_cache.size()) {
        grow();
        slot = freeSlot();
    }
    g_cache[slot] = CacheEntry{1, hash, kind, object};
    return object;
}

ImageSet* loadImageSet(std::string_view name) {
    return static_cast<ImageSet*>(acquireResource(kResourceImageSet, name));
}

PaletteSet* loadPaletteSet(std::string_view name) {
    return static_cast<PaletteSet*>(acquireResource(kResourcePaletteSet, name));
}

Font* loadFont(int number) {
    return static_cast<Font*>(acquireResource(kResourceFont, "font" + std::to_string(number) + ".dat"));
}

void releaseResource(const void* object) {
    CacheEntry* e = entryOf(object);
    if (!e) return;
    if (--e->useCount > 0) return;
    // The entry is copied and cleared before destroy runs, so if destroy releases other resources,
    // the cache no longer lists this object.
    CacheEntry gone = *e;
    *e = CacheEntry{};
    if (g_resourceLoaders[gone.kind].destroy) g_resourceLoaders[gone.kind].destroy(gone.object);
}

void refreshCachedPalettes() {
    const ResourceLoader& loader = g_resourceLoaders[kResourcePaletteSet];
    if (!loader.refresh) return;
    for (CacheEntry& e : g_cache)
        if (e.useCount > 0 && e.kind == kResourcePaletteSet && e.object) loader.refresh(e.object);
}

void closeResourceCache() {
    // Destroying one object may release others further on; those entries are then free and are
    // skipped without a log line.
    for (size_t i = 0; i < g_cache.size(); ++i) {
        CacheEntry& e = g_cache[i];
        if (e.useCount == 0) continue;
        auto plain = [](double v) {
            std::string s;
            return formatNumber(s, 7, v, 0, false);
        };
        std::string index = plain(double(i)), hash = plain(e.hash), kind = plain(e.kind),
                    count = plain(e.useCount), ptr = plain(double(uintptr_t(e.object)));
        char line[256];
        std::snprintf(line, sizeof line,
                      "Pack Item leaked  #:%4s  id:%12s   type:%12s  usedCount:%12s  ptr:%12s   size:",
                      index.c_str(), hash.c_str(), kind.c_str(), count.c_str(), ptr.c_str());
        logMessage(line);
        // Forcing the count to 1 makes the single release below destroy the object, however many
        // references were left.
        e.useCount = 1;
        releaseResource(e.object);
    }
    g_cache.clear();
    g_cache.shrink_to_fit();
}

int resourceCacheCapacity() {
    return int(g_cache.size());
}

int resourceUseCount(const void* object) {
    const CacheEntry* e = entryOf(object);
    return e ? e->useCount : 0;
}

uint32_t resourceHash(const void* object) {
    const CacheEntry* e = entryOf(object);
    return e ? e->hash : 0;
}

// Forgets the entries without calling destroy, unlike closeResourceCache.
void resetResourceCache() {
    g_cache.clear();
}
