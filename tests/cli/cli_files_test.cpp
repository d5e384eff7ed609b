// The radix, file, version and printing commands end to end through nkalo,
// run from a folder that holds the files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/nkalo_process.h"
#include "tests/support/row.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using nk::test::ProcessResult;

class CliFiles : public ::testing::Test {
  protected:
    fs::path dir;   // the folder nkalo runs in
    fs::path work;  // stand-in programs

    void SetUp() override {
        for (fs::path* p : {&dir, &work}) {
            std::string tmpl = (fs::temp_directory_path() / "nkalo-cli-XXXXXX").string();
            // mkdtemp writes the real name over the X's in place, so it needs a modifiable string,
            // and the path is taken only afterwards.
            ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
            *p = tmpl;
        }
    }
    void TearDown() override {
        // With an error code given, a removal that fails is ignored instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::remove_all(work, ec);
    }
    void write(const fs::path& f, const std::string& bytes) {
        // Binary mode keeps line breaks and non-UTF-8 bytes exactly as given. The temporary stream
        // closes at the end of the statement, so the file is complete before nkalo starts.
        std::ofstream(f, std::ios::binary) << bytes;
    }

    // nkalo -e TEXT in `dir`; `path` replaces PATH when given.
    ProcessResult nkalo(const std::string& text, const std::string& path = "") {
        std::vector<std::string> env;
        if (!path.empty()) env.push_back("PATH=" + path);
        return nk::test::nkalo({"-e", text}, {.env = env, .cwd = dir.string()});
    }
};

TEST_F(CliFiles, RadixCommands) {
    struct Row {
        const char* input;
        const char* out;
        nk::test::RowAt at{};
    };
    // -1 is shown as 32 bits: ten octal digits 7 cover 30 of them, and the top two give the
    // leading 3.
    const Row rows[] = {Row{"[HEX/255]", " FF\n"}, Row{"[8進数/-1]", " 37777777777\n"},
                        Row{"[HEX/1]", " 1\n"}};
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        const ProcessResult r = nkalo(row.input);
        EXPECT_EQ(r.out, row.out) << row.input;
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

TEST_F(CliFiles, FileReadsUtf8AndShiftJisAlike) {
    struct Row {
        const char* name;
        std::string bytes;
        const char* out;
        nk::test::RowAt at{};
    };
    // Lines come back joined by CR LF whatever the file used, and the file's last line break is
    // dropped; the final \n is nkalo's own. The last two rows differ in their input bytes but
    // expect the same UTF-8 output.
    const Row rows[] = {Row{"ab.txt", "a\r\nb\r\n", "a\r\nb\n"},
                        Row{"lf.txt", "a\nb\n", "a\r\nb\n"},
                        Row{"utf8.txt", "\xE6\x97\xA5\xE6\x9C\xAC\r\n\xE3\x81\x8B\xE3\x81\xAA\r\n",
                            "\xE6\x97\xA5\xE6\x9C\xAC\r\n\xE3\x81\x8B\xE3\x81\xAA\n"},
                        Row{"sjis.txt", "\x93\xFA\x96\x7B\r\n\x82\xA9\x82\xC8\r\n",
                            "\xE6\x97\xA5\xE6\x9C\xAC\r\n\xE3\x81\x8B\xE3\x81\xAA\n"}};
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        write(dir / row.name, row.bytes);
        const ProcessResult r = nkalo(std::string("[FILE/") + row.name + "]");
        EXPECT_EQ(r.out, row.out) << row.name;
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

TEST_F(CliFiles, RunCalculatesTheFile) {
    // The file's closing line break must not show up in the result.
    write(dir / "p.nk", "[CAL/1+2]\r\n");
    const ProcessResult r = nkalo("[RUN/p.nk]");
    EXPECT_EQ(r.out, " 3\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(CliFiles, RunawayRunEndsWithANumberedError) {
    // Each file runs the other, so the chain has no end of its own; the run must stop with error
    // 10 and not hang or crash.
    write(dir / "a.nk", "[RUN/b.nk]");
    write(dir / "b.nk", "[RUN/a.nk]");
    const ProcessResult r = nkalo("[RUN/a.nk]");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("エラー番号 10："), std::string::npos) << r.err;
}

TEST_F(CliFiles, ReportedErrors) {
    struct Row {
        const char* input;
        const char* expected;
        nk::test::RowAt at{};
    };
    // Each text is searched for within the report, so what surrounds it is free, but the padding
    // spaces before the semicolon must match exactly.
    const Row rows[] = {
        Row{"[HIDE/intFileRun/notthere.html]",
            "エラー番号 34：nKalo.intFileRun               "
            ";ファイルを実行できません(notthere.html)"},
        Row{"[CHKVER/0.05]",
            "エラー番号 28：nKalo.strNkaloCommand[CHKVER]     ;最新のNKALOをお使いください"
            "(このプログラムで指定されているﾊﾞｰｼﾞｮﾝは、0.05以上です)"},
        Row{"[FILE/none.txt]",
            "エラー番号 35：nKalo.strLoadFile               ;ファイルが見つかりません(none.txt)"},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        const ProcessResult r = nkalo(row.input);
        // A failed run leaves standard output wholly empty, without even the line break that an
        // empty result prints.
        EXPECT_EQ(r.out, "") << row.input;
        EXPECT_EQ(r.status, 1) << row.input;
        EXPECT_NE(r.err.find(row.expected), std::string::npos) << row.input << "\n" << r.err;
    }
}

TEST_F(CliFiles, OpenerWithoutHandlerGivesError34) {
    write(dir / "doc.xyz", "");
    const char* path = std::getenv("PATH");
    // The opener's exit status decides the outcome: 4 gives error 34 and no output, 0 gives the
    // result -1.
    for (const auto& [script, out, status] :
         {std::tuple<std::string, std::string, int>{"exit 4", "", 1}, {"exit 0", "-1\n", 0}}) {
        SCOPED_TRACE(script);
        write(work / "xdg-open", "#!/bin/sh\n" + script + "\n");
        fs::permissions(work / "xdg-open", fs::perms::owner_all);
        const auto r = nkalo("[HIDE/intFileRun/doc.xyz]",
                             work.string() + ":" + (path ? path : "/usr/bin:/bin"));
        EXPECT_EQ(r.out, out);
        EXPECT_EQ(r.status, status);
        // Compares two truth values, so the message must be there on failure and must be absent on
        // success.
        EXPECT_EQ(r.err.find("エラー番号 34：") != std::string::npos, status != 0) << r.err;
    }
}

TEST_F(CliFiles, DirListsTheMatchingNames) {
    // Created out of order to show that the list is sorted. c.dat does not match, and .h.txt is
    // left out as a hidden name although its ending fits.
    for (const char* n : {"b.txt", "a.txt", "c.dat", ".h.txt"}) write(dir / n, "");
    const ProcessResult r = nkalo("[DIR/*.txt]");
    EXPECT_EQ(r.out, "a.txt\r\nb.txt\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

// A stand-in lp on PATH that keeps what it was sent.
TEST_F(CliFiles, PrintGoesToLpWhenThereIsOne) {
    const fs::path lp = work / "lp";
    // $0 is the script's own path, so the copy lands beside it as lp.got whatever folder nkalo
    // runs in.
    write(lp, "#!/bin/sh\ncat > \"$0.got\"\n");
    fs::permissions(lp, fs::perms::owner_all);
    const ProcessResult r = nkalo("<[PRINT/hello;$(x) 印刷]>", work.string() + ":/usr/bin:/bin");
    EXPECT_EQ(r.out, "<>\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nk::test::fileBytes(work / "lp.got"), "hello;$(x) 印刷\n");
    EXPECT_EQ(r.err, "");
}

// A page that did not go out is told on standard error, with lp's own words or
// with what is missing; the result is the same.
TEST_F(CliFiles, PrintWithoutPrinterSaysWhyAndGivesTheSameResult) {
    struct Row {
        const char* lp;  // the stand-in's script; none: no lp on PATH
        const char* said;
        nk::test::RowAt at{};
    };
    // The reason in brackets has three sources: no command found, the command's own error text, or
    // its exit status when it said nothing.
    const Row rows[] = {
        Row{nullptr,
            "[ぽこらんvev] 印刷の機能を読み込めないため、次の文字列を印刷できませんでした（lp "
            "コマンドが見つかりません）。\r\nhello\n"},
        Row{"#!/bin/sh\necho 'lp: Error - No default destination.' >&2\nexit 1\n",
            "[ぽこらんvev] 既定のプリンターに、次の文字列を印刷できませんでした（lp: Error - No "
            "default destination.）。\r\nhello\n"},
        Row{"#!/bin/sh\nexit 3\n",
            "[ぽこらんvev] 既定のプリンターに、次の文字列を印刷できませんでした（lp: exit status "
            "3）。\r\nhello\n"},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        const fs::path bin = work / "bin";
        // Emptied for each row, so that no lp from the row before is found.
        fs::remove_all(bin);
        fs::create_directory(bin);
        if (row.lp) {
            write(bin / "lp", row.lp);
            fs::permissions(bin / "lp", fs::perms::owner_all);
        }
        // PATH holds this folder alone, which keeps an installed lp out of reach. The scripts
        // still run, as /bin/sh is named in full and echo and exit are built into the shell.
        const ProcessResult r = nkalo("<[PRINT/hello]>", bin.string());
        EXPECT_EQ(r.out, "<>\n");
        // A failed print is only told, not counted as an error, so the status stays 0.
        EXPECT_EQ(r.status, 0);
        // Compared whole, so anything further on standard error fails the row.
        EXPECT_EQ(r.err, row.said);
    }
}

}  // namespace
