// The LZ block coder used for files sent between peers: LZSS over a 2048-byte window with an
// adaptive Huffman code for literals and match lengths, and a static prefix code for the upper
// bits of match positions. The bit stream must match between peers bit for bit.
//
// Block: u32 little-endian uncompressed length L, then the bit stream, most significant bit of
// each byte first, the last byte padded with zero bits.
#pragma once
#include <cstddef>
#include <cstdint>

// A destination of this size always holds the block of `length` source bytes.
uint64_t lzCompressBound(uint32_t length);

// Bytes written, header included; 0 (nothing usable) when the destination is too small.
size_t lzCompress(uint8_t* dst, size_t dstCapacity, const uint8_t* src, uint32_t length);

// The length a block states, or -1 when it is shorter than its header.
int64_t lzStoredLength(const uint8_t* src, size_t srcLength);

// Decodes a block into dst. The result is the stated length, or -1 (nothing written) when the
// block is shorter than its header or states more than maxLength. Never writes past the stated
// length and never reads past srcLength: missing input reads as zero bits.
int64_t lzDecompress(uint8_t* dst, uint32_t maxLength, const uint8_t* src, size_t srcLength);
