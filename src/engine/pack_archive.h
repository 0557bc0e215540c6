// Pack archives: every data item that is not a loose file, found by a hash of its file name.
// One pack at a time is "current"; readers position it on an item and read the item in order.
#pragma once
#include "engine/resource_cache.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr int kMaxPacks = 10;

// Hash A: upper-cased, sign-extended bytes, h = h * 1103515246 + c + 12345 from h = 7.
// Also remembers the name for the missing-item message.
uint32_t packNameHashA(std::string_view name);
// Hash B: over the bytes from the last to the first, with a running sum.
uint32_t packNameHashB(std::string_view name);

// Opens every ".\data\*.pk2" in descending case-insensitive name order (at most kMaxPacks), so a
// pack whose name sorts later overrides items of packs that sort earlier.
void openPackArchives();
// Leak report of the resource cache, then closes every pack.
void closePackArchives();
// Opens one pack into the next place; a ".PAK" name (last letter K) has a u16 count and absolute
// offsets. A pack that cannot be opened, or whose directory or items do not fit the file, is a
// fatal stop naming the file.
void openPackFile(const std::string& path);
int openPackCount();

bool packItemExists(std::string_view name);
bool packHashExists(uint32_t hash);
// Searches packs in opening order, entries first to last; the first equal hash wins.
bool findPackItem(uint32_t hash, int* pack, int* entry, bool fatalIfMissing);
// Makes the pack holding the hash current and positions it on the item's first byte; returns that
// file position. A missing item is a fatal stop (text 2936).
uint32_t seekPackItem(uint32_t hash);
// seekPackItem by name: hash A, else hash B.
uint32_t openPackItem(std::string_view name);
uint32_t packItemSize(uint32_t hash);
// The whole item of that name. A missing item is the fatal stop of seekPackItem; should the stop
// return (a stop during a stop), nothing.
std::optional<std::vector<uint8_t>> readWholePackItem(std::string_view name);

// Reads from the current item; reading past its end is a fatal stop (text 2935).
void readPackBytes(void* buffer, uint32_t n);
uint32_t readPackU32();
// A block {u32 code (dropped), u32 length, length bytes}; empty for length 0.
std::vector<uint8_t> readPackBlock();

// Brackets the reading of a second item in the middle of another.
void pushPackPosition();
void popPackPosition(); // an empty stack does nothing

// Closes everything without the leak report (tests only run in-process).
void resetPackArchives();
