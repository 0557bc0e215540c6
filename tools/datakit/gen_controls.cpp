// The control kinds' image sets in the index conventions the kinds read, and the cursor sets: the
// software cursors in "mousco.imb" and one 32 x 32 system-cursor picture per cursor number.
#include "datakit/gen_building_art.h"
#include "datakit/gen_images.h"
#include "datakit/gen_train_art.h"
#include "datakit/gen_ui_art.h"
#include "detail_windows/station_screens_ids.h"
#include "editor/city_window_ids.h"
#include "editor/scenario_window_ids.h"
#include "mapview/main_window_ids.h"
#include "screens/file_windows_ids.h"
#include "screens/setup_window_ids.h"
#include "ui/cursor.h"
#include "world/tables/fixed_tables.h"
#include "world/terrain_tables.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include <cstdio>
#include <functional>

namespace kit {
namespace {

struct Picture {
    uint32_t w, h;
    std::function<void(Canvas&)> draw;
};

Bytes imageSetOf(const std::vector<Picture>& pictures) {
    std::vector<ImageSource> images;
    for (const Picture& p : pictures) {
        Canvas c(p.w, p.h);
        p.draw(c);
        ImageSource image;
        image.paletteNumber = kInterfacePalette;
        image.frames.push_back({{}, {runCodedPiece(c)}});
        images.push_back(std::move(image));
    }
    return encodeImageSet(images);
}

Picture box(uint32_t w, uint32_t h, uint8_t fill, uint8_t edge) {
    return {w, h, [=](Canvas& c) {
                c.fill(0, 0, int(w), int(h), fill);
                c.frame(0, 0, int(w), int(h), edge);
            }};
}

// A square raised key with an arrowhead pointing up (0), right (1), down (2) or left (3).
Picture arrowKey(uint32_t size, int direction, bool pressed) {
    return {size, size, [=](Canvas& c) {
                const int n = int(size), d = pressed ? 1 : 0, m = n / 2 + d, r = n / 4;
                slab(c, 0, 0, n, n, kConcrete, pressed);
                switch (direction) {
                case 0:
                    triangle(c, m - r, m + r / 2, m + r, m + r / 2, m, m - r, kNavy);
                    break;
                case 1:
                    triangle(c, m - r / 2, m - r, m - r / 2, m + r, m + r, m, kNavy);
                    break;
                case 2:
                    triangle(c, m - r, m - r / 2, m + r, m - r / 2, m, m + r, kNavy);
                    break;
                default:
                    triangle(c, m + r / 2, m - r, m + r / 2, m + r, m - r, m, kNavy);
                    break;
                }
            }};
}

// Buttons: 0 normal, 1 pressed.
Bytes buttonImages() {
    // The map editor's undo button turns its images to 28, 29 (undo) and 40, 41 (redo). The rows
    // between are clear: a button whose state looks past its own pair (the info panel's lock button)
    // must find nothing there to draw, as it did while the set held only the plain pair.
    auto raised = [](bool pressed) {
        return Picture{120, 30, [pressed](Canvas& c) { slab(c, 0, 0, 120, 30, kConcrete, pressed); }};
    };
    std::vector<Picture> pictures{raised(false), raised(true)};
    while (pictures.size() < 42)
        pictures.push_back(box(4, 4, kClear, kClear));
    // Undo turns back (an arrow curling to the left), redo forward.
    auto turn = [](bool redo, bool pressed) {
        return Picture{40, 40, [=](Canvas& c) {
                           slab(c, 0, 0, 40, 40, kConcrete, pressed);
                           const int d = pressed ? 1 : 0, dir = redo ? -1 : 1;
                           for (int a = 0; a <= 18; ++a) {
                               const double t = 3.14159 * a / 18;
                               c.fill(20 + d + int(std::lround(dir * 10 * std::cos(t))) - 1,
                                      22 + d - int(std::lround(10 * std::sin(t))) - 1, 3, 3, kNavy);
                           }
                           const int tip = 20 + d - dir * 10;
                           triangle(c, tip - 6, 22 + d, tip + 6, 22 + d, tip, 30 + d, kNavy);
                       }};
    };
    pictures[28] = turn(false, false);
    pictures[29] = turn(false, true);
    pictures[40] = turn(true, false);
    pictures[41] = turn(true, true);
    // 42, 43: the file options' wide slabs, room for the campaign's longer captions.
    auto wide = [](bool pressed) {
        return Picture{240, 30, [pressed](Canvas& c) { slab(c, 0, 0, 240, 30, kConcrete, pressed); }};
    };
    pictures.push_back(wide(false));
    pictures.push_back(wide(true));
    return imageSetOf(pictures);
}

// Check boxes: 0 unticked, 1 ticked.
Bytes checkBoxImages() {
    Picture ticked = box(16, 16, kWhite, kBlack);
    ticked.draw = [](Canvas& c) {
        c.fill(0, 0, 16, 16, kWhite);
        c.frame(0, 0, 16, 16, kBlack);
        c.fill(4, 4, 8, 8, kGreen);
    };
    return imageSetOf({box(16, 16, kWhite, kBlack), ticked});
}

// Scroll bars and lists: 0/1 first arrow, 2/3 second arrow, 4 trough, 5 thumb; for drop-downs
// 6 the closed box, 7/8 its button, 9/10/11 the pop-up's top, row and bottom.
// A list's scroll bar is its two arrows and the trough between them, as long as the trough picture.
Bytes listImages(int trough = 100) {
    return imageSetOf({arrowKey(16, 0, false),
                       arrowKey(16, 0, true),
                       arrowKey(16, 2, false),
                       arrowKey(16, 2, true),
                       box(16, trough, kDarkGrey, kBlack),
                       {16, 16, [](Canvas& c) { slab(c, 0, 0, 16, 16, kWheat); }},
                       box(140, 20, kNavy, kWhite),
                       arrowKey(20, 2, false),
                       arrowKey(20, 2, true),
                       box(160, 4, kGrey, kBlack),
                       box(160, 16, kNavy, kGrey),
                       box(160, 4, kGrey, kBlack)});
}

// Pictures: 0 a plain picture (a small landscape), 1 four pieces played once (a lamp going red,
// amber, green, blue; the image has four frames, as many as the steps it plays), 2 a 128 x 128
// backdrop tile (a dark woven cloth) for the screens that have no backdrop of their own.
Bytes pictureImages() {
    std::vector<ImageSource> images(3);
    Canvas plain(96, 64);
    verticalGradient(plain, 0, 0, 96, 30, {cube(1, 2, 4), cube(3, 4, 5)});
    landscape(plain, 30, 2);
    plain.frame(0, 0, 96, 64, grey(3));
    images[0].frames.push_back({{}, {runCodedPiece(plain)}});
    FrameSource played{{0, 1, 2, 3}, {}};
    const Ramp lamps[] = {
        kRedBarn, kYellowWall, {{cube(0, 2, 0), cube(0, 3, 0), cube(1, 5, 1), cube(4, 5, 4)}}, kBlueWall};
    for (const Ramp& lamp : lamps) {
        Canvas c(64, 48);
        slab(c, 0, 0, 64, 48, kTar);
        ball(c, 32, 24, 16, lamp);
        played.pieces.push_back(runCodedPiece(c));
    }
    images[1].frames.push_back(played);
    for (int i = 1; i < 4; ++i)
        images[1].frames.push_back({{}, {played.pieces[3]}});
    Canvas tile(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            tile.fill(x, y, 1, 1,
                      ((x / 2 + y / 2) % 2) ? (y % 2 ? grey(5) : grey(6)) : (x % 2 ? grey(4) : grey(5)));
    images[2].frames.push_back({{}, {plainPiece(tile, false)}});
    for (ImageSource& image : images)
        image.paletteNumber = kInterfacePalette;
    return encodeImageSet(images);
}

// Software cursors at the table's sizes, the hot spot marked; 19 and 20 overlay the busy cursor.
Bytes softwareCursors() {
    std::vector<Picture> pictures;
    for (int n = 0; n < kCursorCount; ++n) {
        const CursorShape& s = kCursorTable[n];
        const bool overlay = n == 19 || n == 20;
        uint32_t w = overlay ? 35 : s.width, h = overlay ? 53 : s.height;
        int hx = overlay ? 0 : s.hotX, hy = overlay ? 0 : s.hotY;
        pictures.push_back({w, h, [=](Canvas& c) {
                                if (overlay) {
                                    c.fill(12, n == 19 ? 10 : 30, 11, 11, n == 19 ? kWhite : kRed);
                                    return;
                                }
                                // A pointer whose tip is the hot spot, white in a black rim; a cross
                                // where the spot lies inside the picture rather than at its corner.
                                if (hx <= int(w) / 4 && hy <= int(h) / 4) {
                                    const int len = std::min(int(w) - hx, int(h) - hy) - 1;
                                    triangle(c, hx, hy, hx, hy + len, hx + len * 2 / 3, hy + len * 2 / 3,
                                             kBlack);
                                    triangle(c, hx + 1, hy + 2, hx + 1, hy + len - 2, hx + len * 2 / 3 - 2,
                                             hy + len * 2 / 3 - 1, kWhite);
                                    return;
                                }
                                c.fill(hx - 4, hy - 1, 9, 3, kBlack);
                                c.fill(hx - 1, hy - 4, 3, 9, kBlack);
                                c.fill(hx - 3, hy, 7, 1, kWhite);
                                c.fill(hx, hy - 3, 1, 7, kWhite);
                            }});
    }
    return imageSetOf(pictures);
}

// A system cursor: 0 transparent, 1 white, any other value black; an arrow from the hot spot.
Bytes systemCursor(int n) {
    const int hx = kSystemCursorHotSpots[n][0], hy = kSystemCursorHotSpots[n][1];
    Canvas c(32, 32, 0);
    for (int i = 0; i < 12; ++i) {
        c.fill(hx, hy + i, std::min(i + 1, 32 - hx), 1, kWhite);
        c.fill(hx + i, hy + i, 1, 1, kWhite + 1);
    }
    std::vector<ImageSource> images(1);
    images[0].paletteNumber = kInterfacePalette;
    images[0].frames.push_back({{}, {plainPiece(c, false)}});
    return encodeImageSet(images);
}

// The paint panel's set "bppaint.imb": 0 unused, 1 the panel's backdrop, 2..19 the paint tool's 18
// swatches (terrain types 0..8, then 12..20 of which 19 and 20 stay blank: no such types) and 20..37
// the mix tool's (mixes 0..17). A type's swatch is its ground tile shrunk whole into the frame, so it
// shows what the brush lays; a mix's is a patch of its colour, grained with its darker and lighter steps.
Bytes terrainSwatches() {
    std::vector<Picture> pictures{box(4, 4, kClear, kClear), box(460, 230, kLightGrey, kDarkGrey)};
    auto ground = [](int type) {
        return Picture{50, 24, [=](Canvas& c) {
                           for (int y = 1; y < 23; ++y)
                               for (int x = 1; x < 49; ++x)
                                   c.fill(x, y, 1, 1,
                                          plainGroundTexel(type, (x - 1) * 64 / 48, (y - 1) * 64 / 22));
                           c.frame(0, 0, 50, 24, grey(2));
                       }};
    };
    auto swatch = [](Rgb6 colour, uint32_t seed) {
        return Picture{50, 24, [=](Canvas& c) {
                           for (int y = 0; y < 24; ++y)
                               for (int x = 0; x < 50; ++x) {
                                   const uint32_t n = mix(uint32_t(x), uint32_t(y), seed) % 8;
                                   c.fill(x, y, 1, 1, pick(colour, n == 0 ? -1 : n == 7 ? 1 : 0));
                               }
                           c.frame(0, 0, 50, 24, grey(2));
                       }};
    };
    for (int i = 0; i < 18; ++i) {
        const int type = i < 9 ? i : i + 3;
        pictures.push_back(type >= kTerrainTypes ? box(50, 24, kGrey, kBlack) : ground(type));
    }
    for (int m = 0; m < 18; ++m)
        pictures.push_back(swatch(Rgb6{2, 5 - m / 4, m % 3}, uint32_t(100 + m)));
    return imageSetOf(pictures);
}

// The small engine and car pictures "side06_5.imb", one per picture index of the unit types: each
// unit in side view, so a cargo's car reads at a glance in the panels that list cargos by picture.
Bytes unitPictures() {
    int last = 0;
    for (const CarType& t : kCarTypes)
        if (t.imageIndex != 0xFFFF) last = std::max(last, int(t.imageIndex));
    std::vector<Picture> pictures(size_t(last) + 1, box(4, 4, kClear, kClear));
    for (const CarType& t : kCarTypes) {
        if (t.imageIndex == 0xFFFF) continue;
        const Canvas side = carSideView(t, 40, 16);
        pictures[t.imageIndex] = {40, 16, [side](Canvas& c) { c = side; }};
    }
    return imageSetOf(pictures);
}

// The build panels' backdrops "bpbackdr.imb": 0 blank, 1 the plain backdrop, 2..7 the same (232 x
// 230, the panel beside the narrow side list), 8 the overview panel's in sandbox mode and 9 its plain
// one (460 wide).
Bytes panelBackdrops() {
    std::vector<Picture> pictures{box(4, 4, kClear, kClear)};
    for (int i = 1; i < 8; ++i)
        pictures.push_back(box(232, 230, kLightGrey, kDarkGrey));
    pictures.push_back(box(460, 230, uint8_t(16 + 36 * 2 + 6 * 4 + 2), kDarkGrey));
    pictures.push_back(box(460, 230, kLightGrey, kDarkGrey));
    return imageSetOf(pictures);
}

// The station panel's picture "bpstatn.imb": 0 blank, 1..6 a station of art style 1..6 (or, with any
// style, of size 1..3): the station building as the station screen draws it, on its platform.
Bytes stationPictures() {
    std::vector<Picture> pictures{box(4, 4, kClear, kClear)};
    for (int i = 1; i <= 6; ++i)
        pictures.push_back({90, 70, [i](Canvas& c) {
                                verticalGradient(c, 0, 0, 90, 50, {cube(2, 3, 5), cube(4, 5, 5)});
                                c.fill(0, 50, 90, 20, kPlatform.tone[2]);
                                const char* names[3] = {"STAT1", "STAT2", "STAT3"};
                                paste(c, stationScenePicture(names[(i - 1) % 3], 80, 54, i - 1), 5, 4);
                                c.fill(0, 62, 90, 3, kSteel.tone[3]);
                                c.frame(0, 0, 90, 70, grey(3));
                            }});
    return imageSetOf(pictures);
}

// The track panel's backdrops "bptrack.imb": 2 + (era - 1) + 3 x electric: track on its ballast as
// the era laid it (timber sleepers on earth, on gravel, concrete sleepers), under wires when electric.
Bytes trackBackdrops() {
    std::vector<Picture> pictures{box(4, 4, kClear, kClear), box(4, 4, kClear, kClear)};
    for (int electric = 0; electric < 2; ++electric)
        for (int era = 1; era <= 3; ++era)
            pictures.push_back({232, 230, [=](Canvas& c) {
                                    verticalGradient(c, 0, 0, 232, 120, {cube(2, 3, 5), cube(4, 5, 5)});
                                    landscape(c, 110, uint32_t(era));
                                    speckle(c, 0, 150, 232, 50, era == 1 ? kSoil : kGravel, uint32_t(era), 2);
                                    for (int x = 4; x < 232; x += 14)
                                        slab(c, x, 160, 8, 30, era == 3 ? kConcrete : kTimber);
                                    for (int y : {166, 182}) {
                                        c.fill(0, y, 232, 3, kSteel.tone[3]);
                                        c.fill(0, y + 3, 232, 1, kSteel.tone[0]);
                                    }
                                    if (electric) {
                                        for (int x = 40; x < 232; x += 140) {
                                            slab(c, x, 60, 6, 110, kSteel);
                                            c.fill(x, 64, 60, 3, kSteel.tone[1]);
                                        }
                                        c.fill(0, 84, 232, 1, grey(2));
                                        line(c, 0, 70, 232, 70, grey(3));
                                    }
                                    c.frame(0, 0, 232, 230, grey(3));
                                }});
    return imageSetOf(pictures);
}

// The building panel's pictures "bpbuild.imb", one per picture index of the building kinds: the
// first building type that shows it, as the map draws it, on grass under the sky.
Bytes buildingPictures() {
    int last = 0;
    for (const BuildingType& t : kBuildingTypes)
        last = std::max(last, int(t.picture));
    std::vector<Picture> pictures;
    for (int n = 0; n <= last; ++n)
        pictures.push_back({100, 90, [n](Canvas& c) {
                                verticalGradient(c, 0, 0, 100, 60, {cube(2, 3, 5), cube(4, 5, 5)});
                                speckle(c, 0, 60, 100, 30, kGrass, uint32_t(n), 2);
                                for (const BuildingType& t : kBuildingTypes)
                                    if (t.picture == n && t.kind != 0) {
                                        const BuildingPicture p = buildingPicture(t, 0);
                                        paste(c, p.canvas, 50 - p.ox, 80 - p.oy);
                                        break;
                                    }
                                c.frame(0, 0, 100, 90, grey(3));
                            }});
    return imageSetOf(pictures);
}

// The main window's frame around the map for one look: 0 top and 1 bottom (1024 x 6), 2 left and 3
// right (6 x 508), in the look's colour.
Bytes mapFrame(uint8_t colour) {
    return imageSetOf({box(1024, 6, colour, kBlack), box(1024, 6, colour, kBlack),
                       box(6, 508, colour, kBlack), box(6, 508, colour, kBlack)});
}

constexpr uint8_t kParchment = uint8_t(16 + 36 * 5 + 6 * 5 + 3),
                  kParchmentDark = uint8_t(16 + 36 * 4 + 6 * 4 + 2);

// The buttons the company dialogs put in a box: 7 and 8 a choice's button (110 x 54, up and pressed),
// 10 and 11 the step up, 12 and 13 the step down (34 x 18, up and pressed).
void boxDialogButtons(std::vector<Picture>& pictures) {
    auto button = [](uint32_t w, uint32_t h, bool pressed, int arrow) -> Picture {
        return {w, h, [=](Canvas& c) {
                    c.fill(0, 0, int(w), int(h), pressed ? kParchmentDark : kParchment);
                    c.frame(0, 0, int(w), int(h), kBrown);
                    // A raised edge, sunk while pressed.
                    c.fill(1, 1, int(w) - 2, 1, pressed ? kBrown : kWhite);
                    c.fill(1, 1, 1, int(h) - 2, pressed ? kBrown : kWhite);
                    if (!arrow) return;
                    // A triangle pointing up (1) or down (-1), 9 rows high, centred.
                    const int cx = int(w) / 2 + (pressed ? 1 : 0), top = (int(h) - 9) / 2 + (pressed ? 1 : 0);
                    for (int r = 0; r < 9; ++r) {
                        const int half = arrow > 0 ? r : 8 - r;
                        c.fill(cx - half, top + r, 2 * half + 1, 1, kBrown);
                    }
                }};
    };
    pictures[7] = button(110, 54, false, 0);
    pictures[8] = button(110, 54, true, 0);
    pictures[10] = button(34, 18, false, 1);
    pictures[11] = button(34, 18, true, 1);
    pictures[12] = button(34, 18, false, -1);
    pictures[13] = button(34, 18, true, -1);
}

// A building rule's arrow, pointing right as the rule reads, from the cargos taken towards what comes of
// them: a shaft and a head, in black to read on the paper and on the leather boxes alike. The arrow of a rule
// that only takes its cargos meets a bar, as nothing comes out of it.
Picture ruleArrow(bool takesOnly) {
    constexpr int w = 36, h = 21, mid = h / 2, shaft = 5, head = 12, bar = 3;
    return {w, h, [=](Canvas& c) {
                const int tip = takesOnly ? w - bar - 1 : w - 1;
                c.fill(0, mid - shaft / 2, tip - head + 1, shaft, kBlack);
                triangle(c, tip - head, 0, tip - head, h - 1, tip, mid, kBlack);
                if (takesOnly) c.fill(w - bar, 0, bar, h, kBlack);
            }};
}

// The message box "eagled.imb": 0 the top part, 1 a stretch row, 2 the bottom part, 3 a button's
// frame, 7 and 8 a large offer button (up, down), 9 the text field's backing, 10/11 and 12/13 the
// small step buttons (up, down), 14 the frame around a car picture, 15 the frame around a building
// picture, 16 and 17 a building rule's arrows (it makes, it only takes), 21 and 22 the locator's frame
// strips, 23 a long field's frame; the others plain frames.
// The help box "helpd.imb": 0 the top, 1 a stretch row, 2 the bottom, 3 the foot (normal or compact).
Bytes messageBoxImages() {
    // Leather: mid-dark, so that both the dark ink of a box's text and the pale yellow of a hint's or
    // tip's title read on it (each above 4:1); on parchment the title was yellow on yellow.
    constexpr uint8_t kLeather = cube(3, 2, 1), kLeatherDark = cube(2, 1, 0);
    std::vector<Picture> pictures;
    for (int n = 0; n < 24; ++n)
        pictures.push_back(box(40, 40, kParchmentDark, kBrown));
    pictures[0] = {489, 137, [](Canvas& c) {
                       c.fill(0, 0, 489, 137, kLeather);
                       c.fill(0, 0, 489, 4, kBrown);
                       c.fill(0, 0, 4, 137, kBrown);
                       c.fill(485, 0, 4, 137, kBrown);
                   }};
    pictures[1] = {489, 46, [](Canvas& c) {
                       c.fill(0, 0, 489, 46, kLeather);
                       c.fill(0, 0, 4, 46, kBrown);
                       c.fill(485, 0, 4, 46, kBrown);
                   }};
    pictures[2] = {489, 244, [](Canvas& c) {
                       c.fill(0, 0, 489, 244, kLeather);
                       c.fill(0, 0, 4, 244, kBrown);
                       c.fill(485, 0, 4, 244, kBrown);
                       c.fill(0, 240, 489, 4, kBrown);
                       c.fill(20, 150, 449, 1, kLeatherDark);
                   }};
    pictures[3] = box(130, 40, kParchmentDark, kBrown);
    pictures[9] = box(337, 31, kWhite, kDarkGrey);
    pictures[16] = ruleArrow(false);
    pictures[17] = ruleArrow(true);
    pictures[21] = box(160, 8, kBrown, kBlack);
    pictures[22] = box(160, 8, kBrown, kBlack);
    boxDialogButtons(pictures);
    // Frames: only the edge is drawn, the picture inside shows through.
    auto frameOnly = [](uint32_t w, uint32_t h, int thickness) {
        return Picture{w, h, [=](Canvas& c) {
                           for (int t = 0; t < thickness; ++t)
                               c.frame(t, t, int(w) - 2 * t, int(h) - 2 * t, kBrown);
                       }};
    };
    // Around the car pop-up's 208 x 125 picture, 8 pixels out at the sides and 7 above and below.
    pictures[14] = frameOnly(224, 139, 3);
    pictures[15] = frameOnly(176, 104, 3);
    pictures[23] = frameOnly(367, 31, 2);
    return imageSetOf(pictures);
}

// The parts stack into one sheet, so only the sheet's outline is drawn: an edge where two parts meet
// would rule a line through the text and pictures that run on across the join.
Bytes helpBoxImages() {
    const uint8_t paper = uint8_t(16 + 36 * 5 + 6 * 5 + 5);
    auto part = [=](int h, bool top, bool bottom) {
        return Picture{355, uint32_t(h), [=](Canvas& c) {
                           c.fill(0, 0, 355, h, paper);
                           c.fill(0, 0, 1, h, kNavy);
                           c.fill(354, 0, 1, h, kNavy);
                           if (top) c.fill(0, 0, 355, 1, kNavy);
                           if (bottom) c.fill(0, h - 1, 355, 1, kNavy);
                       }};
    };
    return imageSetOf(
        {part(195, true, false), part(58, false, false), part(25, false, false), part(73, false, true)});
}

// The list choice's backing "trainbuy.imb" (its list "tbbuillb.imb" is drawn as "listbox.imb"), the tips' and
// hints' check box "eventset.imb" (0 unticked, 1 ticked; 6 and 7 the event editor's choice buttons) and the
// two-value sliders "horsb_2.imb" (0/1 the left arrow, 2/3 the right, 4 the trough, 5 the thumb). Image 0 the
// list choice's backing; 13 the purchase proposal's company list backing; 25/26 and 27/28 the train buy
// window's car-class buttons (up, down).
Bytes listChoiceBacking() {
    std::vector<Picture> pictures{box(319, 202, kNavy, kBrown)};
    while (pictures.size() < 25)
        pictures.push_back(pictures.size() == 13 ? box(352, 202, kNavy, kBrown) : box(4, 4, kClear, kClear));
    for (int k = 0; k < 4; ++k) // up (more), then down (fewer); each up and pressed
        pictures.push_back({17, 9, [k](Canvas& c) {
                                slab(c, 0, 0, 17, 9, kConcrete, k % 2);
                                if (k < 2)
                                    triangle(c, 5, 6, 11, 6, 8, 2, kNavy);
                                else
                                    triangle(c, 5, 2, 11, 2, 8, 6, kNavy);
                            }});
    return imageSetOf(pictures);
}
Bytes switchBoxImages() {
    // Ticked: a black tick across the white box, dark on both the box and the leather of the dialogs
    // it stands on (a brown square read as the leather itself).
    Picture ticked = box(17, 17, kWhite, kBrown);
    ticked.draw = [](Canvas& c) {
        c.fill(0, 0, 17, 17, kWhite);
        c.frame(0, 0, 17, 17, kBrown);
        for (int x = 3; x <= 6; ++x) // the short stroke down to the foot
            c.fill(x, x + 4, 2, 3, kBlack);
        for (int x = 7; x <= 13; ++x) // the long stroke up to the right
            c.fill(x, 17 - x, 2, 3, kBlack);
    };
    // 6 and 7: the event editor's choice buttons, not chosen and chosen; 2 to 5 are unused.
    std::vector<Picture> pictures{box(17, 17, kWhite, kBrown), ticked};
    while (pictures.size() < 6)
        pictures.push_back(box(4, 4, kClear, kClear));
    pictures.push_back(box(186, 28, kLightGrey, kDarkGrey));
    pictures.push_back(box(186, 28, kYellow, kBlack));
    return imageSetOf(pictures);
}
// The chat line's strip "chatline.imb": the whole strip, dark under the line's white letters, with a pale
// rule along its foot where it meets the map.
Bytes chatStripImages() {
    return imageSetOf({{1024, 24, [](Canvas& c) {
                            c.fill(0, 0, 1024, 24, kNavy);
                            c.fill(0, 23, 1024, 1, kLightGrey);
                        }}});
}
Bytes sliderImages() {
    return imageSetOf({arrowKey(16, 3, false),
                       arrowKey(16, 3, true),
                       arrowKey(16, 1, false),
                       arrowKey(16, 1, true),
                       box(220, 16, kDarkGrey, kBlack),
                       {12, 16, [](Canvas& c) { slab(c, 0, 0, 12, 16, kWheat); }}});
}

void writeControlImages(Output& out) {
    out.addPackItem(kMainPack, "eagled.imb", messageBoxImages());
    out.addPackItem(kMainPack, "helpd.imb", helpBoxImages());
    out.addPackItem(kMainPack, "trainbuy.imb", listChoiceBacking());
    out.addPackItem(kMainPack, "tbbuillb.imb", listImages());
    out.addPackItem(kMainPack, "eventset.imb", switchBoxImages());
    out.addPackItem(kMainPack, "chatline.imb", chatStripImages());
    out.addPackItem(kMainPack, "horsb_2.imb", sliderImages());
    out.addPackItem(kMainPack, "mwfrmm.imb", mapFrame(kDarkGrey));
    out.addPackItem(kMainPack, "mwfrms.imb", mapFrame(kGreen));
    out.addPackItem(kMainPack, "mwfrme.imb", mapFrame(kYellow));
    out.addPackItem(kMainPack, "bppaint.imb", terrainSwatches());
    out.addPackItem(kMainPack, "side06_5.imb", unitPictures());
    out.addPackItem(kMainPack, "bpbackdr.imb", panelBackdrops());
    out.addPackItem(kMainPack, "bpstatn.imb", stationPictures());
    out.addPackItem(kMainPack, "bptrack.imb", trackBackdrops());
    out.addPackItem(kMainPack, "bpbuild.imb", buildingPictures());
    out.addPackItem(kMainPack, "buttons.imb", buttonImages());
    out.addPackItem(kMainPack, "checkbox.imb", checkBoxImages());
    out.addPackItem(kMainPack, "listbox.imb", listImages());
    // The file chooser's list: its scroll bar runs the height of its twenty rows.
    out.addPackItem(kMainPack, kFileListImages, listImages(kFileListScrollBar - 32));
    out.addPackItem(kMainPack, kSetupFileListImages, listImages(kSetupFileListScrollBar - 32));
    out.addPackItem(kMainPack, kSetupPlayerListImages, listImages(kSetupPlayerListScrollBar - 32));
    // The lists longer or shorter than the common bar, each with a bar as long as its rows: the station
    // list's two stations, the city window's weights, the editor's building panel, the side list.
    out.addPackItem(kMainPack, kStationListImages, listImages(kStationListScrollBar - 32));
    out.addPackItem(kMainPack, kWeightListImages, listImages(kWeightListHeight - 32));
    out.addPackItem(kMainPack, kBuildingListImages, listImages(kBuildingListHeight - 32));
    out.addPackItem(kMainPack, kSideListImages, listImages(kSideListRowsHeight - 32));
    // The scenario settings pages' long lists.
    out.addPackItem(kMainPack, kEventListImages, listImages(kEventListHeight - 32));
    out.addPackItem(kMainPack, kRosterListImages, listImages(kRosterListHeight - 32));
    out.addPackItem(kMainPack, kKindListImages, listImages(kKindListHeight - 32));
    // The options window's drop-down list, drawn as the lists are.
    out.addPackItem(kMainPack, "trainbdl.imb", listImages());
    out.addPackItem(kMainPack, "pictures.imb", pictureImages());
    out.addPackItem(kMainPack, "mousco.imb", softwareCursors());
    for (int n = 0; n < kCursorCount; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "mousbw%02d.imb", n + 1);
        out.addPackItem(kMainPack, name, systemCursor(n));
    }
}

} // namespace

KIT_GENERATOR("control images", writeControlImages);

} // namespace kit
