#pragma once
// The 35 functions, internal to eval/: each name beside its domain and the
// routine it runs. The order of the rows is the matching order (see kFunctions).
#include <cmath>
#include <iterator>

#include "eval/angles.h"
#include "interp/engine.h"

namespace nk::ev {

// Where a function has a real value that a double holds. Each row names its
// own, and nothing outside it reaches the C library: what a library returns
// there differs from one to the next.
enum class Domain {
    All,
    Closed1,     // |x| <= 1
    Outside1,    // |x| >= 1
    Beyond1,     // |x| > 1
    Open1,       // |x| < 1
    From1,       // x >= 1
    Unit,        // 0 < x <= 1
    NonZero,     // x != 0
    Exp,         // x <= ln of the largest double
    Hyperbolic,  // |x| <= ln of twice the largest double
    Sqr,         // x >= 0, else error 30
    Log,         // x > 0, else error 31 (x < 0) or 32 (x = 0)
};

// The largest arguments whose exp, and whose sinh and cosh, are doubles.
inline constexpr double kExpLimit = 709.782712893384;
inline constexpr double kHyperbolicLimit = 710.4758600739439;

// The number of the error for x outside the domain (27, or 30 to 32), or 0.
constexpr int domainError(Domain d, double x) {
    const double a = x < 0 ? -x : x;
    bool in = true;
    switch (d) {
        case Domain::All: break;
        case Domain::Closed1: in = a <= 1; break;
        case Domain::Outside1: in = a >= 1; break;
        case Domain::Beyond1: in = a > 1; break;
        case Domain::Open1: in = a < 1; break;
        case Domain::From1: in = x >= 1; break;
        case Domain::Unit: in = x > 0 && x <= 1; break;
        case Domain::NonZero: in = x != 0; break;
        case Domain::Exp: in = x <= kExpLimit; break;
        case Domain::Hyperbolic: in = a <= kHyperbolicLimit; break;
        case Domain::Sqr: return x < 0 ? 30 : 0;
        case Domain::Log: return x < 0 ? 31 : x == 0 ? 32 : 0;
    }
    return in ? 0 : 27;
}

// What a routine may use besides its argument, and what it reports back.
class FunctionStep {
  public:
    FunctionStep(Engine& en, const Turn* turn) : en_(en), turn_(turn) {}

    // False once a step would stop with a run-time error (error 27).
    bool ok = true;

    double fail() {
        ok = false;
        return 0;
    }
    double fin(double r) {
        if (!std::isfinite(r)) ok = false;
        return r;
    }

    double rate() const { return en_.nkalo.TAX; }
    // The next draw on [0, 1), in single precision, of the engine's generator.
    float draw() const;
    // The argument of a trigonometric function as a turn, when it was written
    // in degrees or as a whole multiple of a right angle with π; else the
    // radians x stand as they are.
    const Turn* turn() const { return turn_; }

  private:
    Engine& en_;
    const Turn* turn_;
};

using Routine = double (*)(FunctionStep& s, double x);

struct FunctionRow {
    TextView name;
    Domain domain;
    Routine routine;
    // Takes its argument as an angle (see FunctionStep::turn).
    bool angle = false;
};

// The routines that need more than one library call: each computes the usual
// definition without cancellation or an intermediate overflow (functions.cpp).
double sine(FunctionStep& s, double x);
double cosine(FunctionStep& s, double x);
double tangent(FunctionStep& s, double x);
double secant(FunctionStep& s, double x);
double cosecant(FunctionStep& s, double x);
double cotangent(FunctionStep& s, double x);
double hyperbolicSecant(FunctionStep& s, double x);
double hyperbolicCosecant(FunctionStep& s, double x);
double arcSecant(FunctionStep& s, double x);
double arcCosecant(FunctionStep& s, double x);
double areaSecant(FunctionStep& s, double x);
double areaCosecant(FunctionStep& s, double x);
double areaCotangent(FunctionStep& s, double x);
double random(FunctionStep& s, double x);
double tax(FunctionStep& s, double x);
double taxIn(FunctionStep& s, double x);
double taxRemoved(FunctionStep& s, double x);

// Calls are expanded from the last row to the first, so a name that ends with
// another (HARCCOSEC, ARCCOSEC, HCOSEC, COSEC, SEC) must come after it; the
// check below the table holds every row to that. A value that is not finite is
// still error 27: a pole, or a value beyond the largest double.
inline constexpr FunctionRow kFunctions[] = {
    {u"ABS", Domain::All, [](FunctionStep&, double x) { return std::fabs(x); }},
    {u"ATN", Domain::All, [](FunctionStep&, double x) { return std::atan(x); }},
    {u"COS", Domain::All, cosine, true},
    {u"EXP", Domain::Exp, [](FunctionStep&, double x) { return std::exp(x); }},
    {u"FIX", Domain::All, [](FunctionStep&, double x) { return std::trunc(x); }},
    {u"INT", Domain::All, [](FunctionStep&, double x) { return std::floor(x); }},
    {u"LOG", Domain::Log, [](FunctionStep&, double x) { return std::log(x); }},
    {u"RND", Domain::All, random},
    {u"SGN", Domain::All,
     [](FunctionStep&, double x) { return static_cast<double>((x > 0) - (x < 0)); }},
    {u"SIN", Domain::All, sine, true},
    {u"SQR", Domain::Sqr, [](FunctionStep&, double x) { return std::sqrt(x); }},
    {u"TAN", Domain::All, tangent, true},
    {u"SEC", Domain::All, secant, true},
    {u"COSEC", Domain::All, cosecant, true},
    {u"COTAN", Domain::All, cotangent, true},
    {u"ARCSIN", Domain::Closed1, [](FunctionStep&, double x) { return std::asin(x); }},
    {u"ARCCOS", Domain::Closed1, [](FunctionStep&, double x) { return std::acos(x); }},
    {u"ARCSEC", Domain::Outside1, arcSecant},
    {u"ARCCOSEC", Domain::Outside1, arcCosecant},
    // pi/2 - atan(x), on (0, pi), without the cancellation for a large x
    {u"ARCCOTAN", Domain::All, [](FunctionStep&, double x) { return std::atan2(1.0, x); }},
    {u"HSIN", Domain::Hyperbolic, [](FunctionStep&, double x) { return std::sinh(x); }},
    {u"HCOS", Domain::Hyperbolic, [](FunctionStep&, double x) { return std::cosh(x); }},
    {u"HTAN", Domain::All, [](FunctionStep&, double x) { return std::tanh(x); }},
    {u"HSEC", Domain::All, hyperbolicSecant},
    {u"HCOSEC", Domain::NonZero, hyperbolicCosecant},
    {u"HCOTAN", Domain::NonZero, [](FunctionStep&, double x) { return 1 / std::tanh(x); }},
    {u"HARCSIN", Domain::All, [](FunctionStep&, double x) { return std::asinh(x); }},
    {u"HARCCOS", Domain::From1, [](FunctionStep&, double x) { return std::acosh(x); }},
    {u"HARCTAN", Domain::Open1, [](FunctionStep&, double x) { return std::atanh(x); }},
    {u"HARCSEC", Domain::Unit, areaSecant},
    {u"HARCCOSEC", Domain::NonZero, areaCosecant},
    {u"HARCCOTAN", Domain::Beyond1, areaCotangent},
    {u"TAX", Domain::All, tax},
    {u"TAXIN", Domain::All, taxIn},
    {u"TAXRM", Domain::All, taxRemoved},
};
inline constexpr int kFunctionCount = static_cast<int>(std::size(kFunctions));

constexpr bool namesMatchInOrder() {
    for (int i = 0; i < kFunctionCount; ++i)
        for (int j = i + 1; j < kFunctionCount; ++j) {
            const TextView a = kFunctions[i].name, b = kFunctions[j].name;
            if (a == b) return false;
            if (a.size() > b.size() && a.substr(a.size() - b.size()) == b) return false;
        }
    return true;
}
static_assert(namesMatchInOrder(), "a name that ends with another must come after it");

}  // namespace nk::ev
