#include "world/terrain_tiles.h"

#include "engine/random.h"
#include "world/map_grid.h"
#include "world/terrain_tables.h"
#include "world/view_marks.h"

const TileFacts* g_tileFacts = nullptr;

const TileFacts& readTileFacts() {
    static const TileFacts facts = [] {
        const TerrainTables& t = terrainTables();
        TileFacts f{};
        for (int32_t tile = 0; tile < 1024; ++tile) {
            const bool known = tile < t.tileCount;
            f.type[tile] = uint8_t(tileTerrainType(t, tile));
            const TerrainTypeRow& r = t.types[f.type[tile]];
            f.outsidePlain[tile] = !known || tile < r.firstPlain || tile > r.transitionBase;
        }
        return f;
    }();
    g_tileFacts = &facts;
    return facts;
}

namespace {
MapCell& cell(int32_t x, int32_t y) {
    return g_mapCells[int64_t(y) * g_mapWidth + x];
}
// The tile lies outside its type's plain tiles and their alternatives.
bool outsidePlainRange(uint16_t tileWord) {
    return tileFacts().outsidePlain[tileWord >> 6];
}
} // namespace

void keepPlainTile(MapCell& c) {
    const TileFacts& facts = tileFacts();
    if (!facts.outsidePlain[c.tile >> 6]) return;
    const TerrainTypeRow& r = terrainTables().types[facts.type[c.tile >> 6]];
    const int32_t tile = randomRange(r.firstPlain, r.firstPlain + r.plainCount - 1);
    c.tile = uint16_t(tile << 6 | (c.tile & 0x3F));
}

void keepPlainTiles(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (!clipRectToMap(x0, y0, x1, y1)) return;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            keepPlainTile(cell(x, y));
}

int32_t tilePositionKey(int32_t x, int32_t y) {
    const uint32_t key = uint32_t(y) * 1103515245u - uint32_t(x) * 967938816u;
    return int32_t(key) % 40;
}

void groundChanged(int32_t x, int32_t y, int32_t width, int32_t height) {
    int32_t x0 = x, y0 = y, x1 = x + width - 1, y1 = y + height - 1;
    if (!clipRectToMap(x0, y0, x1, y1)) return;
    keepPlainTiles(x0, y0, x1, y1);
    markGroundCells(x0, y0, x1, y1);
    markCells(x0, y0, x1, y1);
}

void paintTerrainRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t terrainType,
                      int32_t redraw, int32_t useType, int32_t fixEdges, int32_t force) {
    if (useType && (terrainType < 0 || terrainType >= kTerrainTypes)) return;
    int32_t x0 = x, y0 = y, x1 = x + width - 1, y1 = y + height - 1;
    if (!clipRectToMap(x0, y0, x1, y1)) return;
    holdView();
    bool changed = false;
    for (int32_t cy = y0; cy <= y1; ++cy)
        for (int32_t cx = x0; cx <= x1; ++cx) {
            MapCell& c = cell(cx, cy);
            const int32_t type = useType ? terrainType : cellTerrainType(c.tile);
            const TerrainTypeRow& r = terrainTables().types[type];
            int32_t first = r.firstPlain, count = r.plainCount;
            if (r.alternativeCount && tilePositionKey(cx, cy) == 1)
                first = r.firstAlternative, count = r.alternativeCount;
            const int32_t tile = c.tile >> 6;
            if (force || tile < first || tile >= first + count) {
                c.tile = uint16_t(randomRange(first, first + count - 1) << 6 | (c.tile & 0x0F));
                changed = true;
            }
            c.tile &= ~0x30;
        }
    if (fixEdges) fixTerrainEdgesRect(x - 1, y - 1, x + width + 1, y + height + 1);
    markCells(x0 - 1, y0 - 1, x1, y1);
    if (redraw && changed) {
        const int32_t grow = fixEdges ? 3 : 1;
        groundChanged(x0 - grow, y0 - grow, x1 - x0 + 1 + 2 * grow, y1 - y0 + 1 + 2 * grow);
    }
    releaseView();
}

// Our tiles need no repainting by their neighbours: blending is done by pieces drawn over the
// tile, so a cell's own tile always stays a plain one of its type. The rule kept here is the one
// the rest of the program relies on: a cell whose tile is no plain tile of its type (a transition
// tile, or a tile beyond the tables) gets a plain tile again.
void fixTerrainEdgesRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (!clipRectToMap(x0, y0, x1, y1)) return;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            if (outsidePlainRange(cell(x, y).tile)) paintTerrainRect(x, y, 1, 1, 0, 0, 0, 0, 0);
}
