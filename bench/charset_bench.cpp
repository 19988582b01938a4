// Conversion of 1 MB of GB 2312 text to UCS-2 and back through a logical font
// with GB 2312 and ISO 8859-1 charsets, as the text output and the edit
// controls convert it: pure ideographs, and a mix with ASCII every few
// characters (which makes each character ask both charsets).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "text.h"

namespace {

constexpr size_t kTextBytes = 1 << 20;

struct Gb2312Font {
    DevFont sb{};
    DevFont mb{};
    LogFont font{};
    Gb2312Font() {
        sb.charset_ops = GetCharsetOpsByName("ISO8859-1");
        mb.charset_ops = GetCharsetOpsByName("GB2312-0");
        font.sbc_devfont = &sb;
        font.mbc_devfont = &mb;
    }
};

// 1 MB cycling through every defined ideograph of rows B0..F7; with
// `asciiEvery` > 0 an ASCII letter follows every that many ideographs.
std::string Gb2312Text(int asciiEvery) {
    const CharsetOps* gb = GetCharsetOpsByName("GB2312-0");
    std::vector<std::string> chars;
    for (int f = 0xB0; f <= 0xF7; ++f)
        for (int s = 0xA1; s <= 0xFE; ++s) {
            const unsigned char pair[2] = {static_cast<unsigned char>(f), static_cast<unsigned char>(s)};
            if (gb->to_unicode(pair, 2) != 0x3000) chars.emplace_back(reinterpret_cast<const char*>(pair), 2);
        }
    std::string text;
    text.reserve(kTextBytes);
    for (size_t i = 0; text.size() + 3 <= kTextBytes; ++i) {
        text += chars[i % chars.size()];
        if (asciiEvery > 0 && i % asciiEvery == 0) text += static_cast<char>('a' + i % 26);
    }
    return text;
}

void BM_Gb2312ToUcs2(benchmark::State& state) {
    const Gb2312Font f;
    const std::string text = Gb2312Text(static_cast<int>(state.range(0)));
    std::vector<UChar16> wide(text.size() + 1);
    const int len = static_cast<int>(text.size());
    for (auto _ : state) {
        const int n = MBS2WCS(&f.font, wide.data(), text.data(), len, len + 1);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * len);
}
BENCHMARK(BM_Gb2312ToUcs2)->Arg(0)->Arg(4)->ArgName("ascii_every")->Unit(benchmark::kMillisecond);

void BM_Ucs2ToGb2312(benchmark::State& state) {
    const Gb2312Font f;
    const std::string text = Gb2312Text(static_cast<int>(state.range(0)));
    std::vector<UChar16> wide(text.size() + 1);
    const int count = MBS2WCS(&f.font, wide.data(), text.data(), static_cast<int>(text.size()),
                              static_cast<int>(wide.size()));
    std::vector<unsigned char> back(text.size() + 1);
    for (auto _ : state) {
        const int n = WCS2MBS(&f.font, back.data(), wide.data(), count, static_cast<int>(back.size()));
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Ucs2ToGb2312)->Arg(0)->Arg(4)->ArgName("ascii_every")->Unit(benchmark::kMillisecond);

}  // namespace
