#pragma once
// A graph window fed one input of the graph target: a formula and range texts,
// then ticks, a redraw and (when asked) the auto-range. The fuzz target runs each
// input in a fresh session; the tests replay the target's regressions the same way.
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "graph/view.h"
#include "rules/gate.h"
#include "tests/support/fake_platform.h"

namespace nk::fuzz {

// The window at its designed size, with labels of one size.
class FixedGraphHost : public ui::graph::GraphHost {
  public:
    ui::graph::Size innerSize() const override { return ui::graph::kDesignedSize; }
    ui::graph::Size labelSize(ui::graph::Control) const override { return {300, 180}; }
    void changed(ui::graph::Control) override {}
};

// An input of the graph target: a first byte '!' presses the auto-range, then
// lines for the formula and the texts typed into the left end, the width, the
// upper and the lower end (missing lines are empty).
struct GraphInput {
    bool autoRange = false;
    std::vector<Text> lines;
};
inline GraphInput splitGraphInput(std::string_view in) {
    GraphInput g;
    g.autoRange = !in.empty() && in[0] == '!';
    if (g.autoRange) in.remove_prefix(1);
    while (g.lines.size() < 5) {
        const auto nl = in.find('\n');
        g.lines.push_back(fromUtf8(in.substr(0, nl)));
        if (nl == std::string_view::npos) break;
        in.remove_prefix(nl + 1);
    }
    g.lines.resize(5);
    return g;
}

struct GraphSession {
    // Formulas that store values are left to the engine's own targets: one that
    // doubles a register on every run grows without bound over thousands of runs,
    // which the language allows and the engine answers with error 10 once memory
    // runs out, past the fuzzer's memory limit.
    static bool leftToEngineTargets(std::string_view in) {
        std::string upper(in);
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return upper.find("SET") != std::string::npos ||
               upper.find("EARLYVAL") != std::string::npos;
    }

    void run(std::string_view in) {
        const auto [autoRange, lines] = splitGraphInput(in);

        using C = ui::graph::Control;
        platform.answers.push_back(lines[0]);
        view.Form_Load();
        const C fields[] = {C::T_Left, C::T_Width, C::T_TOP, C::T_SITA};
        for (std::size_t i = 0; i < 4; ++i) view.setText(fields[i], lines[i + 1]);
        for (int i = 0; i < 30; ++i) view.TimDrow_Timer();
        if (autoRange) view.ComAutoSize_Click();
        view.ComCul_Click();
        view.TimDrow_Timer();
    }

    test::FakePlatform platform;
    ui::EngineGate gate{platform};
    Nkalo engine{gate};
    ui::graph::RecordingCanvas canvas;
    FixedGraphHost host;
    ui::graph::GraphView view{gate, engine, canvas, host};
};

}  // namespace nk::fuzz
