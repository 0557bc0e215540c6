// The train windows' image sets: the buy window's engine pictures "side11_8.imb" (one per picture
// index, drawn below their origin since the list places them 39 pixels above the row), the detail
// screen's cabs, the twelve gauge sets, its backdrop and picture set "tdmisc.imb", its switches
// "tdedit.imb", the stops' car pictures "side08_2.imb" and "side10_7.imb", the list's
// "trainlst.imb" (0 backdrop, 2-5 row backgrounds, 6 the consist's end), the rows' unit pictures
// "side15_1.imb" and buttons "trndbut.imb" (10/11 delete and replace, 12/13 and 14/15 the years).
#include "datakit/gen_images.h"
#include "ui/layouts/train_windows.h"
#include "world/tables/fixed_tables.h"

#include <algorithm>
#include <string>

namespace kit {
namespace {

ImageSource imageOf(const Canvas& c, int32_t y = 0) {
    ImageSource image;
    image.paletteNumber = kInterfacePalette;
    image.frames.push_back({{}, {runCodedPiece(c, 0, y)}});
    return image;
}

Canvas labelled(uint32_t w, uint32_t h, uint8_t fill, const std::string& label) {
    return labelledCanvas(w, h, fill, label);
}

std::string codeOf(const CarType& t) {
    std::string code;
    for (size_t i = 0; i < sizeof t.code && t.code[i]; ++i)
        if (t.code[i] != '_') code += t.code[i];
    return code;
}

// One picture per unit picture index; y is the pictures' offset below their origin.
Bytes unitPictureSet(uint32_t w, uint32_t h, int32_t y) {
    int last = 0;
    for (const CarType& t : kCarTypes)
        if (t.imageIndex != 0xFFFF) last = std::max(last, int(t.imageIndex));
    std::vector<ImageSource> images(size_t(last) + 1, imageOf(Canvas(4, 4), y));
    for (const CarType& t : kCarTypes)
        if (t.imageIndex != 0xFFFF)
            images[t.imageIndex] = imageOf(labelled(w, h, t.kind == 0 ? kNavy : kLightGrey, codeOf(t)), y);
    return encodeImageSet(images);
}

// A gauge: a dial whose bar grows with the frame number.
Bytes gaugeSet(const std::string& label, int frames) {
    std::vector<ImageSource> images;
    for (int n = 0; n < frames; ++n) {
        Canvas c(80, 80, kLightGrey);
        c.frame(0, 0, 80, 80, kBlack);
        c.text(4, 4, label, kBlack);
        const int bar = frames > 1 ? 70 * n / (frames - 1) : 0;
        c.fill(5, 60, bar, 10, kRed);
        c.text(4, 50, std::to_string(n), kBlack);
        images.push_back(imageOf(c));
    }
    return encodeImageSet(images);
}

Bytes labelledSet(const std::vector<Canvas>& canvases) {
    std::vector<ImageSource> images;
    for (const Canvas& c : canvases)
        images.push_back(imageOf(c));
    return encodeImageSet(images);
}

Bytes listPictures() {
    std::vector<Canvas> v{labelled(64, 64, kDarkGrey, ""), labelled(8, 8, kGrey, "")};
    for (uint8_t fill : {kLightGrey, kWhite, kLightGrey, kWhite})
        v.push_back(labelled(kListRowW, kListRowH, fill, ""));
    v.push_back(labelled(12, 30, kBrown, ""));
    for (int n = 7; n < 18; ++n)
        v.push_back(labelled(40, 28, kLightGrey, std::to_string(n)));
    return labelledSet(v);
}

Bytes rowButtons() {
    std::vector<Canvas> v;
    for (int n = 0; n < 10; ++n)
        v.push_back(labelled(8, 8, kGrey, ""));
    for (uint8_t fill : {kLightGrey, kGrey})
        v.push_back(labelled(60, 25, fill, ""));
    for (const char* arrow : {"<", "<", ">", ">"})
        v.push_back(labelled(24, 14, kLightGrey, arrow));
    return labelledSet(v);
}

Bytes cabs(const std::string& kind) {
    std::vector<Canvas> v;
    for (int n = 0; n < 3; ++n)
        v.push_back(labelled(110, 80, kLightGrey, kind + " " + std::to_string(n)));
    return labelledSet(v);
}

// The detail screen's set with the route editing's pictures: 2 and 3 the next-stop marks, 4 the
// insertion marker, 5 a stop row's background, 6-8 the waiting option, 25-28 the loading option.
Bytes detailMiscSet() {
    std::vector<Canvas> v{labelled(64, 64, kGrey, "")};
    for (int n = 1; n < 29; ++n)
        v.push_back(labelled(40, 28, kLightGrey, std::to_string(n)));
    v[2] = labelled(40, 28, kGreen, "NEXT");
    v[3] = labelled(40, 28, kLightGrey, "GO");
    v[4] = labelled(10, 10, kRed, "");
    // The stop rows' background: dark, so the stop's name and status, drawn in the light ink, read on it.
    v[5] = labelled(kStopRowW, kStopRowH, kDarkGrey, "");
    for (int n = 0; n < 3; ++n)
        v[size_t(6 + n)] = labelled(36, 20, n == 0 ? kLightGrey : kYellow, "W" + std::to_string(n));
    for (int n = 0; n < 4; ++n)
        v[size_t(25 + n)] = labelled(34, 20, n == 0 ? kLightGrey : kBlue, "L" + std::to_string(n));
    return labelledSet(v);
}

// The edit-mode toggle and the all-stops radio pair: 6 and 7 a radio off and on, 8 and 9 the toggle.
Bytes editSwitches() {
    std::vector<Canvas> v(6, labelled(8, 8, kGrey, ""));
    v.push_back(labelled(20, 20, kWhite, ""));
    v.push_back(labelled(20, 20, kRed, "X"));
    v.push_back(labelled(40, 28, kLightGrey, "EDIT"));
    v.push_back(labelled(40, 28, kRed, "EDIT"));
    return labelledSet(v);
}

void writeTrainScreenImages(Output& out) {
    out.addPackItem(kMainPack, "side11_8.imb", unitPictureSet(120, 40, 45));
    out.addPackItem(kMainPack, "side15_1.imb", unitPictureSet(48, 20, 0));
    out.addPackItem(kMainPack, "td_steam.imb", cabs("STEAM"));
    out.addPackItem(kMainPack, "td_diese.imb", cabs("DIESEL"));
    out.addPackItem(kMainPack, "td_elect.imb", cabs("ELECTRIC"));
    for (const char* kind : {"tds", "tdd", "tde"}) {
        const std::string k = kind;
        out.addPackItem(kMainPack, k + "_sand.imb", gaugeSet("SAND", kSandGaugeFrames));
        out.addPackItem(kMainPack, k + "_oil.imb", gaugeSet("OIL", kOilGaugeFrames));
        out.addPackItem(kMainPack, k + "_thro.imb", gaugeSet("THROTTLE", kThrottleGaugeFrames));
        out.addPackItem(kMainPack, k + "_thdi.imb", gaugeSet("DIAL", kThrottleDialFrames));
    }
    out.addPackItem(kMainPack, "tdmisc.imb", detailMiscSet());
    out.addPackItem(kMainPack, "tdedit.imb", editSwitches());
    // The stops' car pictures in the stop list and the car panel's bigger ones.
    out.addPackItem(kMainPack, "side08_2.imb", unitPictureSet(20, 14, 0));
    // Low enough that a car and its name, under it, share the car panel's closest row pitch (33).
    out.addPackItem(kMainPack, "side10_7.imb", unitPictureSet(60, 16, 0));
    out.addPackItem(kMainPack, "trainlst.imb", listPictures());
    out.addPackItem(kMainPack, "trndbut.imb", rowButtons());
}

} // namespace

KIT_GENERATOR("train screen images", writeTrainScreenImages);

} // namespace kit
