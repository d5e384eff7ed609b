// CAL, HIDE and GETWORD through whole runs.
#include <clocale>
#include <string>

#include "commands/commands.h"
#include "eval/format.h"
#include "tests/support/nkalo_test.h"
#include "tests/support/row.h"

namespace nk::test {
namespace {

// One text to run with its expected result and error numbers, in the order raised. An empty list
// demands that no error was raised.
struct RunRow {
    Text input, result;
    std::vector<int> errors;
    RowAt at{};
};

class CalcTest : public EngineTest {
  public:
    // Runs the rows in order on the fixture's one engine, so a setting made by one row can reach
    // the rows after it. That is why the format rows below each set their own pattern. The checks
    // do not stop at a failure, so the remaining rows are still tried.
    void expectRuns(const std::vector<RunRow>& rows) {
        for (const RunRow& row : rows) {
            NK_TRACE_ROW(row);
            SCOPED_TRACE("input: " + toUtf8(row.input));
            const RunResult r = run(row.input);
            EXPECT_EQ(toUtf8(r.text), toUtf8(row.result));
            EXPECT_EQ(r.errors, row.errors);
        }
    }
    // Calls the command directly, with its name as word 0 and the arguments from word 1, bypassing
    // the run and its splitting of text into words. The engine's error text and flags can then be
    // examined just as the command left them.
    Text hide(std::initializer_list<Text> args) {
        CommandWords w;
        w[0] = u"HIDE";
        std::size_t k = 1;
        for (const Text& a : args) w[k++] = a;
        return cmd::HIDE(engine, w);
    }
};

TEST_F(CalcTest, Cal) {
    // CAL takes everything after its first "/" as one expression, so 1/3 is a division there,
    // while the alias sees only the word 1. Large results are written as a factor, "+10^" and an
    // exponent: " 1.5+10^20" means 1.5 times 10^20, not a sum. Values with an upper limit on their
    // digits, such as 1/3, drop the zero before the point and keep the blank sign position.
    expectRuns({
        RunRow{u"[CAL/1+2]", u" 3", {}},
        RunRow{u"[CAL/SIN(30度)*2+1]", u" 2", {}},
        RunRow{u"[CAL/1/3]", u" .333333333333333", {}},
        RunRow{u"[CAL/10/-2]", u"", {19}},
        RunRow{u"[CAL/LOG(-1)]", u"", {31}},
        RunRow{u"[CAL/10^15]", u" 1+10^15", {}},
        RunRow{u"[CAL/10^20*1.5]", u" 1.5+10^20", {}},
        RunRow{u"[CAL/1/70000]", u" 0.0000142857142857143", {}},
        RunRow{u"[CAL/0-1/70000]", u"-0.0000142857142857143", {}},
        RunRow{u"[cal/2*3]", u" 6", {}},
        RunRow{u"[ CAL /2*3]", u" 6", {}},
        RunRow{u"[CAL]", u" 0", {}},
        RunRow{u"[CAL/[CAL/1+2]*2]", u" 6", {}},
        RunRow{u"[CAL/[GET/NKALO/TAX]*100]", u" 500", {}},
        // the alias splits its words at every "/"
        RunRow{u"[計算<16>/1/3]", u" 1", {}},
        RunRow{u"[計算<16>/2*3]", u" 6", {}},
    });
    const RunResult r = run(u"[CAL/LOG(-1)]");
    EXPECT_NE(r.report.find(u"(LOG(-1))"), Text::npos);
}

// One number reading serves every command that reads a number word.
TEST_F(CalcTest, NumberWordsReadTheSameEverywhere) {
    // This is 10^-331, below the smallest double, and it must read as 0 without an error.
    const Text tiny = u"0." + Text(330, u'0') + u"1";
    // An exponent padded with zeros is still 5, so the number is 100000, and adding 1 to it below
    // gives 100001. In the same way 0.3E000000000001 is 3, which makes GETWORD take positions 2 to
    // 3.
    const Text five = u"1E000000000005";
    expectRuns({
        RunRow{u"[CAL/" + tiny + u"]", u" 0", {}},
        RunRow{u"[CAL/0." + Text(400, u'3') + u"*3]", u" 1", {}},
        RunRow{u"[HIDE/caldblKeisan/" + tiny + u"/1/4]", u" 1", {}},
        RunRow{u"[HIDE/caldblKeisan/" + five + u"/1/4]", u" 100001", {}},
        RunRow{u"[SET/NKALO/TAX/" + tiny + u"][GET/NKALO/TAX]", u" 0", {}},
        RunRow{u"[SET/NKALO/TAX/1E0000000000002][GET/NKALO/TAX]", u" 100", {}},
        RunRow{u"[GETWORD/abcdef/2/0.3E000000000001]", u"bc", {}},
        RunRow{u"[GETWORD/abcdef/" + tiny + u"/2]", u"ab", {}},
    });
}

TEST_F(CalcTest, CalFormat) {
    // A second section after ";" serves negative numbers: 1-6 is -5 and prints as (5), the
    // brackets replacing the sign. "NKALO." is not the keyword, so it is taken as a pattern; it
    // holds no digit places and comes out as it stands.
    expectRuns({
        RunRow{u"[SET/NKALO/CalFormat/0.00][CAL/2/3]", u"0.67", {}},
        RunRow{u"[SET/NKALO/CalFormat/#,##0][CAL/1234567]", u"1,234,567", {}},
        RunRow{u"[SET/NKALO/CalFormat/0%][CAL/0.25]", u"25%", {}},
        RunRow{u"[SET/NKALO/CalFormat/0;(0)][CAL/1-6]", u"(5)", {}},
        RunRow{u"[SET/NKALO/CalFormat/0.00][CAL/1/0]", u"", {19}},
        // blank: the plain form, without a sign position
        RunRow{u"[SET/NKALO/CalFormat/ ][CAL/1+2]", u"3", {}},
        RunRow{u"[SET/NKALO/CalFormat/ ][CAL/1/3]", u"0.333333333333333", {}},
        RunRow{u"[SET/NKALO/CalFormat/ ][CAL/0-0.5]", u"-0.5", {}},
        // NKALO in any case, blanks around: the human form
        RunRow{u"[SET/NKALO/CalFormat/ nkalo ][CAL/1+2]", u" 3", {}},
        RunRow{u"[SET/NKALO/CalFormat/NKALO][CAL/10^15]", u" 1+10^15", {}},
        RunRow{u"[SET/NKALO/CalFormat/NKALO.][CAL/2]", u"NKALO.", {}},
    });
    // A pattern may be 2^21 characters long; SET refuses a longer one and keeps the
    // pattern it had.
    const Text digits = u"0." + Text(kDefaultLimits.patternLength - 2, u'0');
    // "0." and patternLength - 2 zeros make exactly the permitted length. The extra "0" put in
    // front for the next run makes it one character too long.
    EXPECT_EQ(run(u"[SET/NKALO/CalFormat/" + digits + u"][CAL/1]").text,
              u"1." + Text(kDefaultLimits.patternLength - 2, u'0'));
    const RunResult r = run(u"[SET/NKALO/CalFormat/0" + digits + u"]");
    EXPECT_EQ(r.errors, std::vector<int>{10});
    EXPECT_EQ(engine.nkalo.CalFormat, digits);
}

TEST_F(CalcTest, HideFunctions) {
    const Text file = platform.writeFile("there.txt", "x");
    // strReplace takes the text, first and last position, the text to find and its replacement. In
    // aXbXcX, positions 3 to 4 cover only the second X, giving aXb-cX; empty positions mean the
    // whole text. The third word of caldblKeisan selects the operation: 1 multiplies, so 7 and 2
    // give 14. An unknown selector such as 99 gives 0, but 40000 raises error 10.
    expectRuns({
        RunRow{u"[HIDE/strReplace/X+X*2///X/3]", u"3+3*2", {}},
        RunRow{u"[hide/STRREPLACE/aXbXcX/3/4/X/-]", u"aXb-cX", {}},
        RunRow{u"[HIDE/strReplace/abc///b/]", u"ac", {}},
        RunRow{u"[HIDE/strReplace/abc////x]", u"abc", {}},
        RunRow{u"[HIDE/strReplace/abc/40000//b/x]", u"", {10}},
        RunRow{u"[HIDE/calDbdCaluKakko/1+2(3)]", u" 7", {}},
        RunRow{u"[HIDE/calDbdCaluKakko/&H10]", u" 16", {}},
        // HIDE's words end at every "/"
        RunRow{u"[HIDE/calDbdCaluKakko/1/0]", u" 1", {}},
        RunRow{u"[HIDE/calDbdCaluKakko/7%0]", u"", {10}},
        RunRow{u"[HIDE/strCalHumanWatchVal/ 1E-05]", u" 1+10^(-05)", {}},
        RunRow{u"[HIDE/strCalHumanWatchVal/abc]", u"abc", {}},
        RunRow{u"[HIDE/caldblKeisan/7/2/1]", u" 14", {}},
        RunRow{u"[HIDE/caldblKeisan/7/0/2]", u"", {19}},
        RunRow{u"[HIDE/caldblKeisan/1/2/14]", u"-1", {}},
        RunRow{u"[HIDE/caldblKeisan/7/2/99]", u" 0", {}},
        RunRow{u"[HIDE/caldblKeisan/7/2/40000]", u"", {10}},
        RunRow{u"[HIDE/FILEEXIST/" + file + u"]", u"True", {}},
        RunRow{u"[HIDE/fileexist/missing.txt]", u"False", {}},
        RunRow{u"[HIDE/nosuch/x]", u"", {}},
        RunRow{u"[HIDE]", u"", {}},
        RunRow{u"[hide/geterrmsg]", u"", {}},
    });
}

TEST_F(CalcTest, HideErrorTextAndEndFlag) {
    // SetErrMsg stops the run without a report: the error flag stays down.
    RunResult r = run(u"a[HIDE/SetErrMsg/boom]b[COM]");
    EXPECT_EQ(r.text, u"");
    EXPECT_EQ(r.report, u"");

    // From here HIDE is called directly, so each change to the error text can be checked without a
    // run ending in between.
    engine.setErrMsg(u"old");
    EXPECT_EQ(hide({u"GetErrMsg"}), u"old");
    EXPECT_EQ(hide({u" errmsgclear "}), u"");
    EXPECT_EQ(engine.errMsg(), u"");
    EXPECT_EQ(hide({u"SetErrMsg", u"new"}), u"");
    EXPECT_EQ(engine.errMsg(), u"new");
    EXPECT_FALSE(engine.errFlag());

    // The text set just above is still in the engine and is cleared before the next run.
    engine.clearErrMsg();
    r = run(u"abc[HIDE/END]");
    EXPECT_EQ(r.text, u"abc");
    EXPECT_TRUE(engine.endFlag());
    // The end flag outlasts the run that raised it: the same engine now gives empty text for a
    // calculation that would otherwise give 3, and reports nothing.
    r = run(u"[CAL/1+2]");
    EXPECT_EQ(r.text, u"");
    EXPECT_EQ(r.report, u"");
}

TEST_F(CalcTest, HideIntFileRunGivesTheStoreValues) {
    engine.NkaloInit();
    // Unusual values, so that the answers 3 and 7 can only have come from the store and not from
    // fixed constants.
    engine.nkalo.True = 3;
    engine.nkalo.False = 7;
    const Text file = platform.writeFile("doc.txt", "x");
    platform.openResult = true;
    EXPECT_EQ(hide({u"intFileRun", file}), u" 3");
    platform.openResult = false;
    EXPECT_EQ(hide({u"INTFILERUN", file}), u" 7");
}

TEST_F(CalcTest, Getword) {
    // The second number is the last position, not a length; the length is last - first + 1. For
    // 4/3 it is 0 and the result is empty, for 4/2 it is -1 and raises error 20. For 2.5/4 the
    // start rounds to 2 and the length, 2.5, also to 2, giving "bc". A first position below 1 is
    // raised before the length is taken, so 0/2 gives two characters, not three.
    expectRuns({
        RunRow{u"[GETWORD/abcdef/2/4]", u"bcd", {}},
        RunRow{u"[GETWORD/abcdef/3]", u"cdef", {}},
        RunRow{u"[GETWORD/abcdef]", u"abcdef", {}},
        RunRow{u"[GETWORD/abcdef//3]", u"abc", {}},
        RunRow{u"[GETWORD/abcdef/4/3]", u"", {}},
        RunRow{u"[GETWORD/abcdef/4/2]", u"", {20}},
        RunRow{u"[GETWORD/abcdef/5/99]", u"ef", {}},
        RunRow{u"[GETWORD/abcdef/9/12]", u"", {}},
        // a first position before the start counts as 1
        RunRow{u"[GETWORD/abcdef/0/2]", u"ab", {}},
        RunRow{u"[GETWORD/abcdef/-3/2]", u"ab", {}},
        // positions are rounded halves to even, the length too
        RunRow{u"[GETWORD/abcdef/2.5/4]", u"bc", {}},
        RunRow{u"[GETWORD/abcdef/1/1.4]", u"a", {}},
        RunRow{u"[GETWORD/abcdef/1/0.4]", u"", {}},
        RunRow{u"[GETWORD/abcdef/1/0.6]", u"a", {}},
        RunRow{u"[GETWORD/abcdef/99999999999/99999999999]", u"", {}},
        RunRow{u"[GETWORD//1/1]", u"", {}},
        RunRow{u"[GETWORD/あいう/2/2]", u"い", {}},
        RunRow{u"[文字取出/abcdef/2/3]", u"bc", {}},
    });
}

TEST_F(CalcTest, ResultsDoNotDependOnTheLocale) {
    const std::vector<Text> inputs = {
        u"[CAL/1/3]",
        u"[CAL/1,5*2]",
        u"[CAL/1.5*2]",
        u"[CAL/10^20*1.5]",
        u"[SET/NKALO/CalFormat/#,##0.00][CAL/1234.5]",
        u"[SET/NKALO/CalFormat/ ][CAL/0.25]",
    };
    std::vector<Text> plain;
    // The two inputs that set a format come last, so the ones before them are computed with the
    // format the engine started with.
    for (const Text& t : inputs) plain.push_back(run(t).text);
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
        GTEST_SKIP() << "no German locale installed";
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // Drops the blank format left by the previous pass. With it, 1/3 would give
        // "0.333333333333333" instead of " .333333333333333", a difference that has nothing to do
        // with the locale.
        engine.NkaloInit();
        EXPECT_EQ(run(inputs[i]).text, plain[i]) << toUtf8(inputs[i]);
    }
    // The locale belongs to the whole process, so later tests would otherwise run under the German
    // one.
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace nk::test
