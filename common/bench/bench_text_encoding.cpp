// Shift_JIS to UTF-8 as the data reader converts a file, a piece of about
// 1 MiB at a time: the text of a tagged data file of 200,000 rows (short
// Japanese names and captions between long runs of ASCII digits and
// commas) and a text of Japanese sentences, beside iconv converting the
// same pieces with one converter kept.  Each prints "ratio" = iconv time /
// ours, and checks that both give the text the bytes were made from.
#include "common/text_encoding.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/bench/bench_ratio.h"
#include "common/bench/tagged_sample.h"

namespace {

enum Sample_Kind { Tagged_Rows = 0, Sentences = 1 };

// The UTF-8 text of a sample.
const std::string& Sample_Utf8(int kind) {
    static const std::string texts[2] = {zv_bench::Tagged_Sample_Text(200000, 10), [] {
                                             std::string t;
                                             while (t.size() < (std::size_t(12) << 20))
                                                 t += "東京都の人口は約千四百万人で、日本の総人口の一割を超える。"
                                                      "ｶﾀｶﾅの見出し（２０２０年）\r\n";
                                             return t;
                                         }()};
    return texts[kind];
}

struct Sample {
    std::string Sjis;
    std::vector<std::string_view> Pieces;  // cut after a line end
};

const Sample& Sample_Sjis(int kind) {
    static std::unique_ptr<Sample> samples[2];
    if (!samples[kind]) {
        auto s = std::make_unique<Sample>();
        Utf8_to_Sjis(Sample_Utf8(kind), s->Sjis);
        const std::string_view all(s->Sjis);
        for (std::size_t at = 0; at < all.size();) {
            std::size_t end = all.find('\n', std::min(all.size(), at + (std::size_t(1) << 20)));
            end = end == std::string_view::npos ? all.size() : end + 1;
            s->Pieces.push_back(all.substr(at, end - at));
            at = end;
        }
        samples[kind] = std::move(s);
    }
    return *samples[kind];
}

// Each piece converted into `out`, the pieces' texts joined into `joined`
// when it is given.
void Convert_Ours(const Sample& s, std::string& out, std::string* joined) {
    for (const std::string_view piece : s.Pieces) {
        Sjis_to_Utf8(piece, out);
        if (joined) joined->append(out);
    }
}

void Convert_Iconv(iconv_t cd, const Sample& s, std::string& out, std::string* joined) {
    for (const std::string_view piece : s.Pieces) {
        out.resize(piece.size() * 3);
        char* src = const_cast<char*>(piece.data());
        std::size_t left = piece.size(), room = out.size();
        char* dst = out.data();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        iconv(cd, &src, &left, &dst, &room);
        out.resize(static_cast<std::size_t>(dst - out.data()));
        if (joined) joined->append(out);
    }
}

void BM_Sjis_to_Utf8(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const Sample& s = Sample_Sjis(kind);
    iconv_t cd = iconv_open("UTF-8", "CP932");
    std::string ours_text, peer_text, out;
    Convert_Ours(s, out, &ours_text);
    Convert_Iconv(cd, s, out, &peer_text);
    if (ours_text != Sample_Utf8(kind) || peer_text != ours_text) state.SkipWithError("the texts differ");
    for (auto _ : state) {
        Convert_Ours(s, out, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    zv_bench::Set_Ratio(
        state, [&] { Convert_Ours(s, out, nullptr); }, [&] { Convert_Iconv(cd, s, out, nullptr); });
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(s.Sjis.size()));
    state.SetLabel(kind == Tagged_Rows ? "tagged rows" : "sentences");
}
BENCHMARK(BM_Sjis_to_Utf8)->Arg(Tagged_Rows)->Arg(Sentences)->Unit(benchmark::kMillisecond);

}  // namespace
