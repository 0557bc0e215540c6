// Building pictures as small isometric scenes: each kind is put together from boxes, roofs, cylinders,
// cones and beams laid on its footprint, lit from the viewer's left, and rasterised with a depth
// buffer so overlapping volumes need no drawing order. Materials are four-tone ramps of the kit's
// palette (darkest first); the light picks the tone, patterns add windows, doors and crop rows.
#include "datakit/gen_building_art.h"
#include "datakit/materials.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace kit {

namespace {

constexpr uint8_t kWindow = cube(1, 1, 2), kLitWindow = cube(5, 5, 2), kDoor = cube(1, 0, 0);

// Which wall a face is, as seen: the lit left wall carries a building's door.
enum Facing { kTop, kLeftWall, kRightWall, kHidden };
struct Surface {
    double a, b;       // along the face's two edges, in pixels (a cell is 16 across)
    double lenA, lenB; // the edges' lengths
    Facing facing;
    double scale; // screen pixels per zoom-5 pixel: a pattern finer than a pixel or two is left out
};
// A palette index, or -1 for the lit tone, -2 one darker, -3 one lighter.
using Pattern = std::function<int(const Surface&)>;

struct V3 {
    double x, y, z;
};
V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(V3 a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}

// Footprint space: u, v along the footprint's cells (cell (i, j) spans [i, i + 1] x [j, j + 1]), z
// in pixels above the ground.
struct Face {
    V3 p, u, v;
    bool triangle;
    Ramp ramp;
    Pattern pattern;
    int cell;
};

// Whether a sample at `at` is the one nearest `centre` along its axis: at the far zooms a window or a
// band of glazing shows as one crisp pixel rather than whichever samples happen to fall on it.
bool nearest(double at, double centre, double scale) {
    return std::abs(at - centre) < 0.5 / scale;
}

// Windows in rows of storeys on a wall; a door on the lit wall when asked. Drawn smaller than the
// zoom-5 picture, each window is a dot; where the dots would crowd into a speckle only the door is left.
Pattern windows(double storey, bool door, uint8_t glass = kWindow, double spacing = 6) {
    return [=](const Surface& s) {
        if (s.facing == kTop || s.lenA < 5) return -1;
        const double fromEnd = std::min(s.a, s.lenA - s.a);
        if (door && s.facing == kLeftWall && std::abs(s.a - s.lenA / 2) < 2 &&
            s.b < std::min(7.0, storey - 1))
            return int(kDoor);
        if (fromEnd < 2 || s.b < 2 || s.lenB - s.b < 2) return -1;
        const double tall = std::min(5.0, storey * 0.5), bottom = storey * 0.35;
        if (s.scale < 1) {
            if (spacing * s.scale < 2.5 || storey * s.scale < 2.5) return -1;
            const double col = std::floor((s.a - 2) / spacing), row = std::floor(s.b / storey);
            const bool on = nearest(s.a, 2 + col * spacing + 1.25, s.scale) &&
                            nearest(s.b, row * storey + bottom + tall / 2, s.scale);
            return on ? int(glass) : -1;
        }
        const double inStorey = std::fmod(s.b, storey), col = std::fmod(s.a - 2, spacing);
        if (inStorey >= bottom && inStorey < bottom + tall && col < 2.5) return int(glass);
        return -1;
    };
}
// Long bands of glazing, as a works' hall has; a pixel's line at the far zooms.
Pattern bands(double every, uint8_t glass = kWindow) {
    return [=](const Surface& s) {
        if (s.facing == kTop || s.b <= 3 || s.lenB - s.b <= 2) return -1;
        if (s.scale < 1)
            return every * s.scale >= 3 &&
                           nearest(s.b, std::floor(s.b / every) * every + every * 0.6, s.scale)
                       ? int(glass)
                       : -1;
        const double in = std::fmod(s.b, every);
        return in > every * 0.45 && in < every * 0.75 ? int(glass) : -1;
    };
}
// Courses across a roof or a field: every `every` pixels along b, a darker line; left out where
// they would come closer than three pixels.
Pattern courses(double every, int shade = -2) {
    return [=](const Surface& s) {
        if (s.scale < 1)
            return every * s.scale >= 3 && nearest(s.b, std::floor(s.b / every) * every + 0.5, s.scale)
                       ? shade
                       : -1;
        return std::fmod(s.b, every) < 1 ? shade : -1;
    };
}
Pattern rows(double every, int shade = -2) {
    return [=](const Surface& s) {
        if (every * s.scale < 2) return -1;
        return std::fmod(s.a, every) < every / 2 ? shade : -1;
    };
}

class Scene {
  public:
    // scale: screen pixels per zoom-5 pixel, 1 for zoom 5, a half for zoom 4, a quarter for zoom 3.
    explicit Scene(double scale) : scale_(scale) {}
    int cell = -1; // the footprint cell the next faces belong to (a large station's pieces)

    void quad(V3 p, V3 u, V3 v, Ramp ramp, Pattern pattern = {}) {
        faces_.push_back({p, u, v, false, ramp, std::move(pattern), cell});
    }
    void triangle(V3 p, V3 u, V3 v, Ramp ramp, Pattern pattern = {}) {
        faces_.push_back({p, u, v, true, ramp, std::move(pattern), cell});
    }
    void ground(double u0, double v0, double u1, double v1, Ramp ramp, Pattern pattern = {}, double z = 0) {
        quad({u0, v0, z}, {u1 - u0, 0, 0}, {0, v1 - v0, 0}, ramp, std::move(pattern));
    }
    // Walls and a flat top.
    void box(double u0, double v0, double u1, double v1, double z0, double z1, Ramp walls, Ramp top,
             const Pattern& wallPattern = {}, const Pattern& topPattern = {}) {
        const double h = z1 - z0;
        quad({u0, v0, z0}, {u1 - u0, 0, 0}, {0, 0, h}, walls, wallPattern);
        quad({u0, v1, z0}, {u1 - u0, 0, 0}, {0, 0, h}, walls, wallPattern);
        quad({u0, v0, z0}, {0, v1 - v0, 0}, {0, 0, h}, walls, wallPattern);
        quad({u1, v0, z0}, {0, v1 - v0, 0}, {0, 0, h}, walls, wallPattern);
        quad({u0, v0, z1}, {u1 - u0, 0, 0}, {0, v1 - v0, 0}, top, topPattern);
    }
    // A pitched roof over [u0, u1] x [v0, v1] from height z, its ridge h above, running along u
    // (alongU) or v; the gable ends in the walls' material.
    void gable(double u0, double v0, double u1, double v1, double z, double h, bool alongU, Ramp roof,
               Ramp walls, double overhang = 0.06) {
        if (alongU) {
            const double mid = (v0 + v1) / 2;
            const V3 run{u1 - u0 + 2 * overhang, 0, 0};
            quad({u0 - overhang, v0 - overhang, z - 1}, run, {0, mid - v0 + overhang, h + 1}, roof,
                 courses(3));
            quad({u0 - overhang, v1 + overhang, z - 1}, run, {0, mid - v1 - overhang, h + 1}, roof,
                 courses(3));
            triangle({u0, v0, z}, {0, v1 - v0, 0}, {0, mid - v0, h}, walls);
            triangle({u1, v0, z}, {0, v1 - v0, 0}, {0, mid - v0, h}, walls);
        } else {
            const double mid = (u0 + u1) / 2;
            const V3 run{0, v1 - v0 + 2 * overhang, 0};
            quad({u0 - overhang, v0 - overhang, z - 1}, run, {mid - u0 + overhang, 0, h + 1}, roof,
                 courses(3));
            quad({u1 + overhang, v0 - overhang, z - 1}, run, {mid - u1 - overhang, 0, h + 1}, roof,
                 courses(3));
            triangle({u0, v0, z}, {u1 - u0, 0, 0}, {mid - u0, 0, h}, walls);
            triangle({u0, v1, z}, {u1 - u0, 0, 0}, {mid - u0, 0, h}, walls);
        }
    }
    // A roof rising from every side to a point (square) or a short ridge.
    void hip(double u0, double v0, double u1, double v1, double z, double h, Ramp roof) {
        const V3 c{(u0 + u1) / 2, (v0 + v1) / 2, z + h};
        const V3 corners[4] = {{u0, v0, z}, {u1, v0, z}, {u1, v1, z}, {u0, v1, z}};
        for (int k = 0; k < 4; ++k)
            triangle(corners[k], corners[(k + 1) % 4] - corners[k], c - corners[k], roof);
    }
    // Saw-tooth roof: teeth along u, each a glazed upright face and a slope.
    void sawtooth(double u0, double v0, double u1, double v1, double z, double h, int teeth, Ramp roof) {
        if (scale_ < 0.5) teeth = std::max(2, teeth / 2); // narrower teeth would show as a checkerboard
        const double w = (u1 - u0) / teeth;
        for (int k = 0; k < teeth; ++k) {
            const double a = u0 + k * w;
            quad({a, v0, z}, {0, v1 - v0, 0}, {0, 0, h}, kGlass);
            quad({a, v0, z + h}, {0, v1 - v0, 0}, {w, 0, -h}, roof, courses(3));
            triangle({a, v0, z}, {w, 0, 0}, {0, 0, h}, roof);
            triangle({a, v1, z}, {w, 0, 0}, {0, 0, h}, roof);
        }
    }
    void cylinder(double cu, double cv, double r, double z0, double z1, Ramp side, Ramp top,
                  const Pattern& pattern = {}, int n = 12) {
        r = std::max(r, thinnest() / 2);
        frustum(cu, cv, r, r, z0, z1, side, pattern, n);
        disc(cu, cv, r, z1, top, n);
    }
    void frustum(double cu, double cv, double r0, double r1, double z0, double z1, Ramp side,
                 const Pattern& pattern = {}, int n = 12) {
        for (int k = 0; k < n; ++k) {
            const double t0 = 2 * M_PI * k / n, t1 = 2 * M_PI * (k + 1) / n;
            const V3 a{cu + r0 * std::cos(t0), cv + r0 * std::sin(t0), z0};
            const V3 b{cu + r0 * std::cos(t1), cv + r0 * std::sin(t1), z0};
            const V3 c{cu + r1 * std::cos(t0), cv + r1 * std::sin(t0), z1};
            const V3 d{cu + r1 * std::cos(t1), cv + r1 * std::sin(t1), z1};
            triangle(a, b - a, c - a, side, pattern);
            triangle(d, c - d, b - d, side, pattern);
        }
    }
    void disc(double cu, double cv, double r, double z, Ramp ramp, int n = 12) {
        for (int k = 0; k < n; ++k) {
            const double t0 = 2 * M_PI * k / n, t1 = 2 * M_PI * (k + 1) / n;
            const V3 c{cu, cv, z};
            triangle(c, {r * std::cos(t0), r * std::sin(t0), 0}, {r * std::cos(t1), r * std::sin(t1), 0},
                     ramp);
        }
    }
    void cone(double cu, double cv, double r, double z0, double h, Ramp ramp, int n = 10) {
        frustum(cu, cv, r, 0.001, z0, z0 + h, ramp, {}, n);
    }
    // A beam of square section w (cells) between two points.
    void beam(V3 a, V3 b, double w, Ramp ramp) {
        w = std::max(w, thinnest());
        const V3 d = b - a;
        quad(a - V3{w / 2, 0, 0}, d, {w, 0, 0}, ramp);
        quad(a - V3{0, w / 2, 0}, d, {0, w, 0}, ramp);
        if (std::abs(d.z) < 1e-9) quad(a - V3{0, 0, w * 8}, d, {0, 0, w * 16}, ramp);
    }
    // A tree: trunk and round crown.
    void tree(double cu, double cv, double size, Ramp crown = kLeaf) {
        beam({cu, cv, 0}, {cu, cv, size * 0.5}, 0.05, kTimber);
        frustum(cu, cv, size / 160, size / 110, size * 0.35, size * 0.75, crown, {}, 8);
        frustum(cu, cv, size / 110, 0.001, size * 0.75, size * 1.15, crown, {}, 8);
        disc(cu, cv, size / 160, size * 0.35, crown, 8);
    }

    // The faces seen in the rotation, origin at the draw cell's centre; only = -1 draws every cell.
    BuildingPicture render(int rotation, double originU, double originV, int only) const;

  private:
    // Drawn smaller, a mast or a chimney keeps at least a pixel's width rather than falling between
    // the pixels; at zoom 5 every width is as asked.
    double thinnest() const { return scale_ < 1 ? 1.2 / (16 * scale_) : 0; }

    double scale_;
    std::vector<Face> faces_;
};

// Footprint point -> turned world (x, y in cells, z in pixels), turned as the map's camera turns
// the map: each quarter takes (x, y) to (y, -x).
V3 toWorld(V3 p, int rotation) {
    double x = 0.5 - p.x, y = 0.5 - p.y;
    for (int q = 0; q < rotation; ++q) {
        const double t = x;
        x = y;
        y = -t;
    }
    return {x, y, p.z};
}

BuildingPicture Scene::render(int rotation, double originU, double originV, int only) const {
    const V3 origin = toWorld({originU, originV, 0}, rotation);
    struct Projected {
        double sx, sy, depth;
    };
    auto project = [&](V3 p) {
        const V3 w = toWorld(p, rotation) - origin;
        return Projected{16 * scale_ * (w.x - w.y), (8 * (w.x + w.y) - w.z) * scale_, w.x + w.y + w.z / 16};
    };
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    std::vector<const Face*> drawn;
    for (const Face& f : faces_) {
        if (only >= 0 && f.cell != only) continue;
        drawn.push_back(&f);
        for (V3 p : {f.p, f.p + f.u, f.p + f.v, f.p + f.u + f.v}) {
            const Projected q = project(p);
            minX = std::min(minX, q.sx), maxX = std::max(maxX, q.sx);
            minY = std::min(minY, q.sy), maxY = std::max(maxY, q.sy);
        }
    }
    if (drawn.empty()) minX = minY = maxX = maxY = 0;
    const int left = int(std::floor(minX)) - 2, top = int(std::floor(minY)) - 2;
    Canvas c(uint32_t(int(std::ceil(maxX)) - left + 3), uint32_t(int(std::ceil(maxY)) - top + 3));
    std::vector<double> depth(c.pixels.size(), -std::numeric_limits<double>::infinity());
    std::vector<int> owner(c.pixels.size(), -1);
    // Light from the viewer's left and above.
    const V3 light{-0.55, 0.55, 0.63};
    for (size_t n = 0; n < drawn.size(); ++n) {
        const Face& f = *drawn[n];
        const Projected p0 = project(f.p), pu = project(f.p + f.u), pv = project(f.p + f.v);
        const double ux = pu.sx - p0.sx, uy = pu.sy - p0.sy, vx = pv.sx - p0.sx, vy = pv.sy - p0.sy;
        const double det = ux * vy - uy * vx;
        if (std::abs(det) < 1e-6) continue;
        // The face's normal in the turned world, lengths in cells, turned toward the viewer.
        const V3 wu = toWorld(f.p + f.u, rotation) - toWorld(f.p, rotation);
        const V3 wv = toWorld(f.p + f.v, rotation) - toWorld(f.p, rotation);
        V3 nrm{wu.y * wv.z / 16 - wu.z / 16 * wv.y, wu.z / 16 * wv.x - wu.x * wv.z / 16,
               wu.x * wv.y - wu.y * wv.x};
        const double len = std::sqrt(nrm.x * nrm.x + nrm.y * nrm.y + nrm.z * nrm.z);
        if (len < 1e-12) continue;
        nrm = nrm * (1 / len);
        if (nrm.x + nrm.y + nrm.z < 0) nrm = nrm * -1;
        const double lit = 0.3 + 0.7 * std::max(0.0, nrm.x * light.x + nrm.y * light.y + nrm.z * light.z);
        const int tone = std::clamp(int(lit * 4), 0, 3);
        const Facing facing = nrm.z > 0.7   ? kTop
                              : nrm.y > 0.5 ? kLeftWall
                              : nrm.x > 0.5 ? kRightWall
                                            : kHidden;
        const double lenA = std::sqrt(f.u.x * f.u.x * 256 + f.u.y * f.u.y * 256 + f.u.z * f.u.z);
        const double lenB = std::sqrt(f.v.x * f.v.x * 256 + f.v.y * f.v.y * 256 + f.v.z * f.v.z);
        const int x0 = int(std::floor(std::min({p0.sx, pu.sx, pv.sx, pu.sx + vx}))) - left - 1;
        const int x1 = int(std::ceil(std::max({p0.sx, pu.sx, pv.sx, pu.sx + vx}))) - left + 1;
        const int y0 = int(std::floor(std::min({p0.sy, pu.sy, pv.sy, pu.sy + vy}))) - top - 1;
        const int y1 = int(std::ceil(std::max({p0.sy, pu.sy, pv.sy, pu.sy + vy}))) - top + 1;
        for (int py = std::max(0, y0); py <= std::min(int(c.height) - 1, y1); ++py)
            for (int px = std::max(0, x0); px <= std::min(int(c.width) - 1, x1); ++px) {
                const double dx = px + left + 0.5 - p0.sx, dy = py + top + 0.5 - p0.sy;
                const double s = (dx * vy - dy * vx) / det, t = (ux * dy - uy * dx) / det;
                constexpr double e = 1e-3;
                if (s < -e || t < -e || s > 1 + e || t > 1 + e || (f.triangle && s + t > 1 + e)) continue;
                const double d = p0.depth + s * (pu.depth - p0.depth) + t * (pv.depth - p0.depth);
                const size_t at = size_t(py) * c.width + size_t(px);
                if (d < depth[at] - 1e-7) continue;
                int colour = -1;
                if (f.pattern) colour = f.pattern({s * lenA, t * lenB, lenA, lenB, facing, scale_});
                if (colour == -2) colour = f.ramp.tone[std::max(0, tone - 1)];
                if (colour == -3) colour = f.ramp.tone[std::min(3, tone + 1)];
                if (colour < 0) colour = f.ramp.tone[tone];
                depth[at] = d, owner[at] = int(n);
                c.pixels[at] = uint8_t(colour);
            }
    }
    // A dark rim where a volume meets the sky, so it reads against any ground.
    Canvas rimmed = c;
    for (int py = 0; py < int(c.height); ++py)
        for (int px = 0; px < int(c.width); ++px) {
            const size_t at = size_t(py) * c.width + size_t(px);
            if (owner[at] < 0) continue;
            // Drawn smaller, a rim down the sides would take a wall's worth of pixels: only the
            // outline against the sky above is kept.
            const bool sides =
                scale_ >= 1 && (px == 0 || owner[at - 1] < 0 || px + 1 == int(c.width) || owner[at + 1] < 0);
            const bool edge = py == 0 || owner[at - c.width] < 0 || sides;
            const Face& f = *drawn[size_t(owner[at])];
            const bool standing = std::abs(f.u.z) + std::abs(f.v.z) > 0;
            if (edge && standing) rimmed.pixels[at] = f.ramp.tone[0];
        }
    return {std::move(rimmed), -left, -top};
}

// ---- The footprint ----

struct Lot {
    const BuildingType& type;
    int i0 = 10, j0 = 10, i1 = -1, j1 = -1; // the body cells' box, inclusive
    double u0() const { return i0; }
    double v0() const { return j0; }
    double u1() const { return i1 + 1; }
    double v1() const { return j1 + 1; }
    double du() const { return u1() - u0(); }
    double dv() const { return v1() - v0(); }
    bool longU() const { return du() >= dv(); }
};

bool isBody(uint16_t m) {
    return (m & (kFootLand | kFootWater)) &&
           !(m & (kFootPlatform | kFootField | kFootFieldEdge | kFootWaterEdge));
}

// A deterministic small number from the row's code, so variants of one kind differ.
int variantOf(const BuildingType& t) {
    int h = 0;
    for (int k = 0; k < 5 && t.code[k]; ++k)
        h = h * 31 + t.code[k];
    return std::abs(h);
}

// ---- The kinds ----

void house(Scene& s, const Lot& lot) {
    const int v = lot.type.code[4] - 'a'; // a .. h
    static constexpr Ramp kWalls[4] = {kPlaster, kBrick, kWhiteWall, kYellowWall};
    static constexpr Ramp kRoofs[3] = {kTiles, kSlate, kTimber};
    const Ramp walls = kWalls[std::abs(v) % 4], roof = kRoofs[std::abs(v) % 3];
    const double m = 0.18 + 0.02 * (v % 3);
    const double u0 = lot.u0() + m, v0 = lot.v0() + m, u1 = lot.u1() - m, v1 = lot.v1() - m;
    const double wallH = v >= 5 ? 15 : 9;
    const bool alongU = v % 2 == 0;
    s.box(u0, v0, u1, v1, 0, wallH, walls, walls, windows(wallH > 10 ? 7.5 : 9, true));
    s.gable(u0, v0, u1, v1, wallH, 7, alongU, roof, walls);
    // The chimney stack.
    const double cu = alongU ? u0 + 0.15 : (u0 + u1) / 2 - 0.04,
                 cv = alongU ? (v0 + v1) / 2 - 0.04 : v0 + 0.15;
    s.box(cu, cv, cu + 0.1, cv + 0.1, wallH, wallH + 10, kBrick, kDarkBrick);
    // A garden hedge on the bigger houses.
    if (v >= 3) s.box(lot.u0() + 0.05, lot.v1() - 0.1, lot.u1() - 0.05, lot.v1() - 0.05, 0, 3, kLeaf, kLeaf);
}

// Town houses: terraces, taller as the digit grows.
void townHouse(Scene& s, const Lot& lot) {
    const int size = lot.type.code[2] - '0';
    const double h = 10 + 7 * size;
    const Ramp walls = lot.type.code[4] == 'b' ? kBrick : lot.type.code[4] == 'c' ? kPlaster : kDarkBrick;
    const double m = 0.12;
    const int units = std::max(2, int(std::round(std::max(lot.du(), lot.dv()) / 0.7)));
    for (int k = 0; k < units; ++k) {
        const double a = k / double(units), b = (k + 1) / double(units);
        double u0 = lot.u0() + m, v0 = lot.v0() + m, u1 = lot.u1() - m, v1 = lot.v1() - m;
        if (lot.longU())
            u0 = lot.u0() + m + (lot.du() - 2 * m) * a, u1 = lot.u0() + m + (lot.du() - 2 * m) * b;
        else
            v0 = lot.v0() + m + (lot.dv() - 2 * m) * a, v1 = lot.v0() + m + (lot.dv() - 2 * m) * b;
        const double hh = h + ((k * 7 + size) % 3) * 2;
        s.box(u0, v0, u1, v1, 0, hh, walls, walls, windows(7, true));
        s.gable(u0, v0, u1, v1, hh, 6, !lot.longU(), kSlate, walls, 0.02);
    }
}

// Office blocks: flat roofs, window grids, a tower for the largest.
void office(Scene& s, const Lot& lot) {
    const int size = lot.type.code[3] - '0';
    const double m = 0.15;
    const Ramp walls = size >= 3 ? kConcrete : kStone;
    const double h = 16 + 12 * size;
    s.box(lot.u0() + m, lot.v0() + m, lot.u1() - m, lot.v1() - m, 0, h, walls, kConcrete,
          windows(6, true, kGlass.tone[2], 4));
    s.box(lot.u0() + m + 0.05, lot.v0() + m + 0.05, lot.u1() - m - 0.05, lot.v1() - m - 0.05, h, h + 2,
          kConcrete, kSteel);
    if (size >= 4) {
        const double cu = (lot.u0() + lot.u1()) / 2, cv = (lot.v0() + lot.v1()) / 2;
        s.box(cu - 0.45, cv - 0.45, cu + 0.45, cv + 0.45, h, h + 24, kGlass, kSteel,
              bands(4, kGlass.tone[0]));
    }
}

// Shops: a street front with big windows and a coloured awning.
void shop(Scene& s, const Lot& lot) {
    const int size = lot.type.code[3] - '0';
    const double m = 0.14, h = 11 + 4 * size;
    static constexpr Ramp kAwnings[3] = {kRedBarn, kCopper, kYellowWall};
    const Ramp awning = kAwnings[variantOf(lot.type) % 3];
    const double u0 = lot.u0() + m, v0 = lot.v0() + m, u1 = lot.u1() - m, v1 = lot.v1() - m;
    s.box(u0, v0, u1, v1, 0, h, kPlaster, kConcrete, [=](const Surface& f) {
        if (f.facing == kTop) return -1;
        if (f.b < 7 && f.b > 1 && std::fmod(f.a, 8) > 1.5 && f.a > 2 && f.lenA - f.a > 2)
            return int(kGlass.tone[2]);
        if (f.b > 10 && std::fmod(f.b, 6) > 2 && std::fmod(f.b, 6) < 5 && std::fmod(f.a, 5) < 2 && f.a > 2 &&
            f.lenA - f.a > 2)
            return int(kWindow);
        return -1;
    });
    s.box(u0 + 0.04, v0 + 0.04, u1 - 0.04, v1 - 0.04, h, h + 2, kPlaster, kConcrete);
    // Awnings over every front: which two are seen depends on the rotation.
    s.quad({u0, v1, 8}, {u1 - u0, 0, 0}, {0, 0.16, -3}, awning, rows(4, -3));
    s.quad({u1, v0, 8}, {0, v1 - v0, 0}, {0.16, 0, -3}, awning, rows(4, -3));
    s.quad({u0, v0, 8}, {u1 - u0, 0, 0}, {0, -0.16, -3}, awning, rows(4, -3));
    s.quad({u0, v0, 8}, {0, v1 - v0, 0}, {-0.16, 0, -3}, awning, rows(4, -3));
}

// A works' hall: brick walls with glazing bands under a saw-tooth or pitched roof.
void hall(Scene& s, double u0, double v0, double u1, double v1, double h, Ramp walls, Ramp roof, bool saw) {
    s.box(u0, v0, u1, v1, 0, h, walls, roof, bands(8));
    if (saw)
        s.sawtooth(u0, v0, u1, v1, h, 5, std::max(2, int((u1 - u0) / 0.5)), roof);
    else
        s.gable(u0, v0, u1, v1, h, 6, (u1 - u0) >= (v1 - v0), roof, walls, 0.04);
}
void chimney(Scene& s, double cu, double cv, double r, double z0, double h, Ramp ramp = kBrick) {
    s.cylinder(cu, cv, r, z0, z0 + h, ramp, kCoal, {}, 8);
    s.cylinder(cu, cv, r * 1.25, z0 + h - 2, z0 + h, kDarkBrick, kCoal, {}, 8);
}
void tank(Scene& s, double cu, double cv, double r, double h, Ramp ramp = kWhiteWall) {
    s.cylinder(cu, cv, r, 0, h, ramp, ramp, courses(6));
    s.cone(cu, cv, r, h, r * 6, ramp);
}
// The works' ground, cell by cell, so a lot that is no rectangle keeps its shape.
void yard(Scene& s, const Lot& lot, Ramp ramp = kYard) {
    for (int j = lot.j0; j <= lot.j1; ++j)
        for (int i = lot.i0; i <= lot.i1; ++i)
            if (isBody(lot.type.mask(i, j))) s.ground(i, j, i + 1, j + 1, ramp);
}

// Factories: a hall by kind, an office block at its end, and what the kind keeps beside it.
enum Extra { kNoExtra, kCars, kPens, kLogPile, kTyres, kMound };
struct Works {
    int kind;
    Ramp walls, roof;
    int roofShape; // 0 pitched, 1 saw-tooth, 2 flat
    double height;
    int chimneys, tanks;
    Ramp tankRamp;
    Extra extra;
};
constexpr Works kWorks[] = {
    {2, kConcrete, kSteel, 1, 14, 1, 0, kSteel, kCars},
    {3, kWhiteWall, kTiles, 0, 11, 1, 0, kSteel, kNoExtra},
    {5, kBrick, kSteel, 0, 12, 1, 2, kSteel, kNoExtra},
    {13, kWhiteWall, kCopper, 0, 12, 0, 2, kWhiteWall, kNoExtra},
    {15, kYellowWall, kSteel, 2, 14, 1, 2, kConcrete, kNoExtra},
    {23, kBrick, kTiles, 0, 12, 1, 0, kSteel, kPens},
    {27, kConcrete, kSlate, 0, 16, 2, 0, kSteel, kLogPile},
    {34, kBrick, kSlate, 2, 30, 1, 0, kSteel, kNoExtra},
    {35, kDarkBrick, kTar, 1, 13, 1, 0, kSteel, kTyres},
    {36, kBlueWall, kSteel, 1, 12, 0, 0, kSteel, kNoExtra},
    {42, kStone, kSlate, 0, 13, 1, 2, kCopper, kNoExtra},
    {45, kOlive, kOlive, 2, 8, 0, 0, kSteel, kMound},
    {46, kOlive, kSteel, 1, 16, 2, 0, kSteel, kNoExtra},
};

void factory(Scene& s, const Lot& lot) {
    yard(s, lot);
    Works w = kWorks[0];
    for (const Works& k : kWorks)
        if (k.kind == lot.type.kind) w = k;
    const double m = 0.12;
    const double u0 = lot.u0() + m, v0 = lot.v0() + m, u1 = lot.u1() - m, v1 = lot.v1() - m;
    // The hall takes the near part of the lot; the far part keeps chimneys, tanks and stock.
    const bool alongU = lot.longU();
    const double cut = alongU ? (u1 - u0) * 0.32 : (v1 - v0) * 0.32;
    const double hu1 = alongU ? u1 - cut : u1, hv1 = alongU ? v1 : v1 - cut;
    if (w.roofShape == 2) {
        const Pattern walls = w.height > 20 ? windows(7, true, kWindow, 5) : bands(8);
        s.box(u0, v0, hu1, hv1, 0, w.height, w.walls, w.roof, walls);
        s.box(u0 + 0.05, v0 + 0.05, hu1 - 0.05, hv1 - 0.05, w.height, w.height + 2, w.walls, w.roof);
    } else {
        hall(s, u0, v0, hu1, hv1, w.height, w.walls, w.roof, w.roofShape == 1);
    }
    // The office block at the hall's end.
    s.box(u0 - 0.04, v0 - 0.04, u0 + 0.55, v0 + 0.5, 0, std::max(16.0, w.height * 0.8), kStone, kSlate,
          windows(7, true));
    const double cu = alongU ? u1 - cut / 2 : (u0 + u1) / 2, cv = alongU ? (v0 + v1) / 2 : v1 - cut / 2;
    const double su = alongU ? 0 : 0.36, sv = alongU ? 0.36 : 0; // across the far part
    for (int k = 0; k < w.tanks; ++k)
        tank(s, cu + (k - 0.5) * su * 1.2, cv + (k - 0.5) * sv * 1.2, 0.2, 18 + 4 * k, w.tankRamp);
    for (int k = 0; k < w.chimneys; ++k)
        chimney(s, cu - su * (k + 0.5) * 0.8 + (w.tanks ? su : 0),
                cv - sv * (k + 0.5) * 0.8 + (w.tanks ? sv : 0), 0.11 - 0.02 * k, 0, 46 - 10 * k);
    const double eu = cu + su * 0.6, ev = cv + sv * 0.6;
    switch (w.extra) {
    case kCars: // finished cars in rows
        for (int k = 0; k < 4; ++k)
            s.box(eu - 0.3 + (k % 2) * 0.3, ev - 0.3 + (k / 2) * 0.3, eu - 0.12 + (k % 2) * 0.3,
                  ev - 0.2 + (k / 2) * 0.3, 0, 3, k % 2 ? kRedBarn : kBlueWall, k % 2 ? kRedBarn : kBlueWall);
        break;
    case kPens: // cattle pens
        s.quad({eu - 0.35, ev - 0.35, 0}, {0.7, 0, 0}, {0, 0, 4}, kTimber, courses(2, -3));
        s.quad({eu - 0.35, ev - 0.35, 0}, {0, 0.7, 0}, {0, 0, 4}, kTimber, courses(2, -3));
        for (int k = 0; k < 3; ++k)
            s.box(eu - 0.2 + k * 0.15, ev - 0.1 + (k % 2) * 0.15, eu - 0.08 + k * 0.15,
                  ev - 0.04 + (k % 2) * 0.15, 0, 3, kTimber, kTimber);
        break;
    case kLogPile:
        for (int k = 0; k < 3; ++k)
            s.beam({eu - 0.35, ev - 0.2 + k * 0.14, 2}, {eu + 0.3, ev - 0.2 + k * 0.14, 2}, 0.14, kLogs);
        break;
    case kTyres: // stacks of tyres
        for (int k = 0; k < 3; ++k)
            s.cylinder(eu - 0.25 + k * 0.22, ev + 0.1, 0.09, 0, 6 + 2 * k, kTar, kCoal, courses(2, -3), 8);
        break;
    case kMound: // an earth-covered magazine
        s.cone(eu, ev, 0.35, 0, 8, kGrass, 10);
        break;
    case kNoExtra:
        break;
    }
}

// A pit-head: winding house, a steel headframe with its wheel, and a heap of what comes up.
void mine(Scene& s, const Lot& lot, Ramp spoil) {
    yard(s, lot, kGravel);
    const double m = 0.1;
    const bool alongU = lot.longU();
    // Spoil heap at the far end, winding house in front, headframe between.
    const double hu = alongU ? lot.u1() - 0.85 : (lot.u0() + lot.u1()) / 2;
    const double hv = alongU ? (lot.v0() + lot.v1()) / 2 : lot.v1() - 0.85;
    s.cone(hu, hv, 0.8, 0, 26, spoil, 12);
    const double wu0 = lot.u0() + m, wv0 = lot.v0() + m;
    s.box(wu0, wv0, wu0 + 0.8, wv0 + 0.7, 0, 12, kBrick, kSlate, windows(12, true));
    s.gable(wu0, wv0, wu0 + 0.8, wv0 + 0.7, 12, 5, true, kSlate, kBrick);
    const double fu = alongU ? lot.u0() + 1.35 : lot.u0() + 1.2,
                 fv = alongU ? lot.v0() + 1.2 : lot.v0() + 1.35;
    const double top = 46;
    for (double du : {-0.22, 0.22})
        for (double dv : {-0.22, 0.22})
            s.beam({fu + du, fv + dv, 0}, {fu + du * 0.4, fv + dv * 0.4, top}, 0.06, kRust);
    for (double z : {14.0, 28.0}) {
        s.beam({fu - 0.18, fv - 0.18, z}, {fu + 0.18, fv - 0.18, z}, 0.04, kRust);
        s.beam({fu - 0.18, fv + 0.18, z}, {fu + 0.18, fv + 0.18, z}, 0.04, kRust);
    }
    // A back strut toward the winding house, and the wheel on top.
    s.beam({fu - 0.55, fv - 0.55, 0}, {fu, fv, top - 6}, 0.06, kRust);
    s.box(fu - 0.12, fv - 0.12, fu + 0.12, fv + 0.12, top, top + 3, kSteel, kSteel);
    s.frustum(fu, fv, 0.2, 0.2, top + 3, top + 5, kTar, {}, 10);
}

// Open workings: a stepped pit and heaps.
void pit(Scene& s, const Lot& lot, Ramp ground, Ramp heap) {
    yard(s, lot, ground);
    const double cu = (lot.u0() + lot.u1()) / 2, cv = (lot.v0() + lot.v1()) / 2;
    s.ground(cu - 0.7, cv - 0.5, cu + 0.5, cv + 0.5, ground, courses(3, -2), 0.5);
    s.ground(cu - 0.45, cv - 0.3, cu + 0.3, cv + 0.3, kSoil, {}, 1);
    s.cone(lot.u1() - 0.45, lot.v0() + 0.45, 0.4, 0, 14, heap);
    s.cone(lot.u0() + 0.45, lot.v1() - 0.45, 0.35, 0, 11, heap);
    s.box(lot.u0() + 0.1, lot.v0() + 0.1, lot.u0() + 0.6, lot.v0() + 0.5, 0, 9, kTimber, kTar,
          windows(9, true));
    // A conveyor up to the loading bin.
    s.beam({cu, cv, 2}, {lot.u1() - 0.3, lot.v1() - 0.3, 18}, 0.08, kSteel);
    s.box(lot.u1() - 0.5, lot.v1() - 0.5, lot.u1() - 0.1, lot.v1() - 0.1, 10, 20, kRust, kRust);
    s.beam({lot.u1() - 0.45, lot.v1() - 0.45, 0}, {lot.u1() - 0.45, lot.v1() - 0.45, 10}, 0.05, kSteel);
    s.beam({lot.u1() - 0.15, lot.v1() - 0.15, 0}, {lot.u1() - 0.15, lot.v1() - 0.15, 10}, 0.05, kSteel);
}

void sawmill(Scene& s, const Lot& lot) {
    yard(s, lot, kSoil);
    const double m = 0.12;
    const bool alongU = lot.longU();
    const double u0 = lot.u0() + m, v0 = lot.v0() + m;
    const double u1 = alongU ? lot.u0() + lot.du() * 0.55 : lot.u1() - m,
                 v1 = alongU ? lot.v1() - m : lot.v0() + lot.dv() * 0.55;
    // An open-sided shed on posts over the saws.
    s.box(u0, v0, u1, v1, 0, 4, kTimber, kTimber);
    for (double a : {0.0, 1.0})
        for (double b : {0.0, 1.0})
            s.beam({u0 + a * (u1 - u0), v0 + b * (v1 - v0), 0}, {u0 + a * (u1 - u0), v0 + b * (v1 - v0), 13},
                   0.06, kTimber);
    s.gable(u0, v0, u1, v1, 13, 7, alongU, kTar, kTimber);
    chimney(s, u0 + 0.2, v0 + 0.2, 0.08, 0, 32, kSteel);
    // Log piles: stacks of cylinders lying along the lot.
    const double pu0 = alongU ? u1 + 0.15 : lot.u0() + 0.15, pv0 = alongU ? lot.v0() + 0.15 : v1 + 0.15;
    for (int pile = 0; pile < 2; ++pile)
        for (int layer = 0; layer < 3; ++layer)
            for (int k = 0; k < 3 - layer; ++k) {
                const double off = pile * 0.9 + k * 0.2 + layer * 0.1;
                const double z = 2.5 + layer * 4;
                if (alongU)
                    s.beam({pu0, pv0 + off, z}, {pu0 + 0.9, pv0 + off, z}, 0.16, kLogs);
                else
                    s.beam({pu0 + off, pv0, z}, {pu0 + off, pv0 + 0.9, z}, 0.16, kLogs);
            }
}

void loggingCamp(Scene& s, const Lot& lot) {
    yard(s, lot, kSoil);
    s.box(lot.u0() + 0.15, lot.v0() + 0.15, lot.u0() + 0.9, lot.v0() + 0.75, 0, 9, kLogs, kTimber,
          rows(3, -2));
    s.gable(lot.u0() + 0.15, lot.v0() + 0.15, lot.u0() + 0.9, lot.v0() + 0.75, 9, 6, true, kTar, kLogs);
    for (int k = 0; k < 4; ++k)
        s.beam({lot.u0() + 1.1, lot.v0() + 0.3 + k * 0.14, 2.0 + (k % 2) * 3},
               {lot.u1() - 0.1, lot.v0() + 0.3 + k * 0.14, 2.0 + (k % 2) * 3}, 0.14, kLogs);
    for (int k = 0; k < 3; ++k)
        s.tree(lot.u0() + 0.4 + k * 0.6, lot.v1() - 0.35, 34 + 6 * (k % 2));
}

void powerStation(Scene& s, const Lot& lot) {
    yard(s, lot);
    const double m = 0.1;
    const bool alongU = lot.longU();
    const double u1 = alongU ? lot.u1() - 0.9 : lot.u1() - m, v1 = alongU ? lot.v1() - m : lot.v1() - 0.9;
    s.box(lot.u0() + m, lot.v0() + m, u1, v1, 0, 26, kBrick, kSlate, bands(9));
    s.gable(lot.u0() + m, lot.v0() + m, u1, v1, 26, 5, alongU, kSlate, kBrick);
    for (int k = 0; k < 2; ++k) {
        const double cu = alongU ? lot.u1() - 0.45 : lot.u0() + 0.6 + k * 0.9;
        const double cv = alongU ? lot.v0() + 0.6 + k * 0.9 : lot.v1() - 0.45;
        chimney(s, cu, cv, 0.16, 0, 64);
    }
}

void nuclearPlant(Scene& s, const Lot& lot) {
    // Laid out for its L-shaped lot: the towers where it is deep, reactor and hall where it is wide.
    yard(s, lot);
    const double u0 = lot.u0(), v0 = lot.v0();
    const struct { double u, v, r; } towers[2] = {{u0 + 1.2, v0 + 3.6, 0.8}, {u0 + 2.3, v0 + 2.5, 0.55}};
    for (const auto& t : towers) {
        s.frustum(t.u, t.v, t.r, t.r * 0.65, 0, 34 * t.r / 0.8, kConcrete, courses(8), 16);
        s.frustum(t.u, t.v, t.r * 0.65, t.r * 0.72, 34 * t.r / 0.8, 48 * t.r / 0.8, kConcrete, {}, 16);
        s.disc(t.u, t.v, t.r * 0.72, 48 * t.r / 0.8, kTar, 16);
    }
    const double du = u0 + 3.2, dv = v0 + 0.9;
    s.cylinder(du, dv, 0.6, 0, 18, kWhiteWall, kWhiteWall, {}, 14);
    s.frustum(du, dv, 0.6, 0.35, 18, 26, kWhiteWall, {}, 14);
    s.disc(du, dv, 0.35, 26, kWhiteWall, 14);
    s.box(u0 + 0.2, v0 + 0.2, u0 + 2.2, v0 + 1.6, 0, 16, kConcrete, kSteel, bands(8));
}

// Refineries and chemical works: tanks, columns and pipe racks.
void refinery(Scene& s, const Lot& lot, Ramp tanks) {
    yard(s, lot, kGravel);
    const double u0 = lot.u0(), v0 = lot.v0();
    tank(s, u0 + 0.5, v0 + 0.5, 0.38, 12, tanks);
    tank(s, u0 + 0.5, v0 + 1.45, 0.38, 12, tanks);
    for (int k = 0; k < 3; ++k)
        s.cylinder(u0 + 1.4 + k * 0.4, v0 + 0.7, 0.1, 0, 34 + k * 6, kSteel, kSteel, courses(5, -3), 8);
    s.beam({u0 + 1.1, v0 + 1.2, 8}, {lot.u1() - 0.2, v0 + 1.2, 8}, 0.08, kRust);
    s.box(lot.u1() - 0.9, lot.v1() - 0.7, lot.u1() - 0.15, lot.v1() - 0.15, 0, 10, kConcrete, kSteel,
          windows(10, true));
    chimney(s, lot.u1() - 0.3, v0 + 0.3, 0.07, 0, 40, kSteel);
}

void oilWell(Scene& s, const Lot& lot) {
    yard(s, lot, kSoil);
    const double cu = (lot.u0() + lot.u1()) / 2 - 0.2, cv = (lot.v0() + lot.v1()) / 2 - 0.2;
    for (double du : {-0.3, 0.3})
        for (double dv : {-0.3, 0.3})
            s.beam({cu + du, cv + dv, 0}, {cu + du * 0.15, cv + dv * 0.15, 46}, 0.05, kRust);
    for (double z : {12.0, 24.0, 34.0}) {
        const double r = 0.3 * (1 - z / 46 * 0.85);
        s.beam({cu - r, cv - r, z}, {cu + r, cv - r, z}, 0.03, kRust);
        s.beam({cu - r, cv + r, z}, {cu + r, cv + r, z}, 0.03, kRust);
    }
    tank(s, lot.u1() - 0.35, lot.v1() - 0.35, 0.25, 10, kTar);
}

void steelMill(Scene& s, const Lot& lot) {
    yard(s, lot, kGravel);
    hall(s, lot.u0() + 0.1, lot.v0() + 0.1, lot.u1() - 1.2, lot.v1() - 1.1, 18, kDarkBrick, kSlate, false);
    // The blast furnace and its stoves.
    const double fu = lot.u1() - 0.6, fv = lot.v1() - 0.7;
    s.frustum(fu, fv, 0.42, 0.3, 0, 36, kRust, courses(6), 12);
    s.cylinder(fu, fv, 0.18, 36, 50, kSteel, kTar, {}, 8);
    for (int k = 0; k < 3; ++k)
        s.cylinder(lot.u0() + 0.4 + k * 0.55, lot.v1() - 0.45, 0.2, 0, 30, kSteel, kTar, {}, 10);
    chimney(s, lot.u1() - 0.4, lot.v0() + 0.4, 0.12, 0, 58);
}

void aluminiumMill(Scene& s, const Lot& lot) {
    yard(s, lot, kGravel);
    // Long potline halls with a row of small stacks.
    for (int k = 0; k < 2; ++k) {
        const double v0 = lot.v0() + 0.15 + k * 1.3;
        hall(s, lot.u0() + 0.15, v0, lot.u1() - 0.15, v0 + 0.9, 12, kConcrete, kSteel, false);
        for (int c = 0; c < 4; ++c)
            chimney(s, lot.u0() + 0.6 + c * 0.9, v0 + 0.45, 0.06, 16, 14, kSteel);
    }
}

void cementPlant(Scene& s, const Lot& lot) {
    yard(s, lot, kGravel);
    for (int k = 0; k < 3; ++k)
        s.cylinder(lot.u0() + 0.4 + k * 0.5, lot.v0() + 0.4, 0.22, 0, 32, kConcrete, kConcrete, courses(8),
                   10);
    // The kiln: a long cylinder lying on the lot.
    s.beam({lot.u0() + 0.3, lot.v1() - 0.5, 6}, {lot.u1() - 0.3, lot.v1() - 0.5, 10}, 0.3, kRust);
    chimney(s, lot.u1() - 0.35, lot.v0() + 0.4, 0.1, 0, 44, kConcrete);
}

// Fields in rows, coloured by crop; bushes or trees on the plantations.
void fields(Scene& s, const BuildingType& t, Ramp crop, int bushes, Ramp bush, double bushSize) {
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i) {
            const uint16_t m = t.mask(i, j);
            if (!(m & (kFootField | kFootFieldEdge))) continue;
            s.cell = i + 10 * j;
            if (m & kFootFieldEdge) {
                s.ground(i, j, i + 1, j + 1, kGrass);
                continue;
            }
            s.ground(i, j, i + 1, j + 1, crop, rows(4));
            for (int k = 0; k < bushes; ++k) {
                const double a = (k % 2 + 0.5) / 2, b = (k / 2 + 0.5) / 2;
                s.cone(i + a, j + b, bushSize / 60, 0, bushSize, bush, 6);
            }
        }
    s.cell = -1;
}
// Fences round the lot's field-edge cells.
void fence(Scene& s, const BuildingType& t) {
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i) {
            if (!(t.mask(i, j) & kFootFieldEdge)) continue;
            auto outside = [&](int a, int b) { return a < 0 || b < 0 || a > 9 || b > 9 || !t.mask(a, b); };
            auto rail = [&](V3 p, V3 d) { s.quad(p, d, {0, 0, 4}, kTimber, courses(2, -3)); };
            if (outside(i - 1, j)) rail({double(i), double(j), 0}, {0, 1, 0});
            if (outside(i + 1, j)) rail({double(i + 1), double(j), 0}, {0, 1, 0});
            if (outside(i, j - 1)) rail({double(i), double(j), 0}, {1, 0, 0});
            if (outside(i, j + 1)) rail({double(i), double(j + 1), 0}, {1, 0, 0});
        }
}
void farmstead(Scene& s, const Lot& lot, bool silo) {
    // A red barn with a gambrel roof and the farmhouse.
    const double u0 = lot.u0() + 0.1, v0 = lot.v0() + 0.1;
    const double u1 = u0 + std::min(1.3, lot.du() - 0.2), v1 = v0 + std::min(0.8, lot.dv() - 0.2);
    s.box(u0, v0, u1, v1, 0, 12, kRedBarn, kRedBarn, [](const Surface& f) {
        return f.facing == kLeftWall && std::abs(f.a - f.lenA / 2) < 4 && f.b < 9 ? int(kWhiteWall.tone[3])
                                                                                  : -1;
    });
    s.gable(u0, v0, u1, v1, 12, 9, true, kTar, kRedBarn);
    if (silo) s.cylinder(u1 + 0.2, v0 + 0.25, 0.18, 0, 30, kWhiteWall, kCopper, courses(5), 10);
    if (lot.dv() > 1.2 || lot.du() > 1.8) {
        const double hu = lot.u1() - 0.7, hv = lot.v1() - 0.6;
        s.box(hu, hv, hu + 0.55, hv + 0.45, 0, 9, kWhiteWall, kWhiteWall, windows(9, true));
        s.gable(hu, hv, hu + 0.55, hv + 0.45, 9, 6, false, kTiles, kWhiteWall);
    }
}
// A farm of crop fields inside its fence, with the farmstead on its lot.
void cropFarm(Scene& s, const BuildingType& t, const Lot& lot, Ramp crop, int bushes, Ramp bush,
              double bushSize, bool silo) {
    fields(s, t, crop, bushes, bush, bushSize);
    fence(s, t);
    farmstead(s, lot, silo);
}
void ranch(Scene& s, const Lot& lot, Ramp coat, bool silo) {
    yard(s, lot, kGrass);
    farmstead(s, lot, silo);
    // A paddock fence and the animals.
    const double u0 = lot.u0() + 0.05, v1 = lot.v1() - 0.05;
    s.quad({u0, v1, 0}, {lot.du() - 0.1, 0, 0}, {0, 0, 4}, kTimber, courses(2, -3));
    s.quad({lot.u1() - 0.05, lot.v0() + 0.05, 0}, {0, lot.dv() - 0.1, 0}, {0, 0, 4}, kTimber, courses(2, -3));
    for (int k = 0; k < 4; ++k)
        s.box(lot.u0() + 0.3 + k * 0.35, lot.v1() - 0.45 + (k % 2) * 0.15, lot.u0() + 0.45 + k * 0.35,
              lot.v1() - 0.37 + (k % 2) * 0.15, 0, 3, coat, coat);
}

void port(Scene& s, const BuildingType& t) {
    // A stone quay on the water's edge with cranes, a warehouse on the land, a ship on the water.
    int crane = 0;
    bool ship = false;
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i) {
            const uint16_t m = t.mask(i, j);
            if (m & kFootWaterEdge) {
                s.box(i, j, i + 1, j + 1, 0, 3, kStone, kPlatform, {}, courses(4));
                if ((i + j) % 3 != 0 || crane >= 2) continue;
                ++crane;
                const double cu = i + 0.5, cv = j + 0.5;
                for (double d : {-0.25, 0.25})
                    s.beam({cu + d, cv - 0.25, 3}, {cu + d * 0.4, cv, 30}, 0.05, kYellowWall);
                s.box(cu - 0.15, cv - 0.15, cu + 0.15, cv + 0.15, 30, 36, kYellowWall, kYellowWall);
                s.beam({cu - 0.6, cv, 36}, {cu + 0.6, cv, 36}, 0.06, kYellowWall);
            } else if (m & kFootLand) {
                s.box(i + 0.1, j + 0.1, i + 0.9, j + 0.9, 0, 14, kBrick, kSlate, bands(7));
                s.gable(i + 0.1, j + 0.1, i + 0.9, j + 0.9, 14, 6, true, kSlate, kBrick);
            } else if ((m & kFootWater) && !ship && i < 9 && (t.mask(i + 1, j) & kFootWater)) {
                ship = true;
                s.box(i + 0.2, j + 0.3, i + 1.8, j + 0.7, 0, 5, kTar, kTimber, courses(3, -3));
                s.box(i + 1.2, j + 0.35, i + 1.6, j + 0.65, 5, 11, kWhiteWall, kWhiteWall, windows(6, false));
                chimney(s, i + 1.0, j + 0.5, 0.07, 5, 12, kRedBarn);
            }
        }
}

void warehouse(Scene& s, const Lot& lot, Ramp walls) {
    yard(s, lot);
    const int n = lot.longU() ? 2 : 1;
    for (int k = 0; k < n; ++k) {
        const double u0 = lot.u0() + 0.1 + k * lot.du() / n, u1 = lot.u0() + (k + 1) * lot.du() / n - 0.1;
        s.box(u0, lot.v0() + 0.12, u1, lot.v1() - 0.5, 0, 12, walls, walls, [](const Surface& f) {
            return f.facing == kLeftWall && std::fmod(f.a, 12) > 3 && std::fmod(f.a, 12) < 9 && f.b < 8
                       ? int(kTar.tone[1])
                       : -1;
        });
        s.gable(u0, lot.v0() + 0.12, u1, lot.v1() - 0.5, 12, 5, false, kSteel, walls);
    }
    // Crates on the apron.
    for (int k = 0; k < 3; ++k)
        s.box(lot.u0() + 0.3 + k * 0.3, lot.v1() - 0.35, lot.u0() + 0.5 + k * 0.3, lot.v1() - 0.15, 0,
              4 + k % 2 * 3, kTimber, kTimber);
}

void barracks(Scene& s, const Lot& lot) {
    yard(s, lot, kGravel);
    for (int k = 0; k < 2; ++k) {
        const double v0 = lot.v0() + 0.15 + k * 0.95;
        s.box(lot.u0() + 0.15, v0, lot.u1() - 0.15, v0 + 0.6, 0, 9, kOlive, kOlive, windows(9, k == 1));
        s.gable(lot.u0() + 0.15, v0, lot.u1() - 0.15, v0 + 0.6, 9, 5, true, kTar, kOlive);
    }
    s.beam({lot.u1() - 0.15, lot.v1() - 0.15, 0}, {lot.u1() - 0.15, lot.v1() - 0.15, 36}, 0.03, kWhiteWall);
    s.quad({lot.u1() - 0.15, lot.v1() - 0.15, 36}, {0, -0.4, 0}, {0, 0, -6}, kRedBarn);
}

void airport(Scene& s, const Lot& lot, bool terminal) {
    const bool alongU = lot.longU();
    // The runway with its centre line.
    if (alongU)
        s.ground(lot.u0() + 0.1, lot.v0() + 0.3, lot.u1() - 0.1, lot.v0() + 1.1, kTar, [](const Surface& f) {
            return std::abs(f.b - f.lenB / 2) < 1 && std::fmod(f.a, 8) < 4 ? int(kWhiteWall.tone[3]) : -1;
        });
    else
        s.ground(lot.u0() + 0.3, lot.v0() + 0.1, lot.u0() + 1.1, lot.v1() - 0.1, kTar, [](const Surface& f) {
            return std::abs(f.a - f.lenA / 2) < 1 && std::fmod(f.b, 8) < 4 ? int(kWhiteWall.tone[3]) : -1;
        });
    const double u0 = alongU ? lot.u0() + 0.4 : lot.u0() + 1.5, v0 = alongU ? lot.v0() + 1.5 : lot.v0() + 0.4;
    if (terminal) {
        s.box(u0, v0, u0 + (alongU ? 2.2 : 1.2), v0 + (alongU ? 1.2 : 2.2), 0, 12, kWhiteWall, kConcrete,
              bands(6, kGlass.tone[1]));
        s.cylinder(u0 + 0.3, v0 + 0.3, 0.15, 12, 34, kWhiteWall, kWhiteWall, {}, 8);
        s.cylinder(u0 + 0.3, v0 + 0.3, 0.25, 34, 40, kGlass, kSteel, {}, 8);
    } else {
        // A hangar with a rounded roof.
        const double u1 = u0 + (alongU ? 1.4 : 1.0), v1 = v0 + (alongU ? 1.0 : 1.4);
        s.box(u0, v0, u1, v1, 0, 6, kSteel, kSteel);
        for (int k = 0; k < 4; ++k) {
            const double a0 = M_PI * k / 4, a1 = M_PI * (k + 1) / 4;
            if (alongU)
                s.quad({u0, (v0 + v1) / 2 - std::cos(a0) * (v1 - v0) / 2, 6 + std::sin(a0) * 10},
                       {u1 - u0, 0, 0},
                       {0, (std::cos(a0) - std::cos(a1)) * (v1 - v0) / 2, (std::sin(a1) - std::sin(a0)) * 10},
                       kSteel, courses(4));
            else
                s.quad({(u0 + u1) / 2 - std::cos(a0) * (u1 - u0) / 2, v0, 6 + std::sin(a0) * 10},
                       {0, v1 - v0, 0},
                       {(std::cos(a0) - std::cos(a1)) * (u1 - u0) / 2, 0, (std::sin(a1) - std::sin(a0)) * 10},
                       kSteel, courses(4));
        }
    }
}

void landfill(Scene& s, const Lot& lot) {
    yard(s, lot, kSoil);
    for (int k = 0; k < 4; ++k)
        s.cone(lot.u0() + 0.5 + (k % 2) * 1.4, lot.v0() + 0.5 + (k / 2) * 0.9, 0.45 + 0.1 * (k % 2), 0,
               10 + 3 * k, k % 2 ? kGravel : kOlive, 8);
    s.box(lot.u1() - 0.7, lot.v1() - 0.6, lot.u1() - 0.2, lot.v1() - 0.2, 0, 8, kSteel, kSteel);
}

void geothermal(Scene& s, const Lot& lot) {
    yard(s, lot, kGravel);
    s.frustum(lot.u0() + 0.8, lot.v0() + 0.8, 0.7, 0.5, 0, 26, kConcrete, courses(7), 14);
    s.disc(lot.u0() + 0.8, lot.v0() + 0.8, 0.5, 26, kTar, 14);
    s.box(lot.u1() - 1.1, lot.v1() - 0.8, lot.u1() - 0.15, lot.v1() - 0.15, 0, 14, kWhiteWall, kSteel,
          bands(7));
    s.beam({lot.u0() + 1.3, lot.v0() + 0.8, 6}, {lot.u1() - 0.6, lot.v1() - 0.8, 6}, 0.08, kSteel);
}

// ---- Stations ----

// A platform cell: the slab along the track's side, a canopy on posts for the larger stations.
void platformCell(Scene& s, int i, int j, uint16_t mask, bool trackAlongU, int size) {
    const double u0 = i, v0 = j, u1 = i + 1, v1 = j + 1;
    // The platform edge faces the track (the row or column the entrance lies in).
    s.box(u0, v0, u1, v1, 0, 3, kStone, kPlatform, {},
          [](const Surface& f) { return f.a < 1.2 || f.b < 1.2 ? int(kYellowWall.tone[3]) : -1; });
    if (size == 0 && (mask & kFootPlatform) != kFootPlatform) return;
    const double z = size == 2 ? 22 : 14;
    const Ramp roof = size == 2 ? kGlass : kCopper;
    const double a0 = trackAlongU ? u0 : u0 + 0.25, b0 = trackAlongU ? v0 + 0.25 : v0;
    for (double k : {0.25, 0.75})
        s.beam({trackAlongU ? u0 + k : a0 + 0.25, trackAlongU ? b0 + 0.25 : v0 + k, 3},
               {trackAlongU ? u0 + k : a0 + 0.25, trackAlongU ? b0 + 0.25 : v0 + k, z}, 0.1, kSteel);
    if (size == 2)
        s.gable(u0, v0, u1, v1, z, 10, trackAlongU, roof, kSteel, 0);
    else
        s.gable(trackAlongU ? u0 : u0 + 0.05, trackAlongU ? v0 + 0.05 : v0, trackAlongU ? u1 : u1 - 0.05,
                trackAlongU ? v1 - 0.05 : v1, z, 4, trackAlongU, roof, kSteel, 0);
}

void stationBuilding(Scene& s, int i, int j, int size, bool trackAlongU) {
    const double m = size == 2 ? 0.04 : 0.12;
    const double u0 = i + m, v0 = j + m, u1 = i + 1 - m, v1 = j + 1 - m;
    const double h = 10 + 6 * size;
    const Ramp walls = size == 0 ? kTimber : size == 1 ? kBrick : kStone;
    s.box(u0, v0, u1, v1, 3, h, walls, walls, windows(size == 0 ? 7 : 8, true, kLitWindow));
    s.box(u0 - 0.02, v0 - 0.02, u1 + 0.02, v1 + 0.02, 0, 3, kStone, kPlatform);
    if (size == 2) {
        s.hip(u0, v0, u1, v1, h, 10, kSlate);
        // The clock tower.
        const double cu = (u0 + u1) / 2, cv = (v0 + v1) / 2;
        s.box(cu - 0.14, cv - 0.14, cu + 0.14, cv + 0.14, h, h + 22, kStone, kStone, [](const Surface& f) {
            return f.facing != kTop && f.lenB - f.b < 8 && f.lenB - f.b > 3 &&
                           std::abs(f.a - f.lenA / 2) < 2.5
                       ? int(kWhiteWall.tone[3])
                       : -1;
        });
        s.hip(cu - 0.17, cv - 0.17, cu + 0.17, cv + 0.17, h + 22, 9, kCopper);
    } else {
        s.gable(u0, v0, u1, v1, h, 7, trackAlongU, size == 0 ? kTiles : kSlate, walls);
    }
}

void station(Scene& s, const BuildingType& t) {
    int ei = -1, ej = -1;
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i)
            if (t.mask(i, j) & kFootEntrance) ei = i, ej = j;
    // Track runs through the entrance along the platforms' line.
    bool alongU = true;
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i)
            if ((t.mask(i, j) & kFootStationBuilding) && j != ej)
                alongU = true;
            else if ((t.mask(i, j) & kFootStationBuilding) && i != ei)
                alongU = false;
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i) {
            const uint16_t m = t.mask(i, j);
            if (!(m & (kFootLand | kFootPlatform))) continue;
            s.cell = i + 10 * j;
            if (m & kFootStationBuilding)
                stationBuilding(s, i, j, t.stationSize, alongU);
            else
                platformCell(s, i, j, m, alongU, t.stationSize);
        }
    s.cell = -1;
}

void drawKind(Scene& s, const BuildingType& t, const Lot& lot) {
    switch (t.kind) {
    case 0:
        station(s, t);
        return;
    case 18:
        house(s, lot);
        return;
    case 39:
        townHouse(s, lot);
        return;
    case 40:
        office(s, lot);
        return;
    case 41:
        shop(s, lot);
        return;
    case 9:
        mine(s, lot, kCoal);
        return;
    case 19:
        mine(s, lot, kOre);
        return;
    case 37:
        mine(s, lot, kYellowWall);
        return;
    case 4:
        pit(s, lot, kBauxite, kBauxite);
        return;
    case 17:
        pit(s, lot, kGravel, kSand);
        return;
    case 20:
        landfill(s, lot);
        return;
    case 21:
        loggingCamp(s, lot);
        return;
    case 22:
        sawmill(s, lot);
        return;
    case 14:
        powerStation(s, lot);
        return;
    case 24:
        nuclearPlant(s, lot);
        return;
    case 38:
        geothermal(s, lot);
        return;
    case 8:
        refinery(s, lot, kWhiteWall);
        return;
    case 25:
        refinery(s, lot, kSteel);
        return;
    case 26:
        oilWell(s, lot);
        return;
    case 32:
        steelMill(s, lot);
        return;
    case 1:
        aluminiumMill(s, lot);
        return;
    case 7:
        cementPlant(s, lot);
        return;
    case 28:
        port(s, t);
        return;
    case 44:
        warehouse(s, lot, kOlive);
        return;
    case 43:
        barracks(s, lot);
        return;
    case 47:
        airport(s, lot, true);
        return;
    case 48:
        airport(s, lot, false);
        return;
    case 6:
        ranch(s, lot, kTimber, false);
        return;
    case 31:
        ranch(s, lot, kWhiteWall, false);
        return;
    case 12: // dairy cattle, and the silo of their fodder
        ranch(s, lot, kTar, true);
        return;
    case 16:
        cropFarm(s, t, lot, kWheat, 0, kLeaf, 0, true);
        return;
    case 29:
        cropFarm(s, t, lot, kGrass, 0, kLeaf, 0, false);
        return;
    case 11:
        cropFarm(s, t, lot, kSoil, 4, kWhiteWall, 4, false);
        return;
    case 10:
        cropFarm(s, t, lot, kSoil, 4, kLeaf, 8, false);
        return;
    case 30:
        cropFarm(s, t, lot, kGrass, 1, kLeaf, 22, false);
        return;
    case 33:
        cropFarm(s, t, lot, kGrass, 4, kCopper, 10, false);
        return;
    default:
        factory(s, lot);
        return;
    }
}

} // namespace

BuildingPicture buildingPicture(const BuildingType& type, int rotation, int onlyI, int onlyJ, int level) {
    // The draw cell: as the placed building chooses it, by the largest score in the rotation.
    int drawI = 0, drawJ = 0;
    long best = -1000000000L;
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i) {
            if (!(type.mask(i, j) & 0x03)) continue;
            const long x = -i, y = -j;
            const long score[4] = {x * 1001 + y * 1000, y * 1001 - x * 1000, -y * 1001 - x * 1000,
                                   -y * 1001 + x * 1000};
            if (score[rotation] > best) best = score[rotation], drawI = i, drawJ = j;
        }
    Lot lot{type};
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i)
            if (isBody(type.mask(i, j)))
                lot.i0 = std::min(lot.i0, i), lot.j0 = std::min(lot.j0, j), lot.i1 = std::max(lot.i1, i),
                lot.j1 = std::max(lot.j1, j);
    if (lot.i1 < 0) lot.i0 = lot.j0 = lot.i1 = lot.j1 = 0;
    Scene scene(1.0 / (1 << (level - 2)));
    drawKind(scene, type, lot);
    return scene.render(rotation, drawI + 0.5, drawJ + 0.5, onlyI >= 0 ? onlyI + 10 * onlyJ : -1);
}

} // namespace kit
