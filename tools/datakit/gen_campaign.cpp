// The credits text and the campaign screen's pictures: "credits2.lng" (pages with CRLF line ends),
// the two background strips "campaign.imb" and "campaig2.imb" (24 tiles of 128 x 384 per row, upper
// row first), "campmisc.imb" (0 and 1 the choice box unticked and ticked, 2 to 5 the medals of
// results 1 to 4, 21 and 22 the emblems of campaign sets 1 and 0), "campglas.imb" (the three panels' glass frames) and "campbrok.imb" (15 broken panes).
#include "datakit/gen_images.h"
#include "datakit/kit.h"

#include <string>
#include <vector>

namespace kit {

namespace {


ImageSource imageOf(const Canvas& c) {
    ImageSource image;
    image.paletteNumber = kInterfacePalette;
    image.frames.push_back({{}, {runCodedPiece(c)}});
    return image;
}

// One tile of a strip: a sky over hills and rails, the tiles joined side by side into one landscape;
// the second look is a night scene. Each tile carries its number.
Canvas stripTile(int tile, bool night) {
    constexpr int kW = 128, kH = 384;
    const bool lower = tile >= 24;
    const int column = tile % 24;
    const uint8_t sky = night ? cube(0, 0, 2) : cube(2, 4, 5);
    const uint8_t ground = night ? cube(0, 1, 0) : cube(1, 3, 1);
    Canvas c(kW, kH, lower ? ground : sky);
    if (!lower) {
        // Hills along the bottom of the upper row, rising and falling across the strip.
        for (int x = 0; x < kW; ++x) {
            const int g = column * kW + x;
            const int top = 300 - (g % 700 < 350 ? g % 350 : 350 - g % 350) / 6;
            c.fill(x, top, 1, kH - top, ground);
        }
    } else {
        c.fill(0, 300, kW, 6, cube(2, 1, 0));
        for (int x = 4; x < kW; x += 16)
            c.fill(x, 296, 6, 14, cube(3, 2, 1));
    }
    c.text(4, lower ? 370 : 4, "T" + std::to_string(tile), night ? kLightGrey : kBlack);
    return c;
}

Bytes strip(bool night) {
    std::vector<ImageSource> images;
    for (int tile = 0; tile < 48; ++tile)
        images.push_back(imageOf(stripTile(tile, night)));
    return encodeImageSet(images);
}

Canvas box(bool ticked) {
    Canvas c(24, 24, cube(5, 5, 4));
    c.frame(0, 0, 24, 24, kBlack);
    if (ticked) c.fill(6, 6, 12, 12, kBlack);
    return c;
}

// A medal: a disc of its colour with the result's number; 4 (played without success) is grey.
Canvas medal(int result) {
    static constexpr uint8_t kColours[4] = {cube(5, 4, 0), cube(4, 4, 4), cube(4, 2, 1), cube(2, 2, 2)};
    Canvas c(32, 32, kClear);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x - 16) * (x - 16) + (y - 16) * (y - 16) < 15 * 15) c.pixels[size_t(y * 32 + x)] = kColours[result - 1];
    c.text(15, 14, std::to_string(result), kBlack);
    return c;
}

// A campaign's emblem for the set-up screen's choice: a shield in the set's colour with its number.
Canvas emblem(int set) {
    Canvas c(200, 120, cube(1, 1, 2));
    c.frame(0, 0, 200, 120, kBlack);
    c.fill(60, 10, 80, 90, set == 1 ? cube(4, 1, 0) : cube(0, 2, 4));
    c.frame(60, 10, 80, 90, cube(5, 5, 3));
    c.text(88, 50, "SET " + std::to_string(set), kLightGrey);
    return c;
}

Bytes misc() {
    std::vector<ImageSource> images = {imageOf(box(false)), imageOf(box(true))};
    for (int result = 1; result <= 4; ++result)
        images.push_back(imageOf(medal(result)));
    // 6 to 20 unused; 21 and 22 the emblems of sets 1 and 0.
    while (images.size() < 21)
        images.push_back(imageOf(Canvas(1, 1, kBlack)));
    images.push_back(imageOf(emblem(1)));
    images.push_back(imageOf(emblem(0)));
    return encodeImageSet(images);
}

// The glass over a panel: a frame whose inside stays clear.
Bytes glass() {
    std::vector<ImageSource> images;
    for (int p = 0; p < 3; ++p) {
        // Each panel's glass has its own tint; a glint across its upper left corner, where the light is.
        static const uint8_t kTints[3][2] = {
            {cube(3, 4, 5), cube(4, 5, 5)}, {cube(3, 5, 4), cube(4, 5, 4)}, {cube(4, 4, 5), cube(5, 5, 5)}};
        Canvas c(438, 378, kClear);
        c.frame(0, 0, 438, 378, kTints[p][0]);
        c.frame(3, 3, 432, 372, kTints[p][1]);
        for (int k = 0; k < 40 + 10 * p; ++k)
            c.fill(8 + k, 48 + 10 * p - k, 2, 1, kTints[p][1]);
        images.push_back(imageOf(c));
    }
    return encodeImageSet(images);
}

Bytes brokenPanes() {
    std::vector<ImageSource> images;
    for (int i = 0; i < 15; ++i) {
        Canvas c(49, 71, cube(1, 1, 2));
        c.frame(0, 0, 49, 71, kBlack);
        for (int k = 0; k < 40; ++k)
            c.fill(4 + (k * 7 + i) % 40, 4 + (k * 13 + 3 * i) % 62, 2, 2, kLightGrey);
        images.push_back(imageOf(c));
    }
    return encodeImageSet(images);
}

// Several pages, each ended by the marker and a CRLF line end.
Bytes credits() {
    const std::vector<std::vector<std::string>> pages = {
        {"KDX", "", "A railway business game", "", "Made by the KDX team"},
        {"PROGRAMMING", "", "The screens team", "The simulation team", "The network team"},
        {"PICTURES AND SOUND", "", "Drawn by the data kit", "from the team's own code"},
        {"THANKS", "", "To everyone who played the early builds", "", "Thank you for playing"},
    };
    std::string text;
    for (size_t p = 0; p < pages.size(); ++p) {
        for (const std::string& line : pages[p])
            text += line + "\r\n";
        if (p + 1 < pages.size()) text += "[pagebreak]\r\n";
    }
    return Bytes(text.begin(), text.end());
}

void writeCampaignItems(Output& out) {
    out.addPackItem(kMainPack, "credits2.lng", credits());
    out.addPackItem(kMainPack, "campaign.imb", strip(false));
    out.addPackItem(kMainPack, "campaig2.imb", strip(true));
    out.addPackItem(kMainPack, "campmisc.imb", misc());
    out.addPackItem(kMainPack, "campglas.imb", glass());
    out.addPackItem(kMainPack, "campbrok.imb", brokenPanes());
}

} // namespace

KIT_GENERATOR("campaign and credits", writeCampaignItems);

} // namespace kit
