#include "datakit/gen_images.h"
#include "engine/color_tables.h"
#include "engine/pack_archive.h"
#include "engine/palette.h"
#include "engine/resource_cache.h"
#include "support/drawing_fixture.h"
#include "support/kit_folder.h"
#include "support/screenshot.h"

#include <array>

namespace {

using kit::Canvas;

// The kit's palette sets from its packs, and a kit-drawn image set of every kind of piece.
class KitImages : public DrawingTest {
  protected:
    std::unique_ptr<ImageSet> set;
    PaletteSet* palette = nullptr;

    void SetUp() override {
        DrawingTest::SetUp();
        std::string error;
        ASSERT_TRUE(kit::writeDataFolder(kitOutput(), root.path, &error)) << error;
        installImageResourceLoaders();
        startResourceCache();
        openPackArchives();
        palette = loadPaletteSet("PALT0000.PAL");
        ASSERT_NE(palette, nullptr);
        std::string why;
        set = parseImageSet(sampleFile().data(), sampleFile().size(), &why);
        ASSERT_TRUE(set) << why;
        for (ImageRecord& image : set->images)
            image.paletteSet = palette;
    }
    void TearDown() override {
        set.reset();
        if (palette) releaseResource(palette);
        resetPackArchives();
        resetResourceCache();
        g_isPalettized = false;
        resetPaletteNumberState();
        DrawingTest::TearDown();
    }

    // Image 0: layer 1 a labelled run-coded card with a shaded band, a tinted badge and a 3-step
    // animation; layer 2 a plain plate with clear corners; level 1 has its own half-size piece.
    static const kit::Bytes& sampleFile() {
        static const kit::Bytes file = [] {
            Canvas card(40, 24, kit::kWhite);
            card.frame(0, 0, 40, 24, kit::kNavy);
            card.text(4, 4, "KDX", kit::kRed);
            card.fill(0, 12, 3, 3, kit::kClear);
            PieceSource base = kit::runCodedPiece(card);
            // A row of shading and a row of tint blending at the bottom.
            base.data.pop_back();
            base.data.insert(base.data.end(), {6, 0x8F, 0xC2, 0x88, 8, 0}); // table 1: 7, clear 2, 8
            base.data.insert(base.data.end(), {7, 0xA4, 0, 64, 128, 255, 0, 0xC0});
            base.height += 2;
            std::vector<PieceSource> pieces{base};
            for (int n = 0; n < 3; ++n) {
                Canvas step(9, 7, kit::kClear);
                step.text(0, 1, std::to_string(n), kit::kBlue);
                step.fill(5, 0, 4, 7, uint8_t(kit::kGreen + n));
                pieces.push_back(kit::runCodedPiece(step, 28, 14));
            }
            Canvas small(20, 12, kit::kYellow);
            small.text(2, 3, "L1", kit::kBlack);
            Canvas plate(16, 10, kit::kBrown);
            plate.fill(0, 0, 2, 2, kit::kClear);
            plate.text(2, 3, "P2", kit::kWhite);
            ImageSource image;
            image.layers = 3;
            for (int level = 0; level < 6; ++level) {
                image.frameIndex[level * 2] = level == 1 ? 1 : 0;
                image.frameIndex[level * 2 + 1] = 2;
            }
            image.frames.push_back({{1, 2, 3, 2}, pieces});
            image.frames.push_back({{}, {kit::runCodedPiece(small, 0, 0, 1)}});
            image.frames.push_back({{}, {kit::plainPiece(plate, true, 30, -4)}});
            return encodeImageSet({image});
        }();
        return file;
    }

    // Every variant side by side: levels 0..2, layers alone and together, screen door, a tint, two
    // animation steps, a clip and a piece hanging off the screen.
    void drawEveryVariant() {
        const ImageRecord* image = &set->images[0];
        uint32_t red = packColor(31, 4, 4);
        uint32_t x = 0;
        g_animationTick = 0;
        for (uint32_t level = 0; level < 3; ++level, x += 50)
            drawImage(image, &g_backBuffer, int32_t(x) + 2, 6, false, 0, 0, 0, 0, 16, level, 3, red);
        drawImage(image, &g_backBuffer, 2, 40, false, 0, 0, 0, 0, 16, 0, 1, red);
        drawImage(image, &g_backBuffer, 52, 40, false, 0, 0, 0, 0, 11, 0, 2, red);
        drawImage(image, &g_backBuffer, 102, 40, false, 0, 0, 0, 0, 20, 0, 7, red);
        g_animationTick = 1;
        drawImage(image, &g_backBuffer, 2, 80, false, 0, 0, 0, 0, 16, 0, 3, kNoTint);
        drawImage(image, &g_backBuffer, 52, 80, true, 60, 82, 80, 95, 16, 0, 3, red);
        drawImage(image, &g_backBuffer, 140, 100, false, 0, 0, 0, 0, 16, 0, 3, red);
        drawImage(image, &g_backBuffer, 102, 80, false, 0, 0, 0, 0, 16, 1, 7, red);
    }
};

TEST_F(KitImages, PaletteSetsAreInThePackWithTheirSlots) {
    EXPECT_TRUE(packItemExists("PALT0001.PAL"));
    use555();
    auto colour = [&](uint32_t slot, uint8_t i) {
        return static_cast<const uint16_t*>(Palette::colors(*palette, slot))[i];
    };
    EXPECT_EQ(colour(16, kit::kWhite), 0x7FFF);
    EXPECT_EQ(colour(3, kit::kWhite), 0x7FFF);                 // falls back to slot 16
    EXPECT_LT(colour(11, kit::kWhite), 0x7FFF);                // inactive is greyed
    EXPECT_GT(colour(20, kit::kGrey), colour(16, kit::kGrey)); // hover is lighter
    PaletteSet* lit = loadPaletteSet("PALT0001.PAL");
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->count, 32u);
    EXPECT_LT(static_cast<const uint16_t*>(Palette::colors(*lit, 5))[kit::kWhite],
              static_cast<const uint16_t*>(Palette::colors(*lit, 16))[kit::kWhite]);
    releaseResource(lit);
}

TEST_F(KitImages, LetteringDrawsItsGlyphs) {
    kit::Canvas card(40, 12, kit::kLightGrey);
    card.text((40 - kit::Canvas::textWidth("BTN11")) / 2, (12 - 5) / 2, "BTN11", kit::kBlack);
    ImageSource source;
    source.paletteNumber = kit::kInterfacePalette;
    source.frames.push_back({{}, {kit::runCodedPiece(card)}});
    kit::Bytes file = encodeImageSet({source});
    auto labels = parseImageSet(file.data(), file.size(), nullptr);
    ASSERT_TRUE(labels);
    labels->images[0].paletteSet = palette;
    makeBackBuffer(40, 12, false, 0);
    drawImage(&labels->images[0], &g_backBuffer, 0, 0, false, 0, 0, 0, 0, 16, 0, 1, kNoTint);
    // "BTN11", 19 pixels wide, centred from column 10: the top rows of B, T, N, 1, 1.
    std::vector<std::string> rows = picture(g_backBuffer, packColor(24, 24, 24), {{packColor(1, 1, 1), '#'}});
    EXPECT_EQ(rows[3].substr(10, 20), "##..###.##...#...#..");
}

// Golden hashes of the screen shots (24-bit for the 16-bit formats, which therefore agree; 8-bit
// through the kit's game palette 0). Regenerate only on purpose, after looking at the pictures.
TEST_F(KitImages, EveryVariantDrawsTheSameByHash) {
    struct Depth {
        const char* what;
        void (*use)();
        bool eightBit;
        const char* golden;
    } depths[] = {
        {"5-6-5", use565, false, "1fe00588661950a5"},
        {"5-5-5", use555, false, "1fe00588661950a5"},
        {"8-bit",
         [] {
             g_isPalettized = true;
             setPixelFormatMasks(0, 0, 0);
             setPaletteNumber(0);
         },
         true, "25fa886c66883f47"},
    };
    for (auto& d : depths) {
        SCOPED_TRACE(d.what);
        d.use();
        refreshPaletteSet(*palette);
        makeBackBuffer(160, 120, d.eightBit, packColor(16, 16, 16));
        uint16_t shade16[65536];
        uint8_t shade8[256];
        for (int i = 0; i < 65536; ++i)
            shade16[i] = uint16_t(i >> 1 & 0x7BEF);
        for (int i = 0; i < 256; ++i)
            shade8[i] = g_rgbto8[0];
        g_shadeTables[1] = d.eightBit ? static_cast<const void*>(shade8) : shade16;
        drawEveryVariant();
        g_shadeTables[1] = nullptr;
        EXPECT_EQ(screenshotHash(g_backBuffer, !d.eightBit), d.golden);
        g_backBuffer.freePixels();
    }
}

// The campaign screen's medal for a result (image result + 1 of "campmisc.imb") is the metal of the
// result dialog's medal for that level (images 1 to 3 of "winlose.imb"): bronze, silver, gold, the
// best last. Each medal's mean colour is taken over its disc, drawn as the screens draw it.
TEST_F(KitImages, CampaignMedalsAreTheMetalsOfTheResultDialogsLevels) {
    struct Disc {
        const char* set;
        uint32_t image;
        int32_t cx, cy, r;
    };
    const auto mean = [&](const Disc& d) {
        ImageSet* images = loadImageSet(d.set);
        EXPECT_NE(images, nullptr) << d.set;
        std::array<double, 3> rgb{};
        if (!images) return rgb;
        makeBackBuffer(300, 260, false, 0);
        drawImage(&images->images[d.image], &g_backBuffer, 0, 0, false, 0, 0, 0, 0, 16, 0, 3, kNoTint);
        int32_t n = 0;
        for (int32_t y = d.cy - d.r; y <= d.cy + d.r; ++y)
            for (int32_t x = d.cx - d.r; x <= d.cx + d.r; ++x) {
                if ((x - d.cx) * (x - d.cx) + (y - d.cy) * (y - d.cy) > d.r * d.r) continue;
                const uint32_t c = at(g_backBuffer, x, y); // 5-6-5
                rgb[0] += (c >> 11) & 31, rgb[1] += ((c >> 5) & 63) / 2.0, rgb[2] += c & 31;
                ++n;
            }
        for (double& v : rgb)
            v /= n;
        releaseResource(images);
        return rgb;
    };
    std::array<std::array<double, 3>, 3> dialog;
    for (uint32_t level = 1; level <= 3; ++level)
        dialog[level - 1] = mean({"winlose.imb", level, 130, 160, 44});
    for (uint32_t result = 1; result <= 3; ++result) {
        const std::array<double, 3> medal = mean({"campmisc.imb", result + 1, 16, 20, 9});
        uint32_t nearest = 0;
        double best = 1e9;
        for (uint32_t level = 1; level <= 3; ++level) {
            double d = 0;
            for (int k = 0; k < 3; ++k)
                d += (medal[size_t(k)] - dialog[level - 1][size_t(k)]) *
                     (medal[size_t(k)] - dialog[level - 1][size_t(k)]);
            if (d < best) best = d, nearest = level;
        }
        EXPECT_EQ(nearest, result) << "the campaign's medal for result " << result;
    }
}

} // namespace
