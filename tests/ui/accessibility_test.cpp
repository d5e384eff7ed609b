// What assistive tools read: the accessibility tree of each window, walked
// offscreen as a screen reader walks it, with a name for every control.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <functional>

#include "tests/support/fake_platform.h"
#include "tests/support/row.h"
#include "ui/about/frmabout.h"
#include "ui/calculator/fmain.h"
#include "ui/graph/f_grafu.h"

using namespace Qt::StringLiterals;

namespace nk::ui {
namespace {

// The roles of what a user reads or works; the panels that only hold them may
// go without a name.
bool isControl(QAccessible::Role r) {
    switch (r) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::EditableText:
        case QAccessible::StaticText:
        case QAccessible::List:
        case QAccessible::ListItem:
        case QAccessible::ScrollBar:
        case QAccessible::MenuBar:
        case QAccessible::MenuItem:
        case QAccessible::PopupMenu:
        case QAccessible::Graphic:
        case QAccessible::Chart:
        case QAccessible::Window:
        case QAccessible::Dialog: return true;
        default: return false;
    }
}

struct Node {
    QAccessibleInterface* iface;
    QString path;  // roles and names down from the window, for the failure message
};

// A closed menu's items count as invisible: the menus are walked whole.
void walk(QAccessibleInterface* i, const QString& path, std::vector<Node>& out,
          bool evenHidden = false) {
    if (!i || !i->isValid() || (i->state().invisible && !evenHidden)) return;
    const QString here = path + u'/' + i->text(QAccessible::Name) + u'(' +
                         QString::number(static_cast<int>(i->role()), 16) + u')';
    out.push_back({i, here});
    for (int k = 0; k < i->childCount(); ++k) walk(i->child(k), here, out, evenHidden);
}

std::vector<Node> tree(QObject* root) {
    std::vector<Node> out;
    walk(QAccessible::queryAccessibleInterface(root), QString(), out,
         qobject_cast<QMenu*>(root) != nullptr);
    return out;
}

void expectEveryControlNamed(const std::vector<Node>& nodes) {
    int controls = 0;
    for (const Node& n : nodes) {
        if (!isControl(n.iface->role())) continue;
        ++controls;
        EXPECT_FALSE(n.iface->text(QAccessible::Name).trimmed().isEmpty()) << n.path.toStdString();
    }
    EXPECT_GT(controls, 1);
}

QAccessibleInterface* of(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

// The labels that name a control, as its "labelled by" relation gives them.
QStringList labelsOf(QObject* control) {
    QStringList out;
    for (const auto& [other, relation] : of(control)->relations(QAccessible::Label))
        out << other->text(QAccessible::Name);
    return out;
}

class AccessibilityTest : public ::testing::Test {
  protected:
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    test::FakePlatform platform;
    EngineGate gate{platform};
    Nkalo engine{gate};
};

TEST_F(AccessibilityTest, TheCalculatorWindowNamesEveryControl) {
    Fmain w(gate, engine);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.txtInp->setText(u"1+2"_s);
    w.comCalSt_Click();
    expectEveryControlNamed(tree(&w));
    EXPECT_EQ(of(&w)->role(), QAccessible::Window);
    EXPECT_EQ(of(&w)->text(QAccessible::Name), u"ぽこらんvev"_s);
    EXPECT_EQ(of(w.txtInp)->text(QAccessible::Name), u"計算式の入力欄"_s);
    EXPECT_EQ(of(w.lisAns)->text(QAccessible::Name), u"答えの一覧"_s);
    EXPECT_EQ(of(w.comCalSt)->text(QAccessible::Name), u"計算開始(S)"_s);
    // The menus' items, which the tree holds only while a menu is open.
    for (QMenu* menu : {w.m_file, static_cast<QMenu*>(w.m_func), w.m_help}) {
        SCOPED_TRACE(menu->title().toStdString());
        expectEveryControlNamed(tree(menu));
    }
}

TEST_F(AccessibilityTest, TheGraphWindowIsAFrameAndNamesEveryControl) {
    platform.answers.push_back(u"x^2");
    QPointer<F_GRAFU> w = new F_GRAFU(gate, engine);
    w->show();
    const std::vector<Node> nodes = tree(w);
    expectEveryControlNamed(nodes);
    EXPECT_EQ(of(w)->role(), QAccessible::Window);
    EXPECT_EQ(of(w)->text(QAccessible::Name), u"ぽこらんvev（グラフモード）"_s);

    // Each range field is named by its label and linked to it.
    struct Row {
        QWidget* field;
        QString name;
    };
    const Row rows[] = {{w->T_Left, u"X軸の左端"_s},   {w->T_Right, u"X軸の右端"_s},
                        {w->T_Width, u"表示する幅"_s}, {w->T_TOP, u"Y軸の上端"_s},
                        {w->T_SITA, u"Y軸の下端"_s},   {w->T_height, u"表示する幅"_s}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.field->objectName().toStdString());
        EXPECT_EQ(of(r.field)->role(), QAccessible::EditableText);
        EXPECT_EQ(of(r.field)->text(QAccessible::Name), r.name);
        EXPECT_EQ(labelsOf(r.field), QStringList{r.name});
    }
    // The two widths say which axis they measure.
    EXPECT_NE(of(w->T_Width)->text(QAccessible::Description),
              of(w->T_height)->text(QAccessible::Description));
    EXPECT_EQ(of(w->TexSiki)->text(QAccessible::Name), u"式 f(x)="_s);
    EXPECT_TRUE(labelsOf(w->TexSiki).contains(u"f(x)="_s));

    // The drawing area: a chart described by its formula and ranges, kept up to date.
    QAccessibleInterface* area = of(w->PicDrow);
    EXPECT_EQ(area->role(), QAccessible::Chart);
    EXPECT_EQ(area->text(QAccessible::Name), u"グラフ"_s);
    EXPECT_EQ(area->text(QAccessible::Description),
              u"f(x)=X^2 のグラフ（x: 0〜100、y: 0〜10000）"_s);
    w->MnuMrbSampleGrafu[0]->trigger();  // X+1
    EXPECT_EQ(area->text(QAccessible::Description), u"f(x)=X+1 のグラフ（x: 0〜100、y: 1〜101）"_s);
    // The axis labels read as their numbers and say what they stand for.
    EXPECT_EQ(of(w->L_X_MAX)->text(QAccessible::Name), u" 100"_s);
    EXPECT_EQ(of(w->L_X_MAX)->text(QAccessible::Description), u"X軸の右端"_s);

    // The pop-up menu's items.
    expectEveryControlNamed(tree(w->MnuMouseRightBbtton));
    expectEveryControlNamed(tree(w->MnuMrbToolVisible));
    delete w.data();
}

// What is never shown is not in the tree at all: the hidden function list
// (whose first rows said they were showing) and the auto-range's hidden step.
TEST_F(AccessibilityTest, HiddenControlsAreNotInTheTree) {
    Fmain calc(gate, engine);
    calc.setAttribute(Qt::WA_DeleteOnClose, false);
    calc.show();
    platform.answers.push_back(u"x");
    QPointer<F_GRAFU> graph = new F_GRAFU(gate, engine);
    graph->show();
    for (const auto& [window, hidden] : {std::pair<QWidget*, QWidget*>{&calc, calc.lstFunc},
                                         std::pair<QWidget*, QWidget*>{graph, graph->T_kankaku}}) {
        SCOPED_TRACE(hidden->objectName().toStdString());
        std::vector<Node> all;
        walk(of(window), QString(), all, true);
        for (const Node& n : all) EXPECT_NE(n.iface->object(), hidden) << n.path.toStdString();
        // Nothing inside what is not shown claims to be shown (the list's first rows did).
        const std::function<void(QAccessibleInterface*, bool)> inside = [&](QAccessibleInterface* i,
                                                                            bool hiddenAbove) {
            if (!i || !i->isValid()) return;
            if (hiddenAbove) {
                EXPECT_TRUE(i->state().invisible) << i->text(QAccessible::Name).toStdString();
            }
            for (int k = 0; k < i->childCount(); ++k)
                inside(i->child(k), hiddenAbove || i->state().invisible);
        };
        inside(of(window), false);
    }
    delete graph.data();
}

// The vertical bar stands for the lower end of the y range, its top the larger
// y; Qt's bar counts the other way, and it was told as -30000..29900 at 0.
TEST_F(AccessibilityTest, TheScrollBarsTellTheRangeEndsTheyStandFor) {
    platform.answers.push_back(u"x");
    QPointer<F_GRAFU> w = new F_GRAFU(gate, engine);
    w->show();
    struct Row {
        QWidget* bar;
        graph::Control control;
        nk::test::RowAt at{};
    };
    const Row rows[] = {Row{w->VScroll1, graph::Control::VScroll1},
                        Row{w->HScroll1, graph::Control::HScroll1}};
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        QAccessibleValueInterface* value = of(row.bar)->valueInterface();
        ASSERT_NE(value, nullptr);
        const graph::ScrollBar& b = w->view().bar(row.control);
        EXPECT_EQ(value->currentValue().toInt(), b.value);
        EXPECT_EQ(value->minimumValue().toInt(), std::min(b.min, b.max));
        EXPECT_EQ(value->maximumValue().toInt(), std::max(b.min, b.max));
        EXPECT_EQ(of(row.bar)->text(QAccessible::Value), QString::number(b.value));
    }
    // Set by a tool, the bar moves the view as the user's hand would.
    of(w->VScroll1)->valueInterface()->setCurrentValue(50);
    EXPECT_EQ(w->T_SITA->text(), u" 50"_s);
    EXPECT_EQ(w->view().bar(graph::Control::VScroll1).value, 50);
    delete w.data();
}

TEST_F(AccessibilityTest, TheAboutBoxNamesEveryControl) {
    QPointer<frmAbout> box = new frmAbout(platform, nullptr);
    box->show();
    expectEveryControlNamed(tree(box));
    EXPECT_EQ(of(box)->role(), QAccessible::Dialog);
    delete box.data();
}

}  // namespace
}  // namespace nk::ui
