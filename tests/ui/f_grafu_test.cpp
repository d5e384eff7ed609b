// The graph window offscreen: its layout, strips, pop-up menu, mirrored fields and
// the switch between the windows; the fake platform answers the formula box.
#include "ui/graph/f_grafu.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QtMath>
#include <functional>

#include "platform/qt/qt_platform.h"
#include "tests/support/fake_platform.h"
#include "tests/support/row.h"
#include "tests/ui/own_graph_window.h"
#include "tests/ui/shown_marks.h"
#include "ui/calculator/fmain.h"
#include "ui/placement.h"
#include "ui/windows.h"

using namespace Qt::StringLiterals;

namespace nk::ui {
namespace {

using graph::Control;
using qt::fromQ;

// Carries out deferred deletions first, then the other waiting events, so that a test sees windows
// closed, laid out and shown as they would be after a moment of idling.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Twips of a length in pixels, for comparing with the designed numbers.
int twipsX(const QWidget* w, int px) {
    // An inch has 1440 twips, so at 96 dpi a width of 693 pixels gives 693 * 1440 / 96 = 10395.
    return static_cast<int>(std::lround(px * 1440.0 / w->logicalDpiX()));
}
int twipsY(const QWidget* w, int px) {
    return static_cast<int>(std::lround(px * 1440.0 / w->logicalDpiY()));
}
// One pixel is 15 twips at 96 dpi: sizes agree within a pixel.
void expectTwips(const QWidget* w, const QRect& r, int left, int top, int width, int height) {
    // At 96 dpi the tolerance is 1440 / 96 + 1 = 16 twips, one pixel and one twip for rounding.
    // The integer division rounds down at other resolutions, which the added one makes up for.
    const int tol = 1440 / w->logicalDpiX() + 1;
    EXPECT_NEAR(twipsX(w, r.x()), left, tol);
    EXPECT_NEAR(twipsY(w, r.y()), top, tol);
    EXPECT_NEAR(twipsX(w, r.width()), width, tol);
    EXPECT_NEAR(twipsY(w, r.height()), height, tol);
}

// Opens the graph window with the formula x and shows it before each test. The pop-up menu is
// replaced by a counter, so a test can ask for it without a real menu opening and waiting for a
// choice.
class GrafuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The window asks for its formula while it loads, so the answer has to be queued before
        // the constructor runs.
        platform.answers.push_back(u"x");
        w = new F_GRAFU(gate, engine);
        w->popUp = [this](QPoint) { ++popups; };
        w->show();
        settle();
    }
    void TearDown() override {
        // The window must go before the engine, gate and platform it was given, which are
        // destroyed after TearDown. A test that closed the window itself leaves a null pointer
        // here, and deleting that is harmless.
        delete w.data();
        settle();
    }

    // The order of these three matters: the gate is built on the platform and the engine on the
    // gate, and they are destroyed in reverse.
    test::FakePlatform platform;
    EngineGate gate{platform};
    Nkalo engine{gate};
    QPointer<F_GRAFU> w;
    int popups = 0;
};

TEST_F(GrafuTest, ControlsAsDesigned) {
    EXPECT_EQ(w->windowTitle(), u"ぽこらんvev（グラフモード）"_s);
    expectTwips(w, QRect(QPoint(), w->size()), 0, 0, 10395, 7125);
    struct Row {
        QWidget* control;
        QString text;
        int left, top, width, height;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{w->Label4, u"X軸の左端"_s, 360, 0, 1215, 255},
        Row{w->T_Left, u" 0"_s, 1320, 0, 975, 270},
        Row{w->Label5, u"X軸の右端"_s, 2640, 0, 855, 255},
        Row{w->T_Right, u" 100"_s, 3600, 0, 615, 270},
        Row{w->Label7, u"表示する幅"_s, 4680, 0, 1215, 255},
        Row{w->T_Width, u"100"_s, 5640, 0, 615, 270},
        Row{w->ComAutoSize, u"Y軸の上端、下端を適切化(&A)"_s, 6360, 0, 3735, 300},
        Row{w->Label8, u"Y軸の上端"_s, 360, 360, 855, 255},
        Row{w->T_TOP, u" 100"_s, 1320, 360, 975, 270},
        Row{w->Label9, u"Y軸の下端"_s, 2640, 360, 855, 255},
        Row{w->T_SITA, u" 0"_s, 3600, 360, 615, 270},
        Row{w->T_height, u" 100"_s, 5640, 360, 615, 270},
        Row{w->Label1, u"式"_s, 120, 120, 1215, 255},
        Row{w->Label2, u"f(x)="_s, 360, 165, 8655, 375},
        Row{w->TexSiki, u"x"_s, 840, 120, 6975, 270},
        Row{w->ComCul, u"計算開始(&S)"_s, 7920, 0, 1095, 495},
        Row{w->ComNormal, u"ﾉｰﾏﾙﾓｰﾄﾞ(&M)"_s, 9120, 0, 1095, 495},
        Row{w->HScroll1, QString(), 0, 0, 9975, 255},
        // Designed 5535 high, it ends with its strip, its lower arrow whole.
        Row{w->VScroll1, QString(), 0, 0, 300, 7125 - 405 - 735 - 525},
    };
    for (const Row& r : rows) {
        NK_TRACE_ROW(r);
        SCOPED_TRACE(r.control->objectName().toStdString());
        expectTwips(w, r.control->geometry(), r.left, r.top, r.width, r.height);
        QString shown;
        if (auto* l = qobject_cast<QLabel*>(r.control)) shown = l->text();
        if (auto* e = qobject_cast<QLineEdit*>(r.control)) shown = e->text();
        if (auto* b = qobject_cast<QPushButton*>(r.control)) shown = b->text();
        EXPECT_EQ(shown, r.text);
    }
    EXPECT_EQ(w->Label10->text(), u"表示する幅"_s);
    EXPECT_FALSE(w->T_Right->isEnabled());
    EXPECT_FALSE(w->T_height->isEnabled());
    EXPECT_TRUE(w->T_height->isReadOnly());
    EXPECT_TRUE(w->T_Left->isEnabled());
    EXPECT_TRUE(w->T_kankaku->isHidden());
    EXPECT_EQ(w->T_kankaku->text(), u"1"_s);
    EXPECT_EQ(w->chkErr->text(), u"エラーメッセージの表示"_s);
    EXPECT_TRUE(w->chkErr->isChecked());
    EXPECT_EQ(w->Check1->text(), u"ﾍﾟｲﾝﾄ"_s);
    EXPECT_FALSE(w->Check1->isChecked());
    EXPECT_EQ(w->Check1->toolTip(),
              u"グラフ上に文字を書き込めます（書き込み中はグラフを書きません）"_s);
    // Strips: the right one 375 wide, the bottom ones 405, 735 and 525 high.
    EXPECT_NEAR(twipsX(w, w->Picture5->width()), 375, 15);
    EXPECT_NEAR(twipsY(w, w->Picture1->height()), 405, 15);
    EXPECT_NEAR(twipsY(w, w->Picture2->height()), 735, 15);
    EXPECT_NEAR(twipsY(w, w->Picture3->height()), 525, 15);
    EXPECT_LT(w->Picture1->y(), w->Picture2->y());
    EXPECT_LT(w->Picture2->y(), w->Picture3->y());
    // The error label: red, bold 12 point, centred.
    EXPECT_EQ(w->Laberr->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(w->Laberr->font().bold());
    EXPECT_EQ(w->Laberr->font().pointSizeF(), 12.0);
    EXPECT_EQ(w->Laberr->alignment(), Qt::AlignCenter);
    // The timer runs at 1 ms, precisely.
    EXPECT_TRUE(w->TimDrow->isActive());
    EXPECT_EQ(w->TimDrow->interval(), 1);
    EXPECT_EQ(w->TimDrow->timerType(), Qt::PreciseTimer);
}

TEST_F(GrafuTest, TheMenuHasItsItemsAndTheSamples) {
    QStringList top;
    for (QAction* a : w->MnuMouseRightBbtton->actions())
        top << (a->isSeparator() ? u"-"_s : a->text());
    // The designed items, then the picture's own after a separator.
    EXPECT_EQ(top, (QStringList{u"計算式の変更"_s, u"ペイントモード"_s, u"ツールの表示"_s,
                                u"サンプルグラフ"_s, u"-"_s, u"画像を保存…"_s, u"画像をコピー"_s}));
    QStringList tools;
    for (QAction* a : w->MnuMrbToolVisible->actions())
        tools << (a->isSeparator() ? u"-"_s : a->text());
    EXPECT_EQ(tools, (QStringList{u"X軸バー"_s, u"Ｙ軸バー"_s, u"軸値"_s, u"式"_s, u"-"_s,
                                  u"すべてのツールを表示"_s, u"すべてのツールを非表示"_s}));
    for (QAction* a : {w->MnuMrbtvX, w->MnuMrbtvY, w->MnuMrbtvZiku, w->MnuMrbtvSiki})
        EXPECT_TRUE(a->isChecked());
    ASSERT_EQ(w->MnuMrbSampleGrafu.size(), 10u);
    QStringList samples;
    for (QAction* a : w->MnuMrbSampleGrafu) samples << a->text();
    EXPECT_EQ(samples,
              (QStringList{u"X+1"_s, u"100/X"_s, u"X^2"_s, u"X^2+5X+6"_s, u"X^3-5X^2+6"_s, u"2^X"_s,
                           u"Sin(X度)"_s, u"Tan(X度)"_s, u"Sin(X度)^2+Cos(X度)^2"_s, u"Log(X)"_s}));
    EXPECT_FALSE(w->findChild<QMenuBar*>());
}

TEST_F(GrafuTest, LayoutWithAllStripsAndWithoutSome) {
    // What the strips leave over: 10395 - 375 = 10020 across, and 7125 - 405 - 735 - 525 = 5460
    // down.
    expectTwips(w, w->PicVal->geometry(), 0, 0, 10020, 5460);
    // The area sits 250 twips inside PicVal on each side: 10020 - 500 = 9520 and 5460 - 500 =
    // 4960.
    expectTwips(w, w->PicDrow->geometry(), 250, 250, 9520, 4960);
    EXPECT_EQ(w->Laberr->size(), w->PicDrow->size());
    // The axis labels around the area.
    const QRect d = w->PicDrow->geometry();
    // QRect::bottom() is the last row inside the rectangle, so the first row below it is one
    // further; the other edges are compared the same way.
    EXPECT_EQ(w->L_X_MIN->pos(), QPoint(d.left(), d.bottom() + 1));
    EXPECT_NEAR(w->L_X_MAX->geometry().right() + 1, d.right() + 1, 1);
    EXPECT_NEAR(w->L_Y_MAX->geometry().bottom() + 1, d.top(), 1);
    EXPECT_NEAR(w->L_Y_MIN->geometry().right() + 1, d.left(), 1);
    EXPECT_EQ(w->L_Y_MIN->text(), u" 0"_s);

    // Hiding these two strips gives their 735 and 525 twips to PicVal, whose height becomes 6720
    // while its width stays.
    w->MnuMrbtvZiku->trigger();
    w->MnuMrbtvSiki->trigger();
    EXPECT_FALSE(w->Picture2->isVisible());
    EXPECT_FALSE(w->Picture3->isVisible());
    EXPECT_FALSE(w->MnuMrbtvZiku->isChecked());
    expectTwips(w, w->PicVal->geometry(), 0, 0, 10020, 5460 + 735 + 525);
    w->MnuMrbtvY->trigger();
    // Without the right strip its 375 twips go to the width, and PicVal reaches the window's edge.
    expectTwips(w, w->PicVal->geometry(), 0, 0, 10395, 5460 + 735 + 525);
    EXPECT_FALSE(w->Picture5->isVisible());

    w->MnuMrbtvAllToolFalse->trigger();
    for (QWidget* s : {w->Picture1, w->Picture2, w->Picture3, w->Picture5})
        EXPECT_FALSE(s->isVisible());
    // With the strips all hidden PicVal fills the whole window.
    expectTwips(w, w->PicVal->geometry(), 0, 0, 10395, 7125);
    w->MnuMrbtvAllToolTrue->trigger();
    for (QWidget* s : {w->Picture1, w->Picture2, w->Picture3, w->Picture5})
        EXPECT_TRUE(s->isVisible());
    for (QAction* a : {w->MnuMrbtvX, w->MnuMrbtvY, w->MnuMrbtvZiku, w->MnuMrbtvSiki})
        EXPECT_TRUE(a->isChecked());
    expectTwips(w, w->PicVal->geometry(), 0, 0, 10020, 5460);
    // The right strip ends at the top of the bottom strips.
    EXPECT_EQ(w->Picture5->geometry().bottom() + 1, w->Picture1->y());
}

TEST_F(GrafuTest, AVerySmallWindowStaysUsable) {
    // One pixel leaves no room for the strips or the 250-twip margins. The layout has to get
    // through that and come back exact once the designed size returns.
    w->resize(1, 1);
    settle();
    w->resize(Twips(w).size(10395, 7125));
    settle();
    expectTwips(w, w->PicDrow->geometry(), 250, 250, 9520, 4960);
}

// At 30000 × 30000 the drawing area's picture alone took 3.6 GB: the window
// grows no larger than the screens can show.
TEST_F(GrafuTest, AHugeWindowIsBoundedByTheScreens) {
    // The size of all screens taken together, since a window may stretch over more than one.
    const QSize screens = w->screen()->availableVirtualSize();
    w->resize(30000, 30000);
    settle();
    EXPECT_LE(w->width(), screens.width());
    EXPECT_LE(w->height(), screens.height());
    const qreal dpr = w->PicDrow->devicePixelRatioF();
    // The picture is held in device pixels, so the bound is scaled too and rounded up: 1281 pixels
    // at a ratio of 1.5 allow 1922.
    EXPECT_LE(w->PicDrow->image().width(), qCeil(screens.width() * dpr));
    EXPECT_LE(w->PicDrow->image().height(), qCeil(screens.height() * dpr));
    // The designed size is still what it starts at and can go back to.
    w->resize(Twips(w).size(10395, 7125));
    settle();
    expectTwips(w, w->PicDrow->geometry(), 250, 250, 9520, 4960);
}

// A report of a million characters in the red label made every repaint of the
// window take 0.4 s: the label shows what fits its area, the view keeps it whole.
TEST(GrafuLongReport, TheErrorLabelShowsWhatFitsItsArea) {
    test::FakePlatform platform;
    EngineGate gate{platform};
    Nkalo engine{gate};
    platform.answers.push_back(u"[FILE/" + Text(1'000'000, u'A') + u"]X");
    QPointer<F_GRAFU> w = new F_GRAFU(gate, engine);
    w->show();
    settle();
    w->view().TimDrow_Timer();
    EXPECT_GT(w->view().errorText().size(), 1'000'000u);
    EXPECT_LT(w->Laberr->text().size(), 20000);
    EXPECT_TRUE(test::withoutJoiners(w->Laberr->text()).contains(u"省略）…"_s))
        << w->Laberr->text().left(100).toStdString();
    delete w.data();
    settle();
}

// The red label wraps a report over the drawing area's width: a report that fits
// the area shows whole (the sample's error 38 was cut in its middle); a longer one
// keeps its start and its end, and its mark stays whole on a row.
TEST(GrafuReports, TheErrorLabelWrapsAReportAndShortensOnlyWhatDoesNotFit) {
    struct Row {
        Text formula;
        bool whole;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{u"Ｘ＾２", true},
        Row{u"[FILE/" + Text(300, u'A') + u"]X", true},
        Row{u"[FILE/" + Text(30'000, u'A') + u"]X", false},
        Row{u"[FILE/" + Text(20'000, u'あ') + u"]X", false},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        test::OwnGraphWindow own(row.formula);
        F_GRAFU* w = own.w;
        w->show();
        settle();
        w->view().TimDrow_Timer();
        const QString report = qt::displayText(w->view().errorText());
        ASSERT_FALSE(report.isEmpty());
        const QString shown = w->Laberr->text();
        if (row.whole) {
            EXPECT_EQ(shown, report);
        } else {
            const QString plain = test::withoutJoiners(shown);
            EXPECT_TRUE(plain.contains(u"文字省略）…"_s)) << plain.left(200).toStdString();
            EXPECT_TRUE(report.startsWith(plain.left(plain.indexOf(u'…'))));
            EXPECT_TRUE(report.endsWith(plain.mid(plain.lastIndexOf(u'…') + 1)));
            int marks = 0;
            EXPECT_EQ(test::breakableMarks(shown, &marks), 0);
            EXPECT_EQ(marks, 1);
            // However wide the area, the rows hold the mark whole: a run of
            // letters was broken anywhere, "…（2,454文" on one row, "字省略）…" on the next.
            for (int width = w->width(); width >= w->minimumWidth(); width -= 23) {
                w->resize(width, w->height());
                settle();
                for (const QString& laid : w->Laberr->rows()) {
                    const QString line = test::withoutJoiners(laid);
                    EXPECT_EQ(line.contains(u'（'), line.contains(u'）'))
                        << width << " " << line.toStdString();
                }
            }
        }
    }
}

// However a range field's text changes, the change rule runs: an assistive tool
// (voice control, a screen reader) sets the text as a whole, not by keys.
TEST_F(GrafuTest, EveryWayAFieldChangesReachesTheChangeRule) {
    struct Route {
        const char* name;
        std::function<void(QLineEdit*, const QString&)> change;
    };
    const Route routes[] = {
        {"typed",
         [](QLineEdit* f, const QString& t) {
             f->selectAll();
             QTest::keyClicks(f, t);
         }},
        {"pasted",
         [](QLineEdit* f, const QString& t) {
             QGuiApplication::clipboard()->setText(t);
             f->selectAll();
             f->paste();
         }},
        {"set as a value by an assistive tool",
         [](QLineEdit* f, const QString& t) {
             QAccessible::queryAccessibleInterface(f)->setText(QAccessible::Value, t);
         }},
        {"replaced by an assistive tool",
         [](QLineEdit* f, const QString& t) {
             QAccessibleInterface* i = QAccessible::queryAccessibleInterface(f);
             i->editableTextInterface()->replaceText(0, i->textInterface()->characterCount(), t);
         }},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        w->view().setText(Control::T_Left, u" 0");
        r.change(w->T_Left, u"10"_s);
        EXPECT_EQ(w->view().text(Control::T_Left), Text(u"10"));
        EXPECT_EQ(w->T_Right->text(), u" 110"_s);
        EXPECT_EQ(w->L_X_MIN->text(), u"10"_s);
        r.change(w->T_Width, u"-20"_s);
        EXPECT_EQ(w->T_Width->text(), u" 20"_s);
        EXPECT_EQ(w->T_Right->text(), u" 30"_s);
        r.change(w->T_Width, u"100"_s);
    }
    // Undoing is a change like any other.
    w->T_TOP->selectAll();
    QTest::keyClicks(w->T_TOP, u"500"_s);
    EXPECT_EQ(w->T_height->text(), u" 500"_s);
    QTest::keyClick(w->T_TOP, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->view().text(Control::T_TOP), fromQ(w->T_TOP->text()));
    EXPECT_EQ(w->T_height->text(), qt::toQ(nk::numberText(leadingValue(fromQ(w->T_TOP->text())))));
}

// A field the program fills shows its number from the start: after Tan(X度) the
// upper end showed "181961771" of 5.67128181961771.
TEST_F(GrafuTest, AFieldTheProgramFillsShowsItsTextFromTheStart) {
    w->T_Left->setFocus();
    w->MnuMrbSampleGrafu[7]->trigger();  // Tan(X度)
    ASSERT_GT(w->T_TOP->text().size(), 10);
    for (QLineEdit* f : {w->T_TOP, w->T_SITA, w->T_height, w->T_Right}) {
        SCOPED_TRACE(f->objectName().toStdString());
        EXPECT_EQ(f->cursorPosition(), 0);
        EXPECT_LT(f->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), f->width() / 4);
    }
}

TEST_F(GrafuTest, ThePopUpOpensFromTheAreaAndTheLabelsNotTheFrame) {
    // The element type is spelled out because the pointers are of different classes and none could
    // be deduced from the list.
    for (QWidget* target : std::initializer_list<QWidget*>{w->PicDrow, w->L_X_MIN, w->L_X_MAX,
                                                           w->L_Y_MAX, w->L_Y_MIN, w->Laberr}) {
        SCOPED_TRACE(target->objectName().toStdString());
        const int before = popups;
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(1, 1));
        // Exactly one more, so a click that also reached a second handler would show up as two.
        EXPECT_EQ(popups, before + 1);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(1, 1));
        EXPECT_EQ(popups, before + 1);
    }
    const int before = popups;
    // The point lies in the margin around the area, 250 twips or about 16 pixels at 96 dpi.
    QTest::mouseClick(w->PicVal, Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_EQ(popups, before);
}

TEST_F(GrafuTest, TypingAndScrollingRunTheHandlersOnce) {
    w->T_Left->setFocus();
    // With the cursor at the end, 5 goes behind the " 0" already there. The field then reads "
    // 05", which counts as 5, and the right end becomes 5 + 100 = 105.
    w->T_Left->end(false);
    QTest::keyClicks(w->T_Left, u"5"_s);
    EXPECT_EQ(w->T_Left->text(), u" 05"_s);
    EXPECT_EQ(w->L_X_MIN->text(), u" 05"_s);
    EXPECT_EQ(w->T_Right->text(), u" 105"_s);
    EXPECT_EQ(w->HScroll1->value(), 0);  // typing leaves the thumb where it was

    // A page is as wide as the range shown, so one step from 0 moves the range to 100 through 200.
    w->HScroll1->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(w->T_Left->text(), u" 100"_s);
    EXPECT_EQ(w->T_Right->text(), u" 200"_s);
    // The view keeps its own record of the bar, which has to follow the widget.
    EXPECT_EQ(w->view().bar(Control::HScroll1).value, 100);

    // The vertical bar counts down: one page down lowers the range by its height.
    w->VScroll1->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // The range 0 to 100 drops by its height of 100. A number that is not negative has a space
    // where the minus sign would stand, hence "-100" but " 0".
    EXPECT_EQ(w->T_SITA->text(), u"-100"_s);
    EXPECT_EQ(w->T_TOP->text(), u" 0"_s);

    // A field the handler rewrites shows the handler's text.
    w->T_Width->selectAll();
    QTest::keyClicks(w->T_Width, u"-20"_s);
    // The sign is dropped: a width of -20 is taken as 20.
    EXPECT_EQ(w->T_Width->text(), u" 20"_s);
    // The range may reach 30000 at most, so its left end stops at 30000 - 20 = 29980. The page
    // step follows the new width.
    EXPECT_EQ(w->HScroll1->maximum(), 29980);
    EXPECT_EQ(w->HScroll1->pageStep(), 20);

    // Too large for a double: clamped, and the window goes on.
    w->T_Left->selectAll();
    QTest::keyClicks(w->T_Left, u"1E+400"_s);
    // Held at the bar's maximum, so that the right end still comes to 30000.
    EXPECT_EQ(w->T_Left->text(), u" 29980"_s);
}

TEST_F(GrafuTest, ReturnInTheFormulaRedrawsWithTheNewFormula) {
    w->TexSiki->selectAll();
    QTest::keyClicks(w->TexSiki, u"x^2"_s);
    // The view still has the formula it loaded, held in capitals; typing changes only the field.
    EXPECT_EQ(w->view().strSiki(), Text(u"X"));  // not before Return
    QTest::keyClick(w->TexSiki, Qt::Key_Return);
    EXPECT_EQ(w->view().strSiki(), Text(u"X^2"));
}

TEST_F(GrafuTest, TicksDrawIntoThePicture) {
    // From here on only the ticks called by hand draw, so their number is known.
    w->TimDrow->stop();
    // A copy that keeps the old pixels: QImage shares its data only until one side is drawn on.
    const QImage before = w->PicDrow->image();
    // The range shown, 0 to 100, has 101 whole values of x.
    for (int i = 0; i < 101; ++i) w->view().TimDrow_Timer();
    const QImage& after = w->PicDrow->image();
    ASSERT_EQ(after.size(), before.size());
    // The line y = x crosses the area's middle.
    const QPoint mid(after.width() / 2, after.height() / 2);
    bool dark = false;
    // A square of five by five pixels is searched, because rounding may put the line slightly
    // beside the exact middle. A grey value under 64 counts as drawn.
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) dark |= qGray(after.pixel(mid + QPoint(dx, dy))) < 64;
    EXPECT_TRUE(dark);
    EXPECT_NE(after, before);
}

// The check box and the menu item switch the same mode. Each has to follow the other: the mode is
// entered through one here and left through the other.
TEST_F(GrafuTest, PaintModeStopsTheTimer) {
    w->Check1->click();
    EXPECT_FALSE(w->TimDrow->isActive());
    EXPECT_TRUE(w->MnuMrbPaint->isChecked());
    EXPECT_FALSE(w->Laberr->isVisible());
    w->MnuMrbPaint->trigger();
    EXPECT_FALSE(w->Check1->isChecked());
    EXPECT_TRUE(w->TimDrow->isActive());
}

// Sends the target a mouse move with `buttons` held down. The button argument is NoButton because
// a move is not caused by a button; the held ones are passed separately. The event is handled
// before the function returns.
void stroke(QWidget* target, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::NoButton,
                     buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

// Reads the picture under a point of the widget. The picture is in device pixels, so at a ratio of
// 1.5 the point 100, 80 is looked up at 150, 120.
QColor pixelAt(const DrawArea* area, QPoint widgetPos) {
    const qreal dpr = area->devicePixelRatioF();
    return area->image().pixelColor(
        QPoint(static_cast<int>(widgetPos.x() * dpr), static_cast<int>(widgetPos.y() * dpr)));
}

TEST_F(GrafuTest, PaintingWithTheMouseThenStartingAgain) {
    w->Check1->click();
    const QPoint at(100, 80);
    stroke(w->PicDrow, at, Qt::LeftButton);
    EXPECT_EQ(pixelAt(w->PicDrow, at), QColor(0, 0, 128));
    // The left button alone gave (0, 0, 128); holding the right one as well adds 128 of green.
    stroke(w->PicDrow, at + QPoint(20, 0), Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(pixelAt(w->PicDrow, at + QPoint(20, 0)), QColor(0, 128, 128));
    // Painting goes on over the error label once it is shown again.
    w->chkErr->click();
    // Off and on again: the second click brings back the label that paint mode had hidden.
    w->chkErr->click();
    ASSERT_TRUE(w->Laberr->isVisible());
    // The label receives the stroke, yet the mark belongs in the picture beneath it, at the same
    // coordinates.
    stroke(w->Laberr, at + QPoint(40, 0), Qt::MiddleButton);
    EXPECT_EQ(pixelAt(w->PicDrow, at + QPoint(40, 0)), QColor(128, 0, 0));

    // 計算開始: the marks are wiped, plotting resumes, the label stays hidden.
    w->ComCul->click();
    EXPECT_EQ(pixelAt(w->PicDrow, at), QColor(Qt::white));
    EXPECT_FALSE(w->Check1->isChecked());
    EXPECT_TRUE(w->TimDrow->isActive());
    EXPECT_FALSE(w->Laberr->isVisible());
    EXPECT_TRUE(w->chkErr->isChecked());
}

TEST_F(GrafuTest, SamplesAndTheFormulaChange) {
    w->MnuMrbSampleGrafu[2]->trigger();
    EXPECT_EQ(w->TexSiki->text(), u"X^2"_s);
    // The largest value over the range: 100^2 at the right end.
    EXPECT_EQ(w->T_TOP->text(), u" 10000"_s);
    EXPECT_EQ(w->L_Y_MAX->text(), u" 10000"_s);

    platform.answers.push_back(u"x^3"_s.toStdU16String());
    w->MnuMrbCal->trigger();
    ASSERT_EQ(platform.prompts.size(), 2u);  // the load's formula box, then this one
    EXPECT_EQ(platform.prompts[1].caption, Text(u"計算式の変更"));
    // The box opens with the formula in use, so the user edits it rather than typing it anew.
    EXPECT_EQ(platform.prompts[1].initial, Text(u"X^2"));
    // The field keeps the answer as it was typed, in small letters.
    EXPECT_EQ(w->TexSiki->text(), u"x^3"_s);
    EXPECT_EQ(w->T_TOP->text(), u"30000"_s);  // 100^3, clamped

    platform.answers.push_back(std::nullopt);  // cancelled: nothing changes
    w->MnuMrbCal->trigger();
    EXPECT_EQ(w->TexSiki->text(), u"x^3"_s);
}

TEST_F(GrafuTest, AFormulaThatAsksOnEveryPointLeavesTheWindowUsable) {
    // The formula used here shows a message whenever it is evaluated. Without a stop, each tick of
    // a 1 ms timer would open another dialog and the user could never reach the window.
    w->TimDrow->stop();  // the ticks are driven here
    w->TexSiki->selectAll();
    QTest::keyClicks(w->TexSiki, u"[MSG/hello]X"_s);
    QTest::keyClick(w->TexSiki, Qt::Key_Return);
    int reentered = 0;
    platform.duringDialog = [&] {
        // While the dialog is open, the timer keeps firing; no tick may start.
        const auto before = w->view().intDrowCount();
        // A tick called while another waits in its dialog must return without plotting a point, so
        // the count stays as it was.
        w->view().TimDrow_Timer();
        reentered += w->view().intDrowCount() != before;
    };
    w->view().TimDrow_Timer();
    // One message, although two ticks were called: the nested one did not evaluate the formula.
    EXPECT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(reentered, 0);
    EXPECT_FALSE(w->view().timerRunning());  // waits for the user
    EXPECT_FALSE(w->TimDrow->isActive());
    // The user can still change the formula: plotting starts again.
    platform.duringDialog = nullptr;
    w->TexSiki->selectAll();
    QTest::keyClicks(w->TexSiki, u"X"_s);
    QTest::keyClick(w->TexSiki, Qt::Key_Return);
    EXPECT_TRUE(w->TimDrow->isActive());
}

// A formula that prints or opens: the window's load (its auto-range) does so
// once, its first show and a resize lay it out without doing so again, and each
// redraw of the user's does so once more; the timer stops meanwhile.
TEST(GrafuEffects, APrintOrAnOpenInTheFormulaHappensOncePerRedraw) {
    for (const Text& formula : {Text(u"X[PRINT/hello]"), Text(u"X[HIDE/intFileRun/DOC.TXT]")}) {
        SCOPED_TRACE(toUtf8(formula));
        test::FakePlatform platform;
        platform.writeFile("DOC.TXT", "x");
        EngineGate gate{platform};
        Nkalo engine{gate};
        platform.answers.push_back(formula);
        QPointer<F_GRAFU> w = new F_GRAFU(gate, engine);
        w->show();
        settle();
        const auto effects = [&] { return platform.printed.size() + platform.opened.size(); };
        // As many ticks as the timer may have given by now.
        const auto ticks = [&] {
            for (int i = 0; i < 50; ++i) w->view().TimDrow_Timer();
        };
        ticks();
        EXPECT_EQ(effects(), 1u);
        EXPECT_FALSE(w->TimDrow->isActive());
        w->resize(w->width() + 40, w->height() + 30);
        settle();
        ticks();
        EXPECT_EQ(effects(), 1u);
        w->ComCul->click();
        EXPECT_TRUE(w->TimDrow->isActive());
        ticks();
        EXPECT_EQ(effects(), 2u);
        EXPECT_FALSE(w->TimDrow->isActive());
        delete w.data();
        settle();
    }
}

// The window system sends the Menu key to the focused control as a pop-up request.
void menuKey(QWidget* focus) {
    const QPoint at = focus->rect().center();
    // The reason Keyboard tells the window that this is a key and not a right click, and the two
    // are treated differently.
    QContextMenuEvent e(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at));
    QApplication::sendEvent(focus, &e);
}

// Adds an active window to the fixture, since focus and shortcuts work only there. The assertion
// in SetUp stops a test from running, and failing in confusing ways, when the window could not be
// activated.
class GrafuKeysTest : public GrafuTest {
  protected:
    void SetUp() override {
        GrafuTest::SetUp();
        w->activateWindow();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), w.data());
    }
};

TEST_F(GrafuKeysTest, ThePopUpOpensFromTheKeyboardWhereNoMenuOfItsOwnIs) {
    // Reachable with Tab as well as by a click, without which the keyboard could not open the
    // pop-up from the area.
    EXPECT_EQ(w->PicDrow->focusPolicy(), Qt::StrongFocus);
    for (QWidget* target : std::initializer_list<QWidget*>{w->PicDrow, w->ComCul, w->ComNormal,
                                                           w->ComAutoSize, w->chkErr, w->Check1}) {
        SCOPED_TRACE(target->objectName().toStdString());
        target->setFocus();
        const int before = popups;
        menuKey(target);
        EXPECT_EQ(popups, before + 1);
        // Shift+F10 is the second way in and must count once more, not twice.
        QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_EQ(popups, before + 2);
        // A right button on a control is not the keyboard: the pop-up stays closed.
        QContextMenuEvent mouse(QContextMenuEvent::Mouse, QPoint(1, 1),
                                target->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(target, &mouse);
        EXPECT_EQ(popups, before + 2);
    }
    // A text field keeps its own menu.
    w->T_Left->setFocus();
    const int before = popups;
    QTest::keyClick(w->T_Left, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(popups, before);
    // The field's menu really opens, unlike the counted pop-up, so it is closed again before it
    // can take the input meant for other widgets.
    QWidget* own = QApplication::activePopupWidget();
    ASSERT_TRUE(own);
    own->close();
    settle();
}

// With the drawing area focused, the arrows and the page keys move the view as
// the bars' arrows and pages do; Tab still moves on.
TEST_F(GrafuKeysTest, ArrowAndPageKeysInTheDrawingAreaMoveTheBars) {
    struct Row {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString left, sita;
        int hValue, vValue;  // the Qt bars' values
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{Qt::Key_Right, {}, u" 1"_s, u" 0"_s, 1, 0},
        Row{Qt::Key_Left, {}, u"-1"_s, u" 0"_s, -1, 0},
        Row{Qt::Key_Right, Qt::ControlModifier, u" 100"_s, u" 0"_s, 100, 0},
        Row{Qt::Key_Up, {}, u" 0"_s, u" 1"_s, 0, -1},
        Row{Qt::Key_Down, {}, u" 0"_s, u"-1"_s, 0, 1},
        Row{Qt::Key_PageUp, {}, u" 0"_s, u" 100"_s, 0, -100},
        Row{Qt::Key_PageDown, {}, u" 0"_s, u"-100"_s, 0, 100},
        Row{Qt::Key_PageDown, Qt::ControlModifier, u" 100"_s, u" 0"_s, 100, 0},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        w->view().setBarValue(Control::HScroll1, 0);
        w->view().setBarValue(Control::VScroll1, 0);
        w->PicDrow->setFocus();
        QTest::keyClick(w->PicDrow, row.key, row.mods);
        EXPECT_EQ(w->T_Left->text(), row.left);
        EXPECT_EQ(w->T_SITA->text(), row.sita);
        EXPECT_EQ(w->HScroll1->value(), row.hValue);
        EXPECT_EQ(w->VScroll1->value(), row.vValue);
    }
    QTest::keyClick(w->PicDrow, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->T_Left);
}

TEST_F(GrafuKeysTest, TheDrawingAreaComesLastInTheTabOrder) {
    EXPECT_EQ(QApplication::focusWidget(), w->T_Left);  // the keyboard starts where it did
    w->ComNormal->setFocus();
    QTest::keyClick(w->ComNormal, Qt::Key_Tab);
    // The tab order is a ring: after the last button comes the area, and after the area the first
    // field.
    EXPECT_EQ(QApplication::focusWidget(), w->PicDrow);
    QTest::keyClick(w->PicDrow, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->T_Left);
    // And the same way back.
    QTest::keyClick(w->T_Left, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w->PicDrow);
    QTest::keyClick(w->PicDrow, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w->ComNormal);
}

TEST_F(GrafuKeysTest, F1OpensTheHelpAndCtrlQEndsTheProgram) {
    // The help page is looked for in the program's folder, so that is set to the test's own
    // folder, with a page written into it.
    platform.build.programFolder = fromUtf8(platform.root.string());
    platform.writeFile("mokuhelp.html", "<html></html>");
    w->TexSiki->setFocus();
    QTest::keyClick(w->TexSiki, Qt::Key_F1);
    EXPECT_EQ(platform.opened,
              std::vector<Text>{fromUtf8((platform.root / "mokuhelp.html").string())});
    QTest::keyClick(w->TexSiki, Qt::Key_Q, Qt::ControlModifier);
    settle();
    // The window has deleted itself, which leaves TearDown with a null pointer.
    EXPECT_FALSE(w);
}

TEST_F(GrafuKeysTest, HiddenStripsTakeNoKeys) {
    int pressed = 0;
    // Counts presses of any button in the window, so a shortcut that still reaches a hidden one is
    // noticed whichever button it is.
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        QObject::connect(b, &QAbstractButton::pressed, b, [&pressed] { ++pressed; });
    w->TexSiki->setFocus();
    w->MnuMrbtvAllToolFalse->trigger();
    // The focused field vanishes with its strip. The focus has to move to something still visible,
    // or typing would go on in the hidden formula.
    EXPECT_EQ(QApplication::focusWidget(), w->PicDrow);
    // Typed as the keyboard sends it, to the window.
    for (char c : std::string("x^2")) QTest::keyClick(w->windowHandle(), c);
    QTest::keyClick(w->windowHandle(), Qt::Key_Return);
    // The letters marked with & in the captions of ComCul, ComAutoSize and ComNormal.
    for (Qt::Key k : {Qt::Key_S, Qt::Key_A, Qt::Key_M})
        QTest::keyClick(w->windowHandle(), k, Qt::AltModifier);
    EXPECT_EQ(w->TexSiki->text(), u"x"_s);
    EXPECT_EQ(w->view().strSiki(), Text(u"X"));
    EXPECT_EQ(pressed, 0);
    // Shown again, the strips' controls answer once more.
    w->MnuMrbtvAllToolTrue->trigger();
    QTest::keyClick(w->windowHandle(), Qt::Key_S, Qt::AltModifier);
    // One press, from Alt+S alone; the three shortcuts sent while the strips were hidden are not
    // made up for later.
    EXPECT_EQ(pressed, 1);
}

TEST_F(GrafuKeysTest, StripsPaintTheirBackgroundAtTinySizes) {
    w->TimDrow->stop();
    // Draws plenty first, so there is something under the strips that could show through.
    for (int i = 0; i < 505; ++i) w->view().TimDrow_Timer();
    // The three bottom strips need 405 + 735 + 525 = 1665 twips, 111 pixels at 96 dpi, which is
    // more than the 80 given here.
    w->resize(120, 80);
    settle();
    const QImage shot = w->grab().toImage();
    const QColor back = w->palette().color(QPalette::Window);
    int checked = 0;
    for (QWidget* strip : {w->Picture1, w->Picture2, w->Picture3}) {
        SCOPED_TRACE(strip->objectName().toStdString());
        if (!strip->isVisible()) continue;
        // Starts as the part of the strip inside the window; the visible controls are then cut
        // out, leaving only bare background.
        QRegion free(strip->geometry().intersected(w->rect()));
        for (QWidget* child : strip->findChildren<QWidget*>())
            if (child->isVisible()) free -= child->geometry().translated(strip->pos());
        // What is left of a strip shows its own background, never the drawing under it.
        for (const QRect& r : free) {
            // Every second pixel each way is enough to catch a drawing and takes a quarter of the
            // comparisons.
            for (int y = r.top(); y <= r.bottom(); y += 2)
                for (int x = r.left(); x <= r.right(); x += 2) {
                    // The grabbed picture is in device pixels, so the widget's coordinates are
                    // scaled before the lookup.
                    const qreal dpr = shot.devicePixelRatio();
                    ASSERT_EQ(shot.pixelColor(QPoint(int(x * dpr), int(y * dpr))), back)
                        << x << "," << y;
                    ++checked;
                }
        }
    }
    // Without this the test would also pass if no strip were visible and nothing had been
    // compared.
    EXPECT_GT(checked, 100);
}

// Goes from the calculator to the graph and back through Windows. Each switch discards one window
// and makes another, so whatever survives must have been kept outside the windows themselves.
TEST(GrafuWindows, GraphModeAndBackKeepsTheAnswersAndTheHistory) {
    test::FakePlatform platform;
    EngineGate gate{platform};
    Nkalo engine{gate};
    Windows windows(gate, engine);
    QPointer<Fmain> calc = windows.showCalculator();
    for (const QString& input : {u"1+2"_s, u"5*5"_s}) {
        calc->txtInp->setText(input);
        QTest::keyClick(calc->txtInp, Qt::Key_Return);
    }
    // The first row is chosen, not the last, so a selection that is really kept differs from one
    // that just falls on the newest answer.
    calc->lisAns->setCurrentRow(0);
    // Text left in the input line, which must not turn up in the new window.
    calc->txtInp->setText(u"typed"_s);
    platform.answers.push_back(u"x^2");
    calc->comGrafu->click();
    // The old window is removed by a deferred deletion, which has to run before the QPointer can
    // tell.
    settle();
    EXPECT_FALSE(calc);  // discarded
    QPointer<F_GRAFU> graph = windows.graph();
    ASSERT_TRUE(graph);
    EXPECT_TRUE(graph->isVisible());
    // The graph took the queued x^2: its highest value over 0 to 100 is 10000.
    EXPECT_EQ(graph->T_TOP->text(), u" 10000"_s);
    ASSERT_EQ(platform.prompts.size(), 1u);
    EXPECT_EQ(platform.prompts[0].caption, Text(u"計算式入力"));

    // Changes a setting in the shared engine, so the later query shows that loading the calculator
    // afresh sets it back.
    engine.run(u"[SET/NKALO/CalFormat/0.00]");
    graph->ComNormal->click();
    settle();
    EXPECT_FALSE(graph);
    QPointer<Fmain> fresh = windows.calculator();
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->isVisible());
    // A new window, loaded afresh: CalFormat back and an empty input line …
    EXPECT_EQ(engine.run(u"[GET/NKALO/CalFormat]").text, u"NKALO");
    EXPECT_EQ(fresh->txtInp->text(), u""_s);
    // … with the answers as they were, the selection included, and the history.
    ASSERT_EQ(fresh->lisAns->count(), 2);
    EXPECT_EQ(fresh->lisAns->item(0)->text(), u"1+2 =  3"_s);
    EXPECT_EQ(fresh->lisAns->item(1)->text(), u"5*5 =  25"_s);
    EXPECT_EQ(fresh->lisAns->currentRow(), 0);
    EXPECT_TRUE(fresh->lisAns->item(0)->isSelected());
    // The newest input comes first when going back through the history, so one step up gives 5*5
    // and not 1+2.
    QTest::keyClick(fresh->txtInp, Qt::Key_Up);
    EXPECT_EQ(fresh->txtInp->text(), u"5*5"_s);
    // The next answers follow the kept ones, and the list's limit counts them all.
    fresh->txtInp->setText(u"7"_s);
    QTest::keyClick(fresh->txtInp, Qt::Key_Return);
    EXPECT_EQ(fresh->lisAns->count(), 3);
    // A new answer takes the selection, moving it from the kept row 0 to row 2.
    EXPECT_EQ(fresh->lisAns->currentRow(), 2);
    delete fresh.data();
    settle();
}

}  // namespace
}  // namespace nk::ui
