// libFuzzer target: any text through a fresh engine must end without a crash,
// a hang or a sanitizer report. Dialog answers and files come from the fake.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/nesting_mutator.h"
#include "interp/engine.h"
#include "tests/support/fake_platform.h"

NKALO_NESTING_MUTATOR

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    // One platform for the whole session (its temporary folder costs more than a
    // run); its records are cleared so they do not grow.
    static nk::test::FakePlatform platform;
    platform.openResult = false;
    platform.messages.clear();
    platform.prompts.clear();
    platform.printed.clear();
    nk::Engine engine(platform);
    const nk::Text text = nk::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    nk::Text report;
    engine.strNkaloMain(text, report);
    engine.strNkaloMain(u"[CAL/" + text + u"]", report);
    return 0;
}
