// Plentor's cutting core on a generated file of 1,000,000 Shift_JIS lines,
// beside a plain byte copy of the same file (read and written in the same
// blocks): both throughputs, and the ratio copy time / cut time (best of
// three rounds each).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "common/bench/bench_folder.h"
#include "common/bench/bench_ratio.h"
#include "common/text_encoding.h"
#include "converters/fixed_length.h"

namespace {

std::string Temp(const char* name) { return zv_bench::Bench_File(name); }

// The file is generated on the first call and its path kept in a function-local static, so later
// calls return the same path without writing again.
const std::string& Input() {
    static const std::string path = [] {
        const std::string p = Temp("zv_bench_fixed.txt");
        std::ofstream f(p, std::ios::binary);
        const std::string name = Utf8_to_Sjis_Lenient("東京都千代田区");
        char line[160];
        for (int k = 0; k < 1000000; ++k) {
            // Each line holds 57 bytes before CR LF: 6 digits, the name, numbers of 10 and 8, two
            // blanks, numbers of 5 and 12. The name is 7 characters of 2 bytes in Shift_JIS, so
            // 14.
            const int n = std::snprintf(line, sizeof line, "%06d%s%10d%8d  %05d%12.3f\r\n", k % 999999,
                                        name.c_str(), k * 7, k % 1000, k % 47, k * 0.125);
            f.write(line, n);
        }
        return p;
    }();
    return path;
}

int64_t Copy_File(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string buf(1 << 20, '\0');
    int64_t total = 0;
    // The total grows in the loop's increment, which the break skips, so a block not fully written
    // is not counted.
    for (ssize_t n; (n = ::read(in, buf.data(), buf.size())) > 0; total += n)
        if (::write(out, buf.data(), size_t(n)) != n) break;
    ::close(in);
    ::close(out);
    return total;
}

void BM_FixedLengthCut(benchmark::State& state) {
    const std::string& in = Input();
    Cut_Layout layout;
    // Starts count bytes from 1 and must follow the format in Input: 7 + 14 = 21, 21 + 10 = 31.
    // Bytes 39 and 40, the two blanks, belong to no column.
    layout.Cut_Columns = {{1, 6, "コード", ""}, {7, 14, "名称", ""}, {21, 10, "値", ""}, {31, 8, "件数", ""},
                          {41, 5, "県", ""},    {46, 12, "比", ""}};
    auto ours = [&] { return Convert_Fixed_Length(in, Temp("zv_bench_fixed.csv"), layout, 1).Rows; };
    auto copy = [&] { return Copy_File(in, Temp("zv_bench_fixed.copy")); };
    double cut_s = 1e300, copy_s = 1e300;
    for (auto _ : state)
        for (int round = 0; round < 3; ++round) {
            // Cut and copy take turns within a round, so a slow spell of the machine tends to
            // touch both.
            cut_s = std::min(cut_s, zv_bench::Seconds_of(ours));
            copy_s = std::min(copy_s, zv_bench::Seconds_of(copy));
        }
    state.counters["ratio"] = copy_s / cut_s;
    std::ifstream f(in, std::ios::binary | std::ios::ate);
    const double mb = double(f.tellg()) / (1 << 20);
    state.counters["cut_MB_per_s"] = mb / cut_s;
    state.counters["copy_MB_per_s"] = mb / copy_s;
    std::printf("1,000,000 lines, %.1f MB: cut %.0f MB/s (output flushed to disk before the rename), "
                "plain byte copy %.0f MB/s; ratio (copy time / cut time) %.2f\n",
                mb, mb / cut_s, mb / copy_s, copy_s / cut_s);
}
// One iteration, since the body already does its own three rounds.
BENCHMARK(BM_FixedLengthCut)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
