// pokoran's own command line: --help and --version answer and end without a
// window, on a machine without a display too.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/process.h"
#include "tests/support/row.h"

namespace nk::test {
namespace {

// No display anywhere: a window would fail to open.
const std::vector<std::string> kNoDisplay = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=xcb"};

ProcessResult pokoran(std::vector<std::string> args) {
    args.insert(args.begin(), POKORAN_EXE);
    return runProcess(args, "", kNoDisplay);
}

TEST(CommandLine, HelpListsTheProgramsOptionsAndTheToolkitsThenEnds) {
    for (const char* help : {"--help", "-h"}) {
        const ProcessResult r = pokoran({help});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.rfind("usage: pokoran", 0), 0u) << r.out;
        for (const char* option : {"--version", "-platform", "-style", "-stylesheet", "-display",
                                   "-reverse", "-qwindowgeometry", "QT_FONT_DPI"})
            EXPECT_NE(r.out.find(option), std::string::npos) << option;
    }
}

TEST(CommandLine, VersionNamesTheProgramAndItsLicenceThenEnds) {
    const ProcessResult r = pokoran({"--version"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "pokoran (ぽこらんvev) 1.3.0");
    EXPECT_NE(r.out.find("MIT License"), std::string::npos);
    EXPECT_EQ(r.err, "");
}

TEST(CommandLine, ATextGivenToAToolkitOptionIsNoOptionOfTheProgram) {
    // The title "--help" goes to the window, which opens and, told so, ends at once.
    const ProcessResult r = runProcess({POKORAN_EXE, "-qwindowtitle", "--help"}, "",
                                       {"QT_QPA_PLATFORM=offscreen", "POKORAN_QUIT_AFTER_SHOW=1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("usage:"), std::string::npos);
}

}  // namespace
}  // namespace nk::test
