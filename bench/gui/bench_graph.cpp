// The graph window's costs: a redraw on every keystroke in a range field, one
// tick per timer event, the auto-range over the widest range, opening the window,
// and how many ticks a second the window gets from its 1 ms timer.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

#include "bench/gui/qt_main.h"
#include "graph/view.h"
#include "pictures/svg.h"
#include "platform/qt/qt_platform.h"
#include "tests/support/fake_platform.h"
#include "ui/calculator/fmain.h"
#include "ui/graph/f_grafu.h"

namespace {

using nk::Text;
using nk::ui::graph::Control;
using nk::ui::graph::GraphView;

class FixedHost : public nk::ui::graph::GraphHost {
  public:
    nk::ui::graph::Size innerSize() const override { return {10395, 7125}; }
    nk::ui::graph::Size labelSize(Control) const override { return {400, 180}; }
    void changed(Control) override {}
};

// A view on `canvas` with x 0..100, the formula taken, the y range fitted.
struct Setup {
    nk::test::FakePlatform platform;
    nk::ui::EngineGate gate{platform};
    nk::Nkalo engine{gate};
    FixedHost host;
    GraphView view;
    Setup(nk::ui::graph::Canvas& canvas, const Text& formula) : view(gate, engine, canvas, host) {
        platform.answers.push_back(formula);
        view.Form_Load();
    }
};

void BM_RedrawRecording(benchmark::State& state) {
    nk::ui::graph::RecordingCanvas canvas;
    Setup s(canvas, u"X");
    for (auto _ : state) s.view.drowGrafu();
    state.counters["lines"] = static_cast<double>(canvas.lines.size());
}
BENCHMARK(BM_RedrawRecording);

void BM_RedrawImage(benchmark::State& state) {
    nk::ui::DrawArea area;
    area.resize(635, 331);  // 9520 × 4960 twips at 96 dpi
    area.ensureImage();
    Setup s(area, u"X");
    for (auto _ : state) s.view.drowGrafu();
}
BENCHMARK(BM_RedrawImage);

// One tick into the real image, for each sample formula.
void BM_TickImage(benchmark::State& state) {
    nk::ui::DrawArea area;
    area.resize(635, 331);
    area.ensureImage();
    const auto index = static_cast<std::size_t>(state.range(0));
    Setup s(area, nk::ui::graph::kSampleFormulas[index]);
    for (auto _ : state) s.view.TimDrow_Timer();
    state.SetLabel(nk::toUtf8(nk::ui::graph::kSampleFormulas[index]));
}
BENCHMARK(BM_TickImage)->DenseRange(0, 9);

// The same ticks as the window draws them: into the image and into the picture
// it keeps to be saved, which keeps each dot once however long it plots.
void BM_TickImageAndPicture(benchmark::State& state) {
    nk::ui::DrawArea area;
    area.resize(635, 331);
    area.ensureImage();
    const nk::ui::graph::Rect d = GraphView::designedArea();
    nk::ui::graph::SvgCanvas picture(nk::ui::graph::pixels(d.width),
                                     nk::ui::graph::pixels(d.height),
                                     nk::ui::graph::SvgCanvas::Repeats::Dropped);
    nk::ui::graph::CanvasPair both(area, picture);
    const auto index = static_cast<std::size_t>(state.range(0));
    Setup s(both, nk::ui::graph::kSampleFormulas[index]);
    for (auto _ : state) s.view.TimDrow_Timer();
    state.SetLabel(nk::toUtf8(nk::ui::graph::kSampleFormulas[index]));
    state.counters["kept"] = static_cast<double>(picture.marks().size());
}
BENCHMARK(BM_TickImageAndPicture)->Arg(0)->Arg(2)->Arg(6);

void BM_AutoRangeWidest(benchmark::State& state) {
    nk::ui::graph::RecordingCanvas canvas;
    Setup s(canvas, u"X^2");
    s.view.setText(Control::T_Width, u"30000");
    s.view.setText(Control::T_Left, u"-30000");
    s.view.setText(Control::T_Right, u"30000");  // only code can: -30000..30000, 6003 runs
    for (auto _ : state) s.view.ComAutoSize_Click();
    state.SetLabel(nk::toUtf8(s.view.text(Control::T_TOP)));
}
BENCHMARK(BM_AutoRangeWidest)->Unit(benchmark::kMillisecond);

// A window made, shown and painted, each time afresh.
template <class Window>
void openWindow(benchmark::State& state,
                const std::function<Window*(nk::ui::EngineGate&, nk::Nkalo&)>& make) {
    nk::test::FakePlatform platform;
    nk::ui::EngineGate gate{platform};
    nk::Nkalo engine{gate};
    for (auto _ : state) {
        platform.answers.push_back(u"x");  // the graph window's formula box
        Window* w = make(gate, engine);
        w->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        delete w;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// From the graph button to the graph window shown, the formula box answered.
void BM_OpenGraphWindow(benchmark::State& state) {
    openWindow<nk::ui::F_GRAFU>(
        state, [](nk::ui::EngineGate& g, nk::Nkalo& e) { return new nk::ui::F_GRAFU(g, e); });
}
BENCHMARK(BM_OpenGraphWindow)->Unit(benchmark::kMillisecond);

void BM_OpenCalculatorWindow(benchmark::State& state) {
    openWindow<nk::ui::Fmain>(
        state, [](nk::ui::EngineGate& g, nk::Nkalo& e) { return new nk::ui::Fmain(g, e); });
}
BENCHMARK(BM_OpenCalculatorWindow)->Unit(benchmark::kMillisecond);

// Timer events a second: an empty 1 ms precise timer, then the graph window's
// own timer running its real tick, in the same run. Meaningful on a real X server
// (xvfb-run), where the window is shown and repainted.
double ticksPerSecond(QTimer& timer, int& count) {
    count = 0;
    QElapsedTimer clock;
    clock.start();
    timer.start();
    while (clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    timer.stop();
    return count * 1000.0 / static_cast<double>(clock.elapsed());
}

void BM_TimerRate(benchmark::State& state) {
    nk::test::FakePlatform platform;
    nk::ui::EngineGate gate{platform};
    nk::Nkalo engine{gate};
    platform.answers.push_back(u"X^2");
    nk::ui::F_GRAFU window(gate, engine);
    window.show();
    window.TimDrow->stop();
    QTimer empty;
    empty.setTimerType(Qt::PreciseTimer);
    empty.setInterval(1);
    int emptyCount = 0, graphCount = 0;
    QObject::connect(&empty, &QTimer::timeout, [&] { ++emptyCount; });
    QObject::connect(window.TimDrow, &QTimer::timeout, [&] { ++graphCount; });
    double emptyRate = 0, graphRate = 0;
    for (auto _ : state) {
        emptyRate += ticksPerSecond(empty, emptyCount);
        graphRate += ticksPerSecond(*window.TimDrow, graphCount);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["empty_per_s"] = emptyRate / n;
    state.counters["graph_per_s"] = graphRate / n;
    state.counters["ratio"] = graphRate / emptyRate;
}
BENCHMARK(BM_TimerRate)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

POKORAN_QT_BENCHMARK_MAIN()
