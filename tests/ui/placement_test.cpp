// Where the windows open: centred on their screen with the whole frame on it, a
// second program's a title bar lower and further right, and centred again when
// a desktop font arrives after the first show, unless the user has moved them.
#include "ui/placement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include "tests/support/fake_platform.h"
#include "ui/calculator/fmain.h"
#include "ui/graph/f_grafu.h"

using namespace Qt::StringLiterals;

namespace nk::ui {
namespace {

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QRect room(const QWidget* w) { return w->screen()->availableGeometry(); }

// The middle of the frame within a pixel of the middle of the screen's free area.
void expectCentred(const QWidget* w) {
    const QPoint off = w->frameGeometry().center() - room(w).center();
    EXPECT_LE(std::abs(off.x()), 1) << off.x();
    EXPECT_LE(std::abs(off.y()), 1) << off.y();
}

class PlacementTest : public ::testing::Test {
  protected:
    void TearDown() override { settle(); }
    test::FakePlatform platform;
    EngineGate gate{platform};
    Nkalo engine{gate};
};

TEST_F(PlacementTest, TheWindowsOpenCentredWithTheirWholeFrameOnTheScreen) {
    QPointer<Fmain> calc = new Fmain(gate, engine);
    calc->show();
    settle();
    expectCentred(calc);
    EXPECT_TRUE(room(calc).contains(calc->frameGeometry()));
    EXPECT_FALSE(calc->windowHandle()->frameMargins().isNull());  // the frame is counted

    // A graph window larger than its screen comes down to it, frame and all.
    platform.answers.push_back(u"x");
    QPointer<F_GRAFU> graph = new F_GRAFU(gate, engine);
    graph->resize(room(graph).size() + QSize(200, 200));
    graph->show();
    settle();
    EXPECT_TRUE(room(graph).contains(graph->frameGeometry()))
        << graph->frameGeometry().width() << "x" << graph->frameGeometry().height();
    delete graph.data();
    delete calc.data();
}

TEST_F(PlacementTest, ASecondProgramsWindowsCascade) {
    QPointer<Fmain> first = new Fmain(gate, engine);
    first->show();
    settle();
    QPointer<Fmain> second = new Fmain(gate, engine);
    second->placement().setCascade(1);
    second->show();
    settle();
    const QPoint step = second->frameGeometry().topLeft() - first->frameGeometry().topLeft();
    EXPECT_EQ(step.x(), step.y());
    EXPECT_GE(step.x(), second->fontMetrics().height());
    EXPECT_TRUE(room(second).contains(second->frameGeometry()));
    // So many programs that the steps would leave the screen: they start over.
    QPointer<Fmain> many = new Fmain(gate, engine);
    many->placement().setCascade(1000);
    many->show();
    settle();
    EXPECT_TRUE(room(many).contains(many->frameGeometry()));
    for (Fmain* w : {first.data(), second.data(), many.data()}) delete w;
}

// qt6ct sets its font once the program's event loop runs, after the first
// window is shown: the window grew from where it had been centred, and the
// window system's race left it at 0,0 with its title bar above the screen.
TEST_F(PlacementTest, AWindowThatGrowsAfterItIsShownIsCentredAgainUnlessMoved) {
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved);
        QPointer<Fmain> calc = new Fmain(gate, engine);
        calc->show();
        settle();
        const QPoint byUser = room(calc).topLeft() + QPoint(30, 40);
        if (moved) calc->move(byUser);
        settle();
        const QSize before = calc->size();
        const QFont old = QApplication::font();
        QFont larger(u"Noto Sans CJK JP"_s);
        larger.setPointSizeF(12);
        QApplication::setFont(larger);
        settle();
        EXPECT_GT(calc->width(), before.width());
        if (moved)
            EXPECT_EQ(calc->frameGeometry().topLeft(), byUser);
        else
            expectCentred(calc);
        QApplication::setFont(old);
        settle();
        delete calc.data();
    }
}

}  // namespace
}  // namespace nk::ui
