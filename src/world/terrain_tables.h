// The compiled terrain tables: one row per terrain type with its tile counts, cost factor and name,
// the vegetation rows, the content kind -> object family table, and the tile numbering derived from
// them (which terrain type and which ground image each tile number stands for). The data kit draws
// the ground art from the same tables, so the program and its pictures cannot drift apart.
#pragma once
#include <cstdint>

constexpr int32_t kTerrainTypes = 19;
constexpr int32_t kBaseGroundType = 0;
constexpr int32_t kWaterType = 18;
constexpr int32_t kMaxTerrainTiles = 673;
constexpr int32_t kGroundImages = 236; // images of "ground.imb"; rows of the flat colour table
constexpr int32_t kTransitionTiles = 19;

// The types that are never blended with their neighbours and whose 12 edge pieces turn with the view.
inline bool isUnblendedType(int32_t t) {
    return t == 9 || t == 10 || t == 11 || t == 17;
}

// One terrain type. The counts, names, cost factors and blend partners are our own authored data;
// the tile ranges are numbered from them (`terrainTables`). Memory only, so the fields are laid out
// as the compiler likes.
struct TerrainTypeRow {
    const char* name;
    float costFactor; // multiplies the track price on the type's cells
    uint8_t plainCount, alternativeCount, edgeCount, cornerCount;
    // Tile numbers, filled by the numbering.
    int16_t firstPlain, firstAlternative, firstEdge, firstCorner, transitionBase;
    int16_t blendBase[kTerrainTypes]; // first tile of this type's pieces toward a neighbour, 0 = none
    // Ground images, filled by the numbering.
    int16_t firstImage;     // plain, then alternative images
    int16_t firstEdgeImage; // edge pieces (blend pieces of kinds 0..4, or the 12 turning pieces)
    int16_t edgeImageCount;
};

// Vegetation of a terrain type: chance in percent that seeding gives a cell vegetation, and the
// weights of the 32 subtypes (weight scale = 10000 / their sum).
struct VegetationRow {
    int32_t chance;
    float weightScale;
    int8_t weights[32];
};
static_assert(sizeof(VegetationRow) == 40);

struct TerrainTables {
    TerrainTypeRow types[kTerrainTypes];
    VegetationRow vegetation[kTerrainTypes];
    uint8_t tileType[kMaxTerrainTiles];
    uint16_t tileImage[kMaxTerrainTiles];
    int32_t tileCount;
    int32_t imageCount; // ground images in use
    // The four families of turning edge pieces (types 9, 10, 11, 17): first and last image.
    int32_t remapFirst[4], remapLast[4];
    // For each ground image: the terrain type whose art it shows, and whether it is an edge piece.
    uint8_t imageType[kGroundImages];
    uint8_t imageIsEdge[kGroundImages];
    int16_t imageEdgeIndex[kGroundImages]; // index among the type's edge pieces, -1 for plain
};

// Numbered once, on first use; the same on every machine.
const TerrainTables& terrainTables();

// The type of a tile number; a tile beyond the tables (file tile numbers have 10 bits) reads as
// base ground.
int32_t tileTerrainType(int32_t tile);
// The same from tables a whole-map pass holds, inline.
inline int32_t tileTerrainType(const TerrainTables& t, int32_t tile) {
    return tile >= 0 && tile < t.tileCount ? t.tileType[tile] : kBaseGroundType;
}
// The ground image of a tile number (image 0 for a tile beyond the tables).
int32_t tileGroundImage(int32_t tile);
int32_t firstPlainTile(int32_t type);
// The type of a cell's tile.
int32_t cellTerrainType(uint16_t tileWord);

// Image of family image i for view rotation R and stored value t (the negated rotation it was
// chosen for): first + (i + 3 (t + R)) mod 12.
int32_t remapTurningImage(int32_t family, int32_t image, int32_t stored, int32_t rotation);

// The river mouth: a base-ground coast piece of this image turns into the mouth image.
constexpr int32_t kCoastMouthFromImage = 11, kCoastMouthToImage = 6;

// Object families of the rotation image sets (13 named, a fourteenth never loaded).
constexpr int32_t kObjectFamilies = 14;
extern const char* const kObjectFamilyNames[kObjectFamilies];
// The family that draws a content kind (0..15), or -1 for none.
int32_t contentKindFamily(int32_t kind);

// Image sets of the terrain (slot numbers of the cell draw nodes).
enum TerrainImageSlot : int32_t {
    kGroundSet = 0,
    kTerritorySet = 1,
    kRiverSet = 2,
    kRoadSet = 3,
    kTrackSet = 4,
    kTrackDecorationSet = 5,
    kOceanSet = 6,
    kBeachSet = 7,
};
constexpr int32_t kTerritoryImages = 5, kRiverPieceImages = 18, kRiverFrames = 5, kRoadImages = 15;
constexpr int32_t kBeachFrames = 32, kCoastPieces = 8, kOceanFrames = 16, kWaterVariants = 4;
// Water tiles draw from the ocean set at their ground image + this base (+ 4 per animation frame).
int32_t waterImageBase();
// Coast and ocean set names by the coast-detail option.
const char* riverSetName(bool detail);
const char* oceanSetName(bool detail);
const char* beachSetName(bool detail); // null without detail
extern const char* const kTemplateSetNames[5];
// The earth-wall strata under the map's front edges, from the bottom of a wall upwards.
constexpr int32_t kWallStrata = 5;
extern const char* const kWallStrataSetNames[kWallStrata];
