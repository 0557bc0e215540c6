#include "engine/checksum.h"
#include "engine/compressor.h"
#include "engine/lz_coder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> compress(const std::vector<uint8_t>& src) {
    std::vector<uint8_t> out(lzCompressBound(uint32_t(src.size())));
    size_t n = lzCompress(out.data(), out.size(), src.data(), uint32_t(src.size()));
    out.resize(n);
    return out;
}

// Decodes into a buffer of exactly the stated size, so the sanitiser catches any write past it.
std::vector<uint8_t> decompress(const std::vector<uint8_t>& block, uint32_t maxLength = 1u << 24) {
    int64_t stated = lzStoredLength(block.data(), block.size());
    EXPECT_GE(stated, 0);
    std::vector<uint8_t> out(size_t(std::max<int64_t>(stated, 0)));
    std::vector<uint8_t> in(block); // exact size: reading past it is caught too
    EXPECT_EQ(lzDecompress(out.data(), maxLength, in.data(), in.size()), stated);
    return out;
}

std::vector<uint8_t> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(Compressor, FixedVectors) {
    struct Case {
        std::string src;
        std::vector<uint8_t> block;
    } cases[] = {
        {"", {0, 0, 0, 0}},
        // One match of length 3 (symbol 256, code 11001000 in the starting tree) at distance 1
        // into the spaces the window starts with: position group 0 (000) and six zero bits.
        {"   ", {3, 0, 0, 0, 0xC8, 0x00, 0x00}},
        // One literal: 'a' has code 00101001 in the starting tree.
        {"a", {1, 0, 0, 0, 0x29}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.src);
        EXPECT_EQ(compress(bytes(c.src)), c.block);
        EXPECT_EQ(decompress(c.block), bytes(c.src));
    }
}

// Bytes of a plain linear congruential sequence (x = x * 1103515245 + 12345, bits 16-23), which
// repeats no three bytes near each other, so every match in the sources below is the one put there.
std::vector<uint8_t> sequenceBytes(size_t n, uint32_t& x) {
    std::vector<uint8_t> out(n);
    for (uint8_t& b : out) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
    }
    return out;
}

// The lengths and checksums of these blocks were worked out by a model of the block format kept
// apart from this coder (its tree, its rebuild, the position groups and a plain longest-match parse
// that takes the nearest of equal matches), not by running this one; a fault that coder and decoder
// share still changes the block.
TEST(Compressor, BlocksOfAModelParse) {
    // 2100 sequence bytes, then for each position group g a copy of 3 + g % 5 bytes from
    // 64 g + 1 + (37 g) % 30 bytes back and 20 more sequence bytes: 32 matches, one in each group
    // (position values 0, 71, 142, ..., 1920, 1991), among 2801 literals.
    uint32_t x = 1;
    std::vector<uint8_t> groups = sequenceBytes(2100, x);
    for (uint32_t g = 0; g < 32; ++g) {
        const size_t back = 64 * g + 1 + (37 * g) % 30;
        for (uint32_t k = 0; k < 3 + g % 5; ++k)
            groups.push_back(groups[groups.size() - back]);
        const std::vector<uint8_t> more = sequenceBytes(20, x);
        groups.insert(groups.end(), more.begin(), more.end());
    }
    // 34000 sequence bytes from seed 7: past the root frequency of 32768, so the tree is rebuilt once.
    uint32_t y = 7;
    const std::vector<uint8_t> rebuilt = sequenceBytes(34000, y);
    struct Case {
        const std::vector<uint8_t>& src;
        size_t blockSize;
        uint32_t blockChecksum;
    } cases[] = {{groups, 2890, 0xE1C4C46Cu}, {rebuilt, 34115, 0x4DFE6F04u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.src.size());
        const std::vector<uint8_t> block = compress(c.src);
        EXPECT_EQ(block.size(), c.blockSize);
        EXPECT_EQ(checksum(block.data(), block.size()), c.blockChecksum);
        EXPECT_EQ(decompress(block), c.src);
    }
    ASSERT_EQ(groups.size(), 2897u);
    const std::vector<uint8_t> head = {0x51, 0x0B, 0x00, 0x00, 0x8E, 0x46,
                                       0x49, 0x33, 0x13, 0xC3, 0xAA, 0xDE};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), compress(groups).begin()));
}

TEST(Compressor, RoundTrips) {
    std::mt19937 rng(7);
    std::vector<std::vector<uint8_t>> sources;
    std::string text;
    const char* words[] = {"station ", "train ", "cargo ", "company ", "the ", "of ", "and ", "\r\n"};
    while (text.size() < 60000)
        text += words[rng() % 8];
    sources.push_back(bytes(text));
    std::vector<uint8_t> noise(100000); // incompressible: well past one rebuild of the tree
    for (auto& b : noise)
        b = uint8_t(rng());
    sources.push_back(noise);
    std::vector<uint8_t> runs;
    while (runs.size() < 300000)
        runs.insert(runs.end(), 1 + rng() % 200, uint8_t(rng() % 3));
    sources.push_back(runs);
    std::vector<uint8_t> all(256 * 4);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = uint8_t(i * 7);
    sources.push_back(all);
    for (size_t n : {1, 2, 3, 29, 30, 31, 2047, 2048, 2049, 4100})
        sources.emplace_back(noise.begin(), noise.begin() + long(n));
    sources.push_back(std::vector<uint8_t>(5000, ' ')); // matches reaching back into the start-up spaces

    for (const auto& src : sources) {
        SCOPED_TRACE(src.size());
        std::vector<uint8_t> block = compress(src);
        ASSERT_GE(block.size(), 5u);
        EXPECT_EQ(decompress(block), src);
    }
    EXPECT_LT(compress(sources[0]).size(), sources[0].size() / 3);
    EXPECT_LT(compress(noise).size(), noise.size() + noise.size() / 8 + 16);
}

TEST(Compressor, TooSmallADestinationIsRefusedWithoutOverrun) {
    std::vector<uint8_t> src(3000);
    std::mt19937 rng(3);
    for (auto& b : src)
        b = uint8_t(rng());
    size_t full = compress(src).size();
    for (size_t cap : {size_t(0), size_t(3), size_t(4), size_t(100), full - 1}) {
        std::vector<uint8_t> dst(cap); // exact size: the sanitiser sees any write past it
        EXPECT_EQ(lzCompress(dst.data(), dst.size(), src.data(), uint32_t(src.size())), 0u) << cap;
    }
    std::vector<uint8_t> dst(full);
    EXPECT_EQ(lzCompress(dst.data(), dst.size(), src.data(), uint32_t(src.size())), full);
}

TEST(Compressor, MalformedBlocksStayInsideTheirBuffers) {
    std::vector<uint8_t> out(16);
    const uint8_t shortHeader[3] = {1, 0, 0};
    EXPECT_EQ(lzDecompress(out.data(), 16, shortHeader, 3), -1);
    const uint8_t tooLong[4] = {17, 0, 0, 0};
    EXPECT_EQ(lzDecompress(out.data(), 16, tooLong, 4), -1);
    const uint8_t huge[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(lzDecompress(out.data(), 16, huge, 4), -1);

    // A header alone decodes from zero bits; a cut block decodes the rest from zero bits too.
    EXPECT_EQ(decompress({10, 0, 0, 0}).size(), 10u);
    std::vector<uint8_t> block = compress(std::vector<uint8_t>(5000, 'x'));
    block.resize(block.size() / 2);
    EXPECT_EQ(decompress(block).size(), 5000u);

    // Noise after a header: final matches that run past the stated length are cut there.
    std::mt19937 rng(11);
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> junk(4 + rng() % 64);
        for (auto& b : junk)
            b = uint8_t(rng());
        uint32_t len = rng() % 200;
        for (int k = 0; k < 4; ++k)
            junk[k] = uint8_t(len >> (8 * k));
        EXPECT_EQ(decompress(junk).size(), len);
    }
}

// Near the rebuild limit, with leaf weights that grow like Fibonacci numbers, the rarest symbols
// sit deeper than 16 levels; their codes must still be written whole.
TEST(Compressor, CodesLongerThan16BitsRoundTrip) {
    std::vector<int> symbols;
    int a = 300, b = 300;
    for (int s = 0; s < 9; ++s) {
        symbols.insert(symbols.end(), a, 256 + s); // match-length symbols carry the weight
        int next = a + b;
        a = b;
        b = next;
    }
    std::mt19937 rng(5);
    std::shuffle(symbols.begin(), symbols.end(), rng);
    for (int c = 0; c < 256; ++c)
        symbols.push_back(c); // then every rare symbol once

    lz::HuffmanTree tree;
    tree.start();
    std::vector<uint8_t> buf(symbols.size() * 8);
    lz::BitWriter out(buf.data(), buf.size(), 0);
    int longest = 0;
    for (int c : symbols) {
        longest = std::max(longest, lz::codeLength(tree, c));
        lz::putSymbol(tree, out, c);
    }
    out.flush();
    ASSERT_FALSE(out.overflowed());
    EXPECT_GT(longest, 16);

    lz::HuffmanTree back;
    back.start();
    lz::BitReader in(buf.data(), out.size(), 0);
    for (size_t i = 0; i < symbols.size(); ++i)
        ASSERT_EQ(lz::getSymbol(back, in), symbols[i]) << i;
}

} // namespace
