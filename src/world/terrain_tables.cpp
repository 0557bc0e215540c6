#include "world/terrain_tables.h"

#include <algorithm>
#include <iterator>

namespace {

struct AuthoredType {
    const char* name;
    float costFactor;
    uint8_t plain, alternative, edgeTiles, edgeImages;
};

// Our own terrain, each named in at most eight letters, which the paint panel's 50-pixel swatch
// captions hold: type 0 is the bare ground every land type blends over (its eight edge pieces
// are the animated coast), 18 is water; 9, 10, 11 and 17 are the steep kinds whose edges turn with
// the view.
// Edge pieces are numbered as tiles only where something needs their tile numbers: the coast
// (the river mouth finds its piece by tile) and the turning families (their ranges come from tiles);
// the other types' pieces are reached through their blend ranges. With 19 transition tiles a type,
// this keeps the numbering within 673 tiles.
constexpr AuthoredType kAuthored[kTerrainTypes] = {
    {"Earth", 1.0f, 5, 0, 8, 8},   {"Grass", 1.0f, 2, 1, 0, 5},    {"Meadow", 1.0f, 2, 1, 0, 5},
    {"Scrub", 1.1f, 2, 1, 0, 5},   {"Woodland", 1.2f, 2, 1, 0, 5}, {"Pines", 1.3f, 2, 1, 0, 5},
    {"Lowland", 1.0f, 2, 1, 0, 5}, {"Jungle", 1.5f, 2, 1, 0, 5},   {"Steppe", 1.0f, 2, 1, 0, 5},
    {"Rock", 1.8f, 2, 0, 12, 12},  {"Snow", 1.6f, 2, 0, 12, 12},   {"Ice", 1.7f, 2, 0, 12, 12},
    {"Desert", 1.1f, 2, 1, 0, 5},  {"Farmland", 1.1f, 2, 1, 0, 5}, {"Orchard", 1.1f, 2, 1, 0, 5},
    {"Swamp", 1.6f, 2, 1, 0, 5},   {"Tropical", 1.5f, 2, 1, 0, 5}, {"Mountain", 2.0f, 2, 0, 12, 12},
    {"Water", 1.0f, 4, 0, 0, 0},
};

// Land-to-land blends we draw (three piece kinds each); other land pairs meet without pieces.
constexpr int kLandPairs[][2] = {{1, 2}, {2, 1}, {4, 5}, {5, 4}, {13, 14}, {14, 13}, {15, 16}, {16, 15}};

// Piece kinds of the blend range of type n toward type c, 0 = none.
int blendKinds(int n, int c) {
    if (n == c || n == kWaterType) return 0;
    if (c == kWaterType) return 5; // every kind of ground reaches into water
    if (n == kBaseGroundType) return 0;
    if (c == kBaseGroundType) return 5;
    if (isUnblendedType(n)) return 0;
    for (const auto& p : kLandPairs)
        if (p[0] == n && p[1] == c) return 3;
    return 0;
}

// The edge piece a blend kind shows: coast kinds 0..4 are images 7..11 (5 and 6 are the river
// mouths), the turning families keep three shapes, the others one piece per kind.
int edgeIndexOfKind(int type, int kind) {
    if (type == kBaseGroundType) return 2 + kind;
    if (isUnblendedType(type)) return std::min(kind, 2);
    return kind;
}

void fillVegetation(TerrainTables& t) {
    auto set = [](VegetationRow& r, int from, int to, int w) {
        for (int i = from; i <= to; ++i)
            r.weights[i] = int8_t(w);
    };
    VegetationRow four{};
    four.chance = 7;
    set(four, 0, 4, 2);
    set(four, 5, 10, 5);
    set(four, 11, 14, 10);
    set(four, 20, 24, 10);
    set(four, 25, 28, 5);
    for (int type = 0; type < kTerrainTypes; ++type) {
        VegetationRow r{};
        switch (type) {
        case 0:
            r.chance = 2;
            set(r, 8, 10, 5);
            set(r, 11, 14, 10);
            break;
        case 1:
        case 2:
        case 13:
        case 14:
            r.chance = 5;
            set(r, 5, 7, 10);
            set(r, 8, 10, 5);
            set(r, 15, 19, 10);
            set(r, 29, 31, 45);
            break;
        case 3:
            r.chance = 6;
            set(r, 5, 10, 5);
            set(r, 11, 14, 10);
            set(r, 20, 24, 10);
            set(r, 25, 25, 5);
            break;
        case 4:
            r = four;
            break;
        case 5:
            r = four;
            set(r, 0, 4, 7);
            break;
        case 6:
            r = four;
            set(r, 0, 4, 10);
            break;
        case 7:
        case 15:
        case 16:
            r = four;
            r.chance = 9;
            set(r, 0, 4, 20);
            break;
        case 8:
            r.chance = 2;
            set(r, 11, 14, 10);
            break;
        case 12:
            r.chance = 2;
            set(r, 5, 7, 10);
            set(r, 11, 14, 10);
            break;
        default: // 9, 10, 11, 17, 18
            r.chance = 0;
            r.weights[0] = 1;
        }
        int sum = 0;
        for (int8_t w : r.weights)
            sum += w;
        r.weightScale = 10000.0f / float(sum);
        t.vegetation[type] = r;
    }
}

TerrainTables build() {
    TerrainTables t{};
    int16_t tile = 0, image = 0;
    std::fill(std::begin(t.imageEdgeIndex), std::end(t.imageEdgeIndex), int16_t(-1));
    for (int type = 0; type < kTerrainTypes; ++type) {
        const AuthoredType& a = kAuthored[type];
        TerrainTypeRow& r = t.types[type];
        r.name = a.name;
        r.costFactor = a.costFactor;
        r.plainCount = a.plain;
        r.alternativeCount = a.alternative;
        r.edgeCount = a.edgeTiles;
        r.cornerCount = 0;
        r.firstImage = image;
        for (int i = 0; i < a.plain + a.alternative; ++i)
            t.imageType[image + i] = uint8_t(type);
        image = int16_t(image + a.plain + a.alternative);
        r.firstEdgeImage = image;
        r.edgeImageCount = a.edgeImages;
        for (int i = 0; i < a.edgeImages; ++i) {
            t.imageType[image + i] = uint8_t(type);
            t.imageIsEdge[image + i] = 1;
            t.imageEdgeIndex[image + i] = int16_t(i);
        }
        image = int16_t(image + a.edgeImages);

        auto addTile = [&](int img) {
            t.tileType[tile] = uint8_t(type);
            t.tileImage[tile] = uint16_t(img);
            ++tile;
        };
        r.firstPlain = tile;
        for (int i = 0; i < a.plain; ++i)
            addTile(r.firstImage + i);
        r.firstAlternative = tile;
        for (int i = 0; i < a.alternative; ++i)
            addTile(r.firstImage + a.plain + i);
        r.firstEdge = tile;
        for (int i = 0; i < a.edgeTiles; ++i)
            addTile(r.firstEdgeImage + i);
        r.firstCorner = tile;
        r.transitionBase = tile;
        for (int i = 0; i < kTransitionTiles; ++i)
            addTile(r.firstImage);
        for (int n = 0; n < kTerrainTypes; ++n) {
            const int kinds = blendKinds(type, n);
            if (!kinds) continue;
            r.blendBase[n] = tile;
            for (int k = 0; k < kinds; ++k)
                addTile(r.firstEdgeImage + edgeIndexOfKind(type, k));
        }
    }
    t.tileCount = tile;
    t.imageCount = image;
    const int families[4] = {9, 10, 11, 17};
    for (int k = 0; k < 4; ++k) {
        t.remapFirst[k] = t.tileImage[t.types[families[k]].firstEdge];
        t.remapLast[k] = t.tileImage[t.types[families[k]].firstEdge + 11];
    }
    fillVegetation(t);
    return t;
}

} // namespace

const TerrainTables& terrainTables() {
    static const TerrainTables tables = build();
    return tables;
}

int32_t tileTerrainType(int32_t tile) {
    return tileTerrainType(terrainTables(), tile);
}
int32_t tileGroundImage(int32_t tile) {
    const TerrainTables& t = terrainTables();
    return tile >= 0 && tile < t.tileCount ? t.tileImage[tile] : 0;
}
int32_t firstPlainTile(int32_t type) {
    return type >= 0 && type < kTerrainTypes ? terrainTables().types[type].firstPlain : 0;
}
int32_t cellTerrainType(uint16_t tileWord) {
    return tileTerrainType(tileWord >> 6);
}

int32_t remapTurningImage(int32_t family, int32_t image, int32_t stored, int32_t rotation) {
    const int32_t first = terrainTables().remapFirst[family & 3];
    const int32_t i = image - first;
    return first + (((i + 3 * (stored + rotation)) % 12) + 12) % 12;
}

const char* const kObjectFamilyNames[kObjectFamilies] = {
    "treoak_", "trepine", "scrub__", "trepalm", "trecact", "trebrus", "tremesq",
    "trerfor", "treswam", "treprod", "trerubb", "trecoff", "city__",  nullptr,
};

// Kinds 1..13 are drawn by families 0..12 in order (1 oaks, 2 pines, 3 the seeded scrub and
// crops, 4..12 the other trees and plantations, 13 fences from the town family).
int32_t contentKindFamily(int32_t kind) {
    return kind >= 1 && kind <= 13 ? kind - 1 : -1;
}

int32_t waterImageBase() {
    return -terrainTables().types[kWaterType].firstImage;
}

const char* riverSetName(bool detail) {
    return detail ? "riveran.imb" : "rivernan.imb";
}
const char* oceanSetName(bool detail) {
    return detail ? "groceana.imb" : "groceann.imb";
}
const char* beachSetName(bool detail) {
    return detail ? "grbeacha.imb" : nullptr;
}
const char* const kWallStrataSetNames[kWallStrata] = {"wallst1.imb", "wallst2.imb", "wallst3.imb",
                                                      "wallst4.imb", "wallst5.imb"};
const char* const kTemplateSetNames[5] = {"tembottm.imb", "temtran2.imb", "temwater.imb", "temtran1.imb",
                                          "temtsoil.imb"};
