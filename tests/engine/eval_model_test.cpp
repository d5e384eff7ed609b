// The evaluator's tables against the plain rules they stand in for: the count
// check, and the scanner's walk to a closing bracket.
#include <optional>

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
        engine.clearErrMsg();
        engine.takeErrFlag();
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
                        f.errors = errorNumbers(engine.errMsg());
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

}  // namespace
}  // namespace nk::test
