/*
 * Checks the picture sheets written from a kit's image sets by reading the PCX files back and
 * counting pixels of each palette index. The test images are plain blocks of distinct colours, so
 * an exact count shows that an image is whole, unscaled and not drawn over. A second test covers a
 * folder that cannot be made.
 */
#include "datakit/gen_images.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace {

using kit::Canvas;

// The palette indices of an 8-bit PCX file, row by row.
std::vector<uint8_t> pcxIndices(const std::string& path, int* width, int* height) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> d{std::istreambuf_iterator<char>(in), {}};
    // A PCX file has a 128-byte header and, for 256 colours, ends in a marker byte and 768 palette
    // bytes. The header gives the last column and row, hence the 1 added: a last column of 29
    // means a width of 30.
    if (d.size() < 128 + 769) return {};
    *width = (d[8] | d[9] << 8) + 1, *height = (d[10] | d[11] << 8) + 1;
    const size_t bytesPerLine = size_t(d[66] | d[67] << 8);
    std::vector<uint8_t> lines;
    for (size_t i = 128; i < d.size() - 769 && lines.size() < bytesPerLine * size_t(*height);) {
        // A byte from 0xC0 up holds a run length in its low six bits, and the next byte is the
        // colour: 0xC5 then 7 gives five pixels of 7.
        const uint8_t c = d[i++];
        if (c >= 0xC0)
            lines.insert(lines.end(), c & 0x3F, d[i++]);
        else
            lines.push_back(c);
    }
    std::vector<uint8_t> out;
    // A stored line may be padded beyond the picture's width, so only the first *width bytes of
    // each are kept.
    for (int y = 0; y < *height; ++y)
        out.insert(out.end(), lines.begin() + long(y * bytesPerLine),
                   lines.begin() + long(y * bytesPerLine) + *width);
    return out;
}

// Two sets (one of two images of different sizes, one image clear at its edge) and an item that is
// no picture: a sheet per set, and each image whole on it, the largest deciding the grid's cells.
TEST(KitSheets, ASheetPerImageSetShowsEveryImageWhole) {
    Canvas small(10, 6, kit::kRed), large(30, 20, kit::kBlue), ringed(8, 8, kit::kClear);
    ringed.fill(2, 2, 4, 4, kit::kYellow);
    kit::Output out;
    out.addPackItem(kit::kMainPack, "pair.imb",
                    encodeImageSet({kit::levelledImage(small, 5, 3, kit::kInterfacePalette),
                                    kit::levelledImage(large, 0, 0, kit::kInterfacePalette)}));
    out.addPackItem(kit::kMainPack, "ring.imb",
                    encodeImageSet({kit::levelledImage(ringed, 4, 4, kit::kInterfacePalette)}));
    out.addPackItem(kit::kMainPack, "words.txt", {'a'});
    TempRoot root;
    std::string error;
    ASSERT_TRUE(kit::writeSheets(out, root.path + "/sheets", &error)) << error;

    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(root.path + "/sheets"))
        written.insert(entry.path().filename().string());
    EXPECT_EQ(written, (std::set<std::string>{"pair.pcx", "ring.pcx"}));

    int w = 0, h = 0;
    std::map<uint8_t, int> counts;
    for (uint8_t v : pcxIndices(root.path + "/sheets/pair.pcx", &w, &h))
        ++counts[v];
    EXPECT_EQ(counts[kit::kRed], 10 * 6);
    EXPECT_EQ(counts[kit::kBlue], 30 * 20);
    // None of the test images holds white, so any white found was drawn by the sheet itself.
    EXPECT_GT(counts[kit::kWhite], 0) << "no index written over the images";
    counts.clear();
    for (uint8_t v : pcxIndices(root.path + "/sheets/ring.pcx", &w, &h))
        ++counts[v];
    EXPECT_EQ(counts[kit::kYellow], 4 * 4);
    EXPECT_EQ(counts[kit::kClear], 0) << "a clear pixel drawn as black";
}

// A plain file stands where the parent folder would have to be, so the folder cannot be made. The
// output is empty, which shows that the refusal does not depend on having a sheet to write.
TEST(KitSheets, AFolderThatCannotBeMadeIsRefused) {
    TempRoot root;
    std::ofstream(root.path + "/plain") << "x";
    std::string error;
    EXPECT_FALSE(kit::writeSheets(kit::Output{}, root.path + "/plain/sheets", &error));
    EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
}

} // namespace
