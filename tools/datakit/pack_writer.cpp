/*
 * Builds a pack's byte image and looks for names whose hashes collide. buildPack checks no names
 * itself, so findHashClash has to pass first, as writeDataFolder arranges.
 */
#include "datakit/pack_writer.h"

#include "engine/pack_archive.h"

#include <cctype>

namespace kit {

namespace {
// Lowest byte first: 0x0102 is stored as 02 01 00 00.
void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

std::string upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

Bytes buildPack(const std::map<std::string, Bytes>& items) {
    Bytes out;
    put32(out, uint32_t(items.size()));
    // Items of 10 and 5 bytes get offsets 0 and 10. The second loop must walk the map in the same
    // order for these to hold.
    uint32_t offset = 0;
    for (const auto& [name, bytes] : items) {
        put32(out, packNameHashA(name));
        put32(out, offset);
        put32(out, uint32_t(bytes.size()));
        offset += uint32_t(bytes.size());
    }
    for (const auto& [name, bytes] : items)
        out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

std::string findHashClash(const std::map<std::string, std::map<std::string, Bytes>>& packs) {
    std::map<uint32_t, std::string> owner; // hash -> upper-cased name
    for (const auto& [pack, items] : packs) {
        for (const auto& [name, bytes] : items) {
            std::string key = upper(name);
            for (uint32_t h : {packNameHashA(name), packNameHashB(name)}) {
                // Both hashes share one map, so one name's hash A is also held against another's
                // hash B. A name repeated in another pack, or differing only in case, is no clash.
                auto [it, fresh] = owner.emplace(h, key);
                if (!fresh && it->second != key) return "hash clash between " + it->second + " and " + key;
            }
        }
    }
    return {};
}

} // namespace kit
