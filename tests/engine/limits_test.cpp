// The limits as a contract: every construct nested or repeated far beyond what
// the engine accepts ends with a numbered error or a defined result, on the main
// thread and on a thread with a 1 MiB stack alike.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/nkalo_test.h"
#include "tests/support/row.h"
#include "tests/support/stack_thread.h"
#include "tests/support/temp_folder.h"

namespace nk::test {
namespace {

constexpr std::size_t kDeep = 1000000;

struct Files {
    std::string name, bytes;
};

// before, open × n, middle, close × n, after: built only when its row runs.
struct LimitRow {
    const char* name;
    Text before, open, middle, close, after;
    std::size_t n;
    Text result;
    std::vector<int> errors;
    std::vector<Files> files = {};
    nk::Limits limits = kDefaultLimits;
    RowAt at{};

    Text text() const {
        Text t = before;
        t.reserve(before.size() + (open.size() + close.size()) * n + middle.size() + after.size());
        for (std::size_t i = 0; i < n; ++i) t += open;
        t += middle;
        for (std::size_t i = 0; i < n; ++i) t += close;
        return t + after;
    }
};

const std::vector<LimitRow>& limitRows() {
    static const std::vector<LimitRow> rows = [] {
        std::vector<LimitRow> r;
        // clang-format off
        // Every command word and alias, nested inside itself, and a word that is none.
        std::vector<Text> words;
        for (const CommandRow& row : commandTable()) words.emplace_back(row.name);
        words.emplace_back(u"NOSUCH");
        for (const Text& w : words)
            r.push_back(LimitRow{"command", u"", u"[" + w + u"/", u"1", u"]", u"", kDeep, u"", {10}});
        r.push_back(LimitRow{"command without words", u"", u"[", u"", u"]", u"", kDeep, u"", {10}});
        for (const CommandRow& row : hideTable())
            r.push_back(LimitRow{"HIDE function", u"", u"[HIDE/" + Text(row.name) + u"/", u"1", u"]", u"", kDeep, u"", {10}});
        r.push_back(LimitRow{"HIDE strReplace", u"", u"[HIDE/strReplace/", u"a", u"/0/0/a/b]", u"", kDeep, u"", {10}});
        r.push_back(LimitRow{"HIDE caldblKeisan", u"", u"[HIDE/caldblKeisan/", u"1", u"/1/4]", u"", kDeep, u"", {10}});
        r.push_back(LimitRow{"CAL in a sum", u"", u"[CAL/1+", u"1", u"]", u"", kDeep, u"", {10}});
        r.push_back(LimitRow{"CAL after text", u"", u"x[CAL/", u"1", u"]y", u"", kDeep, u"", {10}});
        // Expressions inside one CAL.
        r.push_back(LimitRow{"function calls", u"[CAL/", u"SIN(", u"1", u")", u"]", kDeep, u"", {10}});
        r.push_back(LimitRow{"calls in sums", u"[CAL/", u"ABS(1+", u"1", u")", u"]", kDeep, u"", {10}});
        r.push_back(LimitRow{"mixed calls", u"[CAL/", u"HARCCOTAN(TAX(", u"1", u"))", u"]", kDeep / 2, u"", {10}});
        r.push_back(LimitRow{"calls, 5000 deep", u"[CAL/", u"ABS(", u"1", u")", u"]", 5000, u"", {10}});
        r.push_back(LimitRow{"groups on the right", u"[CAL/", u"1+(", u"1", u")", u"]", kDeep, u"", {10}});
        r.push_back(LimitRow{"groups on the left", u"[CAL/", u"(", u"1", u"+1)", u"]", kDeep, u"", {10}});
        r.push_back(LimitRow{"groups, 4000 deep", u"[CAL/", u"1+(", u"1", u")", u"]", 4000, u"", {10}});
        r.push_back(LimitRow{"enclosing groups", u"[CAL/", u"(", u"2", u")", u"]", kDeep, u"", {29}});
        r.push_back(LimitRow{"enclosing groups, 5000 deep", u"[CAL/", u"(", u"2", u")", u"]", 5000, u" 2", {}});
        r.push_back(LimitRow{"unary minus", u"[CAL/", u"-(", u"1", u")", u"]", kDeep, u"", {10}});
        r.push_back(LimitRow{"unary minus, 4000 deep", u"[CAL/", u"-(", u"1", u")", u"]", 4000, u"", {10}});
        r.push_back(LimitRow{"minus signs", u"[CAL/", u"-", u"1", u"", u"]", kDeep, u"", {29}});
        r.push_back(LimitRow{"operator chain", u"[CAL/", u"1+", u"1", u"", u"]", kDeep, u"", {29}});
        r.push_back(LimitRow{"power chain", u"[CAL/", u"1^", u"1", u"", u"]", kDeep, u"", {29}});
        // The bounds on sizes, each shrunk so that a short text reaches it.
        // A store that doubles itself: a text may grow to the bound on its length,
        // no further; the last doubling's text is 2^12 and the command's own words.
        const Text doubled = u"[SET/USR/1/[GET/USR/1][GET/USR/1]]";
        const nk::Limits text12{.textLength = 1 << 12};
        r.push_back(LimitRow{"store doubled to 2^11 characters", u"[SET/USR/1/x]", doubled, u"", u"", u"", 11, u"", {}, {}, text12});
        r.push_back(LimitRow{"store doubled beyond 2^12", u"[SET/USR/1/x]", doubled, u"", u"", u"", 12, u"", {10}, {}, text12});
        // An expression may be as long as its bound, as given and after its calls
        // are written out; a longer one is refused before any table is built for it.
        const nk::Limits expression10{.expressionLength = 1 << 10};
        r.push_back(LimitRow{"CAL of 2^10 characters", u"[SET/USR/1/x]", doubled, u"", u"", u"[CAL/[GET/USR/1]]", 10, u"", {38, 29}, {}, expression10});
        r.push_back(LimitRow{"CAL of 2^11 characters", u"[SET/USR/1/x]", doubled, u"", u"", u"[CAL/[GET/USR/1]]", 11, u"", {10}, {}, expression10});
        r.push_back(LimitRow{"HIDE calDbdCaluKakko of 2^11 characters", u"[SET/USR/1/x]", doubled, u"", u"", u"[HIDE/calDbdCaluKakko/[GET/USR/1]]", 11, u"", {10}, {}, expression10});
        // 128 calls of 6 characters fit; their values, of 19 each, do not.
        r.push_back(LimitRow{"calls whose values outgrow 2^10 characters", u"[SET/USR/1/SIN(1)]", doubled, u"", u"", u"[CAL/[GET/USR/1]]", 7, u"", {10}, {}, expression10});
        // Nested scans that each gather a long text count together: seven of 2^9
        // characters fit in 2^12, nine do not.
        const Text doubledTo9 = [&] {
            Text t = u"[SET/USR/1/x]";
            for (int k = 0; k < 9; ++k) t += doubled;
            return t;
        }();
        r.push_back(LimitRow{"7 nested scans of 2^9 characters", doubledTo9, u"[COM/[GET/USR/1]", u"", u"]", u"", 7, u"", {}, {}, text12});
        r.push_back(LimitRow{"9 nested scans of 2^9 characters", doubledTo9, u"[COM/[GET/USR/1]", u"", u"]", u"", 9, u"", {10}, {}, text12});
        // The results of one run's commands add up to their bound at most: a store
        // of 2^10, made with 2^11 characters of results, read back five times stays
        // below 2^13, seven times does not.
        const nk::Limits results13{.runResults = 1 << 13};
        const Text readBack = u"[SET/USR/2/[GET/USR/1]]";
        r.push_back(LimitRow{"a long store read back 5 times", u"[SET/USR/1/x]", doubled, u"", u"",
                             readBack + readBack + readBack + readBack + readBack, 10, u"", {}, {}, results13});
        r.push_back(LimitRow{"a long store read back 7 times", u"[SET/USR/1/x]", doubled, u"", u"",
                             readBack + readBack + readBack + readBack + readBack + readBack + readBack,
                             10, u"", {10}, {}, results13});
        // The files that RUN scans count as well, twice: a file of 2^10 characters of
        // one comment, whose result is empty, runs four times, not five.
        const std::string quiet = "[COM/" + std::string((std::size_t{1} << 10) - 6, 'x') + "]";
        r.push_back(LimitRow{"a long file run 4 times", u"", u"[RUN/q.nk]", u"", u"", u"", 4, u"", {}, {{"q.nk", quiet}}, results13});
        r.push_back(LimitRow{"a long file run 5 times", u"", u"[RUN/q.nk]", u"", u"", u"", 5, u"", {10}, {{"q.nk", quiet}}, results13});
        // HIDE strReplace grows a text to its bound and no further, and restarts a
        // bounded number of times: a text replaced only in part is error 10.
        const nk::Limits replace10{.replaceLength = 1 << 10};
        r.push_back(LimitRow{"strReplace growing to 2^10", u"[HIDE/strReplace/", u"a", u"", u"", u"/0/0/a/aa]", 512, Text(1024, u'a'), {}, {}, replace10});
        r.push_back(LimitRow{"strReplace growing beyond 2^10", u"[HIDE/strReplace/", u"a", u"", u"", u"/0/0/a/aa]", 513, u"", {10}, {}, replace10});
        // Moving k b past k a takes k² restarts of 4 steps each.
        const nk::Limits steps10{.replaceSteps = 1 << 10};
        r.push_back(LimitRow{"strReplace restarting 256 times", u"[HIDE/strReplace/" + Text(16, u'b'), u"a", u"", u"", u"/0/0/ba/ab]", 16, Text(16, u'a') + Text(16, u'b'), {}, {}, steps10});
        r.push_back(LimitRow{"strReplace restarting 289 times", u"[HIDE/strReplace/" + Text(17, u'b'), u"a", u"", u"", u"/0/0/ba/ab]", 17, u"", {10}, {}, steps10});
        // Files running inside one another hold their texts together.
        const nk::Limits files12{.runFilesHeld = 1 << 12};
        // n.nk down to 1.nk, each a RUN of the next (10 characters) and a comment,
        // 2^10 in all.
        const auto chainOf = [](int n) {
            const std::string comment = "[COM/" + std::string((std::size_t{1} << 10) - 16, 'x') + "]";
            std::vector<Files> files;
            for (int k = n; k >= 1; --k)
                files.push_back({std::to_string(k) + ".nk", (k > 1 ? "[RUN/" + std::to_string(k - 1) + ".nk]" : "") + comment});
            return files;
        };
        r.push_back(LimitRow{"3 files of 2^10 running inside one another", u"", u"", u"[RUN/3.nk]", u"", u"", 0, u"", {}, chainOf(3), files12});
        r.push_back(LimitRow{"5 files of 2^10 running inside one another", u"", u"", u"[RUN/5.nk]", u"", u"", 0, u"", {10}, chainOf(5), files12});
        r.push_back(LimitRow{"store doubled in a file that runs itself", u"", u"", u"[RUN/grow.nk]", u"", u"", 0, u"", {10},
                             {{"grow.nk", "[SET/USR/1/[GET/USR/1][GET/USR/1]x][RUN/grow.nk]"}}});
        // Files that run themselves or each other.
        r.push_back(LimitRow{"RUN itself", u"", u"", u"[RUN/self.nk]", u"", u"", 0, u"", {10}, {{"self.nk", "[RUN/self.nk]"}}});
        r.push_back(LimitRow{"RUN each other", u"", u"", u"[RUN/a.nk]", u"", u"", 0, u"", {10},
                     {{"a.nk", "a[RUN/b.nk]"}, {"b.nk", "b[RUN/a.nk]"}}});
        r.push_back(LimitRow{"RUN inside CAL", u"", u"", u"[RUN/c.nk]", u"", u"", 0, u"", {10}, {{"c.nk", "[CAL/1+[RUN/c.nk]]"}}});
        // clang-format on
        return r;
    }();
    return rows;
}

class Limits : public ::testing::TestWithParam<std::size_t> {
  protected:
    void check(bool smallStack) {
        const LimitRow& row = limitRows()[GetParam()];
        const Text text = row.text();
        NK_TRACE_ROW(row);
        SCOPED_TRACE(std::string(row.name) + ": " + toUtf8(text.substr(0, 40)));
        FakePlatform platform;
        for (const Files& f : row.files) platform.writeFile(f.name, f.bytes);
        TestEngine engine(platform, row.limits);
        RunResult r, after;
        auto body = [&] {
            r = engine.run(text);
            // The engine is still usable afterwards.
            after = engine.run(u"[CAL/1+2]");
        };
        if (smallStack) {
            runOnStack(kSmallStack, body);
        } else {
            body();
        }
        // Errors do not unwind: the level that meets the limit may raise it at
        // more than one of its checkpoints.
        r.errors.erase(std::unique(r.errors.begin(), r.errors.end()), r.errors.end());
        EXPECT_EQ(r.errors, row.errors);
        EXPECT_EQ(r.text, row.result);
        EXPECT_EQ(after.text, u" 3");
        EXPECT_EQ(engine.depth(), 0);
    }
};

TEST_P(Limits, MainThread) { check(false); }
TEST_P(Limits, SmallStack) { check(true); }

INSTANTIATE_TEST_SUITE_P(Rows, Limits, ::testing::Range<std::size_t>(0, limitRows().size()));

}  // namespace
}  // namespace nk::test

namespace nk::test {
namespace {

// The WebAssembly build has no exceptions: there the allocation ends the program.
#if defined(__cpp_exceptions)
class OutOfMemory : public EngineTest {};

// Memory may run out anywhere: here inside a message box, deep in nested
// commands, inside a RUN file and inside a long indexed text.
TEST_F(OutOfMemory, EndsTheRunWithError10AndTheEngineGoesOn) {
    platform.writeFile("m.nk", "[CAL/1+[MSG/x]]");
    int left = 0;
    platform.duringDialog = [&left] {
        if (left > 0 && --left == 0) throw std::bad_alloc();
    };
    const Text longText = Text(5000, u'a') + u"[COM/[CAL/[MSG/x]]]" + Text(5000, u'b');
    struct Row {
        Text text;
        int failingMessage;
        RowAt at{};
    };
    const Row rows[] = {
        Row{u"[MSG/x]", 1}, Row{u"[CAL/[COM/[MSG/x]]]", 1},   Row{u"[RUN/m.nk]", 1},
        Row{longText, 1},   Row{u"[MSG/a][MSG/b][MSG/c]", 3},
    };
    for (const auto& row : rows) {
        NK_TRACE_ROW(row);
        SCOPED_TRACE(toUtf8(row.text.substr(0, 30)));
        left = row.failingMessage;
        const RunResult r = run(row.text);
        EXPECT_EQ(r.errors, std::vector<int>{10});
        EXPECT_EQ(r.text, u"");
        EXPECT_EQ(engine.depth(), 0);
        EXPECT_EQ(engine.budget().filesHeld(), 0u);
        EXPECT_EQ(run(u"[CAL/1+2]").text, u" 3");
        // A long text's bracket index is gone with its run.
        EXPECT_EQ(run(u"[COM/" + Text(5000, u'x') + u"]y").text, u"y");
    }
}
#endif

}  // namespace
}  // namespace nk::test

namespace nk::test {
namespace {

// Runs body on the main thread and again on a 1 MiB stack.
void onBothStacks(const std::function<void()>& body) {
    {
        SCOPED_TRACE("main thread");
        body();
    }
    SCOPED_TRACE("1 MiB stack");
    runOnStack(kSmallStack, body);
}

Text times(const Text& unit, std::size_t n) {
    Text t;
    t.reserve(unit.size() * n);
    for (std::size_t i = 0; i < n; ++i) t += unit;
    return t;
}

TEST(LongAndRepeated, TextsAndRunsOfAMillionCharacters) {
    struct Row {
        const char* name;
        Text text, result;
        std::vector<int> errors;
        RowAt at{};
    };
    const Row rows[] = {
        Row{"plain text", times(u"ぽ", 1000000), times(u"ぽ", 1000000), {}},
        Row{"one long comment", u"[COM/" + times(u"x", 1000000) + u"]", u"", {}},
        Row{"a long number", u"[CAL/" + times(u"1", 1000000) + u"]", u"", {29}},
        Row{"a long sum", u"[CAL/" + times(u"1+", 500000) + u"1]", u"", {29}},
        Row{"100000 commands", times(u"[CAL/1+2]", 100000), times(u" 3", 100000), {}},
        Row{"100000 stores", times(u"[SET/USR/1/x][GET/USR/1]", 100000), times(u"x", 100000), {}},
        Row{"100000 escapes", times(u"[(][)][SURASSYU]", 100000), times(u"[]/", 100000), {}},
        Row{"strReplace, empty search", u"[HIDE/strReplace/abc/0/0//x]", u"abc", {}},
        Row{"strReplace, search in the replacement",
            u"[HIDE/strReplace/aaa/0/0/a/aa]",
            u"aaaaaa",
            {}},
        // Growth stops at 2^20 characters, with error 10.
        Row{"strReplace, runaway growth",
            u"[HIDE/strReplace/" + times(u"a", 600000) + u"/0/0/a/aa]",
            u"",
            {10}},
        // Each one moves a thousand b past a thousand a, a million restarts.
        Row{"strReplace restarting, 3 times",
            times(u"[HIDE/strReplace/" + times(u"b", 1000) + times(u"a", 1000) + u"/0/0/ba/ab]", 3),
            times(times(u"a", 1000) + times(u"b", 1000), 3),
            {}},
        Row{"strReplace restarting, 5 times",
            times(u"[HIDE/strReplace/" + times(u"b", 1000) + times(u"a", 1000) + u"/0/0/ba/ab]", 5),
            u"",
            {10}},
    };
    for (const auto& row : rows) {
        NK_TRACE_ROW(row);
        SCOPED_TRACE(row.name);
        onBothStacks([&] {
            FakePlatform platform;
            TestEngine engine(platform);
            const RunResult r = engine.run(row.text);
            const Text& result = r.text;
            EXPECT_EQ(r.errors, row.errors);
            EXPECT_TRUE(result == row.result) << result.size();
        });
    }
}

// Every operator and function at the ends of the double range: a number or a
// numbered error, never a crash, an infinity or a NaN written as a number.
TEST(LongAndRepeated, ExtremeOperandsGiveANumberOrANumberedError) {
    const Text big = u"1.7976931348623157E+308", tiny = u"4.9E-324";
    const Text values[] = {big, u"-" + big, tiny, u"-" + tiny, u"0", u"1"};
    const Text calValues[] = {u"1.7976931348623157*10^308",
                              u"(0-1.7976931348623157*10^308)",
                              u"0." + Text(323, u'0') + u"49",
                              u"0",
                              u"1",
                              u"(0-1)"};
    const char16_t* names[] = {
        u"ABS",     u"ATN",     u"COS",       u"EXP",       u"FIX",      u"INT",      u"LOG",
        u"RND",     u"SGN",     u"SIN",       u"SQR",       u"TAN",      u"SEC",      u"COSEC",
        u"COTAN",   u"ARCSIN",  u"ARCCOS",    u"ARCSEC",    u"ARCCOSEC", u"ARCCOTAN", u"HSIN",
        u"HCOS",    u"HTAN",    u"HSEC",      u"HCOSEC",    u"HCOTAN",   u"HARCSIN",  u"HARCCOS",
        u"HARCTAN", u"HARCSEC", u"HARCCOSEC", u"HARCCOTAN", u"TAX",      u"TAXIN",    u"TAXRM"};
    const std::vector<int> allowed = {10, 19, 27, 30, 31, 32};
    onBothStacks([&] {
        FakePlatform platform;
        TestEngine engine(platform);
        auto check = [&](const Text& text) {
            SCOPED_TRACE(toUtf8(text.substr(0, 60)));
            const RunResult r = engine.run(text);
            const Text& result = r.text;
            for (int n : r.errors)
                EXPECT_NE(std::find(allowed.begin(), allowed.end(), n), allowed.end());
            if (!r.failed) {
                EXPECT_EQ(result.find(u"nan"), Text::npos);
                EXPECT_EQ(result.find(u"inf"), Text::npos);
                EXPECT_FALSE(result.empty());
            }
        };
        for (int code = 0; code < 16; ++code)
            for (const Text& a : values)
                for (const Text& b : values)
                    check(u"[HIDE/caldblKeisan/" + a + u"/" + b + u"/" +
                          Text(1, u"0123456789"[code % 10]) +
                          (code >= 10 ? Text(1, u"012345"[code - 10]) : Text()) + u"]");
        for (const char16_t* op :
             {u"^", u"*", u"/", u"%", u"+", u"-", u"=", u"<=", u">=", u"<>", u"<", u">"})
            for (const Text& a : calValues)
                for (const Text& b : calValues) check(u"[CAL/" + a + op + b + u"]");
        for (const char16_t* name : names)
            for (const Text& a : calValues) check(u"[CAL/" + Text(name) + u"(" + a + u")]");
        Text report;
        EXPECT_EQ(engine.strNkaloMain(u"[CAL/1+2]", report), u" 3");
    });
}

}  // namespace
}  // namespace nk::test

namespace nk::test {
namespace {

// Every input a fuzzer once stumbled on, as the fuzz targets run it.
TEST(FuzzRegressions, EachEndsAndTheEngineGoesOn) {
    namespace fs = std::filesystem;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(NKALO_FUZZ_REGRESSIONS)) {
        if (entry.path().filename() == "README") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = nk::test::fileBytes(entry.path());
        const Text text = fromUtf8(bytes);
        onBothStacks([&] {
            FakePlatform platform;
            platform.openResult = false;
            TestEngine engine(platform);
            Text report;
            engine.strNkaloMain(text, report);
            engine.strNkaloMain(u"[CAL/" + text + u"]", report);
            report.clear();
            // The input may have set its own pattern.
            EXPECT_EQ(engine.strNkaloMain(u"[SET/NKALO/CalFormat/NKALO][CAL/1+2]", report),
                      engine.endFlag() ? u"" : u" 3");
            EXPECT_EQ(engine.depth(), 0);
        });
        ++count;
    }
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace nk::test
