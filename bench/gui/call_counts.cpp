// Instructions of one Return in the calculator window and of one graph tick, for
// callgrind, which counts only what runs inside the functions named measured…:
//   valgrind --tool=callgrind --toggle-collect='*measured*' call_counts returns|ticks N
// N Returns (each a calculation, its new row and the events that follow) or N
// ticks of the graph window plotting X^2, offscreen; two N give one's cost.
#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "nkalo/nkalo.h"
#include "rules/gate.h"
#include "tests/support/fake_platform.h"
#include "ui/calculator/fmain.h"
#include "ui/graph/f_grafu.h"

namespace {

void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

__attribute__((noinline)) void measuredReturns(nk::ui::Fmain& w, int n) {
    for (int i = 0; i < n; ++i) {
        w.txtInp->setText(QStringLiteral("SIN(30度)*2+1"));
        QTest::keyClick(w.txtInp, Qt::Key_Return);
        settle();
    }
}

__attribute__((noinline)) void measuredTicks(nk::ui::F_GRAFU& g, int n) {
    for (int i = 0; i < n; ++i) g.view().TimDrow_Timer();
    settle();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 2 ? std::atoi(argv[2]) : 100;
    const bool ticks = argc > 1 && std::strcmp(argv[1], "ticks") == 0;
    nk::test::FakePlatform platform;
    nk::ui::EngineGate gate{platform};
    nk::Nkalo engine{gate};
    if (ticks) {
        platform.answers.push_back(u"X^2");
        auto* g = new nk::ui::F_GRAFU(gate, engine);
        g->show();
        settle();
        g->TimDrow->stop();  // the ticks are the measured ones
        measuredTicks(*g, n);
        delete g;
    } else {
        auto* w = new nk::ui::Fmain(gate, engine);
        w->show();
        settle();
        measuredReturns(*w, n);
        delete w;
    }
    settle();
    return 0;
}
