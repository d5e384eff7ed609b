/*
 * Plots a formula by driving the graph view with no window on screen. The function builds a gate,
 * an engine, a host and the view, loads the view, applies the given actions, then runs the timer
 * for one cycle. The view draws into an SVG canvas, from which the returned Plot is filled
 * together with the view's error text and layout.
 */
#include "pictures/graph_driver.h"

#include <cmath>
#include <optional>

#include "graph/view.h"
#include "nkalo/nkalo.h"
#include "pictures/svg.h"
#include "rules/gate.h"

namespace nkalo {

using namespace nk;
using namespace nk::ui;
using namespace nk::ui::graph;

namespace {

// The console's window: the first-shown size, labels measured as the picture
// draws them.
class ConsoleHost : public GraphHost {
  public:
    // Null until plotFormula sets it: the view's constructor needs the host first. labelSize reads
    // through it, so it must be set before the view is loaded.
    const GraphView* view = nullptr;
    Size innerSize() const override { return kDesignedSize; }
    Size labelSize(Control label) const override { return pictureLabelSize(view->text(label)); }
    void changed(Control) override {}
};

// The formula box's answer comes from the command line, every other dialog from
// the platform.
class AnsweringGate : public EngineGate {
  public:
    AnsweringGate(Platform& platform, Text answer)
        : EngineGate(platform), answer_(std::move(answer)) {}
    Text inputBox(const Text& prompt, const Text& caption, const Text& initial) override {
        // The optional is emptied with the first answer, so a second request goes on to the
        // platform. An empty formula still counts as an answer.
        if (answer_) {
            Text a = std::move(*answer_);
            answer_.reset();
            return a;
        }
        return EngineGate::inputBox(prompt, caption, initial);
    }

  private:
    std::optional<Text> answer_;
};

}  // namespace

Plot plotFormula(Platform& platform, const Text& formula, const std::vector<PlotAction>& actions) {
    const Rect area = GraphView::designedArea();
    SvgCanvas canvas(pixels(area.width), pixels(area.height));
    AnsweringGate gate(platform, formula);
    Nkalo engine(gate);
    ConsoleHost host;
    GraphView view(gate, engine, canvas, host);
    host.view = &view;

    view.Form_Load();
    view.windowResized();  // the window's first show lays it out
    for (const PlotAction& a : actions) {
        switch (a.kind) {
            case PlotAction::Left: view.setText(Control::T_Left, a.text); break;
            case PlotAction::Width: view.setText(Control::T_Width, a.text); break;
            case PlotAction::Top: view.setText(Control::T_TOP, a.text); break;
            case PlotAction::Bottom: view.setText(Control::T_SITA, a.text); break;
            case PlotAction::Auto: view.ComAutoSize_Click(); break;
        }
    }
    // The timer is stepped by hand, with no waiting between ticks.
    for (int i = 0; i < kTicksPerCycle; ++i) view.TimDrow_Timer();
    return {svgPicture(view, canvas), view.errorText(), pictureLayout(view), canvas};
}

}  // namespace nkalo
