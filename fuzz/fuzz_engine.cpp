// libFuzzer target: any text through a fresh engine must end without a crash,
// a hang or a sanitizer report. Dialog answers and files come from the fake.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/nesting_mutator.h"
#include "fuzz/session_platform.h"
#include "nkalo/nkalo.h"

NKALO_NESTING_MUTATOR

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    static nk::test::FakePlatform platform;
    nk::fuzz::EndRun end{platform};
    nk::Nkalo engine(platform);
    const nk::Text text = nk::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    nk::Text report;
    engine.strNkaloMain(text, report);
    engine.strNkaloMain(u"[CAL/" + text + u"]", report);
    return 0;
}
