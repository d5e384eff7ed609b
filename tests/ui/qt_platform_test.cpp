// The Qt platform's dialogs, clipboard, clock, opener and printer refusal. Dialogs
// are answered from inside their own event loop, as soon as they are up.
#include "platform/qt/qt_platform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLibrary>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "build_info.h"
#include "tests/support/row.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/shown_marks.h"

using namespace Qt::StringLiterals;

namespace nk::qt {
namespace {

void whenModal(std::function<void(QWidget*)> answer) {
    QTimer::singleShot(0, qApp, [answer] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        answer(modal);
    });
}

class Recording : public QtPlatform {
  public:
    QStringList urls;
    bool openResult = true;
    PrintReply printReply;  // no printer installed
    PrintRequest printed;

  protected:
    PrintReply printText(const PrintRequest& request) override {
        printed = request;
        return printReply;
    }
    bool openUrl(const QString& absolutePath, std::function<void()>) override {
        urls << absolutePath;
        return openResult;
    }
};

TEST(QtPlatform, MessageBoxIsModalWithOkOnlyAndTheTitleAsDefaultCaption) {
    Recording p;
    struct Row {
        Text text, caption;
        QString shownText, shownCaption;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{u"a\r\nb<c>", u"", u"a\nb<c>"_s, u"ぽこらんvev"_s},
        Row{u"x", u"計算結果", u"x"_s, u"計算結果"_s},
    };
    for (const auto& row : rows) {
        NK_TRACE_ROW(row);
        QString text, caption;
        int buttons = 0;
        whenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            text = box->text();
            caption = box->windowTitle();
            buttons = static_cast<int>(box->buttons().size());
            box->button(QMessageBox::Ok)->click();
        });
        p.messageBox(row.text, row.caption);
        EXPECT_EQ(text, row.shownText);
        EXPECT_EQ(caption, row.shownCaption);
        EXPECT_EQ(buttons, 1);
    }
}

// A report of a million characters (a RUN file's name, say) took the box 20 s to
// lay out: it shows a screenful, and Ctrl+C in it copies the whole text.
TEST(QtPlatform, ALongMessageShowsAScreenfulAndCopiesWhole) {
    Recording p;
    Text oneLine = u"エラー(";
    oneLine.append(1'000'000, u'x');
    oneLine += u")";
    Text manyLines;
    for (int i = 0; i < 100'000; ++i) manyLines += u"行" + fromUtf8(std::to_string(i)) + CRLF;
    for (const Text& text : {oneLine, manyLines}) {
        QString shown, copied;
        QSize size;
        whenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            shown = box->text();
            size = box->sizeHint();
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            copied = QGuiApplication::clipboard()->text();
            box->button(QMessageBox::Ok)->click();
        });
        p.messageBox(text, u"");
        EXPECT_LT(shown.size(), 20000);
        EXPECT_TRUE(test::withoutJoiners(shown).contains(u"省略）…"_s))
            << shown.left(200).toStdString();
        // The box wraps the long line: its mark comes out whole on one row, never
        // "（99,899文" and "字省略）…" on two.
        int marks = 0;
        EXPECT_EQ(test::breakableMarks(shown, &marks), 0);
        EXPECT_GE(marks, 1);
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        EXPECT_LE(size.width(), screen.width());
        EXPECT_LE(size.height(), screen.height());
        EXPECT_EQ(copied, displayText(text));
    }
}

TEST(QtPlatform, InputBoxGivesTheTextOrNothingWhenCancelled) {
    Recording p;
    QString label, caption, initial;
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        label = dlg->labelText();
        caption = dlg->windowTitle();
        initial = dlg->textValue();
        dlg->setTextValue(u"答え"_s);
        dlg->accept();
    });
    EXPECT_EQ(p.inputBox(u"名前は\r\n?", u"", u"Bob"), u"答え");
    EXPECT_EQ(label, u"名前は\n?"_s);
    EXPECT_EQ(caption, u"ぽこらんvev"_s);
    EXPECT_EQ(initial, u"Bob"_s);

    whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(p.inputBox(u"q", u"Ask", u"Bob"), u"");
}

// A short message must not leave its box narrower than the title bar needs: the
// title, the window icon and at least a close button beside it.
TEST(QtPlatform, DialogsAreWideEnoughForTheirTitles) {
    Recording p;
    const Text captions[] = {u"計算結果", u"ぽこらんvevのﾊﾞｰｼﾞｮﾝ情報",
                             u"とても長い題名のついた確認の窓"};
    for (const Text& caption : captions) {
        SCOPED_TRACE(toQ(caption).toStdString());
        int boxWidth = 0, inputWidth = 0, needed = 0;
        auto measure = [&](int& width) {
            return [&](QWidget* w) {
                QFont bold = w->font();
                bold.setBold(true);
                const QFontMetrics fm(bold);
                needed = fm.horizontalAdvance(w->windowTitle()) + 4 * fm.height();
                width = w->width();
                qobject_cast<QDialog*>(w)->done(0);
            };
        };
        whenModal(measure(boxWidth));
        p.messageBox(u" 3", caption);
        EXPECT_GE(boxWidth, needed);
        whenModal(measure(inputWidth));
        p.inputBox(u"?", caption, u"");
        EXPECT_GE(inputWidth, needed);
    }
}

TEST(QtPlatform, ClipboardPutReplacesTheText) {
    Recording p;
    p.setClipboardText(u"1+2 = 3");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"1+2 = 3"_s);
    EXPECT_EQ(p.clipboardText(), u"1+2 = 3");
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(p.clipboardText(), u"");
}

TEST(QtPlatform, ClockTexts) {
    Recording p;
    EXPECT_TRUE(
        QRegularExpression(u"^\\d{4}/\\d{2}/\\d{2}$"_s).match(toQ(p.dateText())).hasMatch());
    // Hours without a leading zero: "0:05:09" just after midnight, "9:05:09", "23:05:09".
    EXPECT_TRUE(
        QRegularExpression(u"^(0|[1-9]\\d?):\\d{2}:\\d{2}$"_s).match(toQ(p.timeText())).hasMatch())
        << toUtf8(p.timeText());
}

// A relative path is taken from the working folder, and opened by its full path.
TEST(QtPlatform, OpensOnlyWhatExists) {
    Recording p;
    const test::TempFolder dir("pokoran-open");
    std::ofstream(dir / "help.html") << "x";
    const auto relative = std::filesystem::relative(dir / "help.html");
    ASSERT_TRUE(relative.is_relative());

    EXPECT_FALSE(p.shellOpen(fromUtf8((relative.parent_path() / "missing.html").string())));
    EXPECT_FALSE(p.shellOpen(u""));
    EXPECT_TRUE(p.urls.isEmpty());  // nothing started for a missing path
    EXPECT_TRUE(p.shellOpen(fromUtf8(relative.string())));
    EXPECT_EQ(p.urls, QStringList{QString::fromStdString((dir / "help.html").string())});
    p.openResult = false;
    EXPECT_FALSE(p.shellOpen(fromUtf8(relative.string())));
}

// The desktop's opener is watched from the event loop: the open returns while
// the opener still decides, and a failure within the grace period is told
// afterwards (it froze the window for a second at every press of ヘルプ).
class QtOpener : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ofstream(dir / "doc.html") << "x";
        if (const char* p = std::getenv("PATH")) oldPath = p;
        ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", oldPath.c_str(), 1); }
    // The opener the platform finds on the search path.
    void opener(const std::string& script) {
        const auto path = dir / "xdg-open";
        std::ofstream(path) << "#!/bin/sh\n" << script << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    Text doc() const { return fromUtf8((dir / "doc.html").string()); }

    test::TempFolder folder;
    const std::filesystem::path& dir = folder.path();
    std::string oldPath;
};

TEST_F(QtOpener, AFailureComesLaterFromTheEventLoop) {
    // The opener fails only once the test lets it go on: the open must not wait.
    const auto go = dir / "go";
    opener("while [ ! -e '" + go.string() + "' ]; do sleep 0.01; done\nexit 3");
    QtPlatform p(std::chrono::seconds(60));
    std::vector<Text> failed;
    p.openFailed = [&](const Text& path) { failed.push_back(path); };
    EXPECT_TRUE(p.shellOpen(doc()));
    EXPECT_EQ(p.openersWatched(), 1);
    std::ofstream(go) << "";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !failed.empty(); }, 30000));
    EXPECT_EQ(failed, std::vector<Text>{doc()});
    EXPECT_EQ(p.openersWatched(), 0);
}

// A browser that starts slowly and then exits with an error: the window's
// platform watches its opener until it ends, so the help still falls back.
TEST_F(QtOpener, AFailureAfterMoreThanASecondIsAFailureToo) {
    const auto go = dir / "go";
    opener("while [ ! -e '" + go.string() + "' ]; do sleep 0.01; done\nexit 1");
    QtPlatform p;
    std::vector<Text> failed;
    p.openFailed = [&](const Text& path) { failed.push_back(path); };
    EXPECT_TRUE(p.shellOpen(doc()));
    QTest::qWait(1500);  // longer than any grace period of a second
    EXPECT_EQ(p.openersWatched(), 1);
    EXPECT_TRUE(failed.empty());
    std::ofstream(go) << "";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !failed.empty(); }, 30000));
    EXPECT_EQ(failed, std::vector<Text>{doc()});
    EXPECT_EQ(p.openersWatched(), 0);
}

TEST_F(QtOpener, AnOpenerStillRunningAfterTheGracePeriodHasOpened) {
    opener("exec sleep 5 >/dev/null 2>&1");
    QtPlatform p(std::chrono::milliseconds(10));
    int failed = 0;
    p.openFailed = [&](const Text&) { ++failed; };
    EXPECT_TRUE(p.shellOpen(doc()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.openersWatched() == 0; }, 30000));
    EXPECT_EQ(failed, 0);
    // A path that is not there starts nothing and fails at once.
    EXPECT_FALSE(p.shellOpen(u"/nonexistent/doc.html"));
    EXPECT_EQ(p.openersWatched(), 0);
}

// The platform says how the page went and shows nothing itself: the gate does.
TEST(QtPlatform, PrintingGivesHowThePageWentAndShowsNothing) {
    struct Row {
        PrintReply reply;
        PrintOutcome::Kind kind;
        Text printer, reason;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{{PrintReply::NoPrinter, {}, {}}, PrintOutcome::NoPrinter, u"", u""},
        Row{{PrintReply::NotStarted, u"事務所"_s, {}},
            PrintOutcome::Failed,
            u"事務所",
            u"印刷を始められませんでした"},
        // The page is sent when the document ends: a spool that fails there printed nothing.
        Row{{PrintReply::NotFinished, u"事務所"_s, {}},
            PrintOutcome::Failed,
            u"事務所",
            u"印刷の出力を終えられませんでした"},
        // Without its module the program reaches no printer, and says why not.
        Row{{PrintReply::NoModule, {}, u"libpokoran_print.so: not found"_s},
            PrintOutcome::NoPrintSupport,
            u"",
            u"libpokoran_print.so: not found"},
        Row{{PrintReply::Printed, u"事務所"_s, {}}, PrintOutcome::Printed, u"事務所", u""},
    };
    for (const auto& row : rows) {
        NK_TRACE_ROW(row);
        Recording p;
        p.printReply = row.reply;
        int modal = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                ++modal;
                w->close();
            }
        });
        watch.start(0);
        const PrintOutcome o = p.printLine(u"印刷する行\r\n");
        QCoreApplication::processEvents();
        EXPECT_EQ(modal, 0);
        EXPECT_EQ(o.kind, row.kind);
        EXPECT_EQ(o.printer, row.printer);
        EXPECT_EQ(o.reason, row.reason);
        EXPECT_EQ(p.printed.text, u"印刷する行\n"_s);
        EXPECT_EQ(p.printed.docName, u"ぽこらんvev"_s);
    }
}

// A missing module is told as one, not as a missing printer.
TEST(QtPlatform, AMissingPrintModuleSaysSo) {
    class Unmounted : public QtPlatform {
      protected:
        QString printModule() const override { return u"/nonexistent/modules/pokoran_print"_s; }
    } p;
    const PrintOutcome o = p.printLine(u"行");
    EXPECT_EQ(o.kind, PrintOutcome::NoPrintSupport);
    EXPECT_NE(o.reason.find(u"/nonexistent/modules/pokoran_print"), Text::npos) << toUtf8(o.reason);
}

// Print support is a module of its own, found beside the program and loaded only
// when a page is printed.
TEST(QtPlatform, PrintSupportIsAModuleBesideTheProgramNotLoadedAtStart) {
    auto printSupportLoaded = [] {
        std::ifstream maps("/proc/self/maps");
        std::string line;
        while (std::getline(maps, line))
            if (line.find("libQt6PrintSupport") != std::string::npos) return true;
        return false;
    };
    EXPECT_FALSE(printSupportLoaded());
    QLibrary module(QCoreApplication::applicationDirPath() + u'/' +
                    QLatin1StringView(kPrintModulePath));
    EXPECT_NE(module.resolve(kPrintEntryName), nullptr) << module.errorString().toStdString();
    EXPECT_TRUE(printSupportLoaded());
}

TEST(QtPlatform, BuildSettings) {
    Recording p;
    const BuildSettings& s = p.settings();
    EXPECT_EQ(s.title, u"ぽこらんvev");
    EXPECT_EQ(s.company, u"");
    EXPECT_EQ(s.major, NK_VERSION_MAJOR);
    EXPECT_EQ(s.minor, NK_VERSION_MINOR);
    EXPECT_EQ(s.revision, NK_VERSION_PATCH);
    EXPECT_EQ(toQ(s.programFolder), QCoreApplication::applicationDirPath());
}

}  // namespace
}  // namespace nk::qt
