// No caption is cut under another UI font: each window grows as a whole from its
// designed size until every caption fits, and under the designed font it keeps
// its designed size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>

#include "tests/support/fake_platform.h"
#include "tests/support/row.h"
#include "ui/about/frmabout.h"
#include "ui/calculator/fmain.h"
#include "ui/graph/f_grafu.h"
#include "ui/placement.h"

using namespace Qt::StringLiterals;

namespace nk::ui {
namespace {

// The application's font for one test, put back afterwards.
class FontScope {
  public:
    explicit FontScope(const QFont& f) : old_(QApplication::font()) { QApplication::setFont(f); }
    ~FontScope() {
        QApplication::setFont(old_);
        QCoreApplication::processEvents();
    }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

  private:
    QFont old_;
};

// The room a control's text has across in the rows `band` of it: its width, or up
// to the next control to its right that it would run under.
int room(const QWidget* c, QRect band = {}) {
    const QRect a = band.isNull() ? c->geometry() : band.translated(c->pos());
    int r = c->width();
    for (const QObject* o : c->parentWidget()->children()) {
        const auto* s = qobject_cast<const QWidget*>(o);
        if (!s || s == c || s->isHidden()) continue;
        const QRect b = s->geometry();
        if (b.top() < a.bottom() && b.bottom() > a.top() && b.left() > a.left())
            r = std::min(r, b.left() - a.left());
    }
    return r;
}

// Whether a control shows its whole caption, measured with the toolkit's own
// means; a message naming it when it does not.
std::string cut(const QWidget* c) {
    const QFontMetrics fm(c->font());
    const std::string name = c->objectName().toStdString();
    if (const auto* b = qobject_cast<const CaptionButton*>(c))
        return b->captionNeed() <= 1 ? "" : name + " wraps past its bevel";
    if (const auto* box = qobject_cast<const QCheckBox*>(c))
        return box->sizeHint().width() <= room(c) ? "" : name + " is too narrow";
    if (const auto* b = qobject_cast<const QPushButton*>(c)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        const QRect inside = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        const QString text = b->text().remove(u'&');
        const QSize ink(fm.horizontalAdvance(text), fm.tightBoundingRect(text).height());
        return ink.width() <= inside.width() && ink.height() <= inside.height()
                   ? ""
                   : name + " cuts its caption";
    }
    if (const auto* l = qobject_cast<const QLabel*>(c)) {
        // Line by line from the top: the description has the buttons beside its lower part.
        const QStringList lines = l->text().split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QRect band(0, static_cast<int>(i) * fm.lineSpacing(), c->width(),
                             lines.size() == 1 ? c->height() : fm.lineSpacing());
            if (fm.horizontalAdvance(lines[i]) > room(c, band)) return name + " is cut across";
        }
        return "";
    }
    if (const auto* e = qobject_cast<const QLineEdit*>(c)) {
        const int ink = fm.tightBoundingRect(u"0123456789"_s).height();
        return ink + 4 <= e->height() ? "" : name + " is too low for its numbers";
    }
    return "";
}

void expectWhole(const QWidget* window, const QList<const QWidget*>& captions) {
    for (const QWidget* c : captions) EXPECT_EQ(cut(c), "") << window->objectName().toStdString();
}

class CaptionsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // The windows under `font`, shown, with their captions checked; the scales they took.
    struct Scales {
        qreal calculator, graph, about;
    };
    Scales check(const QFont& font) {
        FontScope scope(font);
        QPointer<Fmain> calc = new Fmain(gate, engine);
        calc->show();
        QCoreApplication::processEvents();
        expectWhole(calc, {calc->comCalSt, calc->comToClipBoard, calc->comIns, calc->comGrafu,
                           calc->comExit, calc->txtInp});
        // The buttons stay inside their panel, one below the other.
        for (QWidget* b :
             {calc->comCalSt, calc->comToClipBoard, calc->comIns, calc->comGrafu, calc->comExit})
            EXPECT_TRUE(calc->Picture1->rect().contains(b->geometry()))
                << b->objectName().toStdString();

        platform.answers.push_back(u"x");
        QPointer<F_GRAFU> graph = new F_GRAFU(gate, engine);
        graph->show();
        QCoreApplication::processEvents();
        expectWhole(graph, {graph->Label1, graph->Label2,    graph->Label4,  graph->Label5,
                            graph->Label7, graph->Label8,    graph->Label9,  graph->Label10,
                            graph->T_Left, graph->T_Right,   graph->T_Width, graph->T_TOP,
                            graph->T_SITA, graph->T_height,  graph->TexSiki, graph->ComAutoSize,
                            graph->ComCul, graph->ComNormal, graph->chkErr,  graph->Check1});

        QPointer<frmAbout> about = new frmAbout(platform, nullptr);
        about->show();
        expectWhole(about, {about->lblTitle, about->lblVersion, about->lblDescription, about->cmdOK,
                            about->cmdSysInfo});
        const Scales s{captionScale(calc), captionScale(graph), captionScale(about)};
        // Grown as a whole: the graph window's strips keep their designed proportions.
        const Twips t(graph);
        EXPECT_NEAR(graph->Picture2->height(), t.y(735), 1);
        EXPECT_NEAR(graph->Picture5->width(), t.x(375), 1);
        // The window itself grows as far as its screen lets it, its frame counted.
        const int frame = graph->frameGeometry().width() - graph->width();
        const int room = graph->screen()->availableGeometry().width() - frame;
        EXPECT_NEAR(graph->width(), std::min(t.x(10395), room), 2);
        for (QWidget* w : std::initializer_list<QWidget*>{calc, graph, about}) delete w;
        return s;
    }

    test::FakePlatform platform;
    EngineGate gate{platform};
    Nkalo engine{gate};
};

TEST_F(CaptionsTest, TheDesignedFontKeepsTheDesignedSize) {
    const Scales s = check(QApplication::font());
    EXPECT_EQ(s.calculator, 1.0);
    EXPECT_EQ(s.graph, 1.0);
    EXPECT_EQ(s.about, 1.0);
}

TEST_F(CaptionsTest, ALargerOrWiderFontGrowsEachWindowUntilItsCaptionsFit) {
    struct Row {
        QString family;
        qreal points;
        bool calculatorGrows;  // its buttons have a little room to spare
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{u"Noto Sans CJK JP"_s, 12, true}, Row{u"Noto Sans CJK JP"_s, 10, false},
        Row{u"DejaVu Sans"_s, 11, true},  // a Latin face: the kana come from a fallback
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        SCOPED_TRACE(row.family.toStdString());
        if (!QFontDatabase::hasFamily(row.family)) continue;
        QFont f(row.family);
        f.setPointSizeF(row.points);
        const Scales s = check(f);
        EXPECT_GT(s.graph, 1.0);
        if (row.calculatorGrows) {
            EXPECT_GT(s.calculator, 1.0);
        }
    }
}

// `pokoran -stylesheet` with a larger font: the style sheet gives each control
// its font only when it is polished, after the window has measured its captions.
TEST_F(CaptionsTest, AStyleSheetFontGrowsEachWindowAsADesktopFontDoes) {
    qApp->setStyleSheet(u"* { font-size: 14pt }"_s);
    const Scales s = check(QApplication::font());
    qApp->setStyleSheet(QString());
    EXPECT_GT(s.calculator, 1.0);
    EXPECT_GT(s.graph, 1.0);
}

// A window narrower than designed (a small screen at scale 2, or the user's
// hand) squeezes its strips' rows: every control whole and inside the window,
// none running into the next, down to the least width, which the window keeps.
TEST_F(CaptionsTest, ANarrowGraphWindowKeepsEveryControlWhole) {
    platform.answers.push_back(u"x");
    QPointer<F_GRAFU> graph = new F_GRAFU(gate, engine);
    graph->show();
    QCoreApplication::processEvents();
    const int designed = Twips(graph).x(10395);
    const QList<QWidget*> rows[] = {
        {graph->Label4, graph->T_Left, graph->Label5, graph->T_Right, graph->Label7, graph->T_Width,
         graph->ComAutoSize},
        {graph->Label8, graph->T_TOP, graph->Label9, graph->T_SITA, graph->Label10, graph->T_height,
         graph->chkErr, graph->Check1},
        {graph->Label1, graph->Label2, graph->TexSiki, graph->ComCul, graph->ComNormal},
        {graph->HScroll1},
    };
    EXPECT_LT(graph->minimumWidth(), designed * 9 / 10);
    for (const int width : {designed * 95 / 100, designed * 85 / 100, graph->minimumWidth(), 1}) {
        SCOPED_TRACE(width);
        graph->resize(width, graph->height());
        QCoreApplication::processEvents();
        EXPECT_GE(graph->width(), graph->minimumWidth());
        for (const QList<QWidget*>& row : rows) {
            expectWhole(graph, QList<const QWidget*>(row.begin(), row.end()));
            for (const QWidget* c : row) {
                SCOPED_TRACE(c->objectName().toStdString());
                EXPECT_LE(c->mapTo(graph, QPoint(c->width(), 0)).x(), graph->width());
            }
        }
    }
    delete graph.data();
}

TEST_F(CaptionsTest, AFontThatComesAfterTheWindowIsShownGrowsItToo) {
    QPointer<Fmain> calc = new Fmain(gate, engine);
    calc->show();
    QCoreApplication::processEvents();
    const QSize before = calc->size();
    {
        QFont f(u"Noto Sans CJK JP"_s);
        f.setPointSizeF(12);
        FontScope scope(f);  // as a desktop's settings arrive after the window
        QCoreApplication::processEvents();
        EXPECT_GT(captionScale(calc), 1.0);
        EXPECT_GT(calc->width(), before.width());
        expectWhole(calc, {calc->comCalSt, calc->comToClipBoard, calc->comIns, calc->comGrafu,
                           calc->comExit});
    }
    // Back to the designed font, back to the designed size.
    EXPECT_EQ(captionScale(calc), 1.0);
    EXPECT_EQ(calc->size(), before);
    delete calc.data();
}

}  // namespace
}  // namespace nk::ui
