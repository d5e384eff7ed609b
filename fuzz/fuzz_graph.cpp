// libFuzzer target: a graph window fed a formula and range texts from the input
// (see GraphSession::run). Every tick must end without a crash, a hang or a
// sanitizer report, and leave the gate free.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/graph_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    if (size > 4096 || nk::fuzz::GraphSession::leftToEngineTargets(in)) return 0;
    nk::fuzz::GraphSession session;
    session.run(in);
    if (session.gate.busy()) std::abort();
    return 0;
}
