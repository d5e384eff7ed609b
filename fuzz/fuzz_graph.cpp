// libFuzzer target: a graph window fed a formula and range texts from the input,
// then ticks, a redraw and (when asked) the auto-range. Every tick must end
// without a crash, a hang or a sanitizer report, and leave the gate free.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/fake_platform.h"
#include "ui/core/gate.h"
#include "ui/core/graph/view.h"

namespace {

class Host : public nk::ui::graph::GraphHost {
  public:
    nk::ui::graph::Size innerSize() const override { return {10395, 7125}; }
    nk::ui::graph::Size labelSize(nk::ui::graph::Control) const override { return {300, 180}; }
    void changed(nk::ui::graph::Control) override {}
};

}  // namespace

// Lines of the input: formula, then texts typed into the left end, the width,
// the upper and the lower end; a first byte '!' also presses the auto-range.
// Formulas that store values are left to the engine's own targets: one that
// doubles a register on every run grows without bound over thousands of runs,
// which the language allows and the engine answers with error 10 once memory
// runs out, past the fuzzer's memory limit.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string upper(in);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.find("SET") != std::string::npos || upper.find("EARLYVAL") != std::string::npos)
        return 0;
    const bool autoRange = !in.empty() && in[0] == '!';
    if (autoRange) in.remove_prefix(1);
    std::vector<nk::Text> lines;
    while (lines.size() < 5) {
        const auto nl = in.find('\n');
        lines.push_back(nk::fromUtf8(in.substr(0, nl)));
        if (nl == std::string_view::npos) break;
        in.remove_prefix(nl + 1);
    }
    lines.resize(5);

    nk::test::FakePlatform platform;
    nk::ui::EngineGate gate(platform);
    nk::Nkalo engine(gate);
    nk::ui::graph::RecordingCanvas canvas;
    Host host;
    nk::ui::graph::GraphView view(gate, engine, canvas, host);
    platform.answers.push_back(lines[0]);
    view.Form_Load();
    using C = nk::ui::graph::Control;
    const C fields[] = {C::T_Left, C::T_Width, C::T_TOP, C::T_SITA};
    for (int i = 0; i < 4; ++i) view.setText(fields[i], lines[static_cast<std::size_t>(i) + 1]);
    for (int i = 0; i < 30; ++i) view.TimDrow_Timer();
    if (autoRange) view.ComAutoSize_Click();
    view.ComCul_Click();
    view.TimDrow_Timer();
    if (gate.busy()) std::abort();
    return 0;
}
