// The calculator's full path, "[CAL/" + input + "]" through strNkaloMain, beside
// muParser parsing and evaluating the same expression with a reused parser; and
// scaling cases whose time should grow linearly with the input.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/eval_cases.h"
#include "nkalo/nkalo.h"
#include "tests/support/fake_platform.h"

#ifdef HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

using nk::bench::Case;
using nk::bench::kCases;

// Each call builds its own platform and engine outside the timed loop, so set-up is never counted
// and no engine state passes from one case to another.
void ours(benchmark::State& state, const Case& c) {
    nk::test::FakePlatform platform;
    nk::Nkalo engine(platform);
    const nk::Text command = u"[CAL/" + nk::Text(c.ours) + u"]";
    nk::Text report;
    engine.strNkaloMain(command, report);  // the first run initialises the engine
    // Any report text counts as failure. Skipping before the loop keeps the loop from running, so
    // the cost of an error path is never shown as a result.
    if (!report.empty()) state.SkipWithError("the expression reports an error");
    for (auto _ : state) {
        report.clear();
        benchmark::DoNotOptimize(engine.strNkaloMain(command, report));
    }
}

#ifdef HAVE_MUPARSER
// The 5.0 keeps the division in floating point: 5.0 / 100 + 1 is 1.05, so 1000 gives about 1050,
// where 5 / 100 in integers would be 0.
double taxin(double x) { return x * (5.0 / 100 + 1); }

void muparser(benchmark::State& state, const Case& c) {
    mu::Parser parser;
    parser.DefineFun("taxin", taxin);
    const std::string expr = c.muparser;
    for (auto _ : state) {
        // Setting the expression again discards the bytecode muParser keeps from the last Eval.
        // Without this, only the first round would include parsing.
        parser.SetExpr(expr);
        benchmark::DoNotOptimize(parser.Eval());
    }
}
#endif

nk::Text repeatJoin(int n, const char16_t* item, const char16_t* sep) {
    nk::Text s;
    for (int i = 0; i < n; ++i) {
        // A separator goes before every item but the first, so n items get n - 1 separators, and n
        // = 0 gives an empty text.
        if (i) s += sep;
        s += item;
    }
    return s;
}

nk::Text nested(int n, const char16_t* open, const char16_t* inner, const char16_t* close) {
    nk::Text s;
    for (int i = 0; i < n; ++i) s += open;
    s += inner;
    for (int i = 0; i < n; ++i) s += close;
    return s;
}

// The expression is built by make(n) once, before timing, so only the engine's run over it is
// measured.
void scaling(benchmark::State& state, nk::Text (*make)(int)) {
    nk::test::FakePlatform platform;
    nk::Nkalo engine(platform);
    const int n = static_cast<int>(state.range(0));
    const nk::Text command = u"[CAL/" + make(n) + u"]";
    nk::Text report;
    engine.strNkaloMain(command, report);
    if (!report.empty()) state.SkipWithError("the expression reports an error");
    for (auto _ : state) {
        report.clear();
        benchmark::DoNotOptimize(engine.strNkaloMain(command, report));
    }
    // The fit is made against n, the number of repeats, not the characters. Each shape's length is
    // a fixed multiple of n plus a constant, so linear in one is linear in the other.
    state.SetComplexityN(n);
}

// n ones and n - 1 signs make 2n - 1 characters: the largest size, 8192, gives 16,383, just at the
// item limit.
nk::Text sum(int n) { return repeatJoin(n, u"1", u"+"); }
nk::Text product(int n) { return repeatJoin(n, u"1", u"*"); }
nk::Text parensDeep(int n) { return nested(n, u"(", u"1", u")"); }
// The groups pile up on the left: n = 2 gives ((1+1)+1).
nk::Text parensLeft(int n) { return nested(n, u"(", u"1", u"+1)"); }
// Here each sum waits for the group to its right: n = 2 gives 1+(1+(1)).
nk::Text parensRight(int n) { return nested(n, u"1+(", u"1", u")"); }
nk::Text callsNested(int n) { return nested(n, u"SIN(", u"1", u")"); }
// Each call's argument an angle in degrees that holds the next call.
nk::Text degreesNested(int n) { return nested(n, u"SIN(", u"30", u"度)"); }
// Operands that begin with a group, and a row ("+") found only inside groups.
nk::Text groupChain(int n) { return repeatJoin(n, u"(1+1)", u"-"); }

int registerAll() {
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark((std::string("typical/") + c.name + "/ours").c_str(), ours, c);
#ifdef HAVE_MUPARSER
        benchmark::RegisterBenchmark((std::string("typical/") + c.name + "/muparser").c_str(),
                                     muparser, c);
#endif
    }
    // Upper ends: the 16,383-character item limit and the nesting limit.
    benchmark::RegisterBenchmark("scaling/sum", scaling, sum)
        ->RangeMultiplier(2)
        ->Range(64, 8192)
        ->Complexity();
    // Complexity() without an argument picks the best-fitting curve itself, so growth worse than
    // linear shows in the report but fails nothing.
    benchmark::RegisterBenchmark("scaling/product", scaling, product)
        ->RangeMultiplier(2)
        ->Range(64, 8192)
        ->Complexity();
    benchmark::RegisterBenchmark("scaling/parens_deep", scaling, parensDeep)
        ->RangeMultiplier(2)
        ->Range(32, 4096)
        ->Complexity();
    benchmark::RegisterBenchmark("scaling/parens_left", scaling, parensLeft)
        ->RangeMultiplier(2)
        ->Range(16, 512)
        ->Complexity();
    benchmark::RegisterBenchmark("scaling/parens_right", scaling, parensRight)
        ->RangeMultiplier(2)
        ->Range(16, 256)
        ->Complexity();
    benchmark::RegisterBenchmark("scaling/calls_nested", scaling, callsNested)
        ->RangeMultiplier(2)
        ->Range(16, 1024)
        ->Complexity();
    benchmark::RegisterBenchmark("scaling/degrees_nested", scaling, degreesNested)
        ->RangeMultiplier(2)
        ->Range(16, 1024)
        ->Complexity();
    benchmark::RegisterBenchmark("scaling/group_chain", scaling, groupChain)
        ->RangeMultiplier(2)
        ->Range(16, 2048)
        ->Complexity();
    return 0;
}

// Initialising this constant registers the cases before main starts, and the int result exists
// only to allow that. kCases is constexpr, so it is ready by then.
const int kRegistered = registerAll();

}  // namespace

BENCHMARK_MAIN();
