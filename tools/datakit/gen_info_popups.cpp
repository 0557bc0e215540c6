// The information pop-ups' pictures: "bpbuildi.imb", one per building kind (the kind's first building
// type as the map draws it, on a patch of ground under the sky), and the car-type pop-up's backdrop
// "carbkg.imb" (a clouded sky over a slope of grass and the ballast the engine stands on).
#include "datakit/gen_building_art.h"
#include "datakit/gen_images.h"
#include "datakit/gen_ui_art.h"
#include "world/tables/fixed_tables.h"

#include <array>

namespace kit {
namespace {

ImageSource imageOf(const Canvas& c) {
    ImageSource image;
    image.paletteNumber = kInterfacePalette;
    image.frames.push_back({{}, {runCodedPiece(c)}});
    return image;
}

Bytes buildingKindPictures() {
    std::vector<ImageSource> images;
    for (int kind = 0; kind < kRegionRows; ++kind) {
        Canvas c(160, 90);
        verticalGradient(c, 0, 0, 160, 60, {cube(2, 3, 5), cube(3, 4, 5), cube(4, 5, 5)});
        speckle(c, 0, 60, 160, 30, kGrass, uint32_t(kind), 2);
        for (const BuildingType& t : kBuildingTypes)
            if (t.kind == kind) {
                const BuildingPicture p = buildingPicture(t, 0);
                // Standing on the ground's middle, its origin at the foot of the frame's centre.
                paste(c, p.canvas, 80 - p.ox, 78 - p.oy);
                break;
            }
        c.frame(0, 0, 160, 90, grey(3));
        images.push_back(imageOf(c));
    }
    return encodeImageSet(images);
}

Bytes carBackdrop() {
    Canvas c(208, 125);
    verticalGradient(c, 0, 0, 208, 125, {cube(2, 3, 5), cube(3, 4, 5), cube(4, 5, 5), cube(5, 5, 5)});
    for (const auto& [cx, cy, r] : {std::array<int, 3>{40, 22, 7}, std::array<int, 3>{150, 14, 6}})
        for (int k = -1; k <= 1; ++k)
            ball(c, cx + k * r, cy + (k == 0 ? -r / 2 : 0), r, kWhiteWall);
    // The ground rises to the left along the pictures' slope (12.5 up for every 25 along): grass under
    // a bank of ballast the engine stands on.
    for (int x = 0; x < 208; ++x) {
        const int top = 100 - (208 - x) * 125 / 2 / 250;
        for (int y = top; y < 125; ++y) {
            const int depth = y - top;
            const uint32_t n = mix(uint32_t(x), uint32_t(y), 17) % 8;
            c.fill(x, y, 1, 1,
                   depth < 4 ? kGravel.tone[n < 2   ? 1
                                            : n > 6 ? 3
                                                    : 2]
                             : kGrass.tone[n < 2        ? 1
                                           : depth < 10 ? 3
                                                        : 2]);
        }
    }
    c.frame(0, 0, 208, 125, kDarkGrey);
    return encodeImageSet({imageOf(c)});
}

void writeInfoPopupImages(Output& out) {
    out.addPackItem(kMainPack, "bpbuildi.imb", buildingKindPictures());
    out.addPackItem(kMainPack, "carbkg.imb", carBackdrop());
}

} // namespace

KIT_GENERATOR("information pop-up images", writeInfoPopupImages);

} // namespace kit
