// Packing and unpacking throughput on 16 MB of picture-like pixels (24-bit
// rows of flat areas, smooth gradients, gradients with slight noise, and
// plain noise), beside zlib levels 1 and 6 on the same bytes.  The packing
// benchmarks print "packed_size": the packed bytes as a fraction of the
// unpacked ones (a size, not a speed ratio).
//
// Unpacking is measured against LZ4's decoder on the same pixels packed by
// LZ4 (counter "ratio_lz4", the peer): both formats are byte-aligned LZ77
// streams of literal runs and back-references without entropy coding, so
// LZ4's heavily tuned decoder stands for the speed such a stream allows.
// A plain memcpy of the unpacked bytes ("ratio_memcpy") is kept as the
// bound no unpacking can pass, though not one a stream decoder can reach:
// it neither reads a stream nor scans literal runs for the zero byte that
// ends them; zlib's inflate ("ratio_zlib") is the slower, entropy-coded end.
#include "qpak/qpak.h"

#include <benchmark/benchmark.h>
#include <lz4.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "common/bench/bench_ratio.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kWidth = 2048;
constexpr int kHeight = 2730;  // 2048 x 2730 x 3 bytes: 16 MB

const Bytes& Picture() {
    static const Bytes pixels = [] {
        Bytes b(static_cast<size_t>(kWidth) * kHeight * 3);
        std::mt19937 rng(1);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int tile = (x / 256 + (y / 256) * 7) % 8;
                uint8_t* px = &b[(static_cast<size_t>(y) * kWidth + x) * 3];
                int r, g, bl;
                switch (tile) {
                case 0:
                case 1:
                case 2:  // flat areas (sea, fields)
                    r = 40 + tile * 60;
                    g = 120;
                    bl = 200 - tile * 50;
                    break;
                case 3:
                case 4:  // smooth gradients
                    r = (x % 256);
                    g = (y % 256);
                    bl = ((x + y) / 4) % 256;
                    break;
                case 5:
                case 6: {  // gradients with slight noise (photographs)
                    const int n = static_cast<int>(rng() % 5) - 2;
                    r = (x % 256) / 2 + 60 + n;
                    g = (y % 256) / 2 + 40 + n;
                    bl = 128 + n;
                    break;
                }
                default:  // noise
                    r = static_cast<int>(rng() & 255);
                    g = static_cast<int>(rng() & 255);
                    bl = static_cast<int>(rng() & 255);
                }
                px[0] = static_cast<uint8_t>(bl);
                px[1] = static_cast<uint8_t>(g);
                px[2] = static_cast<uint8_t>(r);
            }
        }
        return b;
    }();
    return pixels;
}

void BM_Qpak_Compress(benchmark::State& state) {
    const Bytes& src = Picture();
    Bytes dst(src.size() * 2 + 5);
    int32_t len = 0;
    for (auto _ : state) {
        QPAK_Compress(src.data(), static_cast<int32_t>(src.size()), dst.data(), static_cast<int32_t>(dst.size()), &len,
                      nullptr, nullptr);
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(src.size()));
    state.counters["packed_size"] = static_cast<double>(len) / static_cast<double>(src.size());
}
BENCHMARK(BM_Qpak_Compress)->Unit(benchmark::kMillisecond);

void BM_Qpak_Expand(benchmark::State& state) {
    const Bytes& src = Picture();
    Bytes packed(src.size() * 2 + 5);
    int32_t len = 0;
    QPAK_Compress(src.data(), static_cast<int32_t>(src.size()), packed.data(), static_cast<int32_t>(packed.size()),
                  &len, nullptr, nullptr);
    Bytes out(src.size());
    auto ours = [&] { return QPAK_Expand(packed.data(), len, out.data(), nullptr, nullptr); };
    if (ours() != QPAK_OK || out != src) state.SkipWithError("expand");
    for (auto _ : state) {
        benchmark::DoNotOptimize(ours());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(src.size()));

    Bytes copy(src.size());
    Bytes lz4(static_cast<size_t>(LZ4_compressBound(static_cast<int>(src.size()))));
    const int lz4_len =
        LZ4_compress_default(reinterpret_cast<const char*>(src.data()), reinterpret_cast<char*>(lz4.data()),
                             static_cast<int>(src.size()), static_cast<int>(lz4.size()));
    auto lz4_expand = [&] {
        return LZ4_decompress_safe(reinterpret_cast<const char*>(lz4.data()), reinterpret_cast<char*>(copy.data()),
                                   lz4_len, static_cast<int>(copy.size()));
    };
    if (lz4_expand() != static_cast<int>(src.size()) || copy != src) state.SkipWithError("lz4");
    zv_bench::Set_Ratio(state, ours, lz4_expand, "ratio_lz4");
    zv_bench::Set_Ratio(
        state, ours,
        [&] {
            std::memcpy(copy.data(), src.data(), src.size());
            benchmark::ClobberMemory();
        },
        "ratio_memcpy");
    Bytes deflated(compressBound(static_cast<uLong>(src.size())));
    uLongf dlen = static_cast<uLongf>(deflated.size());
    compress2(deflated.data(), &dlen, src.data(), static_cast<uLong>(src.size()), 6);
    zv_bench::Set_Ratio(
        state, ours,
        [&] {
            uLongf out_len = static_cast<uLongf>(copy.size());
            return uncompress(copy.data(), &out_len, deflated.data(), dlen);
        },
        "ratio_zlib");
}
BENCHMARK(BM_Qpak_Expand)->Unit(benchmark::kMillisecond);

void BM_Zlib_Compress(benchmark::State& state) {
    const Bytes& src = Picture();
    Bytes dst(compressBound(static_cast<uLong>(src.size())));
    uLongf len = 0;
    for (auto _ : state) {
        len = static_cast<uLongf>(dst.size());
        compress2(dst.data(), &len, src.data(), static_cast<uLong>(src.size()), static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(src.size()));
    state.counters["packed_size"] = static_cast<double>(len) / static_cast<double>(src.size());
}
BENCHMARK(BM_Zlib_Compress)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State& state) {
    const Bytes& src = Picture();
    Bytes out(src.size());
    for (auto _ : state) {
        std::memcpy(out.data(), src.data(), src.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(src.size()));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

void BM_Zlib_Expand(benchmark::State& state) {
    const Bytes& src = Picture();
    Bytes packed(compressBound(static_cast<uLong>(src.size())));
    uLongf len = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &len, src.data(), static_cast<uLong>(src.size()), static_cast<int>(state.range(0)));
    Bytes out(src.size());
    for (auto _ : state) {
        uLongf out_len = static_cast<uLongf>(out.size());
        uncompress(out.data(), &out_len, packed.data(), len);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(src.size()));
}
BENCHMARK(BM_Zlib_Expand)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
