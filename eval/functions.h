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
    double domainError(int number) {
        domain = number;
        return 0;
    }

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

// The routines that need more than one library call: each computes the usual
// definition without cancellation or an intermediate overflow (functions.cpp).
double sine(FunctionStep& s, double x);
double cosine(FunctionStep& s, double x);
double tangent(FunctionStep& s, double x);
double secant(FunctionStep& s, double x);
double cosecant(FunctionStep& s, double x);
double cotangent(FunctionStep& s, double x);
double arcSecant(FunctionStep& s, double x);
double arcCosecant(FunctionStep& s, double x);
double areaSecant(FunctionStep& s, double x);
double areaCosecant(FunctionStep& s, double x);
double areaCotangent(FunctionStep& s, double x);
double tax(FunctionStep& s, double x);
double taxIn(FunctionStep& s, double x);
double taxRemoved(FunctionStep& s, double x);

// Calls are expanded from the last row to the first, so a name that ends with
// another (HARCCOSEC, ARCCOSEC, HCOSEC, COSEC, SEC) must come after it; the
// check below the table holds every row to that. A value that is not finite is
// error 27: no real value, or one beyond the largest double.
inline constexpr FunctionRow kFunctions[] = {
    {u"ABS", [](FunctionStep&, double x) { return std::fabs(x); }},
    {u"ATN", [](FunctionStep&, double x) { return std::atan(x); }},
    {u"COS", cosine},
    {u"EXP", [](FunctionStep&, double x) { return std::exp(x); }},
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
    {u"SGN", [](FunctionStep&, double x) { return static_cast<double>((x > 0) - (x < 0)); }},
    {u"SIN", sine},
    {u"SQR", [](FunctionStep& s, double x) { return x < 0 ? s.domainError(30) : std::sqrt(x); }},
    {u"TAN", tangent},
    {u"SEC", secant},
    {u"COSEC", cosecant},
    {u"COTAN", cotangent},
    {u"ARCSIN", [](FunctionStep&, double x) { return std::asin(x); }},
    {u"ARCCOS", [](FunctionStep&, double x) { return std::acos(x); }},
    {u"ARCSEC", arcSecant},
    {u"ARCCOSEC", arcCosecant},
    // pi/2 - atan(x), on (0, pi), without the cancellation for a large x
    {u"ARCCOTAN", [](FunctionStep&, double x) { return std::atan2(1.0, x); }},
    {u"HSIN", [](FunctionStep&, double x) { return std::sinh(x); }},
    {u"HCOS", [](FunctionStep&, double x) { return std::cosh(x); }},
    {u"HTAN", [](FunctionStep&, double x) { return std::tanh(x); }},
    // cosh overflows where its reciprocal underflows: 1/inf is that 0
    {u"HSEC", [](FunctionStep&, double x) { return 1 / std::cosh(x); }},
    {u"HCOSEC", [](FunctionStep&, double x) { return 1 / std::sinh(x); }},
    {u"HCOTAN", [](FunctionStep&, double x) { return 1 / std::tanh(x); }},
    {u"HARCSIN", [](FunctionStep&, double x) { return std::asinh(x); }},
    {u"HARCCOS", [](FunctionStep&, double x) { return std::acosh(x); }},
    {u"HARCTAN", [](FunctionStep&, double x) { return std::atanh(x); }},
    {u"HARCSEC", areaSecant},
    {u"HARCCOSEC", areaCosecant},
    {u"HARCCOTAN", areaCotangent},
    {u"TAX", tax},
    {u"TAXIN", taxIn},
    {u"TAXRM", taxRemoved},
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
