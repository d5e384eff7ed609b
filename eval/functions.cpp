#include <cmath>
#include <cstdint>

#include "eval/eval.h"
#include "eval/numbers.h"
#include "eval/preprocess.h"

namespace nk {

namespace ev {

namespace {

// What a call becomes when its ")" cannot be found; the text after it is dropped.
constexpr TextView kUnclosed = u"( 0)";

double sgn(double x) {
    return x > 0 ? 1 : x < 0 ? -1 : 0;
}

// One draw from a generator seeded by the clock, in single precision on [0, 1).
float drawSingle(std::uint64_t seed) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / 16777216.0f;
}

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
    const TextView name = kFunctionNames[idx];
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

std::unique_ptr<Buf> expandCalls(Engine& en, View v) {
    std::unique_ptr<Buf> cur;
    if (v.buf->bad(v.b, v.e) == 0) return cur;  // a call needs letters
    View w = v;
    // Longer names first: every name that ends with another has the higher index.
    for (int idx = kFunctionCount - 1; idx >= 0; --idx) {
        const Pos q = w.buf->findCall(idx, w.b, w.e);
        if (q < 0) continue;
        cur = std::make_unique<Buf>(callPass(en, w, idx, q), true);
        w = whole(*cur);
    }
    return cur;
}

[[gnu::noinline]] double applyFunction(Engine& en, int idx, double x, TextView argument) {
    const TextView name = kFunctionNames[idx];
    auto domain = [&](int number) {
        en.strNkaloErr(number, Text(name) + u"(" + Text(argument) + u")");
        return 0.0;
    };
    // Any step that would stop with a run-time error marks the call as failed.
    bool ok = true;
    auto fin = [&ok](double r) {
        if (!std::isfinite(r)) ok = false;
        return r;
    };
    auto div = [&](double a, double b) {
        if (b == 0) {
            ok = false;
            return 0.0;
        }
        return fin(a / b);
    };
    auto sqr = [&](double a) {
        if (a < 0) {
            ok = false;
            return 0.0;
        }
        return std::sqrt(a);
    };
    auto ln = [&](double a) {
        if (a <= 0) {
            ok = false;
            return 0.0;
        }
        return std::log(a);
    };
    auto ex = [&](double a) { return fin(std::exp(a)); };
    const double h = 2 * std::atan(1.0);
    const double rate = en.nkalo.TAX;
    double r = 0;
    switch (idx) {
        case 0:
            r = std::fabs(x);
            break;
        case 1:
            r = std::atan(x);
            break;
        case 2:
            r = std::cos(x);
            break;
        case 3:
            r = ex(x);
            break;
        case 4:
            r = std::trunc(x);
            break;
        case 5:
            r = std::floor(x);
            break;
        case 6:
            if (x < 0) return domain(31);
            if (x == 0) return domain(32);
            r = std::log(x);
            break;
        case 7: {
            const float draw = drawSingle(en.platform().clockSeed());
            r = std::floor(fin(fin((x - 1) + 1) * static_cast<double>(draw)) + 1);
            break;
        }
        case 8:
            r = sgn(x);
            break;
        case 9:
            r = std::sin(x);
            break;
        case 10:
            if (x < 0) return domain(30);
            r = std::sqrt(x);
            break;
        case 11:
            r = std::tan(x);
            break;
        case 12:
            r = div(1, std::cos(x));
            break;
        case 13:
            r = div(1, std::sin(x));
            break;
        case 14:
            r = div(1, std::tan(x));
            break;
        // The inverse functions take their values at the ends of their domains,
        // where the arctangent formulas would divide by zero.
        case 15:
            r = std::fabs(x) == 1 ? x * h : std::atan(div(x, sqr(fin(-x * x) + 1)));
            break;
        case 16:
            r = std::fabs(x) == 1 ? (1 - x) * h : std::atan(div(-x, sqr(fin(-x * x) + 1))) + h;
            break;
        case 17:  // arccos(1/x)
            if (x == 0) {
                ok = false;
                break;
            }
            r = std::fabs(x) == 1 ? (1 - x) * h : std::atan(div(-1 / x, sqr(-(1 / x) * (1 / x) + 1))) + h;
            break;
        case 18:  // arcsin(1/x)
            if (x == 0) {
                ok = false;
                break;
            }
            r = std::fabs(x) == 1 ? x * h : std::atan(div(1 / x, sqr(-(1 / x) * (1 / x) + 1)));
            break;
        case 19:
            r = h - std::atan(x);
            break;
        case 20:
            r = (ex(x) - ex(-x)) / 2;
            break;
        case 21:
            r = fin(ex(x) + ex(-x)) / 2;
            break;
        case 22:
            r = div(ex(x) - ex(-x), fin(ex(x) + ex(-x)));
            break;
        case 23:
            r = div(2, fin(ex(x) + ex(-x)));
            break;
        case 24:
            r = div(2, ex(x) - ex(-x));
            break;
        case 25:
            r = div(fin(ex(x) + ex(-x)), ex(x) - ex(-x));
            break;
        case 26:
            r = ln(fin(x + sqr(fin(x * x) + 1)));
            break;
        case 27:
            r = ln(fin(x + sqr(fin(x * x) - 1)));
            break;
        case 28:
            r = ln(div(1 + x, 1 - x)) / 2;
            break;
        case 29:
            r = ln(div(sqr(fin(-x * x) + 1) + 1, x));
            break;
        case 30:
            r = ln(div(sgn(x) * sqr(fin(x * x) + 1) + 1, x));
            break;
        case 31:
            r = ln(div(x + 1, x - 1)) / 2;
            break;
        case 32:
            r = x * (rate / 100);
            break;
        case 33:
            r = x * (rate / 100 + 1);
            break;
        case 34:
            r = x * div(1, rate / 100 + 1);
            break;
        default:
            break;
    }
    if (!ok || !std::isfinite(r)) {
        en.strNkaloErr(27, Text(name) + u"," + Text(argument));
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
        if (ev::kFunctionNames[idx] == name) return ev::applyFunction(e, idx, x, argument);
    e.strNkaloErr(33, name);
    return 0;
}

}  // namespace nk
