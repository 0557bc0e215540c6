// World files: saved games (.GM2) and maps (.MP2), also kept as named in-memory files for the
// editor's undo snapshots and network transfer. Written as version 9032; 9012 to 9031, and our own
// files of 9033, are read and converted to the current layout.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr uint32_t kWorldFileVersion = 9032;
constexpr uint32_t kOldestWorldFileVersion = 9012;
// Files this program wrote for a while, with the managers' flags in the sense opposite to today's and
// our own economy fields held as plain values.
// Never written again; read so that such saves still load.
constexpr uint32_t kOwnLayoutVersion = 9033;
constexpr uint32_t kNewestReadableVersion = kOwnLayoutVersion;

// The header's fields are named in ScenarioBlock (world/records/blocks.h). Files below 9025 have a
// shorter header.
constexpr size_t kHeaderSizeOld = 34707;

constexpr size_t kWorldFileCellBytes = 10;
constexpr size_t kRouteStopBytes = 14;
// Offset of the first map cell in a file of the current version.
constexpr size_t kWorldFileCellsOffset = 50558;

// The train record's fields behind the per-train arrays (world/records/railway.h).
constexpr size_t kTrainStopCount = 59;   // u8 stop count
constexpr size_t kTrainNextStop = 60;    // i8
constexpr size_t kTrainPathLength = 89;  // i32 ring size
constexpr size_t kTrainPathFlag = 101;   // i32 ring allocated
constexpr size_t kTrainCachedValue = 47; // u32 revenue estimate time, cleared on load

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
// The map name the view keeps for the world on screen (files below 9018 take it as their map's name);
// empty until one is named.
extern char g_viewMapName[31];

// A train's stops and path arrays as a file holds them, staged while a world loads.
struct TrainRouteArrays {
    std::vector<uint8_t> stops; // stop count x 14 bytes
    std::vector<uint16_t> path0, path1;
    std::vector<uint8_t> path2, path3;
    std::vector<uint16_t> path4;
};

// Why the last load or save failed; empty after a good one.
extern std::string g_worldFileError;

// Writes the world to a file (through a temporary name and a rename) or to a named in-memory
// file. False when the file could not be written (the file's name and why in g_worldFileError); the
// old file is then left as it was.
bool saveWorldFile(const char* name, bool inMemory);
// The same relative path below the base game's folder, empty when no base game was found: worlds
// missing here are looked for there.
std::string alternateWorldPath(const std::string& path);
// The header bytes a file of this version holds after its version word.
size_t storedHeaderBytes(uint32_t version);

// The world's part of the view block: the map size and the local seat's player and company. The camera
// is the view's (WorldFileHooks::saving); restoring the block's selection takes the local player and
// company it names, when they are live.
void captureView(WorldViewBlock& view);
void restoreViewSelection(const WorldViewBlock& view);

// What a view does around a world file; the view fills these at start-up. A member left null answers as
// a program that shows no world (kdx-sim, the kit, tests of the world alone): a load or save then reads
// and writes records and nothing else.
struct WorldFileHooks {
    void (*leaving)() = nullptr;                                   // a load begins: the world on screen ends
    void (*loading)() = nullptr;                                   // the file opened: the load is under way
    void (*loaded)(bool ok) = nullptr;                             // the records are in (or refused)
    void (*saving)(WorldViewBlock& view, bool inMemory) = nullptr; // the camera goes into the block
    void (*saved)(bool inMemory) = nullptr;
    // Draws the colour preview in place of drawWorldPreview: for the kit, which builds worlds before
    // any pack holds the flat colours.
    void (*drawPreview)(uint8_t* picture, int32_t side, int32_t rowPixels) = nullptr;
};
extern WorldFileHooks g_worldFileHooks;

// Seats the players of a loaded network game on the network players (three passes).
void seatLoadedPlayers();

void resetWorldFileState();
