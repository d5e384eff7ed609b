// The About box on its own: texts, and the search for a system-information tool.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGlyphRun>
#include <QPointer>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>
#include <filesystem>
#include <fstream>

#include "build_info.h"
#include "platform/qt/qt_platform.h"
#include "tests/support/fake_platform.h"
#include "ui/about/frmabout.h"

using namespace Qt::StringLiterals;

namespace nk::ui {
namespace {

// PATH for one test, put back afterwards.
class PathScope {
  public:
    explicit PathScope(const std::string& path) {
        // Copied at once, since the setenv below may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("PATH")) old_ = old;
        ::setenv("PATH", path.c_str(), 1);
    }
    ~PathScope() { ::setenv("PATH", old_.c_str(), 1); }
    // A copy would put PATH back a second time, perhaps in the middle of another test.
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

  private:
    std::string old_;
};

// Each test gets a dialog on a fake platform, with startProgram replaced so that no real program
// runs: the path asked for goes into `started`, and `startResult` is what the dialog is told.
// TearDown deletes the dialog while the platform and the lists its callback uses still exist.
class AboutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        about = new frmAbout(platform, nullptr);
        about->startProgram = [this](const QString& p) {
            started << p;
            return startResult;
        };
    }
    // The QPointer is null if the test already closed the dialog, and deleting null does nothing.
    void TearDown() override { delete about.data(); }

    // Puts a stub script into the fake root's bin folder and returns its full path. The folder
    // comes into being with the first call, and a test must still point PATH at it. The temporary
    // stream is closed before chmod sets the mode, whatever the umask.
    std::string tool(const char* name, bool executable = true) {
        const auto path = platform.root / "bin" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "#!/bin/sh\n";
        ::chmod(path.c_str(), executable ? 0755 : 0644);
        return path.string();
    }

    test::FakePlatform platform;
    QPointer<frmAbout> about;
    QStringList started;
    bool startResult = true;
};

TEST_F(AboutTest, ShowsTitleAndVersion) {
    EXPECT_EQ(about->windowTitle(), u"ぽこらんvevのﾊﾞｰｼﾞｮﾝ情報"_s);
    EXPECT_EQ(about->lblTitle->text(), u"ぽこらんvev"_s);
    EXPECT_EQ(
        about->lblVersion->text(),
        u"ﾊﾞｰｼﾞｮﾝ %1.%2.%3"_s.arg(NK_VERSION_MAJOR).arg(NK_VERSION_MINOR).arg(NK_VERSION_PATCH));
    EXPECT_TRUE(about->lblDescription->text().contains(u"NKALO"_s));
    EXPECT_TRUE(about->lblDescription->text().contains(u"MIT ライセンス"_s));
    EXPECT_EQ(about->cmdOK->text(), u"OK"_s);
    EXPECT_TRUE(about->cmdOK->isDefault());
    EXPECT_EQ(about->cmdSysInfo->text(), u"ｼｽﾃﾑ情報(&S)..."_s);
    EXPECT_FALSE(about->picIcon->pixmap().isNull());
    // Compared in device-independent pixels: at a pixel ratio of 2, a 64-pixel image fills a
    // 32-pixel label.
    EXPECT_EQ(about->picIcon->size(), about->picIcon->pixmap().deviceIndependentSize().toSize());
    EXPECT_FALSE(about->windowFlags() & Qt::WindowMinMaxButtonsHint);

    // Form_Load reads the build numbers again, so the label must follow the platform rather than
    // keep its first text. The two-digit minor shows that the parts are written as plain numbers.
    platform.build.major = 2;
    platform.build.minor = 10;
    platform.build.revision = 7;
    about->Form_Load();
    EXPECT_EQ(about->lblVersion->text(), u"ﾊﾞｰｼﾞｮﾝ 2.10.7"_s);
}

TEST_F(AboutTest, TitleAndDescriptionAreBlackUnlessTheThemeIsDark) {
    EXPECT_EQ(about->lblTitle->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(about->lblDescription->palette().color(QPalette::WindowText), QColor(Qt::black));
    // A dark theme, as a desktop's settings bring it once the box is up.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(35, 35, 35));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    // Lets any posted palette change reach the labels before their colours are read.
    QCoreApplication::processEvents();
    for (QLabel* l : {about->lblTitle, about->lblDescription})
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(230, 230, 230));
    // The palette belongs to the whole application, so it is put back for later tests; the title
    // must then turn black again.
    QApplication::setPalette(before);
    QCoreApplication::processEvents();
    EXPECT_EQ(about->lblTitle->palette().color(QPalette::WindowText), QColor(Qt::black));
}

// "ﾊﾞｰｼﾞｮﾝ 1.3.0" begins with half-width kana, which a Latin face lacks. Under
// a desktop font named by an alias, the number was drawn in the face the kana
// came from, not in the window's.
TEST(AboutFaces, TheVersionNumberIsInTheWindowsFace) {
    test::FakePlatform platform;
    QWidget owner;
    QFont desktop(u"Sans Serif"_s);
    desktop.setPointSizeF(14);
    owner.setFont(desktop);
    QPointer<frmAbout> about = new frmAbout(platform, &owner);
    about->show();
    const QString face = QFontInfo(about->font()).family();
    const QString text = about->lblVersion->text();
    // In "ﾊﾞｰｼﾞｮﾝ 1.3.0" the voicing marks are characters of their own, so the number starts at
    // index 8, and the 5 characters asked for below are "1.3.0".
    const qsizetype number = text.indexOf(u"1."_s);
    ASSERT_GT(number, 0);
    // Laying out the text with the label's font applies font fallback, and the glyph runs then
    // tell which face each part really got.
    QTextLayout layout(text, about->lblVersion->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns(static_cast<int>(number), 5);
    // Without a run the loop below would check nothing and pass.
    ASSERT_FALSE(runs.isEmpty());
    for (const QGlyphRun& run : runs)
        EXPECT_EQ(run.rawFont().familyName().toStdString(), face.toStdString());
    delete about.data();
}

TEST_F(AboutTest, StartsTheFirstToolFoundOnThePath) {
    tool("gnome-system-monitor");
    const std::string kinfo = tool("kinfocenter");
    tool("hardinfo", false);  // not executable: not a tool
    // The first folder does not exist and must be passed over. Both usable tools lie in the
    // second, so the dialog's own order decides: kinfocenter comes before gnome-system-monitor
    // although it was created later.
    PathScope path((platform.root / "nothing").string() + ":" + (platform.root / "bin").string());
    about->cmdSysInfo->click();
    EXPECT_EQ(started, QStringList{QString::fromStdString(kinfo)});
    EXPECT_TRUE(platform.messages.empty());
}

// Return presses the focused button; elsewhere it is OK's, the default.
TEST_F(AboutTest, ReturnPressesTheFocusedButton) {
    const std::string info = tool("hardinfo");
    PathScope path((platform.root / "bin").string());
    about->show();
    about->activateWindow();
    QCoreApplication::processEvents();
    about->cmdSysInfo->setFocus();
    QTest::keyClick(about->cmdSysInfo, Qt::Key_Return);
    EXPECT_EQ(started, QStringList{QString::fromStdString(info)});
    // Stops here if the dialog is gone, as the lines below dereference it.
    ASSERT_TRUE(about);
    EXPECT_TRUE(about->isVisible());  // not closed by OK

    about->cmdOK->setFocus();
    QTest::keyClick(about->cmdOK, Qt::Key_Return);
    // Closing deletes the dialog through a deferred delete, which has to be delivered by hand
    // because no event loop runs here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(about);
    // Still one start: Return on OK did not press the system-information button as well.
    EXPECT_EQ(started.size(), 1);
}

TEST_F(AboutTest, SaysSoWhenNoToolIsThereOrItWillNotStart) {
    {
        // The bin folder has not been made yet, so nothing is found and startProgram is not
        // called; the click leaves the first message.
        PathScope path((platform.root / "bin").string());
        about->cmdSysInfo->click();
        EXPECT_TRUE(started.isEmpty());
    }
    tool("hardinfo");
    startResult = false;
    PathScope path((platform.root / "bin").string());
    about->cmdSysInfo->click();
    // The tool is found and tried once, and the refused start leaves the second message, with the
    // same text as the first.
    EXPECT_EQ(started.size(), 1);
    ASSERT_EQ(platform.messages.size(), 2u);
    for (const auto& m : platform.messages)
        EXPECT_EQ(m.text, u"現時点ではｼｽﾃﾑ情報を使用できません");
    EXPECT_TRUE(about);  // the dialog stays open
}

// The tools are looked for through the platform, in order, and what it finds is started.
TEST_F(AboutTest, AsksThePlatformForTheTools) {
    struct Found : test::FakePlatform {
        Text findProgram(const Text& name) override {
            // Called only so that the fake records the name in `searched`; its result is dropped.
            FakePlatform::findProgram(name);
            return name == u"kinfocenter" ? u"/opt/kde/kinfocenter" : u"";
        }
    } found;
    // PATH leads nowhere, so the path that is started can only come from findProgram's answer.
    PathScope path((found.root / "nothing").string());
    QPointer<frmAbout> a = new frmAbout(found, nullptr);
    a->startProgram = [this](const QString& p) {
        started << p;
        return true;
    };
    a->cmdSysInfo->click();
    EXPECT_EQ(started, QStringList{u"/opt/kde/kinfocenter"_s});
    // The search ends at the first hit, so no name after kinfocenter is asked for.
    EXPECT_EQ(found.searched, (std::vector<Text>{u"hardinfo2", u"hardinfo", u"kinfocenter"}));
    EXPECT_TRUE(found.messages.empty());
    delete a.data();
}

TEST_F(AboutTest, OwnerLeavingTakesTheDialogAlong) {
    auto* owner = new QWidget;
    QPointer<frmAbout> a = new frmAbout(platform, owner);
    // Disabling a widget also disables its child widgets, but not those that are windows.
    owner->setEnabled(false);
    EXPECT_TRUE(a->isEnabled());  // a window of its own, not a child of the owner
    delete owner;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(a);
}

}  // namespace
}  // namespace nk::ui
