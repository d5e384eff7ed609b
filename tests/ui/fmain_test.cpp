// The calculator window, driven through its controls offscreen; the fake
// platform answers and records every dialog.
#include "ui/calculator/fmain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include "platform/qt/qt_platform.h"
#include "tests/support/fake_platform.h"
#include "tests/support/row.h"
#include "ui/about/frmabout.h"
#include "ui/placement.h"
#include "ui/windows.h"

using namespace Qt::StringLiterals;

namespace nk::ui {
namespace {

using qt::fromQ;
using qt::toQ;

// Deferred deletes are sent first and by name because processEvents alone leaves them queued when
// no event loop is running. A window that closed itself is therefore gone, and its QPointer null,
// once this returns; the second call then handles what is still queued.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Builds one calculator window per test on a fake platform. The window is not shown at the start:
// tests that need real focus call activate(), and those that need a shown window call show()
// themselves.
class FmainTest : public ::testing::Test {
  protected:
    void SetUp() override { open(); }
    // Replacing endProgram turns a request to end the program into a count, so the test process
    // goes on. The window already in w is not deleted here; a caller that opens a second one has
    // to delete the first, as addAndSelect does.
    void open() {
        w = new Fmain(gate, engine, &session);
        w->endProgram = [this] { ++ended; };
    }
    // Tests may let the window close and delete itself. The QPointer is null by then, and deleting
    // null does nothing, so this works for both cases. It runs before the members go, while engine
    // and session still exist.
    void TearDown() override {
        delete w.data();
        settle();
    }

    // Replaces the whole line, then sends Return straight to the input widget, so it works on a
    // window that is neither shown nor active. Text left by an earlier failed calculation does not
    // mix with the new one.
    void enter(const QString& text) {
        w->txtInp->setText(text);
        QTest::keyClick(w->txtInp, Qt::Key_Return);
    }
    QStringList entries() const {
        QStringList out;
        for (int i = 0; i < w->lisAns->count(); ++i) out << w->lisAns->item(i)->text();
        return out;
    }
    // A window whose list holds `entry` after what it held, selected: as a new
    // window takes back the answers an earlier one left.
    void addAndSelect(const Text& entry) {
        // The entries come from the view, not from the list widget, because the widget may show a
        // long entry shortened. They are copied before the window that owns the view is deleted.
        KeptAnswers kept{{w->view().entries().begin(), w->view().entries().end()}, {}};
        kept.entries.push_back(entry);
        // Taken after push_back, so the size is at least 1 and the subtraction cannot wrap: with
        // an empty list before, the new entry is selected at index 0.
        kept.selected = kept.entries.size() - 1;
        // A new window starts with an empty input line. The typed text is carried over by hand,
        // which lets PutsTheQuestionBack set "kept" first and still find it when an entry holds no
        // question.
        const QString typed = w->txtInp->text();
        // The session must hold the answers before open() runs, since the new window takes them
        // from there. After the move, kept is not to be read again.
        session.keep(std::move(kept));
        delete w.data();
        open();
        w->txtInp->setText(typed);
    }
    void activate() {
        w->show();
        w->activateWindow();
        QCoreApplication::processEvents();
        // QApplication::focusWidget() is null unless one of the program's windows is active, so
        // focus tests would mislead without this. A failed ASSERT leaves just this helper; the
        // calling test still runs on.
        ASSERT_EQ(QApplication::activeWindow(), w.data());
    }

    // The order of these members matters: gate is built from platform and engine from gate, and
    // C++ destroys them in reverse. Moving one above what it is built from would hand over an
    // object that does not exist yet.
    test::FakePlatform platform;
    EngineGate gate{platform};
    Nkalo engine{gate};
    CalculatorSession session;
    // A QPointer turns null when the window is destroyed, which is how tests see that a window
    // discarded itself. A plain pointer would dangle there and be deleted twice in TearDown.
    QPointer<Fmain> w;
    int ended = 0;
};

TEST_F(FmainTest, ControlsAsDesigned) {
    EXPECT_EQ(w->windowTitle(), u"ぽこらんvev"_s);
    EXPECT_FALSE(w->windowIcon().isNull());
    struct Row {
        QAbstractButton* button;
        const char16_t* caption;
        const char16_t* tip;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{w->comCalSt, u"計算開始(&S)", u"計算を開始します"},
        Row{w->comToClipBoard, u"答えをｸﾘｯﾌﾟ ﾎﾞｰﾄﾞへ(&C)", u""},
        Row{w->comIns, u"問題を入力位置へ張付(&I)", u""},
        Row{w->comGrafu, u"ｸﾞﾗﾌﾓｰﾄﾞ(&M)", u"グラフ表示をします（Ctrl+G）"},  // and its own key
        Row{w->comExit, u"終了(&E)", u""},
    };
    for (const auto& row : rows) {
        NK_TRACE_ROW(row);
        EXPECT_EQ(row.button->text(), toQ(row.caption));
        EXPECT_EQ(row.button->toolTip(), toQ(row.tip));
        // The buttons share Picture1 as parent: the resize rule places that panel as a whole, and
        // AltKeysEachReachOneThing finds the buttons by searching its children.
        EXPECT_EQ(row.button->parentWidget(), w->Picture1);
    }
    EXPECT_EQ(w->lisAns->toolTip(), u"ここに答えが出ます"_s);
    EXPECT_EQ(w->txtInp->toolTip(), u"ここに計算式を入力して、リターンキーを押してください"_s);
    EXPECT_EQ(w->m_file->title(), u"ファイル(&F)"_s);
    EXPECT_EQ(w->m_file_exit->text(), u"終了"_s);
    EXPECT_EQ(w->m_func->title(), u"数学関数(&M)"_s);
    EXPECT_EQ(w->m_help->title(), u"ヘルプ(&H)"_s);
    EXPECT_EQ(w->m_help_help->text(), u"ヘルプ"_s);
    EXPECT_EQ(w->m_help_version->text(), u"バージョン情報"_s);
    // isHidden() asks whether the widget itself was hidden. The window has not been shown here, so
    // isVisible() would be false for each of its widgets and prove nothing.
    EXPECT_TRUE(w->lstFunc->isHidden());
}

TEST_F(FmainTest, LoadBuildsTheFunctionMenuFromTheHiddenList) {
    // Both sizes are asserted before the loop indexes by k. The menu, the action array and the
    // hidden list share one order, and other tests count on it when they trigger a function by its
    // number.
    ASSERT_EQ(w->m_function.size(), kFunctionEntries.size());
    ASSERT_EQ(w->m_func->actions().size(), static_cast<qsizetype>(kFunctionEntries.size()));
    for (std::size_t k = 0; k < kFunctionEntries.size(); ++k) {
        EXPECT_EQ(w->m_function[k]->text(), toQ(kFunctionEntries[k]));
        EXPECT_EQ(w->m_func->actions()[static_cast<qsizetype>(k)], w->m_function[k]);
        EXPECT_EQ(w->lstFunc->item(static_cast<int>(k))->text(), toQ(kFunctionEntries[k]));
    }
    EXPECT_EQ(w->txtInp->text(), u""_s);
}

TEST_F(FmainTest, EveryNewWindowPutsTheResultFormatBack) {
    engine.run(u"[SET/NKALO/CalFormat/0.00]");
    // Constructing the window is enough to put the format back; nothing is shown or calculated
    // between the two engine calls.
    Fmain second(gate, engine);
    // This window lives on the stack, so it must not be deleted by Qt on closing: that would free
    // memory that was not allocated with new.
    second.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(engine.run(u"[GET/NKALO/CalFormat]").text, u"NKALO");
}

TEST_F(FmainTest, ReturnAppendsEachKindOfEntry) {
    struct Row {
        QString input;
        QString entry;
        QString inputAfter;
        const char16_t* error;  // number mark in the report shown, or null
        nk::test::RowAt at{};
    };
    // A successful calculation empties the line, while a failed one leaves the input there to be
    // corrected and still adds an entry. Empty input adds an empty entry without a message, and
    // text starting with [COM] is wrapped in [CAL/…] before it is listed.
    const Row rows[] = {
        Row{u"1+2"_s, u"1+2 =  3"_s, u""_s, nullptr},
        Row{u"7"_s, u"7 =  7"_s, u""_s, nullptr},
        Row{u""_s, u""_s, u""_s, nullptr},
        Row{u"[COM]7"_s, u"[CAL/[COM]7] =  7"_s, u""_s, nullptr},
        Row{u"1/0"_s, u"1/0= <計算できません>"_s, u"1/0"_s, u"エラー番号 19："},
        Row{u"[FOO]"_s, u"[FOO]= <計算できません>"_s, u"[FOO]"_s, u"エラー番号 5："},
        Row{u"Exit"_s, u"Exit= <計算できません>"_s, u"Exit"_s, u"エラー番号 38："},
    };
    for (const auto& row : rows) {
        NK_TRACE_ROW(row);
        SCOPED_TRACE(row.input.toStdString());
        platform.messages.clear();
        // The count before the input is also the index at which the new entry must appear, so the
        // checks below work although the list grows from row to row.
        const int before = w->lisAns->count();
        enter(row.input);
        ASSERT_EQ(w->lisAns->count(), before + 1);
        EXPECT_EQ(w->lisAns->item(before)->text(), row.entry);
        EXPECT_EQ(w->lisAns->currentRow(), before);
        EXPECT_TRUE(w->lisAns->item(before)->isSelected());
        EXPECT_EQ(w->txtInp->text(), row.inputAfter);
        if (row.error) {
            ASSERT_EQ(platform.messages.size(), 1u);
            EXPECT_NE(platform.messages[0].text.find(row.error), Text::npos);
            EXPECT_EQ(platform.messages[0].caption, u"ぽこらんvev");
            // The window's own focusWidget() remembers its focus child even while the window is
            // inactive. That is why this check needs no activate(), unlike those that ask
            // QApplication.
            EXPECT_EQ(w->focusWidget(), w->txtInp);
        } else {
            EXPECT_TRUE(platform.messages.empty());
        }
    }
    // The last row typed "Exit" with a capital: it is calculated as a formula and fails with error
    // 38. The lower-case word in the test ExitEndsTheProgramWithoutAnEntry is the one that ends
    // the program.
    EXPECT_EQ(ended, 0);
}

TEST_F(FmainTest, ButtonCalculatesLikeReturn) {
    w->txtInp->setText(u"7"_s);
    w->comCalSt->click();
    EXPECT_EQ(entries(), QStringList{u"7 =  7"_s});
}

TEST_F(FmainTest, ExitEndsTheProgramWithoutAnEntry) {
    enter(u"exit"_s);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(w->lisAns->count(), 0);
}

TEST_F(FmainTest, KeepsAThousandEntriesButEmptyOnesSkipTheLimit) {
    // Fills the list exactly to its limit. Nothing may be dropped yet, so that the next input is
    // the first to push out an entry.
    for (int i = 0; i < 1000; ++i) enter(u"1"_s);
    enter(u"2"_s);  // the 1001st: the oldest goes
    ASSERT_EQ(w->lisAns->count(), 1000);
    EXPECT_EQ(w->lisAns->item(999)->text(), u"2 =  2"_s);
    EXPECT_EQ(w->lisAns->item(0)->text(), u"1 =  1"_s);

    // Two empty entries take the list from 1000 to 1002. The next calculation adds one and removes
    // one, so the count stays at 1002 and is not brought back to 1000; "2" moves from index 999 to
    // 998 and "3" lands at 1001.
    enter(u""_s);
    enter(u""_s);
    EXPECT_EQ(w->lisAns->count(), 1002);
    enter(u"3"_s);  // removes one entry only
    ASSERT_EQ(w->lisAns->count(), 1002);
    EXPECT_EQ(w->lisAns->item(1001)->text(), u"3 =  3"_s);
    EXPECT_EQ(w->lisAns->item(998)->text(), u"2 =  2"_s);
    EXPECT_EQ(w->lisAns->currentRow(), 1001);

    enter(u"[FOO]"_s);  // an error entry counts as well
    EXPECT_EQ(w->lisAns->count(), 1002);
}

// Rows are measured once for all; a long answer must still show whole and scroll
// into view after shorter ones follow it.
TEST_F(FmainTest, LongEntriesStayWholeAfterShortOnes) {
    w->show();
    // This makes 121 characters, enough to be wider than the list, which the scroll bar check
    // below confirms. It is entered first so that the shorter rows added later could spoil its
    // measured width.
    const QString longInput = u"1+"_s.repeated(60) + u"1"_s;
    enter(longInput);
    enter(u"1"_s);
    enter(u"2"_s);
    settle();
    QListWidgetItem* longEntry = w->lisAns->item(0);
    ASSERT_TRUE(longEntry->text().startsWith(longInput));
    const int textWidth = w->lisAns->fontMetrics().horizontalAdvance(longEntry->text());
    EXPECT_GE(w->lisAns->visualItemRect(longEntry).width(), textWidth);
    EXPECT_GT(w->lisAns->horizontalScrollBar()->maximum(), 0);
    const QRect first = w->lisAns->visualItemRect(w->lisAns->item(0));
    // Rows share one height, so the third starts exactly two heights below the first. A list that
    // measured rows one by one could break this when an entry's text differs in height.
    EXPECT_EQ(w->lisAns->visualItemRect(w->lisAns->item(2)).top(),
              first.top() + 2 * first.height());
}

// An answer of two million characters took the list seconds per Return to lay
// out: it shows the entry's start and end, and keeps the whole entry for
// copying, putting back, the details and dragging.
TEST_F(FmainTest, ALongAnswerIsShownShortAndKeptWhole) {
    w->show();
    Text report;
    // The format is set through the engine and not through the input line, so the list stays empty
    // for the count below. With 2,000,000 zeros as the format, the answer 1 becomes 1,999,999
    // zeros followed by a 1.
    engine.strNkaloMain(u"[SET/NKALO/CalFormat/" + Text(2'000'000, u'0') + u"]", report);
    ASSERT_EQ(report, u"");
    enter(u"1"_s);
    enter(u"1+1"_s);
    ASSERT_EQ(w->lisAns->count(), 2);
    const Text answer = Text(1'999'999, u'0') + u"1";
    const QString shown = w->lisAns->item(0)->text();
    // The whole entry is "1 = " and 2,000,000 digits, 2,000,004 characters in all. The list item
    // keeps its beginning and end with a mark between them telling how much was left out.
    EXPECT_LT(shown.size(), 2000);
    EXPECT_TRUE(shown.startsWith(u"1 = 000"_s)) << shown.left(40).toStdString();
    EXPECT_TRUE(shown.endsWith(u"0001"_s));
    EXPECT_TRUE(shown.contains(u"文字省略）…"_s));

    // The second calculation took the selection, so the first entry is selected again. The steps
    // that follow must all work from the kept entry: taken from the item's shortened text, the
    // copied answer would lose its middle.
    w->lisAns->setCurrentRow(0);
    w->comToClipBoard->click();
    EXPECT_EQ(platform.clipboard, answer);
    w->comIns->click();
    EXPECT_EQ(w->txtInp->text(), u"1"_s);
    w->lisAns_DblClick();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].text.find(answer), Text::npos);
    // dragData hands over a new object that Qt would own during a real drag; no drag starts here,
    // so the test deletes it through unique_ptr.
    std::unique_ptr<QMimeData> data(w->lisAns->dragData({w->lisAns->item(0)}));
    EXPECT_EQ(fromQ(data->text()), u"1 = " + answer);
}

// The input line takes what the engine calculates: it was cut at the toolkit's
// 32,767 characters, and the cut text failed with error 7.
TEST_F(FmainTest, TheInputLineTakesAsMuchAsAnExpressionMayHold) {
    // With its brackets and the formula this is 100,009 characters, well over 32,767. The formula
    // stands at the very end, so a cut anywhere would lose it and the closing bracket.
    const QString input = u"[COM/"_s + QString(100'000, u'x') + u"]1+2"_s;
    w->txtInp->setText(input);
    EXPECT_EQ(w->txtInp->text(), input);
    QTest::keyClick(w->txtInp, Qt::Key_Return);
    ASSERT_EQ(w->lisAns->count(), 1);
    // The text after << is evaluated only if the check fails, that is when there is a message, so
    // front() is not called on an empty list. It is cut to 200 bytes because a report may quote
    // the huge input.
    EXPECT_TRUE(platform.messages.empty()) << toUtf8(platform.messages.front().text).substr(0, 200);
    EXPECT_TRUE(w->lisAns->item(0)->text().endsWith(u"]1+2] =  3"_s));
    // Beyond what an expression may hold, the engine says so (error 10) rather
    // than calculate a text cut short.
    EXPECT_GT(w->txtInp->maxLength(), static_cast<int>(kDefaultLimits.expressionLength));
}

TEST_F(FmainTest, CopiesTheSelectedAnswer) {
    struct Row {
        Text entry, copied;
        nk::test::RowAt at{};
    };
    // What is copied is the part after "=" without the spaces around it, or the whole trimmed
    // entry if there is no "=". An empty entry copies empty text: it replaces "before" and raises
    // no message.
    const Row rows[] = {
        Row{u"1+2 =  3", u"3"},
        Row{u"1/0= <計算できません>", u"<計算できません>"},
        Row{u" abc ", u"abc"},
        Row{u"", u""},
    };
    for (const auto& row : rows) {
        NK_TRACE_ROW(row);
        platform.clipboard = u"before";
        addAndSelect(row.entry);
        w->comToClipBoard->click();
        EXPECT_EQ(platform.clipboard, row.copied);
    }
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(FmainTest, PutsTheQuestionBack) {
    struct Row {
        Text entry, input;
        nk::test::RowAt at{};
    };
    // The question is what stands before "=", with trailing spaces removed: "1+2 =  3" gives
    // "1+2", and "1/0= …" gives "1/0" although it has no space there.
    const Row rows[] = {
        Row{u"1+2 =  3", u"1+2"}, Row{u"[CAL/[COM]5] =  5", u"[CAL/[COM]5]"},
        Row{u"1/0= <計算できません>", u"1/0"}, Row{u"abc", u"kept"},  // no "=": nothing changes
    };
    for (const auto& row : rows) {
        NK_TRACE_ROW(row);
        w->txtInp->setText(u"kept"_s);
        addAndSelect(row.entry);
        w->comIns->click();
        EXPECT_EQ(fromQ(w->txtInp->text()), row.input);
    }
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(FmainTest, CopyAndPutBackNeedASelection) {
    enter(u"1+2"_s);
    // clearSelection() leaves the current row where it was. The two buttons therefore have to ask
    // for a selected entry, not for a current one, or they would act on 1+2 here.
    w->lisAns->clearSelection();
    platform.clipboard = u"before";
    w->txtInp->setText(u"kept"_s);
    w->comToClipBoard->click();
    w->comIns->click();
    ASSERT_EQ(platform.messages.size(), 2u);
    for (const auto& m : platform.messages) {
        EXPECT_EQ(m.text, kNoSelection);
        EXPECT_EQ(m.caption, u"ぽこらんvev");
    }
    EXPECT_EQ(platform.clipboard, u"before");
    EXPECT_EQ(w->txtInp->text(), u"kept"_s);
}

TEST_F(FmainTest, DoubleClickShowsQuestionAndAnswer) {
    w->show();
    struct Row {
        Text entry, text, caption;
        nk::test::RowAt at{};
    };
    // The question and the answer are shown trimmed, on lines of their own indented by three
    // spaces. An empty entry has no formula to show and gets the program's usual caption instead
    // of the details title.
    const Row rows[] = {
        Row{u"1+2 =  3", u"問題式は\r\n   1+2\r\n計算結果は\r\n   3", kDetailsTitle},
        Row{u"1/0= <計算できません>", u"問題式は\r\n   1/0\r\n計算結果は\r\n   <計算できません>",
            kDetailsTitle},
        Row{u"", kNoFormula, u"ぽこらんvev"},
    };
    for (const auto& row : rows) {
        NK_TRACE_ROW(row);
        platform.messages.clear();
        addAndSelect(row.entry);
        const QRect r = w->lisAns->visualItemRect(w->lisAns->currentItem());
        // The click goes to the viewport because visualItemRect() is given in viewport
        // coordinates; sent to the list itself it would be off by the frame.
        QTest::mouseDClick(w->lisAns->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_EQ(platform.messages.size(), 1u) << toUtf8(row.entry);
        EXPECT_EQ(platform.messages[0].text, row.text);
        EXPECT_EQ(platform.messages[0].caption, row.caption);
    }
}

TEST_F(FmainTest, FunctionMenuInsertsAtTheCaret) {
    struct Row {
        QString text;
        int selStart, selLength;
        std::size_t item;
        QString after;
        int caret;
        nk::test::RowAt at{};
    };
    // The caret ends between the new brackets, ready for the argument. In "1+xyz*2" the selection
    // from 2 with length 3 is replaced by "Sec()", and the caret goes to 2 + 4 = 6. For "SIN(" it
    // is 4 + 4 = 8.
    const Row rows[] = {
        Row{u"SIN("_s, 4, 0, 2, u"SIN(COS()"_s, 8},
        Row{u"1+2"_s, 0, 0, 0, u"ABS()1+2"_s, 4},
        Row{u"1+xyz*2"_s, 2, 3, 10, u"1+Sec()*2"_s, 6},
        Row{u"(あいう)"_s, 1, 3, 34, u"(TAXRM())"_s, 7},
    };
    for (const auto& row : rows) {
        NK_TRACE_ROW(row);
        w->txtInp->setText(row.text);
        w->txtInp->setSelection(row.selStart, row.selLength);
        if (row.selLength == 0) w->txtInp->setCursorPosition(row.selStart);
        w->m_function[row.item]->trigger();
        EXPECT_EQ(w->txtInp->text(), row.after);
        EXPECT_EQ(w->txtInp->cursorPosition(), row.caret);
        EXPECT_FALSE(w->txtInp->hasSelectedText());
        EXPECT_EQ(w->focusWidget(), w->txtInp);
    }
}

TEST_F(FmainTest, HelpFallsBackToTheReadmeWithoutAMessage) {
    platform.build.programFolder = fromUtf8(platform.root.string());
    // The folder holds the readme but no mokuhelp.html, so the first choice fails at once. That
    // failure must stay silent because the readme still opens.
    platform.writeFile("readme.txt", "readme");
    w->m_help_help->trigger();
    EXPECT_EQ(platform.opened,
              std::vector<Text>{fromUtf8((platform.root / "readme.txt").string())});
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(FmainTest, HelpShowsTheReportWhenNothingOpens) {
    platform.build.programFolder = fromUtf8(platform.root.string());
    w->m_help_help->trigger();
    ASSERT_EQ(platform.messages.size(), 1u);
    // With neither file present the single report names readme.txt, the last one tried; the
    // failure of the guide before it is not reported as well.
    EXPECT_NE(platform.messages[0].text.find(u"エラー番号 34："), Text::npos);
    EXPECT_NE(platform.messages[0].text.find(u"readme.txt"), Text::npos);
}

// The window's opener is watched after the open returns: a failure told later
// still gives the readme, and the readme's own failure its report.
TEST_F(FmainTest, HelpFallsBackWhenTheOpenerFailsLater) {
    platform.build.programFolder = fromUtf8(platform.root.string());
    platform.writeFile("mokuhelp.html", "guide");
    platform.writeFile("readme.txt", "readme");
    const Text guide = fromUtf8((platform.root / "mokuhelp.html").string());
    const Text readme = fromUtf8((platform.root / "readme.txt").string());
    w->m_help_help->trigger();
    EXPECT_EQ(platform.opened, std::vector<Text>{guide});
    // openFailed() compares the path with the open it is waiting for. A path that does not match
    // returns false and changes nothing, which leaves that failure to someone else.
    EXPECT_FALSE(w->openFailed(readme));  // not the one started

    // The guide was the one waited for, so its failure starts the readme, and from now on the
    // readme is what the window waits for. The same call with the readme further down has no
    // fallback left and gives the report.
    EXPECT_TRUE(w->openFailed(guide));
    EXPECT_EQ(platform.opened, (std::vector<Text>{guide, readme}));
    EXPECT_TRUE(platform.messages.empty());

    EXPECT_TRUE(w->openFailed(readme));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].text.find(u"エラー番号 34："), Text::npos);
    EXPECT_NE(platform.messages[0].text.find(u"readme.txt)"), Text::npos);
    EXPECT_EQ(platform.opened.size(), 2u);  // nothing started again
    EXPECT_FALSE(w->openFailed(readme));    // nothing waits any more
}

// Any other open that fails later (a calculation's [HIDE/intFileRun/…]) gets the
// report the engine gives for it, once no run or dialog is under way.
TEST_F(FmainTest, AnyOtherOpenThatFailsLaterIsReported) {
    Windows program(gate, engine);
    const Text doc = fromUtf8((platform.root / "doc.xyz").string());
    {
        // While this hold lives, a run counts as under way and the report has to wait. The inner
        // block ends the hold before the test starts waiting for the message.
        const EngineGate::Hold busy(gate);
        program.openFailed(doc);
        EXPECT_TRUE(platform.messages.empty());
    }
    // The report arrives through the event loop some time after the hold ends, so the test lets
    // events run for up to ten seconds instead of looking once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !platform.messages.empty(); }, 10000));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].text.find(u"エラー番号 34："), Text::npos);
    EXPECT_NE(platform.messages[0].text.find(u"(" + doc + u")"), Text::npos);
    EXPECT_TRUE(platform.opened.empty());
    delete program.calculator();
}

TEST_F(FmainTest, AboutBoxDisablesTheWindowUntilItCloses) {
    using Close = std::function<void(frmAbout*)>;
    struct Row {
        const char* how;
        Close close;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{"OK", [](frmAbout* a) { a->cmdOK->click(); }},
        Row{"Return", [](frmAbout* a) { QTest::keyClick(a, Qt::Key_Return); }},
        Row{"Escape", [](frmAbout* a) { QTest::keyClick(a, Qt::Key_Escape); }},
        Row{"close box", [](frmAbout* a) { a->close(); }},
    };
    w->show();
    for (const auto& row : rows) {
        NK_TRACE_ROW(row);
        SCOPED_TRACE(row.how);
        w->m_help_version->trigger();
        // The box is fetched anew in each round, because the earlier one was deleted when it
        // closed. The QPointer then shows that closing deletes this one too, whichever way it was
        // closed.
        QPointer<frmAbout> about = w->about();
        ASSERT_TRUE(about);
        EXPECT_TRUE(about->isVisible());
        EXPECT_TRUE(about->isEnabled());
        // The box is not modal in Qt's sense; the calculator window is disabled instead. Closing
        // must enable it again on each of the four ways, or the program would take no more input.
        EXPECT_FALSE(about->isModal());
        EXPECT_FALSE(w->isEnabled());
        row.close(about);
        settle();
        EXPECT_TRUE(w->isEnabled());
        EXPECT_FALSE(about);  // unloaded
    }
}

TEST_F(FmainTest, TypingAtOnceInANewWindowCalculates) {
    activate();
    // The focus has to be in the input before any key is sent. Keys sent to the window handle go
    // to the widget with the focus, so a wrong start would lose them.
    EXPECT_EQ(QApplication::focusWidget(), w->txtInp);
    // Keys go to the window, as the keyboard sends them, not to a chosen widget.
    for (char c : std::string("1+2")) QTest::keyClick(w->windowHandle(), c);
    QTest::keyClick(w->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(entries(), QStringList{u"1+2 =  3"_s});
}

TEST_F(FmainTest, FocusIsBackInTheInputAfterTheAboutBoxHoweverItCloses) {
    using Close = std::function<void(frmAbout*)>;
    struct Row {
        const char* how;
        Close close;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{"OK", [](frmAbout* a) { a->cmdOK->click(); }},
        Row{"Return", [](frmAbout* a) { QTest::keyClick(a, Qt::Key_Return); }},
        Row{"Escape", [](frmAbout* a) { QTest::keyClick(a, Qt::Key_Escape); }},
        Row{"close box", [](frmAbout* a) { a->close(); }},
    };
    activate();
    for (const auto& row : rows) {
        NK_TRACE_ROW(row);
        SCOPED_TRACE(row.how);
        // With the focus on another button beforehand, finding it in the input afterwards proves
        // that closing the box put it there, and did not merely restore the old place.
        w->comExit->setFocus();  // somewhere else first
        w->m_help_version->trigger();
        QPointer<frmAbout> about = w->about();
        ASSERT_TRUE(about);
        // Makes the box the active window, as it is for a user. Closing it must then hand
        // activation back to the calculator, which the two QApplication checks look at.
        about->activateWindow();
        settle();
        row.close(about);
        settle();
        ASSERT_FALSE(about);
        EXPECT_EQ(w->focusWidget(), w->txtInp);
        EXPECT_EQ(QApplication::activeWindow(), w.data());
        EXPECT_EQ(QApplication::focusWidget(), w->txtInp);
    }
}

TEST_F(FmainTest, ReturnOnAFocusedButtonPressesItAsSpaceDoes) {
    activate();
    // A Qt push button outside a dialog answers Space but by default not Return or Enter, so the
    // window has to add those two itself. Both a calculation and a put-back are tried with each
    // key.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        const int before = w->lisAns->count();
        w->txtInp->setText(u"2*3"_s);
        w->comCalSt->setFocus();
        QTest::keyClick(w->comCalSt, key);
        ASSERT_EQ(w->lisAns->count(), before + 1);
        EXPECT_EQ(w->lisAns->item(before)->text(), u"2*3 =  6"_s);

        w->txtInp->clear();
        w->comIns->setFocus();  // the new entry is selected: its question goes back
        QTest::keyClick(w->comIns, key);
        EXPECT_EQ(w->txtInp->text(), u"2*3"_s);
    }
}

TEST_F(FmainTest, GraphModeShowsTheGraphWindowAndDiscardsThisOne) {
    int opened = 0;
    // The window calls this hook and then closes itself. Opening the graph window is left to
    // whoever set the hook, so a counter is enough here.
    w->openGraphWindow = [&] { ++opened; };
    w->show();
    w->comGrafu->click();
    settle();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(w);
}

TEST_F(FmainTest, ExitButtonAndMenuDiscardTheWindow) {
    const std::function<void(Fmain*)> ways[] = {
        [](Fmain* f) { f->comExit->click(); },
        [](Fmain* f) { f->m_file_exit->trigger(); },
    };
    for (const auto& way : ways) {
        // These windows are extra ones made without a session, and the fixture's own stays open
        // meanwhile. They delete themselves on closing, so the test itself frees nothing.
        QPointer<Fmain> f = new Fmain(gate, engine);
        f->endProgram = [this] { ++ended; };
        f->show();
        way(f);
        settle();
        EXPECT_FALSE(f);
    }
    EXPECT_EQ(ended, 0);  // closing is not "exit": the last window closing ends the program
}

TEST_F(FmainTest, ResizeRuleFollowsTheInnerArea) {
    w->show();
    const Twips t(w);
    for (const QSize size : {QSize(400, 240), QSize(700, 500)}) {
        w->resize(size);
        QCoreApplication::processEvents();
        // The rule works with the central widget, which leaves out the menu bar. At 96 dpi one
        // pixel is 15 twips: the button panel of 1485 is 99 pixels wide, and in an inner area 400
        // wide it starts at 301.
        const QSize inner = w->centralWidget()->size();
        SCOPED_TRACE(inner.width());
        EXPECT_EQ(w->Picture1->geometry(),
                  QRect(inner.width() - t.x(1485), 0, t.x(1485), inner.height()));
        EXPECT_EQ(w->lisAns->pos(), QPoint(t.x(50), t.y(50)));
        EXPECT_EQ(w->lisAns->height(), inner.height() - t.y(375) - t.y(50));
        EXPECT_EQ(w->lisAns->width(), inner.width() - t.x(50) - t.x(1485));
        // The input sits directly below the list: the list starts at t.y(50), so its height plus
        // that offset is its lower edge. The two and the top margin together fill the inner
        // height.
        EXPECT_EQ(w->txtInp->geometry(),
                  QRect(t.x(50), w->lisAns->height() + t.y(50), w->lisAns->width(), t.y(375)));
    }
    // Too narrow for the list: its width keeps its old value, the other steps still run.
    const int oldWidth = w->lisAns->width();
    w->resize(60, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->lisAns->width(), oldWidth);
    EXPECT_EQ(w->lisAns->height(), w->centralWidget()->height() - t.y(375) - t.y(50));
    EXPECT_EQ(w->txtInp->y(), w->lisAns->height() + t.y(50));
}

TEST_F(FmainTest, StartsAtItsDesignedWidthAndTallEnoughForEveryButton) {
    const Twips t(w);
    w->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->frameGeometry().width(), t.size(5130, 2730).width());
    // The width is exact but the height is a lower bound: the window may start taller than
    // designed where the buttons need more room, which the check of the corners below confirms.
    EXPECT_GE(w->frameGeometry().height(), t.size(5130, 2730).height());
    const QRect inner = w->centralWidget()->rect();
    for (QWidget* b : {static_cast<QWidget*>(w->comCalSt), static_cast<QWidget*>(w->comExit)}) {
        EXPECT_TRUE(inner.contains(b->mapTo(w->centralWidget(), b->rect().bottomRight())));
    }
}

TEST_F(FmainTest, AnswersDragOutAsTextAndTheInputTakesDrops) {
    addAndSelect(u"1+2 =  3");
    std::unique_ptr<QMimeData> data(w->lisAns->dragData({w->lisAns->item(0)}));
    EXPECT_EQ(data->text(), u"1+2 =  3"_s);
    EXPECT_TRUE(w->lisAns->dragEnabled());

    w->show();
    // Emptied so that the final text can come from the drop alone, without being inserted into
    // something already there.
    w->txtInp->clear();
    QMimeData dropped;
    dropped.setText(u"4*5"_s);
    const QPoint at = w->txtInp->rect().center();
    // A drop is preceded by an enter event that the target accepts, so both are sent in that
    // order. The events point to dropped, which has to outlive them.
    QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w->txtInp, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w->txtInp, &drop);
    EXPECT_EQ(w->txtInp->text(), u"4*5"_s);
}

TEST_F(FmainTest, AltKeysEachReachOneThing) {
    activate();
    QStringList pressed;
    // Watches the whole panel, not just the expected button, so a key that reaches two buttons is
    // seen as well.
    for (QAbstractButton* b : w->Picture1->findChildren<QAbstractButton*>())
        QObject::connect(b, &QAbstractButton::pressed, b, [&pressed, b] { pressed << b->text(); });

    // Alt+M opens the function menu; the graph button, captioned with M as well,
    // does not react to it.
    struct MenuRow {
        Qt::Key key;
        QMenu* menu;
        nk::test::RowAt at{};
    };
    const MenuRow menus[] = {MenuRow{Qt::Key_M, w->m_func}, MenuRow{Qt::Key_F, w->m_file},
                             MenuRow{Qt::Key_H, w->m_help}};
    for (const auto& m : menus) {
        NK_TRACE_ROW(m);
        QTest::keyClick(w, m.key, Qt::AltModifier);
        QCoreApplication::processEvents();
        EXPECT_TRUE(m.menu->isVisible()) << m.menu->title().toStdString();
        // The first Escape closes the menu, the second takes the keyboard back from the menu bar.
        // Without it the next Alt key would start from a bar that is still active.
        QTest::keyClick(m.menu, Qt::Key_Escape);
        QTest::keyClick(w->menuBar(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_FALSE(m.menu->isVisible());
    }
    EXPECT_TRUE(pressed.isEmpty()) << pressed.join(u',').toStdString();

    // A button's access key presses it at once (the click follows when the
    // toolkit's press animation ends, which this test does not wait for).
    struct ButtonRow {
        Qt::Key key;
        QAbstractButton* button;
        nk::test::RowAt at{};
    };
    const ButtonRow buttons[] = {ButtonRow{Qt::Key_S, w->comCalSt},
                                 ButtonRow{Qt::Key_C, w->comToClipBoard},
                                 ButtonRow{Qt::Key_I, w->comIns}, ButtonRow{Qt::Key_E, w->comExit}};
    for (const auto& b : buttons) {
        NK_TRACE_ROW(b);
        pressed.clear();
        QTest::keyClick(w, b.key, Qt::AltModifier);
        // Comparing the whole list proves that exactly one button was pressed, and that it was the
        // right one.
        EXPECT_EQ(pressed, QStringList{b.button->text()});
    }
}

TEST_F(FmainTest, UpAndDownRecallWhatWasEntered) {
    activate();
    for (const QString& input : {u"1+2"_s, u"1/0"_s, u""_s, u"3"_s}) enter(input);
    platform.messages.clear();  // the report of 1/0
    // "4+" is typed but not entered. It is not part of the history, yet coming down past the
    // newest entry has to bring it back, and a further Down leaves it there.
    w->txtInp->setText(u"4+"_s);
    // Up, newest first and not past the oldest; the empty input is not kept.
    struct Row {
        Qt::Key key;
        QString shown;
        nk::test::RowAt at{};
    };
    const Row walk[] = {
        Row{Qt::Key_Up, u"3"_s},    Row{Qt::Key_Up, u"1/0"_s},   Row{Qt::Key_Up, u"1+2"_s},
        Row{Qt::Key_Up, u"1+2"_s},  Row{Qt::Key_Down, u"1/0"_s}, Row{Qt::Key_Down, u"3"_s},
        Row{Qt::Key_Down, u"4+"_s}, Row{Qt::Key_Down, u"4+"_s},
    };
    for (const Row& row : walk) {
        NK_TRACE_ROW(row);
        QTest::keyClick(w->txtInp, row.key);
        EXPECT_EQ(w->txtInp->text(), row.shown);
    }
    // Typing after a recall edits the recalled text.
    QTest::keyClick(w->txtInp, Qt::Key_Up);
    // Up has just recalled "3", so these keys make "3*5". Entering it makes it the newest in the
    // history, ahead of the "3" it came from, which stays as it was.
    QTest::keyClicks(w->txtInp, u"*5"_s);
    QTest::keyClick(w->txtInp, Qt::Key_Return);
    EXPECT_EQ(entries().last(), u"3*5 =  15"_s);
    QTest::keyClick(w->txtInp, Qt::Key_Up);
    EXPECT_EQ(w->txtInp->text(), u"3*5"_s);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(FmainTest, EscapeClearsTheLineUnlessAMenuTakesIt) {
    activate();
    w->txtInp->setText(u"SIN("_s);
    QTest::keyClick(w, Qt::Key_M, Qt::AltModifier);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->m_func->isVisible());
    QTest::keyClick(w->m_func, Qt::Key_Escape);
    // One Escape closes the menu and one leaves the menu bar, and neither may reach the input: the
    // typed "SIN(" has to survive both. The third, sent with the focus in the input, clears it.
    QTest::keyClick(w->menuBar(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->m_func->isVisible());
    EXPECT_EQ(w->txtInp->text(), u"SIN("_s);
    w->txtInp->setFocus();
    QTest::keyClick(w->txtInp, Qt::Key_Escape);
    EXPECT_EQ(w->txtInp->text(), u""_s);
    EXPECT_EQ(w->lisAns->count(), 0);
}

TEST_F(FmainTest, ReturnOrSpaceOnAnEntryShowsItsDetailsAsADoubleClickDoes) {
    activate();
    QTest::keyClick(w->lisAns, Qt::Key_Return);  // an empty list has no entry to show
    EXPECT_TRUE(platform.messages.empty());
    enter(u"1+2"_s);
    enter(u""_s);
    enter(u"2*3"_s);
    w->lisAns->setFocus();
    struct Row {
        int row;
        Qt::Key key;
        Text text, caption;
        nk::test::RowAt at{};
    };
    // The empty entry at index 1 is taken last on purpose: the Up key after the loop starts from
    // there and must arrive at 0.
    const Row rows[] = {
        Row{0, Qt::Key_Return, u"問題式は\r\n   1+2\r\n計算結果は\r\n   3", kDetailsTitle},
        Row{2, Qt::Key_Space, u"問題式は\r\n   2*3\r\n計算結果は\r\n   6", kDetailsTitle},
        Row{1, Qt::Key_Enter, kNoFormula, u"ぽこらんvev"},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        platform.messages.clear();
        w->lisAns->setCurrentRow(row.row);
        QTest::keyClick(w->lisAns, row.key);
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, row.text);
        EXPECT_EQ(platform.messages[0].caption, row.caption);
        EXPECT_TRUE(w->lisAns->item(row.row)->isSelected());
    }
    // Arrows still move through the list.
    platform.messages.clear();
    QTest::keyClick(w->lisAns, Qt::Key_Up);
    EXPECT_EQ(w->lisAns->currentRow(), 0);
    EXPECT_TRUE(platform.messages.empty());
}

// In a dark palette the style's sign of the list's focus (a frame a shade
// darker) could not be seen: the list's edge takes the highlight colour.
TEST_F(FmainTest, TheAnswerListShowsWhereTheKeyboardIsInADarkPalette) {
    QPalette dark = w->palette();
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    w->setPalette(dark);
    activate();
    enter(u"1+2"_s);
    // Reads the middle pixel of the viewport's bottom line, far below the single entry, so the
    // colour of the selected row cannot be taken for the edge. The size is asked of the image
    // itself, so this holds at any screen scale.
    const auto edge = [this] {
        const QImage shot = w->lisAns->viewport()->grab().toImage();
        return QColor(shot.pixel(shot.width() / 2, shot.height() - 1));
    };
    w->lisAns->setFocus();
    EXPECT_EQ(edge(), dark.color(QPalette::Highlight));
    w->txtInp->setFocus();
    // The second half matters as much: an edge painted in the highlight colour all the time would
    // pass the first check and tell nothing about the focus.
    EXPECT_NE(edge(), dark.color(QPalette::Highlight));
}

TEST_F(FmainTest, PuttingTheQuestionBackFromTheListGoesOnInTheInput) {
    activate();
    enter(u"6/2"_s);
    w->lisAns->setFocus();
    // click() does not move the focus by itself, so finding it in the input afterwards shows that
    // the handler put it there.
    w->comIns->click();  // as its access key does once the button's press has shown
    EXPECT_EQ(w->txtInp->text(), u"6/2"_s);
    EXPECT_EQ(QApplication::focusWidget(), w->txtInp);
}

TEST_F(FmainTest, GraphButtonHasAKeyOfItsOwnNamedInItsTooltip) {
    activate();
    EXPECT_EQ(w->comGrafu->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    EXPECT_TRUE(w->comGrafu->toolTip().startsWith(u"グラフ表示をします"_s));
    EXPECT_TRUE(w->comGrafu->toolTip().contains(u"Ctrl+G"_s))
        << w->comGrafu->toolTip().toStdString();
    int pressed = 0;
    // Counts presses and not clicks, because a shortcut presses the button at once while the click
    // comes after the animation. The test thus ends without leaving for the graph window.
    QObject::connect(w->comGrafu, &QAbstractButton::pressed, w, [&pressed] { ++pressed; });
    QTest::keyClick(w, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(pressed, 1);
}

TEST_F(FmainTest, F1OpensTheHelpAndCtrlQEndsTheProgram) {
    platform.build.programFolder = fromUtf8(platform.root.string());
    platform.writeFile("mokuhelp.html", "<html></html>");
    activate();
    QTest::keyClick(w->txtInp, Qt::Key_F1);
    EXPECT_EQ(platform.opened,
              std::vector<Text>{fromUtf8((platform.root / "mokuhelp.html").string())});
    QTest::keyClick(w->txtInp, Qt::Key_Q, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(w);  // the last window closed: the program ends
}

// Walks a menu opened from the keyboard with Down: every item comes up once.
QList<QAction*> walkDown(QMenu* menu) {
    QList<QAction*> seen;
    for (int i = 0; i < menu->actions().size(); ++i) {
        if (i > 0) QTest::keyClick(menu, Qt::Key_Down);
        seen << menu->activeAction();
    }
    return seen;
}

TEST_F(FmainTest, EveryMenuItemIsReachedByArrowsAndFunctionsByTheirLetters) {
    activate();
    // The cast gives the first pair the same type as the other two, which the braced list needs in
    // order to be walked by one loop.
    for (auto [key, menu] : {std::pair{Qt::Key_M, static_cast<QMenu*>(w->m_func)},
                             std::pair{Qt::Key_H, w->m_help}, std::pair{Qt::Key_F, w->m_file}}) {
        SCOPED_TRACE(menu->title().toStdString());
        QTest::keyClick(w, key, Qt::AltModifier);
        QCoreApplication::processEvents();
        ASSERT_TRUE(menu->isVisible());
        EXPECT_EQ(walkDown(menu), menu->actions());
        QTest::keyClick(menu, Qt::Key_Escape);
        QTest::keyClick(w->menuBar(), Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    // Letters go to the function whose name starts with them; Return inserts it.
    w->txtInp->setFocus();
    QTest::keyClick(w, Qt::Key_M, Qt::AltModifier);
    QCoreApplication::processEvents();
    // The entry's text begins with Japanese words, and the match is made on the name in brackets
    // without regard to case: "sq" finds SQR at index 8.
    QTest::keyClicks(w->m_func, u"sq"_s);
    EXPECT_EQ(w->m_func->activeAction(), w->m_function[8]);  // 平方根(SQR)
    QTest::keyClick(w->m_func, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->txtInp->text(), u"SQR()"_s);
    EXPECT_FALSE(w->m_func->isVisible());
}

TEST_F(FmainTest, NoCalculationStartsWhileADialogOfOneIsOpen) {
    // The engine's message box runs a nested event loop on a real desktop; here
    // the fake calls back into the window from inside it, as a queued Return would.
    struct Reentrant : test::FakePlatform {
        // Null means no re-entry. It is set once the window exists and cleared again before the
        // window is deleted, so the callback cannot reach a window that is gone.
        Fmain* window = nullptr;
        void messageBox(const Text& text, const Text& caption) override {
            // The message is recorded before the call back into the window. Were the second
            // calculation let through, it would fail on the same [FOO] and open a further box from
            // inside this one, without end.
            FakePlatform::messageBox(text, caption);
            if (window) window->comCalSt_Click();
        }
    } reentrant;
    // A gate and an engine of its own are needed: the fixture's are tied to the plain fake
    // platform, whose message box does not call back.
    EngineGate g(reentrant);
    Nkalo e(g);
    auto* f = new Fmain(g, e);
    reentrant.window = f;
    f->txtInp->setText(u"[FOO]"_s);
    f->comCalSt_Click();
    // One entry and one message mean that the inner call was turned away entirely; a calculation
    // that ran but stayed silent would still have left a second entry.
    EXPECT_EQ(f->lisAns->count(), 1);
    EXPECT_EQ(reentrant.messages.size(), 1u);
    reentrant.window = nullptr;
    delete f;
}

}  // namespace
}  // namespace nk::ui
