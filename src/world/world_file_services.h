// Small services on world files by name, shared by the file chooser, the set-up screen and the network
// session: whether one exists, its header, a saved game found by its header checksum, and the one rule
// for a file name that a player types or a peer sends.
#pragma once
#include "world/records/blocks.h"

#include <cstdint>
#include <string>

// The base game's data folder and whether "\DATA\kdx.PAK" was found under it (start-up looks; worlds
// missing here are looked for there).
extern std::string g_secondDataFolder;
extern uint32_t g_secondDataFound;

// A world file's name without folder or extension: 1 to 30 characters, none of <>:"/\|?* or a control
// character, and not "." or "..". Anything else could name a path outside the game's folders.
bool isSafeFileName(const char* name);
// Directory walks skip names that begin with ".".
bool isNotDotEntry(const char* name);
// The folder of a name given with its extension: "maps" when its last or second-to-last character is
// "P" (".MAP", ".MP2"), else "games".
const char* worldFolderOf(const char* name);

// Whether the file opens for reading. With addFolder the folder comes from the extension; with
// tryAlternate the base game's folder is tried second.
bool gameFileExists(const char* name, bool addFolder, bool tryAlternate);
// The path that opens for the file "folder\name": the current folder first, then the base game's;
// empty when neither has it.
std::string findWorldFilePath(const std::string& folder, const std::string& name);
// The header (and, when optionsOut is given, the new-game options block) of the named file in the
// folder its extension names, headers older than 9025 widened as a load widens them. False, and the
// outputs zeroed, when the file is missing, short or of a version the loader refuses.
bool readGameFileHeader(const char* name, ScenarioBlock* headerOut, GameOptionsBlock* optionsOut);
// The same from a path as it stands.
bool readWorldFileHeaderAt(const std::string& path, ScenarioBlock* headerOut, GameOptionsBlock* optionsOut);
// The first saved game (savedGames) or map whose header checksum is the one given, in the current
// folder and then the base game's; its name cut at the first ".".
bool listGameFiles(uint32_t checksum, bool savedGames, std::string* nameOut);
