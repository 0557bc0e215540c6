// The information pop-ups' pictures: "bpbuildi.imb", one per building kind (a framed picture
// labelled with the code of the kind's first building type), and the car-type pop-up's backdrop
// "carbkg.imb" (sky over a slope of ground the engine stands on).
#include "datakit/gen_images.h"
#include "world/tables/fixed_tables.h"

#include <cstring>
#include <string>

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
        std::string code = "?";
        for (const BuildingType& t : kBuildingTypes)
            if (t.kind == kind) {
                code.assign(t.code, strnlen(t.code, sizeof t.code));
                break;
            }
        for (char& ch : code)
            ch = char(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
        const uint8_t fill = uint8_t(16 + 36 * (kind % 5 + 1) + 6 * (kind / 5 % 6) + kind % 3);
        images.push_back(imageOf(labelledCanvas(160, 90, fill, code)));
    }
    return encodeImageSet(images);
}

Bytes carBackdrop() {
    Canvas c(208, 125, uint8_t(16 + 36 * 3 + 6 * 4 + 5));
    // The ground rises to the left along the pictures' slope (12.5 up for every 25 along).
    for (int x = 0; x < 208; ++x) {
        const int top = 100 - (208 - x) * 125 / 2 / 250;
        c.fill(x, top, 1, 125 - top, uint8_t(16 + 36 * 1 + 6 * 3 + 1));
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
