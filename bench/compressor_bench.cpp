// Block compressor throughput on a world-sized buffer, reported as MB/s beside memcpy of the same
// bytes timed in the same loop ("memcpy MB/s", and "ratio" = coder time / memcpy time).
#include "engine/compressor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Shaped like a saved world: 10-byte map cells with small terrain words and flags, then record
// tables that are mostly zeros with ids, counters and names scattered through them.
std::vector<uint8_t> worldLikeBuffer() {
    // The fixed seed gives the compress and decompress benchmarks the same input, so their rates
    // can be compared.
    std::mt19937 rng(2024);
    std::vector<uint8_t> b;
    b.reserve(1 << 20);
    // Cells are 10 bytes, so this stops at exactly 600000 bytes, after 60000 cells.
    while (b.size() < 600000) {
        uint16_t tile = uint16_t((rng() % 40) * 64 + rng() % 4);
        uint8_t cell[10] = {
            uint8_t(tile), uint8_t(tile >> 8), uint8_t(rng() % 3), 0, 0, 0, uint8_t(rng() % 2), 0, 0, 0};
        if (rng() % 16 == 0) cell[4] = uint8_t(rng());
        b.insert(b.end(), cell, cell + 10);
    }
    const char* names[] = {"Northfield", "Kestrel Rail", "Harbour Junction", "Millbrook", "Stonegate"};
    // 448576 bytes remain, which takes 1348 records of 333 bytes and overshoots by 308; the resize
    // below cuts the last record to end at 1 MiB.
    while (b.size() < (1 << 20)) {
        std::vector<uint8_t> rec(333, 0);
        for (int k = 0; k < 12; ++k)
            rec[rng() % 333] = uint8_t(rng());
        // Copied after the random bytes so the name stays whole; the longest, 16 characters, ends
        // at byte 36 of 333.
        const char* n = names[rng() % 5];
        std::memcpy(rec.data() + 20, n, std::strlen(n));
        b.insert(b.end(), rec.begin(), rec.end());
    }
    b.resize(1 << 20);
    return b;
}

// `bytes` is the unpacked size for both directions, so MB/s counts plain data, not packed. The
// time goes in through SetIterationTime, so callers must register with UseManualTime.
template <typename Coder> void timeBesideMemcpy(benchmark::State& state, size_t bytes, Coder coder) {
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    double coderSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        coder();
        auto t1 = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        // Keeps the compiler from dropping a copy whose result is not read.
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        double t = std::chrono::duration<double>(t1 - t0).count();
        coderSeconds += t;
        copySeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(t);
    }
    // Megabytes are 1e6 bytes: 100 iterations of 1048576 bytes make 104.9 MB, which in 0.5 s is
    // 209.7 MB/s.
    double mb = double(bytes) * double(state.iterations()) / 1e6;
    state.counters["MB/s"] = coderSeconds > 0 ? mb / coderSeconds : 0;
    state.counters["memcpy MB/s"] = copySeconds > 0 ? mb / copySeconds : 0;
    state.counters["ratio"] = copySeconds > 0 ? coderSeconds / copySeconds : 0;
}

void BM_LzCompressVsMemcpy(benchmark::State& state) {
    std::vector<uint8_t> src = worldLikeBuffer();
    std::vector<uint8_t> dst(lzCompressBound(uint32_t(src.size())));
    size_t packed = 0;
    timeBesideMemcpy(state, src.size(), [&] {
        packed = lzCompress(dst.data(), dst.size(), src.data(), uint32_t(src.size()));
        benchmark::DoNotOptimize(packed);
    });
    // Share of the input left after packing, so lower is better: 262144 of 1048576 bytes gives 25.
    state.counters["packed %"] = 100.0 * double(packed) / double(src.size());
}
BENCHMARK(BM_LzCompressVsMemcpy)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LzDecompressVsMemcpy(benchmark::State& state) {
    std::vector<uint8_t> src = worldLikeBuffer();
    std::vector<uint8_t> block(lzCompressBound(uint32_t(src.size())));
    // Packing happens once, outside the timed loop. The argument is evaluated before the resize,
    // so the coder writes into the full bound and the block then shrinks to the packed length.
    block.resize(lzCompress(block.data(), block.size(), src.data(), uint32_t(src.size())));
    std::vector<uint8_t> out(src.size());
    timeBesideMemcpy(state, src.size(), [&] {
        benchmark::DoNotOptimize(lzDecompress(out.data(), uint32_t(out.size()), block.data(), block.size()));
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_LzDecompressVsMemcpy)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
