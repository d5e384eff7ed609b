/*
 * Checks the commands that load, run, measure, list and open files, and the POSIX functions that
 * do the same jobs on real files. The command tests put files in the test platform's folder, run a
 * bracketed command text on the engine and compare the result text and error numbers, mostly from
 * tables of rows. The PosixFiles tests leave the engine out and use a temporary folder with small
 * shell scripts standing in as openers. The closing test makes one platform service fail at a time
 * and checks how each command reports it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "commands/commands.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_opener.h"
#include "tests/support/nkalo_test.h"
#include "tests/support/row.h"
#include "tests/support/temp_folder.h"

namespace nk::test {
namespace {

namespace fs = std::filesystem;

// ---- strLoadFile / FILE ----

struct LoadRow {
    // Becomes the last part of the gtest name, so it must be unique within the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::string bytes;
    Text text;
    RowAt at{};
};
// gtest finds PrintTo by the argument's type, so it has to stay in the same namespace as the row.
// Without it a failure would show the raw bytes of the struct.
void PrintTo(const LoadRow& r, std::ostream* os) { *os << r.name; }

class LoadFile : public EngineTest, public ::testing::WithParamInterface<LoadRow> {};

// CR LF, LF and CR each end a line, and the lines are joined again with CR LF. Just one final line
// end is dropped: "a\r\n\r\n" becomes "a\r\n". LF followed by CR is two ends, so "a\n\rb" gains an
// empty line.
TEST_P(LoadFile, RebuildsLinesWithCrLf) {
    const LoadRow& row = GetParam();
    NK_TRACE_ROW(row);
    platform.writeFile("f.txt", row.bytes);
    const RunResult o = run(u"[FILE/f.txt]");
    EXPECT_TRUE(o.errors.empty()) << toUtf8(o.report);
    EXPECT_EQ(toUtf8(o.text), toUtf8(row.text));
}

// "日本語" CR LF "テスト①ｱ～" in each encoding a Japanese user may have.
const std::string kJapaneseUtf8 =
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\r\n\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88"
    "\xE2\x91\xA0\xEF\xBD\xB1\xEF\xBD\x9E\r\n";
const std::string kJapaneseCp932 =
    "\x93\xFA\x96\x7B\x8C\xEA\r\n\x83\x65\x83\x58\x83\x67\x87\x40\xB1\x81\x60\r\n";
// Has no CR LF at its end, because loading drops the last line end of both byte forms above. The
// wave must be U+FF5E, the CP932 mapping; other Shift_JIS tables give U+301C, and the ShiftJis row
// would fail.
const char16_t* kJapanese = u"日本語\r\nテスト①\uFF71\uFF5E";

// Bytes that are not valid UTF-8 are read as Shift_JIS, and a UTF-8 byte order mark is not part of
// the text. The Nul row passes explicit lengths, since a string built from the bare literal would
// stop at the zero.
const LoadRow kLoadFileRows[] = {
    LoadRow{"CrLfEnded", "a\r\nb\r\n", u"a\r\nb"},
    LoadRow{"CrLfOpen", "a\r\nb", u"a\r\nb"},
    LoadRow{"OnlyCrLf", "\r\n", u""},
    LoadRow{"Empty", "", u""},
    LoadRow{"LfEnded", "a\nb\n", u"a\r\nb"},
    LoadRow{"CrEnded", "a\rb\r", u"a\r\nb"},
    LoadRow{"EmptyLineKept", "a\r\n\r\nb", u"a\r\n\r\nb"},
    LoadRow{"OnlyLastEndDropped", "a\r\n\r\n", u"a\r\n"},
    LoadRow{"TwoLfs", "\n\n", u"\r\n"},
    LoadRow{"LfThenCr", "a\n\rb", u"a\r\n\r\nb"},
    LoadRow{"NoLineEnd", "x", u"x"},
    LoadRow{"Nul", std::string("a\0b", 3), Text(u"a\0b", 3)},
    LoadRow{"Utf8", kJapaneseUtf8, kJapanese},
    LoadRow{"Utf8Bom", "\xEF\xBB\xBF" + kJapaneseUtf8, kJapanese},
    LoadRow{"BomOnly", "\xEF\xBB\xBF", u""},
    LoadRow{"ShiftJis", kJapaneseCp932, kJapanese},
    LoadRow{"ShiftJisLf", "\x93\xFA\n\x96\x7B\n", u"日\r\n本"},
    // undefined and cut-short Shift_JIS bytes do not lose the rest
    LoadRow{"ShiftJisBadByte", "\x93\xFA\x80x", u"日\uFFFDx"},
    LoadRow{"ShiftJisCutShort", "A\x81", u"A\uFFFD"},
    // an overlong UTF-8 form is no UTF-8: half-width katakana in Shift_JIS
    LoadRow{"Overlong", "\xC0\xAF", u"\uFF80\uFF6F"},
};
INSTANTIATE_TEST_SUITE_P(Rows, LoadFile, ::testing::ValuesIn(kLoadFileRows),
                         [](const auto& p) { return std::string(p.param.name); });

using LoadFileCases = EngineTest;

// Calls strLoadFile directly, without a command text around it, and expects the same line handling
// and no error message.
TEST_F(LoadFileCases, FileFromFolderAndCommandAgree) {
    platform.writeFile("a.txt", "x\r\ny");
    EXPECT_EQ(toUtf8(strLoadFile(engine, u"a.txt")), "x\r\ny");
    EXPECT_TRUE(engine.errMsg().empty());
}

struct LoadErrorRow {
    const char* name;
    const char16_t* path;
    int error;
    RowAt at{};
};
void PrintTo(const LoadErrorRow& r, std::ostream* os) { *os << r.name; }

class LoadFileError : public EngineTest, public ::testing::WithParamInterface<LoadErrorRow> {};

// Every row runs with both the folder and the fifo present, so the error number depends on the
// path alone. The report must show the path in parentheses exactly as given, which for the empty
// path is "()".
TEST_P(LoadFileError, RaisesItsNumberWithThePath) {
    const LoadErrorRow& row = GetParam();
    NK_TRACE_ROW(row);
    // With this folder in place, " folder" gives 35 only because its leading blank is kept. A
    // trimmed path would find the folder and give 36.
    fs::create_directory(platform.root / "folder");
    // Nothing ever writes to the fifo, so a plain blocking open for reading would hang the test.
    // The file has to be refused by its kind instead.
    ASSERT_EQ(::mkfifo((platform.root / "fifo").c_str(), 0600), 0);
    // The MSG command shows that the first error ends the run: had it been reached,
    // platform.messages would not be empty.
    const RunResult o = run(Text(u"[FILE/") + row.path + u"][MSG/after]");
    EXPECT_EQ(o.errors, std::vector<int>{row.error});
    EXPECT_NE(o.report.find(Text(u"(") + row.path + u")"), Text::npos) << toUtf8(o.report);
    EXPECT_EQ(o.text, u"");
    EXPECT_TRUE(platform.messages.empty());
}

const LoadErrorRow kLoadFileErrorRows[] = {
    LoadErrorRow{"Missing", u"nothere.txt", 35},
    LoadErrorRow{"Empty", u"", 35},
    // the path is not trimmed
    LoadErrorRow{"Blanks", u" folder", 35},
    LoadErrorRow{"Folder", u"folder", 36},
    LoadErrorRow{"Fifo", u"fifo", 36},
};
INSTANTIATE_TEST_SUITE_P(Rows, LoadFileError, ::testing::ValuesIn(kLoadFileErrorRows),
                         [](const auto& p) { return std::string(p.param.name); });

// Checks both sides of the size limit: kMaxFileBytes bytes are loaded, one more gives 36.
TEST_F(LoadFileCases, UnreadableFilesGiveError36ByEveryRoute) {
    const std::string big(kMaxFileBytes + 1, 'a');
    platform.writeFile("big.txt", big);
    platform.writeFile("limit.txt", std::string(kMaxFileBytes, 'a'));
    // /dev/zero never ends; /proc/self/mem is an ordinary file whose reading fails.
    for (const Text path : {u"/dev/zero", u"/proc/self/mem", u"big.txt"}) {
        SCOPED_TRACE(toUtf8(path));
        for (const Text command : {u"FILE", u"RUN"}) {
            // A slash separates the parts of a command, so these paths must be escaped to arrive
            // as one argument.
            const RunResult r = run(u"[" + command + u"/" + escapeText(path) + u"]");
            EXPECT_EQ(r.errors, std::vector<int>{36});
            EXPECT_EQ(r.text, u"");
        }
    }
    // Pins the limit itself: 8388608 is 8 * 1024 * 1024.
    EXPECT_EQ(run(u"[FILELEN/limit.txt]").text, u" 8388608");
    EXPECT_EQ(run(u"[FILE/limit.txt]").text.size(), kMaxFileBytes);
    // After the refused files the same engine still calculates without trouble.
    EXPECT_EQ(run(u"[CAL/1+2]").text, u" 3");
}

TEST_F(LoadFileCases, FilesRunningEachOtherHoldBoundedText) {
    // Large files that run themselves reach the held-text bound before the nesting limit.
    platform.writeFile("self.nk", "[RUN/self.nk]" + std::string(kMaxFileBytes - 20, ' '));
    // The command takes 13 characters and the blanks kMaxFileBytes - 20, so the file is 7 bytes
    // under the limit and each single load is accepted. What stops the run is the sum of the texts
    // held at once by the nested RUNs.
    const RunResult r = run(u"[RUN/self.nk]");
    EXPECT_EQ(r.errors, std::vector<int>{10});
    // Each level must give back its text when the error unwinds it, or later runs would start with
    // part of the bound used up.
    EXPECT_EQ(engine.budget().filesHeld(), 0u);
}

// ---- RUN ----

struct RunRow {
    const char* name;
    // Name and bytes of each file written before the run; empty for the row that needs a missing
    // file.
    std::vector<std::pair<std::string, std::string>> files;
    const char16_t* input;
    const char16_t* result;
    std::vector<int> errors;
    RowAt at{};
};
void PrintTo(const RunRow& r, std::ostream* os) { *os << r.name; }

class Run : public EngineTest, public ::testing::WithParamInterface<RunRow> {};

TEST_P(Run, RunsTheFileText) {
    const RunRow& row = GetParam();
    NK_TRACE_ROW(row);
    for (const auto& [name, bytes] : row.files) platform.writeFile(name, bytes);
    const RunResult o = run(row.input);
    EXPECT_EQ(toUtf8(o.text), toUtf8(row.result));
    EXPECT_EQ(o.errors, row.errors) << toUtf8(o.report);
}

// The file's text goes through the same loading as FILE, so the last line end of "x[ENT]y\r\n"
// does not reach the result. A label skips what stands before it and matches regardless of case,
// as start finds [START]. SelfTwice expects a single 10: the first error ends everything,
// otherwise two calls per level would double the work with each level.
const RunRow kRunRows[] = {
    RunRow{"Calculation", {{"platform.nk", "[CAL/1+2]"}}, u"[RUN/platform.nk]", u" 3", {}},
    RunRow{"Spliced", {{"platform.nk", "x[ENT]y\r\n"}}, u"<[RUN/platform.nk]>", u"<x\r\ny>", {}},
    // the file shares the caller's stores
    RunRow{"SharesStores",
           {{"platform.nk", "[SET/USR/1/hi]"}},
           u"[RUN/platform.nk][GET/USR/1]",
           u"hi",
           {}},
    RunRow{"Nested", {{"a.nk", "a[RUN/b.nk]"}, {"b.nk", "b"}}, u"[RUN/a.nk]", u"ab", {}},
    RunRow{"EmptyFile", {{"platform.nk", ""}}, u"<[RUN/platform.nk]>", u"<>", {}},
    RunRow{"Label", {{"platform.nk", "skipped[START]ran"}}, u"[RUN/platform.nk/start]", u"ran", {}},
    RunRow{"MissingLabel", {{"platform.nk", "text"}}, u"[RUN/platform.nk/nowhere]", u"", {21}},
    RunRow{"MissingFile", {}, u"[RUN/none.nk][MSG/x]", u"", {35}},
    RunRow{"ErrorInside", {{"platform.nk", "[xyz]"}}, u"[RUN/platform.nk]", u"", {5}},
    // runaway recursion ends on the nesting limit
    RunRow{"Self", {{"self.nk", "[RUN/self.nk]"}}, u"[RUN/self.nk]", u"", {10}},
    RunRow{"SelfTwice", {{"self.nk", "[RUN/self.nk][RUN/self.nk]"}}, u"[RUN/self.nk]", u"", {10}},
    RunRow{"EachOther", {{"a.nk", "[RUN/b.nk]"}, {"b.nk", "[RUN/a.nk]"}}, u"[RUN/a.nk]", u"", {10}},
};
INSTANTIATE_TEST_SUITE_P(Rows, Run, ::testing::ValuesIn(kRunRows),
                         [](const auto& p) { return std::string(p.param.name); });

using RunCases = EngineTest;

// The nesting count must be back at zero after the error, or the next command would start with
// fewer levels left.
TEST_F(RunCases, EngineStaysUsableAfterRunawayRecursion) {
    platform.writeFile("self.nk", "[RUN/self.nk]");
    EXPECT_EQ(run(u"[RUN/self.nk]").errors, std::vector<int>{10});
    EXPECT_EQ(engine.depth(), 0);
    const RunResult o = run(u"[HEX/255]");
    EXPECT_EQ(toUtf8(o.text), " FF");
    EXPECT_TRUE(o.errors.empty());
}

// ---- FILELEN ----

struct LenRow {
    const char16_t* input;
    const char16_t* result;
    std::vector<int> errors;
    RowAt at{};
};
void PrintTo(const LenRow& r, std::ostream* os) { *os << toUtf8(r.input); }

class FileLen : public EngineTest, public ::testing::WithParamInterface<LenRow> {};

// A folder counts as size 0 and is no error. A missing name and a missing argument both give 22.
TEST_P(FileLen, GivesTheSizeInBytes) {
    const LenRow& row = GetParam();
    NK_TRACE_ROW(row);
    platform.writeFile("k.bin", std::string(1234, 'x'));
    platform.writeFile("empty", "");
    fs::create_directory(platform.root / "folder");
    const RunResult o = run(row.input);
    EXPECT_EQ(toUtf8(o.text), toUtf8(row.result));
    EXPECT_EQ(o.errors, row.errors) << toUtf8(o.report);
    // Unlike the load errors, this message has nothing between its parentheses, even where a name
    // was given.
    if (!row.errors.empty()) {
        EXPECT_NE(o.report.find(u"指定されたファイルが見つかりません()"), Text::npos);
    }
}

const LenRow kFileLenRows[] = {
    LenRow{u"[FILELEN/k.bin]", u" 1234", {}}, LenRow{u"[ファイルサイズ/k.bin]", u" 1234", {}},
    LenRow{u"[FILELEN/empty]", u" 0", {}},    LenRow{u"[FILELEN/folder]", u" 0", {}},
    LenRow{u"[FILELEN/none]", u"", {22}},     LenRow{u"[FILELEN]", u"", {22}},
};
// These rows have no name field and no naming function is passed, so gtest numbers the tests and
// PrintTo supplies the command text.
INSTANTIATE_TEST_SUITE_P(Rows, FileLen, ::testing::ValuesIn(kFileLenRows));

// ---- DIR ----

struct DirRow {
    const char16_t* input;
    const char16_t* result;
    RowAt at{};
};
void PrintTo(const DirRow& r, std::ostream* os) { *os << toUtf8(r.input); }

class Dir : public EngineTest, public ::testing::WithParamInterface<DirRow> {};

// The hidden file and the folder are there to be left out. Names come in code order, joined by CR
// LF with none after the last: "[" sorts before the letters and 日 after them.
TEST_P(Dir, ListsMatchingOrdinaryFiles) {
    const DirRow& row = GetParam();
    NK_TRACE_ROW(row);
    for (const char* n :
         {"b.txt", "c.dat", "a.txt", ".hidden.txt", "ab.txt", "[x].txt", "日本.txt"})
        platform.writeFile(n, "");
    // Matches *.txt by name, so only the check for ordinary files keeps it out of the list.
    fs::create_directory(platform.root / "d.txt");
    const RunResult o = run(row.input);
    EXPECT_TRUE(o.errors.empty()) << toUtf8(o.report);
    EXPECT_EQ(toUtf8(o.text), toUtf8(row.result));
    EXPECT_TRUE(platform.messages.empty());
}

// A question mark stands for exactly one character, so ?.txt lists a.txt and b.txt but not ab.txt.
// A single blank is a pattern that matches nothing, not a missing pattern, so it shows no message.
const DirRow kDirRows[] = {
    DirRow{u"[DIR/*.txt]", u"[x].txt\r\na.txt\r\nab.txt\r\nb.txt\r\n日本.txt"},
    DirRow{u"[DIR/?.txt]", u"a.txt\r\nb.txt"},
    DirRow{u"[DIR/*.dat]", u"c.dat"},
    DirRow{u"[DIR/a.txt]", u"a.txt"},
    DirRow{u"[DIR/*.nomatch]", u""},
    DirRow{u"[DIR/d.txt]", u""},
    DirRow{u"[DIR/日*]", u"日本.txt"},
    DirRow{u"[DIR/*]", u"[x].txt\r\na.txt\r\nab.txt\r\nb.txt\r\nc.dat\r\n日本.txt"},
    DirRow{u"[DIR/ ]", u""},
};
INSTANTIATE_TEST_SUITE_P(Rows, Dir, ::testing::ValuesIn(kDirRows));

using DirCases = EngineTest;

TEST_F(DirCases, WithoutPatternShowsTheMessage) {
    platform.writeFile("a.txt", "");
    for (const char16_t* input : {u"[DIR]", u"[DIR/]"}) {
        // Both inputs share one platform, so the first message must go before the count of one can
        // hold again.
        platform.messages.clear();
        const RunResult o = run(Text(u"<") + input + u">");
        EXPECT_EQ(toUtf8(o.text), "<>");
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(toUtf8(platform.messages[0].text),
                  "すみません、まだプログラミングしていません m(_ _)m");
        EXPECT_EQ(toUtf8(platform.messages[0].caption), toUtf8(platform.build.title));
    }
}

// ---- FILEEXIST and intFileRun ----

using FileExistCases = EngineTest;

// A missing or empty path is an ordinary answer here, not an error, so the error message must stay
// empty.
TEST_F(FileExistCases, FilesAndFoldersExist) {
    platform.writeFile("a.txt", "");
    fs::create_directory(platform.root / "folder");
    EXPECT_TRUE(FILEEXIST(engine, u"a.txt"));
    EXPECT_TRUE(FILEEXIST(engine, u"folder"));
    EXPECT_FALSE(FILEEXIST(engine, u"none"));
    EXPECT_FALSE(FILEEXIST(engine, u""));
    EXPECT_TRUE(engine.errMsg().empty());
}

// One call of intFileRun: the path, how the platform's opener answers, and whether the call should
// count as a success.
struct OpenRow {
    const char* name;
    const char16_t* path;
    std::optional<bool> opener;  // unset: succeeds exactly when the path exists
    bool ok;
    RowAt at{};
};
void PrintTo(const OpenRow& r, std::ostream* os) { *os << r.name; }

class FileRun : public EngineTest, public ::testing::WithParamInterface<OpenRow> {};

TEST_P(FileRun, GivesTrueOrFalseStoreValue) {
    const OpenRow& row = GetParam();
    NK_TRACE_ROW(row);
    run(u"");  // first run: stores initialised
    platform.writeFile("doc.html", "<p>");
    platform.openResult = row.opener;
    // -1 and 0 are what the TRUE and FALSE stores hold after the first run; the function returns
    // those values, not a C++ bool.
    EXPECT_EQ(intFileRun(engine, row.path), row.ok ? -1 : 0);
    if (row.ok) {
        EXPECT_TRUE(engine.errMsg().empty());
        EXPECT_EQ(platform.opened, std::vector<Text>{row.path});
    } else {
        EXPECT_EQ(engine.errorNumbers(), std::vector<int>{34});
        EXPECT_NE(engine.errMsg().find(u"ファイルを実行できません(" + Text(row.path) + u")"),
                  Text::npos);
        // A refused open is not recorded, also when the file exists and only the opener fails.
        EXPECT_TRUE(platform.opened.empty());
    }
}

const OpenRow kFileRunRows[] = {
    OpenRow{"Exists", u"doc.html", std::nullopt, true},
    OpenRow{"Missing", u"notthere.html", std::nullopt, false},
    OpenRow{"OpenerFails", u"doc.html", false, false},
};
INSTANTIATE_TEST_SUITE_P(Rows, FileRun, ::testing::ValuesIn(kFileRunRows),
                         [](const auto& p) { return std::string(p.param.name); });

using FileRunCases = EngineTest;

// Scripts can change what true and false mean, so the result must be looked up at each call: with
// 1 and 7 stored, an existing file gives 1 and a missing one 7.
TEST_F(FileRunCases, FollowsTheStoreValues) {
    run(u"[SET/NKALO/TRUE/1][SET/NKALO/FALSE/7]");
    platform.writeFile("doc.html", "");
    EXPECT_EQ(intFileRun(engine, u"doc.html"), 1);
    EXPECT_EQ(intFileRun(engine, u"none.html"), 7);
}

// ---- the POSIX services behind every platform ----

class PosixFiles : public ::testing::Test {
  protected:
    // gtest builds a new fixture for each test, so every test gets its own folder and files named
    // opener or doc.html do not meet.
    const TempFolder dir{"nkalo-posix"};
    void write(const fs::path& f, const std::string& bytes) {
        // The temporary stream closes at the end of the statement. That matters for scripts,
        // because Linux refuses to execute a file still open for writing.
        std::ofstream(f, std::ios::binary) << bytes;
    }
    // The opener runs detached: wait (bounded) for the file it writes.
    static std::string waitForFile(const fs::path& f) {
        // At most 500 waits of 10 ms, about five seconds; after that the file is read regardless,
        // so a missing result ends in a failed comparison and not in a hang.
        for (int i = 0; i < 500 && !fs::exists(f); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return nk::test::fileBytes(f);
    }
    // An opener that records the one argument it was given.
    fs::path recorder() {
        const fs::path script = dir / "opener";
        // The text is written under another name and then renamed, so waitForFile cannot see a
        // half-written opener.out. "$0" is the script's own path, which puts the result beside it,
        // and printf '%s' adds no line end.
        write(script, "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n");
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }
};

// The name holds blanks, quotes and two command substitutions. If a shell expanded it, files named
// pwned or pwned2 would appear.
TEST_F(PosixFiles, OpenerGetsThePathAsOneArgumentWithoutAShell) {
    const std::string tricky = (dir / "a b;'q\"$(touch pwned)`touch pwned2`.txt").string();
    write(tricky, "");
    const fs::path opener = recorder();
    ASSERT_TRUE(posix::openWith(opener.string(), tricky));
    // Waiting for the recorded argument comes first: once it is there the opener has done its
    // work, and the checks for stray files mean something.
    EXPECT_EQ(waitForFile(dir / "opener.out"), tricky);
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    EXPECT_FALSE(fs::exists("pwned2"));
}

// A name relative to the working folder: a child process of the test works in
// the folder, so that the test program's own working folder stays as it is.
TEST_F(PosixFiles, DashNameReachesTheOpenerAsAFile) {
    const fs::path opener = recorder();
    write(dir / "-h", "");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it neither returns into gtest nor runs the fixture's
    // destructors, which belong to the parent.
    if (child == 0) {
        const bool ok = ::chdir(dir.path().c_str()) == 0 && posix::openWith(opener.string(), "-h");
        ::_exit(ok ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A failed chdir or openWith reaches the parent only as exit status 1, since gtest checks made
    // in the child would not count here.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The leading "./" keeps the opener from reading the name as an option.
    EXPECT_EQ(waitForFile(dir / "opener.out"), "./-h");
}

// Covers a missing document, an empty path and a missing opener. The document is written before
// the last call, so that only the opener can be the cause there.
TEST_F(PosixFiles, OpenFailsWithoutStartingAnything) {
    const fs::path opener = recorder();
    EXPECT_FALSE(posix::openWith(opener.string(), (dir / "notthere.html").string()));
    EXPECT_FALSE(posix::openWith(opener.string(), ""));
    write(dir / "doc.html", "");
    EXPECT_FALSE(posix::openWith((dir / "no-such-opener").string(), (dir / "doc.html").string()));
    EXPECT_FALSE(fs::exists(dir / "opener.out"));
}

// The opener is watched for a moment: failing then (xdg-open without a handler
// for the type) is a failure; still running is a success. The grace period is
// long where the opener ends by itself (the answer comes when it ends) and short
// where it keeps running.
TEST_F(PosixFiles, OpenerThatFailsAtOnceIsAFailure) {
    write(dir / "doc.html", "");
    using std::chrono::milliseconds;
    struct Row {
        const char* script;
        // How long openWith watches the opener before it takes "still running" as success.
        milliseconds grace;
        bool opened;
        RowAt at{};
    };
    // An end by signal, as with kill -9, counts as a failure like a nonzero exit. The exec in the
    // last script replaces the shell, so the watched process is sleep itself.
    const Row rows[] = {
        Row{"exit 0", milliseconds(60'000), true},
        Row{"exit 3", milliseconds(60'000), false},
        Row{"sleep 0.2; exit 4", milliseconds(60'000), false},
        Row{"sleep 0.2; exit 0", milliseconds(60'000), true},
        Row{"kill -9 $$", milliseconds(60'000), false},
        // Still running: it must not hold the test's output open meanwhile.
        Row{"exec sleep 3 >/dev/null 2>&1", milliseconds(10), true},
    };
    for (const auto& row : rows) {
        NK_TRACE_ROW(row);
        SCOPED_TRACE(row.script);
        // Each row overwrites the same script. The one opener that outlives its call is in the
        // last row, so no running script is rewritten.
        const fs::path opener = dir / "opener";
        write(opener, std::string("#!/bin/sh\n") + row.script + "\n");
        fs::permissions(opener, fs::perms::owner_all);
        EXPECT_EQ(posix::openWith(opener.string(), (dir / "doc.html").string(), row.grace),
                  row.opened);
    }
}

// The start does not wait for the opener: its word comes through the watch,
// here after the opener was let go on by the caller.
TEST_F(PosixFiles, TheCallerGoesOnWhileTheOpenerIsWatched) {
    write(dir / "doc.html", "");
    const fs::path opener = dir / "opener", go = dir / "go";
    // Loops until the file go exists, then fails with 3. The file is created only after
    // startOpener has returned, so a start that waited for the opener's end would stall.
    write(opener, "#!/bin/sh\nwhile [ ! -e '" + go.string() + "' ]; do sleep 0.01; done\nexit 3\n");
    fs::permissions(opener, fs::perms::owner_all);
    const auto watch =
        posix::startOpener(opener.string(), (dir / "doc.html").string(), std::chrono::seconds(60));
    ASSERT_TRUE(watch);
    write(go, "");
    // Waits for the opener to end, and its exit status 3 makes the verdict false.
    EXPECT_FALSE(posix::openerVerdict(*watch));
    // Without a document there is nothing to watch, so the result is empty at once.
    EXPECT_FALSE(posix::startOpener(opener.string(), (dir / "none.html").string(),
                                    std::chrono::seconds(60)));
}

// With ordinary glob rules "[ab].txt" would match a.txt and b.txt, and the backslash in x\y would
// be taken as an escape. Here both stand for themselves.
TEST_F(PosixFiles, OnlyStarAndQuestionMarkAreWildcards) {
    for (const char* n : {"[ab].txt", "a.txt", "b.txt", "x\\y"}) write(dir / n, "");
    EXPECT_EQ(posix::listFiles((dir / "[ab].txt").string()), std::vector<std::string>{"[ab].txt"});
    EXPECT_EQ(posix::listFiles((dir / "x\\y").string()), std::vector<std::string>{"x\\y"});
    EXPECT_EQ(posix::listFiles((dir / "?.txt").string()),
              (std::vector<std::string>{"a.txt", "b.txt"}));
    // A folder that does not exist gives an empty list, the same as one without matches.
    EXPECT_TRUE(posix::listFiles((dir / "none" / "*").string()).empty());
}

// The read status separates Missing from Failed, matching the commands' errors 35 and 36. A folder
// and /dev/zero exist but are no ordinary files, so they give Failed.
TEST_F(PosixFiles, SizeOfFolderIsZeroAndReadRefusesNonFiles) {
    write(dir / "f", "abc");
    EXPECT_EQ(posix::size((dir / "f").string()), std::optional<std::uint64_t>(3));
    EXPECT_EQ(posix::size(dir.path().string()), std::optional<std::uint64_t>(0));
    EXPECT_EQ(posix::size((dir / "none").string()), std::nullopt);
    std::string bytes;
    EXPECT_EQ(posix::read(dir.path().string(), bytes), ReadStatus::Failed);
    EXPECT_EQ(posix::read("/dev/zero", bytes), ReadStatus::Failed);
    EXPECT_EQ(posix::read((dir / "none").string(), bytes), ReadStatus::Missing);
    EXPECT_EQ(posix::read((dir / "f").string(), bytes), ReadStatus::Ok);
    EXPECT_EQ(bytes, "abc");
}

}  // namespace
}  // namespace nk::test

namespace nk::test {
namespace {

// Each file service failing on its own reaches its command's numbered error.
TEST(FailingFileServices, GiveTheirNumberedErrors) {
    using Failing = FakePlatform::Failing;
    // The name only labels the trace and may repeat. In failing, the services a row does not
    // mention keep their defaults.
    struct Row {
        const char* name;
        Failing failing;
        const char16_t* text;
        const char16_t* result;
        std::vector<int> errors;
        RowAt at{};
    };
    // A failure matters only to commands that use the service: without size, FILE still loads, and
    // without read, FILELEN still gives 9, the length of "[CAL/1+2]". FileExist answers False and
    // DIR lists nothing, both without an error. The last row fails nothing and gives " 3" from RUN
    // followed by -1 from intFileRun.
    const Row rows[] = {
        Row{"existence", {.exists = true}, u"[FILE/a.txt]", u"", {35}},
        Row{"existence", {.exists = true}, u"[RUN/a.txt]", u"", {35}},
        Row{"existence", {.exists = true}, u"[FILELEN/a.txt]", u"", {22}},
        Row{"existence", {.exists = true}, u"[HIDE/FileExist/a.txt]", u"False", {}},
        Row{"existence", {.exists = true}, u"[SET/FILE/a.txt]", u"", {23}},
        Row{"existence", {.exists = true}, u"[HIDE/intFileRun/a.txt]", u"", {34}},
        Row{"size", {.size = true}, u"[FILELEN/a.txt]", u"", {22}},
        Row{"size", {.size = true}, u"[FILE/a.txt]", u"[CAL/1+2]", {}},
        Row{"read", {.read = true}, u"[FILE/a.txt]", u"", {36}},
        Row{"read", {.read = true}, u"[RUN/a.txt]", u"", {36}},
        Row{"read", {.read = true}, u"[FILELEN/a.txt]", u" 9", {}},
        Row{"listing", {.list = true}, u"<[DIR/*.txt]>", u"<>", {}},
        Row{"open", {.open = true}, u"[HIDE/intFileRun/a.txt]", u"", {34}},
        Row{"nothing", {}, u"[RUN/a.txt][HIDE/intFileRun/a.txt]", u" 3-1", {}},
    };
    for (const auto& row : rows) {
        NK_TRACE_ROW(row);
        SCOPED_TRACE(std::string(row.name) + " " + toUtf8(row.text));
        // A new platform and engine for each row, so that neither the failing service nor an
        // earlier error carries over.
        FakePlatform platform;
        platform.writeFile("a.txt", "[CAL/1+2]");
        platform.failing = row.failing;
        TestEngine engine(platform);
        const RunResult r = engine.run(row.text);
        EXPECT_EQ(r.text, row.result);
        EXPECT_EQ(r.errors, row.errors);
    }
}

}  // namespace
}  // namespace nk::test
