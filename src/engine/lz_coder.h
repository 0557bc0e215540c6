// The pieces of the LZ block coder that the encoder and the decoder share: the adaptive Huffman
// tree, the static position code and MSB-first bit input and output.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lz {

constexpr int kWindow = 2048;                           // N: positions are 11 bits
constexpr int kLookAhead = 30;                          // F: the longest match
constexpr int kThreshold = 2;                           // matches of 3 bytes and more are coded
constexpr int kSymbols = 256 - kThreshold + kLookAhead; // 284: literals, then lengths 3..30
constexpr int kNodes = 2 * kSymbols - 1;                // T
constexpr int kRoot = kNodes - 1;                       // R
constexpr uint32_t kMaxFreq = 0x8000;
constexpr int kNil = kWindow;
constexpr int kRingStart = kWindow - kLookAhead; // 2018 spaces precede the first byte

// The static prefix code for the upper 6 bits of a position: lengths per group, canonical codes
// left-aligned in 8 bits, and the inverse tables by leading byte.
struct PositionCode {
    std::array<uint8_t, 64> len{}, code{};
    std::array<uint8_t, 256> groupOf{}, lenOf{};
    constexpr PositionCode() {
        for (int g = 0; g < 64; ++g)
            len[g] = g < 1 ? 3 : g < 4 ? 4 : g < 12 ? 5 : g < 24 ? 6 : g < 48 ? 7 : 8;
        int c = 0;
        for (int g = 0; g < 64; ++g) {
            code[g] = uint8_t(c);
            for (int b = c; b < c + (1 << (8 - len[g])); ++b) {
                groupOf[b] = uint8_t(g);
                lenOf[b] = len[g];
            }
            c += 1 << (8 - len[g]);
        }
    }
};
inline constexpr PositionCode kPositionCode;
static_assert(kPositionCode.code[1] == 0x20 && kPositionCode.code[5] == 0x58 &&
              kPositionCode.code[63] == 0xFF);

// The adaptive Huffman tree, the same on both sides. Nodes are kept in ascending frequency; a leaf
// holds son >= kNodes (the symbol plus kNodes).
struct HuffmanTree {
    uint32_t freq[kNodes + 1];
    int prnt[kNodes + kSymbols];
    int son[kNodes];

    void start() {
        for (int c = 0; c < kSymbols; ++c) {
            freq[c] = 1;
            son[c] = c + kNodes;
            prnt[c + kNodes] = c;
        }
        for (int i = 0, j = kSymbols; j <= kRoot; i += 2, ++j) {
            freq[j] = freq[i] + freq[i + 1];
            son[j] = i;
            prnt[i] = prnt[i + 1] = j;
        }
        freq[kNodes] = 0xFFFF; // sentinel that ends every upward scan
        prnt[kRoot] = 0;
    }

    // Halve the leaf frequencies and build the inner nodes again.
    void rebuild() {
        int j = 0;
        for (int i = 0; i < kNodes; ++i) {
            if (son[i] >= kNodes) {
                freq[j] = (freq[i] + 1) / 2;
                son[j] = son[i];
                ++j;
            }
        }
        for (int i = 0, jj = kSymbols; jj < kNodes; i += 2, ++jj) {
            uint32_t f = freq[i] + freq[i + 1];
            freq[jj] = f;
            int k = jj - 1;
            while (f < freq[k])
                --k;
            ++k;
            std::memmove(&freq[k + 1], &freq[k], sizeof(freq[0]) * size_t(jj - k));
            freq[k] = f;
            std::memmove(&son[k + 1], &son[k], sizeof(son[0]) * size_t(jj - k));
            son[k] = i;
        }
        for (int i = 0; i < kNodes; ++i) {
            int k = son[i];
            prnt[k] = i;
            if (k < kNodes) prnt[k + 1] = i;
        }
    }

    void update(int c) {
        if (freq[kRoot] == kMaxFreq) rebuild();
        c = prnt[c + kNodes];
        do {
            uint32_t k = ++freq[c];
            int l = c + 1;
            if (k > freq[l]) {
                while (k > freq[++l]) {
                }
                --l;
                freq[c] = freq[l];
                freq[l] = k;
                int i = son[c];
                prnt[i] = l;
                if (i < kNodes) prnt[i + 1] = l;
                int j = son[l];
                son[l] = i;
                prnt[j] = c;
                if (j < kNodes) prnt[j + 1] = c;
                son[c] = j;
                c = l;
            }
        } while ((c = prnt[c]) != 0);
    }
};

class BitWriter {
  public:
    BitWriter(uint8_t* dst, size_t cap, size_t pos) : dst_(dst), cap_(cap), pos_(pos) {}
    // n <= 24 bits, right-aligned in value.
    void put(uint32_t value, int n) {
        acc_ = (acc_ << n) | value;
        count_ += n;
        while (count_ >= 8) {
            count_ -= 8;
            emit(uint8_t(acc_ >> count_));
        }
        acc_ &= (1u << count_) - 1;
    }
    void flush() {
        if (count_ > 0) emit(uint8_t(acc_ << (8 - count_)));
        count_ = 0;
        acc_ = 0;
    }
    bool overflowed() const { return overflow_; }
    size_t size() const { return pos_; }

  private:
    void emit(uint8_t b) {
        if (pos_ < cap_)
            dst_[pos_++] = b;
        else
            overflow_ = true;
    }
    uint8_t* dst_;
    size_t cap_, pos_;
    uint32_t acc_ = 0;
    int count_ = 0;
    bool overflow_ = false;
};

class BitReader {
  public:
    BitReader(const uint8_t* src, size_t len, size_t pos) : src_(src), len_(len), bit_(pos * 8) {}
    int bit() {
        size_t byte = bit_ >> 3;
        int b = byte < len_ ? (src_[byte] >> (7 - (bit_ & 7))) & 1 : 0; // past the end: zeros
        ++bit_;
        return b;
    }
    uint32_t bits(int n) {
        uint32_t v = 0;
        while (n-- > 0)
            v = (v << 1) | uint32_t(bit());
        return v;
    }

  private:
    const uint8_t* src_;
    size_t len_;
    size_t bit_;
};

// Writes the code of symbol c (the path from the root, of any length) and updates the tree.
inline void putSymbol(HuffmanTree& tree, BitWriter& out, int c) {
    std::array<uint8_t, kNodes> path;
    int depth = 0;
    int k = tree.prnt[c + kNodes];
    do {
        path[depth++] = uint8_t(k & 1);
    } while ((k = tree.prnt[k]) != kRoot);
    while (depth > 0) {
        uint32_t chunk = 0;
        int n = 0;
        for (; n < 24 && depth > 0; ++n)
            chunk = (chunk << 1) | path[--depth];
        out.put(chunk, n);
    }
    tree.update(c);
}

inline int getSymbol(HuffmanTree& tree, BitReader& in) {
    int c = tree.son[kRoot];
    while (c < kNodes)
        c = tree.son[c + in.bit()];
    c -= kNodes;
    tree.update(c);
    return c;
}

// Bits in the code of symbol c as the tree stands.
inline int codeLength(const HuffmanTree& tree, int c) {
    int n = 0;
    for (int k = tree.prnt[c + kNodes]; k != kRoot; k = tree.prnt[k])
        ++n;
    return n;
}

} // namespace lz
