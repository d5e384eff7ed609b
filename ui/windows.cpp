#include "ui/windows.h"

#include "ui/calculator/fmain.h"
#include "ui/graph/f_grafu.h"

namespace nk::ui {

Windows::Windows(EngineGate& gate, Nkalo& engine) : gate_(gate), engine_(engine) {}

Fmain* Windows::calculator() const { return calculator_.data(); }
F_GRAFU* Windows::graph() const { return graph_.data(); }

Fmain* Windows::showCalculator() {
    auto* w = new Fmain(gate_, engine_, &session_);
    w->openGraphWindow = [this] { showGraph(); };
    calculator_ = w;
    w->show();
    return w;
}

F_GRAFU* Windows::showGraph() {
    auto* w = new F_GRAFU(gate_, engine_);
    w->openCalculator = [this] { showCalculator(); };
    graph_ = w;
    w->show();
    return w;
}

}  // namespace nk::ui
