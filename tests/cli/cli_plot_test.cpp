// nkalo --plot from the outside: where the picture goes, the error label, usage errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/nkalo_process.h"
#include "tests/support/row.h"
#include "tests/support/temp_folder.h"

namespace nk::test {
namespace {

namespace fs = std::filesystem;

TEST(CliPlot, WritesThePictureToStandardOutput) {
    const auto r = nkalo({"--plot", "X^2"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("<?xml", 0), 0u);
    EXPECT_NE(r.out.find("</svg>"), std::string::npos);
    EXPECT_NE(r.out.find("xml:space=\"preserve\"> 10000</text>"), std::string::npos);
}

// A folder of its own for the pictures of one test.
class CliPlotFile : public ::testing::Test {
  protected:
    TempFolder folder{"nkalo-plot"};
    const fs::path& dir = folder.path();
    static void write(const fs::path& f, const std::string& bytes) {
        std::ofstream(f, std::ios::binary) << bytes;
    }
    // The names in the folder: a temporary file left behind shows here.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(CliPlotFile, WritesThePictureToAFile) {
    const std::string file = (dir / "x.svg").string();
    const auto r = nkalo({"--plot", "X", "--left", "-50", "--auto", "-o", file});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(nk::test::fileBytes(file).find(">-50</text>"), std::string::npos);
    // A new picture is readable by others, as files the user makes are.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0644));
    EXPECT_EQ(names(), std::vector<std::string>{"x.svg"});
}

// The picture replaces the old one whole, or not at all.
TEST_F(CliPlotFile, AnOldPictureIsReplacedWholeOrKept) {
    const fs::path file = dir / "x.svg";
    write(file, "old picture");
    fs::permissions(file, fs::perms(0640));
    const auto done = nkalo({"--plot", "X^2", "-o", file.string()});
    EXPECT_EQ(done.status, 0) << done.err;
    const std::string picture = nk::test::fileBytes(file);
    EXPECT_EQ(picture.substr(picture.size() - 7), "</svg>\n");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));  // its mode is kept

    // A disk that fills up after 16 KB (the picture of X^2 is some 40 KB).
    write(file, "old picture");
    const auto full =
        nkaloShell("trap '' XFSZ; ulimit -f 16; exec $NKALO --plot 'X^2' -o " + file.string());
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err, "nkalo: cannot write " + file.string() + ": File too large\n");
    EXPECT_EQ(nk::test::fileBytes(file), "old picture");
    EXPECT_EQ(names(), std::vector<std::string>{"x.svg"});  // no temporary file left
}

// A link is followed: the file it names gets the picture and the link stays.
TEST_F(CliPlotFile, ALinkKeepsPointingAtThePicture) {
    write(dir / "real.svg", "old");
    fs::create_symlink("real.svg", dir / "link.svg");
    const auto r = nkalo({"--plot", "X", "-o", (dir / "link.svg").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir / "link.svg"));
    EXPECT_NE(nk::test::fileBytes(dir / "real.svg").find("</svg>"), std::string::npos);
    EXPECT_EQ(names(), (std::vector<std::string>{"link.svg", "real.svg"}));
}

// A name of one of the program's own streams is written through that stream as
// it is: appended where it appends, at its place in a file the shell opened for
// a group of commands. The file behind it is never replaced.
TEST_F(CliPlotFile, AStreamsOwnNameIsWrittenThroughTheStream) {
    const std::string picture = nkalo({"--plot", "X"}).out;
    ASSERT_NE(picture.find("</svg>"), std::string::npos);
    struct Row {
        std::string script;  // writes "log" in the folder
        std::string expected;
        RowAt at{};
    };
    const std::string plot = "$NKALO --plot X -o ";
    const Row rows[] = {
        Row{"echo old > log; " + plot + "/dev/stdout >> log; echo later >> log",
            "old\n" + picture + "later\n"},
        Row{"echo old > log; " + plot + "/dev/fd/1 >> log", "old\n" + picture},
        Row{"echo old > log; " + plot + "/proc/self/fd/1 >> log", "old\n" + picture},
        Row{"echo old > log; " + plot + "/dev/stderr 2>> log", "old\n" + picture},
        Row{"{ echo header; " + plot + "/dev/stdout; echo trailer; } > log",
            "header\n" + picture + "trailer\n"},
        Row{"exec 3>> log; echo old >&3; " + plot + "/dev/fd/3; echo later >&3",
            "old\n" + picture + "later\n"},
        // A link to a stream's name leads to the stream too.
        Row{"echo old > log; ln -s /dev/stdout out.svg; " + plot + "out.svg >> log",
            "old\n" + picture},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        fs::remove_all(dir / "log");
        fs::remove_all(dir / "out.svg");
        const auto r = nkaloShell(row.script, {.cwd = dir.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(nk::test::fileBytes(dir / "log") == row.expected) << row.script;
    }
    // A stream that is not open is named with the reason.
    const auto closed = nkaloShell(plot + "/dev/fd/7", {.cwd = dir.string()});
    EXPECT_EQ(closed.status, 2);
    EXPECT_EQ(closed.err, "nkalo: cannot write /dev/fd/7: Bad file descriptor\n");
}

// A link that leads nowhere, or back to itself, is an error: it stays a link.
TEST_F(CliPlotFile, ALinkThatLeadsNowhereIsNamedAndKept) {
    fs::create_symlink("missing.svg", dir / "dangling.svg");
    fs::create_symlink("loop-b.svg", dir / "loop-a.svg");
    fs::create_symlink("loop-a.svg", dir / "loop-b.svg");
    struct Row {
        std::string link, reason;
        RowAt at{};
    };
    const Row rows[] = {
        Row{"dangling.svg",
            "the link leads to " + (dir / "missing.svg").string() + ", which does not exist"},
        Row{"loop-a.svg", "Too many levels of symbolic links"},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        const std::string file = (dir / row.link).string();
        const auto r = nkalo({"--plot", "X", "-o", file});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "nkalo: cannot write " + file + ": " + row.reason + "\n");
        EXPECT_TRUE(fs::is_symlink(dir / row.link));
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"dangling.svg", "loop-a.svg", "loop-b.svg"}));
}

TEST_F(CliPlotFile, AFileThatCannotBeWrittenIsNamedWithItsReason) {
    struct Row {
        std::string file, reason;
        int status;
        RowAt at{};
    };
    const Row rows[] = {
        Row{"/dev/null", "", 0},  // not an ordinary file: written as it is
        Row{"/dev/full", "No space left on device", 2},
        Row{(dir / "none" / "x.svg").string(), "No such file or directory", 2},
        Row{dir.string(), "Is a directory", 2},
    };
    for (const auto& row : rows) {
        NK_TRACE_ROW(row);
        const auto r = nkalo({"--plot", "X", "-o", row.file});
        EXPECT_EQ(r.status, row.status);
        EXPECT_EQ(r.err, row.reason.empty()
                             ? ""
                             : "nkalo: cannot write " + row.file + ": " + row.reason + "\n");
        EXPECT_EQ(r.out, "");
    }
    EXPECT_TRUE(names().empty());
}

// One message with the reason of the write that failed.
TEST(CliPlot, AFullStandardOutputIsOneMessage) {
    const auto r = nkaloShell("$NKALO --plot X > /dev/full");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "nkalo: cannot write standard output: No space left on device\n");
}

TEST(CliPlot, TheErrorLabelGoesToStandardError) {
    const auto r = nkalo({"--plot", "2^X", "--top", "30000"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "答えが表示範囲外です\r\n表示可能範囲は -30000から30000までの間です\n");
    EXPECT_NE(r.out.find("</svg>"), std::string::npos);  // the picture all the same
}

// A point that cannot be calculated is not drawn: the label shows the
// evaluator's numbered report, and the program ends with status 1.
TEST(CliPlot, AFormulaThatFailsPlotsNoDotAndReportsItsError) {
    struct Row {
        const char* formula;
        const char* mark;
        RowAt at{};
    };
    const Row rows[] = {{"SIN(X", "エラー番号 12："},
                        {"1/0", "エラー番号 19："},
                        {"LOG(X-200)", "エラー番号 31："}};
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        const auto r = nkalo({"--plot", row.formula});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out.find("class=\"dot\""), std::string::npos);
        EXPECT_EQ(r.err.rfind("    [", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(row.mark), std::string::npos) << r.err;
    }
}

// Every point of a cycle and of two fits over the widest range, each a run of
// its own: none fails for what the others spent.
TEST(CliPlot, ALongFormulaPlotsOverTheWidestRange) {
    std::string formula = "X";
    while (formula.size() < 4081) formula += "+0";
    const auto r =
        nkalo({"--plot", formula, "--left", "-30000", "--width", "30000", "--auto", "--auto"});
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 300);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("<g id=\"dots\">\n<rect "), std::string::npos);  // a dot at least
}

TEST(CliPlot, UsageErrors) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--plot"},
                                                 {"--plot", "X", "--left"},
                                                 {"--plot", "X", "--zoom", "2"},
                                                 {"--plot", "X", "-o"},
                                                 {"--plot", "X", "-o", ""}}) {
        const auto r = nkalo(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_NE(r.err.find("usage: nkalo --plot"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
}

// The usage that cannot be written names the reason, as every other write does.
TEST(CliPlot, HelpThatCannotBeWrittenSaysWhy) {
    const auto r = nkaloShell("$NKALO --plot --help > /dev/full");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "nkalo: cannot write standard output: No space left on device\n");
}

// A formula that prints or opens on every point did so on every one of the
// cycle's 505 ticks (lp was started 518 times): the picture's window prints and
// opens once, when it loads, and plots no further.
TEST_F(CliPlotFile, AFormulaThatPrintsOrOpensDoesSoOnce) {
    for (const char* tool : {"lp", "xdg-open"}) {
        write(dir / tool, "#!/bin/sh\necho \"$@\" >> \"$0.calls\"\ncat > /dev/null\n");
        fs::permissions(dir / tool, fs::perms::owner_all);
    }
    write(dir / "DOC.TXT", "x");  // the formula is upper-cased
    const std::vector<std::string> env{"PATH=" + dir.string() + ":/usr/bin:/bin"};
    const auto lines = [&](const char* file) {
        std::ifstream in(dir / file);
        return static_cast<int>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
    };
    const auto printed = nkalo({"--plot", "X[PRINT/hello]"}, {.env = env});
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(lines("lp.calls"), 1);
    const auto opened =
        nkalo({"--plot", "X[HIDE/intFileRun/doc.txt]"}, {.env = env, .cwd = dir.string()});
    EXPECT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(lines("xdg-open.calls"), 1);
}

// The usage line points here: it is help, not a formula.
TEST(CliPlot, HelpPrintsTheUsage) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--plot", "--help"},
                                                 {"--plot", "-h"},
                                                 {"--plot", "X", "--help"}}) {
        const auto r = nkalo(args);
        EXPECT_EQ(r.status, 0) << args.back();
        EXPECT_EQ(r.out.rfind("usage: nkalo --plot", 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
    }
}

}  // namespace
}  // namespace nk::test
