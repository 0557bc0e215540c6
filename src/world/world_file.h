// World files: saved games (.GM2) and maps (.MP2), also kept as named in-memory files for the
// editor's undo snapshots and network transfer. Written as version 9032; 9012 to 9031 are read
// and converted to the current layout.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr uint32_t kWorldFileVersion = 9032;
constexpr uint32_t kOldestWorldFileVersion = 9012;

// The header's fields are named in ScenarioBlock (world/records/blocks.h). Files below 9025 have a
// shorter header.
constexpr size_t kHeaderSizeOld = 34707;

constexpr size_t kWorldFileCellBytes = 10;
constexpr size_t kRouteStopBytes = 14;
// Offset of the first map cell in a 9032 file.
constexpr size_t kWorldFileCellsOffset = 50558;

// The train record's fields behind the per-train arrays (world/records/railway.h).
constexpr size_t kTrainStopCount = 59;      // u8 stop count
constexpr size_t kTrainNextStop = 60;       // i8
constexpr size_t kTrainPathLength = 89;     // i32 ring size
constexpr size_t kTrainPathFlag = 101;      // i32 ring allocated
constexpr size_t kTrainCachedValue = 47;    // u32 revenue estimate time, cleared on load

#pragma pack(push, 1)
struct WorldViewBlock {
    uint32_t field0;
    uint32_t zoom;
    uint32_t centreX, centreY;
    uint32_t field4, field5;
    uint32_t rotation;
    uint32_t mapWidth, mapHeight;
    uint32_t localPlayer;
    uint32_t currentCompany;
    uint32_t carried[5];
};
#pragma pack(pop)
static_assert(sizeof(WorldViewBlock) == 64);

// The main map view's saved fields; the map view takes them over when it lands.
extern WorldViewBlock g_worldView;

// A train's stops and path arrays as a file holds them, staged while a world loads.
struct TrainRouteArrays {
    std::vector<uint8_t> stops; // stop count x 14 bytes
    std::vector<uint16_t> path0, path1;
    std::vector<uint8_t> path2, path3;
    std::vector<uint16_t> path4;
};

// Why the last load failed; empty after a good one.
extern std::string g_worldFileError;

// Writes the world to a file (through a temporary name and a rename) or to a named in-memory
// file. False when the file could not be written; the old file is then left as it was.
bool saveWorldFile(const char* name, bool inMemory);
// Reads a world. A missing, unknown-version, truncated or inconsistent file is refused (false,
// reason in g_worldFileError) before the world in memory is touched.
bool loadWorldFile(const char* name, bool inMemory);

bool saveGame(const char* name, bool inMemory);
// "games\name.GM2", or ".GAM" when that is missing and the flag is 0.
bool loadGame(const char* name, int32_t flag);
bool loadMapForEdit(const char* name);
bool saveMap(const char* name);
// Starts a new game from "maps\name.MP2" (or ".MAP"), keeping the chosen options and set-up.
bool startScenarioFromMap(const char* name);
// A new empty map for the editor, its terrain taken from the loaded picture when asked.
void startRandomMap(uint32_t width, uint32_t height, bool fromPicture);
// "Paused" in the status line when the speed is 0, and the speed controls laid out.
void showSpeedAfterLoad();

void captureView(WorldViewBlock& view);
void restoreView(const WorldViewBlock& view, bool keepSelection);

// The first tile of a terrain type's row comes from the map view (MapViewHooks::firstTileOfTerrain);
// until the terrain table lands, the tile number stands for the type.

// Seats the players of a loaded network game on the network players (three passes).
void seatLoadedPlayers();

void resetWorldFileState();
