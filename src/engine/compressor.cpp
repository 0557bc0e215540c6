/*
 * Packs a block with matches against a ring buffer and Huffman-coded symbols, behind a 4-byte
 * length, and unpacks it again. lzCompress uses Encoder's search trees to find the longest earlier
 * match for the coming bytes, then writes either a literal or a length symbol with a position.
 * lzDecompress rebuilds the same ring as it goes, so both sides must start with the same tree,
 * ring filling and kRingStart, and step through them alike.
 */
#include "engine/compressor.h"

#include "engine/lz_coder.h"

#include <array>
#include <bit>
#include <cstring>
#include <memory>

namespace {

using namespace lz;

struct Encoder {
    HuffmanTree tree;
    uint8_t ring[kWindow + kLookAhead - 1] = {};
    // Binary search trees over ring positions, one root per first byte (rson[kWindow + 1 + byte]).
    int lson[kWindow + 1], rson[kWindow + 257], dad[kWindow + 1];
    int matchPosition = 0, matchLength = 0;

    // A dad of kNil means that the position is in no tree, which lets deleteNode skip it.
    // insertNode sets the children itself.
    void initTree() {
        for (int i = kWindow + 1; i <= kWindow + 256; ++i)
            rson[i] = kNil;
        for (int i = 0; i < kWindow; ++i)
            dad[i] = kNil;
    }

    // The length of the common prefix of two ring strings (bytes 1..29; the first is equal), and
    // in cmp the sign of the first difference. Eight bytes at a time: same answer as bytewise.
    static int compare(const uint8_t* a, const uint8_t* b, int& cmp) {
        int i = 1;
        for (; i + 8 <= kLookAhead; i += 8) {
            uint64_t x, y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y) {
                static_assert(std::endian::native == std::endian::little);
                i += std::countr_zero(x ^ y) / 8; // the lowest differing byte comes first
                cmp = a[i] - b[i];
                return i;
            }
        }
        for (; i < kLookAhead; ++i)
            if ((cmp = a[i] - b[i]) != 0) break;
        return i;
    }

    // Walks down the tree of the first byte, noting the longest match on the way in matchLength
    // and matchPosition, then hangs r in the free place it reaches. A root has just a right child,
    // so cmp starts at 1.
    void insertNode(int r) {
        int cmp = 1;
        const uint8_t* key = &ring[r];
        int p = kWindow + 1 + key[0];
        rson[r] = lson[r] = kNil;
        matchLength = 0;
        for (;;) {
            if (cmp >= 0) {
                if (rson[p] != kNil) {
                    p = rson[p];
                } else {
                    rson[p] = r;
                    dad[r] = p;
                    return;
                }
            } else {
                if (lson[p] != kNil) {
                    p = lson[p];
                } else {
                    lson[p] = r;
                    dad[r] = p;
                    return;
                }
            }
            const int i = compare(key, &ring[p], cmp);
            if (i > kThreshold) {
                // Stored as the distance less one: the position right before r gives 0. The mask
                // covers the case where r has wrapped round and p has not.
                int distance = ((r - p) & (kWindow - 1)) - 1;
                if (i > matchLength) {
                    matchPosition = distance;
                    if ((matchLength = i) >= kLookAhead) break;
                }
                if (i == matchLength && distance < matchPosition) matchPosition = distance;
            }
        }
        // A full-length match: the new position takes the old node's place.
        dad[r] = dad[p];
        lson[r] = lson[p];
        rson[r] = rson[p];
        dad[lson[p]] = r;
        dad[rson[p]] = r;
        if (rson[dad[p]] == p)
            rson[dad[p]] = r;
        else
            lson[dad[p]] = r;
        // p is now out of the tree, so the later deleteNode(p) does nothing.
        dad[p] = kNil;
    }

    void deleteNode(int p) {
        if (dad[p] == kNil) return;
        int q;
        if (rson[p] == kNil) {
            q = lson[p];
        } else if (lson[p] == kNil) {
            q = rson[p];
        } else {
            // With two children, the largest node of the left subtree takes p's place; it has no
            // right child, so its left child can move up into the gap it leaves.
            q = lson[p];
            if (rson[q] != kNil) {
                do {
                    q = rson[q];
                } while (rson[q] != kNil);
                rson[dad[q]] = lson[q];
                dad[lson[q]] = dad[q];
                lson[q] = lson[p];
                dad[lson[p]] = q;
            }
            rson[q] = rson[p];
            dad[rson[p]] = q;
        }
        dad[q] = dad[p];
        if (rson[dad[p]] == p)
            rson[dad[p]] = q;
        else
            lson[dad[p]] = q;
        dad[p] = kNil;
    }

    void encodeSymbol(BitWriter& out, int c) { putSymbol(tree, out, c); }

    void encodePosition(BitWriter& out, int p) {
        int g = p >> 6;
        // The table holds codes left-aligned in a byte, hence the shift. Position 200 is sent as
        // the code of group 3 and then 8 in six plain bits.
        out.put(uint32_t(kPositionCode.code[g] >> (8 - kPositionCode.len[g])), kPositionCode.len[g]);
        out.put(uint32_t(p & 0x3F), 6);
    }
};

} // namespace

uint64_t lzCompressBound(uint32_t length) {
    // Each source byte costs at most one symbol; no code of the tree comes near 32 bits, since
    // the root's frequency stays at or below 32768.
    return 4 + uint64_t(length) * 4 + 1;
}

size_t lzCompress(uint8_t* dst, size_t dstCapacity, const uint8_t* src, uint32_t length) {
    if (dstCapacity < 4) return 0;
    for (int i = 0; i < 4; ++i)
        dst[i] = uint8_t(length >> (8 * i));
    if (length == 0) return 4;

    auto e = std::make_unique<Encoder>();
    BitWriter out(dst, dstCapacity, 4);
    e->tree.start();
    e->initTree();
    uint8_t* ring = e->ring;
    // s is the slot overwritten next and r the start of the string to encode; both move on
    // together.
    int s = 0, r = kRingStart;
    std::memset(ring, ' ', kRingStart);
    uint32_t in = 0;
    int len = 0;
    for (; len < kLookAhead && in < length; ++len)
        ring[r + len] = src[in++];
    for (int i = 1; i <= kLookAhead; ++i)
        e->insertNode(r - i);
    e->insertNode(r);
    do {
        // Near the end of the input the ring holds old bytes past len, which must not count as
        // matched.
        if (e->matchLength > len) e->matchLength = len;
        if (e->matchLength <= kThreshold) {
            e->matchLength = 1;
            e->encodeSymbol(out, ring[r]);
        } else {
            // The shortest match, kThreshold + 1, becomes 256, the first symbol after the
            // literals.
            e->encodeSymbol(out, 255 - kThreshold + e->matchLength);
            e->encodePosition(out, e->matchPosition);
        }
        const int last = e->matchLength;
        int i = 0;
        for (; i < last && in < length; ++i) {
            // The old string must leave the tree before its first byte is overwritten, or the
            // tree's order would no longer hold.
            e->deleteNode(s);
            uint8_t c = src[in++];
            ring[s] = c;
            if (s < kLookAhead - 1) ring[s + kWindow] = c; // so comparisons never wrap
            s = (s + 1) & (kWindow - 1);
            r = (r + 1) & (kWindow - 1);
            e->insertNode(r);
        }
        while (i++ < last) {
            e->deleteNode(s);
            s = (s + 1) & (kWindow - 1);
            r = (r + 1) & (kWindow - 1);
            if (--len) e->insertNode(r);
        }
        if (out.overflowed()) return 0;
    } while (len > 0);
    out.flush();
    return out.overflowed() ? 0 : out.size();
}

int64_t lzStoredLength(const uint8_t* src, size_t srcLength) {
    if (srcLength < 4) return -1;
    return int64_t(src[0] | src[1] << 8 | src[2] << 16 | uint32_t(src[3]) << 24);
}

int64_t lzDecompress(uint8_t* dst, uint32_t maxLength, const uint8_t* src, size_t srcLength) {
    const int64_t stated = lzStoredLength(src, srcLength);
    // A length over maxLength is refused before anything is written to dst.
    if (stated < 0 || stated > maxLength) return -1;
    const uint32_t total = uint32_t(stated);
    if (total == 0) return 0;

    auto tree = std::make_unique<HuffmanTree>();
    tree->start();
    uint8_t ring[kWindow] = {};
    std::memset(ring, ' ', kRingStart);
    int r = kRingStart;
    BitReader in(src, srcLength, 4);
    uint32_t count = 0;
    while (count < total) {
        const int c = getSymbol(*tree, in);
        if (c < 256) {
            dst[count++] = uint8_t(c);
            ring[r] = uint8_t(c);
            r = (r + 1) & (kWindow - 1);
            continue;
        }
        uint32_t b = in.bits(8);
        const int g = kPositionCode.groupOf[b];
        // The eight bits hold the code plus 8 - len of the six low bits, so len - 2 are still to
        // come: a code of 3 bits leaves 5 and needs 1 more.
        for (int n = kPositionCode.lenOf[b] - 2; n > 0; --n)
            b = (b << 1) | uint32_t(in.bit());
        const int p = g * 64 + int(b & 0x3F);
        int from = (r - p - 1) & (kWindow - 1);
        // A malformed block may end in a match longer than what is left: it is cut there.
        for (int k = 0; k < c - 253 && count < total; ++k) {
            // Reading while writing lets a match overlap its own output: p = 0 with c = 256
            // repeats the last byte three times.
            uint8_t v = ring[(from + k) & (kWindow - 1)];
            dst[count++] = v;
            ring[r] = v;
            r = (r + 1) & (kWindow - 1);
        }
    }
    return int64_t(total);
}
