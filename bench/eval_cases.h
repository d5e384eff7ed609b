#pragma once
// The evaluator benchmark's mix: typical calculator inputs, with the same
// expression as muParser writes it. bench_eval times each, and eval_mix times
// the whole mix in the native and the WebAssembly build alike.
namespace nk::bench {

struct Case {
    const char* name;
    const char16_t* ours;
    const char* muparser;
};

inline constexpr Case kCases[] = {
    {"add", u"1+2", "1+2"},
    {"sin_degrees", u"SIN(30度)*2+1", "sin(30*_pi/180)*2+1"},
    {"parens", u"(1+2)*3-4", "(1+2)*3-4"},
    {"taxin", u"TAXIN(1000)", "taxin(1000)"},
    {"power", u"2^10", "2^10"},
    {"third", u"1/3", "1/3"},
    {"sqr_product", u"SQR(2)*SQR(2)", "sqrt(2)*sqrt(2)"},
    {"mixed_short", u"(1+2)*(3+4)/5-6^2", "(1+2)*(3+4)/5-6^2"},
    {"mixed_60", u"SQR(16)+ABS(-3)*2-(4+5)*6/3+SIN(0)+COS(0)*10-2^3+LOG(1)*7-1.5",
     "sqrt(16)+abs(-3)*2-(4+5)*6/3+sin(0)+cos(0)*10-2^3+ln(1)*7-1.5"},
};

}  // namespace nk::bench
