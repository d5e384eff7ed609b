// The scan's cost against the text's length: it must grow about linearly.
#include <benchmark/benchmark.h>

#include "interp/engine.h"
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
    nk::Engine engine(platform);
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

}  // namespace

#define SIZES RangeMultiplier(2)->Range(1 << 10, 1 << 15)->Complexity(benchmark::oN)
BENCHMARK(BM_PlainText)->SIZES;
BENCHMARK(BM_ManyComments)->SIZES;
BENCHMARK(BM_Nested)->SIZES;
BENCHMARK(BM_Escapes)->SIZES;

BENCHMARK_MAIN();
