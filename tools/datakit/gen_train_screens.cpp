// The train windows' image sets: the buy window's engine pictures "side11_8.imb" (one per picture
// index, drawn 40 pixels below their origin: the list places them 39 pixels above the row and its
// names 41 pixels below), the detail screen's cabs, the twelve gauge sets, its backdrop and picture
// set "tdmisc.imb", its switches "tdedit.imb", the stops' cargo pictures "side08_2.imb" and car
// pictures "side10_7.imb", the list's "trainlst.imb" (0 backdrop, 2-5 row backgrounds, 6 the
// consist's end), the rows' unit pictures "side15_1.imb" and buttons "trndbut.imb" (10/11 delete and
// replace, 12/13 and 14/15 the years), and the train pop-up's consist pictures "side05_0.imb".
#include "datakit/gen_images.h"
#include "datakit/gen_train_art.h"
#include "datakit/gen_ui_art.h"
#include "detail_windows/train_windows_ids.h"
#include "world/tables/fixed_tables.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kit {
namespace {

ImageSource imageOf(const Canvas& c, int32_t y = 0) {
    ImageSource image;
    image.paletteNumber = kInterfacePalette;
    image.frames.push_back({{}, {runCodedPiece(c, 0, y)}});
    return image;
}

// A plain raised face in the ramp, with nothing on it.
Canvas plate(uint32_t w, uint32_t h, const Ramp& ramp = kConcrete, bool pressed = false) {
    Canvas c(w, h);
    slab(c, 0, 0, int(w), int(h), ramp, pressed);
    return c;
}

// One picture per unit picture index; y is the pictures' offset below their origin.
Bytes unitPictureSet(uint32_t w, uint32_t h, int32_t y) {
    int last = 0;
    for (const CarType& t : kCarTypes)
        if (t.imageIndex != 0xFFFF) last = std::max(last, int(t.imageIndex));
    std::vector<ImageSource> images(size_t(last) + 1, imageOf(Canvas(4, 4), y));
    for (const CarType& t : kCarTypes)
        if (t.imageIndex != 0xFFFF) images[t.imageIndex] = imageOf(carSideView(t, int(w), int(h)), y);
    return encodeImageSet(images);
}

// The train pop-up's consist, one picture per unit picture index: each unit as long as it is at one
// scale, its wheels on the row's foot (rowHeight below the origin), so units set one pixel apart read
// as the train they make.
Bytes consistPictureSet(double scale, int32_t rowHeight) {
    int last = 0;
    for (const CarType& t : kCarTypes)
        if (t.imageIndex != 0xFFFF) last = std::max(last, int(t.imageIndex));
    std::vector<ImageSource> images(size_t(last) + 1, imageOf(Canvas(4, 4)));
    for (const CarType& t : kCarTypes)
        if (t.imageIndex != 0xFFFF) {
            const Canvas side = carSideViewAt(t, scale);
            images[t.imageIndex] = imageOf(side, rowHeight - int32_t(side.height));
        }
    return encodeImageSet(images);
}

// The small cargo pictures, one per unit picture index like the unit sets: a car that carries a
// cargo shows its cargo on a pale raised badge, so it reads on the dark stop rows and the light
// pages alike; the engines, tenders, the dining car and the caboose, which carry none, show their
// side view.
Bytes cargoPictureSet(uint32_t w, uint32_t h) {
    int last = 0;
    for (const CarType& t : kCarTypes)
        if (t.imageIndex != 0xFFFF) last = std::max(last, int(t.imageIndex));
    std::vector<ImageSource> images(size_t(last) + 1, imageOf(Canvas(4, 4)));
    for (const CarType& t : kCarTypes) {
        if (t.imageIndex == 0xFFFF) continue;
        if (t.cargo >= kCargoTypeRows) {
            images[t.imageIndex] = imageOf(carSideView(t, int(w), int(h)));
            continue;
        }
        Canvas c(w, h);
        slab(c, 0, 0, int(w), int(h), Ramp{{cube(4, 4, 3), cube(5, 4, 3), cube(5, 5, 4), cube(5, 5, 5)}});
        cargoPicture(c, int(w - h) / 2 + 1, 1, int(h) - 2, t.cargo);
        images[t.imageIndex] = imageOf(c);
    }
    return encodeImageSet(images);
}

// A gauge: a round dial in a brass bezel, its needle sweeping from the left stop to the right one
// as the frame number grows; the face's tint and the mark at its foot tell sand, oil and the
// throttle's dial apart.
enum class Gauge { Sand, Oil, Dial };
Canvas dial(Gauge kind, int n, int frames) {
    Canvas c(80, 80);
    static const Ramp kBrass{{cube(2, 1, 0), cube(3, 2, 0), cube(4, 3, 1), cube(5, 5, 2)}};
    ball(c, 40, 40, 38, kBrass);
    const uint8_t face = kind == Gauge::Sand ? cube(5, 5, 4) : kind == Gauge::Oil ? cube(4, 5, 5) : grey(23);
    disc(c, 40, 40, 32, face);
    for (int k = 0; k <= 10; ++k) { // the scale
        const double a = 3.14159 * (1.25 - 1.5 * k / 10);
        line(c, 40 + int(std::lround(26 * std::cos(a))), 40 - int(std::lround(26 * std::sin(a))),
             40 + int(std::lround(31 * std::cos(a))), 40 - int(std::lround(31 * std::sin(a))),
             k >= 8 ? cube(4, 0, 0) : grey(3));
    }
    if (kind == Gauge::Sand)
        for (int j = 0; j < 6; ++j)
            c.fill(40 - j, 56 + j, 2 * j + 1, 1, kSand.tone[2]);
    if (kind == Gauge::Oil) {
        triangle(c, 40, 52, 36, 59, 44, 59, cube(1, 1, 0));
        disc(c, 40, 60, 4, cube(1, 1, 0));
    }
    const double f = frames > 1 ? double(n) / (frames - 1) : 0, a = 3.14159 * (1.25 - 1.5 * f);
    line(c, 40, 40, 40 + int(std::lround(27 * std::cos(a))), 40 - int(std::lround(27 * std::sin(a))),
         cube(3, 0, 0), 2);
    disc(c, 40, 40, 3, grey(4));
    return c;
}

// The throttle: a lever on its notched quadrant, pulled from closed (left) to full (right).
Canvas lever(int n, int frames) {
    Canvas c(80, 80);
    for (int k = 0; k < 9; ++k) {
        const double a = 3.14159 * (0.85 - 0.7 * k / 8);
        disc(c, 40 + int(std::lround(34 * std::cos(a))), 66 - int(std::lround(34 * std::sin(a))), 3,
             kSteel.tone[3]);
    }
    const double f = frames > 1 ? double(n) / (frames - 1) : 0, a = 3.14159 * (0.85 - 0.7 * f);
    const int tx = 40 + int(std::lround(40 * std::cos(a))), ty = 66 - int(std::lround(40 * std::sin(a)));
    line(c, 40, 66, tx, ty, kSteel.tone[1], 4);
    line(c, 39, 65, tx - 1, ty - 1, kSteel.tone[3], 1);
    ball(c, tx, ty, 6, kRedBarn);
    ball(c, 40, 68, 9, kSteel);
    return c;
}

Bytes dialSet(Gauge kind, int frames) {
    std::vector<ImageSource> images;
    for (int n = 0; n < frames; ++n)
        images.push_back(imageOf(dial(kind, n, frames)));
    return encodeImageSet(images);
}

Bytes leverSet(int frames) {
    std::vector<ImageSource> images;
    for (int n = 0; n < frames; ++n)
        images.push_back(imageOf(lever(n, frames)));
    return encodeImageSet(images);
}

Bytes setOf(const std::vector<Canvas>& canvases) {
    std::vector<ImageSource> images;
    for (const Canvas& c : canvases)
        images.push_back(imageOf(c));
    return encodeImageSet(images);
}

// The train list: 0 the backdrop (a dark panel), 2 to 5 the rows (dark boards, alternating), 6 the
// consist's end (a buffer stop), 7 to 17 small slate plates.
Bytes listPictures() {
    std::vector<Canvas> v{plate(64, 64, kTar), plate(8, 8)};
    for (int k = 0; k < 4; ++k) {
        Canvas row(kListRowW, kListRowH);
        // Dark boards: the rows' white words and their losses in the warning colour both read on them.
        verticalGradient(row, 0, 0, kListRowW, kListRowH,
                         k % 2 ? std::vector<uint8_t>{grey(5), grey(3)}
                               : std::vector<uint8_t>{cube(1, 1, 1), cube(1, 1, 0)});
        row.frame(0, 0, kListRowW, kListRowH, grey(12));
        v.push_back(row);
    }
    Canvas end(12, 30);
    end.fill(2, 8, 8, 14, kTimber.tone[2]);
    end.fill(2, 8, 2, 14, kTimber.tone[3]);
    end.fill(0, 12, 12, 3, cube(4, 0, 0));
    end.fill(4, 22, 4, 8, kSteel.tone[1]);
    v.push_back(end);
    for (int n = 7; n < 18; ++n)
        v.push_back(plate(40, 28, kSlate));
    return setOf(v);
}

// The row buttons: 10 and 11 a long plate up and pressed, 12 to 15 the year arrows (left, right; up
// and pressed).
Bytes rowButtons() {
    std::vector<Canvas> v;
    for (int n = 0; n < 10; ++n)
        v.push_back(plate(8, 8));
    for (bool pressed : {false, true})
        v.push_back(plate(60, 25, kConcrete, pressed));
    for (int k = 0; k < 4; ++k) {
        Canvas b = plate(24, 14, kConcrete, k % 2);
        const int dir = k < 2 ? -1 : 1;
        triangle(b, 12 + 4 * dir, 7, 12 - 3 * dir, 3, 12 - 3 * dir, 10, kNavy);
        v.push_back(b);
    }
    return setOf(v);
}

// The cab seen from the driver's place, three views a kind: the steam engine's backhead with its
// firebox door, glowing brighter each view; the diesel's and the electric's desks with their dials.
Bytes cabs(int kind) {
    std::vector<Canvas> v;
    for (int n = 0; n < 3; ++n) {
        Canvas c(110, 80);
        verticalGradient(c, 0, 0, 110, 30, {cube(2, 3, 4), cube(3, 4, 5)}); // through the front windows
        c.fill(0, 12, 110, 3, grey(3));
        c.fill(53, 0, 4, 30, grey(3));
        if (kind == 0) {
            speckle(c, 0, 30, 110, 50, kTar, 5, 2);
            ball(c, 55, 58, 22, kSteel);
            c.fill(42, 56, 26, 16, grey(2));
            const uint8_t fire[3] = {cube(3, 1, 0), cube(5, 2, 0), cube(5, 4, 1)};
            c.fill(44, 58, 22, 12, fire[n]);
            c.fill(48, 60, 14, 8, n == 2 ? cube(5, 5, 3) : fire[n]);
            for (int g : {20, 90}) { // the steam and boiler pressure gauges
                disc(c, g, 40, 8, grey(3));
                disc(c, g, 40, 7, grey(22));
                line(c, g, 40, g + 4, 36, grey(2));
            }
        } else {
            c.fill(0, 30, 110, 50, kind == 1 ? cube(1, 1, 1) : cube(0, 1, 2));
            slab(c, 6, 40, 98, 34, kind == 1 ? kOlive : kBlueWall);
            for (int g = 0; g < 3; ++g) {
                disc(c, 24 + g * 31, 54, 9, grey(2));
                disc(c, 24 + g * 31, 54, 8, grey(22));
                line(c, 24 + g * 31, 54, 24 + g * 31 + 3 + n * 2, 48 + g, cube(4, 0, 0));
            }
            for (int l = 0; l < 3; ++l)
                c.fill(18 + l * 6, 66, 4, 4, l <= n ? cube(0, 5, 0) : cube(1, 2, 1));
        }
        v.push_back(c);
    }
    return setOf(v);
}

constexpr uint8_t kLoad = cube(4, 2, 1);

// An open wagon w wide with its body's top at y, loaded to the fraction given; a full load heaps
// above the rim.
void wagon(Canvas& c, int x, int y, int w, double load) {
    c.fill(x, y, w, 7, grey(4));
    c.fill(x + 1, y + 1, w - 2, 5, grey(18));
    const int filled = int(std::lround(5 * load));
    c.fill(x + 1, y + 6 - filled, w - 2, filled, kLoad);
    if (load >= 1.0) c.fill(x + 3, y - 1, w - 6, 2, kLoad);
    c.fill(x + 2, y + 7, 3, 3, grey(2));
    c.fill(x + w - 5, y + 7, 3, 3, grey(2));
}

// An arrow from (x0, y0) to (x1, y1), straight along one axis, its head at the end.
void arrow(Canvas& c, int x0, int y0, int x1, int y1, uint8_t colour) {
    line(c, x0, y0, x1, y1, colour, 2);
    const int dx = (x1 > x0) - (x1 < x0), dy = (y1 > y0) - (y1 < y0);
    triangle(c, x1 + 2 * dx, y1 + 2 * dy, x1 - 3 * dx - 3 * dy, y1 - 3 * dy - 3 * dx, x1 - 3 * dx + 3 * dy,
             y1 - 3 * dy + 3 * dx, colour);
}

// The loading options' pictures, 34 x 20: 0 a half-loaded wagon with an arrow down and one up (loads
// are taken off and on as usual); 1 a loaded wagon handing its load across to an empty one (cargo
// this station does not take is put down for another train); 2 an empty wagon over the load it put
// down (everything is unloaded); 3 a full wagon with a padlock (the loads stay aboard).
Canvas loadingOption(int option) {
    constexpr uint8_t kOff = cube(5, 3, 0), kOn = cube(0, 5, 1), kLock = cube(5, 4, 0);
    Canvas c = plate(34, 20, option == 0 ? kConcrete : kBlueWall);
    switch (option) {
    case 0:
        wagon(c, 9, 6, 16, 0.5);
        arrow(c, 4, 3, 4, 14, kOff);
        arrow(c, 29, 14, 29, 3, kOn);
        break;
    case 1:
        wagon(c, 1, 7, 12, 1.0);
        wagon(c, 21, 7, 12, 0.0);
        arrow(c, 13, 4, 20, 4, kOff);
        break;
    case 2:
        wagon(c, 9, 1, 16, 0.0);
        arrow(c, 4, 2, 4, 12, kOff);
        triangle(c, 10, 18, 24, 18, 17, 13, kLoad); // the load, put down
        c.fill(8, 18, 18, 1, grey(6));
        break;
    default:
        wagon(c, 4, 6, 18, 1.0);
        // A padlock on the wagon's side: its shackle, then its body.
        c.frame(25, 4, 6, 6, grey(6));
        c.fill(24, 8, 8, 7, kLock);
        c.fill(27, 10, 2, 3, grey(2));
        break;
    }
    return c;
}

// The detail screen's set with the route editing's pictures: 2 and 3 the next-stop marks (a green
// signal, a plain one), 4 the insertion marker (a red arrowhead), 5 a stop row's background, 6-8
// the waiting option (none, a half-filled and a full clock) and 25-28 the loading option, each a
// wagon and what becomes of its load (loadingOption).
Bytes detailMiscSet() {
    std::vector<Canvas> v{plate(64, 64, kSlate)};
    for (int n = 1; n < 29; ++n)
        v.push_back(plate(40, 28, kSlate));
    auto signal = [](bool green) {
        Canvas c = plate(40, 28, kSlate);
        c.fill(12, 4, 16, 20, grey(2));
        disc(c, 20, 9, 4, green ? cube(1, 1, 1) : cube(5, 0, 0));
        disc(c, 20, 19, 4, green ? cube(0, 5, 1) : cube(1, 1, 1));
        return c;
    };
    v[2] = signal(true);
    v[3] = signal(false);
    Canvas marker(10, 10);
    triangle(marker, 0, 0, 0, 9, 9, 5, cube(5, 0, 0));
    v[4] = marker;
    // The stop rows' background: dark, so the stop's name and status, drawn in the light ink, read on it.
    Canvas row(kStopRowW, kStopRowH);
    verticalGradient(row, 0, 0, kStopRowW, kStopRowH, {cube(0, 1, 2), cube(0, 0, 1)});
    row.frame(0, 0, kStopRowW, kStopRowH, grey(8));
    v[5] = row;
    for (int n = 0; n < 3; ++n) {
        Canvas c = plate(36, 20, n == 0 ? kConcrete : kYellowWall);
        disc(c, 18, 10, 7, grey(23));
        for (int a = 0; n && a <= 12 * n; ++a) // the part of the dial the wait fills
            line(c, 18, 10, 18 + int(std::lround(6 * std::sin(a * 0.2618))),
                 10 - int(std::lround(6 * std::cos(a * 0.2618))), cube(4, 2, 0));
        line(c, 18, 10, 18, 5, grey(2));
        v[size_t(6 + n)] = c;
    }
    for (int n = 0; n < 4; ++n)
        v[size_t(25 + n)] = loadingOption(n);
    return setOf(v);
}

// The edit-mode toggle and the all-stops radio pair: 6 and 7 a radio off and on, 8 and 9 the toggle
// (a pencil, up and pressed).
Bytes editSwitches() {
    std::vector<Canvas> v(6, plate(8, 8));
    Canvas off(20, 20), on(20, 20);
    disc(off, 10, 10, 8, grey(3));
    disc(off, 10, 10, 6, grey(22));
    on = off;
    ball(on, 10, 10, 4, kRedBarn);
    v.push_back(off);
    v.push_back(on);
    for (bool pressed : {false, true}) {
        Canvas c = plate(40, 28, pressed ? kYellowWall : kConcrete, pressed);
        line(c, 12, 20, 27, 6, kWheat.tone[2], 4);
        line(c, 12, 20, 14, 18, grey(2), 2);
        line(c, 26, 7, 28, 5, cube(4, 2, 2), 4);
        v.push_back(c);
    }
    return setOf(v);
}

void writeTrainScreenImages(Output& out) {
    // From the row's top pixel down to the line its name starts on (41), clear of the name.
    out.addPackItem(kMainPack, "side11_8.imb", unitPictureSet(120, 40, 40));
    out.addPackItem(kMainPack, "side15_1.imb", unitPictureSet(48, 20, 0));
    // In the 20 pixels the pop-up leaves between its title and its lines.
    out.addPackItem(kMainPack, "side05_0.imb", consistPictureSet(1.3, 18));
    out.addPackItem(kMainPack, "td_steam.imb", cabs(0));
    out.addPackItem(kMainPack, "td_diese.imb", cabs(1));
    out.addPackItem(kMainPack, "td_elect.imb", cabs(2));
    for (const char* kind : {"tds", "tdd", "tde"}) {
        const std::string k = kind;
        out.addPackItem(kMainPack, k + "_sand.imb", dialSet(Gauge::Sand, kSandGaugeFrames));
        out.addPackItem(kMainPack, k + "_oil.imb", dialSet(Gauge::Oil, kOilGaugeFrames));
        out.addPackItem(kMainPack, k + "_thro.imb", leverSet(kThrottleGaugeFrames));
        out.addPackItem(kMainPack, k + "_thdi.imb", dialSet(Gauge::Dial, kThrottleDialFrames));
    }
    out.addPackItem(kMainPack, "tdmisc.imb", detailMiscSet());
    out.addPackItem(kMainPack, "tdedit.imb", editSwitches());
    // The stops' cargo pictures in the stop list (and the further pictures of a cargo's stack), and
    // the car panel's bigger car pictures.
    out.addPackItem(kMainPack, "side08_2.imb", cargoPictureSet(20, 14));
    // Low enough that a car and its name, under it, share the car panel's closest row pitch (33).
    out.addPackItem(kMainPack, "side10_7.imb", unitPictureSet(60, 16, 0));
    out.addPackItem(kMainPack, "trainlst.imb", listPictures());
    out.addPackItem(kMainPack, "trndbut.imb", rowButtons());
}

} // namespace

KIT_GENERATOR("train screen images", writeTrainScreenImages);

} // namespace kit
