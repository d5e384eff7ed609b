// One Return in the real calculator window (offscreen), with the answer list
// already holding N entries: the calculation, the new row, the list's layout and
// the repaint that follows. The time should not grow with N.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include "bench/gui/qt_main.h"
#include "nkalo/nkalo.h"
#include "platform/qt/qt_platform.h"
#include "rules/gate.h"
#include "tests/support/fake_platform.h"
#include "ui/calculator/fmain.h"

namespace {

void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A calculator window shown on an engine of its own.
struct Calculator {
    Calculator() {
        w->show();
        settle();
    }
    ~Calculator() {
        delete w;
        settle();
    }
    nk::test::FakePlatform platform;
    nk::ui::EngineGate gate{platform};
    nk::Nkalo engine{gate};
    nk::ui::Fmain* w = new nk::ui::Fmain(gate, engine);
};

void returnWithEntries(benchmark::State& state) {
    Calculator calculator;
    nk::ui::Fmain* w = calculator.w;
    const int n = static_cast<int>(state.range(0));
    // Filled as a user would, so the rows are the ones the window makes.
    for (int i = 0; i < n; ++i) {
        w->txtInp->setText(QStringLiteral("SIN(%1度)*2+1").arg(i));
        QTest::keyClick(w->txtInp, Qt::Key_Return);
    }
    settle();
    if (w->lisAns->count() != n) state.SkipWithError("the list did not fill");
    for (auto _ : state) {
        w->txtInp->setText(QStringLiteral("SQR(2)*3+1/7"));
        QTest::keyClick(w->txtInp, Qt::Key_Return);
        settle();
        w->lisAns->viewport()->repaint();
        state.PauseTiming();
        // Back to N entries; at the window's own limit it has already dropped one.
        if (w->lisAns->count() > n) delete w->lisAns->takeItem(0);
        settle();
        state.ResumeTiming();
    }
}

BENCHMARK(returnWithEntries)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One Return whose answer is N characters long (a CalFormat of N zeros): the
// calculation, the row the list shows of it and the repaint.
void returnWithALongAnswer(benchmark::State& state) {
    Calculator calculator;
    nk::ui::Fmain* w = calculator.w;
    nk::Text report;
    calculator.engine.strNkaloMain(
        u"[SET/NKALO/CalFormat/" + nk::Text(static_cast<std::size_t>(state.range(0)), u'0') + u"]",
        report);
    if (!report.empty()) state.SkipWithError("the pattern was refused");
    for (auto _ : state) {
        w->txtInp->setText(QStringLiteral("1"));
        QTest::keyClick(w->txtInp, Qt::Key_Return);
        settle();
        w->lisAns->viewport()->repaint();
        state.PauseTiming();
        delete w->lisAns->takeItem(0);
        settle();
        state.ResumeTiming();
    }
}

BENCHMARK(returnWithALongAnswer)
    ->Arg(1000)
    ->Arg(100'000)
    ->Arg(2'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

POKORAN_QT_BENCHMARK_MAIN()
