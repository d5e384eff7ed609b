// The graph target's fuzz regressions (fuzz/regressions/*graph*), replayed through
// the graph window as the target runs them. How long they may take is checked
// where the machine's load cannot sway it: tools/fuzz_release_check.sh replays them
// in a Release build against its bound, and callgrind counts them (see the README
// there).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/graph_input.h"
#include "tests/graph/graph_fixture.h"

namespace nk::ui::graph::test {
namespace {

TEST(GraphFuzzRegressions, EachEndsAndTheWindowPlotsOn) {
    namespace fs = std::filesystem;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(NKALO_FUZZ_REGRESSIONS)) {
        const std::string name = entry.path().filename().string();
        if (name.find("graph") == std::string::npos) continue;
        SCOPED_TRACE(name);
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        ASSERT_FALSE(fuzz::GraphSession::leftToEngineTargets(bytes)) << "not a graph input";
        fuzz::GraphSession session;
        session.run(bytes);
        EXPECT_FALSE(session.gate.busy());
        EXPECT_EQ(session.engine.depth(), 0);

        // The same window then plots a plain formula over a plain range.
        GraphView& view = session.view;
        view.setText(Control::TexSiki, u"X");
        view.setText(Control::T_Width, u"100");
        view.setText(Control::T_Left, u"0");
        view.setText(Control::T_TOP, u"100");
        view.setText(Control::T_SITA, u"0");
        view.ComCul_Click();
        for (int i = 0; i < kTicksPerCycle; ++i) view.TimDrow_Timer();
        EXPECT_EQ(view.errorText(), u"");
        EXPECT_GT(session.canvas.dots.size(), 400u);
        ++count;
    }
    EXPECT_GE(count, 3);
}

}  // namespace
}  // namespace nk::ui::graph::test
