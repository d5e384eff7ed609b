#include "eval/functions.h"

#include <cmath>
#include <cstdint>

#include "eval/eval.h"
#include "eval/model.h"
#include "eval/numbers.h"

namespace nk {

namespace ev {

namespace {

// What a call becomes when its ")" cannot be found; the text after it is dropped.
constexpr TextView kUnclosed = u"( 0)";

double callFunction(Engine& en, int idx, View arg) {
    const double x = evalMain(en, arg);
    return applyFunction(en, idx, x, arg.text());
}

// The value of a call whose argument is an earlier call's value; false when the
// parenthesis of that value cannot be matched.
[[gnu::noinline]] bool callValue(Engine& en, int idx, Text& value) {
    const bool nested = value.find(u'(', 1) != Text::npos;
    if (en.endFlag() || (nested && en.errorPending())) return false;
    const Buf inner(value.substr(1, value.size() - 2), true);
    value = strCalValToExpr(callFunction(en, idx, whole(inner)));
    return true;
}

// One name's calls, left to right, each replaced by its value.
Text callPass(Engine& en, View w, int idx, Pos q) {
    const Buf& b = *w.buf;
    const TextView name = kFunctions[idx].name;
    const std::size_t len = name.size();
    Text out;
    Pos cursor = w.b;
    while (q >= 0) {
        out.append(b.text(), static_cast<std::size_t>(cursor),
                   static_cast<std::size_t>(q - cursor));
        const Pos open = q + static_cast<Pos>(len);
        const Pos close = matchParen(en, b, open, w.e);
        if (close < 0) {
            out += kUnclosed;
            return out;
        }
        Text value = strCalValToExpr(callFunction(en, idx, View{&b, open + 1, close}));
        cursor = close + 1;
        // Letters left before the value may spell the name again, now calling the value.
        while (out.size() >= len && TextView(out).substr(out.size() - len) == name) {
            out.resize(out.size() - len);
            if (!callValue(en, idx, value)) {
                out += kUnclosed;
                return out;
            }
        }
        out += value;
        q = b.findCall(idx, cursor, w.e);
    }
    out.append(b.text(), static_cast<std::size_t>(cursor), static_cast<std::size_t>(w.e - cursor));
    return out;
}

}  // namespace

float FunctionStep::draw() const {
    std::uint64_t z = en_.platform().clockSeed() + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / 16777216.0f;
}

std::unique_ptr<Buf> expandCalls(Engine& en, View v) {
    std::unique_ptr<Buf> cur;
    if (v.buf->bad(v.b, v.e) == 0) return cur;  // a call needs letters
    View w = v;
    // Longer names first: every name that ends with another has the higher index.
    for (int idx = kFunctionCount - 1; idx >= 0; --idx) {
        const Pos q = w.buf->findCall(idx, w.b, w.e);
        if (q < 0) continue;
        Text t = callPass(en, w, idx, q);
        // Values longer than their calls can make the text too long: nothing is left.
        if (tooLongToEvaluate(en, t.size())) return std::make_unique<Buf>(Text(), true);
        // The text up to the first call is unchanged (but for letters that spelled
        // the name again), and a call left open drops everything after it: a pass
        // on a long text often changes only its end.
        const Buf* const parent = w.b == 0 ? w.buf : nullptr;
        const Pos common =
            parent
                ? sharedPrefix(t, TextView(parent->text()).substr(0, static_cast<std::size_t>(q)))
                : 0;
        cur = std::make_unique<Buf>(std::move(t), true, parent, common);
        w = whole(*cur);
    }
    return cur;
}

[[gnu::noinline]] double applyFunction(Engine& en, int idx, double x, TextView argument) {
    const FunctionRow& f = kFunctions[idx];
    FunctionStep step(en);
    const double r = f.routine(step, x);
    if (step.domain != 0) {
        en.strNkaloErr(step.domain, Text(f.name) + u"(" + Text(argument) + u")");
        return 0;
    }
    if (!step.ok || !std::isfinite(r)) {
        en.strNkaloErr(27, Text(f.name) + u"," + Text(argument));
        return 0;
    }
    return r;
}

}  // namespace ev

Text strCalFunctionCall(Engine& e, const Text& text) {
    const ev::Buf b(text, true);
    const std::unique_ptr<ev::Buf> r = ev::expandCalls(e, ev::whole(b));
    return r ? r->text() : text;
}

double calDblFunction(Engine& e, const Text& name, const Text& argument) {
    const double x = dblCalMain(e, argument);
    for (int idx = 0; idx < ev::kFunctionCount; ++idx)
        if (ev::kFunctions[idx].name == name) return ev::applyFunction(e, idx, x, argument);
    e.strNkaloErr(33, name);
    return 0;
}

}  // namespace nk
