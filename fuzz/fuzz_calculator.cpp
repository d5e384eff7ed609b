// libFuzzer target: the calculator window's rules (as nkalo -c runs them) on any
// input, then the answer list's helpers on what came out; the engine must still
// answer a plain sum afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/nesting_mutator.h"
#include "fuzz/session_platform.h"
#include "rules/calculator.h"

NKALO_NESTING_MUTATOR

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    static nk::test::FakePlatform platform;
    nk::fuzz::EndRun end{platform};
    nk::Nkalo engine(platform);
    nk::ui::Calculator calc(engine);
    calc.load();
    const nk::Text input =
        nk::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    // The first byte picks a selection for the function menu's insertion.
    const int sel = size > 0 ? data[0] % 8 : 0;
    const nk::ui::CalcResult r = calc.calculate(input);
    nk::ui::Calculator::answerOf(r.entry);
    nk::ui::Calculator::questionOf(r.entry);
    nk::ui::Calculator::detailsOf(r.entry);
    nk::ui::Calculator::insertFunction(nk::ui::kFunctionEntries[size % 35], input, sel,
                                       static_cast<int>(size % 5));
    // Only CalFormat (put back by load) and the END flag outlive a run for a sum.
    calc.load();
    if (calc.calculate(u"1+2").entry != u"1+2 =  3" && !engine.ended()) std::abort();
    if (engine.depth() != 0) std::abort();
    return 0;
}
