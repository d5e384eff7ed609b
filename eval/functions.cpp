#include "eval/functions.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>

#include "eval/eval.h"
#include "eval/model.h"
#include "eval/numbers.h"
#include "eval/preprocess.h"

namespace nk {

namespace ev {

namespace {

// The angle of an argument in degrees that is more than one term ending in
// its mark: the value of its text with the marks as "(1)". Kept apart, so that
// its buffer does not widen the frames of nested calls.
[[gnu::noinline]] double degreesOfText(Engine& en, View arg) {
    Text text;
    inDegrees(arg, &text);
    const Buf b(std::move(text), true);
    return evalMain(en, whole(b));
}

// A trigonometric function on an argument that holds π or a degree mark: in
// degrees, the angle the text gives with its marks as 1; with π, its quarter
// turns; else its radians. Kept apart from the calls without either, whose
// frames nest as deep as before.
[[gnu::noinline]] double callOnAngle(Engine& en, int idx, View arg) {
    const InDegrees d = inDegrees(arg);
    if (d.kind == InDegrees::None) {
        const double x = evalMain(en, arg);
        const std::optional<Turn> turn = piQuarters(arg.text(), x);
        return applyFunction(en, idx, x, turn ? &*turn : nullptr, arg.text());
    }
    double degrees = 0;
    if (d.kind == InDegrees::Text)
        degrees = degreesOfText(en, arg);
    else  // an empty operand reads 0; a lone mark is one degree
        degrees = d.factor.empty() ? (d.zero ? 0 : 1) : evalMain(en, d.factor);
    if (d.negative) degrees = -degrees;
    // As the levels combine a sign or a product: 0 while an error is pending.
    if (d.operations && en.errorPending()) degrees = 0;
    const Turn turn = turnOfDegrees(degrees);
    return applyFunction(en, idx, 0, &turn, arg.text());
}

}  // namespace

double callFunction(Engine& en, int idx, View arg) {
    if (kFunctions[idx].angle && arg.buf->findConstant(arg.b, arg.e) >= 0)
        return callOnAngle(en, idx, arg);
    return applyFunction(en, idx, evalMain(en, arg), nullptr, arg.text());
}

namespace {

// What a call becomes when its ")" cannot be found; the text after it is dropped.
constexpr TextView kUnclosed = u"( 0)";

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

// x × m ÷ d with one rounding: the product's error and the quotient's remainder
// are both exact doubles, so they are carried into the last step.
double scaledQuotient(FunctionStep& s, double x, double m, double d) {
    if (d == 0) return s.fail();
    const double p = x * m;
    if (!std::isfinite(p)) return x / d * m;
    const double q = p / d;
    const double error = std::fma(x, m, -p), remainder = std::fma(-q, d, p);
    return q + (remainder + error) / d;
}

// ln(2/|x|) for the tiny |x| whose reciprocal would overflow; below 2^-28 the
// next term of the series (x²/4) is beyond the last digit.
constexpr double kTinyArea = 0x1p-28;
double lnTwoOver(double a) { return std::log(2.0) - std::log(a); }

}  // namespace

double sine(FunctionStep& s, double x) {
    const Turn* t = s.turn();
    return t ? sinOf(*t) : std::sin(x);
}
double cosine(FunctionStep& s, double x) {
    const Turn* t = s.turn();
    return t ? cosOf(*t) : std::cos(x);
}
double tangent(FunctionStep& s, double x) {
    const Turn* t = s.turn();
    return t ? tanOf(*t) : std::tan(x);
}
double secant(FunctionStep& s, double x) {
    const Turn* t = s.turn();
    return 1 / (t ? cosOf(*t) : std::cos(x));
}
double cosecant(FunctionStep& s, double x) {
    const Turn* t = s.turn();
    return 1 / (t ? sinOf(*t) : std::sin(x));
}
double cotangent(FunctionStep& s, double x) {
    const Turn* t = s.turn();
    return t ? cotOf(*t) : 1 / std::tan(x);
}

// Where cosh and sinh overflow their reciprocals are 2·e^-|x| (the rest of
// 1 + e^-2|x| is far below the last digit), doubles below the normal ones. Deep
// down e^-|x| has too few digits to be doubled: ln 2 - |x| loses less.
double twiceExpMinus(double a) { return a < 730 ? 2 * std::exp(-a) : std::exp(std::log(2.0) - a); }
double hyperbolicSecant(FunctionStep&, double x) {
    const double a = std::fabs(x);
    return a > kHyperbolicLimit ? twiceExpMinus(a) : 1 / std::cosh(x);
}
double hyperbolicCosecant(FunctionStep&, double x) {
    const double a = std::fabs(x);
    return a > kHyperbolicLimit ? std::copysign(twiceExpMinus(a), x) : 1 / std::sinh(x);
}

// acos(1/x) and asin(1/x) through sqrt(x² - 1) = sqrt(|x| - 1)·sqrt(|x| + 1):
// |x| - 1 is exact near 1, where 1/x would lose the digits of the angle.
double arcSecant(FunctionStep&, double x) {
    const double a = std::fabs(x);
    return std::atan2(std::sqrt(a - 1) * std::sqrt(a + 1), x > 0 ? 1.0 : -1.0);
}
double arcCosecant(FunctionStep&, double x) {
    const double a = std::fabs(x);
    return std::atan2(x > 0 ? 1.0 : -1.0, std::sqrt(a - 1) * std::sqrt(a + 1));
}

// acosh(1/x) = log1p((1 - x + sqrt((1 - x)(1 + x))) / x), exact in 1 - x near 1.
double areaSecant(FunctionStep&, double x) {
    if (x < kTinyArea) return lnTwoOver(x);
    const double below = 1 - x;
    return std::log1p((below + std::sqrt(below * (1 + x))) / x);
}
double areaCosecant(FunctionStep&, double x) {
    const double a = std::fabs(x);
    return std::copysign(a < kTinyArea ? lnTwoOver(a) : std::asinh(1 / a), x);
}
// atanh(1/x) = log1p(2 / (|x| - 1)) / 2, exact in |x| - 1 near 1.
double areaCotangent(FunctionStep&, double x) {
    const double a = std::fabs(x);
    return std::copysign(std::log1p(2 / (a - 1)) / 2, x);
}

double tax(FunctionStep& s, double x) { return scaledQuotient(s, x, s.rate(), 100); }
double taxIn(FunctionStep& s, double x) { return scaledQuotient(s, x, 100 + s.rate(), 100); }
double taxRemoved(FunctionStep& s, double x) { return scaledQuotient(s, x, 100, 100 + s.rate()); }

double random(FunctionStep& s, double x) {
    const float draw = s.draw();
    return std::floor(s.fin(s.fin((x - 1) + 1) * static_cast<double>(draw)) + 1);
}

// SplitMix64, seeded once: every call takes the next value, so draws in one
// clock step differ as much as any others.
float FunctionStep::draw() const {
    if (!en_.rndSeeded) {
        en_.rndState = en_.platform().clockSeed();
        en_.rndSeeded = true;
    }
    std::uint64_t z = (en_.rndState += 0x9E3779B97F4A7C15ull);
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

[[gnu::noinline]] double applyFunction(Engine& en, int idx, double x, const Turn* turn,
                                       TextView argument) {
    const FunctionRow& f = kFunctions[idx];
    if (const int error = domainError(f.domain, x)) {
        if (error == 27)
            en.strNkaloErr(27, Text(f.name) + u"," + Text(argument));
        else
            en.strNkaloErr(error, Text(f.name) + u"(" + Text(argument) + u")");
        return 0;
    }
    FunctionStep step(en, turn);
    const double r = f.routine(step, x);
    if (!step.ok || !std::isfinite(r)) {
        en.strNkaloErr(27, Text(f.name) + u"," + Text(argument));
        return 0;
    }
    // A value below the normal doubles keeps what digits it has: the number
    // text shows those.
    return r;
}

}  // namespace ev

Text strCalFunctionCall(Engine& e, const Text& text) {
    const ev::Buf b(text, true);
    const std::unique_ptr<ev::Buf> r = ev::expandCalls(e, ev::whole(b));
    return r ? r->text() : text;
}

double calDblFunction(Engine& e, const Text& name, const Text& argument) {
    int idx = 0;
    while (idx < ev::kFunctionCount && ev::kFunctions[idx].name != name) ++idx;
    // An angle is read from the text as the call's expansion reads it: prepared,
    // and only when its brackets pair (otherwise dblCalMain reports them).
    if (idx < ev::kFunctionCount && ev::kFunctions[idx].angle &&
        !ev::tooLongToEvaluate(e, argument.size())) {
        const ev::Buf raw(argument, false);
        if (raw.balanced(0, raw.size())) {
            const ev::Buf prepared(ev::prepareText(argument), true);
            if (prepared.balanced(0, prepared.size()))
                return ev::callFunction(e, idx, ev::whole(prepared));
        }
    }
    const double x = dblCalMain(e, argument);
    if (idx < ev::kFunctionCount) return ev::applyFunction(e, idx, x, nullptr, argument);
    e.strNkaloErr(33, name);
    return 0;
}

}  // namespace nk
