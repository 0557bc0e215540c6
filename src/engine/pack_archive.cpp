/*
 * Finds data items by a 32-bit hash of their name in a handful of pack files and reads them
 * through one shared cursor. Opening a pack loads its directory into memory; a seek then looks up
 * a hash there and points the cursor at the item, and reads move the cursor forward, bounded by
 * the item's end. A seek must therefore come before any read, and reading a second item midway
 * through a first needs the push and pop calls around it. The packs, the cursor and its stack are
 * file-wide state without locking.
 */
#include "engine/pack_archive.h"

#include "engine/fatal.h"
#include "engine/format.h"
#include "engine/language.h"
#include "platform/files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

struct DirEntry {
    uint32_t hash;
    uint32_t offset;
    uint32_t size;
};

struct Pack {
    std::FILE* file = nullptr;
    std::vector<DirEntry> dir;
    bool pak = false;
    uint64_t dataBase = 0; // where item offsets count from
    uint64_t filePos = 0;  // where the handle stands, to skip needless seeks
};

// The reading position: a pack, a place in it and the end of the item being read.
struct PackCursor {
    int pack = -1;
    uint64_t pos = 0;
    uint64_t end = 0;
};

Pack g_packs[kMaxPacks];
int g_packCount = 0;
PackCursor g_cursor;
std::vector<PackCursor> g_positionStack;
std::string g_lastName;

// The sign extension is part of the hash: byte 0xE9 contributes 0xFFFFFFE9, so treating it as
// unsigned would give other hashes for names with bytes above 127. Only a to z are folded.
uint32_t foldedByte(char c) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return uint32_t(int32_t(static_cast<signed char>(c)));
}

char lowerByte(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// _stricmp: letters folded to lower case, then bytes compared unsigned.
int compareNoCase(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(lowerByte(a[i]));
        unsigned char y = static_cast<unsigned char>(lowerByte(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

uint32_t le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

// Advances filePos by the bytes actually read, so it still matches the handle after a short read
// and the next call can decide correctly whether to seek.
bool readAt(Pack& p, uint64_t pos, void* buf, size_t n) {
    if (p.filePos != pos) {
        if (std::fseek(p.file, long(pos), SEEK_SET) != 0) return false;
        p.filePos = pos;
    }
    size_t got = std::fread(buf, 1, n, p.file);
    p.filePos += got;
    return got == n;
}

void missingItem(uint32_t hash) {
    std::string h = std::to_string(hash);
    shutDown(formatMessage(getText(2936), g_lastName.c_str(), h.c_str()).c_str());
}

// Resetting to a fresh Pack leaves the file pointer null, so closing the same place twice does
// nothing.
void closePack(Pack& p) {
    if (p.file) std::fclose(p.file);
    p = Pack{};
}

} // namespace

uint32_t packNameHashA(std::string_view name) {
    g_lastName = std::string(name);
    uint32_t h = 7;
    for (char c : name)
        h = h * 1103515246u + foldedByte(c) + 12345u;
    return h;
}

uint32_t packNameHashB(std::string_view name) {
    uint32_t h = 0, s = 0;
    for (size_t i = name.size(); i-- > 0;) {
        uint32_t u = foldedByte(name[i]);
        s += u;
        // Adding h >> 25 feeds back the top bits that the shift drops. For "AB", B gives s = 66
        // and h = 132; then A gives s = 131 and h = 4224 + 65 + 0 + 131 = 4420.
        h = (h << 5) + u + (h >> 25) + s;
    }
    return h;
}

void openPackArchives() {
    startResourceCache();
    // Exclusive upper limit of the scan: "ZZZZZZZZ.pk2" is longer than the bound, compares greater
    // and is left out, while "ZZZZ.pk2" stays because '.' sorts before 'z'.
    const std::string bound = "ZZZZZZZZ";
    std::vector<std::string> names;
    for (const std::string& n : plat::listFiles(".\\data\\", "*.pk2"))
        if (compareNoCase(n, bound) < 0) names.push_back(n);
    // The sort must be stable: names differing only in case keep the order they were listed in,
    // which decides the one that survives below.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return compareNoCase(a, b) > 0; });
    // Names equal but for case are one pack to the scan: the first one found is taken.
    names.erase(
        std::unique(names.begin(), names.end(),
                    [](const std::string& a, const std::string& b) { return compareNoCase(a, b) == 0; }),
        names.end());
    for (const std::string& n : names) {
        if (g_packCount >= kMaxPacks) break;
        openPackFile(".\\data\\" + n);
    }
}

void openPackFile(const std::string& path) {
    if (g_packCount >= kMaxPacks) return;
    Pack p;
    p.pak = !path.empty() && (path.back() == 'K' || path.back() == 'k');
    std::optional<uint64_t> size = plat::fileSize(path);
    // A file of unknown size is not opened, so past the null check below size holds a value and
    // can be dereferenced.
    p.file = size ? std::fopen(plat::resolvePath(path).c_str(), "rb") : nullptr;
    if (!p.file) {
        fatalFileError(path.c_str());
        return;
    }
    // Counts, offsets and sizes come from the file: a directory or an item that does not fit the
    // file refuses the whole pack rather than reading past its end later.
    bool ok = false;
    uint8_t head[4] = {};
    size_t countBytes = p.pak ? 2 : 4;
    if (*size >= countBytes && readAt(p, 0, head, countBytes)) {
        uint64_t count = p.pak ? uint64_t(head[0] | (head[1] << 8)) : le32(head);
        // Computed in 64 bits, so a huge count cannot wrap past the size check that precedes the
        // allocation. With 3 entries the directory ends at 4 + 36 = 40, and offset 0 of a ".pk2"
        // item means byte 40 of the file.
        uint64_t dirEnd = countBytes + count * 12;
        if (dirEnd <= *size) {
            std::vector<uint8_t> raw(size_t(count * 12));
            if (readAt(p, countBytes, raw.data(), raw.size())) {
                p.dataBase = p.pak ? 0 : dirEnd;
                p.dir.resize(size_t(count));
                ok = true;
                for (size_t i = 0; i < p.dir.size(); ++i) {
                    DirEntry& e = p.dir[i];
                    e = {le32(&raw[i * 12]), le32(&raw[i * 12 + 4]), le32(&raw[i * 12 + 8])};
                    // dataBase is 64-bit, so the sum cannot wrap; an item ending exactly at the
                    // file's end is accepted.
                    if (p.dataBase + e.offset + e.size > *size) ok = false;
                }
            }
        }
    }
    if (!ok) {
        // Pack has no destructor that closes the handle, and this one never reaches g_packs, so it
        // has to be closed here.
        closePack(p);
        fatalFileError(path.c_str());
        return;
    }
    g_packs[g_packCount++] = std::move(p);
}

int openPackCount() {
    return g_packCount;
}

void closePackArchives() {
    closeResourceCache();
    for (int i = 0; i < g_packCount; ++i)
        closePack(g_packs[i]);
    g_packCount = 0;
    // The cursor and the stacked positions hold indices into g_packs, which mean nothing once the
    // packs are gone.
    g_cursor = PackCursor{};
    g_positionStack.clear();
}

bool findPackItem(uint32_t hash, int* pack, int* entry, bool fatalIfMissing) {
    for (int p = 0; p < g_packCount; ++p) {
        const std::vector<DirEntry>& dir = g_packs[p].dir;
        for (size_t e = 0; e < dir.size(); ++e) {
            if (dir[e].hash != hash) continue;
            if (pack) *pack = p;
            if (entry) *entry = int(e);
            return true;
        }
    }
    if (fatalIfMissing) missingItem(hash);
    return false;
}

bool packHashExists(uint32_t hash) {
    return findPackItem(hash, nullptr, nullptr, false);
}

bool packItemExists(std::string_view name) {
    return packHashExists(packNameHashA(name)) || packHashExists(packNameHashB(name));
}

uint32_t seekPackItem(uint32_t hash) {
    int p = 0, e = 0;
    // Reached with no match only if the fatal stop returns; the cursor then still points at the
    // previous item.
    if (!findPackItem(hash, &p, &e, true)) return 0;
    const DirEntry& d = g_packs[p].dir[size_t(e)];
    g_cursor.pack = p;
    g_cursor.pos = g_packs[p].dataBase + d.offset;
    g_cursor.end = g_cursor.pos + d.size;
    return uint32_t(g_cursor.pos);
}

uint32_t openPackItem(std::string_view name) {
    uint32_t a = packNameHashA(name);
    // Hash A is computed first and records the name, so the missing-item message can show it even
    // when the hash sought is B.
    return seekPackItem(packHashExists(a) ? a : packNameHashB(name));
}

uint32_t packItemSize(uint32_t hash) {
    int p = 0, e = 0;
    if (!findPackItem(hash, &p, &e, true)) return 0;
    return g_packs[p].dir[size_t(e)].size;
}

void readPackBytes(void* buffer, uint32_t n) {
    if (n == 0) return;
    PackCursor& c = g_cursor;
    // The pack index is tested before it is used. pos never passes end, so the unsigned
    // subtraction cannot wrap, and a failed read leaves pos where it was.
    bool ok = c.pack >= 0 && n <= c.end - c.pos && readAt(g_packs[c.pack], c.pos, buffer, n);
    if (!ok) {
        std::memset(buffer, 0, n); // only seen when the fatal stop returns (a stop inside a stop)
        shutDown(getText(2935));
        return;
    }
    c.pos += n;
}

uint32_t readPackU32() {
    uint8_t b[4];
    readPackBytes(b, 4);
    return le32(b);
}

// A length of 5 moves the cursor 13 bytes: two words and the data. An empty result can also mean
// that the stop for an oversized length returned.
std::vector<uint8_t> readPackBlock() {
    readPackU32(); // code, unused
    uint32_t length = readPackU32();
    std::vector<uint8_t> out;
    if (length == 0) return out;
    // The length comes from the file: never allocate more than the item still holds.
    if (g_cursor.pack < 0 || length > g_cursor.end - g_cursor.pos) {
        shutDown(getText(2935));
        return out;
    }
    out.resize(length);
    readPackBytes(out.data(), length);
    return out;
}

// Saves only the cursor, not the file handle's place; after a pop, readAt sees that filePos
// differs and seeks back by itself.
void pushPackPosition() {
    g_positionStack.push_back(g_cursor);
}

void popPackPosition() {
    if (g_positionStack.empty()) return;
    g_cursor = g_positionStack.back();
    g_positionStack.pop_back();
}

void resetPackArchives() {
    for (int i = 0; i < g_packCount; ++i)
        closePack(g_packs[i]);
    g_packCount = 0;
    g_cursor = PackCursor{};
    g_positionStack.clear();
    g_lastName.clear();
    resetResourceCache();
}

std::optional<std::vector<uint8_t>> readWholePackItem(std::string_view name) {
    uint32_t hash = packNameHashA(name);
    if (!packHashExists(hash)) hash = packNameHashB(name);
    // Seeking before the existence test sends a missing name through the fatal stop. The size
    // lookup below finds the same first match as the seek, so the read ends exactly at the item's
    // end.
    seekPackItem(hash);
    if (!packHashExists(hash)) return std::nullopt; // the stop has been made already
    std::vector<uint8_t> bytes(packItemSize(hash));
    if (!bytes.empty()) readPackBytes(bytes.data(), uint32_t(bytes.size()));
    return bytes;
}
