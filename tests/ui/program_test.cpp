// The program pokoran itself, started as a user starts it.
#include <gtest/gtest.h>

#include "tests/support/process.h"
#include "tests/support/row.h"

namespace nk::ui {
namespace {

// Over SSH or with DISPLAY pointing nowhere: one line saying so, and status 1
// (not Qt's advice to reinstall, then an abort).
TEST(Program, WithoutADisplaySaysSoAndEnds) {
    struct Row {
        std::vector<std::string> env;
        std::string err;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{{"DISPLAY=:59999"},
            "pokoran: cannot open the display :59999: could not connect to display :59999\n"},
        Row{{"DISPLAY"},
            "pokoran: cannot open the display: neither DISPLAY nor WAYLAND_DISPLAY is set\n"},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        std::vector<std::string> env{"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"};
        env.insert(env.end(), row.env.begin(), row.env.end());
        const test::ProcessResult r = test::runProcess({POKORAN_EXE}, "", env);
        EXPECT_EQ(r.err, row.err);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
    }
}

// --help and --version answer and end without a window, on a machine without a
// display too.
const std::vector<std::string> kNoDisplay = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"};

TEST(Program, HelpListsItsOptionsAndTheToolkitsThenEnds) {
    for (const char* help : {"--help", "-h"}) {
        const test::ProcessResult r = test::runProcess({POKORAN_EXE, help}, "", kNoDisplay);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.rfind("usage: pokoran", 0), 0u) << r.out;
        for (const char* option : {"--version", "-platform", "-style", "-stylesheet", "-display",
                                   "-reverse", "-qwindowgeometry", "QT_FONT_DPI"})
            EXPECT_NE(r.out.find(option), std::string::npos) << option;
    }
}

TEST(Program, VersionNamesTheProgramAndItsLicenceThenEnds) {
    const test::ProcessResult r = test::runProcess({POKORAN_EXE, "--version"}, "", kNoDisplay);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "pokoran (ぽこらんvev) 1.3.0");
    EXPECT_NE(r.out.find("MIT License"), std::string::npos);
    EXPECT_EQ(r.err, "");
}

TEST(Program, ATextGivenToAToolkitOptionIsNoOptionOfItsOwn) {
    // The title "--help" goes to the window, which opens and, told so, ends at once.
    const test::ProcessResult r =
        test::runProcess({POKORAN_EXE, "-qwindowtitle", "--help"}, "",
                         {"QT_QPA_PLATFORM=offscreen", "POKORAN_QUIT_AFTER_SHOW=1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("usage:"), std::string::npos);
}

}  // namespace
}  // namespace nk::ui
