#include "eval/functions.h"

#include <cfloat>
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

// Whole multiples k of a right angle, as n度, n° and multiples of π give them:
// 3 units of 2^-53 of k·π/2 hold the two or three roundings such an argument
// carries (n × fl(π/180) is within 1.2, n·π/180 computed in another order within
// 2.1), while π's 15-digit texts (4·ATN(1) is 4.2 units away) stay as they are.
constexpr double kRightAngleTolerance = 3 * 0x1p-53;
// Beyond this many quarter turns the window would take in ever more arguments
// that are no right angle (a fraction 4e-16·|x| of all of them).
constexpr double kMaxQuarterTurns = 0x1p26;
// pi/2 as a double and what is left of it.
constexpr double kHalfPiHigh = 1.5707963267948966;
constexpr double kHalfPiLow = 6.123233995736766e-17;

// k mod 4 when x is such a multiple k·π/2 with k ≠ 0, else -1.
int rightAngle(double x) {
    if (!(std::fabs(x) <= kMaxQuarterTurns * kHalfPiHigh)) return -1;
    const double k = std::nearbyint(x / kHalfPiHigh);
    if (k == 0) return -1;  // only 0 itself would count, and it needs no help
    // x - k·π/2, exact enough to compare with the tolerance
    const double rest = std::fma(-k, kHalfPiLow, std::fma(-k, kHalfPiHigh, x));
    if (std::fabs(rest) > kRightAngleTolerance * std::fabs(k) * kHalfPiHigh) return -1;
    return static_cast<int>(static_cast<long long>(k) & 3);
}

// The values at 0, 90, 180 and 270 degrees; inf marks a pole.
constexpr double kPole = HUGE_VAL;
double onRightAngle(FunctionStep& s, int quarter, const double (&values)[4]) {
    const double v = values[quarter];
    return v == kPole ? s.fail() : v;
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
    const int q = rightAngle(x);
    return q < 0 ? std::sin(x) : onRightAngle(s, q, {0, 1, 0, -1});
}
double cosine(FunctionStep& s, double x) {
    const int q = rightAngle(x);
    return q < 0 ? std::cos(x) : onRightAngle(s, q, {1, 0, -1, 0});
}
double tangent(FunctionStep& s, double x) {
    const int q = rightAngle(x);
    return q < 0 ? std::tan(x) : onRightAngle(s, q, {0, kPole, 0, kPole});
}
double secant(FunctionStep& s, double x) {
    const int q = rightAngle(x);
    return q < 0 ? 1 / std::cos(x) : onRightAngle(s, q, {1, kPole, -1, kPole});
}
double cosecant(FunctionStep& s, double x) {
    const int q = rightAngle(x);
    return q < 0 ? 1 / std::sin(x) : onRightAngle(s, q, {kPole, 1, kPole, -1});
}
double cotangent(FunctionStep& s, double x) {
    const int q = rightAngle(x);
    return q < 0 ? 1 / std::tan(x) : onRightAngle(s, q, {kPole, 0, kPole, 0});
}

// acos(1/x) and asin(1/x) through sqrt(x² - 1) = sqrt(|x| - 1)·sqrt(|x| + 1):
// |x| - 1 is exact near 1, where 1/x would lose the digits of the angle.
double arcSecant(FunctionStep& s, double x) {
    const double a = std::fabs(x);
    if (a < 1) return s.fail();
    return std::atan2(std::sqrt(a - 1) * std::sqrt(a + 1), x > 0 ? 1.0 : -1.0);
}
double arcCosecant(FunctionStep& s, double x) {
    const double a = std::fabs(x);
    if (a < 1) return s.fail();
    return std::atan2(x > 0 ? 1.0 : -1.0, std::sqrt(a - 1) * std::sqrt(a + 1));
}

// acosh(1/x) = log1p((1 - x + sqrt((1 - x)(1 + x))) / x), exact in 1 - x near 1.
double areaSecant(FunctionStep& s, double x) {
    if (!(x > 0 && x <= 1)) return s.fail();
    if (x < kTinyArea) return lnTwoOver(x);
    const double below = 1 - x;
    return std::log1p((below + std::sqrt(below * (1 + x))) / x);
}
double areaCosecant(FunctionStep& s, double x) {
    if (x == 0) return s.fail();
    const double a = std::fabs(x);
    return std::copysign(a < kTinyArea ? lnTwoOver(a) : std::asinh(1 / a), x);
}
// atanh(1/x) = log1p(2 / (|x| - 1)) / 2, exact in |x| - 1 near 1.
double areaCotangent(FunctionStep& s, double x) {
    const double a = std::fabs(x);
    if (a <= 1) return s.fail();
    return std::copysign(std::log1p(2 / (a - 1)) / 2, x);
}

double tax(FunctionStep& s, double x) { return scaledQuotient(s, x, s.rate(), 100); }
double taxIn(FunctionStep& s, double x) { return scaledQuotient(s, x, 100 + s.rate(), 100); }
double taxRemoved(FunctionStep& s, double x) { return scaledQuotient(s, x, 100, 100 + s.rate()); }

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
    // A value below the normal doubles has lost its digits (unless it is the
    // argument itself, as SIN and ABS give it): it underflows to 0.
    if (std::fabs(r) < DBL_MIN && std::fabs(r) != std::fabs(x)) return 0;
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
