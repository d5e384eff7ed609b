// CalFormat patterns by length: CAL's time should grow linearly with the number
// of placeholders and literal characters, whatever kind they are.
#include <benchmark/benchmark.h>

#include <string>

#include "nkalo/nkalo.h"
#include "tests/support/fake_platform.h"

namespace {

nk::Text fracHashes(int n) { return u"0." + nk::Text(static_cast<std::size_t>(n), u'#'); }
nk::Text fracZeros(int n) { return u"0." + nk::Text(static_cast<std::size_t>(n), u'0'); }
nk::Text intGrouped(int n) { return u"#," + nk::Text(static_cast<std::size_t>(n), u'#') + u"0"; }
nk::Text exponent(int n) {
    return u"0." + nk::Text(static_cast<std::size_t>(n), u'0') + u"E+" +
           nk::Text(static_cast<std::size_t>(n), u'0');
}
nk::Text literals(int n) {
    nk::Text s = u"0";
    for (int i = 0; i < n; ++i) s += i % 2 ? u"\\x" : u"\"y\"";
    return s;
}
// The calculator's longest answer: every placeholder shows a digit.
nk::Text intZeros(int n) { return nk::Text(static_cast<std::size_t>(n), u'0'); }
nk::Text zeroSection(int n) { return u"0;(0);" + nk::Text(static_cast<std::size_t>(n), u'0'); }

void format(benchmark::State& state, nk::Text (*make)(int), const char16_t* value) {
    nk::test::FakePlatform platform;
    nk::Nkalo engine(platform);
    const nk::Text pattern = make(static_cast<int>(state.range(0)));
    if (engine.runWords({u"SET", u"NKALO", u"CALFORMAT", pattern}).failed)
        state.SkipWithError("the pattern was refused");
    for (auto _ : state) benchmark::DoNotOptimize(engine.runWords({u"CAL", value}));
    state.SetComplexityN(state.range(0));
}

int registerAll() {
    struct Shape {
        const char* name;
        nk::Text (*make)(int);
        const char16_t* value;
    };
    // 1/3 keeps every fractional digit up to the 15th non-zero; the long tail of
    // "#" is all zeros, the case that used to rescan the tail per placeholder.
    const Shape shapes[] = {
        {"frac_hashes", fracHashes, u"1/3"},
        {"frac_zeros", fracZeros, u"1/3"},
        {"int_grouped", intGrouped, u"1.5E+300"},
        {"exponent", exponent, u"12345.678"},
        {"literals", literals, u"42"},
        {"zero_section", zeroSection, u"0"},
        {"int_zeros", intZeros, u"1"},
    };
    for (const Shape& s : shapes)
        benchmark::RegisterBenchmark((std::string("pattern/") + s.name).c_str(), format, s.make,
                                     s.value)
            ->RangeMultiplier(2)
            ->Range(64, 32768)
            ->Complexity();
    // As long as an answer gets: two million placeholders.
    benchmark::RegisterBenchmark("pattern/int_zeros_answer", format, intZeros, u"1")
        ->Arg(2'000'000)
        ->Unit(benchmark::kMillisecond);
    return 0;
}

const int kRegistered = registerAll();

}  // namespace

BENCHMARK_MAIN();
