/*
 * Exercises colour packing, palette sets and image sets from raw bytes up to shared, cached
 * resources. The first tests build files in memory with the encoders, parse them and inspect the
 * records, or damage single bytes and expect a refusal with a reason. The later ones write the
 * same kind of bytes into a pack file, start the engine and load them by name, so that use counts
 * and fatal stops can be seen. The pixel format is global state: a test picks it before it reads
 * converted colours, and changing it in mid-test is how reconversion is provoked.
 */
#include "engine/color.h"
#include "engine/image_set.h"
#include "engine/pack_archive.h"
#include "engine/palette.h"
#include "engine/startup.h"
#include "platform/process.h"
#include "support/drawing_fixture.h"
#include "support/image_builder.h"

#include <cstring>

namespace {

using ImageSets = DrawingTest;

TEST_F(ImageSets, ColourPackingPerFormat) {
    use565();
    // Five-bit green fills the upper five of the six green bits, so white leaves bit 0x0020 clear.
    // The marked variant sets that spare bit and gives 0xFFFF; in 555 the spare bit is 0x8000.
    EXPECT_EQ(packColor(31, 31, 31), 0xFFDFu);
    EXPECT_EQ(packColorMarked(31, 31, 31), 0xFFFFu);
    EXPECT_EQ(convert555ToNative(0x7FFF), 0xFFDFu);
    uint32_t r, g, b;
    unpackColor(packColor(3, 17, 29), &r, &g, &b);
    EXPECT_EQ((std::vector<uint32_t>{r, g, b}), (std::vector<uint32_t>{3, 17, 29}));
    use555();
    EXPECT_EQ(packColor(31, 31, 31), 0x7FFFu);
    EXPECT_EQ(packColorMarked(31, 31, 31), 0xFFFFu);
    // The mark bit is set by hand here, and unpacking has to ignore it.
    unpackColor(0x8000 | packColor(3, 17, 29), &r, &g, &b);
    EXPECT_EQ((std::vector<uint32_t>{r, g, b}), (std::vector<uint32_t>{3, 17, 29}));
    // A mask layout: blue on top, red at the bottom, 5-6-5 widths.
    setPixelFormatMasks(0x001F, 0x07E0, 0xF800);
    EXPECT_EQ(packColor(1, 0, 0), 0x0001u);
    EXPECT_EQ(packColor(0, 0, 1), 0x0800u);
    // Green 1 lands on 0x0040, not on the mask's lowest bit 0x0020, because that bit is again the
    // spare one.
    EXPECT_EQ(packColor(0, 1, 0), 0x0040u);
    unpackColor(packColor(7, 9, 30), &r, &g, &b);
    EXPECT_EQ((std::vector<uint32_t>{r, g, b}), (std::vector<uint32_t>{7, 9, 30}));
    // No value is checked; the call only has to get through with a mask layout active.
    packColorMarked(0, 0, 0);
    use8Bit();
    EXPECT_EQ(packColor(0, 5, 0), 40u);
    unpackColor(200, &r, &g, &b);
    EXPECT_EQ((std::vector<uint32_t>{r, g, b}), (std::vector<uint32_t>{25, 25, 25}));
    EXPECT_EQ(packColorMarked(0, 0, 0), 10u);           // clamped above the low static colours
    EXPECT_EQ(packColorMarked(31, 31, 31), 245u);       // and below the high ones
    // For 8, 8, 8 the three terms are 1, 8 and 64, together 73, which lies inside 10..245 and so
    // is not clamped. White would give 3 | 28 | 224 = 255 and is cut to 245.
    EXPECT_EQ(packColorMarked(8, 8, 8), 1u | 8u | 64u); // b >> 3 | g & ~3 | (r >> 2) << 5
}

TEST_F(ImageSets, PaletteSlotsFallBackToSlot16ThenPalette0) {
    use555();
    uint8_t map[kPaletteSlots];
    std::memset(map, kNoPalette, sizeof map);
    map[16] = 1;
    map[3] = 2;
    std::vector<uint16_t> colours(3 * 256);
    // Entry 5 of palette p holds p + 1, so the value read back tells which palette a slot led to:
    // 1, 2 or 3 for palettes 0, 1 and 2.
    for (int p = 0; p < 3; ++p)
        colours[size_t(p) * 256 + 5] = uint16_t(p + 1);
    auto bytes = encodePaletteSet(map, colours);
    auto set = parsePaletteSet(bytes.data(), bytes.size(), nullptr);
    ASSERT_TRUE(set);
    auto entry5 = [&](uint32_t slot) { return static_cast<const uint16_t*>(Palette::colors(*set, slot))[5]; };
    EXPECT_EQ(entry5(3), 3);
    EXPECT_EQ(entry5(4), 2);  // unmapped: slot 16
    EXPECT_EQ(entry5(99), 2); // past the map: slot 16 as well
    // The map is changed after parsing and the next lookup must already follow it, so the slot is
    // resolved at each call and not once at load time.
    set->indexMap[16] = kNoPalette;
    EXPECT_EQ(entry5(4), 1); // palette 0
}

TEST_F(ImageSets, PaletteConversionFollowsTheFormatAndPreparedStaysPrepared) {
    use555();
    auto set = testPalette();
    ASSERT_TRUE(set);
    auto colour = [&](int i) { return static_cast<const uint16_t*>(Palette::colors(*set, 16))[i]; };
    EXPECT_EQ(colour(0), 0);
    EXPECT_EQ(colour(0xFF), 0xFF);
    // Changing the source alone does not alter the converted colours; convertPaletteSet has to run
    // again for the new value to show.
    set->source[0] = 0x7FFF;
    convertPaletteSet(*set);
    EXPECT_EQ(colour(0), 0x7FFF);
    // Preparing forces colour 0 to black although its source is still 0x7FFF, and the set has to
    // remember this for later conversions.
    preparePaletteSet(*set);
    EXPECT_EQ(colour(0), 0);
    use565();
    refreshPaletteSet(*set);
    EXPECT_EQ(colour(0), 0); // a reconversion keeps colour 0 black
    // Red and green move up one bit and blue stays: 0xFF gives 0xE0 * 2 = 0x1C0, and with blue 31
    // that makes 0x1DF.
    EXPECT_EQ(colour(0xFF), ((0xFF & 0xFFE0) * 2) | 31);
    // 8-bit: converted through rgbto8; a stale set with unchanged tables is only unflagged.
    use8Bit();
    refreshPaletteSet(*set);
    ASSERT_TRUE(set->convertedPalettized);
    auto index = [&](int i) { return static_cast<const uint8_t*>(Palette::colors(*set, 16))[i]; };
    EXPECT_EQ(index(0xE0), (0xE0 >> 5) << 3);
    // The table entry is changed without touching g_loadedColorTables. The lookup therefore sees
    // the same tables, keeps the old index 56 and merely clears the stale flag. The flag is
    // checked after the lookup because the lookup is what clears it.
    g_rgbto8[0xE0] = 77;
    set->stale = true;
    EXPECT_EQ(index(0xE0), (0xE0 >> 5) << 3);
    EXPECT_FALSE(set->stale);
    g_loadedColorTables = 2; // new tables: converted again at the next use
    set->stale = true;
    EXPECT_EQ(index(0xE0), 77);
}

TEST_F(ImageSets, BadPaletteFilesAreRefused) {
    auto good = testPaletteFile();
    // The file starts with a four-byte count, low byte first, followed by one map byte per slot.
    // So b[3] = 0x80 asks for over two thousand million palettes, and b[4 + 7] = 2 sends slot 7 to
    // palette 2 when the file holds only 0 and 1.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"shorter than the header", std::vector<uint8_t>(good.begin(), good.begin() + 38)},
        {"one colour short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"count zero",
         [&] {
             auto b = good;
             b[0] = 0;
             return b;
         }()},
        {"count beyond the file",
         [&] {
             auto b = good;
             b[3] = 0x80;
             return b;
         }()},
        {"slot names a missing palette",
         [&] {
             auto b = good;
             b[4 + 7] = 2;
             return b;
         }()},
    };
    for (auto& c : cases) {
        std::string why;
        EXPECT_EQ(parsePaletteSet(c.bytes.data(), c.bytes.size(), &why), nullptr) << c.what;
        // A refusal must also say why; a null result with an empty reason fails the test.
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // The unchanged bytes still parse, which shows that the edits caused the refusals. It also
    // shows that the reason pointer may be null.
    EXPECT_NE(parsePaletteSet(good.data(), good.size(), nullptr), nullptr);
}

// Builds the file shared by the tests below. Image 0 has a still frame with one plain piece and an
// animated frame with three run-coded pieces shown in the order 2, 1, 2; image 1 is a single
// pixel. BadImageFilesAreRefused computes byte offsets from this layout, so a change to the first
// frame's pieces or data size moves them.
std::vector<uint8_t> animatedSetFile() {
    ImageSource image;
    image.layers = 3;
    image.paletteNumber = 42;
    for (int i = 0; i < 12; ++i)
        image.frameIndex[i] = uint32_t(i & 1); // layer 1: frame 0, layer 2: frame 1
    std::vector<uint8_t> block = {1, 2, 3, 4, 5, 6};
    image.frames.push_back({{}, {plainPiece(3, 2, block, false, -2, -1)}});
    image.frames.push_back({{2, 1, 2},
                            {runCodedPiece(2, 1, runPiece({runRow({2, 9, 9, 0})}), 4, 5),
                             runCodedPiece(1, 1, runPiece({runRow({1, 7, 0})}), 1, 1),
                             runCodedPiece(3, 2, encodeRuns(block.data(), 3, 2, 0), 0, 0)}});
    ImageSource still = singleFrameImage({plainPiece(1, 1, {8})});
    still.frames[0].order = {0}; // steps 1: not animated, no order table stored
    return encodeImageSet({image, still});
}

TEST_F(ImageSets, WriterAndLoaderRoundTrip) {
    auto set = parseOrFail(animatedSetFile());
    ASSERT_TRUE(set);
    ASSERT_EQ(set->imageCount, 2);
    const ImageRecord* image = ImageSet::image(set.get(), 0);
    EXPECT_EQ(image->layers, 3u);
    EXPECT_EQ(image->paletteNumber, 42u);
    ASSERT_EQ(image->frameCount, 2u);
    const ImageFrame& anim = image->frames[1];
    EXPECT_EQ(anim.steps, 3u);
    // Step 0 and step 2 both show piece 2, so the three steps need not name three different
    // pieces.
    EXPECT_EQ(anim.order, (std::vector<uint8_t>{2, 1, 2}));
    ASSERT_EQ(anim.pieceCount, 3);
    EXPECT_EQ(anim.pieces[0].x, 4);
    EXPECT_EQ(anim.pieces[0].y, 5);
    EXPECT_EQ(anim.pieces[0].flags, Bitmap::kEightBit);
    const Bitmap& plain = image->frames[0].pieces[0];
    EXPECT_EQ(plain.kind, Bitmap::kPlain);
    EXPECT_EQ(std::vector<uint8_t>(plain.pixels, plain.pixels + 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(plain.x, -2);
    // An order with one entry is written as zero steps, so the one-step order given to the writer
    // does not come back.
    EXPECT_EQ(ImageSet::image(set.get(), 1)->frames[0].steps, 0u);
}

TEST_F(ImageSets, PieceAtAndFrameBounds) {
    auto set = parseOrFail(animatedSetFile());
    ASSERT_TRUE(set);
    const ImageRecord* image = ImageSet::image(set.get(), 0);
    const ImageRecord* still = ImageSet::image(set.get(), 1);
    for (uint32_t tick : {0u, 1u, 7u})
        EXPECT_EQ(pieceAt(still, 0, 0, tick), &still->frames[0].pieces[0]);
    EXPECT_EQ(pieceAt(image, 3, 0, 5), &image->frames[0].pieces[0]);
    EXPECT_EQ(pieceAt(image, 0, 1, 0), &image->frames[1].pieces[2]);
    // The tick wraps at the number of steps: 4 % 3 = 1, and order[1] names piece 1. Tick 0 takes
    // order[0], which is piece 2.
    EXPECT_EQ(pieceAt(image, 0, 1, 4), &image->frames[1].pieces[1]);
    EXPECT_EQ(frameOf(image, 6, 0), nullptr);
    // The union of every piece of both layers: x -2..5, y -1..5.
    FrameBox box;
    frameBounds(&box, image, 2);
    EXPECT_EQ((std::vector<int32_t>{box.left, box.top, box.width, box.height}),
              (std::vector<int32_t>{-2, -1, 8, 7}));
    // Unlike frameBounds, this covers frame 1 alone. Its pieces reach from 0 to 5 in both
    // directions, hence 6 by 6, without the first frame's piece at -2, -1.
    EXPECT_EQ(frameWidth(image, 2), 6);
    EXPECT_EQ(frameHeight(image, 2), 6);
}

TEST_F(ImageSets, RunCodedDataMustFitThePiece) {
    // A row starts with its length, prefix included, and ends with 0; 0xC0 ends the piece. Codes
    // below 0x80 are followed by that many pixels, 0x81 shades one, 0xA1 blends one with a weight
    // byte, 0xC1 skips one, and 0x80 takes its shade count from the next byte. The first case thus
    // covers 1 + 1 + 1 + 1 + 2 = 6 pixels, exactly its width.
    struct Case {
        const char* what;
        uint32_t w, h;
        std::vector<uint8_t> data;
        bool ok;
    } cases[] = {
        {"literal, shade, blend, clear", 6, 1, runPiece({runRow({1, 5, 0x81, 0xA1, 0, 0xC1, 0x80, 2, 0})}),
         true},
        {"ended by a code inside the last row", 2, 2, {3, 0xC2, 0, 4, 1, 5, 0xC0}, true},
        {"long row with a two-byte prefix", 140, 1,
         [] {
             // One literal code reaches at most 127 pixels, so 140 needs two, 127 + 13. The length
             // is filled in once the row is complete and before the end marker is added, because
             // the marker does not count: 2 + 1 + 127 + 1 + 13 + 1 = 145.
             std::vector<uint8_t> row{0x80, 0, 127};
             row.insert(row.end(), 127, 3);
             row.push_back(13);
             row.insert(row.end(), 13, 4);
             row.push_back(0);
             row[1] = uint8_t(row.size());
             row.push_back(0xC0);
             return row;
         }(),
         true},
        {"literal past the width", 2, 1, runPiece({runRow({3, 1, 1, 1, 0})}), false},
        {"clear run past the width", 2, 1, runPiece({runRow({0xC3, 0})}), false},
        {"shade run past the width", 4, 1, runPiece({runRow({0x80, 9, 0})}), false},
        {"literal past the data", 9, 1, {4, 8, 1, 1}, false},
        {"blend weights past the row", 4, 1, {4, 0xA3, 1, 0, 0xC0}, false},
        {"more rows than the height", 1, 1, runPiece({runRow({0}), runRow({0})}), false},
        {"prefix longer than the row", 4, 1, {5, 1, 1, 0, 0, 0xC0}, false},
        {"prefix shorter than the row", 4, 1, {2, 1, 1, 0, 0xC0}, false},
        {"no end marker", 4, 1, {3, 1, 1, 0}, false},
        {"empty", 4, 1, {}, false},
    };
    for (auto& c : cases)
        EXPECT_EQ(checkRunCodedPiece(c.data.data(), c.data.size(), c.w, c.h) != 0, c.ok) << c.what;
}

TEST_F(ImageSets, BadImageFilesAreRefused) {
    auto good = animatedSetFile();
    ASSERT_TRUE(parseOrFail(good));
    // Offsets in the file: count 4, record 68, frame 0 header 6 + piece header 33 + 6 data bytes.
    const size_t record = 4, frame0 = record + 68, piece0 = frame0 + 6, frame1 = piece0 + 33 + 6;
    // Returns a copy with one byte replaced, so each case carries a single fault and the good file
    // stays intact for the next.
    auto with = [&](size_t at, uint8_t v) {
        auto b = good;
        b[at] = v;
        return b;
    };
    // Numbers are stored low byte first, so one high byte is enough to spoil them: a 1 at offset 1
    // turns the image count 2 into 258, and a 1 in the third byte of the width turns 3 into 65539.
    // The plain piece needs 3 * 2 = 6 bytes, so a size of 5 is too short.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"truncated anywhere", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"image count beyond the file", with(1, 1)},
        {"frame index of a present layer out of range", with(record + 12 + 4, 2)},
        {"frame count beyond the file", with(record + 64 + 2, 1)},
        {"order names a missing piece", with(frame1 + 6 + 1, 3)},
        {"piece level above 5", with(piece0 + 1, 6)},
        {"plain piece data too short", with(piece0 + 29, 5)},
        {"piece too wide", with(piece0 + 17 + 2, 1)},
        {"piece count beyond the file", with(frame0 + 5, 0x70)},
    };
    for (auto& c : cases) {
        std::string why;
        EXPECT_EQ(parseImageSet(c.bytes.data(), c.bytes.size(), &why), nullptr) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

// Through the packs: an image set acquires its palette set, both are shared, and a damaged file
// is a fatal stop instead of a crash.
class ImageResources : public DrawingTest {
  protected:
    // The language file is written and loaded before a test starts the engine, so the resource
    // error texts are in place when a load fails.
    void SetUp() override {
        DrawingTest::SetUp();
        plat::makeDir("data");
        std::string lng = "2935 \"short read\"\n2936 \"missing %1 #%2\"\n2938 \"cannot open %1\"\n";
        plat::writeFile("default2.lng", lng.data(), lng.size());
        loadLanguageTables();
    }
    // The engine stops first, then the packs and the cache are reset, and the base fixture goes
    // last. Both are global, so entries left behind would reach the next test.
    void TearDown() override {
        engineShutdown();
        resetPackArchives();
        resetResourceCache();
        DrawingTest::TearDown();
    }
    // Appends the value low byte first: 7 becomes 7, 0, 0, 0.
    static void put32(std::vector<uint8_t>& s, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s.push_back(uint8_t(v >> (8 * i)));
    }
    // Writes a pack: the item count, then hash, offset and size for each item, then the data.
    // Tests call it before engineStartup.
    void writePack(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& items) {
        std::vector<uint8_t> head, body;
        put32(head, uint32_t(items.size()));
        for (auto& [name, data] : items) {
            put32(head, packNameHashA(name));
            // The offset counts from the start of the data, not of the file, and is taken before
            // the item is appended. Items of 100 and 50 bytes get the offsets 0 and 100.
            put32(head, uint32_t(body.size()));
            put32(head, uint32_t(data.size()));
            body.insert(body.end(), data.begin(), data.end());
        }
        head.insert(head.end(), body.begin(), body.end());
        plat::writeFile("data\\kit.pk2", head.data(), head.size());
    }
};

TEST_F(ImageResources, ImageSetsShareTheirPaletteSetThroughTheCache) {
    ImageSource a = singleFrameImage({plainPiece(1, 1, {5})});
    a.paletteNumber = 7;
    ImageSource b = a;
    ImageSource noColours = singleFrameImage({plainPiece(1, 1, {5})});
    noColours.frames[0].pieces[0].flags = 0; // 16-bit piece: no palette
    noColours.frames[0].pieces[0].data = {0, 0};
    writePack({{"test.imb", encodeImageSet({a, b, noColours})}, {"PALT0007.PAL", testPaletteFile()}});
    engineStartup();
    ImageSet* set = loadImageSet("TEST.IMB");
    ASSERT_NE(set, nullptr);
    PaletteSet* palette = set->images[0].paletteSet;
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(set->images[1].paletteSet, palette);
    EXPECT_EQ(set->images[2].paletteSet, nullptr);
    // Two images use the palette set, so it counts two; the 16-bit image takes no share.
    EXPECT_EQ(resourceUseCount(palette), 2);
    EXPECT_EQ(palette->packItem, packNameHashA("PALT0007.PAL"));
    // The name matches regardless of case and returns the cached set. This adds a use to the image
    // set but not to its palette, so the palette count drops only with the second release.
    EXPECT_EQ(loadImageSet("test.imb"), set);
    releaseResource(set);
    EXPECT_EQ(resourceUseCount(palette), 2);
    releaseResource(set);
    EXPECT_EQ(resourceUseCount(palette), 0);
}

TEST_F(ImageResources, RefreshConvertsCachedPalettesForTheNewFormat) {
    writePack({{"PALT0001.PAL", testPaletteFile()}});
    engineStartup();
    use555();
    PaletteSet* palette = loadPaletteSet("PALT0001.PAL");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(static_cast<const uint16_t*>(Palette::colors(*palette, 20))[1], 0x7C01);
    use565();
    // Reads the converted array directly instead of going through Palette::colors, so the switch
    // to 565 itself must have refreshed the cached set. 0x7C01 becomes 0xF801: red moves up one
    // bit and blue stays 1.
    EXPECT_EQ(palette->colors16[256 + 1], 0xF801);
    releaseResource(palette);
}

TEST_F(ImageResources, DamagedImageFileIsAFatalStop) {
    auto bytes = encodeImageSet({singleFrameImage({plainPiece(2, 2, {1, 2, 3, 4})})});
    // The 2 by 2 piece now has three of its four bytes.
    bytes.pop_back();
    writePack({{"bad.imb", bytes}});
    engineStartup();
    EXPECT_THROW(loadImageSet("bad.imb"), plat::ProcessExit);
}

} // namespace
