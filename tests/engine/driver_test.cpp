/*
 * Feeds NKALO text to the engine and checks the result text, the error numbers in raising order,
 * the report and the state left behind. Most cases go through the fixture's run; a few call
 * strNkaloMain, strNkaloScan or strNkaloErr directly to reach states that a plain run does not
 * show. The fixture's engine lives through a whole test, so consecutive runs there share USR, the
 * settings and the end flag, while the table tests build a new engine for each row. A run that
 * raises an error gives back an empty text, even for the part before the error.
 */
#include "tests/support/nkalo_test.h"
#include "tests/support/row.h"

namespace nk::test {
namespace {

using Driver = EngineTest;

// The backbone: NKALO text in, result and error numbers out, each in a fresh engine.
struct Row {
    const char16_t* text;
    const char16_t* result;
    std::vector<int> errors;
    RowAt at{};
};

// Inner commands are replaced first: in "[[COM]ENT]" the [COM] vanishes and the remaining [ENT]
// gives a line break. Brackets made by [(] and [)] stay literal, so "[(][)]" gives "[]" and is not
// scanned again as a command.
const Row kRows[] = {
    Row{u"", u"", {}},
    Row{u"plain text", u"plain text", {}},
    Row{u"1]2", u"1]2", {}},
    Row{u"a[(]b[SURASSYU]c", u"a[b/c", {}},
    Row{u"[(]", u"[", {}},
    Row{u"[)]", u"]", {}},
    Row{u"[SURASSYU]", u"/", {}},
    Row{u"[(]x[)] = y", u"[x] = y", {}},
    Row{u"[(][)]", u"[]", {}},
    Row{u"ab[COM]cd", u"abcd", {}},
    Row{u"[COM]", u"", {}},
    Row{u"[COM/a/b/c]x[]y[/z]", u"xy", {}},
    Row{u"a[ENT]b", u"a\r\nb", {}},
    Row{u"[ com ]x", u"x", {}},
    Row{u"x[FOO/[COM/note]]y", u"", {5}},
    Row{u"[CAL/1+2", u"", {7}},
    Row{u"abc[", u"", {7, 1}},
    Row{u"[xyz/1]", u"", {5}},
    Row{u"[COM][COM][BAD]", u"", {5}},
    Row{u"[[COM]ENT]", u"\r\n", {}},
    Row{u"[SET/USR/1/[(]][GET/USR/1]", u"[", {}},
    Row{u"[GET/NKALO/TAX]", u" 5", {}},
    Row{u"[SUR[COM]ASSYU]", u"/", {}},
};

TEST_F(Driver, TableOfTexts) {
    for (const Row& r : kRows) {
        NK_TRACE_ROW(r);
        FakePlatform p;
        TestEngine e(p);
        const RunResult o = e.run(r.text);
        EXPECT_EQ(o.text, r.result) << toUtf8(r.text);
        EXPECT_EQ(o.errors, r.errors) << toUtf8(r.text);
        // The flag must be down after failing rows too, since one left up would spoil the next
        // run.
        EXPECT_FALSE(e.errFlag()) << toUtf8(r.text);
    }
}

// Unlike [(], a value from GET is scanned on together with the text after it: "a[" followed by
// "COM]" reads as "a[COM]" and leaves "a". With "[[" the inner [COM] goes first, and the empty
// "[]" left over vanishes without an error.
TEST_F(Driver, AResultEndingInABracketOpensTheNextCommand) {
    engine.USR[1] = u"a[";  // as an input box answer could leave it
    EXPECT_EQ(run(u"[GET/USR/1]COM]").text, u"a");
    engine.USR[1] = u"[";
    EXPECT_EQ(run(u"x[GET/USR/1]").errors, (std::vector<int>{7, 1}));
    engine.USR[1] = u"[[";
    EXPECT_EQ(run(u"[GET/USR/1]COM]]z").text, u"z");
}

TEST_F(Driver, ReportLayout) {
    platform.date = u"2026/01/02";
    platform.time = u"3:04:05";
    const auto r = run(u"x[FOO/[COM/note]]y");
    EXPECT_EQ(r.text, u"");
    // The header ends in a line break and each message begins with one, which makes the blank line
    // between them.
    EXPECT_EQ(r.report,
              u"    [2026/01/02 3:04:05]\r\n\r\nエラー番号 5：nKalo.strNkaloCommand           ;"
              u"不明なコマンドが要請されました(FOO)");
}

TEST_F(Driver, ReportKeepsCallersTextOnSuccess) {
    Text report = u"untouched";
    // Called directly with a filled report, because a successful run does not clear the caller's
    // string.
    EXPECT_EQ(engine.strNkaloMain(u"[COM]ok", report), u"ok");
    EXPECT_EQ(report, u"untouched");
}

TEST_F(Driver, CommandsBeforeAnErrorKeepTheirEffects) {
    const auto r = run(u"[SET/USR/2/kept][NOPE][SET/USR/3/lost]");
    EXPECT_EQ(r.errors, std::vector<int>{5});
    EXPECT_EQ(engine.USR[2], u"kept");
    EXPECT_EQ(engine.USR[3], u"");
}

TEST_F(Driver, ErrorsOfOneRunDoNotLeakIntoTheNext) {
    EXPECT_EQ(run(u"[NOPE]").errors, std::vector<int>{5});
    const auto r = run(u"fine");
    EXPECT_EQ(r.text, u"fine");
    EXPECT_EQ(r.report, u"");
}

// A platform may call back into the engine from inside a dialog (the page's
// clipboard did): such a run is a run of its own, and the outer one goes on with
// its own error state.
TEST_F(Driver, ARunFromInsideADialogLeavesTheOuterRunAsItWas) {
    struct Nested {
        Text outer, inner;
        Text outerText;
        std::vector<int> outerErrors;
        Text innerText;
        std::vector<int> innerErrors;
        RowAt at{};
    };
    const Nested rows[] = {
        Nested{u"x[MSG/a]y", u"[CAL/1/0]", u"xy", {}, u"", {19}},
        Nested{u"[MSG/a][CAL/1/0]", u"[CAL/1+1]", u"", {19}, u" 2", {}},
        Nested{u"[MSG/a][NOPE]", u"[FOO]", u"", {5}, u"", {5}},
        Nested{u"[CAL/[MSG/a]1+2]", u"[MSG/b][CHKVER/9]", u" 3", {}, u"", {28}},
    };
    for (const Nested& row : rows) {
        NK_TRACE_ROW(row);
        FakePlatform p;
        TestEngine e(p);
        RunResult inner;
        bool ran = false;
        p.duringDialog = [&] {
            if (ran) return;
            // Set before the nested run, because the last row's inner text opens a dialog itself
            // and would otherwise start another run without end.
            ran = true;
            inner = e.run(row.inner);
        };
        const RunResult outer = e.run(row.outer);
        EXPECT_EQ(outer.text, row.outerText);
        EXPECT_EQ(outer.errors, row.outerErrors);
        EXPECT_EQ(inner.text, row.innerText);
        EXPECT_EQ(inner.errors, row.innerErrors);
        // Each report holds its own run's messages only.
        EXPECT_EQ(outer.report.find(u"(FOO)"), Text::npos) << toUtf8(outer.report);
        EXPECT_EQ(inner.report.find(u"(NOPE)"), Text::npos) << toUtf8(inner.report);
        EXPECT_FALSE(e.errFlag());
        EXPECT_EQ(e.depth(), 0);
    }
}

// The pending flag costs exactly one run: its text is lost and its report is the bare header
// without error 19, then the following run works normally.
TEST_F(Driver, AFlagLeftSetOutsideARunGivesAnEmptyReport) {
    run(u"");                     // initialise
    engine.strNkaloErr(19, u"");  // as the graph window's direct evaluation may
    const auto r = run(u"text");
    EXPECT_EQ(r.text, u"");
    EXPECT_EQ(r.report, u"    [2026/12/20 9:05:07]\r\n");
    EXPECT_EQ(run(u"text").text, u"text");
}

TEST_F(Driver, AnErrorTextWithoutFlagEndsTheRunSilently) {
    run(u"");
    // What SetErrMsg leaves: the scan stops, but nothing is reported.
    engine.setErrMsg(u"custom");
    Text label;
    EXPECT_EQ(engine.strNkaloScan(u"a[COM]b", label), u"");
    EXPECT_FALSE(engine.errFlag());
}

// Unlike an error, the end flag leaves the report empty and is not cleared by the next run.
TEST_F(Driver, EndFlagStopsThisAndEveryLaterRun) {
    run(u"");
    engine.end();
    Text label;
    EXPECT_EQ(engine.strNkaloScan(u"abc", label), u"");
    const auto r = run(u"abc");
    EXPECT_EQ(r.text, u"");
    EXPECT_EQ(r.report, u"");
}

// Were the second run to initialise again, TAX would read 5 instead of the 8 just stored.
TEST_F(Driver, InitialisationRunsOnceAndEarlyvalRedoesIt) {
    run(u"[SET/NKALO/TAX/8]");
    EXPECT_EQ(run(u"[GET/NKALO/TAX]").text, u" 8");
    EXPECT_EQ(run(u"[EARLYVAL][GET/NKALO/TAX]").text, u" 5");
    EXPECT_TRUE(engine.initFlag());
}

TEST_F(Driver, DeepNestingEndsWithAnError) {
    const std::size_t n = 100000;
    const Text text = Text(n, u'[') + Text(n, u']');
    const auto r = run(text);
    EXPECT_EQ(r.text, u"");
    EXPECT_EQ(r.errors, std::vector<int>{10});
}

TEST_F(Driver, NestingWithinTheLimitWorks) {
    // Two levels below the bound, so that every [COM/ still closes and vanishes from the inside
    // out.
    const int n = kDefaultLimits.scanDepth - 2;
    Text text;
    for (int i = 0; i < n; ++i) text += u"[COM/";
    text += u"x";
    text += Text(static_cast<std::size_t>(n), u']');
    EXPECT_EQ(run(u"a" + text + u"b").text, u"ab");
}

TEST_F(Driver, LongTextsAreHandledNormally) {
    Text text;
    for (int i = 0; i < 20000; ++i) text += u"ab[COM]";
    text += u"[NOPE]";
    const auto r = run(text);
    EXPECT_EQ(r.errors, std::vector<int>{5});
    // Cuts off the six characters of "[NOPE]", leaving the same 140,000 characters without the
    // error.
    text.resize(text.size() - 6);
    Text expected;
    for (int i = 0; i < 20000; ++i) expected += u"ab";
    EXPECT_EQ(run(text).text, expected);
}

// A label that is not empty makes the scan begin behind its marker, matched without regard to
// case; what stands before it is neither output nor run, so [NOPE] does no harm. An unknown label
// gives error 21 and no text.
TEST_F(Driver, JumpLabelStartsAfterItsMarker) {
    Text label = u"start";
    EXPECT_EQ(engine.strNkaloScan(u"skipped[NOPE][START]kept[COM]", label), u"kept");
    label = u"missing";
    EXPECT_EQ(engine.strNkaloScan(u"text", label), u"");
    EXPECT_EQ(engine.errorNumbers(), std::vector<int>{21});
    EXPECT_EQ(engine.intJump(u"b", u"a[B]"), 2);
}

}  // namespace
}  // namespace nk::test
