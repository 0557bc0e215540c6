#include "mapview/cell_pictures.h"

#include "engine/bitmap.h"
#include "engine/random.h"
#include "mapview/track_pictures.h"
#include "world/map_grid.h"
#include "world/terrain_tables.h"
#include "world/view_marks.h"
#include "world/world_tables.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace {

std::vector<CellDrawNode> g_pool(1); // entry 0 stands for the end of a list
uint32_t g_freeNodes = 0;            // chained through `next`

void followPool() {
    g_tileRasterState.nodePool = g_pool.data();
    g_tileRasterState.nodePoolSize = uint32_t(g_pool.size());
}

uint32_t newNode(const CellDrawNode& value) {
    ++g_mapMarkGeneration; // a cell's decals change: what was drawn of it is stale
    uint32_t index = g_freeNodes;
    if (index) {
        g_freeNodes = g_pool[index].next;
    } else {
        index = uint32_t(g_pool.size());
        g_pool.push_back({});
        followPool();
    }
    g_pool[index] = value;
    g_pool[index].next = 0;
    return index;
}

void freeNode(uint32_t index) {
    ++g_mapMarkGeneration;
    g_pool[index] = {};
    g_pool[index].next = g_freeNodes;
    g_freeNodes = index;
}

MapCell& cell(int32_t x, int32_t y) {
    return g_mapCells[int64_t(y) * g_mapWidth + x];
}
bool onMap(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < g_mapWidth && y < g_mapHeight;
}
int32_t typeAt(int32_t x, int32_t y) {
    return tileFacts().type[cell(x, y).tile >> 6];
}

constexpr int32_t kDirX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t kDirY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int32_t kSideX[4] = {0, 1, 0, -1}; // north, east, south, west
constexpr int32_t kSideY[4] = {-1, 0, 1, 0};

inline void setCellDrawFlags(MapCell& c, const TileFacts& facts = tileFacts()) {
    const bool hasNodes = c.drawList != 0;
    c.flags = uint8_t(hasNodes ? c.flags | kCellHasDrawNodes : c.flags & ~kCellHasDrawNodes);
    const bool special = hasNodes || facts.outsidePlain[c.tile >> 6];
    c.content = uint8_t(special ? c.content | kCellSpecialTile : c.content & ~kCellSpecialTile);
}

// Inserted before the first node whose layer is not higher, so equal layers keep the newest first.
void insertNode(MapCell& c, const CellDrawNode& value) {
    const uint32_t index = newNode(value);
    // The cell record is packed: its head is read and written by value, never through a pointer.
    uint32_t prev = 0, at = c.drawList;
    while (at && nodeLayer(g_pool[at]) > nodeLayer(value))
        prev = at, at = g_pool[at].next;
    g_pool[index].next = at;
    if (prev)
        g_pool[prev].next = index;
    else
        c.drawList = index;
}

CellDrawNode makeNode(int32_t layer, int32_t set, int32_t image, int32_t rotation, int32_t lightDelta = 0) {
    CellDrawNode n{};
    n.image = drawNodeImageWord(layer, set, image);
    n.rotation = uint8_t(rotation & 3);
    n.lightDelta = int8_t(lightDelta);
    return n;
}

// A redraw box of the cells a rebuild touched.
struct TouchedBox {
    int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool set = false;
    void add(int32_t x, int32_t y) {
        if (!set) {
            x0 = x1 = x, y0 = y1 = y, set = true;
            return;
        }
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
};

} // namespace

int32_t cellIndexRotated(int32_t x, int32_t y, int32_t rotation) {
    const int32_t w = g_mapWidth, h = g_mapHeight;
    switch (rotation & 3) {
    case 0:
        return y * (w + 1) + x;
    case 1:
        return (w - 1 - x) * (h + 1) + y;
    case 2:
        return (h - 1 - y) * (w + 1) + (w - 1 - x);
    default:
        return x * (h + 1) + (h - 1 - y);
    }
}

const CellDrawNode* cellDrawNode(uint32_t index) {
    return index && index < g_pool.size() ? &g_pool[index] : nullptr;
}

int32_t cellDrawNodes(int32_t x, int32_t y, CellDrawNode* out, int32_t max) {
    if (!onMap(x, y)) return 0;
    int32_t n = 0;
    for (uint32_t i = cell(x, y).drawList; i && n < max; i = g_pool[i].next)
        out[n++] = g_pool[i];
    return n;
}

uint8_t cellDrawLayers(int32_t x, int32_t y) {
    if (!onMap(x, y)) return 0;
    uint8_t layers = 0;
    for (uint32_t i = cell(x, y).drawList; i; i = g_pool[i].next)
        layers |= uint8_t(1u << nodeLayer(g_pool[i]));
    return layers;
}

void resetCellDrawCache() {
    ++g_mapMarkGeneration;
    g_pool.assign(1, CellDrawNode{});
    g_pool.shrink_to_fit();
    g_freeNodes = 0;
    followPool();
}

void updateCellDrawFlags(int32_t x, int32_t y) {
    if (onMap(x, y)) setCellDrawFlags(cell(x, y));
}

void addCellDrawNode(int32_t x, int32_t y, const CellDrawNode& node) {
    if (!onMap(x, y)) return;
    insertNode(cell(x, y), node);
    updateCellDrawFlags(x, y);
}

bool clearCellDrawCache(int32_t x, int32_t y, int32_t layer, bool all) {
    if (!onMap(x, y)) return false;
    MapCell& c = cell(x, y);
    bool removed = false;
    for (uint32_t prev = 0, at = c.drawList; at;) {
        const uint32_t next = g_pool[at].next;
        if (all || nodeLayer(g_pool[at]) == layer) {
            if (prev)
                g_pool[prev].next = next;
            else
                c.drawList = next;
            freeNode(at);
            removed = true;
        } else {
            prev = at;
        }
        at = next;
    }
    if (all || layer == kBlendLayer) keepPlainTile(c);
    if (!g_boundsOnlyMode) updateCellDrawFlags(x, y);
    return removed;
}

void pickBlendPiece(uint8_t& mask, int32_t& kind, int32_t& turn) {
    for (int k = 1; k < 8; k += 2)
        if (mask & (1u << (k - 1)) || mask & (1u << ((k + 1) & 7))) mask = uint8_t(mask | 1u << k);
    int clear = -1;
    for (int p = 0; p <= 6 && clear < 0; ++p)
        if (!(mask & (1u << p))) clear = p;
    if (clear < 0) {
        kind = 4, turn = 0, mask = 0;
        return;
    }
    int s = -1;
    for (int i = 1; i <= 8 && s < 0; ++i)
        if (mask & (1u << ((clear + i) & 7))) s = (clear + i) & 7;
    if (s < 0) { // an empty mask
        kind = 255, turn = 0;
        return;
    }
    int n = 0;
    while (n < 8 && mask & (1u << ((s + n) & 7)))
        ++n;
    kind = 255;
    if (n == 8) {
        kind = 4;
    } else if (s & 1) {
        if (n == 1)
            kind = 0;
        else if (n == 3)
            kind = 1;
        else if (n == 5)
            kind = 2;
        else if (n == 7)
            kind = 3;
    }
    turn = (4 - ((s >> 1) & 3)) & 3;
    for (int i = 0; i < n; ++i)
        mask = uint8_t(mask & ~(1u << ((s + i) & 7)));
}

namespace {

// Each cell's terrain type (low byte) and territory (high byte) read once into a grid with a ring of
// one cell around the box (kOffMap off the map): every cell then finds its own and its eight
// neighbours' there.
constexpr uint8_t kOffMap = 0xFF;
constexpr uint16_t kOffMapEntry = 0xFFFF;
inline uint8_t typeOf(uint16_t entry) {
    return uint8_t(entry);
}
inline uint8_t territoryOf(uint16_t entry) {
    return uint8_t(entry >> 8);
}
// The entry's bits under `mask` (one entry's repeated three times) match in the cell's nine entries of a
// grid row `width` long. A row's three entries are read as one word of four.
inline bool sameAround(const uint16_t* here, int32_t width, uint64_t mask) {
    const uint64_t same = uint64_t(*here) * 0x000100010001ull;
    uint64_t above, middle, below;
    std::memcpy(&above, here - width - 1, 8);
    std::memcpy(&middle, here - 1, 8);
    std::memcpy(&below, here + width - 1, 8);
    return (((above ^ same) | (middle ^ same) | (below ^ same)) & mask) == 0;
}
struct GroundGrid {
    std::vector<uint16_t> entries;
    int32_t x0 = 0, y0 = 0, width = 0;
    int32_t step[8] = {};
    int32_t cx0 = 0, cx1 = -1;
    // The grid's size and ring, rows still to fill: the entries fillRow writes next are left as they are.
    void prepare(int32_t bx0, int32_t by0, int32_t bx1, int32_t by1) {
        x0 = bx0, y0 = by0, width = bx1 - bx0 + 3;
        const int32_t rows = by1 - by0 + 3;
        // Four entries more: a row's three are read as one word of four.
        entries.resize(size_t(width) * size_t(rows) + 4);
        cx0 = std::max(bx0 - 1, 0), cx1 = std::min(bx1 + 1, g_mapWidth - 1);
        const int32_t firstRow = std::max(by0 - 1, 0) - by0 + 1,
                      lastRow = std::min(by1 + 1, g_mapHeight - 1) - by0 + 1;
        uint16_t* const e = entries.data();
        for (int32_t r = 0; r < rows; ++r) {
            uint16_t* const row = e + size_t(r) * size_t(width);
            if (r < firstRow || r > lastRow) {
                std::fill(row, row + width, kOffMapEntry);
                continue;
            }
            std::fill(row, row + (cx0 - x0 + 1), kOffMapEntry);
            std::fill(row + (cx1 - x0 + 2), row + width, kOffMapEntry);
        }
        std::fill(e + size_t(width) * size_t(rows), e + entries.size(), kOffMapEntry);
        for (int d = 0; d < 8; ++d)
            step[d] = kDirY[d] * width + kDirX[d];
    }
    static uint16_t entryOf(const MapCell& c, const TileFacts& facts) {
        return uint16_t(facts.type[c.tile >> 6] | c.territory << 8);
    }
    uint16_t* rowEntries(int32_t cy) {
        return &entries[size_t(cy - y0 + 1) * size_t(width) + size_t(cx0 - x0 + 1)];
    }
    void fillRow(int32_t cy) {
        const TileFacts& facts = tileFacts();
        const MapCell* row = &cell(0, cy);
        uint16_t* out = rowEntries(cy);
        for (int32_t cx = cx0; cx <= cx1; ++cx)
            *out++ = entryOf(row[cx], facts);
    }
    void fill(int32_t bx0, int32_t by0, int32_t bx1, int32_t by1) {
        prepare(bx0, by0, bx1, by1);
        for (int32_t cy = std::max(by0 - 1, 0); cy <= std::min(by1 + 1, g_mapHeight - 1); ++cy)
            fillRow(cy);
    }
    const uint16_t* at(int32_t x, int32_t y) const {
        return &entries[size_t(y - y0 + 1) * size_t(width) + size_t(x - x0 + 1)];
    }
    // The cell and its eight neighbours all hold its entry: it blends with none and borders none.
    bool uniformAround(const uint16_t* here) const { return sameAround(here, width, 0xFFFFFFFFFFFFull); }
};

// The cell's eight neighbours lie in its territory (off the map counts as another).
bool sameTerritoryAround(const uint16_t* here, int32_t width) {
    return sameAround(here, width, 0xFF00FF00FF00ull);
}

// What the load's first look asks of each cell of a whole-map row, read with the row's ground entries in
// one pass over its cells: whether it carries track, and whether it is busy on its own account (a river,
// a mark, a tile outside its plain ones, nodes listed before). Kept for the three rows a row looks at;
// indexed x + 1, with room for a block's reads on both sides.
struct RowLooks {
    static constexpr size_t kBlock = 8;     // a 16-byte vector of entries
    std::vector<uint16_t> track[3], own[3]; // entry-sized, so a block's tests stay in one kind of vector
    void prepare(int32_t w) {
        for (int i = 0; i < 3; ++i) {
            track[i].assign(size_t(w) + 2 + kBlock, 0);
            own[i].assign(size_t(w) + 2 + kBlock, 0);
        }
    }
    uint16_t* trackOf(int32_t y) { return track[y % 3].data() + 1; }
    uint16_t* ownOf(int32_t y) { return own[y % 3].data() + 1; }
};

// The grid's entries of row y with its looks. The two bits the steps give a busy cell at their end are
// cleared here, as a cell without nodes on a plain tile has them; nothing before those steps reads them.
void fillRowLooking(GroundGrid& grid, RowLooks& looks, int32_t y, const TileFacts& facts) {
    MapCell* const row = &cell(0, y);
    uint16_t* const out = grid.rowEntries(y);
    uint16_t* const track = looks.trackOf(y);
    uint16_t* const own = looks.ownOf(y);
    for (int32_t x = 0, w = g_mapWidth; x < w; ++x) {
        MapCell& c = row[x];
        const uint16_t tile = c.tile;
        out[x] = GroundGrid::entryOf(c, facts);
        track[x] = c.trackPiece != 0;
        own[x] =
            ((tile & kTileRiver) | (c.subtype & kCellRoad) | facts.outsidePlain[tile >> 6] | c.drawList) != 0;
        c.flags &= uint8_t(~kCellHasDrawNodes);
        c.content &= uint8_t(~kCellSpecialTile);
    }
}

// Lists from `out` on, in order, the cells of an inner row (x from 1 to w - 2) that need the full steps:
// those busy on their own, next to track, or whose nine ground entries differ; returns the list's end.
// Eight cells a block, tested without branches (which cells are busy follows the map, not a pattern); a
// block without any, as most are, lists nothing.
int32_t* listBusyCells(const uint16_t* entries, int32_t gridWidth, RowLooks& looks, int32_t y, int32_t w,
                       int32_t* out) {
    using Entries = uint16_t __attribute__((vector_size(2 * RowLooks::kBlock)));
    const uint16_t* const track = looks.trackOf(y);
    const uint16_t* const above = looks.trackOf(y - 1);
    const uint16_t* const below = looks.trackOf(y + 1);
    const uint16_t* const own = looks.ownOf(y);
    auto entriesAt = [](const uint16_t* p) {
        Entries v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    const int32_t up = -gridWidth, down = gridWidth;
    int32_t x = 1;
    for (; x + int32_t(RowLooks::kBlock) <= w - 1; x += int32_t(RowLooks::kBlock)) {
        const uint16_t* const e = entries + x;
        const Entries m = entriesAt(e);
        const auto differ = (entriesAt(e + up - 1) != m) | (entriesAt(e + up) != m) |
                            (entriesAt(e + up + 1) != m) | (entriesAt(e - 1) != m) | (entriesAt(e + 1) != m) |
                            (entriesAt(e + down - 1) != m) | (entriesAt(e + down) != m) |
                            (entriesAt(e + down + 1) != m);
        const Entries near = entriesAt(track + x - 1) | entriesAt(track + x) | entriesAt(track + x + 1) |
                             entriesAt(above + x) | entriesAt(below + x) | entriesAt(own + x);
        const Entries busy = near | (Entries(differ) & 1);
        uint64_t halves[2];
        std::memcpy(halves, &busy, sizeof halves);
        if ((halves[0] | halves[1]) == 0) continue;
        for (int32_t i = 0; i < int32_t(RowLooks::kBlock); ++i) {
            *out = x + i;
            out += busy[i] != 0;
        }
    }
    for (; x < w - 1; ++x) {
        *out = x;
        out += (track[x - 1] | track[x] | track[x + 1] | above[x] | below[x] | own[x]) != 0 ||
               !sameAround(entries + x, gridWidth, 0xFFFFFFFFFFFFull);
    }
    return out;
}

// The blend pieces of a cell toward its neighbours of other types, added to its list.
void addBlendPieces(MapCell& c, const uint16_t* here, const int32_t step[8], const TerrainTables& t) {
    const int32_t type = typeOf(*here);
    uint8_t around[8];
    uint32_t present = 0; // the types among the neighbours: no other type adds a piece
    for (int d = 0; d < 8; ++d) {
        around[d] = typeOf(here[step[d]]);
        if (around[d] != kOffMap) present |= 1u << around[d];
    }
    present &= ~(1u << type | 1u << kWaterType | (type != kWaterType ? 1u << kBaseGroundType : 0u));
    for (; present; present &= present - 1) {
        const int32_t n = std::countr_zero(present);
        const int32_t base = t.types[n].blendBase[type];
        auto add = [&](int32_t kind, int32_t turn) {
            if (base) insertNode(c, makeNode(kBlendLayer, kGroundSet, t.tileImage[base + kind], turn));
        };
        const bool landPair = type != kBaseGroundType && type != kWaterType && !isUnblendedType(n);
        if (landPair) {
            // North, north-west and west (directions 0, 7, 6).
            const int32_t m = (around[0] == n ? 1 : 0) | (around[7] == n ? 2 : 0) | (around[6] == n ? 4 : 0);
            static constexpr int8_t kKind[8] = {-1, 0, 0, 1, 0, -1, 1, 2};
            static constexpr int8_t kTurn[8] = {0, 0, 1, 0, 2, 0, 1, 0};
            if (m == 5) {
                add(0, 0);
                add(0, 2);
            } else if (m && kKind[m] >= 0) {
                add(kKind[m], kTurn[m]);
            }
            continue;
        }
        uint8_t mask = 0;
        for (int d = 0; d < 8; ++d)
            if (around[d] == n) mask = uint8_t(mask | 1u << d);
        for (int guard = 0; mask && guard < 8; ++guard) {
            int32_t kind = 0, turn = 0;
            pickBlendPiece(mask, kind, turn);
            if (kind <= 4) add(kind, turn);
        }
    }
}

// A cell's turning blend pieces, set for the view's rotation.
void reorientCell(const MapCell& c, int32_t rotation, const TerrainTables& t) {
    for (uint32_t i = c.drawList; i; i = g_pool[i].next) {
        CellDrawNode& n = g_pool[i];
        if (nodeLayer(n) != kBlendLayer) continue;
        const int32_t image = nodeImage(n);
        for (int k = 0; k < 4; ++k)
            if (image >= t.remapFirst[k] && image <= t.remapLast[k]) {
                const int32_t turned = remapTurningImage(k, image, n.rotation, rotation);
                n.image = drawNodeImageWord(kBlendLayer, (n.image >> 3) & 7, turned);
                n.rotation = uint8_t((4 - rotation) & 3);
                break;
            }
    }
}

// Which of the 256 territory numbers are live top-level territories, asked once per rebuild.
struct TopLevelTerritories {
    bool is[256] = {};
    TopLevelTerritories() {
        if (!g_territoryTable) return;
        for (uint32_t id = 0; id < 256; ++id)
            is[id] = isLiveRecord(g_territoryTable, id) && getTerritoryRecord(id)->topLevel;
    }
};

// The border pieces of a land cell toward each higher top-level territory among its land neighbours,
// lowest first. True when it got any.
bool addBorderPieces(MapCell& c, const uint16_t* here, const int32_t step[8],
                     const TopLevelTerritories& top) {
    int32_t level = territoryOf(*here);
    // Most cells that meet other ground meet no other territory: their nine territory bytes match.
    if (sameTerritoryAround(here, step[6] - step[7])) return false;
    bool added = false;
    for (;;) {
        int32_t next = 256;
        for (int d = 0; d < 8; ++d) {
            const uint16_t entry = here[step[d]];
            if (typeOf(entry) == kOffMap || typeOf(entry) == kWaterType) continue;
            const int32_t t = territoryOf(entry);
            if (t > level && t < next && top.is[t]) next = t;
        }
        if (next == 256) return added;
        uint8_t mask = 0;
        for (int d = 0; d < 8; ++d) {
            const uint16_t entry = here[step[d]];
            if (typeOf(entry) != kOffMap && typeOf(entry) != kWaterType && territoryOf(entry) == next)
                mask = uint8_t(mask | 1u << d);
        }
        level = next;
        for (int guard = 0; mask && guard < 8; ++guard) {
            int32_t kind = 0, turn = 0;
            pickBlendPiece(mask, kind, turn);
            if (kind > 4) continue;
            insertNode(c, makeNode(kBorderLayer, kTerritorySet, kind, turn));
            added = true;
        }
    }
}

} // namespace

void refreshTerrainRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    int32_t x0 = x, y0 = y, x1 = x + width - 1, y1 = y + height - 1;
    if (!clipRectToMap(x0, y0, x1, y1)) return;
    const TerrainTables& t = terrainTables();
    static GroundGrid grid;
    grid.fill(x0, y0, x1, y1);
    for (int32_t cy = y0; cy <= y1; ++cy)
        for (int32_t cx = x0; cx <= x1; ++cx) {
            clearCellDrawCache(cx, cy, kBlendLayer, false);
            const uint16_t* here = grid.at(cx, cy);
            if (!isUnblendedType(typeOf(*here))) addBlendPieces(cell(cx, cy), here, grid.step, t);
            updateCellDrawFlags(cx, cy);
        }
    reorientCellDrawCache(x0, y0, x1, y1);
    rebuildTerritoryBorders(x0, y0, x1, y1);
    markCells(x0, y0, x1, y1);
}

void reorientCellDrawCache(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    ++g_mapMarkGeneration;
    if (!clipRectToMap(x0, y0, x1, y1)) return;
    const int32_t rotation = mainViewRotation();
    const TerrainTables& t = terrainTables();
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            reorientCell(cell(x, y), rotation, t);
}

void paintTerritoryRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t territory) {
    int32_t x0 = x, y0 = y, x1 = x + width - 1, y1 = y + height - 1;
    if (!clipRectToMap(x0, y0, x1, y1)) return;
    for (int32_t cy = y0; cy <= y1; ++cy)
        for (int32_t cx = x0; cx <= x1; ++cx)
            cell(cx, cy).territory = uint8_t(territory);
    rebuildTerritoryBorders(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
}

void rebuildTerritoryBorders(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (!clipRectToMap(x0, y0, x1, y1)) return;
    static GroundGrid grid;
    grid.fill(x0, y0, x1, y1);
    const TopLevelTerritories top;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            clearCellDrawCache(x, y, kBorderLayer, false);
            const uint16_t* here = grid.at(x, y);
            if (typeOf(*here) == kWaterType) continue;
            MapCell& c = cell(x, y);
            if (addBorderPieces(c, here, grid.step, top)) setCellDrawFlags(c);
        }
}

namespace {
// piece << 4 | turn; -1 = none. By river direction, then neighbour mask.
constexpr int8_t kRiverPieces[4][16] = {
    {0x62, 0x62, -1, 0x20, -1, 0x02, -1, 0x50, -1, 0x11, -1, 0x41, -1, 0x32, -1, 0x41},
    {0x61, -1, 0x61, 0x10, -1, -1, 0x23, 0x40, -1, -1, 0x01, 0x31, -1, -1, 0x53, 0x40},
    {0x60, -1, -1, -1, 0x60, 0x00, 0x13, 0x30, -1, -1, -1, -1, 0x22, 0x52, 0x43, 0x43},
    {0x63, -1, -1, -1, -1, -1, -1, -1, 0x63, 0x21, 0x03, 0x51, 0x12, 0x42, 0x33, 0x42},
};
constexpr uint8_t kRiverImages[3][6] = {
    {0, 9, 12, 15, 16, 17}, {1, 10, 13, 1, 10, 13}, {2, 11, 14, 2, 11, 14}};

int32_t riverImage(int32_t piece, int32_t variant) {
    return piece < 3 ? kRiverImages[piece][variant] : piece;
}

// piece << 4 | turn by mask.
constexpr uint8_t kRoadPieces[16] = {0x42, 0x42, 0x41, 0x10, 0x40, 0x00, 0x13, 0x20,
                                     0x43, 0x11, 0x01, 0x21, 0x12, 0x22, 0x23, 0x30};
constexpr uint8_t kRoadImages[3][9] = {
    {0, 8, 9, 10, 11, 12, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {2, 13, 14, 2, 13, 14, 2, 2, 2}};

int32_t roadImage(int32_t piece, int32_t variant) {
    return piece <= 2 ? kRoadImages[piece][variant] : piece;
}

bool isBendImage(int32_t image) {
    return image == 1 || image == 5 || image == 6 || image == 7;
}

// The first layer-3 node shows a bend.
bool showsBend(int32_t x, int32_t y) {
    for (uint32_t i = cell(x, y).drawList; i; i = g_pool[i].next)
        if (nodeLayer(g_pool[i]) == kCellMarkLayer) return isBendImage(nodeImage(g_pool[i]));
    return false;
}

bool hasCellMark(int32_t x, int32_t y) {
    return cell(x, y).subtype & kCellRoad;
}
bool hasRiver(int32_t x, int32_t y) {
    return cell(x, y).tile & kTileRiver;
}
} // namespace

int32_t riverPieceEntry(int32_t direction, int32_t mask) {
    return kRiverPieces[direction & 3][mask & 15];
}

void roadPieceFor(int32_t mask, int32_t bendMask, int32_t& piece, int32_t& turn) {
    piece = kRoadPieces[mask & 15] >> 4;
    turn = kRoadPieces[mask & 15] & 15;
    if (piece != 1) return;
    int a = 0, b = 0; // the bend's two sides
    switch (mask & 15) {
    case 3:
        a = 0, b = 1;
        break;
    case 6:
        a = 1, b = 2;
        break;
    case 12:
        a = 2, b = 3;
        break;
    default:
        a = 3, b = 0;
        break; // 9
    }
    const bool inA = bendMask & (1 << a), inB = bendMask & (1 << b);
    piece = inA && inB ? 5 : inA ? 6 : inB ? 7 : 1;
}

namespace {

// The river piece of a river cell, or a mouth on water; true when one was added. A base-ground coast
// piece already on the cell turns into the mouth.
bool addRiverPiece(int32_t x, int32_t y) {
    int32_t m = 0;
    for (int s = 0; s < 4; ++s) {
        const int32_t nx = x + kSideX[s], ny = y + kSideY[s];
        if (!onMap(nx, ny) || hasRiver(nx, ny)) m |= 1 << s;
    }
    const int32_t d = (cell(x, y).tile >> 1) & 3;
    const int32_t variant = hashedRandomRange(uint32_t(7 * x + 19 * y), 0, 5);
    int32_t image = -1, turn = 0;
    if (typeAt(x, y) == kWaterType) {
        const int32_t nx = x + kSideX[d], ny = y + kSideY[d];
        // Pointing off the map or into the last row: the mouth toward open water.
        image = 7;
        if (nx >= 0 && nx < g_mapWidth && ny >= 0 && ny <= g_mapHeight - 2)
            image = typeAt(nx, ny) == kWaterType ? 7 : 8;
        const int32_t coastFrom = firstPlainTile(kBaseGroundType) + kCoastMouthFromImage;
        const int32_t coastTo = firstPlainTile(kBaseGroundType) + kCoastMouthToImage;
        for (uint32_t i = cell(x, y).drawList; i; i = g_pool[i].next) {
            CellDrawNode& n = g_pool[i];
            if (nodeLayer(n) == kBlendLayer && nodeImage(n) == coastFrom)
                n.image = drawNodeImageWord(kBlendLayer, (n.image >> 3) & 7, coastTo);
        }
        turn = riverPieceEntry((d + 2) & 3, 0) & 15;
    } else {
        int32_t e = riverPieceEntry(d, m);
        if (e < 0) e = riverPieceEntry((d + 2) & 3, m);
        if (e < 0) return false;
        image = riverImage(e >> 4, variant);
        turn = e & 15;
    }
    insertNode(cell(x, y), makeNode(kRiverLayer, kRiverSet, image, turn));
    return true;
}

// The road piece of a marked cell, joined to its marked sides; a side that shows a bend (or lies off
// the map) bends the piece toward it.
void addCellMarkPiece(int32_t x, int32_t y) {
    int32_t m = 0, j = 0;
    for (int s = 0; s < 4; ++s) {
        const int32_t nx = x + kSideX[s], ny = y + kSideY[s];
        const bool off = !onMap(nx, ny);
        if (off || hasCellMark(nx, ny)) {
            m |= 1 << s;
            if (off || showsBend(nx, ny)) j |= 1 << s;
        }
    }
    int32_t piece = 0, turn = 0;
    roadPieceFor(m, j, piece, turn);
    const int32_t variant = hashedRandomRange(uint32_t(7 * x + 19 * y), 0, 8);
    insertNode(cell(x, y), makeNode(kCellMarkLayer, kRoadSet, roadImage(piece, variant), turn));
}

} // namespace

void rebuildRiverPieces(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    ++g_mapMarkGeneration;
    if (!clipRectToMap(x0, y0, x1, y1)) return;
    TouchedBox box;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            if (clearCellDrawCache(x, y, kRiverLayer, false)) box.add(x, y);
            if (!hasRiver(x, y) || !addRiverPiece(x, y)) continue;
            updateCellDrawFlags(x, y);
            box.add(x, y);
        }
    if (box.set) markMapSections(box.x0, box.y0, box.x1, box.y1);
}

void rebuildCellMarkPieces(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (!clipRectToMap(x0, y0, x1, y1)) return;
    TouchedBox box;
    for (int pass = 0; pass < 2; ++pass)
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) {
                if (pass == 1 && !showsBend(x, y)) continue;
                if (clearCellDrawCache(x, y, kCellMarkLayer, false)) box.add(x, y);
                if (!hasCellMark(x, y)) continue;
                addCellMarkPiece(x, y);
                updateCellDrawFlags(x, y);
                box.add(x, y);
            }
    if (box.set) markMapSections(box.x0, box.y0, box.x1, box.y1);
}

void buildLoadedCellPictures() {
    const int32_t w = g_mapWidth, h = g_mapHeight;
    if (w <= 0 || h <= 0) return;
    const TerrainTables& t = terrainTables();
    const TileFacts& facts = tileFacts();
    // Each row's entries are read as the row above it is built: one pass over the cells.
    static GroundGrid grid;
    static RowLooks looks;
    grid.prepare(0, 0, w - 1, h - 1);
    looks.prepare(w);
    fillRowLooking(grid, looks, 0, facts);
    const TopLevelTerritories top;
    const int32_t rotation = mainViewRotation();
    TouchedBox box;
    std::vector<int32_t> marked; // the marked cells, in map order, for the bends' second look
    std::vector<int32_t> busy(size_t(w) + 1);
    for (int32_t y = 0; y < h; ++y) {
        if (y + 1 < h) fillRowLooking(grid, looks, y + 1, facts);
        MapCell* row = &cell(0, y);
        const MapCell* above = y > 0 ? row - w : nullptr;
        const MapCell* below = y + 1 < h ? row + w : nullptr;
        const uint16_t* entries = grid.at(0, y);
        // Most cells get no piece at all: a tight first look settles them and lists the others, which
        // alone take the full steps below, still in map order. A cell on the map's edge is never
        // uniform with the ring beyond it, so the first look reads no cell off the map.
        int32_t busyCount = 0;
        if (above && below && w > 2) {
            int32_t* out = busy.data();
            *out++ = 0;
            out = listBusyCells(entries, grid.width, looks, y, w, out);
            *out++ = w - 1;
            busyCount = int32_t(out - busy.data());
        } else {
            for (int32_t x = 0; x < w; ++x)
                busy[size_t(x)] = x;
            busyCount = w;
        }
        for (int32_t k = 0; k < busyCount; ++k) {
            const int32_t x = busy[size_t(k)];
            MapCell& c = row[x];
            // Track: the cell's own pieces, and corner fillers from the diagonals of its four sides.
            if (c.trackPiece || (above && above[x].trackPiece) || (below && below[x].trackPiece) ||
                (x > 0 && row[x - 1].trackPiece) || (x + 1 < w && row[x + 1].trackPiece))
                if (addLaidTrackNodes(x, y)) box.add(x, y);
            if ((c.tile & kTileRiver) && addRiverPiece(x, y)) box.add(x, y);
            if (c.subtype & kCellRoad) {
                addCellMarkPiece(x, y);
                marked.push_back(y * w + x);
                box.add(x, y);
            }
            // The tiles are made plain in map order, as the game stream's draws must come.
            if (facts.outsidePlain[c.tile >> 6]) keepPlainTile(c);
            const uint16_t* here = entries + x;
            if (!grid.uniformAround(here)) {
                const uint8_t type = typeOf(*here);
                if (!isUnblendedType(type)) {
                    addBlendPieces(c, here, grid.step, t);
                    reorientCell(c, rotation, t);
                }
                if (type != kWaterType) addBorderPieces(c, here, grid.step, top);
            }
            setCellDrawFlags(c, facts);
        }
    }
    // A bend seen only once its later neighbours have their pieces is drawn again, as the rectangle's
    // rebuild does.
    for (const int32_t i : marked) {
        const int32_t x = i % w, y = i / w;
        if (!showsBend(x, y)) continue;
        clearCellDrawCache(x, y, kCellMarkLayer, false);
        addCellMarkPiece(x, y);
        setCellDrawFlags(g_mapCells[i]);
    }
    if (box.set) markMapSections(box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1);
    markCells(0, 0, w - 1, h - 1);
}

void rebuildCellsInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    rebuildTerritoryBorders(x0, y0, x1, y1);
    rebuildRiverPieces(x0, y0, x1, y1);
    rebuildCellMarkPieces(x0, y0, x1, y1);
}
