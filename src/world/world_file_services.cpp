/*
 * Finds world files by name and reads their headers without loading the world. A name leads to its
 * folder, then to a path tried here first and, where the caller allows it, below the base game's
 * folder. The header reader takes that path, an empty one counting as a failed read, and brings
 * older headers to the current layout. The checksum search runs it over the files of both folders.
 */
#include "world/world_file_services.h"

#include "platform/files.h"
#include "world/world_file.h"
#include "world/world_file_parts.h"

#include <cctype>
#include <cstring>
#include <string_view>

std::string g_secondDataFolder;
uint32_t g_secondDataFound = 0;

bool isSafeFileName(const char* name) {
    // Looks at 31 bytes at most, so an unterminated 31-byte name field counts as too long instead
    // of being read past its end.
    const size_t length = strnlen(name, 31);
    if (length < 1 || length > 30) return false;
    const std::string_view n(name, length);
    if (n == "." || n == "..") return false;
    for (unsigned char c : n)
        if (c < 32 || c == 127 || std::strchr("<>:\"/\\|?*", c)) return false;
    return true;
}

bool isNotDotEntry(const char* name) {
    return name[0] != '.';
}

const char* worldFolderOf(const char* name) {
    const size_t n = std::strlen(name);
    // The length test keeps short names from being indexed before their start; an empty name gives
    // "games". "Alps.MP2" has its P second from the end and gives "maps", "Alps.GM2" has an M
    // there and gives "games".
    const auto isP = [&](size_t back) { return n >= back && std::toupper(uint8_t(name[n - back])) == 'P'; };
    return isP(1) || isP(2) ? "maps" : "games";
}

namespace {

// A path that names a file that opens, or empty.
std::string opening(const std::string& path) {
    return !path.empty() && plat::fileExists(path) ? path : std::string();
}

} // namespace

bool gameFileExists(const char* name, bool addFolder, bool tryAlternate) {
    const std::string path = addFolder ? std::string(worldFolderOf(name)) + "\\" + name : std::string(name);
    return !opening(path).empty() || (tryAlternate && !opening(alternateWorldPath(path)).empty());
}

std::string findWorldFilePath(const std::string& folder, const std::string& name) {
    const std::string path = folder + "\\" + name;
    if (std::string here = opening(path); !here.empty()) return here;
    return opening(alternateWorldPath(path));
}

bool readGameFileHeader(const char* name, ScenarioBlock* headerOut, GameOptionsBlock* optionsOut) {
    return readWorldFileHeaderAt(findWorldFilePath(worldFolderOf(name), name), headerOut, optionsOut);
}

bool readWorldFileHeaderAt(const std::string& path, ScenarioBlock* headerOut, GameOptionsBlock* optionsOut) {
    std::memset(headerOut, 0, sizeof *headerOut);
    if (optionsOut) std::memset(optionsOut, 0, sizeof *optionsOut);
    if (path.empty()) return false;
    const plat::FileHandle file = plat::openFileForReading(path);
    if (file < 0) return false;
    const auto readExact = [&](void* dst, size_t n) {
        return plat::readFromFile(file, dst, n) == int64_t(n);
    };
    uint32_t version = 0;
    // Each later read hangs on `ok`, so the header size is only asked for a version in the
    // accepted range.
    bool ok = readExact(&version, sizeof version) && version >= kOldestWorldFileVersion &&
              version <= kNewestReadableVersion;
    // The version word is already consumed, so the rest lands just behind it. A shorter old header
    // leaves the tail at the zeros set above.
    ok = ok && readExact(reinterpret_cast<uint8_t*>(headerOut) + sizeof version, storedHeaderBytes(version));
    // Options came in with 9013, as the loader reads them.
    if (ok && optionsOut && version >= 9013) ok = readExact(optionsOut, sizeof *optionsOut);
    plat::closeFile(file);
    if (!ok) {
        // A short read may have filled part of the blocks; callers get zeros on failure, not half
        // a header.
        std::memset(headerOut, 0, sizeof *headerOut);
        if (optionsOut) std::memset(optionsOut, 0, sizeof *optionsOut);
        return false;
    }
    headerOut->version = version;
    if (version < 9025) worldfile::convertOldHeader(*headerOut);
    return true;
}

bool listGameFiles(uint32_t checksum, bool savedGames, std::string* nameOut) {
    const std::string folder = savedGames ? "games" : "maps";
    const char* pattern = savedGames ? "*.g*" : "*.m*";
    for (const std::string& dir : {folder, alternateWorldPath(folder)}) {
        if (dir.empty()) continue;
        for (const std::string& name : plat::listFiles(dir, pattern)) {
            if (!isNotDotEntry(name.c_str())) continue;
            ScenarioBlock header;
            // The first match wins, so a file here hides one with the same checksum in the base
            // game's folder. `nameOut` stays untouched when none matches.
            if (!readWorldFileHeaderAt(dir + "\\" + name, &header, nullptr) || header.checksum != checksum)
                continue;
            *nameOut = name.substr(0, name.find('.'));
            return true;
        }
    }
    return false;
}
