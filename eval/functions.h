#pragma once
// The 35 functions, internal to eval/: each name beside the routine it runs.
// The order of the rows is the matching order (see kFunctions).
#include <cmath>
#include <iterator>

#include "interp/engine.h"

namespace nk::ev {

// What a routine may use besides its argument, and what it reports back.
class FunctionStep {
  public:
    explicit FunctionStep(Engine& en) : en_(en) {}

    // False once a step would stop with a run-time error (error 27).
    bool ok = true;
    // The number of the domain error (30 to 32) found before computing, or 0.
    int domain = 0;

    double fail() {
        ok = false;
        return 0;
    }
    double fin(double r) {
        if (!std::isfinite(r)) ok = false;
        return r;
    }
    double div(double a, double b) { return b == 0 ? fail() : fin(a / b); }
    double sqr(double a) { return a < 0 ? fail() : std::sqrt(a); }
    double ln(double a) { return a <= 0 ? fail() : std::log(a); }
    double ex(double a) { return fin(std::exp(a)); }
    double domainError(int number) {
        domain = number;
        return 0;
    }

    static double sgn(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }
    static double halfPi() { return 2 * std::atan(1.0); }
    double rate() const { return en_.nkalo.TAX; }
    // One draw on [0, 1) in single precision from a generator seeded by the clock.
    float draw() const;

  private:
    Engine& en_;
};

using Routine = double (*)(FunctionStep& s, double x);

struct FunctionRow {
    TextView name;
    Routine routine;
};

// Calls are expanded from the last row to the first, so a name that ends with
// another (HARCCOSEC, ARCCOSEC, HCOSEC, COSEC, SEC) must come after it; the
// check below the table holds every row to that.
inline constexpr FunctionRow kFunctions[] = {
    {u"ABS", [](FunctionStep&, double x) { return std::fabs(x); }},
    {u"ATN", [](FunctionStep&, double x) { return std::atan(x); }},
    {u"COS", [](FunctionStep&, double x) { return std::cos(x); }},
    {u"EXP", [](FunctionStep& s, double x) { return s.ex(x); }},
    {u"FIX", [](FunctionStep&, double x) { return std::trunc(x); }},
    {u"INT", [](FunctionStep&, double x) { return std::floor(x); }},
    {u"LOG",
     [](FunctionStep& s, double x) {
         if (x < 0) return s.domainError(31);
         if (x == 0) return s.domainError(32);
         return std::log(x);
     }},
    {u"RND",
     [](FunctionStep& s, double x) {
         const float draw = s.draw();
         return std::floor(s.fin(s.fin((x - 1) + 1) * static_cast<double>(draw)) + 1);
     }},
    {u"SGN", [](FunctionStep&, double x) { return FunctionStep::sgn(x); }},
    {u"SIN", [](FunctionStep&, double x) { return std::sin(x); }},
    {u"SQR", [](FunctionStep& s, double x) { return x < 0 ? s.domainError(30) : std::sqrt(x); }},
    {u"TAN", [](FunctionStep&, double x) { return std::tan(x); }},
    {u"SEC", [](FunctionStep& s, double x) { return s.div(1, std::cos(x)); }},
    {u"COSEC", [](FunctionStep& s, double x) { return s.div(1, std::sin(x)); }},
    {u"COTAN", [](FunctionStep& s, double x) { return s.div(1, std::tan(x)); }},
    // The inverse functions take their values at the ends of their domains,
    // where the arctangent formulas would divide by zero.
    {u"ARCSIN",
     [](FunctionStep& s, double x) {
         const double h = FunctionStep::halfPi();
         return std::fabs(x) == 1 ? x * h : std::atan(s.div(x, s.sqr(s.fin(-x * x) + 1)));
     }},
    {u"ARCCOS",
     [](FunctionStep& s, double x) {
         const double h = FunctionStep::halfPi();
         return std::fabs(x) == 1 ? (1 - x) * h
                                  : std::atan(s.div(-x, s.sqr(s.fin(-x * x) + 1))) + h;
     }},
    {u"ARCSEC",  // arccos(1/x)
     [](FunctionStep& s, double x) {
         if (x == 0) return s.fail();
         const double h = FunctionStep::halfPi();
         return std::fabs(x) == 1 ? (1 - x) * h
                                  : std::atan(s.div(-1 / x, s.sqr(-(1 / x) * (1 / x) + 1))) + h;
     }},
    {u"ARCCOSEC",  // arcsin(1/x)
     [](FunctionStep& s, double x) {
         if (x == 0) return s.fail();
         const double h = FunctionStep::halfPi();
         return std::fabs(x) == 1 ? x * h : std::atan(s.div(1 / x, s.sqr(-(1 / x) * (1 / x) + 1)));
     }},
    {u"ARCCOTAN", [](FunctionStep&, double x) { return FunctionStep::halfPi() - std::atan(x); }},
    {u"HSIN", [](FunctionStep& s, double x) { return (s.ex(x) - s.ex(-x)) / 2; }},
    {u"HCOS", [](FunctionStep& s, double x) { return s.fin(s.ex(x) + s.ex(-x)) / 2; }},
    {u"HTAN", [](FunctionStep& s,
                 double x) { return s.div(s.ex(x) - s.ex(-x), s.fin(s.ex(x) + s.ex(-x))); }},
    {u"HSEC", [](FunctionStep& s, double x) { return s.div(2, s.fin(s.ex(x) + s.ex(-x))); }},
    {u"HCOSEC", [](FunctionStep& s, double x) { return s.div(2, s.ex(x) - s.ex(-x)); }},
    {u"HCOTAN", [](FunctionStep& s,
                   double x) { return s.div(s.fin(s.ex(x) + s.ex(-x)), s.ex(x) - s.ex(-x)); }},
    {u"HARCSIN",
     [](FunctionStep& s, double x) { return s.ln(s.fin(x + s.sqr(s.fin(x * x) + 1))); }},
    {u"HARCCOS",
     [](FunctionStep& s, double x) { return s.ln(s.fin(x + s.sqr(s.fin(x * x) - 1))); }},
    {u"HARCTAN", [](FunctionStep& s, double x) { return s.ln(s.div(1 + x, 1 - x)) / 2; }},
    {u"HARCSEC",
     [](FunctionStep& s, double x) { return s.ln(s.div(s.sqr(s.fin(-x * x) + 1) + 1, x)); }},
    {u"HARCCOSEC",
     [](FunctionStep& s, double x) {
         return s.ln(s.div(FunctionStep::sgn(x) * s.sqr(s.fin(x * x) + 1) + 1, x));
     }},
    {u"HARCCOTAN", [](FunctionStep& s, double x) { return s.ln(s.div(x + 1, x - 1)) / 2; }},
    {u"TAX", [](FunctionStep& s, double x) { return x * (s.rate() / 100); }},
    {u"TAXIN", [](FunctionStep& s, double x) { return x * (s.rate() / 100 + 1); }},
    {u"TAXRM", [](FunctionStep& s, double x) { return x * s.div(1, s.rate() / 100 + 1); }},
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
