// The station screens' pictures: the station picture's pieces "SD<style><name>.imb" (each drawn where
// it stands in the scene, clear elsewhere), the background scenes "sdmbkg1.imb" to "sdmbkg8.imb", the
// purchase dialog's "buildbuy.imb" and its previews "bm<code>.imb", the cargo box's bar block
// "cargobar.imb", the station list's row backgrounds "statnlst.imb" and the buy buttons' marks
// "sdaction.imb".
#include "datakit/gen_building_art.h"
#include "datakit/gen_images.h"
#include "datakit/gen_ui_art.h"
#include "detail_windows/station_screens_ids.h"
#include "world/tables/fixed_tables.h"

#include <cstring>
#include <functional>
#include <string>

namespace kit {
namespace {

// One image of one frame: the canvas placed at (x, y) of the picture, run-coded with 0 clear.
ImageSource pieceImage(const Canvas& c, int x = 0, int y = 0) {
    ImageSource image;
    image.paletteNumber = kInterfacePalette;
    image.frames.push_back({{}, {runCodedPiece(c, x, y)}});
    return image;
}

Bytes setOf(const std::vector<ImageSource>& images) {
    return encodeImageSet(images);
}

// A framed panel of paper or card, nothing written on it.
Canvas card(int w, int h, uint8_t fill, uint8_t edge) {
    Canvas c{uint32_t(w), uint32_t(h)};
    c.fill(0, 0, w, h, fill);
    c.frame(0, 0, w, h, edge);
    return c;
}

// Where each piece stands in the 580 x 360 scene, back to front, and its colour.
struct Piece {
    const char* name;
    int x, y, w, h;
    uint8_t colour;
};
constexpr Piece kPieces[] = {
    {"ROAD_", 0, 328, 580, 22, kGrey},
    {"ROADB", 24, 250, 16, 80, kGrey},
    {"ENGIN", 440, 110, 120, 70, cube(3, 2, 1)},
    {"ROUND", 420, 190, 150, 56, cube(4, 1, 1)},
    {"WAREH", 20, 120, 100, 60, cube(3, 3, 2)},
    {"GRAIN", 130, 80, 30, 110, cube(4, 4, 2)},
    {"REFRG", 168, 140, 60, 50, cube(4, 5, 5)},
    {"LIQID", 236, 150, 50, 40, cube(1, 1, 3)},
    {"HOTLS", 20, 196, 70, 56, cube(5, 4, 3)},
    {"HOTLB", 12, 150, 110, 100, cube(5, 3, 3)},
    {"ELEC3", 420, 184, 150, 4, kBlack},
    {"TURNT", 320, 226, 90, 30, cube(2, 2, 2)},
    {"STAT1", 190, 220, 110, 60, 0},
    {"STAT2", 170, 200, 160, 80, 0},
    {"trees", 300, 60, 120, 40, cube(0, 2, 0)},
    {"STAT3", 140, 176, 230, 104, 0},
    {"WATER", 384, 150, 24, 76, cube(1, 2, 4)},
    {"ELEC1", 0, 286, 580, 3, kBlack},
    {"TRAK1", 0, 296, 580, 8, kDarkGrey},
    {"TRAK2", 0, 310, 580, 8, kDarkGrey},
    {"ELEC2", 0, 300, 580, 3, kBlack},
    {"SANDT", 414, 236, 18, 56, cube(4, 4, 1)},
    {"CUSTM", 96, 256, 54, 36, cube(2, 3, 4)},
    {"POSTO", 296, 258, 44, 34, cube(5, 1, 0)},
    {"SALOO", 52, 262, 40, 30, cube(3, 1, 0)},
    {"RESTS", 346, 256, 44, 32, cube(5, 5, 3)},
    {"RESTB", 346, 240, 66, 48, cube(5, 4, 2)},
    {"GRAPH", 470, 236, 6, 54, cube(2, 1, 0)},
    {"PHONE", 488, 256, 16, 34, cube(5, 0, 0)},
};
constexpr char kStyles[6] = {'V', 'C', 'M', 'T', 'B', 'K'};

Canvas pieceCanvas(const Piece& p, int style) {
    return stationScenePicture(p.name, p.w, p.h, style);
}

// The scene piece an improvement's purchase preview shows, by the improvement's code.
Canvas previewPiece(const std::string& code) {
    static constexpr const char* kByCode[][2] = {
        {"STATNA", "STAT1"}, {"STATNB", "STAT2"}, {"STATNC", "STAT3"}, {"TELEP", "PHONE"},
        {"TELEGR", "GRAPH"}, {"RESTS", "RESTS"},  {"RESTL", "RESTB"},  {"SALOO", "SALOO"},
        {"POST", "POSTO"},   {"CUSTOM", "CUSTM"}, {"SAND", "SANDT"},   {"WATER", "WATER"},
        {"HOTELL", "HOTLB"}, {"HOTELS", "HOTLS"}, {"LIQUID", "LIQID"}, {"REFRIG", "REFRG"},
        {"GRAIN", "GRAIN"},  {"WAREH", "WAREH"},  {"ROUND", "ROUND"},  {"ENGIN", "ENGIN"}};
    for (const auto& [improvement, name] : kByCode)
        if (code == improvement)
            for (const Piece& p : kPieces)
                if (!std::strcmp(p.name, name)) return stationScenePicture(name, p.w, p.h, 0);
    return stationScenePicture("STAT1", 110, 60, 0);
}

void writeStationPictures(Output& out) {
    for (const Piece& p : kPieces) {
        const std::string name = p.name;
        const bool sized = name.rfind("STAT", 0) == 0;
        const bool restaurant = name == "RESTS" || name == "RESTB";
        for (int style = 0; style < 6; ++style) {
            const char letter = kStyles[style];
            if (!sized && !(restaurant && letter == 'M') && letter != 'V') continue;
            out.addPackItem(kMainPack, std::string("SD") + letter + name + ".imb",
                            setOf({pieceImage(pieceCanvas(p, style), p.x, p.y)}));
        }
    }
    for (int n = 1; n <= 8; ++n) {
        Canvas c(kStationPictureW, kStationPictureH);
        const int horizon = 150 + 10 * (n % 4);
        for (int y = 0; y < horizon; ++y)
            c.fill(0, y, kStationPictureW, 1, cube(2 + y * 3 / horizon, 3 + y * 2 / horizon, 5));
        c.fill(0, horizon, kStationPictureW, kStationPictureH - horizon, cube(n % 3, 2 + n % 2, n / 4));
        c.frame(0, 0, kStationPictureW, kStationPictureH, kBlack);
        ImageSource image;
        image.paletteNumber = kInterfacePalette;
        image.frames.push_back({{}, {plainPiece(c, false)}});
        out.addPackItem(kMainPack, "sdmbkg" + std::to_string(n) + ".imb", setOf({image}));
    }
}

void writeDialogPictures(Output& out) {
    Canvas back = card(kBuildBuyW, kBuildBuyH, cube(5, 5, 4), kBlack);
    back.frame(2, 2, kBuildBuyW - 4, kBuildBuyH - 4, kDarkGrey);
    Canvas unticked = card(21, 22, kWhite, kBlack);
    Canvas ticked = card(21, 22, kWhite, kBlack);
    for (int i = 0; i < 13; ++i) {
        ticked.fill(4 + i, 4 + i, 2, 2, kBlack);
        ticked.fill(16 - i, 4 + i, 2, 2, kBlack);
    }
    out.addPackItem(kMainPack, "buildbuy.imb",
                    setOf({pieceImage(back), pieceImage(Canvas(4, 4)), pieceImage(Canvas(4, 4)),
                           pieceImage(unticked), pieceImage(ticked)}));
    for (int r = 0; r < kStationImprovementRows; ++r) {
        const StationImprovementType& t = kStationImprovements[r];
        const std::string code(t.code, strnlen(t.code, sizeof t.code));
        if (code.empty()) continue;
        out.addPackItem(kMainPack, "bm" + code + ".imb",
                        setOf({pieceImage(improvementPreview(previewPiece(code), 400, 200))}));
    }
}

void writeBoxPictures(Output& out) {
    Canvas block(4, 6);
    block.fill(0, 0, 4, 6, cube(1, 4, 1));
    block.fill(0, 0, 4, 1, cube(3, 5, 3));
    out.addPackItem(kMainPack, "cargobar.imb", setOf({pieceImage(block)}));
    std::vector<ImageSource> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back(
            pieceImage(card(405, kStationRowHeight - 2, cube(5 - i % 2, 5, 4 + i % 2), kDarkGrey)));
    // 6: the station screen's cargo box panel.
    rows.push_back(pieceImage(card(414, 510, cube(4, 4, 3), kDarkGrey)));
    // 7-10: the four backgrounds again, for one row over the list's whole height.
    for (int i = 2; i < 6; ++i)
        rows.push_back(pieceImage(
            card(405, kStationRowsShown * kStationRowHeight - 2, cube(5 - i % 2, 5, 4 + i % 2), kDarkGrey)));
    out.addPackItem(kMainPack, "statnlst.imb", setOf(rows));
    std::vector<ImageSource> marks;
    // 11 the buy mark: a stack of gold coins on a raised plate; the others plain plates.
    for (int i = 0; i < 17; ++i) {
        Canvas c(30, 30);
        slab(c, 0, 0, 30, 30, i == 11 ? kYellowWall : kConcrete);
        if (i == 11)
            for (int k = 0; k < 4; ++k) {
                ellipse(c, 15, 21 - 3 * k, 8, 3, kWheat.tone[0]);
                ellipse(c, 15, 20 - 3 * k, 8, 3, k == 3 ? kWheat.tone[3] : kWheat.tone[2]);
            }
        marks.push_back(pieceImage(c));
    }
    out.addPackItem(kMainPack, "sdaction.imb", setOf(marks));
}

void writeStationScreens(Output& out) {
    writeStationPictures(out);
    writeDialogPictures(out);
    writeBoxPictures(out);
}

} // namespace

KIT_GENERATOR("station screens", writeStationScreens);

} // namespace kit
