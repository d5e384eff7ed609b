// pokoran on a desktop of the test's own (Xvfb, openbox, the accessibility
// bus), as a user meets it: where its windows open, whether every control is
// whole, what an assistive tool reads and sets, and the help's late failure.
// Each test runs under the desktop settings users have: the designed font,
// qt6ct's fonts and palette, a larger DPI, scale 2 and a style sheet.
#include "tests/desktop/desktop.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QString>
#include <cmath>
#include <fstream>
#include <functional>
#include <thread>

namespace nk::test {
namespace {

using namespace std::chrono_literals;

// A desktop's settings: a qt6ct configuration (none: the designed font),
// variables and the program's own options.
struct Settings {
    const char* name;
    const char* qt6ct;  // the file's [Fonts] and [Appearance] lines
    std::vector<std::string> env;
    bool styleSheet;  // pokoran -stylesheet with a 14-point font
};

void PrintTo(const Settings& s, std::ostream* os) { *os << s.name; }

std::string qt6ctFont(int points) {
    const std::string p = std::to_string(points);
    return "[Fonts]\nfixed=\"DejaVu Sans Mono," + p + ",-1,5,400,0,0,0,0,0,0,0,0,0,0,1\"\n" +
           "general=\"DejaVu Sans," + p + ",-1,5,400,0,0,0,0,0,0,0,0,0,0,1\"\n";
}

const std::vector<Settings>& allSettings() {
    static const std::vector<Settings> kAll = {
        {"designed", nullptr, {}, false},
        {"qt6ct11", "11", {}, false},
        {"qt6ct14", "14", {}, false},
        {"qt6ctDefault", "", {}, false},
        {"qt6ctDark", "dark", {}, false},
        {"fontDpi144", nullptr, {"QT_FONT_DPI=144"}, false},
        {"scale2", nullptr, {"QT_SCALE_FACTOR=2"}, false},
        {"styleSheet14", nullptr, {}, true},
    };
    return kAll;
}

class OnADesktop : public ::testing::TestWithParam<Settings> {
  protected:
    void SetUp() override {
        if (const auto why = Desktop::missing()) GTEST_SKIP() << "no desktop to test on: " << *why;
        const QString qt6ct =
            QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/platformthemes/libqt6ct.so"_qs;
        if (GetParam().qt6ct && !QFileInfo::exists(qt6ct))
            GTEST_SKIP() << "qt6ct is not installed: " << qt6ct.toStdString();
        desk.emplace();
    }

    // pokoran under the row's settings, with `extraEnv` beside them.
    Background start(const std::vector<std::string>& extraEnv = {}) {
        const Settings& s = GetParam();
        std::vector<std::string> env = s.env;
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<std::string> args;
        if (s.qt6ct) {
            std::filesystem::create_directories(desk->folder() / "config" / "qt6ct");
            const std::string which = s.qt6ct;
            std::string conf = "[Appearance]\nstandard_dialogs=default\nstyle=Fusion\n";
            if (which == "dark")
                conf +=
                    "custom_palette=true\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\n";
            else
                conf += "custom_palette=false\n";
            if (which == "11" || which == "14") conf += qt6ctFont(std::stoi(which));
            std::ofstream(desk->folder() / "config" / "qt6ct" / "qt6ct.conf") << conf;
            env.push_back("QT_QPA_PLATFORMTHEME=qt6ct");
        }
        if (s.styleSheet) {
            const auto sheet = desk->folder() / "large.qss";
            std::ofstream(sheet) << "* { font-size: 14pt }\n";
            args = {"-stylesheet", sheet.string()};
        }
        return desk->pokoran(args, env);
    }

    // The calculator's window, then the graph window opened from it (Ctrl+G,
    // and Return in the formula box).
    Window openGraph(Background& program) {
        const Window calc = desk->windows(program.pid()).at(0);
        desk->activate(calc);
        desk->keys({"ctrl+g"});
        const auto titled = [&](const std::string& title) {
            for (int i = 0; i < 40; ++i) {
                for (const Window& w : desk->windows(program.pid(), 1, 2s))
                    if (w.title == title) return w;
                std::this_thread::sleep_for(250ms);
            }
            ADD_FAILURE() << "no window titled " << title;
            return Window{};
        };
        desk->activate(titled("計算式入力"));
        desk->keys({"Return"});
        return titled("ぽこらんvev（グラフモード）");
    }

    std::optional<Desktop> desk;
};

// The program's accessibility tree, as a screen reader reads it.
QJsonObject tree(const Desktop& d) {
    const ProcessResult r = d.probe({"tree"});
    EXPECT_EQ(r.status, 0) << r.err;
    return QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
}

std::string describe(const Rect& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) +
           "+" + std::to_string(r.y);
}

// The whole frame on the screen, its middle within a pixel of the screen's.
void expectCentredOnTheScreen(const Desktop& d, const Window& w) {
    const Rect o = w.outer();
    SCOPED_TRACE(w.title + " " + describe(o));
    EXPECT_GE(o.x, 0);
    EXPECT_GE(o.y, 0);
    EXPECT_LE(o.right(), d.width());
    EXPECT_LE(o.bottom(), d.height());
    EXPECT_LE(std::abs(o.x + o.width / 2.0 - d.width() / 2.0), 1.0);
    EXPECT_LE(std::abs(o.y + o.height / 2.0 - d.height() / 2.0), 1.0);
    // A position the program asked for is where the window is.
    if (w.userPosition) {
        EXPECT_EQ(w.userPosition->first, w.inner.x);
        EXPECT_EQ(w.userPosition->second, w.inner.y);
    }
}

// Every node whose role is one of `roles`, depth first.
void collect(const QJsonObject& n, const QStringList& roles, std::vector<QJsonObject>& out) {
    if (roles.contains(n[u"role"].toString())) out.push_back(n);
    for (const QJsonValue c : n[u"children"].toArray()) collect(c.toObject(), roles, out);
}

std::optional<QJsonObject> named(const QJsonObject& n, const QString& role, const QString& name) {
    if (n[u"role"].toString() == role && n[u"name"].toString() == name) return n;
    for (const QJsonValue c : n[u"children"].toArray())
        if (auto found = named(c.toObject(), role, name)) return found;
    return std::nullopt;
}

Rect extents(const QJsonObject& n) {
    const QJsonArray e = n[u"extents"].toArray();
    return {e[0].toInt(), e[1].toInt(), e[2].toInt(), e[3].toInt()};
}

TEST_P(OnADesktop, TheFirstWindowOpensCentredWithItsTitleBarOnTheScreen) {
    Background program = start();
    const std::vector<Window> windows = desk->windows(program.pid());
    ASSERT_EQ(windows.size(), 1u);
    expectCentredOnTheScreen(*desk, windows[0]);
}

TEST_P(OnADesktop, TheGraphWindowFitsTheScreenWithEveryControlWhole) {
    Background program = start();
    const Window graph = openGraph(program);
    ASSERT_FALSE(graph.id.empty());
    expectCentredOnTheScreen(*desk, graph);
    // Every control an assistive tool finds in it lies inside its area.
    const std::optional<QJsonObject> frame =
        named(tree(*desk), u"frame"_qs, u"ぽこらんvev（グラフモード）"_qs);
    ASSERT_TRUE(frame);
    const Rect area = extents(*frame);
    std::vector<QJsonObject> controls;
    collect(*frame, {u"push button"_qs, u"check box"_qs, u"text"_qs, u"scroll bar"_qs}, controls);
    EXPECT_GT(controls.size(), 12u);
    for (const QJsonObject& c : controls) {
        if (!c[u"showing"].toBool()) continue;
        const Rect r = extents(c);
        SCOPED_TRACE(c[u"role"].toString().toStdString() + " " +
                     c[u"name"].toString().toStdString() + " " + describe(r) + " in " +
                     describe(area));
        EXPECT_GE(r.x, area.x);
        EXPECT_GE(r.y, area.y);
        EXPECT_LE(r.right(), area.right());
        EXPECT_LE(r.bottom(), area.bottom());
    }
}

// Voice control and screen readers set a field's text as a whole: the change
// rule runs as it does for typing (the right end followed the left end only
// when typed).
TEST_P(OnADesktop, AnAssistiveToolSettingARangeFieldMovesTheView) {
    Background program = start();
    ASSERT_FALSE(openGraph(program).id.empty());
    const ProcessResult set = desk->probe({"set-text", "X軸の左端", "10"});
    ASSERT_EQ(set.status, 0) << set.err;
    const QJsonObject t = tree(*desk);
    const auto right = named(t, u"text"_qs, u"X軸の右端"_qs);
    ASSERT_TRUE(right);
    EXPECT_EQ((*right)[u"text"].toString().toStdString(), " 110");
}

// Only what is shown is told as shown: the hidden function list and its first
// rows were; the vertical bar tells the y values it stands for.
TEST_P(OnADesktop, AssistiveToolsReadWhatIsShownAndTheBarsRangeEnds) {
    Background program = start();
    const QJsonObject calc = tree(*desk);
    EXPECT_FALSE(named(calc, u"list"_qs, u"関数の一覧"_qs));
    ASSERT_FALSE(openGraph(program).id.empty());
    const QJsonObject all = tree(*desk);
    const std::function<void(const QJsonObject&, bool)> nothingShownInside =
        [&](const QJsonObject& n, bool hiddenAbove) {
            if (hiddenAbove) {
                EXPECT_FALSE(n[u"showing"].toBool()) << n[u"name"].toString().toStdString();
            }
            for (const QJsonValue c : n[u"children"].toArray())
                nothingShownInside(c.toObject(), hiddenAbove || !n[u"showing"].toBool());
        };
    nothingShownInside(all, false);
    // After the load (x 0..100, f(x)=x: y 0..100) the bar's value is the lower
    // end 0, from height − 30000 at its bottom to 30000 at its top.
    const auto bar = named(all, u"scroll bar"_qs, u"Ｙ軸バー"_qs);
    ASSERT_TRUE(bar);
    const QJsonArray v = (*bar)[u"value"].toArray();
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(v[0].toDouble(), 0);
    EXPECT_EQ(v[1].toDouble(), 100 - 30000);
    EXPECT_EQ(v[2].toDouble(), 30000);
}

INSTANTIATE_TEST_SUITE_P(Settings, OnADesktop, ::testing::ValuesIn(allSettings()),
                         [](const ::testing::TestParamInfo<Settings>& i) { return i.param.name; });

class Desktops : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const auto why = Desktop::missing()) GTEST_SKIP() << "no desktop to test on: " << *why;
        desk.emplace();
    }
    std::optional<Desktop> desk;
};

// Another program opens a title bar lower and further right, as windows cascade.
TEST_F(Desktops, ASecondProgramOpensCascadedNotOverTheFirst) {
    Background first = desk->pokoran();
    const Window a = desk->windows(first.pid()).at(0);
    Background second = desk->pokoran();
    const Window b = desk->windows(second.pid()).at(0);
    const int dx = b.outer().x - a.outer().x, dy = b.outer().y - a.outer().y;
    EXPECT_EQ(dx, dy);
    EXPECT_GE(dx, a.frame[2]);  // at least a title bar
    EXPECT_LE(b.outer().right(), desk->width());
    EXPECT_LE(b.outer().bottom(), desk->height());
    // Once the first has ended, the next program takes its place again.
    first.stop();
    Background third = desk->pokoran();
    const Window c = desk->windows(third.pid()).at(0);
    EXPECT_EQ(c.outer().x, a.outer().x);
    EXPECT_EQ(c.outer().y, a.outer().y);
}

// A browser that starts slowly, then exits with an error: F1 falls back to the
// readme, and when that fails too, says so, as an early failure would.
TEST_F(Desktops, HelpWhoseOpenerFailsAfterASecondFallsBackAndThenSaysSo) {
    const auto bin = desk->folder() / "bin";
    std::filesystem::create_directories(bin);
    const auto opened = desk->folder() / "opened";
    std::ofstream(bin / "xdg-open")
        << "#!/bin/sh\necho \"$1\" >> '" << opened.string() << "'\nsleep 1.5\nexit 1\n";
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    Background program = desk->pokoran({}, {"PATH=" + bin.string() + ":" + (path ? path : "")});
    const Window calc = desk->windows(program.pid()).at(0);
    desk->activate(calc);
    desk->keys({"F1"});
    // The readme's opener fails as late: then the message, a second window.
    const std::vector<Window> windows = desk->windows(program.pid(), 2, 20s);
    ASSERT_EQ(windows.size(), 2u);
    const std::string log = fileBytes(opened);
    const auto guide = log.find("mokuhelp.html"), readme = log.find("readme.txt");
    EXPECT_NE(guide, std::string::npos) << log;
    EXPECT_NE(readme, std::string::npos) << log;
    EXPECT_LT(guide, readme);
    const QJsonObject t = tree(*desk);
    std::vector<QJsonObject> labels;
    collect(t, {u"label"_qs}, labels);
    bool reported = false;
    for (const QJsonObject& l : labels)
        reported |= l[u"name"].toString().contains(u"エラー番号 34"_qs);
    EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace nk::test
