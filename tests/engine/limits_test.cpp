// The limits as a contract: every construct nested or repeated far beyond what
// the engine accepts ends with a numbered error or a defined result, on the main
// thread and on a thread with a 1 MiB stack alike.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/nkalo_test.h"
#include "tests/support/stack_thread.h"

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
        // Every command word and alias, nested inside itself.
        const char16_t* words[] = {
            u"DBG1",    u"COM",      u"",        u"MSG",      u"MSGBOX",         u"メッセージ", u"SET",
            u"設定",    u"GET",      u"取得",    u"TIME",     u"時間",           u"DATE",       u"日にち",
            u"PRINT",   u"印刷",     u"CAL",     u"計算<16>", u"GETWORD",        u"文字取出",   u"FILELEN",
            u"ファイルサイズ", u"VER", u"INPUTBOX", u"ENT",    u"EARLYVAL",       u"CHKVER",     u"FILE",
            u"RUN",     u"進数",     u"HEX",     u"16進数",   u"16進",           u"OCT",        u"8進数",
            u"DIR",     u"HIDE",     u"(",       u")",        u"SURASSYU",       u"NOSUCH"};
        for (const char16_t* w : words)
            r.push_back({"command", u"", u"[" + Text(w) + u"/", u"1", u"]", u"", kDeep, u"", {10}});
        r.push_back({"command without words", u"", u"[", u"", u"]", u"", kDeep, u"", {10}});
        r.push_back({"HIDE strReplace", u"", u"[HIDE/strReplace/", u"a", u"/0/0/a/b]", u"", kDeep, u"", {10}});
        r.push_back({"HIDE caldblKeisan", u"", u"[HIDE/caldblKeisan/", u"1", u"/1/4]", u"", kDeep, u"", {10}});
        r.push_back({"CAL in a sum", u"", u"[CAL/1+", u"1", u"]", u"", kDeep, u"", {10}});
        r.push_back({"CAL after text", u"", u"x[CAL/", u"1", u"]y", u"", kDeep, u"", {10}});
        // Expressions inside one CAL.
        r.push_back({"function calls", u"[CAL/", u"SIN(", u"1", u")", u"]", kDeep, u"", {10}});
        r.push_back({"calls in sums", u"[CAL/", u"ABS(1+", u"1", u")", u"]", kDeep, u"", {10}});
        r.push_back({"mixed calls", u"[CAL/", u"HARCCOTAN(TAX(", u"1", u"))", u"]", kDeep / 2, u"", {10}});
        r.push_back({"calls, 5000 deep", u"[CAL/", u"ABS(", u"1", u")", u"]", 5000, u"", {10}});
        r.push_back({"groups on the right", u"[CAL/", u"1+(", u"1", u")", u"]", kDeep, u"", {29}});
        r.push_back({"groups on the left", u"[CAL/", u"(", u"1", u"+1)", u"]", kDeep, u"", {29}});
        r.push_back({"groups, 4000 deep", u"[CAL/", u"1+(", u"1", u")", u"]", 4000, u"", {10}});
        r.push_back({"enclosing groups", u"[CAL/", u"(", u"2", u")", u"]", kDeep, u"", {29}});
        r.push_back({"enclosing groups, 5000 deep", u"[CAL/", u"(", u"2", u")", u"]", 5000, u" 2", {}});
        r.push_back({"unary minus", u"[CAL/", u"-(", u"1", u")", u"]", kDeep, u"", {29}});
        r.push_back({"unary minus, 4000 deep", u"[CAL/", u"-(", u"1", u")", u"]", 4000, u"", {10}});
        r.push_back({"minus signs", u"[CAL/", u"-", u"1", u"", u"]", kDeep, u"", {29}});
        r.push_back({"operator chain", u"[CAL/", u"1+", u"1", u"", u"]", kDeep, u"", {29}});
        r.push_back({"power chain", u"[CAL/", u"1^", u"1", u"", u"]", kDeep, u"", {29}});
        // Files that run themselves or each other.
        r.push_back({"RUN itself", u"", u"", u"[RUN/self.nk]", u"", u"", 0, u"", {10}, {{"self.nk", "[RUN/self.nk]"}}});
        r.push_back({"RUN each other", u"", u"", u"[RUN/a.nk]", u"", u"", 0, u"", {10},
                     {{"a.nk", "a[RUN/b.nk]"}, {"b.nk", "b[RUN/a.nk]"}}});
        r.push_back({"RUN inside CAL", u"", u"", u"[RUN/c.nk]", u"", u"", 0, u"", {10}, {{"c.nk", "[CAL/1+[RUN/c.nk]]"}}});
        return r;
    }();
    return rows;
}

class Limits : public ::testing::TestWithParam<std::size_t> {
  protected:
    void check(bool smallStack) {
        const LimitRow& row = limitRows()[GetParam()];
        const Text text = row.text();
        SCOPED_TRACE(std::string(row.name) + ": " + toUtf8(text.substr(0, 40)));
        FakePlatform platform;
        for (const Files& f : row.files) platform.writeFile(f.name, f.bytes);
        Engine engine(platform);
        RunResult r, after;
        auto body = [&] {
            r.result = engine.strNkaloMain(text, r.report);
            r.errors = errorNumbers(r.report);
            // The engine is still usable afterwards.
            after.result = engine.strNkaloMain(u"[CAL/1+2]", after.report);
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
        EXPECT_EQ(r.result, row.result);
        EXPECT_EQ(after.result, u" 3");
        EXPECT_EQ(engine.depth, 0);
    }
};

TEST_P(Limits, MainThread) { check(false); }
TEST_P(Limits, SmallStack) { check(true); }

INSTANTIATE_TEST_SUITE_P(Rows, Limits, ::testing::Range<std::size_t>(0, limitRows().size()));

}  // namespace
}  // namespace nk::test

namespace nk::test {
namespace {

class OutOfMemory : public EngineTest {};

// Memory may run out anywhere: here inside a message box, deep in nested
// commands, inside a RUN file and inside a long indexed text.
TEST_F(OutOfMemory, EndsTheRunWithError10AndTheEngineGoesOn) {
    platform.writeFile("m.nk", "[CAL/1+[MSG/x]]");
    int left = 0;
    platform.onMessage = [&left] {
        if (left > 0 && --left == 0) throw std::bad_alloc();
    };
    const Text longText = Text(5000, u'a') + u"[COM/[CAL/[MSG/x]]]" + Text(5000, u'b');
    const struct {
        Text text;
        int failingMessage;
    } rows[] = {
        {u"[MSG/x]", 1}, {u"[CAL/[COM/[MSG/x]]]", 1}, {u"[RUN/m.nk]", 1}, {longText, 1},
        {u"[MSG/a][MSG/b][MSG/c]", 3},
    };
    for (const auto& [text, failingMessage] : rows) {
        SCOPED_TRACE(toUtf8(text.substr(0, 30)));
        left = failingMessage;
        const RunResult r = run(text);
        EXPECT_EQ(r.errors, std::vector<int>{10});
        EXPECT_EQ(r.result, u"");
        EXPECT_EQ(engine.depth, 0);
        EXPECT_EQ(engine.runTextHeld, 0u);
        EXPECT_EQ(run(u"[CAL/1+2]").result, u" 3");
        // A long text's bracket index is gone with its run.
        EXPECT_EQ(run(u"[COM/" + Text(5000, u'x') + u"]y").result, u"y");
    }
}

}  // namespace
}  // namespace nk::test
