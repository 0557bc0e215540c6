// Pack archives as the game reads them: u32 count, 12-byte directory entries {hash A of the name,
// offset from the end of the directory, size}, then the items.
#pragma once
#include "datakit/kit.h"

namespace kit {

Bytes buildPack(const std::map<std::string, Bytes>& items);
// The game finds items by hash A, then hash B, searching every pack: any shared hash between two
// different names would hide one of them. Empty when there is none.
std::string findHashClash(const std::map<std::string, std::map<std::string, Bytes>>& packs);

} // namespace kit
