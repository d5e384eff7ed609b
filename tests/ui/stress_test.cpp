// Both windows under a long run of random user actions with a fixed seed: keys
// and texts into every field, buttons, menus, scroll bars, resizes down to 1 × 1,
// paint strokes, dialogs answered and cancelled, switching windows. Nothing may
// crash or hang, and the engine must still calculate afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "platform/qt/qt_platform.h"
#include "tests/support/fake_platform.h"
#include "ui/about/frmabout.h"
#include "ui/calculator/fmain.h"
#include "ui/graph/f_grafu.h"
#include "ui/windows.h"

namespace nk::ui {
namespace {

using qt::toQ;

// A linear congruential generator: equal seeds give equal sequences, so a failing run can be
// repeated exactly. Every draw moves the one shared state, so adding or removing a draw anywhere
// changes all the actions after it.
class Random {
  public:
    explicit Random(std::uint32_t seed) : s_(seed) {}
    std::uint32_t below(std::uint32_t n) {
        // Unsigned arithmetic wraps modulo 2^32, which is the generator's modulus.
        s_ = s_ * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, the lowest one simply
        // alternating, so the bottom eight are dropped. The result is 0 to n - 1; n must not be 0.
        return (s_ >> 8) % n;
    }
    template <class T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[below(N)];
    }

  private:
    std::uint32_t s_;
};

// Valid formulas, unbalanced brackets, failing calculations, dialog commands and range values
// share one table, because the same texts go into formula fields, range fields and dialog answers.
const char16_t* const kInputs[] = {
    u"1+2",         u"SIN(30度)*2+1", u"[MSG/やあ]",  u"[INPUTBOX/a/b/c]",
    u"1/0",         u"(((",           u"]]][[",       u"[SET/USR/1/[CAL/2^10]]",
    u"[GET/USR/1]", u"10^400",        u"ＡＢＳ(-３)", u"",
    u"[HEX/255]",   u"2^-1",          u"[進数/10]",   u"X^2",
    u"100/X",       u"[MSG/x]X",      u"Sin(X度)",    u"EXP(X)",
    u"-40000",      u"1E+400",        u"abc",         u"0.3",
    u"-0.25",       u"30000",         u"29950",       u"-20",
    u" 5",          u"Log(X)"};

// Tops the queue up to at most four answers. About one in three is nullopt, which cancels the
// dialog; the others come from the same table as the typed texts.
void answerSomething(test::FakePlatform& p, Random& r) {
    if (p.answers.size() < 4)
        p.answers.push_back(r.below(3) == 0 ? std::nullopt : std::optional<Text>(r.pick(kInputs)));
}

// Typed character by character, Japanese ones too, as key events carrying text.
void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

void typeInto(QLineEdit* field, Random& r) {
    // A field that takes no input still uses up the action, but draws no random numbers.
    if (!field->isEnabled() || !field->isVisible()) return;
    // Selecting everything first makes the typing replace the old text; otherwise it joins what is
    // there, so fields also collect long, mixed contents.
    if (r.below(2)) field->selectAll();
    typeText(field, toQ(r.pick(kInputs)));
    if (r.below(3) == 0) QTest::keyClick(field, Qt::Key_Return);
}

void strokeOver(QWidget* w, Random& r) {
    // max(1, ...) keeps a widget squeezed to zero width or height from causing a division by zero
    // in below().
    const QPoint at(
        static_cast<int>(r.below(static_cast<std::uint32_t>(std::max(1, w->width())))),
        static_cast<int>(r.below(static_cast<std::uint32_t>(std::max(1, w->height())))));
    // 0 to 7 covers each combination of left (1), right (2) and middle (4): 5 is left with middle,
    // 0 a move with no button held.
    const Qt::MouseButtons buttons = Qt::MouseButtons::fromInt(static_cast<int>(r.below(8)));
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton,
                     buttons & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton),
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QTest::mouseClick(w, r.below(2) ? Qt::RightButton : Qt::LeftButton, {}, at);
}

void actOnCalculator(Fmain* w, test::FakePlatform& p, Random& r) {
    switch (r.below(9)) {
        case 0:
        case 1: typeInto(w->txtInp, r); break;
        case 2: w->comCalSt->click(); break;
        case 3: (r.below(2) ? w->comToClipBoard : w->comIns)->click(); break;
        case 4:
            w->m_function[r.below(static_cast<std::uint32_t>(w->m_function.size()))]->trigger();
            break;
        case 5:
            w->resize(static_cast<int>(r.below(800)) + 1, static_cast<int>(r.below(600)) + 1);
            break;
        case 6:
            // An empty list has no row to draw, and below(0) would divide by zero. The double
            // click is still sent, so it is tried on an empty list too.
            if (w->lisAns->count() > 0)
                w->lisAns->setCurrentRow(
                    static_cast<int>(r.below(static_cast<std::uint32_t>(w->lisAns->count()))));
            w->lisAns_DblClick();
            break;
        case 7:
            if (r.below(4) == 0) {
                w->m_help_version->trigger();
                if (frmAbout* a = w->about()) a->cmdOK->click();
            } else {
                w->m_help_help->trigger();
            }
            break;
        default: answerSomething(p, r); break;
    }
}

void actOnGraph(F_GRAFU* w, test::FakePlatform& p, Random& r) {
    QLineEdit* const fields[] = {w->T_Left, w->T_Width, w->T_TOP, w->T_SITA, w->TexSiki};
    switch (r.below(12)) {
        case 0:
        case 1: typeInto(r.pick(fields), r); break;
        case 2: {
            QScrollBar* bar = r.below(2) ? w->HScroll1 : w->VScroll1;
            const QAbstractSlider::SliderAction actions[] = {
                QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub,
                QAbstractSlider::SliderPageStepAdd,   QAbstractSlider::SliderPageStepSub,
                QAbstractSlider::SliderToMinimum,     QAbstractSlider::SliderToMaximum};
            // triggerAction goes through the slider's own stepping and limits, as a user's click
            // on the bar does.
            bar->triggerAction(r.pick(actions));
            break;
        }
        // The auto-range runs thousands of calculations over a wide range: rarer.
        case 3: (r.below(4) == 0 ? w->ComAutoSize : w->ComCul)->click(); break;
        case 4: (r.below(2) ? w->Check1 : w->chkErr)->click(); break;
        case 5: {
            QAction* const items[] = {w->MnuMrbtvX,           w->MnuMrbtvY,
                                      w->MnuMrbtvZiku,        w->MnuMrbtvSiki,
                                      w->MnuMrbtvAllToolTrue, w->MnuMrbtvAllToolFalse,
                                      w->MnuMrbPaint,         w->MnuMrbCal};
            r.pick(items)->trigger();
            break;
        }
        case 6:
            // A sample also fits the range, which costs many calculations, so it is kept as rare
            // as the auto-range.
            if (r.below(4) == 0) w->MnuMrbSampleGrafu[r.below(10)]->trigger();
            break;
        case 7: strokeOver(r.below(3) ? static_cast<QWidget*>(w->PicDrow) : w->PicVal, r); break;
        case 8:
            w->resize(static_cast<int>(r.below(900)) + 1, static_cast<int>(r.below(700)) + 1);
            break;
        case 9:
        case 10:
            // Ticks come in batches of twenty so that the plot gets well into a sweep between
            // other actions.
            for (int i = 0; i < 20; ++i) w->view().TimDrow_Timer();
            break;
        default: answerSomething(p, r); break;
    }
}

TEST(Stress, BothWindowsSurviveTenThousandRandomActionsEach) {
    test::FakePlatform platform;
    platform.openResult = false;  // the help never starts a program
    EngineGate gate{platform};
    Nkalo engine{gate};
    Windows windows(gate, engine);
    Random r(20261220);
    QPointer<Fmain> calc = windows.showCalculator();
    int onCalc = 0, onGraph = 0, switches = 0;
    // Only actions count, not switches. A window that has had its 10000 is left at once, so the
    // other can catch up.
    while (onCalc < 10000 || onGraph < 10000) {
        // The windows are looked up anew on each turn, since an action may have closed or replaced
        // them; the hooks below are set again for the same reason.
        if (Fmain* c = windows.calculator(); c && c->isVisible()) {
            c->endProgram = [] {};  // "exit" would end the program
            if (onCalc < 10000 && r.below(500) != 0) {
                actOnCalculator(c, platform, r);
                ++onCalc;
            } else {
                // Opening the graph may ask for a formula, so an answer is offered before the
                // click.
                answerSomething(platform, r);
                c->comGrafu->click();
                ++switches;
            }
        } else if (F_GRAFU* g = windows.graph()) {
            // Real timer ticks would make the run depend on the machine's speed and no longer
            // repeat with the seed.
            g->TimDrow->stop();  // ticks are driven by the actions
            // A real popup menu would wait for a choice; actOnGraph triggers the entries directly
            // instead.
            g->popUp = [](QPoint) {};
            if (onGraph < 10000 && r.below(500) != 0) {
                actOnGraph(g, platform, r);
                ++onGraph;
            } else {
                g->ComNormal->click();
                ++switches;
            }
        } else {
            windows.showCalculator();
        }
        // No event loop runs here, so objects given to deleteLater() would pile up until the end.
        // Naming the event type makes Qt carry out these deletions now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // One turn in 500 switches, so about twenty switches are expected from each window; more than
    // ten shows that both were really left and entered again.
    EXPECT_GT(switches, 10);
    // The windows go while the gate and the engine they use still exist, so their destructors are
    // part of the test.
    delete windows.calculator();
    delete windows.graph();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Text report;
    // The same engine that served all the actions must still give a plain result and an empty
    // report.
    EXPECT_EQ(engine.strNkaloMain(u"[CAL/1+2]", report), u" 3");
    EXPECT_EQ(report, u"");
}

}  // namespace
}  // namespace nk::ui
