// The evaluator's tables against the plain rules they stand in for: the count
// check, the scanner's walk to a closing bracket, and a search of the text.
#include <optional>
#include <random>

#include "eval/functions.h"
#include "eval/model.h"
#include "tests/engine/eval_test_helpers.h"

namespace nk::test {
namespace {

// Every text of up to maxLength characters over "(", ")" and "x".
std::vector<Text> allTexts(std::size_t maxLength) {
    std::vector<Text> out{Text()};
    for (std::size_t at = 0; at < out.size(); ++at) {
        if (out[at].size() == maxLength) continue;
        for (const char16_t c : {u'(', u')', u'x'}) out.push_back(out[at] + c);
    }
    return out;
}

class EvalModel : public EngineTest {
  protected:
    void reset() {
        engine.NkaloInit();  // lifts an end
        engine.run(u"");     // a fresh error state
    }
};

TEST_F(EvalModel, TheDepthTableAgreesWithTheCountCheck) {
    for (const Text& text : allTexts(7)) {
        const ev::Buf buf(text, false);
        for (ev::Pos b = 0; b <= buf.size(); ++b)
            for (ev::Pos e = b; e <= buf.size(); ++e) {
                reset();
                chkKakkoSuu(engine,
                            TextView(text).substr(static_cast<std::size_t>(b),
                                                  static_cast<std::size_t>(e - b)),
                            u')');
                ASSERT_EQ(buf.balanced(b, e), !engine.errorPending())
                    << toUtf8(text) << " [" << b << ", " << e << ")";
            }
    }
}

struct Found {
    std::optional<std::size_t> at;
    std::vector<int> errors;
    bool operator==(const Found&) const = default;
};

// The ")" closing the "(" at p in text cut at e, as the scanner finds it and as
// the evaluator finds it by its tables, each on a fresh engine in the same state.
TEST_F(EvalModel, TheTablesFindTheClosingBracketAsTheWalkDoes) {
    enum class State { Clean, Pending, Ended };
    for (const Text& text : allTexts(7)) {
        const ev::Buf buf(text, false);
        for (std::size_t p = 0; p < text.size(); ++p) {
            if (text[p] != u'(') continue;
            for (std::size_t e = p + 1; e <= text.size(); ++e)
                for (const State state : {State::Clean, State::Pending, State::Ended}) {
                    auto find = [&](auto how) {
                        reset();
                        if (state == State::Pending) engine.setErrMsg(u"x");
                        if (state == State::Ended) engine.end();
                        Found f{how(engine), {}};
                        f.errors = engine.errorNumbers();
                        return f;
                    };
                    const Found walked = find([&](Engine& en) -> std::optional<std::size_t> {
                        const std::size_t m =
                            en.matchBracket(TextView(text).substr(0, e), p + 1, u'(', u')');
                        if (m == Text::npos) return std::nullopt;
                        return m;
                    });
                    const Found tabled = find([&](Engine& en) -> std::optional<std::size_t> {
                        const ev::Pos m = ev::matchParen(en, buf, static_cast<ev::Pos>(p),
                                                         static_cast<ev::Pos>(e));
                        if (m < 0) return std::nullopt;
                        return static_cast<std::size_t>(m);
                    });
                    ASSERT_EQ(walked, tabled) << toUtf8(text) << " at " << p << " cut at " << e
                                              << " state " << static_cast<int>(state);
                }
        }
    }
}

// The first occurrence of pat lying wholly in [from, e) as a plain search finds it.
ev::Pos searched(const Text& text, TextView pat, ev::Pos from, ev::Pos e) {
    if (pat.empty() || from + static_cast<ev::Pos>(pat.size()) > e) return -1;
    const std::size_t p =
        TextView(text)
            .substr(static_cast<std::size_t>(from), static_cast<std::size_t>(e - from))
            .find(pat);
    return p == TextView::npos ? -1 : from + static_cast<ev::Pos>(p);
}

// Long ranges are searched in occurrence lists built once per text: operators
// that overlap ("<=>", "==="), names inside names ("ARCSIN(" holds "SIN("), and
// names cut off by the range's ends must come out as a search finds them.
TEST_F(EvalModel, TheOccurrenceListsFindWhatASearchFinds) {
    reset();
    std::vector<Text> pieces{u"(", u")", u"1", u"2.5", u" ", u"=", u"!", u"度", u"X"};
    for (const SignEntry& row : engine.SignTable) {
        ASSERT_FALSE(row.Symbol.empty());
        pieces.push_back(row.Symbol);
    }
    for (const ev::FunctionRow& f : ev::kFunctions) pieces.push_back(Text(f.name) + u"(");
    for (const ev::FunctionRow& f : ev::kFunctions) pieces.push_back(Text(f.name));
    std::mt19937 rng(20261220);
    for (int round = 0; round < 300; ++round) {
        Text text;
        const int count = std::uniform_int_distribution<int>(1, 120)(rng);
        for (int i = 0; i < count; ++i)
            text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(rng)];
        const ev::Buf buf(text, true);
        const auto n = static_cast<ev::Pos>(text.size());
        for (int cut = 0; cut < 20; ++cut) {
            ev::Pos from = std::uniform_int_distribution<ev::Pos>(0, n)(rng);
            ev::Pos e = std::uniform_int_distribution<ev::Pos>(0, n)(rng);
            if (from > e) std::swap(from, e);
            for (int row = 0; row < static_cast<int>(engine.SignTable.size()); ++row)
                ASSERT_EQ(
                    buf.findSign(engine, row, from, e),
                    searched(text, engine.SignTable[static_cast<std::size_t>(row)].Symbol, from, e))
                    << toUtf8(text) << " row " << row << " [" << from << ", " << e << ")";
            for (int idx = 0; idx < ev::kFunctionCount; ++idx)
                ASSERT_EQ(buf.findCall(idx, from, e),
                          searched(text, Text(ev::kFunctions[idx].name) + u"(", from, e))
                    << toUtf8(text) << " function " << idx << " [" << from << ", " << e << ")";
        }
    }
}

// Every answer a Buf gives about its text, as one list to compare.
std::vector<ev::Pos> answers(const ev::Buf& b) {
    std::vector<ev::Pos> out{b.size(), static_cast<ev::Pos>(b.chars().w[0] & 0xFFFFFFFF),
                             static_cast<ev::Pos>(b.chars().w[0] >> 32),
                             static_cast<ev::Pos>(b.chars().w[1] & 0xFFFFFFFF),
                             static_cast<ev::Pos>(b.chars().w[1] >> 32)};
    for (ev::Pos i = 0; i <= b.size(); ++i) {
        out.push_back(b.match(i));
        out.push_back(b.nextOpen(i));
        out.push_back(b.nextClose(i));
        out.push_back(b.bad(0, i));
        out.push_back(b.pairs(0, i));
        for (ev::Pos j = i; j <= b.size(); ++j) out.push_back(b.balanced(i, j));
    }
    return out;
}

// A Buf that takes the tables of its shared start from another must answer as
// one built from nothing: the opens still open where the texts part, closes on
// both sides, a pair across the parting, characters only one side has.
TEST_F(EvalModel, ABufBuiltOnAnotherAnswersAsABuiltOneDoes) {
    const std::vector<Text> pieces{u"(", u")", u"(", u")", u"1", u".", u"X", u"+", u" ", u"度"};
    std::mt19937 rng(20261221);
    auto randomText = [&](int most) {
        Text t;
        const int count = std::uniform_int_distribution<int>(0, most)(rng);
        for (int i = 0; i < count; ++i)
            t += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(rng)];
        return t;
    };
    for (int round = 0; round < 2000; ++round) {
        const Text parentText = randomText(30);
        const ev::Buf parent(parentText, true);
        const auto common = std::uniform_int_distribution<std::size_t>(0, parentText.size())(rng);
        const Text text = parentText.substr(0, common) + randomText(10);
        const ev::Buf built(text, true);
        const ev::Buf continued(text, true, &parent, static_cast<ev::Pos>(common));
        ASSERT_EQ(answers(continued), answers(built))
            << toUtf8(parentText) << " -> " << toUtf8(text) << " sharing " << common;
    }
}

TEST(EvalModelText, SharedPrefixCountsTheCommonStart) {
    const Text longText(5000, u'x');
    struct Row {
        Text a, b;
        ev::Pos shared;
    };
    for (const Row& r : std::vector<Row>{
             {u"", u"", 0},
             {u"abc", u"", 0},
             {u"abc", u"abd", 2},
             {u"abc", u"abcdef", 3},
             {longText, longText, 5000},
             {longText, longText + u"y", 5000},
             {longText.substr(0, 3000) + u"y" + longText, longText, 3000},
             {longText.substr(0, 1024) + u"y", longText, 1024},
         })
        EXPECT_EQ(ev::sharedPrefix(r.a, r.b), r.shared) << toUtf8(r.a.substr(0, 20));
}

}  // namespace
}  // namespace nk::test
