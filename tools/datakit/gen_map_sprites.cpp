// The map's own sprites: ownership flags in each logo's colour, bridge and raised-track decks with
// their supports, catenary masts per track shape and rotation, the station cargo box, and the map
// editor's city markers. Drawn for zoom 5 (cells 32 x 16 pixels) unless said otherwise.
#include "datakit/gen_company_art.h"
#include "datakit/gen_images.h"
#include "mapview/sprites.h"
#include "railway/track_graphics.h"
#include "world/tables/track_shapes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kit {

namespace {

constexpr uint8_t clampedGrey(int level) { // 0 black .. 23 white
    return uint8_t(232 + std::clamp(level, 0, 23));
}

void put(Canvas& c, int x, int y, uint8_t colour) {
    if (x >= 0 && y >= 0 && x < int(c.width) && y < int(c.height))
        c.pixels[size_t(y) * c.width + size_t(x)] = colour;
}
void line(Canvas& c, float x0, float y0, float x1, float y1, uint8_t colour) {
    const int steps = int(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        put(c, int(std::lround(x0 + (x1 - x0) * t)), int(std::lround(y0 + (y1 - y0) * t)), colour);
    }
}

// Screen steps to the next cell's centre at zoom 5, by screen direction (0 up-right, clockwise).
constexpr int kScreenStep[8][2] = {{16, -8}, {32, 0},  {16, 8},   {0, 16},
                                   {-16, 8}, {-32, 0}, {-16, -8}, {0, -16}};

// ---- Flags ----

Canvas flagPicture(int logo) {
    Canvas c(12, 20);
    c.fill(1, 2, 1, 18, clampedGrey(4)); // pole
    put(c, 1, 1, clampedGrey(20));
    c.fill(2, 2, 10, 7, clampedGrey(2));
    c.fill(3, 3, 8, 5, logoColour(logo));
    c.fill(3, 5, 8, 1, emblemInk(logo)); // a stripe, so flags of near colours differ
    return c;
}

// ---- Decks and supports ----

constexpr int kDeckW = 56, kDeckH = 36, kDeckOX = 28, kDeckOY = 14;

// A deck along axis a, centred on the origin, half a cell either way (a hair more, so decks of
// neighbouring cells meet): ballast, sleepers and rails on top like the track on the ground, and
// sides of steel girders (a bridge) or brick (raised track), the side toward the light lit.
Canvas deckPicture(int axis, bool doubleTrack, bool raised) {
    Canvas c(kDeckW, kDeckH);
    // The axis in map cells: screen x = 16 (mx - my), y = 8 (mx + my).
    const double sx = kScreenStep[axis][0], sy = kScreenStep[axis][1];
    const double ax = (sx / 16 + sy / 8) / 2, ay = (sy / 8 - sx / 16) / 2,
                 step = std::sqrt(ax * ax + ay * ay);
    const double reach = step / 2 + 0.03, dx = ax / step, dy = ay / step;
    const double half = doubleTrack ? 0.36 : 0.21;
    constexpr int kThickness = 3;
    const uint8_t sideLit = raised ? cube(3, 1, 1) : cube(1, 1, 2),
                  sideShade = raised ? cube(2, 0, 0) : cube(0, 0, 1);
    for (int y = 0; y < kDeckH; ++y)
        for (int x = 0; x < kDeckW; ++x)
            for (int lift = 0; lift <= kThickness; ++lift) {
                const double px = x - kDeckOX + 0.5, py = y - kDeckOY - lift + 0.5;
                const double mx = (px / 16 + py / 8) / 2, my = (py / 8 - px / 16) / 2;
                const double along = mx * dx + my * dy, across = -mx * dy + my * dx;
                if (std::abs(along) > reach || std::abs(across) > half) continue;
                uint8_t colour;
                if (lift > 0) {
                    // Which long side this is: its outward normal against light from the screen's left.
                    const double nx = -dy * (across < 0 ? -1 : 1), ny = dx * (across < 0 ? -1 : 1);
                    const bool lit = nx * -0.35 + ny * 0.94 > 0;
                    const bool joint =
                        raised ? (lift == 2) : (int(std::floor(along * 12)) % 2 == 0 && lift == 2);
                    colour = joint ? clampedGrey(4) : lit ? sideLit : sideShade;
                } else {
                    const double t = doubleTrack ? std::abs(std::abs(across) - 0.17) : std::abs(across);
                    if (std::abs(across) > half - 0.04)
                        colour = raised ? cube(3, 2, 2) : cube(1, 1, 2); // the parapet
                    else if (t > 0.065 && t < 0.1)
                        colour = clampedGrey(20); // a rail
                    else if (t < 0.13 && std::fmod(std::abs(along) * 8 + 8, 1.0) < 0.4)
                        colour = cube(2, 1, 0);
                    else
                        colour = clampedGrey(14);
                }
                put(c, x, y, colour);
                break;
            }
    return c;
}

Canvas supportPicture(int axis, bool raised) {
    Canvas c(16, 24);
    const int w = axis == 1 ? 4 : 6;
    const uint8_t lit = raised ? cube(3, 1, 1) : cube(1, 1, 2),
                  shade = raised ? cube(2, 0, 0) : cube(0, 0, 1);
    for (int y = 2; y < 20; ++y)
        for (int x = 8 - w / 2; x < 8 + w / 2; ++x)
            put(c, x, y, x < 8 ? lit : shade);
    c.fill(8 - w / 2 - 1, 20, w + 2, 2, shade); // footing
    return c;
}

Bytes deckSet(bool raised) {
    std::vector<ImageSource> images;
    for (int dbl = 0; dbl < 2; ++dbl)
        for (int a = 0; a < 4; ++a)
            images.push_back(levelledImage(deckPicture(a, dbl != 0, raised), kDeckOX, kDeckOY, kLitPalette));
    for (int a = 0; a < 4; ++a)
        images.push_back(levelledImage(supportPicture(a, raised), 8, -4, kLitPalette)); // below the deck
    return encodeImageSet(images);
}

// ---- Catenary ----

// The first direction mask of each track shape.
std::vector<uint8_t> shapeMasks() {
    std::vector<uint8_t> masks(size_t(trackShapeCount()), 0);
    for (int m = 255; m > 0; --m)
        if (kTrackShapes[size_t(m)].directionCount != kNoTrackShape)
            masks[kTrackShapes[size_t(m)].shape] = uint8_t(m);
    return masks;
}

constexpr int kMastW = 40, kMastH = 36, kMastOX = 20, kMastOY = 28;

// A mast beside the track at (side x offset): a steel pole on a concrete footing, lit on its left
// like the map's buildings, its braced arm reaching over the track to an insulator, and the wire along
// the track's directions as seen in this rotation.
void drawMast(Canvas& c, int sideX, uint8_t screenMask) {
    const uint8_t lit = clampedGrey(11), shade = clampedGrey(5), arm = clampedGrey(8), wire = clampedGrey(2);
    const uint8_t footing = clampedGrey(15), footingShade = clampedGrey(10), insulator = cube(4, 3, 2);
    const int foot = kMastOY, top = kMastOY - 18, x = kMastOX + sideX;
    c.fill(x, top, 1, foot - top, lit);
    c.fill(x + 1, top, 1, foot - top, shade);
    c.fill(x - 1, foot - 1, 2, 2, footing);
    c.fill(x + 1, foot - 1, 2, 2, footingShade);
    line(c, float(x), float(top + 1), float(kMastOX), float(top + 1), arm);
    line(c, float(x), float(top + 5), float((x + kMastOX) / 2), float(top + 1), arm);
    c.fill(kMastOX - 1, top + 2, 1, 2, insulator);
    for (int s = 0; s < 8; ++s)
        if (screenMask & (1u << s))
            line(c, float(kMastOX), float(top + 3), float(kMastOX + kScreenStep[s][0] / 2),
                 float(top + 3 + kScreenStep[s][1] / 2), wire);
}

uint8_t screenMask(uint8_t mask, int rotation) {
    uint8_t out = 0;
    for (int d = 0; d < 8; ++d)
        if (mask & (1u << d)) out |= uint8_t(1u << ((d - 2 * rotation) & 7));
    return out;
}

Bytes fittingSet(bool doubleTrack, int rotation) {
    const std::vector<uint8_t> masks = shapeMasks();
    std::vector<ImageSource> images;
    auto add = [&](const Canvas& c) { images.push_back(levelledImage(c, kMastOX, kMastOY, kLitPalette)); };
    if (!doubleTrack) {
        for (uint8_t mask : masks) {
            Canvas c(kMastW, kMastH);
            drawMast(c, 7, screenMask(mask, rotation));
            add(c);
        }
    } else {
        for (int k = 0; k < 4; ++k)
            add(Canvas(1, 1));
        for (uint8_t mask : masks) {
            Canvas back(kMastW, kMastH), front(kMastW, kMastH);
            drawMast(back, -9, screenMask(mask, rotation));
            drawMast(front, 9, screenMask(mask, rotation));
            add(front); // 2 shape + 4, drawn after what stands on the track
            add(back);  // 2 shape + 5, drawn before
        }
    }
    return encodeImageSet(images);
}

// ---- Cargo box ----

ImageSource unscaledImage(const Canvas& c) {
    ImageSource image;
    image.paletteNumber = kInterfacePalette;
    image.frames.push_back({{}, {runCodedPiece(c)}});
    return image;
}

Bytes cargoBoxFrame() {
    Canvas c(24 + 126, 77);
    // A tab reaching left toward the station, then the panel's border.
    for (int y = 30; y < 46; ++y)
        for (int x = 24 - std::min(y - 29, 46 - y); x < 24; ++x)
            put(c, x, y, kDarkGrey);
    c.frame(24, 0, 126, 77, kBlack);
    c.frame(25, 1, 124, 75, kLightGrey);
    c.frame(26, 2, 122, 73, kDarkGrey);
    return encodeImageSet({unscaledImage(c)});
}

Bytes cargoBoxBack() {
    Canvas c(kCargoBoxTile, kCargoBoxTile, clampedGrey(19));
    for (int y = 0; y < kCargoBoxTile; ++y)
        for (int x = 0; x < kCargoBoxTile; ++x)
            if ((x + y) % 8 == 0) put(c, x, y, clampedGrey(17));
    return encodeImageSet({unscaledImage(c)});
}

// ---- City markers ----

Canvas markerPicture(int marker, int rotation) {
    Canvas c(16, 24);
    static constexpr uint8_t kColour[kCityMarkerImages] = {kYellow, kRed, kGreen, kBlue};
    c.fill(7, 4, 2, 20, clampedGrey(4));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8 - std::abs(y - 4); ++x)
            put(c, (rotation & 1) ? 6 - x : 9 + x, y + 1, kColour[marker]);
    return c;
}

void writeMapSprites(Output& out) {
    std::vector<ImageSource> flags;
    for (int logo = 0; logo < kFlagImages; ++logo)
        flags.push_back(levelledImage(flagPicture(logo), 1, 19, kLitPalette));
    out.addPackItem(kMainPack, kFlagSetName, encodeImageSet(flags));
    out.addPackItem(kMainPack, kDeckSetNames[0], deckSet(false));
    out.addPackItem(kMainPack, kDeckSetNames[1], deckSet(true));
    for (int r = 0; r < 4; ++r) {
        out.addPackItem(kMainPack, fittingSetName(false, r), fittingSet(false, r));
        out.addPackItem(kMainPack, fittingSetName(true, r), fittingSet(true, r));
        std::vector<ImageSource> markers;
        for (int m = 0; m < kCityMarkerImages; ++m)
            markers.push_back(levelledImage(markerPicture(m, r), 8, 23, kLitPalette));
        out.addPackItem(kMainPack, cityMarkerSetName(r), encodeImageSet(markers));
    }
    out.addPackItem(kMainPack, kCargoBoxFrameSet, cargoBoxFrame());
    out.addPackItem(kMainPack, kCargoBoxBackSet, cargoBoxBack());
}

} // namespace

KIT_GENERATOR("map sprites", writeMapSprites);

} // namespace kit
