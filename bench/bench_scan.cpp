// The scan's cost against the text's length: it must grow about linearly.
#include <benchmark/benchmark.h>

#include "nkalo/nkalo.h"
#include "tests/support/fake_platform.h"

namespace {

using nk::Text;

Text repeatTo(const Text& unit, std::size_t n) {
    Text t;
    while (t.size() + unit.size() <= n) t += unit;
    return t;
}

void runScan(benchmark::State& state, const Text& unit) {
    const Text text = repeatTo(unit, static_cast<std::size_t>(state.range(0)));
    nk::test::FakePlatform platform;
    nk::Nkalo engine(platform);
    for (auto _ : state) {
        Text report;
        benchmark::DoNotOptimize(engine.strNkaloMain(text, report));
    }
    state.SetComplexityN(static_cast<benchmark::IterationCount>(text.size()));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_PlainText(benchmark::State& s) { runScan(s, u"ぽこらん plain text, no commands. "); }
void BM_ManyComments(benchmark::State& s) { runScan(s, u"ab[COM/note]"); }
void BM_Nested(benchmark::State& s) { runScan(s, u"x[COM/[COM/[COM/[ENT]]]]"); }
void BM_Escapes(benchmark::State& s) { runScan(s, u"a[(]b[)]c[SURASSYU]"); }

// Nesting far beyond the limit must stop in time linear in the text (no copy
// of the rest of the text and no walk over it per level): n levels deep.
void runDeep(benchmark::State& state, const Text& before, const Text& open, const Text& close,
             const Text& after) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const Text text =
        before + repeatTo(open, open.size() * n) + u"1" + repeatTo(close, close.size() * n) + after;
    nk::test::FakePlatform platform;
    nk::Nkalo engine(platform);
    for (auto _ : state) {
        Text report;
        benchmark::DoNotOptimize(engine.strNkaloMain(text, report));
        if (report.empty()) state.SkipWithError("no error 10");
    }
    state.SetComplexityN(static_cast<benchmark::IterationCount>(n));
}

void BM_DeepCal(benchmark::State& s) { runDeep(s, u"", u"[CAL/", u"]", u""); }
void BM_DeepStrReplace(benchmark::State& s) {
    runDeep(s, u"", u"[HIDE/strReplace/", u"/0/0/a/b]", u"");
}
void BM_DeepCalls(benchmark::State& s) { runDeep(s, u"[CAL/", u"SIN(", u")", u"]"); }
void BM_DeepCallsInSums(benchmark::State& s) { runDeep(s, u"[CAL/", u"ABS(1+", u")", u"]"); }
// Short texts too: a graph formula nested past the limit is run for every point.
void BM_DeepCalShort(benchmark::State& s) { runDeep(s, u"", u"[CAL/", u"]", u""); }

}  // namespace

#define DEEP                            \
    RangeMultiplier(10)                 \
        ->Range(10000, 1000000)         \
        ->Unit(benchmark::kMillisecond) \
        ->Complexity(benchmark::oN)
BENCHMARK(BM_DeepCal)->DEEP;
BENCHMARK(BM_DeepStrReplace)->DEEP;
BENCHMARK(BM_DeepCalls)->DEEP;
BENCHMARK(BM_DeepCallsInSums)->DEEP;
BENCHMARK(BM_DeepCalShort)->DenseRange(300, 600, 300)->Unit(benchmark::kMicrosecond);

#define SIZES RangeMultiplier(2)->Range(1 << 10, 1 << 15)->Complexity(benchmark::oN)
BENCHMARK(BM_PlainText)->SIZES;
BENCHMARK(BM_ManyComments)->SIZES;
BENCHMARK(BM_Nested)->SIZES;
BENCHMARK(BM_Escapes)->SIZES;

BENCHMARK_MAIN();
