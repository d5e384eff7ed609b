// The evaluator benchmark's mix as one figure that the WebAssembly build gives
// too (Google Benchmark is not built for it): every input as the calculator runs
// it, "[CAL/" + input + "]", round after round; the best of five half-second
// spans, as nanoseconds for one round of the mix and for each input.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/eval_cases.h"
#include "nkalo/nkalo.h"
#include "tests/support/fake_platform.h"

namespace {

using Clock = std::chrono::steady_clock;

// Nanoseconds a run of `command` takes, best of five spans.
double nanosPerRun(nk::Nkalo& engine, const nk::Text& command) {
    double best = 1e300;
    for (int span = 0; span < 5; ++span) {
        long runs = 0;
        const auto start = Clock::now();
        auto now = start;
        for (; now - start < std::chrono::milliseconds(100); now = Clock::now())
            for (int i = 0; i < 100; ++i, ++runs) engine.run(command);
        best = std::min(best, std::chrono::duration<double, std::nano>(now - start).count() /
                                  static_cast<double>(runs));
    }
    return best;
}

}  // namespace

int main() {
    nk::test::FakePlatform platform;
    nk::Nkalo engine(platform);
    engine.run(u"[CAL/1]");  // the first run sets the engine up
    double round = 0;
    for (const nk::bench::Case& c : nk::bench::kCases) {
        const nk::Text command = u"[CAL/" + nk::Text(c.ours) + u"]";
        if (engine.run(command).failed) {
            std::fprintf(stderr, "%s reports an error\n", c.name);
            return 1;
        }
        const double ns = nanosPerRun(engine, command);
        round += ns;
        std::printf("%-12s %9.0f ns\n", c.name, ns);
    }
    std::printf("mix          %9.0f ns a round of %zu inputs\n", round,
                std::size(nk::bench::kCases));
    return 0;
}
