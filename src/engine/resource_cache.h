// The reference-counted cache of resources built from pack items: image sets, palette sets, fonts.
#pragma once
#include <cstdint>
#include <string_view>

struct ImageSet;
struct PaletteSet;
struct Font;

enum ResourceKind : uint8_t { kResourceImageSet = 0, kResourcePaletteSet = 1, kResourceFont = 2 };
constexpr int kResourceKinds = 3;

// How one kind of resource is built from its pack item (by name hash) and destroyed. The modules
// that own each kind install theirs; a kind without a loader yields no object.
struct ResourceLoader {
    void* (*construct)(uint32_t hash) = nullptr;
    void (*destroy)(void* object) = nullptr;
    // Palette sets: convert the colours again after a pixel-format or palette change.
    void (*refresh)(void* object) = nullptr;
};
extern ResourceLoader g_resourceLoaders[kResourceKinds];

// One reference more to the cached resource of that kind and name, built on first use. Null when
// no object could be built.
void* acquireResource(ResourceKind kind, std::string_view name);
ImageSet* loadImageSet(std::string_view name);
PaletteSet* loadPaletteSet(std::string_view name);
// "font<n>.dat"
Font* loadFont(int number);
// One reference less; the last one destroys the object. Unknown objects are ignored.
void releaseResource(const void* object);

// After a change of pixel format or palette: cached palette sets convert their colours again.
void refreshCachedPalettes();

// Used by the pack archives' start and close: room for the first 100 entries; the leak report
// ("Pack Item leaked ...") of every resource still in use, which then destroys it.
void startResourceCache();
void closeResourceCache();

// Inspection for tests and the leak report.
int resourceCacheCapacity();
int resourceUseCount(const void* object);
uint32_t resourceHash(const void* object);

void resetResourceCache();
