/*
 * Exercises the engine's SET and GET commands on its named stores, from the NKALO settings and the
 * USR registers to the clipboard and FILE. The table test builds a new platform and engine for
 * each row, while the other tests use the fixture's pair, whose stores keep their values from one
 * run call to the next. Results are read from the run's text, error numbers and report, and side
 * effects from the fake platform's clipboard and recorded prompts.
 */
#include <string>

#include "build_info.h"
#include "tests/support/nkalo_test.h"
#include "tests/support/row.h"

namespace nk::test {
namespace {

using Stores = EngineTest;

// "major,minor" of the build, which the fake platform reports as the program's.
const Text kBaseVer =
    fromUtf8(std::to_string(NK_VERSION_MAJOR) + "," + std::to_string(NK_VERSION_MINOR));

// Each row runs in a fresh engine: text | result | error numbers.
TEST_F(Stores, SetAndGet) {
    struct Row {
        // Rows hold bare pointers, so the text behind them must outlive the table; kBaseVer does
        // because it is a namespace-level constant.
        const char16_t* text;
        const char16_t* result;
        std::vector<int> errors;
        RowAt at{};
    };
    // Numbers come back with a sign position, so 5 reads as " 5" and -1 as "-1". Halves round to
    // the even neighbour: 7.5 gives 8, 6.5 gives 6, and register 9.5 is register 10. The register
    // range is checked before rounding: 10.4 and -0.3 are refused although they would round to 10
    // and 0. After the refused 40000, the GET adds neither text nor a second error.
    const Row rows[] = {
        Row{u"[GET/NKALO/CalFormat]", u"NKALO", {}},
        Row{u"[GET/nkalo/ calformat ]", u"NKALO", {}},
        Row{u"[GET/NKALO/TAX]", u" 5", {}},
        Row{u"[GET/NKALO/TRUE]", u"-1", {}},
        Row{u"[GET/NKALO/FALSE]", u" 0", {}},
        Row{u"[GET/NKALO/VER]", u"0.04", {}},
        Row{u"[GET/NKALO/SOFTNAME]", u"ぽこらんvev", {}},
        Row{u"[GET/NKALO/COPYRIGHT]", u"", {}},
        Row{u"[GET/NKALO/BASE.TITLE]", u"ぽこらんvev", {}},
        Row{u"[GET/NKALO/BASE.PATH]", u"/opt/pokoran/", {}},
        Row{u"[GET/NKALO/BASE.VER]", kBaseVer.c_str(), {}},
        Row{u"[GET/NKALO/NOPE]", u"", {13}},
        Row{u"[SET/NKALO/TAX/7.5][GET/NKALO/TAX]", u" 8", {}},
        Row{u"[SET/NKALO/TAX/6.5][GET/NKALO/TAX]", u" 6", {}},
        Row{u"[SET/NKALO/TAX/ 12abc][GET/NKALO/TAX]", u" 12", {}},
        Row{u"[SET/NKALO/TAX/x][GET/NKALO/TAX]", u" 0", {}},
        Row{u"[SET/NKALO/TAX/40000]", u"", {10}},
        Row{u"[SET/NKALO/TAX/40000][GET/NKALO/TAX]", u"", {10}},
        Row{u"[SET/NKALO/CalFormat/ 0.00 ][GET/NKALO/CALFORMAT]", u" 0.00 ", {}},
        Row{u"[SET/NKALO/SOFTNAME/計算機][GET/NKALO/SOFTNAME][GET/NKALO/BASE.TITLE]",
            u"計算機ぽこらんvev",
            {}},
        Row{u"[SET/NKALO/COPYRIGHT/(c) me][GET/NKALO/COPYRIGHT]", u"(c) me", {}},
        Row{u"[SET/NKALO/VER/1]", u"", {9}},
        Row{u"[SET/NKALO/BASE.PATH/x]", u"", {9}},
        Row{u"[GET/USR/3]", u"", {}},
        Row{u"[SET/USR/10/ten][GET/USR/10]", u"ten", {}},
        Row{u"[SET/USR/9.5/x][GET/USR/10]", u"x", {}},
        Row{u"[SET/USR/0.5/x][GET/USR/0]", u"x", {}},
        Row{u"[SET/USR/abc/x][GET/USR/0]", u"x", {}},
        Row{u"[SET/USR/1/ a b ][GET/USR/1]", u" a b ", {}},
        Row{u"[SET/USR/11/x]", u"", {14}},
        Row{u"[SET/USR/10.4/x]", u"", {14}},
        Row{u"[SET/USR/-0.3/x]", u"", {16}},
        Row{u"[GET/USR/11]", u"", {15}},
        Row{u"[GET/USR/-1]", u"", {17}},
        Row{u"[GET/ABC/x]", u"", {}},
        Row{u"[GET/FILE/x]", u"", {}},
        Row{u"[SET/ABC/x/y]", u"", {24}},
        Row{u"[SET/FORM/any/thing]", u"", {}},
        Row{u"[SET/WIN/OTHER/x][GET/WIN/OTHER]", u"", {}},
        Row{u"[SET/WIN/clipboard/copied][GET/WIN/ CLIPBOARD ]", u"copied", {}},
        Row{u"[SET/FILE/nothere.txt/x]", u"", {23}},
    };
    // A new platform and engine for each row keep one row's SET from changing what a later row
    // reads.
    for (const auto& r : rows) {
        NK_TRACE_ROW(r);
        FakePlatform p;
        TestEngine e(p);
        const RunResult o = e.run(r.text);
        EXPECT_EQ(o.text, r.result) << toUtf8(r.text);
        EXPECT_EQ(o.errors, r.errors) << toUtf8(r.text);
    }
}

// Lookup ignores case and surrounding spaces, but the report quotes the word as it was typed: "
// Abc " keeps both spaces and "nkalo" its small letters.
TEST_F(Stores, ErrorArgumentsAreTheWordsAsSplit) {
    EXPECT_NE(run(u"[SET/ Abc /x/y]").report.find(u";指定されたデーターが見つかりません( Abc )"),
              Text::npos);
    EXPECT_NE(run(u"[SET/nkalo/VER/1]").report.find(u"保存先が見つかりません(nkalo)"), Text::npos);
    EXPECT_NE(
        run(u"[GET/NKALO/ nope]").report.find(u"参照先が見つかりません(送信された情報： nope)"),
        Text::npos);
}

// The fake's clipboard is changed and read directly here, so an engine that kept a copy of its own
// would fail in one direction or the other.
TEST_F(Stores, TheClipboardIsThePlatformsClipboard) {
    platform.clipboard = u"from outside";
    EXPECT_EQ(run(u"[GET/WIN/CLIPBOARD]").text, u"from outside");
    run(u"[SET/WIN/CLIPBOARD/out]");
    EXPECT_EQ(platform.clipboard, u"out");
}

TEST_F(Stores, SetFileChecksExistenceOnly) {
    platform.writeFile("here.txt", "x");
    EXPECT_EQ(run(u"[SET/FILE/here.txt/data]").errors, std::vector<int>{});
    // The slash splits the words, so the file name is "sub" and "x" is the value. Nothing called
    // "sub" exists until writeFile creates it as the parent folder of a.txt.
    EXPECT_TRUE(run(u"[SET/FILE/sub/x]").errors.size() == 1);
    platform.writeFile("sub/a.txt", "x");
    EXPECT_EQ(run(u"[SET/FILE/sub/x]").errors, std::vector<int>{});  // a folder exists too
}

// The prompt is raised before the new value is stored, so its caption and initial text still show
// the old one. SOFTNAME is itself the caption, which is why both agree in the first prompt.
TEST_F(Stores, SetWithoutValueAsksWithTheCurrentValue) {
    platform.answers = {Text(u"新しい名前")};
    EXPECT_EQ(run(u"[SET/NKALO/SOFTNAME][GET/NKALO/SOFTNAME]").text, u"新しい名前");
    ASSERT_EQ(platform.prompts.size(), 1u);
    EXPECT_EQ(platform.prompts[0].prompt, u"SOFTNAMEに代入する文字を入力してください");
    EXPECT_EQ(platform.prompts[0].caption, u"ぽこらんvev");
    EXPECT_EQ(platform.prompts[0].initial, u"ぽこらんvev");

    platform.answers = {std::nullopt};  // cancelled: the empty text is stored
    EXPECT_EQ(run(u"[SET/NKALO/SOFTNAME][GET/NKALO/SOFTNAME]").text, u"");
    EXPECT_EQ(platform.prompts.back().caption, u"新しい名前");

    // An empty value after the last slash asks just as a missing one does. The initial text is
    // formatted as GET would give it, with the leading space.
    platform.answers = {Text(u"9")};
    EXPECT_EQ(run(u"[SET/NKALO/tax/][GET/NKALO/TAX]").text, u" 9");
    EXPECT_EQ(platform.prompts.back().initial, u" 5");
}

TEST_F(Stores, SetWithoutValueShowsRegisterAndClipboard) {
    // The register is filled directly, so the prompt's initial text must come from the engine's
    // own store and not from an earlier SET.
    engine.USR[4] = u"old";
    platform.answers = {Text(u"new")};
    EXPECT_EQ(run(u"[SET/USR/4][GET/USR/4]").text, u"new");
    EXPECT_EQ(platform.prompts.back().initial, u"old");
    platform.clipboard = u"clip";
    platform.answers = {Text(u"put")};
    run(u"[SET/WIN/CLIPBOARD]");
    EXPECT_EQ(platform.prompts.back().initial, u"clip");
    EXPECT_EQ(platform.clipboard, u"put");
}

// Two errors in this order: 13 from reading the current value for the prompt, as a GET of an
// unknown key gives, then 9 from storing the answer. The prompt still appears, with an empty
// initial text.
TEST_F(Stores, SetWithoutValueOfAnUnknownKeyAsksAndFails) {
    platform.answers = {Text(u"x")};
    EXPECT_EQ(run(u"[SET/NKALO/NOPE]").errors, (std::vector<int>{13, 9}));
    EXPECT_EQ(platform.prompts.back().initial, u"");
}

TEST_F(Stores, TrueAndFalseAreReadBackAndEarlyvalResets) {
    run(u"[SET/NKALO/TRUE/1][SET/NKALO/FALSE/-2][SET/USR/5/keep][SET/NKALO/CalFormat/x]");
    EXPECT_EQ(engine.nkalo.True, 1);
    EXPECT_EQ(engine.nkalo.False, -2);
    // The expected text is four results run together: "-1", " 0", "NKALO" and "keep". The register
    // survives the reset.
    EXPECT_EQ(
        run(u"[EARLYVAL][GET/NKALO/TRUE][GET/NKALO/FALSE][GET/NKALO/CalFormat][GET/USR/5]").text,
        u"-1 0NKALOkeep");
}

TEST_F(Stores, BasePathDoesNotDoubleTheSeparator) {
    // The folder is changed after the engine was made, so it has to be read from the platform at
    // the time of the GET. An empty folder also gives a single "/".
    platform.build.programFolder = u"/";
    EXPECT_EQ(run(u"[GET/NKALO/BASE.PATH]").text, u"/");
    platform.build.programFolder = u"";
    EXPECT_EQ(run(u"[GET/NKALO/BASE.PATH]").text, u"/");
}

}  // namespace
}  // namespace nk::test

namespace nk::test {
namespace {

// "/" splits words, so paths travel escaped and file commands turn them back.
TEST_F(Stores, ProgramFolderSurvivesBeingSplicedIntoACommand) {
    platform.build.programFolder = fromUtf8(platform.root.string());
    platform.writeFile("mokuhelp.html", "<html></html>");
    const auto r =
        run(u"[HIDE/FILEEXIST/[GET/NKALO/BASE.PATH]mokuhelp.html][FILELEN/[GET/NKALO/"
            u"BASE.PATH]mokuhelp.html]");
    EXPECT_EQ(r.errors, std::vector<int>{});
    // "True" comes from FILEEXIST and " 13" from FILELEN: the file holds 13 bytes, 6 for the
    // opening tag and 7 for the closing one.
    EXPECT_EQ(r.text, u"True 13");
    EXPECT_EQ(run(u"[GET/NKALO/BASE.PATH]").text, fromUtf8(platform.root.string()) + u"/");
    // Only the last slash is a real separator here; the escaped ones leave the whole path as one
    // word, with "x" as the value.
    EXPECT_EQ(run(u"[SET/FILE/[GET/NKALO/BASE.PATH]mokuhelp.html/x]").errors, std::vector<int>{});
    // The spliced-in slash does not split the name either, and the report shows it as a plain "/"
    // again.
    EXPECT_EQ(run(u"[FILE/sub[SURASSYU]none.txt]").errors, std::vector<int>{35});
    EXPECT_NE(run(u"[FILE/sub[SURASSYU]none.txt]").report.find(u"(sub/none.txt)"), Text::npos);
}

}  // namespace
}  // namespace nk::test
