// libFuzzer target: any expression through dblCalMain and through the levels
// alone must end without a crash, a hang or a sanitizer report, and leave the
// nesting counter where it found it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
    engine.evaluate(text);
    engine.runWords({u"HIDE", u"calDbdCaluKakko", text});
    if (engine.depth() != 0) std::abort();
    return 0;
}
