/*
 * Opens the calculator and graph windows, wiring each to open the other, and offers a late open
 * failure to them before the engine reports it. Each QPointer tracks the newest window of its kind
 * and reads null once that is destroyed.
 */
#include "ui/windows.h"

#include <QTimer>

#include "ui/calculator/fmain.h"
#include "ui/graph/f_grafu.h"

namespace nk::ui {

Windows::Windows(EngineGate& gate, Nkalo& engine) : gate_(gate), engine_(engine) {}

Fmain* Windows::calculator() const { return calculator_.data(); }
F_GRAFU* Windows::graph() const { return graph_.data(); }

Fmain* Windows::showCalculator() {
    auto* w = new Fmain(gate_, engine_, &session_);
    // The callback captures this object, which must outlive the window.
    w->openGraphWindow = [this] { showGraph(); };
    w->placement().setCascade(cascade_);
    calculator_ = w;
    w->show();
    return w;
}

F_GRAFU* Windows::showGraph() {
    auto* w = new F_GRAFU(gate_, engine_);
    w->openCalculator = [this] { showCalculator(); };
    w->placement().setCascade(cascade_);
    graph_ = w;
    w->show();
    return w;
}

void Windows::openFailed(const Text& path) {
    if (gate_.busy()) {
        // Retries every 50 ms while the gate is busy; destroying this object cancels the pending
        // retry.
        QTimer::singleShot(50, this, [this, path] { openFailed(path); });
        return;
    }
    if (calculator_ && calculator_->openFailed(path)) return;
    if (graph_ && graph_->openFailed(path)) return;
    EngineGate::Hold hold(gate_);
    const EngineGate::Refusal refusal(gate_);
    // The command that opened it, given as its words: the path may hold "/".
    const RunResult r = engine_.runWords({u"HIDE", u"intFileRun", path});
    if (r.failed) gate_.messageBox(r.report, {});
}

}  // namespace nk::ui
