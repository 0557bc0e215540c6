// Engines and cars as small lit volumes: a chassis on bogies or driving wheels and a body by kind
// (steam boiler, cab and chimney; diesel hood; electric box with pantograph; coach, van, tank, open,
// hopper and flat cars with their loads). Each volume is sampled finely and every sample projected
// to the screen, the nearest kept, so any heading comes out of the same description. Light comes
// from the screen's left: roofs lightest, walls facing down-left lit, walls facing down-right shaded.
#include "datakit/gen_train_art.h"
#include "datakit/gen_ui_art.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace kit {

namespace {

struct Rgb {
    int r, g, b;
};
uint8_t cube(Rgb c) {
    auto k = [](int v) { return std::clamp(v, 0, 5); };
    return uint8_t(16 + 36 * k(c.r) + 6 * k(c.g) + k(c.b));
}
// light: 2 a roof, 1 a lit wall, 0 a shaded wall, -1 deep shade.
uint8_t tone(Rgb c, int light) {
    const int d = light - 1;
    return cube({c.r + d, c.g + d, c.b + d});
}

constexpr Rgb kChassis{1, 1, 1}, kWheel{0, 0, 0}, kRoofGrey{2, 2, 2}, kGlass{1, 1, 2}, kBuffer{4, 0, 0};

// A part of a volume in the car's own frame: u along (front positive), v across, z up, all in
// screen pixels at zoom 5 along a map axis.
struct Part {
    enum Kind { Box, AlongCylinder, UprightCylinder, Wheel } kind;
    double u0, u1, v0, v1, z0, z1; // the bounds (a cylinder's radius follows from them)
    Rgb colour;
    std::function<Rgb(double u, double v, double z)> paint = nullptr; // a pattern over the colour
};

struct Sample {
    Rgb colour;
    double nu, nv, nz; // the outward normal
};

bool sampleOf(const Part& p, double u, double v, double z, Sample& s) {
    if (u < p.u0 || u > p.u1 || v < p.v0 || v > p.v1 || z < p.z0 || z > p.z1) return false;
    const double cu = (p.u0 + p.u1) / 2, cv = (p.v0 + p.v1) / 2, cz = (p.z0 + p.z1) / 2;
    constexpr double kSkin = 0.45;
    s.nu = s.nv = s.nz = 0;
    switch (p.kind) {
    case Part::Box: {
        const double d[5] = {p.u1 - u, u - p.u0, p.v1 - v, v - p.v0, p.z1 - z};
        const int k = int(std::min_element(d, d + 5) - d);
        (k == 0 ? s.nu : k == 1 ? s.nu : k < 4 ? s.nv : s.nz) = (k == 1 || k == 3) ? -1 : 1;
        break;
    }
    case Part::AlongCylinder: {
        const double r = (p.v1 - p.v0) / 2, dv = v - cv, dz = (z - cz) * r / ((p.z1 - p.z0) / 2);
        if (dv * dv + dz * dz > r * r) return false;
        if (p.u1 - u < kSkin)
            s.nu = 1;
        else if (u - p.u0 < kSkin)
            s.nu = -1;
        else
            s.nv = dv / r, s.nz = dz / r;
        break;
    }
    case Part::UprightCylinder: {
        const double r = (p.u1 - p.u0) / 2, du = u - cu, dv = v - cv;
        if (du * du + dv * dv > r * r) return false;
        if (p.z1 - z < kSkin)
            s.nz = 1;
        else
            s.nu = du / r, s.nv = dv / r;
        break;
    }
    case Part::Wheel: {
        const double r = (p.u1 - p.u0) / 2, du = u - cu, dz = z - cz;
        if (du * du + dz * dz > r * r) return false;
        if (p.v1 - v < kSkin)
            s.nv = 1;
        else if (v - p.v0 < kSkin)
            s.nv = -1;
        else
            s.nu = du / r, s.nz = dz / r;
        break;
    }
    }
    s.colour = p.paint ? p.paint(u, v, z) : p.colour;
    return true;
}

// ---- What each car is ----

enum class Body { Coach, Mail, Van, Reefer, Stock, Tank, Open, Hopper, Flat, Caboose };
struct CargoLook {
    Body body;
    Rgb colour; // the body's, or the load's on open and flat cars
};
// By cargo row, then the dining car and the caboose.
constexpr CargoLook kCargoLooks[46] = {
    {Body::Coach, {0, 2, 1}},   {Body::Mail, {4, 0, 0}},   {Body::Flat, {4, 3, 1}},
    {Body::Flat, {2, 1, 0}},    {Body::Tank, {5, 5, 5}},   {Body::Stock, {3, 1, 0}},
    {Body::Flat, {2, 2, 3}},    {Body::Van, {3, 1, 0}},    {Body::Flat, {4, 0, 0}},
    {Body::Hopper, {3, 3, 3}},  {Body::Reefer, {5, 5, 4}}, {Body::Van, {3, 2, 1}},
    {Body::Van, {3, 1, 1}},     {Body::Van, {2, 2, 1}},    {Body::Tank, {1, 1, 1}},
    {Body::Tank, {4, 4, 1}},    {Body::Hopper, {2, 3, 1}}, {Body::Open, {2, 2, 1}},
    {Body::Open, {0, 0, 0}},    {Body::Hopper, {4, 3, 1}}, {Body::Van, {3, 3, 4}},
    {Body::Van, {2, 1, 0}},     {Body::Van, {1, 1, 1}},    {Body::Hopper, {4, 4, 4}},
    {Body::Van, {4, 4, 0}},     {Body::Flat, {3, 2, 1}},   {Body::Open, {3, 3, 3}},
    {Body::Open, {3, 1, 0}},    {Body::Reefer, {4, 5, 4}}, {Body::Open, {4, 1, 0}},
    {Body::Tank, {1, 1, 1}},    {Body::Van, {1, 1, 0}},    {Body::Coach, {1, 2, 1}},
    {Body::Van, {1, 2, 1}},     {Body::Flat, {1, 2, 1}},   {Body::Tank, {3, 0, 0}},
    {Body::Coach, {0, 1, 3}},   {Body::Coach, {2, 1, 0}},  {Body::Van, {2, 2, 2}},
    {Body::Coach, {4, 4, 4}},   {Body::Van, {3, 3, 3}},    {Body::Mail, {0, 1, 3}},
    {Body::Van, {3, 1, 0}},     {Body::Van, {3, 1, 0}},    {Body::Coach, {0, 1, 2}},
    {Body::Caboose, {4, 0, 0}},
};

constexpr double kWidth = 4.6, kFloor = 2.4;

// Two bogies under a car or tender, with the frame between them.
void addRunningGear(std::vector<Part>& parts, double half) {
    const double w = kWidth / 2;
    for (double at : {-half + 1.8, half - 1.8}) {
        for (double v0 : {-w, w - 0.7})
            for (double du : {-0.9, 0.9})
                parts.push_back({Part::Wheel, at + du - 0.85, at + du + 0.85, v0, v0 + 0.7, 0, 1.7, kWheel});
        parts.push_back({Part::Box, at - 1.5, at + 1.5, -w + 0.6, w - 0.6, 0.4, 1.8, kChassis});
    }
    parts.push_back({Part::Box, -half + 0.3, half - 0.3, -w + 0.3, w - 0.3, 1.6, kFloor, kChassis});
}

// A row of windows on both long sides between zLow and zHigh, every `pitch` along.
std::function<Rgb(double, double, double)> windows(Rgb body, double half, double zLow, double zHigh,
                                                   double pitch, Rgb glass = kGlass) {
    return [=](double u, double v, double z) {
        if (std::abs(v) < kWidth / 2 - 0.5 || z < zLow || z > zHigh || std::abs(u) > half - 1.2) return body;
        return std::fmod(u + half + 64 * pitch, pitch) < pitch * 0.55 ? glass : body;
    };
}

void addCarBody(std::vector<Part>& parts, const CargoLook& look, double half) {
    const double w = kWidth / 2, top = 7.2;
    const Rgb c = look.colour;
    switch (look.body) {
    case Body::Coach:
    case Body::Mail: {
        const bool coach = look.body == Body::Coach;
        parts.push_back({Part::AlongCylinder, -half + 0.3, half - 0.3, -w + 0.4, w - 0.4, top - 1.2,
                         top + 1.0, kRoofGrey});
        parts.push_back({Part::Box, -half + 0.3, half - 0.3, -w, w, kFloor, top, c,
                         windows(c, half, 4.4, 6.0, coach ? 1.6 : 3.2, coach ? Rgb{4, 5, 5} : kGlass)});
        break;
    }
    case Body::Caboose:
        parts.push_back({Part::Box, -1.2, 1.2, -w + 0.5, w - 0.5, top, top + 1.8, c,
                         windows(c, 1.2, top, top + 1.4, 1.2)});
        parts.push_back(
            {Part::Box, -half + 0.8, half - 0.8, -w, w, kFloor, top, c, windows(c, half, 4.4, 6.0, 2.4)});
        break;
    case Body::Van:
    case Body::Reefer:
    case Body::Stock: {
        const Rgb roof = look.body == Body::Reefer ? kRoofGrey : Rgb{c.r + 1, c.g + 1, c.b + 1};
        parts.push_back({Part::Box, -half + 0.3, half - 0.3, -w + 0.1, w - 0.1, top - 0.4, top + 0.3, roof});
        parts.push_back(
            {Part::Box, -half + 0.3, half - 0.3, -w, w, kFloor, top - 0.4, c,
             [c, body = look.body](double u, double, double z) {
                 if (body == Body::Stock) return std::fmod(z, 1.2) < 0.5 ? Rgb{c.r - 2, c.g - 1, c.b} : c;
                 return std::abs(u) < 1.0 ? Rgb{c.r - 1, c.g - 1, c.b - 1} : c; // the sliding door
             }});
        break;
    }
    case Body::Tank:
        parts.push_back({Part::UprightCylinder, -0.8, 0.8, -0.8, 0.8, 5.0, 8.4, c});
        parts.push_back({Part::AlongCylinder, -half + 0.5, half - 0.5, -w, w, kFloor, kFloor + 2 * w, c});
        break;
    case Body::Open:
    case Body::Hopper: {
        const bool open = look.body == Body::Open;
        const Rgb wall = open ? Rgb{2, 1, 1} : c;
        if (open) // the load heaped above the walls
            parts.push_back({Part::AlongCylinder, -half + 1.0, half - 1.0, -w + 0.5, w - 0.5, 3.6, 6.8, c});
        parts.push_back(
            {Part::Box, -half + 0.3, half - 0.3, -w, w, kFloor, open ? 5.4 : top, wall,
             [wall](double u, double, double) {
                 return std::fmod(u + 64, 1.6) < 0.4 ? Rgb{wall.r - 1, wall.g - 1, wall.b - 1} : wall;
             }});
        break;
    }
    case Body::Flat:
        parts.push_back({Part::Box, -half + 1.2, half - 1.2, -w + 0.6, w - 0.6, kFloor + 0.6, 5.6, c,
                         [c](double u, double, double z) {
                             return std::fmod(z, 1.4) < 0.35 || std::fmod(u + 64, 2.6) < 0.35
                                        ? Rgb{c.r - 1, c.g - 1, c.b - 1}
                                        : c;
                         }});
        parts.push_back({Part::Box, -half + 0.3, half - 0.3, -w, w, kFloor, kFloor + 0.6, {2, 1, 0}});
        break;
    }
}

int powerOf(const CarType& car) {
    const bool known = car.engineType >= 0 && car.engineType < int(kEngineTypes);
    return known ? kEngineTypeRows[size_t(car.engineType)].powerKind : 0;
}

// An engine's era by the year its type came in, as its builders' fashions changed: 0 the early
// engines, 1 the middle years, 2 the late and streamlined ones.
int eraOf(const CarType& car) {
    const bool known = car.engineType >= 0 && car.engineType < int(kEngineTypes);
    const int year = known ? kEngineTypeRows[size_t(car.engineType)].firstYear : 1900;
    switch (powerOf(car)) {
    case 0:
        return year < 1870 ? 0 : year < 1915 ? 1 : 2;
    case 1:
        return year < 1955 ? 1 : 2;
    default:
        return year < 1935 ? 1 : 2;
    }
}

// Engine liveries by power kind, varied by engine type.
Rgb livery(int powerKind, int engineType) {
    static constexpr Rgb kSteam[4] = {{0, 2, 1}, {1, 1, 1}, {2, 0, 0}, {0, 1, 3}};
    static constexpr Rgb kDiesel[4] = {{5, 4, 0}, {4, 0, 0}, {5, 2, 0}, {0, 2, 4}};
    static constexpr Rgb kElectric[4] = {{0, 1, 4}, {4, 0, 0}, {0, 3, 1}, {4, 4, 4}};
    const int k = ((engineType % 4) + 4) % 4;
    return powerKind == 0 ? kSteam[k] : powerKind == 1 ? kDiesel[k] : kElectric[k];
}

void addSteamEngine(std::vector<Part>& parts, Rgb c, double half, int era) {
    const double w = kWidth / 2, cabBack = -half + 0.3, cabFront = -half + 2 * half * 0.3;
    // Cab with a darker roof and a window each side, boiler, smokebox, chimney and dome.
    parts.push_back({Part::Box, cabBack, cabFront, -w, w, 7.8, 8.4, kChassis});
    parts.push_back(
        {Part::Box, cabBack, cabFront, -w, w, kFloor, 7.8, c, [c, cabFront](double u, double v, double z) {
             return z > 5.6 && z < 7.2 && u > cabFront - 1.6 && std::abs(v) > kWidth / 2 - 0.5 ? kGlass : c;
         }});
    // The early engines' wide funnel chimney and brass dome; the late ones' smoke deflectors.
    if (era == 0) {
        parts.push_back({Part::UprightCylinder, half - 2.8, half - 0.8, -1.0, 1.0, 8.2, 9.6, kChassis});
        parts.push_back({Part::UprightCylinder, half - 2.3, half - 1.3, -0.5, 0.5, 5.0, 8.4, kChassis});
        parts.push_back({Part::UprightCylinder, -0.4, 1.0, -0.7, 0.7, 5.5, 7.6, {4, 3, 0}});
    } else {
        parts.push_back(
            {Part::UprightCylinder, half - 2.4, half - 1.2, -0.6, 0.6, 5.0, era == 2 ? 7.6 : 8.6, kChassis});
        parts.push_back({Part::UprightCylinder, -0.4, 1.0, -0.7, 0.7, 5.5, 7.4, c});
    }
    if (era == 2)
        for (double v0 : {-w, w - 0.2})
            parts.push_back({Part::Box, half - 3.2, half - 0.8, v0, v0 + 0.2, 3.4, 7.2, kChassis});
    parts.push_back({Part::AlongCylinder, half - 3.0, half - 0.6, -w + 0.3, w - 0.3, 2.6, 6.8, kChassis});
    parts.push_back({Part::AlongCylinder, cabFront - 0.4, half - 2.9, -w + 0.3, w - 0.3, 2.6, 6.8, c});
    parts.push_back({Part::Box, half - 0.6, half, -w + 0.4, w - 0.4, 1.4, 2.6, kBuffer});
    parts.push_back({Part::Box, -half + 0.3, half - 0.6, -w + 0.4, w - 0.4, 1.6, kFloor + 0.2, kChassis});
    // Three coupled driving wheels each side, red hubs, and a small leading wheel.
    for (double side : {-1.0, 1.0}) {
        const double v0 = side < 0 ? -w : w - 0.7;
        const int drivers = era == 0 ? 2 : 3;
        for (int k = 0; k < drivers; ++k) {
            const double at = -half + 2.6 + k * (era == 0 ? 3.2 : 2.5);
            parts.push_back({Part::Wheel, at - 0.45, at + 0.45, v0 - 0.05, v0 + 0.75, 0.85, 1.75, kBuffer});
            parts.push_back({Part::Wheel, at - 1.2, at + 1.2, v0, v0 + 0.7, 0, 2.4, kWheel});
        }
        parts.push_back({Part::Wheel, half - 2.1, half - 0.9, v0, v0 + 0.7, 0, 1.2, kWheel});
    }
}

void addDieselEngine(std::vector<Part>& parts, Rgb c, double half, int era) {
    const double w = kWidth / 2, cab0 = -half + 2 * half * 0.2, cab1 = cab0 + 2.4;
    const Rgb stripe{c.r - 2, c.g - 2, c.b - 2};
    auto band = [c, stripe](double, double, double z) { return z > 3.2 && z < 4.0 ? stripe : c; };
    if (era < 2) { // the early cab unit: a full-width body, rounded roof, the cab's windows at its nose
        parts.push_back({Part::AlongCylinder, -half + 0.4, half - 0.4, -w + 0.2, w - 0.2, 6.4, 8.4, c});
        parts.push_back(
            {Part::Box, -half + 0.4, half - 0.4, -w, w, kFloor, 7.4, c,
             [c, band, half](double u, double v, double z) {
                 if (z > 5.6 && z < 6.8 &&
                     (u > half - 2.2 || (std::abs(v) > kWidth / 2 - 0.5 && std::fmod(u + 64, 3.0) < 0.8)))
                     return kGlass;
                 return band(u, v, z);
             }});
        addRunningGear(parts, half);
        return;
    }
    parts.push_back({Part::Box, cab0, cab1, -w, w, kFloor, 7.6, c, [c, band](double u, double v, double z) {
                         return z > 5.8 && z < 7.0 && std::abs(v) > kWidth / 2 - 0.5 ? kGlass : band(u, v, z);
                     }});
    parts.push_back({Part::Box, cab0, cab1, -w, w, 7.6, 8.0, kRoofGrey});
    parts.push_back({Part::Box, -half + 0.6, half - 0.6, -w + 0.8, w - 0.8, kFloor, 6.4, c, band});
    addRunningGear(parts, half);
}

void addElectricEngine(std::vector<Part>& parts, Rgb c, double half, bool streamlined) {
    const double w = kWidth / 2;
    const Rgb stripe{5, 5, 5};
    // The pantograph: a bar on two crossed arms above the roof, toward the rear.
    const double at = -half * 0.4;
    parts.push_back({Part::Box, at - 0.3, at + 0.3, -w + 0.6, w - 0.6, 10.0, 10.5, kChassis});
    for (int k = 0; k < 8; ++k) {
        const double f = k / 7.0;
        parts.push_back({Part::Box, at - 1.4 * (1 - f) - 0.2, at - 1.4 * (1 - f) + 0.2, -0.3, 0.3,
                         7.8 + 2.2 * f, 8.1 + 2.2 * f, kChassis});
    }
    parts.push_back({Part::Box, -half + 0.3, half - 0.3, -w + 0.3, w - 0.3, 7.6, 8.0, kRoofGrey});
    parts.push_back({Part::Box, -half + 0.3, half - 0.3, -w, w, kFloor, 7.6, c,
                     [c, stripe, half, streamlined](double u, double v, double z) {
                         if (z > 5.6 && z < 6.8 && (u > half - 1.6 || u < -half + 1.6)) return kGlass;
                         if (z > 5.6 && z < 6.8 && std::abs(v) > kWidth / 2 - 0.5 &&
                             std::fmod(u + 64, 2.2) < 1.0)
                             return streamlined ? kGlass : c;
                         return z > 3.4 && z < 4.0 ? stripe : c;
                     }});
    addRunningGear(parts, half);
}

void addTender(std::vector<Part>& parts, Rgb c, double half) {
    const double w = kWidth / 2;
    parts.push_back(
        {Part::AlongCylinder, -half + 0.8, half - 0.8, -w + 0.6, w - 0.6, 5.2, 7.2, {0, 0, 0}}); // coal
    parts.push_back({Part::Box, -half + 0.3, half - 0.3, -w, w, kFloor, 6.4, c});
    addRunningGear(parts, half);
}

// ---- Drawing ----

constexpr int kW = 48, kH = 36, kOX = 24, kOY = 22;
constexpr double kAxisPixels = 17.89; // a map axis step at zoom 5, in screen pixels
constexpr double kHeightScale = 0.85; // keeps a car lower than it is long

// The car on the canvas, heading along the screen vector (sx, sy) of one map step.
Canvas drawCar(const std::vector<Part>& parts, double half, double sx, double sy) {
    // The heading in view-map terms (rotation 0): sx = 16 (x - y), sy = 8 (x + y).
    double ax = (sx / 16 + sy / 8) / 2, ay = (sy / 8 - sx / 16) / 2;
    const double len = std::sqrt(ax * ax + ay * ay);
    ax /= len, ay /= len;
    const double bx = -ay, by = ax;
    // Light falls from the screen's left: on walls facing down-left (+y), not down-right (+x).
    const double lx = -0.35, ly = 0.94;
    Canvas c(kW, kH);
    std::vector<double> depth(size_t(kW) * kH, -1e9);
    double zTop = 0;
    for (const Part& p : parts)
        zTop = std::max(zTop, p.z1);
    constexpr double kStep = 0.3;
    for (double u = -half; u <= half; u += kStep)
        for (double v = -kWidth / 2; v <= kWidth / 2 + 1e-9; v += kStep)
            for (double z = 0; z <= zTop; z += kStep) {
                Sample s{};
                bool hit = false;
                for (const Part& p : parts)
                    if ((hit = sampleOf(p, u, v, z, s))) break;
                if (!hit) continue;
                const double mx = (u * ax + v * bx) / kAxisPixels, my = (u * ay + v * by) / kAxisPixels;
                const int px = kOX + int(std::lround(16 * (mx - my))),
                          py = kOY + int(std::lround(8 * (mx + my) - z * kHeightScale));
                if (px < 0 || py < 0 || px >= kW || py >= kH) continue;
                const double d = mx + my + z / 16;
                double& at = depth[size_t(py) * kW + size_t(px)];
                if (d <= at) continue;
                at = d;
                const double nx = s.nu * ax + s.nv * bx, ny = s.nu * ay + s.nv * by;
                const double lit = nx * lx + ny * ly;
                int light = s.nz > 0.7 ? 2 : lit > 0.3 ? 1 : lit > -0.5 ? 0 : -1;
                if (light < 2 && s.nz > 0.35) ++light;
                c.pixels[size_t(py) * kW + size_t(px)] = tone(s.colour, light);
            }
    return c;
}

// A far level: each pixel takes the commonest colour of its block and a margin around it, so a car
// of a few pixels still shows as a solid mark in its body colour.
Canvas thickReduction(const Canvas& c, uint32_t k, uint32_t margin) {
    Canvas out(std::max(1u, (c.width + k - 1) / k), std::max(1u, (c.height + k - 1) / k));
    for (uint32_t y = 0; y < out.height; ++y)
        for (uint32_t x = 0; x < out.width; ++x) {
            std::map<uint8_t, int> count;
            for (int64_t j = int64_t(y * k) - margin; j < int64_t((y + 1) * k + margin); ++j)
                for (int64_t i = int64_t(x * k) - margin; i < int64_t((x + 1) * k + margin); ++i)
                    if (i >= 0 && j >= 0 && i < int64_t(c.width) && j < int64_t(c.height))
                        if (const uint8_t p = c.pixels[size_t(j) * c.width + size_t(i)]; p != kClear)
                            ++count[p];
            // Wheels and shade count little: the mark takes the body's colour where there is one.
            uint8_t best = kClear;
            int most = 0;
            for (const auto& [colour, n] : count) {
                const int k = colour - 16,
                          weight =
                              colour >= 16 && colour < 232 && k / 36 + k / 6 % 6 + k % 6 <= 2 ? n : 4 * n;
                if (weight > most) best = colour, most = weight;
            }
            out.pixels[size_t(y) * out.width + x] = best;
        }
    return out;
}

// Drawn half as long again as the train spaces them: at true length a car is barely longer than
// wide; the overlap hides only the couplings, as each car is drawn over the one behind it.
double halfLengthOf(const CarType& car, double stretch = 1.5) {
    return car.length / 64.0 * kAxisPixels * stretch / 2;
}
// Seen from the side nothing foreshortens a car: it is drawn longer still, to a car's proportions.
constexpr double kSideStretch = 2.8;

std::vector<Part> partsOf(const CarType& car, double half) {
    std::vector<Part> parts;
    if (car.kind == kCarKindCar) {
        addCarBody(parts, kCargoLooks[std::min<int>(car.cargo, 45)], half);
        addRunningGear(parts, half);
    } else {
        const int power = powerOf(car);
        const Rgb c = livery(power, car.engineType);
        if (car.kind == kCarKindTender)
            addTender(parts, c, half);
        else if (power == 0)
            addSteamEngine(parts, c, half, eraOf(car));
        else if (power == 1)
            addDieselEngine(parts, c, half, eraOf(car));
        else
            addElectricEngine(parts, c, half, eraOf(car) == 2);
    }
    return parts;
}

ImageSource drawnCarImage(const CarType& car, double sx, double sy) {
    const double half = halfLengthOf(car);
    const std::vector<Part> parts = partsOf(car, half);
    const Canvas picture = drawCar(parts, half, sx, sy);
    ImageSource image = levelledImage(picture, kOX, kOY, kInterfacePalette);
    for (uint32_t level = 3; level < kLevels; ++level) {
        const uint32_t k = 1u << (level - 2);
        image.frames[level].pieces[0] =
            runCodedPiece(thickReduction(picture, k, k / 4), -kOX / int(k), -kOY / int(k), level);
    }
    return image;
}

// The side view: orthographic, the near side (v < 0) toward the viewer, looked at a little from
// above so roofs show, the front to the left; light from the upper left and in front.
Canvas sideView(const std::vector<Part>& parts, double half, double scale, int w, int h, int baseY,
                int leftX) {
    constexpr double kTilt = 0.22;
    const double cosT = std::cos(kTilt), sinT = std::sin(kTilt), wv = kWidth / 2 + 0.3;
    const double lu = 0.55, lv = -0.55, lz = 0.63; // toward the light
    Canvas c{uint32_t(w), uint32_t(h)};
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const double u = half - (px + 0.5 - leftX) / scale;
            if (u < -half - 0.5 || u > half + 0.5) continue;
            // Screen height above the base for a point on the near plane; marching away lifts it.
            const double up = (baseY - py - 0.5) / scale;
            Sample s{};
            bool hit = false;
            for (double v = -wv; v <= wv && !hit; v += 0.08) {
                const double z = (up + (v + wv) * sinT) / cosT;
                if (z < 0) continue;
                for (const Part& p : parts)
                    if ((hit = sampleOf(p, u, v, z, s))) break;
            }
            if (!hit) continue;
            const double lit = s.nu * lu + s.nv * lv + s.nz * lz;
            int light = s.nz > 0.7 ? 2 : lit > 0.45 ? 1 : lit > -0.1 ? 0 : -1;
            if (light < 2 && s.nz > 0.35) ++light;
            c.pixels[size_t(py) * size_t(w) + size_t(px)] = tone(s.colour, light);
        }
    return c;
}

double topOf(const std::vector<Part>& parts) {
    double top = 0;
    for (const Part& p : parts)
        top = std::max(top, p.z1);
    return top;
}

} // namespace

Canvas carSideView(const CarType& car, int w, int h) {
    const double half = halfLengthOf(car, kSideStretch);
    const std::vector<Part> parts = partsOf(car, half);
    // One scale for every unit of a size, so a long engine shows longer than a short car.
    constexpr double kLongest = 41 / 64.0 * kAxisPixels * kSideStretch + 0.6, kTallest = 11.8;
    const double scale = std::min((w - 2) / kLongest, (h - 2) / kTallest);
    const int leftX = int(std::lround((w - 2 * half * scale) / 2));
    Canvas c = sideView(parts, half, scale, w, h, h - 1, leftX);
    if (w >= 40) rimFigure(c, grey(1));
    return c;
}

Canvas carSideViewAt(const CarType& car, double scale) {
    const double half = halfLengthOf(car, kSideStretch);
    const std::vector<Part> parts = partsOf(car, half);
    const int w = int(std::ceil(2 * half * scale)) + 2,
              h = int(std::ceil((topOf(parts) + kWidth * 0.25) * scale)) + 2;
    Canvas c = sideView(parts, half, scale, w, h, h - 1, 1);
    rimFigure(c, grey(1));
    return c;
}

ImageSource carImage(const CarType& car, int heading, int rotation) {
    static constexpr int kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    double x = kStepX[heading & 7], y = kStepY[heading & 7];
    for (int q = 0; q < (rotation & 3); ++q) {
        const double t = x;
        x = -y, y = t;
    }
    const double sx = 16 * (x - y), sy = 8 * (x + y);
    // The picture depends only on the screen heading: the four rotations share their drawings.
    static std::map<std::tuple<std::string, int, int>, ImageSource> drawn;
    const auto key = std::make_tuple(std::string(car.code, strnlen(car.code, 6)), int(sx), int(sy));
    auto it = drawn.find(key);
    if (it == drawn.end()) it = drawn.emplace(key, drawnCarImage(car, sx, sy)).first;
    return it->second;
}

} // namespace kit
