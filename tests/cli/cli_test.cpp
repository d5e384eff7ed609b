#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/nkalo_process.h"
#include "tests/support/row.h"
#include "tests/support/temp_folder.h"

namespace nk::test {
namespace {

TEST(Cli, RunsEachTextAndPrintsTheResult) {
    // [(] and [SURASSYU] stand for "[" and "/", which would otherwise open a command and separate
    // its words. The blank before 5 is the sign position of a positive number.
    const auto r = nkalo({"-e", "a[(]b[SURASSYU]c", "-e", "[GET/NKALO/TAX]"});
    EXPECT_EQ(r.out, "a[b/c\n 5\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

TEST(Cli, AReportGoesToStandardErrorAndSetsTheStatus) {
    // The failed text prints nothing on standard output, not even an empty line, and the next text
    // still runs. Its success does not bring the status back to 0.
    const auto r = nkalo({"-e", "x[FOO/[COM/note]]y", "-e", "ok"});
    EXPECT_EQ(r.out, "ok\n");
    EXPECT_EQ(r.status, 1);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(r.err.rfind("    [", 0), 0u);
    EXPECT_NE(r.err.find("]\r\n\r\nエラー番号 5：nKalo.strNkaloCommand           "
                         ";不明なコマンドが要請されました(FOO)\n"),
              std::string::npos);
}

// For scripts: a failed run's error numbers, one line each, instead of its report.
TEST(Cli, ErrorNumbersInsteadOfTheReport) {
    struct Row {
        std::vector<std::string> args;
        std::string input, out, err;
        int status;
        RowAt at{};
    };
    // Numbers raised within one run share a line ("31 32"), while separate failed runs get a line
    // each ("5", then "19"). A failed -e text prints no answer, but a failed -c expression still
    // prints its line with a message in place of the value.
    const Row rows[] = {
        {{"--error-numbers", "-e", "[FOO]", "-e", "ok", "-e", "[CAL/1/0]"},
         "",
         "ok\n",
         "5\n19\n",
         1},
        {{"--error-numbers", "-c", "1/0", "-c", "1+2"},
         "",
         "1/0= <計算できません>\n1+2 =  3\n",
         "19\n",
         1},
        // An evaluation goes on after its errors: each is numbered, in order.
        {{"--error-numbers", "-e", "[CAL/LOG(-1)+LOG(0)]"}, "", "", "31 32\n", 1},
        {{"--error-numbers"}, "[NOPE]\n[CAL/2]\n", " 2\n", "5\n", 1},
        {{"--error-numbers", "-e", "[CAL/1]"}, "", " 1\n", "", 0},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        const auto r = nkalo(row.args, {.input = row.input});
        EXPECT_EQ(r.out, row.out);
        EXPECT_EQ(r.err, row.err);
        EXPECT_EQ(r.status, row.status);
    }
    // It comes before the runs it changes.
    const auto late = nkalo({"-e", "[FOO]", "--error-numbers"});
    EXPECT_EQ(late.status, 2);
    EXPECT_NE(late.err.find("usage"), std::string::npos);
}

TEST(Cli, RunsShareOneEngine) {
    // SET gives empty text, hence the blank first line. The second text can read register 1 only
    // if both run in the same engine.
    const auto r = nkalo({"-e", "[SET/USR/1/kept]", "-e", "[GET/USR/1]"});
    EXPECT_EQ(r.out, "\nkept\n");
}

// The line break inside the result stays CR LF, while the end that the program adds is a bare LF.
TEST(Cli, ResultsKeepTheirLineBreaks) { EXPECT_EQ(nkalo({"-e", "a[ENT]b"}).out, "a\r\nb\n"); }

TEST(Cli, UnreadableFileIsNamedWithItsReason) {
    const TempFolder tmp("nkalo-cli");
    const std::string folder = tmp.path().string();
    const std::string big = folder + "/big.nk";
    std::FILE* f = std::fopen(big.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Seeking to 9 MiB and writing a single byte gives a file of 9,437,185 bytes, over the 8 MiB
    // bound, without writing out the bytes before it.
    std::fseek(f, 9 << 20, SEEK_SET);
    std::fputc('x', f);
    std::fclose(f);
    const std::string loop = folder + "/loop.nk";
    // The link points to itself, so resolving it never ends and the open fails.
    ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
    // A file in a folder that may not be searched.
    const std::filesystem::path lockedFolder = tmp / "locked";
    const std::string locked = (lockedFolder / "x.nk").string();
    std::filesystem::create_directory(lockedFolder);
    // The file has to be written before the folder loses its permissions, since an ordinary user
    // could not create it afterwards. The temporary stream closes at the end of the statement.
    std::ofstream(locked) << "x";
    std::filesystem::permissions(lockedFolder, std::filesystem::perms::none);
    struct Row {
        std::string path, reason;
        // Marks a row whose failure depends on permissions, which root would pass.
        bool otherUser = false;
        RowAt at{};
    };
    const Row rows[] = {
        Row{folder, "Is a directory"},
        Row{"/dev/zero", "not an ordinary file"},
        Row{"/proc/self/mem", "Input/output error"},
        Row{folder + "/none.nk", "No such file or directory"},
        Row{big, "larger than 8 MiB"},
        // The reason is that of the call that failed.
        Row{loop, "Too many levels of symbolic links"},
        Row{big + "/x.nk", "Not a directory"},
        Row{locked, "Permission denied", true},
    };
    // The checks in this loop are EXPECT, not ASSERT: a failing row must not leave the test before
    // the folder's permissions are put back below.
    for (const auto& row : rows) {
        NK_TRACE_ROW(row);
        std::vector<std::string> args{row.path};
        NkaloCall call;
        if (row.otherUser && ::geteuid() == 0) {
            // Root may look anywhere: the row runs as nobody.
            call.program = "/usr/bin/setpriv";
            args = {"--reuid=65534", "--regid=65534", "--clear-groups", NKALO_EXE, row.path};
        }
        const auto r = nkalo(args, call);
        EXPECT_EQ(r.err, "nkalo: cannot read " + row.path + ": " + row.reason + "\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
    }
    // Without its permissions an ordinary user could neither list nor empty the folder when the
    // temporary files are cleared away.
    std::filesystem::permissions(lockedFolder, std::filesystem::perms::owner_all);
}

TEST(Cli, RunningOutOfMemoryIsANumberedErrorAndLaterRunsGoOn) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than the limit allows";
#endif
    // A register doubled line after line, under a limit of 256 MB of address space.
    std::string input = "[SET/USR/1/x]\n";
    // Each line doubles the register, so thirty of them ask for 2^30 characters, far beyond the
    // limit. ulimit -v counts in KiB: 262144 of them are 256 MiB. The calculation at the end shows
    // that the same process still works after the failure.
    for (int i = 0; i < 30; ++i) input += "[SET/USR/1/[GET/USR/1][GET/USR/1]]\n";
    input += "[CAL/1+2]\n";
    const auto r = nkaloShell("ulimit -v 262144; exec \"$NKALO\"", {.input = input});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("エラー番号 10："), std::string::npos);
    // With fewer than three bytes the subtraction below would wrap round and substr would throw,
    // so this check must end the test first.
    ASSERT_GE(r.out.size(), 3u);
    EXPECT_EQ(r.out.substr(r.out.size() - 3), " 3\n");
}

// The host's own streams: a failure is a message and status 2, never a silent success.
TEST(Cli, StreamFailuresAreReported) {
    struct Row {
        std::string shell, err;
        // A negative value marks the row whose outcome is read from standard output instead of the
        // shell's exit status.
        int status;
        RowAt at{};
    };
    // /dev/full refuses every write for lack of space, and ">&-" starts the program with standard
    // output closed. In the last row yes never stops supplying input, so the program is still
    // writing when head has gone. PIPESTATUS[1] is the status of the middle command, and kill -l
    // turns it into the signal's name, PIPE.
    const Row rows[] = {
        Row{"$NKALO -e '[CAL/1+2]' > /dev/full",
            "nkalo: cannot write standard output: No space left on device\n", 2},
        Row{"$NKALO -c '1+2' > /dev/full",
            "nkalo: cannot write standard output: No space left on device\n", 2},
        Row{"$NKALO -h > /dev/full",
            "nkalo: cannot write standard output: No space left on device\n", 2},
        Row{"$NKALO -e '[CAL/1+2]' >&-",
            "nkalo: cannot write standard output: Bad file descriptor\n", 2},
        Row{"$NKALO < /", "nkalo: cannot read standard input: Is a directory\n", 2},
        Row{"$NKALO ''", "nkalo: cannot read : No such file or directory\n", 2},
        // A reader that stops early ends the program as it does any filter: by SIGPIPE.
        Row{"yes '[CAL/1+2]' | $NKALO | head -n 1 >/dev/null; kill -l ${PIPESTATUS[1]}", "", -2},
    };
    for (const auto& row : rows) {
        NK_TRACE_ROW(row);
        SCOPED_TRACE(row.shell);
        const auto r = nkaloShell(row.shell);
        EXPECT_EQ(r.err, row.err);
        if (row.status >= 0) {
            EXPECT_EQ(r.status, row.status);
        } else {
            EXPECT_EQ(r.out, "PIPE\n");
        }
    }
}

// Into a file the answers are written in blocks; reports and dialogs on standard
// error must still come between the answers they came between.
TEST(Cli, AnswersAndReportsKeepTheirOrderInOneFile) {
    const TempFolder folder("nkalo-order");
    const std::string file = (folder / "out.txt").string();
    // "2>&1" makes both streams share one open file and its write position, so the order of the
    // texts in the file is the order in which they were written.
    const auto r = nkaloShell(
        "printf '[CAL/1+2]\\n[FOO]\\n[CAL/2*3]\\n[MSG/hi]\\n[CAL/5]\\n' | "
        "$NKALO > " +
        file + " 2>&1; cat " + file);
    const std::string& got = r.out;
    const std::size_t three = got.find(" 3\n"), report = got.find("エラー番号 5："),
                      six = got.find(" 6\n"), hi = got.find("] hi"), five = got.find(" 5\n");
    // Only the last text needs a check of its own. npos is the largest value, so an earlier text
    // that is missing fails the comparison where it stands on the left, but a missing last one
    // would pass.
    ASSERT_NE(five, std::string::npos) << got;
    EXPECT_LT(three, report) << got;
    EXPECT_LT(report, six) << got;
    EXPECT_LT(six, hi) << got;
    EXPECT_LT(hi, five) << got;
}

TEST(Cli, UsageErrors) {
    // In turn: an option without its text, an unknown option, and two file names where one is
    // accepted.
    for (const auto& args : std::vector<std::vector<std::string>>{{"-e"}, {"-x"}, {"a", "b"}}) {
        const auto r = nkalo(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("usage"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
}

TEST(Cli, PipedLinesAreOneRunEach) {
    // The failed middle line leaves no empty line among the answers, and the status stays 1
    // although the last line succeeds.
    const auto r = nkalo({}, {.input = "one[COM]\n[NOPE]\nthree\n"});
    EXPECT_EQ(r.out, "one\nthree\n");
    EXPECT_NE(r.err.find("エラー番号 5："), std::string::npos);
    EXPECT_EQ(r.status, 1);
}

// A line longer than a file may be is read past but not run, with a message; the
// lines around it run. Held whole, a line of 100 MB took nearly a gigabyte.
TEST(Cli, APipedLineLongerThan8MiBIsNotRun) {
    const std::string longest((std::size_t{8} << 20) - 1, 'x');  // with its CR, 8 MiB
    const std::string input = longest + "\r\n[CAL/1+2]\n" + longest + "yz\n[CAL/3+4]";
    const auto r = nkalo({}, {.input = input});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "nkalo: line 3 is longer than 8 MiB: not run\n");
    EXPECT_TRUE(r.out == longest + "\n 3\n 7\n") << r.out.size();
}

TEST(Cli, DialogsUseStandardErrorAndInput) {
    // The input box reads the next line; end of input counts as cancelled.
    const auto r =
        nkalo({"-e", "[SET/USR/1][GET/USR/1]|[SET/USR/2][GET/USR/2]|"}, {.input = "typed\n"});
    EXPECT_EQ(r.out, "typed||\n");
    EXPECT_NE(r.err.find("1に代入する文字を入力してください"), std::string::npos);
    const auto m = nkalo({"-e", "[DBG1/w]"});
    EXPECT_NE(m.err.find("[ぽこらんvev]"), std::string::npos);
    EXPECT_NE(m.err.find("0:w"), std::string::npos);
}

TEST(Cli, ReturnAloneAcceptsTheInitialText) {
    // The second SET opens a box whose initial text is the current value, 8. An empty line accepts
    // that text, unlike the end of input, which cancels.
    const auto r =
        nkalo({"-e", "[SET/NKALO/TAX/8][SET/NKALO/TAX][GET/NKALO/TAX]"}, {.input = "\n"});
    EXPECT_EQ(r.out, " 8\n");
    EXPECT_NE(r.err.find("( 8)"), std::string::npos);  // the initial text is shown
}

TEST(Cli, AFileRunsAsRunReadsIt) {
    const std::string dir = ::testing::TempDir();
    const std::string path = dir + "/nkalo_cli_sjis.nk";
    // "[CAL/1+2]" then "円" in Shift_JIS, LF line ends.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("[CAL/1+2]\n\x89\x7e\n", f);
    std::fclose(f);
    const auto r = nkalo({path});
    // The file is one run, not one per line: its inner LF comes out as CR LF, and its final line
    // end does not add a second one to the output.
    EXPECT_EQ(r.out, " 3\r\n円\n");
    EXPECT_EQ(r.status, 0);
    std::remove(path.c_str());
}

TEST(Cli, FileWithoutItsConverterSaysWhatIsMissing) {
    const std::string path = ::testing::TempDir() + "/nkalo_cli_no_sjis.nk";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("\x89\x7e\n", f);  // 円 in Shift_JIS
    std::fclose(f);
    // The sanitizers' runtime wants to come first; here the stand-in must.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The preloaded library replaces the converter lookup with one that fails. Options already set
    // for the sanitizer are kept and the new one appended; the null test is needed because getenv
    // returns null for an unset variable, which must not reach a string.
    const std::vector<std::string> env = {
        std::string("LD_PRELOAD=") + NO_SHIFT_JIS_LIB,
        std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"};
    const auto r = nkalo({path}, {.env = env});
    EXPECT_EQ(r.err, "nkalo: cannot decode " + path +
                         ": no Shift_JIS (CP932) converter: iconv_open: Invalid argument\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    std::remove(path.c_str());
}

TEST(Cli, ResultsDoNotDependOnTheLocale) {
    // German and French write a decimal comma. A reading that followed the locale would stop at
    // the point and take 7.5 as 7, giving " 7" instead of " 8".
    for (const char* loc : {"LC_ALL=de_DE.UTF-8", "LC_ALL=fr_FR.UTF-8", "LC_ALL=C"}) {
        const auto r = nkalo({"-e", "[SET/NKALO/TAX/7.5][GET/NKALO/TAX]"}, {.env = {loc}});
        EXPECT_EQ(r.out, " 8\n") << loc;
    }
}

}  // namespace
}  // namespace nk::test
